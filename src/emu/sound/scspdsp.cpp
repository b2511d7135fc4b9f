// scspdsp.cpp - the SCSP's effect DSP.
#include "emu/sound/scspdsp.h"

#include "emu/sound/scspslot.h"

#include <cstring>

// Runs the effect program once per output sample and converts between 24-bit values and 16-bit
// floating words. Slot sends pile up in MIXS until scsp_dsp_step consumes and clears them, so they
// must come first. A program stays idle until scsp_dsp_start counts its steps; each step is then
// decoded from four words and passed to the shared dspcore::run.
int32_t scsp_dsp_unpack(uint16_t word)
{
	const uint32_t sign = (word >> 15) & 1;
	uint32_t exponent = (word >> 11) & 15;
	uint32_t u = uint32_t(word & 0x7ff) << 11;
	// Exponents above 11 mark small values without the implied bit, so 0x6000 unpacks to 0 whereas
	// 0x0000 gives 0x400000.
	if (exponent > 11)
	{
		exponent = 11;
		u |= sign << 22;
	}
	else
		u |= (1 - sign) << 22;
	u |= sign << 23;
	return dspcore::sext24(int32_t(u)) >> exponent;
}

uint16_t scsp_dsp_pack(int32_t value)
{
	const uint32_t v = uint32_t(value);
	const uint32_t sign = (v >> 23) & 1;
	// Set bits mark neighbours that differ, so the loop counts redundant sign bits: 0x1000 gets
	// exponent 10 and packs to 0x5000.
	const uint32_t t = (v ^ (v << 1)) & 0xffffff;
	uint32_t exponent = 0;
	while (exponent < 12 && !(t & (0x800000u >> exponent)))
		exponent++;
	const uint32_t mantissa = exponent < 12 ? ((v << exponent) & 0x3fffff) >> 11 : v & 0x7ff;
	return uint16_t(sign << 15 | exponent << 11 | mantissa);
}

namespace dspcore {

uint32_t word_mask(uint32_t words)
{
	return words == 0 ? 0 : scspslot::pow2_floor(words) - 1;
}

// Trailing steps whose used words are all zero are dropped; an empty program gives 0.
int step_count(const uint16_t *mpro, int stride, unsigned used)
{
	for (int s = 127; s >= 0; s--)
		for (int k = 0; k < stride; k++)
			if (((used >> k) & 1) && mpro[s * stride + k] != 0)
				return s + 1;
	return 0;
}

uint32_t step_address(const step_fields &f, uint32_t adrs, uint32_t ring_counter, uint32_t rbl)
{
	uint32_t a = f.madrs;
	if (!f.TABLE)
		a += ring_counter;
	if (f.ADREB)
		a += adrs & 0xfff;
	if (f.NXADR)
		a++;
	// Table addresses are absolute, while the others wrap within the ring.
	return a & (f.TABLE ? 0xffff : rbl - 1);
}

void decode_word2(step_fields &f, uint16_t w)
{
	f.TABLE = (w >> 15) & 1;
	f.MWT = (w >> 14) & 1;
	f.MRD = (w >> 13) & 1;
	f.EWT = (w >> 12) & 1;
	f.EWA = (w >> 8) & 15;
	f.ADRL = (w >> 7) & 1;
	f.FRCL = (w >> 6) & 1;
	f.SHIFT = (w >> 4) & 3;
	f.YRL = (w >> 3) & 1;
	f.NEGB = (w >> 2) & 1;
	f.ZERO = (w >> 1) & 1;
	f.BSEL = w & 1;
}

} // namespace dspcore

void scsp_dsp_init(scsp_dsp *dsp)
{
	std::memset(dsp, 0, sizeof(*dsp));
	// The mask in step_address needs a non-zero length even before RBL is written.
	dsp->RBL = 0x8000;
	dsp->stopped = 1;
}

void scsp_dsp_set_sample(scsp_dsp *dsp, int32_t sample, int input, int)
{
	dspcore::mix_add(dsp->MIXS[input & 15], sample);
}

void scsp_dsp_start(scsp_dsp *dsp)
{
	dsp->stopped = 0;
	dsp->step_count = dspcore::step_count(dsp->MPRO, 4, 0x0f);
}

void scsp_dsp_step(scsp_dsp *dsp)
{
	if (dsp->stopped)
		return;
	std::memset(dsp->EFREG, 0, sizeof(dsp->EFREG));
	dspcore::machine_regs m = { dsp->ram, dspcore::word_mask(dsp->ram_length), dsp->TEMP, dsp->MEMS,
	                            dsp->MIXS, dsp->EFREG, dsp->ring_counter };
	auto decode = [dsp](int step, dspcore::step_fields &f) {
		const uint16_t *w = &dsp->MPRO[step * 4];
		f.TRA = (w[0] >> 8) & 0x7f;
		f.TWT = (w[0] >> 7) & 1;
		f.TWA = w[0] & 0x7f;
		f.XSEL = (w[1] >> 15) & 1;
		f.YSEL = (w[1] >> 13) & 3;
		f.IRA = (w[1] >> 6) & 0x3f;
		f.IWT = (w[1] >> 5) & 1;
		f.IWA = w[1] & 0x1f;
		dspcore::decode_word2(f, w[2]);
		f.NOFL = (w[3] >> 15) & 1;
		f.coef = dsp->COEF[(w[3] >> 9) & 0x3f];
		f.madrs = dsp->MADRS[(w[3] >> 2) & 0x1f];
		f.ADREB = (w[3] >> 1) & 1;
		f.NXADR = w[3] & 1;
	};
	auto address = [dsp](const dspcore::step_fields &f, uint32_t adrs) {
		const uint32_t a = dspcore::step_address(f, adrs, dsp->ring_counter, dsp->RBL) + (dsp->RBP << 12);
		return a > 0x7ffff ? 0u : a;
	};
	if (!dspcore::run(m, dsp->step_count, false, decode, address))
		return;
	// Counting down makes a word written now appear one address higher next sample, which is how
	// delays form.
	dsp->ring_counter--;
	std::memset(dsp->MIXS, 0, sizeof(dsp->MIXS));
}
