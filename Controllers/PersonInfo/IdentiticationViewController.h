/*
 * Declares the proof documents page, which is the data source and the delegate of its own table
 * and receives the answers to its own requests. Its state comes from two sides: the doctor's
 * record is set by the opener, the documents by the server.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <optional>

// "证明文件": the identity card front and the two practice licence pages, each with its state,
// each opening the picture screen that adds, replaces or deletes it.
class IdentiticationViewController final : public BaseViewController,
                                           public platform::TableViewDataSource,
                                           public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "证明文件";
    // Marks this page's request; onRequestFinished ignores answers with another tag.
    static constexpr auto kDoctorTag = "doctor";
    static constexpr auto kSlowText = "网络过慢，请稍候重试";
    static constexpr auto kVerifiedText = "认证通过";
    static constexpr int kRowHeight = 44;

    explicit IdentiticationViewController(QWidget* parent = nullptr);
    ~IdentiticationViewController() override;

    // Call before the page loads its view. A later call stores the record but neither sends a
    // request nor redraws the rows.
    void setDocInfoModel(const DoctorInfoModel& record) { m_docInfoModel = record; }
    void setDocMaIdentify(qint64 identify) { m_docMaIdentify = identify; }

    platform::TableView* tableView() const { return m_tableView; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    // The list is rewritten by each successful answer, so do not hold on to references to its
    // entries.
    const QList<GetIdentityImageModel>& documents() const { return m_documents; }

    // Needs no page state: the type follows from the position alone.
    static qint64 typeAt(const platform::IndexPath& indexPath);
    QString stateText(const platform::IndexPath& indexPath) const;
    bool isVerifiedRow(const platform::IndexPath& indexPath) const;
    // May be called repeatedly; each answer replaces the whole list and adds nothing to the old
    // one.
    void loadDocuments();

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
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
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::optional<GetIdentityImageModel> documentOfType(qint64 type) const;

    // The page's own copy. Reloading the documents does not renew it, so idcardverified stays as
    // it was when the record was set.
    DoctorInfoModel m_docInfoModel;
    // Not used for the page's own rows, just passed on to the picture screen.
    qint64 m_docMaIdentify = 0;
    // True once the notification observer is registered; it is not reset when the page disappears.
    bool m_observing = false;
    QList<GetIdentityImageModel> m_documents;
    // Both pointers turn null when their widget is destroyed, and onRequestFinished tests them
    // because an answer can come late.
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::RefreshHeader> m_header;
};
