/*
 * Plays the register's end of the line: it separates single control bytes from command frames,
 * checks the frames, runs them against a receipt, shift and drawer held in memory, and sends the
 * answers. A receipt moves through document states: 1 when opened, 2 with items, 4 once payments
 * begin, 8 when booked but not finished, and 0 when closed. An answer that was held back stays
 * stored and is repeated at each ENQ until the host acknowledges it. Faults are injected before
 * execution or on the finished answer.
 */
#include "piritsim/piritsimulator.h"

#include <QTextCodec>
#include <QTimer>

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char SYN = 0x16;
constexpr char FS = 0x1C;

// Error codes the simulated register answers with.
constexpr int E_OK = 0x00;
constexpr int E_WRONG_STATE = 0x01;   // not possible in this state
constexpr int E_UNKNOWN = 0x02;       // no such command
constexpr int E_BAD_FORMAT = 0x03;    // a field is missing or wrong
constexpr int E_PASSWORD = 0x06;      // wrong communication password
constexpr int E_PAPER = 0x08;         // paper out

// Keeps the low byte and writes lower-case digits; answerFrame() turns them into upper case.
QByteArray hex2(int v)
{
    return QByteArray::number(v & 0xFF, 16).rightJustified(2, '0');
}

quint8 xorOf(const char *p, int n)
{
    quint8 x = 0;
    for (int i = 0; i < n; ++i)
        x ^= quint8(p[i]);
    return x;
}

// The lookup by name is done once. The codec belongs to Qt and must not be deleted.
QTextCodec *ibm866()
{
    static QTextCodec *const codec = QTextCodec::codecForName("IBM 866");
    return codec;
}

// "123.45", ".05", "-.05" as a count of hundredths (places 2) or thousandths (3).
qint64 scaled(const QByteArray &text, int places, bool *ok)
{
    // The sign is removed first so that "-.05" splits into an empty whole part and "05", and the
    // result -5 gets its sign at the end.
    QByteArray t = text.trimmed();
    const bool negative = t.startsWith('-');
    if (negative)
        t.remove(0, 1);
    const int dot = t.indexOf('.');
    QByteArray whole = dot < 0 ? t : t.left(dot);
    QByteArray frac = dot < 0 ? QByteArray() : t.mid(dot + 1);
    *ok = frac.size() <= places && (whole.size() + frac.size()) > 0;
    // Filling on the right gives the digits their weight: "1.5" with three places becomes 1 and
    // "500", so 1500. More digits than places were refused above, not rounded.
    frac = frac.leftJustified(places, '0');
    bool ok1 = true, ok2 = true;
    const qint64 w = whole.isEmpty() ? 0 : whole.toLongLong(&ok1);
    const qint64 f = frac.toLongLong(&ok2);
    *ok = *ok && ok1 && ok2;
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const qint64 v = w * scale + f;
    return negative ? -v : v;
}

// Below one rouble there is no leading zero: 5 gives ".05" and 0 gives ".00", a form scaled()
// reads back.
QByteArray money(qint64 kopecks)
{
    QByteArray digits = QByteArray::number(kopecks < 0 ? -kopecks : kopecks).rightJustified(2, '0');
    digits.insert(digits.size() - 2, '.');
    return kopecks < 0 ? "-" + digits : digits;
}

bool changesState(int command)
{
    return !(command <= 0x03 || command == 0x13 || command == 0x78);
}

// These types need items and payments to balance at the close. Types 2 and 7 are booked as sales
// there, 3 and 6 as refunds.
bool isFiscalType(int type)
{
    return type == 2 || type == 3 || type == 6 || type == 7;
}

} // namespace

PiritSimulator::PiritSimulator(QObject *parent) : QObject(parent)
{
    connect(&m_line, &SimLine::received, this, &PiritSimulator::onReceived);
}

// Each item is rounded to a whole kopeck before adding, so 3.33 times 1.5 counts as 500. The
// discount is not taken off here.
qint64 PiritSimulator::receiptTotal() const
{
    qint64 total = 0;
    for (const Item &item : m_items)
        total += (item.price * item.quantityMilli + 500) / 1000;
    return total;
}

qint64 PiritSimulator::paid() const
{
    return m_payments[0] + m_payments[1] + m_payments[2] + m_payments[3];
}

// Prepares a finished answer as if an earlier exchange had been left open; the next ENQ brings it
// out.
void PiritSimulator::setStaleAnswer(int command)
{
    m_stale = answerFrame(command, E_OK, {});
}

// Overwrites an earlier entry for the command, its remaining count included.
void PiritSimulator::failCommand(int command, int error, int times)
{
    m_failures[command] = Failure{error, times};
}

// Input is buffered across calls, since a frame may arrive in pieces and control bytes may stand
// before or after it.
void PiritSimulator::onReceived(const QByteArray &bytes)
{
    m_input.append(bytes);
    while (!m_input.isEmpty()) {
        const char c = m_input.at(0);
        if (c == STX) {
            const int etx = m_input.indexOf(ETX);
            // Two check bytes follow ETX, so with ETX at offset 8 a frame is complete at 11 bytes.
            if (etx < 0 || etx + 2 >= m_input.size())
                return; // the rest of the frame is still on the line
            const QByteArray frame = m_input.left(etx + 3);
            m_input.remove(0, etx + 3);
            handleFrame(frame);
            continue;
        }
        // A byte outside a frame is used up here whether known or not; otherwise an unknown one
        // would keep the loop spinning.
        m_input.remove(0, 1);
        if (c == ENQ) {
            ++m_enqs;
            // Being busy takes precedence over a stored answer. With no answer delay the flag is
            // set and cleared inside handleFrame(), so SYN belongs to delayed commands.
            if (m_busy) {
                m_line.send(QByteArray(1, SYN));
            } else if (!m_stale.isEmpty()) {
                m_line.send(QByteArray(1, NAK) + m_stale);
                ++m_naksSent;
            } else {
                m_line.send(QByteArray(1, ACK));
            }
        } else if (c == ACK) {
            ++m_acksReceived;
            // The host's ACK is what releases the stored answer; sending it above does not.
            m_stale.clear();
        } else if (c == NAK) {
            ++m_naksReceived;
        }
    }
}

// Refuses a frame with NAK when it is damaged or a fault asks for it, and with an error answer
// when the password is wrong. Past that, the command runs at once or after the delay.
void PiritSimulator::handleFrame(const QByteArray &frame)
{
    // STX, password (4), id, command (2), data, ETX, check (2).
    bool ok = false;
    const int check = frame.right(2).toInt(&ok, 16);
    // The XOR covers everything after STX up to and including ETX: 8 bytes in the shortest frame
    // of 11.
    if (frame.size() < 11 || !ok || check != xorOf(frame.constData() + 1, frame.size() - 3)) {
        m_line.send(QByteArray(1, NAK));
        ++m_naksSent;
        return;
    }
    // These frames are good but are turned away before the log, so they do not appear among the
    // received commands.
    if (m_nakFrames > 0) {
        --m_nakFrames;
        m_line.send(QByteArray(1, NAK));
        ++m_naksSent;
        return;
    }
    const int command = frame.mid(6, 2).toInt(&ok, 16);
    // Takes away 8 bytes in front (STX, password, id, command) and 3 behind (ETX, check).
    QByteArray data = frame.mid(8, frame.size() - 11);
    QList<QByteArray> fields;
    if (!data.isEmpty()) {
        fields = data.split(FS);
        // Each field is closed by FS, so split() yields one empty piece too many. Removing just
        // that one keeps a field that was sent empty: "a", FS, FS gives "a" and "".
        if (data.endsWith(FS))
            fields.removeLast();
    }
    m_received.append(command);
    emit frameReceived(command);
    if (frame.mid(1, 4) != m_password) {
        answer(command, E_PASSWORD, {});
        return;
    }
    m_busy = true;
    // Captures copies, as a delayed run starts after this method has returned.
    auto run = [this, command, fields] {
        QList<QByteArray> out;
        const int error = execute(command, fields, out);
        m_line.endAnswer();
        // Cleared before the answer is sent, so an ENQ following that answer is no longer met with
        // SYN.
        m_busy = false;
        answer(command, error, out);
    };
    m_line.addAnswerDelay(m_answerDelayMs);
    m_line.beginAnswer();
    if (m_answerDelayMs <= 0)
        run();
    else
        QTimer::singleShot(m_answerDelayMs, this, run);
}

// The first body byte is fixed; the id of the request is not repeated. Each field, the last one
// too, ends with FS, and the check includes ETX but not STX.
QByteArray PiritSimulator::answerFrame(int command, int error, const QList<QByteArray> &fields) const
{
    QByteArray body;
    body.append(char(0x22));
    body.append(hex2(command).toUpper());
    body.append(hex2(error).toUpper());
    for (const QByteArray &f : fields) {
        body.append(f);
        body.append(FS);
    }
    body.append(ETX);
    return QByteArray(1, STX) + body + hex2(xorOf(body.constData(), body.size())).toUpper();
}

// Applies the faults meant for answers, after the command has run. They are switched off with -1,
// because 0 is a command of its own.
void PiritSimulator::answer(int command, int error, const QList<QByteArray> &fields)
{
    QList<QByteArray> out = fields;
    if (command == m_truncateCommand) {
        m_truncateCommand = -1;
        // Fields are dropped before the frame is built, so the short answer still has a valid
        // check.
        out = out.mid(0, m_truncateFields);
    }
    QByteArray frame = answerFrame(command, error, out);
    if (command == m_replaceCommand) {
        m_replaceCommand = -1;
        frame = m_replacement;
    }
    if (command == m_loseCommand) {
        m_loseCommand = -1;
        // The stored frame already includes a truncation or replacement, and it leaves the
        // corruption counter untouched.
        m_stale = frame; // it waits for an ENQ
        return;
    }
    if (m_corruptAnswers > 0) {
        --m_corruptAnswers;
        // Changes the last check digit to one that is certain to differ.
        frame[frame.size() - 1] = frame.at(frame.size() - 1) == '0' ? '1' : '0';
    }
    m_line.send(frame);
}

QList<QByteArray> PiritSimulator::statusFields() const
{
    int flags = 0;
    if (m_needBeginWork)
        flags |= 0x01;
    if (m_shiftOpen)
        flags |= 0x04;
    if (m_shiftOver24h)
        flags |= 0x08;
    // The type takes the low four bits and the state the bits above: type 2 in state 4 is 0x42,
    // sent in decimal as "66".
    const int document = (m_documentType & 0x0F) | ((m_documentState & 0xFF) << 4);
    return {"0", QByteArray::number(flags), QByteArray::number(document)};
}

// Tests injected failures first and paper second, then runs the queries in one switch and the
// changing commands in another. Queries return directly, so they do not reach the counters at the
// end.
int PiritSimulator::execute(int command, const QList<QByteArray> &fields, QList<QByteArray> &out)
{
    auto failure = m_failures.find(command);
    if (failure != m_failures.end() && failure->times > 0) {
        const int error = failure->error;
        if (--failure->times == 0)
            m_failures.erase(failure);
        return error;
    }
    const bool prints = command == 0x20 || command == 0x21 || command == 0x31 || command == 0x40
                        || command == 0x41 || command == 0x42 || command == 0x49;
    if (command == m_paperOutCommand) {
        m_paperOutCommand = -1;
        // The flag outlasts this command: later printing commands fail too, while those that print
        // nothing go on working.
        m_paperOut = true;
    }
    if (prints && m_paperOut)
        return E_PAPER;
    // A field left out by the host reads as empty, so the cases below need no length checks.
    const auto field = [&fields](int i) { return i < fields.size() ? fields.at(i) : QByteArray(); };
    const auto text = [&field](int i) { return ibm866()->toUnicode(field(i)); };
    bool ok = true;
    int error = E_OK;
    switch (command) {
    case 0x00:
        out = statusFields();
        return E_OK;
    case 0x01: {
        const int n = field(0).toInt();
        out << field(0);
        switch (n) {
        case 1:
        case 2:
            out << QByteArray::number(m_fiscalDocuments);
            break;
        case 3:
            for (qint64 v : m_sales)
                out << money(v);
            break;
        case 5:
            for (qint64 v : m_refunds)
                out << money(v);
            break;
        case 7:
            out << QByteArray::number(m_fiscalDocuments) << QByteArray::number(m_documentCounter);
            break;
        case 9:
            out << money(m_discountTotal);
            break;
        default:
            return E_BAD_FORMAT;
        }
        return E_OK;
    }
    case 0x02: {
        const int n = field(0).toInt();
        out << field(0);
        switch (n) {
        case 1: out << "12345678"; break;
        case 2: out << "665"; break;
        case 7: out << money(m_drawer); break;
        // The number the next document will get, not that of the last one.
        case 8: out << QByteArray::number(m_documentCounter + 1); break;
        case 21: out << QByteArray::number(m_modelCode); break;
        default: return E_BAD_FORMAT;
        }
        return E_OK;
    }
    case 0x03:
        out << field(0) << money(receiptTotal()) << money(m_discount);
        return E_OK;
    case 0x13:
        out << now().date().toString(QStringLiteral("ddMMyy")).toLatin1() << now().time().toString(QStringLiteral("hhmmss")).toLatin1();
        return E_OK;
    case 0x78:
        out << field(0) << "9999078900012345";
        return E_OK;
    default:
        break;
    }

    // Commands that change the register.
    switch (command) {
    case 0x10:
        m_needBeginWork = false;
        break;
    case 0x14: {
        // Qt reads a two-digit year as 19yy, so "050324" first becomes 5 March 1924 and needs the
        // hundred years.
        const QDate d = QDate::fromString(QString::fromLatin1(field(0)), QStringLiteral("ddMMyy")).addYears(100);
        const QTime t = QTime::fromString(QString::fromLatin1(field(1)), QStringLiteral("hhmmss"));
        if (!d.isValid() || !t.isValid())
            return E_BAD_FORMAT;
        setClock(QDateTime(d, t));
        break;
    }
    case 0x20:
        if (m_documentType != 0)
            return E_WRONG_STATE;
        ++m_documentCounter;
        break;
    // Ends the shift but leaves the sales, refund and drawer totals standing.
    case 0x21:
        if (m_documentType != 0 || !m_shiftOpen)
            return E_WRONG_STATE;
        m_shiftOpen = false;
        m_shiftOver24h = false;
        ++m_documentCounter;
        break;
    case 0x23:
        if (m_shiftOpen || m_documentType != 0)
            return E_WRONG_STATE; // a second shift
        m_shiftOpen = true;
        ++m_documentCounter;
        break;
    // Checked for an open fiscal document and counted, with no other effect on the state.
    case 0x24:
    case 0x57:
        if (!isFiscalType(m_documentType))
            return E_WRONG_STATE;
        break;
    case 0x30: {
        const int type = field(0).toInt(&ok);
        if (!ok || type < 1 || type > 7)
            return E_BAD_FORMAT;
        if (m_documentType != 0 || m_needBeginWork)
            return E_WRONG_STATE;
        if (type != 1 && !m_shiftOpen)
            m_shiftOpen = true; // a fiscal document opens the shift
        m_documentType = type;
        m_documentState = 1;
        // Closing a document leaves its items, discount and payments behind, so they are reset
        // when the next one opens.
        m_items.clear();
        m_discount = 0;
        for (qint64 &p : m_payments)
            p = 0;
        break;
    }
    case 0x31: {
        if (m_documentType == 0)
            return E_WRONG_STATE;
        // Remembered because m_documentType is set back to 0 before the answer fields are chosen.
        const int type = m_documentType;
        // State 8: registered already, the close only finishes the printing.
        const bool registered = m_documentState == 8;
        if (isFiscalType(type) && !registered) {
            const qint64 due = receiptTotal() - m_discount;
            if (paid() < due)
                return E_WRONG_STATE; // paid short
            // Change is given in cash, so it comes off payment kind 0 alone: 95.00 due and 100.00
            // paid in cash book 9500 as sales and add 9500 to the drawer.
            const qint64 change = paid() - due;
            for (int i = 0; i < 4; ++i)
                (type == 2 || type == 7 ? m_sales : m_refunds)[i] += m_payments[i] - (i == 0 ? change : 0);
            m_drawer += (type == 2 || type == 7 ? 1 : -1) * (m_payments[0] - change);
            m_discountTotal += m_discount;
            ++m_fiscalDocuments;
            ++m_fpd;
            // The money is booked by now, but the document stays open in state 8. The next 0x31
            // skips the booking and does just the part below, so nothing is counted twice.
            if (m_unfinishedClose) {
                m_unfinishedClose = false;
                m_documentState = 8;
                return E_PAPER;
            }
        }
        if (modelYear() >= 2016)
            m_lastAddress = text(1);
        ++m_documentCounter;
        m_documentType = 0;
        m_documentState = 0;
        if (isFiscalType(type) && modelYear() >= 2016) {
            // The counter was raised above, so the answer carries the number of this very
            // document.
            const QString done = QString::fromUtf8("ФД № %1 ФПД %2").arg(m_documentCounter).arg(m_fpd);
            out << QByteArray::number(m_documentCounter) << QByteArray() << ibm866()->fromUnicode(done);
        }
        break;
    }
    // Drops the open document without booking it, yet it still uses up a document number.
    case 0x32:
        if (m_documentType == 0)
            return E_WRONG_STATE;
        m_documentType = 0;
        m_documentState = 0;
        m_items.clear();
        ++m_documentCounter;
        break;
    case 0x40:
        if (m_documentType != 1)
            return E_WRONG_STATE;
        m_printed << text(0);
        break;
    case 0x49:
        if (m_documentType == 0 || m_documentType == 1)
            return E_WRONG_STATE;
        m_printed << text(2);
        break;
    // Accepted in any state and counted, but nothing of them is kept.
    case 0x41:
    case 0x44:
    case 0x58:
    case 0x80:
    case 0x82:
        break;
    case 0x42:
    case 0x43: {
        if (!isFiscalType(m_documentType))
            return E_WRONG_STATE; // an item with no open receipt
        // The first payment sets state 4, which closes the receipt to further items and removals.
        if (m_documentState > 2)
            return E_WRONG_STATE; // payments have begun
        bool okq = false, okp = false;
        Item item;
        item.name = text(0);
        item.quantityMilli = scaled(field(2), 3, &okq);
        item.price = scaled(field(3), 2, &okp);
        item.tax = field(4).toInt();
        item.section = field(6).toInt();
        if (!okq || !okp || item.quantityMilli <= 0)
            return E_BAD_FORMAT;
        if (command == 0x42) {
            m_items.append(item);
        } else {
            // Removes the first item with the same name, price and quantity; tax and section are
            // not compared. A part of a quantity cannot be taken back.
            int found = -1;
            for (int i = 0; i < m_items.size() && found < 0; ++i)
                if (m_items.at(i).name == item.name && m_items.at(i).price == item.price
                    && m_items.at(i).quantityMilli == item.quantityMilli)
                    found = i;
            if (found < 0)
                return E_WRONG_STATE;
            m_items.removeAt(found);
        }
        m_documentState = 2;
        break;
    }
    case 0x45: {
        if (!isFiscalType(m_documentType))
            return E_WRONG_STATE;
        const qint64 amount = scaled(field(2), 2, &ok);
        if (!ok || amount < 0 || amount > receiptTotal())
            return E_BAD_FORMAT;
        // Replaces an earlier discount instead of adding to it. The bound keeps the amount due
        // from going below zero at this point.
        m_discount = amount;
        break;
    }
    case 0x47: {
        if (!isFiscalType(m_documentType))
            return E_WRONG_STATE;
        const int type = field(0).toInt(&ok);
        const qint64 amount = scaled(field(1), 2, &ok);
        if (!ok || type < 0 || type > 3 || amount < 0)
            return E_BAD_FORMAT;
        // Several payments of one kind add up. Whether they suffice is tested when the document is
        // closed.
        m_payments[type] += amount;
        m_documentState = 4;
        break;
    }
    case 0x48: {
        if (m_documentType != 4 && m_documentType != 5)
            return E_WRONG_STATE;
        const qint64 amount = scaled(field(1), 2, &ok);
        if (!ok || amount < 0)
            return E_BAD_FORMAT;
        // Cash cannot be taken out beyond what the drawer holds. The drawer moves right here, not
        // at the close.
        if (m_documentType == 5 && amount > m_drawer)
            return E_WRONG_STATE;
        m_drawer += m_documentType == 4 ? amount : -amount;
        break;
    }
    case 0x79: {
        const int sub = field(0).toInt();
        if (sub == 1)
            out << "1" << "1" << "15" << "0" << "1" << "0";
        else if (sub != 2 && sub != 15)
            return E_BAD_FORMAT;
        else
            out << field(0);
        break;
    }
    default:
        return E_UNKNOWN;
    }
    // Refusals have returned from inside the switch, so what is counted here was carried out.
    if (changesState(command) && error == E_OK) {
        ++m_executedChanges;
        ++m_executed[command];
    }
    return error;
}
