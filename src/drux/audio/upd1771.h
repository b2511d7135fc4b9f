// upd1771.h - the NEC uPD1771C sound microcontroller as its host sees it.
//
// The host writes byte packets to one port; byte 0 is the type:
//   00h  1 byte    silence
//   01h  10 bytes  three square channels: bytes 4-6 half periods
//                  ((p + 1) x 128 samples), bytes 7-9 volumes (5 bits)
//   02h  4 bytes   wavetable tone: byte 1 timbre (bits 5-7) and restart
//                  offset (bits 0-4), byte 2 samples per step (at least
//                  32), byte 3 volume (5 bits)
//   1Fh  open      PCM data, framed only, ended by FEh 00h
//   others 1 byte  ignored
// Every byte that leaves a packet open drops the acknowledge line at once
// and raises it 512 device clocks later; the completing byte is not
// acknowledged. A change of the PCM line (the host's port bit) discards the
// packet. One output at clock / 4 (1.5 MHz at 6 MHz).
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct upd1771_interface
{
	devcb_write_line ack_callback;
};

void upd1771c_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_UPD1771C upd1771c_get_info

// A packet byte (any offset).
void upd1771_w(running_device *device, offs_t offset, uint8_t data);
// The PCM-control line.
void upd1771_pcm_w(running_device *device, int level);
