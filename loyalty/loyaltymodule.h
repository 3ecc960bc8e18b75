#pragma once

#include "core/integrationmodule.h"
#include "core/cashcurrency.h"
#include "loyalty/giftcarditem.h"
#include "loyalty/salegoodsinfo.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

namespace loyalty {

// The loyalty-proxy client; in its least form it is always off.
class Module : public IntegrationModule
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);


    bool hasCommittedOperations() const { return false; }
    bool dataSourceFlag() const { return false; }
    void reset() {}

    // The module's screen, hosted by the main window.
    void setWidget(QWidget *widget) { m_widget = widget; }
    QWidget *widget() const { return m_widget; }

signals:
    // Results of the module's requests (raised once the module works).
    void signalFinishNewBarcodeForDiscount(bool success, const QString &barcode, const QDateTime &endDate, quint64 key);
    void signalFinishDiscountByBarcode(bool success, int value, int valueType);
    void signalFinishRouletteSalePercent(bool success, int value, const QString &chequeText);
    void signalFinishPayment(const Currency &value);
    void signalSetChequeText(const QString &text);
    void signalFinishMaxQtyFixingSale(bool success, const QVector<loyalty::SaleGoodsInfo> &infos);
    void signalFinishCanAddGiftCard(bool success);
    void signalFinishAddGiftCards(bool success, const QHash<QString, loyalty::GiftCardItem> &failedCards);
    void signalWriteError(const QString &path);
    void signalFinishProcess(bool ok);

private:
    QPointer<QWidget> m_widget;
};

} // namespace loyalty
