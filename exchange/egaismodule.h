#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace egais {

// The EGAIS client; in its least form it is always off and holds no marks.
class Module : public QObject
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);

    // Not available yet: asking for the module on keeps it off (logged).
    void setModuleEnabled(bool enabled);
    bool isEnabled() const { return false; }
    // The receipt was registered in EGAIS and may no longer change.
    bool isReceiptRegistered() const { return false; }
    QStringList alcoholMarks() const { return QStringList(); }
    void clearStorage() {}
    static bool isGoodsBarcode(const QString &text);
};

} // namespace egais
