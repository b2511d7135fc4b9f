// hostsys.h - clock, sleeping, clipboard, debugger and program services of
// the host.
#pragma once

#include <cstdint>

// The high-resolution counter: CLOCK_MONOTONIC in nanoseconds.
uint64_t host_performance_frequency();
uint64_t host_performance_counter();
// A 32-bit millisecond clock.
uint32_t host_milliseconds();
void host_sleep_ms(uint64_t milliseconds);

// The clipboard text as new UTF-16 from the OS heap, or null when SDL video
// is not running or there is no text.
char16_t *host_clipboard_unicode_text();

// Non-zero when a tracer is attached to the process.
int host_debugger_present();
// Stops in the attached debugger (SIGTRAP).
void host_debug_break();
// Writes the text and a newline to the standard error stream when a
// debugger is attached.
void host_output_debug_string(const char16_t *text);

// The program's path into a buffer of size units, terminated. Returns the
// length without the terminator, size when the path was cut, 0 on failure.
uint32_t host_module_file_name(char16_t *buffer, uint32_t size);

// True when the standard error stream is a terminal.
bool host_stderr_is_terminal();

// A message box with an OK button (text and caption may be null). Shown
// through SDL when its video is running, else written to standard error.
// Returns 1 (OK).
int host_message_box(const char16_t *text, const char16_t *caption, uint32_t type);

// The console's control handler. With a handler set, the first SIGINT or
// SIGTERM calls func(param) on a thread of its own (the program is asked to
// end); the next one ends the program at once with that signal. Null
// restores the signals' default actions. False when the handler's thread
// cannot be started.
bool host_set_termination_handler(void (*func)(void *param), void *param);

// A write past the file-size limit fails with an error instead of ending the
// process (SIGXFSZ is ignored).
void host_ignore_file_size_signal();
