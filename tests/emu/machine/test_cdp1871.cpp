// The CDP1871 keyboard encoder: a key held for two scans is encoded with
// DA and RPT, reading the code clears DA, RPT falls on release, the
// modifiers' codes, and the saved state.
#include "chipmachine.h"

#include "emu/machine/cdp1871.h"
#include "emu/mconfig.h"

namespace {

constexpr uint32_t CLOCK = 351625;
// One byte per drive line, bit n standing for sense line n: lines[2] = 0x02 is drive 2, sense 1,
// an 'a' in the code table below.
uint8_t lines[11];
int shift = 0, control = 0;

uint8_t line_r(int n) { return lines[n]; }
// The handler is not told which line it serves, so each of the eleven gets its own instance with
// the line number as N.
template<int N> uint8_t d_r(running_device *, uint32_t) { return line_r(N); }
int shift_r(running_device *) { return shift; }
int control_r(running_device *) { return control; }
void da_w(running_device *, int level) { chip_events.push_back({ "da", level }); }
void rpt_w(running_device *, int level) { chip_events.push_back({ "rpt", level }); }

const cdp1871_interface wired = {
	{ DEVCB_HANDLER(d_r<0>), DEVCB_HANDLER(d_r<1>), DEVCB_HANDLER(d_r<2>), DEVCB_HANDLER(d_r<3>),
	  DEVCB_HANDLER(d_r<4>), DEVCB_HANDLER(d_r<5>), DEVCB_HANDLER(d_r<6>), DEVCB_HANDLER(d_r<7>),
	  DEVCB_HANDLER(d_r<8>), DEVCB_HANDLER(d_r<9>), DEVCB_HANDLER(d_r<10>) },
	DEVCB_LINE(shift_r), DEVCB_LINE(control_r), DEVCB_NULL, DEVCB_LINE(da_w), DEVCB_LINE(rpt_w)
};

MCONFIG_START(cdp1871_tokens)
	MCONFIG_DEVICE_ADD("kbd", CDP1871, CLOCK)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct cdp1871_test : ::testing::Test
{
	cdp1871_test() { std::memset(lines, 0, sizeof(lines)); shift = control = 0; }
	chip_machine m{ cdp1871_tokens };
	running_device *kbd = m.device("kbd");
	// one full scan of the eleven lines
	void scan(int n = 1) { m.run_for(usec(int64_t(n) * 704 * 1000000 / CLOCK + 1)); }
};

TEST_F(cdp1871_test, HeldKeyIsEncodedOnceAndRepeatsUntilReleased)
{
	// A scan is 704 clocks, 64 a line, or about 2002.1 us. scan() cuts the span to whole
	// microseconds and adds one, so three scans run 6007 us, just over the 6006.4 needed.
	scan(3);
	EXPECT_EQ(cdp1871_da_r(kbd), 0) << "no key";
	lines[2] = 0x02;   // D3 S2: A
	// 100 us is about 35 of a scan's 704 clocks, too short for the key to be seen in two scans.
	m.run_for(usec(100));
	EXPECT_EQ(cdp1871_da_r(kbd), 0) << "one sighting is not enough";
	scan(2);
	EXPECT_EQ(cdp1871_da_r(kbd), 1);
	EXPECT_EQ(cdp1871_rpt_r(kbd), 1);
	// DA has to be checked before this read, which drops it; RPT follows the key itself and stays
	// up until the release.
	EXPECT_EQ(cdp1871_data_r(kbd, 0), 'a');
	EXPECT_EQ(cdp1871_da_r(kbd), 0) << "reading clears DA";
	scan(4);
	EXPECT_EQ(cdp1871_da_r(kbd), 0) << "a held key is encoded once";
	EXPECT_EQ(cdp1871_rpt_r(kbd), 1);
	lines[2] = 0;
	scan(1);
	EXPECT_EQ(cdp1871_rpt_r(kbd), 0);
	// The whole list is compared, so the scans without a key and the four with it held must have
	// called nothing.
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "da", 1 }, { "rpt", 1 }, { "da", 0 }, { "rpt", 0 } }));
	// the next key after the release
	lines[7] = 0x10;
	scan(3);
	EXPECT_EQ(cdp1871_data_r(kbd, 0), 0x84);
}

// The table calls the encoding function directly, with no scan; drive 11 is past the last line and
// gives 0. Only the final key goes through the chip.
TEST_F(cdp1871_test, CodesByLineAndModifiers)
{
	// clang-format off
	const struct { int drive, sense; bool shift, control, alpha; uint8_t code; } cases[] = {
		{ 0, 1, false, false, false, '1' },  { 0, 1, true, false, false, '!' },
		{ 0, 0, true, false, false, ' ' },   { 1, 7, false, false, false, '?' },
		{ 1, 0, true, false, false, '(' },   { 2, 0, false, false, false, '@' },
		{ 2, 1, false, false, false, 'a' },  { 2, 1, true, false, false, 'A' },
		{ 2, 1, false, false, true, 'A' },   { 5, 2, false, false, false, 'z' },
		{ 5, 3, false, false, false, '[' },  { 5, 3, true, false, false, '{' },
		{ 5, 7, true, false, false, 0x7f },  { 2, 3, false, true, false, 0x03 },
		{ 6, 1, false, false, false, 0x0d }, { 6, 0, true, true, false, ' ' },
		{ 10, 7, false, false, false, 0x9f }, { 11, 0, false, false, false, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(cdp1871_key_code(c.drive, c.sense, c.shift, c.control, c.alpha), c.code)
			<< c.drive << " " << c.sense << " " << c.shift << c.control << c.alpha;
	// the inputs are read when the key is encoded
	shift = 1;
	// Drive 0, sense 2. Shift is already down, so it is in place whenever the scan reaches the
	// key.
	lines[0] = 0x04;
	scan(3);
	EXPECT_EQ(cdp1871_data_r(kbd, 0), '"');
}

TEST_F(cdp1871_test, SavedStateKeepsTheHeldKey)
{
	lines[3] = 0x01;   // H
	scan(3);
	m.save();
	// The state was saved before this read, so it holds DA still set.
	EXPECT_EQ(cdp1871_data_r(kbd, 0), 'h');
	lines[3] = 0;
	scan(1);
	EXPECT_EQ(cdp1871_rpt_r(kbd), 0);
	// lines[3] still reads 0, so DA and RPT below come from the loaded state. No scan may run
	// before those checks: it would find the key released and drop RPT.
	m.load();
	EXPECT_EQ(cdp1871_da_r(kbd), 1);
	EXPECT_EQ(cdp1871_rpt_r(kbd), 1);
	EXPECT_EQ(cdp1871_data_r(kbd, 0), 'h');
}

} // anonymous namespace
