// thomson_cd90351.h - the CD 90-351 (3.5-inch, custom controller; also the
// TO8 family's built-in one) and the CQ 90-028 quick-disk controller, and the
// quick-disk byte stream both present.
//
// Quick-disk stream (64,600 bytes): 100 x 0x16, then for sectors 1-400
// 17 x 0x16, the ID block A5, s >> 8, s & FF, their sum, 10 x 0x16, the data
// block 5A, the 128 bytes, their sum with 0x5A; then 100 x 0x16. The
// software's written blocks are recognised in the stream: an ID block formats
// its sector, a data block writes the sector of the nearest ID before it.
#pragma once

#include "drux/machine/thomson_helpers.h"
#include "emu/state.h"

#include <cstdint>

class running_machine;
class running_device;

#define THOM_QDD_STREAM_SIZE 64600
#define THOM_FD_BUFFER_SIZE  82432

// Saved as "thmfc1->" followed by the field name.
struct thmfc_state
{
	uint8_t  op;            // 0 none, 1 write sector, 2 read ID, 3 read sector
	uint8_t  sector;
	uint32_t sector_id;     // data index of the sector found
	uint8_t  track;
	uint8_t  side;
	uint8_t  drive;
	uint16_t sector_size;   // 128 or 256
	uint8_t  formatting;
	uint8_t  ipl;           // index-pulse level of the selected drive
	uint8_t  wsync;         // last byte written to the data register
	uint32_t data_idx;
	uint32_t data_size;
	uint32_t data_finish;   // status bit 3 from this position
	uint8_t  stat0;
	uint32_t data_raw_idx;
	uint32_t data_raw_size;   // 0: no raw track built
	uint8_t  data_crc;
	uint8_t  data[THOM_FD_BUFFER_SIZE];
};

// Saved as "to7qdd->" followed by the field name.
struct to7qdd_state
{
	uint8_t  status;
	uint8_t  ctrl1, ctrl2, ctrl3;
	uint8_t  drive;
	uint32_t data_idx;
	uint32_t start_idx;   // mark of the block being written (= data_idx: none)
	uint32_t data_size;   // 0: no stream built
	uint8_t  data_crc;
	uint8_t  index_pulse;
	uint8_t  data[THOM_FD_BUFFER_SIZE];
};

extern thmfc_state thmfc1;
extern to7qdd_state to7qdd;
// The CD 90-351's motor flag: cleared by its command 2 and by the quick-disk
// reset; status 1 bit 4 is its complement.
extern uint8_t thmfc_motor;

// A drive holding a 51,200-byte image is a quick-disk drive.
bool thom_holds_quick_disk(running_device *img);
// The stream of the drive's quick disk into data; returns its length.
uint32_t thom_qdd_make_raw_track(running_device *img, uint8_t *data);
// One written byte at *pos of the stream (limit: the first position no longer
// taken). mark: the open block's mark position, -1 when none; returns the new
// one. Completed blocks reach the disk of img.
int64_t thom_qdd_write_byte(running_machine *machine, running_device *img, uint8_t *data, uint32_t limit,
                            uint32_t *pos, int64_t mark, uint8_t *sum, uint8_t d);

// A field of a controller's state, saved in the module "globals".
template <typename T>
void thom_save_global(running_machine *machine, const char *name, T *data, uint32_t count = 1)
{
	thom::save_global(machine, name, data, sizeof(T), count);
}

void thmfc_floppy_index_pulse_cb(running_device *controller, running_device *img, int state);
void to7_qdd_index_pulse_cb(running_device *controller, running_device *img, int state);
