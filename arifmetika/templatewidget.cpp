/*
 * Shows templates in a table under a title and turns key presses into two signals: one with the
 * chosen row, one for rejection. The table is open to outside code through table(), and the
 * methods that need its model check for it first. Keys arrive through eventFilter; what it does
 * not consume goes on as usual.
 */
#include "arifmetika/templatewidget.h"

#include "arifmetika/providercategorywidget.h"
#include "arifmetika/templatemodel.h"
#include "ui/widgets/flattextlabel.h"

#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace arifmetika {

TemplateWidget::TemplateWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    m_title = makePageTitle(tr("Выберите шаблон"), this);
    auto *frame = new QFrame(this);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font = frame->font();
    font.setPointSize(14);
    frame->setFont(font);
    m_table = makeChoiceTable(frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_table);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addWidget(frame);
    setContentsMargins(4, 4, 4, 4);
    resize(640, 480);
}

QString TemplateWidget::titleText() const
{
    return m_title->text();
}

void TemplateWidget::setDeleteMode(bool on)
{
    // The cast gives null with no model or one of another type; then just the title changes.
    if (auto *proxy = qobject_cast<TemplateProxyModel *>(m_table->model())) {
        proxy->setDeleteMode(on);
        m_table->selectRow(0);
    }
    m_title->setText(on ? tr("Выберите шаблон для удаления") : tr("Выберите шаблон"));
}

void TemplateWidget::grabInput()
{
    // isHidden() is true when the table itself was hidden, not when a parent is merely not shown
    // yet.
    if (m_table->isHidden())
        return;
    m_table->setFocus(Qt::OtherFocusReason);
    m_table->grabKeyboard();
}

bool TemplateWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::CloseSoftwareInputPanel) {
        emit signalReject();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (isRejectKey(key)) {
        emit signalReject();
        return true;
    }
    const QAbstractItemModel *model = m_table->model();
    const int rows = model ? model->rowCount() : 0;
    if (isEnterKey(key)) {
        // Without a selection Enter is passed on, so no signal carries a row of -1.
        if (!m_table->selectionModel() || !m_table->selectionModel()->hasSelection())
            return false;
        emit signalChosenIndex(m_table->currentIndex().row());
        return true;
    }
    // The row is -1 when nothing is current, so with 5 rows Up goes to row 4 from row 0 and from
    // no row.
    if (key == Qt::Key_Up && rows > 0 && m_table->currentIndex().row() <= 0) {
        m_table->selectRow(rows - 1);
        return true;
    }
    if (key == Qt::Key_Down && rows > 0 && m_table->currentIndex().row() >= rows - 1) {
        m_table->selectRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TemplateWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void TemplateWidget::fitColumns()
{
    // Resize modes can be set just for sections that exist, hence the wait for two columns.
    if (m_table->model() && m_table->model()->columnCount() >= 2) {
        m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }
}

} // namespace arifmetika
