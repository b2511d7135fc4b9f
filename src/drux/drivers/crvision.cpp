// crvision.cpp - the VTech CreatiVision and its rebadged versions: a 6502
// with a TMS9928A, an SN76489 written through a 6821 PIA that also scans the
// keyboard and the two joystick-keypad controllers, a cassette port, a
// Centronics port and cartridges of 4 to 18 KB.
//
//   0000-03FF  RAM (mirrored to 0FFF)
//   1000-1003  PIA (mirrored to 1FFF)
//   2000/2001  TMS9928A data / status reads (mirrored to 2FFF)
//   3000/3001  TMS9928A data / control writes (mirrored to 3FFF)
//   4000-7FFF  cartridge "bank2"
//   8000-BFFF  cartridge "bank1"
//   E800/E801  printer data / control and status
//   F800-FFFF  BIOS
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/softlist.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/wave.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

#include <cstring>
#include <vector>

namespace {

// Per-machine data that ties the callbacks together. A write to PIA port A leaves the selected
// keyboard lines in keylatch, and a later read of port B uses them, so the two calls depend on
// each other through this field. The two device pointers are looked up once by crvision_start and
// then used by the port, sound and tape callbacks, which therefore must not run before machine
// start. The cartridge loader and the video interrupt path need nothing from here.
struct crvision_state
{
	// Provides the alloc function that the machine configuration hands to MCONFIG_DRIVER_DATA.
	// Both configurations end up with it, since the NTSC one includes the other.
	DRIVER_STATE_ALLOC(crvision_state)

	uint32_t keylatch;
	// Borrowed from the machine's device list, not owned. They stay out of the saved state,
	// because a pointer means nothing in another session.
	running_device *psg, *cassette;
};

// The cast is unchecked. It holds because each configuration here allocates its driver data with
// crvision_state::alloc; a new one that used another type would break every callback.
crvision_state *state_of(running_machine *machine) { return static_cast<crvision_state *>(machine->driver_data); }

/* ----- video ----- */

void crvision_vdp_interrupt(running_machine *machine, int state)
{
	// The line is held as a level, not pulsed: it stays asserted until the video chip reports
	// state 0, so an interrupt raised while the CPU has IRQs masked is still pending when it
	// unmasks them.
	cpu_queue_input_line(machine->firstcpu, M6502_IRQ_LINE, state ? ASSERT_LINE : CLEAR_LINE);
}

// The two tables differ in their first field alone and share the interrupt callback. The screen
// refresh rate is set separately in the machine configurations, so a change of table needs a
// matching change there.
const TMS9928A_interface crvision_vdp_50hz = { 2, 0x4000, 0, 0, crvision_vdp_interrupt };
const TMS9928A_interface crvision_vdp_60hz = { 1, 0x4000, 0, 0, crvision_vdp_interrupt };

// Runs at the start of vertical blank through the CPU's VBLANK hook. It leaves the CPU line alone
// and tells the video chip, which reaches the CPU through crvision_vdp_interrupt.
void crvision_vblank(running_device *device) { TMS9928A_interrupt(device->machine); }

/* ----- PIA: keyboard, sound, cassette ----- */

// The keys of PA line n: at the first PB line with a key down, that line's
// port, with PB line i pulled low too when the key joins it to another line.
uint8_t read_keyboard(running_machine *machine, int pa)
{
	// Indexed as [PA line][PB line]; the tags must match the input port list exactly. Each port is
	// active low and reads 0xff with nothing pressed.
	static const char *const ports[4][8] = {
		{ "PA0-0", "PA0-1", "PA0-2", "PA0-3", "PA0-4", "PA0-5", "PA0-6", "PA0-7" },
		{ "PA1-0", "PA1-1", "PA1-2", "PA1-3", "PA1-4", "PA1-5", "PA1-6", "PA1-7" },
		{ "PA2-0", "PA2-1", "PA2-2", "PA2-3", "PA2-4", "PA2-5", "PA2-6", "PA2-7" },
		{ "PA3-0", "PA3-1", "PA3-2", "PA3-3", "PA3-4", "PA3-5", "PA3-6", "PA3-7" },
	};
	// The order matters when several keys are down: the lowest PB line with a key wins and the
	// later ports of this PA line are not looked at.
	for (int i = 0; i < 8; i++)
	{
		const uint8_t value = uint8_t(input_port_read(machine, ports[pa][i]));
		// A key on line i's own bit is returned as it is: joystick down in "PA0-1" gives 0xfd,
		// which equals 0xff - 2. A key that joins two lines gets line i pulled low as well: F in
		// "PA1-0" gives 0xfd, which is not 0xfe, so the result is 0xfd - 1 = 0xfc, with PB0 and
		// PB1 both low.
		if (value != 0xff)
			return value == uint8_t(0xff - (1 << i)) ? value : uint8_t(value - (1 << i));
	}
	// With no key down each bit is high, which leaves the AND in crvision_pia_pb_r unchanged.
	return 0xff;
}

uint8_t crvision_pia_pb_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	const uint32_t keylatch = state_of(machine)->keylatch;
	// Stays 0xff when no line is selected, the same value as a keyboard at rest.
	uint8_t data = 0xff;
	for (int pa = 0; pa < 4; pa++)
		if (keylatch & (1u << pa))
			data &= read_keyboard(machine, pa);
	return data;
}

// Only bit 7 carries the tape signal; the other seven bits read as 1. The level is compared with a
// threshold slightly below zero, so a silent tape at 0.0 reads 0xff, while a level of -0.5 reads
// 0x7f.
uint8_t crvision_pia_pa_r(running_device *device, uint32_t)
{
	return cassette_input(state_of(device->machine)->cassette) > -0.1469 ? 0xff : 0x7f;
}

// One byte drives three things at once: bits 0-3 select keyboard lines, bit 6 runs the tape motor
// and bit 7 is the tape output. A program that scans the keys therefore also sets the motor and
// the output level with each write.
void crvision_pia_pa_w(running_device *device, uint32_t, uint8_t data)
{
	crvision_state *s = state_of(device->machine);
	s->keylatch = ~data & 0x0f;
	// The mask confines the change to the motor bits. Without it, each keyboard scan would also
	// overwrite the stop, play or record state of the deck.
	cassette_change_state(s->cassette, (data & 0x40) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
	                      CASSETTE_MASK_MOTOR);
	cassette_output(s->cassette, (data & 0x80) ? +1.0 : -1.0);
}

// Port B serves both ways: reads return the keys, writes go straight to the sound chip. Nothing is
// latched here, so each call is one byte sent to the chip.
void crvision_pia_pb_w(running_device *device, uint32_t, uint8_t data)
{
	sn76496_w(state_of(device->machine)->psg, 0, data);
}

// Stands in for the PIA control inputs that have no source in this driver and holds them at 1.
int crvision_line_high(running_device *) { return 1; }

// Lets the program see through the PIA when the sound chip can take another byte, since the chip
// is busy for a while after each write.
int crvision_psg_ready(running_device *device) { return sn76496_ready_r(state_of(device->machine)->psg); }

// The entries are positional: six inputs, then the two port outputs, then four unused outputs.
// Swapping two of them still compiles but wires the wrong line. With the last four null, the PIA
// never drives the CPU's interrupt line.
const pia6821_interface crvision_pia = {
	DEVCB_HANDLER(crvision_pia_pa_r), DEVCB_HANDLER(crvision_pia_pb_r), DEVCB_LINE(crvision_line_high),
	DEVCB_LINE(crvision_psg_ready),   DEVCB_LINE(crvision_line_high),   DEVCB_LINE(crvision_line_high),
	DEVCB_HANDLER(crvision_pia_pa_w), DEVCB_HANDLER(crvision_pia_pb_w), DEVCB_NULL,
	DEVCB_NULL,                       DEVCB_NULL,                       DEVCB_NULL,
};

/* ----- printer ----- */

void crvision_centronics_ctrl_w(running_device *device, uint32_t, uint8_t data)
{
	// Bit 4 is the strobe and the other bits are ignored: 0x10 sets it to 1, 0x00 to 0. The
	// character itself goes through E800, so it has to be written before the strobe is toggled.
	centronics_strobe_w(device, (data >> 4) & 1);
}

// BUSY is sampled but not reported.
uint8_t crvision_centronics_status_r(running_device *device, uint32_t)
{
	(void)centronics_busy_r(device);
	return 0;
}

/* ----- Reset key ----- */

// The NMI line follows the inverse of the key: its edge comes at the release.
void crvision_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	// The port rests at 0, so a press gives newval 1 and clears the line, and the release asserts
	// it. The 6502 takes an NMI on the edge only, so the clear at each press is what lets the next
	// release trigger again.
	cpu_queue_input_line(field->port->machine->firstcpu, NMI_LINE, newval ? CLEAR_LINE : ASSERT_LINE);
}

/* ----- cartridge ----- */

// Fills length bytes at to with copies of the len bytes at from.
void repeat(uint8_t *to, uint32_t length, const uint8_t *from, uint32_t len)
{
	// len must be nonzero and divide length. A zero would loop forever, and a remainder would make
	// the last copy run past the end: 0x800 goes into 0x4000 exactly eight times.
	for (uint32_t at = 0; at < length; at += len)
		std::memcpy(to + at, from, len);
}

// Works in three steps: fetch the bytes from the software list or a plain file, lay them out in
// the CPU's memory region according to size, then point the banks at that region. Returns 0 on
// success and 1 on failure.
int crvision_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	uint32_t size;
	std::vector<uint8_t> data;
	if (image_software_entry(image) != nullptr)
	{
		size = image_software_region_length(image, "rom");
		const uint8_t *rom = image_software_region_base(image, "rom");
		data.assign(rom, rom + size);
	}
	else
	{
		// Compared at 64 bits before it is narrowed, so a huge file cannot wrap round to an
		// accepted size. Anything over 18 KB becomes size 0, which ends in the error case below.
		const uint64_t length = image_file_length(image);
		size = length <= 0x4800 ? uint32_t(length) : 0;
		data.resize(size);
		// A short read is turned into size 0 too, so a partly filled buffer is never copied.
		if (size != 0 && image_file_read(image, data.data(), size) != size)
			size = 0;
	}

	// Offsets in this region equal CPU addresses. The layouts below write within 4000-BFFF, which
	// keeps them clear of the BIOS at F800.
	uint8_t *mem = memory_region_base(machine, "u2");
	const uint8_t *b = data.data();
	switch (size)
	{
		case 0x1000:
			std::memcpy(mem + 0x9000, b, 0x1000);
			std::memcpy(mem + 0xb000, b, 0x1000);
			break;
		// The first 4 KB go to 9000 and the last 2 KB appear twice, at 8000 and 8800. The final
		// copy must come last, because it duplicates the finished 8 KB at A000.
		case 0x1800:
			std::memcpy(mem + 0x9000, b, 0x1000);
			repeat(mem + 0x8000, 0x1000, b + 0x1000, 0x800);
			std::memcpy(mem + 0xa000, mem + 0x8000, 0x2000);
			break;
		case 0x2000:
			std::memcpy(mem + 0x8000, b, 0x2000);
			std::memcpy(mem + 0xa000, b, 0x2000);
			break;
		// The first 8 KB fill both halves of bank1. The rest fills bank2: 2 KB eight times for a
		// 10 KB cartridge, 4 KB four times for 12 KB.
		case 0x2800:
		case 0x3000:
			repeat(mem + 0x4000, 0x4000, b + 0x2000, size - 0x2000);
			std::memcpy(mem + 0x8000, b, 0x2000);
			std::memcpy(mem + 0xa000, b, 0x2000);
			break;
		// The halves are swapped: the first 8 KB of the image sit at A000 and the second 8 KB at
		// 8000.
		case 0x4000:
			std::memcpy(mem + 0x8000, b + 0x2000, 0x2000);
			std::memcpy(mem + 0xa000, b, 0x2000);
			break;
		// As for 16 KB, with the last 2 KB repeated through bank2.
		case 0x4800:
			repeat(mem + 0x4000, 0x4000, b + 0x4000, 0x800);
			std::memcpy(mem + 0x8000, b + 0x2000, 0x2000);
			std::memcpy(mem + 0xa000, b, 0x2000);
			break;
		// Also reached with size 0. It returns before the region or the banks are touched.
		default:
			image_set_error(image, IMAGE_ERROR_UNSUPPORTED,
			                "Unsupported cartridge size: 4, 6, 8, 10, 12, 16 or 18 KB expected");
			return 1;
	}

	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Up to 8 KB, one 8 KB window with mirror 0x2000 serves both halves, so a read at B123 fetches
	// from 9123. Larger cartridges need the full 16 KB at 8000, since its halves can differ, and
	// bank2 at 4000.
	if (size <= 0x2000)
		memory_install_bank(program, 0x8000, 0x9fff, 0, 0x2000, "bank1", nullptr);
	else
	{
		memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank1", nullptr);
		memory_install_bank(program, 0x4000, 0x7fff, 0, 0, "bank2", nullptr);
	}
	// Each bank has a single entry, 0, which must be configured before it is selected. bank2 is
	// set up for small cartridges as well, because the address map routes 4000-7FFF to it whatever
	// the size.
	memory_configure_bank(machine, "bank1", 0, 1, mem + 0x8000, 0);
	memory_set_bank(machine, "bank1", 0);
	memory_configure_bank(machine, "bank2", 0, 1, mem + 0x4000, 0);
	memory_set_bank(machine, "bank2", 0);
	return 0;
}

/* ----- machine start ----- */

void crvision_start(running_machine *machine, const TMS9928A_interface *vdp)
{
	// Shared by both start functions. The tags must match those in the machine configuration, or
	// the port callbacks would have no device to work on.
	crvision_state *s = state_of(machine);
	s->psg = machine_find_device(machine, "u22");
	s->cassette = machine_find_device(machine, "cassette");
	// keylatch is the only field saved. The 4 and 1 describe one item of four bytes, so they must
	// follow the field's type if it changes.
	state_register_entry(machine, "globals", nullptr, 0, "state->keylatch", &s->keylatch, 4, 1, __FILE__, __LINE__);
	TMS9928A_configure(vdp);
}

void crvision_machine_start(running_machine *machine) { crvision_start(machine, &crvision_vdp_50hz); }
void ntsc_machine_start(running_machine *machine) { crvision_start(machine, &crvision_vdp_60hz); }

// The deck starts stopped with its motor off; the motor then follows bit 6 of port A through
// crvision_pia_pa_w.
const cassette_config crvision_cassette_config = { cassette_default_formats, nullptr,
	                                               cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED) };

} // namespace

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(crvision_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_MIRROR(0x0c00) AM_RAM
	AM_RANGE(0x1000, 0x1003) AM_MIRROR(0x0ffc) AM_DEVREADWRITE("u21", pia6821_r, pia6821_w)
	AM_RANGE(0x2000, 0x2000) AM_MIRROR(0x0ffe) AM_READ(TMS9928A_vram_r)
	AM_RANGE(0x2001, 0x2001) AM_MIRROR(0x0ffe) AM_READ(TMS9928A_register_r)
	AM_RANGE(0x3000, 0x3000) AM_MIRROR(0x0ffe) AM_WRITE(TMS9928A_vram_w)
	AM_RANGE(0x3001, 0x3001) AM_MIRROR(0x0ffe) AM_WRITE(TMS9928A_register_w)
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank1")
	AM_RANGE(0xe800, 0xe800) AM_DEVWRITE("centronics", centronics_data_w)
	AM_RANGE(0xe801, 0xe801) AM_DEVREADWRITE("centronics", crvision_centronics_status_r, crvision_centronics_ctrl_w)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CV_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CV_KEY2(mask, name, item1, item2) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item1)) PORT_CODE(KEYCODE(ITEM_ID_##item2))
#define CV_JOY(mask, dir, player) PORT_BIT(mask, mask, JOYSTICK_##dir) PORT_PLAYER(player)
#define CV_PAD(mask, dir, item) CV_JOY(mask, dir, 2) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CV_NONE(tag) PORT_START(tag) PORT_BIT(0xff, 0xff, UNUSED)

// clang-format off
INPUT_PORTS_START(crvision)
	CV_NONE("PA0-0")
	PORT_START("PA0-1") CV_JOY(0x02, DOWN, 1) PORT_BIT(0xfd, 0xfd, UNUSED)
	PORT_START("PA0-2") CV_JOY(0x04, RIGHT, 1) CV_KEY(0x08, "1", 1) PORT_BIT(0xf3, 0xf3, UNUSED)
	PORT_START("PA0-3") CV_JOY(0x08, UP, 1) PORT_BIT(0xf7, 0xf7, UNUSED)
	CV_NONE("PA0-4")
	PORT_START("PA0-5") CV_JOY(0x20, LEFT, 1) PORT_BIT(0xdf, 0xdf, UNUSED)
	CV_NONE("PA0-6")
	PORT_START("PA0-7") CV_KEY2(0x80, "P1 Button 2 / CNT'L", LCONTROL, RCONTROL) PORT_BIT(0x7f, 0x7f, UNUSED)

	PORT_START("PA1-0")
	CV_KEY(0x02, "F", F) CV_KEY(0x04, "G", G) CV_KEY(0x08, "\xe2\x86\x90", BACKSPACE) CV_KEY(0x10, "A", A)
	CV_KEY(0x20, "S", S) CV_KEY(0x40, "D", D) PORT_BIT(0x81, 0x81, UNUSED)
	PORT_START("PA1-1")
	CV_KEY(0x04, "B", B) CV_KEY(0x08, "Z", Z) CV_KEY(0x10, "X", X) CV_KEY(0x20, "C", C) CV_KEY(0x40, "V", V)
	PORT_BIT(0x83, 0x83, UNUSED)
	PORT_START("PA1-2")
	CV_KEY(0x08, "W", W) CV_KEY(0x10, "E", E) CV_KEY(0x20, "R", R) CV_KEY(0x40, "T", T) PORT_BIT(0x87, 0x87, UNUSED)
	PORT_START("PA1-3") CV_KEY(0x10, "Q", Q) CV_KEY(0x20, "4", 4) CV_KEY(0x40, "5", 5) PORT_BIT(0x8f, 0x8f, UNUSED)
	PORT_START("PA1-4") CV_KEY(0x20, "2", 2) CV_KEY(0x40, "6", 6) PORT_BIT(0x9f, 0x9f, UNUSED)
	PORT_START("PA1-5") CV_KEY(0x40, "3", 3) PORT_BIT(0xbf, 0xbf, UNUSED)
	CV_NONE("PA1-6")
	PORT_START("PA1-7") CV_KEY2(0x80, "P1 Button 1 / SHIFT", LSHIFT, RSHIFT) PORT_BIT(0x7f, 0x7f, UNUSED)

	CV_NONE("PA2-0")
	PORT_START("PA2-1") CV_PAD(0x02, DOWN, 2_PAD) PORT_BIT(0xfd, 0xfd, UNUSED)
	PORT_START("PA2-2") CV_PAD(0x04, RIGHT, 6_PAD) CV_KEY(0x08, "SPACE", SPACE) PORT_BIT(0xf3, 0xf3, UNUSED)
	PORT_START("PA2-3") CV_PAD(0x08, UP, 8_PAD) PORT_BIT(0xf7, 0xf7, UNUSED)
	CV_NONE("PA2-4")
	PORT_START("PA2-5") CV_PAD(0x20, LEFT, 4_PAD) PORT_BIT(0xdf, 0xdf, UNUSED)
	CV_NONE("PA2-6")
	PORT_START("PA2-7") CV_KEY(0x80, "P2 Button 2 / \xe2\x86\x92", TAB) PORT_BIT(0x7f, 0x7f, UNUSED)

	PORT_START("PA3-0")
	CV_KEY(0x02, "U", U) CV_KEY(0x04, "Y", Y) CV_KEY(0x08, "RET'N", ENTER) CV_KEY(0x10, "P", P) CV_KEY(0x20, "O", O)
	CV_KEY(0x40, "I", I) PORT_BIT(0x81, 0x81, UNUSED)
	PORT_START("PA3-1")
	CV_KEY(0x04, "7", 7) CV_KEY(0x08, "[", OPENBRACE) CV_KEY(0x10, "0", 0) CV_KEY(0x20, "9", 9) CV_KEY(0x40, "8", 8)
	PORT_BIT(0x83, 0x83, UNUSED)
	PORT_START("PA3-2")
	CV_KEY(0x08, "L", L) CV_KEY(0x10, "K", K) CV_KEY(0x20, "J", J) CV_KEY(0x40, "H", H) PORT_BIT(0x87, 0x87, UNUSED)
	PORT_START("PA3-3") CV_KEY(0x10, "]", CLOSEBRACE) CV_KEY(0x20, ",", COMMA) CV_KEY(0x40, "M", M) PORT_BIT(0x8f, 0x8f, UNUSED)
	PORT_START("PA3-4") CV_KEY(0x20, "/", SLASH) CV_KEY(0x40, "N", N) PORT_BIT(0x9f, 0x9f, UNUSED)
	PORT_START("PA3-5") CV_KEY(0x40, ".", STOP) PORT_BIT(0xbf, 0xbf, UNUSED)
	CV_NONE("PA3-6")
	PORT_START("PA3-7") CV_KEY(0x80, "P2 Button 1 / - =", MINUS) PORT_BIT(0x7f, 0x7f, UNUSED)

	PORT_START("NMI")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("Reset") PORT_CODE(KEYCODE(ITEM_ID_F10))
	PORT_CHANGED(crvision_reset_changed, nullptr)
	PORT_BIT(0xfe, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(crvision_machine_config)
	MCONFIG_DRIVER_DATA(crvision_state::alloc)

	MCONFIG_CPU_ADD("u2", m6502_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, crvision_map)
	MCONFIG_CPU_VBLANK_INT("screen", crvision_vblank)

	MCONFIG_MACHINE_START(crvision_machine_start)

	MCONFIG_DEVICE_ADD("u21", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(crvision_pia)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50.158976)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("u22", SOUND_SN76489, 2000000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(1, "mono", 0.25)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("crvision_cart")
	MCONFIG_CARTSLOT_LOAD(crvision_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "crvision")

	MCONFIG_CASSETTE_ADD("cassette", crvision_cassette_config)
	MCONFIG_CENTRONICS_ADD("centronics")

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("1K")
	MCONFIG_RAM_EXTRA_OPTIONS("15K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(ntsc_machine_config)
	MCONFIG_INCLUDE(crvision_machine_config)
	MCONFIG_MACHINE_START(ntsc_machine_start)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(59.922747)
MCONFIG_END

/* ----- ROM sets: no hash of these files is known here ----- */

ROM_START(crvision)
	ROM_REGION(0x10000, "u2", 0)
	ROM_LOAD("crvision.u20", 0xf800, 0x0800, "")
ROM_END

ROM_START(fnvision)
	ROM_REGION(0x10000, "u2", 0)
	ROM_LOAD("funboot.rom", 0xf800, 0x0800, "")
ROM_END

#define rom_crvisioj rom_crvision
#define rom_wizzard  rom_crvision
#define rom_crvisio2 rom_crvision
#define rom_rameses  rom_fnvision
#define rom_vz2000   rom_fnvision

/* ----- system records ----- */

#define CV_RECORD(name, parent, description, year, maker, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/crvision.cpp", parent, #name, description, year, maker, \
		                                config##_machine_config, INPUT_PORTS_NAME(crvision), nullptr, ROM_NAME(name), \
		                                "0", 0 };

CV_RECORD(crvision, "0", "CreatiVision", "1982", "Video Technology", crvision)
CV_RECORD(fnvision, "crvision", "FunVision", "1982", "Video Technology", crvision)
CV_RECORD(crvisioj, "crvision", "CreatiVision (Japan)", "1982", "Cheryco", ntsc)
CV_RECORD(wizzard, "crvision", "Wizzard (Oceania)", "1982", "Dick Smith Electronics", crvision)
CV_RECORD(rameses, "crvision", "Rameses (Oceania)", "1982", "Hanimex", crvision)
CV_RECORD(vz2000, "crvision", "VZ 2000 (Oceania)", "1983", "Dick Smith Electronics", crvision)
CV_RECORD(crvisio2, "crvision", "CreatiVision MK-II (Europe)", "1983", "Video Technology", crvision)
