// test_sms_memory.cpp - the Master System's cartridge memory on images of
// ours: Sega paging over 1, 2, 3 and 4 pages, the copier header, the
// paging registers' copy in RAM, battery RAM saved to and loaded from the
// cartridge's .nv file (each store-unit slot through its own device), the
// Codemasters and Korean schemes found from the header, and bad images and
// battery files.
#include "smsrom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/machine/sms.h"

#include <gtest/gtest.h>

namespace {

// A cartridge of `pages` pages whose program idles; page p holds A0+p at
// its offset 1000h, so each window shows which page it has.
std::vector<uint8_t> paged_cartridge(int pages, bool header = true)
{
	std::string error;
	std::vector<uint8_t> rom = smsrom::cartridge("main:\n\tjr main\n", pages < 2 ? 1 : pages, header && pages >= 2, &error);
	EXPECT_FALSE(rom.empty()) << error;
	for (int p = 0; p < pages && !rom.empty(); p++)
		rom[size_t(p) * 0x4000 + 0x1000] = uint8_t(0xa0 + p);
	return rom;
}

sys_setup cartridge_setup(const std::vector<uint8_t> &rom, const std::string &file = "game.sms")
{
	sys_setup how;
	how.media.push_back({ "cart", file, smsrom::as_string(rom) });
	return how;
}

// The pages shown at 0400h-3FFFh, 4000h and 8000h.
std::vector<int> windows(sys_machine &m)
{
	return { sys_peek(m, 0x1000) - 0xa0, sys_peek(m, 0x5000) - 0xa0, sys_peek(m, 0x9000) - 0xa0 };
}

TEST(MasterSystemMemory, SegaPaging)
{
	const struct
	{
		int pages;
		std::vector<std::pair<offs_t, uint8_t>> writes;
		std::vector<int> shown;
	} rows[] = {
		{ 1, {}, { 0, 0, 0 } },
		{ 1, { { 0xfffd, 1 }, { 0xfffe, 1 }, { 0xffff, 2 } }, { 0, 0, 0 } },
		{ 2, {}, { 0, 1, 0 } },
		{ 3, {}, { 0, 1, 2 } },
		{ 3, { { 0xffff, 5 } }, { 0, 1, 2 } },
		{ 3, { { 0xffff, 0 }, { 0xfffe, 4 } }, { 0, 1, 0 } },
		{ 4, { { 0xfffd, 3 }, { 0xfffe, 2 }, { 0xffff, 1 } }, { 3, 2, 1 } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << row.pages << " pages, " << row.writes.size() << " writes");
		sys_machine m("sms", cartridge_setup(paged_cartridge(row.pages)));
		m.run_frames(1);
		for (const auto &w : row.writes)
			sys_poke(m, w.first, w.second);
		EXPECT_EQ(windows(m), row.shown);
		// the first 1 KB is never paged
		EXPECT_EQ(sys_peek(m, 0x0000), 0xf3);
	}
}

TEST(MasterSystemMemory, PagingRegistersReadBackAndLandInRam)
{
	sys_machine m("sms", cartridge_setup(paged_cartridge(4)));
	m.run_frames(1);
	const uint8_t values[4] = { 0x00, 0x02, 0x03, 0x01 };
	for (offs_t r = 0; r < 4; r++)
		sys_poke(m, 0xfffc + r, values[r]);
	for (offs_t r = 0; r < 4; r++)
	{
		EXPECT_EQ(sys_peek(m, 0xfffc + r), values[r]) << r;
		EXPECT_EQ(sys_peek(m, 0xdffc + r), values[r]) << r;
	}
	// work RAM is mirrored at E000h
	sys_poke(m, 0xc123, 0x5a);
	EXPECT_EQ(sys_peek(m, 0xe123), 0x5a);
}

TEST(MasterSystemMemory, CopierHeaderIsSkipped)
{
	std::vector<uint8_t> file(0x200, 0x77);
	const std::vector<uint8_t> rom = paged_cartridge(2);
	file.insert(file.end(), rom.begin(), rom.end());
	sys_machine m("sms", cartridge_setup(file));
	m.run_frames(2);
	EXPECT_EQ(sms_cartridge(0).size, 0x8000u);
	EXPECT_EQ(windows(m), (std::vector<int>{ 0, 1, 0 }));
	EXPECT_EQ(sys_peek(m, smsrom::kStatus), 0x80) << "the program runs";
	EXPECT_EQ(m.log().find("sms_verify_cart failed"), std::string::npos);
}

// 08h at FFFCh puts battery RAM at 8000h, 0Ch its second 16 KB; what the
// program wrote is in the cartridge's .nv file after the exit and back in
// the window at the next start.
TEST(MasterSystemMemory, BatteryRamIsSavedAndLoadedBack)
{
	const std::vector<uint8_t> rom = paged_cartridge(4);
	std::string nv;
	{
		sys_machine m("sms", cartridge_setup(rom));
		m.run_frames(1);
		sys_poke(m, 0xfffc, 0x08);
		sys_poke(m, 0x8000, 0x11);
		sys_poke(m, 0xbfff, 0x22);
		EXPECT_EQ(sys_peek(m, 0x8000), 0x11);
		sys_poke(m, 0xfffc, 0x0c);
		EXPECT_EQ(sys_peek(m, 0x8000), 0x00);
		sys_poke(m, 0x8000, 0x33);
		sys_poke(m, 0xfffc, 0x00);
		EXPECT_EQ(windows(m)[2], 2) << "the ROM page is back";
		m.exit();
		nv = m.scratch().read("sms/game.nv");
	}
	ASSERT_EQ(nv.size(), 0x8000u);
	EXPECT_EQ(uint8_t(nv[0x0000]), 0x11);
	EXPECT_EQ(uint8_t(nv[0x3fff]), 0x22);
	EXPECT_EQ(uint8_t(nv[0x4000]), 0x33);

	sys_setup how = cartridge_setup(rom);
	how.files = { { "sms/game.nv", nv } };
	sys_machine m("sms", how);
	m.run_frames(1);
	sys_poke(m, 0xfffc, 0x08);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x11);
	EXPECT_EQ(sys_peek(m, 0xbfff), 0x22);
	sys_poke(m, 0xfffc, 0x0c);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x33);
}

TEST(MasterSystemMemory, UnusedBatteryRamWritesNoFile)
{
	sys_machine m("sms", cartridge_setup(paged_cartridge(2)));
	m.run_frames(2);
	m.exit();
	EXPECT_TRUE(m.scratch().read("sms/game.nv") == "<missing>");
}

// Battery files of other lengths: the first 32 KB count, a short one is
// padded with zeros.
TEST(MasterSystemMemory, BatteryFilesOfOtherLengths)
{
	for (size_t length : { size_t(0x100), size_t(0x9000) })
	{
		SCOPED_TRACE(length);
		std::string nv(length, '\0');
		for (size_t i = 0; i < length; i++)
			nv[i] = char(i * 7 + 1);
		sys_setup how = cartridge_setup(paged_cartridge(2));
		how.files = { { "sms/game.nv", nv } };
		sys_machine m("sms", how);
		m.run_frames(1);
		sys_poke(m, 0xfffc, 0x08);
		EXPECT_EQ(sys_peek(m, 0x8001), uint8_t(8));
		EXPECT_EQ(sys_peek(m, 0x80ff), uint8_t(0xff * 7 + 1));
		EXPECT_EQ(sys_peek(m, 0x8100), length > 0x100 ? uint8_t(0x100 * 7 + 1) : 0);
		sys_poke(m, 0xfffc, 0x0c);
		EXPECT_EQ(sys_peek(m, 0xbfff), length > 0x8000 ? uint8_t(0x7fff * 7 + 1) : 0);
	}
}

// On the store unit each slot's battery RAM goes to its own cartridge's
// file, and only a slot that used it writes one.
TEST(MasterSystemMemory, StoreUnitSavesEachSlotThroughItsOwnDevice)
{
	const std::vector<uint8_t> rom = paged_cartridge(2);
	sys_setup how;
	how.media = { { "cart1", "first.sms", smsrom::as_string(rom) }, { "cart6", "sixth.sms", smsrom::as_string(rom) } };
	how.roms = { { "smssdisp.rom", { 0x18, 0xfe } } };   // the control CPU idles: jr $
	std::string first, sixth;
	{
		sys_machine m("smssdisp", how);
		m.run_frames(1);
		address_space *control = device_get_space(machine_find_device(m, "control"), ADDRESS_SPACE_PROGRAM);
		memory_write_byte_8le(control, 0xc000, 0x50);
		ASSERT_EQ(sms_current_cartridge(), 5);
		sys_poke(m, 0xfffc, 0x08);
		sys_poke(m, 0x8000, 0x66);
		m.exit();
		first = m.scratch().read("smssdisp/first.nv");
		sixth = m.scratch().read("smssdisp/sixth.nv");
	}
	EXPECT_EQ(first, "<missing>") << "slot 0 never used its battery RAM";
	ASSERT_EQ(sixth.size(), 0x8000u);
	EXPECT_EQ(uint8_t(sixth[0]), 0x66);
}

TEST(MasterSystemMemory, CodemastersCartridgePagesAt8000)
{
	const struct
	{
		const char *how;
		std::vector<std::pair<size_t, uint8_t>> bytes;
	} headers[] = {
		{ "by its date bytes", { { 0x7fe0, 0x01 }, { 0x7fe3, 0x94 }, { 0x7fef, 0x00 } } },
		{ "by its 16 bytes at 7FF0", { { 0x7ff0, 0x00 }, { 0x7ff1, 0xba }, { 0x7ff2, 0x38 }, { 0x7ff3, 0x0d },
		                               { 0x7ff4, 0x00 }, { 0x7ff5, 0xb8 }, { 0x7ff6, 0x38 }, { 0x7ff7, 0x0c },
		                               { 0x7ff8, 0x00 }, { 0x7ff9, 0xb6 }, { 0x7ffa, 0x38 }, { 0x7ffb, 0x0b },
		                               { 0x7ffc, 0x00 }, { 0x7ffd, 0xb4 }, { 0x7ffe, 0x38 }, { 0x7fff, 0x0a } } },
	};
	for (const auto &header : headers)
	{
		SCOPED_TRACE(header.how);
		std::vector<uint8_t> rom = paged_cartridge(4);
		for (const auto &b : header.bytes)
			rom[b.first] = b.second;
		sys_machine m("sms", cartridge_setup(rom));
		m.run_frames(1);
		EXPECT_EQ(sms_cartridge(0).features & FEATURE_CODEMASTERS, FEATURE_CODEMASTERS);
		EXPECT_EQ(windows(m), (std::vector<int>{ 0, 1, 0 }));
		sys_poke(m, 0xffff, 2);
		EXPECT_EQ(windows(m)[2], 0) << "FFFFh does not page";
		sys_poke(m, 0x8000, 3);
		EXPECT_EQ(windows(m)[2], 3);
		sys_poke(m, 0x4000, 2);
		EXPECT_EQ(windows(m)[1], 2);
		sys_poke(m, 0x8000, 6);
		EXPECT_EQ(windows(m)[2], 2) << "6 wraps over 4 pages";
		// bit 7 at 4000h puts the cartridge RAM page at A000h
		sys_poke(m, 0x4000, 0x81);
		sys_poke(m, 0xa123, 0x5c);
		EXPECT_EQ(sys_peek(m, 0xa123), 0x5c);
		sys_poke(m, 0x4000, 0x80);
		EXPECT_EQ(sys_peek(m, 0xa123), 0x00);
	}
}

TEST(MasterSystemMemory, KoreanCartridgePagesAtA000)
{
	const uint8_t tails[2][16] = {
		{ 0x3e, 0x11, 0x32, 0x00, 0xa0, 0x78, 0xcd, 0x84, 0x85, 0x3e, 0x02, 0x32, 0x00, 0xa0, 0xc9, 0xff },
		{ 0x41, 0x48, 0x37, 0x37, 0x44, 0x37, 0x4e, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x20 },
	};
	for (const auto &tail : tails)
	{
		std::vector<uint8_t> rom = paged_cartridge(4);
		std::copy(tail, tail + 16, rom.begin() + 0x7ff0);
		sys_machine m("sms", cartridge_setup(rom));
		m.run_frames(1);
		EXPECT_EQ(sms_cartridge(0).features & FEATURE_KOREAN, FEATURE_KOREAN);
		sys_poke(m, 0xa000, 3);
		EXPECT_EQ(windows(m)[2], 3);
		EXPECT_EQ(sys_peek(m, 0xa000), rom[3 * 0x4000 + 0x2000]);
		// the Sega registers still work
		sys_poke(m, 0xfffe, 2);
		EXPECT_EQ(windows(m)[1], 2);
	}
}

// "annakmn" at 13B3h on a Japanese machine brings the drawing tablet:
// 8000h reads its pen (1 while the tablet is off), A000h its latched axis.
TEST(MasterSystemMemory, DrawingTabletCartridge)
{
	for (const char *system : { "smsj", "sms" })
	{
		SCOPED_TRACE(system);
		std::vector<uint8_t> rom = paged_cartridge(2);
		std::copy_n("annakmn", 7, rom.begin() + 0x13b3);
		rom[0] = 0xf3;
		sys_machine m(system, cartridge_setup(rom));
		m.run_frames(1);
		const bool tablet = std::string(system) == "smsj";
		EXPECT_EQ(sys_peek(m, 0x8000), tablet ? 0x01 : rom[0]);
		sys_poke(m, 0x6000, 0x01);
		EXPECT_EQ(sys_peek(m, 0xa000), tablet ? 0x80 : rom[0x2000]);
	}
}

// Bad images: those with nothing after the copier header fail with the
// loader's message and a non-zero result; the others load with the
// header warning and read only what they hold.
TEST(MasterSystemMemory, BadImages)
{
	const std::vector<uint8_t> good = paged_cartridge(2);
	std::vector<uint8_t> damaged = good;
	damaged[0x7ff7] = 'B';
	const struct
	{
		const char *what;
		std::vector<uint8_t> bytes;
		bool loads, warns;
	} rows[] = {
		{ "empty", {}, false, false },
		{ "header only", std::vector<uint8_t>(0x200, 0x55), false, false },
		{ "cut short", std::vector<uint8_t>(good.begin(), good.begin() + 0x7000), true, true },
		{ "not a multiple of 16 KB", std::vector<uint8_t>(good.begin(), good.begin() + 0x5123), true, true },
		{ "damaged header", damaged, true, true },
		{ "one byte", { 0x00 }, false, false },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		if (!row.loads)
		{
			temp_dir dir;
			ASSERT_TRUE(dir.write("bad.sms", smsrom::as_string(row.bytes)));
			int status = 0;
			const std::string out =
			    sys_drux(dir.path(), "sms -rompath . -cart bad.sms -video none -nosound -seconds_to_run 1", &status);
			EXPECT_NE(status, 0);
			EXPECT_NE(out.find("failed: The file is "), std::string::npos) << out;
			continue;
		}
		sys_machine m("sms", cartridge_setup(row.bytes));
		m.run_frames(3);
		const cartridge_slot &slot = sms_cartridge(0);
		EXPECT_EQ(slot.size % 0x4000, 0u);
		EXPECT_GE(slot.size, row.bytes.size());
		EXPECT_EQ(m.log().find("Warning loading image: sms_verify_cart failed\n") != std::string::npos, row.warns);
		// past the file the image reads 0
		if (row.bytes.size() < 0x8000)
		{
			EXPECT_EQ(sys_peek(m, 0x7fff), 0x00);
		}
		if (row.bytes.size() > 0x100)
		{
			EXPECT_EQ(sys_peek(m, smsrom::kStatus), 0x80) << "the program runs";
		}
	}
}

} // namespace
