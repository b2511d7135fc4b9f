// The Nakajima word processors booted from the stand-in firmware of
// nakajiesrom.h: the interrupt unit's priority, clearing and masking, seen
// by the V20's handlers; the RAM sizes, the ROM window and the BIOS choices.
#include "nakajiesrom.h"
#include "systest.h"

#include "emu/driver.h"

#include <gtest/gtest.h>

namespace {

struct record
{
	const char *name, *parent, *description, *year, *maker;
	uint32_t    ram_end, rom_size;
	std::vector<std::string> files;   // the default choice first
};

const record RECORDS[] = {
	{ "wales210", "0", "ES-210", "199?", "Walther", 0x1ffff, 0x80000, { "wales210.ic303", "dr3_1_02uk.ic303" } },
	{ "dator3k", "wales210", "Dator 3000", "199?", "Dator", 0x1ffff, 0x80000, { "dator3000.ic303" } },
	{ "drwrt400", "wales210", "DreamWriter T400", "1996", "NTS", 0x3ffff, 0x80000, { "t4_ir_2.1.ic303", "t100_2.3.ic303" } },
	{ "drwrt200", "wales210", "DreamWriter T200", "199?", "NTS", 0x3ffff, 0x100000, { "drwrt200.bin" } },
};

sys_setup nakajies_setup(const record &r)
{
	sys_setup how;
	uint8_t marker = 1;
	for (const std::string &file : r.files)
		how.roms[file] = nakajies_rom(r.rom_size, marker++);
	return how;
}

std::vector<uint8_t> logged(sys_machine &m)
{
	return sys_program_bytes(m, NAKAJIES_LOG + 1, NAKAJIES_LOG + sys_peek(m, NAKAJIES_LOG));
}

TEST(Nakajies, RecordsRomSetsAndBiosChoices)
{
	for (const record &r : RECORDS)
	{
		SCOPED_TRACE(r.name);
		// a year with "?" is left out of -listxml
		std::vector<std::string> words = { r.description, r.maker };
		words.insert(words.end(), r.files.begin(), r.files.end());
		sys_expect_record(r.name, r.parent, GAME_NOT_WORKING, words);
		EXPECT_STREQ(driver_find_by_name(r.name)->year, r.year);
		const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name(r.name));
		ASSERT_EQ(files.size(), r.files.size());
		for (size_t i = 0; i < files.size(); i++)
		{
			EXPECT_EQ(files[i].region, "bios");
			EXPECT_EQ(files[i].name, r.files[i]);
			EXPECT_EQ(files[i].length, r.rom_size);
		}
	}
	for (const char *bios : { "<biosset name=\"wales210\" description=\"Walther ES-210\" default=\"yes\"/>",
	                          "<biosset name=\"drwrtr325\" description=\"NTS DreamWriter 325\"/>" })
		EXPECT_NE(sys_listxml("wales210").find(bios), std::string::npos) << bios;
	for (const char *bios : { "<biosset name=\"drwrt400\" description=\"DreamWriter T400\" default=\"yes\"/>",
	                          "<biosset name=\"drwrt100\" description=\"DreamWriter T100\"/>" })
		EXPECT_NE(sys_listxml("drwrt400").find(bios), std::string::npos) << bios;
}

// Sources 2 and 3 raised by the debug keys with 0x0c enabled: vector 0xfd
// first; its handler clears 2, so 0xfc follows, whose handler masks
// everything. The mask again re-presents 0xfc; with 3 cleared too nothing
// comes.
TEST(Nakajies, InterruptUnitPresentsTheHighestPendingSource)
{
	for (const record &r : RECORDS)
	{
		SCOPED_TRACE(r.name);
		sys_machine m(r.name, nakajies_setup(r));
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, NAKAJIES_STATUS), 0x80) << "no source is active yet";
		EXPECT_EQ(sys_in(m, 0x60), 0x0c);
		m.press(ITEM_ID_3);
		m.press(ITEM_ID_4);
		ASSERT_TRUE(sys_run_to_status(m, NAKAJIES_STATUS, 1));
		m.release_all();
		m.run_frames(2);
		EXPECT_EQ(logged(m), std::vector<uint8_t>({ 0xfd, 0xfc })) << "releasing the keys clears nothing";
		EXPECT_EQ(sys_in(m, 0x60), 0x00);

		sys_out(m, 0x60, 0x0c);
		m.run_frames(1);
		EXPECT_EQ(logged(m), std::vector<uint8_t>({ 0xfd, 0xfc, 0xfc }));
		sys_out(m, 0x90, 0x08);
		sys_out(m, 0x60, 0x0c);
		m.run_frames(1);
		EXPECT_EQ(logged(m).size(), 3u) << "with no source active the line stays low";

		// key 1 raises source 0, the highest
		m.press(ITEM_ID_1);
		m.run_frames(2);
		EXPECT_EQ(logged(m).size(), 3u) << "source 0 is not enabled";
		sys_out(m, 0x60, 0x01);
		m.run_frames(1);
		ASSERT_EQ(logged(m).size(), 4u);
		EXPECT_EQ(logged(m)[3], 0xff);
	}
}

// Port 0xa0 reads 0xff and 0x90 reads 0; RAM ends where the record says,
// unmapped memory reads 0, and the ROM window shows the first 512 KB of
// the firmware; -bios picks the second file.
TEST(Nakajies, PortsMemoryAndBios)
{
	for (const record &r : RECORDS)
	{
		SCOPED_TRACE(r.name);
		sys_machine m(r.name, nakajies_setup(r));
		EXPECT_EQ(sys_in(m, 0xa0), 0xff);
		EXPECT_EQ(sys_in(m, 0x90), 0x00);
		EXPECT_EQ(sys_in(m, 0x70), 0x00);
		sys_poke(m, r.ram_end, 0x5a);
		EXPECT_EQ(sys_peek(m, r.ram_end), 0x5a);
		sys_poke(m, r.ram_end + 1, 0x5a);
		EXPECT_EQ(sys_peek(m, r.ram_end + 1), 0x00);
		EXPECT_EQ(sys_peek(m, 0x80100), 0x01);
		EXPECT_EQ(sys_peek(m, 0xffff0), 0xea) << "the reset vector's far jump";
		uint8_t *bios = memory_region_base(m, "bios");
		bios[0x7ffff] = 0x33;
		if (r.rom_size > 0x80000)
			bios[0xfffff] = 0x77;
		EXPECT_EQ(sys_peek(m, 0xfffff), 0x33) << "the window ends at the first 512 KB";
	}
	for (const record &r : { RECORDS[0], RECORDS[2] })
	{
		SCOPED_TRACE(r.name);
		sys_setup how = nakajies_setup(r);
		how.options.push_back({ "bios", r.name == std::string("wales210") ? "drwrtr325" : "drwrt100" });
		sys_machine m(r.name, how);
		EXPECT_EQ(sys_peek(m, 0x80100), 0x02);
	}
}

} // namespace
