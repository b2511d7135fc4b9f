// The uPD7810 family's frame: reset per model, register answers, the skip
// rule and the L bits, the prefix dispatch, both interrupt rule sets, the
// on-chip peripherals counted in clock states, and the ports.
#include "upd7810test.h"
#include "statepatch.h"

#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace upd7810test;

namespace {

// Runs the core on short machine-code programs and compares clock states, registers, stack bytes,
// pin calls and recorded bus traffic with values worked out by hand. A typical test boots a model,
// loads bytes at 1000h, presets the registers or the state struct, steps, and then compares; the
// table-driven tests mostly boot again for each row so that no row inherits state from the one
// before. The fixture's s points into the booted machine, so it has to be fetched again after
// every boot. Interrupts are disabled after reset, which lets requests pile up in irr until a test
// sets iff.
constexpr uint8_t Z = 0x40, SK = 0x20, HC = 0x10, L1 = 0x08, L0 = 0x04, CY = 0x01;

// The constructor names a default core but leaves s null, so a test calls boot_model, or boot
// followed by state(*this), before it touches s.
class upd7810_frame : public cpu_test
{
protected:
	upd7810_frame() : cpu_test(model_core(M7810, &standard_config)) {}
	void SetUp() override
	{
		// Pin calls and queued receive levels are emptied here, so that the tests that count edges
		// start from none.
		pin_calls.clear();
		rxd_levels.clear();
	}
	void boot_model(int model, const upd7810_interface *config = &standard_config)
	{
		boot(model_core(model, config));
		// A pointer kept from the previous boot would refer to the old machine. The pin record is
		// emptied last, which drops whatever the boot itself put there.
		s = state(*this);
		pin_calls.clear();
	}
	// Loads code at 1000h and points PC at it.
	void code(const std::vector<uint8_t> &bytes)
	{
		load(0x1000, bytes);
		set_reg("PC", 0x1000);
		// The stack grows down from ff00h, so the first byte pushed lands at feffh. An interrupt
		// entry leaves PSW there, the high byte of PC at fefeh and the low byte at fefdh, which is
		// where the later tests look.
		set_reg("SP", 0xff00);
		clear_recorder();
	}
	std::string text(uint32_t index) { return device_get_info_string(cpu, CPUINFO_STR_REGISTER + index); }
	upd7810_state *s = nullptr;
};

/* ----- models, registers and reset ----- */

TEST_F(upd7810_frame, ResetValuesPerModel)
{
	struct row
	{
		int model;
		uint8_t ma, mc, v, tm0;
		int32_t ovc0;
	};
	// The timer count 32640 is 255 x 128: the reset value ffh of the timer register times the
	// slower of the two timer rates of this model.
	const row rows[] = {
		{ M7810, 0xff, 0xff, 0x00, 0x00, 0 },     { M7807, 0xff, 0xff, 0x00, 0x00, 0 },
		{ M7801, 0x00, 0xff, 0x00, 0x00, 0 },     { M78C05, 0x00, 0xff, 0xff, 0xff, 32640 },
		{ M78C06, 0x00, 0xff, 0xff, 0xff, 32640 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(model_name(r.model));
		boot_model(r.model);
		EXPECT_EQ(s->pc.w.l, 0);
		EXPECT_EQ(s->sp.w.l, 0);
		EXPECT_EQ(s->psw, 0);
		EXPECT_EQ(s->iff, 0);
		EXPECT_EQ(s->ma, r.ma);
		EXPECT_EQ(s->mb, 0xff);
		EXPECT_EQ(s->mc, r.mc);
		EXPECT_EQ(s->mf, 0xff);
		EXPECT_EQ(s->mkl, 0xff);
		EXPECT_EQ(s->mkh, 0xff);
		EXPECT_EQ(s->tmm, 0xff);
		EXPECT_EQ(s->etmm, 0xff);
		EXPECT_EQ(s->mm, 0);
		EXPECT_EQ(s->mcc, 0);
		EXPECT_EQ(s->va.b.h, r.v);
		EXPECT_EQ(s->tm.b.l, r.tm0);
		EXPECT_EQ(s->ovc0, r.ovc0);
		EXPECT_TRUE(ports().empty());
	}
}

// The one write, f9h, is the latch value 01h with the bits of f8h driven high as inputs. The
// uPD78C05 and uPD78C06 make the same write although their mode register ends at ffh.
TEST_F(upd7810_frame, HandheldVariantStartsAt8000WithOnePortCWrite)
{
	for (int model : { M7810, M7801, M78C05, M78C06 })
	{
		SCOPED_TRACE(model_name(model));
		clear_recorder();
		boot(model_core(model, &handheld_config));
		s = state(*this);
		EXPECT_EQ(s->pc.w.l, 0x8000);
		EXPECT_EQ(s->pc_out, 0x01);
		// The comparison relies on the order of the model constants: of the four models in this
		// loop, the uPD78C05 and uPD78C06 must be the ones at or above M78C05.
		EXPECT_EQ(s->mc, model >= M78C05 ? 0xff : 0xf8);
		// the reset ran at the boot; the recorder saw its write then
		cpuinfo info;
		// The reset routine is fetched through the core's own information call and run a second
		// time with an empty recorder. The machine is not booted again, so s stays valid.
		info.f = nullptr;
		(*model_core(model, &handheld_config).get_info)(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
		clear_recorder();
		reinterpret_cast<void (*)(running_device *)>(info.f)(cpu);
		EXPECT_EQ(ports(), (std::vector<bus_access>{ { true, 2, 0xf9 } }));
	}
}

TEST_F(upd7810_frame, AMachineWithoutConfigurationRunsOnTheStandardRules)
{
	boot(model_core(M7810, nullptr));
	s = state(*this);
	EXPECT_EQ(s->config.variant, 2u);
	EXPECT_EQ(s->config.line_callback, nullptr);
	code({ 0x4d, 0xcd, 0x00 });   // MOV TMM,A: the timers run, TO toggles with no callback
	// With a timer value of 1, timer 0 matches after every 12 states, so the 100 states below
	// contain several output toggles, each of which has to cope with the null callback.
	s->tm.b.l = 1;
	step();
	execute(100);
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(s->pc.w.l, 0x0004);
}

TEST_F(upd7810_frame, RegisterAnswersAndTexts)
{
	boot_model(M7810);
	// 65h is 40h + 20h + 04h + 01h, that is Z, SK, L0 and CY; the two clear flags show as dashes.
	s->psw = 0x65;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "ZF:SK:--:--:L0:CY");
	s->va.w.l = 0x1234;
	cpuinfo info;
	// The odd starting value shows whether the core wrote an answer: it must survive the query for
	// V, although V does have a text and can be written.
	info.i = 0x7777;
	(*model_core(M7810, &standard_config).get_info)(cpu->baseconfig, cpu, CPUINFO_REGISTER + UPD7810_V, &info);
	EXPECT_EQ(info.i, 0x7777) << "V is not answered";
	EXPECT_EQ(text(UPD7810_V), "V   :12");
	// Writing V replaces the high byte of the pair and keeps the low one: 1234h becomes ab34h.
	cpu_write_register(cpu, CPUINFO_REGISTER + UPD7810_V, 0xab);
	EXPECT_EQ(s->va.w.l, 0xab34);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + UPD7810_VA), 0xab34);
	// A stored 2 prints as level 0. The EOM test below shows the same output going from 2 to 1,
	// and only then printing as 1.
	s->co0 = 2;
	EXPECT_EQ(text(UPD7810_CO0), "CO0 :0");
	EXPECT_EQ(text(UPD7810_MA), "MA  :FF");

	// Registers that this model lacks answer with an empty text rather than with a value.
	boot_model(M78C05);
	EXPECT_EQ(text(UPD7810_MA), "");
	EXPECT_EQ(text(UPD7810_MB), "MB  :FF");
	EXPECT_EQ(text(UPD7810_EA2), "");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_CLOCK_DIVIDER), 4);
}

TEST_F(upd7810_frame, SaveStateItemsCarryTheirNamesAndSizes)
{
	boot_model(M78C05);
	const std::vector<std::string> keys = cputest_state_keys(machine);
	// A key ends in element size by element count, so cnt.d:4x1 is one four-byte value. A renamed
	// or resized field changes its key, and this list is there to notice that.
	for (const char *key : { "uPD78C05/maincpu/0/cpustate->ppc.w.l:2x1", "uPD78C05/maincpu/0/cpustate->psw:1x1",
	                         "uPD78C05/maincpu/0/cpustate->cnt.d:4x1", "uPD78C05/maincpu/0/cpustate->irr:2x1",
	                         "uPD78C05/maincpu/0/cpustate->ovc0:4x1", "uPD78C05/maincpu/0/cpustate->int2:4x1" })
		EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

// The clock-state accumulators are loop counts of the tick routines: a state
// holding one outside 0-65535 is refused and leaves the machine as it was.
TEST_F(upd7810_frame, StateWithAClockStateCountOutOfRangeIsRefused)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	boot_model(M78C05);
	// Every bad state is patched from this one good image, so the field under test is the sole
	// difference and the message must name exactly that field.
	const std::string good = state_file_bytes(machine, "ovc.sta");
	ASSERT_FALSE(good.empty());
	const struct { const char *item, *label; } fields[] = {
		{ "cpustate->ovc0", "timer 0 clock states" },
		{ "cpustate->ovc1", "timer 1 clock states" },
		{ "cpustate->ovcf", "timer flip-flop clock states" },
		{ "cpustate->ovcs", "serial clock states" },
	};
	for (const auto &f : fields)
		for (int32_t bad : { -1, 0x10000, INT32_MIN })
		{
			const std::string line = std::string("State not loaded: the uPD78C05's ") + f.label + " (maincpu) is out of range";
			SCOPED_TRACE(std::string(f.item) + " = " + std::to_string(bad));
			expect_refused_load(machine, state_patched_value(machine, good, f.item, bad), line.c_str());
		}
	// the largest count a timer really holds loads
	EXPECT_EQ(state_load_bytes(machine, "max.sta", state_patched_value(machine, good, "cpustate->ovc0", int32_t(0xfff0))),
	          STATERR_NONE);
	EXPECT_EQ(s->ovc0, 0xfff0);
}

/* ----- the skip rule and the L bits ----- */

TEST_F(upd7810_frame, SkippedInstructionsTakeTheirLengthAndSkipStates)
{
	// Each row gives the length in bytes, then the clock states when executed and when skipped.
	// The two costs can differ: ANI PA,0Fh takes 20 states when run and 11 when skipped.
	struct row
	{
		int model;
		std::vector<uint8_t> bytes;
		int length, executed, skipped;
	};
	const row rows[] = {
		{ M7810, { 0x64, 0x08, 0x0f }, 3, 20, 11 },   // ANI PA,0Fh
		{ M7810, { 0x4d, 0xc0 }, 2, 10, 10 },         // MOV PA,A
		{ M7810, { 0x70, 0xc9 }, 2, 11, 8 },          // ONAX (BC)
		{ M7810, { 0x70, 0x89 }, 2, 11, 11 },         // ANAX (BC)
		{ M7810, { 0x74, 0x88, 0x10 }, 3, 14, 11 },   // ANAW
		{ M7810, { 0x48, 0x82 }, 2, 14, 11 },         // LDEAX (DE)
		{ M7810, { 0x70, 0x69, 0x00, 0x20 }, 4, 17, 17 },
		{ M7807, { 0x10 }, 1, 13, 4 },
		{ M7801, { 0x64, 0x88, 0x0f }, 3, 17, 17 },
		{ M78C06, { 0x64, 0x88, 0x0f }, 3, 23, 23 },
		{ M78C06, { 0x00 }, 1, 6, 6 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(model_name(r.model)) + " " + std::to_string(r.bytes[0]) + " " +
		             std::to_string(r.bytes.size() > 1 ? r.bytes[1] : 0));
		boot_model(r.model);
		code(r.bytes);
		// The L bits are set as well because a skip must clear them together with SK, leaving PSW
		// at 0.
		s->psw = SK | L1 | L0;
		EXPECT_EQ(step(), r.skipped);
		EXPECT_EQ(s->pc.w.l, 0x1000 + r.length);
		EXPECT_EQ(s->psw, 0);
		// A skipped port instruction still moves PC past its operands but must not touch the bus.
		EXPECT_TRUE(ports().empty());
		// Loading again brings PC back to 1000h after the skip, so the second run times the same
		// instruction executed.
		code(r.bytes);
		s->psw = 0;
		EXPECT_EQ(step(), r.executed);
	}
}

TEST_F(upd7810_frame, SoftiRunsInASkipPositionAndKeepsTheSkip)
{
	boot_model(M7810);
	load(0x0060, { 0x00, 0x41 });   // NOP (skipped after the return-less entry), INR A
	code({ 0x72 });
	// SOFTI is the exception to the skip rule: it takes its 16 states and enters 0060h with SK
	// still set, both in the pushed PSW and in the live one, so the pending skip falls on the
	// first instruction there.
	s->psw = SK;
	EXPECT_EQ(step(), 16);
	EXPECT_EQ(s->pc.w.l, 0x0060);
	EXPECT_EQ(peek(0xfeff), SK);   // PSW pushed with SK
	EXPECT_EQ(s->psw & SK, SK);
	step();                        // the NOP at 0060h is the one skipped
	EXPECT_EQ(s->pc.w.l, 0x0061);
}

TEST_F(upd7810_frame, SuccessiveLoadsOnlyLoadOnce)
{
	struct row
	{
		std::vector<uint8_t> bytes;
		int steps;
		uint16_t va, hl;
	};
	// In the first row the second MVI A is skipped and A stays 01h; a NOP between the two ends the
	// run, so A becomes 02h. LXI H and MVI L belong to one run: after 1234h is loaded, the MVI
	// L,56h behind it has no effect.
	const row rows[] = {
		{ { 0x69, 0x01, 0x69, 0x02 }, 2, 0x0001, 0 },
		{ { 0x69, 0x01, 0x00, 0x69, 0x02 }, 3, 0x0002, 0 },
		{ { 0x34, 0x34, 0x12, 0x6f, 0x56 }, 2, 0, 0x1234 },
		{ { 0x6f, 0x56, 0x34, 0x34, 0x12, 0x6f, 0x78 }, 3, 0, 0x0056 },
		{ { 0x69, 0x01, 0x6f, 0x56, 0x69, 0x02 }, 3, 0x0002, 0x0056 },   // MVI L ends an MVI A run
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		code(r.bytes);
		for (int i = 0; i < r.steps; i++)
			step();
		EXPECT_EQ(s->va.w.l, r.va);
		EXPECT_EQ(s->hl.w.l, r.hl);
		// PC passes all the bytes in either case, since a suppressed load is stepped over at its
		// full length.
		EXPECT_EQ(s->pc.w.l, 0x1000 + r.bytes.size());
	}
}

/* ----- the seven prefixes ----- */

TEST_F(upd7810_frame, SevenPrefixesDispatchThroughTheirTables)
{
	struct row
	{
		std::vector<uint8_t> bytes;
		int states;
		const char *reg;
		uint64_t value;
	};
	const row rows[] = {
		{ { 0x48, 0x2b }, 8, "PSW", CY },             // STC
		{ { 0x4c, 0xc7 }, 10, "A", 0xff },            // MOV A,MKL
		{ { 0x4d, 0xc6 }, 10, "MKH", 0x00 },          // MOV MKH,A
		{ { 0x60, 0x91 }, 8, "A", 0x00 },             // XRA A,A
		{ { 0x64, 0x80, 0x10 }, 14, "MKL", 0xff },    // MVI ANM,10h
		{ { 0x70, 0x0f, 0x00, 0x20 }, 20, "SP", 0x2211 },
		{ { 0x74, 0x0a, 0x0f }, 11, "B", 0x0f },      // ANI B,0Fh
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		// Read low byte first, these two bytes are the 2211h that the 70h row loads into SP.
		load(0x2000, { 0x11, 0x22 });
		code(r.bytes);
		// B starts at ffh so that the masking row has bits to clear: ffh AND 0fh is 0fh.
		s->bc.b.h = 0xff;
		EXPECT_EQ(step(), r.states) << r.reg;
		EXPECT_EQ(s->pc.w.l, 0x1000 + r.bytes.size()) << r.reg;
		// The 64h row writes ANM, which is compared in the state struct instead of through a
		// register name.
		if (r.bytes[0] != 0x64)
			EXPECT_EQ(reg(r.reg), r.value) << r.reg;
		else
			EXPECT_EQ(s->anm, 0x10);
	}
}

/* ----- interrupts ----- */

TEST_F(upd7810_frame, StandardRulesAcceptInPriorityOrder)
{
	struct row
	{
		uint16_t irr;
		uint8_t mkl, mkh;
		uint16_t vector, irr_after;
	};
	// One step runs the NOP at 1000h and then any entry, so PC 1001h means that nothing was
	// accepted. With irr 000ah and FT0 masked by MKL bit 02h, F1 is taken at 0010h, its bit 0008h
	// is cleared and 0002h stays pending. Two unmasked requests sharing a vector normally both
	// stay, but the serial pair at 0028h loses 0200h and keeps 0400h.
	const row rows[] = {
		{ 0x0002 | 0x0004, 0x00, 0x00, 0x0008, 0x0006 },   // FT0 and FT1 share 0008h: both stay
		{ 0x0004, 0x00, 0x00, 0x0008, 0x0000 },
		{ 0x0002, 0x00, 0x00, 0x0008, 0x0000 },
		{ 0x0002 | 0x0008, 0x02, 0x00, 0x0010, 0x0002 },   // FT0 masked: F1
		{ 0x0040 | 0x0020, 0x00, 0x00, 0x0018, 0x0060 },
		{ 0x0080, 0x00, 0x00, 0x0020, 0x0080 },            // FEIN is never cleared by acceptance
		{ 0x0100, 0x00, 0x00, 0x0020, 0x0100 },
		{ 0x0200 | 0x0400, 0x00, 0x00, 0x0028, 0x0400 },
		{ 0x0400, 0x00, 0x02, 0x0028, 0x0000 },
		{ 0x0800 | 0x1000, 0x00, 0x00, 0x1001, 0x1800 },   // ER and OV never interrupt
		{ 0x07fe, 0xff, 0x07, 0x1001, 0x07fe },
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		code({ 0x00 });
		s->irr = r.irr;
		s->mkl = r.mkl;
		s->mkh = r.mkh;
		s->iff = 1;
		step();
		EXPECT_EQ(s->pc.w.l, r.vector) << std::hex << r.irr;
		EXPECT_EQ(s->irr, r.irr_after) << std::hex << r.irr;
		// An entry disables further interrupts; without one the flag stays as the test set it.
		EXPECT_EQ(s->iff, r.vector == 0x1001 ? 1 : 0);
	}
}

TEST_F(upd7810_frame, SharedVectorRequestsStayUntilTheProgramClearsOne)
{
	boot_model(M7810);
	load(0x0008, { 0xaa, 0x62 });   // EI / RETI
	code({ 0x00, 0x00 });
	s->mkl = 0;
	s->irr = UPD7810_IRR_FT0 | UPD7810_IRR_FT1;
	s->iff = 1;
	step();
	EXPECT_EQ(s->pc.w.l, 0x0008);
	step();   // EI: accepted again at once
	EXPECT_EQ(s->pc.w.l, 0x0008);
	// Each entry pushes three bytes, so two nested entries take SP from ff00h to fefah. RETI at
	// 0009h is never reached, because the EI before it lets the same pair in again.
	EXPECT_EQ(s->sp.w.l, 0xfefa);
	EXPECT_EQ(s->irr, UPD7810_IRR_FT0 | UPD7810_IRR_FT1);
}

TEST_F(upd7810_frame, EntryPushesPswAndPcAndClearsTheSequenceBits)
{
	boot_model(M7810);
	code({ 0xaa });   // EI: a pending request enters right after it
	s->irr = UPD7810_IRR_F1;
	s->mkl = 0;
	s->psw = L1 | CY | Z;
	step();
	EXPECT_EQ(s->pc.w.l, 0x0010);
	EXPECT_EQ(s->sp.w.l, 0xfefd);
	EXPECT_EQ(peek(0xfeff), CY | Z) << "EI cleared L1 before the entry";
	// The return address is 1001h, behind the EI: the request is taken within the same step,
	// before another instruction can run.
	EXPECT_EQ(peek(0xfefe), 0x10);
	EXPECT_EQ(peek(0xfefd), 0x01);
	EXPECT_EQ(s->psw, CY | Z);
	EXPECT_EQ(s->iff, 0);
}

TEST_F(upd7810_frame, F2AcknowledgesLineOneAndTheHandheldVectorsDiffer)
{
	boot_model(M7810);
	code({ 0x00 });
	s->mkl = 0x00;
	s->irr = UPD7810_IRR_F2;
	s->iff = 1;
	step();
	EXPECT_EQ(s->pc.w.l, 0x0010);
	// Accepting F2 also reports back to the machine, using the number of the input line that
	// raised it.
	ASSERT_EQ(acks().size(), 1u);
	EXPECT_EQ(acks()[0].line, 1);

	boot(model_core(M7810, &handheld_config));
	// boot() was called directly here, so s has to be fetched by hand before code() and the
	// register writes.
	s = state(*this);
	code({ 0x00 });
	s->mkl = 0;
	s->irr = UPD7810_IRR_FE1;
	s->iff = 1;
	step();
	EXPECT_EQ(s->pc.w.l, 0xff2d);
}

TEST_F(upd7810_frame, StandardInputLines)
{
	boot_model(M7810);
	// Line INTF2 is taken as an input only while this MKL bit is set. With the bit clear, the same
	// call raises no request and is logged as an invalid line, as the end of this test checks.
	s->mkl = 0x20;
	set_line(UPD7810_INTF1, ASSERT_LINE);
	set_line(UPD7810_INTF2, ASSERT_LINE);
	set_line(UPD7810_INTFE1, ASSERT_LINE);
	EXPECT_EQ(s->irr, UPD7810_IRR_F1 | UPD7810_IRR_F2 | UPD7810_IRR_FE1);
	set_line(UPD7810_INTF1, CLEAR_LINE);
	EXPECT_EQ(s->irr & UPD7810_IRR_F1, UPD7810_IRR_F1) << "a level of 0 clears nothing";
	s->mkl = 0;
	// Emptying the log first makes the single expected entry belong to the call below.
	harness().clear_log();
	set_line(UPD7810_INTF2, ASSERT_LINE);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "upd7810_set_irq_line invalid irq line #1\n");
}

TEST_F(upd7810_frame, NmiEntersOnARisingEdgeOnly)
{
	boot_model(M7810);
	code({ 0x00 });
	s->pc.w.l = 0x1234;
	// The entry happens inside the line call, with no step, and although interrupts are still
	// disabled after reset.
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(s->pc.w.l, 0x0004);
	EXPECT_EQ(s->sp.w.l, 0xfefd);
	set_line(NMI_LINE, ASSERT_LINE);   // held: no second entry
	EXPECT_EQ(s->sp.w.l, 0xfefd);
	set_line(NMI_LINE, CLEAR_LINE);
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(s->sp.w.l, 0xfefa);
	// These bytes belong to the first entry, which returned to 1234h; the second one pushed its
	// three bytes below them.
	EXPECT_EQ(peek(0xfefe), 0x12);
	EXPECT_EQ(peek(0xfefd), 0x34);

	boot_model(M7801, &rules7801_config);
	s->pc.w.l = 0x1234;
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(s->pc.w.l, 0x1234) << "the uPD7801 rules have no NMI line";
}

TEST_F(upd7810_frame, Upd7801RulesClearEveryPendingRequestAndTakeTheLastVector)
{
	boot_model(M7801, &rules7801_config);
	code({ 0x00 });
	// All three requests are unmasked. Each is cleared in turn and overwrites the vector of the
	// one before, so the last, FST, decides PC while a single entry is made.
	s->mkl = 0;
	s->irr = UPD7810_IRR_FT0 | UPD7810_IRR_F1 | UPD7810_IRR_FST;
	s->iff = 1;
	step();
	EXPECT_EQ(s->pc.w.l, 0x0040);
	EXPECT_EQ(s->irr, 0);
	EXPECT_TRUE(acks().empty());

	boot_model(M7801, &rules7801_config);
	code({ 0x00 });
	// Under these rules MKL bit 10h masks FST, so that request survives. F0 and F2 are both
	// consumed, F2 supplies the vector 0020h, and one acknowledge is given.
	s->mkl = 0x10;
	s->irr = UPD7810_IRR_F0 | UPD7810_IRR_F2 | UPD7810_IRR_FST;
	s->iff = 1;
	step();
	EXPECT_EQ(s->pc.w.l, 0x0020);
	EXPECT_EQ(s->irr, UPD7810_IRR_FST);
	ASSERT_EQ(acks().size(), 1u);
	EXPECT_EQ(acks()[0].line, 1);
}

TEST_F(upd7810_frame, Upd7801InputLineEdges)
{
	boot_model(M7801, &rules7801_config);
	s->mkl = 0x00;
	set_line(UPD7810_INTF2, ASSERT_LINE);
	EXPECT_EQ(s->irr, 0) << "INT2 with MKL bit 20h clear counts falls";
	set_line(UPD7810_INTF2, CLEAR_LINE);
	EXPECT_EQ(s->irr, UPD7810_IRR_F2);
	s->irr = 0;
	// The same bit now selects the rising edge. The line was left low above, so asserting it
	// counts as a rise.
	s->mkl = 0x20;
	set_line(UPD7810_INTF2, ASSERT_LINE);
	EXPECT_EQ(s->irr, UPD7810_IRR_F2);
	s->irr = 0;
	set_line(UPD7810_INTF1, ASSERT_LINE);
	set_line(UPD7810_INTF1, ASSERT_LINE);
	EXPECT_EQ(s->irr, UPD7810_IRR_F1);
	// INT0 follows its level: dropping the line withdraws the request, unlike INT1 and INT2, whose
	// requests stay latched.
	set_line(UPD7810_INTF0, ASSERT_LINE);
	EXPECT_TRUE(s->irr & UPD7810_IRR_F0);
	set_line(UPD7810_INTF0, CLEAR_LINE);
	EXPECT_FALSE(s->irr & UPD7810_IRR_F0);
}

TEST_F(upd7810_frame, CaltJumpsThroughItsTableWord)
{
	boot_model(M7810);
	// The table word for opcode 85h lies at 80h + 2 x 5 = 8ah and is stored low byte first, giving
	// 1234h. CALT pushes just the return address, so its high byte is at feffh, where an interrupt
	// would have put PSW.
	load(0x008a, { 0x34, 0x12 });
	code({ 0x85 });
	EXPECT_EQ(step(), 16);
	EXPECT_EQ(s->pc.w.l, 0x1234);
	EXPECT_EQ(peek(0xfeff), 0x10);
	EXPECT_EQ(peek(0xfefe), 0x01);

	boot(model_core(M7810, &handheld_config));
	s = state(*this);
	harness().clear_log();
	code({ 0x85 });
	step();
	// With no table position known for this variant, the call is logged and execution goes on
	// behind the opcode.
	EXPECT_EQ(s->pc.w.l, 0x1001);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "!!!!!!!1000 calt 85 game master table position not known\n");
}

TEST_F(upd7810_frame, HaltBurnsTheSliceAndTheWakingInterruptReturnsBehindIt)
{
	boot_model(M7810);
	// 1000: HALT / 1002: INR B ; 0010: RETI
	load(0x0010, { 0x62 });
	code({ 0x48, 0x3b, 0x42 });
	s->tmm = 0x00;   // timer 0 by 12
	s->tm.b.l = 0;
	EXPECT_EQ(execute(20), 12 + 8);   // 12 for HALT, then 8 left and burnt
	EXPECT_EQ(s->pc.w.l, 0x1000);
	// The burnt states still clock the timers: 20 states are one count of 12 with 8 left over. PC
	// stays on the HALT, so the next slice halts again.
	EXPECT_EQ(s->ovc0, 8);
	s->mkl = 0;
	s->iff = 1;
	set_line(UPD7810_INTF1, ASSERT_LINE);
	step();   // HALT again, then the interrupt
	EXPECT_EQ(s->pc.w.l, 0x0010);
	EXPECT_EQ(peek(0xfefe), 0x10);
	// The pushed address is 1002h, behind the two-byte HALT, although PC had been held at 1000h.
	// Pushing 1000h would make RETI halt again instead of reaching INR B.
	EXPECT_EQ(peek(0xfefd), 0x02);
	step();   // RETI
	EXPECT_EQ(s->pc.w.l, 0x1002);
	step();
	EXPECT_EQ(s->bc.b.h, 1);

	boot_model(M7801, &rules7801_config);   // the one-byte HALT
	load(0x0010, { 0x62 });
	code({ 0x01, 0x42 });
	s->mkl = 0;
	s->iff = 1;
	step();
	set_line(UPD7810_INTF1, ASSERT_LINE);
	step();
	step();
	// Here HALT is one byte long, so the return address is 1001h.
	EXPECT_EQ(s->pc.w.l, 0x1001);
}

/* ----- peripherals ----- */

// Runs NOPs (4 states each) for states clock states.
void run_nops(cpu_test &t, int states)
{
	// This overwrites memory from 1000h on and moves PC there, so any test program is gone
	// afterwards, while SP and the peripheral state are kept. Counts that are multiples of 4 are
	// met exactly; others are rounded up to the next whole NOP.
	t.load(0x1000, std::vector<uint8_t>(states / 4 + 1, 0x00));
	t.set_reg("PC", 0x1000);
	for (int done = 0; done < states;)
		done += t.step();
}

TEST_F(upd7810_frame, TimersCountInClockStates)
{
	struct row
	{
		uint8_t tmm, tm0, tm1;
		int states;
		uint16_t irr;
		int to_toggles;
	};
	// With TMM 80h the period is TM0 x 12, so 3 gives 36 states and 32 are too few; with 84h each
	// count takes 384. With 61h, timer 0 matches every 2 x 12 = 24 states and timer 1 counts those
	// matches, so FT1 and the output edge come at 3 x 24 = 72 states, not at 68.
	const row rows[] = {
		{ 0x80, 3, 0, 36, UPD7810_IRR_FT0, 1 },
		{ 0x80, 3, 0, 32, 0, 0 },
		{ 0x84, 1, 0, 384, UPD7810_IRR_FT0, 1 },
		{ 0x84, 1, 0, 380, 0, 0 },
		{ 0x8c, 1, 0, 400, 0, 0 },                               // TI: no counting
		{ 0x9c, 1, 0, 400, 0, 0 },
		{ 0x61, 2, 3, 3 * 24, UPD7810_IRR_FT0 | UPD7810_IRR_FT1, 1 },   // timer 1 on every third FT0
		{ 0x61, 2, 3, 6 * 24, UPD7810_IRR_FT0 | UPD7810_IRR_FT1, 2 },
		{ 0x61, 2, 3, 2 * 24 + 20, UPD7810_IRR_FT0, 0 },
		{ 0x1d, 0, 2, 24, UPD7810_IRR_FT1, 1 },                   // timer 1 by 12
		{ 0x80, 0, 0, 256 * 12, UPD7810_IRR_FT0, 1 },             // TM0 0 matches every 256
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		s->tmm = r.tmm;
		s->tm.b.l = r.tm0;
		s->tm.b.h = r.tm1;
		run_nops(*this, r.states);
		EXPECT_EQ(s->irr, r.irr) << std::hex << int(r.tmm) << " " << r.states;
		int toggles = 0;
		// Other pins can share the record, so TO edges alone are counted.
		for (const auto &c : pin_calls)
			toggles += c.first == UPD7810_TO;
		EXPECT_EQ(toggles, r.to_toggles) << std::hex << int(r.tmm) << " " << r.states;
	}
}

TEST_F(upd7810_frame, TimerFlipFlopTogglesEveryThreeStates)
{
	boot_model(M7810);
	s->tmm = 0xda;   // timers stopped, TO by the flip-flop
	code({ 0x4c, 0xc0 });   // MOV A,PA: 10 states
	s->ma = 0;
	step();
	// The 10 states hold edges at 3, 6 and 9, with one state left over; three toggles from 0 leave
	// the output at 1.
	EXPECT_EQ(pin_calls.size(), 3u);
	EXPECT_EQ(s->ovcf, 1);
	EXPECT_EQ(s->to, 1);
}

TEST_F(upd7810_frame, EventCounterModesAndOutputs)
{
	boot_model(M7810);
	s->etmm = 0x0c;   // clear mode, CO0 on ETM0
	// The counter takes one count per 12 states and is cleared on reaching this value, so 4 itself
	// is never seen after a run.
	s->etm.w.h = 4;
	std::vector<uint16_t> seen;
	for (int i = 0; i < 5; i++)
	{
		run_nops(*this, 12);
		seen.push_back(s->ecnt.w.l);
	}
	EXPECT_EQ(seen, (std::vector<uint16_t>{ 1, 2, 3, 0, 1 }));

	boot_model(M7810);
	s->etmm = 0x3c;   // CO0 on ETM0 or ETM1, toggling
	s->etm.w.l = 0;
	// The counter is cleared on reaching 2 and then equals the other compare value, 0. Both
	// matches fall in the same count and must toggle the output once, not twice.
	s->etm.w.h = 2;
	s->eom = 0x02;
	run_nops(*this, 24);   // counts 1, 2 -> 0: one action (both compare equal once)
	EXPECT_EQ(s->co0, 2);
	run_nops(*this, 24);
	EXPECT_EQ(s->co0, 1);

	// Without the clear mode the counter wraps from ffffh to 0, and the wrap raises OV alone.
	boot_model(M7810);
	s->etmm = 0x04;
	s->ecnt.w.l = 0xffff;
	run_nops(*this, 12);
	EXPECT_EQ(s->ecnt.w.l, 0);
	EXPECT_EQ(s->irr, UPD7810_IRR_OV);

	boot_model(M7810);
	s->etmm = 0x09;   // counts only while CI is high
	run_nops(*this, 24);
	EXPECT_EQ(s->ecnt.w.l, 0);
	s->ci = 1;
	run_nops(*this, 24);
	EXPECT_EQ(s->ecnt.w.l, 2);
}

TEST_F(upd7810_frame, SerialTransmitterSendsAFrameBitByBit)
{
	boot_model(M7810);
	s->smh = 0x05;   // transmit enable, an edge every 384 states
	s->sml = 0x4e;   // asynchronous, 8 bits, no parity, one stop bit
	code({ 0x69, 0x33, 0x69, 0x55, 0x4d, 0xd8, 0x00 });   // a first value, then 55h: TXB written twice
	step();
	// This drops the L1 bit left by the MVI just executed, so that the next program starts outside
	// a load sequence.
	s->psw = 0;
	s->va.b.l = 0x33;
	code({ 0x4d, 0xd8, 0x69, 0x55, 0x4d, 0xd8 });
	step();
	step();
	step();
	EXPECT_EQ(s->txb, 0x55);
	// What follows must be the frame alone, so earlier pin calls are dropped.
	pin_calls.clear();
	// A bit lasts two edges of 384 states, 768 in all. The frame is ten bits: start 0, then 55h
	// lowest bit first as 1 0 1 0 1 0 1 0, then stop 1; an eleventh bit time gives it room to
	// finish.
	run_nops(*this, 768 * 11);
	std::vector<int> bits;
	for (const auto &c : pin_calls)
		if (c.first == UPD7810_TXD)
			bits.push_back(c.second);
	EXPECT_EQ(bits, (std::vector<int>{ 0, 1, 0, 1, 0, 1, 0, 1, 0, 1 }));
	EXPECT_TRUE(s->irr & UPD7810_IRR_FST);
}

TEST_F(upd7810_frame, SerialReceiverLoadsRxbAndChecksTheFrame)
{
	struct row
	{
		uint8_t sml;
		std::vector<int> levels;   // first bit first: start, data, parity, stops
		uint8_t rxb;
		bool error;
	};
	// The data bits come lowest first, so 1 1 0 0 0 0 0 0 is 03h; its two ones are already even,
	// and the parity bit must be 0. A bad start, parity or stop bit sets the error flag, yet RXB
	// is loaded and FSR is raised all the same.
	const row rows[] = {
		{ 0x4e, { 0, 1, 0, 1, 0, 1, 0, 1, 0, 1 }, 0x55, false },
		{ 0x4e, { 0, 1, 0, 1, 0, 1, 0, 1, 0, 0 }, 0x55, true },    // stop bit 0
		{ 0x4e, { 1, 1, 0, 1, 0, 1, 0, 1, 0, 1 }, 0x55, true },    // start bit 1
		{ 0x5e, { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1 }, 0x03, false },   // even parity sent as 0
		{ 0x5e, { 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1 }, 0x03, true },
		{ 0xce, { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0 }, 0x80, true },    // second stop bit 0
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		s->smh = 0x09;   // receive enable, an edge every 384 states
		s->sml = r.sml;
		rxd_levels = r.levels;
		// One bit time beyond the frame, plus a little more, leaves room for the last stop bit to
		// be taken and checked.
		run_nops(*this, 768 * int(r.levels.size() + 1) + 400);
		EXPECT_TRUE(s->irr & UPD7810_IRR_FSR) << std::hex << int(r.sml);
		EXPECT_EQ(s->rxb, r.rxb) << std::hex << int(r.sml);
		EXPECT_EQ((s->irr & UPD7810_IRR_ER) != 0, r.error) << std::hex << int(r.sml);
	}
}

TEST_F(upd7810_frame, Upd7801TimerStartsWithStm)
{
	boot_model(M7801);
	code({ 0x19, 0x00 });   // STM
	s->tm.b.l = 1;
	s->tm.b.h = 0;
	step();
	// A count of 1 gives 16 states, and the states of STM itself are not taken from it. STM also
	// raises TO, and the match 16 states later lowers it and reloads the count.
	EXPECT_EQ(s->ovc0, 16);
	EXPECT_EQ(pin_calls, (std::vector<std::pair<int, int>>{ { UPD7810_TO, 1 } }));
	run_nops(*this, 16);
	EXPECT_TRUE(s->irr & UPD7810_IRR_FT0);
	EXPECT_EQ(s->to, 0);
	EXPECT_EQ(s->ovc0, 16);
}

// The timer reloads with its overshoot carried; a TM0 of 0 gives no period:
// STM leaves the timer stopped, and a running timer reloaded from it stops
// after its last match.
TEST_F(upd7810_frame, Upd78c05TimerReloadsAndAZeroTm0Stops)
{
	boot_model(M78C05);
	s->tmm = 0x00;
	s->tm.b.l = 2;
	code({ 0x19 });   // STM: 2 x 8
	step();
	EXPECT_EQ(s->ovc0, 16);
	run_nops(*this, 20);
	EXPECT_TRUE(s->irr & UPD7810_IRR_FT0);
	// After 20 states the period of 16 has ended with 4 left over, and 16 - 4 = 12 remain.
	EXPECT_EQ(s->ovc0, 12) << "the overshoot carries into the next period";

	// The two settings choose the rates of 8 and 128 states per count.
	for (uint8_t tmm : { 0x00, 0x04 })
	{
		boot_model(M78C05);
		s->tmm = tmm;
		s->tm.b.l = 0;
		code({ 0x19 });   // STM
		step();
		EXPECT_EQ(s->ovc0, 0) << int(tmm);
		s->irr = 0;
		pin_calls.clear();
		// This is long enough for two periods of 256 counts at the slower rate, so a zero wrongly
		// taken as 256 would show up.
		run_nops(*this, 256 * 128 * 2);
		EXPECT_EQ(s->irr & UPD7810_IRR_FT0, 0) << int(tmm);
		EXPECT_TRUE(pin_calls.empty()) << int(tmm) << ": no TO edge";
	}

	boot_model(M78C05);
	s->tmm = 0x00;
	s->tm.b.l = 0;   // a running timer reloaded from TM0 = 0
	// Setting the count directly stands for a timer already under way: it matches once after 4
	// states, finds nothing to reload and stays stopped.
	s->ovc0 = 4;
	run_nops(*this, 8);
	EXPECT_TRUE(s->irr & UPD7810_IRR_FT0);
	EXPECT_EQ(s->ovc0, 0);
	s->irr = 0;
	run_nops(*this, 256 * 8 * 2);
	EXPECT_EQ(s->irr & UPD7810_IRR_FT0, 0);
}

/* ----- ports ----- */

TEST_F(upd7810_frame, PortReadsThroughTheModeRegisters)
{
	struct row
	{
		const char *name;
		uint8_t op2;
		std::vector<std::pair<const char *, uint64_t>> regs;
		uint8_t latch_port, latch;
		std::vector<uint8_t> input;
		uint8_t a;
		std::vector<bus_access> traffic;
	};
	// Input bits come from the pins and output bits from the latch: with mode f0h, pins 33h and
	// latch 5ah, A is 30h + 0ah = 3ah. When all of port A is output, the bus is not read at all,
	// whereas port D is read even when its value is not used. In the PF 2 row, the mix gives 12h
	// and the low four bits then read as ones, making 1fh.
	const row rows[] = {
		{ "PA mixed", 0xc0, { { "MA", 0xf0 } }, 0, 0x5a, { 0x33 }, 0x3a, { { false, 0, 0x33 } } },
		{ "PA outputs", 0xc0, { { "MA", 0x00 } }, 0, 0x5a, { 0x33 }, 0x5a, {} },
		{ "PC with TxD", 0xc2, { { "MC", 0xff }, { "MCC", 0x01 }, { "TXD", 1 } }, 2, 0, { 0x00 }, 0x01, { { false, 2, 0x00 } } },
		{ "PD input", 0xc3, { { "MM", 0 } }, 3, 0, { 0x44 }, 0x44, { { false, 3, 0x44 } } },
		{ "PD output", 0xc3, { { "MM", 1 } }, 3, 0x66, { 0x44 }, 0x66, { { false, 3, 0x44 } } },
		{ "PD off", 0xc3, { { "MM", 2 } }, 3, 0x66, { 0x44 }, 0xff, { { false, 3, 0x44 } } },
		{ "PF 4", 0xc5, { { "MM", 4 }, { "MF", 0xff } }, 4, 0, { 0x80 }, 0xbf, { { false, 4, 0x80 } } },
		{ "PF 2", 0xc5, { { "MM", 2 }, { "MF", 0x0f } }, 4, 0x10, { 0x02 }, 0x1f, { { false, 4, 0x02 } } },
		{ "PT", 0xce, {}, 0, 0, { 0x77 }, 0x77, { { false, 5, 0x77 } } },
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		code({ 0x4c, r.op2 });
		for (const auto &v : r.regs)
			set_reg(v.first, v.second);
		// The order matches the port numbers in the recorded traffic. The pointers lead into the
		// current machine, so the array is built after each boot; port number 5 has no latch here.
		uint8_t *latches[5] = { &s->pa_out, &s->pb_out, &s->pc_out, &s->pd_out, &s->pf_out };
		if (r.latch_port < 5)
			*latches[r.latch_port] = r.latch;
		set_port_input(r.input);
		step();
		EXPECT_EQ(s->va.b.l, r.a) << r.name;
		EXPECT_EQ(ports(), r.traffic) << r.name;
	}
}

TEST_F(upd7810_frame, PortWritesThroughTheModeRegisters)
{
	struct row
	{
		const char *name;
		uint8_t op2, a;
		std::vector<std::pair<const char *, uint64_t>> regs;
		std::vector<bus_access> traffic;
	};
	// Bits set as inputs go out as ones, so writing 00h with mode 0fh puts 0fh on the bus. Port D
	// switched off produces no write at all.
	const row rows[] = {
		{ "PA inputs driven high", 0xc0, 0x00, { { "MA", 0x0f } }, { { true, 0, 0x0f } } },
		{ "PC TxD overlay", 0xc2, 0x00, { { "MC", 0x00 }, { "MCC", 0x01 }, { "TXD", 1 } }, { { true, 2, 0x01 } } },
		{ "PD off", 0xc3, 0x12, { { "MM", 2 } }, {} },
		{ "PD output", 0xc3, 0x12, { { "MM", 1 } }, { { true, 3, 0x12 } } },
		{ "PF all high", 0xc5, 0x12, { { "MM", 6 }, { "MF", 0 } }, { { true, 4, 0xff } } },
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		code({ 0x4d, r.op2 });
		for (const auto &v : r.regs)
			set_reg(v.first, v.second);
		s->va.b.l = r.a;
		step();
		EXPECT_EQ(ports(), r.traffic) << r.name;
	}
	// The last row drove ffh onto the bus, but the latch must keep the 12h that was written.
	EXPECT_EQ(s->pf_out, 0x12);
}

TEST_F(upd7810_frame, EomWritesDriveTheCounterOutputs)
{
	boot_model(M7810);
	code({ 0x4d, 0xcb, 0x4d, 0xcb, 0x4c, 0xcb });   // MOV EOM,A twice, MOV A,EOM
	s->va.b.l = 0x03;
	step();
	EXPECT_EQ(s->co0, 2);
	EXPECT_EQ(text(UPD7810_CO0), "CO0 :0");
	step();
	EXPECT_EQ(s->co0, 1);
	EXPECT_EQ(text(UPD7810_CO0), "CO0 :1");
	// Reading EOM returns bits 02h and 20h and no others, so a stored ffh reads as 22h.
	s->eom = 0xff;
	step();
	EXPECT_EQ(s->va.b.l, 0x22);

	boot_model(M7810);
	code({ 0x64, 0x9b, 0x01 });   // ORI EOM,01h with EOM 04h: sees 01h
	// The OR works on the value as read: 04h reads as 00h, so the result is 01h, not 05h, and the
	// old bit is lost.
	s->eom = 0x04;
	step();
	EXPECT_EQ(s->eom, 0x01);
	EXPECT_EQ(s->co0, 0);
	code({ 0x64, 0x9b, 0x91 });   // ORI EOM,91h: CO1 set, CO0 untouched
	step();
	EXPECT_EQ(s->co1, 1);
}

TEST_F(upd7810_frame, PortAndSpecialRegisterImmediates)
{
	struct row
	{
		const char *name;
		std::vector<uint8_t> bytes;
		uint8_t ma, input;
		uint8_t psw_before, psw_after;
		std::vector<bus_access> traffic;
	};
	// GTI computes 11h - 10h - 1 = 0, which sets Z and skips; with 10h it borrows, setting CY and
	// HC without a skip. ANI stores f0h AND 0fh = 0, but the input bits make the bus value f0h.
	// ONI changes SK and leaves Z as it was.
	const row rows[] = {
		{ "GTI PA,10h on 11h", { 0x64, 0x28, 0x10 }, 0xff, 0x11, 0, Z | SK, { { false, 0, 0x11 } } },
		{ "GTI PA,10h on 10h", { 0x64, 0x28, 0x10 }, 0xff, 0x10, 0, CY | HC, { { false, 0, 0x10 } } },
		{ "MVI PA,55h", { 0x64, 0x00, 0x55 }, 0x00, 0, 0, 0, { { true, 0, 0x55 } } },
		{ "ANI PA,0Fh", { 0x64, 0x08, 0x0f }, 0xf0, 0xf0, 0, Z, { { false, 0, 0xf0 }, { true, 0, 0xf0 } } },
		{ "ONI MKH,04h", { 0x64, 0x4e, 0x04 }, 0xff, 0, Z, Z | SK, {} },
		{ "ACI MKL,01h", { 0x64, 0x57, 0x01 }, 0xff, 0, CY, CY | HC, {} },
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		code(r.bytes);
		s->ma = r.ma;
		s->psw = r.psw_before;
		set_port_input({ r.input });
		step();
		EXPECT_EQ(s->psw, r.psw_after) << r.name;
		EXPECT_EQ(ports(), r.traffic) << r.name;
	}
	// The last row added ffh + 01h + carry = 101h, of which the low byte 01h is kept.
	EXPECT_EQ(s->mkl, 0x01);
}

} // namespace
