#pragma once

class ConfigFile;
class DeskFrame;
class ModuleHooks;
class MsrTrackDecoder;
class QEvent;
class Registration;

// The engine's side of the magnetic-stripe reader that types into the
// keyboard: every key the window sees is offered to the track decoder, and
// a completed swipe goes to the receipt's discounts and to the screen that
// waits for a card.
class DeviceInput
{
public:
    DeviceInput(DeskFrame &frame, Registration &registration, MsrTrackDecoder &cardReader, ModuleHooks &moduleHooks);

    // True when the key completed a swipe, which is then handled: the window
    // takes the key as used.
    bool processCardReaderInput(QEvent *event);

    // The MSREADER section, read at start-up: off, or the layout conversion
    // and the track patterns.
    void readSettings(ConfigFile &config);

private:
    DeskFrame &frame_;
    Registration &registration_;
    MsrTrackDecoder &cardReader_;
    ModuleHooks &moduleHooks_;
};
