#pragma once

#include "Controllers/Base/Palette.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/BaseInfo.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {
class ViewController;
}

// What the pages of one service share: the rules for the audit, online and profit-share rows, the
// record a notification may hand a page, the notice box, and the editors their rows open.
class ServicePage final {
public:
    static constexpr auto kSet = "已设置";
    static constexpr auto kNotSet = "未设置";
    static constexpr auto kTakeOffline = "下线该服务";
    static constexpr auto kTakeOnline = "上线该服务";
    static constexpr auto kDeleteTitle = "删除该服务";
    static constexpr auto kAuditTitle = "提交审核";
    static constexpr auto kDoneText = "操作成功";
    static constexpr auto kFailedText = "操作失败";
    static constexpr auto kSlowText = "网络过慢，请稍候重试";
    static constexpr auto kAuditNote = "您的信息在审核通过后才会对外公开，在用户端才能被搜索到。";
    static constexpr auto kDeleteQuestion
        = "确定要删除该服务吗？一旦删除该服务将不再网上显示（注：之前用户对该服务下的订单不受影响，"
          "您还需及时对这些订单进行处理）。";
    static constexpr auto kOnlineTag = "onlineOfoffline";
    static constexpr auto kDeleteTag = "delete";
    static constexpr qint64 kCloseDelayMs = 1000;
    static constexpr int kAppointType = 1001;
    static inline const QColor kRowRed = Palette::kDeepRed;
    static inline const QColor kSystemOrange = Palette::kSystemOrange;

    // The notifications that change a page's profit-share text.
    static const QStringList& divideNotifications();

    // Approved, or a change of an approved record under review: only then may a service be shared,
    // and only then does a page offer its online row.
    static bool isPublished(qint64 publish);
    // Any non-zero `online` counts as online, as in the services list.
    static bool isOnline(int online) { return online != 0; }
    static QString onlineTitle(int online);
    // The value the online row sends: the other state.
    static QString switchedOnline(int online);
    // The audit state text of a page and its colour (the phone's red and orange); none for a code
    // outside the table.
    static QString auditText(qint64 publish);
    static QColor auditColor(qint64 publish);
    static QString timesText(const QString& times);
    static QString divideText(const QVariantList& dividend);
    // The profit-share text after a notification's object: a new member, or the whole member list;
    // none for anything else.
    static std::optional<QString> divideTextAfter(const QVariant& object);
    // The saved record a notification hands over, when it is a record of one of `kinds` with the
    // page's own id; otherwise none, since the next online change would send another service whole.
    static BaseInfoPtr ownRecord(const QVariant& object, qint64 ownId, std::initializer_list<const RecordClass*> kinds);
    // The audit code an audit answer (the whole envelope) gives the page's service; none for an answer
    // about another service.
    static std::optional<qint64> auditedPublish(const QVariant& object, qint64 ownId);
    static QString previewUrl(qint64 id);

    // The framed orange notice over a list: a label inset 10 points in a view as wide as `width`.
    static QWidget* titleVew(const QString& text, int width);

    // The editors the pages' rows open. They belong to their own screens, which install their makers
    // here; a row whose editor has no maker opens nothing.
    enum class Editor { Price, PriceAndUnit, Time, Description, Divide, Audit };
    struct EditorInput {
        BaseInfoPtr service;
        std::shared_ptr<DoctorInfoModel> doctor;
        std::shared_ptr<ClinicModel> clinic;
        // The audit screen's state code and, for the appointment form, kAppointType.
        qint64 flag = 0;
        int appointType = 0;
    };
    using EditorMaker = std::function<platform::ViewController*(const EditorInput& input)>;
    static void setEditorMaker(Editor editor, EditorMaker maker);
    static platform::ViewController* makeEditor(Editor editor, const EditorInput& input);
    // Pushes `screen` on `page`'s navigation stack; without a stack (or a screen) nothing is shown.
    static void push(platform::ViewController* page, platform::ViewController* screen);
};
