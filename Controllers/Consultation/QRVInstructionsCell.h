#pragma once

#include <QPointer>
#include <QWidget>

class InsetsLabel;

// One advice phrase offered as a chip: a framed, rounded label that looks the same selected or not.
// A tap toggles its selection and is reported with `tapped`.
class QRVInstructionsCell final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "kInstructionsCell";

    explicit QRVInstructionsCell(QWidget* parent = nullptr);

    InsetsLabel* instructionsLabel() const { return m_instructionsLabel; }
    void setPhrase(const QString& phrase);
    QString phrase() const;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

signals:
    void tapped(QRVInstructionsCell* cell);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<InsetsLabel> m_instructionsLabel;
    bool m_selected = false;
};
