#pragma once

#include "Controllers/Base/Palette.h"
#include "Platform/ui/Animation.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {
class Button;
}

// Told which target of a share panel was chosen.
class CustomActionSheetDelegate {
public:
    virtual ~CustomActionSheetDelegate() = default;
    virtual void choseAtIndex(int index) { (void)index; }
};

// One target of a share panel: a picture button above its title.
class CustomActionSheetButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 82;
    static constexpr int kImageSize = 56;

    explicit CustomActionSheetButton(QWidget* parent = nullptr);
    // `image` names one of the app's pictures.
    static CustomActionSheetButton* buttonWithImage(const QString& image, const QString& title);

    platform::Button* imgButton() const { return m_imgButton; }
    QLabel* titleLabel() const { return m_titleLabel; }

private:
    platform::Button* m_imgButton;
    QLabel* m_titleLabel;
};

// The share panel: it slides up from the bottom of a view over a dimmed cover and offers its targets,
// four to a row; it only reports the chosen target's index, the caller does the sending. There is no
// cancel button: a tap on the cover closes it.
//
// A panel is made for one showing. Until it is shown it belongs to whoever made it; once shown it
// belongs to the view it is shown in and deletes itself after it has left, so callers keep it in a
// QPointer to ask isOpen.
class CustomActionSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kPageShareTitle = "分享至";
    static constexpr auto kInvitationTitle = "请选择您的发送方式";
    static constexpr qint64 kAnimationMs = 200;
    static inline const QColor kCoverColor = Palette::withAlpha(Palette::kText, 153);

    // The five targets of page sharing (WeChat friend, moments, SMS, QQ, QZone) and the three of
    // invitations (WeChat friend, SMS, QQ), in that order.
    static QList<CustomActionSheetButton*> pageShareButtons();
    static QList<CustomActionSheetButton*> invitationButtons();

    // The page-share panel ("分享至" and its five targets) shown over the app's window, or over
    // `fallback` when there is none, reporting to `delegate`; null when it has nowhere to show.
    static CustomActionSheet* showPageShare(CustomActionSheetDelegate* delegate, QWidget* fallback = nullptr);
    // The invitation panel ("请选择您的发送方式", its three targets and a blank fourth place that does
    // nothing) shown over the app's window; null when there is none.
    static CustomActionSheet* showInvitation(CustomActionSheetDelegate* delegate);

    explicit CustomActionSheet(const QList<CustomActionSheetButton*>& buttons);
    ~CustomActionSheet() override;

    void showInView(QWidget* view);
    void dissmiss();

    QList<CustomActionSheetButton*> buttons() const { return m_buttons; }
    QLabel* backgroundImageView() const { return m_backgroundImageView; }
    QLabel* titleLab() const { return m_titleLab; }
    QWidget* cover() const { return m_cover; }
    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool open) { m_isOpen = open; }
    void setDelegate(CustomActionSheetDelegate* delegate);

private:
    void layoutInView(QWidget* view);
    void buttonAction(int index);
    void slide(int toY, std::function<void()> done);

    QList<CustomActionSheetButton*> m_buttons;
    QLabel* m_backgroundImageView;
    QLabel* m_titleLab;
    QPointer<QWidget> m_cover;
    bool m_isOpen = false;
    bool m_leaving = false;
    CustomActionSheetDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    platform::Animation::Id m_animation = 0;
};
