/*
 * Wraps hidapi behind the device interfaces and keeps one process-wide pointer to the set in use,
 * which starts at the built-in one.
 */
#include "platform/hiddevice.h"

#include <hidapi.h>

#include <atomic>

namespace platform {

namespace {

class HidapiDevice : public HidDevice
{
public:
    // Takes over an open, non-null handle; the destructor closes it.
    explicit HidapiDevice(hid_device *handle) : m_handle(handle) {}
    ~HidapiDevice() override { hid_close(m_handle); }

    int write(const QByteArray &report) override
    {
        return hid_write(m_handle, reinterpret_cast<const unsigned char *>(report.constData()),
                         static_cast<size_t>(report.size()));
    }

private:
    hid_device *m_handle;
};

class HidapiDevices : public HidDevices
{
public:
    std::unique_ptr<HidDevice> open(std::uint16_t vendorId, std::uint16_t productId) override
    {
        hid_device *handle = hid_open(vendorId, productId, nullptr);
        if (!handle)
            return nullptr;
        return std::make_unique<HidapiDevice>(handle);
    }
};

HidapiDevices g_hidapi;
// Atomic for the pointer swap only: a replacement must outlive its use, including references
// callers already hold.
std::atomic<HidDevices *> g_devices{&g_hidapi};

} // namespace

HidDevices &hidDevices()
{
    return *g_devices.load();
}

void setHidDevices(HidDevices *devices)
{
    g_devices.store(devices ? devices : &g_hidapi);
}

} // namespace platform
