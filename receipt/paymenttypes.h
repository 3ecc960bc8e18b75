#pragma once

#include <QString>

// One entry of the process-wide payment-type table. Index 0 is always cash.
struct PayType
{
    // How the payment screen pre-fills the amount.
    enum Kind {
        PB_EMPTY = 0,     // cleared, editable
        PB_REMAINDER = 1, // the amount still due, editable
        PB_REMAIN_RO = 2, // the amount still due, read-only
    };

    QString name;
    int kind = PB_EMPTY;
    qint32 code = 0;  // number of the type on the fiscal register
    bool flag = false; // change rounding applies to this type
};

// The table is filled during the settings pass on the GUI thread and only
// read afterwards, so it takes no lock.

// Adds a type, or updates the type of that name (a name starting with the
// cash prefix updates type 0). -1 for an empty name, else the type's index.
int addPaymentType(const QString &name, int kind, qint32 code, bool flag);
int paymentTypeCount();
// 0 for a name starting with the cash prefix; else the highest index whose
// name equals the given one ignoring case; -1 when none.
int paymentTypeIndex(const QString &name);
QString paymentTypeName(int index); // null text out of range
QString paymentTypeNameByCode(qint32 code);
int paymentTypeKind(int index);
qint32 paymentTypeCode(int index);
bool paymentTypeFlag(int index);
// Highest index whose name contains a match of the case-insensitive wildcard.
int findPaymentTypeByPattern(const QString &pattern);
void setSinglePayType(bool single);
bool isSinglePayType();
QString cashPaymentTypeName();

class ConfigFile;
// Fills the table from PAYMENT/Payment0..Payment3 ("name, kind, code"),
// CHANGE/RoundCashless and PAYMENT/SinglePayType.
void readPaymentTypes(ConfigFile &config);
// The same with CHANGE/RoundCashless already read by the caller.
void readPaymentTypeList(ConfigFile &config, bool roundCashless);
// Back to the table of a fresh process (for tests that change it).
void resetPaymentTypes();
