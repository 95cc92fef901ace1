/*
 * Shows the recording level as one of a numbered set of pictures, with a hint text near the
 * bottom. The record button's touches drive it: touching down starts a 50 ms timer that reads the
 * level and changes the picture, letting go inside or outside stops it, and dragging changes just
 * the hint. m_timer holds the timer's id, with 0 for none.
 */
#include "Controllers/Chat/DXRecordView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/Style.h"
#include "Controllers/Utils/Media/EMCDDeviceManager.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/Image.h"

#include <QLabel>
#include <cmath>

namespace {
constexpr qint64 kLevelStepMs = 50;
}

DXRecordView::DXRecordView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_level([] { return EMCDDeviceManager::sharedInstance().emPeekRecorderVoiceMeter(); })
{
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("recordBackground"));
    background->setGeometry(0, 0, w, h);
    background->setStyleSheet(ChatStyle::recordBackgroundSheet());

    m_recordAnimationView = new QLabel(this);
    m_recordAnimationView->setGeometry(10, 0, w - 20, h - 10);
    m_recordAnimationView->setAlignment(Qt::AlignCenter);
    // This must name the picture loaded below: setVoiceImage compares against it, so ticks at
    // level 0 load nothing.
    m_imageName = QStringLiteral("VoiceSearchFeedback001");
    m_recordAnimationView->setPixmap(platform::imageNamed(m_imageName));

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("recordText"));
    m_textLabel->setGeometry(5, h - 30, w - 10, 25);
    m_textLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_textLabel->font();
    font.setPixelSize(13);
    m_textLabel->setFont(font);
    showText(QStringLiteral("message.toolBar.record.upCancel"), Qt::transparent);
}

DXRecordView::~DXRecordView()
{
    stopTimer();
}

void DXRecordView::showText(const QString& key, const QColor& background)
{
    m_textLabel->setText(LocalizedStrings::text(key));
    m_textLabel->setStyleSheet(ChatStyle::recordTextSheet(background));
}

bool DXRecordView::timerRunning() const
{
    return m_timer && platform::Services::scheduler().isActive(m_timer);
}

void DXRecordView::stopTimer()
{
    // 0 means there is no timer. Resetting the id makes a second stop, such as the destructor's
    // after a release, do nothing.
    if (m_timer)
        platform::Services::scheduler().cancel(m_timer);
    m_timer = 0;
}

void DXRecordView::recordButtonTouchDown()
{
    showText(QStringLiteral("message.toolBar.record.upCancel"), Qt::transparent);
    // A touch down with no release before it would otherwise overwrite the id of a running timer,
    // which could then no longer be cancelled.
    stopTimer();
    m_timer = platform::Services::scheduler().schedule(
        kLevelStepMs, this, [this] { setVoiceImage(); }, true);
}

void DXRecordView::recordButtonTouchUpInside()
{
    stopTimer();
}

void DXRecordView::recordButtonTouchUpOutside()
{
    stopTimer();
}

void DXRecordView::recordButtonDragInside()
{
    showText(QStringLiteral("message.toolBar.record.upCancel"), Qt::transparent);
}

void DXRecordView::recordButtonDragOutside()
{
    showText(QStringLiteral("message.toolBar.record.loosenCancel"), Palette::kRed);
}

QString DXRecordView::imageNameForLevel(double level)
{
    // A level of 0 or less keeps picture 001. 0.07 gives 1.4, rounded up to 2, plus 1, so
    // VoiceSearchFeedback003; exactly 0.90 gives 19, and anything above it 20.
    int number = 1;
    if (level > 0.90)
        number = 20;
    else if (level > 0)
        // Twenty steps of 0.05, each closed at its top; the small allowance keeps 0.05 × k itself in step k
        // although the product is not exact in binary.
        number = int(std::ceil(level * 20 - 1e-9)) + 1;
    return QStringLiteral("VoiceSearchFeedback%1").arg(number, 3, 10, QLatin1Char('0'));
}

void DXRecordView::setVoiceImage()
{
    // An empty level source counts as level 0.
    const QString name = imageNameForLevel(m_level ? m_level() : 0);
    if (name == m_imageName)
        return;
    m_imageName = name;
    m_recordAnimationView->setPixmap(platform::imageNamed(name));
}
