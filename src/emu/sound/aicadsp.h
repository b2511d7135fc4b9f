// aicadsp.h - the AICA's effect DSP: the SCSP program engine (scspdsp.h)
// with a wider register layout. Each step is 8 words of which 0, 2, 4 and 6
// hold fields:
//
//   word  bits   field
//   0     9-15   TRA      0  8  TWT      0  1-7  TWA
//   2     15     XSEL     2  13-14 YSEL  2  7-12 IRA   2  6 IWT   2  1-5 IWA
//   4     as word 2 of the SCSP step (TABLE ... BSEL)
//   6     15     NOFL     6  9-13 MASA   6  8 ADREB    6  7 NXADR
//
// A step multiplies by its own coefficient (COEF entry s for step s); IRA
// 0x32-0x3F keeps the previous input; the ring base is RBP << 10 words.
// Memory addresses are wrapped to the sound RAM the DSP was given.
#pragma once

#include <cstdint>

struct aica_dsp
{
	uint16_t *ram;            // sound RAM as 16-bit words
	uint32_t  ram_length;     // in words
	uint32_t  RBP;            // 12 bits
	uint32_t  RBL;
	uint16_t  COEF[128 * 2];  // entry i is word 2i
	uint16_t  MADRS[64 * 2];  // entry i is word 2i
	uint16_t  MPRO[128 * 8];
	int32_t   TEMP[128];
	int32_t   MEMS[32];
	uint32_t  ring_counter;
	int32_t   MIXS[16];
	int16_t   EXTS[2];
	int16_t   EFREG[16];
	int32_t   stopped;
	int32_t   step_count;
};

void aica_dsp_init(aica_dsp *dsp);
void aica_dsp_set_sample(aica_dsp *dsp, int32_t sample, int input);
void aica_dsp_start(aica_dsp *dsp);
void aica_dsp_step(aica_dsp *dsp);
