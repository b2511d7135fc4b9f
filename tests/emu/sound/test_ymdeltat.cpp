// The Delta-T unit on a bare record: address scaling, the end and limit
// addresses, playback with and without repeat, CPU reads and writes of the
// sample memory with their dummy reads, the YM2610 mode, the level and the
// decoder's bounds.
#include "emu/sound/ymdeltat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct deltat_fixture : ::testing::Test
{
	ymdeltat_unit unit{};
	int32_t out[4] = {};
	std::vector<uint8_t> memory = std::vector<uint8_t>(256);
	std::vector<int> set_bits, reset_bits;

	static void on_set(void *owner, int bits) { static_cast<deltat_fixture *>(owner)->set_bits.push_back(bits); }
	static void on_reset(void *owner, int bits) { static_cast<deltat_fixture *>(owner)->reset_bits.push_back(bits); }

	void start(int mode, int shift)
	{
		for (size_t i = 0; i < memory.size(); i++)
			memory[i] = uint8_t(i * 37 + 11);
		unit.sample_memory = memory.data();
		unit.sample_memory_size = uint32_t(memory.size());
		unit.status_set = on_set;
		unit.status_reset = on_reset;
		unit.status_owner = this;
		unit.eos_bit = 0x04;
		unit.brdy_bit = 0x08;
		unit.freq_base = 1.0;
		unit.output_base = out;
		unit.addr_shift = uint8_t(shift);
		unit.output_range = 1 << 23;
		ymdeltat_reset(&unit, 3, mode);
	}
	void regs(std::initializer_list<std::pair<int, int>> writes)
	{
		for (const auto &w : writes)
			ymdeltat_write(&unit, w.first, w.second);
	}
	int play(int samples)
	{
		int n = 0;
		for (; n < samples && (unit.portstate & 0x80); n++)
			ymdeltat_calc(&unit);
		return n;
	}
};

TEST_F(deltat_fixture, AddressesNameBlocks)
{
	start(YM_DELTAT_EMULATION_MODE_YM2610, 8);
	EXPECT_EQ(unit.portstate, 0x20);
	EXPECT_EQ(unit.limit_addr, 0xffffffffu);
	EXPECT_EQ(set_bits, std::vector<int>{ 0x08 });   // a reset signals buffer ready
	regs({ { 4, 0x00 }, { 5, 0x00 } });
	EXPECT_EQ(unit.end_addr, 0x00ffu);
	regs({ { 2, 0x01 }, { 3, 0x00 }, { 4, 0x34 }, { 5, 0x12 } });
	EXPECT_EQ(unit.start_addr, 0x100u);
	EXPECT_EQ(unit.end_addr, 0x1234ffu);
	// normal mode: 32-byte units, or 4-byte units for a 1-bit RAM (control 2 bits 1-0 = 0)
	start(YM_DELTAT_EMULATION_MODE_NORMAL, 5);
	regs({ { 1, 0x00 }, { 2, 0x01 }, { 3, 0x00 } });
	EXPECT_EQ(unit.start_addr, 4u);
	regs({ { 1, 0x02 } });
	EXPECT_EQ(unit.start_addr, 32u);
	regs({ { 1, 0x03 } });   // bit 1 alone changed: same shift, nothing recomputed
	EXPECT_EQ(unit.start_addr, 32u);
}

TEST_F(deltat_fixture, PlaybackEndsRepeatsAndWraps)
{
	start(YM_DELTAT_EMULATION_MODE_YM2610, 8);
	set_bits.clear();
	// the whole 256 bytes (stop 0 names bytes 0-255), one nibble per sample
	regs({ { 1, 0xc0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 9, 0x00 }, { 10, 0x00 }, { 11, 0xff } });
	unit.step = 0x10000;
	regs({ { 0, 0x80 } });   // the YM2610 plays from memory whatever bit 5 says
	EXPECT_EQ(unit.portstate, 0xa0);
	EXPECT_EQ(unit.pcm_busy, 1);
	// byte 0xFF is the end: bytes 0-254 are decoded, two nibbles each, and
	// the next sample finds the end
	const int played = play(1000);
	EXPECT_EQ(played, 2 * 255 + 1);
	EXPECT_EQ(unit.portstate, 0);
	EXPECT_EQ(unit.pcm_busy, 0);
	EXPECT_EQ(set_bits, std::vector<int>{ 0x04 });
	// with repeat it loops from the start with a fresh decoder
	regs({ { 0, 0x90 } });
	unit.step = 0x10000;
	EXPECT_EQ(play(2000), 2000);
	EXPECT_LT(unit.now_addr, 512u);
	// the decoder's bounds hold on any data
	for (int i = 0; i < 5000; i++)
	{
		ymdeltat_calc(&unit);
		ASSERT_GE(unit.adpcmd, 127);
		ASSERT_LE(unit.adpcmd, 24576);
		ASSERT_GE(unit.acc, -32768);
		ASSERT_LE(unit.acc, 32767);
	}
	// the limit wraps the address to 0 first
	unit.limit_addr = 0x10;
	unit.now_addr = 0x20;
	unit.now_step = 0xffff;
	unit.step = 1;
	ymdeltat_calc(&unit);
	EXPECT_EQ(unit.now_addr, 1u);
}

TEST_F(deltat_fixture, CpuReadsAndWrites)
{
	start(YM_DELTAT_EMULATION_MODE_NORMAL, 5);
	regs({ { 1, 0x02 }, { 2, 0x01 }, { 3, 0x00 }, { 4, 0x02 }, { 5, 0x00 } });   // bytes 32-95
	regs({ { 0, 0x20 } });
	EXPECT_EQ(ymdeltat_read(&unit), 0);
	EXPECT_EQ(ymdeltat_read(&unit), 0);
	EXPECT_EQ(ymdeltat_read(&unit), memory[32]);
	EXPECT_EQ(ymdeltat_read(&unit), memory[33]);
	// writes from the start address, up to the stop address
	regs({ { 0, 0x60 } });
	for (int i = 0; i < 70; i++)
		ymdeltat_write(&unit, 8, 0xa0 + i);
	EXPECT_EQ(memory[32], 0xa0);
	EXPECT_EQ(memory[94], 0xa0 + 62);
	EXPECT_EQ(memory[95], uint8_t(95 * 37 + 11));   // the stop address is not written
	EXPECT_EQ(set_bits.back(), 0x04);
	// a start beyond the memory refuses; an end beyond it is clamped
	regs({ { 2, 0x00 }, { 3, 0x01 } });   // byte 0x2000
	regs({ { 0, 0xa0 } });
	EXPECT_EQ(unit.portstate, 0);
	regs({ { 2, 0x00 }, { 3, 0x00 }, { 5, 0x10 } });
	regs({ { 0, 0xa0 } });
	EXPECT_EQ(unit.portstate, 0xa0);
	EXPECT_EQ(unit.end_addr, 255u);
	// without memory nothing starts
	unit.sample_memory = nullptr;
	regs({ { 0, 0xa0 } });
	EXPECT_EQ(unit.portstate, 0);
}

TEST_F(deltat_fixture, LevelAndCpuFedPlayback)
{
	start(YM_DELTAT_EMULATION_MODE_NORMAL, 5);
	regs({ { 1, 0xc0 }, { 11, 0x80 } });
	EXPECT_EQ(unit.level, 0x80 * (1 << 15) / 32768);
	unit.adpcml = 1000;
	regs({ { 11, 0x40 } });
	EXPECT_EQ(unit.adpcml, 500);
	unit.level = 0;
	regs({ { 11, 0x80 } });   // from level 0 the last output stays
	EXPECT_EQ(unit.adpcml, 500);
	// CPU-fed playback: each second nibble takes the next byte and signals ready
	regs({ { 0, 0x80 } });
	EXPECT_EQ(unit.portstate, 0x80);
	unit.step = 0x10000;
	ymdeltat_write(&unit, 8, 0x77);
	EXPECT_EQ(reset_bits.back(), 0x08);
	set_bits.clear();
	ymdeltat_calc(&unit);
	ymdeltat_calc(&unit);
	EXPECT_EQ(unit.cur_byte, 0x77);
	EXPECT_EQ(set_bits, std::vector<int>{ 0x08 });
}

} // namespace
