// The 80386-family core: the self-checking programs through x86run on every
// variant, the state and flags,
// paging and memory access, the loop and its prefixes, the variants, the
// instruction rules that matter as tables of cases, the system
// instructions, the faults and the PC advance against the disassembler
// (the x87 is test_i386fpu.cpp).
#include "cputest.h"
#include "golden.h"
#include "optableref.h"
#include "outside_tool.h"
#include "x86programs.h"
#include "tempdir.h"
#include "testmachine.h"

#include "emu/cpu/i386/i386.h"
#include "emu/cpu/i386/i386priv.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CODE = 0x0500;

const std::vector<std::pair<const char *, uint64_t>> case_regs = {
	{ "DS", 0 }, { "ES", 0 }, { "SS", 0 }, { "ESP", 0x8000 }
};

i386_cpu_state *state_of(cpu_test &t) { return t.context<i386_cpu_state>(); }

// "PC": the linear address, written as CS = 0 (base 0) and EIP; "CSD": the
// code segment's 32-bit attribute.
const std::vector<cpu_test_register> extra_registers = {
	{ "PC", nullptr, 0, 0, [](cpu_test &t) { return t.reg(int(I386_PC)); },
	  [](cpu_test &t, uint64_t v) {
		  t.set_reg(int(I386_CS), 0);
		  t.set_reg(int(I386_CS_BASE), 0);
		  t.set_reg(int(I386_EIP), v);
	  } },
	{ "CSD", nullptr, 0, 0, [](cpu_test &t) { return uint64_t(state_of(t)->sreg[1].d); },
	  [](cpu_test &t, uint64_t v) { state_of(t)->sreg[1].d = uint32_t(v); } },
	{ "EFL", nullptr, 0, 0, [](cpu_test &t) { return uint64_t(i386_get_eflags(state_of(t))); },
	  [](cpu_test &t, uint64_t v) { i386_set_eflags(state_of(t), uint32_t(v)); } },
};

#define I386_CORE(name, get_info) \
	const cpu_test_core name = { get_info, 25000000, 23, 32, 16, nullptr, CODE, case_regs, ASM_X86_16, nullptr, extra_registers };
I386_CORE(i386_core, i386_get_info)
I386_CORE(i486_core, i486_get_info)
I386_CORE(pentium_core, pentium_get_info)
I386_CORE(mediagx_core, mediagx_get_info)
#undef I386_CORE

const cpu_test_core *const all_cores[] = { &i386_core, &i486_core, &pentium_core, &mediagx_core };

class i386_test : public cpu_test
{
protected:
	i386_test() : cpu_test(i386_core) {}

	bool start(const cpu_test_core &c, const std::string &source = "")
	{
		boot(c, true);
		// as after the far jump a start-up program makes
		state_of(*this)->performed_intersegment_jump = 1;
		for (const auto &r : c.case_registers)
			set_reg(r.first, r.second);
		set_reg("PC", CODE);
		return source.empty() || load_asm(source, CODE);
	}
	i386_cpu_state *s() { return state_of(*this); }
	uint32_t dword_at(uint32_t a) { return uint32_t(peek(a) | peek(a + 1) << 8 | peek(a + 2) << 16 | uint32_t(peek(a + 3)) << 24); }
	void poke32(uint32_t a, uint32_t v) { load(a, { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) }); }
	// Protected mode: a flat code descriptor at 08h of a GDT at 0x3000, and
	// IDT entry 13 a 32-bit interrupt gate to 0008:00000900.
	void protected_mode_with_gate13()
	{
		poke32(0x3008, 0x0000ffff);
		poke32(0x300c, 0x00cf9a00);
		s()->gdtr.base = 0x3000;
		s()->gdtr.limit = 0x0f;
		poke32(0x4000 + 13 * 8, 0x00080900);
		poke32(0x4000 + 13 * 8 + 4, 0x00008e00);
		s()->idtr.base = 0x4000;
		s()->idtr.limit = 14 * 8 - 1;
		s()->cr[0] |= 1;
	}
	// Protected mode as above with 32-bit interrupt gates for vectors
	// 0 to count - 1 at base, vector v to 0008:(1000h + 10h v), a HLT each.
	void protected_mode_with_gates(uint32_t base, int count)
	{
		protected_mode_with_gate13();
		for (int v = 0; v < count; v++)
		{
			const uint32_t handler = handler_of(v);
			poke32(base + uint32_t(v) * 8, 0x00080000 | (handler & 0xffff));
			poke32(base + uint32_t(v) * 8 + 4, (handler & 0xffff0000) | 0x8e00);
			poke(handler, 0xf4);
		}
		s()->idtr.base = base;
		s()->idtr.limit = uint16_t(count * 8 - 1);
	}
	// Real-mode vectors 0-255 to 0000:(1000h + 10h v), a HLT each.
	void real_mode_vectors()
	{
		for (int v = 0; v < 256; v++)
		{
			const uint32_t handler = handler_of(v);
			load(uint32_t(v) * 4, { uint8_t(handler), uint8_t(handler >> 8), 0, 0 });
			poke(handler, 0xf4);
		}
	}
	static uint32_t handler_of(int vector) { return 0x1000 + uint32_t(vector) * 0x10; }
	// The real-mode cycles of INT n on the running variant.
	int cycles_real_int() { return s()->cycles_real[CYC_INT]; }
	// The handler the core entered: PC stands at its HLT or after it.
	int entered()
	{
		const uint32_t pc = uint32_t(reg(int(I386_PC))) & ~1u;
		return pc >= 0x1000 && pc < 0x2000 && (pc & 0xf) == 0 ? int((pc - 0x1000) / 0x10) : -1;
	}
	// Paging on: the directory at 0x10000, its first table at 0x11000 with
	// the lowest 4 MB identity-mapped.
	void identity_paging()
	{
		poke32(0x10000, 0x11000 | 3);
		for (uint32_t i = 0; i < 1024; i++)
			poke32(0x11000 + i * 4, (i << 12) | 3);
		s()->cr[3] = 0x10000;
		s()->cr[0] |= 0x80000000;
	}
};

/* ----- the handler tables ----- */

// Each variant's four tables are the plain ordered fills of its rules (every
// opcode tested against every rule), for every set of the list's variant
// flags (the 386, x87, 486, Pentium and MediaGX rows).
TEST(i386_tables, TablesAreThePlainOrderedFillsOfTheRules)
{
	const uint32_t flags[] = { 0x1, 0x2, 0x4, 0x8, 0x8000 };
	auto s = std::make_unique<i386core::S>();
	for (uint32_t pick = 0; pick < 32; pick++)
	{
		uint32_t variant_mask = 0;
		for (int f = 0; f < 5; f++)
			variant_mask |= (pick >> f & 1) ? flags[f] : 0;
		std::vector<i386core::table_rule> rules[4];
		i386core::table_rules(variant_mask, rules);
		i386core::build_tables(s.get(), variant_mask);
		const i386_op *tables[4] = { s->handlers_16, s->handlers_32, s->handlers_0f_16, s->handlers_0f_32 };
		for (int t = 0; t < 4; t++)
		{
			i386_op plain[256];
			optableref_fill_ordered(plain, 256, rules[t].data(), rules[t].size(), i386_op(&i386core::invalid_opcode));
			for (int op = 0; op < 256; op++)
				EXPECT_EQ(tables[t][op], plain[op]) << "mask " << std::hex << variant_mask << " table " << t << " op " << op;
		}
		EXPECT_TRUE((variant_mask & 1) == 0 || (rules[0].size() > 80 && rules[2].size() > 20))
			<< "the 386's rules: " << rules[0].size() << " and " << rules[2].size();
	}
}

/* ----- the self-checking programs, through the runner ----- */

std::string program_source(const std::string &name)
{
	std::ifstream common(std::string(DRUX_I86_PROGRAMS) + "/common.inc"), program(std::string(DRUX_I386_PROGRAMS) + "/" + name);
	std::stringstream text;
	text << common.rdbuf() << program.rdbuf();
	return text.str();
}

struct program_run
{
	const char *program;
};

class i386_programs : public ::testing::TestWithParam<program_run>
{
};

TEST_P(i386_programs, PassOnEveryVariant)
{
	const program_run &run = GetParam();
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_X86_16, program_source(run.program), 0x100, program);
	x86_program_passes(X86RUN_PATH, program, { "i386", "i486", "pentium", "mediagx" });
}

const program_run program_runs[] = {
	{ "i386.asm" },
	{ "protected.asm" },
	{ "crc32.asm" },
};

std::string program_name(const ::testing::TestParamInfo<program_run> &info)
{
	std::string name = info.param.program;
	return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Programs, i386_programs, ::testing::ValuesIn(program_runs), program_name);

/* ----- state and flags ----- */

TEST_F(i386_test, FlagWordAndResetValues)
{
	const uint32_t edx[] = { 0x0308, 0x0403, 0x0525, 0x0441 };
	const uint32_t csflags[] = { 0x0000, 0x009b, 0x009b, 0x009b };
	for (int v = 0; v < 4; v++)
	{
		boot(*all_cores[v], false);
		EXPECT_EQ(i386_get_eflags(s()), 0x00000002u);
		EXPECT_EQ(reg(int(I386_PC)), 0xfffffff0u);
		EXPECT_EQ(reg(int(I386_CS_BASE)), 0xffff0000u);
		EXPECT_EQ(reg(int(I386_EDX)), edx[v]);
		EXPECT_EQ(reg(int(I386_CS_FLAGS)), csflags[v]);
		shutdown();
	}
	boot(i386_core, false);
	i386_set_eflags(s(), 0xffffffff);
	EXPECT_EQ(i386_get_eflags(s()), 0x00037fd7u);
	EXPECT_EQ(s()->eflags, 0x00030000u);
	// the byte views alias the registers
	set_reg(int(I386_EAX), 0x11223344);
	set_reg(int(I386_AH), 0xaa);
	EXPECT_EQ(reg(int(I386_EAX)), 0x1122aa44u);
}

TEST_F(i386_test, PushfdPushesVmAndRfAsZero)
{
	start(i386_core, "pushfd");
	i386_set_eflags(s(), 0x00030202);
	step();
	EXPECT_EQ(dword_at(0x7ffc), 0x00000202u);
}

// The logical width and page size of the program space, and the register
// texts with a space after the colon.
TEST_F(i386_test, AddressAnswersAndRegisterTexts)
{
	boot(i486_core, false);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_LOGADDR_WIDTH + ADDRESS_SPACE_PROGRAM), 32);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_PAGE_SHIFT + ADDRESS_SPACE_PROGRAM), 12);
	set_reg(int(I386_EAX), 0x12345678);
	set_reg(int(I386_CS_LIMIT), 0xffff);
	const struct
	{
		uint32_t    index;
		const char *text;
	} cases[] = {
		{ I386_EAX, "EAX: 12345678" }, { I386_AL, "~AL: 78" },          { I386_AX, "~AX: 5678" },
		{ I386_CS_LIMIT, "CSLIMIT: 0000FFFF" },
	};
	for (const auto &c : cases)
		EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + c.index), c.text);
	char pc[32];
	std::snprintf(pc, sizeof(pc), "PC: %08X", unsigned(reg(int(I386_PC))));
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + I386_PC), pc);
}

TEST_F(i386_test, SaveStateHoldsTheSystemState)
{
	boot(i486_core, false);
	const std::vector<std::string> keys = cputest_state_keys(machine);
	std::string all;
	for (const std::string &k : keys)
		all += k + "\n";
	for (const char *name : { "cpustate->eflags:4x1", "cpustate->IOP1:1x1", "cpustate->NT:1x1", "cpustate->a20_mask:4x1",
	                          "cpustate->halted:4x1", "cpustate->fpu_sig:8x8", "cpustate->fpu_exp:2x8", "cpustate->fpu_top:4x1",
	                          "cpustate->sreg[CS].d:4x1", "cpustate->cr:4x5", "cpustate->shutdown:1x1" })
		EXPECT_NE(all.find(name), std::string::npos) << name << " in\n" << all;
}

/* ----- memory, segments and paging ----- */

TEST_F(i386_test, A20MaskAndSplitAccesses)
{
	boot(i386_core, false);
	poke(5, 0x55);
	poke(0x100005, 0xaa);
	set_line(I386_A20_LINE, CLEAR_LINE);
	EXPECT_EQ(i386_read_byte(s(), 0x00100005), 0x55);
	set_line(I386_A20_LINE, ASSERT_LINE);
	EXPECT_EQ(i386_read_byte(s(), 0x00100005), 0xaa);
	i386_write_dword(s(), 0x1002, 0x44332211);
	EXPECT_EQ(peek(0x1002), 0x11);
	EXPECT_EQ(peek(0x1005), 0x44);
	EXPECT_EQ(i386_read_dword(s(), 0x1002), 0x44332211u);
	EXPECT_EQ(i386_read_word(s(), 0x1003), 0x3322);
}

// Each write the bus sees: its byte address and the lanes it drives.
std::vector<std::pair<uint32_t, uint32_t>> bus_writes;

void recorded_w(address_space *, offs_t offset, uint32_t, uint32_t mem_mask)
{
	bus_writes.emplace_back(offset * 4, mem_mask);
}

ADDRESS_MAP_START(recorded_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_WRITE(recorded_w)
ADDRESS_MAP_END

MCONFIG_START(recorded_config)
	MCONFIG_CPU_ADD("maincpu", i386_get_info, 25000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, recorded_map)
MCONFIG_END

constexpr game_driver recorded_driver = make_test_driver("i386writes", recorded_config);

TEST(i386_bus, MisalignedDwordWriteIsFourByteWrites)
{
	test_machine harness(&recorded_driver);
	harness.start_core().reset();
	i386_cpu_state *s = static_cast<i386_cpu_state *>(cpu_get_context(harness.device("maincpu")));
	bus_writes.clear();
	i386_write_dword(s, 0x1002, 0x44332211);
	const std::vector<std::pair<uint32_t, uint32_t>> expected = {
		{ 0x1000, 0x00ff0000 }, { 0x1000, 0xff000000 }, { 0x1004, 0x000000ff }, { 0x1004, 0x0000ff00 }
	};
	EXPECT_EQ(bus_writes, expected);
	bus_writes.clear();
	i386_write_dword(s, 0x1004, 0x44332211);
	EXPECT_EQ(bus_writes.size(), 1u);
}

TEST_F(i386_test, PagingWalksEachPageOfASplitAccess)
{
	boot(i386_core, false);
	identity_paging();
	// linear page 0 at 0x5000, page 1 at 0x9000
	poke32(0x11000, 0x5000 | 3);
	poke32(0x11004, 0x9000 | 3);
	poke(0x5fff, 0x34);
	poke(0x9000, 0x12);
	s()->walks = 0;
	EXPECT_EQ(i386_read_word(s(), 0x0fff), 0x1234);
	EXPECT_EQ(s()->walks, 2u);
	// a 4 MB page through CR4.PSE
	poke32(0x10000, 0x00400083);
	s()->cr[4] = 0x10;
	uint32_t pa = 0;
	ASSERT_TRUE(i386_translate(s(), 0x00012345, pa));
	EXPECT_EQ(pa, 0x00412345u);
	// a page that is not present does not translate
	s()->cr[4] = 0;
	poke32(0x10000, 0x11000 | 3);
	poke32(0x11008, 0);
	EXPECT_FALSE(i386_translate(s(), 0x2000, pa));
}

TEST_F(i386_test, PageFaultEntersVector14AtTheInstruction)
{
	// real-mode vector 14 at 0000:0700
	start(i386_core, "mov eax, [0x2010]");
	load(14 * 4, { 0x00, 0x07, 0x00, 0x00 });
		load(0x700, { 0xf4 });   // HLT in the handler
	identity_paging();
	poke32(0x11008, 0);   // linear page 2 absent
	step();
	EXPECT_EQ(reg(int(I386_PC)) & ~1u, 0x700u);
	EXPECT_EQ(s()->cr[2], 0x2010u);
	// the frame holds the faulting instruction's address
	EXPECT_EQ(peek(0x7ffa) | peek(0x7ffb) << 8, int(CODE));
}

TEST_F(i386_test, RealModeCodeSegmentBeforeAndAfterAFarJump)
{
	start(i386_core);
	s()->performed_intersegment_jump = 0;
	set_reg(int(I386_CS), 0xf000);
	EXPECT_EQ(reg(int(I386_CS_BASE)), 0xffff0000u);
	start(i386_core, "jmp 0x0000:0x0600");
	step();
	set_reg(int(I386_CS), 0xf000);
	EXPECT_EQ(reg(int(I386_CS_BASE)), 0x000f0000u);
	EXPECT_EQ(i386_segment_base(s(), 0xf000), 0xf0000u);
}

// A flat 4 GB code descriptor at 0x28 of a GDT at 0x3000.
TEST_F(i386_test, ProtectedModeSelectorWritesReadTheGdt)
{
	boot(i386_core, false);
	poke32(0x3028, 0x0000ffff);
	poke32(0x302c, 0x00cf9a00);
	s()->gdtr.base = 0x3000;
	s()->gdtr.limit = 0x2f;
	s()->cr[0] |= 1;
	set_reg(int(I386_CS), 0x0028);
	EXPECT_EQ(reg(int(I386_CS_BASE)), 0u);
	EXPECT_EQ(reg(int(I386_CS_LIMIT)), 0xffffffffu);
	EXPECT_EQ(reg(int(I386_CS_FLAGS)), 0xc09au);
	EXPECT_EQ(s()->sreg[1].d, 1u);
	EXPECT_EQ(i386_segment_limit(s(), 0x28), 0xffffffffu);
	// past the limit: the cache stays
	set_reg(int(I386_DS), 0x0030);
	EXPECT_EQ(reg(int(I386_DS_FLAGS)), 0x92u);
	EXPECT_EQ(i386_segment_base(s(), 0x30), 0u);
}

// IRETD in protected mode from a flat 32-bit monitor: an EFLAGS image with
// VM set enters a virtual-8086 task, CS at selector x 16 as 16-bit code;
// with VM clear CS is the GDT's descriptor. The target, at linear 1010h
// both ways, runs "mov al, 34h / hlt".
TEST_F(i386_test, IretdLoadsCsByTheNewVmFlag)
{
	const struct
	{
		uint32_t eflags, selector, eip, base, limit, flags, d;
	} rows[] = {
		{ 0x00020002, 0x0100, 0x0010, 0x1000, 0xffff, 0x9a, 0 },
		{ 0x00000002, 0x0008, 0x1010, 0, 0xffffffff, 0xc09a, 1 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.eflags);
		char monitor[160];
		std::snprintf(monitor, sizeof(monitor),
		              "bits 32\npush dword 0x%x\npush dword 0x%x\npush dword 0x%x\niretd\n", row.eflags,
		              row.selector, row.eip);
		start(i386_core);
		ASSERT_TRUE(load_asm("mov al, 0x34\nhlt", 0x1010));
		ASSERT_TRUE(load_asm(monitor, CODE));
		protected_mode_with_gate13();
		set_reg(int(I386_CS), 0x08);
		set_reg(int(I386_EIP), CODE);
		ASSERT_EQ(s()->sreg[1].d, 1u);
		for (int i = 0; i < 6; i++)
			step();
		EXPECT_EQ(reg(int(I386_CS)), row.selector);
		EXPECT_EQ(reg(int(I386_CS_BASE)), row.base);
		EXPECT_EQ(reg(int(I386_CS_LIMIT)), row.limit);
		EXPECT_EQ(reg(int(I386_CS_FLAGS)), row.flags);
		EXPECT_EQ(s()->sreg[1].d, row.d);
		EXPECT_EQ(i386_get_eflags(s()) & 0x20000, row.eflags & 0x20000);
		EXPECT_EQ(reg(int(I386_AL)), 0x34u);
		EXPECT_EQ(reg(int(I386_PC)), 0x1013u);
	}
}

/* ----- the loop, prefixes and variants ----- */

TEST_F(i386_test, PrefixesAccumulateWithinOneStep)
{
	start(i386_core);
	load(CODE, { 0x66, 0x66, 0x90 });
	step();
	EXPECT_EQ(reg(int(I386_PC)), CODE + 3u);
	EXPECT_EQ(s()->operand_size, 0u);
	// the later segment prefix wins: 26 2E 8B 07 reads CS:[BX]
	start(i386_core);
	load(CODE, { 0x26, 0x2e, 0x8b, 0x07 });
	set_reg(int(I386_CS), 0x0100);
	set_reg(int(I386_CS_BASE), 0x1000);
	set_reg(int(I386_EIP), CODE - 0x1000 + 0x1000);
	load(0x1000 + CODE, { 0x26, 0x2e, 0x8b, 0x07 });
	set_reg(int(I386_EBX), 0x40);
	load(0x1040, { 0x34, 0x12 });
	step();
	EXPECT_EQ(reg(int(I386_AX)), 0x1234u);
}

TEST_F(i386_test, CpuidByVariant)
{
	// I386 and I486: vector 6 at 0000:0700; the others answer
	for (const cpu_test_core *c : all_cores)
	{
		start(*c);
		load(CODE, { 0x0f, 0xa2 });
		load(6 * 4, { 0x00, 0x07, 0x00, 0x00 });
		load(0x700, { 0xf4 });   // HLT in the handler
		set_reg(int(I386_EAX), 0);
		step();
		// the delivery takes the rest of the slice: the handler's HLT is next
		if (c == &i386_core || c == &i486_core)
			EXPECT_EQ(reg(int(I386_PC)), 0x700u) << c->assembler;
		else
			EXPECT_EQ(reg(int(I386_PC)), CODE + 2u);
		shutdown();
	}
	start(pentium_core);
	load(CODE, { 0x0f, 0xa2 });
	set_reg(int(I386_EAX), 0);
	step();
	EXPECT_EQ(reg(int(I386_EAX)), 1u);
	EXPECT_EQ(reg(int(I386_EBX)), 0x756e6547u);
	EXPECT_EQ(reg(int(I386_EDX)), 0x49656e69u);
	EXPECT_EQ(reg(int(I386_ECX)), 0x6c65746eu);
}

TEST_F(i386_test, SliceOverrunIsReturnedAndCounted)
{
	// 30 NOPs of 3 cycles leave 10, then MUL r/m32 from memory takes 44
	std::string source;
	for (int i = 0; i < 30; i++)
		source += "nop\n";
	source += "mul dword [0x100]\nnop\n";
	start(i386_core, source);
	const uint64_t before = s()->tsc;
	EXPECT_EQ(execute(100), 134);
	EXPECT_EQ(s()->tsc - before, 134u);
	// a halted core spends the slice
	start(i386_core, "hlt");
	step();
	EXPECT_EQ(execute(500), 500);
}

TEST_F(i386_test, InterruptsInRealMode)
{
	// INT 21h clears IF and TF; an invalid opcode leaves IF
	start(i386_core, "sti\nint 0x21");
	load(0x21 * 4, { 0x00, 0x07, 0x00, 0x00 });
		load(0x700, { 0xf4 });   // HLT in the handler
	step();
	step();
	EXPECT_EQ(reg(int(I386_PC)), 0x701u);
	EXPECT_EQ(i386_get_eflags(s()) & 0x200, 0u);
	start(i386_core, "sti\nud2");
	load(6 * 4, { 0x00, 0x07, 0x00, 0x00 });
		load(0x700, { 0xf4 });   // HLT in the handler
	step();
	step();
	EXPECT_EQ(reg(int(I386_PC)), 0x701u);
	EXPECT_NE(i386_get_eflags(s()) & 0x200, 0u);
	// the maskable line with IF set: 2 cycles and the handler's first instruction
	start(i386_core, "sti\nnop");
	load(0x40 * 4, { 0x00, 0x07, 0x00, 0x00 });
	load(0x700, { 0x90 });
	step();
	set_irq_vector(0x40);
	assert_irq();
	step();
	EXPECT_EQ(reg(int(I386_PC)), 0x701u);
	// the NMI enters 2 at once, even with IF clear
	start(i386_core, "cli");
	load(2 * 4, { 0x00, 0x08, 0x00, 0x00 });
	step();
	assert_nmi();
	EXPECT_EQ(reg(int(I386_PC)), 0x800u);
}

/* ----- instructions as tables of cases ----- */

TEST_F(i386_test, InstructionCases)
{
	run_cases({
		cpu_case("DAA of FAh gives 60h with CF").source("daa").reg("EAX", 0xfa).reg("EFL", 2)
			.expect_reg("AL", 0x60).expect_reg("EFL", 0x17),
		cpu_case("ADC EAX of FFFFFFFF + 0 + 1").source("adc eax, 0").reg("EAX", 0xffffffff).reg("EFL", 3)
			.expect_reg("EAX", 0).expect_reg("EFL", 0x57),
		cpu_case("SBB of 0 - FFFFFFFF - 1").source("sbb eax, ebx").reg("EAX", 0).reg("EBX", 0xffffffff).reg("EFL", 3)
			.expect_reg("EAX", 0).expect_reg("EFL", 0x57),
		cpu_case("a taken JZ rel8 at EIP FFFEh by +4 does not wrap").code({ 0x90 }).mem(0xfffe, { 0x74, 0x04 })
			.reg("PC", 0xfffe).reg("EFL", 0x42).expect_reg("EIP", 0x00010004),
		cpu_case("CL 32 shifts nothing").source("shl eax, cl").reg("EAX", 1).reg("ECX", 32).reg("EFL", 2)
			.expect_reg("EAX", 1).expect_reg("EFL", 2),
		cpu_case("CL 33 shifts one, OF included").source("shl eax, cl").reg("EAX", 0x40000000).reg("ECX", 33)
			.reg("EFL", 2).expect_reg("EAX", 0x80000000).expect_reg("EFL", 0x886),
		cpu_case("SHLD AX,BX,16 sets AX to BX").source("shld ax, bx, 16").reg("EAX", 0x1234).reg("EBX", 0xabcd)
			.expect_reg("EAX", 0xabcd),
		cpu_case("BT with a memory base and offset 35 tests bit 3 of that dword").source("bt [0x100], ecx")
			.reg("ECX", 35).mem(0x100, { 0x08 }).reg("EFL", 2).expect_reg("EFL", 3),
		cpu_case("SHLD by a count past 31 changes nothing").code({ 0x0f, 0xa4, 0xd8, 0x21 }).reg("EAX", 0x1234)
			.reg("EBX", 0xabcd).reg("EFL", 2).expect_reg("EAX", 0x1234).expect_reg("EFL", 2),
		cpu_case("16-bit SHLD by 20 rotates the source").code({ 0x0f, 0xa4, 0xd8, 0x14 }).reg("EAX", 0x1234)
			.reg("EBX", 0xabcd).expect_reg("EAX", 0xbcda),
		cpu_case("SHR by 2 leaves OF").source("shr eax, 2").reg("EAX", 0x80000000).reg("EFL", 0x802)
			.expect_reg("EAX", 0x20000000).expect_reg("EFL", 0x806),
		cpu_case("F3 2E A4 moves through CS").code({ 0xf3, 0x2e, 0xa4 }).reg("ECX", 1).reg("ESI", 0x40)
			.reg("EDI", 0x80).mem(0x40, { 0x77 }).expect_mem(0x80, { 0x77 }).expect_reg("ECX", 0),
		cpu_case("REP before a non-string opcode runs it once").code({ 0xf3, 0x40 }).reg("EAX", 1).reg("ECX", 5)
			.expect_reg("EAX", 2).expect_reg("ECX", 5),
		cpu_case("PAUSE").code({ 0xf3, 0x90 }).expect_reg("PC", CODE + 2),
		cpu_case("16-bit LGDT").code({ 0x0f, 0x01, 0x16, 0x00, 0x01 }).mem(0x100, { 0xff, 0x00, 0x78, 0x56, 0x34, 0x12 })
			.expect_reg("GDTRLIMIT", 0xff).expect_reg("GDTRBASE", 0x00345678),
		cpu_case("32-bit LGDT").code({ 0x66, 0x0f, 0x01, 0x16, 0x00, 0x01 }).mem(0x100, { 0xff, 0x00, 0x78, 0x56, 0x34, 0x12 })
			.expect_reg("GDTRLIMIT", 0xff).expect_reg("GDTRBASE", 0x12345678),
		cpu_case("32-bit SMSW of a register").code({ 0x66, 0x0f, 0x01, 0xe0 }).expect_reg("EAX", 0x7ffffff0),
		cpu_case("POPA on a 32-bit stack wraps SP for the last pops").source("popa").reg("ESP", 0x0001fff8)
			.expect_reg("ESP", 0x00010008),
	});
}

// The products change CF and OF only; TEST r/m, imm clears AF where the
// other TEST forms leave it; a bit scan charges its step for each clear bit
// passed and clears the destination of a zero source (cycles of the I386 in
// real mode: BSF 11 + 3 a step, BSR 9 + 3 a step).
TEST_F(i386_test, ProductAndTestFlagsAndBitScans)
{
	run_cases({
		cpu_case("TEST AL, 0 leaves AF").source("test al, 0").reg("EFL", 0x12).expect_reg("EFL", 0x56),
		cpu_case("TEST byte [mem], 0 clears AF").source("test byte [0x100], 0").reg("EFL", 0x12)
			.expect_reg("EFL", 0x46),
		cpu_case("TEST word [mem], imm16 clears AF").source("test word [0x100], 1").mem(0x100, { 1, 0 })
			.reg("EFL", 0x12).expect_reg("EFL", 0x02),
		cpu_case("MUL BL of 10h by 10h sets CF and OF only").source("mul bl").reg("EAX", 0x10).reg("EBX", 0x10)
			.reg("EFL", 2).expect_reg("EAX", 0x100).expect_reg("EFL", 0x803),
		cpu_case("MUL leaves SF, ZF and PF as they were").source("mul bx").reg("EAX", 0x8000).reg("EBX", 1)
			.reg("EFL", 0x46).expect_reg("EAX", 0x8000).expect_reg("EFL", 0x46),
		cpu_case("IMUL BL of -1 by 1 leaves SF and PF").source("imul bl").reg("EAX", 0xff).reg("EBX", 1)
			.reg("EFL", 2).expect_reg("EAX", 0xffff).expect_reg("EFL", 2),
		cpu_case("BSF of 0 clears the destination").source("bsf cx, ax").reg("EAX", 0).reg("ECX", 0x1234)
			.reg("EFL", 2).expect_reg("ECX", 0).expect_reg("EFL", 0x42).cycles(11),
		cpu_case("BSF of bit 0 takes no step").source("bsf cx, ax").reg("EAX", 1).expect_reg("ECX", 0).cycles(11),
		cpu_case("BSF of bit 4 passes four clear bits").source("bsf cx, ax").reg("EAX", 0x10).expect_reg("ECX", 4)
			.cycles(11 + 4 * 3),
		cpu_case("BSR of bit 15 takes no step").source("bsr cx, ax").reg("EAX", 0x8000).expect_reg("ECX", 15)
			.cycles(9),
		cpu_case("BSR of 0100h passes seven clear bits").source("bsr cx, ax").reg("EAX", 0x100).expect_reg("ECX", 8)
			.cycles(9 + 7 * 3),
		cpu_case("BSR of 0 clears the destination").source("bsr cx, ax").reg("EAX", 0).reg("ECX", 0xffff)
			.expect_reg("ECX", 0).cycles(9),
	});
}

// A bit scan whose source faults changes neither its destination nor the
// flags the exception frame holds.
TEST_F(i386_test, BitScanOfAnAbsentPageLeavesDestinationAndFlags)
{
	start(i386_core, "bsf cx, [0x2010]");
	load(14 * 4, { 0x00, 0x07, 0x00, 0x00 });
	load(0x700, { 0xf4 });
	identity_paging();
	poke32(0x11008, 0);   // linear page 2 absent
	set_reg(int(I386_ECX), 0x1234);
	set_reg("EFL", 2);
	step();
	EXPECT_EQ(reg(int(I386_PC)) & ~1u, 0x700u);
	EXPECT_EQ(reg(int(I386_ECX)), 0x1234u);
	// the frame: IP, CS, FLAGS from 7FFAh
	EXPECT_EQ(peek(0x7ffe) & 0x40, 0);
}

// A memory operand shifted by a count of 0 is still written back: the
// access walks the page tables as the count-1 rotate does.
TEST_F(i386_test, ShiftOfMemoryByZeroIsWrittenBack)
{
	uint64_t walks[2];
	for (uint8_t count = 0; count < 2; count++)
	{
		start(i386_core);
		load(CODE, { 0xc1, 0x06, 0x00, 0x20, count });   // ROL word [2000h], count
		poke32(0x2000, 0x8001);
		set_reg("EFL", 2);
		identity_paging();
		const uint64_t before = s()->walks;
		step();
		walks[count] = s()->walks - before;
		EXPECT_EQ(dword_at(0x2000), count == 0 ? 0x8001u : 0x0003u);
		EXPECT_EQ(reg(int(I386_PC)), CODE + 5);
	}
	EXPECT_EQ(walks[0], walks[1]);
}

TEST_F(i386_test, JmpShortIn16BitSegmentDoesNotWrap)
{
	start(i386_core);
	load(0, { 0xeb, 0xfc });
	set_reg("PC", 0);
	step();
	EXPECT_EQ(reg(int(I386_EIP)), 0xfffffffeu);
	start(i386_core);
	load(0, { 0xe9, 0xfc, 0xff });
	set_reg("PC", 0);
	step();
	EXPECT_EQ(reg(int(I386_EIP)), 0xffffu);
}

TEST_F(i386_test, RepeatedMoveOutOfCyclesResumesAtItsFirstPrefix)
{
	start(i386_core);
	load(CODE, { 0x26, 0xf3, 0xa4 });
	set_reg(int(I386_ECX), 1000);
	execute(50);
	EXPECT_EQ(reg(int(I386_PC)), CODE);
	EXPECT_GT(reg(int(I386_ECX)), 0u);
	EXPECT_LT(reg(int(I386_ECX)), 1000u);
}

// A repetition charges its class's start cycles once and adjusts each
// element's entry (moves give 4 back, compares 1, loads take 1 more), each
// element costing at least a cycle; the prefixes after REP cost nothing. A
// slice of exactly that many cycles completes it.
TEST_F(i386_test, RepeatedStringCyclesByClass)
{
	struct rep_case
	{
		const cpu_test_core *core;
		std::vector<uint8_t> code;
		uint32_t count;
		int32_t cycles;   // real mode
	};
	const rep_case cases[] = {
		{ &i386_core, { 0xf3, 0xa4 }, 3, 8 + 3 * (8 - 4) },          // REP MOVSB
		{ &i386_core, { 0xf3, 0xaa }, 3, 5 + 3 * 5 },                // REP STOSB
		{ &i386_core, { 0xf3, 0xac }, 3, 5 + 3 * (5 + 1) },          // REP LODSB
		{ &i386_core, { 0xf3, 0xa6 }, 3, 5 + 3 * (10 - 1) },         // REPE CMPSB over equal bytes
		{ &i386_core, { 0xf3, 0xae }, 3, 5 + 3 * 8 },                // REPE SCASB of zeros with AL 0
		{ &i386_core, { 0xf3, 0x6c }, 2, 8 + 2 * (15 - 4) },         // REP INSB
		{ &i386_core, { 0xf3, 0x2e, 0xa4 }, 1, 8 + (8 - 4) },        // the CS: after REP is free
		{ &pentium_core, { 0xf3, 0xa4 }, 3, 8 + 3 * 1 },             // 4 - 4 per element, kept at 1
	};
	for (const rep_case &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << int(c.code.back()) << " on " << (c.core == &i386_core ? "I386" : "PENTIUM"));
		start(*c.core);
		load(CODE, c.code);
		set_reg(int(I386_ECX), c.count);
		set_reg(int(I386_ESI), 0x2000);
		set_reg(int(I386_EDI), 0x3000);
		EXPECT_EQ(execute(c.cycles), c.cycles);
		EXPECT_EQ(reg(int(I386_ECX)), 0u);
		EXPECT_EQ(reg(int(I386_PC)), CODE + c.code.size());
	}

	// out of cycles: the start charge is given back and taken again at each
	// resumption (42 cycles after the start, 4 an element: 11 elements, then
	// one per resumption)
	start(i386_core);
	load(CODE, { 0xf3, 0xa4 });
	set_reg(int(I386_ECX), 1000);
	EXPECT_EQ(execute(50), 52);
	EXPECT_EQ(reg(int(I386_ECX)), 987u);
	EXPECT_EQ(reg(int(I386_PC)), CODE);
}

TEST_F(i386_test, XaddOnThe486)
{
	start(i486_core, "xadd al, bl");
	set_reg(int(I386_EAX), 0xf0);
	set_reg(int(I386_EBX), 0x20);
	EXPECT_EQ(step(), 3);
	EXPECT_EQ(reg(int(I386_AL)), 0x10u);
	EXPECT_EQ(reg(int(I386_BL)), 0xf0u);
	// the I386 has no XADD
	start(i386_core, "xadd al, bl");
	load(6 * 4, { 0x00, 0x07, 0x00, 0x00 });
		load(0x700, { 0xf4 });   // HLT in the handler
	step();
	EXPECT_EQ(reg(int(I386_PC)), 0x700u) << "vector 6 entered";
}

TEST_F(i386_test, Cmpxchg8bBothWays)
{
	start(pentium_core, "cmpxchg8b [0x100]");
	load(0x100, { 1, 0, 0, 0, 2, 0, 0, 0 });
	set_reg(int(I386_EAX), 1);
	set_reg(int(I386_EDX), 2);
	set_reg(int(I386_EBX), 0x33);
	set_reg(int(I386_ECX), 0x44);
	step();
	EXPECT_EQ(dword_at(0x100), 0x33u);
	EXPECT_EQ(dword_at(0x104), 0x44u);
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(reg(int(I386_EAX)), 0x33u);
	EXPECT_EQ(reg(int(I386_EDX)), 0x44u);
	EXPECT_EQ(i386_get_eflags(s()) & 0x40, 0u);
}

/* ----- the faults mended ----- */

TEST_F(i386_test, GuestFaultsRaiseWhatTheChipRaises)
{
	const std::vector<std::vector<uint8_t>> undefined = {
		{ 0x0f, 0x0b },         // UD2
		{ 0x8d, 0xc0 },         // LEA of a register
		{ 0xc4, 0xc0 },         // LES of a register
		{ 0x0f, 0x20, 0xe8 },   // MOV EAX,CR5
		{ 0x8c, 0xf0 },         // MOV AX,sreg 6
		{ 0x8e, 0xf8 },         // MOV sreg 7,AX
		{ 0x0f, 0x02, 0xc0 },   // LAR in real mode
		{ 0x0f, 0xaa },         // RSM outside system-management mode
		{ 0x0f, 0xba, 0xc0, 0x01 },               // 0F BA /0
		{ 0x0f, 0xba, 0x1e, 0x00, 0x01, 0x01 },   // 0F BA /3 of memory
	};
	for (size_t c = 0; c < std::size(all_cores); c++)
		for (const auto &code : undefined)
		{
			start(*all_cores[c]);
			load(CODE, code);
			load(6 * 4, { 0x00, 0x07, 0x00, 0x00 });
			load(0x700, { 0xf4 });   // HLT in the handler
			step();
			EXPECT_EQ(reg(int(I386_PC)), 0x700u) << int(code[1]) << " on core " << c;
			EXPECT_EQ(peek(0x7ffa) | peek(0x7ffb) << 8, int(CODE));
			shutdown();
		}
}

// A zero-filled vector table points #UD at 0000:0000, where the faulting
// UD2 itself lies: each delivery costs its cycles (those of INT n), so the
// slice ends after its share of deliveries on every variant; the stack
// keeps to its own segment. Run in a child bounded by an alarm, as the
// core without the charge never returns.
TEST_F(i386_test, AFaultWhoseHandlerIsItselfStillEndsTheSlice)
{
	for (size_t c = 0; c < std::size(all_cores); c++)
	{
		SCOPED_TRACE(c);
		start(*all_cores[c]);
		for (uint32_t a = 0; a < 0x400; a++)
			poke(a, 0);
		load(0, { 0x0f, 0x0b });
		set_reg("SS", 0x2000);
		set_reg("PC", 0);
		const int cost = cycles_real_int();
		EXPECT_EXIT(
		    {
			    alarm(20);
			    const int32_t used = execute(cost * 10);
			    const uint32_t deliveries = (0x8000 - uint32_t(reg(int(I386_ESP)) & 0xffff)) / 6;
			    std::exit(used >= cost * 10 && used < cost * 11 && deliveries == 10 && reg(int(I386_PC)) == 0 ? 0 : 1);
		    },
		    ::testing::ExitedWithCode(0), "");
		shutdown();
	}
}

TEST_F(i386_test, ProtectedModeFaultsGoThroughTheIdt)
{
	// a vector past the IDT limit becomes a general-protection fault
	start(i386_core, "int 0x40");
	protected_mode_with_gate13();
	step();
	EXPECT_EQ(reg(int(I386_EIP)), 0x900u);
	EXPECT_EQ(reg(int(I386_CS)), 8u);
	// the error code names the vector in the IDT
	EXPECT_EQ(dword_at(0x8000 - 16), 0x40u * 8 + 2);
	// a far call to a system descriptor (a call gate at 10h) faults too, naming it
	start(i386_core);
	load(CODE, { 0x9a, 0x00, 0x00, 0x10, 0x00 });
	protected_mode_with_gate13();
	poke32(0x3010, 0x00080000);
	poke32(0x3014, 0x0000ec00);
	s()->gdtr.limit = 0x17;
	step();
	EXPECT_EQ(reg(int(I386_EIP)), 0x900u);
	EXPECT_EQ(dword_at(0x8000 - 16), 0x10u);
	EXPECT_EQ(dword_at(0x8000 - 12), CODE);
}

/* ----- divisions ----- */

// A zero divisor or a quotient that does not fit enters vector 0 with the
// registers and flags as they were, the return address at the division's
// first prefix.
TEST_F(i386_test, DivideErrorsEnterVectorZeroAtTheDivision)
{
	struct division
	{
		const char *source;
		std::vector<std::pair<const char *, uint64_t>> regs;
	};
	const division errors[] = {
		{ "div cl", { { "EAX", 5 }, { "ECX", 0 } } },
		{ "div bl", { { "EAX", 0x1000 }, { "EBX", 0x10 } } },
		{ "idiv bl", { { "EAX", 0xff38 }, { "EBX", 1 } } },
		{ "div cx", { { "EDX", 1 }, { "EAX", 0 }, { "ECX", 1 } } },
		{ "idiv cx", { { "EDX", 0x8000 }, { "EAX", 0 }, { "ECX", 0xffff } } },
		{ "div ecx", { { "EAX", 5 }, { "ECX", 0 } } },
		{ "idiv ecx", { { "EDX", 0x80000000 }, { "EAX", 0 }, { "ECX", 0xffffffff } } },
		{ "es div dword [0x100]", { { "EDX", 2 }, { "EAX", 0 } } },
	};
	for (const cpu_test_core *c : all_cores)
		for (const division &d : errors)
		{
			SCOPED_TRACE(testing::Message() << d.source << " on " << c->clock << " " << (c - all_cores[0]));
			start(*c, d.source);
			real_mode_vectors();
			load(0x100, { 1, 0, 0, 0 });
			for (const auto &r : d.regs)
				set_reg(r.first, r.second);
			i386_set_eflags(s(), 0x8d7);
			const uint64_t eax = reg(int(I386_EAX)), edx = reg(int(I386_EDX));
			step();
			EXPECT_EQ(entered(), 0);
			EXPECT_EQ(peek(0x7ffa) | peek(0x7ffb) << 8, int(CODE));
			EXPECT_EQ(peek(0x7ffe) | peek(0x7fff) << 8, 0x8d7);
			EXPECT_EQ(reg(int(I386_EAX)), eax);
			EXPECT_EQ(reg(int(I386_EDX)), edx);
			shutdown();
		}
}

// A stored 8- or 16-bit quotient sets CF, except on the MediaGX; the
// 32-bit forms leave it.
TEST_F(i386_test, StoredQuotientsAndTheCarry)
{
	for (const cpu_test_core *c : all_cores)
	{
		const bool mediagx = c == &mediagx_core;
		start(*c, "div cx\nidiv bl\ndiv ecx");
		set_reg(int(I386_EDX), 1);
		set_reg(int(I386_EAX), 0);
		set_reg(int(I386_ECX), 2);
		i386_set_eflags(s(), 2);
		step();
		EXPECT_EQ(reg(int(I386_EAX)), 0x8000u);
		EXPECT_EQ(reg(int(I386_EDX)), 0u);
		EXPECT_EQ(i386_get_eflags(s()) & 1, mediagx ? 0u : 1u);
		set_reg(int(I386_EAX), 0x0080);
		set_reg(int(I386_EBX), 0xff);
		i386_set_eflags(s(), 2);
		step();
		EXPECT_EQ(reg(int(I386_AX)), 0x0080u);
		EXPECT_EQ(i386_get_eflags(s()) & 1, mediagx ? 0u : 1u);
		set_reg(int(I386_EDX), 0);
		set_reg(int(I386_EAX), 7);
		i386_set_eflags(s(), 2);
		step();
		EXPECT_EQ(reg(int(I386_EAX)), 3u);
		EXPECT_EQ(reg(int(I386_EDX)), 1u);
		EXPECT_EQ(i386_get_eflags(s()) & 1, 0u);
		shutdown();
	}
}

/* ----- faults while entering an interrupt ----- */

int shutdowns = 0;
running_device *shut_device = nullptr;
void count_shutdown(running_device *device)
{
	shutdowns++;
	shut_device = device;
}

// In real mode too a vector past the table's limit raises 13 at the INT; 13
// past it gives the double fault, and 8 past it shuts the core down: it
// runs nothing until the NMI or RESET and tells the machine once.
TEST_F(i386_test, VectorsPastTheLimitInRealMode)
{
	struct limit_case
	{
		uint16_t limit;
		int      entered;   // -1: shut down
	};
	const limit_case cases[] = { { 0x3ff, 0x21 }, { 14 * 4 - 1, 13 }, { 9 * 4 - 1, 8 }, { 0, -1 } };
	for (const limit_case &l : cases)
	{
		SCOPED_TRACE(l.limit);
		shutdowns = 0;
		start(i386_core, "lidt [0x100]\nint 0x21\nnop");
		i386_set_shutdown_callback(cpu, count_shutdown);
		real_mode_vectors();
		load(0x100, { uint8_t(l.limit), uint8_t(l.limit >> 8), 0, 0, 0, 0 });
		step();
		step();
		if (l.entered >= 0)
		{
			EXPECT_EQ(entered(), l.entered);
			// one frame, its return address the INT's own for a fault
			EXPECT_EQ(reg(int(I386_ESP)), 0x7ffau);
			EXPECT_EQ(peek(0x7ffa) | peek(0x7ffb) << 8, int(CODE + (l.entered == 0x21 ? 7 : 5)));
			EXPECT_EQ(shutdowns, 0);
			continue;
		}
		EXPECT_EQ(shutdowns, 1);
		EXPECT_EQ(shut_device, cpu);
		EXPECT_EQ(reg(int(I386_PC)), CODE + 5u);
		EXPECT_EQ(reg(int(I386_ESP)), 0x8000u);
		EXPECT_EQ(execute(1000), 1000);
		EXPECT_EQ(execute(1000), 1000);
		EXPECT_EQ(reg(int(I386_PC)), CODE + 5u);
		set_irq_vector(0x21);
		assert_irq();
		EXPECT_EQ(execute(1000), 1000);
		EXPECT_EQ(reg(int(I386_PC)), CODE + 5u);
		size_t lines = 0;
		for (const std::string &line : logged())
			lines += line.find("shutdown") != std::string::npos ? 1 : 0;
		EXPECT_EQ(lines, 1u);
		EXPECT_EQ(shutdowns, 1);
		// the NMI ends it
		clear_irq();
		s()->idtr.limit = 0x3ff;
		assert_nmi();
		EXPECT_EQ(entered(), 2);
		EXPECT_EQ(s()->shutdown, 0u);
		// so does RESET; the machine's routine stays
		s()->idtr.limit = 0;
		clear_nmi();
		assert_nmi();
		EXPECT_EQ(s()->shutdown, 1u);
		EXPECT_EQ(shutdowns, 2);
		device_call_reset(cpu);
		EXPECT_EQ(s()->shutdown, 0u);
		EXPECT_EQ(reg(int(I386_PC)), 0xfffffff0u);
		EXPECT_EQ(s()->shutdown_callback, count_shutdown);
	}
}

// A maskable interrupt past the limit raises 13 with the address of the
// instruction it came before.
TEST_F(i386_test, InterruptRequestPastTheLimit)
{
	start(i386_core, "sti\nnop\nnop");
	real_mode_vectors();
	s()->idtr.limit = 14 * 4 - 1;
	step();
	const uint64_t next = reg(int(I386_PC));
	set_irq_vector(0x40);
	assert_irq();
	step();
	EXPECT_EQ(entered(), 13);
	EXPECT_EQ(peek(0x7ffa) | peek(0x7ffb) << 8, int(next));
}

// Protected mode, by the classes of the two faults: contributory then
// contributory, or a page fault then a page fault, give the double fault
// with error code 0; a page fault while a contributory or benign exception
// is entered is delivered in its place; a fault entering the double fault
// shuts the core down.
TEST_F(i386_test, FaultsWhileEnteringInProtectedMode)
{
	struct entry_case
	{
		const char *source;
		uint32_t idt;         // gates 0-15 there
		int      gates;
		uint32_t absent;      // a linear page not present
		int      entered;     // -1: shut down
		uint32_t cr2;
	};
	const entry_case cases[] = {
		// 40h and 13 past the limit
		{ "int 0x40", 0x4000, 9, 0, 8, 0 },
		// the access faults, then gate 14 on the absent page
		{ "mov eax, [0x9010]", 0x5000 - 14 * 8, 16, 0x5000, 8, 0x5000 },
		// gates 0-6 on the absent page, 7 up present
		{ "div ecx", 0x5000 - 7 * 8, 16, 0x4000, 14, 0x5000 - 7 * 8 },
		{ "ud2", 0x5000 - 7 * 8, 16, 0x4000, 14, 0x5000 - 8 },
		// the stack absent: every frame faults
		{ "int3", 0x4000, 16, 0x7000, -1, 0x7ffc },
	};
	for (const entry_case &e : cases)
	{
		SCOPED_TRACE(e.source);
		shutdowns = 0;
		start(i386_core, e.source);
		i386_set_shutdown_callback(cpu, count_shutdown);
		protected_mode_with_gates(e.idt, e.gates);
		identity_paging();
		poke32(0x11000 + 9 * 4, 0);
		if (e.absent != 0)
			poke32(0x11000 + (e.absent >> 12) * 4, 0);
		set_reg(int(I386_ECX), 0);
		step();
		EXPECT_EQ(s()->cr[2], e.cr2);
		if (e.entered < 0)
		{
			EXPECT_EQ(shutdowns, 1);
			EXPECT_EQ(reg(int(I386_ESP)), 0x8000u);
			EXPECT_EQ(execute(500), 500);
			continue;
		}
		EXPECT_EQ(entered(), e.entered);
		EXPECT_EQ(shutdowns, 0);
		// one 32-bit frame with its error code, at the faulting instruction
		EXPECT_EQ(reg(int(I386_ESP)), 0x8000u - 16);
		EXPECT_EQ(dword_at(0x8000 - 16), 0u);
		EXPECT_EQ(dword_at(0x8000 - 12), CODE);
	}
}

TEST_F(i386_test, LslAndLmswInProtectedMode)
{
	// LSL of the flat descriptor, then of a selector past the GDT: 0 with ZF set
	start(i386_core);
	load(CODE, { 0x0f, 0x03, 0xc1, 0x0f, 0x03, 0xd3 });   // lsl eax, cx / lsl edx, bx
	protected_mode_with_gate13();
	set_reg(int(I386_ECX), 0x08);
	set_reg(int(I386_EBX), 0x40);
	set_reg(int(I386_EDX), 0x1234);
	step();
	EXPECT_EQ(reg(int(I386_AX)), 0xffffu);
	step();
	EXPECT_EQ(reg(int(I386_DX)), 0u);
	EXPECT_NE(i386_get_eflags(s()) & 0x40, 0u);
	// LMSW of 0 leaves protected mode
	start(i386_core, "xor ax, ax\nlmsw ax");
	protected_mode_with_gate13();
	step();
	step();
	EXPECT_EQ(s()->cr[0] & 1, 0u);
}

/* ----- the debugger ----- */

// x86run under the debugger on the protected-mode program: segbase of the
// code segment after the start-up jump, the translation of the remapped
// page once paging is on, a step over the far CALL; the transcript equals
// its golden text.
TEST(i386_debugger, SegmentBaseAPagedAddressAndAFarCall)
{
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_X86_16, program_source("protected.asm"), 0x100, program);
	temp_dir dir;
	std::ofstream(dir / "prog.bin", std::ios::binary)
		.write(reinterpret_cast<const char *>(program.bytes.data()), std::streamsize(program.bytes.size()));
	char script[256];
	std::snprintf(script, sizeof(script),
	              "step\nprint segbase(cs)\nprint seglimit(cs)\nbpset %X\ngo\nprint segbase(cs)\nprint seglimit(cs)\n"
	              "map 300000\nmap 301000\nover\nprint eax\nprint eip\ngo\n",
	              unsigned(0x10000 + program.labels["paged"]));
	ASSERT_TRUE(dir.write("t.cmd", script));
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%X", unsigned(program.labels["pass"]));
	int status = -1;
	const std::string output = outside_tool_output("cd '" + dir.path() + "' && '" X86RUN_PATH "' -cpu i386 -pass " + pass +
	                                                   " -debug -debugscript t.cmd prog.bin </dev/null",
	                                               &status);
	EXPECT_EQ(status, 0) << output;
	const std::string transcript = golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"),
	                                           "x86run: passed after ", "<cycles and time>");
	EXPECT_EQ(transcript, golden_expect(std::string(DRUX_I386_DATA) + "/debug.out", transcript));
}

// A program whose interrupt table is empty: INT 21h raises #GP, which lies
// past the limit too, and so does the double fault; the core shuts down and
// x86run fails the run, saying why.
TEST(x86run, ReportsACoreThatShutsDown)
{
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_X86_16, "\tlidt [idtr]\n\tint 0x21\npass:\tjmp pass\nidtr:\tdw 0\n\tdd 0\n", 0x100, program);
	temp_dir dir;
	std::ofstream(dir / "prog.bin", std::ios::binary)
		.write(reinterpret_cast<const char *>(program.bytes.data()), std::streamsize(program.bytes.size()));
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%X", unsigned(program.labels["pass"]));
	for (const char *cpu : { "i386", "pentium" })
	{
		SCOPED_TRACE(cpu);
		int status = -1;
		const std::string output = outside_tool_output("'" X86RUN_PATH "' -cpu " + std::string(cpu) + " -pass " + pass +
		                                                   " '" + (dir / "prog.bin") + "' 2>&1",
		                                               &status);
		EXPECT_EQ(WEXITSTATUS(status), 1) << output;
		EXPECT_NE(output.find("x86run: failed after "), std::string::npos) << output;
		EXPECT_NE(output.find("x86run: the CPU shut down: a fault while entering the double fault\n"), std::string::npos)
		    << output;
	}
}

/* ----- the PC advance against the disassembler ----- */

bool leaves_pc(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0];
	const uint8_t reg = (op[1] >> 3) & 7;
	if ((o >= 0x70 && o <= 0x7f) || (o >= 0xe0 && o <= 0xe3) || (o >= 0xe8 && o <= 0xeb) || (o >= 0xc2 && o <= 0xc3) ||
	    (o >= 0xca && o <= 0xcf) || o == 0x9a || o == 0x9d || o == 0xf4 || o == 0x62 || o == 0xd4 || o == 0xf1 || o == 0x9b)
		return true;
	if ((o == 0xfe || o == 0xff) && reg >= 2)
		return true;
	// prefixes, the SS loads and STI run the next instruction too; the
	// escapes and the forms that are undefined enter vector 6
	if (o == 0x26 || o == 0x2e || o == 0x36 || o == 0x3e || o == 0xf0 || o == 0xf2 || o == 0xf3 || o == 0xfb ||
	    o == 0x17 || (o >= 0x63 && o <= 0x67) || o == 0x0f || o == 0x8c || o == 0x8e || ((o == 0xc4 || o == 0xc5 || o == 0x8d) && op[1] >= 0xc0))
		return true;
	return false;
}

TEST_F(i386_test, PcAdvanceMatchesDisassembledLengthIn16And32BitCode)
{
	for (int csd = 0; csd < 2; csd++)
	{
		pc_advance_plan plan;
		for (int o = 0; o < 256; o++)
			for (uint8_t m : { 0x00, 0x04, 0x06, 0x46, 0x86, 0xc1 })
				plan.opcodes.push_back({ uint8_t(o), m, 0x10, 0x00, 0x02, 0x00, 0x00, 0x00 });
		plan.filler = { 0x90 };
		plan.branches = leaves_pc;
		plan.address = CODE;
		plan.registers = { { "DS", 0 }, { "ES", 0 }, { "SS", 0 }, { "ESP", 0x8000 }, { "ECX", 2 }, { "EBX", 0x10 },
			               { "ESI", 0 }, { "EDI", 0 }, { "EBP", 0 }, { "EFL", 2 }, { "CSD", uint64_t(csd) } };
		plan.minimum = 1000;
		check_pc_advance(plan);
	}
}

} // anonymous namespace
