// arcadia.cpp - the Arcadia 2001 and its clones: a 2650 with one custom chip
// (video/arcadia.cpp, audio/arcadia.cpp) and a cartridge; no BIOS, no RAM
// outside the chip. Software polls the sense input for the vertical blank.
//
//   0000-0FFF  cartridge, first 4 KB     1800-1AFF  the custom chip
//   2000-2FFF  cartridge, second 4 KB
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "drux/video/arcadia.h"
#include "emu/cpu/s2650/s2650.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Describes one console design to the emulator core and offers it under the names of its clones,
// which share a machine configuration, a ROM set and a start-up routine and differ in their
// records and, for plldium, in the input ports. At start-up arcadia_init_gfx builds the pattern
// table that arcadia_gfxdecode decodes. Loading a cartridge fills the maincpu region, which
// arcadia_mem then shows to the CPU in two separate windows. While a program runs, the periodic
// tick and the sense port tie it to the video chip's line counter. REGION_SIZE bounds the loader's
// copies, so it must equal the maincpu size in ROM_START.
constexpr uint32_t REGION_SIZE = 0x8000;

uint8_t arcadia_vsync_r(address_space *space, offs_t)
{
	return arcadia_video(space->machine).scanline > 215 ? 0x80 : 0x00;
}

// Fills gfx1 with the numbers 0 to 255, so that a pattern byte can itself serve as a character
// number. With one byte to a character in arcadia_charlayout, character 0x81 is the byte 0x81,
// which lights the two outer pixels of its eight. No file supplies this region: ROM_START leaves
// it at 0xFF, so without this loop all 256 characters would be solid.
void arcadia_init_gfx(running_machine *machine)
{
	uint8_t *gfx = memory_region_base(machine, "gfx1");
	// The count matches both the 0x100 bytes of the gfx1 region and the 256 characters of the
	// layout; the three must change together.
	for (int i = 0; i < 256; i++)
		gfx[i] = uint8_t(i);
}

// The first 4 KB at 0x0000, the second at 0x2000; the file from 0x2000 on
// goes to 0x4000, out of the CPU's sight; a cartridge of 8 KB or less sees
// its second 4 KB there too.
int arcadia_cart_load(running_device *image)
{
	// the CPU starts at the file's first byte: any byte is a program
	if (image_check_length(image, 1, UINT64_MAX) != 0)
		return 1;
	// The region serves as both load buffer and final layout: the image first lands here in file
	// order and is then spread out in place.
	uint8_t *rom = memory_region_base(image->machine, "maincpu");
	// Clearing comes before any copy, so a short image reads as 0 past its end and nothing of an
	// earlier cartridge remains. The copy to 0x4000 at the end also relies on it when the image
	// has no second 4 KB.
	std::memset(rom, 0, REGION_SIZE);
	// Both branches below set this to the number of bytes placed at the start of the region, at
	// most REGION_SIZE. The layout steps after them depend on that limit.
	uint32_t size;
	// An entry from the software list arrives as a region already in memory; a plain file has to
	// be read. Both end in the same state, so the layout code needs no knowledge of the source.
	if (image_software_entry(image) != nullptr)
	{
		const uint8_t *data = image_software_region_base(image, "rom");
		// With no "rom" region the size becomes 0, and the program memory keeps the zeros written
		// above.
		size = data != nullptr ? image_software_region_length(image, "rom") : 0;
		if (size > REGION_SIZE)
			size = REGION_SIZE;
		// A size of 0 can come with a null data pointer, which memcpy must not be given even for a
		// count of 0.
		if (size > 0)
			std::memcpy(rom, data, size);
	}
	else
	{
		const uint64_t length = image_file_length(image);
		// The comparison is made in 64 bits before the value is narrowed. A length of 0x100000010
		// thus becomes 0x8000, where a bare cast would have made it 0x10.
		size = length > REGION_SIZE ? REGION_SIZE : uint32_t(length);
		// An overlong file is shortened and still accepted: one of 40000 bytes loads its first
		// 32768, and this log line reports the cut.
		if (length > REGION_SIZE)
			logerror("arcadia: cartridge of %llu bytes cut to %u\n", static_cast<unsigned long long>(length),
			         REGION_SIZE);
		// The read continues from the image's current position, so it is set to the first byte
		// here.
		image_file_seek(image, 0, SEEK_SET);
		// A short read fails the whole load. The region may then hold part of the file, not yet
		// spread over the two windows.
		if (image_file_read(image, rom, size) != size)
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to read the cartridge");
			return 1;
		}
	}
	// The windows are not adjacent, so everything from file offset 0x1000 moves up by 0x1000. For
	// an 8 KB image that is 0x1000 bytes, to 0x2000-0x2FFF. Above that size source and destination
	// overlap, which is why this is memmove. The count is capped at 0x6000, the room from 0x2000
	// to the region's end: a 32 KB image has 0x7000 bytes left and moves 0x6000 of them.
	if (size > 0x1000)
		std::memmove(rom + 0x2000, rom + 0x1000, size - 0x1000 < REGION_SIZE - 0x2000 ? size - 0x1000 : REGION_SIZE - 0x2000);
	// This must follow the move above, after which file offset 0x2000 sits at 0x3000, hence that
	// source address. A 12 KB image moves 0x1000 bytes to 0x4000-0x4FFF; a 32 KB image is capped
	// at 0x4000 bytes, file offsets 0x2000 to 0x5FFF. In the other case the two 4 KB blocks cannot
	// overlap, so memcpy is enough.
	if (size > 0x2000)
		std::memmove(rom + 0x4000, rom + 0x3000, size - 0x2000 < REGION_SIZE - 0x4000 ? size - 0x2000 : REGION_SIZE - 0x4000);
	else
		std::memcpy(rom + 0x4000, rom + 0x2000, 0x1000);
	return 0;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(arcadia_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1800, 0x1aff) AM_READWRITE(arcadia_video_r, arcadia_video_w)
	AM_RANGE(0x2000, 0x2fff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(arcadia_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(S2650_SENSE_PORT, S2650_SENSE_PORT) AM_READ(arcadia_vsync_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define ARC_KEY(mask, name, item) PORT_BIT(mask, 0, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

#define ARC_JOYSTICKS \
	PORT_START("joysticks") \
	PORT_BIT(0x01, 0, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1) \
	PORT_BIT(0x02, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1) \
	PORT_BIT(0x04, 0, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1) \
	PORT_BIT(0x08, 0, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1) \
	PORT_BIT(0x10, 0, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2) \
	PORT_BIT(0x20, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2) \
	PORT_BIT(0x40, 0, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2) \
	PORT_BIT(0x80, 0, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2)

// Player 1 on the number pad and nearby keys, player 2 on the letters.
#define ARC_KEYPADS(c1, c2, c3) \
	PORT_START("controller1_col1") PORT_BIT(0xf0, 0xf0, UNUSED) \
	ARC_KEY(0x08, "P1 Keypad 1", 1_PAD) ARC_KEY(0x04, "P1 Keypad 4", 4_PAD) ARC_KEY(0x02, "P1 Keypad 7", 7_PAD) \
	ARC_KEY(0x01, "P1 Keypad " c1, DEL_PAD) \
	PORT_START("controller1_col2") PORT_BIT(0xf0, 0xf0, UNUSED) \
	ARC_KEY(0x08, "P1 Keypad 2/Button", 2_PAD) ARC_KEY(0x04, "P1 Keypad 5", 5_PAD) ARC_KEY(0x02, "P1 Keypad 8", 8_PAD) \
	ARC_KEY(0x01, "P1 Keypad " c2, 0_PAD) \
	PORT_START("controller1_col3") PORT_BIT(0xf0, 0xf0, UNUSED) \
	ARC_KEY(0x08, "P1 Keypad 3", 3_PAD) ARC_KEY(0x04, "P1 Keypad 6", 6_PAD) ARC_KEY(0x02, "P1 Keypad 9", 9_PAD) \
	ARC_KEY(0x01, "P1 Keypad " c3, ENTER_PAD) \
	PORT_START("controller2_col1") PORT_BIT(0xf0, 0xf0, UNUSED) \
	ARC_KEY(0x08, "P2 Keypad 1", Q) ARC_KEY(0x04, "P2 Keypad 4", A) ARC_KEY(0x02, "P2 Keypad 7", Z) \
	ARC_KEY(0x01, "P2 Keypad " c1, X) \
	PORT_START("controller2_col2") PORT_BIT(0xf0, 0xf0, UNUSED) \
	ARC_KEY(0x08, "P2 Keypad 2/Button", W) ARC_KEY(0x04, "P2 Keypad 5", S) ARC_KEY(0x02, "P2 Keypad 8", C) \
	ARC_KEY(0x01, "P2 Keypad " c2, V) \
	PORT_START("controller2_col3") PORT_BIT(0xf0, 0xf0, UNUSED) \
	ARC_KEY(0x08, "P2 Keypad 3", E) ARC_KEY(0x04, "P2 Keypad 6", D) ARC_KEY(0x02, "P2 Keypad 9", F) \
	ARC_KEY(0x01, "P2 Keypad " c3, B)

// clang-format off
INPUT_PORTS_START(arcadia)
	PORT_START("panel")
	PORT_BIT(0x01, 0, START) PORT_NAME("Start") PORT_CODE(KEYCODE(ITEM_ID_1))
	PORT_BIT(0x02, 0, SELECT) PORT_NAME("Option") PORT_CODE(KEYCODE(ITEM_ID_2))
	PORT_BIT(0x04, 0, SELECT) PORT_NAME("Select") PORT_CODE(KEYCODE(ITEM_ID_3))
	ARC_KEYPADS("Clear", "0", "Enter")
	PORT_START("controller1_extra") PORT_BIT(0xf0, 0xf0, UNUSED)
	PORT_START("controller2_extra") PORT_BIT(0xf0, 0xf0, UNUSED)
	ARC_JOYSTICKS
INPUT_PORTS_END

INPUT_PORTS_START(plldium)
	PORT_START("panel")
	PORT_BIT(0x01, 0, START) PORT_NAME("Start") PORT_CODE(KEYCODE(ITEM_ID_1))
	PORT_BIT(0x02, 0, SELECT) PORT_NAME("Selector A") PORT_CODE(KEYCODE(ITEM_ID_2))
	PORT_BIT(0x04, 0, SELECT) PORT_NAME("Selector B") PORT_CODE(KEYCODE(ITEM_ID_3))
	ARC_KEYPADS("10", "11", "12")
	PORT_START("controller1_extra") PORT_BIT(0xf0, 0xf0, UNUSED)
	ARC_KEY(0x01, "P1 Keypad 13", SLASH_PAD) ARC_KEY(0x02, "P1 Keypad 14", ASTERISK)
	ARC_KEY(0x04, "P1 Keypad 15", MINUS_PAD) ARC_KEY(0x08, "P1 Keypad 16", PLUS_PAD)
	PORT_START("controller2_extra") PORT_BIT(0xf0, 0xf0, UNUSED)
	ARC_KEY(0x01, "P2 Keypad 13", R) ARC_KEY(0x02, "P2 Keypad 14", T)
	ARC_KEY(0x04, "P2 Keypad 15", G) ARC_KEY(0x08, "P2 Keypad 16", N)
	ARC_JOYSTICKS
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

// Character n is the 8 x 1 pattern of the bits of n.
static const gfx_layout arcadia_charlayout = { 8, 1, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 }, 8 };

// The layout has one bit per pixel, so a colour code takes two pens, and 68 codes take 136
// entries. That is the palette length in the machine configuration; changing either number means
// changing the other. The null entry ends the table.
static const gfx_decode_entry arcadia_gfxdecode[] = { { "gfx1", 0, &arcadia_charlayout, 0, 68, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The machine that every record below uses. The two maps join the CPU to the cartridge windows,
// the video chip and the sense port. The slot may stay empty, in which case the program region
// keeps the 0xFF fill of ROM_START. A "bin" file and an entry of the "arcadia" software list both
// arrive at arcadia_cart_load, which tells them apart. The visible area is the whole screen, with
// a VBLANK time of 0, since programs learn of the blank from the line counter behind
// arcadia_vsync_r and not from the screen device.
MCONFIG_START(arcadia_machine_config)
	MCONFIG_CPU_ADD("maincpu", s2650_get_info, 895000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, arcadia_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, arcadia_io)
	// 262 lines x 60 frames
	MCONFIG_CPU_PERIODIC_INT(arcadia_scanline_tick, 1000000000000000LL / 15720)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(ARCADIA_WIDTH, ARCADIA_LINES)
	MCONFIG_SCREEN_VISIBLE_AREA(0, ARCADIA_WIDTH - 1, 0, ARCADIA_LINES - 1)
	MCONFIG_GFXDECODE(arcadia_gfxdecode)
	MCONFIG_PALETTE_LENGTH(136)
	MCONFIG_PALETTE_INIT(arcadia_build_palette)
	MCONFIG_VIDEO_START(arcadia_init_video)
	MCONFIG_VIDEO_UPDATE(arcadia_screen_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("custom", SOUND_ARCADIA, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("arcadia_cart")
	MCONFIG_CARTSLOT_LOAD(arcadia_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "arcadia")
MCONFIG_END

/* ----- ROM set: no BIOS, the cartridge only ----- */

ROM_START(arcadia)
	ROM_REGION(0x8000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASEFF)
ROM_END

/* ----- system records ----- */

#define ARCADIA_DRIVER(name, parent, compat, year, maker, description, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/arcadia.cpp", parent, #name, description, year, maker, \
	                                    arcadia_machine_config, INPUT_PORTS_NAME(ports), arcadia_init_gfx, \
	                                    ROM_NAME(arcadia), compat, flags };

#define SND GAME_IMPERFECT_SOUND
#define SND_NW (GAME_IMPERFECT_SOUND | GAME_NOT_WORKING)

ARCADIA_DRIVER(arcadia,  "0",        "0",       "1982", "Emerson", "Arcadia 2001", arcadia, SND)
ARCADIA_DRIVER(advsnha,  "arcadia",  "0",       "1983", "Advision", "Advision Home Arcade", arcadia, SND)
ARCADIA_DRIVER(bndarc,   "arcadia",  "0",       "1982", "Bandai", "Arcadia", arcadia, SND)
ARCADIA_DRIVER(tccosmos, "arcadia",  "0",       "198?", "Tele-Computer", "Cosmos", arcadia, SND)
ARCADIA_DRIVER(hanihac,  "arcadia",  "0",       "1982", "Hanimex", "Hanimex Home Arcade Centre", arcadia, SND)
ARCADIA_DRIVER(hmg2650,  "arcadia",  "0",       "1982", "Hanimex", "HMG-2650", arcadia, SND)
ARCADIA_DRIVER(ixl2000,  "arcadia",  "0",       "198?", "Intercord", "Intercord XL 2000 System", arcadia, SND)
ARCADIA_DRIVER(lvision,  "arcadia",  "0",       "1982", "Leisure-Dynamics", "Leisure-Vision", arcadia, SND)
ARCADIA_DRIVER(leonardo, "arcadia",  "0",       "1982", "GiG Electronics", "Leonardo", arcadia, SND)
ARCADIA_DRIVER(tvg2000,  "arcadia",  "0",       "1982", "Schmid", "Schmid TVG 2000", arcadia, SND)
ARCADIA_DRIVER(telefevr, "arcadia",  "0",       "198?", "Tchibo", "Tele-Fever", arcadia, SND)
ARCADIA_DRIVER(tunixha,  "arcadia",  "0",       "1982", "Monaco Leisure", "Tunix Home Arcade", arcadia, SND)
ARCADIA_DRIVER(intmpt03, "0",        "arcadia", "198?", "Intelligent Game", "Intelligent Game MPT-03", arcadia, SND)
ARCADIA_DRIVER(dynavisn, "intmpt03", "0",       "1982", "Yamagiwa", "Dynavision", arcadia, SND)
ARCADIA_DRIVER(ekusera,  "intmpt03", "0",       "1982", "P.I.C", "Ekusera", arcadia, SND)
ARCADIA_DRIVER(itmcmtp3, "intmpt03", "0",       "198?", "ITMC", "ITMC MPT-03", arcadia, SND)
ARCADIA_DRIVER(poppympt, "intmpt03", "0",       "198?", "Transonic", "Poppy MPT-03 Tele Computer Spiel", arcadia, SND)
ARCADIA_DRIVER(prestige, "intmpt03", "0",       "198?", "Prestige", "Prestige Video Computer Game MPT-03", arcadia, SND)
ARCADIA_DRIVER(rowtrn2k, "intmpt03", "0",       "198?", "Rowtron", "Rowtron 2000", arcadia, SND)
ARCADIA_DRIVER(soundic,  "intmpt03", "0",       "198?", "Soundic", "Soundic MPT-03", arcadia, SND)
ARCADIA_DRIVER(tempest3, "intmpt03", "0",       "198?", "Tempest", "Tempest MPT-03", arcadia, SND)
ARCADIA_DRIVER(tbbympt3, "intmpt03", "0",       "198?", "Tobby", "Tobby MPT-03", arcadia, SND)
ARCADIA_DRIVER(tryomvgc, "intmpt03", "0",       "198?", "Tryom", "Tryom Video Game Center", arcadia, SND)
ARCADIA_DRIVER(ormatu,   "0",        "arcadia", "198?", "Ormatu Electronics", "Ormatu 2001", arcadia, SND)
ARCADIA_DRIVER(intervsn, "ormatu",   "0",       "198?", "Intervision", "Intervision 2001", arcadia, SND)
ARCADIA_DRIVER(sheenhvc, "ormatu",   "0",       "198?", "Sheen", "Sheen Home Video Centre 2001", arcadia, SND)
ARCADIA_DRIVER(plldium,  "0",        "arcadia", "198?", "Neckermann", "Palladium Video-Computer-Game", plldium, SND_NW)
ARCADIA_DRIVER(mratlus,  "plldium",  "0",       "1983", "H.G.S.", "Mr. Altus Tele Brain", arcadia, SND_NW)
ARCADIA_DRIVER(polyvcg,  "plldium",  "0",       "1983", "Polybrain", "Polybrain Video Computer Game", arcadia, SND_NW)
ARCADIA_DRIVER(trakcvg,  "plldium",  "0",       "198?", "Trakton", "Trakton Computer Video Game", arcadia, SND_NW)
ARCADIA_DRIVER(orbituvi, "0",        "arcadia", "198?", "Orbit Electronics", "UVI Compu-Game", arcadia, SND)
ARCADIA_DRIVER(vdmaster, "orbituvi", "0",       "198?", "Grandstand", "Video Master", arcadia, SND)
