// The Q-Sound chip: a golden block from a register sequence (pitch, loop,
// end, pan, two channels), the pan table, key on and off, the bank of the
// next channel, the port's odd offsets, saved state and random traffic over
// a ROM whose length is no power of two.
#include "emu/sound/qsound.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

MCONFIG_START(qsound_config)
	MCONFIG_SOUND_ADD("qsound", SOUND_QSOUND, 4000000)
	MCONFIG_SOUND_ADD("norom", SOUND_QSOUND, 4000000)
MCONFIG_END

constexpr uint32_t ROM_LENGTH = 0x23000;

const int pan_written_out[33] = {
	0,   45,  63,  78,  90,  101, 110, 119, 127, 135, 143, 150, 156, 163, 169, 175, 181,
	186, 191, 197, 202, 207, 212, 217, 221, 226, 230, 235, 239, 243, 247, 251, 255,
};

struct qsound_fixture : chip_test
{
	running_device *qs = nullptr;
	uint8_t *rom = nullptr;

	void SetUp() override
	{
		start(qsound_config, [&](running_machine *machine) {
			rom = memory_region_alloc(machine, "qsound", ROM_LENGTH, 0)->base;
			std::memset(rom, 0, ROM_LENGTH);
			const int8_t bytes[] = { 10, -20, 30, -40, 50, -60, 70, -80 };
			std::memcpy(rom + 0x10, bytes, sizeof(bytes));
			const int8_t right[] = { 100, -100, 127, -128 };
			std::memcpy(rom + 0x20, right, sizeof(right));
			for (uint32_t i = 0; i < 0x10000; i++)
				rom[0x10000 + i] = uint8_t(i >> 8);   // bank 1: the address's high byte
		});
		qs = device("qsound");
	}
	void reg(running_device *device, int number, int value)
	{
		qsound_w(device, 0, uint8_t(value >> 8));
		qsound_w(device, 1, uint8_t(value));
		qsound_w(device, 2, uint8_t(number));
	}
	void reg(int number, int value) { reg(qs, number, value); }
	// channel ch: start, end, loop, pitch, pan, volume (keys on)
	void key_on(int ch, int start, int end, int loop, int pitch, int pan, int vol)
	{
		reg(ch * 8 + 1, start);
		reg(ch * 8 + 5, end);
		reg(ch * 8 + 4, loop);
		reg(ch * 8 + 2, pitch);
		reg(0x80 + ch, pan);
		reg(ch * 8 + 6, vol);
	}
	// samples of one output
	std::vector<int> run_samples(int count) { return run->run_samples(qs, count)[0]; }
};

TEST_F(qsound_fixture, GoldenBlock)
{
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(qs, 0)), 24096);
	EXPECT_EQ(qsound_r(qs, 0), 0x80);
	// channel 0 at half speed, centred, looping over its last four bytes;
	// channel 1 at full speed, full right, stopping at its end
	key_on(0, 0x0f, 0x18, 4, 0x800, 0x20, 0x100);
	key_on(1, 0x1f, 0x24, 0, 0x1000, 0x30, 0x80);
	const chip_samples heard = run->run_for(qs, 1000);
	ASSERT_EQ(heard[0].size(), 24u);
	const std::vector<int> left = { 0, 0, 28, 28, -57, -57, 84, 84, -114, -114, 141, 141,
		                            -170, -170, 197, 197, -227, -227, 141, 141, -170, -170, 197, 197 };
	const std::vector<int> only_right = { 0, 198, -199, 252, -254, 0, 0, 0, 0, 0, 0, 0,
		                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
	std::vector<int> right(24);
	for (size_t i = 0; i < 24; i++)
		right[i] = left[i] + only_right[i];
	EXPECT_EQ(heard[0], left);
	EXPECT_EQ(heard[1], right);
}

// Each pan position's gains, on a constant sample of 100 at volume 0x100.
TEST_F(qsound_fixture, PanTable)
{
	std::memset(rom + 0x100, 100, 0x100);
	const struct { int pan; int p; } cases[] = { { 0x00, 32 }, { 0x10, 0 }, { 0x4f, 32 }, { 0x0f, 32 } };
	auto check = [&](int pan, int p) {
		key_on(2, 0x100, 0x1ff, 0x80, 0x1000, pan, 0x100);
		const chip_samples heard = run->run_for(qs, 1000);
		EXPECT_EQ(heard[0].back(), (100 * pan_written_out[32 - p]) >> 6) << std::hex << pan;
		EXPECT_EQ(heard[1].back(), (100 * pan_written_out[p]) >> 6) << std::hex << pan;
		reg(2 * 8 + 6, 0);
	};
	for (int p = 0; p <= 32; p++)
		check(0x10 + p, p);
	for (const auto &c : cases)
		check(c.pan, c.p);
}

TEST_F(qsound_fixture, KeysLoopsAndBanks)
{
	// a loop from end 0x8000 with length 0x1000 goes on at 0x7000; bank 1
	// holds the address's high byte, so the samples show where it plays
	reg(3 * 8 + 0, 1);   // channel 3's bank register sets channel 4's bank
	key_on(4, 0x7ffd, 0x8000, 0x1000, 0x1000, 0x10, 0x100);
	std::vector<int> heard = run_samples(6);
	const int hi7f = (0x7f * 255) >> 6, hi70 = (0x70 * 255) >> 6;
	EXPECT_EQ(heard, (std::vector<int>{ 0, hi7f, hi7f, hi70, hi70, hi70 }));

	// a non-zero volume on a sounding channel only changes the volume
	reg(4 * 8 + 6, 0x80);
	heard = run_samples(2);
	EXPECT_EQ(heard[0], (0x70 * ((255 * 0x80) >> 8)) >> 6);
	// zero pitch or zero volume keys off; a new volume keys on from the start
	reg(4 * 8 + 2, 0);
	EXPECT_EQ(run_samples(3), std::vector<int>(3, 0));
	reg(4 * 8 + 2, 0x1000);
	reg(4 * 8 + 1, 0x7ffd);
	reg(4 * 8 + 6, 0x100);
	EXPECT_EQ(run_samples(3), (std::vector<int>{ 0, hi7f, hi7f }));
	reg(4 * 8 + 6, 0);
	EXPECT_EQ(run_samples(3), std::vector<int>(3, 0));

	// channel 15's bank register sets channel 0's
	reg(15 * 8 + 0, 1);
	key_on(0, 0x40ff, 0x5000, 0, 0x1000, 0x10, 0x100);
	EXPECT_EQ(run_samples(2), (std::vector<int>{ 0, (0x41 * 255) >> 6 }));
}

TEST_F(qsound_fixture, OddWritesAndNoRom)
{
	run->tm.clear_log();
	qsound_w(qs, 3, 0x5a);
	EXPECT_EQ(run->tm.log_text(), "(no context): unexpected qsound write to offset 3 == 5A\n");
	// registers outside the map change nothing
	for (int r : { 0x90, 0xb9, 0xca, 0xff })
		reg(r, 0xffff);
	EXPECT_EQ(run_samples(4), std::vector<int>(4, 0));

	running_device *norom = device("norom");
	reg(norom, 1, 0);
	reg(norom, 5, 0x100);
	reg(norom, 2, 0x1000);
	reg(norom, 0x80, 0x20);
	reg(norom, 6, 0x100);
	const chip_samples heard = run->run_for(norom, 1000);
	EXPECT_EQ(heard[0], std::vector<int>(24, 0));
}

TEST_F(qsound_fixture, SavedStateRestoresTheOutput)
{
	const std::vector<std::string> names = state_names(run->tm, "Q-Sound/qsound/");
	EXPECT_EQ(names.size(), 16u * 12u);
	EXPECT_EQ(names.front(), "0/chip->channel[i].address");
	key_on(0, 0x0f, 0x18, 4, 0x800, 0x20, 0x100);
	key_on(5, 0x1000, 0x9000, 0x300, 0x1234, 0x28, 0x3000);
	reg(4 * 8, 1);
	run->run_for(qs, 3000);
	run->expect_replay_after_load(opts, qs, 20000, [&] {
		reg(6, 0);
		key_on(5, 0x2000, 0x2100, 0, 0x800, 0x10, 0x100);
	});
}

// Random register values never read outside the ROM.
TEST_F(qsound_fixture, RandomTrafficStaysInTheRom)
{
	test_random random(0x51);
	for (int round = 0; round < 3000; round++)
	{
		reg(int(random.below(0xd0)), int(random.next() & 0xffff));
		if (random.below(8) == 0)
			run->run_for(qs, 500);
	}
	run->run_for(qs, 20000);
}

} // namespace
