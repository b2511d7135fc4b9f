// The MC6852 SSDA's transmitter, status and interrupt, and the IEEE-488
// bus's wired-AND lines.
#include "testmachine.h"

#include "drux/machine/ieee488.h"
#include "drux/machine/mc6852.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> tx_bits;
std::vector<int> irq_levels;
void tx_w(running_device *, int state)
{
	tx_bits.push_back(state);
}
void irq_w(running_device *, int state)
{
	irq_levels.push_back(state);
}
std::vector<std::string> bus_events;
void nrfd_w(running_device *device, int state)
{
	bus_events.push_back(std::string(device->tag.text) + " nrfd " + std::to_string(state));
}
void ndac_w(running_device *device, int state)
{
	bus_events.push_back(std::string(device->tag.text) + " ndac " + std::to_string(state));
}

const mc6852_interface ssda_intf = { DEVCB_LINE(tx_w), DEVCB_LINE(irq_w) };
const ieee488_daisy_chain chain[] = {
	{ "ssda", DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(nrfd_w), DEVCB_LINE(ndac_w) },
	{ "quiet" },
	{ nullptr },
};

// 1,000 bits a second: a bit each millisecond
MCONFIG_START(ssda_tokens)
	MCONFIG_DEVICE_ADD("ssda", MC6852, 1000)
	MCONFIG_DEVICE_CONFIG(ssda_intf)
	MCONFIG_DEVICE_ADD("quiet", MC6852, 0)
	MCONFIG_IEEE488_BUS_ADD("ieee", chain)
MCONFIG_END

attotime ms(int64_t n)
{
	return attotime_make(seconds_t(n / 1000), attoseconds_t(n % 1000) * (ATTOSECONDS_PER_SECOND / 1000));
}

class Mc6852Test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		tx_bits.clear();
		irq_levels.clear();
		bus_events.clear();
		m.boot();
		ssda = m.device("ssda");
	}
	// The line's level in the middle of each of the next n bit times.
	std::vector<int> sample(int n)
	{
		std::vector<int> levels;
		for (int i = 0; i < n; i++)
		{
			t += 1;
			m.run_until(attotime_add(ms(t), attotime_make(0, ATTOSECONDS_PER_SECOND / 2000)));
			levels.push_back(mc6852_tx_data_r(ssda));
		}
		return levels;
	}
	test_machine m{ ssda_tokens };
	running_device *ssda = nullptr;
	int64_t t = 0;
};

TEST_F(Mc6852Test, TransmitsLeastSignificantBitFirstThenMarksOnUnderflow)
{
	// held in reset: no room, marks on the line
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x02, 0);
	EXPECT_EQ(mc6852_tx_data_r(ssda), 1);
	mc6852_w(ssda, 0, 0x00);   // out of reset, control 2 next
	mc6852_w(ssda, 1, 0x18);   // 8 bits, no parity
	mc6852_w(ssda, 0, 0xc0);   // writes to 1 reach the transmit FIFO
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x12, 0x02);
	mc6852_w(ssda, 1, 0x35);
	mc6852_w(ssda, 1, 0xa0);
	mc6852_w(ssda, 1, 0x0f);
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x02, 0);   // three bytes fill the FIFO
	mc6852_w(ssda, 1, 0xff);                  // dropped
	const std::vector<int> bits = sample(24);
	EXPECT_EQ(bits, (std::vector<int>{ 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0 }));
	// the output routine hears each change of the line once
	std::vector<int> changes;
	int level = 1;
	for (int b : bits)
		if (b != level)
			changes.push_back(level = b);
	EXPECT_EQ(tx_bits, changes);
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x10, 0);
	EXPECT_EQ(sample(8), std::vector<int>(8, 1));   // underflow: marks
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x10, 0x10);
	mc6852_w(ssda, 0, 0x40);
	mc6852_w(ssda, 1, 0x08);   // control 3: clear the underflow
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x10, 0);
	// the received side is not driven
	EXPECT_EQ(mc6852_r(ssda, 1), 0);
}

TEST_F(Mc6852Test, WordLengthParityAndSyncOnUnderflow)
{
	mc6852_w(ssda, 0, 0x00);
	mc6852_w(ssda, 1, 0x40 | 0x28);   // 7 bits odd parity, sync on underflow
	mc6852_w(ssda, 0, 0x80);
	mc6852_w(ssda, 1, 0x96);          // sync code
	mc6852_w(ssda, 0, 0xc0);
	mc6852_w(ssda, 1, 0x83);          // 7 bits 0000011 (bit 7 dropped), odd parity 1
	EXPECT_EQ(sample(8), (std::vector<int>{ 1, 1, 0, 0, 0, 0, 0, 1 }));
	// then the sync code 0010110 with odd parity 0
	EXPECT_EQ(sample(8), (std::vector<int>{ 0, 1, 1, 0, 1, 0, 0, 0 }));
}

TEST_F(Mc6852Test, InterruptsAndModemInputs)
{
	mc6852_w(ssda, 0, 0x00);
	EXPECT_TRUE(irq_levels.empty());
	mc6852_w(ssda, 0, 0x10);   // transmit interrupt enable: the FIFO has room
	EXPECT_EQ(mc6852_irq_r(ssda), 1);
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x80, 0x80);
	mc6852_modem_input_w(ssda, MC6852_CTS, 1);   // CTS high: no room to report
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x8a, 0x08);
	EXPECT_EQ(irq_levels, (std::vector<int>{ 1, 0 }));
	// the transmitter waits while CTS is high
	mc6852_w(ssda, 0, 0xc0);
	mc6852_w(ssda, 1, 0x00);
	EXPECT_EQ(sample(4), std::vector<int>(4, 1));
	mc6852_modem_input_w(ssda, MC6852_CTS, 0);
	EXPECT_EQ(sample(2), (std::vector<int>{ 0, 0 }));

	// DCD with the error interrupt enabled
	mc6852_w(ssda, 0, 0x00);
	mc6852_w(ssda, 1, 0x98);
	mc6852_w(ssda, 0, 0x02);   // transmitter reset: no underflow to report
	irq_levels.clear();
	mc6852_modem_input_w(ssda, MC6852_DCD, 1);
	EXPECT_EQ(mc6852_r(ssda, 0) & 0x84, 0x84);
	mc6852_modem_input_w(ssda, MC6852_DCD, 0);
	EXPECT_EQ(irq_levels, (std::vector<int>{ 1, 0 }));
}

TEST_F(Mc6852Test, Ieee488LinesAreTheAndOfTheMembersOutputs)
{
	running_device *bus = m.device("ieee");
	running_device *quiet = m.device("quiet");
	int (*const reads[])(running_device *) = { ieee488_eoi_r, ieee488_dav_r, ieee488_nrfd_r, ieee488_ndac_r,
	                                            ieee488_ifc_r, ieee488_srq_r, ieee488_atn_r, ieee488_ren_r };
	void (*const writes[])(running_device *, running_device *, int) = { ieee488_eoi_w, ieee488_dav_w, ieee488_nrfd_w,
	                                                                    ieee488_ndac_w, ieee488_ifc_w, ieee488_srq_w,
	                                                                    ieee488_atn_w, ieee488_ren_w };
	for (int line = 0; line < 8; line++)
	{
		EXPECT_EQ(reads[line](bus), 1) << line;
		writes[line](bus, quiet, 0);
		writes[line](bus, nullptr, 0);   // the owner
		EXPECT_EQ(reads[line](bus), 0) << line;
		writes[line](bus, quiet, 1);
		EXPECT_EQ(reads[line](bus), 0) << line;   // the owner still holds it
		writes[line](bus, nullptr, 1);
		EXPECT_EQ(reads[line](bus), 1) << line;
		for (int other = 0; other < 8; other++)
			EXPECT_EQ(reads[other](bus), 1) << line << " " << other;
	}
	// members are told of the changes of the lines they listen to, once per change
	EXPECT_EQ(bus_events, (std::vector<std::string>{ "ssda nrfd 0", "ssda nrfd 1", "ssda ndac 0", "ssda ndac 1" }));

	ieee488_dio_w(bus, ssda, 0xf0);
	ieee488_dio_w(bus, nullptr, 0x3c);
	EXPECT_EQ(ieee488_dio_r(bus), 0x30);
	ieee488_dio_w(bus, ssda, 0xff);
	EXPECT_EQ(ieee488_dio_r(bus), 0x3c);
}

} // namespace
