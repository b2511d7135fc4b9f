// c128.cpp - the C128 machine: the MMU 8722 and the memory views it selects
// for the Z80 and the 8502, the processor switch, the C64 mode with its
// PLA-style map, the 8502's I/O area, the VIC-II's view; then the 8502
// port, the CIA and serial-bus wiring with the fast serial port, the
// interrupts, the per-frame display switch and the system initialisation.
#include "drux/drivers/c128.h"
#include "drux/drivers/c64.h"
#include "drux/devices/cassette.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mos6526.h"
#include "emu/sound/sid6581.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/vdc8563.h"
#include "emu/video/vic6567.h"

#include <cstring>

// Turns MMU register bytes into memory views. A register write lands in c128_mmu, c128_bankswitch
// rebuilds the bank pointers for the processor that MCR bit 0 selects, and the write handlers
// store through c128_ram or bank 0 while reads follow the banks. In C64 mode the 8502 port and the
// cartridge lines pick the map instead. The init functions carve the ROM, RAM and colour pointers
// out of the "maincpu" region and find the chips, so they must run before the reset and before any
// handler. The serial, interrupt and tape callbacks share line levels remembered between calls.
uint8_t *c128_basic, *c128_editor, *c128_z80_rom, *c128_kernal, *c128_internal_function, *c128_external_function,
	*c128_chargen, *c128_vicaddr;
uint8_t c128_mmu[11];
// The target of writes to the selected bank. It is null when that bank lies beyond the fitted RAM,
// so test it before storing; reads use ram_view instead.
uint8_t *c128_ram;
// All are byte offsets. c128_ram_bottom is the first address above the bottom common area, 0 when
// there is none; c128_ram_top is the first address of the top one, 0x10000 when there is none.
int32_t c128_va1617, c128_ram_bottom, c128_ram_top = 0x10000, c128_zp, c128_stack = 0x100;
int32_t c128_c64mode, c128_cpu, c128_io_enabled;

namespace {

// Indexes into c128_mmu. The unnamed entries 1 to 4 hold the preset configurations that a write to
// 0xFF01-0xFF04 copies into CR.
enum { CR = 0, MCR = 5, RCR = 6, P0L = 7, P0H = 8, P1L = 9, P1H = 10 };

// The chips, found once per system start.
struct c128_devices
{
	running_device *z80, *m8502, *vic, *vdc, *sid, *cia0, *cia1, *iec, *cassette, *screen;
	address_space *space8502;
};
c128_devices chips;

// The selected bank whatever the fitted RAM (reads always find memory there).
uint8_t *ram_view;
uint32_t ram_offset;
// What is mapped at 0xD000 and 0xFF00 right now, so that handlers are installed only on a change.
// They must agree with the real map, which is why common_init clears them for a new machine.
bool io_installed, ff00_installed;
// No real port or line value is -1, so the first C64 map is always built.
int old_port = -1, old_game = -1, old_exrom = -1;

// Machine variables of the wiring.
uint8_t c128_port_data;
// irq_level is the level last sent to the 8502, while vic_irq is only the VIC-II's share of it.
int vic_irq, irq_level, nmi_level;
uint8_t c128_keyline[3] = { 0xff, 0xff, 0xff };
int cnt_level = 1, sp_level = 1, data_out;
// -1 matches neither switch position, which makes the first frame set up the display.
int display_switch = -1;
emu_timer *tape_timer;

const uint32_t common_sizes[4] = { 0x400, 0x1000, 0x2000, 0x4000 };

uint32_t special(running_machine *machine) { return input_port_read_by_tag_or_default(machine, "SPECIAL", 0); }

uint8_t port_pins() { return uint8_t(device_get_info_int(chips.m8502, CPUINFO_M6510_PORT)); }

void compute_ram()
{
	// CR bits 6-7 become address bits 16-17 and RCR bits 4-5 become bits 18-19. CR 0x40 gives
	// 0x10000, and RCR 0x10 adds 0x40000. The largest offset, 0xF0000, still lies below the ROMs
	// at 0x100000.
	ram_offset = (uint32_t(c128_mmu[CR] & 0xc0) << 10) | (uint32_t(c128_mmu[RCR] & 0x30) << 14);
	ram_view = c64_memory + ram_offset;
	c128_ram = ram_view;
	c128_va1617 = int32_t(c128_mmu[RCR] & 0xc0) << 10;
}

uint32_t fitted_ram(running_machine *machine)
{
	switch (special(machine) & 6)
	{
		case 0: return 0x20000;
		case 2: return 0x40000;
		default: return 0x100000;
	}
}

// With 128 KiB fitted, CR 0x80 selects offset 0x20000, which is not below 0x20000, so writes are
// dropped. Call this after compute_ram, which sets c128_ram again without looking at the fitted
// size.
void limit_ram(running_machine *machine) { c128_ram = ram_offset < fitted_ram(machine) ? ram_view : nullptr; }

void set_bank(running_machine *machine, const char *tag, uint8_t *base) { memory_set_bankptr(machine, tag, base); }

void install_io(bool on)
{
	// c128_write_d000 tests this flag, so writes switch between chips and RAM together with the
	// reads. A caller that turns I/O off must also point bank13 at something, since only the
	// mapping is changed here.
	c128_io_enabled = on ? 1 : 0;
	if (on == io_installed)
		return;
	if (on)
		memory_install_handler8(chips.space8502, 0xd000, 0xdfff, 0, 0, c128_read_io, "c128_read_io", nullptr,
		                        nullptr, 0);
	else
		memory_install_bank(chips.space8502, 0xd000, 0xdfff, 0, 0, "bank13", nullptr);
	io_installed = on;
}

// RAM at a: bank 0 in the top common area, else the selected bank.
uint8_t *ram_at(uint32_t a) { return (a >= uint32_t(c128_ram_top) ? c64_memory : ram_view) + a; }

void write_ram(offs_t a, uint8_t data)
{
	if (c128_ram != nullptr)
		c128_ram[a] = data;
}

void write_below_top(offs_t a, uint8_t data)
{
	// The common area on top is tested first, so it stays writable even when the selected bank is
	// not fitted.
	if (a >= offs_t(c128_ram_top))
		c64_memory[a] = data;
	else if (c128_ram != nullptr)
		c128_ram[a] = data;
}

uint8_t *colour_cell(uint32_t o)
{
	if (c128_c64mode)
		return &c64_colorram[o & 0x3ff];
	// In C128 mode port pins 0-1 choose one of four 1 KiB colour banks: pins 2 with offset 5 reach
	// cell 0x805. C64 mode stays in the first bank.
	return &c64_colorram[((port_pins() & 3u) << 10) | (o & 0x3ff)];
}

void drive_irq(int level)
{
	// The VIC-II and the first CIA share this line and report separately. Comparing with the last
	// level keeps a second report of the same state from being queued again.
	if (level != irq_level)
	{
		cpu_queue_input_line(chips.m8502, INPUT_LINE_IRQ0, level);
		irq_level = level;
	}
}

void drive_fast_serial()
{
	if (chips.iec == nullptr)
		return;
	// When MCR bit 3 is set, the CIA's CNT and SP levels go out on SRQ and DATA; otherwise both
	// are released to 1. DATA is also pulled low while data_out is 1. MCR writes come here because
	// a change of direction must reach the bus without waiting for a CIA edge.
	const bool fsdir = (c128_mmu[MCR] & 0x08) != 0;
	cbm_iec_srq_w(chips.iec, chips.cia1, fsdir ? (cnt_level & 1) : 1);
	cbm_iec_data_w(chips.iec, chips.cia1, (data_out == 0) && (fsdir ? sp_level : 1));
}

void tape_tick(running_machine *, void *, int32_t)
{
	if (chips.cassette != nullptr && chips.cia0 != nullptr)
		mos6526_flag_w(chips.cia0, cassette_input(chips.cassette) > 0.0 ? 1 : 0);
}

void find_chips(running_machine *machine)
{
	chips.z80 = machine_find_device(machine, "maincpu");
	chips.m8502 = machine_find_device(machine, "m8502");
	chips.vic = machine_find_device(machine, "vic2e");
	chips.vdc = machine_find_device(machine, "vdc8563");
	chips.sid = machine_find_device(machine, "sid6581");
	chips.cia0 = machine_find_device(machine, "cia_0");
	chips.cia1 = machine_find_device(machine, "cia_1");
	chips.iec = machine_find_device(machine, "iec");
	chips.cassette = machine_find_device(machine, "cassette");
	chips.screen = machine->primary_screen;
	chips.space8502 = device_get_space(chips.m8502, ADDRESS_SPACE_PROGRAM);
}

void common_init(running_machine *machine, int pal)
{
	// Has to come first: the rastering calls at the end use the chips found here.
	find_chips(machine);
	c64_tape_on = 1;
	c64_pal = pal;
	c64_ultimax = 0;
	c64_cia1_on = 1;
	// Both cartridge lines are active low, so 1 means no cartridge.
	c64_game = c64_exrom = 1;
	uint8_t *region = memory_region_base(machine, "maincpu");
	c64_memory = region;
	c128_basic = region + 0x100000;
	c64_basic = region + 0x108000;
	c64_kernal = region + 0x10a000;
	c128_editor = region + 0x10c000;
	c128_z80_rom = region + 0x10d000;
	c128_kernal = region + 0x10e000;
	c128_internal_function = region + 0x110000;
	c128_external_function = region + 0x118000;
	c64_chargen = region + 0x120000;
	c128_chargen = region + 0x121000;
	c64_colorram = region + 0x122000;
	// The cartridge code fills and maps these; the ROM set leaves this part of the region free.
	c64_roml = region + 0x123000;
	c64_romh = region + 0x125000;
	c64_vicaddr = c128_vicaddr = c64_memory;
	c128_c64mode = 0;
	vic_irq = irq_level = nmi_level = 0;
	c128_port_data = 0;
	c128_keyline[0] = c128_keyline[1] = c128_keyline[2] = 0xff;
	cnt_level = sp_level = 1;
	data_out = 0;
	display_switch = -1;
	io_installed = ff00_installed = false;
	old_port = old_game = old_exrom = -1;
	// Until the 8502 view is first built, every 8502 bank reads bank-0 RAM.
	static const struct { const char *tag; uint32_t at; } banks[] = {
		{ "bank1", 0x0000 }, { "bank2", 0x0100 }, { "bank3", 0x0200 },  { "bank4", 0x0400 },
		{ "bank5", 0x1000 }, { "bank6", 0x2000 }, { "bank7", 0x4000 },  { "bank8", 0x8000 },
		{ "bank9", 0xa000 }, { "bank12", 0xc000 }, { "bank13", 0xd000 }, { "bank14", 0xe000 },
		{ "bank15", 0xff00 }, { "bank16", 0xff05 },
	};
	for (const auto &b : banks)
		set_bank(machine, b.tag, c64_memory + b.at);
	// Only allocated here. The 8502 port write arms it when the cassette motor starts.
	tape_timer = timer_alloc(machine, tape_tick, nullptr, __FILE__, __LINE__, "c64_tape_timer");
	vic2_set_rastering(chips.vic, pal ? 1 : 0);
	vdc8563_set_rastering(chips.vdc, pal ? 0 : 1);
}

} // anonymous namespace

/* ----- processor choice and the views ----- */

void c128_bankswitch_z80(running_machine *machine)
{
	// Computes the offset before bank11 uses ram_view; limit_ram follows at the end to settle
	// whether writes reach the bank.
	compute_ram();
	set_bank(machine, "bank10", c128_z80_rom);
	set_bank(machine, "bank11", ram_view + 0x1000);
	limit_ram(machine);
}

void c128_bankswitch_128(running_machine *machine, int force)
{
	c128_c64mode = (c128_mmu[MCR] & 0x40) ? 1 : 0;
	if (c128_c64mode)
	{
		// C64 mode sees bank 0 alone. With the top at 0x10000 no address counts as common, so
		// every RAM write goes through c128_ram, which is bank 0 as well.
		c128_va1617 = 0;
		c128_ram_bottom = 0;
		c128_ram_top = 0x10000;
		ram_offset = 0;
		ram_view = c128_ram = c64_memory;
		static const struct { const char *tag; uint32_t at; } low[] = {
			{ "bank1", 0x0000 }, { "bank2", 0x0100 }, { "bank3", 0x0200 }, { "bank4", 0x0400 },
			{ "bank5", 0x1000 }, { "bank6", 0x2000 }, { "bank7", 0x4000 }, { "bank12", 0xc000 },
		};
		for (const auto &b : low)
			set_bank(machine, b.tag, c64_memory + b.at);
		// C64 mode hides the MMU at 0xFF00: the C64 KERNAL has code there.
		if (ff00_installed)
		{
			memory_install_bank(chips.space8502, 0xff00, 0xff04, 0, 0, "bank15", nullptr);
			ff00_installed = false;
		}
		c128_bankswitch_64(machine, force);
		return;
	}
	const uint8_t cr = c128_mmu[CR], rcr = c128_mmu[RCR];
	compute_ram();
	set_bank(machine, "bank1", c64_memory + c128_zp);
	set_bank(machine, "bank2", c64_memory + c128_stack);

	// RCR bits 0-1 give one size for both common areas, and bits 2 and 3 switch on the bottom and
	// the top one. RCR 0x05 makes 0x0000-0x0FFF common.
	const uint32_t common = common_sizes[rcr & 3];
	c128_ram_bottom = (rcr & 0x04) ? int32_t(common) : 0;
	const uint32_t bottom = uint32_t(c128_ram_bottom);
	static const struct { const char *tag; uint32_t at; } low[] = {
		{ "bank3", 0x0200 }, { "bank4", 0x0400 }, { "bank5", 0x1000 }, { "bank6", 0x2000 },
	};
	// A bank that starts below the common limit reads bank 0. The starts match the four sizes, so
	// no bank straddles the limit: with 0x1000, bank3 and bank4 are common and bank5 already
	// follows the selected bank.
	for (const auto &b : low)
		set_bank(machine, b.tag, (bottom > b.at ? c64_memory : ram_view) + b.at);

	set_bank(machine, "bank7", (cr & 0x02) ? ram_view + 0x4000 : c128_basic);
	switch ((cr >> 2) & 3)
	{
		case 0: set_bank(machine, "bank8", c128_basic + 0x4000); set_bank(machine, "bank9", c128_basic + 0x6000); break;
		case 1:
			set_bank(machine, "bank8", c128_internal_function);
			set_bank(machine, "bank9", c128_internal_function + 0x2000);
			break;
		case 2:
			set_bank(machine, "bank8", c128_external_function);
			set_bank(machine, "bank9", c128_external_function + 0x2000);
			break;
		default: set_bank(machine, "bank8", ram_view + 0x8000); set_bank(machine, "bank9", ram_view + 0xa000); break;
	}
	// RCR 0x09 gives 0x10000 - 0x1000 = 0xF000. This must be set before the upper banks are
	// chosen, because ram_at compares against it.
	c128_ram_top = (rcr & 0x08) ? int32_t(0x10000 - common) : 0x10000;

	// In C128 mode the MMU answers at 0xFF00-0xFF04 in every configuration, so code can always
	// switch banks there. Bank16 therefore starts at 0xFF05.
	if (!ff00_installed)
	{
		memory_install_handler8(chips.space8502, 0xff00, 0xff04, 0, 0, c128_mmu8722_ff00_r, "c128_mmu8722_ff00_r",
		                        nullptr, nullptr, 0);
		ff00_installed = true;
	}
	// CR bit 0 clear means I/O. It is settled before the switch below, where bank13 gets a pointer
	// only if CR bit 0 is set and the range is a bank again.
	install_io((cr & 0x01) == 0);

	switch ((cr >> 4) & 3)
	{
		case 0:
			set_bank(machine, "bank12", c128_editor);
			if (cr & 1)
				set_bank(machine, "bank13", c128_chargen);
			set_bank(machine, "bank14", c128_kernal);
			// Bank16 begins at 0xFF05, and 0xFF05 - 0xE000 = 0x1F05 into the KERNAL. The function
			// ROMs are counted from 0xC000, which makes it 0x3F05 for them.
			set_bank(machine, "bank16", c128_kernal + 0x1f05);
			break;
		case 1:
		case 2:
		{
			uint8_t *rom = ((cr >> 4) & 3) == 1 ? c128_internal_function : c128_external_function;
			set_bank(machine, "bank12", rom);
			if (cr & 1)
				set_bank(machine, "bank13", rom + 0x1000);
			set_bank(machine, "bank14", rom + 0x2000);
			set_bank(machine, "bank16", rom + 0x3f05);
			break;
		}
		default:
			set_bank(machine, "bank12", ram_at(0xc000));
			if (cr & 1)
				set_bank(machine, "bank13", ram_at(0xd000));
			set_bank(machine, "bank14", ram_at(0xe000));
			set_bank(machine, "bank16", ram_at(0xff05));
			break;
	}
	limit_ram(machine);
}

void c128_bankswitch_64(running_machine *machine, int force)
{
	if (!c128_c64mode)
		return;
	const int p = port_pins() & 7;
	// Each 8502 port write ends up here, so the map is rebuilt only when the three port bits or a
	// cartridge line changed, or when the caller forces it.
	if (p == old_port && c64_exrom == old_exrom && c64_game == old_game && !force)
		return;
	const int loram = p & 1, hiram = (p >> 1) & 1, charen = (p >> 2) & 1;
	const int game = c64_game, exrom = c64_exrom;

	set_bank(machine, "bank8",
	         ((game == 0 && exrom == 1) || (loram && hiram && exrom == 0)) ? c64_roml : c64_memory + 0x8000);
	if (exrom == 0 || (game == 0 && hiram))
		set_bank(machine, "bank9", c64_romh);
	else if (loram && hiram)
		set_bank(machine, "bank9", c64_basic);
	else
		set_bank(machine, "bank9", c64_memory + 0xa000);

	// Port value 7 shows I/O and 3 shows the character ROM. Value 4 shows RAM, because with LORAM
	// and HIRAM both low CHAREN has no effect. A cartridge with GAME low and EXROM high forces
	// I/O.
	if ((game == 0 && exrom == 1) || (charen && (loram || hiram)))
		install_io(true);
	else
	{
		install_io(false);
		set_bank(machine, "bank13", (!charen && (loram || hiram)) ? c64_chargen : c64_memory + 0xd000);
	}

	// The three banks are slices of one 8 KiB block, cut at 0xFF00 and 0xFF05 for the MMU window
	// of C128 mode. They have to move together.
	if (game == 0 && exrom == 1)
	{
		set_bank(machine, "bank14", c64_romh);
		set_bank(machine, "bank15", c64_romh + 0x1f00);
		set_bank(machine, "bank16", c64_romh + 0x1f05);
	}
	else if (hiram)
	{
		set_bank(machine, "bank14", c64_kernal);
		set_bank(machine, "bank15", c64_kernal + 0x1f00);
		set_bank(machine, "bank16", c64_kernal + 0x1f05);
	}
	else
	{
		set_bank(machine, "bank14", c64_memory + 0xe000);
		set_bank(machine, "bank15", c64_memory + 0xff00);
		set_bank(machine, "bank16", c64_memory + 0xff05);
	}
	old_port = p;
	old_exrom = exrom;
	old_game = game;
}

void c128_bankswitch(running_machine *machine, int force)
{
	const int want = c128_mmu[MCR] & 1;
	// No change of processor: only the running one's view is rebuilt, and the halt lines stay as
	// they are.
	if (want == c128_cpu)
	{
		if (want == 0)
			c128_bankswitch_z80(machine);
		else
			c128_bankswitch_128(machine, force);
		return;
	}
	if (want == 0)
	{
		c128_bankswitch_z80(machine);
		cpu_queue_input_line(chips.z80, HALT_LINE, CLEAR_LINE);
		cpu_queue_input_line(chips.m8502, HALT_LINE, ASSERT_LINE);
	}
	else
	{
		// The view is built, and forced, before the 8502 is released, so its first fetch already
		// sees the right memory.
		c128_bankswitch_128(machine, 1);
		cpu_queue_input_line(chips.z80, HALT_LINE, ASSERT_LINE);
		cpu_queue_input_line(chips.m8502, HALT_LINE, CLEAR_LINE);
		// A program counter of 0 is replaced by 0x1100 as the start address. With any other value
		// the 8502 resumes where it was halted.
		if (device_get_info_int(chips.m8502, CPUINFO_REGISTER + REG_GENPC) == 0)
			cpu_write_register(chips.m8502, CPUINFO_REGISTER + REG_GENPC, 0x1100);
	}
	c128_cpu = want;
}

/* ----- the MMU registers ----- */

void c128_mmu8722_port_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	// The registers repeat every 16 bytes.
	const unsigned n = offset & 0x0f;
	switch (n)
	{
		case CR:
		case RCR:
			c128_mmu[n] = data;
			c128_bankswitch(machine, 0);
			break;
		// Stored without effect for now. The high page bytes count only when the matching low byte
		// is written, so software writes high first.
		case 1: case 2: case 3: case 4: case P0H: case P1H:
			c128_mmu[n] = data;
			break;
		case MCR:
			c128_mmu[n] = data;
			c128_bankswitch(machine, 0);
			drive_fast_serial();
			break;
		case P0L:
			c128_mmu[n] = data;
			c128_zp = int32_t((((c128_mmu[P0H] & 0x0f) << 8) | data) << 8);
			break;
		case P1L:
			c128_mmu[n] = data;
			// P1H 0x01 and then P1L 0x20 give ((0x01 << 8) | 0x20) << 8 = 0x12000. The rebuild
			// that follows points bank2 there.
			c128_stack = int32_t((((c128_mmu[P1H] & 0x0f) << 8) | data) << 8);
			c128_bankswitch(machine, 0);
			break;
		default: break;
	}
}

uint8_t c128_mmu8722_port_r(address_space *space, offs_t offset)
{
	const unsigned n = offset & 0x0f;
	if (n == MCR)
	{
		// Not simply the stored byte: bits 1-2 read as 1, bits 4 and 5 drop while GAME and EXROM
		// are low, and bit 7 drops while SPECIAL bit 4 is set.
		uint8_t v = c128_mmu[MCR] | 0x06;
		if (c64_game == 0)
			v &= uint8_t(~0x10);
		if (c64_exrom == 0)
			v &= uint8_t(~0x20);
		if (special(space->machine) & 0x10)
			v &= uint8_t(~0x80);
		return v;
	}
	// Register 11 has no entry in c128_mmu, whose last index is 10. Its value follows the fitted
	// RAM, by the same SPECIAL bits that fitted_ram tests.
	if (n == 11)
	{
		switch (special(space->machine) & 6)
		{
			case 0: return 0x2f;
			case 2: return 0x4f;
			default: return 0x0f;
		}
	}
	if (n < 11)
		return c128_mmu[n];
	return 0xff;
}

uint8_t c128_mmu8722_ff00_r(address_space *, offs_t offset) { return c128_mmu[offset % 5]; }

void c128_write_ff00(address_space *space, offs_t offset, uint8_t data)
{
	if (c128_c64mode)
	{
		// The MMU is hidden in C64 mode, so the byte goes to the RAM at that address.
		c64_memory[0xff00 + offset] = data;
		return;
	}
	// Only 0xFF00 uses the data. A write to 0xFF01-0xFF04 ignores it and copies that preset into
	// CR, so 0xFF02 loads c128_mmu[2].
	c128_mmu[CR] = offset == 0 ? data : c128_mmu[offset % 5];
	c128_bankswitch(space->machine, 0);
}

/* ----- writes through the views ----- */

void c128_write_0000(address_space *, offs_t offset, uint8_t data) { write_ram(offset, data); }
void c128_write_1000(address_space *, offs_t offset, uint8_t data) { write_ram(0x1000 + offset, data); }
void c128_write_4000(address_space *, offs_t offset, uint8_t data) { write_ram(0x4000 + offset, data); }
void c128_write_8000(address_space *, offs_t offset, uint8_t data) { write_ram(0x8000 + offset, data); }
void c128_write_a000(address_space *, offs_t offset, uint8_t data) { write_ram(0xa000 + offset, data); }
void c128_write_c000(address_space *, offs_t offset, uint8_t data) { write_below_top(0xc000 + offset, data); }
void c128_write_e000(address_space *, offs_t offset, uint8_t data) { write_below_top(0xe000 + offset, data); }
void c128_write_ff05(address_space *, offs_t offset, uint8_t data) { write_below_top(0xff05 + offset, data); }

void c128_write_d000(address_space *space, offs_t o, uint8_t data)
{
	// With I/O off the same addresses are RAM, and the top common area still applies.
	if (!c128_io_enabled)
	{
		write_below_top(0xd000 + o, data);
		return;
	}
	if (o < 0x400)
		vic2_port_w(chips.vic, o & 0x3ff, data);
	else if (o < 0x500)
		sid6581_w(chips.sid, o & 0x3f, data);
	else if (o < 0x600)
		c128_mmu8722_port_w(space, o & 0xff, data);
	else if (o < 0x800)
		vdc8563_port_w(chips.vdc, o & 0xff, data);
	else if (o < 0xc00)
		*colour_cell(o) = data | 0xf0;
	else if (o < 0xd00)
		mos6526_w(chips.cia0, o, data);
	else if (o < 0xe00)
		mos6526_w(chips.cia1, o, data);
}

uint8_t c128_read_io(address_space *space, offs_t o)
{
	if (o < 0x400)
		return vic2_port_r(chips.vic, o & 0x3ff);
	if (o < 0x500)
		return sid6581_r(chips.sid, o & 0xff);
	if (o < 0x600)
		return c128_mmu8722_port_r(space, o & 0xff);
	if (o < 0x800)
		return vdc8563_port_r(chips.vdc, o & 0xff);
	if (o < 0xc00)
		return *colour_cell(o);
	if (o < 0xd00)
	{
		const bool swap = (input_port_read_by_tag_or_default(space->machine, "CTRLSEL", 0) & 0x80) != 0;
		// The joystick mask is handed to the CIA just before the read, so that mos6526_r already
		// works with it. CTRLSEL bit 7 swaps the two sticks.
		if (o == 0xc00)
			mos6526_set_port_mask_value(chips.cia0, 0, swap ? cbm_joy_a : cbm_joy_b);
		else if (o == 0xc01)
			mos6526_set_port_mask_value(chips.cia0, 1, swap ? cbm_joy_b : cbm_joy_a);
		return mos6526_r(chips.cia0, o);
	}
	if (o < 0xe00)
		return mos6526_r(chips.cia1, o);
	return 0xff;
}

/* ----- the VIC-II's view ----- */

int c128_dma_read(running_machine *, int offset)
{
	if (c128_c64mode)
	{
		// With GAME low and EXROM high the VIC-II sees RAM below 0x3000 and the cartridge's high
		// ROM above.
		if (c64_game == 0 && c64_exrom == 1)
			return offset < 0x3000 ? c64_memory[offset] : c64_romh[offset & 0x1fff];
		// The character ROM appears at 0x1000 and 0x9000 of the bank. Base 0x8000 with offset
		// 0x1800 is 0x9800, masked to 0x1000, so it reads c64_chargen[0x800]; base 0x4000 with
		// offset 0x1000 is 0x5000 and reads RAM.
		if (((c64_vicaddr - c64_memory + offset) & 0x7000) == 0x1000)
			return c64_chargen[offset & 0xfff];
		return c64_vicaddr[offset];
	}
	// In C128 mode port pin 2 must also be low. The mask ignores the bits that c128_va1617 adds,
	// so the ROM appears in any 64 KiB bank.
	if (!(port_pins() & 0x04) && ((c128_vicaddr - c64_memory + offset) & 0x7000) == 0x1000)
		return c128_chargen[offset & 0xfff];
	return c128_vicaddr[offset];
}

int c128_dma_read_color(running_machine *, int offset) { return *colour_cell(uint32_t(offset)) & 0x0f; }

/* ----- start and reset ----- */

void c128_machine_start(running_machine *machine)
{
	if (c128_c64mode)
		c128_bankswitch_64(machine, 1);
}

void c128_machine_reset(running_machine *machine)
{
	c128_c64mode = 0;
	c64_vicaddr = c128_vicaddr = c64_memory;
	std::memset(c128_mmu, 0, sizeof(c128_mmu));
	// Bit 0 is clear, so the Z80 runs first, and bit 6 is clear, so the machine leaves C64 mode.
	c128_mmu[MCR] = 0x38;
	c128_mmu[P1H] = 0x01;
	c128_cpu = 0;
	c128_zp = 0;
	c128_stack = 0x100;
	// c128_cpu already equals the wanted processor, so this builds the Z80 view without touching
	// the halt lines. That is why both are set explicitly below.
	c128_bankswitch(machine, 1);
	cpu_queue_input_line(chips.z80, HALT_LINE, CLEAR_LINE);
	cpu_queue_input_line(chips.m8502, HALT_LINE, ASSERT_LINE);
}

/* ----- the 8502 port ----- */

void c128_m8502_port_write(running_device *device, uint8_t direction, uint8_t data)
{
	running_machine *machine = device->machine;
	// Output bits take the new data and input bits keep the last value driven. The next line then
	// raises bits 0-2 wherever they are inputs, so direction 0 leaves all three high.
	c128_port_data = uint8_t((data & direction) | (c128_port_data & ~direction));
	c128_port_data |= uint8_t(~direction & 0x07);
	if (c64_tape_on && chips.cassette != nullptr)
	{
		if (direction & 0x08)
			cassette_output(chips.cassette, (c128_port_data & 0x08) ? -11599.0 : 11599.0);
		if (direction & 0x20)
		{
			// The motor bit is active low. Starting the motor also starts tape_tick at 44100 Hz,
			// which feeds the tape level to the first CIA's FLAG pin; stopping it ends the
			// sampling.
			if (!(c128_port_data & 0x20))
			{
				cassette_change_state(chips.cassette, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
				timer_arm(tape_timer, attotime_zero, 0, attotime_in_hz(44100));
			}
			else
			{
				cassette_change_state(chips.cassette, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
				timer_set_enabled(tape_timer, 0);
			}
		}
	}
	c128_bankswitch_64(machine, 0);
	// RAM under the port holds what the 8502 reads there
	c64_memory[0] = direction;
	c64_memory[1] = uint8_t((c128_m8502_port_read(device, direction) & ~direction) | (data & direction));
}

uint8_t c128_m8502_port_read(running_device *device, uint8_t)
{
	uint8_t data = c128_port_data;
	// Bit 4 reads low while the cassette is in any state but stopped.
	if (chips.cassette != nullptr && (cassette_get_state(chips.cassette) & CASSETTE_MASK_UISTATE) != CASSETTE_STOPPED)
		data &= uint8_t(~0x10);
	else
		data |= 0x10;
	if (special(device->machine) & 0x20)
		data &= uint8_t(~0x40);
	else
		data |= 0x40;
	return data;
}

/* ----- CIAs and the serial bus ----- */

uint8_t c128_cia0_port_a_r(running_device *device, uint32_t)
{
	// The keyboard matrix is read crosswise: this port sees the keys on the lines that port B
	// drives, and port B those on port A's.
	return cbm_kbd_read_pb(device->machine, mos6526_get_port_b_output(device));
}

uint8_t c128_cia0_port_b_r(running_device *device, uint32_t)
{
	uint8_t v = cbm_kbd_read_pa(device->machine, mos6526_get_port_a_output(device));
	// The VIC-IIe's three K lines select the extra key rows when low. Pressed keys are 0 bits, so
	// the rows are combined with AND.
	if (!vic2e_k0_r(chips.vic))
		v &= c128_keyline[0];
	if (!vic2e_k1_r(chips.vic))
		v &= c128_keyline[1];
	if (!vic2e_k2_r(chips.vic))
		v &= c128_keyline[2];
	return v;
}

void c128_cia0_port_b_w(running_device *, uint32_t, uint8_t data) { vic2_lightpen_write(chips.vic, data & 0x10); }

void c128_cia0_cnt_w(running_device *, int level)
{
	// Kept even while fast output is off, so that a later MCR write can put the current level on
	// the bus.
	cnt_level = level;
	if (chips.iec != nullptr)
		cbm_iec_srq_w(chips.iec, chips.cia1, (c128_mmu[MCR] & 0x08) ? (level & 1) : 1);
}

void c128_cia0_sp_w(running_device *, int level)
{
	sp_level = level;
	if (chips.iec != nullptr)
		cbm_iec_data_w(chips.iec, chips.cia1, (data_out == 0) && ((c128_mmu[MCR] & 0x08) ? level : 1));
}

void c128_cia1_port_a_w(running_device *device, uint32_t, uint8_t v)
{
	static const uint32_t bases[4] = { 0xc000, 0x8000, 0x4000, 0x0000 };
	// Remembered because a change of SP or of the serial direction has to work out DATA again
	// without a write to this port.
	data_out = (v >> 5) & 1;
	if (chips.iec != nullptr)
	{
		const int fast = (c128_mmu[MCR] & 0x08) ? sp_level : 1;
		cbm_iec_data_w(chips.iec, device, (!(v & 0x20)) && fast);
		cbm_iec_clk_w(chips.iec, device, !(v & 0x10));
		cbm_iec_atn_w(chips.iec, device, !(v & 0x08));
	}
	c64_vicaddr = c64_memory + bases[v & 3];
	// Port bits 2 choose base 0x4000; with c128_va1617 at 0x10000 the C128 view starts at 0x14000,
	// while the C64 view stays in bank 0.
	c128_vicaddr = c64_vicaddr + c128_va1617;
}

uint8_t c128_cia1_port_a_r(running_device *, uint32_t)
{
	uint8_t data = 0x3f;
	if (chips.iec != nullptr)
	{
		if (cbm_iec_clk_r(chips.iec))
			data |= 0x40;
		if (cbm_iec_data_r(chips.iec))
			data |= 0x80;
	}
	return data;
}

void c128_iec_srq_cb(running_device *, int level)
{
	// While MCR bit 3 is set this machine drives SRQ itself, so the bus level must not be fed back
	// into the CIA.
	if (c128_mmu[MCR] & 0x08)
		return;
	mos6526_flag_w(chips.cia0, level);
	mos6526_cnt_w(chips.cia0, level);
}

void c128_iec_data_cb(running_device *, int level)
{
	if (!(c128_mmu[MCR] & 0x08))
		mos6526_sp_w(chips.cia0, level);
}

/* ----- interrupts ----- */

void c128_vic_interrupt(running_machine *, int level)
{
	if (level == vic_irq)
		return;
	// The line stays asserted while either chip requests, so a VIC-II release cannot cancel a
	// pending CIA interrupt.
	drive_irq((level || mos6526_get_irq(chips.cia0)) ? 1 : 0);
	vic_irq = level;
}

void c128_cia0_interrupt(running_device *, int level) { drive_irq((level || vic_irq) ? 1 : 0); }

void c128_nmi(running_machine *machine)
{
	const int r = (special(machine) & 0x80) ? 1 : 0;
	const int c = mos6526_get_irq(chips.cia1) ? 1 : 0;
	// nmi_level is part of the test so that the release is sent once after the last request ends.
	// Later calls with nothing active then do nothing.
	if (r || c || nmi_level)
	{
		nmi_level = (r || c) ? 1 : 0;
		cpu_queue_input_line(chips.z80, NMI_LINE, nmi_level);
	}
}

void c128_cia1_interrupt(running_device *device, int) { c128_nmi(device->machine); }

/* ----- the frame ----- */

void c128_frame_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	// SPECIAL bit 7 is an input that raises no event of its own, so it is polled once a frame.
	c128_nmi(machine);
	const uint32_t sw = special(machine);
	const int rgbi = (sw & 0x08) ? 1 : 0;
	// Acts only when the switch moves. Exactly one of the two video chips has rastering on, and
	// the visible area follows it, with the VIC-II's size depending on c64_pal.
	if (rgbi != display_switch)
	{
		vic2_set_rastering(chips.vic, rgbi ? 0 : 1);
		vdc8563_set_rastering(chips.vdc, rgbi);
		if (rgbi)
			video_screen_set_visarea(chips.screen, 0, 655, 0, 215);
		else if (!c64_pal)
			video_screen_set_visarea(chips.screen, 0, 417, 0, 234);
		else
			video_screen_set_visarea(chips.screen, 0, 402, 0, 283);
		display_switch = rgbi;
	}
	cbm_kbd_scan(machine);
	if (sw & 0x40)
		cbm_keyline[1] |= 0x80;
	// Inverted because a set input bit means pressed, while the key lines are low for a pressed
	// key.
	c128_keyline[0] = uint8_t(~input_port_read_by_tag_or_default(machine, "KP0", 0));
	c128_keyline[1] = uint8_t(~input_port_read_by_tag_or_default(machine, "KP1", 0));
	c128_keyline[2] = uint8_t(~input_port_read_by_tag_or_default(machine, "KP2", 0));
}

/* ----- VIC-II callbacks and the screen ----- */

int c128_lightpen_x_cb(running_machine *machine)
{
	// Clearing bit 0 rounds down to an even position: 201 becomes 200.
	return int(input_port_read_by_tag_or_default(machine, "LIGHTX", 0) & ~1u);
}
int c128_lightpen_y_cb(running_machine *machine)
{
	return int(input_port_read_by_tag_or_default(machine, "LIGHTY", 0) & ~1u);
}
int c128_lightpen_button_cb(running_machine *machine)
{
	return int(input_port_read_by_tag_or_default(machine, "OTHER", 0) & 4);
}
int c128_rdy_cb(running_machine *machine) { return int(input_port_read_by_tag_or_default(machine, "CTRLSEL", 0) & 8); }

uint32_t c128_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	(void)screen;
	vdc8563_video_update(chips.vdc, bitmap, cliprect);
	vic2_video_update(chips.vic, bitmap, cliprect);
	return 0;
}

/* ----- system initialisation ----- */

void c128_init(running_machine *machine) { common_init(machine, 0); }
void c128pal_init(running_machine *machine) { common_init(machine, 1); }
