// textbuf.cpp - a ring of text lines with sequence numbers.
//
// Room for a whole text is made before it is written, by dropping the oldest
// lines; a store that would still reach the oldest line (a text longer than
// the ring, or the skipped tail of the ring) drops that line first, so the
// rings are never overrun whatever is printed.
#include "emu/debug/textbuf.h"

#include "osd/osdcore.h"

#include <cstring>

#define MAX_LINE_LENGTH 250
#define WRAP_COLUMN     10000

void *(*text_ring_alloc_hook)(size_t size) = nullptr;

static void *ring_block(size_t size)
{
	return text_ring_alloc_hook != nullptr ? text_ring_alloc_hook(size) : osd_heap_alloc(size);
}

text_ring *text_ring_alloc(int bytes, int lines)
{
	if (bytes < MAX_LINE_LENGTH + 2 || lines < 2)
		return nullptr;
	text_ring *ring = static_cast<text_ring *>(ring_block(sizeof(text_ring)));
	if (ring == nullptr)
		return nullptr;
	memset(ring, 0, sizeof(*ring));
	ring->chars = static_cast<char *>(ring_block(size_t(bytes)));
	ring->line_starts = static_cast<int32_t *>(ring_block(sizeof(int32_t) * size_t(lines)));
	if (ring->chars == nullptr || ring->line_starts == nullptr)
	{
		text_ring_free(ring);
		return nullptr;
	}
	ring->char_size = bytes;
	ring->line_size = lines;
	ring->line_starts[0] = 0;
	ring->chars[0] = 0;
	return ring;
}

void text_ring_free(text_ring *ring)
{
	if (ring == nullptr)
		return;
	osd_heap_free(ring->line_starts);
	osd_heap_free(ring->chars);
	osd_heap_free(ring);
}

// Callers keep the current line: line_first differs from line_last, or the
// line ring has just come round onto it.
static void drop_oldest(text_ring *ring)
{
	if (++ring->line_first == ring->line_size)
		ring->line_first = 0;
	ring->first_seqnum++;
	ring->char_start = ring->line_starts[ring->line_first];
}

// Stores one byte at char_end. Older lines are held in [char_start,
// char_end); reaching char_start again means the ring has come round onto
// the oldest line, which goes first.
static inline void store(text_ring *ring, char ch)
{
	while (ring->line_first != ring->line_last && ring->char_end == ring->char_start)
		drop_oldest(ring);
	ring->chars[ring->char_end] = ch;
}

static int used_chars(const text_ring *ring)
{
	int used = ring->char_end - ring->char_start;
	return (used < 0) ? used + ring->char_size : used;
}

static void end_line(text_ring *ring, int linelen, int wrapcol)
{
	int wrap = 0;
	if (linelen >= wrapcol && linelen >= 2)
	{
		if (ring->chars[ring->char_end - 1] == ' ')
			wrap = 1;
		else
			for (int k = 2; k < linelen; k++)
				if (ring->chars[ring->char_end - k] == ' ')
				{
					wrap = k;
					break;
				}
		linelen -= wrap;
	}
	if (linelen > ring->widest)
		ring->widest = linelen;

	if (wrap == 0)
	{
		store(ring, 0);
		ring->char_end++;
	}
	else
		ring->chars[ring->char_end - wrap] = 0;

	if (++ring->line_last == ring->line_size)
		ring->line_last = 0;
	if (ring->line_last == ring->line_first)
		drop_oldest(ring);   // the line ring is full

	const int carried = (wrap != 0) ? wrap - 1 : 0;
	if (ring->char_end + MAX_LINE_LENGTH + 1 >= ring->char_size)
	{
		// a line never wraps inside the ring: the characters carried over
		// from a broken line move to its start with the new line
		const int from = ring->char_end - carried;
		ring->char_end = 0;
		ring->line_starts[ring->line_last] = 0;
		for (int i = 0; i < carried; i++)
		{
			store(ring, ring->chars[from + i]);
			ring->char_end++;
		}
		return;
	}
	ring->line_starts[ring->line_last] = ring->char_end - carried;
}

void text_ring_print_wrapped(text_ring *ring, const char *text, int wrapcol)
{
	const int stopcol = (wrapcol < MAX_LINE_LENGTH) ? wrapcol : MAX_LINE_LENGTH;

	const int needed = int(strlen(text)) + MAX_LINE_LENGTH;
	while (ring->char_size - used_chars(ring) < needed && ring->line_first != ring->line_last)
		drop_oldest(ring);

	for (const char *p = text; *p != 0; p++)
	{
		const char ch = *p;
		if (ch == '\r')
			ring->char_end = ring->line_starts[ring->line_last];
		else if (ch != '\n')
		{
			store(ring, ch);
			ring->char_end++;
		}
		const int linelen = ring->char_end - ring->line_starts[ring->line_last];
		if (ch == '\n' || linelen >= stopcol)
			end_line(ring, linelen, wrapcol);
	}
	store(ring, 0);
}

void text_ring_print(text_ring *ring, const char *text)
{
	text_ring_print_wrapped(ring, text, WRAP_COLUMN);
}

int text_ring_widest(const text_ring *ring)
{
	return ring->widest;
}

int text_ring_line_count(const text_ring *ring)
{
	const int count = ring->line_last + 1 - ring->line_first;
	return (count <= 0) ? count + ring->line_size : count;
}

uint32_t text_ring_seqnum_of_index(const text_ring *ring, int index)
{
	return ring->first_seqnum + uint32_t(index);
}

const char *text_ring_line_by_seqnum(const text_ring *ring, uint32_t seqnum)
{
	const uint32_t index = seqnum - ring->first_seqnum;
	if (index >= uint32_t(text_ring_line_count(ring)))
		return nullptr;
	return ring->chars + ring->line_starts[(ring->line_first + int(index)) % ring->line_size];
}
