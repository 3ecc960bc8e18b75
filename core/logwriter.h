#pragma once

#include <QString>

// Severity of a log line; lower is more severe. -1 as a threshold writes nothing.
enum LogLevel {
    LOG_OFF = -1,
    LOG_EMRG = 0,
    LOG_ALRT = 1,
    LOG_CRIT = 2,
    LOG_ERRR = 3,
    LOG_WARN = 4,
    LOG_NOTE = 5,
    LOG_INFO = 6,
    LOG_DEBG = 7
};

// The process-wide program log: one line "time; tag; source; message" per
// call, appended to "<folder>/<program name>.log". Safe to call from any
// thread; lines from different threads never interleave.
class LogWriter
{
public:
    static void writeLine(int level, const QString &source, const QString &message);

    static void setLevel(int level);
    static int level();
    static void setDirectory(const QString &folder);
    static QString directory();
    static void setProgramName(const QString &name);
    static QString programName();
    static bool isEnabled();

    static QString levelTag(int level);
    static QString timeText();
    static QString fileName();
    static QString filePath();
    static void appendToFile(const QString &line);

    // Whether a line at this level would be written now.
    static bool wouldWrite(int level);
};

// Front end: source is "category:function".
void logMessage(const QString &category, int level, const QString &message, const QString &function);
void logError(const QString &category, const QString &message, const QString &function);
void logWarning(const QString &category, const QString &message, const QString &function);
void logNote(const QString &category, const QString &message, const QString &function);
void logInfo(const QString &category, const QString &message, const QString &function);
void logDebug(const QString &category, const QString &message, const QString &function);
