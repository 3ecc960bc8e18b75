#pragma once

#include <QStringList>
#include <QWidget>

class AuthCodeTable;
class FlatTextLabel;
class QAction;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The message and confirmation screen: a caption, a text, up to two buttons
// and on request one input line (an excise mark, an authorization code or a
// free code). The answer is read from accepted() and the input texts after
// signalCloseMessageRequest(). One layout per screen mode derives from it.
class MessageWidget : public QWidget
{
    Q_OBJECT

public:
    enum AdditionalInput {
        AI_NONE = 0,
        AI_AUTH_CODE = 1,
        AI_EXCISE_MARK = 2,
        AI_PROMPT_ONLY = 3,
        AI_CODE = 4,
    };
    // Bits of the buttons mask.
    enum Button { FirstButton = 1, SecondButton = 2 };
    // The right that lets a cashier's code bypass a sale restriction.
    static constexpr int BYPASS_RIGHT_BIT = 18;

    explicit MessageWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    virtual void setMessage(const QString &caption, const QString &text, int buttons) = 0;
    virtual void setButton(int which, bool visible, const QString &buttonText, const QString &text) = 0;

    void setAdditionalInput(int mode);
    void setAuthInputEnabled(bool on);
    void setAuthInputVisible(bool on);
    void setAuthCodeTable(AuthCodeTable *table);
    void slotScanner(const QString &code);
    void grabInput();
    void releaseInput();

    bool accepted() const { return m_accepted; }
    QString inputText() const { return m_inputText; }
    QString freeInputText() const { return m_freeInputText; }
    int additionalInput() const { return m_additionalInput; }
    int buttons() const { return m_buttons; }

    // Index of the excise-mark pattern the text matches whole; -1 for none.
    static int matchesMarkPattern(const QString &text);
    static const QStringList &markPatterns();

    QString captionText() const;
    QString messageText() const;
    QLabel *promptLine() const { return promptLabel; }
    QLineEdit *markLine() const { return markEdit; }
    QLineEdit *codeLine() const { return freeEdit; }
    QLineEdit *authLine() const { return authEdit; }
    QLabel *authCaption() const { return authLabel; }
    QAction *yesAction() const { return m_yesAction; }

    QSize sizeHint() const override { return QSize(600, 400); }

signals:
    void signalCloseMessageRequest();
    void signalDenial();

public slots:
    void slotAffirm();
    void slotDenial();
    virtual void back() {}

protected:
    void setCaptionAndText(const QString &caption, const QString &text);
    void setButtonsMask(int mask) { m_buttons = mask; }
    void setAccepted(bool on) { m_accepted = on; }
    // The layouts append their buttons here.
    QVBoxLayout *screenLayout() const { return mainLayout; }

private:
    void showRefusedMark(const QString &text);

    FlatTextLabel *captionLabel = nullptr;
    QLabel *textLabel = nullptr;
    QLabel *promptLabel = nullptr;
    QLineEdit *markEdit = nullptr;
    QLabel *authLabel = nullptr;
    QLineEdit *authEdit = nullptr;
    QLineEdit *freeEdit = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    QAction *m_yesAction = nullptr;
    AuthCodeTable *authTable = nullptr;
    int m_buttons = 0;
    bool m_accepted = false;
    int m_additionalInput = AI_NONE;
    bool authInputEnabled = false;
    QString m_inputText;
    QString m_freeInputText;
};
