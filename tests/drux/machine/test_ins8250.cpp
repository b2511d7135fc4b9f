// The INS8250 family: divisor-timed transmission, interrupts by priority,
// loopback, modem-status deltas and the NS16550's receive FIFO.
#include "testmachine.h"

#include "drux/machine/ins8250.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

running_machine *current;
std::vector<std::pair<int64_t, int>> sent;   // (time in us, byte)
std::vector<int> irq;
std::vector<int> handshakes;

int64_t now_us()
{
	const attotime t = timer_current_time(current);
	return int64_t(t.seconds) * 1000000 + t.attoseconds / (ATTOSECONDS_PER_SECOND / 1000000);
}
void irq_w(running_device *, int state) { irq.push_back(state); }
void transmit(running_device *, int data) { sent.emplace_back(now_us(), data); }
void handshake(running_device *, int data) { handshakes.push_back(data); }

const ins8250_interface uart_intf = { 1843200, irq_w, transmit, handshake, nullptr };

MCONFIG_START(uart_tokens)
	MCONFIG_INS8250_ADD("uart", uart_intf)
	MCONFIG_NS16550_ADD("fifo", uart_intf)
MCONFIG_END

attotime us(int64_t n)
{
	return attotime_make(seconds_t(n / 1000000), attoseconds_t(n % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

class Ins8250Uart : public ::testing::Test
{
protected:
	void SetUp() override
	{
		sent.clear();
		irq.clear();
		handshakes.clear();
		m.boot();
		current = m;
		uart = m.device("uart");
		fifo = m.device("fifo");
		for (running_device *u : { uart, fifo })
		{
			ins8250_w(u, 3, 0x80);   // divisor 12: 9600 baud
			ins8250_w(u, 0, 12);
			ins8250_w(u, 1, 0);
			ins8250_w(u, 3, 0x03);   // 8N1
		}
	}
	test_machine m{ uart_tokens };
	running_device *uart = nullptr;
	running_device *fifo = nullptr;
};

TEST_F(Ins8250Uart, BytesGoOutAfterTheirFrameTime)
{
	EXPECT_EQ(ins8250_r(uart, 5), 0x60);   // THRE, TEMT
	ins8250_w(uart, 0, 'A');
	ins8250_w(uart, 0, 'B');   // waits in THR
	EXPECT_EQ(ins8250_r(uart, 5) & 0x60, 0x00);
	m.run_until(us(3000));
	// 10 bits x 12 x 16 clocks at 1.8432 MHz = 1041.67 us a byte
	EXPECT_EQ(sent, (std::vector<std::pair<int64_t, int>>{ { 1041, 'A' }, { 2083, 'B' } }));
	EXPECT_EQ(ins8250_r(uart, 5), 0x60);
	EXPECT_EQ(ins8250_r(uart, 8 + 3), 0x03);   // offsets are AND 7
}

TEST_F(Ins8250Uart, InterruptsByPriority)
{
	EXPECT_EQ(ins8250_r(uart, 2), 0x01);
	ins8250_w(uart, 1, 0x0f);   // every source: THRE is empty, so it raises at once
	EXPECT_EQ(irq, std::vector<int>{ 1 });
	EXPECT_EQ(ins8250_r(uart, 2), 0x02);
	EXPECT_EQ(ins8250_r(uart, 2), 0x01);   // reading IIR ended it
	ins8250_receive(uart, 0x55);
	EXPECT_EQ(ins8250_r(uart, 2), 0x04);
	ins8250_receive(uart, 0x66);           // unread: overrun, a line-status interrupt first
	EXPECT_EQ(ins8250_r(uart, 2), 0x06);
	EXPECT_EQ(ins8250_r(uart, 5) & 0x03, 0x03);
	EXPECT_EQ(ins8250_r(uart, 2), 0x04);
	EXPECT_EQ(ins8250_r(uart, 0), 0x66);
	ins8250_handshake_in(uart, 0x30);      // CTS and DSR become active
	EXPECT_EQ(ins8250_r(uart, 2), 0x00);
	EXPECT_EQ(ins8250_r(uart, 6), 0x33);
	EXPECT_EQ(ins8250_r(uart, 6), 0x30);   // the deltas cleared
	EXPECT_EQ(ins8250_r(uart, 2), 0x01);
	EXPECT_EQ(irq.back(), 0);
	ins8250_handshake_in(uart, 0x70);      // RI on, then off: the trailing edge
	ins8250_handshake_in(uart, 0x30);
	EXPECT_EQ(ins8250_r(uart, 6), 0x34);
}

TEST_F(Ins8250Uart, LoopbackReturnsBytesAndModemLines)
{
	ins8250_w(uart, 4, 0x1b);   // loop, OUT2, RTS, DTR
	EXPECT_EQ(handshakes.back(), 0x1b);
	EXPECT_EQ(ins8250_r(uart, 6) & 0xf0, 0xb0);   // CTS, DSR, DCD
	ins8250_w(uart, 0, 0x42);
	ins8250_receive(uart, 0x99);   // the line is cut off
	m.run_until(us(1100));
	EXPECT_TRUE(sent.empty());
	EXPECT_EQ(ins8250_r(uart, 5) & 0x01, 0x01);
	EXPECT_EQ(ins8250_r(uart, 0), 0x42);
}

TEST_F(Ins8250Uart, Ns16550FifoHoldsBytesToItsTriggerLevel)
{
	ins8250_w(fifo, 2, 0x41);   // FIFOs on, trigger 4
	ins8250_w(fifo, 1, 0x01);
	EXPECT_EQ(ins8250_r(fifo, 2), 0xc1);
	for (int b = 1; b <= 3; b++)
		ins8250_receive(fifo, b);
	EXPECT_EQ(ins8250_r(fifo, 2), 0xc1);   // below the trigger
	ins8250_receive(fifo, 4);
	EXPECT_EQ(ins8250_r(fifo, 2), 0xc4);
	for (int b = 1; b <= 4; b++)
		EXPECT_EQ(ins8250_r(fifo, 0), b);
	EXPECT_EQ(ins8250_r(fifo, 5) & 0x01, 0);
	// the INS8250 has no FIFO: FCR writes do nothing
	ins8250_w(uart, 2, 0x01);
	EXPECT_EQ(ins8250_r(uart, 2), 0x01);
	// sixteen bytes queue for sending
	for (int b = 0; b < 16; b++)
		ins8250_w(fifo, 0, uint8_t(0x30 + b));
	m.run_until(us(20000));
	ASSERT_EQ(sent.size(), 16u);
	EXPECT_EQ(sent.back().second, 0x3f);
}

} // namespace
