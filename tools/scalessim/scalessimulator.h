#pragma once

#include "simline/simline.h"

#include <QByteArray>
#include <QList>
#include <QObject>

// A checkout scale on a pseudo-terminal. Mercury_315 answers 03 with six
// digit values; CAS_ER_jr answers 05 with ACK and DC1 with its reply;
// Aclas_ps1x answers 05 with one byte and DC1 with its reply. A reply can be
// split in two, come late or not at all, and the scale can go away.
class ScalesSimulator : public QObject
{
    Q_OBJECT
public:
    enum Model { Mercury315, CasErJr, AclasPs1x };

    explicit ScalesSimulator(Model model, QObject *parent = nullptr);

    bool start() { return m_line.start(); }
    void hangUp() { m_line.stop(); }
    QString portName() const { return m_line.portName(); }
    SimLine &line() { return m_line; }

    // Grams on the platter (below zero: a CAS scale sends the sign).
    void setWeight(int grams) { m_grams = grams; }
    // The weight reply leaves in two parts, the second gapMs after the first.
    void setSplitReply(int firstBytes, int gapMs)
    {
        m_splitAt = firstBytes;
        m_splitGapMs = gapMs;
    }
    // Every answer waits this long.
    void setAnswerDelay(int ms) { m_delayMs = ms; }
    // Requests are heard but not answered.
    void setSilent(bool silent) { m_silent = silent; }
    // Exact bytes in place of the next weight reply.
    void setNextReply(const QByteArray &bytes) { m_nextReply = bytes; }

    // Every request byte that reached the scale, in order.
    QByteArray requests() const { return m_requests; }
    // The weight reply the model gives for a weight.
    static QByteArray weightReply(Model model, int grams);

private:
    void onReceived(const QByteArray &bytes);
    void answer(const QByteArray &bytes, bool weightReply);

    Model m_model;
    SimLine m_line;
    int m_grams = 0;
    int m_splitAt = 0;
    int m_splitGapMs = 0;
    int m_delayMs = 0;
    bool m_silent = false;
    QByteArray m_nextReply;
    QByteArray m_requests;
};
