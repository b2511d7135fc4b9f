// gmaster.cpp - the Hartung Game Master: a uPD7810 with a 4 KB internal
// program, a 64 x 64 LCD behind a two-register controller at 4000, a
// speaker on the timer output and a cartridge at 8000.
//
//   0000-3FFF  internal program     8000-FEFF  cartridge
//   4000-7FFF  LCD or external RAM  FF00-FFFF  RAM
#include "drux/drivers/gmaster.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

#include <cstring>

namespace {

// The one machine state behind the memory, port and video handlers. A CPU write at 4000 or 4001
// goes through gmaster_io_w into the LCD fields, and gmaster_video_update draws from the same
// pixels array. Port writes matter as well: ports[2] bit 0 decides whether 4000-7FFF reaches the
// LCD or plain memory, and bit 2 supplies the high bit of the LCD page, so the LCD code reads both
// ports and video.
gmaster_machine gm;

constexpr uint32_t CART_BASE = 0x8000;

unsigned pc_of(address_space *space)
{
	return unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
}

// Commands are told apart by their top bits. The page test has to come first, because B8-BB also
// have bit 7 set and would otherwise fall into the mode branch. Each command also clears delayed,
// so the next data read does not move the column.
void lcd_command_w(address_space *space, uint8_t c)
{
	gmaster_lcd &lcd = gm.video;
	lcd.delayed = 0;
	logerror("%.4x lcd %.4x written %.2x\n", pc_of(space), 0x4000u, unsigned(c));
	if ((c & 0xfc) == 0xb8)
	{
		// Restarting the index puts the page command in data[0], where gmaster_port_w finds its
		// low two bits again.
		lcd.index = 0;
		// Two bits from the command and one from the port give 0-7, the range of the first pixels
		// dimension. BA with port bit 2 set gives 2 | 4 = page 6.
		lcd.y = (c & 3) | (gm.ports[2] & 4);
	}
	else if (c & 0xc0)
	{
		// E0 and E1 hold the column during reads, and E2-EF let it advance. Other codes with
		// either top bit set change neither mode nor column and are just recorded in data.
		if ((c & 0xf0) == 0xe0)
			lcd.mode = (c & 0x0e) == 0 ? 1 : 0;
	}
	else
		lcd.x = c;
	lcd.data[lcd.index] = c;
	// The mask wraps the index after eight bytes and keeps it inside data.
	lcd.index = (lcd.index + 1) & 7;
}

void lcd_data_w(address_space *space, uint8_t v)
{
	gmaster_lcd &lcd = gm.video;
	lcd.delayed = 0;
	// The column is not wrapped. A write past 63 stores nothing but still counts up, until a
	// column command sets x again.
	if (lcd.x >= 0 && lcd.x <= 63)
		lcd.pixels[lcd.y][lcd.x] = v;
	logerror("%.4x lcd x:%.2x y:%.2x %.4x written %.2x\n", pc_of(space), unsigned(lcd.x), unsigned(lcd.y), 0x4001u,
	         unsigned(v));
	lcd.x++;
}

uint8_t lcd_data_r(address_space *space)
{
	gmaster_lcd &lcd = gm.video;
	// past the last column the controller has no byte to give
	const uint8_t v = lcd.x >= 0 && lcd.x <= 63 ? lcd.pixels[lcd.y][lcd.x] : 0xff;
	logerror("%.4x lcd x:%.2x y:%.2x %.4x read %.2x\n", pc_of(space), unsigned(lcd.x), unsigned(lcd.y), 0x4001u,
	         unsigned(v));
	// In mode 0 the first read after a command or write leaves the column alone. From column 5,
	// successive reads return columns 5, 5, 6, 7: the first sets delayed, the second returns 5
	// again and then advances. A driver has to discard that first byte.
	if (lcd.mode == 0 && lcd.delayed == 1)
		lcd.x++;
	lcd.delayed = 1;
	return v;
}

uint8_t gmaster_io_r(address_space *space, offs_t offset)
{
	if (gm.ports[2] & 1)
	{
		// The external memory is the 4000-7FFF stretch of the CPU's own region, which lies between
		// the internal program and the cartridge, so neither load touches it.
		const uint8_t v = memory_region_base(space->machine, "maincpu")[0x4000 + offset];
		logerror("%.4x external memory %.4x read %.2x\n", pc_of(space), unsigned(0x4000 + offset), unsigned(v));
		return v;
	}
	if (offset == 1)
		return lcd_data_r(space);
	logerror("%.4x memory %.4x read %.2x\n", pc_of(space), unsigned(0x4000 + offset), 0u);
	return 0;
}

void gmaster_io_w(address_space *space, offs_t offset, uint8_t data)
{
	if (gm.ports[2] & 1)
	{
		memory_region_base(space->machine, "maincpu")[0x4000 + offset] = data;
		logerror("%.4x external memory %.4x written %.2x\n", pc_of(space), unsigned(0x4000 + offset), unsigned(data));
		return;
	}
	switch (offset)
	{
		case 0: lcd_command_w(space, data); break;
		case 1: lcd_data_w(space, data); break;
		default:
			logerror("%.4x memory %.4x written %.2x\n", pc_of(space), unsigned(0x4000 + offset), unsigned(data));
			break;
	}
}

uint8_t gmaster_port_r(address_space *space, offs_t offset)
{
	// The JOY bits rest at 1 and drop to 0 when pressed, so FF means that no button is down. The
	// other ports read as FF too.
	if (offset == UPD7810_PORTA)
		return uint8_t(input_port_read(space->machine, "JOY"));
	logerror("%.4x port %d read %.2x\n", pc_of(space), int(offset), 0xffu);
	return 0xff;
}

void gmaster_port_w(address_space *space, offs_t offset, uint8_t data)
{
	// ports has five entries, 0 to 4, so this bound protects the store below.
	if (offset > 4)
		return;
	gm.ports[offset] = data;
	logerror("%.4x port %d written %.2x\n", pc_of(space), int(offset), unsigned(data));
	// The page's high bit lives in this port, so it can change without a new LCD command. After BA
	// with bit 2 clear the page is 2; writing 04 here moves it to 6. The column stays where it
	// was.
	if (offset == UPD7810_PORTC)
		gm.video.y = (gm.video.data[0] & 3) | (gm.ports[2] & 4);
}

// The CPU core calls this through gmaster_cpu_config when an output line changes. The timer output
// level goes straight to the speaker device, which is looked up by its "custom" tag, so the tag
// must match the one in the machine configuration.
int gmaster_io_changed(running_device *device, int line, int level)
{
	if (line == UPD7810_TO)
	{
		running_device *sound = machine_find_device(device->machine, "custom");
		if (sound != nullptr)
			gmaster_sound_level_w(sound, level);
	}
	else
		logerror("io changed %d %.2x\n", line, unsigned(level));
	return 0;
}

void gmaster_interrupt(running_device *cpu) { cpu_queue_input_line(cpu, UPD7810_INTFE1, ASSERT_LINE); }

void gmaster_palette_init(running_machine *machine, const uint8_t *)
{
	// The entry numbers are the pixel values gmaster_video_update writes: 0 is the light
	// background, 1 a dark dot.
	palette_set_entry_color(machine->palette, 0, 0xff000000u | 0x829fa6u);
	palette_set_entry_color(machine->palette, 1, 0xff000000u | 0x2d2d2bu);
}

uint32_t gmaster_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	for (int y = cliprect->min_y; y <= cliprect->max_y && y < 64; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int x = cliprect->min_x; x <= cliprect->max_x && x < 64; x++)
			row[x] = (gm.video.pixels[y >> 3][x] >> (y & 7)) & 1;
	}
	return 0;
}

// gm is static and outlives a machine, so it is cleared for each new one. Zeroed ports select the
// LCD rather than external memory, with page 0 and column 0.
void gmaster_driver_init(running_machine *) { std::memset(&gm, 0, sizeof(gm)); }

// Copies a cartridge to 8000 of the CPU region, from a software list entry or from a plain file.
// It returns 0 on success and 1 on failure. With a 10000 region the room is 8000 bytes; a shorter
// image is not mirrored, and the rest keeps the region's FF fill.
int gmaster_cart_load(running_device *image)
{
	uint8_t *rom = memory_region_base(image->machine, "maincpu");
	const uint32_t room = memory_region_size(image->machine, "maincpu") - CART_BASE;
	if (image_software_entry(image) != nullptr)
	{
		const uint8_t *data = image_software_region_base(image, "rom");
		// An entry without a "rom" region counts as size 0: nothing is copied and the load still
		// succeeds.
		uint32_t size = data != nullptr ? image_software_region_length(image, "rom") : 0;
		if (size > room)
		{
			image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unsupported cartridge size");
			return 1;
		}
		if (size > 0)
			std::memcpy(rom + CART_BASE, data, size);
		return 0;
	}
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	const uint64_t size = image_file_length(image);
	// The comparison is made in 64 bits, before the size is narrowed for the read, so a huge file
	// cannot wrap to a small number and pass.
	if (size > room)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unsupported cartridge size");
		return 1;
	}
	image_file_seek(image, 0, SEEK_SET);
	if (image_file_read(image, rom + CART_BASE, uint32_t(size)) != size)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	return 0;
}

const upd7810_interface gmaster_cpu_config = { 1, gmaster_io_changed };

} // namespace

// The argument is ignored: whichever machine is passed, the caller gets the same object by
// reference and can change it.
gmaster_machine &gmaster_state(running_machine *) { return gm; }

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(gmaster_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE(gmaster_io_r, gmaster_io_w)
	AM_RANGE(0x8000, 0xfeff) AM_ROM
	AM_RANGE(0xff00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(gmaster_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x04) AM_READWRITE(gmaster_port_r, gmaster_port_w)
ADDRESS_MAP_END

INPUT_PORTS_START(gmaster)
	PORT_START("JOY")
	PORT_BIT(0x01, 0x01, JOYSTICK_RIGHT)
	PORT_BIT(0x02, 0x02, JOYSTICK_LEFT)
	PORT_BIT(0x04, 0x04, JOYSTICK_DOWN)
	PORT_BIT(0x08, 0x08, JOYSTICK_UP)
	PORT_BIT(0x10, 0x10, BUTTON2) PORT_NAME("B")
	PORT_BIT(0x20, 0x20, BUTTON1) PORT_NAME("A")
	PORT_BIT(0x40, 0x40, SELECT) PORT_NAME("Select")
	PORT_BIT(0x80, 0x80, START) PORT_NAME("Start")
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(gmaster_machine_config)
	MCONFIG_CPU_ADD("maincpu", upd7810_get_info, 6000000)
	MCONFIG_DEVICE_CONFIG(gmaster_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gmaster_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, gmaster_io)
	MCONFIG_CPU_VBLANK_INT("screen", gmaster_interrupt)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(64, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 60, 0, 63)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(gmaster_palette_init)
	MCONFIG_VIDEO_UPDATE(gmaster_video_update)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)

	MCONFIG_SPEAKER_STANDARD_MONO("speaker")
	MCONFIG_SOUND_ADD("custom", SOUND_GMASTER, 0)
	MCONFIG_SOUND_ROUTE(0, "speaker", 0.5)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("gmaster_cart")
	MCONFIG_CARTSLOT_LOAD(gmaster_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "gmaster")
MCONFIG_END

ROM_START(gmaster)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("gmaster.bin", 0x0000, 0x1000, CRC(05cc45e5))
ROM_END

extern const game_driver driver_gmaster;
// A const object at namespace scope is local to its source file in C++; the extern declaration
// just above gives this record external linkage.
const game_driver driver_gmaster = { "src/drux/drivers/gmaster.cpp", "0", "gmaster", "Game Master", "1990", "Hartung",
	                                 gmaster_machine_config, INPUT_PORTS_NAME(gmaster), gmaster_driver_init,
	                                 ROM_NAME(gmaster), "0", GAME_IMPERFECT_SOUND };
