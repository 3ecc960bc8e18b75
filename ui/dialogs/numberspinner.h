#pragma once

#include "ui/dialogs/valuespinner.h"

// A field stepping through the numbers 1 to a maximum.
class NumberSpinner : public ValueSpinner
{
public:
    enum { DefaultMaximum = 9999 };

    int number() const { return m_number; }
    int maximum() const { return m_maximum; }
    int noNumberPosition() const { return m_noNumber; }
    // Current number 1; a maximum of 0 means 9999.
    void setMaximum(int maximum);

protected:
    int plainCount() const override { return qMax(0, m_maximum); }
    int plainPosition() const override { return m_number - 1; }
    void setPlainPosition(int position) override { m_number = position + 1; }
    QString plainText(int position) const override;

private:
    int m_number = 1;
    int m_maximum = DefaultMaximum;
    int m_noNumber = DefaultMaximum + 1;
};
