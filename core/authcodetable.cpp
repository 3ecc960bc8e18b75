/*
 * Checks an entered login code against the loaded users and finds that user's record and rights.
 * addUser maps codes to a running user number, findCode turns the entered text into such a number
 * and stores it in m_lastMatch, and the matched getters go from there to the record and, through
 * its cashier id, to the rights. So findCode has to run before them, and a later findCode or an
 * assignment replaces the result. One-time codes are compared as digests built from a process-wide
 * key, the time window and the entered text; that key has a mutex of its own.
 */
#include "core/authcodetable.h"

#include "core/utcclock.h"

#include <QCryptographicHash>
#include <QMutexLocker>
#include <QRegExp>
#include <QTextCodec>

const char *const ONE_TIME_CODE_SECTION = "CASH";
const char *const ONE_TIME_CODE_SETTING = "OneTimeCodeKey";

namespace {

struct OneTimeKeyState
{
    QMutex mutex;
    QString key;
};

OneTimeKeyState &keyState()
{
    static OneTimeKeyState s;
    return s;
}

// A code that carries nothing but '*' and blanks must never log anyone in.
bool isBlankCode(const QString &code)
{
    QString bare = code;
    bare.remove(QLatin1Char('*'));
    return bare.trimmed().isEmpty();
}

QByteArray to8Bit(const QString &text)
{
    // The desks' 8-bit code page; whoever issues the codes hashes the same bytes.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1251");
    return codec ? codec->fromUnicode(text) : text.toLocal8Bit();
}

} // namespace

void setOneTimeCodeKey(const QString &key)
{
    OneTimeKeyState &s = keyState();
    QMutexLocker lock(&s.mutex);
    s.key = key;
}

QString oneTimeCodeKey()
{
    OneTimeKeyState &s = keyState();
    QMutexLocker lock(&s.mutex);
    return s.key;
}

QString makeOneTimeCode(const QString &code, int windowOffset)
{
    const quint64 seconds = static_cast<quint64>(UtcClock::now());
    // Integer division numbers the windows: seconds 990 to 1034 give window 22, and with
    // windowOffset 1 they give 21.
    const quint64 window = seconds / AuthCodeTable::ONE_TIME_WINDOW_SECONDS - static_cast<quint64>(windowOffset);
    const QByteArray bytes = to8Bit(oneTimeCodeKey()) + QByteArray::number(window) + to8Bit(code);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

bool validateByRegExp(const QString &text, const QString &pattern)
{
    // A validator's Acceptable is an exact match of the whole text; QRegExp
    // gives the same answer without pulling the GUI module into core.
    QRegExp rx(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    return rx.exactMatch(text);
}

bool isLoginBarcode(const QString &text)
{
    // Takes G, six digits and one more character, with a star allowed at either end: *G123456A*
    // passes, G123456 is one character short.
    return validateByRegExp(text, QStringLiteral("^\\*?G[0-9]{6}[A-Z0-9-.$\\/+% ]\\*?$"));
}

bool isSixDigitCode(const QString &text)
{
    return validateByRegExp(text, QStringLiteral("^[0-9]{6}$"));
}

AuthCodeTable &AuthCodeTable::operator=(const AuthCodeTable &other)
{
    if (this == &other)
        return *this;
    // Copy under the source's lock first, so the two locks are never held together.
    QHash<int, RightsEntry> rights;
    QHash<int, CashierRecord> users;
    QHash<QString, int> codes;
    int lastMatch = NO_MATCH;
    {
        QMutexLocker lock(&other.m_mutex);
        rights = other.m_rights;
        users = other.m_users;
        codes = other.m_codes;
        lastMatch = other.m_lastMatch;
    }
    // Swapping keeps the lock short. The old contents end up in the locals, which are destroyed
    // after the lock because it was declared last.
    QMutexLocker lock(&m_mutex);
    m_rights.swap(rights);
    m_users.swap(users);
    m_codes.swap(codes);
    m_lastMatch = lastMatch;
    return *this;
}

void AuthCodeTable::addRights(int cashierId, const QString &name, int rights)
{
    QMutexLocker lock(&m_mutex);
    m_rights.insert(cashierId, RightsEntry(name, rights));
}

void AuthCodeTable::addUser(const QString &name, const QString &code, const QString &secondCode, int cashierId,
                            const QString &text)
{
    QMutexLocker lock(&m_mutex);
    // Entries are never removed one by one, so the size is an unused number: 0, 1, 2 and so on.
    const int key = m_users.size();
    m_users.insert(key, CashierRecord(name, cashierId, text));
    QString bareCode = code;
    bareCode.remove(QLatin1Char('*'));
    if (!isBlankCode(bareCode))
        m_codes.insert(bareCode, key);
    // Stored as given, stars included. A code that is already in the table moves to the user added
    // last.
    if (!isBlankCode(secondCode))
        m_codes.insert(secondCode, key);
}

bool AuthCodeTable::findCode(const QString &code)
{
    QMutexLocker lock(&m_mutex);
    // Cleared first, so a failed lookup does not leave the former user matched.
    m_lastMatch = NO_MATCH;
    if (isBlankCode(code))
        return false;
    auto it = m_codes.constFind(code);
    if (it == m_codes.constEnd() && !oneTimeCodeKey().isEmpty()) {
        it = m_codes.constFind(makeOneTimeCode(code, 0));
        // The previous window covers a code made just before the change: made at second 1034
        // (window 22), it still matches at 1040 (window 23).
        if (it == m_codes.constEnd())
            it = m_codes.constFind(makeOneTimeCode(code, 1));
    }
    if (it == m_codes.constEnd()) {
        QString bare = code;
        bare.remove(QLatin1Char('*'));
        it = m_codes.constFind(bare);
    }
    if (it == m_codes.constEnd())
        return false;
    m_lastMatch = it.value();
    return true;
}

CashierRecord AuthCodeTable::matchedUser() const
{
    if (m_lastMatch == NO_MATCH)
        return CashierRecord();
    const auto it = m_users.constFind(m_lastMatch);
    if (it == m_users.constEnd())
        return CashierRecord();
    CashierRecord record;
    record.assignSimplified(it.value());
    return record;
}

RightsEntry AuthCodeTable::matchedEntry() const
{
    if (m_lastMatch == NO_MATCH)
        return RightsEntry();
    const auto it = m_users.constFind(m_lastMatch);
    if (it == m_users.constEnd())
        return RightsEntry();
    // A user without a rights entry yields a default RightsEntry, even though findCode returned
    // true.
    return m_rights.value(it.value().id);
}

int AuthCodeTable::matchedRights() const
{
    return matchedEntry().rights;
}

RightsEntry AuthCodeTable::lookupById(int cashierId) const
{
    return m_rights.value(cashierId);
}

int AuthCodeTable::lookupValueById(int cashierId) const
{
    return lookupById(cashierId).rights;
}

bool AuthCodeTable::isValid() const
{
    return !m_codes.isEmpty() && !m_rights.isEmpty();
}
