#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of a start. Each argument after the program
// path counts for its first matching rule, names compared without case:
// "auth=..." is the login token, else "test" anywhere is test mode, else
// "nowm" anywhere is no-window-manager mode.
struct StartOptions
{
    bool testMode = false;
    bool noWindowManager = false;
    QString authArgument; // the whole "auth=..." argument, empty when none

    static StartOptions parse(const QStringList &arguments);
};
