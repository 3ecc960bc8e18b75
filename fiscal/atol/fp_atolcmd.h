#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>

// Which library method the exchange calls for a command.
enum AtolMethodCode : quint8 {
    AMC_NONE = 0,
    AMC_BEEP = 2,
    AMC_OPEN_DRAWER = 3,
    AMC_OPEN_SHIFT = 7,
    AMC_QUERY_DATA = 10,
    AMC_CASH_INCOME = 11,
    AMC_CASH_OUTCOME = 12,
    AMC_OPEN_RECEIPT = 13,
    AMC_CANCEL_RECEIPT = 14,
    AMC_CLOSE_RECEIPT = 15,
    AMC_CHECK_DOCUMENT_CLOSED = 16,
    AMC_RECEIPT_TOTAL = 17,
    AMC_REGISTRATION = 19,
    AMC_PAYMENT = 20,
    AMC_REPORT = 21,
    AMC_PRINT_TEXT = 22,
    AMC_PRINT_CLICHE = 23,
    AMC_BEGIN_NONFISCAL_DOCUMENT = 24,
    AMC_END_NONFISCAL_DOCUMENT = 25,
    AMC_PRINT_BARCODE = 26,
    AMC_FN_QUERY_DATA = 40,
    AMC_OPERATOR_LOGIN = 46,
    AMC_BEGIN_MARKING_CODE_VALIDATION = 106,
    AMC_CANCEL_MARKING_CODE_VALIDATION = 107
};

// An ATOL command: the byte-protocol frame with its answer check, and the
// library request it stands for, a method code and typed parameter lists.
// The building operation sets the method code and the lists after
// construction; the exchange only reads them.
template <typename Functor, typename Bytes = QByteArray>
class FP_AtolCmd : public BytesCommand<Functor, Bytes>
{
public:
    using DateTimeParams = QList<QPair<int, QDateTime>>;

    FP_AtolCmd(const Bytes &frame, int failAction, const Functor &functor = Functor(), int repeatDelayMs = 0)
        : BytesCommand<Functor, Bytes>(frame, failAction, functor, repeatDelayMs)
    {
    }

    // The byte-protocol frame.
    const Bytes &commandBytes() const { return this->bytes(); }

    quint8 hasFlag() const override { return methodCode; }
    void paramList(FiscalCommand::IntParams &out) const override { out = intParams; }
    void paramList(FiscalCommand::DoubleParams &out) const override { out = doubleParams; }
    void paramList(FiscalCommand::BoolParams &out) const override { out = boolParams; }
    void paramList(FiscalCommand::TextParams &out) const override { out = stringParams; }
    void paramList(FiscalCommand::BytesParams &out) const override { out = byteArrayParams; }

    quint8 methodCode = AMC_NONE;
    FiscalCommand::IntParams intParams;
    FiscalCommand::DoubleParams doubleParams;
    FiscalCommand::BoolParams boolParams;
    FiscalCommand::TextParams stringParams;
    DateTimeParams dateTimeParams; // kept with the command, never sent
    FiscalCommand::BytesParams byteArrayParams;
};
