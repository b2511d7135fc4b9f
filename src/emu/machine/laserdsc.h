// laserdsc.h - the laserdisc core: a laserdisc player device, its
// configuration with the overlay's position and scale, and the player table.
//
// Once per video field (half the frame period of the configured screen, or
// an NTSC field without one) the core asks the player's update routine how
// many tracks to move, adds the answer to the current track, kept within 1
// to the track count - 1, and alternates the field number 0, 1, 0, ...
//
// Players (laserdisc_config::type):
//   2  "Pioneer PR-8210"   moves one track after the second field of a
//                          frame unless bit 4 of its last port-1 byte is set
//   3  "Simutrek PR-8210"  the same rule, with an update routine of its own
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/vbiparse.h"

#include <cstdint>

enum
{
	LASERDISC_TYPE_PIONEER_PR8210 = 2,
	LASERDISC_TYPE_SIMUTREK_SPECIAL = 3
};

// Tracks on a disc; the player moves within 1 to LASERDISC_TRACKS - 1.
constexpr int32_t LASERDISC_TRACKS = 54000;

// A laserdisc's configuration: its player, the screen whose fields pace it
// (null: an NTSC field), and its overlay; the overlay sliders exist only
// when overlay is non-zero.
struct laserdisc_config
{
	int32_t     type;
	const char *screen;
	int32_t     overlay;
	float       overposx, overposy;
	float       overscalex, overscaley;
};

// A player's update: the tracks to move after this field.
typedef int32_t (*laserdisc_update_func)(running_device *device, const vbi_metadata *vbi, int fieldnum,
                                         attotime curtime);

struct laserdisc_player_interface
{
	int32_t               type;
	const char *          name;
	laserdisc_update_func update;
};

// The player table; the entry of a type, or null.
extern const laserdisc_player_interface laserdisc_players[];
const laserdisc_player_interface *laserdisc_find_player(int32_t type);

void laserdisc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define LASERDISC laserdisc_get_info

bool device_is_laserdisc(running_device *device);
// Read and replace the device's configuration (the player type and screen
// are fixed at start; a new value of either is ignored).
void laserdisc_get_config(running_device *device, laserdisc_config *config);
void laserdisc_set_config(running_device *device, const laserdisc_config *config);

// The current track and the number of the field the next update plays.
int32_t laserdisc_get_track(running_device *device);
int laserdisc_get_field(running_device *device);

// The PR-8210's microcontroller writing its port 1.
void pr8210_port1_w(running_device *device, offs_t offset, uint8_t data);
int32_t pr8210_update(running_device *device, const vbi_metadata *vbi, int fieldnum, attotime curtime);
