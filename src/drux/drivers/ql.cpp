// ql.cpp - the Sinclair QL (UK and eight national variants), the Merlin
// M1800 Tonto and the MegaOPD.
//
// A 68008 at 7.5 MHz runs the system; the ZX8302 (clock, microdrives,
// transmitter, interrupts, the link to the IPC) and the ZX8301 (screen RAM
// and display) serve it. The IPC, an 8749 at 11 MHz, scans the keyboard,
// sets the 68008's interrupt level and the speaker, and exchanges commands
// and replies with the ZX8302 one bit at a time over COMDATA/COMCTL.
#include "drux/drivers/ql.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/microdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/machine/zx8302.h"
#include "drux/video/zx8301.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/video.h"

#include <algorithm>
#include <cstddef>

/* ----- the screen-side RAM ----- */

static uint8_t *ql_ram(running_machine *machine)
{
	// Fetches the pointer on first use, so a caller that comes before ql_machine_start, such as a
	// quickload or the video chip's handlers, still gets the RAM. ql_machine_start later stores
	// the same device's pointer again.
	ql_state *state = ql_get_state(machine);
	if (state->ram == nullptr)
		state->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	return state->ram;
}

// This and ql_ram_w are the memory handlers given to the ZX8301 in ql_zx8301_intf. The CPU does
// not reach this RAM directly: its accesses to 0x20000-0x3ffff go to the ZX8301, which uses these
// two for the bytes.
static uint8_t ql_ram_r(const address_space *space, uint32_t offset)
{
	// Keeping 17 bits limits the access to 128 KB and makes the base drop out: 0x20000 and 0 both
	// name the first byte, 0x3ffff and 0x1ffff both the last.
	return ql_ram(space->machine)[offset & 0x1ffff];
}

static void ql_ram_w(const address_space *space, uint32_t offset, uint8_t data)
{
	// The mask has to stay the same as in ql_ram_r, or a byte would be read back from a different
	// place than it was written to.
	ql_ram(space->machine)[offset & 0x1ffff] = data;
}

/* ----- ZX8302 line outputs ----- */

static void ql_baudx4_w(running_device *device, int state)
{
	// Only remembered here. The IPC sees the level when it samples its T1 pin through ipc_t1_r.
	ql_get_state(device->machine)->baudx4 = state;
}

static void ql_comdata_w(running_device *device, int state)
{
	// COMDATA is one wire with two drivers, and this field holds its level. The ZX8302 sets it
	// here and the IPC sets it in ipc_port2_w; whichever wrote last is what the IPC reads in bit 7
	// of port 2.
	ql_get_state(device->machine)->comdata = state;
}

/* ----- the IPC's ports ----- */

void ipc_port1_w(address_space *space, offs_t, uint8_t data)
{
	// One bit per keyboard row. The latch stays until the next write, and ipc_bus_r uses it to
	// decide which rows to return, so the IPC must write port 1 before it reads the bus.
	ql_get_state(space->machine)->keylatch = data;
}

// Reading port 2 does two things: it returns the serial inputs and COMDATA, and it brings the
// IPC's own interrupt line up to date with the serial inputs.
uint8_t ipc_port2_r(address_space *space, offs_t)
{
	ql_state *state = ql_get_state(space->machine);
	// The two serial inputs share one pin, so the IPC cannot tell from this bit alone which of
	// them is high.
	const int v = state->ser1_txd | state->ser2_rxd;
	// space->device is the IPC, the CPU doing this read, and not the 68008. The line follows the
	// same combined level that is returned in bit 0.
	cpu_queue_input_line(space->device, MCS48_LINE_INT, v ? ASSERT_LINE : CLEAR_LINE);
	// COMDATA goes to bit 7 and the serial level to bit 0; the bits between read 0. With COMDATA
	// high and both serial inputs low the result is 0x80. This relies on comdata being 0 or 1,
	// which ql_machine_start has checked when a state is restored.
	return uint8_t((state->comdata << 7) | v);
}

// The 68008 input line of each interrupt level the IPC drives; level 3 is
// no interrupt.
static int ipl_line(int ipl)
{
	static const int lines[4] = { 7, 5, 2, -1 };
	// The mask keeps the index inside the four entries whatever the stored code is.
	return lines[ipl & 3];
}

// One write sets everything the IPC controls through port 2: the 68008's interrupt level, the
// speaker, two serial handshake lines and COMDATA. The IPC writes the whole port even to change
// one bit, so each part has to cope with being given an unchanged value.
void ipc_port2_w(address_space *space, offs_t, uint8_t data)
{
	ql_state *state = ql_get_state(space->machine);
	// Port bits 2 and 3 arrive in swapped order: bit 2 becomes the code's bit 1 and bit 3 its bit
	// 0. 0x04 gives code 2 (level 2), 0x08 gives code 1 (level 5), 0x0c gives code 3 (no
	// interrupt), and with both bits clear the code is 0 (level 7).
	const int ipl = ((data >> 1) & 2) | ((data >> 3) & 1);
	// Writes that only move the speaker or COMDATA leave the level alone. Without this test each
	// of them would drop the current line and raise it again.
	if (ipl != state->ipl)
	{
		// the old level's line goes before the new one is asserted
		const int old_line = ipl_line(state->ipl);
		// The old code may have been 3, which has no line; -1 must not reach the CPU as a line
		// number.
		if (old_line >= 0)
			cpu_queue_input_line(state->maincpu, old_line, CLEAR_LINE);
		const int new_line = ipl_line(ipl);
		// When the new code means no interrupt, level 7 is cleared as well, whatever the old level
		// was.
		if (new_line >= 0)
			cpu_queue_input_line(state->maincpu, new_line, ASSERT_LINE);
		else
			cpu_queue_input_line(state->maincpu, 7, CLEAR_LINE);
		// Must follow the line changes, since the old code is needed to find the line to release.
		state->ipl = ipl;
	}
	// The speaker is a single bit: the IPC makes sound by toggling port bit 1, and the speaker
	// device turns the changes of level into samples.
	speaker_level_w(state->speaker, (data >> 1) & 1);
	state->ser2_cts = (data >> 4) & 1;
	state->ser1_dtr = (data >> 5) & 1;
	// Stored before the ZX8302 is told, so if the chip answers at once through ql_comdata_w, its
	// level is the one that remains.
	state->comdata = (data >> 7) & 1;
	// This hands over the data bit only. The separate COMCTL signal comes from ipc_w.
	zx8302_comdata_w(state->zx8302, (data >> 7) & 1);
}

uint8_t ipc_t1_r(address_space *space, offs_t)
{
	// T1 is a pin the IPC's program can test or count on, so it can time serial bits by the clock
	// level that the ZX8302 last reported through ql_baudx4_w.
	return uint8_t(ql_get_state(space->machine)->baudx4);
}

// Returns the keys of the rows selected in keylatch. Rows are active high and are ORed together:
// with several rows selected the IPC learns that a column is in use but not in which row, and with
// none selected it reads 0.
uint8_t ipc_bus_r(address_space *space, offs_t)
{
	const ql_state *state = ql_get_state(space->machine);
	const int keylatch = state->keylatch;
	uint8_t data = 0;
	// Bit n of the latch selects ROWn. With latch 0x02 and the space bar held, ROW1 contributes
	// 0x40, and that is the result if nothing else in the row is down.
	for (int row = 0; row < 8; row++)
		if (keylatch & (1 << row))
			data |= uint8_t(input_port_read_direct(state->rows[row]));
	// The first joystick is wired in parallel with row 0 and the second with row 1, so the IPC
	// sees their movements as key presses. JOY0 up sets bit 0x01 just as F4 does, and the fire
	// button of JOY1 sets 0x40 just as the space bar does.
	if (keylatch & 0x01)
		data |= uint8_t(input_port_read_direct(state->rows[8]));
	if (keylatch & 0x02)
		data |= uint8_t(input_port_read_direct(state->rows[9]));
	return data;
}

void ipc_w(address_space *space, offs_t, uint8_t)
{
	// The write itself is the signal, and both its address and its data are ignored. COMCTL is
	// passed as 1 each time and no handler here passes 0, so zx8302_comctl_w has to treat every
	// call as a complete strobe.
	zx8302_comctl_w(ql_get_state(space->machine)->zx8302, 1);
}

/* ----- video ----- */

static uint32_t ql_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The whole picture is drawn by the ZX8301, which reads screen bytes back through ql_ram_r.
	zx8301_screen_update(ql_get_state(screen->machine)->zx8301, bitmap, cliprect);
	return 0;
}

/* ----- start, quickload and cartridge ----- */

void ql_machine_start(running_machine *machine)
{
	// Runs once, after the devices exist. It fits the 68008's map to the mounted cartridge and the
	// chosen RAM size, looks up the devices and ports that the handlers use without a null check,
	// and registers the fields that go into a saved state.
	ql_state *state = ql_get_state(machine);
	address_space *program = device_get_space(machine_find_device(machine, "ic18"), ADDRESS_SPACE_PROGRAM);
	// One 4 MB region holds more than the system ROM: the ROM starts at 0, the cartridge window is
	// at 0x0c000, and the RAM expansion uses 0x50000 to 0x10ffff. ROM sets must keep out of the
	// expansion part.
	uint8_t *rom = memory_region_base(machine, "ic18");

	// the cartridge window is mapped only by a cartridge load (which may
	// have run already, for a cartridge given at start-up)
	running_device *cart = machine_find_device(machine, "cart");
	// Tests for a mounted cartridge and not just for the slot, since ql_cart_load may already have
	// installed the window and unmapping it here would take the cartridge away again.
	if (cart == nullptr || !image_is_mounted(cart))
		memory_unmap_range(program, 0x0c000, 0x0ffff, 0, 0, 1, 1, 0);
	// Done with or without a cartridge, so that bank1, which the address map names, has a base in
	// both cases. ql_cart_load sets the same base.
	memory_configure_bank(machine, "bank1", 0, 1, rom + 0x0c000, 0);
	memory_set_bank(machine, "bank1", 0);

	// RAM starts at 0x20000, so it ends at 0x20000 plus its size, and everything from there up to
	// 0xfffff is unmapped. For 256 KB that is 0x20000 + 0x40000 = 0x60000. A new size in the RAM
	// options needs its own case here, or the machine would get the full expansion.
	switch (druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG)))
	{
		case 128 * 1024: memory_unmap_range(program, 0x40000, 0xfffff, 0, 0, 1, 1, 0); break;
		case 192 * 1024: memory_unmap_range(program, 0x50000, 0xfffff, 0, 0, 1, 1, 0); break;
		case 256 * 1024: memory_unmap_range(program, 0x60000, 0xfffff, 0, 0, 1, 1, 0); break;
		case 384 * 1024: memory_unmap_range(program, 0x80000, 0xfffff, 0, 0, 1, 1, 0); break;
		case 640 * 1024: memory_unmap_range(program, 0xc0000, 0xfffff, 0, 0, 1, 1, 0); break;
		// 896 KB comes here: 0x20000 + 0xe0000 is 0x100000, the end of the 68008's 1 MB, so there
		// is nothing to unmap.
		default: break;
	}
	// RAM above 0x3ffff is kept in the ic18 region and not in the RAM device, which serves the
	// first 128 KB. CPU address 0x40000 is region offset 0x50000, and the 0xc0000 bytes of the
	// window end at 0x10ffff, well inside the region.
	memory_configure_bank(machine, "bank2", 0, 1, rom + 0x50000, 0);
	memory_set_bank(machine, "bank2", 0);

	// Looked up once and kept, because the IPC's port handlers run very often and a search by tag
	// on each access would be slow.
	state->zx8301 = machine_find_device(machine, "ic22");
	state->zx8302 = machine_find_device(machine, "ic23");
	state->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	state->maincpu = machine_find_device(machine, "ic18");
	state->speaker = machine_find_device(machine, "speaker");
	// The order is fixed by ipc_bus_r: entries 0 to 7 match the bits of the key latch, and 8 and 9
	// are the joysticks that go with rows 0 and 1.
	static const char *const rows[10] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7", "JOY0", "JOY1" };
	for (int row = 0; row < 10; row++)
		state->rows[row] = input_port_by_tag(machine, rows[row]);

	// A table of name and address, so that the fields are registered by one loop. The pointer type
	// makes sure that each field is a 32-bit integer, as the loop assumes.
	struct item { const char *name; int32_t *value; };
	// The names identify the values inside a saved state. Changing one means that states saved
	// before no longer match.
	const item items[] = {
		{ "state->keylatch", &state->keylatch }, { "state->ser1_txd", &state->ser1_txd },
		{ "state->ser1_dtr", &state->ser1_dtr }, { "state->ser2_rxd", &state->ser2_rxd },
		{ "state->ser2_cts", &state->ser2_cts }, { "state->ipl", &state->ipl },
		{ "state->comdata", &state->comdata },   { "state->comctl", &state->comctl },
		{ "state->baudx4", &state->baudx4 },
	};
	// Each entry is a single element of 4 bytes, the size of the int32_t it points to. A field of
	// another type would need its own call.
	for (const item &i : items)
		state_register_entry(machine, "globals", nullptr, 0, i.name, i.value, 4, 1, __FILE__, __LINE__);
	// shifted into bit 7 of the IPC's port 2
	state_require_bool(machine, state->comdata, "the ql's COMDATA line");
}

// Copies the file as it is to the start of RAM, which the CPU sees from 0x20000. There is no
// header and no start address, and the CPU is not redirected: what happens with the data is up to
// the software that is running.
static int ql_quickload_load(running_device *image, const char *, int)
{
	uint8_t *ram = ql_ram(image->machine);
	// Cuts the file to 128 KB, the smallest RAM size on offer, and ignores the rest. The minimum
	// is taken in 64 bits before narrowing; otherwise a length of 0x100000010 would turn into
	// 0x10.
	const uint32_t length = uint32_t(std::min<uint64_t>(image_file_length(image), 0x20000));
	image_file_read(image, ram, length);
	return 0;
}

// Checks and reads the cartridge first and changes the address map last, so that a rejected file
// leaves the mapping as it was. A return of 1 reports failure and 0 success. It can run before
// ql_machine_start, so it looks up the region and the CPU itself and does not use ql_state.
static int ql_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	const uint64_t length = image_file_length(image);
	uint8_t *rom = memory_region_base(machine, "ic18");
	// Applies only the lower limit. The upper one is left open here because the check below
	// rejects large files with its own message.
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	// Must come before the read: the window in the region is 0x4000 bytes, and a longer file would
	// run on into the data behind it. The check also means that the length can be narrowed to 32
	// bits without loss.
	if (length > 0x4000)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Cartridge larger than 16 KB");
		return 1;
	}
	// A short read is an error, but the bytes that did arrive are already in the region by then.
	// For a valid cartridge smaller than 16 KB, the part of the window behind its end keeps what
	// the region held before.
	if (image_file_read(image, rom + 0x0c000, uint32_t(length)) != length)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Cartridge file shorter than its length");
		return 1;
	}
	address_space *program = device_get_space(machine_find_device(machine, "ic18"), ADDRESS_SPACE_PROGRAM);
	// Brings the window back, whether or not ql_machine_start has unmapped it. Only a read bank is
	// given; the null stands in the place of the write bank.
	memory_install_bank(program, 0x0c000, 0x0ffff, 0, 0, "bank1", nullptr);
	// The flags 0, 1 take away writes only, where ql_machine_start passes 1, 1 to remove both
	// directions. The cartridge therefore behaves as ROM, and the reads installed just above stay.
	memory_unmap_range(program, 0x0c000, 0x0ffff, 0, 0, 0, 1, 0);
	// ql_machine_start may not have run yet, so the bank gets its base here as well; setting it
	// twice to the same address does no harm.
	memory_configure_bank(machine, "bank1", 0, 1, rom + 0x0c000, 0);
	memory_set_bank(machine, "bank1", 0);
	return 0;
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ql_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x00bfff) AM_ROM
	AM_RANGE(0x00c000, 0x00ffff) AM_READ_BANK("bank1")
	AM_RANGE(0x010000, 0x017fff) AM_UNMAP
	AM_RANGE(0x018000, 0x018003) AM_DEVREAD("ic23", zx8302_rtc_r)
	AM_RANGE(0x018000, 0x018001) AM_DEVWRITE("ic23", zx8302_rtc_w)
	AM_RANGE(0x018002, 0x018002) AM_DEVWRITE("ic23", zx8302_control_w)
	AM_RANGE(0x018003, 0x018003) AM_DEVWRITE("ic23", zx8302_ipc_command_w)
	AM_RANGE(0x018020, 0x018020) AM_DEVREADWRITE("ic23", zx8302_status_r, zx8302_mdv_control_w)
	AM_RANGE(0x018021, 0x018021) AM_DEVREADWRITE("ic23", zx8302_irq_status_r, zx8302_irq_acknowledge_w)
	AM_RANGE(0x018022, 0x018022) AM_DEVREADWRITE("ic23", zx8302_mdv_track_r, zx8302_data_w)
	AM_RANGE(0x018023, 0x018023) AM_DEVREAD("ic23", zx8302_mdv_track_r) AM_WRITENOP
	AM_RANGE(0x018063, 0x018063) AM_DEVWRITE("ic22", zx8301_control_w)
	AM_RANGE(0x01c000, 0x01ffff) AM_UNMAP
	AM_RANGE(0x020000, 0x03ffff) AM_DEVREADWRITE("ic22", zx8301_ram_r, zx8301_ram_w)
	AM_RANGE(0x040000, 0x0fffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(ipc_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x000, 0x07f) AM_WRITE(ipc_w)
	AM_RANGE(0x027, 0x028) AM_READNOP
	AM_RANGE(MCS48_IO_P1, MCS48_IO_P1) AM_WRITE(ipc_port1_w)
	AM_RANGE(MCS48_IO_P2, MCS48_IO_P2) AM_READWRITE(ipc_port2_r, ipc_port2_w)
	AM_RANGE(MCS48_IO_T1, MCS48_IO_T1) AM_READ(ipc_t1_r)
	AM_RANGE(MCS48_IO_BUS, MCS48_IO_BUS) AM_READ(ipc_bus_r) AM_WRITENOP
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(item)   PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NOCHAR(item) PORT_CHAR(UCHAR_KEY(item))

// clang-format off
INPUT_PORTS_START(ql)
	PORT_START("ROW0")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("F4") KEY(F4) NOCHAR(F4)
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("F1") KEY(F1) NOCHAR(F1)
	PORT_BIT(0x04, 0, KEYBOARD) KEY(5) PORT_CHAR('5') PORT_CHAR('%')
	PORT_BIT(0x08, 0, KEYBOARD) PORT_NAME("F2") KEY(F2) NOCHAR(F2)
	PORT_BIT(0x10, 0, KEYBOARD) PORT_NAME("F3") KEY(F3) NOCHAR(F3)
	PORT_BIT(0x20, 0, KEYBOARD) PORT_NAME("F5") KEY(F5) NOCHAR(F5)
	PORT_BIT(0x40, 0, KEYBOARD) KEY(4) PORT_CHAR('4') PORT_CHAR('$')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(7) PORT_CHAR('7') PORT_CHAR('&')

	PORT_START("ROW1")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("ENTER") KEY(ENTER) PORT_CHAR(13)
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("\xe2\x86\x90") KEY(LEFT) NOCHAR(LEFT)
	PORT_BIT(0x04, 0, KEYBOARD) PORT_NAME("\xe2\x86\x91") KEY(UP) NOCHAR(UP)
	PORT_BIT(0x08, 0, KEYBOARD) PORT_NAME("ESC @") KEY(ESC) PORT_CHAR(27) PORT_CHAR('@')
	PORT_BIT(0x10, 0, KEYBOARD) PORT_NAME("\xe2\x86\x92") KEY(RIGHT) NOCHAR(RIGHT)
	PORT_BIT(0x20, 0, KEYBOARD) KEY(BACKSLASH) PORT_CHAR('\\') PORT_CHAR('|')
	PORT_BIT(0x40, 0, KEYBOARD) PORT_NAME("SPACE") KEY(SPACE) PORT_CHAR(' ')
	PORT_BIT(0x80, 0, KEYBOARD) PORT_NAME("\xe2\x86\x93") KEY(DOWN) NOCHAR(DOWN)

	PORT_START("ROW2")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(CLOSEBRACE) PORT_CHAR(']') PORT_CHAR('}')
	PORT_BIT(0x02, 0, KEYBOARD) KEY(Z) PORT_CHAR('z') PORT_CHAR('Z')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(STOP) PORT_CHAR('.') PORT_CHAR('>')
	PORT_BIT(0x08, 0, KEYBOARD) KEY(C) PORT_CHAR('c') PORT_CHAR('C')
	PORT_BIT(0x10, 0, KEYBOARD) KEY(B) PORT_CHAR('b') PORT_CHAR('B')
	PORT_BIT(0x20, 0, KEYBOARD) PORT_NAME("\xc2\xa3 ~") KEY(TILDE) PORT_CHAR(0xa3) PORT_CHAR('~')
	PORT_BIT(0x40, 0, KEYBOARD) KEY(M) PORT_CHAR('m') PORT_CHAR('M')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(QUOTE) PORT_CHAR('\'') PORT_CHAR('"')

	PORT_START("ROW3")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(OPENBRACE) PORT_CHAR('[') PORT_CHAR('{')
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("CAPS LOCK") KEY(CAPSLOCK) NOCHAR(CAPSLOCK)
	PORT_BIT(0x04, 0, KEYBOARD) KEY(K) PORT_CHAR('k') PORT_CHAR('K')
	PORT_BIT(0x08, 0, KEYBOARD) KEY(S) PORT_CHAR('s') PORT_CHAR('S')
	PORT_BIT(0x10, 0, KEYBOARD) KEY(F) PORT_CHAR('f') PORT_CHAR('F')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(EQUALS) PORT_CHAR('=') PORT_CHAR('+')
	PORT_BIT(0x40, 0, KEYBOARD) KEY(G) PORT_CHAR('g') PORT_CHAR('G')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(COLON) PORT_CHAR(';') PORT_CHAR(':')

	PORT_START("ROW4")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(L) PORT_CHAR('l') PORT_CHAR('L')
	PORT_BIT(0x02, 0, KEYBOARD) KEY(3) PORT_CHAR('3') PORT_CHAR('#')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(H) PORT_CHAR('h') PORT_CHAR('H')
	PORT_BIT(0x08, 0, KEYBOARD) KEY(1) PORT_CHAR('1') PORT_CHAR('!')
	PORT_BIT(0x10, 0, KEYBOARD) KEY(A) PORT_CHAR('a') PORT_CHAR('A')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(P) PORT_CHAR('p') PORT_CHAR('P')
	PORT_BIT(0x40, 0, KEYBOARD) KEY(D) PORT_CHAR('d') PORT_CHAR('D')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(J) PORT_CHAR('j') PORT_CHAR('J')

	PORT_START("ROW5")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(9) PORT_CHAR('9') PORT_CHAR('(')
	PORT_BIT(0x02, 0, KEYBOARD) KEY(W) PORT_CHAR('w') PORT_CHAR('W')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(I) PORT_CHAR('i') PORT_CHAR('I')
	PORT_BIT(0x08, 0, KEYBOARD) PORT_NAME("TABULATE") KEY(TAB) PORT_CHAR('\t')
	PORT_BIT(0x10, 0, KEYBOARD) KEY(R) PORT_CHAR('r') PORT_CHAR('R')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(MINUS) PORT_CHAR('-') PORT_CHAR('_')
	PORT_BIT(0x40, 0, KEYBOARD) KEY(Y) PORT_CHAR('y') PORT_CHAR('Y')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(O) PORT_CHAR('o') PORT_CHAR('O')

	PORT_START("ROW6")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(8) PORT_CHAR('8') PORT_CHAR('*')
	PORT_BIT(0x02, 0, KEYBOARD) KEY(2) PORT_CHAR('2') PORT_CHAR('@')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(6) PORT_CHAR('6') PORT_CHAR('^')
	PORT_BIT(0x08, 0, KEYBOARD) KEY(Q) PORT_CHAR('q') PORT_CHAR('Q')
	PORT_BIT(0x10, 0, KEYBOARD) KEY(E) PORT_CHAR('e') PORT_CHAR('E')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(0) PORT_CHAR('0') PORT_CHAR(')')
	PORT_BIT(0x40, 0, KEYBOARD) KEY(T) PORT_CHAR('t') PORT_CHAR('T')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(U) PORT_CHAR('u') PORT_CHAR('U')

	PORT_START("ROW7")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("SHIFT") KEY(LSHIFT) KEY(RSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("CTRL") KEY(LCONTROL) NOCHAR(LCONTROL)
	PORT_BIT(0x04, 0, KEYBOARD) PORT_NAME("ALT") KEY(LALT) KEY(RALT) NOCHAR(LALT)
	PORT_BIT(0x08, 0, KEYBOARD) KEY(X) PORT_CHAR('x') PORT_CHAR('X')
	PORT_BIT(0x10, 0, KEYBOARD) KEY(V) PORT_CHAR('v') PORT_CHAR('V')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(SLASH) PORT_CHAR('/') PORT_CHAR('?')
	PORT_BIT(0x40, 0, KEYBOARD) KEY(N) PORT_CHAR('n') PORT_CHAR('N')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(COMMA) PORT_CHAR(',') PORT_CHAR('<')

	PORT_START("JOY0")
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1) KEY(F4)
	PORT_BIT(0x02, 0, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1) KEY(F1)
	PORT_BIT(0x04, 0, UNUSED)
	PORT_BIT(0x08, 0, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1) KEY(F2)
	PORT_BIT(0x10, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1) KEY(F3)
	PORT_BIT(0x20, 0, BUTTON1) PORT_PLAYER(1) KEY(F5)
	PORT_BIT(0xc0, 0, UNUSED)

	PORT_START("JOY1")
	PORT_BIT(0x01, 0, UNUSED)
	PORT_BIT(0x02, 0, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2) KEY(LEFT)
	PORT_BIT(0x04, 0, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2) KEY(UP)
	PORT_BIT(0x08, 0, UNUSED)
	PORT_BIT(0x10, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2) KEY(RIGHT)
	PORT_BIT(0x20, 0, UNUSED)
	PORT_BIT(0x40, 0, BUTTON1) PORT_PLAYER(2) KEY(SPACE)
	PORT_BIT(0x80, 0, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2) KEY(DOWN)
INPUT_PORTS_END

INPUT_PORTS_START(ql_es)
	PORT_INCLUDE(ql)
	PORT_MODIFY("ROW1")
	PORT_BIT(0x20, 0, KEYBOARD) PORT_NAME("] \xc3\x9c") KEY(BACKSLASH) PORT_CHAR(']') PORT_CHAR(0xfc) PORT_CHAR(0xdc)
	PORT_MODIFY("ROW2")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(CLOSEBRACE) PORT_CHAR('`') PORT_CHAR('^')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(STOP) PORT_CHAR('.') PORT_CHAR('!')
	PORT_BIT(0x20, 0, KEYBOARD) PORT_NAME("[ \xc3\x87") KEY(TILDE) PORT_CHAR('[') PORT_CHAR(0xe7) PORT_CHAR(0xc7)
	PORT_BIT(0x80, 0, KEYBOARD) KEY(QUOTE) PORT_CHAR(';') PORT_CHAR(':')
	PORT_MODIFY("ROW3")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(OPENBRACE) PORT_CHAR('\'') PORT_CHAR('"')
	PORT_BIT(0x80, 0, KEYBOARD) PORT_NAME("\xc3\x91") KEY(COLON) PORT_CHAR(0xf1) PORT_CHAR(0xd1)
	PORT_MODIFY("ROW4")
	PORT_BIT(0x08, 0, KEYBOARD) PORT_NAME("1 \xc2\xa1") KEY(1) PORT_CHAR('1') PORT_CHAR(0xa1)
	PORT_MODIFY("ROW6")
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("2 \xc2\xbf") KEY(2) PORT_CHAR('2') PORT_CHAR(0xbf)
	PORT_BIT(0x04, 0, KEYBOARD) KEY(6) PORT_CHAR('6') PORT_CHAR('/')
	PORT_MODIFY("ROW7")
	PORT_BIT(0x20, 0, KEYBOARD) KEY(SLASH) PORT_CHAR('<') PORT_CHAR('>')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(COMMA) PORT_CHAR(',') PORT_CHAR('?')
INPUT_PORTS_END

INPUT_PORTS_START(ql_de)
	PORT_INCLUDE(ql)
	PORT_MODIFY("ROW0")
	PORT_BIT(0x80, 0, KEYBOARD) KEY(7) PORT_CHAR('7') PORT_CHAR('/')
	PORT_MODIFY("ROW1")
	PORT_BIT(0x20, 0, KEYBOARD) KEY(BACKSLASH) PORT_CHAR('<') PORT_CHAR('>')
	PORT_MODIFY("ROW2")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(CLOSEBRACE) PORT_CHAR('+') PORT_CHAR('*')
	PORT_BIT(0x02, 0, KEYBOARD) KEY(Y) PORT_CHAR('y') PORT_CHAR('Y')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(STOP) PORT_CHAR('.') PORT_CHAR(':')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(TILDE) PORT_CHAR('\\') PORT_CHAR('^')
	PORT_BIT(0x80, 0, KEYBOARD) PORT_NAME("\xc3\x84") KEY(QUOTE) PORT_CHAR(0xe4) PORT_CHAR(0xc4)
	PORT_MODIFY("ROW3")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("\xc3\x9c") KEY(OPENBRACE) PORT_CHAR(0xfc) PORT_CHAR(0xdc)
	PORT_BIT(0x20, 0, KEYBOARD) KEY(EQUALS) PORT_CHAR('#') PORT_CHAR('\'')
	PORT_BIT(0x80, 0, KEYBOARD) PORT_NAME("\xc3\x96") KEY(COLON) PORT_CHAR(0xf6) PORT_CHAR(0xd6)
	PORT_MODIFY("ROW4")
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("3 \xc2\xa3") KEY(3) PORT_CHAR('3') PORT_CHAR(0xa7)
	PORT_MODIFY("ROW5")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(9) PORT_CHAR('9') PORT_CHAR('(')
	PORT_BIT(0x20, 0, KEYBOARD) PORT_NAME("\xc3\x9f ?") KEY(MINUS) PORT_CHAR(0xdf) PORT_CHAR('?')
	PORT_BIT(0x40, 0, KEYBOARD) KEY(Z) PORT_CHAR('z') PORT_CHAR('Z')
	PORT_MODIFY("ROW6")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(8) PORT_CHAR('8') PORT_CHAR('(')
	PORT_BIT(0x02, 0, KEYBOARD) KEY(2) PORT_CHAR('2') PORT_CHAR('"')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(6) PORT_CHAR('6') PORT_CHAR('&')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(0) PORT_CHAR('0') PORT_CHAR('=')
	PORT_MODIFY("ROW7")
	PORT_BIT(0x20, 0, KEYBOARD) KEY(SLASH) PORT_CHAR('-') PORT_CHAR('_')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(COMMA) PORT_CHAR(',') PORT_CHAR(';')
INPUT_PORTS_END

INPUT_PORTS_START(ql_it)
	PORT_INCLUDE(ql)
	PORT_MODIFY("ROW0")
	PORT_BIT(0x04, 0, KEYBOARD) KEY(5) PORT_CHAR('(') PORT_CHAR('5')
	PORT_BIT(0x40, 0, KEYBOARD) KEY(4) PORT_CHAR('\'') PORT_CHAR('4')
	PORT_BIT(0x80, 0, KEYBOARD) PORT_NAME("7 \xc3\xa8") KEY(7) PORT_CHAR('?') PORT_CHAR('7')
	PORT_MODIFY("ROW1")
	PORT_BIT(0x20, 0, KEYBOARD) KEY(BACKSLASH) PORT_CHAR('<') PORT_CHAR('>')
	PORT_MODIFY("ROW2")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(CLOSEBRACE) PORT_CHAR('$') PORT_CHAR('&')
	PORT_BIT(0x02, 0, KEYBOARD) KEY(W) PORT_CHAR('w') PORT_CHAR('W')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(STOP) PORT_CHAR(':') PORT_CHAR('/')
	PORT_BIT(0x20, 0, KEYBOARD) PORT_NAME("* \xc2\xa7") KEY(TILDE) PORT_CHAR('*') PORT_CHAR(0xa7)
	PORT_BIT(0x40, 0, KEYBOARD) KEY(COMMA) PORT_CHAR(',') PORT_CHAR('?')
	PORT_BIT(0x80, 0, KEYBOARD) PORT_NAME("\xc3\xb9 %") KEY(QUOTE) PORT_CHAR(0xf9) PORT_CHAR('%')
	PORT_MODIFY("ROW3")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("\xc3\xac =") KEY(OPENBRACE) PORT_CHAR(0xec) PORT_CHAR('=')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(EQUALS) PORT_CHAR('-') PORT_CHAR('+')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(M) PORT_CHAR('m') PORT_CHAR('M')
	PORT_MODIFY("ROW4")
	PORT_BIT(0x02, 0, KEYBOARD) KEY(3) PORT_CHAR('"') PORT_CHAR('3')
	PORT_BIT(0x08, 0, KEYBOARD) KEY(1) PORT_CHAR('#') PORT_CHAR('1')
	PORT_MODIFY("ROW5")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("\xc3\xa7 9") KEY(9) PORT_CHAR(0xe7) PORT_CHAR('9')
	PORT_BIT(0x02, 0, KEYBOARD) KEY(Z) PORT_CHAR('z') PORT_CHAR('Z')
	PORT_BIT(0x20, 0, KEYBOARD) KEY(MINUS) PORT_CHAR(')') PORT_CHAR('\\')
	PORT_MODIFY("ROW6")
	PORT_BIT(0x01, 0, KEYBOARD) KEY(8) PORT_CHAR('^') PORT_CHAR('8')
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("\xc3\xa9 2") KEY(2) PORT_CHAR(0xe9) PORT_CHAR('2')
	PORT_BIT(0x04, 0, KEYBOARD) KEY(6) PORT_CHAR('_') PORT_CHAR('6')
	PORT_BIT(0x20, 0, KEYBOARD) PORT_NAME("\xc3\xa0 0") KEY(0) PORT_CHAR(0xe0) PORT_CHAR('0')
	PORT_MODIFY("ROW7")
	PORT_BIT(0x20, 0, KEYBOARD) PORT_NAME("\xc3\xb2 !") KEY(SLASH) PORT_CHAR(0xf2) PORT_CHAR('!')
	PORT_BIT(0x80, 0, KEYBOARD) KEY(COLON) PORT_CHAR(';') PORT_CHAR('.')
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NOCHAR

/* ----- machine configurations ----- */

static const zx8302_interface ql_zx8302_intf =
{
	32768,
	"mdv1", "mdv2",
	DEVCB_CPU_INPUT_LINE("ic18", 2),
	DEVCB_LINE(ql_baudx4_w),
	DEVCB_LINE(ql_comdata_w)
};

// Places the ZX8301 between the 68008 and the screen RAM: it takes the CPU's accesses, fetches and
// stores bytes through ql_ram_r and ql_ram_w, and passes its vertical sync on to the ZX8302. The
// tags must match the devices in ql_machine_config.
static const zx8301_interface ql_zx8301_intf =
{
	"ic18",
	"screen",
	DEVCB_MEMORY_HANDLER("ic18", ADDRESS_SPACE_PROGRAM, ql_ram_r),
	DEVCB_MEMORY_HANDLER("ic18", ADDRESS_SPACE_PROGRAM, ql_ram_w),
	DEVCB_DEVICE_LINE("ic23", zx8302_vsync_w)
};

// None of the drives' output lines is connected. Both drives are 5.25-inch, double sided and with
// 80 tracks, and accept the default list of disk image formats.
static const floppy_config ql_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                            FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

// The base for every machine in this driver; the US, Tonto and MegaOPD configurations include it
// and change only the screen or the RAM sizes. The tags are used by name in ql_machine_start, in
// the address maps and in the two chip interfaces, so they have to be renamed everywhere at once.
// Each RAM size in the option list other than 896K has a matching case in ql_machine_start.
MCONFIG_START(ql_machine_config)
	MCONFIG_DRIVER_DATA(ql_state::alloc)

	MCONFIG_CPU_ADD("ic18", m68008_get_info, QL_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ql_mem)
	MCONFIG_CPU_ADD("ic24", i8749_get_info, QL_IPC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ipc_io)

	MCONFIG_MACHINE_START(ql_machine_start)

	MCONFIG_DEVICE_ADD("ic23", ZX8302, 15000000)
	MCONFIG_DEVICE_CONFIG(ql_zx8302_intf)
	MCONFIG_DEVICE_ADD("mdv1", MICRODRIVE, 0)
	MCONFIG_DEVICE_ADD("mdv2", MICRODRIVE, 0)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(QL_FRAME_ATTOSECONDS)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(960, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(zx8301_palette_init)
	MCONFIG_VIDEO_UPDATE(ql_video_update)

	MCONFIG_DEVICE_ADD("ic22", ZX8301, 15000000)
	MCONFIG_DEVICE_CONFIG(ql_zx8301_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_QUICKLOAD_ADD("quickload", ql_quickload_load, "bas", 0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(ql_cart_load)

	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", ql_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", ql_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS("192K,256K,384K,640K,896K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(ql_us_machine_config)
	MCONFIG_INCLUDE(ql_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_SCREEN_SIZE(960, 262)
MCONFIG_END

MCONFIG_START(tonto_machine_config)
	MCONFIG_INCLUDE(ql_machine_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS("256K")
MCONFIG_END

MCONFIG_START(megaopd_machine_config)
	MCONFIG_INCLUDE(ql_machine_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: every file is marked as having no
// known good dump, so that a file found under the name is loaded with a
// warning.
#define QL_IPC \
	ROM_REGION(0x800, "ic24", ROMREGION_ERASE00) \
	ROM_LOAD("ipc8049.ic24", 0x0000, 0x0800, NO_DUMP)
#define QL_PAIR(ic33, ic34) \
	ROM_LOAD(ic33, 0x0000, 0x8000, NO_DUMP) \
	ROM_LOAD(ic34, 0x8000, 0x4000, NO_DUMP)
#define QL_BIOS_PAIR(n, ic33, ic34) \
	ROMX_LOAD(ic33, 0x0000, 0x8000, NO_DUMP, ROM_BIOS(n)) \
	ROMX_LOAD(ic34, 0x8000, 0x4000, NO_DUMP, ROM_BIOS(n))
#define QL_ROMSET(set, ic33, ic34) \
	ROM_START(set) \
		ROM_REGION(0x400000, "ic18", ROMREGION_ERASE00) \
		QL_PAIR(ic33, ic34) \
		QL_IPC \
	ROM_END

ROM_START(ql)
	ROM_REGION(0x400000, "ic18", ROMREGION_ERASE00)
	ROM_SYSTEM_BIOS(0, "default", "v1.10 (JS)")
	QL_BIOS_PAIR(1, "ql.js 0000.ic33", "ql.js 8000.ic34")
	ROM_SYSTEM_BIOS(1, "tb", "v1.0? (TB)")
	QL_BIOS_PAIR(2, "tb.ic33", "tb.ic34")
	ROM_SYSTEM_BIOS(2, "jm", "v1.03 (JM)")
	QL_BIOS_PAIR(3, "ql.jm 0000.ic33", "ql.jm 8000.ic34")
	ROM_SYSTEM_BIOS(3, "ah", "v1.02 (AH)")
	ROMX_LOAD("ah.ic33.1", 0x0000, 0x4000, NO_DUMP, ROM_BIOS(4))
	ROMX_LOAD("ah.ic33.2", 0x4000, 0x4000, NO_DUMP, ROM_BIOS(4))
	ROMX_LOAD("ah.ic34", 0x8000, 0x4000, NO_DUMP, ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "pm", "v1.01 (PM)")
	QL_BIOS_PAIR(5, "pm.ic33", "pm.ic34")
	ROM_SYSTEM_BIOS(5, "fb", "v1.00 (FB)")
	QL_BIOS_PAIR(6, "fb.ic33", "fb.ic34")
	ROM_SYSTEM_BIOS(6, "tyche", "v2.05 (Tyche)")
	ROMX_LOAD("tyche.rom", 0x0000, 0x10000, NO_DUMP, ROM_BIOS(7))
	ROM_SYSTEM_BIOS(7, "min189", "Minerva v1.89")
	ROMX_LOAD("minerva.rom", 0x0000, 0xc000, NO_DUMP, ROM_BIOS(8))
	QL_IPC
ROM_END

QL_ROMSET(ql_us, "jsu.ic33", "jsu.ic34")
QL_ROMSET(ql_es, "mge.ic33", "mge.ic34")
QL_ROMSET(ql_fr, "mgf.ic33", "mgf.ic34")
QL_ROMSET(ql_it, "mgi.ic33", "mgi.ic34")
QL_ROMSET(ql_se, "mgs.ic33", "mgs.ic34")
QL_ROMSET(ql_gr, "efp.ic33", "efp.ic34")

ROM_START(ql_de)
	ROM_REGION(0x400000, "ic18", ROMREGION_ERASE00)
	ROM_SYSTEM_BIOS(0, "default", "v1.10 (MG)")
	QL_BIOS_PAIR(1, "mgg.ic33", "mgg.ic34")
	ROM_SYSTEM_BIOS(1, "mf", "v1.14 (MF)")
	QL_BIOS_PAIR(2, "mf.ic33", "mf.ic34")
	ROM_SYSTEM_BIOS(2, "ultramg", "Ultrasoft")
	ROMX_LOAD("ultramg.rom", 0x0000, 0xc000, NO_DUMP, ROM_BIOS(3))
	QL_IPC
ROM_END

ROM_START(ql_dk)
	ROM_REGION(0x400000, "ic18", ROMREGION_ERASE00)
	QL_PAIR("mgd.ic33", "mgd.ic34")
	ROM_LOAD("extra.rom", 0x1c000, 0x4000, NO_DUMP)
	QL_IPC
ROM_END

#define TONTO_ROMS \
	ROM_REGION(0x400000, "ic18", ROMREGION_ERASE00) \
	ROM_LOAD("bios-1.rom", 0x00000, 0x8000, NO_DUMP) \
	ROM_LOAD("bios-2.rom", 0x08000, 0x8000, NO_DUMP) \
	ROM_LOAD("bios-3.rom", 0x10000, 0x8000, NO_DUMP) \
	ROM_LOAD("bios-4.rom", 0x18000, 0x8000, NO_DUMP) \
	ROM_REGION(0x10000, "i8051", ROMREGION_ERASE00) \
	ROM_LOAD("8051-1.rom", 0x0000, 0x10000, NO_DUMP) \
	ROM_REGION(0x10000, "tms5220", ROMREGION_ERASE00) \
	ROM_LOAD("tms5220.rom", 0x0000, 0x4000, NO_DUMP) \
	ROM_REGION(0x400000, "rompack", ROMREGION_ERASE00) \
	ROM_LOAD("rompack-1.rom", 0x00000, 0x8000, NO_DUMP) \
	ROM_LOAD("rompack-2.rom", 0x08000, 0x8000, NO_DUMP) \
	ROM_LOAD("rompack-3.rom", 0x10000, 0x8000, NO_DUMP) \
	ROM_LOAD("rompack-4.rom", 0x18000, 0x8000, NO_DUMP) \
	ROM_LOAD("rompack-5.rom", 0x20000, 0x8000, NO_DUMP) \
	/* no IPC dump: its internal ROM reads as zeros */ \
	ROM_REGION(0x800, "ic24", ROMREGION_ERASE00)

ROM_START(tonto)
	TONTO_ROMS
ROM_END

ROM_START(megaopd)
	TONTO_ROMS
ROM_END

#undef QL_IPC
#undef QL_PAIR
#undef QL_BIOS_PAIR
#undef QL_ROMSET
#undef TONTO_ROMS

/* ----- system drivers ----- */

#define QL_SOURCE "src/drux/drivers/ql.cpp"
#define QL_DRIVER(name, parent, year, maker, description, config, keys, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { QL_SOURCE, parent, #name, description, year, maker, config, \
	                                    INPUT_PORTS_NAME(keys), nullptr, ROM_NAME(name), nullptr, flags };
#define QL_SAVE    GAME_SUPPORTS_SAVE
#define QL_BROKEN  GAME_NOT_WORKING
#define QL_SINCLAIR "Sinclair Research Ltd"

QL_DRIVER(ql,      "0",     "1984", QL_SINCLAIR, "QL (UK)",        ql_machine_config,    ql,    QL_SAVE)
QL_DRIVER(ql_us,   "ql",    "1985", QL_SINCLAIR, "QL (USA)",       ql_us_machine_config, ql,    QL_SAVE)
QL_DRIVER(ql_es,   "ql",    "1985", QL_SINCLAIR, "QL (Spain)",     ql_machine_config,    ql_es, QL_SAVE)
QL_DRIVER(ql_fr,   "ql",    "1985", QL_SINCLAIR, "QL (France)",    ql_machine_config,    ql,    QL_BROKEN)
QL_DRIVER(ql_de,   "ql",    "1985", QL_SINCLAIR, "QL (Germany)",   ql_machine_config,    ql_de, QL_SAVE)
QL_DRIVER(ql_it,   "ql",    "1985", QL_SINCLAIR, "QL (Italy)",     ql_machine_config,    ql_it, QL_SAVE)
QL_DRIVER(ql_se,   "ql",    "1985", QL_SINCLAIR, "QL (Sweden)",    ql_machine_config,    ql,    QL_BROKEN)
QL_DRIVER(ql_dk,   "ql",    "1985", QL_SINCLAIR, "QL (Denmark)",   ql_machine_config,    ql,    QL_BROKEN)
QL_DRIVER(ql_gr,   "ql",    "1985", QL_SINCLAIR, "QL (Greece)",    ql_machine_config,    ql,    QL_SAVE)
QL_DRIVER(tonto,   "0",     "1984", "British Telecom Business Systems", "Merlin M1800 Tonto", tonto_machine_config, ql, QL_BROKEN)
QL_DRIVER(megaopd, "tonto", "1986", "International Computer Limited", "MegaOPD (USA)", megaopd_machine_config, ql, QL_BROKEN)
