#pragma once

#include "core/columnproxymodel.h"

// The goods reference result in the columns the reference view shows
// (section REFERENCEVIEWMODEL).
class ReferenceProxyModel : public ColumnProxyModel
{
    Q_OBJECT

public:
    explicit ReferenceProxyModel(QObject *parent = nullptr);

    // Unlike the receipt proxy, a configured header text answers every role
    // of its section, and a section without one asks the source for the same
    // role; a section with neither gives nothing.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
