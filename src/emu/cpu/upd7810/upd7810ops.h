// upd7810ops.h - what the uPD7810 family's frame (upd7810.cpp) and its
// instruction handlers (upd7810ops.cpp) share inside the core.
#pragma once

#include "emu/cpu/upd7810/upd7810.h"

enum : uint8_t
{
	UPD7810_CY = 0x01, UPD7810_L0 = 0x04, UPD7810_L1 = 0x08, UPD7810_HC = 0x10, UPD7810_SK = 0x20, UPD7810_Z = 0x40
};

// Port read through the mode registers (and PT); port write through them.
uint8_t upd7810_read_port(upd7810_state *s, int port);
void upd7810_port_write(upd7810_state *s, int port, uint8_t value);
// Port C's pins with a control function show that pin's level.
uint8_t upd7810_port_c_overlay(const upd7810_state *s, uint8_t v);
// EOM stored, then the CO0/CO1 output actions it selects.
void upd7810_write_eom(upd7810_state *s, uint8_t value);
// STM: the uPD7801 and uPD78C05/C06 timer (re)starts.
void upd7810_start_timer(upd7810_state *s);
// HALT and STOP: burn the slice in steps of 4 and stay on the instruction.
void upd7810_halt(upd7810_state *s);
// The address an interrupt returns to: behind a waiting HALT or STOP.
uint16_t upd7810_resume_pc(const upd7810_state *s);
void upd7810_op_halt(upd7810_state *s);
