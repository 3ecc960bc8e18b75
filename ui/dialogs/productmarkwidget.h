#pragma once

#include <QRegExp>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// The mark input of marked goods: a scanned or typed mark is passed on only
// when the configured mark pattern matches the whole text.
class ProductMarkWidget : public QWidget
{
    Q_OBJECT

public:
    // What the input line takes; longer scanner data is cut to it.
    enum { MaxMarkLength = 158 };

    explicit ProductMarkWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    void setTitle(const QString &title);
    void setPrompt(const QString &prompt);
    // One regular expression (the configured patterns joined with "|").
    void setMarkPattern(const QString &pattern);
    void grabInput();
    void releaseInput();

    QString title() const;
    QString prompt() const;
    QLineEdit *input() const { return m_input; }
    QRegExp markPattern() const { return m_markPattern; }

signals:
    void signalProductMark(QString mark);

public slots:
    void markEntered();
    void slotScanner(const QString &data);

protected:
    void keyPressEvent(QKeyEvent *event) override;

    QVBoxLayout *mainLayout() const { return m_layout; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_prompt = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QLineEdit *m_input = nullptr;
    QRegExp m_markPattern;
    const QString m_logCategory;
};
