#pragma once

#include "ui/dialogs/localdate.h"

#include <gtest/gtest.h>

// Fixes the dialogs' "today" for one test and gives the system clock back after it.
class FixedToday : public ::testing::Test
{
protected:
    void setToday(const QDate &date)
    {
        LocalDate::setSource([date] { return date; });
    }
    void TearDown() override { LocalDate::setSource({}); }
};
