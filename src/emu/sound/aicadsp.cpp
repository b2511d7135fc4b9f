// aicadsp.cpp - the AICA's effect DSP.
#include "emu/sound/aicadsp.h"

#include "emu/sound/scspdsp.h"

#include <cstring>

// Runs an effect program one sample at a time: aica_dsp_set_sample adds input into MIXS, and
// aica_dsp_step runs the program over it into EFREG, then empties MIXS for the next round. The
// program is idle until aica_dsp_start clears the stopped flag that init sets.
void aica_dsp_init(aica_dsp *dsp)
{
	std::memset(dsp, 0, sizeof(*dsp));
	dsp->RBL = 0x8000;
	dsp->stopped = 1;
}

void aica_dsp_set_sample(aica_dsp *dsp, int32_t sample, int input)
{
	dspcore::mix_add(dsp->MIXS[input & 15], sample);
}

void aica_dsp_start(aica_dsp *dsp)
{
	dsp->stopped = 0;
	// The length is worked out once here, so program words written later do not change it until
	// the next start.
	dsp->step_count = dspcore::step_count(dsp->MPRO, 8, 0x55);
}

void aica_dsp_step(aica_dsp *dsp)
{
	if (dsp->stopped)
		return;
	std::memset(dsp->EFREG, 0, sizeof(dsp->EFREG));

	// Without RAM the mask is built from length 0, whatever ram_length holds.
	dspcore::machine_regs m = { dsp->ram, dspcore::word_mask(dsp->ram == nullptr ? 0 : dsp->ram_length), dsp->TEMP,
	                            dsp->MEMS, dsp->MIXS, dsp->EFREG, dsp->ring_counter };
	auto decode = [dsp](int step, dspcore::step_fields &f) {
		const uint16_t *w = &dsp->MPRO[step * 8];
		f.TRA = (w[0] >> 9) & 0x7f;
		f.TWT = (w[0] >> 8) & 1;
		f.TWA = (w[0] >> 1) & 0x7f;
		f.XSEL = (w[2] >> 15) & 1;
		f.YSEL = (w[2] >> 13) & 3;
		f.IRA = (w[2] >> 7) & 0x3f;
		f.IWT = (w[2] >> 6) & 1;
		f.IWA = (w[2] >> 1) & 0x1f;
		dspcore::decode_word2(f, w[4]);
		f.NOFL = (w[6] >> 15) & 1;
		f.coef = int16_t(dsp->COEF[2 * step]);
		f.madrs = dsp->MADRS[2 * ((w[6] >> 9) & 0x1f)];
		f.ADREB = (w[6] >> 8) & 1;
		f.NXADR = (w[6] >> 7) & 1;
	};
	auto address = [dsp](const dspcore::step_fields &f, uint32_t adrs) {
		return dspcore::step_address(f, adrs, dsp->ring_counter, dsp->RBL) + (dsp->RBP << 10);
	};
	dspcore::run(m, dsp->step_count, true, decode, address);
	dsp->ring_counter--;
	std::memset(dsp->MIXS, 0, sizeof(dsp->MIXS));
}
