// crsshair.h - crosshairs for lightguns and other absolute pointers.
//
// Each player whose input ports have a crosshair-driven analog field gets a
// crosshair: "cross<N>.png" from the "crosshairpath" search path (in the
// system's own folder first), a picture the user names, or a built-in ring
// in the player's colour. It is drawn every frame, translucent and slowly
// pulsing, into the render container of its screen. A crosshair is on, off,
// or shown while it moves and hidden after a pause; these choices and the
// pictures are kept in the "crosshairs" section of the configuration files.
//
// One machine at a time: the state is cleared at every machine start.
#pragma once

#include <cstdint>

class running_machine;
class running_device;

#define MAX_PLAYERS 8

// Visibility modes.
#define CROSSHAIR_VISIBILITY_OFF  0
#define CROSSHAIR_VISIBILITY_ON   1
#define CROSSHAIR_VISIBILITY_AUTO 2

// The hiding delay of automatic mode, in steps of 12 frames.
#define CROSSHAIR_VISIBILITY_AUTOTIME_MIN     0
#define CROSSHAIR_VISIBILITY_AUTOTIME_MAX     50
#define CROSSHAIR_VISIBILITY_AUTOTIME_DEFAULT 15

#define CROSSHAIR_PIC_NAME_LENGTH 12

// The screen value of a crosshair drawn on every screen (null: on none).
#define CROSSHAIR_SCREEN_ALL (reinterpret_cast<running_device *>(~uintptr_t(0)))

// What the crosshair menu reads and writes for one player.
struct crosshair_settings
{
	uint8_t used;
	uint8_t mode;                                   // CROSSHAIR_VISIBILITY_*
	uint8_t auto_time;                              // shared by all players
	char    name[CROSSHAIR_PIC_NAME_LENGTH + 1];    // empty: the default picture
};

// After the input ports exist.
void crosshair_init(running_machine *machine);
// True when some player has a crosshair.
int crosshair_get_usage();
void crosshair_set_screen(running_machine *machine, int player, running_device *screen);
void crosshair_get_settings(running_machine *machine, int player, crosshair_settings *settings);
void crosshair_set_settings(running_machine *machine, int player, const crosshair_settings *settings);
// Once per frame and screen: the visible crosshairs of that screen.
void crosshair_draw_screen(running_device *screen);
