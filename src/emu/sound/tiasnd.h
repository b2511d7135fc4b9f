// tiasnd.h - the sound core of the TIA: two channels, each a 5-bit divider
// whose clock is gated and shaped by 4-, 5- and 9-bit polynomial counters.
//
// offset  w  bits  meaning
// 0x15    w   4    AUDC0, control (mode) of channel 0
// 0x16    w   4    AUDC1
// 0x17    w   5    AUDF0, divider value - 1
// 0x18    w   5    AUDF1
// 0x19    w   4    AUDV0, volume (stored x 1024)
// 0x1A    w   4    AUDV1
// Other offsets are ignored. Modes 0 and 11 hold the volume as a DC level;
// modes 12-14 triple the divider. One output sample per TIA clock when the
// sample rate equals the clock.
#pragma once

#include <cstdint>

struct tia
{
	uint8_t AUDC[2];
	uint8_t AUDF[2];
	int16_t AUDV[2];
	int16_t Outvol[2];
	uint8_t Bit4[15];
	uint8_t Bit5[31];
	uint8_t Bit9[511];
	uint8_t P4[2];
	uint8_t P5[2];
	uint16_t P9[2];
	uint8_t Div_n_cnt[2];   // 0: channel not clocked
	uint8_t Div_n_max[2];
	uint8_t Div_3_cnt[2];
	uint16_t Samp_n_max;    // TIA clocks per sample x 256
	uint16_t Samp_n_cnt;
	int32_t oversampling;
};

// A new chip for the given clock and sample rate (the gain is not used).
tia *tia_sound_init(int clock, int sample_rate, int gain);
void tia_sound_free(tia *chip);
void tia_write(tia *chip, uint32_t offset, uint8_t data);
// Fills buffer with samples, one per TIA clock at equal rates.
void tia_process(tia *chip, int32_t *buffer, int samples);
