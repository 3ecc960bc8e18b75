/*
 * Lets a test print a Receipt through the real front and read what was queued for the driver as
 * text labels. SetUp() registers the payment types and the driver creator before it initialises
 * the front, then restores the receipt and gives it its cashier and numbers. Tests register goods
 * with reg(), pay with a set from cash() and compare the result of commands(). The rounding
 * method, payment types and application version are shared by the whole process, not held in the
 * fixture.
 */
#pragma once

#include "fakefiscal.h"

#include "core/roundmethod.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

// The recording driver, with a document that may be reported open.
class PrintFake : public FakeFiscal
{
public:
    using FakeFiscal::FakeFiscal;
    bool isDocumentOpen() const override { return documentOpen; }
    bool documentOpen = false;
};

// A receipt printed through the real front onto the recording fake driver:
// line width 32 (bold 16), cash desk 1, shift 261227, document 12,
// cashier "007 Иванова", payment types cash (code 0) and card (code 1).
class ReceiptPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set here and again in TearDown(), so a test that chooses another rounding does not pass
        // it on to the next.
        setRoundMethod(ROUND_45);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
        addPaymentType(QStringLiteral("Наличные"), PayType::PB_REMAINDER, 0, false);
        addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAINDER, 1, false);
        // driverType is read when the creator runs, so a derived fixture that wants another type
        // must set it before calling this SetUp().
        front.setDriverCreator(QStringLiteral("SHTRIHM"), [this](bool, const QString &folder, const QString &) {
            fake = new PrintFake(folder, driverType);
            fake->setNonFiscalFeedLines(3);
            return fake;
        });
        ASSERT_TRUE(front.init(QStringLiteral("SHTRIHM"), QStringLiteral("MODEL"), QStringLiteral("/dev/ttyS0"), 115200,
                               false, printerDir.path()));
        front.setMaxLineWidth(32);
        front.setMaxBoldLineWidth(16);
        // Nothing in the fixture has written this file, yet the call must succeed: the receipt
        // starts from an empty state.
        ASSERT_TRUE(receipt.restoreFromFile(stateDir.path() + QStringLiteral("/cheque")));
        receipt.setCashier(CashierRecord(QStringLiteral("Иванова"), 7, QStringLiteral("ИНН 1")), QStringLiteral("007"));
        receipt.setCashNumber(1);
        receipt.setShiftId(QStringLiteral("261227"));
        receipt.setDocumentNumber(12);
    }
    void TearDown() override { setRoundMethod(ROUND_45); }

    static GoodsRecord goods(const QString &code, const QString &name, qint32 price, qint32 flags = 0,
                             qint32 vat = 2000)
    {
        GoodsRecord g;
        g.code = code;
        g.name = name;
        g.price = CashCurrency(price);
        g.flags = flags;
        g.vatRate = PerCent(vat);
        return g;
    }

    // Quantity is in thousandths, so 1000 is one piece. The result is that of registerItem(), for
    // the test to check.
    bool reg(const GoodsRecord &g, qint32 quantity, int operation = 0, const QString &productMark = QString())
    {
        return receipt.registerItem(g.code, g, CashQuantity(quantity), CashierRecord(), RightsEntry(), operation, false,
                                    false, QString(), productMark, -1, 0, QString());
    }

    static PaymentSet cash(qint32 amount)
    {
        PaymentSet p;
        p.setAmount(0, CashCurrency(amount));
        return p;
    }

    // Every queued task, one label per command.
    QStringList commands() const
    {
        // The tasks are joined into one flat list, so the borders between them cannot be seen in
        // the result.
        QStringList out;
        for (const FiscalCommandList &task : front.tasks())
            out << FakeFiscal::labels(task);
        return out;
    }

    int driverType = FPT_SHTRIH;
    testsupport::ScratchDir printerDir;
    testsupport::ScratchDir stateDir;
    FiscalPrinter front;
    PrintFake *fake = nullptr;
    Receipt receipt{nullptr, 1, nullptr};
};
