#pragma once

#include <QMetaObject>

#include <functional>

class FiscalPrinter;

// One printer operation of the engine: its finish is connected to the end
// of the printer's task list once, however often the operation is started;
// it drops that connection itself, the way it was made, and so runs once
// for that end. An operation abandoned (a message, a printer error) never
// finishes.
class PrinterRun
{
public:
    // How the list is started: at once, or after the driver's readiness check.
    enum Start { Now, WhenReadyToPrint };
    using Finish = std::function<void(int errors)>;

    PrinterRun(FiscalPrinter &printer, Finish finish);
    ~PrinterRun();
    PrinterRun(const PrinterRun &) = delete;
    PrinterRun &operator=(const PrinterRun &) = delete;

    // Connects the finish and starts the printer's list; false when the
    // list did not start. A start that fails drops the connection it made;
    // one an earlier start still waits on stays, or that start's end would
    // find nobody to take it.
    bool start(Start how);
    // The operation's commands go with the list that runs, or with the one
    // its caller starts next: the finish runs at that list's end, once.
    void join();
    // The finish does not run for the end the operation waits on.
    void drop();
    bool isWaiting() const { return bool(connection_); }

    // Every operation in progress is abandoned: every receiver of the
    // printer's end of list is dropped, and none of them finishes.
    static void abandonAll(FiscalPrinter &printer);

private:
    FiscalPrinter &printer_;
    Finish finish_;
    QMetaObject::Connection connection_;
};
