#pragma once

#include "receipt/goodscatalogue.h"
#include "ui/models/keywordtablemodel.h"

#include <QList>

// The engine's last goods reference result: "code", "name", "price".
class ReferenceModel : public KeywordTableModel
{
    Q_OBJECT

public:
    explicit ReferenceModel(QObject *parent = nullptr);

    // The engine's own list; read on every query.
    void setResultList(const QList<ProductMatch> *results);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const QList<ProductMatch> *m_results = nullptr;
};
