#pragma once

#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

// Runs a screenshot program (under xvfb-run when there is one, for the real
// fonts) that writes "<name>.png" for each name into folder, and checks that
// each picture was written, is a whole screen wide and shows more than one
// flat colour, and that the texts written beside it ("<name>.txt", one a
// line) hold the ones expected of it, each within one of them.
inline void checkScreenshotProgram(const QString &program, const QString &folder, const QStringList &names,
                                   const QMap<QString, QStringList> &expected = {})
{
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    for (const QString &name : names)
        for (const char *kind : {".png", ".txt"})
            QFile::remove(folder + QLatin1Char('/') + name + QLatin1String(kind));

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
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height() && colours.size() < 3; y += 3)
            for (int x = 0; x < picture.width() && colours.size() < 3; x += 3)
                colours.insert(picture.pixel(x, y));
        EXPECT_GE(colours.size(), 3) << name.toStdString();
        QFile list(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << name.toStdString() << ": no texts";
        const QStringList texts = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_FALSE(texts.isEmpty()) << name.toStdString() << ": no texts";
        for (const QString &text : expected.value(name))
            EXPECT_FALSE(texts.filter(text).isEmpty()) << name.toStdString() << " does not show \"" << text.toStdString()
                                              << "\": " << texts.join(QStringLiteral(" | ")).toStdString();
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_TRUE(names.contains(it.key())) << "no picture " << it.key().toStdString() << " is checked";
}
