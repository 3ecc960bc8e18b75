#pragma once

class Cash;
class DeskFrame;
class MsrTrackDecoder;
class QEvent;
namespace arifmetika {
class Module;
}
namespace supra {
class Module;
}

// The engine's side of the magnetic-stripe reader that types into the
// keyboard: every key the window sees is offered to the track decoder, and
// a completed swipe goes to the receipt's discounts and to the screen that
// waits for a card.
class DeviceInput
{
public:
    DeviceInput(Cash &cash, DeskFrame &frame, MsrTrackDecoder &cardReader, arifmetika::Module &arifmetika, supra::Module &supra);

    // True when the key completed a swipe, which is then handled: the window
    // takes the key as used.
    bool processCardReaderInput(QEvent *event);

private:
    Cash &cash_;
    DeskFrame &frame_;
    MsrTrackDecoder &cardReader_;
    arifmetika::Module &arifmetika_;
    supra::Module &supra_;
};
