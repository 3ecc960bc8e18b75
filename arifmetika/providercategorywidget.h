#pragma once

#include <QWidget>

class FlatTextLabel;
class QLineEdit;
class QTableView;

namespace arifmetika {

class EventFilter;

// The account number typed while the arrow keys move the category below;
// Return confirms both.
class ProviderCategoryWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProviderCategoryWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QLineEdit *accountLine() const { return m_account; }
    QTableView *table() const { return m_table; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalCategoryChosen(const QString &account, int row);
    void signalReject();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *m_account = nullptr;
    QTableView *m_table = nullptr;
    EventFilter *router = nullptr;
};

// The providers for the typed account and the chosen category.
class ProviderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProviderWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QTableView *table() const { return m_table; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalProviderChosen(int row);
    void signalReject();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTableView *m_table = nullptr;
};

// What both pages and the template page share: the title style and the
// one-column table's settings.
FlatTextLabel *makePageTitle(const QString &text, QWidget *parent);
QTableView *makeChoiceTable(QWidget *parent);
bool isRejectKey(int key);
bool isEnterKey(int key);

} // namespace arifmetika
