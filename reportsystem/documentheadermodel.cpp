/*
 * Turns the vector of found headers into table cells for a view. The model keeps only a pointer,
 * so the vector must outlive it, and reset() has to follow each change to keep views in step with
 * the row count. data() and headerData() both depend on the order of the Column enum.
 */
#include "reportsystem/documentheadermodel.h"

namespace {

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The range test relies on the enum order: ECR, DOCSTATUS, SHORTSTATUS, REFERENCE and VERSION are
// neighbours. A column inserted between them becomes left-aligned too.
bool isLeftAligned(int column)
{
    using M = DocumentHeaderModel;
    return column == M::TYPE || (column >= M::ECR && column <= M::VERSION);
}

} // namespace

DocumentHeaderModel::DocumentHeaderModel(const QVector<DocumentHeader> *headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

// The vector has already changed when this runs; the pair of calls makes attached views forget
// their old indexes and ask for the counts again.
void DocumentHeaderModel::reset()
{
    beginResetModel();
    endResetModel();
}

int DocumentHeaderModel::rowCount(const QModelIndex &) const
{
    return m_headers ? m_headers->size() : 0;
}

int DocumentHeaderModel::columnCount(const QModelIndex &) const
{
    return COLUMN_COUNT;
}

QVariant DocumentHeaderModel::data(const QModelIndex &index, int role) const
{
    // The row has no upper check here, as value() below copes with one past the end; the column
    // does, because the switch sends whatever is left to the total.
    if (!m_headers || !index.model() || index.row() < 0 || index.column() < 0 || index.column() >= COLUMN_COUNT)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(isLeftAligned(index.column()) ? kLeft : kRight);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // A row past the list reads as an empty header.
    const DocumentHeader h = m_headers->value(index.row());
    switch (index.column()) {
    case DATE:
        return h.timeStamp.toString(QStringLiteral("dd.MM.yy"));
    case TIME:
        return h.timeStamp.toString(QStringLiteral("hh:mm:ss"));
    case DATETIME:
        return h.timeStamp.toString(QStringLiteral("dd.MM.yy hh:mm:ss"));
    case TYPE:
        return h.typeText();
    case SHIFT:
        return h.shiftId;
    case CASH:
        return QString::number(h.cashNumber);
    case NUMBER:
        return QString::number(h.documentNumber);
    case ECR:
        return h.cashRegister;
    case DOCSTATUS:
        return h.cancelled ? tr("АННУЛИРОВАН") : tr("ЗАКРЫТ");
    case SHORTSTATUS:
        return h.cancelled ? tr("АНН") : tr("ЗАКР");
    case REFERENCE:
        return h.reference;
    case VERSION:
        return h.version;
    case SUBTOTAL:
        return h.subTotal.toString();
    case DISCOUNT:
        return h.discount.toString();
    // Only TOTAL gets here, since the guard at the top has refused columns outside the enum.
    default:
        return h.total().toString();
    }
}

QVariant DocumentHeaderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // One text for each Column in enum order, so section 3 (TYPE) gives the fourth text. A new
    // column needs its text at the same place. The entries are only marked for translation here;
    // tr() looks them up on each call, so a changed language takes effect.
    static const char *const texts[COLUMN_COUNT] = {
        QT_TR_NOOP("Дата"),   QT_TR_NOOP("Время"),  QT_TR_NOOP("Время"),   QT_TR_NOOP("Чек"),
        QT_TR_NOOP("Смена"),  QT_TR_NOOP("Касса"),  QT_TR_NOOP("Номер"),   QT_TR_NOOP("Фискал"),
        QT_TR_NOOP("Статус"), QT_TR_NOOP("Статус"), QT_TR_NOOP("Ссылка"),  QT_TR_NOOP("Версия"),
        QT_TR_NOOP("Подытог"), QT_TR_NOOP("Скидка"), QT_TR_NOOP("Итог"),
    };
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < COLUMN_COUNT)
        return tr(texts[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
