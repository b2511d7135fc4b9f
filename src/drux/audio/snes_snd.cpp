// snes_snd.cpp - the SNES sound unit: audio RAM, boot ROM window, I/O
// registers, timers, ports and the S-DSP.
//
// The S-DSP makes one stereo sample per call of dsp_sample, in one pass over
// the eight voices, decoding BRR only as far as the pitch accumulator asks.
// Every RAM address it forms is 16 bits wide, so directory entries, sample
// data and the echo buffer wrap within the 64 KB.
#include "drux/audio/snes_snd.h"

#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/sound.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>

namespace {

// A counter runs down from this value, so an event comes every 30,720 / step samples: rate 1 every
// 2,048, rate 31 on each one. Rate 0 subtracts nothing and leaves a positive counter standing.
constexpr int32_t RATE_RELOAD = 30720;

// Rate counter steps per sample, by 5-bit rate.
constexpr int32_t rate_table[32] = {
	0,    15,   20,   24,   30,   40,   48,   60,   80,   96,    120,   160,   192,   240,   320,   384,
	480,  640,  768,  960,  1280, 1536, 1920, 2560, 3072, 3840,  5120,  6144,  7680,  10240, 15360, 30720,
};

// Gaussian interpolation weights: a monotone cubic through the curve's
// known points, built once.
struct gauss_table
{
	// Four weights spaced 256 apart are used together and add up to about 2,048, which the shift
	// by 11 in gauss_product takes back to 1. At fraction 0 they are 370, 1305, 374 and 0.
	int32_t g[512];
	gauss_table()
	{
		static const double xs[] = { 0, 15, 16, 128, 255, 256, 384, 448, 510, 511 };
		static const double ys[] = { 0, 0, 1, 58, 370, 374, 969, 1213, 1305, 1305 };
		const int n = int(sizeof(xs) / sizeof(xs[0]));
		double slope[16], tangent[16];
		for (int k = 0; k < n - 1; k++)
			slope[k] = (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
		tangent[0] = slope[0];
		tangent[n - 1] = slope[n - 2];
		// The harmonic mean of the neighbouring slopes keeps the cubic from overshooting between
		// points; where the curve is flat the tangent is 0, which also avoids dividing by zero.
		for (int k = 1; k < n - 1; k++)
			tangent[k] = (slope[k - 1] * slope[k] <= 0) ? 0 : 2 / (1 / slope[k - 1] + 1 / slope[k]);
		for (int i = 0; i < 512; i++)
		{
			int k = 0;
			while (k < n - 2 && i > xs[k + 1])
				k++;
			const double h = xs[k + 1] - xs[k], t = (i - xs[k]) / h;
			const double t2 = t * t, t3 = t2 * t;
			// The cubic Hermite form: the two end values and the two tangents, the latter scaled
			// by the interval's width.
			const double y = (2 * t3 - 3 * t2 + 1) * ys[k] + (t3 - 2 * t2 + t) * h * tangent[k] +
			                 (-2 * t3 + 3 * t2) * ys[k + 1] + (t3 - t2) * h * tangent[k + 1];
			g[i] = int32_t(y + 0.5);
			// Rounding must not make the curve dip, so each entry is at least the one before.
			if (i > 0 && g[i] < g[i - 1])
				g[i] = g[i - 1];
		}
	}
};
const gauss_table gauss;

// S-DSP global registers.
enum : uint8_t
{
	// Voice registers sit at (voice << 4) + 0 to 9, so the global ones use the columns from 0x0c
	// up. The eight echo filter coefficients are in column 0x0f.
	MVOLL = 0x0c, MVOLR = 0x1c, EVOLL = 0x2c, EVOLR = 0x3c, KON = 0x4c, KOFF = 0x5c, FLG = 0x6c, ENDX = 0x7c,
	EFB = 0x0d, PMON = 0x2d, NON = 0x3d, EON = 0x4d, DIR = 0x5d, ESA = 0x6d, EDL = 0x7d
};

inline spc_unit_state *get_state(running_device *device)
{
	return static_cast<spc_unit_state *>(device->token);
}

inline int32_t clamp16(int32_t v)
{
	return v < -32768 ? -32768 : v > 32767 ? 32767 : v;
}

inline uint16_t ram_word(const uint8_t *ram, uint32_t address)
{
	// Low byte first. Each byte's address wraps separately, so a word at 0xffff takes its high
	// byte from address 0.
	return uint16_t(ram[address & 0xffff] | ram[(address + 1) & 0xffff] << 8);
}

// The directory entry of voice v's source: start at +0, loop at +2.
inline uint32_t dir_entry(const spc_unit_state *s, int v)
{
	// DIR 0x20 and source 5 give 0x2014. The sum can pass 0xffff; ram_word masks it.
	return uint32_t(s->dsp_regs[DIR]) * 256 + uint32_t(s->dsp_regs[(v << 4) + 4]) * 4;
}

// A rate counter step: true when the counter ran out (and was reloaded).
inline bool rate_step(int32_t &counter, int rate)
{
	// The steps divide the reload value exactly, so reloading loses no remainder. A counter that
	// is already 0 expires at once, even at rate 0.
	counter -= rate_table[rate];
	if (counter > 0)
		return false;
	counter = RATE_RELOAD;
	return true;
}

inline int32_t exp_decrease(int32_t envx)
{
	// Falls by about 1/256 of the level, and by at least 1 while it is above 0: 2,047 drops by 8,
	// 256 by 1, and 0 stays 0.
	return envx - (((envx - 1) >> 8) + 1);
}

// One envelope step of voice v; false when the voice went silent in release.
inline bool envelope(spc_unit_state *s, spc_voice &vp, int v, uint8_t *regs)
{
	uint8_t *const vr = regs + (v << 4);
	if (vp.envstate == SPC_RELEASE)
	{
		// Release ignores the rate registers and falls by 8 every sample, so from the full 2,047
		// it takes 256 samples, 8 ms at 32,000 Hz. Clearing the key bit then ends the voice.
		const int32_t next = vp.envx - 8;
		if (next <= 0)
		{
			s->keys &= ~(1u << v);
			vr[8] = vr[9] = 0;
			return false;
		}
		vp.envx = next;
		vr[8] = uint8_t(vp.envx >> 8);
		return true;
	}
	const uint8_t adsr1 = vr[5];
	if (adsr1 & 0x80)
	{
		const uint8_t adsr2 = vr[6];
		switch (vp.envstate)
		{
			case SPC_ATTACK:
			{
				// Rate 15 bypasses the counter and reaches the top in two samples. The others add
				// 32 at odd table rates: 14 uses rate 29, one step every three samples.
				const int a = adsr1 & 0x0f;
				if (a == 15)
					vp.envx += 1024;
				else if (rate_step(vp.envcnt, 2 * a + 1))
					vp.envx += 32;
				if (vp.envx > 0x7ff)
				{
					vp.envx = 0x7ff;
					vp.envstate = SPC_DECAY;
				}
				break;
			}
			case SPC_DECAY:
				if (rate_step(vp.envcnt, 16 + 2 * ((adsr1 >> 4) & 7)))
					vp.envx = exp_decrease(vp.envx);
				// The sustain level is in units of 256. Setting 7 means 2,048, above any envelope
				// value, so decay ends on its first sample.
				if (((adsr2 >> 5) + 1) * 256 >= vp.envx)
					vp.envstate = SPC_SUSTAIN;
				break;
			default:
				// Sustain goes on falling at its own rate until key-off; rate 0 holds the level.
				if (rate_step(vp.envcnt, adsr2 & 0x1f))
					vp.envx = exp_decrease(vp.envx);
				break;
		}
	}
	else
	{
		// Gain mode leaves envstate alone, so switching back to ADSR resumes in the phase that was
		// interrupted.
		const uint8_t g = vr[7];
		// Direct gain sets the level at once, up to 127 x 16 = 2,032.
		if (!(g & 0x80))
			vp.envx = g * 16;
		else if (rate_step(vp.envcnt, g & 0x1f))
		{
			switch (g & 0x60)
			{
				case 0x00: vp.envx = vp.envx > 32 ? vp.envx - 32 : 0; break;
				case 0x20: vp.envx = exp_decrease(vp.envx); break;
				case 0x40: vp.envx = vp.envx + 32 > 0x7ff ? 0x7ff : vp.envx + 32; break;
				default:
					// The bent rise: steps of 32 up to 0x5ff, then of 8.
					vp.envx += vp.envx <= 0x5ff ? 32 : 8;
					if (vp.envx > 0x7ff)
						vp.envx = 0x7ff;
					break;
			}
		}
		if (vp.envx < 0)
			vp.envx = 0;
	}
	vr[8] = uint8_t(vp.envx >> 4);
	return true;
}

// One BRR sample into the voice's ring.
inline void brr_decode(spc_voice &vp, const uint8_t *ram)
{
	// The high nibble comes first. Only the low one moves the pointer and counts the byte, so a
	// block of eight bytes gives 16 samples.
	int32_t nibble;
	const uint8_t byte = ram[vp.mem_ptr];
	if (vp.half == 0)
	{
		nibble = int32_t(int8_t(byte)) >> 4;
		vp.half = 1;
	}
	else
	{
		nibble = int32_t(int8_t(byte << 4)) >> 4;
		vp.mem_ptr = uint16_t(vp.mem_ptr + 1);
		vp.header_cnt--;
		vp.half = 0;
	}
	// Ranges above 12 keep just the sign: a negative nibble becomes -2048, the others 0.
	// Multiplying avoids shifting a negative number left.
	int32_t smp = vp.range <= 12 ? (nibble * (1 << vp.range)) >> 1 : (nibble & ~0x7ff);
	const int32_t p1 = vp.smp1, p2 = vp.smp2;
	// The history is stored doubled while smp is at half scale, so the factors are half the
	// nominal ones: filter 1 adds 15/32 of p1, which is 15/16 of the previous sample.
	switch (vp.filter)
	{
		case 0: break;
		case 1: smp += (p1 >> 1) + ((-p1) >> 5); break;
		case 2: smp += p1 + (p2 >> 5) - (p2 >> 1) + ((-(p1 + (p1 >> 1))) >> 5); break;
		default: smp += p1 - (p2 >> 1) + ((p2 + (p2 >> 1)) >> 4) + ((-13 * p1) >> 7); break;
	}
	// Clamp first, then double with a 16-bit wrap: 20,000 becomes 40,000 and is stored as -25,536.
	// The filters work on that wrapped value.
	smp = clamp16(smp);
	vp.smp2 = int16_t(vp.smp1);
	smp = int16_t(uint16_t(smp * 2));
	vp.smp1 = smp;
	vp.sampbuf[vp.sampptr] = int16_t(smp);
	// After the step, sampptr points at the oldest of the four samples, where the interpolation
	// starts.
	vp.sampptr = (vp.sampptr + 1) & 3;
}

inline int32_t gauss_product(int32_t x, int32_t w)
{
	return ((x * w) >> 11) & ~1;
}

// One stereo output sample.
void dsp_sample(spc_unit_state *s, int32_t &out_left, int32_t &out_right)
{
	uint8_t *const regs = s->dsp_regs;
	uint8_t *const ram = s->ram;

	// Runs on every sample while the reset bit stands. It also forces mute and echo write
	// protection, which last until the program writes FLG again.
	if (regs[FLG] & 0x80)
	{
		std::memset(s->fir_lbuf, 0, sizeof(s->fir_lbuf));
		std::memset(s->fir_rbuf, 0, sizeof(s->fir_rbuf));
		for (spc_voice &vp : s->voice_state)
			vp.on_cnt = 0;
		s->fir_ptr = s->echo_ptr = 0;
		s->keys = s->keyed_on = 0;
		s->noise_cnt = 0;
		s->noise_lev = 0x4000;
		regs[FLG] |= 0xe0;
		regs[KON] = regs[KOFF] = 0;
	}
	else
		regs[ENDX] &= uint8_t(~regs[KON]);

	// A 15-bit shift register: bits 0 and 1 are combined into bit 14, so 0x0001 becomes 0x4000. It
	// needs a nonzero seed, as zero would repeat forever.
	if (rate_step(s->noise_cnt, regs[FLG] & 0x1f))
		s->noise_lev = (((s->noise_lev << 14) ^ (s->noise_lev << 13)) & 0x4000) | (s->noise_lev >> 1);

	// The voices must run in order, because p_out hands each one's output to the next for pitch
	// modulation.
	int32_t main_l = 0, main_r = 0, echo_l = 0, echo_r = 0;
	int32_t p_out = 0;
	for (int v = 0; v < 8; v++)
	{
		spc_voice &vp = s->voice_state[v];
		uint8_t *const vr = regs + (v << 4);
		const uint32_t b = 1u << v;

		// Counted down before KON is looked at, so a voice starts eight samples after its key-on
		// was seen. Until then an older note goes on sounding.
		if (vp.on_cnt != 0 && --vp.on_cnt == 0)
		{
			s->keys |= b;
			s->keyed_on |= b;
			const uint32_t entry = dir_entry(s, v);
			vp.samp_id = uint32_t(ram_word(ram, entry)) | uint32_t(ram_word(ram, entry + 2)) << 16;
			vp.mem_ptr = ram_word(ram, entry);
			vp.header_cnt = vp.half = vp.envx = vp.end = vp.sampptr = 0;
			// 0x3000 makes the decoding loop run four times, at 0x3000, 0x2000, 0x1000 and 0,
			// which fills the whole ring before the first interpolation.
			vp.mixfrac = 0x3000;
			vp.envcnt = RATE_RELOAD;
			vp.envstate = SPC_ATTACK;
		}
		// The request bit is consumed here. If KOFF is also set it stays pending until KOFF is
		// cleared.
		if ((regs[KON] & b) && !(regs[KOFF] & b))
		{
			regs[KON] &= uint8_t(~b);
			vp.on_cnt = 8;
		}
		// KOFF is a level, not an event: it is left set and sends the voice into release on each
		// sample. It also cancels a pending restart of a sounding voice.
		if (s->keys & regs[KOFF] & b)
		{
			vp.envstate = SPC_RELEASE;
			vp.on_cnt = 0;
		}
		// The envelope moves only for keyed voices. A silent voice passes 0 on, which leaves the
		// next voice's pitch unmodulated.
		if (!(s->keys & b) || !envelope(s, vp, v, regs))
		{
			vr[8] = vr[9] = 0;
			p_out = 0;
			continue;
		}

		// 0x1000 is one source sample per output sample; 0x0800 plays an octave lower.
		vp.pitch = (vr[2] | vr[3] << 8) & 0x3fff;
		// The previous output scales the pitch from 0 to almost 2: 0x1000 with an output of 16,384
		// becomes 0x1800. Voice 0 sees 0 and is unaffected.
		if (regs[PMON] & b)
			vp.pitch = (vp.pitch * (p_out + 0x8000)) >> 15;

		bool stopped = false;
		// Decodes until the accumulator is negative. It then lies between -0x1000 and -1, which
		// keeps the interpolation index within 0 to 255.
		while (vp.mixfrac >= 0)
		{
			if (!stopped && vp.header_cnt == 0)
			{
				// The end flags belong to the block just finished, so they act only when another
				// sample is needed. Bit 0 ends the block; bit 1 sends the voice to the loop
				// address, where a new header is read.
				if (vp.end & 1)
				{
					regs[ENDX] |= uint8_t(b);
					if (vp.end & 2)
						vp.mem_ptr = ram_word(ram, dir_entry(s, v) + 2);
					else
					{
						s->keys &= ~b;
						vr[8] = 0;
						vp.envx = 0;
						stopped = true;
					}
				}
				if (!stopped)
				{
					const uint8_t header = ram[vp.mem_ptr];
					vp.mem_ptr = uint16_t(vp.mem_ptr + 1);
					vp.header_cnt = 8;
					vp.range = header >> 4;
					vp.end = header & 3;
					vp.filter = (header >> 2) & 3;
				}
			}
			if (stopped)
			{
				// A stopped voice still feeds zeros, so that the loop brings mixfrac below 0.
				vp.sampbuf[vp.sampptr] = 0;
				vp.sampptr = (vp.sampptr + 1) & 3;
			}
			else
				brr_decode(vp, ram);
			vp.mixfrac -= 0x1000;
		}

		int32_t sample;
		// Noise replaces only the sample. The source above is still decoded, so ENDX and the end
		// of the sample work as usual.
		if (regs[NON] & b)
			sample = int16_t(uint16_t(s->noise_lev * 2));
		else
		{
			// The fraction in 1/256 steps. The weights mirror each other: as i grows, the two
			// older samples fade and the two newer ones gain.
			const int32_t i = (vp.mixfrac >> 4) + 256;
			const int32_t s0 = vp.sampbuf[vp.sampptr], s1 = vp.sampbuf[(vp.sampptr + 1) & 3];
			const int32_t s2 = vp.sampbuf[(vp.sampptr + 2) & 3], s3 = vp.sampbuf[(vp.sampptr + 3) & 3];
			const int32_t *const g = gauss.g;
			// The first three products wrap to 16 bits, and only the last addition is clamped, so
			// the order of the terms matters on loud samples.
			int32_t sum = gauss_product(s0, g[255 - i]) + gauss_product(s2, g[256 + i]) + gauss_product(s1, g[511 - i]);
			sum = int16_t(uint16_t(sum));
			sample = clamp16(sum + gauss_product(s3, g[i]));
		}
		// Advanced after the output, so the samples this requires are decoded on the next call.
		vp.mixfrac += vp.pitch;

		const int32_t out = ((sample * vp.envx) >> 11) & ~1;
		vr[9] = uint8_t(out >> 8);
		// The volumes are signed, so a negative one inverts the channel.
		const int32_t left = (int8_t(vr[0]) * out) >> 7, right = (int8_t(vr[1]) * out) >> 7;
		main_l += left;
		main_r += right;
		if (regs[EON] & b)
		{
			echo_l += left;
			echo_r += right;
		}
		p_out = out;
	}

	// echo: read the ring, filter, write back
	const uint32_t a = ((uint32_t(regs[ESA]) << 8) + uint32_t(s->echo_ptr)) & 0xffff;
	// The newest echo sample takes the coefficient at 0x7f. The loop then goes from the next
	// newest to the oldest, which takes 0x0f.
	s->fir_lbuf[s->fir_ptr] = int16_t(ram_word(ram, a));
	s->fir_rbuf[s->fir_ptr] = int16_t(ram_word(ram, a + 2));
	int32_t fir_l = s->fir_lbuf[s->fir_ptr] * int8_t(regs[0x7f]);
	int32_t fir_r = s->fir_rbuf[s->fir_ptr] * int8_t(regs[0x7f]);
	for (int tap = 6; tap >= 0; tap--)
	{
		// Seven steps forward in a ring of eight leave fir_ptr one place back, on the oldest
		// sample, which the next call overwrites.
		s->fir_ptr = (s->fir_ptr + 1) & 7;
		const int32_t c = int8_t(regs[(tap << 4) | 0x0f]);
		fir_l += s->fir_lbuf[s->fir_ptr] * c;
		fir_r += s->fir_rbuf[s->fir_ptr] * c;
	}
	// Bit 5 stops only the writing; reading, filtering and the position carry on. The writes land
	// in the RAM the SPC700 uses, starting at page ESA.
	if (!(regs[FLG] & 0x20))
	{
		const int32_t efb = int8_t(regs[EFB]);
		// The shift by 14 removes the scale of two signed 7-bit factors, the filter coefficient
		// and the feedback.
		const int32_t wl = clamp16(((fir_l * efb) >> 14) + echo_l);
		const int32_t wr = clamp16(((fir_r * efb) >> 14) + echo_r);
		ram[a] = uint8_t(wl);
		ram[(a + 1) & 0xffff] = uint8_t(wl >> 8);
		ram[(a + 2) & 0xffff] = uint8_t(wr);
		ram[(a + 3) & 0xffff] = uint8_t(wr >> 8);
	}
	// Four bytes per stereo sample. EDL 5 makes a ring of 10,240 bytes, 80 ms at 32,000 Hz; EDL 0
	// uses the same four bytes on every sample.
	s->echo_ptr += 4;
	if (s->echo_ptr >= (regs[EDL] & 0x0f) * 2048)
		s->echo_ptr = 0;

	// Muting comes last, so voices, envelopes and echo keep running underneath.
	if (regs[FLG] & 0x40)
		out_left = out_right = 0;
	else
	{
		out_left = clamp16(((main_l * int8_t(regs[MVOLL])) >> 7) + ((fir_l * int8_t(regs[EVOLL])) >> 14));
		out_right = clamp16(((main_r * int8_t(regs[MVOLR])) >> 7) + ((fir_r * int8_t(regs[EVOLR])) >> 14));
	}
}

void dsp_reset(spc_unit_state *s)
{
	// The same state as the FLG reset in dsp_sample, set at once instead of at the next rendered
	// sample; keep the two in step.
	std::memset(s->fir_lbuf, 0, sizeof(s->fir_lbuf));
	std::memset(s->fir_rbuf, 0, sizeof(s->fir_rbuf));
	for (spc_voice &vp : s->voice_state)
		vp.on_cnt = 0;
	s->dsp_regs[FLG] |= 0xe0;
	s->fir_ptr = s->echo_ptr = 0;
	s->keys = s->keyed_on = 0;
	s->noise_cnt = 0;
	s->noise_lev = 0x4000;
	s->dsp_regs[KON] = s->dsp_regs[KOFF] = 0;
}

/* ----- timers ----- */

const attotime timer_periods[3] = {
	attotime_in_hz(8000), attotime_in_hz(8000), attotime_in_hz(64000),
};

void spc_timer_callback(running_machine *machine, void *ptr, int32_t param)
{
	snes_spc_timer(machine, ptr, param);
}

/* ----- life cycle ----- */

void spc_unit_start(running_device *device)
{
	spc_unit_state *s = get_state(device);
	running_machine *machine = device->machine;
	s->device = device;
	s->machine = machine;
	s->stream = stream_create(device, 0, 2, 32000, s, spc_dsp_render);

	s->ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x10000, __FILE__, __LINE__);
	// Bit 7 of the control register marks the boot ROM as visible, which must agree with the image
	// loaded into ipl_region below.
	s->ram[0xf1] = 0x80;
	s->sound_test_warned = false;
	const uint8_t *boot = memory_region_base(machine, "user5");
	if (boot != nullptr && memory_region_size(machine, "user5") >= sizeof(s->ipl_region))
		std::memcpy(s->ipl_region, boot, sizeof(s->ipl_region));
	else
		std::memset(s->ipl_region, 0xff, sizeof(s->ipl_region));

	for (int n = 0; n < 3; n++)
	{
		// Allocated running, then switched off until the program sets the timer's bit in the
		// control register.
		s->timer[n] = timer_alloc_armed(machine, timer_periods[n], s, n, spc_timer_callback, __FILE__, __LINE__,
		                                "snes_spc_timer");
		timer_set_enabled(s->timer[n], 0);
	}
	s->noise_lev = 0x4000;

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto item = [&](uint32_t index, const char *item_name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, name, tag, index, item_name, data, size, count, __FILE__, __LINE__);
	};
	item(0, "spc700->dsp_regs", s->dsp_regs, 1, 256);
	item(0, "spc700->ipl_region", s->ipl_region, 1, 64);
	item(0, "spc700->keyed_on", &s->keyed_on, 4, 1);
	item(0, "spc700->keys", &s->keys, 4, 1);
	item(0, "spc700->noise_cnt", &s->noise_cnt, 4, 1);
	item(0, "spc700->noise_lev", &s->noise_lev, 4, 1);
	item(0, "spc700->fir_lbuf", s->fir_lbuf, 2, 8);
	item(0, "spc700->fir_rbuf", s->fir_rbuf, 2, 8);
	item(0, "spc700->fir_ptr", &s->fir_ptr, 4, 1);
	item(0, "spc700->echo_ptr", &s->echo_ptr, 4, 1);
	item(0, "spc700->enabled", s->enabled, 1, 3);
	item(0, "spc700->counter", s->counter, 2, 3);
	item(0, "spc700->port_in", s->port_in, 1, 4);
	item(0, "spc700->port_out", s->port_out, 1, 4);
	for (int v = 0; v < 8; v++)
	{
		spc_voice &vp = s->voice_state[v];
		struct field { const char *name; void *data; uint32_t size, count; };
		const field fields[] = {
			{ "mem_ptr", &vp.mem_ptr, 2, 1 },     { "end", &vp.end, 4, 1 },         { "envcnt", &vp.envcnt, 4, 1 },
			{ "envstate", &vp.envstate, 4, 1 },   { "envx", &vp.envx, 4, 1 },       { "filter", &vp.filter, 4, 1 },
			{ "half", &vp.half, 4, 1 },           { "header_cnt", &vp.header_cnt, 4, 1 },
			{ "mixfrac", &vp.mixfrac, 4, 1 },     { "on_cnt", &vp.on_cnt, 4, 1 },   { "pitch", &vp.pitch, 4, 1 },
			{ "range", &vp.range, 4, 1 },         { "samp_id", &vp.samp_id, 4, 1 }, { "sampptr", &vp.sampptr, 4, 1 },
			{ "smp1", &vp.smp1, 4, 1 },           { "smp2", &vp.smp2, 4, 1 },       { "sampbuf", vp.sampbuf, 2, 4 },
		};
		for (const field &f : fields)
		{
			char item_name[64];
			// The voice number is in both the name and the index.
			std::snprintf(item_name, sizeof(item_name), "spc700->voice_state[%d].%s", v, f.name);
			item(uint32_t(v), item_name, f.data, f.size, f.count);
		}
	}
	item(0, "spc700->ram", s->ram, 1, 0x10000);
	// the sample loop indexes, multiplies and counts by these: each within
	// what a sample leaves (the pitch counter below 0 after a voice's
	// decoding, then up by one pitch step)
	state_require_range(machine, s->noise_cnt, 0, RATE_RELOAD, "the snes dsp's noise counter");
	state_require_range(machine, s->noise_lev, 0, 0x7fff, "the snes dsp's noise level");
	// The largest echo ring is 15 x 2,048 bytes, so this is its last position.
	state_require_range(machine, s->echo_ptr, 0, 15 * 2048 - 1, "the snes dsp's echo position");
	for (spc_voice &vp : s->voice_state)
	{
		state_require_range(machine, vp.envcnt, 0, RATE_RELOAD, "the snes dsp's envelope counter");
		state_require_range(machine, vp.envx, 0, 0x7ff, "the snes dsp's envelope level");
		state_require_range(machine, vp.header_cnt, 0, 8, "the snes dsp's block count");
		state_require_range(machine, vp.mixfrac, -0x1000, 0x7fff, "the snes dsp's pitch counter");
		state_require_range(machine, vp.on_cnt, 0, 8, "the snes dsp's key-on delay");
		state_require_range(machine, vp.smp1, -0x8000, 0x7fff, "the snes dsp's last sample");
		state_require_range(machine, vp.smp2, -0x8000, 0x7fff, "the snes dsp's last sample");
	}
	state_register_postload_callback(machine, [](running_machine *, void *param) {
		// a loaded state cannot index past the rings
		spc_unit_state *st = static_cast<spc_unit_state *>(param);
		st->fir_ptr &= 7;
		for (spc_voice &vp : st->voice_state)
		{
			vp.sampptr &= 3;
			vp.range &= 15;
			vp.filter &= 3;
		}
	}, s);
}

void spc_unit_reset(running_device *device)
{
	spc_unit_state *s = get_state(device);
	std::memset(s->port_in, 0, sizeof(s->port_in));
	std::memset(s->port_out, 0, sizeof(s->port_out));
	dsp_reset(s);
}

} // anonymous namespace

/* ----- SPC700 side ----- */

uint8_t spc_ram_r(running_device *device, offs_t offset)
{
	return get_state(device)->ram[offset & 0xffff];
}

void spc_ram_w(running_device *device, offs_t offset, uint8_t data)
{
	spc_unit_state *s = get_state(device);
	offset &= 0xffff;
	s->ram[offset] = data;
	// RAM takes the write in any case. With the boot ROM hidden, the window is a copy of the top
	// 64 bytes and has to follow.
	if (offset >= 0xffc0 && !(s->ram[0xf1] & 0x80))
		s->ipl_region[offset - 0xffc0] = data;
}

uint8_t spc_ram_100_r(running_device *device, offs_t offset)
{
	// The offset counts from address 0x100.
	return spc_ram_r(device, offset + 0x100);
}

void spc_ram_100_w(running_device *device, offs_t offset, uint8_t data)
{
	spc_ram_w(device, offset + 0x100, data);
}

uint8_t spc_ipl_r(running_device *device, offs_t offset)
{
	return get_state(device)->ipl_region[offset & 0x3f];
}

uint8_t spc_io_r(running_device *device, offs_t offset)
{
	spc_unit_state *s = get_state(device);
	offset &= 0x0f;
	switch (offset)
	{
		case 0x2: return s->ram[0xf2];
		case 0x3:
			// Envelope, output and ENDX registers change as samples are made, so the stream is
			// brought up to now before the read.
			stream_update(s->stream);
			return s->dsp_regs[s->ram[0xf2] & 0x7f];
		// Each side has its own four latches: this returns what the 5A22 wrote, not what the
		// SPC700 last sent.
		case 0x4: case 0x5: case 0x6: case 0x7: return s->port_in[offset - 4];
		case 0x8: case 0x9: return s->ram[0xf0 + offset];
		case 0xd: case 0xe: case 0xf:
		{
			// Reading a timer output clears it, so the program gets the periods elapsed since its
			// last read, modulo 16.
			const uint8_t v = s->ram[0xf0 + offset];
			s->ram[0xf0 + offset] = 0;
			return v & 0x0f;
		}
		default: return 0;
	}
}

void spc_io_w(running_device *device, offs_t offset, uint8_t data)
{
	spc_unit_state *s = get_state(device);
	offset &= 0x0f;
	switch (offset)
	{
		case 0x0:
			// once: a program that keeps writing it floods no terminal
			if (!s->sound_test_warned)
				std::printf("Warning: write to SOUND TEST register with data %02x!\n", data);
			s->sound_test_warned = true;
			break;
		case 0x1:
			for (int n = 0; n < 3; n++)
			{
				const uint8_t on = (data >> n) & 1;
				// Only a change from off to on restarts a timer; writing 1 again leaves its count
				// alone.
				if (on && !s->enabled[n])
				{
					s->counter[n] = 0;
					s->ram[0xfd + n] = 0;
				}
				s->enabled[n] = on;
				timer_set_enabled(s->timer[n], on);
			}
			if (data & 0x10)
				s->port_in[0] = s->port_in[1] = 0;
			if (data & 0x20)
				s->port_in[2] = s->port_in[3] = 0;
			// Compares with the old value, which is still in RAM because the new one is stored
			// only at the end of the function.
			if ((data ^ s->ram[0xf1]) & 0x80)
			{
				const uint8_t *boot = memory_region_base(s->machine, "user5");
				// Hiding the ROM exposes the RAM beneath it, including bytes written there while
				// it was visible. Showing it again restores the boot image.
				if (!(data & 0x80))
					std::memcpy(s->ipl_region, s->ram + 0xffc0, sizeof(s->ipl_region));
				else if (boot != nullptr && memory_region_size(s->machine, "user5") >= sizeof(s->ipl_region))
					std::memcpy(s->ipl_region, boot, sizeof(s->ipl_region));
			}
			break;
		case 0x3:
		{
			const uint8_t a = s->ram[0xf2];
			// Addresses from 0x80 up can be read as mirrors but not written.
			if (!(a & 0x80))
			{
				// Samples up to this moment must use the old value. Any write to ENDX clears it.
				stream_update(s->stream);
				s->dsp_regs[a & 0x7f] = (a & 0x7f) == ENDX ? 0 : data;
			}
			break;
		}
		case 0x4: case 0x5: case 0x6: case 0x7:
			s->port_out[offset - 4] = data;
			// For 20 microseconds the processors are run in finer turns, so a handshake through
			// the ports is answered promptly.
			scheduler_boost_interleave(s->machine, attotime_zero, attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000000)));
			break;
		case 0xa: case 0xb: case 0xc:
			// A target of 0 is stored as 0xff; as 0, the comparison in snes_spc_timer would
			// succeed on every tick.
			if (data == 0)
				data = 0xff;
			break;
		case 0xd: case 0xe: case 0xf:
			// Returns before the store below, which would overwrite the running output count.
			return;
		default:
			break;
	}
	s->ram[0xf0 + offset] = data;
}

/* ----- 5A22 side ----- */

uint8_t spc_cpu_port_read(running_device *device, offs_t offset)
{
	// The directions cross: the 5A22 reads what the SPC700 sent and writes what it will receive.
	return get_state(device)->port_out[offset & 3];
}

void spc_cpu_port_write(running_device *device, offs_t offset, uint8_t data)
{
	get_state(device)->port_in[offset & 3] = data;
}

uint8_t *spc_ram_pointer(running_device *device)
{
	return get_state(device)->ram;
}

spc_unit_state *spc_unit_get_state(running_device *device)
{
	return get_state(device);
}

void snes_spc_timer(running_machine *, void *state, int32_t n)
{
	spc_unit_state *s = static_cast<spc_unit_state *>(state);
	if (n < 0 || n > 2)
		return;
	s->counter[n]++;
	// Target 4 on an 8,000 Hz timer advances the output 2,000 times a second. Comparing with >=
	// also catches a target lowered below the current count.
	if (s->counter[n] >= s->ram[0xfa + n])
	{
		s->counter[n] = 0;
		s->ram[0xfd + n] = (s->ram[0xfd + n] + 1) & 0x0f;
	}
}

void spc_dsp_render(running_device *, void *state, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	spc_unit_state *s = static_cast<spc_unit_state *>(state);
	stream_sample_t *left = outputs[0], *right = outputs[1];
	for (int i = 0; i < samples; i++)
	{
		int32_t l, r;
		// Rendering has side effects on registers and RAM, so samples must be made once each and
		// in order.
		dsp_sample(s, l, r);
		left[i] = l;
		right[i] = r;
	}
}

void spc_unit_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The token size must match the structure that get_state casts the token to.
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(spc_unit_state); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(spc_unit_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(spc_unit_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "SNES Custom DSP (SPC700)"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "SNES Custom"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/snes_snd.cpp"); break;
	}
}
