// The uPD7002 converter's end-of-conversion level and its timing.
#include "testmachine.h"

#include "drux/machine/upd7002.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

namespace {

// Nothing clears these two lists, so each expected list in the test holds the calls since the
// start.
std::vector<int> eoc_calls;
std::vector<int> channels;
int analogue(running_device *, int channel)
{
	channels.push_back(channel);
	// Register 1 gives back 0xc3 and register 2 gives 0x40, so the lowest nibble, 5, is dropped.
	return 0xc345;
}
void eoc(running_device *, int data)
{
	eoc_calls.push_back(data);
}
const uPD7002_interface adc_intf = { analogue, eoc };

MCONFIG_START(adc_tokens)
	MCONFIG_DEVICE_ADD("adc", UPD7002, 0)
	MCONFIG_DEVICE_CONFIG(adc_intf)
MCONFIG_END

attotime ms(int n)
{
	// Dividing first keeps the product within 64 bits. The seconds field stays 0, so n must be
	// below 1000.
	return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * n);
}

TEST(Upd7002Converter, ConversionRunsFourOrTenMilliseconds)
{
	test_machine machine(adc_tokens);
	machine.boot();
	running_device *adc = machine.device("adc");
	EXPECT_EQ(uPD7002_EOC_r(adc), 0);

	// Bits 0 and 1 pick channel 2. The status then reads 0x82, busy in bit 7 plus the channel.
	uPD7002_w(adc, 0, 0x02);
	EXPECT_EQ(uPD7002_EOC_r(adc), 1);
	EXPECT_EQ(uPD7002_r(adc, 0), 0x82);
	EXPECT_EQ(channels, std::vector<int>{ 2 });
	machine.run_until(ms(3));
	EXPECT_EQ(uPD7002_EOC_r(adc), 1);
	machine.run_until(ms(5));
	EXPECT_EQ(uPD7002_EOC_r(adc), 0);
	// the top two bits of 0xC345 in bits 5 and 4
	EXPECT_EQ(uPD7002_r(adc, 0), 0x40 | 0x30 | 0x02);
	EXPECT_EQ(uPD7002_r(adc, 1), 0xc3);
	EXPECT_EQ(uPD7002_r(adc, 2), 0x40);
	EXPECT_EQ(eoc_calls, (std::vector<int>{ 1, 0 }));

	// a new start makes the older timer void; 12-bit mode takes 10 ms
	uPD7002_w(adc, 0, 0x01);
	// Times are absolute. The start at 5 ms would end at 9, but the restart at 7 ends at 17, so
	// the level is still 1 at 10 and 16.
	machine.run_until(ms(7));
	uPD7002_w(adc, 0, 0x08);
	machine.run_until(ms(10));
	EXPECT_EQ(uPD7002_EOC_r(adc), 1);
	machine.run_until(ms(16));
	EXPECT_EQ(uPD7002_EOC_r(adc), 1);
	machine.run_until(ms(18));
	EXPECT_EQ(uPD7002_EOC_r(adc), 0);
	// The restart reports 1 again though the level was already 1, and the void timer adds no 0.
	EXPECT_EQ(eoc_calls, (std::vector<int>{ 1, 0, 1, 1, 0 }));

	device_call_reset(adc);
	EXPECT_EQ(uPD7002_r(adc, 0), 0);
	EXPECT_EQ(uPD7002_r(adc, 1), 0);
}

} // namespace
