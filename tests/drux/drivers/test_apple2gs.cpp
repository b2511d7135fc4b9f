// The Apple IIgs from end to end: 65C816 programs of our own, assembled here
// with ca65 into a stand-in ROM stored under the records' file names, set
// shadowing and video modes, talk to the clock, the ADB controller and the
// DOC, and leave their findings in bank 00 page 3 with 0xA5 at 03FF.
#include "systest.h"
#include "apple2gsrom.h"
#include "apple2rom.h"

#include "drux/drivers/apple2gs.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "lib/util/palette.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const uint32_t ROM01 = APPLE2GS_ROM01, ROM03 = APPLE2GS_ROM03;
const uint8_t MARK_LOW = APPLE2GS_MARK_LOW, MARK_HIGH = APPLE2GS_MARK_HIGH, MARK_C600 = APPLE2GS_MARK_C600;

sys_setup gs_setup(const char *system, const std::string &body)
{
	sys_setup how;
	const std::vector<uint8_t> code = sys_assemble(ASM_65816, apple2gs_program(body), 0xf000);
	EXPECT_EQ(code.size(), 0x1000u);
	how.roms = apple2gs_rom_files(system, code);
	return how;
}

// drux's own run of apple2gsr1 in dir on the program, with the options
// given: its exit status, and its output on a failure.
testing::AssertionResult run_drux(const temp_dir &dir, const std::string &body, const std::string &options)
{
	const sys_setup how = gs_setup("apple2gsr1", body);
	for (const auto &rom : how.roms)
		if (!dir.write("apple2gsr1/" + rom.first, std::string(rom.second.begin(), rom.second.end())))
			return testing::AssertionFailure() << "cannot write " << rom.first;
	int status = 0;
	const std::string out = sys_drux(dir.path(), "apple2gsr1 -rompath . "
	                                                "-video none -nothrottle " + options,
	                                            &status);
	if (status != 0)
		return testing::AssertionFailure() << "exit " << status << ": " << out;
	return testing::AssertionSuccess();
}

// Runs until the program's status byte, at most the frames given.
bool run_to_done(sys_machine &m, int frames = 120)
{
	for (int i = 0; i < frames; i++)
	{
		if (apple2gs(m)->ram[0x3ff] == 0xa5)
			return true;
		m.run_frames(1);
	}
	return apple2gs(m)->ram[0x3ff] == 0xa5;
}

/* ----- the records ----- */

TEST(Apple2gsRecords, ValidateListXmlAndRomSizes)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(out.find("apple2gs"), std::string::npos) << out;
	struct row { const char *system; uint32_t rom_size; };
	// clang-format off
	const row rows[] = {
		{ "apple2gs", ROM03 }, { "apple2gsr3p", ROM03 }, { "apple2gsr3lp", ROM03 },
		{ "apple2gsr1", ROM01 }, { "apple2gsr0", ROM01 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.system);
		const std::string xml = outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + r.system + " 2>/dev/null", &status);
		EXPECT_EQ(status, 0);
		temp_dir dir;
		ASSERT_TRUE(dir.write("list.xml", xml));
		EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/list.xml' >/dev/null 2>&1").c_str()), 0);
		uint32_t maincpu = 0;
		for (const sys_rom_file &file : sys_rom_set(driver_find_by_name(r.system)))
			if (file.region == "maincpu")
				maincpu += file.length;
		EXPECT_EQ(maincpu, r.rom_size);
	}
}

// Disk images cut short or too long fail to mount with the format's error
// and a non-zero exit.
// The graphics viewer's two decodings of the character ROM: 512 glyphs of
// 7 x 8 dots, bit 0 leftmost, and the same doubled in width.
TEST(Apple2gsRecords, CharacterRomDecodings)
{
	sys_machine m("apple2gs", gs_setup("apple2gs", "irq = reset\n"));
	const std::vector<uint8_t> chr = apple2gs_char_rom();
	const struct
	{
		int width, scale;
	} layouts[] = { { 7, 1 }, { 14, 2 } };
	for (int n = 0; n < 2; n++)
	{
		SCOPED_TRACE(n);
		const gfx_element *gfx = m->gfx[n];
		ASSERT_NE(gfx, nullptr);
		EXPECT_EQ(gfx->width, layouts[n].width);
		EXPECT_EQ(gfx->height, 8);
		EXPECT_EQ(gfx->char_count, 512u);
		for (uint32_t code : { 0u, 0x41u, 0x1ffu })
		{
			const uint8_t *pixels = gfx_element_get_data(gfx, code);
			for (int y = 0; y < 8; y++)
				for (int x = 0; x < layouts[n].width; x++)
					ASSERT_EQ(pixels[y * gfx->row_stride + x], (chr[code * 8 + y] >> (x / layouts[n].scale)) & 1)
					    << "code " << code << " x " << x << " y " << y;
		}
	}
	EXPECT_EQ(m->gfx[2], nullptr);
}

TEST(Apple2gsRecords, MalformedDiskImagesFailToMount)
{
	struct row { const char *drive, *file; size_t bytes; };
	// clang-format off
	const row rows[] = {
		{ "-flop1", "short.dsk", 1000 },   { "-flop1", "long.dsk", 143360 + 1000 },
		{ "-flop3", "short.2mg", 1000 },   { "-flop3", "long.img", 819200 + 1000 },
		{ "-flop3", "short.img", 100 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.file);
		temp_dir dir;
		ASSERT_TRUE(dir.write(r.file, std::string(r.bytes, '\0')));
		const testing::AssertionResult ran =
		    run_drux(dir, "irq = reset\n", std::string("-nosound -seconds_to_run 1 ") + r.drive + " " + r.file);
		ASSERT_FALSE(ran);
		EXPECT_NE(std::string(ran.message()).find(std::string("load (") + r.file + ") failed"), std::string::npos)
		    << ran.message();
	}
}

// sysrun stops on the status byte our program leaves at 0300 (DE B0 61
// behind it, 0 for passed) and writes the last frame.
TEST(Apple2gsRecords, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	const sys_setup how = gs_setup("apple2gs", R"(
        lda #$de
        sta $0301
        lda #$b0
        sta $0302
        lda #$61
        sta $0303
        stz $0300
irq = reset
)");
	for (const auto &rom : how.roms)
		ASSERT_TRUE(dir.write("apple2gs/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "apple2gs -rompath . -status 300 -png final.png"));
	const sys_picture frame = sys_png_picture(dir.path() + "/final.png");
	EXPECT_EQ(frame.width, 704);
	EXPECT_EQ(frame.height, 231) << "lines 231-246 are drawn outside the visible area";
}

// Our ROM jumps to the Disk II boot PROM in the internal slot-6 ROM, which
// reads track 0 through the IWM and runs the sector: the status comes from
// the disk alone, as the ROM itself never stores it.
TEST(Apple2gsRecords, SysrunBootsTheDiskAndStopsOnTheStatusByte)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_65816, apple2gs_program("        jml $00c600\nirq = reset\n"), 0xf000);
	const std::vector<uint8_t> prom = sys_assemble(ASM_6502, apple2_boot_prom_source, 0xc600);
	const std::vector<uint8_t> boot = sys_assemble(ASM_6502, apple2_status_boot_source(0x300), 0x0800);
	ASSERT_EQ(code.size(), 0x1000u);
	ASSERT_EQ(prom.size(), 0x100u);
	ASSERT_FALSE(boot.empty());
	temp_dir dir;
	for (const auto &rom : apple2gs_rom_files("apple2gs", code, prom))
		ASSERT_TRUE(dir.write("apple2gs/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	ASSERT_TRUE(dir.write("disk.dsk", apple2_boot_disk(boot)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "apple2gs -rompath . -flop1 disk.dsk -status 300"));
}

/* ----- memory ----- */

const char *const memory_body = R"(
        lda #$11                ; shadowed text page
        sta $0400
        lda #$01                ; text shadowing off
        sta $c035
        lda #$22
        sta $0401
        stz $c035
        lda #$21                ; super hi-res palette 0, colour 0, shadowed
        sta f:$019e00
        lda #$03
        sta f:$019e01
        lda #$08                ; super hi-res shadowing off
        sta $c035
        lda #$45
        sta f:$019e02
        lda #$06
        sta f:$019e03
        stz $c035
        lda #$40                ; I/O and language card off in banks 00/01
        sta $c035
        lda #$5a
        sta $c100
        lda $c100
        sta $0302
        lda f:$e0c035           ; bank E0 still reaches the I/O
        sta $0303
        lda #$00
        sta f:$e0c035
        lda f:$fe0000
        sta $0304
        lda f:$fc0000
        sta $0305
        ; The language card's RAM holds a vector at FFFE leading to bad;
        ; the ROM's leads to F800, where the RAM jumps to good.
        lda #$5c
        sta $f800
        sta $f900
        lda #<good
        sta $f801
        lda #>good
        sta $f802
        lda #$ff
        sta $f803
        sta $f903
        lda #<bad
        sta $f901
        lda #>bad
        sta $f902
        lda #$00
        sta $fffe
        lda #$f9
        sta $ffff
        lda #$05                ; language card RAM read, bank 2, internal ROM
        sta $c068
        lda #$10                ; quarter-second interrupts
        sta $c041
        cli
wait:   bra wait
good:   lda #$01
        bra taken
bad:    lda #$02
taken:  sta $0306
        sei
        stz $c041
        jmp done
irq = $f800
)";

TEST(Apple2gsMemory, ShadowingRomPlacementAndVectors)
{
	struct row { const char *system; uint8_t at_fe0000, at_fc0000; };
	// clang-format off
	const row rows[] = {
		{ "apple2gsr1", MARK_LOW,  0 },
		{ "apple2gs",   MARK_HIGH, MARK_LOW },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, gs_setup(r.system, memory_body));
		ASSERT_TRUE(run_to_done(m)) << m.output();
		apple2gs_state *s = apple2gs(m);
		EXPECT_EQ(s->ram[0x400], 0x11);
		EXPECT_EQ(s->slowmem[0x400], 0x11);
		EXPECT_EQ(s->ram[0x401], 0x22);
		EXPECT_EQ(s->slowmem[0x401], 0x00) << "shadow bit 0x01 keeps E0:0401";
		EXPECT_EQ(s->slowmem[0x19e00], 0x21);
		EXPECT_EQ(s->slowmem[0x19e02], 0x00) << "shadow bit 0x08 keeps E1:9E02";
		EXPECT_EQ(s->ram[0x19e02], 0x45);
		EXPECT_EQ(palette_get_entry_color(m->palette, 16) & 0xffffff, 0x332211u);
		EXPECT_NE(palette_get_entry_color(m->palette, 17) & 0xffffff, 0x664455u) << "E1:9E02 was not written";
		EXPECT_EQ(s->ram[0x302], 0x5a) << "00:C100 is RAM under shadow bit 0x40";
		EXPECT_EQ(s->ram[0xc100], 0x5a);
		EXPECT_EQ(s->ram[0x303], 0x40) << "E0:C035 reads the shadow register";
		EXPECT_EQ(s->ram[0x304], r.at_fe0000);
		if (std::strcmp(r.system, "apple2gs") == 0)
		{
			EXPECT_EQ(s->ram[0x305], r.at_fc0000);
		}
		EXPECT_EQ(s->ram[0x306], 0x01) << "the IRQ vector comes from bank FF";
	}
}

// Code in C000-CFFF: a routine of the internal ROM at 00:C080 runs from the
// ROM (its data reads there are the language-card switches, and leave the
// state register as it was); with shadow bit 0x40 a routine at 00:C090
// runs from RAM.
const char *const fetch_body = R"(
        lda $c068
        sta $0301
        jsl $00c080             ; the ROM's: 5A to 0300
        lda $c068
        sta $0302
        lda #$40
        sta $c035
        ldx #0
copy:   lda f:$ff0000 | ram_routine, x
        sta $c090, x
        inx
        cpx #6
        bne copy
        jsl $00c090             ; RAM's: 66 to 0303
        lda #$00
        sta f:$e0c035
        jmp done
ram_routine:
        lda #$66
        sta $0303
        rtl
irq = reset
)";

TEST(Apple2gsMemory, CodeInTheIoPageRunsFromTheInternalRomOrRam)
{
	static const uint8_t rom_routine[] = { 0xa9, 0x5a, 0x8d, 0x00, 0x03, 0x6b };   // lda #$5a, sta $0300, rtl
	for (const char *system : { "apple2gsr1", "apple2gs" })
	{
		SCOPED_TRACE(system);
		sys_setup how = gs_setup(system, fetch_body);
		// the internal ROM of C000-CFFF is bank FF's: 0x1C080 of the last file
		const char *file = std::strcmp(system, "apple2gs") == 0 ? "341-0748" : "342-0077-b";
		std::copy(rom_routine, rom_routine + sizeof rom_routine, how.roms[file].begin() + 0x1c080);
		sys_machine m(system, how);
		ASSERT_TRUE(run_to_done(m)) << m.output();
		apple2gs_state *s = apple2gs(m);
		EXPECT_EQ(s->ram[0x300], 0x5a) << "the ROM routine ran";
		EXPECT_EQ(s->ram[0x301], s->ram[0x302]) << "no language-card switch read";
		EXPECT_EQ(s->ram[0x303], 0x66) << "the RAM routine ran";
	}
}

/* ----- I/O: slot ROM select, clock, speed, interrupts ----- */

// Battery RAM 0x25: the write leaves the value, the read stores it at 0302.
const char *const bram_write = R"(
        lda #$39                ; write, extended address: register 0x25
        sta $c033
        lda #$80
        sta $c034
        lda #$14
        sta $c033
        lda #$80
        sta $c034
        lda #$77
        sta $c033
        lda #$80
        sta $c034
)";
const char *const bram_read = R"(
        lda #$b9
        sta $c033
        lda #$80
        sta $c034
        lda #$14
        sta $c033
        lda #$80
        sta $c034
        lda #$80
        sta $c034
        lda $c033
        sta $0302
)";

TEST(Apple2gsIo, SlotRomSelectClockSpeedAndQuarterSecond)
{
	const std::string body = std::string(R"(
        lda $c600
        sta $0300
        lda #$40                ; slot 6's ROM: no card answers
        sta $c02d
        lda $c600
        sta $0301
        stz $c02d
        lda #$40                ; a command with bit 6: the clock stays idle
        sta $c033
        lda #$80
        sta $c034
)") + bram_write + bram_read + R"(
        lda #$20
        sta $c036
        lda $c036
        sta $0303
        lda #$a0
        sta $c036
        lda $c036
        sta $0304
        stz $0305
        lda #$10
        sta $c041
qs:     lda $c046
        and #$10
        beq qs
        stz $c041               ; drops the pending interrupt
        cli
        ldx #0
delay:  dex
        bne delay
        sei
        jmp done
irq:    lda #$ee
        sta $0305
        stz $c041
        rti
)";
	sys_machine m("apple2gsr1", gs_setup("apple2gsr1", body));
	ASSERT_TRUE(run_to_done(m)) << m.output();
	apple2gs_state *s = apple2gs(m);
	EXPECT_EQ(s->ram[0x300], MARK_C600);
	EXPECT_NE(s->ram[0x301], MARK_C600);
	EXPECT_EQ(s->clock_bram[0x25], 0x77);
	EXPECT_EQ(s->ram[0x302], 0x77);
	EXPECT_EQ(s->clock_mode, 0u);
	EXPECT_EQ(s->ram[0x303], 0x00) << "bit 5 is never kept";
	EXPECT_EQ(s->ram[0x304], 0x80);
	EXPECT_EQ(cpu_get_class_data(m.cpu())->clock, 2863636);
	EXPECT_EQ(s->ram[0x305], 0x00) << "a dropped quarter-second interrupt was taken";
	EXPECT_EQ(s->pending_irqs & IIGS_IRQ_QTRSEC, 0);
}

TEST(Apple2gsIo, SpeedRegisterSetsTheCpuClock)
{
	for (int fast : { 0, 1 })
	{
		SCOPED_TRACE(fast);
		const std::string body = fast ? "        lda #$ff\n        sta $c036\n" : "        lda #$7f\n        sta $c036\n";
		sys_machine m("apple2gsr1", gs_setup("apple2gsr1", body + "irq = reset\n"));
		ASSERT_TRUE(run_to_done(m)) << m.output();
		EXPECT_EQ(cpu_get_class_data(m.cpu())->clock, fast ? 2863636 : 1022727);
		EXPECT_EQ(apple2gs(m)->cyareg, fast ? 0xdf : 0x5f);
	}
}

// The internal ROM of pages C1-CF takes no writes, through any bank and
// whichever ROM the slot ROM select gives the page.
TEST(Apple2gsIo, WritesToTheInternalRomPagesAreDropped)
{
	const char *const body = R"(
        lda #$12
        sta $c600
        sta f:$e0c600
        lda #$40                ; slot 6's ROM selected: a write there is dropped too
        sta $c02d
        lda #$34
        sta $c600
        stz $c02d
        lda $c600
        sta $0300
        lda f:$e1c600
        sta $0301
irq = reset
)";
	sys_machine m("apple2gsr1", gs_setup("apple2gsr1", body));
	ASSERT_TRUE(run_to_done(m)) << m.output();
	apple2gs_state *s = apple2gs(m);
	EXPECT_EQ(s->ram[0x300], MARK_C600);
	EXPECT_EQ(s->ram[0x301], MARK_C600);
	EXPECT_EQ(s->rom[(0x30000 % s->rom_size) + 0xc600], MARK_C600) << "the ROM image is unchanged";
}

// The battery RAM goes to the NVRAM file at the exit and comes back from it
// at the next start: the program of each run copies register 0x25, plus 1,
// to register 0x26. Without a file, or where a short file ends, it reads 0.
TEST(Apple2gsIo, BatteryRamSurvivesARestart)
{
	const std::string copy = std::string(bram_read) + R"(
        lda $0302
        inc a
        pha
        lda #$39
        sta $c033
        lda #$80
        sta $c034
        lda #$18
        sta $c033
        lda #$80
        sta $c034
        pla
        sta $c033
        lda #$80
        sta $c034
irq = reset
)";
	const std::string writer = std::string(bram_write) + copy, reader = copy;
	auto run = [](const temp_dir &dir, const std::string &body) {
		EXPECT_TRUE(run_drux(dir, body, "-nvram_directory nv -nosound -seconds_to_run 1"));
		return dir.read("nv/apple2gsr1.nv");
	};
	temp_dir first;
	const std::string saved = run(first, writer);
	ASSERT_EQ(saved.size(), 256u);
	EXPECT_EQ(uint8_t(saved[0x25]), 0x77);
	EXPECT_EQ(uint8_t(saved[0x26]), 0x78);

	struct row { const char *what; int bytes; uint8_t copied; };
	// clang-format off
	const row rows[] = {
		{ "the saved file", -1,   0x78 },
		{ "no file",        -2,   0x01 },
		{ "empty",          0,    0x01 },
		{ "100 bytes",      100,  0x78 },
		{ "1000 bytes",     1000, 0x78 },
		{ "0x20 bytes",     0x20, 0x01 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		temp_dir dir;
		if (r.bytes != -2)
		{
			ASSERT_TRUE(dir.write("nv/apple2gsr1.nv", r.bytes == -1 ? saved : std::string(size_t(r.bytes), '\x77')));
		}
		const std::string after = run(dir, reader);
		ASSERT_EQ(after.size(), 256u);
		EXPECT_EQ(uint8_t(after[0x26]), r.copied);
		if (r.bytes == 100)
		{
			EXPECT_EQ(uint8_t(after[99]), 0x77);
			EXPECT_EQ(uint8_t(after[100]), 0x00) << "read past the file";
		}
	}
}

/* ----- the ADB controller ----- */

const char *const adb_body = R"(
        lda #$08                ; controller memory 0x34 = 0x77
        sta $c026
        lda #$34
        sta $c026
        lda #$77
        sta $c026
        lda #$09                ; read 0x1234: outside the 256 bytes
        sta $c026
        lda #$34
        sta $c026
        lda #$12
        sta $c026
        lda $c027
        sta $0300
        lda $c026
        sta $0301
        lda #$09                ; read 0x0034, then drop the response
        sta $c026
        lda #$34
        sta $c026
        lda #$00
        sta $c026
        lda #$aa
        sta $c026
        lda #$0e                ; a new command
        sta $c026
        lda $c026
        sta $0302
        lda $c026
        sta $0303
        lda #$02                ; unknown: dropped, logged once
        sta $c026
        sta $c026
        lda #$0f
        sta $c026
        lda $c026
        sta $0304
        lda $c026
        lda #$07                ; four parameters on a 128 KB ROM, eight on 256 KB
        sta $c026
        lda #$5a
        sta $c026
        stz $c026
        stz $c026
        stz $c026
        lda $c027
        sta $0305
m1:     lda $c027
        bpl m1
        lda $c024
        lda $c024
        lda #$01
        sta $0306
m2:     lda $c027
        bpl m2
        lda $c024
        sta $0307
        lda $c024
        sta $0308
irq = reset
)";

TEST(Apple2gsAdb, CommandsResponsesAndMouse)
{
	struct row { const char *system; uint8_t status_after_07, mode; };
	// clang-format off
	const row rows[] = {
		{ "apple2gsr1", 0x20, 0x5a },
		{ "apple2gs",   0x00, 0x00 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, gs_setup(r.system, adb_body));
		apple2gs_state *s = apple2gs(m);
		for (int i = 0; i < 60 && s->ram[0x306] != 1; i++)
			m.run_frames(1);
		ASSERT_EQ(s->ram[0x306], 1) << m.output();
		const uint8_t x = uint8_t(input_port_read(m, "adb_mouse_x"));
		s->mouse_x = uint8_t(x - 100);
		ASSERT_TRUE(run_to_done(m)) << m.output();
		EXPECT_EQ(s->ram[0x300] & 0x20, 0x20);
		EXPECT_EQ(s->ram[0x301], 0x00);
		EXPECT_EQ(s->ram[0x302], 0x01);
		EXPECT_EQ(s->ram[0x303], 0x00);
		EXPECT_EQ(s->ram[0x304], 0x01) << "the controller answers after an unknown command";
		EXPECT_EQ(s->ram[0x305] & 0x20, r.status_after_07);
		EXPECT_EQ(s->adb_mode, r.mode);
		EXPECT_EQ(s->ram[0x307], uint8_t((x & 0x80) | 0x64)) << "+100 wraps to -28";
		const std::string log = m.log();
		const size_t first = log.find("ADB command 0x02 unimplemented");
		EXPECT_NE(first, std::string::npos) << log;
		EXPECT_EQ(log.find("ADB command 0x02 unimplemented", first + 1), std::string::npos);
	}
}

/* ----- video ----- */

// Pixel bytes the low byte of their index, palette byte i 2i + 0x13, every
// SCB the one given.
std::string shr_screen(uint8_t scb)
{
	char text[16];
	std::snprintf(text, sizeof(text), "$%02x", scb);
	return std::string(R"(
        clc
        xce
        rep #$10
        .i16
        ldx #0
pix:    txa
        sta $e12000,x
        inx
        cpx #$7d00
        bne pix
        ldx #0
pal:    txa
        asl
        clc
        adc #$13
        sta $e19e00,x
        inx
        cpx #$200
        bne pal
        ldx #0
scb:    lda #)") + text + R"(
        sta $e19d00,x
        inx
        cpx #200
        bne scb
        sep #$10
        .i8
        sec
        xce
        lda #$c1
        sta $c029
)";
}

// Row 0 in fill mode, row 1 in 640 mode, row 2 on palette 1, the rest 320.
const std::string shr_fill = shr_screen(0x00) + R"(
        clc
        xce
        lda #$20
        sta $e19d00
        lda #$80
        sta $e19d01
        lda #$01
        sta $e19d02
        sec
        xce
        lda #$c1
        sta $c029
)";

uint32_t rgb_of(const uint8_t *slow, int index)
{
	const uint8_t even = slow[0x19e00 + 2 * index], odd = slow[0x19e01 + 2 * index];
	return 0xff000000u | uint32_t((odd & 0xf) * 0x11) << 16 | uint32_t((even >> 4) * 0x11) << 8 | uint32_t((even & 0xf) * 0x11);
}

// The super hi-res line of a row, as palette indexes 0-255.
std::vector<int> shr_row(const uint8_t *slow, int row)
{
	std::vector<int> out;
	const uint8_t scb = slow[0x19d00 + row];
	const int base = (scb & 0xf) * 16;
	int fill = 0;
	for (int i = 0; i < 160; i++)
	{
		const uint8_t b = slow[0x12000 + 160 * row + i];
		if (scb & 0x80)
			for (int p = 0; p < 4; p++)
				out.push_back(base + 4 * p + ((b >> (6 - 2 * p)) & 3));
		else
		{
			int hi = b >> 4, lo = b & 0xf;
			if (scb & 0x20)
			{
				if (b > 15)
					fill = hi;
				hi = fill;
				if (lo != 0)
					fill = lo;
				lo = fill;
			}
			out.insert(out.end(), { base + hi, base + hi, base + lo, base + lo });
		}
	}
	return out;
}

TEST(Apple2gsVideo, SuperHiresPictureOf320640AndFillRows)
{
	sys_machine m("apple2gsr1", gs_setup("apple2gsr1", shr_fill + "irq = reset\n"));
	ASSERT_TRUE(run_to_done(m)) << m.output();
	m.run_frames(2);
	const uint8_t *slow = apple2gs(m)->slowmem;
	EXPECT_EQ(shr_row(slow, 0)[0], 0) << "a fill row's first byte 0x00 draws colour 0";
	std::vector<std::vector<int>> rows;
	for (int r = 0; r < 200; r++)
		rows.push_back(shr_row(slow, r));
	const sys_picture want = sys_computed_picture(704, 231, [&](int x, int y) {
		if (y < 16 || y > 215 || x < 32 || x >= 672)
			return 0x000000u;
		return rgb_of(slow, rows[size_t(y - 16)][size_t(x - 32)]) & 0xffffff;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// NEWVIDEO bit 7 cleared at line 111 and set again at line 249 of every
// frame: lines up to 111 are super hi-res, the rest the Apple II modes
// inside the border, whose off-screen picture is drawn only at line 0 and
// so never here.
TEST(Apple2gsVideo, NewVideoSwitchedMidFrameTakesEffectNextLine)
{
	const std::string body = shr_fill + R"(
frame:  lda $c02e
        cmp #$b0
        bne frame
        stz $c029
        lda #$01
        sta $0300
late:   lda $c02e
        cmp #$f5
        bne late
        lda #$c1
        sta $c029
        bra frame
irq = reset
)";
	sys_machine m("apple2gsr1", gs_setup("apple2gsr1", body));
	m.run_frames(30);
	ASSERT_EQ(apple2gs(m)->ram[0x300], 1) << m.output();
	const uint8_t *slow = apple2gs(m)->slowmem;
	const sys_picture want = sys_computed_picture(704, 231, [&](int x, int y) {
		if (y < 16 || y > 111 || x < 32 || x >= 672)
			return 0x000000u;
		return rgb_of(slow, shr_row(slow, y - 16)[size_t(x - 32)]) & 0xffffff;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// The slow RAM shr_screen leaves.
std::vector<uint8_t> shr_memory(uint8_t scb)
{
	std::vector<uint8_t> slow(0x20000, 0);
	for (int i = 0; i < 0x7d00; i++)
		slow[0x12000 + size_t(i)] = uint8_t(i);
	for (int i = 0; i < 0x200; i++)
		slow[0x19e00 + size_t(i)] = uint8_t(2 * i + 0x13);
	for (int r = 0; r < 200; r++)
		slow[0x19d00 + size_t(r)] = scb;
	return slow;
}

sys_picture shr_picture(const std::vector<uint8_t> &slow)
{
	return sys_computed_picture(704, 231, [&](int x, int y) {
		if (y < 16 || y > 215 || x < 32 || x >= 672)
			return 0x000000u;
		return rgb_of(slow.data(), shr_row(slow.data(), y - 16)[size_t(x - 32)]) & 0xffffff;
	});
}

// Text page 1 holds (address AND 0xFF) OR 0x80, TEXT on, border colour 2.
const char *const text_body = R"(
        ldx #0
text:   txa
        ora #$80
        sta $0400,x
        sta $0500,x
        sta $0600,x
        sta $0700,x
        inx
        bne text
        sta $c051
        lda #$02
        sta $c034
irq = reset
)";

// The 40-column text of that page, black dots on white, inside the border.
sys_picture text_picture(const std::vector<uint8_t> &chr)
{
	static const uint32_t border = 0x000099;
	return sys_computed_picture(704, 231, [&](int x, int y) {
		if (y < 20 || y > 211 || x < 72 || x >= 632)
			return border;
		const int row = (y - 20) / 8, line = (y - 20) % 8, column = (x - 72) / 14, dot = ((x - 72) % 14) / 2;
		const uint32_t address = 0x400 + uint32_t(row & 7) * 0x80 + uint32_t(row >> 3) * 40 + uint32_t(column);
		const uint8_t code = uint8_t((address & 0xff) | 0x80);
		const uint8_t bits = chr[(size_t(code) * 8) % chr.size() + size_t(line)];
		return (bits >> dot) & 1 ? 0x000000u : 0xffffffu;
	});
}

// drux's own run: the final snapshot of each screen.
TEST(Apple2gsVideo, FinalPngOfSuperHiresAndTextScreens)
{
	struct row { const char *what; std::string body; sys_picture want; };
	const std::vector<row> rows = {
		{ "320 mode", shr_screen(0x00) + "irq = reset\n", shr_picture(shr_memory(0x00)) },
		{ "640 mode", shr_screen(0x83) + "irq = reset\n", shr_picture(shr_memory(0x83)) },
		{ "text in the border", text_body, text_picture(apple2gs_char_rom()) },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		temp_dir dir;
		ASSERT_TRUE(run_drux(dir, r.body, "-nosound -seconds_to_run 2"));
		EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/apple2gsr1/final.png"), r.want), "");
	}
}

/* ----- sound ----- */

// Oscillator 0 loops a 256-byte square wave at frequency word 0x0800 with
// all 32 oscillators enabled, on the output its control byte's bit 4 picks.
std::string doc_body(uint8_t control)
{
	char text[16];
	std::snprintf(text, sizeof(text), "$%02x", control);
	return std::string(R"(
        lda #$60                ; DOC RAM, auto-increment
        sta $c03c
        stz $c03e
        stz $c03f
        ldx #0
wave:   lda #$40
        cpx #$80
        bcc low
        lda #$c0
low:    sta $c03d
        inx
        bne wave
        stz $c03c               ; the registers
        ldx #0
regs:   lda table,x
        sta $c03e
        lda table+1,x
        sta $c03d
        inx
        inx
        cpx #(table_end - table)
        bne regs
        jmp done
table:  .byte $e1, $3e, $00, $00, $20, $08, $40, $ff, $80, $00, $c0, $00, $a0, )") + text + R"(
table_end:
irq = reset
)";
}

TEST(Apple2gsSound, DocOscillatorSoundsAtItsPitchOnItsChannel)
{
	struct row { uint8_t control; int loud, quiet; };
	const row rows[] = { { 0x10, 0, 1 }, { 0x00, 1, 0 } };
	// The frame rate of 32 oscillators; a period runs until the position
	// (accumulator >> 9) reaches the table's last byte, and one frame more.
	const double rate = double((7159090 / 8) / 33);
	int frames = 0;
	while (((frames * 0x0800) >> 9) < 255)
		frames++;
	const double expected = rate / (frames + 1);
	for (const row &r : rows)
	{
		SCOPED_TRACE(int(r.control));
		temp_dir dir;
		ASSERT_TRUE(run_drux(dir, doc_body(r.control), "-seconds_to_run 3 -samplerate 48000 -wavwrite tone.wav"));
		const std::vector<int16_t> samples = sys_wav_samples(dir.read("tone.wav"));
		const std::vector<int16_t> loud = sys_channel(samples, r.loud), quiet = sys_channel(samples, r.quiet);
		EXPECT_NEAR(sys_tone_frequency(loud, 48000, 48000), expected, expected * 0.01);
		EXPECT_GT(sys_tone_level(loud, 48000), 1000.0);
		EXPECT_LT(sys_tone_level(quiet, 48000), 10.0);
	}
}

/* ----- save states ----- */

TEST(Apple2gsStates, RoundTripKeepsRamShadowAndVideoRegisters)
{
	const std::string body = shr_fill + R"(
        lda #$1e                ; text and hi-res 2 shadowing off
        sta $c035
        lda #$10
        sta $c041
        ldx #0
spin:   inx
        stx $0400
        bra spin
irq = reset
)";
	sys_machine m("apple2gs", gs_setup("apple2gs", body));
	apple2gs_state *s = apple2gs(m);
	m.run_frames(60);
	ASSERT_EQ(s->shadow, 0x1e) << m.output();
	expect_state_round_trip(m, 100, [&]() {
		std::vector<uint8_t> all(s->ram, s->ram + s->ram_size);
		all.insert(all.end(), s->slowmem, s->slowmem + 0x20000);
		all.insert(all.end(), { s->shadow, s->newvideo, s->vgcint, s->inten, s->intflag, uint8_t(s->bordercolor) });
		return all;
	});
}

} // namespace
