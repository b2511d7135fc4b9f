// psxsio.cpp - the PlayStation serial ports and controller pads.
#include "psxsio.h"

psx_sio_state psx_sio;
psx_pad_state psx_pads[2];

void psx_sio_init(running_machine *) {}
void psx_sio_reset(running_machine *) {}
void psx_sio_state_register(running_machine *) {}
void psx_sio_postload(running_machine *) {}
uint32_t psx_sio_r(address_space *, offs_t, uint32_t) { return 0; }
void psx_sio_w(address_space *, offs_t, uint32_t, uint32_t) {}
void psx_sio_set_handler(int, psx_sio_handler_fn) {}
void psx_sio_input(running_machine *, int, int, int) {}
void sio_timer_adjust(running_machine *, int) {}
TIMER_CALLBACK(sio_clock) {}
void sio_interrupt(running_machine *, int) {}
void psx_pads_sio0(running_machine *, int) {}
void psx_pad_line(running_machine *, int, int) {}
TIMER_CALLBACK(psx_pad_ack) {}
