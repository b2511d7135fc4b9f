// The OPL engine driven directly: the envelope's fastest attack, note
// select, the noise register's period, the rhythm keys, the Y8950's
// Delta-T flags and ports, and a note of each waveform and each drum
// against a model of the operator path and the envelope written here.
#include "chiptest.h"

#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/2413intf.h"
#include "emu/sound/fmopl.h"

#include <cmath>

namespace {

// A device to own chips made by hand; its own save items differ from the
// OPL engine's.
MCONFIG_START(opl_host)
	MCONFIG_SOUND_ADD("host", SOUND_YM2413, 3579545)
	MCONFIG_SOUND_ADD("host2", SOUND_YM2413, 3579545)
MCONFIG_END

struct OplEngineTest : chip_test
{
	void SetUp() override { start(opl_host); }
	// clock / 72 / rate = freqbase
	opl_chip *make(opl_chip *(*init)(running_device *, int, int), int clock = 3579545, int rate = 3579545 / 72,
	               const char *host = "host")
	{
		// The chip is built on a machine that has already started, so registration of save items
		// is opened just around the init call and closed again before returning.
		running_machine *machine = run->tm;
		state_set_registration_allowed(machine, 1);
		opl_chip *chip = init(device(host), clock, rate);
		state_set_registration_allowed(machine, 0);
		return chip;
	}
	// Port 0 latches the register number and port 1 writes its data. The latch outlives the call,
	// so a later read of port 1 uses the register written last.
	static void write(opl_chip *chip, int reg, int value)
	{
		opl_chip_write(chip, 0, reg);
		opl_chip_write(chip, 1, value);
	}
	static std::vector<int32_t> render(opl_chip *chip, int count)
	{
		// The chip keeps its state between calls, so rendering 1 sample and then 5000 continues
		// the same notes.
		std::vector<int32_t> out(static_cast<size_t>(count));
		opl_chip_update(chip, out.data(), count);
		return out;
	}
};

TEST_F(OplEngineTest, TheAttackRateAndKeyScaleRate)
{
	opl_chip *chip = make(ym3812_chip_init);
	struct row { int ksr_bit, ar, block; int32_t after_one_tick; uint8_t state; };
	// With fnum 0x140 the key code is twice the block. AR 15 gives base 16 + 60 = 76; block 7 with
	// key scaling adds 14, making 90. From 511 a step of 8 adds (-512 * 8) >> 3 = -512, which goes
	// below 0 and is clamped, while a step of 4 adds -256 and leaves 255.
	const row rows[] = {
		{ 0x10, 15, 7, 0, OPL_EG_DECAY },     // rate index 90: one tick from 511 to 0
		{ 0x00, 15, 0, 255, OPL_EG_ATTACK },  // rate index 76: step 4, halfway
		{ 0x10, 0, 7, 511, OPL_EG_ATTACK },   // AR 0 never moves
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.ar * 100 + r.ksr_bit + r.block);
		// The reset returns the volume to 511 and drops the previous row's key, so each row's
		// key-on starts a new attack.
		opl_chip_reset(chip);
		write(chip, 0x23, r.ksr_bit | 0x21);   // channel 0 carrier
		write(chip, 0x63, r.ar << 4);
		write(chip, 0xa0, 0x40);
		write(chip, 0xb0, 0x20 | (r.block << 2) | 1);
		// This is a reference into the live chip, so the checks after render see the updated
		// envelope.
		const opl_slot &car = chip->channels[0].SLOT[1];
		EXPECT_EQ(car.volume, 511);
		render(chip, 1);   // one envelope tick a sample at clock / 72
		EXPECT_EQ(car.volume, r.after_one_tick);
		EXPECT_EQ(car.state, r.state);
	}
}

TEST_F(OplEngineTest, NoteSelectChoosesTheKeyCodeBit)
{
	opl_chip *chip = make(ym3812_chip_init);
	struct row { int mode, fnum; uint8_t kcode; };
	// Block 3 contributes 6 and one fnum bit is the lowest bit of the key code: bit 9 with mode
	// 0x00, bit 8 with 0x40. The fnums 0x200 and 0x100 each set just one of the two, so choosing
	// the wrong bit fails in all four rows.
	const row rows[] = { { 0x00, 0x200, 7 }, { 0x00, 0x100, 6 }, { 0x40, 0x200, 6 }, { 0x40, 0x100, 7 } };
	for (const row &r : rows)
	{
		write(chip, 0x08, r.mode);
		write(chip, 0xa0, 0x00);
		write(chip, 0xb0, 0x00);   // a change, so the next write recomputes
		write(chip, 0xb0, (3 << 2) | (r.fnum >> 8));
		EXPECT_EQ(chip->channels[0].kcode, r.kcode) << r.mode << " " << r.fnum;
	}
}

TEST_F(OplEngineTest, TheNoiseRegisterRepeatsAfter2To23Minus1Shifts)
{
	// 8,388,607 = 47 x 178,481: 47 shifts a sample reach it after 178,481
	// samples, one shift a sample rules out the period 178,481
	opl_chip *fast = make(ym3526_chip_init, 72 * 47 * 1000, 1000);
	// The second chip sits on its own host, which keeps the two sets of save items under different
	// devices.
	opl_chip *slow = make(ym3526_chip_init, 72 * 1000, 1000, "host2");
	ASSERT_EQ(fast->noise_rng, 1u);
	bool early = false, zero = false;
	for (int k = 1; k <= 178481; k++)
	{
		render(fast, 1);
		render(slow, 1);
		// A register of 0 would stay 0 for good, since shifting and the conditional XOR both need
		// a set bit to change anything.
		zero |= fast->noise_rng == 0;
		// The last sample is left out because the fast chip must be back at 1 exactly there. A
		// period of 47 would show here as a 1 after the fast chip's first sample.
		early |= k < 178481 && (fast->noise_rng == 1 || slow->noise_rng == 1);
	}
	EXPECT_FALSE(zero);
	EXPECT_FALSE(early);
	EXPECT_EQ(fast->noise_rng, 1u);
	// The slow chip has made 178,481 shifts by now, so a 1 here would mean that this shorter
	// divisor is the period.
	EXPECT_NE(slow->noise_rng, 1u);
}

TEST_F(OplEngineTest, RhythmModeKeysTheDocumentedSlots)
{
	opl_chip *chip = make(ym3812_chip_init);
	struct row { int bit; int slots[2]; };
	// Slots count two to a channel, so slot s is operator s & 1 of channel s / 2: 15 is the second
	// operator of channel 7. The -1 matches no slot.
	const row rows[] = { { 0x10, { 12, 13 } }, { 0x08, { 15, -1 } }, { 0x04, { 16, -1 } }, { 0x02, { 17, -1 } }, { 0x01, { 14, -1 } } };
	for (const row &r : rows)
	{
		write(chip, 0xbd, 0x20 | r.bit);
		// All 18 slots are checked, so the test also fails if the drum of the previous row stays
		// keyed when its bit is cleared.
		for (int s = 0; s < 18; s++)
		{
			const bool want = s == r.slots[0] || s == r.slots[1];
			EXPECT_EQ(chip->channels[s / 2].SLOT[s & 1].key, want ? 2u : 0u) << r.bit << " slot " << s;
		}
	}
	// out of rhythm mode the drum bits key nothing
	write(chip, 0xbd, 0x1f);
	for (int s = 12; s < 18; s++)
		EXPECT_EQ(chip->channels[s / 2].SLOT[s & 1].key, 0u);
}

TEST_F(OplEngineTest, TheY8950DeltaTFlagsAndItsPorts)
{
	opl_chip *chip = make(y8950_chip_init);
	std::vector<uint8_t> memory(0x2000, 0x77);
	y8950_chip_set_delta_t_memory(chip, memory.data(), uint32_t(memory.size()));
	int irq = 0;
	// The handler copies the line's state into irq through the pointer passed with it, so irq
	// always shows the last level reported.
	opl_chip_set_irq_handler(chip, [](void *p, int state) { *static_cast<int *>(p) = state; }, &irq);
	write(chip, 0x04, 0x80);   // buffer ready stays from the reset
	EXPECT_EQ(y8950_chip_read(chip, 0) & 0x18, 0x08);
	write(chip, 0x04, 0x08);   // mask buffer ready
	EXPECT_EQ(irq, 0);

	// play from memory to the stop address: the end-of-sample flag and IRQ
	write(chip, 0x09, 0);
	write(chip, 0x0a, 0);
	write(chip, 0x0b, 0);
	write(chip, 0x0c, 0);
	// A step of 0xffff advances almost one ADPCM nibble a sample, so the block between the equal
	// start and stop addresses ends well within the 200 samples rendered below.
	write(chip, 0x10, 0xff);
	write(chip, 0x11, 0xff);
	write(chip, 0x12, 0xff);
	write(chip, 0x07, 0xa0);
	EXPECT_EQ(y8950_chip_read(chip, 0) & 0x01, 0x01);   // busy
	const std::vector<int32_t> out = render(chip, 200);
	EXPECT_NE(*std::max_element(out.begin(), out.end()), 0);
	// 0x90 is the interrupt bit 0x80 plus end of sample 0x10. Busy 0x01 has dropped, and buffer
	// ready 0x08 is absent because it was masked above.
	EXPECT_EQ(y8950_chip_read(chip, 0), 0x90);
	EXPECT_EQ(irq, 1);
	write(chip, 0x04, 0x80);
	EXPECT_EQ(irq, 0);

	// CPU-fed playback: a byte taken raises buffer ready
	write(chip, 0x04, 0x10);
	write(chip, 0x04, 0x80);
	// Bit 0x80 starts playback; without the 0x20 used earlier, the data comes from register 0x0f
	// instead of memory.
	write(chip, 0x07, 0x80);
	write(chip, 0x0f, 0x12);
	render(chip, 8);
	EXPECT_EQ(y8950_chip_read(chip, 0) & 0x88, 0x88);

	// the ports without routines
	run->tm.clear_log();
	opl_chip_write(chip, 0, 0x05);
	EXPECT_EQ(y8950_chip_read(chip, 1), 0);
	opl_chip_write(chip, 0, 0x19);
	EXPECT_EQ(y8950_chip_read(chip, 1), 0);
	opl_chip_write(chip, 0, 0x1a);
	EXPECT_EQ(y8950_chip_read(chip, 1), 0x80);
	EXPECT_NE(run->tm.log_text().find("Y8950: read unmapped KEYBOARD port\n"), std::string::npos);
	EXPECT_NE(run->tm.log_text().find("Y8950:read unmapped I/O port\n"), std::string::npos);
	// with routines: the I/O write sees only output bits
	static uint8_t written;
	// The handlers are plain function pointers, so these lambdas cannot capture; that is why the
	// byte written goes to a static variable.
	y8950_chip_set_port_handler(chip, [](void *, uint8_t v) { written = v; }, [](void *) -> uint8_t { return 0x5a; }, nullptr);
	y8950_chip_set_keyboard_handler(chip, nullptr, [](void *) -> uint8_t { return 0x3c; }, nullptr);
	// The direction register makes bits 0 and 1 outputs, so writing 0xff reaches the handler as
	// 0xff & 0x03 = 0x03. The read further down returns the handler's 0x5a whole, with no
	// direction mask.
	write(chip, 0x18, 0x03);
	write(chip, 0x19, 0xff);
	EXPECT_EQ(written, 0x03);
	EXPECT_EQ(y8950_chip_read(chip, 1), 0x5a);
	opl_chip_write(chip, 0, 0x05);
	EXPECT_EQ(y8950_chip_read(chip, 1), 0x3c);
}

TEST_F(OplEngineTest, WaveSelectAndSaturation)
{
	opl_chip *chip = make(ym3812_chip_init);
	write(chip, 0xe3, 2);   // ignored while waveform select is off
	EXPECT_EQ(chip->channels[0].SLOT[1].wavetable, 0);
	write(chip, 0x01, 0x20);
	write(chip, 0xe3, 2);
	write(chip, 0x01, 0x00);   // a chosen waveform stays
	// The field holds an offset into the sine table, 1024 entries to a waveform, not the
	// waveform's number.
	EXPECT_EQ(chip->channels[0].SLOT[1].wavetable, 2 * 1024);
	opl_chip *ym3526 = make(ym3526_chip_init, 3579545, 3579545 / 72, "host2");
	write(ym3526, 0x01, 0x20);
	write(ym3526, 0xe3, 2);
	EXPECT_EQ(ym3526->channels[0].SLOT[1].wavetable, 0);
	EXPECT_EQ(ym3526_chip_read(ym3526, 0), 0x06);
	EXPECT_EQ(y8950_chip_read(ym3526, 0), 0x00);

	// nine channels, both operators to the output at full level: clipped
	for (int c = 0; c < 9; c++)
	{
		// Operator registers come in banks of 8 with three channels each, and a channel's second
		// operator is 3 further on: channel 4 has offsets 9 and 12.
		const int op = (c / 3) * 8 + c % 3;
		for (int k : { 0, 3 })
		{
			write(chip, 0x20 + op + k, 0x21);
			write(chip, 0x40 + op + k, 0x00);
			write(chip, 0x60 + op + k, 0xf0);
			write(chip, 0xe0 + op + k, 0);
		}
		write(chip, 0xc0 + c, 0x01);
		write(chip, 0xa0 + c, 0x00);
		// Fnum 0x200 in block 0 advances half a table entry a sample, so a sine takes 2048
		// samples. The 2000 rendered cover both its peaks, and all channels are keyed before any
		// sample runs, so they stay in phase and their sum exceeds both limits.
		write(chip, 0xb0 + c, 0x22);
	}
	const std::vector<int32_t> out = render(chip, 2000);
	EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
	EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32768);
}

// ---- the model: one operator's envelope and output, from the tables ----

struct model_slot
{
	// mul is twice the frequency multiple, so that the register value 0, a half, can be held as 1.
	// volume is attenuation: 0 is loudest and 511 silent.
	int ar = 0, dr = 0, sl = 0, rr = 0, mul = 2, tl = 0, wave = 0, ksr_bit = 0;
	bool sustained = true;
	int32_t volume = 511;
	int state = 0;   // 0 off, 1 release, 2 sustain, 3 decay, 4 attack
	uint32_t cnt = 0, incr = 0;
	int kcode = 0;

	// Turns a base rate into a row of increments and the number of low counter bits that must be 0
	// for a step. AR 11 at key code 8 without key scaling gives 60 + 2 = 62, hence shift 1 and row
	// 2. A base of 0 selects the all-zero row, so the envelope never moves.
	void rate(int base, int *shift, int *row) const
	{
		const int i = base ? base + (kcode >> (ksr_bit ? 0 : 2)) : 0;
		if (i < 16) { *shift = 0; *row = 14; return; }
		const int r = (i - 16) >> 2, s = (i - 16) & 3;
		*shift = r <= 11 ? 12 - r : 0;
		*row = i >= 80 ? 12 : r <= 12 ? s : r == 13 ? 4 + s : r == 14 ? 8 + s : 12;
	}
	void tick(uint32_t eg_cnt)
	{
		static const uint8_t inc[15][8] = { { 0, 1, 0, 1, 0, 1, 0, 1 }, { 0, 1, 0, 1, 1, 1, 0, 1 }, { 0, 1, 1, 1, 0, 1, 1, 1 },
			{ 0, 1, 1, 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1, 1, 1, 1 }, { 1, 1, 1, 2, 1, 1, 1, 2 }, { 1, 2, 1, 2, 1, 2, 1, 2 },
			{ 1, 2, 2, 2, 1, 2, 2, 2 }, { 2, 2, 2, 2, 2, 2, 2, 2 }, { 2, 2, 2, 4, 2, 2, 2, 4 }, { 2, 4, 2, 4, 2, 4, 2, 4 },
			{ 2, 4, 4, 4, 2, 4, 4, 4 }, { 4, 4, 4, 4, 4, 4, 4, 4 }, { 8, 8, 8, 8, 8, 8, 8, 8 }, { 0, 0, 0, 0, 0, 0, 0, 0 } };
		int shift, row;
		// Returns -1 when no step is due, so the state's limits are not tested on that tick; a due
		// step may still be 0. Attack rates from 78 up use the row of eights, which finishes the
		// attack in one tick.
		auto step = [&](int base) {
			rate(base, &shift, &row);
			if (state == 4 && base && base + (kcode >> (ksr_bit ? 0 : 2)) >= 78) { shift = 0; row = 13; }
			return (eg_cnt & ((1u << shift) - 1)) == 0 ? int(inc[row][(eg_cnt >> shift) & 7]) : -1;
		};
		int s;
		switch (state)
		{
			// ~volume is -(volume + 1), so the attack slows as it nears 0: with a step of 1, 511
			// falls by 64 to 447. This relies on the right shift of a negative number keeping its
			// sign.
			case 4: if ((s = step(ar ? 16 + 4 * ar : 0)) >= 0) { volume += (~volume * s) >> 3; if (volume <= 0) { volume = 0; state = 3; } } break;
			case 3: if ((s = step(dr ? 16 + 4 * dr : 0)) >= 0) { volume += s; if (volume >= (sl == 15 ? 496 : 16 * sl)) state = 2; } break;
			// A sound without the sustain bit keeps fading at the release rate while still keyed,
			// and holds at 511 without changing state.
			case 2: if (!sustained && (s = step(rr ? 16 + 4 * rr : 0)) >= 0) { volume = std::min(511, volume + s); } break;
			case 1: if ((s = step(rr ? 16 + 4 * rr : 0)) >= 0) { volume += s; if (volume > 510) { volume = 511; state = 0; } } break;
			default: break;
		}
	}
	int32_t out(uint32_t index) const
	{
		// Attenuations add because the tables are logarithmic. 384 * 16 = 6144 is the table's
		// limit, so larger sums are silent and must not index it. Masking the index also wraps
		// negative modulation correctly.
		const uint32_t env = uint32_t(tl * 4 + volume);
		if (env >= 384)
			return 0;
		const uint32_t p = env * 16 + opl_sin_table()[wave * 1024 + (index & 0x3ff)];
		return p >= 6144 ? 0 : opl_tl_table()[p];
	}
	void program(opl_chip *chip, int op) const
	{
		OplEngineTest::write(chip, 0x20 + op, (sustained ? 0x20 : 0) | ksr_bit | (mul == 1 ? 0 : mul / 2));
		OplEngineTest::write(chip, 0x40 + op, tl);
		OplEngineTest::write(chip, 0x60 + op, ar << 4 | dr);
		OplEngineTest::write(chip, 0x80 + op, sl << 4 | rr);
		OplEngineTest::write(chip, 0xe0 + op, wave);
	}
	// The phase restarts but the volume does not, so the attack begins from wherever the envelope
	// stands.
	void key(uint32_t fc, int kc)
	{
		kcode = kc;
		incr = fc * uint32_t(mul);
		cnt = 0;
		state = 4;
	}
};

// fnum, block at freqbase 1
uint32_t model_fc(uint32_t fnum, uint32_t block)
{
	// The result is 16.16 fixed point before the multiple. Fnum 453 in block 4 gives 453 * 4096 >>
	// 3 = 231,936, and with mul 2 about 7.08 table entries a sample.
	return uint32_t(fnum * 64 * 1.0 * 64) >> (7 - block);
}

TEST_F(OplEngineTest, ANoteOfEachWaveformMatchesTheModel)
{
	// This clock makes freqbase exactly 1, so the model needs no fractional steps: one envelope
	// tick and one noise shift go with each sample.
	opl_chip *chip = make(ym3812_chip_init, 72 * 1000 * 49, 1000 * 49);
	for (int wave = 0; wave < 4; wave++)
	{
		SCOPED_TRACE(wave);
		opl_chip_reset(chip);
		write(chip, 0x01, 0x20);
		model_slot m, c;
		m.ar = 11; m.dr = 3; m.sl = 4; m.rr = 5; m.mul = 2; m.tl = 12; m.wave = wave;
		// The carrier takes the next waveform round, so over the four passes each waveform is used
		// in both operators.
		c.ar = 13; c.dr = 2; c.sl = 2; c.rr = 6; c.mul = 4; c.tl = 2; c.wave = (wave + 1) & 3; c.sustained = false;
		m.program(chip, 0x00);
		c.program(chip, 0x03);
		write(chip, 0xc0, 3 << 1);   // feedback 3, FM
		const uint32_t fnum = 0x1c5, block = 4;
		write(chip, 0xa0, fnum & 0xff);
		write(chip, 0xb0, 0x20 | block << 2 | fnum >> 8);
		const std::vector<int32_t> got = render(chip, 6000);

		const int kc = int(block << 1 | ((fnum >> 9) & 1));
		m.key(model_fc(fnum, block), kc);
		c.key(model_fc(fnum, block), kc);
		int32_t op1[2] = { 0, 0 };
		uint32_t eg_cnt = 0;
		std::vector<int32_t> want;
		for (int n = 0; n < 6000; n++)
		{
			// Feedback uses the modulator's last two outputs, and the carrier is modulated by the
			// previous one, not by the one computed just below. Moving these lines would shift the
			// modulation by a sample.
			const int32_t sum = op1[0] + op1[1];
			op1[0] = op1[1];
			const int32_t pm = op1[0];
			// The sum is shifted up by 10 and the total down by 16, so a sum of 640 moves the
			// phase by 10 entries. The left shift is done unsigned and the right shift signed to
			// keep negative sums correct.
			op1[1] = m.out(uint32_t(int32_t((m.cnt & 0xffff0000u) + (uint32_t(sum) << (3 + 7))) >> 16));
			want.push_back(c.out((c.cnt >> 16) + uint32_t(pm)));
			// The envelope and phase advance after the output, so the first sample is taken at
			// volume 511 and phase 0, and the first tick sees a count of 1.
			eg_cnt++;
			m.tick(eg_cnt);
			c.tick(eg_cnt);
			m.cnt += m.incr;
			c.cnt += c.incr;
		}
		EXPECT_EQ(got, want);
		// Guards against a match of two silent outputs late in the note.
		EXPECT_GT(*std::max_element(got.begin() + 3000, got.end()), 200);
	}
}

TEST_F(OplEngineTest, EachDrumMatchesTheModel)
{
	opl_chip *chip = make(ym3812_chip_init, 72 * 1000 * 49, 1000 * 49);
	// the drum slots: bass drum 12/13, high hat 14, snare 15, tom 16, cymbal 17
	const int ops[6] = { 0x10, 0x13, 0x11, 0x14, 0x12, 0x15 };
	struct drum { int bit; int slots[2]; };
	// The slots here are indices into ops and s, not chip slot numbers: index 2 is the high hat,
	// chip slot 14.
	const drum drums[] = { { 0x10, { 0, 1 } }, { 0x01, { 2, -1 } }, { 0x08, { 3, -1 } }, { 0x04, { 4, -1 } }, { 0x02, { 5, -1 } } };
	for (const drum &d : drums)
	{
		SCOPED_TRACE(d.bit);
		opl_chip_reset(chip);
		for (opl_channel &ch : chip->channels)   // a reset keeps the phases
			for (opl_slot &sl : ch.SLOT)
				sl.Cnt = 0;
		model_slot s[6];
		for (int i = 0; i < 6; i++)
		{
			s[i].ar = 14; s[i].dr = 5 + (i & 1); s[i].sl = 3; s[i].rr = 4; s[i].mul = 2 + 2 * (i & 1); s[i].tl = 4 + i;
			s[i].sustained = false;
			s[i].program(chip, ops[i]);
		}
		write(chip, 0xc6, 2 << 1);   // bass drum: feedback 2, FM
		const uint32_t fnum[3] = { 0x156, 0x2a1, 0x1f0 }, block[3] = { 3, 4, 5 };
		for (int c = 0; c < 3; c++)
		{
			// The key bit 0x20 is left out of the 0xb6 to 0xb8 writes, so the notes are keyed
			// through 0xbd alone.
			write(chip, 0xa6 + c, fnum[c] & 0xff);
			write(chip, 0xb6 + c, block[c] << 2 | fnum[c] >> 8);
		}
		write(chip, 0xbd, 0x20);
		// One sample runs with rhythm on and no drum keyed. The model accounts for it by starting
		// with the envelope count at 1, each phase one step on and the noise register shifted
		// once.
		render(chip, 1);
		write(chip, 0xbd, 0x20 | d.bit);
		const std::vector<int32_t> got = render(chip, 5000);

		// the model: every drum slot's phase runs, keyed or not
		uint32_t eg_cnt = 1;
		for (int i = 0; i < 6; i++)
		{
			const int c = i / 2;
			s[i].kcode = int(block[c] << 1 | ((fnum[c] >> 9) & 1));
			s[i].incr = model_fc(fnum[c], block[c]) * uint32_t(s[i].mul);
			s[i].cnt = s[i].incr;   // one sample has run
		}
		// key multiplies by mul itself, so the increment is divided by it first. It also sets the
		// phase back to 0, while slots not keyed keep the step already taken.
		for (int slot : d.slots)
			if (slot >= 0)
				s[slot].key(s[slot].incr / uint32_t(s[slot].mul), s[slot].kcode);
		uint32_t rng = 1;
		// one sample of noise has run
		if (rng & 1) rng ^= 0x800302;
		rng >>= 1;
		int32_t op1[2] = { 0, 0 };
		std::vector<int32_t> want;
		for (int n = 0; n < 5000; n++)
		{
			int32_t out = 0;
			const int32_t sum = op1[0] + op1[1];
			op1[0] = op1[1];
			const int32_t pm = op1[0];
			op1[1] = s[0].out(uint32_t(int32_t((s[0].cnt & 0xffff0000u) + (uint32_t(sum) << (2 + 7))) >> 16));
			// Drum outputs are doubled in the mix, here and for the other four.
			out += s[1].out((s[1].cnt >> 16) + uint32_t(pm)) * 2;
			// The high hat, snare and cymbal take their phase from bits of the high hat's and
			// cymbal's counters, even when those slots are not keyed, so all six counters have to
			// run.
			const uint32_t c7 = s[2].cnt >> 16, c8 = s[5].cnt >> 16, nb = rng & 1;
			auto bit = [](uint32_t v, int k) { return (v >> k) & 1; };
			const uint32_t res1 = (bit(c7, 2) ^ bit(c7, 7)) | bit(c7, 3), res2 = bit(c8, 3) ^ bit(c8, 5);
			// The phase jumps between four fixed table positions: 0x234 or 0xd0 without noise,
			// which a noise bit of 1 turns into 0x2d0 or 0x34.
			uint32_t hh = res2 ? 0x234 : res1 ? 0x234 : 0xd0;
			if (nb) hh = (hh & 0x200) ? 0x2d0 : 0x34;
			out += s[2].out(hh) * 2;
			// Bit 8 of the high hat's phase picks 0x200 or 0x100, and noise flips 0x100 in it,
			// giving 0x300 or 0.
			out += s[3].out((bit(c7, 8) ? 0x200 : 0x100) ^ (nb ? 0x100 : 0)) * 2;
			out += s[4].out(s[4].cnt >> 16) * 2;
			out += s[5].out(res2 || res1 ? 0x300 : 0x100) * 2;
			want.push_back(out);
			eg_cnt++;
			for (model_slot &m : s)
			{
				m.tick(eg_cnt);
				m.cnt += m.incr;
			}
			// The noise shifts after the sample is mixed, so the drums of one sample share the
			// same noise bit.
			if (rng & 1) rng ^= 0x800302;
			rng >>= 1;
		}
		EXPECT_EQ(got, want);
		EXPECT_GT(*std::max_element(got.begin(), got.end()), 100);
	}
}

} // namespace
