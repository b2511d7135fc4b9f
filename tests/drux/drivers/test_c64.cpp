// The C64 family: the records, the boot with the free ROMs (the start-up
// text read back from the frame), the PLA banking, colour RAM, CIA 2's bank
// and serial lines and Restore by programs of ours, the keyboard and game
// port reads, the quickload formats with their refusals, and sysrun with
// the SID's pitch.
#include "c64test.h"

#include "drux/drivers/c64.h"
#include "drux/machine/cbmiec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/output.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Maps a ROM's file name to its whole contents. The tests look files up with at(), so a name
// missing from the set throws instead of comparing against nothing.
typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// Goes through the CPU's program space, so the result depends on the banking in force, and an I/O
// address reaches the chip's handler rather than the RAM below it.
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }

// Declares the variable named by its argument in the calling scope and uses ASSERT_FALSE, which
// returns from the function. It therefore belongs at the top of a test body, before the first use
// of the ROMs.
#define NEED_ROMS(roms)                                       \
	REQUIRE_OUTSIDE_TOOL("test -f /usr/share/open-roms/C64/kernal", "open-roms"); \
	const rom_files roms = c64_open_roms();                   \
	ASSERT_FALSE(roms.empty()) << "open-roms' C64 files are not 8 KB"

sys_setup with_roms(const rom_files &roms)
{
	sys_setup how;
	how.roms = roms;
	return how;
}

sys_setup with_quickload(const rom_files &roms, const std::string &file, const std::string &bytes)
{
	sys_setup how = with_roms(roms);
	how.media.push_back({ "quickload", file, bytes });
	return how;
}

// The quickload waits 3 s after mounting; an autostarting program has then
// run for a second.
constexpr int kAfterQuickload = 4 * 60;

/* ----- records ----- */

TEST(C64Records, SeventeenSystems)
{
	// clang-format off
	const struct { const char *name, *parent, *year; uint32_t flags; } cases[] = {
		{ "max", "0", "1982", 0 },      { "c64", "0", "1982", 0 },       { "c64pal", "c64", "1982", 0 },
		{ "c64jpn", "c64", "1982", 0 }, { "vic64s", "c64", "1982", 0 },  { "c64swe", "c64", "1982", 0 },
		{ "pet64", "c64", "1983", 0 },  { "cbm4064", "c64", "1983", 0 }, { "edu64", "c64", "1983", 0 },
		{ "sx64", "c64", "1984", 8 },   { "vip64", "c64", "1984", 8 },   { "dx64", "c64", "198?", 8 },
		{ "c64c", "c64", "1986", 0 },   { "c64cpal", "c64", "1986", 0 }, { "c64g", "c64", "1986", 0 },
		{ "c64gs", "c64", "1990", 0 },  { "c64dtv", "c64", "2005", 8 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		// The checks below dereference the driver, so a missing record has to end the test here.
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_EQ(driver->flags, c.flags);
	}
	EXPECT_STREQ(driver_find_by_name("c64dtv")->manufacturer, "The Toy:Lobster Company");
	// Comes after the record checks so that those run even where xmllint is not installed.
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
	const std::string preliminary = "<driver status=\"preliminary\" emulation=\"preliminary\"";
	// sx64 has flags 8 in the table above and c64 has 0; the listing shows that difference as the
	// preliminary status.
	EXPECT_NE(sys_listxml("sx64").find(preliminary), std::string::npos);
	EXPECT_EQ(sys_listxml("c64").find(preliminary), std::string::npos);
	EXPECT_NE(sys_listxml("c64").find("palettesize=\"16\""), std::string::npos);
}

/* ----- the boot ----- */

TEST(C64Boot, StartUpTextOnTheLastFrame)
{
	NEED_ROMS(roms);
	for (const char *system : { "c64", "c64c" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, with_roms(roms));
		m.run_frames(200);
		const sys_picture frame = sys_frame(m);
		// The 320 by 200 text window lies inside this picture with a border around it. The size is
		// asserted first because the text is then read from pixel positions.
		ASSERT_EQ(frame.width, 418);
		ASSERT_EQ(frame.height, 235);
		const std::string text = c64_joined_text(c64_frame_text(frame, roms.at("901225-01.bin")));
		EXPECT_NE(text.find("BASIC BYTES FREE"), std::string::npos) << text;
		EXPECT_NE(text.find("READY."), std::string::npos) << text;
	}
}

TEST(C64Boot, OpenRomsAloneBootWithoutTheDrive)
{
	// only the selected KERNAL of the BIOS alternatives and no 1541 ROMs
	NEED_ROMS(roms);
	sys_setup how;
	how.stand_ins = false;
	// These three are the ROMs the CPU sees at A000 (BASIC), E000 (KERNAL) and D000 (characters).
	// They are given as plain files under c64/, not through how.roms.
	for (const char *name : { "901226-01.bin", "901227-03.bin", "901225-01.bin" })
		how.files["c64/" + std::string(name)] = std::string(roms.at(name).begin(), roms.at(name).end());
	sys_machine m("c64", how);
	m.run_frames(200);
	const std::string text = c64_joined_text(c64_frame_text(sys_frame(m), roms.at("901225-01.bin")));
	EXPECT_NE(text.find("READY."), std::string::npos) << text;
	EXPECT_EQ(m.output().find("ERROR"), std::string::npos) << m.output();
	const std::string drive_line = "325302-01.uab4, 901229-06 aa.uab5 NOT FOUND: starting without the ";
	// Must be found before the next search: npos + 1 wraps to 0, and that search would then start
	// again from the beginning.
	const size_t at = m.output().find(drive_line);
	ASSERT_NE(at, std::string::npos) << m.output();
	EXPECT_EQ(m.output().find(drive_line, at + 1), std::string::npos) << "said once";
	// the drive's CPU does not run on the missing ROMs
	running_device *drive_cpu = machine_find_device(m, "c1541:ucd5");
	ASSERT_NE(drive_cpu, nullptr);
	EXPECT_TRUE(running_device_absent(drive_cpu));
}

/* ----- the machine ----- */

// Banking by the 6510 port, colour RAM, then an NMI counter with the KERNAL
// switched out.
const char kBankingBody[] = R"(
        lda #$00        ; direction 0: every pin reads 1
        sta $00
        lda $a000
        sta $c000
        lda $e000
        sta $c001
        lda #$05
        sta $d800
        lda $d800
        sta $c002
        lda #$a5        ; writes under the ROMs go to RAM
        sta $a000
        lda #$e5
        sta $e000
        lda #$2f
        sta $00
        lda #$33        ; CHAREN 0
        sta $01
        lda $d000
        sta $c003
        lda #$d5
        sta $d000
        lda #$34        ; RAM at 8000-FFFF
        sta $01
        lda $a000
        sta $c004
        lda $e000
        sta $c005
        lda $d000
        sta $c006
        lda #$35        ; I/O, RAM at E000-FFFF
        sta $01
        lda #<nmi
        sta $fffa
        lda #>nmi
        sta $fffb
        lda #0
        sta $c010
        lda #1
        sta $c0ff
loop:   jmp loop
nmi:    inc $c010
        rti
)";

TEST(C64Machine, BankingColourRamAndRestore)
{
	NEED_ROMS(roms);
	const std::string prg = c64_autostart_prg(kBankingBody);
	ASSERT_FALSE(prg.empty());
	sys_machine m("c64", with_quickload(roms, "bank.prg", prg));
	m.run_frames(kAfterQuickload);
	// The program stores this 1 after all its other results, so seeing it means that C000 to C006
	// are filled and the NMI vector is in place.
	ASSERT_EQ(peek(m, 0xc0ff), 1) << "our program did not start";
	const rom_files &r = roms;
	// With the direction register at 0 the port's pins read 1, which selects BASIC at A000 and the
	// KERNAL at E000.
	EXPECT_EQ(peek(m, 0xc000), r.at("901226-01.bin")[0]);
	EXPECT_EQ(peek(m, 0xc001), r.at("901227-03.bin")[0]);
	// Colour RAM keeps four bits: the 05 written comes back as F5, with the upper half reading as
	// ones.
	EXPECT_EQ(peek(m, 0xc002), 0xf5);
	// 33 is binary 00110011: LORAM and HIRAM are set and CHAREN (bit 2) is clear, so D000 shows
	// the character ROM instead of the I/O chips.
	EXPECT_EQ(peek(m, 0xc003), r.at("901225-01.bin")[0]);
	// 34 clears LORAM and HIRAM, which uncovers the RAM. The bytes A5, E5 and D5 were stored while
	// ROM was mapped there, so finding them proves that writes pass through to the RAM underneath.
	EXPECT_EQ(peek(m, 0xc004), 0xa5);
	EXPECT_EQ(peek(m, 0xc005), 0xe5);
	EXPECT_EQ(peek(m, 0xc006), 0xd5);

	// Restore: NMI at the next frame interrupt, cleared at the one after the release
	m.press(ITEM_ID_PRTSCR);
	m.run_frames(3);
	// The key is still down after three frames, yet the count is 1: the NMI is taken on an edge,
	// not for as long as the line is held.
	EXPECT_EQ(peek(m, 0xc010), 1);
	m.press(ITEM_ID_PRTSCR, false);
	// The release needs frames of its own. Without them the line would not be cleared and the
	// second press would make no new edge.
	m.run_frames(3);
	m.press(ITEM_ID_PRTSCR);
	m.run_frames(3);
	EXPECT_EQ(peek(m, 0xc010), 2);
}

TEST(C64Machine, Cia2BankAndSerialLines)
{
	NEED_ROMS(roms);
	sys_machine m("c64", with_roms(roms));
	// Lets the KERNAL finish its own set-up of CIA 2, which could otherwise overwrite the
	// registers poked below.
	m.run_frames(100);
	running_device *iec = machine_find_device(m, "iec");
	ASSERT_NE(iec, nullptr);
	// Bits 0 to 5 of port A become outputs (bank, ATN, CLK and DATA out); bits 6 and 7 stay inputs
	// for CLK and DATA in.
	poke(m, 0xdd02, 0x3f);
	// clang-format off
	const struct { uint8_t data; int base, level; } cases[] = {
		{ 0x00, 0xc000, 1 }, { 0x3b, 0x0000, 0 }, { 0x01, 0x8000, 1 }, { 0x02, 0x4000, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.data);
		// The two bank bits are inverted: data 01 gives (3 - 1) * 4000h = 8000h. The serial
		// outputs are inverted too, so 3B, with bits 3, 4 and 5 set, pulls ATN, CLK and DATA to 0
		// while its low bits 3 select base 0.
		poke(m, 0xdd00, c.data);
		EXPECT_EQ(c64_vicaddr - c64_memory, c.base);
		EXPECT_EQ(cbm_iec_clk_r(iec), c.level);
		EXPECT_EQ(cbm_iec_data_r(iec), c.level);
		EXPECT_EQ(cbm_iec_atn_r(iec), c.level);
	}
	// with CLK held low by CIA 2, its port A reads bit 6 low
	poke(m, 0xdd00, 0x10);
	// Bit 4 drives CLK low through the inverter, and bit 6 reads the level of the line itself, so
	// the output shows up on the input.
	EXPECT_EQ(peek(m, 0xdd00) & 0x40, 0);
}

TEST(C64Machine, VicSeesCharacterRomInBanksZeroAndTwo)
{
	NEED_ROMS(roms);
	sys_machine m("c64", with_roms(roms));
	m.run_frames(10);
	const std::vector<uint8_t> &chargen = roms.at("901225-01.bin");
	// Written straight into RAM, past the CPU's banking. 5000h is what the VIC sees at its address
	// 1000h when its bank starts at 4000h.
	c64_memory[0x5000] = 0x5a;
	// clang-format off
	const struct { uint8_t bank; int want; } cases[] = {
		{ 3, chargen[0] }, { 1, chargen[0] }, { 2, 0x5a },
	};
	// clang-format on
	poke(m, 0xdd02, 0x3f);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.bank));
		poke(m, 0xdd00, c.bank);
		// Bank values 3 and 1 put the VIC at 0000h and 8000h, where its address 1000h shows the
		// character ROM. Value 2 puts it at 4000h, where the same address is plain RAM and gives
		// the 5A stored above.
		EXPECT_EQ(c64_dma_read(m, 0x1000), c.want);
	}
	// Only the low four bits may reach the VIC, so the F in the upper half has to disappear from
	// the read.
	c64_colorram[3] = 0xf7;
	EXPECT_EQ(c64_dma_read_color(m, 3), 7);
}

/* ----- keyboard and game ports ----- */

TEST(C64Keyboard, MatrixAndGamePortReads)
{
	NEED_ROMS(roms);
	sys_machine m("c64", with_roms(roms));
	m.run_frames(10);
	m.press(ITEM_ID_A);   // row 1, column 2
	m.press(ITEM_ID_X);   // row 2, column 7
	// The keys are picked up by the scan made each frame, so frames must pass between a press and
	// a read.
	m.run_frames(2);
	// A select mask of 0 picks every row, and a key that is down clears its column bit: FF without
	// bit 2 (A) and bit 7 (X) is 7B.
	EXPECT_EQ(cbm_kbd_read_pa(m, 0x00), 0x7b);   // every row
	// FD has only bit 1 clear and so selects row 1. X sits in row 2 and drops out, leaving just
	// bit 2 clear: FB.
	EXPECT_EQ(cbm_kbd_read_pa(m, 0xfd), 0xfb);   // row 1 only
	EXPECT_EQ(cbm_kbd_read_pa(m, 0xff), 0xff);   // the game port alone
	EXPECT_EQ(cbm_kbd_read_pb(m, 0xfb), 0xfd);   // column 2: row 1
	// A shares row 1 with Shift Lock. Left down, it would turn the 7F expected at the end of this
	// test into 7B.
	m.press(ITEM_ID_A, false);
	m.press(ITEM_ID_X, false);

	// port B's joystick (player 2) reaches port A's read once swapped
	m.press(ITEM_ID_END);   // player 2 down
	m.run_frames(2);
	EXPECT_EQ(cbm_kbd_read_pa(m, 0xff), 0xff);
	// A mask of FF selects no keys, so the low bit 1 can only come from the joystick's down
	// switch.
	EXPECT_EQ(cbm_kbd_read_pb(m, 0xff), 0xfd);
	// Bit 80h of CTRLSEL swaps the ports: the same stick, still held down, must now leave port B
	// and appear on port A.
	ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x80, 0x80));
	m.run_frames(2);
	EXPECT_EQ(cbm_kbd_read_pa(m, 0xff), 0xfd);
	EXPECT_EQ(cbm_kbd_read_pb(m, 0xff), 0xff);
	m.press(ITEM_ID_END, false);
	ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x80, 0x00));

	// Shift Lock holds row 1, column 7
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(2);
	m.press(ITEM_ID_CAPSLOCK, false);
	m.run_frames(2);
	// The key was released two frames ago, but the lock is a toggle and still pulls column 7 low
	// in row 1: FF without bit 7 is 7F.
	EXPECT_EQ(cbm_kbd_read_pa(m, 0xfd), 0x7f);
}

TEST(C64Keyboard, InvalidControllerLoggedOnceAFrame)
{
	NEED_ROMS(roms);
	sys_machine m("c64", with_roms(roms));
	m.run_frames(10);
	// The low three bits choose controller 1, and 5 is a setting the driver does not accept.
	ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x07, 0x05));
	m.run_frames(1);
	// Cleared only after a frame with the new setting, so that the count covers just the ten
	// frames that follow.
	m.clear_log();
	m.run_frames(10);
	const std::string log = m.log();
	size_t count = 0;
	for (size_t at = log.find("Invalid Controller 1 Setting 5"); at != std::string::npos;
	     at = log.find("Invalid Controller 1 Setting 5", at + 1))
		count++;
	// Ten frames should log ten messages; one more or less is allowed for where the run starts and
	// stops within a frame.
	EXPECT_GE(count, 9u);
	EXPECT_LE(count, 11u);
	// An invalid controller must look like an idle joystick, whose active-low bits are all 1.
	EXPECT_EQ(cbm_joy_a, 0xff);
}

// Each frame's scan shows Shift Lock (a toggle) on "led1" and the swapped
// game ports on "led0".
TEST(C64Keyboard, ShiftLockAndPortSwapLightTheLeds)
{
	NEED_ROMS(roms);
	// One machine serves all the steps, so the lock's state carries over: toggled in the second
	// step, it stays lit through the third and goes out in the fourth.
	sys_machine m("c64", with_roms(roms));
	const struct
	{
		bool toggle_shift_lock;
		uint32_t ctrlsel;
		int32_t led0, led1;
	} steps[] = { { false, 0x00, 0, 0 }, { true, 0x00, 0, 1 }, { false, 0x80, 1, 1 }, { true, 0x80, 1, 0 },
		          { false, 0x00, 0, 0 } };
	for (const auto &step : steps)
	{
		SCOPED_TRACE(testing::Message() << "step " << (&step - steps));
		if (step.toggle_shift_lock)
		{
			// A press with its release flips the lock once. The two frames between them let the
			// scan see the key down.
			m.press(ITEM_ID_CAPSLOCK);
			m.run_frames(2);
			m.press(ITEM_ID_CAPSLOCK, false);
		}
		ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x80, step.ctrlsel));
		// The outputs change only with a scan, so the LEDs are read after two more frames.
		m.run_frames(2);
		EXPECT_EQ(output_read_value("led0"), step.led0);
		EXPECT_EQ(output_read_value("led1"), step.led1);
	}
}

/* ----- quickloads ----- */

std::string p00(uint16_t load, const std::string &data, const char *sig = "C64File")
{
	// The header is 26 bytes and the load address takes two more, hence the smallest image of 28
	// bytes. For C100h, bytes 26 and 27 are 00 and C1.
	std::string file(26, '\0');
	// Copies exactly seven characters without the terminator, so sig must have at least that many.
	std::memcpy(&file[0], sig, 7);
	file += char(load & 0xff);
	file += char(load >> 8);
	return file + data;
}

std::string t64(const std::string &data)
{
	// 96 bytes is the smallest image accepted, and the program's data begins right after them. The
	// bytes not set below stay zero.
	std::string file(96, '\0');
	std::memcpy(&file[0], "C64 tape image file", 19);
	file[94] = char(0x00);   // ignored: the program goes to 0801
	file[95] = char(0xc0);
	return file + data;
}

// Low byte first: 03 at 2Dh and C0 at 2Eh make C003h.
uint16_t word_at(sys_machine &m, offs_t a) { return uint16_t(peek(m, a) | peek(m, a + 1) << 8); }

TEST(C64Quickload, FormatsLoadAndSetTheBasicEnd)
{
	NEED_ROMS(roms);
	// clang-format off
	const struct { const char *file; std::string bytes; uint16_t at; const char *data; } cases[] = {
		{ "a.prg", std::string("\x00\xc0" "ABC", 5), 0xc000, "ABC" },
		{ "b.PRG", std::string("\x00\xc0" "DEF", 5), 0xc000, "DEF" },
		{ "c.Prg", std::string("\x00\xc0" "GHI", 5), 0xc000, "GHI" },
		{ "d.prg", std::string("\x00\xc2", 2),       0xc200, "" },
		{ "e.p00", p00(0xc100, "JKL"),               0xc100, "JKL" },
		{ "f.t64", t64("MNO"),                       0x0801, "MNO" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		sys_machine m("c64", with_quickload(roms, c.file, c.bytes));
		m.run_frames(kAfterQuickload);
		// The expected data is a C string, so a case cannot hold a zero byte. An empty one skips
		// the comparison and tests the pointers alone.
		const size_t n = std::strlen(c.data);
		for (size_t i = 0; i < n; i++)
			EXPECT_EQ(peek(m, offs_t(c.at + i)), uint8_t(c.data[i]));
		// BASIC's pointers to the start of variables, the start of arrays and the end of arrays
		// must all lie one past the last byte loaded: three bytes at C000h give C003h, and the
		// file with only an address gives C200h itself.
		for (offs_t pair : { 0x2d, 0x2f, 0x31 })
			EXPECT_EQ(word_at(m, pair), c.at + n);
	}
}

TEST(C64Quickload, BadFilesRefusedWithAReason)
{
	NEED_ROMS(roms);
	// clang-format off
	const struct { const char *file; std::string bytes; const char *reason; } cases[] = {
		{ "short.prg", std::string("\x01", 1),              "the smallest image is 2 bytes" },
		{ "long.prg",  std::string("\xf0\xff") + std::string(32, 'x'), "runs past the end of memory" },
		{ "case.p00",  p00(0xc000, "X", "c64file"),         "no \"C64File\" signature" },
		{ "short.p00", std::string("C64Fi", 5),             "the smallest image is 28 bytes" },
		{ "cut.p00",   p00(0xc000, "").substr(0, 27),       "the smallest image is 28 bytes" },
		{ "wrong.t64", std::string(100, 'z'),               "no \"C64 tape image file\" signature" },
		{ "cut.t64",   t64("").substr(0, 95),               "the smallest image is 96 bytes" },
		{ "x.d64",     std::string("\x00\xc0" "X", 3),      "not a prg, p00 or t64 file" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		// A refusal can come at two moments. The outer handler takes one thrown by the constructor
		// at mount; the inner one takes one thrown while running and leaves the machine alive, so
		// that its log and memory can still be examined.
		try
		{
			sys_machine m("c64", with_quickload(roms, c.file, c.bytes));
			try
			{
				m.run_frames(kAfterQuickload);
				ADD_FAILURE() << "the quickload was taken";
			}
			catch (emu_fatalerror &err)
			{
				// The long.prg case puts 32 bytes at FFF0h, which would end at 10010h, 16 bytes
				// beyond the 64 KB.
				EXPECT_NE(std::string(err.text()).find(c.reason), std::string::npos) << err.text();
			}
			EXPECT_NE(m.log().find(c.reason), std::string::npos) << m.log();
			// case.p00 and x.d64 both carry an X meant for C000h, so a loader that copied before
			// checking would be caught here.
			EXPECT_NE(peek(m, 0xc000), 'X');   // nothing written
		}
		catch (emu_fatalerror &err)
		{
			// shorter than the format's smallest image: refused at mount
			EXPECT_NE(std::string(err.text()).find(c.reason), std::string::npos) << err.text();
		}
	}
	// an empty file is refused at mount
	testing::internal::CaptureStderr();
	// The exception is only required to be a std::exception; the reason itself is looked for in
	// the captured error output.
	EXPECT_THROW(sys_machine("c64", with_quickload(roms, "empty.prg", std::string())), std::exception);
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("load (empty.prg) failed: The file is empty"), std::string::npos) << printed;
}

/* ----- sysrun and the SID ----- */

// Voice 1 sounds frequency word F with a triangle for a second of frames,
// then the status byte at C100 says passed.
std::string tone_body(uint16_t f)
{
	return "        lda #$80\n        sta $c100\n"
	       "        lda #$de\n        sta $c101\n        lda #$b0\n        sta $c102\n"
	       "        lda #$61\n        sta $c103\n        lda #0\n        sta $c104\n"
	       "        lda #$0f\n        sta $d418\n"
	       "        lda #$00\n        sta $d405\n        lda #$f0\n        sta $d406\n"
	       "        lda #" + std::to_string(f & 0xff) + "\n        sta $d400\n"
	       "        lda #" + std::to_string(f >> 8) + "\n        sta $d401\n"
	       "        lda #$11\n        sta $d404\n"
	       "        ldx #120\n"
	       "frame:  lda $d012\n        bne frame\n"
	       "wait:   lda $d012\n        beq wait\n"
	       "        dex\n        bne frame\n"
	       "        lda #0\n        sta $c100\n"
	       "done:   jmp done\n";
}

// The sample rate is little-endian at offset 24 of the header, and its low three bytes are enough:
// 44 AC 00 is 44100. A file too short to hold the field gives 0, which the caller rejects.
int wav_rate(const std::string &wav) { return wav.size() < 28 ? 0 : int(uint8_t(wav[24]) | uint8_t(wav[25]) << 8 | uint8_t(wav[26]) << 16); }

TEST(C64Sysrun, QuickloadedProgramPassesWithFrameAndSidPitch)
{
	NEED_ROMS(roms);
	const uint16_t f = 0x1cd6;
	const std::string prg = c64_autostart_prg(tone_body(f));
	ASSERT_FALSE(prg.empty());
	const struct { const char *system; double clock; } cases[] = { { "c64", 1022700.0 }, { "c64pal", 985248.0 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		// A new directory for each system, so a picture or recording left by the first cannot
		// satisfy the checks on the second.
		temp_dir dir;
		dir.write("tone.prg", prg);
		ASSERT_TRUE(c64_write_rom_path(
			[&](const std::string &name, const std::string &data) { return dir.write(name, data); }, c.system));
		int status = 0;
		// Runs inside the directory, so the relative ROM path, program and output names all
		// resolve there. Error output is merged in to be shown when a check fails.
		const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' " + c.system +
		                                                " -rompath . -quickload tone.prg -status c100 -png last.png "
		                                                "-wav tone.wav 2>&1",
		                                            &status);
		EXPECT_EQ(status, 0) << out;
		EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
		const sys_picture frame = sys_png_picture(dir.path() + "/last.png");
		EXPECT_GT(frame.width, 400);
		const std::string wav = dir.read("tone.wav");
		const int rate = wav_rate(wav);
		ASSERT_GT(rate, 0);
		const std::vector<int16_t> samples = sys_channel(sys_wav_samples(wav), 0);
		// The SID's pitch is the frequency word times the clock over 2^24. 1CD6h is 7382, giving
		// about 449.99 Hz on c64 and 433.51 Hz on c64pal. They differ by more than the 1 % allowed
		// below, so a wrong clock would fail.
		const double want = f * c.clock / 16777216.0;
		// the tone starts at the quickload, 3 s in
		EXPECT_NEAR(sys_tone_frequency(samples, rate, size_t(rate) * 7 / 2), want, want * 0.01);
	}
}

} // anonymous namespace
