// f3853.h - the Fairchild 3853 static memory interface (SMI), its interrupt
// and timer part; the memory addressing is the CPU's own address map.
//
//   offset  read                    write
//   0       vector high byte        vector high byte
//   1       vector low byte         vector low byte
//   2       0                       interrupt control: bits 1-0 01 external
//                                   enabled, 11 timer enabled, 00/10 neither
//   3       0                       timer load (0xFF stops the timer)
//
// The timer is an 8-bit polynomial counter (x^8 + x^6 + x^5 + x^4 + 1,
// XNOR feedback, so 0xFF is the one state outside its 255-state cycle). It
// steps once every 31 clocks from the value loaded and requests the timer
// interrupt each time it reaches 0xFE; it runs on until loaded again. A
// timer request stays pending until the next timer load. The external
// request follows the external interrupt input while that input is active.
//
// Every change re-evaluates the request and calls interrupt_request with
// state 1 and the vector (bit 7 of the low byte set for the external
// interrupt, clear for the timer one; the timer wins when both are
// pending), or with state 0 and vector 0.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct f3853_interface
{
	void (*interrupt_request)(running_device *device, uint16_t vector, int state);
};

void f3853_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define F3853 f3853_get_info

uint8_t f3853_r(running_device *device, uint32_t offset);
void f3853_w(running_device *device, uint32_t offset, uint8_t data);

// The external interrupt input: non-zero is active.
void f3853_set_external_interrupt_in_line(running_device *device, int level);

// Timer steps from a loaded value to the next request (255 for 0xFE; 0 for
// 0xFF, which stops the timer).
int f3853_timer_steps(uint8_t value);
// The state after one step of the timer.
uint8_t f3853_timer_next(uint8_t value);
