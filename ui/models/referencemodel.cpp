/*
 * Shows a list of goods matches as a read-only table, reading it through the pointer from
 * setResultList. Neither rows nor texts are cached: rowCount and data go to the list on each call,
 * and views learn of a new result through reset. The list must outlive its use here.
 */
#include "ui/models/referencemodel.h"

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

// Alignment per column; 0: none (the view's default).
constexpr int kAlignment[ReferenceModel::ColumnCount] = {kLeft, kLeft, kRight, 0, kRight, kRight, kRight, kRight};

QString displayText(const ProductMatch &match, int column)
{
    switch (column) {
    case ReferenceModel::KeyCode: return match.goods.code;
    case ReferenceModel::Description: return match.goods.name;
    case ReferenceModel::UnitPrice: return match.goods.price.toString();
    case ReferenceModel::Flags:
        // A bit test, so other flags on the goods do not affect the answer; without the
        // WeightGoods bit they count as piece goods.
        return (match.goods.flags & GoodsRecord::WeightGoods) ? ReferenceModel::tr("весовой")
                                                               : ReferenceModel::tr("штучный");
    case ReferenceModel::VatRate: return match.goods.vatRate.toString();
    case ReferenceModel::SoldQty: return match.soldQuantity.toString();
    case ReferenceModel::SoldTotal: return match.soldTotal.toString();
    case ReferenceModel::DscntTotal: return match.discountTotal.toString();
    default: return QString();
    }
}

} // namespace

ReferenceModel::ReferenceModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ReferenceModel::setResultList(const QList<ProductMatch> *results)
{
    // Call reset after this, since the row count may now differ from what the views know.
    m_results = results;
}

void ReferenceModel::reset()
{
    beginResetModel();
    endResetModel();
}

int ReferenceModel::rowCount(const QModelIndex &) const
{
    // No list yet means an empty table, not an error.
    return m_results ? m_results->size() : 0;
}

int ReferenceModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ReferenceModel::data(const QModelIndex &index, int role) const
{
    // An index made before the list got shorter can point past its end; it gets an empty value
    // instead of an access out of range.
    if (!m_results || !index.isValid() || index.row() >= m_results->size())
        return QVariant();
    const int column = index.column();
    // Needed for kAlignment, which is indexed by the column without a check of its own.
    if (column < 0 || column >= ColumnCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const ProductMatch match = m_results->at(index.row());
        return displayText(match, column);
    }
    case Qt::TextAlignmentRole:
        // Zero, as for the Flags column, leaves the alignment to the view.
        return kAlignment[column] ? QVariant(kAlignment[column]) : QVariant();
    default:
        return QVariant();
    }
}

QVariant ReferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case KeyCode: return tr("Код");
        case Description: return tr("Наименование");
        case UnitPrice: return tr("Цена");
        case Flags: return tr("Тип");
        case VatRate: return tr("НДС");
        case SoldQty: return tr("Продано");
        case SoldTotal: return tr("Сумма");
        case DscntTotal: return tr("Сумма скидок");
        // An unknown section leaves the switch and gets the base class's heading.
        default: break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ReferenceModel::flags(const QModelIndex &) const
{
    // The same for every cell and without the editable flag, so views open no editor although data
    // also answers EditRole.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
