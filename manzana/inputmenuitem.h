#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

// A framed row of a caption and an input line; the line takes the focus.
class InputMenuItem : public QFrame
{
    Q_OBJECT

public:
    explicit InputMenuItem(const QString &caption, QWidget *parent = nullptr);

    void installLineEditFilter(QObject *filter);
    QString text() const;
    QLineEdit *lineEdit() const { return m_edit; }

private:
    QLabel *m_caption = nullptr;
    QLineEdit *m_edit = nullptr;
};
