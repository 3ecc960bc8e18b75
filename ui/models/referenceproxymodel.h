#pragma once

#include "core/columnproxymodel.h"

// The goods reference result in the columns the reference view shows.
class ReferenceProxyModel : public ColumnProxyModel
{
    Q_OBJECT

public:
    explicit ReferenceProxyModel(QObject *parent = nullptr);
};
