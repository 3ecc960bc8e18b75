#pragma once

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
    // lines are left out), what was returned of it: the returns of a goods
    // code and mark go to its lines in sale order, each up to what it sold.
    QVector<CashQuantity> perLine(const QVector<DocReceiptItem> &saleLines) const;
    // What was returned of the goods code, whatever its marks.
    CashQuantity ofGoods(const QString &goodsCode) const;
    // Why a return of the sale cannot be loaded (operation is the document
    // operation, full or partial); empty when it can.
    QString refusal(int operation, const QVector<DocReceiptItem> &saleLines) const;

private:
    struct Returned
    {
        QString code;
        QString mark;
        QString name;
        qint32 quantity = 0;
    };
    static QString markOf(const DocReceiptItem &line);
    // One line per goods returned: name and quantity.
    QString returnedText() const;

    QString m_saleId;
    QVector<Returned> m_returned;
};
