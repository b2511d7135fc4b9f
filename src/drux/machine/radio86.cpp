// radio86.cpp - the machine side the Radio-86RK family shares.
#include "drux/drivers/radio86.h"

#include "drux/video/i8275.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/machine/i8257.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstring>

namespace {

// The last byte written through radio86_pagesel. It decides whether a port A read comes from the
// ROM disk or from one of the two RAM disk pages.
uint8_t romdisk_select;
uint8_t romdisk_address_low, romdisk_address_high;
// Null until radioram_init allocates it. radio86_init sets it back to null, so the allocation has
// to come after that call.
uint8_t *ram_disk;
uint8_t font_page;
// What 0x0000-0x0FFF shows for 10 us after a reset: the 2 KB at 0xF800
// twice, so the window stays inside memory of its own
uint8_t *reset_window;

// the font and the bitmap the drawing callbacks use, from video start
const uint8_t *font;
// Stays 0 when there is no gfx1 region, which keeps radio86_draw_char from reading through a null
// font pointer.
uint32_t font_size;
bitmap_t *tmpbitmap;

// The six pixels of a pixel byte's bits 5..0, as 0/1 and as 0/2.
struct cell_pixels
{
	uint16_t pen[2][64][6];
	constexpr cell_pixels() : pen()
	{
		for (int bits = 0; bits < 64; bits++)
			for (int i = 0; i < 6; i++)
			{
				// Bit 5 is the leftmost pixel: 0x21 (100001) becomes 1,0,0,0,0,1 in the first set
				// and 2,0,0,0,0,2 in the second.
				pen[0][bits][i] = uint16_t((bits >> (5 - i)) & 1);
				pen[1][bits][i] = uint16_t(((bits >> (5 - i)) & 1) * 2);
			}
	}
};
constexpr cell_pixels cells;
static_assert(cells.pen[0][0x21][0] == 1 && cells.pen[0][0x21][5] == 1 && cells.pen[1][0x10][1] == 2, "cell pens");

TIMER_CALLBACK(radio86_reset_cb)
{
	memory_set_bank(machine, "bank1", 0);
}

} // anonymous namespace

/* ----- initialisation and reset ----- */

void radio86_init(running_machine *machine)
{
	uint8_t *region = memory_region_base(machine, "maincpu");
	std::memset(region, 0, 0x1000);
	reset_window = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1000, __FILE__, __LINE__);
	std::memcpy(reset_window, region + 0xf800, 0x800);
	std::memcpy(reset_window + 0x800, region + 0xf800, 0x800);
	// Entries 1 and 2 both get the region, then the last call replaces entry 1. The result is 0 =
	// region, 1 = reset window, 2 = region; with the last call first, the window would be lost.
	memory_configure_bank(machine, "bank1", 1, 2, region, 0);
	memory_configure_bank(machine, "bank1", 0, 1, region, 0);
	memory_configure_bank(machine, "bank1", 1, 1, reset_window, 0);
	radio86_init_keyboard(machine);
	ram_disk = nullptr;
	font_page = 0;
}

void radioram_init(running_machine *machine)
{
	radio86_init(machine);
	ram_disk = resource_pool_alloc_array_clear<uint8_t>(machine, 0x20000, __FILE__, __LINE__);
}

uint8_t *radio86_ram_disk()
{
	return ram_disk;
}

void radio86_machine_reset(running_machine *machine)
{
	// One shot after 10 us: radio86_reset_cb then selects entry 0 and the region replaces the
	// window selected below.
	timer_call_once(machine, attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, 0, radio86_reset_cb,
	                __FILE__, __LINE__, "radio86_reset");
	memory_set_bank(machine, "bank1", 1);
	// 0xff inverts to an empty column mask, so no key column is selected. The handler ignores its
	// device argument, so null is enough here.
	radio86_8255_porta_w(nullptr, 0, 0xff);
	romdisk_select = 0;
}

/* ----- Mikrosha font ----- */

void mikrosha_8255_font_page_w(running_device *, uint32_t, uint8_t data)
{
	// Any of bits 3-7 selects the second font: 0x07 gives page 0, 0x08 gives page 1.
	font_page = data > 7 ? 1 : 0;
}

/* ----- ROM and RAM disk ----- */

uint8_t radio86_romdisk_porta_r(running_device *device, uint32_t)
{
	const uint32_t address = uint32_t(romdisk_address_high) << 8 | romdisk_address_low;
	// The low nibble alone selects the ROM disk, so 0x00 and 0xd0 both read it.
	if ((romdisk_select & 0x0f) == 0)
	{
		const uint8_t *region = memory_region_base(device->machine, "maincpu");
		// ROM disk data follows the first 64 KB of the region. With a region of 0x18000 bytes,
		// address 0x7fff is the last one backed by data and 0x8000 reads 0xff.
		const uint32_t at = 0x10000 + address;
		return at < memory_region_size(device->machine, "maincpu") ? region[at] : 0xff;
	}
	if (ram_disk == nullptr)
		return 0xff;
	// Exactly 0xdf selects the upper 64 KB page; other values with a nonzero low nibble share the
	// lower one. The highest index, 0x1ffff, is the last byte allocated.
	return romdisk_select == 0xdf ? ram_disk[0x10000 + address] : ram_disk[address];
}

void radio86_romdisk_portb_w(running_device *, uint32_t, uint8_t data)
{
	romdisk_address_low = data;
}

void radio86_romdisk_portc_w(running_device *, uint32_t, uint8_t data)
{
	romdisk_address_high = data;
}

void radio86_pagesel(address_space *, uint32_t, uint8_t data)
{
	romdisk_select = data;
}

/* ----- I/O mirror and CPU status ----- */

uint8_t radio_io_r(address_space *space, uint32_t offset)
{
	address_space *program = device_get_space(space->device, ADDRESS_SPACE_PROGRAM);
	// Repeats the port number in both address bytes, as the 8080 does on its bus: port 0x12 reads
	// memory at 0x1212.
	return memory_read_byte_8le(program, (offset & 0xff) * 0x101);
}

void radio_io_w(address_space *space, uint32_t offset, uint8_t data)
{
	address_space *program = device_get_space(space->device, ADDRESS_SPACE_PROGRAM);
	memory_write_byte_8le(program, (offset & 0xff) * 0x101, data);
}

uint8_t radio_cpu_state_r(address_space *space, uint32_t)
{
	return uint8_t(device_get_info_int(space->device, CPUINFO_REGISTER + I8085_STATUS));
}

/* ----- DMA ----- */

void radio86_dma_hrq_changed(running_device *device, int state)
{
	// The halt line is queued before the controller gets its hold acknowledge, and a falling
	// request undoes both in the same order.
	cpu_queue_input_line(device->machine->firstcpu, HALT_LINE, state ? ASSERT_LINE : CLEAR_LINE);
	i8257_hold_ack_w(device, state);
}

uint8_t radio86_dma_read_byte(const address_space *space, uint32_t offset)
{
	return memory_read_byte_8le(const_cast<address_space *>(space), offset);
}

void radio86_dma_write_byte(const address_space *space, uint32_t offset, uint8_t data)
{
	memory_write_byte_8le(const_cast<address_space *>(space), offset, data);
}

/* ----- video ----- */

uint8_t radio86_pixel_byte(uint8_t font, uint8_t lten, uint8_t rvv, uint8_t vsp)
{
	// lten wins over vsp, and vsp over the font, whose 0 bits are the lit ones. rvv is applied
	// last, so lten with rvv gives a dark cell.
	uint8_t pixels = lten ? 0xff : vsp ? 0x00 : uint8_t(~font);
	return rvv ? uint8_t(~pixels) : pixels;
}

void radio86_draw_char(int x, int y, uint8_t linecount, uint8_t charcode, uint8_t lten, uint8_t rvv, uint8_t vsp,
                       uint32_t base, uint16_t scale)
{
	if (tmpbitmap == nullptr || y < 0 || y >= tmpbitmap->height || x < 0)
		return;
	const uint32_t index = base + uint32_t(charcode) * 8 + (linecount & 7);
	// An index past the font reads as 0, which inverts to a fully lit cell unless vsp or rvv
	// changes it.
	const uint8_t pixels = radio86_pixel_byte(index < font_size ? font[index] : 0, lten, rvv, vsp);
	uint16_t *row = bitmap_addr16(tmpbitmap, y, x);
	const uint16_t *pens = cells.pen[scale > 1 ? 1 : 0][pixels & 0x3f];
	// Cells crossing the right edge are cut: at x = 476 in a 480 pixel bitmap, four pixels are
	// copied.
	if (x + 6 <= tmpbitmap->width)
		std::memcpy(row, pens, 6 * sizeof(uint16_t));
	else if (x < tmpbitmap->width)
		std::memcpy(row, pens, size_t(tmpbitmap->width - x) * sizeof(uint16_t));
}

void radio86_display_pixels(running_device *, int x, int y, uint8_t linecount, uint8_t charcode, uint8_t,
                            uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t, uint8_t hlgt)
{
	radio86_draw_char(x, y, linecount, charcode, lten, rvv, vsp, 0, hlgt ? 2 : 1);
}

void apogee_display_pixels(running_device *, int x, int y, uint8_t linecount, uint8_t charcode, uint8_t,
                           uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t gpa, uint8_t hlgt)
{
	radio86_draw_char(x, y, linecount, charcode, lten, rvv, vsp, uint32_t(gpa & 1) * 0x400, hlgt ? 2 : 1);
}

void mikrosha_display_pixels(running_device *, int x, int y, uint8_t linecount, uint8_t charcode, uint8_t,
                             uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t, uint8_t hlgt)
{
	radio86_draw_char(x, y, linecount, charcode, lten, rvv, vsp, uint32_t(font_page & 1) * 0x400, hlgt ? 2 : 1);
}

void palette_init_radio86(running_machine *machine, const uint8_t *)
{
	// Entries match the pens in cells: 0 background, 1 normal, 2 highlighted.
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xffa0a0a0u);
	palette_set_entry_color(machine->palette, 2, 0xffffffffu);
}

void video_start_radio86(running_machine *machine)
{
	video_start_generic_tmpbitmap(machine);
	tmpbitmap = machine->generic.tmpbitmap;
	font = memory_region_base(machine, "gfx1");
	font_size = font != nullptr ? memory_region_size(machine, "gfx1") : 0;
}

uint32_t video_update_radio86(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	// The character callbacks draw through the pointer cached at video start, so it must stay
	// equal to the bitmap passed here. The generic update comes second because it shows what was
	// just drawn.
	i8275_update(machine_find_device(machine, "i8275"), machine->generic.tmpbitmap, cliprect);
	return video_update_generic_tmpbitmap(screen, bitmap, cliprect);
}
