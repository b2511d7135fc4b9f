// atom_tap.h - the Acorn Atom's "tap" tapes: the file's bytes in order,
// with no leader, each as a start bit (four 1200 Hz cycles), eight data
// bits from bit 0 (a 0 four 1200 Hz cycles, a 1 eight 2400 Hz cycles) and
// sixteen 2400 Hz cycles, as sine cycles. Read only. An empty file, or
// one whose tape would run past what a cassette holds, is refused with a
// log line before anything is written.
#pragma once

#include "drux/formats/cassimg.h"

extern const cassette_format atom_tap_format;
// WAV, the Atom's tap, then UEF: the Atom's list.
extern const cassette_format *const atom_cassette_formats[];
