// The Z1013 records on a monitor of ours (tests/support/robotronrom.h,
// pasmo): the screen drawn from video RAM and the first font, the key
// matrix as the program scans it through the PIO, the K7659 variants'
// dead port B, the ".z80" snapshot loader and its refusals, and sysrun on
// the status byte.
#include "drux/drivers/z1013.h"
#include "drux/image.h"
#include "robotronrom.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>

namespace {

using namespace robotronrom;

const uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;

struct z1013_record
{
	const char *system, *monitor;
	size_t      monitor_size;
	bool        k7659;   // port B reads 0xFF
};

// The order matters: the key and snapshot tests pick z1013 as RECORDS[0] and z1013a2 as
// RECORDS[1].
const z1013_record RECORDS[] = {
	{ "z1013", "mon_202.bin", 0x800, false },
	{ "z1013a2", "mon_a2.bin", 0x800, false },
	{ "z1013k76", "mon_rb_k7659.bin", 0x1000, true },
	{ "z1013s60", "mon_rb_s6009_v1.bin", 0x1000, true },
	{ "z1013k69", "mon_k7669.bin", 0x1000, true },
};

// Every record runs the same monitor program, assembled for 0xf000 and stored under that record's
// own file name.
sys_setup z1013_setup(const z1013_record &r)
{
	sys_setup how;
	// the second font all set: any use of it shows
	how.roms = { { r.monitor, sys_assemble(ASM_Z80, z1013_monitor_source(), 0xf000) },
		         { "z1013font.bin", font(256) },
		         { "altfont.bin", std::vector<uint8_t>(0x800, 0xff) } };
	return how;
}

uint8_t key_read(sys_machine &m, int column, int k)
{
	// The program keeps three reads per column, k being 0, 1 or 2 for port B 00, 10 or 11. Column
	// 2 with k = 1 is the byte at Z1013_KEYS + 7.
	return sys_peek(m, offs_t(Z1013_KEYS + 3 * column + k));
}

TEST(Z1013, ScreenIsTheVideoRamThroughTheFirstFont)
{
	for (const z1013_record &r : RECORDS)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, z1013_setup(r));
		m.run_frames(3);
		ASSERT_EQ(sys_peek(m, Z1013_STATUS), 0) << "the monitor ran from F000";
		// 0xec00 to 0xefff is 1024 bytes, one code for each cell of a 32 by 32 screen.
		std::vector<uint8_t> vram;
		for (offs_t a = 0xec00; a < 0xf000; a++)
			vram.push_back(sys_peek(m, a));
		// The codes must count up and wrap at 256, so each one is on screen four times and the
		// picture below exercises the whole font.
		for (size_t i = 0; i < vram.size(); i++)
			ASSERT_EQ(vram[i], uint8_t(i)) << i;
		// Cells are 8 by 8 with the leftmost pixel in bit 7. Pixel (9, 17) belongs to cell 2 * 32
		// + 1 = 65 and is bit 0x40 of font row 1.
		const sys_picture want = sys_computed_picture(256, 256, [&](int x, int y) {
			const uint8_t code = vram[size_t(y / 8 * 32 + x / 8)];
			return (font_row(code, y % 8) & (0x80 >> (x % 8))) != 0 ? WHITE : BLACK;
		});
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
	}
}

struct key_case
{
	const char *                         system;
	std::initializer_list<input_item_id> keys;
	int                                  line;     // the line the keys are on, or -1
	uint8_t                              line_bits;   // its bits (active low) with the keys down
};

// Column c reads line c AND 7; port B 10 gives bits 4-7, 00 and 11 bits 0-3.
TEST(Z1013, KeyMatrixNibblesByPortB)
{
	// Each key clears its bit, and keys on one line combine: A and Q give 0xfa, bits 0 and 2,
	// which is read as nibbles 0xa and 0xf.
	const key_case cases[] = {
		{ "z1013", {}, -1, 0xff },
		{ "z1013", { ITEM_ID_H }, 0, 0xfd },
		{ "z1013", { ITEM_ID_ENTER }, 7, 0xf7 },
		{ "z1013", { ITEM_ID_A, ITEM_ID_Q }, 1, 0xfa },
		{ "z1013a2", { ITEM_ID_2 }, 0, 0xef },
		{ "z1013a2", { ITEM_ID_X, ITEM_ID_1 }, 0, 0x7e },
		{ "z1013a2", { ITEM_ID_CAPSLOCK }, 7, 0x7f },
		{ "z1013a2", { ITEM_ID_DOWN, ITEM_ID_LALT }, 6, 0x7e },
	};
	for (const key_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " line " + std::to_string(c.line));
		// Any name other than z1013 gets the z1013a2's ROM files, so a case for a further system
		// needs its own choice here.
		const z1013_record &r = std::string(c.system) == "z1013" ? RECORDS[0] : RECORDS[1];
		sys_machine m(c.system, z1013_setup(r));
		// Keys go down before the first frame, so they are already held when the program makes its
		// scan.
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(3);
		for (int column = 0; column < 9; column++)
		{
			const uint8_t bits = (column & 7) == c.line ? c.line_bits : 0xff;
			EXPECT_EQ(key_read(m, column, 0), bits & 0x0f) << "column " << column << ", port B 00";
			EXPECT_EQ(key_read(m, column, 1), bits >> 4) << "column " << column << ", port B 10";
			EXPECT_EQ(key_read(m, column, 2), bits & 0x0f) << "column " << column << ", port B 11";
		}
	}
}

// With every bit of port B an input the pins show whole: 0x0? on the
// Z1013, 0xFF on the K7659 variants whatever is pressed.
TEST(Z1013, PortBPinsAndTheK7659Variants)
{
	for (const z1013_record &r : RECORDS)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, z1013_setup(r));
		m.press(ITEM_ID_H);
		m.press(ITEM_ID_1);
		m.run_frames(2);
		// 0xcf puts port B in bit mode and the next byte makes all eight bits inputs. The later
		// write of 0x11 then only sets the output latch, without driving the pins.
		sys_out(m, 3, 0xcf);
		sys_out(m, 3, 0xff);
		sys_out(m, 8, 0x00);
		sys_out(m, 2, 0x11);
		const uint8_t want = r.k7659 ? 0xff : std::string(r.system) == "z1013" ? 0x0d : 0x0e;
		EXPECT_EQ(sys_in(m, 2), want);
	}
}

/* ----- snapshots ----- */

std::string z80_file(uint16_t start, uint16_t end, uint16_t exec, size_t data, bool signed_ = true)
{
	// Builds a 32-byte header and `data` bytes after it. The range in the header and the amount of
	// data are independent, so a case can make them disagree.
	std::string file(32, '\0');
	const uint16_t words[3] = { start, end, exec };
	// The words are stored low byte first: 0x1003 becomes 03 10.
	for (int i = 0; i < 3; i++)
	{
		file[size_t(2 * i)] = char(words[i] & 0xff);
		file[size_t(2 * i + 1)] = char(words[i] >> 8);
	}
	if (signed_)
	{
		file[12] = char(0x43);
		file[13] = char(0xd3);
		file[14] = char(0xd3);
	}
	// The bytes start at 0xa0, so the short runs used here hold no zero and can be counted as
	// nonzero memory.
	for (size_t i = 0; i < data; i++)
		file += char(0xa0 + i);
	return file;
}

struct snapshot_case
{
	const char *what;
	std::string file;
	int         result;
	const char *message;   // logged, or null
	uint16_t    start;     // of the bytes written, with count
	size_t      count;
};

TEST(Z1013, SnapshotLoaderChecksTheHeaderBeforeWriting)
{
	// The end address is inclusive: 0x1000 to 0x1003 is four bytes, and a range whose start and
	// end are equal still needs one, which is why the header alone is refused.
	const snapshot_case cases[] = {
		{ "four bytes at 1000", z80_file(0x1000, 0x1003, 0x1002, 4), 0, nullptr, 0x1000, 4 },
		{ "trailing bytes are ignored", z80_file(0x1010, 0x1010, 0x1010, 3), 0, nullptr, 0x1010, 1 },
		{ "to the top of the space", z80_file(0xfff0, 0xffff, 0x1000, 16), 0, nullptr, 0xfff0, 16 },
		{ "no signature", z80_file(0x1000, 0x1003, 0x1000, 4, false), 1, "signature", 0, 0 },
		{ "end below start", z80_file(0x1004, 0x1003, 0x1000, 4), 1, "below its start", 0, 0 },
		{ "data past the file", z80_file(0x1000, 0x10ff, 0x1000, 16), 1, "past the end of the file", 0, 0 },
		{ "the whole space in a short file", z80_file(0x0000, 0xffff, 0x1000, 16), 1, "past the end", 0, 0 },
		{ "header only", z80_file(0x1000, 0x1000, 0x1000, 0), 1, "past the end of the file", 0, 0 },
		{ "shorter than its header", z80_file(0x1000, 0x1003, 0x1000, 0).substr(0, 31), 1, "shorter", 0, 0 },
		{ "cut inside the signature", z80_file(0x1000, 0x1003, 0x1000, 0).substr(0, 13), 1, "shorter", 0, 0 },
	};
	// One machine serves all cases and is not run between them, so memory and the program counter
	// change only through the loader and this test.
	sys_machine m("z1013", z1013_setup(RECORDS[0]));
	m.run_frames(2);
	running_device *image = machine_find_device(m, "snapshot");
	ASSERT_NE(image, nullptr);
	for (const snapshot_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Taken afresh for each case, because the one that loads to 0xffff changes these bytes for
		// those after it.
		const std::vector<uint8_t> top = sys_program_bytes(m, 0xfff0, 0xffff);
		for (offs_t a = 0x1000; a < 0x1100; a++)
			sys_poke(m, a, 0);
		std::ofstream(m.path("s.z80"), std::ios::binary) << c.file;
		ASSERT_EQ(image_load_existing(image, m.path("s.z80").c_str()), 0) << image_error(image);
		// Without this a message logged by an earlier case could satisfy the search below.
		m.clear_log();
		const uint64_t pc = device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC);
		EXPECT_EQ(z1013_snapshot_load(image, "z80", int(c.file.size())), c.result);
		if (c.message != nullptr)
		{
			EXPECT_NE(m.log().find(c.message), std::string::npos) << m.log();
			EXPECT_NE(std::string(image_error(image)).find(c.message), std::string::npos) << image_error(image);
		}
		// A successful load moves the program counter to the header's third word; a refused one
		// must leave it where it was. The casts stop bytes of 0x80 and up from being
		// sign-extended.
		const uint64_t exec = uint8_t(c.file[4]) | uint64_t(uint8_t(c.file.size() > 5 ? c.file[5] : 0)) << 8;
		EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC), c.result == 0 ? exec : pc);
		image_unload(image);
		// Counting the whole cleared window catches bytes written beyond the range: the case with
		// trailing data has three bytes in its file but may store only one.
		size_t written = 0;
		for (offs_t a = 0x1000; a < 0x1100; a++)
			written += sys_peek(m, a) != 0;
		// The load to the top lies outside the cleared window and overwrites the saved bytes, so
		// only its own data is checked. Refused cases have a count of 0 and take the other branch,
		// which then demands that nothing was written.
		if (c.start >= 0xf000)
		{
			for (size_t i = 0; i < c.count; i++)
				EXPECT_EQ(sys_peek(m, offs_t(c.start + i)), uint8_t(0xa0 + i)) << i;
		}
		else
		{
			EXPECT_EQ(written, c.count);
			for (size_t i = 0; i < c.count; i++)
				EXPECT_EQ(sys_peek(m, offs_t(c.start + i)), uint8_t(0xa0 + i)) << i;
			EXPECT_EQ(sys_program_bytes(m, 0xfff0, 0xffff), top);
		}
	}
}

// From the command line: a refused snapshot ends the start with its reason.
TEST(Z1013, ProgramReportsARefusedSnapshot)
{
	temp_dir dir;
	sys_write_rom_set(dir, "z1013", z1013_setup(RECORDS[0]).roms);
	// The last file asks for 0x1001 bytes but holds four.
	const struct { const char *what; std::string file; bool loads; } cases[] = {
		{ "a program", z80_file(0x1000, 0x1003, 0x1000, 4), true },
		{ "cut inside its header", z80_file(0x1000, 0x1003, 0x1000, 4).substr(0, 20), false },
		{ "range past the file", z80_file(0x1000, 0x2000, 0x1000, 4), false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_TRUE(dir.write("s.z80", c.file));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "z1013 -rompath . -snapshot s.z80 -video none -nosound "
		                                             "-nothrottle -seconds_to_run 1", &status);
		// The exit status and the printed reason must agree: a good snapshot gives zero and no
		// message, a refused one a nonzero status with the message.
		EXPECT_EQ(status == 0, c.loads) << out;
		EXPECT_EQ(out.find("Snapshot load (s.z80) failed: the snapshot") != std::string::npos, !c.loads) << out;
	}
}

TEST(Z1013, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	// The same monitor as in the tests above, here as files that the separate run finds through
	// its own -rompath.
	sys_write_rom_set(dir, "z1013", z1013_setup(RECORDS[0]).roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "z1013 -rompath . -status 100"));
}

} // namespace
