#include "ui/dialogs/docidchooserwidget.h"

#include "ui/dialogs/dialoglook.h"
#include "ui/dialogs/docchoosewidget.h"
#include "ui/widgets/escapekey.h"
#include "ui/widgets/numpadwidget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kDigitsOnly[] = "^[0-9]{0,13}$";

} // namespace

DocIdChooserWidget::DocIdChooserWidget(QWidget *parent, Qt::WindowFlags f, bool touch)
    : QWidget(parent, f),
      m_caption(dialoglook::boldLine(tr("Введите ID чека : "), this)),
      m_title(dialoglook::titleLine(tr("Выберите чек"), this)),
      m_message(dialoglook::boldLine(QString(), this, 0)),
      m_chooser(new DocChooseWidget(this)),
      m_input(new QLineEdit(this)),
      m_touch(touch),
      m_validator(new QRegExpValidator(QRegExp(QLatin1String(kDigitsOnly), Qt::CaseSensitive), this))
{
    // The request may travel through queued connections and signal spies.
    qRegisterMetaType<DocFacility::DataSource>("DocFacility::DataSource");
    m_message->setPointSize(font().pointSize());
    m_input->setFont(dialoglook::boldFont(m_input->font(), 20));
    m_input->setFocusPolicy(Qt::StrongFocus);
    m_input->setTextMargins(2, 2, 2, 2);
    m_input->setValidator(m_validator);
    m_input->installEventFilter(this);
    connect(m_input, &QLineEdit::returnPressed, this, qOverload<>(&DocIdChooserWidget::slotEditingFinished));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addWidget(m_chooser);
    auto *entry = new QHBoxLayout;
    entry->addWidget(m_caption);
    entry->addWidget(m_input);
    layout->addLayout(entry);

    if (m_touch) {
        m_numPad = new NumPadWidget(NumPadWidget::defaultButtons, NumPadWidget::Below, this);
        m_numPad->setValidator(m_validator);
        connect(m_numPad, &NumPadWidget::signalCurrentNumber, this, &DocIdChooserWidget::slotNumpadButtonClicked);
        connect(m_numPad, &NumPadWidget::signalDone, this, qOverload<>(&DocIdChooserWidget::slotEditingFinished));
        connect(m_numPad, &NumPadWidget::signalBack, this, &DocIdChooserWidget::slotBack);
        layout->addLayout(m_numPad->buttonLayout());

        auto *buttons = new QHBoxLayout;
        const auto addButton = [&](const QString &text, int stretch, void (DocIdChooserWidget::*slot)()) {
            QPushButton *button = dialoglook::addTouchButton(text, stretch, buttons, this);
            connect(button, &QPushButton::clicked, this, slot);
            return button;
        };
        m_backButton = addButton(tr("Назад"), 2, &DocIdChooserWidget::slotBack);
        m_leftButton = addButton(tr("Влево"), 1, &DocIdChooserWidget::slotLeft);
        m_upButton = addButton(tr("Вверх"), 1, &DocIdChooserWidget::slotUp);
        m_downButton = addButton(tr("Вниз"), 1, &DocIdChooserWidget::slotDown);
        m_rightButton = addButton(tr("Вправо"), 1, &DocIdChooserWidget::slotRight);
        m_nextButton = addButton(tr("Далее"), 2, qOverload<>(&DocIdChooserWidget::slotEditingFinished));
        layout->addLayout(buttons);
    }
    layout->addStretch(1);
}

void DocIdChooserWidget::grabInput()
{
    m_input->setFocus(Qt::OtherFocusReason);
    m_input->grabKeyboard();
}

void DocIdChooserWidget::releaseInput()
{
    m_input->releaseKeyboard();
}

void DocIdChooserWidget::reset()
{
    // Leaving the screen: a hidden line must not keep the keyboard.
    releaseInput();
    m_input->clear();
    m_chooser->reset();
    m_dataSource = DocFacility::DS_SERVER;
    // A correction search sets its own title; the next search is not one.
    m_title->setText(tr("Выберите чек"));
}

void DocIdChooserWidget::setValidatorPattern(const QSet<QString> &patterns)
{
    QStringList parts = patterns.values();
    std::sort(parts.begin(), parts.end());
    parts.prepend(QLatin1String(kDigitsOnly));
    m_validator->setRegExp(QRegExp(parts.join(QLatin1Char('|')), Qt::CaseInsensitive));
}

void DocIdChooserWidget::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString DocIdChooserWidget::title() const
{
    return m_title->text();
}

void DocIdChooserWidget::setDataSource(DocFacility::DataSource source)
{
    m_dataSource = source;
}

bool DocIdChooserWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left: slotLeft(); return true;
        case Qt::Key_Right: slotRight(); return true;
        case Qt::Key_Up: slotUp(); return true;
        case Qt::Key_Down: slotDown(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocIdChooserWidget::submit(const QString &shift, int cash, int number, int type, const QString &receiptId)
{
    emit signalGetDocument(shift, cash, number, type, receiptId, m_dataSource);
    if (m_touch)
        m_numPad->clear();
}

void DocIdChooserWidget::slotEditingFinished()
{
    submit(m_chooser->shiftText(), m_chooser->cashNumber(), m_chooser->documentNumber(), m_chooser->documentType(),
           m_input->text());
}

void DocIdChooserWidget::slotEditingFinished(const QString &scannerData)
{
    if (scannerData.isEmpty()) {
        slotEditingFinished();
        return;
    }
    // A scanned code goes to the search as it came; the validator is for typing.
    submit(QString(), -1, -1, 0, scannerData);
}

void DocIdChooserWidget::slotLeft()
{
    m_chooser->previousField();
}

void DocIdChooserWidget::slotRight()
{
    m_chooser->nextField();
}

void DocIdChooserWidget::slotUp()
{
    m_chooser->valueUp();
}

void DocIdChooserWidget::slotDown()
{
    m_chooser->valueDown();
}

void DocIdChooserWidget::slotNumpadButtonClicked(const QString &text)
{
    m_input->setText(text);
}

void DocIdChooserWidget::slotBack()
{
    postEscapeKeyPress(this);
}

void DocIdChooserWidget::setShift(const QString &shift, bool withpadding)
{
    m_chooser->setShift(shift);
    if (!withpadding)
        m_chooser->dropNamedValues(DocChooseWidget::ShiftField);
}

void DocIdChooserWidget::setShift(const QString &shift)
{
    setShift(shift, true);
}

void DocIdChooserWidget::setCashList(const QStringList &cashNumbers, bool withpadding)
{
    m_chooser->setCashList(cashNumbers);
    if (!withpadding)
        m_chooser->dropNamedValues(DocChooseWidget::CashField);
}

void DocIdChooserWidget::setCashList(const QStringList &cashNumbers)
{
    setCashList(cashNumbers, true);
}

void DocIdChooserWidget::setDocsNum(int maximum, bool withpadding)
{
    m_chooser->setDocsNum(maximum);
    if (!withpadding)
        m_chooser->dropNamedValues(DocChooseWidget::NumberField);
}

void DocIdChooserWidget::setDocsNum(int maximum)
{
    setDocsNum(maximum, true);
}

void DocIdChooserWidget::setTypesList(const QStringList &types, bool withpadding)
{
    m_chooser->setTypesList(types);
    if (!withpadding)
        m_chooser->dropNamedValues(DocChooseWidget::TypeField);
}

void DocIdChooserWidget::setTypesList(const QStringList &types)
{
    setTypesList(types, true);
}
