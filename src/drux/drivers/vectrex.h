// vectrex.h - the Vectrex and the Spectrum I+: the state the machine side
// (machine/vectrex.cpp) and the beam model (video/vectrex.cpp) share.
//
// The 6522 at D000-D7FF drives everything: port A is the DAC (the Y rate,
// and through the multiplexer the X rate, zero reference, brightness and
// sound), port B bit 0 disables the multiplexer, bits 1-2 pick its channel
// (and the controller axis the comparator on bit 5 reads), bit 3 and bit 4
// are the AY's BC1 and BDIR, bit 7 holds the integrators (RAMP); CA2 zeroes
// the integrators and CB2 unblanks the beam. Timer 2's writes pace the
// display refresh.
//
// One set of state serves every machine of the driver; the driver
// initialisation puts it back to its start-up values.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

constexpr int VECTREX_POINTS = 10000;
// Integrator units per CPU cycle and per DAC step.
constexpr int VECTREX_INT_SPEED = 550;

struct vectrex_point
{
	int32_t  x, y;
	uint32_t colour;
	int32_t  intensity;
};

struct vectrex_state
{
	// machine side
	uint8_t         via_a, via_b;     // the last port values (port B with the comparator in bit 5)
	uint16_t        t2_shadow;
	int             reset_refresh;    // 1 once a cartridge has loaded
	const double *  angles;           // the imager's colour-change table
	uint8_t *       ram;              // 0xC800-0xCBFF
	uint32_t        ram_size;
	running_device *via, *ay, *dac, *cpu;

	// the analog path: X rate, zero reference, brightness, sound, Y rate
	int8_t   analog[5];
	int32_t  x, y;                    // beam position, pixels x 65536
	int32_t  centre_x, centre_y, max_x, max_y;
	uint8_t  ramp;                    // 0 while the integrators run, 0x80 held
	uint8_t  blank;                   // the CB2 level, non-zero: beam on
	attotime segment_start;
	int      cb2_last;
	uint32_t beam_colour;
	bool     stereo;                  // the "Separate images" point routine

	// the points the beam left, and the range the last refresh fixed
	vectrex_point ring[VECTREX_POINTS];
	int           ring_last;
	int           display_start, display_end;

	// light pen
	int     lightpen_port;            // 0 off, 1 left port, 2 right port
	int     pen_down;
	int32_t pen_x, pen_y;

	// 3D imager
	int      imager_status;           // 0 off, 1 left eye, 2 right eye
	uint32_t imager_colours[6];       // 0-2 the left eye's, 3-5 the right's
	double   imager_freq;
	uint8_t  imager_pinlevel;         // bit 7: the index-hole sensor
	int      motor_state;
	double   pulse_width, last_falling;

	emu_timer *refresh_timer, *lightpen_timer, *imager_timer;
};

extern vectrex_state vectrex_globals;

// The imager tables: start-up, the cartridge default, Crazy Coaster's and 3D Mine Storm's.
extern const double vectrex_angles_startup[3];
extern const double vectrex_angles_default[3];
extern const double vectrex_angles_coaster[3];
extern const double vectrex_angles_minestorm[3];

/* ----- machine side (machine/vectrex.cpp) ----- */

uint8_t vectrex_via_r(address_space *space, offs_t offset);
void vectrex_via_w(address_space *space, offs_t offset, uint8_t data);
uint8_t vectrex_via_pa_in(running_device *device, uint32_t offset);
uint8_t vectrex_via_pb_in(running_device *device, uint32_t offset);
uint8_t raaspec_via_pb_in(running_device *device, uint32_t offset);
void vectrex_via_irq_out(running_device *device, int level);
void raaspec_led_w(address_space *space, offs_t offset, uint8_t data);
int vectrex_cart_load(running_device *image);
void vectrex_driver_init(running_machine *machine);

/* ----- beam model, video, light pen and imager (video/vectrex.cpp) ----- */

void vectrex_via_pa_out(running_device *device, uint32_t offset, uint8_t data);
void vectrex_via_pb_out(running_device *device, uint32_t offset, uint8_t data);
void vectrex_via_ca2_out(running_device *device, int level);
void vectrex_via_cb2_out(running_device *device, int level);
void vectrex_psg_motor_w(const _address_space *space, uint32_t offset, uint8_t data);
void vectrex_video_start(running_machine *machine);
void raaspec_video_start(running_machine *machine);
uint32_t vectrex_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// Reads "3DCONF" and "LPENCONF" (at every screen update).
void vectrex_read_config(running_machine *machine);
// The signal delay of every control change.
attotime vectrex_signal_delay();
