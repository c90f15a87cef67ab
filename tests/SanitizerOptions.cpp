// SPDX-License-Identifier: MIT
// Sanitizer settings built into every test program of a sanitizer build, so
// they hold however the program is started (by CTest, by hand, in a debugger).
// Leaks are reported without any suppression: the test programs free what
// they make, and what Qt keeps until exit is still reachable, not leaked.
// The sanitizer runtime looks these up by name, so they must stay visible
// although everything of ours is compiled with hidden visibility.
#define QUIDLET_SANITIZER_HOOK extern "C" __attribute__((visibility("default")))

QUIDLET_SANITIZER_HOOK const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
QUIDLET_SANITIZER_HOOK const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
