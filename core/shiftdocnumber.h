#pragma once

#include "core/uniqueid.h"

#include <QObject>

// The engine's per-shift document number: a ShiftDocCounter whose
// operations it forwards and whose write errors it passes on.
class ShiftDocNumber : public QObject
{
    Q_OBJECT
public:
    explicit ShiftDocNumber(unsigned initial = 1, QObject *parent = nullptr);

    bool setStoragePath(const QString &path);
    unsigned value() const;
    QString toString() const;
    QString dateText() const;
    void increment();
    bool startNewDate(const QString &shiftId);
    void setDateText(const QString &text);
    void setValue(unsigned n);

signals:
    void signalWriteError(QString path);

private:
    ShiftDocCounter m_counter;
};
