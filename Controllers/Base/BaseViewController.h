#pragma once

#include "Models/Base/BaseInfo.h"
#include "Network/RequestParams.h"
#include "Platform/ui/GestureRecognizer.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QAnyStringView>
#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QLabel;

namespace platform {
class Button;
} // namespace platform

// Posted by a screen by navigation depth; the root tab bar slides its bar out and in on them.
inline constexpr auto kHideTabbar = "hidetabbar";
inline constexpr auto kShowTabbar = "showtabbar";

// The base of nearly every screen: the same set-up, the request helpers that deliver every answer to
// onRequestFinished, and small helpers for the bar, HUDs, alerts, the keyboard and measuring.
class BaseViewController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr auto kLoadingText = "正在加载...";
    static constexpr qint64 kLoadingDismissDelayMs = 500;
    static constexpr qint64 kInfoHudMs = 1500;

    explicit BaseViewController(QWidget* parent = nullptr);
    ~BaseViewController() override;

    // Request parameters written as the screens write them: value, key, value, key... A value that is
    // absent (std::nullopt, an empty std::optional, an invalid QVariant) leaves out its own pair and only
    // that one; so does an absent key.
    template <class... Args> static RequestParams valueKeys(Args&&... args)
    {
        // An odd list has lost a key or a value somewhere, and every pair after the gap would be sent
        // under the wrong name.
        static_assert(sizeof...(Args) % 2 == 0, "valueKeys takes value, key pairs");
        RequestParams params;
        addValueKeys(params, std::forward<Args>(args)...);
        return params;
    }

    // The request helpers. Each sends through the shared BaseRequest and calls onRequestFinished with
    // the tag, for answers and transport failures alike. The request keeps the screen alive until then,
    // so a screen closed meanwhile still gets its answer.
    void post(QAnyStringView tag, const QString& uri, const RecordClass* cls, const RequestParams& params);
    void postWithNoHud(QAnyStringView tag, const QString& uri, const RecordClass* cls, const RequestParams& params);
    void postWithDic(
        QAnyStringView tag, const QString& uri, const RecordClass* cls, const std::optional<RequestParams>& params);
    void postWithDicAndNoHud(
        QAnyStringView tag, const QString& uri, const RecordClass* cls, const std::optional<RequestParams>& params);
    void getWithDic(
        QAnyStringView tag, const QString& uri, const RecordClass* cls, const std::optional<RequestParams>& params);
    void getWithNoHud(QAnyStringView tag, const QString& uri, const RecordClass* cls, const RequestParams& params);
    void load(QAnyStringView tag, const QString& uri, const RecordClass* cls, const RequestParams& params);

    // The answer of a request helper. Status 200 is success; 0 follows a transport failure. A screen
    // that sends requests overrides this, also to say that it ignores an answer; a screen without
    // requests need not. The base's own version reports a screen that forgot (and stops a debug build).
    virtual void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList);

    // Title and bar buttons.
    void setCustomLabP(const QString& text);
    platform::Button* setNaviBarButtonItemImage(const QString& imageName, int x, int y, int w, int h,
        const QString& title, std::function<void()> sel, const QString& lOrR, const QColor& titleColor);
    void backBtn();
    virtual void leftAc();
    void hideBackBtn();
    void doLeft();
    virtual void doLeftAc();
    void setSubViewExternNone();

    void hideTabbar();
    void showTabbar();

    // HUDs and alerts.
    void showMbHudWithInfo(QAnyStringView text);
    void customLabHud(QAnyStringView text);
    void showAlertView(const QString& text);
    // Goes back a screen once the delay is over (after a save's success HUD); the screen stays alive
    // until then even if it is closed meanwhile.
    void popAfter(qint64 delayMs);

    // Keyboard.
    void hideKeyboardByTapGesture();
    void hideKeyBoard();

    QSize sizeWithString(const QLabel* label) const;

    void startActiciView();
    void stopActiciView();

    platform::ProgressHud* hud() const { return m_hud; }
    void setHud(platform::ProgressHud* hud) { m_hud = hud; }
    bool isRequestBack() const { return m_isRequestBack; }
    void setIsRequestBack(bool back) { m_isRequestBack = back; }
    QLabel* loadingLabel() const { return m_loadingLabel; }
    void setLoadingLabel(QLabel* label) { m_loadingLabel = label; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The keyboard-dismissing tap's rule: a touch on a table row belongs to the row.
    bool shouldReceiveTouch(platform::GestureRecognizer* recognizer, QWidget* touchedWidget);

    QPointer<QLabel> customLab;
    QPointer<platform::ProgressHud> mbHud;
    QPointer<platform::TableView> _myTableView1;
    QPointer<QWidget> activityIV;

private:
    enum class LoadingHud { None, DismissLater, DismissAtOnce };
    void send(bool isGet, const QString& tag, const QString& uri, const RecordClass* cls, const RequestParams& params,
        LoadingHud hud, bool useLoadingLabel);

    static void addValueKeys(RequestParams&) { }
    template <class V, class K, class... Rest>
    static void addValueKeys(RequestParams& params, V&& value, K&& key, Rest&&... rest)
    {
        if (const std::optional<QString> k = keyOf(std::forward<K>(key)))
            params.add(*k, valueOf(std::forward<V>(value)));
        addValueKeys(params, std::forward<Rest>(rest)...);
    }

    static std::optional<QVariant> valueOf(std::nullopt_t) { return std::nullopt; }
    static std::optional<QVariant> valueOf(const QVariant& v)
    {
        return v.isValid() ? std::optional<QVariant>(v) : std::nullopt;
    }
    static std::optional<QVariant> valueOf(const char* v) { return QVariant(QString::fromUtf8(v)); }
    template <class T> static std::optional<QVariant> valueOf(const std::optional<T>& v)
    {
        if (!v)
            return std::nullopt;
        return valueOf(*v);
    }
    template <class T> static std::optional<QVariant> valueOf(const T& v) { return QVariant::fromValue(v); }

    static std::optional<QString> keyOf(std::nullopt_t) { return std::nullopt; }
    static std::optional<QString> keyOf(const QString& k) { return k; }
    static std::optional<QString> keyOf(const char* k) { return QString::fromUtf8(k); }
    static std::optional<QString> keyOf(const std::optional<QString>& k) { return k; }

    class KeyboardTapRules;
    std::unique_ptr<platform::GestureRecognizerDelegate> m_keyboardTapRules;
    QPointer<platform::ProgressHud> m_hud;
    bool m_isRequestBack = false;
    QPointer<QLabel> m_loadingLabel;
};
