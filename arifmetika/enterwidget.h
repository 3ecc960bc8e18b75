#pragma once

#include <QWidget>

class FlatTextLabel;
class QAbstractItemModel;
class QDataWidgetMapper;
class QLineEdit;

namespace arifmetika {

// The login page: the customer's code under the name of the chosen
// authorization method; Up and Down change the method.
class EnterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EnterWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setAuthModel(QAbstractItemModel *model);
    QLineEdit *inputLine() const { return m_input; }
    QString methodText() const;
    int methodRow() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotReturnPressed();

signals:
    void signalLogin(const QString &code, int method);
    void signalReject();

private:
    FlatTextLabel *m_method = nullptr;
    QLineEdit *m_input = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
};

} // namespace arifmetika
