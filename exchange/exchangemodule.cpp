#include "exchange/exchangemodule.h"

#include "core/dataactivationqueue.h"
#include "core/logwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchange {

namespace {
const QString kCategory = QStringLiteral("exchange");
} // namespace

Module::Module(QObject *parent)
    : QObject(parent)
{
}

void Module::setPlatformVersion(int major, int minor, int build, int revision)
{
    m_platformVersion = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
}

void Module::setMaxSyncInterval(int seconds)
{
    m_maxSyncInterval = seconds > 43200 ? 7200 : seconds;
}

bool Module::startListen()
{
    logMessage(kCategory, LOG_WARN, QStringLiteral("the back-office exchange is not available in this build"),
               QStringLiteral("exchange::Module::startListen"));
    return false;
}

void Module::stop() {}

void Module::setStoragePath(const QString &path)
{
    m_storagePath = path;
    m_storage.open(path);
    m_loader.setStoragePath(path);
}

bool Module::inExchangeFolder(const QString &filename) const
{
    if (m_storagePath.isEmpty() || filename.isEmpty())
        return false;
    const QFileInfo file(filename);
    return file.isFile() && file.absoluteDir() == QDir(m_storagePath);
}

void Module::removeReplaced(const QString &oldName, const QString &newName)
{
    if (oldName.isEmpty() || QFileInfo(oldName).absoluteFilePath() == QFileInfo(newName).absoluteFilePath())
        return;
    if (!inExchangeFolder(oldName))
        return;
    if (!QFile::remove(oldName))
        logMessage(kCategory, LOG_WARN, QStringLiteral("cannot remove the replaced data file '%1'").arg(oldName),
                   QStringLiteral("exchange::Module::setDataFilename"));
}

void Module::setDataFilename(const QString &filename, int dataType)
{
    struct Slot
    {
        QString (Storage::*name)() const;
        void (Storage::*setName)(const QString &);
    };
    static const Slot kinds[] = {
        {&Storage::baseDataFilename, &Storage::setBaseDataFilename},
        {&Storage::authDataFilename, &Storage::setAuthDataFilename},
        {&Storage::imgDataFilename, &Storage::setImgDataFilename},
        {&Storage::configurationFilename, &Storage::setConfigurationFilename},
    };
    if (dataType >= ExchangeGoods && dataType <= ExchangeConfiguration) {
        const Slot &slot = kinds[dataType];
        const QString old = (m_storage.*slot.name)();
        (m_storage.*slot.setName)(filename);
        removeReplaced(old, filename);
    } else if (dataType == ExchangeUpdate && inExchangeFolder(filename)) {
        QFile::remove(filename);
    }
}

QString Module::notReadyText()
{
    return QStringLiteral("невозможно отправить запрос, т.к. модуль обмена не готов к работе.");
}

void Module::requestAlcoholMarkLock(const QString &mark, const GoodsRecord &goods)
{
    Q_UNUSED(mark)
    Q_UNUSED(goods)
    emit signalAlcoholMarkLockReceived(false, notReadyText());
}

void Module::requestMaxAgeVerification(const QString &id)
{
    Q_UNUSED(id)
    emit signalMAXAgeVeridicationReceived(false);
}

void Module::requestTimeSync()
{
    m_syncTime = true;
    logMessage(kCategory, LOG_WARN, notReadyText(), QStringLiteral("exchange::Module::requestTimeSync"));
}

void Module::requestAlcoholMarkCleanup()
{
    logMessage(kCategory, LOG_WARN, notReadyText(),
               QStringLiteral("exchange::Module::requestAlcoholMarkCleanup"));
}

void Module::requestProductMarkUnlock(const MarkLockRequest &request, const MarkLockItem &item)
{
    Q_UNUSED(request)
    Q_UNUSED(item)
    emit signalProductMarkLockReceived(false, notReadyText());
}

void Module::keepUnsent(const MarkReport &report, const QString &failureText, const QString &source)
{
    m_unsentMarkReports.append(report);
    logMessage(kCategory, LOG_ERRR, failureText.arg(notReadyText()), source);
    logMessage(kCategory, LOG_WARN, QStringLiteral("kept unsent (%1 waiting)").arg(m_unsentMarkReports.size()), source);
}

void Module::requestAlcoholMarkFix(const QStringList &marks, bool receiptClosed)
{
    const QString source = QStringLiteral("exchange::Module::requestAlcoholMarkFix");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Попытка запроса фиксации акцизной марки."), source);
    MarkReport report;
    report.kind = MarkReport::AlcoholMarkFix;
    report.marks = marks;
    report.flag = receiptClosed;
    keepUnsent(report, QStringLiteral("Ошибка запроса фиксации акцизной марки: %1"), source);
}

void Module::requestAlcoholMarkReset(const QStringList &marks)
{
    const QString source = QStringLiteral("exchange::Module::requestAlcoholMarkReset");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Попытка запроса сброса акцизной марки."), source);
    MarkReport report;
    report.kind = MarkReport::AlcoholMarkReset;
    report.marks = marks;
    keepUnsent(report, QStringLiteral("Ошибка запроса сброса акцизной марки: %1"), source);
}

void Module::requestProductMarkReceiptEnd(const MarkLockRequest &request, const QList<MarkLockItem> &items,
                                          bool afterVoid)
{
    const QString source = QStringLiteral("exchange::Module::requestProductMarkReceiptEnd");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("отправка запроса о закрытии чека с маркированным товаром."), source);
    MarkReport report;
    report.kind = MarkReport::ProductMarkReceiptEnd;
    report.flag = afterVoid;
    report.receipt = request;
    report.items = items;
    keepUnsent(report, QStringLiteral("Ошибка запроса о закрытии чека с маркированным товаром.: %1"), source);
}

} // namespace exchange
