// simavr_run.h - a program on simavr's ATmega168, the AVR8 core's reference:
// the same flat image from address 0, run instruction by instruction until
// PC reaches a stop address, and what it left behind.
#pragma once

extern "C" {
#include <sim_avr.h>
}

#include <cstdint>
#include <vector>

struct simavr_result
{
	bool                 stopped = false;   // reached the stop address inside the budget
	uint8_t              regs[32] = {};
	uint8_t              sreg = 0;
	uint16_t             sp = 0;
	std::vector<uint8_t> sram;              // data 0100h-04FFh
	uint64_t             cycles = 0;
	uint64_t             instructions = 0;
};

// Runs image until PC is stop (a byte address) or budget instructions ran.
inline simavr_result simavr_run(const std::vector<uint8_t> &image, uint32_t stop, uint64_t budget)
{
	simavr_result out;
	avr_t *avr = avr_make_mcu_by_name("atmega168");
	if (avr == nullptr)
		return out;
	avr_init(avr);
	avr->log = 0;
	std::vector<uint8_t> code(image);
	avr_loadcode(avr, code.data(), uint32_t(code.size()), 0);
	const uint64_t start = avr->cycle;
	while (out.instructions < budget && avr->pc != stop)
	{
		const int state = avr_run(avr);
		out.instructions++;
		if (state == cpu_Done || state == cpu_Crashed)
			break;
	}
	out.stopped = avr->pc == stop;
	out.cycles = avr->cycle - start;
	for (int i = 0; i < 32; i++)
		out.regs[i] = avr->data[i];
	for (int i = 0; i < 8; i++)
		out.sreg |= uint8_t((avr->sreg[i] ? 1 : 0) << i);
	out.sp = uint16_t(avr->data[0x5d] | (avr->data[0x5e] << 8));
	out.sram.assign(avr->data + 0x100, avr->data + 0x500);
	avr_terminate(avr);
	return out;
}
