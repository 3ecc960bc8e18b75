#pragma once

#include "core/dialoguemodule.h"

#include <QString>

namespace supra {

// Pages of the Supra screen.
enum PageKind { PAGE_CARD = 0, PAGE_AUTH = 1, PAGE_WAIT = 2, PAGE_AMOUNT = 3, PAGE_MESSAGE = 4 };

// What the Supra dialogue asks of its module; the controller only forwards.
class DialogueOperations : public DialogueModule
{
public:
    virtual void setWaitText(const QString &text) = 0;
    virtual void requestBalance() = 0;
    virtual void requestPayment() = 0;
    virtual void requestRefund() = 0;
    virtual void updateBalance() = 0;
    virtual void updatePayment() = 0;
    virtual void updateRefund() = 0;
    virtual void dumpReply() = 0;
    virtual void cancelRequest() = 0;
    virtual void finishProcess() = 0;
    virtual void reset() = 0;
};

} // namespace supra
