#pragma once

#include "ui/models/columnproxymodel.h"

// The goods reference result as the reference view shows it.
class ReferenceProxyModel : public ColumnProxyModel
{
    Q_OBJECT

public:
    explicit ReferenceProxyModel(QObject *parent = nullptr) : ColumnProxyModel(parent) {}
};
