/*
 * Shows the refund of a sale return and signals its confirmation. setRefund has to run before the
 * page is confirmed, because it stores the payment way that the signal later carries. The total
 * button and the total hot key end in the same slot, while the cancel button posts an Escape key
 * press. Nothing is printed or paid in this code.
 */
#include "ui/dialogs/saleretcloserecwidget.h"

#include "core/hotkeys.h"
#include "ui/dialogs/dialoglook.h"
#include "ui/dialogs/pageactions.h"
#include "ui/dialogs/touchbutton.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/escapekey.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The hot-key table entry of the total key.
enum { HotkeyTotal = 19 };

} // namespace

SaleRetCloseRecWidget::SaleRetCloseRecWidget(QWidget *parent, bool)
    : QWidget(parent)
{
    m_title = new QLabel(tr("Закрытие чека возврата"), this);
    m_title->setFont(dialoglook::boldFont(m_title->font(), 20));
    m_title->setAlignment(Qt::AlignCenter);
    m_info = new QLabel(this);
    QFont infoFont = m_info->font();
    infoFont.setPointSize(16);
    m_info->setFont(infoFont);
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignCenter);
    m_amount = new DblHTextLabel(QString(), tr("К выдаче наличными"), this);
    m_amount->setOrder(true);
    m_amount->setLabelBold(true);
    m_amount->setLabelPointSize(28);
    m_amount->setHeaderBold(true);
    m_amount->setHeaderPointSize(20);
    m_amount->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setMargin(4);
    m_totalButton = makeTouchButton(tr("Итог"), this);
    m_cancelButton = makeTouchButton(tr("Отменить"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_info);
    layout->addWidget(m_amount);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_totalButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    connect(m_totalButton, &QPushButton::clicked, this, &SaleRetCloseRecWidget::slotCloseCheque);
    connect(m_cancelButton, &QPushButton::clicked, this, &SaleRetCloseRecWidget::back);
    // The keys are looked up once, when the page is built.
    addPageAction(this, hotkeysForAction(HotkeyTotal), &SaleRetCloseRecWidget::slotCloseCheque);
}

void SaleRetCloseRecWidget::setRefund(const Currency &amount, const QString &text, bool toCard)
{
    m_toCard = toCard;
    // The header is set on every call, because the page can be used again: a cash refund after a
    // card one must not keep the card caption.
    m_amount->setHeader(toCard ? tr("На карту") : tr("К выдаче наличными"));
    m_amount->setText(amount.toString());
    m_info->setText(text);
}

QString SaleRetCloseRecWidget::infoText() const { return m_info->text(); }
QString SaleRetCloseRecWidget::amountText() const { return m_amount->text(); }
QString SaleRetCloseRecWidget::wayText() const { return m_amount->header(); }

void SaleRetCloseRecWidget::slotCloseCheque()
{
    // Only the payment way is sent; the receiver has to know the amount itself.
    emit signalPrintSaleRet(m_toCard);
}

void SaleRetCloseRecWidget::back()
{
    postEscapeKeyPress(this);
}

// Empties the texts only. The header and the payment flag keep the last refund's values until the
// next setRefund.
void SaleRetCloseRecWidget::clear()
{
    m_amount->setText(QString());
    m_info->setText(QString());
}
