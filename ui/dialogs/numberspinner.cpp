#include "ui/dialogs/numberspinner.h"

void NumberSpinner::setMaximum(int maximum)
{
    m_maximum = maximum == 0 ? int(DefaultMaximum) : maximum;
    m_noNumber = m_maximum + 1;
    m_number = 1;
}

QString NumberSpinner::plainText(int position) const
{
    if (position < 0 || position >= plainCount())
        return QString();
    return QString::number(position + 1);
}
