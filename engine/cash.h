#pragma once

#include "core/cashcontrollerengine.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The cash-desk engine: reads the settings, owns the sale and every device
// and module, and serves the main window.
class Cash : public QObject, public CashControllerEngine
{
    Q_OBJECT

public:
    explicit Cash(QObject *parent = nullptr);
    ~Cash() override;

    void setVerNumber(const QString &version);
    QString verNumber() const { return m_verNumber; }
    void setExecutableHash(const QString &hash);
    QString executableHash() const { return m_executableHash; }

    // Loads the settings files in order (empty names are skipped), applies
    // the settings and writes the effective ones to "current.ini".
    bool init(const QString &firstFile, const QString &secondFile, const QString &thirdFile);

    // "USUAL_SCREEN", "TOUCH_SCREEN", "TOUCH_SCREEN_1" or "ZK2W_SCREEN".
    QString cashMode() const { return m_cashMode; }

    void setArifmetikaWidget(QWidget *widget);
    void setManzanaWidget(QWidget *widget);
    void setLoyaltyWidget(QWidget *widget);
    void setLoymaxWidget(QWidget *widget);
    void setSupraWidget(QWidget *widget);

    // Logs in with the token that follows "auth=" in the argument.
    void externalAuth(const QString &argument);
    void showExternalAuthErrorMessage();

    // What the screen state machine asks and tells.
    void attachMainWidget(CashControllerWindow *mainWidget) override;
    bool hasOperatorRights() override;
    bool checkOperationRights(int operation) override;
    bool checkNoOpenDocument(int operation) override;
    bool canChequeClose() override;
    bool isCardPaymentInProcess() override;
    bool checkFiscalReportAllowed() override;
    void logOut() override;
    void enableScanner() override;
    void disableScanner() override;
    void resetEmptyReceiptView() override;
    void showCustomerDisplayText(const QString &text, bool centre) override;
    void clearCashTotalsCache() override;
    void resetPaymentEntry(const QString &text) override;
    void startLoyaltyForReceipt() override;
    int chequeItemCount() override;
    void showTotalOnCustomerDisplay() override;
    void initReference() override;
    void prepareCashOut() override;
    void prepareReports() override;
    void enableArifmetikaLogin(bool enable) override;
    void finishReference() override;
    int cashNumber() const override { return m_cashNumber; }

    bool isScannerEnabled() const { return m_scannerEnabled; }

signals:
    void setLoginLabel(const QString &text, int kind);

public slots:
    void referenceSearch(const QString &text);
    void slotRestrictionAnswer(bool accepted, const QString &text);
    void closeApplication();

private:
    QString m_verNumber;
    QString m_executableHash;
    QString m_cashMode = QStringLiteral("USUAL_SCREEN");
    QPointer<QWidget> m_arifmetikaWidget;
    QPointer<QWidget> m_manzanaWidget;
    QPointer<QWidget> m_loyaltyWidget;
    QPointer<QWidget> m_loymaxWidget;
    QPointer<QWidget> m_supraWidget;
    CashControllerWindow *m_mainWidget = nullptr;
    int m_cashNumber = 1;
    quint64 m_rights = 0; // rights mask of the logged-in cashier; 0: nobody
    QString m_cashierName;
    bool m_scannerEnabled = false;
};
