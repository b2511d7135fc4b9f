// The TI-99 IDE card with its clock on the 4A: a console ROM of ours
// (TMS9900 code from the test emitter) identifies the disk, writes and
// reads sectors through the card's window and reads the clock and its
// extended RAM; the CRU lines (RAM over the I/O area, the controller reset,
// the interrupt enable) and a command past the last sector.
#include "systest.h"
#include "../machine/scsidisk.h"
#include "../../emu/cpu/tms9900/tms99emit.h"

#include "drux/devices/harddriv.h"
#include "drux/machine/ti99_ide.h"
#include "drux/machine/ti99_peb.h"
#include "emu/machine/tms9901.h"

#include <gtest/gtest.h>

namespace {

using namespace tms99emit;

constexpr uint16_t STATUS = 0x8370;
constexpr uint16_t DISK_STATUS = 0x8320;   // the status after each command
constexpr uint16_t CLOCK = 0x8330;         // register 13, year, the extended RAM word
constexpr int WRITTEN = 5, LAST = SCSIDISK_BLOCKS - 1;

// The window's IDE registers: command block at 0x4040, two bytes apart.
constexpr uint16_t reg(int n) { return uint16_t(0x4040 + 2 * n); }

// Waits for DRQ in the high byte of the status word, then moves 256 words.
void wait_drq(emitter &e, const char *name)
{
	e.label(name);
	e("mov", SYM(reg(7)), R(0));
	e("andi", 0, 0x0800);
	e("jeq", name);
}

void select_lba(emitter &e, int sector)
{
	e("li", 0, 0x0100);
	e("mov", R(0), SYM(reg(2)));
	e("li", 0, uint16_t(sector << 8));
	e("mov", R(0), SYM(reg(3)));
	e("clr", SYM(reg(4)));
	e("clr", SYM(reg(5)));
	e("li", 0, 0xE000);
	e("mov", R(0), SYM(reg(6)));
}

void read_into(emitter &e, const char *loop, uint16_t to)
{
	e("li", 1, to);
	e("li", 2, 256);
	e.label(loop);
	e("mov", SYM(reg(0)), INC(1));
	e("dec", R(2));
	e("jne", loop);
}

void command(emitter &e, uint8_t cmd, uint16_t status_at)
{
	e("li", 0, uint16_t(cmd << 8));
	e("mov", R(0), SYM(reg(7)));
	e("mov", SYM(reg(7)), SYM(status_at));
}

std::vector<uint8_t> console_rom()
{
	emitter e(0);
	e.word(0x8300);
	e.word("start");
	e.org(0x0100);
	e.label("start");
	e("li", 12, 0x1000);
	e("sbo", 0);   // the card's window
	e("sbo", 7);   // reset line high first, then interrupts on: no reset
	e("sbo", 6);
	// identify into card RAM 0x5000
	e("li", 0, 0xE000);
	e("mov", R(0), SYM(reg(6)));
	command(e, 0xEC, DISK_STATUS);
	wait_drq(e, "w1");
	read_into(e, "r1", 0x5000);
	// write sector WRITTEN with the words 0x0102, 0x0304, ... (adding 0x0202)
	select_lba(e, WRITTEN);
	command(e, 0x30, DISK_STATUS + 2);
	wait_drq(e, "w2");
	e("li", 3, 0x0102);
	e("li", 2, 256);
	e.label("wl");
	e("mov", R(3), SYM(reg(0)));
	e("ai", 3, 0x0202);
	e("dec", R(2));
	e("jne", "wl");
	// read it back to 0x5200, the last sector to 0x5400
	select_lba(e, WRITTEN);
	command(e, 0x20, DISK_STATUS + 4);
	wait_drq(e, "w3");
	read_into(e, "r3", 0x5200);
	select_lba(e, LAST);
	command(e, 0x20, DISK_STATUS + 6);
	wait_drq(e, "w4");
	read_into(e, "r4", 0x5400);
	// one past the last: the error status, no data
	select_lba(e, LAST + 1);
	command(e, 0x20, DISK_STATUS + 8);
	e("mov", SYM(reg(1)), SYM(DISK_STATUS + 10));
	// the clock: register 13 (address port 0x4020, data 0x4030), the year
	e("li", 0, 0x0D0D);
	e("mov", R(0), SYM(0x4020));
	e("mov", SYM(0x4030), SYM(CLOCK));
	e("li", 0, 0x0909);
	e("mov", R(0), SYM(0x4020));
	e("mov", SYM(0x4030), SYM(CLOCK + 2));
	// the extended RAM: page 5, bytes 0 and 1
	e("li", 0, 0x0505);
	e("mov", R(0), SYM(0x4080));
	e("li", 0, 0x1234);
	e("mov", R(0), SYM(0x4000));
	e("clr", SYM(0x4080));
	e("li", 0, 0x0505);
	e("mov", R(0), SYM(0x4080));
	e("mov", SYM(0x4000), SYM(CLOCK + 4));
	e("li", 0, 0x00de);
	e("mov", R(0), SYM(STATUS));
	e.label("halt");
	e("jmp", "halt");
	return e.bytes();
}

struct ide_card : ::testing::Test
{
	void SetUp() override
	{
		make_scsidisk(dir.path() + "/disk.chd");
		how.roms = { { "994arom.bin", console_rom() } };
		how.media = { { "ideharddrive", "disk.chd", dir.read("disk.chd") } };
	}
	// Region "dsr" from the card's RAM.
	uint8_t *card_ram(sys_machine &m) { return memory_region_base(m, "dsr") + 0x2b800; }
	void enable(sys_machine &m)
	{
		ASSERT_TRUE(sys_set_field(m, "HDCTRL", 0x03, 1));
		machine_schedule_soft_reset(m);
		m.run_frames(1);
	}
	temp_dir dir;
	sys_setup how;
};

TEST_F(ide_card, OurProgramUsesTheDiskAndTheClock)
{
	sys_machine m("ti99_4a", how);
	ASSERT_TRUE(sys_set_field(m, "HDCTRL", 0x03, 1));
	machine_schedule_soft_reset(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	auto peek16 = [&](offs_t a) { return memory_read_word_16be(m.program(), a); };
	const uint8_t *ram = card_ram(m);
	// identify: word 1 cylinders, 3 heads, 6 sectors, 60-61 the total
	auto id_word = [&](int n) { return ram[0x1000 + 2 * n] | (ram[0x1000 + 2 * n + 1] << 8); };
	EXPECT_EQ(id_word(1), 4);
	EXPECT_EQ(id_word(3), 2);
	EXPECT_EQ(id_word(6), 8);
	EXPECT_EQ(id_word(60), SCSIDISK_BLOCKS);
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(peek16(DISK_STATUS + 2 * i) >> 8, 0x58) << "ready with data, command " << i;
	int wrong = 0;
	for (int k = 0; k < 256; k++)
	{
		const uint16_t w = uint16_t(0x0102 + k * 0x0202);   // the program's words, high byte first
		wrong += ram[0x1200 + 2 * k] != uint8_t(w >> 8);
		wrong += ram[0x1200 + 2 * k + 1] != uint8_t(w);
	}
	EXPECT_EQ(wrong, 0) << "the sector written and read back";

	const std::vector<uint8_t> last = scsidisk_blocks(LAST, 1);
	EXPECT_TRUE(std::equal(last.begin(), last.end(), ram + 0x1400)) << "the last sector";
	EXPECT_EQ(peek16(DISK_STATUS + 8) >> 8, 0x51) << "past the end: the error status";
	EXPECT_EQ(peek16(DISK_STATUS + 10) >> 8, 0x10) << "ID not found";
	EXPECT_EQ(peek16(CLOCK) >> 8, 0x80) << "register D";
	system_time now;
	machine_get_base_datetime(m, &now);
	const int year = now.local_time.year % 100;
	EXPECT_EQ(peek16(CLOCK + 2) >> 8, (year / 10) << 4 | year % 10);
	EXPECT_EQ(peek16(CLOCK + 4), 0x1234) << "the extended RAM word";
	running_device *rtc = machine_find_device(m, "ide_rtc");
	rtc65271_w(rtc, 1, 0x20, 5);
	EXPECT_EQ(rtc65271_xram_r(rtc, 0), 0x12) << "even byte: the word's high byte";
	EXPECT_EQ(rtc65271_xram_r(rtc, 1), 0x34);

	harddisk_file *hd = hd_get_hard_disk_file(machine_find_device(m, "idehd0"));
	ASSERT_NE(hd, nullptr);
	std::vector<uint8_t> sector(512);
	ASSERT_EQ(harddisk_read_sector(hd, WRITTEN, sector.data()), 1u);
	EXPECT_EQ(sector[0], 1);
	EXPECT_EQ(sector[1], 2);
	EXPECT_EQ(sector[510], 0x01) << "the last word, 0x0102 + 255 x 0x0202";
	EXPECT_EQ(sector[511], 0x00);
}

TEST_F(ide_card, CruLines)
{
	sys_machine m("ti99_4a", how);
	enable(m);
	running_machine *mach = m;
	uint8_t *ram = card_ram(m);
	ram[0x10] = 0xA7;
	ram[0x11] = 0x5B;
	ram[3 * 0x2000 + 0x10] = 0x3C;

	// bit 1: RAM page 0 over the I/O area, a word at 0x4010 through the box
	// (our program mapped the card)
	EXPECT_NE(ti99_peb_dsr_r(m.program(), 8, 0xffff), 0xA75B);
	ti99_ide_cru_w(mach, 1, 1);
	EXPECT_EQ(ti99_peb_dsr_r(m.program(), 8, 0xffff), 0xA75B);
	// bit 2 latches the page from the next write's offset, bit 3 pages the lower half
	ti99_ide_cru_w(mach, 2, 1);
	ti99_ide_mem_w(mach, 0x1006, 0x00);   // page 3; also writes RAM 3 x 8 KB + 0x1006
	ti99_ide_cru_w(mach, 2, 0);
	EXPECT_EQ(ti99_ide_mem_r(mach, 0x10), 0xA7) << "lower half page 0 without bit 3";
	ti99_ide_cru_w(mach, 3, 1);
	EXPECT_EQ(ti99_ide_mem_r(mach, 0x10), 0x3C);
	// bit 5 write protect
	ti99_ide_cru_w(mach, 5, 1);
	ti99_ide_mem_w(mach, 0x10, 0x55);
	EXPECT_EQ(ram[3 * 0x2000 + 0x10], 0x3C);
	EXPECT_EQ(ti99_ide_cru_r(mach, 0) & 0x3d, 0x2d) << "no interrupts (active low), bit 3, bit 5 read back";
	ti99_ide_cru_w(mach, 5, 0);
	ti99_ide_cru_w(mach, 3, 0);
	ti99_ide_cru_w(mach, 1, 0);

	// the controller reset: 7 = 1 then 6 = 1 leaves a read in progress
	running_device *ide = machine_find_device(m, "ide");
	auto start_read = [&] {
		ide_bus_write(ide, 0, 2, 1);
		ide_bus_write(ide, 0, 3, 0);
		ide_bus_write(ide, 0, 6, 0xE0);
		ide_bus_write(ide, 0, 7, 0x20);
	};
	running_device *tms9901 = machine_find_device(m, "tms9901");
	auto inta = [&] { return (tms9901_cru_r(tms9901, 0) & 0x02) == 0; };
	ti99_ide_cru_w(mach, 6, 0);
	ti99_ide_cru_w(mach, 7, 0);
	start_read();
	EXPECT_EQ(ti99_ide_cru_r(mach, 0) & 1, 0) << "the interrupt shows in CRU bit 0";
	EXPECT_FALSE(inta()) << "but not on INTA with bit 6 clear";
	ti99_ide_cru_w(mach, 7, 1);
	ti99_ide_cru_w(mach, 6, 1);
	EXPECT_TRUE(inta()) << "bit 6 set: the pending interrupt reaches INTA";
	EXPECT_EQ(ide_bus_read(ide, 1, 6) & 0x08, 0x08) << "7 = 1 then 6 = 1: no reset";
	ti99_ide_cru_w(mach, 7, 0);
	EXPECT_EQ(ide_bus_read(ide, 1, 6) & 0x08, 0) << "6 = 1 then 7 = 0: reset";
	EXPECT_FALSE(inta());
	EXPECT_EQ(ti99_ide_cru_r(mach, 0) & 1, 1);
}

} // anonymous namespace
