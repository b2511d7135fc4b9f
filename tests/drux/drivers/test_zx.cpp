// The ZX80, the ZX81 and their clones: the RAM and its display shadow, the
// ports, the NMI generator and the line IRQ run by small programs, the
// ULA's line fetcher and background painter, the tape-input stretcher, the
// system records, and a ZX81 ROM of our own (tests/drux/drivers/data)
// showing its display file and loading a .P file from tape.
#include "specmachine.h"
#include "pngpixels.h"
#include "zilogtest.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/zx.h"
#include "drux/video/zx.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

using namespace spectest;

namespace {

#define ZX_ROM_SOURCE DRUX_SOURCE_ROOT "/tests/drux/drivers/data/zx81rom.asm"
constexpr attoseconds_t ZX_FRAME = 19742461538461536LL;

// A machine with rom (if any) as the system's ROM file.
struct zx_rig
{
	std::unique_ptr<spectrum_machine> m;

	zx_rig(const char *system, const std::vector<uint8_t> &rom = {}, spectrum_machine::option_list options = {})
	{
		sys_setup how;
		if (!rom.empty())
			how.roms[rom_file(system)] = rom;
		for (const auto &option : options)
			how.options.push_back({ option.first, option.second });
		m = std::make_unique<spectrum_machine>(system, how);
	}
	static std::string rom_file(const char *system) { return std::string(system) == "zx80" ? "zx80.rom" : "zx81b.rom"; }

	spectrum_machine &operator*() { return *m; }
	spectrum_machine *operator->() { return m.get(); }
	uint8_t *region() { return memory_region_base(*m, "maincpu"); }
	void frames(int n) { m->run_for(attotime_multiply(attotime_make(0, ZX_FRAME), uint32_t(n))); }
	void run_us(int us) { m->run_for(attotime_make(0, attoseconds_t(us) * (ATTOSECONDS_PER_SECOND / 1000000))); }
	uint64_t cycles() { return cpu_cycles_total(m->cpu()); }
	bitmap_t *bitmap() { return m->get()->generic.tmpbitmap; }
	// code at 0x0000 of the ROM region, run from its start
	void load_code(const zilogtest::assembled &code)
	{
		std::copy(code.bytes.begin(), code.bytes.end(), region());
		cpu_write_register(m->cpu(), CPUINFO_REGISTER + Z80_PC, 0);
	}
};

// Our ROM: the display ROM, or with loader set the tape loader.
bool our_rom(bool loader, std::vector<uint8_t> &rom)
{
	std::ifstream in(ZX_ROM_SOURCE);
	std::stringstream source;
	source << (loader ? "LOADER equ 1\n" : "LOADER equ 0\n") << in.rdbuf();
	zilogtest::assembled code;
	if (!zilogtest::assemble(source.str(), 0, code))
		return false;
	rom = code.bytes;
	rom.resize(0x2000, 0);
	return true;
}

/* ----- memory ----- */

TEST(ZxMemory, ShadowRamSizesAndRomMirror)
{
	for (const char *size : { "1K", "16K" })
	{
		SCOPED_TRACE(size);
		zx_rig zx("zx81", {}, { { "ramsize", size } });
		address_space *space = zx->program();
		memory_write_byte_8le(space, 0x4100, 0x3f);
		memory_write_byte_8le(space, 0x4101, 0x76);
		memory_write_byte_8le(space, 0x4102, 0xc5);   // bit 6 set: shown
		EXPECT_EQ(zx->peek(0x4100), 0x3f);
		EXPECT_EQ(zx->peek(0xc100), 0x00) << "fetched as NOP";
		EXPECT_EQ(zx->peek(0x4101), 0x76);
		EXPECT_EQ(zx->peek(0xc101), 0x76) << "fetched as HALT";
		EXPECT_EQ(zx->peek(0xc102), 0xc5);
		memory_write_byte_8le(space, 0x43ff, 0x11);
		memory_write_byte_8le(space, 0x4400, 0x22);
		memory_write_byte_8le(space, 0x7fff, 0x33);
		EXPECT_EQ(zx->peek(0x43ff), 0x11);
		const bool big = std::string(size) == "16K";
		EXPECT_EQ(zx->peek(0x4400) == 0x22, big);
		EXPECT_EQ(zx->peek(0x7fff) == 0x33, big);
	}
	zx_rig zx("zx81");
	zx.region()[0x0123] = 0x5a;
	EXPECT_EQ(zx->peek(0x2123), 0x5a);
	memory_write_byte_8le(zx->program(), 0x0123, 0x00);
	EXPECT_EQ(zx->peek(0x0123), 0x5a) << "the ROM is read only";
}

/* ----- ports ----- */

TEST(ZxPorts, KeyboardTvSystemAndClonePorts)
{
	{
		zx_rig zx("zx81");
		zx->press(ITEM_ID_Z);
		zx.frames(1);
		// bit 7 (tape) reads 0 with no tape pulse, bit 6 1 on PAL
		EXPECT_EQ(zx->in(0xfefe), 0x7d);
		EXPECT_EQ(zx->in(0xfffe), 0x7f) << "no row selected";
		EXPECT_EQ(zx->in(0x00fe), 0x7d) << "every row";
		EXPECT_EQ(zx->in(0xfe01), 0xff) << "not the ULA's port";
		zx->set_field("CONFIG", 0x40, 0x00);
		EXPECT_EQ(zx->in(0xfefe), 0x3d) << "NTSC";
	}
	{
		zx_rig zx("pc8300");
		zx.frames(1);
		EXPECT_EQ(zx->in(0xfffe), 0x7f) << "bit 6 always 1";
		zx_state *state = zx_get_state(*zx);
		EXPECT_EQ(state->speaker_state, 0);
		EXPECT_EQ(zx->in(0x00f5), 0xff);
		EXPECT_EQ(state->speaker_state, 1);
		zx->in(0x12f5);
		EXPECT_EQ(state->speaker_state, 0);
	}
	{
		zx_rig zx("pow3000");
		zx.frames(1);
		EXPECT_EQ(zx->in(0x007e), 0x00) << "NTSC by default";
		zx->set_field("CONFIG", 0x01, 0x01);
		EXPECT_EQ(zx->in(0x007e), 0x01);
		EXPECT_EQ(zx->in(0x0001), 0xff);
		EXPECT_NE(zx->log().find("Unknown port"), std::string::npos) << zx->log();
	}
}

/* ----- the NMI generator and the line IRQ, run by programs ----- */

// NMIs counted in 0x4000 from a port 0xFE write on: one every 207 cycles,
// each filling a bitmap row with ink. On the ZX80 the write only logs.
TEST(ZxTiming, NmiEvery207Cycles)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble("di\n"
	                         "ld sp,0x4400\n"
	                         "ld hl,0\n"
	                         "ld (0x4000),hl\n"
	                         "out (0xfe),a\n"
	                         "spin: jr spin\n"
	                         "org 0x66\n"
	                         "push hl\n"
	                         "ld hl,(0x4000)\n"
	                         "inc hl\n"
	                         "ld (0x4000),hl\n"
	                         "pop hl\n"
	                         "retn\n",
	                         0, code))
		return;
	for (const char *system : { "zx81", "zx80" })
	{
		SCOPED_TRACE(system);
		zx_rig zx(system);
		zx.load_code(code);
		zx.frames(2);
		auto count = [&] { return zx->peek(0x4000) | (zx->peek(0x4001) << 8); };
		const int c1 = count();
		const uint64_t t1 = zx.cycles();
		zx.frames(3);
		const int c2 = count();
		const uint64_t t2 = zx.cycles();
		if (std::string(system) == "zx80")
		{
			EXPECT_EQ(c2, 0);
			EXPECT_NE(zx->log().find("Unmapped port"), std::string::npos);
			continue;
		}
		EXPECT_NEAR(double(c2 - c1), double(t2 - t1) / 207.0, 1.0);
		EXPECT_NE(zx->log().find("ULA NMIs on"), std::string::npos);
		// NMIs drew every row in ink
		bitmap_t *bitmap = zx.bitmap();
		for (int y : { 0, 100, 303 })
			EXPECT_EQ(bitmap_addr16(bitmap, y, 0)[128], 1) << y;
		// port 0xFD stops the generator
		zx->out(0x00fd, 0);
		const int c3 = count();
		zx.frames(1);
		EXPECT_EQ(count(), c3);
	}
}

std::vector<uint64_t> probe_cycles;
running_machine *probe_machine;
void probe_w(address_space *, offs_t, uint8_t)
{
	probe_cycles.push_back(cpu_cycles_total(probe_machine->firstcpu));
}

// From a write to port 0x0101 just before jumping into a row of n
// characters to the same write in the IRQ handler: the row's NOPs and the
// (32 - n) x 4 cycles from the HALT's fetch to its IRQ always add up to
// 128. A full row's IRQ is due at once but waits for the HALT's own 4
// cycles; past 32 characters the NOPs alone count.
TEST(ZxTiming, LineIrqAfter32MinusNTimes4Cycles)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble("di\n"
	                         "ld sp,0x4400\n"
	                         "im 1\n"
	                         "ld a,0x1e\n"
	                         "ld i,a\n"
	                         "ld c,8\n"
	                         "ld hl,0xc101\n"
	                         "ld a,1\n"
	                         "ei\n"
	                         "out (0x01),a\n"
	                         "jp (hl)\n"
	                         "org 0x38\n"
	                         "ld a,1\n"
	                         "out (0x01),a\n"
	                         "spin: jr spin\n",
	                         0, code))
		return;
	const struct
	{
		int chars, extra;   // the cycles past those of an empty row
	} cases[] = { { 0, 0 }, { 5, 0 }, { 31, 0 }, { 32, 4 }, { 40, 32 + 4 } };
	uint64_t empty_row = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.chars);
		zx_rig zx("zx81");
		zx.load_code(code);
		memory_write_byte_8le(zx->program(), 0x4100, 0x76);
		for (int k = 0; k < c.chars; k++)
			memory_write_byte_8le(zx->program(), uint16_t(0x4101 + k), uint8_t(0x26 + k % 26));
		memory_write_byte_8le(zx->program(), uint16_t(0x4101 + c.chars), 0x76);
		probe_machine = *zx;
		probe_cycles.clear();
		memory_install_handler8(device_get_space(zx->cpu(), ADDRESS_SPACE_IO), 0x0101, 0x0101, 0xffff, 0, nullptr,
		                        nullptr, probe_w, "probe_w", 0);
		zx_ula.row_start = 0x4100;
		zx.frames(1);
		ASSERT_EQ(probe_cycles.size(), 2u);
		const uint64_t delta = probe_cycles[1] - probe_cycles[0];
		if (c.chars == 0)
		{
			empty_row = delta;
			// JP (HL), HALT, 128 cycles, the IM 1 acknowledge, LD A,n
			EXPECT_NEAR(double(delta), 4 + 4 + 128 + 13 + 7 + 11, 8.0);
		}
		else
			EXPECT_NEAR(double(delta), double(empty_row + uint64_t(c.extra)), 3.0);
	}
}

/* ----- the line fetcher and the background painter ----- */

// A character set in which every glyph row is its own byte.
uint8_t glyph(int c, int row) { return uint8_t((c * 8 + row) * 5 + 1); }

struct fetch_case
{
	const char *what;
	std::vector<uint8_t> row;   // characters between the two HALTs
	int line;                   // C
	int pending;                // ula_irq_pending before
	int glyph_row;              // expected, -1: nothing drawn
	int drawn;                  // characters drawn (the rest is character 0)
};

TEST(ZxUla, LineFetcher)
{
	std::vector<uint8_t> forty;
	for (int k = 0; k < 40; k++)
		forty.push_back(uint8_t(k + 1));
	// clang-format off
	const fetch_case cases[] = {
		{ "three characters, first glyph row", { 0x26, 0x85, 0x3f }, 8, 0, 0, 3 },
		{ "line register 5: glyph row 3",      { 0x26, 0x85, 0x3f }, 5, 0, 3, 3 },
		{ "an empty row is paper",             {},                   8, 0, 0, 0 },
		{ "40 characters: the first 32",       forty,                8, 0, 0, 32 },
		{ "line 32 starts the frame: blank",   { 0x26, 0x27 },       32, 0, 0, 0 },
		{ "while the IRQ is pending: nothing", { 0x26, 0x27 },       8, 1, -1, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		zx_rig zx("zx81");
		uint8_t *mem = zx.region();
		for (int ch = 0; ch < 64; ch++)
			for (int r = 0; r < 8; r++)
				mem[0x1e00 + ch * 8 + r] = glyph(ch, r);
		mem[0x4200] = 0x76;
		std::copy(c.row.begin(), c.row.end(), mem + 0x4201);
		const uint16_t halt = uint16_t(0x4201 + c.row.size());
		mem[halt] = 0x76;
		cpu_write_register(zx->cpu(), CPUINFO_REGISTER + Z80_I, 0x1e);
		cpu_write_register(zx->cpu(), CPUINFO_REGISTER + Z80_C, uint64_t(c.line));
		zx_ula.row_start = 0x4200;
		zx_ula.scanline = 40;
		zx_ula.irq_pending = c.pending;
		bitmap_fill_rect(zx.bitmap(), video_screen_get_visible_area(zx->get()->primary_screen), 3);
		zx_direct_update(zx->program(), 0x8000 | halt, &zx->program()->direct);
		if (c.glyph_row < 0)
		{
			EXPECT_EQ(zx_ula.scanline, 40);
			EXPECT_EQ(bitmap_addr16(zx.bitmap(), 41, 0)[0], 3);
			EXPECT_EQ(zx_ula.irq_pending, 1);
			continue;
		}
		const int y = c.line == 32 ? 0 : 41;
		EXPECT_EQ(zx_ula.scanline, y);
		EXPECT_EQ(zx_ula.irq_pending, 1);
		EXPECT_EQ(zx_ula.frame_vsync, 3);
		EXPECT_EQ(zx_ula.row_start, c.line == 32 || c.line == 1 ? halt : 0x4200);
		const uint16_t *pixels = bitmap_addr16(zx.bitmap(), y, 0);
		for (int k = 0; k < 32; k++)
		{
			const uint8_t ch = k < c.drawn ? c.row[size_t(k)] : 0;
			uint8_t pattern = glyph(ch & 0x3f, c.glyph_row);
			if (ch & 0x80)
				pattern = uint8_t(~pattern);
			uint8_t got = 0;
			for (int b = 0; b < 8; b++)
				got = uint8_t((got << 1) | pixels[8 * k + b]);
			ASSERT_EQ(got, pattern) << "column " << k;
		}
	}
}

// The character set of the PC8300, Power 3000 and Lambda is the 0x200-byte
// "gfx1" (the line counter in C on the PC8300, in B on the others): an I
// register past it wraps inside it rather than reading past its end.
TEST(ZxUla, CharacterSetOfTheClonesStaysInside)
{
	for (const char *system : { "pc8300", "lambda" })
	{
		SCOPED_TRACE(system);
		const bool line_in_b = std::string(system) == "lambda";
		zx_rig zx(system);
		ASSERT_EQ(memory_region_size(*zx, "gfx1"), 0x200u);
		uint8_t *gfx = memory_region_base(*zx, "gfx1");
		for (int i = 0; i < 0x200; i++)
			gfx[i] = uint8_t(i * 7 + 3);
		uint8_t *mem = zx.region();
		mem[0x4200] = 0x76;
		mem[0x4201] = 0x05;
		mem[0x4202] = 0x76;
		for (int i : { 0x00, 0x01, 0x02, 0x1e, 0xff })
		{
			SCOPED_TRACE(i);
			cpu_write_register(zx->cpu(), CPUINFO_REGISTER + Z80_I, uint64_t(i));
			cpu_write_register(zx->cpu(), CPUINFO_REGISTER + Z80_B, line_in_b ? 7 : 0);
			cpu_write_register(zx->cpu(), CPUINFO_REGISTER + Z80_C, line_in_b ? 0 : 7);
			zx_ula.row_start = 0x4200;
			zx_ula.irq_pending = 0;
			if (line_in_b)
				pow3000_direct_update(zx->program(), 0xc202, &zx->program()->direct);
			else
				pc8300_direct_update(zx->program(), 0xc202, &zx->program()->direct);
			const uint16_t *pixels = bitmap_addr16(zx.bitmap(), zx_ula.scanline, 0);
			uint8_t got = 0;
			for (int b = 0; b < 8; b++)
				got = uint8_t((got << 1) | pixels[b]);
			// line counter 7: glyph row 1
			EXPECT_EQ(got, gfx[((i << 8) | (5 * 8) | 1) & 0x1ff]);
		}
	}
}

TEST(ZxUla, BackgroundPainter)
{
	zx_rig zx("zx81");
	zx.frames(1);
	running_device *screen = zx->get()->primary_screen;
	bitmap_t *bitmap = zx.bitmap();
	bitmap_fill_rect(bitmap, video_screen_get_visible_area(screen), 3);
	zx_ula.frame_vsync = 0;
	zx_ula.bkgnd_last_color = 0;
	zx_ula.bkgnd_last_x = 0;
	zx_ula.bkgnd_last_y = (video_screen_get_vpos(screen) + 300) % 304;   // four rows up, wrapping if needed
	const int from = zx_ula.bkgnd_last_y;
	zx_ula_background(*zx, 1);
	const int y = video_screen_get_vpos(screen), x = video_screen_get_hpos(screen);
	EXPECT_EQ(zx_ula.bkgnd_last_y, y);
	EXPECT_EQ(zx_ula.bkgnd_last_x, (x + 1) % 256);
	for (int row = from; row != y; row = (row + 1) % 304)
		EXPECT_EQ(bitmap_addr16(bitmap, row, 255)[0], 1) << row;
	EXPECT_EQ(bitmap_addr16(bitmap, y, 0)[0], 1);

	// the same colour again, or any while a line was drawn lately: nothing
	bitmap_fill_rect(bitmap, video_screen_get_visible_area(screen), 3);
	zx.run_us(300);
	zx_ula_background(*zx, 1);
	EXPECT_EQ(bitmap_addr16(bitmap, y, 0)[0], 3);
	zx_ula.frame_vsync = 1;
	zx_ula_background(*zx, 0);
	EXPECT_EQ(zx_ula.bkgnd_last_color, 1);
	EXPECT_EQ(zx_ula.bkgnd_last_y, y);
}

/* ----- the tape input ----- */

std::vector<uint8_t> wav_file(const std::vector<int16_t> &samples)
{
	std::vector<uint8_t> f;
	auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) f.push_back(uint8_t(v >> (8 * i))); };
	auto put16 = [&](uint16_t v) { f.push_back(uint8_t(v)); f.push_back(uint8_t(v >> 8)); };
	const uint32_t data = uint32_t(samples.size() * 2);
	f = { 'R', 'I', 'F', 'F' };
	put32(36 + data);
	for (char ch : std::string("WAVEfmt "))
		f.push_back(uint8_t(ch));
	put32(16);
	put16(1);
	put16(1);
	put32(44100);
	put32(88200);
	put16(2);
	put16(16);
	for (char ch : std::string("data"))
		f.push_back(uint8_t(ch));
	put32(data);
	for (int16_t s : samples)
		put16(uint16_t(s));
	return f;
}

// Low (full negative) from 100 to 200 us and from 3,000 to 3,350 us.
// Bit 7 reads 1 while the level is low and for 362 us after a low level
// was first seen; a low seen inside that window does not restart it.
TEST(ZxTape, PulseStretcher)
{
	std::vector<int16_t> samples(44100 / 100 * 6, 0);   // 6 ms
	auto low = [&](int from_us, int to_us) {
		for (size_t i = size_t(from_us * 441 / 10000); i < size_t(to_us * 441 / 10000); i++)
			samples[i] = -32768;
	};
	low(100, 200);
	low(3000, 3350);
	{
		zx_rig zx("zx81");
		zilogtest::assembled idle;
		idle.bytes = { 0xf3, 0x18, 0xfe };   // DI; JR $
		zx.load_code(idle);
		write_bytes(zx->path("tone.wav"), wav_file(samples));
		running_device *cassette = machine_find_device(*zx, "cassette");
		ASSERT_EQ(image_load_existing(cassette, zx->path("tone.wav").c_str()), 0) << image_error(cassette);
		cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		// clang-format off
		const struct { int at_us; int bit7; const char *why; } reads[] = {
			{ 50, 0, "silence" },
			{ 150, 1, "low: the window opens" },
			{ 400, 1, "in the window" },
			{ 600, 0, "after it" },
			{ 3100, 1, "low: a new window" },
			{ 3300, 1, "low inside the window: no restart" },
			{ 3420, 1, "in the first window" },
			{ 3500, 0, "it ended 362 us after 3,100" },
		};
		// clang-format on
		int now = 0;
		for (const auto &r : reads)
		{
			zx.run_us(r.at_us - now);
			now = r.at_us;
			EXPECT_EQ(zx->in(0xfffe) >> 7, r.bit7) << r.at_us << " us: " << r.why;
		}
		// a read while the line IRQ is pending skips the tape on the ZX81 (bit 7
		// reads 1), not on the ZX80
		zx_ula.irq_pending = 1;
		EXPECT_EQ(zx->in(0xfffe) >> 7, 1);
		EXPECT_EQ(zx_ula.irq_pending, 0);
	}
	// one machine at a time: the core's UI and render state is per process
	zx_rig zx80("zx80");
	zx80.frames(1);
	zx_ula.irq_pending = 1;
	EXPECT_EQ(zx80->in(0xfffe) >> 7, 0);
	EXPECT_EQ(zx_ula.irq_pending, 0);
}

// A .P file played into our ROM's tape reader lands at 0x4009.
TEST(ZxTape, OurRomLoadsAPFile)
{
	std::vector<uint8_t> rom;
	if (!our_rom(true, rom))
		return;
	std::vector<uint8_t> program(48);
	for (size_t i = 0; i < program.size(); i++)
		program[i] = uint8_t(i * 53 + 9);
	const uint16_t e_line = uint16_t(0x4009 + program.size());
	program[11] = uint8_t(e_line);
	program[12] = uint8_t(e_line >> 8);
	temp_dir tapes;
	write_bytes(tapes.path() + "/prog.p", program);
	zx_rig zx("zx81", rom, { { "cassette", tapes.path() + "/prog.p" } });
	cassette_change_state(machine_find_device(*zx, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	zx.frames(50 * 7);
	std::vector<uint8_t> loaded;
	for (size_t i = 0; i < program.size(); i++)
		loaded.push_back(zx->peek(uint16_t(0x4009 + i)));
	EXPECT_EQ(loaded, program);
	EXPECT_EQ(zx->peek(uint16_t(e_line)), 0) << "nothing past E_LINE";
}

/* ----- our display ROM ----- */

struct machine_snapshot
{
	std::vector<uint8_t>  ram;
	std::vector<uint32_t> regs;
	std::vector<int>      ula;
	std::vector<uint16_t> pixels;
	bool operator==(const machine_snapshot &o) const
	{
		return ram == o.ram && regs == o.regs && ula == o.ula && pixels == o.pixels;
	}
};

machine_snapshot take(zx_rig &zx)
{
	machine_snapshot s;
	s.ram.assign(zx.region() + 0x4000, zx.region() + 0x4400);
	s.ram.insert(s.ram.end(), zx.region() + 0xc000, zx.region() + 0xc400);
	for (int r : { Z80_PC, Z80_SP, Z80_AF, Z80_BC, Z80_DE, Z80_HL, Z80_AF2, Z80_IFF1, Z80_IM, Z80_I })
		s.regs.push_back(zx->reg(r));
	s.ula = { zx_ula.irq_pending, zx_ula.frame_vsync, zx_ula.scanline, zx_ula.row_start, zx_get_state(*zx)->tape_pulse_mask };
	const bitmap_t *bitmap = zx.bitmap();
	for (int y = 0; y < bitmap->height; y++)
		s.pixels.insert(s.pixels.end(), bitmap_addr16(bitmap, y, 0), bitmap_addr16(bitmap, y, 0) + bitmap->width);
	return s;
}

TEST(ZxRom, RunsItsDisplayFileFrameAfterFrame)
{
	std::vector<uint8_t> rom;
	if (!our_rom(false, rom))
		return;
	zx_rig zx("zx81", rom);
	zx.frames(10);
	// about one frame of ours per frame of the screen
	EXPECT_GE(zx->peek(0x4001), 8);
	EXPECT_LE(zx->peek(0x4001), 11);
	// the text's first row, glyph row 1 of "D" at the 56th line down
	const uint16_t *pixels = bitmap_addr16(zx.bitmap(), 56 + 1, 0);
	uint8_t got = 0;
	for (int b = 0; b < 8; b++)
		got = uint8_t((got << 1) | pixels[b]);
	EXPECT_EQ(got, rom[0x1e00 + 0x29 * 8 + 1]);
}

TEST(ZxRom, SaveStateRunsTheSameAfterALoad)
{
	std::vector<uint8_t> rom;
	if (!our_rom(false, rom))
		return;
	zx_rig zx("zx81", rom);
	zx.frames(20);
	file_error openerr = FILERR_NONE;
	ASSERT_EQ(state_save_file(*zx, "state_directory", "zx81.sta", &openerr), STATERR_NONE);
	zx.frames(100);
	const machine_snapshot first = take(zx);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "zx81.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(*zx, file), STATERR_NONE);
	voxa_file_close(file);
	zx.frames(100);
	const machine_snapshot second = take(zx);
	EXPECT_TRUE(second.ram == first.ram);
	EXPECT_EQ(second.regs, first.regs);
	EXPECT_EQ(second.ula, first.ula);
	EXPECT_TRUE(second.pixels == first.pixels);
}

/* ----- the system records ----- */

TEST(ZxDrivers, RecordsOfTheFamily)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year, *maker; uint32_t flags; const char *rom; } cases[] = {
		{ "zx80",     "0",    "ZX-80",               "1980", "Sinclair Research",      0, "zx80.rom" },
		{ "zx81",     "0",    "ZX-81",               "1981", "Sinclair Research",      0, "zx81b.rom" },
		{ "ts1000",   "zx81", "Timex Sinclair 1000", "1982", "Timex Sinclair",         0, "zx81a.rom" },
		{ "ts1500",   "zx81", "Timex Sinclair 1500", "1983", "Timex Sinclair",         0, "ts1500.rom" },
		{ "tk85",     "zx81", "TK85",                "1983", "Microdigital",           0, "tk85.rom" },
		{ "ringo470", "zx81", "Ringo 470",           "1983", "Ritas do Brasil Ltda",   0, "ringo470.rom" },
		{ "pc8300",   "zx81", "PC8300",              "1984", "Your Computer",          0, "8300_fnt.bin" },
		{ "pow3000",  "zx81", "Power 3000",          "1983", "Creon Enterprises",      0, "pow3000.chr" },
		{ "lambda",   "zx81", "Lambda 8300",         "1982", "Lambda Electronics Ltd", 0, "8300_fnt.bin" },
		{ "zx97",     "zx81", "ZX97",                "1997", "<unknown>",              GAME_NOT_WORKING, "zx97.rom" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_STREQ(driver->manufacturer, c.maker);
		EXPECT_EQ(driver->flags, c.flags);
		bool found = false;
		for (const rom_entry *r = driver->rom; !ROMENTRY_ISEND(r); r++)
			found = found || (ROMENTRY_ISFILE(r) && std::string(ROM_GETNAME(r)) == c.rom);
		EXPECT_TRUE(found) << c.rom;
	}
	// the TS1500 has 16K only; the others start with 1K
	zx_rig ts1500("ts1500");
	EXPECT_EQ(druxram_get_size(machine_find_device(*ts1500, RAM_DEFAULT_TAG)), 0x4000u);
	memory_write_byte_8le(ts1500->program(), 0x7fff, 0x12);
	EXPECT_EQ(ts1500->peek(0x7fff), 0x12);
}

/* ----- the program ----- */

// The 24 text rows of a 256 x 304 picture: the 192 lines whose 8 x 8 cells
// best match the ROM's characters at 0x1E00 (ink dark, inverse too; the
// black margins read as inverse spaces, so the most characters other than
// spaces win); '@' for a cell that is none of them.
std::vector<std::string> picture_text(const std::vector<uint32_t> &pixels, const std::vector<uint8_t> &rom)
{
	static const char chars[] = " ??????????\"#$:?()><=+-*/;,.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	std::map<std::vector<uint8_t>, char> font;
	for (int ch = 63; ch >= 0; ch--)
	{
		std::vector<uint8_t> glyph(rom.begin() + 0x1e00 + ch * 8, rom.begin() + 0x1e08 + ch * 8), inverse;
		for (uint8_t b : glyph)
			inverse.push_back(uint8_t(~b));
		font[glyph] = font[inverse] = chars[ch];
	}
	auto ink = [&](int x, int y) {
		const uint32_t p = pixels[size_t(y) * 256 + size_t(x)];
		return ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 3 * 0x60;
	};
	auto text = [&](int top) {
		std::vector<std::string> rows;
		for (int row = 0; row < 24; row++)
		{
			std::string line;
			for (int col = 0; col < 32; col++)
			{
				std::vector<uint8_t> cell;
				for (int y = 0; y < 8; y++)
				{
					uint8_t bits = 0;
					for (int x = 0; x < 8; x++)
						bits = uint8_t((bits << 1) | (ink(col * 8 + x, top + row * 8 + y) ? 1 : 0));
					cell.push_back(bits);
				}
				const auto found = font.find(cell);
				line += found != font.end() ? found->second : '@';
			}
			rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
		}
		return rows;
	};
	auto score = [](const std::vector<std::string> &rows) {
		int n = 0;
		for (const std::string &r : rows)
			for (char c : r)
				n += c == '@' ? -100 : c != ' ';
		return n;
	};
	std::vector<std::string> best;
	for (int top = 0; top + 192 <= 304; top++)
	{
		std::vector<std::string> rows = text(top);
		if (best.empty() || score(rows) > score(best))
			best = rows;
	}
	return best;
}

TEST(ZxProgram, FinalSnapshotShowsOurDisplayFile)
{
	std::vector<uint8_t> rom;
	if (!our_rom(false, rom))
		return;
	temp_dir dir;
	ASSERT_TRUE(dir.write("roms/zx81/zx81b.rom", std::string(rom.begin(), rom.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "zx81 -rompath roms "
	                                            "-video none -nosound -nothrottle -seconds_to_run 3", &status);
	ASSERT_EQ(status, 0) << out;
	int width = 0;
	const std::vector<uint32_t> pixels = read_png_pixels(dir.path() + "/snap/zx81/final.png", &width);
	ASSERT_EQ(width, 256) << out;
	ASSERT_EQ(pixels.size(), size_t(256 * 304));
	const std::vector<std::string> rows = picture_text(pixels, rom);
	// clang-format off
	const std::vector<std::string> expected = {
		"DRUX ZX81 DISPLAY FILE", "THE QUICK BROWN FOX JUMPS OVER", "THE LAZY DOG 0123456789", "INVERSE VIDEO ROW",
		"\"#$:?()><=+-*/;,.",
	};
	// clang-format on
	std::string all;
	for (const std::string &r : rows)
		all += r + "\n";
	for (size_t i = 0; i < expected.size(); i++)
		EXPECT_EQ(rows[i], expected[i]) << all;
	EXPECT_EQ(rows[5], "ROW 05 ABCDEFGHIJ") << all;
	EXPECT_EQ(rows[23], "ROW 23 STUVWXYZ") << all;
}

TEST(ZxProgram, ListXmlAndValidate)
{
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	for (const char *system : { "zx80", "zx81", "ts1500", "pc8300", "lambda", "zx97" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		const std::string xml = outside_tool_output("'" DRUX_PROGRAM "' -listxml " + std::string(system) + " 2>&1", &status);
		ASSERT_EQ(status, 0) << xml;
		ASSERT_TRUE(dir.write("list.xml", xml));
		const std::string lint = outside_tool_output("xmllint --noout '" + dir.path() + "/list.xml' 2>&1", &status);
		EXPECT_EQ(status, 0) << lint;
		EXPECT_NE(xml.find("<chip type=\"cpu\" tag=\"maincpu\" name=\"Z80\" clock=\"3250000\"/>"), std::string::npos) << xml;
		EXPECT_NE(xml.find("<rom name="), std::string::npos);
		EXPECT_NE(xml.find("<control type=\"keyboard\"/>"), std::string::npos);
		EXPECT_NE(xml.find("<device type=\"cassette\""), std::string::npos);
	}
}

} // namespace
