// The program's general heap. Every block is recorded (address and size) so that freeing an address
// that was never handed out is caught; the label names the allocation for the reader and is not kept.
#pragma once
#include <cstdint>

// Never returns null: a second failed attempt is fatal 195. A size of 0 takes one byte.
void* mem_alloc(int32_t size, const char* label);
// Fatal 200 ("Error freeing memory") for an address that is not a live block.
void mem_free(void* address);

// Live block count and byte total.
int32_t mem_block_count();
int32_t mem_byte_total();
// Record chunks in the chain, the static first one included.
int32_t mem_chunk_count();
