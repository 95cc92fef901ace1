#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Messages/ListMod.h"
#include "Models/Messages/QRVChannelType.h"
#include "Platform/ui/TableView.h"

#include <QList>
#include <QPointer>

// The articles of one help topic, up to a hundred in one list; a tap opens the article's page.
class PMTSubHelpCenterVc final : public BaseViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kListTag = "getHelpList";
    static constexpr auto kReuseIdentifier = "KDWCell";
    static constexpr auto kArticleCount = "100";

    explicit PMTSubHelpCenterVc(int remainHeight, QWidget* parent = nullptr);

    int remainHeight() const { return m_remainHeight; }
    const QRVChannelType& listM() const { return m_listM; }
    // Keeps the topic and asks for its articles at once.
    void setListM(const QRVChannelType& type);
    const QList<ListMod>& dataList() const { return m_dataList; }
    platform::TableView* tableView() const { return m_tableView; }
    QWidget* emptyView() const { return m_emptyView; }

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void addEmptyView();

    int m_remainHeight = 0;
    QRVChannelType m_listM;
    QList<ListMod> m_dataList;
    QPointer<platform::TableView> m_tableView;
    QPointer<QWidget> m_emptyView;
};
