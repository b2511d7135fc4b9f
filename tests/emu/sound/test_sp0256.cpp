// The SP0256: small programs assembled into its ROM and its FIFO, spoken
// against a plain model of the filter fed with the register values each
// instruction leaves (worked out by hand from its fields); the address
// latch, the request and standby lines, calls, mode bits, the FIFO and its
// limit, and the output clamp.
#include "emu/sound/sp0256.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines;
void lrq_cb(running_device *, int state) { lines.push_back("lrq " + std::to_string(state)); }
void sby_cb(running_device *, int state) { lines.push_back("sby " + std::to_string(state)); }

const sp0256_interface sp_interface = { DEVCB_LINE(lrq_cb), DEVCB_LINE(sby_cb) };

MCONFIG_START(sp_config)
	MCONFIG_SOUND_ADD("sp0256", SOUND_SP0256, 3120000)
	MCONFIG_SOUND_CONFIG(sp_interface)
MCONFIG_END

/* ----- programs ----- */

// Writes fields least significant bit first as the chip reads them: the
// ROM holds each byte bit-reversed.
struct assembler
{
	uint8_t *rom;
	uint32_t bit;
	assembler(uint8_t *r, uint32_t byte) : rom(r), bit(byte * 8) {}
	assembler &put(uint32_t value, int count)
	{
		for (int i = 0; i < count; i++, bit++)
			if ((value >> i) & 1)
				rom[bit >> 3] |= uint8_t(0x80 >> (bit & 7));
		return *this;
	}
	assembler &op(int immediate, int opcode) { return put(uint32_t(immediate), 4).put(uint32_t(opcode), 4); }
	// A return goes to the byte after the call.
	assembler &align() { bit = (bit + 7) & ~7u; return *this; }
};

// The command entries: a jump to the program; the page is byte 0x1000, so
// the immediate and the 8 bits give (bit-reversed) bits 11-14 and 3-10.
void command(uint8_t *rom, int address, int immediate)
{
	assembler(rom, 0x1000 + 2 * address).op(immediate, 14).put(0, 8);
}

void assemble(uint8_t *rom)
{
	command(rom, 5, 8);    // -> 0x1100
	command(rom, 6, 12);   // -> 0x1300
	command(rom, 7, 2);    // -> 0x1400
	command(rom, 8, 1);    // -> 0x1800, the FIFO
	assembler(rom, 0x1012).op(0, 14).put(0x48, 8);   // command 9: a jump to itself

	assembler a(rom, 0x1100);
	a.op(0, 1);                                                    // mode 0
	a.op(3, 4);                                                    // load, 3 periods
	for (auto f : { std::make_pair(0x2a, 6), { 40, 8 }, { 2, 3 }, { 30, 5 }, { 2, 3 }, { 28, 5 }, { 2, 3 }, { 2, 5 },
	                { 4, 4 }, { 60, 6 }, { 16, 7 }, { 56, 6 }, { 1, 5 }, { 1, 5 } })
		a.put(uint32_t(f.first), f.second);
	a.op(2, 9);                                                    // deltas, 2 periods
	for (auto f : { std::make_pair(1, 4), { 29, 5 }, { 7, 3 }, { 1, 3 }, { 0, 3 }, { 6, 3 }, { 0, 3 }, { 3, 3 },
	                { 4, 3 }, { 7, 4 }, { 8, 4 }, { 0, 4 } })
		a.put(uint32_t(f.first), f.second);
	a.op(1, 15);                                                   // pause
	a.op(4, 13).put(0, 8).align();                                 // call 0x1200
	a.op(1, 1);                                                    // mode: repeat bit 4
	a.op(0, 7).put(0x11, 6).put(10, 8);                            // 16 periods
	a.op(1, 7).put(0x3f, 6).put(25, 8);                            // 1 period
	a.op(1, 15);                                                   // pause
	a.op(0, 0);                                                    // return: halt

	assembler sub(rom, 0x1200);
	sub.op(2, 7).put(0x2c, 6).put(0, 8);                           // noise, 2 periods
	sub.op(0, 0);                                                  // return

	assembler loud(rom, 0x1300);
	loud.op(1, 8);                                                 // all registers, 8 bits each
	for (int v : { 0xff, 20, 0x80, 0x81, 0x01, 0xff, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80 })
		loud.put(uint32_t(v), 8);
	loud.op(1, 15).op(0, 0);

	assembler other(rom, 0x1400);
	other.op(1, 7).put(0x21, 6).put(20, 8).op(1, 15).op(0, 0);
}

/* ----- the model ----- */

struct instruction
{
	int repeat;
	std::function<void(uint8_t *regs)> apply;
};

void set_regs(uint8_t *regs, std::initializer_list<int> values)
{
	std::memset(regs, 0, 16);
	int i = 0;
	for (int v : values)
		regs[i++] = uint8_t(v);
}

// The program at 0x1100 as register values.
// clang-format off
const std::vector<instruction> word_program = {
	{ 3, [](uint8_t *r) { set_regs(r, { 0xa8, 40, 0x20, 0xf0, 0x20, 0xe0, 0x20, 0x10, 0x20, 0xf0, 0x20, 0xe0, 0, 0, 1, 1 }); } },
	{ 2, [](uint8_t *r) {
		 const int delta[12] = { 4, -3, -16, 8, 0, -16, 0, 24, -32, 28, -16, 0 };
		 for (int i = 0; i < 12; i++)
			 r[i] = uint8_t(r[i] + delta[i]);
	 } },
	{ 1, [](uint8_t *r) { set_regs(r, { 0, 0x40 }); } },
	{ 2, [](uint8_t *r) { r[0] = 0xb0; r[1] = 0; } },
	{ 16, [](uint8_t *r) { r[0] = 0x44; r[1] = 10; } },
	{ 1, [](uint8_t *r) { r[0] = 0xfc; r[1] = 25; } },
	{ 1, [](uint8_t *r) { set_regs(r, { 0, 0x40 }); } },
};
// clang-format on

// clang-format off
const std::vector<instruction> loud_program = {
	{ 1, [](uint8_t *r) { set_regs(r, { 0xff, 20, 0x80, 0x81, 0x01, 0xff, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80 }); } },
	{ 1, [](uint8_t *r) { set_regs(r, { 0, 0x40 }); } },
};
// clang-format on

// clang-format off
const std::vector<instruction> other_program = {
	{ 1, [](uint8_t *r) { r[0] = 0x84; r[1] = 20; } },
	{ 1, [](uint8_t *r) { set_regs(r, { 0, 0x40 }); } },
};
// clang-format on

// The filter and its excitation written out from their equations; the
// instructions come from a list, and an idle chip repeats a period with
// its registers cleared.
struct sp_model
{
	std::vector<instruction> program;
	size_t next = 0;
	uint8_t regs[16] = {};
	int repeat_count = -1, period_counter = 0, period = 0, amplitude = 0;
	unsigned lfsr = 1;
	int f[6] = {}, b[6] = {}, delay[6][2] = {};
	bool interp = false;

	explicit sp_model(std::vector<instruction> p) : program(std::move(p)) {}

	static int magnitude(int i)
	{
		if (i == 0)
			return 0;
		if (i <= 37)
			return 8 * i + 1;
		if (i <= 69)
			return 297 + 4 * (i - 37);
		if (i <= 97)
			return 425 + 2 * (i - 69);
		return 481 + (i - 97);
	}
	static int coef(int code) { return code < 128 ? -magnitude(code) : magnitude((256 - code) & 127); }
	static int amp(int r0) { return (r0 & 0x1f) << (r0 >> 5); }

	void next_instruction()
	{
		while (repeat_count <= 0)
		{
			if (next == program.size())
			{
				repeat_count = 1;
				std::memset(regs, 0, sizeof(regs));
				return;
			}
			const instruction &in = program[next++];
			in.apply(regs);
			repeat_count = in.repeat + 1;
			period_counter = 0;
			amplitude = amp(regs[0]);
			period = regs[1];
			for (int k = 0; k < 6; k++)
			{
				b[k] = coef(regs[2 + 2 * k]);
				f[k] = coef(regs[3 + 2 * k]);
			}
			interp = regs[14] != 0 || regs[15] != 0;
		}
	}

	std::vector<int> run(size_t count)
	{
		std::vector<int> out;
		while (out.size() < count)
		{
			next_instruction();
			int excitation = 0;
			bool due = false;
			if (period != 0)
			{
				if (period_counter <= 0)
				{
					period_counter += period;
					excitation = amplitude;
					repeat_count--;
					std::memset(delay, 0, sizeof(delay));
					due = interp;
				}
				else
					period_counter--;
			}
			else
			{
				if (--period_counter <= 0)
				{
					period_counter = 64;
					repeat_count--;
					std::memset(delay, 0, sizeof(delay));
					due = interp;
				}
				excitation = (lfsr & 1) ? amplitude : -amplitude;
				lfsr = (lfsr & 1) ? (lfsr >> 1) ^ 0x4001 : lfsr >> 1;
			}
			if (due)
			{
				regs[0] = uint8_t(regs[0] + regs[14]);
				regs[1] = uint8_t(regs[1] + regs[15]);
				amplitude = amp(regs[0]);
				period = regs[1];
			}
			if (repeat_count <= 0)
				continue;
			int s = int16_t(excitation);
			for (int k = 0; k < 6; k++)
			{
				s = int16_t(s + ((delay[k][0] * f[k]) >> 8) + ((delay[k][1] * b[k]) >> 9));
				delay[k][1] = delay[k][0];
				delay[k][0] = s;
			}
			out.push_back(std::max(-8192, std::min(8191, s)) * 4);
		}
		return out;
	}
};

/* ----- the fixture ----- */

struct sp_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ sp_config };
	running_device *sp = nullptr;

	void SetUp() override
	{
		lines.clear();
		uint8_t *rom = memory_region_alloc(tm, "sp0256", 0x10000, 0)->base;
		std::memset(rom, 0, 0x10000);
		assemble(rom);
		tm.start_with_streams().reset();
		sp = tm.device("sp0256");
	}
	std::vector<int> run(int count) { return run_samples(tm, sp, count); }
};

TEST_F(sp_fixture, AProgramMatchesTheModel)
{
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(sp, 0)), 3120000 / 16 / 21);
	sp0256_address_w(sp, 0, 5);
	const std::vector<int> heard = run(3000);
	const std::vector<int> model = sp_model(word_program).run(3000);
	ASSERT_EQ(heard, model);

	EXPECT_EQ(sample_checksum(heard), (std::pair<int64_t, int64_t>{ 102008, 7442768 }));
	// worked by hand: the first pulse, amplitude 8 << 5, is the first sample
	EXPECT_EQ(heard[0], 256 * 4);
	// three periods of 41, 42 and 43 samples, two of 41 and 42, a pause of 65:
	// two noise periods of 64 start at 276 (the first noise bit is 1: +512)
	EXPECT_EQ(heard[275], 0);
	EXPECT_EQ(heard[276], 512 * 4);
	EXPECT_EQ(std::abs(heard[403]), 512 * 4);
	EXPECT_EQ(heard[404], 16 * 4);
	// sixteen periods of 11 (the mode's repeat bit), one of 26, a pause: silence
	EXPECT_EQ(heard[580], 3584 * 4);
	EXPECT_EQ(std::vector<int>(heard.begin() + 606, heard.end()), std::vector<int>(3000 - 606, 0));
}

// The output is clamped to -8192..8191 before the x4 scaling.
TEST_F(sp_fixture, TheOutputIsClamped)
{
	sp0256_address_w(sp, 0, 6);
	const std::vector<int> heard = run(200);
	ASSERT_EQ(heard, sp_model(loud_program).run(200));
	EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 32764);
	EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), -32768);
}

// A second address before the first starts is lost; once it starts the
// next one is taken and follows without a gap; standby rises when the
// last program halts.
TEST_F(sp_fixture, AddressLatchAndLines)
{
	lines.clear();
	device_call_reset(sp);
	EXPECT_EQ(lines, std::vector<std::string>{ "lrq 1" });   // standby is already high
	lines.clear();
	sp0256_address_w(sp, 0, 7);
	sp0256_address_w(sp, 0, 5);
	EXPECT_EQ(lines, (std::vector<std::string>{ "lrq 0", "sby 0" }));
	lines.clear();

	std::vector<int> heard = run(1);
	EXPECT_EQ(lines, (std::vector<std::string>{ "lrq 1" }));
	sp0256_buffer_w(sp, 0, 0x0106, 0xffff);   // the address word: low 8 bits
	EXPECT_EQ(lines, (std::vector<std::string>{ "lrq 1", "lrq 0" }));
	lines.clear();
	std::vector<int> rest = run(399);
	heard.insert(heard.end(), rest.begin(), rest.end());
	EXPECT_EQ(lines, (std::vector<std::string>{ "lrq 1", "sby 1" }));

	std::vector<instruction> both = other_program;
	both.insert(both.end(), loud_program.begin(), loud_program.end());
	EXPECT_EQ(heard, sp_model(both).run(400));
}

// A program jumping to byte 0x1800 runs from the FIFO; words beyond 64 are
// dropped; a word with bit 10 set resets the chip.
TEST_F(sp_fixture, InstructionsFromTheFifo)
{
	std::vector<uint8_t> bits(8, 0);
	assembler a(bits.data(), 0);
	a.op(1, 7).put(0x21, 6).put(20, 8).op(1, 15).op(0, 0);   // 38 bits
	std::vector<uint16_t> words(64, 0);
	for (int i = 0; i < 40; i++)
		if (bits[i / 8] & (0x80 >> (i % 8)))
			words[size_t(i / 10)] |= uint16_t(1 << (i % 10));
	for (uint16_t w : words)
		sp0256_buffer_w(sp, 1, w, 0xffff);
	sp0256_buffer_w(sp, 1, 0x3ff, 0xffff);   // a 65th word would have been the first
	sp0256_address_w(sp, 0, 8);
	EXPECT_EQ(run(300), sp_model(other_program).run(300));

	lines.clear();
	sp0256_buffer_w(sp, 1, 0x400, 0xffff);
	EXPECT_EQ(lines, std::vector<std::string>{ "lrq 1" });
	// empty after the reset, the FIFO is read anyway: its old words play again
	sp0256_address_w(sp, 0, 8);
	EXPECT_EQ(run(300), sp_model(other_program).run(300));
}

// Nonsense programs do not stall the stream: a jump to itself runs on.
TEST_F(sp_fixture, ALoopingRomStillSpeaksOn)
{
	sp0256_address_w(sp, 0, 9);
	EXPECT_EQ(run(500).size(), 500u);
}

} // namespace
