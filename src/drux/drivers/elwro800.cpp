// elwro800.cpp - the Elwro 800 Junior: a Spectrum-type Z80 school computer
// with 64 KB of RAM, BASIC and boot ROMs, a uPD765, an 8255 printer port, an
// 8251 for the network and an extended keyboard. Two PROMs decode it: the
// I/O PROM maps every port (address AND 0x1FF) to active-low device selects,
// the memory PROM maps the value written to the memory-map port.
//
//   I/O PROM bit clear   read                        write
//   0                    keyboard and tape           ULA (border, speaker, tape)
//   1                    0                           memory map
//   2                    8255 (NOT port) AND 3       the same
//   3                    uPD765 data (odd), status   uPD765 data (odd)
//   4                    8251 status (odd), data     8251 control (odd), data
//   5                    0                           floppy control
//
// Its files:
//   tests  tests/drux/drivers/test_elwro800.cpp (ROMs and PROMs of the test's)
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/drivers/spectrum.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/formats/tzx_cas.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/upd765.h"
#include "drux/video/spectrum.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

#include <cstdint>
#include <cstring>

namespace {

// The Spectrum family's state first, so that its video and port routines
// find theirs where they look.
struct elwro800_state : spectrum_state
{
	// Replaces the allocator of the base so that the whole derived object is created.
	// elwro_get_state casts driver_data to this type and depends on that.
	static void *alloc(running_machine *machine) { return driver_state_alloc<elwro800_state>(machine, __FILE__, __LINE__); }

	// Start of the 64 KB, indexed by CPU address: the byte at ram + 0x4000 is the one the CPU sees
	// at 0x4000.
	uint8_t *ram;
	// The first 0x200 bytes of the "proms" region; the memory PROM follows at 0x200.
	const uint8_t *io_prom;
	// Set by elwro800_memory_map_w and tested by elwro800_direct_update: nonzero while the low 8
	// KB window shows RAM.
	uint8_t  ram_at_0;
	// Bit 4 of the value last written to the memory-map port. While set, keyboard reads return the
	// network number.
	uint8_t  network_id_mode;
	// The fetch range for 0x0066 points at this byte itself, so it has to live as long as the
	// machine does.
	uint8_t  nmi_opcode;
	running_device *fdc;
	running_device *ppi;
	running_device *usart;
	running_device *centronics;
	running_device *cassette;
	// Indexed by row, so that entry n belongs to address bit 8 + n for the first eight.
	const input_port_config *lines[10];
	const input_port_config *network_id;
	uint8_t  rom_sink[0x2000];   // writes to a ROM window land here
};

elwro800_state *elwro_get_state(running_machine *machine)
{
	return static_cast<elwro800_state *>(machine->driver_data);
}

/* ----- memory map ----- */

void elwro800_memory_map_w(running_machine *machine, uint8_t data)
{
	// Works out both 8 KB windows below 0x4000 from one written byte. Read and write banks are set
	// in pairs: a RAM window gets the same pointer twice, while a ROM window sends its writes to
	// rom_sink so that the ROM region is not altered.
	elwro800_state *state = elwro_get_state(machine);
	const uint8_t *prom = memory_region_base(machine, "proms") + 0x200;
	uint8_t *rom = memory_region_base(machine, "maincpu");
	// The data bits are not in order on the PROM's address lines: bits 6 and 7 keep their places
	// and bit 5 becomes address bit 8. A write of 0xA0 gives 0x80 + 0x100 = 0x180. The highest
	// result is 0x1C0, so even with the 8 added below the index stays inside the 0x200 bytes.
	const unsigned a = ((data >> 6) & 1) * 0x40 + ((data >> 7) & 1) * 0x80 + ((data >> 5) & 1) * 0x100;
	const uint8_t m = prom[a];
	// Bit 0 is decided first: clear, it selects the first BASIC ROM whatever bit 4 holds. With bit
	// 0 set, bit 4 chooses between RAM and the boot ROM.
	if (!(m & 0x01))
	{
		memory_set_bankptr(machine, "bank1", rom);
		memory_set_bankptr(machine, "bank4", state->rom_sink);
		state->ram_at_0 = 0;
	}
	else if (m & 0x10)
	{
		memory_set_bankptr(machine, "bank1", state->ram);
		memory_set_bankptr(machine, "bank4", state->ram);
		state->ram_at_0 = 1;
	}
	else
	{
		// The boot ROM is kept at 0x4000 of the region but appears to the CPU at 0x0000. CPU
		// address 0x4000 itself is RAM, through bank3.
		memory_set_bankptr(machine, "bank1", rom + 0x4000);
		memory_set_bankptr(machine, "bank4", state->rom_sink);
		state->ram_at_0 = 0;
	}
	// The window at 0x2000 has a PROM entry of its own, 8 further on, and there bit 1 selects RAM.
	// The two windows can therefore differ, for instance ROM below and RAM above.
	if (prom[a + 8] & 0x02)
	{
		memory_set_bankptr(machine, "bank2", state->ram + 0x2000);
		memory_set_bankptr(machine, "bank5", state->ram + 0x2000);
	}
	else
	{
		memory_set_bankptr(machine, "bank2", rom + 0x2000);
		memory_set_bankptr(machine, "bank5", state->rom_sink);
	}
	// Bit 5 also moves the picture, to 0xE000 when set and 0x4000 when clear. The pointer goes
	// into RAM directly, so the video does not depend on which ROMs are mapped.
	state->screen_location = state->ram + ((data & 0x20) ? 0xe000 : 0x4000);
	state->network_id_mode = (data >> 4) & 1;
	if (state->network_id_mode)
		logerror("Reading network number\n");
	// the fetch at 0x0066 is decided afresh under the new map
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// A start above its end makes an empty range, so no address falls inside it and the next fetch
	// has to ask elwro800_direct_update. Keeping the old range would let the CPU go on fetching
	// from the previous bank, or with the wrong byte at 0x0066.
	program->direct.bytestart = 1;
	program->direct.byteend = 0;
	program->direct.generation++;
}

// While RAM is at 0x0000 an opcode fetch at 0x0066 reads the NMI opcode:
// the range around it stops short of it, and 0x0066 gets a range of its own
// whose opcode view is that byte.
offs_t elwro800_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	elwro800_state *state = elwro_get_state(space->machine);
	// Returning the address unchanged leaves the range to the memory system's normal handling.
	// That is enough with ROM at 0x0000 and for everything above the first window.
	if (!state->ram_at_0 || address > 0x1fff)
		return address;
	// The handler is taken out while the normal range is looked up; otherwise the lookup would
	// call this function again. It is put back before the result is tested, so the early return
	// keeps it installed as well.
	const direct_update_func self = memory_set_direct_update_handler(space, nullptr);
	offs_t a = address;
	const bool mapped = memory_set_direct_region(space, &a);
	memory_set_direct_update_handler(space, self);
	if (!mapped)
		return ~offs_t(0);
	// A fetch at 0x0000 gets a range that ends at 0x65, and one at 0x0100 a range that starts at
	// 0x67. Running or jumping onto 0x66 thus leaves the range and comes back here.
	if (address < 0x66)
		direct->byteend = 0x65;
	else if (address > 0x66)
		direct->bytestart = 0x67;
	else
	{
		// A range of one byte, so the following fetch at 0x67 asks again and gets the ordinary
		// RAM.
		direct->bytestart = direct->byteend = 0x66;
		// The opcode view is indexed by the masked address, so the base is set back by that much
		// and index 0x66 lands on nmi_opcode. The sum is done on integers because the base lies
		// outside the object. The raw view is untouched: data reads of 0x0066 still see RAM.
		direct->decrypted = reinterpret_cast<uint8_t *>(reinterpret_cast<uintptr_t>(&state->nmi_opcode) -
		                                                 (0x66 & direct->bytemask));
	}
	return ~offs_t(0);
}

/* ----- I/O ----- */

uint8_t elwro800_io_prom(running_machine *machine, offs_t port)
{
	// Nine address bits take part, so bit 8 counts along with the port's low byte: 0xFEFE looks up
	// entry 0x0FE and 0x7FFE entry 0x1FE.
	return elwro_get_state(machine)->io_prom[port & 0x1ff];
}

// Rows by the clear bits of the high byte ("LINE7" for bit 15 down to
// "LINE0" for bit 8), "LINE8" for bit 7 and "LINE9" for the low byte 0xFB;
// the tape clears bit 6.
uint8_t elwro800_keyboard_r(running_machine *machine, offs_t port)
{
	elwro800_state *state = elwro_get_state(machine);
	// The network number replaces the whole byte, tape bit included, whichever row is addressed.
	if (state->network_id_mode)
		return uint8_t(input_port_read_direct(state->network_id));
	uint8_t data = 0xff;
	// Held keys read 0, so ANDing merges the rows when several address bits are clear. Port 0x7FFE
	// has just bit 15 clear and reads "LINE7"; port 0x00FE reads all eight rows at once, as a test
	// for any key would.
	for (int row = 0; row < 8; row++)
		if (!((port >> (8 + row)) & 1))
			data &= uint8_t(input_port_read_direct(state->lines[row]));
	if (!(port & 0x80))
		data &= uint8_t(input_port_read_direct(state->lines[8]));
	if ((port & 0xff) == 0xfb)
		data &= uint8_t(input_port_read_direct(state->lines[9]));
	// The rows hold bit 6 at 1, which leaves it free for the tape. A level at or below the
	// threshold, silence included, reads as 1.
	if (cassette_input(state->cassette) > 0.0038)
		data &= uint8_t(~0x40);
	return data;
}

// Drive motors run while bits 0 and 1 are set (the motor line is active
// low), terminal count from bit 2, reset while bit 3 is clear.
void elwro800_floppy_w(running_machine *machine, uint8_t data)
{
	elwro800_state *state = elwro_get_state(machine);
	for (int i = 0; i < 2; i++)
	{
		running_device *drive = floppy_get_device(machine, i);
		floppy_drive_set_motor_line(drive, ((data >> i) & 1) ^ 1);
		// The same call is made for both drives on each write, whatever their motor bits say.
		floppy_drive_set_ready_state(drive, 1, 0);
	}
	upd765_tc_w(state->fdc, (data >> 2) & 1);
	// The bit is inverted for the controller, so writing 0 holds it in reset as well as stopping
	// the motors.
	upd765_reset_w(state->fdc, (data & 0x08) ? 0 : 1);
}

uint8_t elwro800_io_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	elwro800_state *state = elwro_get_state(machine);
	// The PROM is looked up afresh for each access, and the selects are tested from bit 0 upwards.
	// If an entry had several bits clear, the lowest would win; elwro800_io_w keeps the same
	// order.
	const uint8_t cs = elwro800_io_prom(machine, offset);
	if (!(cs & 0x01))
		return elwro800_keyboard_r(machine, offset);
	if (!(cs & 0x02))
		return 0;
	// The two low address bits reach the 8255 inverted: a port ending in binary 11 is register 0
	// (port A), and one ending in 00 is register 3 (control).
	if (!(cs & 0x04))
		return i8255a_r(state->ppi, ~offset & 3);
	if (!(cs & 0x08))
		return (offset & 1) ? upd765_data_r(state->fdc, 0) : upd765_status_r(state->fdc, 0);
	if (!(cs & 0x10))
		return (offset & 1) ? msm8251_status_r(state->usart, 0) : msm8251_data_r(state->usart, 0);
	if (!(cs & 0x20))
		return 0;
	logerror("Unmapped I/O read: %04x\n", unsigned(offset));
	return 0;
}

void elwro800_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	elwro800_state *state = elwro_get_state(machine);
	const uint8_t cs = elwro800_io_prom(machine, offset);
	// The Spectrum routine takes over the border, speaker and tape bits. It works on the base part
	// of this driver's state.
	if (!(cs & 0x01))
		spectrum_port_fe_w(space, offset, data);
	else if (!(cs & 0x02))
		elwro800_memory_map_w(machine, data);
	else if (!(cs & 0x04))
		i8255a_w(state->ppi, ~offset & 3, data);
	else if (!(cs & 0x08))
	{
		// The even address is the status register, which the uPD765 offers for reading only, so a
		// write there is dropped.
		if (offset & 1)
			upd765_data_w(state->fdc, 0, data);
	}
	else if (!(cs & 0x10))
	{
		if (offset & 1)
			msm8251_control_w(state->usart, 0, data);
		else
			msm8251_data_w(state->usart, 0, data);
	}
	else if (!(cs & 0x20))
		elwro800_floppy_w(machine, data);
	else
		logerror("Unmapped I/O write: %04x %02x\n", unsigned(offset), data);
}

/* ----- 8255 and printer ----- */

uint8_t elwro800_ppi_pa_r(running_device *device, uint32_t)
{
	// The joystick bits are 1 while pressed, unlike the keyboard rows, where a held key reads 0.
	return uint8_t(input_port_read_by_tag(device->machine, "JOY"));
}

uint8_t elwro800_ppi_pb_r(running_device *device, uint32_t)
{
	return centronics_data_r(elwro_get_state(device->machine)->centronics, 0);
}

void elwro800_ppi_pb_w(running_device *device, uint32_t, uint8_t data)
{
	centronics_data_w(elwro_get_state(device->machine)->centronics, 0, data);
}

uint8_t elwro800_ppi_pc_r(running_device *device, uint32_t)
{
	// Acknowledge arrives on bit 2 of port C, the pin an 8255 uses as the acknowledge input of
	// port B in its strobed output mode. The other bits read 0.
	return uint8_t(centronics_ack_r(elwro_get_state(device->machine)->centronics) ? 0x04 : 0x00);
}

void elwro800_ppi_pc_w(running_device *device, uint32_t, uint8_t data)
{
	// The strobe is bit 7 of port C, passed on with its level unchanged; the program makes the
	// pulse by writing the bit twice.
	centronics_strobe_w(elwro_get_state(device->machine)->centronics, (data >> 7) & 1);
}

/* ----- start and reset ----- */

running_device *elwro800_floppy_image(running_device *device, int index)
{
	return floppy_get_device(device->machine, index);
}

void elwro800_machine_start(running_machine *machine)
{
	elwro800_state *state = elwro_get_state(machine);
	state->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	state->io_prom = memory_region_base(machine, "proms");
	// Has to follow the line that finds the RAM. It stays at 0x4000, while screen_location is
	// moved by the memory-map port.
	state->video_ram = state->ram + 0x4000;
	state->screen_location = state->video_ram;
	state->fdc = machine_find_device(machine, "upd765");
	state->ppi = machine_find_device(machine, "ppi8255");
	state->usart = machine_find_device(machine, "msm8251");
	state->centronics = machine_find_device(machine, "centronics");
	state->cassette = machine_find_device(machine, "cassette");
	static const char *const tags[10] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                  "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };
	// The ports are found by tag once, and elwro800_keyboard_r then reads them by index. The order
	// of the tags is what links a row to its address bit.
	for (int i = 0; i < 10; i++)
		state->lines[i] = input_port_by_tag(machine, tags[i]);
	state->network_id = input_port_by_tag(machine, "NETWORK ID");
}

void elwro800_machine_reset(running_machine *machine)
{
	elwro800_state *state = elwro_get_state(machine);
	// Clears the full 64 KB, so the RAM device must provide at least that much; the
	// configuration's default is "64K".
	std::memset(state->ram, 0, 0x10000);
	// Set here once, as the memory-map port does not touch this bank. A bank pointer stands for
	// the start of its window, hence the 0x4000.
	memory_set_bankptr(machine, "bank3", state->ram + 0x4000);
	// The Z80 opcode of RST 18h: an NMI taken with RAM at 0x0000 pushes 0x0067 and continues at
	// 0x0018.
	state->nmi_opcode = 0xdf;
	state->port_7ffd_data = 0;
	state->port_1ffd_data = -1;
	// Starts from the map for a written 0, PROM entries 0 and 8, with the picture at 0x4000 and
	// network mode off. It also empties the fetch range, so the first fetch goes through the
	// handler installed next.
	elwro800_memory_map_w(machine, 0);
	memory_set_direct_update_handler(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM),
	                                 elwro800_direct_update);
}

// The controller asks for a drive by number through elwro800_floppy_image. Two of its four places
// are filled, and their tags match the floppy drives in the machine configuration.
const upd765_interface elwro800_fdc = { DEVCB_NULL, nullptr, elwro800_floppy_image, UPD765_RDY_PIN_CONNECTED,
	                                    { "floppy0", "floppy1", nullptr, nullptr } };

const floppy_format elwro800_floppy_formats[] = { FLOPPY_OPTIONS_WHOLE_LIST };

const floppy_config elwro800_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                    FLOPPY_STANDARD_5_25_DSDD80, elwro800_floppy_formats, 0 };

// By position: reads of ports A, B and C, then writes. Port A has no write handler, as it carries
// the joystick; B drives the printer's data lines and C its strobe.
const i8255a_interface elwro800_ppi = { DEVCB_HANDLER(elwro800_ppi_pa_r), DEVCB_HANDLER(elwro800_ppi_pb_r),
	                                    DEVCB_HANDLER(elwro800_ppi_pc_r), DEVCB_NULL,
	                                    DEVCB_HANDLER(elwro800_ppi_pb_w), DEVCB_HANDLER(elwro800_ppi_pc_w) };

const msm8251_interface elwro800_usart = { nullptr, nullptr, nullptr };

// The wave sound device is given this array to find its tape, so the text must equal the tag of
// the cassette device.
const char elwro800_cassette_tag[] = "cassette";

const cassette_config elwro800_cassette = { tzx_cassette_formats, nullptr,
	                                        cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED |
	                                                       CASSETTE_SPEAKER_ENABLED) };

} // namespace

// clang-format off
static ADDRESS_MAP_START(elwro800_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank4")
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank5")
	AM_RANGE(0x4000, 0xffff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank3")
ADDRESS_MAP_END

static ADDRESS_MAP_START(elwro800_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(elwro800_io_r, elwro800_io_w)
ADDRESS_MAP_END

// Bit 6 of every row is the tape input.
#define EKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define ETAPE PORT_BIT(0x40, 0x40, UNUSED)

INPUT_PORTS_START(elwro800)
	PORT_START("LINE0")
	EKEY(0x01, "CAPS SHIFT", LSHIFT) EKEY(0x02, "Z", Z) EKEY(0x04, "X", X) EKEY(0x08, "C", C) EKEY(0x10, "V", V)
	EKEY(0x20, ":    *", COLON) ETAPE EKEY(0x80, ";    +", QUOTE)
	PORT_START("LINE1")
	EKEY(0x01, "A", A) EKEY(0x02, "S", S) EKEY(0x04, "D", D) EKEY(0x08, "F", F) EKEY(0x10, "G", G)
	EKEY(0x20, "-    =", MINUS) ETAPE EKEY(0x80, "[    {", OPENBRACE)
	PORT_START("LINE2")
	EKEY(0x01, "Q", Q) EKEY(0x02, "W", W) EKEY(0x04, "E", E) EKEY(0x08, "R", R) EKEY(0x10, "T", T)
	EKEY(0x20, ".    >", STOP) ETAPE EKEY(0x80, ",    <", COMMA)
	PORT_START("LINE3")
	EKEY(0x01, "1\t!", 1) EKEY(0x02, "2\t@", 2) EKEY(0x04, "3\t#", 3) EKEY(0x08, "4\t$", 4) EKEY(0x10, "5\t%", 5)
	EKEY(0x20, "/\t?", SLASH) ETAPE EKEY(0x80, "@\t\\", BACKSLASH)
	PORT_START("LINE4")
	EKEY(0x01, "0\t_", 0) EKEY(0x02, "9\t)", 9) EKEY(0x04, "8\t(", 8) EKEY(0x08, "7\t'", 7) EKEY(0x10, "6\t&", 6)
	EKEY(0x20, "DEL", DEL) ETAPE EKEY(0x80, "]\t}", CLOSEBRACE)
	PORT_START("LINE5")
	EKEY(0x01, "P", P) EKEY(0x02, "O", O) EKEY(0x04, "I", I) EKEY(0x08, "U", U) EKEY(0x10, "Y", Y)
	EKEY(0x20, "ESC", ESC) ETAPE EKEY(0x80, "BS", BACKSPACE)
	PORT_START("LINE6")
	EKEY(0x01, "ENTER", ENTER) EKEY(0x02, "L", L) EKEY(0x04, "K", K) EKEY(0x08, "J", J) EKEY(0x10, "H", H)
	EKEY(0x20, "TAB", TAB) ETAPE EKEY(0x80, "SHIFT LOCK", CAPSLOCK)
	PORT_START("LINE7")
	EKEY(0x01, "SPACE", SPACE) EKEY(0x02, "SYMBOL SHIFT", RSHIFT) EKEY(0x04, "M", M) EKEY(0x08, "N", N)
	EKEY(0x10, "B", B) EKEY(0x20, "CTRL", LCONTROL) ETAPE EKEY(0x80, "^    -", EQUALS)
	PORT_START("LINE8")
	EKEY(0x01, "\xc4\x98", 0_PAD) EKEY(0x02, "\xc3\x93", 1_PAD) EKEY(0x04, "\xc5\x9a", 2_PAD)
	EKEY(0x08, "\xc5\x81", 3_PAD) EKEY(0x10, "\xc5\xb9", 4_PAD) EKEY(0x20, "\xc5\x83", 5_PAD) ETAPE
	EKEY(0x80, "\xc4\x84", 6_PAD)
	PORT_START("LINE9")
	EKEY(0x01, "DIR", HOME) EKEY(0x02, "Cursor Down", DOWN) EKEY(0x04, "Cursor Up", UP)
	EKEY(0x08, "Cursor Right", RIGHT) EKEY(0x10, "Cursor Left", LEFT) EKEY(0x20, "\xc4\x86", 7_PAD) ETAPE
	EKEY(0x80, "\xc5\xbb", 8_PAD)

	PORT_START("JOY")
	PORT_BIT(0x01, 0x00, JOYSTICK_RIGHT) PORT_NAME("P1 Joystick Right")
	PORT_BIT(0x02, 0x00, JOYSTICK_LEFT) PORT_NAME("P1 Joystick Left")
	PORT_BIT(0x04, 0x00, JOYSTICK_DOWN) PORT_NAME("P1 Joystick Down")
	PORT_BIT(0x08, 0x00, JOYSTICK_UP) PORT_NAME("P1 Joystick Up")
	PORT_BIT(0x10, 0x00, BUTTON1) PORT_NAME("P1 Joystick Fire")
	PORT_BIT(0xe0, 0x00, UNUSED)

	PORT_START("NETWORK ID")
	PORT_DIPNAME(0x3f, 0x01, "Computer network ID")
	PORT_DIPSETTING(0x01, "1")
	PORT_DIPSETTING(0x10, "16")
	PORT_DIPSETTING(0x11, "17")
	PORT_BIT(0xc0, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef EKEY
#undef ETAPE

MCONFIG_START(elwro800_machine_config)
	MCONFIG_DRIVER_DATA(elwro800_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, SPECTRUM_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, elwro800_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, elwro800_io)
	MCONFIG_CPU_VBLANK_INT("screen", spectrum_interrupt)

	MCONFIG_MACHINE_START(elwro800_machine_start)
	MCONFIG_MACHINE_RESET(elwro800_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50.08)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(SPEC_SCREEN_WIDTH, SPEC_SCREEN_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, SPEC_SCREEN_WIDTH - 1, 0, SPEC_SCREEN_HEIGHT - 1)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(spectrum_palette_init)
	MCONFIG_VIDEO_START(spectrum_video_start)
	MCONFIG_VIDEO_UPDATE(spectrum_video_update)
	MCONFIG_VIDEO_EOF(spectrum_video_eof)

	MCONFIG_UPD765A_ADD("upd765", elwro800_fdc)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", elwro800_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", elwro800_floppy)

	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(elwro800_ppi)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_MSM8251_ADD("msm8251", elwro800_usart)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(elwro800_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CASSETTE_ADD("cassette", elwro800_cassette)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

// clang-format off
ROM_START(elwro800)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bas04.epr", 0x0000, 0x2000, "")
	ROM_LOAD("bas14.epr", 0x2000, 0x2000, "")
	ROM_LOAD("bootv.epr", 0x4000, 0x2000, "")
	ROM_REGION(0x400, "proms", 0)
	ROM_LOAD("junior_io_prom.bin", 0x000, 0x200, "")
	ROM_LOAD("junior_mem_prom.bin", 0x200, 0x200, "")
ROM_END
// clang-format on

extern const game_driver driver_elwro800;
// The ROM set named here fixes offsets the code relies on: the boot ROM at 0x4000 of "maincpu",
// the I/O PROM at 0 and the memory PROM at 0x200 of "proms".
const game_driver driver_elwro800 = { "src/drux/drivers/elwro800.cpp", "0", "elwro800", "800 Junior", "1986", "Elwro",
	                                  elwro800_machine_config, INPUT_PORTS_NAME(elwro800), nullptr,
	                                  ROM_NAME(elwro800), nullptr, 0 };
