#pragma once

// What a serial driver keeps of the last answer frame it read.
struct AnswerHeader
{
    int command = 0;        // command number of the answer; 0 while none came
    int error = 0;          // device error code; 0 for none
    bool incomplete = false; // the frame has not been read in full yet

    bool isComplete() const { return command != 0 && !incomplete; }
};
