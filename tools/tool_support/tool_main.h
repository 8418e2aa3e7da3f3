// The frame of every tool's entry: nothing a tool throws leaves main. The tool names itself and
// what stopped it, and exits 1 as it does for any other failure.
#pragma once
#include <cstdio>
#include <exception>

template <typename BODY>
int run_tool(const char* name, BODY body) {
  try {
    return body();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", name, error.what());
  } catch (...) {
    std::fprintf(stderr, "%s: stopped by an unknown error\n", name);
  }
  return 1;
}
