#pragma once

#include "platform/hiddevice.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// HID devices that record what the program does with them: every open (by
// its identifiers) and every report written, in order. An open can be
// refused, and the next writes can fail as on a device that hung up.
// Installed in place of hidapi while the object lives.
class RecordingHidDevices : public platform::HidDevices
{
public:
    RecordingHidDevices() { platform::setHidDevices(this); }
    ~RecordingHidDevices() override { platform::setHidDevices(nullptr); }

    std::unique_ptr<platform::HidDevice> open(std::uint16_t vendorId, std::uint16_t productId) override
    {
        opens << qMakePair(vendorId, productId);
        if (refuseOpen)
            return nullptr;
        return std::make_unique<Device>(this);
    }

    QList<QPair<std::uint16_t, std::uint16_t>> opens;
    QList<QByteArray> reports;
    int closes = 0;
    bool refuseOpen = false;
    int failingWrites = 0; // so many next writes answer -1

private:
    class Device : public platform::HidDevice
    {
    public:
        explicit Device(RecordingHidDevices *owner) : m_owner(owner) {}
        ~Device() override { ++m_owner->closes; }
        int write(const QByteArray &report) override
        {
            if (m_owner->failingWrites > 0) {
                --m_owner->failingWrites;
                return -1;
            }
            m_owner->reports << report;
            return report.size();
        }

    private:
        RecordingHidDevices *m_owner;
    };
};
