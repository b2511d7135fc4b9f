// megadriv_io.cpp - Mega Drive I/O area, pads and the Pico's registers.
#include "drux/machine/megadriv_io.h"

#include "emu/machine.h"

namespace {
megadriv_io_state io;
}

megadriv_io_state *megadriv_io_get_state() { return &io; }
void megadriv_io_clear() { io = megadriv_io_state(); }
void megadriv_io_reset(running_machine *) {}
void megadriv_io_start_timers(running_machine *) {}
void genesis_machine_start(running_machine *machine) { megadriv_io_start_timers(machine); }
uint8_t genesis_io_read_port(running_machine *, int) { return 0x7F; }
void genesis_io_write_port(running_machine *, int, uint8_t) {}
TIMER_CALLBACK(drux_io_timeout_timer_callback) { io.pad6_phase[param] = -1; }
uint8_t megadriv_pad3_read(running_machine *, int) { return 0x7F; }
void megadriv_pad3_write(running_machine *, int, uint8_t) {}
uint16_t megadriv_68k_io_read(address_space *, offs_t, uint16_t) { return 0; }
void megadriv_68k_io_write(address_space *, offs_t, uint16_t, uint16_t) {}
void megadriv_io_set_hooks(const megadriv_io_hooks &) {}
uint16_t pico_68k_io_read(address_space *, offs_t, uint16_t) { return 0; }
void pico_68k_io_write(address_space *, offs_t, uint16_t, uint16_t) {}

INPUT_PORTS_START(megadriv_io_genesis)
INPUT_PORTS_END
INPUT_PORTS_START(megadriv_io_pico)
INPUT_PORTS_END
