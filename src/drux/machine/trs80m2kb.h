// trs80m2kb.h - the key codes of the TRS-80 Model II keyboard (also the
// keyboard of the GRIP board): 72 keys, ROW0 bit 0 first, in three sets.
#pragma once

#include <cstdint>

// Set 0 unshifted, 1 shifted, 2 control; index row * 8 + column.
extern const uint8_t trs80m2_keyboard_codes[3][72];

// The set the modifier row picks: either CTRL (bits 3-4) the control set,
// else LOCK or either SHIFT (bits 0-2) the shifted one.
inline int trs80m2_keyboard_set(uint32_t modifiers) { return (modifiers & 0x18) ? 2 : (modifiers & 0x07) ? 1 : 0; }
