#include "core/startoptions.h"

StartOptions StartOptions::parse(const QStringList &arguments)
{
    StartOptions options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg.startsWith(QLatin1String("auth="), Qt::CaseInsensitive))
            options.authArgument = arg;
        else if (arg.contains(QLatin1String("test"), Qt::CaseInsensitive))
            options.testMode = true;
        else if (arg.contains(QLatin1String("nowm"), Qt::CaseInsensitive))
            options.noWindowManager = true;
    }
    return options;
}
