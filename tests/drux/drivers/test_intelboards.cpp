// The HP 16500b and the Intel boards on monitors of ours (intelrom.h,
// boardroms.h): the 68EC030 from four byte lanes, the 8086 and 80286 boards
// from their interleaved halves, the 8085 and 8080 boards from where their
// reset puts them, the BASIC-52 boards' external data space and 8255, the
// iSBC 86/12A's terminal ports, and the iPDS's 8275 cells drawn with their
// attributes.
#include "boardroms.h"
#include "intelrom.h"
#include "systest.h"

#include "drux/machine/terminal.h"
#include "drux/video/i8275.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

// A picture with every pixel 0, for showing that a frame has something on it. The caller passes
// the frame's own size, so a difference can only come from the pixels.
sys_picture black(int width, int height)
{
	return sys_computed_picture(width, height, [](int, int) { return 0u; });
}

TEST(Hp16500b, FirmwareRunsFromFourByteLanes)
{
	const std::vector<uint8_t> image = sys_assemble(ASM_M68020, hp16500_source());
	ASSERT_FALSE(image.empty());
	sys_setup how;
	const char *const files[4] = { "16500-80014.bin", "16500-80015.bin", "16500-80016.bin", "16500-80017.bin" };
	// Each file takes every fourth byte of the image, starting at its lane: file 0 gets bytes 0,
	// 4, 8 and file 3 gets bytes 3, 7, 11. A file in the wrong lane would scramble every long word
	// the CPU fetches.
	for (size_t lane = 0; lane < 4; lane++)
		how.roms[files[lane]] = rom_lane(image, lane, 4);
	sys_machine m("hp16500b", how);
	m.run_frames(2);
	const auto byte = [&](offs_t a) { return memory_read_byte_32be(m.program(), a); };
	EXPECT_EQ(std::string({ char(byte(0x600000)), char(byte(0x600001)), char(byte(0x600002)), char(byte(0x600003)) }),
	          "OK!!");
	// Offsets 4 and 7 are the two ends of one long word. The 68EC030 is big-endian, so the most
	// significant byte comes first.
	EXPECT_EQ(byte(0x600004), 0x12);
	EXPECT_EQ(byte(0x600007), 0x78) << "the top of the second RAM block";
}

// The 16-bit boards whose ROMs hold only the monitor.
TEST(IntelBoards, X86MonitorsRunFromTheirInterleavedHalves)
{
	// One ROM file's share of the assembled image. The fields from and length count image bytes,
	// not file bytes: with two lanes, a length of 0x1000 gives a file of 0x800 bytes. The sdk86's
	// four files so add up to its 0x2000.
	struct half
	{
		const char *file;
		size_t lane, from, length;
	};
	struct board
	{
		const char *system;
		unsigned size, ram_top;
		std::vector<half> halves;
	};
	// ram_top is the address of the last RAM word. The image ends at 0x100000, so on the isbc2861
	// it starts at 0xf0000, which is ram_top + 2, and the byte past the RAM is the image's first.
	// On the sdk86 RAM ends at 0x3fff and the ROM starts at 0xfe000, so that byte reads 0xff.
	const board boards[] = {
		{ "sdk86", 0x2000, 0x3ffe,
		  { { "0456_104531-001.a36", 0, 0, 0x1000 }, { "0457_104532-001.a37", 1, 0, 0x1000 },
		    { "0169_102042-001.a27", 0, 0x1000, 0x1000 }, { "0170_102043-001.a30", 1, 0x1000, 0x1000 } } },
		{ "rpc86", 0x4000, 0xfffe,
		  { { "145070-001.bin", 0, 0, 0x2000 }, { "145068-001.bin", 1, 0, 0x2000 },
		    { "145071-001.bin", 0, 0x2000, 0x2000 }, { "145069-001.bin", 1, 0x2000, 0x2000 } } },
		{ "isbc286", 0x20000, 0xdfffe, { { "u36.bin", 0, 0, 0x20000 }, { "u79.bin", 1, 0, 0x20000 } } },
		{ "isbc2861", 0x10000, 0xefffe,
		  { { "174894-001.bin", 0, 0, 0x8000 }, { "174894-002.bin", 1, 0, 0x8000 },
		    { "174894-003.bin", 0, 0x8000, 0x8000 }, { "174894-004.bin", 1, 0x8000, 0x8000 } } },
	};
	for (const board &b : boards)
	{
		SCOPED_TRACE(b.system);
		const std::vector<uint8_t> image = sys_assemble(ASM_X86_16, x86_signature_source(b.size, b.ram_top));
		// The halves are cut at fixed offsets, so an image of another size would put the code in
		// the wrong files.
		ASSERT_EQ(image.size(), b.size);
		sys_setup how;
		for (const half &h : b.halves)
			how.roms[h.file] = rom_lane(image, h.lane, 2, h.from, h.length);
		sys_machine m(b.system, how);
		m.run_frames(3);
		const auto byte = [&](offs_t a) { return memory_read_byte_16le(m.program(), a); };
		EXPECT_EQ(byte(0x400), 'O');
		EXPECT_EQ(byte(0x401), 'K');
		// The word is little-endian: 0x34 at 0x402 and 0x12 at 0x403 make 0x1234.
		EXPECT_EQ(byte(0x402) | byte(0x403) << 8, 0x1234) << "the last word of RAM";
		// past the RAM: the ROM where it follows at once, else nothing
		EXPECT_EQ(byte(b.ram_top + 2), b.ram_top + 2 == 0x100000 - b.size ? image[0] : 0xff);
	}
}

// Where each 8-bit board starts: only a start at its monitor reaches the code.
TEST(IntelBoards, EightBitBoardsStartInTheirMonitors)
{
	// One board and what its program should find. ram is where the results go: 'O', 'K', then the
	// bytes seen at probe and probe2, which must equal want2 and want3. second_file is null where
	// a single ROM is enough.
	struct board
	{
		const char *system;
		asm_target target;
		const char *file;
		uint32_t org;
		size_t size;
		unsigned ram, probe, probe2;
		uint8_t want2, want3;
		const char *second_file;
	};
	// The probes sit at the edges of the memory map. The ipc's 0xf7ff is the last byte of a ROM of
	// 0x1000 bytes at 0xe800, so it reads the 0xee marker, and 0xf800 just after it reads 0xff.
	// The ipds's 0x0800 is its first RAM byte, which by then holds the 'O'.
	const board boards[] = {
		{ "sdk85", ASM_8080, "sdk85.a14", 0x0000, 0x800, 0x1800, 0x0800, 0x3000, 0xff, 0xff, nullptr },
		{ "ipb", ASM_8080, "ipb_e8_v1.3.bin", 0xe800, 0x800, 0x0100, 0xf800, 0xe000, 0xa5, 0xff, "ipb_f8_v1.3.bin" },
		{ "ipc", ASM_8080, "ipc_u82_v1.3_104584-001.bin", 0xe800, 0x1000, 0x0100, 0xf7ff, 0xf800, 0xee, 0xff, nullptr },
		{ "ipds", ASM_8080, "164180.bin", 0x0000, 0x800, 0x0800, 0x07ff, 0x0800, 0xee, 'O', nullptr },
	};
	for (const board &b : boards)
	{
		SCOPED_TRACE(b.system);
		// The origin goes in twice, as a directive in the source and as an argument to the
		// assembler. to_string writes it in decimal, so 0xe800 becomes "org 59392".
		std::vector<uint8_t> rom = sys_assemble(b.target, "        org " + std::to_string(b.org) + "\n" +
		                                                      i8080_signature_source(b.ram, b.probe, b.probe2),
		                                        b.org);
		ASSERT_FALSE(rom.empty());
		// The program is filled up to the ROM's size with 0xff, and then the last byte becomes
		// 0xee. Marking before the resize would leave the marker at the end of the code instead of
		// the end of the ROM.
		rom.resize(b.size, 0xff);
		rom.back() = 0xee;
		sys_setup how;
		how.roms = { { b.file, rom } };
		// The ipb's second ROM holds nothing but 0xa5, so its probe at 0xf800 shows that the file
		// is mapped there.
		if (b.second_file != nullptr)
			how.roms[b.second_file] = std::vector<uint8_t>(0x800, 0xa5);
		sys_machine m(b.system, how);
		m.run_frames(3);
		const auto byte = [&](offs_t a) { return memory_read_byte_8le(m.program(), a); };
		EXPECT_EQ(byte(b.ram), 'O');
		EXPECT_EQ(byte(b.ram + 1), 'K');
		EXPECT_EQ(byte(b.ram + 2), b.want2);
		EXPECT_EQ(byte(b.ram + 3), b.want3);
	}
}

TEST(Basic52, ExternalDataSpaceAndThe8255)
{
	struct board
	{
		const char *system, *bios, *file;
	};
	for (const board &b : { board{ "basic52", "v131", "mcs-51-131.bin" }, board{ "basic31", "v12a", "mcs-51-12a.bin" } })
	{
		SCOPED_TRACE(b.system);
		sys_setup how;
		how.options = { { "bios", b.bios } };
		how.roms = { { b.file, sys_assemble(ASM_AS31, basic52_source()) } };
		sys_machine m(b.system, how);
		m.run_frames(2);
		// The 8051 family keeps code and external data apart, and here the external data is the
		// CPU's I/O space. The program's results must be read from there, not from m.program().
		address_space *external = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
		const auto byte = [&](offs_t a) { return memory_read_byte_8le(external, a); };
		// The other bytes mean nothing until the program has stored 0x55 at address 0, so this one
		// is an ASSERT.
		ASSERT_EQ(byte(0x0000), 0x55) << "the program did not finish";
		EXPECT_EQ(byte(0x0001), 0x5a) << "port A's latch";
		EXPECT_EQ(byte(0x7fff), 0xff) << "the ROM at 0x8000";
		running_device *term = machine_find_device(m, TERMINAL_TAG);
		ASSERT_NE(term, nullptr);
		EXPECT_EQ(terminal_char_at(term, 0, 0), ' ');
	}
}

/* ----- iSBC 86/12A ----- */

std::string terminal_row(sys_machine &m, int row, int n)
{
	running_device *term = machine_find_device(m, TERMINAL_TAG);
	std::string s;
	// Cells are read from column 0 with the blanks kept, so n must equal the length of the
	// expected text: 15 for "ISBC 86 MONITOR".
	for (int x = 0; x < n; x++)
		s += char(terminal_char_at(term, x, row));
	return s;
}

TEST(Isbc86, TerminalPortsHandOverAKeyOnce)
{
	const std::vector<uint8_t> image = sys_assemble(ASM_X86_16, isbc86_terminal_source());
	ASSERT_EQ(image.size(), 0x4000u);
	sys_setup how;
	how.roms = { { "8612_2l.bin", rom_lane(image, 0, 2, 0, 0x2000) }, { "8612_2u.bin", rom_lane(image, 1, 2, 0, 0x2000) },
		         { "8612_3l.bin", rom_lane(image, 0, 2, 0x2000, 0x2000) },
		         { "8612_3u.bin", rom_lane(image, 1, 2, 0x2000, 0x2000) } };
	sys_machine m("isbc86", how);
	m.run_frames(5);
	const auto byte = [&](offs_t a) { return memory_read_byte_16le(m.program(), a); };
	EXPECT_EQ(terminal_row(m, 0, 15), "ISBC 86 MONITOR");
	// These two checks must come before the key press: the status byte shows no key waiting, and
	// 0x414 is still 0 because the program is held in its wait.
	EXPECT_EQ(byte(0x410), 1) << "no key: ready to send only";
	EXPECT_EQ(byte(0x414), 0x00) << "went on without a key";
	const sys_picture banner = sys_frame(m);
	EXPECT_NE(sys_picture_difference(banner, black(banner.width, banner.height)), "") << "the banner is not shown";

	// The key stays down for five frames so that the running machine can see it, and is then
	// released for five more before the results are read.
	m.press(ITEM_ID_Q);
	m.run_frames(5);
	m.press(ITEM_ID_Q, false);
	m.run_frames(5);
	ASSERT_EQ(byte(0x414), 0x55) << "the key never came";
	EXPECT_EQ(byte(0x411), 'q');
	// The status is back to 1, the value it had before the key, so reading the character has
	// cleared the key flag.
	EXPECT_EQ(byte(0x412), 1) << "read once, the key is gone";
	EXPECT_EQ(byte(0x413), 0);
	EXPECT_EQ(terminal_row(m, 1, 1), "q");
}

/* ----- iPDS ----- */

// Four 6-dot cells of ten lines (underline on line 9, which is also a
// blanked line): underlined 'A', underlined and reversed 'B', highlighted
// 'C' and 'D'. Each glyph line is 0x2A once inverted.
TEST(Ipds, CellsDrawTheirAttributesWithAThirdPen)
{
	sys_setup how;
	// The CPU does nothing but jump to itself, so it cannot disturb the 8275, which the test
	// programs directly. The character ROM is filled with the complement of 0x2a, 0xd5, because
	// the board inverts its output.
	how.roms = { { "164180.bin", sys_assemble(ASM_8080, "idle: jp idle\n") },
		         { "163642.bin", std::vector<uint8_t>(0x800, uint8_t(~0x2a)) } };
	sys_machine m("ipds", how);
	running_device *crtc = machine_find_device(m, "i8275");
	ASSERT_NE(crtc, nullptr);
	// Offset 1 takes the command and offset 0 its parameters, and the command has to come first,
	// as it decides what the parameters mean.
	const auto command = [&](uint8_t c, std::initializer_list<uint8_t> params) {
		i8275_w(crtc, 1, c);
		for (uint8_t p : params)
			i8275_w(crtc, 0, p);
	};
	command(0x00, { 0x03, 0x00, 0x99, 0x00 });   // 4 characters, 1 row, 10 lines, transparent attributes
	command(0x80, { 50, 50 });                   // the cursor off the screen
	command(0x20, {});                           // start the display
	m.run_frames(1);
	// Seven bytes fill only four cells, as transparent attribute codes take up no place on the
	// screen. 0xa0 sets underline, 0xb0 underline and reverse, 0x81 highlight alone. A code holds
	// until the next one, so 'D' is highlighted like 'C'.
	for (int b : { 0xa0, int('A'), 0xb0, int('B'), 0x81, int('C'), int('D') })
		i8275_dma_w(crtc, 0, uint8_t(b));
	m.run_frames(1);

	// Bit 5 is a cell's leftmost dot, so 0x2a lights dots 0, 2 and 4 of each six.
	const sys_picture want = sys_computed_picture(24, 10, [](int x, int y) {
		const int cell = x / 6, bit = 5 - x % 6;
		uint8_t d = (y == 0 || y == 9) ? 0x00 : 0x2a;   // lines 0 and 9 are blanked
		if (cell < 2 && y == 9)
			d = 0xff;   // the underline lights its line
		if (cell == 1)
			d = uint8_t(~d);
		return (d >> bit) & 1 ? 0xffffffu : 0u;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

} // namespace
