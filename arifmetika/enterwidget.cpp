/*
 * Runs the login page, where the cashier types a customer code and picks the authorization method
 * it belongs to. The chosen method is simply the current row of the data mapper, which also writes
 * that row's text into the title. An event filter on the input line sees keys first and turns them
 * into a method change, a login or a rejection. setAuthModel() has to run before there are methods
 * to choose from.
 */
#include "arifmetika/enterwidget.h"

#include "arifmetika/providercategorywidget.h"
#include "ui/widgets/flattextlabel.h"

#include <QAbstractItemModel>
#include <QDataWidgetMapper>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace arifmetika {

EnterWidget::EnterWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    m_method = makePageTitle(QString(), this);
    // Method prompts can be longer than a small desk is wide.
    m_method->setWordWrap(true);
    m_input = new QLineEdit(this);
    QFont font = m_input->font();
    font.setBold(true);
    font.setPointSize(20);
    m_input->setFont(font);
    m_input->setFocusPolicy(Qt::StrongFocus);
    m_input->setTextMargins(2, 2, 2, 2);
    auto *second = new FlatTextLabel(QString(), this);
    second->setFrame(0);
    second->setMargin(4);
    second->setBold(true);
    second->setPointSize(20);
    m_mapper = new QDataWidgetMapper(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_method);
    layout->addWidget(m_input);
    layout->addWidget(second);
    layout->addStretch();
    setContentsMargins(4, 4, 4, 4);
    // Without the filter the line edit would get Enter, Up and Down itself and the page would not
    // react to them.
    m_input->installEventFilter(this);
}

void EnterWidget::setAuthModel(QAbstractItemModel *model)
{
    m_mapper->setModel(model);
    // Follows setModel(), because changing the model clears the mappings. The title stays unfilled
    // until toFirst() selects row 0.
    m_mapper->addMapping(m_method, 0, "text");
    m_mapper->toFirst();
}

QString EnterWidget::methodText() const
{
    return m_method->text();
}

int EnterWidget::methodRow() const
{
    // This is -1 while no row is selected, for example before a model is set.
    return m_mapper->currentIndex();
}

void EnterWidget::slotReturnPressed()
{
    // An empty line sends nothing, yet the filter still consumes the key.
    if (!m_input->text().isEmpty())
        emit signalLogin(m_input->text(), m_mapper->currentIndex());
}

bool EnterWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_input || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (isRejectKey(key)) {
        emit signalReject();
        return true;
    }
    if (isEnterKey(key)) {
        slotReturnPressed();
        return true;
    }
    // A missing model counts as zero rows; the arrows are then swallowed without effect.
    const int rows = m_mapper->model() ? m_mapper->model()->rowCount() : 0;
    if (key == Qt::Key_Up) {
        if (rows > 0)
            m_mapper->setCurrentIndex(m_mapper->currentIndex() <= 0 ? rows - 1 : m_mapper->currentIndex() - 1);
        return true;
    }
    if (key == Qt::Key_Down) {
        // Both arrows wrap around: with 4 rows, Down on row 3 goes to 0 and Up on row 0 goes to 3.
        if (rows > 0)
            m_mapper->setCurrentIndex(m_mapper->currentIndex() >= rows - 1 ? 0 : m_mapper->currentIndex() + 1);
        return true;
    }
    // Any other key goes on: the screen offers it to the window's card
    // reader input, which may swallow it, then the line takes it.
    return false;
}

} // namespace arifmetika
