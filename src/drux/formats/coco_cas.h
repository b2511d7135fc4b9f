// coco_cas.h - the "cas" cassette images of the Color Computer family (and
// the Dragon, MC-10 and Alice): the tape's bit stream as bytes, bit 0
// first. Loading re-encodes every block it can decode, byte-aligned with
// regular gaps and leaders, and writes the rest unchanged. Read only.
#pragma once

#include "drux/formats/cassimg.h"

extern const cassette_modulation coco_cas_modulation;
extern const cassette_format coco_cas_format;
// WAV first, then "cas".
extern const cassette_format *const coco_cassette_formats[];

cassette_error coco_cas_identify(cassette_image *cassette, cassette_options *opts);
cassette_error coco_cas_load(cassette_image *cassette);
