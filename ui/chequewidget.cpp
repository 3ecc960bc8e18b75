#include "ui/chequewidget.h"

#include "ui/models/chequeproxymodel.h"
#include "ui/widgets/teardown.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

ChequeWidget::ChequeWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // Quantities also travel through queued connections and signal spies.
    qRegisterMetaType<Quantity>("Quantity");
}

ChequeWidget::~ChequeWidget()
{
    // The header, the keypad and the lines, deleted after this body, no
    // longer reach the screen's signals.
    teardown::disconnectChildren(this);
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
    if (font() != m_measuredFont) {
        m_measuredFont = font();
        m_sampleWidths.clear();
    }
    QVector<int> textWidth(n);
    int sumText = 0;
    int sumWeight = 0;
    for (int i = 0; i < n; ++i) {
        const QString sample = proxy->columnWidthTemplate(i) + QLatin1Char('X');
        auto width = m_sampleWidths.constFind(sample);
        if (width == m_sampleWidths.constEnd())
            width = m_sampleWidths.insert(sample, metrics.horizontalAdvance(sample));
        textWidth[i] = width.value();
        sumText += textWidth[i];
        sumWeight += proxy->columnStretch(i);
    }
    const int verticalHeader = !table->verticalHeader()->isHidden() ? table->verticalHeader()->width() : 0;
    // The lines' own area: without the frame, the line numbers and the
    // scroll bar that a receipt longer than the table shows.
    int area = table->width() - 2 * table->frameWidth() - verticalHeader;
    if (table->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        const QHeaderView *titles = table->horizontalHeader();
        const int linesHeight =
            table->height() - 2 * table->frameWidth() - (titles->isHidden() ? 0 : titles->sizeHint().height());
        if (proxy->rowCount() * table->verticalHeader()->defaultSectionSize() > linesHeight)
            area -= table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table->verticalScrollBar());
    }
    const int freeWidth = area - sumText;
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
