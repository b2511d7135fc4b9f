// The ComQuest Plus frame and the Sun-1 boot board: their records, the
// ComQuest's upper half that keeps no writes, and the Sun-1's serial data
// word printing on the terminal from a boot stand-in run out of its ROM.
#include "boardroms.h"
#include "systest.h"

#include "drux/drivers/comquest.h"
#include "drux/machine/terminal.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

std::string terminal_text(sys_machine &m, int row, int length)
{
	running_device *term = machine_find_device(m, TERMINAL_TAG);
	std::string s;
	for (int column = 0; term != nullptr && column < length; column++)
		s += char(terminal_char_at(term, column, row));
	return s;
}

TEST(ComquestSun1, Records)
{
	const uint32_t skeleton = GAME_NOT_WORKING | GAME_NO_SOUND;
	sys_expect_record("comquest", "0", skeleton, { "ComQuest Plus (German)", "1995", "Data Concepts", "comquest.bin", "2bf4b1a8" });
	sys_expect_record("sun1", "0", skeleton,
	                  { "Sun-1", "1982", "Sun Microsystems", "v10.8.bin", "v10.0.bin", "8mhzdiag.8.bin", "8mhzdiag.0.bin",
	                    "gfxu605.g4.bin", "gfxu107.g60.bin", "cpuu503.p2.bin", "cpuu502.p0.bin", "1ad4c52a" });
	int status = -1;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_EQ(out.find("comquest.cpp"), std::string::npos) << out;
	EXPECT_EQ(out.find("sun1.cpp"), std::string::npos) << out;
}

// Reads of the upper half give the same bytes whatever is written there,
// by the test or by the stand-in's stores (the CPU's 12 address bits see
// the ROM's first 4 KB in both halves).
TEST(Comquest, UpperHalfKeepsNoWrites)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_68705, R"(
        processor 68705
        org $0000
start   lda #$5a
        sta $8000
        sta $9abc
        clra
        sta $ffff
loop    bra loop
        org $0ffe
        dc.w start
)");
	ASSERT_EQ(code.size(), 0x1000u);
	std::vector<uint8_t> rom(0x80000, 0xa5);
	std::copy(code.begin(), code.end(), rom.begin());
	rom[0xabc] = 0x3c;
	sys_machine m("comquest", sys_setup{ {}, {}, { { "comquest.bin", rom } } });
	const uint8_t before[] = { sys_peek(m, 0x8000), sys_peek(m, 0x9abc), sys_peek(m, 0xffff) };
	m.run_frames(2);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC), 0x000c) << "in the stand-in's loop";
	EXPECT_EQ(sys_peek(m, 0x8000), before[0]);
	EXPECT_EQ(sys_peek(m, 0x9abc), before[1]);
	EXPECT_EQ(sys_peek(m, 0xffff), before[2]);
	for (offs_t a : { 0x8000u, 0x8001u, 0x9abcu, 0xfffeu, 0xffffu })
	{
		SCOPED_TRACE(a);
		const uint8_t was = sys_peek(m, a);
		for (uint8_t v : { uint8_t(~was), uint8_t(0x5a), uint8_t(0x00), uint8_t(0xff) })
		{
			sys_poke(m, a, v);
			EXPECT_EQ(sys_peek(m, a), was);
		}
	}
}

// The frame's video routines are the configuration's: the start does
// nothing and the update leaves the bitmap as it was.
TEST(Comquest, VideoRoutinesDrawNothing)
{
	sys_machine m("comquest", sys_setup{ {}, {}, { { "comquest.bin", std::vector<uint8_t>(0x80000, 0x9d) } } });
	running_machine *machine = m;
	EXPECT_EQ(machine->config->video_start, &comquest_video_start);
	EXPECT_EQ(machine->config->video_update, &comquest_video_update);
	bitmap_t *bitmap = bitmap_create(256, 128, BITMAP_FORMAT_INDEXED16);
	for (int y = 0; y < 128; y++)
		for (int x = 0; x < 256; x++)
			*bitmap_addr16(bitmap, y, x) = uint16_t((x ^ y) & 1);
	comquest_video_start(machine);
	const rectangle clip = { 0, 255, 0, 127 };
	EXPECT_EQ(comquest_video_update(machine_find_device(machine, "screen"), bitmap, &clip), 0u);
	int changed = 0;
	for (int y = 0; y < 128; y++)
		for (int x = 0; x < 256; x++)
			changed += *bitmap_addr16(bitmap, y, x) != uint16_t((x ^ y) & 1);
	EXPECT_EQ(changed, 0);
	bitmap_destroy(bitmap);
}

// The stand-in runs from the ROM at 200000 through the vectors copied to
// RAM 0: a word to 600002 prints nothing, the serial words read all ones,
// then it prints its banner and an "A" from 0x4100 at 600000.
TEST(Sun1, BootStandInPrintsItsBanner)
{
	const std::vector<uint8_t> image = sys_assemble(ASM_M68000, R"(
	.long 0x1ffff0
	.long start+0x200000
start:
	move.w #0x4100,0x600002
	move.w #0x4100,0x600004
	move.w #0x4100,0x600006
	lea banner(%pc),%a0
next:	clr.w %d0
	move.b (%a0)+,%d0
	beq.s done
	lsl.w #8,%d0
	move.w %d0,0x600000
	bra.s next
done:	move.w #0x4100,0x600000
	move.w 0x600000,0x1000
	move.w 0x600002,0x1002
	move.w 0x600004,0x1004
	move.w 0x600006,0x1006
	move.w 0x400000,0x1008
	move.w #0x1234,0x200000
	move.w 0x200000,0x100a
idle:	bra.s idle
banner:	.asciz "Sun-1 stand-in "
)");
	ASSERT_FALSE(image.empty());
	sys_setup how;
	how.roms = { { "v10.0.bin", rom_lane(image, 0, 2) }, { "v10.8.bin", rom_lane(image, 1, 2) } };
	sys_machine m("sun1", how);
	m.run_frames(2);
	EXPECT_EQ(terminal_text(m, 0, 17), "Sun-1 stand-in A ");
	address_space *s = m.program();
	for (offs_t a : { 0x1000u, 0x1002u, 0x1004u, 0x1006u })
		EXPECT_EQ(memory_read_word_16be(s, a), 0xffff) << std::hex << a;
	EXPECT_EQ(memory_read_word_16be(s, 0x1008), 0xffff) << "unmapped reads give all ones";
	EXPECT_EQ(memory_read_word_16be(s, 0x100a), uint16_t(image[0] << 8 | image[1])) << "the ROM keeps no writes";
	EXPECT_EQ(memory_read_word_16be(s, 0x0006), 0x0000 | uint16_t(image[6] << 8 | image[7])) << "vectors copied to RAM";
}

} // namespace
