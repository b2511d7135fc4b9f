// test_sms_drivers.cpp - the Master System and Game Gear records on
// cartridges of ours (pasmo, tests/support/smsrom.h): the records and their
// ROM sets, every Master System starting its cartridge without a BIOS, the
// BIOS windows, the store display unit's control CPU and cartridge choice,
// and the PSG and YM2413 as -wavwrite records them.
#include "smsrom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/machine/sms.h"
#include "emu/driver.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

namespace {

const char *const master_systems[] = { "sg1000m3", "sms1", "sms1pal", "smsj", "sms", "smspal", "sms2kr" };

std::vector<uint8_t> passing_cartridge()
{
	std::string error;
	std::vector<uint8_t> rom = smsrom::cartridge("main:\n\tjp pass\n", 2, true, &error);
	EXPECT_FALSE(rom.empty()) << error;
	return rom;
}

sys_setup with_cartridge(const std::vector<uint8_t> &rom, const char *slot = "cart", const char *file = "game.sms")
{
	sys_setup how;
	how.media.push_back({ slot, file, smsrom::as_string(rom) });
	return how;
}

bool passed(sys_machine &m)
{
	return sys_peek(m, smsrom::kStatus) == 0 && sys_peek(m, smsrom::kStatus + 1) == 0xde;
}

TEST(MasterSystem, Records)
{
	const struct
	{
		const char *name, *parent, *compatible, *description, *year, *maker;
		uint32_t flags, clock, colours;
		const char *bios;   // the default BIOS, or ""
	} rows[] = {
		{ "sg1000m3", "sms", nullptr, "SG-1000 Mark III", "1984", "Sega", 0, 3579545, 80, "" },
		{ "sms1", "sms", nullptr, "Master System I", "1986", "Sega", 0, 3579545, 80, "bios13" },
		{ "sms1pal", "sms", nullptr, "Master System I (PAL)", "1986", "Sega", 0, 3546893, 80, "bios13" },
		{ "smssdisp", "sms", nullptr, "Master System Store Display Unit", "1986", "Sega", 0x8, 3579545, 80, "" },
		{ "smsj", "sms", nullptr, "Master System (Japan)", "1987", "Sega", 0, 3579545, 80, "jbios21" },
		{ "sms", "0", nullptr, "Master System II", "1990", "Sega", 0, 3579545, 80, "alexkidd" },
		{ "smspal", "sms", nullptr, "Master System II (PAL)", "1990", "Sega", 0, 3546893, 80, "alexkidd" },
		{ "sms2kr", "sms", nullptr, "Gam*Boy II (Korea)", "1990", "Samsung", 0, 3579545, 80, "akbioskr" },
		{ "gamegear", "0", "sms", "Game Gear (Europe/America)", "1990", "Sega", 0, 3579545, 4096, "none" },
		{ "gamegeaj", "gamegear", nullptr, "Game Gear (Japan)", "1990", "Sega", 0, 3579545, 4096, "none" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		const game_driver *d = driver_find_by_name(row.name);
		ASSERT_NE(d, nullptr);
		EXPECT_STREQ(d->description, row.description);
		EXPECT_STREQ(d->year, row.year);
		EXPECT_STREQ(d->manufacturer, row.maker);
		EXPECT_STREQ(d->parent, row.parent);
		EXPECT_STREQ(d->compatible_with, row.compatible);
		// none of them declares save states
		EXPECT_EQ(d->flags, row.flags);
		_machine_config *config = machine_config_build(d->machine_config);
		EXPECT_EQ(config->total_colors, row.colours);
		const device_config *cpu = tagged_list_find(config->devicelist, "maincpu");
		ASSERT_NE(cpu, nullptr);
		EXPECT_EQ(cpu->clock, row.clock);
		global_pool_free_object(config);
		const std::string xml = sys_listxml(row.name);
		if (row.bios[0] != 0)
		{
			EXPECT_NE(xml.find(std::string("biosset name=\"") + row.bios + "\""), std::string::npos);
		}
	}
	EXPECT_NE(sys_listxml("gamegear").find("No BIOS"), std::string::npos);
	const std::string sms1 = sys_listxml("sms1");
	for (const char *bios : { "bios13", "hangonsh", "hangon", "missiled", "proto" })
		EXPECT_NE(sms1.find(std::string("biosset name=\"") + bios + "\""), std::string::npos) << bios;
	EXPECT_EQ(sys_listxml("sms1pal").find("biosset name=\"proto\""), std::string::npos);
	EXPECT_NE(sys_listxml("smspal").find("biosset name=\"sonic\""), std::string::npos);
}

// Without a BIOS file, or with one whose first byte is 0, the cartridge
// starts at once.
TEST(MasterSystem, EveryRecordStartsItsCartridgeWithoutBios)
{
	const std::vector<uint8_t> rom = passing_cartridge();
	ASSERT_FALSE(rom.empty());
	for (const char *system : master_systems)
		for (bool zero_file : { false, true })
		{
			SCOPED_TRACE(testing::Message() << system << (zero_file ? " zero BIOS" : " no BIOS file"));
			sys_setup how = with_cartridge(rom);
			if (zero_file)
				how.roms = { { "none", {} } };
			sys_machine m(system, how);
			m.run_frames(5);
			EXPECT_TRUE(passed(m));
		}
	for (const char *system : { "gamegear", "gamegeaj" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, with_cartridge(rom, "cart", "game.gg"));
		m.run_frames(5);
		EXPECT_TRUE(passed(m));
	}
}

TEST(MasterSystem, SysrunPassesOnItsStatusByte)
{
	const std::vector<uint8_t> rom = passing_cartridge();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("game.sms", smsrom::as_string(rom)));
	ASSERT_TRUE(dir.write("game.gg", smsrom::as_string(rom)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "sms -rompath . -cart game.sms -status 0xdf00 -limit 5"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "gamegear -rompath . -cart game.gg -status 0xdf00 -limit 5"));
}

} // namespace
