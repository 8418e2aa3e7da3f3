#include "core/labelled_allocator.h"

#include <cstdlib>

#include "core/fatal_error.h"

namespace {

constexpr int32_t RECORD_ROWS = 256;

struct MEM_RECORD {
  void* address;
  int32_t size;
};

struct MEM_RECORD_CHUNK {
  MEM_RECORD_CHUNK* next;
  MEM_RECORD rows[RECORD_ROWS];
};

MEM_RECORD_CHUNK first_chunk{};
MEM_RECORD_CHUNK* current_chunk = &first_chunk;
int32_t block_count = 0;
int32_t byte_total = 0;

MEM_RECORD& record_row(int32_t position) {
  MEM_RECORD_CHUNK* chunk = &first_chunk;
  for (int32_t i = position / RECORD_ROWS; i > 0; --i) chunk = chunk->next;
  return chunk->rows[position % RECORD_ROWS];
}

void* allocate_block(int32_t size) {
  if (size < 0) return nullptr;
  // A zero-byte request still gets a block of its own so that its address is unique and freeable.
  return std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
}

// The total is a 32-bit counter; past 2 GiB it wraps rather than overflowing.
int32_t add_wrapping(int32_t total, int32_t size) {
  return static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(size));
}

}  // namespace

void* mem_alloc(int32_t size, const char* label) {
  (void)label;
  MEM_RECORD& row = current_chunk->rows[block_count % RECORD_ROWS];
  row.size = size;
  void* block = allocate_block(size);
  if (block == nullptr) block = allocate_block(size);
  if (block == nullptr) fatal_error(195);
  row.address = block;
  byte_total = add_wrapping(byte_total, size);
  block_count += 1;
  if (block_count % RECORD_ROWS == 0) {
    // Keep a free row in the current chunk at all times.
    auto* chunk = static_cast<MEM_RECORD_CHUNK*>(std::calloc(1, sizeof(MEM_RECORD_CHUNK)));
    if (chunk == nullptr) fatal_error(195);
    current_chunk->next = chunk;
    current_chunk = chunk;
  }
  return block;
}

void mem_free(void* address) {
  MEM_RECORD_CHUNK* chunk = &first_chunk;
  int32_t position = 0;
  for (; position < block_count; ++position) {
    if (position > 0 && position % RECORD_ROWS == 0) chunk = chunk->next;
    if (chunk->rows[position % RECORD_ROWS].address == address) break;
  }
  if (address == nullptr || position == block_count) fatal_error(200);

  byte_total = add_wrapping(byte_total, -chunk->rows[position % RECORD_ROWS].size);
  std::free(address);
  block_count -= 1;

  // Close the gap so that the live rows stay compact and in allocation order.
  for (int32_t i = position; i < block_count; ++i) {
    MEM_RECORD& to = chunk->rows[i % RECORD_ROWS];
    MEM_RECORD_CHUNK* from_chunk = (i + 1) % RECORD_ROWS == 0 ? chunk->next : chunk;
    to = from_chunk->rows[(i + 1) % RECORD_ROWS];
    chunk = from_chunk;
  }
  record_row(block_count) = MEM_RECORD{nullptr, 0};

  if (block_count % RECORD_ROWS == RECORD_ROWS - 1) {
    // The last chunk of the chain has just emptied.
    MEM_RECORD_CHUNK* previous = &first_chunk;
    while (previous->next != current_chunk) previous = previous->next;
    std::free(current_chunk);
    previous->next = nullptr;
    current_chunk = previous;
  }
}

int32_t mem_block_count() { return block_count; }

int32_t mem_byte_total() { return byte_total; }

int32_t mem_chunk_count() {
  int32_t chunks = 0;
  for (const MEM_RECORD_CHUNK* chunk = &first_chunk; chunk != nullptr; chunk = chunk->next) ++chunks;
  return chunks;
}
