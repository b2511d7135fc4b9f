// test_astrocde.cpp - the Bally Astrocade on its records: the function
// generator, the data chip's registers, line and light-pen interrupts, the
// picture and its palette, sound, save states and cartridges, through Z80
// programs of our own assembled with pasmo at test time.
#include "astrocart.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/video/astrocde.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

sys_setup rom_setup(const std::vector<uint8_t> &rom, const std::string &cart = "")
{
	sys_setup how;
	how.roms["astro.bin"] = rom;
	if (!cart.empty())
		how.media.push_back({ "cart", "cart.bin", cart });
	return how;
}

#define BOOT(m, main, ...)                                                 \
	const std::vector<uint8_t> rom_ = astro_rom(main, ##__VA_ARGS__);      \
	if (rom_.empty())                                                      \
		FAIL() << "our Z80 program did not assemble";                      \
	sys_machine m("astrocde", rom_setup(rom_))

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }

std::string hex(int v)
{
	char text[8];
	std::snprintf(text, sizeof(text), "0%02xh", v & 0xff);
	return text;
}

std::string out(int reg, int value) { return "        ld a," + hex(value) + "\n        out (" + hex(reg) + "),a\n"; }
std::string poke(int address, int value)
{
	char text[64];
	std::snprintf(text, sizeof(text), "        ld a,0%02xh\n        ld (0%04xh),a\n", value, address);
	return text;
}
// Reads a data chip register into a result byte.
std::string read_reg(int reg, int result)
{
	char text[64];
	std::snprintf(text, sizeof(text), "        in a,(0%02xh)\n        ld (0%04xh),a\n", reg, ASTRO_RESULTS + result);
	return text;
}

void run_to_end(sys_machine &m, int frames = 3)
{
	m.run_frames(frames);
	ASSERT_EQ(peek(m, ASTRO_STATUS), 0) << "the program did not finish";
}

/* ----- records ----- */

TEST(AstrocadeRecords, BothRecordsShareTheConfigurationAndDifferInTheirRom)
{
	const game_driver *astrocde = driver_find_by_name("astrocde");
	const game_driver *astrocdw = driver_find_by_name("astrocdw");
	ASSERT_NE(astrocde, nullptr);
	ASSERT_NE(astrocdw, nullptr);
	EXPECT_STREQ(astrocdw->parent, "astrocde");
	EXPECT_EQ(astrocde->machine_config, astrocdw->machine_config);
	EXPECT_EQ(astrocde->flags & 0x800, 0x800u);
	EXPECT_EQ(sys_rom_set(astrocde)[0].name, "astro.bin");
	EXPECT_EQ(sys_rom_set(astrocdw)[0].name, "bioswhit.bin");
}

/* ----- function generator ----- */

struct funcgen_case
{
	const char *name;
	std::string program;             // after the presets of video RAM
	std::vector<std::pair<int, int>> ram;   // address in video RAM, byte expected
	std::vector<int> results;        // result bytes expected (intercept reads)
};

TEST(AstrocadeFunctionGenerator, TransformsEveryScreenWrite)
{
	std::string rotate = out(0x0c, 0x04) + poke(0x108, 0xaa) + poke(0x108, 0xaa) + out(0x0c, 0x04);
	for (int i = 0, data[8] = { 0x1b, 0xe4, 0xff, 0x00, 0x55, 0x55, 0x55, 0x55 }; i < 8; i++)
		rotate += poke(0x100 + i, data[i]);
	const funcgen_case cases[] = {
		// colours 0 and 3: 0b1010 of the high nibble first, then the low one
		{ "expand", out(0x19, 0x0c) + out(0x0c, 0x08) + poke(0x100, 0xa5) + poke(0x101, 0xa5),
		  { { 0x4100, 0xcc }, { 0x4101, 0x33 } }, {} },
		{ "expand colours 1 and 2", out(0x19, 0x09) + out(0x0c, 0x08) + poke(0x100, 0xf0) + poke(0x101, 0xf0),
		  { { 0x4100, 0xaa }, { 0x4101, 0x55 } }, {} },
		{ "shift 1", out(0x0c, 0x01) + poke(0x100, 0x03) + poke(0x101, 0x00), { { 0x4100, 0x00 }, { 0x4101, 0xc0 } }, {} },
		{ "shift 3", out(0x0c, 0x03) + poke(0x100, 0xff) + poke(0x101, 0x00), { { 0x4100, 0x03 }, { 0x4101, 0xfc } }, {} },
		// a control write restarts the cycle: two stored writes are forgotten
		{ "rotate", rotate,
		  { { 0x4100, 0x77 }, { 0x4103, 0x77 }, { 0x4108, 0x77 }, { 0x4104, 0x3c }, { 0x4105, 0x39 }, { 0x4106, 0x36 },
		    { 0x4107, 0x33 } },
		  {} },
		{ "flop", out(0x0c, 0x40) + poke(0x100, 0x1b), { { 0x4100, 0xe4 } }, {} },
		{ "xor", out(0x0c, 0x20) + poke(0x4100, 0x0f) + poke(0x100, 0xff) + read_reg(0x08, 0) + read_reg(0x08, 1),
		  { { 0x4100, 0xf0 } }, { 0xcc, 0x00 } },
		// the low nibble keeps earlier collisions, the high one the latest write's
		{ "or", out(0x0c, 0x10) + poke(0x4100, 0x30) + poke(0x4101, 0xc0) + poke(0x100, 0x31) + poke(0x101, 0x40) +
		            read_reg(0x08, 0) + read_reg(0x08, 1),
		  { { 0x4100, 0x31 }, { 0x4101, 0xc0 } }, { 0x13, 0x00 } },
		{ "plain", poke(0x100, 0x5a) + poke(0xfff, 0x81), { { 0x4100, 0x5a }, { 0x4fff, 0x81 } }, {} },
	};
	for (const funcgen_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		std::string presets;
		for (int a = 0x4100; a <= 0x4108; a++)
			presets += poke(a, 0x77);
		BOOT(m, presets + c.program);
		run_to_end(m);
		for (const auto &r : c.ram)
			EXPECT_EQ(peek(m, offs_t(r.first)), r.second) << std::hex << r.first;
		for (size_t i = 0; i < c.results.size(); i++)
			EXPECT_EQ(peek(m, offs_t(ASTRO_RESULTS + i)), c.results[i]) << "read " << i;
	}
}

/* ----- registers ----- */

TEST(AstrocadeDataChip, RegistersByPortAndBlockTarget)
{
	const std::string program = "        ld bc,050bh\n        ld a,5ah\n        out (c),a\n" + out(0x09, 0x94) +
	                            out(0x0a, 100) + out(0x08, 0x03) + out(0x03, 0x77) + out(0x0d, 0x4c) +
	                            out(0x0e, 0x01) + out(0x0f, 0xf0) + read_reg(0x00, 0) + read_reg(0x1a, 1) +
	                            read_reg(0x0b, 2);
	BOOT(m, program);
	run_to_end(m);
	const astrocade_data_chip &c = astrocade_chip;
	EXPECT_EQ(c.colors[5], 0x5a);
	EXPECT_EQ(c.colors[3], 0x77);
	EXPECT_EQ(c.colorsplit, 40);
	EXPECT_EQ(c.bgdata, 0xaa);
	EXPECT_EQ(c.vblank, 100);
	EXPECT_EQ(c.video_mode, 1);
	EXPECT_EQ(c.interrupt_vector, 0x4c);
	EXPECT_EQ(c.interrupt_enable, 0x01);
	EXPECT_EQ(c.interrupt_scanline, 0xf0);
	EXPECT_EQ(peek(m, ASTRO_RESULTS + 0), 0xff);
	EXPECT_EQ(peek(m, ASTRO_RESULTS + 1), 0xff);
	EXPECT_EQ(peek(m, ASTRO_RESULTS + 2), 0xff);
}

TEST(AstrocadeDataChip, ControllersKeypadAndKnobsOnTheirRegisters)
{
	BOOT(m, "");
	run_to_end(m);
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x10), 0);
	m.press(ITEM_ID_UP);   // player 1 up
	m.press(ITEM_ID_9);    // keypad column 1, "9"
	m.run_frames(1);
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x0010), 0x01);
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x3415), 0x04);   // any upper byte
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x14), 0);
}

// The data chip answers on ports 00-1F under any upper byte; the rest of
// each 256 is unmapped: it reads the map's unmapped value and is logged.
TEST(AstrocadeDataChip, PortsAboveTheRegistersUnmapped)
{
	BOOT(m, "");
	run_to_end(m);
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x7f00), 0xff);   // register 0 under an upper byte
	for (offs_t port : { 0x0020, 0x00ff, 0x3420, 0xffe0 })
	{
		m.clear_log();
		EXPECT_EQ(memory_read_byte_8le(io(m), port), 0x00) << std::hex << port;
		EXPECT_NE(m.log().find("unmapped"), std::string::npos) << std::hex << port << ": " << m.log();
	}
}

/* ----- interrupts ----- */

const std::string count_irq = "        push af\n        ld a,(4f00h)\n        inc a\n        ld (4f00h),a\n"
                              "        pop af\n        ei\n        reti\n";

// The screen line on which the handler first counts, stepping an eighth of
// a line at a time over two frames; -1 when it never does.
int first_interrupt_line(sys_machine &m)
{
	const attotime line = video_screen_get_scan_period(m->primary_screen);
	const attotime step = attotime_make(0, line.attoseconds / 8);
	const uint8_t before = peek(m, ASTRO_RESULTS);
	for (int i = 0; i < 262 * 8 * 2; i++)
	{
		m.run_for(step);
		if (peek(m, ASTRO_RESULTS) != before)
			return video_screen_get_vpos(m->primary_screen);
	}
	return -1;
}

TEST(AstrocadeInterrupts, LineInterruptsFireOnTheirScreenLine)
{
	const struct
	{
		int line, enable, screen_line;
	} cases[] = { { 0, 0x08, 22 }, { 250, 0x08, 10 }, { 100, 0x0c, 122 } };   // 0x0C: for one cycle
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.line);
		BOOT(m, out(0x0f, c.line) + out(0x0e, c.enable) + "        ei\n", count_irq);
		run_to_end(m);
		const int first = first_interrupt_line(m);
		EXPECT_EQ(first, c.screen_line);
		const uint8_t before = peek(m, ASTRO_RESULTS);
		m.run_frames(10);
		EXPECT_NEAR(uint8_t(peek(m, ASTRO_RESULTS) - before), 10, 1) << "one a frame";
	}
}

TEST(AstrocadeInterrupts, LightPenInterruptsEveryLineWithTheVectorsLowNibbleCleared)
{
	// IM 2 through the table at 0x1000: vector 0x4C arrives as 0x40
	const std::string main = "        ld a,10h\n        ld i,a\n        im 2\n" + out(0x0d, 0x4c) + out(0x0e, 0x10) +
	                         "        ei\n";
	const std::string extra = "pen:    push hl\n        ld hl,(4f04h)\n        inc hl\n        ld (4f04h),hl\n"
	                          "        pop hl\n        ei\n        reti\n"
	                          "wrong:  push af\n        ld a,1\n        ld (4f03h),a\n        pop af\n        ei\n        reti\n"
	                          "        org 1040h\n        dw pen\n        org 104ch\n        dw wrong\n";
	BOOT(m, main, "", extra);
	run_to_end(m);
	const auto count = [&m]() { return peek(m, ASTRO_RESULTS + 4) | peek(m, ASTRO_RESULTS + 5) << 8; };
	const int before = count();
	m.run_frames(1);
	EXPECT_NEAR(count() - before, 262, 2) << "interrupts in a frame";
	EXPECT_EQ(peek(m, ASTRO_RESULTS + 3), 0) << "the full vector was used";
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x0f), 8) << "horizontal feedback";
	// the feedback follows the beam: the last line counted before now
	const int line = video_screen_get_vpos(m->primary_screen) - ASTROCADE_VBLANK_LINES;
	EXPECT_NEAR(memory_read_byte_8le(io(m), 0x0e), (line + 262) % 262, 2);
}

/* ----- palette and picture ----- */

TEST(AstrocadePalette, GreyRampAndClampedColours)
{
	BOOT(m, "");
	palette_obj *palette = m->palette;
	EXPECT_EQ(palette_get_entry_color(palette, 0) & 0xffffff, 0x000000u);
	EXPECT_EQ(palette_get_entry_color(palette, 15) & 0xffffff, 0xffffffu);
	for (int l = 0; l < 16; l++)
	{
		SCOPED_TRACE(l);
		const uint32_t c16 = palette_get_entry_color(palette, uint32_t(16 * 16 + l));
		EXPECT_EQ(c16 & 0xff, 0u) << "blue clamps to 0";
		EXPECT_NEAR(int((c16 >> 16) & 0xff), l * 17, 1) << "red follows the luminance";
		// colour 8: red 0.75 above the luminance, clamped at 255
		const uint32_t c8 = palette_get_entry_color(palette, uint32_t(16 * 8 + l));
		EXPECT_EQ((c8 >> 16) & 0xff, l >= 4 ? 255u : uint32_t(int((l / 15.0 + 0.75) * 255)));
	}
}

const int colour_values[8] = { 0x00, 0x07, 0x5c, 0x83, 0x29, 0xa6, 0x3b, 0xf5 };

std::string colour_program()
{
	std::string s;
	for (int i = 0; i < 8; i++)
		s += out(i, colour_values[i]);
	return s;
}

// Video RAM byte i holds (i * 7) ^ (i >> 4).
const std::string fill_ram = "        ld hl,4000h\n        ld bc,0\nfill:   ld a,c\n        add a,a\n        add a,a\n"
                             "        add a,a\n        sub c\n        ld d,a\n        ld a,c\n        rrca\n        rrca\n"
                             "        rrca\n        rrca\n        and 0fh\n        ld e,a\n        ld a,b\n        rlca\n"
                             "        rlca\n        rlca\n        rlca\n        or e\n        xor d\n        ld (hl),a\n"
                             "        inc hl\n        inc bc\n        ld a,b\n        cp 0fh\n        jr nz,fill\n";

uint8_t ram_byte(uint32_t i) { return uint8_t((i * 7) ^ (i >> 4)); }

// The picture the data chip makes of that RAM in the visible 352 x 240.
sys_picture expected_picture(sys_machine &m, int mode, int split, int bg, int vblank,
                             const std::function<uint8_t(uint32_t)> &ram = ram_byte)
{
	return sys_computed_picture(352, 240, [&](int x, int y) {
		int e = y - 22;
		if (e < 0)
			e += 262;
		const int step = 2 - mode;
		const int width = 4 * step;   // pixels a group covers
		const int g = (x / width) * step - 4;
		const int p = (x % width) / step;
		uint8_t byte = uint8_t(bg);
		if (g >= 0 && g <= 79 && e < vblank)
			byte = ram(uint32_t(((e / step) * (80 / step) + g / step) & 0xfff));
		const int reg = (g < split ? 4 : 0) + ((byte >> (6 - 2 * p)) & 3);
		return palette_get_entry_color(m->palette, uint32_t(2 * colour_values[reg])) & 0xffffff;
	});
}

TEST(AstrocadePicture, HighResolutionRowsWithSplitAndVerticalBlank)
{
	// split 0, background 0x55, video to line 200: lines past video RAM's
	// 51 rows show its mirror
	BOOT(m, colour_program() + out(0x08, 1) + out(0x09, 0x40) + out(0x0a, 200) + fill_ram);
	m.run_frames(30);
	ASSERT_EQ(peek(m, ASTRO_STATUS), 0);
	const auto ram = [&m](uint32_t i) { return peek(m, offs_t(0x4000 + i)); };
	EXPECT_EQ(ram(0x123), ram_byte(0x123));
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(m, 1, 0, 0x55, 200, ram)), "");
}

TEST(AstrocadePicture, EveryRowDrawnStaysInsideTheScreenWidth)
{
	// a screen-sized bitmap with guard pixels after it: a 456th pixel of the
	// last row would land on them
	BOOT(m, "");
	m.run_frames(1);
	astrocade_chip.bgdata = 0xff;
	astrocade_chip.colors[3] = 0x10;
	astrocade_chip.colors[7] = 0x18;   // the left border is left of the split
	const int width = 455, height = 262;
	std::vector<uint16_t> pixels(size_t(width) * height + 8, 0xbeef);
	bitmap_t bitmap(pixels.data(), width, height, width, BITMAP_FORMAT_INDEXED16);
	rectangle clip;
	clip.min_x = 0;
	clip.max_x = width - 1;
	clip.min_y = 0;
	clip.max_y = height - 1;
	astrocade_video_update(m->primary_screen, &bitmap, &clip);
	for (size_t i = size_t(width) * height; i < pixels.size(); i++)
		EXPECT_EQ(pixels[i], 0xbeef) << "guard " << i;
	EXPECT_EQ(pixels[size_t(width) * height - 1], 0x20);
	EXPECT_EQ(pixels[size_t(width)], 0x30) << "row 1 starts with its own pixel";
}

// The program's final snapshot of a low-resolution screen with the colour
// split at 40 and vertical blank at line 100, and its tone on tone A.
TEST(AstrocadeProgram, FinalSnapshotAndWavOfTheTone)
{
	// master 15 (16 clocks), tone A 31 (32 wraps), volume 15 by the block register
	const std::string sound = out(0x10, 0x0f) + out(0x11, 0x1f) + out(0x15, 0x00) +
	                          "        ld bc,0618h\n        ld a,0fh\n        out (c),a\n";
	const std::vector<uint8_t> rom = astro_rom(colour_program() + out(0x09, 0x94) + out(0x0a, 100) + fill_ram + sound);
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("astrocde/astro.bin", std::string(rom.begin(), rom.end())));
	int status = 0;
	const std::string output = sys_drux(dir.path(), "astrocde -rompath . -video none -nothrottle -seconds_to_run 2 "
	                                                "-samplerate 48000 -wavwrite tone.wav",
	                                    &status);
	ASSERT_EQ(status, 0) << output;
	BOOT(m, "");
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/astrocde/final.png"),
	                                 expected_picture(m, 0, 40, 0xaa, 100)),
	          "");
	const std::vector<int16_t> samples = sys_channel(sys_wav_samples(dir.read("tone.wav")), 0);
	const double expected = 1789772.0 / (2 * 16 * 32);
	EXPECT_NEAR(sys_tone_frequency(samples, 48000, 48000 / 2), expected, expected * 0.01);
	EXPECT_GT(sys_tone_level(samples, 48000 / 2), 1000);
}

/* ----- save states ----- */

TEST(AstrocadeState, RoundTripKeepsRamRegistersAndPicture)
{
	// a moving picture: XOR writes across the screen, the colours cycling,
	// the intercept read back, a line interrupt and a tone
	const std::string main = out(0x0a, 200) + out(0x09, 0x8a) + out(0x0f, 50) + out(0x0e, 0x08) + out(0x10, 0x20) +
	                         out(0x11, 0x40) + out(0x16, 0x0f) + colour_program() + out(0x0c, 0x21) + "        ei\n" +
	                         "        ld hl,0\nloop:   ld a,l\n        xor h\n        ld (hl),a\n        inc hl\n"
	                         "        ld a,h\n        and 0fh\n        ld h,a\n        in a,(08h)\n        ld (4f10h),a\n"
	                         "        ld a,(4f00h)\n        out (01h),a\n        out (11h),a\n        jr loop\n";
	BOOT(m, main, count_irq);
	m.run_frames(5);
	const std::function<std::vector<uint8_t>()> state = [&m]() {
		std::vector<uint8_t> bytes;
		for (offs_t a = 0x4000; a < 0x5000; a++)
			bytes.push_back(peek(m, a));
		const uint8_t *chip = reinterpret_cast<const uint8_t *>(&astrocade_chip);
		bytes.insert(bytes.end(), chip, chip + sizeof(astrocade_chip));
		return bytes;
	};
	expect_state_round_trip(m, 100, state);
}

/* ----- cartridges ----- */

TEST(AstrocadeCartridges, ACartridgeRunsFromItsWindowUnderTheSystemRunner)
{
	const std::vector<uint8_t> boot = astro_boot_rom();
	const std::string cart = astro_cart(poke(0x4f00, 0x42));
	ASSERT_FALSE(boot.empty());
	ASSERT_FALSE(cart.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("astrocde/astro.bin", std::string(boot.begin(), boot.end())));
	ASSERT_TRUE(dir.write("c.bin", cart));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "astrocde -rompath . -cart c.bin -status 4ff0"));
}

TEST(AstrocadeCartridges, SizesFillTheWindowOrFailWithAMessage)
{
	const std::vector<uint8_t> boot = astro_boot_rom();
	ASSERT_FALSE(boot.empty());
	struct
	{
		size_t size;
		const char *refusal;   // null: it loads
	} cases[] = { { 0, "The file is empty" },
		          { 16, nullptr },
		          { 3000, nullptr },
		          { 0x2000, nullptr },
		          { 0x2001, "The file is 8193 bytes long; the slot holds at most 8192 bytes" },
		          { 1 << 20, "The file is 1048576 bytes long; the slot holds at most 8192 bytes" } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		std::string image(c.size, '\0');
		for (size_t i = 0; i < c.size; i++)
			image[i] = char(i * 13 + (i >> 13));
		if (c.refusal != nullptr)
		{
			temp_dir dir;
			ASSERT_TRUE(dir.write("astrocde/astro.bin", std::string(boot.begin(), boot.end())));
			ASSERT_TRUE(dir.write("bad.bin", image));
			int status = 0;
			const std::string output =
			    sys_drux(dir.path(), "astrocde -rompath . -cart bad.bin -video none -nosound -seconds_to_run 1", &status);
			EXPECT_NE(status, 0) << output;
			EXPECT_NE(output.find(c.refusal), std::string::npos) << output;
			continue;
		}
		sys_machine m("astrocde", rom_setup(boot, image));
		for (offs_t a = 0x2000; a < 0x4000; a++)
			if (peek(m, a) != (a - 0x2000 < c.size ? uint8_t(image[a - 0x2000]) : 0))
			{
				ADD_FAILURE() << "at " << std::hex << a;
				break;
			}
	}
}

} // namespace
