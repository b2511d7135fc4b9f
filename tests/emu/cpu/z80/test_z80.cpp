// The Z80 core, run on the CPU fixture's machine: instruction cases
// (registers, memory, ports, acknowledges and cycles before and after),
// interrupts, the cycle tables, the flag tables, the refresh register and the
// messages of undefined opcodes.
#include "z80machine.h"

#include <algorithm>
#include <map>
#include <set>

using namespace z80test;

namespace {

// Runs short programs on the Z80 core and compares registers, memory, port traffic, acknowledges,
// messages and cycles with expected values. Cases that need only a before and an after are tables
// of cpu_case handed to run_cases. Tests that look at the state between steps boot the machine,
// load code, set registers and call execute, whose result is the number of cycles spent. The core
// finishes an instruction it has begun, so execute(1) serves as a single step throughout. A plain
// load does not choose where to run, so those tests set PC or place the code where the CPU will
// arrive.
constexpr uint16_t CODE = 0x8000;   // where the cases' programs go
// The expectations use the short flag names and raw hex values while the core uses its own
// constants. If one bit moved, the build stops here instead of a great many F comparisons failing.
// The layout from bit 7 down is S Z Y H X P N C, so 94h reads as S, H and P.
static_assert(CF == Z80_CF && NF == Z80_NF && PF == Z80_PF && XF == Z80_XF && HF == Z80_HF && YF == Z80_YF &&
              ZF == Z80_ZF && SF == Z80_SF, "the flag bits");

// Adds nothing to the fixture; it gives the tests their suite name and is the base of the page
// timing class further down.
class z80_cases : public z80_fixture
{
};

/* ----- arithmetic, logic and the undocumented flag bits ----- */

TEST_F(z80_cases, ArithmeticAndFlags)
{
	// Y and X are copies of bits 5 and 3, as a rule of the result: 0 - 1 = FFh gives S Y H X N C =
	// BBh. CP takes them from the operand, so 28h against 28h gives Z, N and 28h = 6Ah although
	// the result is 0. DAA after 15h + 27h sees 3Ch, adds 6 for the low digit and leaves 42h with
	// H set. The name r is the raw eight-bit refresh counter and R the register a program reads:
	// two fetches take r from 7Fh to 81h while R shows 01h.
	run_cases({
		cpu_case("ADD A,1 overflows into the sign").source("add a,1").reg("A", 0x7f).expect_reg("A", 0x80).expect_reg("F", 0x94).cycles(7),
		cpu_case("SUB 1 from 0 borrows").source("sub 1").reg("A", 0x00).expect_reg("A", 0xff).expect_reg("F", 0xbb).cycles(7),
		cpu_case("CP takes Y and X from the operand").source("cp 0x28").reg("A", 0x28).expect_reg("A", 0x28).expect_reg("F", 0x6a).cycles(7),
		cpu_case("CP with a borrow").source("cp 0x01").reg("A", 0x00).expect_reg("A", 0x00).expect_reg("F", 0x93).cycles(7),
		cpu_case("ADC takes the carry in").source("adc a,0").reg("A", 0xff).reg("F", CF)
			.expect_reg("A", 0x00).expect_reg("F", ZF | HF | CF).cycles(7),
		cpu_case("SBC takes the carry in").source("sbc a,0").reg("A", 0x00).reg("F", CF).expect_reg("A", 0xff).expect_reg("F", 0xbb).cycles(7),
		cpu_case("ADD A,(HL)").source("add a,(hl)").reg("A", 0x0f).reg("HL", 0x2000).mem(0x2000, { 0x01 })
			.expect_reg("A", 0x10).expect_reg("F", HF).cycles(7),
		cpu_case("AND sets H").source("and 0x0f").reg("A", 0x3c).expect_reg("A", 0x0c).expect_reg("F", HF | XF | PF).cycles(7),
		cpu_case("XOR clears H and C").source("xor a").reg("A", 0x55).reg("F", 0xff).expect_reg("A", 0x00).expect_reg("F", ZF | PF).cycles(4),
		cpu_case("OR").source("or 0x80").reg("A", 0x01).expect_reg("A", 0x81).expect_reg("F", SF | PF).cycles(7),
		cpu_case("INC keeps C and finds the overflow").source("inc a").reg("A", 0x7f).reg("F", CF)
			.expect_reg("A", 0x80).expect_reg("F", SF | HF | PF | CF).cycles(4),
		cpu_case("DEC to 0x7f overflows").source("dec b").reg("B", 0x80).expect_reg("B", 0x7f).expect_reg("F", YF | HF | XF | PF | NF).cycles(4),
		cpu_case("INC (HL) writes back").source("inc (hl)").reg("HL", 0x2000).mem(0x2000, { 0xff })
			.expect_reg("F", ZF | HF).expect_mem(0x2000, { 0x00 }).cycles(11),
		cpu_case("DAA after 15h + 27h").source("add a,0x27\ndaa").reg("A", 0x15).steps(2).expect_reg("A", 0x42).expect_reg("F", HF | PF).cycles(11),
		cpu_case("DAA after a subtraction").source("sub 0x19\ndaa").reg("A", 0x42).steps(2).expect_reg("A", 0x23).expect_reg("F", YF | NF).cycles(11),
		cpu_case("SCF adds the Y and X of A to the old ones").source("scf").reg("A", 0x00).reg("F", 0x28).expect_reg("F", 0x29).cycles(4),
		cpu_case("SCF with Y and X in A").source("scf").reg("A", 0x28).reg("F", 0xc4).expect_reg("F", 0xed).cycles(4),
		cpu_case("CCF moves the carry into H").source("ccf").reg("A", 0x00).reg("F", 0x01).expect_reg("F", 0x10).cycles(4),
		cpu_case("CCF sets a clear carry").source("ccf").reg("A", 0x08).reg("F", 0x10).expect_reg("F", 0x09).cycles(4),
		cpu_case("CPL of 5Ah").source("cpl").reg("A", 0x5a).expect_reg("A", 0xa5).expect_reg("F", HF | NF | YF).cycles(4),
		cpu_case("RLCA").source("rlca").reg("A", 0x81).reg("F", 0xc4).expect_reg("A", 0x03).expect_reg("F", 0xc5).cycles(4),
		cpu_case("RRCA").source("rrca").reg("A", 0x01).expect_reg("A", 0x80).expect_reg("F", CF).cycles(4),
		cpu_case("RLA through the carry").source("rla").reg("A", 0x14).reg("F", CF).expect_reg("A", 0x29).expect_reg("F", YF | XF).cycles(4),
		cpu_case("RRA through the carry").source("rra").reg("A", 0x01).reg("F", 0).expect_reg("A", 0x00).expect_reg("F", CF).cycles(4),
		cpu_case("ADD HL,DE carries from bit 11 and 15").source("add hl,de").reg("HL", 0x8800).reg("DE", 0x8800).reg("F", 0xc4)
			.expect_reg("HL", 0x1000).expect_reg("F", 0xc4 | HF | CF).expect_reg("WZ", 0x8801).cycles(11),
		cpu_case("ADC HL,BC overflows").source("adc hl,bc").reg("HL", 0x7fff).reg("BC", 0x0000).reg("F", CF)
			.expect_reg("HL", 0x8000).expect_reg("F", SF | HF | PF).expect_reg("WZ", 0x8000).cycles(15),
		cpu_case("SBC HL,HL with the carry set").source("sbc hl,hl").reg("HL", 0x1234).reg("F", CF)
			.expect_reg("HL", 0xffff).expect_reg("F", 0xbb).expect_reg("WZ", 0x1235).cycles(15),
		cpu_case("SBC HL,DE to zero").source("sbc hl,de").reg("HL", 0x1234).reg("DE", 0x1234)
			.expect_reg("HL", 0x0000).expect_reg("F", ZF | NF).cycles(15),
		cpu_case("NEG of 80h").source("neg").reg("A", 0x80).expect_reg("A", 0x80).expect_reg("F", 0x87).cycles(8),
		cpu_case("NEG of 0").source("neg").reg("A", 0x00).expect_reg("A", 0x00).expect_reg("F", 0x42).cycles(8),
		cpu_case("NEG in an undocumented slot").source("defb 0xed, 0x7c").reg("A", 0x01).expect_reg("A", 0xff).expect_reg("F", 0xbb).cycles(8),
		cpu_case("RRD").source("rrd").reg("A", 0x12).reg("HL", 0x2000).reg("F", CF).mem(0x2000, { 0x34 })
			.expect_reg("A", 0x14).expect_reg("F", PF | CF).expect_reg("WZ", 0x2001).expect_mem(0x2000, { 0x23 }).cycles(18),
		cpu_case("RLD").source("rld").reg("A", 0x12).reg("HL", 0x2000).mem(0x2000, { 0x34 })
			.expect_reg("A", 0x13).expect_reg("F", 0x00).expect_reg("WZ", 0x2001).expect_mem(0x2000, { 0x42 }).cycles(18),
		cpu_case("LD A,I copies IFF2").source("ld a,i").reg("I", 0x80).reg("IFF2", 1).reg("F", CF)
			.expect_reg("A", 0x80).expect_reg("F", SF | PF | CF).cycles(9),
		cpu_case("LD A,R after its own two fetches").source("ld a,r").reg("R", 0x10).expect_reg("A", 0x12).expect_reg("F", 0x00).cycles(9),
		cpu_case("LD A,R keeps bit 7 as loaded").source("ld r,a\nld a,r").reg("A", 0xfe).reg("IFF2", 1).steps(2)
			.expect_reg("A", 0x80).expect_reg("F", SF | PF).cycles(18),
		cpu_case("R counts all eight bits").source("rlc b").reg("r", 0x7f).expect_reg("r", 0x81).expect_reg("R", 0x01).cycles(8),
	});
}

TEST_F(z80_cases, BitInstructions)
{
	// BIT n,(HL) exposes the high byte of WZ. LD A,(2800h) leaves WZ at 2801h and LD HL does not
	// touch it, so 28h supplies Y and X and F becomes Z Y H X P = 7Ch. The three steps cost 13 +
	// 10 + 12 = 35. For a register operand Y and X come from the register itself, and S is set
	// only when bit 7 is the one tested and it is 1.
	run_cases({
		cpu_case("BIT 7,(HL) takes Y and X from the high byte of WZ").source("ld a,(0x2800)\nld hl,0x1234\nbit 7,(hl)").steps(3)
			.expect_reg("F", 0x7c).expect_reg("WZ", 0x2801).cycles(35),
		cpu_case("BIT 7,A on a set bit").source("bit 7,a").reg("A", 0x80).reg("F", CF).expect_reg("F", SF | HF | CF).cycles(8),
		cpu_case("BIT 3,B copies Y and X from the register").source("bit 3,b").reg("B", 0x28).expect_reg("F", YF | HF | XF).cycles(8),
		cpu_case("SLL puts a 1 in bit 0").source("sll b").reg("B", 0x80).expect_reg("B", 0x01).expect_reg("F", CF).cycles(8),
		cpu_case("SRA keeps the sign").source("sra (hl)").reg("HL", 0x2000).mem(0x2000, { 0x81 })
			.expect_reg("F", SF | PF | CF).expect_mem(0x2000, { 0xc0 }).cycles(15),
		cpu_case("RR through the carry").source("rr e").reg("E", 0x02).reg("F", CF).expect_reg("E", 0x81).expect_reg("F", SF | PF).cycles(8),
		cpu_case("SET and RES leave the flags").source("set 4,h\nres 0,l").reg("HL", 0x00ff).reg("F", 0xd7).steps(2)
			.expect_reg("HL", 0x10fe).expect_reg("F", 0xd7).cycles(16),
		cpu_case("RES n,(HL) leaves WZ").source("res 7,(hl)").reg("HL", 0x2000).reg("WZ", 0x5555).mem(0x2000, { 0xff })
			.expect_reg("WZ", 0x5555).expect_mem(0x2000, { 0x7f }).cycles(15),
	});
}

/* ----- MEMPTR (WZ) and the effective address ----- */

TEST_F(z80_cases, MemoryPointer)
{
	// Two increments have to be kept apart. Storing A through BC or (nn) puts A in the high byte
	// of WZ and the low address byte plus 1 in the low byte without a carry, so 12FFh with A = 56h
	// gives 5600h. Loading A counts in 16 bits, so 20FFh gives 2100h. An untaken JP or CALL has
	// still read its operand and sets WZ, but an untaken JR or DJNZ leaves it. The ea value
	// follows a CALL only when the call is made. The stack rows without an SP of their own start
	// at F000h.
	run_cases({
		cpu_case("LD (BC),A").source("ld (bc),a").reg("BC", 0x12ff).reg("A", 0x56).expect_reg("WZ", 0x5600).expect_mem(0x12ff, { 0x56 }).cycles(7),
		cpu_case("LD A,(DE)").source("ld a,(de)").reg("DE", 0x20ff).mem(0x20ff, { 0x99 }).expect_reg("A", 0x99).expect_reg("WZ", 0x2100).cycles(7),
		cpu_case("LD (nn),A").source("ld (0x30ff),a").reg("A", 0x56)
			.expect_reg("WZ", 0x5600).expect_reg("ea", 0x30ff).expect_mem(0x30ff, { 0x56 }).cycles(13),
		cpu_case("LD A,(nn)").source("ld a,(0xffff)").mem(0xffff, { 0x42 })
			.expect_reg("A", 0x42).expect_reg("WZ", 0x0000).expect_reg("ea", 0xffff).cycles(13),
		cpu_case("LD (nn),HL").source("ld (0x3000),hl").reg("HL", 0xabcd)
			.expect_reg("WZ", 0x3001).expect_reg("ea", 0x3000).expect_mem(0x3000, { 0xcd, 0xab }).cycles(16),
		cpu_case("LD HL,(nn) wraps").source("ld hl,(0xffff)").mem(0xffff, { 0x34 }).mem(0x0000, { 0x12 })
			.expect_reg("HL", 0x1234).expect_reg("WZ", 0x0000).cycles(16),
		cpu_case("LD (nn),DE").source("ld (0x3000),de").reg("DE", 0x1234).expect_reg("WZ", 0x3001).expect_mem(0x3000, { 0x34, 0x12 }).cycles(20),
		cpu_case("LD SP,(nn)").source("ld sp,(0x3000)").mem(0x3000, { 0x78, 0x56 }).expect_reg("SP", 0x5678).expect_reg("WZ", 0x3001).cycles(20),
		cpu_case("ADD HL,BC").source("add hl,bc").reg("HL", 0xffff).reg("BC", 0x0001)
			.expect_reg("HL", 0x0000).expect_reg("WZ", 0x0000).expect_reg("F", HF | CF).cycles(11),
		cpu_case("JP nn").source("jp 0x1234").expect_reg("PC", 0x1234).expect_reg("WZ", 0x1234).cycles(10),
		cpu_case("JP NZ not taken still reads nn").source("jp nz,0x4321").reg("F", ZF).expect_reg("PC", CODE + 3).expect_reg("WZ", 0x4321).cycles(10),
		cpu_case("JR NZ not taken").source("jr nz,$+0x10").reg("F", ZF).reg("WZ", 0x5555)
			.expect_reg("PC", CODE + 2).expect_reg("WZ", 0x5555).cycles(7),
		cpu_case("JR back").source("jr $-0x10").expect_reg("PC", CODE - 0x10).expect_reg("WZ", CODE - 0x10).cycles(12),
		cpu_case("DJNZ taken").source("djnz $").reg("B", 2).expect_reg("PC", CODE).expect_reg("WZ", CODE).expect_reg("B", 1).cycles(13),
		cpu_case("DJNZ falls through").source("djnz $").reg("B", 1).reg("WZ", 0x5555)
			.expect_reg("PC", CODE + 2).expect_reg("WZ", 0x5555).expect_reg("B", 0).cycles(8),
		cpu_case("CALL nn").source("call 0x2000")
			.expect_reg("PC", 0x2000).expect_reg("WZ", 0x2000).expect_reg("ea", 0x2000).expect_reg("SP", 0xeffe).expect_mem(0xeffe, { 0x03, 0x80 }).cycles(17),
		cpu_case("CALL NZ not taken sets WZ").source("call nz,0x2000").reg("F", ZF).reg("ea", 0x7777)
			.expect_reg("PC", CODE + 3).expect_reg("WZ", 0x2000).expect_reg("ea", 0x7777).expect_reg("SP", 0xf000).cycles(10),
		cpu_case("CALL Z taken").source("call z,0x2000").reg("F", ZF)
			.expect_reg("PC", 0x2000).expect_reg("SP", 0xeffe).expect_reg("ea", 0x2000).expect_mem(0xeffe, { 0x03, 0x80 }).cycles(17),
		cpu_case("RET").source("ret").reg("SP", 0xe000).mem(0xe000, { 0x34, 0x12 })
			.expect_reg("PC", 0x1234).expect_reg("WZ", 0x1234).expect_reg("SP", 0xe002).cycles(10),
		cpu_case("RET C taken").source("ret c").reg("SP", 0xe000).reg("F", CF).mem(0xe000, { 0x34, 0x12 })
			.expect_reg("PC", 0x1234).expect_reg("WZ", 0x1234).cycles(11),
		cpu_case("RET from the top of memory").source("ret").reg("SP", 0xffff).mem(0xffff, { 0x34 }).mem(0x0000, { 0x12 })
			.expect_reg("PC", 0x1234).expect_reg("SP", 0x0001).cycles(10),
		cpu_case("RST").source("rst 0x28").expect_reg("PC", 0x0028).expect_reg("WZ", 0x0028).expect_mem(0xeffe, { 0x01, 0x80 }).cycles(11),
		cpu_case("JP (HL) leaves WZ").source("jp (hl)").reg("HL", 0x1234).reg("WZ", 0x5555)
			.expect_reg("PC", 0x1234).expect_reg("WZ", 0x5555).cycles(4),
		cpu_case("EX (SP),HL").source("ex (sp),hl").reg("SP", 0xe000).reg("HL", 0xabcd).mem(0xe000, { 0x34, 0x12 })
			.expect_reg("HL", 0x1234).expect_reg("WZ", 0x1234).expect_mem(0xe000, { 0xcd, 0xab }).cycles(19),
		cpu_case("PUSH AF and POP BC").source("push af\npop bc").reg("AF", 0x12d7).steps(2)
			.expect_reg("BC", 0x12d7).expect_reg("SP", 0xf000).expect_mem(0xeffe, { 0xd7, 0x12 }).cycles(21),
		cpu_case("PUSH wraps below 0").source("push bc").reg("SP", 0x0001).reg("BC", 0x1234)
			.expect_reg("SP", 0xffff).expect_mem(0xffff, { 0x34 }).expect_mem(0x0000, { 0x12 }).cycles(11),
		cpu_case("EX AF,AF' and EXX").source("ex af,af'\nexx").reg("AF", 0x1111).reg("AF2", 0x2222).reg("BC", 0x3333).reg("BC2", 0x4444).reg("DE", 0x5555).reg("DE2", 0x6666).reg("HL", 0x7777).reg("HL2", 0x8888).steps(2)
			.expect_reg("AF", 0x2222).expect_reg("AF2", 0x1111).expect_reg("BC", 0x4444).expect_reg("BC2", 0x3333).expect_reg("DE", 0x6666).expect_reg("DE2", 0x5555).expect_reg("HL", 0x8888).expect_reg("HL2", 0x7777).cycles(8),
	});
}

/* ----- ports: 16-bit addresses ----- */

TEST_F(z80_cases, Ports)
{
	// The port address has 16 bits: A supplies the high byte for the (n) forms and B for the (C)
	// forms. OUT (n),A forms WZ without a carry out of the low byte, so FFh with A = 34h gives
	// 3400h, whereas OUT (C),A takes BC + 1, and 43FFh gives 4400h. Among the IN r,(C) rows, only
	// the one that loads A changes WZ. The input 9Ah has four bits set, so its flags are S, X and
	// even parity = 8Ch, or 8Dh when a carry was already there.
	run_cases({
		cpu_case("IN A,(n) puts A on the high byte").port_input({ 0x9a }).source("in a,(0xfe)").reg("A", 0x12)
			.expect_reg("A", 0x9a).expect_reg("WZ", 0x12ff).expect_reg("F", 0x00).expect_port(false, 0x12fe, 0x9a).cycles(11),
		cpu_case("OUT (n),A").source("out (0xff),a").reg("A", 0x34).expect_reg("WZ", 0x3400).expect_port(true, 0x34ff, 0x34).cycles(11),
		cpu_case("IN A,(C) sets WZ").port_input({ 0x9a }).source("in a,(c)").reg("BC", 0x1234)
			.expect_reg("A", 0x9a).expect_reg("WZ", 0x1235).expect_reg("F", SF | XF | PF).expect_port(false, 0x1234, 0x9a).cycles(12),
		cpu_case("IN B,(C) leaves WZ").port_input({ 0x9a }).source("in b,(c)").reg("BC", 0x1234).reg("WZ", 0x5555).reg("F", CF)
			.expect_reg("B", 0x9a).expect_reg("WZ", 0x5555).expect_reg("F", 0x8d).expect_port(false, 0x1234, 0x9a).cycles(12),
		cpu_case("IN (C) sets only the flags").port_input({ 0x9a }).source("defb 0xed, 0x70").reg("BC", 0x4321).reg("AF", 0x5500)
			.expect_reg("AF", 0x558c).expect_reg("BC", 0x4321).expect_port(false, 0x4321, 0x9a).cycles(12),
		cpu_case("OUT (C),r").source("out (c),e").reg("BC", 0x4321).reg("E", 0x77).expect_port(true, 0x4321, 0x77).cycles(12),
		cpu_case("OUT (C),0").source("defb 0xed, 0x71").reg("BC", 0x4321).reg("A", 0x77).expect_port(true, 0x4321, 0x00).cycles(12),
		cpu_case("OUT (C),A sets WZ").source("out (c),a").reg("BC", 0x43ff).reg("A", 0x77)
			.expect_reg("WZ", 0x4400).expect_port(true, 0x43ff, 0x77).cycles(12),
	});
}

// A port handler may ask for the CPU's registers while the OUT is still running. The core
// therefore has to have its current values where the information routine finds them before it
// makes the access.
TEST_F(z80_cases, PortHandlersSeeTheRegisters)
{
	boot();
	ASSERT_TRUE(load_asm("ld bc,0x1234\nld de,0x5678\nout (0x10),a", CODE));
	// The lambda below has no capture, so it can reach only variables with static storage. The
	// same holds for the CPU pointer, which is set again on each run of the test.
	static uint64_t seen_bc, seen_de, seen_pc;
	static running_device *seen_cpu;
	seen_cpu = cpu;
	// OUT (n),A puts A on the upper half of the port address. The FF00h makes the handler at 10h
	// answer whatever that half holds.
	memory_install_handler8(device_get_space(cpu, ADDRESS_SPACE_IO), 0x0010, 0x0010, 0, 0xff00, nullptr, nullptr,
	                        [](address_space *, offs_t, uint8_t) {
		                        seen_bc = uint64_t(device_get_info_int(seen_cpu, CPUINFO_REGISTER + Z80_BC));
		                        seen_de = uint64_t(device_get_info_int(seen_cpu, CPUINFO_REGISTER + Z80_DE));
		                        seen_pc = uint64_t(device_get_info_int(seen_cpu, CPUINFO_REGISTER + Z80_PC));
	                        },
	                        "probe", 0);
	EXPECT_EQ(execute(10 + 10 + 11), 31);
	EXPECT_EQ(seen_bc, 0x1234u);
	EXPECT_EQ(seen_de, 0x5678u);
	// LD BC and LD DE take three bytes each and OUT two, so PC already stands behind the OUT when
	// the handler runs.
	EXPECT_EQ(seen_pc, uint64_t(CODE + 8));
}

/* ----- block instructions ----- */

TEST_F(z80_cases, BlockInstructions)
{
	// A repeating form that goes on costs 21 and puts PC back on itself; the last pass costs 16,
	// so two passes make 37. BC = 0 means 65536 passes, and that row copies memory onto itself so
	// the program at CODE survives. LDI adds A to the byte and takes Y from bit 1 and X from bit 3
	// of the sum: 0Ah sets both. CPI uses the result less H: 10h - 08h - 1 = 07h sets Y alone. INI
	// addresses the port with B before the decrement, OUTI with B after it.
	run_cases({
		cpu_case("LDIR with BC = 1 copies one byte").source("ldir").reg("HL", 0x2000).reg("DE", 0x3000).reg("BC", 1).reg("F", 0xc7).mem(0x2000, { 0xab })
			.expect_reg("BC", 0).expect_reg("HL", 0x2001).expect_reg("DE", 0x3001).expect_reg("F", 0xc1 | YF | XF).expect_reg("PC", CODE + 2).expect_mem(0x3000, { 0xab }).cycles(16),
		cpu_case("LDIR with BC = 2: the first pass").source("ldir").reg("HL", 0x2000).reg("DE", 0x3000).reg("BC", 2).mem(0x2000, { 0x01, 0x02 })
			.expect_reg("BC", 1).expect_reg("F", PF).expect_reg("PC", CODE).expect_reg("WZ", CODE + 1).expect_mem(0x3000, { 0x01, 0x00 }).cycles(21),
		cpu_case("LDIR with BC = 2 to the end").source("ldir").reg("HL", 0x2000).reg("DE", 0x3000).reg("BC", 2).mem(0x2000, { 0x01, 0x02 }).steps(2)
			.expect_reg("BC", 0).expect_reg("HL", 0x2002).expect_reg("PC", CODE + 2).expect_mem(0x3000, { 0x01, 0x02 }).cycles(37),
		cpu_case("LDIR with BC = 0 runs 65536 times").source("ldir").reg("HL", 0x2000).reg("DE", 0x2000).reg("BC", 0).budget(65535 * 21 + 16)
			.expect_reg("BC", 0).expect_reg("HL", 0x2000).expect_reg("DE", 0x2000).expect_reg("PC", CODE + 2).cycles(65535 * 21 + 16),
		cpu_case("LDDR").source("lddr").reg("HL", 0x2001).reg("DE", 0x3001).reg("BC", 2).mem(0x2000, { 0x01, 0x02 }).steps(2)
			.expect_reg("BC", 0).expect_reg("HL", 0x1fff).expect_reg("DE", 0x2fff).expect_mem(0x3000, { 0x01, 0x02 }).cycles(37),
		cpu_case("LDI takes Y and X from A + the byte").source("ldi").reg("HL", 0x2000).reg("DE", 0x3000).reg("BC", 3).reg("A", 0x00).mem(0x2000, { 0x0a })
			.expect_reg("F", YF | XF | PF).expect_reg("BC", 2).cycles(16),
		cpu_case("CPIR stops at the first match").source("cpir").reg("HL", 0x2000).reg("BC", 5).reg("A", 0x33).mem(0x2000, { 0x11, 0x22, 0x33, 0x44 }).steps(3)
			.expect_reg("HL", 0x2003).expect_reg("BC", 2).expect_reg("F", ZF | PF | NF).expect_reg("PC", CODE + 2).cycles(58),
		cpu_case("CPIR runs out").source("cpir").reg("HL", 0x2000).reg("BC", 2).reg("A", 0x33).mem(0x2000, { 0x11, 0x22 }).steps(2)
			.expect_reg("HL", 0x2002).expect_reg("BC", 0).expect_reg("F", NF).expect_reg("PC", CODE + 2).expect_reg("WZ", CODE + 2).cycles(37),
		cpu_case("CPI: Y and X from the result less H").source("cpi").reg("HL", 0x2000).reg("BC", 1).reg("A", 0x10).reg("WZ", 0x1000).mem(0x2000, { 0x08 })
			.expect_reg("F", HF | NF | YF).expect_reg("WZ", 0x1001).expect_reg("BC", 0).cycles(16),
		cpu_case("CPD steps down").source("cpd").reg("HL", 0x2000).reg("BC", 2).reg("A", 0x01).reg("WZ", 0x1000).reg("F", CF).mem(0x2000, { 0x01 })
			.expect_reg("F", ZF | NF | PF | CF).expect_reg("WZ", 0x0fff).expect_reg("HL", 0x1fff).expect_reg("BC", 1).cycles(16),
		cpu_case("INI reads with B before the decrement").port_input({ 0x01 }).source("ini").reg("BC", 0x02ff).reg("HL", 0x2000)
			.expect_reg("BC", 0x01ff).expect_reg("HL", 0x2001).expect_reg("WZ", 0x0300).expect_reg("F", PF).expect_mem(0x2000, { 0x01 }).expect_port(false, 0x02ff, 0x01).cycles(16),
		cpu_case("IND").port_input({ 0x01 }).source("ind").reg("BC", 0x0100).reg("HL", 0x2000)
			.expect_reg("BC", 0x0000).expect_reg("HL", 0x1fff).expect_reg("WZ", 0x00ff).expect_reg("F", ZF | HF | PF | CF).expect_mem(0x2000, { 0x01 }).expect_port(false, 0x0100, 0x01).cycles(16),
		cpu_case("OUTI writes with B after the decrement").source("outi").reg("BC", 0x0110).reg("HL", 0x20ff).mem(0x20ff, { 0x80 })
			.expect_reg("BC", 0x0010).expect_reg("HL", 0x2100).expect_reg("WZ", 0x0011).expect_reg("F", ZF | NF | PF).expect_port(true, 0x0010, 0x80).cycles(16),
		cpu_case("OUTD carries into H and C").source("outd").reg("BC", 0x0310).reg("HL", 0x2081).mem(0x2081, { 0xff })
			.expect_reg("BC", 0x0210).expect_reg("HL", 0x2080).expect_reg("WZ", 0x020f).expect_reg("F", NF | HF | PF | CF).expect_port(true, 0x0210, 0xff).cycles(16),
		cpu_case("OTIR").source("otir").reg("BC", 0x0210).reg("HL", 0x2000).mem(0x2000, { 0x01, 0x02 }).steps(2)
			.expect_reg("BC", 0x0010).expect_reg("HL", 0x2002).expect_reg("PC", CODE + 2).expect_port(true, 0x0110, 0x01).expect_port(true, 0x0010, 0x02).cycles(37),
	});
}

TEST_F(z80_cases, InirWithBZeroRuns256Times)
{
	boot();
	// load_asm also leaves PC at CODE, which is why no PC is set here, unlike after a plain load.
	ASSERT_TRUE(load_asm("inir", CODE));
	// B = 0 becomes FFh on the first pass, so the counter needs 256 decrements to reach 0 again.
	set_reg(Z80_BC, 0x0010);
	set_reg(Z80_HL, 0x2000);
	// 255 passes that repeat cost 21 each and the last one costs 16. The budget equals that sum,
	// so the run ends exactly with the instruction.
	EXPECT_EQ(execute(255 * 21 + 16), 255 * 21 + 16);
	EXPECT_EQ(reg(Z80_PC), CODE + 2u);
	EXPECT_EQ(reg(Z80_BC), 0x0010u);
	EXPECT_EQ(reg(Z80_HL), 0x2100u);
	// This has to be an ASSERT: the lines below index entries up to 255 and would read past the
	// end of a shorter list.
	ASSERT_EQ(ports().size(), 256u);
	EXPECT_EQ(ports()[0].address, 0x0010);
	// The address carries B as it was before each decrement, so the high byte runs 00h, FFh, FEh
	// and so on down to 01h.
	EXPECT_EQ(ports()[1].address, 0xff10);
	EXPECT_EQ(ports()[255].address, 0x0110);
}

/* ----- index registers ----- */

TEST_F(z80_cases, IndexRegisters)
{
	// The displacement is signed and the sum wraps at 16 bits: FFFFh + 1 = 0000h, and 80h on 2000h
	// gives 1F80h. A prefix turns H and L into halves of the index register only when the
	// instruction has no (IX+d) operand, so LD H,(IX+2) loads the real H. In LD (IX+d),n the
	// displacement comes before the value; swapping the two would store FEh at 205Ch instead of
	// 5Ah at 2000h. The row with the halves of IX costs 11 + 9 + 9 + 9 = 38.
	run_cases({
		cpu_case("IX = FFFF, d = 01 gives 0000").source("ld a,(ix+1)").reg("IX", 0xffff).mem(0x0000, { 0x77 })
			.expect_reg("A", 0x77).expect_reg("WZ", 0x0000).expect_reg("ea", 0x0000).expect_reg("IX", 0xffff).cycles(19),
		cpu_case("IX = 0000, d = FF gives FFFF").source("ld a,(ix-1)").reg("IX", 0x0000).mem(0xffff, { 0x66 })
			.expect_reg("A", 0x66).expect_reg("ea", 0xffff).cycles(19),
		cpu_case("d = 80 is -128").source("ld a,(ix-128)").reg("IX", 0x2000).expect_reg("ea", 0x1f80).expect_reg("WZ", 0x1f80).cycles(19),
		cpu_case("d = 7F is +127").source("ld a,(iy+127)").reg("IY", 0x2000).expect_reg("ea", 0x207f).cycles(19),
		cpu_case("ADD IX,BC").source("add ix,bc").reg("IX", 0xffff).reg("BC", 0x0001)
			.expect_reg("IX", 0x0000).expect_reg("WZ", 0x0000).expect_reg("F", HF | CF).cycles(15),
		cpu_case("ADD IX,IX").source("add ix,ix").reg("IX", 0x8000).expect_reg("IX", 0x0000).expect_reg("F", CF).expect_reg("WZ", 0x8001).cycles(15),
		cpu_case("ADD IY,SP").source("add iy,sp").reg("IY", 0x0fff).reg("SP", 0x0001).expect_reg("IY", 0x1000).expect_reg("F", HF).cycles(15),
		cpu_case("LD (nn),IX wraps at FFFF").source("ld (0xffff),ix").reg("IX", 0x1234)
			.expect_reg("WZ", 0x0000).expect_reg("ea", 0xffff).expect_mem(0xffff, { 0x34 }).expect_mem(0x0000, { 0x12 }).cycles(20),
		cpu_case("LD IY,(nn)").source("ld iy,(0x3000)").mem(0x3000, { 0x78, 0x56 }).expect_reg("IY", 0x5678).expect_reg("WZ", 0x3001).cycles(20),
		cpu_case("LD H,(IX+d) loads H").source("ld h,(ix+2)").reg("IX", 0x2000).mem(0x2002, { 0x99 })
			.expect_reg("H", 0x99).expect_reg("IX", 0x2000).cycles(19),
		cpu_case("LD (IX+d),H stores H").source("ld (ix+3),h").reg("IX", 0x2000).reg("HL", 0x5500)
			.expect_reg("IX", 0x2000).expect_mem(0x2003, { 0x55 }).cycles(19),
		cpu_case("LD (IX+d),n fetches d first").source("ld (ix-2),0x5a").reg("IX", 0x2002)
			.expect_reg("PC", CODE + 4).expect_mem(0x2000, { 0x5a }).cycles(19),
		cpu_case("INC (IY+d)").source("inc (iy+0)").reg("IY", 0x2000).mem(0x2000, { 0x7f })
			.expect_reg("F", SF | HF | PF).expect_mem(0x2000, { 0x80 }).cycles(23),
		cpu_case("the halves of IX").source("ld ixh,0x12\nld ixl,a\ninc ixl\nld b,ixh").reg("A", 0x0f).reg("IX", 0xffff).steps(4)
			.expect_reg("IX", 0x1210).expect_reg("B", 0x12).expect_reg("F", HF).cycles(38),
		cpu_case("LD IXh,IXl and LD IYl,IYh").source("ld ixh,ixl\nld iyl,iyh").reg("IX", 0x1234).reg("IY", 0x5678).steps(2)
			.expect_reg("IX", 0x3434).expect_reg("IY", 0x5656).cycles(18),
		cpu_case("LD IXh,IXh and LD IXl,IXl do nothing").source("defb 0xdd, 0x64, 0xdd, 0x6d").reg("IX", 0x1234).reg("F", 0xd7).steps(2)
			.expect_reg("IX", 0x1234).expect_reg("F", 0xd7).cycles(18),
		cpu_case("ALU with IYl").source("sub iyl").reg("A", 0x10).reg("IY", 0x0011).expect_reg("A", 0xff).expect_reg("F", 0xbb).cycles(9),
		cpu_case("CP (IX+d)").source("cp (ix+1)").reg("A", 0x10).reg("IX", 0x2000).mem(0x2001, { 0x28 })
			.expect_reg("F", SF | YF | HF | XF | NF | CF).cycles(19),
		cpu_case("EX (SP),IX").source("ex (sp),ix").reg("SP", 0xe000).reg("IX", 0xabcd).mem(0xe000, { 0x34, 0x12 })
			.expect_reg("IX", 0x1234).expect_reg("WZ", 0x1234).expect_mem(0xe000, { 0xcd, 0xab }).cycles(23),
		cpu_case("JP (IX) leaves WZ").source("jp (ix)").reg("IX", 0x1234).reg("WZ", 0x5555)
			.expect_reg("PC", 0x1234).expect_reg("WZ", 0x5555).cycles(8),
		cpu_case("PUSH IY and POP IX").source("push iy\npop ix").reg("IY", 0x1234).steps(2)
			.expect_reg("IX", 0x1234).expect_reg("SP", 0xf000).expect_mem(0xeffe, { 0x34, 0x12 }).cycles(29),
		cpu_case("LD SP,IY").source("ld sp,iy").reg("IY", 0x1234).expect_reg("SP", 0x1234).cycles(10),
	});
}

TEST_F(z80_cases, IndexedBitInstructions)
{
	// The displacement stands before the last opcode byte, as in DD CB 05 00, and r counts just
	// the two prefix fetches of the four bytes. Rotates, SET and RES also copy their result into
	// the register named by the low three bits, unless those are 6; H there means the real H. BIT
	// writes no register, so slot 78h leaves B alone. BIT takes Y and X from the high byte of the
	// address: 27FBh + 5 = 2800h gives 28h and F = 7Ch. The last two rows run one operation under
	// both prefixes.
	run_cases({
		cpu_case("RLC (IX+5)").source("rlc (ix+5)").reg("IX", 0x1000).reg("r", 0).mem(0x1005, { 0x80 })
			.expect_reg("F", CF).expect_reg("WZ", 0x1005).expect_reg("ea", 0x1005).expect_reg("r", 2).expect_mem(0x1005, { 0x01 }).cycles(23),
		cpu_case("RLC (IX+5),B also sets B").source("defb 0xdd, 0xcb, 0x05, 0x00").reg("IX", 0x1000).mem(0x1005, { 0x80 })
			.expect_reg("F", CF).expect_reg("B", 0x01).expect_mem(0x1005, { 0x01 }).cycles(23),
		cpu_case("SLL (IX+5)").source("defb 0xdd, 0xcb, 0x05, 0x36").reg("IX", 0x1000).mem(0x1005, { 0x80 })
			.expect_reg("F", CF).expect_mem(0x1005, { 0x01 }).cycles(23),
		cpu_case("SRL (IY+d),H sets H, not IYh").source("defb 0xfd, 0xcb, 0x00, 0x3c").reg("IY", 0x2000).mem(0x2000, { 0x03 })
			.expect_reg("H", 0x01).expect_reg("IY", 0x2000).expect_reg("F", CF).expect_mem(0x2000, { 0x01 }).cycles(23),
		cpu_case("BIT 0,(IX+5) takes Y and X from the address").source("bit 0,(ix+5)").reg("IX", 0x27fb).mem(0x2800, { 0x00 })
			.expect_reg("F", 0x7c).expect_mem(0x2800, { 0x00 }).cycles(20),
		cpu_case("BIT 7,(IX+5)").source("bit 7,(ix+5)").reg("IX", 0x1000).mem(0x1005, { 0x80 }).expect_reg("F", 0x90).cycles(20),
		cpu_case("BIT 7,(IX+5) in slot 78 leaves B").source("defb 0xdd, 0xcb, 0x05, 0x78").reg("IX", 0x1000).reg("B", 0x33).mem(0x1005, { 0x80 })
			.expect_reg("F", 0x90).expect_reg("B", 0x33).cycles(20),
		cpu_case("SET 0,(IX+1),A").source("defb 0xdd, 0xcb, 0x01, 0xc7").reg("IX", 0xffff).mem(0x0000, { 0x40 })
			.expect_reg("A", 0x41).expect_mem(0x0000, { 0x41 }).cycles(23),
		cpu_case("RES 7,(IY-1) leaves F").source("res 7,(iy-1)").reg("IY", 0x2000).reg("F", 0xd7).mem(0x1fff, { 0xff })
			.expect_reg("F", 0xd7).expect_mem(0x1fff, { 0x7f }).cycles(23),
		cpu_case("the same op with DD at the same address").source("res 7,(ix-1)").reg("IX", 0x2000).reg("F", 0xd7).mem(0x1fff, { 0xff })
			.expect_reg("F", 0xd7).expect_mem(0x1fff, { 0x7f }).cycles(23),
	});
}

/* ----- prefixes without an index meaning ----- */

TEST_F(z80_cases, PrefixFallbacks)
{
	// A prefix before an opcode without an index form logs a message, and the opcode runs at the
	// price of the prefix, 4 cycles. Its own base cost is not added, but the extra of a taken
	// conditional branch is: DJNZ makes 4 + 5 = 9 and CALL NZ 4 + 7 = 11. A prefix followed by
	// another prefix is dropped for 4 cycles, and the later one decides, so DD DD 21 costs 4 + 14
	// = 18. ED keeps its full price behind a prefix: DD ED 5F is 4 + 9. The larger budgets let a
	// run of prefixes reach its instruction in one slice.
	run_cases({
		cpu_case("DD 00: one message, 4 cycles, R + 2").source("defb 0xdd, 0x00, 0x3e").reg("r", 0)
			.expect_reg("PC", CODE + 2).expect_reg("r", 2).messages(1).cycles(4),
		cpu_case("DD EB exchanges DE and HL").source("defb 0xdd, 0xeb").reg("DE", 0x1111).reg("HL", 0x2222).reg("IX", 0x3333)
			.expect_reg("DE", 0x2222).expect_reg("HL", 0x1111).expect_reg("IX", 0x3333).messages(1).cycles(4),
		cpu_case("DD 01 costs the prefix alone").source("defb 0xdd, 0x01, 0x34, 0x12")
			.expect_reg("BC", 0x1234).expect_reg("PC", CODE + 4).messages(1).cycles(4),
		cpu_case("DD 76 halts on the 76").source("defb 0xdd, 0x76").expect_reg("PC", CODE + 1).expect_reg("HALT", 1).messages(1).cycles(4),
		cpu_case("DD FB enables interrupts").source("defb 0xdd, 0xfb").expect_reg("IFF1", 1).expect_reg("IFF2", 1).messages(1).cycles(4),
		cpu_case("DD DD 21: the last prefix decides").source("defb 0xdd, 0xdd, 0x21, 0x34, 0x12").reg("r", 0).budget(18)
			.expect_reg("IX", 0x1234).expect_reg("r", 3).expect_reg("PC", CODE + 5).messages(1).cycles(18),
		cpu_case("DD FD 21 loads IY").source("defb 0xdd, 0xfd, 0x21, 0x34, 0x12").budget(18)
			.expect_reg("IY", 0x1234).expect_reg("IX", 0xffff).messages(1).cycles(18),
		cpu_case("FD DD CB d 06 rotates (IX+d)").source("defb 0xfd, 0xdd, 0xcb, 0x01, 0x06").reg("IX", 0x2000).reg("IY", 0x3000).mem(0x2001, { 0x80 }).budget(27)
			.expect_reg("F", CF).expect_mem(0x2001, { 0x01 }).messages(1).cycles(27),
		cpu_case("DD DD 00: two messages").source("defb 0xdd, 0xdd, 0x00").budget(8).expect_reg("PC", CODE + 3).messages(2).cycles(8),
		cpu_case("DD ED 5F: R has counted all three").source("defb 0xdd, 0xed, 0x5f").reg("r", 0).expect_reg("A", 3).messages(1).cycles(4 + 9),
		cpu_case("DD ED 00: both messages").source("defb 0xdd, 0xed, 0x00").expect_reg("PC", CODE + 3).messages(2).cycles(4 + 8),
		cpu_case("DD ED B0 costs 4 and LDIR").source("defb 0xdd, 0xed, 0xb0").reg("BC", 1).reg("HL", 0x2000).reg("DE", 0x3000)
			.expect_reg("BC", 0).messages(1).cycles(20),
		cpu_case("DD 10 falls through at 4").source("defb 0xdd, 0x10, 0x10").reg("B", 1).expect_reg("PC", CODE + 3).messages(1).cycles(4),
		cpu_case("DD 10 jumps at 9").source("defb 0xdd, 0x10, 0x10").reg("B", 2).expect_reg("PC", CODE + 0x13).messages(1).cycles(9),
		cpu_case("DD C4 makes the call at 11").source("defb 0xdd, 0xc4, 0x00, 0x20")
			.expect_reg("PC", 0x2000).expect_mem(0xeffe, { 0x04, 0x80 }).messages(1).cycles(11),
		cpu_case("ED 00 is an 8-cycle no-operation").source("defb 0xed, 0x00").reg("AF", 0x1234).reg("r", 0)
			.expect_reg("AF", 0x1234).expect_reg("r", 2).expect_reg("PC", CODE + 2).messages(1).cycles(8),
	});
}

// A dropped prefix counts as a unit of its own, so a time slice may end between it and the next
// byte. The second slice has to carry on from there as if nothing had happened.
TEST_F(z80_cases, PrefixRunsStopWithTheBudget)
{
	boot();
	load(CODE, { 0xfd, 0xdd, 0x21, 0x34, 0x12 });   // FD DD 21: LD IX,1234h
	set_reg(Z80_PC, CODE);
	// Clearing the raw counter lets the check below read it as the number of opcode fetches.
	z->r = 0;
	EXPECT_EQ(execute(4), 4);   // the budget ends inside the run
	// Only the FD has been consumed, so PC rests on the DD and the next slice begins with a
	// complete LD IX,nn of 14 cycles.
	EXPECT_EQ(reg(Z80_PC), CODE + 1u);
	EXPECT_EQ(execute(14), 14);
	EXPECT_EQ(reg(Z80_IX), 0x1234u);
	// FFFFh is the value IY has after reset, so the dropped FD loaded nothing. HL still being 0
	// shows in the same way that the DD was not lost between the slices.
	EXPECT_EQ(reg(Z80_IY), 0xffffu);
	EXPECT_EQ(reg(Z80_HL), 0u);
	// FD, DD and 21 are counted; the two operand bytes are not opcode fetches.
	EXPECT_EQ(z->r, 3);
	EXPECT_EQ(logged().size(), 1u);

	// memory full of prefixes still ends the slice
	for (uint32_t addr = 0; addr < 0x10000; addr++)
		poke(addr, (addr & 1) ? 0xdd : 0xfd);
	// With FD at even and DD at odd addresses the core never meets an instruction, and PC wraps
	// round through memory for good. The slice can end only because the budget is tested after a
	// prefix. Prefixes cost 4 each, so the overshoot stays below 8.
	const int32_t ran = execute(100);
	EXPECT_GE(ran, 100);
	EXPECT_LT(ran, 100 + 8);
}

TEST_F(z80_cases, UndefinedOpcodeMessages)
{
	boot();
	// Three instructions lie back to back, each run by one execute(1) below: DD 3E 42, then ED 77,
	// then FD ED 00.
	load(CODE, { 0xdd, 0x3e, 0x42, 0xed, 0x77, 0xfd, 0xed, 0x00 });
	set_reg(Z80_PC, CODE);
	execute(1);   // DD 3E 42: LD A,42h without the prefix
	execute(1);   // ED 77
	execute(1);   // FD ED 00
	EXPECT_EQ(reg(Z80_A), 0x42u);
	// A message shows two bytes. For a useless DD or FD these are the two after the prefix, so DD
	// 3E 42 reports 3e 42 even though 42h is an operand. FD ED 00 reports ed 00 twice: once
	// because the FD has no effect on ED, and once because ED 00 itself is undefined.
	const std::vector<std::string> expected = {
		"Z80 'maincpu' ill. opcode $3e $42\n",
		"Z80 'maincpu' ill. opcode $ed $77\n",
		"Z80 'maincpu' ill. opcode $ed $00\n",
		"Z80 'maincpu' ill. opcode $ed $00\n",
	};
	EXPECT_EQ(logged(), expected);
}

TEST_F(z80_cases, NoMessagesWithoutALog)
{
	// Starts the machine without a log. The two opcodes must cost the same 4 and 8 cycles and
	// advance PC by two bytes each, so the reporting has no influence on execution.
	boot(false);
	load(CODE, { 0xdd, 0x00, 0xed, 0x00 });
	set_reg(Z80_PC, CODE);
	EXPECT_EQ(execute(1), 4);
	EXPECT_EQ(execute(1), 8);
	EXPECT_TRUE(logged().empty());
	EXPECT_EQ(reg(Z80_PC), CODE + 4u);
}

/* ----- interrupts, HALT and the refresh counter ----- */

TEST_F(z80_cases, Interrupts)
{
	const std::vector<std::pair<const char *, uint64_t>> enabled = { { "IFF1", 1 }, { "IFF2", 1 } };
	// An accepted interrupt is followed in the same slice by one instruction of the handler.
	// Memory there holds 00h, a NOP, which explains the + 4 in the sums and a PC one past the
	// entry. Mode 2 reads its entry at I * 256 + vector: 12FEh holds 00 30, hence 3000h. In mode 0
	// the vector is the instruction itself, CD1234h being CALL 1234h. The second number of
	// expect_ack is the cycles run before acceptance: 8 after EI and one more instruction. HALT
	// burns 4 at a time, so a budget of 14 uses 16.
	run_cases({
		cpu_case("a budget of 1 runs a whole CALL").source("call 0x2000").budget(1).expect_reg("PC", 0x2000).cycles(17),
		cpu_case("NMI while halted").reg("PC", 0x1000).reg("HALT", 1).reg("IFF1", 1).reg("IFF2", 1).mem(0x1000, { 0x76 }).budget(1).nmi()
			.expect_reg("PC", 0x0067).expect_reg("HALT", 0).expect_reg("IFF1", 0).expect_reg("IFF2", 1).expect_reg("SP", 0xeffe).expect_reg("WZ", 0x0066).expect_mem(0xeffe, { 0x01, 0x10 }).cycles(11 + 4),
		cpu_case("NMI with interrupts disabled").source("nop").budget(1).nmi()
			.expect_reg("PC", 0x0067).expect_reg("IFF2", 0).expect_mem(0xeffe, { 0x00, 0x80 }).cycles(15),
		cpu_case("mode 2 reads the vector from I * 256 + vector").source("nop").regs(enabled).reg("IM", 2).reg("I", 0x12).mem(0x12fe, { 0x00, 0x30 }).budget(1).irq(0xfe)
			.expect_reg("PC", 0x3001).expect_reg("IFF1", 0).expect_reg("IFF2", 0).expect_reg("WZ", 0x3000).expect_mem(0xeffe, { 0x00, 0x80 }).expect_ack(0, 0).cycles(17 + 2 + 4),
		cpu_case("mode 2 keeps bit 0 of the vector").source("nop").regs(enabled).reg("IM", 2).reg("I", 0x12).mem(0x12ff, { 0x00, 0x30 }).budget(1).irq(0xff)
			.expect_reg("PC", 0x3001).expect_ack(0, 0).cycles(23),
		cpu_case("mode 1").source("nop").regs(enabled).reg("IM", 1).budget(1).irq(0x12)
			.expect_reg("PC", 0x0039).expect_reg("WZ", 0x0038).expect_mem(0xeffe, { 0x00, 0x80 }).expect_ack(0, 0).cycles(13 + 4),
		cpu_case("mode 0 with RST 38h").source("nop").regs(enabled).budget(1).irq(0xff)
			.expect_reg("PC", 0x0039).expect_mem(0xeffe, { 0x00, 0x80 }).expect_ack(0, 0).cycles(11 + 2 + 4),
		cpu_case("mode 0 with a CALL").source("nop").regs(enabled).budget(1).irq(0xcd1234)
			.expect_reg("PC", 0x1235).expect_reg("SP", 0xeffe).expect_mem(0xeffe, { 0x00, 0x80 }).expect_ack(0, 0).cycles(17 + 2 + 4),
		cpu_case("mode 0 with a JP").source("nop").regs(enabled).budget(1).irq(0xc31234)
			.expect_reg("PC", 0x1235).expect_reg("SP", 0xf000).expect_ack(0, 0).cycles(10 + 2 + 4),
		cpu_case("mode 0 with vector 0 only costs 2").source("nop").regs(enabled).budget(1).irq(0)
			.expect_reg("PC", CODE + 1).expect_reg("SP", 0xf000).expect_reg("IFF1", 0).expect_ack(0, 0).cycles(2 + 4),
		cpu_case("IM 3 from the debugger acts as mode 0").source("nop").regs(enabled).reg("IM", 3).budget(1).irq(0xff)
			.expect_reg("PC", 0x0039).expect_ack(0, 0).cycles(17),
		cpu_case("disabled interrupts wait").source("nop").budget(1).irq(0xff).expect_reg("PC", CODE + 1).cycles(4),
		cpu_case("EI delays the interrupt by one instruction").source("ei\nnop\nnop").reg("IM", 1).steps(3).irq(0xff)
			.expect_reg("PC", 0x0039).expect_reg("IFF1", 0).expect_mem(0xeffe, { 0x02, 0x80 }).expect_ack(0, 8).cycles(4 + 4 + 13 + 4),
		cpu_case("an interrupt leaves HALT with the next address pushed").source("ei\nhalt\nnop").reg("IM", 1).steps(3).irq(0xff)
			.expect_reg("HALT", 0).expect_reg("PC", 0x0039).expect_mem(0xeffe, { 0x02, 0x80 }).expect_ack(0, 8).cycles(4 + 4 + 13 + 4),
		cpu_case("NMI first, then the IRQ waits").source("nop").regs(enabled).reg("IM", 1).budget(1).irq(0xff).nmi()
			.expect_reg("PC", 0x0067).expect_reg("IFF1", 0).expect_reg("SP", 0xeffe).cycles(15),
		cpu_case("HALT burns the budget in 4-cycle units").source("halt").reg("r", 0).budget(14)
			.expect_reg("PC", CODE).expect_reg("HALT", 1).expect_reg("r", 4).cycles(16),
		cpu_case("HALT with the line up repeats at 4 cycles").source("halt").reg("r", 0).budget(12).irq(0xff)
			.expect_reg("PC", CODE).expect_reg("r", 3).cycles(12),
	});
}

TEST_F(z80_cases, NmiLatchesOnTheRisingEdge)
{
	boot();
	set_line(NMI_LINE, ASSERT_LINE);
	// The line is already up, so this second assertion is no edge and must not queue another NMI.
	set_line(NMI_LINE, ASSERT_LINE);
	// 11 cycles for the NMI and 4 for the NOP at 0066h.
	EXPECT_EQ(execute(1), 15);
	EXPECT_EQ(reg(Z80_PC), 0x0067u);
	// The line is still asserted, but the latched request was used up by the entry, so a plain NOP
	// runs.
	EXPECT_EQ(execute(1), 4);   // no second NMI
	set_line(NMI_LINE, CLEAR_LINE);
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(execute(1), 15);
	// SP is 0 after the start, and each of the two entries pushed two bytes: 0000h - 4 wraps to
	// FFFCh. A third entry would show here.
	EXPECT_EQ(reg(Z80_SP), 0xfffcu);
}

TEST_F(z80_cases, ResetEndsHaltAndKeepsTheInterruptMode)
{
	boot();
	// These are the values of a fresh start: only Z is set in F, and the index registers hold
	// FFFFh. The second reset below is judged against a changed state, because it does not put all
	// of this back.
	EXPECT_EQ(reg(Z80_AF), 0x0040u);
	EXPECT_EQ(reg(Z80_IX), 0xffffu);
	EXPECT_EQ(reg(Z80_IY), 0xffffu);
	EXPECT_EQ(reg(Z80_PC), 0u);
	EXPECT_EQ(reg(Z80_SP), 0u);
	EXPECT_EQ(reg(Z80_IM), 0u);
	EXPECT_EQ(reg(Z80_IFF1) | reg(Z80_IFF2), 0u);
	EXPECT_EQ(z->daisy, nullptr);

	load(0x0000, { 0xed, 0x56, 0x31, 0x00, 0xf0, 0xfb, 0x76 });   // IM 1; LD SP,F000h; EI; HALT
	set_reg(Z80_I, 0x12);
	// The budget is the sum of the four instructions, so the slice ends with the HALT.
	execute(8 + 10 + 4 + 4);
	// The rest of the test means something only if the CPU is really halted with interrupts
	// enabled, so a failure here stops it.
	ASSERT_EQ(reg(Z80_HALT), 1u);
	ASSERT_EQ(reg(Z80_IFF1), 1u);

	// This reset ends HALT and clears PC, I, R and WZ, but keeps the interrupt flip-flops, the
	// interrupt mode and SP. Code that clears the whole state here would break the checks that
	// follow.
	device_call_reset(cpu);
	EXPECT_EQ(reg(Z80_HALT), 0u);
	EXPECT_EQ(reg(Z80_IFF1), 1u);
	EXPECT_EQ(reg(Z80_IFF2), 1u);
	EXPECT_EQ(reg(Z80_IM), 1u);
	EXPECT_EQ(reg(Z80_SP), 0xf000u);
	EXPECT_EQ(reg(Z80_PC), 0u);
	EXPECT_EQ(reg(Z80_I), 0u);
	EXPECT_EQ(reg(Z80_R), 0u);
	EXPECT_EQ(reg(Z80_WZ), 0u);

	// interrupts stay enabled: an asserted line is taken before the first
	// instruction, in the mode kept from before, and returns to 0000h
	set_line(INPUT_LINE_IRQ0, ASSERT_LINE);
	// 13 cycles for the mode 1 entry and 4 for the NOP at 0038h. The return address 0000h went to
	// the stack kept from before, which takes SP from F000h to EFFEh.
	EXPECT_EQ(execute(1), 13 + 4);
	EXPECT_EQ(reg(Z80_PC), 0x0039u);
	EXPECT_EQ(reg(Z80_SP), 0xeffeu);
	EXPECT_EQ(reg(Z80_IFF1), 0u);
	EXPECT_EQ(int(acks().size()), 1);
}

TEST_F(z80_cases, StackWritesLowByteFirst)
{
	boot();
	// The handlers are lambdas without a capture and need static storage to record into. Static
	// lists outlive the test body, so they are emptied before use in case the test is run again in
	// one process.
	static std::vector<std::pair<offs_t, uint8_t>> writes;
	static std::vector<offs_t> reads;
	writes.clear();
	reads.clear();
	// The handlers see offsets from E000h and not full addresses, so the expected lists hold 0Eh
	// for E00Eh. The read handler returns its own offset, which makes the order of the two reads
	// visible in the register they load.
	memory_install_handler8(program, 0xe000, 0xe0ff, 0, 0,
	                        [](address_space *, offs_t offset) -> uint8_t { reads.push_back(offset); return uint8_t(offset); },
	                        "stack_r", [](address_space *, offs_t offset, uint8_t data) { writes.push_back({ offset, data }); },
	                        "stack_w", 0);
	ASSERT_TRUE(load_asm("push bc\ncall 0x9000", CODE));
	// The CALL lands here, so the instruction is loaded separately and needs no PC of its own.
	load(0x9000, { 0xe3 });   // EX (SP),HL
	set_reg(Z80_SP, 0xe010);
	set_reg(Z80_BC, 0x1234);
	set_reg(Z80_HL, 0xabcd);
	execute(11 + 17 + 19);
	// PUSH BC from E010h writes 34h at 0Eh and then 12h at 0Fh. The CALL starts at CODE + 1 and
	// takes three bytes, so it stores 8004h as 04h and 80h. EX (SP),HL writes ABCDh over that
	// return address. Comparing the whole sequence fixes the order of writes, which a look at
	// memory afterwards could not show.
	const std::vector<std::pair<offs_t, uint8_t>> expected = {
		{ 0x0e, 0x34 }, { 0x0f, 0x12 }, { 0x0c, 0x04 }, { 0x0d, 0x80 }, { 0x0c, 0xcd }, { 0x0d, 0xab },
	};
	EXPECT_EQ(writes, expected);
	EXPECT_EQ(reads, (std::vector<offs_t>{ 0x0c, 0x0d }));
	// The reads at 0Ch and 0Dh returned their offsets; the first became L and the second H.
	EXPECT_EQ(reg(Z80_HL), 0x0d0cu);
}

/* ----- cycle tables ----- */

struct timing
{
	const char *text;
	int         cycles;
	// Flags before the instruction; they decide whether a conditional form is taken. The value is
	// written to the whole of AF, so A becomes 0.
	uint8_t     f = 0;
	// Counter for DJNZ: 2 makes it jump, 1 makes it fall through. B is written after AF and
	// defaults to 0.
	uint8_t     b = 0;
};

// The base page by mnemonic, with the Zilog T-states; conditional forms
// taken (first) and not taken.
std::vector<timing> base_timings()
{
	// clang-format off
	std::vector<timing> list = {
		{ "nop", 4 }, { "ld bc,0x1234", 10 }, { "ld (bc),a", 7 }, { "inc bc", 6 }, { "inc b", 4 }, { "dec b", 4 },
		{ "ld b,0x12", 7 }, { "rlca", 4 }, { "ex af,af'", 4 }, { "add hl,bc", 11 }, { "ld a,(bc)", 7 }, { "dec bc", 6 },
		{ "inc c", 4 }, { "dec c", 4 }, { "ld c,0x12", 7 }, { "rrca", 4 },
		{ "djnz $", 13, 0, 2 }, { "djnz $", 8, 0, 1 }, { "ld de,0x1234", 10 }, { "ld (de),a", 7 }, { "inc de", 6 },
		{ "inc d", 4 }, { "dec d", 4 }, { "ld d,0x12", 7 }, { "rla", 4 }, { "jr $", 12 }, { "add hl,de", 11 },
		{ "ld a,(de)", 7 }, { "dec de", 6 }, { "inc e", 4 }, { "dec e", 4 }, { "ld e,0x12", 7 }, { "rra", 4 },
		{ "jr nz,$", 12, 0 }, { "jr nz,$", 7, ZF }, { "ld hl,0x1234", 10 }, { "ld (0x1234),hl", 16 }, { "inc hl", 6 },
		{ "inc h", 4 }, { "dec h", 4 }, { "ld h,0x12", 7 }, { "daa", 4 }, { "jr z,$", 12, ZF }, { "jr z,$", 7, 0 },
		{ "add hl,hl", 11 }, { "ld hl,(0x1234)", 16 }, { "dec hl", 6 }, { "inc l", 4 }, { "dec l", 4 }, { "ld l,0x12", 7 },
		{ "cpl", 4 },
		{ "jr nc,$", 12, 0 }, { "jr nc,$", 7, CF }, { "ld sp,0x1234", 10 }, { "ld (0x1234),a", 13 }, { "inc sp", 6 },
		{ "inc (hl)", 11 }, { "dec (hl)", 11 }, { "ld (hl),0x12", 10 }, { "scf", 4 }, { "jr c,$", 12, CF },
		{ "jr c,$", 7, 0 }, { "add hl,sp", 11 }, { "ld a,(0x1234)", 13 }, { "dec sp", 6 }, { "inc a", 4 }, { "dec a", 4 },
		{ "ld a,0x12", 7 }, { "ccf", 4 },
		{ "halt", 4 },
		{ "ret nz", 11, 0 }, { "ret nz", 5, ZF }, { "pop bc", 10 }, { "jp nz,0x1234", 10, 0 }, { "jp nz,0x1234", 10, ZF },
		{ "jp 0x1234", 10 }, { "call nz,0x1234", 17, 0 }, { "call nz,0x1234", 10, ZF }, { "push bc", 11 },
		{ "add a,0x12", 7 }, { "rst 0x00", 11 }, { "ret z", 11, ZF }, { "ret z", 5, 0 }, { "ret", 10 },
		{ "jp z,0x1234", 10, ZF }, { "jp z,0x1234", 10, 0 }, { "call z,0x1234", 17, ZF }, { "call z,0x1234", 10, 0 },
		{ "call 0x1234", 17 }, { "adc a,0x12", 7 }, { "rst 0x08", 11 },
		{ "ret nc", 11, 0 }, { "ret nc", 5, CF }, { "pop de", 10 }, { "jp nc,0x1234", 10, 0 }, { "jp nc,0x1234", 10, CF },
		{ "out (0x12),a", 11 }, { "call nc,0x1234", 17, 0 }, { "call nc,0x1234", 10, CF }, { "push de", 11 },
		{ "sub 0x12", 7 }, { "rst 0x10", 11 }, { "ret c", 11, CF }, { "ret c", 5, 0 }, { "exx", 4 },
		{ "jp c,0x1234", 10, CF }, { "jp c,0x1234", 10, 0 }, { "in a,(0x12)", 11 }, { "call c,0x1234", 17, CF },
		{ "call c,0x1234", 10, 0 }, { "sbc a,0x12", 7 }, { "rst 0x18", 11 },
		{ "ret po", 11, 0 }, { "ret po", 5, PF }, { "pop hl", 10 }, { "jp po,0x1234", 10, 0 }, { "jp po,0x1234", 10, PF },
		{ "ex (sp),hl", 19 }, { "call po,0x1234", 17, 0 }, { "call po,0x1234", 10, PF }, { "push hl", 11 },
		{ "and 0x12", 7 }, { "rst 0x20", 11 }, { "ret pe", 11, PF }, { "ret pe", 5, 0 }, { "jp (hl)", 4 },
		{ "jp pe,0x1234", 10, PF }, { "jp pe,0x1234", 10, 0 }, { "ex de,hl", 4 }, { "call pe,0x1234", 17, PF },
		{ "call pe,0x1234", 10, 0 }, { "xor 0x12", 7 }, { "rst 0x28", 11 },
		{ "ret p", 11, 0 }, { "ret p", 5, SF }, { "pop af", 10 }, { "jp p,0x1234", 10, 0 }, { "jp p,0x1234", 10, SF },
		{ "di", 4 }, { "call p,0x1234", 17, 0 }, { "call p,0x1234", 10, SF }, { "push af", 11 }, { "or 0x12", 7 },
		{ "rst 0x30", 11 }, { "ret m", 11, SF }, { "ret m", 5, 0 }, { "ld sp,hl", 6 }, { "jp m,0x1234", 10, SF },
		{ "jp m,0x1234", 10, 0 }, { "ei", 4 }, { "call m,0x1234", 17, SF }, { "call m,0x1234", 10, 0 },
		{ "cp 0x12", 7 }, { "rst 0x38", 11 },
	};
	// clang-format on
	static const char *const regs[] = { "b", "c", "d", "e", "h", "l", "(hl)", "a" };
	// The order is that of the three-bit register field in the opcode, so index 6 is the memory
	// operand.
	static const char *const alu[] = { "add a,", "adc a,", "sub ", "sbc a,", "and ", "xor ", "or ", "cp " };
	// The returned list holds bare pointers into these strings, so they have to outlive the call.
	// Another call clears them, which means that a list is good only until the next one is built.
	static std::vector<std::string> texts;   // owns the generated mnemonics
	texts.clear();
	texts.reserve(64 + 64);
	// The pair 6,6 is left out because its opcode, 76h, is HALT and not a load. HALT has its own
	// row above. That leaves 63 loads next to the 64 arithmetic forms.
	for (int dst = 0; dst < 8; dst++)
		for (int src = 0; src < 8; src++)
			if (dst != 6 || src != 6)
				texts.push_back(std::string("ld ") + regs[dst] + "," + regs[src]);
	for (int op = 0; op < 8; op++)
		for (int src = 0; src < 8; src++)
			texts.push_back(std::string(alu[op]) + regs[src]);
	// The pointers are taken only now that the vector has stopped growing, and through a
	// reference, so that they point into the stored strings and not into a copy. A memory operand
	// adds 3 cycles to the 4 of the register forms.
	for (const std::string &text : texts)
		list.push_back({ text.c_str(), text.find("(hl)") != std::string::npos ? 7 : 4 });
	return list;
}

TEST_F(z80_cases, BasePageTimings)
{
	boot();
	const std::vector<timing> list = base_timings();
	std::string source;
	// Each instruction gets a label t0, t1 and so on in one assembled program, so its address can
	// be looked up whatever the lengths of those before it. A $ in a jump is the address of that
	// same row.
	for (size_t i = 0; i < list.size(); i++)
		source += "t" + std::to_string(i) + ":\t" + list[i].text + "\n";
	source += "tend:\n";
	asm_program prog;
	ASSERT_TRUE(load_asm(source, CODE, &prog));

	std::set<uint8_t> covered;
	for (size_t i = 0; i < list.size(); i++)
	{
		const uint16_t addr = prog.labels["t" + std::to_string(i)];
		// Records the first byte that was really assembled. Taken and untaken rows share an
		// opcode, and the set counts it once.
		covered.insert(peek(addr));
		// The instructions are not run as a sequence. Jumps, calls and returns leave PC elsewhere,
		// so each row is started at its own label.
		set_reg(Z80_PC, addr);
		set_reg(Z80_AF, list[i].f);
		set_reg(Z80_B, list[i].b);
		set_reg(Z80_SP, 0xf000);
		// The HALT row leaves the CPU halted, and the row after it would otherwise burn 4 cycles
		// without running.
		set_reg(Z80_HALT, 0);
		EXPECT_EQ(execute(1), list[i].cycles) << list[i].text << (list[i].f ? " (flags set)" : "");
	}
	// every base opcode but the four prefixes
	EXPECT_EQ(covered.size(), 252u);
	EXPECT_EQ(covered.count(0xcb) + covered.count(0xdd) + covered.count(0xed) + covered.count(0xfd), 0u);
}

class z80_page_timings : public z80_cases
{
protected:
	// Runs the bytes at 0x9000 from a known state and returns the cycles.
	int cost(const std::vector<uint8_t> &bytes, uint32_t f = 0, uint32_t bc = 0x0101)
	{
		load(0x9000, bytes);
		poke(0x2000, 0x55);   // what HL points at: no match for a search
		// An opcode under test may change the registers, the stack or the halt state, so the full
		// setting is made again for each call and the order of the opcodes does not matter.
		set_reg(Z80_PC, 0x9000);
		set_reg(Z80_AF, f);
		// The default of 0101h puts 1 in B, so a prefixed DJNZ falls through and shows its cost
		// without the extra of a jump.
		set_reg(Z80_BC, bc);
		set_reg(Z80_HL, 0x2000);
		set_reg(Z80_DE, 0x3000);
		set_reg(Z80_SP, 0xf000);
		set_reg(Z80_HALT, 0);
		return execute(1);
	}
};

TEST_F(z80_page_timings, CbPage)
{
	boot();
	for (int op = 0; op < 256; op++)
	{
		// The low three bits name the operand, and 6 is (HL).
		const bool memory = (op & 7) == 6;
		// BIT, the quarter with 1 in the top two bits, only reads memory and costs 12. The others
		// write the result back and cost 15.
		const int expected = !memory ? 8 : ((op >> 6) == 1) ? 12 : 15;
		EXPECT_EQ(cost({ 0xcb, uint8_t(op) }), expected) << "CB " << std::hex << op;
	}
}

TEST_F(z80_page_timings, EdPage)
{
	boot();
	for (int op = 0; op < 256; op++)
	{
		// Undefined opcodes on this page are no-operations of 8 cycles, so 8 is the starting point
		// and only the defined groups change it.
		int expected = 8;
		// With BC = 1 the block copies and searches finish in their first pass, so the repeating
		// forms cost 16 like the single ones.
		uint32_t bc = 0x0001;
		if (op >= 0x40 && op < 0x80)
		{
			// In this quarter the low three bits settle the cost: IN, OUT, 16-bit arithmetic,
			// 16-bit load, NEG, RETN, IM. Column 7 is mixed and is looked up in the second table
			// by bits 3 to 5, which takes 18 for RRD and RLD; its entry here is never used.
			static const int by_z[8] = { 12, 12, 15, 20, 8, 14, 8, 0 };
			static const int z7[8] = { 9, 9, 9, 9, 18, 18, 8, 8 };
			expected = ((op & 7) == 7) ? z7[(op >> 3) & 7] : by_z[op & 7];
		}
		else if ((op & 0xe4) == 0xa0)   // A0-A3, A8-AB, B0-B3, B8-BB
		{
			expected = 16;
			// Bit 1 separates the port forms from the copies and searches. They count with B
			// alone, and the BC of 0001h would have B = 0 and repeat.
			if ((op & 0x02) != 0)
				bc = 0x0100;   // INxR and OTxR stop when B reaches 0
		}
		// The two bytes after the opcode serve the 16-bit loads as the address 2000h, which keeps
		// their writes away from the code at 9000h.
		EXPECT_EQ(cost({ 0xed, uint8_t(op), 0x00, 0x20 }, 0, bc), expected) << "ED " << std::hex << op;
	}
	// the repeating forms when they repeat
	for (int op : { 0xb0, 0xb1, 0xb8, 0xb9 })
		EXPECT_EQ(cost({ 0xed, uint8_t(op) }, 0, 2), 21) << "ED " << std::hex << op;
	// Here B has to be 2, since these forms ignore C as a counter; the copies and searches above
	// get the 2 in BC.
	for (int op : { 0xb2, 0xb3, 0xba, 0xbb })
		EXPECT_EQ(cost({ 0xed, uint8_t(op) }, 0, 0x0200), 21) << "ED " << std::hex << op;
}

// The cost of each second byte that turns HL, H, L or (HL) into the index
// register, its halves or (IX+d); every other second byte costs the prefix alone.
int index_cost(int op)
{
	// clang-format off
	static const std::map<int, int> costs = {
		{ 0x09, 15 }, { 0x19, 15 }, { 0x29, 15 }, { 0x39, 15 }, { 0x21, 14 }, { 0x22, 20 }, { 0x2a, 20 },
		{ 0x23, 10 }, { 0x2b, 10 }, { 0x24, 9 }, { 0x25, 9 }, { 0x2c, 9 }, { 0x2d, 9 }, { 0x26, 11 }, { 0x2e, 11 },
		{ 0x34, 23 }, { 0x35, 23 }, { 0x36, 19 }, { 0xe1, 14 }, { 0xe3, 23 }, { 0xe5, 15 }, { 0xe9, 8 }, { 0xf9, 10 },
	};
	// clang-format on
	auto it = costs.find(op);
	// The map holds the opcodes outside the regular blocks. What is not found falls to the rules
	// below for 40h to BFh, or to the bare prefix cost.
	if (it != costs.end())
		return it->second;
	const int hi = op >> 3 & 7, lo = op & 7;
	// Covers the register loads and the arithmetic block. 76h sits among the loads but is HALT,
	// which has no index form and so costs 4.
	if (op >= 0x40 && op < 0xc0 && op != 0x76)
	{
		// Destination H or L in the load block. Source 6 is excluded because LD H,(IX+d) loads the
		// real H and is charged as a memory access.
		const bool to_index = op >= 0x60 && op < 0x70 && lo != 6;   // LD IXh/IXl,r
		// This test has to come before the one for the halves: 74h, LD (IX+d),H, has 4 in its low
		// bits and would otherwise be priced at 9 instead of 19.
		if (lo == 6 || (op >= 0x70 && op < 0x78))
			return 19;                                             // (IX+d)
		if (lo == 4 || lo == 5 || to_index)
			return 9;                                              // IXh, IXl
		(void)hi;
	}
	// The opcode has no index form, so just the prefix is charged and not the opcode's own base
	// cost.
	return 4;
}

TEST_F(z80_page_timings, IndexPages)
{
	boot();
	for (uint8_t prefix : { 0xdd, 0xfd })
		for (int op = 0; op < 256; op++)
		{
			// CB opens a page with its own loop below. After DD, ED or FD the following bytes
			// would make another instruction, and the cost would not belong to this second byte.
			if (op == 0xcb || op == 0xdd || op == 0xed || op == 0xfd)
				continue;
			// conditions that are false, so that no extra cycles are taken
			const int y = (op >> 3) & 7;
			// From C0h up, columns 0, 2 and 4 are the conditional RET, JP and CALL; between 20h
			// and 3Fh, column 0 is the conditional JR.
			const bool conditional = (op >= 0xc0 && ((op & 7) == 0 || (op & 7) == 2 || (op & 7) == 4)) ||
			                         (op >= 0x20 && op < 0x40 && (op & 7) == 0);
			// Even condition codes are true when their flag is clear, so all flags are set to make
			// them fail; odd ones fail with the flags clear. For example 20h, JR NZ, has y = 4 and
			// gets FFh, so Z is set and the jump is not taken.
			const uint32_t f = (conditional && (y & 1) == 0) ? 0xff : 0x00;
			EXPECT_EQ(cost({ prefix, uint8_t(op), 0x00, 0x00 }, f), index_cost(op))
				<< std::hex << int(prefix) << " " << op;
		}
	// DDCB and FDCB
	for (uint8_t prefix : { 0xdd, 0xfd })
		for (int op = 0; op < 256; op++)
			EXPECT_EQ(cost({ prefix, 0xcb, 0x05, uint8_t(op) }), ((op >> 6) == 1) ? 20 : 23)
				<< std::hex << int(prefix) << " cb 05 " << op;
	// extras of the unprefixed instruction when its branch is taken
	EXPECT_EQ(cost({ 0xdd, 0x20, 0x00 }, 0), 4 + 5);                  // JR NZ
	// The extra is the gap between the two prices on the base page: 11 - 5 = 6 for RET and 17 - 10
	// = 7 for CALL.
	EXPECT_EQ(cost({ 0xfd, 0xc0 }, 0), 4 + 6);                        // RET NZ
	EXPECT_EQ(cost({ 0xfd, 0xcc, 0x00, 0x00 }, ZF), 4 + 7);           // CALL Z
	// RST has no untaken form and therefore no extra, so it costs the prefix alone even though it
	// pushes and jumps.
	EXPECT_EQ(cost({ 0xdd, 0xff }), 4);                               // RST 38h
}

TEST_F(z80_cases, SummedPrograms)
{
	struct program
	{
		const char *source;
		int         cycles;   // up to the HALT, counted by hand
	};
	// A loop closed by DJNZ pays 13 for each jump and 8 for the last pass. The first sum writes
	// this as 9 * 13 + 8; the indexed loop charges 13 in all eight passes and takes 5 off at the
	// end. In the second program XOR A sets Z, so JR Z skips the NOP, and JR NZ then costs its
	// untaken 7.
	const program programs[] = {
		// 7 + 9 x 13 + 8
		{ "ld b,10\nloop: djnz loop\nhalt", 7 + 9 * 13 + 8 },
		// 10 + 17 + (11 + 10 + 10) + 11 + 10 + 4 + (12 + 7) ; a call, a push/pop, a taken and a missed jump
		{ "ld sp,0xf000\ncall subr\npush bc\npop de\nxor a\njr z,skip\nnop\nskip: jr nz,skip\nhalt\n"
		  "subr: ld bc,0x1234\nret",
		  10 + 17 + 10 + 10 + 11 + 10 + 4 + 12 + 7 },
		// 10 + 10 + 10 + 3 x 21 + 16: a block copy
		{ "ld hl,0x2000\nld de,0x3000\nld bc,4\nldir\nhalt", 10 + 10 + 10 + 3 * 21 + 16 },
		// 8 x (7 + 8 + 11 + 4 + 10) + 7 - 5 ; an indexed loop
		{ "ld ix,0x2000\nld b,8\nl2: ld a,(ix+0)\nadd a,b\nld (ix+1),a\ninc ix\ndjnz l2\nhalt",
		  14 + 7 + 8 * (19 + 4 + 19 + 10 + 13) - 5 },
	};
	for (const program &p : programs)
	{
		SCOPED_TRACE(p.source);
		boot();
		asm_program prog;
		if (!load_asm(p.source, CODE, &prog))
			return;
		int total = 0;
		// The limit of 1000 steps ends a program that never reaches its HALT; the cycle comparison
		// then reports it instead of the test hanging.
		for (int i = 0; i < 1000 && reg(Z80_HALT) == 0; i++)
			total += execute(1);
		EXPECT_EQ(total - 4, p.cycles);   // the HALT itself is 4
		// Each program gets a machine of its own, so memory and registers left by one cannot alter
		// the count of the next.
		shutdown();
	}
}

TEST_F(z80_cases, ReplacedCycleTables)
{
	boot();
	static uint8_t slow[256];
	// None of the instructions run here costs 50 by itself, so a 50 can have come only from the
	// replaced table.
	std::fill(std::begin(slow), std::end(slow), 50);
	// Six instructions in a loop: NOP, RLC B, NEG, INC IX, RLC (IX+0) and DJNZ, 13 bytes in all.
	// The final F3h is -13, which brings DJNZ back to CODE for a second round.
	load(CODE, { 0x00, 0xcb, 0x00, 0xed, 0x44, 0xdd, 0x23, 0xdd, 0xcb, 0x00, 0x06, 0x10, 0xf3 });
	set_reg(Z80_PC, CODE);
	// Replaces one table and passes null for the rest, so only the NOP is slowed.
	z80_set_cycle_tables(cpu, slow, nullptr, nullptr, nullptr, nullptr, nullptr);
	EXPECT_EQ(execute(1), 50);   // NOP
	// Null puts the built-in table back; it does not leave the earlier replacement in force. The
	// DJNZ below shows this: its base cost is 8 again while the extra for the jump is 50.
	z80_set_cycle_tables(cpu, nullptr, slow, slow, slow, slow, slow);
	EXPECT_EQ(execute(1), 50);   // RLC B
	EXPECT_EQ(execute(1), 50);   // NEG
	EXPECT_EQ(execute(1), 50);   // INC IX
	EXPECT_EQ(execute(1), 50 + 50);   // RLC (IX+0): the DD CB entry and the DDCB entry
	EXPECT_EQ(execute(1), 8 + 50);    // DJNZ taken, with its extra from the table
	z80_set_cycle_tables(cpu, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
	// The loop has closed, so the same six instructions can be timed again with the built-in
	// tables.
	EXPECT_EQ(reg(Z80_PC), CODE + 0u);
	const int expected[] = { 4, 8, 8, 10, 23, 13 };
	for (int cycles : expected)
		EXPECT_EQ(execute(1), cycles);
}

/* ----- flag tables ----- */

TEST_F(z80_cases, FlagTablesMatchWideArithmetic)
{
	// The tables are reached through pointers that are filled in when a CPU starts, so a machine
	// is needed even though no instruction runs.
	boot();
	ASSERT_NE(z80_flags_add, nullptr);
	ASSERT_NE(z80_flags_sub, nullptr);
	// Mismatches are counted and compared once at the end. With 2 * 256 * 256 inputs and two
	// tables, a faulty table would otherwise print a flood of failures.
	int wrong = 0;
	for (int carry = 0; carry < 2; carry++)
		for (int a = 0; a < 256; a++)
			for (int v = 0; v < 256; v++)
			{
				// addition in 32 bits; the signed sum shows the overflow
				const int sum = a + v + carry;
				const int res = sum & 0xff;
				const int ssum = int8_t(a) + int8_t(v) + carry;
				// A8h picks S, Y and X straight from the result. For 7Fh + 01h the sum is 80h, the
				// low digits carry and the signed sum 128 is out of range, which gives S, H and P
				// = 94h.
				int flags = (res & 0xa8) | (res == 0 ? ZF : 0) | (sum > 0xff ? CF : 0) |
				            (((a & 0x0f) + (v & 0x0f) + carry) > 0x0f ? HF : 0) | ((ssum < -128 || ssum > 127) ? PF : 0);
				// The low index byte is the result and not the second operand; with A and the
				// carry known, the result determines that operand. 7Fh + 01h without a carry is
				// found at 07F80h.
				wrong += z80_flags_add[(carry << 16) | (a << 8) | res] != flags;

				// The difference is kept as a signed int, so a borrow shows as a value below 0,
				// and the mask then yields the byte: 0 - 1 gives FFh.
				const int diff = a - v - carry;
				const int dres = diff & 0xff;
				const int sdiff = int8_t(a) - int8_t(v) - carry;
				flags = (dres & 0xa8) | (dres == 0 ? ZF : 0) | (diff < 0 ? CF : 0) | NF |
				        (((a & 0x0f) - (v & 0x0f) - carry) < 0 ? HF : 0) | ((sdiff < -128 || sdiff > 127) ? PF : 0);
				wrong += z80_flags_sub[(carry << 16) | (a << 8) | dres] != flags;
			}
	EXPECT_EQ(wrong, 0);

	for (int v = 0; v < 256; v++)
	{
		int parity = 0;
		for (int b = 0; b < 8; b++)
			parity ^= (v >> b) & 1;
		// S, Y, X and Z are common to the five tables checked below; each of them adds its own
		// bits to this value.
		const int sz = (v & 0xa8) | (v == 0 ? ZF : 0);
		EXPECT_EQ(z80_flags_sz[v], sz);
		// For BIT a zero result sets P together with Z.
		EXPECT_EQ(z80_flags_sz_bit[v], sz | (v == 0 ? PF : 0));
		EXPECT_EQ(z80_flags_szp[v], sz | (parity ? 0 : PF));
		// The table is indexed by the value after the increment, so overflow means reaching 80h
		// from 7Fh, and a half carry means the low digit has become 0. The decrement table mirrors
		// this with 7Fh and a low digit of Fh.
		EXPECT_EQ(z80_flags_inc[v], sz | (v == 0x80 ? PF : 0) | ((v & 0x0f) == 0 ? HF : 0));
		EXPECT_EQ(z80_flags_dec[v], sz | NF | (v == 0x7f ? PF : 0) | ((v & 0x0f) == 0x0f ? HF : 0));
	}
}

/* ----- registers, save state and the information routine ----- */

// R: bits 0-6 count, bit 7 as loaded.
TEST_F(z80_cases, RefreshRegisterKeepsBit7AsLoaded)
{
	boot();
	// C5h splits into bit 7, 80h, which is stored apart in r2, and 45h, which goes into the
	// counter r. Reading R joins the two again, so counting in r cannot disturb the bit as it was
	// loaded.
	set_reg("R", 0xc5);
	EXPECT_EQ(z->r, 0x45);
	EXPECT_EQ(z->r2, 0x80);
	EXPECT_EQ(reg("R"), 0xc5u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + Z80_R), "R:C5");
}

TEST_F(z80_cases, FlagsText)
{
	boot();
	set_reg("AF", 0x0040);
	// One character for each bit from 7 down to 0, with a dot where the flag is clear. 40h
	// therefore shows only the Z in second place.
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".Z......");
	set_reg("AF", 0x00ff);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "SZYHXPNC");
	set_reg("AF", 0x0081);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "S......C");
}

TEST_F(z80_cases, FlagTablesLiveUntilTheExit)
{
	// Two CPUs run on one set of tables here, so building and releasing them has to work with more
	// than one user.
	boot(&two_cpu_driver);
	EXPECT_NE(z80_flags_add, nullptr);
	running_device *sub = machine_find_device(machine, "subcpu");
	ASSERT_NE(sub, nullptr);
	load(CODE, { 0x3e, 0x7f, 0xc6, 0x01 });   // LD A,7Fh; ADD A,1
	set_reg(Z80_PC, CODE);
	execute(7 + 7);
	// 7Fh + 1 leaves 80h in A and takes the flags 94h from the shared addition table.
	EXPECT_EQ(reg(Z80_AF), 0x8094u);
	shutdown();
	// The pointers are global and outlive the machine. They must be null after the exit so that no
	// stale address remains; the next boot fills them in again.
	EXPECT_EQ(z80_flags_add, nullptr);
	EXPECT_EQ(z80_flags_sub, nullptr);
}

/* ----- the instruction exerciser ----- */

TEST(z80_exerciser, ZexdocPassesEveryGroup)
{
	// A plain TEST without the fixture: the helper has to bring up whatever the exerciser needs.
	check_zexdoc(Z80CPM_PATH, "");
}

} // namespace

// For every opcode that does not branch, the core's PC advance equals the
// disassembled length: the two agree on the shape of every page.
TEST_F(z80_cases, PcAdvanceMatchesDisassembledLength)
{
	check_pc_advance(zilog_pc_advance_plan());
}
