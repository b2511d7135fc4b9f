// lisa.h - the Lisa, Lisa 2, Lisa 2/10 and Macintosh XL: the driver state
// shared by the machine (drivers/lisa.cpp) and its tests.
//
// Its files:
//   chips   src/emu/machine/via6522.*, src/drux/machine/applefdc.*,
//           src/drux/devices/sonydriv.*
//   tests   tests/drux/drivers/test_lisa.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct _voxa_file;

enum lisa_segment_type
{
	seg_ram_ro_noexec = 0,
	seg_ram_ro,
	seg_ram_noexec,
	seg_ram,
	seg_io,
	seg_invalid,
	seg_special_io
};

struct lisa_segment
{
	uint32_t origin;   // physical byte offset, a multiple of 512
	int type;          // lisa_segment_type
	uint32_t limit;    // 17-bit byte count
};

#define LISA_RAM_BYTES 0x200000

struct lisa_clock
{
	int alarm;         // 20 bits, seconds
	int years;         // since 1980, 4 bits
	int days1, days2, days3;
	int hours1, hours2, minutes1, minutes2, seconds1, seconds2;
	int tenths;
	int clock_write_ptr;   // -1: no clock write
	int clock_mode;
};

struct lisa_state
{
	DRIVER_STATE_ALLOC(lisa_state)

	running_device *maincpu, *fdccpu, *via0, *via1, *fdc, *speaker, *screen;

	// feature values of the driver init
	int floppy_hardware_kind;   // 1: lisa, lisa2; 2: lisa210, macxl
	bool macxl_video;

	uint16_t *rom, *ram;        // in the "maincpu" region; host-order words
	uint8_t parity[0x40000];    // one bit per RAM byte
	const uint8_t *videoROM;
	uint8_t *fdcrom;

	// MMU
	int setup, context;
	lisa_segment segments[4][128];
	uint16_t raw_org[4][128], raw_lim[4][128];
	int bad_parity_write, parity_check, parity_error_pending, bad_parity_count;
	uint16_t mem_err_addr;
	int via0_irq;
	int irq_level;              // the level presented besides the parity error's 7

	// video
	uint16_t video_latch;
	uint16_t *videoram;
	int vtir_enable, vtir_request;
	int serial_index;

	// COPS
	int cops_ready, cops_hold;
	int fifo[8];
	int fifo_head, fifo_tail, fifo_count;
	int mouse_record;
	uint8_t porta_latch;
	int unplugged;
	uint32_t key_lines[8];
	int last_mx, last_my;
	emu_timer *mouse_timer;
	int frame_count;
	lisa_clock clock;
	int speaker_level;

	// floppy CPU
	uint8_t fdc_ram[1024];
	int fdc_irq, fdc_status;
	int speed_clock_prev;
	uint8_t speed_shift;
	int drive_speed;            // the last value handed to the Sony drive
};

inline lisa_state *lisa_get_state(running_machine *machine)
{
	return static_cast<lisa_state *>(machine->driver_data);
}

uint16_t lisa_r(address_space *space, offs_t offset, uint16_t mem_mask);
void lisa_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
offs_t lisa_direct_update(address_space *space, offs_t address, direct_access_data *direct);
void lisa_update_interrupt_level(running_machine *machine);
void cops_fifo_add(running_machine *machine, const int *bytes, int n);
void lisa_handle_mouse(running_machine *machine, void *ptr, int32_t param);
// The mouse routine with the axes' values given.
void lisa_mouse_moved(running_machine *machine, int x, int y);
void lisa_clock_tick(running_machine *machine);
void lisa_frame_interrupt(running_device *device);
uint8_t lisa_status(running_machine *machine);
uint8_t lisa_serial_read(running_machine *machine, uint32_t physical);
// The shared floppy RAM to or from the file; the clock from the host's time.
void lisa_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
uint8_t lisa_fdc_io_r(address_space *space, offs_t offset);
void lisa_fdc_io_w(address_space *space, offs_t offset, uint8_t data);
uint8_t lisa_fdc_r(address_space *space, offs_t offset);
void lisa_fdc_w(address_space *space, offs_t offset, uint8_t data);
uint8_t lisa210_fdc_r(address_space *space, offs_t offset);
void lisa210_fdc_w(address_space *space, offs_t offset, uint8_t data);
