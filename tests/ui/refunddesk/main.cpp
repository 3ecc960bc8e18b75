// A desk with service payments in the folder given, on the settings found
// there, killed (SIGKILL) at a chosen step: it settles its payments as the
// cashier would (support: servicepaymentsettling.h) and dies right after
// the chosen durable change of the files (support/killingbackend.h),
// counted from the first return receipt's close ("close") or from its
// start ("start"). It prints "killed N" when it dies that way, "done N"
// with the steps it made when it settled everything first.
// Usage: refunddesk FOLDER CA_FILE KILL_AFTER close|start

#include "../deskdata.h"
#include "../servicepaymentsettling.h"

#include "support/killingbackend.h"

#include "core/logwriter.h"
#include "platform/rootcertificates.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || !QDir::setCurrent(args.at(1)))
        return 2;
    LogWriter::setDirectory(QStringLiteral("log"));
    LogWriter::setProgramName(QStringLiteral("vendra"));
    LogWriter::setLevel(LOG_DEBG);
    // Only the test's own authority is trusted.
    platform::setRootCertificateStore([] { return QList<QSslCertificate>(); });
    killrun::KillingBackend killer(args.at(3).toInt());
    FileBackend::install(&killer);
    const bool fromStart = args.at(4) == QLatin1String("start");
    if (fromStart)
        killer.arm();

    Cash cash;
    cash.fileParser().holdBaseData(deskdata::goods());
    cash.fileParser().holdAuthData(deskdata::users());
    cash.arifmetikaModule().setCaCertificates(args.at(2));
    if (!cash.init(QStringLiteral("config.ini"), QString(), QString()))
        return 3;
    servicesettling::spin();
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    window.setCash(&cash);
    cash.setArifmetikaWidget(window.arifmetikaWidget());

    QString why;
    if (!servicesettling::settle(cash, window, [&killer] { killer.arm(); }, &why, 40000)) {
        std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
        return 4;
    }
    std::printf("done %d\n", killer.steps());
    std::fflush(stdout);
    QThreadPool::globalInstance()->waitForDone();
    FileBackend::install(nullptr);
    return 0;
}
