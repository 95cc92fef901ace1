#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <array>
#include <optional>

// A setting with two choices in one grouped table, the chosen one checked. A choice is sent at once,
// and the check moves only when the server has taken it: a refused one would otherwise show as made.
class TwoChoiceListVC : public BaseViewController,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kFailedText = "修改失败";
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 10;

    struct Texts {
        const char* title;
        // The tag the choice is sent with.
        const char* tag;
        std::array<const char*, 2> rows;
    };

    platform::TableView* tableView() const { return m_tableView; }

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    TwoChoiceListVC(const Texts& texts, QWidget* parent);

    void viewDidLoad() override;

    // The server's value for a row, and the row a value taken by the server marks.
    virtual int valueOfRow(int row) const = 0;
    virtual qint64 rowOfValue(int value) const = 0;
    // Sends the value under the texts' tag.
    virtual void send(int value) = 0;

    // The checked row; any other value checks none.
    qint64 m_markedRow = -1;

private:
    const Texts m_texts;
    // The value being sent, until its answer.
    std::optional<int> m_sending;
    QPointer<platform::TableView> m_tableView;
};
