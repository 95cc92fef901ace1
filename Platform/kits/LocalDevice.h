#pragma once

#include "Platform/kits/Device.h"

namespace platform {

// This machine as the device. The vendor identifier lives in a settings file of the platform's own
// (not the app's user defaults, which log-out and tests clear).
class LocalDevice final : public Device {
public:
    // The app's data folder + "/platform/device.ini".
    static QString defaultSettingsPath();
    explicit LocalDevice(const QString& settingsPath);

    QString identifierForVendor() override;
    QString model() const override;
    QString systemName() const override;
    QString systemVersion() const override;

private:
    QString m_settingsPath;
    QString m_identifier;
};

} // namespace platform
