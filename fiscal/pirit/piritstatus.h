#pragma once

#include "core/cashcurrency.h"

#include <QDate>
#include <QString>
#include <QTime>

// What the Pirit register's answers told about it.
struct PiritStatus
{
    static constexpr int kRegisterCount = 16;
    static constexpr int kMarkCheckCount = 5;

    qint32 factoryNumber = -1;
    qint32 modelCode = -1;
    QString modelText;
    QString fnNumber;
    bool fiscalDocFound = false;
    quint32 fiscalDocNumber = 0;
    qint32 firmwareVersion = -1;
    bool documentOpen = false;
    quint8 documentState = 0;
    quint8 documentType = 0;
    qint32 documentCounter = 0;
    qint32 shiftCounter = 0; // no answer carries it
    bool shiftOver24h = false;
    bool shiftOpen = false;
    bool needBeginWork = false;
    CashCurrency cashInDrawer;
    // Register request 7 (and 1, 2 for the first): -1 until read.
    qint64 operationCounters[2] = {-1, -1};
    QDate deviceDate;
    QTime deviceTime;
    // -1 each until an answer fills them.
    CashCurrency registers[kRegisterCount] = {
        CashCurrency(-1), CashCurrency(-1), CashCurrency(-1), CashCurrency(-1), CashCurrency(-1), CashCurrency(-1),
        CashCurrency(-1), CashCurrency(-1), CashCurrency(-1), CashCurrency(-1), CashCurrency(-1), CashCurrency(-1),
        CashCurrency(-1), CashCurrency(-1), CashCurrency(-1), CashCurrency(-1)};
    qint64 taxpayerNumber = -1; // no answer carries it
    quint8 markCheck[kMarkCheckCount] = {0, 0, 0, 0, 0};
    // Kept for the date and year range queries; no answer fills them.
    QDate firstDate;
    QDate lastDate;
    int firstYear = 0;
    int lastYear = 0;
};
