// wavfile.h - cassette images as RIFF WAVE files of PCM samples: 8-bit
// (unsigned), 16- and 32-bit samples are read; tapes are always saved as
// 16-bit. The one cassette format that can save.
#pragma once

#include "drux/formats/cassimg.h"

extern const cassette_format wavfile_format;

// Parses the file; with load set also loads the samples into the image.
cassette_error wavfile_process(cassette_image *cassette, cassette_options *opts, int load);
