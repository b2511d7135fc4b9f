// dc_g1.h - the Dreamcast G1 bus in front of the GD-ROM drive: the ATA task
// file and data port, the packet interface to the drive (dc_gdrom.h) and
// the G1 DMA that moves its data to main memory.
//
// Bus: the SH-4's 64-bit bus; offsets count 64-bit units.
//   0x005F7000-0x005F70FF  dc_drux_gdrom_r / dc_drux_gdrom_w
//     mask bit 0 clear addresses the upper 32-bit half (index offset x 2 + 1),
//     set the lower (offset x 2); indexes below 32 are not decoded.
//     0x005F7018  (index 6)    alternate status, read only
//     0x005F7080  (index 32)   data port: 16-bit writes (mask 0xFFFF);
//                              a read gives register byte 0
//     0x005F7084  (index 33)   error (read) / features (write, bit 0 DMA)
//     0x005F7088  (index 34)   interrupt reason: 1 packet, 2 data in, 3 done
//     0x005F7090/94            byte count low, high
//     0x005F7098               drive select
//     0x005F709C  (index 39)   status (read) / command (write):
//                              A0h PACKET, A1h IDENTIFY PACKET DEVICE, EFh SET FEATURES
//   0x005F7400-0x005F74FF  dc_drux_g1_ctrl_r / dc_drux_g1_ctrl_w, 64 words
//     0x005F7404 DMA address, 0x005F740C direction (1 drive to memory),
//     0x005F7414 DMA enable, 0x005F7418 DMA start (bit 0)
//
// Data moves in pieces of at most 0xF800 bytes, 5000 SH-4 cycles a sector;
// each piece raises external interrupt bit 0, the last also normal bit 14
// (GD-ROM DMA done). A failed packet ends with status 9: error 0x50 from
// the drive, 0x20 without a disc (REQUEST SENSE then answers NOT READY,
// code 3Ah). A sector the disc cannot give ends its transfer at once with
// status 0x41, error 0x30 (medium error).
#pragma once

#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;
struct scsi_instance;

constexpr uint32_t ATAPI_REGS = 24;
constexpr uint32_t ATAPI_DATA_BYTES = 0x10000;
constexpr uint32_t ATAPI_SAVED_DATA = 0x8000;
constexpr uint32_t ATAPI_PIECE = 0xF800;
constexpr uint32_t G1_REGS = 64;

// Register-file bytes.
enum
{
	ATAPI_REG_DATA = 0, ATAPI_REG_FEATURES = 1, ATAPI_REG_INTREASON = 2, ATAPI_REG_SAMCNT = 3,
	ATAPI_REG_COUNTLOW = 4, ATAPI_REG_COUNTHIGH = 5, ATAPI_REG_DRIVESEL = 6, ATAPI_REG_CMDSTATUS = 7,
	ATAPI_REG_ERROR = 16
};

// G1 register words.
enum { G1_GDAPRO = 0, G1_GDSTAR = 1, G1_GDLEN = 2, G1_GDDIR = 3, G1_GDEN = 5, G1_GDST = 6 };

struct dc_atapi_state
{
	uint8_t *atapi_regs;        // ATAPI_REGS bytes, the machine's
	uint8_t  atapi_alt_status;
	uint8_t *atapi_data;        // ATAPI_DATA_BYTES, the machine's
	int32_t  atapi_data_ptr;
	int32_t  atapi_data_len;
	int32_t  atapi_xferlen;     // bytes of the current DMA piece
	int32_t  atapi_xfermod;     // bytes after it
	uint32_t atapi_xferbase;    // destination in main memory
	int32_t  atapi_cdata_wait;  // data-out bytes still to come, 0: a packet
	uint32_t g1bus_regs[G1_REGS];
	scsi_instance *gdrom;       // null without a disc
	emu_timer *atapi_timer;
	running_machine *machine;
};

extern dc_atapi_state atapi;

uint64_t dc_drux_gdrom_r(address_space *space, offs_t offset, uint64_t mem_mask);
void dc_drux_gdrom_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t dc_drux_g1_ctrl_r(address_space *space, offs_t offset, uint64_t mem_mask);
void dc_drux_g1_ctrl_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);

// The driver's init (while save-state registration is open) and reset.
void atapi_init(running_machine *machine);
void atapi_reset(running_machine *machine);
// The console's reset of the interface: atapi_reset.
void dc_gdrom_reset(running_machine *machine);
void atapi_exit(running_machine *machine);
void atapi_xfer_end(running_machine *machine, void *ptr, int32_t param);
