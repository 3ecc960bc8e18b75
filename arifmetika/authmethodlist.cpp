/*
 * Keeps the configured ways to recognise a customer and decides which of them a scanned or typed
 * code fits. Setting a pattern replaces the entry of its type, and classify() later tries the code
 * against the entries that have a pattern. Changes to the entries are wrapped in a model reset, so
 * the login page's view follows the list.
 */
#include "arifmetika/authmethodlist.h"

#include <QCoreApplication>

namespace arifmetika {

AuthMethodList::AuthMethodList()
    : m_model(this)
{
}

AuthMethodList::~AuthMethodList() = default;

QString AuthMethodList::promptFor(int type)
{
    switch (type) {
    case CustomerAuth::Ambiguous:
        return QCoreApplication::translate("arifmetika::AuthMethodList", "Введите код авторизации");
    case CustomerAuth::Card: return QCoreApplication::translate("arifmetika::AuthMethodList", "Считайте карту");
    case CustomerAuth::Barcode:
        return QCoreApplication::translate("arifmetika::AuthMethodList", "Считайте штрих-код");
    case CustomerAuth::Phone:
        return QCoreApplication::translate("arifmetika::AuthMethodList", "Введите номер мобильного телефона");
    default: return QString();
    }
}

void AuthMethodList::setPhonePattern(const QString &pattern)
{
    setPattern(CustomerAuth::Phone, pattern);
}

void AuthMethodList::setBarcodePattern(const QString &pattern)
{
    setPattern(CustomerAuth::Barcode, pattern);
}

void AuthMethodList::setCardPattern(const QString &pattern)
{
    setPattern(CustomerAuth::Card, pattern);
}

void AuthMethodList::setPattern(int type, const QString &pattern)
{
    // Removal comes first, so setting a pattern again moves its method to the end rather than
    // leaving two entries of one type.
    removeType(type);
    if (!pattern.isEmpty())
        append(new AuthMethod{type, QRegularExpression(pattern), promptFor(type)});
}

void AuthMethodList::addPromptRow()
{
    // The count is taken at the time of the call, so the patterns have to be set beforehand; with
    // one method no row is added.
    if (count() > 1)
        prepend(new AuthMethod{CustomerAuth::Ambiguous, QRegularExpression(), promptFor(CustomerAuth::Ambiguous)});
}

int AuthMethodList::count() const
{
    return int(m_entries.size());
}

QString AuthMethodList::promptAt(int row) const
{
    if (row < 0 || row >= count())
        return QString();
    return m_entries[size_t(row)]->prompt;
}

void AuthMethodList::append(AuthMethod *entry)
{
    m_model.beginResetModel();
    // The vector's unique_ptr takes ownership of the raw pointer, so the caller must not delete
    // it.
    m_entries.emplace_back(entry);
    m_model.endResetModel();
}

void AuthMethodList::prepend(AuthMethod *entry)
{
    m_model.beginResetModel();
    m_entries.emplace(m_entries.begin(), entry);
    m_model.endResetModel();
}

void AuthMethodList::removeType(int type)
{
    for (int row = count() - 1; row >= 0; --row) {
        if (m_entries[size_t(row)]->type == type) {
            removeAt(row);
            return;
        }
    }
}

void AuthMethodList::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    m_model.beginResetModel();
    m_entries.erase(m_entries.begin() + row);
    m_model.endResetModel();
}

AuthModel *AuthMethodList::model()
{
    return &m_model;
}

CustomerAuth AuthMethodList::classify(const QString &code) const
{
    CustomerAuth result;
    int hits = 0;
    for (const auto &entry : m_entries) {
        // An empty expression matches any text, so the prompt row would otherwise count as a hit
        // for every code.
        if (entry->pattern.pattern().isEmpty())
            continue;
        const QRegularExpressionMatch match = entry->pattern.match(code);
        if (!match.hasMatch())
            continue;
        // A pattern may pick out part of the code: "^A(\d+)$" turns "A123" into "123". Without a
        // group, or with an empty one, the whole code is kept.
        const QString group = match.captured(1);
        result.code = group.isEmpty() ? code : group;
        result.type = entry->type;
        ++hits;
    }
    // Two matching methods leave the type undecided, so the code is dropped too. With no match the
    // default CustomerAuth is returned.
    if (hits > 1)
        return CustomerAuth{QString(), CustomerAuth::Ambiguous};
    return result;
}

} // namespace arifmetika
