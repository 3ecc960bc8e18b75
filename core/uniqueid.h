#pragma once

#include "core/safestatestoring.h"

#include <QDate>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

// The signal side of UniqueId (a template cannot declare signals).
class BaseUniqueId : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void signalWriteError(QString path);
};

// Data policies: the item kept beside the counter and its first value.
struct ShiftIdData
{
    using Type = QString;
    // The shift id of a counter that has no record yet: today as "yyMMdd".
    static Type initial() { return QDate::currentDate().toString(QStringLiteral("yyMMdd")); }
};

struct AutoVoidData
{
    using Type = bool;
    static Type initial() { return false; }
};

// Locking policies: guards for reading and for changing.
class ReadWriteLocking
{
public:
    class ReadGuard
    {
    public:
        explicit ReadGuard(const ReadWriteLocking &p)
            : m_locker(&p.m_lock)
        {
        }

    private:
        QReadLocker m_locker;
    };
    class WriteGuard
    {
    public:
        explicit WriteGuard(const ReadWriteLocking &p)
            : m_locker(&p.m_lock)
        {
        }
        void unlock() { m_locker.unlock(); }

    private:
        QWriteLocker m_locker;
    };

private:
    mutable QReadWriteLock m_lock;
};

class NoLocking
{
public:
    struct ReadGuard {
        explicit ReadGuard(const NoLocking &) {}
    };
    struct WriteGuard {
        explicit WriteGuard(const NoLocking &) {}
        void unlock() {}
    };
};

// A persistent counter from Min to Max (Max is followed by Min) with a
// zero-padded text of Width digits and a data item, kept in a record file.
// Getters take the read lock, changes the write lock; a write error is
// signalled after the lock is released, so a slot may read the counter.
template <unsigned Min, unsigned Max, template <typename> class Storing, typename DataPolicy, typename Locking,
          int Width, typename Text = QString>
class UniqueId : public BaseUniqueId, private Locking
{
public:
    using Data = typename DataPolicy::Type;
    static constexpr unsigned kMinimum = Min;
    static constexpr unsigned kMaximum = Max;
    static constexpr int kWidth = Width;

    explicit UniqueId(unsigned initial, QObject *parent = nullptr)
        : BaseUniqueId(parent)
        , m_value(initial)
        , m_data(DataPolicy::initial())
    {
    }

    // Sets the record's path, then takes value and data item from it (a
    // failed read leaves both as they were). Returns the path's result.
    bool setStoragePath(const QString &path)
    {
        typename Locking::WriteGuard guard(*this);
        const bool ok = m_store.setName(path);
        unsigned value = 0;
        Data data{};
        if (m_store.read(value, data)) {
            m_value = value;
            m_data = data;
        }
        return ok;
    }

    unsigned value() const
    {
        typename Locking::ReadGuard guard(*this);
        return m_value;
    }

    Text toString() const
    {
        typename Locking::ReadGuard guard(*this);
        return QStringLiteral("%1").arg(m_value, Width, 10, QLatin1Char('0'));
    }

    Data data() const
    {
        typename Locking::ReadGuard guard(*this);
        return m_data;
    }
    Data dateText() const { return data(); }

    void increment()
    {
        typename Locking::WriteGuard guard(*this);
        m_value = m_value >= Max ? Min : m_value + 1;
        finish(guard, store());
    }

    // A new shift: when its id differs from the stored one, the counter
    // starts again at the minimum (the stored id stays until setDateText).
    bool startNewDate(const Data &shiftId)
    {
        typename Locking::WriteGuard guard(*this);
        if (m_data == shiftId)
            return false;
        m_value = Min;
        finish(guard, store());
        return true;
    }

    void setDateText(const Data &text)
    {
        typename Locking::WriteGuard guard(*this);
        if (m_data == text)
            return;
        m_data = text;
        finish(guard, store());
    }

    // Values above the maximum store the maximum; there is no lower bound.
    void setValue(unsigned n)
    {
        typename Locking::WriteGuard guard(*this);
        m_value = n > Max ? Max : n;
        finish(guard, store());
    }

private:
    bool store() { return m_store.write(m_value, m_data); }
    void finish(typename Locking::WriteGuard &guard, bool written)
    {
        guard.unlock();
        if (!written)
            emit signalWriteError(m_store.name());
    }

    unsigned m_value;
    Data m_data;
    Storing<unsigned> m_store;
};

// The per-shift document number: 1..99999, five digits, with the shift id.
using ShiftDocCounter = UniqueId<1, 99999, SafeStateStoring, ShiftIdData, ReadWriteLocking, 5>;
// The card terminal's auto-void counter: 1..999999, six digits, with a flag.
using AutoVoidCounter = UniqueId<1, 999999, SafeStateStoring, AutoVoidData, NoLocking, 6>;
