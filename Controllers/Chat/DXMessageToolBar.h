#pragma once

#include "Controllers/Chat/DXFaceView.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/Animation.h"

#include <QPointer>
#include <QWidget>

namespace platform {
class Button;
class PlaceholderTextView;
} // namespace platform
class DXRecordView;
class DXChatBarMoreView;
class QLabel;

class DXMessageToolBarDelegate {
public:
    virtual ~DXMessageToolBarDelegate() = default;
    virtual void didChangeFrameToHeight(int toHeight) = 0;
    virtual void inputTextViewWillBeginEditing(platform::PlaceholderTextView*) { }
    virtual void inputTextViewDidBeginEditing(platform::PlaceholderTextView*) { }
    virtual void didSendText(const QString&) { }
    virtual void didSendFace(const QString&) { }
    virtual void didStyleChangeToRecord(bool) { }
    virtual void didStartRecordingVoiceAction(QWidget*) { }
    virtual void didFinishRecoingVoiceAction(QWidget*) { }
    virtual void didCancelRecordingVoiceAction(QWidget*) { }
    virtual void didDragOutsideAction(QWidget*) { }
    virtual void didDragInsideAction(QWidget*) { }
};

// The chat screen's input bar: a 46-point row (more button, growing text view, send button, and the
// record button in the voice state) over at most one bottom panel. It follows the keyboard and
// reports every change of its height to its delegate.
class DXMessageToolBar : public QWidget, public DXFaceDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxTextLength = 1000; // UTF-16 units

    explicit DXMessageToolBar(const QRect& frame);
    ~DXMessageToolBar() override;

    static int defaultHeight() { return 46; }

    void setFrame(const QRect& frame);
    // Where the bar is, or is going while it follows the keyboard; geometry() is where it is drawn now.
    QRect frame() const { return m_frame; }

    DXMessageToolBarDelegate* delegate = nullptr;

    // Optional; only used when assigned before the bar is placed in a superview.
    platform::Button* styleChangeButton = nullptr;
    platform::Button* faceButton = nullptr;
    QWidget* moreView = nullptr;
    QWidget* faceView = nullptr;
    QWidget* recordView = nullptr;

    platform::Button* moreButton() const { return m_moreButton; }
    platform::Button* sendButton() const { return m_sendButton; }
    platform::Button* recordButton() const { return m_recordButton; }
    platform::PlaceholderTextView* inputTextView() const { return m_inputTextView; }
    QWidget* toolbarView() const { return m_toolbarView; }
    QWidget* activityButtomView() const { return m_activityButtomView; }

    double maxTextInputViewHeight() const { return m_maxTextInputViewHeight; }
    void setMaxTextInputViewHeight(double height);
    double previousTextViewContentHeight() const { return m_previousTextViewContentHeight; }
    void setBackgroundImage(const QPixmap& image);
    void setToolbarBackgroundImage(const QPixmap& image);

    bool endEditing(bool force);
    void cancelTouchRecord();

    void willShowBottomView(QWidget* bottomView);
    void willShowBottomHeight(int bottomHeight);
    void willShowKeyboardFromFrame(const QRectF& beginFrame, const QRectF& toFrame);
    void willShowInputTextViewToHeight(int toHeight);
    int getTextViewContentH(platform::PlaceholderTextView* textView) const;

    // The face panel's relay.
    void selectedFacialView(const QString& str, bool isDelete) override;
    void sendFace() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void buttonAction(platform::Button* button);
    void sendAtion();
    void keyboardWillChangeFrame(const platform::Notification& notification);
    bool shouldChangeText(int position, int length, const QString& replacement);
    void emptyText();
    void layoutRow();
    void applyFrame(const QRect& frame);
    void setRecordMode(bool recording);
    void reportHeight();

    QLabel* m_backgroundImageView = nullptr;
    QWidget* m_toolbarView = nullptr;
    QLabel* m_toolbarBackgroundImageView = nullptr;
    platform::Button* m_moreButton = nullptr;
    platform::Button* m_sendButton = nullptr;
    platform::Button* m_recordButton = nullptr;
    platform::PlaceholderTextView* m_inputTextView = nullptr;
    QPointer<QWidget> m_activityButtomView;
    QList<QPointer<QWidget>> m_madeViews; // the default panels and record view the bar made
    QRect m_frame;
    platform::Animation::Id m_motion = 0; // the bar's move with the keyboard
    platform::Animation::Id m_swap = 0; // the record button and the text view taking each other's place
    double m_maxTextInputViewHeight = 200;
    double m_previousTextViewContentHeight = 36;
    bool m_placed = false;
    bool m_recordInside = false;
};
