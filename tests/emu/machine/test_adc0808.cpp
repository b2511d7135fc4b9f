// The ADC0809 converter: ALE latches the channel, START's rising edge drops
// EOC and its falling edge converts in 64 clocks, the code between the
// references, and the saved state.
#include "chipmachine.h"

#include "emu/machine/adc0808.h"
#include "emu/mconfig.h"

namespace {

// One clock is 1.5625 us, a whole number of attoseconds, so clocks() adds no rounding and 64
// clocks are exactly 100 us.
constexpr uint32_t CLOCK = 640000;
double inputs[8];
double vref_pos = 5.0, vref_neg = 0.0;

double pos_r(running_device *) { return vref_pos; }
double neg_r(running_device *) { return vref_neg; }
double input_r(running_device *, int channel) { return inputs[channel]; }
void eoc_w(running_device *, int level) { chip_events.push_back({ "eoc", level }); }

const adc0809_interface wired = { DEVCB_LINE(eoc_w), pos_r, neg_r, input_r };

MCONFIG_START(adc0809_tokens)
	MCONFIG_DEVICE_ADD("adc", ADC0809, CLOCK)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct adc0809_test : ::testing::Test
{
	// The inputs and references are globals that outlive a test, so they are put back to 0 V and a
	// 0 to 5 V range.
	adc0809_test()
	{
		for (double &v : inputs)
			v = 0.0;
		vref_pos = 5.0;
		vref_neg = 0.0;
	}
	chip_machine m{ adc0809_tokens };
	running_device *adc = m.device("adc");
	// n must stay below 640000, since the whole span goes into the fraction of a second.
	void clocks(int n) { m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / CLOCK * n)); }
	// The address is set before ALE rises, because that edge latches it; the last write, START's
	// fall, starts the 64 clocks.
	void convert(int channel)
	{
		adc0809_address_w(adc, 0, uint8_t(channel));
		adc0809_ale_w(adc, 1);
		adc0809_start_w(adc, 1);
		adc0809_ale_w(adc, 0);
		adc0809_start_w(adc, 0);
	}
};

TEST_F(adc0809_test, ConversionTakes64ClocksAndReadsTheLatchedChannel)
{
	EXPECT_EQ(adc0809_eoc_r(adc), 1);
	inputs[5] = 2.5;
	inputs[2] = 1.0;
	convert(5);
	adc0809_address_w(adc, 0, 2);   // no ALE edge: channel 5 stays latched
	EXPECT_EQ(adc0809_eoc_r(adc), 0);
	clocks(63);
	EXPECT_EQ(adc0809_eoc_r(adc), 0);
	clocks(2);
	EXPECT_EQ(adc0809_eoc_r(adc), 1);
	EXPECT_EQ(adc0809_data_r(adc, 0), 128);
	EXPECT_EQ(chip_values("eoc"), (std::vector<int>{ 0, 1 }));

	convert(2);
	adc0809_start_w(adc, 1);        // a new START restarts the conversion
	clocks(40);
	adc0809_start_w(adc, 0);
	// This ends 80 clocks after convert() but only 40 after START last fell, so EOC is still low;
	// 30 more make 70, past the 64.
	clocks(40);
	EXPECT_EQ(adc0809_eoc_r(adc), 0);
	clocks(30);
	EXPECT_EQ(adc0809_data_r(adc, 0), 51);
}

TEST_F(adc0809_test, CodesBetweenTheReferences)
{
	struct row { double vin, neg, pos; uint8_t code; };
	// The code is (vin - neg) * 255 / (pos - neg), rounded and held to 0..255: 0.0098 V of 5 is
	// 0.4998, so 0, and 0.0099 V is 0.505, so 1. Equal references give 0.
	const row rows[] = {
		{ 0.0, 0.0, 5.0, 0 },     { 5.0, 0.0, 5.0, 255 },  { 6.0, 0.0, 5.0, 255 },
		{ -1.0, 0.0, 5.0, 0 },    { 0.0098, 0.0, 5.0, 0 }, { 0.0099, 0.0, 5.0, 1 },
		{ 3.0, 1.0, 3.0, 255 },   { 2.0, 1.0, 3.0, 128 },  { 1.0, 2.0, 2.0, 0 },
	};
	for (const row &r : rows)
		EXPECT_EQ(adc0809_code(r.vin, r.neg, r.pos), r.code) << r.vin << " in " << r.neg << ".." << r.pos;
	vref_neg = 1.0;
	vref_pos = 3.0;
	inputs[7] = 2.0;
	convert(7);
	clocks(65);
	EXPECT_EQ(adc0809_data_r(adc, 0), 128) << "the references come from their routines";
}

TEST_F(adc0809_test, StateRoundTrip)
{
	inputs[1] = 5.0;
	convert(1);
	clocks(65);
	m.save();
	// This conversion replaces the code with 51, so the 255 read after the load has to come from
	// the saved state.
	inputs[3] = 1.0;
	convert(3);
	clocks(65);
	EXPECT_EQ(adc0809_data_r(adc, 0), 51);
	m.load();
	EXPECT_EQ(adc0809_data_r(adc, 0), 255);
	EXPECT_EQ(adc0809_eoc_r(adc), 1);
}

} // namespace
