#include "core/heapreserve.h"

#include <algorithm>
#include <climits>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

// Brought in per call, so that the helper stops soon when asked.
constexpr size_t kStep = size_t(2) << 20;
// mallopt takes an int.
constexpr qint64 kLargest = qint64(1) << 30;

#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
// A threshold once set ends glibc's own adjustment of both; these are where
// that adjustment ends on a 64-bit system (blocks up to 32 MiB from the heap,
// free memory above 64 MiB at its top given back).
constexpr int kSettledMmapThreshold = 32 << 20;
constexpr int kSettledTrimThreshold = 64 << 20;
constexpr size_t kPage = 4096;
#endif

} // namespace

HeapReserve::HeapReserve(qint64 bytes)
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    bytes = std::min(bytes, kLargest);
    if (bytes <= 0)
        return;
    const struct mallinfo2 before = mallinfo2();
    if (before.fordblks >= size_t(bytes))
        return;
    const size_t more = size_t(bytes) - before.fordblks;
    // A block this large comes from the heap only under a higher mapping
    // threshold, and stays there once freed only under a higher trim one.
    thresholdsSet_ = true;
    if (!mallopt(M_MMAP_THRESHOLD, int(more + kPage)) || !mallopt(M_TRIM_THRESHOLD, INT_MAX))
        return;
    char *const block = static_cast<char *>(malloc(more));
    if (!block)
        return;
    const bool ownMapping = mallinfo2().hblkhd != before.hblkhd;
    char *const first = reinterpret_cast<char *>((reinterpret_cast<quintptr>(block) + kPage - 1) & ~quintptr(kPage - 1));
    char *const end = reinterpret_cast<char *>(reinterpret_cast<quintptr>(block + more) & ~quintptr(kPage - 1));
    // Freed at once: the load's own allocations are carved from it.
    free(block);
    if (ownMapping || end <= first)
        return;
    reserved_ = qint64(more);
    // Large pages where the system has them: a load that looks its records
    // up all over the heap misses the processor's address cache far less.
    madvise(first, size_t(end - first), MADV_HUGEPAGE);
    // Bringing a page in this way writes nothing, so it may run while the
    // allocator hands the same pages out.
    try {
        helper_ = std::thread([this, first, end] {
            for (char *at = first; at < end && !stop_.load(std::memory_order_relaxed); at += kStep) {
                if (madvise(at, std::min(kStep, size_t(end - at)), MADV_POPULATE_WRITE) != 0)
                    break;
            }
        });
    } catch (const std::system_error &) {
        // Without a helper the load faults its pages in itself.
    }
#else
    Q_UNUSED(bytes);
#endif
}

HeapReserve::~HeapReserve()
{
    stop_.store(true, std::memory_order_relaxed);
    if (helper_.joinable())
        helper_.join();
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    if (thresholdsSet_) {
        mallopt(M_MMAP_THRESHOLD, kSettledMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, kSettledTrimThreshold);
    }
#endif
}

void HeapReserve::waitForPages()
{
    if (helper_.joinable())
        helper_.join();
}
