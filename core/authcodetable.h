#pragma once

#include "core/cashierrecord.h"
#include "core/rightsentry.h"

#include <QHash>
#include <QMutex>
#include <QString>

// Users, their login codes and their rights, as the back office's users
// data delivers them. A parser fills a fresh table in a worker thread; the
// engine copies it into its live table, which the GUI thread queries.
class AuthCodeTable
{
public:
    // Length of the time window of a one-time code, in seconds.
    static constexpr quint64 ONE_TIME_WINDOW_SECONDS = 45;

    AuthCodeTable() = default;
    AuthCodeTable(const AuthCodeTable &) = delete;
    AuthCodeTable &operator=(const AuthCodeTable &other);

    void addRights(int cashierId, const QString &name, int rights);
    void addUser(const QString &name, const QString &code, const QString &secondCode, int cashierId,
                 const QString &text);

    // Looks the entered code up: as given, as a one-time code of the
    // current or previous window, then without its '*' characters.
    // Remembers the matched user for the getters below.
    bool findCode(const QString &code);

    // The getters take no lock: GUI thread only.
    CashierRecord matchedUser() const;
    RightsEntry matchedEntry() const;
    int matchedRights() const;
    RightsEntry lookupById(int cashierId) const;
    int lookupValueById(int cashierId) const;
    // Someone can log in: the table holds a code and a user's rights.
    bool isValid() const;
    bool isLoaded() const { return isValid(); }

private:
    static constexpr int NO_MATCH = -1;

    mutable QMutex m_mutex;
    QHash<int, RightsEntry> m_rights;
    QHash<int, CashierRecord> m_users;
    QHash<QString, int> m_codes;
    int m_lastMatch = NO_MATCH;
};

// The setting that carries the shared one-time-code key (section, key).
// An empty key switches one-time codes off.
extern const char *const ONE_TIME_CODE_SECTION;
extern const char *const ONE_TIME_CODE_SETTING;

// Process-wide, set during the settings pass.
void setOneTimeCodeKey(const QString &key);
QString oneTimeCodeKey();

// Lower-case hex MD5 of key + window number + code, where the window
// number is the UTC seconds (UtcClock) / 45 minus windowOffset.
QString makeOneTimeCode(const QString &code, int windowOffset);

bool validateByRegExp(const QString &text, const QString &pattern);
bool isLoginBarcode(const QString &text);
bool isSixDigitCode(const QString &text);
