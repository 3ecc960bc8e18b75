#include "ui/dialogs/documentheaderwidget.h"

#include "core/columnproxymodel.h"
#include "core/hotkeys.h"
#include "ui/dialogs/dialoglook.h"
#include "ui/dialogs/receiptheaderinfowidget.h"
#include "ui/widgets/escapekey.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

DocumentHeaderWidget::DocumentHeaderWidget(QWidget *parent, Qt::WindowFlags f, bool touch)
    : QWidget(parent, f), m_info(new ReceiptHeaderInfoWidget(this)), m_table(new QTableView(this)),
      m_selectAction(new QAction(this)), m_touch(touch)
{
    QFont small = font();
    small.setPointSize(11);
    setFont(small);

    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setFocusPolicy(Qt::StrongFocus);

    m_selectAction->setShortcuts(hotkeysForAction(dialoglook::HotkeyProdCode));
    m_selectAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_selectAction);
    connect(m_selectAction, &QAction::triggered, this, &DocumentHeaderWidget::slotActionSelect);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_info);
    layout->addWidget(m_table, 1);
    if (m_touch) {
        auto *buttons = new QHBoxLayout;
        const auto addButton = [&](const QString &text, int stretch) {
            QPushButton *button = dialoglook::addTouchButton(text, stretch, buttons, this);
            // The whole list keeps its 11 points, so the eight buttons fit one row.
            button->setFont(font());
            return button;
        };
        connect(addButton(tr("Назад"), 3), &QPushButton::clicked, this, &DocumentHeaderWidget::slotBack);
        connect(addButton(tr("Предыдущая страница"), 1), &QPushButton::clicked, this,
                &DocumentHeaderWidget::slotPageUp);
        connect(addButton(tr("Начало"), 1), &QPushButton::clicked, this, &DocumentHeaderWidget::slotBegin);
        connect(addButton(tr("Вверх"), 1), &QPushButton::clicked, this, &DocumentHeaderWidget::slotUp);
        connect(addButton(tr("Вниз"), 1), &QPushButton::clicked, this, &DocumentHeaderWidget::slotDown);
        connect(addButton(tr("Конец"), 1), &QPushButton::clicked, this, &DocumentHeaderWidget::slotEnd);
        connect(addButton(tr("Следующая страница"), 1), &QPushButton::clicked, this,
                &DocumentHeaderWidget::slotPageDown);
        connect(addButton(tr("Далее"), 3), &QPushButton::clicked, m_selectAction, &QAction::trigger);
        layout->addLayout(buttons);
    }
}

void DocumentHeaderWidget::setModels(QAbstractItemModel *proxy, QItemSelectionModel *selection,
                                     QDataWidgetMapper *mapper)
{
    m_model = proxy;
    m_columns = qobject_cast<ColumnProxyModel *>(proxy);
    m_table->setModel(proxy);
    if (selection)
        m_table->setSelectionModel(selection);
    m_info->setMapper(mapper);
}

void DocumentHeaderWidget::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (!m_columns)
        return;
    const QFontMetrics metrics(font());
    const int n = m_columns->columnCount();
    QVector<int> widths(n);
    int widthSum = 0;
    int stretchSum = 0;
    for (int i = 0; i < n; ++i) {
        widths[i] = metrics.horizontalAdvance(m_columns->columnWidthTemplate(i) + QLatin1Char('X'));
        widthSum += widths[i];
        stretchSum += m_columns->columnStretch(i);
    }
    const int spare = m_table->width() - m_table->verticalHeader()->width() - widthSum;
    const float ratio = stretchSum != 0 ? float(spare) / float(stretchSum) : 1.0f;
    for (int i = 0; i < n; ++i)
        m_table->setColumnWidth(i, int(float(widths[i]) + float(m_columns->columnStretch(i)) * ratio));
}

void DocumentHeaderWidget::slotActionSelect()
{
    QItemSelectionModel *selection = m_table->selectionModel();
    if (!selection)
        return;
    const QModelIndexList chosen = selection->selectedIndexes();
    if (!chosen.isEmpty())
        emit signalDocumentChosen(chosen.first().row());
}

void DocumentHeaderWidget::selectRow(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    m_table->selectRow(row);
}

void DocumentHeaderWidget::slotBegin()
{
    selectRow(0);
}

void DocumentHeaderWidget::slotUp()
{
    selectRow(m_table->currentIndex().row() - 1);
}

void DocumentHeaderWidget::slotDown()
{
    selectRow(m_table->currentIndex().row() + 1);
}

void DocumentHeaderWidget::slotEnd()
{
    if (m_model && m_model->rowCount() > 0)
        selectRow(m_model->rowCount() - 1);
}

void DocumentHeaderWidget::sendKeyToTable(int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(m_table, &press);
}

void DocumentHeaderWidget::slotPageUp()
{
    sendKeyToTable(Qt::Key_PageUp);
}

void DocumentHeaderWidget::slotPageDown()
{
    sendKeyToTable(Qt::Key_PageDown);
}

void DocumentHeaderWidget::slotBack()
{
    postEscapeKeyPress(this);
}
