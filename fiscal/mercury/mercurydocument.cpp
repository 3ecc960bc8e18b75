#include "fiscal/mercury/mercurydocument.h"

#include "fiscal/mercury/mercurycommands.h"

namespace {

QByteArray part(const QByteArray &bytes, int width)
{
    QByteArray out = bytes.left(width);
    out.append(QByteArray(width - out.size(), mercury::NUL));
    return out;
}

} // namespace

MercuryDocument::MercuryDocument(int type, int mode) : m_docType(type), m_documentMode(mode) {}

void MercuryDocument::append(int kind, quint16 flags, int column, int line, const QByteArray &text)
{
    m_properties.append(MercuryDocProperty{kind, flags, column, line, text});
}

void MercuryDocument::addFreeText(const QByteArray &text)
{
    append(PK_FREE_TEXT, 0x8020, 0, size(), text);
}

void MercuryDocument::addItemLine(const QByteArray &line, bool voided, int b)
{
    append(PK_ITEM, quint16((b << 8) | (voided ? 0x2A : 0x22)), 0, size(), line);
}

void MercuryDocument::addDiscountLine(const QByteArray &amount, int a)
{
    append(PK_DISCOUNT, quint16(a * 256 + 0xA1), 0, size(), amount);
}

void MercuryDocument::addTotalLine()
{
    append(PK_TOTAL, 0x20, 0, size());
}

void MercuryDocument::addPayment(int index, const QByteArray &amount)
{
    if (m_docType == DT_SALE) {
        if (index != 0) {
            append(PK_PAYMENT, 0x22, 0, size(), amount);
        } else {
            append(PK_PAYMENT, 0x20, 0, size(), amount);
            append(PK_CHANGE, 0x8020, 0, size());
        }
    } else if (m_docType == DT_REFUND && index != 0) {
        m_docType = DT_REFUND_NON_CASH;
    }
}

void MercuryDocument::resetForDocument(int type, const bool headerFlags[4], int mode)
{
    m_properties.clear();
    m_docType = type;
    m_documentMode = mode;
    int h = 0;
    for (int k = 0; k < 4; ++k) {
        if (!headerFlags[k]) {
            append(PK_HEADER_1 + k, 0x20, 0, k);
            ++h;
        }
    }
    append(PK_HEADER_TEXT, 0x8020, 0, h);
    append(PK_HEADER_RIGHT, 0x8020, 22, h);
    append(PK_NUMBER, 0x20, 0, h + 1);
    append(PK_DATE, 0x20, 0, h + 2);
    append(PK_TIME, 0x20, 20, h + 2);
    append(PK_CASHIER, 0x20, 0, h + 3);
}

void MercuryDocument::resetForCancel()
{
    m_properties.clear();
    m_docType = DT_SALE;
    m_documentMode = MODE_CANCEL;
}

QByteArray MercuryDocument::itemLine(int department, const QString &quantity, const QString &price)
{
    return part(QByteArray::number(department), 3) + part("1", 7) + part(QByteArray(), 6)
           + part(quantity.toLatin1(), 12) + part(price.toLatin1(), 12) + part(QByteArray(), 5);
}

QByteArray MercuryDocument::amountLine(const QString &amount)
{
    return part(QByteArray(), 3 + 7 + 6 + 12) + part(amount.toLatin1(), 12) + part(QByteArray(), 5);
}

QByteArray mercuryDocumentData(const MercuryDocument &document)
{
    if (document.docType() == MercuryDocument::DT_NONE)
        return QByteArray();
    const QList<MercuryDocProperty> properties = document.properties();
    QByteArray data = mercuryHexField(document.docType(), 1) + mercuryDecField(document.documentMode(), 2)
                      + mercuryDecField(properties.size(), 3);
    for (const MercuryDocProperty &p : properties) {
        data += mercuryDecField(p.kind, 2);
        data += mercuryBytesField(QByteArray::number(p.flags, 16).rightJustified(4, '0'), 4);
        data += mercuryDecField(p.column, 2);
        data += mercuryDecField(p.line, 3);
        if (p.kind == MercuryDocument::PK_ITEM) {
            data += mercuryBytesField(p.text, MercuryDocument::kItemLineWidth);
        } else {
            QByteArray text = p.text;
            for (char &c : text) {
                if (quint8(c) < 0x20 || quint8(c) == 0x7F)
                    c = ' ';
            }
            data += mercuryBytesField(QByteArray(), 4) + mercuryBytesField(text, MercuryDocument::kTextWidth);
        }
    }
    return data;
}

QByteArray buildMercuryDocument(const MercuryDocument &document, const QByteArray &password)
{
    if (document.docType() == MercuryDocument::DT_NONE)
        return mercuryStatusFrame(password);
    return makeMercuryFrame(MC_DOCUMENT, password, mercuryDocumentData(document));
}
