/*
 * Presents the receipt's lines as a table and keeps a snapshot, m_shown, of the values last
 * announced to the views. Cell contents come straight from the receipt, while the row count comes
 * from the snapshot. After the receipt changes, refresh compares the two, updates the snapshot and
 * sends the narrowest signals it can; setReceipt and reset rebuild it whole. The receipt must stay
 * alive while it is set here.
 */
#include "ui/models/chequeitemmodel.h"

#include "receipt/receipt.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

// Alignment per column; 0: none (the view's default).
constexpr int kAlignment[ChequeItemModel::ColumnCount] = {kLeft,  kLeft,  kRight, kRight, 0,     kRight, kRight,
                                                          kRight, kRight, kRight, kRight, kLeft, kLeft,  kLeft};

// The order of the tests decides: a line with both CorrectionLine and TakenBack reads as a
// correction. Flags that are not zero but hold neither bit give an empty text, not a sale.
QString operationText(int flags)
{
    if (flags == 0)
        return ChequeItemModel::tr("Продажа");
    if (flags & ReceiptItem::CorrectionLine)
        return ChequeItemModel::tr("Коррекция");
    if (flags & ReceiptItem::TakenBack)
        return ChequeItemModel::tr("Скорректирован");
    return QString();
}

QString displayText(const ReceiptItem &item, int column)
{
    switch (column) {
    case ChequeItemModel::KeyCode: return item.goods.code;
    case ChequeItemModel::Description: return item.goods.name;
    case ChequeItemModel::UnitPrice: return item.goods.price.toString();
    case ChequeItemModel::UnitPriceDiscounted: return item.netPrice().toString();
    case ChequeItemModel::Flags:
        return item.isWeightGoods() ? ChequeItemModel::tr("весовой") : ChequeItemModel::tr("штучный");
    case ChequeItemModel::Quantity:
        // The minus is added to the text alone: a correction whose quantity reads "1.500" is shown
        // as "-1.500", and the stored quantity keeps its sign.
        return item.isCorrection() ? QLatin1Char('-') + item.quantity.toString() : item.quantity.toString();
    case ChequeItemModel::Total: return item.amount.toString();
    case ChequeItemModel::TotalDiscounted: return item.netSum().toString();
    case ChequeItemModel::VatRate: return item.goods.vatRate.toString();
    case ChequeItemModel::VatAmount: return item.vatOfNetSum().toString();
    case ChequeItemModel::Discount: return item.sum(itemsums::discount()).toString();
    case ChequeItemModel::Barcode: return item.barcode;
    // One column serves both marks; the product mark appears only when there is no excise mark.
    case ChequeItemModel::Mark: return item.exciseMark.isEmpty() ? item.productMark : item.exciseMark;
    case ChequeItemModel::Operation: return operationText(item.flags);
    default: return QString();
    }
}

} // namespace

ChequeItemModel::ChequeItemModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Stores raw numbers instead of formatted texts, so taking and comparing a snapshot needs no
// number formatting. A field added here must be added to shows too, or refresh will not notice
// when it changes.
ChequeItemModel::ShownLine ChequeItemModel::ShownLine::of(const ReceiptItem &item)
{
    ShownLine line;
    line.code = item.goods.code;
    line.name = item.goods.name;
    line.barcode = item.barcode;
    line.exciseMark = item.exciseMark;
    line.productMark = item.productMark;
    line.price = item.goods.price.value();
    line.fixedPrice = item.fixedPrice.value();
    line.amount = item.amount.value();
    line.discount = item.sum(itemsums::discount()).value();
    line.changeRound = item.sum(itemsums::changeRound()).value();
    line.quantity = item.quantity.value();
    line.vatRate = item.goods.vatRate.value();
    line.flags = item.flags;
    line.goodsFlags = int(item.goods.flags);
    return line;
}

// Must cover the same fields as of. The chain stops at the first difference, and the plain numbers
// stand before the sums and strings, so a changed price is found without comparing any text.
bool ChequeItemModel::ShownLine::shows(const ReceiptItem &item) const
{
    return price == item.goods.price.value() && amount == item.amount.value() && quantity == item.quantity.value()
        && fixedPrice == item.fixedPrice.value() && vatRate == item.goods.vatRate.value() && flags == item.flags
        && goodsFlags == int(item.goods.flags) && discount == item.sum(itemsums::discount()).value()
        && changeRound == item.sum(itemsums::changeRound()).value() && code == item.goods.code
        && name == item.goods.name && barcode == item.barcode && exciseMark == item.exciseMark
        && productMark == item.productMark;
}

QVector<ChequeItemModel::ShownLine> ChequeItemModel::currentLines() const
{
    QVector<ShownLine> lines;
    if (!m_receipt)
        return lines;
    lines.reserve(m_receipt->itemCount());
    for (const ReceiptItem &item : m_receipt->items())
        lines.append(ShownLine::of(item));
    return lines;
}

void ChequeItemModel::setReceipt(const Receipt *receipt)
{
    beginResetModel();
    m_receipt = receipt;
    // Taken between the begin and end calls, because rowCount changes with the snapshot and views
    // may ask for it as soon as the reset ends.
    m_shown = currentLines();
    endResetModel();
}

void ChequeItemModel::reset()
{
    beginResetModel();
    m_shown = currentLines();
    endResetModel();
}

void ChequeItemModel::refresh()
{
    const int count = m_receipt ? m_receipt->itemCount() : 0;
    const int known = m_shown.size();
    // A shorter receipt does not tell which line went away, so no row range can be named. This
    // also covers a receipt that is null while lines are still known. Past this point count is at
    // least known, which keeps items.at(row) in range in the loop below.
    if (count < known) {
        reset();
        return;
    }
    // The changed lines as one range: a reprice changes them all, a line's
    // own change one of them.
    const QVector<ReceiptItem> &items = m_receipt ? m_receipt->items() : QVector<ReceiptItem>();
    // -1 means no changed line has been found yet.
    int first = -1;
    int last = -1;
    for (int row = 0; row < known; ++row) {
        if (m_shown.at(row).shows(items.at(row)))
            continue;
        // Renewed before the signal, so the next refresh does not report the same change again.
        m_shown[row] = ShownLine::of(items.at(row));
        if (first < 0)
            first = row;
        last = row;
    }
    // One range spans the first to the last change: if rows 1 and 4 changed, rows 1 to 4 are
    // announced, including the unchanged 2 and 3. Added lines are not in the row count yet at this
    // point.
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
    // With 3 known lines and 5 in the receipt, rows 3 and 4 are inserted. The snapshot grows
    // inside the begin and end calls, since that is what raises rowCount from 3 to 5.
    if (count > known) {
        beginInsertRows(QModelIndex(), known, count - 1);
        for (int row = known; row < count; ++row)
            m_shown.append(ShownLine::of(items.at(row)));
        endInsertRows();
    }
}

int ChequeItemModel::rowCount(const QModelIndex &) const
{
    // Counts announced lines, not the receipt's. If the receipt has grown from 3 to 4 lines, this
    // stays 3 until refresh or reset; otherwise views would see a row without an insert signal.
    return m_shown.size();
}

int ChequeItemModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ChequeItemModel::data(const QModelIndex &index, int role) const
{
    // Both bounds are needed: between a change of the receipt and the next refresh, the receipt
    // may be longer or shorter than the snapshot.
    if (!index.isValid() || !m_receipt || index.row() >= m_shown.size() || index.row() >= m_receipt->itemCount())
        return QVariant();
    const int column = index.column();
    // Guards the lookup in kAlignment as well as the text.
    const bool known = column < ColumnCount;
    // Read in place: a view asks for every role of every cell it paints.
    const ReceiptItem &item = m_receipt->items().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return known ? QVariant(displayText(item, column)) : QVariant();
    case Qt::TextAlignmentRole:
        // A zero entry gives an empty variant, so the view applies its own alignment, as for the
        // Flags column.
        return known && kAlignment[column] ? QVariant(kAlignment[column]) : QVariant();
    case Qt::BackgroundRole:
        if (item.isCorrectionOrTakenBack())
            return QGuiApplication::palette().brush(QPalette::Active, QPalette::AlternateBase);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ChequeItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount) {
        // The texts must stay in the order of the Column enum, as the section is the index. The
        // macro only marks them for translation; tr runs on each call and so uses the translator
        // installed at that time.
        static const char *const texts[ColumnCount] = {
            QT_TR_NOOP("Код"),        QT_TR_NOOP("Наименование"), QT_TR_NOOP("Цена"),
            QT_TR_NOOP("Цена со скидкой"), QT_TR_NOOP("Тип"),     QT_TR_NOOP("Кол-во"),
            QT_TR_NOOP("Сумма"),      QT_TR_NOOP("Сумма со скидкой"), QT_TR_NOOP("Ставка НДС"),
            QT_TR_NOOP("Сумма НДС"),  QT_TR_NOOP("Скидка"),       QT_TR_NOOP("Штрих-код"),
            QT_TR_NOOP("Акцизная марка"), QT_TR_NOOP("Операция")};
        return tr(texts[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
