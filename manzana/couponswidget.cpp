#include "manzana/couponswidget.h"

#include "manzana/couponsmodel.h"

#include "ui/widgets/flattextlabel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace manzana {

namespace {

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setMinimumHeight(60);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(20);
    button->setFont(font);
    return button;
}

} // namespace

CouponsWidget::CouponsWidget(QWidget *parent, Qt::WindowFlags flags, bool touchScreen)
    : QWidget(parent, flags)
    , touch(touchScreen)
{
    auto *title = new FlatTextLabel(tr("Купоны"), this);
    title->setFrame(0);
    title->setMargin(4);
    title->setBold(true);
    title->setPointSize(20);
    title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));

    m_table = new QTableView;
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_table->setGridStyle(Qt::SolidLine);
    m_table->verticalHeader()->setVisible(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tableFrame = new QFrame(this);
    tableFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont tableFont = tableFrame->font();
    tableFont.setPointSize(14);
    tableFrame->setFont(tableFont);
    auto *frameLayout = new QVBoxLayout(tableFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_table);

    m_abort = makeButton(tr("Прервать выполнение, вернуться в чек"), this);
    m_continue = makeButton(tr("Продолжить без неприменимых купонов"), this);
    m_back = makeButton(tr("Назад"), this);
    m_delete = makeButton(tr("Удалить купон"), this);
    connect(m_abort, &QPushButton::clicked, this, &CouponsWidget::abortSlot);
    connect(m_continue, &QPushButton::clicked, this, &CouponsWidget::continueSlot);
    connect(m_back, &QPushButton::clicked, this, &CouponsWidget::backSlot);
    connect(m_delete, &QPushButton::clicked, this, &CouponsWidget::removeCouponSlot);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(tableFrame);
    auto *checkButtons = new QVBoxLayout;
    checkButtons->addWidget(m_abort);
    checkButtons->addWidget(m_continue);
    layout->addLayout(checkButtons);
    auto *entryButtons = new QHBoxLayout;
    entryButtons->addWidget(m_back);
    entryButtons->addWidget(m_delete);
    layout->addLayout(entryButtons);
    setContentsMargins(4, 4, 4, 4);

    m_abort->hide();
    m_continue->hide();
    m_back->setVisible(touch);
    m_delete->setVisible(touch);
}

void CouponsWidget::setModel(CouponsModel *model)
{
    if (!m_table)
        return;
    m_table->setModel(model);
    m_table->setColumnHidden(1, true);
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &CouponsWidget::modelResetted);
}

void CouponsWidget::showCheckMode()
{
    m_abort->show();
    m_continue->show();
    m_table->setColumnHidden(1, false);
    m_back->hide();
    m_delete->hide();
}

void CouponsWidget::showEntryMode()
{
    m_abort->hide();
    m_continue->hide();
    m_table->setColumnHidden(1, true);
    m_back->setVisible(touch);
    m_delete->setVisible(touch);
}

void CouponsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_table->model() && m_table->model()->columnCount() >= 2) {
        m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }
}

void CouponsWidget::modelResetted()
{
    m_table->setFocus(Qt::OtherFocusReason);
    if (m_table->model())
        m_table->selectRow(m_table->model()->rowCount() - 1);
    emit signalSaveState();
}

void CouponsWidget::postKey(int key)
{
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void CouponsWidget::abortSlot()
{
    postKey(Qt::Key_Escape);
}

void CouponsWidget::backSlot()
{
    postKey(Qt::Key_Escape);
}

void CouponsWidget::continueSlot()
{
    postKey(Qt::Key_Enter);
}

void CouponsWidget::removeCouponSlot()
{
    postKey(Qt::Key_Delete);
}

bool CouponsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    QAbstractItemModel *model = m_table->model();
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit signalContinue();
        break;
    case Qt::Key_Delete:
        if (m_table->selectionModel() && m_table->selectionModel()->hasSelection())
            if (auto *coupons = qobject_cast<CouponsModel *>(model))
                coupons->removeRow(m_table->currentIndex().row());
        break;
    case Qt::Key_Up:
        if (model)
            m_table->selectRow(model->rowCount() - 1);
        break;
    case Qt::Key_Down:
        m_table->selectRow(0);
        break;
    default:
        break;
    }
    return true;
}

} // namespace manzana
