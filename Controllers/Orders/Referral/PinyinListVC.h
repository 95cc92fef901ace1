#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Widgets/QRVSearchBar.h"
#include "Platform/ui/SectionIndexView.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>
#include <optional>

// The base of the referral's two choice screens: a name search above a table grouped by pinyin
// letter with its index, the first load under a window HUD, and a request on every change of the
// search text. Requests are numbered and only the answer to the latest one is taken: answers to
// older texts can arrive after it and would show a list the text no longer asks for.
class PinyinListVC : public BaseViewController,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate,
                     public QRVSearchBarDelegate {
    Q_OBJECT
public:
    static inline const QColor kIndexColor = Palette::kMidGrey;

    QRVSearchBar* searchBar() const { return m_searchBar; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::SectionIndexView* sectionIndex() const { return m_sectionIndex; }
    const QStringList& pyDataSource() const { return m_pyDataSource; }
    platform::ProgressHud* windowHud() const { return m_windowHud; }

    // Sends the list's request again with the search text as `name`.
    void search(const QString& text);

    void searchBarTextDidChange(QRVSearchBar* searchBar, const QString& text) override;
    void searchBarCancelButtonClicked(QRVSearchBar* searchBar) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void scrollViewDidEndDragging(platform::TableView* tableView, bool willDecelerate) override;

protected:
    struct Texts {
        const char* title;
        const char* placeholder;
        const char* tag;
        QLatin1StringView path;
    };
    PinyinListVC(const Texts& texts, QWidget* parent);

    void viewDidLoad() override;
    // The first request: with no `name` at all, or with an empty one.
    virtual std::optional<QString> firstName() const = 0;
    virtual const RecordClass* recordClass() const = 0;
    virtual RequestParams paramsFor(const std::optional<QString>& name) const = 0;
    // A successful answer: the screen regroups its records and returns the index letters.
    virtual QStringList regroup(const BaseInfoPtr& response, const std::optional<RecordList>& dataList) = 0;

private:
    void send(const std::optional<QString>& name);

    Texts m_texts;
    QPointer<QRVSearchBar> m_searchBar;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::SectionIndexView> m_sectionIndex;
    QPointer<platform::ProgressHud> m_windowHud;
    QStringList m_pyDataSource;
    quint64 m_sent = 0;
};
