#pragma once

#include <QByteArray>

// What a serial driver keeps of the last answer frame it read.
struct AnswerHeader
{
    int command = 0;        // command number of the answer; 0 while none came
    int error = 0;          // device error code; 0 for none
    bool incomplete = false; // the frame has not been read in full yet

    bool isComplete() const { return command != 0 && !incomplete; }
    // Reads the command number and the error code from their digit fields
    // of an answer frame; a frame too short for them, or a field that is no
    // number, leaves the header incomplete (false).
    bool parse(const QByteArray &frame, int commandAt, int commandDigits, int errorAt, int errorDigits, int base = 10);
};
