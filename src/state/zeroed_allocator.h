// An allocator for the large work arrays: zeroed memory from calloc, elements left as
// allocated, so an array costs nothing until a job touches it (the system hands out
// zeroed pages lazily) yet reads as all zeros.
//
// Every block asked for is at least mappedBlockBytes long. The C library serves a block
// that large with pages of its own straight from the system, which come zeroed when they
// are first touched, so calloc need not clear it; a smaller block (the 20 MB real array)
// would be carved from the heap once an earlier one had been freed, and cleared whole. A
// new job state thus costs the pages its job touches, not the size of its arrays. The
// extra length is address space only, never touched.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kova::state {

// Above the largest threshold at which the C library still carves a block from its heap.
inline constexpr std::size_t mappedBlockBytes = (std::size_t{32} << 20) + 4096;

template <typename T>
struct ZeroedAllocator {
  static_assert(std::is_trivial_v<T>, "calloc's zero bytes must be the value of a fresh element");
  using value_type = T;

  ZeroedAllocator() = default;
  template <typename U>
  explicit ZeroedAllocator(const ZeroedAllocator<U>& /*other*/) noexcept {}

  T* allocate(std::size_t n) {
    if (n > (std::size_t(-1) - mappedBlockBytes) / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T) < mappedBlockBytes ? mappedBlockBytes : n * sizeof(T);
    if (void* p = std::calloc(bytes, 1)) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t /*n*/) noexcept { std::free(p); }

  // A value-initialised element is the zero calloc already gave (calloc's storage holds
  // trivial objects of its bytes' value); any other construction is the usual one.
  template <typename U>
  void construct(U* /*p*/) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const ZeroedAllocator& /*a*/, const ZeroedAllocator& /*b*/) { return true; }
};

template <typename T>
using WorkVector = std::vector<T, ZeroedAllocator<T>>;

}  // namespace kova::state
