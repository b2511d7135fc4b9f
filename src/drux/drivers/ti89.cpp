// ti89.cpp - the 68000 graphing calculators: TI-89, TI-92, TI-92 Plus,
// Voyage 200 and TI-89 Titanium. RAM at 0, the ROM or flash, two banks of
// I/O registers, a 16,384 Hz tick driving interrupt levels 1, 3 and 5 and
// the keyboard (level 2), the ON key (level 6) and a monochrome LCD read
// from memory.
//
// Flash commands (16-bit writes anywhere in the flash range):
//   0x5050 status mode; 0x1010 programs the next word written (AND);
//   0x2020 then 0xD0D0 erases the 128 KB block of the address;
//   0xFFFF in status mode back to reading; 0x9090 identify
//   (0x8900, 0xFFFF, 0xB500 at word offsets 0, 1, 2 of every 64 K words).
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

// Models a 68000 calculator as register handlers and one periodic callback around a single state
// record. Machine start examines the image, takes the ROM or the flash path, finds the start
// address and arms the tick; reset then loads the program counter and clears the registers. CPU
// writes to the register banks set the keypad mask, timer and LCD fields, the tick turns these
// into interrupts, and the video update fetches the picture through the CPU's address space. Start
// has to run before reset and before the NVRAM handler, since both use fields it fills.
constexpr uint32_t RAM_BYTES = 0x100000;
// Upper bound on the flash part of the NVRAM file: a 2 MB region is kept whole, a 4 MB region with
// its first 2 MB.
constexpr uint32_t NVRAM_FLASH_BYTES = 0x200000;

// The arrays io and io2 keep the raw words last written, while the named fields hold the parts
// decoded from them at the write. Reset clears both kinds together; what machine start finds out
// about the image, and the tick count, live on through a reset.
struct t68k_state
{
	DRIVER_STATE_ALLOC(t68k_state)

	uint8_t hw_version;
	uint8_t flash_mem;          // 0 = plain ROM, 1 = flash
	// A CPU address, not an offset into the region; every reset loads it into the program counter.
	uint32_t initial_pc;
	// Filled in by the AM_BASE_MEMBER entry of the address map. Each map needs that entry, because
	// the NVRAM handler reads and writes RAM through this pointer.
	uint16_t *ram_base;
	uint32_t ram_size;
	// One bit for each of ten rows, bits 0 to 9; a set bit leaves its row out of the scan.
	uint16_t kb_mask;
	uint8_t on_key;
	uint8_t lcd_on;
	uint32_t lcd_base;
	uint8_t lcd_width, lcd_height;
	uint8_t ctrl;
	// flash_mode remembers how far a command sequence has come, flash_program makes the next write
	// data instead of a command, and flash_status makes reads return 0xffff in place of the
	// contents.
	uint8_t flash_mode, flash_status, flash_program;
	uint16_t io[16];
	uint16_t io2[128];
	uint8_t timer_on;
	uint8_t timer_val;
	// One less than a power of two: the counter steps on the ticks whose bits under the mask are
	// all 0.
	uint16_t timer_mask;

	// Grows by 16,384 a second. The callback tests low bits of it, so the interrupt rates are
	// fixed fractions of that number.
	uint64_t ticks;
	uint16_t *rom;              // the region as host-order words
	// Has to be a power of two, because rom_r and flash_w wrap offsets with rom_words - 1. The 2
	// MB and 4 MB regions below give 0x100000 and 0x200000 words.
	uint32_t rom_words;
};

// The cast is unchecked and relies on the machine configuration naming t68k_state::alloc as its
// driver data.
t68k_state *state_of(running_machine *machine) { return static_cast<t68k_state *>(machine->driver_data); }

// The index is the column, and so the bit in the result of keypad_read; the bit inside a port is
// the row given to TI68K_KEY.
const char *const key_ports[8] = { "BIT0", "BIT1", "BIT2", "BIT3", "BIT4", "BIT5", "BIT6", "BIT7" };

// Rows whose mask bit is clear are scanned; a key flips its column bit.
uint8_t keypad_read(running_machine *machine, uint16_t mask)
{
	uint8_t data = 0xff;
	for (int i = 0; i < 8; i++)
	{
		// Pressed keys read as 1. Inverting the mask keeps the rows whose mask bit is 0, and 0x3ff
		// limits the result to the ten rows.
		const uint32_t rows = input_port_read(machine, key_ports[i]) & ~uint32_t(mask) & 0x3ff;
		int bits = 0;
		// Each pass removes the lowest set bit, so the loop runs once per pressed key: 0x005
		// becomes 0x004, then 0, which counts two.
		for (uint32_t r = rows; r != 0; r &= r - 1)
			bits++;
		// Two keys down in the same column cancel out and the bit stays 1. With mask 0x3fe and
		// "Up" held on the TI-89, row 0 of column 0 counts one key and the result is 0xfe.
		if (bits & 1)
			data ^= uint8_t(1 << i);
	}
	return data;
}

/* ----- I/O registers ----- */

uint16_t ti68k_io_r(address_space *space, offs_t offset, uint16_t)
{
	t68k_state *s = state_of(space->machine);
	// The offset counts words and the 16 registers repeat through the whole range, so register 8
	// answers at 0x600010 and again at 0x600030.
	const int reg = offset & 0x0f;
	switch (reg)
	{
	case 0:
		// The bit taken from bit 5 of a write comes back as bit 13: after writing 0x0020 the
		// register reads 0x2400.
		return uint16_t(0x0400 | (s->ctrl & 1) << 13);
	case 11:
		// Gives the running count and not the reload value, which stays in io[11].
		return s->timer_val;
	case 13:
		// The columns fill the low byte, and bit 9 is 0 while ON is held. With no key down this
		// reads 0x02ff, with ON alone outside the scanned rows 0x00ff.
		return uint16_t(keypad_read(space->machine, s->kb_mask) | (s->on_key ? 0 : 0x200));
	default:
		return s->io[reg];
	}
}

// Decodes the fields a register controls, then keeps the raw word, which plain reads and the tick
// callback use later.
void ti68k_io_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	t68k_state *s = state_of(space->machine);
	const int reg = offset & 0x0f;
	switch (reg)
	{
	case 0:
		s->ctrl = uint8_t((s->ctrl & ~1) | ((data >> 5) & 1));
		break;
	case 2:
		// A new value with bit 4 clear suspends the CPU until the ON key clears the suspension.
		// Writing the stored value again does nothing, which is why the comparison has to come
		// before io[2] is replaced.
		if (!(data & 0x10) && data != s->io[2])
			cpu_add_suspend_reasons(space->machine->firstcpu, SUSPEND_BY_DISABLE, 1);
		break;
	case 8:
		// The register holds the picture address in units of 8 bytes: 0x0980 gives 0x4c00.
		s->lcd_base = uint32_t(data) << 3;
		break;
	case 9:
		s->lcd_width = uint8_t(-(data >> 8) * 16);
		s->lcd_height = uint8_t(-(data & 0xff));
		break;
	case 10:
	{
		// Bits 4 and 5 choose the step rate of the counter: every tick, every 16, every 128 or
		// every 8,192 ticks, which is 16,384, 1,024, 128 or 2 steps a second.
		static const uint16_t masks[4] = { 0x0000, 0x000f, 0x007f, 0x1fff };
		s->timer_on = (data >> 1) & 1;
		s->timer_mask = masks[(data >> 4) & 3];
		break;
	}
	case 11:
		// Starts the count at the value written; the same low byte, kept in io[11], is loaded
		// again after the count has reached 0.
		s->timer_val = uint8_t(data);
		s->kb_mask = data & 0x3ff;
		break;
	case 12:
		s->kb_mask = data & 0x3ff;
		break;
	case 14:
		// The LCD is off only when bits 10 to 13 are all set; one clear bit among them turns it
		// on.
		s->lcd_on = ((data >> 8) & 0x3c) != 0x3c;
		s->ctrl = uint8_t((s->ctrl & 1) | (data & 0x0f) << 1);
		break;
	}
	// Stored last because register 2 compares against the previous value. The callback takes its
	// control bits from io[10] and io[15] and its reload value from io[11].
	s->io[reg] = data;
}

// This bank has 128 registers, and each reads back as the word last written, with no computed
// values as in the first bank.
uint16_t ti68k_io2_r(address_space *space, offs_t offset, uint16_t) { return state_of(space->machine)->io2[offset & 0x7f]; }

// Two registers here set the same LCD fields as the first bank, so the later write to either bank
// decides the picture address and whether the LCD is on.
void ti68k_io2_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	t68k_state *s = state_of(space->machine);
	const int reg = offset & 0x7f;
	// Selects one of four picture pages 0x1000 bytes apart: values 0 to 3 give 0x4c00, 0x5c00,
	// 0x6c00 and 0x7c00.
	if (reg == 11)
		s->lcd_base = (data & 3) * 0x1000 + 0x4c00;
	else if (reg == 14)
		s->lcd_on = (data >> 1) & 1;
	s->io2[reg] = data;
}

/* ----- ROM and flash ----- */

uint16_t rom_r(address_space *space, offs_t offset, uint16_t)
{
	const t68k_state *s = state_of(space->machine);
	// Wraps the offset into the region, so an image smaller than its address window repeats.
	const uint32_t n = offset & (s->rom_words - 1);
	if (s->flash_mem)
	{
		// Checked before the status flag, so identify mode wins when both are set. A 0x5050 or
		// 0x1010 command leaves it by replacing the mode.
		if (s->flash_mode == 0x90)
		{
			static const uint16_t id[3] = { 0x8900, 0xffff, 0xb500 };
			return (offset & 0xffff) < 3 ? id[offset & 0xffff] : 0xffff;
		}
		// Set after a program or an erase; until the flag is cleared, the CPU can't read contents
		// from the flash. The 0x5050 command alone doesn't set it.
		if (s->flash_status)
			return 0xffff;
	}
	return s->rom[n];
}

// Runs the command sequence as a small state machine. Unknown words, and commands given in the
// wrong mode, change nothing.
void flash_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	t68k_state *s = state_of(space->machine);
	if (!s->flash_mem)
		return;
	const uint32_t n = offset & (s->rom_words - 1);
	// Tested before the command switch, because the word to be programmed may have the same value
	// as a command.
	if (s->flash_program)
	{
		// Programming can turn 1 bits into 0 but not back: 0xff0f written over 0x0fff leaves
		// 0x0f0f. Getting 1 bits back takes an erase.
		s->rom[n] &= data;
		s->flash_program = 0;
		s->flash_status = 1;
		return;
	}
	switch (data)
	{
	case 0x5050:
		s->flash_mode = 0x50;
		break;
	case 0x1010:
		s->flash_program = 1;
		// Leaves the mode at 0x50, so that 0xffff can end the status reads right after the word is
		// programmed.
		s->flash_mode = 0x50;
		break;
	case 0x2020:
		// An erase is accepted only after 0x5050 or a program command; from any other mode 0x2020
		// is ignored, and the 0xd0d0 after it as well.
		if (s->flash_mode == 0x50)
			s->flash_mode = 0x20;
		break;
	case 0xd0d0:
		if (s->flash_mode == 0x20)
		{
			// The mode is now neither 0x50 nor 0x20, so a repeated 0xd0d0 erases nothing, and
			// 0x5050 has to come before 0xffff can end the status reads.
			s->flash_mode = 0xd0;
			s->flash_status = 1;
			// the 64 K-word block of the address, inside the region
			const uint32_t start = n & 0xff0000;
			// Keeps the fill inside the region if its last block is shorter than 64 K words.
			const uint32_t words = std::min<uint32_t>(0x10000, s->rom_words - start);
			std::memset(s->rom + start, 0xff, size_t(words) * 2);
		}
		break;
	case 0xffff:
		// In any other mode the word is ignored; identify mode, for example, doesn't end here.
		if (s->flash_mode == 0x50)
		{
			s->flash_program = 0;
			s->flash_status = 0;
		}
		break;
	case 0x9090:
		s->flash_mode = 0x90;
		break;
	}
}

/* ----- ON key and tick ----- */

void ti68k_on_key(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	running_machine *machine = field->port->machine;
	t68k_state *s = state_of(machine);
	// Called on press and on release. The release only updates the flag behind bit 9 of register
	// 13; the press also wakes the CPU.
	s->on_key = newval != 0;
	if (s->on_key)
	{
		running_device *cpu = machine->firstcpu;
		// Undoes the suspension made by a write to register 2. A suspended CPU couldn't take the
		// interrupt queued next.
		if (cpu_has_suspend_reasons(cpu, SUSPEND_BY_DISABLE))
			cpu_clear_suspend_reasons(cpu, SUSPEND_BY_DISABLE);
		cpu_queue_input_line(cpu, 6, HOLD_LINE);
	}
}

void ti68k_timer_callback(running_machine *machine, void *, int32_t)
{
	t68k_state *s = state_of(machine);
	running_device *cpu = machine->firstcpu;
	// Counts even while the timer is off, so switching it on joins a running phase and doesn't
	// start a new one.
	const uint64_t t = ++s->ticks;
	if (s->timer_on)
	{
		// With mask 0 the test holds on every tick; with 0x000f it holds when the low four bits of
		// the count are 0.
		const bool step = (t & s->timer_mask) == 0;
		const bool counting = (s->io[10] & 0x08) != 0;
		// Counts up, wraps from 0xff to 0 and reloads one step later. A reload value of 0xfe gives
		// 0xfe, 0xff, 0x00 and again 0xfe, so the count is 0 once in three steps.
		if (step && counting)
			s->timer_val = s->timer_val == 0 ? uint8_t(s->io[11]) : uint8_t(s->timer_val + 1);
		// Bit 7 of register 10 holds back levels 1, 3 and 5. Bits 1 and 2 of register 15 do so
		// too, but not on hardware version 1.
		if (!(s->io[10] & 0x80) && (s->hw_version == 1 || !(s->io[15] & 0x06)))
		{
			// Every 64th tick: 16,384 / 64 = 256 interrupts a second.
			if ((t & 0x3f) == 0)
				cpu_queue_input_line(cpu, 1, HOLD_LINE);
			// Every 16,384th tick, once a second, and only while the counter is stopped.
			if ((t & 0x3fff) == 0 && !counting)
				cpu_queue_input_line(cpu, 3, HOLD_LINE);
			// Needs the step as well, since the count stays 0 for many ticks between two steps and
			// each would queue the interrupt again.
			if (step && counting && s->timer_val == 0)
				cpu_queue_input_line(cpu, 5, HOLD_LINE);
		}
	}
	// Outside the timer test, so a key in a scanned row raises level 2 on each tick it is held,
	// whether or not the timer runs.
	if (keypad_read(machine, s->kb_mask) != 0xff)
		cpu_queue_input_line(cpu, 2, HOLD_LINE);
}

/* ----- start, reset, NVRAM ----- */

// A word as the CPU reads it, at a byte offset into the region.
uint16_t region_word(const t68k_state *s, uint32_t byte)
{
	// Offsets beyond the region read as 0xffff, like erased flash, so the header checks in machine
	// start can follow a pointer taken from the image.
	return byte / 2 < s->rom_words ? s->rom[byte / 2] : 0xffff;
}

// Decides from the image itself whether it is plain ROM or flash, and from that sets the hardware
// version and the start address. The tick is armed last, after the fields are filled.
void ti68k_machine_start(running_machine *machine)
{
	t68k_state *s = state_of(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	s->rom = reinterpret_cast<uint16_t *>(memory_region_base(machine, "maincpu"));
	s->rom_words = memory_region_size(machine, "maincpu") / 2;
	s->ram_size = RAM_BYTES;
	const uint8_t *bytes = memory_region_base(machine, "maincpu");

	// the region holds host-order words: byte 2n is the low half of word n
	if (bytes[0x64] & 0x0f)
	{
		s->flash_mem = 0;
		s->hw_version = 1;
		// The long word at byte 4 of the image, the 68000's reset program counter, high word
		// first.
		s->initial_pc = uint32_t(region_word(s, 4)) << 16 | region_word(s, 6);
		// Takes away what the map put at 0x200000 to 0x5fffff, then installs the ROM in the half
		// where the start address lies. The new range has no write handler, so flash commands have
		// no target.
		memory_unmap_range(space, 0x200000, 0x5fffff, 0, 0, 1, 0, 1);
		if (s->initial_pc > 0x400000)
			memory_install_handler16(space, 0x400000, 0x5fffff, 0, 0, rom_r, "rom_r", nullptr, nullptr, 0);
		else
			memory_install_handler16(space, 0x200000, 0x3fffff, 0, 0, rom_r, "rom_r", nullptr, nullptr, 0);
	}
	else
	{
		s->flash_mem = 1;
		// A pointer into the image, made even because region_word reads whole words.
		const uint32_t p = region_word(s, 0x106) & ~1u;
		// The version lies at offset 0x18 of the block, so it is read only if the block's first
		// word is above 7.
		if (region_word(s, p) > 7)
		{
			const uint32_t at = p + 0x18;
			if (at < s->rom_words * 2)
				s->hw_version = bytes[at];
		}
		// Version 0 is treated as 1, the value the tick callback compares with.
		if (s->hw_version == 0)
			s->hw_version = 1;
		// Keeps marker + 5 inside the region: with 0x100000 words the last position tried is
		// 0xffffa, and the start address then ends at word 0xfffff.
		const uint32_t last = std::min<uint32_t>(0xfffff, s->rom_words - 6);
		// 0 can mean "not found" because the search begins at word 0x9000.
		uint32_t marker = 0;
		for (uint32_t i = 0x9000; i <= last && marker == 0; i++)
			if (s->rom[i] == 0xcccc && s->rom[i + 1] == 0xcccc)
				marker = i;
		if (marker == 0)
			fatal_error_code(machine, 2, "The flash image has no 0xCCCC 0xCCCC marker: no start address\n");
		// The marker fills two words, two more are skipped, and the next two hold the start
		// address, high word first.
		s->initial_pc = uint32_t(s->rom[marker + 4]) << 16 | s->rom[marker + 5];
	}
	// Armed once with a repeating period of 1/16,384 second; the callback does its own dividing
	// for the slower rates.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 16384), nullptr, 0, ti68k_timer_callback,
	                  __FILE__, __LINE__, "ti68k_timer_callback");
}

void ti68k_machine_reset(running_machine *machine)
{
	t68k_state *s = state_of(machine);
	// The program counter is set directly, since the vectors at address 0 lie in RAM and not in
	// the image.
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, s->initial_pc);
	// Rows 0 to 7 are left out and rows 8 and 9 scanned until the program writes its own mask.
	s->kb_mask = 0x00ff;
	s->on_key = 0;
	s->lcd_on = 0;
	s->lcd_base = 0;
	s->lcd_width = s->lcd_height = 0;
	s->ctrl = 0;
	s->flash_mode = s->flash_status = s->flash_program = 0;
	std::memset(s->io, 0, sizeof(s->io));
	std::memset(s->io2, 0, sizeof(s->io2));
	s->timer_on = 0;
	s->timer_val = 0;
	s->timer_mask = 0x000f;
}

void swap_words(uint16_t *words, uint32_t count)
{
	for (uint32_t i = 0; i < count; i++)
		words[i] = uint16_t(words[i] << 8 | words[i] >> 8);
}

// A block of words in bus order (high byte first). What a file holds of it
// is read; the rest becomes 0.
void nvram_block(voxa_file *file, uint16_t *words, uint32_t length, int read_or_write)
{
	// Words are kept in host order, so a little-endian host has to swap them to get the same file
	// as a big-endian one.
	const bool swap = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
	if (read_or_write)
	{
		// Swaps in place, writes, then swaps back; without the second swap the running machine
		// would go on with reversed words.
		if (swap)
			swap_words(words, length / 2);
		voxa_file_write(file, words, length);
		if (swap)
			swap_words(words, length / 2);
		return;
	}
	const uint32_t got = voxa_file_read(file, words, length);
	// The fill comes before the swap because got is a position in file byte order. After the swap
	// an odd count would clear the wrong half of a word.
	if (got < length)
		std::memset(reinterpret_cast<uint8_t *>(words) + got, 0, length - got);
	if (swap)
		swap_words(words, length / 2);
}

// The file holds RAM first, then the flash part if there is one, so loading has to take the blocks
// in the same order as saving.
void ti68k_nvram_handler(running_machine *machine, voxa_file *file, int read_or_write)
{
	t68k_state *s = state_of(machine);
	if (file == nullptr)
	{
		// With no file to load, the first two words of RAM are cleared; with no file to save to,
		// nothing happens.
		if (!read_or_write)
			s->ram_base[0] = s->ram_base[1] = 0;
		return;
	}
	nvram_block(file, s->ram_base, s->ram_size, read_or_write);
	if (s->flash_mem)
		nvram_block(file, s->rom, std::min<uint32_t>(NVRAM_FLASH_BYTES, s->rom_words * 2), read_or_write);
}

/* ----- video ----- */

void ti68k_palette_init(running_machine *machine, const uint8_t *)
{
	// Pen 0 is black and pen 1 white, the reverse of the LCD memory, where a 1 bit is dark.
	palette_set_entry_color(machine->palette, 0, 0xff000000);
	palette_set_entry_color(machine->palette, 1, 0xffffffff);
}

void ti68k_video_start(running_machine *) {}

uint32_t ti68k_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	const t68k_state *s = state_of(machine);
	// Address 0 counts as "no picture set", as after a reset. The whole bitmap then becomes white.
	if (!s->lcd_on || s->lcd_base == 0)
	{
		bitmap_fill_rect(bitmap, nullptr, 1);
		return 0;
	}
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The size comes from the bitmap: 240 pixels give 30 bytes a line, also on the TI-89, whose
	// visible area shows the left 160 pixels and top 100 lines.
	const int width = (bitmap->width / 8) & 0x1f, height = bitmap->height;
	for (int y = 0; y < height; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < width; x++)
		{
			const uint8_t b = memory_read_byte_16be(space, s->lcd_base + uint32_t(y * width + x));
			// The leftmost pixel is the top bit of the byte.
			for (int p = 0; p < 8; p++)
				row[x * 8 + p] = (b >> (7 - p)) & 1 ? 0 : 1;
		}
	}
	return 0;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ti89_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x0fffff) AM_RAM AM_BASE_MEMBER(t68k_state, ram_base)
	AM_RANGE(0x200000, 0x3fffff) AM_READWRITE(rom_r, flash_w)
	AM_RANGE(0x400000, 0x5fffff) AM_NOP
	AM_RANGE(0x600000, 0x6fffff) AM_READWRITE(ti68k_io_r, ti68k_io_w)
	AM_RANGE(0x700000, 0x7fffff) AM_READWRITE(ti68k_io2_r, ti68k_io2_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti92_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x0fffff) AM_RAM AM_BASE_MEMBER(t68k_state, ram_base)
	AM_RANGE(0x600000, 0x6fffff) AM_READWRITE(ti68k_io_r, ti68k_io_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti92p_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x0fffff) AM_RAM AM_BASE_MEMBER(t68k_state, ram_base)
	AM_RANGE(0x200000, 0x3fffff) AM_NOP
	AM_RANGE(0x400000, 0x5fffff) AM_READWRITE(rom_r, flash_w)
	AM_RANGE(0x600000, 0x6fffff) AM_READWRITE(ti68k_io_r, ti68k_io_w)
	AM_RANGE(0x700000, 0x7fffff) AM_READWRITE(ti68k_io2_r, ti68k_io2_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(v200_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x0fffff) AM_RAM AM_BASE_MEMBER(t68k_state, ram_base)
	AM_RANGE(0x200000, 0x5fffff) AM_READWRITE(rom_r, flash_w)
	AM_RANGE(0x600000, 0x6fffff) AM_READWRITE(ti68k_io_r, ti68k_io_w)
	AM_RANGE(0x700000, 0x70ffff) AM_READWRITE(ti68k_io2_r, ti68k_io2_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti89t_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x0fffff) AM_RAM AM_MIRROR(0x200000) AM_BASE_MEMBER(t68k_state, ram_base)
	AM_RANGE(0x600000, 0x6fffff) AM_READWRITE(ti68k_io_r, ti68k_io_w)
	AM_RANGE(0x700000, 0x70ffff) AM_READWRITE(ti68k_io2_r, ti68k_io2_w)
	AM_RANGE(0x800000, 0xbfffff) AM_READWRITE(rom_r, flash_w)
	AM_RANGE(0xc00000, 0xffffff) AM_NOP
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define TI68K_KEY(row, name, key) PORT_BIT(1 << (row), 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##key))

// clang-format off
INPUT_PORTS_START(ti8x)
	PORT_START("BIT0")
	TI68K_KEY(0, "Up", UP) TI68K_KEY(1, "ENTER (ENTRY)", ENTER) TI68K_KEY(2, "(-)", M) TI68K_KEY(3, ".", STOP)
	TI68K_KEY(4, "0", 0) TI68K_KEY(5, "APPS", F11) TI68K_KEY(6, "ESC", ESC)
	PORT_START("BIT1")
	TI68K_KEY(0, "Left", LEFT) TI68K_KEY(1, "+", BACKSLASH) TI68K_KEY(2, "3", 3) TI68K_KEY(3, "2", 2)
	TI68K_KEY(4, "1", 1) TI68K_KEY(5, "STORE", TAB)
	PORT_BIT(0x40, 0, KEYBOARD) PORT_NAME("ON") PORT_CODE(KEYCODE(ITEM_ID_F10)) PORT_CHANGED(ti68k_on_key, nullptr)
	PORT_START("BIT2")
	TI68K_KEY(0, "Down", DOWN) TI68K_KEY(1, "-", MINUS) TI68K_KEY(2, "6", 6) TI68K_KEY(3, "5", 5)
	TI68K_KEY(4, "4", 4) TI68K_KEY(5, "EE", E)
	PORT_START("BIT3")
	TI68K_KEY(0, "Right", RIGHT) TI68K_KEY(1, "*", L) TI68K_KEY(2, "9", 9) TI68K_KEY(3, "8", 8)
	TI68K_KEY(4, "7", 7) TI68K_KEY(5, "|", COLON)
	PORT_START("BIT4")
	TI68K_KEY(0, "2nd", LALT) TI68K_KEY(1, "/", SLASH) TI68K_KEY(2, ",", COMMA) TI68K_KEY(3, ")", CLOSEBRACE)
	TI68K_KEY(4, "(", OPENBRACE) TI68K_KEY(5, "=", EQUALS)
	PORT_START("BIT5")
	TI68K_KEY(0, "Shift", LSHIFT) TI68K_KEY(1, "^", P) TI68K_KEY(2, "T", T) TI68K_KEY(3, "Z", Z)
	TI68K_KEY(4, "Y", Y) TI68K_KEY(5, "X", X)
	PORT_START("BIT6")
	TI68K_KEY(0, "3nd", LCONTROL) TI68K_KEY(1, "CLEAR", DEL) TI68K_KEY(2, "<--", BACKSPACE) TI68K_KEY(3, "CATALOG", F8)
	TI68K_KEY(4, "Mode", F12) TI68K_KEY(5, "HOME", HOME)
	PORT_START("BIT7")
	TI68K_KEY(0, "ALPHA", CAPSLOCK) TI68K_KEY(1, "F5", F5) TI68K_KEY(2, "F4", F4) TI68K_KEY(3, "F3", F3)
	TI68K_KEY(4, "F2", F2) TI68K_KEY(5, "F1", F1)
INPUT_PORTS_END

INPUT_PORTS_START(ti9x)
	PORT_START("BIT0")
	TI68K_KEY(0, "2nd", LALT) TI68K_KEY(3, "STORE", TAB) TI68K_KEY(4, "Space", SPACE) TI68K_KEY(5, "/", SLASH)
	TI68K_KEY(6, "^", COLON) TI68K_KEY(7, "=", EQUALS) TI68K_KEY(8, "<--", BACKSPACE) TI68K_KEY(9, "-", MINUS)
	PORT_START("BIT1")
	TI68K_KEY(0, "3nd", LCONTROL) TI68K_KEY(1, "Z", Z) TI68K_KEY(2, "X", X) TI68K_KEY(3, "C", C) TI68K_KEY(4, "V", V)
	TI68K_KEY(5, "B", B) TI68K_KEY(6, "N", N) TI68K_KEY(7, "M", M) TI68K_KEY(8, "o", BACKSLASH)
	TI68K_KEY(9, "ENTER", ENTER_PAD)
	PORT_START("BIT2")
	TI68K_KEY(0, "Shift", LSHIFT) TI68K_KEY(1, "S", S) TI68K_KEY(2, "D", D) TI68K_KEY(3, "F", F) TI68K_KEY(4, "G", G)
	TI68K_KEY(5, "H", H) TI68K_KEY(6, "J", J) TI68K_KEY(7, "K", K) TI68K_KEY(8, "L", L) TI68K_KEY(9, "A", A)
	PORT_START("BIT3")
	TI68K_KEY(0, "Clock", F11) TI68K_KEY(1, "W", W) TI68K_KEY(2, "E", E) TI68K_KEY(3, "R", R) TI68K_KEY(4, "T", T)
	TI68K_KEY(5, "Y", Y) TI68K_KEY(6, "U", U) TI68K_KEY(7, "I", I) TI68K_KEY(8, "O", O) TI68K_KEY(9, "Q", Q)
	PORT_START("BIT4")
	TI68K_KEY(0, "Left", LEFT) TI68K_KEY(1, "F8", F8) TI68K_KEY(2, "F3", F3) TI68K_KEY(3, "F7", F7)
	TI68K_KEY(4, "F2", F2) TI68K_KEY(5, "F6", F6) TI68K_KEY(6, "F1", F1) TI68K_KEY(7, "F5", F5)
	TI68K_KEY(8, "+", PLUS_PAD) TI68K_KEY(9, "F4", F4)
	PORT_START("BIT5")
	TI68K_KEY(0, "Up", UP) TI68K_KEY(1, "1", 1) TI68K_KEY(2, "4", 4) TI68K_KEY(3, "7", 7) TI68K_KEY(4, "(", OPENBRACE)
	TI68K_KEY(5, "SIN", PGUP) TI68K_KEY(6, "LN", PGDN) TI68K_KEY(7, "CLEAR", DEL) TI68K_KEY(8, "MODE", F12)
	TI68K_KEY(9, "0", 0)
	PORT_START("BIT6")
	TI68K_KEY(0, "Right", RIGHT) TI68K_KEY(1, "2", 2) TI68K_KEY(2, "5", 5) TI68K_KEY(3, "8", 8)
	TI68K_KEY(4, ")", CLOSEBRACE) TI68K_KEY(5, "COS", END) TI68K_KEY(6, "ENTER", ENTER) TI68K_KEY(7, "APPS", HOME)
	TI68K_KEY(8, "ESC", ESC) TI68K_KEY(9, ".", STOP)
	PORT_START("BIT7")
	TI68K_KEY(0, "Down", DOWN) TI68K_KEY(1, "3", 3) TI68K_KEY(2, "6", 6) TI68K_KEY(3, "9", 9) TI68K_KEY(4, ",", COMMA)
	TI68K_KEY(5, "TAN", INSERT) TI68K_KEY(6, "P", P) TI68K_KEY(7, "*", ASTERISK)
	PORT_BIT(0x100, 0, KEYBOARD) PORT_NAME("ON") PORT_CODE(KEYCODE(ITEM_ID_F10)) PORT_CHANGED(ti68k_on_key, nullptr)
	TI68K_KEY(9, "(-)", MINUS_PAD)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(ti89_machine_config)
	MCONFIG_DRIVER_DATA(t68k_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti89_mem)
	MCONFIG_MACHINE_START(ti68k_machine_start)
	MCONFIG_MACHINE_RESET(ti68k_machine_reset)
	MCONFIG_NVRAM_HANDLER(ti68k_nvram_handler)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(240, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 99)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(ti68k_palette_init)
	MCONFIG_VIDEO_START(ti68k_video_start)
	MCONFIG_VIDEO_UPDATE(ti68k_video_update)
MCONFIG_END

MCONFIG_START(ti92_machine_config)
	MCONFIG_INCLUDE(ti89_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti92_mem)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_VISIBLE_AREA(0, 239, 0, 127)
MCONFIG_END

MCONFIG_START(ti92p_machine_config)
	MCONFIG_INCLUDE(ti92_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti92p_mem)
MCONFIG_END

MCONFIG_START(v200_machine_config)
	MCONFIG_INCLUDE(ti92_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, v200_mem)
MCONFIG_END

MCONFIG_START(ti89t_machine_config)
	MCONFIG_INCLUDE(ti89_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti89t_mem)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these images is known here.
#define TI68K_BIOS(n, name, desc, file, size) \
	ROM_SYSTEM_BIOS(n, name, desc) ROMX_LOAD(file, 0, size, "", ROM_BIOS(n + 1))

// clang-format off
ROM_START(ti89)
	ROM_REGION16_BE(0x200000, "maincpu", ROMREGION_ERASEFF)
	TI68K_BIOS(0, "v100", "V 1.00 - HW1", "ti89v100.rom", 0x200000)
	TI68K_BIOS(1, "v100a", "V 1.00 [a] - HW1", "ti89v100a.rom", 0x200000)
	TI68K_BIOS(2, "v100m", "V 1.00 [m] - HW1", "ti89v100m.rom", 0x200000)
	TI68K_BIOS(3, "v100m2", "V 1.00 [m2] - HW1", "ti89v100m2.rom", 0x200000)
	TI68K_BIOS(4, "v105", "V 1.05 - HW1", "ti89v105.rom", 0x200000)
	TI68K_BIOS(5, "v201", "V 2.01 - HW1", "ti89v201.rom", 0x200000)
	TI68K_BIOS(6, "v203", "V 2.03 - HW1", "ti89v203.rom", 0x200000)
	TI68K_BIOS(7, "v203m", "V 2.03 [m] - HW1", "ti89v203m.rom", 0x200000)
	TI68K_BIOS(8, "v209", "V 2.09 - HW1", "ti89v209.rom", 0x200000)
	TI68K_BIOS(9, "v105-2", "V 1.05 - HW2", "ti89v105-2.rom", 0x200000)
	TI68K_BIOS(10, "v203-2", "V 2.03 - HW2", "ti89v203-2.rom", 0x200000)
	TI68K_BIOS(11, "v203m-2", "V 2.03 [m] - HW2", "ti89v203m-2.rom", 0x200000)
	TI68K_BIOS(12, "v205-2", "V 2.05 - HW2", "ti89v205-2.rom", 0x200000)
	TI68K_BIOS(13, "v205-2m", "V 2.05 [m] - HW2", "ti89v205-2m.rom", 0x200000)
	TI68K_BIOS(14, "v205-2m2", "V 2.05 [m2] - HW2", "ti89v205-2m2.rom", 0x200000)
	TI68K_BIOS(15, "v209-2", "V 2.09 - HW2", "ti89v209-2.rom", 0x200000)
ROM_END

ROM_START(ti92)
	ROM_REGION16_BE(0x200000, "maincpu", ROMREGION_ERASEFF)
	TI68K_BIOS(0, "v111", "V 1.11", "ti92v111.rom", 0x100000)
	TI68K_BIOS(1, "v13", "V 1.3", "ti92v13.rom", 0x100000)
	TI68K_BIOS(2, "v14", "V 1.4", "ti92v14.rom", 0x100000)
	TI68K_BIOS(3, "v17", "V 1.7", "ti92v17.rom", 0x100000)
	TI68K_BIOS(4, "v111", "V 1.11", "ti92v111.rom", 0x100000)
	TI68K_BIOS(5, "v112", "V 1.12", "ti92v112.rom", 0x100000)
	TI68K_BIOS(6, "v21", "V 2.1", "ti92v21.rom", 0x200000)
ROM_END

ROM_START(ti92p)
	ROM_REGION16_BE(0x200000, "maincpu", ROMREGION_ERASEFF)
	TI68K_BIOS(0, "v100", "V 1.00 - HW1", "ti92pv100.rom", 0x200000)
	TI68K_BIOS(1, "v101", "V 1.01 - HW1", "ti92pv101.rom", 0x200000)
	TI68K_BIOS(2, "v101a", "V 1.01 [a] - HW1", "ti92pv101a.rom", 0x200000)
	TI68K_BIOS(3, "v101m", "V 1.01 [m] - HW1", "ti92pv101m.rom", 0x200000)
	TI68K_BIOS(4, "v105", "V 1.05 - HW1", "ti92pv105.rom", 0x200000)
	TI68K_BIOS(5, "v105-2", "V 1.05 - HW2", "ti92pv105-2.rom", 0x200000)
	TI68K_BIOS(6, "v203", "V 2.03 - HW2", "ti92pv203.rom", 0x200000)
	TI68K_BIOS(7, "v204", "V 2.04 - HW2", "ti92pv204.rom", 0x200000)
	TI68K_BIOS(8, "v205", "V 2.05 - HW2", "ti92pv205.rom", 0x200000)
	TI68K_BIOS(9, "v205m", "V 2.05 [m] - HW2", "ti92pv205m.rom", 0x200000)
	TI68K_BIOS(10, "v209", "V 2.09 - HW2", "ti92pv209.rom", 0x200000)
ROM_END

ROM_START(v200)
	ROM_REGION16_BE(0x400000, "maincpu", ROMREGION_ERASEFF)
	TI68K_BIOS(0, "v209", "V 2.09", "v200v209.rom", 0x400000)
	TI68K_BIOS(1, "v310", "V 3.10", "v200v310.rom", 0x400000)
ROM_END

ROM_START(ti89t)
	ROM_REGION16_BE(0x400000, "maincpu", ROMREGION_ERASEFF)
	TI68K_BIOS(0, "v300", "V 3.00", "ti89tv300.rom", 0x400000)
	TI68K_BIOS(1, "v310", "V 3.10", "ti89tv310.rom", 0x400000)
ROM_END
// clang-format on

/* ----- system records ----- */

#define TI68K_DRIVER(name, desc, year, config, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/ti89.cpp", "0", #name, desc, year, "Texas Instruments", \
	                                    config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), nullptr, GAME_NO_SOUND };

TI68K_DRIVER(ti89, "TI-89", "1998", ti89_machine_config, ti8x)
TI68K_DRIVER(ti92, "TI-92", "1995", ti92_machine_config, ti9x)
TI68K_DRIVER(ti92p, "TI-92 Plus", "1999", ti92p_machine_config, ti9x)
TI68K_DRIVER(v200, "Voyage 200 PLT", "2002", v200_machine_config, ti9x)
TI68K_DRIVER(ti89t, "TI-89 Titanium", "2004", ti89t_machine_config, ti8x)
