// hostconsole.h - line input from a terminal, a pipe or a file, read without
// blocking longer than a given time.
//
// A reader keeps the bytes of a line that has not ended yet; a line ends at
// "\n" (a "\r" before it is dropped) or at the end of the input. A line
// longer than the caller's buffer or the reader's own is cut to fit; the
// rest of it is dropped, never given as a line of its own.
#pragma once

#include <cstddef>

enum host_console_result
{
	HOST_CONSOLE_NONE,   // nothing complete within the time
	HOST_CONSOLE_LINE,   // one line, without its line end
	HOST_CONSOLE_EOF     // the input ended (or cannot be read) and nothing is left
};

struct host_line_reader
{
	int    fd;
	bool   ended;
	bool   dropping;   // inside a line that was given cut
	size_t used;
	char   pending[1024];
};

void host_line_reader_init(host_line_reader *reader, int fd);

// Waits at most timeout_ms milliseconds for input; the line goes into
// line[0..size-1], terminated.
host_console_result host_line_reader_read(host_line_reader *reader, int timeout_ms, char *line, size_t size);
