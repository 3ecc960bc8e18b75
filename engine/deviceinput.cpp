/*
 * Keys pass through the decoder one at a time until a swipe is complete; the card number then goes
 * to the receipt's discounts and to the module hooks. Settings must be read before the first key
 * for the configured patterns to apply.
 */
#include "engine/deviceinput.h"

#include "core/configfile.h"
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
    // Until a swipe is complete the answer is false, so the window handles the key as ordinary
    // typing.
    if (!cardReader_.feedKey(event))
        return false;
    const QString card = cardReader_.cardNumber();
    // Whether a discount took the card or not, the swipe is used up here.
    registration_.enterDiscountCard(card);
    frame_.window().clearChequeInput();
    moduleHooks_.cardRead(frame_.window().currentStateId(), card);
    return true;
}

void DeviceInput::readSettings(ConfigFile &config)
{
    const QString reader = QStringLiteral("MSREADER");
    const bool readerDisabled = config.getBool(reader, QStringLiteral("DisableReader"), false);
    cardReader_.setDisabled(readerDisabled);
    // With the reader disabled, the conversion and the three patterns are not read and the decoder
    // keeps what it had.
    if (!readerDisabled) {
        cardReader_.setConvertLocale(config.getBool(reader, QStringLiteral("ConvertLocale"), true));
        cardReader_.setPrefix(config.getString(reader, QStringLiteral("CardPrefix"), QStringLiteral(";")));
        cardReader_.setSuffix(config.getString(reader, QStringLiteral("CardSuffix"), QStringLiteral("\\?")));
        cardReader_.setSeparator(config.getString(reader, QStringLiteral("CardSeparator"), QStringLiteral("=")));
    }
}
