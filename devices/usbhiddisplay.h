#pragma once

#include "devices/abstractlinedisplay.h"

#include <cstdint>
#include <memory>

namespace platform {
class HidDevice;
}

namespace usbhid {

enum Model { UnknownModel = -1, Custom = 0, PD_2604 = 1 };

// A display on USB HID: bytes go out in output reports of the model's
// length. A report the device refuses closes it.
class Display : public AbstractLineDisplay
{
public:
    Display();
    ~Display() override;

    // Opens the device of the model's identifiers (the text is not used) and
    // sends the init sequence; false without identifiers or report length.
    bool open(const QString &device) override;
    bool setModel(const QString &model) override;
    // At most 21 bytes, as three reports of seven; the last report's result.
    qint64 write(const QByteArray &bytes) override;

    int model() const { return m_model; }
    std::uint16_t vendorId() const { return m_vendorId; }
    std::uint16_t productId() const { return m_productId; }
    int reportLength() const { return m_reportLength; }

private:
    int sendReport(const QByteArray &report, const QString &source);

    int m_model = Custom;
    std::unique_ptr<platform::HidDevice> m_device;
    std::uint16_t m_vendorId = 0;
    std::uint16_t m_productId = 0;
    int m_reportLength = 0;
};

} // namespace usbhid
