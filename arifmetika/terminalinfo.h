/*
 * Plain record of a terminal's identity, contacts, sum limits and state flags, filled in one go
 * from JSON.
 */
#pragma once

#include <QString>
#include <QVariant>

namespace arifmetika {

// The terminal's description as the service keeps it.
struct TerminalInfo
{
    TerminalInfo() = default;
    explicit TerminalInfo(const QVariant &json);

    // Stays -1 until a description that is not empty has been read.
    qint32 id = -1;
    qint32 organizationId = -1;
    QString operatorPhone;
    QString region;
    QString city;
    QString address;
    QString agent;
    QString phone;
    QString shopCode;
    QString cashCode;
    QString printInfo;
    double minSum = 0; // roubles
    double maxSum = 0;
    bool testMode = false;
    bool balanceLow = false;
    QString interruptionCause;
};

} // namespace arifmetika
