// bw12.cpp - the Bondwell 12 and 14: a Z80 with a 6845 text display, a
// uPD765 with two drives, a Z80 SIO, an 8253, a 6821 that reads the printer,
// floppy and keyboard status, a keyboard encoder whose code is shifted into
// the 6821 bit by bit, a DAC, and a 74LS259 latch that pages the lower 32 KB
// and runs the floppy motors. The 14 has 128 KB and double-sided drives.
//
// Its files:
//   tests  tests/drux/drivers/test_bw12.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/ay3600.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/machine/pia6821.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/z80sio.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// One instance per machine, allocated through the machine configuration. The saved fields are
// plain int because bw12_save registers them with that size, and the line levels among them must
// be 0 or 1 since port A is put together by shifting them.
struct bw12_state
{
	DRIVER_STATE_ALLOC(bw12_state)

	int bank;
	// Level of the timer's counter 2, kept here until the program reads port A.
	int pit_out2;
	// The nine bits of the last key code in the order they are sent, not in the order of the code.
	int key_data[9];
	// The bit now on the data line, seen at port A bit 6.
	int key_sin;
	int key_stb;
	// Shifts since the last key arrived, 0 to 9; it stops at 9.
	int key_shift;
	int fdcint;
	// Tells whether the drives are turning, not what the latch asks for: it falls only when the
	// stop timer fires.
	int motor_on;
	// motor0 and motor1 hold the levels of latch outputs 5 and 6.
	int motor0;
	int motor1;

	// Filled in by the address map through AM_BASE_MEMBER and points to the 2 KB at 0xf800.
	uint8_t *       video_ram;
	const uint8_t * char_rom;
	running_device *maincpu;
	running_device *pia;
	running_device *crtc;
	running_device *fdc;
	running_device *centronics;
	emu_timer *     motor_off_timer;
	uint32_t        ram_size;
	ay3600_state    kbd;        // "ic74"
};

bw12_state *get_state(running_machine *machine)
{
	// The cast holds because both machine configurations allocate a bw12_state as driver data, the
	// 14 by including the 12's.
	return static_cast<bw12_state *>(machine->driver_data);
}

/* ----- the latch ----- */

void bw12_bankswitch(running_machine *machine)
{
	// Rebuilds the lower 32 KB from s->bank alone, so it can be called after any change of the
	// bank and after a state load. Bank 0 is the ROM, 1 the first RAM, 2 and 3 the additional RAM
	// of the larger machine.
	bw12_state *s = get_state(machine);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	switch (s->bank)
	{
		case 0:
			memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", nullptr);
			// Reads go to the ROM bank while writes are unmapped, so a program cannot alter the
			// ROM region.
			memory_unmap_range(space, 0x0000, 0x7fff, 0, 0, 0, 1, 1);
			break;
		case 1:
			memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", "bank1");
			break;
		default:
			if (s->ram_size > 0x10000)
				memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", "bank1");
			else
				memory_unmap_range(space, 0x0000, 0x7fff, 0, 0, 1, 1, 1);
			break;
	}
	// The entry is selected even when the range is unmapped; that works because machine_start
	// configures all four entries for either RAM size.
	memory_set_bank(machine, "bank1", s->bank);
}

// Call it after motor0 or motor1 has changed. A running motor cancels a pending stop; with both
// off, the timer is armed with no delay, and bw12_motor_off does the actual stopping.
void bw12_motor_check(running_machine *machine)
{
	bw12_state *s = get_state(machine);
	if (s->motor0 || s->motor1)
	{
		s->motor_on = 1;
		timer_set_enabled(s->motor_off_timer, 0);
	}
	else
		timer_arm_once(s->motor_off_timer, attotime_zero, 0);
}

// Stops both drives together. The motor line is active low here: 1 stops a drive, and latch_set
// writes 0 to start one.
void bw12_motor_off(running_machine *machine, void *, int32_t)
{
	bw12_state *s = get_state(machine);
	for (int i = 0; i < 2; i++)
	{
		running_device *drive = floppy_get_device(machine, i);
		floppy_drive_set_motor_line(drive, 1);
		floppy_drive_set_ready_state(drive, 0, 0);
	}
	s->motor_on = 0;
}

// level must be 0 or 1, as it is shifted into the bank number. Outputs 2 and 3 fall to the default
// and do nothing.
void bw12_latch_set(running_machine *machine, int output, int level)
{
	bw12_state *s = get_state(machine);
	switch (output)
	{
		case 0:
		case 1:
			// One output changes at a time, so going from bank 1 to bank 2 takes two accesses and
			// passes through bank 0 or 3. Setting output 1 while the bank is 1 gives (1 & ~2) | 2
			// = 3.
			s->bank = (s->bank & ~(1 << output)) | (level << output);
			bw12_bankswitch(machine);
			break;
		case 4:
			set_led_status(machine, 0, level);
			break;
		case 5:
		case 6:
		{
			// Only a rising level acts on the drive at once. Clearing the output leaves the drive
			// turning while the other motor is still wanted, and both stop together later.
			const int drive = output - 5;
			(drive ? s->motor1 : s->motor0) = level;
			if (level)
			{
				running_device *img = floppy_get_device(machine, drive);
				floppy_drive_set_motor_line(img, 0);
				floppy_drive_set_ready_state(img, 1, 0);
			}
			bw12_motor_check(machine);
			break;
		}
		case 7:
			// Output 7 is the floppy controller's terminal count, by which the program ends a
			// transfer.
			upd765_tc_w(s->fdc, level);
			break;
		default:
			break;
	}
}

// The address carries everything: bits 3-1 pick the output and bit 0 is its new level. Port 0x0b
// sets output 5 and starts drive 0, port 0x0a clears it. A read has the same effect as a write and
// returns 0.
uint8_t bw12_ls259_r(address_space *space, offs_t offset)
{
	bw12_latch_set(space->machine, (offset >> 1) & 7, offset & 1);
	return 0;
}

// The data byte is ignored, as the level comes from the address.
void bw12_ls259_w(address_space *space, offs_t offset, uint8_t)
{
	bw12_latch_set(space->machine, (offset >> 1) & 7, offset & 1);
}

/* ----- the SIO ----- */

// offset bit 1 the channel, bit 0 control (1) or data (0)
uint8_t bw12_sio_r(running_device *device, uint32_t offset)
{
	const uint32_t channel = (offset >> 1) & 1;
	return (offset & 1) ? z80sio_c_r(device, channel) : z80sio_d_r(device, channel);
}

void bw12_sio_w(running_device *device, uint32_t offset, uint8_t data)
{
	// Decoded as for reads: port 0x42 is data and port 0x43 control of channel 1.
	const uint32_t channel = (offset >> 1) & 1;
	if (offset & 1)
		z80sio_c_w(device, channel, data);
	else
		z80sio_d_w(device, channel, data);
}

/* ----- the keyboard ----- */

void bw12_key_data_ready_w(running_machine *machine, int level)
{
	// Called by the encoder with the strobe's level. Both edges reach port A and the PIA's CB1,
	// but only the rising one loads a new code, which replaces any bits not yet shifted out.
	bw12_state *s = get_state(machine);
	s->key_stb = level;
	pia6821_cb1_w(s->pia, level);
	if (level)
	{
		// Entry i names the code bit sent at position i. For code 0x041, bits 6 and 0 are set, so
		// key_data[0] and key_data[3] are 1 and the line carries 1, 0, 0, 1 and then five 0s.
		static const int order[9] = { 6, 3, 1, 0, 2, 4, 5, 7, 8 };
		const int code = ay3600_b_r(&s->kbd);
		s->key_shift = 0;
		for (int i = 0; i < 9; i++)
			s->key_data[i] = (code >> order[i]) & 1;
		// The first bit is on the line before any shift, so eight shifts are enough to read all
		// nine.
		s->key_sin = s->key_data[0];
	}
}

// Driven by a PIA output; only a high level shifts, so the program has to pulse the line for each
// bit.
void bw12_key_shift_w(running_device *device, int level)
{
	bw12_state *s = get_state(device->machine);
	// past the ninth bit the line keeps the last
	if (level && s->key_shift < 9)
	{
		s->key_shift++;
		// The ninth shift raises the count to 9 without a store, because key_data ends at index 8.
		if (s->key_shift <= 8)
			s->key_sin = s->key_data[s->key_shift];
	}
}

// Returns the pressed keys of one matrix column, a bit per row. Numbers outside 0-8 read as no
// key, which keeps the table from being overrun.
uint32_t bw12_x_r(running_machine *machine, int x)
{
	static const char *const lines[] = { "X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8" };
	return x >= 0 && x < 9 ? input_port_read_by_tag(machine, lines[x]) : 0;
}

int bw12_shift_r(running_machine *machine)
{
	return input_port_read_by_tag(machine, "MODIFIERS") & 1;
}

int bw12_control_r(running_machine *machine)
{
	return (input_port_read_by_tag(machine, "MODIFIERS") >> 1) & 1;
}

// The initialisers go by position: matrix, shift, control, then the data ready line that feeds the
// shift register.
const ay3600_interface bw12_ay3600_intf = { bw12_x_r, bw12_shift_r, bw12_control_r, bw12_key_data_ready_w, nullptr };

/* ----- the PIA ----- */

uint8_t bw12_pia_pa_r(running_device *device, uint32_t)
{
	// From bit 0 up: printer busy, fault and paper end, motor, timer output, key strobe, key data,
	// floppy interrupt. With only the motor and the key strobe high, the port reads 0x08 | 0x20 =
	// 0x28. A field other than 0 or 1 would spill into its neighbours.
	bw12_state *s = get_state(device->machine);
	return uint8_t(centronics_busy_r(s->centronics) | (centronics_fault_r(s->centronics) << 1) |
	               (centronics_pe_r(s->centronics) << 2) | (s->motor_on << 3) | (s->pit_out2 << 4) |
	               (s->key_stb << 5) | (s->key_sin << 6) | (s->fdcint << 7));
}

// Serves both interrupt outputs of the PIA. The level passed in is ignored and both outputs are
// read again, because one may fall while the other still asks for service.
void bw12_pia_irq_w(running_device *device, int)
{
	bw12_state *s = get_state(device->machine);
	const int irq = pia6821_get_irq_a(s->pia) | pia6821_get_irq_b(s->pia);
	cpu_queue_input_line(s->maincpu, 0, irq ? ASSERT_LINE : CLEAR_LINE);
}

void bw12_sio_irq(running_device *device, int state)
{
	cpu_queue_input_line(get_state(device->machine)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

void bw12_pit_out2_w(running_device *device, int state)
{
	get_state(device->machine)->pit_out2 = state;
}

// The controller's interrupt does not reach the CPU; the program finds it by polling port A bit 7.
void bw12_fdc_int_w(running_device *device, int state)
{
	get_state(device->machine)->fdcint = state;
}

// The controller's drive numbers 1 and 2 are the two drives here; 0 and 3 select none and give a
// null pointer.
running_device *bw12_get_floppy_image(running_device *device, int index)
{
	if (index == 1)
		return floppy_get_device(device->machine, 0);
	if (index == 2)
		return floppy_get_device(device->machine, 1);
	return nullptr;
}

/* ----- video ----- */

void bw12_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                     uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	bw12_state *s = get_state(device->machine);
	// The row count comes from registers the program sets, so rows below the bitmap are dropped.
	if (y >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	// Likewise limits the width: on a 640 pixel bitmap at most 80 columns are drawn, and a program
	// asking for 100 does not write past the row.
	const int columns = x_count * 8 <= bitmap->width ? x_count : bitmap->width / 8;
	for (int i = 0; i < columns; i++)
	{
		// Each character has 16 bytes in the ROM, so row 3 of character 0x41 is byte 3 + 16 * 65 =
		// 1043. The mask lets the screen address wrap within the 2 KB of video RAM. At the cursor
		// the whole row is lit; a negative cursor_x matches no column.
		const uint8_t data = (i == cursor_x) ? 0xff
		                                     : s->char_rom[(ra & 0x0f) + 16 * s->video_ram[(ma + i) & 0x7ff]];
		// Bit 7 is the leftmost pixel, and the bit itself is the palette entry.
		for (int b = 7; b >= 0; b--)
			*dst++ = uint16_t((data >> b) & 1);
	}
}

uint32_t bw12_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	mc6845_update(get_state(screen->machine)->crtc, bitmap, cliprect);
	return 0;
}

void bw12_palette_init(running_machine *machine, const uint8_t *)
{
	// Entry 0 is black and entry 1 amber, matching the clear and set bits that the row drawing
	// stores.
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xfff7aa00u);
}

/* ----- start and reset ----- */

void bw12_postload(running_machine *machine, void *)
{
	// A state holds only the bank number, not the memory map made from it, so the mapping is
	// redone after loading.
	bw12_bankswitch(machine);
}

// Takes int fields only, since the entry size is sizeof(int); count is the number of elements for
// an array.
void bw12_save(running_machine *machine, const char *name, int *p, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, p, sizeof(int), count, __FILE__, __LINE__);
}

void bw12_machine_start(running_machine *machine)
{
	bw12_state *s = get_state(machine);
	// The devices are looked up once and kept. This has to come before anything that uses the
	// latch, including the reset, which goes through these pointers.
	s->maincpu = machine_find_device(machine, "ic35");
	s->pia = machine_find_device(machine, "ic16");
	s->crtc = machine_find_device(machine, "ic14");
	s->fdc = machine_find_device(machine, "ic45");
	s->centronics = machine_find_device(machine, "centronics");
	s->char_rom = memory_region_base(machine, "chargen");
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	uint8_t *base = druxram_get_ptr(ram);
	s->ram_size = druxram_get_size(ram);
	s->motor_off_timer = timer_alloc(machine, bw12_motor_off, nullptr, __FILE__, __LINE__, "floppy_motor_off_tick");
	ay3600_start(machine, &s->kbd, &bw12_ay3600_intf);
	// Entry 0 is the ROM and entry 1 the start of the RAM. With 128 KB, entry 2 lies at 0x10000
	// and entry 3 one stride of 0x8000 further, ending exactly at the end of the RAM.
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "ic35"), 0);
	memory_configure_bank(machine, "bank1", 1, 1, base, 0);
	// banks 2 and 3 lie past a 64 KB RAM: they are unmapped there
	if (s->ram_size > 0x10000)
		memory_configure_bank(machine, "bank1", 2, 2, base + 0x10000, 0x8000);
	else
		memory_configure_bank(machine, "bank1", 2, 2, base, 0);
	bw12_save(machine, "state->bank", &s->bank);
	bw12_save(machine, "state->pit_out2", &s->pit_out2);
	bw12_save(machine, "state->key_data", s->key_data, 9);
	bw12_save(machine, "state->key_sin", &s->key_sin);
	bw12_save(machine, "state->key_stb", &s->key_stb);
	bw12_save(machine, "state->key_shift", &s->key_shift);
	bw12_save(machine, "state->fdcint", &s->fdcint);
	bw12_save(machine, "state->motor_on", &s->motor_on);
	bw12_save(machine, "state->motor0", &s->motor0);
	bw12_save(machine, "state->motor1", &s->motor1);
	// the bank selects one of the four configured; the shift counts the bits sent
	state_require_index(machine, s->bank, 4, "the bw12's bank");
	// A negative count would index before key_data at the next shift. Large values need no limit,
	// as shifting stops from 9 on.
	state_require_range(machine, s->key_shift, 0, INT32_MAX, "the bw12's keyboard shift");
	// the lines and the key bits read into the PIA's port A
	state_require_bool(machine, s->motor_on, "the bw12's motor line");
	// These values are shifted into port A unmasked, so a loaded state must hold 0 or 1 in each;
	// key_data counts too, because its bits move on to key_sin.
	state_require_bool(machine, s->pit_out2, "the bw12's PIT output");
	state_require_bool(machine, s->key_stb, "the bw12's key strobe");
	state_require_bool(machine, s->key_sin, "the bw12's key data line");
	state_require_bool(machine, s->key_data, "the bw12's key data");
	state_require_bool(machine, s->fdcint, "the bw12's floppy interrupt");
	state_register_postload_callback(machine, bw12_postload, nullptr);
}

// Clears the eight latch outputs through the normal path: the ROM appears at address 0, the LED
// goes out, the terminal count falls, and the stop timer is armed for the drives.
void bw12_machine_reset(running_machine *machine)
{
	for (int i = 0; i < 8; i++)
		bw12_latch_set(machine, i, 0);
}

// Characters are 8 pixels wide, the same width that bw12_update_row draws.
const mc6845_interface bw12_crtc = { "screen", 8, nullptr, bw12_update_row, nullptr,
	                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };
// Port A gathers the status lines, port B carries the printer data with its own strobe, and
// another control output clocks the keyboard bits. Both interrupt outputs share one handler.
const pia6821_interface bw12_pia = { DEVCB_HANDLER(bw12_pia_pa_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_HANDLER("centronics", centronics_data_w),
	                                 DEVCB_DEVICE_LINE("centronics", centronics_strobe_w),
	                                 DEVCB_LINE(bw12_key_shift_w), DEVCB_LINE(bw12_pia_irq_w),
	                                 DEVCB_LINE(bw12_pia_irq_w) };
const centronics_interface bw12_centronics = { 0, DEVCB_DEVICE_LINE("ic16", pia6821_ca1_w), DEVCB_NULL, DEVCB_NULL };
const z80sio_interface bw12_sio = { bw12_sio_irq, nullptr, nullptr, nullptr, nullptr, nullptr };
// All three counters run at 1.8432 MHz; only the output of counter 2 is connected.
const pit8253_config bw12_pit = { { { 1843200, DEVCB_NULL, DEVCB_NULL },
	                                { 1843200, DEVCB_NULL, DEVCB_NULL },
	                                { 1843200, DEVCB_NULL, DEVCB_LINE(bw12_pit_out2_w) } } };
const upd765_interface bw12_fdc = { DEVCB_LINE(bw12_fdc_int_w), nullptr, bw12_get_floppy_image,
	                                UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr } };

// H is the heads, T the tracks, S the sectors and L the bytes in a sector. The first entry holds 1
// * 40 * 18 * 256 = 184320 bytes, which is 180 KB.
const floppy_format bw12_floppy_options[] = {
	{ "bw12", "dsk", "180KB BW 12 SSDD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[18]L[256]F[0]" },
	{ "bw12", "dsk", "SVI-328 SSDD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[17]L[256]F[0]" },
	{ "bw12", "dsk", "Kaypro II SSDD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[10]L[512]F[0]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

// Keeps the single-sided formats next to the double-sided ones, so the 14 also takes the 12's
// disks; two heads double 180 KB to 360 KB.
const floppy_format bw14_floppy_options[] = {
	{ "bw14", "dsk", "180KB BW 12 SSDD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[18]L[256]F[0]" },
	{ "bw14", "dsk", "360KB BW 14 DSDD", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[40]S[18]L[256]F[0]" },
	{ "bw14", "dsk", "SVI-328 SSDD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[17]L[256]F[0]" },
	{ "bw14", "dsk", "SVI-328 DSDD", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[40]S[17]L[256]F[0]" },
	{ "bw14", "dsk", "Kaypro II SSDD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[10]L[512]F[0]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_config bw12_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                FLOPPY_STANDARD_5_25_SSDD80, bw12_floppy_options, 0 };
const floppy_config bw14_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                FLOPPY_STANDARD_5_25_DSDD80, bw14_floppy_options, 0 };

// Decodes the first 9 rows of each 16-byte character. The screen does not use it: bw12_update_row
// reads the ROM directly.
const gfx_layout bw12_charlayout = { 8, 9, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                 { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8 }, 16 * 8, nullptr, nullptr };

const gfx_decode_entry bw12_gfxdecode[] = {
	{ "chargen", 0x0000, &bw12_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(bw12_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x8000, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xffff) AM_RAM AM_BASE_MEMBER(bw12_state, video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(bw12_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x0f) AM_READWRITE(bw12_ls259_r, bw12_ls259_w)
	AM_RANGE(0x10, 0x10) AM_MIRROR(0x0e) AM_DEVWRITE("ic14", mc6845_address_w)
	AM_RANGE(0x11, 0x11) AM_MIRROR(0x0e) AM_DEVREADWRITE("ic14", mc6845_register_r, mc6845_register_w)
	AM_RANGE(0x20, 0x20) AM_MIRROR(0x0e) AM_DEVREAD("ic45", upd765_status_r)
	AM_RANGE(0x21, 0x21) AM_MIRROR(0x0e) AM_DEVREADWRITE("ic45", upd765_data_r, upd765_data_w)
	AM_RANGE(0x30, 0x33) AM_MIRROR(0x0c) AM_DEVREADWRITE("ic16", pia6821_r, pia6821_w)
	AM_RANGE(0x40, 0x43) AM_MIRROR(0x0c) AM_DEVREADWRITE("ic15", bw12_sio_r, bw12_sio_w)
	AM_RANGE(0x50, 0x50) AM_MIRROR(0x0f) AM_DEVWRITE("ic4", dac_w)
	AM_RANGE(0x60, 0x63) AM_MIRROR(0x0c) AM_DEVREADWRITE("ic34", pit8253_r, pit8253_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)
#define FREE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(bw12)
	PORT_START("X0")
	KEY(0x001, 7) KEY(0x002, 8) KEY(0x004, 9) KEY(0x008, 0) KEY(0x010, 1) KEY(0x020, 2) KEY(0x040, 3) KEY(0x080, 4)
	KEY(0x100, 5) KEY(0x200, 6)
	PORT_START("X1")
	KEY(0x001, U) KEY(0x002, I) KEY(0x004, O) KEY(0x008, P) KEY(0x010, Q) KEY(0x020, W) KEY(0x040, E) KEY(0x080, R)
	KEY(0x100, T) KEY(0x200, Y)
	PORT_START("X2")
	NAMED(0x001, "F15", F15) NAMED(0x002, "F16", INSERT) NAMED(0x004, "RETURN", ENTER) NAMED(0x008, "Keypad .", DEL_PAD)
	NAMED(0x010, "SPACE", SPACE) NAMED(0x020, "CAPS LOCK", CAPSLOCK) NAMED(0x040, "F11", F11) NAMED(0x080, "F12", F12)
	NAMED(0x100, "F13", F13) NAMED(0x200, "F14", F14)
	PORT_START("X3")
	NAMED(0x001, "F7", F7) NAMED(0x002, "F8", F8) NAMED(0x004, "F9", F9) NAMED(0x008, "F10", F10)
	NAMED(0x010, "F1", F1) NAMED(0x020, "F2", F2) NAMED(0x040, "F3", F3) NAMED(0x080, "F4", F4)
	NAMED(0x100, "F5", F5) NAMED(0x200, "F6", F6)
	PORT_START("X4")
	NAMED(0x001, "\xe2\x86\x90", LEFT) NAMED(0x002, "\xe2\x86\x92", RIGHT) NAMED(0x004, "Keypad 3", 3_PAD)
	NAMED(0x008, "BS", BACKSPACE) KEY(0x010, BACKSLASH) FREE(0x020) KEY(0x040, EQUALS) KEY(0x080, CLOSEBRACE)
	NAMED(0x100, "\xe2\x86\x91", UP) NAMED(0x200, "\xe2\x86\x93", DOWN)
	PORT_START("X5")
	NAMED(0x001, "Keypad 9", 9_PAD) NAMED(0x002, "CL", HOME) NAMED(0x004, "Keypad 2", 2_PAD) NAMED(0x008, "LF", PGDN)
	NAMED(0x010, "DEL", DEL) NAMED(0x020, "HT", TAB) KEY(0x040, TILDE) KEY(0x080, OPENBRACE)
	NAMED(0x100, "Keypad 7", 7_PAD) NAMED(0x200, "Keypad 8", 8_PAD)
	PORT_START("X6")
	KEY(0x001, M) KEY(0x002, COMMA) KEY(0x004, STOP) KEY(0x008, SLASH) KEY(0x010, Z) KEY(0x020, X) KEY(0x040, C)
	KEY(0x080, V) KEY(0x100, B) KEY(0x200, N)
	PORT_START("X7")
	KEY(0x001, J) KEY(0x002, K) KEY(0x004, L) KEY(0x008, COLON) KEY(0x010, A) KEY(0x020, S) KEY(0x040, D)
	KEY(0x080, F) KEY(0x100, G) KEY(0x200, H)
	PORT_START("X8")
	NAMED(0x001, "Keypad 6", 6_PAD) KEY(0x002, MINUS) NAMED(0x004, "Keypad 1", 1_PAD) NAMED(0x008, "Keypad 0", 0_PAD)
	NAMED(0x010, "ESC", ESC) FREE(0x020) KEY(0x040, QUOTE) NAMED(0x080, "Keypad RET", ENTER_PAD)
	NAMED(0x100, "Keypad 4", 4_PAD) NAMED(0x200, "Keypad 5", 5_PAD)
	PORT_START("MODIFIERS")
	NAMED(0x01, "SHIFT", LSHIFT) NAMED(0x02, "CTRL", LCONTROL)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NAMED
#undef FREE

/* ----- machine configuration ----- */

MCONFIG_START(bw12_machine_config)
	MCONFIG_DRIVER_DATA(bw12_state::alloc)
	MCONFIG_CPU_ADD("ic35", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bw12_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bw12_io)
	MCONFIG_MACHINE_START(bw12_machine_start)
	MCONFIG_MACHINE_RESET(bw12_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_GFXDECODE(bw12_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(bw12_palette_init)
	MCONFIG_VIDEO_UPDATE(bw12_video_update)
	MCONFIG_DEVICE_ADD("ic14", MC6845, 2000000)
	MCONFIG_DEVICE_CONFIG(bw12_crtc)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ic4", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_UPD765A_ADD("ic45", bw12_fdc)
	MCONFIG_DEVICE_ADD("ic16", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(bw12_pia)
	MCONFIG_DEVICE_ADD("ic15", Z80SIO, 4000000)
	MCONFIG_DEVICE_CONFIG(bw12_sio)
	MCONFIG_DEVICE_ADD("ic34", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(bw12_pit)
	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", bw12_centronics)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", bw12_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", bw12_floppy)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(bw14_machine_config)
	MCONFIG_INCLUDE(bw12_machine_config)
	MCONFIG_DEVICE_REMOVE("floppy0")
	MCONFIG_DEVICE_REMOVE("floppy1")
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", bw14_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", bw14_floppy)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(bw12)
	ROM_REGION(0x10000, "ic35", 0)
	ROM_LOAD("bw14boot.ic41", 0x0000, 0x1000, NO_DUMP)
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("bw14char.ic1", 0x0000, 0x1000, NO_DUMP)
ROM_END

#define rom_bw14 rom_bw12

/* ----- system drivers ----- */

extern const game_driver driver_bw12;
// The extern declaration before it gives the const driver external linkage, which it would not
// have by default.
const game_driver driver_bw12 = { "src/drux/drivers/bw12.cpp", "0", "bw12", "Bondwell 12", "1984",
	                              "Bondwell International Limited", bw12_machine_config, INPUT_PORTS_NAME(bw12), nullptr,
	                              ROM_NAME(bw12), nullptr, GAME_SUPPORTS_SAVE };
extern const game_driver driver_bw14;
// Names bw12 as its parent and shares its ROM set and input ports; the RAM size and the drives
// come from its own machine configuration.
const game_driver driver_bw14 = { "src/drux/drivers/bw12.cpp", "bw12", "bw14", "Bondwell 14", "1984",
	                              "Bondwell International Limited", bw14_machine_config, INPUT_PORTS_NAME(bw12), nullptr,
	                              ROM_NAME(bw14), nullptr, GAME_SUPPORTS_SAVE };
