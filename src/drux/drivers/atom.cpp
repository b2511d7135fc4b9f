// atom.cpp - the Acorn Atom and the Atom with its EPROM box: address maps,
// keyboard, machine configurations, ROM sets and records, with their glue:
// the 8255's keyboard, cassette, speaker and video mode, the MC6847's data
// input, the 6522's printer port, the 8271's NMI, the EPROM box, the "atm"
// quickload and the cartridges.
#include "drux/drivers/atom.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/atom_tap.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/i8271.h"
#include "drux/video/m6847.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Line numbers for cpu_queue_input_line. The 8271 pulses the first, and the BREAK key holds the
// second for as long as it is down.
constexpr int CPU_NMI_LINE = 32, CPU_RESET_LINE = 33;

// Goes through the device's machine, so it serves a handler of whichever device is calling, the
// 2400 Hz timer and the screen included.
atom_state *state_of(running_device *device) { return atom_get_state(device->machine); }

/* ----- 8255: keyboard, cassette, speaker and video mode ----- */

void ppi_pa_w(running_device *device, uint32_t, uint8_t data)
{
	// The low nibble selects the keyboard row that ppi_pb_r reads next, and the high nibble sets
	// four VDG mode pins. One write does both, so a program scanning the keyboard has to repeat
	// the current mode bits with each row number.
	atom_state *s = state_of(device);
	s->keylatch = data & 0x0f;
	m6847_set_mode_bit6(s->mc6847, (data >> 4) & 1);   // A/G
	m6847_set_mode_bit2(s->mc6847, (data >> 5) & 1);   // GM0
	m6847_set_mode_bit1(s->mc6847, (data >> 6) & 1);   // GM1
	m6847_set_mode_bit0(s->mc6847, (data >> 7) & 1);   // GM2
}

// Keys read active low. A row supplies bits 0-5 and has its unused bits at 1, while KEY10 supplies
// CTRL in bit 6 and SHIFT in bit 7 with 1s below, so the AND merges the two. With row 3 latched
// and D and SHIFT held, 0xF7 & 0x7F gives 0x77.
uint8_t ppi_pb_r(running_device *device, uint32_t)
{
	static const char *const rows[10] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4",
		                                  "KEY5", "KEY6", "KEY7", "KEY8", "KEY9" };
	atom_state *s = state_of(device);
	const uint8_t modifiers = uint8_t(input_port_read(device->machine, "KEY10"));
	// The latch can hold 10 to 15, for which there is no row. Those values read as no key pressed
	// but still show CTRL and SHIFT, and the test keeps the index inside rows[].
	if (s->keylatch < 10)
		return uint8_t(input_port_read(device->machine, rows[s->keylatch]) & modifiers);
	return modifiers;
}

// Builds the input half of port C: bit 4 is the flip-flop that atom_timer_2400hz turns, bit 5 the
// tape, bit 6 REPT and bit 7 the VDG's field sync. The low nibble belongs to ppi_pc_w and reads as
// 0 here.
uint8_t ppi_pc_r(running_device *device, uint32_t)
{
	atom_state *s = state_of(device);
	uint8_t data = 0;
	if (s->hz2400)
		data |= 0x10;
	// The tape signal becomes one bit by its sign: a sample above zero reads as 1, while silence
	// at exactly 0.0 or a missing cassette reads as 0.
	if (s->cassette != nullptr && cassette_input(s->cassette) > 0.0)
		data |= 0x20;
	// REPT is active low like the other keys, so bit 6 is set while the key is up.
	if (input_port_read(device->machine, "RPT") & 1)
		data |= 0x40;
	if (m6847_get_fs(s->mc6847))
		data |= 0x80;
	return data;
}

// The output half of port C. Bits 0 and 1 are only stored: the tape level changes at the next tick
// of atom_timer_2400hz, which reads them. The speaker (bit 2) and CSS (bit 3) follow at once.
void ppi_pc_w(running_device *device, uint32_t, uint8_t data)
{
	atom_state *s = state_of(device);
	s->pc0 = data & 1;
	s->pc1 = (data >> 1) & 1;
	speaker_level_w(s->speaker, (data >> 2) & 1);
	m6847_set_mode_bit7(s->mc6847, (data >> 3) & 1);   // CSS
}

// Port A is output only and port B input only. Port C has both a read and a write handler, because
// its high nibble comes in and its low nibble goes out.
const i8255a_interface atom_ppi_intf = { DEVCB_NULL, DEVCB_HANDLER(ppi_pb_r), DEVCB_HANDLER(ppi_pc_r),
	                                     DEVCB_HANDLER(ppi_pa_w), DEVCB_NULL, DEVCB_HANDLER(ppi_pc_w) };

// Each tick the cassette gets +1.0 while the output is enabled, unless the
// 2400 Hz tone is selected and the flip-flop is low; then the flip-flop turns.
void atom_timer_2400hz(running_device *timer, void *, int32_t)
{
	// With pc0 set and pc1 clear the level stays at +1.0; with both set it alternates between +1.0
	// and -1.0 from tick to tick; with pc0 clear it stays at -1.0. The flip-flop turns in all
	// three cases, because ppi_pc_r shows it to programs whether or not the tape is in use.
	atom_state *s = state_of(timer);
	s->cassette_level = (s->pc0 && !(s->pc1 && s->hz2400 == 0)) ? 1.0 : -1.0;
	if (s->cassette != nullptr)
		cassette_output(s->cassette, s->cassette_level);
	s->hz2400 ^= 1;
}

/* ----- MC6847: a byte's bit 6 chooses semigraphics, bit 7 inverse ----- */

uint8_t vdg_data_r(running_device *device, uint32_t offset)
{
	// The mode pins are set on every fetch, so each byte on the screen picks its own character set
	// and inversion. Bit 6 drives A/S and INT/EXT together. The modulo keeps the offset inside the
	// 6K at 8000-97FF: an offset of 0x1800 reads 8000 again.
	atom_state *s = state_of(device);
	const uint8_t data = s->video_ram[offset % 0x1800];
	m6847_set_mode_bit5(device, (data >> 6) & 1);   // A/S
	m6847_set_mode_bit3(device, (data >> 6) & 1);   // INT/EXT
	m6847_set_mode_bit4(device, (data >> 7) & 1);   // INV
	return data;
}

// Only the data input is connected. Programs learn of field sync by polling bit 7 of port C, and
// the mode pins are set from the 8255 handlers and vdg_data_r.
const m6847_interface atom_vdg_intf = { DEVCB_HANDLER(vdg_data_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                    DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// The VDG does all the drawing, and its result is passed on as the screen's update flags.
uint32_t atom_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return uint32_t(m6847_video_update(state_of(screen)->mc6847, bitmap, cliprect));
}

/* ----- 6522: the printer ----- */

uint8_t printer_busy_r(running_device *device, uint32_t)
{
	// Busy appears in bit 7 alone. With no printer device the bit is 0, so a program waiting for
	// the printer does not hang.
	running_device *printer = machine_find_device(device->machine, "centronics");
	return printer != nullptr && centronics_busy_r(printer) ? 0x80 : 0x00;
}

// Bit 7 of the port is the busy input, so a character has seven bits: 0xC1 goes to the printer as
// 0x41.
void printer_data_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *printer = machine_find_device(device->machine, "centronics");
	if (printer != nullptr)
		centronics_data_w(printer, 0, data & 0x7f);
}

const via6522_interface atom_via_intf = { DEVCB_HANDLER(printer_busy_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(printer_data_w), DEVCB_NULL,
	                                      DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// A line from the printer drives CA1 of the 6522, found by its tag "ic1".
const centronics_interface atom_centronics_config = { 0, DEVCB_DEVICE_LINE("ic1", via_ca1_w), DEVCB_NULL,
	                                                  DEVCB_NULL };

/* ----- 8271: each rise of its interrupt is an NMI ----- */

void atom_8271_interrupt(running_device *device, int state)
{
	// The previous level is compared first and stored last. A line that stays high therefore gives
	// one NMI, and it must fall before it can give another.
	atom_state *s = state_of(device);
	if (state && !s->previous_i8271_int)
		cpu_queue_input_line(s->maincpu, CPU_NMI_LINE, PULSE_LINE);
	s->previous_i8271_int = state;
}

// The drive tags here must match the floppy drives added in atom_machine_config.
const i8271_interface atom_8271_intf = { DEVCB_LINE(atom_8271_interrupt), DEVCB_NULL, { "floppy0", "floppy1" } };

const floppy_config atom_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                       FLOPPY_STANDARD_5_25_SSDD40, floppy_options_default, 0 };

/* ----- the BREAK key holds the CPU in reset ----- */

void trigger_reset(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	// The key is active low: newval has bit 0 clear while BREAK is down, which asserts reset, and
	// set once it is released, which lets the CPU run. The null test covers a change that arrives
	// before atom_machine_start has found the CPU.
	running_machine *machine = field->port->machine;
	atom_state *s = atom_get_state(machine);
	if (s->maincpu != nullptr)
		cpu_queue_input_line(s->maincpu, CPU_RESET_LINE, (newval & 1) ? CLEAR_LINE : ASSERT_LINE);
}

/* ----- machine start ----- */

void atom_machine_start(running_machine *machine)
{
	atom_state *s = atom_get_state(machine);
	uint8_t *rom = memory_region_base(machine, "ic22");
	for (int i = 8; i < 12; i++)
		rom[i] = uint8_t(random_next(machine));
	// The handlers use these pointers instead of looking the devices up on each access. The
	// cassette is tested for null where it is used, but the VDG and the speaker are not, so a
	// configuration built on this one must keep "ic31" and "speaker".
	s->maincpu = machine_find_device(machine, "ic22");
	s->mc6847 = machine_find_device(machine, "ic31");
	s->cassette = machine_find_device(machine, "cassette");
	s->speaker = machine_find_device(machine, "speaker");
}

// Points the A000-AFFF window at one of sixteen 4K slots in region "a000". With the latch at 3 the
// window shows offset 0x3000, where atom_cart_load puts socket "a3". It has to run after each
// change of the latch, since the bank does not follow s->eprom by itself.
void eprom_map(running_machine *machine)
{
	atom_state *s = atom_get_state(machine);
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "a000") + 0x1000 * s->eprom);
}

// The bank needs a first pointer before the CPU reads A000; later ones come from atom_eprom_box_w.
void atomeb_machine_start(running_machine *machine)
{
	atom_machine_start(machine);
	eprom_map(machine);
}

/* ----- quickload and cartridges ----- */

int atom_atm_load(running_device *image, const char *, int file_size)
{
	// An ATM file is a 22-byte header and then the data: a 16-byte name, then the start address,
	// run address and size as little-endian words. Each check fails with 1 before memory or the
	// CPU is touched, so a refused file leaves the running program as it was.
	running_machine *machine = image->machine;
	if (file_size < 22)
	{
		logerror("ATM: a header needs 22 bytes; the file has %d\n", file_size);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the ATM header is cut short");
		return 1;
	}
	uint8_t header[22];
	if (image_file_read(image, header, 22) != 22)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the ATM header is cut short");
		return 1;
	}
	// The name may fill all 16 bytes with no terminator, so the copy has room for one.
	char name[17];
	std::memcpy(name, header, 16);
	name[16] = '\0';
	const uint32_t start = header[16] | (header[17] << 8);
	const uint32_t run = header[18] | (header[19] << 8);
	const uint32_t size = header[20] | (header[21] << 8);
	logerror("ATM filename: %s\n", name);
	logerror("ATM start address: %04x\n", start);
	logerror("ATM run address: %04x\n", run);
	logerror("ATM size: %04x\n", size);
	// The subtraction cannot wrap, because files shorter than 22 bytes were refused above. Bytes
	// beyond the stated size are ignored.
	if (uint32_t(file_size) - 22 < size)
	{
		logerror("ATM: the header gives %04x bytes, the file holds %04x\n", size, uint32_t(file_size) - 22);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the ATM data is shorter than its header says");
		return 1;
	}
	// A block may end exactly at the top of memory: FF00 plus 0x100 bytes gives 0x10000 and
	// passes, and one byte more is refused. The sum is formed in 32 bits, so it does not wrap.
	if (start + size > 0x10000)
	{
		logerror("ATM: %04x bytes from %04x run past FFFF\n", size, start);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the ATM data runs past the end of memory");
		return 1;
	}
	// The data is read whole into a buffer first, so a failed read cannot leave half a program in
	// memory. A size of 0 skips the read and still sets the run address.
	std::vector<uint8_t> data(size);
	if (size != 0 && image_file_read(image, data.data(), size) != size)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	atom_state *s = atom_get_state(machine);
	// The bytes go through the CPU's program space, so the address map decides what each write
	// reaches.
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	for (uint32_t i = 0; i < size; i++)
		memory_write_byte_8le(space, start + i, data[i]);
	// Execution continues at the run address, which need not lie inside the loaded block.
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + REG_GENPC, run);
	return 0;
}

// A 4K ROM image: "cart" and "a0"-"af" go to region "a000", "e0" and "e1"
// to "e000", at 0x1000 x slot. An empty or longer file is refused.
int atom_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	const char *tag = dynstr_text(&image->tag);
	const char *region = "a000";
	uint32_t slot = 0;
	if (std::strcmp(tag, "cart") != 0)
	{
		if (tag[0] == 'e')
			region = "e000";
		// The second character of the tag is a hex digit: "a7" gives slot 7, "af" slot 15 and "e1"
		// slot 1 of "e000", at offset 0x1000.
		const char digit = tag[1];
		slot = uint32_t(digit >= 'a' ? digit - 'a' + 10 : digit - '0');
	}
	uint8_t *base = memory_region_base(machine, region);
	const uint32_t room = memory_region_size(machine, region);
	const uint64_t size = image_file_length(image);
	// The last test keeps the whole slot inside its region. The plain Atom's "a000" has room for
	// slot 0 only, the EPROM box's for slots 0 to 15.
	if (size == 0 || size > 0x1000 || 0x1000 * (slot + 1) > room)
	{
		logerror("atom: a cartridge of %llu bytes in %s; a slot takes 1 to 4096\n", (unsigned long long)size, tag);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "a cartridge holds 1 to 4096 bytes");
		return 1;
	}
	if (image_file_read(image, base + 0x1000 * slot, uint32_t(size)) != size)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "short read of the cartridge");
		return 1;
	}
	return 0;
}

} // anonymous namespace

// Reads back the slot number last written, with the high nibble 0.
uint8_t atom_eprom_box_r(address_space *space, offs_t)
{
	return uint8_t(atom_get_state(space->machine)->eprom);
}

void atom_eprom_box_w(address_space *space, offs_t, uint8_t data)
{
	// Four bits give slots 0 to 15, which is just what the 64K region "a000" holds, so the bank
	// pointer cannot leave it.
	atom_get_state(space->machine)->eprom = data & 0x0f;
	eprom_map(space->machine);
}

/* ----- address maps ----- */

// clang-format off
#define ATOM_MAP_LOW \
	AM_RANGE(0x0000, 0x09ff) AM_RAM \
	AM_RANGE(0x0a00, 0x0a03) AM_MIRROR(0x1f8) AM_DEVREADWRITE("ic13", i8271_r, i8271_w) \
	AM_RANGE(0x0a04, 0x0a04) AM_MIRROR(0x1f8) AM_DEVREADWRITE("ic13", i8271_data_r, i8271_data_w) \
	AM_RANGE(0x0a05, 0x7fff) AM_RAM \
	AM_RANGE(0x8000, 0x97ff) AM_RAM AM_BASE_MEMBER(atom_state, video_ram) \
	AM_RANGE(0x9800, 0x9fff) AM_RAM
// Both maps share this part and fill A000-AFFF themselves. The mirrors repeat the 8255 up to B3FF
// and the 6522 up to BBFF, which leaves BFFF free for the EPROM box's latch. Region "ic22" starts
// at C000, so its offset 0x3000, the second half of abasic.ic20, appears at F000, and the 6502
// finds its vectors there.
#define ATOM_MAP_HIGH \
	AM_RANGE(0xb000, 0xb003) AM_MIRROR(0x3fc) AM_DEVREADWRITE("ic25", i8255a_r, i8255a_w) \
	AM_RANGE(0xb800, 0xb80f) AM_MIRROR(0x3f0) AM_DEVREADWRITE("ic1", via_r, via_w) \
	AM_RANGE(0xc000, 0xffff) AM_ROM AM_REGION("ic22", 0)

// The plain Atom has one fixed 4K ROM at A000. The EPROM box's map puts "bank1" there instead and
// drops writes to it.
static ADDRESS_MAP_START(atom_mem, ADDRESS_SPACE_PROGRAM, 8)
	ATOM_MAP_LOW
	AM_RANGE(0xa000, 0xafff) AM_ROM AM_REGION("a000", 0)
	ATOM_MAP_HIGH
ADDRESS_MAP_END

static ADDRESS_MAP_START(atomeb_mem, ADDRESS_SPACE_PROGRAM, 8)
	ATOM_MAP_LOW
	AM_RANGE(0xa000, 0xafff) AM_READ_BANK("bank1") AM_WRITENOP
	ATOM_MAP_HIGH
	AM_RANGE(0xbfff, 0xbfff) AM_READWRITE(atom_eprom_box_r, atom_eprom_box_w)
ADDRESS_MAP_END
// clang-format on

#undef ATOM_MAP_LOW
#undef ATOM_MAP_HIGH

/* ----- input ports ----- */

#define AKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define ANONE(mask)            PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(atom)
	PORT_START("KEY0")
	ANONE(0xc1) AKEY(0x02, "3 #", 3) AKEY(0x04, "- =", MINUS) AKEY(0x08, "G", G) AKEY(0x10, "Q", Q) AKEY(0x20, "ESC", TILDE)
	PORT_START("KEY1")
	ANONE(0xc1) AKEY(0x02, "2 \"", 2) AKEY(0x04, ", <", COMMA) AKEY(0x08, "F", F) AKEY(0x10, "P", P) AKEY(0x20, "Z", Z)
	PORT_START("KEY2")
	ANONE(0xc0) AKEY(0x01, "\xe2\x87\x95", UP) AKEY(0x02, "1 !", 1) AKEY(0x04, "; +", COLON) AKEY(0x08, "E", E)
	AKEY(0x10, "O", O) AKEY(0x20, "Y", Y)
	PORT_START("KEY3")
	ANONE(0xc0) AKEY(0x01, "\xe2\x87\x94", RIGHT) AKEY(0x02, "0", 0) AKEY(0x04, ": *", QUOTE) AKEY(0x08, "D", D)
	AKEY(0x10, "N", N) AKEY(0x20, "X", X)
	PORT_START("KEY4")
	ANONE(0xc0) AKEY(0x01, "LOCK", CAPSLOCK) AKEY(0x02, "DELETE", BACKSPACE) AKEY(0x04, "9 )", 9) AKEY(0x08, "C", C)
	AKEY(0x10, "M", M) AKEY(0x20, "W", W)
	PORT_START("KEY5")
	ANONE(0xc0) AKEY(0x01, "\xe2\x86\x91", EQUALS) AKEY(0x02, "COPY", END) AKEY(0x04, "8 (", 8) AKEY(0x08, "B", B)
	AKEY(0x10, "L", L) AKEY(0x20, "V", V)
	PORT_START("KEY6")
	ANONE(0xc0) AKEY(0x01, "]", CLOSEBRACE) AKEY(0x02, "RETURN", ENTER) AKEY(0x04, "7 '", 7) AKEY(0x08, "A", A)
	AKEY(0x10, "K", K) AKEY(0x20, "U", U)
	PORT_START("KEY7")
	ANONE(0xc2) AKEY(0x01, "\\", BACKSLASH) AKEY(0x04, "6 &", 6) AKEY(0x08, "@", BACKSLASH2) AKEY(0x10, "J", J)
	AKEY(0x20, "T", T)
	PORT_START("KEY8")
	ANONE(0xc2) AKEY(0x01, "[", OPENBRACE) AKEY(0x04, "5 %", 5) AKEY(0x08, "/ ?", SLASH) AKEY(0x10, "I", I)
	AKEY(0x20, "S", S)
	PORT_START("KEY9")
	ANONE(0xc2) AKEY(0x01, "SPACE", SPACE) AKEY(0x04, "4 $", 4) AKEY(0x08, ". >", STOP) AKEY(0x10, "H", H)
	AKEY(0x20, "R", R)
	PORT_START("KEY10")
	ANONE(0x3f) AKEY(0x40, "CTRL", LCONTROL) AKEY(0x80, "SHIFT", LSHIFT)
	PORT_START("RPT")
	AKEY(0x01, "REPT", LALT)
	PORT_START("BRK")
	AKEY(0x01, "BREAK", ESC) PORT_CHANGED(trigger_reset, 0)
	PORT_START("ECONET")
INPUT_PORTS_END
// clang-format on

#undef AKEY
#undef ANONE

/* ----- machine configurations ----- */

static const cassette_config atom_cassette_config =
{
	atom_cassette_formats,
	nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

// The tag is more than a name: atom_cart_load works out region and slot from its text, so a new
// socket must be "cart" or a letter and a hex digit. An empty socket is allowed and reads as the
// FF its region is filled with.
#define ATOM_CART(tag) \
	MCONFIG_CARTSLOT_ADD(tag) \
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(atom_cart_load)

// The tags here are what the state, the address maps and the interfaces look devices up by, so
// renaming one means changing it there too. The EPROM box's configuration includes this one, then
// replaces the address map and machine start and swaps "cart" for sockets "a0"-"af", "e0" and
// "e1".
MCONFIG_START(atom_machine_config)
	MCONFIG_DRIVER_DATA(atom_state::alloc)

	MCONFIG_CPU_ADD("ic22", m65c02_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, atom_mem)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(atom_machine_start)

	// The MC6847 draws 32-bit pixels.
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_VIDEO_UPDATE(atom_video_update)
	MCONFIG_M6847_ADD("ic31", atom_vdg_intf)
	MCONFIG_M6847_VARIANT(M6847_VARIANT_PAL)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_TIMER_ADD_PERIODIC("hz2400", atom_timer_2400hz, 416146483562LL)

	MCONFIG_DEVICE_ADD("ic1", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(atom_via_intf)
	MCONFIG_DEVICE_ADD("ic25", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(atom_ppi_intf)
	MCONFIG_I8271_ADD("ic13", atom_8271_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", atom_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", atom_floppy_config)
	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", atom_centronics_config)
	MCONFIG_CASSETTE_ADD("cassette", atom_cassette_config)
	MCONFIG_QUICKLOAD_ADD("quickload", atom_atm_load, "atm", 0)
	ATOM_CART("cart")

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K,6K,8K,10K,12K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(atomeb_machine_config)
	MCONFIG_INCLUDE(atom_machine_config)
	MCONFIG_DEVICE_MODIFY("ic22")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, atomeb_mem)
	MCONFIG_MACHINE_START(atomeb_machine_start)
	MCONFIG_DEVICE_REMOVE("cart")
	ATOM_CART("a0") ATOM_CART("a1") ATOM_CART("a2") ATOM_CART("a3") ATOM_CART("a4") ATOM_CART("a5")
	ATOM_CART("a6") ATOM_CART("a7") ATOM_CART("a8") ATOM_CART("a9") ATOM_CART("aa") ATOM_CART("ab")
	ATOM_CART("ac") ATOM_CART("ad") ATOM_CART("ae") ATOM_CART("af") ATOM_CART("e0") ATOM_CART("e1")
MCONFIG_END

#undef ATOM_CART

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
#define ATOM_ROMS \
	ROM_REGION(0x4000, "ic22", 0) \
	ROM_LOAD("abasic.ic20", 0x0000, 0x1000, NO_DUMP) \
	ROM_CONTINUE(0x3000, 0x1000) \
	ROM_LOAD("afloat.ic21", 0x1000, 0x1000, NO_DUMP) \
	ROM_LOAD("dosrom.u15", 0x2000, 0x1000, NO_DUMP)

ROM_START(atom)
	ATOM_ROMS
	ROM_REGION(0x1000, "a000", ROMREGION_ERASEFF)
ROM_END

ROM_START(atomeb)
	ATOM_ROMS
	ROM_REGION(0x10000, "a000", ROMREGION_ERASEFF)
	ROM_REGION(0x2000, "e000", ROMREGION_ERASEFF)
ROM_END

#undef ATOM_ROMS

/* ----- system drivers ----- */

extern const game_driver driver_atom;
const game_driver driver_atom = { "src/drux/drivers/atom.cpp", "0", "atom", "Atom", "1979", "Acorn",
	                              atom_machine_config, INPUT_PORTS_NAME(atom), nullptr, ROM_NAME(atom), nullptr, 0 };
// A const object at namespace scope is private to its file in C++ unless it is first declared
// extern, so this line lets other files refer to the driver.
extern const game_driver driver_atomeb;
// Names "atom" as its parent and shares its input ports, but has its own ROM set with the larger
// "a000" region that the sixteen slots need.
const game_driver driver_atomeb = { "src/drux/drivers/atom.cpp", "atom", "atomeb", "Atom with Eprom Box", "1979",
	                                "Acorn", atomeb_machine_config, INPUT_PORTS_NAME(atom), nullptr,
	                                ROM_NAME(atomeb), nullptr, 0 };
