// The YM3812 device: its reads, the timers and the IRQ line, CSM key-on,
// two chips generated alternately, and a save state mid-note.
#include "chiptest.h"

#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/3812intf.h"
#include "emu/sound/fmopl.h"

namespace {

// The tests write registers through an address/data helper, let the scheduler or a sample runner
// advance time, and compare status bytes, slot states or rendered samples with expected values.
// The IRQ handler has no object to write to, so it appends each level to this file-level list,
// which the fixture empties before every test. Register setup is shared by the rendering tests,
// which compare whole runs of samples with each other instead of with stored data.
std::vector<int> irq_levels;
void irq_handler(running_device *, int level)
{
	irq_levels.push_back(level);
}
const ym3812_interface with_irq = { irq_handler };

// Only the first chip gets the handler, so every entry in irq_levels comes from "opl".
MCONFIG_START(opl2_pair)
	MCONFIG_SOUND_ADD("opl", SOUND_YM3812, 3579545)
	MCONFIG_SOUND_CONFIG(with_irq)
	MCONFIG_SOUND_ADD("opl2", SOUND_YM3812, 3579545)
MCONFIG_END

struct Ym3812Test : chip_test
{
	void SetUp() override
	{
		// Cleared before the machine starts, as the list outlives each fixture.
		irq_levels.clear();
		start(opl2_pair);
		opl = device("opl");
	}
	static void write(running_device *d, int reg, int value)
	{
		// The address has to be latched first; the data write goes to whichever register was
		// selected last.
		ym3812_control_port_w(d, 0, uint8_t(reg));
		ym3812_write_port_w(d, 0, uint8_t(value));
	}
	running_device *opl = nullptr;
};

TEST_F(Ym3812Test, IdentityRateAndReads)
{
	expect_chip_identity(SOUND_YM3812, "YM3812", "Yamaha FM", "1.0", "src/emu/sound/3812intf");
	// 3579545 / 72 is 49715.9, and the rate truncates to 49715.
	EXPECT_EQ(stream_sample_period(stream_nth_of_device(opl, 0)).attoseconds, ATTOSECONDS_PER_SECOND / 49715);
	EXPECT_EQ(ym3812_status_port_r(opl, 0), 0x06);
	struct row { int address; uint8_t data; };
	for (const row &r : { row{ 0x05, 0x06 }, row{ 0x0f, 0x06 }, row{ 0x19, 0x06 }, row{ 0x1a, 0x06 }, row{ 0x20, 0xff }, row{ 0x04, 0xff } })
	{
		ym3812_control_port_w(opl, 0, uint8_t(r.address));
		EXPECT_EQ(ym3812_read_port_r(opl, 0), r.data) << r.address;
		EXPECT_EQ(ym3812_r(opl, 1), r.data);
	}
}

TEST_F(Ym3812Test, TimerOneFlagsTheIrqUntilCleared)
{
	const attotime clock = attotime_make(0, ATTOSECONDS_PER_SECOND / 3579545);
	// A timer 1 value of 0 counts 256 steps of 4 samples, 72 clocks each: 73728 clocks, about 20.6
	// ms.
	const attotime period = attotime_multiply(clock, 72 * 4 * 256);
	const attotime t0 = run->tm.now();
	write(opl, 0x02, 0x00);
	write(opl, 0x04, 0x01);
	write(opl, 0x04, 0x01);   // the same start bit again does not restart it
	// Checking 2 us before and 2 us after the expiry pins the period from both sides.
	run->tm.run_until(attotime_subtract(attotime_add(t0, period), at_us(2)), run->stop);
	EXPECT_EQ(ym3812_status_port_r(opl, 0), 0x06);
	run->tm.run_until(attotime_add(attotime_add(t0, period), at_us(2)), run->stop);
	// 0xc6 is the IRQ bit 0x80 and the timer 1 flag 0x40 over the idle 0x06.
	EXPECT_EQ(ym3812_status_port_r(opl, 0), 0xc6);
	EXPECT_EQ(irq_levels, std::vector<int>{ 1 });
	// it stays until register 4 bit 7 clears the flags; the timer runs on
	write(opl, 0x04, 0x80);
	EXPECT_EQ(ym3812_status_port_r(opl, 0), 0x06);
	EXPECT_EQ(irq_levels, (std::vector<int>{ 1, 0 }));
	// The second expiry is still measured from t0, so clearing the flag must not have restarted
	// the count.
	run->tm.run_until(attotime_add(attotime_add(t0, attotime_multiply(period, 2)), at_us(2)), run->stop);
	EXPECT_EQ(irq_levels, (std::vector<int>{ 1, 0, 1 }));
	// masking the raised flag clears the line and hides the flag
	write(opl, 0x04, 0x41);
	EXPECT_EQ(irq_levels, (std::vector<int>{ 1, 0, 1, 0 }));
	EXPECT_EQ(ym3812_status_port_r(opl, 0), 0x06);
	// stopping the timer: no more expiries
	write(opl, 0x04, 0x80);
	// A separate write, because one with bit 7 set leaves the start bit alone. It also lifts the
	// mask, so a further expiry would show in the status.
	write(opl, 0x04, 0x00);
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, 3)), run->stop);
	EXPECT_EQ(ym3812_status_port_r(opl, 0), 0x06);
}

TEST_F(Ym3812Test, CsmKeysOnlyTheUnkeyedSlots)
{
	opl_chip *chip = ym3812_get_chip(opl);
	write(opl, 0x63, 0xf0);
	write(opl, 0xa1, 0x80);
	write(opl, 0xb1, 0x31);      // channel 1 keyed
	write(opl, 0x08, 0x80);      // CSM
	write(opl, 0x02, 0xff);
	write(opl, 0x04, 0x01);
	// Value 0xff leaves one step of 288 clocks, about 80 us, so 100 us covers exactly one expiry.
	run->tm.run_until(attotime_add(run->tm.now(), at_us(100)), run->stop);
	EXPECT_EQ(chip->channels[0].SLOT[1].state, OPL_EG_RELEASE);
	EXPECT_EQ(chip->channels[0].SLOT[1].key, 0u);
	EXPECT_NE(chip->channels[1].SLOT[1].state, OPL_EG_RELEASE);
	EXPECT_EQ(chip->channels[1].SLOT[1].key, 1u);
}

// Rhythm mode and melody on each chip, different notes on each.
void program(running_device *d, int pitch)
{
	for (int c = 0; c < 9; c++)
	{
		// Slot offsets come in groups of three, 8 apart: channel 4 gives 8 + 1 = 9, and its second
		// slot is 3 higher.
		const int op = (c / 3) * 8 + c % 3;
		Ym3812Test::write(d, 0x20 + op, 0x21);
		Ym3812Test::write(d, 0x23 + op, 0x22);
		Ym3812Test::write(d, 0x40 + op, 0x10);
		Ym3812Test::write(d, 0x60 + op, 0xe4);
		Ym3812Test::write(d, 0x63 + op, 0xd3);
		Ym3812Test::write(d, 0x80 + op, 0x35);
		Ym3812Test::write(d, 0x83 + op, 0x46);
		Ym3812Test::write(d, 0xa0 + c, pitch + 13 * c);
		// Channels 6 to 8 stay unkeyed here because the rhythm write after the loop keys their
		// slots.
		Ym3812Test::write(d, 0xb0 + c, (c < 6 ? 0x20 : 0) | 0x11);
		Ym3812Test::write(d, 0xc0 + c, 0x04);
	}
	Ym3812Test::write(d, 0xbd, 0xff);
}

std::vector<int> render_pair(bool first, bool second)
{
	chip_runner runner(opl2_pair);
	running_device *a = runner.tm.device("opl"), *b = runner.tm.device("opl2");
	if (first)
		program(a, 0x40);
	if (second)
		program(b, 0x90);
	std::vector<int> out;
	for (int step = 0; step < 20; step++)
	{
		// The short steps make generation pass from one chip to the other 20 times, so state
		// leaking between them would alter the samples.
		const chip_samples sa = runner.run_for(a, 1000);
		const chip_samples sb = runner.take(b);
		out.insert(out.end(), (first ? sa : sb)[0].begin(), (first ? sa : sb)[0].end());
	}
	return out;
}

TEST_F(Ym3812Test, TwoChipsGeneratedAlternatelyEqualEachAlone)
{
	const std::vector<int> a_alone = render_pair(true, false);
	const std::vector<int> a_with_b = render_pair(true, true);
	EXPECT_EQ(a_alone, a_with_b);
	// Two silent renders would also be equal, so the level is checked too.
	EXPECT_GT(*std::max_element(a_alone.begin(), a_alone.end()), 100);
}

TEST_F(Ym3812Test, ASaveStateMidNoteReplays)
{
	program(opl, 0x60);
	run->run_for(opl, 20000);
	// The callback stops the rhythm and releases channel 0, changes that the load has to undo for
	// the replay to match.
	run->expect_replay_after_load(opts, opl, 50000, [&] {
		write(opl, 0xbd, 0x00);
		write(opl, 0xb0, 0x00);
	});
}

// The OPL2 renders the same samples in pieces of any length: nine channels
// with vibrato and tremolo, waveforms, key-offs and rhythm mode on and off.
TEST(ym3812_pieces, SameSamplesInLongAndShortPieces)
{
	scoped_options opts{ sound_test_options };
	auto traffic = [](running_device *d, int step) {
		auto reg = [port = register_writer(d, ym3812_w)](int r, int v) { port(0, r, v); };
		if (step == 0)
		{
			// Enables waveform selection, without which the 0xe0 writes would have no effect.
			reg(0x01, 0x20);
			reg(0xbd, 0xc0);
			for (int c = 0; c < 9; c++)
			{
				const int op = (c / 3) * 8 + c % 3;
				reg(0x20 + op, 0xe1), reg(0x23 + op, 0xe2 - (c & 1) * 0x20);
				reg(0x40 + op, 0x10), reg(0x43 + op, 0x04);
				reg(0x60 + op, 0xf2), reg(0x63 + op, 0xf4);
				reg(0x80 + op, 0x24), reg(0x83 + op, 0x36);
				reg(0xe0 + op, c & 3), reg(0xe3 + op, (c + 1) & 3);
				reg(0xc0 + c, 0x0a + (c & 1));
				reg(0xa0 + c, 0x40 + 19 * c), reg(0xb0 + c, 0x31);
			}
			return;
		}
		// Channel 2, for example, is released at steps 2 and 11 and keyed again at step 20.
		reg(0xb0 + step % 9, (step & 2) ? 0x11 : 0x31);
		// Rhythm mode is on for one step in four, with drum keys from the step number: step 5
		// writes 0xe5.
		reg(0xbd, step % 4 == 1 ? 0xe0 | (step & 0x1f) : 0xc0);
		reg(0xe0 + step % 21, step & 3);
	};
	EXPECT_GT(expect_same_samples_in_any_pieces(opl2_pair, "opl", traffic, 24), 1000);
}

} // namespace
