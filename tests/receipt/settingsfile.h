#pragma once

#include "core/configfile.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

// Loads the INI text (UTF-8) as a settings file and hands the reader to read.
template <typename Read>
void readSettingsText(const char *ini, Read read)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("config.ini"));
    ASSERT_TRUE(testsupport::writeAll(path, QByteArray(ini)));
    ConfigFile config(QStringLiteral("UTF-8"));
    ASSERT_TRUE(config.init(path));
    read(config);
}
