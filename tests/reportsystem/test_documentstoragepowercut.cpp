// The document store's files cut off at every step of their first save and
// two more: a restart finds the last stored list or the one being stored.

#include "storecases.h"

#include "support/powercut.h"
#include "support/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using powercut::Subject;

namespace {

// The report subject opens "150301_03.xml", whose name carries this shift and cash number 3, so a
// change here has to be made there too.
const QString kShift = QStringLiteral("150301");

// Record n: a shift of n documents, numbered 1 to n.
class StoreSubject : public Subject
{
public:
    // The assignment destroys a store left from an earlier open before the new one is initialised.
    // The result is true only for a folder whose list starts empty.
    bool open(const QString &folder) override
    {
        m_storage = std::make_unique<DocumentStorage>();
        m_storage->setReportsPath(folder + QStringLiteral("/reports"));
        m_storage->init(folder + QStringLiteral("/storage/documents"));
        m_storage->setUseMongoServer(false);
        return m_storage->documentCount() == 0;
    }
    // One call adds one document, so calls must come in the order 1, 2, 3: save(3) on a list of
    // one document would leave two and return false.
    bool save(int n) override
    {
        m_storage->addDocument(storecases::sale(kShift, 3, n, n));
        return m_storage->documentCount() == n;
    }

protected:
    std::unique_ptr<DocumentStorage> m_storage;
};

class StateFileSubject : public StoreSubject
{
public:
    QString name() const override { return QStringLiteral("document state file"); }
    // Reads through a store of its own, not through m_storage, so the answer comes from the folder
    // alone. Numbers 1, 2, 3 give record 3; 1, 3 gives kDamaged, because entry 1 should hold 2.
    int restore(const QString &folder) override
    {
        DocumentStorage storage;
        storage.init(folder + QStringLiteral("/storage/documents"));
        const QList<int> numbers = storecases::docnums(storage);
        for (int i = 0; i < numbers.size(); ++i) {
            if (numbers.at(i) != i + 1)
                return kDamaged;
        }
        return numbers.size();
    }
};

// The shift's XML report holds the whole list or the previous one.
class XmlReportSubject : public StoreSubject
{
public:
    QString name() const override { return QStringLiteral("shift XML report"); }
    int restore(const QString &folder) override
    {
        QFile file(folder + QStringLiteral("/reports/150301_03.xml"));
        // No file is a valid state, a cut before the first report existed. A file that exists but
        // can't be opened or parsed counts as damage.
        if (!file.exists())
            return kEmpty;
        if (!file.open(QIODevice::ReadOnly))
            return kDamaged;
        QXmlStreamReader reader(&file);
        if (!reader.readNextStartElement() || reader.name() != QLatin1String("documents"))
            return kDamaged;
        int docs = 0;
        while (reader.readNextStartElement()) {
            // Before the first element docs is 0, so "docnum" must be "1"; a gap, a repeat or a
            // wrong order fails at the first element that is off.
            if (reader.name() != QLatin1String("doc")
                || reader.attributes().value(QStringLiteral("docnum")) != QString::number(docs + 1))
                return kDamaged;
            ++docs;
            // Moves past the content of this element, so the next readNextStartElement() finds its
            // sibling and not a child.
            reader.skipCurrentElement();
        }
        // The loop ends in the same way at the closing tag and at a text that breaks off, so only
        // hasError() tells a whole list from a cut one.
        return reader.hasError() ? kDamaged : docs;
    }
};

class DocumentStoragePowerCutTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(DocumentStoragePowerCutTest, EveryCutLeavesTheLastListOrTheOneBeingStored)
{
    std::unique_ptr<Subject> subject;
    if (QLatin1String(GetParam()) == QLatin1String("state"))
        subject = std::make_unique<StateFileSubject>();
    else
        subject = std::make_unique<XmlReportSubject>();
    const powercut::Report report = powercut::run(*subject);
    EXPECT_TRUE(report.faults.isEmpty()) << report.faults.join(QLatin1Char('\n')).toStdString();
    // An empty fault list would also come from a run that cut almost nowhere, so at least 12 steps
    // are required.
    EXPECT_GE(report.steps, 3 * 4);
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentStoragePowerCutTest, ::testing::Values("state", "report"));

} // namespace
