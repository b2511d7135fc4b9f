// pc8401a.cpp - the NEC PC-8401A-LS and PC-8500 portables: a Z80 with banked
// ROM and RAM, a uPD1990A clock, an 8255A, an 8251, a keyboard scanned by a
// 64 Hz timer, an I/O ROM cartridge, and (PC-8500) an SED1330 LCD and the
// MC6845 of the external CRT unit.
//
//   0000-7FFF "bank1": ROM 0-2 (read only), RAM 0000 or 8000 (mmr bits 0-3)
//   8000-BFFF "bank3": RAM 0000, 4000, 8000 (mmr bits 4-5)
//   C000-E7FF "bank4": RAM C000, or the CRT RAM in C000-DFFF (mmr bit 6)
//   E800-FFFF "bank5": RAM E800
//
//   PC-8500 I/O: 00-09 keyboard rows, 10 clock command, 20-21 8251, 30 mmr,
//   40 clock control and data, 60-61 SED1330, 70-71 keyboard strobe and
//   latch, 98-99 MC6845, B0-B3 I/O ROM, FC-FF 8255A.
#include "drux/drivers/pc8401a.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/machine/msm8251.h"
#include "drux/video/sed1330.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/upd1990a.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// Maps the Z80's memory windows from one register, latches key presses behind an interrupt, and
// ties the clock, serial, parallel and display chips to two machine configurations.
// pc8401a_machine_start has to run before the port handlers: it finds the clock, allocates the CRT
// RAM, fills the bank tables and applies mapping 0. From then on mmr_w remaps memory through
// pc8401a_bankswitch, and a state load calls the same function. The keyboard tick and the port 70
// and 71 handlers share key_strobe and key_latch. The port handlers are reached through the
// PC-8500's I/O map, while both machines share the memory map, start routine and key rows.
constexpr uint32_t CRT_RAM_SIZE = 0x2000;

// Both configurations have a single CPU, the "z80", so the machine's first CPU is the one whose
// program space gets remapped.
address_space *program_of(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// Rebuilds the four windows from the value passed in, not from the stored mmr, so callers may
// store the register before or after the call. The bank entries it selects must already be
// configured by pc8401a_machine_start. Bit 7 has no effect here. For example, 0x54 puts RAM 0000
// at 0000, RAM 4000 at 8000 and the CRT RAM at C000.
void pc8401a_bankswitch(running_machine *machine, uint8_t value)
{
	address_space *program = program_of(machine);
	// The RAM device is needed just for its size, which decides whether the fourth choice of the
	// 8000 window exists.
	running_device *ram = machine_find_device(machine, "druxram");

	// Bits 2-3 choose what kind of memory fills the low 32 KB; bits 0-1 matter only when they are
	// 0.
	switch ((value >> 2) & 3)
	{
		// ROM mode: bits 0-1 pick ROM 0, 1 or 2, and the value 3 leaves the window with neither
		// reads nor writes mapped.
		case 0:
			if ((value & 3) == 3)
				memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 1, 1, 1);
			else
			{
				// The bank is installed for reading alone, with a null write bank. The unmap call
				// that follows drops any write bank left by an earlier RAM mode; without it,
				// writes meant for ROM would still reach the bank.
				memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "bank1", nullptr);
				memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 0, 1, 1);
				memory_set_bank(machine, "bank1", value & 3);
			}
			break;
		case 1:
		case 2:
			// RAM needs the write side back as well, since ROM mode removed it, so the bank is
			// installed for both directions.
			memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "bank1", "bank1");
			// Entries 0-3 of bank1 belong to the ROM region and 4-5 to RAM, hence the offset of 3:
			// mode 1 gives entry 4 (RAM 0000) and mode 2 gives entry 5 (RAM 8000).
			memory_set_bank(machine, "bank1", ((value >> 2) & 3) + 3);
			break;
		// Mode 3 changes nothing in this window, so it keeps its previous mapping; the windows
		// below are still updated.
		default:
			logerror("0x0000-0x7fff = invalid\n");
			break;
	}

	// Bits 4-5 number the 16 KB block for 8000-BFFF. A value of 0x20 gives 2, which is RAM 8000,
	// so the window then shows the RAM that has its own address.
	const int window3 = (value >> 4) & 3;
	if (window3 < 3)
	{
		// The bank is installed again on each call because an earlier value of 3 may have left the
		// range unmapped.
		memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank3", "bank3");
		memory_set_bank(machine, "bank3", window3);
	}
	else if (druxram_get_size(ram) > 0x10000)
	{
		// the RAM past 64 KB
		memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank3", "bank3");
		// Entry 4 exists only when the RAM is larger than 64 KB, so the size test above must match
		// the one in pc8401a_machine_start. With 96 KB, this window shows RAM offsets 10000-13FFF.
		memory_set_bank(machine, "bank3", 4);
	}
	else
		memory_unmap_range(program, 0x8000, 0xbfff, 0, 0, 1, 1, 1);

	// Bit 6 swaps the CRT RAM into the address space so the CPU can reach it; the RAM underneath
	// keeps its contents and returns when the bit is cleared.
	if (value & 0x40)
	{
		// The CRT RAM is 0x2000 bytes and fills C000-DFFF exactly. The remaining 0x800 bytes up to
		// E7FF are unmapped, because leaving bank4 there would run past the end of the buffer.
		memory_install_bank(program, 0xc000, 0xdfff, 0, 0, "bank4", "bank4");
		memory_unmap_range(program, 0xe000, 0xe7ff, 0, 0, 1, 1, 1);
		memory_set_bank(machine, "bank4", 1);
	}
	else
	{
		// Installing over the full range also restores E000-E7FF, which the CRT mapping had
		// unmapped.
		memory_install_bank(program, 0xc000, 0xe7ff, 0, 0, "bank4", "bank4");
		memory_set_bank(machine, "bank4", 0);
	}

	// The top window is the same for every register value, so code and stack kept at E800-FFFF
	// survive any bank change.
	memory_install_bank(program, 0xe800, 0xffff, 0, 0, "bank5", "bank5");
	memory_set_bank(machine, "bank5", 0);
}

/* ----- keyboard ----- */

uint8_t key_latch;

// Scans the ten rows and raises one interrupt per strobe. While key_strobe is 1 the latch still
// follows the keys but no new interrupt is requested. A key still held after port 70 clears the
// strobe raises another on the next tick.
void pc8401a_keyboard_tick(running_device *timer, void *, int32_t)
{
	// The scan order decides which row wins: the loop does not stop at the first hit, so the latch
	// ends up with the last row that has a key down.
	static const char *const rows[10] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4",
		                                  "KEY5", "KEY6", "KEY7", "KEY8", "KEY9" };
	running_machine *machine = timer->machine;
	pc8401a_state *s = pc8401a_state_of(machine);
	bool pressed = false;
	for (const char *row : rows)
	{
		// A row at rest reads 0xff and a pressed key clears its bit. With A (KEY1, 0xfd) and Z
		// (KEY4, 0xfb) both held, the latch ends as 0xfb. The row number is not kept, so a reader
		// has to read the row ports to learn which key it was.
		const uint8_t data = uint8_t(input_port_read(machine, row));
		if (data != 0xff)
		{
			key_latch = data;
			pressed = true;
		}
	}
	// With no key down, both the strobe and the latch keep their values, so a short press is still
	// there for a program that polls late.
	if (!pressed)
		return;
	// The strobe must be tested before it is set below; the other way round, the interrupt would
	// never be requested.
	if (!s->key_strobe)
	{
		// The line is asserted and stays so until a write to port 71 clears it. The byte 0x28 goes
		// along as the vector; in Z80 interrupt mode 2 the vector is the low half of the handler
		// table address.
		cpu_queue_input_line_vector(machine->firstcpu, INPUT_LINE_IRQ0, ASSERT_LINE, 0x28);
		logerror("INTERRUPT\n");
	}
	s->key_strobe = 1;
}

/* ----- ports ----- */

uint8_t mmr_r(address_space *space, offs_t) { return pc8401a_state_of(space->machine)->mmr; }

// Applies a new mapping and records it. Both the port read and the state load take the mapping
// from s->mmr, so it must always describe the current map.
void mmr_w(address_space *space, offs_t, uint8_t data)
{
	pc8401a_state *s = pc8401a_state_of(space->machine);
	// Writing the value already in force skips the remapping, which would reinstall the same
	// banks. This relies on the stored value matching the map, as it does after start (0) and
	// after a load.
	if (data != s->mmr)
		pc8401a_bankswitch(space->machine, data);
	s->mmr = data;
}

// Puts levels on the clock's command and data pins. The chip acts on them when STB or CLK is
// pulsed through port 40, so this write comes first. For example, 0x0a sets C1 and data in, and
// clears C0 and C2.
void rtc_cmd_w(address_space *space, offs_t, uint8_t data)
{
	running_device *rtc = pc8401a_state_of(space->machine)->upd1990a;
	upd1990a_c0_w(rtc, data & 1);
	upd1990a_c1_w(rtc, (data >> 1) & 1);
	upd1990a_c2_w(rtc, (data >> 2) & 1);
	upd1990a_data_in_w(rtc, (data >> 3) & 1);
}

// Builds the status byte from levels the clock has already reported through its callbacks: the
// pulse line in bit 2 and the data line in bit 1. With both high the result is 6. The two levels
// must be 0 or 1, or they would spill into other bits.
uint8_t rtc_r(address_space *space, offs_t)
{
	pc8401a_state *s = pc8401a_state_of(space->machine);
	return uint8_t((s->rtc_tp << 2) | (s->rtc_data << 1));
}

// The write side of port 40 has its own bit layout, unrelated to the read side: bit 0 is output
// enable, bit 1 strobe and bit 2 clock. A program makes a pulse with two writes, for example 0x04
// and then 0x00 for the clock.
void rtc_ctrl_w(address_space *space, offs_t, uint8_t data)
{
	running_device *rtc = pc8401a_state_of(space->machine)->upd1990a;
	upd1990a_oe_w(rtc, data & 1);
	upd1990a_stb_w(rtc, (data >> 1) & 1);
	upd1990a_clk_w(rtc, (data >> 2) & 1);
}

// Bit 0 is the key strobe and bit 4 always reads 1, so the port gives 0x10 when idle and 0x11
// after a key press.
uint8_t port70_r(address_space *space, offs_t) { return uint8_t(pc8401a_state_of(space->machine)->key_strobe | 0x10); }
// The written byte is ignored; the write itself rearms the tick. It does not lower the interrupt
// line, which takes a write to port 71.
void port70_w(address_space *space, offs_t, uint8_t) { pc8401a_state_of(space->machine)->key_strobe = 0; }
// Reading the latch has no side effect: the strobe and the interrupt line stay as they are.
uint8_t port71_r(address_space *, offs_t) { return key_latch; }

// Lowers the interrupt line and overwrites the latch with the written byte. The strobe is
// untouched, so a program must also write port 70 before another key can interrupt.
void port71_w(address_space *space, offs_t, uint8_t data)
{
	cpu_queue_input_line(space->machine->firstcpu, INPUT_LINE_IRQ0, CLEAR_LINE);
	key_latch = data;
}

// Sets the 18-bit address in three pieces, high part first by port number. Writing 02, 34 and 56
// to B0, B1 and B2 gives 0x23456. Each case masks out just its own bits, so the order of the
// writes does not matter and one piece can be changed alone. A write to B3 has no effect, as that
// port is the data read.
void io_rom_addr_w(address_space *space, offs_t offset, uint8_t data)
{
	pc8401a_state *s = pc8401a_state_of(space->machine);
	switch (offset)
	{
		// Two bits are enough here, since the ROM region is 0x40000 bytes; the upper six bits of
		// the byte are dropped.
		case 0: s->io_addr = (s->io_addr & 0x0ffff) | (uint32_t(data & 3) << 16); break;
		case 1: s->io_addr = (s->io_addr & 0x300ff) | (uint32_t(data) << 8); break;
		case 2: s->io_addr = (s->io_addr & 0x3ff00) | data; break;
		default: break;
	}
}

// Reads the byte at the current address without advancing it, so a program sets the address again
// for the next byte. With no cartridge loaded the region keeps its 0xff fill.
uint8_t io_rom_data_r(address_space *space, offs_t)
{
	pc8401a_state *s = pc8401a_state_of(space->machine);
	// The mask holds the index within the 0x40000-byte region even when a loaded state supplies an
	// address with higher bits set.
	return memory_region_base(space->machine, "iorom")[s->io_addr & 0x3ffff];
}

/* ----- devices ----- */

void pc8401a_rtc_data_w(running_device *device, int level) { pc8401a_state_of(device->machine)->rtc_data = level; }
// The clock calls this when the pulse line changes; the level is kept until a program reads port
// 40.
void pc8401a_rtc_tp_w(running_device *device, int level) { pc8401a_state_of(device->machine)->rtc_tp = level; }

// The data line comes first and the pulse line second. Swapping them would exchange bits 1 and 2
// of the port 40 status.
const upd1990a_interface pc8401a_upd1990a_intf = { DEVCB_LINE(pc8401a_rtc_data_w), DEVCB_LINE(pc8401a_rtc_tp_w) };

// Port C reads as 0 and writes to it are dropped, so the 8255A answers on its ports without
// affecting the rest of the machine.
uint8_t pc8401a_ppi_pc_r(running_device *, uint32_t) { return 0; }
void pc8401a_ppi_pc_w(running_device *, uint32_t, uint8_t) {}

// Three input slots are followed by three output slots, in the order A, B, C. Just port C has
// handlers.
const i8255a_interface pc8401a_i8255a_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pc8401a_ppi_pc_r),
	                                           DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pc8401a_ppi_pc_w) };

// No callbacks are attached, so the serial chip is reached through ports 20 and 21 and signals
// nothing back to the driver.
const msm8251_interface pc8401a_msm8251_intf = { nullptr, nullptr, nullptr };

// The LCD controller fetches and stores its display memory through these two handlers, which the
// video code supplies. The tag must name the LCD screen, not the CRT's "screen2".
const sed1330_interface pc8500_sed1330_config = { "screen", DEVCB_HANDLER(pc8500_sed1330_vd_r),
	                                              DEVCB_HANDLER(pc8500_sed1330_vd_w) };

// The row callback is the one drawing hook; the slots around it are null, so nothing is prepared
// before a frame or finished after it. "screen2" is the raster screen that the PC-8500
// configuration adds.
const mc6845_interface pc8441a_mc6845_interface = { "screen2", 6, nullptr, pc8500_mc6845_update_row, nullptr,
	                                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };

/* ----- start ----- */

void pc8401a_machine_start(running_machine *machine)
{
	// Order matters in this routine: the CRT RAM must exist before bank4 points at it and before
	// it is registered for saving, and the banks must be configured before the first mapping.
	pc8401a_state *s = pc8401a_state_of(machine);
	s->upd1990a = machine_find_device(machine, "upd1990a");
	// No port drives chip select, so it is set once here; without it the clock would ignore the
	// commands from ports 10 and 40.
	upd1990a_cs_w(s->upd1990a, 1);
	// The buffer comes from the machine's resource pool, which frees it with the machine, so
	// nothing here releases it. It starts out as zeros.
	s->crt_ram = resource_pool_alloc_array_clear<uint8_t>(machine, CRT_RAM_SIZE, __FILE__, __LINE__);

	running_device *ram_device = machine_find_device(machine, "druxram");
	uint8_t *ram = druxram_get_ptr(ram_device);
	const uint32_t ram_size = druxram_get_size(ram_device);
	uint8_t *rom = memory_region_base(machine, "z80");

	// Entries 0-3 step through the 0x20000-byte ROM region in 32 KB blocks: entry 2, for example,
	// starts at 0x10000.
	memory_configure_bank(machine, "bank1", 0, 4, rom, 0x8000);
	// Entry 4 is RAM 0000 and entry 5 is RAM 8000. These numbers are tied to the offset of 3 in
	// pc8401a_bankswitch.
	memory_configure_bank(machine, "bank1", 4, 2, ram, 0x8000);
	// entries past the RAM are left out
	memory_configure_bank(machine, "bank3", 0, 4, ram, 0x4000);
	// Entry 4 is configured only when there is RAM past 64 KB for it to point at.
	if (ram_size > 0x10000)
		memory_configure_bank(machine, "bank3", 4, 1, ram + 0x10000, 0);
	// Bank4 and bank5 split the top 16 KB of the first 64 KB at E800. With bit 6 clear they form
	// one unbroken run of RAM from C000 to FFFF.
	memory_configure_bank(machine, "bank4", 0, 1, ram + 0xc000, 0);
	memory_configure_bank(machine, "bank4", 1, 1, s->crt_ram, 0);
	memory_configure_bank(machine, "bank5", 0, 1, ram + 0xe800, 0);
	// Every bank gets a valid entry first, because pc8401a_bankswitch installs a bank before it
	// selects the entry.
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank3", 0);
	memory_set_bank(machine, "bank4", 0);
	memory_set_bank(machine, "bank5", 0);

	// Mapping 0 is ROM 0 at 0000, RAM 0000 at 8000 and RAM C000 at C000.
	pc8401a_bankswitch(machine, 0);

	// The size is in bytes per element and the count is in elements, so the CRT RAM is 0x2000
	// items of 1 byte and each int is one item of 4. A wrong size would save part of a field or
	// run past it.
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "state->crt_ram", s->crt_ram, 1, CRT_RAM_SIZE },
		{ "state->rtc_data", &s->rtc_data, 4, 1 },
		{ "state->rtc_tp", &s->rtc_tp, 4, 1 },
		{ "state->mmr", &s->mmr, 1, 1 },
		{ "state->io_addr", &s->io_addr, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the clock's lines are shifted into the status byte
	state_require_bool(machine, s->rtc_data, "the pc8401a's clock data line");
	// A loaded level of 2, for example, would be shifted to 8 and show up in bit 3 of the status.
	state_require_bool(machine, s->rtc_tp, "the pc8401a's clock pulse line");
	// a load maps what the loaded register selects
	state_register_postload_callback(machine, [](running_machine *m, void *) {
		// This calls the bank switch directly, as mmr_w would find the register equal to its
		// stored value and skip the remapping.
		pc8401a_bankswitch(m, pc8401a_state_of(m)->mmr);
	}, nullptr);
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pc8401a_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xe7ff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xe800, 0xffff) AM_READWRITE_BANK("bank5")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8401a_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8500_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x00) AM_READ_PORT("KEY0")
	AM_RANGE(0x01, 0x01) AM_READ_PORT("KEY1")
	AM_RANGE(0x02, 0x02) AM_READ_PORT("KEY2")
	AM_RANGE(0x03, 0x03) AM_READ_PORT("KEY3")
	AM_RANGE(0x04, 0x04) AM_READ_PORT("KEY4")
	AM_RANGE(0x05, 0x05) AM_READ_PORT("KEY5")
	AM_RANGE(0x06, 0x06) AM_READ_PORT("KEY6")
	AM_RANGE(0x07, 0x07) AM_READ_PORT("KEY7")
	AM_RANGE(0x08, 0x08) AM_READ_PORT("KEY8")
	AM_RANGE(0x09, 0x09) AM_READ_PORT("KEY9")
	AM_RANGE(0x10, 0x10) AM_WRITE(rtc_cmd_w)
	AM_RANGE(0x20, 0x20) AM_DEVREADWRITE("msm8251", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x21, 0x21) AM_DEVREADWRITE("msm8251", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x30, 0x30) AM_READWRITE(mmr_r, mmr_w)
	AM_RANGE(0x40, 0x40) AM_READWRITE(rtc_r, rtc_ctrl_w)
	AM_RANGE(0x60, 0x60) AM_DEVREADWRITE("sed1330", sed1330_status_r, sed1330_data_w)
	AM_RANGE(0x61, 0x61) AM_DEVREADWRITE("sed1330", sed1330_data_r, sed1330_command_w)
	AM_RANGE(0x70, 0x70) AM_READWRITE(port70_r, port70_w)
	AM_RANGE(0x71, 0x71) AM_READWRITE(port71_r, port71_w)
	AM_RANGE(0x98, 0x98) AM_DEVWRITE("mc6845", mc6845_address_w)
	AM_RANGE(0x99, 0x99) AM_DEVREADWRITE("mc6845", mc6845_register_r, mc6845_register_w)
	AM_RANGE(0xb0, 0xb3) AM_WRITE(io_rom_addr_w)
	AM_RANGE(0xb3, 0xb3) AM_READ(io_rom_data_r)
	AM_RANGE(0xfc, 0xff) AM_DEVREADWRITE("i8255a", i8255a_r, i8255a_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PC84_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define PC84_NOKEY(mask)           PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(pc8401a)
	PORT_START("KEY0")
	PORT_BIT(0x80, 0x80, KEYBOARD) PORT_NAME("STOP")
	PORT_BIT(0x40, 0x40, KEYBOARD) PORT_NAME("SHIFT") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT)) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	PC84_NOKEY(0x3f)
	PORT_START("KEY1")
	PC84_KEY(0x80, "G", G) PC84_KEY(0x40, "F", F) PC84_KEY(0x20, "E", E) PC84_KEY(0x10, "D", D)
	PC84_KEY(0x08, "C", C) PC84_KEY(0x04, "B", B) PC84_KEY(0x02, "A", A) PC84_KEY(0x01, "SPACE", SPACE)
	PORT_START("KEY2")
	PC84_KEY(0x80, "O", O) PC84_KEY(0x40, "N", N) PC84_KEY(0x20, "M", M) PC84_KEY(0x10, "L", L)
	PC84_KEY(0x08, "K", K) PC84_KEY(0x04, "J", J) PC84_KEY(0x02, "I", I) PC84_KEY(0x01, "H", H)
	PORT_START("KEY3")
	PC84_KEY(0x80, "W", W) PC84_KEY(0x40, "V", V) PC84_KEY(0x20, "U", U) PC84_KEY(0x10, "T", T)
	PC84_KEY(0x08, "S", S) PC84_KEY(0x04, "R", R) PC84_KEY(0x02, "Q", Q) PC84_KEY(0x01, "P", P)
	PORT_START("KEY4")
	PC84_KEY(0x80, "-", MINUS) PC84_KEY(0x40, "'", QUOTE) PC84_KEY(0x20, "]", CLOSEBRACE) PC84_KEY(0x10, "\\", BACKSLASH)
	PC84_KEY(0x08, "[", OPENBRACE) PC84_KEY(0x04, "Z", Z) PC84_KEY(0x02, "Y", Y) PC84_KEY(0x01, "X", X)
	PORT_START("KEY5")
	PC84_KEY(0x80, "7", 7) PC84_KEY(0x40, "6", 6) PC84_KEY(0x20, "5", 5) PC84_KEY(0x10, "4", 4)
	PC84_KEY(0x08, "3", 3) PC84_KEY(0x04, "2", 2) PC84_KEY(0x02, "1", 1) PC84_KEY(0x01, "0", 0)
	PORT_START("KEY6")
	PC84_KEY(0x80, "=", EQUALS) PC84_KEY(0x40, "/", SLASH) PC84_KEY(0x20, ".", STOP) PC84_KEY(0x10, ",", COMMA)
	PC84_NOKEY(0x08) PC84_KEY(0x04, ";", COLON) PC84_KEY(0x02, "9", 9) PC84_KEY(0x01, "8", 8)
	PORT_START("KEY7")
	PC84_KEY(0x80, "ESC", ESC) PC84_NOKEY(0x40) PC84_KEY(0x20, "F5", F5) PC84_KEY(0x10, "F4", F4)
	PC84_KEY(0x08, "F3", F3) PC84_KEY(0x04, "F2", F2) PC84_KEY(0x02, "F1", F1) PC84_NOKEY(0x01)
	PORT_START("KEY8")
	PC84_KEY(0x80, "Right", RIGHT) PC84_KEY(0x40, "F6", F6) PC84_KEY(0x20, "F7", F7) PC84_NOKEY(0x1f)
	PORT_START("KEY9")
	PC84_KEY(0x80, "F8", F8) PC84_KEY(0x40, "F9", F9) PC84_KEY(0x20, "F10", F10) PC84_KEY(0x10, "F11", F11)
	PC84_KEY(0x08, "F12", F12) PC84_KEY(0x04, "ENTER", ENTER) PC84_KEY(0x02, "DEL BKSP", BACKSPACE) PC84_KEY(0x01, "Left", LEFT)
INPUT_PORTS_END
// clang-format on

/* ----- layout ----- */

static const char pc8500_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"LCD\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"480\" height=\"200\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"PC-8441A CRT\">\n"
	"\t\t<screen index=\"1\"><bounds x=\"0\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- machine configurations ----- */

MCONFIG_START(pc8401a_machine_config)
	MCONFIG_DRIVER_DATA(pc8401a_state::alloc)

	MCONFIG_CPU_ADD("z80", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8401a_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8401a_io)
	MCONFIG_MACHINE_START(pc8401a_machine_start)

	MCONFIG_TIMER_ADD_PERIODIC("keyboard", pc8401a_keyboard_tick, 15625000000000LL)

	MCONFIG_DEVICE_ADD("upd1990a", UPD1990A, 32768)
	MCONFIG_DEVICE_CONFIG(pc8401a_upd1990a_intf)
	MCONFIG_DEVICE_ADD("i8255a", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pc8401a_i8255a_intf)
	MCONFIG_MSM8251_ADD("msm8251", pc8401a_msm8251_intf)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_ADD("iocart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS("96K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(pc8401a_palette_init)
	MCONFIG_VIDEO_START(pc8401a_video_start)
	MCONFIG_VIDEO_UPDATE(pc8401a_video_update)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_PERIOD(22727272727272727LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(480, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 479, 0, 127)
MCONFIG_END

MCONFIG_START(pc8500_machine_config)
	MCONFIG_INCLUDE(pc8401a_machine_config)
	MCONFIG_DEVICE_MODIFY("z80")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8500_io)

	MCONFIG_DEFAULT_LAYOUT(pc8500_layout)
	MCONFIG_PALETTE_LENGTH(10)
	MCONFIG_VIDEO_START(pc8500_video_start)
	MCONFIG_VIDEO_UPDATE(pc8500_video_update)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(480, 208)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 479, 0, 199)
	MCONFIG_DEVICE_ADD("sed1330", SED1330, 0)
	MCONFIG_DEVICE_CONFIG(pc8500_sed1330_config)

	MCONFIG_SCREEN_ADD("screen2", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 191)
	MCONFIG_DEVICE_ADD("mc6845", MC6845, 400000)
	MCONFIG_DEVICE_CONFIG(pc8441a_mc6845_interface)

	MCONFIG_RAM_MODIFY("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(pc8401a)
	ROM_REGION(0x20000, "z80", ROMREGION_ERASEFF)
	ROM_LOAD("pc8401a.bin", 0x0000, 0x18000, NO_DUMP)
	ROM_CART_LOAD("cart", 0x18000, 0x8000, ROM_NOMIRROR | ROM_OPTIONAL)
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("pc8441a.bin", 0x0000, 0x1000, NO_DUMP)
	ROM_REGION(0x40000, "iorom", ROMREGION_ERASEFF)
	ROM_CART_LOAD("iocart", 0x00000, 0x40000, ROM_NOMIRROR | ROM_OPTIONAL)
ROM_END

ROM_START(pc8500)
	ROM_REGION(0x20000, "z80", ROMREGION_ERASEFF)
	ROM_LOAD("pc8500.bin", 0x0000, 0x10000, CRC(c2749ef0) SHA1(f766afce9fda9ec84ed5b39ebec334806798afb3))
	ROM_CART_LOAD("cart", 0x18000, 0x8000, ROM_NOMIRROR | ROM_OPTIONAL)
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("pc8441a.bin", 0x0000, 0x1000, NO_DUMP)
	ROM_REGION(0x40000, "iorom", ROMREGION_ERASEFF)
	ROM_CART_LOAD("iocart", 0x00000, 0x40000, ROM_NOMIRROR | ROM_OPTIONAL)
ROM_END

/* ----- system records ----- */

// Neither has a sound device, which the record's flags must say.

extern const game_driver driver_pc8401a;
// The "0" in the second field means the set has no parent.
const game_driver driver_pc8401a = { "src/drux/drivers/pc8401a.cpp", "0", "pc8401a", "PC-8401A-LS", "1984",
	                                 "Nippon Electronic Company", pc8401a_machine_config, INPUT_PORTS_NAME(pc8401a),
	                                 nullptr, ROM_NAME(pc8401a), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_pc8500;
// This set has its own configuration and ROM but uses the PC-8401A's key rows, so a change to
// those ports affects both machines.
const game_driver driver_pc8500 = { "src/drux/drivers/pc8401a.cpp", "0", "pc8500", "PC-8500", "1985",
	                                "Nippon Electronic Company", pc8500_machine_config, INPUT_PORTS_NAME(pc8401a),
	                                nullptr, ROM_NAME(pc8500), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
