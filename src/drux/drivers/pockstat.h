// pockstat.h - the PocketStation's card image layout.
#pragma once

#include <cstdint>

constexpr uint32_t POCKSTAT_GME_HEADER = 0xf40;                 // header before the card data
constexpr uint32_t POCKSTAT_FLASH_SIZE = 0x20000;               // 128 KB of card data
constexpr uint32_t POCKSTAT_GME_SIZE = POCKSTAT_GME_HEADER + POCKSTAT_FLASH_SIZE;
