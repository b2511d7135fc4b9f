// cbmb.cpp - the CBM-II machine: the TPIs on the IEEE-488 lines and the
// keyboard, the frame interrupt, the character-set conversion, the P500's
// video reads, cartridges and the quickload.
#include "drux/drivers/cbmb.h"
#include "drux/drivers/c64.h"
#include "drux/image.h"
#include "drux/machine/ieee488.h"
#include "emu/cpuexec.h"
#include "emu/crsshair.h"
#include "emu/inptport.h"
#include "emu/machine/tpi6525.h"
#include "emu/output.h"
#include "emu/timer.h"

#include <cstring>
#include <strings.h>
#include <vector>

// Joins the emulated chips to the rest of a CBM-II machine: the first TPI's handlers carry the
// IEEE-488 lines and its interrupt output, the second's scan the key matrix. common_init must run
// first, since it sets the memory pointers and select latches the handlers share and starts the
// frame timer. Keyboard writes just store a select byte; the matrix is worked out on a port read.
// A cartridge image is checked in full, kept in last_cart and then copied into bank 15.
uint8_t cbmb_keyline_a, cbmb_keyline_b, cbmb_keyline_c;
int32_t cbmb_font, cbmb_irq_level, cbmb_frame_level;
// Pointers into the maincpu region, set by common_init and not owned here; cbmb_chargen stays null
// when the region ends at or below 0x100000.
uint8_t *cbmb_chargen, *cbmb_videoram, *cbmb_colorram;

namespace {

// the cartridge of the last good load
std::vector<uint8_t> last_cart;
uint32_t last_cart_address;

uint32_t port(running_machine *machine, const char *tag) { return input_port_read_by_tag_or_default(machine, tag, 0); }

running_device *bus_of(running_device *device) { return machine_find_device(device->machine, "ieee_bus"); }

// Row ROW(2r + half) for r = 0..5; ROW9 carries Shift Lock in bit 0.
uint8_t row(running_machine *machine, int r, int half)
{
	static const char *const rows[12] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4",  "ROW5",
		                                  "ROW6", "ROW7", "ROW8", "ROW9", "ROW10", "ROW11" };
	const int n = 2 * r + half;
	uint8_t v = uint8_t(port(machine, rows[n]));
	if (n == 9 && (port(machine, "SPECIAL") & 0x04))
		v |= 0x01;
	return v;
}

// Selects are active low: rows with a 0 bit in cbmb_keyline_c are ORed together and the result is
// inverted. With 0xfe, half 0 returns ROW0 inverted; with 0xff no row is selected and the result
// is 0xff.
uint8_t keyboard_columns(running_machine *machine, int half)
{
	uint8_t v = 0;
	for (int r = 0; r < 6; r++)
		if (!(cbmb_keyline_c & (1 << r)))
			v |= row(machine, r, half);
	return uint8_t(~v);
}

void p500_lightpen_tick(running_machine *machine, void *, int32_t)
{
	crosshair_set_screen(machine, 0, (port(machine, "CTRLSEL") & 7) == 4 ? CROSSHAIR_SCREEN_ALL : nullptr);
}

void cbmb_frame_interrupt(running_machine *machine, void *, int32_t)
{
	// The timer runs at 100 Hz and the level flips on each tick, so a full low-high cycle takes 20
	// ms, or 50 Hz. The first tick after init sends 0.
	const int level = cbmb_frame_level;
	tpi6525_i0_w(machine_find_device(machine, "tpi6525_0"), level);
	cbmb_frame_level = !cbmb_frame_level;
	if (level)
	{
		timer_call_once(machine, attotime_zero, nullptr, 0, p500_lightpen_tick, __FILE__, __LINE__,
		                "p500_lightpen_tick");
		output_store_value("led1", (port(machine, "SPECIAL") & 0x04) ? 1 : 0);
	}
}

// Two 2 KB sets become set 0, set 0 inverse, set 1, set 1 inverse.
void convert_chargen(running_machine *machine)
{
	uint8_t *gfx = memory_region_base(machine, "gfx1");
	if (gfx == nullptr || memory_region_size(machine, "gfx1") < 0x2000)
		return;
	// The order of the copies matters: the set at 0x800 must be read into 0x1000 and 0x1800 before
	// its own place takes the inverse of set 0.
	for (int i = 0; i < 0x800; i++)
	{
		gfx[0x1000 + i] = gfx[0x800 + i];
		gfx[0x1800 + i] = uint8_t(~gfx[0x800 + i]);
		gfx[0x800 + i] = uint8_t(~gfx[i]);
	}
}

void common_init(running_machine *machine, int p500, int cbm700, int ntsc, bool convert)
{
	cbmb_state *s = cbmb_get_state(machine);
	uint8_t *region = memory_region_base(machine, "maincpu");
	// Data past the 1 MB CPU space is the character set p500_dma_read uses; without it that reader
	// returns 0.
	cbmb_chargen = memory_region_size(machine, "maincpu") > 0x100000 ? region + 0x100000 : nullptr;
	cbmb_videoram = region + 0xfd000;
	cbmb_colorram = region + 0xfd400;
	// All ones selects no keyboard line.
	cbmb_keyline_a = cbmb_keyline_b = cbmb_keyline_c = 0xff;
	cbmb_font = cbmb_irq_level = cbmb_frame_level = 0;
	s->p500 = p500;
	s->cbm700 = cbm700;
	s->cbm_ntsc = ntsc;
	timer_alloc_armed(machine, attotime_in_hz(100), nullptr, 0, cbmb_frame_interrupt, __FILE__, __LINE__,
	                  "cbmb_frame_interrupt");
	if (convert)
		convert_chargen(machine);
}

int refuse(running_device *image, const char *why)
{
	logerror("cbmb_cart_load: %s: %s\n", image_filename(image), why);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
	return 1;
}

// Relies on cbmb_cart_load having checked that address plus size stays within the 64 KB of bank
// 15; an empty last_cart copies nothing.
void copy_cart(running_machine *machine)
{
	if (!last_cart.empty())
		std::memcpy(memory_region_base(machine, "maincpu") + 0xf0000 + last_cart_address, last_cart.data(),
		            last_cart.size());
}

// Stores the address low byte first: 0x1234 puts 0x34 at 0xf0046 and 0x12 at 0xf0047.
void cbmb_set_basic_end(running_machine *machine, uint16_t end)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_write_byte_8le(space, 0xf0046, uint8_t(end & 0xff));
	memory_write_byte_8le(space, 0xf0047, uint8_t(end >> 8));
}

} // anonymous namespace

/* ----- TPI "tpi6525_0" ----- */

uint8_t cbmb_tpi0_pa_r(running_device *device, uint32_t)
{
	running_device *bus = bus_of(device);
	// Bits 1 and 0 have no line and read as 0.
	return uint8_t((ieee488_nrfd_r(bus) << 7) | (ieee488_ndac_r(bus) << 6) | (ieee488_eoi_r(bus) << 5) |
	               (ieee488_dav_r(bus) << 4) | (ieee488_atn_r(bus) << 3) | (ieee488_ren_r(bus) << 2));
}

void cbmb_tpi0_pa_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *bus = bus_of(device);
	ieee488_nrfd_w(bus, device, (data >> 7) & 1);
	ieee488_ndac_w(bus, device, (data >> 6) & 1);
	ieee488_eoi_w(bus, device, (data >> 5) & 1);
	ieee488_dav_w(bus, device, (data >> 4) & 1);
	ieee488_atn_w(bus, device, (data >> 3) & 1);
	ieee488_ren_w(bus, device, (data >> 2) & 1);
}

uint8_t cbmb_tpi0_pb_r(running_device *device, uint32_t)
{
	running_device *bus = bus_of(device);
	return uint8_t((ieee488_srq_r(bus) << 1) | ieee488_ifc_r(bus));
}

void cbmb_tpi0_pb_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *bus = bus_of(device);
	ieee488_srq_w(bus, device, (data >> 1) & 1);
	ieee488_ifc_w(bus, device, data & 1);
}

void cbmb_tpi0_ca_w(running_device *, int level) { cbmb_font = level; }

void cbmb_tpi0_irq(running_device *device, int level)
{
	// Passes on changes only, so a repeated level queues nothing.
	if (level != cbmb_irq_level)
	{
		cbmb_irq_level = level;
		cpu_queue_input_line(device->machine->firstcpu, 0, level);
	}
}

void cbmb_cia_irq(running_device *device, int level)
{
	tpi6525_i2_w(machine_find_device(device->machine, "tpi6525_0"), level);
}

/* ----- TPI "tpi6525_1": the keyboard ----- */

uint8_t cbmb_tpi1_pa_r(running_device *device, uint32_t) { return keyboard_columns(device->machine, 0); }
uint8_t cbmb_tpi1_pb_r(running_device *device, uint32_t) { return keyboard_columns(device->machine, 1); }

uint8_t cbmb_tpi1_pc_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	const cbmb_state *s = cbmb_get_state(machine);
	uint8_t f = 0;
	// The scan in the other direction: the column selects in cbmb_keyline_a and cbmb_keyline_b are
	// active low, and row r is flagged when a set key bit falls in a selected column of either
	// half.
	for (int r = 0; r < 6; r++)
		if ((row(machine, r, 0) & uint8_t(~cbmb_keyline_a)) || (row(machine, r, 1) & uint8_t(~cbmb_keyline_b)))
			f |= uint8_t(1 << r);
	// After the inversion below, bit 6 reads 1 with cbm_ntsc set and bit 7 reads 1 with cbm700
	// set, otherwise 0. On the P500 both read 1.
	if (!s->p500)
	{
		if (!s->cbm_ntsc)
			f |= 0x40;
		if (!s->cbm700)
			f |= 0x80;
	}
	return uint8_t(~f);
}

void cbmb_keyboard_line_a(running_device *, uint32_t, uint8_t data) { cbmb_keyline_a = data; }
void cbmb_keyboard_line_b(running_device *, uint32_t, uint8_t data) { cbmb_keyline_b = data; }
void cbmb_keyboard_line_c(running_device *, uint32_t, uint8_t data) { cbmb_keyline_c = data; }

/* ----- P500 video ----- */

void cbmb_colorram_w(address_space *, offs_t offset, uint8_t data) { cbmb_colorram[offset & 0x3ff] = data | 0xf0; }

// Addresses up to 0xfff read the character set; higher ones wrap into the 1 KB of video RAM, so
// 0x1401 reads byte 1.
int p500_dma_read(running_machine *, int address)
{
	if (address <= 0xfff)
		return cbmb_chargen != nullptr ? cbmb_chargen[address & 0xfff] : 0;
	return cbmb_videoram[address & 0x3ff];
}

int p500_dma_read_color(running_machine *, int address) { return cbmb_colorram[address & 0x3ff]; }

/* ----- cartridges and quickload ----- */

int cbmb_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	const char *type = image_filetype(image);
	if (type != nullptr && strcasecmp(type, "crt") == 0)
		return refuse(image, "a CRT file is not read on this system: name the image for its load address");
	static const struct { const char *ext; uint32_t address; } places[] = {
		{ "10", 0x1000 }, { "20", 0x2000 }, { "40", 0x4000 }, { "60", 0x6000 }
	};
	// An extension outside the table, or none, leaves the load address at 0.
	uint32_t address = 0;
	for (const auto &p : places)
		if (type != nullptr && strcasecmp(type, p.ext) == 0)
			address = p.address;
	const uint64_t size = image_file_length(image);
	logerror("Loading cart %s at %.4x size:%.4x\n", image_filename(image), address, unsigned(size));
	if (size == 0)
		return refuse(image, "the cartridge is empty");
	// The size is 64 bits wide, so the sum can't wrap. At 0x6000 the largest image is 0xa000
	// bytes, which ends exactly at 0x10000.
	if (address + size > 0x10000)
		return refuse(image, "the cartridge runs past the end of bank 15");
	// Read into a local buffer first, so that a short read leaves the previous cartridge in
	// last_cart untouched.
	std::vector<uint8_t> data(size_t(size), 0);
	if (image_file_read(image, data.data(), uint32_t(size)) != size)
		return refuse(image, "the cartridge is cut short");
	last_cart.swap(data);
	last_cart_address = address;
	copy_cart(machine);
	return 0;
}

int cbmb_quickload(running_device *image, const char *file_type, int file_size)
{
	// Passes 0x10000 where p500_quickload passes 0; the two are otherwise the same.
	return cbm_quickload(image, file_type, file_size, 0x10000, cbmb_set_basic_end);
}

int p500_quickload(running_device *image, const char *file_type, int file_size)
{
	return cbm_quickload(image, file_type, file_size, 0, cbmb_set_basic_end);
}

/* ----- system initialisation ----- */

void cbm600_init(running_machine *machine) { common_init(machine, 0, 0, 0, true); }
void cbm600_ntsc_init(running_machine *machine) { common_init(machine, 0, 0, 1, true); }
void cbm600_plain_init(running_machine *machine) { common_init(machine, 0, 0, 0, false); }
void cbm700_init(running_machine *machine) { common_init(machine, 0, 1, 0, true); }
void p500_init(running_machine *machine) { common_init(machine, 1, 0, 1, false); }

