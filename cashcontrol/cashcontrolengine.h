#pragma once

#include "core/cashierrecord.h"

#include <QString>
#include <QStringList>

// One cashier operation reported to the video-surveillance system.
struct CashControlEvent
{
    QString kind; // "AddGoods", "PaymentCash", "CloseCheque", ...
    int operatorKey = 0;
    CashierRecord cashier;
    unsigned documentNumber = 0; // own or fiscal number, as the feed is set
    int itemCount = 0;
    QStringList values; // the event's own texts, in the order of its operation
};

// One feed engine: turns events into its own datagrams.
class CashControlEngine
{
public:
    virtual ~CashControlEngine() = default;
    virtual void setServer(const QString &address, quint16 port) = 0;
    virtual void sendEvent(const CashControlEvent &event) = 0;
};
