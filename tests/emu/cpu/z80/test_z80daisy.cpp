// The daisy chain, built from a Z80's configuration over three test devices
// (dev_a first, dev_c last) and driven by the core's interrupts and RETI.
#include "z80machine.h"

using namespace z80test;

namespace {

class z80daisy_fixture : public z80_fixture
{
protected:
	daisy_device *dev(const char *tag) { return daisy_token(machine_find_device(machine, tag)); }

	void states(int a, int b, int c)
	{
		dev("dev_a")->state = a;
		dev("dev_b")->state = b;
		dev("dev_c")->state = c;
	}
};

TEST_F(z80daisy_fixture, InServiceMasksTheDevicesBehindIt)
{
	boot(&daisy_driver);
	ASSERT_NE(z->daisy, nullptr);
	dev("dev_c")->vector = 0x44;

	states(0, DAISY_IN_SERVICE, DAISY_PENDING);
	EXPECT_EQ(z80daisy_scan_irq_state(z->daisy), 0);
	// an acknowledge looks only for the pending bit
	EXPECT_EQ(z80daisy_call_ack_device(z->daisy), 0x44);
	EXPECT_EQ(dev("dev_c")->acks, 1);
	EXPECT_EQ(dev("dev_b")->acks, 0);

	states(DAISY_PENDING, DAISY_IN_SERVICE, 0);
	EXPECT_EQ(z80daisy_scan_irq_state(z->daisy), 1);
	z80daisy_call_reti_device(z->daisy);
	EXPECT_EQ(dev("dev_b")->retis, 1);
	EXPECT_EQ(dev("dev_a")->retis, 0);

	// both bits: pending for the scan and the acknowledge, in service for RETI
	states(DAISY_PENDING | DAISY_IN_SERVICE, DAISY_PENDING, 0);
	EXPECT_EQ(z80daisy_scan_irq_state(z->daisy), 1);
	z80daisy_call_reti_device(z->daisy);
	EXPECT_EQ(dev("dev_a")->retis, 1);
	states(DAISY_PENDING | DAISY_IN_SERVICE, DAISY_PENDING, 0);
	z80daisy_call_ack_device(z->daisy);
	EXPECT_EQ(dev("dev_a")->acks, 1);
	EXPECT_EQ(dev("dev_b")->acks, 0);
	EXPECT_TRUE(logged().empty());
}

TEST_F(z80daisy_fixture, NothingToAcknowledgeOrEnd)
{
	boot(&daisy_driver);
	states(0, 0, 0);
	EXPECT_EQ(z80daisy_call_ack_device(z->daisy), 0);
	z80daisy_call_reti_device(z->daisy);
	const std::vector<std::string> expected = {
		"z80daisy_call_ack_device: failed to find an device to ack!\n",
		"z80daisy_call_reti_device: failed to find an device to reti!\n",
	};
	EXPECT_EQ(logged(), expected);
}

// The chain's request and the line's other sources share the input: either
// one asking is seen, and the line's source answers when the chain is idle.
TEST_F(z80daisy_fixture, TheLineAndTheChainShareTheInput)
{
	boot(&daisy_driver);
	states(0, 0, 0);
	set_line(INPUT_LINE_IRQ0, CLEAR_LINE);
	EXPECT_EQ(z->irq_state, 0);
	set_line(INPUT_LINE_IRQ0, ASSERT_LINE);
	EXPECT_EQ(z->irq_state, 1);
	states(0, 0, DAISY_PENDING);
	set_line(INPUT_LINE_IRQ0, CLEAR_LINE);
	EXPECT_EQ(z->irq_state, 1);
	states(0, 0, 0);
	set_line(INPUT_LINE_IRQ0, CLEAR_LINE);
	EXPECT_EQ(z->irq_state, 0);
}

TEST_F(z80daisy_fixture, AnIdleChainLeavesTheVectorToTheLine)
{
	boot(&daisy_driver);
	ASSERT_TRUE(load_asm("ld sp,0xf000\nim 1\nei\nnop\nnop", 0x0000));
	load(0x0038, { 0xed, 0x4d });   // RETI
	execute(10 + 8 + 4);
	states(0, 0, 0);
	set_line(INPUT_LINE_IRQ0, ASSERT_LINE);
	execute(4);                     // after EI, one more instruction
	execute(1);                     // the acceptance and the RETI at 0038h
	EXPECT_EQ(int(acks().size()), 1);             // the callback, not the chain, was asked
	EXPECT_EQ(dev("dev_b")->acks, 0);
	EXPECT_EQ(reg(Z80_PC), 0x0007u);              // back after the first NOP
}

TEST_F(z80daisy_fixture, Mode2InterruptFromTheChain)
{
	boot(&daisy_driver);
	ASSERT_TRUE(load_asm("ld sp,0xf000\nim 2\nld a,0x20\nld i,a\nei\nnop\nnop", 0x0000));
	load(0x2010, { 0x00, 0x30 });   // the handler at 3000h
	load(0x3000, { 0xed, 0x4d });   // RETI
	execute(10 + 8 + 7 + 9 + 4);
	dev("dev_b")->vector = 0x10;
	states(0, DAISY_PENDING, 0);
	set_line(INPUT_LINE_IRQ0, ASSERT_LINE);
	EXPECT_EQ(execute(1), 4);           // after EI, one more instruction
	EXPECT_EQ(execute(1), 19 + 14);     // the acceptance and the RETI
	EXPECT_EQ(dev("dev_b")->acks, 1);
	EXPECT_EQ(dev("dev_b")->retis, 1);
	EXPECT_EQ(int(acks().size()), 0);             // the chain, not the callback, gave the vector
	EXPECT_EQ(reg(Z80_PC), 0x000bu);    // back after the first NOP
}

// A device behind the one in service asks once its RETI ends the service,
// though the line was last written clear (by the device acknowledged).
TEST_F(z80daisy_fixture, RetiLetsTheNextRequestIn)
{
	boot(&daisy_driver);
	states(DAISY_IN_SERVICE, DAISY_PENDING, 0);
	set_line(INPUT_LINE_IRQ0, CLEAR_LINE);
	EXPECT_EQ(z->irq_state, 0);
	load(0x9000, { 0xed, 0x4d });
	set_reg(Z80_PC, 0x9000);
	set_reg(Z80_SP, 0xf000);
	execute(1);
	EXPECT_EQ(dev("dev_a")->retis, 1);
	EXPECT_EQ(z->irq_state, 1);
}

TEST_F(z80daisy_fixture, OnlyRetiReachesTheChain)
{
	for (uint8_t op : { 0x4d, 0x5d, 0x6d, 0x7d, 0x45, 0x55, 0x65, 0x75 })
	{
		SCOPED_TRACE(int(op));
		boot(&daisy_driver);
		states(0, DAISY_IN_SERVICE, 0);
		load(0x9000, { 0xed, op });
		set_reg(Z80_PC, 0x9000);
		set_reg(Z80_SP, 0xf000);
		set_reg(Z80_IFF2, 1);
		EXPECT_EQ(execute(1), 14);
		EXPECT_EQ(reg(Z80_IFF1), 1u);   // RETN and RETI both copy IFF2
		EXPECT_EQ(dev("dev_b")->retis, (op & 0x08) ? 1 : 0);
		TearDown();
		SetUp();
	}
}

TEST_F(z80daisy_fixture, ResetResetsTheChainInOrder)
{
	boot(&daisy_driver);
	for (const char *tag : { "dev_a", "dev_b", "dev_c" })
		dev(tag)->resets = 0;
	device_call_reset(cpu);
	EXPECT_EQ(dev("dev_a")->resets, 1);
	EXPECT_EQ(dev("dev_b")->resets, 1);
	EXPECT_EQ(dev("dev_c")->resets, 1);
	EXPECT_LT(dev("dev_a")->order, dev("dev_b")->order);
	EXPECT_LT(dev("dev_b")->order, dev("dev_c")->order);
}

TEST_F(z80daisy_fixture, AnEmptyListGivesNoChain)
{
	boot(&empty_chain_driver);
	EXPECT_EQ(z->daisy, nullptr);
	set_reg(Z80_IFF1, 1);
	set_reg(Z80_IM, 1);
	set_reg(Z80_SP, 0xf000);
	set_line(INPUT_LINE_IRQ0, ASSERT_LINE);
	EXPECT_EQ(execute(1), 13 + 4);
	EXPECT_EQ(int(acks().size()), 1);
}

TEST_F(z80daisy_fixture, AMissingDeviceIsFatal)
{
	try
	{
		boot(&missing_driver);
		ADD_FAILURE() << "no error";
	}
	catch (emu_fatalerror &err)
	{
		EXPECT_STREQ(err.text(), "Unable to locate device 'nosuch'");
	}
}

} // namespace
