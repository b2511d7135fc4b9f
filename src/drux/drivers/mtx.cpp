// mtx.cpp - the Memotech MTX 512, MTX 500 and RS 128: a Z80 with an OS ROM,
// eight 8 KB ROM pages at 2000-3FFF, RAM pages in two 16 KB windows at
// 4000-BFFF over the RAM-size device and 16 KB fixed at C000, a TMS9928A, an
// SN76489A written through a latch (port 06) and a strobe (a read of port
// 03), a Z80 CTC that turns the frame interrupt, the serial clocks and the
// tape into interrupts, a Centronics port, an 8 x 10 keyboard and "mtb"
// snapshots. The RS 128 adds a Z80 DART at ports 0C-0F.
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80dart.h"
#include "emu/memdirect.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

#include <algorithm>
#include <vector>

// Port handlers translate Z80 I/O accesses into device calls, and the machine configurations at
// the end wire them together. mtx_machine_start looks up the devices and sets up the bank entries,
// and mtx_machine_reset then selects page 0, so start has to run first. After that a write to port
// 00 moves the ROM and RAM windows, while the keyboard and sound ports work in pairs, one access
// storing a byte in mtx_state and a later one using it. Frame and tape signals reach the CPU
// through the CTC's trigger inputs. A snapshot load writes through whatever banks are mapped at
// that moment.
#define MTX_CLOCK 4000000

// The CTC's trigger inputs 1 and 2 see 4 MHz / 13.
#define MTX_CTC_TRIGGER_PERIOD (ATTOSECONDS_PER_SECOND / (MTX_CLOCK / 13))

// One record per machine, allocated through MCONFIG_DRIVER_DATA. The device pointers are filled in
// by mtx_machine_start and the two bytes by port writes; mtx_machine_reset changes none of them,
// so the last row selection and sound byte survive a reset.
struct mtx_state
{
	DRIVER_STATE_ALLOC(mtx_state)

	uint8_t sense;          // keyboard rows: a 0 bit selects one
	// Written at port 06 and not consumed by the read, so reading port 03 twice sends the same
	// byte twice.
	uint8_t sound_latch;    // the byte the next read of port 03 sends
	running_device *z80ctc;
	running_device *z80dart;    // RS 128 only
	running_device *cassette;
};

// The cast holds because every configuration here gets its driver data from mtx_state::alloc,
// directly or by including mtx512_machine_config.
static mtx_state *mtx_get(running_machine *machine) { return static_cast<mtx_state *>(machine->driver_data); }

/* ----- banking ----- */

static uint32_t mtx_ram_size(running_machine *machine)
{
	return druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
}

// Bits 6-4 the ROM page at 2000, bits 3-0 the RAM page: page p shows RAM
// p x 16K at 4000 and RAM size / 2 + p x 16K at 8000; the last page only
// its upper window, a page past the RAM neither.
static void mtx_select_banks(running_machine *machine, uint8_t data)
{
	// The windows are remapped in the first CPU's program space, the same space mtx_snapshot_load
	// writes to.
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// A page takes 16 KB from each half of the RAM, hence the division by 32 KB. All sizes offered
	// are multiples of 32 KB, and the largest, 512 KB, gives 16 pages, just what four bits can
	// select.
	const int pages = int(mtx_ram_size(machine) / 0x8000);
	const int ram_page = data & 0x0f;
	// Bit 7 is masked off, so 80 selects ROM page 0 just as 00 does. The ROM page changes even
	// when the RAM page is out of range.
	memory_set_bank(machine, "bank2", (data >> 4) & 7);
	// With 64 KB there are 2 pages. Data 21 selects ROM page 2 and RAM page 1, the last one:
	// 4000-7FFF is unmapped and 8000 shows RAM offset 8000 + 4000 = C000. Data 02 asks for a third
	// page, so both windows are unmapped and neither bank is given an entry it lacks.
	if (ram_page >= pages)
		memory_unmap_range(program, 0x4000, 0xbfff, 0, 0, 1, 1, 1);
	else if (ram_page + 1 == pages)
	{
		// With 32 KB the only page is also the last, so page 0 takes this branch: 4000 stays empty
		// and 8000 shows the upper 16 KB of the RAM device.
		memory_unmap_range(program, 0x4000, 0x7fff, 0, 0, 1, 1, 1);
		memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank4", "bank4");
		memory_set_bank(machine, "bank4", ram_page);
	}
	else
	{
		// Both windows are installed again on each write because an earlier selection may have
		// unmapped them; setting the bank entry alone would not bring them back.
		memory_install_bank(program, 0x4000, 0x7fff, 0, 0, "bank3", "bank3");
		memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank4", "bank4");
		memory_set_bank(machine, "bank3", ram_page);
		memory_set_bank(machine, "bank4", ram_page);
	}
}

static void mtx_bankswitch_w(address_space *space, offs_t, uint8_t data) { mtx_select_banks(space->machine, data); }

/* ----- printer ----- */

static uint8_t mtx_strobe_r(running_device *device, uint32_t)
{
	// Reading port 00 is what pulls the strobe low; the value returned carries no information. The
	// strobe stays low until port 04 is read.
	centronics_strobe_w(device, 0);
	return 0xff;
}

static uint8_t mtx_prt_r(running_device *device, uint32_t)
{
	// The status read also ends the strobe pulse. To print, a program writes the byte to port 04,
	// reads port 00 to lower the strobe and reads port 04 to raise it again.
	centronics_strobe_w(device, 1);
	// Bit 0 is busy, bit 1 fault, bit 2 paper-end inverted and bit 3 select. With lines of 0 or 1,
	// busy 0, fault 1, paper-end 0 and select 1 give 2 + 4 + 8 = 0E.
	return uint8_t(centronics_busy_r(device) | centronics_fault_r(device) << 1 |
	               (centronics_pe_r(device) ? 0 : 1) << 2 | centronics_select_r(device) << 3);
}

/* ----- sound and cassette ----- */

static uint8_t mtx_sound_strobe_r(running_device *device, uint32_t)
{
	// The read itself triggers the write to the sound chip, so port 06 must be written before port
	// 03 is read. The FF returned is only a filler.
	sn76496_w(device, 0, mtx_get(device->machine)->sound_latch);
	return 0xff;
}

static void mtx_sound_latch_w(address_space *space, offs_t, uint8_t data) { mtx_get(space->machine)->sound_latch = data; }

static void mtx_cst_w(running_device *device, uint32_t, uint8_t data)
{
	// Only bit 0 counts, and a 1 drives the tape output negative.
	cassette_output(device, (data & 1) ? -1.0 : +1.0);
}

/* ----- keyboard ----- */

static const char *const mtx_rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };

// The mask is kept here and applied when port 05 or 06 is read, so one write serves both halves of
// the column scan.
static void mtx_sense_w(address_space *space, offs_t, uint8_t data) { mtx_get(space->machine)->sense = data; }

// Columns 0-7 of the rows whose sense bit is 0 (0 = key down).
static uint8_t mtx_key_lo_r(address_space *space, offs_t)
{
	const uint8_t sense = mtx_get(space->machine)->sense;
	// Starting from all ones makes a read with no row selected give FF. Several rows may be
	// selected at once, and their keys combine by AND: with sense FC, "1" down in ROW0 (bit 0) and
	// "4" down in ROW1 (bit 2) give FA.
	uint32_t data = 0xffffffff;
	for (int row = 0; row < 8; row++)
		if (!(sense & (1 << row)))
			data &= input_port_read_by_tag(space->machine, mtx_rows[row]);
	return uint8_t(data);
}

// Columns 8 and 9 in bits 0-1 and the country-code switches in bits 2-3;
// a selected row's undefined bits clear bits 2-7.
static uint8_t mtx_key_hi_r(address_space *space, offs_t)
{
	const uint8_t sense = mtx_get(space->machine)->sense;
	// With both switches at their defaults this starts as F3, which is what a read returns while
	// sense is FF. Selecting ROW0 with no key down ANDs in 03 and gives 03, so the switches can be
	// read only with no row selected.
	uint32_t data = input_port_read_by_tag(space->machine, "country_code");
	for (int row = 0; row < 8; row++)
		if (!(sense & (1 << row)))
			data &= input_port_read_by_tag(space->machine, mtx_rows[row]) >> 8;
	return uint8_t(data);
}

/* ----- 80-column board (decoded, does nothing) ----- */

static void hrx_address_w(address_space *, offs_t, uint8_t) {}
// Bytes written to ports 30-33 are not kept, so reading them back gives 0.
static uint8_t hrx_data_r(address_space *, offs_t) { return 0; }
static void hrx_data_w(address_space *, offs_t, uint8_t) {}
static uint8_t hrx_attr_r(address_space *, offs_t) { return 0; }
static void hrx_attr_w(address_space *, offs_t, uint8_t) {}

/* ----- interrupts, timers and serial clocks ----- */

// The frame interrupt, inverted, is the CTC's trigger 0.
static void mtx_vdp_interrupt(running_machine *machine, int state)
{
	// An asserted interrupt drives the trigger low and a released one drives it high, which
	// matches the high level mtx_machine_reset sets as idle.
	z80ctc_trg0_w(mtx_get(machine)->z80ctc, state ? 0 : 1);
}

// Called at vertical blank through MCONFIG_CPU_VBLANK_INT. The video chip reports back through the
// callback in mtx_tms9928a, so the CPU gets the frame interrupt from the CTC and not directly from
// here.
static void mtx_vblank_interrupt(running_device *device) { TMS9928A_interrupt(device->machine); }

// Samples the tape at each tick of cassette_timer and passes on only the sign: a positive level
// gives 0, while zero or a negative level gives 1. Pulse timing is left to CTC channel 3, which
// sees the changes.
static void mtx_cassette_tick(running_device *timer, void *, int32_t)
{
	mtx_state *state = mtx_get(timer->machine);
	z80ctc_trg3_w(state->z80ctc, cassette_input(state->cassette) > 0.0 ? 0 : 1);
}

// The CTC configuration is shared by all three machines, so this callback also runs where no DART
// was added; the null test makes it do nothing there. Channel A takes its receive and transmit
// clocks by separate calls, and both get the same level.
static void mtx_dart_clock_a_w(running_device *device, int state)
{
	running_device *dart = mtx_get(device->machine)->z80dart;
	if (dart == nullptr)
		return;
	z80dart_rx_clock_a_w(dart, state);
	z80dart_tx_clock_a_w(dart, state);
}

// Channel B has one combined clock input, so a single call serves both directions.
static void mtx_dart_clock_b_w(running_device *device, int state)
{
	running_device *dart = mtx_get(device->machine)->z80dart;
	if (dart != nullptr)
		z80dart_rxtx_clock_b_w(dart, state);
}

/* ----- snapshots ----- */

// Layout A (first byte FF): 18 header bytes, the block's address in bytes
// 16-17; layout B: 4 header bytes, the address in bytes 0-1. Then 599
// bytes of system variables at that address and the rest from C000 up.
#define MTX_SYSVARS 599

// Each byte through the program space's write pointer; addresses without
// one (ROM, unmapped windows) keep what they hold.
static void mtx_store(address_space *program, offs_t address, const uint8_t *data, size_t length)
{
	// The pointer is fetched anew for each byte because a block may cross from one window into
	// another, or from mapped memory into an unmapped gap.
	for (size_t i = 0; i < length; i++)
	{
		uint8_t *dest = static_cast<uint8_t *>(memory_get_write_ptr(program, offs_t(address + i)));
		if (dest != nullptr)
			*dest = data[i];
	}
}

// Returns 0 on success and 1 on refusal. All checks and the complete read come before the first
// store, so a refused snapshot leaves memory untouched.
static int mtx_snapshot_load(running_device *image, const char *, int file_size)
{
	uint8_t header[18];
	// Reads enough for the longer header before the layout is known. The count is tested first
	// below, so header[0] is not looked at when nothing was read.
	const uint32_t got = image_file_read(image, header, sizeof(header));
	const uint32_t header_size = (got >= 1 && header[0] == 0xff) ? 18 : 4;
	// The negative test must come before the cast, which would turn a negative size into a huge
	// one. The smallest file accepted is 18 + 599 = 617 bytes for layout A and 4 + 599 = 603 for
	// layout B.
	if (file_size < 0 || uint32_t(file_size) < header_size + MTX_SYSVARS || got < header_size)
	{
		logerror("mtb: %d bytes, shorter than the %u of its header and system variables\n", file_size,
		         header_size + MTX_SYSVARS);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the snapshot is truncated");
		return 1;
	}
	// The address is little-endian in both layouts: bytes 00 F0 give F000.
	const uint32_t address = header_size == 18 ? header[16] | header[17] << 8 : header[0] | header[1] << 8;
	// The highest address accepted is FDA9, since FDA9 plus 599 is exactly 10000.
	if (address + MTX_SYSVARS > 0x10000)
	{
		logerror("mtb: the system variables at %04x do not fit below 10000\n", address);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the snapshot's block address leaves no room");
		return 1;
	}
	// at most the 16 KB from C000 up of the remainder
	const uint32_t rest = std::min<uint32_t>(uint32_t(file_size) - header_size - MTX_SYSVARS, 0x4000);
	std::vector<uint8_t> data(MTX_SYSVARS + rest);
	// For layout B the first read went up to 14 bytes past the 4-byte header, so the position is
	// moved back to where the data starts.
	image_file_seek(image, header_size, SEEK_SET);
	if (image_file_read(image, data.data(), uint32_t(data.size())) != data.size())
	{
		logerror("mtb: the file ended early\n");
		return 1;
	}
	// A layout A file of 20,000 bytes leaves 19,383 after its header and variables; 16,384 are
	// loaded and 2,999 are reported here. The load still succeeds.
	if (uint32_t(file_size) - header_size - MTX_SYSVARS > rest)
		logerror("mtb: %u bytes past FFFF not loaded\n", uint32_t(file_size) - header_size - MTX_SYSVARS - rest);
	address_space *program = device_get_space(image->machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The variables go in first, so where their block reaches into C000 and up, the second store
	// overwrites the part it covers. Below C000 they land in the RAM page selected at the time.
	mtx_store(program, address, data.data(), MTX_SYSVARS);
	mtx_store(program, 0xc000, data.data() + MTX_SYSVARS, rest);
	return 0;
}

/* ----- machine ----- */

static const TMS9928A_interface mtx_tms9928a = { 4, 0x4000, 0, 0, mtx_vdp_interrupt };

static void mtx_machine_start(running_machine *machine)
{
	// The CTC pointer must be set before the trigger clocks below are, and before reset or the
	// frame interrupt uses it. Only the RS 128 has a "z80dart" to find.
	mtx_state *state = mtx_get(machine);
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	state->z80ctc = machine_find_device(machine, "z80ctc");
	state->z80dart = machine_find_device(machine, "z80dart");
	state->cassette = machine_find_device(machine, "cassette");
	// the 307,692 Hz pulses on triggers 1 and 2 are counted from time
	z80ctc_set_trigger_clock(state->z80ctc, 1, MTX_CTC_TRIGGER_PERIOD);
	z80ctc_set_trigger_clock(state->z80ctc, 2, MTX_CTC_TRIGGER_PERIOD);

	// Fixed for the whole run; mtx_select_banks leaves the OS ROM window alone.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "user1"));
	// Eight entries of 2000 bytes span exactly the 10000 bytes of region "user2", so every value
	// of the 3-bit ROM page has an entry.
	memory_configure_bank(machine, "bank2", 0, 8, memory_region_base(machine, "user2"), 0x2000);
	const uint32_t size = druxram_get_size(ram);
	uint8_t *base = druxram_get_ptr(ram);
	const int pages = int(size / 0x8000);
	// Bank 3 walks the lower half of the RAM and bank 4 the upper half in 16 KB steps. With 128 KB
	// there are 4 pages, and page 1 shows offset 4000 at 4000 and offset 14000 at 8000. The memory
	// at C000 is separate from this device.
	memory_configure_bank(machine, "bank3", 0, pages, base, 0x4000);
	memory_configure_bank(machine, "bank4", 0, pages, base + size / 2, 0x4000);
	TMS9928A_configure(&mtx_tms9928a);
}

// The VDP's interrupt line idles inactive, so trigger 0 starts high and its
// first assertion is an edge.
static void mtx_machine_reset(running_machine *machine)
{
	// Gives a known mapping after each reset: ROM page 0 and RAM page 0.
	mtx_select_banks(machine, 0);
	z80ctc_trg0_w(mtx_get(machine)->z80ctc, 1);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(mtx_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1")
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank2")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xc000, 0xffff) AM_RAM
ADDRESS_MAP_END

#define MTX_IO \
	AM_GLOBALMASK(0xff) \
	AM_RANGE(0x00, 0x00) AM_DEVREAD("centronics", mtx_strobe_r) AM_WRITE(mtx_bankswitch_w) \
	AM_RANGE(0x01, 0x01) AM_READWRITE(TMS9928A_vram_r, TMS9928A_vram_w) \
	AM_RANGE(0x02, 0x02) AM_READWRITE(TMS9928A_register_r, TMS9928A_register_w) \
	AM_RANGE(0x03, 0x03) AM_DEVREAD("sn76489a", mtx_sound_strobe_r) AM_DEVWRITE("cassette", mtx_cst_w) \
	AM_RANGE(0x04, 0x04) AM_DEVREAD("centronics", mtx_prt_r) AM_DEVWRITE("centronics", centronics_data_w) \
	AM_RANGE(0x05, 0x05) AM_READWRITE(mtx_key_lo_r, mtx_sense_w) \
	AM_RANGE(0x06, 0x06) AM_READWRITE(mtx_key_hi_r, mtx_sound_latch_w) \
	AM_RANGE(0x08, 0x0b) AM_DEVREADWRITE("z80ctc", z80ctc_r, z80ctc_w) \
	AM_RANGE(0x30, 0x31) AM_WRITE(hrx_address_w) \
	AM_RANGE(0x32, 0x32) AM_READWRITE(hrx_data_r, hrx_data_w) \
	AM_RANGE(0x33, 0x33) AM_READWRITE(hrx_attr_r, hrx_attr_w)

static ADDRESS_MAP_START(mtx_io, ADDRESS_SPACE_IO, 8)
	MTX_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(rs128_io, ADDRESS_SPACE_IO, 8)
	MTX_IO
	AM_RANGE(0x0c, 0x0f) AM_DEVREADWRITE("z80dart", z80dart_cd_ba_r, z80dart_cd_ba_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define MKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define MCHR(mask, name, item, plain, shifted) MKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define MLET(mask, letter) MCHR(mask, #letter, letter, #letter[0] + 0x20, #letter[0])

// clang-format off
INPUT_PORTS_START(mtx512)
	PORT_START("ROW0")
	MCHR(0x001, "1 !", 1, '1', '!') MCHR(0x002, "3 #", 3, '3', '#') MCHR(0x004, "5 %", 5, '5', '%')
	MCHR(0x008, "7 '", 7, '7', '\'') MCHR(0x010, "9 )", 9, '9', ')') MCHR(0x020, "- =", MINUS, '-', '=')
	MCHR(0x040, "\\ |", TILDE, '\\', '|') MKEY(0x080, "Keypad 7 Page", 7_PAD, PORT_CHAR(UCHAR_KEY(PGDN)))
	MKEY(0x100, "Keypad 9", 9_PAD, PORT_CHAR(UCHAR_KEY(CANCEL))) MKEY(0x200, "F1", F1)
	PORT_START("ROW1")
	MKEY(0x001, "Esc", ESC, PORT_CHAR(27)) MCHR(0x002, "2 \"", 2, '2', '"') MCHR(0x004, "4 $", 4, '4', '$')
	MCHR(0x008, "6 &", 6, '6', '&') MCHR(0x010, "8 (", 8, '8', '(') MKEY(0x020, "0", 0, PORT_CHAR('0'))
	MCHR(0x040, "^ ~", EQUALS, '^', '~') MKEY(0x080, "Keypad 8 EOL", 8_PAD, PORT_CHAR(UCHAR_KEY(END)))
	MKEY(0x100, "Backspace", BACKSPACE, PORT_CHAR(8)) MKEY(0x200, "F5", F5)
	PORT_START("ROW2")
	MKEY(0x001, "Ctrl", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) MLET(0x002, W) MLET(0x004, R) MLET(0x008, Y)
	MLET(0x010, I) MLET(0x020, P) MCHR(0x040, "[ {", CLOSEBRACE, '[', '{')
	MKEY(0x080, "Keypad 5", 5_PAD, PORT_CHAR(UCHAR_KEY(UP)))
	MKEY(0x100, "Keypad 4", 4_PAD, PORT_CODE(KEYCODE(ITEM_ID_TAB)) PORT_CHAR(9)) MKEY(0x200, "F2", F2)
	PORT_START("ROW3")
	MLET(0x001, Q) MLET(0x002, E) MLET(0x004, T) MLET(0x008, U) MLET(0x010, O)
	MCHR(0x020, "@ `", OPENBRACE, '@', '`') MKEY(0x040, "Linefeed", PRTSCR, PORT_CHAR(10))
	MKEY(0x080, "Keypad 1", 1_PAD, PORT_CHAR(UCHAR_KEY(LEFT)))
	MKEY(0x100, "Keypad 6", 6_PAD, PORT_CHAR(UCHAR_KEY(DEL))) MKEY(0x200, "F6", F6)
	PORT_START("ROW4")
	MKEY(0x001, "AlphaLock", CAPSLOCK) MLET(0x002, S) MLET(0x004, F) MLET(0x008, H) MLET(0x010, K)
	MCHR(0x020, "; +", COLON, ';', '+') MCHR(0x040, "] }", BACKSLASH, ']', '}')
	MKEY(0x080, "Keypad 3", 3_PAD, PORT_CHAR(UCHAR_KEY(RIGHT))) PORT_BIT(0x100, 0x100, UNUSED)
	MKEY(0x200, "F7", F7)
	PORT_START("ROW5")
	MLET(0x001, A) MLET(0x002, D) MLET(0x004, G) MLET(0x008, J) MLET(0x010, L)
	MCHR(0x020, ": *", QUOTE, ':', '*') MKEY(0x040, "Enter", ENTER, PORT_CHAR(13))
	MKEY(0x080, "Keypad 2", 2_PAD, PORT_CHAR(UCHAR_KEY(HOME))) PORT_BIT(0x100, 0x100, UNUSED)
	MKEY(0x200, "F3", F3)
	PORT_START("ROW6")
	MKEY(0x001, "Left Shift", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) MLET(0x002, X) MLET(0x004, V) MLET(0x008, N)
	MCHR(0x010, ", <", COMMA, ',', '<') MCHR(0x020, "/ ?", SLASH, '/', '?')
	MKEY(0x040, "Right Shift", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	MKEY(0x080, "Keypad .", DEL_PAD, PORT_CHAR(UCHAR_KEY(DOWN))) PORT_BIT(0x100, 0x100, UNUSED)
	MKEY(0x200, "F8", F8)
	PORT_START("ROW7")
	MLET(0x001, Z) MLET(0x002, C) MLET(0x004, B) MLET(0x008, M)
	MCHR(0x010, ". >", STOP, '.', '>') MKEY(0x020, "_", EQUALS, PORT_CHAR('_'))
	MKEY(0x040, "Keypad 0", 0_PAD, PORT_CHAR(UCHAR_KEY(INSERT)))
	MKEY(0x080, "Keypad Enter CLS", ENTER_PAD) MKEY(0x100, "Space", SPACE, PORT_CHAR(' ')) MKEY(0x200, "F4", F4)

	PORT_START("country_code")
	PORT_BIT(0xf3, 0xf3, UNUSED)
	PORT_DIPNAME(0x04, 0x00, "Country Code Switch 1")
	PORT_DIPSETTING(0x04, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x08, 0x00, "Country Code Switch 0")
	PORT_DIPSETTING(0x08, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const z80_daisy_config mtx_daisy_chain[] = { "z80ctc", nullptr };
// Order is interrupt priority: the CTC is asked before the DART.
static const z80_daisy_config rs128_daisy_chain[] = { "z80ctc", "z80dart", nullptr };

// The CTC's interrupt output drives the Z80's IRQ line. The first of its three channel outputs is
// left open, and the other two clock the DART's channels A and B.
static const z80ctc_interface mtx_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0), DEVCB_NULL,
	                                           DEVCB_LINE(mtx_dart_clock_a_w), DEVCB_LINE(mtx_dart_clock_b_w) };

// The three zero clock rates leave the DART without a clock of its own; its bits are paced by the
// CTC through mtx_dart_clock_a_w and mtx_dart_clock_b_w.
static const z80dart_interface rs128_dart_intf = { 0, 0, 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                               DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                               DEVCB_NULL, DEVCB_NULL };

// The motor is enabled from the start because no port here controls it, so the tape runs whenever
// the user plays it.
static const cassette_config mtx_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

// The base for all three machines, so a change here reaches the MTX 500 and RS 128 too, except for
// what they replace. The screen is modified after tms9928a_config is included because it has to
// exist first; its period of 20 ms gives 50 frames a second. A new RAM size must be a multiple of
// 32K to suit the page arithmetic.
MCONFIG_START(mtx512_machine_config)
	MCONFIG_DRIVER_DATA(mtx_state::alloc)

	MCONFIG_CPU_ADD("z80", z80_get_info, MTX_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mtx_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mtx_io)
	MCONFIG_CPU_VBLANK_INT("screen", mtx_vblank_interrupt)
	MCONFIG_DEVICE_CONFIG(mtx_daisy_chain)

	MCONFIG_MACHINE_START(mtx_machine_start)
	MCONFIG_MACHINE_RESET(mtx_machine_reset)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76489a", SOUND_SN76489A, MTX_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, MTX_CLOCK)
	MCONFIG_DEVICE_CONFIG(mtx_ctc_intf)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_SNAPSHOT_ADD("snapshot", mtx_snapshot_load, "mtb", 0.5)
	MCONFIG_CASSETTE_ADD("cassette", mtx_cassette_config)
	MCONFIG_TIMER_ADD_PERIODIC("cassette_timer", mtx_cassette_tick, 22675736961LL)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS("96K,128K,160K,192K,224K,256K,288K,320K,352K,384K,416K,448K,480K,512K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(mtx500_machine_config)
	MCONFIG_INCLUDE(mtx512_machine_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_EXTRA_OPTIONS("64K,96K,128K,160K,192K,224K,256K,288K,320K,352K,384K,416K,448K,480K,512K")
MCONFIG_END

MCONFIG_START(rs128_machine_config)
	MCONFIG_INCLUDE(mtx512_machine_config)
	MCONFIG_DEVICE_MODIFY("z80")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, rs128_io)
	MCONFIG_DEVICE_CONFIG(rs128_daisy_chain)
	MCONFIG_DEVICE_ADD("z80dart", Z80DART, MTX_CLOCK)
	MCONFIG_DEVICE_CONFIG(rs128_dart_intf)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS("160K,192K,224K,256K,288K,320K,352K,384K,416K,448K,480K,512K")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(mtx512)
	ROM_REGION(0x2000, "user1", 0)
	ROM_LOAD("osrom", 0x0000, 0x2000, CRC(9ca858cc))
	ROM_REGION(0x10000, "user2", 0)
	ROM_LOAD("basicrom", 0x0000, 0x2000, CRC(87b4e59c))
	ROM_LOAD("assemrom", 0x2000, 0x2000, CRC(9d7538c3))
	ROM_LOAD("newword0", 0x4000, 0x2000, CRC(5433bd01))
	ROM_LOAD("newword1", 0x6000, 0x2000, CRC(10980c03))
	ROM_LOAD("newword2", 0x8000, 0x2000, CRC(cbff7130))
	ROM_LOAD("newword3", 0xa000, 0x2000, CRC(e6bbc33b))
	ROM_REGION(0x2000, "sdx", 0)
	ROM_LOAD("sdx", 0x0000, 0x2000, NO_DUMP)
	ROM_REGION(0x2000, "mtx", 0)
	ROM_LOAD("sm2 fdcx1 v03", 0x0000, 0x2000, NO_DUMP)
	ROM_REGION(0x1000, "mc6845", 0)
	ROM_LOAD("80z.bin", 0x0000, 0x1000, CRC(ea6fe865))
ROM_END

#define rom_mtx500 rom_mtx512
#define rom_rs128 rom_mtx512

/* ----- system drivers ----- */

extern const game_driver driver_mtx512;
// The parent set: "0" means it has none, and the other two machines name it as theirs.
const game_driver driver_mtx512 = { "src/drux/drivers/mtx.cpp", "0", "mtx512", "MTX 512", "1983", "Memotech Ltd.",
	                                mtx512_machine_config, INPUT_PORTS_NAME(mtx512), nullptr,
	                                ROM_NAME(mtx512), nullptr, 0 };
extern const game_driver driver_mtx500;
// ROM_NAME(mtx500) resolves through the rom_mtx500 define to the MTX 512's ROM list, so the
// machines differ only in their RAM options.
const game_driver driver_mtx500 = { "src/drux/drivers/mtx.cpp", "mtx512", "mtx500", "MTX 500", "1983",
	                                "Memotech Ltd.", mtx500_machine_config, INPUT_PORTS_NAME(mtx512), nullptr,
	                                ROM_NAME(mtx500), nullptr, 0 };
extern const game_driver driver_rs128;
// Shares the ROM list and keyboard of the MTX 512; the DART, its ports and the larger RAM come
// from rs128_machine_config.
const game_driver driver_rs128 = { "src/drux/drivers/mtx.cpp", "mtx512", "rs128", "RS 128", "1984", "Memotech Ltd.",
	                               rs128_machine_config, INPUT_PORTS_NAME(mtx512), nullptr,
	                               ROM_NAME(rs128), nullptr, 0 };
