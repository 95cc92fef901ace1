#pragma once

#include "Controllers/Services/ServiceFieldEditor.h"
#include "Platform/ui/SlideTabView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

namespace platform {
class Button;
}

// The weekly slots a service takes appointments in, as ids joined by "," in the order they were
// chosen; one leading "," of a stored text is not an id.
namespace ServiceTimes {
QStringList read(const QString& times);
QString join(const QStringList& ids);
} // namespace ServiceTimes

// One weekday's slots with a check button each; ticking and unticking change the selection the
// weekday pages share.
class DayTime final : public platform::ViewController,
                      public platform::TableViewDataSource,
                      public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kFooterText = "在这里可以设置服务约诊时间，服务时间每周重复，可随时更改，及时生效。";
    static constexpr int kRowHeight = 44;
    static constexpr int kFooterHeight = 80;

    explicit DayTime(int identify, QWidget* parent = nullptr);

    void setSlots(const QStringList& texts, const QList<qint64>& ids, std::shared_ptr<QStringList> selection);
    int identify() const { return m_identify; }
    platform::TableView* tableView() const { return m_table; }
    // The check button of a row, while its cell is shown.
    platform::Button* checkButton(int row) const;
    void checkClick(platform::Button* button);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    bool isChosen(qint64 id) const;

    int m_identify;
    QStringList m_texts;
    QList<qint64> m_ids;
    std::shared_ptr<QStringList> m_selection;
    QPointer<platform::TableView> m_table;
};

// "设置时间": the weekly slots of a service, one tab per weekday from the server's catalogue, saved
// with the whole record.
class ServiceTime final : public ServiceFieldEditor, public platform::SlideTabViewDataSource {
    Q_OBJECT
public:
    static constexpr auto kTitle = "设置时间";
    static constexpr auto kListTag = "time";
    static constexpr auto kSaveTag = "change";

    explicit ServiceTime(QWidget* parent = nullptr);

    static QString tabTitle(const QJsonValue& weeks);

    platform::SlideTabView* slideView() const { return m_slideView; }
    platform::Button* saveButton() const { return m_saveButton; }
    QStringList selection() const { return m_selection ? *m_selection : QStringList(); }
    void saveInfo();

    int numberOfTabs(platform::SlideTabView* view) override;
    platform::ViewController* controllerAtIndex(platform::SlideTabView* view, int index) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void initTabSelectView();

    QStringList m_titles;
    QList<QStringList> m_texts;
    QList<QList<qint64>> m_ids;
    std::shared_ptr<QStringList> m_selection;
    QPointer<platform::SlideTabView> m_slideView;
    QPointer<platform::Button> m_saveButton;
};
