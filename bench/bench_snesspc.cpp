// bench_snesspc.cpp - the SNES sound unit at speed: the SPC700 in a loop
// that polls timer 0 and writes an S-DSP register, the S-DSP playing eight
// voices (pitch modulation, noise, ADSR and GAIN envelopes) with echo and
// the FIR filter on, for 10 emulated seconds, against the bare SPC700 on
// the same loop; the fastest of 3 rounds each. Goal: 10 times real time.
#include "barespc700.h"
#include "snesspc.h"
#include "soundtest.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const int SECONDS = 10;
const int ROUNDS = 3;

// loop: MOV A,$FD; MOV $F2,#$0C; MOV $F3,#$7F; BRA loop
const std::vector<uint8_t> loop_program = { 0xe4, 0xfd, 0x8f, 0x0c, 0xf2, 0x8f, 0x7f, 0xf3, 0x2f, 0xf6 };

// Eight looping two-block samples, one per voice, and the voices keyed on.
void eight_voices(spc_unit_state *s)
{
	uint8_t *r = s->dsp_regs;
	r[0x6c] = 0x1c;   // echo writes on, noise rate 28
	r[0x0c] = r[0x1c] = 0x40;
	r[0x2c] = r[0x3c] = 0x30;
	r[0x0d] = 0x40;   // echo feedback
	r[0x0f] = 0x40;
	r[0x1f] = 0x20;
	r[0x7f] = 0x10;
	r[0x2d] = 0x02;   // pitch modulation on voice 1
	r[0x3d] = 0x80;   // noise on voice 7
	r[0x4d] = 0xff;
	r[0x5d] = 0x03;
	r[0x6d] = 0x80;
	r[0x7d] = 0x04;
	for (int v = 0; v < 8; v++)
	{
		const uint16_t at = uint16_t(0x1000 + v * 0x20);
		s->ram[0x300 + v * 4] = uint8_t(at);
		s->ram[0x301 + v * 4] = uint8_t(at >> 8);
		s->ram[0x302 + v * 4] = uint8_t(at + 9);
		s->ram[0x303 + v * 4] = uint8_t((at + 9) >> 8);
		s->ram[at] = uint8_t(0xb4 | (v & 3) << 2);
		s->ram[at + 9] = uint8_t(0xa3 | (v & 3) << 2);
		for (int i = 1; i < 9; i++)
			s->ram[at + i] = s->ram[at + 9 + i] = uint8_t(i * 0x13 + v * 0x31);
		uint8_t *vr = r + (v << 4);
		vr[0] = vr[1] = 0x30;
		const uint16_t pitch = uint16_t(0x0800 + v * 0x0500);
		vr[2] = uint8_t(pitch);
		vr[3] = uint8_t(pitch >> 8);
		vr[4] = uint8_t(v);
		vr[5] = (v & 1) ? 0xfa : 0x00;
		vr[6] = 0xe8;
		vr[7] = (v & 1) ? 0x00 : 0x7f;
	}
	r[0x5c] = 0x00;
	r[0x4c] = 0xff;
}

// The whole unit in 1/50 s steps, its stream taken after each; percent of
// real time.
double unit_percent()
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ snesspc_config };
	emu_timer *stop = nullptr;
	spc_unit_state *s = snesspc_boot(tm, loop_program, &stop);
	eight_voices(s);
	running_device *dev = tm.device("spc700");
	// timer 0 on, boot ROM kept
	spc_io_w(dev, 0x0a, 2);
	spc_io_w(dev, 0x01, 0x81);
	const auto start = std::chrono::steady_clock::now();
	for (int step = 1; step <= SECONDS * 50; step++)
	{
		tm.run_until(attotime_make(step / 50, (step % 50) * (ATTOSECONDS_PER_SECOND / 50)), stop);
		new_samples(dev);
		streams_update(tm);
	}
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	if (s->keys != 0xff)
		std::printf("not every voice played: keys %02x\n", s->keys);
	return 100.0 * SECONDS / wall;
}

} // namespace

int main()
{
	double unit = 0, bare = 0;
	for (int round = 0; round < ROUNDS; round++)
	{
		unit = std::max(unit, unit_percent());
		bare = std::max(bare, barespc700_percent(loop_program, SECONDS));
	}
	std::printf("fastest of %d rounds each, %d emulated seconds\n", ROUNDS, SECONDS);
	std::printf("sound unit, eight voices with echo: %.0f%%\n", unit);
	std::printf("bare SPC700 on the same loop: %.0f%%\n", bare);
	std::printf("sound unit / bare SPC700: %.3f\n", unit / bare);
	std::printf("sound unit / goal (1000%%): %.2f\n", unit / 1000.0);
	std::printf("goal: 10 times real time\n");
	return 0;
}
