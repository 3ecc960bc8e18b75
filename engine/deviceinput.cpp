#include "engine/deviceinput.h"

#include "arifmetika/arifmetikamodule.h"
#include "core/cashstateid.h"
#include "devices/msrtrackdecoder.h"
#include "engine/deskframe.h"
#include "engine/registration.h"
#include "supra/supramodule.h"

DeviceInput::DeviceInput(DeskFrame &frame, Registration &registration, MsrTrackDecoder &cardReader,
                         arifmetika::Module &arifmetika, supra::Module &supra)
    : frame_(frame), registration_(registration), cardReader_(cardReader), arifmetika_(arifmetika), supra_(supra)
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
    if (arifmetika_.isEnabled() && frame_.window().currentStateId() == FSM_ARIFMETIKA)
        arifmetika_.slotLogin(card, 0);
    if (supra_.isEnabled() && frame_.window().currentStateId() == FSM_SUPRA)
        supra_.slotCard(card);
    return true;
}
