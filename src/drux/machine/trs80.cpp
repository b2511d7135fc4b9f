// trs80.cpp - the TRS-80 Model I, III and 4 family: interrupt and NMI
// latches, the cassette sampler, drive selection, the printer and UART ports,
// the Model 4 memory modes, the LNW-80 graphics RAM mapping and the /CMD
// quickload.
#include "drux/drivers/trs80.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/ay31015.h"
#include "emu/memdirect.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The handlers and timers here share one trs80_state. The cassette sampler, the clock interrupt
// and the floppy controller set bits in irq_latch or nmi_latch and raise a CPU line; port reads
// report and clear them. Port writes change mode_byte and model_flags, from which the Model 4 and
// LNW-80 code rebuilds the memory map and the video RAM handlers pick a page. An init function
// must run first for the region pointers, then machine start for the devices, then reset, which
// builds the Model 4 and LNW-80 maps from both. The quickload stores through the map in force at
// that moment.
constexpr double CASSETTE_THRESHOLD = -0.2;
constexpr uint32_t MODEL3_RAM = 0x10000;   // region offset of the RAM on the Model III, 4 and 4P
constexpr uint32_t MODEL3_VIDEORAM = 0x4000;

// AY-3-1015 pins
enum
{
	UART_PE = 13, UART_FE = 14, UART_OR = 15, UART_SWE = 16, UART_RDAV = 18, UART_RDA = 19, UART_TBMT = 22,
	UART_CS = 34, UART_NP = 35, UART_TSB = 36, UART_NB1 = 37, UART_NB2 = 38, UART_EPS = 39
};

// Clocks in Hz, indexed by a 4-bit port value. The UART takes 16 clocks per bit, so entry 5, 4800
// Hz, gives 300 baud and the last entry gives 19200 baud.
const double uart_clocks[16] = { 800,   1200,  1760,  2152,  2400,  4800,   9600,   19200,
	                             28800, 32000, 38400, 57600, 76800, 115200, 153600, 307200 };

trs80_state *st(address_space *space) { return trs80_state_of(space->machine); }
address_space *program_of(running_machine *machine) { return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM); }

void set_irq(running_machine *machine, int state) { cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0, state); }

void set_cassette_motor(trs80_state *s, bool on)
{
	if (s->cassette != nullptr)
		cassette_change_state(s->cassette, on ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
}

// 0 and 2 give 0.0, 1 gives -1.0, 3 gives +1.0.
double cassette_out_level(uint8_t bits)
{
	static const double levels[4] = { 0.0, -1.0, 0.0, 1.0 };
	return levels[bits & 3];
}

// Applies one motor line level to the four drives, skipping those without a device. Callers pass 0
// after selecting a drive and 1 when none is selected.
void set_motors(running_machine *machine, int line)
{
	for (int drive = 0; drive < 4; drive++)
	{
		running_device *img = floppy_get_device(machine, drive);
		if (img != nullptr)
			floppy_drive_set_motor_line(img, line);
	}
}

// Runs at 11025 Hz and compares the new sample with the one kept in cassette_level. A falling edge
// matters even with interrupts off, because software can poll bit 7 of the latch; a rising edge is
// ignored unless bit 0 of irq_enable is set.
void cassette_tick(running_machine *machine, void *, int32_t)
{
	trs80_state *s = trs80_state_of(machine);
	if (s->cassette == nullptr)
		return;
	const double level = cassette_input(s->cassette);
	const int edge = trs80_cassette_edge(s->cassette_level, level);
	if (edge < 0)
	{
		s->cassette_latch |= 0x80;
		if (s->irq_enable & 2)
		{
			// With the falling-edge interrupt enabled the event is reported through bit 1 of
			// irq_latch instead, and the polled bit 7 is taken back.
			s->cassette_latch = 0;
			s->irq_latch |= 2;
			set_irq(machine, HOLD_LINE);
		}
	}
	else if (edge > 0 && (s->irq_enable & 1))
	{
		s->irq_latch |= 1;
		// The latch is replaced, not merged, so a bit 7 left from an earlier falling edge goes
		// away here.
		s->cassette_latch = 1;
		set_irq(machine, HOLD_LINE);
	}
	s->cassette_level = level;
}

} // namespace

// Gives -1 for a fall through the threshold, 1 for a rise and 0 otherwise. From 0.1 to -0.5 is a
// fall, while 0.5 to 0.0 stays above -0.2 and gives 0. Both comparisons are strict, so a sample of
// exactly -0.2 lies on neither side.
int trs80_cassette_edge(double previous, double level)
{
	if (previous > CASSETTE_THRESHOLD && level < CASSETTE_THRESHOLD)
		return -1;
	if (previous < CASSETTE_THRESHOLD && level > CASSETTE_THRESHOLD)
		return 1;
	return 0;
}

namespace {

// Shared part of the init functions. It points videoram at offset 0x3C00 of the CPU region, so
// machines that keep their text elsewhere must set videoram after this call, not before.
void init_common(running_machine *machine, uint8_t mode, uint8_t flags)
{
	trs80_state *s = trs80_state_of(machine);
	s->mode_byte = mode;
	s->model_flags = flags;
	s->rom = memory_region_base(machine, "maincpu");
	s->chargen = memory_region_base(machine, "gfx1");
	s->chargen_size = memory_region_size(machine, "gfx1");
	s->videoram = s->rom + 0x3c00;
	s->nmi_latch = 0xff;
	s->uart_enabled = 1;
}

/* ----- Model 4 memory modes ----- */

struct m4_area
{
	offs_t start, end;
};

// The areas are contiguous and cover the 64 KiB space. The cuts fall where some mode puts a
// device: the printer at 0x37E8, the keyboard at 0x3800 or 0xF400 and the video RAM at 0x3C00 or
// 0xF800. Index n also selects the bank names below, so the three tables must keep the same order.
const m4_area m4_areas[9] = { { 0x0000, 0x0fff }, { 0x1000, 0x37e7 }, { 0x37e8, 0x37e9 },
	                          { 0x37ea, 0x37ff }, { 0x3800, 0x3bff }, { 0x3c00, 0x3fff },
	                          { 0x4000, 0xf3ff }, { 0xf400, 0xf7ff }, { 0xf800, 0xffff } };
const char *const m4_read_banks[9] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8", "bank9" };
const char *const m4_write_banks[9] = { "bank11", "bank12", "bank13", "bank14", "bank15",
	                                    "bank16", "bank17", "bank18", "bank19" };

// Area n read from region offset rd and written at wr (~0u: handlers or nothing).
void m4_bank(running_machine *machine, int n, uint32_t rd, uint32_t wr)
{
	trs80_state *s = trs80_state_of(machine);
	address_space *space = program_of(machine);
	const m4_area &a = m4_areas[n];
	memory_install_bank(space, a.start, a.end, 0, 0, m4_read_banks[n], m4_write_banks[n]);
	memory_set_bankptr(machine, m4_read_banks[n], s->rom + rd);
	memory_set_bankptr(machine, m4_write_banks[n], s->rom + wr);
}

// Reads go to the key matrix handler. Writes get a bank of their own at the scratch offset, so a
// program writing here changes neither the ROM nor the RAM that is mapped elsewhere.
void m4_keyboard(running_machine *machine, int n, uint32_t scratch)
{
	trs80_state *s = trs80_state_of(machine);
	address_space *space = program_of(machine);
	const m4_area &a = m4_areas[n];
	memory_install_handler8(space, a.start, a.end, 0, 0, trs80_keyboard_r, "trs80_keyboard_r",
	                        nullptr, nullptr, 0);
	memory_install_bank(space, a.start, a.end, 0, 0, nullptr, m4_write_banks[n]);
	memory_set_bankptr(machine, m4_write_banks[n], s->rom + scratch);
}

void m4_video(running_machine *machine, int n)
{
	const m4_area &a = m4_areas[n];
	memory_install_handler8(program_of(machine), a.start, a.end, 0, 0, trs80_videoram_r, "trs80_videoram_r",
	                        trs80_videoram_w, "trs80_videoram_w", 0);
}

// Rebuilds the whole 64 KiB map for modes 0 to 3. Everything is unmapped first, so no handler of
// the previous mode, such as the keyboard at 0xF400 from mode 2, survives a switch.
void m4_install_mode(running_machine *machine, int mode)
{
	trs80_state *s = trs80_state_of(machine);
	address_space *space = program_of(machine);
	const bool is4p = (s->model_flags & TRS80_FLAG_MODEL4P) != 0;
	const uint32_t R = MODEL3_RAM;
	// The 4P has ROM only in area 0 and runs the rest from RAM, hence the RAM offset. On the other
	// models the ROM lies at the start of the region, so the address is itself the offset.
	auto rom_or_ram = [&](offs_t address) { return is4p ? R + address : address; };

	memory_unmap_range(space, 0x0000, 0xffff, 0, 0, 1, 1, 1);
	switch (mode)
	{
		case 0:
		case 1:
		{
			const bool rom0 = !is4p || (s->model_flags & TRS80_FLAG_BOOTROM);
			// In mode 0 writes below 0x3800 are diverted to scratch offsets that do not overlap:
			// area 1 is 0x27E8 bytes long and ends at 0x87E7, below the 0x9000 of area 3. In mode
			// 1 the same writes reach the RAM under the ROM, so a program can copy the ROM over
			// itself and then switch to a RAM mode.
			m4_bank(machine, 0, rom0 ? 0 : R, mode == 0 ? 0x5000 : R);
			m4_bank(machine, 1, rom_or_ram(0x1000), mode == 0 ? 0x6000 : R + 0x1000);
			if (mode == 0)
				memory_install_handler8(space, 0x37e8, 0x37e9, 0, 0, trs80_printer_r, "trs80_printer_r",
				                        trs80_printer_w, "trs80_printer_w", 0);
			else
				m4_bank(machine, 2, rom_or_ram(0x37e8), R + 0x37e8);
			m4_bank(machine, 3, rom_or_ram(0x37ea), mode == 0 ? 0x9000 : R + 0x37ea);
			m4_keyboard(machine, 4, 0xa000);
			m4_video(machine, 5);
			m4_bank(machine, 6, R + 0x4000, R + 0x4000);
			m4_bank(machine, 7, R + 0xf400, R + 0xf400);
			m4_bank(machine, 8, R + 0xf800, R + 0xf800);
			break;
		}
		case 2:
			for (int n = 0; n < 7; n++)
				m4_bank(machine, n, R + m4_areas[n].start, R + m4_areas[n].start);
			// Keyboard and video move to the top of the space, leaving RAM from 0 to 0xF3FF. The
			// video area is 0x800 bytes here instead of 0x400, so both text pages are reachable
			// without paging.
			m4_keyboard(machine, 7, 0xa000);
			m4_video(machine, 8);
			break;
		default:
			for (int n = 0; n < 9; n++)
				m4_bank(machine, n, R + m4_areas[n].start, R + m4_areas[n].start);
			break;
	}
}

/* ----- LNW-80 mapping ----- */

void lnw80_map(running_machine *machine)
{
	trs80_state *s = trs80_state_of(machine);
	address_space *space = program_of(machine);
	memory_unmap_range(space, 0x0000, 0x3fff, 0, 0, 1, 1, 1);
	if (s->mode_byte & TRS80_MODE_GFXRAM)
	{
		memory_install_handler8(space, 0x0000, 0x3fff, 0, 0, trs80_gfxram_r, "trs80_gfxram_r", trs80_gfxram_w,
		                        "trs80_gfxram_w", 0);
		return;
	}
	memory_install_bank(space, 0x0000, 0x2fff, 0, 0, "bank1", nullptr);
	memory_set_bankptr(machine, "bank1", s->rom);
	memory_install_handler8(space, 0x37e0, 0x37e3, 0, 0, trs80_irq_status_r, "trs80_irq_status_r", trs80_motor_w,
	                        "trs80_motor_w", 0);
	memory_install_handler8(space, 0x37e8, 0x37eb, 0, 0, trs80_printer_r, "trs80_printer_r", trs80_printer_w,
	                        "trs80_printer_w", 0);
	if (s->fdc != nullptr)
	{
		memory_install_device_handler8(space, s->fdc, 0x37ec, 0x37ef, 0, 0, wd17xx_r, "wd17xx_r", wd17xx_w, "wd17xx_w", 0);
		// Installed after the controller's own handlers so that it replaces just the status read
		// at 0x37EC, which then depends on the CONFIG port. The other registers, and writes to
		// 0x37EC, still reach the controller directly.
		memory_install_handler8(space, 0x37ec, 0x37ec, 0, 0, trs80_wd179x_r, "trs80_wd179x_r", nullptr, nullptr, 0);
	}
	// The mirror mask 0x300 repeats the 256 addresses four times and so fills 0x3800-0x3BFF.
	memory_install_handler8(space, 0x3800, 0x38ff, 0, 0x300, trs80_keyboard_r, "trs80_keyboard_r", nullptr, nullptr, 0);
	memory_install_handler8(space, 0x3c00, 0x3fff, 0, 0, trs80_videoram_r, "trs80_videoram_r", trs80_videoram_w,
	                        "trs80_videoram_w", 0);
}

} // namespace

/* ----- initialisation, start and reset ----- */

void trs80_init_level1(running_machine *machine) { init_common(machine, 0, 0); }

void trs80_init_level2(running_machine *machine) { init_common(machine, TRS80_MODE_LEVEL2, 0); }

void trs80_init_model4(running_machine *machine)
{
	init_common(machine, 0, TRS80_FLAG_MODEL3);
	trs80_state *s = trs80_state_of(machine);
	s->videoram = s->rom + MODEL3_VIDEORAM;
}

void trs80_init_model4p(running_machine *machine)
{
	init_common(machine, 0, TRS80_FLAG_MODEL4P);
	trs80_state *s = trs80_state_of(machine);
	s->videoram = s->rom + MODEL3_VIDEORAM;
}

void trs80_init_lnw80(running_machine *machine)
{
	init_common(machine, 0, 0);
	trs80_state *s = trs80_state_of(machine);
	s->gfxram = memory_region_base(machine, "gfx2");
	s->videoram = s->gfxram + LNW80_TEXTRAM;
}

// Looks the devices up once; the handlers test these pointers and do without a device that was not
// found. It must run before lnw80_machine_reset, whose map installs the controller only if fdc is
// set.
void trs80_machine_start(running_machine *machine)
{
	trs80_state *s = trs80_state_of(machine);
	s->centronics = machine_find_device(machine, "centronics");
	s->uart = machine_find_device(machine, "tr1602");
	s->cassette = machine_find_device(machine, "cassette");
	s->speaker = machine_find_device(machine, "speaker");
	s->fdc = machine_find_device(machine, "wd179x");
	machine->generic.videoram_size = TRS80_VIDEORAM_SIZE;
	timer_alloc_armed(machine, attotime_in_hz(11025), nullptr, 0, cassette_tick, __FILE__, __LINE__,
	                  "cassette_data_callback");
}

void trs80_machine_reset(running_machine *machine) { trs80_state_of(machine)->cassette_latch = 0; }

void trs80m4_machine_reset(running_machine *machine)
{
	trs80_state *s = trs80_state_of(machine);
	s->cassette_latch = 0;
	// Set before the mode write, because installing mode 0 on a 4P reads this flag to decide
	// between boot ROM and RAM at address 0.
	s->model_flags |= TRS80_FLAG_BOOTROM;
	trs80m4_84_w(program_of(machine), 0, 0);
}

void lnw80_machine_reset(running_machine *machine)
{
	trs80_state *s = trs80_state_of(machine);
	s->cassette_latch = 0;
	s->uart_enabled = 1;
	// Clears bits 3-6, the four bits lnw80_fe_w controls, and then rebuilds the map to match.
	s->mode_byte &= 0x87;
	lnw80_map(machine);
}

/* ----- interrupts ----- */

void trs80_rtc_interrupt(running_device *cpu)
{
	trs80_state *s = trs80_state_of(cpu->machine);
	if (s->model_flags == 0)
	{
		s->irq_latch |= 0x80;
		set_irq(cpu->machine, HOLD_LINE);
	}
	else if (s->irq_enable & 4)
	{
		s->irq_latch |= 4;
		set_irq(cpu->machine, HOLD_LINE);
	}
}

void trs80_fdc_intrq_w(running_device *device, int state)
{
	running_machine *machine = device->machine;
	trs80_state *s = trs80_state_of(machine);
	const bool model1 = s->model_flags == 0;
	if (state)
	{
		if (model1)
		{
			s->irq_latch |= 0x40;
			set_irq(machine, HOLD_LINE);
		}
		else if (s->nmi_enable & 0x80)
		{
			s->nmi_latch = 0x80;
			cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
		}
	}
	else if (model1)
		s->irq_latch &= ~0x40;
	else
		s->nmi_latch = 0;
}

/* ----- Model I handlers ----- */

uint8_t trs80_keyboard_r(address_space *space, offs_t offset)
{
	static const char *const rows[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	uint8_t result = 0;
	for (int n = 0; n < 8; n++)
		if (offset & (1u << n))
			result |= uint8_t(input_port_read(space->machine, rows[n]));
	return result;
}

// Reading acknowledges: the latch is copied before it is cleared, and the interrupt line drops. A
// second read therefore gives 0 until a new source fires.
uint8_t trs80_irq_status_r(address_space *space, offs_t)
{
	trs80_state *s = st(space);
	const uint8_t result = s->irq_latch;
	s->irq_latch = 0;
	set_irq(space->machine, CLEAR_LINE);
	return result;
}

// Bits 0-2 name drives 0-2, and bit 3 means drive 3 when alone but side 1 when joined to one of
// them: 8 is drive 3, 9 is drive 0 side 1. Any other value, such as 0 or 3, keeps the selected
// drive and side and sets the motor lines to 1.
void trs80_motor_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	int drive = -1, side = 0;
	switch (data)
	{
		case 1: drive = 0; break;
		case 2: drive = 1; break;
		case 4: drive = 2; break;
		case 8: drive = 3; break;
		case 9: drive = 0; side = 1; break;
		case 10: drive = 1; side = 1; break;
		case 12: drive = 2; side = 1; break;
		default: break;
	}
	if (drive < 0)
	{
		set_motors(space->machine, 1);
		return;
	}
	if (s->fdc != nullptr)
	{
		wd17xx_set_drive(s->fdc, uint8_t(drive));
		wd17xx_set_side(s->fdc, uint8_t(side));
	}
	s->drive_head = uint8_t(side);
	set_motors(space->machine, 0);
}

void trs80_cassunit_w(address_space *, offs_t, uint8_t) {}
void sys80_fe_w(address_space *, offs_t, uint8_t) {}
void sys80_f8_w(address_space *, offs_t, uint8_t) {}

uint8_t trs80_printer_r(address_space *space, offs_t)
{
	running_device *c = st(space)->centronics;
	if (c == nullptr)
		return 0;
	return uint8_t((centronics_busy_r(c) ? 0x80 : 0) | (centronics_pe_r(c) ? 0x40 : 0) |
	               (centronics_select_r(c) ? 0x20 : 0) | (centronics_fault_r(c) ? 0x10 : 0));
}

// The data is put on the port while the strobe is high, so it is already stable when the strobe
// falls and the printer takes it.
void trs80_printer_w(address_space *space, offs_t, uint8_t data)
{
	running_device *c = st(space)->centronics;
	if (c == nullptr)
		return;
	centronics_strobe_w(c, 1);
	centronics_data_w(c, 0, data);
	centronics_strobe_w(c, 0);
}

uint8_t trs80_wd179x_r(address_space *space, offs_t)
{
	trs80_state *s = st(space);
	if (s->fdc != nullptr && (input_port_read(space->machine, "CONFIG") & 0x80))
		return wd17xx_status_r(s->fdc, 0);
	return 0xff;
}

uint8_t trs80_ff_r(address_space *space, offs_t)
{
	trs80_state *s = st(space);
	return uint8_t(s->cassette_latch | ((s->mode_byte & TRS80_MODE_32COL) ? 0 : 0x20));
}

// Bits 0-1 set the tape level, bit 2 the motor and bit 3 the 32-column mode, and the write also
// rearms the polled bit 7. For 0x0D the motor runs, 32 columns are on and the output is -1.0. The
// speaker follows bits 0-1 only with the motor off, so saving to tape is not heard.
void trs80_ff_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	set_cassette_motor(s, (data & 4) != 0);
	if (s->cassette != nullptr)
		cassette_output(s->cassette, cassette_out_level(data));
	s->cassette_latch &= 0x7f;
	s->mode_byte = uint8_t((s->mode_byte & ~TRS80_MODE_32COL) | ((data >> 3) & 1));
	if (!(data & 4) && s->speaker != nullptr)
		speaker_level_w(s->speaker, data & 3);
}

// The second page is 0x400 bytes on. Where the whole video RAM is mapped at once, the no-page flag
// stops that step, since the offset already covers both pages. The mask keeps the index inside the
// buffer and relies on its size being a power of two.
uint8_t trs80_videoram_r(address_space *space, offs_t offset)
{
	trs80_state *s = st(space);
	if ((s->mode_byte & TRS80_MODE_PAGE2) && !(s->model_flags & TRS80_FLAG_NOPAGE))
		offset += 0x400;
	return s->videoram[offset & (TRS80_VIDEORAM_SIZE - 1)];
}

void trs80_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	trs80_state *s = st(space);
	if ((s->mode_byte & TRS80_MODE_PAGE2) && !(s->model_flags & TRS80_FLAG_NOPAGE))
		offset += 0x400;
	s->videoram[offset & (TRS80_VIDEORAM_SIZE - 1)] = data;
}

uint8_t trs80_gfxram_r(address_space *space, offs_t offset) { return st(space)->gfxram[offset & 0x3fff]; }
void trs80_gfxram_w(address_space *space, offs_t offset, uint8_t data) { st(space)->gfxram[offset & 0x3fff] = data; }

uint8_t lnw80_fe_r(address_space *space, offs_t) { return uint8_t(0xf0 | ((st(space)->mode_byte >> 3) & 0x0f)); }

// Stores the low four data bits in bits 3-6 of mode_byte and remaps at once. Writing 0x05 sets
// 0x28 there, and lnw80_fe_r then gives 0xF5.
void lnw80_fe_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	s->mode_byte = uint8_t((s->mode_byte & 0x87) | ((data & 0x0f) << 3));
	lnw80_map(space->machine);
}

/* ----- UART ----- */

uint8_t sys80_f9_r(address_space *space, offs_t)
{
	running_device *u = st(space)->uart;
	if (u == nullptr)
		return 0xff;
	// The status outputs are enabled by a low level on SWE, so the pins have to be sampled between
	// these two calls. Bit 7 is inverted: it is set while the transmit buffer is still full.
	ay31015_set_input_pin(u, UART_SWE, 0);
	const uint8_t result = uint8_t((ay31015_get_output_pin(u, UART_TBMT) ? 0 : 0x80) | 0x40 |
	                               (ay31015_get_output_pin(u, UART_PE) ? 0x08 : 0) |
	                               (ay31015_get_output_pin(u, UART_FE) ? 0x04 : 0) |
	                               (ay31015_get_output_pin(u, UART_OR) ? 0x02 : 0) |
	                               (ay31015_get_output_pin(u, UART_RDA) ? 0x01 : 0));
	ay31015_set_input_pin(u, UART_SWE, 1);
	return result;
}

uint8_t trs80m4_e8_r(address_space *, offs_t) { return 0; }
void trs80m4_e8_w(address_space *space, offs_t, uint8_t data) { st(space)->uart_enabled = (data >> 1) & 1; }

// The low half of the byte sets the receiver clock and the high half the transmitter clock, so
// 0x55 runs both at 300 baud.
void trs80m4_e9_w(address_space *space, offs_t, uint8_t data)
{
	running_device *u = st(space)->uart;
	if (u == nullptr)
		return;
	ay31015_set_receiver_clock(u, uart_clocks[data & 15]);
	ay31015_set_transmitter_clock(u, uart_clocks[data >> 4]);
}

// The control pins are set while the control strobe is low and taken over when it rises. For 0x68
// both length bits and the no-parity bit are high, which means 8 data bits, no parity and one stop
// bit. Nothing happens while trs80m4_e8_w has the UART disabled.
void trs80m4_ea_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	if (!s->uart_enabled || s->uart == nullptr)
		return;
	ay31015_set_input_pin(s->uart, UART_CS, 0);
	ay31015_set_input_pin(s->uart, UART_NB1, (data >> 6) & 1);
	ay31015_set_input_pin(s->uart, UART_NB2, (data >> 5) & 1);
	ay31015_set_input_pin(s->uart, UART_TSB, (data >> 4) & 1);
	ay31015_set_input_pin(s->uart, UART_EPS, (data >> 7) & 1);
	ay31015_set_input_pin(s->uart, UART_NP, (data >> 3) & 1);
	ay31015_set_input_pin(s->uart, UART_CS, 1);
}

uint8_t trs80m4_ea_r(address_space *space, offs_t)
{
	running_device *u = st(space)->uart;
	if (u == nullptr)
		return 0xff;
	ay31015_set_input_pin(u, UART_SWE, 0);
	const uint8_t result = uint8_t((ay31015_get_output_pin(u, UART_RDA) ? 0x80 : 0) |
	                               (ay31015_get_output_pin(u, UART_TBMT) ? 0x40 : 0) |
	                               (ay31015_get_output_pin(u, UART_OR) ? 0x20 : 0) |
	                               (ay31015_get_output_pin(u, UART_FE) ? 0x10 : 0) |
	                               (ay31015_get_output_pin(u, UART_PE) ? 0x08 : 0) | 0x07);
	ay31015_set_input_pin(u, UART_SWE, 1);
	return result;
}

uint8_t trs80m4_eb_r(address_space *space, offs_t)
{
	running_device *u = st(space)->uart;
	if (u == nullptr)
		return 0xff;
	const uint8_t data = ay31015_get_received_data(u);
	// The low pulse resets the data-available flag. It follows the data read, so the byte is
	// fetched before the UART is told it has been taken.
	ay31015_set_input_pin(u, UART_RDAV, 0);
	ay31015_set_input_pin(u, UART_RDAV, 1);
	return data;
}

void trs80m4_eb_w(address_space *space, offs_t, uint8_t data)
{
	running_device *u = st(space)->uart;
	if (u != nullptr)
		ay31015_set_transmit_data(u, data);
}

/* ----- Model III and 4 handlers ----- */

uint8_t trs80m4_e0_r(address_space *space, offs_t)
{
	trs80_state *s = st(space);
	set_irq(space->machine, CLEAR_LINE);
	return uint8_t(~(s->irq_latch & s->irq_enable));
}

void trs80m4_e0_w(address_space *space, offs_t, uint8_t data) { st(space)->irq_enable = data; }

// Active low as well: a controller request with bit 7 enabled reads 0x7F, and 0xFF once the
// controller has released its line.
uint8_t trs80m4_e4_r(address_space *space, offs_t)
{
	trs80_state *s = st(space);
	cpu_queue_input_line(space->machine->firstcpu, NMI_LINE, CLEAR_LINE);
	return uint8_t(~(s->nmi_latch & s->nmi_enable));
}

void trs80m4_e4_w(address_space *space, offs_t, uint8_t data) { st(space)->nmi_enable = data; }

uint8_t trs80m4_ec_r(address_space *space, offs_t)
{
	st(space)->irq_latch &= ~4;
	return 0;
}

void trs80m4_ec_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	cpu_change_clock(space->machine->firstcpu, (data & 0x40) ? 4055040 : 2027520);
	s->mode_byte = uint8_t((s->mode_byte & ~(TRS80_MODE_32COL | TRS80_MODE_ALTCHR)) | ((data >> 2) & 1) |
	                       ((data & 0x08) ? TRS80_MODE_ALTCHR : 0));
	set_cassette_motor(s, (data & 2) != 0);
	// Bits 0 and 7 are left out because trs80m4_ff_r ORs this value with cassette_latch, which
	// uses those two.
	s->port_ec_bits = data & 0x7e;
}

// The lowest set bit of 0-3 picks the drive, bit 4 the side and bit 7 the density, whose line is
// active low. So 0x91 selects drive 0, side 1 and sets the density line to 0. With no drive bit
// the controller keeps its drive and side, but the density is still passed on.
void trs80m4_f4_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	const bool any = (data & 0x0f) != 0;
	if (any && s->fdc != nullptr)
	{
		const uint8_t drive = (data & 1) ? 0 : (data & 2) ? 1 : (data & 4) ? 2 : 3;
		wd17xx_set_drive(s->fdc, drive);
		wd17xx_set_side(s->fdc, (data >> 4) & 1);
	}
	s->drive_head = (data >> 4) & 1;
	if (s->fdc != nullptr)
		wd17xx_dden_w(s->fdc, (data & 0x80) ? 0 : 1);
	set_motors(space->machine, any ? 0 : 1);
}

uint8_t trs80m4_ff_r(address_space *space, offs_t)
{
	trs80_state *s = st(space);
	s->irq_latch &= ~3;
	return uint8_t(s->cassette_latch | s->port_ec_bits);
}

void trs80m4_ff_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	if (s->cassette != nullptr)
		cassette_output(s->cassette, cassette_out_level(data));
	s->cassette_latch &= 0x7f;
}

// Bits 0-1 are the memory mode and go to bits 4-5 of model_flags, where trs80m4p_9c_w finds them
// again; bits 2, 3 and 7 go to mode_byte unchanged. The flags must be final before the map is
// built, since m4_install_mode reads them.
void trs80m4_84_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	s->mode_byte = uint8_t((s->mode_byte & 0x73) | (data & 0x8c));
	const int mode = data & 3;
	s->model_flags = uint8_t((s->model_flags & 0xce) | (mode << 4));
	if (mode == 2)
		s->model_flags |= TRS80_FLAG_NOPAGE;
	m4_install_mode(space->machine, mode);
}

void trs80m4_90_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	if (s->speaker != nullptr)
		speaker_level_w(s->speaker, (data & 1) ? 0 : 1);
}

void trs80m4p_9c_w(address_space *space, offs_t, uint8_t data)
{
	trs80_state *s = st(space);
	s->model_flags = uint8_t((s->model_flags & ~TRS80_FLAG_BOOTROM) | ((data & 1) ? TRS80_FLAG_BOOTROM : 0));
	const int mode = (s->model_flags >> 4) & 3;
	// Modes 0 and 1 are the ones with a boot ROM at address 0, and there repointing the read bank
	// is enough. In modes 2 and 3 that bank must stay on RAM; the flag is kept and takes effect at
	// the next mode write.
	if (mode <= 1)
		memory_set_bankptr(space->machine, "bank1",
		                   s->rom + ((s->model_flags & TRS80_FLAG_BOOTROM) ? 0 : MODEL3_RAM));
}

/* ----- /CMD quickload ----- */

namespace {

// The record body as text, at most n characters.
std::string read_text(running_device *image, unsigned n)
{
	std::string text(n, '\0');
	text.resize(image_file_read(image, &text[0], n));
	const size_t nul = text.find('\0');
	if (nul != std::string::npos)
		text.resize(nul);
	return text;
}

void skip(running_device *image, unsigned n)
{
	// Large enough for the longest record, as cmd_records passes at most 256.
	uint8_t scratch[256];
	image_file_read(image, scratch, n);
}

// RAM or a handler (the video RAM) takes a byte; ROM, unmapped and no-op
// space do not.
bool takes_writes(address_space *space, offs_t address)
{
	const size_t entry = memory_detail::resolve(space, space->writelookup, space->write, address).entry;
	return entry != LOOKUP_ROM && entry != LOOKUP_NOP && entry != LOOKUP_UNMAP && entry != LOOKUP_INVALID;
}

// A refused file is said (log and popup) and leaves the machine running as
// it was: nothing of it is loaded.
void refuse(running_device *image, const char *message, unsigned address, unsigned n)
{
	char text[128];
	std::snprintf(text, sizeof(text), message, address, n);
	logerror("%s\n", text);
	image_message(image, "%s", text);
}

// The records from the start of the file: with load false every object
// block is only checked to fall in writable memory; false after a refusal.
bool cmd_records(running_device *image, bool load)
{
	running_machine *machine = image->machine;
	address_space *space = program_of(machine);
	const uint64_t size = image_file_length(image);
	// Each pass starts from the beginning, since the checking pass leaves the file position at its
	// end.
	image_file_seek(image, 0, SEEK_SET);

	while (image_file_tell(image) < size)
	{
		uint8_t head[2] = { 0, 0 };
		if (image_file_read(image, head, 2) != 2)
			break;
		// The length byte of an object block counts the two address bytes too. So 0x12 means 16
		// data bytes, 0x02 wraps round to 256, and 0x00 and 0x01 give 254 and 255.
		unsigned n = uint8_t(head[1] - 2);
		if (n == 0)
			n = 256;
		switch (head[0])
		{
			case 0x01:
			{
				uint8_t addr[2];
				if (image_file_read(image, addr, 2) != 2)
					return true;
				const unsigned address = unsigned(addr[0] | (addr[1] << 8));
				if (load)
					logerror("/CMD object code block: address %04x length %u\n", address, n);
				uint8_t data[256];
				const uint32_t got = image_file_read(image, data, n);
				if (!load)
				{
					// The last byte may be at 0xFFFF: 256 bytes at 0xFF00 pass, the same block at
					// 0xFF01 is refused. The test uses the declared length, even if the file holds
					// less.
					if (address + n > 0x10000)
					{
						refuse(image, "/CMD object code block at %04x, length %u, runs past FFFF", address, n);
						return false;
					}
					// Only bytes present in the file are checked and stored, so a block cut short
					// by the end of the file loads as far as it goes.
					for (uint32_t i = 0; i < got; i++)
						if (!takes_writes(space, address + i))
						{
							refuse(image, "/CMD object code block at %04x, length %u, falls outside memory", address, n);
							return false;
						}
				}
				else
					for (uint32_t i = 0; i < got; i++)
						memory_write_byte_8le(space, address + i, data[i]);
				break;
			}
			case 0x02:
			{
				uint8_t addr[2];
				if (image_file_read(image, addr, 2) != 2)
					return true;
				const unsigned address = unsigned(addr[0] | (addr[1] << 8));
				if (load)
				{
					logerror("/CMD transfer address %04x\n", address);
					// Done in the loading pass alone. Reading goes on afterwards, so if there are
					// several transfer records the last one sets the program counter.
					cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, address);
				}
				break;
			}
			case 0x05:
			{
				const std::string text = read_text(image, n);
				if (load)
					logerror("/CMD load module header '%s'\n", text.c_str());
				break;
			}
			case 0x1f:
			{
				const std::string text = read_text(image, n);
				if (load)
					logerror("/CMD copyright block '%s'\n", text.c_str());
				break;
			}
			default:
				skip(image, n);
				if (load)
					logerror("/CMD unsupported block type %u!\n", head[0]);
				break;
		}
	}
	return true;
}

} // namespace

// Every block is checked before any is loaded, so that a refused file
// leaves memory and the program counter as they were.
int trs80_cmd_load(running_device *image, const char *, int)
{
	if (cmd_records(image, false))
		cmd_records(image, true);
	// The result is 0 after a refusal as well; the user has then been told through refuse.
	return 0;
}
