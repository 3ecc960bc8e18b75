#pragma once

#include <QDateTime>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

// A loyalty-proxy request for a new discount barcode and its answer.
struct NewBarcodeRequestRecord
{
    QString text;
    int period = 0;
    int value = 0;
    int valueType = 0;
    QString barcode;        // empty until answered
    QDateTime barcodeTime;  // null until answered
};

// A scanned discount barcode and the two numbers of the loyalty proxy's answer.
struct DiscountBarcodeRecord
{
    QString barcode;
    int first = 0;
    int second = 0;
};

// A line of the sale receipt that a refund by receipt refers to; copies share
// their data.
class RefundSourceLine
{
public:
    RefundSourceLine();
    RefundSourceLine(int lineNumber, const QString &goodsCode, int price, int quantity, const QString &mark);

    int lineNumber() const { return d->lineNumber; }
    QString goodsCode() const { return d->goodsCode; }
    int price() const { return d->price; }
    int quantity() const { return d->quantity; }
    QString mark() const { return d->mark; }
    int sortKey() const { return d->quantity; }

    bool operator==(const RefundSourceLine &o) const;

private:
    struct Data : QSharedData
    {
        int lineNumber = 0; // 1-based position in the sale receipt
        QString goodsCode;
        int price = 0;
        int quantity = 0;
        QString mark;
    };
    QSharedDataPointer<Data> d;
};
