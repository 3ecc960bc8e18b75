#include "exchange/egaismodule.h"

#include "receipt/receipt.h"

#include <QRegExp>

namespace egais {

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("egais"), QStringLiteral("egais::Module"), parent)
{
}

void Module::setReceipt(Receipt *receipt)
{
    m_receipt = receipt;
}

QStringList Module::alcoholMarks() const
{
    QStringList marks;
    if (!m_receipt)
        return marks;
    const Receipt::ItemMap items = m_receipt->itemsByPosition(false);
    for (const ReceiptItem &item : items)
        if (!item.exciseMark.isEmpty() && item.quantity.value() != 0)
            marks.append(item.exciseMark);
    return marks;
}

bool Module::isGoodsBarcode(const QString &text)
{
    return QRegExp(QStringLiteral("(\\d{8}|\\d{13}|\\d{12}|\\d{14})")).exactMatch(text);
}

bool Module::sendRequest(bool cancel)
{
    Q_UNUSED(cancel)
    // Nothing is posted in this build, so no request is ever in flight.
    logNotAvailable("sendRequest");
    return false;
}

} // namespace egais
