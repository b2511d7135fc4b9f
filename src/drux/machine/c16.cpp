// c16.cpp - the C16 family's glue: ROM banking, the 6529 keyboard latch,
// the joystick lines, the 7501 port (serial bus, cassette), the TED's
// callbacks, the SID card and the cartridge loader.
#include "drux/drivers/c16.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/c64.h"
#include "drux/image.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound/sid6581.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video/ted7360.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Addresses wrap at the RAM size, so a small RAM repeats through the address space: with 16K,
// 0xfc00 % 0x4000 gives 0x3c00.
uint8_t *ram_at(c16_state *s, uint32_t address)
{
	return druxram_get_ptr(s->druxram) + address % druxram_get_size(s->druxram);
}

uint8_t *region(running_machine *machine)
{
	return memory_region_base(machine, "maincpu");
}

// A missing port reads 0. The key and joystick inputs are active high here, so that means nothing
// pressed.
uint32_t port(running_machine *machine, const char *tag)
{
	return input_port_read_by_tag_or_default(machine, tag, 0);
}

void memory_init(running_machine *machine, int sidcard, int is_c16)
{
	c16_state *s = c16_state_of(machine);
	uint8_t *base = region(machine);
	// Eight 16K blocks make up four 32K ROMs: rom[2 * k] is the lower half of ROM k and rom[2 * k
	// + 1] the upper half. The blocks are contiguous, so an index up to 0x7fff from an even entry
	// runs on into the upper half.
	for (int n = 0; n < 8; n++)
		s->rom[n] = base + 0x10000 + n * 0x4000;
	memory_set_bankptr(machine, "bank2", base + 0x10000);
	memory_set_bankptr(machine, "bank3", base + 0x14000);
	memory_set_bankptr(machine, "bank4", base + 0x17c00);
	memory_set_bankptr(machine, "bank8", base + 0x17f20);
	s->sidcard = sidcard;
	s->is_c16 = is_c16;
}

// Rows are selected by 0 bits in the latch and a pressed key is a 0 bit, so selected rows are
// ANDed. Latch 0xfd gives keyline[1] alone, and 0xff selects none and gives 0xff.
uint8_t keyboard_rows(const c16_state *s)
{
	uint8_t r = 0xff;
	for (int n = 0; n < 8; n++)
		if (!(s->port6529 & (1 << n)))
			r &= s->keyline[n];
	return r;
}

void sidcard_tick(running_machine *machine, void *, int32_t)
{
	c16_state *s = c16_state_of(machine);
	// The SID is looked up by tag at start and may be absent; then there is nothing to install.
	if (s->sid == nullptr)
		return;
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// Bit 0 of the SID setting picks the address of the chip's 32-byte window: 1 gives
	// 0xfe80-0xfe9f, 0 gives 0xfd40-0xfd5f.
	const offs_t start = (port(machine, "SID") & 1) ? 0xfe80 : 0xfd40;
	memory_install_device_handler8(space, s->sid, start, start + 0x1f, 0, 0, sid6581_r, "sid6581_r", sid6581_w,
	                               "sid6581_w", 0);
}

// One game port: directions in bits 0-3, the button on bit 6 of line 8 or
// bit 7 of line 9; a port with no device keeps its line.
void game_port(running_machine *machine, c16_state *s, const char *joy, bool to_line9)
{
	const uint32_t v = port(machine, joy);
	const uint8_t fire = (v & 0x10) ? (to_line9 ? 0x7f : 0xbf) : 0xff;
	s->keyline[to_line9 ? 9 : 8] = uint8_t(~(v & 0x0f) & fire);
}

} // anonymous namespace

/* ----- 7501 port ----- */

uint8_t c16_m7501_port_read(running_device *device, uint8_t)
{
	c16_state *s = c16_state_of(device->machine);
	const uint8_t out = uint8_t(device_get_info_int(device, CPUINFO_M6510_PORT));
	uint8_t data = 0x3f;
	// A port bit of 1 pulls its serial line low (see c16_m7501_port_write), so the input can read
	// 1 only while the own output bit is 0. With both outputs 0, both lines high and no cassette
	// the result is 0xef.
	if (!(out & 1) && cbm_iec_data_r(s->iec))
		data |= 0x80;
	if (!(out & 2) && cbm_iec_clk_r(s->iec))
		data |= 0x40;
	if (s->cassette != nullptr && cassette_input(s->cassette) > 0.0)
		data |= 0x10;
	else
		data &= uint8_t(~0x10);
	return data;
}

void c16_m7501_port_write(running_device *device, uint8_t, uint8_t data)
{
	c16_state *s = c16_state_of(device->machine);
	// The serial outputs are inverted: a 1 bit drives the line low.
	cbm_iec_atn_w(s->iec, s->maincpu, !(data & 0x04));
	cbm_iec_clk_w(s->iec, s->maincpu, !(data & 0x02));
	cbm_iec_data_w(s->iec, s->maincpu, !(data & 0x01));
	if (s->cassette != nullptr)
	{
		// Bit 1 is shared: it drives the serial clock above and also sets the level written to the
		// tape.
		cassette_output(s->cassette, (data & 0x02) ? +11599.0 : -11599.0);
		cassette_change_state(s->cassette, (data & 0x80) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
		                      CASSETTE_MASK_MOTOR);
	}
}

/* ----- I/O page ----- */

void c16_6529_port_w(address_space *space, uint32_t, uint8_t data)
{
	c16_state_of(space->machine)->port6529 = data;
}

// Writes here end in the same keyboard latch as c16_6529_port_w.
void c16_6551_port_w(address_space *space, uint32_t offset, uint8_t data)
{
	c16_6529_port_w(space, offset, data);
}

// The write is dropped, so port6529 keeps its value.
void plus4_6529_port_w(address_space *, uint32_t, uint8_t) {}

uint8_t c16_6529_port_r(address_space *space, uint32_t)
{
	const c16_state *s = c16_state_of(space->machine);
	// Bits latched as 0 read back as 0 whatever the keys do: latch 0xfd with row 1 at 0xfe reads
	// 0xfc.
	return uint8_t(keyboard_rows(s) & s->port6529);
}

uint8_t c16_6551_port_r(address_space *, uint32_t)
{
	return 0;
}

uint8_t c16_fd1x_r(address_space *space, uint32_t)
{
	const c16_state *s = c16_state_of(space->machine);
	if (s->cassette == nullptr)
		return 0x04;
	// Bit 2 is 0 while the recorder is in a state other than stopped. Only the user-interface bits
	// are compared, so the motor state does not affect it; no cassette reads as stopped.
	return (cassette_get_state(s->cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_STOPPED ? 0x04 : 0x00;
}

uint8_t plus4_6529_port_r(address_space *space, uint32_t offset)
{
	return c16_fd1x_r(space, offset);
}

namespace {

// The lower and upper 16K can come from different ROMs. With highrom 2, bank3 starts at 0x24000
// and bank8, the part seen from 0xff20, at 0x27f20. The page at 0xfc00 stays on ROM 0 whatever is
// selected.
void map_roms(running_machine *machine)
{
	c16_state *s = c16_state_of(machine);
	uint8_t *base = region(machine);
	memory_set_bankptr(machine, "bank2", base + 0x10000 + s->lowrom * 0x8000);
	uint8_t *high = base + 0x14000 + s->highrom * 0x8000;
	memory_set_bankptr(machine, "bank3", high);
	memory_set_bankptr(machine, "bank8", high + 0x3f20);
	memory_set_bankptr(machine, "bank4", base + 0x17c00);
}

} // namespace

void c16_bankswitch(running_machine *machine)
{
	memory_set_bankptr(machine, "bank9", ram_at(c16_state_of(machine), 0));
	map_roms(machine);
}

void c16_select_roms(address_space *space, uint32_t offset, uint8_t)
{
	c16_state *s = c16_state_of(space->machine);
	// The address makes the choice and the data is ignored: offset 6 gives low ROM 2 and high ROM
	// 1.
	s->lowrom = int32_t(offset & 3);
	s->highrom = int32_t((offset >> 2) & 3);
	// With RAM switched in, the choice is only stored; c16_switch_to_rom applies it later.
	if (ted7360_rom_switch_r(s->ted7360))
		c16_bankswitch(space->machine);
}

void c16_switch_to_rom(address_space *space, uint32_t, uint8_t)
{
	c16_state *s = c16_state_of(space->machine);
	// The TED holds the ROM/RAM flag that c16_select_roms and c16_postload consult, so it must
	// change together with the banks.
	ted7360_rom_switch_w(s->ted7360, 1);
	c16_bankswitch(space->machine);
}

namespace {

// Moves the same four banks as map_roms, so each of the two functions fully undoes the other.
void map_ram(running_machine *machine)
{
	c16_state *s = c16_state_of(machine);
	memory_set_bankptr(machine, "bank2", ram_at(s, 0x8000));
	memory_set_bankptr(machine, "bank3", ram_at(s, 0xc000));
	memory_set_bankptr(machine, "bank4", ram_at(s, 0xfc00));
	memory_set_bankptr(machine, "bank8", ram_at(s, 0xff20));
}

// The banks point at the loaded ROM banks, or at the RAM.
void c16_postload(running_machine *machine, void *)
{
	// Bank pointers are not among the registered state entries; they are rebuilt from lowrom,
	// highrom and the TED's flag.
	if (ted7360_rom_switch_r(c16_state_of(machine)->ted7360))
		map_roms(machine);
	else
		map_ram(machine);
}

} // namespace

void c16_switch_to_ram(address_space *space, uint32_t, uint8_t)
{
	ted7360_rom_switch_w(c16_state_of(space->machine)->ted7360, 0);
	map_ram(space->machine);
}

/* ----- TED callbacks ----- */

void c16_irq(running_machine *machine, int level)
{
	c16_state *s = c16_state_of(machine);
	// Only a change of level is queued, so repeated reports of the same level cost nothing.
	// c16_machine_reset puts old_level back to 0.
	if (level != s->old_level)
	{
		cpu_queue_input_line(s->maincpu, M6502_IRQ_LINE, level);
		s->old_level = level;
	}
}

int c16_dma_read(running_machine *machine, int offset)
{
	return *ram_at(c16_state_of(machine), uint32_t(offset));
}

int c16_dma_read_rom(running_machine *machine, int offset)
{
	c16_state *s = c16_state_of(machine);
	offset &= 0xffff;
	if (offset < 0x8000)
		return *ram_at(s, uint32_t(offset));
	// This test must precede the one for 0xc000, or the page would follow highrom. Address 0xfc10
	// reads rom[0][0x7c10], the byte the CPU sees through bank4 while ROM is in.
	if (offset >= 0xfc00 && offset < 0xfd00)
		return s->rom[0][offset & 0x7fff];
	if (offset >= 0xc000)
		return s->rom[2 * s->highrom][offset & 0x7fff];
	return s->rom[2 * s->lowrom][offset & 0x7fff];
}

uint8_t c16_read_keyboard(running_machine *machine, int latch)
{
	const c16_state *s = c16_state_of(machine);
	uint8_t r = keyboard_rows(s);
	if (!(latch & 4))
		r &= s->keyline[8];
	if (!(latch & 2))
		r &= s->keyline[9];
	return r;
}

/* ----- interrupts ----- */

void c16_frame_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	c16_state *s = c16_state_of(machine);
	static const char *const rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	const uint32_t special = port(machine, "SPECIAL");
	for (int n = 0; n < 8; n++)
		s->keyline[n] = uint8_t(~port(machine, rows[n]));
	// This switch holds down the key at row 1, bit 7; it must come after the loop, which rewrites
	// the row.
	if (special & 0x80)
		s->keyline[1] &= 0x7f;
	const bool swap = (special & 0x40) != 0;
	const uint32_t ctrl = port(machine, "CTRLSEL");
	if (!(ctrl & 0x01))
		game_port(machine, s, "JOY0", swap);
	if (!(ctrl & 0x10))
		game_port(machine, s, "JOY1", !swap);
	ted7360_frame_interrupt_gen(s->ted7360);
	// A zero-delay timer runs sidcard_tick outside this callback, so a changed SID address setting
	// takes effect each frame.
	if (s->sidcard)
		timer_call_once(machine, attotime_zero, nullptr, 0, sidcard_tick, __FILE__, __LINE__, "c16_sidcard_tick");
	output_store_indexed_value("led", 1, (special >> 7) & 1);
	output_store_indexed_value("led", 0, (special >> 6) & 1);
}

void c16_raster_interrupt(running_device *device)
{
	ted7360_raster_interrupt_gen(c16_state_of(device->machine)->ted7360);
}

/* ----- machine ----- */

void c16_driver_init(running_machine *machine) { memory_init(machine, 0, 1); }
// The first flag makes the frame interrupt place the SID card; the second picks the RAM banks in
// c16_machine_reset.
void c16sid_driver_init(running_machine *machine) { memory_init(machine, 1, 1); }
void plus4_driver_init(running_machine *machine) { memory_init(machine, 0, 0); }
void plus4sid_driver_init(running_machine *machine) { memory_init(machine, 1, 0); }

void c16_machine_start(running_machine *machine)
{
	c16_state *s = c16_state_of(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->ted7360 = machine_find_device(machine, "ted7360");
	s->iec = machine_find_device(machine, "iec");
	s->cassette = machine_find_device(machine, "cassette");
	s->druxram = machine_find_device(machine, "druxram");
	s->sid = machine_find_device(machine, "sid");
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "state->old_level", &s->old_level, 4, 1 }, { "state->lowrom", &s->lowrom, 4, 1 },
		{ "state->highrom", &s->highrom, 4, 1 },     { "state->port6529", &s->port6529, 1, 1 },
		{ "state->keyline", s->keyline, 1, 10 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the banks index the four 32K ROMs
	state_require_index(machine, s->lowrom, 4, "the c16's low ROM bank");
	// A value of 4 would make c16_dma_read_rom use rom[8], past the eight entries filled by
	// memory_init.
	state_require_index(machine, s->highrom, 4, "the c16's high ROM bank");
	state_register_postload_callback(machine, c16_postload, nullptr);
}

void c16_machine_reset(running_machine *machine)
{
	c16_state *s = c16_state_of(machine);
	std::memset(s->keyline, 0xff, sizeof(s->keyline));
	s->lowrom = s->highrom = s->old_level = 0;
	s->port6529 = 0;
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	if (s->is_c16)
	{
		// Each 16K window has a bank of its own, so ram_at can wrap every one separately when the
		// RAM is small. The last two banks leave out 0xff3e and 0xff3f.
		memory_set_bankptr(machine, "bank1", ram_at(s, 0x4000));
		memory_set_bankptr(machine, "bank5", ram_at(s, 0x4000));
		memory_set_bankptr(machine, "bank6", ram_at(s, 0x8000));
		memory_set_bankptr(machine, "bank7", ram_at(s, 0xc000));
		memory_install_bank(space, 0xff20, 0xff3d, 0, 0, nullptr, "bank10");
		memory_install_bank(space, 0xff40, 0xffff, 0, 0, nullptr, "bank11");
		memory_set_bankptr(machine, "bank10", ram_at(s, 0xff20));
		memory_set_bankptr(machine, "bank11", ram_at(s, 0xff40));
	}
	else
	{
		// One bank covers 0x4000-0xfcff through one pointer, which cannot wrap: the RAM must be
		// contiguous over that range.
		memory_install_bank(space, 0x4000, 0xfcff, 0, 0, nullptr, "bank10");
		memory_set_bankptr(machine, "bank10", ram_at(s, 0x4000));
	}
}

/* ----- media ----- */

int c16_cart_load(running_device *image)
{
	const uint64_t length = image_file_length(image);
	const char *name = image_filename(image) != nullptr ? image_filename(image) : "";
	// Only the lower limit is tested here; too large an image gets its own message below.
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	// Must be refused before the read, which writes straight into the ROM region at 0x20000. The
	// limit also makes the later cast of length to 32 bits lossless.
	if (length > C16_CART_ROOM)
	{
		logerror("Cart %s is %u bytes: more than the %u bytes of room at %.5x\n", name, unsigned(length),
		         unsigned(C16_CART_ROOM), 0x20000u);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the cartridge is larger than its room");
		return 1;
	}
	char magic[3] = { 0, 0, 0 };
	image_file_seek(image, 7, SEEK_SET);
	const uint32_t got = image_file_read(image, magic, 3);
	// The magic was read from offset 7; without this seek the load would start at offset 10.
	image_file_seek(image, 0, SEEK_SET);
	const char *type = image_filetype(image);
	const bool hilo = type != nullptr && (strcasecmp(type, "hi") == 0 || strcasecmp(type, "lo") == 0);
	// A missing magic is only logged and the cartridge still loads. Images of type "hi" or "lo"
	// are exempt from the check.
	if (!hilo && (got != 3 || std::memcmp(magic, "CBM", 3) != 0))
		logerror("Cart %s does not contain the magic string: it may be loaded at the wrong memory address!\n", name);
	logerror("Loading cart %s at %.5x size:%.4x\n", name, 0x20000u, unsigned(length));
	if (image_file_read(image, region(image->machine) + 0x20000, uint32_t(length)) != length)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the cartridge is cut short");
		return 1;
	}
	return 0;
}

int c16_quickload(running_device *image, const char *file_type, int file_size)
{
	return cbm_quickload(image, file_type, file_size, 0, cbm_set_basic_end);
}
