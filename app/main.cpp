/*
 * Starts the cash desk program: it makes sure no other instance runs, opens the log, parses the
 * options, builds the Cash object and its window, and runs the event loop. The two are tied both
 * ways: the window gets the Cash pointer, while Cash gets five service widgets that belong to the
 * window, and two signals join them. Order matters here, since the version, the executable hash
 * and the working folder have to be set before Cash::init() opens its settings by relative name.
 */
#include "arifmetika/mainwidget.h"
#include "core/logwriter.h"
#include "core/filehelpers.h"
#include "core/singleinstance.h"
#include "core/startoptions.h"
#include "engine/cash.h"
#include "loyalty/mainwidget.h"
#include "loymax/mainwidget.h"
#include "manzana/mainwidget.h"
#include "supra/mainwidget.h"
#include "ui/cashmainwidget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>

namespace {

const int kTestWidth = 600;
const int kTestHeight = 440;

QString versionText()
{
    const QString built = QStringLiteral(VENDRA_VERSION_TEXT);
    if (!built.isEmpty())
        return built;
    return QStringLiteral("%1.%2.%3.%4").arg(2).arg(99).arg(9).arg(9);
}

void showSecondInstanceMessage()
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка запуска кассы."),
                    QStringLiteral("Обнаружен другой экземпляр кассы. Закройте предыдущий экземпляр или перезагрузите "
                                   "компьютер, прежде чем запускать кассу."));
    box.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // The screens grab the keyboard for the program only, as on the desk's
    // own system: under X no grab reaches the server, so another program
    // (a second start's message) still gets its keys.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_GRAB_SERVER"))
        qputenv("QT_XCB_NO_GRAB_SERVER", "1");
    QApplication app(argc, argv);

    // Checked before the logs are rotated, so a second start leaves the files of the running desk
    // alone.
    SingleInstance instance;
    if (!instance.start()) {
        // The semaphore stays held while the message is up, so a third start waits.
        showSecondInstanceMessage();
        instance.release();
        return 1;
    }

    const QString version = versionText();
    QCoreApplication::setApplicationVersion(QStringLiteral("%1 %2").arg(QStringLiteral("Win"), version));

    const QString logFolder = QStringLiteral("./log");
    misc::makePath(logFolder);
    // Rotation comes before the first writeLine(), so lines of this run don't land in a file that
    // is about to be rotated.
    for (const char *name : {"SENT", "RECV", "TEST", "vendra"})
        misc::rotateFile(logFolder, QLatin1String(name), QStringLiteral("log"));
    LogWriter::setDirectory(logFolder);
    LogWriter::setProgramName(QStringLiteral("vendra"));

    const QString main = QStringLiteral("main");
    LogWriter::writeLine(LOG_EMRG, main,
                         QStringLiteral("Vendra app started Ver : %1 (%2)")
                             .arg(QCoreApplication::applicationVersion(), QStringLiteral(__DATE__)));

    // The real executable, not argv[0], which may be a bare name found on PATH.
    const QString executable = QCoreApplication::applicationFilePath();
    const QString hash = misc::getFileHash(executable);
    LogWriter::writeLine(LOG_EMRG, main, QStringLiteral("Executable file hash: %1").arg(hash));

    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    // Settings, storage and later log lines are relative to the executable's folder.
    QDir::setCurrent(QFileInfo(executable).canonicalPath());

    const StartOptions options = StartOptions::parse(QCoreApplication::arguments());

    Cash cash;
    cash.setVerNumber(version);
    cash.setExecutableHash(hash);
    cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());

    // Declared after cash and so destroyed before it: the window does not outlive the object it
    // points to.
    CashMainWidget window(cash.cashMode(), nullptr, Qt::WindowFlags());
    window.setCash(&cash);
    cash.setArifmetikaWidget(window.arifmetikaWidget());
    cash.setManzanaWidget(window.manzanaWidget());
    cash.setLoyaltyWidget(window.loyaltyWidget());
    cash.setLoymaxWidget(window.loymaxWidget());
    cash.setSupraWidget(window.supraWidget());

    // Direct connections run the slot inside the emit, so the label is set, or the answer taken,
    // before the emitting code goes on.
    QObject::connect(&cash, qOverload<const QString &, int>(&Cash::setLoginLabel), &window, &CashMainWidget::setDenialLabel, Qt::DirectConnection);
    QObject::connect(&window, &CashMainWidget::signalRestrictChecked, &cash, &Cash::slotRestrictionAnswer,
                     Qt::DirectConnection);

    // The flags are set while the window is still hidden, because setWindowFlags() hides a visible
    // widget and it would need showing again.
    if (options.testMode)
        window.resize(kTestWidth, kTestHeight);
    else if (!options.noWindowManager)
        window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                              | Qt::BypassGraphicsProxyWidget);
    window.setWindowTitle(QStringLiteral("Tessaro Vendra"));

    if (options.testMode) {
        window.show();
        window.resize(kTestWidth, kTestHeight);
    } else {
        if (options.noWindowManager)
            window.show();
        else
            window.showFullScreen();
        // QRect::right() is left + width - 1, hence the + 1 below: a screen from 0 to 1023 gives a
        // width of 1024. Without a primary screen both sizes come to 0.
        const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
        window.setFixedSize(screen.right() - screen.left() + 1, screen.bottom() - screen.top() + 1);
        window.move(0, 0);
    }

    window.activateWindow();
    window.setFocus();
    window.enterScreen(window.currentIndex());

    // Passed on after the first screen has been entered, so the login meets a window that is
    // already set up.
    if (!options.authArgument.isEmpty())
        cash.externalAuth(options.authArgument);

    return app.exec();
}
