#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace dotforge::scene {

// For the sample grid and the projected vertices, tens of megabytes each: on 2 MB pages, so
// that touching them the first time costs a few page faults instead of thousands (each fault
// is dear on a virtual machine; the kernel grants such pages where it is set to "madvise").
template <class T>
struct TBigAllocator {
    using value_type = T;
    static constexpr std::size_t kPage = std::size_t{2} << 20;

    TBigAllocator() = default;
    template <class U>
    explicit TBigAllocator(const TBigAllocator<U>&) {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kPage) return static_cast<T*>(::operator new(bytes));
        const std::size_t rounded = (bytes + kPage - 1) / kPage * kPage;
        void* memory = std::aligned_alloc(kPage, rounded);
        if (memory == nullptr) throw std::bad_alloc();
        madvise(memory, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t count) {
        if (count * sizeof(T) < kPage)
            ::operator delete(memory);
        else
            std::free(memory);
    }

    friend bool operator==(const TBigAllocator&, const TBigAllocator&) { return true; }
};

} // namespace dotforge::scene
