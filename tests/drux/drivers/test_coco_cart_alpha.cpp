// The Dragon Alpha's additions on a bench of their own: a 6809 running our
// code, PIA 2, the AY-3-8912 that selects the drive, the WD2797 reading a
// disk of ours and its INTRQ to NMI, the modem port and the mapped vectors.
#include "sysmachine.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/coco.h"
#include "drux/formats/coco_dsk.h"
#include "drux/machine/dgnalpha.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// clang-format off
ADDRESS_MAP_START(alpha_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xbfff) AM_ROM AM_REGION("maincpu", 0)
	AM_RANGE(0xff24, 0xff27) AM_DEVREADWRITE("pia_2", pia6821_r, pia6821_w)
	DGNALPHA_MAP_ENTRIES
	AM_RANGE(0xfff0, 0xffff) AM_READ(dgnalpha_mapped_irq_r)
ADDRESS_MAP_END
// clang-format on

void start_bench(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	s->rom = memory_region_base(machine, "maincpu");
	s->rom_window = s->rom;
	s->maincpu = machine->firstcpu;
	s->pia_2 = machine_find_device(machine, "pia_2");
}

const floppy_config alpha_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_coco, 0 };

MCONFIG_START(alphabench_config)
	MCONFIG_DRIVER_DATA(coco_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 894886)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, alpha_map)
	MCONFIG_MACHINE_START(start_bench)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_DEVICE_ADD("pia_2", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(dgnalpha_pia_2_intf)
	MCONFIG_INCLUDE(dgnalpha_extras_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", alpha_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", alpha_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", alpha_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", alpha_floppy)
MCONFIG_END

ROM_START(alphabench)
	ROM_REGION(0xc000, "maincpu", ROMREGION_ERASE00)
ROM_END

const game_driver alphabench = { "src/drux/drivers/testsys", "0", "alphabench", "Alpha bench", "2024", "Test",
	                             alphabench_config, nullptr, nullptr, rom_alphabench, nullptr, 0 };

// A JVC image: 35 tracks of 18 sectors of 256 bytes, each sector filled
// with its track and sector numbers and the seed.
std::string disk(uint8_t seed)
{
	std::string d;
	for (int t = 0; t < 35; t++)
		for (int s = 1; s <= 18; s++)
			for (int i = 0; i < 256; i++)
				d.push_back(char(i == 0 ? t : i == 1 ? s : (i * seed) & 0xff));
	return d;
}

struct alpha
{
	explicit alpha(int disk_drive)
	{
		sys_setup how;
		how.media.push_back({ "floppydisk" + std::to_string(disk_drive + 1), "d.dsk", disk(0x5a) });
		how.before = [](test_machine &tm) {
			uint8_t *rom = memory_region_base(tm, "maincpu");
			// at 0x8000 the stack (which arms NMI) and a loop; the NMI routine
			// counts at 0x0100; vectors in both ROM banks
			const uint8_t code[] = { 0x10, 0xce, 0x7f, 0x00,         // 8000 LDS #$7F00
				                     0x20, 0xfe,                     // 8004 BRA *
				                     0x7c, 0x01, 0x00, 0x3b };       // 8006 INC $0100, RTI
			for (uint32_t bank : { 0x0000u, 0x8000u })
			{
				rom[bank + 0x3ffc] = 0x80;
				rom[bank + 0x3ffd] = 0x06;
				rom[bank + 0x3ffe] = 0x80;
				rom[bank + 0x3fff] = 0x00;
			}
			std::copy(std::begin(code), std::end(code), rom);
			rom[0x3ff0] = 0x11;   // a byte of each bank's vector area
			rom[0xbff0] = 0x22;
		};
		m.reset(new sys_machine(&alphabench, how));
	}
	uint8_t rd(offs_t a) { return memory_read_byte_8be(m->program(), a); }
	void wr(offs_t a, uint8_t d) { memory_write_byte_8be(m->program(), a, d); }
	void run_us(int us) { m->run_for(attotime_make(us / 1000000, attoseconds_t(us % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000))); }
	running_device *pia() { return machine_find_device(m->get(), "pia_2"); }
	running_device *ay() { return machine_find_device(m->get(), "ay8912"); }

	// PIA 2 port A all outputs, port B outputs: the AY bus
	void pia_outputs()
	{
		wr(0xff25, 0x00);
		wr(0xff24, 0xff);
		wr(0xff25, 0x04);
		wr(0xff27, 0x00);
		wr(0xff26, 0xff);
		wr(0xff27, 0x04);
	}
	// an AY register through PIA 2: B the value, A bits 1-0 the bus command
	void ay_write(uint8_t reg, uint8_t value, uint8_t rom_bit = 0x04)
	{
		wr(0xff26, reg);
		wr(0xff24, uint8_t(rom_bit | 3));
		wr(0xff24, rom_bit);
		wr(0xff26, value);
		wr(0xff24, uint8_t(rom_bit | 1));
		wr(0xff24, rom_bit);
	}
	void select_drive(uint8_t bits)
	{
		ay_write(7, 0x40);   // port A output
		ay_write(14, bits);
	}
	// reads sector s of track 0 by polling DRQ; empty when the drive is not ready
	bytes read_sector(uint8_t s)
	{
		wr(0xff2d, s);
		wr(0xff2f, 0x80);
		bytes data;
		for (int n = 0; n < 4000 && data.size() < 256; n++)
		{
			run_us(8);
			const uint8_t status = rd(0xff2f);
			if (status & 0x80)
				return {};
			if (status & 0x02)
				data.push_back(rd(0xff2c));
		}
		for (int n = 0; n < 4000 && (rd(0xff2f) & 0x01); n++)   // the end of the command
			run_us(8);
		return data;
	}

	std::unique_ptr<sys_machine> m;
};

TEST(DragonAlpha, VectorsFollowTheRomAndTheModemReadsFF)
{
	alpha a(0);
	EXPECT_EQ(a.rd(0xfff0), 0x11);
	a.pia_outputs();
	a.wr(0xff24, 0x00);   // bit 2 clear: the second ROM
	EXPECT_EQ(a.rd(0xfff0), 0x22);
	a.wr(0xff24, 0x04);
	EXPECT_EQ(a.rd(0xfff0), 0x11);
	for (offs_t o = 0xff28; o <= 0xff2b; o++)
		EXPECT_EQ(a.rd(o), 0xff);
	// the AY register read back through the bus: command 2 pushes it into port B
	a.ay_write(1, 0x0a);
	a.wr(0xff26, 1);
	a.wr(0xff24, 0x07);
	a.wr(0xff24, 0x04);
	a.wr(0xff27, 0x00);
	a.wr(0xff26, 0x00);   // port B inputs
	a.wr(0xff27, 0x04);
	a.wr(0xff24, 0x06);
	EXPECT_EQ(a.rd(0xff26), 0x0a);
}

TEST(DragonAlpha, TheAySelectsTheDriveTheWd2797Reads)
{
	alpha a(3);
	a.run_us(100000);
	a.pia_outputs();
	a.select_drive(0x01);
	EXPECT_TRUE(a.read_sector(1).empty());   // drive 0 has no disk
	a.select_drive(0x08);
	bytes s = a.read_sector(5);
	ASSERT_EQ(s.size(), 256u);
	EXPECT_EQ(s[0], 0);
	EXPECT_EQ(s[1], 5);
	EXPECT_EQ(s[2], uint8_t(2 * 0x5a));
	EXPECT_EQ(a.read_sector(6).size(), 256u);
	a.select_drive(0x03);   // two bits: the selection stays
	EXPECT_EQ(a.read_sector(6).size(), 256u);

	// a sector written through 0xFF2C-0xFF2F and read back
	a.wr(0xff2d, 7);
	a.wr(0xff2f, 0xa0);
	for (int n = 0, done = 0; n < 4000 && done < 256; n++)
	{
		a.run_us(8);
		if (a.rd(0xff2f) & 0x02)
			a.wr(0xff2c, uint8_t(0x80 + done++));
	}
	for (int n = 0; n < 4000 && (a.rd(0xff2f) & 0x01); n++)
		a.run_us(8);
	const bytes back = a.read_sector(7);
	ASSERT_EQ(back.size(), 256u);
	EXPECT_EQ(back[0], 0x80);
	EXPECT_EQ(back[255], 0x7f);
}

TEST(DragonAlpha, TheFirstIntrqAfterResetGivesNoNmi)
{
	alpha a(0);
	a.run_us(100);
	a.pia_outputs();
	a.wr(0xff25, 0x3c);   // CA2 an output, high: NMI enabled
	const auto count = [&] { return a.rd(0x0100); };
	a.wr(0xff2f, 0xd8);   // force interrupt: INTRQ
	a.run_us(500);
	EXPECT_EQ(count(), 0);
	a.rd(0xff2f);
	a.wr(0xff2f, 0xd8);
	a.run_us(500);
	EXPECT_EQ(count(), 1);
	// CA2 low: none
	a.wr(0xff25, 0x34);
	a.rd(0xff2f);
	a.wr(0xff2f, 0xd8);
	a.run_us(500);
	EXPECT_EQ(count(), 1);
}

} // namespace
