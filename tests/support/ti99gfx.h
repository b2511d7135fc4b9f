// ti99gfx.h - the check of a TI-99 record's graphics decodes of its console
// GROM against the region's bytes.
#pragma once

#include "systest.h"

#include "emu/drawgfx.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

// The graphics viewer's decodings of "cons_grom", one bit a dot, each row a
// byte (three for the 24 x 24 logo), bit 7 leftmost.
inline void ti99_expect_grom_decodes(sys_machine &m, const std::vector<std::array<uint32_t, 4>> &decodes)
{
	const uint8_t *grom = memory_region_base(m, "cons_grom");
	ASSERT_NE(grom, nullptr);
	for (size_t n = 0; n < decodes.size(); n++)
	{
		const uint32_t offset = decodes[n][0], width = decodes[n][1], height = decodes[n][2], count = decodes[n][3];
		SCOPED_TRACE(testing::Message() << "decode " << n << " at " << std::hex << offset);
		const gfx_element *gfx = m->gfx[n];
		ASSERT_NE(gfx, nullptr);
		EXPECT_EQ(gfx->width, width);
		EXPECT_EQ(gfx->height, height);
		EXPECT_EQ(gfx->char_count, count);
		const uint32_t row_bytes = width / 8;
		for (uint32_t code : { 0u, count - 1 })
		{
			const uint8_t *pixels = gfx_element_get_data(gfx, code);
			for (uint32_t y = 0; y < height; y++)
				for (uint32_t x = 0; x < width; x++)
				{
					const uint8_t byte = grom[offset + code * height * row_bytes + y * row_bytes + x / 8];
					ASSERT_EQ(pixels[y * gfx->row_stride + x], (byte >> (7 - x % 8)) & 1) << code << " " << x << "," << y;
				}
		}
	}
	EXPECT_EQ(m->gfx[decodes.size()], nullptr);
}
