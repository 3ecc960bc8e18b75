#pragma once

#include <QString>

namespace arifmetika {

// A customer code classified by the configured patterns.
struct CustomerAuth
{
    enum Type {
        Ambiguous = 0, // also the prompt row of the method list
        Unknown = 1,
        Card = 2,
        Barcode = 3,
        Phone = 4,
    };

    QString code;
    int type = Unknown;
};

// The key under which the code travels to the service.
QString authMethodName(const CustomerAuth &customer);

// A customer code as the logs show it: every character but at most the
// last four becomes "*", and never more than a third of the code is shown.
QString maskCustomerCode(const QString &code);

} // namespace arifmetika
