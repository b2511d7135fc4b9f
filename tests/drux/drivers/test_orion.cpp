// The Orion family booted from the stand-in monitors of orionrom.h: the
// records and ROM sets, the 8080 and Z80-card banking, the ROM disk, the
// keyboard PPI, the WD1793 and its drive latch, the RTC, the AY, the
// speaker ports, the frame interrupt, the Orion Pro's windows and the
// picture in each mode, with bad cartridges and short disks.
#include "floppytest.h"
#include "orionrom.h"
#include "shortdisks.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/formats/rk_cas.h"
#include "drux/machine/orion.h"
#include "drux/machine/radio86kb.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

// Sector C1 + s of the disk: byte i is s * 16 + i.
std::string orion_disk()
{
	return dsk_image([](int s, int i) { return uint8_t(s * 16 + i); });
}

sys_setup orion_setup(const std::string &system, bool media = true, const char *bios = nullptr)
{
	sys_setup how;
	if (system == "orion128")
		how.roms = { { "m2rk.bin", orion128_rom() } };
	else if (system == "orionms")
		how.roms = { { "ms7007.bin", orion128_rom() } };
	else if (system == "orionpro")
	{
		const bool v10 = bios != nullptr && std::string(bios) == "ver10";
		how.roms = { { v10 ? "rom1-100.bin" : "rom1-210.bin", orionpro_rom1() },
			         { v10 ? "rom2-100.bin" : "rom2-210.bin", orionpro_rom2(v10 ? 0x8000 : 0x10000) } };
	}
	else
	{
		const std::map<std::string, const char *> monitors = {
			{ "orionz80", "m31.bin" }, { "orionide", "m35zrkh.bin" }, { "orionzms", "m32zms.bin" }, { "orionidm", "m35zmsh.bin" },
		};
		how.roms = { { monitors.at(system), orionz80_rom() } };
	}
	if (bios != nullptr)
		how.options.push_back({ "bios", bios });
	if (media)
	{
		how.media.push_back({ "flop1", "disk.dsk", orion_disk() });
		how.media.push_back({ "cart", "disk.bin", orion_rom_disk() });
	}
	return how;
}

uint8_t *ram(sys_machine &m)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
}

const uint8_t *region(sys_machine &m)
{
	return memory_region_base(m, "maincpu");
}

const uint32_t PALETTE[18] = {
	0x000000, 0x0000c0, 0x00c000, 0x00c0c0, 0xc00000, 0xc000c0, 0xc0c000, 0xc0c0c0, 0x808080,
	0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff, 0xc8b428, 0x32fafa,
};

// The pen of pixel (x, y) as the hardware would draw it: the mode the
// register and the machine's mask give, the base from the page and mode
// bit 4.
int expected_pen(sys_machine &m, int x, int y)
{
	const uint8_t *r = ram(m);
	const int mode = orion.video_mode & orion.video_mode_mask;
	const int base = (3 - (((orion.video_mode >> 4) & 1) | (orion.video_page & 3))) * 0x4000;
	const int a = base + (x / 8) * 256 + y, b = 7 - x % 8;
	const int p0 = (r[a] >> b) & 1, p2 = (r[a + 0x4000] >> b) & 1, p3 = (r[a + 0x14000] >> b) & 1;
	const uint8_t k = (mode == 14 || mode == 15) ? orion.pseudo_color : r[a + 0x10000];
	const int p1 = (k >> b) & 1;
	static const int four[4] = { 0, 4, 2, 1 }, five[4] = { 7, 4, 2, 1 };
	if (mode == 0)
		return p0 ? 10 : 0;
	if (mode == 1)
		return p0 ? 17 : 16;
	if (mode == 4)
		return four[p1 + 2 * p0];
	if (mode == 5)
		return five[p1 + 2 * p0];
	if (mode == 6 || mode == 7 || mode == 14 || mode == 15)
		return p0 ? (k & 0x0f) : (k >> 4);
	if (mode >= 16)
	{
		const int n = 4 * p0 + 2 * p2 + p1;
		return ((mode & 0x14) == 0x14 && p3 && n != 0) ? n + 8 : n;
	}
	return 0;
}

sys_picture expected_screen(sys_machine &m)
{
	return sys_computed_picture(orion.video_width * 8, 256,
	                            [&](int x, int y) { return PALETTE[expected_pen(m, x, y)]; });
}

// Runs a WD1793 command through the read and status handlers until it ends;
// the bytes it delivered, the last status in *status.
std::string fdc_read(sys_machine &m, const std::function<uint8_t(int)> &in, const std::function<void(int, uint8_t)> &out,
                     uint8_t sector, uint8_t *status)
{
	for (int i = 0; i < 20000 && (in(0) & 0x01); i++)   // the restore of the reset
		m.run_cycles(20);
	out(2, sector);
	out(0, 0x80);
	std::string data;
	for (int i = 0; i < 20000; i++)
	{
		const uint8_t s = in(0);
		if (s & 0x02)
			data += char(in(3));
		if ((s & 0x01) == 0 && i > 0)
		{
			*status = s;
			return data;
		}
		m.run_cycles(20);
	}
	*status = 0xff;
	return data;
}

} // namespace

TEST(Orion, RecordsAndRomSets)
{
	const struct { const char *name, *parent, *description, *year; std::vector<const char *> files; } records[] = {
		{ "orion128", "0", "Orion 128", "1990", { "m2rk.bin", "m2_2rk.bin" } },
		{ "orionms", "orion128", "Orion 128 (MS7007)", "1990", { "ms7007.bin" } },
		{ "orionz80", "orion128", "Orion 128 + Z80 Card II", "1990",
		  { "m31.bin", "m32zrk.bin", "m33zrkd.bin", "m34zrk.bin", "m35zrkd.bin", "peter.bin" } },
		{ "orionide", "orion128", "Orion 128 + Z80 Card II + IDE", "1990", { "m35zrkh.bin" } },
		{ "orionzms", "orion128", "Orion 128 + Z80 Card II (MS7007)", "1990", { "m32zms.bin", "m34zms.bin", "m35zmsd.bin" } },
		{ "orionidm", "orion128", "Orion 128 + Z80 Card II + IDE (MS7007)", "1990", { "m35zmsh.bin" } },
		{ "orionpro", "orion128", "Orion Pro", "1994",
		  { "rom1-210.bin", "rom2-210.bin", "rom1-200.bin", "rom2-200.bin", "rom1-100.bin", "rom2-100.bin" } },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, "<unknown>");
		EXPECT_EQ(driver->flags, 0u);
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		ASSERT_EQ(files.size(), r.files.size());
		for (size_t i = 0; i < files.size(); i++)
		{
			EXPECT_EQ(files[i].region, "maincpu");
			EXPECT_EQ(files[i].name, r.files[i]);
			const bool rom2 = files[i].name.rfind("rom2", 0) == 0;
			const bool rom1 = files[i].name.rfind("rom1", 0) == 0;
			EXPECT_EQ(files[i].length, rom2 ? (files[i].name == "rom2-100.bin" ? 0x8000u : 0x10000u)
			                                : rom1 ? 0x2000u : 0x800u);
		}
	}
	const struct { const char *system; std::vector<const char *> bios; } sets[] = {
		{ "orion128", { "m2rk", "m2_2rk" } },
		{ "orionz80", { "m31", "m32zrk", "m33zrkd", "m34zrk", "m35zrkd", "peter" } },
		{ "orionzms", { "m32zms", "m34zms", "m35zmsd" } },
		{ "orionpro", { "ver21", "ver20", "ver10" } },
	};
	for (const auto &s : sets)
	{
		const std::string xml = sys_listxml(s.system);
		for (const char *bios : s.bios)
			EXPECT_NE(xml.find(std::string("<biosset name=\"") + bios + "\""), std::string::npos) << s.system << bios;
	}
}

// The 8080 monitor runs from 0000 after reset, switches to RAM, reads the
// ROM disk, the keyboard and a sector, and draws; the frame is the planes.
TEST(Orion, Orion128MonitorRunsDevicesAndPicture)
{
	for (const char *system : { "orion128", "orionms" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, orion_setup(system));
		EXPECT_EQ(sys_peek(m, 0x0000), orion128_rom()[0]) << "the monitor at 0000 after reset";
		m.press(std::string(system) == "orion128" ? ITEM_ID_HOME : ITEM_ID_1);   // column 0, row bit 0
		m.press(ITEM_ID_LSHIFT);
		ASSERT_TRUE(sys_run_to_status(m, ORION_STATUS, 4)) << "the stand-in never finished";
		EXPECT_EQ(sys_peek(m, 0xb010), uint8_t(orion_rom_disk()[0x123]));
		EXPECT_EQ(sys_peek(m, 0xb011), 0xfe) << "column 0 with its first key held";
		EXPECT_EQ(sys_peek(m, 0xb012) & 0xe0, 0xc0) << "port C: SS held";
		EXPECT_EQ(sys_peek(m, 0xb013), 0x00) << "WD1793 status after the read";
		const std::string disk = orion_disk();
		for (int i = 0; i < 512; i++)
			ASSERT_EQ(ram(m)[0x9000 + i], uint8_t(i)) << i;
		EXPECT_EQ(sys_peek(m, 0x0000), ram(m)[0]) << "0000 shows RAM page 0";
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(m)), "");
	}
}

// The page register compares the whole byte with the page it stored.
TEST(Orion, Orion128MemoryPageRegister)
{
	sys_machine m("orion128", orion_setup("orion128", false));
	uint8_t *r = ram(m);
	r[0x0100] = 0x11;
	r[0x10100] = 0x22;
	sys_out(m, 0xf9, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0100), 0x11);
	sys_out(m, 0xf9, 0x05);
	EXPECT_EQ(orion.orion128_memory_page, 1);
	EXPECT_EQ(sys_peek(m, 0x0100), 0x22);
	sys_poke(m, 0xf900, 0x05);   // differs from the stored 1: page 1 again
	EXPECT_EQ(sys_peek(m, 0x0100), 0x22);
	sys_out(m, 0xf9, 0x02);
	EXPECT_EQ(sys_peek(m, 0x0100), r[0x20100]);
	EXPECT_EQ(sys_peek(m, 0xf800), orion128_rom()[0]) << "the monitor stays at F800";
	EXPECT_EQ(sys_peek(m, 0xf600), 0x00) << "F600-F6FF unmapped";
}

// The ROM disk reads port C * 256 + port B above 0x10000: 0xFF without a
// cartridge, the first 64 KB of a longer one, 0xFF after a shorter one.
TEST(Orion, RomDiskCartridges)
{
	const struct { size_t length; } carts[] = { { 0 }, { 0x1800 }, { 0x10000 }, { 0x18001 } };
	for (const auto &c : carts)
	{
		SCOPED_TRACE(c.length);
		sys_setup how = orion_setup("orion128", false);
		if (c.length != 0)
			how.media.push_back({ "cart", "disk.bin", orion_rom_disk(c.length) });
		sys_machine m("orion128", how);
		const std::string disk = orion_rom_disk(c.length);
		sys_poke(m, 0xf503, 0x90);
		for (uint32_t a : { 0x0000u, 0x0123u, 0x17ffu, 0x1800u, 0xffffu })
		{
			sys_poke(m, 0xf501, uint8_t(a));
			sys_poke(m, 0xf502, uint8_t(a >> 8));
			const uint8_t want = a < c.length ? uint8_t(disk[a]) : 0xff;
			EXPECT_EQ(sys_peek(m, 0xf500), want) << std::hex << a;
		}
		EXPECT_EQ(region(m)[0x20000], 0xff) << "nothing past the window";
	}
}

// The drive latch at offsets 4, 0x14 and 0x20 (bit 4 clear: side 1), a
// sector past the end of a short image, through the Orion-128 and the
// Pro's ports.
TEST(Orion, FloppyLatchAndShortImages)
{
	const struct { const char *system; int latch; uint8_t data; bool short_disk; uint8_t sector; uint8_t status; } cases[] = {
		{ "orion128", 0x04, 0x10, false, 0xc3, 0x00 },
		{ "orion128", 0x14, 0x00, false, 0xc3, 0x10 },   // side 1 of a one-sided disk
		{ "orion128", 0x20, 0x00, false, 0xc3, 0x10 },
		{ "orion128", 0x20, 0x10, false, 0xc3, 0x00 },
		{ "orion128", 0x04, 0x10, true, 0x01, 0x00 },
		{ "orion128", 0x04, 0x10, true, 0x02, 0x10 },   // the image ends inside sector 2
		{ "orionpro", 0x14, 0x00, false, 0xc3, 0x10 },
		{ "orionpro", 0x15, 0x00, false, 0xc3, 0x00 },   // only port 0x14 latches
		{ "orionpro", 0x20, 0x00, false, 0xc3, 0x00 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.latch) + " " + std::to_string(c.sector));
		sys_setup how = orion_setup(c.system, false);
		how.media.push_back({ "flop1", "disk.dsk", c.short_disk ? short_dsk() : orion_disk() });
		sys_machine m(c.system, how);
		const bool pro = std::string(c.system) == "orionpro";
		auto in = [&](int r) { return pro ? sys_in(m, offs_t(0x10 + r)) : sys_peek(m, offs_t(0xf700 + r)); };
		auto out = [&](int r, uint8_t d) {
			if (pro)
				sys_out(m, offs_t(0x10 + r), d);
			else
				sys_poke(m, offs_t(0xf700 + r), d);
		};
		if (pro)
		{
			sys_out(m, 0x14, 0x10);
			sys_out(m, offs_t(c.latch), c.data);
		}
		else
			sys_poke(m, offs_t(0xf700 + c.latch), c.data);
		uint8_t status = 0;
		const std::string data = fdc_read(m, in, out, c.sector, &status);
		EXPECT_EQ(status & 0x10, c.status);
		if (c.status == 0)
		{
			ASSERT_EQ(data.size(), 512u);
			EXPECT_EQ(uint8_t(data[0]), c.short_disk ? '1' : uint8_t((c.sector - 0xc1) * 16));
		}
	}
}

// The Z80-card monitor: RTC, ROM disk, AY through FFFD/BEFD, a sector,
// the picture, and the frame interrupt while dispatcher bit 6 is set.
TEST(Orion, Z80CardMonitorRunsDevicesAndInterrupt)
{
	for (const char *system : { "orionz80", "orionide", "orionzms", "orionidm" })
	{
		SCOPED_TRACE(system);
		sys_setup how = orion_setup(system);
		how.record = true;
		sys_machine m(system, how);
		ASSERT_TRUE(sys_run_to_status(m, ORION_STATUS, 4)) << "the stand-in never finished";
		EXPECT_EQ(sys_peek(m, 0xb010) & 0x80, 0x80) << "RTC register 13";
		EXPECT_EQ(sys_peek(m, 0xb011), uint8_t(orion_rom_disk()[0x123]));
		EXPECT_EQ(sys_peek(m, 0xb012), 0x0f) << "AY register 8";
		EXPECT_EQ(sys_peek(m, 0xb013), 0x00);
		EXPECT_EQ(ram(m)[0x9000 + 5], 5);
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(m)), "");
		const uint8_t from = sys_peek(m, 0xb020);
		const size_t first = m.samples().size();
		m.run_frames(20);
		EXPECT_NEAR(int(uint8_t(sys_peek(m, 0xb020) - from)), 20, 1) << "one interrupt a frame";
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), first / 2), 1773400.0 / (16 * 256), 3.0);
		sys_out(m, 0xfb, 0x00);   // bit 6 clear
		m.run_frames(1);          // an interrupt held already is still taken
		const uint8_t stopped = sys_peek(m, 0xb020);
		m.run_frames(10);
		EXPECT_EQ(sys_peek(m, 0xb020), stopped) << "no interrupt with bit 6 clear";
	}
}

// Dispatcher windows at 0000-3FFF, F600 before the first switch, AY ports
// decoded by the full address, and the two speaker ports.
TEST(Orion, Z80CardDispatcherAndPorts)
{
	sys_machine m("orionz80", orion_setup("orionz80", false));
	uint8_t *r = ram(m);
	for (uint32_t i = 0; i < 0x80000; i += 0x100)
		r[i + 0x10] = uint8_t((i >> 8) * 7 + 1);
	r[0xf610] = 0x5a;
	EXPECT_EQ(sys_peek(m, 0x0000), orionz80_rom()[0]) << "the monitor at 0000";
	sys_poke(m, 0x0010, 0x99);
	EXPECT_EQ(region(m)[0xf810], orionz80_rom()[0x10]) << "0000-3FFF write-protected after reset";
	EXPECT_EQ(sys_peek(m, 0xf610), 0x5a) << "F600-F6FF shows RAM F600 from reset";
	sys_poke(m, 0xf611, 0xa5);
	EXPECT_EQ(r[0xf611], 0xa5);

	sys_out(m, 0xf9, 0x02);   // page 2
	const struct { uint8_t dispatcher; uint32_t at_0000; } windows[] = {
		{ 0x85, 0x20000 }, { 0x05, 0x14000 }, { 0x00, 0x00000 }, { 0x9f, 0x20000 }, { 0x1f, 0x3c000 },
	};
	for (const auto &w : windows)
	{
		SCOPED_TRACE(int(w.dispatcher));
		sys_out(m, 0xfb, w.dispatcher);
		EXPECT_EQ(sys_peek(m, 0x0010), r[w.at_0000 + 0x10]);
		EXPECT_EQ(sys_peek(m, 0x4010), r[0x24010]) << "4000-EFFF from the page";
	}
	sys_out(m, 0xfb, 0x20);   // bit 5: F000-FFFF from page 2
	EXPECT_EQ(sys_peek(m, 0xf010), r[0x2f010]);
	EXPECT_EQ(sys_peek(m, 0xf810), r[0x2f810]);
	EXPECT_EQ(sys_peek(m, 0xf610), r[0x2f610]);
	sys_out(m, 0xfb, 0x00);
	EXPECT_EQ(sys_peek(m, 0xf810), orionz80_rom()[0x10]) << "monitor back at F800";

	// AY: address through FFFD; data through BFFD and BEFD only.
	auto ay_reg = [&](uint8_t reg) { sys_out(m, 0xfffd, reg); return sys_in(m, 0xfffd); };
	ay_reg(8);
	sys_out(m, 0xbffd, 0x0c);
	EXPECT_EQ(ay_reg(8), 0x0c);
	for (offs_t port : { 0x00fdu, 0x7ffdu })
	{
		sys_out(m, port, 0x03);
		EXPECT_EQ(ay_reg(8), 0x0c) << std::hex << port;
	}
	sys_out(m, 0xbefd, 0x07);
	EXPECT_EQ(ay_reg(8), 0x07);
	EXPECT_EQ(sys_in(m, 0x00fe), 0xff);

	// FE sets the level only; FF toggles by its own state.
	EXPECT_EQ(orion.orion_speaker, 0);
	sys_out(m, 0xfe, 0x10);
	EXPECT_EQ(orion.orion_speaker, 0);
	sys_out(m, 0xff, 0x30);
	EXPECT_EQ(orion.orion_speaker, 0x30);
	sys_out(m, 0xff, 0x30);
	EXPECT_EQ(orion.orion_speaker, 0);
	sys_poke(m, 0xff00, 0x01);
	EXPECT_EQ(orion.orion_speaker, 0x01) << "the memory-mapped toggle";
}

// The Pro's ROM 1 runs; its windows by dispatcher, segments and pages.
TEST(Orion, ProWindows)
{
	sys_machine m("orionpro", orion_setup("orionpro"));
	uint8_t *r = ram(m);
	for (uint32_t i = 0; i < 0x80000; i += 0x1000)
		r[i + 0x10] = uint8_t(0x80 | (i >> 12));
	EXPECT_EQ(sys_in(m, 0x00), 0x56);
	EXPECT_EQ(sys_in(m, 0x0a), 0x50);
	EXPECT_EQ(sys_peek(m, 0x0000), orionpro_rom1()[0]) << "ROM 1 at 0000";
	sys_poke(m, 0x0010, 0x12);
	EXPECT_NE(r[0x0010], 0x12) << "ROM 1 write-protected";
	EXPECT_EQ(sys_peek(m, 0x2010), r[0x2010]) << "2000-3FFF RAM page 0";
	ASSERT_TRUE(sys_run_to_status(m, ORION_STATUS, 4)) << "the stand-in never finished";
	EXPECT_EQ(sys_peek(m, 0xb010), 0x56);
	EXPECT_EQ(sys_peek(m, 0xb011), 0x50);
	EXPECT_EQ(sys_peek(m, 0xb012), 0x60) << "ROM 2 offset 0x2000";
	EXPECT_EQ(sys_peek(m, 0xb013), uint8_t(orion_rom_disk()[0x123]));

	sys_out(m, 0x04, 0x25);
	sys_out(m, 0x0a, 0x01);
	EXPECT_EQ(sys_peek(m, 0x0010), r[0x14010]) << "segment 0x25 is 5";
	EXPECT_EQ(sys_peek(m, 0x2010), r[0x16010]);
	sys_out(m, 0x09, 0x09);
	sys_out(m, 0x0a, 0x08);
	EXPECT_EQ(sys_peek(m, 0x2010), 0x60) << "ROM-2 segment 9 is 1";
	sys_out(m, 0x05, 0x03);
	sys_out(m, 0x06, 0x22);
	sys_out(m, 0x0a, 0x06);
	EXPECT_EQ(sys_peek(m, 0x4010), r[0x0c010]);
	EXPECT_EQ(sys_peek(m, 0x8010), r[0x08010]);
	sys_out(m, 0x08, 0x03);
	sys_out(m, 0x0a, 0x00);
	EXPECT_EQ(sys_peek(m, 0xc010), r[0x3c010]) << "page 3";
	EXPECT_EQ(sys_peek(m, 0xf010), r[0x3f010]);
	sys_out(m, 0x0a, 0x40);
	EXPECT_EQ(sys_peek(m, 0xf010), r[0xf010]) << "bit 6: F000-FFFF from page 0";
	sys_out(m, 0x0a, 0x80);
	sys_out(m, 0xf9, 0x0b);
	EXPECT_EQ(orion.orionpro_128_page, 0x0b);
	EXPECT_EQ(sys_peek(m, 0x4010), r[0x34010]) << "page 3 through F9 with bit 7";
	EXPECT_EQ(sys_peek(m, 0xf810), r[0xf810]) << "F800-FFFF reads page 0";
	sys_poke(m, 0xf900, 0x02);
	EXPECT_EQ(sys_peek(m, 0x4010), r[0x24010]) << "the memory-mapped page register";
}

TEST(Orion, ProVersion10Rom2Segments)
{
	sys_machine m("orionpro", orion_setup("orionpro", false, "ver10"));
	for (uint8_t seg = 0; seg < 8; seg++)
	{
		sys_out(m, 0x09, seg);
		sys_out(m, 0x0a, 0x18);
		EXPECT_EQ(sys_peek(m, 0x2000), seg < 4 ? uint8_t(seg * 0x20 + 0x40) : 0xff) << int(seg);
	}
}

// The picture: registers written, then the last frame against the planes.
TEST(Orion, VideoModesPagesAndWidths)
{
	struct step { uint8_t port, data; };
	const struct { const char *system; std::vector<step> steps; int width; } cases[] = {
		{ "orion128", {}, 384 },
		{ "orion128", { { 0xfa, 0x01 } }, 384 },                       // page 1: base 0x8000
		{ "orion128", { { 0xf8, 0x10 } }, 384 },                       // mode bit 4: the same base
		{ "orion128", { { 0xf8, 0x01 } }, 384 },
		{ "orion128", { { 0xf8, 0x02 } }, 384 },                       // black
		{ "orion128", { { 0xf8, 0x04 } }, 384 },
		{ "orion128", { { 0xf8, 0x05 } }, 384 },
		{ "orion128", { { 0xf8, 0x06 } }, 384 },
		{ "orion128", { { 0xf8, 0x0e } }, 384 },                       // as mode 6
		{ "orion128", { { 0xfa, 0x80 }, { 0xf8, 0x00 } }, 480 },       // stays wide
		{ "orion128", { { 0xf8, 0x80 }, { 0xf8, 0x00 } }, 384 },
		{ "orionz80", { { 0xfa, 0x80 }, { 0xf8, 0x06 } }, 480 },
		{ "orionpro", { { 0xfa, 0x80 }, { 0xf8, 0x00 } }, 512 },
		{ "orionpro", { { 0xfc, 0x1e }, { 0xf8, 0x0e } }, 384 },       // pseudo colour
		{ "orionpro", { { 0xf8, 0x10 } }, 384 },                       // eight colours
		{ "orionpro", { { 0xf8, 0x14 } }, 384 },                       // sixteen colours
		{ "orionpro", { { 0xf8, 0x0e }, { 0xf8, 0x80 }, { 0xfa, 0x00 } }, 512 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " case " + std::to_string(&c - cases));
		sys_machine m(c.system, orion_setup(c.system, false));
		ASSERT_TRUE(sys_run_to_status(m, ORION_STATUS, 4));
		uint8_t *r = ram(m);
		for (uint32_t i = 0; i < 0x4000; i++)
		{
			r[0x8000 + i] = uint8_t(i * 5);
			r[0x4000 + i] = uint8_t(i ^ (i >> 3));
			r[0x14000 + i] = uint8_t(i >> 2);
			r[0x18000 + i] = uint8_t(i * 11);
		}
		for (const step &s : c.steps)
			sys_out(m, s.port, s.data);
		m.run_frames(2);
		EXPECT_EQ(orion.video_width * 8, c.width);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(m)), "");
	}
}

// Single pixels whose pens are known without the model.
TEST(Orion, VideoPixels)
{
	sys_machine m("orion128", orion_setup("orion128", false));
	uint8_t *r = ram(m);
	ASSERT_TRUE(sys_run_to_status(m, ORION_STATUS, 4));
	std::fill(r + 0xc000, r + 0xf000, 0);
	std::fill(r + 0x1c000, r + 0x1f000, 0);
	r[0xc000] = 0x80;
	m.run_frames(1);
	sys_picture frame = sys_frame(m);
	EXPECT_EQ(frame.at(0, 0) & 0xffffff, 0x00ff00u) << "green after reset";
	EXPECT_EQ(frame.at(1, 0) & 0xffffff, 0x000000u);
	r[0x1c000] = 0x1e;
	sys_out(m, 0xf8, 0x06);
	m.run_frames(1);
	frame = sys_frame(m);
	EXPECT_EQ(frame.at(0, 0) & 0xffffff, 0xffff00u) << "pen 14";
	EXPECT_EQ(frame.at(1, 0) & 0xffffff, 0x0000c0u) << "pen 1";
}

TEST(Orion, SysrunPassesOnTheStatusByte)
{
	temp_dir dir;
	sys_write_rom_set(dir, "orion128", { { "m2rk.bin", orion128_rom() } });
	ASSERT_TRUE(dir.write("disk.dsk", orion_disk()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "orion128 -rompath . -flop1 disk.dsk -status 0xB000 -limit 10"));
}

// The family's "rko" tapes mount beside WAV on all three machines: start
// 1000h, end 1003h, four bytes.
TEST(Orion, RkoTapesMount)
{
	const std::string file = { 0x10, 0x00, 0x10, 0x03, 0x01, 0x02, 0x03, 0x04 };
	for (const char *system : { "orion128", "orionz80", "orionpro" })
	{
		SCOPED_TRACE(system);
		sys_setup how = orion_setup(system, false);
		how.media.push_back({ "cassette", "prog.rko", file });
		sys_machine m(system, how);
		EXPECT_NEAR(cassette_get_length(machine_find_device(m, "cassette")),
		            double(rk_cas_tape_samples(file.size())) / RK_CAS_RATE, 1e-6);
	}
}

// Port FE sets the speaker from bit 4; port FF toggles it whatever it is
// given: both make a 500 Hz tone when written every millisecond.
TEST(Orion, SpeakerPortsSound)
{
	const struct { const char *system; offs_t port; bool alternate; } cases[] = {
		{ "orionz80", 0xfe, true }, { "orionz80", 0xff, false }, { "orionpro", 0xfe, true }, { "orionpro", 0xff, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.port));
		sys_setup how = orion_setup(c.system, false);
		how.record = true;
		sys_machine m(c.system, how);
		m.run_frames(2);
		const size_t first = m.samples().size();
		for (int i = 0; i < 600; i++)
		{
			sys_out(m, c.port, c.alternate ? uint8_t((i & 1) ? 0x00 : 0x10) : 0x10);
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
		}
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), first / 2), 500.0, 2.0);
		EXPECT_GT(sys_tone_level(left, first / 2), 1000.0);
	}
}
