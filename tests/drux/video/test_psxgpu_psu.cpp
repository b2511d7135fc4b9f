// The PlayStation GPU's picture on psu: a program of ours fills VRAM through
// the command port, sets the display mode and passes after a few frames;
// the last frame (in the machine and as sysrun's -png) must equal the
// picture built from the VRAM it left.
#include "psxprog.h"
#include "systest.h"

#include "drux/video/psx.h"
#include "emu/emupal.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string as_string(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// Display mode, the rectangle the pattern fills (halfwords), then three
// vblanks and the pass.
std::string frame_program(uint32_t mode, uint32_t width, uint32_t height)
{
	// snprintf cuts the program off at 2047 characters without an error, so a longer template
	// needs a larger buffer.
	char body[2048];
	// The values go in as mode, then height before width, because the size word holds the height
	// in its upper half. The last one counts port writes of two halfwords each: 320 x 240 gives
	// 38400 words, 480 x 240 gives 57600. The fill starts at column 8, row 4, the same point the
	// display start command names.
	std::snprintf(body, sizeof(body), R"(
	lui   $16, 0x1f80
	sw    $0, 0x1814($16)
	li    $8, 0x03000000
	sw    $8, 0x1814($16)
	li    $8, 0x%08x
	sw    $8, 0x1814($16)
	li    $8, 0x05000000 | (4 << 10) | 8
	sw    $8, 0x1814($16)
	li    $8, 0xa0000000
	sw    $8, 0x1810($16)
	li    $8, (4 << 16) | 8
	sw    $8, 0x1810($16)
	li    $8, (%u << 16) | %u
	sw    $8, 0x1810($16)
	li    $9, %u
	li    $10, 0x12345
	li    $11, 0x00070b03
1:	sw    $10, 0x1810($16)
	addu  $10, $10, $11
	addiu $9, $9, -1
	bnez  $9, 1b
	nop
	li    $8, 1
	sw    $8, 0x1074($16)
	li    $12, 3
2:	lw    $8, 0x1070($16)
	nop
	andi  $8, $8, 1
	beqz  $8, 2b
	nop
	sw    $0, 0x1070($16)
	addiu $12, $12, -1
	bnez  $12, 2b
	nop
	pass
3:	b     3b
	nop
)",
	              0x08000000 | mode, height, width, (width * height + 1) / 2);
	return body;
}

std::vector<uint8_t> bios()
{
	std::vector<uint8_t> b = sys_assemble(ASM_MIPS1, psx_bios_source(), kPsxBios);
	b.resize(kPsxBiosSize, 0);
	return b;
}

// The GPU's VRAM, read back through 0xC0.
std::vector<uint16_t> vram(sys_machine &m)
{
	// Command, source corner (0, 0) and size: 512 rows in the upper half, 1024 halfwords in the
	// lower. The read that follows then yields 262144 words.
	uint32_t setup[3] = { 0xc0000000, 0, 512u << 16 | 1024 };
	psx_gpu_dma_write(m, setup, 3);
	std::vector<uint32_t> words(512 * 1024 / 2);
	psx_gpu_dma_read(m, words.data(), int32_t(words.size()));
	std::vector<uint16_t> px;
	for (uint32_t w : words)
	{
		// The left pixel of a pair is in the low half.
		px.push_back(uint16_t(w));
		px.push_back(uint16_t(w >> 16));
	}
	return px;
}

TEST(PsxGpuPsu, FinalPicturesEqualTheirVram)
{
	const struct
	{
		const char *name;
		uint32_t mode, halfwords;   // display mode, halfwords a row
		bool rgb24;
	} cases[] = {
		{ "320 x 240, 15-bit", 0x01, 320, false },
		{ "320 x 240, 24-bit", 0x11, 480, true },
	};
	const std::vector<uint8_t> rom = bios();
	ASSERT_FALSE(rom.empty());
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::vector<uint8_t> text =
		    sys_assemble(ASM_MIPS1, psx_program_source(frame_program(c.mode, c.halfwords, 240)), kPsxExeOrg);
		ASSERT_FALSE(text.empty());
		const std::vector<uint8_t> exe = psx_exe(text, kPsxExeOrg, kPsxExeOrg);

		sys_setup how;
		how.roms = { { "ps-22a.bin", rom } };
		how.options = { { "bios", "2.2A" } };
		how.media = { { "quickload", "prog.exe", as_string(exe) } };
		sys_machine m("psu", how);
		ASSERT_TRUE(sys_run_to_status(m, kPsxStatus, 5)) << m.log();
		m.run_frames(1);

		const std::vector<uint16_t> v = vram(m);
		// x counts halfwords, not pixels; the offsets 4 and 8 must stay equal to the display start
		// in frame_program.
		auto at = [&](uint32_t x, uint32_t y) { return v[size_t((4 + y) * 1024 + 8 + x)]; };
		const sys_picture want = sys_computed_picture(320, 240, [&](int x, int y) {
			uint16_t pen = at(uint32_t(x), uint32_t(y));
			if (c.rgb24)
			{
				// In 24-bit mode two pixels share three halfwords, low byte first. For x = 3, h is
				// 3 and p points at b[3]: red is the high byte of halfword 4, green and blue are
				// the two bytes of halfword 5.
				const uint32_t h = uint32_t(x) / 2 * 3;
				uint8_t b[6];
				for (uint32_t i = 0; i < 3; i++)
				{
					b[2 * i] = uint8_t(at(h + i, uint32_t(y)));
					b[2 * i + 1] = uint8_t(at(h + i, uint32_t(y)) >> 8);
				}
				const uint8_t *p = b + (x & 1) * 3;
				pen = uint16_t(p[0] >> 3 | (p[1] >> 3) << 5 | (p[2] >> 3) << 10);
			}
			const uint32_t r = pen & 31, g = (pen >> 5) & 31, bl = (pen >> 10) & 31;
			// Five bits widen to eight by repeating the top three: 31 becomes 255, 16 becomes 132.
			return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (bl << 3 | bl >> 2);
		});
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));

		temp_dir dir;
		ASSERT_TRUE(dir.write("psu/ps-22a.bin", as_string(rom)));
		ASSERT_TRUE(dir.write("prog.exe", as_string(exe)));
		// The expected picture holds for this second run too, since the program only loops once it
		// has passed and draws nothing more.
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), "psu -rompath . -bios 2.2A -quickload prog.exe -status 1000 "
		                                          "-frames 120 -png final.png"));
		EXPECT_EQ("", sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), want));
	}
}

} // namespace
