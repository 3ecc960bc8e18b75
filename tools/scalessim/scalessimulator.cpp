/*
 * Turns request bytes arriving on the line into the replies of the chosen model. onReceived() logs
 * the bytes and picks a reply for each, weightReply() encodes the current grams, and answer()
 * applies the replacement, split and delay settings. Replies leave through timers, so they need a
 * running event loop.
 */
#include "scalessim/scalessimulator.h"

#include <QTimer>

#include <cstdlib>

namespace {
constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
constexpr char kDc1 = 0x11;
constexpr char kMercuryRequest = 0x03;

} // namespace

ScalesSimulator::ScalesSimulator(Model model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    m_line.setBaudRate(model == Mercury315 ? 4800 : 9600);
    connect(&m_line, &SimLine::received, this, &ScalesSimulator::onReceived);
}

QByteArray ScalesSimulator::weightReply(Model model, int grams)
{
    switch (model) {
    case Mercury315: {
        QByteArray digits;
        // Least significant digit first, as raw values and not ASCII: 1234 g gives the bytes 4, 3,
        // 2, 1, 0, 0.
        for (int i = 0, rest = grams; i < 6; ++i, rest /= 10)
            digits.append(char(rest % 10));
        return digits;
    }
    case CasErJr:
        // SOH STX, state, sign, six weight characters, unit, BCC ETX EOT.
        return QByteArray("\x01\x02S") + (grams < 0 ? '-' : ' ')
               + QByteArray::number(std::abs(grams) / 1000.0, 'f', 3).rightJustified(6, ' ')
               + QByteArray("kg\x00\x03\x04", 5);
    case AclasPs1x:
        return QByteArray("\x01\x02S ") + QByteArray::number(grams / 1000.0, 'f', 3).rightJustified(6, '0')
               + QByteArray("kg");
    }
    return QByteArray();
}

void ScalesSimulator::onReceived(const QByteArray &bytes)
{
    // Logged before the silent check, so requests() also shows what a silent scale heard.
    m_requests.append(bytes);
    if (m_silent)
        return;
    for (char c : bytes) {
        if (m_model == Mercury315 && c == kMercuryRequest)
            answer(weightReply(m_model, m_grams), true);
        else if (m_model == CasErJr && c == kEnq)
            answer(QByteArray(1, kAck), false);
        else if (m_model == AclasPs1x && c == kEnq)
            answer(QByteArray(1, kAck), false);
        else if (m_model != Mercury315 && c == kDc1)
            answer(weightReply(m_model, m_grams), true);
    }
}

void ScalesSimulator::answer(const QByteArray &bytes, bool weightReply)
{
    QByteArray reply = bytes;
    // The replacement serves one weight reply and is then dropped; an ACK leaves it waiting.
    if (weightReply && !m_nextReply.isEmpty()) {
        reply = m_nextReply;
        m_nextReply.clear();
    }
    // A split point of zero, or at or past the end, sends the reply whole.
    const int split = weightReply && m_splitAt > 0 && m_splitAt < reply.size() ? m_splitAt : reply.size();
    const QByteArray first = reply.left(split);
    const QByteArray second = reply.mid(split);
    m_line.addAnswerDelay(m_delayMs);
    QTimer::singleShot(m_delayMs, this, [this, first] { m_line.send(first); });
    if (!second.isEmpty())
        QTimer::singleShot(m_delayMs + m_splitGapMs, this, [this, second] { m_line.send(second); });
}
