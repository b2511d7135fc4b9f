// The PCF8593 clock on its two-wire bus.
#include "statefile.h"

#include "drux/machine/pcf8593.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

MCONFIG_START(rtc_tokens)
	MCONFIG_PCF8593_ADD("rtc")
MCONFIG_END

// A host driving the bus bit by bit.
struct i2c_host
{
	running_device *rtc;
	void scl(int l) { pcf8593_pin_scl_w(rtc, l); }
	void sda(int l) { pcf8593_pin_sda_w(rtc, l); }
	void start() { sda(1); scl(1); sda(0); scl(0); }
	void stop() { sda(0); scl(1); sda(1); }
	void send(uint8_t byte)
	{
		for (int b = 7; b >= 0; b--)
		{
			sda((byte >> b) & 1);
			scl(1);
			scl(0);
		}
		sda(1);   // the clock's acknowledge clock
		scl(1);
		scl(0);
	}
	uint8_t receive(bool last)
	{
		uint8_t byte = 0;
		sda(1);
		for (int b = 0; b < 8; b++)
		{
			scl(1);
			byte = uint8_t((byte << 1) | pcf8593_sda_r(rtc));
			scl(0);
		}
		sda(last ? 1 : 0);
		scl(1);
		scl(0);
		return byte;
	}
	void write(uint8_t reg, const std::vector<uint8_t> &data)
	{
		start();
		send(0xa2);
		send(reg);
		for (uint8_t d : data)
			send(d);
		stop();
	}
	std::vector<uint8_t> read(uint8_t reg, int count)
	{
		start();
		send(0xa2);
		send(reg);
		start();
		send(0xa3);
		std::vector<uint8_t> out;
		for (int i = 0; i < count; i++)
			out.push_back(receive(i == count - 1));
		stop();
		return out;
	}
};

attotime ms(int64_t n)
{
	return attotime_make(seconds_t(n / 1000), attoseconds_t(n % 1000) * (ATTOSECONDS_PER_SECOND / 1000));
}

TEST(Pcf8593, DataOutputIsZeroAfterStartAndResetAndReadsChangeNothing)
{
	test_machine m(rtc_tokens);
	m.boot();
	running_device *rtc = m.device("rtc");
	EXPECT_EQ(pcf8593_sda_r(rtc), 0);
	EXPECT_EQ(pcf8593_sda_r(rtc), 0);

	i2c_host host{ rtc };
	host.write(0x08, { 0x80 });   // alarm register 8: its first bit is 1
	host.start();
	host.send(0xa2);
	host.send(0x08);
	host.start();
	host.send(0xa3);
	host.sda(1);
	host.scl(1);   // first rising edge: bit 7
	EXPECT_EQ(pcf8593_sda_r(rtc), 1);
	EXPECT_EQ(pcf8593_sda_r(rtc), 1);
	host.scl(0);   // falling edges and SDA changes leave it
	host.sda(0);
	host.sda(1);
	EXPECT_EQ(pcf8593_sda_r(rtc), 1);
	host.scl(1);   // bit 6
	EXPECT_EQ(pcf8593_sda_r(rtc), 0);
	m.reset();
	EXPECT_EQ(pcf8593_sda_r(rtc), 0);
}

TEST(Pcf8593, RegistersWrittenAndReadOverTheBusAndTheClockCounts)
{
	test_machine m(rtc_tokens);
	m.boot();
	i2c_host host{ m.device("rtc") };
	// stop the count, set 23:59:59.98 on 28 February of a leap year (year 0)
	host.write(0x00, { 0x80, 0x98, 0x59, 0x59, 0x23, 0x28, 0x02 });
	EXPECT_EQ(host.read(0x00, 7), (std::vector<uint8_t>{ 0x80, 0x98, 0x59, 0x59, 0x23, 0x28, 0x02 }));
	m.run_until(ms(100));
	EXPECT_EQ(host.read(0x01, 1), std::vector<uint8_t>{ 0x98 });   // stopped
	host.write(0x00, { 0x00 });
	const attotime t = m.now();
	m.run_until(attotime_add(t, ms(25)));
	// two hundredths later: 29 February (leap year), weekday +1
	EXPECT_EQ(host.read(0x01, 6), (std::vector<uint8_t>{ 0x00, 0x00, 0x00, 0x00, 0x29, 0x22 }));
	// an address that is not the clock's is ignored
	host.start();
	host.send(0xa0);
	host.send(0x01);
	host.send(0x55);
	host.stop();
	EXPECT_NE(host.read(0x01, 1), std::vector<uint8_t>{ 0x55 });
}

} // namespace
