#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

// The review pictures of the cashier dialogs: the program draws every dialog
// in its usual and touch layouts; here only that each picture was written
// and shows a screen.
TEST(DialogScreenshots, EveryDialogIsDrawnIntoAPicture)
{
    const QString binary = QStringLiteral(VENDRA_TEST_BINARY_DIR);
    const QString program = binary + QStringLiteral("/tools/dialogshots/vendra_dialogshots");
    const QString folder = binary + QStringLiteral("/screenshots/dialogs");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();

    const QStringList names = {
        "reference_usual",     "reference_touch",      "saleprice_usual",    "saleprice_touch",
        "salereturnprice_usual", "salereturnprice_touch", "saleretclose_usual", "saleretclose_touch",
        "favorites_usual",     "favorites_touch",      "productmark_usual",  "productmark_touch",
        "agerestriction",      "agerestriction_refused",
    };
    for (const QString &name : names)
        QFile::remove(folder + QLatin1Char('/') + name + QStringLiteral(".png"));

    QProcess run;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) {
        run.start(program, {folder});
    } else {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        run.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"), program,
                         folder});
    }
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();

    for (const QString &name : names) {
        const QImage picture(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_EQ(picture.width(), 1024) << name.toStdString();
        // A drawn screen has texts and frames, not one flat colour.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height() && colours.size() < 3; y += 3)
            for (int x = 0; x < picture.width() && colours.size() < 3; x += 3)
                colours.insert(picture.pixel(x, y));
        EXPECT_GE(colours.size(), 3) << name.toStdString();
    }
}
