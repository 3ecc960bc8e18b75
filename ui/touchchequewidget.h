#pragma once

#include "ui/chequewidget.h"

#include <QList>
#include <QMap>

class DblVTextLabel;
class FlatTextLabel;
class NumPadWidget;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QRegExpValidator;
class QVBoxLayout;

// What the touch-style receipt layouts share: the receipt table, the totals
// in large figures, the cashier, the code line filled from the on-screen
// keypad, and the receipt screen's interface as a touch layout answers it.
// Each layout places these widgets itself.
class TouchChequeWidget : public ChequeWidget
{
    Q_OBJECT

public:
    void scrollToLastItem() override {}
    void refreshLayout() override;
    void grabInput() override;
    void releaseInput() override;
    void clearInput() override;
    // The digits of a code or a quantity, or any of the patterns; any case.
    void setEditValidatorPattern(const QSet<QString> &patterns) override;
    void addEditValidatorPattern(const QString &pattern) override;
    // The validator is always in force on a touch layout.
    void setEditValidateInput(bool) override {}
    void loadCatalog(PictureStore *, GoodsCatalogue *) override {}
    void markInputConsumed() override { inputConsumed = true; }
    void showSupraButton() override {}
    void showManzanaButton() override {}

    QTableView *chequeTable() const { return table; }
    QLineEdit *codeLine() const { return codeEdit; }
    QRegExpValidator *codeValidator() const { return validator; }
    NumPadWidget *numPad() const { return keypad; }
    DblVTextLabel *totalTextLabel() const { return totalLabel; }
    DblVTextLabel *discountTextLabel() const { return discountLabel; }
    DblVTextLabel *quantityTextLabel() const { return quantityLabel; }
    FlatTextLabel *categoryTextLabel() const { return categoryLabel; }
    FlatTextLabel *operatorTextLabel() const { return operatorLabel; }
    QLabel *modeTextLabel() const { return modeLabel; }
    // The layout's function button of that text; null when it has none.
    QPushButton *functionButton(const QString &text) const { return functionButtons.value(text); }

public slots:
    void setModels(ChequeProxyModel *proxy = nullptr, QItemSelectionModel *selmodel = nullptr,
                   QDataWidgetMapper *hdr = nullptr, QDataWidgetMapper *ftr = nullptr,
                   QDataWidgetMapper *usr = nullptr) override;
    void setFooterVisible(bool, bool = false) override {}
    void setVerticalHeaderVisible(bool = false) override {}
    void clearFooter() override;

protected slots:
    void slotChangeCurrentNumber(QString text) override;
    // The previous and the next receipt line, wrapping at both ends.
    void upSlot();
    void downSlot();
    // The code line read as a quantity (empty: one unit).
    void qty();
    void selectedNewRow(const QModelIndex &index);

protected:
    // A checked code line forwards its events and takes the validator;
    // the ZK2W line takes any text and forwards nothing.
    TouchChequeWidget(const QList<int> &keypadButtons, int keypadArrangement, bool checkedInput, QWidget *parent);

    enum ButtonColour { Blue, Green, Orange, Red, Lime, NoColour };
    // A function button of the layout, kept under its text.
    QPushButton *makeTouchButton(const QString &text, ButtonColour colour, int minimumHeight = 60);
    // The goods code of a receipt line: the line model's first column, the
    // article, whichever columns the view shows; empty without that line.
    QString lineCode(int row) const;
    // Connects the function buttons made so far that emit a receipt
    // screen signal, and the quantity and line arrows, except those the
    // layout connects to its own slots.
    void connectSignalButtons(const QSet<QString> &ownSlots = QSet<QString>());
    // Clears the code line and the keypad's number.
    void clearEntry();

    // Widgets one under another, or side by side.
    static QVBoxLayout *columnOf(const QList<QWidget *> &widgets);
    static QHBoxLayout *rowOf(const QList<QWidget *> &widgets);

    // The cashier's name and category side by side.
    QBoxLayout *cashierRow() const;
    // Quantity, discount, total; ZK2W shows them the other way round.
    QBoxLayout *totalsRow(bool totalFirst) const;
    // The screen's main layout, without margins or spacing, around the
    // layout's own content.
    void installScreenLayout(QLayout *content);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The lines' height and wrapping for the table's room and font.
    void fitLines();
    void resizeEvent(QResizeEvent *event) override;

    QTableView *table = nullptr;
    ChequeProxyModel *proxy = nullptr;
    DblVTextLabel *totalLabel = nullptr;
    DblVTextLabel *discountLabel = nullptr;
    DblVTextLabel *quantityLabel = nullptr;
    FlatTextLabel *categoryLabel = nullptr;
    FlatTextLabel *operatorLabel = nullptr;
    QLabel *modeLabel = nullptr;
    QLineEdit *codeEdit = nullptr;
    QRegExpValidator *validator = nullptr;
    NumPadWidget *keypad = nullptr;
    bool inputConsumed = false;
    QMap<QString, QPushButton *> functionButtons;

private:
    void selectLine(int row);

    const bool checkedInput;
};
