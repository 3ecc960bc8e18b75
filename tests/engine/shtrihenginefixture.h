#pragma once

#include "enginefixture.h"
#include "support/fastshtrih.h"

#include "fiscal/fp_shtrih.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QTextCodec>

// The engine on the Shtrih-M simulator, with a cash and a card payment type.
class ShtrihEngineFixture : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return QByteArray("[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=")
               + sim.portName().toUtf8()
               + "\n[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\n" + extraConfig();
    }
    // Further sections; a section named again adds its keys.
    virtual QByteArray extraConfig() const { return QByteArray(); }
    void SetUp() override
    {
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        EngineFixture::SetUp();
        ASSERT_TRUE(printerIdle());
    }
    void beforeInit() override { useFastShtrihDriver(cash->fiscalPrinter()); }
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning()
                   && !cash->fiscalPrinter().isConditionalRunning();
        }, testsupport::kDeviceMs);
    }
    // Pays the open receipt in cash and waits until the device has printed
    // it and its document is stored.
    void payInCashAndBook(qint64 kopecks)
    {
        const int stored = cash->docStorage().documentCount();
        PaymentSet payments;
        payments.setAmount(0, CashCurrency(kopecks));
        cash->prepareReceiptProcessing(payments);
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == stored + 1;
        }, testsupport::kDeviceMs)) << logText().right(3000).toStdString();
        ASSERT_TRUE(printerIdle());
        settle();
    }
    // The lines the device printed, decoded.
    QStringList printed() const
    {
        QStringList lines;
        QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
        for (const QByteArray &line : sim.printedLines())
            lines << codec->toUnicode(line).remove(QChar(0)).trimmed();
        return lines;
    }
    // The document stored last, as the type asked for (null when it is another).
    template <class Document>
    const Document *lastDocument() const
    {
        const int n = cash->docStorage().documentCount();
        return n ? dynamic_cast<const Document *>(cash->docStorage().documentAt(n - 1)) : nullptr;
    }

    ShtrihSimulator sim;
};
