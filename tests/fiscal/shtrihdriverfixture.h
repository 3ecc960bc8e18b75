#pragma once

#include "fiscal/fp_shtrih.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QStringList>

// One queued command as the device would receive it.
struct SentCommand
{
    int code = 0;       // one byte, or 0xFF00/0xFE00 + the second byte
    int failAction = 0;
    int delayMs = 0;
    QByteArray body;    // the frame without STX, length and check byte
    QByteArray params;  // the body after the code(s) and the password

    // "code/action/delay", e.g. "11/2/0" or "ff46/0/0".
    QString shape() const
    {
        return QStringLiteral("%1/%2/%3").arg(code, 0, 16).arg(failAction).arg(delayMs);
    }
};

inline QList<SentCommand> sentCommands(const FiscalCommandList &list)
{
    QList<SentCommand> out;
    for (int i = 0; i < list.size(); ++i) {
        const Ref_handle<FiscalCommand> h = list.at(i);
        char buffer[512];
        const int n = h->getCmdBuffer(buffer, sizeof buffer);
        const QByteArray frame(buffer, n);
        SentCommand c;
        c.failAction = h->failAction();
        c.delayMs = h->repeatDelayMs();
        if (frame.size() >= 4) {
            c.body = frame.mid(2, frame.size() - 3);
            const int b0 = quint8(c.body.at(0));
            const bool twoBytes = b0 == 0xFF || b0 == 0xFE;
            c.code = twoBytes ? (b0 << 8) | quint8(c.body.at(1)) : b0;
            const int codeLength = twoBytes ? 2 : 1;
            c.params = c.code == 0xFC ? QByteArray() : c.body.mid(codeLength + 4);
        }
        out << c;
    }
    return out;
}

inline QStringList shapes(const FiscalCommandList &list)
{
    QStringList out;
    for (const SentCommand &c : sentCommands(list))
        out << c.shape();
    return out;
}

inline QStringList codes(const FiscalCommandList &list)
{
    QStringList out;
    for (const SentCommand &c : sentCommands(list))
        out << QString::number(c.code, 16);
    return out;
}

// The driver without a port: lists are filled and their checks asked
// against a device state the test sets.
class ShtrihDriverTest : public ::testing::Test
{
protected:
    ShtrihDriverTest() : driver(false, dir.path())
    {
        driver.setMaxLineWidth(36);
        driver.setMaxBoldLineWidth(18);
    }

    void model(const char *name) { driver.initModel(QLatin1String(name)); }
    ShtrihDeviceState &state() { return driver.deviceState(); }
    // Asks the check of the list's command at index.
    static bool check(const FiscalCommandList &list, int index) { return list.at(index)->check(); }

    testsupport::ScratchDir dir;
    FP_Shtrih driver;
    FiscalCommandList list;
};
