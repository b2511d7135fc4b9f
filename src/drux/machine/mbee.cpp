// mbee.cpp - the Microbee's banking, reset sequence, Z80 PIO hookup
// (printer, cassette, speaker, interrupt), disk glue and its "com" and
// "mwb" quickloads.
#include "drux/drivers/mbee.h"
#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/z80pio.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"

#include <cstring>

namespace {

mbee_state *state_of(running_device *device) { return mbee_get_state(device->machine); }

struct mbee_model
{
	const char *name;
	// The first address past the RAM below the ROMs; mbee_quickload refuses a file that reaches
	// it.
	uint16_t    ram_top;
	// An offset into the "maincpu" region, not a CPU address.
	uint32_t    boot_rom;      // bank1 entry 1
	int         bank4_start;   // -1: no ROM pack bank
	bool        netrom, basic_banks;
};

const mbee_model models[] = {
	{ "mbee", 0x4000, 0x08000, -1, false, false },    { "mbeeic", 0x8000, 0x08000, 0, false, false },
	{ "mbeepc", 0x8000, 0x08000, 0, true, false },    { "mbeepc85", 0x8000, 0x08000, 5, true, false },
	{ "mbeeppc", 0x8000, 0x30000, 5, true, true },    { "mbee56", 0xe000, 0x0e000, -1, false, false },
	{ "mbee64", 0xe000, 0x0e000, -1, false, false },
};

// A driver name that is not in the table gets the first row, the plain "mbee".
const mbee_model &model_of(running_machine *machine)
{
	for (const mbee_model &m : models)
		if (std::strcmp(machine->gamedrv->name, m.name) == 0)
			return m;
	return models[0];
}

// Ends the reset overlay: bank1 goes back from the boot ROM to the start of the region.
void reset_done(running_machine *machine, void *, int32_t) { memory_set_bank(machine, "bank1", 0); }

/* ----- the PIO ----- */

void pio_irq(running_device *device, int state)
{
	cpu_queue_input_line(state_of(device)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

// The PIO's port A strobe is raised as the byte goes out, and mbee_vblank_callback later sets it
// from the printer's busy line.
void printer_data_w(running_device *device, uint32_t, uint8_t data)
{
	mbee_state *s = state_of(device);
	z80pio_astb_w(s->z80pio, 1);
	if (s->centronics != nullptr)
		centronics_data_w(s->centronics, 0, data);
}

void printer_strobe_w(running_device *device, int state)
{
	mbee_state *s = state_of(device);
	if (s->centronics != nullptr)
		centronics_strobe_w(s->centronics, !state);
}

// Reading has a side effect: bit 7 is set on the first read after a vertical blank and clear on
// further reads until the next one. Bit 0 is the tape input, set above 0.03.
uint8_t pio_b_r(running_device *device, uint32_t)
{
	mbee_state *s = state_of(device);
	uint8_t data = s->frame_flag ? 0x80 : 0x00;
	s->frame_flag = 0;
	if (s->cassette != nullptr && cassette_input(s->cassette) > 0.03)
		data |= 0x01;
	return data;
}

// Bit 1 drives the tape, inverted, and bit 6 the speaker: 0x42 gives a tape level of -1.0 and
// speaker level 1.
void pio_b_w(running_device *device, uint32_t, uint8_t data)
{
	mbee_state *s = state_of(device);
	if (s->cassette != nullptr)
		cassette_output(s->cassette, (data & 0x02) ? -1.0 : +1.0);
	if (s->speaker != nullptr)
		speaker_level_w(s->speaker, (data >> 6) & 1);
}

/* ----- the disk controller's lines ----- */

void fdc_line_w(running_device *device, int state) { state_of(device)->fdc_status = state ? 0x80 : 0x00; }

} // anonymous namespace

const z80pio_interface mbee_z80pio_intf = { DEVCB_LINE(pio_irq),        DEVCB_NULL,         DEVCB_HANDLER(printer_data_w),
	                                        DEVCB_LINE(printer_strobe_w), DEVCB_HANDLER(pio_b_r), DEVCB_HANDLER(pio_b_w),
	                                        DEVCB_NULL };

// Two controller lines share fdc_line_w, so the status bit holds the level reported last by either
// of them.
const wd17xx_interface mbee_wd17xx_intf = { DEVCB_NULL, DEVCB_LINE(fdc_line_w), DEVCB_LINE(fdc_line_w),
	                                        { "floppy0", "floppy1", nullptr, nullptr } };

/* ----- start and reset ----- */

void mbee_model_init(running_machine *machine)
{
	mbee_state *s = mbee_get_state(machine);
	const mbee_model &m = model_of(machine);
	uint8_t *base = memory_region_base(machine, "maincpu");
	// Entry 0 is the start of the region and entry 1 the model's boot ROM. mbee_reset_machine
	// selects 1 and reset_done returns to 0.
	memory_configure_bank(machine, "bank1", 0, 1, base, 0);
	memory_configure_bank(machine, "bank1", 1, 1, base + m.boot_rom, 0);
	memory_configure_bank(machine, "bank2", 0, 1, base + 0x11000, 0);
	memory_configure_bank(machine, "bank2", 1, 1, base + 0x15000, 0);
	memory_set_bank(machine, "bank2", 1);
	memory_configure_bank(machine, "bank3", 0, 1, base + 0x11800, 0);
	memory_configure_bank(machine, "bank3", 1, 1, base + 0x15800, 0);
	memory_set_bank(machine, "bank3", 0);
	// Only models with a ROM pack get bank4, so a handler that selects bank4 belongs only in their
	// maps. The entries are 0x2000 apart, which puts a start entry of 5 at offset 0x2a000.
	if (m.bank4_start >= 0)
	{
		memory_configure_bank(machine, "bank4", 0, 8, base + 0x20000, 0x2000);
		memory_set_bank(machine, "bank4", m.bank4_start);
	}
	if (m.netrom)
	{
		memory_configure_bank(machine, "bank5", 0, 2, base + 0x18000, 0x1000);
		memory_set_bank(machine, "bank5", 0);
	}
	if (m.basic_banks)
	{
		memory_configure_bank(machine, "bank6", 0, 2, base + 0x30000, 0x2000);
		memory_set_bank(machine, "bank6", 0);
	}
	s->ram_top = m.ram_top;
}

void mbee_machine_start(running_machine *machine)
{
	mbee_state *s = mbee_get_state(machine);
	// Allocated once here, since every reset arms this same timer.
	s->reset_timer = timer_alloc(machine, reset_done, nullptr, __FILE__, __LINE__, "mbee_reset");
	s->screen = machine->primary_screen;
	static const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	for (int i = 0; i < 8; i++)
		s->lines[i] = input_port_by_tag(machine, lines[i]);
	s->extra = input_port_by_tag(machine, "EXTRA");
}

void mbee_reset_machine(running_machine *machine)
{
	mbee_state *s = mbee_get_state(machine);
	// The processor starts in the boot ROM, and the timer takes that away again after 4
	// microseconds.
	memory_set_bank(machine, "bank1", 1);
	timer_arm_once(s->reset_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 4), 0);
	// The device pointers are filled in at reset, so the interrupt and quickload code, which uses
	// maincpu unchecked, must not run before it. The printer, cassette, speaker and disk
	// controller may be absent, and their users test for null.
	s->maincpu = machine_find_device(machine, "maincpu");
	s->z80pio = machine_find_device(machine, "z80pio");
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
	s->centronics = machine_find_device(machine, "centronics");
	s->fdc = machine_find_device(machine, "wd179x");
}

void mbee_vblank_callback(running_device *device)
{
	mbee_state *s = state_of(device);
	// The flag stays set until pio_b_r reads it, so frames that pass without a read merge into
	// one.
	s->frame_flag = 1;
	if (s->centronics != nullptr && s->z80pio != nullptr)
		z80pio_astb_w(s->z80pio, centronics_busy_r(s->centronics));
}

/* ----- ROM and network banks ----- */

uint8_t mbee_color_bank_r(address_space *space, offs_t) { return mbee_get_state(space->machine)->rom_select; }

// The whole byte is kept for reading back, but only its low three bits choose the bank: 0x0d
// selects entry 5.
void mbee_color_bank_w(address_space *space, offs_t, uint8_t data)
{
	mbee_get_state(space->machine)->rom_select = data;
	memory_set_bank(space->machine, "bank4", data & 7);
}

// The read itself switches bank5 to entry 0, and mbee_bank_netrom_r switches it to entry 1. The
// value returned is the last ROM select byte and has no link to bank5.
uint8_t mbee_netrom_bank_r(address_space *space, offs_t)
{
	memory_set_bank(space->machine, "bank5", 0);
	return mbee_get_state(space->machine)->rom_select;
}

uint8_t mbee_bank_netrom_r(address_space *space, offs_t)
{
	memory_set_bank(space->machine, "bank5", 1);
	return mbee_get_state(space->machine)->rom_select;
}

// Like mbee_color_bank_w, but the bank number sits in bits 1 to 3, so 0x0a selects entry 5.
void mbee_0a_w(address_space *space, offs_t, uint8_t data)
{
	mbee_get_state(space->machine)->rom_select = data;
	memory_set_bank(space->machine, "bank4", (data >> 1) & 7);
}

void mbee_1c_w(address_space *space, offs_t, uint8_t data) { memory_set_bank(space->machine, "bank6", (data >> 5) & 1); }

uint8_t mbee_fdc_status_r(address_space *space, offs_t) { return mbee_get_state(space->machine)->fdc_status; }

void mbee_fdc_motor_w(address_space *space, offs_t, uint8_t data)
{
	running_device *fdc = mbee_get_state(space->machine)->fdc;
	if (fdc == nullptr)
		return;
	// For example, 0x0d selects drive 1 and side 1, and its set bit 3 drives the density line to
	// 0.
	wd17xx_set_drive(fdc, data & 3);
	wd17xx_set_side(fdc, (data >> 2) & 1);
	wd17xx_dden_w(fdc, !((data >> 3) & 1));
}

/* ----- quickloads ----- */

namespace {

// Low byte first, as the Z80 reads words: 0x801e at 0xa2 puts 1e at 0xa2 and 80 at 0xa3.
void write_word(address_space *space, offs_t a, uint16_t d)
{
	memory_write_byte_8le(space, a, uint8_t(d));
	memory_write_byte_8le(space, a + 1, uint8_t(d >> 8));
}

// Returns 1, the failure result, so that a caller can log, report and leave in one statement.
int refuse(running_device *image, const char *message)
{
	logerror("mbee quickload: %s\n", message);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

} // anonymous namespace

int mbee_quickload(running_device *image, const char *file_type, int file_size)
{
	running_machine *machine = image->machine;
	mbee_state *s = mbee_get_state(machine);
	const bool com = strcasecmp(file_type, "com") == 0, mwb = strcasecmp(file_type, "mwb") == 0;
	// Another file type is ignored without an error, and memory stays untouched.
	if (!com && !mwb)
		return 0;
	if (file_size <= 0)
		return refuse(image, "the file is empty");
	// Without a CONFIG port the default of 1 turns autorun on.
	const bool autorun = (input_port_read_by_tag_or_default(machine, "CONFIG", 1) & 1) != 0;
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	const uint32_t start = com ? 0x0100 : 0x08c0;
	for (uint32_t i = 0; i < uint32_t(file_size); i++)
	{
		// With RAM up to 0x4000, a "com" file can hold 0x3f00 = 16128 bytes. The check is made
		// byte by byte, so a file that is too long has already overwritten memory when it is
		// refused.
		const uint32_t address = start + i;
		// the bytes stop at FFFF rather than wrap into page 0
		if (address > 0xffff || (address >= s->ram_top && address <= 0xefff))
			return refuse(image, "Not enough memory in this microbee");
		uint8_t data;
		if (image_file_read(image, &data, 1) != 1)
			return refuse(image, "Unexpected EOF");
		memory_write_byte_8le(space, address, data);
	}
	if (com)
	{
		if (autorun)
			cpu_write_register(s->maincpu, CPUINFO_REGISTER + REG_GENPC, 0x0100);
	}
	else if (autorun)
	{
		// The word at 0xa2 is written with or without autorun, but only autorun also moves the
		// program counter.
		write_word(space, 0xa2, 0x801e);
		cpu_write_register(s->maincpu, CPUINFO_REGISTER + REG_GENPC, 0x801e);
	}
	else
		write_word(space, 0xa2, 0x8517);
	return 0;
}

void mbee_z80bin_execute(running_machine *machine, int, int, int execute_address, int autorun)
{
	mbee_state *s = mbee_get_state(machine);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// The word at 0xa6 receives the execute address in both cases, while the one at 0xa2 receives
	// it only with autorun.
	write_word(space, 0xa6, uint16_t(execute_address));
	if (autorun)
	{
		write_word(space, 0xa2, uint16_t(execute_address));
		cpu_write_register(s->maincpu, CPUINFO_REGISTER + REG_GENPC, uint32_t(execute_address));
	}
	else
		write_word(space, 0xa2, 0x8517);
}
