#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

// Room on the calling thread's heap for a load about to fill it. A program
// just started has no freed memory to reuse, so a load would stop for a page
// fault at every fresh page it touches; the room is taken from the system at
// once and given back to the allocator, which keeps it, while a helper thread
// has the system bring its pages in ahead of the load (large pages where the
// system gives them). For the scope of the load: the destructor stops the
// helper and settles the allocator's thresholds.
//
// Nothing is taken when the heaps already hold that much free memory, when
// the system cannot bring pages in without writing them, or when the block
// would get a mapping of its own instead (a thread other than the main one
// allocates from heaps of at most 64 MiB).
class HeapReserve
{
public:
    explicit HeapReserve(qint64 bytes);
    ~HeapReserve();
    HeapReserve(const HeapReserve &) = delete;
    HeapReserve &operator=(const HeapReserve &) = delete;

    // The bytes taken for the load; 0 when nothing was.
    qint64 reservedBytes() const { return reserved_; }
    // Until the helper has brought in every page of the room.
    void waitForPages();

private:
    qint64 reserved_ = 0;
    bool thresholdsSet_ = false;
    std::atomic<bool> stop_{false};
    std::thread helper_;
};
