// The Apple disk controllers: soft switches, the motor timer and what each
// type hands its drives when the motor stops.
#include "testmachine.h"

#include "drux/machine/applefdc.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> calls;
void set_lines(running_device *device, uint8_t lines)
{
	calls.push_back(std::string(device->tag.text) + " lines " + std::to_string(lines));
}
void set_enable(running_device *device, int enable)
{
	calls.push_back(std::string(device->tag.text) + " enable " + std::to_string(enable));
}
uint8_t read_data(running_device *)
{
	return 0xd5;
}
void write_data(running_device *device, uint8_t data)
{
	calls.push_back(std::string(device->tag.text) + " write " + std::to_string(data));
}
int read_status(running_device *)
{
	return 1;
}
const applefdc_interface fdc_intf = { set_lines, set_enable, read_data, write_data, read_status };

MCONFIG_START(fdc_tokens)
	MCONFIG_APPLEFDC_ADD("fdc", fdc_intf)
	MCONFIG_IWM_ADD("iwm", fdc_intf)
	MCONFIG_SWIM_ADD("swim", fdc_intf)
	MCONFIG_DEVICE_ADD("bare", IWM, 0)
MCONFIG_END

class AppleFdcTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		calls.clear();
		machine.boot();
	}
	void settle() { machine.run_until(attotime_add(machine.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 1000))); }
	test_machine machine{ fdc_tokens };
};

TEST_F(AppleFdcTest, MotorOffEnablesByType)
{
	static const struct { const char *tag; int enable_off; } cases[] = { { "fdc", 2 }, { "iwm", 0 }, { "swim", 0 } };
	for (const auto &c : cases)
	{
		calls.clear();
		running_device *fdc = machine.device(c.tag);
		const std::string tag = c.tag;
		applefdc_r(fdc, 0x0b);   // second drive
		applefdc_r(fdc, 0x09);   // motor on, at once
		settle();
		EXPECT_EQ(calls, std::vector<std::string>{ tag + " enable 2" });
		applefdc_r(fdc, 0x08);   // motor off, one second later
		settle();
		EXPECT_EQ(calls.size(), 1u);
		machine.run_until(attotime_add(machine.now(), attotime_make(1, 0)));
		EXPECT_EQ(calls.back(), tag + " enable " + std::to_string(c.enable_off)) << c.tag;
	}
	// mode bit 2 stops the motor at once; the mode is written with Q6 and
	// Q7 high while the motor is off
	running_device *iwm = machine.device("iwm");
	applefdc_r(iwm, 0x0d);
	applefdc_w(iwm, 0x0f, 0x07);
	applefdc_r(iwm, 0x0e);
	EXPECT_EQ(applefdc_r(iwm, 0x0d), 0x80 | 0x07);
	applefdc_r(iwm, 0x09);
	settle();
	calls.clear();
	applefdc_r(iwm, 0x08);
	settle();
	EXPECT_EQ(calls, std::vector<std::string>{ "iwm enable 0" });

	// a controller without an interface record still runs its timer
	running_device *bare = machine.device("bare");
	applefdc_r(bare, 0x09);
	settle();
	EXPECT_EQ(applefdc_r(bare, 0x0c), 0xff);
}

TEST_F(AppleFdcTest, PhaseLinesDataAndStatus)
{
	running_device *fdc = machine.device("fdc");
	applefdc_r(fdc, 0x01);
	applefdc_r(fdc, 0x03);
	applefdc_r(fdc, 0x00);
	EXPECT_EQ(applefdc_get_lines(fdc), 0x02);
	EXPECT_EQ(calls, (std::vector<std::string>{ "fdc lines 1", "fdc lines 3", "fdc lines 2" }));
	calls.clear();

	EXPECT_EQ(applefdc_r(fdc, 0x0c), 0xff);   // motor off: no data
	applefdc_r(fdc, 0x09);
	settle();
	EXPECT_EQ(applefdc_r(fdc, 0x0c), 0xd5);
	EXPECT_EQ(applefdc_r(fdc, 0x0d) & 0xa0, 0xa0);   // write protected, motor on
	applefdc_r(fdc, 0x0f);
	applefdc_w(fdc, 0x0d, 0x96);
	EXPECT_EQ(calls.back(), "fdc write 150");
	EXPECT_EQ(applefdc_get_lines(fdc), 0x02);
}

} // namespace
