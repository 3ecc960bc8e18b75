/*
 * Plays the printer's side of a framed serial protocol over m_line. Received bytes collect in
 * m_input until a whole frame or a control byte can be taken; a frame is then checked, unescaped,
 * executed against the document and registers, and answered. The last answer is kept so that NAK
 * followed by ENQ gets it again without a second execution. Injected faults act at fixed points:
 * before the request is recorded, before execution, or on the way out. A document runs through
 * open, items, payments and close, and m_documentType is -1 between documents.
 */
#include "posprintsim/posprintsimulator.h"

#include <cstdlib>

#include <QTextCodec>
#include <QTimer>

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char DLE = 0x10;
constexpr char NAK = 0x15;
constexpr char SYN = 0x16;

// Error codes the simulated printer answers with.
constexpr int E_OK = 0;
constexpr int E_UNKNOWN = 1;
constexpr int E_WRONG_STATE = 3;
constexpr int E_PRINTER = 8;
constexpr int E_BAD_PARAMS = 12;
constexpr int E_NOT_OPEN = 34;
constexpr int E_OPEN = 46;

// Bitwise CRC-8, low bit first, starting from 0, with b shifted alongside crc. The single byte
// 0x01 gives 0x5E.
quint8 crc8(const char *p, int n)
{
    quint8 crc = 0;
    for (int i = 0; i < n; ++i) {
        quint8 b = quint8(p[i]);
        for (int bit = 0; bit < 8; ++bit) {
            const bool mix = (crc ^ b) & 1;
            crc >>= 1;
            if (mix)
                crc ^= 0x8C;
            b >>= 1;
        }
    }
    return crc;
}

// Pads with zeros on the left, so 5 at width 3 is "005". A longer number is not cut and widens the
// field.
QByteArray digits(qint64 v, int width)
{
    return QByteArray::number(v).rightJustified(width, '0');
}

// Decides which commands execute() counts as changes. Text printing (206) and the queries are left
// out.
bool changesState(int command)
{
    switch (command) {
    case 204: case 205: case 209: case 210: case 211: case 214: case 215: case 216: case 218: case 401:
        return true;
    default:
        return false;
    }
}

bool needsPaper(int command)
{
    return command == 204 || command == 205 || command == 206 || (command >= 209 && command <= 218) || command == 237;
}

// A reader of fixed-width fields of a frame's data.
struct Fields {
    const QByteArray &data;
    // Both readers move this on even after a failure, and ok never returns to true, so a caller
    // can read a whole run of fields and test ok once at the end.
    int at = 0;
    bool ok = true;
    qint64 number(int width)
    {
        bool good = false;
        const qint64 v = data.mid(at, width).toLongLong(&good);
        // The length test matters because mid() shortens at the end of the data: four digits left
        // in a ten-digit field would still parse as a number.
        ok = ok && good && at + width <= data.size();
        at += width;
        return v;
    }
    // Three digits of length, then that many bytes: "003abc" yields "abc" and moves on by 6.
    QByteArray text()
    {
        const qint64 n = number(3);
        const QByteArray t = data.mid(at, int(n));
        ok = ok && at + n <= data.size();
        at += int(n);
        return t;
    }
};

} // namespace

PosprintSimulator::PosprintSimulator(QObject *parent) : QObject(parent)
{
    connect(&m_line, &SimLine::received, this, &PosprintSimulator::onReceived);
}

qint64 PosprintSimulator::receiptTotal() const
{
    qint64 total = 0;
    for (const Item &item : m_items) {
        // A voided line takes off exactly what its sale added: round the
        // magnitude half up, then give it the line's sign.
        const qint64 milliKopecks = item.price * item.quantityMilli;
        // Price 333 at 1500 thousandths is 499500, which rounds to 500, and its void to -500.
        // Adding 500 to the signed value would give -499 and leave a kopeck behind.
        const qint64 kopecks = (std::llabs(milliKopecks) + 500) / 1000;
        total += milliKopecks < 0 ? -kopecks : kopecks;
    }
    return total - m_discount;
}

void PosprintSimulator::holdAnswer(int command)
{
    m_held = answerFrame(command, E_OK, QByteArray());
}

// Replaces an earlier failure set for the same command. The count is lowered after use, so a value
// of 1 or less fails one request.
void PosprintSimulator::failCommand(int command, int error, int times)
{
    m_failures[command] = Failure{error, times};
}

// The command always takes three digits here, so 71 goes out as "071", although its request
// carries two. The check covers everything after STX, ETX included.
QByteArray PosprintSimulator::answerFrame(int command, int error, const QByteArray &data)
{
    QByteArray body = digits(command, 3) + digits(error, 3) + data;
    body.append(ETX);
    body.append(char(crc8(body.constData(), body.size())));
    return QByteArray(1, STX) + body;
}

void PosprintSimulator::onReceived(const QByteArray &bytes)
{
    m_input.append(bytes);
    while (!m_input.isEmpty()) {
        const char c = m_input.at(0);
        if (c == STX) {
            int etx = -1;
            for (int i = 1; i < m_input.size(); ++i) {
                // A byte after DLE is data, so an escaped ETX must not end the frame.
                if (m_input.at(i) == DLE) {
                    ++i;
                    continue;
                }
                if (m_input.at(i) == ETX) {
                    etx = i;
                    break;
                }
            }
            // The check byte follows ETX and may have any value, so it is taken by position and
            // has to be waited for.
            if (etx < 0 || etx + 1 >= m_input.size())
                return; // the rest of the frame is still on the line
            const QByteArray frame = m_input.left(etx + 2);
            m_input.remove(0, etx + 2);
            handleFrame(frame);
            continue;
        }
        m_input.remove(0, 1);
        if (c == ENQ) {
            ++m_enqs;
            if (!m_held.isEmpty()) {
                const char lead = m_synHeld ? SYN : NAK;
                m_synHeld = false;
                if (lead == NAK)
                    ++m_naksSent;
                m_line.send(QByteArray(1, lead));
                // The -1 marks a repeat: it leaves m_lastAnswer and m_held alone, so the answer is
                // offered at each ENQ until an ACK or a new answer clears it.
                sendAnswer(-1, m_held);
            } else {
                m_line.send(QByteArray(1, ACK));
            }
        } else if (c == ACK) {
            ++m_acksReceived;
            m_held.clear();
        } else if (c == NAK) {
            ++m_naksReceived;
            m_held = m_lastAnswer; // offered again at the next ENQ
        }
    }
}

void PosprintSimulator::handleFrame(const QByteArray &frame)
{
    const quint8 check = quint8(frame.at(frame.size() - 1));
    // Nine bytes are STX, a two-digit command, four bytes that are skipped below, ETX and the
    // check.
    if (frame.size() < 9 || check != crc8(frame.constData() + 1, frame.size() - 2)) {
        m_line.send(QByteArray(1, NAK));
        ++m_naksSent;
        return;
    }
    if (m_nakFrames > 0) {
        --m_nakFrames;
        m_line.send(QByteArray(1, NAK));
        ++m_naksSent;
        return;
    }
    // The first two digits settle the width: "71" is a whole command, while "10" means that a
    // third digit follows, as in 104.
    const int two = frame.mid(1, 2).toInt();
    const int width = (two == 71 || two == 72 || two == 86) ? 2 : 3;
    const int command = frame.mid(1, width).toInt();
    QByteArray raw = frame.mid(1 + width + 4, frame.size() - (1 + width + 4) - 2);
    QByteArray data;
    // Unescaping waits until the frame has been cut apart, because field widths and text lengths
    // count the bytes without their DLE.
    for (int i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == DLE && i + 1 < raw.size())
            ++i;
        data.append(raw.at(i));
    }
    m_received.append(command);
    emit frameReceived(command);
    // Captures copies, since with a delay it runs after this call has returned. Data is sent only
    // with error 0.
    auto run = [this, command, data] {
        QByteArray out;
        const int error = execute(command, data, out);
        m_line.endAnswer();
        sendAnswer(command, answerFrame(command, error, error == E_OK ? out : QByteArray()));
    };
    m_line.addAnswerDelay(m_answerDelayMs);
    m_line.beginAnswer();
    if (m_answerDelayMs <= 0)
        run();
    else
        QTimer::singleShot(m_answerDelayMs, this, run);
}

void PosprintSimulator::sendAnswer(int command, QByteArray frame)
{
    if (command >= 0) {
        if (command == m_replaceCommand) {
            m_replaceCommand = -1;
            frame = m_replacement;
        }
        // Stored before the loss, corruption and split below, so a repeat after NAK brings the
        // undamaged answer, even one that was never sent.
        m_lastAnswer = frame;
        m_held.clear();
        if (command == m_loseCommand) {
            m_loseCommand = -1;
            return;
        }
    }
    if (m_corruptAnswers > 0) {
        --m_corruptAnswers;
        // Inverting all bits guarantees a check that differs from the right one.
        frame[frame.size() - 1] = char(~quint8(frame.at(frame.size() - 1)));
    }
    if (command >= 0 && command == m_splitCommand) {
        m_splitCommand = -1;
        // Holds back the last three bytes; a nine-byte answer is split 6 and 3, before its ETX.
        const int half = frame.size() - 3;
        m_line.send(frame.left(half));
        const QByteArray rest = frame.mid(half);
        QTimer::singleShot(m_splitMs, this, [this, rest] { m_line.send(rest); });
        return;
    }
    m_line.send(frame);
}

QByteArray PosprintSimulator::statusData() const
{
    // Each byte starts at 0x40 and flags are added to it: an open shift makes the first 0x50, an
    // open document as well 0x70.
    QByteArray s(4, char(0x40));
    if (m_shiftOpen)
        s[0] = char(s.at(0) | 0x10);
    if (m_documentType >= 0)
        s[0] = char(s.at(0) | 0x20);
    if (m_shiftOver24h)
        s[1] = char(s.at(1) | 0x02);
    if (m_paperOut)
        s[3] = char(s.at(3) | 0x04);
    if (m_coverOpen)
        s[3] = char(quint8(s.at(3)) | 0x80);
    return s;
}

void PosprintSimulator::book(const QByteArray &)
{
    const qint64 total = receiptTotal();
    qint64 paid = 0;
    for (qint64 p : m_payments)
        paid += p;
    const qint64 change = paid - total;
    // Change comes out of slot 0 alone: total 1000 paid with 500 there and 600 in slot 1 gives
    // change 100 and books 400 as cash.
    const qint64 cash = m_payments[0] - change;
    switch (m_documentType) {
    case 0:
        m_registers[1] += total;
        m_registers[27] += m_discount;
        for (int i = 0; i < 4; ++i)
            m_registers[7 + i] += i == 0 ? cash : m_payments[i];
        m_registers[23] += cash;
        m_operations[1] += 1;
        ++m_closedReceipts;
        break;
    case 1:
        m_registers[2] += total;
        for (int i = 0; i < 4; ++i)
            m_registers[11 + i] += i == 0 ? cash : m_payments[i];
        m_registers[23] -= cash;
        m_operations[2] += 1;
        ++m_closedReceipts;
        break;
    case 2:
        m_registers[23] += m_payments[0];
        break;
    case 3:
        m_registers[23] -= m_payments[0];
        break;
    default:
        break;
    }
}

int PosprintSimulator::execute(int command, const QByteArray &data, QByteArray &out)
{
    if (m_failures.contains(command)) {
        Failure &f = m_failures[command];
        // Copied first because remove() destroys the entry that f refers to.
        const int error = f.error;
        if (--f.times <= 0)
            m_failures.remove(command);
        return error;
    }
    // The state outlasts this request. A command that needs no paper still runs, so 101 can report
    // the flag in the same answer.
    if (command == m_paperOutCommand) {
        m_paperOutCommand = -1;
        m_paperOut = true;
    }
    if (m_paperOut && needsPaper(command))
        return E_PRINTER;
    Fields f{data};
    int error = E_OK;
    switch (command) {
    case 71:
    case 72:
    case 86:
    case 236:
    case 237:
        break;
    case 101:
        out = statusData();
        break;
    case 103:
        out = digits(m_factoryNumber, 9);
        break;
    case 104: {
        const QDateTime now = clock();
        out = now.toString(QStringLiteral("ddMMyyyyhhmmss")).toLatin1();
        break;
    }
    case 110:
        out = "00000000" + digits(m_documentType >= 0 ? receiptTotal() : 0, 10);
        break;
    case 111: {
        const int reg = int(f.number(3));
        if (!f.ok)
            return E_BAD_PARAMS;
        // Register 107 is worked out from the open document rather than stored; a register never
        // written reads 0.
        const qint64 v = reg == 107 ? (m_documentType >= 0 ? receiptTotal() : 0) : m_registers.value(reg);
        out = digits(v, 16);
        break;
    }
    case 112: {
        const int reg = int(f.number(2));
        if (!f.ok)
            return E_BAD_PARAMS;
        out = digits(m_operations.value(reg), 8);
        break;
    }
    case 204:
        if (m_documentType >= 0)
            return E_OPEN;
        // Register 23, the cash balance, is not in the list and carries over into the next shift.
        for (int reg : {1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 27})
            m_registers[reg] = 0;
        m_operations.clear();
        m_shiftOpen = false;
        m_shiftOver24h = false;
        ++m_zReports;
        break;
    case 205: {
        const int type = int(f.number(2));
        if (!f.ok || type < 0 || type > 4)
            return E_BAD_PARAMS;
        if (m_documentType >= 0)
            return E_OPEN;
        m_documentType = type;
        m_items.clear();
        m_discount = 0;
        // Neither closing nor cancelling clears the payments, so without this they would count
        // towards the next document.
        for (qint64 &p : m_payments)
            p = 0;
        if (type <= 1)
            m_shiftOpen = true;
        break;
    }
    case 206: {
        f.number(1);
        const QByteArray text = f.text();
        if (!f.ok)
            return E_BAD_PARAMS;
        static QTextCodec *codec = QTextCodec::codecForName("IBM 866");
        m_printed << codec->toUnicode(text);
        break;
    }
    case 209:
    case 210: {
        if (m_documentType < 0 || m_documentType > 1)
            return m_documentType < 0 ? E_NOT_OPEN : E_WRONG_STATE;
        Item item;
        item.department = int(f.number(3));
        f.text();
        f.text();
        static QTextCodec *codec = QTextCodec::codecForName("IBM 866");
        item.name = codec->toUnicode(f.text());
        item.price = f.number(10);
        item.quantityMilli = f.number(8);
        f.number(10);
        f.text();
        // The fields must use up the data exactly; leftover bytes refuse the item.
        if (!f.ok || f.at != data.size())
            return E_BAD_PARAMS;
        // A void is added as a line of its own with negative quantity; it is not matched to an
        // earlier sale.
        if (command == 210)
            item.quantityMilli = -item.quantityMilli;
        m_items << item;
        break;
    }
    case 211: {
        if (m_documentType < 0)
            return E_NOT_OPEN;
        f.number(1);
        f.number(1);
        const qint64 amount = f.number(10);
        f.text();
        if (!f.ok)
            return E_BAD_PARAMS;
        m_discount += amount;
        break;
    }
    case 214: {
        if (m_documentType < 0 || m_documentType == 4)
            return m_documentType < 0 ? E_NOT_OPEN : E_WRONG_STATE;
        const int index = int(f.number(2));
        const qint64 amount = f.number(10);
        if (!f.ok || index < 0 || index > 3)
            return E_BAD_PARAMS;
        m_payments[index] += amount;
        break;
    }
    case 215: {
        if (m_documentType < 0)
            return E_NOT_OPEN;
        qint64 paid = 0;
        for (qint64 p : m_payments)
            paid += p;
        // Paying too much is accepted and becomes change in book(); 999 against a total of 1000 is
        // refused.
        if (m_documentType <= 1 && paid < receiptTotal())
            return E_WRONG_STATE;
        if (m_documentType == 3 && m_payments[0] > m_registers.value(23))
            return E_WRONG_STATE;
        // Must come before the resets, as book() reads the type, items and discount.
        book(data);
        m_documentType = -1;
        m_items.clear();
        m_discount = 0;
        break;
    }
    case 216:
        if (m_documentType < 0)
            return E_NOT_OPEN;
        m_documentType = -1;
        m_items.clear();
        m_discount = 0;
        break;
    case 218:
        ++m_xReports;
        break;
    case 401: {
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(data), QStringLiteral("ddMMyyyyhhmmss"));
        if (!t.isValid())
            return E_BAD_PARAMS;
        setClock(t);
        break;
    }
    default:
        return E_UNKNOWN;
    }
    // Refused requests have returned before this point, so they are not counted.
    if (error == E_OK && changesState(command)) {
        ++m_executedChanges;
        ++m_executed[command];
    }
    return error;
}
