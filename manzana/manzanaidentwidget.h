#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The card holder check: name and age, the warning and the service's
// coloured status block; the cashier confirms or refuses.
class ManzanaIdentWidget : public QWidget
{
    Q_OBJECT

public:
    ManzanaIdentWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool withButtons = false);

    // Style of the page's labels: background, text colour, point size.
    static QString labelStyle(const QString &background, const QString &colour, int size);

    void setHeaderText(const QString &text);
    void setMessageText(const QString &text);
    void setRejectButtonText(const QString &text);
    void setAffirmButton(int key, const QString &text);
    void setStatus(const QString &text, const QString &background, const QString &colour, int size);
    void showStatus();
    void hideStatus();

    QLabel *headerLabel() const { return m_header; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *rejectButton() const { return m_reject; }
    QPushButton *affirmButton() const { return m_affirm; }
    int affirmKey() const { return m_affirmKey; }
    // The warning's point size now: 20 unless its lines need less to fit.
    int messagePointSize() const { return m_messageSize; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotBack();
    void slotNext();

signals:
    void signalAffirm();
    void signalReject();

private:
    const bool withButtons;
    int m_affirmKey = Qt::Key_unknown;
    QLabel *m_header = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_reject = nullptr;
    QPushButton *m_affirm = nullptr;
    int m_messageSize = 0;

    void setMessageSize(int size);
    // The largest size, up to 20 points, at which the whole warning fits its label.
    void fitMessage();
};
