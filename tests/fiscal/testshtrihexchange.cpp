/*
 * Turns a model name into an identity: its place in the known list counted from 1, with level 1014
 * for the first three names and 1012 for the others; unknown names are refused.
 */
#include "testshtrihexchange.h"

bool TestShtrihExchange::initModel(const QString &model)
{
    initModelCalls << model;
    static const QStringList level1014 = {QStringLiteral("SHTRIH_M_01F"), QStringLiteral("SHTRIH_M_02F"),
                                          QStringLiteral("RETAIL_01F")};
    const QStringList known = QStringList(level1014) << QStringLiteral("SHTRIH_FR_01F")
                                                     << QStringLiteral("SHTRIH_MINI_01F");
    const int index = known.indexOf(model);
    if (index < 0)
        return false;
    setModelIdentity(index + 1, level1014.contains(model) ? 1014 : 1012, 0x36D);
    return true;
}
