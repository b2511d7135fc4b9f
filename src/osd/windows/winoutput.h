// winoutput.h - output notifications to other programs.
//
// Programs that follow the machine's named outputs (lamp and LED
// controllers, cabinet displays) talk to a hidden "VOXAOutput" window through
// six registered messages:
//
//   "VOXAOutputStart"       sent to every program when a machine starts
//                           (and to a program that connects while one runs);
//                           wparam is the output window
//   "VOXAOutputStop"        sent to every program when the machine exits
//   "VOXAOutputRegister"    from a program: wparam its window, lparam its
//                           identifier; every output is then sent to it.
//                           Result 1 when the identifier was registered
//                           already (its window is replaced), else 0
//   "VOXAOutputUnregister"  from a program: lparam its identifier. Result 0
//                           when removed, 1 when unknown
//   "VOXAOutputUpdateState" to each registered window: wparam the output's
//                           identifier, lparam its new value
//   "VOXAOutputGetIDString" from a program: wparam the window to answer,
//                           lparam an output identifier (0: the system's
//                           short name). Answered with a WM_COPYDATA block,
//                           dwData 1: the identifier (32-bit little-endian),
//                           the name with its terminator, three zero bytes
#pragma once

#include "osd/host/hostoutput.h"

#include <cstdint>

class running_machine;

// Opens the output window for a machine and announces it; registers
// win_output_exit as an exit callback.
void win_output_init(running_machine *machine);
// Forgets the clients, announces the stop and destroys the window.
void win_output_exit(running_machine *machine);

intptr_t win_output_window_proc(host_window window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The global output notifier: a null param sends the change to every
// client, a client sends it to that client only.
void win_output_notifier(const char *outname, int32_t value, void *param);
