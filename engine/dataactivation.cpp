// Data received from the back office: parsing and activation of data sets, one job at a time.

#include "engine/dataactivation.h"

#include "engine/deskframe.h"
#include "core/authcodetable.h"
#include "core/heapreserve.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "engine/interprocesschannel.h"
#include "exchange/exchangemodule.h"
#include "exchange/fileparser.h"
#include "receipt/favoritesstore.h"
#include "receipt/goodscatalogue.h"
#include "receipt/picturestore.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "receipt/salerestrictionstore.h"
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString kCategory = QStringLiteral("Cash");
// What the parsed goods take on the heap, about, per byte of their file,
// and what their activation adds for the search index.
constexpr qint64 kHeapBytesPerGoodsFileByte = 7;
// With a goods file of 20,000,000 bytes, the start-up parse reserves 140,000,000 bytes and the
// first activation another 20,000,000.
constexpr qint64 kIndexBytesPerGoodsFileByte = 1;
} // namespace

// Sets is copied, but its members are references, and users refers to the pointer itself, so a
// user table created after this constructor is still seen. cashMode is kept as a reference too and
// must outlive this object. The watchers are children of the engine, which deletes them.
DataActivation::DataActivation(QObject &engine, DeskFrame &frame, FileParser &fileParser, exchange::Module &exchange,
                               const Sets &sets, const QString &cashMode, InterProcessChannel &companion)
    : engine_(engine), frame_(frame), fileParser_(fileParser), exchange_(exchange), sets_(sets), cashMode_(cashMode),
      companion_(companion), dataActivationWatcher_(new QFutureWatcher<void>(&engine)),
      dataParsingWatcher_(new QFutureWatcher<void>(&engine))
{
}

// Without these connections nothing would run the scheduler when a job ends, and the queues would
// stand still until the next call from outside. Call it once, as a second call would connect the
// slots twice. The engine is the context object, so the slots run in its thread.
void DataActivation::connectJobEnds()
{
    QObject::connect(dataActivationWatcher_, &QFutureWatcher<void>::finished, &engine_,
                     [this] { slotDataActivationFinished(); });
    QObject::connect(dataParsingWatcher_, &QFutureWatcher<void>::finished, &engine_,
                     [this] { slotDataParsingFinished(); });
}

bool DataActivation::requestUpdateFromPeer(const QString &updaterPath)
{
    // The desk closes only after the companion has accepted the command; on refusal it stays open
    // and the caller gets false.
    if (!companion_.processCommand(InterProcessChannel::PeerUpdate, updaterPath.toLocal8Bit()))
        return false;
    frame_.closeApplication();
    return true;
}

// Bypasses the scheduler: the stored files are parsed on the calling thread, and slotActivateData
// starts a pool job for each kind without waiting for the one before. The queue is connected, and
// waiting deliveries taken up, only after that, so new data comes behind the stored data.
void DataActivation::loadStoredData()
{
    if (fileParser_.parseFile(exchange_.authDataFilename(), 1)) {
        slotActivateData(ActivateUsers);
        // Has to follow directly: the next slotActivateData gives the watcher another future, and
        // the users job could no longer be reached through it.
        rememberUsersActivation();
    }
    bool goodsParsed = false;
    {
        // The start-up's goods go to a heap with no freed memory to reuse.
        const qint64 goodsFileBytes = QFileInfo(exchange_.baseDataFilename()).size();
        const HeapReserve room(kHeapBytesPerGoodsFileByte * goodsFileBytes);
        goodsParsed = fileParser_.parseFile(exchange_.baseDataFilename(), 0);
        // Set before the goods activation starts, which reads it to size its own reserve. A failed
        // parse leaves 0, so no room is reserved for an index.
        startUpGoodsFileBytes_ = goodsParsed ? goodsFileBytes : 0;
    }
    if (goodsParsed) {
        for (int kind :
             {ActivateFavourites, ActivateFormatScript, ActivateRestrictions, ActivateDiscounts, ActivateGoods})
            slotActivateData(kind);
    }
    // The picture file is parsed in either screen mode, as the parse stands first in the
    // condition; USUAL_SCREEN skips just the activation.
    if (fileParser_.parseFile(exchange_.imgDataFilename(), 2) && cashMode_ != QLatin1String("USUAL_SCREEN"))
        slotActivateData(ActivatePictures);
    connectActivationQueue();
    // If a stored activation is still running, the scheduler returns at once and the deliveries
    // stay queued until that job's end calls it again.
    queueWaitingDeliveries();
}

void DataActivation::rememberUsersActivation()
{
    startupUsersActivation_ = dataActivationWatcher_->future();
}

void DataActivation::waitForUsersActivation()
{
    // Blocks the caller until the pool job has ended. When start-up began no users activation, the
    // future is a default one and this returns at once. The window's restriction codes are set by
    // a separate queued call, which this does not wait for.
    startupUsersActivation_.waitForFinished();
}

void DataActivation::connectActivationQueue()
{
    QObject::connect(&dataActivationQueue_, &DataActivationQueue::signalActivateData, &engine_,
                     [this](int dataType) { slotActivateData(dataType); });
}

void DataActivation::slotDataLoaded(const QString &filename, int dataType)
{
    // Queued even while a job runs or a receipt is open; the scheduler then leaves the entry in
    // place for a later pass.
    dataFilesQueue_.append({filename, dataType});
    activateUpdatedData();
}

// The scheduler: a pass starts at most one pool job. With a valid user table, waiting files go
// before queued kinds, one file a pass. If a goods file and a users file wait, the goods are
// parsed and their kinds queued, then the users file is parsed, and only then does activation
// begin. Without a valid table, it looks for a users file to apply first.
void DataActivation::activateUpdatedData()
{
    const QString source = QStringLiteral("Cash::activateUpdatedData");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // One job at a time: the parser's sets and the activation queue are
    // shared with the job; its finished slot runs the scheduler again.
    if (dataParsingWatcher_->isRunning() || dataActivationWatcher_->isRunning()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("a data job is running, the next step waits for it"), source);
        logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
        return;
    }
    bool usersFirst = false;
    const bool usersValid = sets_.users && sets_.users->isValid();
    if (usersValid) {
        // Data in use must not change under an open receipt, so neither a parse nor an activation
        // starts here. Both queues keep their content for the next call.
        if (sets_.receipt.itemCount() > 0) {
            logMessage(kCategory, LOG_INFO,
                       QStringLiteral("Применение полученных данных будет произведено позднее, т.к. открыт документ."),
                       source);
            frame_.window().hideCashBusy();
            logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
            return;
        }
        if (!dataFilesQueue_.isEmpty()) {
            logMessage(
                kCategory, LOG_DEBG,
                QStringLiteral("dataFilesQueue_ contains %1 items, cash in CASHBUSY state").arg(dataFilesQueue_.size()),
                source);
            frame_.window().showCashBusy();
            const ReceivedDataFile file = dataFilesQueue_.takeFirst();
            // The file is captured by value, since its queue entry is already gone when the job
            // runs. The return below keeps activateNext from starting an activation while the
            // parser is still filling the sets.
            QFuture<void> future = QtConcurrent::run([this, file] { dataParsingStart(file.filename, file.dataType); });
            // A job that ends before this line still gets its finished signal, because the watcher
            // takes up the state the future already has.
            dataParsingWatcher_->setFuture(future);
            logMessage(kCategory, LOG_DEBG,
                       future.isStarted() ? QStringLiteral("DataParsing thread started succesfully")
                                          : QStringLiteral("DataParsing thread failed to start"),
                       source);
            logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
            return;
        }
        logMessage(kCategory, LOG_DEBG, QStringLiteral("dataFilesQueue_ is empty, checking dataActivationQueue_"),
                   source);
        if (dataActivationQueue_.size() == 0) {
            logMessage(kCategory, LOG_DEBG, QStringLiteral("dataActivationQueue_ is empty exit CASHBUSY state"),
                       source);
            frame_.window().hideCashBusy();
        }
    } else if (!dataFilesQueue_.isEmpty()) {
        // Without users nobody can log in: a received users file is applied
        // out of turn, whatever the receipt holds. The records stay queued.
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("userStorage is not valid and dataFilesQueue_ contains %1 items")
                       .arg(dataFilesQueue_.size()),
                   source);
        frame_.window().showCashBusy();
        logMessage(kCategory, LOG_DEBG, QStringLiteral("search for authData in dataFilesQueue_"), source);
        // Iterates by reference so that triedOutOfTurn is stored in the queue entry itself; set on
        // a copy, the mark would be lost and the file parsed again on the next pass.
        for (ReceivedDataFile &file : dataFilesQueue_) {
            logMessage(kCategory, LOG_DEBG,
                       QStringLiteral("dataFile name: %1, datatype: %2").arg(file.filename).arg(file.dataType), source);
            // Once per file: a users file that leaves the table empty would
            // otherwise be parsed and activated again after every activation.
            if (file.dataType != ExchangeUsers || file.triedOutOfTurn)
                continue;
            file.triedOutOfTurn = true;
            logMessage(kCategory, LOG_DEBG, QStringLiteral("found authData in dataFilesQueue_: %1").arg(file.filename),
                       source);
            // Only a users file that parsed is applied: a failed one would
            // report the users as updated while the table stays empty.
            if (!fileParser_.parseFile(file.filename, ExchangeUsers)) {
                logMessage(kCategory, LOG_ERRR, QStringLiteral("Проверка полученной информации завершилась ошибкой."),
                           source);
                continue;
            }
            dataActivationQueue_.enqueue(ActivateUsers);
            logMessage(kCategory, LOG_WARN,
                       QStringLiteral("Будет выполнено внеочередное применение полученных данных, т.к. отсутствуют "
                                      "корректные данные о пользователях."),
                       source);
            usersFirst = true;
        }
        if (!usersFirst)
            logMessage(kCategory, LOG_DEBG,
                       QStringLiteral("Cant found authData in dataFilesQueue_ userStorage was not updated"), source);
    }
    if (dataActivationQueue_.size() == 0) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("dataActivationQueue_ is empty, exit CASHBUSY state"), source);
        frame_.window().hideCashBusy();
    } else {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("dataActivationQueue_ contains %1 items, cash in CASHBUSY state")
                       .arg(dataActivationQueue_.size()),
                   source);
        frame_.window().showCashBusy();
    }
    // A kind the queue releases comes back through signalActivateData to slotActivateData, whose
    // job ends in slotDataActivationFinished and so in this method again. That loop works through
    // the queue one kind at a time. usersFirst tells the queue that a users activation was added
    // out of turn in this pass.
    dataActivationQueue_.activateNext(usersFirst);
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
}

// Runs on the thread pool; window work is handed to the GUI thread.
void DataActivation::dataParsingStart(const QString &filename, int dataType)
{
    const QString source = QStringLiteral("Cash::dataParsingStart");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("parsing file %1, dataType %2").arg(filename).arg(dataType), source);
    // Name and type are stored before the parse, so that after a failure the finished slot still
    // knows which file to give up; parsed stays false until the parser has succeeded.
    parsed_ = ParsedFile();
    parsed_.filename = filename;
    parsed_.dataType = dataType;
    if (!fileParser_.parseFile(filename, dataType)) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Проверка полученной информации завершилась ошибкой."), source);
        return;
    }
    parsed_.parsed = true;
    QString status;
    QList<int> kinds;
    switch (dataType) {
    case ExchangeGoods:
        status = QStringLiteral("Информация о товарах успешно проверена.");
        kinds = {ActivateFormatScript, ActivateRestrictions, ActivateDiscounts, ActivateGoods, ActivateFavourites};
        break;
    case ExchangeUsers:
        status = QStringLiteral("Информация о пользователях успешно проверена.");
        kinds = {ActivateUsers};
        break;
    case ExchangePictures:
        status = QStringLiteral("Информация об изображениях успешно проверена.");
        kinds = {ActivatePictures};
        break;
    // Configuration queues no activation kind: the finished slot records the file as the current
    // one, and nothing is put in use from here.
    case ExchangeConfiguration:
        status = QStringLiteral("Информация о настройках успешно проверена.");
        break;
    case ExchangeUpdate:
        status = QStringLiteral("Информация об обновлении успешно проверена.");
        kinds = {ActivateUpdate};
        break;
    default:
        break;
    }
    parsed_.kinds = kinds;
    if (!status.isEmpty()) {
        logMessage(kCategory, LOG_INFO, status, source);
        // status is captured by value because the lambda runs later on the GUI thread, when this
        // function may already have returned.
        QMetaObject::invokeMethod(
            &engine_, [this, status] { frame_.window().setStatusTopText(status, 3000); }, Qt::QueuedConnection);
    }
}

// A parsed file is put in use only once it is recorded as the current one
// of its kind: a restart reads the recorded file, and new data it could not
// keep would sell until then and then give way to the old.
void DataActivation::slotDataParsingFinished()
{
    // Copied and cleared first: the scheduler call at the end may start the next parsing job,
    // which writes to the same member from a pool thread. Clearing it also keeps a result from
    // being handled twice.
    const ParsedFile file = parsed_;
    parsed_ = ParsedFile();
    if (!file.filename.isEmpty()) {
        if (!file.parsed) {
            // A file that did not parse is dropped from the deliveries, whereas one that parsed
            // but could not be recorded is kept as a delivery for the next start.
            exchange_.forgetDelivery(file.filename, file.dataType);
        } else if (exchange_.setDataFilename(file.filename, file.dataType)) {
            for (int kind : file.kinds)
                dataActivationQueue_.enqueue(kind);
        } else {
            logMessage(kCategory, LOG_CRIT,
                       QStringLiteral("the received file %1 is not put in use: it could not be recorded; it is "
                                      "taken up again at the next start")
                           .arg(file.filename),
                       QStringLiteral("Cash::slotDataParsingFinished"));
        }
    }
    // Runs after failures as well, so one bad file does not hold up those queued behind it.
    activateUpdatedData();
}

void DataActivation::queueWaitingDeliveries()
{
    for (const auto &delivery : exchange_.waitingDeliveries()) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("the file %1 delivered before the stop is taken up now").arg(delivery.first),
                   QStringLiteral("Cash::queueWaitingDeliveries"));
        dataFilesQueue_.append({delivery.first, delivery.second});
    }
    if (!dataFilesQueue_.isEmpty())
        activateUpdatedData();
}

// Does not look for a running job itself; activateUpdatedData makes that check before the queue
// may release a kind. A direct caller, such as start-up, gets a parallel job, and the watcher then
// follows the latest one and reports the end of that one alone.
void DataActivation::slotActivateData(int dataType)
{
    const QString source = QStringLiteral("Cash::slotActivateData");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter. Data type=%1").arg(dataType), source);
    QFuture<void> future = QtConcurrent::run([this, dataType] { dataActivationStart(dataType); });
    if (future.isStarted()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("DataActivation thread started successfully"), source);
        dataActivationWatcher_->setFuture(future);
    } else {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("DataActivation thread failed to start"), source);
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit "), source);
}

// Runs on the thread pool; window work is handed to the GUI thread.
void DataActivation::dataActivationStart(int dataType)
{
    const QString source = QStringLiteral("Cash::dataActivationStart");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter. Data type=%1").arg(dataType), source);
    QString done;
    bool showStatus = false;
    switch (dataType) {
    case ActivateUsers:
        if (sets_.users)
            fileParser_.activateAuthData(*sets_.users);
        done = QStringLiteral("Информация о пользователях успешно обновлена.");
        showStatus = true;
        QMetaObject::invokeMethod(
            &engine_, [this] { frame_.window().setRestrictionAuthCodes(sets_.users); }, Qt::QueuedConnection);
        break;
    // The stored size is read and zeroed in one atomic step, so room for the index is reserved
    // once, for the goods parsed at start-up. Goods delivered later find 0 here.
    case ActivateGoods:
        {
            // Nor has the job's thread at start-up: room for the goods' search index.
            const HeapReserve room(kIndexBytesPerGoodsFileByte * startUpGoodsFileBytes_.exchange(0));
            fileParser_.activateGoods(sets_.catalogue);
        }
        done = QStringLiteral("Информация о товарах успешно обновлена.");
        showStatus = true;
        // Posted after activateGoods has returned, so the window loads a catalogue that already
        // holds the new goods.
        QMetaObject::invokeMethod(
            &engine_,
            [this] {
                frame_.window().setChequeEditValidatorPattern(sets_.receipt.discountCodePatterns());
                frame_.window().addChequeEditValidatorPattern(tobaccoMarkPatternExpression());
                frame_.window().addChequeEditValidatorPattern(productMarkPatternExpression());
                frame_.window().loadChequeCatalog(&sets_.pictures, &sets_.catalogue);
                showDataStatus();
            },
            Qt::QueuedConnection);
        break;
    case ActivateDiscounts:
        // The receipt's discount engine belongs to the GUI thread.
        QMetaObject::invokeMethod(
            &engine_,
            [this] {
                // This call is posted before the job ends, so it reaches the GUI thread ahead of
                // the job's finished event. In the queued flow the parsed discounts are therefore
                // taken over before the scheduler can start another parse.
                if (sets_.receipt.discountEngine())
                    fileParser_.activateDiscounts(*sets_.receipt.discountEngine());
            },
            Qt::QueuedConnection);
        done = QStringLiteral("Информация о скидках успешно обновлена.");
        break;
    case ActivateRestrictions:
        fileParser_.activateRestrictions(sets_.restrictions);
        done = QStringLiteral("Информация об ограничениях успешно обновлена.");
        break;
    case ActivateFormatScript: {
        QString script; // stays null when no script is held
        fileParser_.activateFormatterScript(script);
        // Tests for null, not for empty: a script that is held but has no text is still passed on
        // to the receipt.
        if (!script.isNull()) {
            QMetaObject::invokeMethod(
                &engine_,
                [this, script] {
                    sets_.receipt.setFormatterScript(script);
                },
                Qt::QueuedConnection);
        }
        done = QStringLiteral("Скрипт форматирования чека успешно обновлен.");
        break;
    }
    case ActivateFavourites:
        fileParser_.activateFavorites(sets_.favorites);
        done = QStringLiteral("Справочник избранных товаров успешно обновлен.");
        break;
    case ActivatePictures:
        // In USUAL_SCREEN mode done stays empty, so the job ends without a success message in the
        // log or on the window.
        if (cashMode_ != QLatin1String("USUAL_SCREEN")) {
            fileParser_.activatePictures(sets_.pictures);
            done = QStringLiteral("Изображения товаров успешно обновлены.");
            showStatus = true;
            QMetaObject::invokeMethod(
                &engine_, [this] { frame_.window().loadChequeCatalog(&sets_.pictures, &sets_.catalogue); },
                Qt::QueuedConnection);
        }
        break;
    case ActivateUpdate: {
        // An empty path after activateUpdater means there is nothing to install, and the companion
        // is not called. done is left empty, as the outcome is known only once the companion has
        // answered.
        QString path;
        fileParser_.activateUpdater(path);
        // The companion service installs it; the exchange and the close run
        // on the GUI thread.
        if (!path.isEmpty())
            QMetaObject::invokeMethod(
                &engine_, [this, path] { requestUpdateFromPeer(path); }, Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    if (!done.isEmpty()) {
        logMessage(kCategory, LOG_INFO, done, source);
        if (showStatus) {
            QMetaObject::invokeMethod(
                &engine_, [this, done] { frame_.window().setStatusTopText(done, 3000); }, Qt::QueuedConnection);
        }
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit "), source);
}

void DataActivation::slotDataActivationFinished()
{
    // The end of a job carries no result to collect; the scheduler decides from the queues alone
    // what comes next.
    activateUpdatedData();
}

void DataActivation::showDataStatus()
{
    const QFileInfo file(exchange_.baseDataFilename());
    QString text;
    if (!exchange_.baseDataFilename().isEmpty() && file.exists()) {
        // A file changed today is shown by its time alone, for example 09:15:00; an older one also
        // gets day, month and year, so that stale data stands out. The month name follows the
        // default locale.
        const QDateTime modified = file.lastModified();
        const QString format =
            modified.date() == QDate::currentDate() ? QStringLiteral("hh:mm:ss") : QStringLiteral("dd MMM yy hh:mm:ss");
        text = QStringLiteral("Данные: %1").arg(QLocale().toString(modified, format));
    } else {
        text = QStringLiteral("Данные не прогружены");
    }
    frame_.window().setVersionLabel(text);
}

void DataActivation::slotNotifyReceived()
{
    frame_.window().setStatusToolTip(QStringLiteral("Последнее сообщение от кассового сервера получено %1.")
                                        .arg(QTime::currentTime().toString(Qt::TextDate)));
}
