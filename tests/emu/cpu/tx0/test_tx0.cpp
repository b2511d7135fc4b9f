// The TX-0 cores (64 kWord and 8 kWord) on the CPU fixture's machine, their
// I/O slots recording calls and slot 3 reading a tape: one's-complement
// arithmetic, the instruction sets cycle by cycle (each word read back
// through our disassemblers), the operate micro-orders, read-in mode, the
// console switches and storage, the I/O halt and the saved registers.
#include "cputest.h"
#include "devicecheck.h"

#include "emu/cpu/tx0/tx0.h"
#include "emu/cpu/tx0/tx0dasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- the slots ----- */

std::vector<int> slot_calls;
// Both cores' tests share these file-scope variables. A test fills `tape` after booting, because
// booted() empties it, and reads `tape_next` afterwards as the number of words the reader has
// handed over.
std::vector<uint32_t> tape;
size_t tape_next;

// A slot callback receives nothing but the device, so the slot number is fixed as a template
// argument and each instance records its own.
template<int N>
void slot(running_device *)
{
	slot_calls.push_back(N);
}

// The reader: the next tape word into AC, then the transfer is complete.
void reader(running_device *device)
{
	slot_calls.push_back(3);
	// With the tape used up, the call is still recorded but completion is not signalled, so a
	// machine in read-in goes on waiting. `tape_next` stays at the tape's size.
	if (tape_next >= tape.size())
		return;
	cpu_write_register(device, CPUINFO_REGISTER + TX0_AC, tape[tape_next++]);
	cpu_write_register(device, CPUINFO_REGISTER + TX0_IO_COMPLETE, 1);
}

// The position in the list is the slot number. Slots 0 to 7 are picked by an operate instruction,
// slot 8 answers operate class 0100 and slot 9 is called on reset. Slot 5 has no callback, so no
// case here may select it.
const tx0_config slots = { { slot<0>, slot<1>, slot<2>, reader, slot<4>, nullptr, slot<6>, slot<7>, slot<8>,
	                         slot<9> } };

// Both machines keep their 18-bit words in 32-bit memory cells and differ here in the address
// width, 16 bits against 13.
const cpu_test_core tx0_64kw_core = { tx0_64kw_get_info, 200000, 16, 32, 0, &slots, 0, {}, ASM_Z80 };
const cpu_test_core tx0_8kw_core = { tx0_8kw_get_info, 200000, 13, 32, 0, &slots, 0, {}, ASM_Z80 };

// Two op bits sit above a 16-bit address on the big machine, five above a 13-bit one on the small.
// Since 8 << 13 equals 1 << 16, big(1, 0200) and small(8, 0200) are the same word, 0200200.
constexpr uint32_t big(uint32_t op, uint32_t address) { return (op << 16) | address; }
constexpr uint32_t small(uint32_t op, uint32_t address) { return (op << 13) | address; }

class tx0_test : public cpu_test
{
protected:
	tx0_test() : cpu_test(tx0_64kw_core) {}
	void booted() override
	{
		slot_calls.clear();
		tape.clear();
		tape_next = 0;
	}
	// Boots the given core and loads the program before RUN is set, so the first cycle executed is
	// the fetch at `at`. Registers a case needs are set after this call and before execute().
	void start(const cpu_test_core &core, const std::vector<uint32_t> &words, uint32_t at = 0100)
	{
		boot(core);
		for (size_t i = 0; i < words.size(); i++)
			put(at + uint32_t(i), words[i]);
		set_reg("PC", at);
		set_reg("RUN", 1);
	}
	// Takes a word address and turns it into the byte address the memory system uses: word 0200 is
	// byte 01000.
	void put(uint32_t w, uint32_t v) { memory_write_dword_32be(program, offs_t(w) << 2, v); }
	uint32_t get(uint32_t w) { return memory_read_dword_32be(program, offs_t(w) << 2); }
	// The disassembler is chosen by the address of `core`, so pass one of the two named constants;
	// a copy of the 64 kWord core would select the 8 kWord disassembler.
	std::string disassemble(const cpu_test_core &core, uint32_t w)
	{
		const uint8_t bytes[4] = { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) };
		char text[DASM_BUFFER_SIZE];
		(&core == &tx0_64kw_core ? tx0_64kw_dasm : tx0_8kw_dasm)(cpu, text, 0, bytes, bytes, 0);
		return text;
	}
	// Gives direct access to fields the tests don't read as registers, such as `rim_step`, and
	// lets the save test copy the whole state.
	tx0_state *state() { return context<tx0_state>(); }
};

/* ----- arithmetic and the 64 kWord instructions ----- */

TEST_F(tx0_test, OnesComplementAddNeverLeavesMinusZero)
{
	struct add_case
	{
		uint32_t ac, operand, sum;
	};
	// clang-format off
	const add_case cases[] = {
		{ 0777776, 1, 0 },                 // -1 + 1: not minus zero
		{ 0777777, 0777777, 0 },          // -0 + -0
		{ 0000005, 0777772, 0 },          // 5 + -5
		{ 0000005, 0777770, 0777775 },   // 5 + -7 = -2
		{ 0777776, 0777776, 0777775 },   // -1 + -1 = -2, the end-around carry
		{ 0377777, 1, 0400000 },          // overflow into the sign
	};
	// clang-format on
	for (const cpu_test_core *core : { &tx0_64kw_core, &tx0_8kw_core })
		for (const add_case &c : cases)
		{
			SCOPED_TRACE(c.ac);
			// The first three cases all reach 0777777 before the result is settled: 0777776 + 1
			// does so without a carry, while -0 + -0 gives 01777776, whose carry is added back in
			// at the bottom. The core must turn that pattern into 0.
			const uint32_t add = core == &tx0_64kw_core ? big(1, 0200) : small(8, 0200);
			start(*core, { add });
			put(0200, c.operand);
			set_reg("AC", c.ac);
			// rfind with position 0 matches at the start of the text alone, which leaves out the
			// address, printed with a different number of digits by each disassembler.
			EXPECT_EQ(disassemble(*core, add).rfind("add 0", 0), 0u);
			EXPECT_EQ(execute(2), 2);
			EXPECT_EQ(reg("AC"), c.sum);
			EXPECT_EQ(reg("PC"), 0101u);
			shutdown();
		}
}

// Steps through sto and trn; add and opr have tests of their own. CYCLE tells the two outcomes of
// trn apart: it is 1 halfway through an untaken jump and back at 0 after a taken one.
TEST_F(tx0_test, TheBigMachinesFourInstructions)
{
	start(tx0_64kw_core, { big(0, 0200), big(2, 0150), big(2, 0160) });
	set_reg("AC", 0123);
	EXPECT_EQ(disassemble(tx0_64kw_core, big(0, 0200)), "sto 0000200");
	execute(2);
	EXPECT_EQ(get(0200), 0123u);
	// trn with AC positive: two cycles, falls through
	EXPECT_EQ(execute(1), 1);
	EXPECT_EQ(reg("CYCLE"), 1u);
	execute(1);
	EXPECT_EQ(reg("PC"), 0102u);
	// negative: taken in one cycle
	set_reg("AC", 0400000);
	// The third word, at 0102, is the trn to 0160. AC was changed between instructions, while
	// CYCLE was 0.
	execute(1);
	EXPECT_EQ(reg("CYCLE"), 0u);
	EXPECT_EQ(reg("PC"), 0160u);
}

TEST_F(tx0_test, TheBigMachinesOperateClass)
{
	// Bits count from the low end, so 0100000 is bit 15. The last case fixes the order of the
	// micro-orders: keeping the right half of 0123 and then complementing gives 0777654, whereas
	// complementing first would give 0654.
	struct opr_case
	{
		uint32_t mar, ac, lr;
		uint32_t ac_after, mbr_after;
		std::vector<int> slots;
	};
	// clang-format off
	const opr_case cases[] = {
		{ 0100000, 0777777, 0, 0000777, 0, {} },              // bit 15: keep the right half
		{ 0040000, 0777777, 0, 0777000, 0, {} },              // bit 14: the left half
		{ 0000040, 0000123, 0, 0777654, 0, {} },              // bit 5: complement
		{ 0000001, 0000123, 0, 0000123, 0123, {} },          // MBR = AC
		{ 0000002, 0000123, 0456, 0000123, 0456, {} },      // MBR = LR
		{ 0000040 | 0100000, 0000123, 0, 0777777 ^ 0123, 0, {} },
	};
	// clang-format on
	for (const opr_case &c : cases)
	{
		SCOPED_TRACE(c.mar);
		start(tx0_64kw_core, { big(3, c.mar) });
		set_reg("AC", c.ac);
		set_reg("LR", c.lr);
		EXPECT_EQ(execute(2), 2);
		EXPECT_EQ(reg("AC"), c.ac_after);
		// An `mbr_after` of 0 means that MBR still holds the instruction word left by the fetch,
		// so a case can't use it to expect a real 0.
		EXPECT_EQ(reg("MBR"), c.mbr_after == 0 ? big(3, c.mar) : c.mbr_after);
		EXPECT_EQ(slot_calls, c.slots);
		shutdown();
	}
}

TEST_F(tx0_test, AnIoSlotHaltsTheMachineUntilTheTransferCompletes)
{
	// The slot number lies in bits 9 to 11, hence the factor 01000. The sto behind it shows
	// whether the machine has moved on.
	start(tx0_64kw_core, { big(3, 01000 * 6), big(0, 0200) });   // slot 6, then sto
	set_reg("AC", 7);
	execute(5);
	EXPECT_EQ(slot_calls, std::vector<int>{ 6 });
	EXPECT_EQ(reg("IOH"), 1u);
	EXPECT_EQ(reg("PC"), 0101u);
	execute(50);
	EXPECT_EQ(reg("PC"), 0101u);   // still waiting
	set_reg(TX0_IO_COMPLETE, 1);
	EXPECT_EQ(reg("IOS"), 1u);
	// Three cycles are enough to drop IOH and IOS and to run the two-cycle sto.
	execute(3);
	EXPECT_EQ(reg("IOH"), 0u);
	EXPECT_EQ(reg("IOS"), 0u);
	EXPECT_EQ(get(0200), 7u);
}

/* ----- the console ----- */

TEST_F(tx0_test, ConsoleStorageStandsInForTheFirstWords)
{
	start(tx0_64kw_core, { big(0, 3), big(0, 4), big(1, 5) });
	EXPECT_EQ(reg("GBLCMSEL"), 1u);   // after reset: core memory everywhere
	// A decoy in core memory: had the add read core, AC would end as 077 + 011 = 0110 instead of
	// 0121.
	put(5, 011);
	// With GBLCMSEL off, the per-word selection applies: bit 3 of LRSEL maps word 3 to LR, while
	// words 4 and 5 are left to the toggle switches, which a store can't change.
	set_reg("GBLCMSEL", 0);
	set_reg("LRSEL", 1 << 3);
	set_reg(TX0_TSS00 + 5, 022);
	set_reg("AC", 077);
	execute(6);
	EXPECT_EQ(reg("LR"), 077u);            // the store to 3 went to LR
	EXPECT_EQ(get(3), 0u);
	EXPECT_EQ(get(4), 0u);                  // the store to 4 was dropped
	EXPECT_EQ(reg("AC"), 077u + 022u);    // word 5 read from the toggle switches
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + TX0_TSS00 + 5)), "TSS05:0000022");

	// the stop-on-cycle switch 1 stops after the next memory cycle
	start(tx0_64kw_core, { big(1, 0200), big(1, 0200), big(1, 0200) });
	set_reg("STOPCYC1", 1);
	// A stopped machine still uses up the cycles it is given, so the full 100 come back although
	// the first add was the last instruction run.
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("RUN"), 0u);
	EXPECT_EQ(reg("PC"), 0101u);
	EXPECT_EQ(reg("CYCLE"), 0u);

	// register 37 resets all but GBLCMSEL; 9 is called
	set_reg("GBLCMSEL", 0);
	// RUN and GBLCMSEL are both moved away from the values checked for a reset machine, so that
	// clearing the one and sparing the other can be seen.
	set_reg("RUN", 1);
	slot_calls.clear();
	set_reg(TX0_RESET, 1);
	EXPECT_EQ(reg("RUN"), 0u);
	EXPECT_EQ(reg("PC"), 0u);
	EXPECT_EQ(reg("GBLCMSEL"), 0u);
	EXPECT_EQ(slot_calls, std::vector<int>{ 9 });
}

TEST_F(tx0_test, ReadInLoadsTheTapeAndStarts)
{
	// 64 kWord: type 0 gives the address, the next word the data; type 2
	// starts there (with the start word still in AC)
	boot(tx0_64kw_core);
	// The tape loads "add 0400" at 0300 and "sto 0401" at 0301, then starts at 0300. AC still
	// holds the start word 0400300, so adding the 2 at 0400 leaves 0400302 in 0401.
	tape = { big(0, 0300), big(1, 0400), big(0, 0301), big(0, 0401), big(2, 0300) };
	put(0400, 02);
	set_reg("RIM", 1);
	execute(10);
	EXPECT_EQ(get(0300), big(1, 0400));
	EXPECT_EQ(get(0301), big(0, 0401));
	EXPECT_EQ(reg("RIM"), 0u);
	EXPECT_EQ(reg("RUN"), 1u);
	EXPECT_EQ(get(0401), big(2, 0300) + 02u);   // the loaded program ran

	// type 1 leaves the machine stopped at the address
	boot(tx0_64kw_core);
	tape = { big(1, 0500) };
	set_reg("RIM", 1);
	EXPECT_EQ(execute(10), 10);
	EXPECT_EQ(reg("PC"), 0500u);
	EXPECT_EQ(reg("RUN"), 0u);

	// 8 kWord: types 0 and 16, and a tape that runs out waits
	boot(tx0_8kw_core);
	tape = { small(24, 0300), 0111, small(16, 0300) };
	// The loaded word 0111 is itself an instruction, sto 0111, so the program runs through it into
	// this loop and RUN stays 1.
	put(0301, small(20, 0301));   // tra to itself
	put(0300, small(20, 0301));
	set_reg("RIM", 1);
	execute(10);
	EXPECT_EQ(reg("RUN"), 1u);
	EXPECT_EQ(get(0300), 0111u);
	boot(tx0_8kw_core);
	tape = { small(0, 0300) };
	set_reg("RIM", 1);
	EXPECT_EQ(execute(10), 10);
	EXPECT_EQ(reg("RIM"), 1u);
	// The lone address word has been taken and its data word never arrives, so read-in rests in
	// this step.
	EXPECT_EQ(state()->rim_step, 3u);
}

TEST_F(tx0_test, AReadInWordOfNoKnownTypeEndsReadIn)
{
	boot(tx0_8kw_core);
	// A jump to itself keeps PC at 0100, so any change made by the failed read-in would show.
	put(0100, small(20, 0100));
	set_reg("PC", 0100);
	set_reg("RUN", 1);
	tape = { small(1, 0200), small(5, 0200) };
	set_reg("RIM", 1);
	EXPECT_EQ(execute(10), 10);
	EXPECT_EQ(reg("RIM"), 0u);
	EXPECT_EQ(reg("PC"), 0100u);   // the machine runs on its program
	EXPECT_EQ(reg("RUN"), 1u);
	EXPECT_EQ(tape_next, 1u);
	set_reg("RIM", 1);
	execute(10);
	EXPECT_EQ(reg("RIM"), 0u);
	EXPECT_EQ(tape_next, 2u);
	// ASSERT ends the test here if nothing was logged, before logged()[0] is read. The second bad
	// word must add no message.
	ASSERT_EQ(logged().size(), 1u);   // told once
	EXPECT_NE(logged()[0].find("read-in"), std::string::npos) << logged()[0];
}

/* ----- the 8 kWord machine ----- */

TEST_F(tx0_test, TheSmallMachinesMemoryAndTransferInstructions)
{
	// XR has 14 bits with its sign in bit 13 and adds in one's complement: for lax, 0202 + 037775
	// carries out and wraps to 0200. sxa replaces the low 13 bits of the operand, turning 0765432
	// into 0761234.
	struct op_case
	{
		const char *mnemonic;
		uint32_t    word;
		uint32_t    ac, xr, lr, operand;   // operand at 0200 (and 0205 for the indexed forms, XR = 5)
		int         cycles;
		uint32_t    ac_after, xr_after, lr_after, operand_after, pc_after;
	};
	// clang-format off
	const op_case cases[] = {
		{ "sto", small(0, 0200),  07, 0, 0, 0,            2, 07, 0, 0, 07, 0101 },
		{ "stx", small(1, 0175),  07, 3, 0, 0,            2, 07, 3, 0, 07, 0101 },   // 175 + 3
		{ "sxa", small(2, 0200),  0, 01234, 0, 0765432,  3, 0, 01234, 0, 0761234, 0101 },
		{ "ado", small(3, 0200),  0, 0, 0, 0777776,       3, 0, 0, 0, 0, 0101 },   // -1 + 1 is +0, not -0
		{ "ado", small(3, 0200),  0, 0, 0, 017,           3, 020, 0, 0, 020, 0101 },
		{ "slr", small(4, 0200),  0, 0, 055, 0,           2, 0, 0, 055, 055, 0101 },
		{ "stz", small(6, 0200),  0, 0, 0, 044,           2, 0, 0, 0, 0, 0101 },
		{ "ldx", small(10, 0200), 0, 0, 0, 0400017,       2, 0, 020017, 0, 0400017, 0101 },   // the sign to bit 13
		{ "aux", small(11, 0200), 0, 037776, 0, 02,      2, 0, 01, 0, 02, 0101 },     // -1 + 2, end-around
		{ "llr", small(12, 0200), 0, 0, 0, 066,           2, 0, 0, 066, 066, 0101 },
		{ "lda", small(14, 0200), 0, 0, 0, 077,           2, 077, 0, 0, 077, 0101 },
		{ "lax", small(15, 0202), 0, 037775, 0, 033,     2, 033, 037775, 0, 033, 0101 },   // 202 - 2, end-around
		{ "trn", small(16, 0150), 0400000, 0, 0, 0,       1, 0400000, 0, 0, 0, 0150 },
		{ "trn", small(16, 0150), 01, 0, 0, 0,            2, 01, 0, 0, 0, 0101 },
		{ "tze", small(17, 0150), 0777777, 0, 0, 0,       1, 0777777, 0, 0, 0, 0150 },
		{ "tsx", small(18, 0150), 0, 0, 0, 0,              1, 0, 0101, 0, 0, 0150 },
		{ "tix", small(19, 0150), 0, 5, 0, 0,              1, 0, 4, 0, 0, 0150 },
		{ "tix", small(19, 0150), 0, 0, 0, 0,              2, 0, 0, 0, 0, 0101 },
		{ "tix", small(19, 0150), 0, 037775, 0, 0,        1, 0, 037776, 0, 0, 0150 },   // -2 counts up
		{ "tra", small(20, 0150), 0, 0, 0, 0,              1, 0, 0, 0, 0, 0150 },
		{ "trx", small(21, 0145), 0, 3, 0, 0,              1, 0, 3, 0, 0, 0150 },
		{ "tlv", small(22, 0150), 0, 0, 0, 0,              2, 0, 0, 0, 0, 0101 },
	};
	// clang-format on
	for (const op_case &c : cases)
	{
		SCOPED_TRACE(c.mnemonic);
		start(tx0_8kw_core, { c.word });
		EXPECT_EQ(disassemble(tx0_8kw_core, c.word).rfind(c.mnemonic, 0), 0u) << disassemble(tx0_8kw_core, c.word);
		put(0200, c.operand);
		set_reg("AC", c.ac);
		set_reg("XR", c.xr);
		set_reg("LR", c.lr);
		int cycles = 0;
		// CYCLE is 0 both before an instruction and after it, so the test comes after the first
		// step. The limit of 5 ends the loop if an instruction never finishes.
		do
		{
			execute(1);
			cycles++;
		} while (reg("CYCLE") != 0 && cycles < 5);
		EXPECT_EQ(cycles, c.cycles);
		EXPECT_EQ(reg("AC"), c.ac_after);
		EXPECT_EQ(reg("XR"), c.xr_after);
		EXPECT_EQ(reg("LR"), c.lr_after);
		EXPECT_EQ(get(0200), c.operand_after);
		EXPECT_EQ(reg("PC"), c.pc_after);
		shutdown();
	}
}

TEST_F(tx0_test, TheSmallMachinesOperateMicroOrders)
{
	// Four binary digits in a name are bits 12 to 9 of `mar`: 011000 >> 9 is 1001. Moving XR into
	// a cleared AC spreads its sign upwards, so 020001 becomes 0760001.
	struct opr_case
	{
		const char *name;
		uint32_t    ir, mar;
		uint32_t    ac, mbr_lr_xr[3];
		uint32_t    ac_after, lr_after, xr_after;
		std::vector<int> slots;
		uint32_t    run_after;
	};
	// clang-format off
	const opr_case cases[] = {
		{ "cla (IR bit 2)",               034, 0,                  0123, { 0, 0, 0 },      0, 0, 0, {}, 1 },
		{ "cma (bit 5)",                  030, 040,               0123, { 0, 0, 0 },      0777654, 0, 0, {}, 1 },
		{ "cla + cma",                    034, 040,               0123, { 0, 0, 0 },      0777777, 0, 0, {}, 1 },
		{ "lr into AC: MBR = LR, AC ^= MBR", 030, 022,            0, { 0, 017, 0 },       017, 017, 0, {}, 1 },
		{ "AC into LR (MBR = AC, LR = MBR)", 032, 0200,           041, { 0, 0, 0 },       041, 041, 0, {}, 1 },
		{ "exchange MBR and LR",          032, 0202,              041, { 0, 052, 0 },    041, 041, 0, {}, 1 },
		{ "add LR to AC (bits 1, 3, 4)",  030, 032,               05, { 0, 03, 0 },      010, 03, 0, {}, 1 },
		{ "add in one's complement",      030, 032,               0777776, { 0, 1, 0 },   0, 1, 0, {}, 1 },
		{ "rotate right (bit 8)",         030, 0400,              01, { 0, 0, 0 },        0400000, 0, 0, {}, 1 },
		{ "arithmetic shift right",       030, 0600,              0400002, { 0, 0, 0 },   0600001, 0, 0, {}, 1 },
		{ "AC into XR (bit 0)",           032, 01,                0400017, { 0, 0, 0 },   0400017, 0, 020017, {}, 1 },
		{ "XR into MBR and AC",           034, 0120,              0, { 0, 0, 020001 },    0760001, 0, 020001, {}, 1 },
		{ "keep the right half (1001)",   031, 011000,            0777777, { 0, 0, 0 },   0777, 0, 0, {}, 1 },
		{ "the I/O slot of bits 9-11",    031, 03000,             0, { 0, 0, 0 },          0, 0, 0, { 3 }, 1 },
		{ "halt (1000)",                  031, 010000,            0, { 0, 0, 0 },          0, 0, 0, {}, 0 },
		{ "class 0100 calls slot 8",      034, 04000,             05, { 0, 0, 0 },        0, 0, 0, { 8 }, 1 },
		{ "TAC into AC (0001)",           030, 01000,             01, { 0, 0, 0 },        07, 0, 0, {}, 1 },
	};
	// clang-format on
	for (const opr_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const uint32_t word = small(c.ir, c.mar);
		start(tx0_8kw_core, { word });
		EXPECT_EQ(disassemble(tx0_8kw_core, word).rfind("opr ", 0), 0u);
		set_reg("AC", c.ac);
		set_reg("LR", c.mbr_lr_xr[1]);
		set_reg("XR", c.mbr_lr_xr[2]);
		// AC 01 and TAC 06 share no bits and give 07, which shows that the switches are merged
		// into AC and don't replace it.
		set_reg("TAC", 06);
		set_reg(TX0_IO_COMPLETE, 1);   // a slot's transfer is complete at once
		EXPECT_EQ(execute(2), 2);
		if (reg("IOH") != 0)
			execute(2);
		EXPECT_EQ(reg("AC"), c.ac_after);
		EXPECT_EQ(reg("LR"), c.lr_after);
		EXPECT_EQ(reg("XR"), c.xr_after);
		EXPECT_EQ(slot_calls, c.slots);
		EXPECT_EQ(reg("RUN"), c.run_after);
		shutdown();
	}
	// the program flags from MBR (0111) and into it (0110)
	start(tx0_8kw_core, { small(030, 07000), small(030, 06000) });
	execute(2);   // MBR is the word itself
	// The word 0607000 puts 016 into PF from bits 8 to 13. The second instruction, 0606000, gets
	// those bits back in its MBR and becomes 0607000.
	EXPECT_EQ(reg("PF"), (small(030, 07000) >> 8) & 077);
	execute(2);
	EXPECT_EQ(reg("MBR"), small(030, 06000) | (reg("PF") << 8));
}

/* ----- saved state ----- */

TEST_F(tx0_test, RegistersAreSavedAndComeBack)
{
	for (const cpu_test_core *core : { &tx0_64kw_core, &tx0_8kw_core })
	{
		start(*core, { core == &tx0_64kw_core ? big(1, 0200) : small(8, 0200) });
		put(0200, 5);
		set_reg("XR", 0123);
		set_reg(TX0_TSS00 + 7, 07070);
		// Stops the machine after the fetch, so the state is saved in the middle of the add, with
		// CYCLE 1 and RUN 0.
		set_reg("STOPCYC0", 1);
		execute(1);
		const std::vector<std::vector<uint8_t>> saved = devicecheck::saved_items(machine);
		// A copy by value, since the live state is overwritten before the comparison.
		const tx0_state before = *state();
		execute(1);
		set_reg("XR", 0);
		set_reg(TX0_TSS00 + 7, 0);
		set_reg("RUN", 1);
		devicecheck::restore_items(machine, saved);
		EXPECT_EQ(reg("AC"), before.ac);
		EXPECT_EQ(reg("CYCLE"), 1u);
		EXPECT_EQ(reg("RUN"), 0u);
		EXPECT_EQ(reg("XR"), 0123u);
		EXPECT_EQ(reg(TX0_TSS00 + 7), 07070u);
		EXPECT_EQ(reg("STOPCYC0"), 1u);
		shutdown();
	}
}

} // namespace
