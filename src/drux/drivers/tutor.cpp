// tutor.cpp - the Tomy Tutor: a TMS9995 home computer with a TMS9928A, an
// SN76489A, a cassette with a 44.1 kHz tape interrupt, a Centronics printer
// port, a cartridge slot switched into 8000-BFFF and a keyboard with two
// joysticks read through the CRU.
//
// Region "maincpu": 0000 the system ROM, 8000 the BASIC ROM, E000-13FFF
// the cartridge (8000-BFFF of the CPU shows 8000 or E000 of the region).
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

#include <cstring>

// Connects the machine's devices to the CPU through two address maps: memory accesses switch the
// 8000h window, drive the printer and control the tape, while CRU reads fetch keyboard rows and
// the tape level. Start-up allocates the tape timer and sets up both entries of the window's bank
// before the program runs. A tape control write arms that timer, whose ticks copy the tape level
// to the CPU's INT4 line until another write or a reset stops it. Cartridge data is read straight
// into the memory the second bank entry points at, so loading needs no bank call.
#define TUTOR_SOURCE "src/drux/drivers/tutor.cpp"
// Offset into the "maincpu" region, not a CPU address. The CPU sees these bytes at 8000h, and only
// while bank entry 1 is selected.
#define TUTOR_CART_BASE 0xe000
// Base plus size is 14000h, exactly the size of the region, so neither value can grow unless
// ROM_REGION grows too.
#define TUTOR_CART_SIZE 0x6000

// The state last asked for through the tape control write. It must agree with whether the timer is
// running, because a write that asks for the same state again is ignored.
static bool tutor_tape_interrupt_on;
static int tutor_cartridge_enabled;
// Null until tutor_driver_init allocates it, then kept for the whole run and only armed or
// disabled.
static emu_timer *tutor_tape_interrupt_timer;

// Callers pass their own __LINE__, so the log tells which handler and branch met the unexpected
// offset.
static void tutor_unknown_port(int line)
{
	logerror("unknown port in %s %d\n", TUTOR_SOURCE, line);
}

/* ----- keyboard, joysticks and cassette on the CRU ----- */

static uint8_t read_keyboard(address_space *space, offs_t offset)
{
	// The index is the CRU byte offset, so the order of the names is the order of the rows at
	// EC0h-EC7h.
	static const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	uint32_t value = input_port_read_by_tag(space->machine, lines[offset & 7]);
	// Joystick 1 shares row 4 and joystick 2 row 5. Inputs are active high (idle bits are 0), so
	// OR merges the two sources: "O" and button 1 of player 1 both give 04h, and the program can't
	// tell them apart.
	if (offset == 4)
		value |= input_port_read_by_tag(space->machine, "LINE4_alt");
	else if (offset == 5)
		value |= input_port_read_by_tag(space->machine, "LINE5_alt");
	return uint8_t(value);
}

static running_device *tutor_cassette(running_machine *machine)
{
	// Looked up by tag on every call. Callers test the result for null before they use it.
	return machine_find_device(machine, "cassette");
}

static uint8_t tutor_cassette_r(address_space *space, offs_t)
{
	running_device *cassette = tutor_cassette(space->machine);
	// The analog level becomes one bit: above 0.0 reads 1, while silence, a negative level or no
	// cassette device reads 0. The null test has to come first, as it keeps cassette_input from
	// being called without a device.
	return cassette != nullptr && cassette_input(cassette) > 0.0 ? 1 : 0;
}

// Line 1 (INT4) follows the tape level at every tick.
static TIMER_CALLBACK(tape_interrupt_handler)
{
	(void)ptr;
	(void)param;
	running_device *cassette = tutor_cassette(machine);
	const bool high = cassette != nullptr && cassette_input(cassette) > 0.0;
	// The line is driven both ways at each tick, so a falling tape level releases it without any
	// acknowledge from the program.
	cpu_queue_input_line(machine->firstcpu, TMS9995_INT4_LINE, high ? ASSERT_LINE : CLEAR_LINE);
}

// Offset bits 7-6 the function, bit 5 the value; any of bits 0-4 set makes
// the write nothing (bits 1-4 also log). The data byte is not used.
static void tutor_cassette_w(address_space *space, offs_t offset, uint8_t)
{
	running_machine *machine = space->machine;
	// Bit 0 is left out of this mask, so an odd offset such as 01h is dropped by the next test
	// without a log entry.
	if (offset & 0x1e)
		tutor_unknown_port(__LINE__);
	if (offset & 0x1f)
		return;
	// The address carries everything. A write to EE20h has offset 20h, which is function 0 with
	// value 1; EE40h is function 1 with value 0, and EE60h is function 1 with value 1.
	const int value = (offset >> 5) & 1;
	switch ((offset >> 6) & 3)
	{
		case 0:
		{
			running_device *cassette = tutor_cassette(machine);
			// The state word also holds motor and speaker bits, so it is masked before the
			// comparison. Outside recording the level is dropped and the tape keeps its contents.
			if (cassette != nullptr && (cassette_get_state(cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_RECORD)
				cassette_output(cassette, value ? +1.0 : -1.0);
			break;
		}
		case 1:
		{
			// The sense is inverted: value 0 (EE40h) turns the interrupt on and value 1 (EE60h)
			// turns it off.
			const bool on = value == 0;
			// Without this test, a program that repeats the "on" write would re-arm the timer each
			// time and shift the phase of the 44.1 kHz ticks.
			if (on == tutor_tape_interrupt_on)
				break;
			tutor_tape_interrupt_on = on;
			if (on)
			{
				// The second argument is in attoseconds: 10^18 / 44100 is about 22675736961451, or
				// 22.7 microseconds.
				const attotime period = attotime_make(0, 22675736961451);   // 44,100 Hz
				timer_arm(tutor_tape_interrupt_timer, attotime_zero, 0, period);
			}
			else
			{
				// No later tick will update the line once the timer stops, so it is released here
				// as well. Otherwise a high level seen by the last tick would keep INT4 asserted.
				timer_set_enabled(tutor_tape_interrupt_timer, 0);
				cpu_queue_input_line(machine->firstcpu, TMS9995_INT4_LINE, CLEAR_LINE);
			}
			break;
		}
		case 2: logerror("ignoring write of %d to cassette port 2\n", value); break;
		case 3: logerror("ignoring write of %d to cassette port 3\n", value); break;
	}
}

/* ----- cartridge window ----- */

static uint8_t tutor_mapper_r(address_space *space, offs_t offset)
{
	// Each offset reads 0; 10h differs only in that it is not logged.
	if (offset != 0x10)
		tutor_unknown_port(__LINE__);
	return 0;
}

static void tutor_mapper_w(address_space *space, offs_t offset, uint8_t)
{
	// The offset alone selects the window and the data byte is ignored: any write to E108h shows
	// the BASIC ROM, any write to E10Ch the cartridge.
	switch (offset)
	{
		case 0x08:
			memory_set_bank(space->machine, "bank1", 0);
			tutor_cartridge_enabled = 0;
			break;
		case 0x0c:
			memory_set_bank(space->machine, "bank1", 1);
			tutor_cartridge_enabled = 1;
			break;
		default:
			// Offset 0 and odd offsets are accepted silently; other even offsets are logged and
			// change nothing.
			if (offset != 0 && !(offset & 1))
				tutor_unknown_port(__LINE__);
			break;
	}
}

/* ----- printer ----- */

static uint8_t tutor_printer_r(running_device *device, offs_t offset)
{
	if (offset & 1)
		return 0;
	// Status is read at E820h as a whole byte, with busy inverted: 00h while the printer is busy,
	// FFh when it can take a character.
	if (offset == 0x20)
		return centronics_busy_r(device) ? 0x00 : 0xff;
	tutor_unknown_port(__LINE__);
	return 0;
}

static void tutor_printer_w(running_device *device, offs_t offset, uint8_t data)
{
	if (offset & 1)
		return;
	// Data goes to E810h and the strobe to E840h, where only bit 7 counts: 80h sets the strobe to
	// 1 and 7Fh sets it to 0. A Centronics printer takes the character on the strobe, so the
	// program writes the data first.
	if (offset == 0x10)
		centronics_data_w(device, 0, data);
	else if (offset == 0x40)
		centronics_strobe_w(device, (data >> 7) & 1);
	else
		tutor_unknown_port(__LINE__);
}

/* ----- cartridge ----- */

// Up to 6000h bytes over E000h-13FFFh of the region; a shorter file leaves
// the rest as it was; one shorter than the smallest ROM is refused.
static int tutor_cart_load(running_device *image)
{
	// Only the lower limit matters, as UINT64_MAX accepts any greater length. Returning 1 refuses
	// the image before the region is touched.
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	uint8_t *cart = memory_region_base(image->machine, "maincpu") + TUTOR_CART_BASE;
	// The size argument caps the read, so a longer file can't run past the end of the region.
	image_file_read(image, cart, TUTOR_CART_SIZE);
	return 0;
}

static void tutor_cart_unload(running_device *image)
{
	// Zeroing matters for the next load too: a shorter cartridge leaves the tail alone, and
	// without this the old cartridge's bytes would still follow it.
	std::memset(memory_region_base(image->machine, "maincpu") + TUTOR_CART_BASE, 0, TUTOR_CART_SIZE);
}

/* ----- start-up ----- */

static void tutor_driver_init(running_machine *machine)
{
	// Allocated but not armed, so no tick comes until the program turns the tape interrupt on.
	tutor_tape_interrupt_timer =
		timer_alloc(machine, tape_interrupt_handler, nullptr, __FILE__, __LINE__, "tape_interrupt_handler");
	uint8_t *rom = memory_region_base(machine, "maincpu");
	// Each call sets up one entry, so the stride of 0 is never used. The entries hold pointers
	// into the region, and a cartridge loaded later shows through entry 1 without being configured
	// again.
	memory_configure_bank(machine, "bank1", 0, 1, rom + 0x8000, 0);
	memory_configure_bank(machine, "bank1", 1, 1, rom + TUTOR_CART_BASE, 0);
	// Gives the window a valid target before the first read; reset does not select a bank.
	memory_set_bank(machine, "bank1", 0);
}

// The video chip's interrupt does not reach the CPU.
static const TMS9928A_interface tutor_tms9928a = { 4, 0x4000, 0, 0, nullptr };

static void tutor_machine_start(running_machine *)
{
	TMS9928A_configure(&tutor_tms9928a);
}

// The bank is left as it was. Line 1 is released with the tape interrupt,
// as a write that turns it off does: the last tick may have left it held.
static void tutor_machine_reset(running_machine *machine)
{
	if (tutor_tape_interrupt_timer != nullptr)
		timer_set_enabled(tutor_tape_interrupt_timer, 0);
	cpu_queue_input_line(machine->firstcpu, TMS9995_INT4_LINE, CLEAR_LINE);
	// Has to be cleared together with the timer. If it stayed true, the next "on" write would look
	// like a repeat and the ticks would never start again.
	tutor_tape_interrupt_on = false;
	tutor_cartridge_enabled = 0;
}

// Runs once per frame from the screen's vertical blank and passes the event to the video chip.
static void tutor_vblank(running_device *device)
{
	TMS9928A_interrupt(device->machine);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tutor_memmap, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank1") AM_WRITENOP
	AM_RANGE(0xc000, 0xdfff) AM_NOP
	AM_RANGE(0xe000, 0xe000) AM_READWRITE(TMS9928A_vram_r, TMS9928A_vram_w)
	AM_RANGE(0xe002, 0xe002) AM_READWRITE(TMS9928A_register_r, TMS9928A_register_w)
	AM_RANGE(0xe100, 0xe1ff) AM_READWRITE(tutor_mapper_r, tutor_mapper_w)
	AM_RANGE(0xe200, 0xe200) AM_DEVWRITE("sn76489a", sn76496_w)
	AM_RANGE(0xe800, 0xe8ff) AM_DEVREADWRITE("printer", tutor_printer_r, tutor_printer_w)
	AM_RANGE(0xee00, 0xeeff) AM_READNOP AM_WRITE(tutor_cassette_w)
	AM_RANGE(0xf000, 0xffff) AM_NOP
ADDRESS_MAP_END

// CRU reads by byte: byte N holds bits 8N to 8N + 7.
static ADDRESS_MAP_START(tutor_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0xec0, 0xec7) AM_READ(read_keyboard)
	AM_RANGE(0xed0, 0xed0) AM_READ(tutor_cassette_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, name, item) PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KEYC(mask, name, item, c1, c2) KEY(mask, name, item) PORT_CHAR(c1) PORT_CHAR(c2)
#define FREE(mask) PORT_BIT(mask, 0x00, UNUSED)
#define JOY(mask, type, player) PORT_BIT(mask, 0x00, type) PORT_PLAYER(player) PORT_8WAY
#define JOYK(mask, type, item) JOY(mask, type, 1) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define BUTTON(mask, n, player) PORT_BIT(mask, 0x00, BUTTON##n) PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(tutor)
	PORT_START("LINE0")
	KEYC(0x01, "1 !", 1, '1', '!') KEYC(0x02, "2 \"", 2, '2', '"') KEYC(0x04, "Q", Q, 'q', 'Q') KEYC(0x08, "W", W, 'w', 'W')
	KEYC(0x10, "A", A, 'a', 'A') KEYC(0x20, "S", S, 's', 'S') KEYC(0x40, "Z", Z, 'z', 'Z') KEYC(0x80, "X", X, 'x', 'X')
	PORT_START("LINE1")
	KEYC(0x01, "3 #", 3, '3', '#') KEYC(0x02, "4 $", 4, '4', '$') KEYC(0x04, "E", E, 'e', 'E') KEYC(0x08, "R", R, 'r', 'R')
	KEYC(0x10, "D", D, 'd', 'D') KEYC(0x20, "F", F, 'f', 'F') KEYC(0x40, "C", C, 'c', 'C') KEYC(0x80, "V", V, 'v', 'V')
	PORT_START("LINE2")
	KEYC(0x01, "5 %", 5, '5', '%') KEYC(0x02, "6 &", 6, '6', '&') KEYC(0x04, "T", T, 't', 'T') KEYC(0x08, "Y", Y, 'y', 'Y')
	KEYC(0x10, "G", G, 'g', 'G') KEYC(0x20, "H", H, 'h', 'H') KEYC(0x40, "B", B, 'b', 'B') KEYC(0x80, "N", N, 'n', 'N')
	PORT_START("LINE3")
	KEYC(0x01, "7 '", 7, '7', '\'') KEYC(0x02, "8 (", 8, '8', '(') KEYC(0x04, "9 )", 9, '9', ')') KEYC(0x08, "U", U, 'u', 'U')
	KEYC(0x10, "I", I, 'i', 'I') KEYC(0x20, "J", J, 'j', 'J') KEYC(0x40, "K", K, 'k', 'K') KEYC(0x80, "M", M, 'm', 'M')
	PORT_START("LINE4")
	KEYC(0x01, "0 =", 0, '0', '=') KEY(0x02, "-  b", MINUS) PORT_CHAR('-') KEYC(0x04, "O", O, 'o', 'O')
	KEYC(0x08, "P", P, 'p', 'P') KEYC(0x10, "L", L, 'l', 'L') KEYC(0x20, "; +", COLON, ';', '+')
	KEYC(0x40, ", <", COMMA, ',', '<') KEYC(0x80, ". >", STOP, '.', '>')
	PORT_START("LINE5")
	FREE(0x03) KEY(0x04, "o  ^", EQUALS) PORT_CHAR('^') KEYC(0x08, "_ @", OPENBRACE, '_', '@')
	KEYC(0x10, ": *", QUOTE, ':', '*') KEYC(0x20, "[ {", BACKSLASH, '[', '{') KEYC(0x40, "/ ?", SLASH, '/', '?')
	KEYC(0x80, "] }", CLOSEBRACE, ']', '}')
	PORT_START("LINE6")
	FREE(0x01) KEY(0x02, "Lock", CAPSLOCK)
	KEY(0x04, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	KEY(0x08, "Mon", F1) KEY(0x10, "RT", ENTER) PORT_CHAR(13) FREE(0x20) KEY(0x40, "Mod", F2)
	KEY(0x80, "Space", SPACE) PORT_CHAR(' ')
	PORT_START("LINE7")
	KEY(0x01, "Left", LEFT) KEY(0x02, "Up", UP) KEY(0x04, "Down", DOWN) KEY(0x08, "Right", RIGHT) FREE(0xf0)
	PORT_START("LINE4_alt")
	FREE(0x03) BUTTON(0x04, 1, 1) BUTTON(0x08, 2, 1) JOYK(0x10, JOYSTICK_DOWN, 2_PAD)
	JOYK(0x20, JOYSTICK_LEFT, 4_PAD) JOYK(0x40, JOYSTICK_UP, 8_PAD) JOYK(0x80, JOYSTICK_RIGHT, 6_PAD)
	PORT_START("LINE5_alt")
	FREE(0x03) BUTTON(0x04, 1, 2) BUTTON(0x08, 2, 2) JOY(0x10, JOYSTICK_DOWN, 2)
	JOY(0x20, JOYSTICK_LEFT, 2) JOY(0x40, JOYSTICK_UP, 2) JOY(0x80, JOYSTICK_RIGHT, 2)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef KEYC
#undef FREE
#undef JOY
#undef JOYK
#undef BUTTON

/* ----- machine configuration ----- */

static const tms9995_config tutor_cpu_config = { 1, nullptr, 0 };
// The wave sound device finds its cassette by this tag, so it must match the name given to
// MCONFIG_CASSETTE_ADD.
static const char *const tutor_cassette_tag = "cassette";

// Order matters around the video: tms9928a_config is included first because it brings in the
// "screen" device that MCONFIG_DEVICE_MODIFY then changes. The blanking time is 2500 microseconds
// in attoseconds. The cartridge slot is not mandatory, so the machine also starts without an
// image.
MCONFIG_START(tutor_machine_config)
	MCONFIG_CPU_ADD("maincpu", tms9995_get_info, 10700000)
	MCONFIG_DEVICE_CONFIG(tutor_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tutor_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tutor_io)
	MCONFIG_CPU_VBLANK_INT("screen", tutor_vblank)

	MCONFIG_MACHINE_START(tutor_machine_start)
	MCONFIG_MACHINE_RESET(tutor_machine_reset)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76489a", SOUND_SN76489A, 3579545)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(tutor_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.20)

	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(tutor_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(tutor_cart_unload)

	MCONFIG_CENTRONICS_ADD("printer")
MCONFIG_END

/* ----- ROM set ----- */

// No hash of these dumps is known here.
ROM_START(tutor)
	ROM_REGION(0x14000, "maincpu", 0)
	ROM_LOAD("tutor1.bin", 0x0000, 0x8000, "")
	ROM_LOAD("tutor2.bin", 0x8000, 0x4000, "")
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_tutor;
// A const object at file scope has internal linkage in C++; the extern declaration above is what
// lets other files refer to this one. "0" in the parent field means that the set has no parent.
const game_driver driver_tutor = { TUTOR_SOURCE, "0", "tutor", "Tomy Tutor", "1983?", "Tomy",
	                               tutor_machine_config, INPUT_PORTS_NAME(tutor), tutor_driver_init,
	                               ROM_NAME(tutor), nullptr, 0 };
