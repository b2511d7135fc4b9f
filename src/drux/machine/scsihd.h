// scsihd.h - the SCSI hard disk: a class on the generic SCSI class that
// reads and writes the blocks of the hard-disk image device of its tag.
//
// Commands: READ(6) 08h, WRITE(6) 0Ah, INQUIRY 12h, MODE SENSE(6) 1Ah,
// READ CAPACITY 25h, READ(10) 28h, WRITE(10) 2Ah, VERIFY 2Fh, and the
// generic ones. Without a mounted image every command but INQUIRY and
// REQUEST SENSE ends with CHECK CONDITION, sense NOT READY; a block beyond
// the disk ends with ILLEGAL REQUEST.
#pragma once

#include "scsidev.h"

extern const scsi_class scsi_harddisk_class;
