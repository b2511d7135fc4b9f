// megadriv_io.h - the Mega Drive I/O area and its controllers, and the Pico's
// pad, pen and page registers.
//
// I/O area at 0xA10000-0xA1001F (word offsets; a byte register reads back in
// both halves of the word; a write takes only the low byte of the bus word):
//   0          version byte (read); writes dropped
//   1, 2, 3    data, ports 0-2: through the controller read/write routines
//   4, 5, 6    control, ports 0-2 (a set bit makes that data bit an output)
//   7, 10, 13  serial transmit, ports 0-2
//   8, 9, 11, 12, 14, 15  receive / serial control: read 0, writes dropped
// Reset: data 0x7F, control 0x00, transmit 0xFF. Six-button phases and the
// Pico page register survive a reset.
//
// Pico area at 0x800000-0x80001F (word offsets): 1 "PAD", 2/3 pen X high/low,
// 4/5 pen Y high/low, 6 page register (stepped on each read); others 0.
#pragma once

#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;

typedef uint8_t (*megadriv_io_read_func)(running_machine *machine, int port);
typedef void (*megadriv_io_write_func)(running_machine *machine, int port, uint8_t data);

struct megadriv_io_state
{
	uint8_t port_data[3];          // last data written, per port (2 = expansion)
	uint8_t port_ctrl[3];
	uint8_t port_tx[3];
	int32_t pad6_phase[3];         // six-button phase, -1 idle
	emu_timer *pad6_timeout[3];    // returns the phase to -1
	uint8_t pico_page;             // 0x00, 0x01, 0x03 ... 0x3F
};

// The one console's I/O state.
megadriv_io_state *megadriv_io_get_state();

// Zeroes the state and forgets the timers: every driver initialisation
// calls it, so a machine built after another starts clean.
void megadriv_io_clear();
// Console reset: data 0x7F, control 0, transmit 0xFF.
void megadriv_io_reset(running_machine *machine);
// Creates the three pad time-out timers (once per machine) and sets the
// phases to -1. Needed by every machine that installs the six-button
// routines; safe to call more than once.
void megadriv_io_start_timers(running_machine *machine);

// The Genesis drivers' machine start: the timers above.
void genesis_machine_start(running_machine *machine);

// Controller routines of the Genesis drivers: three or six buttons per
// "CTRLSEL". The write counts rising TH edges on a six-button port.
uint8_t genesis_io_read_port(running_machine *machine, int port);
void genesis_io_write_port(running_machine *machine, int port, uint8_t data);
TIMER_CALLBACK(drux_io_timeout_timer_callback);

// The console model's default three-button routines ("PAD1", "PAD2", "IN0").
uint8_t megadriv_pad3_read(running_machine *machine, int port);
void megadriv_pad3_write(running_machine *machine, int port, uint8_t data);

// 0xA10000-0xA1001F handlers. The data registers go through the console's
// controller routines; `megadriv_io_version` supplies offset 0.
uint16_t megadriv_68k_io_read(address_space *space, offs_t offset, uint16_t mem_mask);
void megadriv_68k_io_write(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// Pico 0x800000-0x80001F handlers.
uint16_t pico_68k_io_read(address_space *space, offs_t offset, uint16_t mem_mask);
void pico_68k_io_write(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// Input ports: Genesis "CTRLSEL", "PAD1_3B", "PAD2_3B", "PAD1_6B", "EXTRA1",
// "PAD2_6B", "EXTRA2", "RESET"; Pico "PAD", "PAGE", "PENX", "PENY".
INPUT_PORTS_EXTERN(megadriv_io_genesis);
INPUT_PORTS_EXTERN(megadriv_io_pico);
