// pc_mouse.h - the PC serial mouse on a UART's receive line.
//
// Ports: "pc_mouse_misc" (bit 7 the configuration "Mouse Protocol": 0x80
// "Mouse Systems", the default, or 0x00 "Microsoft"; bits 0-2 the left,
// right and middle buttons), "pc_mouse_x" and "pc_mouse_y" (8-bit counters).
// Every 1/120 s the mouse sends the next byte of its packet, or reads the
// ports and starts a packet when the counters or buttons changed:
//   Mouse Systems: 80 | buttons (active low: 4 left, 2 middle, 1 right),
//                  dx, -dy, 0, 0
//   Microsoft:     40 | left 20 | right 10 | dy 7-6 << 2 | dx 7-6,
//                  dx 5-0, dy 5-0
// A Microsoft mouse answers 'M' when DTR and RTS are raised together.
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"

void pc_mouse_initialise(running_machine *machine);
// The UART (INS8250 family) the mouse sends through.
void pc_mouse_set_serial_port(running_device *uart);
// The UART's control lines (its MCR: 1 DTR, 2 RTS), for its handshake output.
void pc_mouse_handshake_in(running_device *uart, int outputs);

INPUT_PORTS_EXTERN(pc_mouse);
