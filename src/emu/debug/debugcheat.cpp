// debugcheat.cpp - the debugger's cheat search.
#include "emu/debug/debugcheat.h"

#include "emu/addrmap.h"
#include "emu/debug/debugcmd.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "lib/util/dynstr.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Searches a CPU's program space for writable values that change in a way the user describes.
// debug_cheat_init records candidate addresses with their values; debug_cheat_next compares memory
// with them and drops the entries that fail, tagged with an undo level so that debug_cheat_undo
// can bring them back. debug_cheat_range adds an area and debug_cheat_list shows the survivors.
// They share one global search, whose table and owner object live in the machine's resource pool,
// so it is reached through search_of, which checks that it is still there. The execute functions
// only parse command parameters.
constexpr int TRANSLATE_READ = 0;   // an ordinary read, not the debugger's

_cheat_system cheat;

// Lives in the pool of the machine whose search it is: the search ends with
// that machine.
struct search_owner
{
	~search_owner()
	{
		// A newer search may have replaced this owner, even one of another machine; only the
		// current owner may wipe the state.
		if (owner == this)
		{
			cheat = _cheat_system();
			owner = nullptr;
		}
	}
	static search_owner *owner;
};
search_owner *search_owner::owner;

struct cheat_region
{
	// 64 bits wide, so that a loop stepping past a last address of 0xffffffff ends instead of
	// wrapping to 0.
	uint64_t    offset;      // first byte address
	uint64_t    endoffset;   // last byte address
	const char *share;       // share name of the map entry, or null
	bool        disabled;
};

// The search of this machine, or null (none, or one of an earlier machine
// whose table went with it).
_cheat_system *search_of(running_machine *machine)
{
	if (search_owner::owner == nullptr || cheat.machine != machine || cheat.cheatmap == nullptr)
		return nullptr;
	return &cheat;
}

// Width 8 is handled apart because shifting a 64-bit value by 64 is undefined; width 2 gives
// 0xffff.
uint64_t width_mask(int width)
{
	return (width >= 8) ? ~uint64_t(0) : (uint64_t(1) << (8 * width)) - 1;
}

// Takes the lowest byte first and pushes it upwards: 0x1234 at width 2 goes through 0x34 to
// 0x3412. A second call restores the value.
uint64_t swap_bytes(uint64_t value, int width)
{
	uint64_t result = 0;
	for (int i = 0; i < width; i++)
		result = (result << 8) | ((value >> (8 * i)) & 0xff);
	return result;
}

// The narrowing cast picks the sign bit of the width: 0xff at width 1 becomes -1, all ones in 64
// bits. Width 8 already fills the type and falls through unchanged.
uint64_t sign_extend(uint64_t value, int width)
{
	switch (width)
	{
		case 1: return uint64_t(int64_t(int8_t(value)));
		case 2: return uint64_t(int64_t(int16_t(value)));
		case 4: return uint64_t(int64_t(int32_t(value)));
	}
	return value;
}

// Swapping comes before sign extension because the sign bit sits in the top byte of the swapped
// value. A raw word 0x00ff in a signed, swapped search becomes 0xff00 and then -256.
uint64_t read_value(const _cheat_system &search, address_space *space, uint64_t offset)
{
	uint64_t value = debug_peek(space, offs_t(offset), search.width, true);
	if (search.swapped_cheat)
		value = swap_bytes(value, search.width);
	return search.signed_cheat ? sign_extend(value, search.width) : value;
}

// The value as memory holds it: bytes back in memory order, cut to the width.
uint64_t raw_value(const _cheat_system &search, uint64_t value)
{
	// Drops the sign-extension bits before swapping, the reverse of read_value: -256 at width 2 is
	// cut to 0xff00 and swapped back to 0x00ff.
	value &= width_mask(search.width);
	return search.swapped_cheat ? swap_bytes(value, search.width) : value;
}

// A null result comes with its message already printed, so callers just return.
address_space *program_space(running_machine *machine, running_device *cpu)
{
	address_space *space = (cpu != nullptr) ? device_get_space(cpu, ADDRESS_SPACE_PROGRAM) : nullptr;
	if (space == nullptr)
		debug_console_printf(machine, "No %s memory space found for CPU '%s'\n", "program",
		                     (cpu != nullptr) ? dynstr_text(&cpu->tag) : "");
	return space;
}

// The CPU of the running search and its program space.
address_space *search_space(running_machine *machine, const _cheat_system &search)
{
	// The CPU is looked up by tag for each command; if that fails the command stops, but the
	// search stays as it is.
	running_device *cpu = machine_find_device(machine, search.cpu.c_str());
	if (cpu == nullptr || debug_cpu_get_data(cpu) == nullptr)
	{
		debug_console_printf(machine, "Unable to find CPU '%s'\n", search.cpu.c_str());
		return nullptr;
	}
	return program_space(machine, cpu);
}

// The running search and its space, or null after saying why; command
// names what needs the search.
_cheat_system *running_search(running_machine *machine, const char *command, address_space **space)
{
	_cheat_system *search = search_of(machine);
	if (search == nullptr)
	{
		debug_console_printf(machine, "Use cheatinit before %s\n", command);
		return nullptr;
	}
	*space = search_space(machine, *search);
	// A null space also makes the result null, so callers need to test only the search.
	return (*space != nullptr) ? search : nullptr;
}

// One region of an area given in space units; false (with the message)
// for an empty one.
bool area_region(running_machine *machine, address_space *space, uint64_t address, uint64_t length,
                 std::vector<cheat_region> &regions)
{
	if (length == 0)
	{
		debug_console_printf(machine, "Length is 0: no bytes to search\n");
		return false;
	}
	const offs_t first = memory_address_to_byte(space, offs_t(address)) & space->bytemask;
	// length - 1 makes the end inclusive, and the end conversion takes in the last byte of the
	// last unit. With 16-bit units, address 0x10 and length 4 cover bytes 0x20 to 0x27.
	const offs_t last = memory_address_to_byte_end(space, offs_t(address + length - 1)) & space->bytemask;
	regions.push_back({ first, last, nullptr, false });
	return true;
}

// One region per entry of the space's map, in map order: only RAM is
// searched, and memory shared by name only once.
void map_regions(address_space *space, std::vector<cheat_region> &regions)
{
	for (const address_map_entry *entry = (space->map != nullptr) ? space->map->entrylist : nullptr; entry != nullptr;
	     entry = entry->next)
	{
		cheat_region region;
		region.offset = memory_address_to_byte(space, entry->addrstart) & space->bytemask;
		region.endoffset = memory_address_to_byte_end(space, entry->addrend) & space->bytemask;
		region.share = entry->share;
		// Decided by the write side: an entry that reads as RAM but writes elsewhere is not
		// searched.
		region.disabled = entry->write.type != MAP_HANDLER_RAM;
		if (!region.disabled && region.share != nullptr)
			for (const cheat_region &earlier : regions)
				if (earlier.share != nullptr && std::strcmp(earlier.share, region.share) == 0)
					region.disabled = true;
		regions.push_back(region);
	}
}

bool is_candidate(address_space *space, uint64_t offset)
{
	// Translation may rewrite its argument, so it gets a copy and the table keeps the untranslated
	// offset.
	offs_t address = offs_t(offset);
	return debug_cpu_translate_address(space, TRANSLATE_READ, &address) && memory_get_write_ptr(space, address) != nullptr;
}

// Counts the candidates; false (with the message) when there is none.
bool count_candidates(running_machine *machine, address_space *space, const std::vector<cheat_region> &regions,
                      int width, uint64_t *count)
{
	*count = 0;
	// Steps by the width from the region's start, so entries within a region do not overlap: from
	// 0x1001 at width 2 come 0x1001, 0x1003 and so on.
	for (const cheat_region &region : regions)
		if (!region.disabled)
			for (uint64_t offset = region.offset; offset <= region.endoffset; offset += uint64_t(width))
				if (is_candidate(space, offset))
					(*count)++;
	if (*count == 0)
	{
		debug_console_printf(machine, "No writable bytes found in this area\n");
		return false;
	}
	return true;
}

// The new entries, behind the first ones of map; walks what count_candidates walked.
void fill_entries(const _cheat_system &search, address_space *space, const std::vector<cheat_region> &regions,
                  _cheat_map *map)
{
	// The walk and the test must match count_candidates exactly: the table has room for just the
	// counted entries and nothing here checks its end.
	for (const cheat_region &region : regions)
		if (!region.disabled)
			for (uint64_t offset = region.offset; offset <= region.endoffset; offset += uint64_t(search.width))
				if (is_candidate(space, offset))
				{
					map->offset = offset;
					// Both references start equal, so the first comparison of an entry gives the
					// same result with cheatnext and cheatnextf.
					map->first_value = map->previous_value = read_value(search, space, offset);
					// Bit 0 marks an active entry; the bits above it hold the undo level that
					// dropped it.
					map->state = 1;
					map++;
				}
}

// Null (after saying so) when a table of count entries cannot be had.
_cheat_map *alloc_table(running_machine *machine, uint64_t count)
{
	try
	{
		// The pool is given a 32-bit count. Throwing here sends a larger one to the same message
		// as a failed allocation, where the cast would silently shorten it.
		if (count > UINT32_MAX)
			throw std::bad_alloc();
		return resource_pool_alloc_array_clear<_cheat_map>(machine, uint32_t(count), __FILE__, __LINE__);
	}
	catch (const std::bad_alloc &)
	{
		debug_console_printf(machine, "Not enough memory for %" PRIu64 " cheat entries\n", count);
		return nullptr;
	}
}

struct condition_name
{
	const char *name;
	int         without;   // code without a comparison value
	int         with;      // code with one
};

// clang-format off
const condition_name conditions[] = {
	{ "all",             CHEAT_ALL,               CHEAT_ALL },
	{ "equal",           CHEAT_EQUAL,             CHEAT_EQUALTO },
	{ "eq",              CHEAT_EQUAL,             CHEAT_EQUALTO },
	{ "notequal",        CHEAT_NOTEQUAL,          CHEAT_NOTEQUALTO },
	{ "ne",              CHEAT_NOTEQUAL,          CHEAT_NOTEQUALTO },
	{ "decrease",        CHEAT_DECREASE,          CHEAT_DECREASEOF },
	{ "de",              CHEAT_DECREASE,          CHEAT_DECREASEOF },
	{ "-",               CHEAT_DECREASE,          CHEAT_DECREASEOF },
	{ "increase",        CHEAT_INCREASE,          CHEAT_INCREASEOF },
	{ "in",              CHEAT_INCREASE,          CHEAT_INCREASEOF },
	{ "+",               CHEAT_INCREASE,          CHEAT_INCREASEOF },
	{ "decreaseorequal", CHEAT_DECREASE_OR_EQUAL, CHEAT_DECREASE_OR_EQUAL },
	{ "deeq",            CHEAT_DECREASE_OR_EQUAL, CHEAT_DECREASE_OR_EQUAL },
	{ "increaseorequal", CHEAT_INCREASE_OR_EQUAL, CHEAT_INCREASE_OR_EQUAL },
	{ "ineq",            CHEAT_INCREASE_OR_EQUAL, CHEAT_INCREASE_OR_EQUAL },
	{ "smallerof",       CHEAT_SMALLEROF,         CHEAT_SMALLEROF },
	{ "lt",              CHEAT_SMALLEROF,         CHEAT_SMALLEROF },
	{ "<",               CHEAT_SMALLEROF,         CHEAT_SMALLEROF },
	{ "greaterof",       CHEAT_GREATEROF,         CHEAT_GREATEROF },
	{ "gt",              CHEAT_GREATEROF,         CHEAT_GREATEROF },
	{ ">",               CHEAT_GREATEROF,         CHEAT_GREATEROF },
};
// clang-format on

int decode_condition(const char *name, bool hasgiven)
{
	// The match is exact and case-sensitive. A comparison value picks the second code: eq alone
	// means unchanged, eq with 5 means equal to 5.
	for (const condition_name &c : conditions)
		if (std::strcmp(name, c.name) == 0)
			return hasgiven ? c.with : c.without;
	return -1;
}

// T carries the signedness: as int64_t, -1 is below 0, while as uint64_t the same bits are the
// largest value.
template<class T>
bool holds(int code, T value, T reference, T given)
{
	switch (code)
	{
		case CHEAT_ALL:               return true;
		case CHEAT_EQUAL:             return value == reference;
		case CHEAT_NOTEQUAL:          return value != reference;
		case CHEAT_EQUALTO:           return value == given;
		case CHEAT_NOTEQUALTO:        return value != given;
		case CHEAT_DECREASE:          return value < reference;
		case CHEAT_INCREASE:          return value > reference;
		case CHEAT_DECREASE_OR_EQUAL: return value <= reference;
		case CHEAT_INCREASE_OR_EQUAL: return value >= reference;
		// Computed unsigned so that overflow wraps instead of being undefined. Negative results
		// still match: a drop of 3 from 1 gives -2 in both forms.
		case CHEAT_DECREASEOF:        return uint64_t(value) == uint64_t(reference) - uint64_t(given);
		case CHEAT_INCREASEOF:        return uint64_t(value) == uint64_t(reference) + uint64_t(given);
		case CHEAT_SMALLEROF:         return value < given;
		case CHEAT_GREATEROF:         return value > given;
	}
	return false;
}

// Makes room for one more undo level once all are taken: the drops of the
// oldest comparison become final and the others move down one level.
void retire_oldest_undo(_cheat_system &search)
{
	for (uint64_t i = 0; i < search.length; i++)
	{
		uint8_t &state = search.cheatmap[i].state;
		// Level 0 means active or already final, and neither is touched. State 6, level 3, becomes
		// 4, level 2; state 2 becomes 0, which no undo can match again.
		const int level = state >> 1;
		if (level == 1)
			state = 0;
		else if (level > 1)
			state = uint8_t((level - 1) << 1);
	}
	search.undo--;
}

} // namespace

const _cheat_system *debug_cheat_search(running_machine *machine)
{
	return search_of(machine);
}

void debug_cheat_release(running_machine *machine)
{
	if (search_of(machine) == nullptr)
		return;
	// The table goes first: removing the owner runs its destructor, which clears cheat and with it
	// the pointer to the table.
	resource_pool_remove(machine, cheat.cheatmap);
	resource_pool_remove(machine, search_owner::owner);
}

void debug_cheat_init(running_machine *machine, running_device *cpu, const char *sizespec, const uint64_t *range)
{
	address_space *space = program_space(machine, cpu);
	if (space == nullptr)
		return;

	// Built in a local copy, so a bad parameter, an empty area or a table that cannot be had
	// leaves the running search untouched.
	_cheat_system next = {};
	next.machine = machine;
	next.width = 1;
	if (sizespec != nullptr)
	{
		// For example, sws means signed 16-bit values with swapped bytes and ub plain unsigned
		// bytes, which is also the default. An empty string fails this test.
		if (sizespec[0] != 's' && sizespec[0] != 'u')
		{
			debug_console_printf(machine, "Invalid sign: expected s or u\n");
			return;
		}
		next.signed_cheat = sizespec[0] == 's';
		switch (sizespec[1])
		{
			case 'b': next.width = 1; break;
			case 'w': next.width = 2; break;
			case 'd': next.width = 4; break;
			case 'q': next.width = 8; break;
			default:
				debug_console_printf(machine, "Invalid width: expected b, w, d or q\n");
				return;
		}
		next.swapped_cheat = sizespec[1] != 0 && sizespec[2] == 's';
	}

	std::vector<cheat_region> regions;
	if (range != nullptr)
	{
		if (!area_region(machine, space, range[0], range[1], regions))
			return;
	}
	else
		map_regions(space, regions);

	uint64_t count;
	if (!count_candidates(machine, space, regions, next.width, &count))
		return;
	next.cheatmap = alloc_table(machine, count);
	if (next.cheatmap == nullptr)
		return;
	next.length = count;
	next.cpu = dynstr_text(&cpu->tag);
	fill_entries(next, space, regions, next.cheatmap);

	// The old search is released only now that the new table is complete. The owner has to be set
	// as well, because search_of rejects a search without one.
	debug_cheat_release(machine);
	search_owner::owner = resource_pool_alloc<search_owner>(machine, __FILE__, __LINE__);
	cheat = next;
	debug_console_printf(machine, "%u cheat initialized\n", unsigned(cheat.length));
}

void debug_cheat_range(running_machine *machine, uint64_t address, uint64_t length)
{
	address_space *space;
	_cheat_system *search = running_search(machine, "cheatrange", &space);
	if (search == nullptr)
		return;

	std::vector<cheat_region> regions;
	uint64_t count;
	if (!area_region(machine, space, address, length, regions) ||
	    !count_candidates(machine, space, regions, search->width, &count))
		return;
	// The enlarged table is a new one; the old table is removed only after it has been copied, so
	// an early return keeps the search whole.
	_cheat_map *table = alloc_table(machine, search->length + count);
	if (table == nullptr)
		return;
	std::memcpy(table, search->cheatmap, sizeof(_cheat_map) * search->length);
	// New entries start active, with the present value as their first value, while the copied ones
	// keep their values and undo levels.
	fill_entries(*search, space, regions, table + search->length);
	resource_pool_remove(machine, search->cheatmap);
	search->cheatmap = table;
	search->length += count;
	debug_console_printf(machine, "%u cheat initialized\n", unsigned(search->length));
}

void debug_cheat_next(running_machine *machine, bool first, const char *condition, const uint64_t *given)
{
	address_space *space;
	_cheat_system *search = running_search(machine, "cheatnext", &space);
	if (search == nullptr)
		return;
	// Decoded before anything changes, so a bad name does not use up an undo level.
	const int code = decode_condition(condition, given != nullptr);
	if (code < 0)
	{
		debug_console_printf(machine, "Invalid condition type\n");
		return;
	}
	uint64_t comparison = (given != nullptr) ? *given : 0;
	// Brings the number into the form read_value returns: 0xff given for signed bytes becomes -1.
	if (search->signed_cheat)
		comparison = sign_extend(comparison, search->width);

	// Levels run from 1 to CHEAT_MAX_UNDO. When all are taken the oldest is given up, so the
	// increment below stays within the limit.
	if (search->undo >= CHEAT_MAX_UNDO)
		retire_oldest_undo(*search);
	search->undo++;

	uint64_t active = 0;
	for (uint64_t i = 0; i < search->length; i++)
	{
		_cheat_map &entry = search->cheatmap[i];
		if (!(entry.state & 1))
			continue;
		const uint64_t value = read_value(*search, space, entry.offset);
		// One reference is the value recorded when the entry was added, the other the value at its
		// last comparison.
		const uint64_t reference = first ? entry.first_value : entry.previous_value;
		const bool keep = search->signed_cheat
		                      ? holds<int64_t>(code, int64_t(value), int64_t(reference), int64_t(comparison))
		                      : holds<uint64_t>(code, value, reference, comparison);
		if (keep)
			active++;
		else
			entry.state = uint8_t(search->undo << 1);
		// Stored for entries just dropped too. Undo does not bring back older values, so a
		// restored entry is next compared with the value it was dropped with.
		entry.previous_value = value;
	}

	// Few survivors are shown at once on the console; with none left the listing is empty.
	if (active <= 5)
		debug_cheat_list(machine, nullptr);
	debug_console_printf(machine, "%u cheats found\n", unsigned(active));
}

void debug_cheat_list(running_machine *machine, const char *filename)
{
	address_space *space;
	_cheat_system *search = running_search(machine, "cheatlist", &space);
	if (search == nullptr)
		return;

	FILE *file = nullptr;
	if (filename != nullptr)
	{
		file = std::fopen(filename, "w");
		if (file == nullptr)
		{
			debug_console_printf(machine, "Error opening file '%s'\n", filename);
			return;
		}
	}

	// Indexed by the width in bytes, so only 1, 2, 4 and 8 have letters; debug_cheat_init accepts
	// no other width.
	static const char width_letters[] = { 0, 'b', 'w', 0, 'd', 0, 0, 0, 'q' };
	const int digits = 2 * search->width;
	int listed = 0;
	for (uint64_t i = 0; i < search->length; i++)
	{
		const _cheat_map &entry = search->cheatmap[i];
		if (!(entry.state & 1))
			continue;
		const char *address = hex64_format(memory_byte_to_address(space, offs_t(entry.offset)), space->logaddrchars);
		const char *start = hex64_format(raw_value(*search, entry.first_value), uint8_t(digits));
		// Memory is read again here, so the current value may differ from the one last compared.
		const char *current = hex64_format(raw_value(*search, read_value(*search, space, entry.offset)), uint8_t(digits));
		if (file == nullptr)
			debug_console_printf(machine, "Address=%s Start=%s Current=%s\n", address, start, current);
		else
		{
			listed++;
			std::fprintf(file, "  <cheat desc=\"Possibility %d : %s (%s)\">\n", listed, address, current);
			std::fprintf(file, "    <script state=\"run\">\n");
			// The generated action assigns the start value, not the current one; a 16-bit entry
			// gives a .ppw@ access.
			std::fprintf(file, "      <action>%s.p%c%c@%s=%s</action>\n", search->cpu.c_str(), 'p', width_letters[search->width],
			             address, start);
			std::fprintf(file, "    </script>\n");
			std::fprintf(file, "  </cheat>\n\n");
		}
	}
	// Buffered text can fail to reach the file as late as the close, so a write error is reported
	// from its result.
	if (file != nullptr && std::fclose(file) != 0)
		debug_console_printf(machine, "Error writing file '%s'\n", filename);
}

void debug_cheat_undo(running_machine *machine)
{
	_cheat_system *search = search_of(machine);
	if (search == nullptr || search->undo == 0)
	{
		debug_console_printf(machine, "Maximum undo reached\n");
		return;
	}
	uint64_t restored = 0;
	// Only the latest comparison's drops carry the level in undo; older ones need further calls,
	// one level each.
	for (uint64_t i = 0; i < search->length; i++)
		if (search->cheatmap[i].state >> 1 == search->undo)
		{
			search->cheatmap[i].state = 1;
			restored++;
		}
	search->undo--;
	debug_console_printf(machine, "%u cheat reactivated\n", unsigned(restored));
}

/* ----- commands ----- */

// cheatinit [<sign><width><swap>,[<address>,<length>[,<cpu>]]] (ref 0) and
// cheatrange <address>,<length> (ref 1)
void execute_cheatinit(running_machine *machine, int ref, int params, const char **param)
{
	uint64_t range[2] = { 0, 0 };
	if (ref == 1)
	{
		if (command_param_number(machine, param[0], &range[0]) && command_param_number(machine, param[1], &range[1]))
			debug_cheat_range(machine, range[0], range[1]);
		return;
	}
	running_device *cpu;
	if (!command_param_cpu(machine, params > 3 ? param[3] : nullptr, &cpu))
		return;
	// Without an address the area is not evaluated, and debug_cheat_init gets null and takes its
	// regions from the address map.
	if (params >= 2 && (!command_param_number(machine, param[1], &range[0]) ||
	                    !command_param_number(machine, params > 2 ? param[2] : nullptr, &range[1])))
		return;
	debug_cheat_init(machine, cpu, params > 0 ? param[0] : nullptr, params >= 2 ? range : nullptr);
}

// cheatnext (ref 0) and cheatnextf (ref 1) <condition>[,<comparisonvalue>]
void execute_cheatnext(running_machine *machine, int ref, int params, const char **param)
{
	uint64_t given = 0;
	if (params > 1 && !command_param_number(machine, param[1], &given))
		return;
	// A null pointer, not a zero, says that no value was given: eq and eq with 0 are different
	// conditions.
	debug_cheat_next(machine, ref == 1, param[0], params > 1 ? &given : nullptr);
}

// cheatlist [<filename>]
void execute_cheatlist(running_machine *machine, int, int params, const char **param)
{
	// Null sends the list to the console.
	debug_cheat_list(machine, params > 0 ? param[0] : nullptr);
}

// cheatundo
void execute_cheatundo(running_machine *machine, int, int, const char **)
{
	debug_cheat_undo(machine);
}
