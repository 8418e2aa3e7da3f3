// Little-endian readers, host-independent. Past the end of the data a reader returns 0 and leaves its
// source in error.
#pragma once
#include <cstdint>
#include <cstdio>
#include "platform/file_system.h"

uint8_t file_read_u8(std::FILE* stream);
uint16_t file_read_u16(std::FILE* stream);
uint32_t file_read_u32(std::FILE* stream);
float file_read_f32(std::FILE* stream);

using FILE_HANDLE = platform::FILE_HANDLE;
uint8_t handle_read_u8(FILE_HANDLE handle);
uint16_t handle_read_u16(FILE_HANDLE handle);
uint32_t handle_read_u32(FILE_HANDLE handle);
float handle_read_f32(FILE_HANDLE handle);
// True once a handle reader has run past the end of that handle's file (or hit a read error).
bool handle_read_failed(FILE_HANDLE handle);
// Forgets a handle's failure; call it when a handle is opened, as handle numbers are reused.
void handle_read_reset(FILE_HANDLE handle);
