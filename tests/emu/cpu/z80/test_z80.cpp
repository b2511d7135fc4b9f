// The Z80 core, run on a test machine: instruction cases (registers, memory,
// ports and cycles before and after), interrupts, the cycle tables, the flag
// tables, the register table and the messages of undefined opcodes.
#include "z80machine.h"

#include "emu/cpu/z80/z80dasm.h"

#include <algorithm>
#include <array>
#include <set>

using namespace z80test;

// These tests run no system of the built-in list.
const game_driver *const driver_list[] = { nullptr };

namespace {

constexpr uint16_t CODE = 0x8000;   // where the cases' programs go
constexpr uint32_t CF = Z80_CF, NF = Z80_NF, PF = Z80_PF, XF = Z80_XF, HF = Z80_HF, YF = Z80_YF, ZF = Z80_ZF,
                   SF = Z80_SF;

class z80_cases : public z80_fixture
{
};

/* ----- arithmetic, logic and the undocumented flag bits ----- */

TEST_F(z80_cases, ArithmeticAndFlags)
{
	run_cases({
		{ "ADD A,1 overflows into the sign", "add a,1", { { Z80_A, 0x7f } }, {}, { { Z80_A, 0x80 }, { T_F, 0x94 } }, {}, 7 },
		{ "SUB 1 from 0 borrows", "sub 1", { { Z80_A, 0x00 } }, {}, { { Z80_A, 0xff }, { T_F, 0xbb } }, {}, 7 },
		{ "CP takes Y and X from the operand", "cp 0x28", { { Z80_A, 0x28 } }, {}, { { Z80_A, 0x28 }, { T_F, 0x6a } }, {}, 7 },
		{ "CP with a borrow", "cp 0x01", { { Z80_A, 0x00 } }, {}, { { Z80_A, 0x00 }, { T_F, 0x93 } }, {}, 7 },
		{ "ADC takes the carry in", "adc a,0", { { Z80_A, 0xff }, { T_F, CF } }, {}, { { Z80_A, 0x00 }, { T_F, ZF | HF | CF } }, {}, 7 },
		{ "SBC takes the carry in", "sbc a,0", { { Z80_A, 0x00 }, { T_F, CF } }, {}, { { Z80_A, 0xff }, { T_F, 0xbb } }, {}, 7 },
		{ "ADD A,(HL)", "add a,(hl)", { { Z80_A, 0x0f }, { Z80_HL, 0x2000 } }, { { 0x2000, { 0x01 } } }, { { Z80_A, 0x10 }, { T_F, HF } }, {}, 7 },
		{ "AND sets H", "and 0x0f", { { Z80_A, 0x3c } }, {}, { { Z80_A, 0x0c }, { T_F, HF | XF | PF } }, {}, 7 },
		{ "XOR clears H and C", "xor a", { { Z80_A, 0x55 }, { T_F, 0xff } }, {}, { { Z80_A, 0x00 }, { T_F, ZF | PF } }, {}, 4 },
		{ "OR", "or 0x80", { { Z80_A, 0x01 } }, {}, { { Z80_A, 0x81 }, { T_F, SF | PF } }, {}, 7 },
		{ "INC keeps C and finds the overflow", "inc a", { { Z80_A, 0x7f }, { T_F, CF } }, {}, { { Z80_A, 0x80 }, { T_F, SF | HF | PF | CF } }, {}, 4 },
		{ "DEC to 0x7f overflows", "dec b", { { Z80_B, 0x80 } }, {}, { { Z80_B, 0x7f }, { T_F, YF | HF | XF | PF | NF } }, {}, 4 },
		{ "INC (HL) writes back", "inc (hl)", { { Z80_HL, 0x2000 } }, { { 0x2000, { 0xff } } }, { { T_F, ZF | HF } }, { { 0x2000, { 0x00 } } }, 11 },
		{ "DAA after 15h + 27h", "add a,0x27\ndaa", { { Z80_A, 0x15 } }, {}, { { Z80_A, 0x42 }, { T_F, HF | PF } }, {}, 11, 2 },
		{ "DAA after a subtraction", "sub 0x19\ndaa", { { Z80_A, 0x42 } }, {}, { { Z80_A, 0x23 }, { T_F, YF | NF } }, {}, 11, 2 },
		{ "SCF adds the Y and X of A to the old ones", "scf", { { Z80_A, 0x00 }, { T_F, 0x28 } }, {}, { { T_F, 0x29 } }, {}, 4 },
		{ "SCF with Y and X in A", "scf", { { Z80_A, 0x28 }, { T_F, 0xc4 } }, {}, { { T_F, 0xed } }, {}, 4 },
		{ "CCF moves the carry into H", "ccf", { { Z80_A, 0x00 }, { T_F, 0x01 } }, {}, { { T_F, 0x10 } }, {}, 4 },
		{ "CCF sets a clear carry", "ccf", { { Z80_A, 0x08 }, { T_F, 0x10 } }, {}, { { T_F, 0x09 } }, {}, 4 },
		{ "CPL of 5Ah", "cpl", { { Z80_A, 0x5a } }, {}, { { Z80_A, 0xa5 }, { T_F, HF | NF | YF } }, {}, 4 },
		{ "RLCA", "rlca", { { Z80_A, 0x81 }, { T_F, 0xc4 } }, {}, { { Z80_A, 0x03 }, { T_F, 0xc5 } }, {}, 4 },
		{ "RRCA", "rrca", { { Z80_A, 0x01 } }, {}, { { Z80_A, 0x80 }, { T_F, CF } }, {}, 4 },
		{ "RLA through the carry", "rla", { { Z80_A, 0x14 }, { T_F, CF } }, {}, { { Z80_A, 0x29 }, { T_F, YF | XF } }, {}, 4 },
		{ "RRA through the carry", "rra", { { Z80_A, 0x01 }, { T_F, 0 } }, {}, { { Z80_A, 0x00 }, { T_F, CF } }, {}, 4 },
		{ "ADD HL,DE carries from bit 11 and 15", "add hl,de", { { Z80_HL, 0x8800 }, { Z80_DE, 0x8800 }, { T_F, 0xc4 } }, {}, { { Z80_HL, 0x1000 }, { T_F, 0xc4 | HF | CF }, { Z80_WZ, 0x8801 } }, {}, 11 },
		{ "ADC HL,BC overflows", "adc hl,bc", { { Z80_HL, 0x7fff }, { Z80_BC, 0x0000 }, { T_F, CF } }, {}, { { Z80_HL, 0x8000 }, { T_F, SF | HF | PF }, { Z80_WZ, 0x8000 } }, {}, 15 },
		{ "SBC HL,HL with the carry set", "sbc hl,hl", { { Z80_HL, 0x1234 }, { T_F, CF } }, {}, { { Z80_HL, 0xffff }, { T_F, 0xbb }, { Z80_WZ, 0x1235 } }, {}, 15 },
		{ "SBC HL,DE to zero", "sbc hl,de", { { Z80_HL, 0x1234 }, { Z80_DE, 0x1234 } }, {}, { { Z80_HL, 0x0000 }, { T_F, ZF | NF } }, {}, 15 },
		{ "NEG of 80h", "neg", { { Z80_A, 0x80 } }, {}, { { Z80_A, 0x80 }, { T_F, 0x87 } }, {}, 8 },
		{ "NEG of 0", "neg", { { Z80_A, 0x00 } }, {}, { { Z80_A, 0x00 }, { T_F, 0x42 } }, {}, 8 },
		{ "NEG in an undocumented slot", "defb 0xed, 0x7c", { { Z80_A, 0x01 } }, {}, { { Z80_A, 0xff }, { T_F, 0xbb } }, {}, 8 },
		{ "RRD", "rrd", { { Z80_A, 0x12 }, { Z80_HL, 0x2000 }, { T_F, CF } }, { { 0x2000, { 0x34 } } }, { { Z80_A, 0x14 }, { T_F, PF | CF }, { Z80_WZ, 0x2001 } }, { { 0x2000, { 0x23 } } }, 18 },
		{ "RLD", "rld", { { Z80_A, 0x12 }, { Z80_HL, 0x2000 } }, { { 0x2000, { 0x34 } } }, { { Z80_A, 0x13 }, { T_F, 0x00 }, { Z80_WZ, 0x2001 } }, { { 0x2000, { 0x42 } } }, 18 },
		{ "LD A,I copies IFF2", "ld a,i", { { Z80_I, 0x80 }, { Z80_IFF2, 1 }, { T_F, CF } }, {}, { { Z80_A, 0x80 }, { T_F, SF | PF | CF } }, {}, 9 },
		{ "LD A,R after its own two fetches", "ld a,r", { { Z80_R, 0x10 } }, {}, { { Z80_A, 0x12 }, { T_F, 0x00 } }, {}, 9 },
		{ "LD A,R keeps bit 7 as loaded", "ld r,a\nld a,r", { { Z80_A, 0xfe }, { Z80_IFF2, 1 } }, {}, { { Z80_A, 0x80 }, { T_F, SF | PF } }, {}, 18, 2 },
		{ "R counts all eight bits", "rlc b", { { T_RRAW, 0x7f } }, {}, { { T_RRAW, 0x81 }, { Z80_R, 0x01 } }, {}, 8 },
	});
}

TEST_F(z80_cases, BitInstructions)
{
	run_cases({
		{ "BIT 7,(HL) takes Y and X from the high byte of WZ", "ld a,(0x2800)\nld hl,0x1234\nbit 7,(hl)", {}, {},
		  { { T_F, 0x7c }, { Z80_WZ, 0x2801 } }, {}, 35, 3 },
		{ "BIT 7,A on a set bit", "bit 7,a", { { Z80_A, 0x80 }, { T_F, CF } }, {}, { { T_F, SF | HF | CF } }, {}, 8 },
		{ "BIT 3,B copies Y and X from the register", "bit 3,b", { { Z80_B, 0x28 } }, {}, { { T_F, YF | HF | XF } }, {}, 8 },
		{ "SLL puts a 1 in bit 0", "sll b", { { Z80_B, 0x80 } }, {}, { { Z80_B, 0x01 }, { T_F, CF } }, {}, 8 },
		{ "SRA keeps the sign", "sra (hl)", { { Z80_HL, 0x2000 } }, { { 0x2000, { 0x81 } } }, { { T_F, SF | PF | CF } }, { { 0x2000, { 0xc0 } } }, 15 },
		{ "RR through the carry", "rr e", { { Z80_E, 0x02 }, { T_F, CF } }, {}, { { Z80_E, 0x81 }, { T_F, SF | PF } }, {}, 8 },
		{ "SET and RES leave the flags", "set 4,h\nres 0,l", { { Z80_HL, 0x00ff }, { T_F, 0xd7 } }, {}, { { Z80_HL, 0x10fe }, { T_F, 0xd7 } }, {}, 16, 2 },
		{ "RES n,(HL) leaves WZ", "res 7,(hl)", { { Z80_HL, 0x2000 }, { Z80_WZ, 0x5555 } }, { { 0x2000, { 0xff } } }, { { Z80_WZ, 0x5555 } }, { { 0x2000, { 0x7f } } }, 15 },
	});
}

/* ----- MEMPTR (WZ) and the effective address ----- */

TEST_F(z80_cases, MemoryPointer)
{
	run_cases({
		{ "LD (BC),A", "ld (bc),a", { { Z80_BC, 0x12ff }, { Z80_A, 0x56 } }, {}, { { Z80_WZ, 0x5600 } }, { { 0x12ff, { 0x56 } } }, 7 },
		{ "LD A,(DE)", "ld a,(de)", { { Z80_DE, 0x20ff } }, { { 0x20ff, { 0x99 } } }, { { Z80_A, 0x99 }, { Z80_WZ, 0x2100 } }, {}, 7 },
		{ "LD (nn),A", "ld (0x30ff),a", { { Z80_A, 0x56 } }, {}, { { Z80_WZ, 0x5600 }, { T_EA, 0x30ff } }, { { 0x30ff, { 0x56 } } }, 13 },
		{ "LD A,(nn)", "ld a,(0xffff)", {}, { { 0xffff, { 0x42 } } }, { { Z80_A, 0x42 }, { Z80_WZ, 0x0000 }, { T_EA, 0xffff } }, {}, 13 },
		{ "LD (nn),HL", "ld (0x3000),hl", { { Z80_HL, 0xabcd } }, {}, { { Z80_WZ, 0x3001 }, { T_EA, 0x3000 } }, { { 0x3000, { 0xcd, 0xab } } }, 16 },
		{ "LD HL,(nn) wraps", "ld hl,(0xffff)", {}, { { 0xffff, { 0x34 } }, { 0x0000, { 0x12 } } }, { { Z80_HL, 0x1234 }, { Z80_WZ, 0x0000 } }, {}, 16 },
		{ "LD (nn),DE", "ld (0x3000),de", { { Z80_DE, 0x1234 } }, {}, { { Z80_WZ, 0x3001 } }, { { 0x3000, { 0x34, 0x12 } } }, 20 },
		{ "LD SP,(nn)", "ld sp,(0x3000)", {}, { { 0x3000, { 0x78, 0x56 } } }, { { Z80_SP, 0x5678 }, { Z80_WZ, 0x3001 } }, {}, 20 },
		{ "ADD HL,BC", "add hl,bc", { { Z80_HL, 0xffff }, { Z80_BC, 0x0001 } }, {}, { { Z80_HL, 0x0000 }, { Z80_WZ, 0x0000 }, { T_F, HF | CF } }, {}, 11 },
		{ "JP nn", "jp 0x1234", {}, {}, { { Z80_PC, 0x1234 }, { Z80_WZ, 0x1234 } }, {}, 10 },
		{ "JP NZ not taken still reads nn", "jp nz,0x4321", { { T_F, ZF } }, {}, { { Z80_PC, CODE + 3 }, { Z80_WZ, 0x4321 } }, {}, 10 },
		{ "JR NZ not taken", "jr nz,$+0x10", { { T_F, ZF }, { Z80_WZ, 0x5555 } }, {}, { { Z80_PC, CODE + 2 }, { Z80_WZ, 0x5555 } }, {}, 7 },
		{ "JR back", "jr $-0x10", {}, {}, { { Z80_PC, CODE - 0x10 }, { Z80_WZ, CODE - 0x10 } }, {}, 12 },
		{ "DJNZ taken", "djnz $", { { Z80_B, 2 } }, {}, { { Z80_PC, CODE }, { Z80_WZ, CODE }, { Z80_B, 1 } }, {}, 13 },
		{ "DJNZ falls through", "djnz $", { { Z80_B, 1 }, { Z80_WZ, 0x5555 } }, {}, { { Z80_PC, CODE + 2 }, { Z80_WZ, 0x5555 }, { Z80_B, 0 } }, {}, 8 },
		{ "CALL nn", "call 0x2000", {}, {}, { { Z80_PC, 0x2000 }, { Z80_WZ, 0x2000 }, { T_EA, 0x2000 }, { Z80_SP, 0xeffe } }, { { 0xeffe, { 0x03, 0x80 } } }, 17 },
		{ "CALL NZ not taken sets WZ", "call nz,0x2000", { { T_F, ZF }, { T_EA, 0x7777 } }, {}, { { Z80_PC, CODE + 3 }, { Z80_WZ, 0x2000 }, { T_EA, 0x7777 }, { Z80_SP, 0xf000 } }, {}, 10 },
		{ "CALL Z taken", "call z,0x2000", { { T_F, ZF } }, {}, { { Z80_PC, 0x2000 }, { Z80_SP, 0xeffe }, { T_EA, 0x2000 } }, { { 0xeffe, { 0x03, 0x80 } } }, 17 },
		{ "RET", "ret", { { Z80_SP, 0xe000 } }, { { 0xe000, { 0x34, 0x12 } } }, { { Z80_PC, 0x1234 }, { Z80_WZ, 0x1234 }, { Z80_SP, 0xe002 } }, {}, 10 },
		{ "RET C taken", "ret c", { { Z80_SP, 0xe000 }, { T_F, CF } }, { { 0xe000, { 0x34, 0x12 } } }, { { Z80_PC, 0x1234 }, { Z80_WZ, 0x1234 } }, {}, 11 },
		{ "RET from the top of memory", "ret", { { Z80_SP, 0xffff } }, { { 0xffff, { 0x34 } }, { 0x0000, { 0x12 } } }, { { Z80_PC, 0x1234 }, { Z80_SP, 0x0001 } }, {}, 10 },
		{ "RST", "rst 0x28", {}, {}, { { Z80_PC, 0x0028 }, { Z80_WZ, 0x0028 } }, { { 0xeffe, { 0x01, 0x80 } } }, 11 },
		{ "JP (HL) leaves WZ", "jp (hl)", { { Z80_HL, 0x1234 }, { Z80_WZ, 0x5555 } }, {}, { { Z80_PC, 0x1234 }, { Z80_WZ, 0x5555 } }, {}, 4 },
		{ "EX (SP),HL", "ex (sp),hl", { { Z80_SP, 0xe000 }, { Z80_HL, 0xabcd } }, { { 0xe000, { 0x34, 0x12 } } }, { { Z80_HL, 0x1234 }, { Z80_WZ, 0x1234 } }, { { 0xe000, { 0xcd, 0xab } } }, 19 },
		{ "PUSH AF and POP BC", "push af\npop bc", { { Z80_AF, 0x12d7 } }, {}, { { Z80_BC, 0x12d7 }, { Z80_SP, 0xf000 } }, { { 0xeffe, { 0xd7, 0x12 } } }, 21, 2 },
		{ "PUSH wraps below 0", "push bc", { { Z80_SP, 0x0001 }, { Z80_BC, 0x1234 } }, {}, { { Z80_SP, 0xffff } }, { { 0xffff, { 0x34 } }, { 0x0000, { 0x12 } } }, 11 },
		{ "EX AF,AF' and EXX", "ex af,af'\nexx", { { Z80_AF, 0x1111 }, { Z80_AF2, 0x2222 }, { Z80_BC, 0x3333 }, { Z80_BC2, 0x4444 }, { Z80_DE, 0x5555 }, { Z80_DE2, 0x6666 }, { Z80_HL, 0x7777 }, { Z80_HL2, 0x8888 } }, {},
		  { { Z80_AF, 0x2222 }, { Z80_AF2, 0x1111 }, { Z80_BC, 0x4444 }, { Z80_BC2, 0x3333 }, { Z80_DE, 0x6666 }, { Z80_DE2, 0x5555 }, { Z80_HL, 0x8888 }, { Z80_HL2, 0x7777 } }, {}, 8, 2 },
	});
}

/* ----- ports: 16-bit addresses ----- */

TEST_F(z80_cases, Ports)
{
	inputs = { 0x9a };
	run_cases({
		{ "IN A,(n) puts A on the high byte", "in a,(0xfe)", { { Z80_A, 0x12 } }, {}, { { Z80_A, 0x9a }, { Z80_WZ, 0x12ff }, { T_F, 0x00 } }, {}, 11, 1, 0, -1, false, { { false, 0x12fe, 0x9a } } },
		{ "OUT (n),A", "out (0xff),a", { { Z80_A, 0x34 } }, {}, { { Z80_WZ, 0x3400 } }, {}, 11, 1, 0, -1, false, { { true, 0x34ff, 0x34 } } },
		{ "IN A,(C) sets WZ", "in a,(c)", { { Z80_BC, 0x1234 } }, {}, { { Z80_A, 0x9a }, { Z80_WZ, 0x1235 }, { T_F, SF | XF | PF } }, {}, 12, 1, 0, -1, false, { { false, 0x1234, 0x9a } } },
		{ "IN B,(C) leaves WZ", "in b,(c)", { { Z80_BC, 0x1234 }, { Z80_WZ, 0x5555 }, { T_F, CF } }, {}, { { Z80_B, 0x9a }, { Z80_WZ, 0x5555 }, { T_F, 0x8d } }, {}, 12, 1, 0, -1, false, { { false, 0x1234, 0x9a } } },
		{ "IN (C) sets only the flags", "defb 0xed, 0x70", { { Z80_BC, 0x4321 }, { Z80_AF, 0x5500 } }, {}, { { Z80_AF, 0x558c }, { Z80_BC, 0x4321 } }, {}, 12, 1, 0, -1, false, { { false, 0x4321, 0x9a } } },
		{ "OUT (C),r", "out (c),e", { { Z80_BC, 0x4321 }, { Z80_E, 0x77 } }, {}, {}, {}, 12, 1, 0, -1, false, { { true, 0x4321, 0x77 } } },
		{ "OUT (C),0", "defb 0xed, 0x71", { { Z80_BC, 0x4321 }, { Z80_A, 0x77 } }, {}, {}, {}, 12, 1, 0, -1, false, { { true, 0x4321, 0x00 } } },
		{ "OUT (C),A sets WZ", "out (c),a", { { Z80_BC, 0x43ff }, { Z80_A, 0x77 } }, {}, { { Z80_WZ, 0x4400 } }, {}, 12, 1, 0, -1, false, { { true, 0x43ff, 0x77 } } },
	});
}

TEST_F(z80_cases, PortHandlersSeeTheRegisters)
{
	boot();
	ASSERT_TRUE(load_asm("ld bc,0x1234\nld de,0x5678\nout (0x10),a", CODE));
	static uint64_t seen_bc, seen_de, seen_pc;
	static running_device *seen_cpu;
	seen_cpu = cpu;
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
	EXPECT_EQ(seen_pc, uint64_t(CODE + 8));
}

/* ----- block instructions ----- */

TEST_F(z80_cases, BlockInstructions)
{
	inputs = { 0x01 };
	run_cases({
		{ "LDIR with BC = 1 copies one byte", "ldir", { { Z80_HL, 0x2000 }, { Z80_DE, 0x3000 }, { Z80_BC, 1 }, { T_F, 0xc7 } }, { { 0x2000, { 0xab } } },
		  { { Z80_BC, 0 }, { Z80_HL, 0x2001 }, { Z80_DE, 0x3001 }, { T_F, 0xc1 | YF | XF }, { Z80_PC, CODE + 2 } }, { { 0x3000, { 0xab } } }, 16 },
		{ "LDIR with BC = 2: the first pass", "ldir", { { Z80_HL, 0x2000 }, { Z80_DE, 0x3000 }, { Z80_BC, 2 } }, { { 0x2000, { 0x01, 0x02 } } },
		  { { Z80_BC, 1 }, { T_F, PF }, { Z80_PC, CODE }, { Z80_WZ, CODE + 1 } }, { { 0x3000, { 0x01, 0x00 } } }, 21 },
		{ "LDIR with BC = 2 to the end", "ldir", { { Z80_HL, 0x2000 }, { Z80_DE, 0x3000 }, { Z80_BC, 2 } }, { { 0x2000, { 0x01, 0x02 } } },
		  { { Z80_BC, 0 }, { Z80_HL, 0x2002 }, { Z80_PC, CODE + 2 } }, { { 0x3000, { 0x01, 0x02 } } }, 37, 2 },
		{ "LDIR with BC = 0 runs 65536 times", "ldir", { { Z80_HL, 0x2000 }, { Z80_DE, 0x2000 }, { Z80_BC, 0 } }, {},
		  { { Z80_BC, 0 }, { Z80_HL, 0x2000 }, { Z80_DE, 0x2000 }, { Z80_PC, CODE + 2 } }, {}, 65535 * 21 + 16, 0, 65535 * 21 + 16 },
		{ "LDDR", "lddr", { { Z80_HL, 0x2001 }, { Z80_DE, 0x3001 }, { Z80_BC, 2 } }, { { 0x2000, { 0x01, 0x02 } } },
		  { { Z80_BC, 0 }, { Z80_HL, 0x1fff }, { Z80_DE, 0x2fff } }, { { 0x3000, { 0x01, 0x02 } } }, 37, 2 },
		{ "LDI takes Y and X from A + the byte", "ldi", { { Z80_HL, 0x2000 }, { Z80_DE, 0x3000 }, { Z80_BC, 3 }, { Z80_A, 0x00 } }, { { 0x2000, { 0x0a } } },
		  { { T_F, YF | XF | PF }, { Z80_BC, 2 } }, {}, 16 },
		{ "CPIR stops at the first match", "cpir", { { Z80_HL, 0x2000 }, { Z80_BC, 5 }, { Z80_A, 0x33 } }, { { 0x2000, { 0x11, 0x22, 0x33, 0x44 } } },
		  { { Z80_HL, 0x2003 }, { Z80_BC, 2 }, { T_F, ZF | PF | NF }, { Z80_PC, CODE + 2 } }, {}, 58, 3 },
		{ "CPIR runs out", "cpir", { { Z80_HL, 0x2000 }, { Z80_BC, 2 }, { Z80_A, 0x33 } }, { { 0x2000, { 0x11, 0x22 } } },
		  { { Z80_HL, 0x2002 }, { Z80_BC, 0 }, { T_F, NF }, { Z80_PC, CODE + 2 }, { Z80_WZ, CODE + 2 } }, {}, 37, 2 },
		{ "CPI: Y and X from the result less H", "cpi", { { Z80_HL, 0x2000 }, { Z80_BC, 1 }, { Z80_A, 0x10 }, { Z80_WZ, 0x1000 } }, { { 0x2000, { 0x08 } } },
		  { { T_F, HF | NF | YF }, { Z80_WZ, 0x1001 }, { Z80_BC, 0 } }, {}, 16 },
		{ "CPD steps down", "cpd", { { Z80_HL, 0x2000 }, { Z80_BC, 2 }, { Z80_A, 0x01 }, { Z80_WZ, 0x1000 }, { T_F, CF } }, { { 0x2000, { 0x01 } } },
		  { { T_F, ZF | NF | PF | CF }, { Z80_WZ, 0x0fff }, { Z80_HL, 0x1fff }, { Z80_BC, 1 } }, {}, 16 },
		{ "INI reads with B before the decrement", "ini", { { Z80_BC, 0x02ff }, { Z80_HL, 0x2000 } }, {},
		  { { Z80_BC, 0x01ff }, { Z80_HL, 0x2001 }, { Z80_WZ, 0x0300 }, { T_F, PF } }, { { 0x2000, { 0x01 } } }, 16, 1, 0, -1, false, { { false, 0x02ff, 0x01 } } },
		{ "IND", "ind", { { Z80_BC, 0x0100 }, { Z80_HL, 0x2000 } }, {},
		  { { Z80_BC, 0x0000 }, { Z80_HL, 0x1fff }, { Z80_WZ, 0x00ff }, { T_F, ZF | HF | PF | CF } }, { { 0x2000, { 0x01 } } }, 16, 1, 0, -1, false, { { false, 0x0100, 0x01 } } },
		{ "OUTI writes with B after the decrement", "outi", { { Z80_BC, 0x0110 }, { Z80_HL, 0x20ff } }, { { 0x20ff, { 0x80 } } },
		  { { Z80_BC, 0x0010 }, { Z80_HL, 0x2100 }, { Z80_WZ, 0x0011 }, { T_F, ZF | NF | PF } }, {}, 16, 1, 0, -1, false, { { true, 0x0010, 0x80 } } },
		{ "OUTD carries into H and C", "outd", { { Z80_BC, 0x0310 }, { Z80_HL, 0x2081 } }, { { 0x2081, { 0xff } } },
		  { { Z80_BC, 0x0210 }, { Z80_HL, 0x2080 }, { Z80_WZ, 0x020f }, { T_F, NF | HF | PF | CF } }, {}, 16, 1, 0, -1, false, { { true, 0x0210, 0xff } } },
		{ "OTIR", "otir", { { Z80_BC, 0x0210 }, { Z80_HL, 0x2000 } }, { { 0x2000, { 0x01, 0x02 } } },
		  { { Z80_BC, 0x0010 }, { Z80_HL, 0x2002 }, { Z80_PC, CODE + 2 } }, {}, 37, 2, 0, -1, false, { { true, 0x0110, 0x01 }, { true, 0x0010, 0x02 } } },
	});
}

TEST_F(z80_cases, InirWithBZeroRuns256Times)
{
	boot();
	ASSERT_TRUE(load_asm("inir", CODE));
	set_reg(Z80_BC, 0x0010);
	set_reg(Z80_HL, 0x2000);
	EXPECT_EQ(execute(255 * 21 + 16), 255 * 21 + 16);
	EXPECT_EQ(reg(Z80_PC), CODE + 2u);
	EXPECT_EQ(reg(Z80_BC), 0x0010u);
	EXPECT_EQ(reg(Z80_HL), 0x2100u);
	ASSERT_EQ(ports.size(), 256u);
	EXPECT_EQ(ports[0].port, 0x0010);
	EXPECT_EQ(ports[1].port, 0xff10);
	EXPECT_EQ(ports[255].port, 0x0110);
}

/* ----- index registers ----- */

TEST_F(z80_cases, IndexRegisters)
{
	run_cases({
		{ "IX = FFFF, d = 01 gives 0000", "ld a,(ix+1)", { { Z80_IX, 0xffff } }, { { 0x0000, { 0x77 } } }, { { Z80_A, 0x77 }, { Z80_WZ, 0x0000 }, { T_EA, 0x0000 }, { Z80_IX, 0xffff } }, {}, 19 },
		{ "IX = 0000, d = FF gives FFFF", "ld a,(ix-1)", { { Z80_IX, 0x0000 } }, { { 0xffff, { 0x66 } } }, { { Z80_A, 0x66 }, { T_EA, 0xffff } }, {}, 19 },
		{ "d = 80 is -128", "ld a,(ix-128)", { { Z80_IX, 0x2000 } }, {}, { { T_EA, 0x1f80 }, { Z80_WZ, 0x1f80 } }, {}, 19 },
		{ "d = 7F is +127", "ld a,(iy+127)", { { Z80_IY, 0x2000 } }, {}, { { T_EA, 0x207f } }, {}, 19 },
		{ "ADD IX,BC", "add ix,bc", { { Z80_IX, 0xffff }, { Z80_BC, 0x0001 } }, {}, { { Z80_IX, 0x0000 }, { Z80_WZ, 0x0000 }, { T_F, HF | CF } }, {}, 15 },
		{ "ADD IX,IX", "add ix,ix", { { Z80_IX, 0x8000 } }, {}, { { Z80_IX, 0x0000 }, { T_F, CF }, { Z80_WZ, 0x8001 } }, {}, 15 },
		{ "ADD IY,SP", "add iy,sp", { { Z80_IY, 0x0fff }, { Z80_SP, 0x0001 } }, {}, { { Z80_IY, 0x1000 }, { T_F, HF } }, {}, 15 },
		{ "LD (nn),IX wraps at FFFF", "ld (0xffff),ix", { { Z80_IX, 0x1234 } }, {}, { { Z80_WZ, 0x0000 }, { T_EA, 0xffff } }, { { 0xffff, { 0x34 } }, { 0x0000, { 0x12 } } }, 20 },
		{ "LD IY,(nn)", "ld iy,(0x3000)", {}, { { 0x3000, { 0x78, 0x56 } } }, { { Z80_IY, 0x5678 }, { Z80_WZ, 0x3001 } }, {}, 20 },
		{ "LD H,(IX+d) loads H", "ld h,(ix+2)", { { Z80_IX, 0x2000 } }, { { 0x2002, { 0x99 } } }, { { Z80_H, 0x99 }, { Z80_IX, 0x2000 } }, {}, 19 },
		{ "LD (IX+d),H stores H", "ld (ix+3),h", { { Z80_IX, 0x2000 }, { Z80_HL, 0x5500 } }, {}, { { Z80_IX, 0x2000 } }, { { 0x2003, { 0x55 } } }, 19 },
		{ "LD (IX+d),n fetches d first", "ld (ix-2),0x5a", { { Z80_IX, 0x2002 } }, {}, { { Z80_PC, CODE + 4 } }, { { 0x2000, { 0x5a } } }, 19 },
		{ "INC (IY+d)", "inc (iy+0)", { { Z80_IY, 0x2000 } }, { { 0x2000, { 0x7f } } }, { { T_F, SF | HF | PF } }, { { 0x2000, { 0x80 } } }, 23 },
		{ "the halves of IX", "ld ixh,0x12\nld ixl,a\ninc ixl\nld b,ixh", { { Z80_A, 0x0f }, { Z80_IX, 0xffff } }, {},
		  { { Z80_IX, 0x1210 }, { Z80_B, 0x12 }, { T_F, HF } }, {}, 38, 4 },
		{ "LD IXh,IXl and LD IYl,IYh", "ld ixh,ixl\nld iyl,iyh", { { Z80_IX, 0x1234 }, { Z80_IY, 0x5678 } }, {}, { { Z80_IX, 0x3434 }, { Z80_IY, 0x5656 } }, {}, 18, 2 },
		{ "LD IXh,IXh and LD IXl,IXl do nothing", "defb 0xdd, 0x64, 0xdd, 0x6d", { { Z80_IX, 0x1234 }, { T_F, 0xd7 } }, {}, { { Z80_IX, 0x1234 }, { T_F, 0xd7 } }, {}, 18, 2 },
		{ "ALU with IYl", "sub iyl", { { Z80_A, 0x10 }, { Z80_IY, 0x0011 } }, {}, { { Z80_A, 0xff }, { T_F, 0xbb } }, {}, 9 },
		{ "CP (IX+d)", "cp (ix+1)", { { Z80_A, 0x10 }, { Z80_IX, 0x2000 } }, { { 0x2001, { 0x28 } } }, { { T_F, SF | YF | HF | XF | NF | CF } }, {}, 19 },
		{ "EX (SP),IX", "ex (sp),ix", { { Z80_SP, 0xe000 }, { Z80_IX, 0xabcd } }, { { 0xe000, { 0x34, 0x12 } } }, { { Z80_IX, 0x1234 }, { Z80_WZ, 0x1234 } }, { { 0xe000, { 0xcd, 0xab } } }, 23 },
		{ "JP (IX) leaves WZ", "jp (ix)", { { Z80_IX, 0x1234 }, { Z80_WZ, 0x5555 } }, {}, { { Z80_PC, 0x1234 }, { Z80_WZ, 0x5555 } }, {}, 8 },
		{ "PUSH IY and POP IX", "push iy\npop ix", { { Z80_IY, 0x1234 } }, {}, { { Z80_IX, 0x1234 }, { Z80_SP, 0xf000 } }, { { 0xeffe, { 0x34, 0x12 } } }, 29, 2 },
		{ "LD SP,IY", "ld sp,iy", { { Z80_IY, 0x1234 } }, {}, { { Z80_SP, 0x1234 } }, {}, 10 },
	});
}

TEST_F(z80_cases, IndexedBitInstructions)
{
	run_cases({
		{ "RLC (IX+5)", "rlc (ix+5)", { { Z80_IX, 0x1000 }, { T_RRAW, 0 } }, { { 0x1005, { 0x80 } } },
		  { { T_F, CF }, { Z80_WZ, 0x1005 }, { T_EA, 0x1005 }, { T_RRAW, 2 } }, { { 0x1005, { 0x01 } } }, 23 },
		{ "RLC (IX+5),B also sets B", "defb 0xdd, 0xcb, 0x05, 0x00", { { Z80_IX, 0x1000 } }, { { 0x1005, { 0x80 } } },
		  { { T_F, CF }, { Z80_B, 0x01 } }, { { 0x1005, { 0x01 } } }, 23 },
		{ "SLL (IX+5)", "defb 0xdd, 0xcb, 0x05, 0x36", { { Z80_IX, 0x1000 } }, { { 0x1005, { 0x80 } } }, { { T_F, CF } }, { { 0x1005, { 0x01 } } }, 23 },
		{ "SRL (IY+d),H sets H, not IYh", "defb 0xfd, 0xcb, 0x00, 0x3c", { { Z80_IY, 0x2000 } }, { { 0x2000, { 0x03 } } },
		  { { Z80_H, 0x01 }, { Z80_IY, 0x2000 }, { T_F, CF } }, { { 0x2000, { 0x01 } } }, 23 },
		{ "BIT 0,(IX+5) takes Y and X from the address", "bit 0,(ix+5)", { { Z80_IX, 0x27fb } }, { { 0x2800, { 0x00 } } },
		  { { T_F, 0x7c } }, { { 0x2800, { 0x00 } } }, 20 },
		{ "BIT 7,(IX+5)", "bit 7,(ix+5)", { { Z80_IX, 0x1000 } }, { { 0x1005, { 0x80 } } }, { { T_F, 0x90 } }, {}, 20 },
		{ "BIT 7,(IX+5) in slot 78 leaves B", "defb 0xdd, 0xcb, 0x05, 0x78", { { Z80_IX, 0x1000 }, { Z80_B, 0x33 } }, { { 0x1005, { 0x80 } } },
		  { { T_F, 0x90 }, { Z80_B, 0x33 } }, {}, 20 },
		{ "SET 0,(IX+1),A", "defb 0xdd, 0xcb, 0x01, 0xc7", { { Z80_IX, 0xffff } }, { { 0x0000, { 0x40 } } }, { { Z80_A, 0x41 } }, { { 0x0000, { 0x41 } } }, 23 },
		{ "RES 7,(IY-1) leaves F", "res 7,(iy-1)", { { Z80_IY, 0x2000 }, { T_F, 0xd7 } }, { { 0x1fff, { 0xff } } }, { { T_F, 0xd7 } }, { { 0x1fff, { 0x7f } } }, 23 },
		{ "the same op with DD at the same address", "res 7,(ix-1)", { { Z80_IX, 0x2000 }, { T_F, 0xd7 } }, { { 0x1fff, { 0xff } } }, { { T_F, 0xd7 } }, { { 0x1fff, { 0x7f } } }, 23 },
	});
}

/* ----- prefixes without an index meaning ----- */

TEST_F(z80_cases, PrefixFallbacks)
{
	run_cases({
		{ "DD 00: one message, 4 cycles, R + 2", "defb 0xdd, 0x00, 0x3e", { { T_RRAW, 0 } }, {}, { { Z80_PC, CODE + 2 }, { T_RRAW, 2 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD EB exchanges DE and HL", "defb 0xdd, 0xeb", { { Z80_DE, 0x1111 }, { Z80_HL, 0x2222 }, { Z80_IX, 0x3333 } }, {},
		  { { Z80_DE, 0x2222 }, { Z80_HL, 0x1111 }, { Z80_IX, 0x3333 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD 01 costs the prefix alone", "defb 0xdd, 0x01, 0x34, 0x12", {}, {}, { { Z80_BC, 0x1234 }, { Z80_PC, CODE + 4 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD 76 halts on the 76", "defb 0xdd, 0x76", {}, {}, { { Z80_PC, CODE + 1 }, { Z80_HALT, 1 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD FB enables interrupts", "defb 0xdd, 0xfb", {}, {}, { { Z80_IFF1, 1 }, { Z80_IFF2, 1 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD DD 21: the last prefix decides", "defb 0xdd, 0xdd, 0x21, 0x34, 0x12", { { T_RRAW, 0 } }, {},
		  { { Z80_IX, 0x1234 }, { T_RRAW, 3 }, { Z80_PC, CODE + 5 } }, {}, 18, 0, 18, -1, false, {}, 1 },
		{ "DD FD 21 loads IY", "defb 0xdd, 0xfd, 0x21, 0x34, 0x12", {}, {}, { { Z80_IY, 0x1234 }, { Z80_IX, 0xffff } }, {}, 18, 0, 18, -1, false, {}, 1 },
		{ "FD DD CB d 06 rotates (IX+d)", "defb 0xfd, 0xdd, 0xcb, 0x01, 0x06", { { Z80_IX, 0x2000 }, { Z80_IY, 0x3000 } }, { { 0x2001, { 0x80 } } },
		  { { T_F, CF } }, { { 0x2001, { 0x01 } } }, 27, 0, 27, -1, false, {}, 1 },
		{ "DD DD 00: two messages", "defb 0xdd, 0xdd, 0x00", {}, {}, { { Z80_PC, CODE + 3 } }, {}, 8, 0, 8, -1, false, {}, 2 },
		{ "DD ED 5F: R has counted all three", "defb 0xdd, 0xed, 0x5f", { { T_RRAW, 0 } }, {}, { { Z80_A, 3 } }, {}, 4 + 9, 1, 0, -1, false, {}, 1 },
		{ "DD ED 00: both messages", "defb 0xdd, 0xed, 0x00", {}, {}, { { Z80_PC, CODE + 3 } }, {}, 4 + 8, 1, 0, -1, false, {}, 2 },
		{ "DD ED B0 costs 4 and LDIR", "defb 0xdd, 0xed, 0xb0", { { Z80_BC, 1 }, { Z80_HL, 0x2000 }, { Z80_DE, 0x3000 } }, {}, { { Z80_BC, 0 } }, {}, 20, 1, 0, -1, false, {}, 1 },
		{ "DD 10 falls through at 4", "defb 0xdd, 0x10, 0x10", { { Z80_B, 1 } }, {}, { { Z80_PC, CODE + 3 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD 10 jumps at 9", "defb 0xdd, 0x10, 0x10", { { Z80_B, 2 } }, {}, { { Z80_PC, CODE + 0x13 } }, {}, 9, 1, 0, -1, false, {}, 1 },
		{ "DD C4 makes the call at 11", "defb 0xdd, 0xc4, 0x00, 0x20", {}, {}, { { Z80_PC, 0x2000 } }, { { 0xeffe, { 0x04, 0x80 } } }, 11, 1, 0, -1, false, {}, 1 },
		{ "ED 00 is an 8-cycle no-operation", "defb 0xed, 0x00", { { Z80_AF, 0x1234 }, { T_RRAW, 0 } }, {}, { { Z80_AF, 0x1234 }, { T_RRAW, 2 }, { Z80_PC, CODE + 2 } }, {}, 8, 1, 0, -1, false, {}, 1 },
	});
}

TEST_F(z80_cases, PrefixRunsStopWithTheBudget)
{
	boot();
	load(CODE, { 0xfd, 0xdd, 0x21, 0x34, 0x12 });   // FD DD 21: LD IX,1234h
	set_reg(Z80_PC, CODE);
	z->r = 0;
	EXPECT_EQ(execute(4), 4);   // the budget ends inside the run
	EXPECT_EQ(reg(Z80_PC), CODE + 1u);
	EXPECT_EQ(execute(14), 14);
	EXPECT_EQ(reg(Z80_IX), 0x1234u);
	EXPECT_EQ(reg(Z80_IY), 0xffffu);
	EXPECT_EQ(reg(Z80_HL), 0u);
	EXPECT_EQ(z->r, 3);
	EXPECT_EQ(logged().size(), 1u);

	// memory full of prefixes still ends the slice
	for (uint32_t addr = 0; addr < 0x10000; addr++)
		poke(addr, (addr & 1) ? 0xdd : 0xfd);
	const int32_t ran = execute(100);
	EXPECT_GE(ran, 100);
	EXPECT_LT(ran, 100 + 8);
}

TEST_F(z80_cases, UndefinedOpcodeMessages)
{
	boot();
	load(CODE, { 0xdd, 0x3e, 0x42, 0xed, 0x77, 0xfd, 0xed, 0x00 });
	set_reg(Z80_PC, CODE);
	execute(1);   // DD 3E 42: LD A,42h without the prefix
	execute(1);   // ED 77
	execute(1);   // FD ED 00
	EXPECT_EQ(reg(Z80_A), 0x42u);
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
	boot(&plain_driver, false);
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
	const std::vector<reg_value> enabled = { { Z80_IFF1, 1 }, { Z80_IFF2, 1 } };
	run_cases({
		{ "a budget of 1 runs a whole CALL", "call 0x2000", {}, {}, { { Z80_PC, 0x2000 } }, {}, 17, 0, 1 },
		{ "NMI while halted", "", { { Z80_PC, 0x1000 }, { Z80_HALT, 1 }, { Z80_IFF1, 1 }, { Z80_IFF2, 1 } }, { { 0x1000, { 0x76 } } },
		  { { Z80_PC, 0x0067 }, { Z80_HALT, 0 }, { Z80_IFF1, 0 }, { Z80_IFF2, 1 }, { Z80_SP, 0xeffe }, { Z80_WZ, 0x0066 } }, { { 0xeffe, { 0x01, 0x10 } } },
		  11 + 4, 0, 1, -1, true },
		{ "NMI with interrupts disabled", "nop", {}, {}, { { Z80_PC, 0x0067 }, { Z80_IFF2, 0 } }, { { 0xeffe, { 0x00, 0x80 } } }, 15, 0, 1, -1, true },
		{ "mode 2 reads the vector from I * 256 + vector", "nop", with(enabled, { { Z80_IM, 2 }, { Z80_I, 0x12 } }), { { 0x12fe, { 0x00, 0x30 } } },
		  { { Z80_PC, 0x3001 }, { Z80_IFF1, 0 }, { Z80_IFF2, 0 }, { Z80_WZ, 0x3000 } }, { { 0xeffe, { 0x00, 0x80 } } }, 17 + 2 + 4, 0, 1, 0xfe },
		{ "mode 2 keeps bit 0 of the vector", "nop", with(enabled, { { Z80_IM, 2 }, { Z80_I, 0x12 } }), { { 0x12ff, { 0x00, 0x30 } } },
		  { { Z80_PC, 0x3001 } }, {}, 23, 0, 1, 0xff },
		{ "mode 1", "nop", with(enabled, { { Z80_IM, 1 } }), {}, { { Z80_PC, 0x0039 }, { Z80_WZ, 0x0038 } }, { { 0xeffe, { 0x00, 0x80 } } }, 13 + 4, 0, 1, 0x12 },
		{ "mode 0 with RST 38h", "nop", enabled, {}, { { Z80_PC, 0x0039 } }, { { 0xeffe, { 0x00, 0x80 } } }, 11 + 2 + 4, 0, 1, 0xff },
		{ "mode 0 with a CALL", "nop", enabled, {}, { { Z80_PC, 0x1235 }, { Z80_SP, 0xeffe } }, { { 0xeffe, { 0x00, 0x80 } } }, 17 + 2 + 4, 0, 1, 0xcd1234 },
		{ "mode 0 with a JP", "nop", enabled, {}, { { Z80_PC, 0x1235 }, { Z80_SP, 0xf000 } }, {}, 10 + 2 + 4, 0, 1, 0xc31234 },
		{ "mode 0 with vector 0 only costs 2", "nop", enabled, {}, { { Z80_PC, CODE + 1 }, { Z80_SP, 0xf000 }, { Z80_IFF1, 0 } }, {}, 2 + 4, 0, 1, 0 },
		{ "IM 3 from the debugger acts as mode 0", "nop", with(enabled, { { Z80_IM, 3 } }), {}, { { Z80_PC, 0x0039 } }, {}, 17, 0, 1, 0xff },
		{ "disabled interrupts wait", "nop", {}, {}, { { Z80_PC, CODE + 1 } }, {}, 4, 0, 1, 0xff },
		{ "EI delays the interrupt by one instruction", "ei\nnop\nnop", { { Z80_IM, 1 } }, {},
		  { { Z80_PC, 0x0039 }, { Z80_IFF1, 0 } }, { { 0xeffe, { 0x02, 0x80 } } }, 4 + 4 + 13 + 4, 3, 0, 0xff },
		{ "an interrupt leaves HALT with the next address pushed", "ei\nhalt\nnop", { { Z80_IM, 1 } }, {},
		  { { Z80_HALT, 0 }, { Z80_PC, 0x0039 } }, { { 0xeffe, { 0x02, 0x80 } } }, 4 + 4 + 13 + 4, 3, 0, 0xff },
		{ "NMI first, then the IRQ waits", "nop", with(enabled, { { Z80_IM, 1 } }), {}, { { Z80_PC, 0x0067 }, { Z80_IFF1, 0 }, { Z80_SP, 0xeffe } }, {}, 15, 0, 1, 0xff, true },
		{ "HALT burns the budget in 4-cycle units", "halt", { { T_RRAW, 0 } }, {}, { { Z80_PC, CODE }, { Z80_HALT, 1 }, { T_RRAW, 4 } }, {}, 16, 0, 14 },
		{ "HALT with the line up repeats at 4 cycles", "halt", { { T_RRAW, 0 } }, {}, { { Z80_PC, CODE }, { T_RRAW, 3 } }, {}, 12, 0, 12, 0xff },
	});
}

TEST_F(z80_cases, NmiLatchesOnTheRisingEdge)
{
	boot();
	set_line(NMI_LINE, ASSERT_LINE);
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(execute(1), 15);
	EXPECT_EQ(reg(Z80_PC), 0x0067u);
	EXPECT_EQ(execute(1), 4);   // no second NMI
	set_line(NMI_LINE, CLEAR_LINE);
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(execute(1), 15);
	EXPECT_EQ(reg(Z80_SP), 0xfffcu);
}

TEST_F(z80_cases, ResetLeavesHaltAndDisablesInterrupts)
{
	boot();
	EXPECT_EQ(reg(Z80_AF), 0x0040u);
	EXPECT_EQ(reg(Z80_IX), 0xffffu);
	EXPECT_EQ(reg(Z80_IY), 0xffffu);
	EXPECT_EQ(reg(Z80_PC), 0u);
	EXPECT_EQ(reg(Z80_SP), 0u);
	EXPECT_EQ(reg(Z80_IM), 0u);
	EXPECT_EQ(reg(Z80_IFF1) | reg(Z80_IFF2), 0u);
	EXPECT_EQ(z->daisy, nullptr);

	load(0x0000, { 0xed, 0x5e, 0x31, 0x00, 0xf0, 0xfb, 0x76 });   // IM 2; LD SP,F000h; EI; HALT
	set_reg(Z80_I, 0x12);
	execute(8 + 10 + 4 + 4);
	ASSERT_EQ(reg(Z80_HALT), 1u);
	ASSERT_EQ(reg(Z80_IFF1), 1u);

	device_call_reset(cpu);
	EXPECT_EQ(reg(Z80_HALT), 0u);
	EXPECT_EQ(reg(Z80_IFF1), 0u);
	EXPECT_EQ(reg(Z80_IFF2), 0u);
	EXPECT_EQ(reg(Z80_IM), 2u);
	EXPECT_EQ(reg(Z80_SP), 0xf000u);
	EXPECT_EQ(reg(Z80_PC), 0u);
	EXPECT_EQ(reg(Z80_I), 0u);
	EXPECT_EQ(reg(Z80_R), 0u);
	EXPECT_EQ(reg(Z80_WZ), 0u);

	// an asserted line waits for the program to enable interrupts
	set_line(INPUT_LINE_IRQ0, ASSERT_LINE);
	EXPECT_EQ(execute(1), 8);
	EXPECT_EQ(reg(Z80_PC), 2u);
	EXPECT_EQ(irq_acks, 0);
}

TEST_F(z80_cases, StackWritesLowByteFirst)
{
	boot();
	static std::vector<std::pair<offs_t, uint8_t>> writes;
	static std::vector<offs_t> reads;
	writes.clear();
	reads.clear();
	memory_install_handler8(program, 0xe000, 0xe0ff, 0, 0,
	                        [](address_space *, offs_t offset) -> uint8_t { reads.push_back(offset); return uint8_t(offset); },
	                        "stack_r", [](address_space *, offs_t offset, uint8_t data) { writes.push_back({ offset, data }); },
	                        "stack_w", 0);
	ASSERT_TRUE(load_asm("push bc\ncall 0x9000", CODE));
	load(0x9000, { 0xe3 });   // EX (SP),HL
	set_reg(Z80_SP, 0xe010);
	set_reg(Z80_BC, 0x1234);
	set_reg(Z80_HL, 0xabcd);
	execute(11 + 17 + 19);
	const std::vector<std::pair<offs_t, uint8_t>> expected = {
		{ 0x0e, 0x34 }, { 0x0f, 0x12 }, { 0x0c, 0x04 }, { 0x0d, 0x80 }, { 0x0c, 0xcd }, { 0x0d, 0xab },
	};
	EXPECT_EQ(writes, expected);
	EXPECT_EQ(reads, (std::vector<offs_t>{ 0x0c, 0x0d }));
	EXPECT_EQ(reg(Z80_HL), 0x0d0cu);
}

/* ----- cycle tables ----- */

struct timing
{
	const char *text;
	int         cycles;
	uint8_t     f = 0;
	uint8_t     b = 0;
};

// The base page by mnemonic, with the Zilog T-states; conditional forms
// taken (first) and not taken.
std::vector<timing> base_timings()
{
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
	static const char *const regs[] = { "b", "c", "d", "e", "h", "l", "(hl)", "a" };
	static const char *const alu[] = { "add a,", "adc a,", "sub ", "sbc a,", "and ", "xor ", "or ", "cp " };
	static std::vector<std::string> texts;   // owns the generated mnemonics
	texts.clear();
	texts.reserve(64 + 64);
	for (int dst = 0; dst < 8; dst++)
		for (int src = 0; src < 8; src++)
			if (dst != 6 || src != 6)
				texts.push_back(std::string("ld ") + regs[dst] + "," + regs[src]);
	for (int op = 0; op < 8; op++)
		for (int src = 0; src < 8; src++)
			texts.push_back(std::string(alu[op]) + regs[src]);
	for (const std::string &text : texts)
		list.push_back({ text.c_str(), text.find("(hl)") != std::string::npos ? 7 : 4 });
	return list;
}

TEST_F(z80_cases, BasePageTimings)
{
	boot();
	const std::vector<timing> list = base_timings();
	std::string source;
	for (size_t i = 0; i < list.size(); i++)
		source += "t" + std::to_string(i) + ":\t" + list[i].text + "\n";
	source += "tend:\n";
	assembled prog;
	ASSERT_TRUE(load_asm(source, CODE, &prog));

	std::set<uint8_t> covered;
	for (size_t i = 0; i < list.size(); i++)
	{
		const uint16_t addr = prog.labels["t" + std::to_string(i)];
		covered.insert(peek(addr));
		set_reg(Z80_PC, addr);
		set_reg(Z80_AF, list[i].f);
		set_reg(Z80_B, list[i].b);
		set_reg(Z80_SP, 0xf000);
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
		set_reg(Z80_PC, 0x9000);
		set_reg(Z80_AF, f);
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
		const bool memory = (op & 7) == 6;
		const int expected = !memory ? 8 : ((op >> 6) == 1) ? 12 : 15;
		EXPECT_EQ(cost({ 0xcb, uint8_t(op) }), expected) << "CB " << std::hex << op;
	}
}

TEST_F(z80_page_timings, EdPage)
{
	boot();
	for (int op = 0; op < 256; op++)
	{
		int expected = 8;
		uint32_t bc = 0x0001;
		if (op >= 0x40 && op < 0x80)
		{
			static const int by_z[8] = { 12, 12, 15, 20, 8, 14, 8, 0 };
			static const int z7[8] = { 9, 9, 9, 9, 18, 18, 8, 8 };
			expected = ((op & 7) == 7) ? z7[(op >> 3) & 7] : by_z[op & 7];
		}
		else if ((op & 0xe4) == 0xa0)   // A0-A3, A8-AB, B0-B3, B8-BB
		{
			expected = 16;
			if ((op & 0x02) != 0)
				bc = 0x0100;   // INxR and OTxR stop when B reaches 0
		}
		EXPECT_EQ(cost({ 0xed, uint8_t(op), 0x00, 0x20 }, 0, bc), expected) << "ED " << std::hex << op;
	}
	// the repeating forms when they repeat
	for (int op : { 0xb0, 0xb1, 0xb8, 0xb9 })
		EXPECT_EQ(cost({ 0xed, uint8_t(op) }, 0, 2), 21) << "ED " << std::hex << op;
	for (int op : { 0xb2, 0xb3, 0xba, 0xbb })
		EXPECT_EQ(cost({ 0xed, uint8_t(op) }, 0, 0x0200), 21) << "ED " << std::hex << op;
}

// The cost of each second byte that turns HL, H, L or (HL) into the index
// register, its halves or (IX+d); every other second byte costs the prefix alone.
int index_cost(int op)
{
	static const std::map<int, int> costs = {
		{ 0x09, 15 }, { 0x19, 15 }, { 0x29, 15 }, { 0x39, 15 }, { 0x21, 14 }, { 0x22, 20 }, { 0x2a, 20 },
		{ 0x23, 10 }, { 0x2b, 10 }, { 0x24, 9 }, { 0x25, 9 }, { 0x2c, 9 }, { 0x2d, 9 }, { 0x26, 11 }, { 0x2e, 11 },
		{ 0x34, 23 }, { 0x35, 23 }, { 0x36, 19 }, { 0xe1, 14 }, { 0xe3, 23 }, { 0xe5, 15 }, { 0xe9, 8 }, { 0xf9, 10 },
	};
	auto it = costs.find(op);
	if (it != costs.end())
		return it->second;
	const int hi = op >> 3 & 7, lo = op & 7;
	if (op >= 0x40 && op < 0xc0 && op != 0x76)
	{
		const bool to_index = op >= 0x60 && op < 0x70 && lo != 6;   // LD IXh/IXl,r
		if (lo == 6 || (op >= 0x70 && op < 0x78))
			return 19;                                             // (IX+d)
		if (lo == 4 || lo == 5 || to_index)
			return 9;                                              // IXh, IXl
		(void)hi;
	}
	return 4;
}

TEST_F(z80_page_timings, IndexPages)
{
	boot();
	for (uint8_t prefix : { 0xdd, 0xfd })
		for (int op = 0; op < 256; op++)
		{
			if (op == 0xcb || op == 0xdd || op == 0xed || op == 0xfd)
				continue;
			// conditions that are false, so that no extra cycles are taken
			const int y = (op >> 3) & 7;
			const bool conditional = (op >= 0xc0 && ((op & 7) == 0 || (op & 7) == 2 || (op & 7) == 4)) ||
			                         (op >= 0x20 && op < 0x40 && (op & 7) == 0);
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
	EXPECT_EQ(cost({ 0xfd, 0xc0 }, 0), 4 + 6);                        // RET NZ
	EXPECT_EQ(cost({ 0xfd, 0xcc, 0x00, 0x00 }, ZF), 4 + 7);           // CALL Z
	EXPECT_EQ(cost({ 0xdd, 0xff }), 4);                               // RST 38h
}

TEST_F(z80_cases, SummedPrograms)
{
	struct program
	{
		const char *source;
		int         cycles;   // up to the HALT, counted by hand
	};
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
		assembled prog;
		if (!load_asm(p.source, CODE, &prog))
			return;
		int total = 0;
		for (int i = 0; i < 1000 && reg(Z80_HALT) == 0; i++)
			total += execute(1);
		EXPECT_EQ(total - 4, p.cycles);   // the HALT itself is 4
		shutdown();
	}
}

TEST_F(z80_cases, ReplacedCycleTables)
{
	boot();
	static uint8_t slow[256];
	std::fill(std::begin(slow), std::end(slow), 50);
	load(CODE, { 0x00, 0xcb, 0x00, 0xed, 0x44, 0xdd, 0x23, 0xdd, 0xcb, 0x00, 0x06, 0x10, 0xf3 });
	set_reg(Z80_PC, CODE);
	z80_set_cycle_tables(cpu, slow, nullptr, nullptr, nullptr, nullptr, nullptr);
	EXPECT_EQ(execute(1), 50);   // NOP
	z80_set_cycle_tables(cpu, nullptr, slow, slow, slow, slow, slow);
	EXPECT_EQ(execute(1), 50);   // RLC B
	EXPECT_EQ(execute(1), 50);   // NEG
	EXPECT_EQ(execute(1), 50);   // INC IX
	EXPECT_EQ(execute(1), 50 + 50);   // RLC (IX+0): the DD CB entry and the DDCB entry
	EXPECT_EQ(execute(1), 8 + 50);    // DJNZ taken, with its extra from the table
	z80_set_cycle_tables(cpu, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
	EXPECT_EQ(reg(Z80_PC), CODE + 0u);
	const int expected[] = { 4, 8, 8, 10, 23, 13 };
	for (int cycles : expected)
		EXPECT_EQ(execute(1), cycles);
}

/* ----- flag tables ----- */

TEST_F(z80_cases, FlagTablesMatchWideArithmetic)
{
	boot();
	ASSERT_NE(z80_flags_add, nullptr);
	ASSERT_NE(z80_flags_sub, nullptr);
	int wrong = 0;
	for (int carry = 0; carry < 2; carry++)
		for (int a = 0; a < 256; a++)
			for (int v = 0; v < 256; v++)
			{
				// addition in 32 bits; the signed sum shows the overflow
				const int sum = a + v + carry;
				const int res = sum & 0xff;
				const int ssum = int8_t(a) + int8_t(v) + carry;
				int flags = (res & 0xa8) | (res == 0 ? ZF : 0) | (sum > 0xff ? CF : 0) |
				            (((a & 0x0f) + (v & 0x0f) + carry) > 0x0f ? HF : 0) | ((ssum < -128 || ssum > 127) ? PF : 0);
				wrong += z80_flags_add[(carry << 16) | (a << 8) | res] != flags;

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
		const int sz = (v & 0xa8) | (v == 0 ? ZF : 0);
		EXPECT_EQ(z80_flags_sz[v], sz);
		EXPECT_EQ(z80_flags_sz_bit[v], sz | (v == 0 ? PF : 0));
		EXPECT_EQ(z80_flags_szp[v], sz | (parity ? 0 : PF));
		EXPECT_EQ(z80_flags_inc[v], sz | (v == 0x80 ? PF : 0) | ((v & 0x0f) == 0 ? HF : 0));
		EXPECT_EQ(z80_flags_dec[v], sz | NF | (v == 0x7f ? PF : 0) | ((v & 0x0f) == 0x0f ? HF : 0));
	}
}

/* ----- registers, save state and the information routine ----- */

TEST_F(z80_cases, RegisterTable)
{
	boot();
	struct field
	{
		int       index;
		uint32_t  mask;
		uint32_t (*read)(const z80_state *);
	};
	const field fields[] = {
		{ Z80_PC, 0xffff, [](const z80_state *s) { return s->PC.d; } },
		{ REG_GENPC, 0xffff, [](const z80_state *s) { return s->PC.d; } },
		{ REG_GENPCBASE, 0xffff, [](const z80_state *s) { return s->prvpc.d; } },
		{ Z80_SP, 0xffff, [](const z80_state *s) { return s->SP.d; } },
		{ REG_GENSP, 0xffff, [](const z80_state *s) { return s->SP.d; } },
		{ Z80_A, 0xff, [](const z80_state *s) { return uint32_t(s->AF.b.h); } },
		{ Z80_B, 0xff, [](const z80_state *s) { return uint32_t(s->BC.b.h); } },
		{ Z80_C, 0xff, [](const z80_state *s) { return uint32_t(s->BC.b.l); } },
		{ Z80_D, 0xff, [](const z80_state *s) { return uint32_t(s->DE.b.h); } },
		{ Z80_E, 0xff, [](const z80_state *s) { return uint32_t(s->DE.b.l); } },
		{ Z80_H, 0xff, [](const z80_state *s) { return uint32_t(s->HL.b.h); } },
		{ Z80_L, 0xff, [](const z80_state *s) { return uint32_t(s->HL.b.l); } },
		{ Z80_AF, 0xffff, [](const z80_state *s) { return s->AF.d; } },
		{ Z80_BC, 0xffff, [](const z80_state *s) { return s->BC.d; } },
		{ Z80_DE, 0xffff, [](const z80_state *s) { return s->DE.d; } },
		{ Z80_HL, 0xffff, [](const z80_state *s) { return s->HL.d; } },
		{ Z80_IX, 0xffff, [](const z80_state *s) { return s->IX.d; } },
		{ Z80_IY, 0xffff, [](const z80_state *s) { return s->IY.d; } },
		{ Z80_AF2, 0xffff, [](const z80_state *s) { return s->af2.d; } },
		{ Z80_BC2, 0xffff, [](const z80_state *s) { return s->bc2.d; } },
		{ Z80_DE2, 0xffff, [](const z80_state *s) { return s->de2.d; } },
		{ Z80_HL2, 0xffff, [](const z80_state *s) { return s->hl2.d; } },
		{ Z80_WZ, 0xffff, [](const z80_state *s) { return s->WZ.d; } },
		{ Z80_I, 0xff, [](const z80_state *s) { return uint32_t(s->i); } },
		{ Z80_IM, 0x3, [](const z80_state *s) { return uint32_t(s->im); } },
		{ Z80_IFF1, 0x1, [](const z80_state *s) { return uint32_t(s->iff1); } },
		{ Z80_IFF2, 0x1, [](const z80_state *s) { return uint32_t(s->iff2); } },
		{ Z80_HALT, 0x1, [](const z80_state *s) { return uint32_t(s->halt); } },
	};
	for (const field &fd : fields)
	{
		std::memset(&z->PC, 0, offsetof(z80_state, ea) - offsetof(z80_state, PC));
		z->prvpc.d = 0;
		set_reg(fd.index, 0x12345678);
		EXPECT_EQ(fd.read(z), 0x12345678u & fd.mask) << z80_core::reg_name(fd.index) << " " << fd.index;
		EXPECT_EQ(reg(fd.index), 0x12345678u & fd.mask) << z80_core::reg_name(fd.index);
	}
	EXPECT_EQ(z->state_table.entrycount, 29u);

	// R: bits 0-6 count, bit 7 as loaded
	set_reg(Z80_R, 0xc5);
	EXPECT_EQ(z->r, 0x45);
	EXPECT_EQ(z->r2, 0x80);
	EXPECT_EQ(reg(Z80_R), 0xc5u);

	set_reg(Z80_A, 0xab);
	set_reg(Z80_PC, 0x1234);
	set_reg(Z80_IM, 2);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + Z80_PC), "PC:1234");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + Z80_A), "~A:AB");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + Z80_R), "R:C5");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + Z80_IM), "IM:2");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + REG_GENPC), "~GENPC:1234");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + Z80_WZ), "WZ:0000");
}

TEST_F(z80_cases, SaveStateItems)
{
	boot();
	std::map<std::string, uint32_t> items;
	void *data;
	uint32_t size, count;
	for (int i = 0; const char *key = state_get_indexed_entry(machine, i, &data, &size, &count); i++)
		if (std::string(key).find("maincpu") != std::string::npos && std::string(key).find("z80->") != std::string::npos)
			items[key] = size * count;
	EXPECT_EQ(items.size(), 25u);
	const char *words[] = { "prvpc.w.l", "PC", "SP", "AF", "BC", "DE", "HL", "IX", "IY", "WZ", "af2.w.l", "bc2.w.l", "de2.w.l", "hl2.w.l" };
	const char *bytes[] = { "r", "r2", "iff1", "iff2", "halt", "im", "i", "nmi_state", "nmi_pending", "irq_state", "after_ei" };
	auto size_of = [&](const char *name) -> uint32_t {
		for (const auto &item : items)
			if (item.first.size() > std::strlen(name) + 5 &&
			    item.first.compare(item.first.size() - std::strlen(name) - 5, std::string::npos, std::string("z80->") + name) == 0)
				return item.second;
		return 0;
	};
	for (const char *name : words)
		EXPECT_EQ(size_of(name), 2u) << name;
	for (const char *name : bytes)
		EXPECT_EQ(size_of(name), 1u) << name;
	EXPECT_NE(items.begin()->first.find("Z80/maincpu"), std::string::npos) << items.begin()->first;
}

TEST_F(z80_cases, InformationAnswers)
{
	boot();
	const std::pair<uint32_t, int64_t> integers[] = {
		{ DEVICE_INFO_ENDIANNESS, ENDIANNESS_LITTLE }, { DEVICE_INFO_DATABUS_WIDTH_0, 8 }, { DEVICE_INFO_DATABUS_WIDTH_2, 8 },
		{ DEVICE_INFO_ADDRBUS_WIDTH_0, 16 }, { DEVICE_INFO_ADDRBUS_WIDTH_2, 16 }, { CPUINFO_CONTEXT_SIZE, sizeof(z80_state) },
		{ CPUINFO_INPUT_LINES, 1 }, { CPUINFO_DEFAULT_IRQ_VECTOR, 0xff }, { CPUINFO_MIN_INSTRUCTION_BYTES, 1 },
		{ CPUINFO_MAX_INSTRUCTION_BYTES, 4 }, { CPUINFO_MIN_CYCLES, 2 }, { CPUINFO_MAX_CYCLES, 16 },
	};
	for (const auto &answer : integers)
		EXPECT_EQ(device_get_info_int(cpu, answer.first), answer.second) << std::hex << answer.first;

	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + NMI_LINE), 1);
	EXPECT_EQ(device_get_info_ptr(cpu, CPUINFO_PTR_INSTRUCTION_COUNTER), &z->icount);

	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "Z80");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "Zilog Z80");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_VERSION), "3.9");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_SOURCE_FILE), "src/emu/cpu/z80/z80.cpp");

	set_reg(Z80_AF, 0x0040);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".Z......");
	set_reg(Z80_AF, 0x00ff);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "SZYHXPNC");

	// codes the core does not answer leave the record alone
	for (uint32_t code : { uint32_t(CPUINFO_FCT_BURN), uint32_t(CPUINFO_FCT_TRANSLATE), uint32_t(CPUINFO_LOGADDR_WIDTH) })
	{
		cpuinfo info;
		info.i = 0x5a5a;
		z80_get_info(cpu->baseconfig, cpu, code, &info);
		EXPECT_EQ(info.i, 0x5a5a) << std::hex << code;
	}
	cpuinfo info;
	info.f = reinterpret_cast<genf>(&z80_set_cycle_tables);
	z80_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_DISASSEMBLE, &info);
	EXPECT_EQ(info.f, reinterpret_cast<genf>(&z80_dasm));
}

TEST_F(z80_cases, FlagTablesLiveUntilTheExit)
{
	boot(&two_cpu_driver);
	EXPECT_NE(z80_flags_add, nullptr);
	running_device *sub = machine_find_device(machine, "subcpu");
	ASSERT_NE(sub, nullptr);
	load(CODE, { 0x3e, 0x7f, 0xc6, 0x01 });   // LD A,7Fh; ADD A,1
	set_reg(Z80_PC, CODE);
	execute(7 + 7);
	EXPECT_EQ(reg(Z80_AF), 0x8094u);
	shutdown();
	EXPECT_EQ(z80_flags_add, nullptr);
	EXPECT_EQ(z80_flags_sub, nullptr);
}

/* ----- the instruction exerciser ----- */

TEST(z80_exerciser, ZexdocPassesEveryGroup)
{
	check_zexdoc(Z80CPM_PATH, "");
}

} // namespace

// For every opcode that does not branch, the core's PC advance equals the
// disassembled length: the two agree on the shape of every page.
TEST_F(z80_cases, PcAdvanceMatchesDisassembledLength)
{
	check_pc_advance(z80_dasm);
}
