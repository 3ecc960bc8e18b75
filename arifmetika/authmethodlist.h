#pragma once

#include "arifmetika/authmethod.h"
#include "arifmetika/authmodel.h"
#include "arifmetika/customerauth.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace arifmetika {

// The configured customer identification methods, in order.
class AuthMethodList
{
public:
    AuthMethodList();
    ~AuthMethodList();
    AuthMethodList(const AuthMethodList &) = delete;
    AuthMethodList &operator=(const AuthMethodList &) = delete;

    // Each replaces the entry of its type (the new one goes last); an empty
    // text only removes it.
    void setPhonePattern(const QString &pattern);
    void setBarcodePattern(const QString &pattern);
    void setCardPattern(const QString &pattern);
    // With more than one method the login page first asks for any code.
    void addPromptRow();

    int count() const;
    QString promptAt(int row) const;
    void append(AuthMethod *entry);
    void prepend(AuthMethod *entry);
    void removeType(int type);
    void removeAt(int row);

    AuthModel *model();

    CustomerAuth classify(const QString &code) const;

    static QString promptFor(int type);

private:
    void setPattern(int type, const QString &pattern);

    std::vector<std::unique_ptr<AuthMethod>> m_entries;
    AuthModel m_model;
};

} // namespace arifmetika
