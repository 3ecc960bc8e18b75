#pragma once

#include <QString>

class AbstractFiscal;

// Traces bytes of a driver's exchange as one DEBG line "caption: 02 31 03"
// (source "FISCAL_DEBUG") while the driver's debug flag is set; an empty
// caption leaves the line without it. Returns count.
int fiscalDebugDump(const AbstractFiscal &driver, const QString &caption, const char *bytes, int count);
// The trace text itself.
QString fiscalDebugText(const QString &caption, const char *bytes, int count);
