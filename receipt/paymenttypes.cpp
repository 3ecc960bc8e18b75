/*
 * Keeps the process-wide table of payment types, with cash fixed at index 0 and the other types
 * behind it in the order they were added. The settings pass reads the rows and hands each to
 * addPaymentType(), which uses paymentTypeIndex() to choose between updating an entry and
 * appending one. The getters go through the same table and answer an index outside it with an
 * empty or zero value. Indexes stay valid until resetPaymentTypes(), as entries are not removed
 * one by one.
 */
#include "receipt/paymenttypes.h"

#include "core/configfile.h"

#include <QCoreApplication>
#include <QList>
#include <QRegExp>

namespace {

const char *const kContext = "PaymentTypes";

struct PaymentTypeTable
{
    PayType cash;
    QList<PayType> others; // types 1 .. n
    bool singlePayType = true;

    PaymentTypeTable()
    {
        // The name is translated when the table is built: a translator has to be installed before
        // the first use of table(), or the cash name stays untranslated until it is set again.
        cash.name = cashPaymentTypeName();
        cash.kind = PayType::PB_REMAINDER;
        cash.code = -1;
        cash.flag = false;
    }

    // The pointer reaches into the table and is good only until the next append or reset.
    const PayType *at(int index) const
    {
        if (index == 0)
            return &cash;
        if (index > 0 && index <= others.size())
            return &others.at(index - 1);
        return nullptr;
    }
};

PaymentTypeTable &table()
{
    static PaymentTypeTable t;
    return t;
}

QString cashPrefix()
{
    return QCoreApplication::translate(kContext, "НАЛ").toUpper();
}

} // namespace

QString cashPaymentTypeName()
{
    return QCoreApplication::translate(kContext, "Наличные");
}

int addPaymentType(const QString &name, int kind, qint32 code, bool flag)
{
    if (name.isEmpty())
        return -1;
    PaymentTypeTable &t = table();
    const int index = paymentTypeIndex(name);
    if (index == 0) {
        t.cash.name = name;
        t.cash.kind = kind;
        t.cash.flag = flag;
        // A code of -1 asks for the type's own index as its number: 0 for cash, and for the third
        // appended type size() + 1 = 3.
        t.cash.code = code == -1 ? 0 : code;
        return 0;
    }
    if (index > 0) {
        PayType &p = t.others[index - 1];
        p.kind = kind;
        p.code = code == -1 ? index : code;
        return index;
    }
    PayType p;
    p.name = name;
    p.kind = kind;
    p.code = code == -1 ? t.others.size() + 1 : code;
    p.flag = flag;
    t.others.append(p);
    return t.others.size();
}

int paymentTypeCount()
{
    return table().others.size() + 1;
}

int paymentTypeIndex(const QString &name)
{
    const QString upper = name.toUpper();
    const QString prefix = cashPrefix();
    // The prefix is tested first, so a spelling of cash that starts with it lands on index 0 even
    // when an appended type bears the same name. An empty translation would match every name,
    // hence the isEmpty() test.
    if (!prefix.isEmpty() && upper.startsWith(prefix))
        return 0;
    const PaymentTypeTable &t = table();
    for (int i = paymentTypeCount() - 1; i >= 0; --i) {
        if (t.at(i)->name.toUpper() == upper)
            return i;
    }
    return -1;
}

QString paymentTypeName(int index)
{
    const PayType *p = table().at(index);
    return p ? p->name : QString();
}

QString paymentTypeNameByCode(qint32 code)
{
    const PaymentTypeTable &t = table();
    for (int i = 0; i < paymentTypeCount(); ++i) {
        if (t.at(i)->code == code)
            return t.at(i)->name;
    }
    return QString();
}

int paymentTypeKind(int index)
{
    const PayType *p = table().at(index);
    return p ? p->kind : 0;
}

qint32 paymentTypeCode(int index)
{
    const PayType *p = table().at(index);
    return p ? p->code : 0;
}

bool paymentTypeFlag(int index)
{
    const PayType *p = table().at(index);
    return p ? p->flag : false;
}

int findPaymentTypeByPattern(const QString &pattern)
{
    const QRegExp rx(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
    const PaymentTypeTable &t = table();
    // Backwards, so cash is the last resort for a pattern that fits several names.
    for (int i = paymentTypeCount() - 1; i >= 0; --i) {
        if (rx.indexIn(t.at(i)->name) != -1)
            return i;
    }
    return -1;
}

void setSinglePayType(bool single)
{
    table().singlePayType = single;
}

bool isSinglePayType()
{
    return table().singlePayType;
}

void readPaymentTypes(ConfigFile &config)
{
    readPaymentTypeList(config, config.getBool(QStringLiteral("CHANGE"), QStringLiteral("RoundCashless"), false));
}

void readPaymentTypeList(ConfigFile &config, bool roundCashless)
{
    const QString section = QStringLiteral("PAYMENT");
    for (int i = 0; i < 4; ++i) {
        const QString fallback = i == 0 ? QCoreApplication::translate(kContext, "Наличными, EMPTY") : QString();
        const QStringList parts = config.getStringList(section, QStringLiteral("Payment%1").arg(i), fallback);
        if (parts.isEmpty())
            continue;
        int kind = PayType::PB_EMPTY;
        if (parts.size() > 1) {
            const QString k = parts.at(1).toUpper();
            if (k == QLatin1String("REMAIN_RO"))
                kind = PayType::PB_REMAIN_RO;
            else if (k == QLatin1String("REMAINDER"))
                kind = PayType::PB_REMAINDER;
        }
        // The row number stands in for a missing or unreadable code: row 2 without a third part
        // gets code 2, while a written -1 leaves the numbering to addPaymentType().
        qint32 code = i;
        if (parts.size() > 2) {
            bool ok = false;
            const int n = parts.at(2).toInt(&ok, 10);
            if (ok)
                code = n;
        }
        addPaymentType(parts.at(0), kind, code, i == 0 ? true : roundCashless);
    }
    setSinglePayType(config.getBool(section, QStringLiteral("SinglePayType"), true));
}

void resetPaymentTypes()
{
    table() = PaymentTypeTable();
}
