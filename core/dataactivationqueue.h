#pragma once

#include <QList>
#include <QObject>

// Orders the activation of data received from the back office. Each kind
// (users, goods, discounts, ...) is queued at most once, at the position of
// its latest arrival.
class DataActivationQueue : public QObject
{
    Q_OBJECT

public:
    explicit DataActivationQueue(QObject *parent = nullptr);

    void enqueue(int dataType);
    void remove(int dataType);
    int size() const { return m_queue.size(); }

    // Asks the receiver of signalActivateData to activate the next kind;
    // with usersFirst, users data goes ahead of everything else.
    void activateNext(bool usersFirst);

signals:
    void signalActivateData(int dataType);

private:
    QList<int> m_queue;
};
