// dvdasm.cpp - the disassembly view.
#include "emu/debug/dvdasm.h"

#include "emu/cpuintrf.h"
#include "emu/debug/debugcomm.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/debugvw.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/respool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps a buffer of disassembled text lines, with one byte address per line, and paints the
// visible part into the view's cells. A redraw evaluates the address expression, checks whether
// the buffered lines still hold, rebuilds them or just the one at the program counter, then copies
// characters and adds attributes. Setters change a field inside an open update and ask for a
// rebuild; getters let a pending update run first, so that they read lines matching the settings.
// Rows are matched by masked byte address, while the disassembler and the callers use the space's
// own units.
enum
{
	DEFAULT_BACKWARD_STEPS = 3,
	DEFAULT_DASM_WIDTH = 50,
	DASM_TOTAL_ROWS = 1000,
	DASM_MAX_BYTES = 64,
	DASM_LINE_COMPARE = 100,
	BACKUP_BUFFER = 1024,
	BACKUP_TARGET = 1000,
	COMMENT_COLUMNS = 51
};

// dasm is one block of allocated_rows lines, each allocated_cols characters apart and
// zero-terminated; byteaddress holds the masked byte address of the same row. last_raw,
// last_decrypted and last_change_count record what the lines were made from, so that a redraw can
// tell when they are stale.
struct _debug_view_disasm
{
	address_space *space;
	int32_t        right_column;
	int32_t        backwards_steps;
	int32_t        dasm_width;
	const uint8_t *last_raw;         // the space's opcode base pointers at the last generation
	const uint8_t *last_decrypted;
	uint32_t       last_change_count;
	offs_t         last_pcbyte;
	int32_t        divider1, divider2;
	// Last value of the expression, in the space's units and unmasked. A full rebuild backs up
	// from here, wherever the program counter is.
	uint64_t       last_result;
	debug_view_expression expression;
	int32_t        allocated_cols, allocated_rows;
	offs_t *       byteaddress;
	char *         dasm;
};

/* ----- the comment store ----- */

// The comment of the code at a byte address, bound to that code by its CRC.
const char *comment_for(running_device *cpu, offs_t address)
{
	return debug_comments_find_text(cpu, address, debug_comments_opcode_crc(cpu, address));
}

bool any_comments(running_machine *machine)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (debug_comments_count(device) > 0)   // 0 for a device that is no CPU
			return true;
	return false;
}

/* ----- helpers ----- */

_debug_view_disasm *data_of(debug_view *view)
{
	return static_cast<_debug_view_disasm *>(view->extra_data);
}

// A negative ashift means units larger than a byte: with -1, unit 0x100 is byte 0x200. A positive
// one means smaller units: with 3, unit 0x100 is byte 0x20.
offs_t to_bytes(const address_space *space, offs_t address)
{
	return space->ashift < 0 ? address << -space->ashift : address >> space->ashift;
}

// The reverse of to_bytes; with a negative ashift the bytes inside a unit are rounded down to its
// start.
offs_t to_units(const address_space *space, offs_t bytes)
{
	return space->ashift < 0 ? bytes >> -space->ashift : bytes << space->ashift;
}

// The form in which rows, breakpoints and the program counter are compared. Addresses that differ
// only above the mask come out equal.
offs_t masked_bytes(const address_space *space, offs_t address)
{
	return to_bytes(space, address) & space->logbytemask;
}

int insn_bytes(const address_space *space, uint32_t code)
{
	return int(device_get_info_int(space->device, code));
}

// A length reported as 0, or shorter than a unit, becomes 1, so that the search in back_up moves
// at each step.
int units_at_least_one(const address_space *space, int bytes)
{
	return std::max(int(to_units(space, offs_t(bytes))), 1);
}

// The stride is allocated_cols, not total_cols: a narrower layout keeps the wider lines, so the
// two can differ.
char *line_of(_debug_view_disasm *data, int row)
{
	return data->dasm + size_t(row) * size_t(data->allocated_cols);
}

// Earliest start, within the last 1,000 bytes, from which at most count
// instructions land exactly on target; the target when none does.
offs_t back_up(address_space *space, offs_t target, int count)
{
	running_device *device = space->device;
	const int minlen = units_at_least_one(space, insn_bytes(space, CPUINFO_MIN_INSTRUCTION_BYTES));
	const int maxlen = units_at_least_one(space, insn_bytes(space, CPUINFO_MAX_INSTRUCTION_BYTES));
	uint8_t opbuf[BACKUP_BUFFER], argbuf[BACKUP_BUFFER];
	const offs_t targetbyte = masked_bytes(space, target);
	// Index 1,000 stands for the target byte. The 24 bytes from there on are read up front, so
	// that an instruction that starts before the target and runs past it has its bytes to decode.
	for (int i = BACKUP_TARGET; i < BACKUP_BUFFER; i++)
	{
		opbuf[i] = uint8_t(debug_read_opcode(space, targetbyte + offs_t(i - BACKUP_TARGET), 1, false));
		argbuf[i] = uint8_t(debug_read_opcode(space, targetbyte + offs_t(i - BACKUP_TARGET), 1, true));
	}
	int filled = BACKUP_TARGET;   // lowest index fetched

	offs_t found = target;
	// The nearest start tried is count shortest instructions back. With count 3, lengths of 1 to 3
	// units and target 0x100, starts run from 0xFD down to 0xF7; a later hit replaces an earlier
	// one, so the farthest wins.
	const offs_t step_back = offs_t(count * minlen);
	offs_t start = target > step_back ? target - step_back : 0;
	char text[DASM_BUFFER_SIZE * 2];
	for (;;)
	{
		// Buffer index of the start. Below zero it lies more than 1,000 bytes back, and the best
		// start found so far stands.
		const int64_t lowest = int64_t(BACKUP_TARGET) - int64_t(to_bytes(space, target - start));
		if (lowest < 0)
			break;
		// filled moves down only, so bytes read for a nearer start are kept and a farther one
		// fetches just those below them.
		for (; filled > lowest; filled--)
		{
			const offs_t at = targetbyte - offs_t(BACKUP_TARGET - (filled - 1));
			opbuf[filled - 1] = uint8_t(debug_read_opcode(space, at, 1, false));
			argbuf[filled - 1] = uint8_t(debug_read_opcode(space, at, 1, true));
		}

		int instructions = 0;
		offs_t pc = start;
		while (pc < target)
		{
			// Translation serves here as a test; the translated address is not used. An unmapped
			// unit is stepped over and still counts as an instruction.
			offs_t byte = masked_bytes(space, pc);
			if (!debug_cpu_translate_address(space, TRANSLATE_FETCH_DEBUG, &byte))
				pc++;
			else
			{
				const int index = BACKUP_TARGET - int(to_bytes(space, target - pc));
				const uint32_t length = debug_cpu_dasm_one(device, text, pc & space->logaddrmask, &opbuf[index],
				                                           &argbuf[index]) & DASM_LENGTH_MASK;
				// A length of 0 would hold pc in place and the walk would not end.
				pc += std::max<offs_t>(length, 1);
			}
			instructions++;
		}
		// An instruction that straddles the target carries pc past it; such a start is out of step
		// with the target and is not taken.
		if (instructions <= count && pc == target)
			found = start;

		if (target - start >= offs_t(count * maxlen) || start == 0)
			break;
		start = start > offs_t(minlen) ? start - offs_t(minlen) : 0;
	}
	return found;
}

// Writes count rows from row first on, from address pc; with one row,
// whether its text changed.
bool generate_lines(debug_view *view, offs_t pc, int first, int count)
{
	_debug_view_disasm *data = data_of(view);
	address_space *space = data->space;
	running_device *device = space->device;
	const int minbytes = std::max(insn_bytes(space, CPUINFO_MIN_INSTRUCTION_BYTES), 1);
	const int maxbytes = std::clamp(insn_bytes(space, CPUINFO_MAX_INSTRUCTION_BYTES), 1, int(DASM_MAX_BYTES));
	const int digits = space->logaddrchars;

	// With 6 address digits and a text width of 50, divider1 is 8 and divider2 is 60: the address
	// fills columns 1 to 6, the instruction starts at column 9 and the right-hand column at 60.
	data->divider1 = digits + 2;
	data->divider2 = digits + 4 + data->dasm_width;
	if (data->right_column == DASM_RIGHTCOL_RAW || data->right_column == DASM_RIGHTCOL_ENCRYPTED)
	{
		// Room is planned for 16 bytes at most: two digits per byte, a blank per group and one
		// spare. Four-byte instructions in 1-byte groups take 1 + 8 + 4 = 13 columns.
		const int m = std::min(16, maxbytes);
		view->total_cols = data->divider2 + 1 + 2 * m + m / minbytes;
	}
	else if (data->right_column == DASM_RIGHTCOL_COMMENTS)
		view->total_cols = data->divider2 + COMMENT_COLUMNS;
	else
		view->total_cols = data->divider2 + 1;

	// Growing discards the old text and addresses, because the stride may change with it. Callers
	// that pass one row rely on the other rows being there already, so a layout change has to come
	// with a full rebuild.
	if (view->total_cols > data->allocated_cols || view->total_rows > data->allocated_rows)
	{
		resource_pool_remove(view->machine, data->byteaddress);
		resource_pool_remove(view->machine, data->dasm);
		data->allocated_cols = view->total_cols;
		data->allocated_rows = view->total_rows;
		data->byteaddress = resource_pool_alloc_array_clear<offs_t>(view->machine, uint32_t(data->allocated_rows),
		                                                             __FILE__, __LINE__);
		data->dasm = resource_pool_alloc_array_clear<char>(
			view->machine, uint32_t(data->allocated_rows) * uint32_t(data->allocated_cols), __FILE__, __LINE__);
	}

	// Clears address bits below the shortest instruction. With ashift -1 and a 4-byte minimum the
	// mask is 1, every second unit; with ashift 3 and 2 bytes it is 15, since two bytes span 16
	// units.
	const offs_t alignmask = space->ashift < 0 ? offs_t(minbytes - 1) >> -space->ashift
	                                           : (offs_t(minbytes - 1) << space->ashift) | ((offs_t(1) << space->ashift) - 1);
	pc &= ~alignmask;

	const int cols = data->allocated_cols;
	char oldtext[DASM_LINE_COMPARE + 1] = "";
	for (int row = first; row < first + count && row < data->allocated_rows; row++)
	{
		char *line = line_of(data, row);
		// The old text has to be saved before the line is overwritten; the return value compares
		// against it.
		if (count == 1)
		{
			std::strncpy(oldtext, line, DASM_LINE_COMPARE);
			oldtext[DASM_LINE_COMPARE] = 0;
		}
		const offs_t pcbyte = masked_bytes(space, pc);
		data->byteaddress[row] = pcbyte;

		char text[DASM_BUFFER_SIZE * 2] = "";
		uint32_t length = 0;
		offs_t physical = pcbyte;
		if (!debug_cpu_translate_address(space, TRANSLATE_FETCH_DEBUG, &physical))
			std::strcpy(text, "<unmapped>");
		else
		{
			uint8_t opbuf[DEBUG_DASM_BYTES], argbuf[DEBUG_DASM_BYTES];
			debug_cpu_fetch_opcodes(space, pcbyte, opbuf, argbuf);
			length = debug_cpu_dasm_one(device, text, pc & space->logaddrmask, opbuf, argbuf) & DASM_LENGTH_MASK;
			text[DASM_BUFFER_SIZE - 1] = 0;
		}

		// " address  instruction " then the right-hand column from divider 2
		int len = std::snprintf(line, size_t(cols), " %0*X  %-*.*s  ", digits, unsigned(to_units(space, pcbyte)),
		                        data->dasm_width, data->dasm_width, text);
		// The format gives one character more than divider2, 61 against 60 with 6 digits and width
		// 50. The cut puts the terminator at divider2, where a right-hand column then starts and
		// overwrites it.
		len = std::min(len, data->divider2);
		line[len] = 0;
		const int room = cols - data->divider2;
		if (data->right_column == DASM_RIGHTCOL_RAW || data->right_column == DASM_RIGHTCOL_ENCRYPTED)
		{
			const int n = int(to_bytes(space, length) & space->logbytemask);
			char *out = line + data->divider2;
			int used = 0, shown = 0;
			if (room >= 2 * minbytes)
			{
				used += std::snprintf(out, size_t(room), "%0*llX", 2 * minbytes,
				                      static_cast<unsigned long long>(debug_read_opcode(space, pcbyte, minbytes, false)));
				shown = minbytes;
				// A further group needs a blank and its digits. The loop stops at the
				// instruction's length or when the room runs out, whichever comes first.
				while (shown < n && room - used >= 1 + 2 * minbytes)
				{
					const int arg = data->right_column == DASM_RIGHTCOL_ENCRYPTED;
					used += std::snprintf(out + used, size_t(room - used), " %0*llX", 2 * minbytes,
					                      static_cast<unsigned long long>(
					                          debug_read_opcode(space, pcbyte + offs_t(shown), minbytes, arg)));
					shown += minbytes;
				}
			}
			// snprintf returns the length it wanted, not what fitted, so used can reach room; it
			// is cut back before it serves as an index.
			used = std::min(used, room - 1);
			out[std::max(used, 0)] = 0;
			if (shown < n && room > 3)
				std::memcpy(out + room - 4, "...", 4);
		}
		else if (data->right_column == DASM_RIGHTCOL_COMMENTS)
		{
			// The lookup takes units, not bytes. A row without a comment keeps its terminator at
			// divider2 and ends there.
			const char *comment = comment_for(device, to_units(space, pcbyte));
			if (comment != nullptr)
				std::snprintf(line + data->divider2, size_t(room), "// %.*s", std::max(room - 4, 0), comment);
		}
		// Ends the line inside its own stride, so that the strlen in the redraw cannot run on into
		// the next row.
		line[cols - 1] = 0;
		pc += length;
	}

	// Taken after the loop, because the fetches above may have set the space's direct pointers;
	// values from before them would look like a change at the next redraw.
	data->last_raw = space->direct.raw;
	data->last_decrypted = space->direct.decrypted;
	data->last_change_count = debug_comments_all_changes(view->machine);
	view->recompute = false;
	// Just the first 100 characters count as a change. A call for several rows returns false
	// whatever they held before.
	return count == 1 && std::strncmp(oldtext, line_of(data, first), DASM_LINE_COMPARE) != 0;
}

// Starts again a few instructions before the expression's address, at the top of the list. When
// the comment count has moved, the first row keeps its address and the vertical scroll stays, so
// that editing a comment does not shift the lines. Generating the lines stores the new count, so
// the next rebuild takes the first path again.
void regenerate_all(debug_view *view)
{
	_debug_view_disasm *data = data_of(view);
	if (data->allocated_rows == 0 || data->last_change_count == debug_comments_all_changes(view->machine))
	{
		const offs_t start = back_up(data->space, offs_t(data->last_result), data->backwards_steps);
		view->top_row = 0;
		view->left_col = 0;
		generate_lines(view, start, 0, view->total_rows);
	}
	else
	{
		view->left_col = 0;
		generate_lines(view, to_units(data->space, data->byteaddress[0]), 0, view->total_rows);
	}
}

// Breakpoint addresses are in units and go through the same conversion as the rows. A device
// without debug data has no breakpoints to show.
bool row_has_breakpoint(const _debug_view_disasm *data, offs_t byteaddress)
{
	const _cpu_debug_data *info = debug_cpu_get_data(data->space->device);
	if (info == nullptr)
		return false;
	for (const _debug_cpu_breakpoint *bp = info->breakpoints; bp != nullptr; bp = bp->next)
		if (masked_bytes(data->space, bp->address) == byteaddress)
			return true;
	return false;
}

// An unchanged value costs no rebuild. Otherwise the update is opened before the field changes, so
// that the rebuild waits for the commit and sees both flags set.
void set_setting(debug_view *view, int32_t *field, int32_t value)
{
	if (*field == value)
		return;
	debug_view_defer(view);
	*field = value;
	view->update_pending = true;
	view->recompute = true;
	debug_view_commit(view);
}

// Lets a pending update run, so that rows and settings agree before they are read. Inside a
// caller's open update nothing runs, and the data is that of the last redraw.
_debug_view_disasm *settled(debug_view *view)
{
	debug_view_settle(view);
	return data_of(view);
}

} // namespace

/* ----- type routines ----- */

bool dasm_view_create(debug_view *view)
{
	// Checked before anything is allocated, so a refusal leaves nothing to free.
	const disasm_subview_item *first = debug_view_get_disasm_subviews(view);
	if (first == nullptr)
		return false;
	_debug_view_disasm *data = resource_pool_alloc_clear<_debug_view_disasm>(view->machine, __FILE__, __LINE__);
	// Chosen once, from the comments that exist now; comments added later do not switch the
	// column.
	data->right_column = any_comments(view->machine) ? DASM_RIGHTCOL_COMMENTS : DASM_RIGHTCOL_RAW;
	data->backwards_steps = DEFAULT_BACKWARD_STEPS;
	data->dasm_width = DEFAULT_DASM_WIDTH;
	data->space = first->space;
	// A value the program counter is not expected to have, so that the first redraw looks for the
	// counter's row.
	data->last_pcbyte = ~offs_t(0);
	view->extra_data = data;
	view->total_rows = DASM_TOTAL_ROWS;
	view->supports_cursor = true;
	return true;
}

void dasm_view_destroy(debug_view *view)
{
	// The line arrays go first, since their pointers are held in the data block.
	_debug_view_disasm *data = data_of(view);
	resource_pool_remove(view->machine, data->byteaddress);
	resource_pool_remove(view->machine, data->dasm);
	resource_pool_remove(view->machine, data);
	view->extra_data = nullptr;
}

void dasm_view_redraw(debug_view *view)
{
	_debug_view_disasm *data = data_of(view);
	address_space *space = data->space;
	running_device *device = space->device;
	const offs_t pc = offs_t(device_get_info_int(device, CPUINFO_REGISTER + REG_GENPC));
	const offs_t pcbyte = masked_bytes(space, pc);

	// Parsing comes before evaluation, which works from the last text that parsed. Values are
	// evaluated at each redraw, so an expression on a register follows it.
	if (debug_view_parse_expression(view, &data->expression, debug_cpu_symbols(device)))
		view->recompute = true;
	{
		uint64_t value;
		if (debug_view_evaluate_expression(&data->expression, &value) && value != data->last_result)
		{
			data->last_result = value;
			const offs_t target = masked_bytes(space, offs_t(value));
			int found = -1;
			for (int row = 0; row < data->allocated_rows && found < 0; row++)
				if (data->byteaddress[row] == target)
					found = row;
			// A target already in the buffer, with a screenful of lines after it, needs at most a
			// scroll. One near the end or missing makes the list start anew around it.
			if (found >= 0 && found < view->total_rows - view->visible_rows)
			{
				// With 20 visible rows from row 10, a target on rows 10 to 27 leaves the scroll
				// alone; one on row 40 sets the top to 37, three lines of context above it.
				if (found < view->top_row || found >= view->top_row + view->visible_rows - 2)
					view->top_row = std::max(found - 3, 0);
			}
			else
				view->recompute = true;
		}
	}
	data->expression.dirty = false;

	// opcodes fetched from other memory (a bank switch, a jump to another
	// region): all the lines again. A space fills its direct range at the
	// first fetch; lines made before it read the same memory.
	if (data->last_raw == nullptr && data->last_decrypted == nullptr)
	{
		data->last_raw = space->direct.raw;
		data->last_decrypted = space->direct.decrypted;
	}
	else if (space->direct.raw != data->last_raw || space->direct.decrypted != data->last_decrypted)
		view->recompute = true;
	if (data->last_change_count != debug_comments_all_changes(view->machine))
		view->recompute = true;

	// Limits a redraw to one full rebuild, which also ends the retry below.
	bool regenerated = false;
	if (view->recompute)
	{
		regenerate_all(view);
		regenerated = true;
	}

	if (pcbyte != data->last_pcbyte)
	{
		for (int r = 0; r < view->visible_rows; r++)
		{
			const int row = view->top_row + r;
			if (row >= data->allocated_rows)
				break;
			if (data->byteaddress[row] != pcbyte)
				continue;
			// The line at the counter is decoded afresh to catch code that changed in memory. If
			// its text differs, its neighbours may be stale too, so everything is rebuilt and r--
			// repeats the same screen row on the new lines.
			if (generate_lines(view, pc, row, 1) && !regenerated)
			{
				regenerate_all(view);
				regenerated = true;
				r--;
				continue;
			}
			// The cursor follows the program counter when it moves, but not on redraws where it
			// stands still, so a user can move the cursor away.
			view->cursor_row = row;
		}
		data->last_pcbyte = pcbyte;
	}

	const bool comments = data->right_column == DASM_RIGHTCOL_COMMENTS;
	for (int r = 0; r < view->visible_rows; r++)
	{
		debug_view_char *dest = view->viewdata + r * view->visible_cols;
		const int row = view->top_row + r;
		uint8_t attrib = DCA_NORMAL;
		const char *text = "";
		if (row < data->allocated_rows)
		{
			text = line_of(data, row);
			// The current instruction wins over a breakpoint on the same row; the cursor's
			// attribute is added to either.
			if (data->byteaddress[row] == pcbyte)
				attrib = DCA_CURRENT;
			else if (row_has_breakpoint(data, data->byteaddress[row]))
				attrib = DCA_CHANGED;
		}
		if (view->cursor_visible && view->cursor_row == row)
			attrib |= DCA_SELECTED;

		// Painting stops at the terminator, and a left_col beyond it paints no text. The rest of
		// the row is blanked, since the cells still hold the previous redraw.
		const int textlen = int(std::strlen(text));
		int32_t c = 0;
		for (int32_t col = view->left_col; c < view->visible_cols && col < textlen; c++, col++)
		{
			uint8_t a = attrib;
			if (col < data->divider1 || col >= data->divider2 - 1)
				a |= DCA_ANCILLARY;
			if (comments && col >= data->divider2)
				a |= DCA_COMMENT;
			dest[c] = { uint8_t(text[col]), a };
		}
		const uint8_t rest = uint8_t(attrib | (row < view->total_rows ? DCA_ANCILLARY : DCA_NORMAL));
		for (; c < view->visible_cols; c++)
			dest[c] = { ' ', rest };
	}
}

void dasm_view_on_notify(debug_view *view, int code)
{
	if (code == VIEW_NOTIFY_CURSOR_CHANGED)
		debug_view_keep_visible(&view->top_row, view->visible_rows, view->cursor_row);
}

// Moves between rows; left, right and End are not handled and cause no redraw. Paging keeps three
// rows of overlap: with 20 visible rows, page down goes from row 50 to 67.
void dasm_view_on_key(debug_view *view, int key)
{
	_debug_view_disasm *data = data_of(view);
	int32_t row = view->cursor_row;
	switch (key)
	{
		case DCH_UP:
			if (row > 0)
				row--;
			break;
		case DCH_DOWN:
			if (row < view->total_rows - 1)
				row++;
			break;
		case DCH_PUP:
			row = std::max(row + 3 - view->visible_rows, 0);
			break;
		case DCH_PDOWN:
			row = std::min(row + view->visible_rows - 3, view->total_rows - 1);
			break;
		case DCH_HOME:
		{
			const offs_t pcbyte = masked_bytes(
				data->space, offs_t(device_get_info_int(data->space->device, CPUINFO_REGISTER + REG_GENPC)));
			// The search does not stop at a hit, so among rows with the same address the last one
			// is taken. With the counter outside the buffer the cursor stays.
			for (int i = 0; i < data->allocated_rows; i++)
				if (data->byteaddress[i] == pcbyte)
					row = i;
			break;
		}
		case DCH_CTRLHOME:
			row = 0;
			break;
		case DCH_CTRLEND:
			row = view->total_rows - 1;
			break;
		default:
			return;
	}
	if (row == view->cursor_row)
		return;
	debug_view_defer(view);
	view->cursor_row = row;
	debug_view_keep_visible(&view->top_row, view->visible_rows, row);
	view->update_pending = true;
	debug_view_commit(view);
}

/* ----- type operations ----- */

void dasm_view_choose_source(debug_view *view, int index)
{
	_debug_view_disasm *data = data_of(view);
	for (const disasm_subview_item *item = debug_view_get_disasm_subviews(view); item != nullptr; item = item->next)
		if (item->index == index)
		{
			if (item->space == data->space)
				return;
			debug_view_defer(view);
			data->space = item->space;
			// The same text can mean another address with the new CPU's symbols, so it is marked
			// for parsing again.
			data->expression.dirty = true;
			view->update_pending = true;
			view->recompute = true;
			debug_view_commit(view);
			return;
		}
}

int dasm_view_source_index(debug_view *view)
{
	const _debug_view_disasm *data = settled(view);
	int position = 0;
	for (const disasm_subview_item *item = debug_view_get_disasm_subviews(view); item != nullptr;
	     item = item->next, position++)
		if (item->space == data->space)
			return position;
	return 0;
}

void dasm_view_set_address_expr(debug_view *view, const char *text)
{
	debug_view_set_expression(view, &data_of(view)->expression, text);
}

const char *dasm_view_address_expr(debug_view *view)
{
	return dynstr_text(&settled(view)->expression.text);
}

void dasm_view_set_right_mode(debug_view *view, int mode)
{
	set_setting(view, &data_of(view)->right_column, mode);
}

int dasm_view_right_mode(debug_view *view)
{
	return settled(view)->right_column;
}

void dasm_view_set_lead_in(debug_view *view, int count)
{
	set_setting(view, &data_of(view)->backwards_steps, count);
}

int dasm_view_lead_in(debug_view *view)
{
	return settled(view)->backwards_steps;
}

void dasm_view_set_text_width(debug_view *view, int columns)
{
	set_setting(view, &data_of(view)->dasm_width, columns);
}

int dasm_view_text_width(debug_view *view)
{
	return settled(view)->dasm_width;
}

offs_t dasm_view_cursor_address(debug_view *view)
{
	const _debug_view_disasm *data = settled(view);
	// Zero also stands for no line, as before the first lines are generated, and cannot be told
	// from address 0.
	if (view->cursor_row < 0 || view->cursor_row >= data->allocated_rows)
		return 0;
	return to_units(data->space, data->byteaddress[view->cursor_row]);
}

void dasm_view_put_cursor_on(debug_view *view, offs_t address)
{
	// Settling first makes the search run over current lines. An address without a line leaves the
	// cursor where it is.
	const _debug_view_disasm *data = settled(view);
	const offs_t target = masked_bytes(data->space, address);
	for (int row = 0; row < data->allocated_rows; row++)
		if (data->byteaddress[row] == target)
		{
			view->cursor_row = row;
			return;
		}
}
