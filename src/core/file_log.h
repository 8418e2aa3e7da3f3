// The file log: when TRYZONE_FILE_LOG names a file, every attempt to open a file of the data tree
// appends one line "<read|write> <opened|failed> <path>", the path as the code spelled it. The tree's
// completeness test reads it to learn which files a run needed.
#pragma once
#include <cstdio>

// Appends the attempt to the log; nothing when no log is asked for.
void file_log_attempt(const char* path, bool writing, bool opened);
// The platform's buffered open with the attempt logged, for readers that use streams.
std::FILE* file_log_open_stream(const char* path, const char* mode);
