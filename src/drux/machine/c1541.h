// c1541.h - the 1540/1541 family of single floppy drives: a 6502 at 1 MHz
// ("ucd5") with 2 KB of RAM and 16 KB of DOS ROM, the serial-side VIA
// ("uab1"), the disk-side VIA ("ucd4") and the drive mechanics
// ("floppy0"). The head is modelled bit by bit: the track under it is the
// image's GCR byte stream, shifted one bit per bit cell at the density's
// rate into a shift register; ten one-bits are SYNC, every eighth bit after
// it raises byte-ready (the CPU's SO input and CA1 of "ucd4"). Writing to
// the disk is not modelled.
#pragma once

#include "emu/devintrf.h"
#include "emu/romload.h"
#include "emu/tokenize.h"

#include <cstddef>
#include <cstdint>

struct emu_timer;

// A drive variant's own answers (name, ROM set, configuration); false for
// the questions its base type answers.
bool c1541_variant_info(uint32_t state, deviceinfo *info, const char *name, const rom_entry *roms,
                        const machine_config_token *config);

// The GCR read head the 1541 family shares with the 1570/1571: the track
// under the head on one disk side, shifted one bit per bit cell into `data`.
constexpr int C1541_TRACK_BUFFER = 16384;

struct c1541_head
{
	int32_t  stp;                 // stepper phase, 0-3
	int32_t  mtr;                 // spindle motor on
	uint8_t  track_buffer[C1541_TRACK_BUFFER];
	int32_t  track_len;           // bytes of the track, at most the buffer
	int32_t  buffer_pos;
	int32_t  bit_pos;
	int32_t  bit_count;
	uint16_t data;                // the shift register
	int32_t  ds;                  // density, 0-3
	running_device *image;        // "floppy0"
	emu_timer *bit_timer;         // one tick per bit cell
};

// Loads the track under the head from the side, cut to the buffer.
void c1541_head_load_track(c1541_head *h, int side);
// One bit cell: returns 1 at a byte boundary (eight bits after SYNC).
int c1541_head_shift(c1541_head *h);
// The disk-side port B: bit 2 motor, bits 0-1 stepper, bits 5-6 density;
// every track load from the side.
void c1541_head_pb_w(c1541_head *h, uint8_t v, int side);
// After a state load: keeps the head inside the buffer.
void c1541_head_bound(c1541_head *h);
// Finds the drive's "floppy0", hands it the disk-change routine and makes
// the bit timer ("bit_tick", its pointer the drive).
void c1541_head_start(c1541_head *h, running_device *drive, void (*disk_change)(running_device *image),
                      void (*tick)(running_machine *machine, void *ptr, int32_t param));
// The serial-side port B inputs: bit 0 inverted DATA, bit 2 inverted CLK,
// bits 5-6 the device number - 8, bit 7 inverted ATN.
uint8_t c1541_iec_port_r(running_device *bus, int address);

// The inline configuration.
struct c1541_config
{
	const char *bus_tag;   // the serial bus ("iec") or, for the 2031, the IEEE-488 bus
	int32_t     address;   // the bus device number, 8-11
};

void c1540_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1541_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sx1541_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1541ii_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void oc118_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c1541c_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c2031_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define C1540   c1540_get_info
#define C1541   c1541_get_info
#define SX1541  sx1541_get_info
#define C1541II c1541ii_get_info
#define OC118   oc118_get_info
#define C1541C  c1541c_get_info
#define C2031   c2031_get_info

#define MCONFIG_C1541_ADD(tag, type, bus, number) \
	MCONFIG_DEVICE_ADD(tag, type, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(c1541_config, bus_tag), static_cast<const char *>(bus)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(c1541_config, address), number)

// Serial bus member routines (ATN and RESET).
void c1541_iec_atn_w(running_device *device, int level);
void c1541_iec_reset_w(running_device *device, int level);
// IEEE-488 member routines of the 2031 (ATN and IFC).
void c2031_ieee488_atn_w(running_device *device, int level);
void c2031_ieee488_ifc_w(running_device *device, int level);
