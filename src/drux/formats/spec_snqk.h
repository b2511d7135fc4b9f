// spec_snqk.h - ZX Spectrum snapshots and quickloads.
//
// Snapshots replace the CPU registers, the RAM and the border of the running
// machine with the saved ones: SNA, Z80 (versions 1 to 3), SNX, SNP, ZX,
// SIT, SEM, PRG, ACH, SP and FRZ, picked by the file's extension. The
// quickloads write a screen dump (SCR) or a block of code (RAW) into memory.
// A file is checked before anything changes: a refused one leaves the
// machine as it was and fails the load with one line in the log and the
// same reason as the image's error; a file of a type the device does not
// list is refused as unsupported. Nothing is read past the end of a file:
// bytes a short file lacks are not loaded.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

class running_machine;

// The load routines of the "snapshot" and "quickload" devices: 0 on success.
int spectrum_snapshot_load(running_device *image, const char *file_type, int file_size);
int spectrum_quickload_load(running_device *image, const char *file_type, int file_size);

// The loaders, on the whole file in memory: 0 when loaded, 1 when the file
// does not suit the machine (a 128K snapshot on a 48K machine).
int spectrum_setup_sna(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_z80(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_frz(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_snx(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_snp(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_zx(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_sit(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_sem(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_prg(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_ach(running_machine *machine, const uint8_t *data, size_t length);
int spectrum_setup_sp(running_machine *machine, const uint8_t *data, size_t length);
void spectrum_setup_raw(running_machine *machine, const uint8_t *data, size_t length);

// The Z80 format's run-length decoding of up to count bytes from data
// (length bytes long) into memory from start; ED ED 00 xx ends it early.
void spectrum_z80_decompress(running_machine *machine, const uint8_t *data, size_t length, uint16_t start,
                             uint32_t count);
