// cdda.h - CD audio: the audio tracks of an attached CD-ROM image as a
// stereo stream at 44,100 Hz.
//
// Playback reads the disc four blocks at a time into a cache; a block is
// 2,352 bytes, 588 stereo samples of big-endian signed 16-bit values (left,
// then right). The position the drive reports is the next block to read,
// up to four blocks ahead of what is heard. Starting and stopping do not
// empty the cache: samples cached before a start are heard first. At the
// end of the range the device stops by itself and reports it ended, as a
// stop does. A block that cannot be read plays what the cache held.
//
// Every operation but the two flag queries brings the stream up to date.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

class running_machine;
struct cdrom_file;

void cdda_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_CDDA cdda_get_info

void cdda_set_cdrom(running_device *device, cdrom_file *disc);
// The first CD audio device holding the disc, or null.
running_device *cdda_from_cdrom(running_machine *machine, cdrom_file *disc);

void cdda_start_audio(running_device *device, uint32_t startlba, uint32_t numblocks);
void cdda_stop_audio(running_device *device);
void cdda_pause_audio(running_device *device, int pause);
uint32_t cdda_get_audio_lba(running_device *device);
int cdda_audio_active(running_device *device);
int cdda_audio_paused(running_device *device);
int cdda_audio_ended(running_device *device);
