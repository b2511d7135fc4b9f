// scspdsp.h - the SCSP's effect DSP: a microprogram of up to 128 steps run
// once per output sample over 16 mix inputs, 128 temporary and 32 memory
// registers and a ring buffer in sound RAM, writing 16 effect outputs.
//
// Step words (MPRO[s x 4 + k]):
//
//   word  bits   field
//   0     8-14   TRA   TEMP read address (plus the ring counter)
//   0     7      TWT   TEMP write
//   0     0-6    TWA   TEMP write address
//   1     15     XSEL  X = INPUTS (1) / TEMP (0)
//   1     13-14  YSEL  Y = FRC_REG, COEF, Y_REG bits 11-23, Y_REG bits 4-15
//   1     6-11   IRA   input: MEMS 0x00-0x1F, MIXS 0x20-0x2F, 0 at 0x30-0x31;
//                      0x32-0x3F ends the run
//   1     5      IWT   MEMS write (of the last memory read)
//   1     0-4    IWA
//   2     15     TABLE address outside (1) / inside (0) the ring
//   2     14,13  MWT, MRD  memory write, read (odd steps only)
//   2     12     EWT   EFREG[EWA] += SHIFTED >> 8
//   2     8-11   EWA
//   2     7,6    ADRL, FRCL  load ADRS_REG, FRC_REG
//   2     4-5    SHIFT 0 saturate, 1 x2 saturate, 2 x2 wrap, 3 wrap
//   2     3      YRL   Y_REG = INPUTS
//   2     2,1,0  NEGB, ZERO, BSEL  B = -B, B = 0, B = ACC (1) / TEMP (0)
//   3     15     NOFL  memory words are plain (<< 8) rather than floating
//   3     9-14   COEF  coefficient number
//   3     2-6    MASA  MADRS number
//   3     1,0    ADREB, NXADR  add ADRS_REG, add 1 to the address
//
// Memory words (NOFL 0): bit 15 sign, 11-14 exponent, 0-10 mantissa of a
// 24-bit value. Addresses are wrapped to the sound RAM the DSP was given.
#pragma once

#include "emu/sound/scspslot.h"
#include "emu/state.h"

#include <cstdint>

struct scsp_dsp
{
	uint16_t *ram;           // sound RAM as 16-bit words
	uint32_t  ram_length;    // in words
	uint32_t  RBP;           // ring base, 4,096-word units
	uint32_t  RBL;           // ring length in words
	int16_t   COEF[64];
	uint16_t  MADRS[32];
	uint16_t  MPRO[128 * 4];
	int32_t   TEMP[128];
	int32_t   MEMS[32];
	uint32_t  ring_counter;
	int32_t   MIXS[16];
	int16_t   EXTS[2];
	int16_t   EFREG[16];
	int32_t   stopped;
	int32_t   step_count;
};

void scsp_dsp_init(scsp_dsp *dsp);
// MIXS[input] += sample; the level is not used.
void scsp_dsp_set_sample(scsp_dsp *dsp, int32_t sample, int input, int level);
// Runs from now on, over the steps up to the last non-zero one.
void scsp_dsp_start(scsp_dsp *dsp);
// One run of the program, once per output sample.
void scsp_dsp_step(scsp_dsp *dsp);

// The 16-bit memory format.
int32_t scsp_dsp_unpack(uint16_t word);
uint16_t scsp_dsp_pack(int32_t value);

// What the SCSP and AICA programs share: one decoded step and the run over
// the working registers. The chip's variant decodes its own step layout and
// computes its memory addresses.
namespace dspcore {

struct step_fields
{
	uint32_t TRA, TWT, TWA, XSEL, YSEL, IRA, IWT, IWA;
	uint32_t TABLE, MWT, MRD, EWT, EWA, ADRL, FRCL, SHIFT, YRL, NEGB, ZERO, BSEL;
	uint32_t NOFL, ADREB, NXADR;
	int32_t  coef;     // the coefficient the step multiplies by (before >> 3)
	uint32_t madrs;    // the address offset the step names
};

// The wrap mask of a RAM of that many words (a power of two at most).
uint32_t word_mask(uint32_t words);

// Fields of the common word (SCSP word 2, AICA word 4).
void decode_word2(step_fields &f, uint16_t w);

struct machine_regs
{
	uint16_t *ram;
	uint32_t  ram_mask;   // in words
	int32_t  *TEMP;
	int32_t  *MEMS;
	int32_t  *MIXS;
	int16_t  *EFREG;
	uint32_t  ring_counter;
};

// One run of steps 0..count - 1; decode(step, fields) fills a step,
// address(fields, ADRS_REG) gives its memory address. hold_high_ira: IRA
// 0x32-0x3F keeps the previous INPUTS instead of ending the run. Returns
// false when the run ended early.
template <class Decode, class Address>
bool run(machine_regs &m, int count, bool hold_high_ira, Decode decode, Address address);

// 1 + the last step (from 127 down) with any of the used words non-zero,
// or 0; the used words are the set bits of used.
int step_count(const uint16_t *mpro, int stride, unsigned used);
// The address of a memory step before the ring base is added: MADRS, the
// ring counter unless TABLE, ADRS_REG if ADREB, 1 if NXADR, within 64 K
// words (TABLE) or the ring length.
uint32_t step_address(const step_fields &f, uint32_t adrs, uint32_t ring_counter, uint32_t rbl);

// A mix input goes on summing while the program is stopped or ends early:
// it wraps (a run reads its low 20 bits).
inline void mix_add(int32_t &mixs, int32_t sample) { mixs = int32_t(uint32_t(mixs) + uint32_t(sample)); }

// Registers the DSP's saved items under the chip's module and tag.
template <class D>
void register_dsp(running_machine *machine, const char *module, const char *tag, D *dsp)
{
	auto save = [&](const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, module, tag, 0, item, field, size, count, __FILE__, __LINE__);
	};
	save("chip->DSP.RBP", &dsp->RBP, 4, 1);
	save("chip->DSP.RBL", &dsp->RBL, 4, 1);
	save("chip->DSP.COEF", dsp->COEF, 2, sizeof(dsp->COEF) / 2);
	save("chip->DSP.MADRS", dsp->MADRS, 2, sizeof(dsp->MADRS) / 2);
	save("chip->DSP.MPRO", dsp->MPRO, 2, sizeof(dsp->MPRO) / 2);
	save("chip->DSP.TEMP", dsp->TEMP, 4, 128);
	save("chip->DSP.MEMS", dsp->MEMS, 4, 32);
	save("chip->DSP.ring_counter", &dsp->ring_counter, 4, 1);
	save("chip->DSP.MIXS", dsp->MIXS, 4, 16);
	save("chip->DSP.EFREG", dsp->EFREG, 2, 16);
	save("chip->DSP.stopped", &dsp->stopped, 4, 1);
	save("chip->DSP.step_count", &dsp->step_count, 4, 1);
	// the run decodes steps 0..step_count - 1 of the 128
	state_require_range(machine, dsp->step_count, 0, 128, scspslot::state_item_text(module, "DSP step count").c_str());
}

inline int32_t sext24(int32_t v) { return int32_t(uint32_t(v) << 8) >> 8; }
inline int32_t sext13(int32_t v) { return int32_t(uint32_t(v) << 19) >> 19; }

template <class Decode, class Address>
bool run(machine_regs &m, int count, bool hold_high_ira, Decode decode, Address address)
{
	int32_t ACC = 0, SHIFTED = 0, X = 0, Y = 0, B = 0, INPUTS = 0, MEMVAL = 0;
	int32_t FRC_REG = 0, Y_REG = 0;
	uint32_t ADRS_REG = 0;
	for (int step = 0; step < count; step++)
	{
		step_fields f;
		decode(step, f);

		if (f.IRA <= 0x1f)
			INPUTS = m.MEMS[f.IRA];
		else if (f.IRA <= 0x2f)
			INPUTS = int32_t(uint32_t(m.MIXS[f.IRA - 0x20]) << 4);
		else if (f.IRA <= 0x31)
			INPUTS = 0;
		else if (!hold_high_ira)
			return false;
		INPUTS = sext24(INPUTS);

		if (f.IWT)
		{
			m.MEMS[f.IWA] = MEMVAL;
			if (f.IRA == f.IWA)
				INPUTS = MEMVAL;
		}

		const int32_t temp = sext24(m.TEMP[(f.TRA + m.ring_counter) & 0x7f]);
		if (f.ZERO)
			B = 0;
		else
		{
			B = f.BSEL ? ACC : temp;
			if (f.NEGB)
				B = -B;
		}
		X = f.XSEL ? INPUTS : temp;

		switch (f.YSEL)
		{
			case 0: Y = FRC_REG; break;
			case 1: Y = f.coef >> 3; break;
			case 2: Y = (Y_REG >> 11) & 0x1fff; break;
			default: Y = (Y_REG >> 4) & 0x0fff; break;
		}
		Y = sext13(Y);

		switch (f.SHIFT)
		{
			case 0: SHIFTED = ACC < -0x800000 ? -0x800000 : ACC > 0x7fffff ? 0x7fffff : ACC; break;
			case 1:
			{
				const int64_t twice = int64_t(ACC) * 2;
				SHIFTED = int32_t(twice < -0x800000 ? -0x800000 : twice > 0x7fffff ? 0x7fffff : twice);
				break;
			}
			case 2: SHIFTED = sext24(int32_t(uint32_t(ACC) << 1)); break;
			default: SHIFTED = sext24(ACC); break;
		}

		if (f.TWT)
			m.TEMP[(f.TWA + m.ring_counter) & 0x7f] = SHIFTED;

		if (f.FRCL)
			FRC_REG = f.SHIFT == 3 ? (SHIFTED & 0xfff) : ((SHIFTED >> 11) & 0x1fff);

		if ((f.MRD || f.MWT) && (step & 1) && m.ram != nullptr)
		{
			const uint32_t word = address(f, ADRS_REG) & m.ram_mask;
			if (f.MRD)
				MEMVAL = f.NOFL ? int32_t(uint32_t(m.ram[word]) << 8) : scsp_dsp_unpack(m.ram[word]);
			if (f.MWT)
				m.ram[word] = f.NOFL ? uint16_t(SHIFTED >> 8) : scsp_dsp_pack(SHIFTED);
		}

		if (f.ADRL)
			ADRS_REG = f.SHIFT == 3 ? uint32_t((SHIFTED >> 12) & 0xfff) : uint32_t(INPUTS >> 16);

		if (f.EWT)
			m.EFREG[f.EWA] = int16_t(m.EFREG[f.EWA] + (SHIFTED >> 8));

		if (f.YRL)
			Y_REG = INPUTS;

		ACC = int32_t(uint32_t((int64_t(X) * int64_t(Y)) >> 12) + uint32_t(B));
	}
	return true;
}

} // namespace dspcore
