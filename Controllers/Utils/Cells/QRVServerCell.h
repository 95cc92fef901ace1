#pragma once

#include "Models/Services/DocSevListModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QWidget>

// The row of a doctor's service: picture, name, catalogue description, price, the audit label on its
// own line and, for a custom service, a small badge of its online state. Which of price and audit
// line a row shows depends on its kind; a collapsed audit line takes no height.
class QRVServerCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVServerCell";
    static constexpr int kPictureSide = 60;
    static constexpr int kAuditLineHeight = 18;
    static constexpr int kAuditLineSpacing = 10;

    explicit QRVServerCell(QWidget* parent = nullptr);

    void fillDataWithModel(const DocSevListModel& service);
    // The last row of the online section draws its bottom line across the whole width.
    void setFullWidthSeparator(bool fullWidth);

    // What a row of this service shows.
    static bool showsPrice(const DocSevListModel& service);
    static bool showsAuditLine(const DocSevListModel& service);
    static bool isAddRow(const DocSevListModel& service);
    static int heightFor(const DocSevListModel& service, int width);

    QLabel* pictureView() const { return m_picture; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* priceLabel() const { return m_price; }
    QWidget* auditView() const { return m_auditView; }
    QLabel* auditLabel() const { return m_audit; }
    QLabel* customBadge() const { return m_badge; }
    QWidget* separator() const { return m_separator; }

    void layoutSubviews() override;

private:
    QLabel* m_picture;
    QLabel* m_name;
    QLabel* m_badge;
    QLabel* m_description;
    QLabel* m_price;
    QWidget* m_auditView;
    QLabel* m_audit;
    QWidget* m_separator;
    DocSevListModel m_service;
    bool m_fullWidthSeparator = false;
};
