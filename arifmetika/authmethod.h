#pragma once

#include <QRegularExpression>
#include <QString>

namespace arifmetika {

// One configured way to identify a customer: its type (CustomerAuth::Type),
// the pattern a code must contain and the prompt the login page shows.
struct AuthMethod
{
    int type = 0;
    QRegularExpression pattern;
    QString prompt;
};

} // namespace arifmetika
