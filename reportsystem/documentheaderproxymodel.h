#pragma once

#include "core/columnproxymodel.h"

// The columns of the found-documents list, picked by key, each with the
// sample text its width is measured on.
class DocumentHeaderProxyModel : public ColumnProxyModel
{
    Q_OBJECT

public:
    explicit DocumentHeaderProxyModel(QObject *parent);

    using ColumnProxyModel::columnWidthTemplate;
};
