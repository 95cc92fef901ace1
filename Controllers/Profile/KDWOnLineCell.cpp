/*
 * Provides a reusable row for pick-one lists, and the table that holds such rows. makeChoiceTable
 * registers the cell under its identifier, and choiceRow dequeues one and fills it, so choiceRow
 * needs a table with that registration.
 */
#include "Controllers/Profile/KDWOnLineCell.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

KDWOnLineCell::KDWOnLineCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    const int W = platform::MainScreen::main().width();
    resize(W, 44);
    m_titLab = plainLabel(contentView(), QString(), LabelStyle {}, QRect(10, 0, 200, 44));
    // On a screen 375 wide the image starts at 341 and ends at 365, 10 from the edge; 10 above and
    // below centre it in the 44 high row.
    m_checkImage = ::imageView(
        contentView(), QStringLiteral("OnlineCheck"), QRect(W - 10 - 24, 10, 24, 24), QStringLiteral("已选择"));
    m_checkImage->hide();
}

void KDWOnLineCell::setIsSelected(bool selected)
{
    m_isSelected = selected;
    m_checkImage->setVisible(selected);
}

platform::TableView* KDWOnLineCell::makeChoiceTable(QWidget* parent)
{
    auto* table = new platform::TableView(platform::TableView::Style::Grouped, parent);
    // Takes the parent's size as it is now, so the parent must exist and have its final size.
    table->setGeometry(parent->rect());
    table->registerCell(QString::fromLatin1(kReuseIdentifier), [] { return new KDWOnLineCell; });
    return table;
}

KDWOnLineCell* KDWOnLineCell::choiceRow(
    platform::TableView* table, const platform::IndexPath& indexPath, const QString& title, bool chosen)
{
    auto* cell = table->dequeue<KDWOnLineCell>(indexPath);
    cell->setSelectionStyle(SelectionStyle::None);
    cell->titLab()->setText(title);
    // Set for unchosen rows too, because a reused cell would otherwise keep an earlier check.
    cell->setIsSelected(chosen);
    return cell;
}
