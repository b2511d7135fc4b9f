// The TI-99 floppy controller cards through the expansion box: the TI
// card's inverted WD179x registers, its CRU and hold, the BwG clock, the
// HFDC's ROM, RAM windows, DIP switches and sector transfers on a floppy
// and an MFM hard disk.
#include "mediatest.h"
#include "testmachine.h"

#include "drux/devices/flopdrv.h"
#include "drux/devices/harddriv.h"
#include "drux/devices/ti99_hd.h"
#include "drux/drivers/ti99_4x.h"
#include "drux/formats/ti99_dsk.h"
#include "drux/image.h"
#include "drux/machine/ti99_cards.h"
#include "drux/machine/ti99_dsk.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuexec.h"
#include "emu/romload.h"
#include "../emu/cpu/tms9900/tms99emit.h"
#include "lib/util/chd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const floppy_config ti99_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
                                    FLOPPY_STANDARD_5_25_DSDD40, floppy_options_ti99, 0 };

ADDRESS_MAP_START(dsk_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(dsk, "ti99dsk", tms9900_get_info, 3000000, dsk_map,
	MCONFIG_WD17XX_ADD("wd179x", WD179X, ti99_wd17xx_interface)
	MCONFIG_DEVICE_ADD("smc92x4", SMC92X4, 0)
	MCONFIG_DEVICE_CONFIG(ti99_smc92x4_interface)
	MCONFIG_DEVICE_ADD("mm58274c_floppy", MM58274C, 0)
	MCONFIG_DEVICE_CONFIG(ti99_floppy_mm58274c_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", ti99_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", ti99_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", ti99_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", ti99_floppy)
	MCONFIG_TI99_MFMHD_ADD("mfmhd0"))

// The console side of the box for a DSR stand-in: RAM around the DSR
// window, the card CRU bases 0x1000-0x1FFF.
ADDRESS_MAP_START(dsr_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE(ti99_4x_peb_r, ti99_4x_peb_w)
	AM_RANGE(0x6000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(dsr_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0100, 0x01ff) AM_READ(ti99_4x_peb_cru_r)
	AM_RANGE(0x0800, 0x0fff) AM_WRITE(ti99_4x_peb_cru_w)
ADDRESS_MAP_END

MCONFIG_START(dsr_config)
	MCONFIG_INCLUDE(dsk_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dsr_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, dsr_cru)
MCONFIG_END

ROM_START(ti99dsk)
	ROM_REGION(0x1a800, "dsr", ROMREGION_ERASE00)
ROM_END

const game_driver ti99dsk = { "src/drux/drivers/ti99dsk.c", "0", "ti99dsk", "Disk cards", "2000", "Test", dsk_config,
                              nullptr, nullptr, rom_ti99dsk, nullptr, 0 };
const game_driver ti99dsr = { "src/drux/drivers/ti99dsr.c", "0", "ti99dsr", "Disk DSR", "2000", "Test", dsr_config,
                              nullptr, nullptr, rom_ti99dsk, nullptr, 0 };

class Ti99Dsk : public ::testing::Test
{
protected:
	explicit Ti99Dsk(const game_driver *driver = &ti99dsk) : machine(driver) {}
	void SetUp() override
	{
		machine.capture_log().start_steps({ "state", "timers", "roms", "memory", "scheduler", "devices" });
		image_init(machine);
		ti99_peb_init();
		ti99_dsk_start(machine);
		cpu = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
		before_reset();
		machine.reset();
		dsr = memory_region_base(machine, "dsr");
	}
	virtual void before_reset() {}
	// A program at 0x0100 with its reset vector, and the pattern at 0x2000.
	void load_program(tms99emit::emitter &e)
	{
		const std::vector<uint8_t> image = e.bytes();
		for (size_t i = 0; i < image.size(); i++)
			cpu->accessors.write_byte(cpu, offs_t(0x0100 + i), image[i]);
		cpu->accessors.write_word(cpu, 0x0000, 0x8300);   // WP, PC
		cpu->accessors.write_word(cpu, 0x0002, 0x0100);
		for (int i = 0; i < 256; i++)
			cpu->accessors.write_byte(cpu, offs_t(0x2000 + i), uint8_t(i * 5 + 1));
	}
	int pattern_errors(offs_t copy)
	{
		int wrong = 0;
		for (int i = 0; i < 256; i++)
			wrong += cpu->accessors.read_byte(cpu, offs_t(copy + i)) != uint8_t(i * 5 + 1);
		return wrong;
	}
	// A floppy (40 tracks, one side, E5) and a hard disk of 20 cylinders, 2
	// heads, 16 sectors (zeros).
	void mount_disks()
	{
		env.write("disk.dsk", std::vector<uint8_t>(92160, 0xe5));
		ASSERT_EQ(image_load_existing(machine.device("floppy0"), "disk.dsk"), 0) << image_error(machine.device("floppy0"));
		const std::string path = env.path("hd.chd");
		ASSERT_EQ(chd_create(path.c_str(), uint64_t(20 * 2 * 16) * 256, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
		chd_file *chd = nullptr;
		ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
		char text[64];
		std::snprintf(text, sizeof(text), HARD_DISK_METADATA_FORMAT, 20, 2, 16, 256);
		ASSERT_EQ(chd_set_metadata(chd, HARD_DISK_METADATA_TAG, 0, text, uint32_t(std::strlen(text) + 1), 0), CHDERR_NONE);
		chd_close(chd);
		ASSERT_EQ(image_load_existing(machine.device("mfmhd0:drive"), "hd.chd"), 0);
	}
	void TearDown() override { image_unload_all(machine); }

	void card(void (*reset)(running_machine *))
	{
		ti99_peb_reset(0, nullptr, nullptr);
		reset(machine);
		cru(0, 1);
	}
	// Bits and bytes of the card's CRU space (base 0x1100).
	void cru(int bit, int level) { ti99_4x_peb_cru_w(cpu, offs_t(0x80 + bit), uint8_t(level)); }
	uint8_t cru_byte() { return ti99_4x_peb_cru_r(cpu, 0x10); }
	// Bytes of the DSR window at 0x4000 + offset.
	uint8_t rd(int offset)
	{
		const uint16_t w = ti99_4x_peb_r(cpu, offs_t(offset >> 1), 0xffff);
		return (offset & 1) ? uint8_t(w) : uint8_t(w >> 8);
	}
	void wr(int offset, uint8_t v)
	{
		ti99_4x_peb_w(cpu, offs_t(offset >> 1), (offset & 1) ? v : uint16_t(v << 8), (offset & 1) ? 0x00ff : 0xff00);
	}
	void run(attoseconds_t span) { machine.run_until(attotime_add(machine.now(), attotime_make(0, span))); }
	bool halted() { return cpu_has_suspend_reasons(machine.device("maincpu"), SUSPEND_BY_HALT) != 0; }

	// The HFDC's SMC92x4 as the DSR drives it.
	void hdc_registers(std::initializer_list<uint8_t> values)
	{
		wr(0x0fd6, 0x40);
		for (uint8_t v : values)
			wr(0x0fd2, v);
	}
	uint8_t hdc_command(uint8_t command)
	{
		wr(0x0fd6, command);
		run(ATTOSECONDS_PER_SECOND / 10);
		EXPECT_EQ(cru_byte() & 1, 1) << "interrupt on completion";
		const uint8_t status = rd(0x0fd4);
		EXPECT_EQ(cru_byte() & 1, 0) << "cleared by the status read";
		return status;
	}
	// Sector (c, h, s) through the card's RAM at 0x2000 (window 0x5000).
	void hdc_transfer(uint8_t select, int c, int h, int s, bool write)
	{
		EXPECT_EQ(hdc_command(select) & 0x10, 0);
		hdc_registers({ 0x00, 0x20, 0x00, uint8_t(s), uint8_t(h | ((c >> 4) & 0x70)), uint8_t(c), 1 });
		EXPECT_EQ(hdc_command(write ? 0x80 : 0x58) & 0x10, 0) << (write ? "write" : "read");
	}

	media_env env;
	test_machine machine;
	address_space *cpu = nullptr;
	uint8_t *dsr = nullptr;
};

TEST_F(Ti99Dsk, TiCardRegistersAndCru)
{
	card(ti99_fdc_reset);
	dsr[0x0010] = 0x5a;
	EXPECT_EQ(rd(0x0010), 0x5a);   // the ROM
	wr(0x1ffc, 0x12);
	EXPECT_EQ(wd17xx_sector_r(machine.device("wd179x"), 0), 0xed);
	EXPECT_EQ(rd(0x1ff4), 0x12);
	cru(7, 1);   // side 1, motor stopped
	EXPECT_EQ(cru_byte(), 0xd0);
	cru(4, 1);   // drive 0, motor on
	cru(1, 1);
	EXPECT_EQ(cru_byte(), 0xc2);
}

TEST_F(Ti99Dsk, HoldHaltsUntilTheMotorStops)
{
	card(ti99_fdc_reset);
	run(ATTOSECONDS_PER_SECOND / 10);
	rd(0x1ff0);   // the status read clears the reset's INTRQ
	cru(1, 1);    // motor on
	cru(2, 1);    // hold
	run(ATTOSECONDS_PER_SECOND / 1000);
	EXPECT_TRUE(halted());
	// the motor started at 0.1 s and runs 4.23 s
	machine.run_until(attotime_make(4, ATTOSECONDS_PER_SECOND / 100 * 30));
	EXPECT_TRUE(halted());
	machine.run_until(attotime_make(4, ATTOSECONDS_PER_SECOND / 100 * 36));
	EXPECT_FALSE(halted());

	// INTRQ releases it too: a force interrupt with the motor restarted
	cru(1, 0);
	cru(1, 1);
	run(ATTOSECONDS_PER_SECOND / 1000);
	EXPECT_TRUE(halted());
	wr(0x1ff8, uint8_t(~0xd8));   // immediate interrupt
	run(ATTOSECONDS_PER_SECOND / 1000);
	EXPECT_FALSE(halted());
}

TEST_F(Ti99Dsk, BwgShowsItsClock)
{
	card(ti99_bwg_reset);
	running_device *rtc = machine.device("mm58274c_floppy");
	wr(0x1fe4, 0x02);   // RAM while the clock is hidden
	EXPECT_EQ(rd(0x1fe4), 0x02);
	cru(14, 1);
	EXPECT_EQ(rd(0x1ff0), mm58274c_r(rtc, 8));   // day of the month, units
	EXPECT_EQ(rd(0x1ff0 + 1), 0);
	cru(14, 0);
	EXPECT_EQ(rd(0x1ff0), wd17xx_status_r(machine.device("wd179x"), 0));
	// the ROM pages by CRU bits 11 and 15
	dsr[0x6000 + 0x6000 + 4] = 0x77;
	cru(11, 1);
	cru(15, 1);
	EXPECT_EQ(rd(4), 0x77);
}

TEST_F(Ti99Dsk, HfdcRomRamAndSwitches)
{
	card(ti99_hfdc_reset);
	dsr[0xe800 + 0x100] = 0x33;
	wr(0x0100, 0x44);
	EXPECT_EQ(rd(0x0100), 0x33);
	EXPECT_NE(machine.log_text().find("99_dsk: Writing to HFDC ROM ignored (access to offset 0101)\n"), std::string::npos);
	cru(9, 1);
	cru(10, 1);
	cru(13, 1);   // window 0x5400: page 19
	wr(0x1400 + 5, 0x99);
	EXPECT_EQ(dsr[0x12800 + 0x4c00 + 5], 0x99);
	wr(0x1000, 0x88);   // fixed page 8
	EXPECT_EQ(dsr[0x12800 + 0x2000], 0x88);

	static const struct { int model, setting, value; } dips[] = {
		{ TI99_MODEL_4A, 0x55, 0x55 }, { TI99_MODEL_4A, 0xaa, 0xaa },
		{ TI99_MODEL_8, 0, 0x00 }, { TI99_MODEL_8, 1, 0xaa }, { TI99_MODEL_8, 2, 0x55 }, { TI99_MODEL_8, 3, 0xff } };
	for (const auto &d : dips)
		EXPECT_EQ(ti99_hfdc_dip_value(d.model, d.setting), d.value) << d.model << " " << d.setting;
	cru(4, 1);   // the DIP switches, inverted (none set here)
	EXPECT_EQ(cru_byte(), 0xff);
}

TEST_F(Ti99Dsk, HfdcReadsBackWhatItWrote)
{
	mount_disks();
	card(ti99_hfdc_reset);
	run(ATTOSECONDS_PER_SECOND / 2);   // the write-protect pulse of a disk change
	static const struct { const char *what; uint8_t select; int c, h, s; } cases[] = {
		{ "floppy", 0x24, 5, 0, 3 },        // floppy unit 0
		{ "hard disk", 0x21, 12, 1, 9 },    // hard disk unit 1: mfmhd0
	};
	for (const auto &c : cases)
	{
		for (int i = 0; i < 256; i++)
			wr(0x1000 + i, uint8_t(i * 7 + c.s));
		hdc_transfer(c.select, c.c, c.h, c.s, true);
		for (int i = 0; i < 256; i++)
			wr(0x1000 + i, 0);
		hdc_transfer(c.select, c.c, c.h, c.s + 1, false);   // a neighbour is untouched
		EXPECT_EQ(rd(0x1000), c.what[0] == 'f' ? 0xe5 : 0x00) << c.what;
		hdc_transfer(c.select, c.c, c.h, c.s, false);
		int wrong = 0;
		for (int i = 0; i < 256; i++)
			wrong += rd(0x1000 + i) != uint8_t(i * 7 + c.s);
		EXPECT_EQ(wrong, 0) << c.what;
	}
	// a sector beyond the track is an error, still with its interrupt
	EXPECT_EQ(hdc_command(0x24) & 0x10, 0);
	hdc_registers({ 0x00, 0x20, 0x00, 30, 0, 1, 1 });
	EXPECT_EQ(hdc_command(0x58) & 0x10, 0x10);
}

// On a hard disk, read track (0x5A) moves the track image under the heads to
// memory: 16 gap bytes, then slot i holds sector 3i modulo 16 (each slot
// 317 bytes: sync, A1, the ID FE C H R 02 and its CRC, gap, sync, A1, FB,
// the data, its CRC, gap); format track (0x60) writes new ID fields and the
// register 10 byte in every sector of the count.
TEST_F(Ti99Dsk, HfdcReadsAndFormatsHardDiskTracks)
{
	mount_disks();
	card(ti99_hfdc_reset);
	run(ATTOSECONDS_PER_SECOND / 2);
	for (int i = 0; i < 256; i++)
		wr(0x1000 + i, uint8_t(i * 3 + 1));
	hdc_transfer(0x21, 7, 1, 6, true);

	hdc_registers({ 0x00, 0x20, 0x00, 0, 1, 7, 1 });
	ASSERT_EQ(hdc_command(0x5a) & 0x10, 0);
	const uint8_t *track = dsr + 0x12800 + 0x2000;
	for (int i = 0; i < 16; i++)
		ASSERT_EQ(track[i], 0x4e) << i;
	const uint8_t *slot = track + 16 + 2 * 317;   // sector 6
	EXPECT_EQ(slot[10], 0xa1);
	const uint8_t id[] = { 0xfe, 7, 1, 6, 2 };
	EXPECT_EQ(std::memcmp(slot + 11, id, sizeof id), 0);
	EXPECT_EQ(slot[39], 0xa1);
	EXPECT_EQ(slot[40], 0xfb);
	int wrong = 0;
	for (int i = 0; i < 256; i++)
		wrong += slot[41 + i] != uint8_t(i * 3 + 1);
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(track[16 + 16 * 317 + 339], 0x4e) << "the last gap byte";

	hdc_registers({ 0x00, 0x20, 0x00, 0, 1, 7, 16, 0, 0, 0, 0x6c });
	ASSERT_EQ(hdc_command(0x60) & 0x10, 0);
	hdc_transfer(0x21, 7, 1, 6, false);
	wrong = 0;
	for (int i = 0; i < 256; i++)
		wrong += rd(0x1000 + i) != 0x6c;
	EXPECT_EQ(wrong, 0);
	hdc_transfer(0x21, 7, 0, 6, false);   // the other head is untouched
	EXPECT_EQ(rd(0x1000), 0x00);

	// more sectors than the track holds is a write fault, each time: the
	// fault bit the first one left set does not make the next a success
	hdc_registers({ 0x00, 0x20, 0x00, 0, 1, 7, 32, 0, 0, 0, 0x6c });
	EXPECT_EQ(hdc_command(0x60) & 0x10, 0x10);
	EXPECT_EQ(hdc_command(0x60) & 0x10, 0x10);
}

TEST_F(Ti99Dsk, ConsoleHooksResetTheChosenCard)
{
	ti99_port_hooks hooks{};
	ti99_cards_set_hooks(&hooks);
	const ti99_console_state saved = ti99_console;
	static const struct { int controller; int rom; } cards[] = { { 1, 0x0000 }, { 2, 0x6000 }, { 3, 0xe800 } };
	for (const auto &c : cards)
	{
		ti99_console.model = TI99_MODEL_4A;
		ti99_console.xram_type = TI99_XRAM_NONE;
		ti99_console.disk_controller = c.controller;
		hooks.reset(machine);
		dsr[c.rom] = uint8_t(0x40 + c.controller);
		cru(0, 1);
		EXPECT_EQ(hooks.peb_r(cpu, 0, 0xffff) >> 8, 0x40 + c.controller) << c.controller;
	}
	ti99_console = saved;
}

// A DSR stand-in of ours on the TMS9900: for the floppy and the hard disk
// it fills the card RAM at 0x5000 from 0x2000, writes a sector, clears the
// RAM, reads the sector back and copies it out (0x3000, 0x3100), waiting
// for the controller's interrupt on CRU bit 0 and keeping each status.
class Ti99DskDsr : public Ti99Dsk
{
protected:
	Ti99DskDsr() : Ti99Dsk(&ti99dsr) {}
	void before_reset() override
	{
		using namespace tms99emit;
		emitter e(0x0100);
		e("clr", R(8));                   // past a disk change's write protection
		e.label("settle");
		e("dec", R(8));
		e("jne", "settle");
		e("li", 12, 0x1100);
		e("sbo", 0);                      // the card's DSR
		e("li", 5, 0x3800);               // statuses
		e("li", 6, 0x3000);               // copies
		e("li", 1, "jobs");
		e.label("job");
		e("movb", INC(1), SYM(0x4fd6));   // drive select
		e("bl", SYM("wait"));
		e("li", 2, 0x2000);               // the pattern to the card
		e("li", 3, 0x5000);
		e("li", 4, 128);
		e.label("fill");
		e("mov", INC(2), INC(3));
		e("dec", R(4));
		e("jne", "fill");
		e("mov", R(1), R(7));
		e("bl", SYM("setup"));
		e("movb", SYM("cwrite"), SYM(0x4fd6));
		e("bl", SYM("wait"));
		e("li", 3, 0x5000);               // clear
		e("li", 4, 128);
		e.label("clear");
		e("clr", INC(3));
		e("dec", R(4));
		e("jne", "clear");
		e("mov", R(7), R(1));
		e("bl", SYM("setup"));
		e("movb", SYM("cread"), SYM(0x4fd6));
		e("bl", SYM("wait"));
		e("li", 3, 0x5000);               // copy out
		e("li", 4, 128);
		e.label("copy");
		e("mov", INC(3), INC(6));
		e("dec", R(4));
		e("jne", "copy");
		e("movb", IND(1), R(0));
		e("jne", "job");
		e.label("done");
		e("jmp", "done");
		// the registers from the DMA address on
		e.label("setup");
		e("movb", SYM("cptr"), SYM(0x4fd6));
		e("li", 4, 7);
		e.label("regs");
		e("movb", INC(1), SYM(0x4fd2));
		e("dec", R(4));
		e("jne", "regs");
		e("b", IND(11));
		e.label("wait");
		e("tb", 0);
		e("jne", "wait");
		e("movb", SYM(0x4fd4), INC(5));
		e("b", IND(11));
		e.label("cptr");
		e.word(0x4058);
		e.label("cwrite");
		e.word(0x8000);
		e.label("cread");
		e.word(0x5800);
		// select, DMA 0x002000, sector, head, cylinder, count
		e.label("jobs");
		static const uint8_t jobs[] = { 0x24, 0x00, 0x20, 0x00, 3, 0, 5, 1, 0x21, 0x00, 0x20, 0x00, 9, 1, 12, 1, 0x00, 0x00 };
		for (size_t i = 0; i < sizeof(jobs); i += 2)
			e.word(uint16_t(jobs[i] << 8 | jobs[i + 1]));
		load_program(e);
	}
};

TEST_F(Ti99DskDsr, StandInReadsAndWritesFloppyAndHardDisk)
{
	mount_disks();
	card(ti99_hfdc_reset);
	cru(0, 0);   // the program selects the card itself
	smc92x4_set_timing(machine.device("smc92x4"), 0);
	machine.run_until(attotime_make(2, 0));
	EXPECT_EQ(cpu->accessors.read_word(cpu, 0x3800), 0xa0a0) << "select and write of the floppy";
	EXPECT_EQ(pattern_errors(0x3000), 0) << "floppy";
	EXPECT_EQ(pattern_errors(0x3100), 0) << "hard disk";
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(cpu->accessors.read_byte(cpu, offs_t(0x3800 + n)) & 0x10, 0) << "status " << n;
}

// A DSR stand-in for the TI and BwG cards: it seeks drive 0 to track 5,
// writes sector 3 from 0x2000 and reads it back to 0x3000, polling the
// WD179x's DRQ and busy bits through the card's registers (inverted on the
// TI card).
class Ti99WdDsr : public Ti99Dsk
{
protected:
	Ti99WdDsr() : Ti99Dsk(&ti99dsr) {}
	void program(bool inverted)
	{
		using namespace tms99emit;
		emitter e(0x0100);
		// the TI card's bus is inverted
		auto flip = [&](int reg) {
			if (inverted)
				e("inv", R(reg));
		};
		e("clr", R(8));
		e.label("settle");
		e("dec", R(8));
		e("jne", "settle");
		e("li", 12, 0x1100);
		e("sbo", 0);
		e("sbo", 4);   // drive 0
		e("sbo", 1);   // motor
		if (!inverted)
			e("sbo", 10);   // the BwG in single density
		e("li", 0, 0x0500);   // seek to track 5
		flip(0);
		e("movb", R(0), SYM(0x5ffe));
		e("li", 0, 0x1000);
		e("bl", SYM("cmd"));
		e("bl", SYM("idle"));
		e("li", 0, 0x0300);   // sector 3
		flip(0);
		e("movb", R(0), SYM(0x5ffc));
		e("li", 0, 0xa000);   // write sector
		e("bl", SYM("cmd"));
		e("li", 2, 0x2000);
		e("li", 4, 256);
		e.label("wloop");   // inline polling: a byte each 64 us
		e("movb", SYM(0x5ff0), R(1));
		flip(1);
		e("andi", 1, 0x0200);
		e("jeq", "wloop");
		e("movb", INC(2), R(0));
		flip(0);
		e("movb", R(0), SYM(0x5ffe));
		e("dec", R(4));
		e("jne", "wloop");
		e("bl", SYM("idle"));
		e("li", 0, 0x8000);   // read sector
		e("bl", SYM("cmd"));
		e("li", 3, 0x3000);
		e("li", 4, 256);
		e.label("rloop");
		e("movb", SYM(0x5ff0), R(1));
		flip(1);
		e("andi", 1, 0x0200);
		e("jeq", "rloop");
		e("movb", SYM(0x5ff6), R(0));
		flip(0);
		e("movb", R(0), INC(3));
		e("dec", R(4));
		e("jne", "rloop");
		e("bl", SYM("idle"));
		e.label("done");
		e("jmp", "done");
		e.label("cmd");       // R0 high byte: the command
		flip(0);
		e("movb", R(0), SYM(0x5ff8));
		e("b", IND(11));
		e.label("idle");      // busy clear (it sets a few microseconds after the command)
		e("li", 9, 8);
		e.label("iwait");
		e("dec", R(9));
		e("jne", "iwait");
		e.label("ipoll");
		e("movb", SYM(0x5ff0), R(1));
		flip(1);
		e("andi", 1, 0x0100);
		e("jne", "ipoll");
		e("movb", SYM(0x5ff0), SYM(0x3800));
		e("b", IND(11));
		load_program(e);
	}
	void run_stand_in(void (*reset)(running_machine *))
	{
		mount_disks();
		card(reset);
		cru(0, 0);
		machine.run_until(attotime_make(1, 0));
		EXPECT_EQ(pattern_errors(0x3000), 0);
	}
};

class Ti99FdcDsr : public Ti99WdDsr
{
	void before_reset() override { program(true); }
};

class Ti99BwgDsr : public Ti99WdDsr
{
	void before_reset() override { program(false); }
};

TEST_F(Ti99FdcDsr, StandInWritesAndReadsASector) { run_stand_in(ti99_fdc_reset); }
TEST_F(Ti99BwgDsr, StandInWritesAndReadsASector) { run_stand_in(ti99_bwg_reset); }

} // namespace
