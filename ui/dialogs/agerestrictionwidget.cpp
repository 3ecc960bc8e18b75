/*
 * Shows the age check for one product and reports the outcome by signals alone; it neither closes
 * nor hides the page. The owner fills in the product with setRequest(), the YES keys lead to
 * ageApproved(), and a scanned code goes out through MAXAgeVerifyRequest(). The QR line is
 * separate state: setQrText() replaces the instruction and resetQrText() brings it back.
 */
#include "ui/dialogs/agerestrictionwidget.h"

#include "core/hotkeys.h"
#include "ui/dialogs/localdate.h"
#include "ui/dialogs/pageactions.h"
#include "ui/widgets/dblhtextlabel.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

// The hot-key table entry of the YES key.
enum { HotkeyYes = 20 };

// Filled in two steps: the call with two strings takes %1 and %2, and the following number takes
// the remaining %3.
const QString kTitleStyle = QStringLiteral("QLabel { background-color : %1; color : %2; font-size: %3pt; font-weight: bold;}");
const QString kTextStyle = QStringLiteral("QLabel { font-size: %1pt; font-weight: bold;}");

DblHTextLabel *legend(const QString &text, const QString &header, QWidget *parent)
{
    auto *label = new DblHTextLabel(text, header, parent);
    label->setOrder(true);
    label->setLabelBold(true);
    label->setHeaderBold(true);
    label->setHeaderPointSize(20);
    label->setLabelPointSize(16);
    label->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMargin(4);
    return label;
}

} // namespace

AgeRestrictionWidget::AgeRestrictionWidget(QWidget *parent)
    : QWidget(parent),
      m_checkText(tr("Убедитесь что покупателю есть 18 лет")),
      m_qrInstruction(tr("Для подтверждения возраста через МАХ считайте QR код с телефона покупателя."))
{
    m_title = new QLabel(tr("Внимание"), this);
    m_title->setStyleSheet(kTitleStyle.arg(QStringLiteral("grey"), QStringLiteral("black")).arg(20));
    m_title->setAlignment(Qt::AlignCenter);
    m_mainLabel = new QLabel(this);
    m_mainLabel->setWordWrap(true);
    m_mainLabel->setAlignment(Qt::AlignCenter);
    m_mainLabel->setStyleSheet(kTextStyle.arg(20));
    m_qrLabel = new QLabel(m_qrInstruction, this);
    m_qrLabel->setWordWrap(true);
    m_qrLabel->setAlignment(Qt::AlignCenter);
    m_qrLabel->setStyleSheet(kTextStyle.arg(16));
    // No signal of the two legends is connected here; confirmation arrives through the page action
    // added below.
    m_yesLegend = legend(tr("Подтвердить"), tr("Да"), this);
    m_cancelLegend = legend(tr("Продолжить"), tr("Отмена"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_mainLabel);
    layout->addStretch(2);
    layout->addWidget(m_qrLabel);
    layout->addWidget(m_yesLegend);
    layout->addWidget(m_cancelLegend);
    addPageAction(this, hotkeysForAction(HotkeyYes), &AgeRestrictionWidget::slotAffirm);
}

// Leaves the QR line alone, so a message from an earlier check stays until resetQrText().
void AgeRestrictionWidget::setRequest(const QString &goodsName)
{
    // addYears keeps the day unless the month is shorter: 29 February gives
    // 28 February of a year without it.
    const QDate latest = LocalDate::today().addYears(-MinimumAge);
    // The three texts are inserted in one pass, so a "%2" inside a goods name stays as it is. With
    // 10-05-2030 as today the date shown is 10-05-2012: a customer born that day turns 18 today
    // and is old enough.
    m_mainLabel->setText(tr("%1\n%2\nДата рождения до %3")
                             .arg(goodsName, m_checkText, latest.toString(QStringLiteral("dd-MM-yyyy"))));
}

// The scanned text is passed on unchanged and unchecked; whoever receives the signal judges it.
void AgeRestrictionWidget::requestVerification(const QString &scanned)
{
    emit MAXAgeVerifyRequest(scanned);
}

void AgeRestrictionWidget::setQrText(const QString &text)
{
    m_qrLabel->setText(text);
}

void AgeRestrictionWidget::resetQrText()
{
    m_qrLabel->setText(m_qrInstruction);
}

QString AgeRestrictionWidget::mainText() const
{
    return m_mainLabel->text();
}

QString AgeRestrictionWidget::qrText() const
{
    return m_qrLabel->text();
}

void AgeRestrictionWidget::slotAffirm()
{
    emit ageApproved();
}
