// The CoCo and Dragon cartridge slot and its boards on a bench of their own:
// a 6809, the slot with recording line callbacks, the "cart" region and the
// two configuration ports; boards chosen by a hash file as a user's would be.
#include "sysmachine.h"
#include "tempdir.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/coco_fdc.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/coco_dsk.h"
#include "drux/devices/druxram.h"
#include "drux/machine/coco_cart.h"
#include "drux/machine/6551acia.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuintrf.h"
#include "emu/machine/msm6242.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// what the slot's callbacks saw: line (0 cart, 1 NMI, 2 HALT), level, time
struct line_event
{
	int      line, level;
	attotime when;
};
std::vector<line_event> events;

void record_cart(running_device *slot, int level) { events.push_back({ 0, level, timer_current_time(slot->machine) }); }
void record_nmi(running_device *slot, int level) { events.push_back({ 1, level, timer_current_time(slot->machine) }); }
void record_halt(running_device *slot, int level) { events.push_back({ 2, level, timer_current_time(slot->machine) }); }

std::vector<int> levels(int line)
{
	std::vector<int> out;
	for (const line_event &e : events)
		if (e.line == line)
			out.push_back(e.level);
	return out;
}

// clang-format off
ADDRESS_MAP_START(bench_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xfeff) AM_RAM
	AM_RANGE(0xff20, 0xff23) AM_DEVREADWRITE("pia_1", pia6821_r, coco_pia_1_w)
	AM_RANGE(0xff40, 0xff7f) AM_DEVREADWRITE("coco_cartslot", coco_cartridge_r, coco_cartridge_w)
ADDRESS_MAP_END

INPUT_PORTS_START(bench)
	PORT_START("CARTAUTO")
	PORT_CONFNAME(0x01, 0x01, "Cart Auto-Start")
	PORT_CONFSETTING(0x00, DEF_STR(Off))
	PORT_CONFSETTING(0x01, DEF_STR(On))
	COCO_RTC_PORT
INPUT_PORTS_END
// clang-format on

const floppy_config bench_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_coco, 0 };

#define BENCH_DRIVES \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", bench_floppy) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", bench_floppy) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", bench_floppy) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", bench_floppy)

#define BENCH_CONFIG(name, slot_type) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 894886) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bench_map) \
		MCONFIG_COCO_CARTRIDGE_ADD("coco_cartslot", slot_type, record_cart, record_nmi, record_halt) \
		MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0) \
		MCONFIG_SPEAKER_STANDARD_MONO("mono") \
		MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0) \
		MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
		BENCH_DRIVES \
	MCONFIG_END

BENCH_CONFIG(cocobench_config, COCO_CARTRIDGE)
BENCH_CONFIG(dragonbench_config, DRAGON_CARTRIDGE)

ROM_START(cocobench)
	ROM_REGION(0x4000, "cart", ROMREGION_ERASE00)
	ROM_CART_LOAD("coco_cartslot:cart", 0, 0x4000, ROM_NOMIRROR)
ROM_END
#define rom_dragonbench rom_cocobench

const game_driver cocobench = { "src/drux/drivers/testsys", "0", "cocobench", "CoCo slot bench", "2024", "Test",
	                            cocobench_config, INPUT_PORTS_NAME(bench), nullptr, rom_cocobench, nullptr, 0 };
const game_driver dragonbench = { "src/drux/drivers/testsys", "0", "dragonbench", "Dragon slot bench", "2024", "Test",
	                              dragonbench_config, INPUT_PORTS_NAME(bench), nullptr, rom_dragonbench, nullptr, 0 };

bytes pattern(size_t n, int seed)
{
	bytes b(n);
	for (size_t i = 0; i < n; i++)
		b[i] = uint8_t(i * seed + i / 0x4000 * 0x40 + 1);
	return b;
}

// The bench with a cartridge of these bytes, its board named by the hash
// file ("" for none), and the ports' settings.
struct bench
{
	bench(const game_driver *drv, const bytes &cart = {}, const char *pcb = "", const char *cartauto = nullptr,
	      const char *rtc = nullptr, const std::vector<sys_setup::medium> &disks = {}, bool record = false)
	{
		events.clear();
		sys_setup how;
		how.media = disks;
		how.record = record;
		if (!cart.empty())
		{
			char crc[9];
			std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, cart.data(), unsigned(cart.size()))));
			hashes.write(std::string(drv->name) + ".hsi",
			             std::string("<hashfile><hash name=\"cart\" crc32=\"") + crc + "\"><pcb>" + pcb +
			                 "</pcb></hash></hashfile>\n");
			how.media.push_back({ "cartridge", "cart.rom", std::string(cart.begin(), cart.end()) });
		}
		how.options.push_back({ "hashpath", hashes.path() });
		how.before = [cartauto, rtc](test_machine &tm) {
			if (cartauto != nullptr)
				set_field(tm, "CARTAUTO", 0x01, std::string(cartauto) == "On" ? 1 : 0);
			if (rtc != nullptr)
				set_field(tm, "real_time_clock", 0x03, std::string(rtc) == "Cloud-9" ? COCO_RTC_CLOUD9 : COCO_RTC_DISTO);
		};
		m.reset(new sys_machine(drv, how));
	}
	static void set_field(running_machine *machine, const char *tag, uint32_t mask, uint32_t value)
	{
		const input_field_config *field = input_field_by_tag_and_mask(machine->portlist, tag, mask);
		ASSERT_NE(field, nullptr) << tag;
		input_field_user_settings settings;
		input_field_get_user_settings(field, &settings);
		settings.value = value;
		input_field_set_user_settings(field, &settings);
	}

	running_device *slot() { return machine_find_device(m->get(), "coco_cartslot"); }
	running_device *pcb() { return coco_cartslot_get_pcb(slot()); }
	uint8_t rd(uint32_t offset) { return coco_cartridge_r(slot(), offset); }
	void wr(uint32_t offset, uint8_t data) { coco_cartridge_w(slot(), offset, data); }
	void run_us(int us) { m->run_for(attotime_make(us / 1000000, attoseconds_t(us % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000))); }

	temp_dir                    hashes;
	std::unique_ptr<sys_machine> m;
};

TEST(CocoCartSlot, EmptyAndBoards)
{
	struct row { const game_driver *drv; const char *pcb; const char *name; };
	const row rows[] = {
		{ &cocobench, "", "CoCo Program PAK" },
		{ &cocobench, "banked_16k", "CoCo Program PAK (Banked)" },
		{ &cocobench, "orch90", "Orch-90" },
		{ &cocobench, "rs232", "CoCo RS-232 PAK" },
		{ &cocobench, "coco_fdc", "CoCo FDC" },
		{ &dragonbench, "dragon_fdc", "Dragon FDC" },
		{ &dragonbench, "", "CoCo Program PAK" },
	};
	for (const row &r : rows)
	{
		bench b(r.drv, pattern(0x4000, 3), r.pcb);
		ASSERT_NE(b.pcb(), nullptr) << r.pcb;
		EXPECT_STREQ(b.pcb()->baseconfig->name(), r.name);
	}

	// nothing mounted: no board on the bus, the window reads 0
	bench b(&cocobench);
	EXPECT_EQ(b.pcb(), nullptr);
	for (uint32_t offset = 0; offset < 0x40; offset++)
	{
		b.wr(offset, 0xff);
		EXPECT_EQ(b.rd(offset), 0) << offset;
	}
	EXPECT_EQ(events.size(), 0u);
}

TEST(CocoCartSlot, LinesAndTheirDelays)
{
	bench b(&cocobench);
	running_device *slot = b.slot();
	running_device *cpu = b.m->cpu();

	// Q on the cart line: five toggles, then nothing; a PIA 1 write (the
	// restart) gives five more
	cartslot_set_line(slot, COCOCART_LINE_CART, COCOCART_LINE_VALUE_Q);
	b.run_us(100);
	EXPECT_EQ(levels(0), (std::vector<int>{ 1, 0, 1, 0, 1 }));
	memory_write_byte_8be(b.m->program(), 0xff21, 0x04);   // a PIA 1 write restarts the Q lines
	b.run_us(100);
	EXPECT_EQ(levels(0), (std::vector<int>{ 1, 0, 1, 0, 1, 0, 1, 0, 1, 0 }));

	// HALT 7 cycles after the request, NMI at once; a value already set calls nothing
	events.clear();
	const attotime asked = b.m->now();
	cartslot_set_line(slot, COCOCART_LINE_HALT, COCOCART_LINE_VALUE_ASSERT);
	cartslot_set_line(slot, COCOCART_LINE_NMI, COCOCART_LINE_VALUE_ASSERT);
	b.run_us(100);
	ASSERT_EQ(events.size(), 2u);
	EXPECT_EQ(events[0].line, 1);
	EXPECT_EQ(attotime_compare(events[0].when, asked), 0);
	EXPECT_EQ(events[1].line, 2);
	EXPECT_EQ(attotime_compare(events[1].when, attotime_add(asked, cpu_cycles_to_attotime(cpu, 7))), 0);
	cartslot_set_line(slot, COCOCART_LINE_NMI, COCOCART_LINE_VALUE_ASSERT);
	cartslot_set_line(slot, COCOCART_LINE_SOUND, COCOCART_LINE_VALUE_ASSERT);
	b.run_us(100);
	EXPECT_EQ(events.size(), 2u);
	cartslot_set_line(slot, COCOCART_LINE_NMI, COCOCART_LINE_VALUE_CLEAR);
	b.run_us(100);
	EXPECT_EQ(levels(1), (std::vector<int>{ 1, 0 }));
}

TEST(CocoCartSlot, ProgramPakStartsItselfWhenCartautoIsOn)
{
	for (const char *setting : { "On", "Off" })
	{
		bench b(&cocobench, pattern(0x2000, 5), "", setting);
		b.run_us(200);
		EXPECT_EQ(levels(0).size(), std::string(setting) == "On" ? 5u : 0u) << setting;
		// the ROM is in "cart"
		EXPECT_EQ(memory_region_base(b.m->get(), "cart")[1], pattern(0x2000, 5)[1]);
	}
}

TEST(CocoCartSlot, BankedPakWrapsAndRs232PakRegisters)
{
	{
		// 48 KB: bank 3 is file offset 0xC000 modulo 0xC000, the first bank again
		const bytes image = pattern(0xc000, 7);
		bench b(&cocobench, image, "banked_16k");
		const uint8_t *cart = memory_region_base(b.m->get(), "cart");
		const auto bank_at = [&](uint32_t offset) { return bytes(image.begin() + offset, image.begin() + offset + 0x4000); };
		EXPECT_EQ(bytes(cart, cart + 0x4000), bank_at(0));
		b.wr(0, 2);
		EXPECT_EQ(bytes(cart, cart + 0x4000), bank_at(0x8000));
		b.wr(1, 1);   // 0xFF41 changes nothing
		EXPECT_EQ(bytes(cart, cart + 0x4000), bank_at(0x8000));
		b.wr(0, 3);
		EXPECT_EQ(bytes(cart, cart + 0x4000), bank_at(0));
		EXPECT_EQ(b.rd(0), 0);
	}

	// the RS-232 PAK: 0xFF68-0xFF6F are the 6551's registers, the rest reads 0
	bench r(&cocobench, pattern(0x100, 9), "rs232");
	running_device *uart = device_find_subdevice(r.pcb(), "uart");
	ASSERT_NE(uart, nullptr);
	r.wr(0x2b, 0x1e);   // control
	EXPECT_EQ(acia_6551_r(uart, 3), 0x1e);
	EXPECT_EQ(r.rd(0x2f), 0x1e);
	EXPECT_EQ(r.rd(0x2c), acia_6551_r(uart, 0));
	EXPECT_EQ(r.rd(0x29), acia_6551_r(uart, 1));
	EXPECT_EQ(r.rd(0x27), 0);
	r.wr(0x23, 0x55);   // outside: ignored
	EXPECT_EQ(acia_6551_r(uart, 3), 0x1e);
}

TEST(CocoCartSlot, Orch90DrivesTheDac)
{
	bench b(&cocobench, pattern(0x100, 31), "orch90", nullptr, nullptr, {}, true);
	// the mean level of the samples recorded over 20 ms
	const auto level = [&] {
		const size_t from = b.m->samples().size();
		b.run_us(20000);
		const std::vector<int16_t> &s = b.m->samples();
		double sum = 0;
		for (size_t i = from + (s.size() - from) / 2; i < s.size(); i++)
			sum += s[i];
		return sum / double((s.size() - from) - (s.size() - from) / 2);
	};
	b.wr(0x3a, 0x00);   // left
	const double low = level();
	b.wr(0x3b, 0xff);   // right: the same DAC
	const double high = level();
	b.wr(0x39, 0x00);   // another offset: nothing
	EXPECT_GT(high - low, 10000.0);
	EXPECT_NEAR(level(), high, 1.0);
}

TEST(CocoFdcBoard, LatchDrivesTheLines)
{
	bench b(&cocobench, pattern(0x2000, 11), "coco_fdc");
	running_device *fdc = device_find_subdevice(b.pcb(), "wd17xx");
	ASSERT_NE(fdc, nullptr);
	// 0xFF68 reaches the command register (offset AND 0x1F = 8), reads 0
	EXPECT_EQ(b.rd(0x28), 0);
	b.wr(0x09, 0x22);   // track register
	EXPECT_EQ(b.rd(0x09), 0x22);
	EXPECT_EQ(wd17xx_track_r(fdc, 0), 0x22);

	// latch bit 5: INTRQ asserts NMI and clears bit 7 (the HALT enable)
	b.run_us(100000);   // the restore of the reset ends
	b.rd(0x08);         // the status read clears INTRQ
	b.wr(0x00, 0xa1);   // halt enable, INTRQ to NMI, drive 0
	b.run_us(50);
	EXPECT_EQ(coco_fdc_get_latch(b.pcb()), 0xa1);
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_HALT), 0);   // DRQ starts high on this board
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_NMI), 0);
	b.wr(0x28, 0xd8);   // force interrupt, at once
	b.run_us(50);
	EXPECT_EQ(coco_fdc_get_latch(b.pcb()), 0x21);
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_NMI), 1);
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_HALT), 0);
	// without bit 5 INTRQ gives no NMI
	b.wr(0x00, 0x01);
	b.run_us(50);
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_NMI), 0);
	b.wr(0x08, 0xd8);
	b.run_us(50);
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_NMI), 0);
}

TEST(CocoFdcBoard, Clocks)
{
	{
		// Disto: 0xFF51 picks the register, 0xFF50 reads it
		bench d(&cocobench, pattern(0x2000, 13), "coco_fdc", nullptr, "Disto");
		running_device *disto = device_find_subdevice(d.pcb(), "disto");
		ASSERT_NE(disto, nullptr);
		for (uint8_t reg : { 0, 2, 4, 7, 9, 11, 15 })
		{
			d.wr(0x11, uint8_t(0xf0 | reg));
			EXPECT_EQ(d.rd(0x10), msm6242_r(disto, reg)) << int(reg);
		}
		system_time now;
		machine_get_base_datetime(d.m->get(), &now);
		d.wr(0x11, 10);
		EXPECT_EQ(d.rd(0x10), now.local_time.year % 10);
	}
	// with the Cloud-9 chosen the Disto registers are gone
	bench c(&cocobench, pattern(0x2000, 13), "coco_fdc", nullptr, "Cloud-9");
	c.wr(0x11, 10);
	EXPECT_EQ(c.rd(0x10), 0);

	// Cloud-9: 64 pattern reads unlock it, 64 data reads give the time
	static const uint8_t unlock[8] = { 0xc5, 0x3a, 0xa3, 0x5c, 0xc5, 0x3a, 0xa3, 0x5c };
	const auto send = [&](int bits) {
		for (int i = 0; i < bits; i++)
			c.rd((unlock[i / 8] >> (i % 8)) & 1 ? 0x39 : 0x38);
	};
	const auto read_time = [&] {
		bytes t(8, 0);
		for (int i = 0; i < 64; i++)
			t[i / 8] |= uint8_t((c.rd(0x3c) & 1) << (i % 8));
		return t;
	};
	EXPECT_EQ(read_time(), bytes(8, 0));   // locked
	send(64);
	system_time t;
	machine_get_current_datetime(c.m->get(), &t);
	const bytes time = read_time();
	const auto bcd = [](int v) { return uint8_t((v / 10 % 10) << 4 | v % 10); };
	EXPECT_EQ(time[0], 0);
	EXPECT_EQ(time[3], bcd(t.local_time.hour));
	EXPECT_EQ(time[5], bcd(t.local_time.mday));
	EXPECT_EQ(time[6], bcd(t.local_time.month + 1));
	EXPECT_EQ(time[7], bcd((t.local_time.year - 1900) & 0xff));
	EXPECT_EQ(read_time(), bytes(8, 0));   // locked again after 64 bits

	// a wrong bit restarts the recognition: 20 good bits, a wrong one, then a whole pattern
	send(20);
	c.rd((unlock[2] >> 4) & 1 ? 0x38 : 0x39);
	send(63);
	EXPECT_EQ(c.rd(0x3c), 0);   // one short: still locked
	send(64);
	EXPECT_EQ(read_time()[7], bcd((t.local_time.year - 1900) & 0xff));
}

// A JVC image: 35 tracks of 18 sectors of 256 bytes, each sector holding
// its drive, track and sector numbers.
// Two sides: a JVC header of 18 sectors and 2 sides, byte 3 the side.
std::string disk(int drive, int sides = 1)
{
	std::string d;
	if (sides == 2)
		d = std::string("\x12\x02", 2);
	for (int t = 0; t < 35; t++)
		for (int h = 0; h < sides; h++)
			for (int s = 1; s <= 18; s++)
				for (int i = 0; i < 256; i++)
					d.push_back(char(i == 0 ? drive : i == 1 ? t : i == 2 ? s : i == 3 ? h : i));
	return d;
}

// The controller through the board's window: its four registers at base
// (status/command, track, sector, data), polled the way a program without
// DRQ interrupts would.
struct polled_fdc
{
	bench &  b;
	uint32_t base;
	void wait_idle()
	{
		for (int n = 0; n < 20000 && (b.rd(base) & 0x01); n++)
			b.run_us(8);
	}
	// the sector's bytes, none when the drive is not ready
	bytes read(uint8_t track, uint8_t sector, uint8_t command = 0x80)
	{
		wait_idle();
		b.wr(base + 1, track);
		b.wr(base + 2, sector);
		b.wr(base, command);
		bytes data;
		for (int n = 0; n < 20000 && data.size() < 256; n++)
		{
			b.run_us(8);
			const uint8_t status = b.rd(base);
			if (status & 0x80)
				return {};
			if (status & 0x02)
				data.push_back(b.rd(base + 3));
		}
		wait_idle();
		return data;
	}
	void write(uint8_t track, uint8_t sector, const bytes &data, uint8_t command = 0xa0)
	{
		wait_idle();
		b.wr(base + 1, track);
		b.wr(base + 2, sector);
		b.wr(base, command);
		size_t done = 0;
		for (int n = 0; n < 20000 && done < data.size(); n++)
		{
			b.run_us(8);
			if (b.rd(base) & 0x02)
				b.wr(base + 3, data[done++]);
		}
		wait_idle();
	}
};

bytes sector_of(int drive, int track, int sector)
{
	const std::string d = disk(drive);
	const size_t at = (size_t(track) * 18 + size_t(sector - 1)) * 256;
	return bytes(d.begin() + long(at), d.begin() + long(at) + 256);
}

TEST(CocoFdcBoard, LatchSelectsDriveAndSideAndSectorsPass)
{
	// a disk in drives 0, 2 and 3; the latch's drive rule
	bench b(&cocobench, pattern(0x2000, 19), "coco_fdc", nullptr, nullptr,
	        { { "floppydisk1", "d0.dsk", disk(0) }, { "floppydisk3", "d2.dsk", disk(2) },
	          { "floppydisk4", "d3.dsk", disk(3) } });
	b.run_us(100000);
	polled_fdc fdc{ b, 0x08 };
	struct row { uint8_t latch; int drive; };
	const row rows[] = { { 0x21, 0 }, { 0x27, 2 }, { 0x25, 2 }, { 0x60, 3 }, { 0x20, 0 } };
	for (const row &r : rows)
	{
		b.wr(0x00, r.latch);
		const bytes s = fdc.read(0, 1);
		ASSERT_EQ(s.size(), 256u) << int(r.latch);
		EXPECT_EQ(s[0], r.drive) << int(r.latch);
	}
	b.wr(0x00, 0x22);   // drive 1: no disk
	EXPECT_TRUE(fdc.read(0, 1).empty());

	// a sector written and read back, on another track
	b.wr(0x00, 0x24);
	bytes mine(256);
	for (size_t i = 0; i < mine.size(); i++)
		mine[i] = uint8_t(0xff - i);
	fdc.write(0, 9, mine);
	EXPECT_EQ(fdc.read(0, 9), mine);
	EXPECT_EQ(fdc.read(0, 8), sector_of(2, 0, 8));
}

TEST(CocoFdcBoard, LatchBit6IsTheSideWithADrive)
{
	bench b(&cocobench, pattern(0x2000, 29), "coco_fdc", nullptr, nullptr,
	        { { "floppydisk1", "ds.dsk", disk(0, 2) } });
	b.run_us(100000);
	polled_fdc fdc{ b, 0x08 };
	struct row { uint8_t latch; int side; };
	for (const row &r : { row{ 0x21, 0 }, row{ 0x61, 1 }, row{ 0x21, 0 } })
	{
		b.wr(0x00, r.latch);
		const bytes s = fdc.read(0, 2);
		ASSERT_EQ(s.size(), 256u) << int(r.latch);
		EXPECT_EQ(s[3], r.side) << int(r.latch);
	}
}

TEST(DragonFdcBoard, SectorsPass)
{
	bench b(&dragonbench, pattern(0x2000, 23), "dragon_fdc", nullptr, nullptr,
	        { { "floppydisk2", "d1.dsk", disk(1) } });
	b.run_us(100000);
	polled_fdc fdc{ b, 0x00 };
	b.wr(0x08, 0x05);   // drive 1, density input 0: double
	const bytes s = fdc.read(0, 3);
	EXPECT_EQ(s, sector_of(1, 0, 3));
	bytes mine(256, 0x6d);
	fdc.write(0, 4, mine);
	EXPECT_EQ(fdc.read(0, 4), mine);
	b.wr(0x08, 0x04);   // drive 0: no disk
	EXPECT_TRUE(fdc.read(0, 3).empty());
}

TEST(DragonFdcBoard, Decoding)
{
	bench b(&dragonbench, pattern(0x2000, 17), "dragon_fdc");
	running_device *fdc = device_find_subdevice(b.pcb(), "wd17xx");
	ASSERT_NE(fdc, nullptr);
	b.wr(0x01, 0x11);   // track, and its mirror at +0x10
	EXPECT_EQ(wd17xx_track_r(fdc, 0), 0x11);
	b.wr(0x12, 0x07);   // sector register through 0xFF52
	EXPECT_EQ(b.rd(0x02), 0x07);
	EXPECT_EQ(b.rd(0x05), 0);

	// NMI = INTRQ and latch bit 5; CART = DRQ
	b.wr(0x08, 0x20);
	b.wr(0x00, 0xd8);   // force interrupt, immediate
	b.run_us(50);
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_NMI), 1);
	// a latch write alone changes no line; the status read that clears INTRQ does
	b.wr(0x08, 0x00);
	b.run_us(50);
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_NMI), 1);
	b.rd(0x00);
	b.run_us(50);
	EXPECT_EQ(cartslot_get_line(b.slot(), COCOCART_LINE_NMI), 0);
}

} // namespace
