// emucore.cpp - the core's exceptions.
#include "emu/emucore.h"

#include "osd/osdcore.h"

#include <cstdio>
#include <cstring>

// Builds the fatal exception and supplies the functions that throw it. Constructors format
// straight into the object through build(), which also calls the debugger hook, so that happens
// before the throw. The throwing functions hand their argument lists to raise(), which formats
// first and then constructs the exception.
emu_fatalerror::emu_fatalerror(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	build(0, format, args);
	va_end(args);
}

emu_fatalerror::emu_fatalerror(int exitcode, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	build(exitcode, format, args);
	va_end(args);
}

void emu_fatalerror::build(int exitcode, const char *format, va_list args)
{
	m_exit_code = exitcode;
	if (std::vsnprintf(m_text, sizeof(m_text), format, args) < 0)
		m_text[0] = 0;
	osd_debugger_break(m_text);
}

namespace {

[[noreturn]] void raise(int exitcode, const char *format, va_list args)
{
	char text[EMU_FATALERROR_TEXT_SIZE];
	if (std::vsnprintf(text, sizeof(text), format, args) < 0)
		text[0] = 0;
	// The text is already formatted, so it goes through "%s"; a percent sign in it would otherwise
	// be read as a new conversion.
	throw emu_fatalerror(exitcode, "%s", text);
}

} // anonymous namespace

void throw_fatalerror(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	raise(0, format, args);
}

void throw_fatalerror_code(running_machine *, int exitcode, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	raise(exitcode, format, args);
}

void fatal_error(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	raise(0, format, args);
}

void fatal_error_code(running_machine *, int exitcode, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	raise(exitcode, format, args);
}

void fatal_check_failed(const char *text, const char *file, int line)
{
	if (file == nullptr)
		file = "";

	// Trim a build path to the project-relative form ("src/emu/video").
	const char *start = file;
	// The last "src" component wins, and it must be a whole one: "/a/src/emu/video.cpp" starts at
	// "src", while "/a/mysrc/x.cpp" is kept in full.
	for (const char *s = file; *s != 0; s++)
		if ((s == file || s[-1] == '/' || s[-1] == '\\') && std::strncmp(s, "src", 3) == 0 && (s[3] == '/' || s[3] == '\\'))
			start = s;
	const char *name = start;
	for (const char *s = start; *s != 0; s++)
		if (*s == '/' || *s == '\\')
			name = s + 1;
	// Searching only the file name keeps a dot in a directory from cutting the path short.
	const char *dot = std::strrchr(name, '.');
	int length = int(dot != nullptr ? dot - start : std::strlen(start));

	char path[256];
	std::snprintf(path, sizeof(path), "%.*s", length, start);
	throw emu_fatalerror("Fatal error: %s (%s:%d)", text, path, line);
}
