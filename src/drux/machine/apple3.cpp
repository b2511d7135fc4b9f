// apple3.cpp - the Apple ///'s machine: the driver initialisation, the VIA
// wiring that holds the environment, zero-page and bank registers, the
// memory map they build from 512 KB of RAM, the relocatable zero page, the
// extended addressing of the indirect instructions, the I/O page at C000
// and the drive selection.
#include "drux/drivers/apple3.h"

#include "drux/devices/appldriv.h"
#include "drux/devices/druxram.h"
#include "drux/machine/6551acia.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"

namespace {

// SYSTEM_BANK is compared before a bank number is reduced to the RAM's size, so it stays apart
// from a register value of 0xff, which counts as an ordinary bank.
const offs_t SYSTEM_BANK = 0xffff;

address_space *program(apple3_state *s)
{
	return device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
}

// The RAM offset of a bank's byte; banks are 32 KB, bank 0xFFFF the top one.
uint32_t bank_offset(const apple3_state *s, uint16_t bank, offs_t offset)
{
	// 512 KB gives 16 banks and the mask 0x7ffff. The sums are unsigned 32-bit, so a negative
	// offset such as d - 0x2000 wraps and still lands right once masked: SYSTEM_BANK with -0x2000
	// gives 0x7fff6000, masked to 0x76000.
	const uint32_t banks = s->ram_size / 0x8000;
	const uint32_t mask = s->ram_mask;
	uint32_t base;
	if (bank == SYSTEM_BANK)
		base = 0x7fff8000u;
	else
	{
		// With 16 banks, 0x83 reduces to 3 and starts at 0x18000. The last number, 15, does not
		// reach the system bank: it starts at 0x10000, the same place as bank 2.
		bank = uint16_t(mask != 0 ? bank & (banks - 1) : bank % banks);
		base = (bank + 1u == banks) ? 0x10000u : uint32_t(bank) * 0x8000u;
	}
	// a RAM of a power of two is masked: every zero-page access comes here
	return mask != 0 ? (uint32_t(offset) + base) & mask : (uint32_t(offset) + base) % s->ram_size;
}

// The byte behind zero-page offset o, remembered as the last zero-page address.
uint8_t *zero_page_byte(apple3_state *s, offs_t o)
{
	// The zero page may sit in any of 256 pages. Pages 00-1F and A0-FF lie in the system bank,
	// pages 20-9F in the bank that via_1_a selects. With via_0_b = 0x1a, offset 0x10 is address
	// 0x1a10 and RAM byte 0x79a10 of 512 KB.
	const uint32_t z = s->via_0_b;
	const offs_t a = offs_t(z * 0x100 + (o & 0xff));
	// indxaddr finds its extension byte from this address, so even a plain read through here has a
	// lasting effect.
	s->zpa = a;
	if (z < 0x20)
		return s->ram + bank_offset(s, SYSTEM_BANK, a);
	if (z < 0xa0)
		return s->ram + bank_offset(s, s->via_1_a, a - 0x2000);
	return s->ram + bank_offset(s, SYSTEM_BANK, a - 0x8000);
}

// Page 0 is a handler, so an opcode there is fetched through a one-byte window.
offs_t apple3_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	// Returning the address leaves the fetch to the normal map; returning all ones says that the
	// window in direct has been filled in.
	if (address > 0xff)
		return address;
	uint8_t *p = zero_page_byte(apple3_get_state(space->machine), address);
	// The pointer is biased by the address, because the fetch adds the address back: raw + address
	// is p again. The window is one byte wide, so moving on to the next opcode byte comes back
	// here and updates zpa too.
	direct->raw = direct->decrypted = p - address;
	direct->bytemask = 0xffffffff;
	direct->bytestart = address;
	direct->byteend = address;
	return ~offs_t(0);
}

// Points a named bank at RAM. It does not decide which addresses use the bank or whether writes
// pass; for the areas from C000 up that is install_upper's part.
void set_bank(apple3_state *s, const char *tag, uint16_t bank, offs_t offset)
{
	const uint32_t at = bank_offset(s, bank, offset);
	memory_set_bankptr(s->maincpu->machine, tag, s->ram + at);
	logerror("\tbank %s --> %02x/%04x [0x%08x]\n", tag, bank, offset, at);
}

// A RAM area of the upper 16 KB: read through the bank, writes to it or
// refused when the protection (or, for F000, the ROM) says so.
void install_upper(apple3_state *s, offs_t begin, offs_t end, const char *tag, bool refuse)
{
	// Only the routing is set here. The caller must still point the bank, with set_bank or
	// memory_set_bankptr, or the area shows whatever the bank pointed at last.
	address_space *space = program(s);
	memory_install_bank(space, begin, end, 0, 0, tag, refuse ? nullptr : tag);
	if (refuse)
		memory_unmap_range(space, begin, end, 0, 0, 0, 1, 0);
}

void install_nothing(apple3_state *s, offs_t begin, offs_t end)
{
	memory_unmap_range(program(s), begin, end, 0, 0, 1, 1, 1);
}

// The drive lines from the controller's mask and the external drive switches.
void update_drive_enable(apple3_state *s)
{
	int lines = s->enable_mask & 1;
	if (s->enable_mask & 2)
	{
		static const int external[4] = { 0, 2, 4, 8 };
		lines += external[(s->softswitches >> 4) & 3];
	}
	s->drive_enable = lines;
	// Without a controller the CPU device stands in as the argument, so the call always has a
	// device to work from.
	apple525_set_enable_lines(s->fdc != nullptr ? s->fdc : s->maincpu, lines);
}

void set_softswitch(apple3_state *s, offs_t offset)
{
	// Each switch has two addresses, even for off and odd for on. C050-C057 work on bits 0-3 and
	// C0D0-C0D7 on bits 4-7: offset 0xd3 gives bit 2, shifted to 0x20, and sets it, while 0x52
	// clears 0x02.
	const uint8_t bit = uint8_t(1u << ((offset & 7) >> 1));
	const uint8_t mask = (offset & 0x80) ? uint8_t(bit << 4) : bit;
	if (offset & 1)
		s->softswitches |= mask;
	else
		s->softswitches &= uint8_t(~mask);
}

// The extension byte's target for the data address d: a RAM pointer, null
// for the normal map or the ROM marker.
uint8_t *const ROM_TARGET = reinterpret_cast<uint8_t *>(~uintptr_t(0));

// Decides where an indirect access really goes. It depends on zpa, so it must run after the
// pointer has been read from the zero page and before any other zero-page access.
uint8_t *indxaddr(apple3_state *s, offs_t d)
{
	const uint32_t z = s->via_0_b;
	// Extended addressing works only while the zero page is in pages 18-1F; elsewhere the normal
	// map is used.
	if (z < 0x18 || z > 0x1f)
		return nullptr;
	// The extension byte sits at the same offset as the last zero-page byte, in the page whose
	// number differs by 0x0c: for zpa 0x1a51 it is at 0x1651 of the system bank.
	const uint8_t n = s->ram[bank_offset(s, SYSTEM_BANK, s->zpa ^ 0x0c00)];
	// last_n only keeps the log to one line per change; the result does not depend on it.
	if (n != s->last_n)
	{
		logerror("indxaddr: zpa=0x%04x n=0x%02x\n", s->zpa, n);
		s->last_n = n;
	}
	d &= 0xffff;
	if (n == 0x8f)
	{
		// These addresses hold the VIA registers in the normal map. Here they reach the RAM
		// underneath, so this test must come before the general one for the upper area.
		if (d >= 0xffd0 && d <= 0xffef)
			return s->ram + bank_offset(s, SYSTEM_BANK, d & 0x7fff);
		if (d < 0x2000)
			return s->ram + bank_offset(s, SYSTEM_BANK, d - 0x2000);
		// With 0x8f this range is bank 0 whatever via_1_a holds; with 0xff, below, the same range
		// follows via_1_a.
		if (d < 0xa000)
			return s->ram + (d - 0x2000);
		return s->ram + bank_offset(s, SYSTEM_BANK, d - 0x8000);
	}
	// The low bits of n pick a bank and d runs on from its start through 64 KB, across two banks:
	// n = 0x81 with d = 0x9000 is 0x8000 + 0x9000 = 0x11000. The first 256 bytes are instead the
	// current zero page.
	if (n >= 0x80 && n <= 0x8e)
		return d > 0xff ? s->ram + bank_offset(s, n, d) : s->ram + bank_offset(s, SYSTEM_BANK, z * 0x100 + d);
	if (n == 0xff)
	{
		if (d < 0x2000)
			return s->ram + bank_offset(s, SYSTEM_BANK, d - 0x2000);
		if (d < 0xa000)
			return s->ram + bank_offset(s, s->via_1_a, d - 0x2000);
		if (d < 0xc000 || (d >= 0xd000 && d < 0xf000))
			return s->ram + bank_offset(s, SYSTEM_BANK, d - 0x8000);
		// The RAM ranges are already handled, so this catches C000-CFFF alone and sends it to the
		// normal map, where the I/O page may be.
		if (d < 0xd000)
			return nullptr;
		// F000-FFFF is the ROM here even when the environment register has RAM mapped there.
		return ROM_TARGET;
	}
	// For other values of n, page 0 is resolved directly to the relocated zero page without
	// changing zpa, and the rest uses the normal map.
	return d <= 0xff ? s->ram + bank_offset(s, SYSTEM_BANK, z * 0x100 + d) : nullptr;
}

// A VIA port latch: a change rebuilds the map.
void store_register(running_device *device, uint8_t *reg, uint8_t data)
{
	// Rewriting the same value costs no rebuild. Code that changes a register without this
	// function must call apple3_update_memory itself, as the initialisation and the postload do.
	if (*reg == data)
		return;
	*reg = data;
	apple3_update_memory(device->machine);
}

uint8_t via_in_ff(running_device *, uint32_t)
{
	return 0xff;
}

// Only the registers are saved. The memory map and the drive lines are derived from them, so both
// are worked out again after a load.
void apple3_postload(running_machine *machine, void *)
{
	apple3_update_memory(machine);
	update_drive_enable(apple3_get_state(machine));
}

/* ----- the disk controller's drive interface ----- */

void apple3_set_enable_lines(running_device *device, int mask)
{
	apple3_state *s = apple3_get_state(device->machine);
	// The mask is kept because a later access to C0D0-C0D7 can change the external drive without
	// the controller calling again.
	s->enable_mask = mask;
	update_drive_enable(s);
}

} // anonymous namespace

// The controller's enable mask goes through apple3_set_enable_lines, so its second drive can
// become one of several external ones. The last entry, read_status, is null, which makes the
// controller report no write protection.
const applefdc_interface apple3_fdc_interface =
{
	apple525_set_lines,
	apple3_set_enable_lines,
	apple525_read_data,
	apple525_write_data,
	nullptr
};

uint8_t apple3_00xx_r(address_space *space, offs_t offset)
{
	return *zero_page_byte(apple3_get_state(space->machine), offset);
}

void apple3_00xx_w(address_space *space, offs_t offset, uint8_t data)
{
	*zero_page_byte(apple3_get_state(space->machine), offset) = data;
}

// The pointer is good for the byte asked for. Stepping past it does not repeat the wrap at the end
// of RAM, so resolve other offsets with their own call.
uint8_t *apple3_bankaddr(running_machine *machine, uint16_t bank, offs_t offset)
{
	apple3_state *s = apple3_get_state(machine);
	return s->ram + bank_offset(s, bank, offset);
}

// Rebuilds everything that depends on the environment, zero-page and bank registers. It reads them
// from the state, so they must be stored before the call, and the devices and RAM pointer must
// already be found.
void apple3_update_memory(running_machine *machine)
{
	apple3_state *s = apple3_get_state(machine);
	const uint8_t e = s->via_0_a, z = s->via_0_b, b = s->via_1_a;
	s->rebuilds++;
	logerror("apple3_update_memory(): via_0_b=0x%02x via_1_a=0x0x%02x\n", z, b);
	cpu_change_clock(s->maincpu, (e & A3_ENV_1MHZ) ? 1000000 : 2000000);

	// Without STACK1 the stack page is the zero page's neighbour, its number with bit 0 flipped,
	// placed by the same three ranges as in zero_page_byte. Page 1A gives 1B in the system bank,
	// 20 gives offset 0x0100 of bank b, and A0 ^ 81 = 21 gives offset 0x2100 of the system bank.
	if (e & A3_ENV_STACK1)
		set_bank(s, "bank2", SYSTEM_BANK, 0x0100);
	else if (z < 0x20)
		set_bank(s, "bank2", SYSTEM_BANK, offs_t(z ^ 0x01) * 0x100);
	else if (z < 0xa0)
		set_bank(s, "bank2", b, offs_t((z ^ 0x01) - 0x20) * 0x100);
	else
		set_bank(s, "bank2", SYSTEM_BANK, offs_t(z ^ 0x81) * 0x100);
	set_bank(s, "bank3", SYSTEM_BANK, 0x0200);
	// Of these three only bank4 follows the bank register; the other two stay in the system bank.
	set_bank(s, "bank4", b, 0x0000);
	set_bank(s, "bank5", SYSTEM_BANK, 0x2000);

	address_space *space = program(s);
	const bool io = (e & A3_ENV_IOPAGE) != 0;
	const bool wp = (e & A3_ENV_WPROTECT) != 0;
	if (io)
	{
		memory_install_handler8(space, 0xc000, 0xc0ff, 0, 0, apple3_c0xx_r, "apple3_c0xx_r", apple3_c0xx_w,
		                        "apple3_c0xx_w", 0);
		install_nothing(s, 0xc100, 0xc4ff);
		install_nothing(s, 0xc800, 0xcfff);
	}
	else
	{
		// With the I/O page off the same ranges are RAM again, at the address less 0x8000 in the
		// system bank.
		install_upper(s, 0xc000, 0xc0ff, "bank8", wp);
		set_bank(s, "bank8", SYSTEM_BANK, 0x4000);
		install_upper(s, 0xc100, 0xc4ff, "bank9", wp);
		set_bank(s, "bank9", SYSTEM_BANK, 0x4100);
		install_upper(s, 0xc800, 0xcfff, "bank11", wp);
		set_bank(s, "bank11", SYSTEM_BANK, 0x4800);
	}
	// C500-C7FF is RAM whether the I/O page is on or off.
	install_upper(s, 0xc500, 0xc7ff, "bank10", wp);
	set_bank(s, "bank10", SYSTEM_BANK, 0x4500);
	install_upper(s, 0xd000, 0xefff, "bank6", wp);
	set_bank(s, "bank6", SYSTEM_BANK, 0x5000);
	// The ROM needs writes refused even without write protection, since bank7 then points at the
	// ROM image itself.
	install_upper(s, 0xf000, 0xffff, "bank7", wp || (e & A3_ENV_ROM));
	if (e & A3_ENV_ROM)
		memory_set_bankptr(machine, "bank7", s->rom);
	else
		set_bank(s, "bank7", SYSTEM_BANK, 0x7000);

	// The VIAs lie inside F000-FFFF, so they go in after bank7; the other way round the bank would
	// cover them and the registers could no longer be reached.
	memory_install_device_handler8(space, s->via0, 0xffd0, 0xffdf, 0, 0, via_r, "via_r", via_w, "via_w", 0);
	memory_install_device_handler8(space, s->via1, 0xffe0, 0xffef, 0, 0, via_r, "via_r", via_w, "via_w", 0);

	// a page-0 opcode window may show the old zero page
	space->direct.bytestart = 1;
	// A start above the end is an empty window, so the next fetch has to ask apple3_direct_update
	// again.
	space->direct.byteend = 0;
}

uint8_t apple3_indexed_r(address_space *space, offs_t address)
{
	apple3_state *s = apple3_get_state(space->machine);
	uint8_t *p = indxaddr(s, address);
	// Null means that no extension applies and the ordinary handlers do the read, with their side
	// effects.
	if (p == nullptr)
		return memory_read_byte_8le(space, address);
	// The marker is compared and never followed; the ROM byte is found by wrapping the address to
	// the ROM's size.
	if (p == ROM_TARGET)
		return s->rom[address % s->rom_size];
	return *p;
}

void apple3_indexed_w(address_space *space, offs_t address, uint8_t data)
{
	apple3_state *s = apple3_get_state(space->machine);
	uint8_t *p = indxaddr(s, address);
	if (p == nullptr)
		memory_write_byte_8le(space, address, data);
	else if (p != ROM_TARGET)
		*p = data;
}

/* ----- the I/O page ----- */

uint8_t apple3_c0xx_r(address_space *space, offs_t offset)
{
	// Reads have effects here: they clear the key strobe, flip soft switches, load the character
	// set and move the controller's lines. A debugger or test that reads this page changes the
	// machine.
	apple3_state *s = apple3_get_state(space->machine);
	offset &= 0xff;
	if (offset < 0x08)
		return ay3600_keydata_r(&s->keyboard);
	if (offset < 0x10)
		return 0x7d;
	if (offset < 0x20)
	{
		ay3600_anykey_clear(&s->keyboard);
		return 0xff;
	}
	if (offset >= 0x50 && offset <= 0x57)
	{
		set_softswitch(s, offset);
		return 0xff;
	}
	if ((offset >= 0x60 && offset <= 0x6f) || (offset >= 0xc0 && offset <= 0xcf))
		return 0x00;
	// Bits 4 and 5 of the switches choose the external drive, so the drive lines are worked out
	// again at once.
	if (offset >= 0xd0 && offset <= 0xd7)
	{
		set_softswitch(s, offset);
		update_drive_enable(s);
		return 0x00;
	}
	if (offset == 0xdb)
	{
		apple3_load_charset(space->machine);
		return 0xff;
	}
	if (offset >= 0xe0 && offset <= 0xef)
		return s->fdc != nullptr ? applefdc_r(s->fdc, offset & 0x0f) : 0xff;
	if (offset >= 0xf0 && offset <= 0xf3)
		return s->acia != nullptr ? acia_6551_r(s->acia, offset & 3) : 0xff;
	return 0xff;
}

void apple3_c0xx_w(address_space *space, offs_t offset, uint8_t data)
{
	// Writes work the same switches as reads. The data byte matters only to the disk controller
	// and the ACIA; elsewhere the address alone decides.
	apple3_state *s = apple3_get_state(space->machine);
	offset &= 0xff;
	if (offset >= 0x10 && offset <= 0x1f)
		ay3600_anykey_clear(&s->keyboard);
	else if (offset >= 0x50 && offset <= 0x57)
		set_softswitch(s, offset);
	else if (offset >= 0xd0 && offset <= 0xd7)
	{
		set_softswitch(s, offset);
		update_drive_enable(s);
	}
	else if (offset == 0xdb)
		apple3_load_charset(space->machine);
	else if (offset >= 0xe0 && offset <= 0xef)
	{
		if (s->fdc != nullptr)
			applefdc_w(s->fdc, offset & 0x0f, data);
	}
	else if (offset >= 0xf0 && offset <= 0xf3)
	{
		if (s->acia != nullptr)
			acia_6551_w(s->acia, offset & 3, data);
	}
}

/* ----- the VIAs ----- */

void apple3_via0_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	store_register(device, &apple3_get_state(device->machine)->via_0_a, data);
}

void apple3_via0_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	store_register(device, &apple3_get_state(device->machine)->via_0_b, data);
}

void apple3_via1_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	store_register(device, &apple3_get_state(device->machine)->via_1_a, data);
}

void apple3_via1_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	store_register(device, &apple3_get_state(device->machine)->via_1_b, data);
}

void apple3_via1_irq_w(running_device *device, int state)
{
	apple3_state *s = apple3_get_state(device->machine);
	// Only a change from zero to nonzero interrupts, as one pulse on the line. The VIA must drop
	// its output before it can interrupt again.
	if (state != 0 && s->via_1_irq == 0 && s->maincpu != nullptr)
	{
		cpu_queue_input_line(s->maincpu, M6502_IRQ_LINE, ASSERT_LINE);
		cpu_queue_input_line(s->maincpu, M6502_IRQ_LINE, CLEAR_LINE);
		s->irq_edges++;
	}
	s->via_1_irq = state;
}

const via6522_interface apple3_via_0_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_NULL, DEVCB_HANDLER(apple3_via0_port_a_w),
	                                          DEVCB_HANDLER(apple3_via0_port_b_w), DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
// Both input ports of this VIA read as 0xff, and it is the only one of the two whose interrupt
// output is connected.
const via6522_interface apple3_via_1_intf = { DEVCB_HANDLER(via_in_ff), DEVCB_HANDLER(via_in_ff), DEVCB_NULL,
	                                          DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_HANDLER(apple3_via1_port_a_w),
	                                          DEVCB_HANDLER(apple3_via1_port_b_w), DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(apple3_via1_irq_w) };

// Feeds VIA 1 its outside signals: CA2 follows bit 7 of the key data, CB1 and CB2 follow the
// vertical blank, which counts as 0 when there is no screen.
void apple3_interrupt(running_device *device)
{
	apple3_state *s = apple3_get_state(device->machine);
	const int vblank = s->screen != nullptr ? video_screen_get_vblank(s->screen) : 0;
	via_ca2_w(s->via1, (ay3600_keydata_r(&s->keyboard) & 0x80) ? 1 : 0);
	via_cb1_w(s->via1, vblank);
	via_cb2_w(s->via1, vblank);
}

void apple3_machine_reset(running_machine *)
{
}

void apple3_driver_init(running_machine *machine)
{
	apple3_state *s = apple3_get_state(machine);
	s->maincpu = machine->firstcpu;
	s->via0 = machine_find_device(machine, "via6522_0");
	s->via1 = machine_find_device(machine, "via6522_1");
	s->fdc = machine_find_device(machine, "fdc");
	s->acia = machine_find_device(machine, "acia");
	s->screen = machine_find_device(machine, "screen");
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->ram = druxram_get_ptr(ram);
	s->ram_size = druxram_get_size(ram);
	// A power of two and the number below it share no bits: 0x80000 gives the mask 0x7ffff. Any
	// other size leaves 0, which tells bank_offset to divide instead.
	s->ram_mask = (s->ram_size & (s->ram_size - 1)) == 0 ? s->ram_size - 1 : 0;
	s->rom = memory_region_base(machine, "maincpu");
	s->rom_size = memory_region_size(machine, "maincpu");

	s->rom[0x685] = 0x00;
	s->enable_mask = 0;
	s->drive_enable = 0;
	apple525_set_enable_lines(s->maincpu, 0);
	ay3600_init(machine, &s->keyboard);
	s->softswitches = 0;
	// All ones switches every environment bit on, so the first map has the ROM at F000, the I/O
	// page, write protection and the 1 MHz clock.
	s->via_0_a = 0xff;
	s->via_1_a = 0xff;
	s->via_1_irq = 0;
	s->last_n = 0;
	// This comes after the devices, RAM, ROM and registers are set, since the rebuild uses them
	// all.
	apple3_update_memory(machine);
	memory_set_direct_update_handler(program(s), apple3_direct_update);

	// The table is needed only during the loop; the entries point into the machine state, which
	// must stay in place as long as states can be saved.
	const struct { const char *name; void *p; size_t size; } saved[] = {
		{ "via_0_a", &s->via_0_a, 1 }, { "via_0_b", &s->via_0_b, 1 }, { "via_1_a", &s->via_1_a, 1 },
		{ "via_1_b", &s->via_1_b, 1 }, { "softswitches", &s->softswitches, 1 },
		{ "enable_mask", &s->enable_mask, sizeof(s->enable_mask) }, { "via_1_irq", &s->via_1_irq, sizeof(int) },
		{ "zpa", &s->zpa, sizeof(s->zpa) },
	};
	for (const auto &e : saved)
		state_register_entry(machine, "apple3", nullptr, 0, e.name, e.p, uint32_t(e.size), 1, __FILE__, __LINE__);
	state_register_postload_callback(machine, apple3_postload, nullptr);
}

