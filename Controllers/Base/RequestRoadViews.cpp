#include "Controllers/Base/RequestRoadViews.h"

#include "Network/BaseRequest.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/ProgressHud.h"

#include <QPointer>

namespace {

class StatusHudRequestAlerts final : public RequestAlerts {
public:
    void showError(const QString& text) override { platform::Services::statusHud().showError(text); }
};

class ProgressHudRing final : public UploadProgressRing {
public:
    explicit ProgressHudRing(QWidget* view)
        : m_hud(new platform::ProgressHud(view))
    {
        m_hud->setMode(platform::ProgressHud::Mode::AnnularDeterminate);
        m_hud->addTo(view);
    }

    void setProgress(double fractionCompleted, const QString& text) override
    {
        if (!m_hud)
            return;
        m_hud->setProgress(fractionCompleted);
        m_hud->show(true);
        m_hud->setLabelText(text);
    }

    void hide() override
    {
        if (m_hud)
            m_hud->hide(true);
    }

private:
    QPointer<platform::ProgressHud> m_hud;
};

class ProgressHudRings final : public UploadProgressRings {
public:
    std::unique_ptr<UploadProgressRing> ringOn(QWidget* view) override
    {
        return std::make_unique<ProgressHudRing>(view);
    }
};

} // namespace

void RequestRoadViews::install()
{
    RequestAlerts::install(std::make_shared<StatusHudRequestAlerts>());
    UploadProgressRings::install(std::make_shared<ProgressHudRings>());
}

void RequestRoadViews::remove()
{
    RequestAlerts::install(nullptr);
    UploadProgressRings::install(nullptr);
}
