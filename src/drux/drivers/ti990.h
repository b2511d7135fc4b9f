// ti990.h - the TI-990/10 and TI-990/4 minicomputers: the prioritised
// interrupt levels their terminals and controllers are bound to, the LOAD
// pulse and the line clock.
//
// A device raises or lowers its level with ti990_set_int_line; the CPU is
// offered the lowest level pending. Devices that take an interrupt routine
// get a ti990_int_callback bound to their level by the system.
#pragma once

struct running_machine;

// Interrupt levels of the devices.
enum
{
	TI990_LEVEL_ERROR = 2,      // TI990/10 error interrupt
	TI990_LEVEL_CLOCK = 5,      // line clock, 120 Hz
	TI990_LEVEL_ASR = 6,        // 733 ASR
	TI990_LEVEL_FD800 = 7,      // FD800 floppy controller
	TI990_LEVEL_TAPE = 9,       // tape controller
	TI990_LEVEL_VDT = 10,       // 911 keyboard
	TI990_LEVEL_HARDDISK = 13   // hard-disk controller
};

// A device's interrupt output (state 1 raised, 0 lowered).
typedef void (*ti990_int_callback)(running_machine *machine, int state);

// Sets (state != 0) or clears a level, then queues input line 0 of
// "maincpu": asserted with the lowest pending level as its vector, or
// cleared when none is pending.
void ti990_set_int_line(running_machine *machine, int level, int state);

// Clears every pending level (the CPU's line follows at the next change).
void ti990_reset_int_lines(running_machine *machine);

// Asserts LOAD (input line 32) for 0.1 s.
void ti990_hold_load(running_machine *machine);

// The line clock's enable (CKON 1, CKOF and RSET 0).
int ti990_line_clock_enabled();
