/*
 * Declares the operations through which the dialogue drives the module, without tying it to the
 * module's class. They follow the life of a request: a take method loads a waiting one, a start
 * method begins the call, and a finish or accept method receives its outcome as ok. Events that
 * cannot be handled yet wait in a queue, which processQueuedEvent works off.
 */
#pragma once

#include "core/dialoguemodule.h"
#include "core/percent.h"

#include <QString>

namespace loyalty {

// What the dialogue controller asks of its module; the module implements
// it, and a test can play the module.
class DialogueOperations : public DialogueModule
{
public:
    virtual void reset() = 0;
    virtual void cancelRequest() = 0;
    // The start methods return whether the call began, not how it ended.
    virtual bool startPing() = 0;
    virtual bool startBalanceInfo() = 0;
    virtual bool startNewBarcodeForDiscount() = 0;
    virtual bool startDiscountByBarcode() = 0;
    virtual bool startRouletteSalePercent() = 0;
    virtual bool startAvaliablePoint() = 0;
    virtual bool startTryToPayByPoints() = 0;
    virtual bool startPayByPointsCommit() = 0;
    virtual bool startMaxQtyFixingSale() = 0;
    virtual bool startMaxQtyFixingSalePreCommit() = 0;
    virtual bool startMaxQtyFixingSaleCommit() = 0;
    virtual bool startCanAddGiftCard() = 0;
    virtual bool startAddGiftCards() = 0;
    virtual void setWaitMessage(const QString &text) = 0;
    virtual void finishProcess(bool subTotal) = 0;
    virtual void processQueuedEvent() = 0;
    virtual bool isQueueEmpty() const = 0;
    virtual void finishNewBarcodeForDiscount(bool ok) = 0;
    virtual void finishDiscountByBarcode(bool ok) = 0;
    virtual void finishDiscountByBarcodeCommit(bool ok) = 0;
    virtual void finishRouletteSalePercent(bool ok) = 0;
    virtual void finishMaxQtyFixingSale(bool ok) = 0;
    virtual void finishMaxQtyFixingSaleCommit(bool ok) = 0;
    virtual void finishAvaliablePoint(bool ok) = 0;
    virtual void acceptTryToPayByPoints(bool ok) = 0;
    virtual void finishCanAddGiftCard(bool ok) = 0;
    // Returns the final verdict, which can be false even for ok when a card was refused.
    virtual bool finishAddGiftCards(bool ok) = 0;
    // False when nothing waits; the request loaded before then stays as it was.
    virtual bool takeNextNewBarcodeRequest() = 0;
    virtual bool takeNextDiscountByBarcodeRequest() = 0;
    virtual PerCent rouletteSalePercent() const = 0;
};

} // namespace loyalty
