// The SNES sound unit on a machine of its own: the SPC700 on the unit's map
// with a boot ROM of ours, the I/O registers, timers and ports through the
// handlers and through SPC700 code, and the S-DSP rendered sample by sample.
#include "snesspc.h"
#include "soundtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Opcode that halts the SPC700, so test code ending in it does not run on into whatever RAM
// follows.
constexpr uint8_t SLEEP = 0xef;

// The tests reach the unit in three ways: through its handlers (io_r, io_w), through SPC700 code
// run in machine time (run_us, stream_samples), and by rendering the DSP directly with no time
// passing (render). dev and s are null until boot() has run, so each test needs it before any
// other helper.
struct SnesSound : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ snesspc_config };
	running_device *dev = nullptr;
	spc_unit_state *s = nullptr;
	emu_timer *stop = nullptr;

	// The machine with the unit and the CPU started and reset; code (if
	// any) at $0200, else the CPU sleeps there.
	void boot(const std::vector<uint8_t> &code = { SLEEP })
	{
		s = snesspc_boot(tm, code, &stop);
		dev = tm.device("spc700");
	}
	// us is a point in time counted from the start of the machine, not a duration: run_us(240)
	// followed by run_us(260) advances only 20 microseconds. Dividing before multiplying keeps the
	// product within 64 bits, and the result has to stay below one second.
	void run_us(int us) { tm.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * us), stop); }
	// The left output of the unit's stream over the next count samples.
	std::vector<int> stream_samples(int count)
	{
		std::vector<int> heard;
		// Runs in steps of 16 sample periods. Each step's samples are collected before
		// streams_update moves the stream on, so the next step does not return them again. Any
		// surplus from the last step is cut off below.
		while (int(heard.size()) < count)
		{
			const attotime next = attotime_add(stream_current_time(s->stream),
			                                   attotime_multiply(stream_sample_period(s->stream), 16));
			tm.run_until(next, stop);
			const std::vector<int> part = new_samples(dev);
			streams_update(tm);
			heard.insert(heard.end(), part.begin(), part.end());
		}
		heard.resize(size_t(count));
		return heard;
	}
	// Both helpers take the register's SPC700 address, 0xF0 to 0xFF, while the handlers count from
	// 0xF0: 0xF4 becomes offset 4.
	uint8_t io_r(int reg) { return spc_io_r(dev, offs_t(reg - 0xf0)); }
	void io_w(int reg, uint8_t data) { spc_io_w(dev, offs_t(reg - 0xf0), data); }

	// Voice set-up on the unit's registers and RAM; samples rendered directly.
	void dsp_defaults()
	{
		uint8_t *r = s->dsp_regs;
		r[0x6c] = 0x20;   // out of soft reset, echo writes off
		// Main volume left and right at the highest positive value.
		r[0x0c] = r[0x1c] = 0x7f;
		// Directory page 3, which is $0300. source() writes its entries there, so a test that
		// changes this register has to write its own.
		r[0x5d] = 0x03;
	}
	// Source n starts at start and loops at loop.
	void source(int n, uint16_t start, uint16_t loop)
	{
		// A directory entry is four bytes, the start and then the loop address, low byte first.
		// Source 2 would be at $0308.
		uint8_t *e = s->ram + 0x300 + n * 4;
		e[0] = uint8_t(start);
		e[1] = uint8_t(start >> 8);
		e[2] = uint8_t(loop);
		e[3] = uint8_t(loop >> 8);
	}
	// A BRR block of 16 equal nibbles at range 12, filter 0.
	void block(uint16_t at, uint8_t end_bits, uint8_t nibble = 1)
	{
		// The header holds the range in its high nibble and the filter in bits 2-3. In end_bits, 1
		// ends the sample and 3 ends it and jumps to the loop address. With its 8 data bytes a
		// block takes 9, so one that starts at 0x1000 is followed by the next at 0x1009.
		s->ram[at] = uint8_t(0xc0 | end_bits);
		std::memset(s->ram + at + 1, nibble << 4 | nibble, 8);
	}
	// Voice v on source n at the pitch, GAIN direct 0x7F, full volume.
	void voice(int v, int n, uint16_t pitch)
	{
		// Each voice has a row of 16 registers, so voice 1 starts at 0x10. Register 5 with bit 7
		// clear turns ADSR off and lets GAIN in register 7 set the envelope.
		uint8_t *vr = s->dsp_regs + (v << 4);
		vr[0] = vr[1] = 0x7f;
		vr[2] = uint8_t(pitch);
		vr[3] = uint8_t(pitch >> 8);
		vr[4] = uint8_t(n);
		vr[5] = 0x00;
		vr[7] = 0x7f;
	}
	std::vector<int> render(int count, std::vector<int> *right = nullptr)
	{
		std::vector<stream_sample_t> l(static_cast<size_t>(count)), r(static_cast<size_t>(count));
		stream_sample_t *outs[2] = { l.data(), r.data() };
		// Calls the renderer without running the machine, so the SPC700 executes nothing
		// meanwhile. The DSP's state stays in s, and successive calls continue where the last one
		// stopped, which lets a test inspect it after an exact number of samples.
		spc_dsp_render(dev, s, nullptr, outs, count);
		if (right != nullptr)
			right->assign(r.begin(), r.end());
		return std::vector<int>(l.begin(), l.end());
	}
	// Index of the first sample that is not 0, or -1 if all are silent.
	int first_sound(const std::vector<int> &v)
	{
		for (size_t i = 0; i < v.size(); i++)
			if (v[i] != 0)
				return int(i);
		return -1;
	}
};

/* ----- memory, boot ROM and ports ----- */

TEST_F(SnesSound, BootRomWindowFollowsF1Bit7)
{
	boot();
	EXPECT_EQ(s->ram[0xf1], 0x80) << "the boot ROM is visible after start";
	EXPECT_EQ(spc_ipl_r(dev, 0), 0x5f);
	// This handler's offsets count from $0100, hence the subtraction to reach $FFC0.
	spc_ram_100_w(dev, 0xffc0 - 0x100, 0x12);
	EXPECT_EQ(spc_ipl_r(dev, 0), 0x5f) << "a RAM write under the visible ROM changes the RAM only";
	EXPECT_EQ(spc_ram_r(dev, 0xffc0), 0x12);
	io_w(0xf1, 0x00);
	EXPECT_EQ(spc_ipl_r(dev, 0), 0x12) << "the RAM shows once the ROM is off";
	spc_ram_100_w(dev, 0xffc1 - 0x100, 0x34);
	EXPECT_EQ(spc_ipl_r(dev, 1), 0x34);
	io_w(0xf1, 0x80);
	EXPECT_EQ(spc_ipl_r(dev, 0), 0x5f) << "bit 7 set brings the ROM back";
	EXPECT_EQ(spc_ipl_r(dev, 1), 0x00);
	EXPECT_EQ(spc_ram_pointer(dev), s->ram);
}

TEST_F(SnesSound, CodeSeesTheBootRomAndThePorts)
{
	// MOV A,$FFC0; MOV $10,A; MOV $F1,#$00; MOV A,$FFC0; MOV $11,A;
	// MOV A,$F5; MOV $12,A; MOV $F4,#$AA; SLEEP
	boot({ 0xe5, 0xc0, 0xff, 0xc4, 0x10, 0x8f, 0x00, 0xf1, 0xe5, 0xc0, 0xff, 0xc4, 0x11,
	       0xe4, 0xf5, 0xc4, 0x12, 0x8f, 0xaa, 0xf4, SLEEP });
	// The RAM byte and the port have to be set before run_us, because the code reads each of them
	// once and then sleeps.
	spc_ram_w(dev, 0xffc0, 0x5a);
	spc_cpu_port_write(dev, 1, 0x55);
	run_us(200);
	EXPECT_EQ(s->ram[0x10], 0x5f) << "the boot ROM";
	EXPECT_EQ(s->ram[0x11], 0x5a) << "the RAM beneath it";
	EXPECT_EQ(s->ram[0x12], 0x55) << "$F5 reads what the 5A22 wrote to port 1";
	EXPECT_EQ(spc_cpu_port_read(dev, 0), 0xaa);
	EXPECT_EQ(spc_cpu_port_read(dev, 4), 0xaa) << "the 5A22 side takes the offset AND 3";
}

TEST_F(SnesSound, RegisterWrites)
{
	boot();
	for (int p = 0; p < 4; p++)
		spc_cpu_port_write(dev, offs_t(p), uint8_t(0x10 + p));
	// Bit 7 keeps the boot ROM in place and bit 4 clears ports 0 and 1. Ports 2 and 3 keep 0x12
	// and 0x13, which the shifts below assemble into 0x13120000.
	io_w(0xf1, 0x90);
	EXPECT_EQ(io_r(0xf4) | io_r(0xf5) << 8 | io_r(0xf6) << 16 | io_r(0xf7) << 24, 0x13120000) << "bit 4 clears ports 0, 1";
	io_w(0xf1, 0xb0);
	EXPECT_EQ(io_r(0xf6) | io_r(0xf7), 0) << "$F1 = 0x30 clears all four";

	io_w(0xf2, 0x7c);
	s->dsp_regs[0x7c] = 0xff;
	io_w(0xf3, 0x55);
	EXPECT_EQ(s->dsp_regs[0x7c], 0x00) << "any write to the end flags clears them";
	EXPECT_EQ(io_r(0xf2), 0x7c);
	// With bit 7 masked off this would be register 0x02, so that is the one checked for a stray
	// write.
	io_w(0xf2, 0x82);
	io_w(0xf3, 0x99);
	EXPECT_EQ(s->dsp_regs[0x02], 0x00) << "an address with bit 7 writes nothing";
	io_w(0xf2, 0x0c);
	io_w(0xf3, 0x7f);
	// 0x8C AND 0x7F is 0x0C, the register just written.
	io_w(0xf2, 0x8c);
	EXPECT_EQ(io_r(0xf3), 0x7f) << "reads mirror $00-$7F";

	io_w(0xf8, 0x42);
	EXPECT_EQ(io_r(0xf8), 0x42);
	io_w(0xfa, 0x00);
	EXPECT_EQ(s->ram[0xfa], 0xff) << "a target of 0 counts 256";
	// Put straight into RAM, past the handler, so that the refused write of 5 would show.
	s->ram[0xfd] = 0x0c;
	io_w(0xfd, 0x05);
	EXPECT_EQ(s->ram[0xfd], 0x0c) << "the outputs take no writes";
	EXPECT_EQ(io_r(0xf0) | io_r(0xf1) | io_r(0xfa), 0) << "write-only registers read 0";
}

TEST_F(SnesSound, SoundTestWritesWarnOnceAMachine)
{
	boot();
	testing::internal::CaptureStdout();
	// The values written are 0x0A, 0x0B and 0x0C: the warning names the first and the RAM ends
	// with the last.
	for (int i = 0; i < 3; i++)
		io_w(0xf0, uint8_t(0x0a + i));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: write to SOUND TEST register with data 0a!\n");
	EXPECT_EQ(s->ram[0xf0], 0x0c) << "every write is still stored";
}

/* ----- timers ----- */

TEST_F(SnesSound, TimerZeroTicksEvery250MicrosecondsWithTarget2)
{
	boot();
	io_w(0xfa, 2);
	// Bit 0 starts timer 0 and bit 7 keeps the boot ROM. The timer ticks every 125 microseconds,
	// so a target of 2 raises the output at 250, 500, 750 and 1000. The read at 260 finds one step
	// and the read at 1010 the other three.
	io_w(0xf1, 0x81);
	run_us(240);
	EXPECT_EQ(s->ram[0xfd], 0);
	run_us(260);
	EXPECT_EQ(io_r(0xfd), 1);
	EXPECT_EQ(io_r(0xfd), 0) << "a read clears the output";
	run_us(1010);
	EXPECT_EQ(io_r(0xfd), 3);
	EXPECT_EQ(s->ram[0xfe] | s->ram[0xff], 0) << "timers 1 and 2 stay off";
	io_w(0xf1, 0x80);
	run_us(2000);
	EXPECT_EQ(io_r(0xfd), 0) << "a stopped timer does not count";
}

TEST_F(SnesSound, TimerCounters)
{
	boot();
	io_w(0xfc, 0);
	io_w(0xf1, 0x04);
	// Calling the timer directly counts ticks without running the machine.
	for (int i = 0; i < 254; i++)
		snes_spc_timer(tm, s, 2);
	EXPECT_EQ(s->ram[0xff], 0);
	snes_spc_timer(tm, s, 2);
	EXPECT_EQ(s->ram[0xff], 1) << "target 0 takes 255 ticks";
	// One more tick moves the counter to 1, a value that a restart of the timer would lose.
	snes_spc_timer(tm, s, 2);
	io_w(0xf1, 0x04);
	EXPECT_EQ(s->counter[2], 1) << "setting a running timer's bit keeps its counter";
	EXPECT_EQ(s->ram[0xff], 1);
	// With a target of 1 a single tick steps the output, and 0x0F + 1 leaves 0 in four bits. Timer
	// 0's bit in $F1 is clear here, but a direct call counts regardless.
	s->ram[0xfd] = 0x0f;
	io_w(0xfa, 1);
	snes_spc_timer(tm, s, 0);
	EXPECT_EQ(s->ram[0xfd], 0) << "the 4-bit output wraps";
}

/* ----- S-DSP ----- */

// The S-DSP out of soft reset with the directory at $0300.
struct SnesDsp : SnesSound
{
	void SetUp() override
	{
		// boot() has to come first, as dsp_defaults() writes through s.
		boot();
		dsp_defaults();
	}
};

TEST_F(SnesDsp, KeyOnSoundsEightSamplesLaterAndClearsTheEndFlag)
{
	// Start and loop are the same block, which ends with 3, so it repeats for ever as a steady
	// level.
	source(0, 0x1000, 0x1000);
	block(0x1000, 3);
	voice(0, 0, 0x1000);
	s->dsp_regs[0x7c] = 0xff;
	s->dsp_regs[0x4c] = 0x01;
	std::vector<int> right;
	const std::vector<int> left = render(20, &right);
	// Index 8 is the ninth sample, which is why other tests call render(9) to reach the first
	// sound.
	EXPECT_EQ(first_sound(left), 8);
	EXPECT_EQ(first_sound(right), 8);
	EXPECT_GT(left[10], 3000) << "a full-scale voice at GAIN 0x7F";
	EXPECT_EQ(s->dsp_regs[0x7c], 0xfe) << "the key-on clears its end flag";
	EXPECT_EQ(s->dsp_regs[0x4c], 0x00);
	EXPECT_EQ(s->keyed_on, 1u);
}

TEST_F(SnesDsp, BlockEnds)
{
	struct end_case { const char *name; uint8_t end_bits; bool plays_on; };
	const end_case cases[] = { { "end 1 stops", 1, false }, { "end 3 loops", 3, true } };
	for (const end_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// The cases share one machine, so the voice, key and end flag left by the previous case
		// are wiped first.
		std::memset(s->voice_state, 0, sizeof(s->voice_state));
		s->keys = 0;
		s->dsp_regs[0x7c] = 0;
		source(0, 0x1000, 0x1009);
		block(0x1000, 0);
		block(0x1009, c.end_bits);
		voice(0, 0, 0x1000);
		s->dsp_regs[0x4c] = 0x01;
		render(9);   // keyed on in the 9th
		// Together with the ninth sample above this makes 29 sounding samples, still short of the
		// 32 in two blocks. The 40 that follow go past the end.
		render(16 + 12);
		EXPECT_EQ(s->dsp_regs[0x7c], 0) << "two blocks of 16 play first";
		const std::vector<int> after = render(40);
		EXPECT_EQ(s->dsp_regs[0x7c], 0x01);
		EXPECT_EQ(bool(s->keys & 1), c.plays_on);
		EXPECT_EQ(after.back() != 0, c.plays_on);
		if (c.plays_on)
			EXPECT_GE(s->voice_state[0].mem_ptr, 0x1009) << "back at the loop address";
		else
			EXPECT_EQ(s->dsp_regs[0x08], 0) << "ENVX";
	}
}

TEST_F(SnesDsp, PitchSetsTheDecodingRate)
{
	struct pitch_case { const char *name; uint16_t pitch; uint8_t pmon; int voice; int step; };
	const pitch_case cases[] = {
		{ "0x1000 one a sample", 0x1000, 0, 0, 1 },
		{ "0x2000 two a sample", 0x2000, 0, 0, 2 },
		{ "bits 14-15 ignored", 0xd000, 0, 0, 1 },
		{ "modulated by a silent voice 0", 0x1000, 0x02, 1, 1 },
	};
	for (const pitch_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		std::memset(s->voice_state, 0, sizeof(s->voice_state));
		s->keys = 0;
		source(0, 0x1000, 0x1000);
		block(0x1000, 3);
		voice(c.voice, 0, c.pitch);
		// Bit 1 lets voice 0 modulate voice 1. Voice 0 is not keyed on, so its output of 0 leaves
		// the pitch unchanged.
		s->dsp_regs[0x2d] = c.pmon;
		s->dsp_regs[0x4c] = uint8_t(1 << c.voice);
		render(9);
		// A reference, so that sampptr below is read afresh after each render.
		const spc_voice &vp = s->voice_state[c.voice];
		for (int i = 0; i < 6; i++)
		{
			const int before = vp.sampptr;
			render(1);
			// sampptr runs round a ring of four, and the AND undoes the wrap: from 3 to 0 gives -3
			// AND 3, which is 1.
			EXPECT_EQ((vp.sampptr - before) & 3, c.step) << "sample " << i;
		}
		s->dsp_regs[(c.voice << 4) + 2] = s->dsp_regs[(c.voice << 4) + 3] = 0;
	}
}

TEST_F(SnesDsp, Envelopes)
{
	source(0, 0x1000, 0x1000);
	block(0x1000, 3);
	voice(0, 0, 0x1000);
	s->dsp_regs[0x4c] = 0x01;
	render(9);
	for (int i = 0; i < 50; i++)
		render(1);
	// Direct GAIN sets the envelope to 0x7F << 4, and ENVX shows it shifted back down.
	EXPECT_EQ(s->voice_state[0].envx, 0x7f0) << "GAIN 0x7F holds";
	EXPECT_EQ(s->dsp_regs[0x08], 0x7f);

	// ADSR with attack 15: 1024 a sample, capped at 0x7FF
	s->dsp_regs[0x05] = 0x8f;
	s->dsp_regs[0x06] = 0xe0;
	// A new key-on restarts the envelope from 0, so the ninth sample holds the first attack step.
	// The second step would reach 2048, is capped at 2047 and moves the voice on to decay.
	s->dsp_regs[0x4c] = 0x01;
	render(9);
	EXPECT_EQ(s->voice_state[0].envx, 1024);
	render(1);
	EXPECT_EQ(s->voice_state[0].envx, 0x7ff);
	EXPECT_EQ(s->voice_state[0].envstate, SPC_DECAY);

	// key off: release steps 8 a sample down to silence
	s->dsp_regs[0x5c] = 0x01;
	render(1);
	EXPECT_EQ(s->voice_state[0].envstate, SPC_RELEASE);
	// From at most 0x7FF in steps of 8, silence takes no more than 256 samples.
	render(300);
	EXPECT_EQ(s->keys & 1, 0u);
	EXPECT_EQ(s->dsp_regs[0x08] | s->dsp_regs[0x09], 0);
}

TEST_F(SnesDsp, Noise)
{
	// A 15-bit shift register: bits 0 and 1 are XORed into bit 14 while the rest moves down by
	// one. 1 becomes 0x4000, and 3 becomes 1 because its two low bits cancel.
	auto next = [](int32_t x) { return (((x << 14) ^ (x << 13)) & 0x4000) | (x >> 1); };
	s->dsp_regs[0x6c] = 0x20;
	render(1);
	const int32_t frozen = s->noise_lev;
	render(10);
	EXPECT_EQ(s->noise_lev, frozen) << "rate 0 freezes the noise";
	// The low five bits are the noise rate, here 31; bit 5 still holds echo writes off.
	s->dsp_regs[0x6c] = 0x3f;
	for (int i = 0; i < 3; i++)
	{
		const int32_t before = s->noise_lev;
		render(1);
		EXPECT_EQ(s->noise_lev, next(before)) << "rate 31 steps every sample";
	}
	// A level of 0 would also satisfy the loop, since next(0) is 0; this shows that the level
	// really moved.
	EXPECT_NE(s->noise_lev, frozen);
}

TEST_F(SnesDsp, EchoDelayZeroUsesTheFirstFourBytes)
{
	source(0, 0x1000, 0x1000);
	block(0x1000, 3);
	voice(0, 0, 0x1000);
	// A marker pattern longer than the four bytes one sample writes, left and right at 16 bits
	// each, so that a write beyond them shows.
	std::memset(s->ram + 0x4000, 0xa5, 16);
	s->dsp_regs[0x6c] = 0x00;   // echo writes on
	// Echo page 0x40 puts the buffer at $4000; the delay of 0 below keeps it to a single four-byte
	// slot.
	s->dsp_regs[0x6d] = 0x40;
	s->dsp_regs[0x7d] = 0x00;
	s->dsp_regs[0x4d] = 0x01;
	s->dsp_regs[0x2c] = s->dsp_regs[0x3c] = 0x40;
	s->dsp_regs[0x4c] = 0x01;
	render(30);
	EXPECT_EQ(s->echo_ptr, 0);
	EXPECT_NE(s->ram[0x4000] | s->ram[0x4001] << 8, 0xa5a5) << "the voice was written to the echo buffer";
	for (int i = 4; i < 16; i++)
		EXPECT_EQ(s->ram[0x4000 + i], 0xa5) << "byte " << i;
}

TEST_F(SnesDsp, MuteSilencesTheOutputsOnly)
{
	source(0, 0x1000, 0x1000);
	block(0x1000, 3);
	voice(0, 0, 0x1000);
	s->dsp_regs[0x6c] = 0x40;   // mute, echo writes on
	s->dsp_regs[0x6d] = 0x40;
	s->dsp_regs[0x4d] = 0x01;
	std::memset(s->ram + 0x4000, 0, 4);
	s->dsp_regs[0x4c] = 0x01;
	std::vector<int> right;
	const std::vector<int> left = render(40, &right);
	EXPECT_EQ(first_sound(left), -1);
	EXPECT_EQ(first_sound(right), -1);
	EXPECT_EQ(s->keys & 1, 1u) << "the voice plays on";
	EXPECT_EQ(s->dsp_regs[0x08], 0x7f);
	EXPECT_NE(s->ram[0x4000] | s->ram[0x4001], 0) << "echo writes go on";
	s->dsp_regs[0x6c] = 0x00;
	// Sound in the very next sample, without a new key-on, shows that the voice kept running under
	// the mute.
	EXPECT_NE(render(1)[0], 0);
}

TEST_F(SnesDsp, SoftResetStopsEverything)
{
	source(0, 0x1000, 0x1000);
	block(0x1000, 3);
	voice(0, 0, 0x1000);
	s->dsp_regs[0x4c] = 0x01;
	render(20);
	// Without a sounding voice here the checks after the reset would prove nothing.
	ASSERT_EQ(s->keys, 1u);
	s->dsp_regs[0x6c] = 0x80;
	EXPECT_EQ(render(1)[0], 0);
	EXPECT_EQ(s->keys | s->keyed_on, 0u);
	// Soft reset also forces mute and echo writes off: 0x80, 0x40 and 0x20 together.
	EXPECT_EQ(s->dsp_regs[0x6c], 0xe0);
}

// The directory entry of a source at page $FF from $40 on lies past the
// 64 KB: it wraps to the bottom of the RAM.
TEST_F(SnesDsp, DirectoryEntriesWrapWithinTheRam)
{
	struct wrap_case { uint8_t src; uint16_t entry; };
	// An entry lies at 0xFF00 + 4 * src. Source 0x40 gives 0x10000, which wraps to 0, and 0x7F
	// gives 0x100FC, which wraps to 0xFC. Source 0x3F is the last one that fits, at 0xFFFC.
	const wrap_case cases[] = { { 0x40, 0x0000 }, { 0x7f, 0x00fc }, { 0x3f, 0xfffc } };
	for (const wrap_case &c : cases)
	{
		SCOPED_TRACE(int(c.src));
		std::memset(s->voice_state, 0, sizeof(s->voice_state));
		s->keys = 0;
		s->dsp_regs[0x5d] = 0xff;
		// the start address's high byte sits at entry + 1, the loop at entry + 2
		s->ram[c.entry] = 0x00;
		// Written to the RAM directly, because the entries overlap the timer registers at $FC-$FF
		// and the boot ROM window.
		s->ram[(c.entry + 1) & 0xffff] = 0x30;
		s->ram[(c.entry + 2) & 0xffff] = 0x00;
		s->ram[(c.entry + 3) & 0xffff] = 0x30;
		block(0x3000, 3);
		voice(0, c.src, 0x1000);
		s->dsp_regs[0x4c] = 0x01;
		render(9);
		// Start and loop address packed into one value, both 0x3000.
		EXPECT_EQ(s->voice_state[0].samp_id, 0x30003000u);
		render(40);
		EXPECT_TRUE(s->keys & 1) << "looped through the wrapped entry";
		EXPECT_GE(s->voice_state[0].mem_ptr, 0x3000);
		// 0x3009 is allowed because the pointer may stand just past the nine-byte block.
		EXPECT_LE(s->voice_state[0].mem_ptr, 0x3009);
	}
}

TEST_F(SnesSound, CodeWritesTheDspThroughF2F3)
{
	// MOV $F2,#$4C; MOV $F3,#$01; MOV A,$F3 (read back); MOV $10,A; SLEEP
	boot({ 0x8f, 0x4c, 0xf2, 0x8f, 0x01, 0xf3, 0xe4, 0xf3, 0xc4, 0x10, SLEEP });
	// The voice is prepared here while no time passes; the code keys it on only once
	// stream_samples runs the machine.
	dsp_defaults();
	source(0, 0x1000, 0x1000);
	block(0x1000, 3);
	voice(0, 0, 0x1000);
	const std::vector<int> heard = stream_samples(64);
	ASSERT_EQ(heard.size(), 64u);
	EXPECT_EQ(s->ram[0x10], 0x01) << "$F3 reads the register back";
	EXPECT_GE(first_sound(heard), 8) << "eight samples after the key-on at the earliest";
	EXPECT_LE(first_sound(heard), 10);
	EXPECT_NE(heard.back(), 0);
}

} // namespace
