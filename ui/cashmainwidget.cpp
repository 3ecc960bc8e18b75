#include "ui/cashmainwidget.h"

#include "engine/cash.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

CashMainWidget::CashMainWidget(const QString &cashMode, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_cashMode(cashMode)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_loginScreen = new QWidget(m_stack);
    m_loginScreen->setObjectName(QStringLiteral("loginScreen"));
    m_loginScreen->setFocusPolicy(Qt::StrongFocus);
    auto *loginLayout = new QVBoxLayout(m_loginScreen);
    m_denialLabel = new QLabel(m_loginScreen);
    m_denialLabel->setObjectName(QStringLiteral("denialLabel"));
    m_denialLabel->setAlignment(Qt::AlignCenter);
    m_denialLabel->setWordWrap(true);
    loginLayout->addWidget(m_denialLabel);
    m_stack->addWidget(m_loginScreen);

    m_arifmetikaWidget = addModuleScreen(QStringLiteral("arifmetikaScreen"));
    m_manzanaWidget = addModuleScreen(QStringLiteral("manzanaScreen"));
    m_loyaltyWidget = addModuleScreen(QStringLiteral("loyaltyScreen"));
    m_loymaxWidget = addModuleScreen(QStringLiteral("loymaxScreen"));
    m_supraWidget = addModuleScreen(QStringLiteral("supraScreen"));

    m_stack->setCurrentWidget(m_loginScreen);
}

CashMainWidget::~CashMainWidget() = default;

QWidget *CashMainWidget::addModuleScreen(const QString &name)
{
    auto *screen = new QWidget(m_stack);
    screen->setObjectName(name);
    m_stack->addWidget(screen);
    return screen;
}

void CashMainWidget::setCash(Cash *cash)
{
    m_cash = cash;
}

int CashMainWidget::currentIndex() const
{
    return m_stack->currentIndex();
}

void CashMainWidget::enterScreen(int index)
{
    QWidget *screen = m_stack->widget(index);
    if (!screen)
        return;
    m_stack->setCurrentIndex(index);
    screen->show();
    screen->setFocus(Qt::OtherFocusReason);
}

QString CashMainWidget::denialText() const
{
    return m_denialLabel->text();
}

void CashMainWidget::setDenialLabel(const QString &text, int kind)
{
    Q_UNUSED(kind)
    m_denialLabel->setText(text);
}
