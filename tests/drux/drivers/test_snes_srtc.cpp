// The S-RTC clock, driven by 65816 code of ours from an S-RTC cartridge
// (cart type 55, map 35) on a machine whose start time the test sets: the
// read sequence, setting the clock with its day of the week, clearing it,
// the save state; and the same cartridge without the chip.
#include "sneschipcart.h"
#include "systest.h"

#include "drux/drivers/snes.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using snescart::layout;

// 2000-01-01 05:07:37 UTC, well inside its minute in any time zone.
constexpr int32_t BASE_TIME = 946684800 + 5 * 3600 + 7 * 60 + 37;

// Passed to the machine setup so that the expected digits do not depend on when the test runs:
// base_digits derives them from this same start time.
void set_base_time(test_machine &t)
{
	t->voxa_data->base_time = BASE_TIME;
}

std::vector<uint8_t> srtc_image(uint8_t type, const std::string &body, const std::string &handlers = "nmi:\nirq:\n\trti\n")
{
	return sneschip::image(layout::hirom, type, 0x35, body, handlers);
}

// body: n reads of 2800 into work RAM from to on.
std::string reads(int n, uint32_t to = 0x0400)
{
	// Each read gets its own address, so reads(16) fills $0400-$040f. A case with a second run of
	// reads passes 0x0410 to keep the first results.
	std::string s;
	char line[48];
	for (int i = 0; i < n; i++)
	{
		std::snprintf(line, sizeof(line), "\tlda $2800\n\tsta $%04x\n", unsigned(to + uint32_t(i)));
		s += line;
	}
	return s;
}

// Command bytes and digits go through the same port, so a list starts with its command, as 0x0e,
// 0x00, and the digits follow in the order of base_digits. The digits are not all decimal: the
// last one of the year can be 10.
std::string writes(const std::vector<int> &digits)
{
	std::string s;
	char line[48];
	for (int d : digits)
	{
		std::snprintf(line, sizeof(line), "\tlda #$%02x\n\tsta $2801\n", unsigned(d));
		s += line;
	}
	return s;
}

// The 13 digits of the local start time.
std::vector<uint8_t> base_digits(running_machine *machine)
{
	system_time t;
	machine_get_base_datetime(machine, &t);
	const system_time_tm &l = t.local_time;
	// The year is kept as an offset from 1000, its last digit counting hundreds: 2000 gives 1000,
	// stored as 0, 0, 10. The month of local_time counts from 0, hence the + 1 below.
	const int y = l.year - 1000;
	return { uint8_t(l.second % 10), uint8_t(l.second / 10), uint8_t(l.minute % 10), uint8_t(l.minute / 10),
		     uint8_t(l.hour % 10),   uint8_t(l.hour / 10),   uint8_t(l.mday % 10),   uint8_t(l.mday / 10),
		     uint8_t(l.month + 1),   uint8_t(y % 10),        uint8_t(y / 10 % 10),   uint8_t(y / 100),
		     uint8_t(l.weekday) };
}

// One program and its check. The check runs once the body has finished, and looks at the work RAM
// through the machine and at the chip through rtc_state.
struct srtc_case
{
	const char *what;
	std::string body;
	std::function<void(sys_machine &)> check;
};

TEST(SnesSrtc, ProgramsReadSetAndClearTheClock)
{
	const std::vector<srtc_case> cases = {
		{ "after reset: 0F, the 13 digits, 0F, then a new sequence", reads(16),
		  [](sys_machine &m) {
			  std::vector<uint8_t> want = { 0x0f };
			  const std::vector<uint8_t> digits = base_digits(m);
			  want.insert(want.end(), digits.begin(), digits.end());
			  // The first 0F closes the sequence, the second already opens the next one. That
			  // accounts for all 16 reads and leaves index at 0, the first digit.
			  want.insert(want.end(), { 0x0f, 0x0f });
			  EXPECT_EQ(sys_program_bytes(m, 0x7e0400, 0x7e040f), want);
			  // Second 37 ends in 7 in any time zone; another value would mean that the set start
			  // time was not used.
			  EXPECT_EQ(digits[0], 7);
			  EXPECT_EQ(rtc_state.index, 0);
		  } },
		{ "1 January 2000 is a Saturday; a 13th digit is ignored",
		  writes({ 0x0e, 0x00, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 10, 5 }) + reads(2),
		  [](sys_machine &m) {
			  // Twelve digits follow 0E 00; the program then writes a 5, but the last entry must
			  // be the computed weekday, 6 for Saturday.
			  const std::vector<uint8_t> want = { 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 10, 6 };
			  EXPECT_EQ(std::vector<uint8_t>(rtc_state.ram, rtc_state.ram + 13), want);
			  EXPECT_EQ(rtc_state.mode, uint32_t(SRTC_WRITE));
			  EXPECT_EQ(rtc_state.index, 13);
			  // The chip is still in write mode, where reads give 0 instead of digits.
			  EXPECT_EQ(sys_program_bytes(m, 0x7e0400, 0x7e0401), (std::vector<uint8_t>{ 0, 0 }));
		  } },
		{ "29 February 2024 is a Thursday", writes({ 0x0e, 0x00, 9, 5, 9, 5, 3, 2, 9, 2, 2, 4, 2, 10 }),
		  [](sys_machine &) { EXPECT_EQ(rtc_state.ram[12], 4); } },
		{ "day 99, month 0, year 1800 count as 31 January 1900 (Wednesday)",
		  writes({ 0x0e, 0x00, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 8 }),
		  [](sys_machine &) { EXPECT_EQ(rtc_state.ram[12], 3); } },
		{ "0E 04 clears the clock and leaves it idle", reads(3) + writes({ 0x0e, 0x04 }) + reads(2, 0x0410),
		  [](sys_machine &m) {
			  // The three reads before the command move the sequence off its start, so the clear
			  // is tried on a clock in use.
			  EXPECT_EQ(std::vector<uint8_t>(rtc_state.ram, rtc_state.ram + 13), std::vector<uint8_t>(13, 0));
			  EXPECT_EQ(rtc_state.mode, uint32_t(SRTC_IDLE));
			  EXPECT_EQ(sys_program_bytes(m, 0x7e0410, 0x7e0411), (std::vector<uint8_t>{ 0, 0 }));
		  } },
		{ "another command byte leaves the chip idle; 0D starts reading again",
		  writes({ 0x0e, 0x07 }) + reads(1) + writes({ 0x0d }) + reads(2, 0x0410),
		  [](sys_machine &m) {
			  EXPECT_EQ(sys_peek(m, 0x7e0400), 0x00);
			  // 0D restarts at the 0F mark; the 7 after it is the low digit of second 37.
			  EXPECT_EQ(sys_program_bytes(m, 0x7e0410, 0x7e0411), (std::vector<uint8_t>{ 0x0f, 7 }));
		  } },
	};
	for (const srtc_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::vector<uint8_t> image = srtc_image(0x55, c.body);
		ASSERT_FALSE(image.empty());
		sys_machine m("snes", sneschip::setup(image, set_base_time));
		// Checked before the run, since without the chip the results below would say nothing about
		// the clock.
		ASSERT_EQ(snes_get_state(m)->cart_chip, CHIP_SRTC);
		ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS, 1));
		c.check(m);
	}
}

TEST(SnesSrtc, PortsUnmappedWithoutTheChip)
{
	const std::vector<uint8_t> image = srtc_image(0x02, "");
	ASSERT_FALSE(image.empty());
	sys_machine m("snes", sneschip::setup(image, set_base_time));
	ASSERT_EQ(snes_get_state(m)->cart_chip, CHIP_NONE);
	m.run_frames(1);
	// Puts the record in the middle of a read sequence, where a read that reached the chip would
	// move index and a written 0E would be taken as a command. Both staying unchanged shows that
	// neither port is connected.
	rtc_state.mode = SRTC_READ;
	rtc_state.index = 0;
	EXPECT_EQ(sys_peek(m, 0x002800), sneschip::open_bus(m));
	sys_poke(m, 0x002801, 0x0e);
	EXPECT_EQ(rtc_state.mode, uint32_t(SRTC_READ));
	EXPECT_EQ(rtc_state.index, 0);
}

// Work RAM and the chip's record.
std::vector<uint8_t> srtc_bytes(sys_machine &m)
{
	std::vector<uint8_t> bytes = sys_program_bytes(m, 0x7e0000, 0x7fffff);
	bytes.insert(bytes.end(), rtc_state.ram, rtc_state.ram + 13);
	// The mode goes in byte by byte, low byte first, so a difference in any part of it shows in
	// the comparison.
	for (int i = 0; i < 4; i++)
		bytes.push_back(uint8_t(rtc_state.mode >> (8 * i)));
	bytes.push_back(uint8_t(rtc_state.index));
	return bytes;
}

// Every frame the NMI reads one byte of the clock into a ring of work RAM;
// every 64th it sets a date instead.
TEST(SnesSrtc, SaveStateRoundTrip)
{
	// The counter at $10 serves as frame count and ring index, and its low six bits are 0 at every
	// 64th NMI. The date written is just the digits 0 to 11, not a valid one (hour 54, day 76).
	// The 0D after it is needed to get back to reading, or the following NMIs would store no clock
	// digits.
	const std::string handlers = R"(
nmi:
	sep #$20
	rep #$10
	inc $10
	lda $10
	and #$3f
	bne read
	lda #$0e
	sta $2801
	stz $2801
	ldx #$0000
digit:
	txa
	sta $2801
	inx
	cpx #12
	bne digit
	lda #$0d
	sta $2801
	bra out
read:
	lda $2800
	ldx $10
	sta $0400,x
out:
	lda $4210
	rti
irq:
	rti
)";
	const std::vector<uint8_t> image = srtc_image(0x55, sneschip::nmi_loop_body(), handlers);
	ASSERT_FALSE(image.empty());
	sys_machine m("snes", sneschip::setup(image, set_base_time));
	m.run_frames(30);
	// The counter is 8 bits wide and cannot wrap to 0 in 30 frames of one NMI each, so 0 means
	// that none came.
	ASSERT_NE(sys_peek(m, 0x7e0010), 0) << "the NMI did not run";
	expect_state_round_trip(m, 100, [&]() { return srtc_bytes(m); });
}

} // namespace
