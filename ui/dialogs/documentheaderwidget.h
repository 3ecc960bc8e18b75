#pragma once

#include <QWidget>

class ColumnProxyModel;
class QAbstractItemModel;
class QAction;
class QDataWidgetMapper;
class QItemSelectionModel;
class QPushButton;
class QTableView;
class ReceiptHeaderInfoWidget;

// The list of the documents a search found, with the current one's details
// above it. The models belong to the document search.
class DocumentHeaderWidget : public QWidget
{
    Q_OBJECT

public:
    DocumentHeaderWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags(), bool touch = false);

    // The column widths come from the proxy's width templates when it is a
    // column-picking proxy.
    void setModels(QAbstractItemModel *proxy, QItemSelectionModel *selection, QDataWidgetMapper *mapper);
    void releaseInput() {}

    QTableView *table() const { return m_table; }
    ReceiptHeaderInfoWidget *infoPanel() const { return m_info; }
    QAction *selectAction() const { return m_selectAction; }

    // Public so that the search can lay the columns out anew; takes a null event.
    void resizeEvent(QResizeEvent *event) override;

signals:
    void signalDocumentChosen(int row);

public slots:
    void slotActionSelect();
    void slotBegin();
    void slotUp();
    void slotDown();
    void slotEnd();
    void slotPageUp();
    void slotPageDown();
    void slotBack();

private:
    void selectRow(int row);
    void sendKeyToTable(int key);

    ReceiptHeaderInfoWidget *m_info;
    QTableView *m_table;
    QAbstractItemModel *m_model = nullptr;
    ColumnProxyModel *m_columns = nullptr;
    QAction *m_selectAction;
    const bool m_touch;
};
