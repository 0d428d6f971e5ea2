// Memory for the values that one parse creates. Values are carved one after
// another out of chunks (so a document's values sit together in memory, in
// document order) instead of one heap allocation each. Every value still has
// its own reference count and is destroyed when its last Json goes; a chunk
// is given up when the last value carved from it is gone, whichever thread
// releases it. A small value kept from a large document therefore keeps one
// chunk alive, never the document.
//
// Chunks of the largest size are not returned to the heap at once: a few
// wait in a process-wide cache for the next large parse, whose values then
// land in memory that is already mapped instead of pages that the system
// has to fault in again (the heap gives the top of its memory back as soon
// as a document is freed). The cache holds at most cached_chunks chunks. In
// the same way a few first chunks wait for the next small document, which
// then needs no heap allocation for its values at all.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

// Under AddressSanitizer a released value's memory is poisoned, so a use
// after the last release is reported even though the chunk lives on.
#if defined(__SANITIZE_ADDRESS__)
#define TIDEJSON_ARENA_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDEJSON_ARENA_POISON 1
#endif
#endif
#ifdef TIDEJSON_ARENA_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace tidejson {

class ValueArena {
 public:
  // A block of memory with a count of the values still alive in it.
  class Chunk {
   public:
    static Chunk* create(std::size_t capacity);
    // A cached chunk of the given capacity (the first or the largest size),
    // or nullptr.
    static Chunk* reuse(std::size_t capacity);

    void* take(std::size_t bytes) {
      void* p = data() + m_used;
      m_used += round_up(bytes);
      ++m_taken;
      return p;
    }
    std::size_t room() const { return m_capacity - m_used; }

    // Called once per value carved out of the chunk, from any thread.
    void release(void* p, std::size_t bytes) {
#ifdef TIDEJSON_ARENA_POISON
      ASAN_POISON_MEMORY_REGION(p, bytes);
#else
      (void)p;
      (void)bytes;
#endif
      if (m_live.fetch_sub(1, std::memory_order_acq_rel) == 1) free_chunk();
    }
    // Called by the arena when it takes no more values from the chunk.
    void close() {
      long taken = m_taken;
      if (m_live.fetch_add(taken, std::memory_order_acq_rel) + taken == 0) free_chunk();
    }

   private:
    static constexpr std::size_t round_up(std::size_t n) {
      return (n + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    }
    char* data() { return reinterpret_cast<char*>(this) + header_size; }
    void free_chunk();
    friend class ChunkCache;

    // Values released minus values taken until close() adds the count of
    // those taken; the chunk is free when it reaches 0 after that.
    std::atomic<long> m_live{0};
    long m_taken = 0;  // touched only by the parsing thread, before close()
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;

   public:
    static constexpr std::size_t header_size = 64;
  };

  // The allocator that allocate_shared keeps in each value's control block:
  // it remembers the chunk so that deallocation needs no arena.
  template <typename T>
  class Allocator {
   public:
    using value_type = T;
    explicit Allocator(Chunk* chunk) noexcept : m_chunk(chunk) {}
    template <typename U>
    Allocator(const Allocator<U>& other) noexcept : m_chunk(other.chunk()) {}

    T* allocate(std::size_t n) { return static_cast<T*>(m_chunk->take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { m_chunk->release(p, n * sizeof(T)); }
    Chunk* chunk() const noexcept { return m_chunk; }

    template <typename U>
    bool operator==(const Allocator<U>& other) const noexcept {
      return m_chunk == other.chunk();
    }
    template <typename U>
    bool operator!=(const Allocator<U>& other) const noexcept {
      return m_chunk != other.chunk();
    }

   private:
    Chunk* m_chunk;
  };

  ValueArena() = default;
  ValueArena(const ValueArena&) = delete;
  ValueArena& operator=(const ValueArena&) = delete;
  ~ValueArena() {
    if (m_chunk != nullptr) m_chunk->close();
  }

  // A new value of class V, with its control block carved out of the arena.
  template <typename V, typename... Args>
  std::shared_ptr<V> make(Args&&... args) {
    static_assert(sizeof(V) + 64 <= max_block, "value class too large for the arena");
    if (m_chunk == nullptr || m_chunk->room() < max_block) next_chunk();
    return std::allocate_shared<V>(Allocator<V>(m_chunk), std::forward<Args>(args)...);
  }

 private:
  // Room kept for one control block and its value (they need far less).
  static constexpr std::size_t max_block = 256;
  static constexpr std::size_t first_chunk = 4096;
  static constexpr std::size_t largest_chunk = 65536;

  void next_chunk() {
    if (m_chunk != nullptr) m_chunk->close();
    m_chunk = m_next_size == largest_chunk || m_next_size == first_chunk ? Chunk::reuse(m_next_size)
                                                                         : nullptr;
    if (m_chunk == nullptr) m_chunk = Chunk::create(m_next_size);
    if (m_next_size < largest_chunk) m_next_size *= 2;
  }

  Chunk* m_chunk = nullptr;
  std::size_t m_next_size = first_chunk;

 public:
  static constexpr std::size_t largest_chunk_size = largest_chunk;
  static constexpr std::size_t cached_chunks = 16;
  static constexpr std::size_t first_chunk_size = first_chunk;
  static constexpr std::size_t cached_first_chunks = 8;
};

static_assert(sizeof(ValueArena::Chunk) <= ValueArena::Chunk::header_size);

inline ValueArena::Chunk* ValueArena::Chunk::create(std::size_t capacity) {
  void* memory = std::malloc(header_size + capacity);
  if (memory == nullptr) throw std::bad_alloc();
  Chunk* chunk = new (memory) Chunk();
  chunk->m_capacity = capacity;
  return chunk;
}

}  // namespace tidejson
