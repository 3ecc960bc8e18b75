#pragma once

#include <QWidget>

class FlatTextLabel;
class QLabel;

namespace arifmetika {

class PPExtMenuBlock;

// A yes/no page: a title, a question and two captions chosen by the caller.
class ConfirmWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ConfirmWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setQuestion(const QString &title, const QString &text, const QString &firstCaption,
                     const QString &secondCaption);
    void selectFirstItem();

    PPExtMenuBlock *menu() const { return m_menu; }
    QString titleText() const;
    QString questionText() const;

public slots:
    void slotDispatchSignals(int item);

signals:
    void signalAffirm();
    void signalReject();

private:
    FlatTextLabel *m_title = nullptr;
    QLabel *m_question = nullptr;
    PPExtMenuBlock *m_menu = nullptr;
};

} // namespace arifmetika
