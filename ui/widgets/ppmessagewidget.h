#pragma once

#include <QWidget>

class FlatTextLabel;
class QHBoxLayout;
class QPushButton;
class QTextEdit;

namespace arifmetika {

// The message page of the dialogue modules: a title, a read-only text and,
// when asked for, a cancel button and a "next" button that stand for keys.
// The page's owner hands it the key presses through eventFilter().
class PPMessageWidget : public QWidget
{
    Q_OBJECT

public:
    PPMessageWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool withButtons = false);

    void setMessage(const QString &text);
    QString message() const;
    void setTitle(const QString &text);
    QString title() const;
    // With buttons only: the key the next button posts; Qt::Key_unknown hides it.
    void setNextButton(int key, const QString &caption);
    void setCancelButtonText(const QString &caption);
    void setCancelButtonVisible(bool visible);

    bool hasButtons() const { return withButtons; }
    int nextKey() const { return m_nextKey; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *nextButton() const { return m_next; }
    QTextEdit *textView() const { return m_text; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotBack();
    void slotNext();

signals:
    void signalAffirm();
    void signalReject();

private:
    const bool withButtons;
    int m_nextKey = Qt::Key_unknown;
    FlatTextLabel *m_title = nullptr;
    QTextEdit *m_text = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_next = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;

    void postKey(int key);
};

} // namespace arifmetika
