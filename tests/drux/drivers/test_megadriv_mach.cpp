// test_megadriv_mach.cpp - the Mega Drive console by cartridges of ours: the
// records' regions and version bytes, the line clock and its interrupts, the
// sound Z80's bus, reset, bank register and window, and the sound chips.
#include "drux/filemngr.h"
#include "drux/image.h"
#include "drux/machine/megadriv.h"
#include "drux/machine/megadriv_io.h"
#include "drux/video/megadriv_vdp.h"
#include "emu/runloop.h"
#include "emu/ui.h"
#include "mdrom.h"
#include "systest.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The version byte as the 68000 reads it, by record.
TEST(MegadrivMachine, VersionByteByRecord)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.b 0xa10001,0xffff10
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	const struct
	{
		const char *system;
		uint8_t version;
		int fps;
	} rows[] = { { "genesis", 0xa1, 60 }, { "megadriv", 0xe1, 50 }, { "megadrij", 0x21, 60 }, { "gensvp", 0xa1, 60 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		sys_machine m(row.system, md_setup(cart));
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(row.version, md_peek(m, 0xffff10));
		EXPECT_EQ(row.fps, megadriv_console.frames_per_second);
	}
}

// The bus and reset registers by their byte lanes, and the 68000's view of
// Z80 RAM with and without the bus.
TEST(MegadrivMachine, Z80BusFromThe68000)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.b #0x99,0xa00010         | no bus yet (Z80 in reset): dropped
	move.w #0x0100,0xa11200       | out of reset, Z80 owns the bus
	move.b 0xa11101,0xffff10      | 1: busy
	move.w #0x0100,0xa11100       | word: take
	move.b 0xa11101,0xffff11
	move.w #0x0000,0xa11100
	move.b 0xa11101,0xffff12      | 1 again
	move.b #0x01,0xa11100         | even byte: take
	move.b 0xa11101,0xffff13
	move.w #0x0000,0xa11100
	move.b #0x01,0xa11101         | odd byte: take through the low lane
	move.b 0xa11101,0xffff14
	move.b #0x77,0xa00001
	move.w #0x1234,0xa00000       | stores 0x12 at 0 only
	move.b 0xa00000,0xffff15
	move.b 0xa00001,0xffff16
	move.b 0xa00010,0xffff17      | the dropped write left 0
	move.b #0x5a,0xa02020         | alias of a00020
	move.b 0xa00020,0xffff18
	move.w #0x0000,0xa11200       | reset held: no bus whatever a11100 says
	move.b 0xa11101,0xffff19
	move.b #0x66,0xa00030
	move.b #0x55,0xffff1b
	move.b 0xa04000,0xffff1b      | YM2612 without the bus: 0
	move.w #0x0100,0xa11200
	move.b 0xa00030,0xffff1a
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	const uint8_t want[] = { 1, 0, 1, 0, 0, 0x12, 0x77, 0, 0x5a, 1, 0, 0 };
	for (size_t i = 0; i < sizeof want; i++)
		EXPECT_EQ(want[i], md_peek(m, 0xffff10 + uint32_t(i))) << "byte " << i;
	EXPECT_NE(std::string::npos, m.log().find("68000 attempting to access Z80 (write) address space without bus"));
	EXPECT_NE(std::string::npos, m.log().find("68000 attempting to access YM2612 (read) without bus"));
	EXPECT_EQ(0, megadriv_console.z80bus.z80_ram[1] == 0x77 ? 0 : 1);
}

// A Z80 program of ours: the bank register as a shift register, the window
// onto the cartridge and onto work RAM, the unmapped area; its interrupt
// once a frame, none while the 68000 holds its bus or its reset.
const char *const kZ80Probe = R"(
	org 0
	jp main
	org 0x38
	push af
	ld a,(0x1003)
	inc a
	ld (0x1003),a
	pop af
	ei
	reti
main:
	di
	ld sp,0x2000
	im 1
	ld hl,0x6000
	ld (hl),1
	ld b,8
bank0:
	ld (hl),0
	djnz bank0
	ld a,(0x8000)
	ld (0x1000),a
	ld b,9
bank1:
	ld (hl),1
	djnz bank1
	ld a,0x5a
	ld (0xff10),a
	ld a,(0x6100)
	ld (0x1001),a
	ld a,1
	ld (0x1002),a
	ei
spin:
	jr spin
)";

TEST(MegadrivMachine, Z80ProgramBanksItsWindowAndTakesFrameInterrupts)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	md_load_z80
	md_pass
	.org 0x8000
	.byte 0xc3
)", kZ80Probe);
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	m.run_frames(10);
	const uint8_t *z80_ram = megadriv_console.z80bus.z80_ram;
	EXPECT_EQ(1, z80_ram[0x1002]);
	EXPECT_EQ(0xc3, z80_ram[0x1000]);         // bank 0x008000
	EXPECT_EQ(0xff8000u, megadriv_console.z80bus.z80_bank_addr);
	EXPECT_EQ(0x5a, md_peek(m, 0xffff10));    // through bank 0xFF8000
	EXPECT_EQ(0xff, z80_ram[0x1001]);

	// One interrupt a frame while the Z80 owns its bus.
	const int before = z80_ram[0x1003];
	m.run_frames(20);
	const int running = z80_ram[0x1003] - before;
	EXPECT_GE(running, 19);
	EXPECT_LE(running, 21);

	// None while the 68000 holds the bus, nor while it holds the reset.
	memory_write_word_16be(m.program(), 0xa11100, 0x0100);
	m.run_frames(20);
	const int held = z80_ram[0x1003];
	memory_write_word_16be(m.program(), 0xa11100, 0x0000);
	m.run_frames(1);
	EXPECT_LE(z80_ram[0x1003] - held, 1);
	EXPECT_EQ(held - before - running, 0);
}

// The bank register from the 68000: bit 0 of the data word, so a byte
// write to the odd address shifts in its bit 0 and one to the even address
// shifts in 0.
TEST(MegadrivMachine, BankRegisterFromThe68000)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	moveq #8,%d0
0:	move.b #0x01,0xa06001
	dbra %d0,0b
	move.b #0x01,0xa06000
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	EXPECT_EQ(0x7f8000u, megadriv_console.z80bus.z80_bank_addr);
}

// Runs in slices of a quarter line until the line counter reads line.
bool md_run_to_line(sys_machine &m, int line)
{
	for (int i = 0; i < 4 * 700 * 2; i++)
	{
		if (megadriv_console.current_line == line)
			return true;
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / (4 * 60 * 262)));
	}
	return false;
}

// Runs to the start of the next frame: until the line counter falls.
bool md_run_to_next_frame(sys_machine &m)
{
	int last = megadriv_console.current_line;
	for (int i = 0; i < 8 * 700 * 2; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / (8 * 60 * 262)));
		if (megadriv_console.current_line < last)
			return true;
		last = megadriv_console.current_line;
	}
	return false;
}

// The lines a frame really ticks: the highest line counter seen from one
// frame start to the next, plus one.
int md_lines_ticked(sys_machine &m)
{
	EXPECT_TRUE(md_run_to_next_frame(m));
	int highest = megadriv_console.current_line;
	for (int i = 0; i < 8 * 700; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / (8 * 60 * 262)));
		if (megadriv_console.current_line < highest)
			break;
		highest = megadriv_console.current_line;
	}
	return highest + 1;
}

// Lines a frame by region and interlace mode, with the H-interrupt counter's
// reload (register 0Ah = 4, twice that in mode 3) counted by the 68000: on
// lines 0-224 an interrupt every reload + 1 lines.
TEST(MegadrivMachine, LinesAFrameAndLineInterrupts)
{
	const char *const source = R"(
hint:
	addq.w #1,0xffff10
	rte
vint:
	move.w 0xffff10,0xffff12
	clr.w 0xffff10
	rte
start:
	md_running
	md_vdp_reg 0, 0x14
	md_vdp_reg 1, 0x64
	md_vdp_reg 10, 4
	md_vdp_reg 12, MODE
	move.w #0x2000,%sr
	md_pass
)";
	const struct
	{
		const char *system;
		int mode_reg;
		int lines;
		int hints;
	} rows[] = {
		{ "genesis", 0x81, 262, 225 / 5 },
		{ "megadriv", 0x81, 313, 225 / 5 },
		{ "genesis", 0x87, 524, 225 / 9 },
		{ "megadriv", 0x87, 626, 225 / 9 },
		{ "genesis", 0x83, 262, 225 / 5 },   // mode 1: the plain reload
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.system) + " register 0Ch " + std::to_string(row.mode_reg));
		const std::vector<uint8_t> cart =
		    md_cart("\t.equ MODE, " + std::to_string(row.mode_reg) + "\n" + source);
		ASSERT_FALSE(cart.empty());
		sys_machine m(row.system, md_setup(cart));
		ASSERT_TRUE(md_run_to_status(m));
		m.run_frames(3);
		EXPECT_EQ(row.lines, md_lines_ticked(m));
		EXPECT_EQ(row.hints, md_peek_word(m, 0xffff12));
	}
}

// Register 0 bit 4 clear: the counter still underflows and sets
// hint_pending, but no level-4 interrupt reaches the 68000.
TEST(MegadrivMachine, LineInterruptDisabledStillSetsPending)
{
	const std::vector<uint8_t> cart = md_cart(R"(
hint:
	addq.w #1,0xffff10
	rte
start:
	md_running
	md_vdp_reg 0, 0x04
	md_vdp_reg 10, 0
	move.w #0x2000,%sr
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	ASSERT_TRUE(md_run_to_line(m, 100));
	EXPECT_EQ(1, megadriv_console.hint_pending);
	m.run_frames(2);
	EXPECT_EQ(0, md_peek_word(m, 0xffff10));
}

// 240-line mode written mid-frame changes the line counts only at the frame
// end; the screen follows then too.
TEST(MegadrivMachine, TallModeStartsAtTheNextFrameEnd)
{
	const std::vector<uint8_t> cart = md_cart("start:\n\tmd_running\n\tmd_pass\n");
	ASSERT_FALSE(cart.empty());
	sys_machine m("megadriv", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	ASSERT_TRUE(md_run_to_line(m, 100));
	memory_write_word_16be(m.program(), 0xc00004, 0x8100 | 0x4c);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(224, megadriv_console.vint_line);
	EXPECT_EQ(224, megadriv_console.visible_lines);
	ASSERT_TRUE(md_run_to_next_frame(m));
	EXPECT_EQ(240, megadriv_console.vint_line);
	EXPECT_EQ(240, megadriv_console.z80_int_line);
	EXPECT_EQ(240, video_screen_get_visible_area(m->primary_screen)->max_y + 1);
	EXPECT_EQ(313, md_lines_ticked(m));
}

// The DMA source reader: 68000 words from the cartridge and from work RAM
// into VRAM.
TEST(MegadrivMachine, DmaReadsTheCartridgeAndWorkRam)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.l #0x11223344,0xff8000
	md_vdp_reg 1, 0x54
	md_vdp_reg 15, 2
	md_vdp_reg 19, 2
	md_vdp_reg 20, 0
	md_vdp_reg 21, 0x00           | source 0x8000 >> 1 = 0x4000 words
	md_vdp_reg 22, 0x40
	md_vdp_reg 23, 0x00
	move.l #0x40000080,0xc00004   | VRAM 0 by DMA
	md_vdp_reg 19, 2
	md_vdp_reg 21, 0x00           | work RAM 0xFF8000
	md_vdp_reg 22, 0xc0
	md_vdp_reg 23, 0x7f
	move.l #0x40100080,0xc00004   | VRAM 0x10 by DMA
	md_pass
	.org 0x8000
	.word 0xcafe, 0xbeef
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	EXPECT_EQ(0xcafe, megadriv_vdp.vram[0]);
	EXPECT_EQ(0xbeef, megadriv_vdp.vram[1]);
	EXPECT_EQ(0x1122, megadriv_vdp.vram[8]);
	EXPECT_EQ(0x3344, megadriv_vdp.vram[9]);
}

// The 21 records: parents, flags (the 32X and the Sega CD systems not
// working; none declares save states), slots, lists, regions and BIOS sets.

// A program that counts at FFFF10 for as long as it runs.
std::vector<uint8_t> counting_cart()
{
	return md_cart(R"(
start:
	md_running
	move.b #0,0xffff00
loop:
	addq.w #1,0xffff10
	bra.s loop
)");
}

// A file the slot refuses on the running machine leaves the cartridge in
// place: the program runs on, the File Manager names it, and the options the
// exit leaves (what a hard reset starts again) boot it.
TEST(MegadrivMachine, RefusedCartridgeLeavesTheRunningOneMounted)
{
	const std::vector<uint8_t> cart = counting_cart();
	ASSERT_FALSE(cart.empty());
	// the cartridge outlives the first machine's scratch directory
	temp_dir media("mdkeep");
	ASSERT_TRUE(media.write("game.bin", std::string(cart.begin(), cart.end())));
	sys_setup how;
	how.options = { { "cart", media / "game.bin" } };
	auto m = std::make_unique<sys_machine>("genesis", how);
	ASSERT_TRUE(md_run_to_status(*m));
	running_device *slot = machine_find_device(m->get(), "cart");
	const std::string kept = image_filename(slot);
	m->scratch().write("seven.bin", "7 bytes");
	EXPECT_EQ(image_load_existing(slot, m->path("seven.bin").c_str()), 1);
	EXPECT_STREQ(image_error(slot), "The file is 7 bytes long; the smallest image is 512 bytes");
	ASSERT_TRUE(image_is_mounted(slot));
	EXPECT_EQ(std::string(image_filename(slot)), kept);

	const uint16_t before = md_peek_word(*m, 0xffff10);
	m->run_frames(2);
	EXPECT_FALSE(m->get()->voxa_data->hard_reset_pending);
	EXPECT_NE(md_peek_word(*m, 0xffff10), before);
	EXPECT_EQ(md_peek_word(*m, kMdStatus), 0x00de);
	ui_menu *manager = ui_menu_alloc(m->get(), nullptr, filemanager_menu, nullptr);
	filemanager_menu_populate(m->get(), manager, nullptr);
	ASSERT_GE(manager->numitems, 1);
	EXPECT_STREQ(manager->item[0].subtext, "game.bin");
	ui_menu_free(manager);

	m->exit();
	const std::string option = options_get_string(get_core_options(), "cartridge");
	EXPECT_EQ(option, kept);
	m.reset();
	how.options = { { "cart", option } };
	sys_machine again("genesis", how);
	EXPECT_TRUE(md_run_to_status(again));
}

// The cartridge unmounted on the running machine (Devices > Unmount): a hard
// reset, which could not start the system without one, is not done; the
// program runs on and the user is told why. Mounted again, the reset is done.
TEST(MegadrivMachine, AHardResetWithTheCartridgeUnmountedIsRefusedAndTheRunGoesOn)
{
	const std::vector<uint8_t> cart = counting_cart();
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	running_device *slot = machine_find_device(m.get(), "cart");
	const std::string file = image_filename(slot);
	image_unload(slot);
	ui_popup_time(0, " ");
	machine_schedule_hard_reset(m.get());
	EXPECT_FALSE(m.get()->voxa_data->hard_reset_pending);
	EXPECT_STREQ(ui_popup_text(),
	             "Hard reset not done: genesis cannot start without a file in its cartridge slot: mount one first");
	const uint16_t before = md_peek_word(m, 0xffff10);
	m.run_frames(2);
	EXPECT_NE(md_peek_word(m, 0xffff10), before) << "the program runs on";

	ASSERT_EQ(image_load_existing(slot, file.c_str()), 0);
	machine_schedule_hard_reset(m.get());
	EXPECT_TRUE(m.get()->voxa_data->hard_reset_pending);
}

TEST(MegadrivRecords, ParentsFlagsAndListings)
{
	const uint32_t nw = GAME_NOT_WORKING;
	const struct
	{
		const char *system, *parent;
		uint32_t flags;
		std::vector<std::string> words;
	} rows[] = {
		{ "genesis", "0", 0, { "Genesis (USA, NTSC)", "interface=\"megadriv_cart\"", "softwarelist name=\"megadriv\"" } },
		{ "gensvp", "genesis", 0, { "tag=\"svp\"", "23011359", "Use Default Choice" } },
		{ "megadriv", "genesis", 0, { "7600489", "3546894", "refresh=\"50" } },
		{ "megadrij", "genesis", 0, { "Mega Drive (Japan, NTSC)" } },
		{ "pico", "0", 0, { "interface=\"pico_cart\"", "Use Tovemo Default Choice", "softwarelist name=\"pico\"" } },
		{ "picou", "pico", 0, { "Pico (USA, NTSC)" } },
		{ "picoj", "pico", 0, { "Pico (Japan, NTSC)" } },
		{ "32x", "0", nw, { "32x_g_bios.bin", "32x_m_bios.bin", "32x_s_bios.bin", "interface=\"_32x_cart\"" } },
		{ "segacd", "0", nw, { "segacd_model1_bios_1_10_u.bin", "tag=\"segacd_68k\"", "12500000" } },
		{ "megacd", "segacd", nw, { "megacd_model1_bios_1_00_e.bin" } },
		{ "megacdj", "segacd", nw, { "biosset name=\"v100s\" description=\"v1.00S\" default=\"yes\"", "v1.00P" } },
		{ "segacd2", "0", nw, { "biosset name=\"v211x\"", "us_scd2_930314.bin", "Model 2 v2.00W" } },
		{ "megacd2", "segacd2", nw, { "biosset name=\"v200w\" description=\"v2.00W\" default=\"yes\"", "mpr-15512-t.bin" } },
		{ "megacd2j", "segacd2", nw, { "megacd2_bios_2_00c_j.bin", "megacd_model2_bios_2_00_j.bin" } },
		{ "laseract", "0", nw, { "Pioneer", "laseractive_bios_1_04_u.bin", "laseractive_bios_1_02_u.bin" } },
		{ "laseractj", "laseract", nw, { "laseractive_bios_1_02_j.bin" } },
		{ "xeye", "0", nw, { "JVC", "g304.bin" } },
		{ "wmega", "xeye", nw, { "g301.bin" } },
		{ "cdx", "0", nw, { "segacdx_bios_2_21_u.bin" } },
		{ "multmega", "cdx", nw, { "opr-16140.bin" } },
		{ "32x_scd", "segacd", nw, { "mpr-15764-t.bin", "32x_m_bios.bin", "tag=\"32x_slave_sh2\"" } },
	};
	for (const auto &row : rows)
	{
		sys_expect_record(row.system, row.parent, row.flags, row.words);
		EXPECT_EQ(0u, driver_find_by_name(row.system)->flags & GAME_SUPPORTS_SAVE) << row.system;
	}
}

// A Sega CD system runs the console from its boot ROM (a stand-in of ours,
// chosen by BIOS name) with the unit's second 68000 held; the six-button
// routines it installs have their time-out timers.
TEST(MegadrivRecords, SegaCdBootsItsChosenBiosWithSixButtonPads)
{
	const std::vector<uint8_t> bios = md_cart(R"(
start:
	md_running
	move.l #200000,%d0            | a few frames: the pad setting applies
0:	subq.l #1,%d0
	bne.s 0b
	move.b #0x40,0xa10009         | TH an output
	move.b #0x00,0xa10003
	move.b #0x40,0xa10003         | rising edges: phase 0, then 1
	move.b #0x00,0xa10003
	move.b #0x40,0xa10003
	move.b #0x00,0xa10003
	move.b 0xa10003,0xffff10      | phase 1, TH low: bits 0-3 read 0
	md_pass
)");
	ASSERT_FALSE(bios.empty());
	std::vector<uint8_t> image(bios.begin(), bios.begin() + 0x20000);
	sys_setup how;
	how.roms["us_scd2_930314.bin"] = image;
	how.options.push_back({ "bios", "v200" });
	sys_machine m("segacd2", how);
	ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x0f, 0x01));
	running_device *sub = machine_find_device(m, "segacd_68k");
	ASSERT_NE(nullptr, sub);
	const int64_t sub_pc = device_get_info_int(sub, CPUINFO_REGISTER + REG_GENPC);
	ASSERT_TRUE(md_run_to_status(m));
	EXPECT_EQ(sub_pc, device_get_info_int(sub, CPUINFO_REGISTER + REG_GENPC));
	EXPECT_EQ(0, md_peek(m, 0xffff10) & 0x0f);
	m.run_frames(1);
	EXPECT_EQ(-1, megadriv_io_get_state()->pad6_phase[0]);   // timed out
}

// The Pico's own map: the cartridge runs with its registers at 0x800000
// and no sound CPU.
TEST(MegadrivRecords, PicoRunsACartridgeOnItsMap)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.w 0x800002,0xffff10      | the pad, in both halves
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	for (const char *system : { "pico", "picou", "picoj" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, md_setup(cart));
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(nullptr, machine_find_device(m, "genesis_snd_z80"));
		EXPECT_EQ(md_peek(m, 0xffff10), md_peek(m, 0xffff11));
	}
}

// sysrun stops on the status block at 0xFFFF00: passed, failed.
TEST(MegadrivRecords, SysrunReadsTheStatusBlock)
{
	const struct
	{
		const char *end;
		bool passes;
	} rows[] = { { "md_pass", true }, { "md_fail 3", false } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.end);
		const std::vector<uint8_t> cart = md_cart(std::string("start:\n\tmd_running\n\t") + row.end + "\n");
		ASSERT_FALSE(cart.empty());
		temp_dir dir;
		dir.write("status.bin", std::string(cart.begin(), cart.end()));
		EXPECT_EQ(row.passes, bool(sys_sysrun_passes(dir.path(), "genesis -cart status.bin -status ffff00 -limit 3")));
	}
}

// The stereo samples drux writes with -wavwrite for two seconds of the cartridge.
std::vector<int16_t> md_wav(const std::vector<uint8_t> &cart, const char *system = "genesis")
{
	temp_dir dir;
	dir.write("tone.bin", std::string(cart.begin(), cart.end()));
	int status = 0;
	const std::string out = sys_drux(dir.path(), std::string(system) +
	                                 " -cart tone.bin -video none -nothrottle -seconds_to_run 2 -wavwrite tone.wav", &status);
	EXPECT_EQ(status, 0) << out;
	return sys_wav_samples(dir.read("tone.wav"));
}

// A PSG tone of period n at 3,579,545 / (32 n) Hz: from the 68000 at
// 0xC00011, and from the Z80 through its own video-chip area (0x7F11) and
// through the window at 0xC00011 (bank 0xC00000: nine bits 0 x 7, 1, 1).
TEST(MegadrivSound, PsgTone)
{
	const struct
	{
		const char *name;
		const char *setup;   // Z80 set-up; null for the 68000's own writes
		const char *write;
	} paths[] = {
		{ "68000", nullptr, nullptr },
		{ "Z80 7F11", "", "psgw:\n\tld (0x7f11),a\n\tret\n" },
		{ "Z80 window", "\tld hl,0x6000\n\tld b,7\nbankz:\n\tld (hl),0\n\tdjnz bankz\n\tld (hl),1\n\tld (hl),1\n",
		  "psgw:\n\tld (0x8011),a\n\tret\n" },
	};
	for (const auto &path : paths)
		for (int period : { 0x100, 0x3f })
		{
			SCOPED_TRACE(path.name + std::string(" period ") + std::to_string(period));
			const int bytes[] = { 0x80 | (period & 0x0f), period >> 4, 0x90, 0xbf, 0xdf, 0xff };
			std::string m68k = "start:\n\tmd_running\n", z80;
			if (path.setup == nullptr)
				for (int b : bytes)
					m68k += "\tmove.b #" + std::to_string(b) + ",0xc00011\n";
			else
			{
				z80 = std::string("\torg 0\n\tdi\n\tld sp,0x2000\n") + path.setup;
				for (int b : bytes)
					z80 += "\tld a," + std::to_string(b) + "\n\tcall psgw\n";
				z80 += std::string("spin:\n\tjr spin\n") + path.write;
				m68k += "\tmd_load_z80\n";
			}
			const std::vector<uint8_t> cart = md_cart(m68k + "\tmd_pass\n", z80);
			ASSERT_FALSE(cart.empty());
			const std::vector<int16_t> wav = md_wav(cart);
			ASSERT_GT(wav.size(), 96000u);
			const double want = 3579545.0 / (32.0 * period);
			EXPECT_NEAR(sys_tone_frequency(sys_channel(wav, 0), 48000, 9600), want, want * 0.01);
			EXPECT_NEAR(sys_tone_frequency(sys_channel(wav, 1), 48000, 9600), want, want * 0.01);
		}
}

// A YM2612 note keyed by the Z80 (and by the 68000 through 0xA04000 with
// the Z80's bus): one carrier at about 440 Hz, heard only on the side the
// pan bits of register 0xB4 choose.
TEST(MegadrivSound, FmNoteOnThePannedSide)
{
	// register, value: one carrier (operator 4, algorithm 7) at fnum 1083, block 4
	const std::vector<std::pair<int, int>> fm = {
		{ 0x22, 0x00 }, { 0x27, 0x00 }, { 0x2b, 0x00 }, { 0x30, 0x01 }, { 0x34, 0x01 }, { 0x38, 0x01 },
		{ 0x3c, 0x01 }, { 0x40, 0x7f }, { 0x44, 0x7f }, { 0x48, 0x7f }, { 0x4c, 0x00 }, { 0x50, 0x1f },
		{ 0x54, 0x1f }, { 0x58, 0x1f }, { 0x5c, 0x1f }, { 0x60, 0x00 }, { 0x64, 0x00 }, { 0x68, 0x00 },
		{ 0x6c, 0x00 }, { 0x70, 0x00 }, { 0x74, 0x00 }, { 0x78, 0x00 }, { 0x7c, 0x00 }, { 0x80, 0x0f },
		{ 0x84, 0x0f }, { 0x88, 0x0f }, { 0x8c, 0x0f }, { 0x90, 0x00 }, { 0x94, 0x00 }, { 0x98, 0x00 },
		{ 0x9c, 0x00 }, { 0xb0, 0x07 }, { 0xb4, -1 }, { 0xa4, 0x24 }, { 0xa0, 0x3b }, { 0x28, 0xf0 },
	};
	for (bool from_68000 : { false, true })
		for (int pan : { 0x80, 0x40 })
		{
			SCOPED_TRACE(std::string(from_68000 ? "68000" : "Z80") + " pan " + std::to_string(pan));
			std::string m68k = "start:\n\tmd_running\n", z80;
			if (from_68000)
			{
				m68k += "\tmove.w #0x0100,0xa11200\n\tmove.w #0x0100,0xa11100\n";
				for (const auto &r : fm)
					m68k += "\tmove.b #" + std::to_string(r.first) + ",0xa04000\n\tmove.b #" +
					        std::to_string(r.second < 0 ? pan : r.second) + ",0xa04001\n";
			}
			else
			{
				z80 = "\torg 0\n\tdi\n\tld sp,0x2000\n";
				for (const auto &r : fm)
					z80 += "\tld a," + std::to_string(r.first) + "\n\tld (0x4000),a\n\tld a," +
					       std::to_string(r.second < 0 ? pan : r.second) + "\n\tld (0x4001),a\n";
				z80 += "keyed:\n\tjr keyed\n";
				m68k += "\tmd_load_z80\n";
			}
			const std::vector<uint8_t> cart = md_cart(m68k + "\tmd_pass\n", z80);
			ASSERT_FALSE(cart.empty());
			const std::vector<int16_t> wav = md_wav(cart);
			ASSERT_GT(wav.size(), 96000u);
			const std::vector<int16_t> heard = sys_channel(wav, pan == 0x80 ? 0 : 1);
			const std::vector<int16_t> quiet = sys_channel(wav, pan == 0x80 ? 1 : 0);
			// fnum 1083, block 4 at 7,670,453 / 144 samples a second
			const double want = 1083.0 * 8 * (7670453.0 / 144) / 1048576.0;
			EXPECT_NEAR(sys_tone_frequency(heard, 48000, 9600), want, want * 0.01);
			EXPECT_GT(sys_tone_level(heard, 9600), 1000.0);
			EXPECT_LT(sys_tone_level(quiet, 9600), 50.0);
		}
}

} // anonymous namespace
