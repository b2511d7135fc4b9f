// gb.cpp - the Game Boy family machine: I/O registers, divider and timer,
// serial port, cartridge loading and the bank controllers, start and reset.
//
// The timer runs from the CPU's timer callback, told the cycles of every
// instruction, which makes it the hottest code here: it touches the
// divider, compares two shifted values and returns. The handlers of DIV,
// TIMA, TMA, TAC and IF first bring it up to their access's own machine
// cycle (lr35902_timer_sync).
#include "drux/machine/gb.h"

#include "drux/audio/gb.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "drux/video/gb.h"
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>

/* ----- helpers ----- */

static inline lr35902_state *gb_cpu(running_machine *machine)
{
	// The context gives the handlers IF, IE and PC directly, without the register interface.
	return static_cast<lr35902_state *>(cpu_get_context(machine->firstcpu));
}

// Sets the CPU's interrupt flag of line n at once.
static inline void gb_raise(running_machine *machine, int line)
{
	gb_cpu(machine)->IF |= uint8_t(1 << line);
}

static unsigned gb_pc(running_machine *machine)
{
	return unsigned(gb_cpu(machine)->PC);
}

// The most RAM banks a cartridge header gives.
#define GB_MAX_RAM_BANKS 16

// A buffer the save state points at: allocated once at its largest, so that
// a cartridge loaded on the running machine fills it in place.
static uint8_t *gb_state_buffer(std::vector<uint8_t> &buffer, size_t largest, size_t used, uint8_t fill)
{
	// The vector grows at the first call and keeps its address afterwards, which the save state
	// relies on. Later calls refill just the used part, so used must not exceed largest.
	if (buffer.size() < largest)
		buffer.assign(largest, fill);
	std::memset(buffer.data(), fill, used);
	return buffer.data();
}

// Makes one 16K ROM bank and one 8K RAM bank filled with 0xff, to be shown where no cartridge
// memory exists. The cartridge setup and the machine start both call it; after the first call it
// does nothing.
static void gb_placeholders(gb_machine_state *state)
{
	if (state->placeholder_rom == nullptr)
	{
		state->placeholder_rom_buffer.assign(0x4000, 0xff);
		state->placeholder_ram_buffer.assign(0x2000, 0xff);
		state->placeholder_rom = state->placeholder_rom_buffer.data();
		state->placeholder_ram = state->placeholder_ram_buffer.data();
	}
}

// A ROM bank by number; an empty entry shows the placeholder.
static inline uint8_t *gb_rom(gb_machine_state *state, unsigned bank)
{
	// The mask keeps the index inside the table, so a bank number past its end wraps round.
	uint8_t *p = state->ROMMap[bank & (GB_ROMMAP_SIZE - 1)];
	return p != nullptr ? p : state->placeholder_rom;
}

static inline uint8_t *gb_ram(gb_machine_state *state, unsigned bank)
{
	uint8_t *p = state->RAMMap[bank & (GB_RAMMAP_SIZE - 1)];
	return p != nullptr ? p : state->placeholder_ram;
}

// Shows a 16K bank as two 8K halves. The halves have pointers of their own because the MBC6
// handlers move them separately.
static void gb_map_rom_bank(running_machine *machine, unsigned bank)
{
	gb_machine_state *state = gb_get_state(machine);
	uint8_t *p = gb_rom(state, bank);
	memory_set_bankptr(machine, "bank1", p);
	memory_set_bankptr(machine, "bank4", p + 0x2000);
}

// Shows a 16K bank in the fixed low area, cut at 0x100, 0x200 and 0x900. The cuts let a boot ROM
// cover bank5 and bank6 while the cartridge header in bank10 stays visible. A reset that shows a
// boot ROM must set its pointers after this call.
static void gb_map_base(running_machine *machine, unsigned bank)
{
	gb_machine_state *state = gb_get_state(machine);
	uint8_t *p = gb_rom(state, bank);
	memory_set_bankptr(machine, "bank5", p);
	memory_set_bankptr(machine, "bank10", p + 0x100);
	memory_set_bankptr(machine, "bank6", p + 0x200);
	memory_set_bankptr(machine, "bank11", p + 0x900);
}

static void gb_map_ram_ptr(running_machine *machine, uint8_t *p)
{
	gb_machine_state *state = gb_get_state(machine);
	// Records whether bank2 shows the auxiliary page, because gb_postload can't tell that from
	// RAMBank.
	state->aux_select = (p == state->aux_bank && p != nullptr) ? 1 : 0;
	memory_set_bankptr(machine, "bank2", p);
}

static void gb_map_ram(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	// In mode 1 the two upper bits of the ROM bank also choose the RAM bank: ROM bank 0x45 gives
	// RAM bank 2. In mode 0 the RAM stays on bank 0.
	state->RAMBank = state->MBC1Mode ? uint8_t(state->ROMBank >> 5) : 0;
	gb_map_ram_ptr(machine, gb_ram(state, state->RAMBank));
}

/* ----- timer and serial ----- */

static inline void gb_timer_pending_step(running_machine *machine, gb_machine_state *state)
{
	// An overflow of TIMA takes effect one step late. TIMA reads 0 until then; the step copies TMA
	// into it and raises the timer interrupt. If the program has meanwhile stored a nonzero TIMA,
	// both are cancelled.
	if (state->timer_overflow_pending)
	{
		state->timer_overflow_pending = 0;
		if (state->io[5] == 0)
		{
			state->io[5] = state->io[6];
			gb_raise(machine, 2);
			// Tells the TIMA and TMA write handlers that the reload has just happened.
			state->timer_reloading = 1;
		}
	}
}

// One count of TIMA. An overflow still waiting is settled first, so that the count is added to the
// reloaded value and not to the 0 it left behind.
void gb_timer_increment(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	state->timer_reloading = 0;
	gb_timer_pending_step(machine, state);
	state->io[5] = uint8_t(state->io[5] + 1);
	if (state->io[5] == 0)
		state->timer_overflow_pending = 1;
}

void gb_timer_callback(running_device *device, int cycles)
{
	running_machine *machine = device->machine;
	gb_machine_state *state = gb_get_state(machine);
	const uint16_t old = state->divcount;
	// The divider runs whether or not the timer is on and wraps at 16 bits; DIV shows its high
	// byte.
	state->divcount = uint16_t(old + cycles);
	state->timer_reloading = 0;
	gb_timer_pending_step(machine, state);
	if (state->io[7] & 0x04)
	{
		const int shift = state->timer_shift;
		// TIMA steps when the shifted divider changes. With shift 4, going from 0x000c to 0x0014
		// gives 1 - 0 = one step; going from 0xfffc to 0x0004 gives 0 - 0xfff, which the mask
		// turns into one step as well.
		const uint16_t b = uint16_t(state->divcount >> shift);
		// the falling edges of the timer bit passed, across the divider's wrap too
		for (unsigned edges = unsigned(b - (old >> shift)) & (0xffffu >> shift); edges != 0; edges--)
			gb_timer_increment(machine);
		// True when the divider has moved beyond its last edge, so an overflow on that edge is due
		// in this call. At shift 4, 0x14 reloads now, while exactly 0x10 leaves the reload for the
		// next call.
		if (uint32_t(b << shift) < state->divcount)
		{
			state->timer_reloading = 0;
			gb_timer_pending_step(machine, state);
		}
	}
}

static TIMER_CALLBACK(gb_serial_timer_proc)
{
	gb_machine_state *state = gb_get_state(machine);
	// Nothing is at the other end of the cable, so ones are shifted in.
	state->io[1] = uint8_t((state->io[1] << 1) | 1);
	if (--state->serial_bits_left <= 0)
	{
		state->serial_bits_left = 0;
		// Bit 7 low tells the program that the transfer has ended; the serial interrupt follows.
		state->io[2] &= 0x7f;
		timer_set_enabled(state->serial_timer, 0);
		gb_raise(machine, 3);
	}
}

/* ----- I/O registers ----- */

// The timer's registers and IF: the timer at the access's machine cycle.
static inline void gb_timer_sync(running_machine *machine, offs_t offset)
{
	// Offsets 4 to 7 are DIV, TIMA, TMA and TAC, and 0x0f is IF. The others don't depend on the
	// timer and skip the cost of the sync.
	if ((offset >= 0x04 && offset <= 0x07) || offset == 0x0f)
		lr35902_timer_sync(machine->firstcpu);
}

uint8_t gb_io_r(address_space *space, offs_t offset)
{
	gb_machine_state *state = gb_get_state(space->machine);
	gb_timer_sync(space->machine, offset);
	switch (offset)
	{
		case 0x00: case 0x01: case 0x02: case 0x03:
		case 0x05: case 0x06: case 0x07:
			return state->io[offset];
		case 0x04:
			// The register is the upper half of the 16-bit divider: 0xabc8 reads as 0xab.
			return uint8_t(state->divcount >> 8);
		case 0x0f:
			// The three bits without an interrupt source read as ones.
			return uint8_t(gb_cpu(space->machine)->IF | 0xe0);
		default:
			return 0xff;
	}
}

void gb_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	gb_machine_state *state = gb_get_state(machine);
	gb_timer_sync(machine, offset);
	switch (offset)
	{
		case 0x00:
		{
			const uint32_t keys = input_port_read(machine, "INPUTS");
			// A low bit 5 or bit 4 selects one half of the keys, and a pressed key reads 0.
			// Writing 0x20 with keys at 0xfe gives 0xef & 0xfe = 0xee. With both halves selected a
			// key in either one pulls its bit low.
			uint8_t v = data | 0xcf;
			if (!(data & 0x20))
				v &= uint8_t((keys >> 4) | 0xf0);
			if (!(data & 0x10))
				v &= uint8_t(keys | 0xf0);
			state->io[0] = v;
			break;
		}
		case 0x02:
			// Bit 7 starts a transfer and bit 0 picks the internal clock. Without both no transfer
			// is started, as there is no partner to supply a clock.
			if ((data & 0x81) == 0x81)
			{
				state->io[1] = 0xff;
				state->serial_bits_left = 8;
				// A bit takes 512 CPU cycles, so the interrupt comes 4096 cycles after the write.
				const attotime bit = cpu_cycles_to_attotime(machine->firstcpu, 512);
				timer_arm(state->serial_timer, bit, 0, bit);
				timer_set_enabled(state->serial_timer, 1);
			}
			else
				state->serial_bits_left = 0;
			state->io[2] = data;
			break;
		case 0x04:
			// the timer counts falling edges of its divider bit: clearing the
			// divider while that bit is set steps TIMA
			if ((state->io[7] & 0x04) && (state->divcount & (state->timer_period >> 1)))
				gb_timer_increment(machine);
			state->divcount = 0;
			break;
		case 0x05:
			// In the machine cycle of the reload, four cycles past the edge, the reload wins and
			// the written value is lost.
			if (!(state->timer_reloading && (state->divcount & (state->timer_period - 1)) == 4))
				state->io[5] = data;
			break;
		case 0x06:
			// In that same cycle TIMA is still being loaded from TMA, so the new value reaches
			// both registers.
			if (state->timer_reloading && (state->divcount & (state->timer_period - 1)) == 4)
				state->io[5] = data;
			state->io[6] = data;
			break;
		case 0x07:
		{
			// TIMA counts the falling edges of (timer on AND the selected
			// divider bit): a write that turns that line low steps it
			static const uint8_t shifts[4] = { 10, 4, 6, 8 };
			const uint8_t v = data | 0xf8;
			// Has to be taken before the period changes, because it describes the timer line under
			// the old setting.
			const bool was = (state->io[7] & 0x04) && (state->divcount & (state->timer_period >> 1));
			state->timer_shift = shifts[data & 3];
			state->timer_period = uint16_t(1 << state->timer_shift);
			state->io[7] = v;
			// Example: going from a set divider bit to timer off drops the line and counts once,
			// even though no period has passed.
			if (was && !((v & 0x04) && (state->divcount & (state->timer_period >> 1))))
				gb_timer_increment(machine);
			break;
		}
		case 0x0f:
			// The CPU's copy is the one that counts and the one that reads return.
			gb_cpu(machine)->IF = data & 0x1f;
			state->io[15] = data & 0x1f;
			break;
		default:
			state->io[offset & 0x0f] = data;
			break;
	}
}

uint8_t gb_ie_r(address_space *space, offs_t)
{
	return gb_cpu(space->machine)->IE;
}

void gb_ie_w(address_space *space, offs_t, uint8_t data)
{
	gb_cpu(space->machine)->IE = data & 0x1f;
}

// A write of whatever value to offset 0x10 ends the boot phase: the cartridge's low bank replaces
// the boot ROM. Other offsets belong to the video registers.
void gb_io2_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == 0x10)
		gb_map_base(space->machine, gb_get_state(space->machine)->ROMBank00);
	else
		gb_video_w(space, offset, data);
}

uint8_t gbc_io2_r(address_space *space, offs_t offset)
{
	switch (offset)
	{
		// The speed switch is part of the CPU, so its register is read and written there.
		case 0x0d: return uint8_t(device_get_info_int(space->machine->firstcpu, CPUINFO_REGISTER + LR35902_SPEED));
		case 0x30: return gb_get_state(space->machine)->gbc_wram_bank;
		default:   return gbc_video_r(space, offset);
	}
}

void gbc_io2_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	gb_machine_state *state = gb_get_state(machine);
	switch (offset)
	{
		case 0x10:
			gb_map_base(machine, state->ROMBank00);
			break;
		case 0x30:
		{
			uint8_t bank = data & 7;
			// Bank 0 can't be chosen for the switchable area; the value 0 selects bank 1, and
			// reads then return 1.
			if (bank == 0)
				bank = 1;
			state->gbc_wram_bank = bank;
			// The map is filled by gbc_machine_reset, which must have run before a program can
			// write here.
			memory_set_bankptr(machine, "bank3", state->gbc_wram_map[bank]);
			gbc_video_w(space, offset, data);
			break;
		}
		case 0x0d:
			cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + LR35902_SPEED, data);
			break;
		default:
			gbc_video_w(space, offset, data);
			break;
	}
}

/* ----- MegaDuck remapping ----- */

static offs_t megaduck_video_offset(offs_t offset)
{
	// Swaps the register groups 4-7 and 8-11: 4 becomes 8 and 9 becomes 5. The exchange is its own
	// inverse, so reads and writes share it.
	if (((offset >> 2) & 3) == 1 || ((offset >> 2) & 3) == 2)
		offset ^= 0x0c;
	return offset;
}

uint8_t megaduck_video_r(address_space *space, offs_t offset)
{
	uint8_t data = gb_video_r(space, megaduck_video_offset(offset));
	// Undoes the bit order that megaduck_video_w applies to register 0: bits 3-1 go down to 2-0,
	// bit 6 to 3 and bit 0 to 6. Bits 7, 5 and 4 keep their places.
	if (offset == 0)
		data = uint8_t((data & 0xb0) | ((data >> 1) & 0x07) | ((data & 0x40) >> 3) | ((data & 0x01) << 6));
	return data;
}

void megaduck_video_w(address_space *space, offs_t offset, uint8_t data)
{
	// Moves bits 2-0 to 3-1, bit 3 to 6 and bit 6 to 0. Writing 0x48 stores 0x41, and the read
	// turns that back into 0x48. Change both directions together.
	if (offset == 0)
		data = uint8_t((data & 0xb0) | ((data & 0x07) << 1) | ((data & 0x08) << 3) | ((data & 0x40) >> 6));
	gb_video_w(space, megaduck_video_offset(offset), data);
}

// Exchanges registers 1 with 2 and 5 with 6; the rest keep their places. As a plain exchange it
// serves reads and writes alike.
static const uint8_t megaduck_sound_offsets[16] = { 0, 2, 1, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15 };

uint8_t megaduck_sound_r1(address_space *space, offs_t offset)
{
	return gb_sound_r(space, megaduck_sound_offsets[offset & 15]);
}

void megaduck_sound_w1(address_space *space, offs_t offset, uint8_t data)
{
	gb_sound_w(space, megaduck_sound_offsets[offset & 15], data);
}

// The second block stands for sound registers 0x10 to 0x16, with the same exchange inside it.
// Offsets from 7 up have no register behind them and read 0xff.
uint8_t megaduck_sound_r2(address_space *space, offs_t offset)
{
	return offset < 7 ? gb_sound_r(space, 0x10 + megaduck_sound_offsets[offset]) : 0xff;
}

void megaduck_sound_w2(address_space *space, offs_t offset, uint8_t data)
{
	if (offset < 7)
		gb_sound_w(space, 0x10 + megaduck_sound_offsets[offset], data);
}

/* ----- cartridge header tables ----- */

static const char *const gb_type_names[0x23] =
{
	"ROM ONLY", "ROM+MBC1", "ROM+MBC1+RAM", "ROM+MBC1+RAM+BATTERY", "UNKNOWN", "ROM+MBC2", "ROM+MBC2+BATTERY",
	"UNKNOWN", "ROM+RAM", "ROM+RAM+BATTERY", "UNKNOWN", "ROM+MMM01", "ROM+MMM01+SRAM", "ROM+MMM01+SRAM+BATTERY",
	"UNKNOWN", "ROM+MBC3+TIMER+BATTERY", "ROM+MBC3+TIMER+RAM+BATTERY", "ROM+MBC3", "ROM+MBC3+RAM",
	"ROM+MBC3+RAM+BATTERY", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "ROM+MBC5", "ROM+MBC5+RAM",
	"ROM+MBC5+RAM+BATTERY", "ROM+MBC5+RUMBLE", "ROM+MBC5+RUMBLE+SRAM", "ROM+MBC5+RUMBLE+SRAM+BATTERY",
	"Pocket Camera", "Bandai TAMA5", "Hudson HuC-3", "Hudson HuC-1"
};

// Gives the text for the log. The controller itself is chosen from gb_cart_types, so a type such
// as 0xff can be accepted there and still be named UNKNOWN here.
const char *gb_cart_type_name(uint8_t type)
{
	return type < sizeof(gb_type_names) / sizeof(gb_type_names[0]) ? gb_type_names[type] : "UNKNOWN";
}

// Ties the type byte at 0x147 of the header to a bank controller and to flags for its extras, such
// as RAM, battery and clock.
struct gb_cart_type { uint8_t byte; uint8_t mbc; uint8_t flags; };

// A type byte missing here leaves MBC_UNKNOWN, and gb_cart_load refuses the image unless another
// test recognises it.
static const gb_cart_type gb_cart_types[] =
{
	{ 0x00, MBC_NONE, 0 },           { 0xbe, MBC_NONE, 0 },
	{ 0x01, MBC_MBC1, 0 },           { 0x02, MBC_MBC1, RAM },           { 0x03, MBC_MBC1, RAM | BATTERY },
	{ 0x05, MBC_MBC2, 0 },           { 0x06, MBC_MBC2, BATTERY },
	{ 0x08, MBC_NONE, RAM },         { 0x09, MBC_NONE, RAM | BATTERY },
	{ 0x0b, MBC_MMM01, 0 },          { 0x0c, MBC_MMM01, RAM },          { 0x0d, MBC_MMM01, RAM | BATTERY },
	{ 0x0f, MBC_MBC3, TIMER | BATTERY }, { 0x10, MBC_MBC3, TIMER | RAM | BATTERY },
	{ 0x11, MBC_MBC3, 0 },           { 0x12, MBC_MBC3, RAM },           { 0x13, MBC_MBC3, RAM | BATTERY },
	{ 0x15, MBC_MBC4, 0 },           { 0x16, MBC_MBC4, RAM },           { 0x17, MBC_MBC4, RAM | BATTERY },
	{ 0x19, MBC_MBC5, 0 },           { 0x1a, MBC_MBC5, RAM },           { 0x1b, MBC_MBC5, RAM | BATTERY },
	{ 0x1c, MBC_MBC5, RUMBLE },      { 0x1d, MBC_MBC5, RUMBLE | SRAM }, { 0x1e, MBC_MBC5, RUMBLE | SRAM | BATTERY },
	{ 0x20, MBC_MBC6, SRAM },        { 0x22, MBC_MBC7, SRAM | BATTERY },
	{ 0xfd, MBC_TAMA5, 0 },          { 0xfe, MBC_HUC3, 0 },             { 0xff, MBC_HUC1, 0 }
};

// The key joins two header bytes, 0x14b as the high and 0x14a as the low one. The names go to the
// log and decide nothing.
struct gb_maker { uint16_t key; const char *name; };

static const gb_maker gb_makers[] =
{
	{ 0x3301, "Nintendo" }, { 0x7901, "Accolade" }, { 0xa400, "Konami" }, { 0x6701, "Ocean" }, { 0x5601, "LJN" },
	{ 0x9900, "ARC?" }, { 0x0101, "Nintendo" }, { 0x0801, "Capcom" }, { 0x0100, "Nintendo" }, { 0xbb01, "SunSoft" },
	{ 0xa401, "Konami" }, { 0xaf01, "Namcot?" }, { 0x4901, "Irem" }, { 0x9c01, "Imagineer" }, { 0xa600, "Kawada?" },
	{ 0xb101, "Nexoft" }, { 0x5101, "Acclaim" }, { 0x6001, "Titus" }, { 0xb601, "HAL" }, { 0x3300, "Nintendo" },
	{ 0x0b00, "Coconuts?" }, { 0x5401, "Gametek" }, { 0x7f01, "Kemco?" }, { 0xc001, "Taito" }, { 0xeb01, "Atlus" },
	{ 0xe800, "Asmik?" }, { 0xda00, "Tomy?" }, { 0xb100, "ASCII?" }, { 0xeb00, "Atlus" }, { 0xc000, "Taito" },
	{ 0x9c00, "Imagineer" }, { 0xc201, "Kemco?" }, { 0xd101, "Sofel?" }, { 0x6101, "Virgin" }, { 0xbb00, "SunSoft" },
	{ 0xce01, "FCI?" }, { 0xb400, "Enix?" }, { 0xbd01, "Imagesoft" }, { 0x0a01, "Jaleco?" }, { 0xdf00, "Altron?" },
	{ 0xa700, "Takara?" }, { 0xee00, "IGS?" }, { 0x8300, "Lozc?" }, { 0x5001, "Absolute?" }, { 0xdd00, "NCS?" },
	{ 0xe500, "Epoch?" }, { 0xcb00, "VAP?" }, { 0x8c00, "Vic Tokai" }, { 0xc200, "Kemco?" }, { 0xbf00, "Sammy?" },
	{ 0x1800, "Hudson Soft" }, { 0xca01, "Palcom/Ultra" }, { 0xca00, "Palcom/Ultra" }, { 0xc500, "Data East?" },
	{ 0xa900, "Technos Japan?" }, { 0xd900, "Banpresto?" }, { 0x7201, "Broderbund?" },
	{ 0x7a01, "Triffix Entertainment?" }, { 0xe100, "Towachiki?" }, { 0x9300, "Tsuburava?" },
	{ 0xc600, "Tonkin House?" }, { 0xce00, "Pony Canyon" }, { 0x7001, "Infogrames?" },
	{ 0x8b01, "Bullet-Proof Software?" }, { 0x5501, "Park Place?" }, { 0xea00, "King Records?" },
	{ 0x5d01, "Tradewest?" }, { 0x6f01, "ElectroBrain?" }, { 0xaa01, "Broderbund?" }, { 0xc301, "SquareSoft" },
	{ 0x5201, "Activision?" }, { 0x5a01, "Bitmap Brothers/Mindscape" }, { 0x5301, "American Sammy" },
	{ 0x4701, "Spectrum Holobyte" }, { 0x1801, "Hudson Soft" }
};
static_assert(sizeof(gb_makers) / sizeof(gb_makers[0]) == 75, "manufacturer table");

// The first 24 bytes of the header logo, for the multicart test.
static const uint8_t gb_header_logo[24] =
{
	0xce, 0xed, 0x66, 0x66, 0xcc, 0x0d, 0x00, 0x0b, 0x03, 0x73, 0x00, 0x83,
	0x00, 0x0c, 0x00, 0x0d, 0x00, 0x08, 0x11, 0x1f, 0x88, 0x89, 0x00, 0x0e
};

/* ----- cartridge loading ----- */

void gb_cart_init(running_device *image)
{
	// Puts the state back to a machine without a cartridge. gb_cart_load fills in just what the
	// cartridge has and relies on these defaults for the rest.
	gb_machine_state *state = gb_get_state(image->machine);
	std::memset(state->io, 0, sizeof(state->io));
	state->divcount = 0;
	state->timer_shift = 0;
	// A period of 0 marks the timer as not set up; gb_init then gives it its starting values.
	state->timer_period = 0;
	state->timer_overflow_pending = 0;
	state->timer_reloading = 0;
	state->serial_bits_left = 0;
	std::memset(state->gbc_wram_map, 0, sizeof(state->gbc_wram_map));
	state->gbc_wram_bank = 0;
	gb_placeholders(state);
	// Filling the tables with placeholders means that a bank outside the cartridge still points at
	// readable memory.
	for (auto &p : state->ROMMap)
		p = state->placeholder_rom;
	for (auto &p : state->RAMMap)
		p = state->placeholder_ram;
	state->ROMBank00 = state->ROMBanks = state->RAMBanks = state->MBCType = state->CartType = 0;
	state->ROMMask = state->RAMMask = 0;
	state->ROMBank = state->RAMBank = state->MBC1Mode = state->MBC3RTCMap = 0;
	state->gb_cart = state->gb_cart_ram = state->aux_bank = nullptr;
	state->cart_loaded = 0;
}

// Reads the image (after skip bytes) into the cartridge buffer; 0 on success.
static int gb_cart_read(running_device *image, gb_machine_state *state, uint32_t skip, uint32_t length)
{
	// Assigning may move the buffer, so pointers into an earlier cartridge are dead after this
	// line; the bank table is rebuilt by the callers.
	state->cart_buffer.assign(length, 0xff);
	state->gb_cart = state->cart_buffer.data();
	// A software list entry is already in memory and is copied; otherwise the bytes are read from
	// the image file.
	if (image_software_entry(image) != nullptr)
	{
		std::memcpy(state->gb_cart, image_software_region_base(image, "rom") + skip, length);
		return 0;
	}
	image_file_seek(image, skip, SEEK_SET);
	if (image_file_read(image, state->gb_cart, length) != length)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	return 0;
}

static uint32_t gb_image_length(running_device *image)
{
	if (image_software_entry(image) != nullptr)
		return image_software_region_length(image, "rom");
	return uint32_t(image_file_length(image));
}

int gb_cart_load(running_device *image)
{
	// Works in a fixed order: length, contents, header position, controller type, bank tables,
	// RAM. A return of 1 refuses the image with an error set, and cart_loaded is set just before
	// the successful end.
	gb_machine_state *state = gb_get_state(image->machine);
	uint32_t length = gb_image_length(image);
	uint32_t skip = 0;
	// Some dumps carry 512 bytes in front of the ROM. A file of 0x8200 bytes leaves 0x200 and is
	// treated as 0x8000 bytes.
	if (length % 0x4000 == 0x200)
	{
		logerror("Rom-header found, skipping\n");
		skip = 0x200;
		length -= 0x200;
	}
	// more than 512 banks do not fit the bank table
	if (length == 0 || length % 0x4000 != 0 || length > GB_ROMMAP_SIZE * 0x4000u)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Invalid rom file size");
		return 1;
	}
	if (gb_cart_read(image, state, skip, length))
		return 1;
	uint8_t *const cart = state->gb_cart;

	state->ROMBank00 = 0;
	const uint8_t *header = cart;
	// The last 32K can be tested just when the image is at least that long; otherwise the pointer
	// would fall before the buffer.
	if (length >= 0x8000)
	{
		const uint8_t *last = cart + length - 0x8000;
		if (std::memcmp(last + 0x104, gb_header_logo, sizeof(gb_header_logo)) == 0 &&
		    (last[0x147] == 0x0b || last[0x147] == 0x0c || last[0x147] == 0x0d))
		{
			// An MMM01 multicart starts in its last 32K, which holds the menu and the header that
			// counts. With 32 banks the low area starts at bank 30, and gb_init puts bank 31 above
			// it.
			state->ROMBank00 = uint16_t(length / 0x4000 - 2);
			state->mmm01_base = uint8_t(state->ROMBank00);
			header = last;
		}
	}

	state->MBCType = MBC_UNKNOWN;
	state->CartType = UNKNOWN;
	for (const gb_cart_type &t : gb_cart_types)
		if (t.byte == header[0x147])
		{
			state->MBCType = t.mbc;
			state->CartType = t.flags;
			break;
		}

	// The sum covers the header from the title up to the version byte.
	unsigned sum = 0;
	for (int i = 0x134; i <= 0x14c; i++)
		sum += header[i];
	// Type 0 with a zero sum, as in a header left blank, is taken for this mapper and overrides
	// the MBC_NONE of the table.
	if (header[0x147] == 0x00 && (sum & 0xff) == 0)
		state->MBCType = MBC_WISDOM;
	else if (state->MBCType == MBC_MBC1 && header[0x13f] == 0x42 && header[0x140] == 0x32 && header[0x141] == 0x43 &&
	         header[0x142] == 0x4b)
		state->MBCType = MBC_MBC1_KOR;
	else if (state->MBCType == MBC_UNKNOWN)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unknown mapper type");
		return 1;
	}
	// The table knows the type, but loading stops here with its own message instead of the one for
	// an unknown mapper.
	if (state->MBCType == MBC_MBC4)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Mapper MBC4 is not supported yet");
		return 1;
	}
	if (state->MBCType == MBC_MBC7)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Mapper MBC7 is not supported yet");
		return 1;
	}

	state->ROMBanks = uint16_t(length / 0x4000);
	unsigned expected;
	const uint8_t romsize = header[0x148];
	// Codes 0 to 7 double from two banks: code 5 is 2 << 5 = 64 banks, or 1 MB. The result serves
	// a warning; the real length sets ROMBanks.
	if (romsize <= 7)
		expected = 2u << romsize;
	else if (romsize == 0x52)
		expected = 72;
	else if (romsize == 0x53)
		expected = 80;
	else if (romsize == 0x54)
		expected = 96;
	else
	{
		logerror("Warning loading cartridge: Unknown ROM size in header.\n");
		expected = 256;
	}
	if (expected != state->ROMBanks && state->MBCType != MBC_WISDOM)
		logerror("Warning loading cartridge: Filesize and reported ROM banks don't match.\n");

	// RAM size codes in 8K banks. Code 1 means 2K but still takes a whole bank, as the mapping
	// works in 8K steps.
	static const uint8_t ram_banks[8] = { 0, 1, 1, 4, GB_MAX_RAM_BANKS, 8, 0, 0 };
	static const int ram_kb[8] = { 0, 2, 8, 32, 128, 64, 0, 0 };
	state->RAMBanks = ram_banks[header[0x149] & 7];

	// The header's checksum is the sum of the ROM without the two checksum bytes. For high byte h
	// and low byte l this starts from h * 256 + l + h + l, so that subtracting the whole image,
	// those two included, ends at 0. A mismatch is logged and the cartridge still loads.
	uint16_t check = uint16_t(header[0x14e] * 257 + header[0x14f] * 2);
	for (uint32_t i = 0; i < length; i++)
		check = uint16_t(check - cart[i]);
	if (check != 0)
		logerror("Warning loading cartridge: Checksum is wrong.");

	for (unsigned i = 0; i < state->ROMBanks; i++)
		state->ROMMap[i] = cart + i * 0x4000;
	// For a power of two this is the mask of the bank number: 4 banks give 3, and the test below
	// is false.
	state->ROMMask = uint8_t((state->ROMBanks - 1) & 0xff);
	unsigned i = state->ROMBanks;
	if (state->ROMMask & state->ROMBanks)
	{
		// Fills up to the next power of two by repeating the last part. With 6 banks the mask is
		// 5: entries 6 and 7 show banks 4 and 5, the loop stops at 8, and the mask becomes 7.
		for (; (i & state->ROMBanks) != 0 && i < GB_ROMMAP_SIZE; i++)
			state->ROMMap[i] = state->ROMMap[i & state->ROMMask];
		state->ROMMask = uint8_t(i - 1);
	}
	// ROMMask has eight bits and can't cover more than 256 banks, so those use the size of the
	// table. For smaller images the rest of the table repeats what is filled.
	const unsigned mapmask = state->ROMBanks > 256 ? GB_ROMMAP_SIZE - 1 : state->ROMMask;
	for (; i < GB_ROMMAP_SIZE; i++)
		state->ROMMap[i] = state->ROMMap[i & mapmask];

	char name[17];
	// A title may use its whole 16 bytes without a terminator, so one is added.
	std::memcpy(name, header + 0x134, 16);
	name[16] = 0;
	logerror("Cart Information\n");
	logerror("\tName:             %s\n", name);
	logerror("\tType:             %s [0x%2X]\n", gb_cart_type_name(header[0x147]), header[0x147]);
	logerror("\tGame Boy:         %s\n", header[0x143] == 0xc0 ? "No" : "Yes");
	logerror("\tSuper GB:         %s [0x%2X]\n", header[0x146] == 3 ? "Yes" : "No", header[0x146]);
	logerror("\tColor GB:         %s [0x%2X]\n", (header[0x143] == 0x80 || header[0x143] == 0xc0) ? "Yes" : "No",
	         cart[0x143]);
	logerror("\tROM Size:         %d 16kB Banks [0x%2X]\n", int(state->ROMBanks), header[0x148]);
	logerror("\tRAM Size:         %d kB [0x%2X]\n", ram_kb[header[0x149] & 7], header[0x149]);
	logerror("\tLicense code:     0x%2X%2X\n", header[0x145], header[0x144]);
	const uint16_t key = uint16_t(header[0x14b] * 256 + header[0x14a]);
	const char *maker = "?";
	for (const gb_maker &m : gb_makers)
		if (m.key == key)
		{
			maker = m.name;
			break;
		}
	logerror("\tManufacturer ID:  0x%2X", key);
	logerror(" [%s]\n", maker);
	logerror("\tVersion Number:   0x%2X\n", header[0x14c]);
	logerror("\tComplement Check: 0x%2X\n", header[0x14d]);
	logerror("\tChecksum:         0x%2X\n", header[0x14e] * 256 + header[0x14f]);
	logerror("\tStart Address:    0x%2X\n", header[0x103] * 256 + header[0x102]);

	// The RAM of an MBC2 is inside the controller and the header may not report it, so one bank is
	// forced before the allocation below.
	if (state->MBCType == MBC_MBC2 || state->MBCType == MBC_MBC7)
		state->RAMBanks = 1;

	// ROM+RAM cartridges keep their RAM like the controllers do
	const bool has_ram = state->MBCType != MBC_NONE || (state->CartType & RAM);
	if (state->RAMBanks > 0 && has_ram)
	{
		// The buffer has room for the largest cartridge, 16 banks of 8K, while just the banks in
		// use are filled and later saved.
		state->gb_cart_ram = gb_state_buffer(state->cart_ram_buffer, GB_MAX_RAM_BANKS * 0x2000u,
		                                     state->RAMBanks * 0x2000u, 0xff);
		for (unsigned r = 0; r < state->RAMBanks; r++)
			state->RAMMap[r] = state->gb_cart_ram + r * 0x2000;
		state->RAMMask = uint8_t(state->RAMBanks - 1);
		// Bank numbers past the RAM wrap round: with 4 banks, number 5 shows bank 1. This works
		// because the nonzero counts in ram_banks are powers of two.
		for (unsigned r = state->RAMBanks; r < GB_RAMMAP_SIZE; r++)
			state->RAMMap[r] = state->RAMMap[r & state->RAMMask];
	}
	else
		state->RAMMask = 0;

	// One extra 8K page that bank2 can show instead of RAM. MBC3 cartridges with a clock present a
	// clock register in it, and the TAMA5 its answers.
	if ((state->CartType & TIMER) || state->MBCType == MBC_TAMA5)
		state->aux_bank = gb_state_buffer(state->aux_buffer, 0x2000, 0x2000, 0);
	if (state->MBCType == MBC_TAMA5)
		std::memset(state->tama5_memory, 0xff, sizeof(state->tama5_memory));

	// Comes after the allocation because the saved contents go straight into the cartridge RAM.
	if ((state->CartType & BATTERY) && state->gb_cart_ram != nullptr)
		image_battery_load(image, state->gb_cart_ram, state->RAMBanks * 0x2000, 0x00);
	state->cart_loaded = 1;
	return 0;
}

int megaduck_cart_load(running_device *image)
{
	gb_machine_state *state = gb_get_state(image->machine);
	gb_placeholders(state);
	// There is no header to read and no repeating of banks. Entries left null show the placeholder
	// through gb_rom.
	for (auto &p : state->ROMMap)
		p = nullptr;
	for (auto &p : state->RAMMap)
		p = nullptr;
	const uint32_t length = gb_image_length(image);
	if (length == 0 || length % 0x4000 != 0 || length > GB_ROMMAP_SIZE * 0x4000u)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Invalid rom file size");
		return 1;
	}
	if (gb_cart_read(image, state, 0, length))
		return 1;
	state->ROMBanks = uint16_t(length / 0x4000);
	logerror("Cart Information\n");
	logerror("\tRom Banks:        %d\n", int(state->ROMBanks));
	for (unsigned i = 0; i < state->ROMBanks; i++)
		state->ROMMap[i] = state->gb_cart + i * 0x4000;
	// With two banks or fewer both are already in view; a mask of 0 makes the select handlers
	// ignore writes.
	if (state->ROMBanks <= 2)
		state->ROMMask = 0;
	else
	{
		// Rounds up to a power of two for the mask: 6 banks give 8 and a mask of 7. Selecting bank
		// 6 or 7 then shows the placeholder.
		unsigned p = 1;
		while (p < state->ROMBanks)
			p <<= 1;
		state->ROMMask = uint8_t(p - 1);
	}
	state->MBCType = MBC_MEGADUCK;
	state->cart_loaded = 1;
	return 0;
}

/* ----- bank controllers ----- */

// The bank registers are written all the time: each register's trace is
// given the first time only.
enum
{
	// One number per traced register, used as the cause in mbc_first. They need to differ, or one
	// trace would silence another.
	SAID_RAM_ENABLE,
	SAID_ROM_BANK_SELECT_MBC3,
	SAID_RAM_BANK_SELECT_MBC3,
	SAID_MEM_MODE_SELECT_MBC3,
	SAID_ROM_BANK_SELECT_MBC5,
	SAID_RAM_BANK_SELECT_MBC5,
	SAID_RAM_BANK_SELECT_MBC6,
	SAID_ROM_BANK_SELECT_MBC6_1,
	SAID_ROM_BANK_SELECT_MBC6_2,
	SAID_ROM_BANK_SELECT_MBC7,
	SAID_ROM_BANK_UNKNOWN_MBC7,
	SAID_ROM_BANK_MMM01_0000_W,
	SAID_ROM_BANK_MMM01_2000_W,
	SAID_ROM_BANK_MMM01_4000_W,
	SAID_ROM_BANK_MMM01_6000_W,
	SAID_ROM_BANK_SELECT_WISDOM,
	SAID_RAM_TAMA5,
};

static bool mbc_first(running_machine *machine, unsigned cause)
{
	return log_once_first(gb_get_state(machine)->mbc_said, cause);
}

// Installed as a handler so that writes to this area are traced; the RAM mapping stays as it is.
static void gb_ram_enable(address_space *space, offs_t offset, uint8_t data)
{
	if (mbc_first(space->machine, SAID_RAM_ENABLE))
		logerror("0x%04X: Write to ram enable register 0x%04X <- 0x%02X\n", gb_pc(space->machine), offset, data);
}

static void gb_rom_bank_select_mbc1(address_space *space, offs_t, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	// Five bits of the number come from here, and 0 counts as 1. With the upper bits at 0x20,
	// writing 0 selects bank 0x21.
	uint8_t low = data & 0x1f;
	if (low == 0)
		low = 1;
	state->ROMBank = uint16_t((state->ROMBank & 0x1e0) | low);
	gb_map_rom_bank(space->machine, state->ROMBank);
	gb_map_ram(space->machine);
}

static void gb_ram_bank_select_mbc1(address_space *space, offs_t, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	// Supplies bits 5 and 6 of the ROM bank: writing 2 with the lower bits at 5 gives bank 0x45.
	// In mode 1 gb_map_ram uses the same two bits as the RAM bank.
	state->ROMBank = uint16_t(((data & 3) << 5) | (state->ROMBank & 0x1f));
	gb_map_rom_bank(space->machine, state->ROMBank);
	gb_map_ram(space->machine);
}

static void gb_mem_mode_select_mbc1(address_space *space, offs_t, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	// The bank number stays, but the meaning of its upper bits for the RAM changes, so the RAM has
	// to be mapped again.
	state->MBC1Mode = data & 1;
	gb_map_rom_bank(space->machine, state->ROMBank);
	gb_map_ram(space->machine);
}

static void gb_rom_bank_select_mbc2(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	uint8_t v = data & 0x0f;
	if (v == 0)
		v = 1;
	// Address bit 8 must be set for the write to count as a bank select; otherwise the present
	// bank is mapped again.
	if (offset & 0x100)
		state->ROMBank = uint16_t((state->ROMBank & 0x100) | v);
	gb_map_rom_bank(space->machine, state->ROMBank);
}

static void gb_rom_bank_select_mbc3(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_SELECT_MBC3))
		logerror("0x%04X: write to mbc3 rom bank select register 0x%04X <- 0x%02X\n", gb_pc(space->machine), offset,
		         data);
	// Seven bits in one write, with 0 counting as 1. The HuC-1 and HuC-3 types use the same
	// handler.
	uint8_t v = data & 0x7f;
	if (v == 0)
		v = 1;
	state->ROMBank = uint16_t((state->ROMBank & 0x100) | v);
	gb_map_rom_bank(space->machine, state->ROMBank);
}

static void gb_ram_bank_select_mbc3(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_RAM_BANK_SELECT_MBC3))
		logerror("0x%04X: write mbc3 ram bank select register 0x%04X <- 0x%02X\n", gb_pc(space->machine), offset, data);
	// Bit 3 decides between RAM and clock. Values 0 to 7 select a RAM bank by their low two bits,
	// and 0xff in MBC3RTCMap notes that no clock register is shown.
	if (!(data & 0x08))
	{
		state->RAMBank = data & 3;
		state->MBC3RTCMap = 0xff;
		gb_map_ram_ptr(space->machine, gb_ram(state, state->RAMBank));
	}
	else if ((state->CartType & TIMER) && state->aux_bank != nullptr)
	{
		state->MBC3RTCMap = data & 7;
		// Values 8 to 12 become clock registers 0 to 4. The whole page is filled with the
		// register's value, so it can be read at whatever address the program uses. Registers 5 to
		// 7 leave the mapping alone.
		if (state->MBC3RTCMap <= 4)
		{
			std::memset(state->aux_bank, state->MBC3RTCData[state->MBC3RTCMap], 0x2000);
			gb_map_ram_ptr(space->machine, state->aux_bank);
		}
	}
}

static void gb_mem_mode_select_mbc3(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_MEM_MODE_SELECT_MBC3))
		logerror("0x%04X: Write to mbc3 mem mode select register 0x%04X <- 0x%02X\n", gb_pc(space->machine), offset,
		         data);
	// The clock reports a fixed time. A page already shown keeps its old contents until the
	// program selects a clock register again.
	if (state->CartType & TIMER)
	{
		static const uint8_t clock[5] = { 50, 40, 15, 25, 1 };
		std::memcpy(state->MBC3RTCData, clock, sizeof(clock));
	}
}

static void gb_rom_bank_select_mbc5(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_SELECT_MBC5))
		logerror("0x%04X: MBC5 ROM Bank select write 0x%04X <- 0x%02X\n", gb_pc(space->machine), offset, data);
	// The area is split at 0x3000: the lower half sets eight bits of the bank, the upper half the
	// ninth. Low bits of 4 and a 1 written to 0x3000 give bank 0x104. Bank 0 is allowed here,
	// unlike on the MBC1.
	if (offset & 0x1000)
		state->ROMBank = uint16_t((state->ROMBank & 0xff) | ((data & 1) << 8));
	else
		state->ROMBank = uint16_t((state->ROMBank & 0x100) | data);
	gb_map_rom_bank(space->machine, state->ROMBank);
}

static void gb_ram_bank_select_mbc5(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_RAM_BANK_SELECT_MBC5))
		logerror("0x%04X: MBC5 RAM Bank select write 0x%04X <- 0x%02X\n", gb_pc(space->machine), offset, data);
	// On rumble cartridges bit 3 drives the motor and must not reach the bank number.
	state->RAMBank = (state->CartType & RUMBLE) ? (data & 7) : (data & 0x0f);
	gb_map_ram_ptr(space->machine, gb_ram(state, state->RAMBank));
}

static void gb_ram_bank_select_mbc6(address_space *space, offs_t offset, uint8_t data)
{
	if (mbc_first(space->machine, SAID_RAM_BANK_SELECT_MBC6))
		logerror("0x%04X: write to mbc6 ram enable area: %04X <- 0x%02X\n", gb_pc(space->machine), offset, data);
}

static void gb_rom_bank_select_mbc6_1(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_SELECT_MBC6_1))
		logerror("0x%04X: write to mbc6 rom area: 0x%04X <- 0x%02X\n", gb_pc(space->machine), 0x2000 + offset, data);
	// Two steps: an address with bit 11 clear stores the bank number, and a 0 written with bit 11
	// set shows it. Numbers count 8K banks, so 5 is the second half of 16K bank 2.
	if (!(offset & 0x0800))
		state->ROMBank = data;
	else if (data == 0)
		memory_set_bankptr(space->machine, "bank1", gb_rom(state, state->ROMBank >> 1) + (state->ROMBank & 1) * 0x2000);
}

static void gb_rom_bank_select_mbc6_2(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_SELECT_MBC6_2))
		logerror("0x%04X: write to mbc6 rom area: 0x%04X <- 0x%02X\n", gb_pc(space->machine), 0x3000 + offset, data);
	// The same two steps for the upper 8K window, with the number held in ROMBank00.
	if (!(offset & 0x0800))
		state->ROMBank00 = data;
	else if (data == 0)
		memory_set_bankptr(space->machine, "bank4",
		                   gb_rom(state, state->ROMBank00 >> 1) + (state->ROMBank00 & 1) * 0x2000);
}

static void gb_rom_bank_select_mbc7(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_SELECT_MBC7))
		logerror("0x%04X: write to mbc7 rom select register: 0x%04X <- 0x%02X\n", gb_pc(space->machine),
		         0x2000 + offset, data);
	if (offset & 0x100)
	{
		state->ROMBank = data;
		gb_map_rom_bank(space->machine, state->ROMBank);
	}
}

static void gb_rom_bank_unknown_mbc7(address_space *space, offs_t offset, uint8_t data)
{
	if (mbc_first(space->machine, SAID_ROM_BANK_UNKNOWN_MBC7))
		logerror("0x%04X: write to mbc7 rom area: 0x%04X <- 0x%02X\n", gb_pc(space->machine), 0x3000 + offset, data);
}

static void gb_rom_bank_mmm01_0000_w(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_MMM01_0000_W))
		logerror("0x%04X: write 0x%02X to 0x%04X\n", gb_pc(space->machine), data, offset);
	// Bit 6 commits the bank latched by the handler for 0x2000 as the new base. The low area moves
	// there and the switchable bank is counted from it, so a menu writes 0x2000 first and this
	// register afterwards.
	if (data & 0x40)
	{
		state->mmm01_base = state->mmm01_bank_latched;
		gb_map_base(space->machine, state->mmm01_base);
		gb_map_rom_bank(space->machine, state->mmm01_base + state->mmm01_bank);
	}
}

static void gb_rom_bank_mmm01_2000_w(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_MMM01_2000_W))
		logerror("0x%04X: write 0x%02X to 0x%04X\n", gb_pc(space->machine), data, 0x2000 + offset);
	// The full number is latched as a possible base, and the masked part is the bank within the
	// current game. With a mask of 3, writing 0x14 latches 0x14 and leaves 0, which becomes 1.
	state->mmm01_bank_latched = data & state->ROMMask;
	state->mmm01_bank = state->mmm01_bank_latched & state->mmm01_bank_mask;
	if (state->mmm01_bank == 0)
		state->mmm01_bank = 1;
	gb_map_rom_bank(space->machine, state->mmm01_base + state->mmm01_bank);
}

static void gb_rom_bank_mmm01_4000_w(address_space *space, offs_t offset, uint8_t data)
{
	if (mbc_first(space->machine, SAID_ROM_BANK_MMM01_4000_W))
		logerror("0x%04X: write 0x%02X to 0x%04X\n", gb_pc(space->machine), data, 0x4000 + offset);
}

static void gb_rom_bank_mmm01_6000_w(address_space *space, offs_t offset, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_MMM01_6000_W))
		logerror("0x%04X: write 0x%02X to 0x%04X\n", gb_pc(space->machine), data, 0x6000 + offset);
	// Sets how many bank bits a game may use: 0x30 allows 8 banks, 0x38 allows 4, other values
	// leave the number whole. It takes effect at the next write to 0x2000.
	state->mmm01_bank_mask = data == 0x30 ? 7 : data == 0x38 ? 3 : 0xff;
}

static void gb_rom_bank_select_wisdom(address_space *space, offs_t offset, uint8_t)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (mbc_first(space->machine, SAID_ROM_BANK_SELECT_WISDOM))
		logerror("0x%04X: wisdom tree mapper write to address 0x%04X\n", gb_pc(space->machine), offset);
	// The address carries the number and the data is ignored. It selects 32K at a time: a write to
	// address 3 shows bank 6 in the low area and bank 7 above it.
	state->ROMBank = uint16_t((offset << 1) & 0x1ff);
	gb_map_base(space->machine, state->ROMBank);
	uint8_t *p = gb_rom(state, state->ROMBank + 1u);
	memory_set_bankptr(space->machine, "bank1", p);
	memory_set_bankptr(space->machine, "bank4", p + 0x2000);
}

static void gb_mbc1_kor_map(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	// The upper two bits choose a group of 16 banks, and the first bank of a nonzero group also
	// moves into the low area: 0x25 shows 0x20 below and 0x25 above.
	if (state->ROMBank & 0x30)
		gb_map_base(machine, state->ROMBank & 0x30);
	gb_map_rom_bank(machine, state->ROMBank);
	gb_map_ram(machine);
}

static void gb_rom_bank_select_mbc1_kor(address_space *space, offs_t, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	uint8_t low = data & 0x0f;
	if (low == 0)
		low = 1;
	// Four low bits instead of the MBC1's five; 0 again counts as 1.
	state->ROMBank = uint16_t((state->ROMBank & 0x1f0) | low);
	gb_mbc1_kor_map(space->machine);
}

static void gb_ram_bank_select_mbc1_kor(address_space *space, offs_t, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	state->ROMBank = uint16_t(((data & 3) << 4) | (state->ROMBank & 0x0f));
	gb_mbc1_kor_map(space->machine);
}

static void gb_mem_mode_select_mbc1_kor(address_space *space, offs_t, uint8_t data)
{
	gb_get_state(space->machine)->MBC1Mode = data & 1;
	gb_mbc1_kor_map(space->machine);
}

static void megaduck_rom_bank_select_type1(address_space *space, offs_t, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (state->ROMMask)
	{
		// A single 16K window moves; the low area stays where it is.
		state->ROMBank = data & state->ROMMask;
		memory_set_bankptr(space->machine, "bank1", gb_rom(state, state->ROMBank));
	}
}

static void megaduck_rom_bank_select_type2(address_space *space, offs_t, uint8_t data)
{
	gb_machine_state *state = gb_get_state(space->machine);
	if (state->ROMMask)
	{
		// Moves both windows as a 32K pair: writing 3 shows bank 6 at bank10 and bank 7 at bank1.
		state->ROMBank = (data << 1) & state->ROMMask;
		memory_set_bankptr(space->machine, "bank10", gb_rom(state, state->ROMBank));
		memory_set_bankptr(space->machine, "bank1", gb_rom(state, state->ROMBank + 1u));
	}
}

static void gb_ram_tama5(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	gb_machine_state *state = gb_get_state(machine);
	if (mbc_first(machine, SAID_RAM_TAMA5))
		logerror("0x%04X: TAMA5 write 0x%04X <- 0x%02X\n", gb_pc(machine), 0xa000 + offset, data);
	// Odd addresses take a command, even ones a four-bit value for the command given last.
	// Commands 0x0a, 0x0c and 0x0d answer at once through the first byte of the auxiliary page.
	if (offset & 1)
	{
		switch (data)
		{
			case 0x00: case 0x01: case 0x04: case 0x05: case 0x06: case 0x07:
				break;
			case 0x0a:
				// The program waits for this value before it goes on; here the chip is ready at
				// once.
				state->aux_bank[0] = 1;
				gb_map_ram_ptr(machine, state->aux_bank);
				break;
			case 0x0c:
				// The chip talks in nibbles: command 0x0c returns the low half of the data byte
				// and 0x0d the high half.
				state->aux_bank[0] = state->tama5_data & 0x0f;
				gb_map_ram_ptr(machine, state->aux_bank);
				break;
			case 0x0d:
				state->aux_bank[0] = state->tama5_data >> 4;
				gb_map_ram_ptr(machine, state->aux_bank);
				break;
			default:
				logerror("0x%04X: Unknown tama5 command 0x%02X\n", gb_pc(machine), data);
				break;
		}
		state->tama5_cmd = data;
		return;
	}
	switch (state->tama5_cmd)
	{
		// Commands 0 and 1 set the low and the high nibble of the ROM bank, and each maps the
		// result immediately.
		case 0:
			state->ROMBank = uint16_t((state->ROMBank & 0xf0) | (data & 0x0f));
			gb_map_rom_bank(machine, state->ROMBank);
			break;
		case 1:
			state->ROMBank = uint16_t(((data << 4) & 0xff) | (state->ROMBank & 0x0f));
			gb_map_rom_bank(machine, state->ROMBank);
			break;
		// Commands 4 and 5 collect the data byte in halves. They have to come before command 7,
		// which uses it.
		case 4: state->tama5_data = uint8_t((state->tama5_data & 0xf0) | (data & 0x0f)); break;
		case 5: state->tama5_data = uint8_t((state->tama5_data & 0x0f) | (data << 4)); break;
		case 6: state->tama5_addr = uint8_t((state->tama5_addr & 0x0f) | (data << 4)); break;
		case 7:
			// The low nibble completes the address and starts the access, so command 6 has to come
			// first. Bits 5-7 pick the operation and bits 0-4 the cell: 2 through command 6 and 3
			// through command 7 make 0x23, a read of cell 3.
			state->tama5_addr = uint8_t((state->tama5_addr & 0xf0) | (data & 0x0f));
			switch (state->tama5_addr & 0xe0)
			{
				case 0x00:
					logerror("Write tama5 memory 0x%02X <- 0x%02X\n", state->tama5_addr & 0x1f, state->tama5_data);
					state->tama5_memory[state->tama5_addr & 0x1f] = state->tama5_data;
					break;
				case 0x20:
					logerror("Read tama5 memory 0x%02X\n", state->tama5_addr & 0x1f);
					// The value stays in tama5_data until the program fetches it with commands
					// 0x0c and 0x0d.
					state->tama5_data = state->tama5_memory[state->tama5_addr & 0x1f];
					break;
				case 0x40:
					if ((state->tama5_addr & 0x1f) == 0x12)
						state->tama5_data = 0xff;
					logerror("0x%04X: Unknown addressing mode\n", gb_pc(machine));
					break;
				default:
					logerror("0x%04X: Unknown addressing mode\n", gb_pc(machine));
					break;
			}
			break;
		default:
			break;
	}
}

// Installs a write handler and passes no read handler, so reads of the same addresses still come
// from the banks. The handler receives offsets counted from the start of its range.
#define GB_INSTALL_W(space, start, end, handler) \
	memory_install_handler8(space, start, end, 0, 0, nullptr, nullptr, handler, #handler, 0)

static void gb_install_mbc(running_machine *machine)
{
	// Turns writes to the ROM area into bank selects for the controller found by the loader. Types
	// without a case, such as a plain ROM, get no handlers. Called by gb_init at each reset.
	gb_machine_state *state = gb_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	switch (state->MBCType)
	{
		case MBC_MBC1:
			GB_INSTALL_W(space, 0x0000, 0x1fff, gb_ram_enable);
			GB_INSTALL_W(space, 0x2000, 0x3fff, gb_rom_bank_select_mbc1);
			GB_INSTALL_W(space, 0x4000, 0x5fff, gb_ram_bank_select_mbc1);
			GB_INSTALL_W(space, 0x6000, 0x7fff, gb_mem_mode_select_mbc1);
			break;
		case MBC_MBC2:
			GB_INSTALL_W(space, 0x2000, 0x3fff, gb_rom_bank_select_mbc2);
			break;
		case MBC_MMM01:
			GB_INSTALL_W(space, 0x0000, 0x1fff, gb_rom_bank_mmm01_0000_w);
			GB_INSTALL_W(space, 0x2000, 0x3fff, gb_rom_bank_mmm01_2000_w);
			GB_INSTALL_W(space, 0x4000, 0x5fff, gb_rom_bank_mmm01_4000_w);
			GB_INSTALL_W(space, 0x6000, 0x7fff, gb_rom_bank_mmm01_6000_w);
			break;
		case MBC_MBC3: case MBC_HUC1: case MBC_HUC3:
			GB_INSTALL_W(space, 0x0000, 0x1fff, gb_ram_enable);
			GB_INSTALL_W(space, 0x2000, 0x3fff, gb_rom_bank_select_mbc3);
			GB_INSTALL_W(space, 0x4000, 0x5fff, gb_ram_bank_select_mbc3);
			GB_INSTALL_W(space, 0x6000, 0x7fff, gb_mem_mode_select_mbc3);
			break;
		case MBC_MBC5:
			GB_INSTALL_W(space, 0x0000, 0x1fff, gb_ram_enable);
			GB_INSTALL_W(space, 0x2000, 0x3fff, gb_rom_bank_select_mbc5);
			GB_INSTALL_W(space, 0x4000, 0x5fff, gb_ram_bank_select_mbc5);
			break;
		case MBC_TAMA5:
			GB_INSTALL_W(space, 0xa000, 0xbfff, gb_ram_tama5);
			break;
		case MBC_MBC6:
			GB_INSTALL_W(space, 0x0000, 0x1fff, gb_ram_bank_select_mbc6);
			GB_INSTALL_W(space, 0x2000, 0x2fff, gb_rom_bank_select_mbc6_1);
			GB_INSTALL_W(space, 0x3000, 0x3fff, gb_rom_bank_select_mbc6_2);
			break;
		case MBC_MBC7:
			GB_INSTALL_W(space, 0x0000, 0x1fff, gb_ram_enable);
			GB_INSTALL_W(space, 0x2000, 0x2fff, gb_rom_bank_select_mbc7);
			GB_INSTALL_W(space, 0x3000, 0x7fff, gb_rom_bank_unknown_mbc7);
			break;
		case MBC_WISDOM:
			GB_INSTALL_W(space, 0x0000, 0x3fff, gb_rom_bank_select_wisdom);
			break;
		case MBC_MBC1_KOR:
			GB_INSTALL_W(space, 0x0000, 0x1fff, gb_ram_enable);
			GB_INSTALL_W(space, 0x2000, 0x3fff, gb_rom_bank_select_mbc1_kor);
			GB_INSTALL_W(space, 0x4000, 0x5fff, gb_ram_bank_select_mbc1_kor);
			GB_INSTALL_W(space, 0x6000, 0x7fff, gb_mem_mode_select_mbc1_kor);
			break;
		// The two bank registers sit at different addresses, so both are installed and the program
		// uses the one its cartridge has.
		case MBC_MEGADUCK:
			GB_INSTALL_W(space, 0x0001, 0x0001, megaduck_rom_bank_select_type1);
			GB_INSTALL_W(space, 0xb000, 0xb000, megaduck_rom_bank_select_type2);
			break;
		default:
			break;
	}
}

#undef GB_INSTALL_W

/* ----- Super Game Boy command port ----- */

static void sgb_set_cell(int x, int y, uint8_t pal)
{
	// The map is stored by columns, 18 cells each, so cell (2, 3) is entry 39. Cells off the
	// screen are ignored and the palette is cut to two bits, which lets callers pass coordinates
	// and shifted bytes unchecked.
	if (x >= 0 && x < 20 && y >= 0 && y < 18)
		sgb_pal_map[x * 18 + y] = pal & 3;
}

static void sgb_apply_atf(gb_machine_state *state, unsigned file)
{
	// A file is 90 bytes: 18 rows of 5 bytes, four cells to a byte with the leftmost in the top
	// bits. Callers must pass a number below 45.
	const uint8_t *atf = state->sgb_atf_data + file * 90;
	for (int y = 0; y < 18; y++)
		for (int i = 0; i < 5; i++)
			for (int k = 0; k < 4; k++)
				sgb_set_cell(i * 4 + k, y, uint8_t(atf[y * 5 + i] >> (6 - 2 * k)));
}

static inline uint16_t sgb_word(const uint8_t *p)
{
	return uint16_t(p[0] | (p[1] << 8));
}

// A colour word: 15 bits, bit 15 dropped.
static inline uint16_t sgb_colour(const uint8_t *p)
{
	return uint16_t(sgb_word(p) & 0x7fff);
}

static void sgb_command(running_machine *machine, gb_machine_state *state)
{
	// Runs a complete command from the packet buffer. The top five bits of the first byte are the
	// command, the low three its packet count. The transfer commands take their data from video
	// RAM.
	const uint8_t *d = state->sgb_data;
	const uint8_t *vram = gb_get_vram_ptr();
	switch (d[0] >> 3)
	{
		case 0x00: case 0x01: case 0x02: case 0x03:
		{
			// Each of the four commands sets a pair of palettes with seven colours. The first
			// colour serves as colour 0 of both; the next three go to the first palette and the
			// last three to the second.
			static const int pairs[4][2] = { { 0, 1 }, { 2, 3 }, { 0, 3 }, { 1, 2 } };
			const int a = pairs[d[0] >> 3][0], b = pairs[d[0] >> 3][1];
			for (int c = 0; c < 4; c++)
				sgb_pal[a * 4 + c] = sgb_colour(d + 1 + 2 * c);
			sgb_pal[b * 4] = sgb_colour(d + 1);
			for (int c = 1; c < 4; c++)
				sgb_pal[b * 4 + c] = sgb_colour(d + 7 + 2 * c);
			break;
		}
		case 0x04:   // ATTR_BLK
			// A set is six bytes: flags, palettes, left, top, right, bottom. The second bound
			// stops a large count from reading past the packet buffer.
			for (int k = 0; k < d[1] && 2 + 6 * k + 5 < int(sizeof(state->sgb_data)); k++)
			{
				const uint8_t *set = d + 2 + 6 * k;
				if (!(set[0] & 1))
					continue;
				for (int y = set[3]; y <= set[5] && y < 18; y++)
					for (int x = set[2]; x <= set[4] && x < 20; x++)
						sgb_set_cell(x, y, set[1]);
			}
			break;
		case 0x05:   // ATTR_LIN
		{
			const int lines = d[1] > 15 ? 15 : d[1];
			for (int i = 0; i < lines; i++)
			{
				// Bit 7 picks a row over a column, bits 5-6 give the palette and the low five bits
				// the position: 0xa3 paints row 3 with palette 1.
				const uint8_t line = d[2 + i];
				const int n = line & 0x1f;
				const uint8_t pal = (line >> 5) & 3;
				if (line & 0x80)
					for (int x = 0; x < 20; x++)
						sgb_set_cell(x, n, pal);
				else
					for (int y = 0; y < 18; y++)
						sgb_set_cell(n, y, pal);
			}
			break;
		}
		case 0x06:   // ATTR_DIV
		{
			// One byte holds three palettes: bits 2-3 for the cells before the dividing line, 4-5
			// for those on it and 0-1 for those after it. Bit 6 divides by rows instead of
			// columns.
			const uint8_t c = d[1];
			const int n = d[2];
			for (int x = 0; x < 20; x++)
				for (int y = 0; y < 18; y++)
				{
					const int at = (c & 0x40) ? y : x;
					sgb_set_cell(x, y, at < n ? (c >> 2) : at == n ? (c >> 4) : c);
				}
			break;
		}
		case 0x07:   // ATTR_CHR
		{
			int x = d[1], y = d[2];
			int count = sgb_word(d + 3);
			// 360 is the 20 by 18 cells of the screen. Four cells come from a byte, top bits
			// first, and the position wraps from the last row or column to the first.
			if (count > 360)
				count = 360;
			const bool down = d[5] != 0;
			for (int i = 0; i < count / 4 * 4 && 6 + i / 4 < int(sizeof(state->sgb_data)); i++)
			{
				sgb_set_cell(x, y, uint8_t(d[6 + i / 4] >> (6 - 2 * (i & 3))));
				if (!down)
				{
					if (++x > 19)
					{
						x = 0;
						if (++y > 17)
							y = 0;
					}
				}
				else if (++y > 17)
				{
					y = 0;
					if (++x > 19)
						x = 0;
				}
			}
			break;
		}
		case 0x0a:   // PAL_SET
			for (int p = 0; p < 4; p++)
			{
				// A palette number of nine bits selects four colours among the 2048 that PAL_TRN
				// stored.
				const unsigned n = sgb_word(d + 1 + 2 * p) & 511;
				for (int c = 0; c < 4; c++)
					sgb_pal[p * 4 + c] = uint16_t(state->sgb_pal_data[n * 4 + c] & 0x7fff);
			}
			if (d[9] & 0x40)
				sgb_window_mask = 0;
			// There are 45 attribute files, 0 to 44. A number beyond them is ignored, which keeps
			// sgb_apply_atf inside its data.
			if ((d[9] & 0x3f) < 45)
			{
				state->sgb_atf = (d[9] & 0x3f) * 90u;
				if (d[9] & 0x80)
					sgb_apply_atf(state, d[9] & 0x3f);
			}
			break;
		case 0x0b:   // PAL_TRN
			for (int i = 0; i < 2048; i++)
				state->sgb_pal_data[i] = sgb_colour(vram + 0x800 + 2 * i);
			break;
		case 0x11:   // MLT_REQ
			if (d[1] == 0)
				state->sgb_controller_mode = 0;
			else if (d[1] == 1)
				state->sgb_controller_mode = 2;
			break;
		case 0x13:   // CHR_TRN
			// Bit 0 picks the half of the border tiles, so a complete set takes two transfers of
			// 4K.
			std::memcpy(sgb_tile_data + ((d[1] & 1) ? 0x1000 : 0), vram + 0x800, 0x1000);
			break;
		case 0x14:   // PCT_TRN
		{
			// The flag set by sgb_machine_reset for certain titles swaps the places of the tile
			// map and the border colours.
			const uint8_t *map = vram + (sgb_hack ? 0x1000 : 0x800);
			const uint8_t *pal = vram + (sgb_hack ? 0x800 : 0x1000);
			for (int i = 0; i < 1024; i++)
				sgb_tile_map[i] = sgb_word(map + 2 * i);
			for (int i = 0; i < 64; i++)
				sgb_pal[64 + i] = sgb_colour(pal + 2 * i);
			break;
		}
		case 0x15:   // ATTR_TRN
			std::memcpy(state->sgb_atf_data, vram + 0x800, sizeof(state->sgb_atf_data));
			break;
		case 0x16:   // ATTR_SET
			if (d[1] & 0x40)
				sgb_window_mask = 0;
			if ((d[1] & 0x3f) < 45)
			{
				state->sgb_atf = (d[1] & 0x3f) * 90u;
				sgb_apply_atf(state, d[1] & 0x3f);
			}
			break;
		case 0x17:   // MASK_EN
			sgb_window_mask = d[1];
			break;
		case 0x1a: case 0x1b: case 0x1c: case 0x1d:
			logerror("SGB: Unknown Command 0x%02x!\n", d[0] >> 3);
			break;
		default:
			break;
	}
	(void)machine;
}

// Shifts one bit into the packet buffer; nothing past its end is stored.
static void sgb_bit(gb_machine_state *state, bool one)
{
	if (state->sgb_bytecount < sizeof(state->sgb_data))
	{
		uint8_t &byte = state->sgb_data[state->sgb_bytecount];
		// Bits arrive lowest first: each enters at the top and moves down, so after eight the
		// first one is in bit 0.
		byte = uint8_t((byte >> 1) | (one ? 0x80 : 0));
	}
	if (++state->sgb_bitcount == 8)
	{
		state->sgb_bitcount = 0;
		// The count stops at the end of the buffer, so an endless transfer can't move the index
		// past it.
		if (state->sgb_bytecount < sizeof(state->sgb_data))
			state->sgb_bytecount++;
	}
}

void sgb_io_w(address_space *space, offs_t offset, uint8_t data)
{
	// Just the joypad register carries the packets; the others behave as on the plain machine.
	if (offset != 0)
	{
		gb_io_w(space, offset, data);
		return;
	}
	running_machine *machine = space->machine;
	gb_machine_state *state = gb_get_state(machine);
	const uint8_t keys = uint8_t(input_port_read(machine, "INPUTS"));
	switch (data & 0x30)
	{
		// Both select lines low is the start pulse. It realigns the bit count but keeps the byte
		// count, because a command may run over several packets.
		case 0x00:
			if (state->sgb_start)
				logerror("SGB: Start condition before end of transfer ??\n");
			state->sgb_bitcount = 0;
			state->sgb_start = 1;
			state->sgb_rest = 0;
			state->io[0] = ((keys >> 4) | keys) & 0x0f;
			break;
		case 0x10:
			// A pulse counts as a bit only after a rest with both lines high, so holding or
			// repeating the selection adds nothing. This line sends a one, the other a zero.
			if (state->sgb_rest)
				sgb_bit(state, true);
			state->sgb_rest = 0;
			state->io[0] = uint8_t(((keys >> 4) & 0x0f) | 0x10);
			break;
		case 0x20:
			if (state->sgb_rest)
			{
				// After 16 bytes a closing zero arrives, and here the packet count is taken from
				// the first byte. Clearing the start flag keeps that closing bit out of the data.
				if (state->sgb_bytecount == 16 && state->sgb_packets == -1)
				{
					state->sgb_start = 0;
					state->sgb_packets = int8_t(state->sgb_data[0] & 7);
					// a count of 0 completes nothing: the packet is dropped
					if (state->sgb_packets == 0)
					{
						state->sgb_bytecount = 0;
						state->sgb_packets = -1;
					}
				}
				// A command of two packets waits for 32 bytes: the first closing bit finds 16 and
				// goes on, the second runs the command. The packet count of -1 then marks the next
				// packet as a first one.
				if (state->sgb_packets > 0 && state->sgb_bytecount == state->sgb_packets * 16)
				{
					sgb_command(machine, state);
					state->sgb_start = 0;
					state->sgb_bytecount = 0;
					state->sgb_packets = -1;
				}
				else if (state->sgb_start)
					sgb_bit(state, false);
			}
			state->sgb_rest = 0;
			state->io[0] = uint8_t((keys & 0x0f) | 0x20);
			break;
		case 0x30:
			// Rests matter just inside a transfer, so ordinary joypad reads add no bits.
			if (state->sgb_start)
				state->sgb_rest = 1;
			if (state->sgb_controller_mode != 0)
			{
				// Moves on to the next controller at each rest. In mode 2 the number alternates
				// between 0 and 1, and the register reads 0x3f or 0x3e.
				const uint8_t n = uint8_t(state->sgb_controller_no + 1);
				state->sgb_controller_no = n == state->sgb_controller_mode ? 0 : n;
				state->io[0] = uint8_t(0x3f - state->sgb_controller_no);
			}
			else
				state->io[0] = 0x3f;
			if (state->sgb_data[0] >= 0xf8)
				state->io[0] = 0x3e;
			break;
	}
}

/* ----- start, stop and reset ----- */

static void gb_machine_stop(running_machine *machine)
{
	// Runs at machine exit. The RAM is saved for battery cartridges that have some, with the
	// length that gb_cart_load used for loading.
	gb_machine_state *state = gb_get_state(machine);
	if ((state->CartType & BATTERY) && state->RAMBanks > 0 && state->gb_cart_ram != nullptr)
		image_battery_save(machine_find_device(machine, "cart"), state->gb_cart_ram, state->RAMBanks * 0x2000);
}

// After a state load the bank pointers follow the loaded bank numbers.
static void gb_postload(running_machine *machine, void *)
{
	// Bank pointers are addresses and aren't part of the saved state, so they are worked out again
	// from the bank numbers.
	gb_machine_state *state = gb_get_state(machine);
	if (state->MBCType == MBC_MEGADUCK)
	{
		memory_set_bankptr(machine, "bank1", gb_rom(state, state->ROMBank));
		return;
	}
	gb_map_rom_bank(machine, state->ROMBank);
	// aux_select tells whether a clock register or a TAMA5 answer was in view when the state was
	// saved.
	if (state->aux_select && state->aux_bank != nullptr)
		memory_set_bankptr(machine, "bank2", state->aux_bank);
	else
		memory_set_bankptr(machine, "bank2", gb_ram(state, state->RAMBank));
	// The work RAM map is filled on the colour machine alone; on the others it is null and bank3
	// is left alone.
	if (state->gbc_wram_map[1] != nullptr && state->gbc_wram_bank >= 1 && state->gbc_wram_bank <= 7)
		memory_set_bankptr(machine, "bank3", state->gbc_wram_map[state->gbc_wram_bank]);
}

// For arrays: it registers the element size and count. GB_SAVE1 registers a plain field as a
// single element.
#define GB_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, 0, "gb_machine_state." #field, &state->field, \
	                     sizeof(state->field[0]), sizeof(state->field) / sizeof(state->field[0]), __FILE__, __LINE__)
#define GB_SAVE1(field) \
	state_register_entry(machine, "globals", nullptr, 0, "gb_machine_state." #field, &state->field, \
	                     sizeof(state->field), 1, __FILE__, __LINE__)

static void gb_register_state(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	GB_SAVE(io);
	GB_SAVE1(divcount);
	GB_SAVE1(timer_shift);
	GB_SAVE1(timer_period);
	GB_SAVE1(timer_overflow_pending);
	GB_SAVE1(timer_reloading);
	GB_SAVE1(serial_bits_left);
	GB_SAVE1(gbc_wram_bank);
	GB_SAVE1(ROMBank);
	GB_SAVE1(ROMBank00);
	GB_SAVE1(RAMBank);
	GB_SAVE1(MBC1Mode);
	GB_SAVE(MBC3RTCData);
	GB_SAVE1(MBC3RTCMap);
	GB_SAVE(tama5_memory);
	GB_SAVE1(tama5_data);
	GB_SAVE1(tama5_addr);
	GB_SAVE1(tama5_cmd);
	GB_SAVE1(mmm01_bank_mask);
	GB_SAVE1(mmm01_bank_latched);
	GB_SAVE1(mmm01_bank);
	GB_SAVE1(mmm01_base);
	GB_SAVE1(aux_select);
	GB_SAVE(sgb_pal_data);
	GB_SAVE(sgb_atf_data);
	GB_SAVE1(sgb_atf);
	GB_SAVE(sgb_data);
	GB_SAVE1(sgb_packets);
	GB_SAVE1(sgb_bytecount);
	GB_SAVE1(sgb_bitcount);
	GB_SAVE1(sgb_start);
	GB_SAVE1(sgb_rest);
	GB_SAVE1(sgb_controller_mode);
	GB_SAVE1(sgb_controller_no);
	// the divider is shifted by the timer's bit; the serial count steps down once a bit
	state_require_range(machine, state->timer_shift, 0, 10, "the gb's timer shift");
	state_require_range(machine, state->serial_bits_left, 0, 8, "the gb's serial bits left");
	// Registers the address of the buffer itself, which is why gb_state_buffer must not move it
	// when another cartridge is loaded.
	if (state->gb_cart_ram != nullptr && state->RAMBanks > 0)
		state_register_entry(machine, "globals", nullptr, 0, "gb_cart_ram", state->gb_cart_ram, 1,
		                     state->RAMBanks * 0x2000u, __FILE__, __LINE__);
	if (state->aux_bank != nullptr)
		state_register_entry(machine, "globals", nullptr, 0, "aux_bank", state->aux_bank, 1, 0x2000, __FILE__, __LINE__);
	state_register_postload_callback(machine, gb_postload, nullptr);
}

#undef GB_SAVE
#undef GB_SAVE1

static void gb_common_start(running_machine *machine, bool stop_callback)
{
	gb_machine_state *state = gb_get_state(machine);
	// The bank helpers fall back on the placeholders, so they have to exist even when no cartridge
	// was loaded.
	gb_placeholders(state);
	// The MegaDuck passes false here, and its cartridge RAM is not written out at exit.
	if (stop_callback)
		add_exit_callback(machine, gb_machine_stop);
	state->serial_timer = timer_alloc(machine, gb_serial_timer_proc, nullptr, __FILE__, __LINE__, "gb_serial_timer_proc");
	// The timer stays off until a transfer starts through SC.
	timer_set_enabled(state->serial_timer, 0);
	// Cartridge RAM is registered if it exists by now, so an inserted cartridge has to be loaded
	// before the start.
	gb_register_state(machine);
}

void gb_machine_start(running_machine *machine)
{
	gb_common_start(machine, true);
	gb_video_start(machine);
}

void gbc_machine_start(running_machine *machine)
{
	gb_common_start(machine, true);
	gbc_video_start(machine);
}

void sgb_machine_start(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	gb_common_start(machine, true);
	// -1 means that the packet count of the next command isn't known yet; 0 would keep the first
	// packet from being read.
	state->sgb_packets = -1;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Puts the packet decoder in front of gb_io_w for writes to FF00-FF0F.
	memory_install_handler8(space, 0xff00, 0xff0f, 0, 0, nullptr, nullptr, sgb_io_w, "sgb_io_w", 0);
	gb_video_start(machine);
}

void megaduck_machine_start(running_machine *machine)
{
	gb_common_start(machine, false);
	gb_video_start(machine);
}

// Cartridge reset, sound off, divider and timer.
static void gb_init(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	state->MBC1Mode = 0;
	state->MBC3RTCMap = 0;
	state->RAMBank = 0;
	state->aux_select = 0;
	// The bank after the low one: 1 for ordinary cartridges, 31 for a multicart whose low bank is
	// 30.
	state->ROMBank = uint16_t(state->ROMBank00 + 1);
	if (state->MBCType == MBC_MEGADUCK)
	{
		// The MegaDuck maps 16K with one pointer, so the split pointers of the other machines
		// aren't used.
		memory_set_bankptr(machine, "bank1", gb_rom(state, state->ROMBank));
		memory_set_bankptr(machine, "bank10", gb_rom(state, 0));
	}
	else
	{
		// without a cartridge the placeholders stand in
		gb_map_rom_bank(machine, state->ROMBank);
		gb_map_ram_ptr(machine, gb_ram(state, 0));
	}
	// Installed at each reset, since the type depends on the cartridge now loaded.
	gb_install_mbc(machine);
	gb_sound_w(space, 0x16, 0x00);
	state->divcount = 0;
	state->timer_overflow_pending = 0;
	// Timer off, slowest selection, unused bits as ones.
	state->io[7] = 0xf8;
	if (state->timer_period == 0)
	{
		// Matches selection 0 in TAC. The write handlers derive the timer bit from the period, so
		// it must not stay 0.
		state->timer_shift = 10;
		state->timer_period = 1 << 10;
	}
}

static void gb_post_boot_regs(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	state->io[1] = 0x00;
	state->io[2] = 0x7e;
	// Cleared through the normal write path, so the handler's timing rules apply here too.
	gb_io_w(space, 0x05, 0x00);
	gb_io_w(space, 0x06, 0x00);
}

void gb_machine_reset(running_machine *machine)
{
	gb_init(machine);
	gb_video_reset(machine, GB_VIDEO_DMG);
	gb_map_base(machine, gb_get_state(machine)->ROMBank00);
	// Comes after gb_map_base, which pointed bank5 at the cartridge. The boot ROM covers the first
	// 256 bytes until the program writes offset 0x10 of gb_io2_w.
	memory_set_bankptr(machine, "bank5", memory_region_base(machine, "maincpu"));
	// Set last because gb_init clears the divider.
	gb_get_state(machine)->divcount = 4;
}

void gbpocket_machine_reset(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	gb_init(machine);
	gb_video_reset(machine, GB_VIDEO_MGB);
	gb_post_boot_regs(machine);
	// No boot ROM is mapped on this machine, so the registers get the values a program expects
	// after one has run: sound on and the divider already advanced.
	gb_sound_w(space, 0x16, 0x80);
	gb_sound_w(space, 0x15, 0xf3);
	gb_sound_w(space, 0x14, 0x77);
	// Leaves the cartridge visible from its first byte.
	gb_map_base(machine, state->ROMBank00);
	state->divcount = 0xabc8;
}

void gbc_machine_reset(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	gb_init(machine);
	gb_video_reset(machine, GB_VIDEO_CGB);
	gb_post_boot_regs(machine);
	gb_map_base(machine, state->ROMBank00);
	uint8_t *boot = memory_region_base(machine, "maincpu");
	// The boot ROM has two parts with the cartridge header showing between them. The second part
	// follows the first directly in the region, so offset 0x100 there appears at 0x200.
	memory_set_bankptr(machine, "bank5", boot);
	memory_set_bankptr(machine, "bank6", boot + 0x100);
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	for (int i = 0; i < 8; i++)
	{
		// Eight banks of 4K, starting 16K into the machine's RAM and cleared at each reset.
		// gbc_io2_w and gb_postload take their pointers from this map.
		state->gbc_wram_map[i] = ram + 0x4000 + i * 0x1000;
		std::memset(state->gbc_wram_map[i], 0, 0x1000);
	}
	// bank 1 until the first write to SVBK
	state->gbc_wram_bank = 1;
	memory_set_bankptr(machine, "bank3", state->gbc_wram_map[1]);
}

void sgb_machine_reset(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	gb_init(machine);
	gb_video_reset(machine, GB_VIDEO_SGB);
	gb_post_boot_regs(machine);
	gb_map_base(machine, state->ROMBank00);
	memory_set_bankptr(machine, "bank5", memory_region_base(machine, "maincpu"));
	// Border tiles, cell palettes and attribute files start empty, so nothing from an earlier
	// program shows.
	std::memset(sgb_tile_data, 0, sizeof(sgb_tile_data));
	std::memset(sgb_pal_map, 0, sizeof(sgb_pal_map));
	std::memset(state->sgb_atf_data, 0, sizeof(state->sgb_atf_data));
	sgb_window_mask = 0;
	sgb_hack = 0;
	// Two titles, recognised by name in the header, need the swapped layout in PCT_TRN. The first
	// tests keep the comparison away from a missing cartridge.
	if (state->cart_loaded && state->gb_cart != nullptr &&
	    (std::memcmp(state->gb_cart + 0x134, "DONKEYKONGLAND 2", 16) == 0 ||
	     std::memcmp(state->gb_cart + 0x134, "DONKEYKONGLAND 3", 16) == 0))
		sgb_hack = 1;
	state->divcount = 4;
}

void megaduck_machine_reset(running_machine *machine)
{
	gb_machine_state *state = gb_get_state(machine);
	// Maps the cartridge as well, so no gb_map_base call and no boot ROM follow here.
	gb_init(machine);
	(void)state;
	gb_video_reset(machine, GB_VIDEO_DMG);
}
