// The PC parallel port: its three registers over the Centronics port, and
// the interrupt on ACK.
#include "mediatest.h"

#include "drux/machine/ctronics.h"
#include "drux/machine/pc_lpt.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

running_machine *current;
std::vector<std::pair<int64_t, int>> irq_edges;   // (time in us, level)
int64_t now_us()
{
	const attotime t = timer_current_time(current);
	return int64_t(t.seconds) * 1000000 + t.attoseconds / (ATTOSECONDS_PER_SECOND / 1000000);
}
void irq_w(running_device *, int state) { irq_edges.emplace_back(now_us(), state); }
const pc_lpt_interface lpt_intf = { DEVCB_LINE(irq_w) };

MCONFIG_START(lpt_tokens)
	MCONFIG_PC_LPT_ADD("lpt", lpt_intf)
MCONFIG_END

attotime us(int64_t n)
{
	return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000));
}

TEST(PcLpt, RegistersAndTheAckInterrupt)
{
	media_env env;
	test_machine machine(lpt_tokens);
	machine.boot();
	image_init(machine);
	current = machine;
	irq_edges.clear();
	running_device *lpt = machine.device("lpt");
	running_device *printer = machine.device("lpt:centronics:printer");
	ASSERT_NE(printer, nullptr);

	// no paper: busy (bit 7 clear), PE and FAULT low, selected
	EXPECT_EQ(pc_lpt_r(lpt, 1), 0x57);
	EXPECT_EQ(pc_lpt_r(lpt, 2), 0xe4);
	ASSERT_EQ(image_load_existing(printer, "out.prn"), 0) << image_error(printer);
	EXPECT_EQ(pc_lpt_r(lpt, 1), 0xff);

	pc_lpt_w(lpt, 0, 'Q');
	EXPECT_EQ(pc_lpt_r(lpt, 0), 'Q');
	const int64_t t0 = now_us();
	pc_lpt_w(lpt, 2, 0x15);   // interrupt enable, STROBE low
	EXPECT_EQ(pc_lpt_r(lpt, 2), 0xf5);
	EXPECT_EQ(pc_lpt_r(lpt, 1) & 0x80, 0x00) << "busy";
	pc_lpt_w(lpt, 2, 0x14);
	machine.run_until(us(t0 + 19));
	EXPECT_EQ(pc_lpt_r(lpt, 1) & 0xc0, 0x80) << "not busy, ACK low";
	machine.run_until(us(t0 + 30));
	EXPECT_EQ(pc_lpt_r(lpt, 1) & 0xc0, 0xc0);
	std::vector<std::pair<int64_t, int>> irq;
	for (const auto &e : irq_edges)
		irq.emplace_back(e.first - t0, e.second);
	EXPECT_EQ(irq, (std::vector<std::pair<int64_t, int>>{ { 17, 1 }, { 22, 0 } }));

	// with bit 4 clear the ACK pulse raises nothing
	irq_edges.clear();
	pc_lpt_w(lpt, 2, 0x05);
	pc_lpt_w(lpt, 2, 0x04);
	machine.run_until(us(t0 + 60));
	EXPECT_TRUE(irq_edges.empty());
	image_unload(printer);
	EXPECT_EQ(env.read("out.prn"), "QQ");
	image_unload_all(machine);
}

} // namespace
