#pragma once

#include <QWidget>

class DblHTextLabel;
class QLabel;

// The age check of a restricted product: the latest birth date that is old
// enough (counted from the dialogs' today, LocalDate), the YES key to
// confirm, and the electronic check by a scanned QR code with its refusal.
class AgeRestrictionWidget : public QWidget
{
    Q_OBJECT

public:
    enum { MinimumAge = 18 };

    explicit AgeRestrictionWidget(QWidget *parent = nullptr);

    void setRequest(const QString &goodsName);
    void requestVerification(const QString &scanned);
    void setQrText(const QString &text);
    void resetQrText();

    QString mainText() const;
    QString qrText() const;

signals:
    void ageApproved();
    void MAXAgeVerifyRequest(QString sessionId);

public slots:
    void slotAffirm();

private:
    const QString m_checkText;
    const QString m_qrInstruction;
    QLabel *m_title = nullptr;
    QLabel *m_mainLabel = nullptr;
    QLabel *m_qrLabel = nullptr;
    DblHTextLabel *m_yesLegend = nullptr;
    DblHTextLabel *m_cancelLegend = nullptr;
};
