#pragma once

#include "Platform/Time.h"
#include "Platform/ui/Button.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <optional>

// The countdown over the code button: white text on a grey, rounded box.
class CountdownLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The minute the SMS screens wait before another code may be asked for: the "获取验证码" button
// hides behind "(N秒)后重发" until it is over. The seconds belong to the screen (one screen keeps
// them across its instances), so the countdown works on the screen's own counter.
class SmsCountdown final {
public:
    static constexpr int kCountdownSeconds = 60;
    static constexpr auto kGetCodeTitle = "获取验证码";

    SmsCountdown(QObject* owner, int& secondsLeft);
    ~SmsCountdown();
    SmsCountdown(const SmsCountdown&) = delete;
    SmsCountdown& operator=(const SmsCountdown&) = delete;

    void setViews(platform::Button* getCodeBtn, QLabel* showDtLab);

    // A code was sent: the whole minute starts.
    void restart();
    // Resumes the countdown from the saved first firing time, or ends one whose minute is over.
    void countDownWithOldDate(const std::optional<QDateTime>& oldDate, const QDateTime& newDate);
    void stopTimer();
    bool isCountingDown() const { return m_timer != 0; }

private:
    void startTimer();
    void handleTimerWithGetVerifyCode();
    void resetCellTitleText();
    void enableBtn();
    void disableBtn();

    QObject* m_owner;
    int& m_secondsLeft;
    platform::Scheduler::TimerId m_timer = 0;
    QPointer<platform::Button> m_getCodeBtn;
    QPointer<QLabel> m_showDtLab;
};
