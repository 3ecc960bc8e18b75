#pragma once

#include "core/refhandle.h"
#include "fiscal/fiscalcommand.h"

#include <QVector>

// Base of an object that may travel with a command list and go with its last copy.
class FiscalListAttachment
{
public:
    virtual ~FiscalListAttachment() = default;
};

// The commands of one or more fiscal actions, in order, with a cursor.
// Copies share the command handles (copy-on-write); the cursor belongs to
// each copy, so the driver's running copy steps on its own.
class FiscalCommandList
{
public:
    FiscalCommandList() = default;
    FiscalCommandList(const FiscalCommandList &other) = default;
    FiscalCommandList &operator=(const FiscalCommandList &other) = default;
    ~FiscalCommandList() = default;

    // Takes the command over; false (and nothing changes) for no command.
    bool appendCommand(FiscalCommand *command);
    void clear();

    bool getFirst(Ref_handle<FiscalCommand> &current);
    bool getNext(Ref_handle<FiscalCommand> &current);
    bool current(Ref_handle<FiscalCommand> &current);

    int size() const { return m_handles.size(); }
    bool isEmpty() const { return m_handles.isEmpty(); }
    int cursor() const { return m_cursor; }
    bool isActive() const { return m_active; }
    Ref_handle<FiscalCommand> at(int index) const { return m_handles.at(index); }

    void setAttached(const Ref_handle<FiscalListAttachment> &attached) { m_attached = attached; }
    Ref_handle<FiscalListAttachment> attached() const { return m_attached; }

private:
    QVector<Ref_handle<FiscalCommand>> m_handles;
    Ref_handle<FiscalListAttachment> m_attached;
    int m_cursor = 0;
    bool m_active = false;
};
