// flopdrv.h - the floppy drive: the image device of a disk drive, with the
// mechanics a floppy controller sees.
//
// Up to four drives per system, tagged "floppy0" to "floppy3". A drive opens
// or creates its image through the floppy container and models the motor,
// a timed index pulse (high 1/20 of each turn), the head with step and seek,
// the track-0 and write-protect sensors (write-protect goes low for 0.25 s
// when a disk goes in or out), the disk-change line, a ready flag and the
// rotating sequence of sector IDs on the track under the head.
#pragma once

#include "drux/formats/flopimg.h"
#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

class running_machine;

enum floppy_type_t
{
	FLOPPY_STANDARD_5_25_SSDD40 = 0,   // 42 tracks, 1 side
	FLOPPY_STANDARD_5_25_DSDD40,       // 42 tracks, 2 sides
	FLOPPY_STANDARD_5_25_SSDD80,       // 83 tracks, 1 side
	FLOPPY_STANDARD_5_25_DSDD80        // 83 tracks, 2 sides
};

enum
{
	FLOPPY_DRIVE_READY = 0x0010,
	FLOPPY_DRIVE_INDEX = 0x0020
};

struct floppy_config
{
	devcb_write_line     out_idx_func;   // the index line
	devcb_read_line      in_mon_func;    // resolved, never read
	devcb_write_line     out_tk00_func;  // the track-0 line
	devcb_write_line     out_wpt_func;   // the write-protect line
	devcb_write_line     out_rdy_func;   // the ready flag
	int                  floppy_type;    // floppy_type_t
	const floppy_format *formats;
	int                  keep_drive_geometry;
};

// The sector ID handed to controllers.
struct chrn_id
{
	uint8_t       C, H, R, N;
	int           data_id;   // the sector index for the transfers
	unsigned long flags;     // ID_FLAG_DELETED_DATA, ID_FLAG_CRC_ERROR_IN_DATA_FIELD
};

void floppy_drive_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define FLOPPY floppy_drive_get_info

#define MCONFIG_FLOPPY_DRIVE_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, FLOPPY, 0) \
	MCONFIG_DEVICE_CONFIG(config)

/* ----- finding drives ----- */

running_device *floppy_get_device(running_machine *machine, int drive);
int floppy_count(running_machine *machine);
running_device *floppy_drive_by_index(running_machine *machine, int drive_type, int index);
// How many drives of the type come before this one.
int floppy_get_drive_by_type(running_device *image, int drive_type);
running_device *floppy_get_device_owner(running_device *device, int drive);
int floppy_drive_index_from_tag(running_device *image);

/* ----- callbacks and settings ----- */

typedef void (*floppy_drive_callback)(running_device *controller, running_device *img, int state);
typedef void (*floppy_drive_proc)(running_device *img);
typedef int (*floppy_track_map_func)(running_device *img, floppy_image *floppy, int physical_track);

void floppy_drive_set_load_callback(running_device *img, floppy_drive_proc proc);
void floppy_drive_set_unload_callback(running_device *img, floppy_drive_proc proc);
void floppy_drive_set_index_pulse_callback(running_device *img, floppy_drive_callback callback);
void floppy_drive_set_ready_state_change_callback(running_device *img, floppy_drive_callback callback);
void floppy_drive_set_track_map_callback(running_device *img, floppy_track_map_func callback);
void floppy_drive_set_controller(running_device *img, running_device *controller);
void floppy_drive_set_rpm(running_device *img, float rpm);
void floppy_drive_set_custom_data(running_device *img, void *data);
void *floppy_drive_get_custom_data(running_device *img);
void floppy_drive_set_type(running_device *img, int type);
int floppy_drive_get_type(running_device *img);
void floppy_drive_set_geometry(running_device *img, int type);
int floppy_drive_get_current_track(running_device *img);
floppy_image *floppy_drive_get_flopimg(running_device *img);
int floppy_drive_get_flag_state(running_device *img, int flag);
int floppy_drive_image_present(running_device *img);
int floppy_drive_no_heads(running_device *img);
int floppy_wpt_r(running_device *img);
int floppy_tk00_r(running_device *img);
int floppy_dskchg_r(running_device *img);

/* ----- the track under the head (nothing happens without a disk) ----- */

void floppy_drive_read_sector_data(running_device *img, int side, int index1, void *ptr, int length);
void floppy_drive_write_sector_data(running_device *img, int side, int index1, const void *ptr, int length, int ddam);
void floppy_drive_read_track_data(running_device *img, int side, void *ptr, int *length);
void floppy_drive_write_track_data(running_device *img, int side, const void *ptr, int *length);
int floppy_drive_get_track_size(running_device *img, int side);
// The next ID; 0 (and no ID) when the track has no sectors.
int floppy_drive_get_next_id(running_device *img, int side, chrn_id *id);

/* ----- lines and mechanics ----- */

// 0 runs the motor.
void floppy_drive_set_motor_line(running_device *img, int state);
int floppy_drive_get_motor_line(running_device *img);
void floppy_drive_seek(running_device *img, int signed_tracks);
void floppy_drive_set_ready_state(running_device *img, int state, int check);
void floppy_drive_set_flag_state(running_device *img, int flag, int state);

void floppy_ds0_w(running_device *img, int state);
void floppy_ds1_w(running_device *img, int state);
void floppy_ds2_w(running_device *img, int state);
void floppy_ds3_w(running_device *img, int state);
// Drive-select lines 0-3 from data bits 0-3.
void floppy_ds_w(running_device *img, uint32_t offset, uint8_t data);
void floppy_drtn_w(running_device *img, int state);
void floppy_stp_w(running_device *img, int state);
void floppy_stp_enable_w(running_device *img, int state);
void floppy_wtd_w(running_device *img, int state);
