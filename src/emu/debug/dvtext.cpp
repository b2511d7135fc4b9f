// dvtext.cpp - the console and log views.
#include "emu/debug/dvtext.h"

#include "emu/debug/debugcon.h"
#include "emu/debug/debugvw.h"
#include "emu/machine.h"
#include "emu/respool.h"

#include <algorithm>
#include <cstring>

namespace {

// Shows a window onto a text ring, with the console and log views differing only in the ring
// passed to create_on. The position is kept either as "at the end" or as the sequence number of
// the top line. Notification of a visible-area change picks between the two, and redraw turns the
// choice back into top_row.
struct _debug_view_textbuf
{
	text_ring *textbuf;
	uint8_t    at_bottom;
	uint32_t   topseq;
};

enum
{
	MIN_TOTAL_COLS = 80
};

bool create_on(debug_view *view, text_ring *ring)
{
	_debug_view_textbuf *data = resource_pool_alloc_clear<_debug_view_textbuf>(view->machine, __FILE__, __LINE__);
	data->textbuf = ring;
	data->at_bottom = true;
	view->extra_data = data;
	return true;
}

} // namespace

bool console_view_create(debug_view *view)
{
	return create_on(view, debug_console_text_ring());
}

bool log_view_create(debug_view *view)
{
	return create_on(view, debug_errorlog_text_ring());
}

void text_view_destroy(debug_view *view)
{
	resource_pool_remove(view->machine, view->extra_data);
	view->extra_data = nullptr;
}

void text_view_redraw(debug_view *view)
{
	_debug_view_textbuf *data = static_cast<_debug_view_textbuf *>(view->extra_data);
	const text_ring *ring = data->textbuf;
	debug_view_char *dest = view->viewdata;
	if (ring == nullptr)
	{
		for (int32_t i = 0; i < view->visible_rows * view->visible_cols; i++)
			dest[i] = { ' ', DCA_NORMAL };
		return;
	}

	view->total_cols = std::max(text_ring_widest(ring), int(MIN_TOTAL_COLS));
	view->total_rows = text_ring_line_count(ring);

	uint32_t first;
	// Once the held line has left the ring there is nothing to anchor to, so the view goes back to
	// following the end.
	if (!data->at_bottom && text_ring_line_by_seqnum(ring, data->topseq) == nullptr)
		data->at_bottom = true;
	if (data->at_bottom)
	{
		const uint32_t last = text_ring_seqnum_of_index(ring, view->total_rows - 1);
		// With 100 lines, 20 visible rows and a last sequence number of 99, this gives 99 - 20 + 1
		// = 80.
		first = last - uint32_t(std::min(view->total_rows, view->visible_rows)) + 1;
	}
	else
		first = data->topseq;
	// Recomputed on every redraw, because a held line's index shifts as older lines drop out.
	view->top_row = int32_t(first - text_ring_seqnum_of_index(ring, 0));

	for (int32_t row = 0; row < view->visible_rows; row++)
	{
		const char *line = text_ring_line_by_seqnum(ring, first + uint32_t(row));
		int32_t col = 0;
		// The length test keeps the pointer from being moved past the end of a line shorter than
		// the scroll offset.
		if (line != nullptr && int32_t(std::strlen(line)) > view->left_col)
			for (line += view->left_col; *line != 0 && col < view->visible_cols; line++, col++)
				*dest++ = { uint8_t(*line), DCA_NORMAL };
		for (; col < view->visible_cols; col++)
			*dest++ = { ' ', DCA_NORMAL };
	}
}

void text_view_on_notify(debug_view *view, int code)
{
	if (code != VIEW_NOTIFY_VISIBLE_CHANGED)
		return;
	_debug_view_textbuf *data = static_cast<_debug_view_textbuf *>(view->extra_data);
	if (data->textbuf == nullptr)
		return;
	// With 100 rows and 20 visible, top_row 80 still follows the end, while 79 leaves the last
	// line hidden and so pins the top line.
	if (view->total_rows < view->top_row || view->top_row + view->visible_rows < view->total_rows)
	{
		data->at_bottom = false;
		data->topseq = text_ring_seqnum_of_index(data->textbuf, view->top_row);
	}
	else
		data->at_bottom = true;
}
