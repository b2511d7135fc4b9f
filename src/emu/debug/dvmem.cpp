// dvmem.cpp - the memory view.
#include "emu/debug/dvmem.h"

#include "emu/debug/debugcpu.h"
#include "emu/debug/debugvw.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Shows memory as rows of an address, hex chunks and text, and turns keys into cursor moves and
// edits. The two chunk routines hide whether the bytes come from an address space, a region or a
// saved-state array. The cursor's cell is converted to an address and bit shift and back, so that
// it can stay on its digit while columns move. A redraw evaluates the expression, lays out the
// sections when needed and paints; layout setters save the cursor's address beforehand, because
// decoding its cell needs the old field values.
enum
{
	SECTION_ADDRESS = 0,
	SECTION_DATA = 1,
	SECTION_CHARS = 2,
	MAX_STATE_ENTRIES = 10000,
	ADDRESS_WIDTH = 10
};

// Columns of the full row, before horizontal scrolling; pos + width is the first column past the
// section.
struct view_section
{
	int32_t pos;
	int32_t width;
};

// One hex digit: the byte address of its chunk and the digit's bit position in the chunk's value,
// a multiple of 4. In 2-byte chunks, address 0x12 with shift 8 is the second digit from the left
// of the chunk at 0x12.
struct cursor_pos
{
	uint64_t address;
	uint8_t  shift;
};

// bytes_per_row and byte_offset, the address where row 0 starts, are derived from the other fields
// by recompute_layout. The cursor conversions divide by bytes_per_row and bytes_per_chunk, so
// neither may be 0.
struct _debug_view_memory
{
	memory_subview_item *sources;
	memory_subview_item *current;
	uint64_t             exprvalue;
	debug_view_expression expression;
	int32_t              chunks_per_row;
	uint8_t              bytes_per_chunk;
	uint8_t              reverse;
	uint8_t              ascii;
	uint8_t              physical;
	view_section         section[3];
	uint64_t             maxaddr;
	uint32_t             bytes_per_row;
	uint32_t             byte_offset;
	int                  addrdigits;
	uint8_t              kept;         // keep_at holds the cursor across a setter's relayout
	cursor_pos           keep_at;
};

_debug_view_memory *data_of(debug_view *view)
{
	return static_cast<_debug_view_memory *>(view->extra_data);
}

/* ----- chunk layout ----- */

int lead_spaces(int bpc)
{
	// A chunk takes 3 columns per byte, 2 of them digits, with the blanks split around them. A
	// 4-byte chunk is 2 blanks, 8 digits and 2 blanks.
	return bpc / 2;
}

int top_shift(int bpc)
{
	return 8 * bpc - 4;
}

// The top digit comes first: in 2-byte chunks shift 12 is at column 1 of the chunk and shift 0 at
// column 4.
int column_of_shift(int bpc, int shift)
{
	return lead_spaces(bpc) + (2 * bpc - 1 - shift / 4);
}

// The reverse of column_of_shift; a blank counts as the nearest digit, so in 2-byte chunks column
// 0 gives shift 12 and column 5 gives shift 0.
int shift_at_column(int bpc, int col)
{
	const int digit = std::clamp(col - lead_spaces(bpc), 0, 2 * bpc - 1);
	return (2 * bpc - 1 - digit) * 4;
}

// With 2-byte chunks, the data section at column 10 and byte_offset 0, cursor column 19 on row 1
// of 16 bytes gives d = 8: chunk 1, column 2, hence address 0x12 and shift 8. Columns outside the
// data section clamp to its first or last chunk.
cursor_pos cursor_to_pos(debug_view *view)
{
	_debug_view_memory *data = data_of(view);
	const int bpc = data->bytes_per_chunk;
	const int chunkwidth = 3 * bpc;
	const int d = std::clamp(view->cursor_col - data->section[SECTION_DATA].pos - 1, 0,
	                         chunkwidth * data->chunks_per_row - 1);
	int chunk = d / chunkwidth;
	if (data->reverse)
		chunk = data->chunks_per_row - 1 - chunk;
	cursor_pos pos;
	pos.shift = uint8_t(shift_at_column(bpc, d % chunkwidth));
	pos.address = data->byte_offset + uint64_t(view->cursor_row) * data->bytes_per_row + uint64_t(chunk) * bpc;
	return pos;
}

// The reverse of cursor_to_pos, which also scrolls the cursor into view. Addresses before the
// first row clamp to it, and rows past the end clamp to the last. Mirroring reverses the order of
// chunks but not of the digits inside one.
void pos_to_cursor(debug_view *view, cursor_pos pos)
{
	_debug_view_memory *data = data_of(view);
	const int bpc = data->bytes_per_chunk;
	uint64_t address = std::max(pos.address, uint64_t(data->byte_offset));
	const uint64_t relative = address - data->byte_offset;
	int64_t row = int64_t(relative / data->bytes_per_row);
	int chunk = int((relative % data->bytes_per_row) / bpc);
	if (data->reverse)
		chunk = data->chunks_per_row - 1 - chunk;
	int64_t col = data->section[SECTION_DATA].pos + 1 + 3 * bpc * chunk + column_of_shift(bpc, pos.shift);
	col = std::max<int64_t>(std::min<int64_t>(col, view->total_cols - 1), 0);
	// The outer maximum covers a view with no rows, where total_rows - 1 is -1.
	row = std::max<int64_t>(std::min<int64_t>(row, view->total_rows - 1), 0);
	view->cursor_col = int32_t(col);
	view->cursor_row = int32_t(row);
	debug_view_keep_visible(&view->top_row, view->visible_rows, view->cursor_row);
	debug_view_keep_visible(&view->left_col, view->visible_cols, view->cursor_col);
}

/* ----- memory ----- */

uint64_t byte_to_units(const address_space *space, uint64_t bytes)
{
	return space->ashift < 0 ? bytes >> -space->ashift : bytes << space->ashift;
}

int hex_digits(uint64_t value)
{
	int digits = 1;
	while (value >>= 4)
		digits++;
	return digits;
}

// Order matters: the chunk size is settled first, then the row size, the byte offset that depends
// on it, the sections and last the row count. The caller has to save the cursor before and place
// it again after.
void recompute_layout(debug_view *view)
{
	_debug_view_memory *data = data_of(view);
	const memory_subview_item *source = data->current;
	if (source->space != nullptr)
	{
		const address_space *space = source->space;
		data->maxaddr = data->physical ? space->bytemask : space->logbytemask;
		data->addrdigits = data->physical ? space->addrchars : space->logaddrchars;
		// A chunk may not be smaller than one address unit. Doubling the chunk while halving the
		// count keeps the row size: with ashift -2, 16 chunks of 1 byte become 4 of 4 bytes.
		if (space->ashift < 0)
			while (data->bytes_per_chunk < (1 << -space->ashift) && data->bytes_per_chunk < 8)
			{
				data->bytes_per_chunk *= 2;
				data->chunks_per_row = std::max(data->chunks_per_row / 2, 1);
			}
	}
	else
	{
		data->maxaddr = source->length > 0 ? source->length - 1 : 0;
		data->addrdigits = hex_digits(data->maxaddr);
	}
	data->bytes_per_row = uint32_t(data->bytes_per_chunk) * uint32_t(data->chunks_per_row);
	// Shifts the rows so that the expression's address starts one: 0x1234 with 16 bytes per row
	// gives offset 4, and rows start at 0x4, 0x14 and so on up to 0x1234.
	data->byte_offset = uint32_t(data->exprvalue % data->bytes_per_row);

	view_section *s = data->section;
	s[SECTION_ADDRESS].width = ADDRESS_WIDTH;
	// Three columns per byte plus one blank at each side of the section.
	s[SECTION_DATA].width = int32_t(3 * data->bytes_per_row + 2);
	s[SECTION_CHARS].width = data->ascii ? int32_t(data->bytes_per_row + 2) : 0;
	if (!data->reverse)
	{
		s[SECTION_ADDRESS].pos = 0;
		s[SECTION_DATA].pos = s[SECTION_ADDRESS].width;
		s[SECTION_CHARS].pos = s[SECTION_DATA].pos + s[SECTION_DATA].width;
		view->total_cols = s[SECTION_CHARS].pos + s[SECTION_CHARS].width;
	}
	else
	{
		s[SECTION_CHARS].pos = 0;
		s[SECTION_DATA].pos = s[SECTION_CHARS].width;
		s[SECTION_ADDRESS].pos = s[SECTION_DATA].pos + s[SECTION_DATA].width;
		view->total_cols = s[SECTION_ADDRESS].pos + s[SECTION_ADDRESS].width;
	}

	// every address from the byte offset to the last has its row, also one
	// that starts a row of its own
	const uint64_t rows =
		data->maxaddr >= data->byte_offset ? (data->maxaddr - data->byte_offset) / data->bytes_per_row + 1 : 0;
	// Row numbers are 32-bit signed: a last address of 0xFFFFFFFF with one byte per row would need
	// 4,294,967,296 rows, so the count is capped.
	view->total_rows = int32_t(std::min<uint64_t>(rows, INT32_MAX));
}

// A source on a device with debug data uses that device's symbols, so its names resolve in the
// address expression; other sources use the global table.
symbol_table *symbols_for(debug_view *view)
{
	const memory_subview_item *source = data_of(view)->current;
	if (source->space != nullptr && debug_cpu_get_data(source->space->device) != nullptr)
		return debug_cpu_symbols(source->space->device);
	return debug_cpu_global_symbols(view->machine);
}

/* ----- sources ----- */

memory_subview_item *new_source(running_machine *machine, memory_subview_item ***tail, int *index)
{
	memory_subview_item *item = resource_pool_alloc_clear<memory_subview_item>(machine, __FILE__, __LINE__);
	dynstr_init(&item->name);
	// The index is the position in the list, which mem_view_choose_source looks up later.
	item->index = (*index)++;
	**tail = item;
	*tail = &item->next;
	return item;
}

// Address spaces come first, then regions, then saved arrays. Since the first item becomes the
// starting source, this order decides what a new view shows.
memory_subview_item *build_sources(running_machine *machine)
{
	memory_subview_item *head = nullptr;
	memory_subview_item **tail = &head;
	int index = 0;

	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		for (int spacenum = 0; spacenum < ADDRESS_SPACES; spacenum++)
		{
			address_space *space = device_get_space(device, spacenum);
			if (space == nullptr)
				continue;
			memory_subview_item *item = new_source(machine, &tail, &index);
			const char *name = device_get_info_string(device, DEVICE_INFO_NAME);
			if (machine->firstcpu != nullptr && device->type == machine->firstcpu->type)
				dynstr_format(&item->name, "CPU '%s' (%s) %s memory", dynstr_text(&device->tag), name,
				              space->name != nullptr ? space->name : "");
			else
				dynstr_format(&item->name, "%s '%s' space #%d memory", name, dynstr_text(&device->tag), spacenum);
			item->space = space;
			item->endianness = space->endianness;
			// A bus narrower than a byte would give 0, which later serves as a divisor.
			item->prefsize = uint8_t(std::max(space->dbits / 8, 1));
		}

	for (region_info *region = machine->regionlist.head; region != nullptr; region = region->next)
	{
		memory_subview_item *item = new_source(machine, &tail, &index);
		dynstr_format(&item->name, "Region '%s'", dynstr_text(&region->name));
		// Bits 8 and 9 of the flags hold the width as a power of two and bit 10 the byte order:
		// flags 0x500 give a width of 2 and endianness 1.
		const uint32_t width = 1u << ((region->flags >> 8) & 3);
		item->base = region->base;
		item->length = region->length;
		// Flips the byte position inside each unit of the region: with a width of 2, offset 0
		// reads stored byte 1 and offset 1 reads byte 0.
		item->offsetxor = width - 1;
		item->endianness = (region->flags >> 10) & 1;
		item->prefsize = uint8_t(width);
	}

	for (int entry = 0; entry < MAX_STATE_ENTRIES; entry++)
	{
		void *base;
		uint32_t valsize, valcount;
		const char *key = state_get_indexed_entry(machine, entry, &base, &valsize, &valcount);
		if (key == nullptr)
			break;
		// Single values are passed over, and of the arrays just those with globals in their key
		// are listed. The same test ensures that the key has a slash for the name below.
		if (valcount <= 1 || std::strstr(key, "globals/") == nullptr)
			continue;
		memory_subview_item *item = new_source(machine, &tail, &index);
		const char *slash = std::strrchr(key, '/');
		dynstr_copy_cstr(&item->name, slash + 1);
		item->base = static_cast<uint8_t *>(base);
		item->length = valsize * valcount;
		item->endianness = 0;
		item->prefsize = uint8_t(std::min<uint32_t>(valsize, 8));
	}
	return head;
}

/* ----- drawing ----- */

struct row_painter
{
	debug_view_char *dest;
	int32_t          left, width;

	// Clips to the visible columns, so callers paint in full-row columns and ignore scrolling. It
	// sets the character alone and leaves the attribute.
	void put(int32_t col, char ch)
	{
		if (col >= left && col < left + width)
			dest[col - left].byte = uint8_t(ch);
	}
};

const char hexdigits[] = "0123456789ABCDEF";

} // namespace

/* ----- type routines ----- */

bool mem_view_create(debug_view *view)
{
	memory_subview_item *sources = build_sources(view->machine);
	if (sources == nullptr)
		return false;
	_debug_view_memory *data = resource_pool_alloc_clear<_debug_view_memory>(view->machine, __FILE__, __LINE__);
	data->sources = data->current = sources;
	data->bytes_per_chunk = sources->prefsize;
	data->chunks_per_row = std::max(16 / data->bytes_per_chunk, 1);
	// Needed before the first layout, because the first redraw divides by it ahead of
	// recompute_layout.
	data->bytes_per_row = uint32_t(data->bytes_per_chunk * data->chunks_per_row);
	data->ascii = true;
	view->extra_data = data;
	view->supports_cursor = true;
	return true;
}

void mem_view_destroy(debug_view *view)
{
	_debug_view_memory *data = data_of(view);
	for (memory_subview_item *item = data->sources; item != nullptr;)
	{
		// The next pointer is read before the item that holds it is released.
		memory_subview_item *next = item->next;
		dynstr_destroy(&item->name);
		resource_pool_remove(view->machine, item);
		item = next;
	}
	resource_pool_remove(view->machine, data);
	view->extra_data = nullptr;
}

// Reads a chunk of 1, 2, 4 or 8 bytes and returns whether it could be read. Spaces are read at the
// full size in one access; other sources are split in halves down to single bytes and joined in
// the source's byte order.
bool mem_view_read_chunk(debug_view *view, int size, uint64_t offset, uint64_t *value)
{
	_debug_view_memory *data = data_of(view);
	const memory_subview_item *source = data->current;
	if (source->space != nullptr)
	{
		address_space *space = source->space;
		offs_t address = offs_t(offset);
		// The translated address is used as a mapping test alone; the reads below take the
		// original offset and translate it themselves.
		if (!data->physical && !debug_cpu_translate_address(space, TRANSLATE_READ_DEBUG, &address))
		{
			*value = ~uint64_t(0);
			return false;
		}
		const int translate = !data->physical;
		switch (size)
		{
			case 1: *value = debug_peek8(space, offs_t(offset), translate); break;
			case 2: *value = debug_peek16(space, offs_t(offset), translate); break;
			case 4: *value = debug_peek32(space, offs_t(offset), translate); break;
			default: *value = debug_peek64(space, offs_t(offset), translate); break;
		}
		return true;
	}

	if (size == 1)
	{
		// The bound is tested after the flip, since that is the index used on the array.
		const uint64_t at = offset ^ source->offsetxor;
		if (at >= source->length)
		{
			*value = 0xff;
			return false;
		}
		*value = source->base[at];
		return true;
	}
	// A nonzero endianness puts the high half first: bytes 12 34 give 0x1234, otherwise 0x3412.
	const int half = size / 2;
	uint64_t low, high;
	// both halves are read, mapped or not
	const bool first = mem_view_read_chunk(view, half, offset, source->endianness ? &high : &low);
	const bool second = mem_view_read_chunk(view, half, offset + half, source->endianness ? &low : &high);
	*value = low | (high << (8 * half));
	// One readable half is enough; the bytes of the other then show as FF.
	return first || second;
}

// Mirrors the read: the same split, byte order and flip, so a chunk that was read and written back
// lands on the same bytes. Bytes beyond a region's length are dropped.
void mem_view_write_chunk(debug_view *view, int size, uint64_t offset, uint64_t value)
{
	_debug_view_memory *data = data_of(view);
	const memory_subview_item *source = data->current;
	if (source->space != nullptr)
	{
		address_space *space = source->space;
		const int translate = !data->physical;
		switch (size)
		{
			case 1: debug_poke8(space, offs_t(offset), uint8_t(value), translate); break;
			case 2: debug_poke16(space, offs_t(offset), uint16_t(value), translate); break;
			case 4: debug_poke32(space, offs_t(offset), uint32_t(value), translate); break;
			default: debug_poke64(space, offs_t(offset), value, translate); break;
		}
		return;
	}

	if (size == 1)
	{
		const uint64_t at = offset ^ source->offsetxor;
		if (at < source->length)
			source->base[at] = uint8_t(value);
		return;
	}
	const int half = size / 2;
	// half is 1, 2 or 4 here, so the shift is between 32 and 56 and stays below the width of the
	// type.
	const uint64_t low = value & (~uint64_t(0) >> (64 - 8 * half));
	const uint64_t high = value >> (8 * half);
	mem_view_write_chunk(view, half, offset, source->endianness ? high : low);
	mem_view_write_chunk(view, half, offset + half, source->endianness ? low : high);
}

void mem_view_redraw(debug_view *view)
{
	_debug_view_memory *data = data_of(view);
	const bool dirty = debug_view_parse_expression(view, &data->expression, symbols_for(view));
	bool changed = false;
	uint64_t value;
	if (debug_view_evaluate_expression(&data->expression, &value) && value != data->exprvalue)
	{
		data->exprvalue = value;
		changed = true;
	}
	data->expression.dirty = false;

	if (dirty || changed)
	{
		// Subtracting at most the value itself keeps the unsigned difference from wrapping when
		// the address lies before the first row.
		const int64_t row = int64_t((data->exprvalue - std::min<uint64_t>(data->exprvalue, data->byte_offset)) /
		                            data->bytes_per_row);
		view->top_row = int32_t(std::max<int64_t>(std::min<int64_t>(row, view->total_rows - 1), 0));
		pos_to_cursor(view, { data->exprvalue, uint8_t(top_shift(data->bytes_per_chunk)) });
	}
	if (dirty || changed || view->recompute)
	{
		// A position saved by a setter goes first, because the chunk fields have already changed
		// and the cell would decode to another address. It serves one relayout; otherwise the cell
		// is still valid under the old layout and is decoded here.
		const cursor_pos keep = data->kept ? data->keep_at : cursor_to_pos(view);
		data->kept = false;
		recompute_layout(view);
		pos_to_cursor(view, keep);
		view->recompute = false;
	}

	const view_section &addrsec = data->section[SECTION_ADDRESS];
	const view_section &datasec = data->section[SECTION_DATA];
	const view_section &charsec = data->section[SECTION_CHARS];
	const address_space *space = data->current->space;
	const int bpc = data->bytes_per_chunk;
	const int digits = std::min(data->addrdigits, 8);

	for (int32_t r = 0; r < view->visible_rows; r++)
	{
		debug_view_char *dest = view->viewdata + r * view->visible_cols;
		const int32_t content = view->top_row + r;
		// Blanks and attributes go in first for the whole row, also for rows past the end; the
		// painting below then replaces characters only.
		for (int32_t c = 0; c < view->visible_cols; c++)
		{
			const int32_t col = view->left_col + c;
			const bool indata = col >= datasec.pos && col < datasec.pos + datasec.width;
			uint8_t attrib = indata ? DCA_NORMAL : DCA_ANCILLARY;
			if (indata && view->cursor_visible && content == view->cursor_row && col == view->cursor_col)
				attrib |= DCA_SELECTED;
			dest[c] = { ' ', attrib };
		}
		if (content >= view->total_rows)
			continue;

		row_painter paint = { dest, view->left_col, view->visible_cols };
		const uint64_t address = uint64_t(content) * data->bytes_per_row + data->byte_offset;

		char text[32];
		// Rows are counted in bytes, but the address is shown in the space's units: with ashift
		// -1, byte 0x200 appears as 100.
		const uint64_t shown = space != nullptr ? byte_to_units(space, address) : address;
		if (data->reverse)
			std::snprintf(text, sizeof(text), "%0*llX", digits, static_cast<unsigned long long>(shown));
		else
			std::snprintf(text, sizeof(text), "%*s%0*llX", 8 - digits, "", digits, static_cast<unsigned long long>(shown));
		// Nine characters fit between the section's leading blank and its end, even if the value
		// needs more digits than planned.
		for (int i = 0; text[i] != 0 && i < 9; i++)
			paint.put(addrsec.pos + 1 + i, text[i]);

		for (int i = 0; i < data->chunks_per_row; i++)
		{
			uint64_t value;
			const bool mapped = mem_view_read_chunk(view, bpc, address + uint64_t(i) * bpc, &value);
			const int p = data->reverse ? data->chunks_per_row - 1 - i : i;
			// With the section at column 10 and 4-byte chunks, chunk 1 has its first digit at 10 +
			// 1 + 12 + 2 = 25, the same sum as in pos_to_cursor; the two have to stay in step or
			// the cursor misses its digit.
			const int32_t base = datasec.pos + 1 + 3 * bpc * p + lead_spaces(bpc);
			for (int d = 0; d < 2 * bpc; d++)
				paint.put(base + d, mapped ? hexdigits[(value >> (4 * (2 * bpc - 1 - d))) & 0xf] : '*');
		}

		if (data->ascii)
			for (uint32_t j = 0; j < data->bytes_per_row; j++)
			{
				// Read byte by byte, so the text follows address order whatever the chunk size and
				// byte order, and it is not mirrored.
				uint64_t value;
				const bool mapped = mem_view_read_chunk(view, 1, address + j, &value);
				paint.put(charsec.pos + 1 + int32_t(j), mapped && value >= 0x20 && value < 0x7f ? char(value) : '.');
			}
	}
}

void mem_view_on_notify(debug_view *view, int code)
{
	// The round trip moves a cursor set on a blank to the nearest digit and scrolls it into view.
	if (code == VIEW_NOTIFY_CURSOR_CHANGED)
		pos_to_cursor(view, cursor_to_pos(view));
}

void mem_view_on_key(debug_view *view, int key)
{
	_debug_view_memory *data = data_of(view);
	// Keys work on the address and digit and the result is turned back into a cell at the end, so
	// moves need not know about blanks or mirroring.
	cursor_pos pos = cursor_to_pos(view);
	const uint64_t bpr = data->bytes_per_row;
	const uint64_t bpc = data->bytes_per_chunk;
	const uint64_t first = data->byte_offset;
	const uint64_t last = data->maxaddr;
	const uint8_t top = uint8_t(top_shift(int(bpc)));

	// Changes pos through its reference capture; shared by the right key and by typing, which
	// steps to the next digit after a write.
	auto move_right = [&] {
		if (pos.shift == 0)
		{
			if (pos.address < last)
			{
				pos.address += bpc;
				pos.shift = top;
			}
		}
		else
			pos.shift -= 4;
	};
	// Two rows of overlap between pages; a window of two rows or fewer does not page.
	const int64_t page = std::max(view->visible_rows - 2, 0);

	switch (key)
	{
		case DCH_UP:
			if (pos.address >= first + bpr)
				pos.address -= bpr;
			break;
		case DCH_DOWN:
			if (pos.address + bpr <= last)
				pos.address += bpr;
			break;
		case DCH_LEFT:
			if (pos.shift != top)
				pos.shift += 4;
			else if (pos.address > first)
			{
				pos.address -= bpc;
				pos.shift = 0;
			}
			break;
		case DCH_RIGHT:
			move_right();
			break;
		case DCH_PUP:
		{
			// A page that would leave the range is shortened row by row, which keeps the column:
			// from the sixth row, page up moves 5 rows.
			uint64_t n = uint64_t(page);
			while (n > 0 && pos.address < first + n * bpr)
				n--;
			pos.address -= n * bpr;
			break;
		}
		case DCH_PDOWN:
		{
			uint64_t n = uint64_t(page);
			while (n > 0 && pos.address + n * bpr > last)
				n--;
			pos.address += n * bpr;
			break;
		}
		case DCH_HOME:
			pos.address -= pos.address % bpr;
			pos.shift = top;
			break;
		case DCH_CTRLHOME:
			pos.address = first;
			pos.shift = top;
			break;
		case DCH_END:
			pos.address += bpr - 1 - pos.address % bpr;
			pos.shift = 0;
			break;
		case DCH_CTRLEND:
			pos.address = last;
			pos.shift = 0;
			break;
		case DCH_CTRLRIGHT:
			if (pos.address + bpc <= last)
				pos.address += bpc;
			break;
		case DCH_CTRLLEFT:
			if (pos.address >= first + bpc)
				pos.address -= bpc;
			break;
		default:
		{
			// Capital letters are folded to lower case. strchr also finds the terminator, so key 0
			// is refused separately below.
			const char *hex = std::strchr("0123456789abcdef", key >= 'A' && key <= 'F' ? key - 'A' + 'a' : key);
			if (key == 0 || hex == nullptr)
				break;
			uint64_t value;
			// An unreadable chunk is not edited, because the write would store the filler value in
			// its other digits.
			if (!mem_view_read_chunk(view, int(bpc), pos.address, &value))
				break;
			// Replaces one digit and writes the whole chunk back: 0x1234 with shift 8 and key f
			// becomes 0x1F34.
			value = (value & ~(uint64_t(0xf) << pos.shift)) | (uint64_t(hex - "0123456789abcdef") << pos.shift);
			mem_view_write_chunk(view, int(bpc), pos.address, value);
			move_right();
			break;
		}
	}

	// Reached for ignored keys as well, so those also cost a redraw.
	debug_view_defer(view);
	pos_to_cursor(view, pos);
	view->update_pending = true;
	debug_view_commit(view);
}

/* ----- type operations ----- */

namespace {

// A setter that moves the layout: the cursor keeps its address and digit.
void relayout_keeping_cursor(debug_view *view, cursor_pos keep)
{
	_debug_view_memory *data = data_of(view);
	// keep has to be taken before the setter changes a field. The redraw clears the flag once it
	// has used the position.
	data->kept = true;
	data->keep_at = keep;
	debug_view_touch(view, true);
}

_debug_view_memory *settled(debug_view *view)
{
	debug_view_settle(view);
	return data_of(view);
}

} // namespace

const memory_subview_item *mem_view_sources(debug_view *view)
{
	// No update is run first: the list stays as it was built until the view is destroyed.
	return data_of(view)->sources;
}

void mem_view_choose_source(debug_view *view, int index)
{
	_debug_view_memory *data = data_of(view);
	for (memory_subview_item *item = data->sources; item != nullptr; item = item->next)
		if (item->index == index)
		{
			if (item == data->current)
				return;
			debug_view_defer(view);
			data->current = item;
			// Computed before bytes_per_chunk is overwritten, so that the row keeps its size: 16
			// chunks of 1 byte become 8 for a source that prefers 2. A wider preference still gets
			// at least one chunk.
			data->chunks_per_row = std::max(data->bytes_per_chunk * data->chunks_per_row / item->prefsize, 1);
			data->bytes_per_chunk = item->prefsize;
			data->expression.dirty = true;
			view->update_pending = true;
			view->recompute = true;
			debug_view_commit(view);
			return;
		}
}

int mem_view_source_index(debug_view *view)
{
	return settled(view)->current->index;
}

void mem_view_set_address_expr(debug_view *view, const char *text)
{
	debug_view_set_expression(view, &data_of(view)->expression, text);
}

const char *mem_view_address_expr(debug_view *view)
{
	return dynstr_text(&settled(view)->expression.text);
}

void mem_view_set_chunk_size(debug_view *view, int bytes)
{
	// Settled first, so that the cursor is decoded with a layout that matches the fields.
	_debug_view_memory *data = settled(view);
	if (bytes == data->bytes_per_chunk || (bytes != 1 && bytes != 2 && bytes != 4 && bytes != 8))
		return;
	const cursor_pos pos = cursor_to_pos(view);
	const bool big = data->current->endianness != 0;
	const int oldsize = data->bytes_per_chunk;
	// Address of the byte under the cursor. In big-endian order the top byte comes first: a 4-byte
	// chunk at 0x10 with shift 20 has the cursor in byte 0x10 + (3 ^ 2) = 0x11.
	const uint64_t byte = big ? pos.address + (uint64_t(oldsize - 1) ^ (pos.shift / 8)) : pos.address + pos.shift / 8;
	// The byte's place in the new chunk, turned into its significance. Byte 0x11 in 2-byte
	// big-endian chunks has place 1 and significance 0, so the cursor goes to address 0x10 with
	// shift 4, still the upper digit of that byte.
	int within = int(byte % uint64_t(bytes));
	if (big)
		within = (bytes - 1) ^ within;
	const cursor_pos keep = { byte - byte % uint64_t(bytes), uint8_t((pos.shift & 7) + 8 * within) };
	data->chunks_per_row = std::max(int(data->bytes_per_row) / bytes, 1);
	data->bytes_per_chunk = uint8_t(bytes);
	relayout_keeping_cursor(view, keep);
}

int mem_view_chunk_size(debug_view *view)
{
	return settled(view)->bytes_per_chunk;
}

void mem_view_set_row_chunks(debug_view *view, int count)
{
	_debug_view_memory *data = settled(view);
	// A count of 0 would make bytes_per_row 0, which the conversions divide by.
	if (count <= 0 || count == data->chunks_per_row)
		return;
	const cursor_pos keep = cursor_to_pos(view);
	data->chunks_per_row = count;
	relayout_keeping_cursor(view, keep);
}

int mem_view_row_chunks(debug_view *view)
{
	return settled(view)->chunks_per_row;
}

void mem_view_set_mirrored(debug_view *view, bool reverse)
{
	_debug_view_memory *data = settled(view);
	if (bool(data->reverse) == reverse)
		return;
	const cursor_pos keep = cursor_to_pos(view);
	data->reverse = reverse;
	relayout_keeping_cursor(view, keep);
}

bool mem_view_mirrored(debug_view *view)
{
	return settled(view)->reverse;
}

void mem_view_set_text_column(debug_view *view, bool shown)
{
	_debug_view_memory *data = settled(view);
	if (bool(data->ascii) == shown)
		return;
	const cursor_pos keep = cursor_to_pos(view);
	data->ascii = shown;
	relayout_keeping_cursor(view, keep);
}

bool mem_view_text_column(debug_view *view)
{
	return settled(view)->ascii;
}

void mem_view_set_untranslated(debug_view *view, bool physical)
{
	_debug_view_memory *data = settled(view);
	if (bool(data->physical) == physical)
		return;
	// The chunks and columns are the same in both modes, so the redraw can still decode the cursor
	// and no position is saved. The relayout is for the last address and the number of address
	// digits.
	data->physical = physical;
	debug_view_touch(view, true);
}

bool mem_view_untranslated(debug_view *view)
{
	return settled(view)->physical;
}
