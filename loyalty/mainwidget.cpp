#include "loyalty/mainwidget.h"

namespace loyalty {

namespace {
constexpr int kPageCount = 3;
} // namespace

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : ModuleScreen(touch, parent, flags)
{
    for (int page = 0; page < kPageCount; ++page) {
        auto *widget = new QWidget;
        widget->setFocusPolicy(Qt::StrongFocus);
        addPage(widget);
    }
}

} // namespace loyalty
