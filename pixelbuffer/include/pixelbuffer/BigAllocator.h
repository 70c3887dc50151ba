#pragma once

#include <cstddef>
#include <new>

namespace dotforge {

// Blocks of half a 2 MB page or more come from here (TBigAllocator::kBigFrom): aligned, and marked
// for huge pages where the system has them, and given back to the system when freed. Nothing when
// the memory cannot be had; the contents are as the system gives them. FreeBigBlock takes the size
// that was asked for.
inline constexpr std::size_t kBigPage = std::size_t{2} << 20;
void* AllocateBigBlock(std::size_t bytes) noexcept;
void FreeBigBlock(void* memory, std::size_t bytes) noexcept;

// For pixel memory, rasters and vertex lists of many megabytes: on 2 MB pages, so that touching
// them the first time costs a few page faults instead of thousands (each fault is dear on a
// virtual machine; the kernel grants such pages where it is set to "madvise"). A poster's
// buffers filled on 4 KB pages spent as long in page faults as in rendering.
template <class T>
struct TBigAllocator {
    using value_type = T;
    static constexpr std::size_t kPage = kBigPage;
    // From half a page up a block takes a whole huge page: one fault instead of hundreds for
    // the 1.4 MB buffers of an 800 x 600 picture, for at most 1 MB of slack.
    static constexpr std::size_t kBigFrom = kPage / 2;

    TBigAllocator() = default;
    template <class U>
    explicit TBigAllocator(const TBigAllocator<U>&) {}

    T* allocate(std::size_t count) {
        T* memory = TryAllocate(count);
        if (memory == nullptr) throw std::bad_alloc();
        return memory;
    }

    // Nothing when the memory cannot be had; the contents are left as the system gives them.
    static T* TryAllocate(std::size_t count) noexcept {
        if (count > static_cast<std::size_t>(-1) / sizeof(T) - kPage) return nullptr;
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kBigFrom) return static_cast<T*>(::operator new(bytes, std::nothrow));
        return static_cast<T*>(AllocateBigBlock(bytes));
    }

    void deallocate(T* memory, std::size_t count) {
        if (count * sizeof(T) < kBigFrom)
            ::operator delete(memory);
        else
            FreeBigBlock(memory, count * sizeof(T));
    }

    friend bool operator==(const TBigAllocator&, const TBigAllocator&) { return true; }
};

} // namespace dotforge
