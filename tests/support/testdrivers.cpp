// testdrivers.cpp - a small driver list for the test programs.
#include "testdrivers.h"

#include "testcpu.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/devices/z80bin.h"
#include "drux/softlist.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/mconfig.h"
#include "emu/sound/samples.h"
#include "emu/video.h"
#include "emu/romload.h"
#include "emu/timer.h"

#include <cstring>

// One body serves every device class used below: CLASS is both the class reported and the index
// into names. Each class gets a function of its own, so devices of different classes also differ
// in their get_info pointer. The configuration argument is not used, and states without a case
// leave info untouched.
template<int CLASS>
static void test_device_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// The order has to follow the values of the DEVICE_CLASS_ constants. A class added in the
	// middle would shift the names after it.
	static const char *const names[] = { "None", "Peripheral", "Speaker", "Screen", "Test CPU", "Sound Chip", "Timer" };
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = CLASS; break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, names[CLASS]); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, __FILE__); break;
	}
}

// Does nothing when called. It gives nvram_config a handler that is not null, which sets that
// configuration apart from simple_config.
static void test_nvram_handler(running_machine *, _voxa_file *, int) {}

// clang-format off
static MCONFIG_START(parentsys_config)
	MCONFIG_DEVICE_ADD("maincpu", test_device_get_info<DEVICE_CLASS_CPU>, 3579545)
	MCONFIG_DEVICE_ADD("timer0", test_device_get_info<DEVICE_CLASS_TIMER>, 1000)
	MCONFIG_DEVICE_ADD("beeper", test_device_get_info<DEVICE_CLASS_SOUND_CHIP>, 999)
	MCONFIG_DEVICE_ADD("screen", test_device_get_info<DEVICE_CLASS_SCREEN>, 1000000)
	MCONFIG_DEVICE_ADD("mono", test_device_get_info<DEVICE_CLASS_SPEAKER>, 0)
	MCONFIG_DEVICE_ADD("fastio", test_device_get_info<DEVICE_CLASS_PERIPHERAL>, 2500000000u)
MCONFIG_END
// clang-format on

// clang-format off
static MCONFIG_START(simple_config)
	MCONFIG_DEVICE_ADD("maincpu", test_device_get_info<DEVICE_CLASS_CPU>, 1000000)
MCONFIG_END
// clang-format on

// clang-format off
static MCONFIG_START(nvram_config)
	MCONFIG_DEVICE_ADD("maincpu", test_device_get_info<DEVICE_CLASS_CPU>, 1000000)
	MCONFIG_NVRAM_HANDLER(test_nvram_handler)
MCONFIG_END
// clang-format on

ROM_START(parentsys)
	ROM_REGION(0x2000, "maincpu", 0)
	ROM_LOAD("par1.bin", 0x0000, 0x400, CRC(b70b4c26) SHA1(5b00669c480d5cffbdfa8bdba99561160f2d1b77))
	ROM_LOAD("par2.bin", 0x0400, 0x400, NO_DUMP)
	ROM_LOAD("par3.bin", 0x0800, 0x400, CRC(6be062a7) SHA1(73287fa99214528d614c2eae159e3a7ac149a95c) BAD_DUMP)
	DISK_REGION("disks")
	DISK_IMAGE("pardisk", 0, SHA1(0123456789abcdef0123456789abcdef01234567))
ROM_END

ROM_START(clonea)
	ROM_REGION(0x2000, "maincpu", 0)
	ROM_LOAD("par1.bin", 0x0000, 0x400, CRC(b70b4c26) SHA1(5b00669c480d5cffbdfa8bdba99561160f2d1b77))
	ROM_LOAD("clone1.bin", 0x0400, 0x400, CRC(5d3de8ed) SHA1(d48dd3c1eeccad4e67ba2fb337a050a6cb306f44))
ROM_END

ROM_START(biosroot)
	ROM_REGION(0x1000, "bios", 0)
	ROM_LOAD("bios.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

// Ports with every kind of entry the machine description counts.
// clang-format off
static INPUT_PORTS_START(cloneb)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_4WAY
	PORT_BIT(0x02, 0x01, JOYSTICK_DOWN) PORT_4WAY
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_4WAY
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_4WAY
	PORT_BIT(0x10, 0x10, BUTTON2) PORT_PLAYER(2)
	PORT_BIT(0x20, 0x20, COIN2)
	PORT_BIT(0x40, 0x40, TILT)
	PORT_BIT(0x80, 0x80, SERVICE)

	PORT_START("DSW")
	PORT_DIPNAME(0x03, 0x02, "Lives & <Bonus>")
	PORT_DIPSETTING(0x01, "2")
	PORT_DIPSETTING(0x02, "3")
	PORT_DIPSETTING(0x03, "5")
	PORT_CONFNAME(0x04, 0x00, "Model")
	PORT_CONFSETTING(0x00, "A")
	PORT_CONFSETTING(0x04, "B")
	PORT_CATEGORY_CLASS(0x18, 0x08, "Pad")
	PORT_CATEGORY_ITEM(0x00, "None", 0)
	PORT_CATEGORY_ITEM(0x08, "Paddle", 1)

	PORT_START("VOLUME")
	PORT_ADJUSTER(40, "Volume")

	PORT_START("PADDLE")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0x10, 0xf0) PORT_SENSITIVITY(50) PORT_KEYDELTA(8) PORT_REVERSE PORT_CATEGORY(1)
INPUT_PORTS_END
// clang-format on

#define FAMILY_SOURCE "src/drux/drivers/family.c"
#define BIOS_SOURCE   "src/drux/drivers/biosfam.c"

const game_driver driver_parentsys = { FAMILY_SOURCE, "0", "parentsys", "Parent System", "1984", "Test", parentsys_config, nullptr, nullptr, rom_parentsys, nullptr, 0 };
// Names "parentsys" as its parent, where a driver without one has "0". Its ROM set repeats the
// parent's par1.bin with the same sums and adds clone1.bin, so one file is shared and one is its
// own.
const game_driver driver_clonea    = { FAMILY_SOURCE, "parentsys", "clonea", "Parent System (Clone A)", "1985", "Test", simple_config, nullptr, nullptr, rom_clonea, nullptr, 0 };
// Has input ports but no ROM set. Its DSW port starts with "3" lives (02h), model "A" (00h) and
// the "Paddle" category item (08h), together 0Ah. The "Lives & <Bonus>" name holds characters that
// a writer of XML has to escape.
const game_driver driver_cloneb    = { FAMILY_SOURCE, "parentsys", "cloneb", "Parent System (Clone B)", "1986", "Test", simple_config, INPUT_PORTS_NAME(cloneb), nullptr, nullptr, nullptr, 0 };
// The flag marks it as a BIOS root, and biosgame names it as parent.
const game_driver driver_biosroot  = { BIOS_SOURCE, "0", "biosroot", "BIOS Root", "1990", "Test", simple_config, nullptr, nullptr, rom_biosroot, nullptr, GAME_IS_BIOS_ROOT };
// Links to two systems at once: biosroot in the parent field and parentsys in the compatibility
// field. Its null ROM pointer is a case that readers of the list have to accept.
const game_driver driver_biosgame  = { BIOS_SOURCE, "biosroot", "biosgame", "Game on BIOS", "1991", "Test", simple_config, nullptr, nullptr, nullptr, "parentsys", 0 };
// Here the save flag comes with an NVRAM handler in the configuration; mediasys sets the same flag
// without one.
const game_driver driver_nvramsys  = { "src/drux/drivers/nvram.c", "0", "nvramsys", "NVRAM System", "1992", "Test", nvram_config, nullptr, nullptr, nullptr, nullptr, GAME_SUPPORTS_SAVE };
// It still stands in driver_list, so code that lists systems has to look at the flag to leave it
// out.
const game_driver driver_hiddensys = { "src/drux/drivers/hidden.c", "0", "hiddensys", "Hidden System", "1993", "Test", simple_config, nullptr, nullptr, nullptr, nullptr, GAME_NO_STANDALONE };

// A compatibility chain that loops away from its start: loopa -> loopb ->
// loopc -> loopb. Hidden, so that the listings of the others stay as they are.
#define LOOP_SOURCE "src/drux/drivers/loopbc.c"
// The start lies outside the loop, so a walk that stops only on coming back to its first system
// would run forever from here: loopa, loopb, loopc, loopb, loopc and so on. It also has a source
// file of its own, apart from the other two.
const game_driver driver_loopa = { "src/drux/drivers/loopa.c", "0", "loopa", "Loop A", "1994", "Test", parentsys_config, nullptr, nullptr, nullptr, "loopb", GAME_NO_STANDALONE };
// From here the chain does return to its start, after loopc, so a walk has both kinds of loop to
// cope with.
const game_driver driver_loopb = { LOOP_SOURCE, "0", "loopb", "Loop B", "1994", "Test", parentsys_config, nullptr, nullptr, nullptr, "loopc", GAME_NO_STANDALONE };
const game_driver driver_loopc = { LOOP_SOURCE, "0", "loopc", "Loop C", "1994", "Test", parentsys_config, nullptr, nullptr, nullptr, "loopb", GAME_NO_STANDALONE };

/* ----- media and audit systems ----- */

// A sound device whose chip type is the first word of its inline
// configuration, as the sound core keeps it.
static void test_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// Answers two states itself and passes the rest to the plain sound chip version, which
	// supplies the class, the token size and the source file.
	switch (state)
	{
		// Reserves the space that TEST_SAMPLES_ADD writes the chip type into. The template version
		// gives no size for an inline configuration.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(device_type); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Samples"); break;
		default:                              test_device_get_info<DEVICE_CLASS_SOUND_CHIP>(device, state, info); break;
	}
}

// The configuration lines apply to the device just added, so they have to follow the ADD line
// directly. The chip type goes to offset 0 of the inline configuration, and the sample interface
// becomes the device's static configuration.
#define TEST_SAMPLES_ADD(tag, interface) \
	MCONFIG_DEVICE_ADD(tag, test_sound_get_info, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(0, static_cast<device_type>(SOUND_SAMPLES)) \
	MCONFIG_DEVICE_CONFIG(interface)

// The entry with a star names another sample set rather than a file. "boom.wav" stands twice on
// purpose of the data itself: a reader that wants distinct names has to drop the repeat. The null
// ends the list, as no length is stored with it.
static const char *const mediasys_sample_names[] = { "*sharedset", "boom.wav", "boom.wav", "zap.wav", nullptr };
// Refers to the name list by pointer, so the list has to outlive it; both are static.
static const samples_interface mediasys_samples = { 2, mediasys_sample_names, nullptr };

// clang-format off
static MCONFIG_START(mediasys_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 2000000)
	MCONFIG_DEVICE_ADD("screen", video_screen_get_info, 0)
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, type), SCREEN_TYPE_RASTER)
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, width), 320)
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, height), 262)
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, visarea.min_x), 32)
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, visarea.max_x), 287)
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, visarea.min_y), 16)
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, visarea.max_y), 239)
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(screen_config, refresh), ATTOSECONDS_PER_SECOND / 50)
	TEST_SAMPLES_ADD("samples", mediasys_samples)
	MCONFIG_DEVICE_ADD("left", test_device_get_info<DEVICE_CLASS_SPEAKER>, 0)
	MCONFIG_DEVICE_ADD("right", test_device_get_info<DEVICE_CLASS_SPEAKER>, 0)
	MCONFIG_CARTSLOT_ADD("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom")
	MCONFIG_CARTSLOT_INTERFACE("test_cart")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_ADD("cart2")
	MCONFIG_Z80BIN_QUICKLOAD_ADD("quickload", nullptr, 0)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("32K,64K,")
	MCONFIG_SOFTWARE_LIST_ADD(0, "testlist")
	MCONFIG_SOFTWARE_LIST_CONFIG(1, "otherlist")
	MCONFIG_PALETTE_LENGTH(16)
MCONFIG_END
// clang-format on

ROM_START(mediasys)
	ROM_REGION(0x4000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v1", "Version 1")
	ROMX_LOAD("bios1.bin", 0x0000, 0x1000, CRC(0a6c98d1) SHA1(428e82c03c53c4f60c35fac02ecc0bf8d23a4720), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "Version <2>")
	ROMX_LOAD("bios2.bin", 0x0000, 0x1000, CRC(4a4691bd), ROM_BIOS(2))
	ROM_LOAD_OPTIONAL("opt.bin", 0x1000, 0x800, CRC(42aa96ec) SHA1(681b5f053666e2aad78aaea54e603ddf437d9236))
	ROM_CART_LOAD("cart1", 0x2000, 0x2000, ROM_MIRROR)
	DISK_REGION("ide")
	DISK_IMAGE("hdd", 1, MD5(0123456789abcdef0123456789abcdef) SHA1(0123456789abcdef0123456789abcdef01234567) BAD_DUMP)
ROM_END

#define AUDIT_ROM(name, seed_crc, seed_sha1) ROM_LOAD(name, 0, 0x100, CRC(seed_crc) SHA1(seed_sha1))

ROM_START(auditpar)
	ROM_REGION(0x100, "maincpu", 0)
	AUDIT_ROM("share.bin", 9be856e5, 4a08340b49d9e70bd1fd63f8627533e66f220ca8)
ROM_END

ROM_START(auditsys)
	ROM_REGION(0x100, "maincpu", 0)
	AUDIT_ROM("good.bin", 6296237d, 3bd2f73b5527c86ce5aaa34444b2a746c8aa4c64)
	ROM_LOAD("redump.bin", 0, 0x100, CRC(8ed8cdd8) SHA1(c67b758d3b8bb14e1dd66626043c6abcc5848f3c) BAD_DUMP)
	ROM_LOAD("nodump.bin", 0, 0x100, NO_DUMP)
	AUDIT_ROM("badsum.bin", f3cfb869, 36d6ee93739b8e0ca21075e545e5c61955d8b6f8)
	AUDIT_ROM("short.bin", 965161fe, 064077fdfeabee9290fcb41e3ddc047d74a031a8)
	AUDIT_ROM("missing.bin", 634bea87, 651fb05fc6171f352a8daff1e19189c9899a198c)
	ROM_LOAD("missnd.bin", 0, 0x100, NO_DUMP)
	ROM_LOAD_OPTIONAL("missopt.bin", 0, 0x100, CRC(f1ddd932) SHA1(1dc87cf98f15d73f530c53bad3b9da2fe9eac786))
	ROM_LOAD_OPTIONAL("optnd.bin", 0, 0x100, NO_DUMP)
	AUDIT_ROM("shared.bin", 9be856e5, 4a08340b49d9e70bd1fd63f8627533e66f220ca8)
	DISK_REGION("disks")
	DISK_IMAGE("good", 0, SHA1(1111111111111111111111111111111111111111))
	DISK_IMAGE("gone", 1, SHA1(2222222222222222222222222222222222222222))
ROM_END

ROM_START(auditroot)
	ROM_REGION(0x100, "bios", 0)
	AUDIT_ROM("bios.bin", 0a6c98d1, 428e82c03c53c4f60c35fac02ecc0bf8d23a4720)
ROM_END

ROM_START(auditbios)
	ROM_REGION(0x100, "bios", 0)
	AUDIT_ROM("bios.bin", 0a6c98d1, 428e82c03c53c4f60c35fac02ecc0bf8d23a4720)
	ROM_REGION(0x100, "maincpu", 0)
	AUDIT_ROM("game.bin", 4a4691bd, 67da8563805a354022a5ecec5f953ff4cb1b1f3a)
ROM_END

static const char *const auditsys_sample_names[] = { "here.wav", "*auditpar", "away.wav", "inset.wav", nullptr };
// In this list the starred set name comes second, between file names, so a reader cannot expect it
// in the first place only. It names auditpar, which is also the driver's parent.
static const samples_interface auditsys_samples = { 1, auditsys_sample_names, nullptr };

// clang-format off
static MCONFIG_START(auditsys_config)
	MCONFIG_DEVICE_ADD("maincpu", test_device_get_info<DEVICE_CLASS_CPU>, 1000000)
	TEST_SAMPLES_ADD("samples", auditsys_samples)
MCONFIG_END
// clang-format on

#define MEDIA_SOURCE "src/drux/drivers/media.c"
#define AUDIT_SOURCE "src/drux/drivers/audit.c"
const game_driver driver_mediasys  = { MEDIA_SOURCE, "0", "mediasys", "Media & <Devices>", "199?", "Test \"Media\"", mediasys_config, nullptr, nullptr, rom_mediasys, nullptr,
                                       5 | GAME_NOT_WORKING | GAME_IMPERFECT_SOUND | GAME_NO_COCKTAIL | GAME_SUPPORTS_SAVE };
// Its share.bin has the same size and sums as shared.bin in auditsys. The names differ, so the two
// can be matched by checksum but not by name.
const game_driver driver_auditpar  = { AUDIT_SOURCE, "0", "auditpar", "Audit Parent", "2000", "Test", simple_config, nullptr, nullptr, rom_auditpar, nullptr, 0 };
// Its ROM set mixes plain entries with a bad dump, entries without a dump and optional ones, and
// one entry combines the last two. The entries without a dump carry no sums, so there is nothing
// to compare a file's contents with. The two disks differ in index and SHA1.
const game_driver driver_auditsys  = { AUDIT_SOURCE, "auditpar", "auditsys", "Audit System", "2001", "Test", auditsys_config, nullptr, nullptr, rom_auditsys, nullptr, 0 };
// Holds a single bios.bin in a region named "bios", which auditbios repeats.
const game_driver driver_auditroot = { AUDIT_SOURCE, "0", "auditroot", "Audit BIOS", "2002", "Test", simple_config, nullptr, nullptr, rom_auditroot, nullptr, GAME_IS_BIOS_ROOT };
// Lists bios.bin with the same sums as its parent auditroot, followed by a game.bin of its own.
// The first can therefore be recognised as belonging to the BIOS root and the second as the
// game's.
const game_driver driver_auditbios = { AUDIT_SOURCE, "auditroot", "auditbios", "Audit Game on BIOS", "2003", "Test", simple_config, nullptr, nullptr, rom_auditbios, nullptr, 0 };

// The null pointer ends the list, as there is no separate count, so a new driver has to go before
// it. A driver that is defined but not entered here cannot be found through the list. The systems
// flagged GAME_NO_STANDALONE are entered as well.
const game_driver *const driver_list[] =
{
	&driver_parentsys,
	&driver_clonea,
	&driver_cloneb,
	&driver_biosroot,
	&driver_biosgame,
	&driver_nvramsys,
	&driver_hiddensys,
	&driver_loopa,
	&driver_loopb,
	&driver_loopc,
	&driver_mediasys,
	&driver_auditpar,
	&driver_auditsys,
	&driver_auditroot,
	&driver_auditbios,
	nullptr
};

// Byte i is (i + 3) * seed, cut to 8 bits. Seed 5 starts 15, 20, 25, and byte 49 is 260 - 256 = 4.
// The data repeats at least every 256 bytes, seed 0 gives all zeros, and seeds that differ by 256
// give the same bytes. A length of 0 gives an empty vector.
std::vector<uint8_t> testrom_pattern(int seed, size_t length)
{
	std::vector<uint8_t> data(length);
	for (size_t i = 0; i < length; i++)
		data[i] = uint8_t(i * seed + seed * 3);
	return data;
}

// Counts 0 to 255 four times over: byte 256 is 0 again. The 1024 bytes are the 400h that the ROM
// sets declare for par1.bin.
std::vector<uint8_t> testrom_par1()
{
	std::vector<uint8_t> data(1024);
	for (int i = 0; i < 1024; i++)
		data[i] = uint8_t(i);
	return data;
}

// Starts 3, 10, 17 and wraps at byte 37, where 262 becomes 6. As 7 is odd, each run of 256 bytes
// holds every value once. This is not testrom_pattern with seed 7, which starts at 21. The length
// is the 400h declared for clone1.bin.
std::vector<uint8_t> testrom_clone1()
{
	std::vector<uint8_t> data(1024);
	for (int i = 0; i < 1024; i++)
		data[i] = uint8_t(i * 7 + 3);
	return data;
}
