#pragma once

#include "core/logwriter.h"
#include "support/testsupport.h"

#include <QStringList>
#include <QTextCodec>

// Sends the program log into a scratch folder for one test and reads it back.
class LogCapture
{
public:
    LogCapture()
    {
        LogWriter::setDirectory(m_dir.path());
        LogWriter::setProgramName(QStringLiteral("fiscaltest"));
        LogWriter::setLevel(LOG_DEBG);
    }
    ~LogCapture() { LogWriter::setProgramName(QString()); }

    // The whole log as written (the program log is in Windows-1251).
    QString text() const
    {
        return QTextCodec::codecForName("Windows-1251")->toUnicode(testsupport::readAll(LogWriter::filePath()));
    }
    QStringList lines() const { return text().split('\n', Qt::SkipEmptyParts); }
    // Lines that contain every one of the given parts.
    QStringList matching(const QStringList &parts) const
    {
        QStringList out;
        for (const QString &line : lines()) {
            bool all = true;
            for (const QString &p : parts)
                all = all && line.contains(p);
            if (all)
                out << line;
        }
        return out;
    }

private:
    testsupport::ScratchDir m_dir;
};
