/*
 * Plays the fiscal register behind the driver's C calls: one device state, shared by all handles.
 * Inputs gather on a handle through setParam(); call() hands them to perform(), which picks a
 * handler that checks and changes m_state, and the outputs wait on the handle for outputParam().
 * Each call, refused or not, ends in the journal and, if a port file is set, in its log. Methods
 * reached from outside take m_mutex themselves, while the handlers, connected() and writeTaskLog()
 * run with it held. The control methods at the end arrange faults, delays and blocked calls.
 */
#include "platform/fptr10/simulatedregister.h"

#include "platform/fptr10/tasklog.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

using fptr10sim::Param;
using fptr10sim::ParamType;
using fptr10sim::Task;

namespace {

const wchar_t *const kNoError = L"Ошибок нет";

// Rounds to the nearest kopeck instead of cutting off: 0.29 * 100 is slightly below 29 in a double
// and would otherwise become 28.
long long kopecks(double roubles)
{
    return std::llround(roubles * 100.0);
}

// The pointer leads into h.input, so it is good until the next parameter is added or the list is
// cleared.
const Param *inputParam(const fptr10_device &h, int id)
{
    // The last value set for an id counts.
    for (auto it = h.input.rbegin(); it != h.input.rend(); ++it) {
        if (it->id == id)
            return &*it;
    }
    return nullptr;
}

// The fallback stands in for a missing parameter only; one set to 0 gives 0.
long long inputInt(const fptr10_device &h, int id, long long fallback)
{
    const Param *p = inputParam(h, id);
    return p ? p->number : fallback;
}

double inputDouble(const fptr10_device &h, int id)
{
    const Param *p = inputParam(h, id);
    return p ? p->real : 0.0;
}

std::wstring inputText(const fptr10_device &h, int id)
{
    const Param *p = inputParam(h, id);
    return p ? p->text : std::wstring();
}

void outInt(fptr10_device &h, int id, long long value, ParamType type = ParamType::Int)
{
    Param p;
    p.id = id;
    p.type = type;
    p.number = value;
    h.output[id] = p;
}

// Takes kopecks and gives roubles: 12345 goes out as 123.45.
void outDouble(fptr10_device &h, int id, long long kopeckValue)
{
    Param p;
    p.id = id;
    p.type = ParamType::Double;
    p.real = double(kopeckValue) / 100.0;
    h.output[id] = p;
}

void outText(fptr10_device &h, int id, const std::wstring &text)
{
    Param p;
    p.id = id;
    p.type = ParamType::String;
    p.text = text;
    h.output[id] = p;
}

// The failed flag is separate from the code, because a fault set through failMethod() may fail
// with code 0.
SimulatedRegister::Outcome refuse(int code, const wchar_t *text)
{
    return {true, code, text};
}

SimulatedRegister::Outcome done()
{
    return {false, FP10_OK, kNoError};
}

bool isReceipt(int documentType)
{
    return documentType >= 1 && documentType <= 4;
}

// The value of one text key of the settings object (JSON escapes undone).
std::wstring settingsText(const std::wstring &settings, const std::wstring &key)
{
    const std::wstring quoted = L"\"" + key + L"\"";
    size_t at = settings.find(quoted);
    if (at == std::wstring::npos)
        return std::wstring();
    at = settings.find(L':', at + quoted.size());
    if (at == std::wstring::npos)
        return std::wstring();
    at = settings.find(L'"', at);
    if (at == std::wstring::npos)
        return std::wstring();
    std::wstring value;
    for (size_t i = at + 1; i < settings.size(); ++i) {
        wchar_t c = settings[i];
        if (c == L'"')
            return value;
        if (c == L'\\' && i + 1 < settings.size()) {
            const wchar_t e = settings[++i];
            switch (e) {
            case L'n': c = L'\n'; break;
            case L'r': c = L'\r'; break;
            case L't': c = L'\t'; break;
            case L'b': c = L'\b'; break;
            case L'f': c = L'\f'; break;
            case L'u':
                if (i + 4 < settings.size()) {
                    c = wchar_t(std::wcstol(settings.substr(i + 1, 4).c_str(), nullptr, 16));
                    i += 4;
                }
                break;
            // Covers the quote, the backslash and the slash, which stand for themselves after a
            // backslash.
            default: c = e; break;
            }
        }
        value += c;
    }
    return value;
}

} // namespace

// All handles share this one device, so a shift opened through one handle is open for the others
// too.
SimulatedRegister &SimulatedRegister::instance()
{
    static SimulatedRegister device;
    return device;
}

fptr10_device *SimulatedRegister::create()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    fptr10_device *handle = new fptr10_device;
    m_handles.insert(handle);
    return handle;
}

void SimulatedRegister::destroy(fptr10_device *handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // erase() finds nothing for an unknown or already destroyed handle, so delete runs once per
    // handle.
    if (m_handles.erase(handle))
        delete handle;
}

int SimulatedRegister::setSettings(fptr10_device *handle, const std::wstring &settings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // ComFile is the one setting read. Without it open() checks no port and no task log is
    // written.
    handle->comFile = settingsText(settings, L"ComFile");
    handle->errorCode = FP10_OK;
    handle->errorText = kNoError;
    return 0;
}

int SimulatedRegister::open(fptr10_device *handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared first, so that a failed reopening leaves the handle closed rather than in its former
    // state.
    handle->opened = false;
    if (!m_state.on) {
        handle->errorCode = FP10_E_NO_CONNECTION;
        handle->errorText = L"Нет связи с ККТ";
        return -1;
    }
    // The port is a file that takes the task log: anything else is absent.
    if (!handle->comFile.empty()) {
        const std::string path = fptr10sim::utf8(handle->comFile);
        struct stat info;
        const bool exists = ::stat(path.c_str(), &info) == 0;
        // Append mode creates a missing file and keeps the lines of an existing one. A directory
        // or a terminal device is turned down before any attempt to open it, and a path in a
        // missing folder fails in fopen().
        FILE *file = (exists && !S_ISREG(info.st_mode)) ? nullptr : std::fopen(path.c_str(), "a");
        if (!file) {
            handle->errorCode = FP10_E_PORT_UNAVAILABLE;
            handle->errorText = L"Порт недоступен";
            return -1;
        }
        std::fclose(file);
    }
    handle->opened = true;
    // Ties the handle to the present connection epoch. When the link is lost m_epoch grows, say
    // from 3 to 4, and a handle that still holds 3 stays disconnected until it is opened again.
    handle->epoch = m_epoch;
    handle->errorCode = FP10_OK;
    handle->errorText = kNoError;
    return 0;
}

// Closing a closed handle succeeds too. The error code and text of the previous call are left as
// they were.
int SimulatedRegister::close(fptr10_device *handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    handle->opened = false;
    return 0;
}

bool SimulatedRegister::connected(const fptr10_device &handle) const
{
    return handle.opened && m_state.on && handle.epoch == m_epoch;
}

bool SimulatedRegister::isOpened(fptr10_device *handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return connected(*handle);
}

int SimulatedRegister::errorCode(fptr10_device *handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return handle->errorCode;
}

std::wstring SimulatedRegister::errorText(fptr10_device *handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return handle->errorText;
}

void SimulatedRegister::setParam(fptr10_device *handle, const Param &param)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Repeated ids are kept side by side, so the journal shows what was set and in which order;
    // inputParam() picks the latest.
    handle->input.push_back(param);
}

bool SimulatedRegister::outputParam(fptr10_device *handle, int id, Param *param)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = handle->output.find(id);
    // On a miss *param is left untouched, and the C getters rely on this to return 0 or an empty
    // text from a fresh Param.
    if (it == handle->output.end())
        return false;
    *param = it->second;
    return true;
}

int SimulatedRegister::call(fptr10_device *handle, const char *method)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Task task;
    task.method = method;
    // Copied now because the handle's list is cleared before the task reaches the journal.
    task.params = handle->input;

    if (!m_blockMethod.empty() && m_blockMethod == task.method) {
        // Disarmed before waiting, so one blockMethod() holds one call.
        m_blockMethod.clear();
        m_blocked = true;
        // Drops a release given before this call arrived; one that comes after the wait has begun
        // lets it go.
        m_released = false;
        m_blockChanged.notify_all();
        // wait() gives up m_mutex while it sleeps, so other threads can still read the state,
        // change it or release the call.
        m_blockChanged.wait(lock, [this] { return m_released; });
        m_blocked = false;
        m_released = false;
    }
    if (m_methodTimeMs > 0) {
        // The lock is dropped for the sleep so that the device stays reachable. The time is copied
        // first because it may be changed meanwhile, and the total must grow by what was really
        // asked.
        const int ms = m_methodTimeMs;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const auto slept = std::chrono::steady_clock::now() - start;
        lock.lock();
        m_deviceTimeTotalMs += ms;
        m_deviceTimeSpentUs += std::chrono::duration_cast<std::chrono::microseconds>(slept).count();
    }

    handle->output.clear();
    Outcome outcome;
    // Checked after the block and the sleep, so switching the device off while a call is held
    // makes that call fail.
    if (!connected(*handle)) {
        outcome = refuse(FP10_E_NO_CONNECTION, L"Нет связи с ККТ");
    } else if (m_loseAtCall > 0 && --m_loseAtCall == 0) {
        ++m_epoch;
        outcome = refuse(FP10_E_NO_CONNECTION, L"Связь с ККТ потеряна");
    } else {
        auto fault = m_faults.find(task.method);
        // A scripted fault replaces the method altogether, so the device state stays as it was.
        // With times 2 the first two calls fail and the third is carried out.
        if (fault != m_faults.end() && fault->second.times > 0) {
            outcome = {true, fault->second.code, fault->second.text};
            if (--fault->second.times == 0)
                m_faults.erase(fault);
        } else {
            outcome = perform(task.method, *handle);
        }
    }
    // Inputs last for one call, whether it succeeds or not; a retry must set them all again.
    handle->input.clear();
    handle->errorCode = outcome.code;
    handle->errorText = outcome.text;
    if (outcome.failed)
        handle->output.clear();

    task.returned = outcome.failed ? -1 : 0;
    task.error = outcome.code;
    task.text = outcome.text;
    m_journal.push_back(task);
    // Written with m_mutex still held, so the lines of calls from several threads do not mix and
    // come in journal order.
    writeTaskLog(*handle, task);
    return task.returned;
}

void SimulatedRegister::writeTaskLog(const fptr10_device &handle, const Task &task)
{
    if (handle.comFile.empty())
        return;
    FILE *file = std::fopen(fptr10sim::utf8(handle.comFile).c_str(), "a");
    // A log that cannot be opened is passed over, and the result of the call stays the same.
    if (!file)
        return;
    const std::string line = fptr10sim::taskJsonLine(task) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

// Runs with m_mutex held, so neither this nor a handler may call a method that locks it. The names
// are those made by FP10_METHOD in the C interface; one without a branch succeeds and changes
// nothing.
SimulatedRegister::Outcome SimulatedRegister::perform(const std::string &m, fptr10_device &h)
{
    if (m == "query_data") return queryData(h);
    if (m == "fn_query_data") return fnQueryData(h);
    if (m == "open_shift") return openShift();
    if (m == "open_receipt") return openReceipt(h);
    if (m == "registration") return registration(h);
    if (m == "receipt_total") return receiptTotal(h);
    if (m == "payment") return payment(h);
    if (m == "close_receipt") return closeReceipt();
    if (m == "cancel_receipt") return cancelReceipt();
    if (m == "report") return report(h);
    if (m == "cash_income") return cashMovement(h, 1);
    if (m == "cash_outcome") return cashMovement(h, -1);
    if (m == "begin_nonfiscal_document") return beginNonfiscal();
    if (m == "end_nonfiscal_document") return endNonfiscal();
    if (m == "begin_marking_code_validation") return beginMarking(h);
    if (m == "get_marking_code_validation_status") return markingStatus(h);
    if (m == "accept_marking_code") return acceptMarking();
    if (m == "cancel_marking_code_validation") {
        // Every check starts with a cancel, so one with nothing running succeeds.
        m_validationRunning = false;
        m_validationReady = false;
        return done();
    }
    if (m == "check_document_closed") {
        outInt(h, FP10_DOCUMENT_CLOSED, m_state.documentType == 0 ? 1 : 0, ParamType::Bool);
        return done();
    }
    // beep, open_drawer, print_text, print_barcode, print_cliche, operator_login
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::queryData(fptr10_device &h)
{
    // A query that names no receipt type is answered for sales, type 1.
    const int receiptType = int(inputInt(h, FP10_RECEIPT_TYPE, 1));
    switch (inputInt(h, FP10_DATA_TYPE, FP10_DT_STATUS)) {
    case FP10_DT_STATUS:
        outText(h, FP10_SERIAL_NUMBER, m_state.serialNumber);
        outInt(h, FP10_SHIFT_STATE, m_state.shiftState);
        outInt(h, FP10_DOCUMENT_TYPE, m_state.documentType);
        outInt(h, FP10_DOCUMENT_NUMBER, m_state.documentNumber);
        outInt(h, FP10_SHIFT_NUMBER, m_state.shiftNumber);
        outInt(h, FP10_LINE_WIDTH, m_state.lineWidth);
        return done();
    case FP10_DT_CASH_SUM: {
        // The drawer is already kept in roubles, so it bypasses outDouble(), which would divide it
        // by 100.
        Param p;
        p.id = FP10_SUM;
        p.type = ParamType::Double;
        p.real = m_state.drawerCash;
        h.output[p.id] = p;
        return done();
    }
    case FP10_DT_REGISTRATIONS_SUM:
        // A receipt type not seen in this shift has no entry; the map creates one with 0, so the
        // answer is a zero sum and not a refusal.
        outDouble(h, FP10_SUM, m_state.shiftSums[receiptType]);
        return done();
    case FP10_DT_REGISTRATIONS_COUNT:
        outInt(h, FP10_COUNT, m_state.shiftCounts[receiptType]);
        return done();
    case FP10_DT_PAYMENT_SUM:
        outDouble(h, FP10_SUM,
                  m_state.paymentSums[{receiptType, int(inputInt(h, FP10_PAYMENT_TYPE, 0))}]);
        return done();
    case FP10_DT_RECEIPT_STATE:
        // An open service document has no sum of its own and answers 0, as does a register with
        // nothing open.
        outDouble(h, FP10_RECEIPT_SUM, isReceipt(m_state.documentType) ? m_state.receiptSum : 0);
        return done();
    default:
        return refuse(FP10_E_NOT_SUPPORTED, L"Тип запроса не поддерживается");
    }
}

SimulatedRegister::Outcome SimulatedRegister::fnQueryData(fptr10_device &h)
{
    const int receiptType = int(inputInt(h, FP10_RECEIPT_TYPE, 1));
    switch (inputInt(h, FP10_FN_DATA_TYPE, FP10_FNDT_FN_INFO)) {
    case FP10_FNDT_FN_INFO:
        outText(h, FP10_SERIAL_NUMBER, m_state.fnNumber);
        return done();
    case FP10_FNDT_LAST_DOCUMENT:
        outInt(h, FP10_DOCUMENT_NUMBER, m_state.documentNumber);
        return done();
    case FP10_FNDT_ERROR_DETAILS: {
        // The details are raw bytes, for which there is no out helper, so the parameter is filled
        // by hand.
        Param p;
        p.id = FP10_FN_ERROR_DETAILS;
        p.type = ParamType::Bytes;
        p.bytes = m_state.fnErrorDetails;
        h.output[p.id] = p;
        return done();
    }
    case FP10_FNDT_TOTALS:
        // These totals are not cleared by openShift(), unlike the shift sums that queryData()
        // reads.
        outDouble(h, FP10_FN_RECEIPTS_SUM, m_state.fnSums[receiptType]);
        outInt(h, FP10_FN_DOCUMENTS_COUNT, m_state.fnCounts[receiptType]);
        return done();
    default:
        return refuse(FP10_E_NOT_SUPPORTED, L"Тип запроса не поддерживается");
    }
}

SimulatedRegister::Outcome SimulatedRegister::openShift()
{
    if (m_state.shiftState != 0)
        return refuse(FP10_E_SHIFT_ALREADY_OPEN, L"Смена уже открыта");
    m_state.shiftState = 1;
    ++m_state.shiftNumber;
    // Opening a shift takes a document number of its own. On a fresh register the shift gets 1 and
    // the first closed receipt gets 2.
    ++m_state.documentNumber;
    // The sums are cleared here and not when the shift closes, so the figures of a closed shift
    // can be read until the next one opens.
    m_state.shiftSums.clear();
    m_state.shiftCounts.clear();
    m_state.paymentSums.clear();
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::openReceipt(fptr10_device &h)
{
    if (m_state.documentType != 0)
        return refuse(FP10_E_RECEIPT_ALREADY_OPEN, L"Документ уже открыт");
    const int type = int(inputInt(h, FP10_RECEIPT_TYPE, 0));
    // Checked before the shift is touched, so a wrong or missing type does not open one.
    if (!isReceipt(type))
        return refuse(FP10_E_BAD_PARAMETER, L"Неверный тип чека");
    if (m_state.shiftState == 0)
        openShift(); // a register opens the shift with its first receipt
    m_state.documentType = type;
    m_state.receiptSum = 0;
    m_state.receiptTotal = -1;
    m_state.receiptPayments.clear();
    m_state.receiptItems = 0;
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::registration(fptr10_device &h)
{
    if (!isReceipt(m_state.documentType))
        return refuse(FP10_E_RECEIPT_NOT_OPEN, L"Чек не открыт");
    // Each position is rounded on its own. Two positions of 0.333 at 10.01 give 333 kopecks each,
    // 666 together, while rounding their sum would give 667.
    m_state.receiptSum += kopecks(inputDouble(h, FP10_PRICE) * inputDouble(h, FP10_QUANTITY));
    ++m_state.receiptItems;
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::receiptTotal(fptr10_device &h)
{
    if (!isReceipt(m_state.documentType))
        return refuse(FP10_E_RECEIPT_NOT_OPEN, L"Чек не открыт");
    // A declared total of 0 differs from none at all, which is -1: closeReceipt() takes 0 as the
    // sum due.
    m_state.receiptTotal = kopecks(inputDouble(h, FP10_SUM));
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::payment(fptr10_device &h)
{
    if (!isReceipt(m_state.documentType))
        return refuse(FP10_E_RECEIPT_NOT_OPEN, L"Чек не открыт");
    // Payments of one type add up: 50.00 and then 30.00 in cash make 8000 kopecks. A payment
    // without a type counts as type 0, cash.
    m_state.receiptPayments[int(inputInt(h, FP10_PAYMENT_TYPE, 0))] += kopecks(inputDouble(h, FP10_PAYMENT_SUM));
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::closeReceipt()
{
    if (!isReceipt(m_state.documentType))
        return refuse(FP10_E_RECEIPT_NOT_OPEN, L"Чек не открыт");
    // The declared total has priority over the sum of the positions. With positions of 10050 and a
    // total of 10000, the sum due is 10000.
    const long long due = m_state.receiptTotal >= 0 ? m_state.receiptTotal : m_state.receiptSum;
    long long paid = 0;
    for (const auto &p : m_state.receiptPayments)
        paid += p.second;
    // The refused receipt stays open with its payments, so the caller can add money and close
    // again, or cancel.
    if (paid < due)
        return refuse(FP10_E_UNDERPAID, L"Недостаточно средств для закрытия чека");
    // Comes after the payment check, so a refused close does not use up the flag. Success is
    // reported with nothing booked and the receipt still open; closing it again books it as usual.
    if (m_leaveDocumentOpen) {
        m_leaveDocumentOpen = false;
        return done();
    }
    const int type = m_state.documentType;
    // The change comes out of the cash payment.
    std::map<int, long long> kept = m_state.receiptPayments;
    // For 10000 due and 15000 paid in cash, the change is 5000 and 10000 stays as cash. When no
    // cash was paid, the map gains a cash entry of 0 first.
    kept[0] -= paid - due;
    for (const auto &p : kept)
        m_state.paymentSums[{type, p.first}] += p.second;
    m_state.fnSums[type] += due;
    ++m_state.fnCounts[type];
    m_state.shiftSums[type] += due;
    ++m_state.shiftCounts[type];
    // A sale and a returned expense bring cash in; a returned sale and an expense pay it out. The
    // sums are in kopecks and the drawer in roubles, hence the division.
    m_state.drawerCash += double((type == 1 || type == 4) ? kept[0] : -kept[0]) / 100.0;
    ++m_state.documentNumber;
    m_state.documentType = 0;
    m_state.receiptPayments.clear();
    m_state.receiptSum = 0;
    m_state.receiptTotal = -1;
    m_state.receiptItems = 0;
    return done();
}

// Drops the receipt without booking it: the document number, the sums and the drawer do not
// change. A service document is refused here and must be ended by endNonfiscal().
SimulatedRegister::Outcome SimulatedRegister::cancelReceipt()
{
    if (!isReceipt(m_state.documentType))
        return refuse(FP10_E_RECEIPT_NOT_OPEN, L"Чек не открыт");
    m_state.documentType = 0;
    m_state.receiptPayments.clear();
    m_state.receiptSum = 0;
    m_state.receiptTotal = -1;
    m_state.receiptItems = 0;
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::report(fptr10_device &h)
{
    // Type 0, also taken when no type is given, closes the shift and uses a document number. Other
    // reports succeed without changing anything.
    if (inputInt(h, FP10_REPORT_TYPE, 0) == 0) {
        if (m_state.documentType != 0)
            return refuse(FP10_E_RECEIPT_ALREADY_OPEN, L"Документ уже открыт");
        m_state.shiftState = 0;
        ++m_state.documentNumber;
    }
    return done();
}

// The sign is 1 for income and -1 for outcome. On a fresh register the movement opens the shift
// first, so the document number goes from 0 to 2.
SimulatedRegister::Outcome SimulatedRegister::cashMovement(fptr10_device &h, int sign)
{
    if (m_state.documentType != 0)
        return refuse(FP10_E_RECEIPT_ALREADY_OPEN, L"Документ уже открыт");
    if (m_state.shiftState == 0)
        openShift();
    m_state.drawerCash += sign * inputDouble(h, FP10_SUM);
    ++m_state.documentNumber;
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::beginNonfiscal()
{
    if (m_state.documentType != 0)
        return refuse(FP10_E_RECEIPT_ALREADY_OPEN, L"Документ уже открыт");
    // 20 lies outside the receipt types 1 to 4, so positions, payments and receipt closing are
    // refused until this document ends.
    m_state.documentType = 20;
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::endNonfiscal()
{
    if (m_state.documentType != 20)
        return refuse(FP10_E_RECEIPT_NOT_OPEN, L"Документ не открыт");
    m_state.documentType = 0;
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::beginMarking(fptr10_device &h)
{
    if (inputText(h, FP10_MARKING_CODE).empty())
        return refuse(FP10_E_BAD_PARAMETER, L"Не задан код маркировки");
    // Starting again drops a validation that is running or waiting to be accepted, and the polls
    // are counted from 0.
    m_validationRunning = true;
    m_validationReady = false;
    m_validationPolls = 0;
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::markingStatus(fptr10_device &h)
{
    if (!m_validationRunning && !m_validationReady)
        return refuse(FP10_E_NO_MARKING_VALIDATION, L"Проверка кода маркировки не запущена");
    // With polls set to 2, the first poll counts 1 and answers "not ready", the second counts 2
    // and finishes. Later polls repeat the result without counting, since the validation no longer
    // runs.
    if (m_validationRunning && !m_marking.never && ++m_validationPolls >= m_marking.polls) {
        m_validationRunning = false;
        m_validationReady = true;
    }
    outInt(h, FP10_MARKING_VALIDATION_READY, m_validationReady ? 1 : 0, ParamType::Bool);
    if (m_validationReady) {
        outInt(h, FP10_MARKING_VALIDATION_ERROR, m_marking.error);
        outInt(h, FP10_MARKING_REQUEST_SENT, 1, ParamType::Bool);
        outInt(h, FP10_MARKING_VALIDATION_RESULT, m_marking.result);
        outText(h, FP10_MARKING_ERROR_DESCRIPTION, m_marking.description);
    }
    return done();
}

SimulatedRegister::Outcome SimulatedRegister::acceptMarking()
{
    if (!m_validationReady)
        return refuse(FP10_E_NO_MARKING_VALIDATION, L"Проверка кода маркировки не завершена");
    // A result can be accepted once. After that both flags are false, and another status poll or
    // accept is refused.
    m_validationReady = false;
    return done();
}

// Control.

void SimulatedRegister::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = fptr10sim::DeviceState();
    m_journal.clear();
    m_faults.clear();
    // Handles opened before the reset lose their connection but continue to exist; their owners
    // still have to destroy them.
    ++m_epoch;
    m_loseAtCall = 0;
    m_leaveDocumentOpen = false;
    m_marking = Marking();
    m_validationRunning = m_validationReady = false;
    m_validationPolls = 0;
    m_blockMethod.clear();
    m_released = true; // lets go of a call still held
    m_blockChanged.notify_all();
    m_methodTimeMs = 0;
    m_deviceTimeTotalMs = 0;
    m_deviceTimeSpentUs = 0;
}

std::vector<Task> SimulatedRegister::journal()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

void SimulatedRegister::clearJournal()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal.clear();
}

fptr10sim::DeviceState SimulatedRegister::state()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

void SimulatedRegister::setState(const fptr10sim::DeviceState &state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Going from on to off ends the present connections for good: switching on again does not
    // bring them back, and each handle must be opened anew. Setting off twice changes the epoch
    // once.
    if (m_state.on && !state.on)
        ++m_epoch;
    m_state = state;
}

void SimulatedRegister::failMethod(const std::string &method, int code, const std::wstring &text, int times)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces an earlier fault for the same method, with whatever count it had left.
    m_faults[method] = Fault{code, text, times};
}

void SimulatedRegister::setDeviceOn(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state.on && !on)
        ++m_epoch;
    m_state.on = on;
}

void SimulatedRegister::loseConnectionAtCall(int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loseAtCall = n;
}

void SimulatedRegister::leaveNextDocumentOpen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_leaveDocumentOpen = true;
}

void SimulatedRegister::setMarkingValidation(int polls, int error, const std::wstring &description, int result,
                                             bool never)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the whole setup, the never flag included. A count below 1 is stored as 1, which
    // means ready at the first poll.
    m_marking = Marking{polls < 1 ? 1 : polls, error, description, result, never};
}

void SimulatedRegister::setMarkingNeverReady(bool never)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_marking.never = never;
}

void SimulatedRegister::blockMethod(const std::string &method)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One method can be armed at a time; a second call replaces a name still waiting for its call.
    m_blockMethod = method;
    m_released = false;
}

bool SimulatedRegister::waitUntilBlocked(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is tested before the wait, so a call that was held earlier is not missed and
    // gives true at once.
    return m_blockChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_blocked; });
}

void SimulatedRegister::releaseBlockedCall()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_blockChanged.notify_all();
}

void SimulatedRegister::setMethodTimeMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero or less turns the sleep off, and call() then adds nothing to either time counter.
    m_methodTimeMs = ms < 0 ? 0 : ms;
}

long long SimulatedRegister::deviceTimeTotalMs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceTimeTotalMs;
}

long long SimulatedRegister::deviceTimeSpentUs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceTimeSpentUs;
}

int SimulatedRegister::liveHandles()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_handles.size());
}

int SimulatedRegister::openHandles()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const fptr10_device *h : m_handles)
        n += h->opened ? 1 : 0;
    return n;
}
