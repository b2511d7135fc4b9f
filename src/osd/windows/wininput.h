// wininput.h - the host's keyboards, mice, lightguns and joysticks as input
// devices of the core.
//
// Keyboards and mice come through raw input, joysticks through the polled
// joystick services; in shared-axis lightgun mode (option "dual_lightgun")
// two guns follow the window's mouse buttons. Devices are polled once a
// frame, and by any item read when the last poll is over 250 ms old.
#pragma once

#include "emu/inptport.h"

#include <cstdint>

class running_machine;

// Registers the devices; the machine must be initialising.
void wininput_init_devices(running_machine *machine);
void wininput_poll_devices(running_machine *machine);

// The window procedure's entries: a raw-input packet, a mouse button at
// screen coordinates. Non-zero when consumed.
int wininput_raw_message(void *rawinput);
int wininput_shared_gun_button(int button, int pressed, int x, int y);

bool wininput_cursor_should_hide();
// The virtual key of a keyboard switch code; 0 for none.
int wininput_code_to_virtual_key(input_code code);
// Whether the UI_DEBUG_BREAK sequence is held now, read from the live
// keyboard (not the core's key items) whatever window has the focus.
bool wininput_debug_break_pressed(running_machine *machine);
// Host defaults of the input-type list: CONFIGURE, THROTTLE and OSD_1.
void wininput_adjust_type_defaults(input_type_desc *typelist);

// Scales raw within [min, max] to -65536..65536; unchanged when max <= min.
int32_t normalize_absolute_axis(int32_t raw, int32_t rawmin, int32_t rawmax);
