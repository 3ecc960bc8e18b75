/*
 * Puts a FiscalPrinter on top of a FakeFiscal driver, so a test can drive the front and look at
 * two records: the signals, logged as short texts in events, and the tasks still queued, read
 * through taskLabels(). The constructor registers the creator, initialises the front and then
 * connects the log, so signals sent during init() leave no entry.
 */
#pragma once

#include "fakefiscal.h"

#include "fiscal/fiscalprinter.h"
#include "support/testsupport.h"

#include <QStringList>

// A front with a recording fake driver of the given type, and a log of the
// front's signals in the order they came.
struct FrontFixture
{
    explicit FrontFixture(int type = FPT_SHTRIH, const QString &typeName = QStringLiteral("SHTRIHM"))
    {
        // The lambda keeps this and writes to fake, so the fixture must stay where it was built.
        front.setDriverCreator(typeName, [this, type](bool, const QString &folder, const QString &) {
            fake = new FakeFiscal(folder, type);
            return fake;
        });
        front.init(typeName, QStringLiteral("MODEL"), QStringLiteral("/dev/ttyS0"), 115200, false, dir.path());
        QObject::connect(&front, &FiscalPrinter::commandDone, [this](int c) { events << QStringLiteral("done %1").arg(c); });
        QObject::connect(&front, &FiscalPrinter::setRange,
                         [this](int max, int min) { events << QStringLiteral("range %1 %2").arg(max).arg(min); });
        QObject::connect(&front, &FiscalPrinter::setValue, [this](int v) { events << QStringLiteral("value %1").arg(v); });
        // The free text is filled in after the number; the other way round, a "%1" inside the text
        // would swallow the number.
        QObject::connect(&front, &FiscalPrinter::setErrMessage,
                         [this](const QString &t, int ms) { events << QStringLiteral("error %1 %2").arg(ms).arg(t); });
        QObject::connect(&front, &FiscalPrinter::setPrinterNotReadyMsg,
                         [this](const QString &t) { events << QStringLiteral("notready %1").arg(t); });
    }

    // Labels of every queued task, one text per task.
    QStringList taskLabels() const;

    // Declared before front, so it outlives the printer that was given its path.
    testsupport::ScratchDir dir;
    FiscalPrinter front;
    FakeFiscal *fake = nullptr;
    QStringList events;
};

inline QStringList FrontFixture::taskLabels() const
{
    QStringList out;
    for (const FiscalCommandList &task : front.tasks())
        out << FakeFiscal::labels(task).join(QLatin1Char('|'));
    return out;
}
