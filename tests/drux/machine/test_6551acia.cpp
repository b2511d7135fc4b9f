// Two 6551 ACIAs on a serial line.
#include "testmachine.h"

#include "drux/machine/6551acia.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

MCONFIG_START(acia_tokens)
	MCONFIG_ACIA6551_ADD("a")
	MCONFIG_ACIA6551_ADD("b")
MCONFIG_END

attotime us(int64_t n)
{
	return attotime_make(seconds_t(n / 1000000), attoseconds_t(n % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

class Acia6551Pair : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m.capture_log();
		m.boot();
		a = m.device("a");
		b = m.device("b");
		serial_connection_link(m, acia_6551_get_serial_connection(a), acia_6551_get_serial_connection(b));
		for (running_device *acia : { a, b })
		{
			acia_6551_w(acia, 3, 0x1e);   // 9600 baud, 8 bits, 1 stop bit
			acia_6551_w(acia, 2, 0x09);   // DTR, transmitter on, receiver IRQ enabled
		}
	}
	test_machine m{ acia_tokens };
	running_device *a = nullptr;
	running_device *b = nullptr;
};

TEST_F(Acia6551Pair, ACharacterTakesTenBitTimes)
{
	EXPECT_EQ(acia_6551_r(b, 1) & 0x18, 0x10);   // transmitter empty, receiver not full
	acia_6551_w(a, 0, 'Q');
	// 10 bits at 9600 baud are 1,042 us; the stop bit is sampled in its middle
	m.run_until(us(960));
	EXPECT_EQ(acia_6551_r(b, 1) & 0x08, 0);
	m.run_until(us(1100));
	const uint8_t status = acia_6551_r(b, 1);
	EXPECT_EQ(status & 0x88, 0x88);   // receiver full, IRQ
	EXPECT_EQ(acia_6551_r(b, 1) & 0x80, 0);   // the read cleared IRQ
	EXPECT_EQ(acia_6551_r(b, 0), 'Q');
	EXPECT_EQ(acia_6551_r(b, 1) & 0x08, 0);
	EXPECT_NE(m.log_text().find("6551 W 0000 51\n"), std::string::npos);
	EXPECT_NE(m.log_text().find("6551 R 0000 51\n"), std::string::npos);
}

TEST_F(Acia6551Pair, OverrunParityAndProgrammedReset)
{
	acia_6551_w(a, 2, 0x29);   // odd parity
	acia_6551_w(b, 2, 0x69);   // even parity
	acia_6551_w(a, 0, 0x01);
	m.run_until(us(1300));
	EXPECT_EQ(acia_6551_r(b, 1) & 0x09, 0x09);   // full, parity error
	acia_6551_w(a, 0, 0x02);
	m.run_until(us(2600));
	EXPECT_EQ(acia_6551_r(b, 1) & 0x04, 0x04);   // overrun: the second is lost
	acia_6551_w(b, 1, 0x00);                       // programmed reset
	EXPECT_EQ(acia_6551_r(b, 1) & 0x04, 0);
	EXPECT_EQ(acia_6551_r(b, 2), 0x60);            // command bits 0-4 cleared
	EXPECT_EQ(acia_6551_r(b, 3), 0x1e);            // control kept
	EXPECT_EQ(acia_6551_r(b, 0), 0x01);
	// DTR of A shows as DSR ready on B
	EXPECT_EQ(acia_6551_r(b, 1) & 0x40, 0);
	acia_6551_w(a, 2, 0x00);
	EXPECT_EQ(acia_6551_r(b, 1) & 0x40, 0x40);
	// registers are offset AND 3
	EXPECT_EQ(acia_6551_r(b, 7), 0x1e);
}

TEST_F(Acia6551Pair, MarkAndSpaceParitySendAFixedBitAndCheckNone)
{
	struct { uint8_t sender, receiver; uint8_t errors; } rows[] = {
		{ 0xa9, 0x29, 0x01 },   // mark (1) to odd: 0x01 wants 0
		{ 0xa9, 0x69, 0x00 },   // mark to even: 0x01 wants 1
		{ 0xe9, 0x69, 0x01 },   // space (0) to even
		{ 0xe9, 0x29, 0x00 },   // space to odd
		{ 0x29, 0xa9, 0x00 },   // odd (0) to mark: not checked
		{ 0x69, 0xe9, 0x00 },   // even (1) to space: not checked
		{ 0xe9, 0x09, 0x02 },   // space to no parity: the 0 bit stands where the stop bit should
	};
	int64_t t = 0;
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.sender) * 256 + row.receiver);
		acia_6551_w(a, 2, row.sender);
		acia_6551_w(b, 2, row.receiver);
		acia_6551_w(a, 0, 0x01);
		t += 1500;
		m.run_until(us(t));
		EXPECT_EQ(acia_6551_r(b, 1) & 0x0f, 0x08 | row.errors);
		EXPECT_EQ(acia_6551_r(b, 0), 0x01);
	}
}

TEST_F(Acia6551Pair, EchoModeSendsTheReceivedLineBack)
{
	acia_6551_w(b, 2, 0x13);   // DTR, echo, transmitter bits 00, receiver IRQ off
	acia_6551_w(a, 0, 'E');
	m.run_until(us(1150));
	EXPECT_EQ(acia_6551_r(b, 1) & 0x0f, 0x08);
	EXPECT_EQ(acia_6551_r(b, 0), 'E');
	m.run_until(us(1300));
	EXPECT_EQ(acia_6551_r(a, 1) & 0x0f, 0x08);   // back to the sender, without errors
	EXPECT_EQ(acia_6551_r(a, 0), 'E');
	// echo with the transmitter on is not echo; neither is echo off
	for (uint8_t command : { uint8_t(0x1b), uint8_t(0x03) })
	{
		acia_6551_w(b, 2, command);
		acia_6551_w(a, 0, 'F');
		m.run_until(attotime_add(m.now(), us(1500)));
		EXPECT_EQ(acia_6551_r(b, 0), 'F');
		EXPECT_EQ(acia_6551_r(a, 1) & 0x08, 0x00) << int(command);
	}
}

} // namespace
