#pragma once

#include <QObject>
#include <QString>

// What every integration module shares: a least form is never on, and
// asking for it on writes one warning naming the module; a built module
// says so and switches on when asked. Operations stay on the modules
// themselves; nothing here is virtual beyond QObject.
class IntegrationModule : public QObject
{
    Q_OBJECT

public:
    // A least form stays off (logged); a built module takes the flag.
    void setModuleEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

protected:
    // logCategory: the log's category ("manzana"); className: the owner of
    // the logging function ("manzana::Module"); kind: the word the log line
    // starts with ("module", "client").
    IntegrationModule(const QString &logCategory, const QString &className, QObject *parent,
                      const QString &kind = QStringLiteral("module"));

    // "<kind> is not available in this build" from <className>::<function>.
    void logNotAvailable(const char *function) const;
    // Called by a module that is built: setModuleEnabled then switches it.
    void setAvailable() { m_available = true; }

private:
    QString m_logCategory;
    QString m_className;
    QString m_kind;
    bool m_enabled = false; // a least form never switches on
    bool m_available = false;
};
