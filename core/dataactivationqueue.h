#pragma once

#include <QList>
#include <QObject>

// Kinds of the data files the back office delivers. The kind is not stored
// in a file: it travels with the file's name.
enum ExchangeDataKind {
    ExchangeGoods = 0,
    ExchangeUsers = 1,
    ExchangePictures = 2,
    ExchangeConfiguration = 3,
    ExchangeUpdate = 4
};

// Kinds of received data, in the order of their activation values.
enum DataActivationKind {
    ActivateUsers = 0,
    ActivateGoods = 1,
    ActivateDiscounts = 2,
    ActivateRestrictions = 3,
    ActivateFormatScript = 4,
    ActivateFavourites = 5,
    ActivatePictures = 6,
    ActivateUpdate = 8
};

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
