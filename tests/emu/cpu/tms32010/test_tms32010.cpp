// The TMS32010 core on a test machine of word-wide spaces: program RAM, the
// internal data RAM and recording I/O ports. A hand-encoded self-checking
// program (every instruction checked against our disassembler), then the
// addressing, overflow and arithmetic rules, the stack, the interrupt and
// every opcode's cost as tables of cases.
#include "cputest.h"
#include "emu/cpu/tms32010/tms32010.h"
#include "emu/cpu/tms32010/tms32010dasm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

/* ----- the machine ----- */

struct port_access
{
	// True for a write by OUT, false for a read by IN or BIOZ.
	bool     write;
	// The offset as the handler received it, before any masking, so an access to an unexpected
	// port shows up in the log.
	uint32_t port;
	uint16_t value;
	bool operator==(const port_access &o) const { return write == o.write && port == o.port && value == o.value; }
};

// Accesses in the order they happened. The handlers are free functions without a pointer to the
// fixture, so log and inputs live at namespace scope, and start() has to clear them or one case
// would see the accesses of the case before.
std::vector<port_access> port_log;
// What each of the ports 00h to 1Fh returns when read; the BIO word comes from this array too.
uint16_t port_inputs[32];

// Logs reads as well as writes, so a test can prove that BIOZ really went to its port. The mask
// keeps the index inside the 32 entries.
uint16_t ports_r(address_space *, offs_t offset, uint16_t)
{
	port_log.push_back({ false, offset, port_inputs[offset & 31] });
	return port_inputs[offset & 31];
}

void ports_w(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	port_log.push_back({ true, offset, data });
}

// The range counts words, not bytes: 1000h words of RAM, the whole span a twelve-bit PC can reach.
ADDRESS_MAP_START(dsp_program_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000, 0xfff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(dsp_io_map, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x00, 0x1f) AM_READWRITE(ports_r, ports_w)
ADDRESS_MAP_END

MCONFIG_START(dsp_config)
	MCONFIG_CPU_ADD("maincpu", tms32010_get_info, 20000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dsp_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, dsp_io_map)
MCONFIG_END

constexpr game_driver dsp_driver = make_test_driver("tms32010test", dsp_config);

// The fixture's own machine (RAM over the program space) serves the PC
// advance check.
const cpu_test_core tms32010_core = { tms32010_get_info, 20000000, 12, 16, 0, nullptr, 0, {}, ASM_Z80 };

// A test calls start() before it touches registers or memory, and again whenever it needs a fresh
// machine. PcAdvance is the exception: it hands its plan to the base class and never boots
// dsp_driver.
class tms32010_test : public cpu_test
{
protected:
	tms32010_test() : cpu_test(tms32010_core) {}

	// Puts the core back into its reset state with empty ports. The cost test also relies on
	// logged() being empty after this call, since it counts the messages of one instruction.
	void start()
	{
		port_log.clear();
		for (uint16_t &v : port_inputs)
			v = 0;
		boot(&dsp_driver);
		// Looked up after boot(), because the spaces belong to the machine that was just started;
		// pointers kept from an earlier start() must not be reused.
		data = device_get_space(cpu, ADDRESS_SPACE_DATA);
		io = device_get_space(cpu, ADDRESS_SPACE_IO);
	}
	tms32010_state *state() { return context<tms32010_state>(); }
	// Stores words at consecutive word addresses. The memory accessors take byte addresses, hence
	// the shift: word 345h is written at byte address 68Ah.
	void words(uint32_t at, const std::vector<uint16_t> &w)
	{
		for (size_t i = 0; i < w.size(); i++)
			memory_write_word_16be(program, offs_t((at + i) << 1), w[i]);
	}
	uint16_t word(uint32_t at) { return memory_read_word_16be(program, offs_t(at << 1)); }
	// Data RAM by word address, page included: location 05h on page 1 is ram(0x85).
	uint16_t ram(uint32_t a) { return memory_read_word_16be(data, offs_t(a << 1)); }
	void set_ram(uint32_t a, uint16_t v) { memory_write_word_16be(data, offs_t(a << 1), v); }

	// Null until start() has run, so ram() and set_ram() cannot be used before it.
	address_space *data = nullptr;
	address_space *io = nullptr;
};

// Returns the text of one instruction and checks on the way that its length in words equals the
// size of w. The words are laid out high byte first, so F400h 0004h becomes F4 00 00 04. The
// address passed is 0 for every line, which works because the expected texts show absolute
// targets.
std::string disassemble(running_device *cpu, const std::vector<uint16_t> &w)
{
	// Room for the longest instruction, two words. The zero fill gives a one-word case a defined
	// second word.
	uint8_t bytes[4] = {};
	for (size_t i = 0; i < w.size() && i < 2; i++)
	{
		bytes[2 * i] = uint8_t(w[i] >> 8);
		bytes[2 * i + 1] = uint8_t(w[i]);
	}
	char text[DASM_BUFFER_SIZE];
	const uint32_t r = tms32010_dasm(cpu, text, 0, bytes, bytes, 0);
	// The result also carries step flags, so the length has to be masked out before the
	// comparison.
	EXPECT_EQ(r & DASM_LENGTH_MASK, w.size()) << text;
	return text;
}

/* ----- a self-checking program ----- */

struct line
{
	// Word address in program memory.
	uint32_t              at;
	std::vector<uint16_t> w;
	// Expected disassembly, or null for a constant that is loaded but not disassembled.
	const char *          text;
};

// The dot product of (3, -2, 7, 5) and (100, 40, -3, 9), interleaved from
// 10h, is 300 - 80 - 21 + 45 = 244: LT/MPY/APAC in a BANZ loop. Then a
// saturating ADD in overflow mode from a TBLR constant, BV taken and not, a
// CALL/RET pair, and "600Dh" out at port 0; a failed check writes 0BADh at
// port 1. Both ends loop on a branch to themselves.
// clang-format off
const std::vector<line> dot_product = {
	{ 0x000, { 0x6e00 }, "ldpk 0" },
	{ 0x001, { 0x7010 }, "lark AR0,10h" },
	{ 0x002, { 0x7103 }, "lark AR1,03h" },
	{ 0x003, { 0x7f89 }, "zac" },
	{ 0x004, { 0x6880 }, "larp 0" },               // loop
	{ 0x005, { 0x6aa8 }, "lt   *+" },              // T = x[i], AR0 to y[i]
	{ 0x006, { 0x6da1 }, "mpy  *+,AR1" },          // P = T * y[i], AR0 to x[i+1], ARP = 1
	{ 0x007, { 0x7f8f }, "apac" },
	{ 0x008, { 0xf400, 0x0004 }, "banz 0004h" },   // AR1: 3, 2, 1, 0
	{ 0x00a, { 0x5020 }, "sacl 20h" },
	{ 0x00b, { 0x7ef4 }, "lack F4h" },
	{ 0x00c, { 0x1020 }, "sub  20h,0" },
	{ 0x00d, { 0xfe00, 0x00f0 }, "bnz  00F0h" },
	{ 0x00f, { 0x7f8b }, "sovm" },
	{ 0x010, { 0x7ec0 }, "lack C0h" },
	{ 0x011, { 0x6722 }, "tblr 22h" },             // [22h] = 7FFFh
	{ 0x012, { 0x6522 }, "zalh 22h" },             // 7FFF0000h
	{ 0x013, { 0x0f22 }, "add  22h,15" },          // + 3FFF8000h: saturates at 7FFFFFFFh
	{ 0x014, { 0xf500, 0x0018 }, "bv   0018h" },
	{ 0x016, { 0xf900, 0x00f0 }, "b    00F0h" },
	{ 0x018, { 0xf500, 0x00f0 }, "bv   00F0h" },   // OV cleared by the taken BV
	{ 0x01a, { 0x5823 }, "sach 23h,0" },
	{ 0x01b, { 0x5024 }, "sacl 24h" },
	{ 0x01c, { 0x2023 }, "lac  23h,0" },
	{ 0x01d, { 0x1022 }, "sub  22h,0" },           // high word 7FFFh
	{ 0x01e, { 0xfe00, 0x00f0 }, "bnz  00F0h" },
	{ 0x020, { 0x7e01 }, "lack 01h" },
	{ 0x021, { 0x0024 }, "add  24h,0" },           // low word FFFFh: 1 + -1
	{ 0x022, { 0xfe00, 0x00f0 }, "bnz  00F0h" },
	{ 0x024, { 0x7f8a }, "rovm" },
	{ 0x025, { 0xf800, 0x00d0 }, "call 00D0h" },
	{ 0x027, { 0x3025 }, "sar  AR0,25h" },
	{ 0x028, { 0x7e55 }, "lack 55h" },
	{ 0x029, { 0x1025 }, "sub  25h,0" },
	{ 0x02a, { 0xfe00, 0x00f0 }, "bnz  00F0h" },
	{ 0x02c, { 0x7ec1 }, "lack C1h" },
	{ 0x02d, { 0x6726 }, "tblr 26h" },
	{ 0x02e, { 0x4826 }, "out  26h,PA0" },
	{ 0x02f, { 0xf900, 0x002f }, "b    002Fh" },
	{ 0x0d0, { 0x7055 }, "lark AR0,55h" },
	{ 0x0d1, { 0x7f8d }, "ret" },
	{ 0x0f0, { 0x7ec2 }, "lack C2h" },
	{ 0x0f1, { 0x6726 }, "tblr 26h" },
	{ 0x0f2, { 0x4926 }, "out  26h,PA1" },
	{ 0x0f3, { 0xf900, 0x00f3 }, "b    00F3h" },
	{ 0x0c0, { 0x7fff }, nullptr },                // the constants
	{ 0x0c1, { 0x600d }, nullptr },
	{ 0x0c2, { 0x0bad }, nullptr },
};
// clang-format on

TEST_F(tms32010_test, SelfCheckingProgram)
{
	// The program is loaded and disassembled line by line, then run until it reports through a
	// port. Its result therefore depends on its own checks, and the RAM and PC checks at the end
	// confirm the values from outside.
	start();
	for (const line &l : dot_product)
	{
		words(l.at, l.w);
		if (l.text != nullptr)
		{
			EXPECT_EQ(disassemble(cpu, l.w), l.text) << std::hex << l.at;
		}
	}
	// Pairs of x[i] and y[i] from 10h on, in the order LT *+ and MPY *+ consume them through AR0.
	const int16_t v[8] = { 3, 100, -2, 40, 7, -3, 5, 9 };
	for (int i = 0; i < 8; i++)
		set_ram(0x10 + i, uint16_t(v[i]));
	// Runs in slices of 100 cycles and stops after the slice with the first port write. The limit
	// of 20 slices ends the test even if the program hangs without reaching an OUT; the log is
	// then empty and the next check fails.
	for (int slice = 0; slice < 20 && port_log.empty(); slice++)
		execute(100);
	ASSERT_EQ(port_log.size(), 1u);
	// A failed check inside the program would appear here as 0BADh on port 1.
	EXPECT_EQ(port_log[0], (port_access{ true, 0, 0x600d })) << "port " << port_log[0].port;
	EXPECT_EQ(ram(0x20), 244);
	// The saturated sum 7FFFFFFFh, stored as its high word by SACH and its low word by SACL.
	EXPECT_EQ(ram(0x23), 0x7fff);
	EXPECT_EQ(ram(0x24), 0xffff);
	// Holds wherever the slice ended: the OUT at 2Eh leaves PC at 2Fh, and the branch there
	// returns to itself.
	EXPECT_EQ(reg("PC"), 0x2fu);
}

/* ----- single instructions ----- */

// One instruction from a fixed state: STR 1EFEh (ARP 0, DP 0, overflow mode
// and interrupts off) unless set, then what must hold.
struct dsp_case
{
	// Shown with a failure, as the cases share the same check lines.
	const char *          name;
	std::vector<uint16_t> code;
	// Set in this order after the default STR. An entry for STR replaces the whole word, so it has
	// to repeat the bits it wants to keep.
	std::vector<std::pair<const char *, uint32_t>> regs;
	// Data RAM before the instruction, by full word address.
	std::vector<std::pair<uint32_t, uint16_t>>     ram;
	// Only the registers listed are compared; a change to another one goes unnoticed unless the
	// case names it.
	std::vector<std::pair<const char *, uint32_t>> expect;
	std::vector<std::pair<uint32_t, uint16_t>>     expect_ram;
	// What execute(1) must return. The slice ends only after a whole instruction, so a two-cycle
	// instruction returns 2.
	int                   cycles;
};

// Some results need working out. SUBC subtracts the operand shifted left 15: 10000h - 8000h =
// 8000h is not negative, so it is doubled plus one, 10001h; 1000h - 8000h is negative, so ACC
// itself is doubled, 2000h. Auxiliary registers count in their low nine bits and keep the rest:
// FFFFh + 1 gives FE00h, and 0200h - 1 gives 03FFh. LST of 8101h takes OV, ARP and DP from memory,
// keeps INTM (2000h) and sets the fixed bits 1EFEh, which makes BFFFh.
TEST_F(tms32010_test, Instructions)
{
	// clang-format off
	const std::vector<dsp_case> cases = {
		// addressing
		{ "ADD direct on page 1", { 0x0005 }, { { "STR", 0x1eff }, { "ACC", 1 } }, { { 0x85, 2 } }, { { "ACC", 3 } }, {}, 1 },
		{ "ADD *+ wraps in nine bits, the address is the old low byte", { 0x00a8 },
		  { { "AR0", 0xffff } }, { { 0xff, 0 }, { 0x00, 0 } }, { { "AR0", 0xfe00 }, { "ACC", 0 } }, {}, 1 },
		{ "ADD *-,AR1 loads ARP after moving AR0", { 0x0091 }, { { "AR0", 0x0202 }, { "ACC", 0 } }, { { 0x02, 7 } },
		  { { "AR0", 0x0201 }, { "STR", 0x1ffe }, { "ACC", 7 } }, {}, 1 },
		{ "SAR AR0,*+ stores the moved register", { 0x30a8 }, { { "AR0", 0x0010 } }, {}, { { "AR0", 0x0011 } },
		  { { 0x10, 0x0011 } }, 1 },
		{ "LAR AR0,*+ overrides the increment", { 0x38a8 }, { { "AR0", 0x0010 } }, { { 0x10, 0x1234 } },
		  { { "AR0", 0x1234 } }, {}, 1 },
		// arithmetic and overflow
		{ "ADD 8000h shifted 15 sign-extends first", { 0x0f01 }, { { "ACC", 0 } }, { { 0x01, 0x8000 } },
		  { { "ACC", 0xc0000000 } }, {}, 1 },
		{ "ADDS of FFFFh adds 65535", { 0x6101 }, { { "ACC", 1 } }, { { 0x01, 0xffff } }, { { "ACC", 0x10000 } }, {}, 1 },
		{ "SUBS of FFFFh subtracts 65535", { 0x6301 }, { { "ACC", 0 } }, { { 0x01, 0xffff } }, { { "ACC", 0xffff0001 } }, {}, 1 },
		{ "ADD overflow wraps with OVM clear", { 0x0001 }, { { "ACC", 0x7fffffff } }, { { 0x01, 1 } },
		  { { "ACC", 0x80000000 }, { "STR", 0x9efe } }, {}, 1 },
		{ "ADD overflow saturates with OVM set", { 0x0001 }, { { "STR", 0x5efe }, { "ACC", 0x7fffffff } }, { { 0x01, 1 } },
		  { { "ACC", 0x7fffffff }, { "STR", 0xdefe } }, {}, 1 },
		{ "SUB overflow saturates negative", { 0x1001 }, { { "STR", 0x5efe }, { "ACC", 0x80000000 } }, { { 0x01, 1 } },
		  { { "ACC", 0x80000000 }, { "STR", 0xdefe } }, {}, 1 },
		{ "OV stays set without overflow", { 0x0001 }, { { "STR", 0x9efe }, { "ACC", 1 } }, { { 0x01, 1 } },
		  { { "ACC", 2 }, { "STR", 0x9efe } }, {}, 1 },
		{ "ADDH saturates the high word only", { 0x6001 }, { { "STR", 0x5efe }, { "ACC", 0x7fff1234 } }, { { 0x01, 1 } },
		  { { "ACC", 0x7fff1234 }, { "STR", 0xdefe } }, {}, 1 },
		{ "SUBH", { 0x6201 }, { { "ACC", 0x00050000 } }, { { 0x01, 2 } }, { { "ACC", 0x00030000 } }, {}, 1 },
		{ "SUBC with a positive difference", { 0x6401 }, { { "ACC", 0x00010000 } }, { { 0x01, 1 } },
		  { { "ACC", 0x00010001 } }, {}, 1 },
		{ "SUBC with a negative difference", { 0x6401 }, { { "ACC", 0x00001000 } }, { { 0x01, 1 } },
		  { { "ACC", 0x00002000 } }, {}, 1 },
		{ "ZALH", { 0x6501 }, { { "ACC", 0x1234 } }, { { 0x01, 0x8001 } }, { { "ACC", 0x80010000 } }, {}, 1 },
		{ "ZALS", { 0x6601 }, { { "ACC", 0xffffffff } }, { { 0x01, 0x8001 } }, { { "ACC", 0x8001 } }, {}, 1 },
		{ "XOR keeps the high word", { 0x7801 }, { { "ACC", 0x1234ffff } }, { { 0x01, 0x00ff } }, { { "ACC", 0x1234ff00 } }, {}, 1 },
		{ "AND clears the high word", { 0x7901 }, { { "ACC", 0x1234ffff } }, { { 0x01, 0x0ff0 } }, { { "ACC", 0x0ff0 } }, {}, 1 },
		{ "OR", { 0x7a01 }, { { "ACC", 0x12340000 } }, { { 0x01, 0x0ff0 } }, { { "ACC", 0x12340ff0 } }, {}, 1 },
		{ "ABS of 80000000h with OVM", { 0x7f88 }, { { "STR", 0x5efe }, { "ACC", 0x80000000 } }, {},
		  { { "ACC", 0x7fffffff }, { "STR", 0x5efe } }, {}, 1 },
		{ "ABS of 80000000h without OVM", { 0x7f88 }, { { "ACC", 0x80000000 } }, {}, { { "ACC", 0x80000000 } }, {}, 1 },
		{ "ABS of -5", { 0x7f88 }, { { "ACC", 0xfffffffb } }, {}, { { "ACC", 5 } }, {}, 1 },
		// multiply
		{ "MPY 8000h by 8000h gives C0000000h", { 0x6d01 }, { { "T", 0x8000 } }, { { 0x01, 0x8000 } },
		  { { "P", 0xc0000000 } }, {}, 1 },
		{ "MPY -3 by 7", { 0x6d01 }, { { "T", 0xfffd } }, { { 0x01, 7 } }, { { "P", 0xffffffeb } }, {}, 1 },
		{ "MPYK with a negative constant", { 0x9fff }, { { "T", 3 } }, {}, { { "P", 0xfffffffd } }, {}, 1 },
		{ "LTA", { 0x6c01 }, { { "ACC", 1 }, { "P", 2 } }, { { 0x01, 9 } }, { { "T", 9 }, { "ACC", 3 } }, {}, 1 },
		{ "LTD moves the word up", { 0x6b01 }, { { "ACC", 1 }, { "P", 2 } }, { { 0x01, 9 } }, { { "T", 9 }, { "ACC", 3 } },
		  { { 0x02, 9 } }, 1 },
		{ "DMOV", { 0x6901 }, {}, { { 0x01, 0x4321 } }, {}, { { 0x02, 0x4321 } }, 1 },
		{ "APAC overflow", { 0x7f8f }, { { "ACC", 0x7fffffff }, { "P", 1 } }, {}, { { "ACC", 0x80000000 }, { "STR", 0x9efe } }, {}, 1 },
		{ "SPAC", { 0x7f90 }, { { "ACC", 5 }, { "P", 7 } }, {}, { { "ACC", 0xfffffffe } }, {}, 1 },
		{ "PAC", { 0x7f8e }, { { "P", 0x12345678 } }, {}, { { "ACC", 0x12345678 } }, {}, 1 },
		// status
		{ "LST keeps INTM and takes OV", { 0x7b01 }, { { "STR", 0x3efe } }, { { 0x01, 0x8101 } },
		  { { "STR", 0xbfff } }, {}, 1 },
		{ "LST direct reads its own address", { 0x7b71 }, {}, { { 0x71, 0x0001 }, { 0x79, 0x8000 } },
		  { { "STR", 0x1eff } }, {}, 1 },
		{ "LST indirect moves AR0 but keeps ARP", { 0x7ba1 }, { { "AR0", 0x0003 } }, { { 0x03, 0x0000 } },
		  { { "AR0", 4 }, { "STR", 0x1efe } }, {}, 1 },
		{ "SST direct writes page 1", { 0x7c05 }, { { "STR", 0x1eff } }, {}, {}, { { 0x85, 0x1eff } }, 1 },
		{ "SST indirect moves AR0 but keeps ARP", { 0x7ca1 }, { { "AR0", 0x0003 } }, {}, { { "AR0", 4 }, { "STR", 0x1efe } },
		  { { 0x03, 0x1efe } }, 1 },
		{ "LDP", { 0x6f01 }, {}, { { 0x01, 0xffff } }, { { "STR", 0x1eff } }, {}, 1 },
		{ "LDPK 1", { 0x6e01 }, {}, {}, { { "STR", 0x1eff } }, {}, 1 },
		{ "SOVM", { 0x7f8b }, {}, {}, { { "STR", 0x5efe } }, {}, 1 },
		{ "DINT", { 0x7f81 }, {}, {}, { { "STR", 0x3efe } }, {}, 1 },
		{ "EINT", { 0x7f82 }, { { "STR", 0x3efe } }, {}, { { "STR", 0x1efe } }, {}, 1 },
		// branches
		{ "BANZ with AR0 0 falls through to 1FFh", { 0xf400, 0x0100 }, { { "AR0", 0x0200 } }, {},
		  { { "PC", 2 }, { "AR0", 0x03ff } }, {}, 2 },
		{ "BANZ taken", { 0xf400, 0x0100 }, { { "AR0", 0x0005 } }, {}, { { "PC", 0x100 }, { "AR0", 4 } }, {}, 2 },
		{ "BLEZ on zero", { 0xfb00, 0x0123 }, { { "ACC", 0 } }, {}, { { "PC", 0x123 } }, {}, 2 },
		{ "BGZ not on zero", { 0xfc00, 0x0123 }, { { "ACC", 0 } }, {}, { { "PC", 2 } }, {}, 2 },
		{ "BLZ on negative", { 0xfa00, 0x0123 }, { { "ACC", 0x80000000 } }, {}, { { "PC", 0x123 } }, {}, 2 },
		{ "B loads the target unmasked", { 0xf900, 0xf123 }, {}, {}, { { "PC", 0xf123 } }, {}, 2 },
		{ "CALL masks its target", { 0xf800, 0xf123 }, {}, {}, { { "PC", 0x123 }, { "STK3", 2 } }, {}, 2 },
		{ "CALA", { 0x7f8c }, { { "ACC", 0x12345 } }, {}, { { "PC", 0x345 }, { "STK3", 1 } }, {}, 2 },
		{ "PUSH masks ACC", { 0x7f9c }, { { "ACC", 0x12345 } }, {}, { { "STK3", 0x345 } }, {}, 2 },
		{ "POP", { 0x7f9d }, { { "STK3", 0x0abc }, { "ACC", 0xffffffff } }, {}, { { "ACC", 0x0abc } }, {}, 2 },
		{ "LARK", { 0x71ff }, {}, {}, { { "AR1", 0xff } }, {}, 1 },
		{ "LACK", { 0x7e80 }, { { "ACC", 0xffffffff } }, {}, { { "ACC", 0x80 } }, {}, 1 },
		{ "MAR *+ only moves AR0", { 0x68a8 }, { { "AR0", 7 }, { "ACC", 9 } }, {}, { { "AR0", 8 }, { "ACC", 9 } }, {}, 1 },
		{ "7F00h is NOP by its low bits", { 0x7f00 }, { { "ACC", 9 } }, {}, { { "ACC", 9 }, { "PC", 1 } }, {}, 1 },
	};
	// clang-format on
	for (const dsp_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// A new boot for each case, so that registers, RAM and a set OV flag do not carry over
		// into the next one.
		start();
		words(0, c.code);
		// Reset leaves 7EFEh; this clears overflow mode (4000h) and the interrupt mask (2000h). It
		// must come before the case's own registers, or it would undo a STR given there.
		set_reg("STR", 0x1efe);
		for (const auto &r : c.regs)
			set_reg(r.first, r.second);
		for (const auto &m : c.ram)
			set_ram(m.first, m.second);
		// A budget of one cycle runs exactly one instruction, since even the cheapest one uses it
		// up.
		EXPECT_EQ(execute(1), c.cycles);
		for (const auto &r : c.expect)
			EXPECT_EQ(reg(r.first), r.second) << r.first;
		for (const auto &m : c.expect_ram)
			EXPECT_EQ(ram(m.first), m.second) << std::hex << m.first;
	}
}

// IN stores the port's word, OUT sends one, BIOZ reads the BIO word at 10h.
TEST_F(tms32010_test, PortsAndBio)
{
	// The program is IN 05h,PA3, then OUT 05h,PA2, then BIOZ 0100h. The word travels from port 3
	// through RAM location 5 to port 2.
	start();
	words(0, { 0x4305, 0x4a05, 0xf600, 0x0100 });
	port_inputs[3] = 0xbeef;
	// A nonzero BIO word makes BIOZ branch; the second half of the test leaves it at zero and
	// expects the fall through to 2.
	port_inputs[TMS32010_BIO] = 1;
	// Each of the three instructions costs two cycles, so a budget of 2 runs one at a time.
	execute(2);
	EXPECT_EQ(ram(5), 0xbeef);
	execute(2);
	execute(2);
	EXPECT_EQ(reg("PC"), 0x100u);
	// The third entry is BIOZ reading its condition, which is an ordinary read in the I/O space.
	const std::vector<port_access> want = { { false, 3, 0xbeef }, { true, 2, 0xbeef }, { false, TMS32010_BIO, 1 } };
	EXPECT_EQ(port_log, want);

	// Rebooting also zeroes port_inputs, which is what clears BIO here.
	start();
	words(0, { 0xf600, 0x0100 });
	execute(2);
	EXPECT_EQ(reg("PC"), 2u) << "BIO clear";
}

// Tables in program memory: TBLR and TBLW, each copying STACK[1] over
// STACK[0].
TEST_F(tms32010_test, TableReadAndWrite)
{
	// The program is TBLR 01h and TBLW 02h. The table address is the low twelve bits of ACC, so
	// 00012345h reads from 345h.
	start();
	words(0, { 0x6701, 0x7d02 });
	words(0x345, { 0x5a5a });
	tms32010_state *s = state();
	// STACK[3] is the top and STACK[0] the bottom. A push followed by a pop in four entries would
	// leave the same trace: the old bottom is lost and its neighbour is duplicated into it.
	s->STACK[0] = 1;
	s->STACK[1] = 2;
	set_reg("ACC", 0x00012345);
	set_ram(2, 0x1234);
	EXPECT_EQ(execute(1), 3);
	EXPECT_EQ(ram(1), 0x5a5a);
	EXPECT_EQ(s->STACK[0], 2);
	set_reg("ACC", 0x400);
	// A new value, so that the second copy cannot be mistaken for the 2 left by TBLR.
	s->STACK[1] = 7;
	EXPECT_EQ(execute(1), 3);
	EXPECT_EQ(word(0x400), 0x1234);
	EXPECT_EQ(s->STACK[0], 7);
}

// Five calls in a row keep the last four returns; popping duplicates the
// bottom entry.
TEST_F(tms32010_test, FourEntryStack)
{
	// The calls sit at 0, 2, 4, 6 and 8, each to the word after itself, and push 2, 4, 6, 8 and
	// 0Ah. The fifth push drops the 2.
	start();
	words(0, { 0xf800, 0x0002, 0xf800, 0x0004, 0xf800, 0x0006, 0xf800, 0x0008, 0xf800, 0x000a,
	           0x7f8d, 0x7f8d, 0x7f8d, 0x7f8d, 0x7f8d });
	for (int i = 0; i < 5; i++)
		execute(1);
	ASSERT_EQ(reg("PC"), 0xau);
	std::vector<uint32_t> returns;
	for (int i = 0; i < 5; i++)
	{
		// The return addresses 8, 6 and 4 still hold CALL instructions, so a RET is written
		// wherever PC points before each step.
		words(reg("PC"), { 0x7f8d });
		execute(1);
		returns.push_back(uint32_t(reg("PC")));
	}
	// The fifth return finds 4 again instead of the lost 2.
	EXPECT_EQ(returns, (std::vector<uint32_t>{ 0xa, 0x8, 0x6, 0x4, 0x4 }));
}

/* ----- the interrupt ----- */

TEST_F(tms32010_test, Interrupt)
{
	// masked: stays pending through EINT and one more instruction
	start();
	// NOP, EINT, then NOPs. The interrupt enters at word 2, inside this run of NOPs.
	words(0, { 0x7f80, 0x7f82, 0x7f80, 0x7f80, 0x7f80 });
	// Raised while INTM is still set from reset, so it can only be latched.
	assert_irq();
	execute(1);
	EXPECT_EQ(reg("PC"), 1u) << "INTM set after reset";
	// The line drops before the interrupt is accepted, and the request must survive that.
	clear_irq();
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + TMS32010_INT), 1) << "clearing keeps the latch";
	execute(1);   // EINT
	EXPECT_EQ(execute(1), 1) << "EINT blocks the check before the next instruction";
	EXPECT_EQ(reg("PC"), 3u);
	// Entry goes to 2 and the NOP there runs in the same call: 3 cycles plus 1.
	EXPECT_EQ(execute(1), 4) << "the entry costs 3 on top";
	EXPECT_EQ(reg("PC"), 3u) << "the instruction at 2 ran";
	// PC and the pushed return address are both 3 here, so PC alone would not prove the entry; the
	// stack, the cycle count and the flags do.
	EXPECT_EQ(state()->STACK[3], 3);
	// Entry sets INTM again, which keeps a further request out until the handler enables
	// interrupts.
	EXPECT_EQ(reg("STR") & TMS32010_INTM, uint64_t(TMS32010_INTM));
	// Accepting the request consumes the latch.
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + TMS32010_INT), 0);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "TMS32010:  EXT INTERRUPT\n");

	// after MPY and MPYK the next instruction runs first
	for (uint16_t multiply : { uint16_t(0x6d01), uint16_t(0x8005) })
	{
		start();
		words(0, { multiply, 0x7f80, 0x7f80, 0x7f80 });
		set_reg("STR", 0x1efe);
		execute(1);
		// Raised after the multiply has run, so the next slice is the first that could accept it.
		assert_irq();
		execute(1);
		EXPECT_EQ(reg("PC"), 2u) << std::hex << multiply;
		execute(1);
		EXPECT_EQ(reg("PC"), 3u) << std::hex << multiply;
		// The return address 2 shows that the NOP at 1 ran before the entry. PC would be 3 without
		// an interrupt as well.
		EXPECT_EQ(state()->STACK[3], 2) << std::hex << multiply;
	}

	// the entry may leave icount below zero
	start();
	words(0, { 0x7f80, 0x7f80 });
	set_reg("STR", 0x1efe);
	assert_irq();
	// The budget is one cycle, yet the entry's 3 cycles do not stop the instruction after it from
	// running.
	EXPECT_EQ(execute(1), 4);
}

/* ----- costs ----- */

// Every high byte and every extended index: what one instruction charges.
// Opcodes without an instruction cost one cycle (so a slice over them ends)
// and are logged.
TEST_F(tms32010_test, EveryOpcodeCost)
{
	// An inclusive span of opcodes. A cost of 0 marks opcodes without an instruction, for which
	// the checks expect one cycle and one message.
	struct range
	{
		uint32_t first, last;
		int      cycles;
	};
	// clang-format off
	const std::vector<range> main_table = {
		{ 0x00, 0x31, 1 }, { 0x32, 0x37, 0 }, { 0x38, 0x39, 1 }, { 0x3a, 0x3f, 0 }, { 0x40, 0x4f, 2 }, { 0x50, 0x50, 1 },
		{ 0x51, 0x57, 0 }, { 0x58, 0x66, 1 }, { 0x67, 0x67, 3 }, { 0x68, 0x71, 1 }, { 0x72, 0x77, 0 }, { 0x78, 0x7c, 1 },
		{ 0x7d, 0x7d, 3 }, { 0x7e, 0x7e, 1 }, { 0x80, 0x9f, 1 }, { 0xa0, 0xf3, 0 }, { 0xf4, 0xf6, 2 }, { 0xf7, 0xf7, 0 },
		{ 0xf8, 0xff, 2 },
	};
	// Indexed by the low five bits of a 7Fh opcode.
	const std::vector<range> extended_table = {
		{ 0x00, 0x02, 1 }, { 0x03, 0x07, 0 }, { 0x08, 0x0b, 1 }, { 0x0c, 0x0d, 2 }, { 0x0e, 0x10, 1 }, { 0x11, 0x1b, 0 },
		{ 0x1c, 0x1d, 2 }, { 0x1e, 0x1f, 0 },
	};
	// clang-format on
	const auto run = [&](uint16_t op) {
		start();
		// The second word is the target for the two-word branches.
		words(0, { op, 0x0100 });
		set_reg("STR", 0x1efe);
		const int32_t spent = execute(1);
		return std::make_pair(spent, logged().size());
	};
	for (const range &r : main_table)
		for (uint32_t hi = r.first; hi <= r.last; hi++)
		{
			const auto got = run(uint16_t(hi << 8));
			EXPECT_EQ(got.first, r.cycles != 0 ? r.cycles : 1) << std::hex << hi;
			EXPECT_EQ(got.second, r.cycles != 0 ? 0u : 1u) << std::hex << hi;
		}
	for (const range &r : extended_table)
		for (uint32_t lo = r.first; lo <= r.last; lo++)
		{
			const auto got = run(uint16_t(0x7f80 | lo));
			EXPECT_EQ(got.first, r.cycles != 0 ? r.cycles : 1) << std::hex << lo;
			EXPECT_EQ(got.second, r.cycles != 0 ? 0u : 1u) << std::hex << lo;
		}

	// a slice over words without an instruction ends
	start();
	// Fills all of program memory, so the slice meets nothing but words without an instruction. If
	// they were free, execute() would never return.
	for (uint32_t a = 0; a < 0x1000; a++)
		words(a, { 0xa000 });
	EXPECT_GE(execute(1000), 1000);
	EXPECT_EQ(logged(), std::vector<std::string>{ "TMS32010:  PC=0000,  Illegal opcode = a000\n" }) << "said once";
	// each group once
	start();
	// A000h and B100h belong to the main table, 7F83h and 7F84h to the extended one. Four words
	// run, but only the first of each group is reported.
	words(0, { 0xa000, 0x7f83, 0xb100, 0x7f84 });
	for (int i = 0; i < 4; i++)
		execute(1);
	EXPECT_EQ(logged(), (std::vector<std::string>{ "TMS32010:  PC=0000,  Illegal opcode = a000\n",
	                                               "TMS32010:  PC=0001,  Illegal opcode = 7f83\n" }));
}

// The PC moves by the disassembler's length for every opcode that does not
// branch.
TEST_F(tms32010_test, PcAdvance)
{
	pc_advance_plan plan;
	// A step of 17 gives 3856 words, with about fifteen different low bytes for each high byte.
	for (uint32_t w = 0; w < 0x10000; w += 0x11)
		plan.opcodes.push_back({ uint8_t(w >> 8), uint8_t(w) });
	plan.filler = { 0x01, 0x00 };
	// Marks the opcodes whose next PC is not simply the following word: everything from F4h up,
	// CALA and RET. The core selects 7Fh opcodes by their low five bits, so a word such as 7F0Ch
	// also acts as CALA and has to be excluded.
	plan.branches = [](const std::vector<uint8_t> &op) {
		const uint32_t w = (uint32_t(op[0]) << 8) | op[1];
		return op[0] >= 0xf4 || w == 0x7f8c || w == 0x7f8d || (op[0] == 0x7f && ((op[1] & 0x1f) == 0x0c || (op[1] & 0x1f) == 0x0d));
	};
	plan.address = 0;
	plan.registers = { { "STR", 0x1efe } };
	plan.minimum = 3000;
	check_pc_advance(plan);
}

// The state and its texts.
TEST_F(tms32010_test, ResetAndTexts)
{
	start();
	EXPECT_EQ(reg("PC"), 0u);
	// The fixed bits 1EFEh plus overflow mode and the interrupt mask.
	EXPECT_EQ(reg("STR"), 0x7efeu);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".MI.arp0.....dp0");
	set_reg("STR", 0x8101);
	// One character per bit, highest first. The fixed bits print their label when set and a
	// question mark when clear; 8101h has them all clear, leaving only O and the ARP and DP
	// digits.
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "O..????1???????1");
	set_reg("AR1", 0x1ab);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + TMS32010_AR1), "AR1:01AB");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + TMS32010_SP), "SP:0");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "TMS32010");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_CLOCK_DIVIDER), 4);
	// One address step covers two bytes, the reason the fixture shifts word addresses left by one.
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_SHIFT_1), -1);
}

}
