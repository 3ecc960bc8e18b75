#include "exchange/egaismodule.h"

#include "core/logwriter.h"

#include <QRegExp>

namespace egais {

Module::Module(QObject *parent)
    : QObject(parent)
{
}

void Module::setModuleEnabled(bool enabled)
{
    if (enabled)
        logMessage(QStringLiteral("egais"), LOG_WARN, QStringLiteral("module is not available in this build"),
                   QStringLiteral("egais::Module::setModuleEnabled"));
}

bool Module::isGoodsBarcode(const QString &text)
{
    return QRegExp(QStringLiteral("(\\d{8}|\\d{13}|\\d{12}|\\d{14})")).exactMatch(text);
}

} // namespace egais
