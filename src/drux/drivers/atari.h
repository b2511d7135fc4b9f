// atari.h - the Atari 400/800, XL/XE, XEGS and 5200: the shared machine
// core of the records (drivers/atari.cpp), the memory control, keyboard,
// keypad and cartridges (machine/atari.cpp) and the SIO floppy drives
// (machine/atarifdc.cpp). ANTIC and GTIA are emu/video/antic.* and gtia.*.
//
// Its files:
//   tests tests/drux/drivers/test_atari8.cpp, tests/drux/video/test_antic.cpp,
//         tests/support/atari8os.h (our stand-in OS and BIOS)
//   bench bench/bench_atari.cpp, bench/atari8bench.h
//
// Region "maincpu": the computers keep their cartridge data at 0x10000
// (left, 8K) and 0x12000 (second 8K or the right cartridge); the XL/XE
// region holds the RAM image at 0-0xFFFF, BASIC at 0x10000 and the OS at
// 0x14000 (its self-test part at 0x15000, the part for D800 at 0x15800).
// The 5200 cartridge fills 0x4000-0xBFFF.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	ATARI_400 = 1,
	ATARI_800 = 2,
	ATARI_XL = 4
};

// Size of an image the drives hold.
#define ATARI_FLOPPY_MAX 1474640

struct atari_drive
{
	uint8_t *image;       // the whole file, or null
	uint32_t bytes;
	int type;             // 0 raw/XFD, 1 ATR, 2 DSK
	int writable;
	int density;          // 0 SD, 1 MD, 2 DD
	int header;           // 0, 16 or 80
	int tracks, heads, spt, seclen, bseclen, sectors;
	running_device *device;
};

struct atari_fdc_state
{
	uint8_t serout_buf[512];
	int serout_count, serout_offs;
	uint8_t serout_chksum;
	int serout_delay;
	uint8_t serin_buf[512];
	int serin_count, serin_offs;
	uint8_t serin_chksum;
	int serin_delay;
	int chksum_error;
	int drv, cmd;
	atari_drive drv_state[4];
	char status_text[68];
	int status_frames;
};

extern atari_fdc_state atari_fdc;

struct atari_machine
{
	int model;
	int left_loaded, right_loaded;
	int left_full;          // the left image fills both blocks (more than 8K)
	uint8_t key_remembered;
	uint8_t *region;
	uint32_t region_size;
	uint8_t *cart_area;     // the 16K of cartridge data (region + 0x10000): 8000-9FFF, then A000-BFFF
	running_device *maincpu, *pokey, *pia, *dac, *ram;
	uint8_t dac_value;
	const char *name;
	int started;            // from the machine start to its exit: the banks and devices above are the machine's
};

extern atari_machine atari;

/* ----- machine/atari.cpp ----- */

void atari_common_start(running_machine *machine);
void a400_machine_start(running_machine *machine);
void a800_machine_start(running_machine *machine);
void a5200_machine_start(running_machine *machine);
void xl_machine_start(running_machine *machine);
void atari_xl_init(running_machine *machine);
void atari_600xl_init(running_machine *machine);

void a400_interrupt(running_device *device);
void a800xl_interrupt(running_device *device);
void a5200_interrupt(running_device *device);

void a800xl_pia_pb_w(running_device *device, offs_t offset, uint8_t data);
void a1200xl_pia_pb_w(running_device *device, offs_t offset, uint8_t data);
void a600xl_pia_pb_w(running_device *device, offs_t offset, uint8_t data);
// The memory control bits applied to the map, whatever the PIA's directions.
void atari_xl_mmu(running_machine *machine, uint8_t data);

void atari_keyboard(running_machine *machine);
void atari_keypad(running_machine *machine);
uint8_t atari_pokey_r(address_space *space, offs_t offset);
void atari_pokey_w(address_space *space, offs_t offset, uint8_t data);
uint8_t atari_pia_r(address_space *space, offs_t offset);
void atari_pia_w(address_space *space, offs_t offset, uint8_t data);
void atari_pokey_interrupt(running_device *device, int mask);

int a800_cart_load(running_device *image);
void a800_cart_unload(running_device *image);
int a5200_cart_load(running_device *image);
void a5200_cart_unload(running_device *image);

uint32_t a400_video_update(running_device *screen, struct bitmap_t *bitmap, const struct rectangle *cliprect);

/* ----- machine/atarifdc.cpp ----- */

// The SIO floppy controller "fdc", owner of the drives "floppy0" to "floppy3".
void atari_fdc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define ATARI_FDC atari_fdc_get_info
// The loader of one drive's image; logs and leaves the drive empty on error.
void atari_floppy_load(running_device *image);
void atari_floppy_unload(running_device *image);
uint8_t atari_serin_r(running_device *device, offs_t offset);
void atari_serout_w(running_device *device, offs_t offset, uint8_t data);
void atari_sio_command_w(running_device *device, int level);
extern const struct floppy_format floppyoptions_atari_dsk[];
