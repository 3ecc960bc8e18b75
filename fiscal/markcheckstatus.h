#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>

// The fiscal storage's result of checking a marking code: five result bytes
// as the driver read them, and the texts that describe them for the log and
// for the cashier.
class MarkCheckStatus
{
    Q_DECLARE_TR_FUNCTIONS(MarkCheckStatus)

public:
    MarkCheckStatus(quint8 localMarkCheckResult = 0, quint8 localMarkCheckReason = 0, quint8 recognizedMarkType = 0,
                    quint8 remoteMarkCheckCode = 0, quint8 remoteMarkCheckResult = 0);

    quint8 localMarkCheckResult() const { return m_localMarkCheckResult; }
    quint8 localMarkCheckReason() const { return m_localMarkCheckReason; }
    quint8 recognizedMarkType() const { return m_recognizedMarkType; }
    quint8 remoteMarkCheckCode() const { return m_remoteMarkCheckCode; }
    quint8 remoteMarkCheckResult() const { return m_remoteMarkCheckResult; }
    const QMap<quint8, QString> &knownResults() const { return m_knownResults; }

    QString localMarkCheckResultString() const;
    QString localMarkCheckReasonString() const;
    QString recognizedMarkTypeString() const;
    QString remoteMarkCheckCodeString() const;
    QString remoteMarkCheckResultString() const;
    QString markCheckResultString() const;
    // The summary shown to the cashier.
    QString resultSummary() const;

private:
    quint8 m_localMarkCheckResult;
    quint8 m_localMarkCheckReason;
    quint8 m_recognizedMarkType;
    quint8 m_remoteMarkCheckCode;
    quint8 m_remoteMarkCheckResult;
    QMap<quint8, QString> m_knownResults;
};

// The record each driver's markCheckResult returns for the five bytes it read.
inline MarkCheckStatus describeMarkCheckResult(quint8 localMarkCheckResult, quint8 localMarkCheckReason,
                                               quint8 recognizedMarkType, quint8 remoteMarkCheckCode,
                                               quint8 remoteMarkCheckResult)
{
    return MarkCheckStatus(localMarkCheckResult, localMarkCheckReason, recognizedMarkType, remoteMarkCheckCode,
                           remoteMarkCheckResult);
}
