// osi.cpp - the Superboard II, Challenger 1P, Challenger 1P MF and UK101: a
// 6502 with BASIC and monitor ROMs, RAM from 0, 1 KB of character video RAM
// at 0xD000 shown through a character ROM, an active-low keyboard matrix of
// eight rows selected by the latch at 0xDF00 and a 6850 ACIA on the
// cassette. The Challenger 1P adds colour RAM at 0xD400, the video control
// register at 0xD800, a tone generator and three PIAs; the MF a floppy
// drive, a fourth PIA and a second ACIA. The RAM is the low part of the
// CPU's region; the RAM-size option says how much of it is mapped.
//
//   0000-0FFF/1FFF/4FFF RAM   A000-BFFF ROM   C000 PIA 0 (MF)   C010 ACIA 1 (MF)
//   C704-C70F PIAs 1-3 (C1P)  D000 video RAM  D400 colour RAM (C1P)
//   D800 video control (C1P)  DF00 keyboard   F000 ACIA 0   F7C0 tone (C1P)
//   F7E0 tone on (C1P)        F800-FFFF ROM
//
// Its files:
//   tests  tests/drux/drivers/test_osi.cpp (ROMs of tests/support/osirom.h)
//   bench  bench/bench_osi.cpp
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/pia6821.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/sound/discrete.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/palette.h"

namespace {

// Both screen layouts fill this exactly: 64 x 16 and 32 x 32 are each 1024 characters. It must
// agree with the D000-D3FF and D400-D7FF ranges of the address maps, because the power-on fill and
// the save-state items take their length from here.
const size_t OSI_VIDEO_RAM_SIZE = 0x400;

// One instance serves whichever of the four machines is running. The address map fills in the two
// RAM pointers, osi_register_common finds the ports and devices at machine start, and the handlers
// and the video update then share the rest.
struct osi_state
{
	// Provides the osi_state::alloc that the machine configurations name as their driver data.
	DRIVER_STATE_ALLOC(osi_state)

	uint8_t keylatch;
	// Written by osi600_ctrl_w from bit 0 of the control register, so it can only change on the
	// Challenger maps. It is 32 bits wide to match the 4-byte save-state item.
	int32_t _32;        // 1: 64 x 16 characters, 0: 32 x 32
	int32_t coloren;
	// Set through AM_BASE_MEMBER in the address maps, so the CPU's writes to D000-D3FF and the
	// drawing code see the same bytes.
	uint8_t *video_ram;
	uint8_t *color_ram;   // null without colour RAM
	// Level last reported by the drive, kept so that a PIA read can return it later. Only the MF
	// installs the callback that sets it.
	int32_t index_pulse;
	running_device *cassette_device;
	// looked up once at machine start: the keyboard is read in a tight loop
	const input_port_config *rows[8];
	running_device *discrete;   // null on the UK101
	running_device *beep;       // null without the tone generator
};

// Handlers reach the state from an address space, a device or a screen, and each of those leads to
// the machine.
osi_state *osi_get_state(running_machine *machine)
{
	// The cast is unchecked. It holds because each machine configuration here allocates its driver
	// data with osi_state::alloc, so a new configuration has to do the same.
	return static_cast<osi_state *>(machine->driver_data);
}

/* ----- keyboard and sound ----- */

// The AND of the rows whose latch bit is 0; 0xFF with none selected.
uint8_t osi600_keyboard_r(address_space *space, offs_t)
{
	// Keys are active low, so a pressed key reads 0 and ANDing rows merges their presses. With
	// latch 0xFD only row 1 is selected; holding A clears its bit 0x40 and the read gives 0xBF. A
	// latch of 0x00 selects all eight rows, which answers whether any key is down but not which
	// row it is in.
	const osi_state *state = osi_get_state(space->machine);
	uint8_t data = 0xff;
	for (int row = 0; row < 8; row++)
		if (!(state->keylatch & (1 << row)))
			data &= uint8_t(input_port_read_direct(state->rows[row]));
	return data;
}

// The latch does two jobs: its zero bits select keyboard rows and bits 2-5 feed the sound ladder.
// A keyboard scan therefore moves the sound level too: 0xFD for row 1 gives level 15, and 0xFB for
// row 2 gives 14.
void osi600_keyboard_w(address_space *space, offs_t, uint8_t data)
{
	osi_state *state = osi_get_state(space->machine);
	// Stored before the device test, so that the row selection works whether or not there is a
	// sound device.
	state->keylatch = data;
	if (state->discrete != nullptr)
		discrete_sound_w(state->discrete, NODE(1), (data >> 2) & 0x0f);
}

// The UK101 has no ladder on the latch, so the byte only selects rows. Reads still go through
// osi600_keyboard_r, which uses the same keylatch.
void uk101_keyboard_w(address_space *space, offs_t, uint8_t data)
{
	osi_get_state(space->machine)->keylatch = data;
}

// Bit 0 chooses the character layout, bit 1 turns colour on and bit 4 lets the ladder through.
// Writing 0x13 gives 64 x 16 in colour with the ladder audible; 0x02 gives 32 x 32 in colour with
// it silent.
void osi600_ctrl_w(address_space *space, offs_t, uint8_t data)
{
	osi_state *state = osi_get_state(space->machine);
	// Both flags are reduced to 0 or 1 and are read at the next screen update, so a write here
	// draws nothing by itself.
	state->_32 = data & 1;
	state->coloren = (data >> 1) & 1;
	// Node 10 exists only in osi630_discrete, where it multiplies the ladder's output. This
	// handler therefore belongs only in maps whose machine uses that sound block.
	if (state->discrete != nullptr)
		discrete_sound_w(state->discrete, NODE(10), (data >> 4) & 1);
}

// The byte is a divisor, so larger values give lower tones: 1 gives 49152 Hz, 112 gives 438 Hz and
// 255 gives 192 Hz, with fractions dropped by the integer division.
void osi630_sound_w(address_space *space, offs_t, uint8_t data)
{
	running_device *beep = osi_get_state(space->machine)->beep;
	// Zero must be caught before the division. It leaves the previous frequency in place and does
	// not silence the tone; that is the job of osi630_ctrl_w.
	if (data != 0 && beep != nullptr)
		beep_set_frequency(beep, 49152 / data);
}

// Only bit 1 counts: 0x02 starts the tone and 0x01 stops it. The frequency is left alone, so a
// tone that is switched back on keeps the pitch last set through F7C0.
void osi630_ctrl_w(address_space *space, offs_t, uint8_t data)
{
	running_device *beep = osi_get_state(space->machine)->beep;
	if (beep != nullptr)
		beep_set_state(beep, (data >> 1) & 1);
}

/* ----- cassette, floppy ----- */

int osi_cassette_rx_r(running_device *device)
{
	// The analogue tape level becomes a serial bit by its sign. The comparison is strict, so a
	// level of exactly 0.0 reads as 0.
	return cassette_input(osi_get_state(device->machine)->cassette_device) > 0.0 ? 1 : 0;
}

// The reverse of osi_cassette_rx_r: a 1 is recorded as a positive level and a 0 as a negative one,
// so that the sign test recovers the bit on playback.
void osi_cassette_tx_w(running_device *device, int state)
{
	cassette_output(osi_get_state(device->machine)->cassette_device, state ? +1.0 : -1.0);
}

// The index pulse appears in bit 7 and the other seven bits read 0, so the result is 0x80 or 0x00.
// This relies on index_pulse being 0 or 1: a value of 2 would shift to 256 and be cut to 0.
uint8_t c1pmf_pia_a_r(running_device *device, uint32_t)
{
	return uint8_t(osi_get_state(device->machine)->index_pulse << 7);
}

// The three empty handlers accept what the CPU sends to PIA 0's port A, port B and CB2 and drop
// it; nothing in the state changes.
void c1pmf_pia_a_w(running_device *, uint32_t, uint8_t) {}
void c1pmf_pia_b_w(running_device *, uint32_t, uint8_t) {}
void c1pmf_pia_cb2_w(running_device *, int) {}

// Called by the floppy drive once c1pmf_machine_start has installed it. The machine is taken from
// the drive's own device, as the first argument is not used.
void osi_index_pulse_w(running_device *, running_device *img, int state)
{
	osi_get_state(img->machine)->index_pulse = state;
}

/* ----- video ----- */

void osi630_palette_init(running_machine *machine, const uint8_t *)
{
	// Pens 0 and 1 are the black and white of the monochrome modes, and 2-9 are the eight colours
	// a colour byte can choose. The last of these is black as well, so colour bytes 0x0E and 0x0F
	// both give a solid black cell.
	static const rgb_t pens[10] = { 0xff000000, 0xffffffff, 0xffffff00, 0xffff0000, 0xff00ff00,
		                            0xff008000, 0xff0000ff, 0xffff00ff, 0xff000080, 0xff000000 };
	// The bound has to match the palette length of 10 in the Challenger configuration.
	for (uint32_t i = 0; i < 10; i++)
		palette_set_entry_color(machine->palette, i, pens[i]);
}

// Random characters (and colours) at power-on, as the machines show.
void osi_video_start(running_machine *machine)
{
	// The address map must already have set video_ram, which is written here without a test.
	osi_state *state = osi_get_state(machine);
	for (size_t i = 0; i < OSI_VIDEO_RAM_SIZE; i++)
		state->video_ram[i] = uint8_t(random_next(machine));
	// Only the Challenger maps have colour RAM. The mask keeps the four bits that osi_draw uses:
	// the invert bit and the three colour bits.
	if (state->color_ram != nullptr)
		for (size_t i = 0; i < OSI_VIDEO_RAM_SIZE; i++)
			state->color_ram[i] = uint8_t(random_next(machine)) & 0x0f;
}

// The pixel masks of a pattern byte, bit 7 leftmost: 8 pixels (wide) or
// 16 (each dot doubled), 0xFFFF where the dot is lit.
struct osi_dot_masks
{
	// Indexed by pattern byte and then by pixel from the left. Looking up a whole row of masks
	// spares the drawing loop a shift and a test for each pixel. The two tables take 4 KB and 8
	// KB.
	uint16_t wide[256][8];
	uint16_t narrow[256][16];
	// The members are value-initialised because, before C++20, a constexpr constructor has to
	// initialise each of them; the loop then fills in the real masks.
	constexpr osi_dot_masks() : wide(), narrow()
	{
		for (int p = 0; p < 256; p++)
			for (int i = 0; i < 8; i++)
			{
				// Shifting left by i brings the dot for column i into bit 7. Pattern 0x41 has bits
				// 6 and 0 set, so it is lit at i = 1 and i = 7.
				const uint16_t m = (p << i) & 0x80 ? 0xffff : 0;
				// One dot fills one wide entry and two neighbouring narrow ones. For pattern 0x41
				// that means wide entries 1 and 7, and narrow entries 2, 3, 14 and 15.
				wide[p][i] = narrow[p][2 * i] = narrow[p][2 * i + 1] = m;
			}
	}
};
// Being constexpr, the tables are computed at compile time and are ready before any drawing.
constexpr osi_dot_masks osi_masks;
// The build stops here if the bit order is ever reversed, which would mirror the characters on
// screen.
static_assert(osi_masks.wide[0x80][0] == 0xffff && osi_masks.wide[0x80][1] == 0, "bit 7 is leftmost");
// Bit 0 is the last dot, i = 7, so it covers entries 14 and 15, while 13 belongs to the unlit dot
// before it.
static_assert(osi_masks.narrow[0x01][15] == 0xffff && osi_masks.narrow[0x01][13] == 0, "dots are doubled");

// 64 x 16 characters of 8 x 16 pixels, each character line shown twice;
// 32 x 32 of 16 x 8 (each dot two pixels wide) when narrow. With colour on,
// bit 0 of a colour byte inverts, bits 3-1 colour the lit dots (pens 2-9).
// A character's pixels are off ^ ((on ^ off) & mask): the fixed-length
// loop vectorises, and the RAM pointers stay in locals the stores cannot
// alias. The frame is drawn whole every update (-video none too): this is
// the system's hottest loop.
template <bool Wide, bool Colour>
void osi_draw(bitmap_t *bitmap, const rectangle *cliprect, const uint8_t *video_ram, const uint8_t *color_ram,
              const uint8_t *chargen)
{
	// Both values depend only on the template argument, so they are constants in each
	// instantiation. Their product is 512 either way: 64 x 8 or 32 x 16.
	const int columns = Wide ? 64 : 32;
	const int width = Wide ? 8 : 16;
	// Only the vertical limits of cliprect are used, and max_y is included. Each line is written
	// from x = 0 across all 512 pixels, so the bitmap must be at least that wide.
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		const int row = Wide ? y >> 4 : y >> 3;
		const int line = Wide ? (y >> 1) & 7 : y & 7;
		const uint8_t *codes = video_ram + row * columns;
		const uint8_t *colours = Colour ? color_ram + row * columns : nullptr;
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < columns; c++, dest += width)
		{
			const uint8_t pattern = chargen[codes[c] * 8 + line];
			const uint16_t *mask = Wide ? osi_masks.wide[pattern] : osi_masks.narrow[pattern];
			// Without colour the lit dots use pen 1 and the background pen 0, which are present in
			// both the 2-entry and the 10-entry palettes.
			uint16_t on = 1, off = 0;
			if (Colour)
			{
				const uint8_t a = colours[c];
				// Colour byte 0x05 has colour bits 2, hence pen 4, and its bit 0 is set, so the
				// pens swap: the dots come out black on a green cell. Byte 0x04 gives green dots
				// on black. Bits 4-7 have no effect.
				const uint16_t pen = uint16_t(2 + ((a >> 1) & 7));
				on = (a & 1) ? 0 : pen;
				off = (a & 1) ? pen : 0;
			}
			// With on = 0 and off = 4, flip is 4: a lit dot gives 4 ^ 4 = 0 and an unlit one 4 ^ 0
			// = 4, so no branch is needed for either kind of dot.
			const uint16_t flip = on ^ off;
			for (int i = 0; i < width; i++)
				dest[i] = uint16_t(off ^ (flip & mask[i]));
		}
	}
}

// The two flags are turned into template arguments once per update, which keeps the tests for
// layout and colour out of the pixel loop.
void osi_draw_mode(bitmap_t *bitmap, const rectangle *cliprect, running_machine *machine, bool wide, bool colour)
{
	const osi_state *state = osi_get_state(machine);
	const uint8_t *chargen = memory_region_base(machine, "chargen");
	// The colour variants read color_ram without a test, so a caller may pass colour as true only
	// when that RAM exists. The monochrome ones are given null and never touch it.
	if (colour)
		(wide ? osi_draw<true, true> : osi_draw<false, true>)(bitmap, cliprect, state->video_ram, state->color_ram,
		                                                      chargen);
	else
		(wide ? osi_draw<true, false> : osi_draw<false, false>)(bitmap, cliprect, state->video_ram, nullptr, chargen);
}

// Serves the Superboard and both Challengers. The Superboard has no colour RAM, so the test on
// color_ram keeps it in monochrome and within its two palette entries whatever coloren holds.
uint32_t osi600_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const osi_state *state = osi_get_state(screen->machine);
	osi_draw_mode(bitmap, cliprect, screen->machine, state->_32 != 0,
	              state->coloren != 0 && state->color_ram != nullptr);
	return 0;
}

// The UK101's map has no control register, so the layout is fixed at 64 x 16 in monochrome and the
// mode fields of the state are not consulted.
uint32_t uk101_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	osi_draw_mode(bitmap, cliprect, screen->machine, true, false);
	return 0;
}

/* ----- machine start ----- */

// The devices and ports the handlers use, and the save-state items of both
// families.
void osi_register_common(running_machine *machine, osi_state *state)
{
	// The order matters: entry n is the row that latch bit n selects in osi600_keyboard_r.
	static const char *const rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	for (int row = 0; row < 8; row++)
		state->rows[row] = input_port_by_tag(machine, rows[row]);
	// These are looked up again at each machine start and stay out of the saved state, since they
	// are pointers into the running machine.
	state->cassette_device = machine_find_device(machine, "cassette");
	state->discrete = machine_find_device(machine, "discrete");
	state->beep = machine_find_device(machine, "beep");
	// One item of one byte. The latch has to be saved because a program may have selected a row
	// just before the state was taken and read the keys after it.
	state_register_entry(machine, "globals", nullptr, 0, "state->keylatch", &state->keylatch, 1, 1, __FILE__, __LINE__);
}

// Saves a whole 1 KB RAM as single bytes. The pointer is handed over here, so the address map must
// have set it beforehand.
void osi_register_video(running_machine *machine, const char *name, uint8_t *ram)
{
	state_register_entry(machine, "globals", nullptr, 0, name, ram, 1, OSI_VIDEO_RAM_SIZE, __FILE__, __LINE__);
}

// Bank "bank1" is the low part of the CPU's region; small is mapped, the
// rest of the RAM window unmapped, for the default size; large maps it all.
void osi_map_ram(running_machine *machine, uint32_t small, uint32_t window_end, uint32_t large)
{
	// small and large are sizes in bytes while window_end is the last address of the window, which
	// is why only the first two have 1 subtracted below.
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The bank has a single entry, at offset 0 of the region. RAM and ROM therefore share one 64
	// KB buffer in which the ROMs start at 0xA000, above the highest RAM address of 0x4FFF.
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "m6502"), 0);
	memory_set_bank(machine, "bank1", 0);
	const uint32_t size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	// For the Superboard's 4K, 0000-0FFF is mapped and 1000-1FFF unmapped, so that a program
	// probing for memory finds its end. A size equal to neither value leaves the address map as it
	// was configured.
	if (size == small)
	{
		memory_install_bank(program, 0x0000, small - 1, 0, 0, "bank1", "bank1");
		memory_unmap_range(program, small, window_end, 0, 0, 1, 1, 0);
	}
	else if (size == large)
		memory_install_bank(program, 0x0000, large - 1, 0, 0, "bank1", "bank1");
}

// Used by the Superboard and the UK101 alike. The arguments match their 4K default and 8K option.
// Neither map has a mode register or colour RAM, so only the latch and the video RAM are
// registered.
void sb2m600_machine_start(running_machine *machine)
{
	osi_state *state = osi_get_state(machine);
	osi_map_ram(machine, 0x1000, 0x1fff, 0x2000);
	osi_register_common(machine, state);
	osi_register_video(machine, "state->video_ram", state->video_ram);
}

// The arguments correspond to the 8K default, which leaves 2000-4FFF unmapped, and to the 20K
// option, which fills the window.
void c1p_machine_start(running_machine *machine)
{
	osi_state *state = osi_get_state(machine);
	osi_map_ram(machine, 0x2000, 0x4fff, 0x5000);
	osi_register_common(machine, state);
	// The size of 4 has to match the int32_t fields. Both mode flags are saved because the picture
	// is redrawn from them; without them a restored screen could appear in the wrong layout or
	// without colour.
	state_register_entry(machine, "globals", nullptr, 0, "state->_32", &state->_32, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->coloren", &state->coloren, 4, 1, __FILE__, __LINE__);
	osi_register_video(machine, "state->video_ram", state->video_ram);
	osi_register_video(machine, "state->color_ram", state->color_ram);
}

// Adds the drive to the Challenger's common start. From then on osi_index_pulse_w keeps
// index_pulse current for reads of PIA 0's port A.
void c1pmf_machine_start(running_machine *machine)
{
	c1p_machine_start(machine);
	floppy_drive_set_index_pulse_callback(floppy_get_device(machine, 0), osi_index_pulse_w);
}

// Leaves the tone off with a valid frequency, so that a program setting bit 1 at F7E0 before
// writing F7C0 hears 300 Hz. There is no null test, so this may run only on machines that have the
// beep device.
void setup_beep(running_machine *machine, void *, int32_t)
{
	running_device *beep = machine_find_device(machine, "beep");
	beep_set_state(beep, 0);
	beep_set_frequency(beep, 300);
}

void c1p_driver_init(running_machine *machine)
{
	// The delay is zero, yet the call still goes through a timer, so setup_beep runs when timers
	// are first served and not in the middle of driver initialisation.
	timer_call_once(machine, attotime_zero, nullptr, 0, setup_beep, __FILE__, __LINE__, "setup_beep");
}

/* ----- devices ----- */

const acia6850_interface osi600_acia_intf = { 122880, 122880, DEVCB_LINE(osi_cassette_rx_r),
	                                          DEVCB_LINE(osi_cassette_tx_w), DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_NULL, DEVCB_NULL };

// Uses the same cassette handlers as the Superboard's interface; only the two clock values differ.
const acia6850_interface uk101_acia_intf = { 500000, 500000, DEVCB_LINE(osi_cassette_rx_r),
	                                         DEVCB_LINE(osi_cassette_tx_w), DEVCB_NULL, DEVCB_NULL,
	                                         DEVCB_NULL, DEVCB_NULL };

// No data or control line is connected, so the CPU can reach the registers of the ACIA at C010 but
// nothing is exchanged with another device.
const acia6850_interface osi470_acia_intf = { 0, 500000, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          DEVCB_NULL, DEVCB_NULL };

// Shared by PIAs 1-3 of the Challenger. The chips answer on the bus, but none of their ports or
// lines leads anywhere.
const pia6821_interface osi_pia_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// Only the port A input carries information, the drive's index pulse; the three outputs go to the
// empty handlers.
const pia6821_interface osi470_pia_intf = { DEVCB_HANDLER(c1pmf_pia_a_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(c1pmf_pia_a_w),
	                                        DEVCB_HANDLER(c1pmf_pia_b_w), DEVCB_NULL, DEVCB_LINE(c1pmf_pia_cb2_w),
	                                        DEVCB_NULL, DEVCB_NULL };

// One head, 36 tracks of 10 sectors of 256 bytes from sector 0.
const floppy_format osi_floppy_options[] = {
	{ "osi", "img", "OSI disk image", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[36]S[10]L[256]F[0]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

// The drive takes the OSI layout as well as the default list. An image in that layout holds 1 x 36
// x 10 x 256 = 92160 bytes.
const floppy_config osi_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      FLOPPY_STANDARD_5_25_SSDD40, osi_floppy_options, 0 };

// The resistor ladder of the keyboard latch's bits 2-5, biased to 5 V.
const discrete_dac_r1_desc osi600_dac = { 4, { 180, 180, 180, 180 }, 5, 1000, 0, 0 };

// The latch level passes through the ladder and a coupling filter, so only changes of level are
// heard and a steady latch falls silent. The filter's resistance is 180 / 4 = 45 ohms in parallel
// with 1000, or 43.0622. Node 1 is the number osi600_keyboard_w writes to and must stay the same
// in both sound blocks. The DSS_NULL entry ends the list.
const discrete_block osi600_discrete[] = {
	{ NODE(1), DSS_INPUT_DATA, 3, { NODE_00, NODE_00, NODE_00 }, { 1, 0, 0 }, nullptr, "keyboard latch" },
	{ NODE(2), DST_DAC_R1, 2, { NODE(1), NODE_00 }, { double(NODE(1)), 3.4 }, &osi600_dac, "ladder" },
	// 43.0622 ohms: the four ladder resistors and the bias one in parallel
	{ NODE(3), DST_CRFILTER, 4, { NODE(2), NODE_00, NODE_00, NODE_00 }, { double(NODE(2)), 43.0622, 1e-7, 0 },
	  nullptr, "coupling" },
	{ NODE_SPECIAL, DSO_OUTPUT, 2, { NODE(3), NODE_00 }, { double(NODE(3)), 100 }, nullptr, "output 1" },
	{ NODE(4), DST_GAIN, 3, { NODE(3), NODE_00, NODE_00 }, { double(NODE(3)), 6553.4, 0 }, nullptr, "amplified" },
	{ NODE_SPECIAL, DSO_OUTPUT, 2, { NODE(4), NODE_00 }, { double(NODE(4)), 100 }, nullptr, "output 2" },
	{ NODE_00, DSS_NULL, 0, {}, {}, nullptr, nullptr }
};

// Unlike the Superboard's block this one has no coupling filter. Node 3 multiplies the ladder's
// voltage by node 10, so it is 0 while bit 4 of the control register is clear and follows the
// ladder while it is set.
const discrete_block osi630_discrete[] = {
	{ NODE(1), DSS_INPUT_DATA, 3, { NODE_00, NODE_00, NODE_00 }, { 1, 0, 0 }, nullptr, "keyboard latch" },
	{ NODE(10), DSS_INPUT_LOGIC, 3, { NODE_00, NODE_00, NODE_00 }, { 1, 0, 0 }, nullptr, "ladder on" },
	{ NODE(2), DST_DAC_R1, 2, { NODE(1), NODE_00 }, { double(NODE(1)), 3.4 }, &osi600_dac, "ladder" },
	{ NODE(3), DST_GAIN, 3, { NODE(10), NODE(2), NODE_00 }, { double(NODE(10)), double(NODE(2)), 0 }, nullptr,
	  "switched" },
	{ NODE_SPECIAL, DSO_OUTPUT, 2, { NODE(3), NODE_00 }, { double(NODE(3)), 100 }, nullptr, "output" },
	{ NODE_00, DSS_NULL, 0, {}, {}, nullptr, nullptr }
};

// 256 characters of 8 x 8, bit 7 leftmost.
const gfx_layout osi_charlayout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8 };

// The 256 characters of 8 bytes cover exactly the 0x800 bytes of the region, in the same bit order
// that osi_draw uses. The null entry ends the list.
const gfx_decode_entry osi_gfxdecode[] = { { "chargen", 0, &osi_charlayout, 0, 1, 0, 0 },
	                                       { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(osi600_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xa000, 0xbfff) AM_ROM
	AM_RANGE(0xd000, 0xd3ff) AM_RAM AM_BASE_MEMBER(osi_state, video_ram)
	AM_RANGE(0xdf00, 0xdf00) AM_READWRITE(osi600_keyboard_r, osi600_keyboard_w)
	AM_RANGE(0xf000, 0xf000) AM_DEVREADWRITE("acia_0", acia6850_stat_r, acia6850_ctrl_w)
	AM_RANGE(0xf001, 0xf001) AM_DEVREADWRITE("acia_0", acia6850_data_r, acia6850_data_w)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(uk101_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xa000, 0xbfff) AM_ROM
	AM_RANGE(0xd000, 0xd3ff) AM_RAM AM_BASE_MEMBER(osi_state, video_ram)
	AM_RANGE(0xdf00, 0xdf00) AM_MIRROR(0x03ff) AM_READWRITE(osi600_keyboard_r, uk101_keyboard_w)
	AM_RANGE(0xf000, 0xf000) AM_MIRROR(0x00fe) AM_DEVREADWRITE("acia_0", acia6850_stat_r, acia6850_ctrl_w)
	AM_RANGE(0xf001, 0xf001) AM_MIRROR(0x00fe) AM_DEVREADWRITE("acia_0", acia6850_data_r, acia6850_data_w)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

// The Challenger 1P's map, which the MF extends.
#define OSI630_RANGES \
	AM_RANGE(0x0000, 0x4fff) AM_READWRITE_BANK("bank1") \
	AM_RANGE(0xa000, 0xbfff) AM_ROM \
	AM_RANGE(0xc704, 0xc707) AM_DEVREADWRITE("pia_1", pia6821_r, pia6821_w) \
	AM_RANGE(0xc708, 0xc70b) AM_DEVREADWRITE("pia_2", pia6821_r, pia6821_w) \
	AM_RANGE(0xc70c, 0xc70f) AM_DEVREADWRITE("pia_3", pia6821_r, pia6821_w) \
	AM_RANGE(0xd000, 0xd3ff) AM_RAM AM_BASE_MEMBER(osi_state, video_ram) \
	AM_RANGE(0xd400, 0xd7ff) AM_RAM AM_BASE_MEMBER(osi_state, color_ram) \
	AM_RANGE(0xd800, 0xd800) AM_WRITE(osi600_ctrl_w) \
	AM_RANGE(0xdf00, 0xdf00) AM_READWRITE(osi600_keyboard_r, osi600_keyboard_w) \
	AM_RANGE(0xf000, 0xf000) AM_DEVREADWRITE("acia_0", acia6850_stat_r, acia6850_ctrl_w) \
	AM_RANGE(0xf001, 0xf001) AM_DEVREADWRITE("acia_0", acia6850_data_r, acia6850_data_w) \
	AM_RANGE(0xf7c0, 0xf7c0) AM_WRITE(osi630_sound_w) \
	AM_RANGE(0xf7e0, 0xf7e0) AM_WRITE(osi630_ctrl_w) \
	AM_RANGE(0xf800, 0xffff) AM_ROM

static ADDRESS_MAP_START(c1p_mem, ADDRESS_SPACE_PROGRAM, 8)
	OSI630_RANGES
ADDRESS_MAP_END

static ADDRESS_MAP_START(c1pmf_mem, ADDRESS_SPACE_PROGRAM, 8)
	OSI630_RANGES
	AM_RANGE(0xc000, 0xc003) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0xc010, 0xc010) AM_DEVREADWRITE("acia_1", acia6850_stat_r, acia6850_ctrl_w)
	AM_RANGE(0xc011, 0xc011) AM_DEVREADWRITE("acia_1", acia6850_data_r, acia6850_data_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define OSI_KEY(mask, name, item, chars) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) chars
#define OSI_UNUSED(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(osi600)
	PORT_START("ROW0")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("SHIFT LOCK") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	OSI_KEY(0x02, "RIGHT SHIFT", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	OSI_KEY(0x04, "LEFT SHIFT", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	OSI_UNUSED(0x18)
	OSI_KEY(0x20, "ESC", TAB, PORT_CHAR(27))
	PORT_BIT(0x40, 0x40, KEYBOARD) PORT_NAME("CTRL") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL))
	PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) PORT_CHAR(UCHAR_SHIFT_2)
	OSI_KEY(0x80, "REPEAT", BACKSLASH, PORT_CHAR('\\'))

	PORT_START("ROW1")
	OSI_UNUSED(0x01)
	OSI_KEY(0x02, "P", P, PORT_CHAR('p') PORT_CHAR('P'))
	OSI_KEY(0x04, "; +", COLON, PORT_CHAR(';') PORT_CHAR('+'))
	OSI_KEY(0x08, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?'))
	OSI_KEY(0x10, "SPACE", SPACE, PORT_CHAR(' '))
	OSI_KEY(0x20, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z'))
	OSI_KEY(0x40, "A", A, PORT_CHAR('a') PORT_CHAR('A'))
	OSI_KEY(0x80, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q'))

	PORT_START("ROW2")
	OSI_UNUSED(0x01)
	OSI_KEY(0x02, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<'))
	OSI_KEY(0x04, "M", M, PORT_CHAR('m') PORT_CHAR('M'))
	OSI_KEY(0x08, "N", N, PORT_CHAR('n') PORT_CHAR('N'))
	OSI_KEY(0x10, "B", B, PORT_CHAR('b') PORT_CHAR('B'))
	OSI_KEY(0x20, "V", V, PORT_CHAR('v') PORT_CHAR('V'))
	OSI_KEY(0x40, "C", C, PORT_CHAR('c') PORT_CHAR('C'))
	OSI_KEY(0x80, "X", X, PORT_CHAR('x') PORT_CHAR('X'))

	PORT_START("ROW3")
	OSI_UNUSED(0x01)
	OSI_KEY(0x02, "K", K, PORT_CHAR('k') PORT_CHAR('K'))
	OSI_KEY(0x04, "J", J, PORT_CHAR('j') PORT_CHAR('J'))
	OSI_KEY(0x08, "H", H, PORT_CHAR('h') PORT_CHAR('H'))
	OSI_KEY(0x10, "G", G, PORT_CHAR('g') PORT_CHAR('G'))
	OSI_KEY(0x20, "F", F, PORT_CHAR('f') PORT_CHAR('F'))
	OSI_KEY(0x40, "D", D, PORT_CHAR('d') PORT_CHAR('D'))
	OSI_KEY(0x80, "S", S, PORT_CHAR('s') PORT_CHAR('S'))

	PORT_START("ROW4")
	OSI_UNUSED(0x01)
	OSI_KEY(0x02, "I", I, PORT_CHAR('i') PORT_CHAR('I'))
	OSI_KEY(0x04, "U", U, PORT_CHAR('u') PORT_CHAR('U'))
	OSI_KEY(0x08, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y'))
	OSI_KEY(0x10, "T", T, PORT_CHAR('t') PORT_CHAR('T'))
	OSI_KEY(0x20, "R", R, PORT_CHAR('r') PORT_CHAR('R'))
	OSI_KEY(0x40, "E", E, PORT_CHAR('e') PORT_CHAR('E'))
	OSI_KEY(0x80, "W", W, PORT_CHAR('w') PORT_CHAR('W'))

	PORT_START("ROW5")
	OSI_UNUSED(0x07)
	OSI_KEY(0x08, "ENTER", ENTER, PORT_CHAR(13))
	OSI_KEY(0x10, "LINE FEED", OPENBRACE, PORT_CHAR(10))
	OSI_KEY(0x20, "O", O, PORT_CHAR('o') PORT_CHAR('O'))
	OSI_KEY(0x40, "L", L, PORT_CHAR('l') PORT_CHAR('L'))
	OSI_KEY(0x80, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>'))

	PORT_START("ROW6")
	OSI_UNUSED(0x03)
	OSI_KEY(0x04, "RUB OUT", BACKSPACE, PORT_CHAR(8))
	OSI_KEY(0x08, "- =", EQUALS, PORT_CHAR('-') PORT_CHAR('='))
	OSI_KEY(0x10, ": *", MINUS, PORT_CHAR(':') PORT_CHAR('*'))
	OSI_KEY(0x20, "0", 0, PORT_CHAR('0'))
	OSI_KEY(0x40, "9 )", 9, PORT_CHAR('9') PORT_CHAR(')'))
	OSI_KEY(0x80, "8 (", 8, PORT_CHAR('8') PORT_CHAR('('))

	PORT_START("ROW7")
	OSI_UNUSED(0x01)
	OSI_KEY(0x02, "7 '", 7, PORT_CHAR('7') PORT_CHAR('\''))
	OSI_KEY(0x04, "6 &", 6, PORT_CHAR('6') PORT_CHAR('&'))
	OSI_KEY(0x08, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))
	OSI_KEY(0x10, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$'))
	OSI_KEY(0x20, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#'))
	OSI_KEY(0x40, "2 \"", 2, PORT_CHAR('2') PORT_CHAR('"'))
	OSI_KEY(0x80, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))
INPUT_PORTS_END

INPUT_PORTS_START(uk101)
	PORT_INCLUDE(osi600)
	PORT_MODIFY("ROW0")
	OSI_KEY(0x20, "ESC", ESC, PORT_CHAR(27))
	PORT_BIT(0x40, 0x40, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_LCONTROL)) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	PORT_CHAR(UCHAR_SHIFT_2)
	OSI_KEY(0x80, "~", TILDE, PORT_CHAR('~'))
	PORT_MODIFY("ROW5")
	OSI_KEY(0x10, "\\", BACKSLASH, PORT_CHAR('\\'))
INPUT_PORTS_END
// clang-format on

#undef OSI_UNUSED
#undef OSI_KEY

/* ----- machine configurations ----- */

#define OSI_SCREEN(hz) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(hz) \
	MCONFIG_SCREEN_VBLANK_TIME(0) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(512, 256) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255) \
	MCONFIG_GFXDECODE(osi_gfxdecode)

// The Superboard's and the UK101's: CPU clock, map, refresh, update, ACIA clocks.
#define OSI_600_BODY(clock, map, hz, update, acia) \
	MCONFIG_DRIVER_DATA(osi_state::alloc) \
	MCONFIG_CPU_ADD("m6502", m6502_get_info, clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_MACHINE_START(sb2m600_machine_start) \
	OSI_SCREEN(hz) \
	MCONFIG_PALETTE_LENGTH(2) \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white) \
	MCONFIG_VIDEO_START(osi_video_start) \
	MCONFIG_VIDEO_UPDATE(update) \
	MCONFIG_DEVICE_ADD("acia_0", ACIA6850, 0) \
	MCONFIG_DEVICE_CONFIG(acia) \
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config) \
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG) \
	MCONFIG_RAM_DEFAULT_SIZE("4K") \
	MCONFIG_RAM_EXTRA_OPTIONS("8K") \
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

MCONFIG_START(sb2m600b_machine_config)
	OSI_600_BODY(983040, osi600_mem, 60, osi600_video_update, osi600_acia_intf)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 0)
	MCONFIG_SOUND_CONFIG(osi600_discrete)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
MCONFIG_END

MCONFIG_START(uk101_machine_config)
	OSI_600_BODY(1000000, uk101_mem, 50, uk101_video_update, uk101_acia_intf)
MCONFIG_END

#define OSI_C1P_BODY(map, start) \
	MCONFIG_DRIVER_DATA(osi_state::alloc) \
	MCONFIG_CPU_ADD("m6502", m6502_get_info, 983040) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_MACHINE_START(start) \
	OSI_SCREEN(60) \
	MCONFIG_PALETTE_LENGTH(10) \
	MCONFIG_PALETTE_INIT(osi630_palette_init) \
	MCONFIG_VIDEO_START(osi_video_start) \
	MCONFIG_VIDEO_UPDATE(osi600_video_update) \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 0) \
	MCONFIG_SOUND_CONFIG(osi630_discrete) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
	MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0) \
	MCONFIG_DEVICE_CONFIG(osi_pia_intf) \
	MCONFIG_DEVICE_ADD("pia_2", PIA6821, 0) \
	MCONFIG_DEVICE_CONFIG(osi_pia_intf) \
	MCONFIG_DEVICE_ADD("pia_3", PIA6821, 0) \
	MCONFIG_DEVICE_CONFIG(osi_pia_intf) \
	MCONFIG_DEVICE_ADD("acia_0", ACIA6850, 0) \
	MCONFIG_DEVICE_CONFIG(osi600_acia_intf) \
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config) \
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG) \
	MCONFIG_RAM_DEFAULT_SIZE("8K") \
	MCONFIG_RAM_EXTRA_OPTIONS("20K") \
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

MCONFIG_START(c1p_machine_config)
	OSI_C1P_BODY(c1p_mem, c1p_machine_start)
MCONFIG_END

MCONFIG_START(c1pmf_machine_config)
	OSI_C1P_BODY(c1pmf_mem, c1pmf_machine_start)
	MCONFIG_DEVICE_ADD("pia_0", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(osi470_pia_intf)
	MCONFIG_DEVICE_ADD("acia_1", ACIA6850, 0)
	MCONFIG_DEVICE_CONFIG(osi470_acia_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", osi_floppy_config)
MCONFIG_END

#undef OSI_C1P_BODY
#undef OSI_600_BODY
#undef OSI_SCREEN
#undef OSI630_RANGES

/* ----- ROM sets ----- */

// clang-format off
ROM_START(sb2m600b)
	ROM_REGION(0x10000, "m6502", 0)
	ROM_LOAD("basus01.u9", 0xa000, 0x0800, CRC(f4f5dec0))
	ROM_LOAD("basus02.u10", 0xa800, 0x0800, CRC(0039ef6a))
	ROM_LOAD("basus03.u11", 0xb000, 0x0800, CRC(ca25f8c1))
	ROM_LOAD("basus04.u12", 0xb800, 0x0800, CRC(8ee6030e))
	ROM_LOAD("monde01.u13", 0xf800, 0x0800, CRC(95a44d2e))
	ROM_REGION(0x0800, "chargen", 0)
	ROM_LOAD("chgsup2.u41", 0x0000, 0x0800, CRC(735f5e0a))
ROM_END

#define rom_c1p rom_sb2m600b
#define rom_c1pmf rom_sb2m600b

ROM_START(uk101)
	ROM_REGION(0x10000, "m6502", 0)
	ROM_LOAD("basuk01.ic9", 0xa000, 0x0800, CRC(9d3caa92))
	ROM_LOAD("basus02.ic10", 0xa800, 0x0800, CRC(0039ef6a))
	ROM_LOAD("basuk03.ic11", 0xb000, 0x0800, CRC(0d011242))
	ROM_LOAD("basuk04.ic12", 0xb800, 0x0800, CRC(667223e8))
	ROM_LOAD("monuk02.ic13", 0xf800, 0x0800, CRC(04ac5822))
	ROM_REGION(0x0800, "chargen", 0)
	ROM_LOAD("chguk101.ic41", 0x0000, 0x0800, CRC(fce2c84a))
ROM_END
// clang-format on

/* ----- system records ----- */

extern const game_driver driver_sb2m600b;
// The parent of \"0\" marks a set with no parent, and the other three machines name this one as
// theirs. No init function is given, as this machine has no beep device for setup_beep to prepare.
const game_driver driver_sb2m600b = { "src/drux/drivers/osi.cpp", "0", "sb2m600b", "Superboard II Model 600 (Rev. B)",
	                                  "1978", "Ohio Scientific", sb2m600b_machine_config, INPUT_PORTS_NAME(osi600),
	                                  nullptr, ROM_NAME(sb2m600b), nullptr, GAME_NOT_WORKING };
// A const object at namespace scope has internal linkage in C++. Declaring it extern first gives
// the record external linkage, so other source files can refer to it.
extern const game_driver driver_c1p;
// ROM_NAME(c1p) resolves to the Superboard's set through the macro defined above. c1p_driver_init
// is required here because it schedules the first setting of the tone generator.
const game_driver driver_c1p = { "src/drux/drivers/osi.cpp", "sb2m600b", "c1p", "Challenger 1P Series 2", "1980",
	                             "Ohio Scientific", c1p_machine_config, INPUT_PORTS_NAME(osi600), c1p_driver_init,
	                             ROM_NAME(c1p), nullptr, GAME_NOT_WORKING };
extern const game_driver driver_c1pmf;
// Shares ROMs, keys and init function with the c1p record; the difference is the machine
// configuration, which adds the floppy drive, PIA 0 and ACIA 1.
const game_driver driver_c1pmf = { "src/drux/drivers/osi.cpp", "sb2m600b", "c1pmf", "Challenger 1P MF Series 2",
	                               "1980", "Ohio Scientific", c1pmf_machine_config, INPUT_PORTS_NAME(osi600),
	                               c1p_driver_init, ROM_NAME(c1pmf), nullptr, GAME_NOT_WORKING };
extern const game_driver driver_uk101;
// Has its own ROMs and key layout but still names the Superboard as parent; the basus02 image has
// the same checksum in both sets. GAME_NO_SOUND agrees with the configuration, which adds neither
// speaker nor sound device.
const game_driver driver_uk101 = { "src/drux/drivers/osi.cpp", "sb2m600b", "uk101", "UK101", "1979", "Compukit",
	                               uk101_machine_config, INPUT_PORTS_NAME(uk101), nullptr, ROM_NAME(uk101), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
