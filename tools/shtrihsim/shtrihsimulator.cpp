#include "shtrihsimulator.h"

#include <QDate>
#include <QTextCodec>
#include <QTime>
#include <QTimer>

#include <cstring>

namespace {

constexpr char STX = 0x02;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

// Errors the simulated device answers with.
constexpr int E_OK = 0x00;
constexpr int E_BAD_LENGTH = 0x09;      // command shorter than its layout
constexpr int E_NO_CASH = 0x46;         // cash out above the drawer
constexpr int E_WRONG_RECEIPT = 0x49;   // operation not allowed in this receipt type
constexpr int E_RECEIPT_OPEN = 0x4A;    // receipt open: operation impossible
constexpr int E_PAYMENT_SHORT = 0x45;   // payments below the total
constexpr int E_PASSWORD = 0x4F;        // wrong password
constexpr int E_RECEIPT_CLOSED = 0x55;  // receipt closed: operation impossible
constexpr int E_NO_PAPER = 0x6B;        // no receipt tape
constexpr int E_WRONG_MODE = 0x73;      // not supported in this mode
constexpr int E_UNSUPPORTED = 0x37;     // command not supported

// Supply voltages the short status reports (the device's own units).
constexpr int kBatteryVoltage = 0x9B;
constexpr int kSupplyVoltage = 0xB4;

constexpr int CASH_REGISTER = 241;
// The shift's cash-ins and cash-outs; the Z report starts them again.
constexpr int CASH_IN_REGISTER = 242;
constexpr int CASH_OUT_REGISTER = 243;
// Registers of the open receipt: 4(d - 1) + t holds department d's sum of
// operation t (0 sale, 1 purchase, 2 sale return, 3 purchase return);
// 64 + t the receipt's discounts of operation t.
constexpr int RECEIPT_DEPARTMENTS = 0;
constexpr int RECEIPT_DISCOUNTS = 64;
constexpr int RECEIPT_REGISTERS_END = 68;

quint64 le(const QByteArray &b, int offset, int count)
{
    quint64 v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(offset + i));
    return v;
}

void put(QByteArray &d, quint64 v, int count)
{
    for (int i = 0; i < count; ++i)
        d.append(char((v >> (8 * i)) & 0xFF));
}

QString tableKey(int t, int r, int f)
{
    return QStringLiteral("%1,%2,%3").arg(t).arg(r).arg(f);
}

int commandOf(const QByteArray &body)
{
    const int b0 = quint8(body.at(0));
    if ((b0 == 0xFF || b0 == 0xFE) && body.size() > 1)
        return (b0 << 8) | quint8(body.at(1));
    return b0;
}

} // namespace

ShtrihSimulator::ShtrihSimulator(QObject *parent)
    : QObject(parent)
{
    m_modelName = QString::fromUtf8("ШТРИХ-М-01Ф");
    connect(&m_line, &SimLine::received, this, [this](const QByteArray &bytes) {
        for (char byte : bytes)
            handleByte(byte);
    });
    // The cashier name field the driver writes before reports and receipts.
    setTableField(2, 30, 2, QByteArray(21, '\0'));
}

ShtrihSimulator::~ShtrihSimulator()
{
    stop();
}

void ShtrihSimulator::setModel(int modelNumber, const QString &name)
{
    m_modelNumber = modelNumber;
    m_modelName = name;
}

void ShtrihSimulator::setFirmware(const QByteArray &version2, int build, int day, int month, int year2)
{
    m_fwVersion = version2.leftJustified(2, ' ', true);
    m_fwBuild = build;
    m_fwDay = day;
    m_fwMonth = month;
    m_fwYear = year2;
}

void ShtrihSimulator::setTableField(int table, int row, int field, const QByteArray &value)
{
    m_tables[tableKey(table, row, field)] = value;
}

QByteArray ShtrihSimulator::tableField(int table, int row, int field) const
{
    return m_tables.value(tableKey(table, row, field));
}

bool ShtrihSimulator::shiftOpen() const
{
    return m_shiftOpen;
}

void ShtrihSimulator::setShiftOpen(bool open)
{
    m_shiftOpen = open;
    if (open && m_mode == 4)
        m_mode = 2;
    else if (!open && (m_mode == 2 || m_mode == 3))
        m_mode = 4;
}

QList<int> ShtrihSimulator::receivedCommands() const
{
    QList<int> list;
    for (const QByteArray &b : m_bodies)
        list << commandOf(b);
    return list;
}

int ShtrihSimulator::countReceived(int command) const
{
    int n = 0;
    for (const QByteArray &b : m_bodies)
        n += commandOf(b) == command ? 1 : 0;
    return n;
}

void ShtrihSimulator::setOldAnswer(int command, int error)
{
    m_pending = answerFrame(command, error, QByteArray());
    m_pendingSent = false;
}

void ShtrihSimulator::setRemoteMarkCheckResult(quint8 result, quint8 code)
{
    // Local result, reason and mark type as by default, then the online part.
    m_markCheckAnswer = QByteArray("\x00\x0F\x00\x01", 4);
    m_markCheckAnswer.append(char(code)).append(char(result));
}

void ShtrihSimulator::failCommand(int command, int error, int times)
{
    m_failures[command] = Failure{error, times};
}

void ShtrihSimulator::paperOutAt(int command, bool afterExecute)
{
    m_paperOutCommand = command;
    m_paperOutAfter = afterExecute;
}

void ShtrihSimulator::restorePaper(bool waitForContinue)
{
    m_submode = waitForContinue ? 3 : 0;
    m_flags |= 0x0080;
    m_pollsWithoutPaper = 0;
}

void ShtrihSimulator::loseAnswerOf(int command)
{
    m_loseAnswerCommand = command;
}

// --- line

void ShtrihSimulator::send(const QByteArray &reply)
{
    if (reply.isEmpty())
        return;
    QByteArray bytes = reply;
    if (m_noiseReplies > 0) {
        --m_noiseReplies;
        bytes.prepend(m_noise);
    }
    m_line.send(bytes);
}

void ShtrihSimulator::handleByte(char byte)
{
    if (m_frameWanted >= 0) {
        // Inside a frame: length byte, body, check byte.
        m_frame.append(byte);
        if (m_frame.size() == 1) {
            m_frameWanted = quint8(byte) + 2;
            if (quint8(byte) == 0) {
                m_frameWanted = -1;
                m_frame.clear();
                send(QByteArray(1, NAK));
                ++m_naksSent;
            }
            return;
        }
        if (m_frame.size() < m_frameWanted)
            return;
        const QByteArray frame = m_frame;
        m_frame.clear();
        m_frameWanted = -1;
        quint8 lrc = 0;
        for (int i = 0; i < frame.size() - 1; ++i)
            lrc ^= quint8(frame.at(i));
        if (lrc != quint8(frame.at(frame.size() - 1))) {
            send(QByteArray(1, NAK));
            ++m_naksSent;
            return;
        }
        handleFrame(frame.mid(1, frame.size() - 2));
        return;
    }
    switch (byte) {
    case STX:
        m_frame.clear();
        m_frameWanted = 0;
        break;
    case ENQ:
        ++m_enqs;
        if (!m_pending.isEmpty() && !m_busy) {
            // An answer the program has not acknowledged yet.
            send(QByteArray(1, ACK));
            QByteArray a = m_pending;
            if (m_corruptAnswers > 0) {
                --m_corruptAnswers;
                a[a.size() - 1] = char(a.at(a.size() - 1) ^ 0x5A);
            }
            send(a);
            m_pendingSent = true;
        } else if (m_busy) {
            send(QByteArray(1, ACK)); // the answer follows when it is ready
        } else {
            send(QByteArray(1, NAK));
            ++m_naksSent;
        }
        break;
    case ACK:
        ++m_acksReceived;
        if (m_pendingSent) {
            m_pending.clear();
            m_pendingSent = false;
        }
        break;
    case NAK:
        ++m_naksReceived; // the answer stays until it is asked for by ENQ
        break;
    default:
        break; // noise outside a frame
    }
}

void ShtrihSimulator::handleFrame(const QByteArray &body)
{
    if (m_nakFrames > 0) {
        --m_nakFrames;
        send(QByteArray(1, NAK));
        ++m_naksSent;
        return;
    }
    send(QByteArray(1, ACK));
    m_bodies.append(body);
    m_pending.clear();
    m_pendingSent = false;
    m_busy = true;
    const int command = commandOf(body);
    emit frameReceived(command);
    const int delay = m_commandDelay.value(command, m_answerDelayMs);
    m_line.addAnswerDelay(delay);
    m_line.beginAnswer();
    if (delay <= 0)
        executeAndAnswer(body);
    else
        QTimer::singleShot(delay, Qt::PreciseTimer, this, [this, body] { executeAndAnswer(body); });
}

void ShtrihSimulator::executeAndAnswer(QByteArray body)
{
    bool lost = false;
    QByteArray answer = execute(body, &lost);
    m_line.endAnswer();
    m_busy = false;
    m_pending = answer;
    if (lost) {
        m_pendingSent = false;
        return;
    }
    if (m_corruptAnswers > 0) {
        --m_corruptAnswers;
        answer[answer.size() - 1] = char(answer.at(answer.size() - 1) ^ 0x5A);
    }
    m_pendingSent = true;
    send(answer);
}

QByteArray ShtrihSimulator::answerFrame(int command, int error, const QByteArray &data) const
{
    QByteArray body;
    if (command > 0xFF) {
        body.append(char(command >> 8));
        body.append(char(command & 0xFF));
    } else {
        body.append(char(command));
    }
    body.append(char(error));
    body.append(data);
    QByteArray frame;
    frame.append(STX);
    frame.append(char(body.size()));
    frame.append(body);
    quint8 lrc = quint8(body.size());
    for (char c : body)
        lrc ^= quint8(c);
    frame.append(char(lrc));
    return frame;
}

bool ShtrihSimulator::passwordOk(const QByteArray &body, int offset) const
{
    return body.size() >= offset + 4 && quint32(le(body, offset, 4)) == m_password;
}

bool ShtrihSimulator::needsPaper(int command) const
{
    switch (command) {
    case 0x12: case 0x17: case 0x2F: case 0x25: case 0x29: case 0x40: case 0x41:
    case 0x50: case 0x51: case 0x52: case 0x80: case 0x82: case 0x84: case 0x85:
    case 0x86: case 0x8D: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xE0:
    case 0xFF45: case 0xFF46:
        return true;
    default:
        return false;
    }
}

void ShtrihSimulator::ensureShift()
{
    if (!m_shiftOpen) {
        m_shiftOpen = true;
        m_mode = 2;
        ++m_lastFiscalDocument;
    }
}

void ShtrihSimulator::clearReceiptRegisters()
{
    for (int r = RECEIPT_DEPARTMENTS; r < RECEIPT_REGISTERS_END; ++r)
        m_money.remove(r);
}

void ShtrihSimulator::addItem(const Item &item)
{
    const qint64 sum = (item.quantityMilli * item.price + 500) / 1000;
    const qint64 signedSum = item.command == 0x84 ? -sum : sum;
    const int d = item.department < 1 ? 1 : item.department;
    m_money[RECEIPT_DEPARTMENTS + 4 * ((d - 1) % 16) + m_receipt.type] += signedSum;
    m_receipt.total += signedSum;
    m_receipt.items.append(item);
}

void ShtrihSimulator::beginReceipt(int type)
{
    ensureShift();
    m_receiptOpen = true;
    m_receipt = Receipt();
    clearReceiptRegisters();
    m_receipt.type = type;
    m_mode = 8 | (type << 4);
}

QByteArray ShtrihSimulator::shortStatusData()
{
    advancePrinting();
    const int operations = m_receiptOpen ? int(m_receipt.items.size()) : 0;
    QByteArray d;
    d.append(char(m_operator));
    put(d, m_flags, 2);
    d.append(char(m_mode));
    d.append(char(m_submode));
    d.append(char(operations & 0xFF));
    d.append(char(kBatteryVoltage));
    d.append(char(kSupplyVoltage));
    d.append(char(0)); // fiscal memory error
    d.append(char(0)); // EKLZ error
    d.append(char((operations >> 8) & 0xFF));
    d.append(QByteArray(3, '\0')); // reserved
    return d;
}

// A status request watches the print in progress and the paper coming back.
void ShtrihSimulator::advancePrinting()
{
    if (m_printingLeft > 0) {
        m_submode = 5;
        if (--m_printingLeft == 0) {
            QTimer::singleShot(0, this, [this] {
                if (m_submode == 5)
                    m_submode = 0;
            });
        }
    } else if (m_submode == 5) {
        m_submode = 0;
    }
    if (m_submode == 1 || m_submode == 2) {
        if (m_paperBackPolls > 0 && ++m_pollsWithoutPaper > m_paperBackPolls)
            restorePaper(false);
    }
}

QByteArray ShtrihSimulator::statusData()
{
    advancePrinting();
    QByteArray d;
    d.append(char(m_operator));
    d.append(m_fwVersion.left(2));
    put(d, quint64(m_fwBuild), 2);
    d.append(char(m_fwDay)).append(char(m_fwMonth)).append(char(m_fwYear));
    d.append(char(1));
    put(d, quint64(m_documentNumber), 2);
    put(d, m_flags, 2);
    d.append(char(m_mode));
    d.append(char(m_submode));
    d.append(char(1));
    d.append(m_fwVersion.left(2));
    put(d, quint64(m_fwBuild), 2);
    d.append(char(m_fwDay)).append(char(m_fwMonth)).append(char(m_fwYear));
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    d.append(char(today.day())).append(char(today.month())).append(char(today.year() % 100));
    d.append(char(now.hour())).append(char(now.minute())).append(char(now.second()));
    d.append(char(0));
    put(d, quint32(m_factoryNumber), 4);
    put(d, quint64(m_lastShift), 2);
    put(d, 2000, 2);
    d.append(char(m_fiscalisationsDone));
    d.append(char(m_fiscalisationsLeft));
    put(d, m_inn, 6);
    return d;
}

void ShtrihSimulator::closeReceipt(const qint64 paid[4], qint64 *change)
{
    qint64 total = 0;
    for (int i = 0; i < 4; ++i) {
        m_receipt.paid[i] = paid[i];
        total += paid[i];
    }
    *change = total - m_receipt.total;
    const bool refund = m_receipt.type == 2 || m_receipt.type == 1;
    const qint64 cash = paid[0] - *change;
    m_money[CASH_REGISTER] += refund ? -cash : cash;
    ++m_operations[148 + m_receipt.type];
    // Shift registers: sums by department (121 + 4(d - 1)) and by payment
    // code (193 + 4c), each + 2 for returns, and the receipt counts.
    const int side = refund ? 2 : 0;
    for (const Item &item : m_receipt.items) {
        const qint64 sum = (item.quantityMilli * item.price + 500) / 1000;
        const int d = item.department < 1 ? 1 : item.department;
        m_money[121 + 4 * ((d - 1) % 16) + side] += item.command == 0x84 ? -sum : sum;
    }
    for (int c = 0; c < 4; ++c)
        m_money[193 + 4 * c + side] += c == 0 ? cash : paid[c];
    ++m_operations[refund ? 146 : 144];
    ++m_documentNumber;
    ++m_lastFiscalDocument;
    m_receipt.documentNumber = m_documentNumber;
    m_closed.append(m_receipt);
    m_receiptOpen = false;
    m_receipt = Receipt();
    clearReceiptRegisters();
    m_mode = 2;
}

QByteArray ShtrihSimulator::execute(const QByteArray &body, bool *lost)
{
    const int command = commandOf(body);
    const int p = (command > 0xFF) ? 2 : 1; // password offset
    const int a = p + 4;                     // first parameter
    auto ok = [&](const QByteArray &data = QByteArray()) { return answerFrame(command, E_OK, data); };
    auto err = [&](int e) { return answerFrame(command, e, QByteArray()); };
    auto need = [&](int params) { return body.size() >= a + params; };
    auto opByte = [&] { return QByteArray(1, char(m_operator)); };

    if (m_loseAnswerCommand == command) {
        m_loseAnswerCommand = -1;
        *lost = true;
    }
    if (command != 0xFC && command != 0x64 && command != 0x66 && !passwordOk(body, p))
        return err(body.size() < p + 4 ? E_BAD_LENGTH : E_PASSWORD);
    auto f = m_failures.find(command);
    if (f != m_failures.end()) {
        const int e = f->error;
        if (--f->times <= 0)
            m_failures.erase(f);
        return err(e);
    }
    bool paperOutAfter = false;
    if (m_paperOutCommand == command) {
        m_paperOutCommand = -1;
        m_submode = 2;
        m_flags &= ~0x0080;
        m_pollsWithoutPaper = 0;
        if (!m_paperOutAfter)
            return err(E_NO_PAPER);
        paperOutAfter = true;
    } else if (needsPaper(command) && (m_submode == 1 || m_submode == 2)) {
        return err(E_NO_PAPER);
    }
    if (needsPaper(command) && m_printingPolls > 0)
        m_printingLeft = m_printingPolls;

    QByteArray answer;
    switch (command) {
    case 0x01: {
        QByteArray d;
        put(d, 1, 2);
        answer = ok(d);
        break;
    }
    case 0x02: {
        QByteArray d;
        d.append(char(1));
        put(d, 0, 2);
        d.append(QByteArray(32, char(0xFF)));
        answer = ok(d);
        break;
    }
    case 0x11:
        answer = ok(statusData());
        break;
    case 0x12: case 0x17:
        if (!need(1))
            return err(E_BAD_LENGTH);
        m_printed.append(body.mid(a + 1));
        answer = ok(opByte());
        break;
    case 0x2F:
        if (!need(2))
            return err(E_BAD_LENGTH);
        m_printed.append(body.mid(a + 2));
        answer = ok(opByte());
        break;
    case 0x18: {
        ++m_documentNumber;
        QByteArray d = opByte();
        put(d, quint64(m_documentNumber), 2);
        answer = ok(d);
        break;
    }
    case 0x1A: {
        if (!need(1))
            return err(E_BAD_LENGTH);
        QByteArray d = opByte();
        put(d, quint64(m_money.value(quint8(body.at(a)))), 6);
        answer = ok(d);
        break;
    }
    case 0x1B: {
        if (!need(1))
            return err(E_BAD_LENGTH);
        QByteArray d = opByte();
        put(d, quint64(m_operations.value(quint8(body.at(a)))), 2);
        answer = ok(d);
        break;
    }
    case 0x1E:
        if (!need(4))
            return err(E_BAD_LENGTH);
        setTableField(quint8(body.at(a)), int(le(body, a + 1, 2)), quint8(body.at(a + 3)), body.mid(a + 4));
        answer = ok();
        break;
    case 0x1F:
        if (!need(4))
            return err(E_BAD_LENGTH);
        answer = ok(tableField(quint8(body.at(a)), int(le(body, a + 1, 2)), quint8(body.at(a + 3))));
        break;
    case 0x21:
        answer = ok();
        break;
    case 0x22:
        m_modeBeforeDate = m_mode;
        m_mode = 6;
        answer = ok();
        break;
    case 0x23:
        if (m_mode != 6)
            return err(E_WRONG_MODE);
        m_mode = m_modeBeforeDate;
        answer = ok();
        break;
    case 0x26: {
        QByteArray d;
        put(d, 576, 2);
        d.append(char(12)).append(char(24)).append(char(7));
        answer = ok(d);
        break;
    }
    case 0x03:
        if ((m_mode & 0x0F) == 1)
            m_mode = m_shiftOpen ? 2 : 4;
        answer = ok();
        break;
    case 0x10:
        answer = ok(shortStatusData());
        break;
    case 0x13: case 0x25: case 0x28: case 0x29: case 0x52: case 0xE2: case 0xE3:
        answer = ok(opByte());
        break;
    case 0xC5: case 0xDD: case 0xDE: case 0xFF08: case 0xFF0C: case 0xFF35: case 0xFF41: case 0xFF42:
    case 0xFF4D: case 0xFF67: case 0xFF69: case 0xFEF3: case 0x4F:
        answer = ok();
        break;
    case 0x2B:
        if ((m_mode & 0x0F) == 10)
            m_mode = m_shiftOpen ? 2 : 4;
        m_printingLeft = qMax(m_printingPolls, 1);
        answer = ok(opByte());
        break;
    case 0x40:
        ++m_xReports;
        ++m_documentNumber;
        answer = ok(opByte());
        break;
    case 0x41:
        if (m_receiptOpen)
            return err(E_RECEIPT_OPEN);
        ++m_zReports;
        // The shift registers start again; the cash in the drawer stays.
        for (int r = 121; r <= 199; ++r)
            m_money.remove(r);
        m_money.remove(CASH_IN_REGISTER);
        m_money.remove(CASH_OUT_REGISTER);
        m_operations.remove(144);
        m_operations.remove(146);
        ++m_documentNumber;
        ++m_lastFiscalDocument;
        if (m_shiftOpen || m_lastShift == 0)
            ++m_lastShift;
        m_shiftOpen = false;
        m_mode = 4;
        answer = ok(opByte());
        break;
    case 0x50: case 0x51: {
        if (!need(5))
            return err(E_BAD_LENGTH);
        if (m_receiptOpen)
            return err(E_RECEIPT_OPEN);
        const qint64 sum = qint64(le(body, a, 4));
        if (command == 0x51 && sum > m_money.value(CASH_REGISTER))
            return err(E_NO_CASH);
        ensureShift();
        m_money[CASH_REGISTER] += command == 0x50 ? sum : -sum;
        m_money[command == 0x50 ? CASH_IN_REGISTER : CASH_OUT_REGISTER] += sum;
        ++m_documentNumber;
        QByteArray d = opByte();
        put(d, quint64(m_documentNumber), 2);
        answer = ok(d);
        break;
    }
    case 0x64: case 0x66: {
        QByteArray d;
        d.append(char(1)).append(char(1)).append(char(20));
        const QDate t = QDate::currentDate();
        d.append(char(t.day())).append(char(t.month())).append(char(t.year() % 100));
        put(d, 1, 2);
        put(d, quint64(qMax(1, m_lastShift)), 2);
        answer = ok(d);
        break;
    }
    case 0x80: case 0x82: case 0x84: {
        if (!need(15))
            return err(E_BAD_LENGTH);
        const int type = command == 0x82 ? 2 : 0;
        if (!m_receiptOpen) {
            if (command == 0x84)
                return err(E_RECEIPT_CLOSED);
            beginReceipt(type);
        } else if (command != 0x84 && m_receipt.type != type) {
            return err(E_WRONG_RECEIPT);
        }
        Item item;
        item.command = command;
        item.quantityMilli = qint64(le(body, a, 5));
        item.price = qint64(le(body, a + 5, 5));
        item.text = body.mid(a + 15);
        item.department = quint8(body.at(a + 10));
        addItem(item);
        answer = ok(opByte());
        break;
    }
    case 0xFF46: {
        if (!need(1 + 6 + 5 + 5 + 5 + 4))
            return err(E_BAD_LENGTH);
        const int op = quint8(body.at(a));
        const int type = op == 2 ? 2 : (op == 1 ? 0 : op - 1);
        if (!m_receiptOpen)
            beginReceipt(type);
        else if (m_receipt.type != type)
            return err(E_WRONG_RECEIPT);
        Item item;
        item.command = command;
        item.quantityMilli = qint64(le(body, a + 1, 6) / 1000);
        item.price = qint64(le(body, a + 7, 5));
        item.text = body.mid(a + 26);
        item.department = quint8(body.at(a + 23));
        addItem(item);
        answer = ok();
        break;
    }
    case 0x86: {
        if (!need(5))
            return err(E_BAD_LENGTH);
        if (!m_receiptOpen)
            return err(E_RECEIPT_CLOSED);
        const qint64 discount = qint64(le(body, a, 4));
        m_receipt.total -= discount;
        m_money[RECEIPT_DISCOUNTS + m_receipt.type] += discount;
        answer = ok(opByte());
        break;
    }
    case 0x89: {
        if (!m_receiptOpen)
            return err(E_RECEIPT_CLOSED);
        QByteArray d = opByte();
        put(d, quint64(m_receipt.total), 4);
        d.append(char(0));
        answer = ok(d);
        break;
    }
    case 0x8D:
        if (!need(1))
            return err(E_BAD_LENGTH);
        if (m_receiptOpen)
            return err(E_RECEIPT_OPEN);
        beginReceipt(quint8(body.at(a)) & 0x03);
        answer = ok(opByte());
        break;
    case 0x85: case 0xFF45: {
        const int sums = command == 0x85 ? 4 : 16;
        if (!need(sums * 5 + 2))
            return err(E_BAD_LENGTH);
        if (!m_receiptOpen)
            return err(E_RECEIPT_CLOSED);
        qint64 paid[4];
        qint64 total = 0;
        for (int i = 0; i < 4; ++i) {
            paid[i] = qint64(le(body, a + 5 * i, 4));
            total += paid[i];
        }
        // The close's rounding (0xFF45) or discount (0x85) in kopecks comes
        // off the receipt before the payments are checked and change given.
        const qint64 rounding = qint64(le(body, a + sums * 5, 2));
        if (total < m_receipt.total - rounding)
            return err(E_PAYMENT_SHORT);
        m_receipt.total -= rounding;
        m_money[RECEIPT_DISCOUNTS + m_receipt.type] += rounding;
        qint64 change = 0;
        closeReceipt(paid, &change);
        QByteArray d;
        if (command == 0x85) {
            d = opByte();
            put(d, quint64(change), 4);
            d.append(char(0));
        } else {
            put(d, quint64(change), 5);
            put(d, quint64(m_lastFiscalDocument), 4);
            put(d, 0x12345678u, 4);
        }
        answer = ok(d);
        break;
    }
    case 0x88:
        if (!m_receiptOpen)
            return err(E_RECEIPT_CLOSED);
        m_receiptOpen = false;
        m_receipt = Receipt();
        clearReceiptRegisters();
        ++m_cancelled;
        ++m_documentNumber;
        m_mode = 2;
        answer = ok(opByte());
        break;
    case 0xB0:
        if (m_submode == 3)
            m_submode = 0;
        answer = ok(opByte());
        break;
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4:
        answer = ok(opByte());
        break;
    case 0xE0:
        ensureShift();
        answer = ok();
        break;
    case 0xFC: {
        QByteArray d;
        d.append(char(0)).append(char(0)).append(char(1)).append(char(13));
        d.append(char(m_modelNumber)).append(char(0));
        d.append(QTextCodec::codecForName("Windows-1251")->fromUnicode(m_modelName));
        answer = ok(d);
        break;
    }
    case 0xFF01: {
        QByteArray d;
        d.append(char(3));
        d.append(char(m_receiptOpen ? 2 : 0));
        d.append(QByteArray(24, '\0'));
        put(d, quint64(m_lastFiscalDocument), 4);
        answer = ok(d);
        break;
    }
    case 0xFF02:
        answer = ok(m_fnNumber);
        break;
    case 0xFF4A: {
        ensureShift();
        ++m_documentNumber;
        ++m_lastFiscalDocument;
        answer = ok();
        break;
    }
    case 0xFF61:
        answer = ok(m_markCheckAnswer);
        break;
    default:
        return err(E_UNSUPPORTED);
    }
    if (paperOutAfter)
        return err(E_NO_PAPER);
    if (m_truncateCommand == command) {
        m_truncateCommand = -1;
        const int header = command > 0xFF ? 5 : 4; // STX, length, code(s), error
        const QByteArray body = answer.mid(2, answer.size() - 3);
        return answerFrame(command, quint8(answer.at(header - 1)),
                           body.mid(header - 2, m_truncateTo));
    }
    return answer;
}
