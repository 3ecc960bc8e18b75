#include "ui/touchchequewidget.h"

#include "core/typedamount.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/receiptlinedelegate.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTableView>

namespace {

// Up to 13 digits of a code, or a quantity with three fraction digits.
const QString kDigitsPattern = QStringLiteral("\\d{0,13}[\\,\\.]?\\d{0,3}");

DblVTextLabel *figureLabel(const QString &caption, QWidget *parent)
{
    auto *label = new DblVTextLabel(QString(), caption, parent);
    label->setLabelBold(true);
    label->setLabelPointSize(24);
    label->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setOrder(false);
    label->setHeaderPointSize(8);
    return label;
}

FlatTextLabel *cashierLabel(const QString &text, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    label->setFrame(0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

const char *const kButtonStyles[] = {
    "background-color: rgb(91, 204, 234); color: rgb(0, 0, 0)",
    "background-color: rgb(112, 207, 175); color: rgb(0, 0, 0)",
    "background-color: rgb(242, 184, 48); color: rgb(0, 0, 0)",
    "background-color: rgb(255, 0, 0); color: rgb(0, 0, 0)",
    "background-color: lime; color: rgb(0, 0, 0)",
};

// The table's room, in one-line receipt lines, from which long texts wrap.
constexpr int kLinesBeforeWrapping = 6;

} // namespace

TouchChequeWidget::TouchChequeWidget(const QList<int> &keypadButtons, int keypadArrangement, bool checkedInput,
                                     QWidget *parent)
    : ChequeWidget(parent)
    , checkedInput(checkedInput)
{
    table = new QTableView(this);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    table->setItemDelegate(new ReceiptLineDelegate(table));
    table->setWordWrap(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->viewport()->installEventFilter(this);

    totalLabel = figureLabel(tr("ИТОГ"), this);
    discountLabel = figureLabel(tr("СКИДКА"), this);
    quantityLabel = figureLabel(tr("КОЛИЧЕСТВО"), this);
    categoryLabel = cashierLabel(tr("Категория"), this);
    operatorLabel = cashierLabel(tr("Имя оператора"), this);
    modeLabel = new QLabel(tr("Код товара"), this);

    codeEdit = new QLineEdit(this);
    keypad = new NumPadWidget(keypadButtons, keypadArrangement);
    keypad->setParent(this);
    keypad->hide();
    if (checkedInput) {
        codeEdit->setFocusPolicy(Qt::StrongFocus);
        validator = new QRegExpValidator(QRegExp(kDigitsPattern, Qt::CaseSensitive), this);
        codeEdit->setValidator(validator);
        codeEdit->installEventFilter(this);
        keypad->setValidator(validator);
    }
    connect(keypad, &NumPadWidget::signalCurrentNumber, this, &TouchChequeWidget::slotChangeCurrentNumber);

    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    setContentsMargins(0, 0, 0, 0);
}

void TouchChequeWidget::refreshLayout()
{
    fitColumns(table, proxy);
    fitLines();
}

void TouchChequeWidget::fitLines()
{
    // A text line and room for a finger, in the screen's font.
    const int lineHeight = QFontMetrics(font()).height() + 8;
    table->verticalHeader()->setMinimumSectionSize(lineHeight);
    table->verticalHeader()->setDefaultSectionSize(lineHeight);
    // Long texts wrap while the table has room for several lines; with less
    // each receipt line keeps to one text line, so the last ones stay in view.
    const bool wrap = table->viewport()->height() >= kLinesBeforeWrapping * lineHeight;
    if (table->wordWrap() != wrap)
        table->setWordWrap(wrap);
    else if (wrap)
        table->resizeRowsToContents();
}

void TouchChequeWidget::grabInput()
{
    if (!checkedInput)
        return;
    codeEdit->setFocus(Qt::OtherFocusReason);
    codeEdit->grabKeyboard();
}

void TouchChequeWidget::releaseInput()
{
    if (checkedInput)
        codeEdit->releaseKeyboard();
}

void TouchChequeWidget::clearInput()
{
    if (checkedInput)
        codeEdit->clear();
}

void TouchChequeWidget::setEditValidatorPattern(const QSet<QString> &patterns)
{
    if (!validator)
        return;
    QStringList parts{kDigitsPattern};
    for (const QString &p : patterns)
        parts.append(p);
    validator->setRegExp(QRegExp(parts.join(QLatin1Char('|')), Qt::CaseInsensitive));
}

void TouchChequeWidget::addEditValidatorPattern(const QString &pattern)
{
    if (!validator)
        return;
    validator->setRegExp(
        QRegExp(validator->regExp().pattern() + QLatin1Char('|') + pattern, Qt::CaseInsensitive));
}

void TouchChequeWidget::setModels(ChequeProxyModel *proxyModel, QItemSelectionModel *selmodel,
                                  QDataWidgetMapper *hdr, QDataWidgetMapper *, QDataWidgetMapper *usr)
{
    proxy = proxyModel;
    table->setModel(proxy);
    if (selmodel)
        table->setSelectionModel(selmodel);
    if (hdr) {
        hdr->addMapping(totalLabel, 5, "text");
        hdr->addMapping(discountLabel, 4, "text");
        hdr->addMapping(quantityLabel, 2, "text");
        // The ZK2W layout shows no mode caption.
        if (checkedInput)
            hdr->addMapping(modeLabel, 1, "text");
    }
    if (usr) {
        usr->addMapping(categoryLabel, 0, "text");
        usr->addMapping(operatorLabel, 1, "text");
        usr->toLast();
        usr->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    }
    refreshLayout();
}

void TouchChequeWidget::clearFooter()
{
    if (checkedInput)
        modeLabel->setText(tr("Код товара"));
}

void TouchChequeWidget::slotChangeCurrentNumber(QString text)
{
    emit signalRestartIddleTimer();
    codeEdit->setText(text);
}

QBoxLayout *TouchChequeWidget::cashierRow() const
{
    auto *row = new QHBoxLayout;
    row->addWidget(operatorLabel);
    row->addWidget(categoryLabel);
    return row;
}

QBoxLayout *TouchChequeWidget::totalsRow(bool totalFirst) const
{
    auto *row = new QHBoxLayout;
    const QList<QWidget *> figures = {quantityLabel, discountLabel, totalLabel};
    for (int i = 0; i < figures.size(); ++i)
        row->addWidget(figures.at(totalFirst ? figures.size() - 1 - i : i));
    return row;
}

void TouchChequeWidget::installScreenLayout(QLayout *content)
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(content);
    mainLayout = layout;
    setLayout(layout);
}

bool TouchChequeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == table->viewport()) {
        if (event->type() == QEvent::Resize)
            fitLines();
        return false;
    }
    if (watched != codeEdit)
        return ChequeWidget::eventFilter(watched, event);
    emit signalKeyboardEvent(event);
    if (inputConsumed) {
        inputConsumed = false;
        return true;
    }
    return false;
}

void TouchChequeWidget::resizeEvent(QResizeEvent *event)
{
    ChequeWidget::resizeEvent(event);
    refreshLayout();
}

QPushButton *TouchChequeWidget::makeTouchButton(const QString &text, ButtonColour colour, int minimumHeight)
{
    auto *button = new QPushButton(text);
    button->setMinimumHeight(minimumHeight);
    button->setAutoFillBackground(true);
    if (colour != NoColour)
        button->setStyleSheet(QString::fromLatin1(kButtonStyles[colour]));
    functionButtons.insert(text, button);
    return button;
}

QString TouchChequeWidget::lineCode(int row) const
{
    if (!proxy || !proxy->sourceModel() || row < 0 || row >= proxy->rowCount())
        return QString();
    QAbstractItemModel *lines = proxy->sourceModel();
    const QModelIndex shown = proxy->index(row, 0);
    const int sourceRow = shown.isValid() ? proxy->mapToSource(shown).row() : row;
    return lines->index(sourceRow, 0).data(Qt::DisplayRole).toString();
}

void TouchChequeWidget::clearEntry()
{
    codeEdit->clear();
    keypad->clear();
}

void TouchChequeWidget::selectLine(int row)
{
    if (!proxy || row < 0 || row >= proxy->rowCount())
        return;
    table->selectRow(row);
}

void TouchChequeWidget::upSlot()
{
    emit signalRestartIddleTimer();
    const int r = table->currentIndex().isValid() ? table->currentIndex().row() : -1;
    const int n = proxy ? proxy->rowCount() : 0;
    selectLine(r > 0 ? r - 1 : n - 1);
}

void TouchChequeWidget::downSlot()
{
    emit signalRestartIddleTimer();
    const int r = table->currentIndex().isValid() ? table->currentIndex().row() : -1;
    const int n = proxy ? proxy->rowCount() : 0;
    selectLine(r < n - 1 ? r + 1 : 0);
}

void TouchChequeWidget::qty()
{
    emit signalRestartIddleTimer();
    const Quantity quantity = quantityFromText(codeEdit->text());
    emit signalQuantity(quantity);
    clearEntry();
}

void TouchChequeWidget::selectedNewRow(const QModelIndex &)
{
    emit signalRestartIddleTimer();
}

QVBoxLayout *TouchChequeWidget::columnOf(const QList<QWidget *> &widgets)
{
    auto *box = new QVBoxLayout;
    for (QWidget *w : widgets)
        box->addWidget(w);
    return box;
}

QHBoxLayout *TouchChequeWidget::rowOf(const QList<QWidget *> &widgets)
{
    auto *box = new QHBoxLayout;
    for (QWidget *w : widgets)
        box->addWidget(w);
    return box;
}

void TouchChequeWidget::connectSignalButtons(const QSet<QString> &ownSlots)
{
    const struct { const char *text; void (TouchChequeWidget::*slot)(); } own[] = {
        {"Количество", &TouchChequeWidget::qty},
        {"Вверх", &TouchChequeWidget::upSlot},
        {"Вниз", &TouchChequeWidget::downSlot},
    };
    for (const auto &c : own) {
        if (QPushButton *button = functionButton(tr(c.text)))
            connect(button, &QPushButton::clicked, this, c.slot);
    }
    const struct { const char *text; void (ChequeWidget::*signal)(); } emitted[] = {
        {"Аннуляция", &ChequeWidget::annulation},
        {"Вес", &ChequeWidget::getWeight},
        {"Справка", &ChequeWidget::reference},
        {"Сервис", &ChequeWidget::goToReports},
        {"Отчёты", &ChequeWidget::goToReports},
        {"Товарный чек", &ChequeWidget::addGoodsCheque},
        {"Коррекция", &ChequeWidget::recAdjust},
        {"Лояльность Супра", &ChequeWidget::signalStartSupra},
        {"Купоны Manzana", &ChequeWidget::signalManzanaCoupons},
        {"Чековые операции", &ChequeWidget::signalChequeOpers},
        {"ДЯ", &ChequeWidget::moneyDrawer},
        {"Подытог", &ChequeWidget::signalSubTotal},
        {"Вход", &ChequeWidget::signalLogin},
        {"Выход", &ChequeWidget::exit},
    };
    for (const auto &c : emitted) {
        QPushButton *button = functionButton(tr(c.text));
        if (button && !ownSlots.contains(tr(c.text)))
            connect(button, &QPushButton::clicked, this, c.signal);
    }
}
