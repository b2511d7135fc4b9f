// snes_dsp2.h - the DSP-2 cartridge coprocessor's state: a byte protocol of a
// command, its parameter bytes and an output buffer read byte by byte.
#pragma once

#include <cstdint>

struct dsp2_regs
{
	uint32_t waiting_for_command;   // the next byte written is a command
	uint32_t command;
	uint32_t in_count, in_index;     // parameter bytes expected and received
	uint32_t out_count, out_index;   // output bytes available, read cursor
	uint8_t  parameters[512];
	uint8_t  output[512];
	uint8_t  op05transparent;        // low nibble used
	uint32_t op05haslen, op05len;
	uint32_t op06haslen, op06len;
	uint16_t op09word1, op09word2;
	uint32_t op0dhaslen, op0doutlen, op0dinlen;
};

extern dsp2_regs dsp2_state;
