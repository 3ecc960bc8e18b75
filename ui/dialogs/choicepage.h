#pragma once

#include <QList>
#include <QWidget>

class DblHTextLabel;
class FlatTextLabel;
class QVBoxLayout;

// A page that offers its choices as big buttons under a title (the price
// choice and the favourites): the first ten have the digit keys "1" ... "9",
// "0", Up and Down move the frame round the list, the product-code keys
// (Enter) and a click run the framed or clicked button's action.
class ChoicePage : public QWidget
{
    Q_OBJECT

public:
    QList<DblHTextLabel *> buttons() const { return m_buttons; }
    int currentButton() const { return m_current; }

    // The digit key of position p; none from p = 10 on.
    static QString digit(int position);

public slots:
    void slotNext();
    void slotPrevious();
    void slotSelect();
    void slotClicked();
    // Any trigger of a button's action (its digit, a click or Enter): what
    // each page does with the chosen button.
    virtual void slotAction() = 0;
    void slotBack();

protected:
    ChoicePage(const QString &title, QWidget *parent);

    QVBoxLayout *mainLayout() const { return m_mainLayout; }
    // Deletes the buttons; the next one added is at position 0 again.
    void clearButtons();
    // A button at the next position, inside container; the caller places
    // it in a layout.
    DblHTextLabel *addButton(const QString &text, QWidget *container);
    // Moves the frame to button i.
    virtual void select(int i);
    // The button whose action runs the current slotAction, if any.
    DblHTextLabel *triggeredButton() const;

private:

    QVBoxLayout *m_mainLayout = nullptr;
    FlatTextLabel *m_title = nullptr;
    QList<DblHTextLabel *> m_buttons;
    int m_current = 0;
};
