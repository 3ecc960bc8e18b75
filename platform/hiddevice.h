#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

// USB HID devices. The program goes through hidDevices(), so tests put a
// recording set of devices in its place; the real one is hidapi's.
namespace platform {

// One opened HID device; closed when the object goes.
class HidDevice
{
public:
    virtual ~HidDevice() = default;
    // Sends one output report (its first byte is the report number); the
    // count of bytes written, below 0 on an error (the device hung up).
    virtual int write(const QByteArray &report) = 0;
};

class HidDevices
{
public:
    virtual ~HidDevices() = default;
    // The first device with these identifiers, or nullptr when none opens.
    virtual std::unique_ptr<HidDevice> open(std::uint16_t vendorId, std::uint16_t productId) = 0;
};

// The process-wide HID devices: hidapi's unless replaced.
HidDevices &hidDevices();
// Replaces them (nullptr puts hidapi back); the caller keeps ownership.
void setHidDevices(HidDevices *devices);

} // namespace platform
