// The RSP recompiling core on the kit's CPU fixture, booting a system record
// with the five rsp_config callbacks, an IMEM program space and a DMEM of
// its own allocation: the
// information answers, halted slices, scalar programs as a table, the
// data-memory accessors (wrapping at 4 KB), cycle accounting, the vector
// program, code checks, cache rebuilds and the forms a guest
// can reach that have no instruction. Each runs on the portable back end and
// on the native one; a back end wrapper records the UML blocks it is given.
#include "rsptest.h"

#include "../drc/drctest.h"
#include "cputest.h"
#include "debughook.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/rsp/rspdrc.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

/* ----- the machine's side ----- */

uint32_t sp_regs[8], dp_regs[8];
std::vector<uint32_t> statuses;
std::vector<std::pair<int, uint32_t>> sp_writes, dp_writes;

uint32_t sp_reg_r(running_device *, int reg, uint32_t) { return sp_regs[reg & 7]; }
uint32_t dp_reg_r(running_device *, int reg, uint32_t) { return dp_regs[reg & 7]; }
void sp_reg_w(running_device *, int reg, uint32_t data, uint32_t) { sp_writes.push_back({ reg, data }); }
void dp_reg_w(running_device *, int reg, uint32_t data, uint32_t) { dp_writes.push_back({ reg, data }); }
// As the machine does: the bits into sr through set-info.
void sp_set_status(running_device *device, uint32_t bits)
{
	statuses.push_back(bits);
	const uint64_t sr = uint64_t(device_get_info_int(device, CPUINFO_REGISTER + RSP_SR));
	cpu_write_register(device, CPUINFO_REGISTER + RSP_SR, sr | bits);
}

const rsp_config machine_config = { dp_reg_r, dp_reg_w, sp_reg_r, sp_reg_w, sp_set_status };

// clang-format off
ADDRESS_MAP_START(rsp_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x1000, 0x1fff) AM_RAM
ADDRESS_MAP_END
TEST_CPU_SYSTEM(rspdrc, "rspdrc", rsp_get_info, 62500000, rsp_map, MCONFIG_DEVICE_CONFIG(machine_config))
// clang-format on

/* ----- a back end that records its blocks ----- */

std::vector<std::vector<drcuml_instruction>> recorded;
int aborts_left = 0; // compiled blocks to refuse as if the cache were full
const drcbe_interface *inner_backend = nullptr;

bool compiled_block(const drcuml_instruction *inst, uint32_t count)
{
	for (uint32_t i = 0; i < count; i++)
		if (inst[i].opcode == DRCUML_OP_HASH)
			return true;
	return false;
}

void recording_generate(void *state, drcuml_block *block, const drcuml_instruction *inst, uint32_t count)
{
	recorded.emplace_back(inst, inst + count);
	if (aborts_left > 0 && compiled_block(inst, count))
	{
		aborts_left--;
		drcuml_block_abort(block);
	}
	inner_backend->be_generate(state, block, inst, count);
}

drcbe_interface wrapped(const drcbe_interface *inner)
{
	drcbe_interface w = *inner;
	w.be_generate = recording_generate;
	return w;
}

struct backend
{
	const char *name;
	const drcbe_interface *be;
};
void PrintTo(const backend &b, std::ostream *out) { *out << b.name; }
const backend backends[] = { { "portable", &drcbe_portable_be_interface }, { "native", &drcbe_x64_be_interface } };

/* ----- encodings ----- */

uint32_t itype(int op, int rs, int rt, int imm)
{
	return (uint32_t(op) << 26) | (uint32_t(rs) << 21) | (uint32_t(rt) << 16) | (uint32_t(imm) & 0xffff);
}
uint32_t rtype(int fn, int rs, int rt, int rd, int sa = 0)
{
	return (uint32_t(rs) << 21) | (uint32_t(rt) << 16) | (uint32_t(rd) << 11) | (uint32_t(sa) << 6) | uint32_t(fn);
}
uint32_t regimm(int rt, int rs, int offset) { return itype(1, rs, rt, offset); }
uint32_t jtype(int op, uint32_t target) { return (uint32_t(op) << 26) | ((target >> 2) & 0x3ff); }
uint32_t cop0(int rs, int rt, int rd) { return (16u << 26) | (uint32_t(rs) << 21) | (uint32_t(rt) << 16) | (uint32_t(rd) << 11); }

enum
{
	ADDIU = 9, SLTI = 10, SLTIU = 11, ANDI = 12, ORI = 13, XORI = 14, LUI = 15, BEQ = 4, BNE = 5, BLEZ = 6, BGTZ = 7,
	LB = 32, LH = 33, LW = 35, LBU = 36, LHU = 37, SB = 40, SH = 41, SW = 43
};
enum
{
	SLL = 0, SRL = 2, SRA = 3, SLLV = 4, SRLV = 6, SRAV = 7, JR = 8, JALR = 9, ADDU = 33, SUBU = 35, AND = 36, OR = 37,
	XOR = 38, NOR = 39, SLT = 42, SLTU = 43
};
constexpr uint32_t BRK = RSP_BREAK, NOP = RSP_NOP;

/* ----- the fixture ----- */

const cpu_test_core rspdrc_core = { rsp_get_info, 62500000, 13, 32, 0, &machine_config, 0x1000, {}, ASM_MIPS1 };

class rspdrc_test : public cpu_test, public ::testing::WithParamInterface<backend>
{
protected:
	rspdrc_test() : cpu_test(rspdrc_core) {}
	void SetUp() override
	{
		if (std::string(GetParam().name) == "native")
			NATIVE_OR_SKIP();
		inner_backend = GetParam().be;
		wrapper = wrapped(inner_backend);
		drcuml_force_backend(&wrapper);
		recorded.clear();
		aborts_left = 0;
		statuses.clear();
		sp_writes.clear();
		dp_writes.clear();
		std::memset(sp_regs, 0, sizeof(sp_regs));
		std::memset(dp_regs, 0, sizeof(dp_regs));
		boot(&rspdrc_driver);
		rsp = rspdrc_get_state(cpu);
		space = program;
		dmem.reset(new uint32_t[1024]());
		rspdrc_set_options(cpu, 0);
		rspdrc_set_imem(cpu, nullptr);
		rspdrc_set_dmem(cpu, dmem_bytes());
		rspdrc_flush_cache(cpu);
	}
	void TearDown() override
	{
		shutdown();
		drcuml_force_backend(nullptr);
	}
	uint8_t *dmem_bytes() const { return reinterpret_cast<uint8_t *>(dmem.get()); }
	uint8_t mem(uint32_t a) const { return dmem_bytes()[(a & 0xfff) ^ 3]; }
	void poke(uint32_t a, uint8_t v) { dmem_bytes()[(a & 0xfff) ^ 3] = v; }

	void load(const std::vector<uint32_t> &words, uint32_t at = 0x1000)
	{
		for (size_t i = 0; i < words.size(); i++)
			memory_write_dword_32le(space, offs_t(at + 4 * i), words[i]);
	}
	void set(uint32_t code, uint64_t value) { cpu_write_register(cpu, code, value); }
	int64_t ask(uint32_t code) { return device_get_info_int(cpu, code); }
	// PC written and sr cleared through set-info, as the machine starts it.
	void start(uint32_t pc = 0x1000)
	{
		set(CPUINFO_REGISTER + RSP_PC, pc);
		set(CPUINFO_REGISTER + RSP_SR, 0);
	}
	// Runs from pc until break halts the core.
	void run(const std::vector<uint32_t> &words, int slices = 10)
	{
		load(words);
		start();
		for (int i = 0; i < slices && (rsp->sr & 3) == 0; i++)
			execute(10000);
		ASSERT_NE(rsp->sr & 3, 0u) << "no break";
	}
	std::string log() const
	{
		std::string text;
		for (const std::string &line : logged())
			text += line;
		return text;
	}
	// The last compiled block handed to the back end.
	const std::vector<drcuml_instruction> &last_compiled() const
	{
		for (size_t i = recorded.size(); i-- > 0;)
			if (compiled_block(recorded[i].data(), uint32_t(recorded[i].size())))
				return recorded[i];
		static const std::vector<drcuml_instruction> none;
		return none;
	}
	static bool uses(const std::vector<drcuml_instruction> &block, uint32_t opcode, uint64_t param0)
	{
		for (const drcuml_instruction &i : block)
			if (i.opcode == opcode && i.numparams > 0 && i.param[0].value == param0)
				return true;
		return false;
	}

	drcbe_interface wrapper{};
	rsp_state *rsp = nullptr;
	address_space *space = nullptr;
	std::unique_ptr<uint32_t[]> dmem; // an allocation of its own: an overrun is caught
};

INSTANTIATE_TEST_SUITE_P(backends, rspdrc_test, ::testing::ValuesIn(backends),
                         [](const ::testing::TestParamInfo<backend> &i) { return std::string(i.param.name); });

/* ----- the device face ----- */

TEST_P(rspdrc_test, InformationAnswersAndSetInfo)
{
	// init: halted, everything else 0; reset changes only NPC
	EXPECT_EQ(rsp->sr, 1u);
	EXPECT_EQ(rsp->pc, 0u);
	EXPECT_EQ(rsp->nextpc, 0xffffffffu);
	EXPECT_EQ(rsp->step_count, 0u);
	rsp->nextpc = 5;
	rsp->r[4] = 9;
	cpuinfo fn{};
	rsp_get_info(nullptr, cpu, CPUINFO_FCT_RESET, &fn);
	reinterpret_cast<cpu_reset_func>(fn.f)(cpu);
	EXPECT_EQ(rsp->nextpc, 0xffffffffu);
	EXPECT_EQ(rsp->r[4], 9u);

	struct int_answer
	{
		uint32_t code;
		int64_t value;
	};
	const int_answer ints[] = {
		{ DEVICE_INFO_ENDIANNESS, ENDIANNESS_LITTLE }, { 4, 32 }, { 5, 0 }, { 6, 0 }, { 8, 32 }, { 9, 0 },
		{ 10, 0 }, { 12, 0 }, { 13, 0 }, { 14, 0 }, { CPUINFO_CONTEXT_SIZE, int64_t(sizeof(rsp_state *)) },
		{ CPUINFO_INPUT_LINES, 1 }, { CPUINFO_DEFAULT_IRQ_VECTOR, 0 }, { CPUINFO_CLOCK_MULTIPLIER, 1 },
		{ CPUINFO_CLOCK_DIVIDER, 1 }, { CPUINFO_MIN_INSTRUCTION_BYTES, 4 }, { CPUINFO_MAX_INSTRUCTION_BYTES, 4 },
		{ CPUINFO_MIN_CYCLES, 1 }, { CPUINFO_MAX_CYCLES, 1 }, { CPUINFO_INPUT_STATE, 0 },
	};
	for (const int_answer &a : ints)
	{
		cpuinfo info{};
		info.i = -7;
		rsp_get_info(nullptr, cpu, a.code, &info);
		EXPECT_EQ(info.i, a.value) << std::hex << a.code;
	}
	for (uint32_t code : { 0u, 1u, 2u, 7u, 11u, 15u })
	{
		cpuinfo info{};
		info.i = -7;
		rsp_get_info(nullptr, cpu, code, &info);
		EXPECT_EQ(info.i, -7) << code << " is answered";
	}
	cpuinfo counter{};
	rsp_get_info(nullptr, cpu, CPUINFO_PTR_INSTRUCTION_COUNTER, &counter);
	EXPECT_EQ(counter.p, &rsp->icount);

	// registers through set-info and back, and their texts
	set(CPUINFO_REGISTER + RSP_PC, 0x1234);
	EXPECT_EQ(ask(CPUINFO_REGISTER + REG_GENPC), 0x1234);
	set(CPUINFO_REGISTER + REG_GENPC, 0x1ffc);
	EXPECT_EQ(rsp->pc, 0x1ffcu);
	set(CPUINFO_REGISTER + RSP_R0 + 9, 0xdeadbeef);
	set(CPUINFO_REGISTER + REG_GENSP, 0x31);
	set(CPUINFO_REGISTER + RSP_SR, 0x41);
	set(CPUINFO_REGISTER + RSP_NEXTPC, 0x1008);
	set(CPUINFO_REGISTER + RSP_STEPCNT, 1234);
	rsp->ppc = 0x1010;
	EXPECT_EQ(rsp->r[9], 0xdeadbeefu);
	EXPECT_EQ(ask(CPUINFO_REGISTER + REG_GENSP), 0x31);
	EXPECT_EQ(ask(CPUINFO_REGISTER + RSP_R31), 0x31);
	EXPECT_EQ(ask(CPUINFO_REGISTER + REG_GENPCBASE), 0x1010);
	struct text_answer
	{
		uint32_t index;
		const char *text;
	};
	const text_answer texts[] = { { RSP_PC, "PC: 00001FFC" },  { RSP_R0 + 9, "R9: DEADBEEF" },
		                          { RSP_R0 + 10, "R10: 00000000" }, { RSP_R31, "R31: 00000031" },
		                          { RSP_SR, "SR: 00000041" },   { RSP_NEXTPC, "NPC: 00001008" },
		                          { RSP_STEPCNT, "STEP: 1234" } };
	for (const text_answer &t : texts)
		EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + t.index), t.text);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "RSP");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "RSP");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_VERSION), "1.0");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), " ");
	// setting the PC leaves the cache alone; the machine's setters store
	rspdrc_set_options(cpu, RSPDRC_STRICT_VERIFY);
	EXPECT_EQ(rsp->drc->options, 1u);
	EXPECT_EQ(rsp->drc->dmem, dmem_bytes());
	EXPECT_EQ(rsp->drc->flush_pending, 1);

	// the disassembler entry reads the word at the argument bytes
	cpuinfo dasm{};
	rsp_get_info(nullptr, cpu, CPUINFO_FCT_DISASSEMBLE, &dasm);
	EXPECT_NE(dasm.f, nullptr);
	cpuinfo burn{};
	burn.f = reinterpret_cast<genf>(&sp_set_status);
	rsp_get_info(nullptr, cpu, CPUINFO_FCT_BURN, &burn);
	EXPECT_EQ(burn.f, nullptr);
}

// A halted core spends whole slices and leaves icount 0; a slice of 0 or
// less spends nothing.
TEST_P(rspdrc_test, HaltedCoreSpendsWholeSlices)
{
	load({ itype(ADDIU, 0, 1, 1), BRK });
	for (uint32_t sr : { 1u, 2u, 3u })
	{
		start();
		set(CPUINFO_REGISTER + RSP_SR, sr);
		EXPECT_EQ(execute(500), 500) << sr;
		EXPECT_EQ(rsp->icount, 0) << sr;
		EXPECT_EQ(execute(0), 0);
		EXPECT_EQ(execute(-3), 0);
		EXPECT_EQ(rsp->r[1], 0u);
	}
	// break asks the machine for status 3 and ends the slice at once
	start();
	EXPECT_EQ(execute(500), 500);
	EXPECT_EQ(rsp->r[1], 1u);
	EXPECT_EQ(statuses, std::vector<uint32_t>{ 3 });
	EXPECT_EQ(rsp->sr, 3u);
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(rsp->r[1], 1u);
}

/* ----- scalar programs ----- */

struct scalar_case
{
	const char *what;
	std::vector<uint32_t> program; // at 0x1000, ends in break
	std::vector<std::pair<int, uint32_t>> registers;
	std::vector<std::pair<int, uint32_t>> sp_written, dp_written; // by MTC0
};

// clang-format off
const scalar_case scalar_cases[] = {
	{ "immediates",
	  { itype(ADDIU, 0, 1, -2), itype(ORI, 1, 2, 0x8001), itype(LUI, 0, 3, 0x8765), itype(ANDI, 1, 4, 0xff0f),
	    itype(XORI, 1, 5, 0xffff), itype(SLTI, 1, 6, -1), itype(SLTIU, 1, 7, -1), itype(SLTI, 0, 8, 1),
	    itype(ADDIU, 0, 0, 5), BRK },
	  { { 1, 0xfffffffe }, { 2, 0xffffffff }, { 3, 0x87650000 }, { 4, 0xff0e }, { 5, 0xffff0001 }, { 6, 1 },
	    { 7, 1 }, { 8, 1 }, { 0, 0 } } },
	{ "register forms",
	  { itype(ADDIU, 0, 1, 0x7ff0), itype(LUI, 0, 2, 0x8000), rtype(ADDU, 1, 2, 3), rtype(SUBU, 1, 2, 4),
	    rtype(AND, 3, 1, 5), rtype(OR, 1, 2, 6), rtype(XOR, 3, 2, 7), rtype(NOR, 1, 2, 8), rtype(SLT, 2, 1, 9),
	    rtype(SLTU, 2, 1, 10), rtype(ADDU, 1, 1, 0), BRK },
	  { { 3, 0x80007ff0 }, { 4, 0x80007ff0 }, { 5, 0x7ff0 }, { 6, 0x80007ff0 }, { 7, 0x7ff0 }, { 8, 0x7fff800f },
	    { 9, 1 }, { 10, 0 }, { 0, 0 } } },
	{ "shifts",
	  { itype(LUI, 0, 1, 0x8421), itype(ORI, 1, 1, 0x0f0f), itype(ADDIU, 0, 2, 36), rtype(SLL, 0, 1, 3, 4),
	    rtype(SRL, 0, 1, 4, 8), rtype(SRA, 0, 1, 5, 8), rtype(SLLV, 2, 1, 6), rtype(SRLV, 2, 1, 7),
	    rtype(SRAV, 2, 1, 8), BRK },
	  { { 3, 0x4210f0f0 }, { 4, 0x0084210f }, { 5, 0xff84210f }, { 6, 0x4210f0f0 }, { 7, 0x084210f0 },
	    { 8, 0xf84210f0 } } },
	{ "bgtz on r0 is never taken, blez on r0 always",
	  { itype(BGTZ, 0, 0, 2), NOP, itype(ADDIU, 0, 1, 1), itype(BLEZ, 0, 0, 2), itype(ADDIU, 0, 2, 2),
	    itype(ADDIU, 0, 3, 3), BRK },
	  { { 1, 1 }, { 2, 2 }, { 3, 0 } } },
	{ "bltzal on r0 does nothing, bgezal links on the taken path only",
	  { itype(ADDIU, 0, 31, 7), regimm(16, 0, 2), NOP, itype(ADDIU, 31, 1, 0), itype(ADDIU, 0, 2, -1),
	    regimm(16, 2, 2), NOP, NOP, regimm(17, 2, 2), itype(ADDIU, 31, 3, 0), NOP, BRK },
	  { { 1, 7 }, { 3, 0x101c } } },
	{ "jal links pc + 8 before its delay slot; jr reads rs before the slot",
	  { jtype(3, 0x010), rtype(ADDU, 31, 0, 1), BRK, NOP, itype(ADDIU, 0, 4, 0x1020), rtype(JR, 4, 0, 0),
	    itype(ADDIU, 0, 4, 0x1000), BRK, rtype(ADDU, 4, 0, 5), BRK },
	  { { 1, 0x1008 }, { 31, 0x1008 }, { 5, 0x1000 } } },
	{ "jalr links rd; beq and bne both ways",
	  { itype(ADDIU, 0, 4, 0x1010), rtype(JALR, 4, 0, 7), itype(ADDIU, 0, 1, 1), BRK, itype(BEQ, 1, 0, 2), NOP,
	    itype(ADDIU, 0, 2, 2), itype(BNE, 1, 0, 2), NOP, itype(ADDIU, 0, 3, 3), BRK },
	  { { 7, 0x100c }, { 2, 2 }, { 3, 0 }, { 31, 0 } } },
	{ "loads and stores",
	  { itype(ADDIU, 0, 1, 0x200), itype(LB, 1, 2, 0), itype(LBU, 1, 3, 0), itype(LH, 1, 4, 0),
	    itype(LHU, 1, 5, 0), itype(LW, 1, 6, 0), itype(SB, 1, 6, 0x10), itype(SH, 1, 6, 0x14),
	    itype(SW, 1, 6, 0x18), itype(LW, 1, 7, 0x10), itype(LW, 1, 8, 0x14), itype(LW, 1, 9, 0x18),
	    itype(LH, 1, 10, -2), BRK },
	  { { 2, 0xffffff80 }, { 3, 0x80 }, { 4, 0xffff8081 }, { 5, 0x8081 }, { 6, 0x80818283 },
	    { 7, 0x83000000 }, { 8, 0x82830000 }, { 9, 0x80818283 }, { 10, 0x7f01 } } },
	{ "cop0 moves reach the machine's registers",
	  { cop0(0, 1, 3), cop0(0, 2, 9), cop0(0, 0, 4), itype(ADDIU, 0, 5, 0x55), cop0(4, 5, 1), cop0(4, 0, 12),
	    BRK },
	  { { 1, 0x3333 }, { 2, 0x1111 } }, { { 1, 0x55 } }, { { 4, 0 } } },
};
// clang-format on

TEST_P(rspdrc_test, ScalarPrograms)
{
	for (const scalar_case &c : scalar_cases)
	{
		SCOPED_TRACE(c.what);
		SetUp();
		for (uint32_t a = 0; a < 4; a++)
			poke(0x200 + a, uint8_t(0x80 + a));
		poke(0x1fe, 0x7f);
		poke(0x1ff, 0x01);
		sp_regs[3] = 0x3333;
		dp_regs[1] = 0x1111;
		ASSERT_NO_FATAL_FAILURE(run(c.program));
		for (const auto &r : c.registers)
			EXPECT_EQ(rsp->r[r.first], r.second) << "r" << r.first;
		EXPECT_EQ(sp_writes, c.sp_written);
		EXPECT_EQ(dp_writes, c.dp_written);
	}
}

/* ----- data memory ----- */

// Words and halfwords at every alignment, big-endian, every address modulo
// 4 KB: the trailing bytes of an access at 0xFFD-0xFFF come from the start.
TEST_P(rspdrc_test, DataMemoryAccessorsWrapAt4K)
{
	struct access
	{
		const char *what;
		int opcode;
		uint32_t address;
		uint32_t expect; // the loaded value, or the stored one
	};
	const access cases[] = {
		{ "lw at 1: bytes 1-4", LW, 0x001, 0x01020304 }, { "lw at 0xffd wraps", LW, 0xffd, 0xfdfeff00 },
		{ "lw at 0xfff wraps", LW, 0xfff, 0xff000102 },  { "lw at 0x1004 wraps", LW, 0x1004, 0x04050607 },
		{ "lhu at 2", LHU, 0x002, 0x0203 },              { "lhu at 3", LHU, 0x003, 0x0304 },
		{ "lhu at 0xfff wraps", LHU, 0xfff, 0xff00 },     { "lbu at 0x1fff", LBU, 0x1fff, 0xff },
		{ "sh at 3: bytes 3 and 4", SH, 0x003, 0xa1b2 },  { "sh at 0xfff wraps", SH, 0xfff, 0xa1b2 },
		{ "sw at 0xffe wraps", SW, 0xffe, 0xa1b2c3d4 },   { "sw at 0x1001", SW, 0x1001, 0xa1b2c3d4 },
		{ "sb at 0x1fff", SB, 0x1fff, 0xa1 },
		// aligned ones, in line in the generated code
		{ "lh at 0x1ffe sign-extends", LH, 0x1ffe, 0xfffffeff }, { "lb at 0x81 sign-extends", LB, 0x81, 0xffffff81 },
		{ "sh at 0x1002", SH, 0x1002, 0xa1b2 },                  { "sw at 0xffc", SW, 0xffc, 0xa1b2c3d4 },
	};
	for (const access &c : cases)
	{
		SCOPED_TRACE(c.what);
		SetUp();
		for (uint32_t a = 0; a < 0x1000; a++)
			poke(a, uint8_t(a));
		rsp->r[1] = c.address;
		rsp->r[2] = c.expect;
		const bool store = c.opcode >= SB;
		ASSERT_NO_FATAL_FAILURE(run({ itype(c.opcode, 1, store ? 2 : 3, 0), BRK }));
		if (!store)
		{
			EXPECT_EQ(rsp->r[3], c.expect);
			continue;
		}
		// the stored bytes, big-endian, and no other byte
		const uint32_t size = c.opcode == SB ? 1 : c.opcode == SH ? 2 : 4;
		std::vector<uint8_t> want(0x1000);
		for (uint32_t a = 0; a < 0x1000; a++)
			want[a] = uint8_t(a);
		for (uint32_t k = 0; k < size; k++)
			want[(c.address + k) & 0xfff] = uint8_t(c.expect >> (8 * (size - 1 - k)));
		for (uint32_t a = 0; a < 0x1000; a++)
			ASSERT_EQ(mem(a), want[a]) << std::hex << "byte " << a;
	}
}

/* ----- the vector program ----- */

// The vector program through the core: IMEM loaded, DMEM written, PC 0 and
// sr 0 through set-info, run until break; DMEM and the flags end as worked
// out on the host.
TEST_P(rspdrc_test, VectorProgramRunsToItsResults)
{
	rsp_vector_program::load_data([&](uint32_t a, uint16_t v) {
		poke(a, uint8_t(v >> 8));
		poke(a + 1, uint8_t(v));
	});
	load(rsp_vector_program::words());
	start(0);
	EXPECT_EQ(execute(100000), 100000);
	ASSERT_EQ(rsp->sr & 3, 3u);
	EXPECT_EQ(rsp->r[3], 0x12345678u);
	rsp_vector_program::expect_results([&](uint32_t a) { return uint16_t(mem(a) << 8 | mem(a + 1)); }, *rsp);
	EXPECT_EQ(statuses, std::vector<uint32_t>{ 3 });
}

/* ----- cycles ----- */

// Cycles are deducted at branches, at the end of a sequence and after a
// scalar access outside a delay slot, which may leave with PC + 4.
TEST_P(rspdrc_test, CyclesAreDeductedWhereTheyShouldBe)
{
	// loop: addiu r1, r1, 1 / j loop / lw r2, 0(r0) in the slot / addiu r3 (never)
	load({ itype(ADDIU, 1, 1, 1), jtype(2, 0x000), itype(LW, 0, 2, 0), itype(ADDIU, 0, 3, 1), BRK });
	start();
	// 3 cycles an iteration, deducted at the jump: 11 iterations spend 33
	EXPECT_EQ(execute(30), 33);
	EXPECT_EQ(rsp->r[1], 11u);
	EXPECT_EQ(rsp->pc, 0x1000u);
	// slices of one: each ends at the jump, never inside the slot
	for (int i = 0; i < 20; i++)
		EXPECT_EQ(execute(1), 3);
	EXPECT_EQ(rsp->r[1], 31u);
	EXPECT_EQ(rsp->r[3], 0u);
	// the loop branches inside its block, without a hash lookup
	const std::vector<drcuml_instruction> &block = last_compiled();
	EXPECT_TRUE(uses(block, DRCUML_OP_JMP, 0x80001000));
	for (const drcuml_instruction &i : block)
		EXPECT_FALSE(i.opcode == DRCUML_OP_HASHJMP && i.param[1].value == 0x1000) << "a hash jump to the loop";

	// outside a slot a load deducts and leaves with the next PC
	SetUp();
	load({ itype(LW, 0, 2, 0), itype(ADDIU, 0, 1, 1), BRK });
	poke(3, 0x42);
	start();
	EXPECT_EQ(execute(0), 1);
	EXPECT_EQ(rsp->r[2], 0x42u);
	EXPECT_EQ(rsp->r[1], 0u);
	EXPECT_EQ(rsp->pc, 0x1004u);
	// lw into r0 still reads through read32
	SetUp();
	ASSERT_NO_FATAL_FAILURE(run({ itype(LW, 0, 0, 0), BRK }));
	EXPECT_TRUE(uses(last_compiled(), DRCUML_OP_CALLH, uint64_t(uintptr_t(rsp->drc->read32))));
	EXPECT_EQ(rsp->r[0], 0u);
}

// A cache overflow while compiling starts the block again with fresh
// compiler state: it deducts exactly its own cycles.
TEST_P(rspdrc_test, RestartAfterCacheOverflowCountsOnlyItsOwnCycles)
{
	const std::vector<uint32_t> loop = { itype(ADDIU, 1, 1, 1), itype(ADDIU, 2, 2, 2), jtype(2, 0x000), NOP };
	load(loop);
	start();
	aborts_left = 1;
	// 4 cycles an iteration: the eleventh takes icount below 0
	EXPECT_EQ(execute(40), 44);
	EXPECT_EQ(aborts_left, 0);
	EXPECT_EQ(rsp->r[1], 11u);
	EXPECT_EQ(rsp->r[2], 22u);
	size_t compiled = 0;
	for (const auto &b : recorded)
		compiled += compiled_block(b.data(), uint32_t(b.size())) ? 1 : 0;
	EXPECT_EQ(compiled, 2u) << "the refused block and its restart";
	EXPECT_EQ(execute(41), 44);
	EXPECT_EQ(rsp->r[1], 22u);
}

/* ----- code checks and rebuilds ----- */

// Without strict verification a changed first word of a sequence is seen
// and a changed later one is not; with it both are; a flush request
// rebuilds the cache at the next execute.
TEST_P(rspdrc_test, CodeChecksAndFlushes)
{
	for (bool strict : { false, true })
	{
		SCOPED_TRACE(strict ? "strict" : "first word");
		SetUp();
		rspdrc_set_options(cpu, strict ? RSPDRC_STRICT_VERIFY : 0);
		ASSERT_NO_FATAL_FAILURE(run({ itype(ADDIU, 0, 1, 1), itype(ADDIU, 0, 2, 2), BRK }));
		EXPECT_EQ(rsp->r[1], 1u);
		ASSERT_NO_FATAL_FAILURE(run({ itype(ADDIU, 0, 1, 5), itype(ADDIU, 0, 2, 2), BRK }));
		EXPECT_EQ(rsp->r[1], 5u);
		ASSERT_NO_FATAL_FAILURE(run({ itype(ADDIU, 0, 1, 5), itype(ADDIU, 0, 2, 7), BRK }));
		EXPECT_EQ(rsp->r[2], strict ? 7u : 2u);
		load({ itype(ADDIU, 0, 1, 5), itype(ADDIU, 0, 2, 9), BRK });
		rspdrc_flush_cache(cpu);
		ASSERT_NO_FATAL_FAILURE(run({ itype(ADDIU, 0, 1, 5), itype(ADDIU, 0, 2, 9), BRK }));
		EXPECT_EQ(rsp->r[2], 9u);
		EXPECT_EQ(rsp->drc->flush_pending, 0);
	}
}

/* ----- the debugger ----- */

std::vector<std::pair<uint32_t, uint32_t>> hooked; // (hook pc, the core's pc)
int record_hook(running_device *device, offs_t pc)
{
	hooked.emplace_back(uint32_t(pc), rspdrc_get_state(device)->pc);
	return 0;
}

// With the debugger on, every instruction, delay slots too, stores its PC
// and calls the hook first.
TEST_P(rspdrc_test, DebuggerSeesEveryInstruction)
{
	hooked.clear();
	debug_every_instruction(record_hook);
	ASSERT_NO_FATAL_FAILURE(run({ itype(ADDIU, 0, 1, 1), jtype(2, 0x010), itype(ADDIU, 0, 2, 2), NOP, BRK }));
	const std::vector<std::pair<uint32_t, uint32_t>> expect = {
		{ 0x1000, 0x1000 }, { 0x1004, 0x1004 }, { 0x1008, 0x1008 }, { 0x1010, 0x1010 }
	};
	EXPECT_EQ(hooked, expect);
	EXPECT_EQ(rsp->r[2], 2u);
}

/* ----- forms without an instruction ----- */

// COP2 function 55 and SWC2 sub-opcodes 12-31 compile, also where they are
// data never run; run, they change nothing and are logged once per address,
// naming their own address.
TEST_P(rspdrc_test, UnknownFormsCompileAndLogOnce)
{
	const uint32_t vop55 = rsp_vop(55, 3, 1, 2), swc2_12 = rsp_mem(true, 12, 4, 0, 0, 0x10);
	const uint32_t swc2_31 = rsp_mem(true, 31, 4, 0, 0, 0x20);
	for (int a = 0; a < 16; a++)
		poke(uint32_t(a), 0x5a);
	rsp_set_elem(rsp, 4, 0, 0x1234);
	// 1000: r6 = 1 / bne r6, r0, 1010 / nop / (swc2 31, compiled, never run) /
	// 1010: vop55 / swc2 12 / addiu r1 / bne r1, r5, 1010 / nop / break
	rsp->r[5] = 2;
	const std::vector<uint32_t> program = { itype(ADDIU, 0, 6, 1), itype(BNE, 6, 0, 2), NOP, swc2_31, vop55,
		                                    swc2_12, itype(ADDIU, 1, 1, 1), itype(BNE, 1, 5, -4), NOP, BRK };
	const rsp_state before = *rsp;
	ASSERT_NO_FATAL_FAILURE(run(program));
	EXPECT_EQ(rsp->r[1], 2u);
	EXPECT_EQ(std::memcmp(rsp->v, before.v, sizeof(rsp->v)), 0);
	EXPECT_EQ(std::memcmp(rsp->accum_hm, before.accum_hm, sizeof(rsp->accum_hm)), 0);
	EXPECT_EQ(std::memcmp(rsp->accum_l, before.accum_l, sizeof(rsp->accum_l)), 0);
	for (uint32_t a = 0; a < 0x1000; a++)
		ASSERT_EQ(mem(a), a < 16 ? 0x5a : 0) << a;
	const std::string text = log();
	char cop2[80], swc2[80];
	std::snprintf(cop2, sizeof(cop2), "RSP: unknown opcode 12 (%08X) at 00001010\n", vop55);
	std::snprintf(swc2, sizeof(swc2), "RSP: unknown opcode 3A (%08X) at 00001014\n", swc2_12);
	EXPECT_NE(text.find(cop2), std::string::npos) << text;
	EXPECT_NE(text.find(swc2), std::string::npos) << text;
	EXPECT_EQ(text.find("unknown opcode 12"), text.rfind("unknown opcode 12")) << "logged once";
	EXPECT_EQ(text.find("at 0000100C"), std::string::npos) << "the data word never ran";
}

// Scalar words without an instruction (the chip has no exception) and COP0
// moves of the registers 16-31, which do not exist, do nothing in a loop that
// runs them twice; each address is logged once, a move into r0 not at all.
TEST_P(rspdrc_test, UnknownScalarWordsAreLoggedOnceAndDoNothing)
{
	enum text_form { UNIMPLEMENTED, GET_COP0, SET_COP0, SILENT };
	const struct
	{
		uint32_t word;
		text_form form;
	} unknown[] = {
		{ rtype(12, 1, 2, 3), UNIMPLEMENTED }, // SYSCALL
		{ rtype(44, 1, 2, 3), UNIMPLEMENTED }, // SPECIAL function 44
		{ regimm(2, 1, 4), UNIMPLEMENTED },    // REGIMM rt 2
		{ cop0(2, 3, 4), UNIMPLEMENTED },      // COP0 rs 2
		{ cop0(2, 3, 20), UNIMPLEMENTED },     // COP0 rs 2, register 20
		{ cop0(0, 3, 17), GET_COP0 },          // MFC0 r3 of register 17 (there are 16)
		{ cop0(0, 0, 20), SILENT },            // MFC0 r0 of register 20
		{ cop0(0, 0, 16), SILENT },            // MFC0 r0 of register 16
		{ cop0(4, 2, 20), SET_COP0 },          // MTC0 r2 to register 20
		{ cop0(4, 0, 31), SET_COP0 },          // MTC0 r0 to register 31
		{ itype(17, 0, 4, 0), UNIMPLEMENTED }, // COP1
		{ itype(19, 1, 2, 3), UNIMPLEMENTED },
		{ itype(34, 0, 2, 8), UNIMPLEMENTED }, // LWL
		{ itype(42, 0, 2, 8), UNIMPLEMENTED }, // SWL
		{ itype(57, 0, 2, 8), UNIMPLEMENTED },
		{ rsp_mem(false, 12, 1, 0, 0, 0), UNIMPLEMENTED }, // LWC2 sub-opcode 12
	};
	const int count = int(std::size(unknown));
	// 1000: addiu r5,r0,2 / (the words) / addiu r1,r1,1 / bne r1,r5,1004 / nop / break
	std::vector<uint32_t> program = { itype(ADDIU, 0, 5, 2) };
	for (const auto &u : unknown)
		program.push_back(u.word);
	program.push_back(itype(ADDIU, 1, 1, 1));
	program.push_back(itype(BNE, 1, 5, -count - 2));
	program.push_back(NOP);
	program.push_back(BRK);
	for (int a = 0; a < 16; a++)
		poke(uint32_t(a), 0x5a);
	rsp->r[2] = 0x22;
	rsp->r[3] = 0x33;
	rsp->r[4] = 0x44;
	const rsp_state before = *rsp;
	ASSERT_NO_FATAL_FAILURE(run(program));
	EXPECT_EQ(rsp->r[1], 2u);
	for (int r = 2; r <= 4; r++)
		EXPECT_EQ(rsp->r[r], before.r[r]) << r;
	EXPECT_EQ(rsp->r[31], 0u);
	EXPECT_EQ(std::memcmp(rsp->v, before.v, sizeof(rsp->v)), 0);
	for (uint32_t a = 0; a < 0x1000; a++)
		ASSERT_EQ(mem(a), a < 16 ? 0x5a : 0) << a;
	std::string expected;
	for (int i = 0; i < count; i++)
	{
		const uint32_t op = unknown[i].word, reg = (op >> 11) & 31;
		char line[80] = "";
		switch (unknown[i].form)
		{
			case UNIMPLEMENTED:
				std::snprintf(line, sizeof(line), "PC=%08X: Unimplemented op %08X (%02X,%02X)\n", 0x1004 + 4 * unsigned(i),
				              op, op >> 26, op & 0x3f);
				break;
			case GET_COP0: std::snprintf(line, sizeof(line), "RSP: cfunc_get_cop0_reg: %u\n", reg); break;
			case SET_COP0:
				std::snprintf(line, sizeof(line), "RSP: set_cop0_reg: %u, %08X\n", reg, unsigned(before.r[(op >> 16) & 31]));
				break;
			case SILENT: break;
		}
		expected += line;
	}
	// the whole log: each line once, in program order, nothing for the silent moves
	EXPECT_EQ(log(), expected);
}

} // namespace
