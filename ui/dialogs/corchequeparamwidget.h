#pragma once

#include "ui/dialogs/listspinner.h"

#include <QMap>
#include <QWidget>

class FlatTextLabel;
class FramedLabel;
class QLineEdit;

// The type of a correction receipt and the fiscal sign of the receipt it corrects.
class CorChequeParamWidget : public QWidget
{
    Q_OBJECT

public:
    enum CorrectionType { CorrectionIncome = 0, CorrectionIncomeRefund = 1 };
    enum { FiscalSignLength = 10 };

    explicit CorChequeParamWidget(QWidget *parent = nullptr);

    // Exactly ten digits.
    static bool isFiscalSign(const QString &text);

    void grabInput();
    // The chosen type stays.
    void reset();

    QString typeText() const;
    QString errorText() const;
    QLineEdit *inputLine() const { return m_input; }
    FramedLabel *typeFrame() const { return m_typeFrame; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalEditingFinished(int corType, QString fp);

public slots:
    void slotUp();
    void slotDown();
    void slotEditingFinished();

private:
    ListSpinner m_type;
    FramedLabel *m_typeFrame;
    FlatTextLabel *m_caption;
    FlatTextLabel *m_title;
    FlatTextLabel *m_error;
    QLineEdit *m_input;
    QMap<int, QString> m_types;
};
