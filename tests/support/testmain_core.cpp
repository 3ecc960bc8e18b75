/*
 * Runs the linked tests under a console Qt application, noting its own process first.
 */
#include "support/testsupport.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testsupport::notePid(QCoreApplication::applicationPid());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
