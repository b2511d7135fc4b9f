// jedparse.h - JEDEC fuse maps: the fuse-carrying subset of JEDEC text
// files, and a packed binary form.
//
// Binary form: fuse count (32-bit big-endian), then (count + 7) / 8 bytes of
// fuses, fuse i in bit (i % 8) of byte i / 8.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t JED_MAX_FUSES = 65536;

enum jed_result
{
	JEDERR_NONE = 0,
	JEDERR_INVALID_DATA,
	JEDERR_BAD_XMIT_SUM,
	JEDERR_BAD_FUSE_SUM
};

struct jed_data
{
	uint32_t numfuses;
	uint8_t  fusemap[JED_MAX_FUSES / 8];   // bits at and above numfuses are 0
};

jed_result jedec_text_read(const void *data, size_t length, jed_data *result);
// Writes what fits into the buffer; returns the length the whole text needs.
size_t jedec_text_write(const jed_data *data, void *buffer, size_t length);

jed_result jedec_binary_read(const void *data, size_t length, jed_data *result);
// Returns 4 + (count + 7) / 8; writes only when the buffer holds that much.
size_t jedec_binary_write(const jed_data *data, void *buffer, size_t length);
