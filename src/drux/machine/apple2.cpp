// apple2.cpp - the Apple ][ family's machine core: the memory-map engine
// that rebuilds the 64 KB map from the flags word, the I/O page C000-C0FF,
// the disk-controller glue and the machine start and reset.
//
// Every soft-switch change calls the range routines of the table; only the
// ranges whose answer differs from the cached one are reinstalled, so RAM
// and ROM stay plain banks for the CPU and a switch costs a few calls.
#include "drux/drivers/apple2.h"

#include "drux/devices/appldriv.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/sonydriv.h"
#include "drux/machine/ap2_slot.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>

namespace {

apple2_common_state *get_state(running_machine *machine)
{
	return apple2_common(machine);
}

address_space *program_space(running_machine *machine)
{
	return device_get_space(get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
}

bool driver_is(running_machine *machine, const char *name)
{
	return std::strcmp(machine->gamedrv->name, name) == 0;
}

bool driver_is_iigs(running_machine *machine)
{
	// Compares the first seven characters, so any driver name that begins with apple2g counts,
	// while driver_is needs the whole name to match.
	return std::strncmp(machine->gamedrv->name, "apple2g", 7) == 0;
}

void set_c800_owner(running_machine *machine, int slot)
{
	apple2_common_state *s = get_state(machine);
	// The owner decides what mem_c800 and mem_ce00 answer, so a change needs a rebuild. The test
	// keeps repeated calls cheap, which matters because I/O page accesses below C080 come through
	// here.
	if (s->c800_owner_slot != slot)
	{
		s->c800_owner_slot = slot;
		apple2_rebuild_memory_map(machine);
	}
}

/* ----- handlers the table installs ----- */

uint8_t floating_bus_r(address_space *space, offs_t)
{
	return apple2_floating_bus_value(space->machine);
}

void store_ram(running_machine *machine, uint32_t offset, uint8_t data)
{
	apple2_common_state *s = get_state(machine);
	// Auxiliary offsets start at 0x10000, so on a machine with 64 KB or less such a write falls
	// outside the RAM and is dropped.
	if (offset < s->ram_size)
		s->ram[offset] = data;
}

// These four handlers take writes to the display pages, while reads of the same ranges go through
// plain banks. The constant is the range's start, plus 0x10000 for auxiliary memory: offset 0x10
// in auxram0400_w stores at 0x10410.
void mainram0400_w(address_space *space, offs_t offset, uint8_t data) { store_ram(space->machine, 0x0400 + offset, data); }
void auxram0400_w(address_space *space, offs_t offset, uint8_t data) { store_ram(space->machine, 0x10400 + offset, data); }
void mainram2000_w(address_space *space, offs_t offset, uint8_t data) { store_ram(space->machine, 0x2000 + offset, data); }
void auxram2000_w(address_space *space, offs_t offset, uint8_t data) { store_ram(space->machine, 0x12000 + offset, data); }

// A slot's ROM page: the first access makes the slot the C800 owner; a
// slot without a device reads the ROM region's tail and drops writes.
uint8_t slot_space_r(address_space *space, int slot, offs_t offset)
{
	running_machine *machine = space->machine;
	apple2_common_state *s = get_state(machine);
	// An existing owner is kept: with slot 5 as owner, a read of C600 changes nothing until CFFF
	// or an I/O address below C080 releases the space. Debugger reads must not claim it, since a
	// claim remaps C800-CFFE under the running program.
	if (s->c800_owner_slot == -1 && !space->debugger_access)
		set_c800_owner(machine, slot);
	running_device *device = s->slots[slot];
	return device != nullptr ? apple2_slot_rom_r(device, offset & 0xff) : apple2_slotrom_tail_r(machine, slot, offset);
}

void slot_space_w(address_space *space, int slot, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	apple2_common_state *s = get_state(machine);
	// A write claims the C800 space just as a read does, even when the slot holds no device.
	if (s->c800_owner_slot == -1)
		set_c800_owner(machine, slot);
	if (s->slots[slot] != nullptr)
		apple2_slot_rom_w(s->slots[slot], offset & 0xff, data);
}

// The offset is from the start of the installed range.
uint8_t c1xx_r(address_space *space, offs_t offset) { return slot_space_r(space, int(offset >> 8) + 1, offset); }
// The range starts at C100, so address C205 arrives as offset 0x105: page 1, plus 1, gives slot 2.
void c1xx_w(address_space *space, offs_t offset, uint8_t data) { slot_space_w(space, int(offset >> 8) + 1, offset, data); }
uint8_t c3xx_r(address_space *space, offs_t offset) { return slot_space_r(space, 3, offset); }
void c3xx_w(address_space *space, offs_t offset, uint8_t data) { slot_space_w(space, 3, offset, data); }
// The range starts at C400, so address C634 arrives as offset 0x234: page 2, plus 4, gives slot 6.
uint8_t c4xx_r(address_space *space, offs_t offset) { return slot_space_r(space, int(offset >> 8) + 4, offset); }
void c4xx_w(address_space *space, offs_t offset, uint8_t data) { slot_space_w(space, int(offset >> 8) + 4, offset, data); }

uint8_t c800_read(address_space *space, offs_t offset)
{
	apple2_common_state *s = get_state(space->machine);
	// The owner is looked up on each access, so the same handler serves whichever slot holds the
	// space. An owner slot without a device reads as the floating bus.
	running_device *device = s->c800_owner_slot >= 0 ? s->slots[s->c800_owner_slot] : nullptr;
	return device != nullptr ? apple2_slot_c800_r(device, offset) : apple2_floating_bus_value(space->machine);
}

void c800_write(address_space *space, offs_t offset, uint8_t data)
{
	apple2_common_state *s = get_state(space->machine);
	running_device *device = s->c800_owner_slot >= 0 ? s->slots[s->c800_owner_slot] : nullptr;
	// Writes are dropped when there is no owner or the owner slot is empty.
	if (device != nullptr)
		apple2_slot_c800_w(device, offset, data);
}

uint8_t c800_r(address_space *space, offs_t offset) { return c800_read(space, offset); }
void c800_w(address_space *space, offs_t offset, uint8_t data) { c800_write(space, offset, data); }
// CE00 lies 0x600 above C800. Adding that back gives the device one continuous offset across both
// ranges, so CE10 reaches it as 0x610.
uint8_t ce00_r(address_space *space, offs_t offset) { return c800_read(space, offset + 0x600); }
void ce00_w(address_space *space, offs_t offset, uint8_t data) { c800_write(space, offset + 0x600, data); }

uint8_t cfff_r(address_space *space, offs_t)
{
	// Reading CFFF releases the C800 space, which puts the internal ROM back there. A debugger
	// read leaves the owner alone.
	if (!space->debugger_access)
		set_c800_owner(space->machine, -1);
	return apple2_floating_bus_value(space->machine);
}

void cfff_w(address_space *space, offs_t, uint8_t)
{
	set_c800_owner(space->machine, -1);
}

/* ----- the Apple ][ table ----- */

uint32_t rom_bank(running_machine *machine)
{
	// The second ROM bank lies 16 KB into the image. apple2_init_common masks ROM_BANK2 out for
	// images under 32 KB, so the flag cannot be switched on there.
	return (get_state(machine)->flags & ROM_BANK2) ? 0x4000 : 0;
}

void mem_0000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	const uint32_t flags = get_state(machine)->flags;
	// ALTZP moves reads and writes together, so a single bank is enough for this range.
	info->read_mem = info->write_mem = (flags & VAR_ALTZP) ? 0x10000 : 0x0000;
}

// RAMRD and RAMWRT choose main or auxiliary memory for a range.
void aux_by_ramrd_ramwrt(running_machine *machine, offs_t begin, _apple2_meminfo *info)
{
	// The two flags act independently, which is why these ranges need separate read and write
	// banks. With RAMWRT alone set, the range at 0800 reads from 0x00800 and writes to 0x10800.
	const uint32_t flags = get_state(machine)->flags;
	info->read_mem = ((flags & VAR_RAMRD) ? 0x10000 : 0) + begin;
	info->write_mem = ((flags & VAR_RAMWRT) ? 0x10000 : 0) + begin;
}

void mem_ram(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	aux_by_ramrd_ramwrt(machine, begin, info);
}

// With 80STORE (and HIRES for 2000-3FFF) PAGE2 picks the memory instead.
void display_page_meminfo(running_machine *machine, offs_t begin, bool store80, _apple2_meminfo *info,
                          space_write8_handler main_w, space_write8_handler aux_w)
{
	// While store80 holds, RAMRD and RAMWRT have no effect on the range and PAGE2 moves reads and
	// writes together.
	const uint32_t flags = get_state(machine)->flags;
	if (store80)
		info->read_mem = info->write_mem = ((flags & VAR_PAGE2) ? 0x10000 : 0) + begin;
	else
		aux_by_ramrd_ramwrt(machine, begin, info);
	// Bit 0x10000 of the offset just chosen tells auxiliary from main memory. A handler takes
	// precedence over write_mem in install_write, so display page writes go through store_ram and
	// never through a bank.
	info->write_handler = (info->write_mem & 0x10000) ? aux_w : main_w;
}

void mem_0400(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	const uint32_t flags = get_state(machine)->flags;
	display_page_meminfo(machine, begin, (flags & VAR_80STORE) != 0, info, mainram0400_w, auxram0400_w);
}

void mem_2000(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	const uint32_t flags = get_state(machine)->flags;
	// Both flags must be set. With 80STORE alone, this range still follows RAMRD and RAMWRT.
	display_page_meminfo(machine, begin, (flags & (VAR_80STORE | VAR_HIRES)) == (VAR_80STORE | VAR_HIRES), info,
	                     mainram2000_w, auxram2000_w);
}

void mem_c000(running_machine *, offs_t, offs_t, _apple2_meminfo *info)
{
	// The answer does not depend on the flags, so this range is installed on a full build and then
	// left in place.
	info->read_handler = apple2_io_page_r;
	info->write_handler = apple2_io_page_w;
}

void internal_rom(running_machine *machine, offs_t begin, _apple2_meminfo *info)
{
	// The ROM image starts at address C000, so the low 12 bits of the address are the offset: C300
	// gives 0x300, or 0x4300 with ROM_BANK2 set.
	info->read_mem = APPLE2_MEM_ROM | (rom_bank(machine) + (begin & 0xfff));
	info->write_mem = APPLE2_MEM_FLOATING;
}

void mem_cnxx(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	// INTCXROM hides the slot pages behind the internal ROM. Accesses then no longer reach the
	// slot handlers, so they cannot claim the C800 space. For slot ranges the installer picks the
	// handler from the range's start, not from the low bits set here.
	if (get_state(machine)->flags & VAR_INTCXROM)
		internal_rom(machine, begin, info);
	else
		info->read_mem = info->write_mem = APPLE2_MEM_SLOT | (begin >= 0xc400 ? 0x300 : 0);
}

void mem_c300(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	// Slot 3's page shows when SLOTC3ROM is set and INTCXROM is clear. Any other combination gives
	// the internal ROM.
	if ((get_state(machine)->flags & (VAR_SLOTC3ROM | VAR_INTCXROM)) == VAR_SLOTC3ROM)
		info->read_mem = info->write_mem = APPLE2_MEM_SLOT;
	else
		internal_rom(machine, begin, info);
}

void mem_c800(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	// The choice rests on the owner, not on INTCXROM, so set_c800_owner must rebuild the map
	// whenever the owner changes.
	if (get_state(machine)->c800_owner_slot == -1)
		internal_rom(machine, begin, info);
	else
	{
		info->read_handler = c800_r;
		info->write_handler = c800_w;
	}
}

void mem_ce00(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	apple2_common_state *s = get_state(machine);
	// This case comes before the owner test, so on apple2cp the extra memory wins over a slot that
	// owns the space. CE00-CFFE covers 0x1ff bytes of the 0x200 that apple2_machine_start
	// allocates.
	if ((s->flags & ROM_BANK2) && driver_is(machine, "apple2cp"))
		info->read_mem = info->write_mem = APPLE2_MEM_AUX | 0;
	else if (s->c800_owner_slot == -1)
		internal_rom(machine, begin, info);
	else
	{
		info->read_handler = ce00_r;
		info->write_handler = ce00_w;
	}
}

void mem_cfff(running_machine *, offs_t, offs_t, _apple2_meminfo *info)
{
	// CFFF is an entry of its own so that an access reaches the release handler whatever is mapped
	// at CE00-CFFE.
	info->read_handler = cfff_r;
	info->write_handler = cfff_w;
}

// The language card's RAM, or the ROM with writes dropped.
void langcard_meminfo(running_machine *machine, uint32_t bank_offset, uint32_t rom_offset, _apple2_meminfo *info)
{
	const uint32_t flags = get_state(machine)->flags;
	// Reads and writes are chosen separately, so a program can read the ROM while it writes the
	// RAM at the same addresses. ALTZP picks the auxiliary copy: bank offset 0xc000 becomes
	// 0x1c000.
	const uint32_t ram = ((flags & VAR_ALTZP) ? 0x10000 : 0) + bank_offset;
	info->read_mem = (flags & LC_READ) ? ram : (APPLE2_MEM_ROM | (rom_offset + rom_bank(machine)));
	info->write_mem = (flags & LC_WRITE) ? ram : APPLE2_MEM_FLOATING;
}

void mem_d000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	// The second D000 bank lives at RAM offset 0xc000. That RAM is free for it because no entry of
	// this table maps C000-CFFF to main RAM. The ROM behind D000 starts 0x1000 into the image.
	langcard_meminfo(machine, (get_state(machine)->flags & LC_BANK2) ? 0xc000 : 0xd000, 0x1000, info);
}

void mem_e000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	langcard_meminfo(machine, 0xe000, 0x2000, info);
}

// The last field counts the bank numbers an entry uses: 0 for ranges served by handlers, 1 when
// one bank will do, 2 for separate read and write banks. Numbers are handed out in table order, so
// inserting or resizing an entry renumbers those after it. With first_bank 1, D000 reads through
// bank17 and writes through bank18. The entry with a null routine ends the table.
const apple2_memmap_entry apple2_memmap_entries[] =
{
	{ 0x0000, 0x01ff, mem_0000, 1 },
	{ 0x0200, 0x03ff, mem_ram,  2 },
	{ 0x0400, 0x07ff, mem_0400, 2 },
	{ 0x0800, 0x1fff, mem_ram,  2 },
	{ 0x2000, 0x3fff, mem_2000, 2 },
	{ 0x4000, 0xbfff, mem_ram,  2 },
	{ 0xc000, 0xc0ff, mem_c000, 0 },
	{ 0xc100, 0xc2ff, mem_cnxx, 1 },
	{ 0xc300, 0xc3ff, mem_c300, 1 },
	{ 0xc400, 0xc7ff, mem_cnxx, 1 },
	{ 0xc800, 0xcdff, mem_c800, 1 },
	{ 0xce00, 0xcffe, mem_ce00, 1 },
	{ 0xcfff, 0xcfff, mem_cfff, 0 },
	{ 0xd000, 0xdfff, mem_d000, 2 },
	{ 0xe000, 0xffff, mem_e000, 2 },
	{ 0, 0, nullptr, 0 }
};

/* ----- the engine ----- */

// The slot-space handlers of the range beginning at begin.
space_read8_handler slot_read_handler(offs_t begin)
{
	// The handlers work out the slot from an offset relative to the range's start, so the choice
	// here must agree with the begin addresses in the table.
	return begin >= 0xc400 ? c4xx_r : (begin >= 0xc300 ? c3xx_r : c1xx_r);
}

space_write8_handler slot_write_handler(offs_t begin)
{
	return begin >= 0xc400 ? c4xx_w : (begin >= 0xc300 ? c3xx_w : c1xx_w);
}

// The host memory behind an encoded offset for [begin, end], with *last
// the last address it covers (below begin when there is none).
uint8_t *memory_base(running_machine *machine, uint32_t mem, offs_t begin, offs_t end, offs_t *last)
{
	apple2_common_state *s = get_state(machine);
	const uint32_t n = mem & APPLE2_MEM_MASK;
	// This is one less than the number of bytes, so adding it to an offset gives the last byte's
	// offset. The bounds checks below therefore use >=.
	const uint32_t length = end - begin;
	*last = end;
	// The top two bits give the kind of memory and the rest is an offset. Plain RAM offsets have
	// both bits clear and take the default case.
	switch (mem & 0xc0000000)
	{
		case APPLE2_MEM_AUX:
			return s->mem_config.auxmem != nullptr ? s->mem_config.auxmem + n : nullptr;
		case APPLE2_MEM_ROM:
		{
			// An image smaller than 4 KB has no whole page, and the modulo below would divide by
			// zero.
			if (s->rom_whole == 0)
				return nullptr;
			// Offsets beyond the whole pages wrap round: with rom_whole 0x4000, offset 0x5000
			// reads from 0x1000. A range whose end still passes the image gives null, and the
			// caller unmaps it.
			const uint32_t at = n % s->rom_whole;
			if (at + length >= s->rom_size)
				return nullptr;
			return s->rom + at;
		}
		default:
			if (mem >= s->ram_size)
				return nullptr;
			// A range that RAM covers in part is cut short. With 32 KB of RAM, 4000-BFFF starts at
			// offset 0x4000 and *last becomes 0x4000 + (0x8000 - 1 - 0x4000) = 0x7fff.
			if (mem + length >= s->ram_size)
				*last = begin + (s->ram_size - 1 - mem);
			return s->ram + mem;
	}
}

void install_read(running_machine *machine, address_space *space, const apple2_memmap_entry *entry,
                  const _apple2_meminfo &info, const char *bank)
{
	space_read8_handler handler = info.read_handler;
	// A handler from the range routine comes first. The floating value is compared whole before
	// the slot kind is tested by its top bits, so a floating range is not taken for a slot range.
	if (handler == nullptr && info.read_mem == APPLE2_MEM_FLOATING)
		handler = floating_bus_r;
	else if (handler == nullptr && (info.read_mem & 0xc0000000) == APPLE2_MEM_SLOT)
		handler = slot_read_handler(entry->begin);
	if (handler != nullptr)
	{
		memory_install_handler8(space, entry->begin, entry->end, 0, 0, handler, "rh", nullptr, nullptr, 0);
		return;
	}
	offs_t last;
	uint8_t *base = memory_base(machine, info.read_mem, entry->begin, entry->end, &last);
	// Placing last just below the range makes the unmap further down cover all of it. For a range
	// at 0000, last + 1 comes back to 0, so the test still holds.
	if (base == nullptr)
		last = entry->begin - 1;
	else
	{
		memory_install_bank(space, entry->begin, last, 0, 0, bank, nullptr);
		memory_set_bankptr(machine, bank, base);
	}
	// Unmaps what the memory did not reach. When the bank covers the whole range, last + 1 is past
	// the end and nothing is done. This concerns reads alone; install_write handles the other
	// side.
	if (last + 1 <= entry->end)
		memory_unmap_range(space, last + 1, entry->end, 0, 0, 1, 0, 1);
}

void install_write(running_machine *machine, address_space *space, const apple2_memmap_entry *entry,
                   const _apple2_meminfo &info, const char *bank)
{
	space_write8_handler handler = info.write_handler;
	// The floating value is left out here because floating writes need no handler: they fall
	// through to the unmap at the end and are dropped.
	if (handler == nullptr && (info.write_mem & 0xc0000000) == APPLE2_MEM_SLOT && info.write_mem != APPLE2_MEM_FLOATING)
		handler = slot_write_handler(entry->begin);
	if (handler != nullptr)
	{
		memory_install_handler8(space, entry->begin, entry->end, 0, 0, nullptr, nullptr, handler, "wh", 0);
		return;
	}
	offs_t last = entry->begin - 1;
	const uint32_t kind = info.write_mem & 0xc0000000;
	uint8_t *base = nullptr;
	// ROM and floating targets keep base null, so no bank that accepts writes is ever laid over
	// the ROM image.
	if (info.write_mem != APPLE2_MEM_FLOATING && kind != APPLE2_MEM_ROM)
		base = memory_base(machine, info.write_mem, entry->begin, entry->end, &last);
	if (base == nullptr)
		last = entry->begin - 1;
	else
	{
		memory_install_bank(space, entry->begin, last, 0, 0, nullptr, bank);
		memory_set_bankptr(machine, bank, base);
	}
	if (last + 1 <= entry->end)
		memory_unmap_range(space, last + 1, entry->end, 0, 0, 0, 1, 1);
}

/* ----- the I/O page ----- */

uint8_t floating(running_machine *machine)
{
	return apple2_floating_bus_value(machine);
}

void speaker_toggle(running_machine *machine)
{
	apple2_common_state *s = get_state(machine);
	// Each access flips the level, so the program makes sound by the timing of its accesses. The
	// level is tracked even without a speaker device.
	s->speaker_state ^= 1;
	if (s->speaker != nullptr)
		speaker_level_w(s->speaker, s->speaker_state);
}

void paddles_restart(running_machine *machine)
{
	apple2_common_state *s = get_state(machine);
	const attotime now = timer_current_time(machine);
	// One step is 12 microseconds for X and 13 for Y, times a position of 0 to 255. A position of
	// 100 expires 1200 microseconds from now on X and 1300 on Y. c06x_r compares the current time
	// with these moments.
	const attotime x_step = attotime_make(0, 12 * (ATTOSECONDS_PER_SECOND / 1000000));
	const attotime y_step = attotime_make(0, 13 * (ATTOSECONDS_PER_SECOND / 1000000));
	auto timeout = [&](const char *tag, attotime step) {
		return attotime_add(now, attotime_multiply(step, input_port_read_by_tag_or_default(machine, tag, 0) & 0xff));
	};
	s->joystick_x1_time = timeout("joystick_1_x", x_step);
	s->joystick_y1_time = timeout("joystick_1_y", y_step);
	s->joystick_x2_time = timeout("joystick_2_x", x_step);
	s->joystick_y2_time = timeout("joystick_2_y", y_step);
}

// C00x writes and C05x accesses: a switch bit set by odd offsets, cleared by even ones.
void switch_bit(running_machine *machine, uint32_t bit, offs_t a)
{
	// The bit also serves as the mask, so the other flags stay as they are.
	apple2_set_flags(machine, (a & 1) ? bit : 0, bit);
}

void c05x_access(running_machine *machine, offs_t a)
{
	// C050-C057 use bits 0x100 to 0x800, and odd addresses set them: C053 sets 0x200. From C058 on
	// the sense is reversed by a ^ 1, so even addresses set: C05E becomes 15, which sets 0x8000,
	// and C05F becomes 14, which clears it.
	if (a < 8)
		switch_bit(machine, 0x100u << (a >> 1), a);
	else
		switch_bit(machine, 0x1000u << (((a ^ 1) - 8) >> 1), a ^ 1);
}

void rom_bank2_toggle(running_machine *machine)
{
	// The value carries all current flags with one flipped. The unflipped ones equal what is
	// already set, so the OR in apple2_set_flags leaves them unchanged.
	apple2_set_flags(machine, get_state(machine)->flags ^ ROM_BANK2, ROM_BANK2);
}

uint8_t c01x_r(running_machine *machine, offs_t a)
{
	apple2_common_state *s = get_state(machine);
	// Indexed by the low digit of the address: C013 reports VAR_RAMRD. The zeros at 0 and 9 stand
	// for the two addresses handled separately below.
	static const uint32_t bits[16] = { 0, LC_BANK2, LC_READ, VAR_RAMRD, VAR_RAMWRT, VAR_INTCXROM, VAR_ALTZP,
		                               VAR_SLOTC3ROM, VAR_80STORE, 0, VAR_TEXT, VAR_MIXED, VAR_PAGE2, VAR_HIRES,
		                               VAR_ALTCHARSET, VAR_80COL };
	// C010 is the key data with the any-key-down flag, whole
	if (a == 0)
		return ay3600_anykey_clear(&s->keyboard);
	// Only bit 7 carries the status; the low seven bits come from the floating bus.
	uint8_t value = floating(machine) & 0x7f;
	// The sense is inverted here: bit 7 is clear during vertical blanking and set outside it.
	if (a == 9)
		value |= video_screen_get_vblank(machine->primary_screen) ? 0x00 : 0x80;
	else if (s->flags & bits[a])
		value |= 0x80;
	return value;
}

uint8_t c06x_r(running_machine *machine, offs_t a)
{
	apple2_common_state *s = get_state(machine);
	if (a == 0 || a > 7)
		return floating(machine);
	if (a <= 3)
	{
		// The keyboard port and the joystick port are combined, so either can press a button. C061
		// tests 0x10, C062 tests 0x20 and C063 tests 0x40.
		const uint32_t buttons = input_port_read_by_tag_or_default(machine, "keyb_special", 0) |
		                         input_port_read_by_tag_or_default(machine, "joystick_buttons", 0);
		return (buttons & (0x08u << a)) ? 0x80 : 0x00;
	}
	const attotime timeouts[4] = { s->joystick_x1_time, s->joystick_y1_time, s->joystick_x2_time,
		                           s->joystick_y2_time };
	// C064-C067 read 0x80 until the timeout set by paddles_restart has passed, then 0. A program
	// measures the position by counting reads until bit 7 drops.
	return attotime_compare(timer_current_time(machine), timeouts[a - 4]) < 0 ? 0x80 : 0x00;
}

/* ----- the disk glue ----- */

bool has_525(running_machine *machine)
{
	return apple525_get_count(machine) > 0;
}

bool has_35(running_machine *machine)
{
	// The 3.5 inch drives are whatever floppy drives remain after the 5.25 inch ones are taken
	// away.
	return floppy_count(machine) - apple525_get_count(machine) > 0;
}

bool disk_35_selected(running_device *device)
{
	// Bit 6 of the disk register steers all the controller callbacks below to one kind of drive or
	// the other.
	return (get_state(device->machine)->disk_reg & 0x40) != 0;
}

void fdc_set_lines(running_device *device, uint8_t lines)
{
	running_machine *machine = device->machine;
	if (disk_35_selected(device))
	{
		// Lines sent to a kind of drive the machine does not have are dropped.
		if (has_35(machine))
			sony_set_lines(device, lines);
	}
	else if (has_525(machine))
		apple525_set_lines(device, lines);
}

void fdc_set_enable_lines(running_device *device, int enable_mask)
{
	running_machine *machine = device->machine;
	apple2_common_state *s = get_state(machine);
	// Both kinds are updated on each call, and the one not selected gets a mask of 0, so drives of
	// both kinds are never enabled together.
	const bool is_35 = disk_35_selected(device);
	if (has_35(machine))
		sony_set_enable_lines(device, is_35 ? enable_mask : 0);
	if (has_525(machine))
	{
		// The mask is kept in the saved state because apple2_postload has to hand it to the drives
		// again after a load.
		s->enable_mask_525 = is_35 ? 0 : enable_mask;
		apple525_set_enable_lines(device, s->enable_mask_525);
	}
}

uint8_t fdc_read_data(running_device *device)
{
	running_machine *machine = device->machine;
	// With no drive of the selected kind the data reads as 0, and fdc_read_status answers 0 in the
	// same case.
	if (disk_35_selected(device))
		return has_35(machine) ? uint8_t(sony_read_data(device)) : 0x00;
	return has_525(machine) ? apple525_read_data(device) : 0x00;
}

void fdc_write_data(running_device *device, uint8_t data)
{
	running_machine *machine = device->machine;
	if (disk_35_selected(device))
	{
		if (has_35(machine))
			sony_write_data(device, data);
	}
	else if (has_525(machine))
		apple525_write_data(device, data);
}

int fdc_read_status(running_device *device)
{
	running_machine *machine = device->machine;
	if (disk_35_selected(device))
		return has_35(machine) ? sony_read_status(device) : 0;
	return has_525(machine) ? apple525_read_status(device) : 0;
}

/* ----- start ----- */

void apple2_postload(running_machine *machine, void *)
{
	apple2_common_state *s = get_state(machine);
	// The load has replaced the flags and the C800 owner but not the cache, which still describes
	// the map installed now. The comparison therefore reinstalls just the ranges that differ from
	// the loaded state.
	apple2_rebuild_memory_map(machine);
	if (has_525(machine))
		apple525_set_enable_lines(s->maincpu, s->enable_mask_525);
}

} // anonymous namespace

// The entries are matched to the interface by position, so their order must follow the declaration
// of applefdc_interface.
const applefdc_interface apple2_fdc_interface =
{
	fdc_set_lines,
	fdc_set_enable_lines,
	fdc_read_data,
	fdc_write_data,
	fdc_read_status
};

void apple2_iwm_setdiskreg(running_machine *machine, uint8_t value)
{
	apple2_common_state *s = get_state(machine);
	// Bits 6 and 7 are the ones kept: bit 6 selects the 3.5 inch drives and bit 7 drives their
	// select line. apple2_iwm_getdiskreg therefore returns the other bits as 0.
	s->disk_reg = value & 0xc0;
	if (has_35(machine))
		sony_set_sel_line(s->maincpu, (s->disk_reg & 0x80) ? 1 : 0);
}

uint8_t apple2_iwm_getdiskreg(running_machine *machine)
{
	return get_state(machine)->disk_reg;
}

void apple2_set_flags(running_machine *machine, uint32_t value, uint32_t mask)
{
	apple2_common_state *s = get_state(machine);
	// Bits of value outside mask are not removed, so callers must pass bits within the mask or
	// bits that are already set. Flags the machine does not allow are dropped from value, and
	// forced flags cannot be cleared. C055, for example, passes 0x400 as both value and mask.
	const uint32_t flags = (value & s->flags_allowed_mask) | s->flags_forced_set | (s->flags & ~mask);
	if (flags == s->flags)
		return;
	s->flags = flags;
	apple2_rebuild_memory_map(machine);
}

void apple2_rebuild_memory_map(running_machine *machine)
{
	apple2_common_state *s = get_state(machine);
	const apple2_memmap_config &config = s->mem_config;
	// Flags may change before a map is installed; they are then just stored, and the first build
	// picks them up.
	if (config.memmap == nullptr)
		return;
	address_space *space = program_space(machine);
	bool full = false;
	if (s->mem_cache == nullptr)
	{
		int count = 0;
		while (config.memmap[count].get_meminfo != nullptr)
			count++;
		s->mem_cache = resource_pool_alloc_array_clear<_apple2_meminfo>(machine, uint32_t(count), __FILE__, __LINE__);
		// A cleared cache entry can equal a real answer: with no flags set, mem_0000 returns
		// offset 0 and no handlers. Without a forced install that range would be skipped and never
		// mapped.
		full = true;
	}
	int bank = config.first_bank;
	char name[16];
	for (int i = 0; config.memmap[i].get_meminfo != nullptr; i++)
	{
		const apple2_memmap_entry *entry = &config.memmap[i];
		_apple2_meminfo info;
		// The range routines fill in just the fields they use. The rest must be zero, or leftover
		// handlers would be installed and the comparison with the cache would fail.
		std::memset(&info, 0, sizeof(info));
		(*entry->get_meminfo)(machine, entry->begin, entry->end, &info);
		_apple2_meminfo &cached = s->mem_cache[i];
		// Reads and writes are compared separately, so a switch such as RAMWRT reinstalls the
		// write side and leaves the read side alone.
		if (full || info.read_mem != cached.read_mem || info.read_handler != cached.read_handler)
		{
			std::snprintf(name, sizeof(name), "bank%d", bank);
			install_read(machine, space, entry, info, name);
			cached.read_mem = info.read_mem;
			cached.read_handler = info.read_handler;
		}
		if (full || info.write_mem != cached.write_mem || info.write_handler != cached.write_handler)
		{
			// An entry with one bank shares its name between reads and writes; otherwise writes
			// take the next number.
			std::snprintf(name, sizeof(name), "bank%d", entry->bank_num == 1 ? bank : bank + 1);
			install_write(machine, space, entry, info, name);
			cached.write_mem = info.write_mem;
			cached.write_handler = info.write_handler;
		}
		// The number advances even when nothing was reinstalled, so a range keeps the same bank
		// names from one rebuild to the next.
		bank += entry->bank_num;
	}
}

void apple2_memmap_install(running_machine *machine, const apple2_memmap_config *config)
{
	apple2_common_state *s = get_state(machine);
	// The configuration is copied, so the caller may pass a local one. The table it points to is
	// not copied and must outlive the machine's use of it.
	s->mem_config = *config;
	// Dropping the cache forces a full install, since the old answers belong to the previous
	// table.
	s->mem_cache = nullptr;
	apple2_rebuild_memory_map(machine);
}

uint8_t apple2_slotrom_tail_r(running_machine *machine, int slotnum, offs_t offset)
{
	apple2_common_state *s = get_state(machine);
	// The tail is what follows the last whole 4 KB page of the image, one 256-byte page per slot
	// from slot 1. With an image of 0x4700 bytes, slot 6 at offset 0x25 gives 0x525 and reads byte
	// 0x4525.
	const uint32_t tail = s->rom_size - s->rom_whole;
	const uint32_t at = uint32_t(slotnum - 1) * 0x100 + (offset & 0xff);
	// Slot 0 has no page here. Its offset would wrap to a huge unsigned number, and the first test
	// rejects it whatever the size of the tail.
	if (slotnum < 1 || at >= tail)
		return apple2_floating_bus_value(machine);
	return s->rom[s->rom_whole + at];
}

void apple2_init_common(running_machine *machine)
{
	apple2_common_state *s = get_state(machine);
	s->maincpu = machine->firstcpu;
	s->speaker = machine_find_device(machine, "a2speaker");
	// Empty slots stay null in this array, and the code that uses it tests for that before calling
	// a slot device.
	for (int slot = 0; slot < 8; slot++)
		s->slots[slot] = apple2_slot_lookup(machine, slot);
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->ram = ram != nullptr ? druxram_get_ptr(ram) : nullptr;
	s->ram_size = ram != nullptr ? druxram_get_size(ram) : 0;
	s->rom = memory_region_base(machine, "maincpu");
	s->rom_size = memory_region_size(machine, "maincpu");
	// Rounds down to a multiple of 4 KB; memory_base wraps on this size and apple2_slotrom_tail_r
	// starts from it.
	s->rom_whole = s->rom_size & ~0xfffu;

	s->flags = 0;
	s->c800_owner_slot = -1;
	s->disk_reg = 0;
	ay3600_init(machine, &s->keyboard);
	add_reset_callback(machine, apple2_machine_reset);
	state_register_entry(machine, "globals", nullptr, 0, "apple2_flags", &s->flags, sizeof(s->flags), 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "c800_owner_slot", &s->c800_owner_slot,
	                     sizeof(s->c800_owner_slot), 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "speaker_state", &s->speaker_state, sizeof(s->speaker_state),
	                     1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "disk_reg", &s->disk_reg, sizeof(s->disk_reg), 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "enable_mask_525", &s->enable_mask_525,
	                     sizeof(s->enable_mask_525), 1, __FILE__, __LINE__);
	// A time is saved as two entries, seconds and attoseconds, each under its own name.
	const struct { const char *name; attotime *time; } paddles[] = {
		{ "joystick_x1_time", &s->joystick_x1_time }, { "joystick_y1_time", &s->joystick_y1_time },
		{ "joystick_x2_time", &s->joystick_x2_time }, { "joystick_y2_time", &s->joystick_y2_time },
	};
	for (const auto &p : paddles)
	{
		char name[40];
		std::snprintf(name, sizeof(name), "%s.seconds", p.name);
		state_register_entry(machine, "globals", nullptr, 0, name, &p.time->seconds, sizeof(p.time->seconds), 1,
		                     __FILE__, __LINE__);
		std::snprintf(name, sizeof(name), "%s.attoseconds", p.name);
		state_register_entry(machine, "globals", nullptr, 0, name, &p.time->attoseconds,
		                     sizeof(p.time->attoseconds), 1, __FILE__, __LINE__);
	}
	state_register_postload_callback(machine, apple2_postload, nullptr);
	// the owner of the C800 space is a slot's number, -1 for none
	state_require_range(machine, s->c800_owner_slot, -1, 7, "the apple2's C800 owner slot");

	s->flags_allowed_mask = ~0u;
	s->flags_forced_set = 0;
	// ROM_BANK2 adds 0x4000 to the ROM offset, so it needs an image of at least 32 KB. With the
	// bit masked out, the C028 toggle has no effect.
	if (s->rom_size <= 0x7fff)
		s->flags_allowed_mask &= ~ROM_BANK2;
	// These switches need auxiliary memory, which starts at RAM offset 0x10000. With 64 KB or less
	// they stay off whatever the program writes.
	if (s->ram_size <= 0x10000)
		s->flags_allowed_mask &= ~(VAR_80STORE | VAR_RAMRD | VAR_RAMWRT | VAR_ALTZP | VAR_80COL);
}

void apple2_machine_start(running_machine *machine)
{
	uint8_t *auxmem = nullptr;
	// Allocated for the one driver whose mem_ce00 maps it; elsewhere the pointer stays null. The
	// resource pool owns the block.
	if (driver_is(machine, "apple2cp"))
		auxmem = resource_pool_alloc_array_clear<uint8_t>(machine, 0x200, __FILE__, __LINE__);
	// This has to come first: it finds the RAM and ROM and sets the flag masks, which the map
	// build and the reset rely on.
	apple2_init_common(machine);
	const apple2_memmap_config config = { 1, auxmem, 0, apple2_memmap_entries };
	apple2_memmap_install(machine, &config);
	apple2_machine_reset(machine);
}

void apple2_machine_reset(running_machine *machine)
{
	apple2_common_state *s = get_state(machine);
	const bool iigs = driver_is_iigs(machine);
	// Starting from the forced flags alone clears every other switch. apple2_set_flags would merge
	// with the old ones, so the result is stored directly and the map rebuilt by hand.
	uint32_t flags = s->flags_forced_set;
	if (driver_is(machine, "apple2c") || driver_is(machine, "apple2c0") || driver_is(machine, "apple2c3") ||
	    driver_is(machine, "apple2cp") || iigs)
		flags |= VAR_INTCXROM & s->flags_allowed_mask;
	s->flags = flags;
	apple2_rebuild_memory_map(machine);
	if (iigs)
		apple2_set_flags(machine, LC_BANK2 | LC_WRITE, LC_READ | LC_BANK2 | LC_WRITE);
	// A timeout of zero has already passed, so the paddles read 0 until the program restarts them.
	s->joystick_x1_time = s->joystick_y1_time = s->joystick_x2_time = s->joystick_y2_time = attotime_zero;
	s->speaker_state = 0;
	if (s->speaker != nullptr)
		speaker_level_w(s->speaker, 0);
}

uint8_t apple2_io_page_r(address_space *space, offs_t offset)
{
	// Reads here flip switches, click the speaker and clear the key flag, so a debugger read
	// returns 0 before any of that can happen.
	if (space->debugger_access)
		return 0;
	running_machine *machine = space->machine;
	apple2_common_state *s = get_state(machine);
	offset &= 0xff;
	if (offset >= 0x80)
	{
		// Sixteen addresses go to each slot: C0E8 gives (0xe8 - 0x80) >> 4 = 6, so slot 6 is asked
		// for register 8. These accesses leave the C800 owner as it is.
		running_device *slot = s->slots[(offset - 0x80) >> 4];
		return slot != nullptr ? apple2_slot_r(slot, offset & 0x0f) : 0;
	}
	// An access below C080 gives up the C800 space before the switch itself is handled, so the
	// next slot page access can claim it.
	set_c800_owner(machine, -1);
	const offs_t a = offset & 0x0f;
	switch (offset >> 4)
	{
		// All sixteen C00x addresses read the key data; the switches at those addresses respond to
		// writes.
		case 0x0: return ay3600_keydata_r(&s->keyboard);
		case 0x1: return c01x_r(machine, a);
		case 0x2:
			if (a == 8)
				rom_bank2_toggle(machine);
			return floating(machine);
		case 0x3:
			if (a == 0)
				speaker_toggle(machine);
			return floating(machine);
		case 0x5:
			c05x_access(machine, a);
			return floating(machine);
		case 0x6: return c06x_r(machine, a);
		case 0x7:
			if (a == 0)
				paddles_restart(machine);
			return 0;
		default: return 0;
	}
}

void apple2_io_page_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	apple2_common_state *s = get_state(machine);
	offset &= 0xff;
	if (offset >= 0x80)
	{
		running_device *slot = s->slots[(offset - 0x80) >> 4];
		if (slot != nullptr)
			apple2_slot_w(slot, offset & 0x0f, data);
		return;
	}
	set_c800_owner(machine, -1);
	const offs_t a = offset & 0x0f;
	switch (offset >> 4)
	{
		// The address alone decides and the data is ignored. Pairs of addresses share bits 0 to 7:
		// C00D has a = 13, which sets bit 6, and C00C clears it.
		case 0x0: switch_bit(machine, 1u << (a >> 1), a); break;
		// A write anywhere in C010-C01F clears the key flag, while a read does so at C010 alone.
		case 0x1: ay3600_anykey_clear(&s->keyboard); break;
		case 0x2:
			if (a == 8)
				rom_bank2_toggle(machine);
			break;
		case 0x3:
			if (a == 0)
				speaker_toggle(machine);
			break;
		case 0x5: c05x_access(machine, a); break;
		case 0x7:
			if (a == 0)
				paddles_restart(machine);
			break;
		default: break;
	}
}

void apple2_partial_update(running_device *device)
{
	running_device *screen = device->machine->primary_screen;
	// Draws the picture up to the current line with the settings in force now. Called before a
	// display change, it keeps that change from affecting lines the beam has already passed.
	video_screen_update_partial(screen, video_screen_get_vpos(screen));
}
