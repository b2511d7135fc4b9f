// psxsio.h - the PlayStation's two synchronous serial ports and the two
// standard digital pads on port 0.
//
// Registers at 0x1f801040-0x1f80105f; word offset / 4 is the port, word
// offset % 4 the register:
//   0  rw  data: read returns the received byte (then 0xff) and clears
//          status 0x0002; write loads the byte to send and starts the clock
//   1  r   status: 0x0001 tx ready, 0x0002 rx byte, 0x0004 tx empty,
//          0x0010 overrun, 0x0080 DSR high, 0x0200 interrupt; reset 0x0005
//   2  rw  mode (low half; bits 0-1 prescaler 1 x1, 2 x16, 3 x64, 0 none)
//          and control (high half: 0x0001 tx enable, 0x0010 acknowledge,
//          0x0040 reset, 0x0400 irq on sent, 0x0800 irq on received,
//          0x1000 irq on rising DSR, 0x2000 DTR)
//   3  rw  baud reload (high half)
// One timer event per bit (prescaler x baud ticks of 33,868,800 Hz); the
// clock stops when nothing is left to send. Port 0 interrupts on IRQ 0x0080,
// port 1 on 0x0100, through psx_irq_set.
//
// Output lines handed to a port's line routine: 0x01 data, 0x02 DTR (the
// pads' select, active high = deselected for pad 0), 0x08 clock. Input
// lines: 0x01 data, 0x02 DSR.
#pragma once

#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;

typedef void (*psx_sio_handler_fn)(running_machine *machine, int lines);

enum : int
{
	PSX_SIO_OUT_DATA  = 0x01,
	PSX_SIO_OUT_DTR   = 0x02,
	PSX_SIO_OUT_CLOCK = 0x08,
	PSX_SIO_IN_DATA   = 0x01,
	PSX_SIO_IN_DSR    = 0x02
};

struct psx_sio_state
{
	// saved, per port
	uint32_t m_p_n_sio_status[2];
	uint32_t m_p_n_sio_mode[2];
	uint32_t m_p_n_sio_control[2];
	uint32_t m_p_n_sio_baud[2];
	uint32_t m_p_n_sio_tx[2];
	uint32_t m_p_n_sio_rx[2];
	uint32_t m_p_n_sio_tx_prev[2];
	uint32_t m_p_n_sio_rx_prev[2];
	uint32_t m_p_n_sio_rx_data[2];
	uint32_t m_p_n_sio_tx_data[2];
	uint32_t m_p_n_sio_rx_shift[2];
	uint32_t m_p_n_sio_tx_shift[2];
	uint32_t m_p_n_sio_rx_bits[2];
	uint32_t m_p_n_sio_tx_bits[2];

	// not saved
	emu_timer *        timer[2];     // "sio_clock", parameter = port
	psx_sio_handler_fn handler[2];
};

extern psx_sio_state psx_sio;

// Pad states.
enum : uint32_t
{
	PSX_PAD_IDLE = 0,
	PSX_PAD_LISTENING = 1,
	PSX_PAD_ACTIVE = 2,
	PSX_PAD_READING = 3,
	PSX_PAD_IGNORING = 4
};

struct psx_pad_state
{
	uint32_t shift_in;
	uint32_t shift_out;
	uint32_t bit_count;
	uint32_t state;
	uint32_t byte_index;
	uint32_t last_clock;
	uint32_t ack;
};

extern psx_pad_state psx_pads[2];

// One-time initialisation (registration open): allocates the two bit-clock
// timers, clears both line routines and the pad records.
void psx_sio_init(running_machine *machine);
// Machine reset: status 0x0005, every other field 0, on both ports.
void psx_sio_reset(running_machine *machine);
// Save-state entries, in the core's order, under module "globals".
void psx_sio_state_register(running_machine *machine);
// Post-load: sio_timer_adjust on both ports.
void psx_sio_postload(running_machine *machine);

uint32_t psx_sio_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_sio_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

void psx_sio_set_handler(int port, psx_sio_handler_fn handler);
// A peripheral sets the port's input lines under mask.
void psx_sio_input(running_machine *machine, int port, int mask, int data);

void sio_timer_adjust(running_machine *machine, int port);
TIMER_CALLBACK(sio_clock);
void sio_interrupt(running_machine *machine, int port);

// The line routine of port 0: pad 0, then pad 1 with the select line
// inverted. Pad bytes come from "IN0"/"IN1" (pad 0) and "IN2"/"IN3" (pad 1).
void psx_pads_sio0(running_machine *machine, int lines);
void psx_pad_line(running_machine *machine, int pad, int lines);
TIMER_CALLBACK(psx_pad_ack);
