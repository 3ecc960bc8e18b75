#pragma once

#include "core/dataactivationqueue.h"

#include <QFutureWatcher>
#include <QList>
#include <QString>

#include <atomic>

class AuthCodeTable;
class DeskFrame;
class FavoritesStore;
class FileParser;
class GoodsCatalogue;
class InterProcessChannel;
class PictureStore;
class QObject;
class Receipt;
class SaleRestrictionStore;
namespace exchange {
class Module;
}

// Data received from the back office: the files waiting to be parsed, the
// data kinds waiting for activation and the two jobs that do the work on
// the thread pool, one at a time, while no document is open.
class DataActivation
{
public:
    struct ReceivedDataFile
    {
        QString filename;
        int dataType = 0;
        // A users file already parsed out of turn while the user table was
        // empty; it waits for its turn like any other file.
        bool triedOutOfTurn = false;
    };

    // The data sets it puts in use; the user table is made at start-up, the
    // screen mode read there. A received program update goes to the
    // companion service over the channel. The jobs' ends and the window's
    // work run in the engine's context.
    struct Sets
    {
        Receipt &receipt;
        GoodsCatalogue &catalogue;
        PictureStore &pictures;
        FavoritesStore &favorites;
        SaleRestrictionStore &restrictions;
        AuthCodeTable *const &users;
    };
    DataActivation(QObject &engine, DeskFrame &frame, FileParser &fileParser, exchange::Module &exchange,
                   const Sets &sets, const QString &cashMode, InterProcessChannel &companion);

    void slotDataLoaded(const QString &filename, int dataType);
    void activateUpdatedData();
    void dataParsingStart(const QString &filename, int dataType);
    void slotDataParsingFinished();
    void slotActivateData(int dataType);
    void dataActivationStart(int dataType);
    void slotDataActivationFinished();
    void showDataStatus();
    void slotNotifyReceived();
    // Hands the received program update to the companion service to
    // install; when it takes it, the desk closes and the result is true.
    bool requestUpdateFromPeer(const QString &updaterPath);

    // Start-up: the files the previous run put in use are parsed and
    // activated again, outside the queues; then the queue is connected.
    void loadStoredData();

    // The ends of the two jobs run the scheduler again (start-up wiring).
    void connectJobEnds();
    // An auth= login waits for the users activation start-up began.
    void waitForUsersActivation();

    const QList<ReceivedDataFile> &dataFilesQueue() const { return dataFilesQueue_; }

private:
    // Kinds queued for activation are activated one after the other.
    void connectActivationQueue();
    // The users activation start-up began.
    void rememberUsersActivation();
    // Files delivered before a stop and never put in use wait for their turn
    // like new ones (start-up).
    void queueWaitingDeliveries();

    // What the parsing job found, taken up by its end on the GUI thread.
    struct ParsedFile
    {
        QString filename;
        int dataType = 0;
        bool parsed = false;
        QList<int> kinds; // activation kinds, in their order
    };

    QObject &engine_;
    DeskFrame &frame_;
    FileParser &fileParser_;
    exchange::Module &exchange_;
    Sets sets_;
    const QString &cashMode_;
    InterProcessChannel &companion_;
    DataActivationQueue dataActivationQueue_;
    QList<ReceivedDataFile> dataFilesQueue_;
    QFutureWatcher<void> *dataActivationWatcher_ = nullptr;
    QFutureWatcher<void> *dataParsingWatcher_ = nullptr;
    QFuture<void> startupUsersActivation_;
    // The size of the goods file start-up parsed, until its activation took
    // room for the goods' search index.
    std::atomic<qint64> startUpGoodsFileBytes_{0};
    ParsedFile parsed_; // written by the parsing job, read after it ended
};
