// The FileStore E01 and E01S on ROMs of ours (65C02 code through ca65): the
// ROM overlay for reads after reset with writes reaching the RAM, its end
// at a read of FC08 or its mirrors, the floppy images the drives take and
// refuse, and the records.
#include "systest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The MOS ROM's half (8000-FFFF): at reset it copies its page into the
// RAM beneath (the RAM then holds the code it runs on), writes 5A to 0000,
// copies what 0000 reads (the ROM) to 0300, reads FC48 and copies what 0000
// reads now to 0301, then loops.
const char *const mos_source = R"(
	.setcpu "65C02"
	.org $8000
reset:
	ldx #0
copy:
	lda $8000,x
	sta $8000,x
	inx
	bne copy
	lda #$5a
	sta $0000
	lda $0000
	sta $0300
	lda $fc48
	lda $0000
	sta $0301
loop:
	bra loop
	.res $fd00 - *, $ea
	.byte $fd
	.res $fffc - *, $ea
	.word reset, reset
)";

// A ROM that only loops, for the tests that read and write the map.
const char *const idle_source = R"(
	.setcpu "65C02"
	.org $8000
reset:
	bra reset
	.res $fd00 - *, $ea
	.byte $fd
	.res $fffc - *, $ea
	.word reset, reset
)";

sys_setup e01_roms(const char *mos)
{
	std::vector<uint8_t> fs(0x8000, 0x00);
	fs[0] = 0x11;
	sys_setup how;
	how.roms = { { "0254,205-04 e01 fs", fs }, { "0254,205-03 e01 mos", sys_assemble(ASM_65C02, mos, 0x8000) } };
	return how;
}

TEST(FileStore, TheProgramSeesTheRomThenTheRam)
{
	sys_machine m("e01", e01_roms(mos_source));
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x0300), 0x11) << "ROM byte 0 read while the write went to RAM";
	EXPECT_EQ(sys_peek(m, 0x0301), 0x5a) << "after FC48: the RAM byte";
	EXPECT_EQ(sys_peek(m, 0x0000), 0x5a);
}

TEST(FileStore, ReadsOfFc08AndItsMirrorsEndTheOverlay)
{
	for (offs_t select : { offs_t(0xfc08), offs_t(0xfc48), offs_t(0xfc88), offs_t(0xfcc8) })
	{
		SCOPED_TRACE(select);
		sys_machine m("e01", e01_roms(idle_source));
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0x0000), 0x11);
		EXPECT_EQ(sys_peek(m, 0xfd00), 0xfd);
		sys_poke(m, 0x0000, 0x77);
		sys_poke(m, 0xfd00, 0x66);
		EXPECT_EQ(sys_peek(m, 0x0000), 0x11) << "writes reach the RAM under the ROM";
		EXPECT_EQ(sys_peek(m, select), 0x00);
		EXPECT_EQ(sys_peek(m, 0x0000), 0x77);
		EXPECT_EQ(sys_peek(m, 0xfd00), 0x66);
		EXPECT_EQ(sys_peek(m, 0xfd01), 0x00);
	}
}

TEST(FileStore, ResetPutsTheOverlayBack)
{
	sys_machine m("e01", e01_roms(idle_source));
	m.run_frames(1);
	sys_poke(m, 0x0000, 0x77);
	sys_peek(m, 0xfc08);
	ASSERT_EQ(sys_peek(m, 0x0000), 0x77);
	machine_schedule_soft_reset(m);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x0000), 0x11);
}

// An ADFS L image of 640 KB mounts; a file of any other size is refused
// with a message and the machine does not start.
TEST(FileStore, FloppyImagesOfOddSizesAreRefused)
{
	// clang-format off
	const struct { size_t size; bool mounts; } cases[] = {
		{ 655360, true }, { 655361, false }, { 655359, false }, { 1, false }, { 0, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		sys_setup how = e01_roms(idle_source);
		how.media = { { "floppydisk1", "disk.adl", std::string(c.size, '\xe5') } };
		bool started = true;
		try
		{
			sys_machine m("e01", how);
			m.run_frames(1);
		}
		catch (...)
		{
			started = false;
		}
		EXPECT_EQ(started, c.mounts);
	}
}

TEST(FileStore, Records)
{
	sys_expect_record("e01", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "FileStore E01", "Acorn", "1988", "0254,205-04 e01 fs", "0254,205-03 e01 mos", "V 1.31" });
	sys_expect_record("e01s", "e01", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "FileStore E01S", "V 1.40", "V 1.33", "e01s rom" });
	sys_setup how;
	how.roms = { { "0282,008-02 e01s rom", sys_assemble(ASM_65C02, idle_source, 0x8000) } };
	sys_machine m("e01s", how);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0x0000), 0x80) << "the 64 KB ROM's first byte (bra)";
}

} // namespace
