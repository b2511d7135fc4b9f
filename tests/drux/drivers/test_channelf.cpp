// test_channelf.cpp - the Channel F records on dasm-assembled cartridges of
// ours: the pixel write through ports 1, 4, 5 and 0, the controller masking
// of port 0 bit 6, the cartridge 2102, the per-row palettes of the picture,
// the beeper's three tones and its envelope, and the cartridge's bounds.
#include "channelfrom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/image.h"
#include "drux/video/channelf.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::string as_string(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

sys_setup cart_setup(const std::vector<uint8_t> &cart, bool record = false)
{
	sys_setup how;
	how.roms = channelf_roms();
	how.media.push_back({ "cart", "cart.bin", as_string(cart) });
	how.record = record;
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8be(m.program(), address); }

void port_w(sys_machine &m, offs_t port, uint8_t data)
{
	memory_write_byte_8be(device_get_space(m.cpu(), ADDRESS_SPACE_IO), port, data);
}

// The pixel, the 2102 and the controller reads, then a loop that keeps
// reading ports 1 and 4 with port 0 bit 6 set (0x2806, 0x2807) and clear
// (0x2808, 0x2809).
std::string probe_source()
{
	return channelf_status_start() + R"(
	li $40          ; value 2
	outs 1
	li $7e          ; column 1
	outs 4
	outs 5          ; row 1, sound mode 1
	li $20          ; the write strobe
	outs 0
	clr             ; the 2102: a 1 into cell 0
	out $21
	li $09
	out $20
	clr             ; read cell 0, then cell 1
	out $20
	in $20
	dci $2804
	st
	li $01
	out $21
	in $20
	st
	clr
	outs 5          ; silence
	li $12
	outs 4
	clr             ; port 1's latch clear
	outs 1
)" + channelf_status_pass() +
	       R"(
loop:
	dci $2806
	li $40
	outs 0
	ins 1
	st
	ins 4
	st
	clr
	outs 0
	ins 1
	st
	ins 4
	st
	br loop
)";
}

TEST(ChannelfRecords, ParentsCompatibilityAndClocks)
{
	struct record
	{
		const char *name, *parent, *compatible;
		uint32_t clock;
	};
	const record records[] = {
		{ "channelf", "0", "0", 1789772 },        { "sabavdpl", "channelf", "0", 2000000 },
		{ "luxorves", "channelf", "0", 2000000 }, { "channlf2", "0", "channelf", 1789772 },
		{ "sabavpl2", "channlf2", "0", 2000000 }, { "luxorvec", "channlf2", "0", 2000000 },
		{ "itttelma", "channlf2", "0", 2000000 }, { "ingtelma", "channlf2", "0", 2000000 },
	};
	for (const record &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->compatible_with, r.compatible);
		EXPECT_EQ(driver->flags, 0u);
		machine_config *config = machine_config_build(driver->machine_config);
		const device_config *cpu = tagged_list_find(config->devicelist, "maincpu");
		ASSERT_NE(cpu, nullptr);
		EXPECT_EQ(cpu->clock, r.clock);
		global_pool_free_object(config);
	}
	const std::string xml = sys_listxml("channelf");
	EXPECT_NE(xml.find("name=\"sl90025\""), std::string::npos);
	EXPECT_NE(xml.find("name=\"sl31253\""), std::string::npos);
}

TEST(ChannelfProgram, PixelWrite2102AndControllerMask)
{
	std::string error;
	const std::vector<uint8_t> cart = channelf_cart(probe_source(), &error);
	ASSERT_FALSE(cart.empty()) << error;
	sys_machine m("channelf", cart_setup(cart));
	m.press(ITEM_ID_SPACE);   // player 1 button 3 (bit 5)
	m.run_frames(3);
	EXPECT_EQ(peek(m, CHANNELF_STATUS), 0);
	EXPECT_EQ(channelf_vram[1 * 128 + 1], 2);
	EXPECT_EQ(channelf_vram[0], 0);
	EXPECT_EQ(peek(m, 0x2804), 0x80);   // the stored 1 in bit 7
	EXPECT_EQ(peek(m, 0x2805), 0x00);
	EXPECT_EQ(peek(m, 0x2806), 0x1f);   // buttons 1 and 2 masked, button 3 low
	EXPECT_EQ(peek(m, 0x2807), 0x12);   // port 4 reads only its latch
	EXPECT_EQ(peek(m, 0x2808), 0xdf);
	EXPECT_EQ(peek(m, 0x2809), 0xff);   // nothing pressed on the left controller
	m.press(ITEM_ID_LCONTROL);   // button 1 (bit 7) shows only unmasked
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0x2806), 0x1f);
	EXPECT_EQ(peek(m, 0x2808), 0x5f);
}

TEST(ChannelfProgram, SysrunReadsTheStatusBlock)
{
	temp_dir dir;
	dir.write("x.bin", as_string(channelf_cart(probe_source())));
	for (const auto &rom : channelf_roms())
		dir.write("channelf/" + rom.first, as_string(rom.second) + std::string(0x400 - rom.second.size(), '\0'));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "channelf -rompath . -cart x.bin -status 2800"));
}

// The BIOS a start loads is the one checked: a wrong file of the default
// BIOS (the first) or of the one chosen is said as the other files are,
// at the start and by -verifyroms.
TEST(ChannelfProgram, WrongBiosIsReportedAtStartAndByVerify)
{
	temp_dir dir;
	for (const auto &rom : channelf_roms())
		dir.write("channelf/" + rom.first, as_string(rom.second) + std::string(0x400 - rom.second.size(), '\0'));
	const auto wrong = [](const char *file, const char *crc) {
		return std::string(file) + " WRONG CHECKSUMS:\n    EXPECTED: CRC(" + crc + ")\n       FOUND: CRC(";
	};
	const auto incorrect = [](const char *file, const char *crc) {
		return std::string("channelf: ") + file + " (1024 bytes) - INCORRECT CHECKSUM:\nEXPECTED: CRC(" + crc + ")\n";
	};
	const struct { const char *bios, *file, *other, *crc, *other_crc; } rows[] = {
		{ "", "sl90025.rom", "sl31253.rom", "015c1e38", "04694ed9" },
		{ "-bios sl31253 ", "sl31253.rom", "sl90025.rom", "04694ed9", "015c1e38" },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.file);
		int status = 0;
		const std::string start = sys_drux(dir.path(), std::string("channelf -rompath . ") + r.bios +
		                                                   "-video none -nosound -nothrottle -seconds_to_run 1",
		                                   &status);
		EXPECT_NE(start.find(wrong(r.file, r.crc)), std::string::npos) << start;
		EXPECT_NE(start.find(wrong("sl31254.rom", "9c047ba3")), std::string::npos) << start;
		EXPECT_EQ(start.find(r.other), std::string::npos) << start;
		const std::string verify = sys_drux(dir.path(), std::string("-verifyroms channelf -rompath . ") + r.bios, &status);
		EXPECT_NE(verify.find(incorrect(r.file, r.crc)), std::string::npos) << verify;
		EXPECT_NE(verify.find(incorrect("sl31254.rom", "9c047ba3")), std::string::npos) << verify;
		EXPECT_NE(verify.find("romset channelf is bad"), std::string::npos) << verify;
	}
}

TEST(ChannelfVideo, FrameUsesEachRowsPalette)
{
	sys_machine m("channelf", cart_setup(channelf_cart(channelf_status_start() + "loop:\n\tbr loop\n")));
	// rows cycle through the four palettes (bit 1 of columns 125 and 126)
	for (int y = 0; y < 64; y++)
	{
		for (int x = 0; x < 128; x++)
			channelf_vram[y * 128 + x] = uint8_t((x + y / 4) & 3);
		const int p = y & 3;
		channelf_vram[y * 128 + 125] = uint8_t((p & 1) << 1);
		channelf_vram[y * 128 + 126] = uint8_t(p & 2);
	}
	m.run_frames(2);
	const uint32_t rgb[8] = { 0x101010, 0xfdfdfd, 0xff3153, 0x02cc5d, 0x4b3ff3, 0xe0e0e0, 0x91ffa6, 0xced0ff };
	const int map[4][4] = { { 0, 1, 1, 1 }, { 7, 4, 2, 3 }, { 5, 4, 2, 3 }, { 6, 4, 2, 3 } };
	const sys_picture want = sys_computed_picture(102, 58, [&](int x, int y) {
		const int vx = x + 4, vy = y + 4;
		return rgb[map[vy & 3][channelf_vram[vy * 128 + vx] & 3]];
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// Rising edges per second over whole periods of the mode from its start.
double tone_hz(const std::vector<int16_t> &s, size_t from, size_t count, int rate)
{
	int edges = 0;
	for (size_t i = from + 1; i < from + count && i < s.size(); i++)
		edges += s[i] > 0 && s[i - 1] <= 0;
	return edges * double(rate) / double(count);
}

TEST(ChannelfSound, ThreeTonesAndTheEnvelope)
{
	sys_machine m("channelf", cart_setup(channelf_cart(channelf_status_start() + "loop:\n\tbr loop\n"), true));
	m.run_frames(2);
	struct tone_case
	{
		int mode;
		double hz;
	};
	// mode 3 sounds two pulses in each 768 samples; the envelope lasts about
	// 3,000 samples, so the window is three such cycles after the forced
	// on-time, give or take an edge
	for (const tone_case c : { tone_case{ 1, 1000 }, tone_case{ 2, 500 }, tone_case{ 3, 125 } })
	{
		SCOPED_TRACE(c.mode);
		port_w(m, 5, uint8_t(c.mode << 6 | 0x3f));
		const size_t at = sys_channel(m.samples(), 0).size();
		m.run_frames(6);
		const std::vector<int16_t> s = sys_channel(m.samples(), 0);
		size_t start = at;   // the mixed sound lags the write by part of a block
		while (start < s.size() && s[start] == 0)
			start++;
		const double one_edge = m.sample_rate() / 2304.0;
		EXPECT_NEAR(tone_hz(s, start + 96, 2304, m.sample_rate()), c.hz, c.hz * 0.03 + one_edge);
		port_w(m, 5, 0x3f);   // silence between the tones
		m.run_frames(1);
	}
	// the same mode again leaves the envelope decaying; another restarts it
	port_w(m, 5, 0x40);
	m.run_frames(10);
	const size_t at = sys_channel(m.samples(), 0).size();
	port_w(m, 5, 0x40);
	m.run_frames(2);
	std::vector<int16_t> s = sys_channel(m.samples(), 0);
	int16_t peak = 0;
	for (size_t i = at; i < s.size(); i++)
		peak = std::max(peak, s[i]);
	EXPECT_LT(peak, 200);
	port_w(m, 5, 0x80);
	const size_t again = s.size();
	m.run_frames(2);
	s = sys_channel(m.samples(), 0);
	peak = 0;
	for (size_t i = again; i < s.size(); i++)
		peak = std::max(peak, s[i]);
	EXPECT_GT(peak, 10000);
}

// The space past a shorter cartridge reads 0x00, also after a longer one
// was loaded before it.
TEST(ChannelfCartridge, TheSpacePastTheImageReadsZero)
{
	const std::vector<uint8_t> small(0x800, 0x3c);
	{
		sys_machine m("channelf", cart_setup(std::vector<uint8_t>(0xf800, 0x2f)));
		EXPECT_EQ(peek(m, 0x1000), 0x2f);
		std::ofstream(m.path("small.bin"), std::ios::binary) << as_string(small);
		ASSERT_EQ(image_load_existing(machine_find_device(m, "cart"), m.path("small.bin").c_str()), 0);
		EXPECT_EQ(peek(m, 0x0800), 0x3c);
		EXPECT_EQ(peek(m, 0x0fff), 0x3c);
		for (offs_t a : { 0x1000u, 0x27ffu, 0x3000u, 0xffffu })
			EXPECT_EQ(peek(m, a), 0x00) << std::hex << a;
	}
	// one machine at a time
	sys_machine fresh("channelf", cart_setup(small));
	for (offs_t a : { 0x1000u, 0x3000u })
		EXPECT_EQ(peek(fresh, a), 0x00) << std::hex << a;
}

TEST(ChannelfCartridge, OversizedAndEmptyImages)
{
	// 0xF800 bytes fill the space from 0x0800; one more is refused
	std::vector<uint8_t> full(0xf800, 0x2f);
	{
		sys_machine fits("channelf", cart_setup(full));
		EXPECT_EQ(peek(fits, 0xffff), 0x2f);
	}
	full.push_back(0);
	EXPECT_ANY_THROW(sys_machine("channelf", cart_setup(full)));
	temp_dir dir;
	dir.write("big.bin", as_string(full));
	for (const auto &rom : channelf_roms())
		dir.write("channelf/" + rom.first, as_string(rom.second) + std::string(0x400 - rom.second.size(), '\0'));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "channelf -rompath . -cart big.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Unsupported cartridge size"), std::string::npos) << out;
	// an empty file holds no cartridge
	testing::internal::CaptureStderr();
	EXPECT_ANY_THROW(sys_machine("channelf", cart_setup({})));
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("load (cart.bin) failed: The file is empty"), std::string::npos) << printed;
}

} // namespace
