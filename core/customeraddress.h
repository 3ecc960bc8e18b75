#pragma once

#include <QString>

// The customer's address for the electronic receipt: a phone number or an
// e-mail address, typed by the cashier or answered by a card service. The
// fiscal printer takes it as one tag of at most kMaxLength characters.
class CustomerAddress
{
public:
    static constexpr int kMaxLength = 64;

    // "+7" followed by ten digits, or a text that does not begin with "@" and
    // holds one; at most kMaxLength characters and no control character
    // either way.
    static bool isValid(const QString &text);
};
