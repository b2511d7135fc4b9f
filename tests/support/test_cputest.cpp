// The CPU fixture, on the test CPU (testcpu.h): a machine from a core
// description, registers by symbol and as parts of others, the bus
// recorder's cycle indexes, interrupt acknowledges and cases.
#include "cputest.h"
#include "testcpu.h"

#include <gtest/gtest-spi.h>

namespace {

// 8 address bits of RAM, cases at 40h with A = 0; "WH" is W's high byte.
const cpu_test_core testcpu_core = { testcpu_get_info, 1000000, 8, 8, 0, nullptr, 0x40, { { "A", 0 } }, ASM_Z80,
	                                 nullptr, { { "WH", "W", 8, 0xff, nullptr, nullptr } } };

class cputest_fixture : public cpu_test
{
protected:
	cputest_fixture() : cpu_test(testcpu_core) {}
};

TEST_F(cputest_fixture, RegistersBySymbolAndAsPartsOfOthers)
{
	boot();
	set_reg("A", 0x5a);
	EXPECT_EQ(reg("A"), 0x5au);
	EXPECT_EQ(context<testcpu_state>()->a, 0x5a);
	set_reg("W", 0x1234);
	set_reg("WH", 0xab);
	EXPECT_EQ(reg("W"), 0xab34u);
	EXPECT_EQ(reg("WH"), 0xabu);
	EXPECT_TRUE(has_reg("PC"));
	EXPECT_FALSE(has_reg("Q"));
	EXPECT_NONFATAL_FAILURE(reg("Q"), "the core has no register Q");
}

TEST_F(cputest_fixture, MemoryWrapsAtTheSpace)
{
	boot();
	poke(0x1ff, 0x77);   // 8 address bits: FFh
	EXPECT_EQ(peek(0xff), 0x77);
	load(0xfe, { 1, 2, 3 });
	EXPECT_EQ(peek(0x00), 3);
}

TEST_F(cputest_fixture, WatchedAccessesCarryTheCyclesChargedBefore)
{
	boot();
	// WAIT 3; LD A,[80h]; ST [81h],A; the core charges after each access
	load(0, { 0x01, 0x03, 0x03, 0x80, 0x04, 0x81 });
	load(0x80, { 0x42 });
	watch_memory(0x80, 0x8f);
	EXPECT_EQ(step(), 3);
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(step(), 2);
	const std::vector<bus_access> expected = { { false, 0x80, 0x42, 3 }, { true, 0x81, 0x42, 5 } };
	EXPECT_EQ(memory_accesses(), expected);
	EXPECT_EQ(peek(0x81), 0x42);             // the bytes stay in place
	EXPECT_EQ(memory_accesses().size(), 2u);   // and peek goes unrecorded

	clear_recorder();
	set_reg("PC", 2);
	execute(4);   // LD and ST in one call
	const std::vector<bus_access> again = { { false, 0x80, 0x42, 0 }, { true, 0x81, 0x42, 2 } };
	EXPECT_EQ(memory_accesses(), again);
}

TEST_F(cputest_fixture, AcknowledgesGiveTheVectorAndTheirCycle)
{
	boot();
	load(0, { 0x00, 0x00 });
	load(0x30, { 0x07 });   // RETI
	EXPECT_EQ(step(), 1);
	set_irq_vector(0x30);
	assert_irq();
	EXPECT_EQ(step(), 3 + 1);   // the entry, then RETI
	EXPECT_EQ(reg("PC"), 1u);
	EXPECT_EQ(acks(), (std::vector<irq_acknowledge>{ { 0, 1 } }));
}

TEST_F(cputest_fixture, CasesCheckWhatTheyName)
{
	run_cases({
		cpu_case("ADD A,n").code({ 0x05, 0x21 }).reg("A", 0x10).expect_reg("A", 0x31).expect_reg("PC", 0x42).cycles(1),
		cpu_case("two steps").code({ 0x04, 0x90, 0x05, 0x01 }).reg("A", 7).steps(2).expect_mem(0x90, { 7 })
			.expect_reg("A", 8).cycles(3),
		cpu_case("a budget runs on").code({ 0x00, 0x00, 0x00 }).budget(2).expect_reg("PC", 0x42).cycles(2),
		cpu_case("an interrupt").code({ 0x00 }).mem(0x20, { 0x07 }).irq(0x20).budget(1).expect_ack(0, 0)
			.expect_reg("PC", 0x40).cycles(4),
	});
	EXPECT_NONFATAL_FAILURE(run_case(cpu_case("wrong").code({ 0x05, 0x01 }).expect_reg("A", 2)), "A is 1, expected 2");
	EXPECT_NONFATAL_FAILURE(run_case(cpu_case("no ack").code({ 0x00 }).irq(0x20).budget(1)), "interrupt acknowledges");
}

} // namespace
