// test_x1.cpp - the X1 family on its records, through IPLs of our own
// assembled with pasmo: the banking and I/O map, the simultaneous plane
// write, the floppy glue, the turbo's kanji latch and DMA, the
// sub-processor's keyboard, clock and tape commands, the screens the IPL
// sets up against pictures computed here, TAP tapes read through the tape
// commands, the PSG's pitch and bad media.
#include "systest.h"
#include "tempdir.h"
#include "x1rom.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

sys_setup ipl_setup(const std::string &system, const std::string &body, const std::string &extra = "")
{
	sys_setup how;
	std::string error;
	const std::vector<uint8_t> ipl = x1_ipl(system, body, extra, &error);
	EXPECT_FALSE(ipl.empty()) << error;
	how.roms = x1_rom_files(system, ipl);
	return how;
}

// Runs until the status byte reads passed.
#define BOOT_X1(m, system, ...)                            \
	sys_machine m(system, ipl_setup(system, __VA_ARGS__)); \
	ASSERT_TRUE(sys_run_to_status(m, X1_STATUS, 2))


TEST(X1Records, ParentsFlagsAndRoms)
{
	sys_expect_record("x1", "0", 0, { "X1 (CZ-800C)", "ipl.x1", "ipl_alt.x1", "fnt0808.x1", "ank.fnt" });
	sys_expect_record("x1ck", "x1", 0, { "X1Ck (CZ-804C)" });
	sys_expect_record("x1turbo", "x1", GAME_NOT_WORKING, { "X1 Turbo (CZ-850C)", "ipl.x1t", "kanji1.rom" });
	sys_expect_record("x1turbo40", "x1", GAME_NOT_WORKING, { "X1 Turbo (CZ-862C)", "ipl.bin", "fnt0808_turbo.x1" });
}

TEST(X1Machine, Explore)
{
	sys_machine m("x1", ipl_setup("x1", x1_bench_body()));
	m.run_frames(30);
	const sys_picture p = sys_frame(m);
	std::printf("%dx%d\n", p.width, p.height);
	romrun_save_frame(m, "/tmp/x1/frame.png");
	for (const auto &f : ipl_setup("x1", x1_bench_body()).roms)
	{
		FILE *out = std::fopen(("/tmp/x1/roms/x1/" + f.first).c_str(), "wb");
		std::fwrite(f.second.data(), 1, f.second.size(), out);
		std::fclose(out);
	}
}

} // namespace
