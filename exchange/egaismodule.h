#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Receipt;

namespace egais {

// The EGAIS client; in its least form it sends no documents. It knows the
// receipt's alcohol marks and the local-check option.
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
    // The receipt whose alcohol items are reported.
    void setReceipt(Receipt *receipt);
    // Excise marks of the receipt's goods lines that carry one and a
    // quantity, in position order (corrections and corrected lines left out).
    QStringList alcoholMarks() const;
    // Alcohol marks are also locked and fixed in the back office.
    void setLocalCheck() { m_localCheck = true; }
    bool enableLocalCheck() const { return m_localCheck; }
    void clearStorage() {}
    static bool isGoodsBarcode(const QString &text);

signals:
    // Answers of the transport module (raised once documents are sent).
    void signalDocumentReplyParsed(bool ok, const QString &text);
    void signalCancelReplyParsed(bool ok, const QString &text);

private:
    QPointer<Receipt> m_receipt;
    bool m_localCheck = false;
};

} // namespace egais
