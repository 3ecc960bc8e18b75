#include "fiscal/fiscalcommandlist.h"

bool FiscalCommandList::appendCommand(FiscalCommand *command)
{
    if (!command)
        return false;
    m_handles.append(Ref_handle<FiscalCommand>(command));
    return true;
}

void FiscalCommandList::clear()
{
    m_handles.clear();
    m_cursor = 0;
    m_active = false;
}

bool FiscalCommandList::getFirst(Ref_handle<FiscalCommand> &current)
{
    if (m_handles.isEmpty())
        return false;
    m_handles.detach();
    current = m_handles.first();
    m_cursor = 0;
    m_active = true;
    return true;
}

bool FiscalCommandList::getNext(Ref_handle<FiscalCommand> &current)
{
    // Kept at the end once it gets there, so stepping on never overflows.
    if (m_cursor < m_handles.size())
        ++m_cursor;
    if (m_cursor >= m_handles.size()) {
        m_active = false;
        return false;
    }
    current = m_handles.at(m_cursor);
    return true;
}

bool FiscalCommandList::current(Ref_handle<FiscalCommand> &current)
{
    if (m_cursor >= 0 && m_cursor < m_handles.size()) {
        current = m_handles.at(m_cursor);
        return true;
    }
    m_active = false;
    return false;
}
