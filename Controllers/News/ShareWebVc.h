#pragma once

#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Widgets/ShareButton.h"

#include <QPointer>
#include <functional>

// A news article's page with a share button on the right of the bar; the button hands the share
// request back to whoever opened the page.
class ShareWebVc final : public WebViewController {
    Q_OBJECT
public:
    static constexpr auto kShareImage = "share1";

    explicit ShareWebVc(QWidget* parent = nullptr);

    void setShareMyBlock(std::function<void()> block) { m_shareMyBlock = std::move(block); }
    const std::function<void()>& shareMyBlock() const { return m_shareMyBlock; }
    ShareButton* shareItem() const { return m_shareItem; }

protected:
    void viewDidLoad() override;

private:
    std::function<void()> m_shareMyBlock;
    QPointer<ShareButton> m_shareItem;
};
