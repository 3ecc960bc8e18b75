// Data received from the back office: parsing and activation of data sets.

#include "engine/cash.h"

#include "core/authcodetable.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

void Cash::slotDataLoaded(const QString &filename, int dataType)
{
    Q_UNUSED(filename)
    Q_UNUSED(dataType)
    // Received files are parsed once the data formats are read; until then
    // nothing is queued, so nothing waits for a parser that cannot run.
    logMessage(kCategory, LOG_WARN, QStringLiteral("Received data file is not parsed in this build: %1").arg(filename),
               QStringLiteral("Cash::slotDataLoaded"));
}

// The queue of received data sets is worked through here, one call at a time: parsing, a finished
// activation and bookClosedReceipt all come back to this method. While users are loaded and the
// receipt holds at least one line, nothing is taken from the queue, so that goods or restrictions
// do not change under an open receipt. The queue is not touched by that early return, and the call
// at the end of bookClosedReceipt tries again.
void Cash::activateUpdatedData()
{
    const QString source = QStringLiteral("Cash::activateUpdatedData");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // Without loaded users the receipt no longer holds the activation back, so a user list that is
    // waiting can still be applied.
    const bool usersValid = userStorage && userStorage->isLoaded();
    if (usersValid && receipt_ && receipt_->itemCount() > 0) {
        logMessage(kCategory, LOG_INFO,
                   QStringLiteral("Применение полученных данных будет произведено позднее, т.к. открыт документ."), source);
        // The busy screen has to go even though data is waiting, because the cashier must be able
        // to finish the open receipt.
        if (mainWidget_)
            mainWidget_->hideCashBusy();
        logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
        return;
    }
    if (dataActivationQueue_.size() == 0) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("dataActivationQueue_ is empty, exit CASHBUSY state"), source);
        if (mainWidget_)
            mainWidget_->hideCashBusy();
    } else {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("dataActivationQueue_ contains %1 items, cash in CASHBUSY state").arg(dataActivationQueue_.size()),
                   source);
        if (mainWidget_)
            mainWidget_->showCashBusy();
    }
    // Reached with an empty queue as well. The busy screen is settled before this call, so it
    // already shows when the activation begins.
    dataActivationQueue_.activateNext(false);
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
}

void Cash::slotDataParsingFinished()
{
    activateUpdatedData();
}

void Cash::slotActivateData(int dataType)
{
    const QString source = QStringLiteral("Cash::slotActivateData");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter. Data type=%1").arg(dataType), source);
    // The call returns at once and dataActivationStart runs on a pool thread. The pool works on
    // this very object, so the Cash object must outlive the run.
    QFuture<void> future = QtConcurrent::run(this, &Cash::dataActivationStart, dataType);
    if (future.isStarted()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("DataActivation thread started successfully"), source);
        dataActivationWatcher_->setFuture(future);
    } else {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("DataActivation thread failed to start"), source);
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit "), source);
}

// Runs on the thread pool; window work is handed to the GUI thread.
void Cash::dataActivationStart(int dataType)
{
    const QString source = QStringLiteral("Cash::dataActivationStart");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter. Data type=%1").arg(dataType), source);
    // Stays empty when a case has nothing to report, as with an unknown data type or with pictures
    // in USUAL_SCREEN mode. Then neither the log line nor the status text below is produced.
    QString done;
    bool showStatus = false;
    switch (dataType) {
    case ActivateUsers:
        if (userStorage)
            fileParser_.activateAuthData(*userStorage);
        done = QStringLiteral("Информация о пользователях успешно обновлена.");
        showStatus = true;
        // The queued call runs later in the thread this object belongs to, so the window is tested
        // inside the lambda, when it is used, and not when the call is posted. If the Cash object
        // is destroyed first, Qt drops the call.
        QMetaObject::invokeMethod(this, [this] {
            if (mainWidget_)
                mainWidget_->setAuthCodeTable(userStorage);
        }, Qt::QueuedConnection);
        break;
    case ActivateGoods:
        if (catalogue_)
            fileParser_.activateBaseData(*catalogue_);
        done = QStringLiteral("Информация о товарах успешно обновлена.");
        showStatus = true;
        QMetaObject::invokeMethod(this, [this] {
            if (!mainWidget_)
                return;
            // The discount code patterns come from the receipt. Without one the validator stays as
            // it was, while the catalogue and the data status are still refreshed.
            if (receipt_) {
                mainWidget_->setChequeEditValidatorPattern(receipt_->discountCodePatterns());
                mainWidget_->addChequeEditValidatorPattern(tobaccoMarkPatternExpression());
                mainWidget_->addChequeEditValidatorPattern(productMarkPatternExpression());
            }
            mainWidget_->loadChequeCatalog(&pictureStore_, catalogue_);
            showDataStatus();
        }, Qt::QueuedConnection);
        break;
    case ActivateDiscounts:
        // The discount engine takes its list once the goods data is read.
        done = QStringLiteral("Информация о скидках успешно обновлена.");
        break;
    case ActivateRestrictions:
        fileParser_.activateRestrictions(saleRestrictions_);
        done = QStringLiteral("Информация об ограничениях успешно обновлена.");
        break;
    case ActivateFormatScript: {
        QString script; // stays null when no script is held
        fileParser_.takeFormatterScript(script);
        // A null QString and an empty one differ here: an empty script that is not null is still
        // handed to the receipt.
        if (!script.isNull()) {
            // The script is captured by value, since the local variable is gone by the time the
            // queued call runs.
            QMetaObject::invokeMethod(this, [this, script] {
                if (receipt_)
                    receipt_->setFormatterScript(script);
            }, Qt::QueuedConnection);
        }
        done = QStringLiteral("Скрипт форматирования чека успешно обновлен.");
        break;
    }
    case ActivateFavourites:
        fileParser_.activateFavorites(favoritesStore_);
        done = QStringLiteral("Справочник избранных товаров успешно обновлен.");
        break;
    case ActivatePictures:
        // In USUAL_SCREEN mode the pictures are not taken from the parser at all.
        if (cashMode_ != QLatin1String("USUAL_SCREEN")) {
            fileParser_.activatePictures(pictureStore_);
            done = QStringLiteral("Изображения товаров успешно обновлены.");
            showStatus = true;
            QMetaObject::invokeMethod(this, [this] {
                if (mainWidget_)
                    mainWidget_->loadChequeCatalog(&pictureStore_, catalogue_);
            }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    if (!done.isEmpty()) {
        logMessage(kCategory, LOG_INFO, done, source);
        // Users, goods and pictures also show their text in the window; the other data types are
        // only logged.
        if (showStatus) {
            QMetaObject::invokeMethod(this, [this, done] {
                if (mainWidget_)
                    mainWidget_->setStatusTopText(done, 3000);
            }, Qt::QueuedConnection);
        }
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit "), source);
}

// Closes the loop: the end of one activation leads back to the queue, which either starts the next
// set or takes the busy screen down.
void Cash::slotDataActivationFinished()
{
    activateUpdatedData();
}

void Cash::showDataStatus()
{
    if (!mainWidget_)
        return;
    const QFileInfo file(exchange_.baseDataFilename());
    QString text;
    if (!exchange_.baseDataFilename().isEmpty() && file.exists()) {
        const QDateTime modified = file.lastModified();
        // A file changed today shows the time alone, such as 14:05:09. An older one gets day,
        // month and two-digit year in front, with the month name in the language of the default
        // locale.
        const QString format = modified.date() == QDate::currentDate() ? QStringLiteral("hh:mm:ss")
                                                                       : QStringLiteral("dd MMM yy hh:mm:ss");
        text = QStringLiteral("Данные: %1").arg(QLocale().toString(modified, format));
    } else {
        text = QStringLiteral("Данные не прогружены");
    }
    mainWidget_->setVersionLabel(text);
}

void Cash::slotNotifyReceived()
{
    // The time shown is this machine's clock at the moment of the call, not a time carried by the
    // message.
    if (mainWidget_)
        mainWidget_->setStatusToolTip(QStringLiteral("Последнее сообщение от кассового сервера получено %1.")
                                      .arg(QTime::currentTime().toString(Qt::TextDate)));
}
