// memdebug.cpp - watchpoint routines, debugger access flags, handler names
// and the lookup-table dump.
#include "emu/memdebug.h"

#include "emu/machine.h"
#include "lib/util/dynstr.h"

namespace {

/* ----- static entry names ----- */

struct static_name_table
{
	// One row for each entry up to LOOKUP_WATCHPOINT, indexed by entry number. The longest text,
	// "watchpoint", takes 11 bytes with its terminator, so a longer name needs wider rows.
	char text[LOOKUP_WATCHPOINT + 1][12];
};

constexpr void copy_text(char *out, const char *in)
{
	while ((*out++ = *in++) != '\0')
	{
	}
}

// Runs at compile time; the braces zero every row first, so an entry given no name here reads as
// an empty string.
constexpr static_name_table build_static_names()
{
	static_name_table names{};
	copy_text(names.text[LOOKUP_INVALID], "invalid");
	for (int entry = LOOKUP_BANK_FIRST; entry <= LOOKUP_BANK_LAST; entry++)
	{
		char *out = names.text[entry];
		copy_text(out, "bank ");
		// Steps over the five characters of "bank " onto the terminator, which the first digit
		// overwrites.
		out += 5;
		if (entry >= 100)
			*out++ = char('0' + entry / 100);
		// The test is on the entry, not on its tens digit, so an inner zero is kept: 105 gives
		// '1', then 10 % 10 = '0', then '5'.
		if (entry >= 10)
			*out++ = char('0' + entry / 10 % 10);
		*out++ = char('0' + entry % 10);
		*out = '\0';
	}
	copy_text(names.text[LOOKUP_RAM], "ram");
	copy_text(names.text[LOOKUP_ROM], "rom");
	copy_text(names.text[LOOKUP_NOP], "nop");
	copy_text(names.text[LOOKUP_UNMAP], "unmapped");
	copy_text(names.text[LOOKUP_WATCHPOINT], "watchpoint");
	return names;
}

constexpr static_name_table static_names = build_static_names();

constexpr bool same_text(const char *a, const char *b)
{
	while (*a != '\0' && *a == *b)
		a++, b++;
	// Equal only when both texts ended together: "bank 1" against "bank 12" stops with a
	// terminator facing '2' and gives false.
	return *a == *b;
}
static_assert(same_text(static_names.text[1], "bank 1"), "first bank name");
static_assert(same_text(static_names.text[57], "bank 57"), "two-digit bank name");
static_assert(same_text(static_names.text[122], "bank 122"), "last bank name");

// A bank takes the name from its record in the machine's list and falls back to the static "bank
// N" when no record has that index. The text belongs to the bank, the handler or the static table,
// so callers must not free it.
const char *entry_name(const address_space *space, const address_table &tabledata, uint8_t entry)
{
	if (entry >= LOOKUP_BANK_FIRST && entry <= LOOKUP_BANK_LAST)
	{
		for (const memory_bank *bank = space->machine->memory_data->banklist; bank != nullptr; bank = bank->next)
			if (bank->index == entry)
				return bank->name;
	}
	else if (entry >= LOOKUP_HANDLER_FIRST)
	{
		const char *name = tabledata.handlers[entry]->name;
		return name != nullptr ? name : "???";
	}
	return static_names.text[entry];
}

/* ----- watchpoints ----- */

// The access as the native accessor performs it, through the own table;
// the lookup pointer is switched for its duration so that handlers called
// meanwhile bypass the watch.
template<class T>
T watched_read(address_space *space, offs_t offset, T mem_mask)
{
	// Handler offsets count units of T, while the check and the bus want bytes: a 16-bit offset of
	// 0x10 becomes byte address 0x20.
	const offs_t byteaddress = offset * offs_t(sizeof(T));
	(memory_watchpoint_read_hook != nullptr ? memory_watchpoint_read_hook
	                                        : debugger_watchpoint_read_check)(space, byteaddress, uint64_t(mem_mask));
	// Saved after the check has run, so a lookup pointer that the check itself changed is the one
	// put back.
	uint8_t *saved = space->readlookup;
	space->readlookup = space->read.table;
	// Going through readlookup as it stood would find LOOKUP_WATCHPOINT again and recurse into
	// this routine.
	const T result = memory_detail::bus_read<T>(space, space->read.table, byteaddress, mem_mask);
	space->readlookup = saved;
	return result;
}

template<class T>
void watched_write(address_space *space, offs_t offset, T data, T mem_mask)
{
	// As for reads, but the check also gets the data, and it runs before the store, while the
	// target still holds its old contents.
	const offs_t byteaddress = offset * offs_t(sizeof(T));
	(memory_watchpoint_write_hook != nullptr ? memory_watchpoint_write_hook
	                                         : debugger_watchpoint_write_check)(space, byteaddress, uint64_t(data),
	                                                                            uint64_t(mem_mask));
	uint8_t *saved = space->writelookup;
	space->writelookup = space->write.table;
	memory_detail::bus_write<T>(space, space->write.table, byteaddress, data, mem_mask);
	space->writelookup = saved;
}


/* ----- dump ----- */

const char *space_name(const address_space *space)
{
	return space->name != nullptr ? space->name : "unnamed";
}

// Writes one line per run of equal entries, each search starting just after the previous run. With
// a bytemask of FFFF and a run ending at 7FFF, the next search starts at 8000, and a run reaching
// FFFF ends the dump.
void table_dump(FILE *file, const address_space *space, const address_table &tabledata)
{
	std::fprintf(file, "  Address bits = %d\n", space->abits);
	std::fprintf(file, "     Data bits = %d\n", space->dbits);
	std::fprintf(file, "       L1 bits = %d\n", LEVEL1_BITS);
	std::fprintf(file, "       L2 bits = %d\n", LEVEL2_BITS);
	std::fprintf(file, "  Address mask = %X\n", space->bytemask);
	std::fprintf(file, "\n");

	offs_t address = 0;
	for (;;)
	{
		offs_t first, last;
		const uint8_t entry = table_find_range(&tabledata, address, &first, &last);
		// a run found from its middle may reach back over lines already written
		if (first < address)
			first = address;
		// The handler record is read for static entries and banks too, so every entry in the table
		// needs one.
		std::fprintf(file, "%08X-%08X    = %02X: %s [offset=%08X]\n", first, last, entry,
		             entry_name(space, tabledata, entry), tabledata.handlers[entry]->bytestart);
		// Tested before advancing, because last + 1 would wrap to 0 in a full 32-bit space and the
		// dump would start over.
		if (last >= space->bytemask)
			break;
		address = last + 1;
	}
}

const char *const dump_rule = "====================================================";

} // namespace

// Both start out null, so the debugger's checks run until a hook is set; each direction is
// switched on its own.
void (*memory_watchpoint_read_hook)(address_space *, offs_t, uint64_t);
void (*memory_watchpoint_write_hook)(address_space *, offs_t, uint64_t, uint64_t);

// Byte accesses carry no mask, so the full 0xff is passed. T is spelled out because the literal is
// an int; the wider routines deduce it from mem_mask.
uint8_t watchpoint_read8(address_space *space, offs_t offset) { return watched_read<uint8_t>(space, offset, 0xff); }
uint16_t watchpoint_read16(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return watched_read(space, offset, mem_mask);
}
uint32_t watchpoint_read32(address_space *space, offs_t offset, uint32_t mem_mask)
{
	return watched_read(space, offset, mem_mask);
}
uint64_t watchpoint_read64(address_space *space, offs_t offset, uint64_t mem_mask)
{
	return watched_read(space, offset, mem_mask);
}
void watchpoint_write8(address_space *space, offs_t offset, uint8_t data)
{
	watched_write<uint8_t>(space, offset, data, 0xff);
}
void watchpoint_write16(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	watched_write(space, offset, data, mem_mask);
}
void watchpoint_write32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	watched_write(space, offset, data, mem_mask);
}
void watchpoint_write64(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	watched_write(space, offset, data, mem_mask);
}

void memory_enable_read_watchpoints(address_space *space, int enable)
{
	// Turning off derives the pointer from the space's own table instead of a saved value, so
	// repeated calls in either direction do no harm.
	space->readlookup = enable ? space->machine->memory_data->wptable : space->read.table;
}

void memory_enable_write_watchpoints(address_space *space, int enable)
{
	space->writelookup = enable ? space->machine->memory_data->wptable : space->write.table;
}

void memory_set_debugger_access(address_space *space, int debugger)
{
	space->debugger_access = debugger ? 1 : 0;
}

void memory_set_log_unmap(address_space *space, int log)
{
	// Stored as 0 or 1, which is what memory_get_log_unmap hands back. Any call with log set
	// forgets the logged ranges, even if logging was already on.
	space->log_unmap = log ? 1 : 0;
	// logging turned on again starts from no range logged
	if (log)
		memory_forget_unmap_lines(space);
}

int memory_get_log_unmap(address_space *space)
{
	return space->log_unmap;
}

const char *memory_get_handler_string(address_space *space, int direction, offs_t byteaddress)
{
	// Looks in the space's own table, not through the lookup pointer, so enabled watchpoints do
	// not hide the real handler's name. Any direction other than MEMORY_READ selects the write
	// table.
	const address_table &tabledata = direction == MEMORY_READ ? space->read : space->write;
	const uint8_t entry = memory_detail::lookup(tabledata.table, byteaddress & space->bytemask);
	return entry_name(space, tabledata, entry);
}

void memory_dump(running_machine *machine, FILE *file)
{
	if (file == nullptr)
		return;
	for (const address_space *space = machine->memory_data->spacelist; space != nullptr; space = space->next)
	{
		const char *devtag = space->device != nullptr ? dynstr_text(&space->device->tag) : "??";
		std::fprintf(file, "\n\n%s\nDevice '%s' %s address space read handler dump\n%s\n", dump_rule, devtag,
		             space_name(space), dump_rule);
		table_dump(file, space, space->read);
		std::fprintf(file, "\n\n%s\nDevice '%s' %s address space write handler dump\n%s\n", dump_rule, devtag,
		             space_name(space), dump_rule);
		table_dump(file, space, space->write);
	}
}
