// channelf.cpp - the Channel F and its clones: an F8 with 2 KB of BIOS, a
// 128 x 64 video RAM written one pixel at a time through ports 0, 1, 4 and
// 5 (video/channelf.cpp), the hand controllers on the same ports, a
// three-tone beeper (audio/channelf.cpp) and an optional 2102 static RAM of
// 1024 x 1 bit on the cartridge at ports 0x20/0x21 (mirrored at 0x24/0x25).
//
//   0000-07FF  BIOS   0800-27FF  cartridge   2800-2FFF  RAM   3000-FFFF  cartridge
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/video/channelf.h"
#include "emu/cpu/f8/f8.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Image offset 0 lands at CPU address 0x0800. The two constants add up to 0x10000, the size of the
// "maincpu" region, so the clear and the read below end at its last byte; change them together.
constexpr uint32_t CART_OFFSET = 0x0800;
constexpr uint32_t CART_SIZE = 0xf800;

// Last byte written to each port, by slot and not by port number: 0 and 1 for ports 0 and 1, 2 and
// 3 for ports 4 and 5, 4 and 5 for ports 0x20 and 0x21.
uint8_t latch[6];
uint8_t row_reg, col_reg, val_reg;
uint8_t r2102_d, r2102_r_w;
uint8_t r2102_a[10];
uint16_t r2102_addr;
uint8_t r2102_ram[1024];
running_device *sound;

// The state above has file scope and outlives a machine, so a second start in the same process
// depends on this clearing. The configurations name no reset handler that would do it.
void machine_start_channelf(running_machine *machine)
{
	sound = machine_find_device(machine, "custom");
	std::memset(latch, 0, sizeof(latch));
	row_reg = col_reg = val_reg = 0;
	r2102_d = r2102_r_w = 0;
	std::memset(r2102_a, 0, sizeof(r2102_a));
	r2102_addr = 0;
	std::memset(r2102_ram, 0, sizeof(r2102_ram));
}

// Buttons are declared 0 when idle but read active low, hence the inversion. With nothing pressed
// PANEL holds 0x10 and this gives 0xEF; START1 makes it 0x11 and gives 0xEE.
uint8_t port_not(running_machine *machine, const char *tag) { return uint8_t(~input_port_read(machine, tag)); }

uint8_t channelf_port_0_r(address_space *space, offs_t) { return port_not(space->machine, "PANEL") | latch[0]; }

uint8_t channelf_port_1_r(address_space *space, offs_t)
{
	uint8_t v = port_not(space->machine, "RIGHT_C");
	// Port 0 bit 6 takes BUTTON1 and BUTTON2, bits 7 and 6, out of the right controller's byte.
	// The latch is ORed in after the mask, so latched bits 7 and 6 still read back, and a latched
	// 1 hides a pressed button.
	if (latch[0] & 0x40)
		v &= 0x3f;
	return v | latch[1];
}

uint8_t channelf_port_4_r(address_space *space, offs_t)
{
	// The same port 0 bit cuts off the whole left controller, where the right one loses two
	// buttons.
	if (latch[0] & 0x40)
		return latch[2];
	return port_not(space->machine, "LEFT_C") | latch[2];
}

uint8_t channelf_port_5_r(address_space *, offs_t) { return latch[3]; }

void channelf_port_0_w(address_space *, offs_t, uint8_t data)
{
	latch[0] = data;
	// A write with bit 5 set plots a pixel each time, with no edge test, so colour, column and row
	// must already have come through ports 1, 4 and 5. The index is at most 63 * 128 + 127 = 8191;
	// row 10, column 20 is 1300.
	if (data & 0x20)
		channelf_vram[row_reg * 128 + col_reg] = val_reg;
}

void channelf_port_1_w(address_space *, offs_t, uint8_t data)
{
	latch[1] = data;
	// The colour is the inverted top two bits: 0x40 gives 2. The cast must come before the shift,
	// because ~ yields an int whose upper one bits would otherwise slide down into the result.
	val_reg = uint8_t(~data) >> 6;
}

void channelf_port_4_w(address_space *, offs_t, uint8_t data)
{
	latch[2] = data;
	// The column is the inverted low seven bits: 0x6B gives 0x14, column 20.
	col_reg = uint8_t(~data) & 0x7f;
}

void channelf_port_5_w(address_space *, offs_t, uint8_t data)
{
	latch[3] = data;
	// One byte carries tone and row. Bits 7-6 go to the beeper uninverted and bits 5-0 are the
	// inverted row, so 0x35 means tone 0 and row 10.
	channelf_sound_w(sound, data >> 6);
	row_reg = uint8_t(~data) & 0x3f;
}

uint16_t r2102_address()
{
	uint16_t a = 0;
	for (int i = 0; i < 10; i++)
		a |= uint16_t(r2102_a[i] << i);
	return a;
}

void channelf_2102A_w(address_space *, offs_t, uint8_t data)
{
	latch[4] = data;
	r2102_r_w = data & 1;
	r2102_a[2] = (data >> 2) & 1;
	r2102_a[3] = (data >> 1) & 1;
	r2102_d = (data >> 3) & 1;
	r2102_addr = r2102_address();
	if (r2102_r_w)
		r2102_ram[r2102_addr] = r2102_d;
}

uint8_t channelf_2102A_r(address_space *, offs_t)
{
	if (r2102_r_w)
		return latch[4];
	// Port 0x21 changes the lines without updating r2102_addr, so the address is built again here.
	// The cell comes back in bit 7 over the latched low bits: a 1 with 0x04 latched reads 0x84.
	r2102_addr = r2102_address();
	r2102_d = r2102_ram[r2102_addr] & 1;
	return uint8_t(r2102_d << 7) | (latch[4] & 0x7f);
}

void channelf_2102B_w(address_space *, offs_t, uint8_t data)
{
	latch[5] = data;
	static const int BIT_OF[8] = { 0, 4, 5, 6, 1, 7, 8, 9 };   // address line of data bit 0..7
	for (int b = 0; b < 8; b++)
		r2102_a[BIT_OF[b]] = (data >> b) & 1;
}

uint8_t channelf_2102B_r(address_space *, offs_t) { return latch[5]; }

// The cartridge lands at 0x0800 and the space past a shorter one reads 0x00,
// as the ROM set's cartridge entry fills it; one larger than the space is
// refused, not cut.
int channelf_cart_load(running_device *image)
{
	uint8_t *rom = memory_region_base(image->machine, "maincpu") + CART_OFFSET;
	std::memset(rom, 0x00, CART_SIZE);
	return cartslot_read_image(image, rom, CART_SIZE, nullptr);
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(channelf_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x27ff) AM_ROM
	AM_RANGE(0x2800, 0x2fff) AM_RAM
	AM_RANGE(0x3000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(channelf_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x00) AM_READWRITE(channelf_port_0_r, channelf_port_0_w)
	AM_RANGE(0x01, 0x01) AM_READWRITE(channelf_port_1_r, channelf_port_1_w)
	AM_RANGE(0x04, 0x04) AM_READWRITE(channelf_port_4_r, channelf_port_4_w)
	AM_RANGE(0x05, 0x05) AM_READWRITE(channelf_port_5_r, channelf_port_5_w)
	AM_RANGE(0x20, 0x20) AM_READWRITE(channelf_2102A_r, channelf_2102A_w)
	AM_RANGE(0x21, 0x21) AM_READWRITE(channelf_2102B_r, channelf_2102B_w)
	AM_RANGE(0x24, 0x24) AM_READWRITE(channelf_2102A_r, channelf_2102A_w)
	AM_RANGE(0x25, 0x25) AM_READWRITE(channelf_2102B_r, channelf_2102B_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CHANNELF_HAND(tag, player) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0, JOYSTICK_RIGHT) PORT_PLAYER(player) \
	PORT_BIT(0x02, 0, JOYSTICK_LEFT) PORT_PLAYER(player) \
	PORT_BIT(0x04, 0, JOYSTICK_DOWN) PORT_PLAYER(player) \
	PORT_BIT(0x08, 0, JOYSTICK_UP) PORT_PLAYER(player) \
	PORT_BIT(0x10, 0, BUTTON4) PORT_PLAYER(player) \
	PORT_BIT(0x20, 0, BUTTON3) PORT_PLAYER(player) \
	PORT_BIT(0x40, 0, BUTTON2) PORT_PLAYER(player) \
	PORT_BIT(0x80, 0, BUTTON1) PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(channelf)
	PORT_START("PANEL")
	PORT_BIT(0x01, 0, START1)
	PORT_BIT(0x02, 0, BUTTON5) PORT_PLAYER(1)
	PORT_BIT(0x04, 0, BUTTON6) PORT_PLAYER(1)
	PORT_BIT(0x08, 0, BUTTON7) PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, UNUSED)
	PORT_BIT(0xe0, 0, UNUSED)
	CHANNELF_HAND("RIGHT_C", 1)
	CHANNELF_HAND("LEFT_C", 2)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

#define CHANNELF_CONFIG(name, clock, hz, vblank_us) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("maincpu", f8_get_info, clock) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, channelf_map) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, channelf_io) \
		MCONFIG_QUANTUM_TIME(1000000000000000LL / hz) \
		MCONFIG_MACHINE_START(machine_start_channelf) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_REFRESH_RATE(hz) \
		MCONFIG_SCREEN_VBLANK_TIME(vblank_us * 1000000000000LL) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(128, 64) \
		MCONFIG_SCREEN_VISIBLE_AREA(4, 105, 4, 61) \
		MCONFIG_PALETTE_LENGTH(8) \
		MCONFIG_PALETTE_INIT(palette_init_channelf) \
		MCONFIG_VIDEO_START(video_start_channelf) \
		MCONFIG_VIDEO_UPDATE(video_update_channelf) \
		MCONFIG_SPEAKER_STANDARD_MONO("mono") \
		MCONFIG_SOUND_ADD("custom", SOUND_CHANNELF, 0) \
		MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
		MCONFIG_CARTSLOT_ADD("cart") \
		MCONFIG_CARTSLOT_EXTENSION_LIST("bin,chf") \
		MCONFIG_CARTSLOT_NOT_MANDATORY \
		MCONFIG_CARTSLOT_LOAD(channelf_cart_load) \
	MCONFIG_END

// clang-format off
CHANNELF_CONFIG(channelf_ntsc, 1789772, 60, 2500)
CHANNELF_CONFIG(channelf_pal, 2000000, 50, 4623)
// clang-format on

/* ----- ROM set: two BIOS choices, the cartridge from 0x0800 ----- */

ROM_START(channelf)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "sl90025", "Luxor Video Entertainment System")
	ROMX_LOAD("sl90025.rom", 0x0000, 0x0400, CRC(015c1e38), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "sl31253", "Channel F")
	ROMX_LOAD("sl31253.rom", 0x0000, 0x0400, CRC(04694ed9), ROM_BIOS(2))
	ROM_LOAD("sl31254.rom", 0x0400, 0x0400, CRC(9c047ba3))
	ROM_CART_LOAD("cart", 0x0800, 0xf800, ROM_OPTIONAL)
ROM_END

/* ----- system records ----- */

#define CHANNELF_DRIVER(name, parent, compat, year, maker, description, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/channelf.cpp", parent, #name, description, year, maker, \
	                                    config, INPUT_PORTS_NAME(channelf), nullptr, ROM_NAME(channelf), compat, 0 };

// clang-format off
CHANNELF_DRIVER(channelf, "0",        "0",        "1976", "Fairchild", "Channel F",                          channelf_ntsc)
CHANNELF_DRIVER(sabavdpl, "channelf", "0",        "1977", "SABA",      "SABA Videoplay",                     channelf_pal)
CHANNELF_DRIVER(luxorves, "channelf", "0",        "197?", "Luxor",     "Luxor Video Entertainment System",   channelf_pal)
CHANNELF_DRIVER(channlf2, "0",        "channelf", "1978", "Fairchild", "Channel F II",                       channelf_ntsc)
CHANNELF_DRIVER(sabavpl2, "channlf2", "0",        "1978", "SABA",      "SABA Videoplay 2",                   channelf_pal)
CHANNELF_DRIVER(luxorvec, "channlf2", "0",        "197?", "Luxor",     "Luxor Video Entertainment Computer", channelf_pal)
CHANNELF_DRIVER(itttelma, "channlf2", "0",        "197?", "ITT",       "ITT Tele-Match Processor",           channelf_pal)
CHANNELF_DRIVER(ingtelma, "channlf2", "0",        "1978", "Ingelen",   "Ingelen Tele-Match Processor",       channelf_pal)
// clang-format on
