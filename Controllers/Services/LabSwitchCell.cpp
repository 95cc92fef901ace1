/*
 * Draws one row of the service catalogue and reports its switch or add button to the delegate.
 * Binding a row stores the catalogue entry, looks up the doctor's matching service and chooses
 * between the switch and the add button; the stored pair is what the delegate later receives when
 * the switch changes. Height calculation and layout share the same margins and text measurement,
 * so both must be changed together.
 */
#include "Controllers/Services/LabSwitchCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/Image.h"

namespace {

constexpr int kLabMargin = 10;
// 10 + 60 + 10 = 80, the left edge of the texts beside the picture.
constexpr int kLabTextLeft = kLabMargin + LabSwitchCell::kPictureSide + kLabMargin;
constexpr int kTitleHeight = 22;
// Title and description leave room on the right for the switch.
constexpr int kTextInset = 151;
constexpr int kLabAddSide = 32;

const LabelStyle kTitleStyle { .fontSize = 17, .color = ServicesStyle::kTitleColor };
const LabelStyle kLabDescriptionStyle { .fontSize = 14, .color = ServicesStyle::kDescriptionColor, .wordWrap = true };

// An empty description takes no height at all, rather than that of one blank line. Here width is
// the whole cell's width; the inset is taken off inside.
int labDescriptionHeight(const QString& text, int width)
{
    return text.isEmpty() ? 0 : wrappedTextHeight(fontOf(kLabDescriptionStyle), text, width - kTextInset);
}

} // namespace

LabSwitchCell::LabSwitchCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    m_picture = new QLabel(content);
    m_picture->setScaledContents(true);
    m_picture->setGeometry(kLabMargin, kLabMargin, kPictureSide, kPictureSide);
    m_title = plainLabel(content, {}, kTitleStyle);
    m_description = plainLabel(content, {}, kLabDescriptionStyle);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_switch = new platform::Switch(content);
    m_switch->setOnTintColor(AppStyle::kGreen);
    // Reads the entry and service at the time of the change, so a reused cell reports the row it
    // was last bound to.
    connect(m_switch, &platform::Switch::valueChanged, this, [this] {
        if (m_delegate)
            m_delegate->swichValueChanged(m_switch, m_entry, m_service);
    });
    // The x of 0 is provisional, as layoutSubviews moves the button to the right edge. The y is
    // final: 10 + 30 - 16 = 24 centres it on the picture.
    m_addButton = imageButton(content, QStringLiteral("add_32"), QStringLiteral("添加自定义服务"),
        QRect(0, kLabMargin + kPictureSide / 2 - kLabAddSide / 2, kLabAddSide, kLabAddSide));
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->clickAddServerBtn();
    });
    m_line = new QWidget(this);
    fillBackground(m_line, ServicesStyle::kLineGrey);
}

// Returns a copy of the match, so changing the result does not change the doctor's list. For an
// entry with id 5, a service with service_id 5 and off_public 1 is skipped and the search goes on.
std::shared_ptr<DocSevListModel> LabSwitchCell::serviceOf(
    const PublicModel& entry, const QList<DocSevListModel>& services)
{
    // A list row offering a catalogue service the doctor has not opened is no service of his.
    for (const DocSevListModel& service : services)
        if (service.service_id == entry.id && service.off_public != 1)
            return std::make_shared<DocSevListModel>(service);
    return nullptr;
}

// The picture sets the minimum. Without a description the text ends at 42 and the picture at 70,
// so the row is 80 high; a description 60 high ends at 102 and gives 112. The width must be the
// one the cell will really have, or the text is wrapped differently from what was measured.
int LabSwitchCell::heightFor(const PublicModel& entry, int width)
{
    const int textBottom = kLabMargin + kTitleHeight + kLabMargin + labDescriptionHeight(entry.descriptions, width);
    return std::max(textBottom, kLabMargin + kPictureSide) + kLabMargin;
}

void LabSwitchCell::cellBinData(const PublicModel& publicModel, const QList<DocSevListModel>& docSevListAry,
    int section, const QList<PublicModel>& dataList)
{
    m_entry = publicModel;
    // With four entries, section 3 is the add row. An empty list gives -1, which no valid section
    // matches.
    const bool addRow = section == int(dataList.size()) - 1;
    // The add row is given no service even if one of the doctor's services has its id.
    m_service = addRow ? nullptr : serviceOf(publicModel, docSevListAry);
    if (addRow)
        m_picture->setPixmap(platform::imageNamed(QStringLiteral("customservice_gray_32")));
    else
        RemoteImage::setImage(m_picture, publicModel.avatar, QStringLiteral("clinicDefault"));
    m_title->setText(publicModel.name);
    m_description->setText(publicModel.descriptions);
    m_switch->setAccessibleName(publicModel.name);
    m_switch->setOn(bool(m_service));
    m_switch->setVisible(!addRow);
    m_addButton->setVisible(addRow);
    // The description's height depends on the text just set, so the row is laid out again even
    // when its size has not changed.
    layoutSubviews();
}

void LabSwitchCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = width();
    m_title->setGeometry(kLabTextLeft, kLabMargin, w - kTextInset, kTitleHeight);
    m_description->setGeometry(kLabTextLeft, kLabMargin + kTitleHeight + kLabMargin, w - kTextInset,
        labDescriptionHeight(m_description->text(), w));
    // Centred on the picture, not on the row, so the switch stays level with it when a long
    // description makes the row taller.
    m_switch->move(
        w - kLabMargin - platform::Switch::kWidth, kLabMargin + kPictureSide / 2 - platform::Switch::kHeight / 2);
    m_addButton->move(w - kLabMargin - kLabAddSide, m_addButton->y());
    // Lies on the cell's last pixel row and is raised so that the content view cannot cover it.
    m_line->setGeometry(0, height() - 1, w, 1);
    m_line->raise();
}
