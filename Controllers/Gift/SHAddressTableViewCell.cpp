/*
 * Shows one form row and writes what is typed back into the row's shared model. setModel fills the
 * views from the model and picks the widths that layoutSubviews turns into geometry; textFChange
 * carries edits the other way. The model keeps the value, not the cell, so a recycled cell can
 * take another row without losing text.
 */
#include "Controllers/Gift/SHAddressTableViewCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

namespace sh_address_cell_detail {
constexpr int kTitleLeft = 15;
constexpr int kTitleWidth = 40;
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 13;
constexpr int kFontSize = 20;
} // namespace sh_address_cell_detail

// A key absent from the map gives an empty string, false or an invalid colour, so an empty map
// makes a blank row; setModel draws an invalid colour as black.
std::shared_ptr<SHAddressTableViewCellModel> SHAddressTableViewCellModel::modelWithDic(const QVariantMap& dic)
{
    auto model = std::make_shared<SHAddressTableViewCellModel>();
    model->leftLabel = dic.value(QStringLiteral("left")).toString();
    model->rigthHolder = dic.value(QStringLiteral("right")).toString();
    model->leftColor = dic.value(QStringLiteral("leftColor")).value<QColor>();
    model->showRightAcc = dic.value(QStringLiteral("isAcc")).toBool();
    return model;
}

SHAddressTableViewCell::SHAddressTableViewCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    namespace d = sh_address_cell_detail;
    setSelectionStyle(SelectionStyle::None);
    leftLabel = plainLabel(contentView(), {}, LabelStyle { .fontSize = d::kFontSize });
    rightAcc = ::imageView(contentView(), QStringLiteral("arrow_right"), QRect(0, 0, d::kArrowWidth, d::kArrowHeight));
    rightTextF = textField(contentView(), QString(), QString(), QRect());
    rightTextF->setFont(AppStyle::systemFont(d::kFontSize));
    rightTextF->setFrame(false);
    // textEdited fires for typing but not for setText, so neither setModel nor the cut in
    // textFChange triggers another textFChange.
    connect(rightTextF, &QLineEdit::textEdited, this, [this] { textFChange(); });
    resize(platform::MainScreen::main().width(), 44);
}

void SHAddressTableViewCell::setModel(const std::shared_ptr<SHAddressTableViewCellModel>& model)
{
    m_model = model;
    if (!model)
        return;
    leftLabel->setText(model->leftLabel);
    setTextColor(leftLabel, model->leftColor.isValid() ? model->leftColor : Palette::kBlack);
    rightTextF->setText(model->rigthText);
    rightTextF->setPlaceholderText(model->rigthHolder);
    rightTextF->setAccessibleName(model->leftLabel.isEmpty() ? model->rigthHolder : model->leftLabel);
    rightTextF->setAlignment((model->leftLabel.isEmpty() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    // The arrow shows on a titled row that has no value yet, whatever the row's model said.
    model->showRightAcc = !model->leftLabel.isEmpty() && rightTextF->text().isEmpty();
    // Without an arrow the field stops 10 short of the edge; with one it ends where the arrow's
    // 32-wide strip begins. Both widths must be set before layoutSubviews runs.
    rightWidthCon = model->showRightAcc ? 32 : 0;
    textFRightCon = model->showRightAcc ? 0 : 10;
    rightAcc->setVisible(model->showRightAcc);
    layoutSubviews();
}

void SHAddressTableViewCell::textFChange()
{
    // Zero means no limit, which is what kOther rows get.
    const int limit = type == kName ? kNameLimit : type == kPhone ? kPhoneLimit : 0;
    if (limit > 0 && rightTextF->text().size() > limit)
        rightTextF->setText(rightTextF->text().left(limit));
    if (m_model)
        m_model->rigthText = rightTextF->text();
}

void SHAddressTableViewCell::layoutSubviews()
{
    namespace d = sh_address_cell_detail;
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width() > 0 ? contentView()->width() : width();
    const int h = height();
    const bool titled = !leftLabel->text().isEmpty();
    leftLabel->setGeometry(d::kTitleLeft, 0, titled ? d::kTitleWidth : 0, h);
    const int fieldLeft = titled ? d::kTitleLeft + d::kTitleWidth : d::kTitleLeft;
    // On a titled row 375 wide with an arrow, the field runs from 15 + 40 = 55 to 375 - 32 = 343,
    // and the arrow sits at 343 + (32 - 8) / 2 = 355.
    const int fieldRight = w - rightWidthCon - textFRightCon;
    rightTextF->setGeometry(fieldLeft, 0, std::max(0, fieldRight - fieldLeft), h);
    rightAcc->move(w - rightWidthCon + (rightWidthCon - d::kArrowWidth) / 2, (h - d::kArrowHeight) / 2);
}
