/*
 * Gives tests a set of plain functions over the same SimulatedRegister that the driver's C calls
 * use, so a fault or state set here shows up in the next driver call. Each function forwards to
 * the device, which does its own locking; no state is kept on this side.
 */
#include "platform/fptr10/fptr10control.h"

#include "platform/fptr10/simulatedregister.h"

namespace fptr10sim {

namespace {
SimulatedRegister &device()
{
    return SimulatedRegister::instance();
}
} // namespace

void reset() { device().reset(); }
std::vector<Task> journal() { return device().journal(); }
void clearJournal() { device().clearJournal(); }

// Works on a copy of the journal, so calls that arrive during the loop do not disturb it.
std::vector<std::string> journalMethods()
{
    std::vector<std::string> methods;
    for (const Task &task : device().journal())
        methods.push_back(task.method);
    return methods;
}

DeviceState deviceState() { return device().state(); }
void setDeviceState(const DeviceState &state) { device().setState(state); }
void failMethod(const std::string &method, int code, const std::wstring &text, int times)
{
    device().failMethod(method, code, text, times);
}
void setDeviceOn(bool on) { device().setDeviceOn(on); }
void loseConnectionAtCall(int n) { device().loseConnectionAtCall(n); }
void leaveNextDocumentOpen() { device().leaveNextDocumentOpen(); }
void setMarkingValidation(int polls, int error, const std::wstring &description, int result)
{
    // The last argument clears the "never ready" switch, so after setMarkingNeverReady() a call to
    // this function makes validations finish again. In the opposite order the switch stays in
    // force.
    device().setMarkingValidation(polls, error, description, result, false);
}
void setMarkingNeverReady(bool never) { device().setMarkingNeverReady(never); }
void blockMethod(const std::string &method) { device().blockMethod(method); }
bool waitUntilBlocked(int timeoutMs) { return device().waitUntilBlocked(timeoutMs); }
void releaseBlockedCall() { device().releaseBlockedCall(); }
void setMethodTimeMs(int ms) { device().setMethodTimeMs(ms); }
long long deviceTimeTotalMs() { return device().deviceTimeTotalMs(); }
long long deviceTimeSpentUs() { return device().deviceTimeSpentUs(); }
int liveHandles() { return device().liveHandles(); }
int openHandles() { return device().openHandles(); }

} // namespace fptr10sim
