#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>

namespace platform {
class Button;
} // namespace platform

// The chat tab's "+" drop-down: "添加好友" and "扫一扫" in a bubble at the top right, over a dimmed
// cover that closes the menu when tapped. The owner keeps it and adds it to its window each time.
class QRVAddFriendView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMenuWidth = 150;
    static constexpr int kMenuHeight = 90;
    static constexpr int kMenuRightInset = 158;

    explicit QRVAddFriendView(const QRect& frame, QWidget* parent = nullptr);

    std::function<void()> addBtnClickBlock;
    std::function<void()> addQCodeBtnClickBlock;

    QWidget* coverView() const { return m_coverView; }
    QLabel* backgroundImageView() const { return m_backgroundImageView; }
    platform::Button* addButton() const { return m_add; }
    platform::Button* qrCodeButton() const { return m_qrCode; }

    void removeQRVAddFriendView();
    void btnClickAdd();
    void btnClickQCode();

private:
    QWidget* m_coverView;
    QLabel* m_backgroundImageView;
    platform::Button* m_add;
    platform::Button* m_qrCode;
};
