// saturn_scudsp.cpp - the SCU DSP: ports, the interpreter and a disassembler.
//
// A run goes on the machine's time in slices (or inside the control-port
// write, without a machine) until the program reaches END or ENDI. The
// interpreter keeps its registers in the one state struct and its flags in
// the SCU's control word, so the host sees both between runs; it allocates
// nothing.
#include "drux/machine/saturn_scudsp.h"
#include "drux/machine/saturn_scu.h"

#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Shared by the port handlers and the interpreter: the ports fill program and md through pc and
// ct, and run() goes on from those same fields. The flags are the exception, being kept in the
// SCU's control word.
saturn_scudsp_state dsp;

constexpr int CONTROL = 0x80 / 4, IRQ_MASK = 0xA0 / 4;

uint32_t &control() { return saturn_scu_get_state()->stv_scu[CONTROL]; }

// Moves the field's top bit to bit 31 and shifts back arithmetically: 0xFF with 8 bits gives
// 0xFFFFFFFF, 0x7F stays 0x7F. bits must be 1 to 32; the callers pass 8, 19 and 25.
uint32_t sign_extend(uint32_t v, int bits) { return uint32_t(int32_t(v << (32 - bits)) >> (32 - bits)); }
uint16_t high_of(uint32_t v) { return (v & 0x80000000u) ? 0xFFFF : 0; }
void set_flag(uint32_t &flags, uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

// Z and S from a 32-bit result, C as given, ALU high word 0 (unless set after).
void logic_result(uint32_t &flags, uint32_t low, bool carry)
{
	// V is left alone here, so the logic and shift operations keep its earlier value; ADD and SUB
	// set it after this call.
	dsp.alu_l = low;
	dsp.alu_h = 0;
	set_flag(flags, SCU_DSP_Z, low == 0);
	set_flag(flags, SCU_DSP_S, (low & 0x80000000u) != 0);
	set_flag(flags, SCU_DSP_C, carry);
}

void alu(uint32_t &flags, int code)
{
	const uint32_t pl = dsp.pl, acl = dsp.acl;
	switch (code)
	{
	case 1: logic_result(flags, pl & acl, false); break;
	case 2: logic_result(flags, pl | acl, false); break;
	case 3: logic_result(flags, pl ^ acl, false); break;
	case 4:  // ADD
	{
		const uint32_t sum = pl + acl;
		logic_result(flags, sum, (sum & 0x80000000u) != 0);
		set_flag(flags, SCU_DSP_V, (((pl ^ sum) & (acl ^ sum)) >> 31) != 0);
		break;
	}
	case 5:  // SUB: ACL - PL
	{
		const uint32_t diff = acl - pl;
		logic_result(flags, diff, (diff & 0x80000000u) != 0);
		// Signed overflow: operands of opposite signs, result unlike ACL.
		set_flag(flags, SCU_DSP_V, (((acl ^ pl) & (acl ^ diff)) >> 31) != 0);
		break;
	}
	case 6:  // AD2: 48 bits, halves sign-extended
	{
		// The 64-bit sum keeps the carry out of bit 31 for the high half: PL 0xFFFFFFFF plus ACL
		// 1, with both upper parts 0, leaves alu_l 0 and alu_h 1, so Z is clear.
		const uint64_t low = uint64_t(pl) + acl;
		const uint32_t high = uint32_t(int32_t(int16_t(dsp.ach)) + int32_t(int16_t(dsp.ph)) + int32_t(low >> 32));
		dsp.alu_l = uint32_t(low);
		dsp.alu_h = high;
		set_flag(flags, SCU_DSP_Z, uint32_t(low) == 0 && (high & 0xFFFF) == 0);
		set_flag(flags, SCU_DSP_S, (high & 0x8000) != 0);
		set_flag(flags, SCU_DSP_C, (high & 0x10000) != 0);
		set_flag(flags, SCU_DSP_V, (((dsp.ph ^ high) & (dsp.ach ^ high)) & 0x8000) != 0);
		break;
	}
	case 8: logic_result(flags, uint32_t(int32_t(acl) >> 1), acl & 1); break;      // SR
	case 9: logic_result(flags, (acl >> 1) | (acl << 31), acl & 1); break;          // RR
	case 10: logic_result(flags, acl << 1, (acl >> 31) != 0); break;                // SL
	case 11: logic_result(flags, (acl << 1) | (acl >> 31), (acl >> 31) != 0); break; // RL
	case 15:  // RL8
	{
		const uint32_t r = (acl << 8) | (acl >> 24);
		logic_result(flags, r, ((acl >> 24) & 1) != 0);
		// Has to follow logic_result, which zeroes alu_h. ACL 0x00800000 rotates to 0x80000000 and
		// gets a high word of 0xFFFFFFFF.
		dsp.alu_h = (r & 0x80000000u) ? 0xFFFFFFFFu : 0;
		break;
	}
	default: break;  // NOP and the unused codes
	}
}

// Data RAM source 0-7 of the D1 bus and the DMA count: 4-7 advance CT.
uint32_t ram_source(int s)
{
	// ct indexes md without a mask here, in bus_read and in store_md. That holds because each
	// place that steps or loads an index keeps it to 6 bits, 63 going back to 0.
	const int n = s & 3;
	const uint32_t v = dsp.md[n][dsp.ct[n]];
	if (s & 4)
		dsp.ct[n] = (dsp.ct[n] + 1) & 0x3F;
	return v;
}

// Bus read (X, P, Y, A): s bit 2 marks CT for the deferred advance.
uint32_t bus_read(int s, unsigned &marks)
{
	const int n = s & 3;
	// One bit per bank: two buses reading the same bank in one instruction see the same word and
	// advance its CT once.
	if (s & 4)
		marks |= 1u << n;
	return dsp.md[n][dsp.ct[n]];
}

void store_md(int n, uint32_t v)
{
	dsp.md[n][dsp.ct[n]] = v;
	dsp.ct[n] = (dsp.ct[n] + 1) & 0x3F;
}

void load_rx_now(uint32_t v)
{
	// A D1 or MVI load forms the product at once, while an X-bus load waits for the end of the
	// instruction in run().
	dsp.rx = int32_t(v);
	dsp.mul = int64_t(dsp.rx) * dsp.ry;
	dsp.mul_pending = false;
}

void load_pl(uint32_t v)
{
	dsp.pl = v;
	dsp.ph = high_of(v);
}

// The destinations D1 and MVI share; false for the others.
bool move_to(int d, uint32_t value)
{
	// Codes 0-3 write through CT and advance it. On false the caller decides: D1 takes 11-15 as
	// TOP and CT0-CT3, MVI takes 12 as PC.
	switch (d)
	{
	case 0: case 1: case 2: case 3: store_md(d, value); return true;
	case 4: load_rx_now(value); return true;
	case 5: load_pl(value); return true;
	case 6: dsp.ra0 = value; return true;
	case 7: dsp.wa0 = value; return true;
	case 10: dsp.lop = uint16_t(value); return true;
	default: return false;
	}
}

void operation(uint32_t op, uint32_t &flags)
{
	// The ALU goes first, on the P and A left by earlier instructions. The loads below may then
	// replace both, while MOV ALU,A and the D1 sources get this instruction's result.
	alu(flags, (op >> 26) & 0xF);

	unsigned marks = 0;
	const int xs = (op >> 20) & 7, ys = (op >> 14) & 7;
	if (op & (1u << 25))
	{
		dsp.rx = int32_t(bus_read(xs, marks));
		dsp.mul_pending = true;
	}
	switch ((op >> 23) & 3)
	{
	case 2:
		// An RX load above only marks the product as pending, so this is still the product from
		// before this instruction; P takes its low 48 bits.
		dsp.ph = uint16_t(uint64_t(dsp.mul) >> 32);
		dsp.pl = uint32_t(dsp.mul);
		break;
	case 3: load_pl(bus_read(xs, marks)); break;
	default: break;
	}
	if (op & (1u << 19))
	{
		dsp.ry = int32_t(bus_read(ys, marks));
		dsp.mul_pending = true;
	}
	switch ((op >> 17) & 3)
	{
	case 1: dsp.ach = 0; dsp.acl = 0; break;
	case 2: dsp.ach = uint16_t(dsp.alu_h); dsp.acl = dsp.alu_l; break;
	case 3:
	{
		const uint32_t v = bus_read(ys, marks);
		dsp.acl = v;
		dsp.ach = high_of(v);
		break;
	}
	default: break;
	}
	// Comes after the X, P, Y and A reads and before the D1 move, which therefore uses the
	// advanced index: with CT0 at 5, MOV MC0,X reads word 5 and a D1 source M0 beside it reads
	// word 6.
	for (int n = 0; n < 4; n++)
		if (marks & (1u << n))
			dsp.ct[n] = (dsp.ct[n] + 1) & 0x3F;

	uint32_t value;
	switch ((op >> 12) & 3)
	{
	case 1: value = sign_extend(op & 0xFF, 8); break;
	case 3:
	{
		// Source 10 is bits 16-47 of the ALU result: alu_h 0x1234 and alu_l 0x56789ABC give
		// 0x12345678.
		const int s = op & 0xF;
		if (s < 8)
			value = ram_source(s);
		else if (s == 9)
			value = dsp.alu_l;
		else if (s == 10)
			value = (dsp.alu_h << 16) | (dsp.alu_l >> 16);
		else
			value = 0;
		break;
	}
	default: return;
	}
	const int d = (op >> 8) & 0xF;
	if (move_to(d, value))
		return;
	if (d == 11)
		dsp.top = uint8_t(value);
	else if (d >= 12)
		dsp.ct[d - 12] = value & 0x3F;
}

// JMP and conditional MVI: c = instruction bits 25-19.
bool condition(uint32_t op, uint32_t flags)
{
	// The low four bits pick the flags and bit 5 the sense: 0x61 holds when Z is set, 0x41 when it
	// is clear. A code without a case counts as a false flag, so it holds only in the inverted
	// sense.
	const uint32_t c = (op >> 19) & 0x7F;
	bool f;
	switch (c & 0xF)
	{
	case 1: f = flags & SCU_DSP_Z; break;
	case 2: f = flags & SCU_DSP_S; break;
	case 3: f = flags & (SCU_DSP_Z | SCU_DSP_S); break;
	case 4: f = flags & SCU_DSP_C; break;
	case 8: f = flags & SCU_DSP_T0; break;
	default: f = false; break;
	}
	return (c & 0x20) ? f : !f;
}

void mvi(uint32_t op, uint32_t flags)
{
	uint32_t value;
	if (op & (1u << 25))
	{
		if (!condition(op, flags))
			return;
		value = sign_extend(op & 0x7FFFF, 19);
	}
	else
		value = sign_extend(op & 0x1FFFFFF, 25);
	const int d = (op >> 26) & 0xF;
	if (!move_to(d, value) && d == 12)
	{
		// The instruction after the MVI still runs before the one at the new PC. TOP gets the same
		// address: an MVI at 0x10 leaves 0x11 in both, and a later BTM returns there.
		dsp.delay = dsp.pc;
		dsp.top = dsp.pc;
		dsp.pc = uint8_t(value);
	}
}

constexpr uint16_t dma_steps[8] = { 0, 4, 4, 16, 16, 64, 128, 256 };

// The words moved.
uint32_t dma(address_space *space, uint32_t op, uint32_t &flags)
{
	const saturn_scu_host *h = saturn_scu_get_host();
	const bool to_bus = op & (1u << 12), hold = op & (1u << 14);
	const int add = (op >> 15) & 7, select = (op >> 8) & 7;
	uint32_t count, step;
	if (op & (1u << 13))
	{
		const int s = op & 0xF;
		count = s < 8 ? ram_source(s) & 0xFF : 0;
		step = (add & 1) ? 4 : 2;
	}
	else
	{
		count = op & 0xFF;
		step = dma_steps[add];
	}

	// The whole transfer happens inside this call and T0 is cleared at its end, so a program that
	// waits on T0 after a DMA goes on at once.
	flags |= SCU_DSP_T0;
	if (!to_bus)
	{
		// RA0 counts 32-bit words: 0x01800000 becomes byte address 0x06000000. Outside the range
		// tested below a word counts as 0 without a bus read, but the index and address still move
		// on.
		uint32_t a = (dsp.ra0 * 4) & 0x7FFFFFF;
		for (uint32_t i = 0; i < count; i++, a += step)
		{
			const uint32_t w = (a >= 0x06000000 && a <= 0x060FFFFF) ? h->read32(h->param, space, a) : 0;
			if (select < 4)
				store_md(select, w);
			else if (select == 4)
				dsp.program[i & 0xFF] = w;
		}
		if (!hold)
			dsp.ra0 += count * step / 4;
	}
	else
	{
		uint32_t a = (dsp.wa0 * 4) & 0x7FFFFFF;
		// Word i comes from CT + i, wrapped at 64, and CT itself stays: with CT at 62 a count of 4
		// sends words 62, 63, 0 and 1.
		const int n = select & 3;
		for (uint32_t i = 0; i < count; i++, a += step)
			h->write32(h->param, space, a, dsp.md[n][(dsp.ct[n] + i) & 0x3F]);
		if (!hold)
			dsp.wa0 += count * step / 4;
	}
	flags &= ~SCU_DSP_T0;
	return count;
}

// Runs up to `budget` cycles (an instruction each, and each DMA word);
// true once the run has ended (END, ENDI or the instruction budget).
bool run(address_space *space, uint32_t budget, uint32_t *used)
{
	uint32_t &flags = control();
	uint32_t spent = 0;
	bool done = false;
	// The budget is tested between instructions, so a DMA can carry spent up to 255 past it; *used
	// reports the true figure.
	while (!done && spent < budget)
	{
		// executed carries over from slice to slice and leaves out DMA words, so the limit covers
		// the whole run however it is cut.
		if (dsp.executed >= uint32_t(SCU_DSP_BUDGET))
		{
			flags &= ~SCU_DSP_EX;
			char text[80];
			std::snprintf(text, sizeof(text), "SCU DSP: no END after %u instructions, stopped at PC=%02X\n",
			              dsp.executed, dsp.pc);
			const saturn_scu_host *h = saturn_scu_get_host();
			h->log(h->param, text);
			done = true;
			break;
		}
		uint32_t op;
		if (dsp.delay)
		{
			op = dsp.program[dsp.delay];
			// Cleared before the instruction runs, so that a jump in the delay slot can set its
			// own. pc already holds the first jump's target and is not advanced here.
			dsp.delay = 0;
		}
		else
			op = dsp.program[dsp.pc++];
		dsp.executed++;
		spent++;

		switch (op >> 30)
		{
		case 0: operation(op, flags); break;
		case 1: break;
		case 2: mvi(op, flags); break;
		default:
			switch ((op >> 28) & 3)
			{
			case 0: spent += dma(space, op, flags); break;
			case 1:
				if ((op & 0x03F80000) == 0 || condition(op, flags))
				{
					dsp.delay = dsp.pc;
					dsp.pc = uint8_t(op);
				}
				break;
			case 2:
				// The jump is taken LOP times and then falls through, so LOP 2 gives three passes.
				// LPS returns to itself with the next instruction in the delay slot, which repeats
				// that single instruction; BTM returns to TOP.
				if (dsp.lop != 0)
				{
					dsp.lop--;
					dsp.delay = dsp.pc;
					dsp.pc = (op & (1u << 27)) ? uint8_t(dsp.pc - 1) : dsp.top;
				}
				break;
			default:
				if (op & (1u << 27))
					flags |= SCU_DSP_E;
				flags &= ~SCU_DSP_EX;
				done = true;
				break;
			}
			break;
		}

		// Put off to here so that MOV MUL,P in the same instruction gets the earlier product:
		// after 3 and 4 are loaded into RX and RY, the next instruction can move 12 to P.
		if (dsp.mul_pending)
		{
			dsp.mul = int64_t(dsp.rx) * dsp.ry;
			dsp.mul_pending = false;
		}
	}
	*used = spent;
	return done;
}

void begin_run()
{
	dsp.mul_pending = false;
	dsp.executed = 0;
}

// The end interrupt, when E is set and mask bit 5 clear.
void end_interrupt()
{
	// Tests the stored control word, so an E bit written by the host counts as much as one set by
	// ENDI.
	const saturn_scu_state *scu = saturn_scu_get_state();
	if ((scu->stv_scu[CONTROL] & SCU_DSP_E) && !(scu->stv_scu[IRQ_MASK] & 0x20))
	{
		const saturn_scu_host *h = saturn_scu_get_host();
		h->irq(h->param, 10, HOLD_LINE, 0x45);
	}
}

bool run_step(running_machine *, void *, uint32_t *units) { return run(dsp.space, *units, units); }
void run_time_passed(running_machine *, void *) { end_interrupt(); }

constexpr attoseconds_t DSP_CYCLE = ATTOSECONDS_PER_SECOND / 14318180;
// At about 69.84 ns a cycle, a slice is some 4.58 ms of machine time.
constexpr uint32_t DSP_SLICE = 65536;

} // namespace

void scu_dsp_init(running_machine *machine)
{
	std::memset(static_cast<void *>(&dsp), 0, sizeof(dsp));
	dsp.machine = machine;
	if (machine == nullptr)
		return;
	running_device *maincpu = machine_find_device(machine, "maincpu");
	// The space is not among the registered fields; this default serves until a control write
	// passes its own.
	dsp.space = maincpu ? device_get_space(maincpu, ADDRESS_SPACE_PROGRAM) : nullptr;
	devjob_init(machine, &dsp.job, "scu_dsp", run_step, run_time_passed, &dsp, DSP_CYCLE, DSP_SLICE);
	const char *const m = "scu_dsp";
	// A slice can end between a jump and its delay slot, so delay must be saved along with pc, and
	// executed so that the instruction limit carries on. The flags are absent because they sit in
	// the SCU's register file.
	state_register_field(machine, m, "pc", dsp.pc);
	state_register_field(machine, m, "delay", dsp.delay);
	state_register_field(machine, m, "top", dsp.top);
	state_register_field(machine, m, "lop", dsp.lop);
	state_register_field(machine, m, "ct", dsp.ct);
	state_register_field(machine, m, "md", dsp.md);
	state_register_field(machine, m, "program", dsp.program);
	state_register_field(machine, m, "rx", dsp.rx);
	state_register_field(machine, m, "ry", dsp.ry);
	state_register_field(machine, m, "mul", dsp.mul);
	state_register_field(machine, m, "ph", dsp.ph);
	state_register_field(machine, m, "pl", dsp.pl);
	state_register_field(machine, m, "ach", dsp.ach);
	state_register_field(machine, m, "acl", dsp.acl);
	state_register_field(machine, m, "alu_l", dsp.alu_l);
	state_register_field(machine, m, "alu_h", dsp.alu_h);
	state_register_field(machine, m, "ra0", dsp.ra0);
	state_register_field(machine, m, "wa0", dsp.wa0);
	state_register_field(machine, m, "data_address", dsp.data_address);
	state_register_field(machine, m, "mul_pending", dsp.mul_pending);
	state_register_field(machine, m, "executed", dsp.executed);
	// the indexes address a bank's 64 words; the flag is a bool
	state_require_range(machine, dsp.ct, 0, 0x3F, "the scu_dsp's data RAM index");
	state_require_bool(machine, dsp.mul_pending, "the scu_dsp's multiplier flag");
}

saturn_scudsp_state *scu_dsp_get_state() { return &dsp; }

bool scu_dsp_running() { return dsp.machine != nullptr && devjob_working(&dsp.job); }

void scu_dsp_stop()
{
	if (dsp.machine != nullptr)
		devjob_cancel(&dsp.job);
}

void scu_dsp_control_w(address_space *space, uint32_t data)
{
	// PC is loaded before the start is handled, so 0x00018010 begins the run at 0x10.
	if (data & SCU_DSP_LE)
		dsp.pc = uint8_t(data);
	if (dsp.machine != nullptr)
	{
		// the run's end interrupt waits for its time
		if (data & SCU_DSP_EX)
		{
			dsp.space = space ? space : dsp.space;
			begin_run();
			devjob_start(&dsp.job);
			return;
		}
		if (scu_dsp_running())
			devjob_cancel(&dsp.job);
	}
	else if (data & SCU_DSP_EX)
		scu_dsp_execute(space);
	// Reached by a write without EX or, without a machine, after the run has finished. A run on
	// the job has returned above and gets its interrupt from run_time_passed.
	end_interrupt();
}

// Loading moves the PC that a run starts from, so after a program shorter than 256 words the start
// write needs LE to begin at its first word.
void scu_dsp_prog_w(uint32_t data) { dsp.program[dsp.pc++] = data; }

void scu_dsp_addr_w(uint32_t data)
{
	// 0x85 picks bank 2 and sets CT2 to 5. The data port later takes only the bank from
	// data_address; the position is in CT, which a running program moves too.
	dsp.data_address = uint8_t(data);
	dsp.ct[(data >> 6) & 3] = data & 0x3F;
}

void scu_dsp_data_w(uint32_t data) { store_md((dsp.data_address >> 6) & 3, data); }

uint32_t scu_dsp_data_r() { return ram_source(4 | ((dsp.data_address >> 6) & 3)); }

void scu_dsp_execute(address_space *space)
{
	begin_run();
	uint32_t used = 0;
	// The cycle budget cannot run out first: 1,000,000 instructions of at most 256 cycles each
	// stay well below 0xFFFFFFFF.
	run(space, 0xFFFFFFFFu, &used);
}

/* ----- disassembler ----- */

namespace {

const char *const alu_names[16] = {
	"NOP", "AND", "OR", "XOR", "ADD", "SUB", "AD2", "???",
	"SR", "RR", "SL", "RL", "???", "???", "???", "RL8",
};
const char *const bus_names[8] = { "M0", "M1", "M2", "M3", "MC0", "MC1", "MC2", "MC3" };
const char *const d1_sources[16] = {
	"M0", "M1", "M2", "M3", "MC0", "MC1", "MC2", "MC3",
	"???", "ALL", "ALH", "???", "???", "???", "???", "???",
};
const char *const d1_dests[16] = {
	"MC0", "MC1", "MC2", "MC3", "RX", "PL", "RA0", "WA0",
	"???", "???", "LOP", "TOP", "CT0", "CT1", "CT2", "CT3",
};
const char *const mvi_dests[16] = {
	"MC0", "MC1", "MC2", "MC3", "RX", "PL", "RA0", "WA0",
	"???", "???", "LOP", "???", "PC", "???", "???", "???",
};
const char *const dma_rams[8] = { "MC0", "MC1", "MC2", "MC3", "PRG", "???", "???", "???" };

// Appends to a bounded buffer, keeping the total length.
struct text_out
{
	char *buffer;
	size_t size, length;

	void add(const char *format, ...) __attribute__((format(printf, 2, 3)))
	{
		va_list args;
		va_start(args, format);
		// With the buffer full, room is 0 and vsnprintf only measures, so length keeps counting. A
		// result of size or more from scu_dsp_disasm means the text was cut.
		const size_t room = length < size ? size - length : 0;
		const int n = std::vsnprintf(room ? buffer + length : nullptr, room, format, args);
		va_end(args);
		if (n > 0)
			length += size_t(n);
	}
	void part(const char *format, ...) __attribute__((format(printf, 2, 3)))
	{
		char text[32];
		va_list args;
		va_start(args, format);
		std::vsnprintf(text, sizeof(text), format, args);
		va_end(args);
		add(length ? " %s" : "%s", text);
	}
};

// %f: the condition suffix, "N" in front for the inverted sense.
const char *condition_name(uint32_t op, char *text)
{
	static const char *const names[16] = {
		"??", "Z", "S", "ZS", "C", "??", "??", "??", "T0", "??", "??", "??", "??", "??", "??", "??",
	};
	const uint32_t c = (op >> 19) & 0x7F;
	std::snprintf(text, 8, "%s%s", (c & 0x20) ? "" : "N", names[c & 0xF]);
	return text;
}

} // namespace

size_t scu_dsp_disasm(uint32_t op, char *buffer, size_t size)
{
	text_out out{ buffer, size, 0 };
	if (size)
		buffer[0] = 0;
	char cond[8];
	switch (op >> 30)
	{
	case 0:
	{
		const int code = (op >> 26) & 0xF;
		if (code)
			out.part("%s", alu_names[code]);
		const char *xs = bus_names[(op >> 20) & 7], *ys = bus_names[(op >> 14) & 7];
		if (op & (1u << 25))
			out.part("MOV %s,X", xs);
		switch ((op >> 23) & 3)
		{
		case 2: out.part("MOV MUL,P"); break;
		case 3: out.part("MOV %s,P", xs); break;
		default: break;
		}
		if (op & (1u << 19))
			out.part("MOV %s,Y", ys);
		switch ((op >> 17) & 3)
		{
		case 1: out.part("CLR A"); break;
		case 2: out.part("MOV ALU,A"); break;
		case 3: out.part("MOV %s,A", ys); break;
		default: break;
		}
		const char *d = d1_dests[(op >> 8) & 0xF];
		switch ((op >> 12) & 3)
		{
		case 1: out.part("MOV #%d,%s", int32_t(sign_extend(op & 0xFF, 8)), d); break;
		case 3: out.part("MOV %s,%s", d1_sources[op & 0xF], d); break;
		default: break;
		}
		if (!out.length)
			out.part("NOP");
		break;
	}
	case 1: out.part("NOP"); break;
	case 2:
		if (op & (1u << 25))
			out.add("MVI #%d,%s,%s", int32_t(sign_extend(op & 0x7FFFF, 19)), mvi_dests[(op >> 26) & 0xF],
			        condition_name(op, cond));
		else
			out.add("MVI #%d,%s", int32_t(sign_extend(op & 0x1FFFFFF, 25)), mvi_dests[(op >> 26) & 0xF]);
		break;
	default:
		switch ((op >> 28) & 3)
		{
		case 0:
		{
			// For example 0xC0008204 has add 1, select 2 and an immediate count of 4, and prints
			// "DMA1 D0,MC2,#4".
			const char *hold = (op & (1u << 14)) ? "H" : "";
			const int add = (op >> 15) & 7, select = (op >> 8) & 7;
			char count[8];
			if (op & (1u << 13))
				std::snprintf(count, sizeof(count), "%s", (op & 0xF) < 8 ? bus_names[op & 0xF] : "???");
			else
				std::snprintf(count, sizeof(count), "#%u", op & 0xFF);
			if (op & (1u << 12))
				out.add("DMA%s%d %s,D0,%s", hold, add, bus_names[select & 3], count);
			else
				out.add("DMA%s%d D0,%s,%s", hold, add, dma_rams[select], count);
			break;
		}
		case 1:
			if ((op & 0x03F80000) == 0)
				out.add("JMP $%02X", op & 0xFF);
			else
				out.add("JMP %s,$%02X", condition_name(op, cond), op & 0xFF);
			break;
		case 2: out.add("%s", (op & (1u << 27)) ? "LPS" : "BTM"); break;
		default: out.add("%s", (op & (1u << 27)) ? "ENDI" : "END"); break;
		}
		break;
	}
	return out.length;
}
