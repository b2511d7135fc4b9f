// mz80.cpp - the Sharp MZ-80K, MZ-80A and MZ-80B: a 2 MHz Z80, the monitor
// ROM, RAM, a 40 x 25 character screen, and an 8255 (keyboard row, blink,
// tape), an 8253 (tone, clock interrupt) and a strobe register at E000.
//
//   0000-0FFF ROM   1000-CFFF RAM   D000-D3FF video RAM
//   E000-E003 PPI   E004-E007 PIT   E008-E00B strobe   F000-F3FF ROM
#include "drux/devices/cassette.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/ppi8255.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Callbacks for the keyboard, tape, sound, timer and screen all meet in this one per-machine
// state. Machine start fills in the device pointers, reset sets the starting values, and the
// handlers then pass data through the fields. A port A write picks the row that a port B read
// scans, each screen update advances the counters that port C reports, a periodic timer flips the
// bit seen in the strobe register, and counter outputs drive the speaker, the next counter and the
// CPU interrupt.
struct mz80_state
{
	// Supplies the alloc function that the machine configuration names as its driver data, which
	// is what makes the cast in state_of valid.
	DRIVER_STATE_ALLOC(mz80_state)

	running_device *cassette, *speaker, *pit;
	// Holds just 0 or 1, because the strobe read ORs it straight into bit 0.
	int tempo;
	// speaker_level is the 0 or 1 last sent to the speaker; last_out0 is the previous level of
	// counter 0's output, kept so that a rising edge can be told from a repeated high.
	int speaker_level, last_out0;
	// Flips between 0 and 1 on each screen update and is read back as port C bit 7.
	int blink;
	int frame_count;   // 0-63
	// Row latched from port A, 0-15 after masking, though only 0-9 have key lines behind them.
	int keyboard_row;
};

// The cast is unchecked: it relies on each configuration allocating an mz80_state as its driver
// data. The Japanese configuration gets this by including the base one.
mz80_state *state_of(running_machine *machine) { return static_cast<mz80_state *>(machine->driver_data); }

// Only the low four bits select a row, so writing 0xf3 selects row 3. The row stays latched until
// the next write or a reset, and port B reads depend on it.
void mz80k_ppi_a_w(running_device *device, uint32_t, uint8_t data) { state_of(device->machine)->keyboard_row = data & 0x0f; }

// Returns the key lines of the row last written to port A. Keys are active low: each port bit
// defaults to 1 and drops to 0 while held, so on the MZ-80K layout row 3 with only W down reads
// 0xfe.
uint8_t mz80k_ppi_b_r(running_device *device, uint32_t)
{
	// Indexed by row number, so the order matters, and both input port sets must define all ten
	// tags.
	static const char *const lines[10] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                   "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };
	const int row = state_of(device->machine)->keyboard_row;
	// Rows 10-15 have no port to look up. They return 0xff, which reads as no key pressed, and the
	// test also keeps the index inside the table.
	return row < 10 ? uint8_t(input_port_read(device->machine, lines[row])) : 0xff;
}

// Builds the status byte from live state: bit 7 blink, bit 6 the slow flash, bit 5 tape data, bit
// 4 tape playing. Bits 0-3 stay 0. With blink at 1, frame_count at 40 and the tape stopped and
// silent, the result is 0xc0.
uint8_t mz80k_ppi_c_r(running_device *device, uint32_t)
{
	mz80_state *s = state_of(device->machine);
	uint8_t data = 0;
	if (s->blink)
		data |= 0x80;
	// High for 32 screen updates and low for the next 32, so at 60 updates a second it changes
	// about every half second.
	if (s->frame_count >= 32)
		data |= 0x40;
	// Turns the analogue tape level into one bit: strictly positive is 1, while silence at exactly
	// zero reads as 0.
	if (cassette_input(s->cassette) > 0.0)
		data |= 0x20;
	// The mask drops the motor and speaker flags, which the cassette configuration turns on from
	// the start; comparing the whole state with CASSETTE_PLAY would then fail. Stopped and
	// recording both leave the bit clear.
	if ((cassette_get_state(s->cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_PLAY)
		data |= 0x10;
	return data;
}

// Yields 0x7e or 0x7f: bit 0 follows the tempo timer, bits 1-6 are fixed high and bit 7 is fixed
// low. The offset is ignored, so all four addresses E008-E00B read the same.
uint8_t mz80k_strobe_r(address_space *space, offs_t) { return uint8_t(0x7e | state_of(space->machine)->tempo); }

void mz80k_strobe_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 0 opens or closes the gate of counter 0, the tone counter, so a program starts and stops
	// sound here; the other bits are ignored.
	pit8253_gate0_w(state_of(space->machine)->pit, data & 1);
}

// Divides counter 0's output by two, flipping the speaker on rising edges only. An output of 1000
// Hz therefore gives a 500 Hz square wave.
void mz80k_pit_out0_changed(running_device *device, int state)
{
	mz80_state *s = state_of(device->machine);
	if (state && !s->last_out0)
	{
		s->speaker_level ^= 1;
		speaker_level_w(s->speaker, s->speaker_level);
	}
	// Saved on falling edges too; without that, the next rise would look like a repeated high and
	// the speaker would stop toggling.
	s->last_out0 = state;
}

// Cascades the counters: counter 2 has no clock rate of its own and advances only through this
// call. If counter 1 divides its 31250 Hz input by 31250, counter 2 is clocked once a second.
void mz80k_pit_out1_changed(running_device *device, int state) { pit8253_clk2_w(device, state); }

void mz80k_pit_irq_2(running_device *device, int)
{
	// HOLD_LINE keeps the request up until the CPU acknowledges it, so no code here has to lower
	// the line.
	cpu_queue_input_line(device->machine->firstcpu, INPUT_LINE_IRQ0, HOLD_LINE);
}

// Each tick flips the bit, so a full cycle of the strobe register's bit 0 takes two ticks.
void tempo_tick(running_device *timer, void *, int32_t)
{
	mz80_state *s = state_of(timer->machine);
	s->tempo ^= 1;
}

// Redraws all 1000 character cells on every update and also serves as the time base for the two
// flashing bits of port C.
uint32_t mz80k_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	mz80_state *s = state_of(machine);
	s->blink ^= 1;
	// The mask wraps 63 back to 0, giving the even 32/32 split that the port C read relies on.
	s->frame_count = (s->frame_count + 1) & 63;
	// Characters are fetched through the CPU's own address space, so the screen shows whatever the
	// program map holds at D000 and no separate video RAM pointer is needed.
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const gfx_element *gfx = machine->gfx[0];
	for (int row = 0; row < 25; row++)
		for (int column = 0; column < 40; column++)
		{
			// Cells are stored row by row, 40 bytes to a row with no gaps. The last one, row 24
			// column 39, is at D000 + 999 = D3E7, so D3E8-D3FF is never displayed.
			const uint8_t code = memory_read_byte_8le(program, offs_t(0xd000 + row * 40 + column));
			// The opaque draw writes background pixels as well, so each cell fully replaces its
			// old contents and the bitmap needs no clearing first. Cells are 8 pixels square,
			// filling 320 x 200.
			gfx_draw_opaque(bitmap, cliprect, gfx, code, 0, 0, 0, column * 8, row * 8);
		}
	return 0;
}

// Looks the devices up once so the handlers need not search by tag. The tags must match those in
// the machine configuration, and the lookup must come before any handler uses the pointers.
void mz80k_machine_start(running_machine *machine)
{
	mz80_state *s = state_of(machine);
	s->cassette = machine_find_device(machine, "cassette");
	s->speaker = machine_find_device(machine, "speaker");
	s->pit = machine_find_device(machine, "pit8253");
}

// Restores starting values only; the device pointers found at machine start are left alone. Row 0
// is selected until the program writes port A.
void mz80k_machine_reset(running_machine *machine)
{
	mz80_state *s = state_of(machine);
	s->tempo = 0;
	s->speaker_level = 0;
	s->blink = 0;
	s->frame_count = 0;
	s->keyboard_row = 0;
}

// Empty because there is nothing to prepare, but the system record macro names it as the init
// function for all four machines.
void mz80k_driver_init(running_machine *) {}

// Handlers are listed as reads of ports A, B and C, then writes of A, B and C. Port A is thus used
// only as an output, and B and C only as inputs.
const ppi8255_interface mz80k_ppi8255_interface = {
	DEVCB_NULL, DEVCB_HANDLER(mz80k_ppi_b_r), DEVCB_HANDLER(mz80k_ppi_c_r),
	DEVCB_HANDLER(mz80k_ppi_a_w), DEVCB_NULL, DEVCB_NULL,
};

// One entry per counter: input clock, gate, output callback. Counter 0 makes the tone and 1 feeds
// 2, whose clock is 0 because it is driven from counter 1's callback; its own output raises the
// interrupt.
const pit8253_config mz80k_pit8253_config = { {
	{ 2000000, DEVCB_NULL, DEVCB_LINE(mz80k_pit_out0_changed) },
	{ 31250, DEVCB_NULL, DEVCB_LINE(mz80k_pit_out1_changed) },
	{ 0, DEVCB_NULL, DEVCB_LINE(mz80k_pit_irq_2) },
} };

// The tape starts stopped but with motor and speaker enabled, so choosing play is enough to make
// it run.
const cassette_config mz80k_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// 256 characters of 8 bytes: bit 7 the leftmost pixel, or (the Japanese
// set) bit 0
const gfx_layout mz80k_layout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr,
};
// Same cell format with the pixel offsets reversed: a byte of 0x01 lights the leftmost pixel here
// and the rightmost one in the other layout.
const gfx_layout mz80kj_layout = {
	8, 8, 256, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr,
};

// The null entry ends the list. The first entry becomes gfx[0], the set the video update draws
// from; its 256 characters of 8 bytes use 0x800 bytes of the region.
const gfx_decode_entry mz80k_gfxdecode[] = { { "gfx1", 0, &mz80k_layout, 0, 1, 0, 0 },
	                                         { nullptr, 0, nullptr, 0, 0, 0, 0 } };
// Replaces the list above in the Japanese configuration. It also lands in gfx[0], so the drawing
// code is the same for both character sets.
const gfx_decode_entry mz80kj_gfxdecode[] = { { "gfx1", 0, &mz80kj_layout, 0, 1, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // namespace

// clang-format off
static ADDRESS_MAP_START(mz80k_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0xcfff) AM_RAM
	AM_RANGE(0xd000, 0xd3ff) AM_RAM
	AM_RANGE(0xe000, 0xe003) AM_DEVREADWRITE("ppi8255", ppi8255_r, ppi8255_w)
	AM_RANGE(0xe004, 0xe007) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0xe008, 0xe00b) AM_READWRITE(mz80k_strobe_r, mz80k_strobe_w)
	AM_RANGE(0xf000, 0xf3ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mz80k_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
ADDRESS_MAP_END

/* ----- input ports ----- */

#define MZ80_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define MZ80_NONE(mask) PORT_BIT(mask, mask, UNUSED)
#define MZ80_SPARE(mask) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME("Unused?")

INPUT_PORTS_START(mz80k)
	PORT_START("LINE0")
	MZ80_KEY(0x01, "1", 1) MZ80_KEY(0x02, "3", 3) MZ80_KEY(0x04, "5", 5) MZ80_KEY(0x08, "7", 7)
	MZ80_KEY(0x10, "9", 9) MZ80_KEY(0x20, "-  +", MINUS) MZ80_KEY(0x40, "G2", 2_PAD) MZ80_KEY(0x80, "G4", 4_PAD)
	PORT_START("LINE1")
	MZ80_KEY(0x01, "2", 2) MZ80_KEY(0x02, "4", 4) MZ80_KEY(0x04, "6", 6) MZ80_KEY(0x08, "8", 8)
	MZ80_KEY(0x10, "0  \xcf\x80", 0) MZ80_KEY(0x20, "G1", 1_PAD) MZ80_KEY(0x40, "G3", 3_PAD) MZ80_KEY(0x80, "G5", 5_PAD)
	PORT_START("LINE2")
	MZ80_KEY(0x01, "Q", Q) MZ80_KEY(0x02, "E", E) MZ80_KEY(0x04, "T", T) MZ80_KEY(0x08, "U", U)
	MZ80_KEY(0x10, "O", O) MZ80_KEY(0x20, "=  *", EQUALS) MZ80_KEY(0x40, "G7", 7_PAD) MZ80_KEY(0x80, "G9", 9_PAD)
	PORT_START("LINE3")
	MZ80_KEY(0x01, "W", W) MZ80_KEY(0x02, "R", R) MZ80_KEY(0x04, "Y", Y) MZ80_KEY(0x08, "I", I)
	MZ80_KEY(0x10, "P", P) MZ80_KEY(0x20, "G6", 6_PAD) MZ80_KEY(0x40, "G8", 8_PAD) MZ80_KEY(0x80, "G10", 0_PAD)
	PORT_START("LINE4")
	MZ80_KEY(0x01, "A", A) MZ80_KEY(0x02, "D", D) MZ80_KEY(0x04, "G", G) MZ80_KEY(0x08, "J", J)
	MZ80_KEY(0x10, "L", L) MZ80_KEY(0x20, "\xc2\xa3", QUOTE) MZ80_KEY(0x40, "G12", F2) MZ80_KEY(0x80, "G14", F4)
	PORT_START("LINE5")
	MZ80_KEY(0x01, "S", S) MZ80_KEY(0x02, "F", F) MZ80_KEY(0x04, "H", H) MZ80_KEY(0x08, "K", K)
	MZ80_KEY(0x10, ";", COLON) MZ80_KEY(0x20, "G11", F1) MZ80_KEY(0x40, "G13", F3) MZ80_KEY(0x80, "G15", F5)
	PORT_START("LINE6")
	MZ80_KEY(0x01, "Z", Z) MZ80_KEY(0x02, "C", C) MZ80_KEY(0x04, "B", B) MZ80_KEY(0x08, "M", M)
	MZ80_KEY(0x10, ".", STOP) MZ80_KEY(0x20, "SML CAP", LCONTROL) MZ80_KEY(0x40, "G17", F7) MZ80_KEY(0x80, "G19", F9)
	PORT_START("LINE7")
	MZ80_KEY(0x01, "X", X) MZ80_KEY(0x02, "V", V) MZ80_KEY(0x04, "N", N) MZ80_KEY(0x08, ",", COMMA)
	MZ80_KEY(0x10, "/", SLASH) MZ80_KEY(0x20, "G16", F6) MZ80_KEY(0x40, "G18", F8) MZ80_KEY(0x80, "G20", F10)
	PORT_START("LINE8")
	MZ80_KEY(0x01, "L Shift", LSHIFT) MZ80_KEY(0x02, "Del  Ins", BACKSPACE) MZ80_NONE(0x04)
	MZ80_KEY(0x08, "Right  Left", RIGHT) MZ80_KEY(0x10, "CR", ENTER) MZ80_KEY(0x20, "R Shift", RSHIFT)
	MZ80_KEY(0x40, "G22", PGUP) MZ80_KEY(0x80, "G24", PGDN)
	PORT_START("LINE9")
	MZ80_KEY(0x01, "Clr Home", HOME) MZ80_KEY(0x02, "Space", SPACE) MZ80_KEY(0x04, "Down  Up", DOWN)
	MZ80_KEY(0x08, "Break", ESC) MZ80_NONE(0x10) MZ80_KEY(0x20, "G21", ENTER_PAD) MZ80_KEY(0x40, "G23", DEL_PAD)
	MZ80_KEY(0x80, "G25", TILDE)
INPUT_PORTS_END

INPUT_PORTS_START(mz80a)
	PORT_START("LINE0")
	MZ80_KEY(0x01, "L Shift", LSHIFT) MZ80_SPARE(0x02) MZ80_SPARE(0x04) MZ80_SPARE(0x08) MZ80_SPARE(0x10)
	MZ80_SPARE(0x20) MZ80_SPARE(0x40) MZ80_SPARE(0x80)
	PORT_START("LINE1")
	MZ80_KEY(0x01, "Z", Z) MZ80_SPARE(0x02) MZ80_KEY(0x04, "Del  Ins", BACKSPACE) MZ80_KEY(0x08, "A", A)
	MZ80_KEY(0x10, "Q", Q) MZ80_KEY(0x20, "W", W) MZ80_KEY(0x40, "1", 1) MZ80_KEY(0x80, "2", 2)
	PORT_START("LINE2")
	MZ80_KEY(0x01, "C", C) MZ80_KEY(0x02, "X", X) MZ80_KEY(0x04, "S", S) MZ80_KEY(0x08, "D", D)
	MZ80_KEY(0x10, "E", E) MZ80_KEY(0x20, "R", R) MZ80_KEY(0x40, "3", 3) MZ80_KEY(0x80, "4", 4)
	PORT_START("LINE3")
	MZ80_KEY(0x01, "B", B) MZ80_KEY(0x02, "V", V) MZ80_KEY(0x04, "F", F) MZ80_KEY(0x08, "G", G)
	MZ80_KEY(0x10, "T", T) MZ80_KEY(0x20, "Y", Y) MZ80_KEY(0x40, "5", 5) MZ80_KEY(0x80, "6", 6)
	PORT_START("LINE4")
	MZ80_KEY(0x01, "Space", 7_PAD) MZ80_KEY(0x02, "N", N) MZ80_KEY(0x04, "H", H) MZ80_KEY(0x08, "J", J)
	MZ80_KEY(0x10, "U", U) MZ80_KEY(0x20, "I", I) MZ80_KEY(0x40, "7", 7) MZ80_KEY(0x80, "8", 8)
	PORT_START("LINE5")
	MZ80_KEY(0x01, "M", M) MZ80_KEY(0x02, ",", COMMA) MZ80_KEY(0x04, "K", K) MZ80_KEY(0x08, "L", L)
	MZ80_KEY(0x10, "O", O) MZ80_KEY(0x20, "P", P) MZ80_KEY(0x40, "9", 9) MZ80_KEY(0x80, "0  _", 0)
	PORT_START("LINE6")
	MZ80_KEY(0x01, ".", STOP) MZ80_KEY(0x02, "/", SLASH) MZ80_KEY(0x04, ";  +", COLON) MZ80_KEY(0x08, ":  *", QUOTE)
	MZ80_KEY(0x10, "@  `", OPENBRACE) MZ80_KEY(0x20, "[  {", CLOSEBRACE) MZ80_KEY(0x40, "-  =", MINUS)
	MZ80_KEY(0x80, "^  ~", EQUALS)
	PORT_START("LINE7")
	MZ80_KEY(0x01, "?", END) MZ80_SPARE(0x02) MZ80_KEY(0x04, "]  }", BACKSLASH2) MZ80_KEY(0x08, "Enter", ENTER)
	MZ80_KEY(0x10, "Down  Up", DOWN) MZ80_KEY(0x20, "Right  Left", RIGHT) MZ80_KEY(0x40, "\\  |", BACKSLASH)
	MZ80_KEY(0x80, "Home", HOME)
	PORT_START("LINE8")
	MZ80_KEY(0x01, "Pad 0", 0_PAD) MZ80_KEY(0x02, "00", INSERT) MZ80_KEY(0x04, "Pad 1", 1_PAD)
	MZ80_KEY(0x08, "Pad 2", 2_PAD) MZ80_KEY(0x10, "Pad 4", 4_PAD) MZ80_KEY(0x20, "Pad 5", 5_PAD)
	MZ80_KEY(0x40, "Pad 7", 7_PAD) MZ80_KEY(0x80, "Pad 8", 8_PAD)
	PORT_START("LINE9")
	MZ80_KEY(0x01, "Pad Del", DEL_PAD) MZ80_SPARE(0x02) MZ80_KEY(0x04, "Pad 3", 3_PAD) MZ80_SPARE(0x08)
	MZ80_KEY(0x10, "Pad 6", 6_PAD) MZ80_KEY(0x20, "Pad -", MINUS_PAD) MZ80_KEY(0x40, "Pad 9", 9_PAD)
	MZ80_KEY(0x80, "Pad +", PLUS_PAD)
INPUT_PORTS_END

/* ----- machine configurations ----- */

MCONFIG_START(mz80k_machine_config)
	MCONFIG_DRIVER_DATA(mz80_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mz80k_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mz80k_io)
	MCONFIG_MACHINE_START(mz80k_machine_start)
	MCONFIG_MACHINE_RESET(mz80k_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255", PPI8255, 0)
	MCONFIG_DEVICE_CONFIG(mz80k_ppi8255_interface)
	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(mz80k_pit8253_config)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_GFXDECODE(mz80k_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(mz80k_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_TIMER_ADD_PERIODIC("tempo", tempo_tick, 1000000000000000LL / 34000)
	MCONFIG_CASSETTE_ADD("cassette", mz80k_cassette_config)
MCONFIG_END

MCONFIG_START(mz80kj_machine_config)
	MCONFIG_INCLUDE(mz80k_machine_config)
	MCONFIG_GFXDECODE(mz80kj_gfxdecode)
MCONFIG_END

/* ----- ROM sets: no hash of these files is known here ----- */

ROM_START(mz80kj)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("sp1002.rom", 0x0000, 0x1000, "")
	ROM_LOAD("mz80kfdif.rom", 0xf000, 0x0400, "")
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("mz80k.jpn", 0x0000, 0x0800, "")
ROM_END

ROM_START(mz80k)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "sp1002", "sp1002")
	ROMX_LOAD("sp1002.rom", 0x0000, 0x1000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "tc", "tc")
	ROMX_LOAD("80ktc.rom", 0x0000, 0x1000, "", ROM_BIOS(2))
	ROM_LOAD("mz80kfdif.rom", 0xf000, 0x0400, "")
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("80kcg.rom", 0x0000, 0x0800, "")
ROM_END

ROM_START(mz80a)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("sa1510.rom", 0x0000, 0x1000, "")
	ROM_LOAD("mz80afi.rom", 0xf000, 0x0800, "")
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("mz80acg.rom", 0x0000, 0x0800, "")
ROM_END

ROM_START(mz80b)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("ipl.rom", 0x0000, 0x0800, "")
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("mzfont.rom", 0x0000, 0x0800, "")
ROM_END

/* ----- system records ----- */

#define MZ80_RECORD(name, parent, description, year, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/mz80.cpp", parent, #name, description, year, "Sharp", \
		                                config##_machine_config, INPUT_PORTS_NAME(ports), mz80k_driver_init, \
		                                ROM_NAME(name), "0", flags };

MZ80_RECORD(mz80kj, "0", "MZ-80K (Japanese)", "1979", mz80kj, mz80k, 0)
MZ80_RECORD(mz80k, "mz80kj", "MZ-80K", "1979", mz80k, mz80k, 0)
MZ80_RECORD(mz80a, "0", "MZ-80A", "1982", mz80k, mz80a, GAME_NOT_WORKING)
MZ80_RECORD(mz80b, "0", "MZ-80B", "1981", mz80k, mz80k, GAME_NOT_WORKING)
// clang-format on
