#pragma once

#include "Controllers/News/BYListItem.h"

#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <functional>

// The channel editor's grid: the bar's channels above, further channels under the header
// "点击添加频道". Its items hand their changes to `opertionFromItemBlock`.
class BYDetailsList final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr auto kHeaderText = "点击添加频道";

    explicit BYDetailsList(QWidget* parent = nullptr);

    // One or two title lists: the upper group and, optionally, the lower one.
    void setListAll(const QList<QStringList>& listAll);
    const QList<QStringList>& listAll() const { return m_listAll; }
    const QList<BYListItem*>& topView() const { return *m_topView; }
    const QList<BYListItem*>& bottomView() const { return *m_bottomView; }
    const QList<BYListItem*>& allItems() const { return *m_allItems; }
    BYListItem* itemSelect() const { return m_itemSelect; }
    QWidget* sectionHeaderView() const { return m_sectionHeaderView; }
    QSize contentSize() const;

    std::function<void()> longPressedBlock;
    std::function<void(int operation, const QString& title, int index)> opertionFromItemBlock;

    void itemRespondFromListBarClickWithItemName(const QString& itemName);

private:
    BYListItem* makeItem(const QString& title, const QRect& frame, int location);

    QWidget* m_content;
    QList<QStringList> m_listAll;
    BYItemGroup m_topView = std::make_shared<QList<BYListItem*>>();
    BYItemGroup m_bottomView = std::make_shared<QList<BYListItem*>>();
    BYItemGroup m_allItems = std::make_shared<QList<BYListItem*>>();
    QPointer<BYListItem> m_itemSelect;
    QPointer<QWidget> m_sectionHeaderView;
};
