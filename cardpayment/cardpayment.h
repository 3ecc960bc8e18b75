#pragma once

#include "cardpayment/cardpaymentengine.h"

#include <array>

#include <QHash>
#include <QObject>
#include <QSet>

class ConfigFile;

// The bank-card facade: one terminal engine per terminal number (the code
// the payment-type table gives a card payment type). Calls go to the engine
// of the terminal named; the engines' signals come out as the facade's.
//
// Engines are the facade's children; the table only points at them, and an
// entry may hold none (a terminal whose engine did not start).
class CardPayment : public QObject
{
    Q_OBJECT

public:
    explicit CardPayment(QObject *parent = nullptr);
    ~CardPayment() override;

    // Builds the table; entries added before it are kept.
    void init(ConfigFile &settings, int cashNumber);
    // The tests' seam: serves the terminal with this engine (made a child).
    // A replaced engine is deleted when no other entry holds it.
    void addEngine(int terminal, CardPaymentEngine *engine);
    bool isEmpty() const { return m_table.isEmpty(); }

    // What selectTerminal(code) would make current, without selecting.
    CardPaymentEngine *engineForCode(int code) const;
    // The terminal section of the code asks for an engine type and has none.
    bool isMissingEngine(int code) const;

    bool selectTerminal(int terminal);
    bool processPayment(const CashCurrency &amount, int documentNumber, int terminal);
    bool processRefund(const CashCurrency &amount, int documentNumber, int terminal);
    bool processVoid(const CashCurrency &amount, int operationNumber, int terminal);
    bool finishDay(int terminal);
    bool processService(int argument, int terminal);
    void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign, int terminal);

    bool inProcess() const;
    // The terminal's engine is still busy with an earlier operation.
    bool isBusy(int terminal) const;
    bool getResult(QString &text, int *code) const;
    bool getReceipts(QStringList &slips) const;
    int transactionId() const;
    QString cardHash() const;
    void slipPrintFinished();
    void reset();

signals:
    void signalProcesFinished();
    void signalShowScreen(const ScrnParams &params);
    void signalHideScreen();
    void startSlipPrint();
    void signalApprovedOperation(int amount);
    void signalLateApproval(const QString &text);

private:
    // The engine a section asks for, made and started; null when none.
    // wanted: the section asks for an engine type at all.
    CardPaymentEngine *createEngine(ConfigFile &settings, const QString &section, bool *wanted);
    // The section names one of the engine types and is not disabled.
    bool wantsEngine(ConfigFile &settings, const QString &section, QString *type);
    void connectEngine(CardPaymentEngine *engine);
    // String parameters 1 to 5 of the engines that run an outside program.
    static void setProcessParameters(CardPaymentEngine *engine, ConfigFile &settings, const QString &section,
                                     const std::array<const char *, 4> &defaults);

    int m_cashNumber = 1;
    CardPaymentEngine *m_current = nullptr;
    QHash<int, CardPaymentEngine *> m_table;
    // Codes whose section asks for an engine; in the single-section mode
    // every code is the section's.
    QSet<int> m_wanted;
    bool m_singleSection = false;
    bool m_singleWanted = false;
    // The TrSys library serves one engine per process.
    bool m_trsysTried = false;
    CardPaymentEngine *m_trsys = nullptr;
};
