#include "fiscal/serial/queueend.h"

#include "fiscal/abstractfiscal.h"

bool QueueEnd::set(int code, const QString &text)
{
    if (m_pending)
        return false;
    m_pending = true;
    m_code = code;
    m_text = text;
    return true;
}

void QueueEnd::clear()
{
    m_pending = false;
    m_code = 0;
    m_text.clear();
}

void QueueEnd::report(AbstractFiscal &driver)
{
    if (!m_pending)
        return;
    const int code = m_code;
    const QString text = m_text;
    clear();
    emit driver.queueFinished(code, text);
}
