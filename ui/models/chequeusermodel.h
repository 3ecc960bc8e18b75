#pragma once

#include "ui/models/keywordtablemodel.h"

class CashierSession;

// One row with the logged-in cashier: "name" and "login".
class ChequeUserModel : public KeywordTableModel
{
    Q_OBJECT

public:
    explicit ChequeUserModel(QObject *parent = nullptr);

    void setSources(const CashierSession *cashier, const QString *loginText);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const CashierSession *m_cashier = nullptr;
    const QString *m_login = nullptr;
};
