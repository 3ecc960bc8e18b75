#include "reportsystem/documentstorage.h"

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
        if (document.typeCode() == 5)
            break;
        if ((document.typeCode() != 0 && document.typeCode() != 1) || document.field(QStringLiteral("void")).toBool())
            continue;
        const bool sale = document.typeCode() == 0;
        std::array<CashCurrency, ReportPayments::kSections> sections{};
        CashCurrency goods;
        for (const DocRecord &line : document.entries(QStringLiteral("goods"))) {
            if (line.value(QStringLiteral("adj")).toBool())
                goods -= line.money(QStringLiteral("sum"));
            else
                goods += line.money(QStringLiteral("sum"));
        }
        const CashCurrency discount = document.header().money(QStringLiteral("discount"));
        sections[0] = goods >= discount ? goods - discount : CashCurrency();
        for (const DocRecord &service : document.entries(QStringLiteral("service"))) {
            if (service.value(QStringLiteral("providername")).toString().toUpper() == QLatin1String("ARIFMETIKA"))
                sections[1] += service.money(QStringLiteral("sum"));
        }
        const QList<DocRecord> payments = document.entries(QStringLiteral("payment"));
        auto add = [&](int section, int code, const CashCurrency &amount) {
            if (sale)
                table.addSale(section, code, amount);
            else
                table.addRefund(section, code, amount);
        };
        if (payments.size() > 1) {
            // Paid in several ways: the whole receipt goes into section 1.
            for (const DocRecord &payment : payments)
                add(1, payment.value(QStringLiteral("idx")).toInt(), payment.money(QStringLiteral("amt")));
        } else if (payments.size() == 1) {
            const int code = payments.first().value(QStringLiteral("idx")).toInt();
            for (int section = 1; section <= ReportPayments::kSections; ++section) {
                if (sections[size_t(section - 1)] > CashCurrency())
                    add(section, code, sections[size_t(section - 1)]);
            }
        }
    }
}
