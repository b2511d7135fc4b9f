// The Microbee family: records and ROM sets, the reset's 4 us of ROM at
// 0000, the ROM pack and network ROM banks, the "com" and "mwb" quickloads
// (with their refusals), the 6545's registers and the keyboard on its
// light-pen input, and the monochrome and colour screens. No Microbee ROM
// is free: the machines boot ROMs of ours (tests/support/mbeerom.h),
// assembled here with pasmo.
#include "systest.h"
#include "mbeerom.h"

#include "drux/drivers/mbee.h"
#include "emu/driver.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

struct model
{
	const char *name;
	const char *boot;     // the boot ROM's file
	uint16_t    org, sp;
	bool        colour;
	size_t      pad;      // bytes before the code in its file
};

const model kModels[] = {
	{ "mbee", "bas510a.ic25", 0x8000, 0x3ff0, false, 0 },   { "mbeeic", "bas522a.rom", 0x8000, 0x7ff0, true, 0 },
	{ "mbeepc", "bas522a.rom", 0x8000, 0x7ff0, true, 0 },   { "mbeepc85", "bas525a.rom", 0x8000, 0x7ff0, true, 0 },
	{ "mbeeppc", "bas529a.rom", 0x8000, 0x7ff0, true, 0 },  { "mbee56", "56kb.rom", 0xe000, 0xdff0, true, 0 },
	{ "mbee64", "rom1.bin", 0xe000, 0xdff0, true, 0x100 },
};

const model &model_named(const std::string &name)
{
	for (const model &m : kModels)
		if (name == m.name)
			return m;
	return kModels[0];
}

// The boot ROM, character ROM and PROM of ours for the system; empty when
// pasmo fails.
rom_files mbee_roms(const std::string &system)
{
	const model &m = model_named(system);
	std::vector<uint8_t> boot = sys_assemble(ASM_Z80, mbeerom::boot_source(m.org, m.sp, m.colour), m.org);
	if (boot.empty())
		return {};
	boot.insert(boot.begin(), m.pad, 0);
	rom_files roms = { { m.boot, boot } };
	if (m.colour)
	{
		roms["charrom.bin"] = mbeerom::char_rom(0x1000);
		roms["82s123.ic7"] = mbeerom::colour_prom();
	}
	else
		roms["charrom.ic13"] = mbeerom::char_rom(0x800);
	return roms;
}

#define BOOT_MBEE(m, system, ...)                                  \
	rom_files roms_ = mbee_roms(system);                           \
	if (roms_.empty())                                             \
		FAIL() << "our Z80 program did not assemble";              \
	sys_setup how_;                                                \
	__VA_ARGS__;                                                   \
	for (const auto &r_ : roms_)                                   \
		how_.roms.insert(r_);                                      \
	sys_machine m(system, how_)

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(io(m), port, data); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
uint16_t peek16(sys_machine &m, offs_t a) { return uint16_t(peek(m, a) | (peek(m, a + 1) << 8)); }
mbee_state *state(sys_machine &m) { return mbee_get_state(m); }
void crtc_w(sys_machine &m, uint8_t index, uint8_t data)
{
	out(m, 0x0c, index);
	out(m, 0x0d, data);
}
uint8_t crtc_r(sys_machine &m, uint8_t index)
{
	out(m, 0x0c, index);
	return in(m, 0x0d);
}
attotime usec(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * n); }

/* ----- records ----- */

TEST(MbeeRecords, SevenModelsWithTheirRomSetsAndFlags)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; uint32_t flags; const char *file; } cases[] = {
		{ "mbee",     "0",    "Microbee 16 Standard",              "1982", 0,                "bas510d.ic30" },
		{ "mbeeic",   "mbee", "Microbee 32 IC",                    "1982", 0,                "wbee12.rom" },
		{ "mbeepc",   "mbee", "Microbee 32 Personal Communicator", "1982", 0,                "telcom31.rom" },
		{ "mbeepc85", "mbee", "Microbee 32 PC85",                  "1985", 0,                "shell.rom" },
		{ "mbeeppc",  "mbee", "Microbee 32 Premium PC85",          "1985", GAME_NOT_WORKING, "bas529a.rom" },
		{ "mbee56",   "mbee", "Microbee 56k",                      "1986", 0,                "56kb.rom" },
		{ "mbee64",   "mbee", "Microbee 64k",                      "1986", GAME_NOT_WORKING, "rom1.bin" },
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
		EXPECT_STREQ(driver->manufacturer, "Applied Technology");
		EXPECT_EQ(driver->flags, c.flags);
		bool found = false;
		for (const sys_rom_file &f : sys_rom_set(driver))
			found = found || f.name == c.file;
		EXPECT_TRUE(found) << c.file;
	}
}

TEST(MbeeRecords, ValidateAndListWellFormedXml)
{
	EXPECT_EQ(std::system("'" DRUX_PROGRAM "' -validate >/dev/null 2>&1"), 0);
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	for (const char *system : { "mbee", "mbeeic", "mbeepc", "mbeepc85", "mbeeppc", "mbee56", "mbee64", "lynx48k",
	                            "lynx96k", "lynx128k" })
	{
		SCOPED_TRACE(system);
		int status = 0;
		const std::string xml = outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + system + " 2>&1", &status);
		EXPECT_EQ(status, 0);
		temp_dir dir;
		ASSERT_TRUE(dir.write("list.xml", xml));
		EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/list.xml' >/dev/null 2>&1").c_str()), 0);
		EXPECT_NE(xml.find("<chip type=\"cpu\" tag=\"maincpu\""), std::string::npos);
	}
}

/* ----- reset and banks ----- */

// Every model boots our ROM through 0000, reaches its idle loop and counts
// frames from the PIO's port B; 0000 is RAM 4 us after the reset.
TEST(MbeeReset, RomAtZeroForFourMicrosecondsThenRam)
{
	for (const model &md : kModels)
	{
		SCOPED_TRACE(md.name);
		BOOT_MBEE(m, md.name);
		EXPECT_EQ(peek(m, 0x0000), 0xc3) << "the boot ROM's jump";
		EXPECT_EQ(peek16(m, 0x0001), md.org + 3);
		m.run_for(usec(3));
		EXPECT_EQ(peek(m, 0x0000), 0xc3);
		m.run_for(usec(2));
		EXPECT_EQ(peek(m, 0x0000), memory_region_base(m, "maincpu")[0]) << "RAM";
		EXPECT_NE(peek(m, 0x0000), 0xc3);
		m.run_frames(10);
		EXPECT_EQ(peek(m, mbeerom::kStatus), 0x80);
		EXPECT_GE(peek16(m, mbeerom::kFrames), 3) << "frames seen on PIO port B bit 7";
		m.harness().reset();
		EXPECT_EQ(peek(m, 0x0000), 0xc3) << "a reset maps the ROM again";
	}
}

TEST(MbeeBanks, RomPacksAndNetworkRom)
{
	{
		BOOT_MBEE(m, "mbeepc", roms_["telcom31.rom"] = std::vector<uint8_t>(0x1000, 0x11),
		          roms_["telcom31.rom"].resize(0x2000, 0x22), roms_["mwbhelp.rom"] = { 0x33 },
		          roms_["wbee12.rom"] = { 0x44 });
		EXPECT_EQ(peek(m, 0xe000), 0x11);
		in(m, 0x010a);
		EXPECT_EQ(peek(m, 0xe000), 0x22) << "0x10A selects network bank 1";
		in(m, 0xfe0a);
		EXPECT_EQ(peek(m, 0xe000), 0x11) << "0x0A (any upper byte but bit 8) selects bank 0";
		in(m, 0x370a | 0x100);
		EXPECT_EQ(peek(m, 0xe000), 0x22);
		EXPECT_EQ(peek(m, 0xc000), 0x33) << "pack bank 0";
		out(m, 0x0a, 0x09);
		EXPECT_EQ(peek(m, 0xc000), 0x44) << "pack bank 1 from data & 7";
		EXPECT_EQ(in(m, 0x000a), 0x09) << "port 0x0A reads the last value written";
	}
	{
		BOOT_MBEE(m, "mbeepc85", roms_["shell.rom"] = { 0x55 });
		EXPECT_EQ(peek(m, 0xc000), 0x55) << "the PC85 starts on pack bank 5";
	}
	{
		BOOT_MBEE(m, "mbeeppc", roms_["wbee13.rom"] = { 0x66 });
		out(m, 0x0a, 0x00);
		EXPECT_EQ(peek(m, 0xc000), 0x66) << "mbeeppc: bank (data >> 1) & 7";
		const uint8_t *region = memory_region_base(m, "maincpu");
		EXPECT_EQ(peek(m, 0x8000), region[0x30000]);
		out(m, 0x1c, 0x20);
		EXPECT_EQ(peek(m, 0x8000), region[0x32000]) << "0x1C bit 5: BASIC bank 1";
	}
}

// mbee, mbeeic and the disk models answer at port + 0x10 and ignore the
// upper byte; the PCs decode A0-A3 and A5-A7; mbeeppc has no repeat at + 0x10.
TEST(MbeePorts, MirrorsByModel)
{
	// clang-format off
	const struct { const char *system; offs_t port; bool answers; } cases[] = {
		{ "mbee",     0x001b, true },  { "mbee",     0x7f0b, true },
		{ "mbee56",   0x001b, true },  { "mbeepc",   0x351b, true },
		{ "mbeepc",   0x002b, false }, { "mbeeppc",  0x350b, true },
		{ "mbeeppc",  0x001b, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.port));
		BOOT_MBEE(m, c.system);
		m.run_frames(10);
		out(m, c.port, 0x01);
		EXPECT_EQ(state(m)->video_bank, c.answers ? 0x01 : 0x00);
		EXPECT_EQ(in(m, c.port), c.answers ? 0x01 : 0xff);
	}
}

/* ----- quickloads ----- */

std::string com_program()
{
	const std::vector<uint8_t> bytes = sys_assemble(ASM_Z80, mbeerom::com_source, 0x100);
	return std::string(bytes.begin(), bytes.end());
}

TEST(MbeeQuickload, ComRunsFromOneHundredAndSysrunStopsOnItsStatus)
{
	const std::string com = com_program();
	ASSERT_FALSE(com.empty());
	for (const char *system : { "mbee", "mbeepc85", "mbee56" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		sys_write_rom_set(dir, system, mbee_roms(system));
		ASSERT_TRUE(dir.write("prog.com", com));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -quik1 prog.com -status 40"));
	}
	BOOT_MBEE(m, "mbee", how_.media = { { "quik1", "prog.com", com } });
	m.run_seconds(3);
	EXPECT_EQ(peek(m, 0x44), 0x5a) << "the program ran";
	EXPECT_EQ(peek(m, 0x40), 0x00);
}

TEST(MbeeQuickload, MwbSetsTheBasicWordByAutorun)
{
	const std::string mwb(0x40, '\x77');
	for (int autorun : { 0, 1 })
	{
		SCOPED_TRACE(autorun);
		BOOT_MBEE(m, "mbee", how_.media = { { "quik1", "prog.mwb", mwb } });
		ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x01, uint32_t(autorun)));
		m.run_for(attotime_make(2, ATTOSECONDS_PER_SECOND / 10));
		EXPECT_EQ(peek(m, 0x08c0), 0x77);
		EXPECT_EQ(peek(m, 0x08c0 + 0x3f), 0x77);
		EXPECT_EQ(peek16(m, 0x00a2), autorun ? 0x801e : 0x8517);
	}
}

// A "bin" file given to the com/mwb loader is taken and nothing is loaded.
TEST(MbeeQuickload, AnotherExtensionLoadsNothing)
{
	BOOT_MBEE(m, "mbee");
	running_device *quick = machine_find_device(m, "quickload");
	ASSERT_NE(quick, nullptr);
	const uint8_t before = peek(m, 0x0100);
	EXPECT_EQ(mbee_quickload(quick, "bin", 16), 0);
	EXPECT_EQ(peek(m, 0x0100), before);
}

// A file shorter than the size the loader is given ends in "Unexpected
// EOF" (the image is open until the load's delay has passed).
TEST(MbeeQuickload, ShortReadFailsWithUnexpectedEof)
{
	BOOT_MBEE(m, "mbee", how_.media = { { "quik1", "short.com", std::string(16, '\x12') } });
	m.run_frames(2);
	running_device *quick = machine_find_device(m, "quickload");
	ASSERT_NE(quick, nullptr);
	m.clear_log();
	EXPECT_NE(mbee_quickload(quick, "com", 32), 0);
	EXPECT_NE(m.log().find("Unexpected EOF"), std::string::npos) << m.log();
	EXPECT_EQ(peek(m, 0x010f), 0x12);
}

// A Z80 binary: its bytes at their start address, the word at 00A6 its
// execute address, and 00A2 the execute address (autorun, which starts
// it) or 8517.
TEST(MbeeQuickload, Z80BinarySetsTheBasicWords)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, mbeerom::com_source, 0x100);
	ASSERT_FALSE(code.empty());
	std::string bin = std::string(7, '\0') + "TEST\x1a";
	for (uint16_t v : { uint16_t(0x0100), uint16_t(0x0100), uint16_t(0x0100 + code.size() - 1) })
		bin += std::string{ char(v), char(v >> 8) };
	bin += std::string(code.begin(), code.end());
	for (int autorun : { 0, 1 })
	{
		SCOPED_TRACE(autorun);
		BOOT_MBEE(m, "mbee", how_.media = { { "quik2", "prog.bin", bin } });
		ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x01, uint32_t(autorun)));
		m.run_for(attotime_make(2, ATTOSECONDS_PER_SECOND / 5));
		EXPECT_EQ(peek(m, 0x0100), code[0]);
		EXPECT_EQ(peek16(m, 0x00a6), 0x0100);
		EXPECT_EQ(peek16(m, 0x00a2), autorun ? 0x0100 : 0x8517);
		EXPECT_EQ(peek(m, 0x0044), autorun ? 0x5a : 0x00) << "started only with autorun";
	}
}

// Bad quickloads and disks: each is refused with its message and a
// non-zero exit, and nothing is read past the file (AddressSanitizer).
TEST(MbeeQuickload, BadFilesAreRefused)
{
	// clang-format off
	const struct { const char *what, *system, *file; std::string bytes; const char *message; } cases[] = {
		{ "an empty com",             "mbee",   "empty.com", "",                        "The file is empty" },
		{ "0x3F01 bytes on mbee",     "mbee",   "big.com",   std::string(0x3f01, 'c'),  "Not enough memory in this microbee" },
		{ "70 KB on mbee56",          "mbee56", "huge.com",  std::string(70 * 1024, 'c'), "Not enough memory in this microbee" },
		{ "70 KB mwb on mbeeic",      "mbeeic", "huge.mwb",  std::string(70 * 1024, 'w'), "Not enough memory in this microbee" },
		{ "a disk cut short",         "mbee56", "short.dsk", std::string(1000, 'd'),   "load (short.dsk) failed" },
		{ "an empty disk",            "mbee56", "empty.dsk", "",                        "load (empty.dsk) failed" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		sys_write_rom_set(dir, c.system, mbee_roms(c.system));
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		const char *option = std::strstr(c.file, ".dsk") != nullptr ? " -flop1 " : " -quik1 ";
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(c.system) + " -rompath . -log" + option + c.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 3",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE((out + dir.read("error.log")).find(c.message), std::string::npos) << out;
	}
	// exactly 0x3F00 bytes fit below 0x4000
	BOOT_MBEE(m, "mbee", how_.media = { { "quik1", "fit.com", std::string(0x3f00, '\x76') } });
	m.run_seconds(3);
	EXPECT_EQ(peek(m, 0x3fff), 0x76);
}

/* ----- the 6545 and the keyboard ----- */

TEST(MbeeVideo, CharacterSetHalfFromRegisterTwelve)
{
	BOOT_MBEE(m, "mbeeic");
	m.run_frames(2);
	mbee_state *s = state(m);
	const uint8_t *rom = memory_region_base(m, "maincpu") + 0x17000;
	crtc_w(m, 12, 0x20);
	EXPECT_EQ(std::memcmp(s->pcg_ram, rom + 0x800, 0x800), 0) << "bit 5: the upper 2 KB";
	s->pcg_ram[5] ^= 0xff;
	crtc_w(m, 12, 0x20 | 0xc0);   // the same 6 bits again
	EXPECT_EQ(s->pcg_ram[5], uint8_t(rom[0x805] ^ 0xff)) << "the same value copies nothing";
	crtc_w(m, 12, 0x00);
	EXPECT_EQ(std::memcmp(s->pcg_ram, rom, 0x800), 0);
}

TEST(MbeeVideo, CursorRowsFromRegistersTenAndEleven)
{
	BOOT_MBEE(m, "mbee");
	m.run_frames(10);   // R9 = 15
	mbee_state *s = state(m);
	// clang-format off
	const struct { uint8_t r10, r11; uint16_t rows; } cases[] = {   // bit n: scan line n on
		{ 0x02, 0x05, 0x003c },   // lines 2-5
		{ 0x0a, 0x03, 0xfc0f },   // start past end + 1: split, 4-9 off
		{ 0x04, 0x03, 0xffff },   // start = end + 1: all
		{ 0x00, 0x10, 0xffff },   // end past the last line: all
		{ 0x10, 0x05, 0x0000 },   // start past the last line (15): none
	};
	// clang-format on
	for (const auto &c : cases)
	{
		crtc_w(m, 10, c.r10);
		crtc_w(m, 11, c.r11);
		uint16_t rows = 0;
		for (int k = 0; k < 16; k++)
			rows |= uint16_t(s->cursor_rows[k] == 0xff ? 1 << k : 0);
		EXPECT_EQ(rows, c.rows) << std::hex << int(c.r10) << " " << int(c.r11);
	}
}

// The cursor at 0000 inverts the first character's scan lines unless R10
// bits 5-6 are 01.
TEST(MbeeVideo, CursorShownOrHidden)
{
	BOOT_MBEE(m, "mbee");
	m.run_frames(10);
	const sys_picture plain = sys_frame(m);
	crtc_w(m, 14, 0);
	crtc_w(m, 15, 0);
	crtc_w(m, 11, 15);
	crtc_w(m, 10, 0x00);
	m.run_frames(1);
	const sys_picture cursor = sys_frame(m);
	ASSERT_FALSE(plain.pixels.empty());
	EXPECT_NE(plain.at(0, 0), cursor.at(0, 0));
	EXPECT_EQ(plain.at(8, 0), cursor.at(8, 0));
	crtc_w(m, 10, 0x20);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), plain), "") << "R10 = 0x20 hides the cursor";
}

TEST(MbeeKeyboard, KeysLatchTheLightPenAtTheirAddress)
{
	BOOT_MBEE(m, "mbee");
	m.press(ITEM_ID_UP);
	m.run_frames(2);
	mbee_state *s = state(m);
	// clang-format off
	const struct { uint16_t address; bool latched; } cases[] = {
		{ 0x0390, true },    // Ctrl: LINE7 bit 1
		{ 0x0050, true },    // E: LINE0 bit 5
		{ 0x0040, false },   // D
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.address);
		crtc_r(m, 16);   // clears the light pen
		EXPECT_EQ(s->lpen_strobe, 0);
		crtc_w(m, 18, uint8_t(c.address >> 8));
		crtc_w(m, 19, uint8_t(c.address));
		crtc_w(m, 31, 0);
		EXPECT_EQ(s->lpen_strobe, c.latched ? 1 : 0);
		if (c.latched)
		{
			EXPECT_EQ(in(m, 0x0c) & 0xc0, 0xc0) << "ready and light pen";
			EXPECT_EQ(crtc_r(m, 17), uint8_t(c.address));
			EXPECT_EQ(crtc_r(m, 16), c.address >> 8);
			EXPECT_EQ(in(m, 0x0c) & 0xc0, 0x00) << "reading R16/R17 clears both";
		}
	}
	// a plain key latches only its own address
	m.press(ITEM_ID_UP, false);
	m.press(ITEM_ID_S);
	m.run_frames(1);
	EXPECT_FALSE(mbee_key_check(m, 0x0390));
	EXPECT_TRUE(mbee_key_check(m, 0x0130));   // S: LINE2 bit 3
	EXPECT_EQ(crtc_r(m, 17), 0x30);
	EXPECT_EQ(crtc_r(m, 16), 0x01);
}

// A program of ours asks for a key check at E's address (R18/R19, then
// R31), reads the status, clears the light pen through R16 and reads it
// again.
TEST(MbeeKeyboard, ProgramReadsAKeyThroughTheLightPen)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, R"(
	org 0100h
	ld a, 18
	out (0Ch), a
	xor a
	out (0Dh), a
	ld a, 19
	out (0Ch), a
	ld a, 50h
	out (0Dh), a
	ld a, 31
	out (0Ch), a
	out (0Dh), a
	in a, (0Ch)
	ld (0044h), a
	ld a, 17
	out (0Ch), a
	in a, (0Dh)
	ld (0046h), a
	in a, (0Ch)
	ld (0045h), a
	xor a
	ld (0040h), a
idle:
	jr idle
)", 0x100);
	ASSERT_FALSE(code.empty());
	for (bool pressed : { false, true })
	{
		SCOPED_TRACE(pressed);
		BOOT_MBEE(m, "mbee", how_.media = { { "quik1", "keys.com", std::string(code.begin(), code.end()) } });
		m.press(ITEM_ID_E, pressed);
		m.run_seconds(3);
		ASSERT_EQ(peek(m, 0x40), 0x00) << "the program did not finish";
		EXPECT_EQ(peek(m, 0x44) & 0x40, pressed ? 0x40 : 0x00) << "the light pen after the check";
		if (pressed)
		{
			EXPECT_EQ(peek(m, 0x46), 0x50) << "R17: E's address";
		}
		EXPECT_EQ(peek(m, 0x45) & 0xc0, 0x00) << "cleared by reading R17";
	}
}

// Writing R19 holds off the status-driven and screen-driven key checks
// for 5,000 scan opportunities; the screen counts them down at every 16th
// character of each scan line (64 x 16 a frame here).
TEST(MbeeKeyboard, RegisterNineteenHoldsOffKeyChecks)
{
	BOOT_MBEE(m, "mbee");
	m.press(ITEM_ID_SPACE);
	m.run_frames(2);
	mbee_state *s = state(m);
	crtc_w(m, 19, 0);
	EXPECT_EQ(s->key_delay, 5000);
	crtc_r(m, 16);
	for (int i = 0; i < 20; i++)
		EXPECT_EQ(in(m, 0x0c) & 0xc0, 0x00) << "no check while held off";
	m.run_frames(1);
	EXPECT_EQ(s->key_delay, 5000 - 64 * 16);
	EXPECT_EQ(s->lpen_strobe, 0);
	s->key_delay = 0;
	m.run_frames(1);
	EXPECT_EQ(s->lpen_strobe, 1) << "the screen's checks find Space again";
}

/* ----- the screens ----- */

// The stand-in's screen: 64 x 16 characters of 16 lines, code i at i, the
// ROM's characters 0-127 and the PCG's (byte i XOR 55) 128-255.
sys_picture standin_picture(bool colour)
{
	const std::vector<uint8_t> rom = mbeerom::char_rom(0x1000), prom = mbeerom::colour_prom();
	static const uint8_t level[4] = { 0x00, 0x80, 0xff, 0xff };
	return sys_computed_picture(512, 256, [&](int x, int y) -> uint32_t {
		const int p = (y / 16) * 64 + x / 8, k = y % 16;
		const uint8_t code = uint8_t(p);
		const uint8_t pattern = code < 128 ? rom[16 * code + k] : uint8_t((0x800 + 16 * code + k - 0x1000) ^ 0x55);
		const bool on = (pattern >> (7 - x % 8)) & 1;
		if (!colour)
			return on ? 0xffffff : 0;
		const uint8_t a = uint8_t(7 * p);
		if (on)
		{
			const uint8_t d = prom[a & 0x1f];
			return uint32_t(level[((d >> 2) & 1) | ((d >> 4) & 2)]) << 16 |
			       uint32_t(level[((d >> 1) & 1) | ((d >> 3) & 2)]) << 8 | level[(d & 1) | ((d >> 2) & 2)];
		}
		const int n = a >> 5;
		return uint32_t(level[(n & 1) | ((n >> 2) & 2)]) << 16 | uint32_t(level[((n >> 1) & 1) | ((n >> 3) & 2)]) << 8 |
		       level[((n >> 2) & 1) | ((n >> 4) & 2)];
	});
}

TEST(MbeeScreen, TextAndColourScreensInFinalPng)
{
	for (const char *system : { "mbee", "mbeeic" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		sys_write_rom_set(dir, system, mbee_roms(system));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(system) +
		                                                 " -rompath . -video none -nosound -nothrottle -seconds_to_run 1",
		                                 &status);
		ASSERT_EQ(status, 0) << out;
		EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/" + system + "/final.png"),
		                                 standin_picture(std::string(system) != "mbee")),
		          "");
	}
}

} // anonymous namespace
