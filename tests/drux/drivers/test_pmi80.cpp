// The PMI-80 skeleton on a monitor of ours (8080, pasmo): it sums a table
// of its ROM into RAM and reports through the status block at 1000.
#include "systest.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

const char *const monitor = R"(
	org 0
	ld sp,2000h
	ld hl,1000h
	ld (hl),80h
	inc hl
	ld (hl),0deh
	inc hl
	ld (hl),0b0h
	inc hl
	ld (hl),61h
	ld hl,table
	ld b,8
	xor a
sum:	add a,(hl)
	inc hl
	dec b
	jp nz,sum
	ld (1010h),a
	in a,(12h)
	ld (1011h),a
	ld a,(2000h)
	ld (1012h),a
	xor a
	ld (1000h),a
stop:	jp stop
table:	db 1,2,3,4,5,6,7,8
)";

TEST(Pmi80, MonitorRunsFromRomWithRamBehindIt)
{
	sys_setup how;
	how.roms["pmi80_monitor.rom"] = sys_assemble(ASM_8080, monitor);
	temp_dir dir;
	sys_write_rom_set(dir, "pmi80", how.roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pmi80 -rompath . -status 1000"));

	sys_machine m("pmi80", how);
	ASSERT_TRUE(sys_run_to_status(m, 0x1000, 1));
	EXPECT_EQ(sys_peek(m, 0x1010), 36);
	EXPECT_EQ(sys_peek(m, 0x1011), 0xff) << "a port reads FF";
	EXPECT_EQ(sys_peek(m, 0x1012), 0xff) << "past the RAM reads FF";
	EXPECT_EQ(sys_frame(m).width, 640);
	sys_expect_record("pmi80", "0", 0x208, { "pmi80_monitor.rom", "43153441070ed0572f33d2815635eb7bae878e38" });
}

} // namespace
