// The SMC92x4 controller's register file, status reads, delays and the
// identification byte of its ID fields.
#include "testmachine.h"

#include "drux/machine/smc92x4.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

namespace {

// Drives the controller through its two ports, offset 0 for register data and offset 1 for
// commands and status, on a machine that holds just this device. The interrupt callback appends
// each line state to one file-wide vector, so the register test empties it before a machine exists
// and then checks both the number and the order of changes.
std::vector<int> intrq;
void intrq_w(running_device *, int state)
{
	intrq.push_back(state);
}
const smc92x4_interface hdc_intf = { DEVCB_LINE(intrq_w) };

MCONFIG_START(hdc_tokens)
	MCONFIG_DEVICE_ADD("hdc", SMC92X4, 0)
	MCONFIG_DEVICE_CONFIG(hdc_intf)
MCONFIG_END

TEST(SMC92x4, CylinderIdentification)
{
	// The values sit on both sides of each 256-cylinder step: 511 still gives 0xff, 512 gives
	// 0xfc. From 768 on the byte is 0xfd, also at 2000.
	static const struct { int cylinder; uint8_t ident; } cases[] = {
		{ 0, 0xfe }, { 255, 0xfe }, { 256, 0xff }, { 511, 0xff }, { 512, 0xfc }, { 767, 0xfc }, { 768, 0xfd }, { 2000, 0xfd } };
	for (const auto &c : cases)
		EXPECT_EQ(smc92x4_cylinder_to_ident(c.cylinder), c.ident) << c.cylinder;
}

TEST(SMC92x4, RegistersStatusAndDelays)
{
	intrq.clear();
	test_machine machine(hdc_tokens);
	machine.capture_log().boot();
	running_device *hdc = machine.device("hdc");
	for (int r = 0; r < 11; r++)
		smc92x4_w(hdc, 0, uint8_t(0x10 + r));
	smc92x4_w(hdc, 1, 0x40);   // register pointer 0
	std::vector<uint8_t> reads;
	// Twelve reads of eleven registers: the pointer advances with each read and stays on the last
	// one, so 0x1a comes twice.
	for (int i = 0; i < 12; i++)
		reads.push_back(smc92x4_r(hdc, 0));
	EXPECT_EQ(reads, (std::vector<uint8_t>{ 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1a }));

	// a command completes after its delay with the interrupt pending
	smc92x4_set_timing(hdc, 0);
	smc92x4_w(hdc, 1, 0x01);
	EXPECT_NE(machine.log_text().find("smc92x4 info: Disk access without delays\n"), std::string::npos);
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(intrq, std::vector<int>{ 1 });
	// 0x40 plus 11 points past the eleven registers above, at the interrupt status.
	smc92x4_w(hdc, 1, 0x4b);
	smc92x4_w(hdc, 0, 0x84);   // interrupt status 0x84
	EXPECT_EQ(smc92x4_r(hdc, 1), 0x84);
	EXPECT_EQ(intrq, (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(smc92x4_r(hdc, 1), 0x00);
	smc92x4_w(hdc, 1, 0x4b);
	// The line is already low, so reading this status adds no entry to intrq.
	smc92x4_w(hdc, 0, 0x04);
	EXPECT_EQ(smc92x4_r(hdc, 1), 0x04);
	EXPECT_EQ(intrq.size(), 2u);
	EXPECT_EQ(smc92x4_r(hdc, 1), 0x00);

	// realistic timing takes longer than a millisecond and logs nothing
	machine.clear_log();
	smc92x4_set_timing(hdc, 1);
	smc92x4_w(hdc, 1, 0x01);
	machine.run_until(attotime_add(machine.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(intrq.size(), 2u);
	machine.run_until(attotime_add(machine.now(), attotime_make(1, 0)));
	EXPECT_EQ(intrq.size(), 3u);
	EXPECT_EQ(machine.log_text().find("smc92x4"), std::string::npos);
}

} // namespace
