#pragma once

#include <QObject>
#include <QString>

// What every integration module's least form shares: it is never on, and
// asking for it on writes one warning naming the module. Operations stay on
// the modules themselves; nothing here is virtual beyond QObject.
class IntegrationModule : public QObject
{
    Q_OBJECT

public:
    // Not available yet: asking for the module on keeps it off (logged).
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

private:
    QString m_logCategory;
    QString m_className;
    QString m_kind;
    bool m_enabled = false; // a least form never switches on
};
