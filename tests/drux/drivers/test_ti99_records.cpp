// The TI-99/4A record with cartridges of ours in its port: packages and
// single-file dumps run by the system runner (picture, tone, banks), the
// load refusals, and a disk DSR stand-in reading a sector through the TI
// disk card in the box.
#include "ti99cart.h"
#include "ti99picture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace ti99cart;

// The screen of DRAW with its 15-pixel border, patterns from cartridge GROM.
sys_picture draw_picture() { return ti99rom::ti99_drawn_picture(15, 15, cart_grom_byte); }

std::string text(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// A directory with our console ROM and GROMs under the record's names.
struct console_dir
{
	console_dir()
	{
		EXPECT_TRUE(dir.write("ti99_4a/994arom.bin", text(boot_rom())));
		EXPECT_TRUE(dir.write("ti99_4a/994agrom.bin", text(ti99rom::ti99_grom())));
	}
	std::string sysrun(const std::string &args, int *status)
	{
		return outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' ti99_4a -rompath . " + args + " 2>&1", status);
	}
	temp_dir dir;
};

// A standard package and the same cartridge as "c" and "g" dumps: the
// picture drawn from cartridge GROM and the tone.
TEST(Ti99Records, CartridgeDrawsFromPackageAndFromDumps)
{
	console_dir c;
	ASSERT_TRUE(c.dir.write("draw.rpk", text(standard_rpk(DRAW))));
	ASSERT_TRUE(c.dir.write("drawc.bin", text(cart_rom(DRAW))));
	ASSERT_TRUE(c.dir.write("drawg.bin", text(cart_grom())));
	const struct { const char *name, *media; } runs[] = {
		{ "package", "-cart draw.rpk" },
		{ "dumps", "-cart1 drawc.bin -cart2 drawg.bin" },
	};
	for (const auto &r : runs)
	{
		SCOPED_TRACE(r.name);
		std::remove((c.dir.path() + "/final.png").c_str());
		int status = -1;
		const std::string out = c.sysrun(std::string(r.media) + " -status 8370 -limit 2 -png final.png -wav tone.wav", &status);
		ASSERT_EQ(status, 0) << out;
		EXPECT_EQ(sys_picture_difference(sys_png_picture(c.dir.path() + "/final.png"), draw_picture()), "");
		uint32_t rate = 0;
		const std::vector<int16_t> samples = sys_wav_first_channel(c.dir.read("tone.wav"), &rate);
		ASSERT_FALSE(samples.empty());
		const double expected = 447443.0 / 4.0 / ti99rom::TONE_PERIOD;
		EXPECT_NEAR(sys_tone_frequency(samples, int(rate), samples.size() / 2), expected, expected * 0.01);
	}
}

// 8 KiB banks of the same program, each with its marker word.
std::vector<uint8_t> banked(int count, const std::vector<uint16_t> &writes, const std::vector<uint16_t> &expect)
{
	std::vector<uint8_t> rom;
	for (int b = 0; b < count; b++)
	{
		const std::vector<uint8_t> bank = cart_rom(BANKS, writes, uint16_t(0xb000 + b), expect);
		rom.insert(rom.end(), bank.begin(), bank.end());
	}
	return rom;
}

// The program reads the marker, then after each write, and checks them.
TEST(Ti99Records, BankSwitchingBoardsUnderTheProgram)
{
	const std::vector<uint16_t> paged_writes = { 0x6002, 0x6000 }, paged_expect = { 0xb000, 0xb001, 0xb000 };
	const std::vector<uint16_t> p379_writes = { 0x6000, 0x6006, 0x6002 }, p379_expect = { 0xb003, 0xb003, 0xb000, 0xb002 };
	const std::vector<uint8_t> p = banked(2, paged_writes, paged_expect);
	const struct { const char *name; std::vector<uint8_t> package; } boards[] = {
		{ "paged", rpk("paged", { { "rom_socket", std::vector<uint8_t>(p.begin(), p.begin() + 0x2000) },
		                          { "rom2_socket", std::vector<uint8_t>(p.begin() + 0x2000, p.end()) } }) },
		{ "paged379i", rpk("paged379i", { { "rom_socket", banked(4, p379_writes, p379_expect) } }) },
	};
	console_dir c;
	for (const auto &b : boards)
	{
		SCOPED_TRACE(b.name);
		ASSERT_TRUE(c.dir.write("banks.rpk", text(b.package)));
		int status = -1;
		const std::string out = c.sysrun("-cart banks.rpk -status 8370 -limit 1", &status);
		EXPECT_EQ(status, 0) << out;
	}
}

// Packages whose board misses a socket and dumps larger than their place:
// the run ends with the message and a non-zero result.
TEST(Ti99Records, BadCartridgesAreRefused)
{
	const struct { const char *file; std::vector<uint8_t> bytes; const char *message; } cases[] = {
		{ "nopaged.rpk", rpk("paged", { { "grom_socket", cart_grom() } }), "Missing ROM for paged cartridge" },
		{ "half.rpk", rpk("paged", { { "rom_socket", cart_rom(DRAW) } }), "Missing second ROM for paged cartridge" },
		{ "super.rpk", rpk("super", { { "rom_socket", cart_rom(DRAW) } }), "Missing RAM for SuperSpace" },
		{ "mini.rpk", rpk("minimem", { { "rom_socket", cart_rom(DRAW) } }), "Missing GROM for Mini Memory" },
		{ "bigc.bin", std::vector<uint8_t>(8193, 0x11), "Cartridge file \"c\" is 8193 bytes; its place holds 8192" },
		{ "bigd.bin", std::vector<uint8_t>(8193, 0x11), "Cartridge file \"d\" is 8193 bytes; its place holds 8192" },
		{ "bigg.bin", std::vector<uint8_t>(40961, 0x11), "Cartridge file \"g\" is 40961 bytes; its place holds 40960" },
		{ "bigm.bin", std::vector<uint8_t>(4097, 0x11), "Cartridge file \"m\" is 4097 bytes; its place holds 4096" },
		{ "bigb.bin", std::vector<uint8_t>(1025, 0x11), "Cartridge file \"b\" is 1025 bytes; its place holds 1024" },
	};
	console_dir c;
	for (const auto &k : cases)
	{
		SCOPED_TRACE(k.file);
		ASSERT_TRUE(c.dir.write(k.file, text(k.bytes)));
		int status = 0;
		const std::string out = c.sysrun(std::string("-cart ") + k.file + " -status 8370 -limit 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(k.message), std::string::npos) << out;
	}
}

// Our DSR in the TI card's ROM, called from a cartridge, reads sector 3 of
// track 2 of the disk the test writes into the 32 KiB expansion.
TEST(Ti99Records, DsrStandInReadsASectorThroughTheDiskCard)
{
	std::string disk(92160, '\xe5');
	const size_t at = size_t(DSR_TRACK * 9 + DSR_SECTOR) * 256;
	for (int i = 0; i < 256; i++)
		disk[at + size_t(i)] = char(i * 5 + 1);
	sys_setup how;
	how.roms = { { "994arom.bin", boot_rom() }, { "994agrom.bin", ti99rom::ti99_grom() }, { "disk.bin", disk_dsr() } };
	how.media = { { "cart1", "dsr.rpk", text(standard_rpk(DSR)) }, { "flop1", "disk.dsk", disk } };
	sys_machine m("ti99_4a", how);
	ASSERT_TRUE(sys_set_field(m, "DISKCTRL", 0x07, 1));
	ASSERT_TRUE(sys_set_field(m, "RAM", 0x07, 1));
	machine_schedule_soft_reset(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS, 5));
	int wrong = 0;
	for (int i = 0; i < 256; i++)
		wrong += memory_read_byte_16be(m.program(), offs_t(SECTOR_COPY + i)) != uint8_t(i * 5 + 1);
	EXPECT_EQ(wrong, 0);
}

} // namespace
