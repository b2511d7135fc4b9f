// dvregs.cpp - the registers view.
#include "emu/debug/dvregs.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/debug/debugvw.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Lays out status and register rows once, then refills their text from the device on each redraw.
// Creation takes the first register source as the device; choosing another sets the recompute
// flag, so the next redraw calls build_rows before drawing. That step records where name and value
// sit in each row's text, and redraw cuts fresh text at those recorded positions. Row codes below
// ROW_DIVIDER are register numbers, while the codes from it upward select the divider and status
// rows. Highlighting rests on values and a cycle total kept from one redraw to the next.
enum : uint32_t
{
	MAX_REGS = 256,
	ROW_DIVIDER = 0x100,
	ROW_CYCLES = 0x101,
	ROW_BEAMX = 0x102,
	ROW_BEAMY = 0x103,
	ROW_FRAME = 0x104,
	ROW_FLAGS = 0x105,
	FIXED_ROWS = 6,
	LINE_MAX = 256
};

// One row of the table. The start and length fields index the unsplit "name:value" text, not
// screen columns, and being bytes they cannot reach past 255.
struct regs_row
{
	uint64_t lastval;
	uint64_t currval;
	uint32_t regnum;
	uint8_t  tagstart, taglen;
	uint8_t  valstart, vallen;
};

struct _debug_view_registers
{
	running_device *device;
	// Screen column that ends the name area, two more than the longest name; cells left of it are
	// drawn with DCA_ANCILLARY.
	int32_t         divider;
	// CPU cycle total at the previous redraw. An equal total means the CPU has not run since, so
	// old register values must be kept.
	uint64_t        last_update;
	regs_row        rows[MAX_REGS];
};

_debug_view_registers *data_of(debug_view *view)
{
	return static_cast<_debug_view_registers *>(view->extra_data);
}

uint64_t register_value(running_device *device, uint32_t regnum)
{
	return uint64_t(device_get_info_int(device, CPUINFO_REGISTER + regnum));
}

// Splits "name:value" into trimmed positions; false when the text shows no row.
bool split_register(const char *text, regs_row *row)
{
	// A leading '~' hides the register, as does empty or missing text; the row is then left
	// unwritten.
	if (text == nullptr || text[0] == 0 || text[0] == '~')
		return false;
	const int length = int(std::strlen(text));
	const char *colon = std::strchr(text, ':');
	// Without a colon the whole text becomes the name and the value is empty. For " PC:!1F" the
	// colon is at 3, so the name trims to start 1, length 2, and the value ends up at start 5,
	// length 2.
	int tagstart = 0, tagend = colon != nullptr ? int(colon - text) : length;
	int valstart = colon != nullptr ? tagend + 1 : length, valend = length;
	while (tagstart < tagend && std::isspace(uint8_t(text[tagstart])))
		tagstart++;
	while (tagend > tagstart && std::isspace(uint8_t(text[tagend - 1])))
		tagend--;
	while (valstart < valend && std::isspace(uint8_t(text[valstart])))
		valstart++;
	while (valend > valstart && std::isspace(uint8_t(text[valend - 1])))
		valend--;
	// A '!' in front of the value is a marker and is not displayed. This runs after trimming so
	// that spaces before it do not hide it.
	if (valstart < valend && text[valstart] == '!')
		valstart++;
	row->tagstart = uint8_t(tagstart);
	row->taglen = uint8_t(std::min(tagend - tagstart, 255));
	row->valstart = uint8_t(std::min(valstart, 255));
	row->vallen = uint8_t(std::min(valend - valstart, 255));
	return true;
}

void build_rows(debug_view *view)
{
	_debug_view_registers *data = data_of(view);
	running_device *device = data->device;

	// Lengths must match the formats in regs_view_redraw: "cycles:" puts the value at 7, and %-8d
	// fills 8 places. The flags length is filled in below, and the divider gets its size at
	// redraw.
	static const regs_row fixed[FIXED_ROWS] = {
		{ 0, 0, ROW_CYCLES, 0, 6, 7, 8 },
		{ 0, 0, ROW_BEAMX, 0, 5, 6, 3 },
		{ 0, 0, ROW_BEAMY, 0, 5, 6, 3 },
		{ 0, 0, ROW_FRAME, 0, 5, 6, 6 },
		{ 0, 0, ROW_FLAGS, 0, 5, 6, 0 },
		{ 0, 0, ROW_DIVIDER, 0, 0, 0, 0 },
	};
	std::memcpy(data->rows, fixed, sizeof(fixed));
	const char *flags = device_get_info_string(device, CPUINFO_STR_FLAGS);
	// Index 4 is the ROW_FLAGS entry of the table above; reordering that table means changing this
	// index too.
	data->rows[4].vallen = uint8_t(flags != nullptr ? std::min<size_t>(std::strlen(flags), 255) : 0);

	int maxtag = 0, maxval = 0;
	for (int i = 0; i < int(FIXED_ROWS) - 1; i++)
	{
		maxtag = std::max(maxtag, int(data->rows[i].taglen));
		maxval = std::max(maxval, int(data->rows[i].vallen));
	}
	// With only the status rows, the longest name is 6 and the longest value at least 8. That
	// gives divider 8 and 18 columns: one leading space, the name, two spaces, the value and one
	// trailing space.
	data->divider = maxtag + 2;
	view->total_cols = maxtag + maxval + 4;

	uint32_t candidates[MAX_REGS];
	uint32_t count = 0;
	const cpu_state_table *table = static_cast<const cpu_state_table *>(device_get_info_ptr(device, CPUINFO_PTR_STATE_TABLE));
	if (table != nullptr)
	{
		for (uint32_t i = 0; i < table->entrycount && i < MAX_REGS; i++)
		{
			const cpu_state_entry &entry = table->entrylist[i];
			// A zero validmask admits the entry for every subtype; otherwise it must share a bit
			// with the table's subtypemask.
			if (entry.validmask == 0 || (entry.validmask & table->subtypemask) != 0)
				candidates[count++] = entry.index;
		}
	}
	else
		for (uint32_t i = 0; i < MAX_REGS; i++)
			candidates[count++] = i;

	uint32_t rows = FIXED_ROWS;
	// The status rows and divider use six slots, so at most 250 registers fit.
	for (uint32_t i = 0; i < count && rows < MAX_REGS; i++)
	{
		regs_row &row = data->rows[rows];
		// A rejected candidate does not advance rows, so the next one reuses the same slot and no
		// gaps appear.
		if (!split_register(device_get_info_string(device, CPUINFO_STR_REGISTER + candidates[i]), &row))
			continue;
		row.regnum = candidates[i];
		// Equal values at the start keep a newly built row from showing as changed.
		row.lastval = row.currval = register_value(device, row.regnum);
		data->divider = std::max(data->divider, int32_t(row.taglen) + 2);
		view->total_cols = std::max(view->total_cols, int32_t(row.taglen) + int32_t(row.vallen) + 4);
		rows++;
	}
	view->total_rows = int32_t(rows);
	view->recompute = false;
}

void fill_blank(debug_view_char *dest, int32_t count)
{
	for (int32_t i = 0; i < count; i++)
		dest[i] = { ' ', DCA_NORMAL };
}

} // namespace

// Returns false before allocating anything when there is no register source to show.
bool regs_view_create(debug_view *view)
{
	const registers_subview_item *first = debug_view_register_sources(view);
	if (first == nullptr)
		return false;
	_debug_view_registers *data = resource_pool_alloc_clear<_debug_view_registers>(view->machine, __FILE__, __LINE__);
	data->device = first->device;
	view->extra_data = data;
	return true;
}

void regs_view_destroy(debug_view *view)
{
	resource_pool_remove(view->machine, view->extra_data);
	view->extra_data = nullptr;
}

void regs_view_redraw(debug_view *view)
{
	_debug_view_registers *data = data_of(view);
	if (data->device == nullptr)
		data->device = view->machine->firstcpu;
	if (view->recompute || data->device == nullptr)
		build_rows(view);
	running_device *device = data->device;
	running_device *screen = view->machine->primary_screen;
	const uint64_t now = cpu_cycles_total(device);

	debug_view_char *dest = view->viewdata;
	for (int32_t r = 0; r < view->visible_rows; r++, dest += view->visible_cols)
	{
		const int32_t content = view->top_row + r;
		if (content >= view->total_rows)
		{
			fill_blank(dest, view->visible_cols);
			continue;
		}
		regs_row &row = data->rows[content];
		char source[LINE_MAX];
		source[0] = 0;
		if (row.regnum < ROW_DIVIDER)
		{
			const char *text = device_get_info_string(device, CPUINFO_STR_REGISTER + row.regnum);
			std::snprintf(source, sizeof(source), "%s", text != nullptr ? text : "");
			// The old value moves on only when the CPU has run. Redrawing at the same cycle total
			// leaves lastval alone, so the highlight stays.
			if (now != data->last_update)
				row.lastval = row.currval;
			row.currval = register_value(device, row.regnum);
		}
		else
		{
			// Status rows compare with the previous redraw instead. Only the cycles case stores a
			// new currval, so the other status rows never show as changed.
			row.lastval = row.currval;
			switch (row.regnum)
			{
				case ROW_CYCLES:
				{
					const int32_t *counter = static_cast<const int32_t *>(device_get_info_ptr(device, CPUINFO_PTR_INSTRUCTION_COUNTER));
					const int32_t cycles = counter != nullptr ? *counter : 0;
					std::snprintf(source, sizeof(source), "cycles:%-8d", cycles);
					row.currval = uint64_t(int64_t(cycles));
					break;
				}
				case ROW_BEAMX:
					if (screen != nullptr)
						std::snprintf(source, sizeof(source), "beamx:%3d", video_screen_get_hpos(screen));
					break;
				case ROW_BEAMY:
					if (screen != nullptr)
						std::snprintf(source, sizeof(source), "beamy:%3d", video_screen_get_vpos(screen));
					break;
				case ROW_FRAME:
					if (screen != nullptr)
						std::snprintf(source, sizeof(source), "frame:%-6d", int(video_screen_get_frame_number(screen)));
					break;
				case ROW_FLAGS:
				{
					const char *flags = device_get_info_string(device, CPUINFO_STR_FLAGS);
					std::snprintf(source, sizeof(source), "flags:%s", flags != nullptr ? flags : "");
					break;
				}
				case ROW_DIVIDER:
				{
					const int32_t width = std::min(view->total_cols, int32_t(LINE_MAX - 1));
					std::memset(source, '-', size_t(width));
					source[width] = 0;
					// The dashes count as one long name with no value, so the shared layout code
					// below draws them across the full width.
					row.tagstart = row.valstart = row.vallen = 0;
					row.taglen = uint8_t(std::min(width, 255));
					break;
				}
			}
		}

		// name right-aligned to end at divider - 2, two spaces, value, one space
		char line[LINE_MAX * 2];
		int len = 0;
		const int sourcelen = int(std::strlen(source));
		// Positions date from build_rows but the text is new and may be shorter, or empty when
		// there is no screen. Clamping keeps both copies inside it.
		const int taglen = std::min(int(row.taglen), std::max(sourcelen - row.tagstart, 0));
		const int vallen = std::min(int(row.vallen), std::max(sourcelen - row.valstart, 0));
		for (; len < data->divider - 1 - taglen; len++)
			line[len] = ' ';
		std::memcpy(line + len, source + row.tagstart, size_t(taglen));
		len += taglen;
		line[len++] = ' ';
		line[len++] = ' ';
		std::memcpy(line + len, source + row.valstart, size_t(vallen));
		len += vallen;
		line[len++] = ' ';

		const uint8_t changed = row.currval != row.lastval ? DCA_CHANGED : DCA_NORMAL;
		int32_t col = 0;
		// The line is built in full and then cut to the scrolled window, so the colour test uses
		// c, the unscrolled column.
		for (int32_t c = view->left_col; c < len && col < view->visible_cols; c++, col++)
			dest[col] = { uint8_t(line[c]), uint8_t((c < data->divider ? DCA_ANCILLARY : DCA_NORMAL) | changed) };
		fill_blank(dest + col, view->visible_cols - col);
	}
	// Set only after the loop, so that every row in this pass is tested against the same earlier
	// total.
	data->last_update = now;
}

void regs_view_choose_source(debug_view *view, int index)
{
	for (const registers_subview_item *item = debug_view_register_sources(view); item != nullptr; item = item->next)
		if (item->index == index)
		{
			_debug_view_registers *data = data_of(view);
			// Choosing the device already shown does nothing, which keeps its rows and highlights.
			if (item->device != data->device)
			{
				debug_view_defer(view);
				data->device = item->device;
				view->update_pending = true;
				view->recompute = true;
				debug_view_commit(view);
			}
			return;
		}
}

// Returns the position in the source list, or 0 when the device is not found there.
int regs_view_source_index(debug_view *view)
{
	debug_view_settle(view);
	const _debug_view_registers *data = data_of(view);
	int position = 0;
	for (const registers_subview_item *item = debug_view_register_sources(view); item != nullptr; item = item->next, position++)
		if (item->device == data->device)
			return position;
	return 0;
}
