// saturn_cdb.h - the Saturn CD block: the host interface (four command
// registers, the interrupt status, the data port), the command set, the
// 150-a-second sector clock, the 200-sector buffer with its 24 partitions
// and 24 filters, and the ISO-9660 directory reader.
//
// Registers (32-bit handlers at 0x05800000, byte offsets; values in bits 31-16):
//   0x18000, 0x98000  data port: 32-bit reads give sector data, 16-bit reads
//                     the TOC or file-information words; writes ignored
//   0x90008  HIRQ       read: bits 3/5 cleared, 3 set when the buffer is full,
//                       2 set; write: HIRQ AND value          reset 0xFFFF
//   0x9000C  HIRQ mask  stored only                            reset 0xFFFF
//   0x90018  CR1        write clears status bit 13             reset 0x0043
//   0x9001C  CR2                                               reset 0x4442
//   0x90020  CR3                                               reset 0x4C4F
//   0x90024  CR4        write runs the command in CR1 bits 15-8 reset 0x434B
//   anything else reads 0, writes are ignored.
// Every tick of "sector_timer" (1/150 s) plays one sector when frames remain
// and then overwrites CR1-CR4 with the periodic report.
//
// Partition, filter, sector and file numbers from the host are checked: a
// number above 23, a sector range outside its partition or a file id outside
// the directory answers status 0x00FF with HIRQ 0x0081 and changes nothing.
//
// The machine provides the CD-ROM image device "cdrom", the timer device
// "sector_timer" (MCONFIG_TIMER_ADD, no period: the block arms it) calling
// cdblock_sector_tick and, for audio tracks, the CD audio device "cdda"
// routed to the speakers; reset hands it the disc and play starts it on an
// audio track. The state lives in one struct: saturn_cdb_init (machine
// start) clears all of it, filters and connection included; cdblock_reset
// (machine reset) what a reset clears; cdblock_exit is the exit callback.
#pragma once

#include "emu/memory.h"

#include <cstdint>
#include <vector>

class running_machine;
struct running_device;
struct cdrom_file;

constexpr int CDB_BLOCKS = 200;
constexpr int CDB_PARTITIONS = 24;
constexpr int CDB_FILTERS = 24;
constexpr uint32_t CDB_DIR_BUFFER = 0x4000;   // directory bytes read, 8 sectors

// HIRQ bits.
enum
{
	CDB_HIRQ_CMOK = 0x0001,   // command executed
	CDB_HIRQ_DRDY = 0x0002,   // data or response ready
	CDB_HIRQ_CSCT = 0x0004,   // a sector was read
	CDB_HIRQ_BFUL = 0x0008,   // buffer full
	CDB_HIRQ_PEND = 0x0010,   // play ended
	CDB_HIRQ_ESEL = 0x0040,   // selector or filter command finished
	CDB_HIRQ_EHST = 0x0080,   // data transfer ended
	CDB_HIRQ_EFLS = 0x0200,   // file operation ended
	CDB_HIRQ_SCDQ = 0x0400    // nothing to play at a tick
};

// Status words.
enum
{
	CDB_STAT_PAUSE = 0x0100,
	CDB_STAT_STANDBY = 0x0200,
	CDB_STAT_PLAY = 0x0300,
	CDB_STAT_PLAY_FILE = 0x0380,
	CDB_STAT_NODISC = 0x0600,
	CDB_STAT_REJECT = 0x00FF,
	CDB_STAT_TRANSFER = 0x4000,
	CDB_STAT_PERIODIC = 0x2000
};

struct cdblock_sector_buffer
{
	int32_t size;          // bytes; -1 = free
	uint32_t fad;
	uint8_t data[2352];
	uint8_t chan, fnum, subm, cinf;
};

struct cdblock_partition
{
	int32_t size;                               // total of its blocks; -1 = never used
	cdblock_sector_buffer *blocks[CDB_BLOCKS];  // null = none
	uint8_t bnum[CDB_BLOCKS];                   // block numbers, 0xFF = none
	uint8_t numblks;
};

// 20 bytes, in the order the filter commands fill them.
struct cdblock_filter
{
	uint8_t mode;        // 0 fnum, 1 channel, 2 submode, 3 coding, 4 reverse, 6 frame range
	uint8_t chan;
	uint8_t smmask;
	uint8_t cimask;
	uint8_t fid;
	uint8_t smval;
	uint8_t cival;
	uint8_t condtrue;    // partition for accepted sectors
	uint8_t condfalse;   // next filter for rejected ones, 0xFF = none
	uint8_t pad[3];
	uint32_t fad;        // start frame
	uint32_t range;      // frames
};

// One directory record as the file commands see it.
struct cdblock_direntry
{
	uint8_t flags;       // bit 1: directory
	uint32_t length;
	uint32_t firstfad;   // extent + 150
	char name[128];
};

// The 32-bit sector transfer of the data port.
struct cdblock_transfer
{
	int type;            // 0 none, 1 get, 2 get then delete
	uint32_t partition, sector, count, position, offset;
};

struct saturn_cdb_state
{
	running_machine *machine;
	cdrom_file *cdrom;           // null without a disc
	running_device *sector_timer;
	running_device *cdda;        // null when the machine has none

	// registers
	uint16_t hirq, hirqmask;
	uint16_t cr1, cr2, cr3, cr4;
	uint16_t cd_stat;

	// drive
	uint32_t cd_curfad;
	uint32_t fadstoplay;
	int playtype;                // 0 disc range, 1 file

	// 16-bit transfers: TOC and file information
	int xfertype;                // 0 none, 1 TOC, 2 one file, 3 all files
	uint32_t xferoffs;
	uint32_t xfercount;          // bytes moved by the data port
	uint8_t tocbuf[102 * 4];
	uint8_t finfbuf[12];

	// sector buffer and filters
	cdblock_sector_buffer blocks[CDB_BLOCKS];
	cdblock_partition partitions[CDB_PARTITIONS];
	cdblock_filter filters[CDB_FILTERS];
	cdblock_sector_buffer curblock;   // the working sector of a play step
	int freeblocks;
	bool buffull;
	uint8_t curfilter;           // connected filter, 0xFF = none
	int lastbuf;                 // last partition stored into
	uint32_t sectlenin;          // get sector length
	cdblock_transfer xfer32;
	uint32_t calcsize;           // of 0x52, read by 0x53

	// file system
	cdblock_direntry curroot;
	std::vector<cdblock_direntry> curdir;
	uint32_t numfiles;
	uint32_t firstfile;
};

// Machine start: clears everything; nothing is armed.
void saturn_cdb_init(running_machine *machine);
saturn_cdb_state *saturn_cdb_get_state();

// Machine reset: registers, buffer, disc and directory; arms the sector timer.
void cdblock_reset(running_machine *machine);
// Machine exit: releases the directory and forgets the disc.
void cdblock_exit(running_machine *machine);
// Callback of the timer device "sector_timer".
void cdblock_sector_tick(running_device *timer, void *ptr, int32_t param);

uint32_t stvcd_r(address_space *space, offs_t offset, uint32_t mem_mask);
void stvcd_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

void cdblock_build_toc();
uint16_t cdblock_read_word();
void cdblock_play_sector();
void cdblock_enter_directory(uint32_t fileid);
void cdblock_load_directory(uint32_t fad, uint32_t length);
