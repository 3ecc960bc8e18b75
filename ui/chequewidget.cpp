#include "ui/chequewidget.h"

#include "ui/models/chequeproxymodel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

ChequeWidget::ChequeWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // Quantities also travel through queued connections and signal spies.
    qRegisterMetaType<Quantity>("Quantity");
}

void ChequeWidget::setFontSize(int pointSize)
{
    QFont f = font();
    f.setPointSize(pointSize);
    setFont(f);
    refreshLayout();
}

void ChequeWidget::fitColumns(QTableView *table, ChequeProxyModel *proxy)
{
    if (!table || !proxy)
        return;
    const int n = proxy->columnCount();
    const QFontMetrics metrics(font());
    QVector<int> textWidth(n);
    int sumText = 0;
    int sumWeight = 0;
    for (int i = 0; i < n; ++i) {
        textWidth[i] = metrics.horizontalAdvance(proxy->columnWidthTemplate(i) + QLatin1Char('X'));
        sumText += textWidth[i];
        sumWeight += proxy->columnStretch(i);
    }
    const int verticalHeader = !table->verticalHeader()->isHidden() ? table->verticalHeader()->width() : 0;
    const int freeWidth = table->width() - verticalHeader - sumText;
    float factor = 1.0f;
    if (sumWeight != 0)
        factor = float(freeWidth) / float(sumWeight);
    for (int i = 0; i < n; ++i) {
        const int width = int(float(textWidth[i]) + float(proxy->columnStretch(i)) * factor);
        // A table narrower than its samples: no column shrinks below one
        // character, so every column can still be seen.
        table->setColumnWidth(i, qMax(width, metrics.horizontalAdvance(QLatin1Char('X'))));
    }
}
