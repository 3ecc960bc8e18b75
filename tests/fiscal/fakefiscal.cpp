/*
 * Turns driver calls into recorded text commands and, in auto-run mode, plays the device that
 * answers them. op() builds the commands, startQueue() records a list and may pass it to the
 * runner, and runStep() then handles one command per event-loop turn until queueFinished is
 * emitted. The scripts are read at different moments: refusals and fail actions while a command is
 * built, errors and check results while it runs. A fail action must therefore be set before the
 * operation is called.
 */
#include "fakefiscal.h"

#include <QTimer>

FakeCommand::FakeCommand(FakeFiscal *owner, const QString &label, int failAction)
    : FiscalCommand(failAction, 0), m_owner(owner), m_label(label)
{
}

bool FakeCommand::check()
{
    return m_owner->checkOf(m_label);
}

// Copies at most maxLength bytes and returns how many. No terminator is written, so the return
// value is the only bound; an empty label gives 0.
int FakeCommand::getCmdBuffer(char *buffer, int maxLength) const
{
    const QByteArray bytes = m_label.toUtf8();
    const int n = qMin(int(bytes.size()), maxLength);
    if (n > 0)
        memcpy(buffer, bytes.constData(), size_t(n));
    return n;
}

FakeFiscal::FakeFiscal(const QString &storageFolder, int printerType)
    : AbstractFiscal(false, storageFolder), type(printerType)
{
}

QStringList FakeFiscal::labels(const FiscalCommandList &list)
{
    QStringList out;
    for (int i = 0; i < list.size(); ++i)
        out << static_cast<FakeCommand *>(list.at(i).get())->label();
    return out;
}

// A name in refused wins over the same name in buildsNone. The label is the name with its
// arguments, so openDrawer with 1 becomes "openDrawer(1)", and the fail action is looked up under
// that full text.
bool FakeFiscal::op(FiscalCommandList &list, const char *name, const QStringList &args)
{
    const QString op = QString::fromLatin1(name);
    if (refused.contains(op))
        return false;
    if (buildsNone.contains(op))
        return true;
    // Both texts go into one arg() call, which replaces the two markers in a single pass. With
    // chained calls a "%1" inside a printed text could be taken for a marker.
    const QString label = QStringLiteral("%1(%2)").arg(op, args.join(QLatin1Char(',')));
    return list.appendCommand(new FakeCommand(this, label, failActions.value(label, CFA_STOP)));
}

// Takes one scripted answer from the front of the label's queue. With false and true queued, the
// first check fails, the second passes, and later ones pass by default. Commands with equal labels
// share the queue.
bool FakeFiscal::checkOf(const QString &label)
{
    auto it = checkResults.find(label);
    if (it == checkResults.end() || it->isEmpty())
        return true;
    return it->dequeue();
}

bool FakeFiscal::initModel(const QString &model)
{
    calls << QStringLiteral("initModel(%1)").arg(model);
    if (callSink)
        *callSink << calls.last();
    return acceptModel;
}

void FakeFiscal::setNumericOption(int kind, int value)
{
    calls << QStringLiteral("setNumericOption(%1,%2)").arg(kind).arg(value);
    if (callSink)
        *callSink << calls.last();
}

bool FakeFiscal::init(const QString &device, int baudRate)
{
    calls << QStringLiteral("init(%1,%2)").arg(device).arg(baudRate);
    if (callSink)
        *callSink << calls.last();
    return true;
}

bool FakeFiscal::getDateRange(QDate &first, QDate &last) const
{
    first = QDate(2026, 1, 1);
    last = QDate(2026, 12, 1);
    return true;
}

bool FakeFiscal::getYearRange(int &first, int &last) const
{
    first = 1;
    last = 5;
    return true;
}

int FakeFiscal::getModeFlags(char &valid) const
{
    valid = 1;
    return 77;
}

// The four payments and the discount are not parameters: they come from what was set on the driver
// beforehand, and they stand first in the label.
bool FakeFiscal::endFiscalDocument(FiscalCommandList &list, const QString &address, const QString &inn)
{
    const auto &p = receiptPayments();
    return op(list, "endFiscalDocument",
              {p[0].toString(), p[1].toString(), p[2].toString(), p[3].toString(), receiptDiscount().toString(), address,
               inn});
}

bool FakeFiscal::startQueue(FiscalCommandList &list)
{
    if (list.isEmpty())
        return false;
    // Recorded before startResult is looked at, so a refused list still appears in started; an
    // empty one does not.
    started << labels(list);
    if (!startResult)
        return false;
    if (autoRun) {
        if (!m_runner.start(list))
            return false;
        // The first step waits for the event loop, so startQueue() has returned before any end is
        // reported.
        QTimer::singleShot(0, this, &FakeFiscal::runStep);
    }
    return true;
}

void FakeFiscal::finish(int code, const QString &text)
{
    emit queueFinished(code, text);
}

// One answer per event-loop turn, the way a device answers one command at a time.
void FakeFiscal::runStep()
{
    if (!m_runner.isRunning())
        return;
    // Copied now because answered() may move the runner to another command, while the exhausted
    // case below still needs this label.
    const QString label = static_cast<FakeCommand *>(m_runner.current().get())->label();
    if (m_runner.currentBytes(512).isEmpty()) {
        m_runner.clear();
        emit queueFinished(QEC_EMPTY_COMMAND, QStringLiteral("zero-length command"));
        return;
    }
    // A repeated command is recorded again on each attempt. One without bytes ended the run above
    // and is not recorded.
    sent << label;
    const auto err = deviceErrors.constFind(label);
    // A device error ends the run before check() is called, so the answers queued for this label
    // stay unused.
    if (err != deviceErrors.constEnd()) {
        m_runner.clear();
        emit queueFinished(err->code, err->text);
        return;
    }
    if (noValue.contains(label)) {
        m_runner.clear();
        emit queueFinished(QEC_CHECK_NO_VALUE, QStringLiteral("no value for %1").arg(label));
        return;
    }
    // The runner decides from the check result whether to go on, repeat or end; this switch only
    // schedules the next turn or reports the end.
    switch (m_runner.answered(m_runner.current()->check())) {
    case CommandQueueRunner::SendCurrent:
    case CommandQueueRunner::RepeatCurrent:
        QTimer::singleShot(0, this, &FakeFiscal::runStep);
        return;
    case CommandQueueRunner::Finished:
    case CommandQueueRunner::Stopped:
        // No device error in the last answer: the end reads as success.
        emit queueFinished(0, QString());
        return;
    case CommandQueueRunner::RepeatsExhausted:
        emit queueFinished(QEC_REPEATS_EXHAUSTED, QStringLiteral("repeats exhausted: %1").arg(label));
        return;
    }
}
