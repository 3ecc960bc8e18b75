#include "core/shiftdocnumber.h"

ShiftDocNumber::ShiftDocNumber(unsigned initial, QObject *parent)
    : QObject(parent)
    , m_counter(initial)
{
    connect(&m_counter, &BaseUniqueId::signalWriteError, this, &ShiftDocNumber::signalWriteError);
}

bool ShiftDocNumber::setStoragePath(const QString &path)
{
    return m_counter.setStoragePath(path);
}

unsigned ShiftDocNumber::value() const
{
    return m_counter.value();
}

QString ShiftDocNumber::toString() const
{
    return m_counter.toString();
}

QString ShiftDocNumber::dateText() const
{
    return m_counter.dateText();
}

void ShiftDocNumber::increment()
{
    m_counter.increment();
}

bool ShiftDocNumber::startNewDate(const QString &shiftId)
{
    return m_counter.startNewDate(shiftId);
}

void ShiftDocNumber::setDateText(const QString &text)
{
    m_counter.setDateText(text);
}

void ShiftDocNumber::setValue(unsigned n)
{
    m_counter.setValue(n);
}
