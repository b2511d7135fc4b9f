// The Commodore LCD prototype on a ROM of ours: the 6502 starts from the
// vector at the end of the first ROM, and the screen stays blank.
#include "systest.h"

namespace {

TEST(Clcd, StartsFromTheFirstRomsVectorWithABlankScreen)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_6502, R"(
	.setcpu "6502"
	.org $8000
	.res $9000 - *, $ea
start:
	lda #$42
	sta $10
	ldx #0
fill:
	txa
	sta $0200,x
	inx
	bne fill
idle:
	jmp idle
	.res $fffc - *, $ea
	.word start, start
)", 0x8000);
	ASSERT_EQ(rom.size(), 0x8000u);
	sys_setup how;
	how.roms = { { "kizapr.u102", rom }, { "sizapr.u103", std::vector<uint8_t>(0x8000, 0xff) } };
	sys_machine m("clcd", how);
	m.run_frames(5);
	address_space *space = m.program();
	EXPECT_EQ(memory_read_byte_8le(space, 0x10), 0x42) << "the CPU did not start at 9000";
	EXPECT_EQ(memory_read_byte_8le(space, 0x02ff), 0xff);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, sys_computed_picture(480, 128, [](int, int) { return 0x8a9294u; })), "");
}

} // namespace
