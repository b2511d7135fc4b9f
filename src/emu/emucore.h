// emucore.h - the core's exceptions and the routines that raise them.
//
// emu_fatalerror ends the run: the front end and the run loop print its text
// and turn a non-zero exit code into the program's result (zero leaves the
// catcher's own result). device_missing_dependencies is thrown by a device
// start routine whose dependencies have not started; the start passes retry
// the device later. Neither class replaces what(): read text() for the
// message.
#pragma once

#include <cstdarg>
#include <exception>

class running_machine;

#define EMU_FATALERROR_TEXT_SIZE 1024

class emu_exception : public std::exception
{
};

class emu_fatalerror : public emu_exception
{
public:
	// Formats the message (cut to 1,023 characters) and offers it to an
	// attached debugger, which breaks here, before the throw.
	emu_fatalerror(const char *format, ...) __attribute__((format(printf, 2, 3)));
	emu_fatalerror(int exitcode, const char *format, ...) __attribute__((format(printf, 3, 4)));

	const char *text() const { return m_text; }
	int exit_code() const { return m_exit_code; }

private:
	void build(int exitcode, const char *format, va_list args);

	char m_text[EMU_FATALERROR_TEXT_SIZE];
	int  m_exit_code;
};

class device_missing_dependencies : public emu_exception
{
};

// Raise an emu_fatalerror with exit code 0, or with the given code; the
// machine is accepted and not consulted. None of these returns.
[[noreturn]] void throw_fatalerror(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void throw_fatalerror_code(running_machine *machine, int exitcode, const char *format, ...)
	__attribute__((format(printf, 3, 4)));
[[noreturn]] void fatal_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fatal_error_code(running_machine *machine, int exitcode, const char *format, ...)
	__attribute__((format(printf, 3, 4)));

// A failed internal check: "Fatal error: <text> (<file>:<line>)". The file is
// shown from its "src/" component on, without its extension.
[[noreturn]] void fatal_check_failed(const char *text, const char *file, int line);

#define fatal_check(condition, text) \
	do { if (!(condition)) fatal_check_failed(text, __FILE__, __LINE__); } while (0)
