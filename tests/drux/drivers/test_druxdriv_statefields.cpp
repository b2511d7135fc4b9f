// The devices' loaded fields on their systems: a state of the system's own
// with one field set to a value the device cannot hold is refused with the
// line that names the device and the field, and the machine goes on as it
// was (the state it saves is the one before the load, and it runs on).
#include "statefile.h"
#include "sweep.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct field_case
{
	const char *record;
	const char *field;   // the end of its key
	int64_t     value;
	int         element;   // -1: every element
	const char *line;
};

// The row's name in the listing.
void PrintTo(const field_case &row, std::ostream *out) { *out << row.record << " " << row.field << "=" << row.value; }

const field_case field_cases[] = {
	// a mono chip given the stereo flag wrote through its missing second output
	{ "bbcb", "chip->Stereo", 1, -1, "State not loaded: the sn76496's stereo flag does not match this machine" },
	{ "bbcb", "chip->LastRegister", 9, -1, "State not loaded: the sn76496's register latch is out of range" },
	{ "bbcb", "chip->ClockDivider", 0, -1, "State not loaded: the sn76496's clock divider does not match this machine" },
	// the slot state indexes the envelope's sets, six on the stack
	{ "msx2", "sl->state", 200, -1, "State not loaded: the ym2413's slot state is out of range" },
	{ "msx2", "sl->eg_sh_ar", 63, -1, "State not loaded: the ym2413's envelope shift is out of range" },
	{ "msx2", "sl->wavetable", 0x7fffffff, -1, "State not loaded: the ym2413's wave table is out of range" },
	{ "msx2", "chip->lfo_am_cnt", -1, -1, "State not loaded: the ym2413's tremolo count is out of range" },
	{ "ql", "sp->slot_pos", 1000, -1, "State not loaded: the speaker's slot position is out of range" },
	{ "ql", "sp->slot_volume", 0x7ff8000000000000, 3, "State not loaded: the speaker's slot volume is out of range" },
	{ "ql", "sp->level", 7, -1, "State not loaded: the speaker's level is out of range" },
	// the envelope's step read its table at -1
	{ "intv", "psg->env_step", -1, -1, "State not loaded: the ay8910's envelope step is out of range" },
	{ "intv", "psg->register_latch", 16, -1, "State not loaded: the ay8910's register latch is out of range" },
	{ "intv", "psg->count", -5, 1, "State not loaded: the ay8910's tone count is out of range" },
	// the wave and the feedback: tables indexed far out, a shift of 63
	{ "ibm5150", "SLOT->wavetable", 0xffff, -1, "State not loaded: the opl's wave table is out of range" },
	{ "ibm5150", "SLOT->FB", 63, -1, "State not loaded: the opl's feedback shift is out of range" },
	{ "ibm5150", "SLOT->KSR", 40, -1, "State not loaded: the opl's key scale rate shift is out of range" },
	{ "ibm5150", "OPL->lfo_pm_depth_range", 0x40, -1, "State not loaded: the opl's vibrato depth is out of range" },
	// a line of -1 shifted left
	{ "ql", "zx8302->comdata", -1, -1, "State not loaded: the zx8302's COMDATA line is out of range" },
	{ "ql", "zx8302->mdv_offset", 0x7fffffff, 0, "State not loaded: the zx8302's track offset is out of range" },
	// a bool stored as 2
	{ "apple2e", "reset_asserted", 2, -1, "State not loaded: the ay3600's reset line is out of range" },
	{ "apple2e", "strobe", -1, -1, "State not loaded: the ay3600's strobe is out of range" },
};

class StateFields : public testing::TestWithParam<field_case>
{
};

TEST_P(StateFields, AFieldOutOfItsRangeIsRefusedAndTheMachineRunsOnAsItWas)
{
	const field_case &row = GetParam();
	const game_driver *driver = driver_find_by_name(row.record);
	ASSERT_NE(driver, nullptr);
	temp_dir media("fields");
	sweep_running booted = sweep_boot_running(driver, sweep_slots(driver), media, 3);
	ASSERT_NE(booted.machine, nullptr) << booted.ended;
	sys_machine &m = *booted.machine;

	const std::string before = state_saved(m, "before.sta");
	ASSERT_FALSE(before.empty());
	const std::string changed = state_with_value(m, before, row.field, row.value, row.element);
	ASSERT_FALSE(changed.empty()) << "no field " << row.field;
	EXPECT_EQ(state_loaded(m, changed), STATERR_REFUSED);
	EXPECT_EQ(std::string(state_refusal(m)), row.line);
	EXPECT_EQ(state_saved(m, "after.sta"), before) << "the machine changed";
	int code = 0;
	EXPECT_EQ(sweep_run(m, 1, &code), "");
	// its own state still loads
	EXPECT_EQ(state_loaded(m, before), STATERR_NONE) << state_refusal(m);
}

INSTANTIATE_TEST_SUITE_P(Devices, StateFields, testing::ValuesIn(field_cases),
                         [](const testing::TestParamInfo<field_case> &info) {
	                         std::string name = std::string(info.param.record) + "_" + info.param.field;
	                         for (char &c : name)
		                         if (!std::isalnum(uint8_t(c)))
			                         c = '_';
	                         return name + "_" + std::to_string(info.index);
                         });

} // namespace
