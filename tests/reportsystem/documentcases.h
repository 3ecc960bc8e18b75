#pragma once

#include "reportsystem/cashinoutdocument.h"
#include "reportsystem/receiptdocument.h"
#include "reportsystem/reportdocument.h"
#include "support/bsontext.h"

#include <memory>

// Documents of every kind, filled as the engine fills them.
namespace documentcases {

const QDateTime kTime(QDate(2015, 3, 1), QTime(9, 30, 5, 7));

inline DocReceiptItem line(const QString &key, const QString &barcode, int price, int qty, int sum, int discount)
{
    return DocReceiptItem(kTime, key, barcode, CashCurrency(price), CashCurrency(price - discount * 1000 / qty),
                          CashQuantity(qty), CashCurrency(sum), CashCurrency(sum - discount), PerCent(2000),
                          CashCurrency((sum - discount) / 6), CashCurrency(discount), CashCurrency(), QStringLiteral("Молоко"),
                          false, false, QString(), QString(), QString(), CashCurrency(), CashCurrency(), CashCurrency(),
                          QString());
}

// A sale with everything a receipt can carry.
inline std::unique_ptr<ReceiptDocument> fullSale()
{
    auto sale = std::make_unique<ReceiptDocument>(QStringLiteral("150301"), 3, 57, 120, 4711, QStringLiteral("guid-1"),
                                                  ReportSystem::DK_SALE, QStringLiteral("00000000001234567890"), kTime,
                                                  QStringLiteral("2.99.9.9"));
    sale->setFiscalDocNum(15);
    sale->addUser(QStringLiteral("Иванова"), QStringLiteral("Кассир"), 0, false);
    sale->addCards({QStringLiteral("2001"), QString(), QStringLiteral("2002")});
    sale->addItem(line(QStringLiteral("1001"), QStringLiteral("4600000000017"), 8990, 2000, 17980, 990));
    sale->addService(ReceiptService(kTime, CashCurrency(23010), QStringLiteral("ARIFMETIKA"), 77, 2,
                                    QStringLiteral("555"), QStringLiteral("17"), QStringLiteral("Связь"),
                                    QStringLiteral("3"), QStringLiteral("Мобильная"), QStringLiteral("9161234567"),
                                    QStringLiteral("Оплата")));
    sale->setSubTotal(CashCurrency(40990));
    sale->setDiscountTotal(CashCurrency(990));
    sale->addPayment(QStringLiteral("Наличными"), CashCurrency(30000), 0, QString(), QString(), QString(), QString());
    sale->addPayment(QStringLiteral("Банковская карта"), CashCurrency(10000), 1, QStringLiteral("RRN7"), QString(),
                     QStringLiteral("A1"), QStringLiteral("4276********1234"));
    sale->addDiscountInfo(7, QStringLiteral("1001"), CashCurrency(500), CashQuantity(1000), 2, false, kTime);
    sale->addDiscountInfo(3, QStringLiteral("1001"), CashCurrency(490), CashQuantity(), 1, true, QDateTime());
    sale->addDiscountDescription(
        5, 1, QStringLiteral("Скидка по карте"), {QStringLiteral("2001"), QStringLiteral("2002")},
        {DocAdditionalInfo(CashCurrency(100000), QStringLiteral("от 1000"), QStringLiteral("Купон"),
                           QStringLiteral("Купон на 100"), 2)});
    sale->addDiscountDescription(6, 2, QStringLiteral("Акция"), {}, {});
    sale->setChangeRound(CashCurrency(30));
    ReceiptLoymax loymax;
    loymax.setPaymentTransactionId(123);
    loymax.setDiscountTransactionId(0);
    sale->setLoymax(loymax);
    sale->setGazpromTransactionId(QStringLiteral("777001"));
    sale->setManzanaUserStatus(QStringLiteral("Gold"));
    sale->setManzanaCard(QStringLiteral("MZ1"));
    sale->setCardHash(QStringLiteral("hash"));
    return sale;
}

// A Z report with totals, payments and the sales of two goods.
inline std::unique_ptr<ReportDocument> zReport()
{
    auto report = std::make_unique<ReportDocument>(QStringLiteral("150301"), 3, 60, 125, ReportSystem::DK_ZREPORT,
                                                   QStringLiteral("00000000001234567890"), kTime,
                                                   QStringLiteral("2.99.9.9"));
    report->setReportNumber(12);
    report->setDiscountTotal(CashCurrency(990));
    report->setChangeRound(CashCurrency(30));
    report->setSalesTotal(CashCurrency(40000));
    report->setRefundTotal(CashCurrency(8990));
    report->setSalesNumber(2);
    report->setRefundsNumber(1);
    report->addSalesPayment(QStringLiteral("Наличными"), CashCurrency(30000), 1, 0, 1);
    report->addSalesPayment(QStringLiteral("Банковская карта"), CashCurrency(10000), 1, 1, 2);
    report->addRefundPayment(QStringLiteral("Наличными"), CashCurrency(8990), 1, 0, 1);
    report->addSalesInfo(QStringLiteral("1001"), CashCurrency(17980), CashQuantity(2000));
    report->addSalesInfo(QStringLiteral("2002"), CashCurrency(8990), CashQuantity(1000));
    report->addUser(QStringLiteral("Иванова"), QStringLiteral("Кассир"), 480, true);
    report->addUser(QStringLiteral("Петрова"), QStringLiteral("Кассир"), 120, false);
    return report;
}

inline std::unique_ptr<CashInOutDocument> cashMovement(int type, int amount)
{
    auto document = std::make_unique<CashInOutDocument>(QStringLiteral("150301"), 3, 58, 121, type,
                                                        QStringLiteral("00000000001234567890"), kTime,
                                                        QStringLiteral("2.99.9.9"));
    document->setAmount(CashCurrency(amount));
    document->addUser(QStringLiteral("Иванова"), QStringLiteral("Кассир"), 0, false);
    return document;
}

inline QString jsonOf(const BaseDocument &document)
{
    return bsontext::json([&](bson_t *builder) { document.toBSON(builder); });
}

inline QByteArray bytesOf(const BaseDocument &document)
{
    return bsontext::bytes([&](bson_t *builder) { document.toBSON(builder); });
}

// A document of that kind read from the "doc" element at the text's start.
template <typename Document>
std::unique_ptr<Document> readXml(const QString &xml)
{
    auto document = std::make_unique<Document>();
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    document->readXml(reader);
    return document;
}

template <typename Document>
std::unique_ptr<Document> readBson(const QByteArray &bytes)
{
    auto document = std::make_unique<Document>();
    bson_t object;
    if (bson_init_static(&object, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())))
        document->fromBSON(&object);
    return document;
}

// A cash sale of one line, as a shift's store keeps one.
inline ReceiptDocument *oneLineSale(const QString &shift, int cash, int number, const QString &barcode, int kopecks)
{
    auto *sale = new ReceiptDocument(shift, cash, number, number, 0, QStringLiteral("guid-%1").arg(number),
                                     ReportSystem::DK_SALE, QString(), QDateTime(QDate(2026, 1, 1), QTime(10, number)),
                                     QString());
    sale->addItem(line(QStringLiteral("1001"), barcode, kopecks, 1000, kopecks, 0));
    sale->setSubTotal(CashCurrency(kopecks));
    sale->addPayment(QStringLiteral("Наличными"), CashCurrency(kopecks), 0, QString(), QString(), QString(), QString());
    return sale;
}

} // namespace documentcases
