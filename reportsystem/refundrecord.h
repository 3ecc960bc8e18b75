#pragma once

#include "reportsystem/fields/docreceiptitem.h"

#include <QString>
#include <QVector>

class BaseDocument;

// What one refund receipt gave back of the sale it names: its lines as
// stored, and its guid, by which the same receipt found in two places
// (the report server and the desk's own documents) counts once.
class RefundRecord
{
public:
    // A refund receipt that is neither void nor a correction and whose
    // reference is saleId fills out; anything else leaves it.
    static bool take(const BaseDocument &document, const QString &saleId, RefundRecord *out);

    QString guid() const { return m_guid; }
    QVector<DocReceiptItem> items() const { return m_items; }

private:
    QString m_guid;
    QVector<DocReceiptItem> m_items;
};
