// viewtest.h - debugger views on the debugger fixture: the console and the
// views started as the debugger's start-up starts them, views whose OS
// updates and redraws are counted, and cell dumps compared with golden text
// in data/.
//
// A dump shows each visible row as three lines: the characters, then the
// high and the low hexadecimal digit of each cell's attribute.
#pragma once

#include "debugtest.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugvw.h"
#include "golden.h"

#include <map>
#include <string>

namespace viewtest {

class view_fixture : public debugtest::debug_fixture
{
public:
	// The machine of start(), then the console and the views.
	void start_views(const std::vector<uint8_t> &program = {}, const cpu_test_core &c = debugtest::z80_core)
	{
		start(program, c);
		init_views();
	}

	void init_views()
	{
		const int phase = machine->voxa_data->phase;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		debug_console_init(machine);
		debug_view_init(machine);
		machine->voxa_data->phase = phase;
	}

	// A view whose OS updates and redraws are counted in the maps below.
	debug_view *create(int type, int cols = 10, int rows = 10)
	{
		debug_view *view = debug_view_create(machine, type, on_osd_update, this);
		if (view == nullptr)
			return nullptr;
		type_update[view] = view->update;
		view->update = counted_update;
		debug_view_resize(view, cols, rows);
		return view;
	}

	std::map<debug_view *, int> osd_updates;
	std::map<debug_view *, int> redraws;

private:
	std::map<debug_view *, void (*)(debug_view *)> type_update;

	static view_fixture *self() { return static_cast<view_fixture *>(active()); }
	static void on_osd_update(debug_view *view, void *param) { static_cast<view_fixture *>(param)->osd_updates[view]++; }
	static void counted_update(debug_view *view)
	{
		self()->redraws[view]++;
		self()->type_update[view](view);
	}
};

inline std::string dump(debug_view *view)
{
	int32_t cols, rows;
	debug_view_visible_extent(view, &cols, &rows);
	const debug_view_char *cells = debug_view_get_chars(view);
	const char hex[] = "0123456789abcdef";
	std::string out;
	for (int32_t r = 0; r < rows; r++)
	{
		std::string text, high, low;
		for (int32_t c = 0; c < cols; c++)
		{
			const debug_view_char &cell = cells[r * cols + c];
			text += cell.byte >= 0x20 && cell.byte < 0x7f ? char(cell.byte) : '?';
			high += hex[cell.attrib >> 4];
			low += hex[cell.attrib & 15];
		}
		out += "|" + text + "|\n|" + high + "|\n|" + low + "|\n";
	}
	return out;
}

// The text of visible row r, without attributes.
inline std::string row_text(debug_view *view, int32_t r)
{
	int32_t cols, rows;
	debug_view_visible_extent(view, &cols, &rows);
	const debug_view_char *cells = debug_view_get_chars(view) + r * cols;
	std::string text;
	for (int32_t c = 0; c < cols; c++)
		text += char(cells[c].byte);
	return text;
}

inline uint8_t attrib_at(debug_view *view, int32_t col, int32_t row)
{
	int32_t cols, rows;
	debug_view_visible_extent(view, &cols, &rows);
	return debug_view_get_chars(view)[row * cols + col].attrib;
}

#define EXPECT_GOLDEN(name, actual) \
	do \
	{ \
		const std::string golden_actual_ = (actual); \
		EXPECT_EQ(golden_expect(GOLDEN_DIR + (name), golden_actual_), golden_actual_); \
	} while (0)

} // namespace viewtest
