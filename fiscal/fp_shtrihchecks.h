#pragma once

#include <QByteArray>

#include "core/cashcurrency.h"

class FP_Shtrih;
class RegisterCache;

// Answer checks of the Shtrih-M model driver. The exchange asks a command's
// check, after it has parsed the answer, whether the answer is acceptable;
// a refusal makes the command's fail action decide (go on, repeat, stop,
// skip the next command). Several checks also collect values: register
// sums, line widths, the caller's register record.
//
// Mode numbers are the low 4 bits of the mode byte; "printing" is submode 4 or 5.
namespace shtrih {

class BaseFunctor
{
public:
    explicit BaseFunctor(FP_Shtrih *driver = nullptr) : m_driver(driver) {}
    virtual ~BaseFunctor() = default;

    virtual bool check() const = 0;
    bool operator()() const { return m_driver && check(); }

protected:
    FP_Shtrih *m_driver;
};

#define SHTRIH_SIMPLE_CHECK(Name)                                                                                      \
    class Name : public BaseFunctor                                                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        using BaseFunctor::BaseFunctor;                                                                                \
        bool check() const override;                                                                                   \
    };

// Not printing, and no document, test run or long report in progress.
// (CanCutPaper is the exchange's own: FP_ShtrihExchange::CanCutPaper.)
SHTRIH_SIMPLE_CHECK(isPrintingFinished)
// The device waits for the date to be confirmed (mode 6).
SHTRIH_SIMPLE_CHECK(IsNeedDateConfirm)
// A document is open (mode 8).
SHTRIH_SIMPLE_CHECK(IsOpenDocument)
// The shift is open without a document (whole mode byte 2 or 3).
SHTRIH_SIMPLE_CHECK(CanPrintZreport)
// A non-fiscal document may begin: mode 2, 4, 7 or 9, and not printing.
SHTRIH_SIMPLE_CHECK(CanPrintNonFiscal)
// The shift is open (mode not 4) and nothing prints.
SHTRIH_SIMPLE_CHECK(IsShiftOpened)
// The shift is closed (mode 4).
SHTRIH_SIMPLE_CHECK(IsShiftClosed)
// The fiscal storage holds an open document.
SHTRIH_SIMPLE_CHECK(IsFNDocumentOpen)
// The document-printing field reads 0 (documents are printed).
SHTRIH_SIMPLE_CHECK(IsDocumentPrintOn)
// The document-printing field reads non-zero (documents are not printed).
SHTRIH_SIMPLE_CHECK(IsDocumentPrintOff)
// Adds the money register to the register sum; refuses without a value.
SHTRIH_SIMPLE_CHECK(TotalRegisterAccumulator)
// Sets the normal or bold line width from the font answer; never accepts.
SHTRIH_SIMPLE_CHECK(NormalFont)
SHTRIH_SIMPLE_CHECK(BoldFont)
// The dump of the tax inspector's password has been read to its end.
SHTRIH_SIMPLE_CHECK(IsTaxPasswordRead)

#undef SHTRIH_SIMPLE_CHECK

// The table field read differs from the expected bytes.
class IsOwnerChanged : public BaseFunctor
{
public:
    IsOwnerChanged(FP_Shtrih *driver, const QByteArray &expected) : BaseFunctor(driver), m_expected(expected) {}
    bool check() const override;

private:
    QByteArray m_expected;
};

// Last read of the receipt sums: accepts (so the cancel that follows runs)
// when the sum of all reads differs from the expected total.
class IsTotalRegisterWrong : public BaseFunctor
{
public:
    IsTotalRegisterWrong(FP_Shtrih *driver, const CashCurrency &expected) : BaseFunctor(driver), m_expected(expected) {}
    bool check() const override;

private:
    CashCurrency m_expected;
};

// Accepts (so the cancel that follows runs) when the discount register
// differs from the expected sum.
class IsDiscountRegisterWrong : public BaseFunctor
{
public:
    IsDiscountRegisterWrong(FP_Shtrih *driver, const CashCurrency &expected)
        : BaseFunctor(driver), m_expected(expected)
    {
    }
    bool check() const override;

private:
    CashCurrency m_expected;
};

// Takes the money register into the caller's record (kind, index).
class GetTotalRegister : public BaseFunctor
{
public:
    GetTotalRegister(FP_Shtrih *driver, RegisterCache *target, int kind, int index)
        : BaseFunctor(driver), m_target(target), m_kind(kind), m_index(index)
    {
    }
    bool check() const override;

private:
    RegisterCache *m_target;
    int m_kind;
    int m_index;
};

// Takes the operation register into the caller's receipt counts (kind 13 sales, 14 returns).
class GetOperationRegister : public BaseFunctor
{
public:
    GetOperationRegister(FP_Shtrih *driver, RegisterCache *target, int kind)
        : BaseFunctor(driver), m_target(target), m_kind(kind)
    {
    }
    bool check() const override;

private:
    RegisterCache *m_target;
    int m_kind;
};

// The table field as the device shows it: its bytes as hexadecimal digit
// pairs read as a decimal number (0x02 gives 2; not decimal gives 0).
qint64 tableFieldNumber(const QByteArray &field);

} // namespace shtrih
