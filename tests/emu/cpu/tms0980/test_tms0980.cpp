// The TMS0980 and TMS1000 family on the CPU fixture: program RAM over the
// chip's ROM, the chip's own data RAM, and a configuration whose pins report
// to the bus recorder (K read at port 00h, O written at 10h, R at 20h and
// 21h, low and high byte). Every word of the three decode tables runs on
// fixed states against a model of its mnemonic (named by our disassembler);
// small programs, laid along the shift-register counter by an emitter in
// this file, drive the O outputs and exercise branch, call and return.
#include "cputest.h"
#include "emu/cpu/tms0980/tms0980.h"
#include "emu/cpu/tms0980/tms0980d.h"
#include "emu/cpuexec.h"
#include "emu/fileio.h"
#include "emu/state.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

/* ----- the pins and the machines ----- */

enum : uint32_t { PORT_K = 0x00, PORT_O = 0x10, PORT_R_LOW = 0x20, PORT_R_HIGH = 0x21 };

uint8_t k_r(running_device *, offs_t) { return cpu_test::port_r(nullptr, PORT_K); }
void o_w(running_device *, offs_t, uint16_t data, uint16_t) { cpu_test::port_w(nullptr, PORT_O, uint8_t(data)); }
void r_w(running_device *, offs_t, uint16_t data, uint16_t)
{
	cpu_test::port_w(nullptr, PORT_R_LOW, uint8_t(data));
	cpu_test::port_w(nullptr, PORT_R_HIGH, uint8_t(data >> 8));
}

// The output PLA: A (status latch 0) gives 3 x A with bit 8 set, which the
// O outputs never see; 10h is matched twice (the later entry wins).
tms0980_interface make_config()
{
	tms0980_interface c{};
	for (int i = 0; i < 16; i++)
		c.o_pla[i] = { uint8_t(i), uint16_t(0x100 + 3 * i) };
	c.o_pla[16] = { 0x10, 0x55 };
	c.o_pla[17] = { 0x11, 0x66 };
	c.o_pla[18] = { 0x10, 0x77 };
	c.o_pla[19] = { 0xff, 0xee };
	c.read_k = k_r;
	c.write_o = o_w;
	c.write_r = r_w;
	return c;
}
const tms0980_interface config = make_config();

uint8_t pla(uint8_t match)
{
	uint8_t o = 0;
	for (const tms0980_o_pla_entry &e : config.o_pla)
		if (e.match == match)
			o = uint8_t(e.value);
	return o;
}

struct chip_case
{
	const char *         name;
	cpu_get_info_func    get_info;
	uint8_t              program_bits, program_width;
	int                  pc_bits;
	cpu_disassemble_func dasm;
	uint16_t             o_mask, r_mask;
	uint32_t             data_bytes;
};

// clang-format off
const chip_case tms0980 = { "TMS0980", tms0980_get_info, 12, 16, 7, tms0980_disassemble, 0xff,  0x7ff,  128 };
const chip_case tms1000 = { "TMS1000", tms1000_get_info, 10, 8,  6, tms1000_disassemble, 0xff,  0x7ff,  64 };
const chip_case tms1070 = { "TMS1070", tms1070_get_info, 10, 8,  6, tms1000_disassemble, 0xff,  0x7ff,  64 };
const chip_case tms1100 = { "TMS1100", tms1100_get_info, 11, 8,  6, tms1100_disassemble, 0xff,  0x7ff,  128 };
const chip_case tms1200 = { "TMS1200", tms1200_get_info, 10, 8,  6, tms1000_disassemble, 0xff,  0x1fff, 64 };
const chip_case tms1270 = { "TMS1270", tms1270_get_info, 10, 8,  6, tms1000_disassemble, 0x3ff, 0x1fff, 64 };
const chip_case tms1300 = { "TMS1300", tms1300_get_info, 11, 8,  6, tms1100_disassemble, 0xff,  0xffff, 128 };
// clang-format on
const chip_case *const all_chips[] = { &tms0980, &tms1000, &tms1070, &tms1100, &tms1200, &tms1270, &tms1300 };
// one chip per decode table
const chip_case *const table_chips[] = { &tms1000, &tms1100, &tms0980 };

const cpu_test_core tms1000_core = { tms1000_get_info, 400000, 10, 8, 0, &config, 0, {}, ASM_Z80 };

/* ----- the counter, as the chips' documentation gives it ----- */

int rev2(int v) { return ((v & 1) << 1) | ((v >> 1) & 1); }
int rev4(int v) { return (rev2(v & 3) << 2) | rev2(v >> 2); }

// The successor of a counter of bits bits: shifted left, the feedback the
// complement of the XOR of its two top bits, inverted when the bits below
// the top one are all set.
int advance(int pc, int bits)
{
	const int top = bits - 1;
	int fb = ((pc >> top) ^ (pc >> (top - 1)) ^ 1) & 1;
	const int low = (1 << top) - 1;
	if ((pc & low) == low)
		fb ^= 1;
	return ((pc << 1) | fb) & ((1 << bits) - 1);
}

// ROM position in its page of a 6-bit counter value: pairs of positions
// 8k + {3,4}, {0,7}, {2,5}, {1,6} for the four quarters of the counter.
int rom_position(int pc)
{
	static const int pair[4][2] = { { 3, 4 }, { 0, 7 }, { 2, 5 }, { 1, 6 } };
	return 8 * ((pc & 15) >> 1) + pair[pc >> 4][pc & 1];
}

/* ----- the fixture ----- */

class tms0980_test : public cpu_test
{
public:
	tms0980_test() : cpu_test(tms1000_core) {}

	void start(const chip_case &c)
	{
		chip = &c;
		m_desc = { c.get_info, 400000, c.program_bits, c.program_width, 0, &config, 0, {}, ASM_Z80 };
		boot(m_desc);
		data = device_get_space(cpu, ADDRESS_SPACE_DATA);
	}
	tms0980_state *state() { return context<tms0980_state>(); }
	uint8_t ram(uint32_t a) { return memory_read_byte_8be(data, a); }
	void set_ram(uint32_t a, uint8_t v) { memory_write_byte_8be(data, a, v); }
	void reset() { reinterpret_cast<cpu_reset_func>(device_config_get_info_fct(cpu->baseconfig, CPUINFO_FCT_RESET))(cpu); }

	// The byte address of counter value pc in a page, and the word there.
	uint32_t byte_address(int page, int pc) const
	{
		return chip->pc_bits == 7 ? uint32_t((page << 7) | pc) * 2 : uint32_t((page << 6) | rom_position(pc));
	}
	void put(int page, int pc, uint16_t word)
	{
		const uint32_t at = byte_address(page, pc);
		if (chip->program_width == 16)
		{
			poke(at, uint8_t(word >> 8));
			poke(at + 1, uint8_t(word));
		}
		else
			poke(at, uint8_t(word));
	}
	std::string disassemble(uint16_t word)
	{
		char text[DASM_BUFFER_SIZE];
		const uint8_t bytes[2] = { chip->program_width == 16 ? uint8_t(word >> 8) : uint8_t(word), uint8_t(word) };
		chip->dasm(cpu, text, 0, bytes, bytes, 0);
		return text;
	}
	std::string mnemonic(uint16_t word)
	{
		std::istringstream in(disassemble(word));
		std::string m;
		in >> m;
		return m;
	}
	// The values written to a pin, in order.
	std::vector<uint32_t> writes_to(uint32_t port) const
	{
		std::vector<uint32_t> out;
		for (const bus_access &a : ports())
			if (a.write && a.address == port)
				out.push_back(a.value);
		return out;
	}
	std::vector<uint32_t> r_writes() const
	{
		std::vector<uint32_t> low = writes_to(PORT_R_LOW), high = writes_to(PORT_R_HIGH), out;
		for (size_t i = 0; i < low.size() && i < high.size(); i++)
			out.push_back(low[i] | (high[i] << 8));
		return out;
	}
	size_t k_reads() const
	{
		return size_t(std::count_if(ports().begin(), ports().end(),
		                            [](const bus_access &a) { return !a.write && a.address == PORT_K; }));
	}

	const chip_case *chip = nullptr;
	address_space *data = nullptr;

private:
	cpu_test_core m_desc = tms1000_core;
};

/* ----- an emitter for small programs ----- */

enum operand_kind { NONE, C2, C4, ADDRESS };
struct encoding
{
	const char * mnemonic;
	uint16_t     base;
	operand_kind kind;
};

// clang-format off
const encoding tms1000_ops[] = {
	{ "ldx", 0x3c, C2 }, { "tcy", 0x40, C4 }, { "cla", 0x2f, NONE }, { "tam", 0x03, NONE }, { "tma", 0x21, NONE },
	{ "tdo", 0x0a, NONE }, { "imac", 0x28, NONE }, { "setr", 0x0d, NONE }, { "retn", 0x0f, NONE },
	{ "ldp", 0x10, C4 }, { "tka", 0x08, NONE }, { "ynec", 0x50, C4 }, { "branch", 0x80, ADDRESS },
	{ "call", 0xc0, ADDRESS },
};
const encoding tms1100_ops[] = {
	{ "ldx", 0x28, C2 }, { "tcy", 0x40, C4 }, { "cla", 0x7f, NONE }, { "tam", 0x27, NONE }, { "tma", 0x21, NONE },
	{ "tdo", 0x0a, NONE }, { "imac", 0x3e, NONE }, { "setr", 0x0d, NONE }, { "retn", 0x0f, NONE },
	{ "ldp", 0x10, C4 }, { "tka", 0x08, NONE }, { "ynec", 0x50, C4 }, { "branch", 0x80, ADDRESS },
	{ "call", 0xc0, ADDRESS },
};
const encoding tms0980_ops[] = {
	{ "ldx", 0x090, C2 }, { "tcy", 0x040, C4 }, { "cla", 0x006, NONE }, { "tam", 0x02f, NONE }, { "tma", 0x029, NONE },
	{ "tdo", 0x0b0, NONE }, { "imac", 0x032, NONE }, { "setr", 0x00d, NONE }, { "retn", 0x0bf, NONE },
	{ "ldp", 0x080, C4 }, { "tka", 0x008, NONE }, { "ynec", 0x050, C4 }, { "branch", 0x100, ADDRESS },
	{ "call", 0x180, ADDRESS },
};
// clang-format on

// Lays instructions along the counter's sequence from value 0 of a page;
// branch and call operands are labels of the same program.
class tms_program
{
public:
	explicit tms_program(const chip_case &chip) : m_chip(chip) {}

	tms_program &page(int p)
	{
		m_page = p;
		m_pc = 0;
		return *this;
	}
	tms_program &label(const std::string &name)
	{
		m_labels[name] = m_pc;
		return *this;
	}
	tms_program &op(const char *mnemonic, int operand = 0, const std::string &target = "")
	{
		m_lines.push_back({ m_page, m_pc, mnemonic, operand, target });
		m_pc = advance(m_pc, m_chip.pc_bits);
		return *this;
	}
	tms_program &br(const std::string &target) { return op("branch", 0, target); }
	tms_program &call(const std::string &target) { return op("call", 0, target); }
	int pc_of(const std::string &name) const { return m_labels.at(name); }

	// Writes the program; each word must disassemble to its mnemonic.
	void load(tms0980_test &t) const
	{
		const encoding *ops = m_chip.pc_bits == 7 ? tms0980_ops : &m_chip == &tms1100 || &m_chip == &tms1300 ? tms1100_ops
		                                                                                                       : tms1000_ops;
		for (const line &l : m_lines)
		{
			const encoding *e = ops;
			while (std::strcmp(e->mnemonic, l.mnemonic) != 0)
				e++;
			uint16_t word = e->base;
			if (e->kind == C2)
				word |= uint16_t(rev2(l.operand));
			else if (e->kind == C4)
				word |= uint16_t(rev4(l.operand));
			else if (e->kind == ADDRESS)
				word |= uint16_t(m_labels.at(l.target));
			EXPECT_EQ(t.mnemonic(word), l.mnemonic) << std::hex << word;
			t.put(l.page, l.pc, word);
		}
	}

private:
	struct line
	{
		int         page, pc;
		const char *mnemonic;
		int         operand;
		std::string target;
	};
	const chip_case &          m_chip;
	int                        m_page = 15;
	int                        m_pc = 0;
	std::map<std::string, int> m_labels;
	std::vector<line>          m_lines;
};

/* ----- every decode word against its mnemonic ----- */

struct fixed_state
{
	uint8_t  a, x, y, m, k, dam;
	uint8_t  status;   // what the instruction before left: decides branch and call
	uint8_t  status_latch, pb, sr, call_latch, cb;
	uint16_t r;
};

// unequal values; equal ones with status 0 inside a subroutine; all ones
const fixed_state fixed_states[] = {
	{ 5, 1, 9, 0xc, 3, 6, 1, 0, 3, 0x21, 0, 0, 0x0101 },
	{ 0xc, 2, 0xc, 0xc, 0, 0, 0, 1, 9, 0x15, 1, 1, 0 },
	{ 0, 3, 0xf, 0xf, 0xf, 0xf, 1, 1, 5, 0x2a, 1, 0, 0x8000 },
};

struct outcome
{
	int a, x, y, m, status, status_latch, pa, pb, pc, sr, call_latch, cb, r, special_status, add_latch, branch_latch;
	size_t k_reads;
	std::vector<uint32_t> o_writes, r_writes;
	bool operator==(const outcome &o) const
	{
		return a == o.a && x == o.x && y == o.y && m == o.m && status == o.status && status_latch == o.status_latch &&
		       pa == o.pa && pb == o.pb && pc == o.pc && sr == o.sr && call_latch == o.call_latch && cb == o.cb &&
		       r == o.r && special_status == o.special_status && add_latch == o.add_latch &&
		       branch_latch == o.branch_latch && k_reads == o.k_reads && o_writes == o.o_writes &&
		       r_writes == o.r_writes;
	}
};

std::ostream &operator<<(std::ostream &out, const outcome &o)
{
	out << std::hex << "A=" << o.a << " X=" << o.x << " Y=" << o.y << " M=" << o.m << " S=" << o.status
	    << " SL=" << o.status_latch << " PA=" << o.pa << " PB=" << o.pb << " PC=" << o.pc << " SR=" << o.sr
	    << " CL=" << o.call_latch << " CB=" << o.cb << " R=" << o.r << " SS=" << o.special_status
	    << " AL=" << o.add_latch << " BL=" << o.branch_latch << " K=" << o.k_reads << " O=[";
	for (uint32_t v : o.o_writes)
		out << v << " ";
	out << "] Rw=[";
	for (uint32_t v : o.r_writes)
		out << v << " ";
	return out << "]";
}

// The constant bus of word w.
int constant_of(uint16_t w, int k)
{
	if (w & 0x100)
		return 15;
	switch (w & 0x1f8)
	{
		case 0x08: return k;
		case 0x10: case 0x18: case 0xa0: case 0xa8: case 0xb0: case 0xb8: return 15;
		case 0x20: case 0x28: return 0;
		case 0x30: case 0x38: return 15 & ~(1 << rev2(w & 3));
		default: return rev4(w & 15);
	}
}

// What the instruction does from reset (page 15, counter 0) with the state
// set before its decode: the documented effect of its mnemonic.
outcome expected(const chip_case &chip, const std::string &mn, uint16_t op, const fixed_state &in)
{
	const int pc_mask = (1 << chip.pc_bits) - 1;
	outcome o{ in.a, in.x, in.y, in.m, 1, in.status_latch, 15, in.pb, advance(0, chip.pc_bits), in.sr,
		       in.call_latch, in.cb, in.r, 0, 0, 0, 0, {}, {} };
	const int c = constant_of(op, in.k);
	o.k_reads = (op & 0x1f8) == 0x08 ? 1 : 0;
	const int a = in.a, m = in.m, y = in.y, na = ~in.a & 15;
	// the adder: sum to A or Y, carry to status
	auto to_a = [&](int sum) { o.a = sum & 15; };
	auto to_y = [&](int sum) { o.y = sum & 15; };
	auto carry = [&](int sum) { o.status = sum >> 4; };
	auto r_out = [&]() { o.r_writes.push_back(uint32_t(o.r & chip.r_mask)); };

	if (mn == "branch" && in.status)
	{
		if (!in.call_latch)
			o.pa = in.pb;
		o.pc = op & pc_mask;
	}
	else if (mn == "call" && in.status)
	{
		if (!in.call_latch)
		{
			o.sr = o.pc;
			o.call_latch = 1;
			o.pa = in.pb;
		}
		o.pb = 15;
		o.pc = op & pc_mask;
	}
	else if (mn == "retn")
	{
		if (in.call_latch)
		{
			o.pc = in.sr;
			o.call_latch = 0;
		}
		o.pa = in.pb;
	}
	else if (mn == "comx") o.x ^= 3;
	else if (mn == "a8aac" || mn == "a10aac" || mn == "a6aac" || mn == "acacc") { to_a(a + c); carry(a + c); }
	else if (mn == "dan" || mn == "ac1ac") { to_a(a + c + 1); carry(a + c + 1); }
	else if (mn == "ynea") o.status = y != a;
	else if (mn == "tam") o.m = a;
	else if (mn == "tamza") { o.m = a; o.a = 0; }
	else if (mn == "tka") o.a = c;
	else if (mn == "knez" || mn == "kne") o.status = c != 0;
	else if (mn == "tdo") o.o_writes.push_back(pla(uint8_t((in.status_latch << 4) | a)) & chip.o_mask);
	else if (mn == "clo") o.o_writes.push_back(0);
	else if (mn == "rstr") { o.r &= ~(1 << y); r_out(); }
	else if (mn == "setr") { o.r |= 1 << y; r_out(); }
	else if (mn == "ia") to_a(a + 1);
	else if (mn == "ldp") o.pb = rev4(op & 15);
	else if (mn == "tamiy") { o.m = a; to_y(y + 1); }
	else if (mn == "tma") o.a = m;
	else if (mn == "tmy") o.y = m;
	else if (mn == "tya") o.a = y;
	else if (mn == "tay") o.y = a;
	else if (mn == "amaac") { to_a(a + m); carry(a + m); }
	else if (mn == "mnez") o.status = m != 0;
	else if (mn == "saman") { to_a(na + m + 1); carry(na + m + 1); }
	else if (mn == "imac") { to_a(m + 1); carry(m + 1); }
	else if (mn == "alem") carry(na + m + 1);
	else if (mn == "dman") { to_a(15 + m); carry(15 + m); }
	else if (mn == "iyc") { to_y(y + 1); carry(y + 1); }
	else if (mn == "dyn" || mn == "ctmdyn") { to_y(15 + y); carry(15 + y); }
	else if (mn == "cpaiz") { to_a(na + 1); carry(na + 1); }
	else if (mn == "xma") { o.m = a; o.a = m; }
	else if (mn == "cla" || mn == "ccla") o.a = 0;
	else if (mn == "sbit") o.m = m | (1 << rev2(op & 3));
	else if (mn == "rbit") o.m = m & ~(1 << rev2(op & 3)) & 15;
	else if (mn == "tbit") o.status = c != (c | m);
	else if (mn == "ldx") o.x = rev2(op & 3);
	else if (mn == "tcy") o.y = c;
	else if (mn == "ynec") o.status = y != c;
	else if (mn == "tcmiy") { o.m = c; to_y(y + 1); }
	else if (mn == "alec") carry(na + c + 1);
	else if (mn == "mnea") o.status = a != m;
	else if (mn == "comc") o.cb ^= 1;
	else if (mn == "tamdyn") { o.m = a; to_y(15 + y); carry(15 + y); }
	else if (mn == "tamiyc") { o.m = a; to_y(y + 1); carry(y + 1); }
	else if (mn == "tkm") o.m = c;
	else if (mn == "dmea" || mn == "ndmea") o.a = (in.dam | m) & 15;
	else if (mn == "dnaa") to_a(na + in.dam);
	else if (mn == "xda") { o.m = a; o.a = in.dam; }
	else if (mn == "acnaa") to_a(na + c);
	else if (mn == "tamacs") { o.m = a; to_a(a + c); }
	else if (mn == "ymcy") to_y(c + y + 1);
	else if (mn == "sal") o.add_latch = 1;
	else if (mn == "sbl") o.branch_latch = 1;
	else if (mn == "seac") o.special_status = 1;
	else if (mn != "reac" && mn != "comx8" && mn != "off" && mn != "illegal" && mn != "branch" && mn != "call")
		ADD_FAILURE() << "no model for " << mn;
	o.pc = advance(o.pc, chip.pc_bits);   // the fetch of the next word
	return o;
}

TEST_F(tms0980_test, EveryDecodeWordRunsItsMnemonic)
{
	for (const chip_case *c : table_chips)
	{
		start(*c);
		const int words = c->pc_bits == 7 ? 512 : 256;
		std::set<std::string> seen;
		for (int op = 0; op < words; op++)
		{
			const std::string mn = mnemonic(uint16_t(op));
			seen.insert(mn);
			for (const fixed_state &in : fixed_states)
			{
				reset();
				put(15, 0, uint16_t(op));
				execute(1);   // subcycle 0 of the period that fetches it
				tms0980_state *s = state();
				s->a = in.a;
				s->x = in.x;
				s->y = in.y;
				s->dam = in.dam;
				s->status = in.status;
				s->status_latch = in.status_latch;
				s->pb = in.pb;
				s->sr = in.sr;
				s->call_latch = in.call_latch;
				s->cb = in.cb;
				s->r = in.r;
				s->special_status = 0;
				const uint32_t address = uint32_t((in.x << 4) | in.y);
				set_ram(address, in.m);
				set_port_input({ in.k });
				clear_recorder();
				EXPECT_EQ(execute(10), 10);
				const outcome got{ s->a, s->x, s->y, ram(address), s->status, s->status_latch, s->pa, s->pb, s->pc,
					               s->sr, s->call_latch, s->cb, s->r, s->special_status, s->add_latch,
					               s->branch_latch, k_reads(), writes_to(PORT_O), r_writes() };
				ASSERT_EQ(got, expected(*c, mn, uint16_t(op), in))
					<< c->name << " " << std::hex << op << " " << disassemble(uint16_t(op));
			}
		}
		// the tables use every mnemonic of their map
		EXPECT_GE(seen.size(), c->pc_bits == 7 ? 54u : 40u) << c->name;
	}
}

/* ----- reset, the counter and the slices ----- */

TEST_F(tms0980_test, ResetFetchesFromPageFifteenPositionZero)
{
	const std::pair<const chip_case *, uint32_t> cases[] = { { &tms1000, 0x3c3 }, { &tms1100, 0x3c3 },
		                                                     { &tms0980, 0xf00 } };
	for (const auto &[c, first] : cases)
	{
		start(*c);
		poke(first, 0x01);
		poke(first + 1, 0x23);
		execute(6);
		EXPECT_EQ(byte_address(15, 0), first) << c->name;
		EXPECT_EQ(state()->opcode, c->program_width == 16 ? 0x123 : 0x01) << c->name;
		EXPECT_EQ(state()->pa, 15);
		EXPECT_EQ(state()->pb, 15);
		EXPECT_EQ(state()->status, 1);
	}
}

// With no branch the counter walks its page: each position holds its own
// counter value, so the words fetched are the counter's sequence, which
// visits every value once before it repeats.
TEST_F(tms0980_test, TheCounterVisitsEveryPositionOfItsPage)
{
	for (const chip_case *c : { &tms1000, &tms0980 })
	{
		start(*c);
		const int positions = 1 << c->pc_bits;
		for (int pc = 0; pc < positions; pc++)
			put(15, pc, uint16_t(pc));
		std::set<int> seen;
		int pc = 0;
		for (int i = 0; i <= positions; i++)
		{
			execute(6);
			ASSERT_EQ(state()->opcode, pc) << c->name << " fetch " << i;
			seen.insert(pc);
			pc = advance(pc, c->pc_bits);
		}
		EXPECT_EQ(seen.size(), size_t(positions)) << c->name;
		EXPECT_EQ(state()->pa, 15) << c->name;
	}
}

std::vector<offs_t> hooked;
int record_hook(running_device *, offs_t pc)
{
	hooked.push_back(pc);
	return 0;
}

// The debugger sees each fetch, at its byte address, once.
TEST_F(tms0980_test, TheDebuggerHookSeesEachFetchAddress)
{
	for (const chip_case *c : { &tms1000, &tms0980 })
	{
		start(*c);
		hooked.clear();
		debug_every_instruction(record_hook);
		execute(6 * 3);
		const std::vector<offs_t> want = { byte_address(15, 0), byte_address(15, advance(0, c->pc_bits)),
			                               byte_address(15, advance(advance(0, c->pc_bits), c->pc_bits)) };
		EXPECT_EQ(hooked, want) << c->name;
	}
}

TEST_F(tms0980_test, ASliceEndsBetweenSubcyclesAndTheNextResumes)
{
	start(tms1000);
	EXPECT_EQ(execute(7), 7);
	EXPECT_EQ(state()->subcycle, 1);
	EXPECT_EQ(execute(5), 5);
	EXPECT_EQ(state()->subcycle, 0);
	EXPECT_EQ(execute(1), 1);
	EXPECT_EQ(state()->subcycle, 1);
}

/* ----- branch, call and return ----- */

// A call from page 3 with page buffer 5: SR the return position, PA 5 and
// PB 3; the return takes PC from SR and the page from PB.
TEST_F(tms0980_test, CallAndReturnSwapThePages)
{
	for (const chip_case *c : table_chips)
	{
		start(*c);
		tms_program p(*c);
		p.page(15).op("ldp", 3).br("main");
		p.page(3).label("main").op("ldp", 5).call("sub").label("back").op("tcy", 1).label("stop").br("stop");
		p.page(5).label("sub").op("tcy", 7).op("retn");
		p.load(*this);

		// ldp, br, ldp, call decoded; tcy 7 fetched
		execute(6 * 5);
		tms0980_state *s = state();
		EXPECT_EQ(s->pa, 5) << c->name;
		EXPECT_EQ(s->pb, 3);
		EXPECT_EQ(s->sr, p.pc_of("back"));
		EXPECT_EQ(s->call_latch, 1);
		// tcy 7 and retn
		execute(6);
		EXPECT_EQ(s->call_latch, 0) << c->name;
		EXPECT_EQ(s->pa, 3);
		EXPECT_EQ(s->pc, p.pc_of("back"));
		execute(6 * 3);
		EXPECT_EQ(s->y, 1) << c->name << " back in page 3";
	}
}

// A call inside a subroutine keeps SR and PA, loads PB with the current
// page and jumps within it; the next retn takes PC from SR and the page from
// PB, so it comes back to the subroutine's page at the outer return position.
TEST_F(tms0980_test, ACallInsideASubroutineStaysInItsPage)
{
	for (const chip_case *c : table_chips)
	{
		start(*c);
		tms_program p(*c);
		p.page(15).op("ldp", 3).br("main");
		p.page(3).label("main").op("ldp", 5).call("sub").label("back").label("stop").br("stop");
		p.page(5).label("sub").op("tcy", 7).call("inner").op("tcy", 2).label("halt").br("halt");
		p.label("inner").op("tcy", 9).op("retn");
		p.load(*this);

		// to the outer call's decode, then tcy 7 and the inner call
		execute(6 * 6);
		tms0980_state *s = state();
		EXPECT_EQ(s->pa, 5) << c->name;
		EXPECT_EQ(s->pb, 5);
		EXPECT_EQ(s->sr, p.pc_of("back"));
		EXPECT_EQ(s->call_latch, 1);
		EXPECT_EQ(s->pc, p.pc_of("inner"));
		// tcy 9 fetched; then tcy 9 and retn
		execute(6 * 2);
		EXPECT_EQ(s->y, 9) << c->name;
		EXPECT_EQ(s->call_latch, 0);
		EXPECT_EQ(s->pa, 5) << c->name << " the page from PB";
		EXPECT_EQ(s->pc, p.pc_of("back"));
	}
}

// A branch after an instruction that left status 0 falls through; after one
// that does not touch the status it is taken.
TEST_F(tms0980_test, BranchesAreTakenOnStatusOne)
{
	for (const chip_case *c : table_chips)
	{
		start(*c);
		tms_program p(*c);
		// Y = 3 equals 3: status 0; 3 differs from 4: status 1
		p.op("tcy", 3).op("ynec", 3).br("taken").op("ynec", 4).br("taken2").label("fell").op("tcy", 1)
			.label("stop").br("stop").label("taken").op("tcy", 2).br("stop").label("taken2").op("tcy", 6).br("stop");
		p.load(*this);
		execute(6 * 12);
		EXPECT_EQ(state()->y, 6) << c->name;

		start(*c);
		tms_program q(*c);
		q.op("tcy", 3).br("taken").op("tcy", 5).label("stop").br("stop").label("taken").op("tcy", 8).br("stop");
		q.load(*this);
		execute(6 * 8);
		EXPECT_EQ(state()->y, 8) << c->name << " tcy leaves status 1";
	}
}

/* ----- the pins ----- */

TEST_F(tms0980_test, KInputsAndOutputsGoThroughTheConfiguration)
{
	for (const chip_case *c : table_chips)
	{
		start(*c);
		tms_program p(*c);
		p.op("tka").op("tcy", 4).op("setr").op("tdo").label("stop").br("stop");
		p.load(*this);
		set_port_input({ 0x9 });
		execute(6 * 6);
		EXPECT_EQ(state()->a, 9) << c->name << " A from K";
		EXPECT_GE(k_reads(), 1u);
		EXPECT_EQ(r_writes(), std::vector<uint32_t>{ 0x10 }) << c->name;
		EXPECT_EQ(writes_to(PORT_O), std::vector<uint32_t>{ pla(9) }) << c->name;
	}
}

// setr with Y = 12 sets bit 12 of R; only chips with 13 R lines show it.
// The TMS1270's 10-bit O mask still gives only the latch's 8 bits.
TEST_F(tms0980_test, TheMasksOfEachChipShapeThePins)
{
	struct pin_case
	{
		const chip_case *chip;
		uint32_t         r;
		uint32_t         o;
	};
	const pin_case cases[] = {
		{ &tms1000, 0x0000, 0x2d }, { &tms1070, 0x0000, 0x2d }, { &tms1200, 0x1000, 0x2d }, { &tms1270, 0x1000, 0x2d },
		{ &tms1100, 0x0000, 0x2d }, { &tms1300, 0x1000, 0x2d }, { &tms0980, 0x0000, 0x2d },
	};
	for (const pin_case &pc : cases)
	{
		start(*pc.chip);
		tms_program p(*pc.chip);
		p.op("tcy", 12).op("setr").op("tcy", 15).op("tdo").label("stop").br("stop");
		p.load(*this);
		state()->a = 15;   // PLA entry 0x10F: 3 x 15 = 0x2D
		execute(6 * 6);
		EXPECT_EQ(state()->r, 0x1000) << pc.chip->name;
		EXPECT_EQ(r_writes(), std::vector<uint32_t>{ pc.r }) << pc.chip->name;
		EXPECT_EQ(writes_to(PORT_O), std::vector<uint32_t>{ pc.o }) << pc.chip->name;
	}
	// no matching PLA entry: the O outputs go to 0
	start(tms1000);
	tms_program p(tms1000);
	p.op("tdo").label("stop").br("stop");
	p.load(*this);
	state()->status_latch = 1;
	state()->a = 3;
	execute(6 * 3);
	EXPECT_EQ(writes_to(PORT_O), std::vector<uint32_t>{ 0 });
}

/* ----- a counter driving the O outputs, once per decode table ----- */

// M(0,0) counts 0 to 15, each value shown through the PLA; the carry out of
// 15 leaves the loop, which sets R3 and stops.
TEST_F(tms0980_test, ACounterDrivesTheOutputs)
{
	for (const chip_case *c : table_chips)
	{
		start(*c);
		tms_program p(*c);
		p.op("ldx", 0).op("tcy", 0).op("cla").op("tam");
		p.label("loop").op("tma").op("tdo").op("imac").br("done").op("tam").br("loop");
		p.label("done").op("tcy", 3).op("setr").label("halt").br("halt");
		p.load(*this);
		execute(6 * 200);
		std::vector<uint32_t> shown;
		for (int i = 0; i < 16; i++)
			shown.push_back(uint32_t(3 * i));
		EXPECT_EQ(writes_to(PORT_O), shown) << c->name;
		EXPECT_EQ(r_writes(), std::vector<uint32_t>{ 0x08 }) << c->name;
		EXPECT_EQ(ram(0), 15) << c->name;
	}
}

/* ----- registers, save state and the program counter's width ----- */

TEST_F(tms0980_test, RegistersShowTheirDocumentedTexts)
{
	start(tms1000);
	const std::pair<const char *, int> registers[] = { { "PC:%02X", TMS0980_PC }, { "SR:%01X", TMS0980_SR },
		                                               { "PA:%01X", TMS0980_PA }, { "PB:%01X", TMS0980_PB },
		                                               { "A:%01X", TMS0980_A },   { "X:%01X", TMS0980_X },
		                                               { "Y:%01X", TMS0980_Y },   { "STATUS:%01X", TMS0980_STATUS } };
	for (const auto &[format, index] : registers)
	{
		set_reg(index, 0x0e);
		EXPECT_EQ(reg(index), 0x0eu) << format;
		char text[32];
		std::snprintf(text, sizeof(text), format, 0x0e);
		EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + uint32_t(index)), std::string(text));
	}
	set_reg(TMS0980_A, 0x1a5);
	EXPECT_EQ(reg(TMS0980_A), 0xa5u) << "a register write keeps the low 8 bits";
	EXPECT_EQ(reg(REG_GENSP), 0xffffu);
}

TEST_F(tms0980_test, TheGenericPcIsTheFetchAddress)
{
	start(tms1000);
	EXPECT_EQ(reg(REG_GENPC), 0x3c3u);
	set_reg(REG_GENPC, 0x150);
	EXPECT_EQ(state()->pa, 5);
	EXPECT_EQ(rom_position(state()->pc), 0x10);
	EXPECT_EQ(reg(REG_GENPC), 0x150u);

	start(tms0980);
	EXPECT_EQ(reg(REG_GENPC), 0xf00u);
	set_reg(REG_GENPC, 0x152);
	EXPECT_EQ(state()->pa, 1);
	EXPECT_EQ(state()->pc, 0x29);
	EXPECT_EQ(reg(REG_GENPC), 0x152u);
}

const char *const saved_items[] = {
	"prev_pc:1x1", "prev_pa:1x1", "pc:1x1", "pa:1x1", "sr:1x1", "pb:1x1", "a:1x1", "x:1x1", "y:1x1", "dam:1x1",
	"ca:1x1", "cb:1x1", "cs:1x1", "r:2x1", "o:1x1", "cki_bus:1x1", "p:1x1", "n:1x1", "adder_result:1x1",
	"carry_in:1x1", "status:1x1", "status_latch:1x1", "special_status:1x1", "call_latch:1x1", "add_latch:1x1",
	"branch_latch:1x1", "subcycle:4x1", "ram_address:1x1", "ram_data:2x1", "rom_address:2x1", "opcode:2x1",
	"decode:4x1",
};

TEST_F(tms0980_test, SavedStateItemsCarryTheDocumentedNames)
{
	for (const chip_case *c : all_chips)
	{
		start(*c);
		const std::vector<std::string> keys = cputest_state_keys(machine);
		size_t mine = 0;
		for (const char *item : saved_items)
		{
			const std::string key = std::string(c->name) + "/maincpu/0/cpustate->" + item;
			EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
		}
		for (const std::string &key : keys)
			mine += key.rfind(std::string(c->name) + "/maincpu/0/cpustate->", 0) == 0 ? 1 : 0;
		EXPECT_EQ(mine, sizeof(saved_items) / sizeof(saved_items[0])) << c->name;
	}
}

// A counter value past the chip's width would index past the 64-entry
// position and successor tables: every way in keeps PC and SR to the width
// (and a loaded instruction word to the decode table's).
TEST_F(tms0980_test, ProgramCounterWritesKeepToTheCountersWidth)
{
	start(tms1000);
	set_reg(TMS0980_PC, 0xff);
	EXPECT_EQ(state()->pc, 0x3f) << "register write";
	set_reg(TMS0980_SR, 0xc5);
	EXPECT_EQ(state()->sr, 0x05);
	cpuinfo info;
	info.i = 0x7e;
	reinterpret_cast<cpu_set_info_func>(device_config_get_info_fct(cpu->baseconfig, CPUINFO_FCT_SET_INFO))(
		cpu, CPUINFO_REGISTER + TMS0980_PC, &info);
	EXPECT_EQ(state()->pc, 0x3e) << "set-info";
	set_reg(REG_GENPC, 0xffff);
	EXPECT_LE(state()->pc, 0x3f) << "generic PC";

	start(tms0980);
	set_reg(TMS0980_PC, 0xff);
	EXPECT_EQ(state()->pc, 0x7f);
}

struct state_directory
{
	temp_dir       dir{ "tms0980state" };
	scoped_options options{ entries() };

	state_directory() { options.set("state_directory", dir.path()); }

	static const option_entry *entries()
	{
		static const option_entry list[] = { { "state_directory", "", 0, "" }, { nullptr } };
		return list;
	}
};

TEST_F(tms0980_test, ALoadedStateKeepsTheCounterInItsTables)
{
	state_directory dir;
	ASSERT_TRUE(dir.dir.ok());
	start(tms1000);
	tms0980_state *s = state();
	s->pc = 0xff;   // as a damaged or foreign state file would hold it
	s->sr = 0x80;
	s->opcode = 0xfff0;   // the next word decoded
	s->subcycle = 5;
	s->call_latch = 1;
	file_error err;
	ASSERT_EQ(state_save_file(machine, "state_directory", "tms1000.sta", &err), STATERR_NONE);
	s->pc = 0;
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "tms1000.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(machine, file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(s->pc, 0x3f);
	EXPECT_EQ(s->sr, 0x00);
	EXPECT_EQ(s->opcode, 0xf0);
	EXPECT_EQ(execute(600), 600);
	EXPECT_LE(s->pc, 0x3f);
}

TEST_F(tms0980_test, EachChipAnswersItsOwnFacts)
{
	struct fact_case
	{
		const chip_case *chip;
		int64_t          data_width, program_bits, data_bits, bytes;
	};
	const fact_case cases[] = {
		{ &tms0980, 16, 12, 7, 2 }, { &tms1000, 8, 10, 6, 1 }, { &tms1070, 8, 10, 6, 1 }, { &tms1100, 8, 11, 7, 1 },
		{ &tms1200, 8, 10, 6, 1 },  { &tms1270, 8, 10, 6, 1 }, { &tms1300, 8, 11, 7, 1 },
	};
	for (const fact_case &f : cases)
	{
		start(*f.chip);
		EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), f.chip->name);
		EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "Texas Instruments TMS0980/TMS1000");
		EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM), f.data_width);
		EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM), f.program_bits);
		EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_DATA), f.data_bits);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MIN_INSTRUCTION_BYTES), f.bytes);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MAX_CYCLES), 6);
		EXPECT_EQ(device_config_get_info_fct(cpu->baseconfig, CPUINFO_FCT_DISASSEMBLE), reinterpret_cast<genf>(f.chip->dasm));
		// the chip's data RAM is its own
		set_ram(f.chip->data_bytes - 1, 0x0a);
		EXPECT_EQ(ram(f.chip->data_bytes - 1), 0x0a) << f.chip->name;
	}
}

} // namespace
