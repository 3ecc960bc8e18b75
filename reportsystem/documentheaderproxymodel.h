#pragma once

#include "core/columnproxymodel.h"

// The columns of the found-documents list, picked by key.
class DocumentHeaderProxyModel : public ColumnProxyModel
{
    Q_OBJECT

public:
    explicit DocumentHeaderProxyModel(QObject *parent);
};
