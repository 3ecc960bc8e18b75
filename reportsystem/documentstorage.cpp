#include "reportsystem/documentstorage.h"

#include "reportsystem/receiptdocument.h"

#include <array>

DocumentStorage::DocumentStorage(QObject *parent)
    : QObject(parent)
{
}

DocumentStorage::~DocumentStorage() = default;

bool DocumentStorage::init(const QString &folder)
{
    Q_UNUSED(folder)
    return true;
}

void DocumentStorage::setReserveKeepDays(int days)
{
    m_reserveKeepDays = qBound(1, days, 180);
}

bool DocumentStorage::addDocument(BaseDocument *document)
{
    if (!document)
        return false;
    m_documents.emplace_back(document);
    return true;
}

const BaseDocument *DocumentStorage::documentAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_documents[size_t(index)].get();
}

void DocumentStorage::collectReportPayments(ReportPayments &table) const
{
    table.clear();
    for (auto it = m_documents.rbegin(); it != m_documents.rend(); ++it) {
        const BaseDocument &document = **it;
        const int type = document.type.value();
        if (type == ReportSystem::DK_ZREPORT)
            break;
        const auto *receipt = dynamic_cast<const ReceiptDocument *>(&document);
        if (!receipt || (type != ReportSystem::DK_SALE && type != ReportSystem::DK_REFUND) || receipt->isCancelled())
            continue;
        const bool sale = type == ReportSystem::DK_SALE;
        std::array<CashCurrency, ReportPayments::kSections> sections{};
        CashCurrency goods;
        for (const DocReceiptItem &line : receipt->items()) {
            if (line.isAdjust())
                goods -= line.sum();
            else
                goods += line.sum();
        }
        const CashCurrency discount = receipt->discountTotal();
        sections[0] = goods >= discount ? goods - discount : CashCurrency();
        for (const ReceiptService &service : receipt->services()) {
            if (service.providerName().toUpper() == QLatin1String("ARIFMETIKA"))
                sections[1] += service.sum();
        }
        const DocPaymentList payments = receipt->payments();
        auto add = [&](int section, int code, const CashCurrency &amount) {
            if (sale)
                table.addSale(section, code, amount);
            else
                table.addRefund(section, code, amount);
        };
        if (payments.count() > 1) {
            // Paid in several ways: the whole receipt goes into section 1.
            for (int i = 0; i < payments.count(); ++i)
                add(1, payments.indexAt(i), payments.amountAt(i));
        } else if (payments.count() == 1) {
            const int code = payments.indexAt(0);
            for (int section = 1; section <= ReportPayments::kSections; ++section) {
                if (sections[size_t(section - 1)] > CashCurrency())
                    add(section, code, sections[size_t(section - 1)]);
            }
        }
    }
}
