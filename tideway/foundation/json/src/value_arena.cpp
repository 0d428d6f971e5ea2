// The cache of empty arena chunks.
#include "value_arena.h"

#include <mutex>

namespace tidejson {

namespace {

// Empty chunks of one size, last in first out, so that the next parse takes
// the ones most likely still in the caches.
template <std::size_t limit>
class ChunkStack {
 public:
  // False when the stack is full.
  bool push(ValueArena::Chunk* chunk) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_count == limit) return false;
    m_chunks[m_count++] = chunk;
    return true;
  }
  ValueArena::Chunk* pop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count == 0 ? nullptr : m_chunks[--m_count];
  }

 private:
  std::mutex m_mutex;
  std::size_t m_count = 0;
  ValueArena::Chunk* m_chunks[limit] = {};
};

// The chunks of the largest size, and the first chunks of small documents.
// Built on first use and never destroyed, as values may be released by
// threads still running at exit.
struct ChunkStacks {
  ChunkStack<ValueArena::cached_chunks> largest;
  ChunkStack<ValueArena::cached_first_chunks> first;
};

ChunkStacks& chunk_stacks() {
  static ChunkStacks* stacks = new ChunkStacks();
  return *stacks;
}

}  // namespace

class ChunkCache {
 public:
  static void give_back(ValueArena::Chunk* chunk) {
    const std::size_t capacity = chunk->m_capacity;
    if (capacity == ValueArena::largest_chunk_size || capacity == ValueArena::first_chunk_size) {
      // Every value is released, so no other thread refers to the chunk.
      chunk->m_live.store(0, std::memory_order_relaxed);
      chunk->m_taken = 0;
      chunk->m_used = 0;
#ifdef TIDEJSON_ARENA_POISON
      ASAN_POISON_MEMORY_REGION(chunk->data(), chunk->m_capacity);
#endif
      ChunkStacks& stacks = chunk_stacks();
      if (capacity == ValueArena::largest_chunk_size ? stacks.largest.push(chunk)
                                                     : stacks.first.push(chunk))
        return;
    }
#ifdef TIDEJSON_ARENA_POISON
    ASAN_UNPOISON_MEMORY_REGION(chunk->data(), chunk->m_capacity);
#endif
    std::free(chunk);
  }

  static ValueArena::Chunk* take(std::size_t capacity) {
    ChunkStacks& stacks = chunk_stacks();
    ValueArena::Chunk* chunk =
        capacity == ValueArena::largest_chunk_size ? stacks.largest.pop() : stacks.first.pop();
#ifdef TIDEJSON_ARENA_POISON
    if (chunk != nullptr) ASAN_UNPOISON_MEMORY_REGION(chunk->data(), chunk->m_capacity);
#endif
    return chunk;
  }
};

void ValueArena::Chunk::free_chunk() { ChunkCache::give_back(this); }

ValueArena::Chunk* ValueArena::Chunk::reuse(std::size_t capacity) {
  return ChunkCache::take(capacity);
}

}  // namespace tidejson
