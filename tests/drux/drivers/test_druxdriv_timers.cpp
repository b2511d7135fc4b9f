// Registers a guest can write in a loop whose effect ends some time later
// (a frame, a millisecond, a tenth of a second): the chip keeps one timer of
// its own for it, so a thousand writes leave no temporary timers behind,
// where each write once queued its own (past the pool's first block, and a
// scheduled save waited for them all).
#include "systest.h"

#include "drux/drivers/x68k.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct write_loop_case
{
	const char *record;
	std::vector<const char *> roms;                   // zero-filled, where the set has checksums
	std::function<void(sys_machine &, int)> write;   // the i-th write of the loop
};

TEST(DriverTimers, AWriteLoopLeavesNoTemporaryTimers)
{
	// clang-format off
	const write_loop_case cases[] = {
		// the PIA's CB2 low then high: the terminal is ready when the beam reaches the cursor's row
		{ "apple1",   {}, [](sys_machine &m, int i) { sys_poke(m, 0xd013, (i & 1) ? 0x38 : 0x30); } },
		// a raster copy, then a fast clear: each ends 1 or 10 ms later
		{ "x68000",   { "iplrom.dat", "cgrom.dat" }, [](sys_machine &m, int i) { memory_write_word_16be(m.program(), 0xe80480, (i & 1) ? 0x02 : 0x08); } },
		// register 1 of the VDP: its frame interrupt is checked at a beam position
		{ "sms",      {}, [](sys_machine &m, int) { sys_out(m, 0xbf, 0x20); sys_out(m, 0xbf, 0x81); } },
		// LREX: LOAD on the interrupt inputs for 0.1 s
		{ "990189",   { "990-469.u32", "990-469.u33" }, [](sys_machine &m, int) { memory_write_byte_8le(sys_io(m), 0x1800, 1); } },
	};
	// clang-format on
	for (const write_loop_case &c : cases)
	{
		SCOPED_TRACE(c.record);
		sys_setup how;
		for (const char *rom : c.roms)
			how.roms[rom] = {};
		sys_machine m(c.record, how);
		m.run_frames(1);
		// a write every 10 us, as a loop in the guest would
		for (int i = 0; i < 1000; i++)
		{
			c.write(m, i);
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100000));
		}
		EXPECT_EQ(timer_count_anonymous(m), 0);
		m.run_frames(10);
		if (std::string(c.record) == "x68000")
		{
			EXPECT_EQ(x68k_get_state(m)->crtc_operation & 0x0a, 0) << "the operations end";
		}
	}
}

} // namespace
