#pragma once

#include "platform/fptr10/fptr10.h"
#include "platform/fptr10/fptr10control.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// What one library handle holds: its settings, its link to the register,
// the parameters set for the next call and the results of the last one.
struct fptr10_device {
    std::wstring comFile;
    bool opened = false;
    unsigned epoch = 0; // the register's connection epoch at the open
    int errorCode = 0;
    std::wstring errorText;
    std::vector<fptr10sim::Param> input;
    std::map<int, fptr10sim::Param> output;
};

// The one register behind every handle, under one mutex: the program's GUI
// thread and its worker thread both call the library.
class SimulatedRegister
{
public:
    // What a method body answers: the error code and text, and whether the
    // call fails (a failure may carry code 0).
    struct Outcome {
        bool failed = false;
        int code = 0;
        std::wstring text;
    };
    using Body = std::function<Outcome(fptr10_device &)>;

    static SimulatedRegister &instance();

    fptr10_device *create();
    void destroy(fptr10_device *handle);
    int setSettings(fptr10_device *handle, const std::wstring &settings);
    int open(fptr10_device *handle);
    int close(fptr10_device *handle);
    bool isOpened(fptr10_device *handle);
    int errorCode(fptr10_device *handle);
    std::wstring errorText(fptr10_device *handle);
    void setParam(fptr10_device *handle, const fptr10sim::Param &param);
    bool outputParam(fptr10_device *handle, int id, fptr10sim::Param *param);

    int call(fptr10_device *handle, const char *method);

    // Control (fptr10control.h).
    void reset();
    std::vector<fptr10sim::Task> journal();
    void clearJournal();
    fptr10sim::DeviceState state();
    void setState(const fptr10sim::DeviceState &state);
    void failMethod(const std::string &method, int code, const std::wstring &text, int times);
    void setDeviceOn(bool on);
    void loseConnectionAtCall(int n);
    void leaveNextDocumentOpen();
    void setMarkingValidation(int polls, int error, const std::wstring &description, int result, bool never);
    void setMarkingNeverReady(bool never);
    void blockMethod(const std::string &method);
    bool waitUntilBlocked(int timeoutMs);
    void releaseBlockedCall();
    void setMethodTimeMs(int ms);
    long long deviceTimeTotalMs();
    long long deviceTimeSpentUs();
    int liveHandles();
    int openHandles();

private:
    struct Fault {
        int code = 0;
        std::wstring text;
        int times = 0;
    };
    struct Marking {
        int polls = 1;
        int error = 0;
        std::wstring description;
        int result = 15;
        bool never = false;
    };

    SimulatedRegister() = default;
    bool connected(const fptr10_device &handle) const;
    Outcome perform(const std::string &method, fptr10_device &handle);
    void writeTaskLog(const fptr10_device &handle, const fptr10sim::Task &task);

    // Methods of the register, run under the mutex.
    Outcome queryData(fptr10_device &h);
    Outcome fnQueryData(fptr10_device &h);
    Outcome openShift();
    Outcome openReceipt(fptr10_device &h);
    Outcome registration(fptr10_device &h);
    Outcome receiptTotal(fptr10_device &h);
    Outcome payment(fptr10_device &h);
    Outcome closeReceipt();
    Outcome cancelReceipt();
    Outcome report(fptr10_device &h);
    Outcome cashMovement(fptr10_device &h, int sign);
    Outcome beginNonfiscal();
    Outcome endNonfiscal();
    Outcome beginMarking(fptr10_device &h);
    Outcome markingStatus(fptr10_device &h);
    Outcome acceptMarking();

    std::mutex m_mutex;
    std::condition_variable m_blockChanged;
    std::set<fptr10_device *> m_handles;
    fptr10sim::DeviceState m_state;
    std::vector<fptr10sim::Task> m_journal;
    std::map<std::string, Fault> m_faults;
    unsigned m_epoch = 1;
    int m_loseAtCall = 0;
    bool m_leaveDocumentOpen = false;
    Marking m_marking;
    bool m_validationRunning = false;
    bool m_validationReady = false;
    int m_validationPolls = 0;
    std::string m_blockMethod;
    bool m_blocked = false;
    bool m_released = false;
    int m_methodTimeMs = 0;
    long long m_deviceTimeTotalMs = 0;
    long long m_deviceTimeSpentUs = 0;
};
