#include "arifmetika/templatemodel.h"

#include "receipt/receiptitem.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace arifmetika {

TemplateModel::TemplateModel(const TemplateSource *s, QObject *parent) : QAbstractTableModel(parent), source(s) {}

int TemplateModel::rowCount(const QModelIndex &parent) const
{
    return (parent.isValid() || !source) ? 0 : source->templateCount();
}

int TemplateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TemplateModel::data(const QModelIndex &index, int role) const
{
    if (!source || !index.isValid() || index.row() >= source->templateCount() || index.column() > 1)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const PaymentTemplate t = source->templateAt(index.row());
        if (index.column() == 0)
            return t.name;
        const CashCurrency amount = moneyFromDouble(t.amount);
        return amount == CashCurrency() ? QVariant() : QVariant(amount.toString());
    }
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (source->isTemplateUnusable(index.row()))
            return QApplication::palette().brush(QPalette::Mid);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TemplateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Название шаблона");
        if (section == 1)
            return tr("Сумма");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TemplateModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags;
}

void TemplateModel::reset()
{
    beginResetModel();
    endResetModel();
}

TemplateProxyModel::TemplateProxyModel(QObject *parent)
    : QAbstractProxyModel(parent)
    , actions{tr("СОЗДАТЬ ШАБЛОН"), tr("УДАЛИТЬ ШАБЛОН")}
{
}

void TemplateProxyModel::setSourceModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    beginResetModel();
    QAbstractProxyModel::setSourceModel(model);
    endResetModel();
    if (!model)
        return;
    // A flat list that only ever changes whole.
    const auto resetAll = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(model, &QAbstractItemModel::modelReset, this, resetAll);
    connect(model, &QAbstractItemModel::rowsInserted, this, resetAll);
    connect(model, &QAbstractItemModel::rowsRemoved, this, resetAll);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this] { emit dataChanged(index(0, 0), index(rowCount() - 1, 1)); });
}

void TemplateProxyModel::setDeleteMode(bool on)
{
    if (deleteMode == on)
        return;
    beginResetModel();
    deleteMode = on;
    endResetModel();
}

int TemplateProxyModel::templateRows() const
{
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

bool TemplateProxyModel::isActionRow(int row) const
{
    if (deleteMode)
        return false;
    return row == 0 || (templateRows() > 0 && row == templateRows() + 1);
}

QModelIndex TemplateProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex TemplateProxyModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int TemplateProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const int n = templateRows();
    if (deleteMode)
        return n;
    return n == 0 ? 1 : n + 2;
}

int TemplateProxyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TemplateProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (!isActionRow(index.row()))
        return sourceModel() ? sourceModel()->data(mapToSource(index), role) : QVariant();
    const QPalette palette = QApplication::palette();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == 0)
            return actions.at(index.row() == 0 ? 0 : 1);
        return QVariant();
    case Qt::FontRole:
        if (index.column() == 0) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::BackgroundRole:
        return palette.brush(QPalette::WindowText);
    case Qt::ForegroundRole:
        return palette.brush(QPalette::Base);
    default:
        return QVariant();
    }
}

QVariant TemplateProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (sourceModel())
        return sourceModel()->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags TemplateProxyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isActionRow(index.row()))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return sourceModel() ? sourceModel()->flags(mapToSource(index)) : Qt::NoItemFlags;
}

QModelIndex TemplateProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid() || isActionRow(proxyIndex.row()))
        return QModelIndex();
    const int row = deleteMode ? proxyIndex.row() : proxyIndex.row() - 1;
    return sourceModel()->index(row, proxyIndex.column());
}

QModelIndex TemplateProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const int row = deleteMode ? sourceIndex.row() : sourceIndex.row() + 1;
    return index(row, sourceIndex.column());
}

} // namespace arifmetika
