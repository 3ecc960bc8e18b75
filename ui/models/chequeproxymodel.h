#pragma once

#include "core/columnproxymodel.h"

// The receipt lines in the columns the receipt view shows (section
// CHEQUEVIEWMODEL). The mark column has no keyword and is never shown.
class ChequeProxyModel : public ColumnProxyModel
{
    Q_OBJECT

public:
    explicit ChequeProxyModel(QObject *parent = nullptr);
};
