/*
 * Lays the editor's two groups of channels out in four columns inside a scroll area and passes the
 * items' actions on to the owner. setListAll() places the section header according to the size of
 * the upper group, then fills both groups through makeItem(). The items are given the same shared
 * lists, so a change made to a group through one of them is seen by the others. m_itemSelect
 * remembers the green item, and itemRespondFromListBarClickWithItemName() moves that mark by
 * title.
 */
#include "Controllers/News/BYDetailsList.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

namespace by_details_list_detail {
constexpr int kBottomInset = 20;
} // namespace by_details_list_detail

BYDetailsList::BYDetailsList(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_content);
    setWidgetResizable(false);
    fillBackground(viewport(), NewsStyle::kPageBackground);
    fillBackground(m_content, NewsStyle::kPageBackground);
}

QSize BYDetailsList::contentSize() const
{
    // The content widget is made 20 taller than the laid-out height; taking that off gives back
    // the height setListAll() worked out.
    return m_content->size() - QSize(0, by_details_list_detail::kBottomInset);
}

BYListItem* BYDetailsList::makeItem(const QString& title, const QRect& frame, int location)
{
    auto* item = new BYListItem(m_content);
    item->setGeometry(frame);
    // The owner's callback is looked up when the item acts, so it may be set after the items are
    // made.
    item->operationBlock = [this](int operation, const QString& name, int index) {
        if (opertionFromItemBlock)
            opertionFromItemBlock(operation, name, index);
    };
    item->location = location;
    item->setGroups(m_topView, m_bottomView, m_allItems);
    item->setHitTextLabel(m_sectionHeaderView);
    item->setItemName(title);
    m_allItems->push_back(item);
    item->show();
    return item;
}

void BYDetailsList::setListAll(const QList<QStringList>& listAll)
{
    const int w = platform::MainScreen::main().width();
    const double iw = BYEditorGeometry::itemWidth();
    const double ih = BYEditorGeometry::itemHeight();
    m_listAll = listAll;
    const QStringList upper = listAll.value(0);
    const QStringList lower = listAll.value(1);

    auto* header = new QWidget(m_content);
    // Integer division rounds the rows up: 4 titles take one row, 5 take two. An empty group gives
    // -1 / 4 = 0 and still reserves one row.
    header->setGeometry(0, int(((int(upper.size()) - 1) / 4 + 1) * (ih + 10) + 10), w, 30);
    fillBackground(header, Palette::kWhite);
    QLabel* label = plainLabel(header, QString::fromUtf8(kHeaderText), NewsStyle::kListHeader, QRect(20, 0, 100, 30));
    for (const int y : { label->y(), label->geometry().bottom() }) {
        auto* line = new QWidget(header);
        line->setGeometry(0, y, w, 1);
        fillBackground(line, NewsStyle::kHairline);
    }
    header->show();
    // Stored before the first makeItem() call, which hands it to each item.
    m_sectionHeaderView = header;

    for (int i = 0; i < upper.size(); ++i) {
        // Index 5 falls in column 1 of row 1, so its frame starts at x = iw + 15 and y = ih + 15
        // before rounding.
        const QRect frame = QRectF((iw + 5) * (i % 4) + 10, (ih + 5) * (i / 4) + 10, iw, ih).toRect();
        BYListItem* item = makeItem(upper[i], frame, 0);
        item->longPressBlock = [this] {
            if (longPressedBlock)
                longPressedBlock();
        };
        m_topView->push_back(item);
        if (i == 0) {
            item->setTitleColor(NewsStyle::kGreen);
            m_itemSelect = item;
        }
    }
    const int headerBottom = header->geometry().bottom() + 1;
    for (int i = 0; i < lower.size(); ++i) {
        const QRect frame = QRectF((iw + 10) * (i % 4) + 10, headerBottom + 10 + (ih + 10) * (i / 4), iw, ih).toRect();
        m_bottomView->push_back(makeItem(lower[i], frame, 1));
    }
    const int height = int(headerBottom + 10 + (ih + 10) * ((int(lower.size()) - 1) / 4 + 1) + 50);
    m_content->resize(w, height + by_details_list_detail::kBottomInset);
}

void BYDetailsList::itemRespondFromListBarClickWithItemName(const QString& itemName)
{
    for (BYListItem* item : *m_allItems) {
        if (item->itemName() != itemName)
            continue;
        // Grey goes on before green, so choosing the current item again leaves it green. A title
        // that matches nothing leaves the mark where it was.
        if (m_itemSelect)
            m_itemSelect->setTitleColor(NewsStyle::kTitleGrey);
        item->setTitleColor(NewsStyle::kGreen);
        m_itemSelect = item;
    }
}
