// SPDX-License-Identifier: MIT
// Sanitizer settings built into every test program of a sanitizer build, so
// they hold however the program is started (by CTest, by hand, in a debugger).
// Leaks are reported with one suppression only: fontconfig (2.14, Debian 12)
// loses a block of its own while it parses its configuration files on first
// use, below FcInitLoadConfigAndFonts, which is only ever on the stack of
// that parse. Everything else is reported: the test programs free what they
// make, and what Qt keeps until exit is still reachable, not leaked.

extern "C" const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:FcInitLoadConfigAndFonts\n"; }
