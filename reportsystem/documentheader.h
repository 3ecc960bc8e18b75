#pragma once

#include "core/cashcurrency.h"

#include <bson/bson.h>

#include <QDateTime>
#include <QString>

class BaseDocument;

// One row of the list of found documents.
class DocumentHeader
{
public:
    DocumentHeader() = default;

    // From a server object; absent keys give the empty values, except that
    // a missing "cash" or "docnum" reads as 0.
    static DocumentHeader fromBson(const bson_t *object);
    // From a receipt read from the report file.
    static DocumentHeader fromDocument(const BaseDocument &document);

    bool isValid() const;
    QString typeText() const;
    CashCurrency total() const { return subTotal - discount; }

    QDateTime timeStamp;
    int type = -1;
    QString shiftId;
    int cashNumber = -1;
    int documentNumber = -1;
    QString cashRegister;
    bool cancelled = false;
    QString reference;
    QString version;
    CashCurrency subTotal;
    CashCurrency discount;
};
