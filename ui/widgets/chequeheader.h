#pragma once

#include "core/cashquantity.h"

#include <QSet>
#include <QWidget>

class DblVTextLabel;
class FlatTextLabel;
class QAction;
class QDataWidgetMapper;
class QLabel;
class QLineEdit;
class QRegExpValidator;

// The working area of the keyboard receipt screen: the code entry line, the
// last code and the info line, the pending quantity, subtotal, discount and
// total, the operation and the cashier. The values come through the
// engine's mappers; the line turns the cashier's keys into codes and
// quantities.
class ChequeHeader : public QWidget
{
    Q_OBJECT

public:
    explicit ChequeHeader(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~ChequeHeader() override;

    // Header mapper columns 5 total, 3 subtotal, 4 discount, 2 quantity,
    // 0 last code, 1 info, 6 operation; user mapper 0 category, 1 operator.
    void setModels(QDataWidgetMapper *header, QDataWidgetMapper *user);
    void grabInput();
    void releaseInput();
    void clearInput();
    // A receiver of signalKeyboardEvent took the key as a hot key.
    void markInputConsumed() { inputConsumed = true; }
    // Off removes the validator; on again only sets the flag.
    void setEditValidateInput(bool on);
    void setEditValidatorPattern(const QSet<QString> &patterns);
    void addEditValidatorPattern(const QString &pattern);

    QSize sizeHint() const override { return QSize(600, 32); }

    QLineEdit *codeEdit() const { return m_codeEdit; }
    QRegExpValidator *validator() const { return m_validator; }
    DblVTextLabel *totalLabel() const { return m_totalLabel; }
    DblVTextLabel *subtotalLabel() const { return m_subtotalLabel; }
    DblVTextLabel *discountLabel() const { return m_discountLabel; }
    DblVTextLabel *quantityLabel() const { return m_quantityLabel; }
    FlatTextLabel *categoryLabel() const { return m_categoryLabel; }
    FlatTextLabel *operatorLabel() const { return m_operatorLabel; }
    FlatTextLabel *lastCodeLabel() const { return m_lastCodeLabel; }
    FlatTextLabel *infoLabel() const { return m_infoLabel; }
    FlatTextLabel *operationLabel() const { return m_operationLabel; }

signals:
    void getWeight();
    void signalSupra();
    void signalQuantity(Quantity quantity);
    void signalCode(QString code);
    void signalKeyboardEvent(QEvent *event);

public slots:
    void editingFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isQuantityKey(const QKeyEvent &event) const;
    // True when the key was taken as the quantity key.
    bool takeQuantity();

    DblVTextLabel *m_totalLabel = nullptr;
    DblVTextLabel *m_subtotalLabel = nullptr;
    DblVTextLabel *m_discountLabel = nullptr;
    DblVTextLabel *m_quantityLabel = nullptr;
    FlatTextLabel *m_categoryLabel = nullptr;
    FlatTextLabel *m_operatorLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLineEdit *m_codeEdit = nullptr;
    FlatTextLabel *m_lastCodeLabel = nullptr;
    FlatTextLabel *m_infoLabel = nullptr;
    FlatTextLabel *m_operationLabel = nullptr;
    QAction *quantityAction = nullptr;
    QAction *weightAction = nullptr;
    QAction *supraAction = nullptr;
    QRegExpValidator *m_validator = nullptr;
    bool inputConsumed = false;
    bool validateInput = true;
};
