// The SH-4 core on a test machine: 1 MB of RAM mirrored over the 29-bit
// physical space, beside the core's own map (its 4 KB RAMs, the store
// queues and the UTLB arrays). Self-checking
// assembly programs per instruction group (built with binutils at test time),
// the data-access routing, the register texts, the interrupt controller as
// tables of cases, and the FPU against the host's IEEE arithmetic.
#include "cputest.h"
#include "emu/cpu/sh4/sh4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

ADDRESS_MAP_START(sh4_program_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x000fffff) AM_MIRROR(0x1ff00000) AM_RAM
ADDRESS_MAP_END

// The ports' pins: what the core writes stays there, and tests put inputs in.
ADDRESS_MAP_START(sh4_io_map, ADDRESS_SPACE_IO, 64)
	AM_RANGE(0x00, 0x0f) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(sh4_machine_config)
	MCONFIG_CPU_ADD("maincpu", sh4_get_info, 200000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sh4_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sh4_io_map)
MCONFIG_END

constexpr game_driver sh4_driver = make_test_driver("sh4test", sh4_machine_config);
const cpu_test_core sh4_core = { sh4_get_info, 200000000, 20, 64, 0, nullptr, 0x1000, {}, ASM_SH4 };

constexpr uint32_t CODE = 0x1000;

class sh4_test : public cpu_test
{
public:
	sh4_test() : cpu_test(sh4_core) {}

protected:
	void SetUp() override { boot(&sh4_driver); }
	void reboot()
	{
		shutdown();
		boot(&sh4_driver);
	}

	sh4_state *s() { return context<sh4_state>(); }

	// Runs the scheduler for the given CPU cycles with the CPU spinning in a
	// branch to itself, so the peripherals' timers fire on time.
	void run_cycles(uint64_t cycles)
	{
		code({ 0xAFFE, 0x0009 });   // bra $; nop
		run_scheduler(cycles);
	}
	// The same with the program in place.
	void run_scheduler(uint64_t cycles)
	{
		const attotime delay = cpu_cycles_to_attotime(cpu, cycles);
		timer_call_once(machine, delay, nullptr, 0, stop_callback, __FILE__, __LINE__, "stop_callback");
		harness().run_until(attotime_add(harness().now(), delay));
	}
	static void stop_callback(running_machine *, void *, int32_t) {}
	bool requested(int source) { return s()->exception_requesting[source] != 0; }
	bool logged_text(const std::string &text)
	{
		for (const std::string &line : logged())
			if (line.find(text) != std::string::npos)
				return true;
		return false;
	}

	void put16(uint32_t a, uint16_t v) { poke(a, uint8_t(v)); poke(a + 1, uint8_t(v >> 8)); }
	void put32(uint32_t a, uint32_t v) { put16(a, uint16_t(v)); put16(a + 2, uint16_t(v >> 16)); }
	uint32_t get32(uint32_t a) { return peek(a) | peek(a + 1) << 8 | peek(a + 2) << 16 | uint32_t(peek(a + 3)) << 24; }

	// Opcodes at CODE, PC there; BL cleared so interrupts can be taken.
	void code(const std::vector<uint16_t> &ops)
	{
		for (size_t i = 0; i < ops.size(); i++)
			put16(CODE + uint32_t(2 * i), ops[i]);
		s()->pc = CODE;
		s()->delay_slot_pc = 0;
	}

	// Runs until PC rests at "pass" or "fail" outside a delay slot.
	std::string run_program(const asm_program &p, int32_t budget = 200000)
	{
		const uint32_t pass = p.labels.at("pass"), fail = p.labels.at("fail");
		for (int32_t spent = 0; spent < budget; spent++)
		{
			if (s()->delay_slot_pc == 0 && s()->pc == pass)
				return "pass";
			if (s()->delay_slot_pc == 0 && s()->pc == fail)
				return "fail at R13=" + std::to_string(s()->r[13]);
			execute(1);
		}
		return "no result";
	}
};

/* ----- self-checking programs ----- */

// Every program counts its checks in R13, so a failure names the check.
const char *const prologue = R"(
	.text
	.little
	.macro expect reg, val
	add #1, r13
	movt r12
	mov.l 1f, r14
	cmp/eq r14, \reg
	bt 3f
	bra fail
	nop
3:	cmp/pl r12           ! T as it was
	bra 2f
	nop
	.align 2
1:	.long \val
2:
	.endm
	.macro expect_t bit
	add #1, r13
	movt r14
	mov #\bit, r12
	cmp/eq r12, r14
	bt 3f
	bra fail
	nop
3:	cmp/pl r14
	.endm
	.macro li reg, val
	mov.l 1f, \reg
	bra 2f
	nop
	.align 2
1:	.long \val
2:
	.endm
start:
	mov #0, r13
)";

const char *const epilogue = R"(
	bra pass
	nop
pass:	bra pass
	nop
fail:	bra fail
	nop
)";

struct group_program
{
	const char *name;
	const char *body;
};

const group_program groups[] = {
	{ "arithmetic_carry_overflow", R"(
	li r1, 0xffffffff
	mov #1, r2
	clrt
	addc r2, r1
	expect r1, 0
	expect_t 1
	mov #0, r1
	addc r2, r1          ! 0 + 1 + T
	expect r1, 2
	expect_t 0
	li r1, 0x7fffffff
	addv r2, r1
	expect r1, 0x80000000
	expect_t 1
	mov #0, r1
	sett
	subc r2, r1          ! 0 - 1 - 1
	expect r1, 0xfffffffe
	expect_t 1
	li r1, 0x80000000
	subv r2, r1
	expect r1, 0x7fffffff
	expect_t 1
	mov #5, r1
	clrt
	negc r1, r3
	expect r3, 0xfffffffb
	expect_t 1
	mov #0, r1
	clrt
	negc r1, r3
	expect r3, 0
	expect_t 0
)" },
	{ "compares", R"(
	mov #-1, r1
	mov #1, r2
	cmp/hs r2, r1
	expect_t 1
	cmp/ge r2, r1
	expect_t 0
	cmp/hi r1, r2
	expect_t 0
	cmp/gt r1, r2
	expect_t 1
	cmp/pz r1
	expect_t 0
	cmp/pl r2
	expect_t 1
	mov #-1, r0
	cmp/eq #-1, r0
	expect_t 1
	li r1, 0x12345678
	li r2, 0xab34cdef
	cmp/str r2, r1
	expect_t 1
	li r2, 0xab35cdef
	cmp/str r2, r1
	expect_t 0
	tst r1, r2
	expect_t 0
)" },
	{ "divide_steps", R"(
	! 32/16 unsigned division: 1000 / 7 = 142 remainder 6
	li r1, 1000
	li r2, 0x00070000     ! divisor in the high half
	div0u
	.rept 16
	div1 r2, r1
	.endr
	rotcl r1
	extu.w r1, r1
	expect r1, 142
	! DIV0S: Q from the dividend's sign, M from the divisor's, T = Q ^ M
	li r1, -1000
	mov #7, r2
	div0s r2, r1
	expect_t 1
	stc sr, r3
	li r4, 0x300
	and r4, r3
	expect r3, 0x100
	div0s r1, r1
	expect_t 0
	stc sr, r3
	and r4, r3
	expect r3, 0x300
)" },
	{ "multiply_accumulate", R"(
	mova data, r0
	mov r0, r5
	clrmac
	clrs
	mov r5, r1
	mov r5, r2
	mac.w @r1+, @r2+     ! 0x7fff * 0x7fff
	mac.w @r1+, @r2+     ! -2 * -2
	sts macl, r3
	sts mach, r4
	expect r3, 0x3fff0005
	expect r4, 0
	mov r5, r1
	add #8, r1
	mov r1, r2
	clrmac
	mac.l @r1+, @r2+     ! 0x10000 * 0x10000
	sts mach, r3
	sts macl, r4
	expect r3, 1
	expect r4, 0
	! saturating MAC.W: 0x7ffffff0 + 0x100 stops at 0x7fffffff
	li r1, 0x7ffffff0
	lds r1, macl
	mov #0x55, r1
	lds r1, mach
	sets
	mov r5, r1
	add #12, r1
	mov r1, r2
	mac.w @r1+, @r2+     ! 0x10 * 0x10
	sts macl, r3
	sts mach, r4
	expect r3, 0x7fffffff
	expect r4, 0x55
	! saturating MAC.L: a high word below -0x8000
	li r1, 0x7fff
	lds r1, mach
	mov #0, r1
	lds r1, macl
	mov r5, r1
	add #16, r1
	mov r5, r2
	add #20, r2
	mac.l @r1+, @r2+     ! -2^24 * 2^24: the high word comes to 0xffff7fff
	sts mach, r3
	sts macl, r4
	expect r3, 0x00008000
	expect r4, 0
	clrs
	mov #3, r1
	mov #-5, r2
	muls.w r1, r2
	sts macl, r3
	expect r3, 0xfffffff1
	dmuls.l r1, r2
	sts mach, r3
	expect r3, 0xffffffff
	dmulu.l r1, r2
	sts mach, r3
	expect r3, 2
	mul.l r1, r2
	sts macl, r3
	expect r3, 0xfffffff1
	bra after_data
	nop
	.align 2
data:	.word 0x7fff, 0xfffe, 0, 0
	.long 0x10000
	.word 0x10, 0
	.long 0xff000000, 0x01000000
after_data:
)" },
	{ "shifts", R"(
	li r1, 0x80000001
	li r2, 0xffffffe0      ! -32
	mov r1, r3
	shad r2, r3
	expect r3, 0xffffffff
	mov r1, r3
	shld r2, r3
	expect r3, 0
	mov #-1, r2
	mov r1, r3
	shad r2, r3
	expect r3, 0xc0000000
	mov r1, r3
	shld r2, r3
	expect r3, 0x40000000
	mov #4, r2
	mov r1, r3
	shad r2, r3
	expect r3, 0x00000010
	mov r1, r3
	rotcr r3
	expect_t 1
	mov r1, r3
	shar r3
	expect r3, 0xc0000000
	mov r1, r3
	shlr16 r3
	expect r3, 0x8000
	mov r1, r3
	rotl r3
	expect r3, 3
	dt r2
	expect r2, 3
	expect_t 0
)" },
	{ "tas_xtrct_swap", R"(
	mova cell, r0
	mov r0, r1
	tas.b @r1
	expect_t 1
	mov.b @r1, r2
	extu.b r2, r2
	expect r2, 0x80
	tas.b @r1
	expect_t 0
	li r3, 0x11223344
	li r4, 0x55667788
	xtrct r3, r4
	expect r4, 0x33445566
	swap.b r3, r5
	expect r5, 0x11224433
	swap.w r3, r5
	expect r5, 0x33441122
	bra 3f
	nop
	.align 2
cell:	.long 0
3:
)" },
	{ "delay_slots", R"(
	! the slot's PC-relative load is computed from the branch target
	bra 3f
	.word 0xd101           ! mov.l @(4,pc),r1: from (target + 2) & ~3, plus 4
	.align 2
3:	nop
	nop
	.long 0x600dcafe
	.long 0x600dcafe
	expect r1, 0x600dcafe
	mova 4f, r0
	mov r0, r9
	! a BSR in the slot of another branch links to the first target + 2
	bra 5f
	bsr 6f
	.align 2
5:	nop
	nop
6:	sts pr, r2
	li r0, 5b
	add #2, r0
	cmp/eq r0, r2
	add #1, r13
	bt 9f
	bra fail
	nop
9:
	! BT/S runs its slot
	mov #0, r3
	sett
	bt/s 7f
	mov #9, r3
	nop
7:	expect r3, 9
	! MOV.L R0,@-R0 stores the old R0; MOV.L @R1+,R1 does not increment
	mova 4f, r0
	add #4, r0
	mov r0, r4
	mov.l r0, @-r0
	mov.l @r0, r5
	cmp/eq r4, r5
	add #1, r13
	bt 9f
	bra fail
	nop
9:
	mov r0, r1
	mov.l @r1+, r1         ! the loaded value, not incremented
	cmp/eq r4, r1
	add #1, r13
	bt 9f
	bra fail
	nop
9:
	bra 8f
	nop
	.align 2
4:	.long 0, 0
8:
)" },
	{ "trapa", R"(
	li r1, handler - 0x100
	ldc r1, vbr
	mov.l tra_addr, r4
	trapa #0x20
	expect r7, 0x20          ! the handler copied TRA
	expect r6, 0x160         ! and EXPEVT
	expect r8, 0x40000000    ! SR.MD seen in the handler
	bra 9f
	nop
	.align 2
tra_addr:	.long 0xff000020
handler:
	mov.l @r4, r7
	mov.l @(4, r4), r6
	stc sr, r8
	mov #0x40, r9
	shll16 r9
	shll8 r9
	and r9, r8
	rte
	nop
9:
)" },
	{ "undefined_opcodes", R"(
	mov #1, r1
	.word 0x0000          ! nothing
	.word 0x0001          ! nothing
	.word 0x3009          ! nothing
	.word 0xfffd          ! reserved FPU opcode: nothing without the debugger
	.word 0x4180          ! selector bits only: executes as SHLL
	expect r1, 2
)" },
	{ "fpu_moves", R"(
	mova fdata, r0
	mov r0, r1
	li r2, 0x00100000     ! SZ = 1
	lds r2, fpscr
	fmov @r1, dr2         ! pair: FR2 from the low address
	flds fr2, fpul
	sts fpul, r3
	expect r3, 0x3ff00000
	flds fr3, fpul
	sts fpul, r3
	expect r3, 0
	mov r1, r5
	fmov @r5+, xd2
	mov r1, r6
	add #8, r6
	cmp/eq r6, r5
	add #1, r13
	bt 9f
	bra fail
	nop
9:
	fmov xd2, dr4
	flds fr4, fpul
	sts fpul, r3
	expect r3, 0x3ff00000
	add #16, r6
	fmov dr4, @-r6
	mov.l @r6, r3
	expect r3, 0x3ff00000
	fschg                 ! back to 32-bit moves
	sts fpscr, r3
	expect r3, 0
	fmov.s @r1, fr7
	flds fr7, fpul
	sts fpul, r3
	expect r3, 0x3ff00000
	! FTRC saturates: NaN and huge negative to 0x80000000, huge positive to 0x7fffffff
	li r2, 0x7fc00000
	lds r2, fpul
	fsts fpul, fr0
	ftrc fr0, fpul
	sts fpul, r3
	expect r3, 0x80000000
	li r2, 0x5f000000     ! 2^63
	lds r2, fpul
	fsts fpul, fr0
	ftrc fr0, fpul
	sts fpul, r3
	expect r3, 0x7fffffff
	li r2, 0xdf000000
	lds r2, fpul
	fsts fpul, fr0
	ftrc fr0, fpul
	sts fpul, r3
	expect r3, 0x80000000
	li r2, 0xc0700000     ! -3.75
	lds r2, fpul
	fsts fpul, fr0
	ftrc fr0, fpul
	sts fpul, r3
	expect r3, 0xfffffffd
	mov #-7, r2
	lds r2, fpul
	float fpul, fr1
	ftrc fr1, fpul
	sts fpul, r3
	expect r3, 0xfffffff9
	bra 3f
	nop
	.align 3
fdata:	.long 0x3ff00000, 0, 0, 0, 0, 0, 0, 0
3:
)" },
	// The core's own map: its two 4 KB RAMs (each mirrored every 4 KB over
	// its 32 MB, above the machine's RAM there), the store queues mirrored
	// to 0xE3FFFFFF, and the UTLB filled through its arrays by the program,
	// which a PREF with the MMU on then reads.
	{ "internal_map", R"(
	li r1, 0x1c000010
	li r2, 0x11223344
	mov.l r2, @r1
	li r3, 0x9c001010
	mov.l @r3, r4
	expect r4, 0x11223344
	li r1, 0x1e000010
	mov.l @r1, r4
	expect r4, 0
	li r2, 0x55667788
	mov.l r2, @r1
	li r3, 0x1ffff010
	mov.l @r3, r4
	expect r4, 0x55667788
	li r3, 0x1c000010
	mov.l @r3, r4
	expect r4, 0x11223344
	mov #0x10, r3
	mov.l @r3, r4
	expect r4, 0
	li r1, 0xff000010
	mov #1, r2
	mov.l r2, @r1
	li r1, 0xf6000300
	li r2, 0xe0100000
	mov.l r2, @r1
	li r1, 0xf7004300
	li r2, 0x0c100000
	mov.l r2, @r1
	li r1, 0xf6004300
	mov.l @r1, r4
	expect r4, 0xe0100000
	li r1, 0xf7000300
	mov.l @r1, r4
	expect r4, 0x0c100000
	li r1, 0xe0100020
	mov r1, r3
	mov #0xa0, r2
	extu.b r2, r2
	mov #8, r5
sqfill:	mov.l r2, @r3
	add #4, r3
	add #1, r2
	dt r5
	bf sqfill
	li r3, 0xe3ffffe0
	mov.l @r3, r4
	expect r4, 0xa0
	li r3, 0xe0000024
	mov.l @r3, r4
	expect r4, 0xa1
	pref @r1
	li r3, 0x0c100020
	mov.l @r3, r4
	expect r4, 0xa0
	add #28, r3
	mov.l @r3, r4
	expect r4, 0xa7
)" },
};

class sh4_group_test : public sh4_test, public ::testing::WithParamInterface<group_program>
{
};

TEST_P(sh4_group_test, runs_to_pass)
{
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_SH4, std::string(prologue) + GetParam().body + epilogue, CODE, program);
	load(CODE, program.bytes);
	s()->pc = CODE;
	s()->sr &= ~SH4_SR_BL;
	EXPECT_EQ(run_program(program), "pass");
}

INSTANTIATE_TEST_SUITE_P(groups, sh4_group_test, ::testing::ValuesIn(groups),
                         [](const ::testing::TestParamInfo<group_program> &i) { return std::string(i.param.name); });

/* ----- reset, routing and texts ----- */

TEST_F(sh4_test, reset_state)
{
	put32(4, 0x8c00f400);
	const sh4_config mode4 = { 1, 0, 0, 0, 0, 0, 0, 1, 0, 100000000 };
	sh4_configure_clocks(s(), &mode4);
	emu_timer *const rtc = s()->rtc_timer, *const dma3 = s()->dma[3].job.timer;
	device_call_reset(cpu);
	// The clocks and the timers survive a reset.
	EXPECT_EQ(s()->bus_clock_hz, 50000000u);
	EXPECT_EQ(s()->peripheral_clock_hz, 25000000u);
	EXPECT_EQ(s()->rtc_timer, rtc);
	EXPECT_EQ(s()->dma[3].job.timer, dma3);
	EXPECT_EQ(s()->pc, 0xA0000000u);
	EXPECT_EQ(s()->r[15], 0x8c00f400u);
	EXPECT_EQ(s()->sr, 0x700000F0u);
	EXPECT_EQ(s()->fpscr, 0x00040001u);
	EXPECT_EQ(s()->irl_level, 15);
	EXPECT_EQ(s()->onchip_regs[sh4_onchip_index(0xFFC8003C)], 9u);
	// TCOR and TCNT of every channel at all ones; the TCRs stay clear.
	for (uint32_t n = 0; n < 3; n++)
	{
		EXPECT_EQ(s()->onchip_regs[sh4_onchip_index(0xFFD80008 + 12 * n)], 0xFFFFFFFFu) << n;
		EXPECT_EQ(s()->onchip_regs[sh4_onchip_index(0xFFD8000C + 12 * n)], 0xFFFFFFFFu) << n;
		EXPECT_EQ(s()->onchip_regs[sh4_onchip_index(0xFFD80010 + 12 * n)], 0u) << n;
	}
	EXPECT_EQ(s()->exception_priority[23], 0x010F10E8);
}

void ftcsr_hook_stub(uint32_t) {}

TEST_F(sh4_test, capture_pin_and_ftcsr_hook)
{
	// The pin's level is recorded; a pulse leaves it clear; reset clears it.
	sh4_set_capture_input(cpu, 1);
	EXPECT_EQ(s()->capture_input, 1);
	sh4_set_capture_input(cpu, 3);
	EXPECT_EQ(s()->capture_input, 0);
	sh4_set_capture_input(cpu, 1);
	// The hook survives a reset.
	sh4_set_ftcsr_read_hook(cpu, ftcsr_hook_stub);
	device_call_reset(cpu);
	EXPECT_EQ(s()->capture_input, 0);
	EXPECT_EQ(s()->ftcsr_read_hook, &ftcsr_hook_stub);
}

TEST_F(sh4_test, data_routing)
{
	put32(4, 0xdeadbeef);
	for (uint32_t a : { 0x00000004u, 0x80000004u, 0xA0000004u, 0xC0000004u })
		EXPECT_EQ(sh4_read32(s(), a), 0xdeadbeefu) << std::hex << a;
	// On-chip: index and lane of a byte read.
	s()->onchip_regs[0x2008] = 0x12345678;
	EXPECT_EQ(sh4_read8(s(), 0xFF000023), 0x12u);
	EXPECT_EQ(sh4_read16(s(), 0xFF000022), 0x1234u);
	sh4_write8(s(), 0xFF000021, 0xAB);
	EXPECT_EQ(s()->onchip_regs[0x2008], 0x1234AB78u);
	// The store queues stay in P4, unfolded.
	sh4_write32(s(), 0xE0000020, 0x55aa55aa);
	EXPECT_EQ(sh4_read32(s(), 0xE0000020), 0x55aa55aau);
	EXPECT_NE(sh4_read32(s(), 0x00000020), 0x55aa55aau);
	// The UTLB arrays: entries every 256 bytes, repeating every 16 KB; the
	// data array from 0xF7000000; read back zero-extended.
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	memory_write_qword_64le(program, 0xF6000100, 0xFFFFFFFF12345000ull);
	EXPECT_EQ(s()->utlb_address[1], 0x12345000u);
	memory_write_dword_64le(program, 0xF6004100, 0x0C100000);
	EXPECT_EQ(s()->utlb_address[1], 0x0C100000u);
	memory_write_dword_64le(program, 0xF7000100, 0x0C200000);
	EXPECT_EQ(s()->utlb_data[1], 0x0C200000u);
	EXPECT_EQ(s()->utlb_address[1], 0x0C100000u);
	EXPECT_EQ(memory_read_qword_64le(program, 0xF6000100), 0x0C100000ull);
	EXPECT_EQ(memory_read_qword_64le(program, 0xF7FFC100), 0x0C200000ull);
}

TEST_F(sh4_test, register_texts_and_pc_answer)
{
	code({ 0xA001, 0x0009, 0x0009, 0x0009 });   // bra +2; nop
	execute(1);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + SH4_PC), CODE + 2);
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SH4_PC)), "PC  :00001006");
	s()->fr[0] = 0x3F800000;
	s()->fr[1] = 0x40000000;
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SH4_FR0)), "FR0  :3F800000 1.000000");
	s()->fpscr_pr = 1;
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SH4_FR0)), "FR0  :40000000 2.000000");
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SH4_R0_BK0)), "R0 BK 0  :00000000");
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SH4_R0 + 10)), "R10 :00000000");
	s()->sr = SH4_SR_MD | SH4_SR_T | 0x50;
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_FLAGS)), "MD " "         " "..5.T");
	// Setting SR through set-info exchanges no bank.
	s()->r[0] = 7;
	set_reg(SH4_SR, SH4_SR_RB | SH4_SR_BL);
	EXPECT_EQ(s()->r[0], 7u);
}

TEST_F(sh4_test, cycles_charged)
{
	struct row
	{
		uint16_t op;
		int32_t  cycles;
	};
	const row rows[] = {
		{ 0x0009, 1 },   // nop
		{ 0x0000, 1 },   // undefined
		{ 0xC320, 8 },   // trapa #0x20
		{ 0xCB01, 3 },   // or #1,r0
		{ 0xCF01, 1 },   // or.b #1,@(r0,gbr)
		{ 0x0017, 2 },   // mul.l
		{ 0x401B, 4 },   // tas.b @r0
	};
	for (const row &r : rows)
	{
		code({ r.op });
		s()->r[0] = 0x8000;
		EXPECT_EQ(execute(1), r.cycles) << std::hex << r.op;
	}
}

TEST_F(sh4_test, ldc_sr_from_memory_increments_new_bank)
{
	put32(0x8000, SH4_SR_RB | SH4_SR_MD | SH4_SR_BL);
	code({ 0x4007 });   // ldc.l @r0+,sr
	s()->sr = SH4_SR_MD | SH4_SR_BL;
	s()->r[0] = 0x8000;
	s()->r_bank[1][0] = 0x100;
	execute(1);
	EXPECT_EQ(s()->r[0], 0x104u);
	EXPECT_EQ(s()->r_bank[0][0], 0x8000u);
}

TEST_F(sh4_test, store_queue_flush)
{
	for (uint32_t i = 0; i < 8; i++)
		sh4_write32(s(), 0xE0000020 + 4 * i, 0x1000 + i);
	s()->onchip_regs[sh4_onchip_index(0xFF00003C)] = 0x0C;   // QACR1
	code({ 0x0183, 0x0283 });   // pref @r1; pref @r2
	s()->r[1] = 0xE0000020;
	s()->r[2] = 0x00008000;     // ordinary RAM: nothing
	put32(0x8000, 0x77);
	execute(2);
	for (uint32_t i = 0; i < 8; i++)
		EXPECT_EQ(sh4_read32(s(), 0x0C000020 + 4 * i), 0x1000 + i);
	EXPECT_EQ(get32(0x8000), 0x77u);
}

TEST_F(sh4_test, mmu_notice_once)
{
	testing::internal::CaptureStdout();
	sh4_write32(s(), 0xFF000010, 1);
	sh4_write32(s(), 0xFF000010, 1);
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(s()->mmu_on, 1);
	EXPECT_EQ(out.find("SH4 MMU Enabled"), 0u);
	EXPECT_EQ(out.find("SH4 MMU Enabled", 1), std::string::npos);
	sh4_write32(s(), 0xFF000010, 0);
	EXPECT_EQ(s()->mmu_on, 0);
}

TEST_F(sh4_test, save_state_covers_the_whole_core)
{
	const std::vector<std::string> keys = cputest_state_keys(machine);
	auto has = [&keys](const std::string &part) {
		for (const std::string &k : keys)
			if (k.find(part) != std::string::npos)
				return true;
		return false;
	};
	for (const char *item : { "sh4->pc", "sh4->fpscr", "sh4->exception_requesting", "sh4->r_bank", "sh4->delay_slot_pc",
	                          "sh4->sleep_state", "sh4->irl_state", "sh4->nmi_state", "sh4->utlb_address",
	                          "sh4->utlb_data", "sh4->onchip_regs", "sh4->dma_left", "sh4->dma_source", "sh4->refresh_base",
	                          "devjob/maincpu:dma0/" })
		EXPECT_TRUE(has(item)) << item;
}

// R0-R14, FR0-FR15 and XF0-XF15 are saved under a key each, the index
// right-aligned in two characters.
TEST_F(sh4_test, save_state_keys_of_the_register_files)
{
	for (const char *key : { "sh4->r[ 0]:4x1", "sh4->r[ 9]:4x1", "sh4->r[14]:4x1", "sh4->r[15]:4x1", "sh4->fr[ 0]:4x1",
	                         "sh4->fr[15]:4x1", "sh4->xf[ 0]:4x1", "sh4->xf[15]:4x1" })
		EXPECT_TRUE(cputest_has_state_key(machine, key)) << key;
	for (const char *key : { "sh4->r[ 0]:4x15", "sh4->fr:4x16", "sh4->xf:4x16" })
		EXPECT_FALSE(cputest_has_state_key(machine, key)) << key;
}

/* ----- exceptions and interrupts ----- */

constexpr uint32_t IPRA = 0xFFD00004, IPRC = 0xFFD0000C, ICR = 0xFFD00000, INTEVT = 0xFF000028;

TEST_F(sh4_test, ipr_levels_and_priorities)
{
	struct row
	{
		uint32_t reg, value;
		int      source;
		int      level;
	};
	const row rows[] = {
		{ IPRA, 0xA000, 56, 10 }, { IPRA, 0x0300, 57, 3 }, { IPRA, 0x0050, 59, 5 }, { IPRA, 0x0007, 62, 7 },
		{ 0xFFD00008, 0x0900, 73, 9 }, { IPRC, 0x0400, 53, 4 }, { IPRC, 0x0002, 43, 2 },
	};
	for (const row &r : rows)
	{
		sh4_write32(s(), r.reg, r.value);
		EXPECT_EQ(s()->exception_priority[r.source], int32_t(0x000D0000 | (r.level << 8) | (255 - r.source)))
			<< r.source;
	}
}

TEST_F(sh4_test, interrupt_acceptance)
{
	sh4_write32(s(), IPRA, 0x8800);   // TUNI0 and TUNI1 at level 8
	s()->sr = SH4_SR_MD | SH4_SR_BL;  // IMASK 0, blocked
	s()->vbr = 0x4000;
	sh4_request_exception(s(), 57);
	sh4_request_exception(s(), 56);
	EXPECT_EQ(s()->check_irq, 0u);    // BL holds it back
	code({ 0x400E, 0x0009, 0x0009 }); // ldc r0,sr
	s()->r[0] = SH4_SR_MD;
	s()->r[5] = 0x55;
	execute(1);
	EXPECT_EQ(s()->pc, 0x4600u);
	EXPECT_EQ(s()->spc, CODE + 2);
	EXPECT_EQ(s()->ssr, SH4_SR_MD);
	EXPECT_EQ(sh4_read32(s(), INTEVT), 0x400u);   // the lower index first
	EXPECT_EQ(s()->sr & (SH4_SR_RB | SH4_SR_BL | SH4_SR_MD), SH4_SR_RB | SH4_SR_BL | SH4_SR_MD);
	EXPECT_EQ(s()->r_bank[0][5], 0x55u);          // bank 0 saved on the switch
	EXPECT_EQ(s()->exception_requesting[56], 1u); // stays until its device withdraws it
}

TEST_F(sh4_test, interrupt_waits_for_delay_slot)
{
	sh4_write32(s(), IPRA, 0x8000);
	s()->vbr = 0x4000;
	code({ 0xA003, 0x0009 });   // bra CODE + 10; nop
	s()->sr = SH4_SR_MD;
	s()->sr |= SH4_SR_BL;
	sh4_request_exception(s(), 56);   // held by BL
	s()->sr &= ~SH4_SR_BL;
	sh4_recompute_check_irq(s());
	ASSERT_EQ(s()->check_irq, 1u);
	execute(1);                  // BRA: no scan before its slot
	EXPECT_NE(s()->delay_slot_pc, 0u);
	EXPECT_EQ(s()->pc, CODE + 10);
	execute(1);                  // the slot, then the interrupt
	EXPECT_EQ(s()->pc, 0x4600u);
	EXPECT_EQ(s()->spc, CODE + 10);
}

TEST_F(sh4_test, nmi_cases)
{
	s()->vbr = 0x4000;
	s()->sr = SH4_SR_MD | SH4_SR_BL;
	code({ 0x0009, 0x0009, 0x0009 });
	// Falling-edge mode: raising the line requests it, sets NMIL.
	sh4_set_irq_line(s(), NMI_LINE, 1);
	EXPECT_EQ(s()->exception_requesting[23], 1u);
	EXPECT_NE(sh4_read32(s(), ICR) & 0x8000, 0u);
	EXPECT_EQ(s()->pc, CODE) << "BL set, NMIB clear: held";
	sh4_set_irq_line(s(), NMI_LINE, 0);
	EXPECT_EQ(sh4_read32(s(), ICR) & 0x8000, 0u);
	// With NMIB set it is taken at once and NMIB cleared.
	sh4_write32(s(), ICR, 0x200);
	execute(1);
	EXPECT_EQ(s()->pc, 0x4600u);
	EXPECT_EQ(sh4_read32(s(), INTEVT), 0x1C0u);
	EXPECT_EQ(sh4_read32(s(), ICR) & 0x200, 0u);
	EXPECT_EQ(s()->exception_requesting[23], 0u);
	ASSERT_FALSE(acks().empty());
	EXPECT_EQ(acks().back().line, NMI_LINE);
}

TEST_F(sh4_test, irl_encoded_and_independent)
{
	s()->vbr = 0x4000;
	s()->sr = SH4_SR_MD | SH4_SR_BL;
	// Encoded level 9: source 33, code 0x320, level 6.
	s()->irl_level = 9;
	sh4_set_irq_line(s(), SH4_IRLn, 1);
	EXPECT_EQ(s()->exception_requesting[33], 1u);
	EXPECT_EQ((s()->exception_priority[33] >> 8) & 0xFF, 6);
	s()->irl_level = 15;
	sh4_set_irq_line(s(), SH4_IRLn, 0);
	EXPECT_EQ(s()->exception_requesting[33], 0u);
	EXPECT_EQ(s()->pending_count, 0);
	// Independent mode: line 2 requests source 41 (code 0x300, level 7).
	sh4_write32(s(), ICR, 0x80);
	code({ 0x0009, 0x0009 });
	s()->sr = SH4_SR_MD;
	sh4_set_irq_line(s(), 2, 1);
	EXPECT_EQ(s()->pc, 0x4600u);
	EXPECT_EQ(sh4_read32(s(), INTEVT), 0x300u);
	ASSERT_FALSE(acks().empty());
	EXPECT_EQ(acks().back().line, 2);
}

TEST_F(sh4_test, sleep_woken_by_interrupt)
{
	sh4_write32(s(), IPRA, 0x8000);
	s()->vbr = 0x4000;
	put16(0x4600, 0x002B);   // rte
	put16(0x4602, 0x0009);
	code({ 0x001B, 0x0009 }); // sleep; nop
	s()->sr = SH4_SR_MD;
	execute(10);
	EXPECT_EQ(s()->pc, CODE);
	EXPECT_EQ(s()->sleep_state, 1);
	sh4_request_exception(s(), 56);
	execute(1);
	EXPECT_EQ(s()->sleep_state, 2);
	EXPECT_EQ(s()->spc, CODE);
	sh4_withdraw_exception(s(), 56);
	execute(4);   // rte (2 cycles), its slot, then SLEEP falls through
	EXPECT_EQ(s()->sleep_state, 0);
	EXPECT_EQ(s()->pc, CODE + 2);
}

std::vector<uint32_t> hooked_pcs;
int record_hooked_pc(running_device *, offs_t pc)
{
	hooked_pcs.push_back(pc);
	return 0;
}

// A SLEEP woken by a timer underflow 1,600 cycles on: SLEEP runs again and
// again at 3 cycles a pass, each pass seen by the debugger's hook, and the
// handler comes when the timer has just reloaded. Without the hook the
// passes are charged at once, to the same cycle totals.
TEST_F(sh4_test, sleep_repeats_until_a_timer_interrupt)
{
	const std::string source = R"(
	.text
	.little
start:	mov.l srv, r0
	ldc r0, sr             ! privileged, BL clear, IMASK 0
	mov.l vbrv, r0
	ldc r0, vbr
	mov.l ipra, r1
	mov.l lvl, r0
	mov.w r0, @r1          ! TUNI0 at level 3
	mov.l tmu, r1
	mov.l reload, r0
	mov.l r0, @(4,r1)      ! TCOR0
	mov #99, r0
	mov.l r0, @(8,r1)      ! TCNT0: 100 ticks of 16 cycles
	mov #0x20, r0
	mov.l r0, @(12,r1)     ! TCR0: UNIE, peripheral clock / 4
	mov #1, r0
	mov.l r0, @r1          ! TSTR: channel 0 runs
asleep:	sleep
	nop                    ! the hook names a delay slot by the address before its branch
woken:	bra woken
	nop
	.align 2
srv:	.long 0x40000000
vbrv:	.long 0x1000
ipra:	.long 0xFFD00004
lvl:	.long 0x3000
tmu:	.long 0xFFD80004
reload:	.long 500
	.org 0x600
handler:
	mov.l tmu2, r1
	mov.l @(8,r1), r0      ! TCNT0 just after the reload
	mov.l res, r2
	mov.l r0, @r2
	mov #0x20, r0
	mov.l r0, @(12,r1)     ! UNF cleared: the request goes
	rte
	nop
	.align 2
tmu2:	.long 0xFFD80004
res:	.long 0xA000
)";
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_SH4, source, CODE, program);
	const uint32_t asleep = program.labels.at("asleep") & 0xFFFF, handler = program.labels.at("handler") & 0xFFFF;
	auto count = [](uint32_t pc) { return std::count(hooked_pcs.begin(), hooked_pcs.end(), pc); };
	uint64_t totals[2][2];   // cycles run by 1,500 and by 2,000, without and with the hook
	for (const bool hook : { false, true })
	{
		SCOPED_TRACE(hook);
		reboot();
		load(CODE, program.bytes);
		put32(0xA000, 0xFFFFFFFF);
		s()->pc = CODE;
		hooked_pcs.clear();
		if (hook)
			debug_every_instruction(record_hooked_pc);

		run_scheduler(1500);
		totals[hook][0] = cpu_cycles_total(cpu);
		EXPECT_EQ(get32(0xA000), 0xFFFFFFFFu) << "no interrupt yet";
		EXPECT_EQ(s()->sleep_state, 1);
		if (hook)
		{
			EXPECT_GT(count(asleep), 400) << "every pass of SLEEP is seen";
		}

		run_scheduler(500);
		totals[hook][1] = cpu_cycles_total(cpu);
		EXPECT_NEAR(double(get32(0xA000)), 500.0, 1.0) << "taken as the timer reloaded";
		EXPECT_EQ(s()->sleep_state, 0);
		EXPECT_EQ(s()->pc & 0xFFFF, program.labels.at("woken") & 0xFFFF);
		if (hook)
		{
			EXPECT_EQ(count(handler), 1);
		}
	}
	EXPECT_EQ(totals[0][0], totals[1][0]);
	EXPECT_EQ(totals[0][1], totals[1][1]);
}

TEST_F(sh4_test, dma_end_withdrawn_on_acceptance)
{
	sh4_write32(s(), IPRC, 0x0500);
	s()->vbr = 0x4000;
	code({ 0x0009 });
	s()->sr = SH4_SR_MD;
	sh4_request_exception(s(), SH4_INTC_DMTE0 + 2);
	execute(1);
	EXPECT_EQ(sh4_read32(s(), INTEVT), 0x680u);
	EXPECT_EQ(s()->exception_requesting[SH4_INTC_DMTE0 + 2], 0u);
}

/* ----- timer unit ----- */

constexpr uint32_t TSTR = 0xFFD80004;
constexpr uint32_t tcor(int n) { return 0xFFD80008 + 12 * n; }
constexpr uint32_t tcnt(int n) { return 0xFFD8000C + 12 * n; }
constexpr uint32_t tcr(int n) { return 0xFFD80010 + 12 * n; }

// The count of a running channel comes from its timer's time left: with no
// time gone it reads back as written, for every prescaler.
TEST_F(sh4_test, tmu_count_from_time_left)
{
	for (uint32_t tpsc = 0; tpsc < 5; tpsc++)
		for (int n = 0; n < 3; n++)
		{
			sh4_write32(s(), TSTR, 0);
			sh4_write32(s(), tcr(n), tpsc);
			sh4_write32(s(), tcnt(n), 12345 + n);
			sh4_write32(s(), TSTR, 1u << n);
			const uint32_t v = sh4_read32(s(), tcnt(n));
			EXPECT_NEAR(double(v), 12345.0 + n, 1.0) << "tpsc " << tpsc << " channel " << n;
			sh4_write32(s(), TSTR, 0);   // stopped: the stored count
			EXPECT_NEAR(double(sh4_read32(s(), tcnt(n))), 12345.0 + n, 1.0);
		}
}

TEST_F(sh4_test, tmu_flag_write_withdraws_underflow_interrupt)
{
	struct row
	{
		uint32_t tcr;
		bool     kept;
	};
	const row rows[] = { { 0x120, true }, { 0x020, false }, { 0x100, false }, { 0x000, false } };
	for (const row &r : rows)
	{
		sh4_request_exception(s(), SH4_INTC_TUNI0 + 1);
		sh4_write32(s(), tcr(1), r.tcr);
		EXPECT_EQ(s()->exception_requesting[SH4_INTC_TUNI0 + 1] != 0, r.kept) << std::hex << r.tcr;
	}
}

// 50 MHz peripheral clock: TPSC 0 counts every 16 CPU cycles (200 MHz), so
// TCNT = 99 underflows after 1600 cycles (8 us).
TEST_F(sh4_test, tmu_underflow_reloads_and_interrupts)
{
	sh4_write32(s(), tcor(0), 500);
	sh4_write32(s(), tcnt(0), 99);
	sh4_write32(s(), tcr(0), 0x20);   // UNIE
	sh4_write32(s(), TSTR, 1);
	run_cycles(800);
	EXPECT_NEAR(double(sh4_read32(s(), tcnt(0))), 49.0, 1.0);
	EXPECT_FALSE(requested(SH4_INTC_TUNI0));
	run_cycles(808);
	EXPECT_EQ(sh4_read32(s(), tcr(0)), 0x120u);
	EXPECT_NEAR(double(sh4_read32(s(), tcnt(0))), 499.0, 1.0);
	EXPECT_TRUE(requested(SH4_INTC_TUNI0));

	// Stopped, the count stays; started again, it goes on from there.
	sh4_write32(s(), TSTR, 0);
	const uint32_t frozen = sh4_read32(s(), tcnt(0));
	run_cycles(4000);
	EXPECT_EQ(sh4_read32(s(), tcnt(0)), frozen);
	sh4_write32(s(), TSTR, 1);
	run_cycles(160);
	EXPECT_NEAR(double(sh4_read32(s(), tcnt(0))), double(frozen) - 10, 1.0);
}

// Every prescaler, on channels 1 and 2 without UNIE: UNF only after
// (count + 1) x prescaler peripheral ticks, and no interrupt.
TEST_F(sh4_test, tmu_underflow_time_per_prescaler)
{
	const uint32_t prescaler[5] = { 4, 16, 64, 256, 1024 };
	for (int n = 1; n <= 2; n++)
		for (uint32_t tpsc = 0; tpsc < 5; tpsc++)
		{
			sh4_write32(s(), TSTR, 0);
			sh4_write32(s(), tcr(n), tpsc);
			sh4_write32(s(), tcnt(n), 9);
			sh4_write32(s(), TSTR, 1u << n);
			const uint64_t cycles = 10 * prescaler[tpsc] * 4;
			run_cycles(cycles - 8);
			EXPECT_EQ(sh4_read32(s(), tcr(n)) & 0x100, 0u) << n << " " << tpsc;
			run_cycles(16);
			EXPECT_EQ(sh4_read32(s(), tcr(n)) & 0x100, 0x100u) << n << " " << tpsc;
			EXPECT_FALSE(requested(SH4_INTC_TUNI0 + n));
		}
}

/* ----- DMA controller ----- */

constexpr uint32_t sar(int n) { return 0xFFA00000 + 16 * n; }
constexpr uint32_t dar(int n) { return 0xFFA00004 + 16 * n; }
constexpr uint32_t dmatcr(int n) { return 0xFFA00008 + 16 * n; }
constexpr uint32_t chcr(int n) { return 0xFFA0000C + 16 * n; }
constexpr uint32_t DMAOR = 0xFFA00040;

// CHCR: DM 15-14, SM 13-12, RS 11-8, TS 6-4, IE 2, TE 1, DE 0.
constexpr uint32_t chcr_of(uint32_t dm, uint32_t sm, uint32_t rs, uint32_t ts)
{
	return dm << 14 | sm << 12 | rs << 8 | ts << 4 | 0x4 | 0x1;
}

TEST_F(sh4_test, dma_channel_transfers)
{
	struct row
	{
		const char *name;
		uint32_t    chcr, count, src, dst;
		// The bytes expected at 0x9000-0x903F, as offsets into the source
		// pattern (-1: untouched).
		std::vector<int> bytes;
		bool        ends;   // TE and DMTE after 2 x count + 1 cycles
	};
	std::vector<int> none(64, -1);
	auto copy = [](int from, int n, int skip = 0) {
		std::vector<int> v(64, -1);
		for (int i = 0; i < n; i++)
			v[skip + i] = from + i;
		return v;
	};
	std::vector<int> down(64, -1);   // 2-byte units going down from 0x9010
	for (int i = 0; i < 3; i++)
	{
		down[0x0E - 2 * i] = 0x1E - 2 * i;
		down[0x0F - 2 * i] = 0x1F - 2 * i;
	}
	const row rows[] = {
		{ "4-byte units up", chcr_of(1, 1, 4, 3), 4, 0x8000, 0x9000, copy(0, 16), true },
		{ "bytes to a fixed address", chcr_of(0, 1, 5, 1), 3, 0x8000, 0x9000, copy(2, 1), true },
		{ "2-byte units down", chcr_of(2, 2, 6, 2), 3, 0x8020, 0x9010, down, true },
		{ "32-byte unit", chcr_of(1, 1, 4, 4), 1, 0x8000, 0x9000, copy(0, 32), true },
		{ "8-byte unit, addresses aligned down", chcr_of(1, 1, 4, 0), 1, 0xA0008004, 0x9003, copy(0, 8), true },
		{ "unit size 0 copies nothing", chcr_of(1, 1, 4, 5), 4, 0x8000, 0x9000, none, true },
		{ "external request never starts", chcr_of(1, 1, 2, 3), 4, 0x8000, 0x9000, none, false },
		{ "bad increment mode", chcr_of(1, 3, 4, 3), 4, 0x8000, 0x9000, none, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		reboot();
		for (uint32_t i = 0; i < 64; i++)
		{
			poke(0x8000 + i, uint8_t(i));
			poke(0x9000 + i, 0xEE);
		}
		sh4_write32(s(), IPRC, 0x0500);
		sh4_write32(s(), DMAOR, 1);
		sh4_write32(s(), sar(1), r.src);
		sh4_write32(s(), dar(1), r.dst);
		sh4_write32(s(), dmatcr(1), r.count);
		sh4_write32(s(), chcr(1), r.chcr);
		for (int i = 0; i < 64; i++)
			EXPECT_EQ(peek(0x9000 + i), r.bytes[i] < 0 ? 0xEE : r.bytes[i]) << "byte " << i;
		// The channel registers keep their values until the end.
		EXPECT_EQ(sh4_read32(s(), dmatcr(1)), r.count);
		EXPECT_EQ(sh4_dma_busy(s(), 1), r.ends);
		run_cycles(2 * r.count);
		EXPECT_EQ(sh4_read32(s(), chcr(1)) & 2, 0u);
		run_cycles(3);
		EXPECT_EQ((sh4_read32(s(), chcr(1)) & 2) != 0, r.ends);
		EXPECT_EQ(requested(SH4_INTC_DMTE0 + 1), r.ends);
		EXPECT_EQ(sh4_read32(s(), dmatcr(1)), r.ends ? 0u : r.count);
		EXPECT_FALSE(sh4_dma_busy(s(), 1));
	}
	EXPECT_TRUE(logged_text("SH4: DMA: bad increment values (1, 3, 4, 7435)\n"));
}

TEST_F(sh4_test, dma_cancel_and_clear_only_flags)
{
	struct row
	{
		const char *name;
		bool        nmi;
		const char *text;
	};
	const row rows[] = {
		{ "NMI", true, "SH4: DMA 0 cancelled due to NMI but all data transferred" },
		{ "DE cleared", false, "SH4: DMA 0 cancelled in-flight but all data transferred" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		reboot();
		sh4_write32(s(), DMAOR, 1);
		sh4_write32(s(), dmatcr(0), 100);
		sh4_write32(s(), chcr(0), chcr_of(1, 1, 4, 3));
		ASSERT_TRUE(sh4_dma_busy(s(), 0));
		if (r.nmi)
			set_line(NMI_LINE, ASSERT_LINE);
		else
			sh4_write32(s(), chcr(0), chcr_of(1, 1, 4, 3) & ~1u);
		EXPECT_FALSE(sh4_dma_busy(s(), 0));
		EXPECT_TRUE(logged_text(r.text));
		run_cycles(400);
		EXPECT_EQ(sh4_read32(s(), chcr(0)) & 2, 0u);   // no end
		EXPECT_EQ(sh4_read32(s(), DMAOR), r.nmi ? 3u : 1u);
	}
	// NMIF and AE: writing 1 keeps them as they were, 0 clears them.
	s()->onchip_regs[sh4_onchip_index(DMAOR)] = 0;
	sh4_write32(s(), DMAOR, 7);
	EXPECT_EQ(sh4_read32(s(), DMAOR), 1u);
	s()->onchip_regs[sh4_onchip_index(DMAOR)] = 7;
	sh4_write32(s(), DMAOR, 7);
	EXPECT_EQ(sh4_read32(s(), DMAOR), 7u);
	sh4_write32(s(), DMAOR, 1);
	EXPECT_EQ(sh4_read32(s(), DMAOR), 1u);
}

// Guest code sets up a peripheral with its interrupt and waits; the handler
// at VBR + 0x600 stores INTEVT and the word at the address in R8 (the unit's
// flag register), then stops at "done".
struct guest_interrupt
{
	const char *name;
	const char *setup;
	uint32_t    intevt, flags;
};

const guest_interrupt guest_interrupts[] = {
	{ "dma_end", R"(
	mov.l iprc, r1
	mov.l lvl, r0
	mov.w r0, @r1          ! DMTE at level 5
	mov.l sar0, r1
	mov.l src, r0
	mov.l r0, @r1
	mov.l dst, r0
	mov.l r0, @(4,r1)
	mov #4, r0
	mov.l r0, @(8,r1)      ! four long words
	mov.l dmaor, r2
	mov #1, r0
	mov.l r0, @r2          ! DME
	mov r1, r8
	add #12, r8
	mov.l chcrv, r0
	mov.l r0, @r8          ! DM/SM up, auto request, 4-byte units, IE, DE
	bra wait
	nop
	.align 2
iprc:	.long 0xFFD0000C
lvl:	.long 0x0500
sar0:	.long 0xFFA00000
src:	.long 0x8000
dst:	.long 0x9000
dmaor:	.long 0xFFA00040
chcrv:	.long 0x5435
)", 0x640, 0x5437 },
	{ "timer_underflow", R"(
	mov.l ipra, r1
	mov.l lvl, r0
	mov.w r0, @r1          ! TUNI0 at level 3
	mov.l tmu, r1
	mov #20, r0
	mov.l r0, @(4,r1)      ! TCOR0
	mov.l r0, @(8,r1)      ! TCNT0
	mov r1, r8
	add #12, r8
	mov #0x20, r0
	mov.l r0, @r8          ! TCR0: UNIE, peripheral clock / 4
	mov #1, r0
	mov.l r0, @r1          ! TSTR: channel 0 runs
	bra wait
	nop
	.align 2
ipra:	.long 0xFFD00004
lvl:	.long 0x3000
tmu:	.long 0xFFD80004
)", 0x400, 0x120 },
};

class sh4_guest_interrupt_test : public sh4_test, public ::testing::WithParamInterface<guest_interrupt>
{
};

TEST_P(sh4_guest_interrupt_test, handler_sees_the_source)
{
	const std::string source = std::string(R"(
	.text
	.little
start:	mov.l srv, r0
	ldc r0, sr             ! privileged, bank 0, BL clear, IMASK 0
	mov.l vbrv, r0
	ldc r0, vbr
	bra setup
	nop
	.align 2
srv:	.long 0x40000000
vbrv:	.long 0x2000
wait:	bra wait
	nop
setup:)") + GetParam().setup + R"(
	.org 0x1600
handler:
	mov.l intevt, r1
	mov.l @r1, r0
	mov.l res, r2
	mov.l r0, @r2
	mov.l @r8, r0
	mov.l r0, @(4,r2)
done:	bra done
	nop
	.align 2
intevt:	.long 0xFF000028
res:	.long 0xA000
)";
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_SH4, source, CODE, program);
	load(CODE, program.bytes);
	for (uint32_t i = 0; i < 16; i++)
		poke(0x8000 + i, uint8_t(0xA0 + i));
	s()->pc = CODE;
	run_scheduler(2000);
	EXPECT_EQ(get32(0xA000), GetParam().intevt);
	EXPECT_EQ(get32(0xA004), GetParam().flags);
	EXPECT_EQ(s()->pc & 0xFFFF, program.labels.at("done") & 0xFFFF);
	if (GetParam().intevt == 0x640)
	{
		EXPECT_EQ(get32(0x9000), 0xA3A2A1A0u);
		EXPECT_EQ(get32(0x900C), 0xAFAEADACu);
		EXPECT_FALSE(requested(SH4_INTC_DMTE0));   // withdrawn on acceptance
	}
}

INSTANTIATE_TEST_SUITE_P(sources, sh4_guest_interrupt_test, ::testing::ValuesIn(guest_interrupts),
                         [](const ::testing::TestParamInfo<guest_interrupt> &i) { return std::string(i.param.name); });

TEST_F(sh4_test, dma_data_transfer_direct)
{
	for (uint32_t i = 0; i < 64; i++)
		poke(0x8000 + i, uint8_t(i + 1));
	uint64_t buf[8] = {};
	// Channel -1 (as systems pass for direct transfers) is never busy.
	sh4_ddt_request q = { 0x8000, 3, 4, 0, buf, 0, -1, -1 };
	sh4_dma_data_transfer(cpu, &q);
	uint32_t words[3];
	std::memcpy(words, buf, sizeof(words));
	EXPECT_EQ(words[0], 0x04030201u);
	EXPECT_EQ(words[2], 0x0C0B0A09u);
	EXPECT_EQ(q.source, 0x800Cu);

	sh4_ddt_request w = { 0, 1, 32, 0xA000, buf, 1, -1, -1 };
	buf[3] = 0x1122334455667788ull;
	sh4_dma_data_transfer(cpu, &w);
	EXPECT_EQ(get32(0xA018), 0x55667788u);
	EXPECT_EQ(get32(0xA01C), 0x11223344u);
	EXPECT_EQ(w.destination, 0xA020u);

	sh4_ddt_request odd = { 0x8000, 1, 2, 0xA000, buf, 1, -1, -1 };   // other sizes: nothing
	sh4_dma_data_transfer(cpu, &odd);
	EXPECT_EQ(odd.destination, 0xA000u);
}

TEST_F(sh4_test, dma_data_transfer_through_channel_registers)
{
	for (uint32_t i = 0; i < 16; i++)
		poke(0x8000 + i, uint8_t(0x40 + i));
	sh4_write32(s(), sar(2), 0x8000);
	sh4_write32(s(), dmatcr(2), 4);
	sh4_write32(s(), chcr(2), 0x1030);   // 4-byte units, SM up, DM fixed, not enabled
	// Mode 25: source from SAR2, DAR2 from the request, DM forced to 1.
	sh4_ddt_request q = { 0, 16, 1, 0x9000, nullptr, 0, 2, 25 };
	sh4_dma_data_transfer(cpu, &q);
	EXPECT_EQ(sh4_read32(s(), dar(2)), 0x9000u);
	EXPECT_EQ(get32(0x9000), 0x43424140u);
	EXPECT_EQ(get32(0x900C), 0x4F4E4D4Cu);
	EXPECT_EQ(q.source, 0x8010u);
	EXPECT_EQ(q.destination, 0x9010u);
	// The channel is taken for the transfer's 2 x 4 + 1 cycles, then free,
	// with no TE and the registers as they were.
	EXPECT_TRUE(sh4_dma_busy(s(), 2));
	run_cycles(10);
	EXPECT_FALSE(sh4_dma_busy(s(), 2));
	EXPECT_EQ(sh4_read32(s(), chcr(2)), 0x1030u);
	EXPECT_EQ(sh4_read32(s(), dmatcr(2)), 4u);
	EXPECT_FALSE(requested(SH4_INTC_DMTE0 + 2));

	// A size that disagrees with DMATCR x unit moves nothing.
	sh4_ddt_request bad = { 0, 15, 1, 0xA000, nullptr, 0, 2, 25 };
	sh4_dma_data_transfer(cpu, &bad);
	EXPECT_EQ(get32(0xA000), 0u);
	// A busy channel takes no request.
	sh4_write32(s(), DMAOR, 1);
	sh4_write32(s(), sar(2), 0x10000);
	sh4_write32(s(), dar(2), 0x20000);
	sh4_write32(s(), dmatcr(2), 16);
	sh4_write32(s(), chcr(2), chcr_of(1, 1, 4, 3));
	ASSERT_TRUE(sh4_dma_busy(s(), 2));
	sh4_ddt_request busy = { 0, 16, 1, 0xA000, nullptr, 0, 2, 25 };
	sh4_dma_data_transfer(cpu, &busy);
	EXPECT_EQ(get32(0xA000), 0u);
}

// A transfer of 0x1000000 32-byte units (DMATCR 0: 512 MB through the
// mirrored RAM) runs on emulated time: 32,768 units a slice, the first at
// the start, each next one when the time of the one before has passed, and
// TE with DMTE after 2 x 0x1000000 + 1 cycles; DE cleared drops the rest,
// and a restart waits for the time already charged.
TEST_F(sh4_test, dma_longest_transfer_runs_on_emulated_time)
{
	constexpr uint32_t UNITS = 0x1000000, SLICE = 32768;
	sh4_write32(s(), IPRC, 0x0500);
	sh4_write32(s(), DMAOR, 1);
	sh4_write32(s(), sar(0), 0x10000);
	sh4_write32(s(), dar(0), 0x90000);
	sh4_write32(s(), dmatcr(0), 0);
	sh4_write32(s(), chcr(0), chcr_of(1, 1, 4, 4));
	EXPECT_EQ(s()->dma_left[0], UNITS - SLICE);
	EXPECT_EQ(s()->dma_source[0], 0x10000u + 32 * SLICE);
	run_cycles(2 * SLICE * 3 + 10);
	EXPECT_EQ(s()->dma_left[0], UNITS - 4 * SLICE);
	EXPECT_TRUE(sh4_dma_busy(s(), 0));
	EXPECT_EQ(sh4_read32(s(), chcr(0)) & 2, 0u);
	// the rest, and its end on the cycle
	run_cycles(2 * uint64_t(UNITS) + 1 - (2 * SLICE * 3 + 10) - 20);
	EXPECT_EQ(sh4_read32(s(), chcr(0)) & 2, 0u);
	EXPECT_EQ(s()->dma_left[0], 0u);
	run_cycles(20);
	EXPECT_EQ(sh4_read32(s(), chcr(0)) & 2, 2u);
	EXPECT_TRUE(requested(SH4_INTC_DMTE0));
	EXPECT_FALSE(sh4_dma_busy(s(), 0));

	// Started and cancelled a thousand times: each start waits for the time
	// charged before it, so the work done is what the cycles allow.
	sh4_write32(s(), chcr(0), 0);
	for (int i = 0; i < 1000; i++)
	{
		sh4_write32(s(), chcr(0), chcr_of(1, 1, 4, 4));
		sh4_write32(s(), chcr(0), 0);
	}
	EXPECT_TRUE(logged_text("SH4: DMA 0 cancelled with 16744448 units not transferred\n"));
	sh4_write32(s(), chcr(0), chcr_of(1, 1, 4, 4));
	const uint32_t left = s()->dma_left[0];
	EXPECT_EQ(left, UNITS) << "the restart waits for the slice charged";
	run_cycles(2 * SLICE * 10);
	EXPECT_GE(left - s()->dma_left[0], 9 * SLICE);
	EXPECT_LE(left - s()->dma_left[0], 11 * SLICE);
}

/* ----- refresh counter ----- */

constexpr uint32_t MCR = 0xFF800014, RTCSR = 0xFF80001C, RTCNT = 0xFF800020, RTCOR = 0xFF800024,
                   RFCR = 0xFF800028;

// 100 MHz bus: CKS 1 counts every 4 bus clocks, 8 CPU cycles.
TEST_F(sh4_test, refresh_counter_compare_match)
{
	sh4_write32(s(), RTCOR, 10);
	sh4_write32(s(), RTCSR, 1 << 3);
	run_cycles(44);
	EXPECT_NEAR(double(sh4_read32(s(), RTCNT)), 5.0, 1.0);
	EXPECT_EQ(sh4_read32(s(), RTCSR) & 0x80, 0u);
	run_cycles(40);
	EXPECT_EQ(sh4_read32(s(), RTCSR) & 0x80, 0x80u);   // CMF
	EXPECT_LE(sh4_read32(s(), RTCNT), 1u);
	EXPECT_EQ(sh4_read32(s(), RFCR), 0u);   // MCR.RFSH clear: no refresh counted
	// CKS 0 stops it with the count kept.
	run_cycles(24);
	sh4_write32(s(), RTCSR, 0);
	const uint32_t kept = sh4_read32(s(), RTCNT);
	run_cycles(400);
	EXPECT_EQ(sh4_read32(s(), RTCNT), kept);
}

TEST_F(sh4_test, refresh_count_overflow)
{
	struct row
	{
		uint32_t lmts, rfcr, mcr, after, ovf;
	};
	const row rows[] = {
		{ 1, 511, 0x4, 0, 4 },     // limit 512
		{ 1, 100, 0x4, 101, 0 },
		{ 0, 511, 0x4, 512, 0 },
		{ 0, 1023, 0x4, 0, 4 },    // wraps
		{ 0, 7, 0x6, 7, 0 },       // RMODE: self-refresh, not counted
	};
	for (const row &r : rows)
	{
		reboot();
		sh4_write32(s(), MCR, r.mcr);
		sh4_write32(s(), RFCR, r.rfcr);
		sh4_write32(s(), RTCOR, 2);
		sh4_write32(s(), RTCSR, 1 << 3 | r.lmts);
		run_cycles(20);
		EXPECT_EQ(sh4_read32(s(), RFCR), r.after) << r.rfcr;
		EXPECT_EQ(sh4_read32(s(), RTCSR) & 4, r.ovf) << r.rfcr;
	}
}

/* ----- real-time clock ----- */

constexpr uint32_t R64CNT = 0xFFC80000, RSECCNT = 0xFFC80004, RMINCNT = 0xFFC80008, RHRCNT = 0xFFC8000C,
                   RWKCNT = 0xFFC80010, RDAYCNT = 0xFFC80014, RMONCNT = 0xFFC80018, RYRCNT = 0xFFC8001C,
                   RCR1 = 0xFFC80038, RCR2 = 0xFFC8003C;

TEST_F(sh4_test, rtc_calendar)
{
	struct date
	{
		uint32_t year, month, day, week, hour, min, sec;
	};
	struct row
	{
		const char *name;
		int         mode;
		date        from, to;
	};
	const row rows[] = {
		{ "second", 0, { 0x1999, 0x05, 0x10, 3, 0x12, 0x34, 0x09 }, { 0x1999, 0x05, 0x10, 3, 0x12, 0x34, 0x10 } },
		{ "minute", 0, { 0x1999, 0x05, 0x10, 3, 0x12, 0x34, 0x59 }, { 0x1999, 0x05, 0x10, 3, 0x12, 0x35, 0x00 } },
		{ "day", 0, { 0x1999, 0x05, 0x10, 6, 0x23, 0x59, 0x59 }, { 0x1999, 0x05, 0x11, 0, 0x00, 0x00, 0x00 } },
		{ "leap 2000", 0, { 0x2000, 0x02, 0x28, 1, 0x23, 0x59, 0x59 }, { 0x2000, 0x02, 0x29, 2, 0x00, 0x00, 0x00 } },
		{ "no leap 1900", 0, { 0x1900, 0x02, 0x28, 1, 0x23, 0x59, 0x59 }, { 0x1900, 0x03, 0x01, 2, 0x00, 0x00, 0x00 } },
		{ "year", 0, { 0x1999, 0x12, 0x31, 5, 0x23, 0x59, 0x59 }, { 0x2000, 0x01, 0x01, 6, 0x00, 0x00, 0x00 } },
		{ "minute mode", 1, { 0x2024, 0x04, 0x30, 2, 0x23, 0x59, 0x17 }, { 0x2024, 0x05, 0x01, 3, 0x00, 0x00, 0x17 } },
		{ "year 9999", 0, { 0x9999, 0x12, 0x31, 5, 0x23, 0x59, 0x59 }, { 0x0000, 0x01, 0x01, 6, 0x00, 0x00, 0x00 } },
	};
	const uint32_t regs[7] = { RYRCNT, RMONCNT, RDAYCNT, RWKCNT, RHRCNT, RMINCNT, RSECCNT };
	for (const row &r : rows)
	{
		const uint32_t *from = &r.from.year, *to = &r.to.year;
		for (int i = 0; i < 7; i++)
			s()->onchip_regs[sh4_onchip_index(regs[i])] = from[i];
		sh4_rtc_advance(s(), r.mode);
		for (int i = 0; i < 7; i++)
			EXPECT_EQ(sh4_read32(s(), regs[i]), to[i]) << r.name << " register " << i;
	}
}

TEST_F(sh4_test, rtc_tick_and_control)
{
	// The 64th tick of a second sets CF and counts the second.
	s()->onchip_regs[sh4_onchip_index(R64CNT)] = 62;
	s()->onchip_regs[sh4_onchip_index(RSECCNT)] = 0x41;
	run_cycles(2 * 200000000 / 128 + 1000);
	EXPECT_EQ(sh4_read32(s(), R64CNT), 64u);
	EXPECT_EQ(sh4_read32(s(), RSECCNT), 0x42u);
	EXPECT_EQ(sh4_read32(s(), RCR1) & 0x80, 0x80u);

	// START clear stops the clock.
	sh4_write32(s(), RCR2, 0x1);
	run_cycles(200000000 / 128 + 1000);
	EXPECT_EQ(sh4_read32(s(), R64CNT), 64u);

	// ADJ rounds to the nearest minute; RESET clears the 64 Hz count.
	struct row
	{
		uint32_t sec, min;
	};
	for (const row &r : { row{ 0x45, 0x11 }, row{ 0x29, 0x10 } })
	{
		s()->onchip_regs[sh4_onchip_index(RSECCNT)] = r.sec;
		s()->onchip_regs[sh4_onchip_index(RMINCNT)] = 0x10;
		sh4_write32(s(), RCR2, 0x4 | 0x2 | 0x1);
		EXPECT_EQ(sh4_read32(s(), RSECCNT), 0u);
		EXPECT_EQ(sh4_read32(s(), RMINCNT), r.min);
		EXPECT_EQ(sh4_read32(s(), R64CNT), 0u);
		EXPECT_EQ(sh4_read32(s(), RCR2), 0x5u);
	}

	// AIE going from 0 to 1 inverts AF.
	sh4_write32(s(), RCR1, 0x0);
	sh4_write32(s(), RCR1, 0x8);
	EXPECT_EQ(sh4_read32(s(), RCR1), 0x9u);
	sh4_write32(s(), RCR1, 0x8);
	EXPECT_EQ(sh4_read32(s(), RCR1), 0x8u);
}

// A saved state holds the live counts; a load re-arms the timers from them
// and ends a transfer that was in flight.
TEST_F(sh4_test, save_and_load_rearm_the_counters)
{
	sh4_write32(s(), tcnt(0), 999);
	sh4_write32(s(), TSTR, 1);
	sh4_write32(s(), RTCOR, 150);
	sh4_write32(s(), RTCSR, 1 << 3);   // a count every 8 cycles
	run_cycles(800);
	sh4_onchip_presave(s());
	EXPECT_NEAR(double(s()->onchip_regs[sh4_onchip_index(tcnt(0))]), 949.0, 1.0);
	EXPECT_NEAR(double(s()->onchip_regs[sh4_onchip_index(RTCNT)]), 100.0, 1.0);

	// What a load finds: no timer armed.
	timer_arm_once(s()->tmu_timer[0], attotime_never, 0);
	timer_arm_once(s()->refresh_timer, attotime_never, 0);
	sh4_onchip_postload(s());
	run_cycles(800);
	EXPECT_NEAR(double(sh4_read32(s(), tcnt(0))), 899.0, 1.0);
	EXPECT_EQ(sh4_read32(s(), RTCSR) & 0x80, 0x80u);   // the compare match 400 cycles on
	EXPECT_NEAR(double(sh4_read32(s(), RTCNT)), 50.0, 1.0);
}

/* ----- register area ----- */

constexpr uint32_t BCR2 = 0xFF800004, PCTRA = 0xFF80002C, PDTRA = 0xFF800030, PCTRB = 0xFF800040,
                   PDTRB = 0xFF800044;

TEST_F(sh4_test, ports)
{
	address_space *io = s()->io;
	// Disabled ports only store.
	sh4_write32(s(), PCTRA, 0x5);
	sh4_write32(s(), PDTRA, 0xFFFF);
	EXPECT_EQ(memory_read_dword_64le(io, 0), 0u);
	EXPECT_EQ(sh4_read32(s(), PDTRA), 0xFFFFu);

	sh4_write32(s(), BCR2, 1);
	sh4_write32(s(), PCTRA, 0x5);   // pins 0 and 1 outputs
	EXPECT_EQ(memory_read_dword_64le(io, 0), 0x00050003u);
	memory_write_dword_64le(io, 0, 0x0000A5A4);   // inputs: outputs read back as written
	EXPECT_EQ(sh4_read32(s(), PDTRA), 0xA5A7u);
	EXPECT_EQ(sh4_read32(s(), 0xFF800130), 0xA5A7u);   // bits 8-16 not decoded

	sh4_write32(s(), PCTRB, 0x41);   // pins 0 and 3
	sh4_write32(s(), PDTRB, 0xF);
	EXPECT_EQ(memory_read_dword_64le(io, 8), 0x00410009u);
	memory_write_dword_64le(io, 8, 0x6);
	EXPECT_EQ(sh4_read32(s(), PDTRB), 0xFu);
}

TEST_F(sh4_test, register_side_effects_and_unmapped_log)
{
	// Stored and logged with the address, the data and the lane mask.
	sh4_write8(s(), 0xFFD80000, 0x03);
	EXPECT_TRUE(logged_text("sh4_internal_w:  Unmapped write ffd80000, 00000003 @ 000000ff\n"));
	EXPECT_EQ(sh4_read32(s(), 0xFFD80000), 3u);
	sh4_write16(s(), 0xFF800006, 0x1234);
	EXPECT_TRUE(logged_text("sh4_internal_w:  Unmapped write ff800004, 12340000 @ ffff0000\n"));
	// said once for each block, until a reset
	const size_t said = logged().size();
	sh4_write8(s(), 0xFFD80000, 0x04);
	sh4_write8(s(), 0xFFD80000, 0x05);
	sh4_write16(s(), 0xFF800006, 0x1235);
	EXPECT_EQ(logged().size(), said);
	EXPECT_EQ(sh4_read32(s(), 0xFFD80000), 5u);
	device_call_reset(cpu);
	sh4_write8(s(), 0xFFD80000, 0x06);
	EXPECT_EQ(logged().size(), said + 1);
	EXPECT_EQ(logged().back(), "sh4_internal_w:  Unmapped write ffd80000, 00000006 @ 000000ff\n");
	// Decoded registers are not logged.
	const size_t lines = logged().size();
	sh4_write32(s(), 0xFF000038, 4);
	sh4_write32(s(), RCR1, 0);
	sh4_write32(s(), tcr(0), 0);
	EXPECT_EQ(logged().size(), lines);

	// SCFSR2 reads transmit-ready whatever was written.
	sh4_write16(s(), 0xFFE80010, 0);
	EXPECT_EQ(sh4_read16(s(), 0xFFE80010), 0x60u);

	// ICR's NMIL follows the line, not writes.
	set_line(NMI_LINE, ASSERT_LINE);
	sh4_write16(s(), ICR, 0);
	EXPECT_EQ(sh4_read16(s(), ICR), 0x8000u);

	// A byte write to MMUCR's second byte leaves AT clear.
	testing::internal::CaptureStdout();
	sh4_write8(s(), 0xFF000011, 0x01);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(s()->mmu_on, 0);
}

const sh4_config mode6 = { 1, 1, 0, 0, 0, 0, 0, 1, 0, 33000000 };
const cpu_test_core sh4_mode6_core = { sh4_get_info, 200000000, 20, 64, 0, &mode6, 0x1000, {}, ASM_SH4 };

TEST_F(sh4_test, clock_modes)
{
	struct row
	{
		uint32_t md2, md1, md0, cpu, bus, peripheral;
	};
	const row rows[] = {
		{ 0, 0, 0, 33000000, 8250000, 8250000 },
		{ 0, 0, 1, 33000000, 5500000, 5500000 },
		{ 0, 1, 1, 33000000, 11000000, 5500000 },
		{ 1, 0, 0, 33000000, 16500000, 8250000 },
	};
	for (const row &r : rows)
	{
		const sh4_config config = { r.md2, r.md1, r.md0, 0, 0, 0, 0, 0, 0, 33000000 };
		sh4_configure_clocks(s(), &config);
		EXPECT_EQ(s()->cpu_clock_hz, r.cpu);
		EXPECT_EQ(s()->bus_clock_hz, r.bus);
		EXPECT_EQ(s()->peripheral_clock_hz, r.peripheral);
		EXPECT_EQ(s()->slave_mode, 1u);
	}
	// Modes 6 and 7 select no rates: mode 0's, and the timers still run.
	const sh4_config mode7 = { 1, 1, 1, 0, 0, 0, 0, 0, 0, 40000000 };
	sh4_configure_clocks(s(), &mode7);
	EXPECT_TRUE(logged_text("SH4: clock mode 7 has no rates, using mode 0's\n"));
	EXPECT_EQ(s()->bus_clock_hz, 10000000u);
	shutdown();
	boot(sh4_mode6_core);
	EXPECT_EQ(s()->peripheral_clock_hz, 8250000u);
	EXPECT_EQ(s()->slave_mode, 0u);
	sh4_write32(s(), tcnt(0), 10);
	sh4_write32(s(), TSTR, 1);
	EXPECT_NEAR(double(sh4_read32(s(), tcnt(0))), 10.0, 1.0);

	// An input clock of 0 Hz: the counters stand instead of dividing by zero.
	const sh4_config stopped = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
	sh4_configure_clocks(s(), &stopped);
	sh4_write32(s(), tcnt(0), 10);
	sh4_write32(s(), RTCSR, 1 << 3);
	run_cycles(1000);
	EXPECT_EQ(sh4_read32(s(), tcnt(0)), 10u);
	EXPECT_EQ(sh4_read32(s(), RTCNT), 0u);
}

/* ----- floating point ----- */

float f_of(uint32_t w) { float f; std::memcpy(&f, &w, 4); return f; }
uint32_t w_of(float f) { uint32_t w; std::memcpy(&w, &f, 4); return w; }

TEST_F(sh4_test, fpu_single_against_host)
{
	struct row
	{
		uint16_t op;   // FRn = FR2, FRm = FR3
		float (*host)(float a, float b);
	};
	const row rows[] = {
		{ 0xF230, [](float a, float b) { return a + b; } },
		{ 0xF231, [](float a, float b) { return a - b; } },
		{ 0xF232, [](float a, float b) { return a * b; } },
		{ 0xF233, [](float a, float b) { return a / b; } },
		{ 0xF23E, [](float a, float b) { return float(double(0.75f) * double(b) + double(a)); } },   // FMAC
	};
	const float pairs[][2] = { { 1.5f, 0.1f }, { -3e30f, 7e-3f }, { 1e-38f, 3.0f }, { 123456.7f, -0.333f } };
	for (const row &r : rows)
		for (const auto &p : pairs)
		{
			code({ r.op });
			s()->fr[0] = w_of(0.75f);
			s()->fr[2] = w_of(p[0]);
			s()->fr[3] = w_of(p[1]);
			execute(1);
			EXPECT_EQ(s()->fr[2], w_of(r.host(p[0], p[1]))) << std::hex << r.op << " " << p[0];
		}
	code({ 0xF26D });   // fsqrt fr2
	s()->fr[2] = w_of(2.0f);
	execute(1);
	EXPECT_EQ(s()->fr[2], w_of(std::sqrt(2.0f)));
}

TEST_F(sh4_test, fpu_double_against_host)
{
	const uint16_t ops[] = { 0xF240, 0xF241, 0xF242, 0xF243 };
	double (*host[])(double, double) = {
		[](double a, double b) { return a + b; }, [](double a, double b) { return a - b; },
		[](double a, double b) { return a * b; }, [](double a, double b) { return a / b; },
	};
	for (int i = 0; i < 4; i++)
	{
		code({ ops[i] });   // DR2 op DR4
		s()->fpscr = 0x80000;
		s()->fpscr_pr = 1;
		const double a = 1.0 / 3.0, b = -2.718281828459045;
		std::memcpy(&s()->fr[2], &a, 8);
		std::memcpy(&s()->fr[4], &b, 8);
		execute(1);
		double r;
		std::memcpy(&r, &s()->fr[2], 8);
		EXPECT_EQ(r, host[i](a, b)) << i;
	}
	code({ 0xF26D });   // fsqrt dr2
	const double v = 10.0;
	std::memcpy(&s()->fr[2], &v, 8);
	execute(1);
	double r;
	std::memcpy(&r, &s()->fr[2], 8);
	EXPECT_EQ(r, std::sqrt(10.0));
}

TEST_F(sh4_test, fpu_documented_edges)
{
	// FDIV by -0 and FSQRT of a negative value leave the destination.
	code({ 0xF233, 0xF26D });
	s()->fr[2] = w_of(5.0f);
	s()->fr[3] = 0x80000000;
	execute(1);
	EXPECT_EQ(s()->fr[2], w_of(5.0f));
	s()->fr[6] = w_of(-1.0f);
	execute(1);
	EXPECT_EQ(s()->fr[6], w_of(-1.0f));
	// PR set with DR0 = 1.0: storage words exchanged; FADD DR0,DR0 gives 2.0.
	code({ 0x416A, 0xF000 });   // lds r1,fpscr; fadd dr0,dr0
	s()->fr[0] = 0x3FF00000;
	s()->fr[1] = 0;
	s()->r[1] = 0x80000;
	execute(1);
	EXPECT_EQ(s()->fr[0], 0u);
	EXPECT_EQ(s()->fr[1], 0x3FF00000u);
	execute(1);
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SH4_FR0)).substr(0, 14), "FR0  :40000000");
	// FCNVDS with RM = 1 truncates; FMAC with PR = 1 does nothing.
	code({ 0xF2BD, 0xF23E });
	s()->fpscr |= 1;
	const double d = 1.0000001;
	std::memcpy(&s()->fr[2], &d, 8);
	execute(1);
	EXPECT_EQ(s()->fpul, w_of(1.0f));
	const uint32_t before = s()->fr[2];
	execute(1);
	EXPECT_EQ(s()->fr[2], before);
	// FCNVSD and FLOAT in double.
	code({ 0xF4AD, 0xF62D });
	s()->fpul = w_of(0.1f);
	execute(1);
	double w;
	std::memcpy(&w, &s()->fr[4], 8);
	EXPECT_EQ(w, double(0.1f));
	s()->fpul = 0x80000001;
	execute(1);
	std::memcpy(&w, &s()->fr[6], 8);
	EXPECT_EQ(w, -2147483647.0);
}

TEST_F(sh4_test, fpu_vector_and_trig)
{
	// FSCA: a quarter turn; only the low 16 bits of FPUL count.
	for (uint32_t fpul : { 0x00004000u, 0x00014000u })
	{
		code({ 0xF4FD });
		s()->fpul = fpul;
		execute(1);
		EXPECT_NEAR(f_of(s()->fr[4]), 1.0f, 1e-7f);
		EXPECT_NEAR(f_of(s()->fr[5]), 0.0f, 1e-7f);
	}
	// FSRRA within 1 ulp of the host's 1/sqrt.
	code({ 0xF27D });
	s()->fr[2] = w_of(3.0f);
	execute(1);
	EXPECT_NEAR(f_of(s()->fr[2]), 1.0f / std::sqrt(3.0f), 1e-7f);
	// FIPR FV4,FV0 and FTRV with the identity.
	code({ 0xF1ED, 0xF1FD });   // fipr fv0,fv4 (n=1: p=0,q=4); ftrv xmtrx,fv0
	const float a[4] = { 1, 2, 3, 4 }, b[4] = { 5, 6, 7, 8 };
	for (int i = 0; i < 4; i++)
	{
		s()->fr[i] = w_of(a[i]);
		s()->fr[4 + i] = w_of(b[i]);
		for (int j = 0; j < 4; j++)
			s()->xf[4 * j + i] = w_of(i == j ? 1.0f : 0.0f);
	}
	s()->r[0] = 0;
	s()->fpul = 0;
	execute(1);
	EXPECT_EQ(f_of(s()->fr[3]), 70.0f);
	execute(1);
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(f_of(s()->fr[i]), a[i]);
	EXPECT_EQ(f_of(s()->fr[3]), 70.0f);
}

TEST_F(sh4_test, fpu_bank_and_mode_switches)
{
	code({ 0xFBFD, 0xF3FD });   // frchg; fschg
	s()->fr[0] = 1;
	s()->xf[0] = 2;
	execute(1);
	EXPECT_EQ(s()->fr[0], 2u);
	EXPECT_EQ(s()->xf[0], 1u);
	EXPECT_NE(s()->fpscr & 0x200000, 0u);
	execute(1);
	EXPECT_EQ(s()->fpscr_sz, 1u);
	// FMOV @R1+,XD2 with SZ = 1, PR = 0.
	code({ 0xF319 });
	put32(0x8000, 0x11);
	put32(0x8004, 0x22);
	s()->r[1] = 0x8000;
	execute(1);
	EXPECT_EQ(s()->xf[2], 0x11u);
	EXPECT_EQ(s()->xf[3], 0x22u);
	EXPECT_EQ(s()->r[1], 0x8008u);
}

} // namespace
