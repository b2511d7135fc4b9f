// test_fm7sub.cpp - the FM-7 family's sub system: programs of ours for the
// main and sub 6809s fill the video RAM, set the scroll offsets, palettes and
// modes, and drive the FM-77AV's drawing ALU; the frames, the video RAM and
// the bytes the programs read back are checked against the tests' own
// pictures, ALU results and line walks.
#include "systest.h"

#include "../../emu/cpu/m6809/m6809asm.h"

#include "drux/drivers/fm7.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The script player: steps of a kind byte and its operands, kind 0 ends.
// RESULTS, PAGES and VALUE stand for the results and two scratch bytes.
const char *const PLAYER = R"(start LDU  #RESULTS
 LDX  #steps
next LDA  ,X+
 LBEQ idle
 CMPA #1
 LBNE rd
 LDY  ,X++
 LDB  ,X+
 STB  ,Y
 LBRA next
rd CMPA #2
 LBNE fl
 LDY  ,X++
 LDB  ,Y
 STB  ,U+
 LBRA next
fl CMPA #3
 LBNE ramp
 LDA  ,X+
 CLRB
 TFR  D,Y
 LDB  ,X+
 STB  PAGES
flpg TFR  Y,D
 EORA ,X
 STA  VALUE
flby TFR  B,A
 EORA VALUE
 STA  ,Y+
 INCB
 BNE  flby
 DEC  PAGES
 BNE  flpg
 LEAX 1,X
 LBRA next
ramp CMPA #4
 LBNE dl
 LDY  #0
rmp1 TFR  Y,D
 STA  $FD30
 STB  $FD31
 STB  $FD33
 EORA #$0F
 STA  $FD34
 LSRB
 LSRB
 LSRB
 LSRB
 STB  $FD32
 LEAY 1,Y
 CMPY #$1000
 BNE  rmp1
 LBRA next
dl CMPA #5
 LBNE inc
 LDY  ,X++
dl1 LEAY -1,Y
 BNE  dl1
 LBRA next
inc LDY  ,X++
 INC  ,Y
 LBRA next
idle BRA  idle
nop RTI)";

// A script for one CPU: steps run in order by a small player, then the CPU
// idles. Reads go to `results` (0xD000 up on the sub side, 0x1000 on the
// main side) in order.
class fm7_script
{
public:
	fm7_script &write(uint16_t address, uint8_t data) { return add({ 1, hi(address), lo(address), data }); }
	fm7_script &read(uint16_t address) { return add({ 2, hi(address), lo(address) }); }
	// Bytes a = page x 256 ... of `pages` pages get lo(a) ^ hi(a) ^ k.
	fm7_script &fill(uint8_t page, uint8_t pages, uint8_t k) { return add({ 3, page, pages, k }); }
	// The analog palette: entry i gets blue (i >> 4) & 15, red i & 15, green (i >> 8) ^ 15.
	fm7_script &analog_ramp() { return add({ 4 }); }
	// About 8 x count cycles.
	fm7_script &delay(uint16_t count) { return add({ 5, hi(count), lo(count) }); }
	fm7_script &increment(uint16_t address) { return add({ 6, hi(address), lo(address) }); }

	// The player and its steps at org, from code_offset of an image of size
	// bytes up to code_end; the last 16 bytes are the vectors: reset to the
	// player, the others to an RTI.
	std::vector<uint8_t> image(uint16_t org, size_t size, size_t code_offset, size_t code_end, uint16_t results,
	                           uint16_t scratch) const
	{
		m6809_asm a(org);
		std::string source = PLAYER;
		for (const auto &[name, value] : { std::pair<const char *, uint16_t>{ "RESULTS", results },
		                                   { "PAGES", scratch }, { "VALUE", uint16_t(scratch + 1) } })
			for (size_t at; (at = source.find(name)) != std::string::npos;)
				source.replace(at, std::strlen(name), hex(value));
		for (size_t from = 0, end; from < source.size(); from = end + 1)
		{
			end = std::min(source.find('\n', from), source.size());
			const std::string line = source.substr(from, end - from);
			const size_t space = line.find(' ');
			a.line(line.substr(0, space), line.substr(line.find_first_not_of(' ', space)));
		}
		a.bytes("steps", m_steps);
		a.bytes("", { 0 });
		a.finish();

		std::vector<uint8_t> rom(size, 0xff);
		EXPECT_LE(code_offset + a.code().size(), code_end) << "the script does not fit";
		std::copy(a.code().begin(), a.code().end(), rom.begin() + ptrdiff_t(code_offset));
		const uint16_t rti = uint16_t(a.label("nop")), entry = uint16_t(a.label("start"));
		for (size_t v = size - 16; v < size; v += 2)
		{
			const uint16_t to = v == size - 2 ? entry : rti;
			rom[v] = hi(to);
			rom[v + 1] = lo(to);
		}
		return rom;
	}

private:
	std::vector<uint8_t> m_steps;

	fm7_script &add(std::initializer_list<uint8_t> bytes)
	{
		m_steps.insert(m_steps.end(), bytes);
		return *this;
	}
	static uint8_t hi(uint16_t v) { return uint8_t(v >> 8); }
	static uint8_t lo(uint16_t v) { return uint8_t(v); }
	static std::string hex(uint16_t v)
	{
		char text[8];
		std::snprintf(text, sizeof(text), "$%04X", v);
		return text;
	}
};

constexpr uint16_t SUB_RESULTS = 0xd000, SUB_SCRATCH = 0xd100;
constexpr uint16_t MAIN_RESULTS = 0x1000, MAIN_SCRATCH = 0x1100;

// The ROM set: the main script as the boot ROMs (FM-7) or the initiate ROM
// (FM-77AV), the sub script in "subsys_c.rom" at 0xE000 of the sub CPU (the
// FM-7's 0xD800 + 0x800, the FM-77AV's bank at "subsys_c" + 0x800).
sys_setup fm7_setup(bool av, const fm7_script &main, const fm7_script &sub,
                    std::map<std::string, std::vector<uint8_t>> more = {})
{
	sys_setup how;
	how.roms = std::move(more);
	if (av)
		how.roms["initiate.rom"] = main.image(0x6000, 0x2000, 0, 0x1ff0, MAIN_RESULTS, MAIN_SCRATCH);
	else
	{
		how.roms["boot_bas.rom"] = main.image(0xfe00, 0x200, 0, 0x1e0, MAIN_RESULTS, MAIN_SCRATCH);
		how.roms["boot_dos.rom"] = how.roms["boot_bas.rom"];
	}
	how.roms["subsys_c.rom"] = sub.image(0xe000, 0x2800, 0x800, 0x27f0, SUB_RESULTS, SUB_SCRATCH);
	return how;
}

fm7_state *state(sys_machine &m) { return fm7_state_of(m.get()); }

address_space *sub_space(sys_machine &m)
{
	return device_get_space(machine_find_device(m.get(), "sub"), ADDRESS_SPACE_PROGRAM);
}

uint8_t sub_result(sys_machine &m, int n) { return memory_read_byte_8be(sub_space(m), offs_t(SUB_RESULTS + n)); }

// The fill's byte at plane address a.
uint8_t filled(uint32_t a, uint8_t k) { return uint8_t((a & 0xff) ^ ((a >> 8) & 0xff) ^ k); }

/* ----- frames ----- */

uint32_t digital(int colour)
{
	return ((colour & 2) ? 0xff0000u : 0) | ((colour & 4) ? 0x00ff00u : 0) | ((colour & 1) ? 0x0000ffu : 0);
}

// The analog ramp's colour of entry i.
uint32_t ramp(uint32_t i)
{
	const uint32_t blue = (i >> 4) & 15, red = i & 15, green = ((i >> 8) ^ 15) & 15;
	return red << 20 | green << 12 | blue << 4;
}

struct picture_case
{
	const char *name;
	bool av;
	bool mode320;
	uint8_t offset_hi, offset_lo;   // to 0xD40E/F, after the fill
	uint8_t flags;                  // to 0xD430 before the offset (FM-77AV)
	uint8_t multipage;              // to 0xFD37
	uint16_t offset0, offset1;      // the offsets the pages then have
};

// Page 0 filled with k = 0x00, page 1 with k = 0x5A; the digital palette
// reversed (pen n shows colour 7 - n).
sys_picture expected_picture(const picture_case &c)
{
	auto plane = [&](uint32_t page, uint32_t address) { return filled(address, page ? 0x5a : 0x00); };
	auto bit = [](uint8_t byte, int x) { return (byte >> (7 - (x & 7))) & 1; };
	if (!c.mode320)
		return sys_computed_picture(640, 200, [&](int x, int y) {
			const uint32_t i = (c.offset0 + uint32_t(y) * 80 + uint32_t(x) / 8) & 0x3fff;
			int pen = 0;
			for (int n = 0; n < 3; n++)
				if (!(c.multipage & (0x10 << n)))
					pen |= bit(plane(0, uint32_t(n) * 0x4000 + i), x) << n;
			return digital(7 - pen);
		});
	return sys_computed_picture(320, 200, [&](int x, int y) {
		const uint32_t i0 = (c.offset0 + uint32_t(y) * 40 + uint32_t(x) / 8) & 0x1fff;
		const uint32_t i1 = (c.offset1 + uint32_t(y) * 40 + uint32_t(x) / 8) & 0x1fff;
		uint32_t index = 0;
		for (int n = 0; n < 3; n++)   // blue, red, green
		{
			if (c.multipage & (0x10 << n))
				continue;
			const uint32_t base = uint32_t(n) * 0x4000;
			const uint32_t level = bit(plane(0, base + i0), x) << 3 | bit(plane(0, base + 0x2000 + i0), x) << 2 |
			                       bit(plane(1, base + i1), x) << 1 | bit(plane(1, base + 0x2000 + i1), x);
			index |= level << (4 * n);
		}
		return ramp(index);
	});
}

void PrintTo(const picture_case &c, std::ostream *os) { *os << c.name; }

class fm7_picture : public testing::TestWithParam<picture_case>
{
};

TEST_P(fm7_picture, frame_equals_the_video_ram_through_offsets_and_palettes)
{
	const picture_case &c = GetParam();
	fm7_script main, sub;
	for (int n = 0; n < 8; n++)
		main.write(uint16_t(0xfd38 + n), uint8_t(7 - n));
	main.write(0xfd37, c.multipage);
	if (c.mode320)
		main.write(0xfd12, 0x40).analog_ramp();
	sub.fill(0x00, 0xc0, 0x00);
	if (c.av)
		sub.write(0xd430, 0x20).fill(0x00, 0xc0, 0x5a).write(0xd430, 0x00);
	if (c.av && c.mode320)   // page 1's offset, then page 0's
		sub.write(0xd430, 0x24).write(0xd40e, uint8_t(c.offset1 >> 8)).write(0xd40f, uint8_t(c.offset1));
	if (c.av)
		sub.write(0xd430, c.flags);
	sub.write(0xd40e, c.offset_hi).write(0xd40f, c.offset_lo).read(0xd408);

	sys_machine m(c.av ? "fm77av" : "fm7", fm7_setup(c.av, main, sub));
	m.run_frames(150);
	EXPECT_EQ(state(m)->video.vram_offset[0], c.offset0);
	if (c.mode320)
	{
		EXPECT_EQ(state(m)->video.vram_offset[1], c.offset1);
	}
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(c)), "");
}

// 0x12/0x34 keeps the low byte's top three bits unless fine_offset is set;
// the offsets make the rows wrap inside each plane.
INSTANTIATE_TEST_SUITE_P(
	modes, fm7_picture,
	testing::Values(picture_case{ "fm7_640", false, false, 0x12, 0x34, 0x00, 0x00, 0x1220, 0 },
	                picture_case{ "fm7_red_blanked", false, false, 0x3f, 0x00, 0x00, 0x20, 0x3f00, 0 },
	                picture_case{ "fm77av_640_fine", true, false, 0x12, 0x34, 0x04, 0x00, 0x1234, 0 },
	                picture_case{ "fm77av_640_coarse", true, false, 0x12, 0x34, 0x00, 0x00, 0x1220, 0 },
	                picture_case{ "fm77av_320", true, true, 0x00, 0x00, 0x00, 0x00, 0x0000, 0x0000 },
	                picture_case{ "fm77av_320_offsets", true, true, 0x1f, 0x23, 0x04, 0x00, 0x1f23, 0x0ff1 },
	                picture_case{ "fm77av_320_green_blanked", true, true, 0x00, 0x00, 0x00, 0x40, 0x0000, 0x0000 }),
	[](const testing::TestParamInfo<picture_case> &info) { return std::string(info.param.name); });

// With the display switched off the screen keeps the frame it had, while
// the video RAM changes under it.
TEST(fm7_sub, crt_off_keeps_the_last_image)
{
	fm7_script main, sub;
	for (int n = 0; n < 8; n++)
		main.write(uint16_t(0xfd38 + n), uint8_t(7 - n));
	sub.fill(0x00, 0xc0, 0x00).read(0xd408).delay(50000).write(0xd408, 0).fill(0x00, 0xc0, 0x77);
	sys_machine m("fm7", fm7_setup(false, main, sub));
	m.run_frames(150);
	EXPECT_EQ(state(m)->video.crt_enable, 0);
	EXPECT_EQ(state(m)->av_vram[0x8123], filled(0x8123, 0x77)) << "the second fill has not run";
	const picture_case first{ "", false, false, 0, 0, 0, 0, 0, 0 };
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(first)), "");
}

// The same sub ROM type written twice resets the sub CPU once; the new ROM
// sees the reset flag at 0xD430 bit 0.
TEST(fm7_sub, repeated_sub_rom_type_resets_once)
{
	fm7_script main, sub, type_a;
	main.delay(2000).write(0xfd13, 1).delay(5000).write(0xfd13, 1).delay(5000).write(0xfd13, 0x05);
	type_a.increment(0xc000).read(0xd430);
	sys_machine m("fm77av", fm7_setup(true, main, sub, { { "subsys_a.rom", type_a.image(0xe000, 0x2000, 0, 0x1ff0,
	                                                                                   SUB_RESULTS, SUB_SCRATCH) } }));
	m.run_frames(20);
	EXPECT_EQ(memory_region_base(m.get(), "maincpu")[0x1c000], 1) << "resets into the type A ROM";
	EXPECT_EQ(sub_result(m, 0) & 0x01, 0x01) << "the reset flag";
	EXPECT_EQ(state(m)->video.sub_rom_select, 1);
	size_t selected = 0;
	for (size_t at = m.log().find("VID: Sub ROM Type A selected"); at != std::string::npos;
	     at = m.log().find("VID: Sub ROM Type A selected", at + 1))
		selected++;
	EXPECT_EQ(selected, 1u);
}

// Through the MMR: pages 0x1D and 0x10 read 0xFF while the sub CPU runs;
// halted, offset 0x800 of the 0xD000 page reads the character ROM bank the
// sub side chose and page 0x10 the video RAM.
TEST(fm7_sub, mmr_views_of_the_sub_system)
{
	std::vector<uint8_t> cg(0x2000, 0);
	for (int bank = 0; bank < 4; bank++)
		cg[size_t(bank) * 0x800] = uint8_t(0xc0 + bank);
	fm7_script main, sub;
	sub.write(0x0000, 0xa7).write(0xd380, 0x3c).write(0xd430, 0x02);
	main.delay(2000)
		.write(0xfd81, 0x31).write(0xfd86, 0x36).write(0xfd87, 0x37)   // results, this code
		.write(0xfd84, 0x1d).write(0xfd85, 0x10).write(0xfd93, 0x80)
		.read(0x4800).read(0x5000)
		.write(0xfd05, 0x80).delay(100)
		.read(0x4800).read(0x5000).read(0x4380);
	sys_machine m("fm77av", fm7_setup(true, main, sub, { { "subsyscg.rom", cg } }));
	m.run_frames(10);
	const uint8_t *results = memory_region_base(m.get(), "maincpu") + 0x31000;
	EXPECT_EQ(results[0], 0xff);
	EXPECT_EQ(results[1], 0xff);
	EXPECT_EQ(results[2], 0xc2) << "character ROM bank 2";
	EXPECT_EQ(results[3], 0xa7) << "video RAM";
	EXPECT_EQ(results[4], 0x3c) << "shared RAM";
}

// A plane whose multipage bit 0-2 is set reads 0xFF and keeps its bytes.
TEST(fm7_sub, blocked_plane_reads_ff_and_drops_writes)
{
	fm7_script main, sub;
	main.write(0xfd37, 0x02);
	sub.delay(2000).write(0x4100, 0x5a).write(0x0100, 0x3c).read(0x4100).read(0x0100);
	sys_machine m("fm7", fm7_setup(false, main, sub));
	m.run_frames(3);
	EXPECT_EQ(state(m)->av_vram[0x4100], 0x00);
	EXPECT_EQ(state(m)->av_vram[0x0100], 0x3c);
	EXPECT_EQ(sub_result(m, 0), 0xff);
	EXPECT_EQ(sub_result(m, 1), 0x3c);
}

// VBLANK and the vertical-sync flag, high for 0.51 ms after each VBLANK end,
// as 0xD430 (bits 7 and 2, low while not) and 0xFD12 (bits 1 and 0) show them.
TEST(fm7_sub, vblank_and_vsync_flags)
{
	sys_machine m("fm77av", fm7_setup(true, fm7_script(), fm7_script()));
	m.run_frames(2);
	running_device *screen = m->primary_screen;
	address_space *sub = sub_space(m);
	auto flags = [&]() { return std::make_pair(memory_read_byte_8be(sub, 0xd430) & 0x84,
	                                            memory_read_byte_8be(m.program(), 0xfd12) & 0x43); };
	const attotime quarter_ms = attotime_make(0, ATTOSECONDS_PER_SECOND / 4000);
	m.run_for(attotime_add(video_screen_get_time_until_vblank_end(screen), quarter_ms));
	EXPECT_EQ(flags(), std::make_pair(0x84, 0x03)) << "just after VBLANK";
	m.run_for(attotime_add(quarter_ms, quarter_ms));
	EXPECT_EQ(flags(), std::make_pair(0x80, 0x02)) << "0.75 ms after VBLANK";
	m.run_for(attotime_add(video_screen_get_time_until_vblank_start(screen), quarter_ms));
	EXPECT_EQ(flags(), std::make_pair(0x00, 0x00)) << "in VBLANK";
}

/* ----- the drawing ALU ----- */

struct alu_step
{
	char kind;   // 'w' write, 'r' read
	uint16_t address;
	uint8_t data;
};

struct alu_case
{
	const char *name;
	std::vector<alu_step> steps;            // run with planes 0x0100 (B, R, G) set to `planes` first
	uint8_t planes[3];
	std::vector<std::pair<uint32_t, uint8_t>> vram;   // then these bytes of av_vram
	std::vector<uint8_t> results;           // the reads, then the compare result
};

void PrintTo(const alu_case &c, std::ostream *os) { *os << c.name; }

class fm7_alu : public testing::TestWithParam<alu_case>
{
};

TEST_P(fm7_alu, operation_on_the_planes)
{
	const alu_case &c = GetParam();
	fm7_script sub;
	sub.write(0x0100, c.planes[0]).write(0x4100, c.planes[1]).write(0x8100, c.planes[2]);
	for (int e = 0; e < 8; e++)
		sub.write(uint16_t(0xd413 + e), 0x80);
	for (const alu_step &step : c.steps)
		if (step.kind == 'w')
			sub.write(step.address, step.data);
		else
			sub.read(step.address);
	sub.read(0xd413).write(0xd410, 0x00);
	sys_machine m("fm77av", fm7_setup(true, fm7_script(), sub));
	m.run_frames(3);
	for (const auto &[address, value] : c.vram)
		EXPECT_EQ(state(m)->av_vram[address], value) << std::hex << "av_vram[0x" << address << "]";
	for (size_t i = 0; i < c.results.size(); i++)
		EXPECT_EQ(sub_result(m, int(i)), c.results[i]) << "read " << i;
}

const std::vector<std::pair<uint32_t, uint8_t>> planes_at_0100(uint8_t b, uint8_t r, uint8_t g)
{
	return { { 0x0100, b }, { 0x4100, r }, { 0x8100, g } };
}

// Old planes 0x3C 0x5A 0x81 and logical colour 3 (blue and red) unless said.
INSTANTIATE_TEST_SUITE_P(
	ops, fm7_alu,
	testing::Values(
		alu_case{ "pset_under_mask", { { 'w', 0xd410, 0x80 }, { 'w', 0xd411, 5 }, { 'w', 0xd412, 0x0f },
		                               { 'w', 0x4100, 0x00 } },
		          { 0x00, 0xff, 0x0f }, planes_at_0100(0xf0, 0x0f, 0xff), { 0x00 } },
		alu_case{ "prohibited_clears", { { 'w', 0xd410, 0x81 }, { 'w', 0xd411, 3 }, { 'w', 0x0100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0x00, 0x00, 0x00), { 0x00 } },
		alu_case{ "or", { { 'w', 0xd410, 0x82 }, { 'w', 0xd411, 3 }, { 'w', 0x0100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0xff, 0xff, 0x81), { 0x00 } },
		alu_case{ "and", { { 'w', 0xd410, 0x83 }, { 'w', 0xd411, 3 }, { 'w', 0x0100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0x3c, 0x5a, 0x00), { 0x00 } },
		alu_case{ "xor", { { 'w', 0xd410, 0x84 }, { 'w', 0xd411, 3 }, { 'w', 0x0100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0xc3, 0xa5, 0x81), { 0x00 } },
		alu_case{ "not", { { 'w', 0xd410, 0x85 }, { 'w', 0xd411, 3 }, { 'w', 0x0100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0xc3, 0xa5, 0x7e), { 0x00 } },
		alu_case{ "tile_through_a_read", { { 'w', 0xd41c, 0x11 }, { 'w', 0xd41d, 0x22 }, { 'w', 0xd41e, 0x44 },
		                                   { 'w', 0xd410, 0x86 }, { 'r', 0x8100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0x11, 0x22, 0x44), { 0x44, 0x00 } },
		// pixels 0-3 colour 1, 4-7 colour 0; entry 0 = colour 1
		alu_case{ "pset_where_compare_matches", { { 'w', 0xd413, 0x01 }, { 'w', 0xd411, 7 }, { 'w', 0xd410, 0xc0 },
		                                          { 'w', 0x0100, 0 } },
		          { 0xf0, 0x00, 0x00 }, planes_at_0100(0xf0, 0xf0, 0xf0), { 0xf0 } },
		alu_case{ "pset_where_compare_fails", { { 'w', 0xd413, 0x01 }, { 'w', 0xd411, 7 }, { 'w', 0xd410, 0xe0 },
		                                        { 'w', 0x0100, 0 } },
		          { 0xf0, 0x00, 0x00 }, planes_at_0100(0xff, 0x0f, 0x0f), { 0xf0 } },
		alu_case{ "all_entries_disabled_write_nothing", { { 'w', 0xd411, 7 }, { 'w', 0xd410, 0xc0 }, { 'w', 0x0100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0x3c, 0x5a, 0x81), { 0x00 } },
		alu_case{ "all_banks_disabled", { { 'w', 0xd413, 0x05 }, { 'w', 0xd41b, 7 }, { 'w', 0xd411, 7 },
		                                  { 'w', 0xd410, 0xc0 }, { 'w', 0x0100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0x3c, 0x5a, 0x81), { 0xff } },
		// pixel colours 4 2 1 3 3 1 2 4: entries 3 and 4 match pixels 0, 3, 4 and 7
		alu_case{ "compare_read_changes_nothing", { { 'w', 0xd414, 0x03 }, { 'w', 0xd415, 0x04 }, { 'w', 0xd410, 0x87 },
		                                            { 'r', 0x4100, 0 } },
		          { 0x3c, 0x5a, 0x81 }, planes_at_0100(0x3c, 0x5a, 0x81), { 0x5a, 0x99 } },
		// offset 0x0020: the CPU's bytes past plane offset 0x3FFF land at the
		// start of the same plane
		alu_case{ "cpu_access_wraps_inside_the_plane", { { 'w', 0xd40f, 0x20 }, { 'w', 0x3ff0, 0x11 }, { 'w', 0x7ff0, 0x22 },
		                                                 { 'r', 0x7ff0, 0 }, { 'w', 0xd40f, 0x00 } },
		          { 0, 0, 0 }, { { 0x0010, 0x11 }, { 0x4010, 0x22 }, { 0x8010, 0x00 } }, { 0x22, 0x00 } },
		// offset 0x3F00: page-0 address 0xBF80 is plane offset 0x3E80 of page 0
		alu_case{ "wrapped_offset_stays_in_page_0", { { 'w', 0xd40e, 0x3f }, { 'w', 0xd40f, 0x00 }, { 'w', 0xd411, 7 },
		                                              { 'w', 0xd410, 0x80 }, { 'w', 0xbf80, 0 } },
		          { 0, 0, 0 },
		          { { 0x3e80, 0xff }, { 0x7e80, 0xff }, { 0xbe80, 0xff }, { 0xfe80, 0 }, { 0x13e80, 0 }, { 0x17e80, 0 } },
		          { 0x00 } }),
	[](const testing::TestParamInfo<alu_case> &info) { return std::string(info.param.name); });

/* ----- lines ----- */

struct line
{
	uint16_t x0, y0, x1, y1;
};

// The points of a line by the closed form of the walk: along the longer
// axis (length d, the other s), step i moves the other axis
// ceil((i s - floor(d / 2)) / d) times, never below 0.
std::vector<std::pair<int, int>> walk(const line &l)
{
	const int dx = std::abs(l.x1 - l.x0), dy = std::abs(l.y1 - l.y0);
	const int sx = l.x1 < l.x0 ? -1 : 1, sy = l.y1 < l.y0 ? -1 : 1;
	const bool steep = dx < dy;
	const int d = steep ? dy : dx, other = steep ? dx : dy;
	std::vector<std::pair<int, int>> points;
	for (int i = 0; i <= d; i++)
	{
		const int k = d == 0 ? 0 : (i * other - d / 2 + d - 1) / d;
		points.push_back(steep ? std::make_pair(l.x0 + k * sx, l.y0 + i * sy) : std::make_pair(l.x0 + i * sx, l.y0 + k * sy));
	}
	return points;
}

void draw(fm7_script &sub, const line &l)
{
	const uint16_t regs[4] = { l.x0, l.y0, l.x1, l.y1 };
	for (int n = 0; n < 4; n++)
		sub.write(uint16_t(0xd424 + 2 * n), uint8_t(regs[n] >> 8)).write(uint16_t(0xd425 + 2 * n), uint8_t(regs[n]));
}

struct line_case
{
	const char *name;
	bool mode320;
	uint16_t line_address;
	std::vector<line> lines;
};

void PrintTo(const line_case &c, std::ostream *os) { *os << c.name; }

class fm7_line : public testing::TestWithParam<line_case>
{
};

// PSET in all planes, drawn by the ALU: every plane of both pages equals the
// walk's pixels, and the mask is the last point's.
TEST_P(fm7_line, drawn_pixels_equal_the_walk)
{
	const line_case &c = GetParam();
	fm7_script main, sub;
	if (c.mode320)
		main.write(0xfd12, 0x40);
	sub.delay(1000)
		.write(0xd420, uint8_t(c.line_address >> 8)).write(0xd421, uint8_t(c.line_address))
		.write(0xd411, 7).write(0xd410, 0x80);
	for (const line &l : c.lines)
		draw(sub, l);
	sub.read(0xd412).write(0xd410, 0x00);

	std::vector<uint8_t> want(0x18000, 0);
	const uint32_t width = c.mode320 ? 40 : 80;
	int last_x = 0;
	for (const line &l : c.lines)
		for (const auto &[x, y] : walk(l))
		{
			const uint32_t a = (uint32_t(x) / 8 + uint32_t(y) * width + c.line_address * 2u) & 0x3fff;
			for (uint32_t n = 0; n < 3; n++)
				want[n * 0x4000 + a] |= uint8_t(0x80 >> (x & 7));
			last_x = x;
		}

	sys_machine m("fm77av", fm7_setup(true, main, sub));
	m.run_frames(4);
	const uint8_t *vram = state(m)->av_vram;
	size_t differ = 0, first = 0;
	for (size_t i = 0; i < want.size(); i++)
		if (vram[i] != want[i] && differ++ == 0)
			first = i;
	EXPECT_EQ(differ, 0u) << std::hex << "first at 0x" << first << ": 0x" << int(vram[first]) << ", not 0x"
	                      << int(want[first]);
	EXPECT_EQ(sub_result(m, 0), uint8_t(~(0x80 >> (last_x & 7)))) << "the mask";
}

INSTANTIATE_TEST_SUITE_P(
	walks, fm7_line,
	testing::Values(line_case{ "shallow_and_steep_both_ways", false, 0,
	                           { { 10, 20, 301, 97 }, { 600, 5, 33, 190 }, { 40, 199, 61, 0 }, { 639, 150, 0, 149 } } },
	                line_case{ "axes_diagonal_and_a_point", false, 0,
	                           { { 5, 7, 88, 7 }, { 88, 10, 3, 10 }, { 100, 0, 100, 199 }, { 120, 199, 120, 1 },
	                             { 200, 0, 399, 199 }, { 500, 77, 500, 77 } } },
	                line_case{ "320_wide_with_a_line_address", true, 0x1f00,
	                           { { 0, 0, 319, 199 }, { 319, 3, 2, 180 }, { 160, 0, 160, 199 } } }),
	[](const testing::TestParamInfo<line_case> &info) { return std::string(info.param.name); });

// busy (0xD430 bit 4 low) lasts one microsecond per 16 bytes touched:
// written from outside any CPU, so the time is the machine's own.
TEST(fm7_alu, line_busy_time_follows_the_bytes_touched)
{
	struct timing
	{
		line l;
		int microseconds;
	};
	const timing cases[] = { { { 0, 0, 15, 0 }, 0 }, { { 0, 0, 0, 199 }, 12 }, { { 7, 0, 8 + 31 * 8, 0 }, 2 },
		                     { { 3, 3, 3, 3 }, 0 } };
	sys_machine m("fm77av", fm7_setup(true, fm7_script(), fm7_script()));
	m.run_frames(1);
	address_space *sub = sub_space(m);
	const attotime half = attotime_make(0, ATTOSECONDS_PER_SECOND / 2000000);
	for (const timing &t : cases)
	{
		const uint16_t regs[4] = { t.l.x0, t.l.y0, t.l.x1, t.l.y1 };
		for (int n = 0; n < 4; n++)
		{
			memory_write_byte_8be(sub, offs_t(0xd424 + 2 * n), uint8_t(regs[n] >> 8));
			memory_write_byte_8be(sub, offs_t(0xd425 + 2 * n), uint8_t(regs[n]));
		}
		EXPECT_EQ(memory_read_byte_8be(sub, 0xd430) & 0x10, 0x00) << t.microseconds;
		if (t.microseconds > 0)
		{
			m.run_for(attotime_subtract(attotime_make(0, attoseconds_t(t.microseconds) * (ATTOSECONDS_PER_SECOND / 1000000)), half));
			EXPECT_EQ(memory_read_byte_8be(sub, 0xd430) & 0x10, 0x00) << t.microseconds;
		}
		m.run_for(half);
		EXPECT_EQ(memory_read_byte_8be(sub, 0xd430) & 0x10, 0x10) << t.microseconds;
	}
}

} // namespace
