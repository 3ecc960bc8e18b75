#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

// The review pictures of the sale screens: the program draws every screen in
// each layout; here only that each picture was written and shows a screen.
TEST(SaleScreenshots, EveryScreenIsDrawnIntoAPicture)
{
    const QString binary = QStringLiteral(VENDRA_TEST_BINARY_DIR);
    const QString program = binary + QStringLiteral("/tools/screenshots/vendra_screenshots");
    const QString folder = binary + QStringLiteral("/screenshots");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();

    QStringList names = {
        "login",         "statusbar",    "statusbar_progress", "cheque_usual",    "cheque_touch",
        "cheque_touch_1", "cheque_zk2w", "message_usual",      "message_touch",   "message_zk2w",
        "message_mark",  "message_auth", "close_usual",        "close_touch",     "close_zk2w",
        "cashinout_usual", "cashinout_touch", "cashinout_zk2w",
    };
    for (const char *mode : {"usual", "touch"}) {
        for (const char *screen : {"cheque", "reports", "exit", "refund", "receiptact", "egais", "cardpayment", "busy"})
            names << QStringLiteral("window_%1_%2").arg(QLatin1String(screen), QLatin1String(mode));
    }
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
