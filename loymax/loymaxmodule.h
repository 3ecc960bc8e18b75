#pragma once


#include <QObject>
#include <QString>

namespace loymax {

// The Loymax client; in its least form it is always off.
class Module : public QObject
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);

    // Not available yet: asking for the module on keeps it off (logged).
    void setModuleEnabled(bool enabled);
    bool isEnabled() const { return false; }

    bool isGeneratedReceipt() const { return false; }
    bool hasUnfinishedOperations() const { return false; }
    QString pendingText() const { return QString(); }
    qint64 bonusAmount() const { return 0; }
    void reset() {}
};

} // namespace loymax
