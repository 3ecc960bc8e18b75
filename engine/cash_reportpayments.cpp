// Payments of an X or Z report document.

#include "engine/cash.h"

#include "core/logwriter.h"
#include "receipt/paymenttypes.h"
#include "reportsystem/reportdocument.h"
#include "reportsystem/reportpayments.h"

#include <QSet>

namespace {
// Fills the payment part of a shift report from the first source that can be used. The payment
// totals in cashTotals_ are compared with the registers read through fiscalPrinter_; if every type
// agrees, the report is filled from those registers. Otherwise the sums are collected again from
// the stored documents, compared once more and written from there, even if they differ too. Both
// ways write sums by section and payment code.
const QString kCategory = QStringLiteral("Cash");
const QString kSource = QStringLiteral("Cash::fillReportPayments");

// The first sum fills the place the messages give to the printer and the second that of the other
// source, so callers must pass the cashTotals_ value first.
void logDifference(const QString &pattern, int type, const CashCurrency &printer, const CashCurrency &other)
{
    logMessage(kCategory, LOG_ERRR, pattern.arg(paymentTypeName(type), printer.toString(), other.toString()), kSource);
}

// Payment types in index order whose code was not listed before: types
// that share a fiscal payment code are paid together, so their sums are
// one entry, not one per type.
QList<int> typesByCode()
{
    QList<int> types;
    QSet<int> codes;
    for (int type = 0; type < paymentTypeCount(); ++type) {
        // The first type with a code stands for the rest. If types 0, 1 and 2 had codes 1, 2 and
        // 1, the list would be 0, 1, and the shared sum would appear under the name of type 0.
        if (!codes.contains(paymentTypeCode(type))) {
            codes.insert(paymentTypeCode(type));
            types.append(type);
        }
    }
    return types;
}
} // namespace

void Cash::fillReportPayments(ReportDocument *report)
{
    if (!report)
        return;
    constexpr int kSections = ReportPayments::kSections;

    bool registersDiffer = false;
    // The loop goes on after a difference, so the log shows every type that disagrees and not just
    // the first.
    for (int type = 0; type < paymentTypeCount(); ++type) {
        const int code = paymentTypeCode(type);
        const CashCurrency sales = cashTotals_.salesPaymentSet.amount(type);
        const CashCurrency refunds = cashTotals_.refundsPaymentSet.amount(type);
        const CashCurrency registerSales = fiscalPrinter_.registerTotal(code);
        const CashCurrency registerRefunds = fiscalPrinter_.refundRegisterTotal(code);
        if (sales != registerSales) {
            registersDiffer = true;
            logDifference(QStringLiteral("Сумма продаж по типу оплаты \"%1\" некорректна: по данным ФР - %2, по данным "
                                         "виртуальных регистров - %3"),
                          type, sales, registerSales);
        }
        if (refunds != registerRefunds) {
            registersDiffer = true;
            logDifference(QStringLiteral("Сумма возвратов по типу оплаты \"%1\" некорректна: по данным ФР - %2, по "
                                         "данным виртуальных регистров - %3"),
                          type, refunds, registerRefunds);
        }
    }

    // All types are compared, but only one per code is written. Two types sharing a code would
    // otherwise both add the same section sum and double it.
    const QList<int> types = typesByCode();
    if (!registersDiffer) {
        // Sections count from 1. Sales and refunds are tested apart, and a zero sum adds no entry,
        // so its count is not even asked for.
        for (int section = 1; section <= kSections; ++section) {
            for (int type : types) {
                const int code = paymentTypeCode(type);
                const CashCurrency sales = fiscalPrinter_.registerSum(section, code);
                if (sales != CashCurrency())
                    report->addSalesPayment(paymentTypeName(type), sales, fiscalPrinter_.registerCount(section, code),
                                            code, section);
                const CashCurrency refunds = fiscalPrinter_.refundRegisterSum(section, code);
                if (refunds != CashCurrency())
                    report->addRefundPayment(paymentTypeName(type), refunds,
                                             fiscalPrinter_.refundRegisterCount(section, code), code, section);
            }
        }
        return;
    }

    logMessage(kCategory, LOG_ERRR,
               QStringLiteral("Рассчитанные суммы по платежам по данным виртуальных регистров некорректны. Суммы "
                              "платежей будут пересчитаны по документам."),
               kSource);
    ReportPayments documents;
    docStorage_.collectReportPayments(documents);

    bool documentsDiffer = false;
    for (int type = 0; type < paymentTypeCount(); ++type) {
        const int code = paymentTypeCode(type);
        CashCurrency sales;
        CashCurrency refunds;
        // The totals in cashTotals_ have no sections, so the document sums are added up first:
        // 100.00 in section 1 and 50.00 in section 2 are compared as 150.00.
        for (int section = 1; section <= kSections; ++section) {
            sales += documents.saleSum(section, code);
            refunds += documents.refundSum(section, code);
        }
        const CashCurrency printerSales = cashTotals_.salesPaymentSet.amount(type);
        const CashCurrency printerRefunds = cashTotals_.refundsPaymentSet.amount(type);
        if (printerSales != sales) {
            documentsDiffer = true;
            logDifference(QStringLiteral("Сумма продаж по типу оплаты \"%1\" некорректна: по данным ФР - %2, по данным "
                                         "из документов - %3"),
                          type, printerSales, sales);
        }
        if (printerRefunds != refunds) {
            documentsDiffer = true;
            logDifference(QStringLiteral("Сумма возвратов по типу оплаты \"%1\" некорректна: по данным ФР - %2, по "
                                         "данным из документов - %3"),
                          type, printerRefunds, refunds);
        }
    }
    // A second disagreement is only logged; the report is still filled, which leaves figures to
    // check by hand.
    if (documentsDiffer)
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Рассчитанные суммы по платежам по данным документов некорректны. Требуется ручной "
                                  "анализ и корректировка."),
                   kSource);

    for (int section = 1; section <= kSections; ++section) {
        // The arrays count from 0, so section 1 reads element 0. A section with neither sales nor
        // refunds in the totals gets no payment entries.
        if (cashTotals_.salesRegisters[size_t(section - 1)] == CashCurrency()
            && cashTotals_.refundRegisters[size_t(section - 1)] == CashCurrency())
            continue;
        for (int type : types) {
            const int code = paymentTypeCode(type);
            const CashCurrency sales = documents.saleSum(section, code);
            if (sales != CashCurrency())
                report->addSalesPayment(paymentTypeName(type), sales, documents.saleCount(section, code), code, section);
            const CashCurrency refunds = documents.refundSum(section, code);
            if (refunds != CashCurrency())
                report->addRefundPayment(paymentTypeName(type), refunds, documents.refundCount(section, code), code,
                                         section);
        }
    }
}
