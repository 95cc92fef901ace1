#pragma once

#include "Models/Account/OnlineStateModel.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

class QLabel;

// One weekday's online-time daySlots under the labels of the parts of the day; a tap flips a slot's
// choice, which the other weekday pages share through the slot objects.
class QRVSelectTimeTableVC final : public platform::ViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kPartCount = 4;

    explicit QRVSelectTimeTableVC(int remainHeight, QWidget* parent = nullptr);

    void setDataList(const QList<std::shared_ptr<OnlineStateModel>>& daySlots);
    const QList<std::shared_ptr<OnlineStateModel>>& dataList() const { return m_dataList; }
    int remainHeight() const { return m_remainHeight; }
    platform::TableView* tbView() const { return m_tbView; }
    // The label of a part of the day (type 1 to 4), in content coordinates of the table.
    QLabel* partLabel(int type) const;
    // Where the part labels stand: the top and height of each type 1 to 4, counted from the daySlots.
    static QList<QPair<int, int>> partFrames(const QList<std::shared_ptr<OnlineStateModel>>& daySlots);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void placePartLabels();

    int m_remainHeight;
    QList<std::shared_ptr<OnlineStateModel>> m_dataList;
    QPointer<platform::TableView> m_tbView;
    QList<QPointer<QLabel>> m_partLabels;
};
