// vc4000.cpp - the VC 4000 and its look-alikes: a 2650, the video interface
// (video/vc4000.cpp) with its tone (audio/vc4000.cpp), two keypads and a
// cartridge or a "tvc" quickload; no ROM of the console's own.
//
//   0000-07FF  cartridge            1680-16FF  keypads, panel (and 1E80)
//   0800-15FF  larger cartridges    1700-17FF  video interface (and 1F00)
//   1000-15FF, 1800-1DFF  cartridge RAM, by the cartridge's size
#include "drux/devices/cartslot.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "drux/video/vc4000.h"
#include "emu/cpu/s2650/s2650.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

#include <cstring>
#include <vector>

namespace {

// Describes a console whose memory layout is settled only when a cartridge loads. The fixed
// address map covers the first 2K, the keypads and the video interface; vc4000_cart_load picks
// banks by image size and copies the image into the "maincpu" region. Banks point at the region
// offset equal to their CPU address, so this 8K region matches the 1FFF address mask and holds
// both cartridge ROM and cartridge RAM. vc4000_quickload instead writes through the CPU's program
// space, so what receives its bytes depends on the banks in place. The system records at the end
// share one machine configuration, one set of inputs and one empty ROM region.
constexpr uint32_t REGION_SIZE = 0x2000;

// Returns one column of keys in bits 7-4, or the two panel buttons in bits 7-6. JOYS and CONFIG
// are not read here.
uint8_t vc4000_key_r(address_space *space, offs_t offset)
{
	static const char *const PORTS[7] = { "KEYPAD1_1", "KEYPAD1_2", "KEYPAD1_3", "PANEL",
		                                  "KEYPAD2_1", "KEYPAD2_2", "KEYPAD2_3" };
	// Only the low four address bits count, so the ports repeat every 16 bytes: 1688 and 1698 both
	// give KEYPAD1_1, and 168B gives PANEL.
	const offs_t o = offset & 0x0f;
	// This test also guards the table: o is unsigned, so o - 8 would wrap to a huge index for
	// anything below 8. Offsets 0-7 and 15 read as 0, the same as no key pressed.
	if (o < 8 || o > 14)
		return 0;
	return uint8_t(input_port_read(space->machine, PORTS[o - 8]));
}

// Takes writes to the addresses that vc4000_key_r answers for reads. They are logged and change
// nothing else; the offset counts from 1680.
void vc4000_sound_ctl(address_space *, offs_t offset, uint8_t data)
{
	logerror("Write to sound control register offset= %d value= %d\n", int(offset), int(data));
}

address_space *program_of(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// Returns 0 on success and 1 to refuse the image. The size alone decides where ROM ends and
// whether the cartridge has RAM, so it must be known before any bank is installed.
int vc4000_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	uint8_t *rom = memory_region_base(machine, "maincpu");
	address_space *space = program_of(machine);
	uint32_t size;
	const uint8_t *listed = nullptr;
	if (image_software_entry(image) != nullptr)
	{
		listed = image_software_region_base(image, "rom");
		// A list entry without a "rom" region gets size 0, which installs no bank and leaves
		// through the early return below instead of reading a file.
		size = listed != nullptr ? image_software_region_length(image, "rom") : 0;
	}
	else
	{
		// the cartridge space ends at 1BFFh: 5.5K
		if (image_check_length(image, 1, 0x1600) != 0)
			return 1;
		size = uint32_t(image_file_length(image));
	}
	// Matters for list entries, whose length has not been checked yet. 0x1600 bytes fill
	// 0000-15FF, so the copy below stays clear of the RAM at region offset 1800.
	if (size > 0x1600)
		size = 0x1600;
	// Examples: an image of 0x1400 bytes takes this branch, 0x1000 the next, 0x0800 the last, and
	// 0x0400 none, since the fixed 0000-07FF ROM range already covers it.
	if (size > 0x1000)
	{
		// ROM names a read bank only, while RAM names the same bank for reading and writing.
		memory_install_bank(space, 0x0800, 0x15ff, 0, 0, "bank1", nullptr);
		memory_set_bankptr(machine, "bank1", rom + 0x0800);
		memory_install_bank(space, 0x1800, 0x1bff, 0, 0, "bank2", "bank2");
		memory_set_bankptr(machine, "bank2", rom + 0x1800);
	}
	else if (size > 0x0800)
	{
		memory_install_bank(space, 0x0800, 0x0fff, 0, 0, "bank1", nullptr);
		memory_set_bankptr(machine, "bank1", rom + 0x0800);
		// RAM here starts where the largest image of this branch ends. The mirror shows it again
		// at 1800-1DFF, so a write to 1900 lands at region offset 1100. Stopping at 15FF keeps
		// both copies off the keypad and video ranges.
		memory_install_bank(space, 0x1000, 0x15ff, 0, 0x0800, "bank2", "bank2");
		memory_set_bankptr(machine, "bank2", rom + 0x1000);
	}
	else if (size == 0x0800)
	{
		// An image of exactly 2K gets 2K of RAM directly above it.
		memory_install_bank(space, 0x0800, 0x0fff, 0, 0, "bank1", "bank1");
		memory_set_bankptr(machine, "bank1", rom + 0x0800);
	}
	if (size == 0)
		return 0;
	if (listed != nullptr)
		std::memcpy(rom, listed, size);
	else
	{
		image_file_seek(image, 0, SEEK_SET);
		// A short read is only logged: the load still succeeds, and the bytes not read keep what
		// the region held.
		if (image_file_read(image, rom, size) != size)
			logerror("vc4000: cartridge read short\n");
	}
	return 0;
}

// File layout: byte 0 must be 2, bytes 1-2 are the load address, bytes 3-4 go to 08BE and 08BF,
// and the rest is data. For example, 02 09 00 12 34 AA puts 12 at 08BE, 34 at 08BF and AA at 0900.
// Every check comes before the first write, so a refused file leaves memory untouched.
int vc4000_quickload(running_device *image, const char *, int file_size)
{
	address_space *space = program_of(image->machine);
	// Makes data[0] to data[4] valid and keeps a negative size from becoming a huge vector length.
	// A file of exactly five bytes passes and stores just the two header bytes.
	if (file_size < 5)
	{
		logerror("vc4000: quickload of %d bytes has no header\n", file_size);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the header is cut short");
		return 1;
	}
	std::vector<uint8_t> data(static_cast<size_t>(file_size));
	image_file_seek(image, 0, SEEK_SET);
	if (image_file_read(image, data.data(), uint32_t(file_size)) != uint32_t(file_size))
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	if (data[0] != 2)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Invalid header");
		return 1;
	}
	// High byte first: 08 C0 gives 08C0.
	const uint16_t start = uint16_t(data[1] << 8 | data[2]);
	// Written before the data, so a block that covers 08BE or 08BF replaces these values.
	memory_write_byte_8le(space, 0x08be, data[3]);
	memory_write_byte_8le(space, 0x08bf, data[4]);
	for (int i = 5; i < file_size; i++)
	{
		// Kept in 32 bits so the address cannot wrap: with start FFFF the second data byte gets
		// 10000 and is dropped, where 16 bits would give 0000 and pass the test. Bytes above 0FFF
		// are skipped silently; 300 bytes from 0F00 store 256 and lose 44.
		const uint32_t a = start + uint32_t(i - 5);
		if (a <= 0x0fff)
			memory_write_byte_8le(space, a, data[size_t(i)]);
	}
	// The size logged is the data length in the file, including bytes skipped above 0FFF.
	logerror("quick loading at %.4x size:%.4x\n", unsigned(start), unsigned(file_size - 5));
	return 0;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(vc4000_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x1fff)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x1680, 0x16ff) AM_MIRROR(0x0800) AM_READWRITE(vc4000_key_r, vc4000_sound_ctl)
	AM_RANGE(0x1700, 0x17ff) AM_MIRROR(0x0800) AM_READWRITE(vc4000_video_r, vc4000_video_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(vc4000_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(S2650_SENSE_PORT, S2650_SENSE_PORT) AM_READ(vc4000_vsync_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define VC_KEY(mask, name, item) PORT_BIT(mask, 0, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(vc4000)
	PORT_START("PANEL")
	PORT_BIT(0x40, 0, START1) PORT_NAME("Start")
	PORT_BIT(0x80, 0, SELECT) PORT_PLAYER(1) PORT_NAME("Game Select")
	PORT_START("KEYPAD1_1")
	VC_KEY(0x80, "P1 Keypad 1", 1_PAD) VC_KEY(0x40, "P1 Keypad 4", 4_PAD)
	VC_KEY(0x20, "P1 Keypad 7", 7_PAD) VC_KEY(0x10, "P1 Keypad Enter", PLUS_PAD)
	PORT_START("KEYPAD1_2")
	VC_KEY(0x80, "P1 Keypad 2/Button", 2_PAD) VC_KEY(0x40, "P1 Keypad 5", 5_PAD)
	VC_KEY(0x20, "P1 Keypad 8", 8_PAD) VC_KEY(0x10, "P1 Keypad 0", 0_PAD)
	PORT_START("KEYPAD1_3")
	VC_KEY(0x80, "P1 Keypad 3", 3_PAD) VC_KEY(0x40, "P1 Keypad 6", 6_PAD)
	VC_KEY(0x20, "P1 Keypad 9", 9_PAD) VC_KEY(0x10, "P1 Keypad Clear", MINUS_PAD)
	PORT_START("KEYPAD2_1")
	VC_KEY(0x80, "P2 Keypad 1", Z) VC_KEY(0x40, "P2 Keypad 4", A)
	VC_KEY(0x20, "P2 Keypad 7", Q) VC_KEY(0x10, "P2 Keypad Enter", V)
	PORT_START("KEYPAD2_2")
	VC_KEY(0x80, "P2 Keypad 2/Button", X) VC_KEY(0x40, "P2 Keypad 5", S)
	VC_KEY(0x20, "P2 Keypad 8", W) VC_KEY(0x10, "P2 Keypad 0", F)
	PORT_START("KEYPAD2_3")
	VC_KEY(0x80, "P2 Keypad 3", C) VC_KEY(0x40, "P2 Keypad 6", D)
	VC_KEY(0x20, "P2 Keypad 9", E) VC_KEY(0x10, "P2 Keypad Clear", R)
	PORT_START("JOYS")
	PORT_BIT(0x01, 0, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x08, 0, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x10, 0, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_DEL))
	PORT_BIT(0x20, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_PGDN))
	PORT_BIT(0x40, 0, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_END))
	PORT_BIT(0x80, 0, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2) PORT_CODE(KEYCODE(ITEM_ID_HOME))
	PORT_START("CONFIG")
	PORT_CONFNAME(0x01, 0x00, "Treat Joystick as...")
	PORT_CONFSETTING(0x00, "Buttons")
	PORT_CONFSETTING(0x01, "Paddle")
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(vc4000_machine_config)
	MCONFIG_CPU_ADD("maincpu", s2650_get_info, 886718)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vc4000_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vc4000_io)
	// 312 lines x 53
	MCONFIG_CPU_PERIODIC_INT(vc4000_video_line, 1000000000000000LL / 16536)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(226, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(8, 184, 0, 269)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(vc4000_palette_init)
	MCONFIG_VIDEO_START(vc4000_video_start)
	MCONFIG_VIDEO_UPDATE(vc4000_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("custom", SOUND_VC4000, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)

	MCONFIG_QUICKLOAD_ADD("quickload", vc4000_quickload, "tvc", 0)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("vc4000_cart")
	MCONFIG_CARTSLOT_LOAD(vc4000_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "vc4000")
MCONFIG_END

/* ----- ROM set: an empty area for the cartridge ----- */

ROM_START(vc4000)
	ROM_REGION(REGION_SIZE, "maincpu", ROMREGION_ERASEFF)
ROM_END

/* ----- system records ----- */

#define VC4000_DRIVER(name, parent, compat, year, maker, description) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/vc4000.cpp", parent, #name, description, year, maker, \
	                                    vc4000_machine_config, INPUT_PORTS_NAME(vc4000), nullptr, \
	                                    ROM_NAME(vc4000), compat, GAME_IMPERFECT_GRAPHICS };

VC4000_DRIVER(vc4000,   "0",        "0",      "1978", "Interton", "VC 4000")
VC4000_DRIVER(spc4000,  "vc4000",   "0",      "197?", "Grundig", "Super Play Computer 4000")
VC4000_DRIVER(cx3000tc, "vc4000",   "0",      "1979", "Palson", "CX 3000 Tele Computer")
VC4000_DRIVER(tvc4000,  "vc4000",   "0",      "197?", "Korting", "TVC-4000")
VC4000_DRIVER(1292apvs, "0",        "vc4000", "1976", "Radofin", "1292 Advanced Programmable Video System")
VC4000_DRIVER(1392apvs, "1292apvs", "0",      "1976", "Radofin", "1392 Advanced Programmable Video System")
VC4000_DRIVER(mpu1000,  "1292apvs", "0",      "1979", "Acetronic", "MPU-1000")
VC4000_DRIVER(mpu2000,  "1292apvs", "0",      "1979", "Acetronic", "MPU-2000")
VC4000_DRIVER(pp1292,   "1292apvs", "0",      "197?", "Audiosonic", "PP-1292 Advanced Programmable Video System")
VC4000_DRIVER(pp1392,   "1292apvs", "0",      "197?", "Audiosonic", "PP-1392 Advanced Programmable Video System")
VC4000_DRIVER(f1392,    "1292apvs", "0",      "197?", "Fountain", "Fountain 1392")
VC4000_DRIVER(fforce2,  "1292apvs", "0",      "197?", "Fountain", "Fountain Force 2")
VC4000_DRIVER(hmg1292,  "1292apvs", "0",      "197?", "Hanimex", "HMG 1292")
VC4000_DRIVER(hmg1392,  "1292apvs", "0",      "197?", "Hanimex", "HMG 1392")
VC4000_DRIVER(lnsy1392, "1292apvs", "0",      "197?", "Lansay", "Lansay 1392")
VC4000_DRIVER(vc6000,   "1292apvs", "0",      "197?", "Prinztronic", "VC 6000")
VC4000_DRIVER(database, "0",        "vc4000", "197?", "Voltmace", "Voltmace Database")
VC4000_DRIVER(wvmdtbse, "database", "0",      "197?", "Waddington's", "Waddington Videomaster Database")
VC4000_DRIVER(rwtrntcs, "0",        "vc4000", "197?", "Rowtron", "Rowtron Television Computer System")
VC4000_DRIVER(telngtcs, "rwtrntcs", "0",      "197?", "Teleng", "Teleng Television Computer System")
VC4000_DRIVER(krvnjvtv, "0",        "vc4000", "197?", "Karvan", "Jeu Video TV")
VC4000_DRIVER(oc2000,   "krvnjvtv", "0",      "1979", "S.O.E", "OC-2000")
VC4000_DRIVER(mpt05,    "0",        "vc4000", "197?", "ITMC", "MPT-05")
