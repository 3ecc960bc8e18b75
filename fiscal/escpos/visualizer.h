#pragma once

#include <QWidget>

class QTextEdit;

namespace escpos {

// The on-screen paper of the test printer: each printed line as it is sent.
class Visualizer : public QWidget
{
    Q_OBJECT

public:
    explicit Visualizer(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QString plainText() const;

public slots:
    // One piece of preview HTML.
    void slotPrintText(const QString &text);

private:
    QTextEdit *m_text;
};

} // namespace escpos
