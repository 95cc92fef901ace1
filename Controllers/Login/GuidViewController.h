#pragma once

#include "Controllers/Base/BaseViewController.h"

namespace platform {
class PagingScrollView;
}

// The full-screen guide: four pages of the guide picture to swipe through, the last with "马上体验",
// which makes a new root tab bar the window's root. The status strip is hidden while it shows.
class GuidViewController final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kPageCount = 4;
    static constexpr qint64 kGoHomeMs = 400;
    static constexpr auto kGuideImage = "guide";

    explicit GuidViewController(QWidget* parent = nullptr);

    bool prefersStatusBarHidden() const override { return true; }
    void goHome();

    platform::PagingScrollView* scrollView() const { return m_scrollView; }

protected:
    void viewDidLoad() override;

private:
    platform::PagingScrollView* m_scrollView = nullptr;
};
