#pragma once

#include "core/cashcontroller.h"
#include "core/cashcontrollerwindow.h"
#include "engine/cash.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;

// The main window: the cashier's screens in one stack.
class CashMainWidget : public QWidget, public CashControllerWindow
{
    Q_OBJECT

public:
    explicit CashMainWidget(const QString &cashMode, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CashMainWidget() override;

    void setCash(Cash *cash);
    Cash *cash() const { return m_cash; }
    QString cashMode() const { return m_cashMode; }

    QWidget *arifmetikaWidget() const { return m_arifmetikaWidget; }
    QWidget *manzanaWidget() const { return m_manzanaWidget; }
    QWidget *loyaltyWidget() const { return m_loyaltyWidget; }
    QWidget *loymaxWidget() const { return m_loymaxWidget; }
    QWidget *supraWidget() const { return m_supraWidget; }

    // Index of the screen on top of the stack.
    int currentIndex() const;
    // Readies the screen at that index for input.
    void enterScreen(int index);

    QString denialText() const;

    // Feeds one event to the screen state machine; true when it was taken.
    bool processEvent(int eventId);
    CashController *controller() const { return m_controller; }

    int currentStateId() const override;
    bool isExternalAuthMode() const override { return m_externalAuthMode; }
    void messageExit() override;
    void resetDocumentSearch() override;

signals:
    void referenceSearch(const QString &text);
    void signalRestrictChecked(bool accepted, const QString &text);

public slots:
    void setDenialLabel(const QString &text, int kind);
    void setReferenceEnable(bool enabled);
    // Ids without a screen of their own show the login screen.
    void setCurrentIndexNum(CashStateId state) override;
    void restrictionExit() override;
    void setCloseChequeLocked(bool locked) override;
    void setCashInOutType(int type) override;
    void prepareCashOut(const Currency &amount, bool clear) override;
    void setProgressRange(int maximum, int minimum) override;
    void setProgressValue(int value) override;

private:
    QWidget *addModuleScreen(const QString &name);
    // The screen of a state, or null when the state has none of its own.
    QWidget *screenOf(int state) const;

    QString m_cashMode;
    QPointer<Cash> m_cash;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loginScreen = nullptr;
    QLabel *m_denialLabel = nullptr;
    QWidget *m_arifmetikaWidget = nullptr;
    QWidget *m_manzanaWidget = nullptr;
    QWidget *m_loyaltyWidget = nullptr;
    QWidget *m_loymaxWidget = nullptr;
    QWidget *m_supraWidget = nullptr;
    CashController *m_controller = nullptr;
    bool m_externalAuthMode = false;
};
