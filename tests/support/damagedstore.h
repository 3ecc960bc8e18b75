#pragma once

// The shared recovery of a module's record store when no generation reads
// whole: the damaged files go aside and stay as they were while the store
// saves on.

#include "core/basestoring.h"
#include "support/recordfiles.h"

#include <functional>

#include <gtest/gtest.h>

namespace testsupport {

// The store in folder has saved at least twice. Cuts every generation,
// has reopen() load it again (the caller checks what it loaded), then saves
// through every generation twice over. Call under ASSERT_NO_FATAL_FAILURE.
inline void expectDamageSetAsideAndKept(const QString &folder, const std::function<void()> &reopen,
                                        const std::function<bool()> &save)
{
    ASSERT_TRUE(damageEveryGeneration(folder));
    const auto damaged = recordDataFiles(folder);
    reopen();
    const auto aside = setAsideFiles(folder);
    ASSERT_GT(aside.size(), damaged.size()) << "the data files and the index";
    for (const QByteArray &bytes : damaged)
        EXPECT_TRUE(aside.values().contains(bytes));
    for (int i = 0; i < 2 * BaseStoring::kGenerations; ++i)
        ASSERT_TRUE(save());
    EXPECT_EQ(setAsideFiles(folder), aside);
}

} // namespace testsupport
