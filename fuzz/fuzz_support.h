// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the fuzz targets.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix::fuzz {

// Stops the run with a message when a property does not hold: libFuzzer then keeps the
// input as a crash, and the corpus test fails.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// A folder of its own for the files one process writes, removed at exit.
const std::string& ScratchFolder();

// Writes the bytes to a file of the scratch folder and returns its name.
std::string WriteScratchFile(std::string_view name, std::string_view bytes);

std::string ReadScratchFile(const std::string& file_name);

// The text cut at '\n' (a final line break leaves no empty last line).
std::vector<std::string_view> Lines(std::string_view text);

// An error message a user reads: bounded, and no control character reaches the terminal.
void CheckMessage(std::string_view message, size_t max_size);

}  // namespace tembrix::fuzz
