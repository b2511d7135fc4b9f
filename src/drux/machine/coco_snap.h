// coco_snap.h - the CoCo and Dragon quickload ("bin", Disk BASIC machine
// language files) and snapshot ("pak", a memory image with an optional
// trailer of CPU, PIA and SAM state) loaders.
//
// "bin": 5-byte big-endian headers (type, length, address); type 0 is data
// written through the CPU's program space, type 0xFF jumps to its address and
// ends the file. A file without an end block leaves the program counter. The
// whole file is checked before anything is written: an empty one, a block
// past the end, bytes too few for a header and other block types are refused.
//
// "pak": little-endian length L (0 = 0x10000) and start A, the image, then a
// trailer of 0, 35, 354, 360 or 457 bytes. The whole file is checked before
// anything is written, so a load that fails changes nothing.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>
#include <functional>

/* ----- "bin" ----- */

struct coco_bin_result
{
	bool     jumped;   // an end block was found
	uint16_t exec;     // its address
};

// Null for a file whose blocks parse up to its end block or its last byte,
// else why it does not.
const char *coco_bin_check(const uint8_t *data, size_t size);

// Walks the blocks; write gets each data byte with its address. Any type
// but 0 ends the walk, a block past the end is cut, and fewer than 5 bytes
// left end it without a jump (a file that passes the check has neither).
coco_bin_result coco_bin_walk(const uint8_t *data, size_t size, const std::function<void(uint16_t, uint8_t)> &write);

// The quickload device's load routine: the first CPU's program space, then
// its program counter; a file that fails the check is refused untouched.
int coco_quickload_load(running_device *image, const char *file_type, int file_size);

/* ----- "pak" ----- */

struct coco_pak_state
{
	uint16_t pc, x, y, u, s;
	uint8_t  dp, b, a, cc;
	uint16_t sam;                          // SAM state, applied with mask 0x7FFF
	uint8_t  pia0_pa, pia0_ca, pia0_pb, pia0_cb;
	uint8_t  pia1_pa, pia1_ca, pia1_pb, pia1_cb;
};

struct coco_pak_file
{
	uint32_t       length;        // L, 0x10000 for 0
	uint16_t       start;         // A
	uint32_t       load_count;    // bytes that go to RAM: min(L, 0xFF00 - A), 0 from 0xFF00 up
	uint32_t       trailer_size;  // 0 for none
	coco_pak_state state;         // with a trailer
};

// 0 and the decoded file, or 1: too short for its header or its data below
// 0xFF00, or a trailer of another length (*why, when given, says which).
int coco_pak_parse(const uint8_t *data, size_t size, coco_pak_file *out, const char **why = nullptr);

// Where a machine takes a snapshot: the CPU's 64 KB at RAM offset base, the
// ROM of 0xC000 at rom_offset in "maincpu" (0x4000 on every system, the
// CoCo 3's 32 KB region included).
struct coco_snap_target
{
	uint32_t base;
	uint32_t rom_offset;
	// sets the SAM (or GIME) state bits of mask; null: none
	void (*set_sam_state)(running_machine *machine, uint16_t state, uint16_t mask);
};

// The snapshot load with the machine's RAM ("druxram"), region "maincpu",
// the first CPU and PIAs "pia_0" and "pia_1"; 0 on success, 1 (nothing
// changed) on failure, with the reason in *why when given.
int coco_snapshot_load_data(running_machine *machine, const uint8_t *data, size_t size, const coco_snap_target &target,
                            const char **why = nullptr);

// The snapshot device's load routines: CoCo 1/2 and Dragon (base 0), CoCo 3
// (base 0x70000 modulo the RAM size). The SAM writer is the machine's, set
// at its start.
int coco_snapshot_load(running_device *image, const char *file_type, int file_size);
int coco3_snapshot_load(running_device *image, const char *file_type, int file_size);
void coco_snapshot_set_sam_writer(void (*set_sam_state)(running_machine *machine, uint16_t state, uint16_t mask));
