// A received program update on a desk of its own: its activation hands the
// written updater file to the companion service, and only a done answer
// closes the desk.

#include "recordingdeskframe.h"

#include "engine/dataactivation.h"
#include "engine/interprocesschannel.h"
#include "exchange/exchangemodule.h"
#include "exchange/fileparser.h"
#include "receipt/favoritesstore.h"
#include "receipt/goodscatalogue.h"
#include "receipt/picturestore.h"
#include "receipt/receipt.h"
#include "receipt/salerestrictionstore.h"
#include "support/testsupport.h"
#include "support/udpcompanion.h"
#include "datafilewriter/datafilewriter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUdpSocket>


namespace {

// Runs the hand-over of an update four times against a UDP companion and checks that the desk
// closes for one of the answers only. Each round builds its own desk objects, so they carry no
// state over; it parses a container file, starts the activation and pumps events until the
// channel's answer status leaves Unknown or 500 passes are used up. The scratch directory is the
// current one meanwhile, because the updater file is named without a path.
TEST(DataActivationUpdate, OnlyADoneAnswerToTheUpdateClosesTheDesk)
{
    struct Case
    {
        const char *answer; // hex; empty: the companion does not answer
        bool closes;
    };
    // The request begins with 00000004. An answer counts as done when its first half is 0001 and
    // its second repeats the 0004: the second case breaks the first rule, the third breaks the
    // other, and the last sends nothing.
    const Case cases[] = {{"00010004", true}, {"00020004", false}, {"00010003", false}, {"", false}};
    testsupport::ScratchDir dir;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const Case &c : cases) {
        QObject engine;
        RecordingDeskFrame frame;
        FileParser parser;
        exchange::Module exchange;
        GoodsCatalogue catalogue;
        Receipt receipt(&engine, 1, &catalogue);
        PictureStore pictures;
        FavoritesStore favorites;
        SaleRestrictionStore restrictions;
        AuthCodeTable *users = nullptr;
        const QString mode = QStringLiteral("USUAL_SCREEN");
        testsupport::UdpCompanion peer;
        ASSERT_TRUE(peer.start(0, QByteArray::fromHex(c.answer), 5000));
        InterProcessChannel companion;
        companion.setPeer(QHostAddress(QHostAddress::LocalHost), peer.port());
        // The silent case ends by this timeout, so it is kept short.
        companion.setAnswerTimeout(300);
        ASSERT_TRUE(companion.bindLocalPort(0));
        DataActivation activation(engine, frame, parser, exchange,
                                  {receipt, catalogue, pictures, favorites, restrictions, users}, mode, companion);

        // The length 9 is given because the data holds a zero byte, at which a plain C string
        // would end: three bytes and the six letters of update.
        ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("update.dat")),
                                          DataFileWriter::container(QByteArray("\x01\x00\x02update", 9))));
        ASSERT_TRUE(parser.parseFile(dir.file(QStringLiteral("update.dat")), 4));
        activation.dataActivationStart(ActivateUpdate);
        // The hand-over runs on the desk's thread, after the activation, and
        // waits there for the answer.
        for (int i = 0; i < 500 && companion.answerStatus() == InterProcessChannel::Unknown; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(peer.received(), QByteArray::fromHex("00000004")
                                     + QFileInfo(QStringLiteral("updater.dat")).absoluteFilePath().toLocal8Bit())
            << c.answer;
        EXPECT_EQ(frame.shown.contains(QStringLiteral("close")), c.closes) << c.answer;
    }
    QDir::setCurrent(saved);
}

} // namespace
