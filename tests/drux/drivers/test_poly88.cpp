// test_poly88.cpp - the Poly-88 on a monitor of ours (poly88rom.h, pasmo):
// its run through sysrun, the screen against the picture computed from
// video RAM, the keyboard codes delivered by interrupt on release, the
// interrupt vectors, the ".img" snapshot loader with its bad files, the
// cassette through the USART; and the Poly-8813's memory map.
#include "poly88rom.h"
#include "systest.h"

#include "drux/drivers/poly88.h"
#include "drux/image.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/video/glyph5x7.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs both machines headless on a small monitor assembled here and checks them from outside, by
// peeking memory, driving ports, pressing keys and reading the log. Most Poly-88 tests take a
// fresh setup built from that ROM, add media where needed, construct a machine and run it to a
// status byte or for some frames. The snapshot tests share a builder of tape blocks and a fixture
// that feeds a file to the loader while the machine runs. The Poly-8813 gets a one-byte ROM
// instead, since its memory map is all that is checked.
std::map<std::string, std::vector<uint8_t>> poly88_roms()
{
	return { { "polymon4.bin", sys_assemble(ASM_8080, poly88_monitor_source(), 0) } };
}

// Returns a new setup by value, so a test can push media onto its own copy without touching the
// others.
sys_setup poly88_setup()
{
	sys_setup how;
	how.roms = poly88_roms();
	return how;
}

TEST(Poly88, Records)
{
	sys_expect_record("poly88", "0", 0, { "polymon4.bin", "tbasic_1.rom", "tbasic_2.rom", "PolyMorphic Systems" });
	sys_expect_record("poly8813", "poly88", GAME_NOT_WORKING, { "poly8813-1.bin", "poly8813-3.rom" });
}

TEST(Poly88, SysrunPassesTheMonitorsStatus)
{
	temp_dir dir;
	sys_write_rom_set(dir, "poly88", poly88_roms());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "poly88 -rompath . -status c00"));
}

// Characters from the 5 x 7 shapes one column and one row in, the low ones
// three rows down; mosaics of 5 x 5 blocks lit where their bit is clear.
sys_picture expected_screen(const std::vector<uint8_t> &vram)
{
	// Codes whose shapes sit three rows lower in the cell. Code 0 can't be listed here, as a
	// literal's terminator is not part of the string.
	const std::string low = "\x01\x02\x06\x0b\x10\x16,;gjpqy";
	return sys_computed_picture(640, 240, [&](int x, int y) {
		// 640 x 240 pixels in cells of 10 x 15 give 64 columns and 16 rows, which is the 1024
		// bytes of F800-FBFF. Pixel (25, 20) lies in column 2 of row 1, so it comes from byte 66.
		const uint8_t c = vram[size_t((y / 15) * 64 + x / 10)];
		const int cx = x % 10, cy = y % 15;
		bool lit;
		if (c & 0x80)
		{
			const int code = c & 0x7f;
			const int top = (low.find(char(code)) != std::string::npos ? 3 : 0) + 1;
			// The range tests come first because they keep the row index within 0-6 and the shift
			// within 0-4. Column 1 takes bit 4 and column 5 takes bit 0.
			lit = cx >= 1 && cx <= 5 && cy >= top && cy < top + 7 && ((glyph5x7(code)[cy - top] >> (5 - cx)) & 1);
		}
		else
		{
			// Indexed by block row, then block column: the left column holds bits 5, 4, 3 from the
			// top and the right one 2, 1, 0. For 2A bits 5, 3 and 1 are set and dark, so top
			// right, middle left and bottom right light up, a checkerboard.
			static const int bit[3][2] = { { 5, 2 }, { 4, 1 }, { 3, 0 } };
			lit = !((c >> bit[cy / 5][cx / 5]) & 1);
		}
		return lit ? 0xffffffu : 0u;
	});
}

TEST(Poly88, ScreenShowsCharactersAndMosaicsFromVideoRam)
{
	sys_machine m("poly88", poly88_setup());
	ASSERT_TRUE(sys_run_to_status(m, POLY88_STATUS, 1));
	// Status 1 says the monitor has filled video RAM; the extra frames let a whole picture be
	// drawn from it before the comparison.
	m.run_frames(2);
	const std::vector<uint8_t> vram = sys_program_bytes(m, 0xf800, 0xfbff);
	// These two bytes prove that the screen holds a character (bit 7 set) as well as a mosaic (bit
	// 7 clear). Without them a blank screen could match its own computed picture.
	ASSERT_EQ(vram[0], 0x80 | 'P');
	ASSERT_EQ(vram[64 + 0x2a], 0x2a);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(vram)), "");
}

TEST(Poly88, FrameInterruptRunsRst6)
{
	sys_machine m("poly88", poly88_setup());
	ASSERT_TRUE(sys_run_to_status(m, POLY88_STATUS, 1));
	const uint8_t before = sys_peek(m, POLY88_FRAMES);
	m.run_frames(30);
	// The counter is one byte, so the difference is cut back to a byte: from 250 to 24 still
	// counts as 30.
	EXPECT_EQ(uint8_t(sys_peek(m, POLY88_FRAMES) - before), 30);
	EXPECT_EQ(sys_peek(m, POLY88_TICKS), 0) << "the USART timer runs before port 04 is written";
	// The write to port 04 starts the timer that the check above found idle. A tenth of a second
	// at 300 Hz is 30 ticks, and one either way allows for where in a period the run begins and
	// ends.
	sys_out(m, 0x04, 0x55);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_NEAR(sys_peek(m, POLY88_TICKS), 30, 1) << "RST 4 at 300 Hz";
	EXPECT_NE(m.log().find("poly88_baud_rate_w 55"), std::string::npos);
}

TEST(Poly88, KeysAreDeliveredOnRelease)
{
	const struct
	{
		// The last entry is the key whose release is tested; those before it stay down meanwhile.
		std::vector<input_item_id> keys;   // modifiers first
		uint8_t code;
	} cases[] = {
		{ { ITEM_ID_A }, 0x41 },
		{ { ITEM_ID_LSHIFT, ITEM_ID_A }, 0x61 },
		{ { ITEM_ID_LCONTROL, ITEM_ID_A }, 0x01 },
		{ { ITEM_ID_LCONTROL, ITEM_ID_LSHIFT, ITEM_ID_A }, 0x01 },
		{ { ITEM_ID_LSHIFT, ITEM_ID_1 }, 0x21 },
		{ { ITEM_ID_LCONTROL, ITEM_ID_3 }, 0x33 },
		{ { ITEM_ID_LSHIFT, ITEM_ID_SLASH }, '?' },
		{ { ITEM_ID_QUOTE }, ';' },
		{ { ITEM_ID_LSHIFT, ITEM_ID_W }, 'w' },
		{ { ITEM_ID_X }, 'X' },
		{ { ITEM_ID_LSHIFT, ITEM_ID_DEL }, '_' },
		{ { ITEM_ID_LCONTROL, ITEM_ID_Z }, 0x1a },
		{ { ITEM_ID_SPACE }, ' ' },
		{ { ITEM_ID_F2 }, 0x12 },
		{ { ITEM_ID_ENTER }, 0x0d },
		{ { ITEM_ID_LSHIFT, ITEM_ID_TAB }, 0x09 },
	};
	sys_machine m("poly88", poly88_setup());
	ASSERT_TRUE(sys_run_to_status(m, POLY88_STATUS, 1));
	int count = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.code));
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(3);
		EXPECT_EQ(sys_peek(m, POLY88_KEY_COUNT), count) << "delivered while held";
		// Lets go of the last key alone, so the modifiers are still down when the code is formed.
		// Releasing them first would turn Shift+A's 61 into plain A's 41.
		m.press(c.keys.back(), false);
		m.run_frames(2);
		for (input_item_id key : c.keys)
			m.press(key, false);
		m.run_frames(2);
		// One more than before, checked after the modifiers went up too, so their release must
		// deliver nothing. It is an ASSERT because a missed or doubled key would shift the index
		// used below for all later cases.
		ASSERT_EQ(sys_peek(m, POLY88_KEY_COUNT), ++count);
		EXPECT_EQ(sys_peek(m, uint16_t(POLY88_KEYS + count - 1)), c.code);
	}
	// The monitor has taken the last code from the port, so a further read finds 0.
	EXPECT_EQ(sys_in(m, 0xf8), 0) << "read once";
}

// A Poly-88 tape image: 0x300 bytes of leader, then the blocks.
std::string img_block(const char *name, uint16_t number, const std::string &data, uint16_t address, uint8_t type,
                      int length = -1)
{
	// The header is 14 bytes: name padded with spaces to 8, number (2, low byte first), length
	// (1), address (2, low byte first) and type (1). A longer name is cut at 8.
	std::string block(8, ' ');
	std::memcpy(&block[0], name, std::strlen(name) < 8 ? std::strlen(name) : 8);
	// A length given by the caller goes into the header instead of the data's size, which allows
	// blocks that declare one byte and carry none, or declare 0 for 256.
	const int n = length >= 0 ? length : int(data.size());
	block += char(number & 0xff);
	block += char(number >> 8);
	block += char(n & 0xff);
	block += char(address & 0xff);
	block += char(address >> 8);
	block += char(type);
	return block + data;
}

std::string img_file(const std::string &blocks) { return std::string(0x300, '\x55') + blocks; }

// Steps by 3 modulo 256, so neighbouring bytes differ and a 256-byte run holds each value once;
// data loaded at a shifted place would not compare equal.
std::string bytes(size_t n, uint8_t first)
{
	std::string data;
	for (size_t i = 0; i < n; i++)
		data += char(first + i * 3);
	return data;
}

TEST(Poly88Snapshot, TypeThreeBlockStartsTheProgram)
{
	// at 0C00: ld a,0a5h; ld (0c80h),a; halt
	const std::string program = std::string("\x3e\xa5\x32\x80\x0c\x76", 6);
	sys_setup how = poly88_setup();
	// The first block puts six bytes at 0C00; the second carries no data, and its type 3 with
	// address 0C00 starts them.
	how.media.push_back({ "snapshot", "prog.img",
	                      img_file(img_block("PROG", 0, program, 0x0c00, 0) + img_block("START", 1, "", 0x0c00, 3, 1)) });
	sys_machine m("poly88", how);
	m.run_frames(5);
	EXPECT_EQ(sys_peek(m, 0x0c80), 0xa5) << "the program did not run";
	// The monitor's own mark is absent, so the program ran in its place, not after it.
	EXPECT_NE(sys_peek(m, POLY88_STATUS + 1), 0xde) << "the monitor ran";
	EXPECT_NE(m.log().find("Block :PROG     number:0 length: 6 address=0c00 type:0"), std::string::npos) << m.log();
}

// Loads the file through the loader while the machine runs; the USART is
// set up and given a character first, so its reset shows.
struct loaded
{
	sys_machine m;
	explicit loaded(const std::string &file) : m("poly88", poly88_setup())
	{
		m.run_frames(2);
		// Fills the target range with EE, a value absent from the short test data, so bytes the
		// loader left alone can be recognised.
		for (uint16_t a = 0x2000; a < 0x2400; a++)
			sys_poke(m, a, 0xee);
		// Order matters: after a reset the USART takes the first control write as the mode and the
		// next as the command.
		sys_out(m, 0x01, 0x4e);   // mode: 8 bits, x16
		sys_out(m, 0x01, 0x00);   // command: transmitter off
		sys_out(m, 0x00, 0x41);
		// Bit 2 is "transmitter empty". With the transmitter off the character can't leave, so the
		// bit stays 0 until something resets the USART.
		EXPECT_EQ(sys_in(m, 0x01) & 0x04, 0) << "a character waits";
		running_device *image = machine_find_device(m, "snapshot");
		std::ofstream(m.path("s.img"), std::ios::binary) << file;
		// EXPECT and not ASSERT, since ASSERT returns from the function and a constructor does not
		// allow that.
		EXPECT_EQ(0, image_load_existing(image, m.path("s.img").c_str())) << image_error(image);
		// Drops the mount's messages, so that what the tests find in the log comes from the direct
		// loader call below.
		m.clear_log();
		EXPECT_EQ(0, poly88_snapshot_load(image, "img", int(file.size())));
		image_unload(image);
	}
	// Bits 0 and 2, transmitter ready and empty, are both set. Bit 2 was 0 before the load, so
	// this shows that the waiting character is gone.
	bool uart_reset() { return (sys_in(m, 0x01) & 0x05) == 0x05; }
};

TEST(Poly88Snapshot, BlockTypes)
{
	const std::string a = bytes(16, 0x10), b = bytes(8, 0x80);
	const struct
	{
		const char *what;
		std::string blocks;
		// Whether each range must equal its data afterwards. In "type 2 ends" A is loaded, E stops
		// the loader, and B at 2100 stays EE although it is in the file.
		bool a_loaded, b_loaded;
	} cases[] = {
		{ "two data blocks", img_block("A", 0, a, 0x2000, 0) + img_block("B", 1, b, 0x2100, 0), true, true },
		{ "type 1 skipped", img_block("A", 0, a, 0x2000, 1) + img_block("B", 1, b, 0x2100, 0), false, true },
		{ "type 7 skipped", img_block("A", 0, a, 0x2000, 7) + img_block("B", 1, b, 0x2100, 0), false, true },
		{ "type 2 ends", img_block("A", 0, a, 0x2000, 0) + img_block("E", 1, "", 0, 2, 1) + img_block("B", 2, b, 0x2100, 0), true, false },
		{ "type 6 ends", img_block("A", 0, a, 0x2000, 0) + img_block("E", 1, "", 0, 6, 1) + img_block("B", 2, b, 0x2100, 0), true, false },
		{ "type 4 ends", img_block("E", 1, "", 0, 4, 1) + img_block("B", 2, b, 0x2100, 0), false, false },
		{ "type 5 ends", img_block("E", 1, "", 0, 5, 1) + img_block("B", 2, b, 0x2100, 0), false, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		loaded l(img_file(c.blocks));
		EXPECT_EQ(sys_program_bytes(l.m, 0x2000, 0x200f) == std::vector<uint8_t>(a.begin(), a.end()), c.a_loaded);
		EXPECT_EQ(sys_program_bytes(l.m, 0x2100, 0x2107) == std::vector<uint8_t>(b.begin(), b.end()), c.b_loaded);
		EXPECT_TRUE(l.uart_reset());
	}
	for (int type : { 4, 5 })
	{
		loaded l(img_file(img_block("E", 1, "", 0, uint8_t(type), 1)));
		EXPECT_NE(l.m.log().find(type == 4 ? "ASM load unsupported" : "BASIC load unsupported"), std::string::npos);
	}
}

TEST(Poly88Snapshot, LengthZeroMeans256)
{
	const std::string data = bytes(256, 1);
	// The first header says length 0 with 256 bytes behind it. Block B proves the step as well:
	// had the loader moved on by 0, it would have read its next header out of the data.
	loaded l(img_file(img_block("LONG", 0, data, 0x2000, 0, 0) + img_block("B", 1, "\x42", 0x2200, 0)));
	EXPECT_EQ(sys_program_bytes(l.m, 0x2000, 0x20ff), std::vector<uint8_t>(data.begin(), data.end()));
	EXPECT_EQ(sys_peek(l.m, 0x2200), 0x42);
}

// Files that end early or point past the top of memory load what lies
// inside them and nothing else, and the USART is reset all the same.
TEST(Poly88Snapshot, BadFilesLoadOnlyWhatTheyHold)
{
	const std::string a = bytes(16, 0x10);
	// Cutting it to 14 + 5 bytes leaves the header and five data bytes. In the other case 16 bytes
	// at FFF8 pass the top after eight, and the block behind must still load.
	const std::string whole = img_block("A", 0, a, 0x2000, 0);
	const struct
	{
		const char *what;
		std::string file;
		size_t loaded;     // bytes of a at 0x2000
		const char *log;
	} cases[] = {
		{ "data cut", img_file(whole.substr(0, 14 + 5)), 5, "cut by the end of the file after 5 bytes" },
		{ "wraps past ffff", img_file(img_block("W", 0, a, 0xfff8, 0) + whole), 16, "runs past ffff" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		loaded l(c.file);
		// The first c.loaded bytes must be the data and the rest still the EE fill, so a loader
		// that stores too much fails here too.
		for (size_t i = 0; i < 16; i++)
			EXPECT_EQ(sys_peek(l.m, offs_t(0x2000 + i)), i < c.loaded ? uint8_t(a[i]) : 0xee) << i;
		if (c.log != nullptr)
		{
			EXPECT_NE(l.m.log().find(c.log), std::string::npos) << l.m.log();
		}
		EXPECT_TRUE(l.uart_reset());
	}
}

// A file that ends before its first block header holds nothing: refused
// at mount with the reason, the run ending with the media error.
TEST(Poly88Snapshot, FilesWithoutABlockAreRefused)
{
	const std::string whole = img_block("A", 0, bytes(16, 0x10), 0x2000, 0);
	// Nothing at all, the leader alone, and the leader with 13 of the 14 header bytes, the longest
	// file that still has no complete header.
	for (const std::string &file : { std::string(), std::string(0x300, '\x55'), img_file(whole.substr(0, 13)) })
	{
		SCOPED_TRACE(file.size());
		sys_setup how = poly88_setup();
		how.media.push_back({ "snapshot", "bad.img", file });
		// Capture starts before the constructor, because that is where the mount fails and the
		// reason is printed.
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("poly88", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(file.empty() ? "load (bad.img) failed: The file is empty"
		                                    : "load (bad.img) failed: The file ends before its first block header at 300h"),
		          std::string::npos)
		    << printed;
	}
}

// The USART sends a character at 300 baud (x1) onto the tape, each bit a
// half-period of its inverse then one of itself, and reads it back.
TEST(Poly88, CassetteCarriesTheUsartsCharacters)
{
	auto program_uart = [](sys_machine &m, uint8_t command) {
		sys_out(m, 0x01, 0x4d);   // mode: x1, 8 bits, no parity, 1 stop bit
		sys_out(m, 0x01, command);
	};
	const std::string tape = sys_recorded_tape("poly88", poly88_setup(), "cassette", "cassette", [&](sys_machine &m) {
		m.run_frames(2);
		program_uart(m, 0x01);   // transmitter on
		// Leaves a stretch of idle line on the tape ahead of the first start bit. A character is
		// 10 bits, 33 ms at 300 baud, so each 200 ms run below lets it finish.
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		sys_out(m, 0x00, 0x5a);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
		sys_out(m, 0x00, 0xc3);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
		return true;
	});
	ASSERT_FALSE(tape.empty());
	sys_setup how = poly88_setup();
	how.media.push_back({ "cassette", "tape.wav", tape });
	sys_machine m("poly88", how);
	m.run_frames(2);
	program_uart(m, 0x04);       // receiver on
	// Play starts once the receiver is on, so the first start bit can't pass unheard.
	cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	std::vector<uint8_t> received;
	// Polls each millisecond for at most 0.6 s, a little more than the recording lasts. That is
	// far shorter than a character's 33 ms, so none is overrun by the next; if one never comes,
	// the loop still ends.
	for (int i = 0; i < 600 && received.size() < 2; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
		// Bit 1 means a character has arrived; reading port 00 takes it and clears the bit, so it
		// isn't counted twice.
		if (sys_in(m, 0x01) & 0x02)
			received.push_back(sys_in(m, 0x00));
	}
	EXPECT_EQ(received, std::vector<uint8_t>({ 0x5a, 0xc3 }));
}

TEST(Poly8813, MemoryMap)
{
	sys_setup how;
	// 76 is HLT: the processor stops at once and can't disturb the memory that is poked below.
	how.roms = { { "poly8813-1.bin", { 0x76 } } };
	sys_machine m("poly8813", how);
	m.run_frames(1);
	// The edges of the RAM areas: 0C00-0FFF, 1800-1BFF and 2000-FFFF. The next loop probes the
	// gaps between them, which read FF.
	for (offs_t a : { offs_t(0x0c00), offs_t(0x0fff), offs_t(0x1800), offs_t(0x1bff), offs_t(0x2000), offs_t(0xffff) })
	{
		sys_poke(m, a, 0x5a);
		EXPECT_EQ(sys_peek(m, a), 0x5a) << std::hex << a;
	}
	for (offs_t a : { offs_t(0x1000), offs_t(0x17ff), offs_t(0x1c00) })
		EXPECT_EQ(sys_peek(m, a), 0xff) << std::hex << a;
	EXPECT_EQ(sys_in(m, 0xf8), 0xff) << "the I/O space is empty";
}

} // namespace
