#include "manzana/couponsmodel.h"

#include <QGuiApplication>
#include <QPalette>

namespace manzana {

CouponsModel::CouponsModel(const QStringList &numbers, QObject *parent)
    : QAbstractTableModel(parent)
{
    for (const QString &n : numbers)
        m_rows.append({n, true});
}

int CouponsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CouponsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CouponsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Купон");
        if (section == 1)
            return tr("Применимость");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CouponsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() != 0)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant CouponsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const CouponItem &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == 0)
            return row.number;
        return row.applicable && !row.number.isEmpty() ? tr("Применим") : tr("Не применим");
    case Qt::BackgroundRole:
        if (!row.applicable)
            return QGuiApplication::palette().brush(QPalette::Active, QPalette::Mid);
        return QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool CouponsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    m_rows[index.row()].number = value.toString();
    m_rows[index.row()].applicable = true;
    emit dataChanged(index, index);
    if (!m_rows.last().number.isEmpty()) {
        beginResetModel();
        appendEmptyRowIfNeeded();
        endResetModel();
    }
    return true;
}

void CouponsModel::appendEmptyRowIfNeeded()
{
    if (m_rows.isEmpty() || !m_rows.last().number.isEmpty())
        m_rows.append(CouponItem());
}

void CouponsModel::setItems(const QVector<CouponItem> &rows)
{
    beginResetModel();
    m_rows = rows;
    appendEmptyRowIfNeeded();
    endResetModel();
}

void CouponsModel::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).number.isEmpty())
        return;
    beginResetModel();
    m_rows.remove(row);
    endResetModel();
}

void CouponsModel::removeNotApplicable()
{
    beginResetModel();
    for (int i = m_rows.size() - 1; i >= 0; --i)
        if (!m_rows.at(i).applicable)
            m_rows.remove(i);
    endResetModel();
}

QStringList CouponsModel::applicableNumbers() const
{
    QStringList out;
    for (const CouponItem &row : m_rows)
        if (row.applicable && !row.number.isEmpty())
            out << row.number;
    return out;
}

void CouponsModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rows.append(CouponItem());
    endResetModel();
}

bool CouponsModel::hasNotApplicable() const
{
    for (const CouponItem &row : m_rows)
        if (!row.applicable && !row.number.isEmpty())
            return true;
    return false;
}

} // namespace manzana
