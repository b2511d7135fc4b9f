// The BBC Micro family: the records and ROM sets, the sideways ROM loader,
// the paging of each model, the system VIA's keyboard, sound bus and latch,
// the Master's I/O page, the disc interfaces' decoding and the video ULA.
// No Acorn ROM is free: the machines boot a small OS of ours, assembled here
// with ca65, which sets up the VIAs, the 6845 and the video ULA, draws a
// mode 2 screen and reports through a status byte in RAM.
#include "systest.h"
#include "bbcos.h"
#include "imddisc.h"

#include "drux/drivers/bbc.h"
#include "drux/machine/i8271.h"
#include "drux/video/crtc6845g.h"
#include "emu/video/saa5050.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/via6522.h"
#include "emu/timer.h"
#include "outside_tool.h"
#include "stateentries.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An OS of ours at C000 as a 16K ROM; empty without an assembler.
std::vector<uint8_t> assemble_os(const std::string &source = os_source)
{
	std::vector<uint8_t> os = sys_assemble(ASM_6502, source, 0xc000);
	if (!os.empty())
		os.resize(0x4000, 0xff);
	return os;
}

// The OS's file name on each model.
const char *os_file(const std::string &system)
{
	if (system == "bbcbp" || system == "bbcbp128")
		return "bpos2.rom";
	if (system == "bbcm")
		return "mos+3.50.rom";
	return "os12.rom";
}

// The ROM set of a system with our OS in it (the B+ OS is the second half
// of its 32K file, the Master's the first 16K of its 128K file).
std::map<std::string, std::vector<uint8_t>> os_roms(const std::string &system, const std::vector<uint8_t> &os)
{
	std::vector<uint8_t> file = os;
	if (system == "bbcbp" || system == "bbcbp128")
	{
		file.assign(0x4000, 0xff);
		file.insert(file.end(), os.begin(), os.end());
	}
	else if (system == "bbcm")
	{
		file = os;
		file.resize(0x20000, 0xff);
	}
	return { { os_file(system), file } };
}

sys_setup os_setup(const std::string &system, const std::vector<uint8_t> &os, const sys_machine::option_list &options = {})
{
	sys_setup how;
	how.roms = os_roms(system, os);
	how.options = options;
	return how;
}

#define BOOT_OS(m, system, ...)                                  \
	const std::vector<uint8_t> os_ = assemble_os();              \
	if (os_.empty())                                             \
		FAIL() << "our 6502 program did not assemble";                     \
	sys_machine m(system, os_setup(system, os_, ##__VA_ARGS__))

address_space *space(sys_machine &m) { return m.program(); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(space(m), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(space(m), a, d); }
uint8_t *region(sys_machine &m, const char *tag) { return memory_region_base(m, tag); }
bbc_state *state(sys_machine &m) { return bbc_get_state(m); }
void set_pc(sys_machine &m, offs_t pc) { cpu_write_register(m.cpu(), CPUINFO_REGISTER + REG_GENPC, pc); }

// A configuration field's setting, then the model B's reset that reads it.
void set_config(sys_machine &m, uint32_t mask, uint32_t value)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, "BBCCONFIG", mask);
	input_field_user_settings settings;
	input_field_get_user_settings(field, &settings);
	settings.value = value;
	input_field_set_user_settings(field, &settings);
	input_port_frame_update(m);
	bbcb_machine_reset(m);
}

/* ----- records and ROM sets ----- */

TEST(BbcRecords, FiveSystemsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; std::vector<std::string> files; } cases[] = {
		{ "bbca",     "0",    "BBC Micro Model A",       "1981", { "basic2.rom", "os12.rom" } },
		{ "bbcb",     "bbca", "BBC Micro Model B",       "1981", { "basic2.rom", "os12.rom", "dfs09.rom", "dnfs.rom", "dfs144.rom",
		                                                           "zdfs-0.90.rom", "ddfs223.rom", "ddfs-1.53.rom", "ch103.rom",
		                                                           "torchz80_094.bin", "torchz80_102.bin" } },
		{ "bbcbp",    "bbca", "BBC Micro Model B+ 64K",  "1985", { "bpos2.rom", "ddfs223.rom" } },
		{ "bbcbp128", "bbca", "BBC Micro Model B+ 128k", "1985", { "bpos2.rom", "ddfs223.rom" } },
		{ "bbcm",     "bbca", "BBC Master",              "1986", { "mos+3.50.rom", "mos3.20.rom" } },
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
		EXPECT_STREQ(driver->manufacturer, "Acorn");
		EXPECT_EQ(driver->flags, 0u);
		std::vector<std::string> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files.push_back(f.name);
		EXPECT_EQ(files, c.files);
	}
}

TEST(BbcRecords, ListXmlShowsTheBiosChoicesAndSwitches)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	for (const char *system : { "bbca", "bbcb", "bbcbp", "bbcbp128", "bbcm" })
	{
		SCOPED_TRACE(system);
		int status = 0;
		const std::string xml = outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + system + " 2>/dev/null", &status);
		EXPECT_EQ(status, 0);
		temp_dir dir;
		ASSERT_TRUE(dir.write("list.xml", xml));
		EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/list.xml' >/dev/null 2>&1").c_str()), 0);
		EXPECT_NE(xml.find("DFS SELECT"), std::string::npos);
		EXPECT_NE(xml.find("Main Ram Size"), std::string::npos);
		EXPECT_EQ(xml.find("mos350") != std::string::npos, std::string(system) == "bbcm");
		EXPECT_EQ(xml.find("mos320") != std::string::npos, std::string(system) == "bbcm");
	}
}

/* ----- sideways ROMs ----- */

TEST(BbcSidewaysRoms, EightKAppearsTwiceSixteenKFillsOthersAreRefused)
{
	std::string image8(0x2000, '\0'), image16(0x4000, '\0');
	for (size_t i = 0; i < image8.size(); i++)
		image8[i] = char(i * 7 + 1);
	for (size_t i = 0; i < image16.size(); i++)
		image16[i] = char(i * 3 + 5);
	const std::vector<uint8_t> os = assemble_os();
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	{
		sys_setup how = os_setup("bbcb", os);
		how.media = { { "cart3", "eight.rom", image8 }, { "cart4", "sixteen.rom", image16 } };
		sys_machine m("bbcb", how);
		const uint8_t *user1 = region(m, "user1");
		EXPECT_EQ(std::memcmp(user1 + 0x10000, image8.data(), 0x2000), 0);
		EXPECT_EQ(std::memcmp(user1 + 0x12000, image8.data(), 0x2000), 0);
		EXPECT_EQ(std::memcmp(user1 + 0x14000, image16.data(), 0x4000), 0);
		// slot 2 without a ROM keeps its fill (an empty file is refused)
		for (uint32_t a = 0x8000; a < 0xc000; a++)
			ASSERT_EQ(user1[a], 0xff) << std::hex << a;
		// the slot through the select register
		poke(m, 0xfe30, 4);
		EXPECT_EQ(peek(m, 0x8000), uint8_t(image8[0]));
		EXPECT_EQ(peek(m, 0xa001), uint8_t(image8[1]));
	}
	// a 12K image is refused: the program says why and fails
	temp_dir dir;
	ASSERT_TRUE(dir.write("bbcb/os12.rom", std::string(os.begin(), os.end())));
	ASSERT_TRUE(dir.write("twelve.rom", std::string(0x3000, 'x')));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "bbcb -rompath . -cart3 twelve.rom "
	                                                "-video none -nosound -nothrottle -seconds_to_run 1",
	                                            &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("bad rom file size of 3000"), std::string::npos) << out;
}

/* ----- paging ----- */

TEST(BbcPaging, ModelAAndModelBRam)
{
	BOOT_OS(a, "bbca");
	poke(a, 0x4123, 0x55);
	EXPECT_EQ(peek(a, 0x0123), 0x55);
	EXPECT_EQ(peek(a, 0x4123), 0x55);
	EXPECT_EQ(region(a, "maincpu")[0x0123], 0x55);
}

TEST(BbcPaging, ModelBRamSizeAndSidewaysRam)
{
	BOOT_OS(m, "bbcb");
	uint8_t *ram = region(m, "maincpu"), *user1 = region(m, "user1"), *user2 = region(m, "user2");
	// 16K: 4000-7FFF repeats 0000-3FFF
	set_config(m, 0x20, 0x00);
	poke(m, 0x4123, 0x22);
	EXPECT_EQ(peek(m, 0x0123), 0x22);
	set_config(m, 0x20, 0x20);
	poke(m, 0x4123, 0x33);
	EXPECT_EQ(peek(m, 0x0123), 0x22);
	EXPECT_EQ(ram[0x4123], 0x33);

	// Acorn 64K: slot 5 is RAM, and slot 9 too (the step falls through to the 128K table)
	set_config(m, 0x18, 0x10);
	for (int slot : { 5, 9 })
	{
		poke(m, 0xfe30, uint8_t(slot));
		poke(m, 0x8010, uint8_t(0x40 + slot));
		EXPECT_EQ(user1[0x4000 * slot + 0x10], 0x40 + slot) << slot;
		EXPECT_EQ(peek(m, 0x8010), 0x40 + slot) << slot;
	}
	poke(m, 0xfe30, 0);
	const uint8_t rom = user1[0x10];
	poke(m, 0x8010, uint8_t(rom + 1));
	EXPECT_EQ(user1[0x10], rom) << "slot 0 is ROM";

	// slot 1 shows the filing system "DFS SELECT" picks; writes only with type 3
	for (int dfs : { 0, 2, 3 })
	{
		SCOPED_TRACE(dfs);
		set_config(m, 0x07, uint32_t(dfs));
		user2[0x4000 * dfs + 0x20] = uint8_t(0x70 + dfs);
		poke(m, 0xfe30, 1);
		EXPECT_EQ(peek(m, 0x8020), 0x70 + dfs);
		poke(m, 0x8021, 0x5a);
		EXPECT_EQ(user2[0x4000 * dfs + 0x21] == 0x5a, dfs == 3);
	}
}

TEST(BbcPaging, SolidiskBankComesFromTheUserViaAndStopsAt15)
{
	BOOT_OS(m, "bbcb");
	uint8_t *user1 = region(m, "user1");
	set_config(m, 0x18, 0x08);
	poke(m, 0xfe62, 0xff);   // user VIA port B all out
	poke(m, 0xfe30, 0);
	poke(m, 0xfe60, 10);
	poke(m, 0x8100, 0x5a);
	EXPECT_EQ(user1[0x4000 * 10 + 0x100], 0x5a);
	// a bank above 15 names no slot: nothing is written anywhere
	std::vector<uint8_t> before(user1, user1 + 0x44000);
	poke(m, 0xfe60, 0x1a);
	poke(m, 0x8200, 0x77);
	EXPECT_TRUE(std::equal(before.begin(), before.end(), user1));
}

TEST(BbcPaging, BPlusPagedRamAndShadowRam)
{
	BOOT_OS(m, "bbcbp");
	uint8_t *ram = region(m, "maincpu");
	poke(m, 0xfe30, 0x00);
	poke(m, 0x8123, 0x11);
	EXPECT_EQ(ram[0x8123], 0xff) << "paged RAM off ignores the write";
	poke(m, 0xfe30, 0x80);
	poke(m, 0x8123, 0x22);
	EXPECT_EQ(ram[0x8123], 0x22);
	EXPECT_EQ(peek(m, 0x8123), 0x22);
	poke(m, 0xfe30, 0x00);
	EXPECT_NE(peek(m, 0x8123), 0x22) << "slot 0 again";

	// shadow: writes by code in C000-DFFF go to B000 + offset
	poke(m, 0xfe34, 0x80);
	set_pc(m, 0xc200);
	poke(m, 0x3005, 0x44);
	set_pc(m, 0x1200);
	poke(m, 0x3006, 0x55);
	EXPECT_EQ(ram[0xb005], 0x44);
	EXPECT_EQ(ram[0x3006], 0x55);
	EXPECT_EQ(state(m)->screen_base, ram + 0x8000);
}

TEST(BbcPaging, BPlus128SidewaysRamSlots)
{
	BOOT_OS(m, "bbcbp128");
	uint8_t *user1 = region(m, "user1");
	for (int slot : { 0, 1, 12, 13, 4 })
	{
		poke(m, 0xfe30, uint8_t(slot));
		poke(m, 0x8001, 0x60);
		poke(m, 0xb001, 0x61);
		const bool is_ram = slot != 4;
		EXPECT_EQ(user1[0x4000 * slot + 0x0001] == 0x60, is_ram) << slot;
		EXPECT_EQ(user1[0x4000 * slot + 0x3001] == 0x61, is_ram) << slot;
	}
}

TEST(BbcPaging, MasterAccconAndShadowWrites)
{
	BOOT_OS(m, "bbcm");
	uint8_t *ram = region(m, "maincpu"), *user1 = region(m, "user1");
	// TST: FC00-FEFF reads the OS ROM behind the I/O page
	user1[0x43e40] = 0x3c;
	poke(m, 0xfe34, 0x40);
	EXPECT_EQ(peek(m, 0xfe40), 0x3c);
	poke(m, 0xfe34, 0x00);
	EXPECT_EQ(peek(m, 0xfe34), 0x00);

	// E: code in C000-DFFF writes the shadow RAM
	poke(m, 0xfe34, 0x02);
	set_pc(m, 0xc123);
	poke(m, 0x3000, 0x5a);
	EXPECT_EQ(ram[0xb000], 0x5a);
	set_pc(m, 0x8123);
	poke(m, 0x3000, 0xa5);
	EXPECT_EQ(ram[0x3000], 0xa5);
	EXPECT_EQ(ram[0xb000], 0x5a);
	// X: all of 3000-7FFF is shadow, for reads too
	poke(m, 0xfe34, 0x04);
	EXPECT_EQ(peek(m, 0x3000), 0x5a);
	// Y: C000-DFFF is the RAM at 9000
	poke(m, 0xfe34, 0x08);
	poke(m, 0xc010, 0x12);
	EXPECT_EQ(ram[0x9010], 0x12);
	EXPECT_EQ(peek(m, 0xc010), 0x12);
	poke(m, 0xfe34, 0x00);
	// slots 4-7 are RAM
	poke(m, 0xfe30, 0x05);
	poke(m, 0x8001, 0x31);
	poke(m, 0x9001, 0x32);
	EXPECT_EQ(user1[0x4000 * 5 + 1], 0x31);
	EXPECT_EQ(user1[0x4000 * 5 + 0x1001], 0x32);
	EXPECT_EQ(peek(m, 0x9001), 0x32);
}

// ACCCON's IRR holds the IRQ line: the handler runs until it clears IRR.
TEST(BbcPaging, MasterAccconIrrHoldsTheIrq)
{
	const char *source = R"(
	.setcpu "65C02"
	.org $c000
reset:
	ldx #$ff
	txs
	stz $80
	lda #$7f
	sta $fe4e
	sta $fe6e
	lda #$80
	sta $fe34
	cli
idle:
	bra idle
irq:
	inc $80
	lda $80
	cmp #3
	bne done
	stz $fe34
done:
	rti
	.res $fffa - *, $ff
	.word irq, reset, irq
)";
	std::vector<uint8_t> os = sys_assemble(ASM_65C02, source, 0xc000);
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	os.resize(0x4000, 0xff);
	sys_machine m("bbcm", os_setup("bbcm", os));
	m.run_frames(3);
	EXPECT_EQ(region(m, "maincpu")[0x80], 3) << "the IRQ is taken while IRR is set, and no more once it is cleared";
}

/* ----- VIAs and keyboard ----- */

TEST(BbcVia, KeyboardSenseWithAutoscanOff)
{
	BOOT_OS(m, "bbcb");
	m.run_frames(2);
	poke(m, 0xfe40, 0x03);   // latch bit 3 = 0: autoscan off
	poke(m, 0xfe43, 0x7f);   // port A bit 7 in
	for (bool held : { true, false })
	{
		SCOPED_TRACE(held ? "A held" : "A up");
		m.press(ITEM_ID_A, held);
		m.run_frames(1);
		poke(m, 0xfe4f, 0x41);   // column 1, row 4
		EXPECT_EQ(peek(m, 0xfe4f), held ? 0xc1 : 0x41);
	}
}

TEST(BbcVia, AutoscanRaisesCa2ForKeysButNotForRowZero)
{
	BOOT_OS(m, "bbcb");
	m.run_frames(2);
	poke(m, 0xfe40, 0x0b);   // autoscan on
	poke(m, 0xfe4c, 0x04);   // CA2 positive edge
	// clang-format off
	const struct { input_item_id key; bool raises; } cases[] = {
		{ ITEM_ID_LSHIFT, false },   // COL0 reads 0xFE
		{ ITEM_ID_Q, true },         // COL0 reads 0xFD
		{ ITEM_ID_SPACE, true },     // COL2
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.key));
		m.release_all();
		m.run_frames(1);
		poke(m, 0xfe4d, 0x01);   // clear the CA2 flag
		m.press(c.key);
		m.run_frames(2);
		EXPECT_EQ((peek(m, 0xfe4d) & 0x01) != 0, c.raises);
	}
}

int32_t sn_register0(sys_machine &m)
{
	for (const auto &entry : state_entries(m))
		if (entry.first.find("sn76489") != std::string::npos && entry.first.find("chip->Register") != std::string::npos)
		{
			int32_t r = 0;
			std::memcpy(&r, entry.second.data(), sizeof(r));
			return r;
		}
	ADD_FAILURE() << "no SN76489 registers";
	return -1;
}

TEST(BbcVia, LatchBitZeroSendsTheBusByteOnItsFallOnly)
{
	BOOT_OS(m, "bbcb");
	m.run_frames(2);
	poke(m, 0xfe40, 0x08);   // sound write enable back to 1 (our OS leaves the latch so)
	poke(m, 0xfe43, 0xff);
	poke(m, 0xfe4f, 0x8a);   // tone 0, low bits 0xA: not sent while bit 0 is 1
	const int32_t before = sn_register0(m);
	poke(m, 0xfe40, 0x00);   // bit 0 falls: sent
	EXPECT_EQ(sn_register0(m), 0x00a);
	EXPECT_NE(before, 0x00a);
	poke(m, 0xfe40, 0x03);   // a key sense (column 10) turns the bus into 0x0A, not sent
	poke(m, 0xfe40, 0x0b);
	poke(m, 0xfe40, 0x00);   // bit 0 stays 0: nothing sent
	EXPECT_EQ(sn_register0(m), 0x00a);
	poke(m, 0xfe40, 0x08);   // bit 0 back to 1
	poke(m, 0xfe40, 0x00);   // and falling again sends the 0x0A data byte
	EXPECT_EQ(sn_register0(m), 0x0aa);
}

TEST(BbcVia, MasterAciaAtFe08AndFe09)
{
	BOOT_OS(m, "bbcm");
	running_device *acia = machine_find_device(m, "acia6850");
	poke(m, 0xfe08 + 1, 0x03);   // master reset through the control register
	EXPECT_EQ(peek(m, 0xfe09), acia6850_stat_r(acia, 0));
	EXPECT_EQ(peek(m, 0xfe08), acia6850_data_r(acia, 0));
}

/* ----- discs ----- */

TEST(BbcDisc, ModelBDecodesThe8271)
{
	BOOT_OS(m, "bbcb");
	m.clear_log();
	running_device *fdc = machine_find_device(m, "i8271");
	EXPECT_EQ(peek(m, 0xfe80), i8271_r(fdc, 0));
	EXPECT_EQ(peek(m, 0xfe84), i8271_data_r(fdc, 0));
	EXPECT_EQ(peek(m, 0xfe85), 0xff);
	EXPECT_NE(m.log().find("  void"), std::string::npos);
}

// The WD1770's INTRQ (a forced interrupt) reaches the NMI once per rise,
// and not at all with NMIs off in the drive control register.
TEST(BbcDisc, BPlusDriveControlGatesTheNmi)
{
	BOOT_OS(m, "bbcbp");
	m.run_frames(16);
	const uint8_t *ram = region(m, "maincpu");
	ASSERT_EQ(ram[kStatus], kDone);
	bbc_state *s = state(m);
	poke(m, 0xfe80, 0x21);   // drive 0, side 0, single density, NMIs on
	EXPECT_EQ(s->wd_nmi_enable, 1);
	peek(m, 0xfe84);         // the status read clears the INTRQ of the controller's reset
	// clang-format off
	const struct { uint8_t control; bool read_status; int nmis; } cases[] = {
		{ 0x21, false, 1 },   // INTRQ rises: one NMI
		{ 0x21, false, 1 },   // still high: none
		{ 0x21, true,  2 },   // the status read lowers it, the next rises again
		{ 0x10, true,  2 },   // NMIs off
	};
	// clang-format on
	for (const auto &c : cases)
	{
		poke(m, 0xfe80, c.control);
		if (c.read_status)
			peek(m, 0xfe84);
		poke(m, 0xfe84, 0xd8);   // force interrupt, at once
		m.run_frames(1);
		EXPECT_EQ(ram[0x81], c.nmis) << int(c.control);
	}
	EXPECT_EQ(s->wd_nmi_enable, 0);
}

TEST(BbcDisc, OpusRamDiscPagesAndItsEnd)
{
	BOOT_OS(m, "bbcb");
	uint8_t *disks = region(m, "disks");
	set_config(m, 0x07, 6);
	poke(m, 0xfcfe, 0x00);
	poke(m, 0xfcff, 0x12);
	poke(m, 0xfd34, 0x5a);
	EXPECT_EQ(disks[0x1334], 0x5a);
	EXPECT_EQ(peek(m, 0xfd34), 0x5a);
	// pages past the 512K RAM disc read 0xFF and drop writes
	std::vector<uint8_t> before(disks, disks + 0x80000);
	poke(m, 0xfcfe, 0x07);
	poke(m, 0xfcff, 0xff);
	poke(m, 0xfd00, 0x77);
	EXPECT_EQ(peek(m, 0xfd00), 0xff);
	poke(m, 0xfcfe, 0xff);
	poke(m, 0xfcff, 0xff);
	poke(m, 0xfdff, 0x77);
	EXPECT_EQ(peek(m, 0xfdff), 0xff);
	EXPECT_TRUE(std::equal(before.begin(), before.end(), disks));
	// the last whole page still reaches the disc
	poke(m, 0xfcfe, 0x07);
	poke(m, 0xfcff, 0xfe);
	poke(m, 0xfdff, 0x66);
	EXPECT_EQ(disks[0x7ffff], 0x66);
}

// Our OS reads sector 3 of track 5 into 0400 through the 8271 in non-DMA
// mode: each byte's interrupt is an NMI, whose handler takes the byte or,
// at the end, the result (into 0071).
const char *const i8271_source = R"(
	.setcpu "6502"
	.org $c000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$80
	sta $70
	lda #0
	sta $82
	lda #$7f
	sta $fe4e
	ldx #0
cmd:
	lda commands,x
	beq wait
	sta $fe80
	inx
	ldy commands,x
	inx
param:
	lda commands,x
	sta $fe81
	inx
	dey
	bne param
	jmp cmd
wait:
	jmp wait
nmi:
	pha
	txa
	pha
	lda $fe80
	and #$04
	beq result
	lda $fe84
	ldx $82
	sta $0400,x
	inc $82
	jmp out
result:
	lda $fe81
	sta $84
	lda #$00
	sta $70
out:
	pla
	tax
	pla
irq:
	rti
commands:              ; command, parameter count, parameters
	.byte $35, 4, $0d, 1, 2, 0        ; step 2 ms, settle 4 ms
	.byte $35, 4, $10, $ff, $ff, 0    ; no bad tracks
	.byte $3a, 2, $17, $c1            ; non-DMA mode
	.byte $53, 3, 5, 3, $21           ; drive 0: read track 5 sector 3, one of 256 bytes
	.byte 0
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";

// The same read through the B+'s WD1770: seek to track 5, then read
// sector 3; the NMI handler takes each byte at its DRQ and the status at
// the end.
const char *const wd1770_source = R"(
	.setcpu "6502"
	.org $c000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$80
	sta $70
	lda #0
	sta $82
	sta $83
	lda #$7f
	sta $fe4e
	lda #$21
	sta $fe80          ; drive 0, side 0, NMIs on
	lda $fe84          ; clear the controller's interrupt
	lda #5
	sta $fe87          ; the track to seek to
	lda #$10
	sta $fe84          ; seek
wait:
	lda $83
	beq wait
	lda #3
	sta $fe86
	lda #$80
	sta $fe84          ; read sector
idle:
	jmp idle
nmi:
	pha
	txa
	pha
	lda $fe84
	and #$02
	beq done
	lda $fe87
	ldx $82
	sta $0400,x
	inc $82
	jmp out
done:
	lda $83
	bne finished
	inc $83            ; the seek has ended
	jmp out
finished:
	lda $fe84
	sta $84
	lda #$00
	sta $70
out:
	pla
	tax
	pla
irq:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";

TEST(BbcDisc, OsReadsASectorThroughEachController)
{
	// the Master's WD1770: drive control at FE24, the registers at FE28
	std::string master = wd1770_source;
	for (const auto &r : { std::make_pair("$fe80", "$fe24"), std::make_pair("$fe84", "$fe28"),
	                       std::make_pair("$fe86", "$fe2a"), std::make_pair("$fe87", "$fe2b") })
		for (size_t at = master.find(r.first); at != std::string::npos; at = master.find(r.first, at))
			master.replace(at, 5, r.second);
	// clang-format off
	const struct { const char *system; std::string source; } cases[] = {
		{ "bbcb",  i8271_source },
		{ "bbcbp", wd1770_source },
		{ "bbcm",  master },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		const std::vector<uint8_t> os = assemble_os(c.source);
		if (os.empty())
			FAIL() << "our 6502 program did not assemble";
		sys_setup how = os_setup(c.system, os);
		how.media = { { "floppydisk1", "disc.imd", imd_disc() } };
		sys_machine m(c.system, how);
		m.run_seconds(2);
		const uint8_t *ram = region(m, "maincpu");
		ASSERT_EQ(ram[kStatus], kDone) << "the command never ended";
		EXPECT_EQ(ram[0x84], 0x00) << "result or status";
		for (int i = 0; i < 256; i++)
			ASSERT_EQ(ram[0x400 + i], disc_byte(5, 3, i)) << i;
	}
}

// A D88 image of one track of one 256-byte sector, its size in its header.
std::string d88_disc()
{
	std::string image(688, '\0');
	image.replace(0, 8, "BBCTEST ");
	image[32 + 1] = char(688 >> 8);
	image[32] = char(688 & 0xff);
	std::string sector(16, '\0');
	sector[2] = 1;
	sector[3] = 1;
	sector[4] = 1;
	sector[15] = 1;   // 256 bytes
	image += sector + std::string(256, 'd');
	const uint32_t size = uint32_t(image.size());
	for (int i = 0; i < 4; i++)
		image[size_t(28 + i)] = char(size >> (8 * i));
	return image;
}

// Cut and overlong disc images: the program says why, fails, and (under
// AddressSanitizer) reads nothing outside the file.
TEST(BbcDisc, CutAndOverlongImagesAreRefused)
{
	const std::vector<uint8_t> os = assemble_os();
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	const std::string imd = imd_disc(), d88 = d88_disc();
	// clang-format off
	const struct { const char *file; std::string image, message; } cases[] = {
		{ "mid-sector.imd", imd.substr(0, imd.size() / 2 + 7),       "Invalid IMD file: a track's sectors are cut short" },
		{ "mid-header.imd", imd.substr(0, 27 + 3),                   "Invalid IMD file: a track header is cut short" },
		{ "no-sectors.imd", imd.substr(0, 27 + 5 + 10),              "Invalid IMD file: a track's sectors are cut short" },
		{ "zeros.imd",      imd + std::string(5000, '\0'),           "Invalid IMD file: a track is given twice" },
		{ "ones.imd",       imd + std::string(64, '\xff'),           "Invalid IMD file: a track of unknown mode" },
		{ "cut.d88",        d88.substr(0, d88.size() - 1),           "failed: Invalid image" },
		{ "long.d88",       d88 + std::string(256, '\0'),            "failed: Invalid image" },
	};
	// clang-format on
	temp_dir dir;
	ASSERT_TRUE(dir.write("bbcb/os12.rom", std::string(os.begin(), os.end())));
	auto run = [&](const std::string &file, const std::string &image, int *status) {
		EXPECT_TRUE(dir.write(file, image));
		return sys_drux(dir.path(), "bbcb -rompath . -flop1 " + file +
		                               " -video none -nosound -nothrottle -seconds_to_run 1",
		                           status);
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		int status = 0;
		const std::string out = run(c.file, c.image, &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(c.message), std::string::npos) << out;
	}
	// the whole images load
	for (const auto &good : { std::make_pair("good.imd", imd), std::make_pair("good.d88", d88) })
	{
		int status = 0;
		const std::string out = run(good.first, good.second, &status);
		EXPECT_EQ(status, 0) << good.first << ": " << out;
	}
}

/* ----- video ----- */

TEST(BbcVideo, UlaControlRegisterModes)
{
	BOOT_OS(m, "bbcb");
	bbc_state *s = state(m);
	// clang-format off
	const struct { uint8_t control; int ppb, width, chr; } cases[] = {
		{ 0x9c, 8, 1, 8 },    // mode 0
		{ 0xf4, 2, 4, 8 },    // mode 2
		{ 0xc4, 4, 4, 16 },   // mode 5
	};
	// clang-format on
	for (const auto &c : cases)
	{
		poke(m, 0xfe20, c.control);
		EXPECT_EQ(s->pixels_per_byte, c.ppb) << int(c.control);
		EXPECT_EQ(s->pixel_width, c.width) << int(c.control);
		EXPECT_EQ(s->char_width, c.chr) << int(c.control);
	}
	// the first pixel of a byte comes from bits 7, 5, 3 and 1
	EXPECT_EQ(s->gather[0xaa], 15);
	EXPECT_EQ(s->gather[0x80], 8);
	EXPECT_EQ(s->gather[0x02], 1);
	EXPECT_EQ(s->gather[0x55], 0);
	// palette 0x07: logical 0 is pen 0, drawn in pen 7 at rest (XOR 7)
	poke(m, 0xfe21, 0x07);
	EXPECT_EQ(s->palette_other[0], 0);
	EXPECT_EQ(s->palette_flash[0], 0);
}

TEST(BbcVideo, ScreenAddressTables)
{
	BOOT_OS(m, "bbcb");
	bbc_state *s = state(m);
	// clang-format off
	const struct { int c0, c1, ma, address; } cases[] = {
		{ 0, 1, 0x1000, 0x3000 },   // 20K: page 0 - 10 + 16 = 6
		{ 0, 0, 0x1000, 0x4000 },   // 16K
		{ 1, 0, 0x1000, 0x6000 },   // 8K
		{ 1, 1, 0x1000, 0x5800 },   // 10K
		{ 0, 1, 0x0600, 0x3000 },
		{ 0, 0, 0x2000, 0x3c00 },   // teletext
		{ 0, 0, 0x2800, 0x7c00 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		bbc_select_screen_table(s, c.c0, c.c1);
		EXPECT_EQ(s->screen_tables[s->screen_table][c.ma], c.address) << c.c0 << c.c1 << std::hex << " " << c.ma;
	}
	set_config(m, 0x20, 0x00);   // 16K: the addresses keep to 14 bits
	bbc_select_screen_table(s, 0, 0);
	EXPECT_EQ(s->screen_tables[s->screen_table][0x2800], 0x3c00);
}

// The picture mode 2 makes of the RAM: 80 columns of two 4-pixel-wide
// pixels, 32 rows of 8 lines from 0x3000, black around. Our OS gives
// logical colour L the physical colour L & 7 (bit 0 red, 1 green, 2 blue).
sys_picture mode2_picture(const uint8_t *ram, int left, int top)
{
	auto rgb = [](int c) { return uint32_t((c & 1) ? 0xff0000 : 0) | ((c & 2) ? 0x00ff00 : 0) | ((c & 4) ? 0x0000ff : 0); };
	return sys_computed_picture(BBC_SCREEN_WIDTH, BBC_SCREEN_HEIGHT, [&](int x, int y) -> uint32_t {
		const int px = x - left, py = y - top;
		if (px < 0 || px >= 640 || py < 0 || py >= 256)
			return rgb(0);
		const int column = px / 8, row = py / 8, ra = py % 8;
		const uint8_t b = ram[0x3000 + (row * 80 + column) * 8 + ra];
		const int shift = (px % 8) < 4 ? 1 : 0;   // the second pixel from bits 6, 4, 2, 0
		const int logical = (((b >> (6 + shift)) & 1) << 3) | (((b >> (4 + shift)) & 1) << 2) |
		                    (((b >> (2 + shift)) & 1) << 1) | ((b >> shift) & 1);
		return rgb(logical & 7);
	});
}

TEST(BbcVideo, OsDrawsAMode2Screen)
{
	for (const char *system : { "bbcb", "bbcbp", "bbcm" })
	{
		SCOPED_TRACE(system);
		const std::vector<uint8_t> os = assemble_os();
		if (os.empty())
			FAIL() << "our 6502 program did not assemble";
		sys_machine m(system, os_setup(system, os));
		m.run_frames(16);
		const uint8_t *ram = region(m, "maincpu");
		ASSERT_EQ(ram[kStatus], kDone);
		const sys_picture frame = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(frame, mode2_picture(ram, 80, 27)), "");
	}
}

// Palette 0x07 makes logical colour 0 physical colour 0: pen 7, black, at
// rest, and pen 0, white, under the cursor (4 characters wide in mode 2),
// which blinks with the 6845's frame counter.
TEST(BbcVideo, CursorInvertsThePalette)
{
	BOOT_OS(m, "bbcb");
	m.run_frames(16);
	uint8_t *ram = region(m, "maincpu");
	ASSERT_EQ(ram[kStatus], kDone);
	std::memset(ram + 0x3000, 0, 0x28);   // the first five characters: logical colour 0
	poke(m, 0xfe21, 0x07);
	const uint8_t regs[][2] = { { 10, 0x00 }, { 11, 0x07 }, { 14, 0x06 }, { 15, 0x00 } };
	for (const auto &r : regs)
	{
		poke(m, 0xfe00, r[0]);
		poke(m, 0xfe01, r[1]);
	}
	int white = 0, black = 0;
	for (int frame = 0; frame < 60; frame++)
	{
		m.run_frames(1);
		const sys_picture picture = sys_frame(m);
		ASSERT_EQ(picture.width, BBC_SCREEN_WIDTH);
		const uint32_t first = picture.at(80, 27) & 0xffffff;
		for (int y = 27; y < 35; y++)
			for (int x = 80; x < 112; x++)
				ASSERT_EQ(picture.at(x, y) & 0xffffff, first) << x << "," << y << " frame " << frame;
		ASSERT_EQ(picture.at(112, 27) & 0xffffff, 0u) << "the fifth character is outside the cursor";
		(first == 0xffffff ? white : black)++;
		ASSERT_TRUE(first == 0xffffff || first == 0) << std::hex << first;
	}
	EXPECT_GT(white, 0) << "the cursor shows";
	EXPECT_GT(black, 0) << "and blinks off";
}

// A frame taller than the screen: the lines from 300 on have no row and
// draw nothing (the run is clean under AddressSanitizer), the others do.
TEST(BbcVideo, LinesPastTheScreenDrawNothing)
{
	BOOT_OS(m, "bbcb");
	m.run_frames(16);
	ASSERT_EQ(region(m, "maincpu")[kStatus], kDone);
	const uint8_t regs[][2] = { { 4, 70 }, { 6, 68 }, { 7, 69 } };   // 71 rows of 8 lines, 68 shown
	for (const auto &r : regs)
	{
		poke(m, 0xfe00, r[0]);
		poke(m, 0xfe01, r[1]);
	}
	m.run_frames(4);
	const sys_picture picture = sys_frame(m);
	ASSERT_EQ(picture.height, BBC_SCREEN_HEIGHT);
	int drawn = 0;
	for (int x = 80; x < 720; x++)
		drawn += (picture.at(x, BBC_SCREEN_HEIGHT - 1) & 0xffffff) != 0;
	EXPECT_GT(drawn, 0) << "the display runs to the last line";
}

// An OS for mode 7: the 6845 as the Acorn OS sets it for teletext (screen at
// 7C00), the video ULA in teletext, and 25 rows of 40 characters: an alpha
// colour code, then printable characters (0x20-0x3F, 0x60-0x7F: no code
// the blanking turns into a control code).
const char *const mode7_source = R"(
	.setcpu "6502"
	.org $c000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$80
	sta $70
	lda #$7f
	sta $fe4e
	ldx #0
crtc:
	stx $fe00
	lda crtc_regs,x
	sta $fe01
	inx
	cpx #16
	bne crtc
	lda #$4b
	sta $fe20
	lda #$00
	sta $92
	sta $94
	lda #$7c
	sta $93
	lda #1
	sta $95            ; the row's colour
	ldy #0
row:
	lda $95
	ora #$80
	sta ($92),y
	jsr step
	inc $95
	lda $95
	cmp #8
	bne col0
	lda #1
	sta $95
col0:
	ldx #39
col:
	lda $94
	and #$3f
	cmp #$20
	bcs high
	adc #$20
	jmp put
high:
	adc #$3f
put:
	sta ($92),y
	inc $94
	jsr step
	dex
	bne col
	lda $93
	cmp #$7f
	bne row
	cpy #$e8
	bne row
	lda #$00
	sta $70
idle:
	jmp idle
step:
	iny
	bne same
	inc $93
same:
	rts
irq:
	rti
crtc_regs:
	.byte 63, 40, 51, $24, 30, 2, 25, 27, $93, 18, $20, $13, $28, $00, $28, $00
	.res $fffa - *, $ff
	.word irq, reset, irq
)";

// The picture of 25 rows of 40 teletext cells from the character codes, each
// cell 6 dots of 3 pixels by 10 lines, drawn by the teletext generator a
// line at a time; black around.
sys_picture mode7_picture(const std::vector<uint8_t> &codes, int left, int top)
{
	struct dots
	{
		std::vector<int> colours;
		static void out(void *context, int, int colour) { static_cast<dots *>(context)->colours.push_back(colour); }
	};
	static const teletext_interface capture = { dots::out };
	teletext_set_callback(&capture);
	teletext_field_start();
	std::vector<std::vector<int>> lines;
	for (int row = 0; row < 25; row++)
		for (int line = 0; line < 10; line++)
		{
			dots d;
			teletext_lose_w(0, 0);
			teletext_lose_w(0, 1);
			for (int column = 0; column < 40; column++)
			{
				teletext_data_w(0, codes[size_t(row * 40 + column)]);
				teletext_char_clock(&d);
			}
			lines.push_back(d.colours);
		}
	auto rgb = [](int c) { return uint32_t((c & 1) ? 0xff0000 : 0) | ((c & 2) ? 0x00ff00 : 0) | ((c & 4) ? 0x0000ff : 0); };
	return sys_computed_picture(BBC_SCREEN_WIDTH, BBC_SCREEN_HEIGHT, [&](int x, int y) -> uint32_t {
		const int px = x - left, py = y - top;
		if (px < 0 || px >= 40 * 18 || py < 0 || py >= 250)
			return rgb(0);
		return rgb(lines[size_t(py)][size_t(px / 3)]);
	});
}

TEST(BbcVideo, OsDrawsAMode7Screen)
{
	std::vector<uint8_t> os = sys_assemble(ASM_6502, mode7_source, 0xc000);
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	os.resize(0x4000, 0xff);
	sys_machine m("bbcb", os_setup("bbcb", os));
	m.run_frames(10);
	const uint8_t *ram = region(m, "maincpu");
	ASSERT_EQ(ram[kStatus], kDone);
	const sys_picture frame = sys_frame(m);
	const std::vector<uint8_t> screen(ram + 0x7c00, ram + 0x7c00 + 1000);
	// left: the line starts 9 characters before the display (hsync ends at
	// 55 of 64) at -154 + 9 x 18 = 8, and a character shows two clocks
	// after its fetch; top: 40 lines from the end of vertical sync (row 27
	// line 2) to row 0
	EXPECT_EQ(sys_picture_difference(frame, mode7_picture(screen, 44, 40)), "");
}

// From outside: the program's final snapshot of our OS's screen and the
// recording of its tone.
TEST(BbcProgram, FinalSnapshotAndWavOfTheTone)
{
	const std::vector<uint8_t> os = assemble_os();
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	temp_dir dir;
	ASSERT_TRUE(dir.write("bbcb/os12.rom", std::string(os.begin(), os.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "bbcb -rompath . "
	                                                "-video none -nothrottle -seconds_to_run 2 -samplerate 48000 "
	                                                "-wavwrite tone.wav",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	// the tone: 4 MHz / (32 x 0x100)
	const std::vector<int16_t> samples = sys_wav_samples(dir.read("tone.wav"));
	ASSERT_FALSE(samples.empty());
	const double expected = 4000000.0 / (32.0 * 0x100);
	EXPECT_NEAR(sys_tone_frequency(sys_channel(samples, 0), 48000, 48000 / 2), expected, expected * 0.01);
	const sys_picture got = sys_png_picture(dir.path() + "/snap/bbcb/final.png");
	std::vector<uint8_t> ram(0x8000, 0);
	for (int a = 0x3000; a < 0x8000; a++)
		ram[size_t(a)] = uint8_t((a & 0xff) + (a >> 8));
	EXPECT_EQ(sys_picture_difference(got, mode2_picture(ram.data(), 80, 27)), "");
}

// An OS that starts a 10 ms conversion of the uPD7002 at FEC0 65,536 times in
// a row (one every few microseconds), then waits for the last one to end and
// sets 70 to AA when the status shows it done.
const char *const adc_loop_source = R"(
	.setcpu "6502"
	.org $c000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #0
	sta $70
	tax
	tay
start:
	lda #$08
	sta $fec0
	dex
	bne start
	dey
	bne start
wait:
	lda $fec0
	bmi wait
	and #$40
	beq hang
	lda #$aa
	sta $70
hang:
	jmp hang
nmi:
irq:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";

// Each start restarts the conversion in progress: a loop of starts runs on,
// the last one ends, and a state saved in the loop loads.
TEST(BbcAdc, ALoopOfConversionStartsRunsOn)
{
	const std::vector<uint8_t> os = assemble_os(adc_loop_source);
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	{
		sys_machine m("bbcb", os_setup("bbcb", os));
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		ASSERT_EQ(region(m, "maincpu")[0x70], 0x00) << "the loop ended early";
		EXPECT_EQ(timer_count_anonymous(m), 0) << "a save would wait for the conversions";
		expect_state_round_trip(m, 2);
		m.run_seconds(1);
		EXPECT_EQ(region(m, "maincpu")[0x70], 0xaa) << "the last conversion never ended";
	}
	temp_dir dir;
	ASSERT_TRUE(dir.write("bbcb/os12.rom", std::string(os.begin(), os.end())));
	int status = -1;
	const std::string out =
	    sys_drux(dir.path(), "bbcb -rompath . -video none -nosound -nothrottle -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
}

/* ----- tape ----- */

// A 44.1 kHz mono WAV of 16-bit samples.
std::string wav_file(const std::vector<int16_t> &samples) { return sys_wav_file(samples, 44100); }

// Half-cycles of the lengths given, in turn, from a low level on; then the
// level held for the samples given.
void add_tone(std::vector<int16_t> &samples, const std::vector<int> &lengths, int count, int16_t &level)
{
	for (int i = 0; i < count; i++)
	{
		level = int16_t(-level);
		samples.insert(samples.end(), size_t(lengths[size_t(i) % lengths.size()]), level);
	}
}

int acia_rx_ticks(sys_machine &m)
{
	for (const auto &entry : state_entries(m))
		if (entry.first.find("acia") != std::string::npos && entry.first.find("rx_ticks") != std::string::npos)
			return uint8_t(entry.second[0]);
	ADD_FAILURE() << "no ACIA receive count";
	return -1;
}

TEST(BbcTape, HighToneStepsTheReceiveClockOnceLowToneClearsIt)
{
	int16_t level = 16000;
	std::vector<int16_t> samples(2205, level);              // 0-50 ms: quiet
	add_tone(samples, { 9, 9, 9, 10 }, 60, level);           // 2400 Hz
	samples.insert(samples.end(), 2205, level);             // quiet, to about 113 ms
	add_tone(samples, { 18, 19 }, 20, level);                // 1200 Hz
	samples.insert(samples.end(), 2205, level);             // quiet, to about 171 ms
	const std::vector<uint8_t> os = assemble_os();
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	sys_setup how = os_setup("bbcb", os);
	how.media = { { "cassette", "tones.wav", wav_file(samples) } };
	sys_machine m("bbcb", how);
	bbc_state *s = state(m);
	poke(m, 0xfe08, 0x03);   // ACIA master reset, then divide by 64: each receive clock is one count
	poke(m, 0xfe08, 0x16);
	poke(m, 0xfe10, 0x80);   // motor on
	m.clear_log();
	m.run_for(attotime_make(0, 85 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(s->tone, 1);
	EXPECT_EQ(acia_rx_ticks(m), 1) << "once for the whole tone";
	// the tone flag is set once four half-cycles are known
	const std::string log = m.log();
	const size_t first = log.find("Serial value 1");
	ASSERT_NE(first, std::string::npos);
	const size_t line = log.rfind("cassette  ", first);
	ASSERT_NE(line, std::string::npos);
	EXPECT_EQ(log.substr(line, first - line), "cassette  9  9  9  10\n");

	m.clear_log();
	m.run_for(attotime_make(0, 65 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(s->tone, 0);
	EXPECT_EQ(acia_rx_ticks(m), 1);
	EXPECT_NE(m.log().find("Cassette length"), std::string::npos) << "the quiet before the low tone";
	EXPECT_NE(m.log().find("Serial value 0"), std::string::npos);

	// motor off clears the count and stops it; on again counts from zero
	poke(m, 0xfe10, 0x00);
	EXPECT_EQ(s->tick, 0);
	EXPECT_EQ(s->len[0] | s->len[1] | s->len[2] | s->len[3], 0);
	m.run_for(attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(s->tick, 0);
	poke(m, 0xfe10, 0x80);
	m.run_for(attotime_make(0, 1 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_GE(s->tick, 44);
	EXPECT_LE(s->tick, 46);
}

// A UEF tape: carrier, the bytes given as one data chunk, carrier again.
std::string uef_tape(const std::string &bytes)
{
	std::string out("UEF File!\0\x0a\x00", 12);
	auto chunk = [&](uint16_t type, const std::string &body) {
		out += char(type);
		out += char(type >> 8);
		for (int i = 0; i < 4; i++)
			out += char(body.size() >> (8 * i));
		out += body;
	};
	const std::string carrier("\xb0\x04", 2);   // 1200 cycles of 2400 Hz: half a second
	chunk(0x0110, carrier);
	chunk(0x0100, bytes);
	chunk(0x0110, carrier);
	return out;
}

// The same bytes at 300 baud as a WAV: a 0 bit is four cycles of 1200 Hz,
// a 1 bit eight of 2400 Hz; a second of carrier before and after.
std::string wav_300_baud(const std::string &bytes)
{
	int16_t level = 16000;
	std::vector<int16_t> samples;
	auto bit = [&](int b) {
		if (b)
			add_tone(samples, { 9, 9, 9, 10 }, 16, level);
		else
			add_tone(samples, { 18, 19 }, 8, level);
	};
	for (int i = 0; i < 300; i++)
		bit(1);
	for (char c : bytes)
	{
		bit(0);
		for (int i = 0; i < 8; i++)
			bit((uint8_t(c) >> i) & 1);
		bit(1);
	}
	for (int i = 0; i < 300; i++)
		bit(1);
	return wav_file(samples);
}

TEST(BbcTape, OsLoadsATapeThroughTheAcia)
{
	const std::string bytes("\x2a\x00\xff\x55\xc3", kTapeBytes);   // all zeros, all ones, alternating bits
	std::string slow = tape_os_source;
	slow.replace(slow.find("#$15"), 4, "#$16");   // divide by 64
	// clang-format off
	const struct { const char *what; std::string source, file, image; } cases[] = {
		{ "UEF, 1200 baud", tape_os_source, "load.uef", uef_tape(bytes) },
		{ "WAV, 300 baud",  slow,           "load.wav", wav_300_baud(bytes) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::vector<uint8_t> os = assemble_os(c.source);
		if (os.empty())
			FAIL() << "our 6502 program did not assemble";
		sys_setup how = os_setup("bbcb", os);
		how.media = { { "cassette", c.file, c.image } };
		sys_machine m("bbcb", how);
		m.run_seconds(4);
		const uint8_t *ram = region(m, "maincpu");
		EXPECT_EQ(ram[0x84], 0x00) << "ACIA status on a framing error or an overrun";
		ASSERT_EQ(ram[kStatus], kDone) << "the bytes never all came";
		for (int i = 0; i < kTapeBytes; i++)
			EXPECT_EQ(ram[0x400 + i], uint8_t(bytes[size_t(i)])) << i;
	}
}

/* ----- the Master's clock ----- */

// An OS that writes CMOS byte 0x20 through the system VIA: WR and DS on the
// latch, AS and CE on port B bits 7 and 6, the slow bus on port A.
const char *const cmos_source = R"(
	.setcpu "65C02"
	.org $c000
reset:
	ldx #$ff
	txs
	lda #$7f
	sta $fe4e
	lda #$ff
	sta $fe42
	sta $fe43
	ldx #0
next:
	lda steps,x
	beq done
	inx
	cmp #$4f
	bne portb
	lda steps,x
	inx
	sta $fe4f
	bra next
portb:
	sta $fe40
	bra next
done:
	bra done
irq:
	rti
steps:                 ; port B values, or $4F then a bus byte
	.byte $02, $01, $4f, $20, $c2, $42, $4f, $5a, $4a, $42, $02, $00
	.res $fffa - *, $ff
	.word irq, reset, irq
)";

// The clock's bytes are the NVRAM file: written by one run, loaded and kept
// by the next.
TEST(BbcMasterClock, CmosMemorySurvivesARestart)
{
	std::vector<uint8_t> writer = sys_assemble(ASM_65C02, cmos_source, 0xc000);
	const std::vector<uint8_t> plain = assemble_os();
	if (writer.empty() || plain.empty())
		FAIL() << "our 6502 program did not assemble";
	writer.resize(0x4000, 0xff);
	temp_dir dir;
	for (const std::vector<uint8_t> *os : std::vector<const std::vector<uint8_t> *>{ &writer, &plain })
	{
		std::vector<uint8_t> file = *os;
		file.resize(0x20000, 0xff);
		ASSERT_TRUE(dir.write("bbcm/mos+3.50.rom", std::string(file.begin(), file.end())));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "bbcm -rompath . "
		                                                "-nvram_directory nv -video none -nosound -nothrottle "
		                                                "-seconds_to_run 1",
		                                            &status);
		ASSERT_EQ(status, 0) << out;
		const std::string nv = dir.read("nv/bbcm.nv");
		ASSERT_GE(nv.size(), 64u) << (os == &writer ? "the first run" : "the restart");
		EXPECT_EQ(uint8_t(nv[0x20]), 0x5a) << (os == &writer ? "the first run" : "the restart");
	}
}

// The system runner stops on our OS's status byte and writes the frame.
TEST(BbcProgram, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> os = assemble_os();
	if (os.empty())
		FAIL() << "our 6502 program did not assemble";
	temp_dir dir;
	ASSERT_TRUE(dir.write("bbcb/os12.rom", std::string(os.begin(), os.end())));
	int status = 0;
	sys_complete_rom_path(dir.path(), "bbcb -rompath .");
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' bbcb -rompath . -status 70 "
	                                                "-png final.png -wav tone.wav 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	std::vector<uint8_t> ram(0x8000, 0);
	for (int a = 0x3000; a < 0x8000; a++)
		ram[size_t(a)] = uint8_t((a & 0xff) + (a >> 8));
	EXPECT_EQ(sys_picture_difference(got, mode2_picture(ram.data(), 80, 27)), "");
	EXPECT_FALSE(dir.read("tone.wav").empty());
}

} // namespace
