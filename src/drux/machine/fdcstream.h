// fdcstream.h - the sectors of a track that a controller writes as a byte
// stream (a format), for images that hold sectors rather than tracks.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

// Each ID field (FE C H R N) followed, before the next ID, by a data mark
// (FB, or F8 deleted) and 128 << N bytes is written as sector R of the track
// under the drive's head on the side given. The bytes between them (gaps,
// syncs, CRC placeholders) are skipped. Returns the sectors written.
int floppy_drive_write_sector_stream(running_device *img, int side, const uint8_t *stream, size_t length);
