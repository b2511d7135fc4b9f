// hostconsole.cpp - line input with poll().
#include "osd/host/hostconsole.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

void host_line_reader_init(host_line_reader *reader, int fd)
{
	reader->fd = fd;
	reader->ended = false;
	reader->dropping = false;
	reader->used = 0;
}

// Moves the first line of the pending bytes out; false when none has ended.
static bool take_line(host_line_reader *reader, char *line, size_t size, bool at_end)
{
	for (;;)
	{
		char *end = static_cast<char *>(std::memchr(reader->pending, '\n', reader->used));
		size_t length;
		size_t consumed;
		bool cut = false;
		if (end != nullptr)
		{
			length = size_t(end - reader->pending);
			consumed = length + 1;
		}
		else if (at_end && reader->used > 0)
			length = consumed = reader->used;
		else if (reader->used == sizeof(reader->pending))
		{
			length = consumed = reader->used;   // a line longer than the reader holds
			cut = true;
		}
		else
			return false;

		const bool dropped = reader->dropping;
		reader->dropping = cut;
		if (dropped)
		{
			// the rest of a line already given
			std::memmove(reader->pending, reader->pending + consumed, reader->used - consumed);
			reader->used -= consumed;
			continue;
		}
		if (length > 0 && reader->pending[length - 1] == '\r')
			length--;
		const size_t copied = length < size - 1 ? length : size - 1;
		std::memcpy(line, reader->pending, copied);
		line[copied] = '\0';
		std::memmove(reader->pending, reader->pending + consumed, reader->used - consumed);
		reader->used -= consumed;
		return true;
	}
}

host_console_result host_line_reader_read(host_line_reader *reader, int timeout_ms, char *line, size_t size)
{
	if (size == 0)
		return HOST_CONSOLE_NONE;
	if (take_line(reader, line, size, reader->ended))
		return HOST_CONSOLE_LINE;
	if (reader->ended)
		return HOST_CONSOLE_EOF;

	// wait once, then take whatever else is there without waiting
	for (int wait = timeout_ms;; wait = 0)
	{
		pollfd entry = { reader->fd, POLLIN, 0 };
		int ready;
		do
			ready = poll(&entry, 1, wait);
		while (ready < 0 && errno == EINTR);
		if (ready == 0)
			return HOST_CONSOLE_NONE;
		if (ready < 0 || (entry.revents & POLLNVAL))
			reader->ended = true;
		else
		{
			ssize_t got;
			do
				got = read(reader->fd, reader->pending + reader->used, sizeof(reader->pending) - reader->used);
			while (got < 0 && errno == EINTR);
			if (got <= 0)
				reader->ended = true;   // end of input, or an error that will not go away
			else
				reader->used += size_t(got);
		}
		if (take_line(reader, line, size, reader->ended))
			return HOST_CONSOLE_LINE;
		if (reader->ended)
			return HOST_CONSOLE_EOF;
	}
}
