// coleco.h - what the Adam takes from the ColecoVision: the keypad code.
#pragma once

#include <cstdint>

// The 4-bit code of a keypad: bits 0-13 of keys, active low, are the keys 0-9,
// #, ., blue and purple; every pressed key ANDs its mask into 0x0F.
uint8_t coleco_keypad_code(uint32_t keys);
