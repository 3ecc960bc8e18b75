#pragma once

#include "core/cashquantity.h"

#include <QWidget>

class DblVTextLabel;
class PopupWidget;
class QLabel;
class QLineEdit;
class ReferenceModel;

// The goods reference screen's search line with its caption and three
// counters; it recognises the quantity key typed in the line.
class ReferenceHeader : public QWidget
{
    Q_OBJECT

public:
    explicit ReferenceHeader(bool touchMode = false, QWidget *parent = nullptr);

    // The reference model whose row count "найдено" shows; not owned.
    void setModel(ReferenceModel *model);
    // "объём базы" shows the number; the line takes the focus.
    void setGoodsCount(int count);
    // "найдено" and "текущая запись" for the row at index.
    void showPosition(int index);

    QLineEdit *lineEdit() const { return m_line; }
    PopupWidget *popup() const { return m_popup; }
    QString goodsCountText() const;
    QString foundText() const;
    QString currentText() const;
    bool isTouchMode() const { return m_touchMode; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalQuantity(Quantity quantity);
    // Only edits by the user; a text set by the program stays quiet.
    void signalSearchTextChanged(QString text);
    void signalEditingFinished();

public slots:
    void slotTextChanged(const QString &text);

private:
    void takeQuantity(Quantity quantity);
    bool isQuantityKey(const QKeyEvent &event) const;

    QLabel *m_title = nullptr;
    QLabel *m_caption = nullptr;
    QLineEdit *m_line = nullptr;
    PopupWidget *m_popup = nullptr;
    DblVTextLabel *m_goodsCount = nullptr;
    DblVTextLabel *m_found = nullptr;
    DblVTextLabel *m_current = nullptr;
    ReferenceModel *m_model = nullptr;
    const bool m_touchMode;
};
