#pragma once

#include <QString>

class ZoomVc;
class QWidget;

// The app's overlay on the meeting kit's meeting view (the patient's name, the end button, the
// clock), the kit's meeting settings, the un-pausing of the meeting audio and the end request. The
// request token and the clock seconds of the meeting in progress are kept here, process-wide, on the
// GUI thread.
class QRVZoomHelper final {
public:
    static constexpr int kClockTag = 20001;
    // The video order states the end button reports.
    static constexpr int kRefundComplete = 18;
    static constexpr int kConsultationComplete = 8;
    // From this many seconds the meeting counts as held, as for the advice that follows it.
    static constexpr qint64 kHeldSeconds = 30;

    static void customSetting();
    static void setUpCustomView(ZoomVc* screen);
    static void updateTimeLabel(qint64 seconds);
    static void resumeMeetingAudio();
    static void btnClick();

    // "%.2ld:%.2ld:%.2ld": hours not capped.
    static QString clockText(qint64 seconds);
    // The label with the tag among the view's descendants.
    static QWidget* viewWithTag(QWidget* view, int tag);

    static QString requestToken() { return s_requestToken; }
    static qint64 clockSeconds() { return s_seconds; }

private:
    static inline QString s_requestToken;
    static inline qint64 s_seconds = 0;
};
