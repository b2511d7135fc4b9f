// The second generation's video and game sound on running records: programs
// of ours draw bands of every video mode, changing mode, palette and border
// between lines as they follow the beam, and final.png must equal the
// picture the chip's rules give; the game DAC is muted and unmuted by the
// TO8's MC6846 CP2 and the MO6's system-PIA port A bit 2 in the WAV.
#include "systest.h"

#include "../../emu/cpu/m6809/m6809asm.h"
#include "emu/config.h"
#include "emu/crsshair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Where a machine puts what the programs use.
struct target
{
	const char *system, *bios;
	uint16_t bios_size, org;   // the BIOS file is mapped at 0x10000 - bios_size
	uint16_t io;               // 0xE700 or 0xA700
	uint16_t plane0, plane1;   // where the video planes are written
	const char *setup;         // video-memory set-up; plane selects (lines split by '\n')
	const char *select0, *select1;
	int line_reg, line_bit;    // the gate-array register and bit set in the active part of a line
	bool palette_swap;         // palette register pair n sets entry n ^ 8
	uint16_t stack, status;    // the status block of the runner
	const char *bios2;         // a second monitor bank with the same code, or null
};

// TO8 and MO6: page 2 through the data window; TO9: page 0 through the
// video window, the plane chosen by the MC6846 port's bit 0.
const target to8 = { "to8", "to8-0.rom", 0x2000, 0xe800, 0xe700, 0xc000, 0xa000,
	                 "LDA  #$10\nSTA  $E7E7\nLDA  #2\nSTA  $E7E5", "", "", 0xe7, 0x20, false, 0x6f00, 0x6100, nullptr };
const target mo6 = { "mo6", "mo6-0.rom", 0x1000, 0xf000, 0xa700, 0x8000, 0x6000,
	                 "LDA  #$10\nSTA  $A7E7\nLDA  #2\nSTA  $A7E5", "", "", 0xe7, 0x20, false, 0x2f00, 0x2100, "mo6-1.rom" };
const target to9 = { "to9", "to9.rom", 0x2000, 0xe800, 0xe700, 0x4000, 0x4000, "LDA  #1\nSTA  $E7C2",
	                 "LDA  #1\nSTA  $E7C3", "LDA  #0\nSTA  $E7C3", 0xe6, 0x40, true, 0x6f00, 0x6100, nullptr };

// Lines of text split by '\n' into the program.
void lines(m6809_asm &a, const std::string &text)
{
	for (size_t at = 0; at < text.size();)
	{
		const size_t end = std::min(text.find('\n', at), text.size());
		a.line("", text.substr(at, end - at));
		at = end + 1;
	}
}

// The BIOS file holding the code at org, the reset vector at its end.
std::vector<uint8_t> bios_file(const target &t, m6809_asm &a)
{
	a.finish();
	const std::vector<uint8_t> code = a.code();
	std::vector<uint8_t> rom(t.bios_size, 0x12);
	const size_t at = size_t(t.org - (0x10000 - t.bios_size));
	std::copy(code.begin(), code.end(), rom.begin() + long(at));
	const uint32_t reset = a.label("reset");
	rom[t.bios_size - 2] = uint8_t(reset >> 8);
	rom[t.bios_size - 1] = uint8_t(reset);
	return rom;
}

std::string hex(unsigned v)
{
	char text[8];
	std::snprintf(text, sizeof(text), "$%04X", v);
	return text;
}

// The colour of a machine-palette index.
uint32_t rgb(uint32_t i)
{
	auto level = [](uint32_t v) { return uint32_t(255.0 * std::pow(v / 15.0, 0.6)); };
	return (level(i & 15) << 16) | (level((i >> 4) & 15) << 8) | level((i >> 8) & 15);
}

/* ----- the twelve modes ----- */

// The displayed page: plane 0 byte i = low(i) ^ (0xC0 + high(i)), plane 1
// byte i = low(i) + 0xA0 + high(i), offsets within the plane.
uint8_t plane0_byte(int i) { return uint8_t((i & 0xff) ^ (0xc0 + (i >> 8))); }
uint8_t plane1_byte(int i) { return uint8_t((i & 0xff) + 0xa0 + (i >> 8)); }

// A change that shows from line `line` on: a mode byte, a palette entry,
// a border index (-1: none).
struct change
{
	int line, mode_byte, entry, colour, border;
};

struct frame_plan
{
	int mode_byte0, border0;
	uint16_t palette0[16];
	std::vector<change> changes;   // lines ascending, at least 2 apart
};

// The program: fill the displayed page, then every frame follow the beam
// through the gate array's status (bit 7 of its last register in the active
// frame, the target's bit in the active part of a line). Palette and border are written in the
// active part of the line before the change, the mode in its right border;
// every change shows from the next line. Well after the last line the
// starting state is written again for the next frame.
std::vector<uint8_t> video_program(const target &t, const frame_plan &plan)
{
	auto reg = [&](int n) { return hex(t.io + n); };
	m6809_asm a(t.org);
	a.line("reset", "LDS  #" + hex(t.stack));
	// the runner's status block: running (0x80), then passed after 25 frames
	a.line("", "LDA  #$80");
	a.line("", "STA  " + hex(t.status));
	a.line("", "LDD  #$DEB0");
	a.line("", "STD  " + hex(t.status + 1));
	a.line("", "LDD  #$6119");
	a.line("", "STD  " + hex(t.status + 3));
	lines(a, t.setup);
	const struct
	{
		uint16_t base;
		int high;
		const char *op, *select;
	} planes[] = { { t.plane0, 0xc0, "EORB ,S+", t.select0 }, { t.plane1, 0xa0, "ADDB ,S+", t.select1 } };
	for (const auto &pl : planes)
	{
		const std::string k = std::to_string(pl.high);
		lines(a, pl.select);
		a.line("", "LDX  #" + hex(pl.base));
		a.line("fill" + k, "TFR  X,D");
		a.line("", "ADDA #" + std::to_string((pl.high - (pl.base >> 8)) & 0xff));
		a.line("", "PSHS A");
		a.line("", pl.op);
		a.line("", "STB  ,X+");
		a.line("", "CMPX #" + hex(pl.base + 0x2000));
		a.line("", "BNE  fill" + k);
	}
	a.line("frame", "LDA  " + reg(0xe7));
	a.line("", "BMI  frame");
	a.line("", "LDX  #390");   // 3120 µs: past the bottom border
	a.line("delay", "LEAX -1,X");
	a.line("", "BNE  delay");
	a.line("", "CLR  " + reg(0xdb));
	a.line("", "LDX  #palette");
	a.line("", "LDB  #32");
	a.line("pal", "LDA  ,X+");
	a.line("", "STA  " + reg(0xda));
	a.line("", "DECB");
	a.line("", "BNE  pal");
	a.line("", "LDA  #" + hex(0x80 | plan.border0));
	a.line("", "STA  " + reg(0xdd));
	a.line("", "LDA  #" + hex(plan.mode_byte0));
	a.line("", "STA  " + reg(0xdc));
	a.line("", "DEC  " + hex(t.status + 4));
	a.line("", "BNE  top");
	a.line("", "CLR  " + hex(t.status));
	a.line("top", "LDA  " + reg(0xe7));
	a.line("", "BPL  top");
	a.line("", "LDB  #" + std::to_string(t.line_bit));
	int line = 0, n = 0;
	for (const change &c : plan.changes)
	{
		const std::string k = std::to_string(n++);
		a.line("", "LDA  #" + std::to_string(c.line - 1 - line));
		a.line("off" + k, "BITB " + reg(t.line_reg));
		a.line("", "BNE  off" + k);
		a.line("on" + k, "BITB " + reg(t.line_reg));
		a.line("", "BEQ  on" + k);
		a.line("", "DECA");
		a.line("", "BNE  off" + k);
		line = c.line - 1;
		if (c.entry >= 0)
		{
			a.line("", "LDA  #" + std::to_string(c.entry * 2));
			a.line("", "STA  " + reg(0xdb));
			a.line("", "LDA  #" + hex(c.colour & 0xff));
			a.line("", "STA  " + reg(0xda));
			a.line("", "LDA  #" + hex(c.colour >> 8));
			a.line("", "STA  " + reg(0xda));
		}
		if (c.border >= 0)
		{
			a.line("", "LDA  #" + hex(0x80 | c.border));
			a.line("", "STA  " + reg(0xdd));
		}
		if (c.mode_byte >= 0)
		{
			a.line("", "LDA  #" + hex(c.mode_byte));
			a.line("hb" + k, "BITB " + reg(t.line_reg));
			a.line("", "BNE  hb" + k);
			a.line("", "STA  " + reg(0xdc));
		}
	}
	a.line("", "JMP  frame");
	std::vector<uint8_t> pal;
	for (uint16_t c : plan.palette0)
	{
		pal.push_back(uint8_t(c));
		pal.push_back(uint8_t(c >> 8));
	}
	a.bytes("palette", pal);
	return bios_file(t, a);
}

// Palette index of pixel x (0-15) of a column at 640 pixels a line, by the
// mode table: a plane 0, b plane 1.
int mode_pixel(int mode, uint8_t a, uint8_t b, const uint16_t *pal, int x)
{
	auto bit = [](uint8_t v, int n) { return (v >> n) & 1; };
	const int k = x / 2;   // the low-resolution pixel
	switch (mode)
	{
		case 0:
		case 10:
		{
			const int flip = mode == 0 ? 8 : 0;
			const int bg = ((((b >> 4) & 8) | (b & 7)) ^ flip), fg = (((b >> 3) & 15) ^ flip);
			return pal[bit(a, 7 - k) ? fg : bg];
		}
		case 1: return pal[bit(a, 7 - k) ? b >> 4 : b & 15];
		case 2: return pal[2 * bit(a, 7 - k) + bit(b, 7 - k)];
		case 3: return pal[k < 4 ? (a >> (6 - 2 * k)) & 3 : (b >> (6 - 2 * (k - 4))) & 3];
		case 4:
		case 11: return pal[(x < 8 ? bit(a, 7 - x) : bit(b, 15 - x)) ? (mode == 4 ? 1 : 6) : 0];
		case 5:
		{
			const int nibbles[4] = { a >> 4, a & 15, b >> 4, b & 15 };
			return pal[nibbles[x / 4]];
		}
		case 6: return pal[bit(a, 7 - k) ? 1 : 0];
		case 7: return pal[bit(b, 7 - k) ? 2 : 0];
		case 8: return pal[bit(a, 7 - k) ? 1 : bit(b, 7 - k) ? 2 : 0];
		default:
		{
			const int j = x / 4;
			return pal[bit(a, 7 - j) ? 1 : bit(a, 3 - j) ? 2 : bit(b, 7 - j) ? 4 : bit(b, 3 - j) ? 8 : 0];
		}
	}
}

// The colour value a palette register keeps: 0x1000 is the second black.
uint16_t kept(int colour) { return colour == 0x1000 ? 4096 : uint16_t(colour & 0xfff); }

// The 864 x 294 picture (normal border, 640 pixels: an 80-column mode is
// shown every frame) the plan gives, with the family's mode of each byte.
sys_picture expected_picture(const target &t, const frame_plan &plan, int (*mode_of)(int byte))
{
	std::vector<int> mode(200);
	std::vector<std::vector<uint16_t>> pal(200, std::vector<uint16_t>(16));
	std::vector<uint16_t> border(294);
	const int swap = t.palette_swap ? 8 : 0;
	uint16_t p[16];
	for (int i = 0; i < 16; i++)
		p[i ^ swap] = kept(plan.palette0[i]);
	int m = mode_of(plan.mode_byte0), bi = plan.border0;
	size_t next = 0;
	for (int r = 0; r < 294; r++)
	{
		const int y = r - 47;
		while (y >= 0 && next < plan.changes.size() && plan.changes[next].line == y)
		{
			const change &c = plan.changes[next++];
			if (c.mode_byte >= 0)
				m = mode_of(c.mode_byte);
			if (c.entry >= 0)
				p[c.entry ^ swap] = kept(c.colour);
			if (c.border >= 0)
				bi = c.border;
		}
		border[size_t(r)] = p[bi];
		if (y >= 0 && y < 200)
		{
			mode[size_t(y)] = m;
			std::copy(p, p + 16, pal[size_t(y)].begin());
		}
	}
	return sys_computed_picture(864, 294, [&](int x, int r) {
		const int y = r - 47, px = x - 112;
		if (y < 0 || y >= 200 || px < 0 || px >= 640)
			return rgb(border[size_t(r)]);
		const int i = y * 40 + px / 16;
		return rgb(uint32_t(mode_pixel(mode[size_t(y)], plane0_byte(i), plane1_byte(i), pal[size_t(y)].data(), px % 16)));
	});
}

// The ROM set in dir: the BIOS (twice where the machine has two monitor
// banks), zeros for the rest; the light pen's crosshair is off in the
// settings file, as it is drawn over the snapshots.
void write_machine(temp_dir &dir, const target &t, const std::vector<uint8_t> &bios)
{
	std::map<std::string, std::vector<uint8_t>> roms = { { t.bios, bios } };
	if (t.bios2)
		roms[t.bios2] = bios;
	sys_write_rom_set(dir, t.system, roms);
	ASSERT_TRUE(dir.write(std::string("cfg/") + t.system + ".cfg",
	                      "<?xml version=\"1.0\"?>\n<voxaconfig version=\"" + std::to_string(CONFIG_VERSION) +
	                          "\">\n<system name=\"" + t.system + "\">\n<crosshairs>\n<crosshair player=\"0\" mode=\"" +
	                          std::to_string(CROSSHAIR_VISIBILITY_OFF) + "\" />\n</crosshairs>\n</system>\n</voxaconfig>\n"));
}

// final.png of the program run by the runner until it passes.
sys_picture final_png(const target &t, const std::vector<uint8_t> &bios)
{
	temp_dir dir;
	write_machine(dir, t, bios);
	char status[8];
	std::snprintf(status, sizeof(status), "%x", t.status);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(t.system) + " -rompath . -status " + status + " -png final.png"));
	return sys_png_picture(dir.path() + "/final.png");
}

int to8_mode(int byte)
{
	switch (byte & 0x7f)
	{
		case 0x00: return 0;
		case 0x21: return 2;
		case 0x2a: return 4;
		case 0x41: return 3;
		case 0x7b: return 5;
		case 0x3f: return 9;
		case 0x24: return 6;
		case 0x25: return 7;
		default: return 8;   // 0x26
	}
}

int mo6_mode(int byte) { return (byte & 0x7f) == 0 ? 1 : to8_mode(byte); }

int to9_mode(int byte) { return (byte & 0x7f) == 0 ? 10 : (byte & 0x7f) == 0x2a ? 11 : to8_mode(byte); }

// Bands of 22 lines, one per mode byte, each changing a palette entry and
// the border half-way; one change recolours the border through its entry.
frame_plan bands(const std::vector<int> &mode_bytes)
{
	frame_plan plan;
	plan.mode_byte0 = mode_bytes[0];
	plan.border0 = 9;
	for (int i = 0; i < 16; i++)
		plan.palette0[i] = uint16_t((i * 0x2a7 + 0x0f3) & 0xfff);
	plan.palette0[0] = 0x1000;
	const int entries[] = { 1, 3, 11, 2, 5, 1, 2, 0, 4, 8, 6, 7 };
	const int borders[] = { 10, 11, -1, 12, 13, -1, 14, 8, 15, 9, 10, 11 };
	const int height = 200 / int(mode_bytes.size());
	for (size_t k = 0; k < mode_bytes.size(); k++)
	{
		const int first = int(k) * height;
		if (k > 0)
			plan.changes.push_back({ first, mode_bytes[k], -1, 0, -1 });
		plan.changes.push_back({ first + height / 2, -1, entries[k], int((k * 0x35b + 0x1c4) & 0xfff), borders[k] });
	}
	return plan;
}

TEST(Thomson2Video, To8ModesWithPaletteAndBorderChangesBetweenLines)
{
	// 0x80 is 0x00: bit 7 ignored
	const frame_plan plan = bands({ 0x80, 0x21, 0x41, 0x2a, 0x7b, 0x24, 0x25, 0x26, 0x3f });
	EXPECT_EQ(sys_picture_difference(final_png(to8, video_program(to8, plan)), expected_picture(to8, plan, to8_mode)), "");
}

// The TO9's own table: 0x00 is mode 10 and 0x2A mode 11; its palette
// registers are the other way round in their halves.
TEST(Thomson2Video, To9ModesTenAndElevenAndItsPaletteOrder)
{
	const frame_plan plan = bands({ 0x00, 0x2a, 0x41, 0x00, 0x2a, 0x26 });
	EXPECT_EQ(sys_picture_difference(final_png(to9, video_program(to9, plan)), expected_picture(to9, plan, to9_mode)), "");
}

TEST(Thomson2Video, Mo6ModeOneAndItsTable)
{
	const frame_plan plan = bands({ 0x00, 0x2a, 0x7b, 0x3f, 0x00, 0x21 });
	EXPECT_EQ(sys_picture_difference(final_png(mo6, video_program(mo6, plan)), expected_picture(mo6, plan, mo6_mode)), "");
}

/* ----- the game sound's mute line ----- */

// The program: the game PIA's port B (the DAC) at 0x3F; 0.25 s later the
// mute line set; 0.125 s later the DAC at 0x20 while muted; 0.125 s later
// the mute line cleared. Setup, mute and unmute: lines split by '\n'.
std::vector<uint8_t> mute_program(const target &t, const std::string &setup, const std::string &mute,
                                  const std::string &unmute)
{
	auto reg = [&](int n) { return hex(t.io + n); };
	const std::string text = "LDS  #" + hex(t.stack) + "\nCLR  " + reg(0xcf) + "\nLDA  #$FF\nSTA  " + reg(0xcd) +
	                         "\nLDA  #$04\nSTA  " + reg(0xcf) + "\n" + setup + "\n" + unmute + "\nLDA  #$3F\nSTA  " +
	                         reg(0xcd) + "\nLDX  #31250\nJSR  wait\n" + mute + "\nLDX  #15625\nJSR  wait\nLDA  #$20\nSTA  " +
	                         reg(0xcd) + "\nLDX  #15625\nJSR  wait\n" + unmute;
	m6809_asm a(t.org);
	a.line("reset", "ORCC #$50");
	lines(a, text);
	a.line("idle", "BRA  idle");
	a.line("wait", "LEAX -1,X");   // 8 µs a turn
	a.line("", "BNE  wait");
	a.line("", "RTS");
	return bios_file(t, a);
}

// The first channel of -wavwrite over a second of the program, and its rate.
std::vector<int16_t> recorded(const target &t, const std::vector<uint8_t> &bios, uint32_t *rate)
{
	temp_dir dir;
	write_machine(dir, t, bios);
	int status = -1;
	const std::string out = sys_drux(
	    dir.path(), std::string(t.system) + " -rompath . -video none -nothrottle -seconds_to_run 1 -wavwrite s.wav", &status);
	EXPECT_EQ(status, 0) << out;
	return sys_wav_first_channel(dir.read("s.wav"), rate);
}

void expect_mute_and_instant_restore(const std::vector<int16_t> &s, uint32_t rate)
{
	ASSERT_GT(rate, 0u);
	ASSERT_GT(s.size(), size_t(rate * 9 / 10));
	auto level = [&](double from, double to) {
		std::vector<int16_t> part(s.begin() + long(from * rate), s.begin() + long(to * rate));
		std::nth_element(part.begin(), part.begin() + long(part.size() / 2), part.end());
		return int(part[part.size() / 2]);
	};
	const int full = level(0.10, 0.22), muted = level(0.28, 0.37), muted_new = level(0.40, 0.48), back = level(0.60, 0.95);
	EXPECT_GT(full - muted, 4000) << "0x3F sounds";
	EXPECT_EQ(muted_new, muted) << "a DAC write while muted stays silent";
	EXPECT_NEAR(double(back - muted) / (full - muted), 128.0 / 252.0, 0.02) << "unmuted: the level stored while muted";
	// the step to the stored level is whole at once
	size_t edge = size_t(0.45 * rate);
	while (edge < s.size() && std::abs(s[edge] - muted) * 2 < std::abs(back - muted))
		edge++;
	ASSERT_LT(edge + 200, s.size()) << "never unmuted";
	EXPECT_GT(edge, size_t(0.48 * rate));
	for (size_t i = edge + 1; i < edge + 200; i++)
		ASSERT_NEAR(s[i], back, std::abs(back - muted) / 100 + 1) << "sample " << i - edge << " after the unmute";
}

// A machine of the same family on its own ROM files.
target sibling(target t, const char *system, const char *bios, const char *bios2)
{
	t.system = system;
	t.bios = bios;
	t.bios2 = bios2;
	return t;
}

TEST(Thomson2Sound, Mc6846Cp2MutesTheGameDac)
{
	// PCR bits 5-4 = 11: CP2 is bit 3
	for (const target &t : { to8, sibling(to8, "to9p", "to9p-0.rom", nullptr) })
	{
		SCOPED_TRACE(t.system);
		uint32_t rate = 0;
		const std::vector<int16_t> s =
		    recorded(t, mute_program(t, "NOP", "LDA  #$38\nSTA  $E7C1", "LDA  #$30\nSTA  $E7C1"), &rate);
		expect_mute_and_instant_restore(s, rate);
	}
}

TEST(Thomson2Sound, SystemPiaPortABit2MutesTheGameDac)
{
	// port A direction 0x05 (mode point and mute); bit 0 kept at 1
	const char *setup = "CLR  $A7C2\nLDA  #$05\nSTA  $A7C0\nLDA  #$04\nSTA  $A7C2";
	for (const target &t : { mo6, sibling(mo6, "mo5nr", "mo5nr-0.rom", "mo5nr-1.rom") })
	{
		SCOPED_TRACE(t.system);
		uint32_t rate = 0;
		const std::vector<int16_t> s =
		    recorded(t, mute_program(t, setup, "LDA  #$05\nSTA  $A7C0", "LDA  #$01\nSTA  $A7C0"), &rate);
		expect_mute_and_instant_restore(s, rate);
	}
}

} // namespace
