// test_thomson_floppy.cpp - the Thomson disk extensions: the choice of
// extension and the dispatch of its register window and ROM window, the
// CD 90-640 (WD2793) and CD 90-015 (MC6843) select registers, and DOS
// stand-ins of ours in the controller ROMs that read, write and format
// sectors of plain dumps on the TO7, MO5 and TO9; save states with a disk.
#include "systest.h"

#include "../emu/cpu/m6809/m6809asm.h"
#include "drux/devices/flopdrv.h"
#include "drux/drivers/thomson.h"
#include "drux/machine/mc6843.h"
#include "drux/machine/wd17xx.h"
#include "emu/crsshair.h"
#include "emu/inptport.h"
#include "emu/rendlay.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* ----- the machines' layouts ----- */

struct layout
{
	const char *system;
	uint16_t window;    // the controller ROM (bank4)
	uint16_t regs;      // the register window
	uint16_t monitor;   // the monitor's origin
	const char *monitor_rom;
	uint16_t status;    // status block: 0 passed
	uint16_t stack;
	uint16_t params;    // DOS parameters: drive, track, sector, buffer (2), result
	uint16_t buf;       // three sector buffers, 0x200 apart
};

const layout TO7 = { "to7", 0xe000, 0xe7d0, 0xe800, "to7.rom", 0x7f00, 0x7ff0, 0x7e00, 0x7000 };
const layout MO5 = { "mo5", 0xa000, 0xa7d0, 0xf000, "mo5.rom", 0x2100, 0x9f00, 0x2e00, 0x3000 };
const layout TO9 = { "to9", 0xe000, 0xe7d0, 0xe800, "to9.rom", 0x7f00, 0x7ff0, 0x7e00, 0x7000 };
constexpr uint16_t TRACK_BUFFER = 0x8000;   // the format's track image

std::string hex(unsigned v) { return "$" + [&] { char t[8]; std::snprintf(t, sizeof t, "%04X", v); return std::string(t); }(); }

void lines(m6809_asm &a, std::initializer_list<std::pair<const char *, std::string>> code)
{
	for (const auto &l : code)
		a.line(l.first, l.second);
}

/* ----- DOS stand-ins: JMP read, JMP write, JMP format at the window ----- */

enum dos_kind { DOS_WD2793, DOS_MC6843 };

// Parameters at P: +0 drive, +1 track, +2 sector, +3 buffer, +5 result (0:
// no error), +6 scratch.
std::vector<uint8_t> dos_rom(dos_kind kind, const layout &l, size_t size = 0x7c0)
{
	m6809_asm a(l.window);
	const std::string R = hex(l.regs), P = hex(l.params);
	const auto reg = [&](int n) { return hex(l.regs + n); };
	const auto par = [&](int n) { return hex(l.params + n); };
	lines(a, { { "", "JMP  read" }, { "", "JMP  write" }, { "", "JMP  format" },
	           { "fill", "STA  ,X+" }, { "", "DECB" }, { "", "BNE  fill" }, { "", "RTS" } });
	if (kind == DOS_WD2793)
	{
		lines(a, {
			// drive n: pattern n + 2, double density; seek to the track
			{ "select", "LDA  " + par(0) }, { "", "ADDA #2" }, { "", "STA  " + reg(8) },
			{ "", "LDA  " + par(1) }, { "", "STA  " + reg(3) }, { "", "LDA  #$10" }, { "", "STA  " + R },
			{ "busy", "LDA  " + R }, { "", "BITA #1" }, { "", "BNE  busy" }, { "", "RTS" },
			{ "read", "BSR  select" }, { "", "LDA  " + par(2) }, { "", "STA  " + reg(2) }, { "", "LDX  " + par(3) },
			{ "", "LDA  #$80" }, { "", "STA  " + R },
			{ "rdl", "LDA  " + R }, { "", "BITA #2" }, { "", "BNE  rdb" }, { "", "BITA #1" }, { "", "BNE  rdl" },
			{ "", "ANDA #$1C" }, { "", "STA  " + par(5) }, { "", "RTS" },
			{ "rdb", "LDB  " + reg(3) }, { "", "STB  ,X+" }, { "", "BRA  rdl" },
			{ "write", "BSR  select" }, { "", "LDA  " + par(2) }, { "", "STA  " + reg(2) }, { "", "LDX  " + par(3) },
			{ "", "LDA  #$A0" }, { "", "STA  " + R }, { "", "LBRA wrl" },
			// the track image: 16 sectors of 256 bytes, MFM gaps and syncs
			{ "format", "LBSR select" }, { "", "LDX  #" + hex(TRACK_BUFFER) }, { "", "LDA  #$4E" }, { "", "LDB  #32" },
			{ "", "LBSR fill" }, { "", "LDA  #1" }, { "", "STA  " + par(6) },
			{ "sector", "CLRA" }, { "", "LDB  #12" }, { "", "LBSR fill" }, { "", "LDA  #$F5" }, { "", "LDB  #3" },
			{ "", "LBSR fill" }, { "", "LDA  #$FE" }, { "", "STA  ,X+" }, { "", "LDA  " + par(1) }, { "", "STA  ,X+" },
			{ "", "CLR  ,X+" }, { "", "LDA  " + par(6) }, { "", "STA  ,X+" }, { "", "LDA  #1" }, { "", "STA  ,X+" },
			{ "", "LDA  #$F7" }, { "", "STA  ,X+" }, { "", "LDA  #$4E" }, { "", "LDB  #22" }, { "", "LBSR fill" },
			{ "", "CLRA" }, { "", "LDB  #12" }, { "", "LBSR fill" }, { "", "LDA  #$F5" }, { "", "LDB  #3" },
			{ "", "LBSR fill" }, { "", "LDA  #$FB" }, { "", "STA  ,X+" }, { "", "LDA  #$E5" }, { "", "CLRB" },
			{ "", "LBSR fill" }, { "", "LDA  #$F7" }, { "", "STA  ,X+" }, { "", "LDA  #$4E" }, { "", "LDB  #24" },
			{ "", "LBSR fill" }, { "", "INC  " + par(6) }, { "", "LDA  " + par(6) }, { "", "CMPA #17" },
			{ "", "BNE  sector" },
			{ "", "LDA  #$4E" }, { "", "CLRB" }, { "", "LBSR fill" }, { "", "LDA  #$4E" }, { "", "CLRB" },
			{ "", "LBSR fill" }, { "", "LDA  #$4E" }, { "", "CLRB" }, { "", "LBSR fill" }, { "", "LDA  #$4E" },
			{ "", "CLRB" }, { "", "LBSR fill" },
			{ "", "LDX  #" + hex(TRACK_BUFFER) }, { "", "LDA  #$F0" }, { "", "STA  " + R },
			{ "wrl", "LDA  " + R }, { "", "BITA #2" }, { "", "BNE  wrb" }, { "", "BITA #1" }, { "", "BNE  wrl" },
			{ "", "ANDA #$5C" }, { "", "STA  " + par(5) }, { "", "RTS" },
			{ "wrb", "LDB  ,X+" }, { "", "STB  " + reg(3) }, { "", "BRA  wrl" },
		});
	}
	else
	{
		lines(a, {
			// drive n: bit n of the select register; SEK, wait for settling
			{ "select", "LDA  " + par(0) }, { "", "LDB  #1" }, { "", "TSTA" }, { "", "BEQ  sel2" },
			{ "sel1", "ASLB" }, { "", "DECA" }, { "", "BNE  sel1" },
			{ "sel2", "STB  " + reg(8) }, { "", "LDA  " + par(1) }, { "", "STA  " + reg(5) }, { "", "STA  " + reg(7) },
			{ "", "LDA  #$03" }, { "", "STA  " + reg(2) },
			{ "settle", "LDA  " + reg(2) }, { "", "BITA #2" }, { "", "BEQ  settle" }, { "", "RTS" },
			{ "start", "BSR  select" }, { "", "LDA  " + par(2) }, { "", "STA  " + reg(4) }, { "", "LDX  " + par(3) },
			{ "", "RTS" },
			{ "read", "BSR  start" }, { "", "LDA  #$04" }, { "", "STA  " + reg(2) },
			{ "rdl", "LDA  " + reg(3) }, { "", "BITA #1" }, { "", "BNE  rdb" }, { "", "BITA #$80" }, { "", "BNE  rdl" },
			{ "done", "LDA  " + reg(2) }, { "", "LDA  " + reg(4) }, { "", "STA  " + par(5) }, { "", "RTS" },
			{ "rdb", "LDB  " + R }, { "", "STB  ,X+" }, { "", "BRA  rdl" },
			{ "write", "BSR  start" }, { "", "LDA  #$05" }, { "", "STA  " + reg(2) },
			{ "wrl", "LDA  " + reg(3) }, { "", "BITA #1" }, { "", "BNE  wrb" }, { "", "BITA #$80" }, { "", "BNE  wrl" },
			{ "", "BRA  done" },
			{ "wrb", "LDB  ,X+" }, { "", "STB  " + R }, { "", "BRA  wrl" },
			// the track image: 16 sectors of 128 bytes, FM gaps; written from
			// just after an index pulse up to the next
			{ "format", "LBSR select" }, { "", "LDX  #" + hex(TRACK_BUFFER) }, { "", "LDA  #1" }, { "", "STA  " + par(6) },
			{ "sector", "CLRA" }, { "", "LDB  #6" }, { "", "LBSR fill" }, { "", "LDA  #$FE" }, { "", "STA  ,X+" },
			{ "", "LDA  " + par(1) }, { "", "STA  ,X+" }, { "", "CLR  ,X+" }, { "", "LDA  " + par(6) },
			{ "", "STA  ,X+" }, { "", "CLR  ,X+" }, { "", "LDA  #$FF" }, { "", "LDB  #11" }, { "", "LBSR fill" },
			{ "", "CLRA" }, { "", "LDB  #6" }, { "", "LBSR fill" }, { "", "LDA  #$FB" }, { "", "STA  ,X+" },
			{ "", "LDA  #$E5" }, { "", "LDB  #128" }, { "", "LBSR fill" }, { "", "LDA  #$FF" }, { "", "LDB  #27" },
			{ "", "LBSR fill" }, { "", "INC  " + par(6) }, { "", "LDA  " + par(6) }, { "", "CMPA #17" },
			{ "", "BNE  sector" }, { "", "STX  " + par(7) },
			{ "idx0", "LDA  " + reg(3) }, { "", "BITA #$40" }, { "", "BNE  idx0" },
			{ "idx1", "LDA  " + reg(3) }, { "", "BITA #$40" }, { "", "BEQ  idx1" },
			{ "", "LDX  #" + hex(TRACK_BUFFER) }, { "", "LDA  #$0B" }, { "", "STA  " + reg(2) },
			{ "ffw", "LDA  ,X+" }, { "", "STA  " + R }, { "", "CMPX " + par(7) }, { "", "BNE  ffw" },
			{ "ffe", "LDA  " + reg(2) }, { "", "BITA #1" }, { "", "BEQ  ffe" }, { "", "LDA  " + reg(4) },
			{ "", "STA  " + par(5) }, { "", "RTS" },
		});
	}
	a.finish();
	std::vector<uint8_t> rom = a.code();
	EXPECT_LE(rom.size(), size);
	rom.resize(size, 0x39);
	return rom;
}

// The monitor: reads track 1 sector 2 into buffer 0, writes it to track 3
// sector 4, formats track 5, reads 3/4 into buffer 1 and 5/7 into buffer 2;
// status 0 when every call gave no error, else 0x40 + the step. With
// forever, it then keeps rewriting 3/4 with its first byte counting up.
std::vector<uint8_t> monitor_rom(const layout &l, size_t size, bool forever = false)
{
	m6809_asm a(l.monitor);
	const auto par = [&](int n) { return hex(l.params + n); };
	const std::string st = hex(l.status), base = hex(l.window);
	lines(a, { { "reset", "LDS  #" + hex(l.stack) }, { "", "LDA  #$80" }, { "", "STA  " + st }, { "", "LDD  #$DEB0" },
	           { "", "STD  " + hex(l.status + 1) }, { "", "LDA  #$61" }, { "", "STA  " + hex(l.status + 3) },
	           { "", "CLR  " + par(0) } });
	const struct { int call, track, sector, buffer; } steps[] = {
		{ 0, 1, 2, 0 }, { 3, 3, 4, 0 }, { 6, 5, 0, 0 }, { 0, 3, 4, 1 }, { 0, 5, 7, 2 },
	};
	int n = 0;
	for (const auto &s : steps)
	{
		n++;
		lines(a, { { "", "LDD  #" + hex(unsigned(s.track << 8 | s.sector)) }, { "", "STD  " + par(1) },
		           { "", "LDX  #" + hex(l.buf + 0x200u * unsigned(s.buffer)) }, { "", "STX  " + par(3) },
		           { "", "JSR  " + hex(l.window + unsigned(s.call)) }, { "", "LDB  #" + std::to_string(0x40 + n) },
		           { "", "LDA  " + par(5) }, { "", "BNE  fail" } });
	}
	lines(a, { { "", "CLR  " + st } });
	if (forever)
		lines(a, { { "again", "INC  " + hex(l.buf) }, { "", "LDD  #$0304" }, { "", "STD  " + par(1) },
		           { "", "LDX  #" + hex(l.buf) }, { "", "STX  " + par(3) }, { "", "JSR  " + hex(l.window + 3) },
		           { "", "LDX  #" + hex(l.buf + 0x200) }, { "", "STX  " + par(3) }, { "", "JSR  " + base },
		           { "", "BRA  again" } });
	lines(a, { { "idle", "BRA  idle" }, { "fail", "STB  " + st }, { "", "BRA  idle" } });
	a.finish();
	std::vector<uint8_t> rom = a.code();
	rom.resize(size, 0x12);
	const uint32_t reset = a.label("reset");
	rom[size - 2] = uint8_t(reset >> 8);
	rom[size - 1] = uint8_t(reset);
	return rom;
}

// A plain dump of 40 tracks of 16 sectors: each sector's bytes from its place.
std::string plain_dump(int sector_size)
{
	std::string disk;
	for (int t = 0; t < 40; t++)
		for (int s = 1; s <= 16; s++)
			for (int i = 0; i < sector_size; i++)
				disk += char(t * 7 + s * 13 + i);
	return disk;
}

std::string sector_of(const std::string &disk, int size, int track, int sector)
{
	return disk.substr((size_t(track) * 16 + size_t(sector - 1)) * size_t(size), size_t(size));
}

std::string ram_bytes(sys_machine &m, uint16_t at, int n)
{
	std::string v;
	for (int i = 0; i < n; i++)
		v += char(sys_peek(m, offs_t(at + i)));
	return v;
}

// The log holds the message as a line "<seconds, 6 decimals> $<pc, 4 hex digits> message".
testing::AssertionResult logged(const std::string &log, const std::string &message)
{
	for (size_t at = log.find(message); at != std::string::npos; at = log.find(message, at + 1))
	{
		size_t start = log.rfind('\n', at);
		start = start == std::string::npos ? 0 : start + 1;
		const std::string head = log.substr(start, at - start);   // "12.345678 $e81c "
		size_t i = 0;
		const auto run = [&](size_t n, int (*is)(int)) {
			size_t k = 0;
			while (i < head.size() && is(uint8_t(head[i])) && (n == 0 || k < n))
				i++, k++;
			return n == 0 ? k > 0 : k == n;
		};
		const auto take = [&](const char *text) {
			const size_t n = std::strlen(text);
			const bool same = head.compare(i, n, text) == 0;
			i += n;
			return same;
		};
		const bool ok = run(0, ::isdigit) && take(".") && run(6, ::isdigit) && take(" $") && run(4, ::isxdigit) &&
		                take(" ") && i == head.size();
		if (ok)
			return testing::AssertionSuccess();
	}
	return testing::AssertionFailure() << "no line \"%f $%04x " << message << "\" in:\n" << log;
}

// A machine with our monitor, the DOS stand-in in its controller ROM (the
// TO9's in its own ROM for type 0) and the disk in drive 0, the extension
// chosen by "fconfig" and in force after a reset.
struct dos_machine
{
	dos_machine(const layout &l, int type, const std::string &disk, bool forever = false)
	{
		sys_setup how;
		const dos_kind kind = type == 1 ? DOS_MC6843 : DOS_WD2793;
		if (std::string(l.system) == "to9")
		{
			std::vector<uint8_t> rom = dos_rom(kind, l, 0x800);
			const std::vector<uint8_t> mon = monitor_rom(l, 0x1800, forever);
			rom.insert(rom.end(), mon.begin(), mon.end());
			how.roms["to9.rom"] = rom;
			if (type != 0)
				how.roms[type == 1 ? "cd90-015.rom" : "cd90-640.rom"] = dos_rom(kind, l);
		}
		else
		{
			how.roms[l.monitor_rom] = monitor_rom(l, std::string(l.system) == "mo5" ? 0x1000 : 0x1800, forever);
			how.roms[type == 1 ? "cd90-015.rom" : "cd90-640.rom"] = dos_rom(kind, l);
		}
		how.media.push_back({ "flop1", "disk.fd", disk });
		how.before = [type](test_machine &t) { ASSERT_TRUE(sys_preset_field(t, "fconfig", 0x07, uint32_t(type))); };
		m.reset(new sys_machine(l.system, how));
		EXPECT_EQ(to7_controller_type, type);
	}
	std::unique_ptr<sys_machine> m;
};

/* ----- the choice and the dispatch ----- */

// Marks in the first byte of every controller ROM.
sys_setup marked_roms(const char *system)
{
	sys_setup how;
	const bool mo = system[0] == 'm';
	how.roms[mo ? "mo5.rom" : system == std::string("to9") ? "to9.rom" : "to7.rom"] =
	    system == std::string("to9") ? std::vector<uint8_t>{ 0x99 } : std::vector<uint8_t>{};
	const char *const names[] = { "cd90-015.rom", "cd90-640.rom", "cd-351-0.rom", "cd-351-1.rom", "cd-351-2.rom",
		                          "cd-351-3.rom", "cq90-028.rom", mo ? "nano5.rom" : "nano7.rom" };
	for (int i = 0; i < 8; i++)
		how.roms[names[i]] = { uint8_t(0x11 * (i + 1)) };
	return how;
}

void choose(sys_machine &m, uint32_t fconfig)
{
	ASSERT_TRUE(sys_set_field(m, "fconfig", 0x07, fconfig & 7));
	ASSERT_TRUE(sys_set_field(m, "fconfig", 0xf8, fconfig & 0xf8));
	machine_schedule_soft_reset(m);
	m.run_frames(1);
}

TEST(ThomsonFloppy, FconfigChoosesTheExtensionAndItsRomEntry)
{
	const struct { const char *system; uint32_t fconfig; int type, entry; uint8_t rom; } rows[] = {
		{ "to7", 0x00, 0, 0, 0x39 }, { "to7", 0x01, 1, 1, 0x11 }, { "to7", 0x0a, 2, 2, 0x22 },
		{ "to7", 0x03, 3, 3, 0x33 }, { "to7", 0x04, 4, 7, 0x77 }, { "to7", 0x05, 5, 8, 0x88 },
		{ "to7", 0x06, 6, 0, 0x39 }, { "to7", 0x07, 7, 0, 0x39 },
		{ "mo5", 0x02, 2, 2, 0x22 }, { "mo5", 0x05, 5, 8, 0x88 },
		{ "to9", 0x00, 0, 9, 0x99 }, { "to9", 0x02, 2, 2, 0x22 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.system) + " fconfig " + std::to_string(row.fconfig));
		sys_machine m(row.system, marked_roms(row.system));
		choose(m, row.fconfig);
		EXPECT_EQ(to7_controller_type, row.type);
		EXPECT_EQ(to7_floppy_bank, row.entry);
		EXPECT_EQ(sys_peek(m, row.system[0] == 'm' ? 0xa000 : 0xe000), row.rom);
		if (row.fconfig == 0x0a)
		{
			EXPECT_EQ(input_port_read(m, "fconfig") >> 3, 1u) << "the station";
		}
	}
}

TEST(ThomsonFloppy, TheWindowReachesTheChosenController)
{
	// type 0: nothing on the TO7, the built-in WD2793 on the TO9
	{
		sys_machine m("to7", marked_roms("to7"));
		choose(m, 0);
		sys_poke(m, 0xe7d1, 0x27);
		EXPECT_EQ(sys_peek(m, 0xe7d1), 0x00);
		EXPECT_EQ(sys_peek(m, 0xe7d8), 0x00);
	}
	{
		sys_machine m("to9", marked_roms("to9"));
		choose(m, 0);
		sys_poke(m, 0xe7d1, 0x27);
		EXPECT_EQ(sys_peek(m, 0xe7d1), 0x27) << "the WD2793's track register";
		EXPECT_EQ(wd17xx_track_r(machine_find_device(m, "wd2793"), 0), 0x27);
	}
	// type 3: offset 8 written picks the CD 90-351's ROM bank
	{
		sys_machine m("to7", marked_roms("to7"));
		choose(m, 3);
		sys_poke(m, 0xe7d8, 0x02);
		EXPECT_EQ(to7_floppy_bank, 5);
		EXPECT_EQ(sys_peek(m, 0xe000), 0x55);
		sys_poke(m, 0xe7d8, 0x07);
		EXPECT_EQ(sys_peek(m, 0xe000), 0x66);
	}
	// type 1: registers 0-7 are the MC6843's
	{
		sys_machine m("mo5", marked_roms("mo5"));
		choose(m, 1);
		sys_poke(m, 0xa7d1, 0x15);
		EXPECT_EQ(sys_peek(m, 0xa7d1), 0x15) << "CTAR";
		EXPECT_EQ(mc6843_r(machine_find_device(m, "mc6843"), 1), 0x15);
	}
}

// Every ROM of the set, zero-filled.
sys_setup zero_roms()
{
	sys_setup how;
	how.roms = { { "cd90-640.rom", {} } };
	return how;
}

// Every generation starts from the same configuration, whose layout shows
// the screen with the floppy indicator: one state each for idle, reading
// and writing, of different colours.
TEST(ThomsonFloppy, DefaultLayoutShowsTheScreenAndTheFloppyIndicator)
{
	for (const char *system : { "to7", "mo5", "to8", "to9", "mo6" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, zero_roms());
		ASSERT_NE(m->config->default_layout, nullptr);
		layout_file *file = layout_file_parse(m->config, nullptr, m->config->default_layout);
		ASSERT_NE(file, nullptr);
		const view_item *indicator = nullptr;
		bool screen = false;
		for (const layout_view *view = file->views; view != nullptr; view = view->next)
			for (const view_item *item : view->layer_items)
				for (; item != nullptr; item = item->next)
				{
					screen |= item->element == nullptr && item->index == 0;
					if (item->element != nullptr && std::strcmp(item->output, "floppy") == 0)
						indicator = item;
				}
		EXPECT_TRUE(screen);
		ASSERT_NE(indicator, nullptr);
		EXPECT_EQ(indicator->element->max_state, 2);
		std::vector<uint32_t> colours;
		for (const element_component *c = indicator->element->components; c != nullptr; c = c->next)
			colours.push_back(uint32_t(c->color.r * 255) << 16 | uint32_t(c->color.g * 255) << 8 | uint32_t(c->color.b * 255));
		ASSERT_EQ(colours.size(), 3u);
		EXPECT_NE(colours[0], colours[1]);
		EXPECT_NE(colours[1], colours[2]);
		EXPECT_NE(colours[0], colours[2]);
		layout_file_destroy(file);
	}
}

TEST(ThomsonFloppy, TheTo8AndMo6FamiliesPassTheWindowOn)
{
	{
		sys_machine m("to8", zero_roms());
		choose(m, 2);
		to8_reg_sys1 |= 0x80;   // the external controller
		sys_poke(m, 0xe7d1, 0x31);
		EXPECT_EQ(sys_peek(m, 0xe7d1), 0x31);
		EXPECT_EQ(wd17xx_track_r(machine_find_device(m, "wd2793"), 0), 0x31);
	}
	{
		sys_machine m("mo6", zero_roms());
		choose(m, 1);
		sys_poke(m, 0xa7d1, 0x15);
		EXPECT_EQ(mc6843_r(machine_find_device(m, "mc6843"), 1), 0x15);
		EXPECT_EQ(sys_peek(m, 0xa7d1), 0x15);
	}
}

// Reads sector 1 of track 0 through the CD 90-640 as the test's own loop:
// the status at the end, the bytes and the time it took in µs.
uint8_t wd_read(sys_machine &m, std::string *bytes, double *us)
{
	const attotime start = m.now();
	sys_poke(m, 0xe7d2, 1);
	sys_poke(m, 0xe7d0, 0x80);
	bytes->clear();
	for (int n = 0; n < 100000; n++)
	{
		const uint8_t st = sys_peek(m, 0xe7d0);
		if (st & 0x02)
			*bytes += char(sys_peek(m, 0xe7d3));
		else if (!(st & 0x01))
		{
			*us = (attotime_to_double(m.now()) - attotime_to_double(start)) * 1e6;
			return st;
		}
		else
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100000));
	}
	return 0xff;
}

TEST(ThomsonFloppy, Cd90640SelectPicksDriveSideAndDensity)
{
	const std::string disk = plain_dump(256);
	sys_setup how = marked_roms("to7");
	how.media = { { "flop2", "d1.fd", disk }, { "flop3", "d2.fd", disk } };
	sys_machine m("to7", how);
	choose(m, 2);
	std::string bytes;
	double sd_us = 0, dd_us = 0;

	sys_poke(m, 0xe7d8, 0x83);   // drive 1, side 1, single density
	EXPECT_EQ(sys_peek(m, 0xe7d8), 0x83);
	EXPECT_EQ(sys_peek(m, 0xe7d0) & 0x80, 0x00) << "drive 1 holds a disk";
	// a dump of one face holds the second face of logical drive 1 as its side 0
	EXPECT_EQ(wd_read(m, &bytes, &sd_us) & 0x1c, 0x00);
	EXPECT_EQ(bytes, sector_of(disk, 256, 0, 1));

	sys_poke(m, 0xe7d8, 0x84);   // drive 2, side 0, single density
	EXPECT_EQ(wd_read(m, &bytes, &sd_us) & 0x1c, 0x00);
	EXPECT_EQ(bytes, sector_of(disk, 256, 0, 1));
	m.clear_log();
	sys_poke(m, 0xe7d8, 0x06);   // invalid: logged, the drive kept, the byte stored
	EXPECT_TRUE(logged(m.log(), "to7_5p14_w: invalid drive select pattern $06\n"));
	EXPECT_EQ(sys_peek(m, 0xe7d8), 0x06);
	EXPECT_EQ(wd_read(m, &bytes, &dd_us) & 0x1c, 0x00) << "still drive 2";
	EXPECT_EQ(bytes, sector_of(disk, 256, 0, 1));
	// bit 7 clear: double density, a byte every 32 µs instead of 64
	EXPECT_GT(sd_us, 1.6 * dd_us) << sd_us << " " << dd_us;

	sys_poke(m, 0xe7d8, 0x02);   // drive 0: empty
	EXPECT_EQ(sys_peek(m, 0xe7d0) & 0x80, 0x80);
}

TEST(ThomsonFloppy, Cd90015SelectTakesTheFirstDriveBit)
{
	sys_setup how = marked_roms("to7");
	how.media = { { "flop4", "d3.fd", plain_dump(128) } };   // one face in drive 3
	sys_machine m("to7", how);
	choose(m, 1);
	running_device *fdc = machine_find_device(m, "mc6843");
	const struct { offs_t at; uint8_t data; int drive, side; } rows[] = {
		{ 0xe7d9, 0x0c, 2, 0 }, { 0xe7d8, 0x02, 1, 1 }, { 0xe7d8, 0x08, 3, 0 },
		{ 0xe7d9, 0xf0, 3, 0 },   // none of bits 0-3: stored, the drive kept
		{ 0xe7d8, 0x0f, 0, 0 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.data);
		sys_poke(m, row.at, row.data);
		EXPECT_EQ(mc6843_get_drive(fdc), row.drive);
		EXPECT_EQ(mc6843_get_side(fdc), row.side);
		EXPECT_EQ(sys_peek(m, 0xe7d8), row.data);
		EXPECT_EQ(sys_peek(m, 0xe7d9), row.data);
	}
}

TEST(ThomsonFloppy, InvalidOffsetsAreLoggedAndReadZero)
{
	const struct { int type; bool write; offs_t at; const char *line; } rows[] = {
		{ 2, false, 0xe7d5, "to7_5p14_r: invalid read offset 5\n" },
		{ 2, true, 0xe7dc, "to7_5p14_w: invalid write offset 12 (data=$5A)\n" },
		{ 1, false, 0xe7da, "to7_5p14sd_r: invalid read offset 10\n" },
		{ 1, true, 0xe7df, "to7_5p14sd_w: invalid write offset 15 (data=$5A)\n" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.line);
		sys_machine m("to7", marked_roms("to7"));
		choose(m, uint32_t(row.type));
		m.clear_log();
		if (row.write)
			sys_poke(m, row.at, 0x5a);
		else
			EXPECT_EQ(sys_peek(m, row.at), 0x00);
		EXPECT_TRUE(logged(m.log(), row.line));
	}
}

/* ----- the DOS stand-ins on plain dumps ----- */

TEST(ThomsonFloppy, DosStandInsReadWriteAndFormatPlainDumps)
{
	const struct { const layout *l; int type, size; } rows[] = {
		{ &TO7, 2, 256 }, { &TO7, 1, 128 }, { &MO5, 2, 256 }, { &MO5, 1, 128 }, { &TO9, 0, 256 }, { &TO9, 1, 128 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.l->system) + " type " + std::to_string(row.type));
		const std::string disk = plain_dump(row.size);
		dos_machine d(*row.l, row.type, disk);
		sys_machine &m = *d.m;
		ASSERT_TRUE(sys_run_to_status(m, row.l->status, 5)) << "status " << int(sys_peek(m, row.l->status));
		const std::string wanted = sector_of(disk, row.size, 1, 2);
		EXPECT_EQ(ram_bytes(m, row.l->buf, row.size), wanted);
		EXPECT_EQ(ram_bytes(m, uint16_t(row.l->buf + 0x200), row.size), wanted);
		EXPECT_EQ(ram_bytes(m, uint16_t(row.l->buf + 0x400), row.size), std::string(size_t(row.size), '\xe5'));
		m.exit();
		const std::string after = m.scratch().read("disk.fd");
		ASSERT_EQ(after.size(), disk.size());
		EXPECT_EQ(sector_of(after, row.size, 3, 4), wanted);
		for (int s = 1; s <= 16; s++)
			EXPECT_EQ(sector_of(after, row.size, 5, s), std::string(size_t(row.size), '\xe5')) << s;
		// nothing else moved
		EXPECT_EQ(sector_of(after, row.size, 3, 5), sector_of(disk, row.size, 3, 5));
		EXPECT_EQ(after.substr(0, size_t(row.size) * 16 * 3), disk.substr(0, size_t(row.size) * 16 * 3));
		EXPECT_EQ(after.substr(size_t(row.size) * 16 * 6), disk.substr(size_t(row.size) * 16 * 6));
	}
}

TEST(ThomsonFloppy, SaveStateWithACd90640Disk)
{
	dos_machine d(TO7, 2, plain_dump(256), true);
	sys_machine &m = *d.m;
	ASSERT_TRUE(sys_run_to_status(m, TO7.status, 5));
	// the light pen's crosshair is drawn over the snapshot
	crosshair_settings settings;
	crosshair_get_settings(m, 0, &settings);
	settings.mode = CROSSHAIR_VISIBILITY_OFF;
	crosshair_set_settings(m, 0, &settings);
	running_device *fdc = machine_find_device(m, "wd2793");
	running_device *drive = machine_find_device(m, "floppy0");
	const uint8_t counter = sys_peek(m, TO7.buf);
	expect_state_round_trip(m, 100, [&] {
		std::vector<uint8_t> v = sys_main_ram(m);
		v.push_back(wd17xx_track_r(fdc, 0));
		v.push_back(wd17xx_sector_r(fdc, 0));
		v.push_back(to7_5p14_select);
		v.push_back(to7_controller_type);
		v.push_back(to7_floppy_bank);
		std::vector<uint8_t> sector(256);
		floppy_read_sector(floppy_drive_get_flopimg(drive), 0, 3, 4, 0, sector.data(), sector.size());
		v.insert(v.end(), sector.begin(), sector.end());
		return v;
	});
	EXPECT_NE(sys_peek(m, TO7.buf), counter) << "the loop rewrote the sector";
}

} // namespace
