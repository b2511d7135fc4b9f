// The OPN engine on a bare record: its tables against a transcription made
// here, the prescaler tables, the phase steps, the envelope rows with
// SSG-EG, key on/off, the timers through a recording callback, the key
// register and CSM; and the ADPCM-A unit's decoding and levels.
#include "emu/sound/fm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

/* ----- the tables, transcribed apart ----- */

int halve_rounding_up(int n)
{
	// Rounds a half upward for the non-negative values used here: 5 gives 2 + 1 = 3.
	return n / 2 + (n % 2);
}

TEST(opn_tables, AgainstTheirDefinitions)
{
	ASSERT_TRUE(opn_init_tables());
	// power table: 256 steps of one halving, 13 halvings, sign in bit 0
	for (int x = 0; x < 256; x++)
	{
		// Worked for x = 0: 65536 / 2^(1/256) floors to 65358, / 16 = 4084, halved = 2042, x 4 =
		// 8168, the first check value below. For x = 255 the same steps give 4096.
		const int m = int(std::floor(65536.0 / std::pow(2.0, (x + 1) / 256.0)));
		const int n = halve_rounding_up(m / 16) * 4;
		for (int row = 0; row < 13; row++)
		{
			ASSERT_EQ(opn_power_table[row * 512 + x * 2], n >> row) << x << " " << row;
			// The magnitude is shifted before it is negated. Shifting a negative number would
			// round away from zero and give -2 instead of -1 at entry 6145.
			ASSERT_EQ(opn_power_table[row * 512 + x * 2 + 1], -(n >> row)) << x << " " << row;
		}
	}
	for (int i = OPN_POWER_ENTRIES; i < OPN_POWER_PADDED; i++)
		ASSERT_EQ(opn_power_table[i], 0);
	// log-sine table: 8 x log2 of the attenuation, in 1/32 steps, sign in bit 0
	for (int i = 0; i < 1024; i++)
	{
		// The half-step offset keeps the sine away from 0, where the logarithm would be infinite.
		// At i = 0 the attenuation is 4274, and at i = 512 the same magnitude has its sign bit
		// set, giving 4275.
		const double s = std::sin((i + 0.5) * M_PI / 512.0);
		const int n = halve_rounding_up(int(2.0 * 256.0 * std::log2(1.0 / std::fabs(s))));
		ASSERT_EQ(opn_logsin_table[i], uint32_t(2 * n + (s < 0 ? 1 : 0))) << i;
	}
	// PM table: the quarter waves of the depth rows summed over the F-number bits
	for (int d = 0; d < 8; d++)
		for (int f = 0; f < 128; f++)
			for (int s = 0; s < 32; s++)
			{
				// Bits 0-2 of s pick the step in a quarter wave, bit 3 runs the quarter backwards
				// and bit 4 negates it. So s = 9 reads step 6, and s = 25 reads the same step
				// negated.
				const int q = s & 7;
				const int step = (s & 8) ? 7 - q : q;
				int v = 0;
				for (int bit = 0; bit < 7; bit++)
					if ((f >> bit) & 1)
						v += opn_pm_steps[bit][d][step];
				ASSERT_EQ(opn_pm_table[f * 256 + d * 32 + s], (s & 16) ? -v : v) << f << " " << d << " " << s;
			}

	// the check values
	EXPECT_EQ(opn_power_table[0], 8168);
	EXPECT_EQ(opn_power_table[510], 4096);
	EXPECT_EQ(opn_power_table[6144], 1);
	EXPECT_EQ(opn_power_table[6145], -1);
	EXPECT_EQ(opn_logsin_table[0], 4274u);
	EXPECT_EQ(opn_logsin_table[255], 0u);
	EXPECT_EQ(opn_logsin_table[256], 0u);
	EXPECT_EQ(opn_logsin_table[257], 0u);
	EXPECT_EQ(opn_logsin_table[512], 4275u);
	const int32_t quarter[8] = { 0, 0, 63, 94, 127, 127, 158, 190 };
	for (int s = 0; s < 8; s++)
	{
		// Row for F-number bits 127 and depth 7, the largest of both: every bit contributes to the
		// sum. The four groups of eight are the rising, falling, negated rising and negated
		// falling quarters.
		const int base = 127 * 256 + 7 * 32;
		EXPECT_EQ(opn_pm_table[base + s], quarter[s]);
		EXPECT_EQ(opn_pm_table[base + 8 + s], quarter[7 - s]);
		EXPECT_EQ(opn_pm_table[base + 16 + s], -quarter[s]);
		EXPECT_EQ(opn_pm_table[base + 24 + s], -quarter[7 - s]);
	}
}

TEST(opn_tables, EnvelopeRates)
{
	for (int i = 0; i < 128; i++)
	{
		SCOPED_TRACE(i);
		// Indices 0-31 use row 18, 32-79 cycle through rows 0-3, 80-91 take rows 4-15 one by one,
		// and 92 up use row 16. The shift falls from 11 at index 32 to 0 at index 76 and stays 0
		// from there.
		const int row = i < 32 ? 18 : i < 80 ? (i & 3) : i < 92 ? 4 + (i - 80) : 16;
		EXPECT_EQ(opn_eg_rates.row[i], row * 8);
		EXPECT_EQ(opn_eg_rates.shift[i], (i >= 32 && i < 80) ? 11 - (i - 32) / 4 : 0);
	}
}

/* ----- the engine on a bare record ----- */

struct timer_call
{
	int timer, count;
};

struct engine_fixture : ::testing::Test
{
	opn_engine OPN{};
	opn_channel CH[6]{};
	std::vector<timer_call> timers;
	std::vector<int> irqs;

	// Records each request in place of a real timer, so no time passes: the tests call the
	// overflow function themselves. A count of 0 is a stop request.
	static void timer_request(void *param, int timer, int count, int)
	{
		static_cast<engine_fixture *>(param)->timers.push_back({ timer, count });
	}
	static void irq_notify(void *param, int level) { static_cast<engine_fixture *>(param)->irqs.push_back(level); }

	void SetUp() override
	{
		opn_init_tables();
		OPN.type = opn_has_ssg;
		OPN.channels = CH;
		OPN.ST.param = this;
		OPN.ST.clock = 3600000;   // rate 50 kHz at prescaler 72: freq_base 1 exactly
		OPN.ST.rate = 50000;
		OPN.ST.timer_request = timer_request;
		OPN.ST.irq_notify = irq_notify;
		opn_set_prescaler(&OPN, 72, 72, 0);
		opn_irq_mask_set(&OPN.ST, 0x03);
		opn_reset_channels(&OPN.ST, CH, 6);
		// Counting down writes 0xa4-0xa6 before 0xa0-0xa2, the same high-then-low order that
		// frequency() uses for the F-number pair.
		for (int r = 0xb2; r >= 0x30; r--)
		{
			opn_write_reg(&OPN, r, 0);
			opn_write_reg(&OPN, r | 0x100, 0);
		}
	}
	// Register r of operator n (1-4) of channel 1.
	void op_reg(int r, int n, int v) { opn_write_reg(&OPN, r + (const int[]){ 0, 0, 8, 4, 12 }[n], v); }
	// Steps the envelope of a single channel, the first by default. The global counter moves
	// before each step, and neither phase nor LFO advances here.
	void ticks(int n, opn_channel *ch = nullptr)
	{
		for (int i = 0; i < n; i++)
		{
			OPN.eg_counter++;
			opn_advance_eg_channel(&OPN, ch != nullptr ? ch : &CH[0]);
		}
	}
	void frequency(int c, int block, int fnum)
	{
		// Block and the top three F-number bits go first, then the low byte. The refresh then
		// works out the operators' phase steps from them.
		opn_write_reg(&OPN, 0xa4 + c, (block << 3) | (fnum >> 8));
		opn_write_reg(&OPN, 0xa0 + c, fnum & 0xff);
		opn_refresh_channel(&OPN, &CH[c]);
	}
};

TEST_F(engine_fixture, PrescalerTablesAtUnitBase)
{
	EXPECT_EQ(OPN.ST.freq_base, 1.0);
	const uint32_t lfo[8] = { 155344, 217885, 236298, 250406, 270600, 381300, 2097152, 3355443 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(OPN.lfo_steps[i], lfo[i]);
	EXPECT_EQ(OPN.freq_max, 0x800000u);
	EXPECT_EQ(OPN.eg_accum_add, 65536u);
	EXPECT_EQ(OPN.freq_table[100], 100u * 2048);
	for (int k = 0; k < 32; k++)
	{
		EXPECT_EQ(OPN.ST.dt_table[3][k], 64 * opn_detune_steps[3][k]);
		// Row 7 mirrors row 3 with the sign reversed, which is what lets a detune push a phase
		// step below zero.
		EXPECT_EQ(OPN.ST.dt_table[7][k], -64 * opn_detune_steps[3][k]);
	}
}

TEST_F(engine_fixture, PhaseStepsByMultipleAndDetune)
{
	// with DT 0 a phase step is F-number x MUL x 2^(5 + block); MUL 0 halves it
	frequency(0, 4, 0x269);
	// Block 4 makes the factor 2^9: 617 x 512 = 315904. MUL 0 then expects 157952 and MUL 3
	// expects 947712.
	const int32_t one = int32_t(0x269) << 9;
	for (int mul = 0; mul < 16; mul++)
	{
		op_reg(0x30, 1, mul);
		opn_refresh_channel(&OPN, &CH[0]);
		EXPECT_EQ(CH[0].ops[0].incr, mul == 0 ? one / 2 : one * mul) << mul;
	}
	// a negative detune below zero wraps by freq_max
	op_reg(0x30, 1, 0x71);
	// With F-number 0 the detune is all that remains of the step, so the sum is negative and must
	// come out as 0x800000 minus the detune.
	frequency(0, 0, 0);
	EXPECT_EQ(CH[0].ops[0].incr, int32_t(0x800000 - 64 * opn_detune_steps[3][0]));
}

TEST_F(engine_fixture, AttackRates)
{
	// AR 0 never leaves the attack
	op_reg(0x50, 1, 0x00);
	opn_write_mode(&OPN, 0x28, 0x10);
	ticks(5000);
	EXPECT_EQ(CH[0].ops[0].state, OPN_EG_ATTACK);
	EXPECT_EQ(CH[0].ops[0].volume, 1023);

	// rate index 94 or more (AR 31, or AR 30 with a key-scale offset) reaches 0 at once
	const struct
	{
		// The low five bits hold AR and the top two the key scale. The index is 32 + 2 x AR plus
		// the key code shifted right by 3 minus the key scale; block 1 with F-number 0x400 has key
		// code 6.
		int ar_reg, block, fnum;
		bool instant;
	} rows[] = {
		{ 0x1f, 0, 0, true },     // 94 + 0
		{ 0x1e, 0, 0, false },    // 92
		{ 0xde, 1, 0x400, true }, // 92 + kcode 6 >> 0
		{ 0x9e, 1, 0x400, true }, // 92 + 6 >> 1 = 95
		{ 0x1e, 1, 0x400, false },// 92 + 6 >> 3 = 92
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.ar_reg);
		// Key off first, since a key-on is ignored while the operator is still keyed. Volume and
		// state are then forced back so that no row inherits the last one's envelope.
		opn_write_mode(&OPN, 0x28, 0x00);
		CH[0].ops[0].volume = 1023;
		CH[0].ops[0].state = OPN_EG_OFF;
		op_reg(0x50, 1, row.ar_reg);
		frequency(0, row.block, row.fnum);
		opn_write_mode(&OPN, 0x28, 0x10);
		OPN.eg_counter = 0;
		ticks(1);
		EXPECT_EQ(CH[0].ops[0].volume == 0, row.instant) << CH[0].ops[0].volume;
		if (row.instant)
		{
			EXPECT_EQ(CH[0].ops[0].state, OPN_EG_DECAY);
		}
	}
}

TEST_F(engine_fixture, SsgEnvelopeShapes)
{
	// Bit 3 enables the shape, bit 1 alternates and bit 0 holds. 0x0b therefore ends inverted and
	// held, 0x09 held without inversion, and 0x08 repeats.
	const struct
	{
		int ssg;
		uint32_t held_out;   // vol_out while holding, or 0 for the loop
		bool loops;
	} rows[] = { { 0x0b, 0, false }, { 0x09, 1023, false }, { 0x08, 0, true } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.ssg);
		opn_write_mode(&OPN, 0x28, 0x00);
		opn_operator &op = CH[0].ops[0];
		op.state = OPN_EG_OFF;
		op.volume = 1023;
		op_reg(0x50, 1, 0x1f);   // instant attack
		op_reg(0x60, 1, 0x1f);   // fastest decay
		op_reg(0x70, 1, 0x1f);   // fastest sustain rate
		op_reg(0x80, 1, 0x0f);   // SL 0
		op_reg(0x90, 1, row.ssg);
		opn_write_mode(&OPN, 0x28, 0x10);
		int inversions = 0, restarts = 0;
		uint32_t last_inv = op.ssg_inv & 2;
		for (int i = 0; i < 400; i++)
		{
			const uint8_t before = op.state;
			ticks(1);
			// A loop restart shows as a step from sustain straight back to attack within one tick.
			// It begins at 511, not at the full 1023, and clears the phase.
			if (before == OPN_EG_SUSTAIN && op.state == OPN_EG_ATTACK)
			{
				restarts++;
				EXPECT_EQ(op.volume, 511);
				EXPECT_EQ(op.phase, 0u);
			}
			if ((op.ssg_inv & 2) != last_inv)
				inversions++;
			last_inv = op.ssg_inv & 2;
		}
		if (row.loops)
			EXPECT_GT(restarts, 3);
		else
		{
			EXPECT_EQ(restarts, 0);
			EXPECT_EQ(inversions, row.ssg == 0x0b ? 1 : 0);
			// Both holding shapes park the internal volume at 1023. They differ in vol_out alone,
			// where the inversion of 0x0b turns 1023 into 0.
			EXPECT_EQ(op.volume, 1023);
			EXPECT_EQ(op.vol_out, row.held_out);
		}
	}
}

TEST_F(engine_fixture, KeyOnWhileKeyedAndKeyOff)
{
	// AR 20 is slow enough that 30 ticks leave the attack unfinished, so a wrongly repeated key-on
	// would show in the phase marker or the volume.
	op_reg(0x50, 1, 0x14);
	op_reg(0x80, 1, 0x0f);
	frequency(0, 4, 0x269);
	opn_write_mode(&OPN, 0x28, 0x10);
	ticks(30);
	CH[0].ops[0].phase = 12345;
	const int32_t volume = CH[0].ops[0].volume;
	opn_write_mode(&OPN, 0x28, 0x10);
	EXPECT_EQ(CH[0].ops[0].phase, 12345u);
	EXPECT_EQ(CH[0].ops[0].volume, volume);
	EXPECT_EQ(CH[0].ops[0].state, OPN_EG_ATTACK);
	opn_write_mode(&OPN, 0x28, 0x00);
	EXPECT_EQ(CH[0].ops[0].state, OPN_EG_RELEASE);
	EXPECT_EQ(CH[0].ops[0].key, 0u);
	ticks(2000);
	EXPECT_EQ(CH[0].ops[0].state, OPN_EG_OFF);
	EXPECT_EQ(CH[0].ops[0].volume, 1023);
}

TEST_F(engine_fixture, KeyRegisterChannels)
{
	// 0x?3 and 0x?7 reach nothing; without six channels bit 2 is ignored
	for (int v : { 0xf3, 0xf7 })
		opn_write_mode(&OPN, 0x28, v);
	for (const opn_channel &ch : CH)
		for (const opn_operator &op : ch.ops)
			EXPECT_EQ(op.key, 0u);
	// Without six channels the low two bits alone select, so 6 reaches channel index 2. Once
	// opn_has_6ch is set, bit 2 adds 3: 0x85 reaches index 4.
	opn_write_mode(&OPN, 0x28, 0xf6);
	for (const opn_operator &op : CH[2].ops)
		EXPECT_EQ(op.key, 1u);
	// bits 4-7 key operators 1, 2, 3, 4 (storage 0, 2, 1, 3)
	opn_write_mode(&OPN, 0x28, 0x20);
	EXPECT_EQ(CH[0].ops[2].key, 1u);
	EXPECT_EQ(CH[0].ops[0].key + CH[0].ops[1].key + CH[0].ops[3].key, 0u);
	OPN.type |= opn_has_6ch;
	opn_write_mode(&OPN, 0x28, 0x85);
	EXPECT_EQ(CH[4].ops[3].key, 1u);
}

TEST_F(engine_fixture, TimersReloadWithoutTheirFlags)
{
	// Timer A is (0xff << 2) | 2 = 1022, so it runs 1024 - 1022 = 2 units of 72 clocks. Timer B
	// runs 256 - 0xf0 = 16 units, each 16 times longer, and is requested first.
	opn_write_mode(&OPN, 0x24, 0xff);
	opn_write_mode(&OPN, 0x25, 0x02);   // TA 1022
	opn_write_mode(&OPN, 0x26, 0xf0);
	opn_write_mode(&OPN, 0x27, 0x03);   // both running, flags disabled
	ASSERT_EQ(timers.size(), 2u);
	EXPECT_EQ(timers[0].timer, 1);
	EXPECT_EQ(timers[0].count, 16 * 16 * 72);
	EXPECT_EQ(timers[1].count, 2 * 72);
	// a load bit already running restarts nothing
	opn_write_mode(&OPN, 0x27, 0x03);
	EXPECT_EQ(timers.size(), 2u);
	for (int i = 0; i < 3; i++)
		opn_timer_a_over(&OPN.ST);
	// Three overflows add three reload requests, 2 + 3 = 5, yet set no status bit because the flag
	// enable bits are clear.
	EXPECT_EQ(OPN.ST.status, 0);
	EXPECT_EQ(timers.size(), 5u);
	EXPECT_EQ(timers.back().count, 2 * 72);
	// with the flag enabled the overflow raises the line once
	opn_write_mode(&OPN, 0x27, 0x07);
	opn_timer_a_over(&OPN.ST);
	opn_timer_a_over(&OPN.ST);
	EXPECT_EQ(OPN.ST.status, 0x01);
	EXPECT_EQ(irqs, std::vector<int>{ 1 });
	// a flag reset drops it; a clear load bit stops the timer with a zero count
	opn_write_mode(&OPN, 0x27, 0x12);
	EXPECT_EQ(irqs, (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(timers.back().timer, 0);
	EXPECT_EQ(timers.back().count, 0);
	EXPECT_EQ(OPN.ST.TAC, 0);
}

TEST_F(engine_fixture, PrescalerSelection)
{
	const struct
	{
		std::vector<int> events;
		int scale;
	} rows[] = { { { 0 }, 72 }, { { 0x2d, 0x2e }, 36 }, { { 0x2f, 0x2e }, 24 }, { { 0x2d, 0x2e, 0 }, 72 }, { { 0x2f }, 24 } };
	// The result depends on the order of writes: 0x2e gives 36 after 0x2d but leaves 24 after
	// 0x2f, and event 0 restores 72. Each row starts from that reset.
	for (const auto &row : rows)
	{
		opn_prescaler_write(&OPN, 0, 1);
		for (int e : row.events)
			opn_prescaler_write(&OPN, e, 1);
		EXPECT_EQ(OPN.ST.timer_scale, row.scale);
		EXPECT_DOUBLE_EQ(OPN.ST.freq_base, 72.0 / row.scale);
	}
}

TEST_F(engine_fixture, CsmKeysOnlyTheOffOperators)
{
	opn_write_mode(&OPN, 0x28, 0x12);   // channel 3, operator 1 held
	CH[2].ops[0].phase = 777;
	for (opn_operator &op : CH[2].ops)
		op.phase = 777;
	// Operators not already keyed are keyed on and off in one call: their phase restarts and they
	// are left in release. The held operator keeps its phase and its attack.
	opn_csm_key_control(&CH[2]);
	EXPECT_EQ(CH[2].ops[0].state, OPN_EG_ATTACK);
	EXPECT_EQ(CH[2].ops[0].phase, 777u);
	for (int j = 1; j < 4; j++)
	{
		EXPECT_EQ(CH[2].ops[j].state, OPN_EG_RELEASE);
		EXPECT_EQ(CH[2].ops[j].phase, 0u);
		EXPECT_EQ(CH[2].ops[j].key, 0u);
	}
	for (const opn_operator &op : CH[1].ops)
		EXPECT_EQ(op.state, OPN_EG_OFF);
}

TEST_F(engine_fixture, LfoTriangle)
{
	OPN.type |= opn_has_lfo_pan;
	opn_write_mode(&OPN, 0x22, 0x0f);
	// This is 2^24 / 5 rounded down, the fastest of the eight rates. The 700 calls are enough for
	// the AM output to reach its peak of 126.
	EXPECT_EQ(OPN.lfo_step, 3355443u);
	uint32_t peak = 0;
	for (int i = 0; i < 700; i++)
	{
		opn_advance_lfo(&OPN);
		peak = std::max(peak, OPN.lfo_am_out);
		ASSERT_LE(OPN.lfo_pm_out, 31u);
	}
	EXPECT_EQ(peak, 126u);
	// Same rate with the enable bit 3 clear: a single advance must bring both outputs to 0.
	opn_write_mode(&OPN, 0x22, 0x07);
	opn_advance_lfo(&OPN);
	EXPECT_EQ(OPN.lfo_am_out + OPN.lfo_pm_out, 0u);
}

/* ----- ADPCM-A ----- */

struct adpcma_fixture : ::testing::Test
{
	std::unique_ptr<YM2610> chip = std::make_unique<YM2610>();
	std::vector<uint8_t> rom = std::vector<uint8_t>(0x400, 0x00);

	void SetUp() override
	{
		opn_init_tables();
		std::memset(chip.get(), 0, sizeof(YM2610));
		chip->OPN.type = opn_is_2610;
		chip->OPN.ST.freq_base = 1.0;
		chip->adpcma_rom = rom.data();
		chip->adpcma_rom_size = uint32_t(rom.size());
		for (int c = 0; c < 6; c++)
		{
			// The memset leaves these pointers null, so every channel needs a slot to write its
			// output to. The mask is the bit a channel sets in the end-of-sample status.
			chip->adpcm[c].output_slot = &chip->adpcma_out[3];
			chip->adpcm[c].flag_mask = uint8_t(1 << c);
		}
	}
};

TEST_F(adpcma_fixture, EndRegistersZeroStopAtByte255)
{
	for (int r : { 0x10, 0x18, 0x20, 0x28 })
		adpcma_write(chip.get(), r, 0);
	// Addresses count 256-byte blocks, and the end register names the last block inclusively:
	// block 0 ends at byte 0x00ff.
	EXPECT_EQ(chip->adpcm[0].end_addr, 0x00ffu);
	adpcma_write(chip.get(), 0x00, 0x01);
	ASSERT_EQ(chip->adpcm[0].flag, 1);
	int samples = 0;
	while (chip->adpcm[0].flag && samples < 10000)
	{
		adpcma_calc_channel(chip.get(), 0);
		samples++;
	}
	EXPECT_EQ(chip->adpcm[0].now_addr, 510u);   // nibbles of bytes 0x00-0xFE
	EXPECT_EQ(chip->adpcm_arrivedEndAddress, 0x01);
	// a nibble per 65536 / 21845 samples: the 511th step finds the end
	EXPECT_EQ(samples, (511 * 65536 + 21844) / 21845);
}

TEST_F(adpcma_fixture, AccumulatorWrapAndLevels)
{
	// A sum outside 0 to 2047 keeps its low 12 bits and has all higher bits set. 2100 becomes 2100
	// - 4096 = -1996; 5000 has low bits 904, giving 904 - 4096 = -3192; -3000 is unchanged. Bit 3
	// of the nibble is the sign.
	const struct
	{
		int32_t acc;
		int step_index, nibble;
		int32_t expect;
	} rows[] = {
		{ 2000, 16, 5, -1996 },    // + 73 x 11 / 8 = 100
		{ 2090, 48, 7, -3192 },    // + 1552 x 15 / 8 = 2910: 5000
		{ -2900, 16, 5 + 8, -3000 },
		{ 1400, 16, 5, 1500 },
	};
	adpcma_channel &ch = chip->adpcm[0];
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.expect);
		rom[0] = uint8_t(row.nibble << 4);
		ch.adpcm_acc = row.acc;
		ch.adpcm_step = row.step_index * 16;
		ch.now_addr = 0;
		// One below the carry, so a step of 1 decodes exactly one nibble. Address 0 reads the high
		// half of byte 0, hence the shift by 4 above.
		ch.now_step = 0xffff;
		ch.step = 1;
		ch.end_addr = 0x100;
		ch.flag = 1;
		adpcma_calc_channel(chip.get(), 0);
		EXPECT_EQ(ch.adpcm_acc, row.expect);
	}
	// total level 0x3F and instrument level 0x1F: attenuation 0
	const struct
	{
		// The attenuation is (0x3f - tl) + (0x1f - il). Row two has 31 + 31 = 62: multiplier 15 -
		// (62 & 7) = 9, shift 1 + (62 >> 3) = 8. From 63 up both are 0, which is silence, as the
		// last row shows at exactly 63.
		int tl, il, mul, shift;
	} levels[] = { { 0x3f, 0x1f, 15, 1 }, { 0x3f - 31, 0x1f - 31, 9, 8 }, { 0, 0, 0, 0 }, { 0x3f - 32, 0x1f - 31, 0, 0 } };
	for (const auto &l : levels)
	{
		SCOPED_TRACE(l.tl);
		adpcma_write(chip.get(), 0x01, l.tl);
		adpcma_write(chip.get(), 0x08, 0xc0 | l.il);
		EXPECT_EQ(ch.level_mul, l.mul);
		EXPECT_EQ(ch.level_shift, l.shift);
	}
	// step index bounds
	EXPECT_EQ(adpcma_step_sizes[0], 16);
	EXPECT_EQ(adpcma_step_sizes[48], 1552);
}

TEST_F(adpcma_fixture, KeyOnChecksAndDump)
{
	chip->adpcma_rom_size = 0x100;
	adpcma_write(chip.get(), 0x11, 0x02);   // start 0x200 > the ROM
	adpcma_write(chip.get(), 0x00, 0x02);
	EXPECT_EQ(chip->adpcm[1].flag, 0);
	adpcma_write(chip.get(), 0x11, 0x00);
	adpcma_write(chip.get(), 0x29, 0x08);   // end beyond the ROM: plays, reads past it give 0
	adpcma_write(chip.get(), 0x00, 0x02);
	EXPECT_EQ(chip->adpcm[1].flag, 1);
	// 3000 samples advance about 1000 nibbles, or 500 bytes, well past the 0x100 bytes of ROM but
	// far short of the end address 0x800ff, so the channel must still be playing.
	for (int i = 0; i < 3000; i++)
		adpcma_calc_channel(chip.get(), 1);
	EXPECT_EQ(chip->adpcm[1].flag, 1);
	// With bit 7 set the same register stops the channels named in its low bits instead of
	// starting them.
	adpcma_write(chip.get(), 0x00, 0x82);
	EXPECT_EQ(chip->adpcm[1].flag, 0);
	chip->adpcma_rom = nullptr;
	adpcma_write(chip.get(), 0x00, 0x02);
	EXPECT_EQ(chip->adpcm[1].flag, 0);
}

} // namespace
