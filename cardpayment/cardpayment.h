#pragma once

#include "cardpayment/cardpaymentengine.h"

#include <QMap>
#include <QObject>
#include <QSet>

class ConfigFile;

// The bank-card facade: one terminal engine per terminal number (the code of
// the non-cash payment types it serves); operations go to the selected one.
//
// No terminal engine type is built yet: init reads the terminal sections and
// remembers the terminals configured with an engine type, but creates no
// engine; engines are only present when handed over with addEngine.
class CardPayment : public QObject
{
    Q_OBJECT

public:
    explicit CardPayment(QObject *parent = nullptr);
    ~CardPayment() override;

    void init(ConfigFile &config, int cashNumber);
    // Takes ownership; replaces an engine of the same terminal.
    void addEngine(int terminal, CardPaymentEngine *engine);
    bool isEmpty() const { return m_engines.isEmpty(); }

    // The engine that serves payment code c, null when none does.
    CardPaymentEngine *engineForCode(int code) const { return m_engines.value(code); }
    // A terminal section asks for an engine that was not created.
    bool isMissingEngine(int code) const { return m_missing.contains(code); }

    bool selectTerminal(int terminal, int code);
    int currentTerminal() const { return m_current; }
    bool inProcess() const;
    bool processPayment(const CashCurrency &amount, unsigned docNumber, int terminal);
    bool processRefund(const CashCurrency &amount, unsigned docNumber, int terminal);
    bool processVoid(const CashCurrency &amount, int operationNumber, int terminal);
    // The day close and the service functions of the terminal of a payment
    // code; false when nothing was started.
    bool finishDay(int code);
    bool processService(int operation, int code);
    bool getResult(QString &text, int &code) const;
    bool getReceipts(QStringList &slips) const;
    void reset();
    void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign, int terminal);
    void slipPrintFinished();
    qint64 transactionId() const;
    QString cardHash() const;

signals:
    void signalShowScreen(const ScrnParams &params);
    void signalHideScreen();
    void signalProcesFinished();
    void startSlipPrint();
    void signalApprovedOperation(int amount);

private:
    CardPaymentEngine *current() const { return m_engines.value(m_current); }
    void readTerminal(ConfigFile &config, const QString &section, int code);

    QMap<int, CardPaymentEngine *> m_engines;
    QSet<int> m_missing;
    int m_current = 0;
};
