// compis.h - the Telenova Compis: an 80186 whose on-chip peripheral block
// (interrupt controller, three timers, two DMA channels, chip selects) is
// modelled here (machine/compis.cpp), beside two 8259s, an 8253, an 8255,
// an 8251, an MM58274C, an 82720 and a uPD765.
#pragma once

#include "emu/attotime.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

struct compis_i186_timer
{
	uint16_t   control;
	uint16_t   max_a, max_b;
	uint16_t   count;
	emu_timer *int_timer;            // compis_internal_timer_int at terminal count
	emu_timer *count_timer;          // stopwatch while enabled
	uint8_t    count_timer_running;
	attotime   last_sync_time;       // count_timer's elapsed time at the last sync
};

struct compis_i186_dma
{
	uint32_t source, dest;
	uint16_t transfer_count;
	uint16_t control;
};

struct compis_i186_intr
{
	uint8_t  line_pending;
	uint16_t ack_mask;
	uint8_t  priority_mask;
	uint16_t in_service;
	uint16_t request;
	uint16_t timer_status;
	uint16_t poll_status;
	uint16_t timer_ctl, dma0_ctl, dma1_ctl, int0_ctl, int1_ctl, int2_ctl, int3_ctl;
};

struct compis_i186_state
{
	compis_i186_timer timer[3];
	compis_i186_dma   dma[2];
	compis_i186_intr  intr;
	uint16_t upper_cs, lower_cs, peripheral_cs, middle_cs, middle_p_cs;
};

struct compis_state
{
	DRIVER_STATE_ALLOC(compis_state)

	compis_i186_state i186;
	running_device *maincpu;
	running_device *pic_master, *pic_slave;   // recorded at machine reset
	running_device *fdc, *uart;
};

inline compis_state *compis_get_state(running_machine *machine)
{
	return static_cast<compis_state *>(machine->driver_data);
}

/* ----- the 80186 peripheral block (machine/compis.cpp) ----- */

uint16_t compis_i186_internal_port_r(address_space *space, offs_t offset, uint16_t mem_mask);
void compis_i186_internal_port_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
int32_t compis_i186_interrupt_acknowledge(running_device *device, int32_t irqline);
void compis_update_interrupt_status(running_machine *machine);
void compis_i186_timer_sync(running_machine *machine, int which);
// -1 leaves a value as it is.
void compis_i186_timer_update(running_machine *machine, int which, int new_count, int new_max_a, int new_max_b,
                       int new_control);
TIMER_CALLBACK(compis_internal_timer_int);
// Finds "maincpu" and allocates the timers.
void compis_i186_start(running_machine *machine);
