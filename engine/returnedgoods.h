#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "reportsystem/fields/docreceiptitem.h"

#include <QString>
#include <QVector>

class DocQueryController;
class DocumentStorage;

// What earlier refund receipts gave back of the sale that a return by
// receipt is loaded from. They are found where the sale was found and among
// the desk's own documents; a refund found in both counts once.
class ReturnedGoods
{
public:
    // Gathers the refunds of the sale saleId; false (with the text to show
    // in error) when the search cannot be read: a return that cannot be
    // checked is not made.
    bool collect(DocQueryController &query, const DocumentStorage &store, const QString &saleId, QString *error);

    QString saleId() const { return m_saleId; }
    // For each sale line a return copies (correction lines and corrected
    // lines are left out), what was returned of it. Each refund line goes
    // to the sale lines of its goods code, marks and unit price, each up to
    // what it sold, taken as a scan on the return takes them: a line of the
    // refunded quantity, the last first, else the largest lines first.
    // format is the sale document's format number (see priceOf).
    QVector<CashQuantity> perLine(const QVector<DocReceiptItem> &saleLines, int format) const;
    // What was returned of the goods code, whatever its marks.
    CashQuantity ofGoods(const QString &goodsCode) const;
    // Why a return of the sale cannot be loaded (operation is the document
    // operation, full or partial); empty when it can.
    QString refusal(int operation, const QVector<DocReceiptItem> &saleLines, int format) const;

    // The unit price a receipt built from a stored line gives it: the price
    // after its discounts in documents of a format above 0, else the price.
    static CashCurrency priceOf(const DocReceiptItem &line, int format);

private:
    struct Returned
    {
        QString code;
        QString mark;
        QString name;
        qint32 quantity = 0;
    };
    // One line of an earlier refund: what it paid back a unit for.
    struct RefundedLine
    {
        QString code;
        QString mark;
        qint64 unitPrice = 0;
        qint32 quantity = 0;
    };
    static QString markOf(const DocReceiptItem &line);
    // One line per goods returned: name and quantity.
    QString returnedText() const;

    QString m_saleId;
    QVector<Returned> m_returned;
    QVector<RefundedLine> m_lines;
};
