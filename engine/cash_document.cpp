// The receipt document of a booked receipt.

#include "engine/cash.h"

#include "core/journal.h"
#include "core/logwriter.h"
#include "receipt/discountengine.h"
#include "receipt/journalpayments.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"
#include "reportsystem/receiptdocument.h"

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

void Cash::reportDocument(int fiscalReceiptCounter, const PaymentSet &payments, int nextFiscalDocNumber, int receiptType)
{
    const QString source = QStringLiteral("Cash::reportDocument");
    if (!receipt_)
        return;
    const unsigned own = docNumber_.value();
    journalReceiptEnd(int(own), receiptType, fiscalReceiptCounter, receipt_->receiptTotal(0), receipt_->receiptDiscount(),
                      journalPaymentsText(payments), cashier_.cashier().id, cashier_.cashier().name);

    char valid = 0;
    int fd = fiscalPrinter_.getModeFlags(valid);
    if (!valid) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Не получен валидный номер фискального документа (ФД). Последний известный номер ФД: '%1'.")
                       .arg(fd),
                   source);
        fd = 0;
    }
    const bool refund = receiptType == 1 || receiptType == 2 || receiptType == 3 || receiptType == 5;
    auto *document = new ReceiptDocument(refund ? QStringLiteral("refund") : QStringLiteral("sale"),
                                         receipt_->receiptUuid(), cashNumber_, receipt_->shiftId(), own,
                                         nextFiscalDocNumber, fd, fiscalPrinter_.factoryNumberText(),
                                         receipt_->startTime(), versionText_);
    document->setField(QStringLiteral("ecrdoc"), fiscalReceiptCounter);
    document->setField(QStringLiteral("totaldocnummissed"), receipt_->docNumberMismatch());
    document->setField(QStringLiteral("ref"), receipt_->sourceDocumentId());
    if (!receipt_->cashierName().isEmpty())
        document->addUser(receipt_->cashierName(), receipt_->cashierCode(), QDateTime(), false);
    else
        document->addUser(cashier_.cashier().name, cashierEntry_.name, QDateTime(), false);
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Processing Rec End"), source);

    for (const ReceiptItem &item : receipt_->items()) {
        if (item.section == 1) {
            DocReceiptItem line;
            line.set(QStringLiteral("ts"), item.registrationTime);
            line.set(QStringLiteral("key"), item.goods.code);
            line.set(QStringLiteral("bar"), item.barcode);
            line.set(QStringLiteral("price"), QVariant::fromValue(item.goods.price));
            line.set(QStringLiteral("priceDiscounted"), QVariant::fromValue(item.netPrice()));
            line.set(QStringLiteral("qty"), item.quantity.toString());
            line.set(QStringLiteral("sum"), QVariant::fromValue(item.amount));
            line.set(QStringLiteral("sumDiscounted"), QVariant::fromValue(item.netSum()));
            line.set(QStringLiteral("vatRate"), item.goods.vatRate.value());
            line.set(QStringLiteral("vatAmount"), QVariant::fromValue(item.vatOfNetSum()));
            line.set(QStringLiteral("discount"), QVariant::fromValue(item.sum(itemsums::discount())));
            line.set(QStringLiteral("changeround"), QVariant::fromValue(item.sum(itemsums::changeRound())));
            line.set(QStringLiteral("name"), item.goods.name);
            line.set(QStringLiteral("adj"), bool(item.flags & ReceiptItem::CorrectionLine));
            line.set(QStringLiteral("adjusted"), bool(item.flags & ReceiptItem::TakenBack));
            line.set(QStringLiteral("adjustuser"), item.correctionCashier.name);
            line.set(QStringLiteral("adjustcategory"), item.correctionCashier.text);
            line.set(QStringLiteral("alcoholMark"), item.exciseMark);
            line.set(QStringLiteral("manzanaCharged"), QVariant::fromValue(item.sum(itemsums::manzanaCharged())));
            line.set(QStringLiteral("manzanaWriteoff"), QVariant::fromValue(item.sum(itemsums::manzanaWriteoff())));
            line.set(QStringLiteral("manzanaDiscount"), QVariant::fromValue(item.sum(itemsums::manzanaDiscount())));
            line.set(QStringLiteral("productMark"), item.productMark);
            line.set(QStringLiteral("markGroup"), item.goods.productType);
            line.set(QStringLiteral("markCheckResult"), item.productMark.isEmpty() ? -1 : item.itemAttribute());
            document->addItem(line);
        } else {
            const QStringList parts = item.goods.name.split(QLatin1Char('\n'));
            const QString operation = parts.value(6);
            const int colon = operation.indexOf(QLatin1String(": "));
            ReceiptService service;
            service.set(QStringLiteral("ts"), item.registrationTime);
            service.set(QStringLiteral("sum"), QVariant::fromValue(item.amount));
            service.set(QStringLiteral("providername"), QStringLiteral("ARIFMETIKA"));
            service.set(QStringLiteral("terminalid"), arifmetika_.terminalId());
            service.set(QStringLiteral("sectionid"), 2);
            service.set(QStringLiteral("operationid"), colon < 0 ? operation : operation.mid(colon + 2));
            service.set(QStringLiteral("serviceid"), parts.value(1));
            service.set(QStringLiteral("servicename"), parts.value(2));
            service.set(QStringLiteral("categoryid"), parts.value(3));
            service.set(QStringLiteral("categoryname"), parts.value(4));
            service.set(QStringLiteral("account"), parts.value(5));
            service.set(QStringLiteral("name"), parts.value(0));
            document->addService(service);
        }
    }
    document->setField(QStringLiteral("subtotal"), QVariant::fromValue(receipt_->sectionTotal(0)));
    document->setField(QStringLiteral("discount"), QVariant::fromValue(receipt_->receiptDiscount()));
    for (const QString &card : receipt_->discountCodes()) {
        if (!card.isEmpty())
            document->addCard(card);
    }
    for (int type = 0; type < paymentTypeCount(); ++type) {
        const CashCurrency amount = payments.amount(type);
        if (amount.value() == 0)
            continue;
        document->addPayment(DocPayment::entry(paymentTypeName(type), amount, 0, paymentTypeCode(type), 0));
    }
    // Only a card operation approved for this very receipt belongs to it:
    // a return voids the operation named here.
    const bool cardOfThisReceipt = payment_.cardApprovedInReceipt_ && payments.nonCashTotal().value() != 0;
    document->setField(QStringLiteral("gazpromtransactionid"),
                       QString::number(cardOfThisReceipt ? cardPayment_.transactionId() : 0));
    if (cardOfThisReceipt && saveCardHash_)
        document->setField(QStringLiteral("cardhash"), cardPayment_.cardHash());
    document->setField(QStringLiteral("iscorrection"), receiptType == 4 || receiptType == 5);
    if (!disableDiscountInfo_ && receipt_->discountEngine())
        receipt_->discountEngine()->addDocumentInfo(document);
    if (loymax_.isEnabled()) {
        const QPair<qint64, qint64> ids = receipt_->loymaxPurchaseIds();
        document->setField(QStringLiteral("paymenttransactionid"), QString::number(ids.first));
        document->setField(QStringLiteral("discounttransactionid"), QString::number(ids.second));
    }
    if (manzana_.isEnabled()) {
        document->setField(QStringLiteral("manzanauserstatus"), receipt_->manzanaUserStatus());
        document->setField(QStringLiteral("card"), receipt_->manzanaCardNumber());
    }
    // The store owns the document once it has it.
    const QString xml = velmora_.isEnabled() ? document->xmlText() : QString();
    docStorage_.addDocument(document);
    if (velmora_.isEnabled())
        velmora_.sendDocument(xml);
}
