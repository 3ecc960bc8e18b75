#include "ui/models/referenceproxymodel.h"

#include "ui/models/referencemodel.h"

ReferenceProxyModel::ReferenceProxyModel(QObject *parent)
    : ColumnProxyModel({{QStringLiteral("KEYCODE"), ReferenceModel::KeyCode, QStringLiteral("000000"), 1},
                        {QStringLiteral("DESCRIPTION"), ReferenceModel::Description, QString(17, QLatin1Char('X')), 8},
                        {QStringLiteral("UNITPRICE"), ReferenceModel::UnitPrice, QStringLiteral("0000.00"), 1}},
                       {QStringLiteral("KEYCODE"), QStringLiteral("DESCRIPTION"), QStringLiteral("UNITPRICE")}, parent)
{
}
