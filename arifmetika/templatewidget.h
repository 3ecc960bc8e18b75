#pragma once

#include <QWidget>

class FlatTextLabel;
class QTableView;

namespace arifmetika {

// The customer's templates, to pay one or to choose one for deletion.
class TemplateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QTableView *table() const { return m_table; }
    QString titleText() const;
    void setDeleteMode(bool on);
    void grabInput();
    // The name column stretches, the amount takes what it needs.
    void fitColumns();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalChosenIndex(int row);
    void signalReject();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    FlatTextLabel *m_title = nullptr;
    QTableView *m_table = nullptr;
};

} // namespace arifmetika
