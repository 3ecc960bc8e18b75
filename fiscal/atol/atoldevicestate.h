#pragma once

#include <QCoreApplication>
#include <QString>

#include <array>

// The ATOL driver's picture of the register: what the library answered to
// the last queries. Only the exchange writes it (and the answer checks that
// take a sum); the getters and checks read it.
class AtolDeviceState
{
    Q_DECLARE_TR_FUNCTIONS(AtolDeviceState)

public:
    static constexpr qint64 kNoSum = -1; // registerSum: nothing read since the last take

    qint64 factoryNumber = -1;
    qint64 taxpayerNumber = -1;
    QString fnNumber;
    int shiftState = 0;   // 0 closed, 1 open, 2 expired
    int documentType = 0; // 0: no document open
    int documentNumber = 0;
    bool documentNumberRead = false; // a status query has answered documentNumber
    int lastFiscalDocument = 0;      // the last fiscal document's number, once documentNumberRead
    int shiftNumber = 0;
    std::array<qint32, 4> shiftStatistics{};
    int counterValue = 0;
    qint64 registerSum = kNoSum; // kopecks
    qint64 cashRegister = 0;     // kopecks
    quint8 markCheckResult = 0;
    qint64 receiptSum = 0; // kopecks

    // A library sum in roubles as whole kopecks, halves away from zero.
    static qint64 kopecks(double roubles);
    static QString shiftStateText(int state);
    static QString documentTypeText(int type);
    // "<shift text>. <document text>" of the last status.
    QString modeText() const;
};
