#pragma once

#include "Controllers/Base/Palette.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/Button.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>

// Posted by a drawer row with the row (a QObject*) as the object when one of its counters is tapped;
// the drawer decides what the tap does.
inline constexpr auto K_Notyfication_Click_For_Msg = "K_Notyfication_Click_For_Msg";
inline constexpr auto K_Notyfication_Click_NewOrder = "K_Notyfication_Click_NewOrder";
inline constexpr auto K_Notyfication_Click_For_Server = "K_Notyfication_Click_For_Server";
// Posted by a drawer row's action sheet with the row's clinic (a ClinicModel as BaseInfoPtr).
inline constexpr auto k_Notyfication_View_Clinic_Detail = "k_Notyfication_View_Clinic_Detail";
inline constexpr auto k_Notyfication_Cancel_Banding = "k_Notyfication_Cancel_Banding";

// The three counters of a clinic row in the drawers (new messages, new orders, orders waiting for
// service) and the settings button beside them: green with white text from 1 on, grey on the
// grouped background below. A count shows at most 99; the row's record keeps the server's count.
class ClinicCounters final {
public:
    static constexpr auto kMessagesFormat = "%1条新留言";
    static constexpr auto kNewOrdersFormat = "%1个新订单";
    static constexpr auto kToServeFormat = "%1个待服务";
    static constexpr auto kSettingsTitle = "设置";
    static constexpr auto kViewClinicTitle = "查看诊所详情";
    static constexpr auto kCancelBindingTitle = "解除绑定";
    static constexpr int kHeight = 32;
    static constexpr int kGap = 5;
    static constexpr int kLeft = 10;
    static constexpr int kSettingsWidth = 40;
    static inline const QColor kLineColor = Palette::kHairline;
    static inline const QColor kGroupedBackground = Palette::kGroupedBackground;
    static inline const QColor kGreyText = Palette::kGreyText;

    // `row` is posted with the counters' notifications.
    ClinicCounters(QWidget* parent, QObject* row);

    void fill(const ClinicModel& clinic);
    // Lays the counters and the settings button out at `top` across a row `width` wide.
    void place(int top, int width);
    int bottom() const;

    platform::Button* orderMsgLab() const { return m_messages; }
    platform::Button* neOrderLab() const { return m_newOrders; }
    platform::Button* mySevLab() const { return m_toServe; }
    platform::Button* setBtn() const { return m_settings; }

    // The style of one counter for its count.
    static void paint(platform::Button* counter, int count);
    static QString text(const char* format, int count);
    // Posts a row notification with the row as the object.
    static void postRow(const char* name, QObject* row);
    // Posts a row notification with the row's clinic as the object.
    static void postClinic(const char* name, const ClinicModel& clinic);

private:
    QObject* m_row;
    platform::Button* m_messages;
    platform::Button* m_newOrders;
    platform::Button* m_toServe;
    platform::Button* m_settings;
};
