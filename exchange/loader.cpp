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

QString sizeText(quint64 size)
{
    return QStringLiteral("Некорректный размер данных: %1 байт.").arg(size);
}

QByteArray sizeWord(quint32 size)
{
    QByteArray word(4, '\0');
    qToLittleEndian(size, word.data());
    return word;
}

QByteArray request(const QByteArray &xml)
{
    return kTag + sizeWord(quint32(xml.size())) + xml;
}

// A token names a file directly in the storage folder: no separators, no
// ".." steps, nothing empty and no control characters.
bool isSafeToken(const QString &token)
{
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
    m_downloadWatcher.waitForFinished();
    m_uploadWatcher.waitForFinished();
}

void Loader::setStoragePath(const QString &folder)
{
    const QString source = QStringLiteral("exchange::Loader::setStoragePath");
    const QFileInfo info(folder);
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
    const QFuture<bool> job = QtConcurrent::run(this, &Loader::threadedDataLoad, host, port, token);
    if (job.isCanceled()) {
        setLastError(QStringLiteral("Не удалось запустить поток загрузки данных"));
        emit signalDownloadFinished(false, lastError());
        return;
    }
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
    if (m_uploadWatcher.result())
        emit signalUploadFinished(true, token());
    else
        emit signalUploadFinished(false, lastError());
}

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
    socket.connectToHost(address, port, QIODevice::ReadWrite);
    if (!socket.waitForConnected(m_timeout)) {
        fail(QStringLiteral("Таймаут подключения к серверу."), source);
        return false;
    }
    return true;
}

bool Loader::writeData(QTcpSocket &socket, const QByteArray &bytes)
{
    const QString source = QStringLiteral("exchange::Loader::writeData");
    if (socket.write(bytes) != bytes.size()) {
        fail(QStringLiteral("Ошибка отправки данных: (%1) %2").arg(int(socket.error())).arg(socket.errorString()),
             source);
        return false;
    }
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(m_timeout)) {
            fail(timeoutText(), source);
            return false;
        }
    }
    return true;
}

bool Loader::waitForBytes(QTcpSocket &socket, qint64 count)
{
    while (socket.bytesAvailable() < count) {
        if (!socket.waitForReadyRead(m_timeout))
            return false;
    }
    return true;
}

bool Loader::readData(QTcpSocket &socket, QIODevice &out, qint64 maxSize)
{
    const QString source = QStringLiteral("exchange::Loader::readData");
    if (!waitForBytes(socket, 4)) {
        fail(timeoutText(), source);
        return false;
    }
    char word[4];
    socket.read(word, 4);
    const quint32 size = qFromLittleEndian<quint32>(word);
    logDebug(kCategory, QStringLiteral("Get dataSize=%1").arg(size), source);
    if (qint64(size) > maxSize) {
        fail(sizeText(size), source);
        return false;
    }
    qint64 count = 0;
    char piece[kPieceSize];
    while (count < size) {
        if (!waitForBytes(socket, 1)) {
            fail(timeoutText(), source);
            return false;
        }
        // Exactly the block: what follows it is not part of the file.
        const qint64 want = qMin<qint64>(qMin<qint64>(kPieceSize, size - count), socket.bytesAvailable());
        const qint64 got = socket.read(piece, want);
        if (got <= 0 || out.write(piece, got) != got) {
            fail(QStringLiteral("Ошибка записи данных: %1").arg(out.errorString()), source);
            return false;
        }
        count += got;
    }
    logDebug(kCategory, QStringLiteral("readed=%1 bytes").arg(count), source);
    return true;
}

bool Loader::threadedDataLoad(const QString &host, quint16 port, const QString &token)
{
    const QString source = QStringLiteral("exchange::Loader::threadedDataLoad");
    QTcpSocket socket;
    if (!connect(socket, host, port))
        return false;

    const QString storageDir = storagePath();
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
    if (fd < 0 || ::fchmod(fd, 0600) != 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        if (fd >= 0 && !file.isOpen())
            ::close(fd);
        fail(QStringLiteral("Не удалось открыть файл %1: (%2) %3").arg(path).arg(error).arg(qt_error_string(error)),
             source);
        return false;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_token = token;
    }
    // A size word is believed only as far as the folder has room.
    const qint64 room = m_freeSpace(storageDir);
    const bool ok = writeData(socket, downloadRequest(token)) && readData(socket, file, room) && file.flush();
    file.close();
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.disconnectFromHost();
    if (!ok) {
        // A cut or refused download is no file of the back office's.
        QFile::remove(path);
        return false;
    }
    QMutexLocker lock(&m_mutex);
    m_downloadedFile = path;
    return true;
}

bool Loader::threadedDataUpload(const QString &host, quint16 port, const QString &filename)
{
    const QString source = QStringLiteral("exchange::Loader::threadedDataUpload");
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
    if (file.size() > qint64(0xFFFFFFFFu)) {
        fail(sizeText(quint64(file.size())), source);
        return false;
    }
    bool ok = writeData(socket, uploadRequest()) && writeData(socket, sizeWord(quint32(file.size())));
    while (ok && !file.atEnd()) {
        const QByteArray piece = file.read(kPieceSize);
        ok = !piece.isEmpty() && writeData(socket, piece);
    }
    QBuffer answer;
    answer.open(QIODevice::WriteOnly);
    // The upload counts only when the server's token arrives whole.
    ok = ok && readData(socket, answer, kMaxUploadAnswer);
    file.close();
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.disconnectFromHost();
    if (!ok)
        return false;
    QMutexLocker lock(&m_mutex);
    m_token = QString::fromUtf8(QByteArray::fromBase64(answer.data()));
    return true;
}

} // namespace exchange
