#pragma once

#include "engine/cash.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;

// The main window: the cashier's screens in one stack.
class CashMainWidget : public QWidget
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

signals:
    void referenceSearch(const QString &text);
    void signalRestrictChecked(bool accepted, const QString &text);

public slots:
    void setDenialLabel(const QString &text, int kind);

private:
    QWidget *addModuleScreen(const QString &name);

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
};
