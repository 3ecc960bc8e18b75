#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QTextCodec;

// One line of a Mercury document.
struct MercuryDocProperty
{
    int kind = 0;
    quint16 flags = 0;
    int column = 0;
    int line = 0;
    QByteArray text; // encoded for the device
};

// The fiscal document the driver builds in memory and sends with one 'S'.
class MercuryDocument
{
public:
    enum DocType {
        DT_NONE = -1, // no fiscal document: printed as text
        DT_SALE = 0,
        DT_REFUND = 1,
        DT_REFUND_NON_CASH = 12
    };
    enum Mode {
        MODE_DOCUMENT = 14,
        MODE_CANCEL = 18,
        MODE_INITIAL = 20
    };
    enum Kind {
        PK_HEADER_TEXT = 0,
        PK_HEADER_1 = 1, // ..4: header lines the device does not print itself
        PK_NUMBER = 5,
        PK_CASHIER = 6,
        PK_DATE = 7,
        PK_TIME = 8,
        PK_HEADER_RIGHT = 10,
        PK_ITEM = 11,
        PK_TOTAL = 12,
        PK_PAYMENT = 13,
        PK_CHANGE = 14,
        PK_DISCOUNT = 21,
        PK_FREE_TEXT = 99
    };
    static constexpr int kItemLineWidth = 45;
    static constexpr int kTextWidth = 40;

    explicit MercuryDocument(int type = DT_SALE, int mode = MODE_INITIAL);

    int docType() const { return m_docType; }
    int documentMode() const { return m_documentMode; }
    int size() const { return m_properties.size(); }

    void append(int kind, quint16 flags, int column, int line, const QByteArray &text = QByteArray());
    void addFreeText(const QByteArray &text);
    void addItemLine(const QByteArray &line, bool voided, int b);
    void addDiscountLine(const QByteArray &amount, int a);
    void addTotalLine();
    void addPayment(int index, const QByteArray &amount);
    // headerFlags: the device prints header line k+1 itself.
    void resetForDocument(int type, const bool headerFlags[4], int mode);
    void resetForCancel();
    // A document for printing texts only.
    void resetForText() { m_properties.clear(); m_docType = DT_NONE; }
    QList<MercuryDocProperty> properties() const { return m_properties; }

    // The 45-byte item line: department, "1", quantity, price or amount.
    static QByteArray itemLine(int department, const QString &quantity, const QString &price);
    // The line of a cash-in or cash-out: only the amount, in the price part.
    static QByteArray amountLine(const QString &amount);

private:
    int m_docType;
    int m_documentMode;
    QList<MercuryDocProperty> m_properties;
};

// The data of the 'S' command for a document (empty for DT_NONE).
QByteArray mercuryDocumentData(const MercuryDocument &document);
// The frame for a document: 'S', or 'D' without data for DT_NONE.
QByteArray buildMercuryDocument(const MercuryDocument &document, const QByteArray &password);
