#pragma once

#include "Platform/ui/WebEngineModule.h"

#include <QObject>

namespace platform {

// The web page module's entry: Qt's plugin loader makes one of these when the first page opens,
// before the engine starts.
class WebEnginePlugin final : public QObject, public WebEngineModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUORDOCTOR_WEB_ENGINE_MODULE_IID)
    Q_INTERFACES(platform::WebEngineModule)
public:
    WebEnginePlugin();
    Page* createPage(QWidget* parent, Events events) override;
};

} // namespace platform
