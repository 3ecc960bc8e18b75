/*
 * Posts the receipt's marked goods as an XML document over HTTP and turns the reply into a stored
 * status, a slip text and one signal. sendRequest() checks the status, builds the document and
 * starts the post; slotRequestFinished() later parses the reply and moves the status on. The
 * stored status links the two: CancelPosted is set before a cancelling document is built, and read
 * again on the reply to tell which kind of request was answered. A receipt and a register number
 * must be set before anything can be posted.
 */
#include "exchange/egaismodule.h"

#include "core/httpexchange.h"
#include "core/identifiers.h"
#include "core/logexcerpt.h"
#include "core/logwriter.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegExp>
#include <QTextCodec>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace egais {

namespace {

// The EGAIS formats' own namespaces.
const QString kChequeNamespace = QStringLiteral("http://fsrar.ru/WEGAIS/ChequeV3");
const QString kDocumentNamespace = QStringLiteral("http://fsrar.ru/WEGAIS/WB_DOC_SINGLE_01");
const QString kSchemaInstanceNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kClientRefNamespace = QStringLiteral("http://fsrar.ru/WEGAIS/ClientRef_v2");
const QString kProductRefNamespace = QStringLiteral("http://fsrar.ru/WEGAIS/ProductRef_v2");

// This must not occur inside the document, since it marks where the multipart part ends.
const QByteArray kBoundary = QByteArrayLiteral("AyV04a");
// A cancelling document carries the receipt's number moved by this much.
constexpr quint64 kCancelNumberOffset = 1000000;
constexpr int kSignLength = 128;

} // namespace

Module::Module(QObject *parent)
    : QObject(parent)
    , m_logCodec(QTextCodec::codecForName("UTF-8"))
    , m_http(new HttpExchange(kMaxAnswerBytes, this))
    , m_uuid([] { return misc::createUuidString(QRegExp(QStringLiteral("[{}]")), false); })
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    m_url.setScheme(QStringLiteral("http"));
    m_url.setHost(QStringLiteral("localhost"));
    m_url.setPort(8080);
    m_url.setPath(QStringLiteral("/xml"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("ChequeV3"));
    m_url.setQuery(query);
    m_http->setTimeout(kTransferTimeoutMs);
    // This one connection serves every post, so the slot relies on m_waitingForAnswer and the
    // stored status, not on per-request data.
    connect(m_http, &HttpExchange::finished, this, &Module::slotRequestFinished);
}

Module::~Module() = default;

void Module::log(int level, const QString &message, const char *function) const
{
    logMessage(m_logCategory, level, message, QStringLiteral("egais::Module::%1").arg(QLatin1String(function)));
}

void Module::setTransferTimeout(int ms)
{
    m_http->setTimeout(ms);
}

void Module::setHost(const QString &host)
{
    m_url.setHost(host);
}

void Module::setPort(int port)
{
    m_url.setPort(port);
}

void Module::setReceipt(Receipt *receipt)
{
    m_receipt = receipt;
    pushSlip();
}

void Module::setStoragePath(const QString &path)
{
    m_storage.open(path);
    pushSlip();
}

// Runs after a change of receipt, of storage folder or of slip, so setReceipt() and
// setStoragePath() may come in either order. With no receipt the slip just stays in the storage
// until one is set.
void Module::pushSlip()
{
    if (m_receipt)
        m_receipt->setEgaisSlip(m_storage.slipText());
}

void Module::resetState()
{
    m_storage.reset();
}

bool Module::isManufacturerBarcode(const QString &text)
{
    // exactMatch() tests the whole text: exactly 8, 12, 13 or 14 digits pass, while an empty text
    // or 10 digits do not.
    return QRegExp(QStringLiteral("(\\d{8}|\\d{13}|\\d{12}|\\d{14})")).exactMatch(text);
}

QList<ReceiptItem> Module::alcoholItems() const
{
    QList<ReceiptItem> items;
    if (!m_receipt)
        return items;
    const Receipt::ItemMap byPosition = m_receipt->itemsByPosition(false);
    for (const ReceiptItem &item : byPosition) {
        if (item.exciseMark.isEmpty() || item.quantity.value() == 0)
            continue;
        // The price is changed on a copy, so the receipt keeps its own. chequeDocument() writes
        // goods.price, so a line priced 500 with a net price of 450 goes out as 450.
        ReceiptItem copy = item;
        const CashCurrency net = item.netPrice();
        if (copy.goods.price != net)
            copy.goods.price = net;
        items.append(copy);
    }
    return items;
}

QStringList Module::alcoholMarks() const
{
    QStringList marks;
    for (const ReceiptItem &item : alcoholItems())
        marks.append(item.exciseMark);
    return marks;
}

// Needs a receipt, which sendRequest() has checked. The identity and the date are asked for anew
// on each call, so two builds for the same receipt need not be identical.
QByteArray Module::chequeDocument(const QList<ReceiptItem> &items, bool cancel) const
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setCodec("UTF-8");
    w.writeStartDocument(QStringLiteral("1.0"), true);
    // Element names carry their prefix as plain text, so the writer does not declare it: the xmlns
    // attributes below must cover every prefix used in the document.
    w.writeStartElement(QStringLiteral("ns:Documents"));
    w.writeAttribute(QStringLiteral("xmlns:ck"), kChequeNamespace);
    w.writeAttribute(QStringLiteral("xmlns:ns"), kDocumentNamespace);
    w.writeAttribute(QStringLiteral("xmlns:xsi"), kSchemaInstanceNamespace);
    w.writeAttribute(QStringLiteral("xmlns:oref"), kClientRefNamespace);
    w.writeAttribute(QStringLiteral("xmlns:pref"), kProductRefNamespace);
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("ns:Owner"));
    w.writeTextElement(QStringLiteral("ns:FSRAR_ID"), m_fsrarId);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ns:Document"));
    w.writeStartElement(QStringLiteral("ns:ChequeV3"));
    w.writeTextElement(QStringLiteral("ck:Identity"), m_uuid());
    w.writeStartElement(QStringLiteral("ck:Header"));
    w.writeTextElement(QStringLiteral("ck:Date"), m_clock().toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")));
    w.writeTextElement(QStringLiteral("ck:Kassa"), m_kassa);
    w.writeTextElement(QStringLiteral("ck:Shift"), m_receipt->shiftId());
    // Widened to 64 bits before the offset is added, so the sum cannot overflow an int. Receipt 57
    // is cancelled under number 1000057.
    quint64 number = quint64(m_receipt->documentNumber());
    if (cancel)
        number += kCancelNumberOffset;
    w.writeTextElement(QStringLiteral("ck:Number"), QString::number(number));
    // A cancelled sale goes out with the refund type because sendRequest() has already stored
    // CancelPosted; the document must therefore be built after that change.
    const bool refund = isReturnReceipt(m_receipt->receiptType()) || m_storage.status() == Storage::CancelPosted;
    w.writeTextElement(QStringLiteral("ck:Type"), refund ? tr("Возврат") : tr("Продажа"));
    w.writeEndElement(); // ck:Header
    w.writeStartElement(QStringLiteral("ck:Content"));
    for (const ReceiptItem &item : items) {
        w.writeStartElement(QStringLiteral("ck:Bottle"));
        w.writeTextElement(QStringLiteral("ck:Barcode"), item.exciseMark);
        w.writeTextElement(QStringLiteral("ck:EAN"), item.barcode);
        w.writeTextElement(QStringLiteral("ck:Price"), item.goods.price.toString());
        w.writeEndElement();
    }
    w.writeEndElement(); // ck:Content
    w.writeEndElement(); // ns:ChequeV3
    w.writeEndElement(); // ns:Document
    w.writeEndElement(); // ns:Documents
    w.writeEndDocument();
    return xml;
}

// Returns true once the post has been started, which says nothing about the answer. A false return
// comes with a signal only when the register number is missing.
bool Module::sendRequest(bool cancel)
{
    const char *function = "sendRequest";
    log(LOG_DEBG, QStringLiteral("enter "), function);
    if (!m_receipt)
        return false;
    log(LOG_DEBG, QStringLiteral("storage Status: %1").arg(m_storage.status()), function);
    // Only one post can be open, as a reply is matched to its request by nothing more than the
    // waiting flag and the stored status.
    if (m_waitingForAnswer)
        return false;
    if (cancel) {
        // CancelPosted is accepted as well as Registered, so a cancellation can be repeated after
        // a restart. The waiting flag is not stored, so it starts out false then.
        const int status = m_storage.status();
        if (status != Storage::Registered && status != Storage::CancelPosted)
            return false;
        // Saved before the post, so a restart while the reply is pending still finds that a
        // cancellation was under way.
        m_storage.setStatus(Storage::CancelPosted);
    } else if (m_storage.status() != Storage::NotRegistered) {
        // Registered, CancelPosted and Cancelled all block a new sale or refund document until the
        // storage is reset.
        return false;
    }

    const QList<ReceiptItem> items = alcoholItems();
    if (items.isEmpty()) {
        log(LOG_INFO, tr("Алкогольные товары в чеке не найдены."), function);
        return false;
    }
    // The signal is emitted from inside this call, so a connected handler can run before the
    // caller sees the false result.
    if (m_kassa.isEmpty()) {
        const QString text = tr("Выполнение запроса невозможно: некорректный заводской номер ККМ.");
        log(LOG_ERRR, text, function);
        if (cancel)
            emit signalCancelReplyParsed(false, text);
        else
            emit signalDocumentReplyParsed(false, text);
        return false;
    }
    log(LOG_INFO, QStringLiteral("%1 alcoholItems in cheque").arg(items.size()), function);

    QByteArray body;
    // One form part: its header, an empty line, the document, then the boundary with two closing
    // dashes that ends the body.
    body += "--" + kBoundary + "\r\n";
    body += "content-disposition: ";
    body += "form-data; name=xml_file; filename=cheque.xml\r\n";
    body += "\r\n";
    body += chequeDocument(items, cancel);
    body += "\r\n";
    body += "--" + kBoundary + "--";
    // Asked first so that the whole body is not decoded to text when debug lines are not written.
    if (LogWriter::wouldWrite(LOG_DEBG))
        log(LOG_DEBG, m_logCodec->toUnicode(body), function);

    QNetworkRequest request(m_url);
    request.setRawHeader("Host", m_url.host().toUtf8());
    request.setRawHeader("Content-type", "multipart/form-data, boundary=" + kBoundary);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Accept", "*/*");
    // The exchange bounds the whole request (a module dripping bytes never
    // lets a limit of silence run out) and the reply's size.
    m_http->send(request, QNetworkAccessManager::PostOperation, body);
    // From here on slotRequestFinished() accepts a reply; without the flag it would drop it.
    m_waitingForAnswer = true;
    return true;
}

// Works in a fixed order: parse the reply, store the slip if approved, store the new status, then
// emit exactly one signal.
void Module::slotRequestFinished(QNetworkReply *reply)
{
    const char *function = "slotRequestFinished";
    const HttpExchange::Result answer = m_http->result(reply);
    // What came of the reply, within the cap; one cut short by the deadline
    // or the cap counts as a network error.
    const QByteArray body = answer.body;
    if (LogWriter::wouldWrite(LOG_DEBG))
        log(LOG_DEBG,
            QStringLiteral("EGAIS answer: %1 (%2 bytes)")
                .arg(QString::fromUtf8(misc::logExcerpt(body)))
                .arg(answer.received),
            function);
    log(LOG_DEBG, QStringLiteral("Waiting for answer: %1").arg(m_waitingForAnswer ? 1 : 0), function);
    // A reply that nobody waits for changes neither the status nor the slip, and emits nothing.
    if (!m_waitingForAnswer)
        return;
    m_waitingForAnswer = false;
    // Cleared so that an address or signature from an earlier reply cannot make an incomplete one
    // look approved.
    m_urlText.clear();
    m_sign.clear();

    bool approved = false;
    QString message;
    // A redirect without a network error is not a failure here: its body is parsed like an answer,
    // and ends as a refusal if the expected elements are absent.
    const bool failed = answer.error != QNetworkReply::NoError
        || (answer.outcome != HttpExchange::Answered && answer.outcome != HttpExchange::Redirected);
    if (failed) {
        QString errorText;
        // The body is searched even after a failure, as it may explain the error. An empty or
        // malformed body puts the reader in an error state, which makes atEnd() true and ends the
        // loop. If there are several error elements, the last one counts.
        QXmlStreamReader xml(body);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("error"))
                errorText = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        if (errorText.contains(QLatin1String("barcode="))) {
            // The pattern takes a mark of exactly 68 characters (2+21+1+1+1+1+10+31) that is
            // followed by a comma.
            QRegExp pattern(QStringLiteral("barcode=(\\d\\d\\w{21}\\d[0-1]\\d[0-3]\\d{10}\\w{31}),"));
            const QString mark = pattern.indexIn(errorText) >= 0 ? pattern.cap(1) : QString();
            // This text hides the outer answer, the HTTP result, within this block. Without a
            // receipt it stays empty and the message is just its heading.
            QString answer;
            if (m_receipt)
                m_receipt->removeItemByMark(mark, answer);
            message = tr("Отказано в регистрации товара:\n%1").arg(answer);
        } else {
            message = tr("Ошибка при регистрации алкогольной продукции в системе ЕГАИС. Необходимо удалить "
                         "алкогольную продукцию из чека или аннулировать чек целиком.\nОшибка: ");
            // The service's own error text is preferred. Otherwise the numeric network error is
            // shown in brackets, followed by the error string or, for an oversized reply, "The
            // reply passed 262144 bytes".
            if (!errorText.isEmpty())
                message += QStringLiteral("%1.").arg(errorText);
            else
                message += QStringLiteral("(%1) %2")
                               .arg(int(answer.error))
                               .arg(answer.outcome == HttpExchange::TooLarge
                                        ? QStringLiteral("The reply passed %1 bytes").arg(kMaxAnswerBytes)
                                        : answer.errorString);
        }
    } else {
        QString version;
        QXmlStreamReader xml(body);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // name() leaves out the namespace prefix, so the three elements are found under any
            // prefix, at any depth and in any order.
            const QStringRef name = xml.name();
            if (name == QLatin1String("url"))
                m_urlText = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (name == QLatin1String("sign"))
                m_sign = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (name == QLatin1String("ver"))
                version = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        // All three values are needed: a signature of 127 characters, an empty address or an
        // absent version each means a refusal. The version's value is not compared with anything.
        approved = m_sign.size() == kSignLength && !m_urlText.isEmpty() && !version.isEmpty();
        if (approved) {
            // slipText() uses the address and signature just parsed, and pushSlip() reads the
            // storage, so this order matters. An approved cancellation replaces the slip of the
            // sale.
            m_storage.setSlipText(slipText());
            pushSlip();
            message = tr("Получено одобрение от ЕГАИС");
        } else {
            message = tr("Получен отказ от ЕГАИС");
        }
    }
    log(approved ? LOG_INFO : LOG_ERRR, message, function);
    log(LOG_DEBG, QStringLiteral("storage Status: %1").arg(m_storage.status()), function);

    // Read before the status changes below, because the choice of signal depends on it too.
    const bool wasCancel = m_storage.status() == Storage::CancelPosted;
    // Approval moves 0 to 1, or 2 to 3. A refused cancellation goes from 2 back to 1, so it can be
    // tried again; a refused sale or refund clears the record, so the document can be posted anew.
    if (approved)
        m_storage.setStatus(wasCancel ? Storage::Cancelled : Storage::Registered);
    else if (wasCancel)
        m_storage.setStatus(Storage::Registered);
    else
        m_storage.reset();

    // Emitted last, so a handler sees the final status and may already start another request.
    if (wasCancel)
        emit signalCancelReplyParsed(approved, message);
    else
        emit signalDocumentReplyParsed(approved, message);
}

// Without a receipt the register and receipt numbers print as 0 and the shift as empty. The time
// is taken when the reply is handled, so it can be later than the document's ck:Date.
QString Module::slipText() const
{
    QString text;
    text += QStringLiteral("<center>%1\n").arg(m_organization);
    // Both values go into one arg() call, so a percent sign in the first is not taken for a
    // placeholder.
    text += tr("ИНН: %1 КПП: %2\n").arg(m_inn, m_kpp);
    const int cashNumber = m_receipt ? m_receipt->cashNumber() : 0;
    const QString shift = m_receipt ? m_receipt->shiftId() : QString();
    const int number = m_receipt ? m_receipt->documentNumber() : 0;
    text += tr("Касса: %1 Смена: %2\n").arg(QString::number(cashNumber), shift);
    text += tr("Чек: %1 Дата: %2\n \n").arg(QString::number(number), m_clock().toString(QStringLiteral("dd-MM-yyyy hh:mm")));
    text += QStringLiteral("<qrcode>%1</qrcode>\n").arg(m_urlText);
    text += QStringLiteral("%1\n \n").arg(m_urlText);
    text += QStringLiteral("%1\n").arg(m_sign);
    return text;
}

} // namespace egais
