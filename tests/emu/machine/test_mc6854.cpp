// The MC6854 ADLC: frames assembled from the Tx FIFO writes and handed to the
// frame callback, the control registers behind the address-control bit, the
// CTS status, the receive FIFO with its frame flags, the interrupt output
// and a frame half written across a save state.
#include "chipmachine.h"

#include "emu/machine/mc6854.h"
#include "emu/mconfig.h"

namespace {

std::vector<std::vector<uint8_t>> frames;
void got_frame(running_device *, uint8_t *data, int length) { frames.emplace_back(data, data + length); }
void irq(running_device *, int state) { chip_events.push_back({ "irq", state }); }

const mc6854_interface wired = { got_frame, DEVCB_LINE(irq) };

MCONFIG_START(adlc_tokens)
	MCONFIG_DEVICE_ADD("adlc", MC6854, 0)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct mc6854_fixture : ::testing::Test
{
	chip_machine m{ adlc_tokens };
	running_device *adlc = m.device("adlc");
	mc6854_fixture() { frames.clear(); }

	uint8_t r(int offset) { return mc6854_r(adlc, offset); }
	void w(int offset, uint8_t data) { mc6854_w(adlc, offset, data); }
	void send(std::initializer_list<uint8_t> bytes)
	{
		for (uint8_t b : bytes)
			w(2, b);
	}
};

TEST_F(mc6854_fixture, ResetHoldsBothSidesAndFramesGoOutWhole)
{
	EXPECT_EQ(r(0), 0x00);   // Tx in reset: no TDRA
	EXPECT_EQ(r(1), 0x04);   // Rx idle
	send({ 1, 2 });
	w(3, 3);
	EXPECT_TRUE(frames.empty());   // dropped while in reset

	w(0, 0x00);   // both sides out of reset
	EXPECT_EQ(r(0), 0x40);

	// each way of ending a frame
	const struct { const char *how; std::vector<uint8_t> bytes; std::function<void(mc6854_fixture &)> end; } rows[] = {
		{ "frame-terminate write", { 0x12, 0xff, 0x34 }, [](mc6854_fixture &f) { f.send({ 0x12, 0xff }); f.w(3, 0x34); } },
		{ "transmit last data", { 0xaa, 0x55 }, [](mc6854_fixture &f) { f.send({ 0xaa, 0x55 }); f.w(1, 0x10); } },
		{ "one byte", { 0x7e }, [](mc6854_fixture &f) { f.w(3, 0x7e); } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.how);
		frames.clear();
		row.end(*this);
		ASSERT_EQ(frames.size(), 1u);
		EXPECT_EQ(frames[0], row.bytes);
	}
	// TLD with nothing queued sends nothing
	frames.clear();
	w(1, 0x10);
	EXPECT_TRUE(frames.empty());

	// a Tx reset drops the bytes queued so far
	send({ 9, 9 });
	w(0, 0x80);
	w(0, 0x00);
	w(3, 0x42);
	ASSERT_EQ(frames.size(), 1u);
	EXPECT_EQ(frames[0], std::vector<uint8_t>{ 0x42 });
}

TEST_F(mc6854_fixture, AddressControlSelectsCr3AndCr4)
{
	w(0, 0x01);   // AC: offset 1 is CR3, offset 3 CR4
	w(2, 0x11);
	w(3, 0x22);   // CR4, not the end of the frame
	w(1, 0x10);   // CR3, not TLD
	EXPECT_TRUE(frames.empty());
	w(0, 0x00);
	w(3, 0x33);
	ASSERT_EQ(frames.size(), 1u);
	EXPECT_EQ(frames[0], (std::vector<uint8_t>{ 0x11, 0x33 }));
}

TEST_F(mc6854_fixture, CtsAndFrameCompleteStatus)
{
	w(0, 0x00);
	const struct { int level; uint8_t sr1; } cts[] = { { 1, 0x10 }, { 1, 0x10 }, { 0, 0x40 }, { 1, 0x10 }, { 0, 0x40 } };
	for (const auto &row : cts)
	{
		mc6854_set_cts(adlc, row.level);
		EXPECT_EQ(r(0), row.sr1) << row.level;   // TDRA is held off while CTS is high
	}
	// frame-complete mode: bit 6 set after a frame, until the Tx status clear
	w(1, 0x08);
	EXPECT_EQ(r(0), 0x00);
	w(3, 0x01);
	EXPECT_EQ(r(0), 0x40);
	w(1, 0x48);
	EXPECT_EQ(r(0), 0x00);
}

TEST_F(mc6854_fixture, ReceivedFramesAreReadWithTheirFlags)
{
	const uint8_t frame[] = { 0xfe, 0x01, 0x99 };
	mc6854_receive_frame(adlc, frame, 3);
	EXPECT_EQ(r(1), 0x04);   // in reset: dropped
	w(0, 0x00);
	mc6854_receive_frame(adlc, frame, 3);
	mc6854_receive_frame(adlc, frame, 2);
	EXPECT_EQ(r(0) & 0x03, 0x03);   // RDA, SR2 request (address present)
	EXPECT_EQ(r(1), 0x81);          // RDA, AP
	EXPECT_EQ(r(2), 0xfe);
	EXPECT_EQ(r(1), 0x80);
	EXPECT_EQ(r(3), 0x01);
	EXPECT_EQ(r(2), 0x99);
	EXPECT_EQ(r(1), 0x83);   // the frame valid, the next one's address waiting
	w(1, 0x20);              // Rx status clear
	EXPECT_EQ(r(1), 0x81);
	w(0, 0x20);              // discontinue: the rest of this frame goes
	EXPECT_EQ(r(1), 0x04);
	EXPECT_EQ(r(2), 0x00);   // an empty FIFO reads 0

	// a frame longer than the FIFO overruns; the Rx reset clears it all
	std::vector<uint8_t> big(3 * MC6854_MAX_FRAME, 0x11);
	mc6854_receive_frame(adlc, big.data(), int(big.size()));
	EXPECT_EQ(r(1) & 0xc0, 0xc0);
	w(0, 0x40);
	EXPECT_EQ(r(1), 0x04);
}

TEST_F(mc6854_fixture, InterruptOutputFollowsTheEnabledConditions)
{
	w(0, 0x02);   // Rx interrupt on
	EXPECT_TRUE(chip_values("irq").empty());
	const uint8_t frame[] = { 0x01 };
	mc6854_receive_frame(adlc, frame, 1);
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	EXPECT_EQ(r(0) & 0x80, 0x80);
	r(2);          // frame valid keeps the request up
	w(1, 0x20);    // cleared
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
	w(0, 0x04);    // Tx interrupt: TDRA
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0, 1 }));
	mc6854_set_cts(adlc, 1);   // CTS holds it
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0, 1 }));
}

TEST_F(mc6854_fixture, AFrameHalfWrittenIsSavedAndLoaded)
{
	w(0, 0x00);
	send({ 0x10, 0x20 });
	m.save();
	send({ 0x30 });
	m.load();
	w(3, 0x40);
	ASSERT_EQ(frames.size(), 1u);
	EXPECT_EQ(frames[0], (std::vector<uint8_t>{ 0x10, 0x20, 0x40 }));
}

} // namespace
