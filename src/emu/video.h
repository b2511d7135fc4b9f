// video.h - screens and beam timing, the frame update with throttling and
// frame skipping, and the start and end of the video core.
//
// A screen is a device (video_screen_get_info) with a total size, a visible
// area, a frame period and a VBLANK length, all times in attoseconds. From
// them it answers where the beam is at the current emulated time, and its
// timers signal VBLANK start and end, scanline 0, each visible scanline (with
// VIDEO_UPDATE_SCANLINE) and the input poll twice a frame. Drivers draw
// through partial updates, slices of rows handed to the configuration's
// video-update routine; each screen has two bitmaps, one drawn while the
// other is shown, swapped at frame end.
//
// The primary screen's VBLANK start (its end with VIDEO_UPDATE_AFTER_VBLANK)
// runs the frame update; a machine without screens runs it from a 60 Hz
// timer. The frame update finishes the screens, throttles emulated time to
// the host clock, hands the frame to the OS layer, picks the frames to skip
// and measures the speed. Pacing state is process-wide and reset by
// video_init.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"
#include "lib/util/png.h"
#include "osd/osdcore.h"

#include <cstddef>
#include <cstdint>

class running_machine;
class running_device;
struct render_target;
struct _voxa_file;

/* ----- screen configuration ----- */

enum screen_type
{
	SCREEN_TYPE_INVALID = 0,
	SCREEN_TYPE_RASTER  = 1,
	SCREEN_TYPE_VECTOR  = 2,   // no bitmaps, textures or screen quads
	SCREEN_TYPE_LCD     = 3
};

// The screen device's inline configuration.
struct screen_config
{
	int32_t       type;                       // screen_type
	int32_t       width, height;              // total size, blanking included
	rectangle     visarea;                    // inclusive
	uint8_t       oldstyle_vblank_supplied;   // vblank holds a stated duration, even 0
	attoseconds_t refresh;                    // frame period
	attoseconds_t vblank;                     // 0: the lines outside the visible area
	int32_t       format;                     // bitmap_format: INDEXED16, RGB15 or RGB32
	float         xoffset, yoffset;           // 0 keeps the render container's own
	float         xscale, yscale;
};

// Video attribute flags of the machine configuration.
#define VIDEO_UPDATE_AFTER_VBLANK 0x0004   // the frame update runs at VBLANK end
#define VIDEO_SELF_RENDER         0x0008   // no screen quads at frame end
#define VIDEO_BUFFERS_SPRITERAM   0x0040
#define VIDEO_ALWAYS_UPDATE       0x0080   // partial updates even when skipped or not shown
#define VIDEO_UPDATE_SCANLINE     0x0100   // a partial update at every visible scanline

// Bit 0 of a video-update result: the bitmap was left as it was.
#define UPDATE_HAS_NOT_CHANGED 0x0001

#define MAX_VBLANK_CALLBACKS 10

// vblank_state: 1 at VBLANK start, 0 at its end.
typedef void (*vblank_state_changed_func)(running_device *screen, void *param, int vblank_state);

/* ----- the screen device ----- */

void video_screen_get_info(const device_config *device, uint32_t state, deviceinfo *info);

// Queries; the screen must be a started screen device.
int32_t video_screen_get_width(running_device *screen);
int32_t video_screen_get_height(running_device *screen);
const rectangle *video_screen_get_visible_area(running_device *screen);
attotime video_screen_get_scan_period(running_device *screen);
// 1/60 s for null, for a device that is no started screen, or a machine
// without screens.
attotime video_screen_get_frame_period(running_device *screen);
uint64_t video_screen_get_frame_number(running_device *screen);

// Beam position, rounded to the nearest half pixel.
int32_t video_screen_get_vpos(running_device *screen);
int32_t video_screen_get_hpos(running_device *screen);
int video_screen_get_vblank(running_device *screen);
int video_screen_get_hblank(running_device *screen);
// Always in the future: the current position is a whole frame away.
attotime video_screen_get_time_until_pos(running_device *screen, int32_t vpos, int32_t hpos);
attotime video_screen_get_time_until_vblank_start(running_device *screen);
attotime video_screen_get_time_until_vblank_end(running_device *screen);
// VBLANK end with VIDEO_UPDATE_AFTER_VBLANK, else VBLANK start.
attotime video_screen_get_time_until_update(running_device *screen);

// New geometry and timing. Width, height and frame period must be positive,
// the frame at least one attosecond per pixel, and a raster screen's visible
// area inside its width and height; anything else is fatal.
void video_screen_configure(running_device *screen, int32_t width, int32_t height, const rectangle *visarea,
                            attoseconds_t frame_period);
void video_screen_set_visarea(running_device *screen, int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y);

// Adds a callback once per screen (a second registration keeps the first
// parameter); callbacks run in registration order. An eleventh is fatal. A
// device that is not a screen has no VBLANK: nothing is registered.
void video_screen_register_vblank_callback(running_device *screen, vblank_state_changed_func vblank_callback,
                                           void *param);

// Draws the visible rows from the first row not yet drawn this frame down
// to scanline; true when the video-update routine was called.
int video_screen_update_partial(running_device *screen, int32_t scanline);
// Partial update up to the beam.
void video_screen_update_now(running_device *screen);

/* ----- configuration tokens ----- */

#define MCONFIG_SCREEN_ADD(tag, screentype) \
	MCONFIG_DEVICE_ADD(tag, video_screen_get_info, 0) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, type), SCREEN_TYPE_##screentype)
#define MCONFIG_SCREEN_FORMAT(fmt) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, format), fmt)
#define MCONFIG_SCREEN_SIZE(w, h) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, width), w) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, height), h)
#define MCONFIG_SCREEN_VISIBLE_AREA(minx, maxx, miny, maxy) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, visarea.min_x), minx) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, visarea.max_x), maxx) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, visarea.min_y), miny) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(screen_config, visarea.max_y), maxy)
#define MCONFIG_SCREEN_REFRESH_PERIOD(attoseconds) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(screen_config, refresh), attoseconds)
#define MCONFIG_SCREEN_REFRESH_RATE(hz)       MCONFIG_SCREEN_REFRESH_PERIOD(HZ_TO_ATTOSECONDS(hz))
#define MCONFIG_SCREEN_VBLANK_TIME(attoseconds) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(screen_config, vblank), attoseconds) \
	MCONFIG_DEVICE_CONFIG_DATA32(1, offsetof(screen_config, oldstyle_vblank_supplied), 1)
// Scale and offset in the render container, as fractions with 24 bits.
#define MCONFIG_SCREEN_DEFAULT_POSITION(xscale, xoffs, yscale, yoffs) \
	MCONFIG_DEVICE_CONFIG_DATAFP(4, offsetof(screen_config, xscale), (xscale) * (1 << 24), 24) \
	MCONFIG_DEVICE_CONFIG_DATAFP(4, offsetof(screen_config, xoffset), (xoffs) * (1 << 24), 24) \
	MCONFIG_DEVICE_CONFIG_DATAFP(4, offsetof(screen_config, yscale), (yscale) * (1 << 24), 24) \
	MCONFIG_DEVICE_CONFIG_DATAFP(4, offsetof(screen_config, yoffset), (yoffs) * (1 << 24), 24)

#define HZ_TO_ATTOSECONDS(hz)                 attoseconds_t(ATTOSECONDS_PER_SECOND / (hz))

/* ----- frame update, throttling and frame skipping ----- */

#define FRAMESKIP_LEVELS 12
#define MAX_FRAMESKIP    10

// The end-of-frame work; debug is set while the debugger redraws a stopped
// machine.
void video_frame_update(running_machine *machine, int debug);
// The same for the start-up text screen: the OS layer refreshes without drawing.
void video_frame_update_startup(running_machine *machine, int debug);

int video_skip_this_frame();
// Target speed in percent.
int video_get_speed_factor();
void video_set_speed_factor(int speed);
// Last measured speed as a ratio (1.0 = real time).
double video_get_speed_percent();
// -1 with automatic frameskip, else the level. Setting -1 turns automatic
// frameskip on at level 0, 0..10 turns it off at that level; other values
// are ignored.
int video_get_frameskip();
void video_set_frameskip(int frameskip);
int video_get_throttle();
void video_set_throttle(int throttle);
int video_get_fastforward();
void video_set_fastforward(int fastforward);
// The speed line of the user interface, in a static buffer.
const char *video_get_speed_text(running_machine *machine);

/* ----- start and end ----- */

// Once per machine, after device start and the driver's initialisation.
void video_init(running_machine *machine);
void video_exit(running_machine *machine);

// The view a render target shows: the first whose name starts with viewname
// (case-insensitive) unless it is "auto"; else the view that shows exactly
// screen targetindex when there are as many targets as screens; else the
// first view of every screen; else view 0.
int video_get_view_for_target(running_machine *machine, render_target *target, const char *viewname,
                              int targetindex, int numtargets);

/* ----- snapshots, burn-in and movies ----- */

// Snapshots are drawn from the hidden snapshot target by the software
// rasteriser into one RGB32 bitmap and written as PNG with "Software" and
// "System" texts, to the search path "snapshot_directory". Automatic names
// follow the option "snapname" ("%g" the system's short name, "%i" the
// first free four-digit number). Files are replaced only when complete.

// Opens the next free automatic name with the extension for writing.
file_error snap_file_open_next(running_machine *machine, const char *extension, _voxa_file **file);
// Draws the snapshot target (with the native layout, screen alone when
// given) into the snapshot bitmap and returns it.
bitmap_t *create_snapshot_bitmap(running_machine *machine, running_device *screen);
// Writes a PNG of the screen (null: the whole snapshot target) into the file.
png_error video_screen_save_snapshot(running_machine *machine, running_device *screen, _voxa_file *file);
// The user's snapshot: one file per shown screen with the native layout,
// else one of the whole target.
void video_save_active_screen_snapshots(running_machine *machine);

// Burn-in ("burnin" > 0): per screen the brightness each point showed is
// summed every frame; at screen stop "<system>\burnin-<tag>.png" shows the
// most-shown points black and the least-shown white.
bitmap_t *screen_create_burnin(running_device *screen);
void screen_update_burnin(running_device *screen);
void screen_save_burnin(running_device *screen);

// Movies of the whole snapshot target at the primary screen's frame rate in
// emulated time: MNG (frames) and AVI (frames and stereo sound). A null
// name takes the next automatic one; write errors end the recording.
int video_mng_is_movie_active(running_machine *machine);
void video_mng_begin_recording(running_machine *machine, const char *name);
void video_mng_end_recording(running_machine *machine);
void video_mng_record_frame(running_machine *machine);
void video_avi_begin_recording(running_machine *machine, const char *name);
void video_avi_end_recording(running_machine *machine);
void video_avi_record_frame(running_machine *machine);
// Interleaved left/right samples, numsamples per channel.
void video_avi_add_sound(running_machine *machine, const int16_t *sound, int numsamples);
