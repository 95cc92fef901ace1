/*
 * Holds the rules and the one shared table behind the service pages. Codes and lists from a record
 * become row texts and colours, and a notification's object is checked for type, and for id where
 * it stands for a whole service, before a page may take anything from it. The editor makers sit in
 * one process-wide map: a maker must be installed before a row asks for its editor, and the screen
 * it builds then goes through push, which shows it or disposes of it.
 */
#include "Controllers/Services/ServicePage.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Base/PublishState.h"
#include "Models/Clinic/DivideModel.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/NavigationController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <map>

namespace service_page_detail {

std::map<ServicePage::Editor, ServicePage::EditorMaker>& editorMakers()
{
    // A function-local static is built on the first call, so a maker can be installed during
    // another file's static initialisation whatever the order of the files.
    static std::map<ServicePage::Editor, ServicePage::EditorMaker> makers;
    return makers;
}

std::optional<qint64> idOf(const BaseInfo& record)
{
    // The id is read by property name, so one function serves every record class; a class without
    // an `id` property gives none.
    const QMetaObject* meta = record.meta();
    const int index = meta->indexOfProperty("id");
    if (index < 0)
        return std::nullopt;
    return meta->property(index).readOnGadget(&record).toLongLong();
}

// A variant of any other type gives none, not the empty object a plain conversion would return, so
// callers can tell a foreign object from an empty answer.
std::optional<QJsonObject> objectOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QJsonObject>())
        return v.toJsonObject();
    if (v.metaType() == QMetaType::fromType<QVariantMap>())
        return QJsonObject::fromVariantMap(v.toMap());
    return std::nullopt;
}

} // namespace service_page_detail

const QStringList& ServicePage::divideNotifications()
{
    static const QStringList names { QStringLiteral("changedDivide"), QStringLiteral("k_Notyfication_Modify_Divide"),
        QStringLiteral("k_Notyfication_Delete_Divide") };
    return names;
}

bool ServicePage::isPublished(qint64 publish)
{
    return publish == PublishState::Approved || publish == PublishState::ChangeUnderReview;
}

QString ServicePage::onlineTitle(int online)
{
    return QString::fromUtf8(isOnline(online) ? kTakeOffline : kTakeOnline);
}

QString ServicePage::switchedOnline(int online)
{
    // Follows isOnline, so a state of 2 also gives "0"; only 0 gives "1".
    return isOnline(online) ? QStringLiteral("0") : QStringLiteral("1");
}

QString ServicePage::auditText(qint64 publish)
{
    return PublishState::text(publish);
}

QColor ServicePage::auditColor(qint64 publish)
{
    switch (publish) {
    case PublishState::NotSubmitted:
    case PublishState::Rejected:
        return AppStyle::kSystemRed;
    case PublishState::UnderReview:
    case PublishState::ChangeAllowed:
    case PublishState::ChangeUnderReview:
        return kSystemOrange;
    case PublishState::Approved:
        return AppStyle::kGreen;
    default:
        // A default QColor is invalid, which marks a code outside the cases above.
        return {};
    }
}

QString ServicePage::timesText(const QString& times)
{
    return QString::fromUtf8(times.isEmpty() ? kNotSet : kSet);
}

QString ServicePage::divideText(const QVariantList& dividend)
{
    return QString::fromUtf8(dividend.isEmpty() ? kNotSet : kSet);
}

std::optional<QString> ServicePage::divideTextAfter(const QVariant& object)
{
    if (object.metaType() == QMetaType::fromType<BaseInfoPtr>()) {
        if (record_cast<DivideModel>(object.value<BaseInfoPtr>()))
            return QString::fromUtf8(kSet);
        return std::nullopt;
    }
    // A list is judged by its content: an empty one puts the row back to not set, while the single
    // DivideModel above already means there is a member.
    if (object.metaType() == QMetaType::fromType<RecordList>())
        return QString::fromUtf8(object.value<RecordList>().isEmpty() ? kNotSet : kSet);
    if (object.metaType() == QMetaType::fromType<QJsonArray>())
        return QString::fromUtf8(object.toJsonArray().isEmpty() ? kNotSet : kSet);
    if (object.metaType() == QMetaType::fromType<QVariantList>())
        return QString::fromUtf8(object.toList().isEmpty() ? kNotSet : kSet);
    return std::nullopt;
}

BaseInfoPtr ServicePage::ownRecord(
    const QVariant& object, qint64 ownId, std::initializer_list<const RecordClass*> kinds)
{
    if (object.metaType() != QMetaType::fromType<BaseInfoPtr>())
        return nullptr;
    const BaseInfoPtr record = object.value<BaseInfoPtr>();
    if (!record)
        return nullptr;
    bool known = false;
    // The meta-object must be the very one of a listed kind; a class derived from it does not
    // match.
    for (const RecordClass* kind : kinds)
        known = known || record->meta() == kind->meta;
    // An empty optional compares unequal to any number, so a record without an id is refused here
    // as well.
    if (!known || service_page_detail::idOf(*record) != ownId)
        return nullptr;
    return record;
}

std::optional<qint64> ServicePage::auditedPublish(const QVariant& object, qint64 ownId)
{
    const std::optional<QJsonObject> answer = service_page_detail::objectOf(object);
    if (!answer)
        return std::nullopt;
    const QJsonObject data = answer->value(QStringLiteral("data")).toObject();
    // A missing or non-object `data` reads as an empty object, fails this test and leaves the
    // page's audit state alone.
    if (!data.contains(QStringLiteral("publish"))
        || JsonNumber::integerOf<qint64>(data.value(QStringLiteral("id"))) != ownId)
        return std::nullopt;
    return JsonNumber::integerOf<qint64>(data.value(QStringLiteral("publish")));
}

QString ServicePage::previewUrl(qint64 id)
{
    return quordoctorApi::apiHost() + endpoint::preview::servicePrefix + QString::number(id);
}

QWidget* ServicePage::titleVew(const QString& text, int width)
{
    auto* box = new QWidget;
    auto* label = new InsetsLabel(QMarginsF(10, 5, 10, 5), box);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppStyle::systemFont(14));
    label->setWordWrap(true);
    AppStyle::setTextColor(label, ServicesStyle::kPriceOrange);
    // The label loses 10 points on each side of the box, and its text another 10 on each side to
    // the insets. With a width of 320 the label is 300 wide and the text wraps at 280; a text 34
    // high gives a label of 54 and a box of 74.
    const int labelWidth = width - 20;
    const int height = wrappedTextHeight(label->font(), text, labelWidth - 20) + 20;
    label->setGeometry(10, 10, labelWidth, height);
    LayerBorder::apply(label, 1, ServicesStyle::kPriceOrange);
    box->resize(width, height + 20);
    return box;
}

void ServicePage::setEditorMaker(Editor editor, EditorMaker maker)
{
    // Installing a second maker for the same editor replaces the first.
    service_page_detail::editorMakers()[editor] = std::move(maker);
}

platform::ViewController* ServicePage::makeEditor(Editor editor, const EditorInput& input)
{
    const auto found = service_page_detail::editorMakers().find(editor);
    // An empty std::function throws when called, so an installed but empty maker counts as none.
    if (found == service_page_detail::editorMakers().end() || !found->second)
        return nullptr;
    return found->second(input);
}

void ServicePage::push(platform::ViewController* page, platform::ViewController* screen)
{
    if (!screen)
        return;
    // The navigation stack takes the screen; without one nothing would ever show it, so it is
    // released here.
    if (platform::NavigationController* nav = page->navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}
