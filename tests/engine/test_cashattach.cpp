// What the engine hands the main window when it attaches: the view settings
// under the window's own names and in the order the window expects them.

#include "enginefixture.h"

#include "cardpayment/cardpayment.h"
#include "quietterminal.h"

#include <gtest/gtest.h>

namespace {

// The fixture's window notes each attach call as a name with its values, so comparing one list
// checks values and order together.
class AttachTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return "[CASH]\nCancelRestriction=1\nInactivityInterval=60\nValidateChequeInput=0\nRefEnable=0\n"
               "[CHEQUEVIEW]\nLinesNumShow=1\nFontSize=14\nFooterShow=0\nMoveFooterUp=1\n"
               "[REFERENCEVIEW]\nLinesNumShow=1\nFooterShow=1\nMoveFooterUp=1\n"
               "[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\n";
    }
};

TEST_F(AttachTest, ViewSettingsReachTheWindowInItsOrder)
{
    // A footer entry joins two settings: FooterShow=0 and MoveFooterUp=1 of CHEQUEVIEW become
    // chequeFooter:0,1. InactivityInterval=60 arrives as idleTimeout:60.
    const QStringList expected = {
        QStringLiteral("chequeFooter:0,1"),      QStringLiteral("chequeLineNumbers:1"),
        QStringLiteral("referenceFooter:1,1"),   QStringLiteral("referenceLineNumbers:1"),
        QStringLiteral("referenceModel:1"),      QStringLiteral("referenceEnable:0"),
        QStringLiteral("restrictionInput:1"),    QStringLiteral("restrictionAuthCodes:1"),
        QStringLiteral("chequeFontSize:14"),     QStringLiteral("chequeValidateInput:0"),
        QStringLiteral("idleTimeout:60"),        QStringLiteral("terminalFunctions:1"),
    };
    // The lists must be equal, so an additional, missing or moved call fails the test as much as a
    // wrong value.
    EXPECT_EQ(window->attachCalls, expected);
    // Each payment type arrives as the code from its key and its name; the EMPTY field is not
    // passed on.
    EXPECT_EQ(window->paymentTypes,
              QStringList({QStringLiteral("0:Наличными"), QStringLiteral("1:Банковская карта")}));
}

TEST_F(AttachTest, ModulesThatAreOffGetNoScreen)
{
    EXPECT_TRUE(window->hostedScreens.isEmpty());
}

class AttachWithTerminalTest : public AttachTest
{
protected:
    // Code 1 is the card type of Payment1, so the terminal belongs to a payment type that exists.
    void beforeInit() override { cash->cardPayment().addEngine(1, new QuietTerminal); }
};

TEST_F(AttachWithTerminalTest, AConfiguredTerminalAddsItsMenuItem)
{
    EXPECT_TRUE(window->attachCalls.contains(QStringLiteral("terminalFunctions:1")));
}

} // namespace
