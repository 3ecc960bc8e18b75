#pragma once

#include <QList>
#include <QWidget>

class InputMenuItem;
class QFrame;
class QLabel;

namespace manzana {

// Card replacement: the old and the new number and the request row,
// moved through with Up and Down; Enter on the request row asks for it.
class CardChangeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CardChangeWidget(QWidget *parent = nullptr);

    void reset();
    int currentIndex() const { return m_current; }
    InputMenuItem *oldCard() const { return m_old; }
    InputMenuItem *newCard() const { return m_new; }
    QLabel *requestRow() const { return m_request; }
    // The highlighted row.
    int highlightedRow() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void toNext();
    void toPrev();
    void selectItem(int i);

signals:
    void cardChangeSignal(const QString &cardOld, const QString &cardNew);

private:
    enum Row { OldCardRow = 0, NewCardRow, RequestRow };

    InputMenuItem *m_old = nullptr;
    InputMenuItem *m_new = nullptr;
    QLabel *m_request = nullptr;
    QList<QFrame *> m_rows;
    int m_current = 0;
};

} // namespace manzana
