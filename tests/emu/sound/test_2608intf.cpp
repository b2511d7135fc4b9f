// The YM2608 device: its ports and banks, the IRQ mask and the flag
// control with the Delta-T status bits, six-channel mode, the prescaler,
// the rhythm ROM (an optional ROM on the ROM path; silent without it) and
// the Delta-T memory through the CPU.
#include "emu/sound/2608intf.h"

#include "chiptest.h"
#include "opntest.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/fm.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<int> irq_levels;
void irq_handler(running_device *, int level)
{
	irq_levels.push_back(level);
}

const ym2608_interface with_irq = { { AY8910_LEGACY_OUTPUT | AY8910_SINGLE_OUTPUT, { 1000, 1000, 1000 }, {}, {}, {}, {} },
	                                irq_handler };

MCONFIG_START(ym2608_config)
	MCONFIG_SOUND_ADD("opna", SOUND_YM2608, 8000000)
	MCONFIG_SOUND_CONFIG(with_irq)
	MCONFIG_SOUND_ADD("bare", SOUND_YM2608, 8000000)
MCONFIG_END

std::vector<uint8_t> rhythm_image()
{
	std::vector<uint8_t> rom(0x2000);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t((i * 0x9e3779b1u) >> 24);
	return rom;
}

// 256 bytes of Delta-T memory; the rhythm ROM only for "opna".
void regions(running_machine *machine)
{
	// the Delta-T sample memory: silence
	uint8_t *samples = memory_region_alloc(machine, "opna", 256, 0)->base;
	std::fill(samples, samples + 256, 0x00);
	const std::vector<uint8_t> rom = rhythm_image();
	std::copy(rom.begin(), rom.end(), memory_region_alloc(machine, "opna:ym2608", 0x2000, 0)->base);
}

struct ym2608_fixture : chip_test
{
	running_device *opna = nullptr;
	YM2610 *chip = nullptr;
	void SetUp() override
	{
		irq_levels.clear();
		start(ym2608_config, regions);
		opna = device("opna");
		chip = ym2608_chip_of(opna);
	}
	void reg(running_device *d, int bank, int r, int v)
	{
		ym2608_w(d, offs_t(bank * 2), uint8_t(r));
		ym2608_w(d, offs_t(bank * 2 + 1), uint8_t(v));
	}
	std::vector<int> fm_left(running_device *d, int count) { return fm_stream_samples(*run, d, count); }
};

TEST_F(ym2608_fixture, IdentityAndRhythmRomEntry)
{
	expect_chip_identity(SOUND_YM2608, "YM2608", "Yamaha FM", "1.0", "src/emu/sound/2608intf");
	deviceinfo info;
	info.p = nullptr;
	ym2608_device_info(nullptr, DEVICE_INFO_ROM_REGION, &info);
	const rom_entry *rom = static_cast<const rom_entry *>(info.p);
	ASSERT_NE(rom, nullptr);
	ASSERT_TRUE(ROMENTRY_ISREGION(rom));
	EXPECT_STREQ(ROMREGION_GETTAG(rom), "ym2608");
	EXPECT_EQ(ROMREGION_GETLENGTH(rom), 0x2000u);
	ASSERT_TRUE(ROMENTRY_ISFILE(rom + 1));
	EXPECT_TRUE(ROM_ISOPTIONAL(rom + 1));
	EXPECT_EQ(ROM_GETLENGTH(rom + 1), 0x2000u);
	EXPECT_EQ(ROM_GETHASHDATA(rom + 1), nullptr);
	EXPECT_TRUE(ROMENTRY_ISEND(rom + 2));
	EXPECT_EQ(stream_output_count(stream_nth_of_device(opna, 1)), 2);
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(opna, 1)), 8000000 / 72);
}

TEST_F(ym2608_fixture, BanksAndReads)
{
	reg(opna, 0, 0x40, 0x11);
	EXPECT_EQ(chip->REGS[0x40], 0x11);
	ym2608_w(opna, 2, 0x41);
	ym2608_w(opna, 1, 0x22);   // bank-0 data after a bank-1 address: ignored
	EXPECT_EQ(chip->REGS[0x41], 0x00);
	EXPECT_EQ(chip->REGS[0x141], 0x00);
	ym2608_w(opna, 0, 0x42);
	ym2608_w(opna, 3, 0x33);   // and the reverse
	EXPECT_EQ(chip->REGS[0x142], 0x00);
	ym2608_w(opna, 0, 0xff);
	EXPECT_EQ(ym2608_r(opna, 1), 0x01);
	ym2608_w(opna, 0, 0x20);
	EXPECT_EQ(ym2608_r(opna, 1), 0x00);
	// the prescaler: 0x2D then 0x2E selects FM divider 72, 0x2F divider 48
	ym2608_w(opna, 0, 0x2d);
	ym2608_w(opna, 0, 0x2e);
	EXPECT_EQ(chip->OPN.ST.timer_scale, 72);
	EXPECT_DOUBLE_EQ(chip->deltat.freq_base, chip->OPN.ST.freq_base);
	ym2608_w(opna, 0, 0x2f);
	EXPECT_EQ(chip->OPN.ST.timer_scale, 48);
	// three-channel mode after reset: 0x28 bit 2 reaches nothing beyond channel 3
	reg(opna, 0, 0x28, 0xf4);
	EXPECT_EQ(chip->CH[0].ops[0].key, 1u);
	EXPECT_EQ(chip->CH[3].ops[0].key, 0u);
	reg(opna, 0, 0x29, 0x9f);
	reg(opna, 0, 0x28, 0xf4);
	EXPECT_EQ(chip->CH[3].ops[0].key, 1u);
}

TEST_F(ym2608_fixture, IrqMaskAndDeltaTFlags)
{
	EXPECT_EQ(chip->OPN.ST.irqmask, 0x03);
	EXPECT_EQ(chip->status_mask, 0xe3);
	// buffer ready (bit 3) is set by the reset but hidden from port 2
	EXPECT_EQ(chip->OPN.ST.status & 0x08, 0x08);
	EXPECT_EQ(ym2608_r(opna, 2) & 0x08, 0);
	EXPECT_EQ(ym2608_r(opna, 0) & 0x08, 0);
	// a Delta-T sample of 32 bytes ends: status bit 2, no IRQ at mask 0x03
	for (const auto &w : std::vector<std::pair<int, int>>{ { 0x01, 0xc2 }, { 0x02, 0 }, { 0x03, 0 }, { 0x04, 0 },
	                                                      { 0x05, 0 }, { 0x09, 0xff }, { 0x0a, 0xff }, { 0x0b, 0x80 },
	                                                      { 0x00, 0xa0 } })
		reg(opna, 1, w.first, w.second);
	EXPECT_EQ(ym2608_r(opna, 2) & 0x20, 0x20);   // playing
	run->run_for(opna, 2000);
	EXPECT_EQ(chip->OPN.ST.status & 0x04, 0x04);
	EXPECT_EQ(ym2608_r(opna, 2) & 0x24, 0x00);   // stopped; the flag hidden by the mask
	EXPECT_TRUE(irq_levels.empty());
	// unmasking bit 2 in the flag control shows it and raises the line at once
	reg(opna, 1, 0x10, 0x18);
	EXPECT_EQ(ym2608_r(opna, 2) & 0x24, 0x04);
	EXPECT_EQ(irq_levels, std::vector<int>{ 1 });
	// flag control bit 7 clears the flags but buffer ready
	reg(opna, 1, 0x10, 0x80);
	EXPECT_EQ(chip->OPN.ST.status, 0x08);
	EXPECT_EQ(irq_levels, (std::vector<int>{ 1, 0 }));
}

TEST_F(ym2608_fixture, DeltaTMemoryThroughTheCpu)
{
	for (const auto &w : std::vector<std::pair<int, int>>{ { 0x01, 0x02 }, { 0x02, 0x01 }, { 0x03, 0 }, { 0x04, 0x02 },
	                                                      { 0x05, 0 }, { 0x00, 0x60 } })
		reg(opna, 1, w.first, w.second);
	for (int i = 0; i < 8; i++)
		reg(opna, 1, 0x08, 0x50 + i);
	EXPECT_EQ(device("opna")->region->base[32], 0x50);
	EXPECT_EQ(device("opna")->region->base[39], 0x57);
	reg(opna, 1, 0x00, 0x20);
	ym2608_w(opna, 2, 0x08);
	EXPECT_EQ(ym2608_r(opna, 3), 0x00);
	EXPECT_EQ(ym2608_r(opna, 3), 0x00);
	EXPECT_EQ(ym2608_r(opna, 3), 0x50);
	EXPECT_EQ(ym2608_r(opna, 3), 0x51);
}

TEST_F(ym2608_fixture, RhythmRom)
{
	// the rhythm channels play from the ROM: full level, both sides
	reg(opna, 0, 0x11, 0x3f);
	for (int c = 0; c < 6; c++)
		reg(opna, 0, 0x18 + c, 0xdf);
	reg(opna, 0, 0x10, 0x3f);
	const std::vector<int> heard = fm_left(opna, 4000);
	EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 100);
	EXPECT_EQ(chip->adpcm_arrivedEndAddress, 0);   // no end flags on this chip
	// without the ROM: one log line at start, silent key-ons
	running_device *bare = device("bare");
	YM2610 *bare_chip = ym2608_chip_of(bare);
	EXPECT_EQ(bare_chip->adpcma_rom, nullptr);
	const std::string log = run->tm.log_text();
	const std::string line = "YM2608 'bare': rhythm ROM not found, the rhythm channels are silent\n";
	EXPECT_NE(log.find(line), std::string::npos);
	EXPECT_EQ(log.find(line), log.rfind(line));
	run->tm.clear_log();
	reg(bare, 0, 0x11, 0x3f);
	reg(bare, 0, 0x18, 0xdf);
	reg(bare, 0, 0x10, 0x01);
	EXPECT_EQ(bare_chip->adpcm[0].flag, 0);
	const std::vector<int> quiet = fm_left(bare, 1000);
	EXPECT_EQ(*std::max_element(quiet.begin(), quiet.end()), 0);
	EXPECT_EQ(run->tm.log_text(), "");
}

// The rhythm ROM found on the ROM path by the ROM loader.
const option_entry rom_options[] = {
	{ "rompath", "", 0, "" },
	{ "bios", nullptr, 0, "" },
	{ nullptr, nullptr, 0, nullptr },
};

TEST(ym2608_rompath, RhythmRomFromTheRomPath)
{
	temp_dir roms;
	ASSERT_TRUE(roms.ok());
	std::filesystem::create_directories(roms / "ym2608");
	const std::vector<uint8_t> rom = rhythm_image();
	std::ofstream(roms / "ym2608/ym2608_rhythm.bin", std::ios::binary)
	    .write(reinterpret_cast<const char *>(rom.data()), std::streamsize(rom.size()));
	scoped_options opts{ sound_test_options };
	options_add_entries(opts, rom_options);
	opts.set("rompath", roms.path());
	chip_runner runner(ym2608_config, [](running_machine *machine) { start_machine_steps(machine, { "roms" }); });
	YM2610 *chip = ym2608_chip_of(runner.tm.device("opna"));
	ASSERT_NE(chip->adpcma_rom, nullptr);
	EXPECT_TRUE(std::equal(rom.begin(), rom.end(), chip->adpcma_rom));
	EXPECT_EQ(chip->adpcma_rom_size, 0x2000u);
}

} // namespace
