#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>


// Lets one input line and one table share the keyboard: the navigation keys
// typed in the input move the table, and Left/Right pressed on the table go
// back to the input. Installed as event filter on both.
class EditTableEventsDispatcher : public QObject
{
    Q_OBJECT

public:
    explicit EditTableEventsDispatcher(QObject *parent = nullptr);

    void setTargets(QObject *input, QAbstractItemView *table);
    QObject *input() const { return m_input; }
    QAbstractItemView *table() const { return m_table; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Emitted before a key is handed over.
    void refresh();

private:
    QPointer<QObject> m_input;
    QPointer<QAbstractItemView> m_table;
};
