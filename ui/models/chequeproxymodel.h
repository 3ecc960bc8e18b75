#pragma once

#include "ui/models/columnproxymodel.h"

// The receipt lines as the receipt view shows them.
class ChequeProxyModel : public ColumnProxyModel
{
    Q_OBJECT

public:
    explicit ChequeProxyModel(QObject *parent = nullptr) : ColumnProxyModel(parent) {}
};
