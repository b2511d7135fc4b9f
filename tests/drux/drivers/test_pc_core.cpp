// The PC family's machine glue, run by BIOS stand-ins of ours (pcbios.h):
// the DMA page registers and memory refresh, the 8255's switches and
// keyboard shift register, the NMI mask, the mouse routing, the YM3812
// ports and the speaker.
#include "pcbios.h"
#include "systest.h"

#include "drux/drivers/pc.h"

#include <gtest/gtest.h>

namespace {

TEST(PcCore, EachRecordBootsOurBios)
{
	for (const char *system : { "ibm5150", "ibm5160", "pc" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, pc_setup(system, ""));
		EXPECT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	}
}

} // namespace
