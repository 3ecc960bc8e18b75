#include "devices/weightmachine.h"

#include "core/logwriter.h"

WeightMachine::WeightMachine(QObject *parent)
    : QObject(parent)
{
}

bool WeightMachine::init(const QString &device, const QString &type, int baudRate)
{
    Q_UNUSED(device)
    Q_UNUSED(baudRate)
    Q_UNUSED(type)
    return false;
}

void WeightMachine::sendGetWeightPriceCMD()
{
    logMessage(QStringLiteral("WeightMachine"), LOG_WARN, QStringLiteral("No scales connected"),
               QStringLiteral("WeightMachine::sendGetWeightPriceCMD"));
}
