// vtech1.cpp - the VTech Laser 110, 200, 210 and 310 and their rebadged
// versions: a Z80, 2 KB of video RAM shown by an MC6847, the keyboard and an
// output latch at 6800-6FFF, a 1-bit speaker, the tape, a printer port, two
// joysticks, the bit-level floppy interface, RAM expansions banked above
// C000 and, on the Laser 310 SHRG, 8 KB of banked video RAM.
//
//   0000-67FF  ROM (4000-67FF the cartridge area)
//   6800-6FFF  keyboard (read) / latch (write)
//   7000-77FF  video RAM
//   7800-      RAM: to 7FFF (110/200), 8FFF (210), B7FF (310); expansions above
//
//   I/O: 00 printer busy, 0D strobe, 0E printer data, 10-1F floppy,
//        20-2F joysticks, 30-3F serial, 40-4F light pen, 70-7F memory bank,
//        D0-DF video bank (Laser 310 SHRG)
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/devices/z80bin.h"
#include "drux/formats/vt_cas.h"
#include "drux/image.h"
#include "drux/machine/laserfdc.h"
#include "drux/machine/ctronics.h"
#include "drux/video/m6847.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>

namespace {

// Z80 address of the first byte of internal RAM, which is also byte 0 of the buffer in
// vtech1_state::ram. Subtracting it turns an address into an index, so 7AE9 becomes 2E9.
constexpr uint32_t RAM_BASE = 0x7800;

// What one running machine keeps between calls. The init functions fill it, and the memory, port
// and video handlers reach it through state_of. init_vtech1 relies on videoram being null in a new
// state unless init_vtech1h has set it first.
struct vtech1_state
{
	DRIVER_STATE_ALLOC(vtech1_state)

	running_device *mc6847, *speaker, *cassette;
	// Looked up by tag in init_vtech1, so that a keyboard read needs no search by name. Index n is
	// the row that address bit n selects.
	const input_port_config *keyboard[8];
	// One linear block holding internal and expansion RAM, seen by the Z80 from 7800 up. The banks
	// set in init_vtech1 are windows into it and own no memory themselves.
	uint8_t *ram;
	// Size in bytes of internal and expansion RAM together, and the value by which the expansion
	// is recognised: 0x800 is 2K, 0x10800 is 66K, 0x400800 is 4098K.
	uint32_t ram_size;
	// What the MC6847 fetches from: the map's 2 KB at 7000, or shrg_vram on the SHRG machine.
	uint8_t *videoram;
	// Must be a power of two, because the fetch uses size - 1 as an address mask. The value 0x2000
	// also tells vtech1_latch_w that the extra graphics modes exist.
	uint32_t videoram_size;
	// Last index sent to the speaker, 0 to 3, or -1 before the first latch write.
	int speaker_level;

	laser_fdc fdc;
	// Four banks of 2 KB. The Z80 sees one of them at 7000-77FF through bank4, while the MC6847
	// addresses all 8 KB through videoram.
	uint8_t shrg_vram[0x2000];
};

vtech1_state *state_of(running_machine *machine) { return static_cast<vtech1_state *>(machine->driver_data); }

address_space *program_of(running_machine *machine) { return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM); }

/* ----- keyboard, latch and video data ----- */

uint8_t vtech1_keyboard_r(address_space *space, offs_t offset)
{
	// The low eight address bits are active-low row selects, and several rows may be read at once.
	// Address 68FE selects row 0 alone, while 6800 selects all eight and so tells whether any key
	// is down.
	vtech1_state *s = state_of(space->machine);
	// The six key bits start at 1, meaning no key down; bits 6 and 7 start at 0 and are set below
	// by the tape and the field sync.
	uint8_t result = 0x3f;
	for (int n = 0; n < 8; n++)
		if (!(offset & (1u << n)))
		{
			// A pressed key pulls its bit to 0. With R held, row 0 reads DF, and a read of 68FE
			// gives 3F & DF = 1F before the two status bits are added.
			uint8_t row = uint8_t(input_port_read_direct(s->keyboard[n]));
			if (n == 0)
				row |= 0xc0;
			// ANDing merges the selected rows, so a bit is 0 when a key in that column is down in
			// at least one of them.
			result &= row;
		}
	// The tape is reduced to one bit by its sign: a positive sample reads as 1, zero or a negative
	// one as 0. It is sampled on keyboard reads, whatever rows they select.
	if (cassette_input(s->cassette) > 0)
		result |= 0x40;
	// The same field sync that drives the interrupt line in vtech1_field_sync, so a program can
	// poll for it with interrupts disabled.
	if (m6847_get_fs(s->mc6847))
		result |= 0x80;
	return result;
}

// Indexed by the two speaker bits as vtech1_latch_w combines them, bit 5 counting 2 and bit 0
// counting 1. A latch value of 20 picks entry 2, the positive peak; 21 picks entry 3, the middle.
const int16_t speaker_levels[4] = { -32768, 0, 32767, 0 };

// One byte carries the video mode, the tape output and the speaker together. A program that wants
// to change one of them must repeat the current bits of the others, as each write sets them all
// anew.
void vtech1_latch_w(address_space *space, offs_t, uint8_t data)
{
	vtech1_state *s = state_of(space->machine);
	// Bit 1 has a meaning only with 8 KB of video RAM. With 2 KB it is ignored, and the two mode
	// bits stay as they were.
	if (s->videoram_size == 0x2000)
	{
		// GM0 and GM2 together
		m6847_set_mode_bit0(s->mc6847, (data >> 1) & 1);
		m6847_set_mode_bit2(s->mc6847, (data >> 1) & 1);
	}
	// Bit 2 is the tape output, turned into a full swing to either side so that the recorded
	// signal is centred on zero.
	cassette_output(s->cassette, (data & 0x04) ? +1.0 : -1.0);
	m6847_set_mode_bit6(s->mc6847, (data >> 3) & 1);
	m6847_set_mode_bit7(s->mc6847, (data >> 4) & 1);
	// Bit 5 weighs 2 and bit 0 weighs 1, giving an index into speaker_levels. Data 21 gives 1 * 2
	// + 1 = 3.
	const int level = ((data >> 5) & 1) * 2 + (data & 1);
	// Writes that alter only the mode or tape bits leave the speaker alone. The first write gets
	// through whatever its value, since the index is never the initial -1.
	if (level != s->speaker_level)
	{
		s->speaker_level = level;
		speaker_level_w(s->speaker, level);
	}
}

// Called by the MC6847 for the bytes it displays. The attributes are set before the byte is
// returned, so each character carries its own: 41 gives mode bits 10 (inverse), C1 gives 30
// (inverse and semigraphics).
uint8_t vtech1_mc6847_videoram_r(running_device *device, uint32_t offset)
{
	vtech1_state *s = state_of(device->machine);
	// The mask wraps the fetch inside the buffer. With 2 KB it is 7FF, so offset 0x800 shows byte
	// 0 again; with 8 KB it is 1FFF and offset 0x800 reaches the second bank.
	const uint8_t b = s->videoram[offset & (s->videoram_size - 1)];
	// INV from bit 6, A/S from bit 7, in one call
	m6847_set_mode_bits(device, 0x30, uint8_t((b >> 2) & 0x30));
	return b;
}

// Serves as a constant 1 for an input of the MC6847 interface that the machine never changes.
int line_high(running_device *) { return 1; }

// The line is set and cleared with the level and not held until acknowledged, so a program that
// keeps interrupts disabled for the whole of the sync takes none for that field.
void vtech1_field_sync(running_device *device, int level)
{
	// the Z80's INT follows FS: raised through the field sync
	cpu_queue_input_line(device->machine->firstcpu, INPUT_LINE_IRQ0, level ? ASSERT_LINE : CLEAR_LINE);
}

// Connects the chip to the video RAM fetch, the fixed input and the interrupt. The mode is not
// polled through this table: vtech1_latch_w and the fetch handler push it into the chip as it
// changes.
const m6847_interface vtech1_mc6847_interface = { DEVCB_HANDLER(vtech1_mc6847_videoram_r), DEVCB_NULL,
	                                              DEVCB_LINE(line_high), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(vtech1_field_sync),
	                                              DEVCB_NULL };

// Sixteen greys, red, green and blue being equal in each entry. Only the laser110 configuration
// passes this table; laser200 replaces it with a null pointer, and the later configurations
// inherit that.
const uint32_t laser110_palette[16] = { 0x838383, 0xd3d3d3, 0x1d1d1d, 0x4c4c4c, 0xd5d5d5, 0xa7a7a7,
	                                    0x696969, 0x888888, 0x000000, 0x838383, 0x000000, 0xd5d5d5,
	                                    0x252525, 0x858585, 0x1c1c1c, 0xc1c1c1 };

uint32_t vtech1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return uint32_t(m6847_video_update(state_of(screen->machine)->mc6847, bitmap, cliprect));
}

/* ----- other ports ----- */

uint8_t vtech1_printer_r(running_device *device, uint32_t) { return uint8_t(0xfe | (centronics_busy_r(device) & 1)); }

// The value written is ignored, as the access alone makes the pulse. The character must already
// have been put on the data lines through port 0E.
void vtech1_strobe_w(running_device *device, uint32_t, uint8_t)
{
	// High first, then low: the line rests low after the previous pulse, so without the first call
	// the second would produce no edge.
	centronics_strobe_w(device, 1);
	centronics_strobe_w(device, 0);
}

// Address bits 0 to 3 are active-low selects for four ports, merged by AND as the keyboard rows
// are. Port 2E selects the first stick alone, so its main button gives EF; port 2F selects nothing
// and reads FF.
uint8_t vtech1_joystick_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	uint8_t result = 0xff;
	if (!(offset & 1))
		result &= uint8_t(input_port_read(machine, "joystick_0"));
	// The second button sits in a port of its own but uses the same bit, 10. Selecting a stick and
	// its arm port together therefore cannot tell the two buttons apart.
	if (!(offset & 2))
		result &= uint8_t(input_port_read(machine, "joystick_0_arm"));
	if (!(offset & 4))
		result &= uint8_t(input_port_read(machine, "joystick_1"));
	if (!(offset & 8))
		result &= uint8_t(input_port_read(machine, "joystick_1_arm"));
	return result;
}

// No serial device is emulated. Accesses are logged, and reads give FF, as if nothing drove the
// bus.
uint8_t vtech1_serial_r(address_space *, offs_t offset)
{
	logerror("vtech1_serial_r offset $%02x\n", offset);
	return 0xff;
}

void vtech1_serial_w(address_space *, offs_t offset, uint8_t data)
{
	logerror("vtech1_serial_w $%02x, offset %02x\n", data, offset);
}

// Likewise only a log entry and FF; the offset is 0 to 15 within ports 40-4F.
uint8_t vtech1_lightpen_r(address_space *, offs_t offset)
{
	logerror("vtech1_lightpen_r(%d)\n", offset);
	return 0xff;
}

// Chooses the 16 KB page of expansion RAM at C000-FFFF. Pages count from 1 for the program but
// from 0 in bank3: writing 1 shows RAM offset 0x4800, writing 2 shows 0x8800.
void vtech1_memory_bank_w(address_space *space, offs_t, uint8_t data)
{
	vtech1_state *s = state_of(space->machine);
	logerror("vtech1_memory_bank_w $%02X\n", data);
	// Value 0 leaves the page unchanged. 66K has three pages, 1 to 3; 4098K has 255, so any other
	// byte is valid. With other sizes bank3 was never configured and must not be selected, hence
	// the test on the size.
	if (data >= 1 && ((data <= 3 && s->ram_size == 0x10800) || s->ram_size == 0x400800))
		memory_set_bank(space->machine, "bank3", data - 1);
}

// Moves only the Z80's window at 7000-77FF. The picture does not change with it, because the
// MC6847 fetches from the whole 8 KB regardless of the bank. Bits 2 to 7 are ignored.
void vtech1_video_bank_w(address_space *space, offs_t, uint8_t data)
{
	logerror("vtech1_video_bank_w $%02X\n", data);
	memory_set_bank(space->machine, "bank4", data & 3);
}

/* ----- floppy interface ----- */

uint8_t vtech1_fdc_r(address_space *space, offs_t offset)
{
	return laser_fdc_read(&state_of(space->machine)->fdc, space->machine, offset);
}

void vtech1_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	laser_fdc_write(&state_of(space->machine)->fdc, space->machine, offset, data);
}

// Runs when a disk is inserted, and from init_vtech1 for a disk that is already in the drive. It
// copies the image's write permission into the floppy state.
void vtech1_floppy_loaded(running_device *img)
{
	vtech1_state *s = state_of(img->machine);
	const int drive = floppy_drive_index_from_tag(img);
	// The interface knows two drives, and the test keeps other indexes out of wrprot. A protected
	// disk is recorded as 80, a writable one as 00.
	if (drive >= 0 && drive < 2)
		s->fdc.wrprot[drive] = image_is_writable(img) ? 0x00 : 0x80;
}

/* ----- snapshots and quickloads ----- */

void write_word(address_space *space, offs_t address, uint16_t value)
{
	// Low byte first, the Z80's order. Going through the address space makes the write land in
	// whatever is mapped there, as a write by the program would.
	memory_write_byte_8le(space, address, uint8_t(value));
	memory_write_byte_8le(space, address + 1, uint8_t(value >> 8));
}

// Reads a 24-byte header (name at 4, type at 21, load address at 22, low byte first), then the
// program, straight into RAM. It returns 0 on success and 1 on failure, after setting the image
// error and showing a message.
int vtech1_snapshot_load(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	vtech1_state *s = state_of(machine);
	address_space *space = program_of(machine);
	uint8_t header[24];
	char name[17];
	char message[160];

	// Checked before the header is used; it also keeps the file_size - 24 below from going
	// negative.
	if (file_size < 24 || image_file_read(image, header, sizeof(header)) != sizeof(header))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Snapshot is shorter than its 24-byte header.");
		image_message(image, "Snapshot is shorter than its 24-byte header.");
		return 1;
	}
	// The name may fill all 16 bytes without a terminator, hence the 17th byte.
	std::memcpy(name, header + 4, 16);
	name[16] = 0;
	const uint16_t start = uint16_t(header[22] | (header[23] << 8));
	// One past the last byte loaded. A file of 0x118 bytes starting at 7AE9 has 0x100 bytes of
	// program, so end is 7BE9.
	const uint16_t end = uint16_t(start - 24 + file_size);
	// The test below compares this with ram_size on its own before adding the start offset, so the
	// sum cannot wrap. With 2K of RAM and a start at 7AE9, at most 0x800 - 0x2E9 = 0x517 bytes
	// fit.
	const uint32_t length = uint32_t(file_size - 24);

	// the program must lie wholly inside the RAM
	if (length > s->ram_size || start < RAM_BASE || start - RAM_BASE + length > s->ram_size)
	{
		std::snprintf(message, sizeof(message), "SNAPLOAD: %s\nInsufficient RAM - need %04X", name, unsigned(length & 0xffff));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
		image_message(image, "%s", message);
		return 1;
	}
	// Copies into the linear buffer and not through the Z80's banks, so the page selected at C000
	// plays no part. The range test above is what keeps this read inside the buffer.
	if (image_file_read(image, s->ram + (start - RAM_BASE), length) != length)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Snapshot ends before its program.");
		image_message(image, "Snapshot ends before its program.");
		return 1;
	}

	// Type F0 records the program's start and end in system variables and leaves the Z80 where it
	// is. Type F1 records the start at 788E and makes the Z80 continue there at once.
	switch (header[21])
	{
		case 0xf0:
			write_word(space, 0x78a4, start);
			write_word(space, 0x78f9, end);
			write_word(space, 0x78fb, end);
			write_word(space, 0x78fd, end);
			image_message(image, " %s (B)\nsize=%04X : start=%04X : end=%04X", name, unsigned(length), start, end);
			return 0;
		case 0xf1:
			write_word(space, 0x788e, start);
			image_message(image, " %s (M)\nsize=%04X : start=%04X : end=%04X", name, unsigned(length), start, end);
			cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, start);
			return 0;
		default:
			image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Snapshot format not supported.");
			image_message(image, "Snapshot format not supported.");
			return 1;
	}
}

// Called with the addresses of a quickloaded program to set the system variables and, if wanted,
// start it. end_address is the last byte itself, unlike the end in vtech1_snapshot_load, so 791C
// receives it plus one.
void vtech1_quickload_execute(running_machine *machine, int start_address, int end_address, int execute_address,
                              int autorun)
{
	static const uint8_t stub[17] = { 0xe5, 0x2a, 0x1c, 0x79, 0x22, 0xf9, 0x78, 0x21, 0x39,
		                              0x78, 0xcb, 0xf6, 0xcb, 0x9e, 0xc3, 0xcf, 0x36 };
	address_space *space = program_of(machine);
	write_word(space, 0x791c, uint16_t(end_address + 1));
	write_word(space, 0x781e, uint16_t(execute_address));
	// A program loaded at 7AE9 is started through the stub, which is placed just behind the word
	// at 791C. Any other start address is taken as code and entered directly, and only with
	// autorun.
	if (start_address == 0x7ae9)
	{
		for (int i = 0; i < 17; i++)
			memory_write_byte_8le(space, 0x791e + i, stub[i]);
		// Address 7929 is byte 11 of the stub, 791E + 0B. It is patched after the copy, since the
		// loop would otherwise restore the autorun value.
		if (!autorun)
			memory_write_byte_8le(space, 0x7929, 0xb6);
		// The stub runs with or without autorun; the patched byte is what makes the two cases
		// differ.
		cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, 0x791e);
	}
	else if (autorun)
		cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, uint32_t(execute_address));
}

/* ----- cartridge ----- */

int vtech1_cart_load(running_device *image)
{
	// Length 0 is an error only for a plain file. An image from a software list is let through,
	// whatever length it reports.
	if (image_software_entry(image) == nullptr && image_file_length(image) == 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "The cartridge is empty");
		return 1;
	}
	// The region is 0x6800 bytes long, so the cartridge area at 0x4000 is its tail, and the length
	// limit keeps the read inside it. The result is passed on as this function's own.
	return cartslot_read_image(image, memory_region_base(image->machine, "maincpu") + 0x4000, 0x27ff, nullptr);
}

/* ----- initialisation ----- */

void init_vtech1(running_machine *machine)
{
	// Looks up the devices, then lays the expansion RAM over the no-op ranges of the address map
	// according to the RAM size. init_vtech1h also calls it, after choosing its own video RAM.
	vtech1_state *s = state_of(machine);
	address_space *program = program_of(machine);
	running_device *ram = machine_find_device(machine, "druxram");

	s->mc6847 = machine_find_device(machine, "mc6847");
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
	for (int n = 0; n < 8; n++)
	{
		char tag[16];
		std::snprintf(tag, sizeof(tag), "keyboard_%d", n);
		s->keyboard[n] = input_port_by_tag(machine, tag);
	}
	s->ram = druxram_get_ptr(ram);
	s->ram_size = druxram_get_size(ram);
	// Non-null here means that init_vtech1h has already supplied its 8 KB, which must not be
	// replaced by the map's 2 KB.
	if (s->videoram == nullptr)
	{
		s->videoram = static_cast<uint8_t *>(machine->generic.videoram);
		s->videoram_size = 0x800;
	}
	s->speaker_level = -1;

	memory_set_bankptr(machine, "bank1", s->ram);
	// Internal RAM of 2K, 6K or 16K plus one 16K expansion. The window begins where internal RAM
	// ends: size 0x4800 gives 8000-BFFF, 0x5800 gives 9000-CFFF, 0x8000 gives B800-F7FF.
	if (s->ram_size == 0x4800 || s->ram_size == 0x5800 || s->ram_size == 0x8000)
	{
		memory_install_bank(program, s->ram_size + 0x3800, s->ram_size + 0x77ff, 0, 0, "bank2", "bank2");
		// The expansion is the last 16 KB of the buffer, so memory stays continuous across the
		// join: with 18K, address 8000 is offset 0x800.
		memory_set_bankptr(machine, "bank2", s->ram + s->ram_size - 0x4000);
	}
	// The 66K and 4098K sizes. The window at 8000 is fixed, and on machines whose internal RAM
	// goes past 8000 it covers that part with the same bytes of the buffer.
	if (s->ram_size > 0x107ff)
	{
		memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank2", "bank2");
		memory_set_bankptr(machine, "bank2", s->ram + 0x800);
		memory_install_bank(program, 0xc000, 0xffff, 0, 0, "bank3", "bank3");
		// What lies beyond offset 0x4800 is cut into 16 KB pages: (0x10800 - 0x4800) / 0x4000 = 3
		// for 66K, 255 for 4098K. vtech1_memory_bank_w depends on these counts.
		memory_configure_bank(machine, "bank3", 0, int((s->ram_size - 0x4800) / 0x4000), s->ram + 0x4800, 0x4000);
		memory_set_bank(machine, "bank3", 0);
	}

	// Set up before the drives are looked at, because vtech1_floppy_loaded writes into this
	// structure.
	laser_fdc_init(&s->fdc, 2480, false);
	for (int drive = 0; drive < 2; drive++)
	{
		running_device *img = floppy_get_device(machine, drive);
		if (img != nullptr)
		{
			floppy_drive_set_load_callback(img, vtech1_floppy_loaded);
			// A disk mounted before the callback was registered has not reported itself, so its
			// write protection is fetched by hand.
			if (image_is_mounted(img))
				vtech1_floppy_loaded(img);
		}
	}
}

// Video RAM is chosen before init_vtech1 runs, and bank4 is installed after it. The order matters
// because init_vtech1 falls back to 2 KB if it finds no pointer.
void init_vtech1h(running_machine *machine)
{
	vtech1_state *s = state_of(machine);
	s->videoram = s->shrg_vram;
	s->videoram_size = sizeof(s->shrg_vram);
	machine->generic.videoram = s->shrg_vram;
	machine->generic.videoram_size = sizeof(s->shrg_vram);
	init_vtech1(machine);
	// Replaces the map's plain RAM at 7000-77FF by a window on one quarter of shrg_vram; the
	// window starts at bank 0, the start of what the MC6847 shows.
	memory_install_bank(program_of(machine), 0x7000, 0x77ff, 0, 0, "bank4", "bank4");
	memory_configure_bank(machine, "bank4", 0, 4, s->shrg_vram, 0x800);
	memory_set_bank(machine, "bank4", 0);
}

// The deck starts in play with its motor on, since no port or latch bit in this driver switches
// the motor.
const cassette_config vtech1_cassette_config = {
	vtech1_cassette_formats, nullptr,
	cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The count must equal the number of entries in speaker_levels and cover the indexes 0 to 3 that
// the latch can form.
const speaker_interface vtech1_speaker_interface = { 4, speaker_levels };

} // namespace

static const floppy_config vtech1_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_vtech1_only, 0 };

/* ----- address maps ----- */

// clang-format off
// The three maps differ in where the internal RAM ends and the no-op ranges.
#define VTECH1_MEM(name, ram_end, nop1_start, nop1_end, nop2_start) \
	static ADDRESS_MAP_START(name, ADDRESS_SPACE_PROGRAM, 8) \
		AM_RANGE(0x0000, 0x67ff) AM_ROM \
		AM_RANGE(0x6800, 0x6fff) AM_READWRITE(vtech1_keyboard_r, vtech1_latch_w) \
		AM_RANGE(0x7000, 0x77ff) AM_RAM AM_BASE_GENERIC(videoram) \
		AM_RANGE(0x7800, ram_end) AM_READWRITE_BANK("bank1") \
		AM_RANGE(nop1_start, nop1_end) AM_NOP \
		AM_RANGE(nop2_start, 0xffff) AM_NOP \
	ADDRESS_MAP_END

// The first no-op range of each map is exactly where init_vtech1 puts a single 16K expansion:
// 8000-BFFF here, 9000-CFFF and B800-F7FF below. Changing an internal RAM end means changing that
// arithmetic as well.
VTECH1_MEM(laser110_mem, 0x7fff, 0x8000, 0xbfff, 0xc000)
VTECH1_MEM(laser210_mem, 0x8fff, 0x9000, 0xcfff, 0xd000)
// F800-F8FE stays unmapped
VTECH1_MEM(laser310_mem, 0xb7ff, 0xb800, 0xf7ff, 0xf8ff)

#define VTECH1_IO \
	AM_GLOBALMASK(0xff) \
	AM_RANGE(0x00, 0x00) AM_DEVREAD("centronics", vtech1_printer_r) \
	AM_RANGE(0x0d, 0x0d) AM_DEVWRITE("centronics", vtech1_strobe_w) \
	AM_RANGE(0x0e, 0x0e) AM_DEVWRITE("centronics", centronics_data_w) \
	AM_RANGE(0x10, 0x1f) AM_READWRITE(vtech1_fdc_r, vtech1_fdc_w) \
	AM_RANGE(0x20, 0x2f) AM_READ(vtech1_joystick_r) \
	AM_RANGE(0x30, 0x3f) AM_READWRITE(vtech1_serial_r, vtech1_serial_w) \
	AM_RANGE(0x40, 0x4f) AM_READ(vtech1_lightpen_r) \
	AM_RANGE(0x70, 0x7f) AM_WRITE(vtech1_memory_bank_w)

static ADDRESS_MAP_START(vtech1_io, ADDRESS_SPACE_IO, 8)
	VTECH1_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(vtech1h_io, ADDRESS_SPACE_IO, 8)
	VTECH1_IO
	AM_RANGE(0xd0, 0xdf) AM_WRITE(vtech1_video_bank_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define VZ_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define VZ_KEY2(mask, name, item1, item2) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item1)) PORT_CODE(KEYCODE(ITEM_ID_##item2))

#define VZ_JOYSTICK(tag, arm, player) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_PLAYER(player) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(player) \
	PORT_BIT(0xe0, 0xe0, UNUSED) \
	PORT_START(arm) \
	PORT_BIT(0x10, 0x10, BUTTON2) PORT_PLAYER(player) \
	PORT_BIT(0xef, 0xef, UNUSED)

// clang-format off
INPUT_PORTS_START(vtech1)
	PORT_START("keyboard_0")
	VZ_KEY(0x20, "R       RETURN  LEFT$", R) VZ_KEY(0x10, "Q       FOR     CHR$", Q) VZ_KEY(0x08, "E       NEXT    LEN(", E)
	PORT_BIT(0x04, 0x04, UNUSED) VZ_KEY(0x02, "W       TO      VAL(", W) VZ_KEY(0x01, "T       THEN    MID$", T)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("keyboard_1")
	VZ_KEY(0x20, "F       GOSUB   RND(", F) VZ_KEY(0x10, "A       MODE(   ASC(", A) VZ_KEY(0x08, "D       DIM     RESTORE", D)
	VZ_KEY2(0x04, "CTRL", LCONTROL, RCONTROL) VZ_KEY(0x02, "S       STEP    STR$(", S) VZ_KEY(0x01, "G       GOTO    STOP", G)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("keyboard_2")
	VZ_KEY(0x20, "V       LPRINT  USR", V) VZ_KEY(0x10, "Z       PEEK(   INP", Z) VZ_KEY(0x08, "C       CONT    COPY", C)
	VZ_KEY2(0x04, "SHIFT", LSHIFT, RSHIFT) VZ_KEY(0x02, "X       POKE    OUT", X) VZ_KEY(0x01, "B       LLIST   SOUND", B)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("keyboard_3")
	VZ_KEY(0x20, "4  $    VERIFY  ATN(", 4) VZ_KEY(0x10, "1  !    CSAVE   SIN(", 1) VZ_KEY(0x08, "3  #    CRUN    TAN(", 3)
	PORT_BIT(0x04, 0x04, UNUSED) VZ_KEY(0x02, "2  \"    CLOAD   COS(", 2) VZ_KEY(0x01, "5  %    LIST    LOG(", 5)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("keyboard_4")
	VZ_KEY(0x20, "M  \\    \xe2\x86\x90", M) VZ_KEY(0x10, "SPACE   \xe2\x86\x93", SPACE) VZ_KEY(0x08, ",  <    \xe2\x86\x92", COMMA)
	PORT_BIT(0x04, 0x04, UNUSED) VZ_KEY(0x02, ".  >    \xe2\x86\x91", STOP) VZ_KEY(0x01, "N  ^    COLOR   USING", N)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("keyboard_5")
	VZ_KEY(0x20, "7  '    END     SGN(", 7) VZ_KEY(0x10, "0  @    DATA    INT(", 0) VZ_KEY(0x08, "8  (    NEW     SQR(", 8)
	VZ_KEY(0x04, "-  =    [Break]", MINUS) VZ_KEY(0x02, "9  )    READ    ABS(", 9) VZ_KEY(0x01, "6  &    RUN     EXP(", 6)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("keyboard_6")
	VZ_KEY(0x20, "U       IF      INKEY$", U) VZ_KEY(0x10, "P  ]    PRINT   NOT", P) VZ_KEY(0x08, "I       INPUT   AND", I)
	VZ_KEY(0x04, "RETURN  [Function]", ENTER) VZ_KEY(0x02, "O  [    LET     OR", O) VZ_KEY(0x01, "Y       ELSE    RIGHT$(", Y)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("keyboard_7")
	VZ_KEY(0x20, "J       REM     RESET", J) VZ_KEY(0x10, ";  +    [Rubout]", COLON) VZ_KEY(0x08, "K  /    TAB(    POINT", K)
	VZ_KEY(0x04, ":  *    [Inverse]", QUOTE) VZ_KEY(0x02, "L  ?    [Insert]", L) VZ_KEY(0x01, "H       CLS     SET", H)
	PORT_BIT(0xc0, 0xc0, UNUSED)

	VZ_JOYSTICK("joystick_0", "joystick_0_arm", 1)
	VZ_JOYSTICK("joystick_1", "joystick_1_arm", 2)

	PORT_START("CONFIG")
	PORT_CONFNAME(0x01, 0x01, "Autorun on Quickload")
	PORT_CONFSETTING(0x00, DEF_STR(No))
	PORT_CONFSETTING(0x01, DEF_STR(Yes))
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(laser110_machine_config)
	MCONFIG_DRIVER_DATA(vtech1_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3579500)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, laser110_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vtech1_io)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_VIDEO_UPDATE(vtech1_video_update)
	MCONFIG_M6847_ADD("mc6847", vtech1_mc6847_interface)
	MCONFIG_M6847_VARIANT(M6847_VARIANT_PAL)
	MCONFIG_M6847_PALETTE(laser110_palette)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_CONFIG(vtech1_speaker_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_SNAPSHOT_ADD("snapshot", vtech1_snapshot_load, "vz", 0.5)
	MCONFIG_Z80BIN_QUICKLOAD_ADD("quickload", vtech1_quickload_execute, 0.5)
	MCONFIG_CASSETTE_ADD("cassette", vtech1_cassette_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", vtech1_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", vtech1_floppy_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(vtech1_cart_load)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("66K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
	MCONFIG_RAM_EXTRA_OPTIONS("2K,18K,4098K")
MCONFIG_END

MCONFIG_START(laser200_machine_config)
	MCONFIG_INCLUDE(laser110_machine_config)
	MCONFIG_DEVICE_MODIFY("mc6847")
	MCONFIG_M6847_PALETTE(static_cast<const uint32_t *>(nullptr))
MCONFIG_END

MCONFIG_START(laser210_machine_config)
	MCONFIG_INCLUDE(laser200_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, laser210_mem)
	MCONFIG_RAM_MODIFY("druxram")
	MCONFIG_RAM_EXTRA_OPTIONS("6K,22K,4098K")
MCONFIG_END

MCONFIG_START(laser310_machine_config)
	MCONFIG_INCLUDE(laser200_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(3546894)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, laser310_mem)
	MCONFIG_RAM_MODIFY("druxram")
	MCONFIG_RAM_EXTRA_OPTIONS("16K,32K,4098K")
MCONFIG_END

MCONFIG_START(laser310h_machine_config)
	MCONFIG_INCLUDE(laser310_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vtech1h_io)
MCONFIG_END

/* ----- ROM sets: no hash of these files is known here ----- */

#define VZ_CART ROM_CART_LOAD("cart", 0x4000, 0x27ff, ROM_NOMIRROR | ROM_OPTIONAL)

ROM_START(laser110)
	ROM_REGION(0x6800, "maincpu", 0)
	ROM_LOAD("vtechv12.u09", 0x0000, 0x2000, "")
	ROM_LOAD("vtechv12.u10", 0x2000, 0x2000, "")
	VZ_CART
ROM_END

// no dump of the German VZ-200's BASIC is known
ROM_START(vz200de)
	ROM_REGION(0x6800, "maincpu", 0)
	ROM_LOAD("vtechv11.u09", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("vtechv11.u10", 0x2000, 0x2000, NO_DUMP)
	VZ_CART
ROM_END

ROM_START(laser210)
	ROM_REGION(0x6800, "maincpu", 0)
	ROM_LOAD("vtechv20.u09", 0x0000, 0x2000, "")
	ROM_LOAD("vtechv20.u10", 0x2000, 0x2000, "")
	VZ_CART
ROM_END

ROM_START(laser310)
	ROM_REGION(0x6800, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "basic20", "BASIC V2.0")
	ROMX_LOAD("vtechv20.u12", 0x0000, 0x4000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "basic21", "BASIC V2.1 (hack)")
	ROMX_LOAD("vtechv21.u12", 0x0000, 0x4000, "", ROM_BIOS(2))
	VZ_CART
ROM_END

#define rom_las110de rom_laser110
#define rom_laser200 rom_laser110
#define rom_fellow   rom_laser110
#define rom_tx8000   rom_laser110
#define rom_las210de rom_laser210
#define rom_vz200    rom_laser210
#define rom_vz300    rom_laser310
#define rom_laser310h rom_laser310

/* ----- system records ----- */

#define VZ_RECORD(name, parent, compat, description, year, maker, config, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/vtech1.cpp", parent, #name, description, year, maker, \
		                                config##_machine_config, INPUT_PORTS_NAME(vtech1), init, ROM_NAME(name), \
		                                compat, flags };

// the SHRG board is a modification of the machine
constexpr uint32_t VZ_MODIFIED = 0x8000;

// Machines with the same ROMs share one set through the rom_ defines above, so such a record needs
// no ROM definition of its own. laser310h is the one entry that uses init_vtech1h, which its I/O
// map needs for bank4.
VZ_RECORD(laser110, "0", "0", "Laser 110", "1983", "Video Technology", laser110, init_vtech1, 0)
VZ_RECORD(las110de, "laser110", "0", "Laser 110 (Germany)", "1983", "Sanyo", laser110, init_vtech1, 0)
VZ_RECORD(laser200, "0", "laser110", "Laser 200", "1983", "Video Technology", laser200, init_vtech1, 0)
VZ_RECORD(vz200de, "laser200", "0", "VZ-200 (Germany & Netherlands)", "1983", "Video Technology", laser200, init_vtech1, 0)
VZ_RECORD(fellow, "laser200", "0", "Fellow (Finland)", "1983", "Salora", laser200, init_vtech1, 0)
VZ_RECORD(tx8000, "laser200", "0", "TX-8000 (UK)", "1983", "Texet", laser200, init_vtech1, 0)
VZ_RECORD(laser210, "0", "laser200", "Laser 210", "1984", "Video Technology", laser210, init_vtech1, 0)
VZ_RECORD(las210de, "laser210", "0", "Laser 210 (Germany)", "1984", "Sanyo", laser210, init_vtech1, 0)
VZ_RECORD(vz200, "laser210", "0", "VZ-200 (Oceania)", "1984", "Dick Smith Electronics", laser210, init_vtech1, 0)
VZ_RECORD(laser310, "0", "laser200", "Laser 310", "1984", "Video Technology", laser310, init_vtech1, 0)
VZ_RECORD(vz300, "laser310", "0", "VZ-300 (Oceania)", "1984", "Dick Smith Electronics", laser310, init_vtech1, 0)
VZ_RECORD(laser310h, "laser310", "0", "Laser 310 (SHRG)", "1984", "Video Technology", laser310h, init_vtech1h, VZ_MODIFIED)
