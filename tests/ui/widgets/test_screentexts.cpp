// The label parts a painted screen names for the picture check: each part
// by its caption or its label's name, with the box its text is drawn in,
// in the coordinates of the widget holding the screen.

#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/screentexts.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ScreenParts, EachPartIsNamedAndPlacedInTheWindow)
{
    QWidget window;
    auto *screen = new QWidget(&window);
    screen->setGeometry(10, 20, 400, 300);
    auto *total = new DblVTextLabel(QStringLiteral("451.92"), QStringLiteral("ИТОГ"), screen);
    total->setMargin(4);
    total->setOrder(false);
    total->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setGeometry(30, 40, 200, 80);
    auto *change = new FlatTextLabel(QStringLiteral("Всего получено :  500.00"), screen);
    change->setObjectName(QStringLiteral("message"));
    change->setFrame(0);
    change->setMargin(true);
    change->setGeometry(0, 200, 300, 40);
    auto *hidden = new DblHTextLabel(QStringLiteral("Получено : Наличными"), QStringLiteral("0.00"), screen);
    hidden->hide();
    window.resize(500, 400);

    QRect label, head;
    total->partRects(&label, &head);
    const QStringList parts = screentexts::parts(screen, &window);
    const QStringList expected = {
        QStringLiteral("ИТОГ=451.92@%1,%2,%3,%4,L")
            .arg(10 + 30 + label.x() + 4)
            .arg(20 + 40 + label.y() + 4)
            .arg(label.width() - 8)
            .arg(label.height() - 8),
        QStringLiteral("451.92=ИТОГ@%1,%2,%3,%4,LR")
            .arg(10 + 30 + head.x() + 4)
            .arg(20 + 40 + head.y() + 4)
            .arg(head.width() - 8)
            .arg(head.height() - 8),
        // Its frame 0, margin 1; the frame rectangle ends a pixel inside.
        QStringLiteral("message=Всего получено : 500.00@11,221,297,37,LR"),
    };
    EXPECT_EQ(parts, expected);
    EXPECT_TRUE(screentexts::parts(&window, screen).isEmpty()) << "an origin outside the screen";
}

} // namespace
