#pragma once

// The whole desk with service payments: the engine, its window and the
// service on loopback.

#include "windowfixture.h"

#include "../arifmetika/servicescript.h"

#include "arifmetika/arifmetikamodule.h"
#include "arifmetika/mainwidget.h"
#include "reportsystem/documentstorage.h"
#include "support/deskkeys.h"
#include "ui/closechequewidget.h"
#include "ui/messagewidget.h"
#include "ui/dialogs/saleretcloserecwidget.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ServicePaymentDesk : public WindowFixture
{
protected:
    using HttpAnswer = testsupport::HttpAnswer;
    std::unique_ptr<testsupport::HttpPeer> peer;
    std::unique_ptr<servicescript::Service> service;
    int serviceTimeout = servicepeer::kAnsweredMs; // the desk's deadline of a request

    void SetUp() override
    {
        WindowFixture::SetUp();
        servicepeer::useNoSystemRoots();
        peer = servicepeer::startPeer();
        service = std::make_unique<servicescript::Service>(*peer);
    }

    QByteArray serviceConfig() const
    {
        return QStringLiteral("[ARIFMETIKA]\nEnabled=1\nPhoneRegExp=^9\\d{9}$\nServers=127.0.0.1:%1\n"
                              "CertificatePath=%2\nCertificatePassword=%3\nTimeout=%4\nTerminalId=17\n")
            .arg(peer->port())
            .arg(servicepeer::p12("till"), servicepeer::kPassword)
            .arg(serviceTimeout)
            .toUtf8();
    }
    arifmetika::Module &module() { return cash->arifmetikaModule(); }

    // The test's CA stands for the service's.
    void beforeInit() override { module().setCaCertificates(servicepeer::pki().certificate(QStringLiteral("ca"))); }
    // The desk as the program starts it.
    void startServiceDesk()
    {
        // The program attaches the screen before its event loop first runs,
        // so the terminal's answer, and the payment check it may start, find
        // it there; the fixture's start runs the loop in between.
        HttpAnswer terminal = servicescript::jsonReply(servicescript::kTerminal);
        terminal.held = true;
        service->on("/terminals/17", terminal);
        startDesk(serviceConfig());
        cash->setArifmetikaWidget(window->arifmetikaWidget());
        service->setDeadlinesOf(&module().client());
        service->on("/terminals/17", servicescript::jsonReply(servicescript::kTerminal));
        peer->releaseHeld();
        // The catalogue whole: a template is refused until its category is in.
        ASSERT_TRUE(testsupport::waitFor([&] {
            return module().terminalId() == 17 && module().storage().providerCount() == 2
                && module().storage().categoryCount() >= 2;
        }, testsupport::kPeerMs));
        settle();
    }
    // A new engine and window on the same folders.
    void restart()
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        startServiceDesk();
    }
    bool reach(arifmetika::StateId s)
    {
        return testsupport::waitFor([&] { return module().controller().currentStateId() == s; }, testsupport::kPeerMs);
    }
    QStringList serviceLines()
    {
        QStringList names;
        for (const ReceiptItem &item : cash->receipt()->items())
            if (item.section == 2)
                names << item.goods.name;
        return names;
    }
    // The cashier's hot key of the service-payment screen.
    void openScreen()
    {
        window->arifmetikaActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_ARIFMETIKA);
    }
    // The template payment of 100.00 with its fee of 2.50, as a receipt line.
    void payFromTemplate()
    {
        openScreen();
        module().slotLogin(QStringLiteral("9001234567"));
        ASSERT_TRUE(reach(arifmetika::STATE_TEMPLATES));
        module().slotTemplateChosenIndex(1);
        module().slotWidgetAffirm();
        ASSERT_TRUE(reach(arifmetika::STATE_PAYMENT_CONFIRMATION));
        module().slotWidgetAffirm();
        ASSERT_TRUE(reach(arifmetika::STATE_TEMPLATES));
        settle();
        module().slotWidgetReject();
        settle();
        ASSERT_EQ(state(), FSM_CHEQUE);
    }
    // The receipt paid in cash on the payment screen, once the printer is idle.
    void payInCash(const QString &amount)
    {
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        window->subtotalActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_CLOSECHEQUE);
        window->closeChequeScreen()->amountLine()->setText(amount);
        QTest::keyClick(window->closeChequeScreen()->amountLine(), Qt::Key_Return);
    }
    // The close screen shows the change of a closed receipt until the
    // cashier leaves it.
    void leaveCloseScreen()
    {
        if (state() == FSM_CLOSECHEQUE)
            window->cancelActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_CHEQUE);
    }
    // The return receipt paid out in cash on its close screen, which the
    // cashier leaves once the receipt is printed.
    void closeReturnReceipt(int documentsAfter)
    {
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        window->subtotalActionSlot();
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return state() == FSM_SALERETCLOSE;
        }, testsupport::kStateMs)) << state();
        window->saleRetCloseRecScreen()->totalButton()->click();
        ASSERT_TRUE(documentsReach(documentsAfter)) << logText().right(4000).toStdString();
        window->cancelActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_CHEQUE);
    }
    bool documentsReach(int count)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == count && deskkeys::printerIdle(*cash, 100);
        }, testsupport::kDeviceMs);
    }
    // The desk's message of a refund that a restart's check decided, shown
    // at once over whatever screen the desk is on; the cashier leaves it.
    static QString refundedAfterStop()
    {
        return QStringLiteral("Подтверждение платежей не завершилось до остановки кассы. На эти платежи сформирован "
                              "чек возврата продажи: закройте его.");
    }
    QString confirmDeskMessage()
    {
        if (!testsupport::waitFor([&] {
                QCoreApplication::processEvents();
                return state() == FSM_MESSAGE;
            }, testsupport::kPeerMs))
            return QString();
        const QString text = window->messageScreen()->messageText();
        window->messageExitRequest();
        settle();
        return text;
    }
    // The message page's text, confirmed as the cashier does.
    QString confirmMessage()
    {
        if (!reach(arifmetika::STATE_MESSAGE))
            return QString();
        const QString text = window->arifmetikaWidget()->messagePage()->message();
        emit window->arifmetikaWidget()->messagePage()->signalAffirm();
        settle();
        return text;
    }
    // The payments "paylist.dat" holds, read as the next start reads them.
    QVector<arifmetika::Payment> storedPayments() const
    {
        arifmetika::Storage storage;
        storage.setStoragePath(m_dir.file(QStringLiteral("storage/arifmetika")));
        return storage.paymentList();
    }
    QString printed() const
    {
        const QByteArray bytes = testsupport::readAll(m_dir.file(QStringLiteral("printer.prn")));
        return QString::fromUtf8(bytes.constData(), bytes.size());
    }
    int posts(const QByteArray &path) const
    {
        int n = 0;
        for (const auto &r : service->seen)
            n += r.path() == path;
        return n;
    }
};
