#include "core/heapreserve.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kLoadBytes = size_t(64) << 20;
constexpr size_t kBlockBytes = 1000;
constexpr long kLoadPages = long(kLoadBytes / 4096);

long threadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Whether this system brings pages in without writing them.
bool canBringPagesIn()
{
    const size_t size = 4096;
    void *const pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return false;
    const bool can = madvise(pages, size, MADV_POPULATE_WRITE) == 0;
    munmap(pages, size);
    return can;
}

// Small blocks, each written whole, as a parse fills the heap.
std::vector<char *> load(size_t bytes)
{
    std::vector<char *> blocks;
    blocks.reserve(bytes / kBlockBytes);
    for (size_t done = 0; done < bytes; done += kBlockBytes) {
        blocks.push_back(static_cast<char *>(malloc(kBlockBytes)));
        std::memset(blocks.back(), 1, kBlockBytes);
    }
    return blocks;
}

void release(std::vector<char *> &blocks)
{
    for (char *b : blocks)
        free(b);
    blocks.clear();
}

// The page faults the loading thread takes on a heap that keeps no freed
// memory, with or without room taken for the load first.
long faultsOfLoad(bool withRoom, qint64 *reserved)
{
    malloc_trim(0);
    std::vector<char *> blocks;
    long faults = 0;
    {
        HeapReserve room(withRoom ? qint64(kLoadBytes) : 0);
        room.waitForPages();
        *reserved = room.reservedBytes();
        const long before = threadFaults();
        blocks = load(kLoadBytes);
        faults = threadFaults() - before;
    }
    release(blocks);
    malloc_trim(0);
    return faults;
}

} // namespace

TEST(HeapReserve, ALoadInsideTheRoomFindsItsPagesThere)
{
    if (!canBringPagesIn())
        GTEST_SKIP() << "the system cannot bring pages in ahead";
    qint64 reserved = 0;
    const long without = faultsOfLoad(false, &reserved);
    EXPECT_EQ(reserved, 0);
    // The fixture is a heap the load has to grow.
    ASSERT_GT(without, kLoadPages / 2);
    const long with = faultsOfLoad(true, &reserved);
    EXPECT_GT(reserved, 0);
    EXPECT_LT(with, kLoadPages / 8) << "without the room: " << without;
}

TEST(HeapReserve, FreeMemoryTheHeapHoldsIsRoomEnough)
{
    malloc_trim(0);
    std::vector<char *> blocks = load(kLoadBytes);
    // A block after them keeps their memory in the heap once they are freed.
    void *volatile pin = malloc(kBlockBytes);
    release(blocks);
    {
        const HeapReserve room(qint64(kLoadBytes / 2));
        EXPECT_EQ(room.reservedBytes(), 0);
    }
    free(pin);
    malloc_trim(0);
}

TEST(HeapReserve, RoomLeftOverGoesBackToTheSystemAfterTheLoad)
{
    if (!canBringPagesIn())
        GTEST_SKIP() << "the system cannot bring pages in ahead";
    malloc_trim(0);
    const size_t start = mallinfo2().arena;
    {
        const HeapReserve room(qint64(4 * kLoadBytes));
        EXPECT_GE(mallinfo2().arena, start + 3 * kLoadBytes);
    }
    // The next large release at the heap's top gives back what exceeds the
    // allocator's usual margin.
    void *volatile large = malloc(size_t(1) << 20);
    free(large);
    EXPECT_LT(mallinfo2().arena, start + 2 * kLoadBytes);
}
