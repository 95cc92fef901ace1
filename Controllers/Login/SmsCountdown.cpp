/*
 * Counts a referenced number of seconds down to zero and swaps a button for a label meanwhile.
 * restart and countDownWithOldDate set the counter, draw once at once and then start a one-second
 * timer; each tick draws first and decrements after. At zero the drawing step itself stops the
 * timer and brings the button back.
 */
#include "Controllers/Login/SmsCountdown.h"

#include "Controllers/Login/Style.h"

#include <QPainter>
#include <QPainterPath>
#include <limits>

void CountdownLabel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 3, 3);
    p.fillPath(box, LoginStyle::kCountdownBackground);
    // Ends this painter before QLabel opens its own, as a widget takes one active painter at a
    // time. The box goes first so the text lies on top.
    p.end();
    QLabel::paintEvent(event);
}

SmsCountdown::SmsCountdown(QObject* owner, int& secondsLeft)
    : m_owner(owner)
    , m_secondsLeft(secondsLeft)
{
}

SmsCountdown::~SmsCountdown()
{
    stopTimer();
}

void SmsCountdown::setViews(platform::Button* getCodeBtn, QLabel* showDtLab)
{
    m_getCodeBtn = getCodeBtn;
    m_showDtLab = showDtLab;
}

void SmsCountdown::restart()
{
    stopTimer();
    m_secondsLeft = kCountdownSeconds;
    handleTimerWithGetVerifyCode();
    startTimer();
}

void SmsCountdown::countDownWithOldDate(const std::optional<QDateTime>& oldDate, const QDateTime& newDate)
{
    // No date counts as an endless wait, which lands in the branch that ends a countdown.
    const qint64 elapsed = oldDate ? (newDate.toMSecsSinceEpoch() - oldDate->toMSecsSinceEpoch()) / 1000
                                   : std::numeric_limits<qint64>::max();
    if (elapsed >= 1 && elapsed < kCountdownSeconds) {
        stopTimer();
        m_secondsLeft = int(kCountdownSeconds - elapsed);
        handleTimerWithGetVerifyCode();
        // isHidden reads the label's own flag, so it also works while the page itself is not on
        // screen yet.
        startTimer();
    } else if (elapsed >= kCountdownSeconds && m_showDtLab && !m_showDtLab->isHidden()) {
        m_secondsLeft = 0;
        resetCellTitleText();
    }
}

void SmsCountdown::startTimer()
{
    m_timer = platform::every(1000, m_owner, [this] { handleTimerWithGetVerifyCode(); });
}

// May be called repeatedly: id 0 means no timer, and isCountingDown relies on it.
void SmsCountdown::stopTimer()
{
    if (m_timer)
        platform::cancelTimer(m_timer);
    m_timer = 0;
}

// After restart this shows 60 and leaves 59 for the first tick. The last tick shows the button and
// leaves -1, which the next start overwrites.
void SmsCountdown::handleTimerWithGetVerifyCode()
{
    resetCellTitleText();
    --m_secondsLeft;
}

void SmsCountdown::resetCellTitleText()
{
    if (m_secondsLeft > 0) {
        disableBtn();
        if (m_showDtLab)
            m_showDtLab->setText(QStringLiteral("(%1)后重发").arg(QStringLiteral("%1秒").arg(m_secondsLeft)));
        return;
    }
    stopTimer();
    enableBtn();
    if (m_getCodeBtn)
        m_getCodeBtn->setTitle(QString::fromUtf8(kGetCodeTitle));
}

void SmsCountdown::enableBtn()
{
    if (m_getCodeBtn) {
        m_getCodeBtn->setEnabled(true);
        m_getCodeBtn->show();
    }
    if (m_showDtLab)
        m_showDtLab->hide();
}

void SmsCountdown::disableBtn()
{
    if (m_getCodeBtn) {
        m_getCodeBtn->setEnabled(false);
        m_getCodeBtn->hide();
    }
    if (m_showDtLab)
        m_showDtLab->show();
}
