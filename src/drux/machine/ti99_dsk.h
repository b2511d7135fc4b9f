// ti99_dsk.h - the floppy controller cards of the TI-99 expansion box at CRU
// base 0x1100: the TI single-density controller (WD179x "wd179x"), the SNUG
// BwG controller (WD179x and the MM58274C "mm58274c_floppy") and the Myarc
// HFDC (SMC92x4 "smc92x4", the clock, floppies and MFM hard disks
// "mfmhd0"-"mfmhd2"). The drives are "floppy0"-"floppy3".
//
// Region "dsr": the TI DSR (8 KiB) at 0, the BwG's (32 KiB) at 0x6000, its
// RAM (2 KiB) at 0xE000, the HFDC's DSR (16 KiB) at 0xE800 and its RAM (32
// KiB) at 0x12800.
//
//   TI DSR window   0x1FF0-0x1FF6 WD179x read (inverted), 0x1FF8-0x1FFE write
//   BwG DSR window  ROM page to 0x1BFF, RAM page to 0x1FDF, then the clock
//                   (CRU bit 14) or RAM and the WD179x
//   HFDC window     ROM page to 0x0FBF, SMC92x4 0x0FD0-0x0FD6, clock
//                   0x0FE0, RAM: fixed page 8 at 0x1000 and three windows
//
// With the hold bit set, the motor running and neither INTRQ nor DRQ, the
// CPU is halted; the motor runs 4.23 s after a rising edge of its bit.
#pragma once

#include "drux/machine/smc92x4.h"
#include "drux/machine/wd17xx.h"
#include "emu/machine/mm58274c.h"

// Machine start: the motor timer.
void ti99_dsk_start(running_machine *machine);
// Machine reset of the card chosen: registers it with the expansion box.
void ti99_fdc_reset(running_machine *machine);
void ti99_bwg_reset(running_machine *machine);
void ti99_hfdc_reset(running_machine *machine);

// The HFDC's DIP switches for a "HFDCDIP" setting: on the 99/8 (model
// TI99_MODEL_8) settings 0-3 stand for 0x00, 0xAA, 0x55 and 0xFF.
int ti99_hfdc_dip_value(int model, int setting);

extern const wd17xx_interface ti99_wd17xx_interface;
extern const smc92x4_interface ti99_smc92x4_interface;
extern const mm58274c_interface ti99_floppy_mm58274c_interface;
