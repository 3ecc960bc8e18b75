#pragma once

#include "core/integrationmodule.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Receipt;

namespace egais {

// The EGAIS client; in its least form it sends no documents. It knows the
// receipt's alcohol marks and the local-check option.
class Module : public IntegrationModule
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);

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
    // The cash register number the EGAIS cheques carry.
    void setDeviceNumber(const QString &number) { m_deviceNumber = number; }
    QString deviceNumber() const { return m_deviceNumber; }
    static bool isGoodsBarcode(const QString &text);
    // Sends the receipt's EGAIS cheque (cancel false) or asks to cancel the
    // sent one; true when posted, the answer comes through the signals.
    bool sendRequest(bool cancel);
    // A posted request whose answer has not been handled yet.
    bool isRequestInFlight() const { return m_requestInFlight; }

    // Settings of the transport module and of the reported documents.
    struct Settings
    {
        bool useFnNumber = false;
        bool voidRollback = true;
        QString storagePath;
        QString host;
        int port = 0;
        QString inn;
        QString kpp;
        QString shopAddress;
        QString shopName;
        QString organization;
        QString fsrarId;
    };
    void setUseFnNumber() { m_settings.useFnNumber = true; }
    void clearVoidRollback() { m_settings.voidRollback = false; }
    void setStoragePath(const QString &path) { m_settings.storagePath = path; }
    void setHost(const QString &host) { m_settings.host = host; }
    void setPort(int port) { m_settings.port = port; }
    void setInn(const QString &inn) { m_settings.inn = inn; }
    void setKpp(const QString &kpp) { m_settings.kpp = kpp; }
    void setShopAddress(const QString &address) { m_settings.shopAddress = address; }
    void setShopName(const QString &name) { m_settings.shopName = name; }
    void setOrganization(const QString &organization) { m_settings.organization = organization; }
    void setFsrarId(const QString &id) { m_settings.fsrarId = id; }
    const Settings &settings() const { return m_settings; }

signals:
    // Answers of the transport module (raised once documents are sent).
    void signalDocumentReplyParsed(bool ok, const QString &text);
    void signalCancelReplyParsed(bool ok, const QString &text);

private:
    QPointer<Receipt> m_receipt;
    bool m_localCheck = false;
    bool m_requestInFlight = false;
    Settings m_settings;
    QString m_deviceNumber;
};

} // namespace egais
