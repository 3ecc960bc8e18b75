#pragma once

#include <QString>

// What every module's dialogue controller asks of its module, whatever the
// module's own requests are: the page to show, a message for the message
// page and the error text of the request that failed last.
class DialogueModule
{
public:
    virtual ~DialogueModule() = default;

    virtual void showPage(int page) = 0;
    virtual void setMessage(const QString &text) = 0;
    // A module whose own name for it differs forwards here.
    virtual QString lastError() const = 0;
};
