// test_vtech1.cpp - the Laser 110-310 and VZ on their records, through ROMs of
// our own assembled with pasmo: the RAM options and banks, the keyboard and
// latch, the speaker levels, the MC6847 text and graphics pictures, "vz"
// snapshots and quickloads, a "cas" tape read back by our ROM, and the floppy
// interface's track reads and write-back.
#include "systest.h"
#include "tempdir.h"
#include "vtechtape.h"
#include "vtech1rom.h"

#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "drux/video/m6847.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

sys_setup rom_setup(const std::string &system, const std::string &body, const char *ram = nullptr)
{
	sys_setup how;
	how.roms = vtech1_rom_files(system, sys_assemble(ASM_Z80, vtech1_rom_source(body), 0));
	if (ram != nullptr)
		how.options.push_back({ "ramsize", ram });
	return how;
}

TEST(Vtech1Records, ParentsAndFlags)
{
	const struct { const char *name, *parent; uint32_t flags; const char *description; } rows[] = {
		{ "laser110", "0", 0, "Laser 110" },           { "las110de", "laser110", 0, "Laser 110 (Germany)" },
		{ "laser200", "0", 0, "Laser 200" },           { "vz200de", "laser200", 0, "VZ-200 (Germany &amp; Netherlands)" },
		{ "fellow", "laser200", 0, "Fellow (Finland)" }, { "tx8000", "laser200", 0, "TX-8000 (UK)" },
		{ "laser210", "0", 0, "Laser 210" },           { "las210de", "laser210", 0, "Laser 210 (Germany)" },
		{ "vz200", "laser210", 0, "VZ-200 (Oceania)" }, { "laser310", "0", 0, "Laser 310" },
		{ "vz300", "laser310", 0, "VZ-300 (Oceania)" }, { "laser310h", "laser310", 0x8000, "Laser 310 (SHRG)" },
	};
	for (const auto &r : rows)
		sys_expect_record(r.name, r.parent, r.flags, { r.description });
	sys_expect_record("laser310", "0", 0, { "basic20", "basic21", "vtechv20.u12" });
	sys_expect_record("vz200de", "laser200", 0,
	                  { "<rom name=\"vtechv11.u09\" size=\"8192\" region=\"maincpu\" status=\"nodump\"",
	                    "<rom name=\"vtechv11.u10\" size=\"8192\" region=\"maincpu\" status=\"nodump\"" });
}

// The German VZ-200's ROMs are not dumped but are required: a missing one
// stops the start with the missing-files error, naming it as not dumped.
// (The program itself: the test machine would stand in for the file.)
TEST(Vtech1Records, AMissingVz200deRomStopsTheStart)
{
	const char *const files[] = { "vtechv11.u09", "vtechv11.u10" };
	for (const char *missing : files)
	{
		SCOPED_TRACE(missing);
		temp_dir dir;
		for (const char *file : files)
			if (file != missing)
			{
				ASSERT_TRUE(dir.write(std::string("roms/vz200de/") + file, std::string(0x2000, '\0')));
			}
		int status = 0;
		const std::string printed = outside_tool_output(
		    "cd '" + dir.path() + "' && '" DRUX_PROGRAM "' vz200de -rompath roms -video none -nosound -seconds_to_run 1 2>&1",
		    &status);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << printed;
		EXPECT_NE(printed.find(std::string(missing) + " NOT FOUND (NO GOOD DUMP KNOWN)\n"), std::string::npos)
		    << printed;
		EXPECT_NE(printed.find("required files are missing"), std::string::npos) << printed;
	}
}

/* ----- RAM and banks ----- */

// 0x5A written to each address and read back into 7E10 + i.
const offs_t probes[] = { 0x7800, 0x8000, 0x9000, 0xb800, 0xc000, 0xf000 };

std::string probe_body()
{
	std::string body;
	for (size_t i = 0; i < sizeof(probes) / sizeof(probes[0]); i++)
	{
		char text[160];
		std::snprintf(text, sizeof(text), "\tld a,05ah\n\tld (0%04xh),a\n\tld a,(0%04xh)\n\tld (0%04xh),a\n", probes[i],
		              probes[i], unsigned(0x7e10 + i));
		body += text;
	}
	return body;
}

TEST(Vtech1Memory, RamOptionsHoldOnlyTheirRanges)
{
	const struct { const char *system, *ram; bool holds[6]; } rows[] = {
		{ "laser110", "2K", { true, false, false, false, false, false } },
		{ "laser110", "18K", { true, true, true, true, false, false } },
		{ "laser110", "66K", { true, true, true, true, true, true } },
		{ "laser210", "6K", { true, true, false, false, false, false } },
		{ "laser210", "22K", { true, true, true, true, true, false } },
		{ "laser310", "16K", { true, true, true, false, false, false } },
		{ "laser310", "32K", { true, true, true, true, true, true } },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + " " + r.ram);
		sys_machine m(r.system, rom_setup(r.system, probe_body(), r.ram));
		m.run_frames(2);
		ASSERT_EQ(sys_peek(m, VTECH1_STATUS), 0);
		for (int i = 0; i < 6; i++)
			EXPECT_EQ(sys_peek(m, offs_t(0x7e10 + i)) == 0x5a, r.holds[i]) << std::hex << probes[i];
	}
}

TEST(Vtech1Memory, BankWritesOn66KAnd4098K)
{
	{
		sys_machine m("laser110", rom_setup("laser110", "", "66K"));
		m.run_frames(1);
		sys_out(m, 0x70, 3);
		EXPECT_EQ(memory_get_bank(m, "bank3"), 2);
		for (uint8_t data : { 0, 4, 200 })
		{
			sys_out(m, 0x70, data);
			EXPECT_EQ(memory_get_bank(m, "bank3"), 2) << int(data);
		}
	}
	sys_machine m("laser110", rom_setup("laser110", "", "4098K"));
	m.run_frames(1);
	for (int data : { 1, 4, 200, 255 })
	{
		sys_out(m, 0x70, uint8_t(data));
		EXPECT_EQ(memory_get_bank(m, "bank3"), data - 1);
	}
	// the entries are distinct 16 KB pages
	sys_out(m, 0x70, 1);
	sys_poke(m, 0xc000, 0x11);
	sys_out(m, 0x70, 255);
	sys_poke(m, 0xc000, 0x22);
	sys_out(m, 0x70, 1);
	EXPECT_EQ(sys_peek(m, 0xc000), 0x11);
}

/* ----- keyboard ----- */

const char *const keyboard_body = R"(
	xor a
	ld (status),a
scan	ld a,(068feh)
	ld (07e30h),a
	ld a,(06800h)
	ld (07e31h),a
	ld a,(06fffh)
	ld (07e32h),a
	jr scan
)";

TEST(Vtech1Keyboard, AddressLinesSelectRows)
{
	const struct { const char *name; std::vector<input_item_id> keys; uint8_t row0, all; } rows[] = {
		{ "nothing", {}, 0x3f, 0x3f },
		{ "R, row 0 bit 5", { ITEM_ID_R }, 0x1f, 0x1f },
		{ "A, row 1 bit 4", { ITEM_ID_A }, 0x3f, 0x2f },
		{ "H and T", { ITEM_ID_H, ITEM_ID_T }, 0x3e, 0x3e },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("laser200", rom_setup("laser200", keyboard_body));
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(3);
		EXPECT_EQ(sys_peek(m, 0x7e30) & 0x3f, r.row0);
		EXPECT_EQ(sys_peek(m, 0x7e31) & 0x3f, r.all);
		EXPECT_EQ(sys_peek(m, 0x7e32) & 0x7f, 0x3f);   // no row; no tape signal
	}
}

TEST(Vtech1Keyboard, NoRowReadsTheFieldSyncInBit7)
{
	sys_machine m("laser200", rom_setup("laser200", ""));
	m.run_frames(1);
	int high = 0, low = 0;
	for (int step = 0; step < 200; step++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));   // 0.1 ms: two fields
		const uint8_t b = sys_peek(m, 0x6fff);
		EXPECT_EQ(b & 0x7f, 0x3f);
		(b & 0x80 ? high : low)++;
	}
	// both levels of the sync come through
	EXPECT_GT(high, 5);
	EXPECT_GT(low, 5);
}

// The Z80's interrupt line follows the MC6847's field sync: raised while FS
// is high (the end of the field), clear through the picture.
TEST(Vtech1Video, InterruptLineFollowsTheFieldSync)
{
	sys_machine m("laser200", rom_setup("laser200", ""));
	m.run_frames(1);
	running_device *mc6847 = machine_find_device(m, "mc6847");
	ASSERT_NE(mc6847, nullptr);
	int high = 0, low = 0;
	for (int step = 0; step < 400; step++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
		const int fs = m6847_get_fs(mc6847);
		const int irq = int(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + INPUT_LINE_IRQ0));
		EXPECT_EQ(irq != CLEAR_LINE, fs != 0) << "step " << step;
		(fs ? high : low)++;
	}
	EXPECT_GT(high, 5);
	EXPECT_GT(low, high) << "the sync is the shorter part of the field";
}

/* ----- speaker ----- */

TEST(Vtech1Sound, LatchBitsZeroAndFiveGiveFourLevels)
{
	// the latch toggled between two values; levels 1 and 3 are both silent
	const struct { uint8_t a, b; bool tone; } rows[] = {
		{ 0x00, 0x20, true }, { 0x00, 0x21, true }, { 0x01, 0x21, false }, { 0x00, 0x00, false },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.b));
		char body[400];
		std::snprintf(body, sizeof(body), R"(
	xor a
	ld (status),a
tone	ld a,0%02xh
	ld (06800h),a
	call delay
	ld a,0%02xh
	ld (06800h),a
	call delay
	jr tone
delay	ld b,0
wait	djnz wait
	ret
)", r.a, r.b);
		sys_setup how = rom_setup("laser200", body);
		how.record = true;
		sys_machine m("laser200", how);
		m.run_frames(25);
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		ASSERT_GT(left.size(), 10000u);
		const double level = sys_tone_level(left, 4800);
		if (r.tone)
		{
			EXPECT_GT(level, 1000.0);
			// two 256-loop delays of 13 cycles a turn, with the loop's own code
			EXPECT_GT(sys_tone_frequency(left, int(m.sample_rate()), 4800), 400.0);
		}
		else
			EXPECT_LT(level, 50.0);
	}
}

/* ----- the pictures ----- */

uint32_t argb(uint32_t rgb) { return 0xff000000u | rgb; }

// Spaces, inverse spaces and SG4 blocks of colours 0-3 in video RAM, text mode.
const char *const text_body = R"(
	ld hl,07000h
	ld bc,0200h
fill	ld a,l
	rrca
	jr c,sg
	ld a,l
	and 2
	jr z,spc
	ld a,060h
	jr put
spc	ld a,020h
	jr put
sg	ld a,l
	rrca
	and 03fh
	or 080h
put	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
	xor a
	ld (06800h),a
)";

const uint32_t colours[8] = { 0x00ff00, 0xffff00, 0x0000ff, 0xff0000, 0xffffff, 0x00ffff, 0xff00ff, 0xff8000 };

uint32_t text_pixel(const std::vector<uint8_t> &vram, int x, int y)
{
	const int row = y + 1 - 25;
	if (row < 0 || row >= 192 || x < 32 || x >= 288)
		return argb(0x000000);
	const int px = x - 32;
	const uint8_t b = vram[size_t((row / 12) * 32 + px / 8)];
	if (b & 0x80)
	{
		const int bit = (row % 12) < 6 ? ((px % 8) < 4 ? 3 : 2) : ((px % 8) < 4 ? 1 : 0);
		return argb((b >> bit) & 1 ? colours[(b >> 4) & 7] : 0x000000);
	}
	return argb(b == 0x60 ? 0x00ff00 : 0x004000);
}

// CG2: 128 x 64 in four colours, three lines a row.
const char *const graphics_body = R"(
	ld hl,07000h
	ld bc,0800h
fill	ld a,l
	xor h
	add a,c
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
	ld a,08h
	ld (06800h),a
)";

uint32_t graphics_pixel(const std::vector<uint8_t> &vram, int x, int y)
{
	const int row = y + 1 - 25;
	if (row < 0 || row >= 192 || x < 32 || x >= 288)
		return argb(colours[0]);
	const int px = x - 32;
	const uint8_t b = vram[size_t((row / 3) * 32 + px / 8)];
	return argb(colours[(b >> (6 - 2 * ((px % 8) / 2))) & 3]);
}

TEST(Vtech1Video, TextAndGraphicsScreensAreTheMc6847Pictures)
{
	const struct { const char *name, *body; uint32_t (*pixel)(const std::vector<uint8_t> &, int, int); } rows[] = {
		{ "text", text_body, text_pixel }, { "graphics", graphics_body, graphics_pixel }
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("laser310", rom_setup("laser310", r.body));
		m.run_frames(10);
		ASSERT_EQ(sys_peek(m, VTECH1_STATUS), 0);
		std::vector<uint8_t> vram(0x800);
		for (offs_t a = 0; a < 0x800; a++)
			vram[a] = sys_peek(m, 0x7000 + a);
		const sys_picture got = sys_frame(m);
		ASSERT_FALSE(got.pixels.empty());
		const sys_picture want = sys_computed_picture(got.width, got.height, [&](int x, int y) { return r.pixel(vram, x, y); });
		EXPECT_EQ(sys_picture_difference(got, want), "");
	}
}

TEST(Vtech1Video, FinalPngOfTheRunner)
{
	temp_dir dir;
	// the status waits three frames, so that the last one shows the mode
	const std::string body = std::string(graphics_body) + R"(
	ld bc,9000
hold	dec bc
	ld a,b
	or c
	jr nz,hold
)";
	for (const auto &file : vtech1_rom_files("laser310", sys_assemble(ASM_Z80, vtech1_rom_source(body), 0)))
		dir.write("laser310/" + file.first, std::string(file.second.begin(), file.second.end()));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "laser310 -rompath . -frames 10 -status 7e00 -png f.png"));
	const sys_picture got = sys_png_picture(dir.path() + "/f.png");
	ASSERT_FALSE(got.pixels.empty());
	EXPECT_EQ(got.width, 320);
	// the video RAM the fill leaves: L xor H plus the count left
	std::vector<uint8_t> vram(0x800);
	for (unsigned i = 0; i < 0x800; i++)
		vram[i] = uint8_t((((0x7000 + i) & 0xff) ^ ((0x7000 + i) >> 8)) + ((0x800 - i) & 0xff));
	const sys_picture want = sys_computed_picture(got.width, got.height, [&](int x, int y) { return graphics_pixel(vram, x, y); });
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

/* ----- snapshots and quickloads ----- */

std::string vz_file(uint8_t type, uint16_t start, const std::string &program, const char *name = "PROGRAM")
{
	std::string file = "VZF0";
	std::string n(name);
	n.resize(16, '\0');
	file += n;
	file += '\0';
	file += char(type);
	file += char(start & 0xff);
	file += char(start >> 8);
	return file + program;
}

// The file mounted on the snapshot slot of a running machine and 0.6 s run.
void load_vz(sys_machine &m, const std::string &file)
{
	std::ofstream(m.path("p.vz"), std::ios::binary) << file;
	running_device *image = machine_find_device(m, "snapshot");
	ASSERT_NE(image, nullptr);
	ASSERT_EQ(image_load_existing(image, m.path("p.vz").c_str()), 0) << image_error(image);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10 * 6));
}

uint64_t pc_of(sys_machine &m) { return device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC); }

uint16_t word(sys_machine &m, offs_t a) { return uint16_t(sys_peek(m, a) | (sys_peek(m, a + 1) << 8)); }

TEST(Vtech1Snapshot, BasicAndMachineCode)
{
	{
		// 24 bytes: nothing loaded, every end pointer at the start, the PC left alone
		sys_machine m("laser310", rom_setup("laser310", ""));
		m.run_frames(2);
		load_vz(m, vz_file(0xf0, 0x7ae9, ""));
		EXPECT_EQ(word(m, 0x78a4), 0x7ae9);
		for (offs_t a : { 0x78f9, 0x78fb, 0x78fd })
			EXPECT_EQ(word(m, a), 0x7ae9);
		EXPECT_LT(pc_of(m), 0x4000u);
	}
	{
		sys_machine m("laser310", rom_setup("laser310", ""));
		m.run_frames(2);
		load_vz(m, vz_file(0xf0, 0x7ae9, "\x11\x22\x33\x44"));
		EXPECT_EQ(sys_peek(m, 0x7aec), 0x44);
		EXPECT_EQ(word(m, 0x78fd), 0x7aed);
		EXPECT_LT(pc_of(m), 0x4000u);
		EXPECT_NE(std::string(ui_popup_text()).find(" PROGRAM (B)\nsize=0004 : start=7AE9 : end=7AED"), std::string::npos)
			<< ui_popup_text();
	}
	{
		// ld a,77h; ld (7E50h),a; jr $
		sys_machine m("laser310", rom_setup("laser310", ""));
		m.run_frames(2);
		load_vz(m, vz_file(0xf1, 0x8000, std::string("\x3e\x77\x32\x50\x7e\x18\xfe", 7)));
		EXPECT_EQ(sys_peek(m, 0x7e50), 0x77);
		EXPECT_EQ(word(m, 0x788e), 0x8000);
		EXPECT_EQ(pc_of(m), 0x8005u);
	}
}

TEST(Vtech1Snapshot, RefusedFiles)
{
	const struct { const char *what, *ram; std::string file; const char *message; } rows[] = {
		{ "type F2", "16K", vz_file(0xf2, 0x7ae9, "ab"), "Snapshot format not supported." },
		{ "longer than the RAM", "16K", vz_file(0xf0, 0x7800, std::string(0x4001, 'x'), "BIG"),
		  "SNAPLOAD: BIG\nInsufficient RAM - need 4001" },
		{ "below the RAM", "16K", vz_file(0xf1, 0x7000, "abcd", "LOW"), "SNAPLOAD: LOW\nInsufficient RAM - need 0004" },
		{ "past the RAM's end", "16K", vz_file(0xf0, 0xb700, std::string(0x200, 'x'), "END"),
		  "SNAPLOAD: END\nInsufficient RAM - need 0200" },
		{ "shorter than its header", "16K", std::string("VZF0short"), "Snapshot is shorter than its 24-byte header." },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.what);
		sys_machine m("laser310", rom_setup("laser310", "", r.ram));
		m.run_frames(2);
		for (offs_t a = 0x7800; a < 0xb800; a++)
			sys_poke(m, a, 0);
		sys_poke(m, VTECH1_STATUS, 0);
		load_vz(m, r.file);
		EXPECT_NE(std::string(ui_popup_text()).find(r.message), std::string::npos) << ui_popup_text();
		EXPECT_LT(pc_of(m), 0x4000u);
		size_t written = 0;
		for (offs_t a = 0x7800; a < 0xb800; a++)
			written += sys_peek(m, a) != 0 && a != 0x7e01 && a != 0x7e02 && a != 0x7e03;
		EXPECT_LE(written, std::string(r.what) == "type F2" ? 2u : 0u);
	}
}

// A Z80 binary quickload of the bytes at start, executed at exec.
std::string z80bin(uint16_t exec, uint16_t start, const std::string &data)
{
	std::string file = std::string(7, '\0') + "PRG" + '\x1a';
	const uint16_t end = uint16_t(start + data.size() - 1);
	for (uint16_t v : { exec, start, end })
	{
		file += char(v & 0xff);
		file += char(v >> 8);
	}
	return file + data;
}

TEST(Vtech1Quickload, BasicStubWithAndWithoutAutorun)
{
	// our ROM's routine at 36CF marks that the stub jumped there
	const std::string body = R"(
	xor a
	ld (status),a
	jr $
	org 036cfh
	ld a,042h
	ld (07e60h),a
	jr $
)";
	for (int autorun : { 1, 0 })
	{
		SCOPED_TRACE(autorun);
		sys_machine m("laser310", rom_setup("laser310", body));
		ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x01, uint32_t(autorun)));
		m.run_frames(2);
		std::ofstream(m.path("p.bin"), std::ios::binary) << z80bin(0x7ae9, 0x7ae9, "\x01\x02\x03\x04");
		running_device *image = machine_find_device(m, "quickload");
		ASSERT_NE(image, nullptr);
		ASSERT_EQ(image_load_existing(image, m.path("p.bin").c_str()), 0) << image_error(image);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10 * 6));
		EXPECT_EQ(sys_peek(m, 0x7929), autorun ? 0xf6 : 0xb6);
		EXPECT_EQ(sys_peek(m, 0x791e), 0xe5);
		EXPECT_EQ(word(m, 0x791c), 0x7aed);
		EXPECT_EQ(word(m, 0x78f9), 0x7aed);
		EXPECT_EQ(sys_peek(m, 0x7e60), 0x42);
	}
}

/* ----- cassette ----- */

TEST(Vtech1Cassette, OurRomReadsACasFileBack)
{
	// a 1 is H L H L H L, a 0 H L H H L L: the ROM times the third high run
	const std::string bytes = std::string("\x5a\xc3\x00\xff\x81", 5);
	const std::string body = vtech_tape_reader(5, 0x7e70, 0x6fff, 0x40, true, 40);
	sys_setup how = rom_setup("laser200", body);
	how.media.push_back({ "cassette", "t.cas", bytes });
	sys_machine m("laser200", how);
	m.run_frames(150);
	ASSERT_EQ(sys_peek(m, VTECH1_STATUS), 0);
	for (size_t i = 0; i < bytes.size(); i++)
		EXPECT_EQ(sys_peek(m, offs_t(0x7e70 + i)), uint8_t(bytes[i])) << i;
}

/* ----- floppy interface ----- */

class Vtech1Floppy : public ::testing::Test
{
protected:
	std::unique_ptr<sys_machine> m;
	std::string image;

	void boot(size_t size)
	{
		image.assign(size, '\0');
		for (size_t i = 0; i < size; i++)
			image[i] = char(i / 2480 * 7 + i % 251);
		sys_setup how = rom_setup("laser310", "");
		how.media.push_back({ "flop1", "d.dsk", image });
		m.reset(new sys_machine("laser310", how));
		m->run_frames(1);
		control(0x50 | 1);   // drive 0, phase 0: the track at 80 is read
	}
	void control(uint8_t data) { sys_out(*m, 0x10, data); }
	// The gate opened, each bit a clock transition and, for a 1, a data
	// transition, then the gate closed.
	void write_bytes(const std::vector<uint8_t> &bytes)
	{
		uint8_t level = m_level;
		control(uint8_t(0x10 | level));
		for (uint8_t b : bytes)
			for (int bit = 7; bit >= 0; bit--)
			{
				level ^= 0x20;
				control(uint8_t(0x10 | level));
				if ((b >> bit) & 1)
					level ^= 0x20;
				control(uint8_t(0x10 | level));
			}
		control(uint8_t(0x50 | level));
		m_level = level;
	}
	std::string image_now()
	{
		std::ifstream in(m->path("d.dsk"), std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
	uint8_t m_level = 0;
	// The byte the serialiser shifts out: a status poll, then eight data
	// reads. After a track read the first one is the byte loaded before it.
	uint8_t next_byte()
	{
		sys_in(*m, 0x12);
		uint8_t b = 0;
		for (int i = 0; i < 8; i++)
			b = sys_in(*m, 0x11);
		return b;
	}
	// The stepper one phase back (out) or on (in); the head's half track.
	int phase = 0, position = 80;
	void step_out()
	{
		phase = (phase + 3) & 3;
		control(uint8_t(0x50 | (1 << phase)));
		position -= position > 0;
	}
	void step_in()
	{
		phase = (phase + 1) & 3;
		control(uint8_t(0x50 | (1 << phase)));
		position += position < 80;
	}
	void step_to(int target)
	{
		while (position > target)
			step_out();
	}
};

TEST_F(Vtech1Floppy, TracksReadAtTheirOffsets)
{
	boot(40 * 2480);
	EXPECT_EQ(sys_in(*m, 0x13), 0x00);   // writable
	step_to(10);                         // track 5
	next_byte();
	EXPECT_EQ(next_byte(), uint8_t(image[5 * 2480]));
	EXPECT_EQ(next_byte(), uint8_t(image[5 * 2480 + 1]));
	// a data read without a status poll repeats
	const uint8_t again = sys_in(*m, 0x11);
	EXPECT_EQ(sys_in(*m, 0x11), again);
}

TEST_F(Vtech1Floppy, OddHalfTrackReadsNothingAndTheLimitsReread)
{
	boot(41 * 2480);
	// stepping in at 80 reads the track at 80 again
	next_byte();
	next_byte();
	step_in();
	next_byte();
	EXPECT_EQ(next_byte(), uint8_t(image[40 * 2480]));
	// out to 10 (track 5), two bytes, then 9: the buffer runs on
	step_to(10);
	next_byte();
	EXPECT_EQ(next_byte(), uint8_t(image[5 * 2480]));
	step_out();
	next_byte();
	EXPECT_EQ(next_byte(), uint8_t(image[5 * 2480 + 2]));
	step_out();   // 8: track 4
	next_byte();
	EXPECT_EQ(next_byte(), uint8_t(image[4 * 2480]));
	// out at 0 reads track 0 again
	step_to(0);
	next_byte();
	next_byte();
	next_byte();
	step_out();
	EXPECT_EQ(position, 0);
	next_byte();
	EXPECT_EQ(next_byte(), uint8_t(image[0]));
}

// A short track is said once, however often the head comes back to it.
TEST_F(Vtech1Floppy, TrackPastTheImageEndReadsZeros)
{
	boot(2480 + 100);   // one track and a bit
	step_to(2);         // track 1: 100 bytes, then zeros
	next_byte();
	EXPECT_EQ(next_byte(), uint8_t(image[2480]));
	for (int i = 1; i < 100; i++)
		next_byte();
	EXPECT_EQ(next_byte(), 0);
	for (int i = 0; i < 2; i++)
		step_in();
	step_to(2);
	const std::string log = m->log();
	const size_t at = log.find("track 1.0 holds only 100 of 2480 bytes\n");
	EXPECT_NE(at, std::string::npos) << log;
	EXPECT_EQ(log.find("track 1.0", at + 1), std::string::npos) << log;
	const size_t two = log.find("track 2.0 holds only 0 of 2480 bytes\n");
	EXPECT_NE(two, std::string::npos) << log;
	EXPECT_EQ(log.find("track 2.0", two + 1), std::string::npos) << log;
}

TEST_F(Vtech1Floppy, WrittenBytesReachTheImageWhenTheGateCloses)
{
	boot(40 * 2480);
	step_to(0);
	write_bytes({ 0xa5, 0x3c });
	const std::string back = image_now();
	ASSERT_EQ(back.size(), image.size());
	EXPECT_EQ(uint8_t(back[0]), 0xa5);
	EXPECT_EQ(uint8_t(back[1]), 0x3c);
	EXPECT_EQ(back.substr(2), image.substr(2));
}

TEST_F(Vtech1Floppy, WriteWrappingTheBufferStaysInsideIt)
{
	boot(40 * 2480);
	step_to(0);
	for (int i = 0; i < 3170; i++)   // each loads the byte at the offset and moves on
		next_byte();
	// four bytes from buffer offset 3170: two to its end, two wrapped to 0
	write_bytes({ 0x11, 0x22, 0x33, 0x44 });
	std::string want = image;
	want[3170] = '\x11';
	want[3171] = '\x22';
	want[0] = '\x33';
	want[1] = '\x44';
	const std::string back = image_now();
	ASSERT_EQ(back.size(), want.size());
	size_t differ = 0;
	for (size_t i = 0; i < want.size(); i++)
		differ += back[i] != want[i];
	EXPECT_EQ(differ, 0u);
	EXPECT_EQ(uint8_t(back[3170]), 0x11);
	EXPECT_EQ(uint8_t(back[1]), 0x44);
}

} // namespace

namespace {

/* ----- bad input ----- */

TEST(Vtech1BadInput, CartridgeSizes)
{
	const struct { size_t size; const char *refusal; } rows[] = {
		{ 0x100, nullptr }, { 0x27ff, nullptr }, { 0, "The cartridge is empty" }, { 0x2800, "Unsupported cartridge size" },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.size);
		std::string cart(r.size, '\0');
		for (size_t i = 0; i < r.size; i++)
			cart[i] = char(i * 13 + 1);
		sys_setup how = rom_setup("laser310", "");
		how.media.push_back({ "cart", "c.rom", cart });
		if (r.refusal != nullptr)
		{
			testing::internal::CaptureStderr();
			EXPECT_THROW(sys_machine("laser310", how), std::exception);
			const std::string printed = testing::internal::GetCapturedStderr();
			EXPECT_NE(printed.find(r.refusal), std::string::npos) << printed;
			continue;
		}
		sys_machine m("laser310", how);
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0x4000), uint8_t(cart[0]));
		EXPECT_EQ(sys_peek(m, offs_t(0x4000 + r.size - 1)), uint8_t(cart[r.size - 1]));
	}
}

} // namespace

namespace {

TEST(Vtech1Shrg, VideoBanksOf2KOverTheBlockOf8K)
{
	sys_machine m("laser310h", rom_setup("laser310h", ""));
	m.run_frames(1);
	for (uint8_t data : { 0x00, 0x01, 0x06, 0x03 })
	{
		sys_out(m, 0xd0, data);
		EXPECT_EQ(memory_get_bank(m, "bank4"), data & 3);
		sys_poke(m, 0x7000, uint8_t(0x40 + (data & 3)));
	}
	for (int bank = 0; bank < 4; bank++)
	{
		sys_out(m, 0xd0, uint8_t(bank));
		EXPECT_EQ(sys_peek(m, 0x7000), 0x40 + bank);
	}
}

} // namespace

namespace {

TEST(Vtech1Snapshot, StartUpLoadsComeHalfASecondIn)
{
	// ld a,77h; ld (7E50h),a; jr $
	const std::string program("\x3e\x77\x32\x50\x7e\x18\xfe", 7);
	const struct { const char *slot, *file; std::string bytes; } rows[] = {
		{ "dump", "p.vz", vz_file(0xf1, 0x8000, program) },
		{ "quik", "p.bin", z80bin(0x8000, 0x8000, program) },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.slot);
		sys_setup how = rom_setup("laser310", "");
		how.media.push_back({ r.slot, r.file, r.bytes });
		sys_machine m("laser310", how);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10 * 4));
		EXPECT_NE(sys_peek(m, 0x7e50), 0x77);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10 * 2));
		EXPECT_EQ(sys_peek(m, 0x7e50), 0x77);
	}
}

} // namespace
