#pragma once

#include <QAbstractTableModel>

class CashierRecord;

// One row with the logged-in cashier: 0 the rights-group title, 1 the name.
// No header texts.
class ChequeUserModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { RightsTitle, Name, ColumnCount };

    explicit ChequeUserModel(QObject *parent = nullptr);

    // The engine's own members; read on every query, never owned.
    void setSources(const CashierRecord *cashier, const QString *rightsTitle);
    // Tells the mappers to read the values again.
    void reset();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const CashierRecord *m_cashier = nullptr;
    const QString *m_rightsTitle = nullptr;
};
