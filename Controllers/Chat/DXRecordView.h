#pragma once

#include "Platform/Time.h"

#include <QWidget>
#include <functional>

class QLabel;

// The level meter shown in the middle of the chat screen while a voice message is recorded.
class DXRecordView : public QWidget {
    Q_OBJECT
public:
    using LevelSource = std::function<double()>;

    explicit DXRecordView(const QRect& frame, QWidget* parent = nullptr);
    ~DXRecordView() override;

    // Where the meter reads its level from, linear from 0 to 1; the voice device unless a test says otherwise.
    void setLevelSource(LevelSource source) { m_level = std::move(source); }

    void recordButtonTouchDown();
    void recordButtonTouchUpInside();
    void recordButtonTouchUpOutside();
    void recordButtonDragInside();
    void recordButtonDragOutside();
    void setVoiceImage();

    static QString imageNameForLevel(double level);

    QLabel* recordAnimationView() const { return m_recordAnimationView; }
    QLabel* textLabel() const { return m_textLabel; }
    QString imageName() const { return m_imageName; }
    bool timerRunning() const;

private:
    void showText(const QString& key, const QColor& background);
    void stopTimer();

    QLabel* m_recordAnimationView = nullptr;
    QLabel* m_textLabel = nullptr;
    QString m_imageName;
    LevelSource m_level;
    platform::Scheduler::TimerId m_timer = 0;
};
