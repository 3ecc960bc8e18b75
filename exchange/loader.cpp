/*
 * Runs downloads and uploads as blocking jobs on pool threads and reports their end through
 * signals. A slot starts a job and gives its future to a watcher; the job connects, sends its
 * request, moves the file as a sized block and returns true or false, and the watcher's slot then
 * emits the result. The job leaves its outcome (token, file path, error text) in strings guarded
 * by m_mutex, which the slots read back through the getters. Waits for written or incoming bytes
 * go through waitWithin, which applies the time-outs and notices a stop. That mutex is not
 * recursive, so fail() must not be called while it is held.
 */
#include "exchange/loader.h"

#include "core/logwriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStorageInfo>
#include <QTcpSocket>
#include <QXmlStreamWriter>
#include <QtConcurrent>
#include <QtEndian>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exchange {

namespace {

const QString kCategory = QStringLiteral("exchange::Loader");
const QByteArray kTag = QByteArrayLiteral("LXFTM1.0");

QString timeoutText()
{
    return QStringLiteral("Превышен интервал ожидания.");
}

QString transferTimeoutText()
{
    return QStringLiteral("Превышено время передачи данных.");
}

QString stoppedText()
{
    return QStringLiteral("Передача данных прервана: загрузчик остановлен.");
}

QString connectTimeoutText()
{
    return QStringLiteral("Таймаут подключения к серверу.");
}

QString sizeText(quint64 size)
{
    return QStringLiteral("Некорректный размер данных: %1 байт.").arg(size);
}

// The byte order is fixed here, whatever the machine uses: 300 becomes 2C 01 00 00.
QByteArray sizeWord(quint32 size)
{
    QByteArray word(4, '\0');
    qToLittleEndian(size, word.data());
    return word;
}

// The length covers the XML alone, not the tag or itself: 60 bytes of XML give a request of 8 + 4
// + 60 = 72 bytes.
QByteArray request(const QByteArray &xml)
{
    return kTag + sizeWord(quint32(xml.size())) + xml;
}

// A token names a file directly in the storage folder: no separators, no
// ".." steps, nothing empty and no control characters.
bool isSafeToken(const QString &token)
{
    // Two dots are refused anywhere in the token, so "a..b" fails as well as "../a".
    if (token.isEmpty() || token.contains(QLatin1Char('/')) || token.contains(QLatin1Char('\\'))
        || token.contains(QLatin1String("..")))
        return false;
    for (const QChar c : token) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

// The three function members get the real clock, look-up and disk query, which the setters can
// replace. The watchers are connected before a future is set, so an early end of a job is not
// missed.
Loader::Loader(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_lookup([](const QString &host) { return QHostInfo::fromName(host); })
    , m_freeSpace([](const QString &folder) { return QStorageInfo(folder).bytesAvailable(); })
{
    setObjectName(kCategory);
    QObject::connect(&m_downloadWatcher, &QFutureWatcher<bool>::finished, this, &Loader::slotDataLoadFinished);
    QObject::connect(&m_uploadWatcher, &QFutureWatcher<bool>::finished, this, &Loader::slotDataUploadFinished);
}

Loader::~Loader()
{
    // The flag must be set before the waits, otherwise they could last as long as the transfer's
    // whole time bound.
    stop();
    m_downloadWatcher.waitForFinished();
    m_uploadWatcher.waitForFinished();
}

void Loader::stop()
{
    // Nothing here sets the flag back, so transfers started later fail too. waitWithin looks at it
    // before each slice, connect() once its own wait has ended.
    m_stopRequested = true;
}

bool Loader::isTransferring() const
{
    return m_downloadWatcher.isRunning() || m_uploadWatcher.isRunning();
}

void Loader::setStoragePath(const QString &folder)
{
    const QString source = QStringLiteral("exchange::Loader::setStoragePath");
    const QFileInfo info(folder);
    // A path that exists but is no folder is refused, and the folder set before stays in use.
    if (info.exists() && !info.isDir()) {
        fail(QStringLiteral("Путь к хранилищу скачанных файлов %1 не является директорией.").arg(folder), source);
        return;
    }
    if (!info.exists()) {
        logInfo(kCategory,
                QStringLiteral("Путь к хранилищу скачанных файлов %1 не найден и будет создан заново.").arg(folder),
                source);
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("Ошибка создания директории для хранилища скачанных файлов %1.").arg(folder), source);
    }
    // Locked only from here on, because fail() above takes the same mutex and would deadlock under
    // it.
    QMutexLocker lock(&m_mutex);
    m_storageDir = folder;
}

QString Loader::storagePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_storageDir;
}

QString Loader::lastError() const
{
    // The text is that of the latest failure; a later success does not clear it.
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

QString Loader::token() const
{
    QMutexLocker lock(&m_mutex);
    return m_token;
}

QString Loader::downloadedFile() const
{
    QMutexLocker lock(&m_mutex);
    return m_downloadedFile;
}

void Loader::setLastError(const QString &text)
{
    QMutexLocker lock(&m_mutex);
    m_lastError = text;
}

void Loader::fail(const QString &text, const QString &source)
{
    setLastError(text);
    logError(kCategory, text, source);
}

// The writer escapes the token, so "a&b" travels as "a&amp;b", and the length put in front counts
// the escaped bytes.
QByteArray Loader::downloadRequest(const QString &token)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("download"));
    writer.writeTextElement(QStringLiteral("token"), token);
    writer.writeEndElement();
    writer.writeEndDocument();
    return request(xml);
}

// Announces an upload only; the file's size word and contents are sent after it by
// threadedDataUpload.
QByteArray Loader::uploadRequest()
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeEmptyElement(QStringLiteral("upload"));
    writer.writeEndDocument();
    return request(xml);
}

void Loader::slotDownload(const QString &host, quint16 port, const QString &token)
{
    // The job gets its own copies of the arguments, so the references passed to this slot need not
    // outlive the call.
    const QFuture<bool> job = QtConcurrent::run(this, &Loader::threadedDataLoad, host, port, token);
    if (job.isCanceled()) {
        setLastError(QStringLiteral("Не удалось запустить поток загрузки данных"));
        emit signalDownloadFinished(false, lastError());
        return;
    }
    // A job that has already ended still reports, since the watcher replays the state of the
    // future it is given.
    m_downloadWatcher.setFuture(job);
}

void Loader::slotUpload(const QString &host, quint16 port, const QString &filename)
{
    const QFuture<bool> job = QtConcurrent::run(this, &Loader::threadedDataUpload, host, port, filename);
    if (job.isCanceled()) {
        setLastError(QStringLiteral("Не удалось запустить поток выгрузки данных"));
        emit signalUploadFinished(false, lastError());
        return;
    }
    m_uploadWatcher.setFuture(job);
}

void Loader::slotDataLoadFinished()
{
    // result() would block the loader's thread on an unfinished job, so the slot leaves first. On
    // success the signal carries the file's path, on failure the error text.
    if (!m_downloadWatcher.isFinished())
        return;
    if (m_downloadWatcher.result())
        emit signalDownloadFinished(true, downloadedFile());
    else
        emit signalDownloadFinished(false, lastError());
}

void Loader::slotDataUploadFinished()
{
    if (!m_uploadWatcher.isFinished())
        return;
    // Here the success text is the token decoded from the server's answer, not a path.
    if (m_uploadWatcher.result())
        emit signalUploadFinished(true, token());
    else
        emit signalUploadFinished(false, lastError());
}

// Blocks during the look-up. A failed look-up and a host without an IPv4 address both give a null
// address, which connect() turns into the transfer's error.
QHostAddress Loader::resolveIPv4Address(const QString &host)
{
    const QHostInfo info = m_lookup(host);
    if (info.error() != QHostInfo::NoError) {
        logError(kCategory, QStringLiteral("Ошибка определения адреса для имени %1: %2").arg(host, info.errorString()),
                 QStringLiteral("exchange::Loader::resolveIPv4Address"));
        return QHostAddress();
    }
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    }
    return QHostAddress();
}

QHostAddress Loader::hostAddress(const QString &host)
{
    QHostAddress address;
    if (!address.setAddress(host))
        address = resolveIPv4Address(host);
    return address;
}

// Repeats short waits until one succeeds or a limit is hit. The wait's limit starts anew with each
// call, while the transfer's limit runs from transfer.clock and grows with the bytes moved. With
// the default time-out it is 20000 ms at first, and 30000 ms once 655360 bytes have moved (655360
// * 1000 / 65536 = 10000 more).
bool Loader::waitWithin(QTcpSocket &socket, Transfer &transfer, const std::function<bool(int)> &wait,
                        const QString &expired, const QString &source)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QString failure;
        const qint64 waitLeft = m_timeout - waited.elapsed();
        const qint64 transferLeft =
            2 * qint64(m_timeout) + transfer.moved * 1000 / kMinimumBytesPerSecond - transfer.clock.elapsed();
        // The order picks the message when several limits have passed: a stop comes first, then
        // the transfer's bound, then this wait's own.
        if (m_stopRequested)
            failure = stoppedText();
        else if (transferLeft <= 0)
            failure = transferTimeoutText();
        else if (waitLeft <= 0)
            failure = expired;
        if (failure.isEmpty()) {
            // Both remainders are above zero here, and the slice is at most 100 ms; with 40 ms
            // left it is 40. A slice that merely runs out leaves failure empty and the loop goes
            // round again.
            if (wait(int(std::min<qint64>({waitLeft, transferLeft, qint64(kStopPollMs)}))))
                return true;
            // Anything but the slice running out (a closed or broken
            // connection) ends the wait at once.
            if (socket.state() != QAbstractSocket::ConnectedState
                || socket.error() != QAbstractSocket::SocketTimeoutError)
                failure = expired;
        }
        if (!failure.isEmpty()) {
            // Aborting drops unsent data and leaves the socket unconnected, so the job bodies skip
            // their orderly disconnect.
            socket.abort();
            fail(failure, source);
            return false;
        }
    }
}

bool Loader::connect(QTcpSocket &socket, const QString &host, quint16 port)
{
    const QString source = QStringLiteral("exchange::Loader::connect");
    const QHostAddress address = hostAddress(host);
    if (address.isNull()) {
        fail(QStringLiteral("Некорректный адрес сервера загрузки данных: %1").arg(host), source);
        return false;
    }
    if (port == 0) {
        fail(QStringLiteral("Некорректный порт сервера загрузки данных: %1").arg(port), source);
        return false;
    }
    // In one wait: a wait for a connection that runs out gives the attempt up.
    // It is the first part of the transfer, within its bound.
    socket.connectToHost(address, port, QIODevice::ReadWrite);
    if (!socket.waitForConnected(m_timeout)) {
        socket.abort();
        fail(connectTimeoutText(), source);
        return false;
    }
    // The connecting wait is not cut into slices, so a stop made during it is noticed here.
    if (m_stopRequested) {
        socket.abort();
        fail(stoppedText(), source);
        return false;
    }
    return true;
}

bool Loader::writeData(QTcpSocket &socket, Transfer &transfer, const QByteArray &bytes)
{
    const QString source = QStringLiteral("exchange::Loader::writeData");
    if (socket.write(bytes) != bytes.size()) {
        fail(QStringLiteral("Ошибка отправки данных: (%1) %2").arg(int(socket.error())).arg(socket.errorString()),
             source);
        return false;
    }
    // write() only fills the socket's buffer; the loop drains it before the next piece, so a large
    // file does not pile up in memory.
    while (socket.bytesToWrite() > 0) {
        if (!waitWithin(
                socket, transfer, [&socket](int ms) { return socket.waitForBytesWritten(ms); }, timeoutText(), source))
            return false;
    }
    // Counted once the whole piece has left the buffer, so the time bound grows with data really
    // passed on.
    transfer.moved += bytes.size();
    return true;
}

bool Loader::waitForBytes(QTcpSocket &socket, Transfer &transfer, qint64 count)
{
    // Bytes already buffered are used without waiting, so a server may close right after its last
    // byte. Each arrival starts a new wait, and slow trickles are held by the transfer's bound
    // instead.
    while (socket.bytesAvailable() < count) {
        if (!waitWithin(
                socket, transfer, [&socket](int ms) { return socket.waitForReadyRead(ms); }, timeoutText(),
                QStringLiteral("exchange::Loader::readData")))
            return false;
    }
    return true;
}

bool Loader::readData(QTcpSocket &socket, Transfer &transfer, QIODevice &out, qint64 maxSize)
{
    const QString source = QStringLiteral("exchange::Loader::readData");
    // All four bytes must be there before the read below, which would otherwise return a partial
    // size word.
    if (!waitForBytes(socket, transfer, 4))
        return false;
    char word[4];
    socket.read(word, 4);
    transfer.moved += 4;
    const quint32 size = qFromLittleEndian<quint32>(word);
    logDebug(kCategory, QStringLiteral("Get dataSize=%1").arg(size), source);
    // A negative maxSize refuses every size, zero included. With room left, a size of 0 passes and
    // gives an empty but successful block.
    if (qint64(size) > maxSize) {
        fail(sizeText(size), source);
        return false;
    }
    qint64 count = 0;
    char piece[kPieceSize];
    // A block of 2500 bytes comes in pieces of at most 1024, 1024 and 452 bytes, smaller when less
    // has arrived.
    while (count < size) {
        if (!waitForBytes(socket, transfer, 1))
            return false;
        // Exactly the block: what follows it is not part of the file.
        const qint64 want = qMin<qint64>(qMin<qint64>(kPieceSize, size - count), socket.bytesAvailable());
        const qint64 got = socket.read(piece, want);
        if (got <= 0 || out.write(piece, got) != got) {
            fail(QStringLiteral("Ошибка записи данных: %1").arg(out.errorString()), source);
            return false;
        }
        count += got;
        // Raised per piece, so the time bound keeps extending while a long block is arriving.
        transfer.moved += got;
    }
    logDebug(kCategory, QStringLiteral("readed=%1 bytes").arg(count), source);
    return true;
}

bool Loader::threadedDataLoad(const QString &host, quint16 port, const QString &token)
{
    const QString source = QStringLiteral("exchange::Loader::threadedDataLoad");
    Transfer transfer;
    transfer.clock.start();
    QTcpSocket socket;
    // Connecting comes before the file is created, so an unreachable server leaves no file behind.
    if (!connect(socket, host, port))
        return false;

    // One copy serves both the path and the free-space query, even if the folder is changed
    // meanwhile.
    const QString storageDir = storagePath();
    // Token "abc" on 5 March at 14:07:09 gives "abc_0503140709".
    const QString name = QStringLiteral("%1_%2").arg(token, m_clock().toString(QStringLiteral("ddMMhhmmss")));
    const QString path = QDir(storageDir).absoluteFilePath(name);
    if (!isSafeToken(token)) {
        fail(QStringLiteral("Не удалось открыть файл %1: (%2) %3")
                 .arg(path)
                 .arg(int(QFileDevice::OpenError))
                 .arg(QStringLiteral("недопустимый идентификатор файла")),
             source);
        return false;
    }
    // Readable by the owner only: the users file holds login codes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    QFile file;
    // The mode given to open() counts only for a newly created file, so fchmod() also narrows one
    // that was there already.
    if (fd < 0 || ::fchmod(fd, 0600) != 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        // Saved at once, because close() and the logging below may change errno.
        const int error = errno;
        // Once opened, the QFile owns the descriptor and closes it; before that it must be closed
        // by hand.
        if (fd >= 0 && !file.isOpen())
            ::close(fd);
        fail(QStringLiteral("Не удалось открыть файл %1: (%2) %3").arg(path).arg(error).arg(qt_error_string(error)),
             source);
        return false;
    }
    {
        // The inner block frees the mutex before the transfer, whose failures lock it again. The
        // token is set even if the download then fails.
        QMutexLocker lock(&m_mutex);
        m_token = token;
    }
    // A size word is believed only as far as the folder has room.
    const qint64 room = m_freeSpace(storageDir);
    const bool ok =
        writeData(socket, transfer, downloadRequest(token)) && readData(socket, transfer, file, room) && file.flush();
    file.close();
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.disconnectFromHost();
    if (!ok) {
        // A cut or refused download is no file of the back office's.
        QFile::remove(path);
        return false;
    }
    // The path is published only after success, so a failed download leaves the previous one in
    // place.
    QMutexLocker lock(&m_mutex);
    m_downloadedFile = path;
    return true;
}

bool Loader::threadedDataUpload(const QString &host, quint16 port, const QString &filename)
{
    const QString source = QStringLiteral("exchange::Loader::threadedDataUpload");
    Transfer transfer;
    transfer.clock.start();
    QTcpSocket socket;
    if (!connect(socket, host, port))
        return false;

    // Resource names (":/...") are opened as they are.
    const QString path = filename.startsWith(QLatin1Char(':')) ? filename : QFileInfo(filename).absoluteFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Не удалось открыть файл %1: (%2) %3").arg(path).arg(int(file.error())).arg(file.errorString()),
             source);
        return false;
    }
    // The size travels in 32 bits, so 4294967295 bytes is the largest file that can be announced.
    if (file.size() > qint64(0xFFFFFFFFu)) {
        fail(sizeText(quint64(file.size())), source);
        return false;
    }
    // The server needs this order: request, size word, then contents. An empty file sends a size
    // of 0 and skips the loop.
    bool ok = writeData(socket, transfer, uploadRequest()) && writeData(socket, transfer, sizeWord(quint32(file.size())));
    while (ok && !file.atEnd()) {
        const QByteArray piece = file.read(kPieceSize);
        // An empty piece before the end of the file means the read failed, and the upload ends
        // there.
        ok = !piece.isEmpty() && writeData(socket, transfer, piece);
    }
    QBuffer answer;
    answer.open(QIODevice::WriteOnly);
    // The upload counts only when the server's token arrives whole.
    ok = ok && readData(socket, transfer, answer, kMaxUploadAnswer);
    file.close();
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.disconnectFromHost();
    if (!ok)
        return false;
    QMutexLocker lock(&m_mutex);
    // The answer is Base64 of UTF-8 text: "YWJj" is stored as "abc".
    m_token = QString::fromUtf8(QByteArray::fromBase64(answer.data()));
    return true;
}

} // namespace exchange
