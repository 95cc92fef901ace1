/*
 * Fills and lays out the table row of one clinic doctor. The constructor creates the labels once,
 * and two fill methods set their texts: one from a doctor record, with an audit badge, the other
 * from loose values, with opening, identity and licence badges. Both end in layoutRow(), which
 * measures the labels and so must run after the texts are set. Row 0 also carries the heading
 * above the list, which pushes its content down.
 */
#include "Controllers/Clinic/ClinicManageTableViewCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/ClinicBadge.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <QRegion>

namespace clinic_manage_cell {

constexpr int kMargin = 10;
constexpr int kPictureSide = 60;
// Texts start at 10 + 60 + 10 = 80, right of the picture and its margins.
constexpr int kTextLeft = kMargin + kPictureSide + kMargin;
const LabelStyle kGreenStyle { .fontSize = 17, .color = AppStyle::kGreen };
const LabelStyle kGreyStyle { .fontSize = 14, .color = Palette::kSecondaryText };
const LabelStyle kWhiteBadgeStyle { .fontSize = 14, .color = Palette::kWhite, .alignment = Qt::AlignCenter };

void setGround(QLabel* label, const QColor& color)
{
    // Without auto fill a label doesn't paint the Window colour set below, and the badge would
    // have no ground.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, color);
    label->setPalette(pal);
}

QString notNull(const QString& text)
{
    // Only the exact lower-case word counts; other text, empty included, passes unchanged.
    return text == QLatin1String("null") ? QString() : text;
}

int textWidth(const QLabel* label)
{
    // The width of the text on one line in the label's own font, whatever size the label has now;
    // callers set the text first.
    return QFontMetrics(label->font()).horizontalAdvance(label->text());
}

} // namespace clinic_manage_cell

// Knows the states 0, 5, 10 and 15; another value, such as 7, gives an empty text.
QString ClinicManageTableViewCell::identityText(qint64 state)
{
    switch (state) {
    case 0:
        return QStringLiteral("身份证尚未认证");
    case 5:
        return QStringLiteral("身份证尚正在认证");
    case 10:
        return QStringLiteral("身份证认证失败");
    case 15:
        return QStringLiteral("身份证已认证");
    default:
        return {};
    }
}

// Uses the same four states as identityText(), and an empty text for others.
QString ClinicManageTableViewCell::licenceText(qint64 state)
{
    switch (state) {
    case 0:
        return QStringLiteral("医师执业证尚未认证");
    case 5:
        return QStringLiteral("医师执业证正在认证");
    case 10:
        return QStringLiteral("医师执业证认证失败");
    case 15:
        return QStringLiteral("医师执业证认证成功");
    default:
        return {};
    }
}

ClinicManageTableViewCell::ClinicManageTableViewCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace clinic_manage_cell;
    setSelectionStyle(SelectionStyle::Gray);
    QWidget* content = contentView();
    const int w = platform::MainScreen::main().width();
    m_title = plainLabel(content, QString::fromUtf8(kFirstRowTitle), kGreenStyle, QRect(10, 10, w - 20, 20));
    m_titleLine = new QWidget(content);
    fillBackground(m_titleLine, AppStyle::kGreen);
    m_titleLine->setGeometry(0, 40, w, 1);
    m_headImage = new QLabel(content);
    m_headImage->setScaledContents(true);
    m_headImage->resize(kPictureSide, kPictureSide);
    // The mask is cut from the label's current rect, so the resize to 60 by 60 must come first; it
    // turns the square picture into a circle.
    m_headImage->setMask(QRegion(m_headImage->rect(), QRegion::Ellipse));
    m_arrow = ::imageView(content, QStringLiteral("acc"), QRect(0, 0, 10, 20));
    m_name = plainLabel(content, {}, ClinicStyle::kMemberName);
    m_position = plainLabel(content, {}, kGreyStyle);
    m_checkView = new QWidget(content);
    // A child of m_checkView, not of the content view, so its frame is given in that view's
    // coordinates.
    m_checkLabel = plainLabel(m_checkView, {}, ClinicStyle::kAuditBadge);
    m_invite = plainLabel(content, {}, kWhiteBadgeStyle);
    m_open = plainLabel(content, {}, kWhiteBadgeStyle);
    m_identity = plainLabel(content, {}, kWhiteBadgeStyle);
    m_licence = plainLabel(content, {}, kWhiteBadgeStyle);
    m_hospital = plainLabel(content, {}, kGreyStyle);
    m_office = plainLabel(content, {}, kGreyStyle);
    m_caption = plainLabel(content, QString::fromUtf8(kServicesCaption), kGreenStyle);
    m_services = plainLabel(content, {}, ClinicStyle::kMemberServices);
    resize(w, kRowHeight);
}

void ClinicManageTableViewCell::setDoctorInfoModel(DoctorInfoModel& doctor, const QString& serverProject, int firstRow)
{
    // The record comes in by reference, so "null" is cleared in the caller's object as well, not
    // just in this row.
    doctor.title = clinic_manage_cell::notNull(doctor.title);
    doctor.hospital = clinic_manage_cell::notNull(doctor.hospital);
    doctor.projects = clinic_manage_cell::notNull(doctor.projects);
    m_firstRow = firstRow;
    m_publish = doctor.publish;
    m_inviteState = doctor.state;
    RemoteImage::setImage(m_headImage, doctor.avatar, QStringLiteral("docDefault"));
    m_name->setText(doctor.realname);
    m_position->setText(doctor.title);
    // When no audit badge applies, the label is emptied so that a text from an earlier fill
    // doesn't stay and take up width.
    if (!ClinicBadge::applyAudit(m_checkView, m_checkLabel, doctor.publish))
        m_checkLabel->clear();
    ClinicBadge::applyMembership(m_invite, doctor.state);
    m_hospital->setText(doctor.hospital);
    m_office->setText(doctor.projectname);
    m_services->setText(serverProject);
    layoutRow(false);
}

void ClinicManageTableViewCell::fillDataWithSenderRow(int senderRow, bool isEnable, qint64 inviteStatus,
    const QString& img, const QString& name, const QString& position, qint64 idIdentity, qint64 dorIdentity,
    const QString& hospital, const QString& office, const QString& serverProject)
{
    using namespace clinic_manage_cell;
    m_firstRow = senderRow;
    m_inviteState = inviteStatus;
    RemoteImage::setImage(m_headImage, img, QStringLiteral("docDefault"));
    m_name->setText(name);
    m_position->setText(position);
    m_open->setText(isEnable ? QStringLiteral("已开通") : QStringLiteral("未开通"));
    setGround(m_open, isEnable ? AppStyle::kGreen : ClinicBadge::kPlatformRed);
    // The opening badge shows only for a doctor who isn't opened. This must precede layoutRow(),
    // which leaves hidden badges out of the line.
    m_open->setHidden(isEnable);
    m_identity->setText(identityText(idIdentity));
    // State 15, the verified one, gets the green ground; the other states are grey. The licence
    // badge below follows the same rule.
    setGround(m_identity, idIdentity == 15 ? AppStyle::kGreen : Palette::kLightGrey);
    m_licence->setText(licenceText(dorIdentity));
    setGround(m_licence, dorIdentity == 15 ? AppStyle::kGreen : Palette::kLightGrey);
    ClinicBadge::applyMembership(m_invite, inviteStatus);
    m_hospital->setText(hospital);
    m_office->setText(office);
    m_services->setText(serverProject);
    layoutRow(true);
}

// `loose` selects the badges of fillDataWithSenderRow(); otherwise the audit badge is shown. Each
// call sets the visibility for both kinds, so one cell can change between them.
void ClinicManageTableViewCell::layoutRow(bool loose)
{
    using namespace clinic_manage_cell;
    const int w = platform::MainScreen::main().width();
    const bool first = m_firstRow == 0;
    m_title->setVisible(first);
    m_titleLine->setVisible(first);
    // Row 0 starts at 40 + 1 + 10 = 51, below heading and line; other rows start at 10.
    const int top = first ? 40 + 1 + kMargin : kMargin;
    m_headImage->move(kMargin, top);
    m_arrow->move(w - 20, top);
    const int nameWidth = std::min(textWidth(m_name), 100);
    m_name->setGeometry(kTextLeft, top, nameWidth, 20);
    // A name 90 wide puts the position at 80 + 90 + 10 = 180 with width 70; a name 40 wide puts it
    // at 130 with width 100.
    m_position->setGeometry(kTextLeft + nameWidth + 10, top + 2, nameWidth >= 80 ? 70 : 100, 18);

    const int badgeTop = top + 25;
    int x = kTextLeft;
    m_checkView->setVisible(!loose);
    m_identity->setVisible(loose);
    m_licence->setVisible(loose);
    if (loose) {
        for (QLabel* badge : { m_open, m_identity, m_licence }) {
            // isHidden() tells only of an explicit hide. isVisible() would also be false while the
            // cell itself isn't on screen yet, and would drop every badge.
            if (badge->isHidden())
                continue;
            badge->setGeometry(ClinicBadge::badgeFrame(badge, QPoint(x, badgeTop)));
            // A badge from 80 with width 50 has right() = 129, so the next starts at 135. The 5
            // added after the loop makes the gap before the membership badge 10.
            x = badge->geometry().right() + 1 + 5;
        }
        x += 5;
    } else {
        m_open->hide();
        m_checkView->setGeometry(ClinicBadge::badgeFrame(m_checkLabel, QPoint(x, badgeTop)));
        m_checkLabel->setGeometry(m_checkView->rect());
        // With no width there is no audit badge, and the membership badge moves up to the text's
        // left edge instead of leaving a gap.
        if (m_checkView->width())
            x = m_checkView->geometry().right() + 1 + 10;
    }
    m_invite->setGeometry(ClinicBadge::badgeFrame(m_invite, QPoint(x, badgeTop)));

    // The hospital gets at most half of what remains: for w = 375 that is (375 - 80 - 40) / 2 =
    // 127, so a long name leaves room for the office.
    const int hospitalWidth = std::min(textWidth(m_hospital), (w - kTextLeft - 40) / 2);
    m_hospital->setGeometry(kTextLeft, top + 46, hospitalWidth, 18);
    // The gap of 10 applies only after a hospital. At 127 wide the office starts at 217 and gets
    // 375 - 217 - 30 = 128; without a hospital it starts at 80.
    const int officeLeft = kTextLeft + hospitalWidth + (hospitalWidth ? 10 : 0);
    m_office->setGeometry(officeLeft, top + 46, std::max(0, w - officeLeft - 30), 18);

    // Below the picture: 51 + 60 + 10 = 121 in row 0, 80 in the others.
    const int captionTop = top + kPictureSide + kMargin;
    m_caption->setGeometry(kMargin, captionTop, 80, 17);
    m_services->setGeometry(kMargin + 80, captionTop, w - 130, 17);
    // The cell's height must follow the row as well, since row 0 needs extra room for its heading.
    resize(w, first ? kFirstRowHeight : kRowHeight);
}
