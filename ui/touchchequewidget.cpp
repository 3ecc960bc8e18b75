#include "ui/touchchequewidget.h"

#include "ui/models/chequeproxymodel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>
#include <QLabel>
#include <QLineEdit>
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
