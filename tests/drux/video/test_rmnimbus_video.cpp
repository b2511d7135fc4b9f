// The RM Nimbus video engine on an 80186 of its own: programs assembled with
// nasm draw through the I/O registers in every write mode and both
// resolutions, and the frame the screen update builds a line at a time is
// compared with the picture each case states.
#include "displaytest.h"
#include "drux/drivers/rmnimbus.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/memory.h"
#include "lib/util/palette.h"
#include "nimbusrom.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// clang-format off
ADDRESS_MAP_START(nimvid_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(nimvid_io, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0000, 0x0031) AM_READWRITE(nimbus_video_io_r, nimbus_video_io_w)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(nimvid_config)
	MCONFIG_DRIVER_DATA(rmnimbus_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i80186_get_info, NIMBUS_MAIN_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, nimvid_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nimvid_io)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(650, 260)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 249)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_VIDEO_ATTRIBUTES(VIDEO_UPDATE_SCANLINE)
	MCONFIG_PALETTE_LENGTH(48)
	MCONFIG_PALETTE_INIT(palette_init_nimbus)
	MCONFIG_VIDEO_START(video_start_nimbus)
	MCONFIG_VIDEO_RESET(video_reset_nimbus)
	MCONFIG_VIDEO_EOF(video_eof_nimbus)
	MCONFIG_VIDEO_UPDATE(video_update_nimbus)
MCONFIG_END

constexpr int W = NIMBUS_SCREEN_WIDTH, H = NIMBUS_SCREEN_HEIGHT;
constexpr offs_t RESULTS = 0x500;   // words the programs store their reads at

// vout port, value: one 16-bit register write; vin port, address: a read stored.
const char *const kMacros = R"(
%macro vout 2
	mov ax, %2
	out %1, ax
%endmacro
%macro vin 2
	in ax, %1
	mov [%2], ax
%endmacro
)";

// With DS at zero, the address given to vin is a physical one, so a read stored at 0x500 is the
// word result(0) fetches.
const char *const kPrelude = R"(
start:
	xor ax, ax
	mov ds, ax
)";

// The body at 0xF0000, halted at its end, with the reset jump at 0xFFFF0.
std::vector<uint8_t> nimvid_program(const std::string &body)
{
	// The code is padded to offset 0xFFF0, which puts the far jump at the 80186's reset address
	// 0xFFFF0, and then to exactly 64 KB, the size run() insists on. A body too long for the first
	// padding makes the count negative, and nasm refuses it. The jump after hlt holds the
	// processor there if something wakes it.
	const std::string source = std::string("cpu 186\n") + kMacros + kPrelude + body +
	                           "\thlt\n\tjmp $\n"
	                           "times 0xFFF0 - ($ - $$) db 0\n"
	                           "\tjmp 0xF000:start\n"
	                           "times 0x10000 - ($ - $$) db 0\n";
	return sys_assemble(ASM_X86_16, source, 0);
}

// Pixels a case expects: values from column x of row y on.
struct span
{
	int x, y;
	std::vector<uint8_t> values;
};

// A low-resolution run: each value two columns wide.
std::vector<uint8_t> wide(std::initializer_list<uint8_t> values)
{
	std::vector<uint8_t> out;
	for (uint8_t v : values)
	{
		out.push_back(v);
		out.push_back(v);
	}
	return out;
}

// One drawing and the pixels it must leave. The code runs alone after a setup and also chained
// behind the other cases with no reset between, so it has to set each register it depends on
// beyond those of the setup. Spans may not overlap those of other cases, in either table, since
// FinalPictureOfOurBios draws both tables into one frame.
struct draw_case
{
	const char *what;
	const char *code;
	std::vector<span> expect;
};

// High resolution, background 1, foreground 6 (stored AND 3: 2).
const char *const kHiresSetup = "\tvout 0x26, 0x10\n\tvout 0x24, 0x16\n";
// The column a write starts at depends on the mode: X counts 16 columns in modes 0 and 5, 8 in
// modes 1, 2 and 6, 4 in mode 4 and one in modes 3 and 7. The leftmost pixel comes from the
// highest bits. In mode 4, 0xF6 AND 0xE5 is 0xE4, binary 11 10 01 00, hence 3, 2, 1, 0 from column
// 5 * 4 = 20. In the XOR case 3 XOR 1 gives 2 for the four pixels of the upper byte, while the
// zero lower byte leaves 3.
const std::vector<draw_case> kHires = {
	{ "mode 0: 16 one-bit pixels, foreground and background",
	  "vout 0x22, 0\n vout 0x02, 1\n vout 0x0C, 10\n vout 0x10, 0xA5F0\n",
	  { { 16, 10, { 2, 1, 2, 1, 1, 2, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1 } } } },
	{ "mode 1: the low byte, 8 one-bit pixels",
	  "vout 0x22, 1\n vout 0x02, 3\n vout 0x0C, 11\n vout 0x10, 0xFFC3\n",
	  { { 24, 11, { 2, 2, 1, 1, 1, 1, 2, 2 } } } },
	{ "mode 2: as mode 1",
	  "vout 0x22, 2\n vout 0x02, 4\n vout 0x0C, 12\n vout 0x10, 0x0081\n",
	  { { 32, 12, { 2, 1, 1, 1, 1, 1, 1, 2 } } } },
	{ "modes 3 and 7: one column, the foreground AND 3",
	  "vout 0x22, 3\n vout 0x02, 100\n vout 0x0C, 13\n vout 0x10, 0\n"
	  "vout 0x22, 7\n vout 0x02, 102\n vout 0x10, 0\n",
	  { { 100, 13, { 2, 0, 2, 0 } } } },
	{ "mode 4: the two bytes ANDed, 2-bit pixels",
	  "vout 0x22, 4\n vout 0x02, 5\n vout 0x0C, 14\n vout 0x10, 0xF6E5\n",
	  { { 20, 14, { 3, 2, 1, 0 } } } },
	{ "mode 6: 8 two-bit pixels",
	  "vout 0x22, 6\n vout 0x02, 3\n vout 0x0C, 15\n vout 0x10, 0x1B6C\n",
	  { { 24, 15, { 0, 1, 2, 3, 1, 2, 3, 0 } } } },
	{ "mode 5: 16 columns of row Y copied to the row of 0x20",
	  "vout 0x22, 0\n vout 0x02, 1\n vout 0x0C, 17\n vout 0x10, 0xA5F0\n"
	  "vout 0x20, 18\n vout 0x22, 5\n vout 0x10, 0\n",
	  { { 16, 17, { 2, 1, 2, 1, 1, 2, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1 } },
	    { 16, 18, { 2, 1, 2, 1, 1, 2, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1 } } } },
	{ "XOR bit: pixels XORed in",
	  "vout 0x22, 6\n vout 0x02, 0\n vout 0x0C, 16\n vout 0x10, 0xFFFF\n"
	  "vout 0x22, 0x0E\n vout 0x10, 0x5500\n",
	  { { 0, 16, { 2, 2, 2, 2, 3, 3, 3, 3 } } } },
	{ "0x04: the next write at X = 0 of the next row",
	  "vout 0x22, 0\n vout 0x0C, 30\n vout 0x02, 7\n vout 0x04, 0x1234\n vout 0x10, 0x8000\n",
	  { { 0, 31, { 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } } } },
	{ "0x12: X = data, then the foreground",
	  "vout 0x22, 3\n vout 0x0C, 40\n vout 0x12, 200\n", { { 200, 40, { 2 } } } },
	{ "0x14: a write, then Y + 1",
	  "vout 0x22, 3\n vout 0x02, 210\n vout 0x0C, 41\n vout 0x14, 0\n vout 0x14, 0\n",
	  { { 210, 41, { 2 } }, { 210, 42, { 2 } } } },
	{ "0x1A: X + 1, then a write",
	  "vout 0x22, 3\n vout 0x02, 220\n vout 0x0C, 43\n vout 0x1A, 0\n vout 0x1A, 0\n",
	  { { 220, 43, { 0, 2, 2 } } } },
	{ "0x1C: Y = data, then the foreground",
	  "vout 0x22, 3\n vout 0x02, 230\n vout 0x1C, 44\n", { { 230, 44, { 2 } } } },
	{ "0x06: Y + 1 and X = data",
	  "vout 0x22, 3\n vout 0x0C, 45\n vout 0x06, 240\n vout 0x10, 0\n", { { 240, 46, { 2 } } } },
	{ "clipping: the last columns and rows, nothing beyond",
	  "vout 0x22, 0\n vout 0x02, 39\n vout 0x0C, 249\n vout 0x10, 0xFFFF\n"
	  "vout 0x02, 40\n vout 0x10, 0xFFFF\n vout 0x02, 0\n vout 0x0C, 250\n vout 0x10, 0xFFFF\n"
	  "vout 0x02, 0xFFFF\n vout 0x0C, 0xFFFF\n vout 0x10, 0xFFFF\n vout 0x22, 6\n vout 0x10, 0xFFFF\n"
	  "vout 0x22, 5\n vout 0x20, 248\n vout 0x02, 39\n vout 0x0C, 249\n vout 0x10, 0\n"
	  "vout 0x02, 40\n vout 0x10, 0\n vout 0x20, 250\n vout 0x02, 39\n vout 0x10, 0\n",
	  { { 624, 249, std::vector<uint8_t>(16, 2) }, { 624, 248, std::vector<uint8_t>(16, 2) } } },
};

// Low resolution, background 5, foreground 11.
const char *const kLoresSetup = "\tvout 0x26, 0x00\n\tvout 0x24, 0x5B\n";
// X here counts 16 columns in mode 0, 8 in modes 1 and 6, 4 in mode 4, two in mode 2 and one in
// modes 3 and 7. Those last modes can therefore set half of a two-column pixel: X = 30 and 33
// leave columns 31 and 32 at 0. In mode 4, 0xF6 AND 0x3C is 0x34, giving pixels 3 and 4 from
// column 16. In the XOR case 15 XOR 1, 2, 3 and 4 gives 14, 13, 12 and 11.
const std::vector<draw_case> kLores = {
	{ "mode 0: 8 one-bit pixels two columns wide",
	  "vout 0x22, 0\n vout 0x02, 2\n vout 0x0C, 60\n vout 0x10, 0x00A5\n",
	  { { 32, 60, wide({ 11, 5, 11, 5, 5, 11, 5, 11 }) } } },
	{ "mode 1: 4 two-bit pixels",
	  "vout 0x22, 1\n vout 0x02, 3\n vout 0x0C, 61\n vout 0x10, 0x001B\n",
	  { { 24, 61, wide({ 0, 1, 2, 3 }) } } },
	{ "mode 2: columns 2X and 2X + 1 in the foreground",
	  "vout 0x22, 2\n vout 0x02, 30\n vout 0x0C, 62\n vout 0x10, 0\n", { { 60, 62, { 11, 11 } } } },
	{ "modes 3 and 7: one column only",
	  "vout 0x22, 3\n vout 0x02, 30\n vout 0x0C, 63\n vout 0x10, 0\n"
	  "vout 0x22, 7\n vout 0x02, 33\n vout 0x10, 0\n",
	  { { 29, 63, { 0, 11, 0, 0, 11, 0 } } } },
	{ "mode 4: the two bytes ANDed, 4-bit pixels",
	  "vout 0x22, 4\n vout 0x02, 4\n vout 0x0C, 64\n vout 0x10, 0xF63C\n",
	  { { 16, 64, wide({ 3, 4 }) } } },
	{ "mode 6: 4 four-bit pixels",
	  "vout 0x22, 6\n vout 0x02, 5\n vout 0x0C, 65\n vout 0x10, 0x1A2F\n",
	  { { 40, 65, wide({ 1, 10, 2, 15 }) } } },
	{ "XOR bit",
	  "vout 0x22, 6\n vout 0x02, 5\n vout 0x0C, 66\n vout 0x10, 0xFFFF\n vout 0x22, 0x0E\n vout 0x10, 0x1234\n",
	  { { 40, 66, wide({ 14, 13, 12, 11 }) } } },
	{ "0x04: the next write at X = 0 of the next row",
	  "vout 0x22, 6\n vout 0x0C, 70\n vout 0x02, 9\n vout 0x04, 0\n vout 0x10, 0x9000\n",
	  { { 0, 71, wide({ 9, 0, 0, 0 }) } } },
	{ "clipping: the last pair, nothing beyond",
	  "vout 0x22, 0\n vout 0x02, 39\n vout 0x0C, 247\n vout 0x10, 0x00FF\n vout 0x02, 40\n vout 0x10, 0x00FF\n",
	  { { 624, 247, std::vector<uint8_t>(16, 11) } } },
};

// The video engine and a processor, without the rest of the computer. Construction leaves the
// video started and reset; a test then runs one program and looks at its stored words, the
// engine's state or a rendered frame.
struct nimvid_machine
{
	nimvid_machine() : m(nimvid_config, false)
	{
		// the palette initialisation as the video core's start runs it
		palette_init_nimbus(m.tm, nullptr);
		m.tm.start_steps({ "video_start" });
		m.tm.reset();
		cpu = m.device("maincpu");
		program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		io = device_get_space(cpu, ADDRESS_SPACE_IO);
	}
	// Loads the program and runs it to its halt.
	void run(const std::vector<uint8_t> &image)
	{
		// A failed ASSERT leaves only run(), so the calling test goes on with a machine that ran
		// nothing of the image.
		ASSERT_EQ(image.size(), 0x10000u);
		// The whole megabyte is RAM in this map, so the image can be written through the program
		// space. It must be in place before the processor first runs, since that starts at
		// 0xFFFF0, inside the image.
		for (size_t i = 0; i < image.size(); i++)
			memory_write_byte_16le(program, offs_t(0xF0000 + i), image[i]);
		// Ten milliseconds of machine time, with no check that the halt was reached: a program has
		// to finish within it. Nothing here resets the processor, so a second run() on the same
		// machine would not start the new image from its reset jump.
		m.run_for(ATTOSECONDS_PER_SECOND / 100);
	}
	uint16_t result(int n) { return memory_read_word_16le(program, RESULTS + offs_t(2 * n)); }
	nimbus_video_state &video() { return nimbus_get_state(m.tm)->video; }
	// The screen update a line at a time, as the screen calls it.
	std::vector<uint8_t> frame()
	{
		// The fill value 0xff lies beyond the 48 palette entries, so a pixel the update leaves out
		// shows up as 255 in the comparison.
		auto bitmap = m.blank(650, 260, 0xff);
		for (int y = 0; y < H; y++)
		{
			const rectangle line = { 0, W - 1, y, y };
			video_update_nimbus(m.screen(), bitmap.get(), &line);
		}
		std::vector<uint8_t> pixels;
		for (int y = 0; y < H; y++)
			for (int x = 0; x < W; x++)
				pixels.push_back(uint8_t(*bitmap_addr16(bitmap.get(), y, x)));
		return pixels;
	}
	rgb_t colour(int entry) { return palette_get_entry_color(m.tm->palette, uint32_t(entry)) & 0xffffff; }

	display_machine m;
	running_device *cpu = nullptr;
	address_space *program = nullptr;
	address_space *io = nullptr;
};

// The frame the cases expect on a cleared screen.
std::vector<uint8_t> expected_frame(const std::vector<draw_case> &cases)
{
	// Row by row, the layout frame() returns. The zeros matter as much as the spans: a stray or
	// wrapped pixel anywhere else counts as a difference.
	std::vector<uint8_t> pixels(size_t(W) * H, 0);
	for (const draw_case &c : cases)
		for (const span &s : c.expect)
			for (size_t i = 0; i < s.values.size(); i++)
				pixels[size_t(s.y) * W + size_t(s.x) + i] = s.values[i];
	return pixels;
}

// Returns an empty string for equal frames, so a failed comparison with "" prints the position and
// both values. The length comes from want, so got must hold at least as many pixels.
std::string first_difference(const std::vector<uint8_t> &got, const std::vector<uint8_t> &want)
{
	for (size_t i = 0; i < want.size(); i++)
		if (got[i] != want[i])
		{
			char text[80];
			// The index turns back into a position: 6416 is column 16 of row 10.
			std::snprintf(text, sizeof(text), "(%d,%d) is %d, not %d", int(i % W), int(i / W), got[i], want[i]);
			return text;
		}
	return "";
}

void draw_and_compare(const char *setup, const std::vector<draw_case> &cases)
{
	// each case alone names its fault, then all of them in one frame
	for (const draw_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		nimvid_machine n;
		n.run(nimvid_program(std::string(setup) + c.code));
		EXPECT_EQ(first_difference(n.frame(), expected_frame({ c })), "");
	}
	// The setup goes in once, in front; registers then carry over from one case to the next.
	std::string body = setup;
	for (const draw_case &c : cases)
		body += c.code;
	nimvid_machine n;
	n.run(nimvid_program(body));
	EXPECT_EQ(first_difference(n.frame(), expected_frame(cases)), "");
}

TEST(rmnimbus_video, HighResolutionWriteModes) { draw_and_compare(kHiresSetup, kHires); }

TEST(rmnimbus_video, LowResolutionWriteModes) { draw_and_compare(kLoresSetup, kLores); }

TEST(rmnimbus_video, PixelReadsOnlyInMode6AndAlwaysStepX)
{
	nimvid_machine n;
	// A read of 0x0A first adds 1 to X and then fetches, so X is set one short of the pixels
	// wanted: X = 2 reads the group written at 3, and 0x02 reads back 3. From X = 78 the first
	// read gets the last group; the second, at X = 80, is off the screen and gives 0. In low
	// resolution the mode 0x0B write XORs 11 into column 41, the right half of the first pixel.
	// The read still returns 0x1A2F, so only the left column counts.
	n.run(nimvid_program(std::string(kHiresSetup) +
	                     // high resolution: row 15, columns 24-31, then the last 8 columns of row 249
	                     "vout 0x22, 6\n vout 0x02, 3\n vout 0x0C, 15\n vout 0x10, 0x1B6C\n"
	                     "vout 0x02, 2\n vin 0x0A, 0x500\n vin 0x02, 0x502\n"
	                     "vout 0x22, 0\n vout 0x02, 2\n vin 0x0A, 0x504\n vin 0x02, 0x506\n"
	                     "vout 0x22, 3\n vout 0x02, 2\n vin 0x0A, 0x508\n"
	                     "vout 0x22, 6\n vout 0x02, 79\n vout 0x0C, 249\n vout 0x10, 0x6C1B\n"
	                     "vout 0x02, 78\n vin 0x0A, 0x50A\n vin 0x0A, 0x50C\n" +
	                     // low resolution: four pixels read at the left column of each pair
	                     kLoresSetup +
	                     "vout 0x22, 6\n vout 0x02, 5\n vout 0x0C, 65\n vout 0x10, 0x1A2F\n"
	                     "vout 0x22, 0x0B\n vout 0x02, 41\n vout 0x10, 0\n"
	                     "vout 0x22, 6\n vout 0x02, 4\n vin 0x0A, 0x50E\n vin 0x02, 0x510\n"
	                     "vout 0x22, 5\n vout 0x02, 4\n vin 0x0A, 0x512\n vin 0x02, 0x514\n"));
	const std::vector<uint16_t> want = { 0x1B6C, 3, 0, 3, 0, 0x6C1B, 0, 0x1A2F, 5, 0, 5 };
	for (size_t i = 0; i < want.size(); i++)
		EXPECT_EQ(n.result(int(i)), want[i]) << "result " << i;
}

TEST(rmnimbus_video, ColourRegistersReloadThePaletteOnlyOnAChange)
{
	nimvid_machine n;
	// start: the fixed table in entries 0-15
	EXPECT_EQ(n.colour(0), 0x000000u);
	EXPECT_EQ(n.colour(9), 0x0000FFu);
	EXPECT_EQ(n.colour(14), 0xFFFF00u);
	// In high resolution a register sets one palette entry from its low nibble: 0x28, 0x2A and
	// 0x2E set entries 0, 1 and 3. In low resolution it covers four: 0x2A entries 4-7, 0x2C
	// entries 8-11. Since 0x2A already holds 0x000C, its second write changes nothing; a reload
	// would have put colour 12 in entry 4 and colour 0 in entries 5 to 7.
	n.run(nimvid_program("vout 0x26, 0x10\n vout 0x28, 0x0009\n vout 0x2A, 0x000C\n vout 0x2E, 0xFFF2\n"
	                     // the same value in low resolution: no reload of entries 4-7
	                     "vout 0x26, 0x00\n vout 0x2A, 0x000C\n"
	                     // a new one: entries 8-11 from the nibbles, low first
	                     "vout 0x2C, 0x4321\n"
	                     "vin 0x2A, 0x500\n vin 0x2C, 0x502\n"));
	EXPECT_EQ(n.colour(0), 0x0000FFu);   // colour 9
	EXPECT_EQ(n.colour(1), 0x00FF00u);   // colour 12
	EXPECT_EQ(n.colour(3), 0x800000u);   // colour 2: bits 0-3 only
	for (int e = 4; e < 8; e++)
		EXPECT_EQ(n.colour(e), e == 4 ? 0x008000u : e == 5 ? 0x008080u : e == 6 ? 0x808000u : 0x808080u) << e;
	// 0x4321 taken from its low nibble up: colours 1, 2, 3 and 4 in entries 8 to 11.
	EXPECT_EQ(n.colour(8), 0x000080u);
	EXPECT_EQ(n.colour(9), 0x800000u);
	EXPECT_EQ(n.colour(10), 0x800080u);
	EXPECT_EQ(n.colour(11), 0x008000u);
	EXPECT_EQ(n.colour(12), 0x00FF00u);   // untouched
	EXPECT_EQ(n.result(0), 0x000C);
	EXPECT_EQ(n.result(1), 0x4321);
}

TEST(rmnimbus_video, ScreenUpdateLinesAndScanlineCounter)
{
	nimvid_machine n;
	// the counter's low nibble counts 0-10; the high nibble is kept
	n.video().hs_count = 0x30;
	const rectangle one = { 0, W - 1, 0, 0 };
	auto bitmap = n.m.blank(650, 260);
	std::vector<int> counts;
	for (int i = 0; i < 12; i++)
	{
		// Each call steps the counter once, and after 0x3A the low nibble returns to 0 without a
		// carry into the high one. Port 0x28, a colour register when written, gives this counter
		// when read.
		video_update_nimbus(n.m.screen(), bitmap.get(), &one);
		counts.push_back(memory_read_word_16le(n.io, 0x28));
	}
	EXPECT_EQ(counts, (std::vector<int>{ 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x30, 0x31 }));
	// one line of the frame at a time: only the rows of the slice change
	n.run(nimvid_program(std::string(kHiresSetup) + "vout 0x22, 0\n vout 0x02, 0\n vout 0x0C, 7\n vout 0x10, 0x8001\n"
	                                                "vout 0x0C, 8\n vout 0x10, 0x8001\n"));
	// Row 8 holds the same pixels as row 7 in video memory, so finding 0xff there shows that the
	// update kept to the rectangle. Column 639 must be 0 rather than 0xff, because undrawn pixels
	// of the row are copied too.
	auto lines = n.m.blank(650, 260, 0xff);
	const rectangle row7 = { 0, W - 1, 7, 7 };
	video_update_nimbus(n.m.screen(), lines.get(), &row7);
	EXPECT_EQ(*bitmap_addr16(lines.get(), 7, 0), 2);
	EXPECT_EQ(*bitmap_addr16(lines.get(), 7, 1), 1);
	EXPECT_EQ(*bitmap_addr16(lines.get(), 7, 15), 2);
	EXPECT_EQ(*bitmap_addr16(lines.get(), 7, 639), 0);
	EXPECT_EQ(*bitmap_addr16(lines.get(), 8, 0), 0xff);
	EXPECT_EQ(*bitmap_addr16(lines.get(), 6, 0), 0xff);
}

TEST(rmnimbus_video, RegistersLatchesAndReset)
{
	nimvid_machine n;
	// Port 0x30 accepts a write but reads as 0, while 0x10 gives back the data last drawn.
	n.run(nimvid_program("vout 0x08, 0x1234\n vout 0x16, 0xBEEF\n vout 0x30, 0x5555\n vout 0x26, 0x10\n"
	                     "vout 0x22, 6\n vout 0x10, 0xFFFF\n"
	                     "vin 0x08, 0x500\n vin 0x16, 0x502\n vin 0x30, 0x504\n vin 0x10, 0x506\n"));
	EXPECT_EQ(n.result(0), 0x1234);
	EXPECT_EQ(n.result(1), 0xBEEF);
	EXPECT_EQ(n.result(2), 0);
	EXPECT_EQ(n.result(3), 0xFFFF);
	EXPECT_EQ(n.video().bpp, 2);
	// a byte write merges only its lane
	memory_write_byte_16le(n.io, 0x08, 0x77);
	EXPECT_EQ(memory_read_word_16le(n.io, 0x08), 0x1277);
	// The constructor already reset the machine once, so the log is emptied first; the message
	// found can then only come from the second reset.
	n.m.tm.clear_log();
	n.m.tm.reset();
	EXPECT_NE(n.m.tm.log_text().find("Video reset\n"), std::string::npos);
	for (int r = 0; r < 24; r++)
		EXPECT_EQ(n.video().vidregs[r], 0) << r;
	EXPECT_EQ(n.video().bpp, 4);
	// The 0xFFFF drawn in mode 6 left eight pixels of value 3 at the top left; an all-zero frame
	// shows that the reset clears the video memory as well as the registers.
	const std::vector<uint8_t> frame = n.frame();
	EXPECT_EQ(first_difference(frame, std::vector<uint8_t>(frame.size(), 0)), "");
}

TEST(rmnimbus_video, DebugLevelLogs)
{
	struct row
	{
		int level;
		const char *found;      // in the log, or nullptr
		const char *absent;     // never in the log, or nullptr
	};
	// Each row runs the same program at one level. The write of 5 to port 0x02 is worded in full
	// at level 1 and as a short dw line at level 2. For the pixel lines of level 5, X = 5 in mode
	// 0 is column 5 * 16 = 80, logged in hex as x=0050, and width=10 means 16 pixels.
	const row rows[] = {
		{ 0, nullptr, "Nimbus video" },
		{ 1, "write of 0005 to 0002 mask=FFFF\n", "dw " },
		{ 1, "set colourno[09](r,g,b)=(00,00,FF), paletteidx=00\n", "set_pixel" },
		{ 1, "reg 026 write, border_colour=03\n", nullptr },
		{ 2, "dw 00002,00005\n", "Nimbus video IOW" },
		{ 4, nullptr, "set_pixel" },
		{ 5, "write_pixel_line(x=0005, y=0000, data=8000, width=10, bpp=01, pixel_mask=8000)\n", nullptr },
		{ 5, "set_pixel(x=0050, y=0000, colour=0001), IS_XOR=00\n", nullptr },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.level);
		nimvid_machine n;
		// The level must be set before the program runs, since writes are logged as they happen.
		// Clearing the log drops what starting and resetting put there.
		n.video().debug_video = r.level;
		n.m.tm.clear_log();
		n.run(nimvid_program("vout 0x26, 0x13\n vout 0x24, 0x01\n vout 0x02, 5\n vout 0x28, 0x0009\n"
		                     "vout 0x22, 0\n vout 0x10, 0x8000\n"));
		const std::string log = n.m.tm.log_text();
		if (r.found != nullptr)
		{
			EXPECT_NE(log.find(r.found), std::string::npos) << log.substr(0, 2000);
		}
		if (r.absent != nullptr)
		{
			EXPECT_EQ(log.find(r.absent), std::string::npos) << log.substr(0, 2000);
		}
	}
}

/* ----- on the machine ----- */

// Our BIOS draws every case of both resolutions, then sets colour
// registers: high resolution entry 0 to white and entry 1 to colour 1; the
// same value again in low resolution (no reload of entries 4-7); entries
// 8-11 from 0x4321. The picture at exit is the cases' frame through that
// palette, computed from the fixed colours.
TEST(rmnimbus_video, FinalPictureOfOurBios)
{
	// Low resolution goes first, so the high-resolution setup is still in force when the first
	// colour registers are written below.
	std::string body = std::string(kMacros) + kLoresSetup;
	for (const draw_case &c : kLores)
		body += c.code;
	body += kHiresSetup;
	for (const draw_case &c : kHires)
		body += c.code;
	body += "vout 0x28, 0x000F\n vout 0x2A, 0x0001\n vout 0x26, 0x00\n vout 0x2A, 0x0001\n vout 0x2C, 0x4321\n";
	temp_dir dir;
	sys_write_rom_set(dir, "nimbus",
	                  nimbus_roms(sys_assemble(ASM_X86_16, nimbus_bios_source(body)),
	                              sys_assemble(ASM_AS31, nimbus_iou_echo_source())));
	int status = -1;
	const std::string out = sys_drux(dir.path(), "nimbus -rompath . -video none -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;

	// Colour number held by each entry: 15 in entry 0, and 1 to 4 in entries 8 to 11. Entries 4 to
	// 7 keep their own numbers, which a reload by the repeated 0x2A write would have changed.
	std::vector<int> palette = { 15, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 12, 13, 14, 15 };
	std::vector<draw_case> cases = kLores;
	cases.insert(cases.end(), kHires.begin(), kHires.end());
	const std::vector<uint8_t> frame = expected_frame(cases);
	static const uint32_t kRgb[16] = { 0x000000, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0x808080,
		                               0x404040, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF };
	const sys_picture want = sys_computed_picture(W, H, [&](int x, int y) {
		// Pixel to entry to colour number to RGB: a 9 drawn in low resolution goes through entry 9
		// to colour 2, 0x800000, and an undrawn 0 comes out white.
		return kRgb[palette[frame[size_t(y) * W + size_t(x)]]];
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/nimbus/final.png"), want), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "nimbus -rompath . -status 10000"));
}

// drux -debug: the two commands from a script, stopped once the BIOS has
// set its registers, and the writes logged at level 2 after.
TEST(rmnimbus_video, DebuggerCommands)
{
	const std::string body = std::string(kMacros) +
	                         "vout 0x08, 0x1234\n vout 0x18, 0x5678\n vout 0x28, 0x0009\n vout 0x2E, 0x00AB\n"
	                         "drawn:\n vout 0x02, 5\n";
	// This call gives the labels as well as the bytes. The stop address below is the offset of
	// drawn plus the BIOS base 0xF0000; it falls between the first four writes and the last one.
	asm_outcome bios = asm_assemble(ASM_X86_16, nimbus_bios_source(body), 0);
	ASSERT_EQ(bios.status, asm_status::ok) << bios.message;
	char go[64];
	std::snprintf(go, sizeof(go), "go %x\n", 0xf0000 + unsigned(bios.program.labels["drawn"]));
	temp_dir dir;
	sys_write_rom_set(dir, "nimbus", nimbus_roms(bios.program.bytes, sys_assemble(ASM_AS31, nimbus_iou_echo_source())));
	// The script asks for the level, runs to the label, dumps the registers, sets level 2, asks
	// again and goes on. The order decides the result: the dump still shows reg002 as 0000, and
	// only the write after the stop is logged as dw.
	ASSERT_TRUE(dir.write("script.txt", std::string("nimbus_vid_debug\n") + go +
	                                        "nimbus_vid_regdump\nnimbus_vid_debug 2\nnimbus_vid_debug\ngo\n"));
	int status = -1;
	const std::string out = sys_drux(dir.path(), "nimbus -rompath . -debug -debugscript script.txt -log -video none "
	                                             "-nosound -seconds_to_run 1 < /dev/null", &status);
	ASSERT_EQ(status, 0) << out;
	std::string log;
	// Carriage returns are dropped so that the dump below, whose lines end in bare line feeds, can
	// be found in the log.
	for (char c : dir.read("error.log"))
		if (c != '\r')
			log += c;
	EXPECT_NE(out.find(">nimbus_vid_debug\nError usage : nimbus_vid_debug <debuglevel>\nCurrent debuglevel=00\n"),
	          std::string::npos) << out;
	const std::string dump = "reg000=0000 reg010=0000 reg020=0000\n"
	                         "reg002=0000 reg012=0000 reg022=0000\n"
	                         "reg004=0000 reg014=0000 reg024=0000\n"
	                         "reg006=0000 reg016=0000 reg026=0000\n"
	                         "reg008=1234 reg018=5678 reg028=0009\n"
	                         "reg00A=0000 reg01A=0000 reg02A=0000\n"
	                         "reg00C=0000 reg01C=0000 reg02C=0000\n"
	                         "reg00E=0000 reg01E=0000 reg02E=00AB\n";
	EXPECT_NE(out.find(">nimbus_vid_regdump\n" + dump), std::string::npos) << out;
	EXPECT_NE(log.find(dump), std::string::npos) << log;
	EXPECT_NE(out.find(">nimbus_vid_debug\nError usage : nimbus_vid_debug <debuglevel>\nCurrent debuglevel=02\n"),
	          std::string::npos) << out;
	EXPECT_NE(log.find("VIDEO_START\n"), std::string::npos);
	EXPECT_NE(log.find("dw 00002,00005\n"), std::string::npos) << log;
	EXPECT_EQ(log.find("dw 00008,"), std::string::npos) << "level 0 before the stop";
}

} // namespace
