#pragma once

#include <string>

// The program's texts are Windows-1252 bytes; terminals want UTF-8.
std::string windows_1252_to_utf8(const char* text);
