#include "fiscal/fiscalprinter.h"

#include "core/logwriter.h"
#include "core/utcclock.h"
#include "fiscal/abstractfiscal.h"
#include "fiscal/fp_shtrih.h"
#include "fiscal/registercache.h"
#include "fiscal/shtrihcommands.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"

#include <QDateTime>

#include <array>

namespace {

const QString kCategory = QStringLiteral("FiscalPrinter");

void enter(const char *function)
{
    logDebug(kCategory, QStringLiteral("Enter"), QStringLiteral("FiscalPrinter::%1").arg(QLatin1String(function)));
}

QString source(const char *function)
{
    return QStringLiteral("FiscalPrinter::%1").arg(QLatin1String(function));
}

// How the configured model reaches a new driver.
enum ModelStep { NoModelStep, ModelByName, ModelByNumberOrName };

struct DriverEntry
{
    const char *type;
    const char *ownFolder; // under "<root>/storage", or none
    ModelStep modelStep;
};

// Driver names, compared exactly, in this order.
const DriverEntry kDrivers[] = {
    {"SHTRIHM", nullptr, ModelByNumberOrName},
    {"ATOL", "fp_atol", NoModelStep},
    {"POSPRINT", nullptr, NoModelStep},
    {"PIRIT", nullptr, ModelByName},
    {"MERCURY", nullptr, ModelByName},
    {"ESCPOS", "fp_escpos", ModelByName},
};

// The markup tags. Each is looked for once per line, so a line of any length
// is read in linear time; the results are those of the unanchored, greedy
// patterns the markup is defined by: the leftmost opening tag, the last
// closing tag after it, and a modifier's last occurrence.
const QString kEan13Open = QStringLiteral("<ean13>");
const QString kEan13Close = QStringLiteral("</ean13>");
const QString kQrOpen = QStringLiteral("<qrcode>");
const QString kQrClose = QStringLiteral("</qrcode>");
const QString kCode128 = QStringLiteral("<code128>");
const QString kStrong = QStringLiteral("<strong>");
const QString kBold = QStringLiteral("<bold>");
const QString kFill = QStringLiteral("<fill>");
const QString kCut = QStringLiteral("<cut>");
const QString kLeft = QStringLiteral("<left>");
const QString kCenter = QStringLiteral("<center>");
const QString kRight = QStringLiteral("<right>");
const QString kDateTimeOpen = QStringLiteral("<datetime>");
const QString kDateTimeClose = QStringLiteral("</datetime>");
const int kEan13Digits = 12;

// The first opening tag followed by exactly twelve digits and the closing tag.
bool findEan13(const QString &line, QString *digits)
{
    for (int at = line.indexOf(kEan13Open); at >= 0; at = line.indexOf(kEan13Open, at + 1)) {
        const int from = at + kEan13Open.size();
        if (from + kEan13Digits + kEan13Close.size() > line.size())
            return false;
        int n = 0;
        while (n < kEan13Digits && line.at(from + n).isDigit())
            ++n;
        if (n == kEan13Digits && line.midRef(from + kEan13Digits, kEan13Close.size()) == kEan13Close) {
            *digits = line.mid(from, kEan13Digits);
            return true;
        }
    }
    return false;
}

// What lies between the first opening tag and the last closing tag after it.
bool findEnclosed(const QString &line, const QString &open, const QString &close, QString *inner)
{
    const int at = line.indexOf(open);
    if (at < 0)
        return false;
    const int from = at + open.size();
    const int end = line.lastIndexOf(close);
    if (end < from)
        return false;
    *inner = line.mid(from, end - from);
    return true;
}

// Everything after the first tag.
bool findRest(const QString &line, const QString &tag, QString *rest)
{
    const int at = line.indexOf(tag);
    if (at < 0)
        return false;
    *rest = line.mid(at + tag.size());
    return true;
}

// Takes the tag's last occurrence out of the text.
bool removeLast(QString *text, const QString &tag)
{
    const int at = text->lastIndexOf(tag);
    if (at < 0)
        return false;
    text->remove(at, tag.size());
    return true;
}

} // namespace

bool FiscalPrinter::ConditionalRun::isComplete() const
{
    return conditionTarget && fillConditionCommands && condition && onConditionMet && onConditionFailed;
}

FiscalPrinter::FiscalPrinter(QObject *parent) : QObject(parent), m_devicePassword(shtrih::kDefaultPassword)
{
    setObjectName(QStringLiteral("FiscalPrinter"));
    // Each driver adds its constructor here once it is built; a configured
    // type without one is reported by init as not available.
    setDriverCreator(QStringLiteral("SHTRIHM"), [this](bool debug, const QString &fiscalFolder, const QString &) {
        auto *driver = new FP_Shtrih(debug, fiscalFolder);
        driver->setDevicePassword(m_devicePassword);
        return static_cast<AbstractFiscal *>(driver);
    });
}

FiscalPrinter::~FiscalPrinter()
{
    delete m_driver;
}

void FiscalPrinter::setDriverCreator(const QString &type, const DriverCreator &creator)
{
    m_creators.insert(type, creator);
}

bool FiscalPrinter::init(const QString &type, const QString &model, const QString &device, int baudRate, bool debug,
                         const QString &storageRoot)
{
    enter("init");
    if (m_driver) {
        // Tasks built by the old driver must never reach the new one.
        clearTasks();
        delete m_driver;
        m_driver = nullptr;
    }

    const DriverEntry *entry = nullptr;
    for (const DriverEntry &e : kDrivers) {
        if (type == QLatin1String(e.type)) {
            entry = &e;
            break;
        }
    }
    if (!entry) {
        logError(kCategory, tr("Unknown fiscal printer type: %1").arg(type), source("init"));
        return false;
    }
    const QString fiscalFolder = QStringLiteral("%1/storage/fiscal").arg(storageRoot);
    const QString ownFolder =
        entry->ownFolder ? QStringLiteral("%1/storage/%2").arg(storageRoot, QLatin1String(entry->ownFolder)) : QString();
    const DriverCreator creator = m_creators.value(type);
    if (creator)
        m_driver = creator(debug, fiscalFolder, ownFolder);
    if (!m_driver) {
        logError(kCategory, tr("Fiscal printer driver %1 is not available in this build").arg(type), source("init"));
        return false;
    }

    bool modelOk = true;
    if (entry->modelStep == ModelByNumberOrName) {
        bool isNumber = false;
        const int number = model.toInt(&isNumber, 10);
        if (isNumber)
            m_driver->setNumericOption(0, number);
        else
            modelOk = m_driver->initModel(model);
    } else if (entry->modelStep == ModelByName) {
        modelOk = m_driver->initModel(model);
    }
    if (!modelOk) {
        logError(kCategory, tr("Fiscal printer model %1 is not accepted by driver %2").arg(model, type), source("init"));
        delete m_driver;
        m_driver = nullptr;
        return false;
    }

    connect(m_driver, &AbstractFiscal::queueFinished, this, &FiscalPrinter::queueFinished);
    connect(m_driver, qOverload<const QString &, int>(&AbstractFiscal::setModeMessage), this,
            &FiscalPrinter::setModeMessage);
    connect(m_driver, qOverload<const QString &, int>(&AbstractFiscal::setErrMessage), this, &FiscalPrinter::slotError);
    connect(m_driver, &AbstractFiscal::signalCancelReceiptDone, this, &FiscalPrinter::cancelReceiptDone);
    connect(m_driver, &AbstractFiscal::signalCloseReceiptDone, this, &FiscalPrinter::slotEndReceiptDone);
    connect(m_driver, &AbstractFiscal::signalZReportDone, this, &FiscalPrinter::printZreportDone);
    connect(m_driver, &AbstractFiscal::signalAutoVoid, this, &FiscalPrinter::signalAutoVoid);
    connect(m_driver, &AbstractFiscal::signalCriticalError, this, &FiscalPrinter::signalCriticalError);
    connect(m_driver, &AbstractFiscal::signalCanAddProductsToCheque, this, &FiscalPrinter::signalCanAddProductsToCheque);
    connect(m_driver, &AbstractFiscal::signalShowMessage, this, &FiscalPrinter::signalShowMessage);
    connect(m_driver, &AbstractFiscal::signalWriteError, this, &FiscalPrinter::signalWriteError);

    return m_driver->init(device, baudRate);
}

// ---- settings

void FiscalPrinter::setMaxLineWidth(int width)
{
    if (m_driver)
        m_driver->setMaxLineWidth(width);
}

void FiscalPrinter::setMaxBoldLineWidth(int width)
{
    if (m_driver)
        m_driver->setMaxBoldLineWidth(width);
}

void FiscalPrinter::setCodecName(const QString &name)
{
    if (m_driver && !name.isEmpty())
        m_driver->setCodecName(name);
}

void FiscalPrinter::setCliche(const QString &text)
{
    // The settings file cannot hold line breaks: a backslash and an n stand for one.
    m_clicheLines = text.split(QStringLiteral("\\n"));
}

void FiscalPrinter::setShiftFactoryNumber(int factoryNumber)
{
    if (m_driver)
        m_driver->setShiftFactoryNumber(factoryNumber);
}

void FiscalPrinter::setCommandDelayMs(quint16 ms)
{
    if (m_driver)
        m_driver->setCommandDelayMs(ms);
}

void FiscalPrinter::setNumericOption(int kind, int value)
{
    if (m_driver)
        m_driver->setNumericOption(kind, value);
}

void FiscalPrinter::setPrintReports(bool on)
{
    if (m_driver)
        m_driver->setPrintReports(on);
}

void FiscalPrinter::setRestartAfterZ(bool on)
{
    if (m_driver)
        m_driver->setRestartAfterZ(on);
}

void FiscalPrinter::setFfdVersion(const QString &version)
{
    if (m_driver)
        m_driver->setFfdVersion(version == QLatin1String("FFD_1_2") ? FFD_1_2 : FFD_1_05);
}

void FiscalPrinter::setNonFiscalFeedLines(unsigned lines)
{
    if (m_driver)
        m_driver->setNonFiscalFeedLines(lines <= 10 ? int(lines) : 5);
}

void FiscalPrinter::ignoreSensor(bool ignore, int index)
{
    if (m_driver)
        m_driver->setSensorIgnored(ignore, index);
}

void FiscalPrinter::ignorePrinterCoverOpen(bool ignore) { ignoreSensor(ignore, AbstractFiscal::SensorPrinterCoverOpen); }
void FiscalPrinter::ignoreJournalNearEmpty(bool ignore) { ignoreSensor(ignore, AbstractFiscal::SensorJournalNearEmpty); }
void FiscalPrinter::ignoreReceiptNearEmpty(bool ignore) { ignoreSensor(ignore, AbstractFiscal::SensorReceiptNearEmpty); }
void FiscalPrinter::ignoreHookControlPaper(bool ignore) { ignoreSensor(ignore, AbstractFiscal::SensorHookControlPaper); }
void FiscalPrinter::ignoreHookCheckPaper(bool ignore) { ignoreSensor(ignore, AbstractFiscal::SensorHookCheckPaper); }
void FiscalPrinter::ignoreNotExistControlPaper(bool ignore) { ignoreSensor(ignore, AbstractFiscal::SensorNotExistControlPaper); }
void FiscalPrinter::ignoreNotExistCheckPaper(bool ignore) { ignoreSensor(ignore, AbstractFiscal::SensorNotExistCheckPaper); }

// ---- state queries

int FiscalPrinter::printerType() const
{
    return m_driver ? m_driver->printerType() : -1;
}

int FiscalPrinter::checkSensors()
{
    return m_driver ? m_driver->checkSensors() : 2;
}

QString FiscalPrinter::lastErrorText() const
{
    return m_driver ? m_driver->lastErrorText() : tr("Фискальный принтер не инициализирован");
}

bool FiscalPrinter::isShiftOpen() const
{
    return m_driver && m_driver->isShiftOpen();
}

bool FiscalPrinter::isShiftOver24h() const
{
    return m_driver && m_driver->isShiftOver24h();
}

bool FiscalPrinter::isDocumentOpen() const
{
    return m_driver && m_driver->isDocumentOpen();
}

bool FiscalPrinter::isFiscalized() const
{
    return m_driver && m_driver->isFiscalized();
}

bool FiscalPrinter::getDateRange(QDate &first, QDate &last) const
{
    return m_driver && m_driver->getDateRange(first, last);
}

int FiscalPrinter::getModeFlags(char &valid) const
{
    if (!m_driver) {
        valid = 0;
        return 0;
    }
    return m_driver->getModeFlags(valid);
}

int FiscalPrinter::getDocumentCounter() const
{
    return m_driver ? m_driver->getDocumentCounter() : 0;
}

int FiscalPrinter::nextDocumentNumber() const
{
    return m_driver ? m_driver->nextDocumentNumber() : 1;
}

int FiscalPrinter::voidedReceiptCount() const
{
    return m_driver ? m_driver->voidedReceiptCount() : -1;
}

int FiscalPrinter::getShiftCounter() const
{
    return m_driver ? m_driver->getShiftCounter() : 0;
}

int FiscalPrinter::getCounterValue() const
{
    return m_driver ? m_driver->getCounterValue() : 0;
}

int FiscalPrinter::maxReceiptItems() const
{
    return m_driver ? m_driver->maxReceiptItems() : 0;
}

int FiscalPrinter::getMaxLineWidth()
{
    return m_driver ? m_driver->getMaxLineWidth() : 0;
}

int FiscalPrinter::getMaxBoldLineWidth()
{
    return m_driver ? m_driver->getMaxBoldLineWidth() : 0;
}

qint64 FiscalPrinter::getFactoryNumber() const
{
    return m_driver ? m_driver->getFactoryNumber() : -1;
}

QString FiscalPrinter::factoryNumberText() const
{
    if (!m_driver)
        return QString();
    return QStringLiteral("%1").arg(quint64(m_driver->getFactoryNumber()), 20, 10, QLatin1Char('0'));
}

QString FiscalPrinter::fnNumberText() const
{
    return m_driver ? m_driver->fnNumberText() : QString();
}

bool FiscalPrinter::printReports() const
{
    return m_driver ? m_driver->printReports() : true;
}

bool FiscalPrinter::restartAfterZ() const
{
    return m_driver ? m_driver->restartAfterZ() : true;
}

int FiscalPrinter::ffdVersion() const
{
    return m_driver ? m_driver->ffdVersion() : FFD_1_05;
}

int FiscalPrinter::nonFiscalFeedLines() const
{
    return m_driver ? m_driver->nonFiscalFeedLines() : 0;
}

CashCurrency FiscalPrinter::getCurrencyRegister() const
{
    enter("getCurrencyRegister");
    return m_driver ? m_driver->getCurrencyRegister() : CashCurrency();
}

MarkCheckStatus FiscalPrinter::markCheckResult() const
{
    return m_driver ? m_driver->markCheckResult() : MarkCheckStatus(0, 0, 0, 0, 0);
}

// The auxiliary values belong to a printer type no driver reports.
int FiscalPrinter::auxValue1() const
{
    return (m_driver && m_driver->printerType() == FPT_AUX_VALUES) ? m_driver->auxValue1() : 0;
}

int FiscalPrinter::auxValue2() const
{
    return (m_driver && m_driver->printerType() == FPT_AUX_VALUES) ? m_driver->auxValue2() : 0;
}

int FiscalPrinter::auxValue3() const
{
    return (m_driver && m_driver->printerType() == FPT_AUX_VALUES) ? m_driver->auxValue3() : 0;
}

qint64 FiscalPrinter::getTaxpayerNumber() const
{
    return m_driver ? m_driver->getTaxpayerNumber() : 0;
}

quint16 FiscalPrinter::registerCount(int section, int paymentCode) const
{
    return m_driver ? m_driver->registerCount(section, paymentCode) : 0;
}

quint16 FiscalPrinter::refundRegisterCount(int section, int paymentCode) const
{
    return m_driver ? m_driver->refundRegisterCount(section, paymentCode) : 0;
}

CashCurrency FiscalPrinter::registerSum(int section, int paymentCode) const
{
    return m_driver ? m_driver->registerSum(section, paymentCode) : CashCurrency();
}

CashCurrency FiscalPrinter::refundRegisterSum(int section, int paymentCode) const
{
    return m_driver ? m_driver->refundRegisterSum(section, paymentCode) : CashCurrency();
}

CashCurrency FiscalPrinter::registerTotal(int paymentCode) const
{
    return m_driver ? m_driver->registerTotal(paymentCode) : CashCurrency();
}

CashCurrency FiscalPrinter::refundRegisterTotal(int paymentCode) const
{
    return m_driver ? m_driver->refundRegisterTotal(paymentCode) : CashCurrency();
}

void FiscalPrinter::resetAuxValues()
{
    enter("resetAuxValues");
    if (!m_driver)
        return;
    m_driver->resetRegisters();
    if (m_driver->printerType() == FPT_AUX_VALUES)
        m_driver->resetAuxValues();
}

void FiscalPrinter::watchCashVoidState()
{
    enter("watchCashVoidState");
    // Only the ATOL driver follows its own error state for cash voids; its
    // slot is not part of the driver interface, so it is reached by name.
    if (m_driver && m_driver->printerType() == FPT_ATOL
        && !QMetaObject::invokeMethod(m_driver, "connectCashVoidWatch", Qt::DirectConnection))
        logError(kCategory, QStringLiteral("The driver has no slot connectCashVoidWatch()"), source("watchCashVoidState"));
}

bool FiscalPrinter::isCashRegisterAtExpected() const
{
    return getCurrencyRegister() == m_expectedAmount;
}

void FiscalPrinter::finishProgress()
{
    emit setValue(99999);
}

bool FiscalPrinter::beginDocument(unsigned number)
{
    enter("beginDocument");
    logDebug(kCategory, QStringLiteral("DOC = %1").arg(number), source("beginDocument"));
    return true;
}

// ---- the task queue

bool FiscalPrinter::startTasks()
{
    return startFirstTask() == StartedRun;
}

FiscalPrinter::StartOutcome FiscalPrinter::startFirstTask()
{
    enter("startTasks");
    // A list is already running on the driver (tasks, readiness check or
    // conditional run): starting another would replace it there.
    if (busy || readinessRunning || conditionalRunning) {
        logDebug(kCategory, tr("Fiscal is buzy"), source("startTasks"));
        return StartBusy;
    }
    busy = true;
    progressCount = 0;
    if (m_tasks.isEmpty()) {
        logDebug(kCategory, tr("list is empty"), source("startTasks"));
        busy = false;
        return StartNoTasks;
    }
    FiscalCommandList task = m_tasks.takeFirst();
    if (progressEnabled && m_driver) {
        const int maximum = m_tasks.size() + (printerType() == FPT_POSPRINT ? 1 : 0);
        emit setRange(maximum, progressCount);
        emit setValue(progressCount);
    }
    const bool result = m_driver && m_driver->startQueue(task);
    logDebug(kCategory, tr("startQueue : result = %1").arg(int(result)), source("startTasks"));
    if (result)
        return StartedRun;
    // Not every caller ends a refused start itself: the front goes idle here,
    // or every later start would be refused as busy.
    clearTasks();
    m_startRefused = true;
    return StartRefused;
}

bool FiscalPrinter::startOwnTasks()
{
    switch (startFirstTask()) {
    case StartedRun:
        return true;
    case StartRefused:
        // Nobody waits on the return value of the front's own start.
        endRunWithError(-1, lastErrorText(), 5000);
        return false;
    case StartBusy:
    case StartNoTasks:
        break;
    }
    return false;
}

bool FiscalPrinter::startNextTasks()
{
    enter("startNextTasks");
    if (m_tasks.isEmpty()) {
        logInfo(kCategory, QStringLiteral("getNext task FAILED"), source("startNextTasks"));
        clearTasks();
        emit commandDone(0);
        return false;
    }
    FiscalCommandList task = m_tasks.takeFirst();
    if (m_driver && m_driver->startQueue(task)) {
        if (progressEnabled)
            emit setValue(progressCount);
        return true;
    }
    // The run cannot go on: it fails visibly rather than report success.
    endRunWithError(-1, lastErrorText(), 5000);
    return false;
}

void FiscalPrinter::clearTasks()
{
    enter("clearTasks");
    if (progressEnabled) {
        emit setValue(99999);
        progressEnabled = false;
    }
    m_tasks.clear();
    progressCount = 0;
    busy = false;
    // A readiness or conditional run in progress ends too, so the end of its
    // list is never taken for the end of a later run.
    if (readinessRunning)
        endReadinessRun();
    if (conditionalRunning)
        clearConditionalRun();
}

void FiscalPrinter::endReadinessRun()
{
    readinessRunning = false;
    readinessCommands.clear();
}

void FiscalPrinter::clearConditionalRun()
{
    conditionalRunning = false;
    conditionCommands.clear();
    m_expectedAmount = CashCurrency();
    conditionalRun = ConditionalRun();
}

void FiscalPrinter::endRunWithError(int code, const QString &text, int ms)
{
    if (progressEnabled) {
        emit setValue(99999);
        progressEnabled = false;
    }
    m_tasks.clear();
    progressCount = 0;
    busy = false;
    if (readinessRunning)
        endReadinessRun();
    if (conditionalRunning)
        clearConditionalRun();
    logError(kCategory, QStringLiteral("ERROR number = %1 : buzy = %2").arg(code).arg(int(busy)),
             source("queueFinished"));
    emit setErrMessage(tr("Ошибка : %1").arg(text), ms);
}

bool FiscalPrinter::startIfReadyPrint()
{
    enter("startIfReadyPrint");
    if (!m_driver)
        return false;
    if (busy || readinessRunning || conditionalRunning) {
        logDebug(kCategory, tr("Fiscal is buzy"), source("startIfReadyPrint"));
        return false;
    }
    // Commands of an earlier refused check are not sent again.
    readinessCommands.clear();
    if (!m_driver->getPrinterReady(readinessCommands)) {
        logDebug(kCategory, QStringLiteral("getPrinterReady failed"), source("startIfReadyPrint"));
        return false;
    }
    readinessRunning = true;
    const bool result = m_driver->startQueue(readinessCommands);
    readinessRunning = result;
    return result;
}

void FiscalPrinter::setConditionalRun(const ConditionalRun &run)
{
    conditionalRun = run;
}

bool FiscalPrinter::startIfCondition()
{
    enter("startIfCondition");
    if (m_driver && !busy && !readinessRunning && !conditionalRunning && conditionalRun.isComplete()) {
        conditionCommands.clear();
        if ((m_driver->*conditionalRun.fillConditionCommands)(conditionCommands)) {
            conditionalRunning = m_driver->startQueue(conditionCommands);
            if (conditionalRunning)
                return true;
        }
    }
    clearConditionalRun();
    return false;
}

void FiscalPrinter::queueFinished(int code, const QString &text)
{
    logDebug(kCategory, QStringLiteral("error: %1").arg(code), source("queueFinished"));

    if (conditionalRunning) {
        const ConditionalRun run = conditionalRun;
        if (code == 0) {
            const bool met = (this->*run.condition)();
            clearConditionalRun();
            if (met) {
                m_startRefused = false;
                // A refused start here is the front's own: it ends visibly.
                if (!(this->*run.onConditionMet)() && (m_startRefused || !m_tasks.isEmpty()))
                    endRunWithError(-1, lastErrorText(), 5000);
            } else {
                if (run.conditionTarget)
                    run.onConditionFailed(run.conditionMessage);
                clearTasks();
            }
        } else {
            // The condition could not be read: nothing waits to print later unasked.
            clearConditionalRun();
            clearTasks();
            emit setErrMessage(tr("Ошибка : %1").arg(text), 5000);
        }
        return;
    }

    if (readinessRunning) {
        endReadinessRun();
        if (code != 0) {
            endRunWithError(code, text, 5000);
            return;
        }
        const int sensors = checkSensors();
        const QString message = lastErrorText();
        if (sensors == 2) {
            clearTasks();
            emit setPrinterNotReadyMsg(message);
            return;
        }
        busy = false;
        startOwnTasks(); // an empty list only logs "list is empty"
        return;
    }

    if (!busy) {
        logInfo(kCategory, QStringLiteral("queue end %1 without a run in progress ignored").arg(code),
                source("queueFinished"));
        return;
    }

    if (code == 0) {
        ++progressCount;
        if (progressEnabled)
            emit setValue(progressCount);
        startNextTasks();
        return;
    }
    endRunWithError(code, text, 5000);
}

void FiscalPrinter::slotError(const QString &text, int ms)
{
    enter("slotError");
    clearTasks();
    emit setErrMessage(tr("Ошибка : ") + text, ms);
}

void FiscalPrinter::slotEndReceiptDone(bool needRepeatClose)
{
    enter("slotEndReceiptDone");
    if (!needRepeatClose) {
        emit endReceiptDone();
        return;
    }
    if (m_driver && closeDocument(false))
        startOwnTasks();
}

// ---- operations

bool FiscalPrinter::appendTask(const FiscalCommandList &list)
{
    if (!list.isEmpty())
        m_tasks.append(list);
    return true;
}

template <typename Build>
bool FiscalPrinter::queueTask(const char *function, Build build, bool tolerant)
{
    if (function)
        enter(function);
    if (!m_driver)
        return false;
    FiscalCommandList list;
    if (!build(*m_driver, list))
        return tolerant;
    return appendTask(list);
}

QString FiscalPrinter::cashierText(const QString &name, const QString &inn) const
{
    if (useUserInn && m_driver) {
        if (m_driver->printerType() == FPT_SHTRIH)
            return name + QLatin1Char('&') + inn;
        if (m_driver->printerType() == FPT_PIRIT)
            return inn + QLatin1Char('&') + name;
    }
    return name;
}

bool FiscalPrinter::documentCode(int printerType, int kind, int *code)
{
    // Rows: kinds 0..6; columns: ESC/POS, Shtrih, (2), Mercury, Posprint,
    // Pirit, ATOL. kNone: nothing is opened for the kind on that printer.
    constexpr int kNone = INT_MIN;
    static const int table[7][7] = {
        {0, 0, kNone, 0, 0, 2, 0},
        {1, 2, kNone, 1, 1, 3, 1},
        {-1, -1, kNone, 2, 2, 4, 2},
        {-1, -1, kNone, 3, 3, 5, 3},
        {-1, -1, kNone, -1, 4, 1, 4},
        {kNone, 128, kNone, kNone, kNone, kNone, 5},
        {kNone, 130, kNone, kNone, kNone, kNone, 6},
    };
    int value = kNone;
    if (printerType >= 0 && printerType <= FPT_ATOL) {
        if (kind >= 0 && kind <= 6)
            value = table[kind][printerType];
        else if (printerType == FPT_ATOL)
            value = kind;
    }
    if (value == kNone)
        return false;
    *code = value;
    return true;
}

bool FiscalPrinter::resetPrinter()
{
    return queueTask("resetPrinter", [](AbstractFiscal &d, FiscalCommandList &l) { return d.resetPrinter(l); });
}

bool FiscalPrinter::getPrinterReady()
{
    return queueTask("getPrinterReady", [](AbstractFiscal &d, FiscalCommandList &l) { return d.getPrinterReady(l); });
}

bool FiscalPrinter::printXReport(const QString &cashier)
{
    return queueTask("printXReport",
                     [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printXReport(l, cashier); });
}

bool FiscalPrinter::printZReport(const QString &cashier, const QString &cashierInn)
{
    const QString text = cashierText(cashier, cashierInn);
    return queueTask("printZReport", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printZReport(l, text); });
}

bool FiscalPrinter::restartKKT()
{
    return queueTask("restartKKT", [](AbstractFiscal &d, FiscalCommandList &l) { return d.restartKKT(l); });
}

bool FiscalPrinter::setTime(const QTime &time)
{
    return queueTask("setTime", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.setTime(l, time); });
}

bool FiscalPrinter::setDate(const QDate &date)
{
    return queueTask("setDate", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.setDate(l, date); });
}

bool FiscalPrinter::openDocument(int kind, const QString &owner, const QString &ownerInn)
{
    enter("openDocument");
    logDebug(kCategory, tr("documentType: %1, owner: %2").arg(kind).arg(owner), source("openDocument"));
    if (!m_driver)
        return false;
    const bool fiscal = kind == FDK_SALE || kind == FDK_REFUND || kind == FDK_SALE_CORRECTION ||
                        kind == FDK_REFUND_CORRECTION;
    // Amounts booked for a receipt whose close was refused must not be
    // booked with this one.
    if (fiscal && m_driver->registers().pendingKind() != FiscalRegisterStore::PendingNone) {
        logWarning(kCategory, QStringLiteral("pending register booking of an unclosed receipt dropped"),
                   source("openDocument"));
        m_driver->registers().dropPending();
    }
    int code = 0;
    if (!documentCode(m_driver->printerType(), kind, &code))
        return true;
    const QString text = cashierText(owner, ownerInn);
    return queueTask(nullptr, [&](AbstractFiscal &d, FiscalCommandList &l) { return d.openDocument(l, code, text); });
}

bool FiscalPrinter::closeDocument(bool cut)
{
    const bool really = cut && !isCutterFail;
    return queueTask(
        "closeDocument", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.closeDocument(l, really); }, true);
}

bool FiscalPrinter::cutReceipt(bool force)
{
    enter("cutReceipt");
    if (!m_driver)
        return false;
    const int type = m_driver->printerType();
    if (type == FPT_POSPRINT || type == FPT_PIRIT)
        return true; // these cut with their own document close
    auto cut = [](AbstractFiscal &d, FiscalCommandList &l) { return d.cutReceipt(l); };
    if (type == FPT_ESCPOS)
        return queueTask(nullptr, cut);
    if (isCutterFail)
        return queueTask(
            nullptr, [](AbstractFiscal &d, FiscalCommandList &l) { return d.wait4finishPrinting(l); }, true);
    if (cutReceiptOnEnd || force)
        return queueTask(nullptr, cut);
    return true;
}

bool FiscalPrinter::printRecItem(const QString &text, const CashCurrency &price, const CashQuantity &quantity,
                                 int vatType, int section, int subjectKind, const QString &itemValue, int flag,
                                 int attribute, const QString &extraText)
{
    const bool ok = queueTask("printRecItem", [&](AbstractFiscal &d, FiscalCommandList &l) {
        return d.printRecItem(l, text, price, quantity, vatType, section, subjectKind, itemValue, flag, attribute,
                              extraText);
    });
    if (ok)
        m_driver->addSaleToSection(section, price * quantity);
    return ok;
}

bool FiscalPrinter::printRecRefund(const QString &text, const CashCurrency &price, const CashQuantity &quantity,
                                   int vatType, int section, int subjectKind, const QString &itemValue, int flag)
{
    const bool ok = queueTask("printRecRefund", [&](AbstractFiscal &d, FiscalCommandList &l) {
        return d.printRecRefund(l, text, price, quantity, vatType, section, subjectKind, itemValue, flag);
    });
    if (ok)
        m_driver->addRefundToSection(section, price * quantity);
    return ok;
}

bool FiscalPrinter::printRecItemVoid(const QString &text, const CashCurrency &price, const CashQuantity &quantity,
                                     int vatType, int section)
{
    const bool ok = queueTask("printRecItemVoid", [&](AbstractFiscal &d, FiscalCommandList &l) {
        return d.printRecItemVoid(l, text, price, quantity, vatType, section);
    });
    if (ok)
        m_driver->voidInSection(section, price * quantity);
    return ok;
}

bool FiscalPrinter::endFiscalDocument(const PaymentSet &payments, const CashCurrency &discount,
                                      const QString &customerAddress, const QString &customerInn)
{
    enter("endFiscalDocument");
    if (!m_driver)
        return false;
    std::array<CashCurrency, 4> amounts{};
    for (int type = paymentTypeCount() - 1; type >= 0; --type) {
        const qint32 code = paymentTypeCode(type);
        const CashCurrency amount = payments.amount(type);
        if (code >= 0 && code <= 3) {
            // Types that share a fiscal payment code are paid together.
            amounts[size_t(code)] += amount;
        } else if (amount != CashCurrency()) {
            logMessage(kCategory, LOG_CRIT,
                       tr("Payment type %1 (%2) holds %3 but its fiscal payment code %4 is not 0..3: the receipt "
                          "cannot be closed")
                           .arg(type)
                           .arg(paymentTypeName(type), amount.toString())
                           .arg(code),
                       source("endFiscalDocument"));
            return false;
        }
    }
    m_driver->setReceiptPayments(amounts[0], amounts[1], amounts[2], amounts[3]);
    m_driver->setReceiptDiscount(discount);
    return queueTask(nullptr, [&](AbstractFiscal &d, FiscalCommandList &l) {
        return d.endFiscalDocument(l, customerAddress, customerInn);
    });
}

bool FiscalPrinter::printRecVoid()
{
    return queueTask("printRecVoid", [](AbstractFiscal &d, FiscalCommandList &l) { return d.printRecVoid(l); });
}

bool FiscalPrinter::openDrawer(int drawer)
{
    return queueTask("openDrawer", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.openDrawer(l, drawer); });
}

bool FiscalPrinter::testReceiptTotal(const CashCurrency &expected, int documentKind)
{
    return queueTask("testReceiptTotal", [&](AbstractFiscal &d, FiscalCommandList &l) {
        return d.testReceiptTotal(l, expected, documentKind);
    });
}

bool FiscalPrinter::beep()
{
    enter("beep");
    if (m_driver && m_driver->printerType() == FPT_POSPRINT)
        return true;
    return queueTask(nullptr, [](AbstractFiscal &d, FiscalCommandList &l) { return d.beep(l); });
}

bool FiscalPrinter::getFiscalReceiptNumber(int receiptType)
{
    return queueTask("getFiscalReceiptNumber", [&](AbstractFiscal &d, FiscalCommandList &l) {
        return d.getFiscalReceiptNumber(l, receiptType);
    });
}

bool FiscalPrinter::getShiftTotalizers(RegisterCache &totals)
{
    return queueTask("getShiftTotalizers",
                     [&](AbstractFiscal &d, FiscalCommandList &l) { return d.getShiftTotalizers(l, totals); });
}

bool FiscalPrinter::getCashDiscountTotals(RegisterCache &totals, int kind)
{
    return queueTask("getCashDiscountTotals",
                     [&](AbstractFiscal &d, FiscalCommandList &l) { return d.getCashDiscountTotals(l, totals, kind); });
}

bool FiscalPrinter::printBarcode(const QString &digits)
{
    return queueTask("printBarcode", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printBarcode(l, digits); });
}

bool FiscalPrinter::printCode128(const QString &text)
{
    return queueTask("printCode128", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printCode128(l, text); });
}

bool FiscalPrinter::printQrCode(const QString &text, int size, int level)
{
    return queueTask(
        "printQrCode", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printQrCode(l, text, size, level); },
        true);
}

bool FiscalPrinter::printFontLine(const QString &text, int font)
{
    return queueTask("printFontLine",
                     [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printFontLine(l, font, text); });
}

bool FiscalPrinter::printLine_(const QString &text, bool bold)
{
    return queueTask("printLine_", [&](AbstractFiscal &d, FiscalCommandList &l) {
        return bold ? d.printBoldLine_(l, text) : d.printLine_(l, text);
    });
}

bool FiscalPrinter::printBoldLine_(const QString &text)
{
    return queueTask("printBoldLine_", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printBoldLine_(l, text); });
}

bool FiscalPrinter::feedPaper(int lines, int tapes)
{
    return queueTask("feedPaper", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.feedPaper(l, lines, tapes); });
}

bool FiscalPrinter::wait4finishPrinting()
{
    return queueTask("wait4finishPrinting",
                     [](AbstractFiscal &d, FiscalCommandList &l) { return d.wait4finishPrinting(l); });
}

bool FiscalPrinter::printGraphicsEx(int firstLine, int lastLine)
{
    return queueTask("printGraphicsEx", [&](AbstractFiscal &d, FiscalCommandList &l) {
        return d.printGraphicsEx(l, firstLine, lastLine);
    });
}

bool FiscalPrinter::printDatePeriodFiscalReport(int taxPassword, const QDate &from, const QDate &to, int flag)
{
    return queueTask("printDatePeriodFiscalReport", [&](AbstractFiscal &d, FiscalCommandList &l) {
        return d.printDatePeriodFiscalReport(l, taxPassword, from, to, flag);
    });
}

bool FiscalPrinter::printRecCashIn(const CashCurrency &amount)
{
    enter("printRecCashIn");
    if (!m_driver)
        return false;
    queueTask(nullptr, [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printRecCashIn(l, amount); });
    if (m_driver->printerType() == FPT_POSPRINT)
        return closeDocument(true);
    return true;
}

bool FiscalPrinter::printRecCashOut(const CashCurrency &amount)
{
    enter("printRecCashOut");
    if (!m_driver)
        return false;
    queueTask(nullptr, [&](AbstractFiscal &d, FiscalCommandList &l) { return d.printRecCashOut(l, amount); });
    if (m_driver->printerType() == FPT_POSPRINT)
        return closeDocument(true);
    return true;
}

bool FiscalPrinter::checkProductMark(const QString &mark, const QString &cashier, int plannedStatus, int quantity)
{
    enter("checkProductMark");
    if (!m_driver)
        return false;
    if (m_driver->printerType() == FPT_ATOL) {
        // The ATOL library checks marks only with an open shift and no open document.
        queueTask(nullptr, [](AbstractFiscal &d, FiscalCommandList &l) { return d.openShift(l, QString()); });
        queueTask(nullptr, [](AbstractFiscal &d, FiscalCommandList &l) { return d.printRecVoid(l); });
    }
    int q = quantity;
    return queueTask(
        nullptr,
        [&](AbstractFiscal &d, FiscalCommandList &l) { return d.checkProductMark(l, mark, cashier, plannedStatus, q); },
        true);
}

bool FiscalPrinter::checkProductMark(const QString &mark, const QString &cashier, int plannedStatus,
                                     const CashQuantity &quantity)
{
    return checkProductMark(mark, cashier, plannedStatus, int(quantity.value()));
}

bool FiscalPrinter::acceptProductMark(int accept)
{
    return queueTask(
        "acceptProductMark", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.acceptProductMark(l, accept); },
        true);
}

bool FiscalPrinter::setSectoralData(const QString &value)
{
    return queueTask(
        "setSectoralData", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.setSectoralData(l, value); }, true);
}

bool FiscalPrinter::setDocumentPrintOn()
{
    return queueTask(
        "setDocumentPrintOn", [](AbstractFiscal &d, FiscalCommandList &l) { return d.setDocumentPrintOn(l); }, true);
}

bool FiscalPrinter::setDocumentPrintOff()
{
    return queueTask(
        "setDocumentPrintOff", [](AbstractFiscal &d, FiscalCommandList &l) { return d.setDocumentPrintOff(l); }, true);
}

bool FiscalPrinter::sendCorrectionType(int type)
{
    return queueTask(
        "sendCorrectionType", [&](AbstractFiscal &d, FiscalCommandList &l) { return d.sendCorrectionType(l, type); },
        true);
}

bool FiscalPrinter::sendCorrectionReasonDate(const QDate &date)
{
    return queueTask(
        "sendCorrectionReasonDate",
        [&](AbstractFiscal &d, FiscalCommandList &l) { return d.sendCorrectionReasonDate(l, date); }, true);
}

bool FiscalPrinter::sendCorrectedDocFP(const QString &fiscalSign)
{
    return queueTask(
        "sendCorrectedDocFP",
        [&](AbstractFiscal &d, FiscalCommandList &l) { return d.sendCorrectedDocFP(l, fiscalSign); }, true);
}

bool FiscalPrinter::printCliche(bool force)
{
    enter("printCliche");
    if (!m_driver)
        return false;
    if (m_driver->printerType() == FPT_ESCPOS)
        return printMarkupLines(m_clicheLines, false, LA_LEFT, QLatin1Char(' '));
    if (printClicheOnTop || force)
        return queueTask(nullptr, [](AbstractFiscal &d, FiscalCommandList &l) { return d.printCliche(l); });
    return true;
}

bool FiscalPrinter::printClicheIfEnabled()
{
    enter("printClicheIfEnabled");
    if (printClicheOnTop)
        return true;
    return printCliche(true);
}

// ---- the receipt-line markup printer

QString FiscalPrinter::alignText(const QString &text, int alignment, QChar fill, bool bold)
{
    const int width = bold ? getMaxBoldLineWidth() : getMaxLineWidth();
    const QChar f = QChar::fromLatin1(fill.toLatin1());
    if (alignment == LA_CENTER)
        return text.rightJustified((width + text.length()) / 2, f).leftJustified(width, f);
    if (alignment == LA_RIGHT)
        return text.rightJustified(width, f);
    return text;
}

QStringList FiscalPrinter::splitText(const QString &text, bool bold)
{
    const int width = bold ? getMaxBoldLineWidth() : getMaxLineWidth();
    if (width <= 0 || text.length() <= width)
        return QStringList(text);
    QStringList pieces;
    for (int pos = 0; pos < text.length(); pos += width)
        pieces << text.mid(pos, width);
    return pieces;
}

bool FiscalPrinter::printMarkupLine(const QString &line, bool split, int defaultAlignment, QChar fill)
{
    enter("printMarkupLine");
    if (!m_driver)
        return false;

    QString captured;
    if (findEan13(line, &captured))
        return printBarcode(captured);
    if (findEnclosed(line, kQrOpen, kQrClose, &captured))
        return printQrCode(captured, 5, 0);
    if (findRest(line, kCode128, &captured))
        return printCode128(captured.trimmed());
    if (findRest(line, kStrong, &captured))
        return printFontLine(captured, 8);

    QString text = line;
    bool bold = false;
    int alignment = defaultAlignment;
    if (removeLast(&text, kBold))
        bold = true;
    const int fillAt = text.indexOf(kFill);
    if (fillAt >= 0 && fillAt + kFill.size() < text.size())
        return printLine_(alignText(QString(), LA_RIGHT, text.at(fillAt + kFill.size()), bold), bold);
    if (text.contains(kCut)) {
        const bool fed = feedPaper(4, 2);
        const bool cutOk = cutReceipt(false);
        return fed && cutOk;
    }
    if (removeLast(&text, kLeft))
        alignment = LA_LEFT;
    else if (removeLast(&text, kCenter))
        alignment = LA_CENTER;
    else if (removeLast(&text, kRight))
        alignment = LA_RIGHT;
    if (findEnclosed(text, kDateTimeOpen, kDateTimeClose, &captured)) {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(UtcClock::now()).toLocalTime();
        const QString format = captured;
        const QString stamp = format.isEmpty() ? now.toString() : now.toString(format);
        return printLine_(alignText(stamp, alignment, QLatin1Char(' '), bold), bold);
    }
    if (!split)
        return printLine_(alignText(text, alignment, fill, bold), bold);
    for (const QString &piece : splitText(text, false)) {
        if (!printLine_(alignText(piece, alignment, fill, bold), bold))
            return false;
    }
    return true;
}

bool FiscalPrinter::printMarkupLines(const QStringList &lines, bool split, int defaultAlignment, QChar fill)
{
    enter("printMarkupLines");
    for (const QString &line : lines) {
        if (!printMarkupLine(line, split, defaultAlignment, fill))
            return false;
    }
    return true;
}

bool FiscalPrinter::printBoldText(const QString &text, bool split, int alignment, QChar fill)
{
    enter("printBoldText");
    if (!m_driver)
        return false;
    if (!split)
        return printBoldLine_(alignText(text, alignment, fill, true));
    for (const QString &piece : splitText(text, true)) {
        if (!printBoldLine_(alignText(piece, alignment, fill, true)))
            return false;
    }
    return true;
}
