#pragma once

#include "Platform/ui/TableView.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>
#include <memory>

// One row of the request form: its title, its placeholder, its colour, whether it shows an arrow,
// and what was typed or picked.
class SHAddressTableViewCellModel final {
public:
    QString leftLabel;
    QString rigthHolder;
    bool showRightAcc = false;
    QColor leftColor;
    QString rigthText;

    // From "left", "right", "leftColor" and "isAcc"; the value starts empty.
    static std::shared_ptr<SHAddressTableViewCellModel> modelWithDic(const QVariantMap& dic);
};

// A form row: a title at the left, a text field, and an arrow when the row picks its value.
class SHAddressTableViewCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "address";
    enum Type { kOther = 0, kName = 1, kPhone = 2 };
    static constexpr int kNameLimit = 10;
    static constexpr int kPhoneLimit = 18;

    explicit SHAddressTableViewCell(QWidget* parent = nullptr);

    void setModel(const std::shared_ptr<SHAddressTableViewCellModel>& model);
    const std::shared_ptr<SHAddressTableViewCellModel>& model() const { return m_model; }
    // Keeps the name and phone within their limits and hands the text to the row's model.
    void textFChange();

    QLabel* leftLabel;
    QLabel* rightAcc;
    QLineEdit* rightTextF;
    int rightWidthCon = 0;
    int textFRightCon = 10;
    int type = kOther;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<SHAddressTableViewCellModel> m_model;
};
