#include "engine/deviceinput.h"

#include "devices/msrtrackdecoder.h"
#include "engine/deskframe.h"
#include "engine/modulehooks.h"
#include "engine/registration.h"

DeviceInput::DeviceInput(DeskFrame &frame, Registration &registration, MsrTrackDecoder &cardReader,
                         ModuleHooks &moduleHooks)
    : frame_(frame), registration_(registration), cardReader_(cardReader), moduleHooks_(moduleHooks)
{
}

bool DeviceInput::processCardReaderInput(QEvent *event)
{
    if (!cardReader_.feedKey(event))
        return false;
    const QString card = cardReader_.cardNumber();
    // Whether a discount took the card or not, the swipe is used up here.
    registration_.enterDiscountCard(card);
    frame_.window().clearChequeInput();
    moduleHooks_.cardRead(frame_.window().currentStateId(), card);
    return true;
}
