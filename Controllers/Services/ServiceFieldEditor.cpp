/*
 * Shared save path of the pages that edit a service record. Fields are reached by property name,
 * so one page can serve several record types. sendSave() changes a clone and posts it, and
 * finishSave() handles the answer, leaving the page open after a failure.
 */
#include "Controllers/Services/ServiceFieldEditor.h"

#include "Controllers/Services/ServiceNotifications.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Session/AccountTool.h"

#include <QMetaProperty>

ServiceFieldEditor::ServiceFieldEditor(QWidget* parent)
    : BaseViewController(parent)
{
}

QVariant ServiceFieldEditor::field(const BaseInfo& record, const char* name)
{
    const QMetaObject* meta = record.meta();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return {};
    // The cast to void yields the address of the complete object, which the gadget access needs
    // when BaseInfo is not at its start.
    return meta->property(index).readOnGadget(dynamic_cast<const void*>(&record));
}

// A name the record type lacks is ignored.
void ServiceFieldEditor::setField(BaseInfo& record, const char* name, const QVariant& value)
{
    const QMetaObject* meta = record.meta();
    const int index = meta->indexOfProperty(name);
    if (index >= 0)
        meta->property(index).writeOnGadget(dynamic_cast<void*>(&record), value);
}

void ServiceFieldEditor::sendSave(const QString& tag, ServiceEditRequest::Sender sender,
    const std::function<void(BaseInfo&)>& change, const std::function<void(RequestParams&)>& adjust)
{
    if (!m_record)
        return;
    // Working on a clone keeps the record unchanged if the request fails.
    const BaseInfoPtr copy = m_record->clone();
    if (change)
        change(*copy);
    std::optional<ServiceEditRequest::Save> save = ServiceEditRequest::build(sender, *copy, AccountTool::token());
    if (!save)
        return;
    // Runs after the build, so it can override the generated parameters.
    if (adjust)
        adjust(save->params);
    post(tag, save->path, save->answerClass, save->params);
}

bool ServiceFieldEditor::finishSave(const BaseInfoPtr& response, qint64 status, const QStringList& fieldsFromAnswer)
{
    if (status != 200) {
        showMbHudWithInfo(kSlowText);
        return false;
    }
    platform::Services::statusHud().showSuccess(QString::fromUtf8(kDoneText));
    if (m_record && response)
        for (const QString& name : fieldsFromAnswer)
            setField(*m_record, name.toLatin1().constData(), field(*response, name.toLatin1().constData()));
    // Posted after the record is updated; the response it carries may be null.
    platform::Services::notifications().post(kChangedDocServiceNotification, QVariant::fromValue(response));
    popAfter(kCloseDelayMs);
    return true;
}
