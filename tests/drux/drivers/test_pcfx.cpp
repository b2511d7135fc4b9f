// test_pcfx.cpp - the PC-FX skeleton: a stand-in "pcfxbios.bin" of our own,
// hand-encoded V810 code (checked against the V810 disassembler), runs from
// the reset vector and leaves its signature and a counter in RAM.
#include "systest.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/v810/v810dasm.h"
#include "emu/driver.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct v810_line
{
	uint32_t at;
	std::vector<uint16_t> halfwords;
	const char *text;
};

// At FFF00000 the body, at the reset vector FFFFFFF0 a jump to it.
const std::vector<v810_line> pcfx_bios = {
	{ 0xfff00000, { 0xbca0, 0x5846 }, "MOVHI 5846, R0, R5" },
	{ 0xfff00004, { 0xa0a5, 0x4350 }, "MOVEA 4350, R5, R5" },
	{ 0xfff00008, { 0xdca0, 0x0100 }, "STW R5, 100[R0]" },
	{ 0xfff0000c, { 0x44c1 }, "ADD 1,R6" },
	{ 0xfff0000e, { 0xdcc0, 0x0104 }, "STW R6, 104[R0]" },
	{ 0xfff00012, { 0x8bfa }, "BR FFF0000C" },
	{ 0xfffffff0, { 0xabf0, 0x0010 }, "JR FFF00000" },
};

std::vector<uint8_t> pcfx_bios_image()
{
	std::vector<uint8_t> image(0x100000, 0);
	for (const v810_line &l : pcfx_bios)
		for (size_t i = 0; i < l.halfwords.size(); i++)
		{
			image[l.at - 0xfff00000 + 2 * i] = uint8_t(l.halfwords[i]);
			image[l.at - 0xfff00000 + 2 * i + 1] = uint8_t(l.halfwords[i] >> 8);
		}
	return image;
}

TEST(Pcfx, StandInBiosDisassembles)
{
	const std::vector<uint8_t> image = pcfx_bios_image();
	for (const v810_line &l : pcfx_bios)
	{
		char text[DASM_BUFFER_SIZE];
		const uint8_t *bytes = &image[l.at - 0xfff00000];
		const uint32_t length = v810_disassemble(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_STREQ(text, l.text) << std::hex << l.at;
		EXPECT_EQ(length, 2 * l.halfwords.size()) << l.text;
	}
}

TEST(Pcfx, BiosRunsFromTheResetVector)
{
	sys_setup how;
	how.roms["pcfxbios.bin"] = pcfx_bios_image();
	sys_machine m("pcfx", how);
	m.run_frames(2);
	EXPECT_EQ(memory_read_dword_32le(m.program(), 0x100), 0x58464350u) << "the signature \"PCFX\"";
	const uint32_t count = memory_read_dword_32le(m.program(), 0x104);
	m.run_frames(1);
	EXPECT_GT(memory_read_dword_32le(m.program(), 0x104), count) << "the loop stopped";
	EXPECT_EQ(m->gamedrv->flags & (GAME_NOT_WORKING | GAME_NO_SOUND), uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND));
}

} // namespace
