#pragma once

// Control of the fptr10 stand-in, for tests and benchmarks only: the journal
// of what the register was asked, its state, and faults on cue. The program
// itself never includes this header.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fptr10sim {

enum class ParamType { Int, Double, Bool, String, Bytes };

// One parameter set before a method call.
struct Param {
    int id = 0;
    ParamType type = ParamType::Int;
    long long number = 0; // int and bool values
    double real = 0;
    std::wstring text;
    std::string bytes;
};

// One method call as the register saw it.
struct Task {
    std::string method;
    std::vector<Param> params; // in the order they were set
    int returned = 0;          // what the call returned: 0 or -1
    int error = 0;             // libfptr_error_code afterwards
    std::wstring text;         // libfptr_error_description afterwards
};

// The simulated register. Sums are kopecks, keyed by receipt type
// (1 sale, 2 its return, 3 expense, 4 its return) and payment type.
struct DeviceState {
    bool on = true;
    int shiftState = 0; // 0 closed, 1 open, 2 expired
    int shiftNumber = 0;
    int documentNumber = 0;
    int documentType = 0; // the open document: 0 none, 1..4 receipts, 20 service document
    long long receiptSum = 0;
    long long receiptTotal = -1; // the total declared by receipt_total, -1 none
    std::map<int, long long> receiptPayments;
    int receiptItems = 0;
    double drawerCash = 0; // roubles, as the register reports it
    std::map<int, long long> fnSums;   // whole fiscal-storage life
    std::map<int, int> fnCounts;
    std::map<int, long long> shiftSums; // since the shift opened
    std::map<int, int> shiftCounts;
    std::map<std::pair<int, int>, long long> paymentSums; // (receipt type, payment type), this shift
    int lineWidth = 48;
    std::wstring serialNumber = L"00106700000042";
    std::wstring fnNumber = L"9960440300012345";
    std::string fnErrorDetails; // what fiscal-storage query 15 answers
};

// Back to a fresh register (on, shift closed, no documents), no faults,
// an empty journal, no device time.
void reset();

std::vector<Task> journal();
void clearJournal();
// The journal's methods in order, for short assertions.
std::vector<std::string> journalMethods();

DeviceState deviceState();
void setDeviceState(const DeviceState &state);

// The next `times` calls of method fail with code and text (code 0 too).
void failMethod(const std::string &method, int code, const std::wstring &text, int times = 1);
// Switching off drops every connection; open fails until it is on again.
void setDeviceOn(bool on);
// The n-th method call from now (1 = the next) fails as a lost link, and
// libfptr_is_opened reads false until the next successful libfptr_open.
void loseConnectionAtCall(int n);
// The next close_receipt returns success but leaves the receipt open.
void leaveNextDocumentOpen();
// Every following validation is ready at the polls-th status poll and then
// reports error, description and result.
void setMarkingValidation(int polls, int error = 0, const std::wstring &description = std::wstring(), int result = 15);
// Every following validation never becomes ready.
void setMarkingNeverReady(bool never = true);
// The next call of method waits, inside the library, until released.
void blockMethod(const std::string &method);
// Waits until a call is held by blockMethod; false after timeoutMs.
bool waitUntilBlocked(int timeoutMs);
void releaseBlockedCall();

// Every method call sleeps this long (the device's own time), 0 by default.
void setMethodTimeMs(int ms);
long long deviceTimeTotalMs();
// The time the calls really slept for it (a sleep wakes late), microseconds.
long long deviceTimeSpentUs();

// Handles made by libfptr_create and not yet destroyed; and of them, open ones.
int liveHandles();
int openHandles();

// The task log line for a task, as written to the file ComFile names.
std::string taskJsonLine(const Task &task);

} // namespace fptr10sim
