// k051649.h - the K051649 wavetable chip: five channels, each a 32-byte
// signed waveform played at a 12-bit period with a 4-bit volume.
//
// offset     r/w  bits  meaning
// 0x00-0x7F  w     8    waveform bytes, 32 per channel (channels 0-3); in the
//                       basic mode 0x60-0x7F also write channel 4's waveform
// 0x00-0x9F  w     8    (enhanced mode) waveform bytes of channels 0-4
// 0x00-0x9F  r     8    waveform bytes, unsigned
// 0-9        w     8    period: even offset low byte, odd offset high nibble
// 0-4        w     4    channel volume
// any        w     5    key on, bit n for channel n
// A channel sounds when its period is above 8, its volume non-zero and its
// key on. Reset clears periods, volumes and positions; keys and waveforms
// stay. Offsets past the register arrays are ignored.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void k051649_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_K051649 k051649_get_info

// Plain waveform write (basic mode).
void k051649_waveform_w(running_device *device, offs_t offset, uint8_t data);
// Waveform write of the enhanced mode: five independent waveforms.
void k051649_sccplus_waveform_w(running_device *device, offs_t offset, uint8_t data);
// A waveform byte, unsigned; 0 past the arrays.
uint8_t k051649_waveform_r(running_device *device, offs_t offset);
void k051649_frequency_w(running_device *device, offs_t offset, uint8_t data);
void k051649_volume_w(running_device *device, offs_t offset, uint8_t data);
void k051649_keyonoff_w(running_device *device, offs_t offset, uint8_t data);

// The same routines under the names the cartridge code uses.
inline void k051649_write_wave(running_device *device, offs_t offset, uint8_t data) { k051649_waveform_w(device, offset, data); }
inline void k051649_write_wave_plus(running_device *device, offs_t offset, uint8_t data)
{
	k051649_sccplus_waveform_w(device, offset, data);
}
inline uint8_t k051649_read_wave(running_device *device, offs_t offset) { return k051649_waveform_r(device, offset); }
inline void k051649_write_freq(running_device *device, offs_t offset, uint8_t data) { k051649_frequency_w(device, offset, data); }
inline void k051649_write_vol(running_device *device, offs_t offset, uint8_t data) { k051649_volume_w(device, offset, data); }
inline void k051649_write_keys(running_device *device, offs_t offset, uint8_t data) { k051649_keyonoff_w(device, offset, data); }
