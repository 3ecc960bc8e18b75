#pragma once

#include "arifmetika/client.h"
#include "arifmetika/payment.h"
#include "arifmetika/provider.h"
#include "arifmetika/providercategory.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QString>
#include <QVector>

#include <functional>

namespace arifmetika {

// The provider catalogue and the receipt's payment list, in memory and in
// five files of the storage folder; the catalogue refreshes itself on a
// timer when the service's digests change. Also the provider search by a
// typed account number.
class Storage : public QObject
{
    Q_OBJECT

public:
    // Match codes of a provider row; smaller is better.
    enum Match {
        MatchOperator = 0x1,
        MatchInRange = 0xF,
        MatchMask = 0xFF,
        MatchUntested = 0xFFF,
        MatchNone = 0xFFFF,
    };

    explicit Storage(const QString &logFolder = QStringLiteral("./log/"), QObject *parent = nullptr);
    ~Storage() override;

    void setServer(const QString &host, int port);
    void setTerminalId(qint32 id);
    void addCaCertificates(const QString &path);
    bool setClientCertificate(const QString &path, const QString &password);
    void setTimeout(int milliseconds);
    void setSyncPeriod(int minutes);
    // Reads the five files of the folder and starts the refresh timer.
    void setStoragePath(const QString &folder);

    // The clock of the time stamps; the system's local time by default.
    void setClock(std::function<QDateTime()> clock);
    int refreshTimerId() const { return m_timerId; }
    int refreshInterval() const; // ms
    int syncPeriod() const { return m_syncPeriod; } // seconds

    bool isRefreshDue() const;
    void checkRefresh();

    int categoryCount() const;
    ProviderCategory categoryAt(int row) const;
    bool findCategory(const QString &id, ProviderCategory &out) const;
    int providerCount() const;
    bool isProviderRowInvalid(int row) const;
    Provider providerAt(int row) const;
    bool findProvider(const QString &id, Provider &out) const;

    QVector<Payment> paymentList() const { return m_paymentFile.list; }
    bool savePaymentList(const QVector<Payment> &list);

    QString providerHeader() const { return m_providerHeader; }
    void setProviderHeader(const QString &header);

    // What the digest files hold (for the module's log and the tests).
    QString categoryDigest() const { return m_categoryDigestFile.digest; }
    QString providerDigest() const { return m_providerDigestFile.digest; }
    QDateTime categoryDigestTime() const { return m_categoryDigestFile.timeStamp; }
    QDateTime providerDigestTime() const { return m_providerDigestFile.timeStamp; }
    QDateTime paymentListTime() const { return m_paymentFile.timeStamp; }

    // Provider search.
    void setOperatorFilter(const QString &providerId);
    void setAccountFilter(const QString &account);
    void setCategoryFilter(const QString &categoryId);
    void setChangeLimit(double roubles);
    void clearFilters();
    int filterMode() const;
    qint32 providerMatch(int row) const;
    bool isProviderUnavailable(int row) const;
    bool applyInputMasks(QString &out, const QString &accountMask, const QList<TextPair> &masks) const;
    static QString transformAccount(const QString &text, const QString &searchMask, const QString &transformMask);
    static bool isAccountInRanges(const QString &account, const QList<TextPair> &ranges);

    static QString categoryDigestFileName() { return QStringLiteral("categorydigest.dat"); }
    static QString providerDigestFileName() { return QStringLiteral("providerdigest.dat"); }
    static QString categoryFileName() { return QStringLiteral("category.dat"); }
    static QString providerFileName() { return QStringLiteral("provider.dat"); }
    static QString paymentFileName() { return QStringLiteral("paylist.dat"); }

signals:
    void signalCategoryDataChanged();
    void signalProviderDataChanged();
    // "paylist.dat" could not be written: the payments live in memory only.
    void signalWriteError(const QString &path);

private slots:
    void slotGetProvidersFinished(arifmetika::Client::ErrorType result);
    void slotGetProvidersDigestFinished(arifmetika::Client::ErrorType result);
    void slotGetProviderCategoriesFinished(arifmetika::Client::ErrorType result);
    void slotGetProviderCategoriesDigestFinished(arifmetika::Client::ErrorType result);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct DigestFile
    {
        QString digest;
        QDateTime timeStamp;
        QString folder;
        QString name;
    };
    struct PaymentFile
    {
        QVector<Payment> list;
        QDateTime timeStamp;
        QString folder;
        QString name;
    };
    struct CategoryFile
    {
        QVector<ProviderCategory> list;
        QString folder;
        QString name;
    };
    struct ProviderFile
    {
        QVector<Provider> list;
        QString folder;
        QString name;
    };
    enum class ReadResult { Missing, Whole, Foreign, Newer, Damaged };

    QDateTime now() const;
    void startRefreshTimer();
    bool requestProvidersDigest();
    void processResult(Client::ErrorType result);
    static QString pathOf(const QString &folder, const QString &name);
    static bool readDigest(QDataStream &in, DigestFile &file);
    ReadResult readFile(const QString &path, qint32 magic, const std::function<bool(QDataStream &)> &body);
    bool writeFile(const QString &path, qint32 magic, const std::function<void(QDataStream &)> &body);
    bool writeDigestFile(DigestFile &file, qint32 magic, const QDateTime &time);
    bool writeCategoryFile();
    bool writeProviderFile();
    bool writePaymentFile(const QDateTime &time);
    void forgetMatches();
    qint32 computeMatch(int row) const;
    QRegularExpression compiled(const QString &pattern) const;

    const QString m_logCategory = QStringLiteral("arifmetikaStorage");
    Client m_client;
    int m_syncPeriod = 7200;
    int m_timerId = 0;
    QString m_operatorFilter;
    QString m_accountFilter;
    QString m_categoryFilter;
    QString m_providerHeader;
    double m_changeLimit = 0;
    QString m_pendingCategoryDigest;
    QString m_pendingProviderDigest;
    // Whether this round's digests differ from the stored ones.
    bool m_categoryDigestChanged = false;
    bool m_providerDigestChanged = false;
    DigestFile m_categoryDigestFile;
    DigestFile m_providerDigestFile;
    PaymentFile m_paymentFile;
    CategoryFile m_categoryFile;
    ProviderFile m_providerFile;
    mutable QReadWriteLock m_categoryLock;
    mutable QReadWriteLock m_providerLock;
    std::function<QDateTime()> m_clock;
    // Each row's match code until a filter or the list changes; 0: not known.
    mutable QVector<qint32> m_matches;
    mutable QHash<QString, QRegularExpression> m_expressions;
};

} // namespace arifmetika
