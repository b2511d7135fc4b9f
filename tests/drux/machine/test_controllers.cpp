// The smaller chips around the media devices: the Z8530's port B status,
// the 82371AB's configuration registers, the COM8116's fx/4 output and rates, the
// MC6843's drive selection, the uPD7201's silence, the AT29C040A's change
// flag and the MSM58321's latches.
#include "testmachine.h"

#include "drux/machine/8530scc.h"
#include "drux/machine/at29040.h"
#include "drux/machine/com8116.h"
#include "drux/machine/i82371ab.h"
#include "drux/machine/mc6843.h"
#include "drux/machine/msm58321.h"
#include "drux/machine/upd7201.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::string> events;
void scc_ack(running_device *, int state)
{
	events.push_back("ack " + std::to_string(state));
}
void fx4_w(running_device *, int state)
{
	events.push_back("fx4 " + std::to_string(state));
}
void int_w(running_device *, int state)
{
	events.push_back("int " + std::to_string(state));
}
std::vector<int> busy_levels;
void busy_w(running_device *, int state)
{
	busy_levels.push_back(state);
}
void fr_w(running_device *, int state)
{
	events.push_back("fr " + std::to_string(state));
}
void ft_w(running_device *, int state)
{
	events.push_back("ft " + std::to_string(state));
}
const com8116_interface brg_intf = { DEVCB_LINE(fx4_w), DEVCB_NULL, DEVCB_NULL };
const uint32_t rate_divisors[16] = { 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 0 };
const com8116_interface rates_intf = { DEVCB_NULL, DEVCB_LINE(fr_w), DEVCB_LINE(ft_w), rate_divisors, rate_divisors };
const upd7201_interface mpsc_intf = { DEVCB_LINE(int_w) };
const msm58321_interface rtc_intf = { DEVCB_LINE(busy_w) };

MCONFIG_START(chips_tokens)
	MCONFIG_SCC8530_ADD("scc", 3672000, scc_ack)
	MCONFIG_DEVICE_ADD("southbridge", I82371AB, 0)
	MCONFIG_DEVICE_ADD("brg", COM8116, 4000)
	MCONFIG_DEVICE_CONFIG(brg_intf)
	MCONFIG_DEVICE_ADD("idle", COM8116, 4000)
	MCONFIG_DEVICE_ADD("rates", COM8116, 4000)
	MCONFIG_DEVICE_CONFIG(rates_intf)
	MCONFIG_DEVICE_ADD("fdc", MC6843, 0)
	MCONFIG_DEVICE_ADD("mpsc", UPD7201, 0)
	MCONFIG_DEVICE_CONFIG(mpsc_intf)
	MCONFIG_DEVICE_ADD("rtc", MSM58321, 0)
	MCONFIG_DEVICE_CONFIG(rtc_intf)
MCONFIG_END

class ControllerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		events.clear();
		busy_levels.clear();
		machine.start();
		at29040_init(machine, 3, flash3.data());
		at29040_init(machine, 0, flash0.data());
		machine.reset();
	}
	std::vector<uint8_t> flash3 = std::vector<uint8_t>(AT29040_SIZE, 0x11);
	std::vector<uint8_t> flash0 = std::vector<uint8_t>(AT29040_SIZE, 0x00);
	test_machine machine{ chips_tokens };
};

TEST_F(ControllerTest, SccPortBRegisterTwoAcknowledgesAndReturnsTheStatus)
{
	running_device *scc = machine.device("scc");
	scc_set_status(scc, 10);
	scc8530_w(scc, 0, 2);
	EXPECT_EQ(scc8530_r(scc, 0), 10);
	EXPECT_EQ(events, std::vector<std::string>{ "ack 0" });
	// port A's register 2 is the written vector
	scc8530_w(scc, 1, 2);
	scc8530_w(scc, 1, 0x55);
	scc8530_w(scc, 1, 2);
	EXPECT_EQ(scc8530_r(scc, 1), 0x55);
	EXPECT_EQ(events.size(), 1u);
}

TEST_F(ControllerTest, SccStoredRegistersOfEachChannel)
{
	running_device *scc = machine.device("scc");
	scc8530_w(scc, 0, 5);
	scc8530_w(scc, 0, 0x02);   // channel B WR5
	scc8530_w(scc, 1, 9);
	scc8530_w(scc, 1, 0x08);   // channel A WR9
	EXPECT_EQ(scc8530_get_reg_b(scc, 5), 0x02);
	EXPECT_EQ(scc8530_get_reg_a(scc, 5), 0x00);
	EXPECT_EQ(scc8530_get_reg_a(scc, 9), 0x08);
	EXPECT_EQ(scc8530_get_reg_b(scc, 0), 0x04) << "read register 0 starts with the transmit buffer empty";
	scc8530_set_reg_b(scc, 0, 0x05);
	EXPECT_EQ(scc8530_r(scc, 0), 0x05);
	EXPECT_EQ(scc8530_r(scc, 1), 0x04) << "channel A's read register 0 is its own";
	scc8530_set_reg_b(scc, 1, 0x10);
	EXPECT_EQ(scc8530_get_reg_b(scc, 1), 0x10);
}

TEST_F(ControllerTest, SouthBridgeConfiguration)
{
	running_device *sb = machine.device("southbridge");
	EXPECT_STREQ(device_config_get_info_string(sb->baseconfig, DEVICE_INFO_NAME), "Intel 82371AB");
	EXPECT_STREQ(device_config_get_info_string(sb->baseconfig, DEVICE_INFO_FAMILY), "South Bridge");
	static const struct { int function, offset; uint32_t value; } regs[] = {
		{ 0, 0x00, 0x71108086 }, { 0, 0x0c, 0x00800000 }, { 1, 0x08, 0x01018000 }, { 2, 0x08, 0x0c030000 },
		{ 3, 0x0c, 0x02800000 }, { 3, 0x10, 0 } };
	for (const auto &r : regs)
		EXPECT_EQ(i82371ab_pci_read(sb, r.function, r.offset, 0xffffffff), r.value) << r.function << " " << r.offset;
	// only the command word takes writes, and only its bits 0 and 2
	i82371ab_pci_write(sb, 1, 0x04, 0xffffffff, 0x0000ffff);
	EXPECT_EQ(i82371ab_pci_read(sb, 1, 0x04, 0xffffffff), 0x02800005u);
	i82371ab_pci_write(sb, 1, 0x08, 0, 0xffffffff);
	EXPECT_EQ(i82371ab_pci_read(sb, 1, 0x08, 0xffffffff), 0x01018000u);
	EXPECT_EQ(i82371ab_pci_read(sb, 4, 0, 0xffffffff), 0xffffffffu) << "no function 4";
}

TEST_F(ControllerTest, BaudRateGeneratorTicksAtAQuarterOfItsClock)
{
	// 4,000 Hz: a tick every millisecond, and only where the line is connected
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 5 + ATTOSECONDS_PER_SECOND / 2000));
	EXPECT_EQ(events, std::vector<std::string>(5, "fx4 1"));
}

// clock / divisor / 2 pulses a second from the code's divisor (data AND
// 0x0F); a divisor of 0 stops the output.
TEST_F(ControllerTest, BaudRateGeneratorRatesFollowTheirCodes)
{
	running_device *rates = machine.device("rates");
	com8116_str_w(rates, 0, 0xf1);   // divisor 4: every 2 ms
	com8116_stt_w(rates, 0, 0x00);   // divisor 2: every 1 ms
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 10 + ATTOSECONDS_PER_SECOND / 2000));
	EXPECT_EQ(std::count(events.begin(), events.end(), "fr 1"), 5);
	EXPECT_EQ(std::count(events.begin(), events.end(), "ft 1"), 10);
	events.clear();
	com8116_str_w(rates, 0, 0x0f);
	com8116_stt_w(rates, 0, 0x02);   // divisor 8: every 4 ms
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 30 + ATTOSECONDS_PER_SECOND / 2000));
	EXPECT_EQ(std::count(events.begin(), events.end(), "fr 1"), 0);
	EXPECT_EQ(std::count(events.begin(), events.end(), "ft 1"), 5);
}

TEST_F(ControllerTest, SmallChips)
{
	running_device *fdc = machine.device("fdc");
	mc6843_set_drive(fdc, 0x103);
	mc6843_set_side(fdc, 1);
	EXPECT_EQ(mc6843_get_drive(fdc), 3);
	EXPECT_EQ(mc6843_get_side(fdc), 1);

	// the uPD7201 carries no serial line: its line inputs change nothing
	running_device *mpsc = machine.device("mpsc");
	upd7201_cd_ba_w(mpsc, 0, 0xff);
	for (int level : { 1, 0 })
		for (auto line : { upd7201_input_line1_w, upd7201_input_line2_w, upd7201_input_line3_w, upd7201_input_line4_w })
			line(mpsc, level);
	EXPECT_EQ(upd7201_cd_ba_r(mpsc, 0), 0);
	EXPECT_EQ(upd7201_ba_cd_r(mpsc, 3), 0);
	EXPECT_TRUE(events.empty());
}

TEST_F(ControllerTest, ClockLatches)
{
	running_device *rtc = machine.device("rtc");
	EXPECT_STREQ(device_config_get_info_string(rtc->baseconfig, DEVICE_INFO_NAME), "OKI MSM58321RS");
	// without both chip selects only the data latch changes; reads give 0
	msm58321_cs1_w(rtc, 1);
	msm58321_write_w(rtc, 1);
	msm58321_read_w(rtc, 1);
	msm58321_w(rtc, 0, 0x13);
	EXPECT_EQ(msm58321_r(rtc, 0), 0);
	msm58321_cs2_w(rtc, 1);
	// data 0x1D latches 13, which selects no digit and reaches no register
	msm58321_w(rtc, 0, 0x1d);
	EXPECT_EQ(msm58321_r(rtc, 0), 0);
	// digit 6 is the weekday of the machine's clock
	msm58321_w(rtc, 0, 0x06);
	system_time now;
	machine_get_current_datetime(machine, &now);
	EXPECT_EQ(msm58321_r(rtc, 0), now.local_time.weekday);
	msm58321_read_w(rtc, 0);
	EXPECT_EQ(msm58321_r(rtc, 0), 0);

	// BUSY toggles twice a second, handing out the level before the change
	const int busy = msm58321_busy_r(rtc);
	machine.run_until(attotime_make(1, ATTOSECONDS_PER_SECOND / 4));
	EXPECT_EQ(busy_levels, (std::vector<int>{ busy, !busy }));
	EXPECT_EQ(msm58321_busy_r(rtc), busy);
}

TEST_F(ControllerTest, FlashChangeFlag)
{
	std::vector<uint8_t> &memory = flash3;
	EXPECT_EQ(at29040_is_changed(3), 0);
	EXPECT_EQ(at29040_r(3, 0x100), 0x11);

	// the identification mode
	for (auto w : { std::make_pair(0x5555u, 0xaa), std::make_pair(0x2aaau, 0x55), std::make_pair(0x5555u, 0x90) })
		at29040_w(machine, 3, w.first, uint8_t(w.second));
	EXPECT_EQ(at29040_r(3, 0), 0x1f);
	EXPECT_EQ(at29040_r(3, 1), 0xa4);
	for (auto w : { std::make_pair(0x5555u, 0xaa), std::make_pair(0x2aaau, 0x55), std::make_pair(0x5555u, 0xf0) })
		at29040_w(machine, 3, w.first, uint8_t(w.second));

	// a page program: the page's other bytes keep their contents
	for (auto w : { std::make_pair(0x5555u, 0xaa), std::make_pair(0x2aaau, 0x55), std::make_pair(0x5555u, 0xa0) })
		at29040_w(machine, 3, w.first, uint8_t(w.second));
	at29040_w(machine, 3, 0x1202, 0x42);
	at29040_w(machine, 3, 0x1203, 0x43);
	at29040_w(machine, 3, 0x1400, 0x99);   // another page: ignored
	EXPECT_EQ(at29040_is_changed(3), 0);
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(at29040_is_changed(3), 1);
	EXPECT_EQ(memory[0x1202], 0x42);
	EXPECT_EQ(memory[0x1203], 0x43);
	EXPECT_EQ(memory[0x1201], 0x11);
	EXPECT_EQ(memory[0x1400], 0x11);

	// a chip erase
	std::vector<uint8_t> &other = flash0;
	for (auto w : { std::make_pair(0x5555u, 0xaa), std::make_pair(0x2aaau, 0x55), std::make_pair(0x5555u, 0x80),
	                std::make_pair(0x5555u, 0xaa), std::make_pair(0x2aaau, 0x55), std::make_pair(0x5555u, 0x10) })
		at29040_w(machine, 0, w.first, uint8_t(w.second));
	EXPECT_EQ(at29040_is_changed(0), 1);
	EXPECT_EQ(other[0x7ffff], 0xff);
	EXPECT_EQ(at29040_is_changed(7), 0);
}

} // namespace
