#pragma once

#include <QString>

// The rights a cashier id carries: a name and the rights value the engine
// keeps for the logged-in cashier.
struct RightsEntry
{
    RightsEntry() = default;
    RightsEntry(const QString &name, qint32 rights) : name(name.simplified()), rights(rights) {}

    bool operator==(const RightsEntry &other) const { return name == other.name && rights == other.rights; }
    bool operator!=(const RightsEntry &other) const { return !(*this == other); }

    QString name;
    qint32 rights = 0;
};
