#pragma once

#include "exchange/egaisstorage.h"
#include "receipt/receiptitem.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class HttpExchange;
class QNetworkReply;
class QTextCodec;
class Receipt;

namespace egais {

// The EGAIS client: posts the receipt's alcohol bottles as a ChequeV3
// document to the shop's transport module (UTM), and a cancelling document
// when a registered receipt is voided. The answer comes through the signals;
// at most one post is outstanding. Everything runs on the GUI thread.
class Module : public QObject
{
    Q_OBJECT

public:
    // Sources of the document's identity and time; tests fix them.
    using UuidSource = std::function<QString()>;
    using Clock = std::function<QDateTime()>;

    // The whole UTM request, from the post to the last byte of its reply,
    // gives up after this long and takes the network-error path, so the
    // waiting page never stays up for good.
    static constexpr int kTransferTimeoutMs = 30000;
    // The largest reply taken; a larger one takes the network-error path.
    // The module's replies are a few hundred bytes.
    static constexpr qint64 kMaxAnswerBytes = 256 * 1024;

    explicit Module(QObject *parent = nullptr);
    ~Module() override;

    // Posts the sale (or refund) document, cancel false, or the cancelling
    // document; true when a document was posted.
    bool sendRequest(bool cancel);
    bool sendDocument() { return sendRequest(false); }
    bool sendCancel() { return sendRequest(true); }

    // The receipt's goods lines in position order (corrections and the lines
    // they took back left out) with an excise mark and a quantity, each at
    // its price after discounts.
    QList<ReceiptItem> alcoholItems() const;
    // The excise marks of alcoholItems(), in the same order.
    QStringList alcoholMarks() const;

    bool isWaitingForAnswer() const { return m_waitingForAnswer; }
    bool voidRollback() const { return m_voidRollback; }
    bool useFnNumber() const { return m_useFnNumber; }
    bool enableLocalCheck() const { return m_enableLocalCheck; }
    // A document of the current receipt is registered (or being cancelled),
    // so the receipt may no longer change.
    bool isDocumentRegistered() const { return m_storage.status() != Storage::NotRegistered; }
    static bool isManufacturerBarcode(const QString &text);
    // Forgets the current receipt's document and slip.
    void resetState();

    // Each pushes the stored slip text into the receipt.
    void setReceipt(Receipt *receipt);
    void setStoragePath(const QString &path);

    void setHost(const QString &host);
    void setPort(int port);
    void setUseFnNumber() { m_useFnNumber = true; }
    void setEnableLocalCheck() { m_enableLocalCheck = true; }
    void setLocalCheck() { setEnableLocalCheck(); }
    void clearVoidRollback() { m_voidRollback = false; }
    void setKassa(const QString &kassa) { m_kassa = kassa; }
    // The register number the cheques carry.
    void setDeviceNumber(const QString &number) { setKassa(number); }
    void setInn(const QString &inn) { m_inn = inn; }
    void setKpp(const QString &kpp) { m_kpp = kpp; }
    void setShopAddress(const QString &address) { m_shopAddress = address; }
    void setShopName(const QString &name) { m_shopName = name; }
    void setOrganization(const QString &organization) { m_organization = organization; }
    void setFsrarId(const QString &id) { m_fsrarId = id; }

    QString kassa() const { return m_kassa; }
    QUrl url() const { return m_url; }
    const Storage &storage() const { return m_storage; }

    // Test seams.
    void setUuidSource(UuidSource source) { m_uuid = std::move(source); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The bound of the next posts (tests shorten it).
    void setTransferTimeout(int ms);

signals:
    void signalDocumentReplyParsed(bool success, const QString &message);
    void signalCancelReplyParsed(bool success, const QString &message);

private slots:
    void slotRequestFinished(QNetworkReply *reply);

private:
    QByteArray chequeDocument(const QList<ReceiptItem> &items, bool cancel) const;
    QString slipText() const;
    void pushSlip();
    void log(int level, const QString &message, const char *function) const;

    QString m_logCategory = QStringLiteral("EGAISModule");
    QTextCodec *m_logCodec = nullptr;
    Storage m_storage;
    QPointer<Receipt> m_receipt;
    HttpExchange *m_http = nullptr;
    QUrl m_url;
    bool m_useFnNumber = false;
    bool m_enableLocalCheck = false;
    bool m_voidRollback = true;
    bool m_waitingForAnswer = false;
    QString m_kassa;
    QString m_inn;
    QString m_kpp;
    QString m_shopAddress;
    QString m_shopName;
    QString m_organization;
    QString m_fsrarId;
    QString m_urlText;
    QString m_sign;

    UuidSource m_uuid;
    Clock m_clock;
};

} // namespace egais
