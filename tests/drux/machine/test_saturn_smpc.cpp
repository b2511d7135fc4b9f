// The Saturn SMPC driven through its 32-bit bus handlers, with a stand-in
// machine that records what the SMPC asks of the CPUs, clocks and memories.
// The records, the real CPUs and the BIOS-driven checks run with the machine.
#include "drux/machine/saturn_smpc.h"
#include "stateentries.h"
#include "testcpu.h"
#include "testmachine.h"

#include "emu/cpuexec.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct standin
{
	std::vector<std::string> events;
	std::vector<std::string> log;
	// All bits are masked by default, yet the tests still expect the INTBACK interrupt (vector
	// 0x47). The pad interrupt test lowers this value, because there bit 8 decides.
	uint32_t scu_mask = 0xFFFFFFFF;
	// All four bytes differ, so a swapped port or swapped halves would show up in the output
	// registers.
	uint32_t pads[2] = { 0xA5F7, 0x3C0F };
	system_time now{};
};

standin *machine_of(void *param)
{
	return static_cast<standin *>(param);
}

void record(void *param, const char *format, long a, long b, long c, long d)
{
	// Formats may use fewer than four values; callers pass 0 for the rest, and snprintf ignores
	// surplus arguments.
	char text[80];
	snprintf(text, sizeof(text), format, a, b, c, d);
	machine_of(param)->events.push_back(text);
}

// Indexed by the cpu number the SMPC passes to input_line, so the order matters.
const char *const cpu_names[] = { "master", "slave", "sound" };

saturn_smpc_hooks hooks_for(standin &m)
{
	saturn_smpc_hooks h;
	h.param = &m;
	h.input_line = [](void *p, int cpu, int line, int state, int32_t vector) {
		char text[80];
		// A negative vector means none was given and is left out of the text: "slave 33 1" against
		// "master 8 2 0x47".
		if (vector < 0)
			snprintf(text, sizeof(text), "%s %d %d", cpu_names[cpu], line, state);
		else
			snprintf(text, sizeof(text), "%s %d %d 0x%02X", cpu_names[cpu], line, state, unsigned(vector));
		machine_of(p)->events.push_back(text);
	};
	h.change_clocks = [](void *p, int32_t sh2, int32_t m68k) { record(p, "clocks %ld %ld", sh2, m68k, 0, 0); };
	h.signal_trigger = [](void *p, int32_t t) { record(p, "trigger %ld", t, 0, 0, 0); };
	h.system_reset_fill = [](void *p) { machine_of(p)->events.push_back("fill"); };
	h.scu_mask = [](void *p) { return machine_of(p)->scu_mask; };
	h.current_datetime = [](void *p, system_time *t) { *t = machine_of(p)->now; };
	h.read_pad = [](void *p, int port) { return machine_of(p)->pads[port]; };
	h.cpu_context = [](void *, address_space *, const char **tag, uint32_t *pc) {
		*tag = "maincpu";
		*pc = 0x06004A2C;
	};
	h.log = [](void *p, const char *text) { machine_of(p)->log.push_back(text); };
	return h;
}

// Byte lanes are big-endian: address 0x41 is lane 1, so the shift is 24 - 8 = 16 and the mask
// 0x00FF0000.
int lane_shift(uint32_t a)
{
	return 24 - 8 * int(a & 3);
}

void wb(uint32_t a, uint8_t v)
{
	// The handler takes a word index, hence a / 4; the mask selects the single byte lane.
	stv_SMPC_w32(nullptr, a / 4, uint32_t(v) << lane_shift(a), 0xFFu << lane_shift(a));
}

uint8_t rb(uint32_t a)
{
	return uint8_t(stv_SMPC_r32(nullptr, a / 4, 0xFFu << lane_shift(a)) >> lane_shift(a));
}

uint8_t oreg(int k)
{
	// Output registers lie on every second byte: with register 0 at 0x21, register 9 is at 0x33
	// and register 16 at 0x41.
	return rb(SMPC_OREG0 + 2 * k);
}

class SaturnSmpc : public ::testing::Test
{
protected:
	standin m;

	void SetUp() override
	{
		// Sunday 2010-06-27 14:05:09
		system_time_tm &t = m.now.local_time;
		t.year = 2010;
		// Months count from 0, so 5 is June and reads back as 6.
		t.month = 5;
		t.mday = 27;
		t.weekday = 0;
		t.hour = 14;
		t.minute = 5;
		t.second = 9;
		// The 4 is the area code, which INTBACK reports in output register 9.
		saturn_smpc_init(4, hooks_for(m));
		saturn_smpc_reset();
		m.events.clear();
	}

	void command(uint8_t code)
	{
		wb(SMPC_COMREG, code);
	}

	// Status acquisition with input register 0 = ireg0.
	void intback(uint8_t ireg0)
	{
		// The command takes its mode from input register 0, so that is written first. The
		// interrupt it raises is then dropped from the events; a test that checks it must issue
		// the command itself.
		wb(SMPC_IREG0, ireg0);
		command(0x10);
		m.events.clear();
	}
};

TEST_F(SaturnSmpc, InitAndResetSetTheRegistersAndHoldTheOtherCpus)
{
	// BCD digits, except the third byte: weekday in the high half, month in the low half.
	const uint8_t date[] = { 0x20, 0x10, 0x06, 0x27, 0x14, 0x05, 0x09 };
	for (int k = 1; k <= 7; k++)
		EXPECT_EQ(oreg(k), date[k - 1]) << "output register " << k;
	EXPECT_EQ(oreg(8), 0);
	EXPECT_EQ(oreg(31), 0x10);
	EXPECT_EQ(oreg(0), 0xC0);
	EXPECT_EQ(rb(SMPC_SR), 0x40);

	// A second machine starts from zeros, whatever the first left.
	saturn_smpc_state *s = saturn_smpc_get_state();
	// Dirties RAM and state so that the second init has something to clear.
	wb(0x41, 0x77);
	wb(SMPC_IOSEL, 1);
	s->en_68k = 1;
	s->intback_stage = 3;
	saturn_smpc_init(12, hooks_for(m));
	EXPECT_EQ(rb(0x41), 0);
	EXPECT_EQ(s->IOSEL1, 0);
	EXPECT_EQ(s->en_68k, 0);
	EXPECT_EQ(s->intback_stage, 0);
	// The area code is already in output register 9 after init, before any INTBACK.
	EXPECT_EQ(rb(0x33), 12);

	m.events.clear();
	// Marks the slave as running, so the reset visibly turns it off.
	s->stv_enable_slave_sh2 = 1;
	saturn_smpc_reset();
	EXPECT_EQ(m.events, (std::vector<std::string>{ "slave 33 1", "sound 33 1" }));
	EXPECT_EQ(s->stv_enable_slave_sh2, 0);
	EXPECT_EQ(s->NMI_reset, 1);
}

TEST_F(SaturnSmpc, IntBackReturnsDateAreaMemoryAndRaisesTheSystemManagerInterrupt)
{
	wb(0x01, 0x12);
	wb(0x03, 0x34);
	wb(0x05, 0x56);
	wb(0x07, 0x78);
	// Stores the four bytes just written; INTBACK returns them in output registers 12 to 15.
	command(0x17);
	// Sets the flag and spoils registers 9 and 16, so the checks below prove that INTBACK rewrites
	// them.
	wb(SMPC_SF, 1);
	wb(0x33, 0x55);
	wb(0x41, 0x00);
	m.events.clear();

	intback(0x00);
	const uint8_t date[] = { 0x20, 0x10, 0x06, 0x27, 0x14, 0x05, 0x09 };
	EXPECT_EQ(oreg(0), 0xC0);  // NMI disabled after reset
	for (int k = 1; k <= 7; k++)
		EXPECT_EQ(oreg(k), date[k - 1]) << "output register " << k;
	EXPECT_EQ(oreg(8), 0);
	EXPECT_EQ(oreg(9), 4) << "the area code whatever was written";
	EXPECT_EQ(oreg(10), 0);
	EXPECT_EQ(oreg(11), 0);
	const uint8_t smem[] = { 0x12, 0x34, 0x56, 0x78 };
	for (int k = 0; k < 4; k++)
		EXPECT_EQ(oreg(12 + k), smem[k]);
	for (int k = 16; k <= 30; k++)
		EXPECT_EQ(oreg(k), 0xFF) << "output register " << k;
	EXPECT_EQ(oreg(31), 0x10);
	EXPECT_EQ(rb(SMPC_SR), 0x60);
	EXPECT_EQ(rb(SMPC_SF), 0);

	// The clock changes after init, so the new date can only come from a fresh read by the
	// command.
	m.now.local_time.year = 1999;
	m.now.local_time.month = 11;
	m.now.local_time.weekday = 6;
	m.now.local_time.mday = 31;
	m.now.local_time.hour = 23;
	m.now.local_time.minute = 59;
	m.now.local_time.second = 58;
	command(0x19);
	wb(SMPC_IREG0, 0x00);
	command(0x10);
	EXPECT_EQ(m.events, (std::vector<std::string>{ "master 8 2 0x47" }));
	// Weekday 6 and month 11 + 1 = 12 pack into 0x6C. The leading 0x80 lacks bit 6 because command
	// 0x19 enabled the NMI.
	const uint8_t late[] = { 0x80, 0x19, 0x99, 0x6C, 0x31, 0x23, 0x59, 0x58 };
	for (int k = 0; k <= 7; k++)
		EXPECT_EQ(oreg(k), late[k]) << "output register " << k;
}

TEST_F(SaturnSmpc, ContinueRequestsDeliverThePadsInTurnUntilABreak)
{
	saturn_smpc_state *s = saturn_smpc_get_state();
	// Bits 5-4 give the mode: 0x30 >> 4 = 3.
	intback(0x30);  // pmode 3
	EXPECT_EQ(s->pmode, 3);

	struct step
	{
		uint8_t ireg0;
		bool delivers;
		uint32_t pad;
		uint8_t status;
		int stage;
	};
	// Each row depends on the one before: bit 7 is compared with the previous input register 0,
	// which starts as 0x30, and bit 6 ends the sequence.
	const step steps[] = {
		{ 0xB0, true, 0xA5F7, 0xE3, 3 },   // bit 7 changes: JOY1
		{ 0xB0, false, 0, 0, 3 },          // same bit 7: nothing
		{ 0x30, true, 0x3C0F, 0x83, 4 },   // JOY2
		{ 0xB0, true, 0xA5F7, 0xE3, 3 },   // and round again
		{ 0xF0, false, 0, 0, 0 },          // break, bit 7 unchanged
		{ 0x30, false, 0, 0, 0 },          // a change after the break is ignored
	};
	for (const step &st : steps)
	{
		SCOPED_TRACE(testing::Message() << "input register 0 = 0x" << std::hex << int(st.ireg0));
		// Clears output register 0, so a 0 afterwards means that nothing was delivered.
		wb(0x21, 0);
		m.events.clear();
		wb(SMPC_IREG0, st.ireg0);
		EXPECT_EQ(s->intback_stage, st.stage);
		if (st.delivers)
		{
			EXPECT_EQ(oreg(0), 0xF1);
			EXPECT_EQ(oreg(1), 0x02);
			EXPECT_EQ(oreg(2), st.pad >> 8);
			EXPECT_EQ(oreg(3), st.pad & 0xFF);
			EXPECT_EQ(rb(SMPC_SR), st.status);
			EXPECT_EQ(m.events, (std::vector<std::string>{ "master 8 2 0x47" }));
		}
		else
		{
			EXPECT_EQ(oreg(0), 0);
			EXPECT_TRUE(m.events.empty());
		}
		// The byte is stored even when it delivers nothing.
		EXPECT_EQ(rb(SMPC_IREG0), st.ireg0);
	}

	// A change of bit 7 with bit 6 set delivers, then stops.
	intback(0x00);
	wb(SMPC_IREG0, 0xC0);
	EXPECT_EQ(oreg(0), 0xF1);
	EXPECT_EQ(s->intback_stage, 0);
}

TEST_F(SaturnSmpc, CommandsActOnTheOtherCpusClocksAndMemories)
{
	saturn_smpc_state *s = saturn_smpc_get_state();
	struct row
	{
		uint8_t code;
		uint8_t oreg31;
		std::vector<std::string> events;
		int32_t slave_on;
		uint8_t sound_on;
	};
	// Rows run in order without a reset, so slave_on and sound_on carry over: the slave released
	// by 0x02 still runs after 0x06. In both clock pairs the SH-2 rate is 2.5 times the 68000's,
	// as 28636400 / 2.5 = 11454560.
	const row rows[] = {
		{ 0x00, 0x00, {}, 0, 0 },
		{ 0x02, 0x02, { "slave 33 0" }, 1, 0 },
		{ 0x06, 0x06, { "sound 33 0" }, 1, 1 },
		{ 0x03, 0x03, { "trigger 1000", "slave 33 1" }, 0, 1 },
		{ 0x07, 0x07, { "sound 33 1" }, 0, 0 },
		{ 0x0D, 0x0D, { "master 33 3", "fill" }, 0, 0 },
		{ 0x0E, 0x0E, { "clocks 28636400 11454560", "master 32 3" }, 0, 0 },
		{ 0x0F, 0x0F, { "clocks 26874100 10749640", "master 32 3" }, 0, 0 },
		{ 0x18, 0x18, { "master 32 3" }, 0, 0 },
		{ 0x55, 0x18, {}, 0, 0 },  // unknown: output register 31 kept
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "command 0x" << std::hex << int(r.code));
		// Raised by hand so that each command, even the unknown one, is seen to clear it.
		wb(SMPC_SF, 1);
		m.events.clear();
		command(r.code);
		EXPECT_EQ(oreg(31), r.oreg31);
		EXPECT_EQ(m.events, r.events);
		EXPECT_EQ(rb(SMPC_SF), 0);
		EXPECT_EQ(s->stv_enable_slave_sh2, r.slave_on);
		EXPECT_EQ(s->en_68k, r.sound_on);
	}

	m.log.clear();
	command(0x55);
	EXPECT_NE(std::find(m.log.begin(), m.log.end(), "cpu maincpu (PC=06004A2C) SMPC: undocumented Command 55\n"),
	          m.log.end());

	// Bit 6 of output register 0 follows NMI_reset: 0x80 when it is 0, 0xC0 when it is 1.
	command(0x19);
	EXPECT_EQ(s->NMI_reset, 0);
	EXPECT_EQ(oreg(0), 0x80);
	command(0x1A);
	EXPECT_EQ(s->NMI_reset, 1);
	EXPECT_EQ(oreg(0), 0xC0);

	// Already in the packed form the date registers use, so command 0x16 should return the bytes
	// unchanged.
	const uint8_t in[] = { 0x20, 0x13, 0x52, 0x09, 0x01, 0x02, 0x03 };
	for (int k = 0; k < 7; k++)
		wb(SMPC_IREG0 + 2 * k, in[k]);
	command(0x16);
	for (int k = 1; k <= 7; k++)
		EXPECT_EQ(oreg(k), in[k - 1]);
	EXPECT_EQ(oreg(31), 0x16);
}

TEST_F(SaturnSmpc, PortsDirectModeAndPadInterrupt)
{
	struct row
	{
		uint8_t ddr1, iosel, pdr1;
		uint8_t reads;
	};
	// The phase comes from the written byte after the direction mask: 0x60 & 0x20 = 0x20 reads
	// 0x9F, while the full mask gives 0x94.
	const row rows[] = {
		{ 0xFF, 1, 0x60, 0x94 },
		{ 0xFF, 1, 0x00, 0x90 },
		{ 0xFF, 1, 0x20, 0x9F },
		{ 0xFF, 1, 0x40, 0x9F },
		{ 0x20, 1, 0x60, 0x9F },  // the direction mask leaves phase 1
		{ 0xFF, 0, 0x60, 0x60 },  // not direct mode: the byte written
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "DDR1 0x" << std::hex << int(r.ddr1) << " PDR1 0x" << int(r.pdr1));
		// Direction and mode go first, so that they apply to the data byte written last.
		wb(SMPC_DDR1, r.ddr1);
		wb(SMPC_IOSEL, r.iosel);
		wb(SMPC_PDR1, r.pdr1);
		EXPECT_EQ(rb(SMPC_PDR1), r.reads);
	}
	wb(SMPC_DDR2, 0x0F);
	wb(SMPC_PDR2, 0x3C);
	// 0x3C & 0x0F = 0x0C is what is kept, though the port itself reads 0xFF.
	EXPECT_EQ(saturn_smpc_get_state()->PDR2, 0x0C);
	EXPECT_EQ(rb(SMPC_PDR2), 0xFF);
	// Bit 0 sets IOSEL1 and bit 1 sets IOSEL2, so 2 switches port 1 off and port 2 on.
	wb(SMPC_IOSEL, 2);
	EXPECT_EQ(saturn_smpc_get_state()->IOSEL1, 0);
	EXPECT_EQ(saturn_smpc_get_state()->IOSEL2, 1);

	struct irq
	{
		uint8_t exle;
		uint32_t mask;
		bool raised;
	};
	// Either enable bit raises the interrupt while mask bit 8 is clear: 0xFFFFFEFF clears just
	// that bit, and 0x100 sets just that bit.
	const irq irqs[] = {
		{ 0x01, 0xFFFFFEFF, true },
		{ 0x02, 0x00000000, true },
		{ 0x01, 0x00000100, false },
		{ 0x00, 0x00000000, false },
	};
	for (const irq &q : irqs)
	{
		// Set before the EXLE write, since that write raises the interrupt.
		m.scu_mask = q.mask;
		m.events.clear();
		wb(SMPC_EXLE, q.exle);
		EXPECT_EQ(m.events, q.raised ? std::vector<std::string>{ "master 8 2 0x48" } : std::vector<std::string>{})
		    << "EXLE " << int(q.exle) << " mask " << std::hex << q.mask;
	}
}

TEST_F(SaturnSmpc, AccessLanes)
{
	intback(0x00);
	wb(SMPC_SF, 0x01);
	// A 32-bit read keeps only the last lane: the status flag.
	EXPECT_EQ(stv_SMPC_r32(nullptr, 0x60 / 4, 0xFFFFFFFF), 0x00000001u);
	// The status register through lanes 0-1: only lane 1's byte.
	EXPECT_EQ(stv_SMPC_r32(nullptr, 0x60 / 4, 0xFFFF0000), 0x00600000u);
	// A 16-bit write stores the last selected lane's byte only.
	wb(0x40, 0x11);
	// Lanes 0 and 1 are selected with bytes 0xAA and 0xBB; lane 1 wins, and 0x40 keeps its 0x11.
	stv_SMPC_w32(nullptr, 0x40 / 4, 0xAABBCCDD, 0xFFFF0000);
	EXPECT_EQ(rb(0x40), 0x11);
	EXPECT_EQ(rb(0x41), 0xBB);
	// No full lane: nothing written.
	stv_SMPC_w32(nullptr, 0x40 / 4, 0xAABBCCDD, 0x0F0F0F0F);
	EXPECT_EQ(rb(0x41), 0xBB);
	// Address 0x43 is output register 17, still 0xFF from the INTBACK fill.
	EXPECT_EQ(rb(0x43), 0xFF);
}

// The core hooks on a machine of three stand-in CPUs under the Saturn's tags.
MCONFIG_START(smpc_core_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("slave", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("audiocpu", testcpu_get_info, 1000000)
MCONFIG_END

TEST(SaturnSmpcCore, ClocksLogAndSavedItemsOnTheRunningMachine)
{
	test_machine machine(smpc_core_config);
	machine.capture_log().start();
	saturn_smpc_hooks hooks = saturn_smpc_core_hooks(machine);
	hooks.system_reset_fill = [](void *) {};
	hooks.scu_mask = [](void *) { return 0u; };
	saturn_smpc_init(1, hooks);
	saturn_smpc_register_state(machine);
	machine.reset();
	saturn_smpc_reset();

	// Reads the clock the CPU device holds; all three start at 1000000, so a changed rate is
	// visible.
	auto clock = [&](const char *tag) { return cpu_get_class_data(machine.device(tag))->clock; };
	wb(SMPC_COMREG, 0x0E);
	EXPECT_EQ(clock("maincpu"), SMPC_SH2_CLOCK_352);
	EXPECT_EQ(clock("slave"), SMPC_SH2_CLOCK_352);
	EXPECT_EQ(clock("audiocpu"), SMPC_68K_CLOCK_352);
	wb(SMPC_COMREG, 0x0F);
	EXPECT_EQ(clock("maincpu"), SMPC_SH2_CLOCK_320);
	EXPECT_EQ(clock("audiocpu"), SMPC_68K_CLOCK_320);

	address_space *space = static_cast<address_space *>(machine.device("maincpu")->space[ADDRESS_SPACE_PROGRAM]);
	machine.clear_log();
	// Written out instead of using wb, which passes a null address space: the core hook needs the
	// real one to name the CPU and its PC.
	stv_SMPC_w32(space, SMPC_COMREG / 4, 0x55u << lane_shift(SMPC_COMREG), 0xFFu << lane_shift(SMPC_COMREG));
	EXPECT_NE(machine.log_text().find("cpu maincpu (PC=00000000) SMPC: undocumented Command 55\n"),
	          std::string::npos)
	    << machine.log_text();
	EXPECT_EQ(rb(0x33), 1);

	// Each item under "globals" with its size.
	const std::pair<const char *, size_t> items[] = {
		{ "smpc_ram", 128 }, { "intback_stage", 4 }, { "pmode", 4 }, { "smpcSR", 4 }, { "NMI_reset", 1 },
		{ "SMEM", 4 }, { "PDR1", 1 }, { "PDR2", 1 }, { "IOSEL1", 1 }, { "IOSEL2", 1 }, { "EXLE1", 1 },
		{ "EXLE2", 1 }, { "stv_enable_slave_sh2", 4 }, { "en_68k", 1 },
	};
	const auto entries = state_entries(machine);
	for (const auto &item : items)
	{
		// The key must mention "globals" and end with the item's name; rfind takes the last
		// occurrence, so an earlier one in the key does no harm.
		const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto &e) {
			const std::string &key = e.first;
			const size_t at = key.rfind(item.first);
			return key.find("globals") != std::string::npos && at != std::string::npos &&
			       at + std::strlen(item.first) == key.size();
		});
		// Stops the test here, because the next line dereferences the iterator.
		ASSERT_NE(found, entries.end()) << item.first;
		EXPECT_EQ(found->second.size(), item.second) << item.first;
	}
}

}  // namespace
