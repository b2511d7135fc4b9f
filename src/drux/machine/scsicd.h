// scsicd.h - the SCSI CD-ROM drive: a class on the generic SCSI class that
// reads the 2,048-byte data blocks of the CD-ROM image device of its tag.
//
// Commands: TEST UNIT READY 00h, READ(6) 08h, INQUIRY 12h (peripheral type
// 5, removable), MODE SENSE(6) 1Ah, START STOP UNIT 1Bh, PREVENT ALLOW
// MEDIUM REMOVAL 1Eh, READ CAPACITY 25h, READ(10) 28h, READ TOC 43h,
// READ(12) A8h, and the generic ones. With no disc every command but
// INQUIRY and REQUEST SENSE ends with CHECK CONDITION, sense NOT READY; a
// block beyond the disc ends with ILLEGAL REQUEST.
#pragma once

#include "scsidev.h"

extern const scsi_class scsi_cdrom_class;
