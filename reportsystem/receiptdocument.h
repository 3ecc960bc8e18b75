#pragma once

#include "reportsystem/basedocument.h"
#include "reportsystem/docdiscountinfo.h"
#include "reportsystem/fields/discountinforeceiver.h"
#include "reportsystem/fields/docpaymentlist.h"
#include "reportsystem/fields/docreceiptitem.h"
#include "reportsystem/fields/receiptservice.h"
#include "reportsystem/receiptloymax.h"

#include <QVector>

// The receipt's subtotal and discount; the total is always their difference.
struct ReceiptTotals
{
    ReportSystem::ReceiptSubTotal subTotal;
    ReportSystem::DiscountTotal discount;
};

// The document of one fiscal receipt: a sale or a refund, also cancelled
// ("void") or a correction ("iscorrection"), with its lines, totals,
// payments, discount cards, discounts and loyalty data.
class ReceiptDocument : public BaseDocument, public DiscountInfoReceiver
{
public:
    ReceiptDocument(const QString &shiftId, int cashNumber, int documentNumber, int totalDocNumber,
                    int fiscalDocumentNumber, const QString &guid, int type, const QString &cashRegister,
                    const QDateTime &timeStamp, const QString &version);
    ReceiptDocument();

    void writeXml(QXmlStreamWriter &writer) const override;
    bool readXml(QXmlStreamReader &reader) override;
    void toBSON(bson_t *builder) const override;
    bool fromBSON(const bson_t *object) override;

    void addItem(const DocReceiptItem &item) { m_items.append(item); }
    void addService(const ReceiptService &service) { m_services.append(service); }
    void setSubTotal(const CashCurrency &amount) { m_totals.subTotal.setValue(amount); }
    void setDiscountTotal(const CashCurrency &amount) { m_totals.discount.setValue(amount); }
    void addPayment(const QString &name, const CashCurrency &amount, int index, const QString &reference,
                    const QString &customerReceipt, const QString &authCode, const QString &card);
    // Empty numbers are left out.
    void addCards(const QStringList &cards);
    void addCard(const QString &card);

    void addDiscountInfo(int cooperation, const QString &keyCode, const CashCurrency &amount,
                         const CashQuantity &quantity, int index, bool entire, const QDateTime &time) override;
    // Nothing for an empty name and no cards; of the cards only the last is
    // kept; a second description of the same index is dropped.
    void addDiscountDescription(int type, int index, const QString &name, const QStringList &cards,
                                const QList<DocAdditionalInfo> &additionalInfos) override;
    void setChangeRound(const CashCurrency &amount) override { m_discountInfo.setChangeRound(amount); }

    void setLoymax(const ReceiptLoymax &loymax) { m_loymax = loymax; }
    // An empty number leaves the stored one.
    void setManzanaCard(const QString &card);
    void setGazpromTransactionId(const QString &id) { m_gazpromTransactionId.setValue(id); }

    QVector<DocReceiptItem> items() const { return m_items; }
    QVector<ReceiptService> services() const { return m_services; }
    DocPaymentList payments() const { return m_payments; }
    CashCurrency subTotal() const { return m_totals.subTotal.value(); }
    CashCurrency discountTotal() const { return m_totals.discount.value(); }
    CashCurrency changeRound() const { return m_discountInfo.changeRound(); }
    ReceiptLoymax loymax() const { return m_loymax; }
    QString manzanaCard() const { return m_manzanaCard.value(); }
    QString gazpromTransactionId() const { return m_gazpromTransactionId.value(); }
    const DocDiscountCards &cards() const { return m_cards; }
    const DocDiscountInfo &discountInfo() const { return m_discountInfo; }

private:
    void readXmlChild(QXmlStreamReader &reader);

    QVector<DocReceiptItem> m_items;
    QVector<ReceiptService> m_services;
    ReceiptTotals m_totals;
    DocPaymentList m_payments{QStringLiteral("payments")};
    DocDiscountCards m_cards;
    DocDiscountInfo m_discountInfo;
    ReceiptLoymax m_loymax;
    ReportSystem::CardNumber m_manzanaCard;
    ReportSystem::GazpromTransactionId m_gazpromTransactionId;
};
