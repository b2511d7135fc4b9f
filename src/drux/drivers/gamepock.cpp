// gamepock.cpp - the Game Pocket Computer: a uPD78C06, a 75 x 64 LCD made of
// three column-driver controllers (50 columns by 4 pages of 8 dots each,
// modelled here), a one-bit speaker on the CPU's timer output and a
// cartridge of up to 32 KB at 0x4000.
//
// Port A: bit 1 transfer strobe (a rising edge moves port B into the
// selected controllers), bit 2 data (1) or command (0), bits 3-5 select
// controllers 0-2, bit 6 reads input row "IN1", bit 7 row "IN0" (port C).
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Equals both the size of the "user1" region and the window 0x4000-0xBFFF; all three have to
// change together.
constexpr uint32_t CART_SIZE = 0x8000;

// One controller's state. A RAM address holds the page in bits 7-6 and the column in bits 5-0.
// Columns run from 0 to 49, so bytes 50-63 of each page are never written or drawn.
struct gamepock_lcd_controller
{
	// The page shown in the top 8 rows, kept in address form: 0x00, 0x40, 0x80 or 0xC0.
	uint8_t start_page;
	uint8_t address;
	// The column step after a data write: 0x01 for right, or 0xFF, which acts as minus one in
	// 8-bit arithmetic.
	uint8_t y_inc;
	uint8_t ram[256];
};

// Kept for two readers: the strobe edge test at the next write, and the row selection in
// gamepock_port_c_r.
uint8_t port_a;
uint8_t port_b;
gamepock_lcd_controller lcd[3];
running_device *speaker;

// Data goes to the current address, which then steps one column; a command changes the step, the
// start page or the address.
void gamepock_lcd_write(gamepock_lcd_controller &c, bool data, uint8_t byte)
{
	if (data)
	{
		c.ram[c.address] = byte;
		// Stepping left from column 0 gives 0xFF and stepping right from 49 gives 50; both wrap to
		// the other end. The page bits are put back unchanged, so a run of writes stays in its
		// page: after 0x71 (page 1, column 49) comes 0x40.
		uint8_t y = uint8_t((c.address & 0x3f) + c.y_inc);
		if (y == 0xff)
			y = 49;
		else if (y == 50)
			y = 0;
		c.address = uint8_t((c.address & 0xc0) | y);
		return;
	}
	switch (byte)
	{
		case 0x38:
		case 0x39: break;   // display off/on: the picture always shows the RAM
		case 0x3a: c.y_inc = 0xff; break;
		case 0x3b: c.y_inc = 0x01; break;
		// The top two bits of these four commands are the new start page, so 0x7E selects 0x40.
		case 0x3e:
		case 0x7e:
		case 0xbe:
		case 0xfe: c.start_page = byte & 0xc0; break;
		default:
			// Any other byte sets page and column at once, provided the column exists: 0x71 is
			// accepted, 0x72 (column 50) is ignored. The commands above all have low bits of 56 or
			// more, so they can't be mistaken for an address.
			if ((byte & 0x3f) < 50)
				c.address = byte;
			break;
	}
}

void gamepock_port_a_w(address_space *, offs_t, uint8_t data)
{
	const uint8_t old = port_a;
	// Stored before the early return, so that writes without a strobe still update the row
	// selection and the next edge test.
	port_a = data;
	if ((old & 0x02) != 0 || (data & 0x02) == 0)
		return;
	// Several controllers may be selected and then take the same byte. With 0x3B in port B, port A
	// going from 0x00 to 0x3A sends that command to all three.
	for (int i = 0; i < 3; i++)
		if (data & (0x08 << i))
			gamepock_lcd_write(lcd[i], (data & 0x04) != 0, port_b);
}

void gamepock_port_b_w(address_space *, offs_t, uint8_t data) { port_b = data; }

uint8_t gamepock_port_b_r(address_space *, offs_t)
{
	logerror("gamepock_port_b_r: not implemented\n");
	return 0xff;
}

// Keys are active low, so combining the selected rows with AND shows a key held in either one as
// 0. With no row selected the result is 0xFF.
uint8_t gamepock_port_c_r(address_space *space, offs_t)
{
	uint8_t r = 0xff;
	if (port_a & 0x80)
		r &= uint8_t(input_port_read(space->machine, "IN0"));
	if (port_a & 0x40)
		r &= uint8_t(input_port_read(space->machine, "IN1"));
	return r;
}

int gamepock_io_callback(running_device *, int line, int level)
{
	// speaker is null until machine_start_gamepock has run, so a level change before that is
	// dropped.
	if (line == 63 && speaker != nullptr)
		speaker_level_w(speaker, level & 1);
	return 0;
}

void machine_start_gamepock(running_machine *machine)
{
	speaker = machine_find_device(machine, "speaker");
	port_a = port_b = 0;
}

// The step must be set again after the clearing: with a step of 0, each data byte would land in
// the same column. The port latches aren't touched here, only at machine start.
void machine_reset_gamepock(running_machine *)
{
	std::memset(lcd, 0, sizeof(lcd));
	for (gamepock_lcd_controller &c : lcd)
		c.y_inc = 0x01;
}

// Pen 0 where the dot is on (bit set), 1 where it is off.
void draw_block(bitmap_t *bitmap, const gamepock_lcd_controller &c, int first_column, int columns, int x0, bool mirrored,
                int y0)
{
	for (int k = 0; k < 4; k++)
	{
		// The 8-bit sum wraps, so the four pages follow in a circle: from start page 0xC0 the
		// order is 0xC0, 0x00, 0x40, 0x80. Changing the start page thus scrolls the block by 8
		// dots.
		const uint8_t page = uint8_t(c.start_page + 0x40 * k);
		for (int col = first_column; col < first_column + columns; col++)
		{
			const uint8_t bits = c.ram[page | col];
			const int x = mirrored ? x0 - col : x0 + col;
			// Bit 0 is the top dot of the 8.
			for (int b = 0; b < 8; b++)
				*bitmap_addr16(bitmap, y0 + 8 * k + b, x) = (bits & (1 << b)) ? 0 : 1;
		}
	}
}

// Controller 0 draws the upper left 50 x 32 dots mirrored, controller 1 the lower left. Controller
// 2 is split: its columns 0-24 go to the upper right, and 25-49 to the lower right, where an x0 of
// 25 brings them to x 50-74.
uint32_t video_update_gamepock(running_device *, bitmap_t *bitmap, const rectangle *)
{
	draw_block(bitmap, lcd[0], 0, 50, 49, true, 0);
	draw_block(bitmap, lcd[1], 0, 50, 0, false, 32);
	draw_block(bitmap, lcd[2], 0, 25, 50, false, 0);
	draw_block(bitmap, lcd[2], 25, 25, 25, false, 32);
	return 0;
}

void palette_init_gamepock(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xffffffffu);
}

// Gives the window valid memory before any cartridge is loaded; an empty slot reads the 0xFF fill
// of "user1".
void gamepock_cart_start(running_device *device)
{
	memory_set_bankptr(device->machine, "bank1", memory_region_base(device->machine, "user1"));
}

// Software parts are copied into "user1" like files, so that the 32 KB
// window never reads past a shorter part; a larger image is refused.
int gamepock_cart_load(running_device *image)
{
	uint8_t *region = memory_region_base(image->machine, "user1");
	// A failed read is passed on as 1, and the bank keeps the pointer set by gamepock_cart_start.
	if (cartslot_read_image(image, region, CART_SIZE, nullptr) != 0)
		return 1;
	memory_set_bankptr(image->machine, "bank1", region);
	return 0;
}

const upd7810_interface gamepock_cpu_interface = { 2, gamepock_io_callback };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(gamepock_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x3fff) AM_NOP
	AM_RANGE(0x4000, 0xbfff) AM_READ_BANK("bank1")
	AM_RANGE(0xc000, 0xc7ff) AM_MIRROR(0x0800) AM_RAM
	AM_RANGE(0xff80, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(gamepock_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(UPD7810_PORTA, UPD7810_PORTA) AM_WRITE(gamepock_port_a_w)
	AM_RANGE(UPD7810_PORTB, UPD7810_PORTB) AM_READWRITE(gamepock_port_b_r, gamepock_port_b_w)
	AM_RANGE(UPD7810_PORTC, UPD7810_PORTC) AM_READ(gamepock_port_c_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(gamepock)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, SELECT) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, BUTTON3) PORT_PLAYER(1)
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("IN1")
	PORT_BIT(0x01, 0x01, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, START) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, BUTTON4) PORT_PLAYER(1)
	PORT_BIT(0xe0, 0xe0, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(gamepock_machine_config)
	MCONFIG_CPU_ADD("maincpu", upd78c06_get_info, 6000000)
	MCONFIG_DEVICE_CONFIG(gamepock_cpu_interface)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gamepock_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, gamepock_io)
	MCONFIG_MACHINE_START(machine_start_gamepock)
	MCONFIG_MACHINE_RESET(machine_reset_gamepock)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(75, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 74, 0, 63)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_gamepock)
	MCONFIG_VIDEO_UPDATE(video_update_gamepock)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.50)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("gamepock_cart")
	MCONFIG_CARTSLOT_START(gamepock_cart_start)
	MCONFIG_CARTSLOT_LOAD(gamepock_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "gamepock")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(gamepock)
	ROM_REGION(0x1000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("egpcboot.bin", 0x0000, 0x1000, CRC(ee1ea65d))
	ROM_REGION(0x8000, "user1", ROMREGION_ERASEFF)
ROM_END

/* ----- system record ----- */

extern const game_driver driver_gamepock;
// The init entry is null because setup is done by the machine start and reset routines and the
// cartridge start. "user1" is declared without a file, since its contents come from the slot.
const game_driver driver_gamepock = { "src/drux/drivers/gamepock.cpp", "0", "gamepock", "Game Pocket Computer", "1984",
	                                  "Epoch", gamepock_machine_config, INPUT_PORTS_NAME(gamepock), nullptr,
	                                  ROM_NAME(gamepock), "0", 0 };
