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
#include "emu/render.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The BIOS stand-in: marks C000h, then either idles or switches itself
// out for the cartridge (memory control A8h) from a stub in RAM and jumps
// to 0000h. A marker byte at 1000h tells its window from the cartridge's.
std::vector<uint8_t> bios(bool hand_over, size_t length)
{
	std::string source = R"(
	org 0
	di
	ld sp, 0dff0h
	ld a, 0b1h
	ld (0c000h), a
)";
	source += hand_over ? R"(
	ld hl, stub
	ld de, 0c010h
	ld bc, stub_end - stub
	ldir
	jp 0c010h
stub:	ld a, 0a8h
	out (3eh), a
	jp 0
stub_end:
)" : "idle:\tjr idle\n";
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, source);
	rom.resize(length, 0x00);
	if (length > 0x1000)
		rom[0x1000] = 0xb7;
	return rom;
}

// A cartridge that writes its mark at C200h and passes; the mark also at
// 1000h and 6000h.
std::vector<uint8_t> marked_cartridge(uint8_t mark)
{
	std::vector<uint8_t> rom = smsrom::cartridge("main:\n\tld a, " + std::to_string(mark) +
	                                             "\n\tld (0c200h), a\n\tjp pass\n");
	if (!rom.empty())
		rom[0x1000] = rom[0x6000] = mark;
	return rom;
}

// Which BIOS windows a BIOS of the machine's size fills: smsj's 8 KB
// image only 0000h-3FFFh, a full BIOS every window, the Japanese Game
// Gear's 1 KB only 0000h-03FFh.
TEST(MasterSystem, BiosWindows)
{
	const struct
	{
		const char *system, *bios, *file;
		size_t length;
		const char *cart_file;
		int at_1000, at_5000, at_9000;   // the byte read there
	} rows[] = {
		{ "smsj", "jbios21", "jbios21.rom", 0x2000, "game.sms", 0xb7, 0x09, 0x09 },
		{ "sms1", "bios13", "bios13.rom", 0x2000, "game.sms", 0xb7, 0x00, 0x00 },
		{ "sms", "alexkidd", "alexkidd.rom", 0x20000, "game.sms", 0xb7, 0x00, 0x00 },
		{ "gamegeaj", "majesco", "majesco.rom", 0x400, "game.gg", 0x09, 0x09, 0x09 },
		{ "gamegear", "majesco", "majesco.rom", 0x400, "game.gg", 0x09, 0x09, 0x09 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		std::vector<uint8_t> cart = marked_cartridge(9);
		cart[0x5000] = cart[0x9000 - 0x8000 + 0x0000] = 9;
		sys_setup how = with_cartridge(cart, "cart", row.cart_file);
		how.roms = { { row.file, bios(false, row.length) } };
		how.options = { { "bios", row.bios } };
		sys_machine m(row.system, how);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0xc000), std::string(row.system) == "gamegear" ? 0x00 : 0xb1) << "the BIOS ran";
		EXPECT_EQ(sys_peek(m, 0x1000), row.at_1000);
		EXPECT_EQ(sys_peek(m, 0x5000), row.at_5000);
		EXPECT_EQ(sys_peek(m, 0x9000), row.at_9000);
	}
}

TEST(MasterSystem, BiosHandsOverToTheCartridge)
{
	sys_setup how = with_cartridge(passing_cartridge());
	how.roms = { { "alexkidd.rom", bios(true, 0x20000) } };
	sys_machine m("sms", how);
	m.run_frames(5);
	EXPECT_EQ(sys_peek(m, 0xc000), 0xb1);
	EXPECT_TRUE(passed(m));
	EXPECT_NE(m.log().find("bios write a8"), std::string::npos);
}

// The store unit's control program picks a slot (d = 50h: slot 5, "cart6";
// d = 58h: a card, which only logs), reads the slot's 6000h through its
// window, waits and lets the main CPU run.
TEST(MasterSystem, StoreUnitControlCpu)
{
	const struct
	{
		int select, current, mark;
		const char *log;
	} rows[] = {
		{ 0x50, 5, 6, "switching in part of cartridge slot #5" },
		{ 0x58, 0, 1, "switching in part of card slot #5" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.select);
		const std::vector<uint8_t> control = sys_assemble(ASM_Z80, R"(
	org 0
	di
	ld sp, 47f0h
	ld a, )" + std::to_string(row.select) + R"(
	ld (0c000h), a
	ld a, (6000h)
	ld (4100h), a
	ld bc, 2000h
wait:	dec bc
	ld a, b
	or c
	jr nz, wait
	ld a, 02h
	ld (8000h), a
idle:	jr idle
)");
		sys_setup how;
		how.media = { { "cart1", "first.sms", smsrom::as_string(marked_cartridge(1)) },
			          { "cart6", "sixth.sms", smsrom::as_string(marked_cartridge(6)) } };
		how.roms = { { "smssdisp.rom", control } };
		sys_machine m("smssdisp", how);
		m.run_frames(1);
		EXPECT_NE(sys_peek(m, smsrom::kStatus + 1), 0xde) << "the main CPU is halted";
		EXPECT_EQ(sms_current_cartridge(), row.current);
		address_space *space = device_get_space(machine_find_device(m, "control"), ADDRESS_SPACE_PROGRAM);
		EXPECT_EQ(memory_read_byte_8le(space, 0x4100), row.mark);
		EXPECT_NE(m.log().find(row.log), std::string::npos);
		m.run_frames(10);
		EXPECT_TRUE(passed(m));
		EXPECT_EQ(sys_peek(m, 0xc200), row.mark);
		// the unit has no BIOS image: the cartridge's own pages answer
		sys_poke(m, 0xfffe, 0);
		EXPECT_EQ(sys_peek(m, 0x6000), 0xff);
		sys_poke(m, 0xfffe, 1);
		EXPECT_EQ(sys_peek(m, 0x6000), row.mark);
		// bit 1 clear stops and resets the main CPU
		memory_write_byte_8le(space, 0x8000, 0x00);
		sys_poke(m, smsrom::kStatus, 0x55);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, smsrom::kStatus), 0x55);
		memory_write_byte_8le(space, 0x8000, 0x02);
		m.run_frames(2);
		EXPECT_TRUE(passed(m)) << "run again from 0000h";
	}
}

TEST(MasterSystem, FirstGenerationLayout)
{
	sys_machine m("sms1", with_cartridge(passing_cartridge()));
	render_target *target = render_target_alloc(m, nullptr, 0);
	ASSERT_NE(target, nullptr);
	std::vector<std::string> views;
	for (int index = 0; render_target_get_view_name(target, index) != nullptr; index++)
		views.push_back(render_target_get_view_name(target, index));
	render_target_free(target);
	int pixel_aspect = 0;
	for (const std::string &view : views)
		pixel_aspect += view.find("Pixel Aspect") != std::string::npos ? 1 : 0;
	EXPECT_GE(pixel_aspect, 3);
	for (const char *name : { "Main Screen Standard (4:3)", "SegaScope Left LCD Standard (4:3)",
	                          "SegaScope Right LCD Standard (4:3)", "Main Screen", "SegaScope 3-D Glasses",
	                          "SegaScope 3-D Glasses (Gapless)" })
		EXPECT_NE(std::find(views.begin(), views.end(), name), views.end()) << name;
}

// A cartridge that sets PSG tone 0 to the period and, with fm set, plays a
// YM2413 note; heard through -wavwrite.
std::vector<int16_t> recorded(const char *system, int period, bool fm, uint32_t *rate)
{
	std::string body = "main:\n\tld a, " + std::to_string(0x80 | (period & 15)) + "\n\tout (7fh), a\n\tld a, " +
	                   std::to_string(period >> 4) + "\n\tout (7fh), a\n\tld a, 90h\n\tout (7fh), a\n";
	if (period == 0)
		body = "main:\n\tld a, 9fh\n\tout (7fh), a\n";
	if (fm)
		body += R"(
	ld a, 1
	out (0f2h), a
	ld a, 30h
	out (0f0h), a
	ld a, 10h
	out (0f1h), a
	ld a, 10h
	out (0f0h), a
	ld a, 0ach
	out (0f1h), a
	ld a, 20h
	out (0f0h), a
	ld a, 18h
	out (0f1h), a
)";
	body += "idle:\tjr idle\n";
	temp_dir dir;
	EXPECT_TRUE(dir.write("tone.sms", smsrom::as_string(smsrom::cartridge(body))));
	int status = 0;
	const std::string out = sys_drux(dir.path(), std::string(system) +
	                                                 " -rompath . -cart tone.sms -video none -seconds_to_run 2 "
	                                                 "-wavwrite tone.wav",
	                                 &status);
	EXPECT_EQ(status, 0) << out;
	return sys_wav_first_channel(dir.read("tone.wav"), rate);
}

TEST(MasterSystem, PsgTonePitch)
{
	const struct
	{
		const char *system;
		double clock;
		int period;
	} rows[] = { { "sms", 3579545, 254 }, { "sms", 3579545, 80 }, { "smspal", 3546893, 254 }, { "gamegear", 3579545, 120 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << row.system << " period " << row.period);
		uint32_t rate = 0;
		const std::vector<int16_t> samples = recorded(row.system, row.period, false, &rate);
		ASSERT_GT(samples.size(), 10000u);
		const double want = row.clock / (32.0 * row.period);
		EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), want, want / 100);
	}
}

// With the FM unit the YM2413 sounds its note; on a machine without one
// the same writes are silent.
TEST(MasterSystem, FmUnitPlaysAYm2413Note)
{
	uint32_t rate = 0;
	const std::vector<int16_t> with_fm = recorded("smsj", 0, true, &rate);
	const std::vector<int16_t> without = recorded("sms", 0, true, &rate);
	ASSERT_GT(with_fm.size(), 10000u);
	ASSERT_GT(without.size(), 10000u);
	EXPECT_GT(sys_tone_level(with_fm, rate / 2), 200.0);
	EXPECT_LT(sys_tone_level(without, rate / 2), 20.0);
	EXPECT_GT(sys_tone_frequency(with_fm, int(rate), rate / 2), 100.0);
}

} // namespace
