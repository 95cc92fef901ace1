#pragma once

#include <QString>
#include <memory>

namespace platform {

// The device the application runs on: the identifier the service counts launches by, its model and
// system, and whether this is the simulator build.
class Device {
public:
    // The model text of the simulator build; the app skips the device-id upload there.
    static constexpr auto kSimulatorModel = "iPhone Simulator";

    virtual ~Device() = default;
    // This machine: the identifier is kept in the platform's own settings file.
    static std::shared_ptr<Device> createDefault();

    // A UUID text made once per installation and the same ever after, also across restarts.
    virtual QString identifierForVendor() = 0;
    // kSimulatorModel on the simulator build.
    virtual QString model() const = 0;
    virtual QString systemName() const = 0;
    virtual QString systemVersion() const = 0;

    // The platform library is built once for both builds, so the app tells it which one it is
    // (the QUORDOCTOR_SIMULATOR build flag) at start.
    void setSimulator(bool simulator) { m_simulator = simulator; }
    bool isSimulator() const { return m_simulator; }

private:
    bool m_simulator = false;
};

} // namespace platform
