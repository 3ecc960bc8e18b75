#include "fiscal/serial/answerheader.h"

bool AnswerHeader::parse(const QByteArray &frame, int commandAt, int commandDigits, int errorAt, int errorDigits,
                         int base)
{
    bool commandOk = false;
    bool errorOk = false;
    const bool fits = commandAt + commandDigits <= frame.size() && errorAt + errorDigits <= frame.size();
    const int c = fits ? frame.mid(commandAt, commandDigits).toInt(&commandOk, base) : 0;
    const int e = fits ? frame.mid(errorAt, errorDigits).toInt(&errorOk, base) : 0;
    command = commandOk ? c : 0;
    error = errorOk ? e : 0;
    incomplete = !(commandOk && errorOk);
    return !incomplete;
}
