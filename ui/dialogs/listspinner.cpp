#include "ui/dialogs/listspinner.h"

void ListSpinner::setPlainValues(const QStringList &values)
{
    m_plainValues = values;
    m_plainIndex = 0;
}
