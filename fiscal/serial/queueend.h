#pragma once

#include <QString>

class AbstractFiscal;

// The end of a running command list, held while the driver's queue mutex is
// taken and reported after it is released. A list ends once: a second end
// before the report is ignored.
class QueueEnd
{
public:
    // Marks the list ended; false (and nothing changes) when it already is.
    bool set(int code, const QString &text);
    bool isPending() const { return m_pending; }
    int code() const { return m_code; }
    void clear();
    // Emits the driver's queueFinished once for a pending end; call without the mutex.
    void report(AbstractFiscal &driver);

private:
    bool m_pending = false;
    int m_code = 0;
    QString m_text;
};
