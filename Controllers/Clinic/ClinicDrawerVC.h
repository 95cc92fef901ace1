#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QPointer>

class ClinicDrawerRow;

// What the doctor's and the manager's clinic drawers share: one clinic a section with its check mark
// on the current one, the counters that choose their clinic and lead to the matching orders, the
// "收起" that folds the drawer announcing the current clinic, and the clinic's page from a row's sheet.
class ClinicDrawerVC : public BaseViewController,
                       public platform::TableViewDataSource,
                       public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kPackupTitle = "收起";
    static constexpr auto kPreviewTitle = "预览";

    ~ClinicDrawerVC() override;

    const QList<ClinicModel>& dataList() const { return m_dataList; }
    int index() const { return m_index; }
    int clickIndex() const { return m_clickIndex; }
    platform::TableView* baseTable() const { return m_table; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }

    virtual void requestFromSever() = 0;
    void headerRereshing();
    void packup();
    void defaltSelectOrderVC();
    void click_For_Msg(const QVariant& row);
    void click_NewOrder(const QVariant& row);
    void click_For_Server(const QVariant& row);
    void viewClinicDetail(const QVariant& clinic);

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    // `isDoctor` picks the role whose current clinic the drawer shows and chooses.
    ClinicDrawerVC(const char* title, bool isDoctor, QWidget* parent);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The grouped table over the whole screen below the bar.
    void makeTable();
    void addPackupButton();
    // Hands the table its data source and delegate, and starts the first load under the pull header.
    void startLoading();
    // After an answer: the table shows the list again and the pull header stops.
    void reloadAndEndRefreshing();
    // The archived current clinic is dropped when the server no longer lists it.
    void forgetCurrentUnlessListed(const QList<qint64>& listedIds);
    // Sets the row's check mark by the archived current clinic.
    void showMark(ClinicDrawerRow* row, const platform::IndexPath& indexPath);
    // Moves the check mark to the row, makes its clinic current and routes by the counter tapped, if any.
    void choose(const platform::IndexPath& indexPath, const ClinicModel& clinic);
    void pushPage(const QString& title, const QString& url);

    // Whether "收起" announces the row as the current clinic.
    virtual bool announcesOnPackup(const ClinicModel& row) const;
    // The object as a row of this drawer's kind, or null.
    virtual ClinicDrawerRow* rowOf(QObject* object) const = 0;
    // The id the clinic's page is addressed by.
    virtual qint64 previewIdOf(const ClinicModel& row) const = 0;

    QList<ClinicModel> m_dataList;
    int m_index = 0;
    int m_clickIndex = 0;
    QPointer<platform::TableView> m_table;
    QPointer<platform::RefreshHeader> m_header;

private:
    // A counter of a row: chosen through it when its count is above 0.
    void clickCounter(const QVariant& row, int via, int ClinicModel::*count);
    void markCurrent();

    const bool m_isDoctor;
};
