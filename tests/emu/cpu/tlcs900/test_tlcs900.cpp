// The TLCS-900/H core on the CPU fixture's machine: RAM over its 24-bit
// space under the core's own register area at 0-7Fh. Self-checking
// programs encoded by the emitter (each instruction held to 900dasm) for
// the instruction set, with a broken copy that must fail; programs that run
// the timers, the flip-flop outputs and the interrupt pins; and the PC
// advance of every opcode.
#include "cputest.h"
#include "tlcs900emit.h"
#include "emu/cpu/tlcs900/tlcs900.h"
#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> to1_log, to3_log;

void to1_w(running_device *, uint32_t, uint8_t data) { to1_log.push_back(data); }
void to3_w(running_device *, uint32_t, uint8_t data) { to3_log.push_back(data); }

const tlcs900_interface test_interface = { DEVCB_HANDLER(to1_w), DEVCB_HANDLER(to3_w) };

constexpr uint32_t CODE = 0x1000;

const cpu_test_core tlcs900_core = {
	tlcs900h_get_info, 6144000, 24, 8, 0, &test_interface, CODE, {}, ASM_Z80, nullptr,
};

class tlcs900_test : public cpu_test
{
protected:
	tlcs900_test() : cpu_test(tlcs900_core)
	{
		to1_log.clear();
		to3_log.clear();
	}

	void load_code(tlcs900_code &c) { load(c.org(), c.bytes()); }
	// Runs in slices until PC stands at one of the two addresses.
	uint32_t run_until(uint32_t a, uint32_t b, int32_t budget)
	{
		for (int32_t spent = 0; spent < budget; spent += 64)
		{
			const uint32_t pc = uint32_t(reg("PC"));
			if (pc == a || pc == b)
				return pc;
			execute(64);
		}
		return uint32_t(reg("PC"));
	}
	void vector(uint32_t number, uint32_t to)
	{
		load(0xffff00 + number, { uint8_t(to), uint8_t(to >> 8), uint8_t(to >> 16), 0 });
	}
};

/* ----- the instruction set ----- */

// Subroutines at 3000h: inc B / ret; retd 4 at 3010h; a software
// interrupt's handler at 3020h (inc B / reti).
tlcs900_code subroutines()
{
	tlcs900_code c(0x3000);
	c.raw({ 0xca, 0x61 }, "inc 1,B").ret();
	c.data(std::vector<uint8_t>(0x3010 - c.here(), 0));
	c.raw({ 0x0f, 0x04, 0x00 }, "retd 0x0004");
	c.data(std::vector<uint8_t>(0x3020 - c.here(), 0));
	c.raw({ 0xca, 0x61 }, "inc 1,B").reti();
	return c;
}

// Arithmetic and logic with their flags, loads in every addressing mode,
// register banks, block moves and compares, multiply and divide, shifts and
// rotates, bit and carry-bit operations, and branches, calls, returns and
// a software interrupt. Each check jumps to "fail"; the end is "pass".
tlcs900_code selfcheck()
{
	tlcs900_code c(CODE);
	auto fail_if = [&](int cc) { c.jrl(cc, "fail"); };
	auto check8 = [&](int r, uint8_t v) { c.cp8(r, v); fail_if(TLCS900_NZ_); };
	auto check16 = [&](int r, uint16_t v) { c.cp16(r, v); fail_if(TLCS900_NZ_); };
	auto check32 = [&](int r, uint32_t v) {
		c.raw({ uint8_t(0xe8 + r), 0xcf, uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) },
		      tlcs900_code::text("cp %s,0x%08x", tlcs900_code::r32(r), v));
		fail_if(TLCS900_NZ_);
	};

	c.label_at("sub", 0x3000);
	c.ld32(TLCS900_SP_, 0x8000);
	c.ld32(TLCS900_WA_, 0x3020).raw({ 0xf2, 0x04, 0xff, 0xff, 0x60 }, "ld (0xffff04),XWA");

	// arithmetic and logic
	c.ld8(TLCS900_A_, 0x7f).raw({ 0xc9, 0xc8, 0x01 }, "add A,0x01");
	fail_if(TLCS900_NOV_);
	fail_if(TLCS900_PL_);
	fail_if(TLCS900_CY_);
	check8(TLCS900_A_, 0x80);
	c.ld8(TLCS900_A_, 0xff).raw({ 0xc9, 0xc8, 0x01 }, "add A,0x01");
	fail_if(TLCS900_NZ_);
	fail_if(TLCS900_NC_);
	c.ld16(TLCS900_WA_, 0x1000).raw({ 0xd8, 0xca, 0x01, 0x10 }, "sub WA,0x1001");
	fail_if(TLCS900_NC_);
	fail_if(TLCS900_PL_);
	check16(TLCS900_WA_, 0xffff);
	c.raw({ 0x11 }, "scf").ld8(TLCS900_B_, 0x10).raw({ 0xca, 0xc9, 0x05 }, "adc B,0x05");
	check8(TLCS900_B_, 0x16);
	c.raw({ 0x11 }, "scf").ld8(TLCS900_C_, 0x20).raw({ 0xcb, 0xcb, 0x05 }, "sbc C,0x05");
	check8(TLCS900_C_, 0x1a);
	c.ld8(TLCS900_C_, 0xf0).raw({ 0xcb, 0xcc, 0x3c }, "and C,0x3c");   // 30h: even parity
	fail_if(TLCS900_NOV_);
	c.raw({ 0xcb, 0xcd, 0x30 }, "xor C,0x30");
	fail_if(TLCS900_NZ_);
	c.raw({ 0xcb, 0xce, 0x01 }, "or C,0x01");   // odd parity
	fail_if(TLCS900_OV_);
	c.ld32(TLCS900_DE_, 0x7fffffff).raw({ 0xea, 0xc8, 0x01, 0x00, 0x00, 0x00 }, "add XDE,0x00000001");
	fail_if(TLCS900_NOV_);
	check32(TLCS900_DE_, 0x80000000);
	c.ld8(TLCS900_H_, 0xff).raw({ 0xce, 0x61 }, "inc 1,H");
	fail_if(TLCS900_NZ_);
	c.raw({ 0xd9, 0x61 }, "inc 1,BC");   // a word register's INC keeps the flags
	fail_if(TLCS900_NZ_);
	c.ld8(TLCS900_A_, 0x01).raw({ 0xc9, 0x07 }, "neg A");
	check8(TLCS900_A_, 0xff);
	c.raw({ 0xc9, 0x06 }, "cpl A");
	check8(TLCS900_A_, 0x00);
	c.ld8(TLCS900_A_, 0x19).raw({ 0xc9, 0xc8, 0x28 }, "add A,0x28").raw({ 0xc9, 0x10 }, "daa A");
	check8(TLCS900_A_, 0x47);
	c.ld8(TLCS900_B_, 0x30).ld8(TLCS900_C_, 0x12).raw({ 0xcb, 0x82 }, "add B,C");
	check8(TLCS900_B_, 0x42);
	c.ld16(TLCS900_DE_, 0x5555).raw({ 0xda, 0x89 }, "ld BC,DE");
	check16(TLCS900_BC_, 0x5555);

	// loads in every addressing mode
	c.ld32(TLCS900_IX_, 0x4000).ld8(TLCS900_A_, 0x5a);
	c.raw({ 0xb4, 0x41 }, "ld (XIX),A").raw({ 0x84, 0x22 }, "ld B,(XIX)");
	check8(TLCS900_B_, 0x5a);
	c.raw({ 0xbc, 0x10, 0x41 }, "ld (XIX+0x10),A").load_r8(TLCS900_C_, 0x4010);
	check8(TLCS900_C_, 0x5a);
	c.ld16(TLCS900_WA_, 0xbeef).raw({ 0xf1, 0x20, 0x40, 0x50 }, "ld (0x4020),WA");
	c.raw({ 0xd1, 0x20, 0x40, 0x22 }, "ld DE,(0x4020)");
	check16(TLCS900_DE_, 0xbeef);
	c.ld8(TLCS900_A_, 0x5a).raw({ 0xf0, 0x90, 0x41 }, "ld (0x90),A").raw({ 0xc0, 0x90, 0x24 }, "ld D,(0x90)");
	check8(TLCS900_D_, 0x5a);
	c.raw({ 0xc3, 0xf1, 0x10, 0x00, 0x25 }, "ld E,(XIX+0x0010)");
	check8(TLCS900_E_, 0x5a);
	c.ld8(TLCS900_B_, 0x20).raw({ 0xc3, 0x03, 0xf0, 0xe5, 0x26 }, "ld H,(XIX+B)");
	check8(TLCS900_H_, 0xef);
	c.ld16(TLCS900_BC_, 0x0021).raw({ 0xc3, 0x07, 0xf0, 0xe4, 0x27 }, "ld L,(XIX+BC)");
	check8(TLCS900_L_, 0xbe);
	c.raw({ 0xf4, 0xf0, 0x41 }, "ld (-XIX),A").raw({ 0xc5, 0xf0, 0x22 }, "ld B,(XIX+)");
	check8(TLCS900_B_, 0x5a);
	check32(TLCS900_IX_, 0x4000);
	c.raw({ 0xb4, 0x00, 0x77 }, "ld (XIX),0x77").raw({ 0x84, 0x23 }, "ld C,(XIX)");
	check8(TLCS900_C_, 0x77);
	c.raw({ 0xb4, 0x02, 0x34, 0x12 }, "ld (XIX),0x1234").raw({ 0x94, 0x21 }, "ld BC,(XIX)");
	check16(TLCS900_BC_, 0x1234);
	c.raw({ 0xf7, 0x00, 0x91, 0x00, 0x66, 0x00 }, "ldx (0x91),0x66").raw({ 0xc0, 0x91, 0x21 }, "ld A,(0x91)");
	check8(TLCS900_A_, 0x66);
	c.raw({ 0x08, 0x92, 0x44 }, "ld (0x92),0x44").raw({ 0xc0, 0x92, 0x21 }, "ld A,(0x92)");
	check8(TLCS900_A_, 0x44);
	c.ld32(TLCS900_BC_, 0x11223344).raw({ 0xb4, 0x61 }, "ld (XIX),XBC").raw({ 0xa4, 0x22 }, "ld XDE,(XIX)");
	check32(TLCS900_DE_, 0x11223344);
	c.raw({ 0xbc, 0x10, 0x36 }, "lda XIZ,XIX+0x10");
	check32(TLCS900_IZ_, 0x4010);
	{
		const uint32_t at = c.here();
		c.raw({ 0xf3, 0x13, 0x00, 0x01, 0x35 }, tlcs900_code::text("lda XIY,0x%06x", at + 4 + 0x100));
		check32(TLCS900_IY_, at + 4 + 0x100);
	}
	c.raw({ 0x92, 0x31 }, "ex (XDE),BC");   // XDE still 11223344h: memory far off
	c.ld32(TLCS900_DE_, 0x4000).raw({ 0x92, 0x31 }, "ex (XDE),BC");
	check16(TLCS900_BC_, 0x3344);

	// register banks and the extended register codes
	c.raw({ 0x17, 0x01 }, "ldf 0x01").ld8(TLCS900_A_, 0x11).raw({ 0x17, 0x00 }, "ldf 0x00").ld8(TLCS900_A_, 0x22);
	c.raw({ 0xc7, 0x10, 0x8a }, "ld B,RA1");
	check8(TLCS900_B_, 0x11);
	check8(TLCS900_A_, 0x22);
	c.raw({ 0x0c }, "incf").ld8(TLCS900_A_, 0x33).raw({ 0x0d }, "decf").raw({ 0xc7, 0x10, 0x8a }, "ld B,RA1");
	check8(TLCS900_B_, 0x33);
	c.raw({ 0xe7, 0xf0, 0x88 }, "ld XWA,XIX");
	check32(TLCS900_WA_, 0x4000);

	// block moves and compares
	c.ld32(TLCS900_WA_, 0x44332211).raw({ 0xb4, 0x60 }, "ld (XIX),XWA");
	c.ld32(TLCS900_WA_, 0x88776655).raw({ 0xbc, 0x04, 0x60 }, "ld (XIX+0x04),XWA");
	c.ld32(TLCS900_HL_, 0x4000).ld32(TLCS900_DE_, 0x4100).ld16(TLCS900_BC_, 8).raw({ 0x83, 0x11 }, "ldir");
	fail_if(TLCS900_OV_);
	check16(TLCS900_BC_, 0);
	check32(TLCS900_DE_, 0x4108);
	c.load_r8(TLCS900_A_, 0x4106);
	check8(TLCS900_A_, 0x77);
	c.ld32(TLCS900_IY_, 0x4000).ld32(TLCS900_IX_, 0x4200).ld16(TLCS900_BC_, 2).raw({ 0x95, 0x10 }, "ldiw");
	fail_if(TLCS900_NOV_);   // BC still 1
	c.raw({ 0xd2, 0x00, 0x42, 0x00, 0x21 }, "ld BC,(0x004200)");
	check16(TLCS900_BC_, 0x2211);
	c.ld32(TLCS900_HL_, 0x4000).ld16(TLCS900_BC_, 8).ld8(TLCS900_A_, 0x44).raw({ 0x83, 0x15 }, "cpir");
	fail_if(TLCS900_NZ_);
	check32(TLCS900_HL_, 0x4004);
	check16(TLCS900_BC_, 4);
	c.ld32(TLCS900_HL_, 0x4007).ld32(TLCS900_DE_, 0x4307).ld16(TLCS900_BC_, 8).raw({ 0x83, 0x13 }, "lddr");
	c.load_r8(TLCS900_A_, 0x4300);
	check8(TLCS900_A_, 0x11);

	// multiply and divide
	c.ld8(TLCS900_A_, 0x10).raw({ 0xc9, 0x08, 0x12 }, "mul A,0x12");
	check16(TLCS900_WA_, 0x0120);
	c.ld16(TLCS900_WA_, 0x0107).ld8(TLCS900_C_, 0x10).raw({ 0xcb, 0x51 }, "div WA,C");
	fail_if(TLCS900_OV_);
	check16(TLCS900_WA_, 0x0710);
	c.ld32(TLCS900_DE_, 100000).ld16(TLCS900_BC_, 7).raw({ 0xd9, 0x52 }, "div XDE,BC");
	check32(TLCS900_DE_, 0x000537cd);
	c.ld16(TLCS900_BC_, 0xfffe).ld16(TLCS900_DE_, 3).raw({ 0xda, 0x49 }, "muls XBC,DE");
	check32(TLCS900_BC_, 0xfffffffa);
	c.ld32(TLCS900_WA_, 0xffffff9c).raw({ 0xd8, 0x0b, 0x07, 0x00 }, "divs WA,0x0007");
	check32(TLCS900_WA_, 0xfffefff2);
	c.ld16(TLCS900_WA_, 0x1234).ld8(TLCS900_C_, 0).raw({ 0xcb, 0x51 }, "div WA,C");
	fail_if(TLCS900_NOV_);
	c.ld32(TLCS900_IX_, 0x4000).raw({ 0xb4, 0x02, 0x03, 0x00 }, "ld (XIX),0x0003");
	c.ld16(TLCS900_WA_, 5).raw({ 0x94, 0x40 }, "mul XWA,(XIX)");
	check32(TLCS900_WA_, 15);

	// shifts and rotates
	c.ld8(TLCS900_A_, 0x81).raw({ 0xc9, 0xe8, 0x01 }, "rlc 0x01,A");
	fail_if(TLCS900_NC_);
	check8(TLCS900_A_, 0x03);
	c.ld16(TLCS900_WA_, 0x8001).raw({ 0xd8, 0xef, 0x04 }, "srl 0x04,WA");
	check16(TLCS900_WA_, 0x0800);
	c.ld8(TLCS900_A_, 3).ld16(TLCS900_BC_, 0x8000).raw({ 0xd9, 0xfd }, "sra A,BC");
	check16(TLCS900_BC_, 0xf000);
	c.raw({ 0x10 }, "rcf").ld8(TLCS900_B_, 0x80).raw({ 0xca, 0xea, 0x01 }, "rl 0x01,B");
	fail_if(TLCS900_NC_);
	fail_if(TLCS900_NZ_);
	c.raw({ 0xca, 0xeb, 0x01 }, "rr 0x01,B");
	check8(TLCS900_B_, 0x80);
	c.raw({ 0xb4, 0x00, 0x41 }, "ld (XIX),0x41").raw({ 0x84, 0x7c }, "sla (XIX)").raw({ 0x84, 0x23 }, "ld C,(XIX)");
	check8(TLCS900_C_, 0x82);
	c.ld8(TLCS900_A_, 0x12).raw({ 0xb4, 0x00, 0x34 }, "ld (XIX),0x34").raw({ 0x84, 0x06 }, "rld A,(XIX)");
	check8(TLCS900_A_, 0x13);
	c.raw({ 0x84, 0x23 }, "ld C,(XIX)");
	check8(TLCS900_C_, 0x42);

	// bits and the carry flag
	c.ld8(TLCS900_A_, 0).raw({ 0xc9, 0x31, 0x03 }, "set 0x03,A").raw({ 0xc9, 0x33, 0x03 }, "bit 0x03,A");
	fail_if(TLCS900_Z_);
	c.raw({ 0xc9, 0x33, 0x02 }, "bit 0x02,A");
	fail_if(TLCS900_NZ_);
	c.raw({ 0xc9, 0x34, 0x00 }, "tset 0x00,A");
	fail_if(TLCS900_NZ_);
	check8(TLCS900_A_, 0x09);
	c.raw({ 0xc9, 0x30, 0x03 }, "res 0x03,A").raw({ 0xc9, 0x32, 0x07 }, "chg 0x07,A");
	check8(TLCS900_A_, 0x81);
	c.raw({ 0xc9, 0x23, 0x07 }, "ldcf 0x07,A");
	fail_if(TLCS900_NC_);
	c.ld8(TLCS900_B_, 0x80).raw({ 0xca, 0x24, 0x00 }, "stcf 0x00,B");
	check8(TLCS900_B_, 0x81);
	c.raw({ 0xb4, 0xb8 }, "set 0,(XIX)").raw({ 0x84, 0x23 }, "ld C,(XIX)");
	check8(TLCS900_C_, 0x43);
	c.raw({ 0xb4, 0xca }, "bit 2,(XIX)");
	fail_if(TLCS900_NZ_);

	// word and long register operations
	c.ld16(TLCS900_WA_, 0x1234).raw({ 0xd8, 0x12 }, "extz WA");
	check16(TLCS900_WA_, 0x0034);
	c.ld16(TLCS900_WA_, 0x0080).raw({ 0xd8, 0x13 }, "exts WA");
	check16(TLCS900_WA_, 0xff80);
	c.ld16(TLCS900_WA_, 0x0001).raw({ 0xd8, 0x16 }, "mirr WA");
	check16(TLCS900_WA_, 0x8000);
	c.ld16(TLCS900_BC_, 0x0050).raw({ 0xd9, 0x0e }, "bs1f A,BC");
	check8(TLCS900_A_, 4);
	c.raw({ 0xd9, 0x0f }, "bs1b A,BC");
	check8(TLCS900_A_, 6);
	c.ld16(TLCS900_HL_, 7).raw({ 0xdb, 0x38, 0x07, 0x00 }, "minc1 0x0007,HL");
	check16(TLCS900_HL_, 0);
	c.raw({ 0xdb, 0x3c, 0x07, 0x00 }, "mdec1 0x0007,HL");
	check16(TLCS900_HL_, 7);
	c.ld8(TLCS900_A_, 1).ld8(TLCS900_B_, 2).raw({ 0xca, 0xb9 }, "ex A,B");
	check8(TLCS900_A_, 2);
	check8(TLCS900_B_, 1);
	c.raw({ 0xc9, 0x76 }, "scc Z,A");
	check8(TLCS900_A_, 1);
	c.ld32(TLCS900_HL_, 0x4001).raw({ 0xeb, 0x14 }, "paa XHL");
	check32(TLCS900_HL_, 0x4002);
	c.ld32(TLCS900_BC_, 0xcafebabe).raw({ 0x39 }, "push XBC").raw({ 0x5a }, "pop XDE");
	check32(TLCS900_DE_, 0xcafebabe);
	c.raw({ 0xee, 0x0c, 0xf0, 0xff }, "link XIZ,0xfff0");
	check32(TLCS900_SP_, 0x8000 - 4 - 16);
	c.raw({ 0xee, 0x0d }, "unlk XIZ");
	check32(TLCS900_SP_, 0x8000);

	// branches, calls and returns
	c.ld8(TLCS900_B_, 0).call("sub").calr("sub");
	check8(TLCS900_B_, 2);
	c.ld32(TLCS900_IY_, 0x3000).raw({ 0xb5, 0xe8 }, "call T,XIY");
	check8(TLCS900_B_, 3);
	c.raw({ 0xb5, 0xe6 }, "call Z,XIY");   // Z from the check: taken
	c.raw({ 0xb5, 0xee }, "call NZ,XIY");   // Z from INC: 4 is not zero, taken
	check8(TLCS900_B_, 5);
	c.raw({ 0xb5, 0xee }, "call NZ,XIY");   // not taken
	check8(TLCS900_B_, 5);
	c.ld8(TLCS900_C_, 0).ld8(TLCS900_B_, 5).label("loop").raw({ 0xcb, 0x61 }, "inc 1,C").djnz(0xca, "loop");
	check8(TLCS900_C_, 5);
	c.ld32(TLCS900_WA_, 0x12345678).raw({ 0x38 }, "push XWA").raw({ 0x1d, 0x10, 0x30, 0x00 }, "call 0x003010");
	check32(TLCS900_SP_, 0x8000);
	c.ld8(TLCS900_B_, 0).raw({ 0xf9 }, "swi 1");
	check8(TLCS900_B_, 1);
	check32(TLCS900_SP_, 0x8000);
	c.jp("pass");
	c.label("fail").forever();
	c.label("pass").forever();
	return c;
}

TEST_F(tlcs900_test, SelfCheckingProgramDisassembles)
{
	tlcs900_code subs = subroutines(), main = selfcheck();
	for (const std::string &m : subs.disassembly_mismatches())
		ADD_FAILURE() << m;
	for (const std::string &m : main.disassembly_mismatches())
		ADD_FAILURE() << m;

}

TEST_F(tlcs900_test, SelfCheckingProgramRuns)
{
	for (bool broken : { false, true })
	{
		SCOPED_TRACE(broken);
		boot();
		tlcs900_code subs = subroutines(), main = selfcheck();
		load_code(subs);
		load_code(main);
		if (broken)
			poke(0x3000, 0xcb);   // the subroutine increments C in place of B
		set_reg("PC", CODE);
		const uint32_t pass = main.address_of("pass"), fail = main.address_of("fail");
		EXPECT_EQ(run_until(pass, fail, 400000), broken ? fail : pass)
		    << std::hex << "stopped at " << reg("PC") << " after " << context<tlcs900_state>()->prevpc;
	}
}


// Flags: S Z H V N C = 80h 40h 10h 04h 02h 01h of SR, which starts at F800h
// (IFF 7, bank 0) but for the flags a case gives.
TEST_F(tlcs900_test, FlagsOfArithmeticAndLogic)
{
	auto op = [](const char *name, std::vector<uint8_t> code, uint32_t xwa, uint8_t f, uint32_t xwa_after,
	             uint8_t f_after) {
		return cpu_case(name).code(std::move(code)).reg("XWA0", xwa).reg("SR", 0xf800 | f).reg("XIX", 0x4000)
		    .expect_reg("XWA0", xwa_after).expect_reg("SR", 0xf800 | f_after);
	};
	run_cases({
		op("add: half carry", { 0xc9, 0xc8, 0x01 }, 0x0f, 0, 0x10, 0x10),
		op("add: zero, overflow and carry", { 0xc9, 0xc8, 0x80 }, 0x80, 0, 0x00, 0x45),
		op("sub: borrow", { 0xc9, 0xca, 0x01 }, 0x00, 0, 0xff, 0x93),
		op("sub: overflow", { 0xc9, 0xca, 0x01 }, 0x80, 0, 0x7f, 0x16),
		op("sbc takes the carry", { 0xc9, 0xcb, 0x01 }, 0x02, 0x01, 0x00, 0x42),
		op("cp keeps the register", { 0xc9, 0xcf, 0x05 }, 0x05, 0, 0x05, 0x42),
		op("and: H and even parity", { 0xc9, 0xcc, 0x0f }, 0xf0, 0x01, 0x00, 0x54),
		op("or: odd parity", { 0xc9, 0xce, 0x01 }, 0x00, 0x01, 0x01, 0x00),
		op("inc of a byte keeps C", { 0xc9, 0x61 }, 0x7f, 0x01, 0x80, 0x95),
		op("dec of a byte to zero", { 0xc9, 0x69 }, 0x01, 0x00, 0x00, 0x42),
		op("inc of a word register keeps every flag", { 0xd8, 0x61 }, 0xffff, 0xd7, 0x0000, 0xd7),
		op("dec 2 of a long register keeps every flag", { 0xe8, 0x6a }, 0x1, 0x00, 0xffffffff, 0x00),
		op("neg of 80h overflows", { 0xc9, 0x07 }, 0x80, 0, 0x80, 0x87),
		op("word add: carry out of bit 15", { 0xd8, 0xc8, 0x01, 0x00 }, 0xffff, 0, 0x0000, 0x51),
		op("long sub: borrow", { 0xe8, 0xca, 0x01, 0x00, 0x00, 0x00 }, 0, 0, 0xffffffff, 0x93),
		op("ld leaves the flags", { 0x21, 0x00 }, 0x55, 0xd7, 0x00, 0xd7),
		op("rcf", { 0x10 }, 0, 0xd7, 0, 0xc4),
		op("zcf: C from not Z", { 0x13 }, 0, 0x40, 0, 0x40),
		cpu_case("memory word inc sets the flags").code({ 0x94, 0x61 }).reg("XIX", 0x4000).reg("SR", 0xf801)
		    .mem(0x4000, { 0xff, 0xff }).expect_mem(0x4000, { 0x00, 0x00 }).expect_reg("SR", 0xf851),
		cpu_case("div overflow sets V").code({ 0xcb, 0x51 }).reg("XWA0", 0x1000).reg("XBC0", 0x02)
		    .expect_reg("SR", 0xf804),
	});
}

/* ----- the register area, timers and interrupts ----- */

// Handlers at 3000h + 10h * k: increment the count byte at 5000h + k, return.
tlcs900_code handlers()
{
	tlcs900_code c(0x3000);
	for (int k = 0; k < 8; k++)
	{
		const uint32_t at = 0x5000 + uint32_t(k);
		c.raw({ 0xc2, uint8_t(at), uint8_t(at >> 8), 0x00, 0x61 }, tlcs900_code::text("inc 1,(0x%06x)", at)).reti();
		c.data(std::vector<uint8_t>(0x3010 + 0x10 * k - c.here(), 0));
	}
	return c;
}

// Sets the register area's bytes, then waits in HALT with interrupts on.
tlcs900_code waiter(const std::vector<std::pair<uint8_t, uint8_t>> &registers, int mask = 0)
{
	tlcs900_code c(CODE);
	c.ld32(TLCS900_SP_, 0x8000);
	for (const auto &r : registers)
		c.raw({ 0x08, r.first, r.second }, tlcs900_code::text("ld (0x%02x),0x%02x", r.first, r.second));
	c.ei(mask).label("wait").halt().jr(TLCS900_T_, "wait");
	return c;
}

class tlcs900_irq_test : public tlcs900_test
{
protected:
	void start(tlcs900_code program)
	{
		boot();
		tlcs900_code h = handlers();
		load_code(h);
		load_code(program);
		set_reg("PC", CODE);
		// vectors: NMI, INT4, INT5, INTT0-INTT3 to handlers 0-6
		const uint32_t numbers[] = { 0x20, 0x2c, 0x30, 0x40, 0x44, 0x48, 0x4c };
		for (uint32_t k = 0; k < 7; k++)
			vector(numbers[k], 0x3000 + 0x10 * k);
	}
	uint8_t count(int k) { return peek(0x5000 + uint32_t(k)); }
};

TEST_F(tlcs900_irq_test, ProgramsDisassemble)
{
	for (tlcs900_code c : { handlers(), waiter({ { 0x20, 0x80 } }) })
		for (const std::string &m : c.disassembly_mismatches())
			ADD_FAILURE() << m;
}

TEST_F(tlcs900_irq_test, RegisterAreaIsTheCores)
{
	boot();
	tlcs900_code c(CODE);
	c.raw({ 0x08, 0x40, 0x12 }, "ld (0x40),0x12").raw({ 0xc0, 0x40, 0x21 }, "ld A,(0x40)");
	c.raw({ 0x08, 0x80, 0x34 }, "ld (0x80),0x34");
	load_code(c);
	set_reg("PC", CODE);
	for (int i = 0; i < 3; i++)
		step();
	EXPECT_EQ(reg("XWA0") & 0xff, 0x12u);
	EXPECT_EQ(context<tlcs900_state>()->internal[0x40], 0x12);
	EXPECT_EQ(peek(0x80), 0x34);   // above the area: the machine's RAM
	// TFFCR reads its command bits as "no change"; a request flag is
	// cleared by a 0 and kept by a 1
	tlcs900_internal_w(program, 0x25, 0x00);
	EXPECT_EQ(tlcs900_internal_r(program, 0x25), 0xcc);
	context<tlcs900_state>()->internal[0x71] = 0x88;
	tlcs900_internal_w(program, 0x71, 0x83);
	EXPECT_EQ(tlcs900_internal_r(program, 0x71), 0x83);
}

// Timer 0 on the prescaler's first input (8 cycles) matching 10 counts
// interrupts every 80 cycles; timer 1 counts its matches up to 2 and
// inverts flip-flop 1, whose values go to TO1.
TEST_F(tlcs900_irq_test, TimersInterruptAndDriveTO1)
{
	start(waiter({ { 0x22, 10 }, { 0x23, 2 }, { 0x24, 0x01 }, { 0x25, 0xcb }, { 0x73, 0x55 }, { 0x20, 0x83 } }));
	execute(200);   // set-up
	const uint8_t first = count(3);
	execute(8000);
	const int t0 = count(3) - first;
	EXPECT_GE(t0, 8000 / 80 - 2);
	EXPECT_LE(t0, 8000 / 80 + 1);
	EXPECT_NEAR(count(4), count(3) / 2, 1);
	// the last match's interrupt may still wait
	ASSERT_NEAR(double(to1_log.size()), count(4) + 0.5, 0.5);
	for (size_t i = 0; i < to1_log.size(); i++)
		EXPECT_EQ(to1_log[i], (i & 1) ? 0 : 1) << i;
	EXPECT_TRUE(to3_log.empty());
	// stopping timer 0 stops its interrupts
	tlcs900_internal_w(program, 0x20, 0x82);
	const uint8_t stopped = count(3);
	execute(2000);
	EXPECT_EQ(count(3), stopped);
}

// Timer 2 on the prescaler's second input (32 cycles) matching 5 counts
// inverts flip-flop 3 every 160 cycles; its level-0 request is not taken.
TEST_F(tlcs900_irq_test, TimerTwoDrivesTO3)
{
	start(waiter({ { 0x26, 5 }, { 0x28, 0x02 }, { 0x25, 0xec }, { 0x20, 0x84 } }));
	execute(1600 + 150);
	EXPECT_NEAR(double(to3_log.size()), 10.0, 1.0);
	for (size_t i = 0; i < to3_log.size(); i++)
		EXPECT_EQ(to3_log[i], (i & 1) ? 0 : 1) << i;
	EXPECT_EQ(count(5), 0);
	EXPECT_EQ(tlcs900_internal_r(program, 0x74) & 0x08, 0x08);   // INTT2 requested
	// TFFCR's commands: clear, set, no change, set again, clear
	tlcs900_internal_w(program, 0x20, 0x00);
	tlcs900_internal_w(program, 0x25, 0x8c);
	to3_log.clear();
	for (uint8_t command : { 0x4c, 0xcc, 0x4c, 0x8c })
		tlcs900_internal_w(program, 0x25, command);
	EXPECT_EQ(to3_log, (std::vector<uint8_t>{ 1, 0 }));
}

// INT4 and INT5 on rising edges at their levels, the NMI on lines 0 and 32
// whatever the mask.
TEST_F(tlcs900_irq_test, PinsInterruptOnRisingEdges)
{
	start(waiter({ { 0x71, 0x43 } }));   // INT4 level 3, INT5 level 4
	execute(200);
	// a line taken low (unless it is), then high, then 200 cycles
	auto rise = [&](int line, bool from_low = true) {
		if (from_low)
			set_line(line, CLEAR_LINE);
		set_line(line, ASSERT_LINE);
		execute(200);
	};
	rise(TLCS900_INT4);
	EXPECT_EQ(count(1), 1);
	rise(TLCS900_INT4, false);   // still high: no edge
	EXPECT_EQ(count(1), 1);
	rise(TLCS900_INT4);
	EXPECT_EQ(count(1), 2);
	rise(TLCS900_INT5);
	EXPECT_EQ(count(2), 1);
	EXPECT_EQ(acks(), (std::vector<irq_acknowledge>{ { TLCS900_INT4, -1 }, { TLCS900_INT4, -1 }, { TLCS900_INT5, -1 } }));

	// masked at IFF 4: INT4 waits (its flag set), INT5 is taken
	set_reg("SR", (reg("SR") & 0x8fff) | 0x4000);
	rise(TLCS900_INT4);
	EXPECT_EQ(count(1), 2);
	EXPECT_EQ(tlcs900_internal_r(program, 0x71) & 0x08, 0x08);
	rise(TLCS900_INT5);
	EXPECT_EQ(count(2), 2);
	// clearing the flag drops the request
	tlcs900_internal_w(program, 0x71, 0x43 & ~0x08);
	set_reg("SR", reg("SR") & 0x8fff);
	execute(200);
	EXPECT_EQ(count(1), 2);

	// the NMI under the full mask, by line 0 and by line 32
	set_reg("SR", reg("SR") | 0x7000);
	rise(TLCS900_NMI);
	EXPECT_EQ(count(0), 1);
	set_line(TLCS900_NMI, CLEAR_LINE);
	rise(NMI_LINE);
	EXPECT_EQ(count(0), 2);
	rise(NMI_LINE, false);
	EXPECT_EQ(count(0), 2);
}

// Line 6 is timer 0's TI0 input: each rising edge one count while timer 0
// runs from it.
TEST_F(tlcs900_irq_test, LineSixClocksTimerZero)
{
	start(waiter({ { 0x22, 3 }, { 0x24, 0x00 }, { 0x73, 0x04 } }));
	execute(200);
	auto pulse = [&](int n) {
		for (int i = 0; i < n; i++)
		{
			set_line(TLCS900_TIO, ASSERT_LINE);
			set_line(TLCS900_TIO, CLEAR_LINE);
		}
		execute(100);
	};
	pulse(3);
	EXPECT_EQ(count(3), 0);   // timer 0 stopped
	tlcs900_internal_w(program, 0x20, 0x01);
	pulse(2);
	EXPECT_EQ(count(3), 0);
	pulse(1);
	EXPECT_EQ(count(3), 1);
	pulse(3);
	pulse(3);
	EXPECT_EQ(count(3), 3);
	pulse(6);   // two matches before the first is taken: one request
	EXPECT_EQ(count(3), 4);
	execute(5000);   // the prescaler does not clock TI0
	EXPECT_EQ(count(3), 4);
}

// Interrupt entry pushes PC and SR, raises the mask above the level and
// RETI restores both.
TEST_F(tlcs900_irq_test, EntryAndReturn)
{
	start(waiter({ { 0x71, 0x05 } }));
	execute(200);
	const uint32_t wait_pc = uint32_t(reg("PC"));
	set_line(TLCS900_INT4, ASSERT_LINE);
	step();   // the entry and the handler's first instruction
	EXPECT_EQ(reg("PC"), 0x3015u);
	EXPECT_EQ(count(1), 1);
	EXPECT_EQ((reg("SR") >> 12) & 7, 6u);
	EXPECT_EQ(reg("XSP"), 0x8000u - 6);
	EXPECT_EQ(peek(0x8000 - 6) | (peek(0x8000 - 5) << 8), 0x8800);   // SR with IFF 0
	EXPECT_EQ(peek(0x8000 - 4) | (peek(0x8000 - 3) << 8) | (peek(0x8000 - 2) << 16), int(wait_pc));
	step();   // reti
	EXPECT_EQ(reg("PC"), wait_pc);
	EXPECT_EQ(reg("SR"), 0x8800u);
	EXPECT_EQ(reg("XSP"), 0x8000u);
}

/* ----- every opcode's length ----- */

// First bytes alone, and each group's first byte (with its operand bytes)
// before every second byte; filler bytes of 0 make every operand 0.
// Branches, HALT and the repeating block forms leave PC elsewhere.
std::vector<std::vector<uint8_t>> opcode_plan()
{
	std::vector<std::vector<uint8_t>> ops;
	for (int b = 0; b < 256; b++)
		ops.push_back({ uint8_t(b) });
	const std::vector<std::vector<uint8_t>> prefixes = {
		{ 0x80 }, { 0x8c, 0x10 }, { 0x91 }, { 0x9c, 0x10 }, { 0xa2 }, { 0xa8, 0x08 }, { 0xb4 }, { 0xbc, 0x10 },
		{ 0xc0, 0x90 }, { 0xc1, 0x00, 0x40 }, { 0xc2, 0x00, 0x40, 0x00 }, { 0xc3, 0xf0 }, { 0xc3, 0xf1, 0x10, 0x00 },
		{ 0xc3, 0x03, 0xf0, 0xe5 }, { 0xc3, 0x07, 0xf0, 0xe4 }, { 0xc4, 0xf1 }, { 0xc5, 0xf2 },
		{ 0xd0, 0x90 }, { 0xd3, 0xf0 }, { 0xd5, 0xf1 }, { 0xe1, 0x00, 0x40 }, { 0xe4, 0xf2 },
		{ 0xf0, 0x90 }, { 0xf2, 0x00, 0x40, 0x00 }, { 0xf3, 0x13, 0x00, 0x10 },
		{ 0xc7, 0xe1 }, { 0xc9 }, { 0xd7, 0xf4 }, { 0xda }, { 0xe7, 0x14 }, { 0xec },
	};
	for (const std::vector<uint8_t> &p : prefixes)
		for (int b = 0; b < 256; b++)
		{
			std::vector<uint8_t> op = p;
			op.push_back(uint8_t(b));
			ops.push_back(op);
		}
	return ops;
}

bool leaves_pc(const std::vector<uint8_t> &op)
{
	uint8_t bytes[16] = {};
	for (size_t i = 0; i < op.size(); i++)
		bytes[i] = op[i];
	char text[DASM_BUFFER_SIZE];
	tlcs900_disassemble(nullptr, text, 0, bytes, bytes, 0);
	const std::string t = text;
	for (const char *m : { "jr ", "jrl ", "jp ", "call ", "calr ", "ret", "djnz ", "swi ", "halt", "ldir", "lddr",
	                       "cpir", "cpdr" })
		if (t.rfind(m, 0) == 0)
			return true;
	return false;
}

TEST_F(tlcs900_test, PcAdvanceMatchesDisassembler)
{
	std::vector<std::pair<const char *, uint64_t>> registers = { { "SR", 0xf800 }, { "XSP", 0x9000 } };
	for (const char *r : { "XWA0", "XBC0", "XDE0", "XHL0", "XWA1", "XBC1", "XDE1", "XHL1", "XWA2", "XBC2", "XDE2",
	                       "XHL2", "XWA3", "XBC3", "XDE3", "XHL3", "XIX", "XIY", "XIZ" })
		registers.emplace_back(r, 0x6000);
	registers.emplace_back("XBC0", 0x6005);   // BC odd: no block form ends at 0
	check_pc_advance({ opcode_plan(), {}, leaves_pc, CODE, registers, {}, 7000 });
}

}
