// testdrivers.cpp - a small driver list for the test programs.
#include "testdrivers.h"

#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/romload.h"

#include <cstring>

template<int CLASS>
static void test_device_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	static const char *const names[] = { "None", "Peripheral", "Speaker", "Screen", "Test CPU", "Sound Chip", "Timer" };
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = CLASS; break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, names[CLASS]); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, __FILE__); break;
	}
}

static void test_nvram_handler(running_machine *, _voxa_file *, int) {}

static MCONFIG_START(parentsys_config)
	MCONFIG_DEVICE_ADD("maincpu", test_device_get_info<DEVICE_CLASS_CPU>, 3579545)
	MCONFIG_DEVICE_ADD("timer0", test_device_get_info<DEVICE_CLASS_TIMER>, 1000)
	MCONFIG_DEVICE_ADD("beeper", test_device_get_info<DEVICE_CLASS_SOUND_CHIP>, 999)
	MCONFIG_DEVICE_ADD("screen", test_device_get_info<DEVICE_CLASS_SCREEN>, 1000000)
	MCONFIG_DEVICE_ADD("mono", test_device_get_info<DEVICE_CLASS_SPEAKER>, 0)
	MCONFIG_DEVICE_ADD("fastio", test_device_get_info<DEVICE_CLASS_PERIPHERAL>, 2500000000u)
MCONFIG_END

static MCONFIG_START(simple_config)
	MCONFIG_DEVICE_ADD("maincpu", test_device_get_info<DEVICE_CLASS_CPU>, 1000000)
MCONFIG_END

static MCONFIG_START(nvram_config)
	MCONFIG_DEVICE_ADD("maincpu", test_device_get_info<DEVICE_CLASS_CPU>, 1000000)
	MCONFIG_NVRAM_HANDLER(test_nvram_handler)
MCONFIG_END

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

#define FAMILY_SOURCE "src/drux/drivers/family.c"
#define BIOS_SOURCE   "src/drux/drivers/biosfam.c"

const game_driver driver_parentsys = { FAMILY_SOURCE, "0", "parentsys", "Parent System", "1984", "Test", parentsys_config, nullptr, nullptr, rom_parentsys, nullptr, 0 };
const game_driver driver_clonea    = { FAMILY_SOURCE, "parentsys", "clonea", "Parent System (Clone A)", "1985", "Test", simple_config, nullptr, nullptr, rom_clonea, nullptr, 0 };
const game_driver driver_cloneb    = { FAMILY_SOURCE, "parentsys", "cloneb", "Parent System (Clone B)", "1986", "Test", simple_config, nullptr, nullptr, nullptr, nullptr, 0 };
const game_driver driver_biosroot  = { BIOS_SOURCE, "0", "biosroot", "BIOS Root", "1990", "Test", simple_config, nullptr, nullptr, rom_biosroot, nullptr, GAME_IS_BIOS_ROOT };
const game_driver driver_biosgame  = { BIOS_SOURCE, "biosroot", "biosgame", "Game on BIOS", "1991", "Test", simple_config, nullptr, nullptr, nullptr, "parentsys", 0 };
const game_driver driver_nvramsys  = { "src/drux/drivers/nvram.c", "0", "nvramsys", "NVRAM System", "1992", "Test", nvram_config, nullptr, nullptr, nullptr, nullptr, GAME_SUPPORTS_SAVE };
const game_driver driver_hiddensys = { "src/drux/drivers/hidden.c", "0", "hiddensys", "Hidden System", "1993", "Test", simple_config, nullptr, nullptr, nullptr, nullptr, GAME_NO_STANDALONE };

// A compatibility chain that loops away from its start: loopa -> loopb ->
// loopc -> loopb. Hidden, so that the listings of the others stay as they are.
#define LOOP_SOURCE "src/drux/drivers/loopbc.c"
const game_driver driver_loopa = { "src/drux/drivers/loopa.c", "0", "loopa", "Loop A", "1994", "Test", parentsys_config, nullptr, nullptr, nullptr, "loopb", GAME_NO_STANDALONE };
const game_driver driver_loopb = { LOOP_SOURCE, "0", "loopb", "Loop B", "1994", "Test", parentsys_config, nullptr, nullptr, nullptr, "loopc", GAME_NO_STANDALONE };
const game_driver driver_loopc = { LOOP_SOURCE, "0", "loopc", "Loop C", "1994", "Test", parentsys_config, nullptr, nullptr, nullptr, "loopb", GAME_NO_STANDALONE };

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
	nullptr
};

std::vector<uint8_t> testrom_par1()
{
	std::vector<uint8_t> data(1024);
	for (int i = 0; i < 1024; i++)
		data[i] = uint8_t(i);
	return data;
}

std::vector<uint8_t> testrom_clone1()
{
	std::vector<uint8_t> data(1024);
	for (int i = 0; i < 1024; i++)
		data[i] = uint8_t(i * 7 + 3);
	return data;
}
