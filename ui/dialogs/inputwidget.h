#pragma once

#include <QWidget>

class FlatTextLabel;
class QAction;
class QLabel;
class QLineEdit;

// A one-line input with a caption; the main window takes gift-card numbers
// with it. Checking the value is the engine's task.
class InputWidget : public QWidget
{
    Q_OBJECT

public:
    // The same layout in every screen mode.
    InputWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags(), bool touch = false);

    void setCaption(const QString &caption);
    QString caption() const;
    void clear();
    // Puts a text (a scanned card) into the line without committing it.
    void setText(const QString &text);
    QString text() const;
    QLineEdit *inputLine() const { return m_input; }
    QAction *commitAction() const { return m_commitAction; }

signals:
    void signalCommited(QString value);

public slots:
    void slotCommit();

private:
    FlatTextLabel *m_title;
    QLabel *m_caption;
    QLineEdit *m_input;
    QAction *m_commitAction;
};
