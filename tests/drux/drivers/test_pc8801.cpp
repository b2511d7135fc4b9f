// The PC-8801 family on our ROMs (tests/support/pc88rom.h): the records and
// ROM sets, the interrupt controller and its sources, ports 0x31, 0x40 and
// the beeper, the floppy sub-system moving a sector through the PPI pair,
// the banked memory with its extension memory, and the DMA register set.
#include "systest.h"
#include "pc88rom.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/pc8801.h"
#include "drux/machine/pc8801.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/runloop.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using rom_files = std::map<std::string, std::vector<uint8_t>>;

rom_files pc88_roms()
{
	const std::vector<uint8_t> main = sys_assemble(ASM_Z80, pc88rom::main_source(), 0);
	const std::vector<uint8_t> disk = sys_assemble(ASM_Z80, pc88rom::disk_source(), 0);
	if (main.empty() || disk.empty())
		return {};
	return { { "mk2sr_n88.rom", main }, { "disk.rom", disk } };
}

#define BOOT_PC88(m, ...)                                     \
	rom_files roms_ = pc88_roms();                            \
	if (roms_.empty())                                        \
		FAIL() << "our Z80 programs did not assemble";        \
	sys_setup how_;                                           \
	__VA_ARGS__;                                              \
	how_.roms = roms_;                                        \
	sys_machine m("pc8801mk2sr", how_)

pc88_state *state(sys_machine &m) { return pc88_get_state(m.get()); }
running_device *sub_cpu(sys_machine &m) { return machine_find_device(m.get(), "sub"); }

// Configuration fields read at reset.
void reset_with(sys_machine &m, const char *tag, uint32_t mask, uint32_t value)
{
	ASSERT_TRUE(sys_set_field(m, tag, mask, value));
	machine_schedule_soft_reset(m);
	m.run_frames(1);
}

std::vector<uint8_t> interrupt_log(sys_machine &m)
{
	std::vector<uint8_t> log;
	for (int i = 0; i < sys_peek(m, pc88rom::kLogCount); i++)
		log.push_back(sys_peek(m, offs_t(pc88rom::kLog + i)));
	return log;
}

void clear_log(sys_machine &m) { sys_poke(m, pc88rom::kLogCount, 0); }

/* ----- records ----- */

TEST(Pc8801Records, TwelveSystemsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; uint32_t flags; const char *n88, *disk; uint32_t disk_length; const char *kanji2; } cases[] = {
		{ "pc8001mk2sr", "pc8801", "PC-8001mkIISR", "1985", GAME_NOT_WORKING, "mk2sr_n88.rom", "disk.rom", 0x800, "kanji2.rom" },
		{ "pc8801",      "0",      "PC-8801",       "1981", GAME_NOT_WORKING, "n88.rom", nullptr, 0, nullptr },
		{ "pc8801mk2",   "pc8801", "PC-8801mkII",   "1983", GAME_NOT_WORKING, "m2_n88.rom", nullptr, 0, nullptr },
		{ "pc8801mk2sr", "pc8801", "PC-8801mkIISR", "1985", GAME_NOT_WORKING, "mk2sr_n88.rom", "disk.rom", 0x800, "kanji2.rom" },
		{ "pc8801mk2fr", "pc8801", "PC-8801mkIIFR", "1985", GAME_NOT_WORKING, "m2fr_n88.rom", "m2fr_disk.rom", 0x800, nullptr },
		{ "pc8801mk2mr", "pc8801", "PC-8801mkIIMR", "1985", GAME_NOT_WORKING, "m2mr_n88.rom", "m2mr_disk.rom", 0x2000, "m2mr_kanji2.rom" },
		{ "pc8801mh",    "pc8801", "PC-8801MH",     "1986", GAME_NOT_WORKING, "mh_n88.rom", "mh_disk.rom", 0x2000, "mh_kanji2.rom" },
		{ "pc8801fa",    "pc8801", "PC-8801FA",     "1987", GAME_NOT_WORKING, "fa_n88.rom", "fa_disk.rom", 0x800, "fa_kanji2.rom" },
		{ "pc8801ma",    "pc8801", "PC-8801MA",     "1987", GAME_NOT_WORKING, "ma_n88.rom", "ma_disk.rom", 0x2000, "ma_kanji2.rom" },
		{ "pc8801ma2",   "pc8801", "PC-8801MA2",    "1988", GAME_NOT_WORKING, "ma2_n88.rom", "ma2_disk.rom", 0x2000, "ma2_kanji2.rom" },
		{ "pc8801mc",    "pc8801", "PC-8801MC",     "1989", GAME_NOT_WORKING, "mc_n88.rom", "mc_disk.rom", 0x2000, "mc_kanji2.rom" },
		{ "pc88va",      "0",      "PC-88VA",       "1987", GAME_NOT_WORKING | GAME_NO_SOUND, nullptr, "vasubsys.rom", 0x2000, nullptr },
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
		EXPECT_STREQ(driver->manufacturer, "Nippon Electronic Company");
		EXPECT_EQ(driver->flags, c.flags);
		std::map<std::string, uint32_t> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files[f.name] = f.length;
		if (c.n88 != nullptr)
		{
			EXPECT_EQ(files[c.n88], 0x8000u);
		}
		if (c.disk != nullptr)
		{
			EXPECT_EQ(files[c.disk], c.disk_length);
		}
		if (c.kanji2 != nullptr)
		{
			EXPECT_EQ(files[c.kanji2], 0x20000u);
		}
	}
}

// The PC-8001mkIISR starts in N-BASIC, the others in N88-BASIC; "MEM"
// offers its fourteen settings.
TEST(Pc8801Records, SwitchDefaultsAndExtensionMemorySettings)
{
	const std::string sr = sys_listxml("pc8001mk2sr");
	const std::string pc88 = sys_listxml("pc8801mk2sr");
	EXPECT_NE(sr.find("<dipvalue name=\"N-BASIC\" value=\"0\" default=\"yes\"/>"), std::string::npos);
	EXPECT_NE(pc88.find("<dipvalue name=\"N88-BASIC\" value=\"1\" default=\"yes\"/>"), std::string::npos);
	EXPECT_NE(pc88.find("<confsetting name=\"4.1M (PIO-8234H-2M x 2 + PC-8801-02N x 1)\" value=\"13\"/>"),
	          std::string::npos);
}

// The PC-8001mkIISR runs the base configuration: the 640 x 220 screen at
// 60 Hz and port 0x40 bit 1 set (not SR mode); the PC-8801mkIISR beside it
// runs the SR configuration.
TEST(Pc8801Records, Pc8001mk2srRunsTheBaseConfiguration)
{
	const struct { const char *name; int height; attoseconds_t frame; uint8_t not_sr; } rows[] = {
		{ "pc8001mk2sr", 220, ATTOSECONDS_PER_SECOND / 60, 0x02 },
		{ "pc8801mk2sr", 440, ATTOSECONDS_PER_SECOND / 50, 0x00 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		rom_files roms = pc88_roms();
		ASSERT_FALSE(roms.empty()) << "our Z80 programs did not assemble";
		sys_setup how;
		how.roms = roms;
		sys_machine m(row.name, how);
		m.run_frames(2);
		running_device *screen = m->primary_screen;
		EXPECT_EQ(video_screen_get_width(screen), 640);
		EXPECT_EQ(video_screen_get_height(screen), row.height);
		EXPECT_EQ(video_screen_get_frame_period(screen).attoseconds, row.frame);
		EXPECT_EQ(sys_in(m, 0x40) & 0x02, row.not_sr);
	}
}

/* ----- interrupts ----- */

// 0x00 to port 0xE6 leaves levels 3-7 on: the sound interrupt (4) is taken
// while the VRTC (1) and timer (2) are lost.
TEST(Pc8801Interrupts, MaskZeroKeepsLevelsThreeToSeven)
{
	BOOT_PC88(m);
	m.run_frames(1);
	sys_out(m, 0xe6, 0x00);
	sys_out(m, 0x32, 0x00);   // sound interrupt enabled
	sys_out(m, 0xe4, 0x05);
	clear_log(m);
	pc8801_sound_irq(machine_find_device(m.get(), "ym2203"), 1);
	m.run_frames(3);
	EXPECT_EQ(interrupt_log(m), std::vector<uint8_t>({ 4 }));
	EXPECT_EQ(state(m)->int_pending, 0);
}

// A source masked at its event is lost; unmasking later raises nothing.
TEST(Pc8801Interrupts, MaskedSourceIsLost)
{
	BOOT_PC88(m);
	sys_out(m, 0xe6, 0x00);
	sys_out(m, 0xe4, 0x05);
	m.run_frames(3);
	EXPECT_EQ(state(m)->int_pending, 0);
	clear_log(m);
	sys_out(m, 0xe6, 0x03);   // VRTC and timer on
	EXPECT_EQ(state(m)->int_pending, 0);
	EXPECT_TRUE(interrupt_log(m).empty());
	m.run_frames(2);
	EXPECT_FALSE(interrupt_log(m).empty());
}

// Level 0 accepts nothing; at level 5 the pending timer, VRTC and sound
// interrupts are all taken, the highest first.
TEST(Pc8801Interrupts, LevelGatesAndHighestIsServedFirst)
{
	BOOT_PC88(m);
	sys_out(m, 0xe6, 0x03);
	sys_out(m, 0x32, 0x00);
	m.run_frames(2);
	EXPECT_TRUE(interrupt_log(m).empty());
	EXPECT_EQ(state(m)->int_pending, 0x06);
	pc8801_sound_irq(machine_find_device(m.get(), "ym2203"), 1);
	EXPECT_EQ(state(m)->int_pending, 0x16);
	sys_out(m, 0xe4, 0x05);
	m.run_frames(2);
	const std::vector<uint8_t> log = interrupt_log(m);
	ASSERT_GE(log.size(), 3u);
	EXPECT_EQ(log[0], 4);
	EXPECT_EQ(log[1], 2);
	EXPECT_EQ(std::count(log.begin(), log.end(), 4), 1);
	// the 600 Hz timer ticks with each VBLANK and is served first; masked,
	// its last pending tick goes at the next VBLANK and VRTC at the one after
	sys_out(m, 0xe6, 0x02);
	clear_log(m);
	m.run_frames(2);
	EXPECT_EQ(interrupt_log(m), std::vector<uint8_t>({ 2, 1 }));
}

/* ----- ports ----- */

// "DSW2" 0xFF in high-speed V1: bits 1-5 from the switch, 6 high speed,
// 7 not V2, bit 0 clear.
TEST(Pc8801Ports, Port31ReadsSwitchesAndModes)
{
	BOOT_PC88(m);
	for (uint32_t mask : { 0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u, 0x80u })
		ASSERT_TRUE(sys_set_field(m, "DSW2", mask, mask));
	reset_with(m, "CFG", 0x03, 0x03);
	EXPECT_EQ(sys_in(m, 0x31), 0xfe);
	reset_with(m, "CFG", 0x03, 0x01);   // V2 forces high speed
	EXPECT_EQ(sys_in(m, 0x31), 0x7e);
	ASSERT_TRUE(sys_set_field(m, "CFG", 0x04, 0x00));
	reset_with(m, "CFG", 0x03, 0x02);   // N-BASIC, slow
	EXPECT_EQ(sys_in(m, 0x31), 0xbe);
}

// Port 0x40 bit 3 and the sub CPU follow "DSW2" bit 7; bit 1 is 0 in SR mode.
TEST(Pc8801Ports, FloppySwitchSuspendsTheSubCpu)
{
	BOOT_PC88(m);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x40) & 0xca, 0xc0);
	EXPECT_FALSE(cpu_has_suspend_reasons(sub_cpu(m), 0x10));
	reset_with(m, "DSW2", 0x80, 0x00);
	EXPECT_EQ(sys_in(m, 0x40) & 0x08, 0x08);
	EXPECT_TRUE(cpu_has_suspend_reasons(sub_cpu(m), 0x10));
}

// Port 0x40's beeper: 0x20 sounds 2,400 Hz, 0x00 stops it; with "DSW1"
// bit 6 clear bit 7 is dropped, so 0xA0 sounds like 0x20.
TEST(Pc8801Ports, BeeperFromPort40)
{
	const struct { uint8_t dsw1_bit6, value; bool tone; } cases[] = {
		{ 0x40, 0x20, true }, { 0x40, 0x00, false }, { 0x40, 0xa0, false },
		{ 0x00, 0xa0, true }, { 0x00, 0x80, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.dsw1_bit6) + " / " + std::to_string(c.value));
		BOOT_PC88(m, how_.record = true);
		ASSERT_TRUE(sys_set_field(m, "DSW1", 0x40, c.dsw1_bit6));
		m.run_frames(2);
		sys_out(m, 0x40, 0x20);
		sys_out(m, 0x40, c.value);
		const size_t first = m.samples().size();
		m.run_frames(20);
		const std::vector<int16_t> mono = sys_channel(
			std::vector<int16_t>(m.samples().begin() + ptrdiff_t(first), m.samples().end()), 0);
		if (c.tone)
		{
			EXPECT_NEAR(sys_tone_frequency(mono, m.sample_rate(), 2000), 2400.0, 24.0);
			EXPECT_GT(sys_tone_level(mono, 2000), 100.0);
		}
		else
			EXPECT_LT(sys_tone_level(mono, 2000), 20.0);
	}
}

// The YM2203 is read-only here: writes to 0x44-0x45 reach nothing.
TEST(Pc8801Ports, YmWritesHaveNoEffect)
{
	BOOT_PC88(m);
	m.run_frames(1);
	sys_out(m, 0x44, 0x24);   // timer A
	sys_out(m, 0x45, 0x00);
	sys_out(m, 0x44, 0x27);
	sys_out(m, 0x45, 0x15);   // start, enable the flag
	m.run_frames(3);
	EXPECT_EQ(sys_in(m, 0x44) & 0x03, 0x00);
}

// Ports 0xE8/0xE9 set the kanji address; 0xE8 reads the odd byte of the
// pair, 0xE9-0xEB the even one. The mkIISR has no "kanji2" region.
TEST(Pc8801Ports, KanjiRomPorts)
{
	std::vector<uint8_t> kanji(0x20000);
	for (size_t i = 0; i < kanji.size(); i++)
		kanji[i] = uint8_t(i * 7 + (i >> 8));
	BOOT_PC88(m, roms_["kanji1.rom"] = kanji);
	m.run_frames(1);
	sys_out(m, 0xe8, 0x34);
	sys_out(m, 0xe9, 0x92);
	sys_out(m, 0xea, 0xff);   // ignored
	EXPECT_EQ(sys_in(m, 0xe8), kanji[0x9234 * 2 + 1]);
	EXPECT_EQ(sys_in(m, 0xe9), kanji[0x9234 * 2]);
	EXPECT_EQ(sys_in(m, 0xeb), kanji[0x9234 * 2]);
	sys_out(m, 0xec, 0x01);
	EXPECT_EQ(sys_in(m, 0xec), 0xff);
}

/* ----- the floppy sub-system ----- */

// Our disk ROM reads sector 1 by polling, ends the transfer with a read of
// port 0xF8 and hands the 256 bytes and the result to our main ROM.
TEST(Pc8801Floppy, SectorMovesThroughThePpiPair)
{
	BOOT_PC88(m, how_.media = { { "flop1", "disk.d88", pc88rom::disk_image() } });
	ASSERT_TRUE(sys_run_to_status(m, pc88rom::kStatus));
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(sys_peek(m, offs_t(pc88rom::kData + i)), pc88rom::sector_byte(1, i)) << i;
	// ST0 normal, ST1 and ST2 clear: TC ended it at sector 1 of 16
	EXPECT_EQ(sys_peek(m, pc88rom::kResult + 0) & 0xc0, 0x00);
	EXPECT_EQ(sys_peek(m, pc88rom::kResult + 1), 0x00);
	EXPECT_EQ(sys_peek(m, pc88rom::kResult + 2), 0x00);
}

// Both motors run (the line is active low) and both drives are ready after
// a reset, the power-on one and a soft one.
TEST(Pc8801Floppy, ResetStartsBothMotorsAndReadiesBothDrives)
{
	BOOT_PC88(m, how_.media = { { "flop1", "a.d88", pc88rom::disk_image() }, { "flop2", "b.d88", pc88rom::disk_image() } });
	for (int pass = 0; pass < 2; pass++)
	{
		for (int i = 0; i < 2; i++)
		{
			running_device *drive = floppy_get_device(m.get(), i);
			EXPECT_EQ(floppy_drive_get_motor_line(drive), 0) << "drive " << i << ", pass " << pass;
			EXPECT_NE(floppy_drive_get_flag_state(drive, FLOPPY_DRIVE_READY), 0) << "drive " << i << ", pass " << pass;
		}
		machine_schedule_soft_reset(m);
		m.run_frames(1);
	}
}

TEST(Pc8801Floppy, SysrunPassesOnOurRoms)
{
	temp_dir dir;
	sys_write_rom_set(dir, "pc8801mk2sr", pc88_roms());
	dir.write("disk.d88", pc88rom::disk_image());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pc8801mk2sr -rompath . -flop1 disk.d88 -status C000 -frames 30"));
}

// Images too short for the sector asked: the uPD765 reports it not found,
// and nothing past the file is read as data.
TEST(Pc8801Floppy, ShortImagesGiveNotFound)
{
	const size_t header = 0x2b0;
	const struct { const char *what; size_t length; } cases[] = {
		{ "no sector header", header + 8 },
		{ "data cut short", header + 16 + 100 },
		{ "header only", header },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		BOOT_PC88(m, how_.media = { { "flop1", "disk.d88", pc88rom::cut_image(pc88rom::disk_image(), c.length) } });
		m.run_frames(30);
		EXPECT_EQ(sys_peek(m, pc88rom::kStatus), 0x01);   // our main ROM saw the failure
		EXPECT_EQ(sys_peek(m, pc88rom::kResult + 0) & 0xc0, 0x40);
		EXPECT_NE(sys_peek(m, pc88rom::kResult + 1) & 0x05, 0x00);   // ND or MA
	}
}

// A read of sub port 0xF8 returns 0.
TEST(Pc8801Floppy, TcPortReadsZero)
{
	BOOT_PC88(m);
	m.run_frames(1);
	address_space *io = device_get_space(sub_cpu(m), ADDRESS_SPACE_IO);
	EXPECT_EQ(memory_read_byte_8le(io, 0xf8), 0x00);
}

/* ----- banked memory ----- */

// In ROM mode writes reach the RAM beneath; 64 KB mode reads them back.
TEST(Pc8801Banking, RomModeWritesReachRam)
{
	BOOT_PC88(m);
	m.run_frames(1);
	const uint8_t rom = sys_peek(m, 0x1234);
	sys_poke(m, 0x1234, uint8_t(rom ^ 0xff));
	EXPECT_EQ(sys_peek(m, 0x1234), rom);
	sys_out(m, 0x31, 0x02);
	EXPECT_EQ(sys_peek(m, 0x1234), uint8_t(rom ^ 0xff));
}

// Port 0x71 = 0xFE with port 0x32 bits 0-1 = 2 shows extension ROM 2 at
// 0x6000 in N88 mode only.
TEST(Pc8801Banking, ExtensionRomWindow)
{
	rom_files roms = pc88_roms();
	ASSERT_FALSE(roms.empty());
	roms["n88_2.rom"] = std::vector<uint8_t>(0x2000, 0xe2);
	roms["mk2sr_n80.rom"] = std::vector<uint8_t>(0x8000, 0x80);
	sys_setup how;
	how.roms = roms;
	sys_machine m("pc8801mk2sr", how);
	m.run_frames(1);
	sys_out(m, 0x32, 0x02);
	EXPECT_EQ(sys_peek(m, 0x6000), 0x00);   // N88-BASIC at 0xE000: ours is empty there
	sys_out(m, 0x71, 0xfe);
	EXPECT_EQ(sys_peek(m, 0x6000), 0xe2);
	EXPECT_EQ(sys_peek(m, 0x7fff), 0xe2);
	EXPECT_EQ(sys_in(m, 0x71), 0xfe);
	sys_out(m, 0x31, 0x04);   // N-BASIC
	EXPECT_EQ(sys_peek(m, 0x6000), 0x80);
	m.clear_log();
	sys_out(m, 0x71, 0x3c);
	EXPECT_NE(m.log().find("pc8801 : write illegal data 0x3c to port 0x71, select main rom.\n"), std::string::npos);
}

// The text window at 0x8000 shows main RAM at the offset of ports 0x70/0x78.
TEST(Pc8801Banking, TextWindow)
{
	BOOT_PC88(m);
	m.run_frames(1);
	sys_out(m, 0x31, 0x02);
	sys_poke(m, 0x4010, 0x5a);
	sys_poke(m, 0x4110, 0xa5);
	sys_out(m, 0x31, 0x00);
	sys_out(m, 0x70, 0x40);
	EXPECT_EQ(sys_peek(m, 0x8010), 0x5a);
	sys_out(m, 0x78, 0x00);
	EXPECT_EQ(sys_in(m, 0x70), 0x41);
	EXPECT_EQ(sys_peek(m, 0x8010), 0xa5);
}

// Extension memory reached through 0x0000-0x7FFF with ports 0xE2/0xE3.
struct ext_machine
{
	rom_files roms = pc88_roms();
	sys_setup how;
	std::unique_ptr<sys_machine> m;
	explicit ext_machine(int mem)
	{
		how.roms = roms;
		m.reset(new sys_machine("pc8801mk2sr", how));
		sys_set_field(*m, "MEM", 0x1f, uint32_t(mem));
		machine_schedule_soft_reset(m->get());
		m->run_frames(1);
	}
	sys_machine &operator*() { return *m; }
	int area_of_bank(int bank)
	{
		const uint8_t *p = pc88_get_state(m->get())->ext_table[bank];
		return p == nullptr ? -1 : int((p - pc88_get_state(m->get())->ext_memory.get()) / 0x8000);
	}
};

TEST(Pc8801Banking, BankTablesByMem)
{
	{
		ext_machine e(4);   // one 02N: four areas mirrored by the low four bits
		for (int b = 0; b < 256; b++)
			EXPECT_EQ(e.area_of_bank(b), (b & 0x0f) < 4 ? (b & 0x0f) : -1) << b;
		sys_out(*e, 0xe3, 0x23);
		sys_out(*e, 0xe2, 0x01);
		EXPECT_EQ(sys_in(*e, 0xe3), 0x03);
		EXPECT_EQ(sys_in(*e, 0xe2), 0x10);
	}
	{
		ext_machine e(7);   // 32 PIO areas in banks 0x00-0x07, 0x10-0x17 ...
		for (int b = 0; b < 256; b++)
		{
			const int want = ((b & 0x08) || b >= 0x40) ? -1 : ((b & 7) | ((b >> 1) & 0x18));
			EXPECT_EQ(e.area_of_bank(b), want) << b;
		}
	}
	{
		ext_machine e(8);   // 64: 0x08-0x0F hold 32-39
		for (int b = 0x08; b < 0x10; b++)
			EXPECT_EQ(e.area_of_bank(b), 32 + (b & 7)) << b;
	}
	{
		ext_machine e(11);   // 02N in bit-3-clear banks, PIO in bit-3-set
		for (int b = 0; b < 256; b++)
		{
			if ((b & 0x08) == 0)
				EXPECT_EQ(e.area_of_bank(b), (b & 0x0f) < 4 ? (b & 0x0f) : -1) << b;
			else
				EXPECT_EQ(e.area_of_bank(b), b < 0x40 ? 4 + ((b & 7) | ((b >> 1) & 0x18)) : -1) << b;
		}
	}
}

TEST(Pc8801Banking, ExtensionControlPort)
{
	ext_machine e(4);
	sys_machine &m = *e;
	sys_out(m, 0xe3, 0x01);
	sys_out(m, 0xe2, 0x11);   // read and write the bank
	sys_poke(m, 0x0100, 0x77);
	EXPECT_EQ(sys_peek(m, 0x0100), 0x77);
	EXPECT_EQ(pc88_get_state(m.get())->ext_memory[0x8000 + 0x100], 0x77);
	sys_out(m, 0xe2, 0x01);   // read only
	sys_poke(m, 0x0100, 0x11);
	EXPECT_EQ(sys_peek(m, 0x0100), 0x77);
	m.clear_log();
	sys_out(m, 0xe2, 0x10);   // write only: read and write
	EXPECT_NE(m.log().find("set write only mode to extension memory (treat as R/W mode).\n"), std::string::npos);
	sys_poke(m, 0x0200, 0x22);
	EXPECT_EQ(sys_peek(m, 0x0200), 0x22);
	sys_out(m, 0xe2, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0200), pc88_get_state(m.get())->rom[0x8200]);
}

TEST(Pc8801Banking, CardsAndReadBack)
{
	ext_machine e(3);   // four 32 KB cards
	sys_machine &m = *e;
	EXPECT_EQ(sys_in(m, 0xe2), 0xff);
	EXPECT_EQ(sys_in(m, 0xe3), 0xff);
	sys_out(m, 0xe2, 0x04);
	EXPECT_EQ(sys_in(m, 0xe2), 0xf4);
	m.clear_log();
	sys_out(m, 0xe2, 0x21);   // read card 0, write card 1: both card 0
	EXPECT_NE(m.log().find("differnt between read and write bank of extension memory.\n"), std::string::npos);
	sys_poke(m, 0x0300, 0x33);
	EXPECT_EQ(sys_peek(m, 0x0300), 0x33);
	const pc88_state *s = pc88_get_state(m.get());
	EXPECT_EQ(s->ext_memory[0x0300], 0x33);
	EXPECT_EQ(s->ext_memory[0x8300], 0x00);
	m.clear_log();
	sys_out(m, 0xe2, 0x03);
	EXPECT_NE(m.log().find("read multiple bank of extension memory.\n"), std::string::npos);
	EXPECT_NE(m.log().find("conflict input value of port e2.\n"), std::string::npos);
}

// Extension memory lasts over a reset with the same "MEM", not a change.
TEST(Pc8801Banking, ResetKeepsExtensionMemoryUnlessMemChanges)
{
	ext_machine e(1);
	sys_machine &m = *e;
	pc88_get_state(m.get())->ext_memory[0x10] = 0x99;
	machine_schedule_soft_reset(m);
	m.run_frames(1);
	EXPECT_EQ(pc88_get_state(m.get())->ext_memory[0x10], 0x99);
	reset_with(m, "MEM", 0x1f, 2);
	EXPECT_EQ(pc88_get_state(m.get())->ext_memory[0x10], 0x00);
	m.clear_log();
	reset_with(m, "MEM", 0x1f, 20);
	EXPECT_NE(m.log().find("pc8801 : illegal extension memory mode.\n"), std::string::npos);
	EXPECT_EQ(pc88_get_state(m.get())->ext_card[0], nullptr);
}

// Main RAM and the graphics planes start cleared at each reset.
TEST(Pc8801Banking, ResetClearsRamAndPlanes)
{
	BOOT_PC88(m);
	m.run_frames(1);
	pc88_state *s = state(m);
	s->video.gvram[0x1234] = 0x55;
	s->ram[0x9000] = 0x66;
	machine_schedule_soft_reset(m);
	m.run_frames(1);
	EXPECT_EQ(s->video.gvram[0x1234], 0x00);
	EXPECT_EQ(s->ram[0x9000], 0x00);
}

/* ----- DMA register set ----- */

// Low byte then high byte per access; offsets 6 and 7 (no fourth channel)
// are ignored and leave the flip-flop alone.
TEST(Pc8801Dma, ThreeChannelsOnly)
{
	BOOT_PC88(m);
	m.run_frames(1);
	sys_out(m, 0x64, 0x34);
	sys_out(m, 0x66, 0xaa);
	sys_out(m, 0x67, 0xbb);
	sys_out(m, 0x64, 0x12);
	const pc88_video_state &v = state(m)->video;
	EXPECT_EQ(v.dma_address[2], 0x1234);
	EXPECT_EQ(sys_in(m, 0x66), 0x00);
	EXPECT_EQ(sys_in(m, 0x64), 0x34);
	EXPECT_EQ(sys_in(m, 0x67), 0x00);
	EXPECT_EQ(sys_in(m, 0x64), 0x12);
	sys_out(m, 0x61, 0xcd);
	sys_out(m, 0x68, 0x04);   // a mode write restarts with the low byte
	sys_out(m, 0x61, 0xef);
	EXPECT_EQ(v.dma_count[0], 0x00ef);
	EXPECT_EQ(v.dma_mode, 0x04);
	EXPECT_EQ(sys_in(m, 0x68), 0x00);
}

} // namespace
