/*
 * Runs the linked tests under a widgets application, defaulting to the offscreen platform, which
 * must be set before QApplication is constructed.
 */
#include "support/testsupport.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::notePid(QCoreApplication::applicationPid());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
