#pragma once

#include "core/cashquantity.h"

#include <QObject>
#include <QString>

// The checkout scales. No scale driver is built yet: init fails for every
// type other than "NONE", and a weight request is refused in the log.
class WeightMachine : public QObject
{
    Q_OBJECT

public:
    explicit WeightMachine(QObject *parent = nullptr);

    bool init(const QString &device, const QString &type, int baudRate);
    bool isOpen() const { return false; }
    void sendGetWeightPriceCMD();

signals:
    void weightReceived(const Quantity &weight);
};
