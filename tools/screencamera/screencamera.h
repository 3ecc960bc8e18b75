#pragma once

#include "ui/widgets/screentexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTextStream>
#include <QWidget>

// Draws a screen as the cashier sees it into "<name>.png" of a folder, with
// the texts it shows, one a line, in "<name>.txt" beside it, and says on
// standard output which file it wrote or failed to write.
class ScreenCamera
{
public:
    // The cash desk's screen without the task bar.
    static QSize screenSize() { return QSize(1024, 728); }

    explicit ScreenCamera(const QString &folder) : m_dir(folder) {}

    // The popup windows the screen shows are painted on top; the screen
    // stands at the top-left corner, as the main window does.
    bool shoot(const QString &name, QWidget &screen, const QSize &size = screenSize(),
               const QList<QWidget *> &popups = {})
    {
        screen.resize(size);
        screen.move(0, 0);
        screen.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QPixmap picture = screen.grab();
        QPainter painter(&picture);
        for (QWidget *popup : popups)
            if (popup->isVisible())
                painter.drawPixmap(screen.mapFromGlobal(popup->pos()), popup->grab());
        painter.end();
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        QStringList texts = screentexts::visible(&screen);
        for (QWidget *popup : popups)
            if (popup->isVisible())
                texts << screentexts::visible(popup);
        QFile list(m_dir.filePath(name + QStringLiteral(".txt")));
        const bool ok = picture.save(path) && list.open(QIODevice::WriteOnly | QIODevice::Truncate)
                        && list.write((texts.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) > 0;
        QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << '\n';
        screen.hide();
        return ok;
    }
    bool shoot(const QString &name, QWidget &screen, const QList<QWidget *> &popups)
    {
        return shoot(name, screen, screenSize(), popups);
    }

private:
    QDir m_dir;
};
