/*
 * Lays out a member row: the name at the left, the role badge right after it and the percent near
 * the right edge. The constructor fixes heights and the outer positions, while
 * fillDataWithDivideModel() sets the texts, the name's width and the badge's place anew for each
 * model, so a reused cell keeps nothing of its former member.
 */
#include "Controllers/Services/PartenerDivideCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Clinic/DividendMemberType.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>

namespace partener_divide_cell_detail {

constexpr int kBadgeHeight = 21;

} // namespace partener_divide_cell_detail

PartenerDivideCell::PartenerDivideCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace partener_divide_cell_detail;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Palette::kWhite);
    const int w = platform::MainScreen::main().width();
    QWidget* content = contentView();
    m_nameLabel = plainLabel(content, QString(), ServicesStyle::kPartnerName, QRect(10, (kHeight - 26) / 2, 0, 26));
    m_badgeLabel = plainLabel(content, QString(), ServicesStyle::kBadge);
    m_badgeLabel->setStyleSheet(ServicesStyle::partnerBadgeSheet());
    m_badgeLabel->hide();
    m_percentLabel
        = plainLabel(content, QString(), ServicesStyle::kPercent, QRect(w - 10 - 120, (kHeight - 26) / 2, 120, 26));
}

int PartenerDivideCell::badgeWidth(int type)
{
    switch (type) {
    case DividendMemberType::Manager:
        return 48;
    case DividendMemberType::Doctor:
        return 32;
    case DividendMemberType::Partner:
        return 64;
    default:
        return 0;
    }
}

void PartenerDivideCell::fillDataWithDivideModel(const DivideModel& model)
{
    using namespace partener_divide_cell_detail;
    m_nameLabel->setText(model.realname);
    // Measured with the label's own font, since the constructor gave it a width of 0.
    const int nameWidth = QFontMetrics(m_nameLabel->font()).horizontalAdvance(model.realname);
    m_nameLabel->resize(nameWidth, m_nameLabel->height());
    const int badge = badgeWidth(model.type);
    m_badgeLabel->setVisible(badge > 0);
    m_badgeLabel->setText(DividendMemberType::text(model.type));
    // QRect::right() is x + width - 1, so the 1 gives the true edge and the 5 is the gap. A name
    // 60 wide at x 10 puts the badge at x 75, and at y 12 + (26 - 21) / 2 = 14.
    m_badgeLabel->setGeometry(m_nameLabel->geometry().right() + 1 + 5,
        m_nameLabel->y() + (m_nameLabel->height() - kBadgeHeight) / 2, badge, kBadgeHeight);
    m_percentLabel->setText(QString::asprintf("%.1f%%", DivideModel::percentValue(model.percent)));
}
