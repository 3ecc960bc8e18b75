#pragma once

#include <QFlags>
#include <QList>
#include <QWidget>

class NumPadWidget;
class QAbstractItemModel;
class QDataWidgetMapper;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QRegExpValidator;

// The amount page of a module dialogue: a read-only amount field ("0.00")
// typed one position at a time like a cash register's display, Up and Down
// to switch between paying nothing and the whole available amount, Enter to
// send the amount, and in the touch layouts an on-screen keypad. The page
// never holds the amount: each typed text goes out by
// signalUpdatePaymentAmount to the dialogue's data source, which limits it,
// and the field shows what the source's one-row model says. A module's page
// lays out its own labels and keeps its own texts, fonts and sizes.
class MoneyEntryWidget : public QWidget
{
    Q_OBJECT

public:
    // How a module's page takes its keys.
    enum Option {
        NoOption = 0x0,
        // The page's filter lets every key go on to the window as well.
        KeysGoOn = 0x1,
        // F5 sends the amount as Enter does.
        F5Sends = 0x2,
        // Each separator starts the amount again at 0.00, nothing highlighted.
        SeparatorRestarts = 0x4,
        // In the touch layouts the keypad types; the page leaves the keys alone.
        KeypadTypesInTouch = 0x8,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // Key presses of the page's screen: digits, ',' and '.', Return and
    // Enter, Up and Down; the typing does nothing while the entry is locked.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The typing starts anew (the next digit replaces the whole amount).
    void resetEntry();
    // The model says the amount can no longer change (a request runs, or
    // the payment was made).
    bool isEntryLocked() const;
    bool isTouch() const { return m_touch; }

    QLineEdit *entry() const { return m_entry; }
    // Null in the keyboard layout.
    NumPadWidget *keypad() const { return m_keypad; }
    QDataWidgetMapper *mapper() const { return m_mapper; }

public slots:
    // Sends the field's amount; an empty field sends nothing.
    void slotReturnPressed();
    // The source changed as a whole: the row is read again.
    virtual void slotInvalidate();
    // The mapper moved to a row.
    void dataChanged(int row);

signals:
    // Paying nothing or the whole available amount, the other one.
    void signalNext();
    void signalUpdatePaymentAmount(const QString &text);

protected:
    MoneyEntryWidget(QWidget *parent, Qt::WindowFlags flags, bool touch, Options options);

    // The field inside a frame of its own, whose "enabled" follows the
    // model's lock column; the field's text is bold, at pointSize unless 0.
    QFrame *createEntry(QWidget *parent, int pointSize);
    // The touch keypad in money mode, checked like the field.
    NumPadWidget *createKeypad(const QList<int> &buttons, int arrangement, QWidget *parent);
    // The boxed table of the page's figures: a caption spans the first two
    // of the seven shares, its figure or the field takes the last three.
    static QGridLayout *figureGrid(QFrame *frame);
    static void addFigureRow(QGridLayout *grid, int row, QWidget *caption, QWidget *figure);
    // The mapper on the model, the field on its amount column and the
    // frame on the lock column.
    void bindEntry(QAbstractItemModel *model, int amountColumn, int enabledColumn);

    // The typing itself; nothing while the entry is locked.
    void typeDigit(const QString &digit);
    void typeSeparator();
    void toggleAmount();
    // Up and Down's switch without asking the lock (a page's mode button).
    void switchAmount();
    // The keypad's whole text: the field shows it, or the available amount
    // when it asks for more, and the source is told.
    void takeKeypadNumber(const QString &typed, const QString &available);
    virtual bool exceedsAvailable(const QString &typed, const QString &available) const;

    // The highlight: the position the next digit goes to, or all.
    void selectTyped();
    void postKey(int key);
    // A touch button's key (Escape, F5) once the touch controls follow the lock.
    void leaveBy(int key);
    bool isTyping() const { return m_started; }

    // What Enter sends: the module's signal with the field's text.
    virtual void sendAmount(const QString &text) = 0;
    // The touch controls follow the lock after a row change.
    virtual void followLock() {}
    // The mapper on row 0 again, with every widget filled from the model.
    virtual void readRow();

private:
    bool takeKey(const QKeyEvent *key);

    const bool m_touch;
    const Options m_options;
    bool m_started = false;
    bool m_replaceWhole = true;
    // Characters from the end before which the next digit goes: 3 the whole
    // part, 2 the first decimal, 1 the second.
    int m_position = 3;
    QFrame *m_entryFrame = nullptr;
    QLineEdit *m_entry = nullptr;
    QRegExpValidator *m_validator = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    NumPadWidget *m_keypad = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MoneyEntryWidget::Options)
