/*
 * Declares a small table screen that is its own data source and delegate. It works on one shared
 * doctor record, given through setDocInfoModel, from which the rows' states are derived on each
 * draw.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <memory>

// A forward declaration is enough to hold a shared_ptr; code that reads the record's fields has to
// include its header itself.
class DoctorInfoModel;

// "医生简介": the doctor's three introduction texts (specialities, work history, research and
// awards), each opening the long-text editor.
class IntroduceVC final : public BaseViewController,
                          public platform::TableViewDataSource,
                          public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit IntroduceVC(QWidget* parent = nullptr);

    // Only stores the pointer and does not reload, so rows already drawn keep their old state
    // until the table's next reload.
    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }
    std::shared_ptr<DoctorInfoModel> docInfoModel() const { return m_docInfoModel; }
    void setDocMaIdentify(qint64 identify) { m_docMaIdentify = identify; }
    platform::TableView* tableView() const { return m_tableView; }
    // "未设置" for an empty or "null" text, else "已设置".
    static QString stateOf(const QString& text);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString textOf(int row) const;

    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    qint64 m_docMaIdentify = 0;
    // Null until viewDidLoad has made the table, and null again once Qt has deleted it, so
    // tableView() can return null.
    QPointer<platform::TableView> m_tableView;
};
