// The 8259A PIC: initialisation, priorities, masks, the acknowledge in x86
// and 8080 modes, end of interrupt, polling, a PIT wired to it and the
// saved state.
#include "chipmachine.h"

#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/mconfig.h"

namespace {

void int_out(running_device *, int state) { chip_events.push_back({ "int", state }); }
const pic8259_interface pic_intf = { DEVCB_LINE(int_out) };
const pit8253_config pit_config = { { { 1000000.0, DEVCB_NULL, DEVCB_DEVICE_LINE("pic", pic8259_ir0_w) },
	                                  { 0, DEVCB_NULL, DEVCB_NULL },
	                                  { 0, DEVCB_NULL, DEVCB_NULL } } };

MCONFIG_START(pic_tokens)
	MCONFIG_DEVICE_ADD("pic", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(pic_intf)
	MCONFIG_DEVICE_ADD("pit", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(pit_config)
	MCONFIG_DEVICE_ADD("bare", PIC8259, 0)
MCONFIG_END

struct pic_fixture : ::testing::Test
{
	chip_machine m{ pic_tokens };
	running_device *pic = m.device("pic");

	// edge triggered, single, x86 mode, vectors from 0x08
	void init_x86(uint8_t icw4 = 0x01)
	{
		pic8259_w(pic, 0, 0x13);
		pic8259_w(pic, 1, 0x08);
		pic8259_w(pic, 1, icw4);
	}

	void set_ir(int level)
	{
		static void (*const ir[8])(running_device *, int) = { pic8259_ir0_w, pic8259_ir1_w, pic8259_ir2_w, pic8259_ir3_w,
			                                                   pic8259_ir4_w, pic8259_ir5_w, pic8259_ir6_w, pic8259_ir7_w };
		ir[level](pic, 0);
		ir[level](pic, 1);
	}
};

TEST_F(pic_fixture, AcknowledgeTakesTheHighestUnmaskedRequest)
{
	init_x86();
	chip_events.clear();
	pic8259_ir5_w(pic, 1);
	pic8259_ir3_w(pic, 1);
	EXPECT_EQ(pic8259_r(pic, 0), 0x28);   // IRR
	EXPECT_EQ(pic8259_acknowledge(pic), 0x0b);
	pic8259_w(pic, 0, 0x0b);              // read ISR
	EXPECT_EQ(pic8259_r(pic, 0), 0x08);
	// IR5 waits behind IR3 in service: INT falls until the EOI
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 1 }, { "int", 0 } }));
	pic8259_w(pic, 0, 0x20);
	EXPECT_EQ(chip_values("int").back(), 1);
	EXPECT_EQ(pic8259_acknowledge(pic), 0x0d);
	pic8259_w(pic, 0, 0x65);              // specific EOI of 5
	EXPECT_EQ(pic8259_r(pic, 0), 0x00);

	// masked requests wait; nothing pending acknowledges 0
	pic8259_w(pic, 3, 0x08);              // offsets AND 1: the IMR
	EXPECT_EQ(pic8259_r(pic, 1), 0x08);
	pic8259_ir3_w(pic, 0);
	pic8259_ir3_w(pic, 1);
	EXPECT_EQ(pic8259_acknowledge(pic), 0);
	pic8259_w(pic, 1, 0x00);
	EXPECT_EQ(pic8259_acknowledge(pic), 0x0b);
	// a falling edge input drops its request
	pic8259_w(pic, 0, 0x20);
	pic8259_ir6_w(pic, 1);
	pic8259_ir6_w(pic, 0);
	EXPECT_EQ(pic8259_acknowledge(pic), 0);
}

TEST_F(pic_fixture, EightyEightyModeAnswersACall)
{
	struct { uint8_t icw1, icw2; int level; int vector; } rows[] = {
		{ 0xf6, 0x20, 2, 0xcd20e8 },   // interval 4: A7-A5 from ICW1, level x 4
		{ 0xd2, 0x20, 2, 0xcd20d0 },   // interval 8: A7-A6 from ICW1, level x 8
		{ 0x16, 0x9a, 7, 0xcd9a1c },
	};
	for (const auto &row : rows)
	{
		pic8259_w(pic, 0, row.icw1);   // single, no ICW4
		pic8259_w(pic, 1, row.icw2);
		set_ir(row.level);
		EXPECT_EQ(pic8259_acknowledge(pic), row.vector) << std::hex << int(row.icw1);
	}
}

TEST_F(pic_fixture, RotationAutomaticEoiPollAndLevelInputs)
{
	// automatic EOI: nothing stays in service
	init_x86(0x03);
	pic8259_ir1_w(pic, 1);
	EXPECT_EQ(pic8259_acknowledge(pic), 0x09);
	pic8259_w(pic, 0, 0x0b);
	EXPECT_EQ(pic8259_r(pic, 0), 0x00);

	// set priority: 4 lowest, so 5 outranks 0
	init_x86();
	pic8259_w(pic, 0, 0xc4);
	pic8259_ir0_w(pic, 1);
	pic8259_ir5_w(pic, 1);
	EXPECT_EQ(pic8259_acknowledge(pic), 0x0d);
	// rotate on non-specific EOI: 5 becomes lowest, 0 next
	pic8259_w(pic, 0, 0xa0);
	EXPECT_EQ(pic8259_acknowledge(pic), 0x08);

	// poll: the next read answers and acknowledges
	init_x86();
	pic8259_ir2_w(pic, 1);
	pic8259_w(pic, 0, 0x0c);
	EXPECT_EQ(pic8259_r(pic, 0), 0x82);
	pic8259_w(pic, 0, 0x0b);
	EXPECT_EQ(pic8259_r(pic, 0), 0x04);

	// level triggered: a held input requests again after its EOI
	for (auto ir : { pic8259_ir0_w, pic8259_ir1_w, pic8259_ir2_w, pic8259_ir5_w })
		ir(pic, 0);
	pic8259_w(pic, 0, 0x1b);
	pic8259_w(pic, 1, 0x08);
	pic8259_w(pic, 1, 0x01);
	pic8259_ir4_w(pic, 1);
	EXPECT_EQ(pic8259_acknowledge(pic), 0x0c);
	pic8259_w(pic, 0, 0x20);
	EXPECT_EQ(pic8259_acknowledge(pic), 0x0c);

	// a chip with no INT routine
	running_device *bare = m.device("bare");
	pic8259_w(bare, 0, 0x13);
	pic8259_w(bare, 1, 0x40);
	pic8259_w(bare, 1, 0x01);
	pic8259_ir7_w(bare, 1);
	EXPECT_EQ(pic8259_acknowledge(bare), 0x47);
}

TEST_F(pic_fixture, ATimerRequestsThroughItsOutAndTheStateIsSaved)
{
	init_x86();
	running_device *pit = m.device("pit");
	pit8253_w(pit, 3, 0x14);   // counter 0, LSB, mode 2: OUT rises every 100 us
	pit8253_w(pit, 0, 100);
	chip_events.clear();
	int acks = 0;
	for (int us = 50; us <= 1000; us += 50)
	{
		m.run_until(usec(us));
		if (!chip_values("int").empty() && chip_values("int").back() == 1)
		{
			EXPECT_EQ(pic8259_acknowledge(pic), 0x08);
			pic8259_w(pic, 0, 0x20);
			acks++;
		}
	}
	EXPECT_EQ(acks, 9);   // the rises at 101, 201, ... 901 us

	pic8259_ir3_w(pic, 1);
	m.save();
	EXPECT_EQ(pic8259_acknowledge(pic), 0x0b);
	m.load();
	pic8259_w(pic, 0, 0x0a);
	EXPECT_EQ(pic8259_r(pic, 0) & 0x08, 0x08);
	EXPECT_EQ(pic8259_acknowledge(pic), 0x0b);
}

} // namespace
