// llc.cpp - the LLC-1 and LLC-2 machines: the LLC-1's key scan and its
// three-read handshake, the LLC-2's keyboard encoder ROM and its banking of
// monitor, BASIC and 64 KB of RAM.
#include "drux/drivers/llc.h"

#include "drux/devices/druxram.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/timer.h"

uint8_t *llc_video_ram;
uint8_t llc1_key_code;
uint8_t llc1_key_phase;

namespace {

uint8_t *llc2_ram(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
}

address_space *llc_program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

} // namespace

/* ----- LLC-1 ----- */

uint8_t llc1_port_a_r(running_device *, uint32_t) { return 0; }

// A key comes as 0x5F, 0x00, then its code on three reads.
uint8_t llc1_port_b_r(running_device *, uint32_t)
{
	if (llc1_key_code == 0)
	{
		llc1_key_phase = 0;
		return 0;
	}
	switch (llc1_key_phase)
	{
		case 0: llc1_key_phase = 1; return 0x5f;
		case 1: llc1_key_phase = 2; return 0x00;
		default:
		{
			const uint8_t code = llc1_key_code;
			llc1_key_code = 0;
			llc1_key_phase = 0;
			return code;
		}
	}
}

// A line with exactly one key down gives 8 x line + bit; later lines win.
void llc1_keyboard_callback(running_machine *machine, void *, int32_t)
{
	static const char *const lines[] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",  "LINE5",
		                                 "LINE6", "LINE7", "LINE8", "LINE9", "LINE10", "LINE11" };
	for (int n = 0; n < 12; n++)
	{
		const uint32_t value = input_port_read(machine, lines[n]) & 0xff;
		if (value != 0 && (value & (value - 1)) == 0)
			for (int b = 0; b < 8; b++)
				if (value == 1u << b)
					llc1_key_code = uint8_t(8 * n + b);
	}
}

void driver_init_llc1(running_machine *) {}

void machine_start_llc1(running_machine *machine)
{
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 5), nullptr, 0, llc1_keyboard_callback,
	                  __FILE__, __LINE__, "keyboard_callback");
}

void machine_reset_llc1(running_machine *) {}

/* ----- LLC-2 ----- */

// The first row with a key down (A8, the shifts, skipped) indexes the
// encoder ROM; Shift adds 0x100, else Ctrl 0x200.
uint8_t llc2_port_a_r(running_device *device, uint32_t)
{
	static const char *const rows[] = { "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A9", "A10", "A11" };
	static const uint16_t bases[] = { 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xa0 };
	running_machine *machine = device->machine;
	uint32_t index = 0;
	for (int n = 0; n < 10 && index == 0; n++)
	{
		const uint32_t value = input_port_read(machine, rows[n]) & 0xff;
		for (int b = 0; b < 8 && value != 0; b++)
			if (value & (1u << b))
			{
				index = bases[n] + 1 + b;
				break;
			}
	}
	if (index == 0)
		return 0;
	if (input_port_read(machine, "A8") & 0xc0)
		index |= 0x100;
	else if (input_port_read(machine, "A12") & 0x40)
		index |= 0x200;
	return uint8_t(memory_region_base(machine, "k7659")[index] | 0x80);
}

uint8_t llc2_port_b_r(running_device *, uint32_t) { return 0; }

void llc2_rom_disable_w(address_space *space, offs_t, uint8_t)
{
	running_machine *machine = space->machine;
	address_space *program = llc_program(machine);
	uint8_t *ram = llc2_ram(machine);
	memory_install_bank(program, 0x0000, 0xbfff, 0, 0, nullptr, "bank1");
	memory_set_bankptr(machine, "bank1", ram);
	memory_install_bank(program, 0x4000, 0x5fff, 0, 0, nullptr, "bank2");
	memory_set_bankptr(machine, "bank2", ram + 0x4000);
	memory_install_bank(program, 0x6000, 0xbfff, 0, 0, nullptr, "bank3");
	memory_set_bankptr(machine, "bank3", ram + 0x6000);
	memory_install_bank(program, 0xc000, 0xffff, 0, 0, nullptr, "bank4");
	memory_set_bankptr(machine, "bank4", ram + 0xc000);
}

void llc2_basic_enable_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	address_space *program = llc_program(machine);
	if (data & 0x02)
	{
		memory_unmap_range(program, 0x4000, 0x5fff, 0, 0, 0, 1, 1);
		memory_set_bankptr(machine, "bank2", memory_region_base(machine, "maincpu") + 0x10000);
	}
	else
	{
		memory_install_bank(program, 0x4000, 0x5fff, 0, 0, nullptr, "bank2");
		memory_set_bankptr(machine, "bank2", llc2_ram(machine) + 0x4000);
	}
}

void driver_init_llc2(running_machine *machine) { llc_video_ram = llc2_ram(machine) + 0xc000; }

// The monitor (then 0xFF filler) reads below C000 and drops writes there.
void machine_reset_llc2(running_machine *machine)
{
	address_space *program = llc_program(machine);
	uint8_t *rom = memory_region_base(machine, "maincpu");
	memory_unmap_range(program, 0x0000, 0xbfff, 0, 0, 0, 1, 1);
	memory_set_bankptr(machine, "bank1", rom);
	memory_set_bankptr(machine, "bank2", rom + 0x4000);
	memory_set_bankptr(machine, "bank3", rom + 0x6000);
	memory_install_bank(program, 0xc000, 0xffff, 0, 0, nullptr, "bank4");
	memory_set_bankptr(machine, "bank4", llc2_ram(machine) + 0xc000);
}
