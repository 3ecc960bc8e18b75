/*
 * Plays the register's end of the line: bytes are gathered into frames, checked, executed against
 * state held in memory and answered. Incoming bytes have three readings, chosen by two flags: the
 * reply to an ENQ, text mode, or an ordinary command frame. Command '6' switches to text mode and
 * is answered a second time when the text is complete. Injected faults act at two places: before
 * execution, where the command is refused, and on the finished answer, where the command has
 * already taken effect.
 */
#include "mercurysim/mercurysimulator.h"

#include <QTimer>

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NUL = 0x00;
constexpr char ENQ_REPLY = 0x01;
constexpr char ESC = 0x1B;

enum Error {
    E_OK = 0,
    E_CASHIER = 13,
    E_PASSWORD = 18,
    E_CHECKSUM = 30,
    E_STATE = 42
};

// The sum is kept modulo 256 and written as two upper-case hex digits: a sum of 0x105 gives "05".
QByteArray sumOf(const char *bytes, int count)
{
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum = quint8(sum + quint8(bytes[i]));
    return QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

// A fixed-width field: the bytes up to the first NUL, blanks trimmed.
QByteArray fieldText(const QByteArray &bytes)
{
    const int nul = bytes.indexOf(NUL);
    return (nul >= 0 ? bytes.left(nul) : bytes).trimmed();
}

// Exactly width bytes: longer input is cut, shorter input is filled up with NULs, so the fields
// after it stay at fixed offsets.
QByteArray padTo(const QByteArray &bytes, int width)
{
    return bytes.left(width) + QByteArray(qMax(0, width - bytes.size()), NUL);
}

// Kopecks of a money text "1234.50".
qint64 money(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    const int dot = t.indexOf('.');
    if (dot < 0)
        return t.toLongLong() * 100;
    // One decimal digit means tens of kopecks, so "1234.5" is filled to "50" and gives 123450.
    // Digits after the second are dropped.
    QByteArray cents = t.mid(dot + 1, 2);
    while (cents.size() < 2)
        cents.append('0');
    const qint64 whole = t.left(dot).toLongLong();
    // The sign comes from the text because a whole part of "-0" converts to plain 0: "-0.50" must
    // give -50.
    const qint64 sign = t.startsWith('-') ? -1 : 1;
    return whole * 100 + sign * cents.toLongLong();
}

// The sign is split off first, since dividing a negative number would put a minus into both parts:
// -5 becomes "-0.05".
QByteArray moneyText(qint64 kopecks)
{
    const qint64 a = kopecks < 0 ? -kopecks : kopecks;
    return (kopecks < 0 ? "-" : "") + QByteArray::number(a / 100) + '.' + QByteArray::number(a % 100).rightJustified(2, '0');
}


// Thousandths of a quantity text: "1.5" gives 1500 and "2" gives 2000; digits after the third are
// dropped.
qint64 quantityMilli(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    const int dot = t.indexOf('.');
    if (dot < 0)
        return t.toLongLong() * 1000;
    QByteArray part = t.mid(dot + 1, 3);
    while (part.size() < 3)
        part.append('0');
    return t.left(dot).toLongLong() * 1000 + part.toLongLong();
}

} // namespace

MercurySimulator::MercurySimulator(QObject *parent) : QObject(parent)
{
    connect(&m_line, &SimLine::received, this, &MercurySimulator::onReceived);
}

// Registers 4 and 11 both mirror the drawer, so they outlast the clearing of m_registers by a Z
// report. A register not booked yet reads as 0.
qint64 MercurySimulator::registerValue(int number) const
{
    if (number == 4 || number == 11)
        return m_drawer;
    return m_registers.value(number);
}

// A second call for the same command replaces the earlier entry rather than adding to it.
void MercurySimulator::failCommand(char command, int error, int times)
{
    m_failures.insert(command, Failure{error, times});
}

// Bit 0 is the open shift, bits 8 and 9 the document state: an open shift in state 2 gives 0x201,
// sent as "0201".
int MercurySimulator::statusWord() const
{
    return (m_shiftOpen ? 0x01 : 0) | ((m_documentState & 3) << 8);
}

// Twelve bytes of command, status and error with their separators are followed by four NULs, so
// data starts at offset 16. The status is read while the frame is built and therefore shows the
// state after execution.
QByteArray MercurySimulator::answerFrame(char command, int error, const QByteArray &data) const
{
    QByteArray frame;
    frame.append(STX);
    frame.append(command);
    frame.append(NUL);
    frame.append(QByteArray::number(statusWord(), 16).toUpper().rightJustified(4, '0'));
    frame.append(NUL);
    frame.append(QByteArray::number(error, 16).toUpper().rightJustified(4, '0'));
    frame.append(QByteArray(4, NUL));
    frame.append(data);
    // The sum leaves out the STX in front and is taken before ETX is added, the same span
    // handleFrame() checks in a command.
    frame.append(sumOf(frame.constData() + 1, frame.size() - 1));
    frame.append(ETX);
    return frame;
}

// Works byte by byte because a mode can change in the middle of a chunk: the bytes after a frame
// may already belong to the other mode.
void MercurySimulator::onReceived(const QByteArray &bytes)
{
    for (char byte : bytes) {
        // Until the reply arrives other bytes are dropped. The refused command was stored in
        // m_enqCommand, as its frame is gone by now.
        if (m_waitEnqReply) {
            if (byte == ENQ_REPLY) {
                ++m_enqReplies;
                m_waitEnqReply = false;
                answer(m_enqCommand, E_STATE, QByteArray());
            }
            continue;
        }
        if (m_textMode) {
            takeTextByte(byte);
            continue;
        }
        m_input.append(byte);
        if (byte != ETX)
            continue;
        // Bytes ahead of the first STX are line noise and are cut off; an ETX with no STX before
        // it discards the whole buffer.
        const int stx = m_input.indexOf(STX);
        if (stx < 0) {
            m_input.clear();
            continue;
        }
        const QByteArray frame = m_input.mid(stx);
        m_input.clear();
        handleFrame(frame);
    }
}

void MercurySimulator::takeTextByte(char byte)
{
    ++m_textBytes;
    m_text.append(byte);
    // Each byte gets its own ACK, the two closing ESC bytes included, before the end of the text
    // is tested.
    m_line.send(QByteArray(1, ACK));
    if (!m_text.endsWith(QByteArray(2, ESC)))
        return;
    // The text ends with CR LF ESC ESC; its lines end with CR LF.
    QByteArray text = m_text.left(m_text.size() - 2);
    m_text.clear();
    m_textMode = false;
    text.replace(QByteArray(1, NUL), QByteArray());
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // The last line break leaves an empty piece after split(): "A\r\nB\r\n" gives "A", "B" and "".
    // Empty lines at the end go, those between printed lines stay.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray &line : lines)
        m_printed.append(QString::fromLocal8Bit(line)); // the tests print Latin texts
    // The text counts as a change here, when it is complete, and not when command '6' is accepted.
    ++m_executedChanges;
    answer('6', E_OK, QByteArray());
}

// The order of the checks matters: length, sum, log, password, injected failure, paper, execution.
// A frame with a bad sum is answered but not logged; one with a wrong password is logged but not
// executed.
void MercurySimulator::handleFrame(const QByteArray &frame)
{
    // The shortest frame is STX, command, four password bytes, NUL, two sum digits and ETX, 10
    // bytes. Anything shorter gets no answer.
    if (frame.size() < 10)
        return;
    // In a 10-byte frame the sum stands at offset 7 and covers the six bytes at offsets 1 to 6.
    const int sumAt = frame.size() - 3;
    if (sumOf(frame.constData() + 1, sumAt - 1) != frame.mid(sumAt, 2)) {
        answer(frame.at(1), E_CHECKSUM, QByteArray());
        return;
    }
    const char command = frame.at(1);
    m_received.append(command);
    emit frameReceived(command);
    if (frame.mid(2, 4) != m_password || frame.at(6) != NUL) {
        answer(command, E_PASSWORD, QByteArray());
        return;
    }
    auto failure = m_failures.find(command);
    if (failure != m_failures.end()) {
        // Copied before the entry may be erased, which would leave the iterator invalid.
        const int error = failure->error;
        if (--failure->times <= 0)
            m_failures.erase(failure);
        answer(command, error, QByteArray());
        return;
    }
    if (command == m_paperOutCommand) {
        // Cleared at once, so a repeat of the command after the refusal runs normally. The answer
        // itself is sent from onReceived().
        m_paperOutCommand = 0;
        m_waitEnqReply = true;
        m_enqCommand = command;
        m_line.send(QByteArray(1, ENQ));
        return;
    }
    for (int i = 0; i < m_workingAcks; ++i)
        m_line.send(QByteArray(1, ACK));
    // The lambda holds copies of the command and frame because with a delay it runs after this
    // method has returned.
    auto run = [this, command, frame] {
        QByteArray data;
        const int error = execute(command, frame, data);
        m_line.endAnswer();
        if (command == '6' && error == E_OK) {
            // Text mode is on before the answer leaves, so whatever the host sends in response is
            // read as text.
            m_textMode = true; // answered again once the text is in
            m_text.clear();
        }
        answer(command, error, data);
    };
    m_line.addAnswerDelay(m_answerDelayMs);
    m_line.beginAnswer();
    // As the timer's context object, this cancels the pending run if the simulator is destroyed
    // first.
    if (m_answerDelayMs <= 0)
        run();
    else
        QTimer::singleShot(m_answerDelayMs, this, run);
}

// Returns the error code for the answer; data is filled by the three queries and stays empty
// otherwise.
int MercurySimulator::execute(char command, const QByteArray &frame, QByteArray &data)
{
    // Cuts off the seven bytes up to the NUL after the password and the three bytes of sum and
    // ETX.
    const QByteArray body = frame.mid(7, frame.size() - 10);
    switch (command) {
    case 'D':
    case 'a':
        return E_OK;
    case 'R':
    case 'G':
    case '8':
        ++m_executedChanges;
        return E_OK;
    case '\\': {
        const int parameter = fieldText(body.left(3)).toInt();
        qint64 value = 0;
        // Parameters 329 to 332 select header flags 0 to 3. An unlisted parameter is answered with
        // 0 and no error.
        if (parameter == 307)
            value = m_factoryNumber;
        else if (parameter == 340)
            value = m_shiftOver24h ? 1 : 0;
        else if (parameter >= 329 && parameter <= 332)
            value = m_headerFlags[parameter - 329] ? 1 : 0;
        // Parameter 307 gives "0307" and then the factory number, filled with NULs to 40 bytes.
        data = QByteArray::number(parameter).rightJustified(4, '0') + padTo(QByteArray::number(value), 40);
        return E_OK;
    }
    case 'U': {
        const int number = fieldText(body.left(4)).toInt();
        data = QByteArray::number(number).rightJustified(4, '0') + QByteArray(7, NUL)
               + padTo(moneyText(registerValue(number)), 15);
        return E_OK;
    }
    case 'J':
        data = QByteArray(3, NUL) + padTo(QByteArray::number(m_lastDocument), 5);
        return E_OK;
    case '1':
        m_cashier = true;
        ++m_executedChanges;
        return E_OK;
    case '_': {
        // A body starting with '0' makes this a Z report; anything else is an X report, which
        // leaves shift, cashier and registers alone.
        const bool z = body.startsWith('0');
        ++m_executedChanges;
        if (!z) {
            ++m_xReports;
            return E_OK;
        }
        ++m_zReports;
        m_cashier = false;
        m_shiftOpen = false;
        // The drawer is kept outside this map, so its cash and the last document number carry over
        // into the next shift.
        m_registers.clear();
        return E_OK;
    }
    case '6':
        return E_OK;
    case 'S':
        return executeDocument(body);
    default:
        return E_STATE;
    }
}

// Parses the whole document before booking any of it, so one that is refused leaves registers,
// drawer and counters as they were.
int MercurySimulator::executeDocument(const QByteArray &body)
{
    // type(1) mode(2) count(3), each with its NUL, then the properties.
    if (body.size() < 9)
        return E_STATE;
    Document doc;
    bool ok = false;
    doc.type = fieldText(body.mid(0, 2)).toInt(&ok, 16);
    doc.mode = fieldText(body.mid(2, 3)).toInt();
    const int count = fieldText(body.mid(5, 4)).toInt();
    // The header fields take 2, 3 and 4 bytes, so the first property starts at 9.
    int at = 9;
    qint64 items = 0;
    qint64 nonCash = 0;
    for (int i = 0; i < count; ++i) {
        Property p;
        p.kind = fieldText(body.mid(at, 3)).toInt();
        p.flags = fieldText(body.mid(at + 3, 5)).toInt(nullptr, 16);
        p.column = fieldText(body.mid(at + 8, 3)).toInt();
        p.line = fieldText(body.mid(at + 11, 4)).toInt();
        // Each property has a 15-byte head and a 46-byte rest whatever its kind, 61 bytes in all:
        // two properties end at 9 + 122 = 131.
        at += 15;
        if (p.kind == 11) {
            p.text = body.mid(at, 45);
            at += 46;
            const qint64 price = money(fieldText(p.text.mid(28, 12)));
            const QByteArray q = fieldText(p.text.mid(16, 12));
            // Adding 500 rounds halves up to a whole kopeck: 3.33 times 1.5 is (333 * 1500 + 500)
            // / 1000 = 500. An empty quantity means the price is the amount.
            const qint64 amount = q.isEmpty() ? price : (price * quantityMilli(q) + 500) / 1000;
            // This low byte of the flags marks an amount to be taken off the total.
            items += (p.flags & 0xFF) == 0x2A ? -amount : amount;
        } else {
            p.text = fieldText(body.mid(at + 5, 40));
            at += 46;
            if (p.kind == 13 && (p.flags & 0xFF) == 0x22)
                nonCash += money(p.text);
        }
        // Reading past the end yields empty fields, so the check can wait until the property has
        // been parsed.
        if (at > body.size())
            return E_STATE;
        doc.properties.append(p);
    }
    if (doc.mode == 14 && !m_cashier)
        return E_CASHIER;
    ++m_executedChanges;
    doc.total = items;
    if (doc.mode == 18) {
        // Cancels the document sent last, when it was a fiscal one.
        for (int i = m_documents.size() - 1; i >= 0; --i) {
            Document &last = m_documents[i];
            // Other modes and documents already cancelled are passed over, so a second
            // cancellation reaches the next older document.
            if (last.mode != 14 || last.cancelled)
                continue;
            last.cancelled = true;
            if (last.type == 0) {
                m_registers[0] -= last.total;
                m_drawer -= last.total;
                m_registers[25] -= last.total;
            }
            break;
        }
        m_documentState = 0;
        m_documents.append(doc);
        return E_OK;
    }
    // Documents of other modes are kept in the list below but move no money, take no number and
    // open no shift.
    if (doc.mode == 14) {
        ++m_lastDocument;
        m_shiftOpen = true;
        switch (doc.type) {
        case 0:
            // A sale of 100.00 with 30.00 non-cash adds 10000 to register 0, 7000 to 25, 3000 to 3
            // and 7000 to the drawer.
            m_registers[0] += items;
            m_registers[25] += items - nonCash;
            m_registers[3] += nonCash;
            m_drawer += items - nonCash;
            break;
        case 1:
            m_registers[36] += items;
            m_registers[6] += items;
            m_drawer -= items;
            break;
        // Shares register 36 with type 1 but leaves the drawer alone, as no cash moves.
        case 12:
            m_registers[36] += items;
            m_registers[7] += items;
            break;
        // Types 2 and 3 move cash in and out of the drawer without touching a sales or refund
        // register.
        case 2:
            m_drawer += items;
            break;
        case 3:
            m_drawer -= items;
            break;
        default:
            break;
        }
    }
    m_documents.append(doc);
    return E_OK;
}

// Sends the answer through the injected faults. Each one-shot fault clears its command as it
// fires, with 0 meaning none is set.
void MercurySimulator::answer(char command, int error, const QByteArray &data)
{
    QByteArray frame = answerFrame(command, error, data);
    if (command == m_truncateCommand) {
        m_truncateCommand = 0;
        // Room is left for a new sum and ETX, so the shortened frame still passes its check: a
        // limit of 20 keeps 17 bytes of a longer frame.
        QByteArray cut = frame.left(m_truncateBytes - 3);
        cut.append(sumOf(cut.constData() + 1, cut.size() - 1));
        cut.append(ETX);
        frame = cut;
    }
    // Returns ahead of the corruption counter, so a lost answer does not use up one of the
    // corrupted ones.
    if (command == m_loseCommand) {
        m_loseCommand = 0;
        return;
    }
    if (m_corruptAnswers > 0) {
        --m_corruptAnswers;
        // The last sum digit. It becomes '1' if it was '0' and '0' otherwise, so it differs from
        // the right one in each case.
        const int at = frame.size() - 2;
        frame[at] = frame.at(at) == '0' ? '1' : '0';
    }
    if (command == m_strayBefore) {
        m_strayBefore = 0;
        // Built and sent directly, because going through answer() would subject the stray frame to
        // the faults as well.
        m_line.send(answerFrame(m_strayCommand, E_OK, QByteArray()));
    }
    if (command == m_delayCommand) {
        m_delayCommand = 0;
        // The frame was built beforehand, so the late answer carries the status from the time of
        // execution.
        QTimer::singleShot(m_delayMs, this, [this, frame] { m_line.send(frame); });
        return;
    }
    m_line.send(frame);
}
