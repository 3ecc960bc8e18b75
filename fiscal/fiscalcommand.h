#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstring>

// What a driver's queue does when the answer check of a command fails.
enum CommandFailAction {
    CFA_CONTINUE = 0,  // go on with the next command as if the check had passed
    CFA_REPEAT = 1,    // send the same command again after its repeat delay
    CFA_STOP = 2,      // end the list
    CFA_SKIP_NEXT = 3  // drop the following command, go on with the one after it
};

// How many times a CFA_REPEAT command is sent again before its list ends.
constexpr int kMaxCommandRepeats = 32;

// Codes with which a driver's queue ends a list for a reason of its own
// rather than a device error. Device error codes are one byte (-128..127), so
// these can never be mistaken for one and are never looked up as device texts;
// the text sent with them names the command.
enum QueueEndCode {
    QEC_REPEATS_EXHAUSTED = 1001, // a CFA_REPEAT command failed its check once too often
    QEC_CHECK_NO_VALUE = 1002,    // an answer check found no value to test
    QEC_EMPTY_COMMAND = 1003,     // a command gave no bytes to send
    QEC_SHORT_ANSWER = 1004,      // an answer too short for its command's layout
    QEC_DEVICE_NOT_OPEN = 1005,   // the device could not be (re)opened when the list started
    QEC_WRITE_FAILED = 1006,      // a write to the device failed or the port hung up
    QEC_WRITE_TIMEOUT = 1007,     // a write was not reported complete within the command time-out
    QEC_ZERO_ERROR_CODE = 1008    // a driver library reported a failure with error code 0
};

// The text a list end carries to the cashier for one of these codes (empty
// for any other code); commandCode names the command it ended on and extra
// the answer length a short answer needed.
QString queueEndText(int code, int commandCode = 0, int extra = 0);

inline bool isQueueEndCode(int code)
{
    return code < -128 || code > 127;
}

// One queued device command. A driver operation creates it, the lists that
// hold it share it through counted handles, and the driver's queue asks it for
// its bytes and whether the device's answer to it is acceptable.
class FiscalCommand
{
public:
    using IntParams = QList<QPair<int, int>>;
    using DoubleParams = QList<QPair<int, double>>;
    using BoolParams = QList<QPair<int, bool>>;
    using TextParams = QList<QPair<int, QString>>;
    using BytesParams = QList<QPair<int, QByteArray>>;

    explicit FiscalCommand(int failAction = CFA_CONTINUE, int repeatDelayMs = 0)
        : m_repeatDelayMs(repeatDelayMs), m_failAction(failAction)
    {
    }
    virtual ~FiscalCommand() = default;

    FiscalCommand(const FiscalCommand &) = delete;
    FiscalCommand &operator=(const FiscalCommand &) = delete;

    // Whether the device's answer to this command is acceptable.
    virtual bool check() { return true; }
    virtual int repeatDelayMs() const { return m_repeatDelayMs; }
    virtual int failAction() const { return m_failAction; }
    // Copies the command bytes into buffer; returns how many were copied.
    virtual int getCmdBuffer(char *buffer, int maxLength) const
    {
        Q_UNUSED(buffer);
        Q_UNUSED(maxLength);
        return 0;
    }
    // Request code of the command for drivers that choose a library call by it.
    virtual quint8 hasFlag() const { return 0; }

    // (parameter id, value) pairs, by value type, for drivers that pass
    // typed parameters to a library; each fills out (empty by default).
    virtual void paramList(IntParams &out) const { out.clear(); }
    virtual void paramList(DoubleParams &out) const { out.clear(); }
    virtual void paramList(BoolParams &out) const { out.clear(); }
    virtual void paramList(TextParams &out) const { out.clear(); }
    virtual void paramList(BytesParams &out) const { out.clear(); }

protected:
    int m_repeatDelayMs;
    int m_failAction;
};

// The answer check of commands whose answer needs no test.
struct EmptyFunctor
{
    bool operator()() const { return true; }
};

// A command made of ready bytes (already framed or encoded by the driver)
// and an answer check. Each driver's command type is this template over its
// own check types: the check object holds what it needs (the driver, an
// expected value) and inspects the driver's last parsed answer.
template <typename Check, typename Bytes = QByteArray>
class BytesCommand : public FiscalCommand
{
public:
    BytesCommand(const Bytes &bytes, int failAction, const Check &checkObject = Check(), int repeatDelayMs = 0)
        : FiscalCommand(failAction, repeatDelayMs), m_bytes(bytes), m_check(checkObject)
    {
    }

    bool check() override { return m_check(); }

    int getCmdBuffer(char *buffer, int maxLength) const override
    {
        if (!buffer || maxLength <= 0)
            return 0;
        const int n = qMin(int(m_bytes.size()), maxLength);
        if (n > 0)
            std::memcpy(buffer, m_bytes.constData(), size_t(n));
        return n;
    }

    const Bytes &bytes() const { return m_bytes; }
    const Check &answerCheck() const { return m_check; }

private:
    Bytes m_bytes;
    Check m_check;
};
