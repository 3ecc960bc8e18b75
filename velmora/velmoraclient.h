#pragma once

#include "core/httpexchange.h"
#include "core/integrationmodule.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;
class Receipt;

// The Velmora card web service: the access token at start-up, the
// customer's e-mail for a receipt's cards at the close, and every stored
// receipt document, each a POST with a JSON answer.
class VelmoraClient : public IntegrationModule
{
    Q_OBJECT

public:
    // What a reply answers (0: nothing is awaited).
    enum Exchange { NoExchange = 0, CardsExchange = 1, DocumentExchange = 2, TokenExchange = 3 };
    // Its answers are a few short keys: a larger one is given up as failed.
    static constexpr qint64 kMaxAnswerBytes = 4 * 1024 * 1024;

    explicit VelmoraClient(QObject *parent = nullptr);
    ~VelmoraClient() override;

    void setEnabled(bool enabled) { setModuleEnabled(enabled); }
    void setUrl(const QString &url) { m_url = QUrl(url); }
    QUrl url() const { return m_url; }
    void setUserName(const QString &name) { m_userName = name; }
    void setPassword(const QString &password) { m_password = password; }
    void setCardSource(Receipt *receipt) { m_cardSource = receipt; }
    void setReceipt(Receipt *receipt) { setCardSource(receipt); }
    void setUsername(const QString &name) { setUserName(name); }
    // How long a request may take as a whole, however slowly its answer
    // comes, before it is given up as failed.
    void setTimeout(int milliseconds) { m_http.setTimeout(milliseconds); }

    // False while any reply is awaited; the token goes only over https or
    // to this machine.
    bool sendTokenRequest();
    // False without a receipt, without cards or while any reply is awaited.
    bool sendCardsRequest();
    // Always sent.
    bool sendDocument(const QString &xml);

    QString additionalText() const { return m_additionalText; }
    // Kept for the window's close screen.
    QString resultText() const { return m_additionalText; }
    QString token() const { return m_token; }
    // The kind of the last request sent while any reply is awaited, else 0.
    int exchangeStatus() const;
    // Forgets the awaited replies; each is still handled as its kind.
    void resetExchangeStatus();

public slots:
    void replyFinish(QNetworkReply *reply);

signals:
    void requestCardsFinished();
    void sendDocumentFinished();

private:
    QNetworkReply *post(const QString &path, const QByteArray &authorization, const QByteArray &body,
                        Exchange kind);
    bool tokenMayGo(QString *why) const;

    QUrl m_url;
    Receipt *m_cardSource = nullptr;
    HttpExchange m_http;
    QString m_userName;
    QString m_password;
    QString m_token;
    QString m_additionalText;
    int m_lastKind = NoExchange;
    QHash<QNetworkReply *, int> m_awaited;
};
