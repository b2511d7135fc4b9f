// terminal.h - the generic terminal: an 80 x 24 character screen that a
// system writes characters to, and a keyboard that hands it typed
// characters. A driver includes the `generic_terminal` configuration
// fragment (the device "terminal", its screen "terminal_screen", 800 x 240
// at 50 Hz, two colours) and the `generic_terminal` input ports
// ("TERM_LINEC" for Shift and Control, "TERM_LINE0" to "TERM_LINE6").
//
// The teleprinter is the same device under the tag "teleprinter", with its
// own screen "tty_screen": a driver includes `generic_teleprinter`
// (MCONFIG_GENERIC_TELEPRINTER_ADD) and the same input ports, and prints
// with `teleprinter_write`; the keyboard callback of its interface gets the
// typed characters.
//
// Control characters: BEL is ignored, BS steps back, HT goes to the next
// multiple of 8, LF goes down (scrolling at the bottom), FF clears the
// screen and homes the cursor, CR goes to column 0.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/mconfig.h"

#define TERMINAL_TAG "terminal"
#define TERMINAL_SCREEN_TAG "terminal_screen"
#define TELEPRINTER_TAG "teleprinter"
#define TELEPRINTER_SCREEN_TAG "tty_screen"

enum { TERMINAL_COLUMNS = 80, TERMINAL_ROWS = 24, TERMINAL_CELL = 10 };

struct terminal_interface
{
	devcb_write8 keyboard_func;   // (offset 0, character) for each key typed
};

void generic_terminal_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define GENERIC_TERMINAL generic_terminal_get_info

void generic_teleprinter_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define GENERIC_TELEPRINTER generic_teleprinter_get_info

extern const machine_config_token generic_terminal[];
extern const machine_config_token generic_teleprinter[];
INPUT_PORTS_EXTERN(generic_terminal);

#define MCONFIG_GENERIC_TERMINAL_ADD(tag, intf)     \
	MCONFIG_INCLUDE(generic_terminal)               \
	MCONFIG_DEVICE_MODIFY(tag)                      \
	MCONFIG_DEVICE_CONFIG(intf)

#define MCONFIG_GENERIC_TELEPRINTER_ADD(tag, intf) \
	MCONFIG_INCLUDE(generic_teleprinter)           \
	MCONFIG_DEVICE_MODIFY(tag)                     \
	MCONFIG_DEVICE_CONFIG(intf)

// Shows one character at the cursor.
void terminal_write(running_device *device, uint32_t offset, uint8_t data);
// Prints one character on the teleprinter.
inline void teleprinter_write(running_device *device, uint32_t offset, uint8_t data)
{
	terminal_write(device, offset, data);
}

// The character shown in a cell (0 .. 79, 0 .. 23), and the cursor.
uint8_t terminal_char_at(running_device *device, int column, int row);
void terminal_get_cursor(running_device *device, int *column, int *row);

// The screens' updates: draw the "terminal" and the "teleprinter" device.
uint32_t terminal_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t teleprinter_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
