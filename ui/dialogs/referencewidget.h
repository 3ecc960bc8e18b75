#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QModelIndex>
#include <QWidget>

class EditTableEventsDispatcher;
class PopupAdd;
class QItemSelectionModel;
class QPushButton;
class QTableView;
class QTimer;
class QVBoxLayout;
class ReferenceFooter;
class ReferenceHeader;
class ReferenceModel;
class ReferenceProxyModel;

// The goods reference screen: a search line, the found goods in the columns
// the settings choose, the current product's details and, in the touch
// layouts, navigation buttons and an add popup. The engine searches and owns
// the result list; the page only asks and shows.
class ReferenceWidget : public QWidget
{
    Q_OBJECT

public:
    enum { LiveSearchDelayMs = 500 };

    explicit ReferenceWidget(QWidget *parent = nullptr, bool touchMode = false);

    void setModels(ReferenceModel *model, ReferenceProxyModel *proxy);
    void setFooterVisible(bool isVisible, bool onTop = false);
    void setVerticalHeaderVisible(bool isVisible = false);
    // A new search: empty line, the catalogue's size, the receipt's sum.
    void initReference(int goodsCount, const CashCurrency &receiptSum);

    // The goods code of the selected row, whatever columns are shown; empty
    // without a selection.
    QString selectedText() const;
    Quantity quantity() const { return m_quantity; }

    void activate();
    void deactivate();

    ReferenceHeader *header() const { return m_header; }
    ReferenceFooter *footer() const { return m_footer; }
    QTableView *table() const { return m_table; }
    PopupAdd *popupAdd() const { return m_popupAdd; }
    QTimer *liveSearchTimer() const { return m_liveSearchTimer; }
    QItemSelectionModel *selectionModel() const { return m_selection; }
    bool isTouchMode() const { return m_touchMode; }

    QSize sizeHint() const override;

signals:
    void referenceSearch(QString text);
    void signalQuantity(Quantity quantity);
    void signalAddItem();

public slots:
    void setReferenceSearchResult(int index, Quantity quantity);
    void slotSetQuantity(Quantity quantity);
    void searchFromEdit(const QString &text);
    void searchFromEdit();
    void slotLiveSearchTimeout();
    void searchFromKey(const QModelIndex &current, const QModelIndex &previous);
    void slotBegin();
    void slotUp();
    void slotDown();
    void slotEnd();
    void slotBack();
    void currentChanged(const QModelIndex &index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void resizeColumns();
    int currentRow() const;

    ReferenceHeader *m_header = nullptr;
    ReferenceFooter *m_footer = nullptr;
    QTableView *m_table = nullptr;
    PopupAdd *m_popupAdd = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_beginButton = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_endButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QVBoxLayout *m_layout = nullptr;
    ReferenceModel *m_model = nullptr;
    ReferenceProxyModel *m_proxy = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    EditTableEventsDispatcher *m_dispatcher = nullptr;
    const bool m_touchMode;
    Quantity m_quantity = Quantity(1000);
    QTimer *m_liveSearchTimer = nullptr;
};
