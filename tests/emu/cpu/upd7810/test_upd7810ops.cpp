// The uPD7810 family's instructions: a sweep over every opcode of every
// model from a fixed state, tables of cases by family, and one
// self-checking hand-encoded program per model.
#include "upd7810test.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace upd7810test;

namespace {

// The tests compare the whole PSW, so a flag left out of an expected value must be clear
// afterwards, not merely ignored.
constexpr uint8_t Z = 0x40, SK = 0x20, HC = 0x10, CY = 0x01;

struct alu_case
{
	const char *name;
	std::vector<uint8_t> bytes;
	uint8_t a, b, psw;                   // A, B and PSW before
	uint8_t a_after, b_after, psw_after;
};

// Fixture for single-instruction tests. The usual order is boot_model(), then code(), then
// registers and memory through s, then step(). Registers have to be set last, since booting starts
// a fresh machine and code() overwrites PC and SP.
class upd7810_ops : public cpu_test
{
protected:
	upd7810_ops() : cpu_test(model_core(M7810, &standard_config)) {}
	// Fetches s again from the machine just booted, so a test has to call this before it touches s
	// and should not keep copies of the pointer across boots.
	void boot_model(int model, const upd7810_interface *config = &standard_config)
	{
		boot(model_core(model, config));
		s = state(*this);
	}
	// SP starts at FF00h, so a call that pushes its return address leaves FEFEh. The recorder is
	// emptied after loading, which leaves just the instruction's own accesses to check. Tests that
	// look at logged() clear the log themselves.
	void code(const std::vector<uint8_t> &bytes, uint16_t at = 0x1000)
	{
		load(at, bytes);
		set_reg("PC", at);
		set_reg("SP", 0xff00);
		clear_recorder();
	}
	// Each case on a fresh uPD7810: A, B and PSW before and after.
	template<size_t N>
	void run_alu_cases(const alu_case (&cases)[N])
	{
		for (const alu_case &c : cases)
		{
			boot_model(M7810);
			code(c.bytes);
			// A is the low byte of the VA pair, while B is the high byte of BC.
			s->va.b.l = c.a;
			s->bc.b.h = c.b;
			s->psw = c.psw;
			step();
			EXPECT_EQ(s->va.b.l, c.a_after) << c.name;
			EXPECT_EQ(s->bc.b.h, c.b_after) << c.name;
			EXPECT_EQ(s->psw, c.psw_after) << c.name;
		}
	}
	// The pairs of the fixed state the sweep and the reported instructions start from.
	void fixed_pairs()
	{
		// This gives V = 01h and A = 02h, and points BC, DE and HL at separate pages, away from
		// the code at 1000h and the stack below FF00h. expect_fixed_pairs() repeats the same
		// numbers, so the two must change together.
		s->va.w.l = 0x0102;
		s->bc.w.l = 0x2000;
		s->de.w.l = 0x2100;
		s->hl.w.l = 0x2200;
		s->ea.w.l = 0x0304;
	}
	void expect_fixed_pairs()
	{
		EXPECT_EQ(s->va.w.l, 0x0102);
		EXPECT_EQ(s->bc.w.l, 0x2000);
		EXPECT_EQ(s->de.w.l, 0x2100);
		EXPECT_EQ(s->hl.w.l, 0x2200);
		EXPECT_EQ(s->ea.w.l, 0x0304);
	}
	// The model's reset again, on the running machine.
	void reset(const cpuinfo &routine) { reinterpret_cast<void (*)(running_device *)>(routine.f)(cpu); }
	// Null until the first boot_model().
	upd7810_state *s = nullptr;
};

// Text without a space comes back whole, because find() then returns npos and substr() takes
// everything.
std::string mnemonic(const char *text)
{
	std::string t = text;
	return t.substr(0, t.find(' '));
}

/* ----- the sweep ----- */

// Every entry of every table of a model, run once executed and once skipped
// from a fixed state: the clock states charged, the PC advance against the
// disassembler's length, and a skip that reads and writes nothing.
TEST_F(upd7810_ops, EveryOpcodeOfEveryModel)
{
	// Indexed by table number. Table 0 holds the unprefixed opcodes, so its entry is a placeholder
	// that is not emitted.
	static const uint8_t prefix_bytes[8] = { 0, 0x48, 0x4c, 0x4d, 0x60, 0x64, 0x70, 0x74 };
	// For these the PC after execution need not be the start plus the entry's length. BLOCK is
	// here because it stays on its own opcode until the count runs out.
	static const std::set<std::string> moves_pc = { "JR", "JRE", "JMP", "JB", "JEA", "CALL", "CALB", "CALF",
		                                            "CALT", "RET", "RETS", "RETI", "SOFTI", "HALT", "STOP",
		                                            "BLOCK", "illegal" };
	// Where the disassembler's map gives another instruction of another length:
	// HALT is 01h on the uPD7801 family (LDAW is 28h), and the uPD78C05/C06
	// have no V moves.
	const std::vector<std::string> c05_differences = { "01 LDAW    VV:10", "68 MVI     V,$10",
		                                               "70 68 MOV     V,($2010)", "70 78 MOV     ($2010),V" };
	// Indexed by model, from M7810 to M78C06. The lists are compared whole, so their entries must
	// stand in sweep order: by table, then by opcode.
	const std::vector<std::string> differences[5] = { {}, {}, { "01 LDAW    VV:10" }, c05_differences,
		                                              c05_differences };
	for (int model = M7810; model <= M78C06; model++)
	{
		SCOPED_TRACE(model_name(model));
		boot_model(model);
		// The reset routine is looked up once per model so that every run can start from reset
		// without booting a new machine for each of the thousands of runs.
		cpuinfo info_reset;
		info_reset.f = nullptr;
		(*model_core(model, &standard_config).get_info)(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info_reset);
		std::vector<std::string> length_differences;
		int checked = 0;
		for (int table = 0; table < 8; table++)
		{
			const upd7810_opcode *t = upd7810_opcode_table(model, table);
			ASSERT_NE(t, nullptr);
			for (int op = 0; op < 256; op++)
			{
				const upd7810_opcode &e = t[op];
				if (table == 0 && e.states == 0)
					continue;   // a prefix: its table is swept
				// The operand bytes are 10 20 30, followed by zeros. Words are stored low byte
				// first, which is why a 16-bit address shows up as $2010 in the difference lists.
				std::vector<uint8_t> bytes;
				if (table != 0)
					bytes.push_back(prefix_bytes[table]);
				bytes.push_back(uint8_t(op));
				for (const uint8_t b : { 0x10, 0x20, 0x30 })
					bytes.push_back(b);
				bytes.resize(16, 0);
				char text[DASM_BUFFER_SIZE];
				const uint32_t r = dasm_of(model)(nullptr, text, 0x1000, bytes.data(), bytes.data(), 0);
				const std::string name = mnemonic(text);
				char where[16];
				// For table 0 the format has one conversion and the first argument is the opcode
				// itself; the extra argument is ignored.
				std::snprintf(where, sizeof(where), table ? "%02X %02X" : "%02X", table ? prefix_bytes[table] : op, op);
				// Entries that share their handler with entry FFh of the same table are left out.
				// In table 0 that entry is a JR. The result also carries flags next to the length,
				// hence the mask.
				if (name != "illegal" && e.handler != t[0xff].handler && (r & DASM_LENGTH_MASK) != e.length)
					length_differences.push_back(std::string(where) + " " + text);

				for (int skipped = 0; skipped < 2; skipped++)
				{
					// Reset comes first because it would undo the PC, registers and flags set on
					// the next lines.
					reset(info_reset);
					code(bytes);
					fixed_pairs();
					s->psw = skipped ? SK : 0;
					s->mkl = s->mkh = 0xff;
					harness().clear_log();
					const int32_t charged = step();
					// The subtraction wraps to 16 bits, so a backward jump gives a large advance:
					// a PC of 0FE1h yields FFE1h. The "advance <= 4" test below then drops it.
					const uint16_t advance = uint16_t(s->pc.w.l - 0x1000);
					if (skipped && !(table == 0 && op == 0x72))
					{
						// A skipped instruction is still passed over in full, or its operands
						// would run as opcodes. SK must be used up, or the following instruction
						// would be skipped as well. An unmoved SP, no port access and no log line
						// show that the handler did not run. Opcode 72h of table 0 is exempt from
						// these checks.
						EXPECT_EQ(charged, e.skip_states) << where;
						EXPECT_EQ(advance, e.length) << where;
						EXPECT_EQ(s->psw & SK, 0) << where;
						EXPECT_EQ(s->sp.w.l, 0xff00) << where;
						EXPECT_TRUE(ports().empty()) << where;
						EXPECT_TRUE(logged().empty()) << where;
						continue;
					}
					if (skipped)
						continue;
					if (name != "HALT" && name != "STOP")
					{
						// HALT and STOP are kept out of this comparison of the charge with the
						// table.
						EXPECT_EQ(charged, e.states) << where << " " << text;
					}
					// illegal opcodes advance past the bytes fetched; jumps land elsewhere
					if (!moves_pc.count(name) && logged().empty() && advance <= 4 && !(table == 0 && op == 0x01 && model >= M7801))
					{
						// Reached by entries that ran without logging and did not change the flow.
						// Opcode 01h on the uPD7801 family is excluded by number because the
						// disassembler names it LDAW, so the name filter misses it.
						EXPECT_EQ(advance, e.length) << where << " " << text;
					}
					checked++;
				}
			}
		}
		EXPECT_EQ(length_differences, differences[model]);
		// A floor against a sweep that silently skips its work. The seven prefixed tables alone
		// count 7 * 256 = 1792 runs.
		EXPECT_GT(checked, 300);
	}
}

// The 64 prefix of the uPD7801 family: the lower half takes the registers
// (the uPD78C05 has none there), the upper half PA, PB, PC and MK. XRI with
// FFh inverts its operand: the one the text names is the one that changes.
TEST_F(upd7810_ops, Upd7801PrefixSixtyFourReadsAsItRuns)
{
	// The second bytes tried are 10h to 17h and 90h to 97h: the step of 80h moves from the lower
	// half to the upper, and reg picks one of eight operands.
	for (int model : { M7801, M78C05 })
		for (int op2 = 0x10; op2 < 0x100; op2 += 0x80)
			for (int reg = 0; reg < 8; reg++)
			{
				// Exclusive-or with FFh flips every bit, so the target changes whatever it held
				// before and cannot be missed.
				const std::vector<uint8_t> bytes = { 0x64, uint8_t(op2 + reg), 0xff };
				std::vector<uint8_t> padded = bytes;
				padded.resize(16, 0);
				char text[DASM_BUFFER_SIZE];
				const uint32_t length = dasm_of(model)(nullptr, text, 0x1000, padded.data(), padded.data(), 0) & DASM_LENGTH_MASK;
				std::string named = text;
				// The operand starts in column 8, after the padded mnemonic, and ends at the
				// comma, so "XRI     PA,$FF" gives "PA". Other instructions are reduced to their
				// mnemonic, which makes "illegal" comparable with the result below.
				named = mnemonic(text) == "XRI" ? named.substr(8, named.find(',') - 8) : mnemonic(text);

				boot_model(model);
				code(bytes);
				s->va.w.l = 0x0102;
				s->bc.w.l = 0x0304;
				s->de.w.l = 0x0506;
				s->hl.w.l = 0x0708;
				s->mkl = 0x5a;
				// Mode registers of zero make the port pins outputs, so a change to an output
				// latch appears as a port write that the recorder can catch.
				s->ma = s->mb = s->mc = s->mcc = 0;
				s->pa_out = s->pb_out = s->pc_out = 0x33;
				// The order must match names below, since both arrays are walked with one index.
				const uint8_t *fields[9] = { &s->va.b.h, &s->va.b.l, &s->bc.b.h, &s->bc.b.l, &s->de.b.h,
					                         &s->de.b.l, &s->hl.b.h, &s->hl.b.l, &s->mkl };
				static const char *const names[9] = { "V", "A", "B", "C", "D", "E", "H", "L", "MK" };
				uint8_t before[9];
				for (int i = 0; i < 9; i++)
					before[i] = *fields[i];
				harness().clear_log();
				step();
				std::string changed;
				for (int i = 0; i < 9; i++)
					if (*fields[i] != before[i])
						changed += names[i];
				// Port addresses 0, 1 and 2 become PA, PB and PC. All changes are joined into one
				// string, so an instruction that alters a second register or port as well fails
				// the comparison.
				for (const bus_access &a : ports())
					if (a.write)
						changed += std::string("P") + char('A' + a.address);
				// A log line counts as "illegal" only when nothing changed.
				if (changed.empty() && !logged().empty())
					changed = "illegal";
				EXPECT_EQ(changed, named) << model_name(model) << " 64 " << std::hex << op2 + reg << ": " << text;
				if (named != "illegal")
				{
					EXPECT_EQ(uint32_t(s->pc.w.l - 0x1000), length) << text;
				}
			}
}

// The sweep compares the charged states with the opcode table itself, so a wrong number in the
// table would pass there. These rows pin chosen entries to literal values, listed from M7810 to
// M78C06. Opcode 54h, for example, takes 10 states on four models and 16 on the uPD78C06.
TEST_F(upd7810_ops, CyclesOfTheTellingRows)
{
	struct row
	{
		int table, op;
		int states[5];
	};
	const row rows[] = {
		{ 0, 0x00, { 4, 4, 4, 4, 6 } },     { 0, 0x08, { 4, 4, 11, 10, 12 } },  { 0, 0x54, { 10, 10, 10, 10, 16 } },
		{ 0, 0x72, { 16, 16, 19, 19, 19 } }, { 0, 0x80, { 16, 16, 19, 19, 19 } }, { 3, 0xc0, { 10, 10, 10, 10, 14 } },
		{ 6, 0x69, { 17, 17, 17, 17, 25 } }, { 7, 0x88, { 14, 14, 14, 14, 14 } },
	};
	for (const row &r : rows)
		for (int model = M7810; model <= M78C06; model++)
			EXPECT_EQ(upd7810_opcode_table(model, r.table)[r.op].states, r.states[model])
			    << model_name(model) << " " << r.table << " " << r.op;
}

/* ----- 8-bit arithmetic and logic ----- */


TEST_F(upd7810_ops, FifteenOperationsInRegisterAndImmediateForms)
{
	// Greater-than is tested as A - B - 1 and skips when there is no borrow: 11h - 10h - 1 = 0
	// gives Z and SK, while 10h - 10h - 1 = FFh gives CY and HC. HC follows the low digit before
	// and after, so 3Fh against itself ends in FFh with HC clear, F to F. Likewise 10h + FFh + 1
	// returns to 10h with CY set and HC clear. DAA adds 6 to 41h because HC is set, giving 47h.
	const alu_case cases[] = {
		{ "ANA A,B", { 0x60, 0x8a }, 0xf0, 0x0f, 0, 0x00, 0x0f, Z },
		{ "ANA B,A", { 0x60, 0x0a }, 0xf0, 0x3c, 0, 0xf0, 0x30, 0 },
		{ "ANA A,A sets Z only", { 0x60, 0x89 }, 0x00, 0, CY | HC, 0x00, 0, Z | CY | HC },
		{ "XRA A,B", { 0x60, 0x92 }, 0xff, 0x0f, 0, 0xf0, 0x0f, 0 },
		{ "ORA A,B", { 0x60, 0x9a }, 0x00, 0x00, 0, 0x00, 0x00, Z },
		{ "ADDNC skips without carry", { 0x60, 0xa2 }, 0x80, 0x7f, 0, 0xff, 0x7f, SK },
		{ "ADDNC carry", { 0x60, 0xa2 }, 0x80, 0x80, 0, 0x00, 0x80, Z | CY },
		{ "GTA A,B greater", { 0x60, 0xaa }, 0x11, 0x10, 0, 0x11, 0x10, Z | SK },
		{ "GTA A,B equal", { 0x60, 0xaa }, 0x10, 0x10, 0, 0x10, 0x10, CY | HC },
		{ "GTA A,A", { 0x60, 0xa9 }, 0x3f, 0, 0, 0x3f, 0, CY },
		{ "SUBNB A,A", { 0x60, 0xb1 }, 0x42, 0, 0, 0x00, 0, Z | SK },
		{ "LTA A,B less", { 0x60, 0xba }, 0x01, 0x02, 0, 0x01, 0x02, CY | HC | SK },
		{ "ADD A,B half carry", { 0x60, 0xc2 }, 0x0f, 0x01, 0, 0x10, 0x01, HC },
		{ "ONA A,B", { 0x60, 0xca }, 0x01, 0x03, Z, 0x01, 0x03, SK },
		{ "ONA A,A zero", { 0x60, 0xc9 }, 0x00, 0, 0, 0x00, 0, Z },
		{ "ADC A,B wraps to itself", { 0x60, 0xd2 }, 0x10, 0xff, CY, 0x10, 0xff, CY },
		{ "OFFA A,B", { 0x60, 0xda }, 0x01, 0x02, 0, 0x01, 0x02, Z | SK },
		{ "SUB A,B borrow", { 0x60, 0xe2 }, 0x00, 0x01, 0, 0xff, 0x01, CY | HC },
		{ "NEA A,A", { 0x60, 0xe9 }, 0x55, 0, 0, 0x55, 0, Z },
		{ "SBB A,B", { 0x60, 0xf2 }, 0x10, 0xff, CY, 0x10, 0xff, CY },
		{ "EQA A,A", { 0x60, 0xf9 }, 0x55, 0, 0, 0x55, 0, Z | SK },
		{ "ACI A,FFh", { 0x56, 0xff }, 0x10, 0, CY, 0x10, 0, CY },
		{ "GTI A,FFh never skips", { 0x27, 0xff }, 0xff, 0, 0, 0xff, 0, CY },
		{ "LTI A,00h never skips", { 0x37, 0x00 }, 0x00, 0, 0, 0x00, 0, Z },
		{ "ONI A,00h keeps Z", { 0x47, 0x00 }, 0xff, 0, Z, 0xff, 0, Z },
		{ "OFFI A,00h skips", { 0x57, 0x00 }, 0xff, 0, 0, 0xff, 0, SK },
		{ "SUINB A,01h", { 0x36, 0x01 }, 0x05, 0, 0, 0x04, 0, SK },
		{ "GTI B,10h on 11h", { 0x74, 0x2a, 0x10 }, 0, 0x11, 0, 0, 0x11, Z | SK },
		{ "GTI B,10h on 10h", { 0x74, 0x2a, 0x10 }, 0, 0x10, 0, 0, 0x10, CY | HC },
		{ "SBI B,01h", { 0x74, 0x72, 0x01 }, 0, 0x01, CY, 0, 0xff, CY | HC },
		{ "DAA after 19h+28h", { 0x61 }, 0x41, 0, HC, 0x47, 0, 0 },
		{ "DAA 9Ah", { 0x61 }, 0x9a, 0, 0, 0x00, 0, Z | CY | HC },
		{ "INR A at FFh", { 0x41 }, 0xff, 0, 0, 0x00, 0, Z | CY | HC | SK },
		{ "DCR A at 0", { 0x51 }, 0x00, 0, 0, 0xff, 0, CY | HC | SK },
		{ "INR B", { 0x42 }, 0, 0x10, CY, 0, 0x11, 0 },
	};
	run_alu_cases(cases);
}

// The access uses the old pair and the step wraps at 16 bits: HL = FFFFh reads FFFFh and ends at
// 0000h. A comparison that skips still steps its pair. The indexed forms leave HL alone and add an
// unsigned offset: FF80h + FFh wraps to 007Fh, where a signed one would give FF7Fh.
TEST_F(upd7810_ops, MemoryFormsStepTheirPair)
{
	struct row
	{
		const char *name;
		std::vector<uint8_t> bytes;
		uint16_t pair_before, pair_after;
		uint16_t address;
		uint8_t memory, a, a_after, psw_after;
		// Selects HL as the pair under test; otherwise it is DE.
		bool hl;
	};
	const row rows[] = {
		{ "ADCX (HL+)", { 0x70, 0xd5 }, 0xffff, 0x0000, 0xffff, 0x01, 0x01, 0x02, 0, true },
		{ "NEAX (DE-) skips and steps", { 0x70, 0xee }, 0x2000, 0x1fff, 0x2000, 0x01, 0x02, 0x02, SK, false },
		{ "EQAX (HL)", { 0x70, 0xfb }, 0x2000, 0x2000, 0x2000, 0x02, 0x02, 0x02, Z | SK, true },
		{ "LDAX (HL-)", { 0x2f }, 0x0000, 0xffff, 0x0000, 0x5a, 0x00, 0x5a, 0, true },
		{ "LDAX (HL+A)", { 0xac }, 0xfff0, 0xfff0, 0x0010, 0x5a, 0x20, 0x5a, 0, true },
		{ "LDAX (HL+FFh)", { 0xaf, 0xff }, 0xff80, 0xff80, 0x007f, 0x77, 0x00, 0x77, 0, true },
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		code(r.bytes);
		poke(r.address, r.memory);
		(r.hl ? s->hl : s->de).w.l = r.pair_before;
		s->va.b.l = r.a;
		step();
		EXPECT_EQ((r.hl ? s->hl : s->de).w.l, r.pair_after) << r.name;
		EXPECT_EQ(s->va.b.l, r.a_after) << r.name;
		EXPECT_EQ(s->psw, r.psw_after) << r.name;
	}
}

/* ----- 16-bit EA ----- */

TEST_F(upd7810_ops, ExtendedAccumulatorArithmetic)
{
	struct row
	{
		const char *name;
		std::vector<uint8_t> bytes;
		uint16_t ea, bc, de;
		uint8_t a;
		uint16_t ea_after, bc_after;
		uint8_t psw_after;
	};
	// MUL puts the product in EA: FFh * FFh = FE01h. DIV leaves the quotient in EA and the
	// remainder in the divisor's register, so 1234h / 10h gives 0123h and C = 4. Dividing by zero
	// gives FFFFh in EA. DGT borrows like its 8-bit form: 1000h - 1000h - 1 = FFFFh sets CY and
	// HC.
	const row rows[] = {
		{ "EADD EA,A", { 0x70, 0x41 }, 0xffff, 0, 0, 1, 0x0000, 0, Z | CY | HC },
		{ "ESUB EA,B", { 0x70, 0x62 }, 0x0001, 0x0100, 0, 0, 0x0000, 0x0100, Z },
		{ "DGT EA,BC greater", { 0x74, 0xad }, 0x1000, 0x0fff, 0, 0, 0x1000, 0x0fff, Z | SK },
		{ "DGT EA,BC equal", { 0x74, 0xad }, 0x1000, 0x1000, 0, 0, 0x1000, 0x1000, CY | HC },
		{ "DSUBNB EA,DE", { 0x74, 0xb6 }, 0x1234, 0, 0x1234, 0, 0x0000, 0, Z | SK },
		{ "DAN EA,BC", { 0x74, 0x8d }, 0xff00, 0x00ff, 0, 0, 0x0000, 0x00ff, Z },
		{ "DON EA,BC", { 0x74, 0xcd }, 0x8000, 0x8000, 0, 0, 0x8000, 0x8000, SK },
		{ "DADD EA,BC", { 0x74, 0xc5 }, 0x8000, 0x8000, 0, 0, 0x0000, 0x8000, Z | CY },
		{ "MUL B", { 0x48, 0x2e }, 0, 0xff00, 0, 0xff, 0xfe01, 0xff00, 0 },
		{ "DIV C", { 0x48, 0x3f }, 0x1234, 0x0010, 0, 0, 0x0123, 0x0004, 0 },
		{ "DIV A by 0", { 0x48, 0x3d }, 0x1234, 0, 0, 0, 0xffff, 0, 0 },
		{ "DSLL", { 0x48, 0xa4 }, 0x8001, 0, 0, 0, 0x0002, 0, CY },
		{ "DRLL EA", { 0x48, 0xb4 }, 0x8000, 0, 0, 0, 0x0001, 0, CY },
		{ "INX EA", { 0xa8 }, 0xffff, 0, 0, 0, 0x0000, 0, 0 },
	};
	for (const row &r : rows)
	{
		boot_model(M7810);
		code(r.bytes);
		s->ea.w.l = r.ea;
		s->bc.w.l = r.bc;
		s->de.w.l = r.de;
		s->va.b.l = r.a;
		// Matched by name, so renaming that row would lose its carry-in. The rotate moves bit 15
		// into CY and the old CY into bit 0: 8000h becomes 0001h, but would become 0000h with CY
		// clear.
		if (std::string(r.name) == "DRLL EA")
			s->psw = CY;
		step();
		EXPECT_EQ(s->ea.w.l, r.ea_after) << r.name;
		EXPECT_EQ(s->bc.w.l, r.bc_after) << r.name;
		EXPECT_EQ(s->psw, r.psw_after) << r.name;
	}
}

/* ----- shifts, rotates, digit rotates ----- */

TEST_F(upd7810_ops, ShiftsRotatesAndDigitRotates)
{
	// These set CY from the bit shifted out and leave Z clear even when the result is zero, as the
	// first and fourth rows show. SLRC also skips when that bit is 1.
	const alu_case cases[] = {
		{ "SLRC A skips on 1", { 0x48, 0x01 }, 0x01, 0, 0, 0x00, 0, CY | SK },
		{ "SLRC A", { 0x48, 0x01 }, 0x02, 0, 0, 0x01, 0, 0 },
		{ "RLR A", { 0x48, 0x31 }, 0x01, 0, CY, 0x80, 0, CY },
		{ "RLL A keeps Z", { 0x48, 0x35 }, 0x80, 0, 0, 0x00, 0, CY },
		{ "SLL B", { 0x48, 0x26 }, 0, 0x81, 0, 0, 0x02, CY },
		{ "NEGA", { 0x48, 0x3a }, 0x80, 0, 0, 0x80, 0, 0 },
		{ "STC", { 0x48, 0x2b }, 0, 0, 0, 0, 0, CY },
	};
	run_alu_cases(cases);
	// The digit rotates pass three digits around: both of the memory byte and the low one of A.
	// With A = 12h and memory 34h, the left form gives 42h and A = 13h, the right form 23h and A =
	// 14h. The high digit of A stays 1.
	for (const bool right : { false, true })
	{
		boot_model(M7810);
		code({ 0x48, uint8_t(right ? 0x39 : 0x38) });
		s->hl.w.l = 0x3000;
		poke(0x3000, 0x34);
		s->va.b.l = 0x12;
		step();
		EXPECT_EQ(peek(0x3000), right ? 0x23 : 0x42);
		EXPECT_EQ(s->va.b.l, right ? 0x14 : 0x13);
	}
	// the same second byte is another instruction on the uPD7801
	boot_model(M7801);
	code({ 0x48, 0x35 });   // SLR A
	// Run as the uPD7810's RLL A, 03h would become 06h instead of 01h, so the value tells the two
	// instructions apart.
	s->va.b.l = 0x03;
	step();
	EXPECT_EQ(s->va.b.l, 0x01);
	EXPECT_EQ(s->psw, CY);
}

/* ----- transfers, block and table ----- */

TEST_F(upd7810_ops, BlockCopiesOneBytePerExecution)
{
	// C holds the count less one. With C = 2 three steps copy 11h, 22h and 33h; the PC stays on
	// BLOCK until C wraps to FFh, and that last step sets CY and moves on to 1001h. C = 0 copies
	// one byte and finishes at once.
	for (const int count : { 0, 2 })
	{
		boot_model(M7810);
		code({ 0x31, 0x00 });
		load(0x3000, { 0x11, 0x22, 0x33 });
		s->hl.w.l = 0x3000;
		s->de.w.l = 0x4000;
		s->bc.b.l = uint8_t(count);
		std::vector<uint8_t> carries;
		for (int i = 0; i <= count; i++)
		{
			step();
			carries.push_back(s->psw & CY);
		}
		EXPECT_EQ(s->pc.w.l, 0x1001);
		EXPECT_EQ(s->bc.b.l, 0xff);
		EXPECT_EQ(carries.back(), CY);
		EXPECT_EQ(carries.front(), count == 0 ? CY : 0);
		EXPECT_EQ(peek(0x4000 + count), 0x11 * (count + 1));
	}
}

TEST_F(upd7810_ops, TableThenJbJumpsToTheSelectedEntry)
{
	for (const int model : { M7810, M7801 })
	{
		boot_model(model);
		// TABLE / JB / entries 2000h, 3000h, 4000h
		const uint8_t jb = model == M7810 ? 0x21 : 0x73;
		// The two families encode the pair differently: 21h is JB on the uPD7810 but TABLE on the
		// uPD7801.
		std::vector<uint8_t> bytes = model == M7810 ? std::vector<uint8_t>{ 0x48, 0xa8 } : std::vector<uint8_t>{ 0x21 };
		bytes.insert(bytes.end(), { jb, 0x00, 0x20, 0x00, 0x30, 0x00, 0x40 });
		code(bytes);
		// A is a byte offset, not an entry number, so 4 selects the third word. On the uPD7810 the
		// entries start at 1003h, just after the one-byte JB, and TABLE loads BC from 1007h:
		// 4000h, where JB then goes.
		s->va.b.l = 4;
		step();
		step();
		EXPECT_EQ(s->pc.w.l, 0x4000) << model_name(model);
	}
}

TEST_F(upd7810_ops, ExchangesAndWordTransfers)
{
	boot_model(M7810);
	code({ 0x10, 0x10, 0x48, 0x95, 0x70, 0x1f, 0x00, 0x30 });   // EXA, EXA, STEAX (HL++), LBCD 3000h
	s->ea.w.l = 0x1234;
	s->va.w.l = 0x5678;
	// The first EXA parks EA and VA in the alternate set and the second brings them back, so both
	// directions are tested.
	step();
	EXPECT_EQ(s->ea2.w.l, 0x1234);
	step();
	EXPECT_EQ(s->ea.w.l, 0x1234);
	EXPECT_EQ(s->va.w.l, 0x5678);
	// A word stored at FFFFh wraps: the low byte goes to FFFFh and the high byte to 0000h, and HL
	// steps by two to 0001h.
	s->hl.w.l = 0xffff;
	step();
	EXPECT_EQ(peek(0xffff), 0x34);
	EXPECT_EQ(peek(0x0000), 0x12);
	EXPECT_EQ(s->hl.w.l, 0x0001);
	load(0x3000, { 0xcd, 0xab });
	step();
	EXPECT_EQ(s->bc.w.l, 0xabcd);

	boot_model(M7801);
	// Writing 00h gives 84h and FFh gives 87h, so the low two bits alone follow A.
	code({ 0x4d, 0xc5, 0x4d, 0xc5 });   // MOV MC,A keeps 84h
	s->va.b.l = 0x00;
	step();
	EXPECT_EQ(s->mc, 0x84);
	s->va.b.l = 0xff;
	step();
	EXPECT_EQ(s->mc, 0x87);
}

/* ----- control ----- */

TEST_F(upd7810_ops, JumpsCallsAndReturns)
{
	struct row
	{
		int model;
		uint16_t at;
		std::vector<uint8_t> bytes;
		uint16_t pc_after, sp_after;
	};
	// Backward jumps count from the next instruction: E0 is -32, so 1001h - 20h = 0FE1h, and 4F FE
	// gives 1002h + FEh - 100h = 1000h. CALB goes through BC and JEA through EA, which the loop
	// sets to 2000h and 0304h. CALL itself is 40h on the uPD7810 and 44h on the uPD7801.
	const row rows[] = {
		{ M7810, 0x1000, { 0xe0 }, 0x0fe1, 0xff00 },          // JR -32
		{ M7810, 0x1000, { 0xc0 }, 0x1001, 0xff00 },
		{ M7810, 0x1000, { 0x4f, 0xfe }, 0x1000, 0xff00 },    // JRE onto itself
		{ M7810, 0x1000, { 0x4e, 0x00 }, 0x1002, 0xff00 },
		{ M7810, 0x0100, { 0x7a, 0x34 }, 0x0a34, 0xfefe },    // CALF
		{ M7810, 0x1000, { 0x40, 0x34, 0x12 }, 0x1234, 0xfefe },
		{ M7801, 0x1000, { 0x44, 0x34, 0x12 }, 0x1234, 0xfefe },
		{ M7801, 0x1000, { 0x81 }, 0x1234, 0xfefe },           // CALT through 0082h
		{ M78C05, 0x1000, { 0xbf }, 0x5678, 0xfefe },          // CALT through 00FEh
		{ M7810, 0x1000, { 0x48, 0x29 }, 0x2000, 0xfefe },    // CALB
		{ M7810, 0x1000, { 0x48, 0x28 }, 0x0304, 0xff00 },    // JEA
	};
	for (const row &r : rows)
	{
		boot_model(r.model);
		load(0x0082, { 0x34, 0x12 });
		load(0x00fe, { 0x78, 0x56 });
		code(r.bytes, r.at);
		s->bc.w.l = 0x2000;
		s->ea.w.l = 0x0304;
		step();
		EXPECT_EQ(s->pc.w.l, r.pc_after) << std::hex << int(r.bytes[0]);
		EXPECT_EQ(s->sp.w.l, r.sp_after) << std::hex << int(r.bytes[0]);
		// A moved SP marks the row as a call. The return address, the byte after the whole
		// instruction, must then lie on the stack with its high byte at the higher address.
		if (r.sp_after != 0xff00)
		{
			EXPECT_EQ(peek(0xfeff) << 8 | peek(0xfefe), r.at + r.bytes.size());
		}
	}

	boot_model(M7810);
	code({ 0xb9 });   // RETS to 2000h: the instruction there is skipped
	// The popped address is 2000h, low byte first. The second step passes over the first 41h (INR
	// A), so the PC reaches 2001h while A is still 0.
	load(0xff00, { 0x00, 0x20 });
	load(0x2000, { 0x41, 0x41 });
	step();
	step();
	EXPECT_EQ(s->pc.w.l, 0x2001);
	EXPECT_EQ(s->va.b.l, 0);

	boot_model(M7810);
	code({ 0xb1, 0xa2 });   // PUSH BC at SP 0, POP DE
	// The push wraps below zero: B goes to FFFFh, C to FFFEh, and SP ends at FFFEh.
	s->sp.w.l = 0x0000;
	s->bc.w.l = 0x1234;
	step();
	EXPECT_EQ(peek(0xffff), 0x12);
	EXPECT_EQ(peek(0xfffe), 0x34);
	EXPECT_EQ(s->sp.w.l, 0xfffe);
	step();
	EXPECT_EQ(s->de.w.l, 0x1234);
}

TEST_F(upd7810_ops, SkitAndSknitConsumeTheRequest)
{
	struct row
	{
		int model;
		std::vector<uint8_t> bytes;
		uint16_t irr, itf;
		bool skips;
	};
	// SKIT skips when the request is pending and SKNIT when it is not; both clear it. Requests are
	// spread over two fields, irr and itf, so each row sets one or neither and both must read zero
	// afterwards.
	const row rows[] = {
		{ M7810, { 0x48, 0x41 }, UPD7810_IRR_FT0, 0, true },
		{ M7810, { 0x48, 0x61 }, UPD7810_IRR_FT0, 0, false },
		{ M7810, { 0x48, 0x61 }, 0, 0, true },
		{ M7810, { 0x48, 0x54 }, 0, 0x10, true },   // SB
		{ M7801, { 0x48, 0x04 }, UPD7810_IRR_FST, 0, true },
		{ M7801, { 0x48, 0x13 }, UPD7810_IRR_F2, 0, false },
		{ M78C06, { 0x48, 0x11 }, 0, 0, true },
	};
	for (const row &r : rows)
	{
		boot_model(r.model);
		code(r.bytes);
		s->irr = r.irr;
		s->itf = r.itf;
		step();
		EXPECT_EQ((s->psw & SK) != 0, r.skips);
		EXPECT_EQ(s->irr, 0);
		EXPECT_EQ(s->itf, 0);
	}
}

/* ----- working area and immediates ----- */

TEST_F(upd7810_ops, WorkingAreaForms)
{
	struct row
	{
		int model;
		std::vector<uint8_t> bytes;
		uint8_t memory, a, psw;
		uint8_t memory_after, a_after, psw_after;
	};
	// The working-area operand is addressed by V as the high byte and the instruction's byte as
	// the low one, 3010h here. Increments differ by family: from FFh, INRW sets CY on the uPD7810
	// but leaves it as it was on the uPD7801 family, which the uPD78C05 row shows by starting with
	// CY set. The bit tests skip on a 1, and ONIW and OFFAW skip on a nonzero and a zero AND.
	const row rows[] = {
		{ M7810, { 0x20, 0x10 }, 0xff, 0, 0, 0x00, 0, Z | HC | CY | SK },   // INRW
		{ M7801, { 0x20, 0x10 }, 0xff, 0, 0, 0x00, 0, Z | HC | SK },        // keeps CY
		{ M78C05, { 0x20, 0x10 }, 0xff, 0, CY, 0x00, 0, Z | HC | CY | SK },
		{ M7810, { 0x30, 0x10 }, 0x00, 0, 0, 0xff, 0, HC | CY | SK },       // DCRW
		{ M7810, { 0x30, 0x10 }, 0x01, 0, 0, 0x00, 0, Z },
		{ M7810, { 0x45, 0x10, 0x01 }, 0x01, 0, 0, 0x01, 0, SK },            // ONIW keeps Z
		{ M7810, { 0x74, 0xc8, 0x10 }, 0x01, 0x02, 0, 0x01, 0x02, Z },       // ONAW zero
		{ M7810, { 0x74, 0xd8, 0x10 }, 0x01, 0x02, 0, 0x01, 0x02, Z | SK },  // OFFAW
		{ M7810, { 0x25, 0x10, 0x10 }, 0x11, 0, 0, 0x11, 0, Z | SK },        // GTIW
		{ M7810, { 0x25, 0x10, 0x10 }, 0x10, 0, 0, 0x10, 0, CY | HC },
		{ M7810, { 0x5f, 0x10 }, 0x80, 0, 0, 0x80, 0, SK },                  // BIT 7
		{ M7810, { 0x58, 0x10 }, 0x80, 0, 0, 0x80, 0, 0 },                   // BIT 0
		{ M7810, { 0x05, 0x10, 0x0f }, 0xf0, 0, 0, 0x00, 0, Z },             // ANIW
		{ M7810, { 0x71, 0x10, 0x5a }, 0x00, 0, 0, 0x5a, 0, 0 },             // MVIW
		{ M7810, { 0x74, 0xc0, 0x10 }, 0x01, 0x02, 0, 0x01, 0x03, 0 },       // ADDW
		{ M7801, { 0x28, 0x10 }, 0x77, 0, 0, 0x77, 0x77, 0 },                // LDAW
		{ M7801, { 0x41 }, 0, 0xff, 0, 0, 0x00, Z | HC | SK },               // INR A keeps CY
	};
	for (const row &r : rows)
	{
		boot_model(r.model);
		code(r.bytes);
		// V is set directly through the state, after the boot that would replace it.
		s->va.b.h = 0x30;
		s->va.b.l = r.a;
		poke(0x3010, r.memory);
		s->psw = r.psw;
		step();
		EXPECT_EQ(peek(0x3010), r.memory_after) << model_name(r.model) << " " << std::hex << int(r.bytes[0]);
		EXPECT_EQ(s->va.b.l, r.a_after) << model_name(r.model) << " " << std::hex << int(r.bytes[0]);
		EXPECT_EQ(s->psw, r.psw_after) << model_name(r.model) << " " << std::hex << int(r.bytes[0]);
	}
	// V is left alone this time, so the byte must come from FF10h, the page chosen by the reset
	// value.
	boot_model(M78C05);
	code({ 0x28, 0x10 });   // LDAW with V = FFh after reset
	poke(0xff10, 0x99);
	step();
	EXPECT_EQ(s->va.b.l, 0x99);
}

/* ----- model-specific instructions ----- */

TEST_F(upd7810_ops, Upd7807BitInstructions)
{
	boot_model(M7807);
	// A bit operand packs the bit number above a five-bit register code: 5Eh is bit 2 of 1Eh, PT.
	code({ 0x5d, 0x5e, 0x58, 0x5e, 0x58, 0x1b, 0x5b, 0x17 });   // SK bit 2 of PT; SETB PT; SETB EOM.0; CLR MKL.0
	set_port_input({ 0x04 });
	step();
	// PT is read from the port once, as address 5, and 04h has bit 2 set, so the instruction
	// skips.
	EXPECT_EQ(ports(), (std::vector<bus_access>{ { false, 5, 0x04 } }));
	EXPECT_EQ(s->psw & SK, SK);
	// Without this the SETB under test would be skipped and log nothing.
	s->psw = 0;
	harness().clear_log();
	step();
	ASSERT_EQ(logged().size(), 1u);
	// PT cannot be written, so SETB on it is reported as illegal. The PC in the message is already
	// past both bytes: 1002h + 2.
	EXPECT_EQ(logged()[0], "uPD7810 'maincpu': illegal opcode 58 5e at PC:1004\n");
	step();
	EXPECT_EQ(s->eom, 0x01);
	EXPECT_EQ(s->co0, 0);
	step();
	EXPECT_EQ(s->mkl, 0xfe);
}

TEST_F(upd7810_ops, Upd7801ReportsInAndOutOnly)
{
	// IN and OUT are not carried out: each logs once per port address and reads no port.
	boot_model(M7801);
	// The second IN from 12h is there to stay silent, and OUT to 12h shows that the two directions
	// keep separate records. That leaves three lines for four instructions.
	code({ 0x4c, 0x12, 0x4c, 0x12, 0x4c, 0x13, 0x4d, 0x12 });
	harness().clear_log();
	EXPECT_EQ(step(), 10);
	for (int i = 0; i < 3; i++)
		step();
	EXPECT_EQ(logged(), (std::vector<std::string>{ "unimplemented instruction: IN\n", "unimplemented instruction: IN\n",
	                                                "unimplemented instruction: OUT\n" }));
	EXPECT_TRUE(ports().empty());
	EXPECT_EQ(s->pc.w.l, 0x1008);
}

// The serial interface and port E are not modelled: each of these logs its
// line the first time and changes no register, flag, request, port or pin.
TEST_F(upd7810_ops, Upd7801FamilyReportsTheSerialAndPortEInstructions)
{
	const struct
	{
		std::vector<uint8_t> bytes;
		const char *         text;
		bool                 c05;   // on the uPD78C05/C06 as well
	} rows[] = {
		{ { 0x09 }, "unimplemented instruction: SIO\n", true },
		{ { 0x4c, 0xc8 }, "unimplemented instruction: MOV_A_S\n", true },
		{ { 0x4d, 0xc8 }, "unimplemented instruction: MOV_A_S\n", true },   // MOV S,A
		{ { 0x48, 0x3c }, "unimplemented instruction: PER\n", true },
		{ { 0x48, 0x2d }, "unimplemented instruction: PEX\n", true },
		{ { 0x48, 0x2c }, "unimplemented instruction: PEN\n", false },
		{ { 0x48, 0x00 }, "unimplemented instruction: SKIT_F0\n", true },
		{ { 0x48, 0x10 }, "unimplemented instruction: SKNIT_F0\n", true },
	};
	for (int model : { M7801, M78C05, M78C06 })
		for (const auto &row : rows)
		{
			if (model != M7801 && !row.c05)
				continue;
			SCOPED_TRACE(std::string(model_name(model)) + " " + row.text);
			boot_model(model);
			// The instruction is placed twice in a row: the second run shows that the first did
			// not skip and that the line is not logged again.
			std::vector<uint8_t> twice = row.bytes;
			twice.insert(twice.end(), row.bytes.begin(), row.bytes.end());
			code(twice);
			fixed_pairs();
			// Z and CY start set so that an instruction clearing them would be noticed. The
			// pending INT0 request would make a working SKIT F0 skip and use it up.
			s->psw = Z | CY;
			s->irr = UPD7810_IRR_F0;
			pin_calls.clear();
			harness().clear_log();
			step();
			EXPECT_EQ(s->pc.w.l, 0x1000 + row.bytes.size());
			step();
			EXPECT_EQ(s->pc.w.l, 0x1000 + 2 * row.bytes.size()) << "no skip";
			EXPECT_EQ(logged(), (std::vector<std::string>{ row.text })) << "once";
			expect_fixed_pairs();
			EXPECT_EQ(s->psw, Z | CY);
			EXPECT_EQ(s->irr, UPD7810_IRR_F0) << "the INT0 request stays";
			EXPECT_TRUE(ports().empty());
			EXPECT_TRUE(pin_calls.empty());
			// Reads are allowed, since fetching the instruction may be recorded; only writes count
			// as a change.
			for (const bus_access &a : memory_accesses())
				EXPECT_FALSE(a.write) << a;
		}
	// The uPD78C05 has no PEN.
	boot_model(M78C05);
	code({ 0x48, 0x2c });
	harness().clear_log();
	step();
	// The opcode still logs one line here, but that line must not name PEN.
	EXPECT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0].find("PEN"), std::string::npos) << logged()[0];
}

TEST_F(upd7810_ops, IllegalOpcodesLogAndGoOn)
{
	boot_model(M7810);
	// One byte costs 4 states and a prefixed pair 8. The logged PC is the address after the bytes
	// fetched, so 1001h and then 1003h.
	code({ 0x06, 0x60, 0x00 });
	harness().clear_log();
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(step(), 8);
	EXPECT_EQ(logged(), (std::vector<std::string>{ "uPD7810 'maincpu': illegal opcode 06 at PC:1001\n",
	                                                "uPD7810 'maincpu': illegal opcode 60 00 at PC:1003\n" }));
	boot_model(M78C05);
	// 60 0A is ANA B,A on the uPD7810 but has no instruction on the uPD78C05, so both pairs must
	// be reported.
	code({ 0x60, 0x0a, 0x60, 0x88 });
	harness().clear_log();
	step();
	step();
	EXPECT_EQ(logged().size(), 2u);
}

/* ----- one self-checking program per model ----- */

// The program adds, adjusts, loops, calls and stores; on success it writes
// "OK" to port A, on a failed check "E".
TEST_F(upd7810_ops, SelfCheckingProgramPerModel)
{
	for (int model = M7810; model <= M78C06; model++)
	{
		SCOPED_TRACE(model_name(model));
		// The uPD7810 and uPD7807 come first in the model order, which lets a comparison pick the
		// family. The rest encode RET as 08h instead of B8h and print the pair without
		// parentheses.
		const bool big = model <= M7807;
		const bool c05 = model >= M78C05;
		const insn ret = big ? insn{ { 0xb8 }, "RET" } : insn{ { 0x08 }, "RET" };
		const std::string de = big ? "(DE)" : "DE";
		const insn out = { { 0x4d, 0xc0 }, "MOV     PA,A", c05 ? "illegal" : "" };
		// EQI skips when equal, so a good value steps over the JMP to the failure code. NEI works
		// the other way round, so there equality falls into the jump to the pass code. DCR skips
		// the JR only when C wraps past 0, so the loop adds 4, 3, 2, 1 and 0: 47h + 0Ah = 51h, and
		// the routine makes it 61h. A is cleared before LDAX so that the last check depends on
		// memory.
		const std::vector<insn> main = {
			{ { 0x69, 0x19 }, "MVI     A,$19" },             // 1000
			{ { 0x6a, 0x28 }, "MVI     B,$28" },             // 1002
			{ { 0x60, 0xc2 }, "ADD     A,B" },               // 1004: 41h, HC
			{ { 0x61 }, "DAA" },                             // 1006: 47h
			{ { 0x77, 0x47 }, "EQI     A,$47" },             // 1007
			{ { 0x54, 0x30, 0x10 }, "JMP     $1030" },       // 1009: failed
			{ { 0x6b, 0x04 }, "MVI     C,$04" },             // 100C
			{ { 0x6c, 0x00 }, "MVI     D,$00" },             // 100E
			{ { 0x60, 0xc3 }, "ADD     A,C" },               // 1010: loop, A += C
			{ { 0x53 }, "DCR     C" },                       // 1012: skips when C wraps
			{ { 0xfc }, "JR      $1010" },                   // 1013
			{ { 0x78, 0x50 }, "CALF    $0850" },             // 1014: A += 10h in the routine
			{ { 0x00 }, "NOP" },                             // 1016
			{ { 0x77, 0x61 }, "EQI     A,$61" },             // 1017: 47h + 4+3+2+1+0 + 10h
			{ { 0x54, 0x30, 0x10 }, "JMP     $1030" },       // 1019
			{ { 0x24, 0x00, 0x20 }, "LXI     DE,$2000" },    // 101C
			{ { 0x3a }, "STAX    " + de },                    // 101F
			{ { 0x69, 0x00 }, "MVI     A,$00" },             // 1020
			{ { 0x2a }, "LDAX    " + de },                    // 1022
			{ { 0x67, 0x61 }, "NEI     A,$61" },             // 1023
			{ { 0x54, 0x38, 0x10 }, "JMP     $1038" },       // 1025: pass
			{ { 0x54, 0x30, 0x10 }, "JMP     $1030" },       // 1028
		};
		// Both endings finish in a jump to themselves, so the PC cannot run on into whatever
		// follows.
		const std::vector<insn> fail = {
			{ { 0x69, 0x45 }, "MVI     A,$45" },             // 1030: "E"
			out,
			{ { 0xff }, "JR      $1034" },
		};
		const std::vector<insn> pass = {
			{ { 0x69, 0x4f }, "MVI     A,$4F" },             // 1038: "O"
			out,
			{ { 0x69, 0x4b }, "MVI     A,$4B" },             // "K"
			out,
			{ { 0xff }, "JR      $1040" },
		};
		boot_model(model);
		// The parts sit at fixed addresses used by the jumps above: the main part must end before
		// 1030h and the failure code before 1038h.
		code(encode(model, 0x1000, main));
		load(0x1030, encode(model, 0x1030, fail));
		load(0x1038, encode(model, 0x1038, pass));
		load(0x0850, encode(model, 0x0850, { { { 0x46, 0x10 }, "ADI     A,$10" }, ret }));
		// Port A has to be set to output, or the letters would not appear as port writes.
		s->ma = 0x00;
		std::vector<uint8_t> written;
		// The step limit ends a run that fails or hangs. A failure writes one "E" and then loops,
		// so the comparison sees "E" instead of waiting for a second letter.
		for (int i = 0; i < 400 && written.size() < 2; i++)
		{
			step();
			for (const bus_access &a : ports())
				if (a.write && a.address == UPD7810_PORTA)
					written.push_back(uint8_t(a.value));
			// Emptied after every step so that a write already collected is not counted again.
			clear_recorder();
		}
		EXPECT_EQ(std::string(written.begin(), written.end()), "OK");
	}
}

} // namespace
