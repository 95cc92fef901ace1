#pragma once

#include "Platform/kits/Device.h"

namespace fakes {

// The device of the tests: fixed texts that a test may change.
class DeviceFake final : public platform::Device {
public:
    QString identifierForVendor() override { return vendorId; }
    QString model() const override { return isSimulator() ? QString::fromLatin1(kSimulatorModel) : modelText; }
    QString systemName() const override { return systemNameText; }
    QString systemVersion() const override { return systemVersionText; }

    QString vendorId = QStringLiteral("6F1D2C3B-4A59-4E8D-9C7B-0123456789AB");
    QString modelText = QStringLiteral("iPhone");
    QString systemNameText = QStringLiteral("iOS");
    QString systemVersionText = QStringLiteral("9.3");
};

} // namespace fakes
