// busicom.h - the Busicom 141-PF's printed paper: the glyph table the
// screen draws from, for the tests that compute its picture.
#pragma once

#include <cstdint>

const int BUSICOM_GLYPHS = 40, BUSICOM_GLYPH_ROWS = 44, BUSICOM_GLYPH_COLUMNS = 34;
const int BUSICOM_LINES = 11, BUSICOM_COLUMNS = 17;

// Intensity 0 (paper) to 7 (full ink) of glyph g at row y, column x; glyph
// 0 is blank.
uint8_t busicom_glyph_intensity(int g, int y, int x);

// The paper (glyph per line and column, line 10 the one being printed),
// the line colours (1 red) and the drum sector under the hammers.
uint8_t busicom_paper(int line, int column);
uint8_t busicom_line_colour(int line);
uint8_t busicom_drum_index();
