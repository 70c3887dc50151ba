#include "pixelbuffer/BigAllocator.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace dotforge {

#ifdef __EMSCRIPTEN__
// WebAssembly has one linear memory that never shrinks and no huge pages. emscripten's mmap only
// imitates the system's: it cleared the whole reservation on every picture, and its munmap takes
// only whole mappings, so the trimmed block was never freed and every render grew the memory.
// The heap's zeroed blocks keep the contents the system's would have.
void* AllocateBigBlock(std::size_t bytes) noexcept {
    return std::calloc(1, bytes);
}

void FreeBigBlock(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#else
namespace {

std::size_t Rounded(std::size_t bytes) {
    return (bytes + kBigPage - 1) / kBigPage * kBigPage;
}

} // namespace

// Straight from the system rather than from malloc's heap: a freed block goes back at once, where
// the heap would keep it and split it among later blocks, so that a process making picture after
// picture (an animation, a batch) grew with every one.
void* AllocateBigBlock(std::size_t bytes) noexcept {
    const std::size_t rounded = Rounded(bytes);
    if (rounded < bytes || rounded > SIZE_MAX - kBigPage) return nullptr;
    // A page more than asked, so that a 2 MB boundary lies inside; the slack is given back.
    const std::size_t reserved = rounded + kBigPage;
    void* mapped =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kBigPage - 1) / kBigPage * kBigPage;
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t end = start + reserved;
    if (end > aligned + rounded)
        munmap(reinterpret_cast<void*>(aligned + rounded), end - aligned - rounded);
    void* memory = reinterpret_cast<void*>(aligned);
    // Only advice: where the kernel gives no huge pages the memory works all the same.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
}

void FreeBigBlock(void* memory, std::size_t bytes) noexcept {
    if (memory != nullptr) munmap(memory, Rounded(bytes));
}
#endif

} // namespace dotforge
