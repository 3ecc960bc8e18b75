#pragma once

#include "ui/dialogs/valuespinner.h"

// A field stepping through a list of texts.
class ListSpinner : public ValueSpinner
{
public:
    int plainIndex() const { return m_plainIndex; }
    QStringList plainValues() const { return m_plainValues; }
    // Plain index 0.
    void setPlainValues(const QStringList &values);

protected:
    int plainCount() const override { return m_plainValues.size(); }
    int plainPosition() const override { return m_plainIndex; }
    void setPlainPosition(int position) override { m_plainIndex = position; }
    QString plainText(int position) const override { return m_plainValues.value(position); }

private:
    int m_plainIndex = 0;
    QStringList m_plainValues;
};
