#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Network/ServiceEditRequest.h"

#include <QStringList>
#include <QVariant>
#include <functional>

// The base of the editors of one service field: they hold the opener's record, save a changed copy
// of it whole, and change the opener's record only from a successful answer. A failed save keeps the
// record as it was and the user's input on screen for another try.
class ServiceFieldEditor : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kDoneText = "操作成功";
    static constexpr auto kSlowText = "网络过慢，请稍候重试";
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit ServiceFieldEditor(QWidget* parent = nullptr);

    // A DocSevListModel or a clinic's ClinicServeModel, shared with the opener.
    void setDocServiceModel(const BaseInfoPtr& record) { m_record = record; }
    BaseInfoPtr docServiceModel() const { return m_record; }

    // A field of either kind of service record, by its JSON key.
    static QVariant field(const BaseInfo& record, const char* name);
    static void setField(BaseInfo& record, const char* name, const QVariant& value);

protected:
    // Sends the whole record, changed by `change` on a copy, with the save's tag.
    void sendSave(const QString& tag, ServiceEditRequest::Sender sender, const std::function<void(BaseInfo&)>& change,
        const std::function<void(RequestParams&)>& adjust = {});
    // The answer of sendSave: on 200 the named fields of the answer's record go into the opener's
    // record, "changedDocService" carries the answer's record and the screen closes a second later;
    // otherwise the slow-network text. True on success.
    bool finishSave(const BaseInfoPtr& response, qint64 status, const QStringList& fieldsFromAnswer);

private:
    BaseInfoPtr m_record;
};
