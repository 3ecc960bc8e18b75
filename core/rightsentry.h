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

// Whether right number n (0 to 31) is set in a rights mask; false for any
// other n, so a bad right number never reads past the mask.
inline bool rightsHasBit(quint32 mask, int n)
{
    return n >= 0 && n < 32 && (mask >> n) & 1u;
}
