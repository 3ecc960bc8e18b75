// The shift's XML report, the reserve copies and their clean-up.

#include "reportsystem/documentstorage.h"

#include "core/durablefile.h"
#include "core/logwriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace {

// Names the operation for the log, so the messages of nested calls can be told apart.
QString function(const char *operation)
{
    return QStringLiteral("DocumentStorage::") + QLatin1String(operation);
}

} // namespace

// Shift "000123" with cash number 5 gives "000123_05.xml"; the cash number is padded to two
// digits. Without a shift the name is empty, and writeXmlReport takes that as a failure.
QString DocumentStorage::reportFileName() const
{
    if (m_shift.value().isEmpty())
        return QString();
    return QStringLiteral("%1_%2.xml").arg(m_shift.value()).arg(m_cash.value(), 2, 10, QLatin1Char('0'));
}

// Asking for the path also creates the reports folder when it is absent. With no shift the result
// is the folder itself, so test reportFileName before writing to it.
QString DocumentStorage::reportFilePath() const
{
    QDir folder(m_reportsPath);
    if (!folder.exists())
        QDir().mkpath(m_reportsPath);
    const QString name = reportFileName();
    return name.isEmpty() ? folder.absolutePath() : folder.absoluteFilePath(name);
}

// Only builds the path; the methods that write there create the folder. The "_reserve" ending has
// to agree with the pattern in removeExpiredReserveReport, or old folders would no longer be
// found.
QString DocumentStorage::reserveFolderPath() const
{
    return m_reportsPath + QLatin1Char('/') + m_shift.value() + QStringLiteral("_reserve");
}

// Leaves the start tag without its closing '>', because QXmlStreamWriter adds that only when
// content or the end follows. reportBytes and createReserveReport rely on this and append the
// bracket themselves. The attributes must come straight after the start element, before anything
// else is written.
void DocumentStorage::writeReportHeader(QXmlStreamWriter &writer) const
{
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("documents"));
    m_shift.writeXmlAttribute(writer);
    m_cash.writeXmlAttribute(writer);
    m_format.writeXmlAttribute(writer);
}

void DocumentStorage::writeDocumentsXml(QXmlStreamWriter &writer, bool formatting) const
{
    // Set before the header is written, so that the declaration and the root element are formatted
    // as well.
    writer.setAutoFormatting(formatting);
    writeReportHeader(writer);
    const DocEntryList list = m_documents;
    for (const DocEntryPtr &entry : list)
        entry->doc->writeXml(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
}

// The bytes writeDocumentsXml writes with formatting on, put together from
// each entry's element as it was written when the entry was added.
QByteArray DocumentStorage::reportBytes(const DocEntryList &entries) const
{
    // The header goes through a real writer, while the documents are appended as ready bytes. The
    // inner scope ends the buffer and the writer before anything is added to the array directly.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.setAutoFormatting(true);
        writeReportHeader(writer);
    }
    // With no entries the open tag becomes an empty element, as the writer itself would close it.
    if (entries.isEmpty())
        return bytes + "/>\n";
    // The 16 spare bytes cover the '>' and the 14 bytes of the closing line, 15 in all, so the
    // appends below need no reallocation.
    int size = bytes.size() + 16;
    for (const DocEntryPtr &entry : entries)
        size += entry->xml.size();
    bytes.reserve(size);
    bytes += '>';
    // Nothing is put between entries, so each cached element has to bring its own leading line
    // break and indentation.
    for (const DocEntryPtr &entry : entries)
        bytes += entry->xml;
    bytes += "\n</documents>\n";
    return bytes;
}

// Rewrites the whole report from the current list each time. Both failures, no shift yet and a
// failed write, emit signalWriteError and return false; with no shift the signal carries the
// folder's path.
bool DocumentStorage::writeXmlReport()
{
    const QString path = reportFilePath();
    if (reportFileName().isEmpty()) {
        emit signalWriteError(path);
        return false;
    }
    QString error;
    if (!DurableFile::replaceFile(path, reportBytes(m_documents), &error)) {
        // The previous report stays as it was.
        logMessage(m_logCategory, LOG_ERRR, error, function("writeXmlReport"));
        emit signalWriteError(path);
        return false;
    }
    return true;
}

// Writes one document as a bare element, with no XML declaration, because createReserveReport
// later joins these files unchanged under a single root.
void DocumentStorage::saveReserveDocument(const BaseDocument *document)
{
    if (!document)
        return;
    const QString folderPath = reserveFolderPath();
    if (!QDir(folderPath).exists())
        QDir().mkpath(folderPath);
    const QDir folder(folderPath);
    const QString id = document->documentId();
    // A reserve copy never replaces another one.
    QString path = folder.absoluteFilePath(id + QStringLiteral(".xml"));
    // For an id "A" already saved, the next copy at 10:15:30 is "A_101530.xml", then
    // "A_101530_1.xml", "A_101530_2.xml" and so on until a name is free.
    if (QFileInfo::exists(path)) {
        const QString stamp = now().toString(QStringLiteral("hhmmss"));
        path = folder.absoluteFilePath(QStringLiteral("%1_%2.xml").arg(id, stamp));
        for (int n = 1; QFileInfo::exists(path); ++n)
            path = folder.absoluteFilePath(QStringLiteral("%1_%2_%3.xml").arg(id, stamp).arg(n));
    }
    const bool written = DurableFile::replaceFile(path, [document](QIODevice &device) {
        QXmlStreamWriter writer(&device);
        writer.setAutoFormatting(true);
        document->writeXml(writer);
        // Characters XML cannot carry are left out by the writer; only the
        // file decides whether the write failed.
        return true;
    });
    if (written)
        logMessage(m_logCategory, LOG_INFO, QStringLiteral("Document %1 saved to file %2").arg(id, path),
                   function("saveReserveDocument"));
    else
        logMessage(m_logCategory, LOG_INFO, QStringLiteral("Cannot open file %1").arg(path), function("saveReserveDocument"));
    // Comes after the Z report's own copy is written, so that the joined report can include it.
    if (document->type.value() == ReportSystem::DK_ZREPORT)
        createReserveReport();
}

// Joins the reserve copies in the shift's folder into one XML file, reading them from disk and not
// from the list in memory. They follow in the order the folder lists them, which need not be the
// order of addition.
void DocumentStorage::createReserveReport()
{
    const QString folderPath = reserveFolderPath();
    if (!QDir(folderPath).exists())
        QDir().mkpath(folderPath);
    const QDir folder(folderPath);
    const QString path = folder.absoluteFilePath(m_shift.value() + QStringLiteral("_reserve_report.xml"));

    QString header;
    {
        // Written into a text, so the declaration names no encoding.
        QXmlStreamWriter writer(&header);
        writer.setAutoFormatting(true);
        writeReportHeader(writer);
    }
    // Closes the start tag that writeReportHeader left open.
    QByteArray bytes = header.toUtf8() + '>';
    const QFileInfoList files =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo &file : files) {
        // Keeps an earlier joined report, which lies in the same folder, from being copied into
        // the new one.
        if (file.fileName().contains(QLatin1String("report")))
            continue;
        QFile copy(file.filePath());
        if (!copy.open(QIODevice::ReadOnly)) {
            logMessage(m_logCategory, LOG_INFO, QStringLiteral("Cannot open doc file %1").arg(file.filePath()),
                       function("createReserveReport"));
            continue;
        }
        bytes += copy.readAll();
    }
    bytes += QStringLiteral("\n</%1>").arg(QStringLiteral("documents")).toUtf8();
    if (!DurableFile::replaceFile(path, bytes)) {
        logMessage(m_logCategory, LOG_INFO, QStringLiteral("Cannot create reserveReport file %1").arg(path),
                   function("createReserveReport"));
        return;
    }
    logMessage(m_logCategory, LOG_INFO, QStringLiteral("Created reserveReport file %1").arg(path),
               function("createReserveReport"));
}

// Age is counted from the folder's last modification, not from the shift's date.
void DocumentStorage::removeExpiredReserveReport()
{
    const QString operation = function("removeExpiredReserveReport");
    if (!QDir(m_reportsPath).exists())
        QDir().mkpath(m_reportsPath);
    const QDir reports(QDir(m_reportsPath).absolutePath());
    // The reports folder comes from the configuration: never clean the
    // program's own folder or a root, whatever it says.
    const QString resolved = reports.canonicalPath();
    // Canonical paths are compared, so a link or a relative path leading to one of these folders
    // is recognised too.
    const QStringList guarded = {QDir(QCoreApplication::applicationDirPath()).canonicalPath(),
                                 QDir::current().canonicalPath()};
    if (resolved.isEmpty() || QDir(resolved).isRoot() || guarded.contains(resolved)) {
        logMessage(m_logCategory, LOG_INFO,
                   QStringLiteral("Reserve reports dir %1 is the program folder or a root; nothing is removed")
                       .arg(reports.absolutePath()),
                   operation);
        return;
    }
    // Exactly six digits are needed: "000123_reserve" matches, while "123_reserve" and
    // "000123_reserve_old" are left alone.
    static const QRegularExpression reserveName(QStringLiteral("^\\d{6}_reserve$"));
    const QDate today = now().date();
    const QFileInfoList folders =
        reports.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsFirst);
    for (const QFileInfo &folder : folders) {
        // Only the shifts' reserve folders themselves, never through a link.
        if (folder.isSymLink() || !reserveName.match(folder.fileName()).hasMatch())
            continue;
        const QDateTime modified = folder.lastModified();
        // Counts calendar dates, not full 24-hour periods: a change at 23:50 is one day old at
        // 00:10.
        const qint64 days = modified.date().daysTo(today);
        logMessage(m_logCategory, LOG_INFO,
                   QStringLiteral("Reserve reports dir %1 last modified %2 %3 days ago")
                       .arg(folder.fileName(), modified.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")))
                       .arg(days),
                   operation);
        // The limit itself is still kept: with 30 days, a folder aged 30 stays and one aged 31
        // goes. A date in the future gives a negative age and stays as well.
        if (days <= m_reserveReportKeepDays)
            continue;
        const QString path = folder.absoluteFilePath();
        if (removeDir(path))
            logMessage(m_logCategory, LOG_INFO, QStringLiteral("Successfully removed directory %1").arg(path), operation);
        else
            logMessage(m_logCategory, LOG_INFO, QStringLiteral("Cannot remove directory %1").arg(path), operation);
    }
}

// Empties the folder depth first, calling itself for subfolders. A folder that does not exist
// counts as removed. The first failure ends the work with false, and what was deleted by then
// stays deleted. The path is taken as given; the checks on the reports folder are made in
// removeExpiredReserveReport.
bool DocumentStorage::removeDir(const QString &path)
{
    const QString operation = function("removeDir");
    logMessage(m_logCategory, LOG_INFO, QStringLiteral("Directory to remove: %1").arg(path), operation);
    const QDir folder(path);
    if (!folder.exists()) {
        logMessage(m_logCategory, LOG_INFO, QStringLiteral("Directory %1 not exists").arg(path), operation);
        return true;
    }
    // Hidden and system entries must be listed too, since rmdir at the end succeeds only on an
    // empty folder.
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        // A link goes itself; what it points at is left alone.
        const bool removed = entry.isDir() && !entry.isSymLink() ? removeDir(entry.absoluteFilePath())
                                                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    return QDir().rmdir(folder.absolutePath());
}
