// dc_gdrom.h - the Dreamcast GD-ROM drive: a class on the generic SCSI class
// that executes the drive's packet commands on the disc of the CD-ROM image
// device of its tag and plays audio tracks through the first CD audio
// device holding that disc.
//
// Commands: REQUEST SENSE 03h, REQ_MODE 11h, INQUIRY 12h, MODE SELECT(6)
// 15h, MODE SENSE(6) 1Ah, START STOP UNIT 1Bh, PREVENT ALLOW 1Eh, READ
// CAPACITY 25h, READ(10) 28h, CD_READ 30h, READ SUB-CHANNEL 42h, READ TOC
// 43h, PLAY AUDIO(10) 45h, PLAY AUDIO TRACK/INDEX 48h, PAUSE/RESUME 4Bh,
// MODE SELECT(10) 55h, MODE SENSE(10) 5Ah, PLAY AUDIO(12) A5h, READ(12)
// A8h, SET CD SPEED BBh; others go to the generic class.
//
// CD_READ takes its start as an MSF-less LBA + 150 in bytes 2-4; MSF
// addressing and read types or data selects other than 2 end the packet
// with CHECK CONDITION, sense ILLEGAL REQUEST (invalid field), logged once.
// A sector the disc cannot give ends the read with CHECK CONDITION, sense
// MEDIUM ERROR; its place in the data is zeroed.
#pragma once

#include "scsidev.h"

#include "emu/logonce.h"

#include <cstdint>

// The instance's own data (save-state module "scsicd").
struct gdrom_data
{
	uint32_t lba;               // next block to read, or start of audio play
	uint32_t blocks;            // blocks left
	uint32_t last_lba;
	uint32_t bytes_per_sector;  // 2048, or 512 after the block-size page
	uint32_t num_subblocks;     // 1, or 4 with 512-byte blocks
	uint32_t cur_subblock;
	uint32_t play_err_flag;     // a play request hit a data track
	uint32_t read_type;         // of the last CD_READ
	uint32_t data_select;
	uint32_t pad;
	void *   cdrom;             // the disc (cdrom_file), not saved
	log_once said;              // kept across resets, not saved
};

extern const scsi_class gdrom_class;

// The instance's read state as made: 2048-byte blocks, no play error.
void gdrom_reset(scsi_instance *instance);

int gdrom_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm);
