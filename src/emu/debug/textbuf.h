// textbuf.h - a ring of text lines with sequence numbers.
//
// The most recent lines of a stream of text, kept in two fixed rings: the
// characters (every line stored zero-terminated, never split across the end
// of the ring) and the line starts. Old lines fall off the front when either
// ring is full; each line carries a sequence number so that a reader can
// remember its place while the ring moves. Lines end after 250 characters;
// the wrapping print breaks them at a space before a given column. Nothing
// is allocated after text_ring_alloc.
#pragma once

#include <cstddef>
#include <cstdint>

struct text_ring
{
	char *    chars;          // the character ring, char_size bytes
	int32_t * line_starts;    // offset in chars of each line, line_size entries
	int32_t   char_size;
	int32_t   char_start;     // first character of the oldest line
	int32_t   char_end;       // where the next character goes
	int32_t   line_size;
	int32_t   line_first;     // index of the oldest line
	int32_t   line_last;      // index of the current (unfinished) line
	uint32_t  first_seqnum;   // sequence number of the oldest line
	int32_t   widest;         // longest line ever finished
};

// Null when memory runs out, or for a ring too small to hold one line of 250
// characters and its terminator (bytes < 252) or fewer than 2 lines.
text_ring *text_ring_alloc(int bytes, int lines);

// A test's seam: while set, text_ring_alloc takes its three blocks from here
// (heap blocks, which text_ring_free gives back to the heap).
extern void *(*text_ring_alloc_hook)(size_t size);
void text_ring_free(text_ring *ring);

// Appends text; "\n" ends a line, "\r" rewrites the current line.
void text_ring_print(text_ring *ring, const char *text);
// The same, breaking lines at the last space before column wrapcol.
void text_ring_print_wrapped(text_ring *ring, const char *text, int wrapcol);

int text_ring_widest(const text_ring *ring);
// Lines held, the current one included (at least 1).
int text_ring_line_count(const text_ring *ring);
uint32_t text_ring_seqnum_of_index(const text_ring *ring, int index);
// The line of that sequence number (the current line with what it holds so
// far), or null when it has been dropped or does not exist yet.
const char *text_ring_line_by_seqnum(const text_ring *ring, uint32_t seqnum);
