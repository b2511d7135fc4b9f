// c64.cpp - the C64 machine: the 6510 port and the PLA's bank switching,
// the I/O area, colour RAM, both CIAs (keyboard and game ports, serial bus
// and VIC bank), IRQ and NMI, paddles, the cassette sampling timer, and the
// system initialisation, start and reset.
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
#include "emu/video/vic6567.h"

#include <cstring>

// Turns the levels of the 6510 port and the cartridge lines into a memory map, and joins the
// video, sound, CIA, keyboard, tape and serial devices to the CPU. A port write updates
// c64_port_data and then runs c64_bankswitch, which points the banks at RAM or ROM and sets
// c64_io_enabled; the I/O area handlers consult that flag on each access. Interrupt sources are
// merged: the VIC and cia_0 share the IRQ line, cia_1 and a key share the NMI line. An init
// function must run before c64_machine_start, because it sets the memory pointers that everything
// else uses.
uint8_t *c64_memory, *c64_basic, *c64_kernal, *c64_chargen, *c64_colorram, *c64_roml, *c64_romh;
uint8_t *c64_vicaddr, *c64_io_ram_r_ptr, *c64_io_ram_w_ptr;
int32_t c64_pal, c64_tape_on, c64_ultimax, c64_cia1_on;
int32_t c64_game = 1, c64_exrom = 1;
// 0x17 sets bits 0-2, the three banking lines, and bit 4, the cassette sense line in its "no key
// pressed" state.
uint8_t c64_port_data = 0x17;
int32_t c64_io_enabled, c64_vic_irq;

namespace {

constexpr int CPU_NMI_LINE = 32;

// The last configuration applied by c64_bankswitch. -1 equals no real line level, so the first
// call after init is not skipped.
int old_port = -1, old_game = -1, old_exrom = -1;
int irq_level, nmi_level;
emu_timer *tape_timer;
// Writes to 0xE000-0xFFFF land here while the ultimax configuration lasts.
uint8_t ultimax_sink[0x2000];

running_device *dev(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }

// Queues a CPU event only when the merged level changes, so callers may report the same level
// repeatedly. They must pass the OR of both IRQ sources, not just their own.
void drive_irq(running_machine *machine, int level)
{
	if (level != irq_level)
	{
		cpu_queue_input_line(machine->firstcpu, 0, level);
		irq_level = level;
	}
}

// Reduces the tape signal to one bit, 1 when above zero, and puts it on cia_0's FLAG pin. It runs
// only while c64_m6510_port_write keeps the timer going.
void tape_tick(running_machine *machine, void *, int32_t)
{
	running_device *cassette = dev(machine, "cassette");
	running_device *cia = dev(machine, "cia_0");
	if (cassette != nullptr && cia != nullptr)
		mos6526_flag_w(cia, cassette_input(cassette) > 0.0 ? 1 : 0);
}

// Fills in alternating runs of 64 bytes: offsets 0x00-0x3f get 0x00, 0x40-0x7f get 0xff, and so
// on.
void set_pattern(uint8_t *ram)
{
	for (int i = 0; i < 0x2000; i++)
		ram[0xe000 + i] = (i & 0x40) ? 0xff : 0x00;
}

void common_init(running_machine *machine, int ultimax, int pal, int cia1, int tape)
{
	c64_ultimax = ultimax;
	c64_pal = pal;
	c64_cia1_on = cia1;
	c64_tape_on = tape;
	c64_game = c64_exrom = 1;
	old_port = old_game = old_exrom = -1;
	irq_level = nmi_level = 0;
	uint8_t *region = memory_region_base(machine, "maincpu");
	if (!ultimax)
	{
		// The region starts with 64 KB of RAM; the ROMs, colour RAM and cartridge areas follow at
		// fixed offsets that must match the driver's ROM layout.
		c64_memory = region;
		c64_basic = region + 0x10000;
		c64_kernal = region + 0x12000;
		c64_chargen = region + 0x14000;
		c64_colorram = region + 0x15000;
		c64_roml = region + 0x15400;
		c64_romh = region + 0x17400;
	}
	else
	{
		// Here everything lies at its CPU address within the first 64 KB. The three system ROM
		// pointers are null, which is why the callers in this file skip c64_bankswitch when
		// c64_ultimax is set.
		c64_memory = region;
		c64_roml = region + 0x8000;
		c64_colorram = region + 0xd800;
		c64_romh = region + 0xe000;
		c64_basic = c64_kernal = c64_chargen = nullptr;
	}
	// Gives the I/O window valid RAM pointers before any bank switch has run.
	c64_io_ram_r_ptr = c64_io_ram_w_ptr = c64_memory + 0xd000;
	// Stays null on machines without tape, so users of the timer test it first.
	tape_timer = tape ? timer_alloc(machine, tape_tick, nullptr, __FILE__, __LINE__, "c64_tape_timer") : nullptr;
	set_pattern(c64_memory);
}

// The offset counts from 0xD000. Colour RAM, for example, answers at 0x800-0xbff, which is
// 0xD800-0xDBFF.
uint8_t read_io(running_machine *machine, uint32_t o)
{
	if (o < 0x400)
		return vic2_port_r(dev(machine, "vic2"), o & 0x3ff);
	if (o < 0x800)
		return sid6581_r(dev(machine, "sid6581"), o & 0x3ff);
	if (o < 0xc00)
		return c64_colorram[o & 0x3ff];
	if (o < 0xd00)
	{
		// The joystick masks are refreshed just before the CIA read so that the value returned
		// reflects the current stick position. Bit 7 of CTRLSEL exchanges the two sticks.
		running_device *cia = dev(machine, "cia_0");
		const bool swap = (input_port_read_by_tag_or_default(machine, "CTRLSEL", 0) & 0x80) != 0;
		if (o == 0xc00)
			mos6526_set_port_mask_value(cia, 0, swap ? cbm_joy_a : cbm_joy_b);
		else if (o == 0xc01)
			mos6526_set_port_mask_value(cia, 1, swap ? cbm_joy_b : cbm_joy_a);
		return mos6526_r(cia, o);
	}
	if (o < 0xe00)
		return c64_cia1_on ? mos6526_r(dev(machine, "cia_1"), o) : 0xff;
	return 0xff;
}

} // anonymous namespace

/* ----- 6510 port and bank switching ----- */

void c64_bankswitch(running_machine *machine, int force)
{
	const int pins = int(device_get_info_int(machine->firstcpu, CPUINFO_M6510_PORT));
	const int bits = pins & 7;
	// Port writes are frequent and mostly leave the map alone, so an unchanged configuration
	// returns early unless forced.
	if (bits == old_port && c64_game == old_game && c64_exrom == old_exrom && !force)
		return;
	const int loram = bits & 1, hiram = (bits >> 1) & 1, charen = (bits >> 2) & 1;
	const int ultimax = (c64_game == 0 && c64_exrom == 1) ? 1 : 0;
	logerror("Bankswitch mode || charen, ultimax\n");
	logerror("%d, %d, %d, %d  ||   %d,      %d  \n", loram, hiram, c64_game, c64_exrom, charen, ultimax);
	if (ultimax)
	{
		// GAME low with EXROM high overrides the port bits: I/O is always visible and cartridge
		// ROM appears at 0x8000 and 0xE000. Bank 5 goes to the sink so that writes there reach
		// neither the ROM nor RAM.
		c64_io_enabled = 1;
		memory_set_bankptr(machine, "bank1", c64_roml);
		memory_set_bankptr(machine, "bank2", c64_memory + 0x8000);
		memory_set_bankptr(machine, "bank3", c64_memory + 0xa000);
		memory_set_bankptr(machine, "bank4", c64_romh);
		memory_set_bankptr(machine, "bank5", ultimax_sink);
		memory_set_bankptr(machine, "bank6", c64_memory + 0xa000);
	}
	else
	{
		// With port bits 7, GAME 1 and EXROM 0, this selects the cartridge at 0x8000 and the test
		// below keeps BASIC at 0xA000. With GAME also 0, c64_romh replaces BASIC.
		memory_set_bankptr(machine, "bank1",
		                   (loram && hiram && c64_exrom == 0) ? c64_roml : c64_memory + 0x8000);
		// Banks 2 and 6 point at RAM in every configuration, whatever banks 1 and 3 show at the
		// same addresses.
		memory_set_bankptr(machine, "bank2", c64_memory + 0x8000);
		memory_set_bankptr(machine, "bank6", c64_memory + 0xa000);
		if (hiram && c64_game == 0 && c64_exrom == 0)
			memory_set_bankptr(machine, "bank3", c64_romh);
		else if (loram && hiram && c64_game == 1)
			memory_set_bankptr(machine, "bank3", c64_basic);
		else
			memory_set_bankptr(machine, "bank3", c64_memory + 0xa000);

		if (!loram && !hiram)
		{
			c64_io_enabled = 0;
			c64_io_ram_r_ptr = c64_io_ram_w_ptr = c64_memory + 0xd000;
		}
		else if (loram && !hiram && c64_game == 0)
		{
			c64_io_enabled = 1;
			c64_io_ram_r_ptr = charen ? c64_memory + 0xd000 : c64_chargen;
			c64_io_ram_w_ptr = c64_memory + 0xd000;
		}
		else if (!charen)
		{
			// Reads see the character ROM while writes go to the RAM beneath it. Port bits 3
			// (CHAREN low) lead here.
			c64_io_enabled = 0;
			c64_io_ram_r_ptr = c64_chargen;
			c64_io_ram_w_ptr = c64_memory + 0xd000;
		}
		else
			c64_io_enabled = 1;

		// The KERNAL depends on HIRAM alone; bank 5 stays on the RAM under it.
		memory_set_bankptr(machine, "bank4", hiram ? c64_kernal : c64_memory + 0xe000);
		memory_set_bankptr(machine, "bank5", c64_memory + 0xe000);
	}
	old_port = bits;
	old_game = c64_game;
	old_exrom = c64_exrom;
}

uint8_t c64_m6510_port_read(running_device *device, uint8_t)
{
	// Works on a copy, so the sense bit never alters the stored latch. Bit 4 reads 0 whenever the
	// cassette is in any state but stopped.
	uint8_t data = c64_port_data;
	if (c64_tape_on)
	{
		running_device *cassette = dev(device->machine, "cassette");
		if (cassette != nullptr)
		{
			if ((cassette_get_state(cassette) & CASSETTE_MASK_UISTATE) != CASSETTE_STOPPED)
				data &= ~0x10;
			else
				data |= 0x10;
		}
	}
	return data;
}

void c64_m6510_port_write(running_device *device, uint8_t direction, uint8_t data)
{
	running_machine *machine = device->machine;
	// Output bits take the new data and input bits keep their old value. Direction 0x2f, data 0x37
	// and old latch 0x17 give 0x27 | 0x10 = 0x37.
	c64_port_data = uint8_t((data & direction) | (c64_port_data & ~direction));
	// Banking lines set as inputs float high, so direction 0 selects the full ROM and I/O map.
	c64_port_data |= uint8_t(~direction & 0x07);
	if (c64_tape_on)
	{
		running_device *cassette = dev(machine, "cassette");
		if (cassette != nullptr && (direction & 0x08))
			cassette_output(cassette, (c64_port_data & 0x08) ? -11599.0 : 11599.0);
		if (cassette != nullptr && (direction & 0x20))
		{
			// The motor bit is active low. Sampling starts and stops with the motor, so a halted
			// tape sends no edges to the CIA.
			if (!(c64_port_data & 0x20))
			{
				cassette_change_state(cassette, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
				if (tape_timer != nullptr)
					timer_arm(tape_timer, attotime_zero, 0, attotime_in_hz(44100));
			}
			else
			{
				cassette_change_state(cassette, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
				if (tape_timer != nullptr)
					timer_set_enabled(tape_timer, 0);
			}
		}
	}
	if (!c64_ultimax)
		c64_bankswitch(machine, 0);
	// RAM cells 0 and 1 are kept in step with the port registers, after the banks have been
	// switched.
	c64_memory[0] = direction;
	c64_memory[1] = uint8_t(device_get_info_int(device, CPUINFO_M6510_PORT));
}

/* ----- I/O area and colour RAM ----- */

uint8_t c64_ioarea_r(address_space *space, uint32_t offset)
{
	return c64_io_enabled ? read_io(space->machine, offset) : c64_io_ram_r_ptr[offset];
}

void c64_ioarea_w(address_space *space, uint32_t o, uint8_t data)
{
	// With I/O banked out, writes go through the write pointer, which may differ from the read
	// pointer when character ROM is showing.
	if (!c64_io_enabled)
	{
		c64_io_ram_w_ptr[o] = data;
		return;
	}
	running_machine *machine = space->machine;
	if (o < 0x400)
		vic2_port_w(dev(machine, "vic2"), o & 0x3ff, data);
	else if (o < 0x800)
		sid6581_w(dev(machine, "sid6581"), o & 0x3ff, data);
	else if (o < 0xc00)
		c64_colorram[o & 0x3ff] = data | 0xf0;
	else if (o < 0xd00)
		mos6526_w(dev(machine, "cia_0"), o, data);
	else if (o < 0xe00 && c64_cia1_on)
		mos6526_w(dev(machine, "cia_1"), o, data);
}

uint8_t c64_colorram_read(address_space *, uint32_t offset) { return c64_colorram[offset & 0x3ff]; }
// Colour RAM holds four bits per cell; the upper four are stored as ones, so 0x05 reads back as
// 0xf5.
void c64_colorram_write(address_space *, uint32_t offset, uint8_t data) { c64_colorram[offset & 0x3ff] = data | 0xf0; }

/* ----- CIA wiring ----- */

uint8_t c64_cia0_port_a_r(running_device *device, uint32_t)
{
	// The key matrix can be scanned from either side, so each port's input is worked out from what
	// the other port is driving.
	return cbm_kbd_read_pb(device->machine, mos6526_get_port_b_output(device));
}

uint8_t c64_cia0_port_b_r(running_device *device, uint32_t)
{
	return cbm_kbd_read_pa(device->machine, mos6526_get_port_a_output(device));
}

void c64_cia0_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *vic = dev(device->machine, "vic2");
	if (vic != nullptr)
		vic2_lightpen_write(vic, data & 0x10);
}

void c64_cia0_interrupt(running_device *device, int level)
{
	// Either source holds the line: if the CIA drops its request while the VIC still asserts, the
	// level stays 1.
	drive_irq(device->machine, (level || c64_vic_irq) ? 1 : 0);
}

uint8_t c64_cia1_port_a_r(running_device *device, uint32_t)
{
	uint8_t data = 0xff;
	running_device *iec = dev(device->machine, "iec");
	if (iec != nullptr)
	{
		// A low bus line reads as 0. With no bus device both bits stay 1, as if the lines were
		// released.
		if (!cbm_iec_clk_r(iec))
			data &= ~0x40;
		if (!cbm_iec_data_r(iec))
			data &= ~0x80;
	}
	return data;
}

void c64_cia1_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	// The VIC bank bits are inverted: 3 selects 0x0000 and 0 selects 0xC000.
	static const int bases[4] = { 0xc000, 0x8000, 0x4000, 0x0000 };
	running_device *iec = dev(device->machine, "iec");
	if (iec != nullptr)
	{
		// The serial outputs are inverted too, so writing a 1 bit pulls the line low.
		cbm_iec_clk_w(iec, device, !(data & 0x10));
		cbm_iec_data_w(iec, device, !(data & 0x20));
		cbm_iec_atn_w(iec, device, !(data & 0x08));
	}
	c64_vicaddr = c64_memory + bases[data & 3];
}

// The level passed in is ignored, since c64_nmi asks the CIA for its current state.
void c64_cia1_interrupt(running_device *device, int) { c64_nmi(device->machine); }

void c64_nmi(running_machine *machine)
{
	const int r = (input_port_read_by_tag_or_default(machine, "SPECIAL", 0) & 0x80) ? 1 : 0;
	running_device *cia = dev(machine, "cia_1");
	const int c = (cia != nullptr && mos6526_get_irq(cia)) ? 1 : 0;
	// Calls the CPU while a source is active and once more after both have gone, to release the
	// line. With nothing active before or now, it does nothing.
	if (r || c || nmi_level)
	{
		cpu_queue_input_line(machine->firstcpu, CPU_NMI_LINE, (r || c) ? 1 : 0);
		nmi_level = (r || c) ? 1 : 0;
	}
}

void c64_frame_interrupt(running_device *device)
{
	c64_nmi(device->machine);
	cbm_kbd_scan(device->machine);
}

/* ----- VIC-II and SID callbacks ----- */

void c64_vic_interrupt(running_machine *machine, int level)
{
	if (level == c64_vic_irq)
		return;
	running_device *cia = dev(machine, "cia_0");
	// The CIA is asked directly, so that the VIC dropping its request cannot clear one the CIA
	// still holds.
	drive_irq(machine, (level || (cia != nullptr && mos6526_get_irq(cia))) ? 1 : 0);
	c64_vic_irq = level;
}

int c64_dma_read_ultimax(running_machine *, int offset)
{
	// The top 4 KB of the VIC's 16 KB view comes from the upper half of the cartridge ROM: offset
	// 0x3000 reads c64_romh[0x1000].
	return offset < 0x3000 ? c64_memory[offset] : c64_romh[offset & 0x1fff];
}

int c64_dma_read(running_machine *machine, int offset)
{
	if (c64_game == 0 && c64_exrom == 1)
		return c64_dma_read_ultimax(machine, offset);
	const int a = int(c64_vicaddr - c64_memory) + offset;
	// The mask ignores bit 15, so character ROM shows at 0x1000 and 0x9000 but not at 0x5000 or
	// 0xD000, where the VIC sees RAM.
	if ((a & 0x7000) == 0x1000)
		return c64_chargen[offset & 0xfff];
	return c64_vicaddr[offset];
}

int c64_dma_read_color(running_machine *, int offset) { return c64_colorram[offset & 0x3ff] & 0x0f; }

int c64_paddle_read(running_device *device, int which)
{
	running_machine *machine = device->machine;
	// Bits 0-2 choose the device for the first pair of values and bits 4-6 for the second.
	// Anything not connected stays at 0xff.
	const int ctrl = int(input_port_read_by_tag_or_default(machine, "CTRLSEL", 0));
	const int a = ctrl & 7, b = ctrl & 0x70;
	int p1 = 0xff, p2 = 0xff, p3 = 0xff, p4 = 0xff;
	switch (a)
	{
		case 1: (which ? p2 : p1) = int(input_port_read_by_tag_or_default(machine, which ? "PADDLE2" : "PADDLE1", 0xff)); break;
		case 2: (which ? p2 : p1) = int(input_port_read_by_tag_or_default(machine, which ? "TRACKY" : "TRACKX", 0xff)); break;
		case 3:
			// The second button of a two-button joystick is reported through the paddle input,
			// pulling it to 0 when pressed.
			if (which && (input_port_read_by_tag_or_default(machine, "JOY1_2B", 0) & 0x20))
				p2 = 0;
			break;
		case 4: (which ? p2 : p1) = int(input_port_read_by_tag_or_default(machine, which ? "LIGHTY" : "LIGHTX", 0xff)); break;
		case 5: case 6: logerror("Invalid Controller Setting %d\n", a); break;
		default: break;
	}
	switch (b)
	{
		case 0x10: (which ? p4 : p3) = int(input_port_read_by_tag_or_default(machine, which ? "PADDLE4" : "PADDLE3", 0xff)); break;
		case 0x20: (which ? p4 : p3) = int(input_port_read_by_tag_or_default(machine, which ? "TRACKY" : "TRACKX", 0xff)); break;
		case 0x30:
			if (which && (input_port_read_by_tag_or_default(machine, "JOY2_2B", 0) & 0x20))
				p4 = 0;
			break;
		case 0x40: (which ? p4 : p3) = int(input_port_read_by_tag_or_default(machine, which ? "LIGHTY" : "LIGHTX", 0xff)); break;
		case 0x50: case 0x60: logerror("Invalid Controller Setting %d\n", b); break;
		default: break;
	}
	if (ctrl & 0x80)
	{
		std::swap(p1, p3);
		std::swap(p2, p4);
	}
	running_device *cia = dev(machine, "cia_0");
	// Port A bits 6 and 7 select the pair: 0x40 gives the first, 0x80 the second. Both or neither
	// set returns 0, as does a missing CIA.
	switch ((cia != nullptr ? mos6526_get_port_a_output(cia) : 0xff) >> 6)
	{
		case 1: return which ? p2 : p1;
		case 2: return which ? p4 : p3;
		default: return 0;
	}
}

/* ----- machine callbacks and system initialisation ----- */

void c64_machine_start(running_machine *machine)
{
	c64_port_data = 0x17;
	c64_io_enabled = 0;
	c64_vicaddr = c64_memory;
	c64_vic_irq = 0;
	// Forced, so the banks are set even if the cached configuration already matches.
	if (!c64_ultimax)
		c64_bankswitch(machine, 1);
}

void c64_machine_reset(running_machine *machine) { c64_cart_install_handlers(machine); }

// The flags are, in order, ultimax, PAL, second CIA and tape. Without tape, no sampling timer is
// allocated and the port code leaves the cassette alone.
void c64_init(running_machine *machine) { common_init(machine, 0, 0, 1, 1); }
void c64pal_init(running_machine *machine) { common_init(machine, 0, 1, 1, 1); }
void c64gs_init(running_machine *machine) { common_init(machine, 0, 1, 1, 0); }
void sx64_init(running_machine *machine) { common_init(machine, 0, 1, 1, 0); }
void ultimax_init(running_machine *machine) { common_init(machine, 1, 0, 0, 1); }
