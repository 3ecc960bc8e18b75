#include "ui/dialogs/fiscalreportwidget.h"

#include "core/calendar.h"
#include "ui/dialogs/dialoglook.h"
#include "ui/dialogs/framedgroupwidget.h"
#include "ui/dialogs/framedintedit.h"
#include "ui/dialogs/localdate.h"
#include "ui/widgets/escapekey.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool isYear(int field)
{
    return field == FiscalReportWidget::StartYear || field == FiscalReportWidget::EndYear;
}

bool isMonth(int field)
{
    return field == FiscalReportWidget::StartMonth || field == FiscalReportWidget::EndMonth;
}

} // namespace

FiscalReportWidget::FiscalReportWidget(QWidget *parent, Qt::WindowFlags f, bool touch)
    : QWidget(parent, f),
      m_title(dialoglook::titleLine(tr("Фискальный отчет"), this)),
      m_subtitle(dialoglook::boldLine(tr("Выберите диапазон дат"), this, 0)),
      m_fromGroup(new FramedGroupWidget(tr("ДАТА ОТ"), this)),
      m_toGroup(new FramedGroupWidget(tr("ДАТА ДО"), this)),
      m_error(dialoglook::boldLine(QString(), this, 0)),
      m_result(dialoglook::boldLine(QString(), this, 0)),
      m_touch(touch)
{
    const QString captions[FieldCount] = {tr("ГОД"), tr("МЕСЯЦ"), tr("ДЕНЬ"), tr("ГОД"), tr("МЕСЯЦ"), tr("ДЕНЬ")};
    for (int i = 0; i < FieldCount; ++i) {
        m_fields[i] = new FramedIntEdit(captions[i], this);
        m_fields[i]->setBold(true);
        m_fields[i]->setPointSize(24);
        m_fields[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_validators[i] = new QIntValidator(this);
        m_fields[i]->setValidator(m_validators[i]);
        if (isYear(i))
            m_fields[i]->setRange(0, 99);
        else if (isMonth(i))
            m_fields[i]->setRange(1, 12);
        else
            m_fields[i]->setRange(1, 31);
        m_fields[i]->inputLine()->installEventFilter(this);
    }

    // Last year's whole year.
    const int lastYear = LocalDate::today().year() - 1;
    const int yy = ((lastYear % 100) + 100) % 100;
    m_fields[StartYear]->setValue(yy);
    m_fields[StartMonth]->setValue(1);
    m_fields[StartDay]->setValue(1);
    m_fields[EndYear]->setValue(yy);
    m_fields[EndMonth]->setValue(12);
    m_fields[EndDay]->setValue(31);

    for (FramedGroupWidget *group : {m_fromGroup, m_toGroup}) {
        group->setFrameStyle(QFrame::Box | QFrame::Plain);
        group->setLineWidth(1);
    }
    auto *fromRow = new QHBoxLayout;
    auto *toRow = new QHBoxLayout;
    for (int i = StartYear; i <= StartDay; ++i)
        fromRow->addWidget(m_fields[i]);
    for (int i = EndYear; i <= EndDay; ++i)
        toRow->addWidget(m_fields[i]);
    m_fromGroup->addLayout(fromRow, 1);
    m_toGroup->addLayout(toRow, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    auto *groups = new QHBoxLayout;
    groups->addWidget(m_fromGroup);
    groups->addWidget(m_toGroup);
    layout->addLayout(groups);
    layout->addWidget(m_error);
    layout->addWidget(m_result);
    if (m_touch) {
        auto *buttons = new QHBoxLayout;
        const auto addButton = [&](const QString &text, int stretch, void (FiscalReportWidget::*slot)()) {
            connect(dialoglook::addTouchButton(text, stretch, buttons, this), &QPushButton::clicked, this, slot);
        };
        addButton(tr("Назад"), 2, &FiscalReportWidget::slotBack);
        addButton(tr("Влево"), 1, &FiscalReportWidget::slotLeft);
        addButton(tr("Вверх"), 1, &FiscalReportWidget::slotUp);
        addButton(tr("Вниз"), 1, &FiscalReportWidget::slotDown);
        addButton(tr("Вправо"), 1, &FiscalReportWidget::slotRight);
        addButton(tr("Далее"), 2, &FiscalReportWidget::slotValidateDates);
        layout->addLayout(buttons);
    }
    layout->addStretch(1);

    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setActive(i == StartYear);
}

FramedIntEdit *FiscalReportWidget::field(int which) const
{
    return which >= 0 && which < FieldCount ? m_fields[which] : nullptr;
}

QString FiscalReportWidget::errorText() const
{
    return m_error->text();
}

QString FiscalReportWidget::resultText() const
{
    return m_result->text();
}

void FiscalReportWidget::reset()
{
    m_fields[m_currentField]->setActive(false);
    m_currentField = StartYear;
    m_fields[m_currentField]->setActive(true);
    m_error->setText(QString());
    m_result->setText(QString());
}

int FiscalReportWidget::fullYear(int field) const
{
    return misc::fullYear(m_fields[field]->value(), LocalDate::today().year());
}

void FiscalReportWidget::adjustDayMaximum(int field)
{
    if (field == StartDay || field == EndDay)
        return;
    const int year = field < EndYear ? StartYear : EndYear;
    m_fields[year + 2]->setMaximum(misc::daysInMonth(m_fields[year + 1]->value(), fullYear(year)));
}

void FiscalReportWidget::moveTo(int field)
{
    m_fields[m_currentField]->setActive(false);
    adjustDayMaximum(m_currentField);
    m_currentField = field;
    m_fields[m_currentField]->setActive(true);
}

void FiscalReportWidget::slotLeft()
{
    moveTo(m_currentField == 0 ? FieldCount - 1 : m_currentField - 1);
}

void FiscalReportWidget::slotRight()
{
    moveTo(m_currentField == FieldCount - 1 ? 0 : m_currentField + 1);
}

void FiscalReportWidget::slotUp()
{
    m_fields[m_currentField]->increment();
    m_fields[m_currentField]->setActive(true);
    adjustDayMaximum(m_currentField);
}

void FiscalReportWidget::slotDown()
{
    m_fields[m_currentField]->decrement();
    m_fields[m_currentField]->setActive(true);
    adjustDayMaximum(m_currentField);
}

void FiscalReportWidget::slotValidateDates()
{
    // The digits just typed count, however the check is reached.
    m_fields[m_currentField]->slotSetValue();
    const QDate start(fullYear(StartYear), m_fields[StartMonth]->value(), m_fields[StartDay]->value());
    const QDate end(fullYear(EndYear), m_fields[EndMonth]->value(), m_fields[EndDay]->value());
    if (!start.isValid() || !end.isValid()) {
        m_result->setText(QString());
        m_error->setText(tr("Введена несуществующая дата"));
        return;
    }
    if (end < start) {
        m_result->setText(QString());
        m_error->setText(tr("Введенная дата начала периода больше даты конца периода"));
        return;
    }
    m_error->setText(QString());
    const QString format = QStringLiteral("dd.MM.yyyy");
    m_result->setText(tr("Отчет с %1 по %2").arg(start.toString(format), end.toString(format)));
    emit signalStartFiscalReport(start, end);
}

void FiscalReportWidget::slotBack()
{
    postEscapeKeyPress(this);
}

bool FiscalReportWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        bool ours = false;
        for (FramedIntEdit *f : m_fields)
            ours = ours || watched == f->inputLine();
        if (ours) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Left: slotLeft(); return true;
            case Qt::Key_Right: slotRight(); return true;
            case Qt::Key_Up: slotUp(); return true;
            case Qt::Key_Down: slotDown(); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: slotValidateDates(); break;
            default: break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
