/*
 * Renders ATOL commands as text, one line per command with the fields in a fixed order.
 * atolCommandTexts walks a list from first to last and hands the entries to atolCommandText, which
 * reads the frame and parameters through the FiscalCommand base. The answer check is the
 * exception: its type is a template argument, so atolCheckText finds it by casting.
 */
#pragma once

#include "fiscal/atol/fp_atol.h"
#include "fiscal/fiscalcommandlist.h"

#include <QStringList>

// One ATOL command as a line: its frame in hex, its answer check with the
// check's data, fail action, method code and the typed parameters in order
// ("i" int, "d" double, "b" bool, "s" string, "y" bytes in hex).
inline QString atolCheckText(FiscalCommand *c)
{
    using X = FP_AtolExchange;
    // A cast matches one exact FP_AtolCmd instantiation, so a new check type needs its own branch
    // here.
    if (dynamic_cast<FP_AtolCmd<EmptyFunctor> *>(c))
        return QStringLiteral("Empty");
    if (dynamic_cast<FP_AtolCmd<X::IsOpenDocument> *>(c))
        return QStringLiteral("IsOpenDocument");
    if (dynamic_cast<FP_AtolCmd<X::IsShiftOpened> *>(c))
        return QStringLiteral("IsShiftOpened");
    if (auto *t = dynamic_cast<FP_AtolCmd<X::IsTotalRegisterWrong> *>(c))
        return QStringLiteral("IsTotalRegisterWrong(%1)").arg(t->answerCheck().expected);
    if (auto *t = dynamic_cast<FP_AtolCmd<X::GetTotalRegister> *>(c))
        return QStringLiteral("GetTotalRegister(%1)").arg(t->answerCheck().kind);
    if (auto *t = dynamic_cast<FP_AtolCmd<X::GetOperationRegister> *>(c))
        return QStringLiteral("GetOperationRegister(%1)").arg(t->answerCheck().kind);
    return QStringLiteral("?");
}

inline QString atolCommandText(FiscalCommand *c)
{
    char buffer[FP_AtolExchange::kCommandBufferSize];
    const int n = c->getCmdBuffer(buffer, sizeof buffer);
    // The frame bytes 02 00 00 3F come out as "02 00 00 3f", in lower case with spaces between
    // them.
    QStringList parts{QString::fromLatin1(QByteArray(buffer, n).toHex(' ')), atolCheckText(c),
                      QStringLiteral("fail=%1").arg(c->failAction()), QStringLiteral("m=%1").arg(c->hasFlag())};
    FiscalCommand::IntParams ints;
    FiscalCommand::DoubleParams doubles;
    FiscalCommand::BoolParams bools;
    FiscalCommand::TextParams texts;
    FiscalCommand::BytesParams bytes;
    // The type of the local list picks the overload. Date-time parameters are not fetched, so they
    // do not show in the text.
    c->paramList(ints);
    c->paramList(doubles);
    c->paramList(bools);
    c->paramList(texts);
    c->paramList(bytes);
    for (const auto &p : ints)
        parts << QStringLiteral("i%1=%2").arg(p.first).arg(p.second);
    for (const auto &p : doubles)
        parts << QStringLiteral("d%1=%2").arg(p.first).arg(p.second);
    for (const auto &p : bools)
        parts << QStringLiteral("b%1=%2").arg(p.first).arg(p.second ? 1 : 0);
    for (const auto &p : texts)
        parts << QStringLiteral("s%1=%2").arg(p.first).arg(p.second);
    for (const auto &p : bytes)
        parts << QStringLiteral("y%1=%2").arg(p.first).arg(QString::fromLatin1(p.second.toHex()));
    // A zero delay adds nothing, so such a line ends with its last parameter.
    if (c->repeatDelayMs() != 0)
        parts << QStringLiteral("delay=%1").arg(c->repeatDelayMs());
    return parts.join(QLatin1Char(' '));
}

inline QStringList atolCommandTexts(const FiscalCommandList &list)
{
    QStringList out;
    for (int i = 0; i < list.size(); ++i)
        out << atolCommandText(list.at(i).get());
    return out;
}
