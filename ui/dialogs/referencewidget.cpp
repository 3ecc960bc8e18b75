/*
 * Runs the goods reference page: text from the header's line becomes a search request, and the
 * outcome comes back through setReferenceSearchResult, which updates selection, counters and
 * footer together. Non-empty edits wait for a timer, while Return or an emptied line searches at
 * once. Moves in the table go through the selection model, whose row change refreshes the header
 * and footer. setModels has to run before rows can be shown. activate and deactivate belong
 * together, because the line grabs the keyboard in between.
 */
#include "ui/dialogs/referencewidget.h"

#include "ui/widgets/escapekey.h"
#include "ui/dialogs/referencefooter.h"
#include "ui/dialogs/referenceheader.h"
#include "ui/dialogs/touchbutton.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"
#include "ui/widgets/edittableeventsdispatcher.h"
#include "ui/widgets/popupadd.h"
#include "ui/widgets/popupwidget.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

ReferenceWidget::ReferenceWidget(QWidget *parent, bool touchMode)
    : QWidget(parent), m_touchMode(touchMode)
{
    m_liveSearchTimer = new QTimer(this);
    // Each start() restarts a running timer, so only a pause in typing lets it fire: keys at 0,
    // 200 and 400 ms give one search at 900 ms.
    m_liveSearchTimer->setSingleShot(true);
    m_liveSearchTimer->setInterval(LiveSearchDelayMs);
    connect(m_liveSearchTimer, &QTimer::timeout, this, &ReferenceWidget::slotLiveSearchTimeout);

    m_header = new ReferenceHeader(m_touchMode, this);
    m_footer = new ReferenceFooter(this);
    m_table = new QTableView(this);
    m_layout = new QVBoxLayout;
    m_layout->setSpacing(1);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_header);
    m_layout->addWidget(m_table, 1);
    m_layout->addWidget(m_footer);
    if (m_touchMode) {
        m_backButton = makeTouchButton(tr("Назад"), this);
        m_beginButton = makeTouchButton(tr("Начало"), this);
        m_upButton = makeTouchButton(tr("Вверх"), this);
        m_downButton = makeTouchButton(tr("Вниз"), this);
        m_endButton = makeTouchButton(tr("Конец"), this);
        m_nextButton = makeTouchButton(tr("Далее"), this);
        m_nextButton->setEnabled(false);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(m_backButton, 2);
        buttons->addWidget(m_beginButton, 1);
        buttons->addWidget(m_upButton, 1);
        buttons->addWidget(m_downButton, 1);
        buttons->addWidget(m_endButton, 1);
        buttons->addWidget(m_nextButton, 2);
        m_layout->addLayout(buttons);
        connect(m_backButton, &QPushButton::clicked, this, &ReferenceWidget::slotBack);
        connect(m_beginButton, &QPushButton::clicked, this, &ReferenceWidget::slotBegin);
        connect(m_upButton, &QPushButton::clicked, this, &ReferenceWidget::slotUp);
        connect(m_downButton, &QPushButton::clicked, this, &ReferenceWidget::slotDown);
        connect(m_endButton, &QPushButton::clicked, this, &ReferenceWidget::slotEnd);
        m_popupAdd = new PopupAdd(this, m_table);
        // Connected to the click and not to the row change, so tapping the row that is already
        // current still brings up the add popup.
        connect(m_table, &QTableView::clicked, this, &ReferenceWidget::currentChanged);
        connect(m_popupAdd, &PopupAdd::signalAddItem, this, &ReferenceWidget::signalAddItem);
    }
    setLayout(m_layout);
    setContentsMargins(1, 1, 1, 1);

    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(false);
    // resizeColumns shares out the table's width without deducting anything for a scroll bar, so
    // showing one would cover part of the last column.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on a row must not take the focus away from the search line.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    QFont rows = m_table->font();
    rows.setPointSize(12);
    m_table->setFont(rows);
    // Rows a finger can hit in the touch layouts.
    if (m_touchMode)
        m_table->verticalHeader()->setDefaultSectionSize(40);

    m_dispatcher = new EditTableEventsDispatcher(this);
    m_header->installEventFilter(m_dispatcher);
    m_table->installEventFilter(m_dispatcher);
    m_dispatcher->setTargets(m_header, m_table);

    connect(m_header, &ReferenceHeader::signalQuantity, this, &ReferenceWidget::slotSetQuantity);
    connect(m_header, &ReferenceHeader::signalSearchTextChanged, this,
            qOverload<const QString &>(&ReferenceWidget::searchFromEdit));
    connect(m_header, &ReferenceHeader::signalEditingFinished, this, qOverload<>(&ReferenceWidget::searchFromEdit));
    m_header->setFocusPolicy(Qt::StrongFocus);
    // Focus given to the header lands in its line edit, where the typing goes.
    m_header->setFocusProxy(m_header->lineEdit());
}

void ReferenceWidget::setModels(ReferenceModel *model, ReferenceProxyModel *proxy)
{
    m_model = model;
    m_proxy = proxy;
    // This must come before setSelectionModel: setting a model makes the view install a selection
    // model of its own, which would replace ours.
    m_table->setModel(proxy);
    m_header->setModel(model);
    m_footer->setModel(model);
    // Null on the first call. On later calls the previous selection model is deleted only once the
    // view holds the new one.
    QItemSelectionModel *old = m_selection;
    m_selection = new QItemSelectionModel(proxy, this);
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this, &ReferenceWidget::searchFromKey);
    m_table->setSelectionModel(m_selection);
    // The view made a selection model of its own for the new model.
    delete old;
    resizeColumns();
}

void ReferenceWidget::setFooterVisible(bool isVisible, bool onTop)
{
    m_footer->setVisible(isVisible);
    if (isVisible && onTop) {
        // The footer is taken out first, so that position 1 lies between the header (0) and the
        // table. A later call without onTop does not move it back.
        m_layout->removeWidget(m_footer);
        m_layout->insertWidget(1, m_footer);
    }
}

void ReferenceWidget::setVerticalHeaderVisible(bool isVisible)
{
    m_table->verticalHeader()->setVisible(isVisible);
    resizeColumns();
}

void ReferenceWidget::initReference(int goodsCount, const CashCurrency &receiptSum)
{
    // Setting the text from code does not count as an edit, so no search is requested here.
    m_header->slotTextChanged(QString());
    m_header->setGoodsCount(goodsCount);
    m_footer->setReceiptSum(receiptSum);
}

// The selected index belongs to the proxy, but its row number is used in the source model
// unchanged. This holds only while the proxy keeps the model's rows in the same order and hides
// none.
QString ReferenceWidget::selectedText() const
{
    if (!m_selection || !m_model)
        return QString();
    const QModelIndexList selected = m_selection->selectedIndexes();
    if (selected.isEmpty())
        return QString();
    // The code column of the source, not the first shown one: the shown
    // columns may start with the name.
    return m_model->index(selected.first().row(), ReferenceModel::KeyCode).data(Qt::DisplayRole).toString();
}

void ReferenceWidget::activate()
{
    m_header->lineEdit()->setFocus(Qt::OtherFocusReason);
    // While grabbed, all key input of the application's widgets goes to this line, so deactivate
    // has to release it before another page can be typed in.
    m_header->lineEdit()->grabKeyboard();
}

void ReferenceWidget::deactivate()
{
    // Both popups are created only in touch mode and are null otherwise.
    if (m_touchMode) {
        m_popupAdd->hide();
        m_header->popup()->hide();
    }
    m_header->lineEdit()->releaseKeyboard();
}

QSize ReferenceWidget::sizeHint() const
{
    return QSize(800, 600);
}

// A negative index means nothing was found and clears the selection. The quantity that comes with
// the result replaces the one kept here.
void ReferenceWidget::setReferenceSearchResult(int index, Quantity quantity)
{
    m_quantity = quantity;
    if (m_selection) {
        if (index < 0)
            m_selection->clear();
        else
            m_selection->setCurrentIndex(m_proxy->index(index, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Current |
                                             QItemSelectionModel::Rows);
    }
    // These calls are needed although a row change also reaches them through searchFromKey: when
    // the current row stays the same, say row 0 again, no signal comes, and the signal carries no
    // quantity.
    m_header->showPosition(index);
    m_footer->showRow(index, quantity);
}

void ReferenceWidget::slotSetQuantity(Quantity quantity)
{
    m_quantity = quantity;
    m_footer->setQuantity(quantity);
    emit signalQuantity(quantity);
}

// An empty argument means "search now", not "search for nothing": the text is read again from the
// line. The overload without arguments uses this for Return.
void ReferenceWidget::searchFromEdit(const QString &text)
{
    if (!text.isEmpty()) {
        m_liveSearchTimer->start();
        return;
    }
    // With the whole text selected, the next typed character starts a new search text.
    m_header->lineEdit()->selectAll();
    slotLiveSearchTimeout();
}

void ReferenceWidget::searchFromEdit()
{
    searchFromEdit(QString());
}

void ReferenceWidget::slotLiveSearchTimeout()
{
    // Return may come while the delay is still running; without the stop the same text would be
    // searched a second time.
    m_liveSearchTimer->stop();
    const QString text = m_header->lineEdit()->text();
    m_footer->setSearchText(text);
    emit referenceSearch(text);
}

void ReferenceWidget::searchFromKey(const QModelIndex &current, const QModelIndex &)
{
    m_header->showPosition(current.row());
    m_footer->showCurrent(current);
}

// Gives -1 when there is no selection model or no current row, so Down then selects row 0.
int ReferenceWidget::currentRow() const
{
    return m_selection ? m_selection->currentIndex().row() : -1;
}

void ReferenceWidget::slotBegin()
{
    m_table->selectRow(0);
}

void ReferenceWidget::slotUp()
{
    // QTableView ignores a row outside the model, so Up on row 0 asks for -1 and nothing moves.
    // Down on the last row and End on an empty list rely on the same.
    m_table->selectRow(currentRow() - 1);
}

void ReferenceWidget::slotDown()
{
    m_table->selectRow(currentRow() + 1);
}

void ReferenceWidget::slotEnd()
{
    if (m_proxy)
        m_table->selectRow(m_proxy->rowCount() - 1);
}

void ReferenceWidget::slotBack()
{
    postEscapeKeyPress(this);
}

// The press has already selected the row by the time of the click, so selectedText gives the
// clicked product's code.
void ReferenceWidget::currentChanged(const QModelIndex &index)
{
    if (!m_touchMode)
        return;
    m_popupAdd->place();
    m_popupAdd->setItemName(selectedText());
    m_popupAdd->setShown(true);
    m_footer->showCurrent(index);
}

void ReferenceWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resizeColumns();
}

// Gives each column its template width plus a share of the remaining space by its stretch. For a
// table 800 wide without row numbers, widths 100, 200, 100 and stretches 0, 3, 1 leave 400 free,
// so the factor is 100 and the columns become 100, 500 and 200.
void ReferenceWidget::resizeColumns()
{
    if (!m_proxy)
        return;
    const int n = m_proxy->columnCount();
    const QFontMetrics metrics = fontMetrics();
    QVector<int> widths(n);
    int templates = 0;
    int stretches = 0;
    for (int i = 0; i < n; ++i) {
        // One "X" more than the sample, as the receipt table measures: the
        // cell's own margins would otherwise elide a text of the sample's width.
        widths[i] = metrics.horizontalAdvance(m_proxy->columnWidthTemplate(i) + QLatin1Char('X'));
        templates += widths[i];
        stretches += m_proxy->columnStretch(i);
    }
    // The row-number column's width as the table will give it, also when
    // it was only just shown and the table has not laid it out yet.
    const QHeaderView *numbers = m_table->verticalHeader();
    const int rowNumbers = numbers->isHidden()
                               ? 0
                               : qMin(qMax(numbers->minimumWidth(), numbers->sizeHint().width()),
                                      numbers->maximumWidth());
    // May be negative in a narrow table; the stretching columns then shrink below their templates.
    // At 300 wide the same example gives -100, a factor of -25 and columns of 100, 125 and 75.
    const int free = m_table->width() - rowNumbers - templates;
    // The test avoids a division by zero when no column stretches.
    const double factor = stretches == 0 ? 1.0 : double(free) / stretches;
    for (int i = 0; i < n; ++i)
        m_table->setColumnWidth(i, int(widths[i] + m_proxy->columnStretch(i) * factor));
}
