#pragma once

#include "fiscal/escpos/fiscal.h"
#include "support/testsupport.h"

#include <QList>

#include <gtest/gtest.h>

#include <memory>

// The bytes of each command of a list.
inline QList<QByteArray> commandBytes(const FiscalCommandList &list)
{
    QList<QByteArray> out;
    char buffer[escpos::Exchange::kWriteBufferSize];
    for (int i = 0; i < list.size(); ++i) {
        const int n = list.at(i)->getCmdBuffer(buffer, int(sizeof buffer));
        out << QByteArray(buffer, qMax(n, 0));
    }
    return out;
}

// The text lines a list prints, decoded with the codec (control bytes dropped).
QStringList printedLines(const FiscalCommandList &list, const char *codec = "IBM 866");

// An ESC/POS driver on its own scratch storage, with a chosen model.
class EscposDriverTest : public ::testing::Test
{
protected:
    std::unique_ptr<escpos::Fiscal> makeDriver(const QString &model, bool debug = false)
    {
        auto d = std::make_unique<escpos::Fiscal>(debug, dir.file(QStringLiteral("storage/fiscal")),
                                                  dir.file(QStringLiteral("storage/fp_escpos")));
        if (!model.isEmpty()) {
            EXPECT_TRUE(d->initModel(model));
        }
        return d;
    }
    QString countersName() const { return dir.file(QStringLiteral("storage/fp_escpos")); }

    testsupport::ScratchDir dir;
};
