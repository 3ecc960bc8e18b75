/*
 * Maps spinner positions to dates: 0 is the oldest day, 42 the base. An unreadable base leaves no
 * positions.
 */
#include "ui/dialogs/datespinner.h"

QDate DateSpinner::dateFromText(const QString &text)
{
    if (text.size() != 6)
        return QDate();
    for (const QChar c : text) {
        // isDigit() also accepts digits of other scripts; the second test excludes them.
        if (!c.isDigit() || c.unicode() > '9')
            return QDate();
    }
    const int yy = text.left(2).toInt();
    // "310229" means 2031, which has no 29 February, so the result is invalid; "320101" means
    // 1932.
    const int year = yy < 32 ? 2000 + yy : 1900 + yy;
    return QDate(year, text.mid(2, 2).toInt(), text.mid(4, 2).toInt());
}

void DateSpinner::setBase(const QString &base)
{
    m_base = base;
    m_baseDate = dateFromText(base);
    m_date = m_baseDate;
}

int DateSpinner::plainPosition() const
{
    // The count itself, one past the last position, means no date.
    if (!m_baseDate.isValid() || !m_date.isValid())
        return plainCount();
    return int(firstDate().daysTo(m_date));
}

void DateSpinner::setPlainPosition(int position)
{
    // Past the last day is the no-date position, the day after the base.
    m_date = m_baseDate.isValid() ? firstDate().addDays(position) : QDate();
}

QString DateSpinner::plainText(int position) const
{
    if (position < 0 || position >= plainCount())
        return QString();
    return firstDate().addDays(position).toString(QStringLiteral("yyMMdd"));
}
