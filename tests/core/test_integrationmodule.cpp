/*
 * Drives a minimal subclass of IntegrationModule and observes it through isEnabled and the
 * captured log. The constructor strings return in the warning: category and className form the
 * source, as in category:className::operation, and kind opens the message. Asking for the module
 * to be on leaves it off and logs one warning, while switching it off logs nothing.
 */
#include "core/integrationmodule.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace {

class LeastForm : public IntegrationModule
{
public:
    LeastForm(const QString &category, const QString &className, const QString &kind)
        : IntegrationModule(category, className, nullptr, kind)
    {
    }
    // The operation's name is passed by hand and ends up after className in the warning's source.
    void tryOperation() const { logNotAvailable("tryOperation"); }
};

struct Case
{
    // Becomes part of the generated test name, which googletest limits to letters, digits and
    // underscores, so className with its colons could not serve.
    const char *name;
    const char *category;
    const char *className;
    const char *kind;
    const char *source;
    const char *message;
};

class IntegrationModuleLog : public testing::TestWithParam<Case>
{
};

TEST_P(IntegrationModuleLog, AskingForItOnKeepsItOffAndWarnsOnce)
{
    const Case &c = GetParam();
    // Created before the module, so a warning from the constructor would also count towards the
    // single expected line.
    LogCapture log;
    LeastForm module(c.category, c.className, c.kind);
    EXPECT_FALSE(module.isEnabled());

    module.setModuleEnabled(true);
    EXPECT_FALSE(module.isEnabled());
    const QStringList lines = log.matching({QStringLiteral("WARN")});
    // Stops the test here on a wrong count, because first() must not be called on an empty list.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QString::fromUtf8(c.source))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(QString::fromUtf8(c.message))) << lines.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, IntegrationModuleLog,
    testing::Values(Case{"Module", "manzana", "manzana::Module", "module", "manzana:manzana::Module::setModuleEnabled",
                         "module is not available in this build"},
                    Case{"Client", "Velmora", "VelmoraClient", "client", "Velmora:VelmoraClient::setModuleEnabled",
                         "client is not available in this build"}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(IntegrationModule, SwitchingOffWritesNothing)
{
    LogCapture log;
    LeastForm module(QStringLiteral("supra"), QStringLiteral("supra::Module"), QStringLiteral("module"));
    module.setModuleEnabled(false);
    EXPECT_FALSE(module.isEnabled());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(IntegrationModule, AnOperationOfTheLeastFormNamesItselfInTheWarning)
{
    LogCapture log;
    LeastForm module(QStringLiteral("loymax"), QStringLiteral("loymax::Module"), QStringLiteral("module"));
    module.tryOperation();
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("loymax:loymax::Module::tryOperation"),
                            QStringLiteral("module is not available in this build")})
                  .size(),
              1);
}

} // namespace
