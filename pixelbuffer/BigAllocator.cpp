#include "pixelbuffer/BigAllocator.h"

#include <cstdlib>

#include <sys/mman.h>

namespace dotforge {

void* AllocateBigBlock(std::size_t bytes) noexcept {
    const std::size_t rounded = (bytes + kBigPage - 1) / kBigPage * kBigPage;
    void* memory = std::aligned_alloc(kBigPage, rounded);
    // Only advice: where the kernel gives no huge pages the memory works all the same.
    if (memory != nullptr) madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
}

void FreeBigBlock(void* memory) noexcept {
    std::free(memory);
}

} // namespace dotforge
