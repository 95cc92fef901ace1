#pragma once

#include "Controllers/Base/Palette.h"
#include "Platform/ui/Animation.h"

#include <QPointer>
#include <QWidget>

namespace platform {
class GestureRecognizer;
}

class SSActionSheet;

// Told the title of the button tapped on a bottom action sheet.
class SSActionSheetDelegate {
public:
    virtual ~SSActionSheetDelegate() = default;
    virtual void clickedButtonTitle(SSActionSheet* actionSheet, const QString& title)
    {
        (void)actionSheet;
        (void)title;
    }
};

// A full-screen transparent panel with a fixed set of wide white buttons along the bottom, over a
// dimmed mask that covers the whole window, status bar included. A tap outside the buttons closes
// it; a tap on a button closes it and then reports the button's title ("取消" too).
//
// Make it with the screen's bounds, call one entry-set operation, then show(). Once shown it belongs
// to the mask and deletes itself after it has left.
class SSActionSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kSlideMs = 300;
    static constexpr qint64 kMaskFadeMs = 200;
    static inline const QColor kDeleteRed = Palette::kDeepRed;

    explicit SSActionSheet(const QRect& frame, QWidget* parent = nullptr);
    ~SSActionSheet() override;

    // A clinic row of the doctor's clinic drawer: "查看诊所详情", "解除绑定".
    void initWithDataSource();
    // A row of the other clinic lists: "查看诊所详情".
    void initWithOnlyViewClinicDataSource();
    // An attached picture: "删除图片", "取消".
    void initWithDeleteImage();
    // Adding a picture: "拍照", "从相册选择图片", "取消".
    void initWithAddImage();

    void show();
    void dismissAnimated(bool animated);
    bool isShowing() const { return m_showing; }

    void setDelegate(SSActionSheetDelegate* delegate);
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    // The mask all sheets share while one is up; null when none is.
    static QWidget* maskWindow();

private:
    void addButton(const QString& title, const QColor& titleColor, double topFromBottom);
    void buttonAction(const QString& title);
    void cleanUp();
    void setTouchable(bool touchable);

    bool m_showing = false;
    int m_tag = 0;
    SSActionSheetDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    platform::Animation::Id m_animation = 0;
    platform::GestureRecognizer* m_tap = nullptr;
};
