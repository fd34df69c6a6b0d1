// SPDX-License-Identifier: GPL-3.0-or-later
// Sanitizer settings of every test program and of the tembrix-cli runs the tests start,
// so that a plain ctest run is as strict as test.sh: leaks inside system libraries
// (fontconfig, FreeType, D-Bus) are suppressed, undefined behaviour fails the test.
// Without a sanitizer nothing reads them.
#include <cstdlib>

namespace {

constexpr const char* kLeakOptions =
    "suppressions=" TEMBRIX_SOURCE_DIR "/tests/support/lsan.supp:print_suppressions=0";
constexpr const char* kUndefinedBehaviourOptions = "print_stacktrace=1:halt_on_error=1";

// Child processes read the environment; options set by the caller stay as they are.
const bool kChildOptionsSet = [] {
  ::setenv("LSAN_OPTIONS", kLeakOptions, 0);
  ::setenv("UBSAN_OPTIONS", kUndefinedBehaviourOptions, 0);
  return true;
}();

}  // namespace

extern "C" const char* __lsan_default_options() { return kLeakOptions; }
extern "C" const char* __ubsan_default_options() { return kUndefinedBehaviourOptions; }
