#pragma once

#include "arifmetika/paymenttemplate.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QStringList>

namespace arifmetika {

// The customer's templates as the module holds them.
class TemplateSource
{
public:
    virtual ~TemplateSource() = default;
    virtual int templateCount() const = 0;
    virtual PaymentTemplate templateAt(int row) const = 0;
    // The template cannot be paid now (error, unknown provider, or not
    // payable from the receipt's change).
    virtual bool isTemplateUnusable(int row) const = 0;
};

class TemplateModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TemplateModel(const TemplateSource *source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void reset();

private:
    const TemplateSource *source;
};

// The templates framed by the two action rows, or in delete mode the
// templates alone.
class TemplateProxyModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit TemplateProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    void setDeleteMode(bool on);
    bool isDeleteMode() const { return deleteMode; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

private:
    bool deleteMode = false;
    QStringList actions;

    int templateRows() const;
    bool isActionRow(int row) const;
};

} // namespace arifmetika
