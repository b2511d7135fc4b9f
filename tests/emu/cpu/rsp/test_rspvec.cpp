// The RSP vector unit's routines called on a bare state: the register and
// DMEM layout, the edge cases of the multiplies, adds, compares, clips and
// logic as one table, the loads and stores, moves and the reciprocal unit,
// aliasing, and, with the core booted on the kit's CPU fixture for its error
// log, the forms a guest can reach that the chip leaves undefined.
#include "rsptest.h"

#include "cputest.h"
#include "emu/cpu/rsp/rspdrc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The core on the fixture, with machine callbacks that do nothing: the
// routines' messages reach its log.
uint32_t quiet_reg_r(running_device *, int, uint32_t) { return 0; }
void quiet_reg_w(running_device *, int, uint32_t, uint32_t) {}
void quiet_status(running_device *, uint32_t) {}
// The same read and write stubs fill both register pairs; reads give 0 and writes are dropped, so
// nothing outside the core can change a result.
const rsp_config quiet_config = { quiet_reg_r, quiet_reg_w, quiet_reg_r, quiet_reg_w, quiet_status };
const cpu_test_core rsp_core = { rsp_get_info, 62500000, 13, 32, 0, &quiet_config, 0x1000, {}, ASM_MIPS1 };

class RspVectorLog : public cpu_test
{
protected:
	RspVectorLog() : cpu_test(rsp_core) {}
	// The test framework builds a new fixture for each test, so every test here boots its own core
	// before its body runs.
	void SetUp() override { boot(); }
	// The lines are joined without a separator because the messages bring their own newline. One
	// string lets a test search for a message and compare its first and last position.
	std::string log_text() const
	{
		std::string text;
		for (const std::string &line : logged())
			text += line;
		return text;
	}
};

// Three different registers, so that a write to the wrong one shows up when the sources are
// checked after the call.
constexpr int VD = 3, VS = 1, VT = 2;
// It can't clash with a real expectation, since accum48 returns values from 0 to 0xffffffffffff.
constexpr int64_t ANY = -1;

// Drops the sign extension above bit 47 so that the tables can state plain 48-bit numbers: an
// accumulator of -32768 compares as 0xffffffff8000.
int64_t accum48(const rsp_state &rsp, int lane)
{
	return rsp_accum(&rsp, lane) & 0xffffffffffffll;
}

// Fixes the starting state and the storage order that the other tests lean on: sr is 1 and the
// registers, accumulator, flags and divide latches are 0.
TEST(RspLayout, StateRegistersAndMemory)
{
	rsp_fixture_state f;
	EXPECT_EQ(f.rsp.sr, 1u);
	for (int r = 0; r < 32; r++)
	{
		EXPECT_EQ(f.rsp.r[r], 0u);
		for (int i = 0; i < 8; i++)
			EXPECT_EQ(rsp_elem(&f.rsp, r, i), 0);
	}
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(rsp_accum(&f.rsp, i), 0);
	EXPECT_EQ(f.rsp.flag[0] | f.rsp.flag[1] | f.rsp.flag[2], 0);
	EXPECT_EQ(f.rsp.rcp_result | f.rsp.rcp_high | f.rsp.rsq_result | f.rsp.rsq_high, 0u);

	// 0x1234 in element 0: 0x12 in byte 0, 0x34 in byte 1
	rsp_set_elem(&f.rsp, 4, 0, 0x1234);
	EXPECT_EQ(rsp_byte(&f.rsp, 4, 0), 0x12);
	EXPECT_EQ(rsp_byte(&f.rsp, 4, 1), 0x34);
	// DMEM byte 0x1000 is storage byte 3
	f.poke(0x1000, 0xab);
	// Address 0x1000 wraps to DMEM byte 0. Memory is kept as 32-bit words in host order, so the
	// most significant byte of the first word sits at storage offset 3 on a little-endian host.
	EXPECT_EQ(reinterpret_cast<const uint8_t *>(f.dmem)[3], 0xab);
	EXPECT_EQ(f.mem(0), 0xab);
	// selectors 0 and 1 are equal; 8 + k gives every lane element k
	for (int i = 0; i < 8; i++)
	{
		EXPECT_EQ(rsp_element_select[0][i], rsp_element_select[1][i]);
		for (int k = 0; k < 8; k++)
			EXPECT_EQ(rsp_element_select[8 + k][i], k);
	}
}

// A row gives operands, flags and accumulator before the call, then lane 0's result and the flags
// after it. Accumulating rows with both operands 0 test the clamp alone: "vmadl below" starts at
// 0xffff7fff1234, whose upper part is -32769, so the result is 0, while 0xffff80001234 is just in
// range and gives the low word 0x1234.
struct vector_case
{
	const char *what;
	rsp_cfunc f;
	uint16_t s, t;
	int e;
	// Lane i owns bit i of the low byte and bit 8 + i of the high byte. 0x0101 thus sets both bits
	// of lane 0, and 0x00ff the low bit of all eight lanes.
	uint16_t f0, f1, f2; // before
	int64_t accum;       // before, 48 bits
	uint16_t vd;
	uint16_t f0_after, f1_after, f2_after;
	int64_t accum_after; // ANY: not checked
	// Used for the routines that change just the low slice. Zero is a real expectation, which is
	// why the marker for no check is negative.
	int32_t accl_after;  // -1: not checked
};

// clang-format off
const vector_case vector_cases[] = {
	// multiplies
	{ "vmulf -32768 x -32768", cfunc_vmulf, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0x7fff, 0, 0, 0, 0x000080008000, -1 },
	{ "vmulf 1 x 1", cfunc_vmulf, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x000000008002, -1 },
	{ "vmulf -1 x 1", cfunc_vmulf, 0xffff, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x000000007ffe, -1 },
	{ "vmulf 7fff x 7fff", cfunc_vmulf, 0x7fff, 0x7fff, 0, 0, 0, 0, 0, 0x7ffe, 0, 0, 0, ANY, -1 },
	{ "vmulf 4000 x -32768", cfunc_vmulf, 0x4000, 0x8000, 0, 0, 0, 0, 0, 0xc000, 0, 0, 0, 0xffffc0008000, -1 },
	{ "vmulu -32768 x -32768", cfunc_vmulu, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0xffff, 0, 0, 0, ANY, -1 },
	{ "vmulu -32768 x 1", cfunc_vmulu, 0x8000, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xffffffff8000, -1 },
	{ "vmudl ffff x ffff", cfunc_vmudl, 0xffff, 0xffff, 0, 0, 0, 0, 0x123456789abc, 0xfffe, 0, 0, 0, 0x00000000fffe, -1 },
	{ "vmudm -1 x ffff", cfunc_vmudm, 0xffff, 0xffff, 0, 0, 0, 0, 0, 0xffff, 0, 0, 0, 0xffffffff0001, -1 },
	{ "vmudn ffff x -1", cfunc_vmudn, 0xffff, 0xffff, 0, 0, 0, 0, 0, 0x0001, 0, 0, 0, 0xffffffff0001, -1 },
	{ "vmudh 4000 x 2", cfunc_vmudh, 0x4000, 2, 0, 0, 0, 0, 0, 0x7fff, 0, 0, 0, 0x000080000000, -1 },
	{ "vmudh -32768 x 1", cfunc_vmudh, 0x8000, 1, 0, 0, 0, 0, 0, 0x8000, 0, 0, 0, ANY, -1 },
	{ "vmudh -32768 x -32768", cfunc_vmudh, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0x7fff, 0, 0, 0, 0x400000000000, -1 },
	{ "vmacf -32768 x -32768 from 0", cfunc_vmacf, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0x7fff, 0, 0, 0, 0x000080000000, -1 },
	{ "vmacf wraps", cfunc_vmacf, 1, 1, 0, 0, 0, 0, 0x7fffffffffff, 0x8000, 0, 0, 0, 0x800000000001, -1 },
	{ "vmadh wraps", cfunc_vmadh, 1, 1, 0, 0, 0, 0, 0x7fffffff0000, 0x8000, 0, 0, 0, 0x800000000000, -1 },
	{ "vmacu negative", cfunc_vmacu, 0, 0, 0, 0, 0, 0, 0xffffffff1234, 0, 0, 0, 0, ANY, -1 },
	{ "vmacu 7fff", cfunc_vmacu, 0, 0, 0, 0, 0, 0, 0x00007fff1234, 0x7fff, 0, 0, 0, ANY, -1 },
	{ "vmacu 8000", cfunc_vmacu, 0, 0, 0, 0, 0, 0, 0x000080000000, 0xffff, 0, 0, 0, ANY, -1 },
	{ "vmacu 10000", cfunc_vmacu, 0, 0, 0, 0, 0, 0, 0x000100000000, 0xffff, 0, 0, 0, ANY, -1 },
	{ "vmadl in range", cfunc_vmadl, 0, 0, 0, 0, 0, 0, 0x00007fff1234, 0x1234, 0, 0, 0, ANY, -1 },
	{ "vmadl -32768", cfunc_vmadl, 0, 0, 0, 0, 0, 0, 0xffff80001234, 0x1234, 0, 0, 0, ANY, -1 },
	{ "vmadl below", cfunc_vmadl, 0, 0, 0, 0, 0, 0, 0xffff7fff1234, 0, 0, 0, 0, ANY, -1 },
	{ "vmadl above", cfunc_vmadl, 0, 0, 0, 0, 0, 0, 0x000080001234, 0xffff, 0, 0, 0, ANY, -1 },
	{ "vmadn in range", cfunc_vmadn, 0, 0, 0, 0, 0, 0, 0x00007fff1234, 0x1234, 0, 0, 0, ANY, -1 },
	{ "vmadn -32768", cfunc_vmadn, 0, 0, 0, 0, 0, 0, 0xffff80001234, 0x1234, 0, 0, 0, ANY, -1 },
	{ "vmadn below", cfunc_vmadn, 0, 0, 0, 0, 0, 0, 0xffff7fff1234, 0, 0, 0, 0, ANY, -1 },
	{ "vmadn above", cfunc_vmadn, 0, 0, 0, 0, 0, 0, 0x000080001234, 0xffff, 0, 0, 0, ANY, -1 },
	{ "vmadn ffff x -1", cfunc_vmadn, 0xffff, 0xffff, 0, 0, 0, 0, 0, 0x0001, 0, 0, 0, 0xffffffff0001, -1 },
	{ "vmacf -32768", cfunc_vmacf, 0, 0, 0, 0, 0, 0, 0xffff80001234, 0x8000, 0, 0, 0, ANY, -1 },
	{ "vmacf below", cfunc_vmacf, 0, 0, 0, 0, 0, 0, 0xffff7fff1234, 0x8000, 0, 0, 0, ANY, -1 },
	{ "vmacf 7fff", cfunc_vmacf, 0, 0, 0, 0, 0, 0, 0x00007fff1234, 0x7fff, 0, 0, 0, ANY, -1 },
	{ "vmacf above", cfunc_vmacf, 0, 0, 0, 0, 0, 0, 0x000080001234, 0x7fff, 0, 0, 0, ANY, -1 },
	{ "vmadm -32768", cfunc_vmadm, 0, 0, 0, 0, 0, 0, 0xffff80001234, 0x8000, 0, 0, 0, ANY, -1 },
	{ "vmadm below", cfunc_vmadm, 0, 0, 0, 0, 0, 0, 0xffff7fff1234, 0x8000, 0, 0, 0, ANY, -1 },
	{ "vmadm above", cfunc_vmadm, 0, 0, 0, 0, 0, 0, 0x000080001234, 0x7fff, 0, 0, 0, ANY, -1 },
	{ "vmadh -32768", cfunc_vmadh, 0, 0, 0, 0, 0, 0, 0xffff80001234, 0x8000, 0, 0, 0, ANY, -1 },
	{ "vmadh below", cfunc_vmadh, 0, 0, 0, 0, 0, 0, 0xffff7fff1234, 0x8000, 0, 0, 0, ANY, -1 },
	{ "vmadh 7fff", cfunc_vmadh, 0, 0, 0, 0, 0, 0, 0x00007fff1234, 0x7fff, 0, 0, 0, ANY, -1 },
	{ "vmadh above", cfunc_vmadh, 0, 0, 0, 0, 0, 0, 0x000080001234, 0x7fff, 0, 0, 0, ANY, -1 },
	// add and subtract
	{ "vadd saturates", cfunc_vadd, 0x7fff, 1, 0, 0, 0, 0, 0, 0x7fff, 0, 0, 0, ANY, 0x8000 },
	{ "vadd with every carry", cfunc_vadd, 0x7fff, 1, 0, 0xffff, 0, 0, 0, 0x7fff, 0, 0, 0, ANY, 0x8001 },
	{ "vadd -32768 + -1", cfunc_vadd, 0x8000, 0xffff, 0, 0, 0, 0, 0, 0x8000, 0, 0, 0, ANY, 0x7fff },
	{ "vadd -32768 + -32768", cfunc_vadd, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0x8000, 0, 0, 0, ANY, 0 },
	{ "vadd 7fff + 7fff + c", cfunc_vadd, 0x7fff, 0x7fff, 0, 0x00ff, 0, 0, 0, 0x7fff, 0, 0, 0, ANY, 0xffff },
	{ "vsub -32768 - 1", cfunc_vsub, 0x8000, 1, 0, 0, 0, 0, 0, 0x8000, 0, 0, 0, ANY, 0x7fff },
	{ "vsub 7fff - -32768", cfunc_vsub, 0x7fff, 0x8000, 0, 0, 0, 0, 0, 0x7fff, 0, 0, 0, ANY, 0xffff },
	{ "vsub 0 - 0 - c", cfunc_vsub, 0, 0, 0, 0x00ff, 0, 0, 0, 0xffff, 0, 0, 0, ANY, 0xffff },
	{ "vabs -1, -32768", cfunc_vabs, 0xffff, 0x8000, 0, 0x1234, 0, 0, 0, 0x7fff, 0x1234, 0, 0, ANY, 0x7fff },
	{ "vabs -32768, -32768", cfunc_vabs, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0x7fff, 0, 0, 0, ANY, 0x7fff },
	{ "vabs -1, 7fff", cfunc_vabs, 0xffff, 0x7fff, 0, 0, 0, 0, 0, 0x8001, 0, 0, 0, ANY, 0x8001 },
	{ "vabs 0", cfunc_vabs, 0, 0x1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, ANY, 0 },
	{ "vabs 1, -32768", cfunc_vabs, 1, 0x8000, 0, 0, 0, 0, 0, 0x8000, 0, 0, 0, ANY, 0x8000 },
	{ "vabs -32768, 0", cfunc_vabs, 0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ANY, 0 },
	{ "vaddc ffff + 1", cfunc_vaddc, 0xffff, 1, 0, 0xffff, 0, 0, 0, 0, 0x00ff, 0, 0, ANY, 0 },
	{ "vaddc fffe + 1", cfunc_vaddc, 0xfffe, 1, 0, 0x00ff, 0, 0, 0, 0xffff, 0, 0, 0, ANY, 0xffff },
	{ "vaddc 8000 + 8000", cfunc_vaddc, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0, 0x00ff, 0, 0, ANY, 0 },
	{ "vsubc 1 - 2", cfunc_vsubc, 1, 2, 0, 0, 0, 0, 0, 0xffff, 0xffff, 0, 0, ANY, 0xffff },
	{ "vsubc 5 - 5", cfunc_vsubc, 5, 5, 0, 0xffff, 0, 0, 0, 0, 0, 0, 0, ANY, 0 },
	{ "vsubc 2 - 1", cfunc_vsubc, 2, 1, 0, 0, 0, 0, 0, 1, 0xff00, 0, 0, ANY, 1 },
	{ "vsubc 0 - ffff", cfunc_vsubc, 0, 0xffff, 0, 0, 0, 0, 0, 1, 0xffff, 0, 0, ANY, 1 },
	{ "vsubc 8000 - 7fff", cfunc_vsubc, 0x8000, 0x7fff, 0, 0, 0, 0, 0, 1, 0xff00, 0, 0, ANY, 1 },
	// compares
	{ "vlt equal, c and n", cfunc_vlt, 5, 5, 0, 0x0101, 0, 0x55, 0, 5, 0, 0x0001, 0x55, ANY, 5 },
	{ "vlt equal, c only", cfunc_vlt, 5, 5, 0, 0x0001, 0, 0, 0, 5, 0, 0, 0, ANY, 5 },
	{ "vlt equal, n only", cfunc_vlt, 5, 5, 0, 0x0100, 0, 0, 0, 5, 0, 0, 0, ANY, 5 },
	{ "vlt -1 < 1", cfunc_vlt, 0xffff, 1, 0, 0, 0xff00, 0, 0, 0xffff, 0, 0x00ff, 0, ANY, 0xffff },
	{ "vlt 1 < -1", cfunc_vlt, 1, 0xffff, 0, 0, 0, 0, 0, 0xffff, 0, 0, 0, ANY, 0xffff },
	{ "vlt equal, four lanes", cfunc_vlt, 7, 7, 0, 0x0f0f, 0, 0, 0, 7, 0, 0x000f, 0, ANY, 7 },
	{ "veq 5 5", cfunc_veq, 5, 5, 0, 0, 0, 0, 0, 5, 0, 0x00ff, 0, ANY, 5 },
	{ "veq 5 5, n in lane 0", cfunc_veq, 5, 5, 0, 0x0100, 0, 0, 0, 5, 0, 0x00fe, 0, ANY, 5 },
	{ "veq 5 6", cfunc_veq, 5, 6, 0, 0, 0, 0, 0, 6, 0, 0, 0, ANY, 6 },
	{ "vne 5 5", cfunc_vne, 5, 5, 0, 0, 0, 0, 0, 5, 0, 0, 0, ANY, 5 },
	{ "vne 5 5, n in lane 0", cfunc_vne, 5, 5, 0, 0x0100, 0, 0, 0, 5, 0, 0x0001, 0, ANY, 5 },
	{ "vne 5 6", cfunc_vne, 5, 6, 0, 0, 0, 0, 0, 5, 0, 0x00ff, 0, ANY, 5 },
	{ "vge 5 5", cfunc_vge, 5, 5, 0, 0, 0, 0, 0, 5, 0, 0x00ff, 0, ANY, 5 },
	{ "vge 5 5, c and n", cfunc_vge, 5, 5, 0, 0x0101, 0, 0, 0, 5, 0, 0x00fe, 0, ANY, 5 },
	{ "vge 5 5, c only", cfunc_vge, 5, 5, 0, 0x0001, 0, 0, 0, 5, 0, 0x00ff, 0, ANY, 5 },
	{ "vge -1 1", cfunc_vge, 0xffff, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, ANY, 1 },
	{ "vge 1 -1", cfunc_vge, 1, 0xffff, 0, 0, 0, 0, 0, 1, 0, 0x00ff, 0, ANY, 1 },
	// clip high
	{ "vch 1 -2", cfunc_vch, 1, 0xfffe, 0, 0, 0, 0, 0, 2, 0x00ff, 0xffff, 0x00ff, ANY, 2 },
	{ "vch 1 -1", cfunc_vch, 1, 0xffff, 0, 0, 0, 0, 0, 1, 0x00ff, 0xffff, 0, ANY, 1 },
	{ "vch 7fff -32768", cfunc_vch, 0x7fff, 0x8000, 0, 0, 0, 0, 0, 0x8000, 0x00ff, 0xffff, 0x00ff, ANY, 0x8000 },
	{ "vch 0 -32768", cfunc_vch, 0, 0x8000, 0, 0, 0, 0, 0, 0x8000, 0xffff, 0xffff, 0, ANY, 0x8000 },
	{ "vch -32768 7fff", cfunc_vch, 0x8000, 0x7fff, 0, 0, 0, 0, 0, 0x8001, 0x00ff, 0x00ff, 0x00ff, ANY, 0x8001 },
	{ "vch -1 0", cfunc_vch, 0xffff, 0, 0, 0, 0, 0, 0, 0, 0x00ff, 0x00ff, 0x00ff, ANY, 0 },
	{ "vch 5 3", cfunc_vch, 5, 3, 0, 0xffff, 0xffff, 0xffff, 0, 3, 0xff00, 0xff00, 0, ANY, 3 },
	{ "vch 3 5", cfunc_vch, 3, 5, 0, 0, 0, 0, 0, 3, 0xff00, 0, 0, ANY, 3 },
	{ "vch 5 5", cfunc_vch, 5, 5, 0, 0, 0, 0, 0, 5, 0, 0xff00, 0, ANY, 5 },
	{ "vch -5 -3", cfunc_vch, 0xfffb, 0xfffd, 0, 0, 0, 0, 0, 0xfffb, 0xff00, 0x00ff, 0, ANY, 0xfffb },
	{ "vch -3 -5", cfunc_vch, 0xfffd, 0xfffb, 0, 0, 0, 0, 0, 0xfffb, 0xff00, 0xffff, 0, ANY, 0xfffb },
	// clip low: lane 0 only where the flags say so; the table checks lane 0
	{ "vcl c n le", cfunc_vcl, 3, 5, 0, 0x0101, 0x0001, 0, 0, 0xfffb, 0, 0x0001, 0, ANY, 0xfffb },
	{ "vcl c n ge", cfunc_vcl, 3, 5, 0, 0x0101, 0x0100, 0, 0, 3, 0, 0x0100, 0, ANY, 3 },
	{ "vcl c, 3 -3", cfunc_vcl, 3, 0xfffd, 0, 0x00ff, 0, 0, 0, 3, 0, 0x00ff, 0, ANY, 3 },
	{ "vcl c, 3 -4", cfunc_vcl, 3, 0xfffc, 0, 0x00ff, 0x00ff, 0, 0, 3, 0, 0, 0, ANY, 3 },
	{ "vcl c, 0 0", cfunc_vcl, 0, 0, 0, 0x00ff, 0, 0, 0, 0, 0, 0x00ff, 0, ANY, 0 },
	{ "vcl c x, 3 -2", cfunc_vcl, 3, 0xfffe, 0, 0x00ff, 0, 0x00ff, 0, 2, 0, 0x00ff, 0, ANY, 2 },
	{ "vcl c x, 3 -4", cfunc_vcl, 3, 0xfffc, 0, 0x00ff, 0x00ff, 0x00ff, 0, 3, 0, 0, 0, ANY, 3 },
	{ "vcl c x, -32768 -32768", cfunc_vcl, 0x8000, 0x8000, 0, 0x00ff, 0x00ff, 0x00ff, 0, 0x8000, 0, 0, 0, ANY, 0x8000 },
	{ "vcl c, -32768 -32768", cfunc_vcl, 0x8000, 0x8000, 0, 0x00ff, 0x00ff, 0, 0, 0x8000, 0, 0, 0, ANY, 0x8000 },
	{ "vcl 5 3", cfunc_vcl, 5, 3, 0, 0, 0, 0, 0, 3, 0, 0xff00, 0, ANY, 3 },
	{ "vcl 3 5", cfunc_vcl, 3, 5, 0, 0, 0xffff, 0, 0, 3, 0, 0x00ff, 0, ANY, 3 },
	{ "vcl ffff 1", cfunc_vcl, 0xffff, 1, 0, 0, 0, 0, 0, 1, 0, 0xff00, 0, ANY, 1 },
	// clip in one's complement
	{ "vcr 8001 7fff", cfunc_vcr, 0x8001, 0x7fff, 0, 0xffff, 0, 0xffff, 0, 0x8000, 0, 0x00ff, 0, ANY, 0x8000 },
	{ "vcr 7fff 8001", cfunc_vcr, 0x7fff, 0x8001, 0, 0, 0, 0, 0, 0x7ffe, 0, 0xffff, 0, ANY, 0x7ffe },
	{ "vcr 1 -2", cfunc_vcr, 1, 0xfffe, 0, 0, 0, 0, 0, 1, 0, 0xffff, 0, ANY, 1 },
	{ "vcr 2 -2", cfunc_vcr, 2, 0xfffe, 0, 0, 0, 0, 0, 1, 0, 0xffff, 0, ANY, 1 },
	{ "vcr -2 1", cfunc_vcr, 0xfffe, 1, 0, 0, 0, 0, 0, 0xfffe, 0, 0x00ff, 0, ANY, 0xfffe },
	{ "vcr 5 3", cfunc_vcr, 5, 3, 0, 0, 0, 0, 0, 3, 0, 0xff00, 0, ANY, 3 },
	{ "vcr -5 -3", cfunc_vcr, 0xfffb, 0xfffd, 0, 0, 0, 0, 0, 0xfffb, 0, 0x00ff, 0, ANY, 0xfffb },
	// merge and logic
	{ "vmrg lane 0", cfunc_vmrg, 1, 2, 0, 0x1111, 0x0001, 0x22, 0, 1, 0x1111, 0x0001, 0x22, ANY, 1 },
	{ "vmrg high byte", cfunc_vmrg, 1, 2, 0, 0, 0x0100, 0, 0, 2, 0, 0x0100, 0, ANY, 2 },
	{ "vand", cfunc_vand, 0x00ff, 0x0f0f, 0, 0x1234, 0x5678, 0x9a, 0, 0x000f, 0x1234, 0x5678, 0x9a, ANY, 0x000f },
	{ "vnand", cfunc_vnand, 0x00ff, 0x0f0f, 0, 0, 0, 0, 0, 0xfff0, 0, 0, 0, ANY, 0xfff0 },
	{ "vor", cfunc_vor, 0x00ff, 0x0f0f, 0, 0, 0, 0, 0, 0x0fff, 0, 0, 0, ANY, 0x0fff },
	{ "vnor", cfunc_vnor, 0x00ff, 0x0f0f, 0, 0, 0, 0, 0, 0xf000, 0, 0, 0, ANY, 0xf000 },
	{ "vxor", cfunc_vxor, 0x00ff, 0x0f0f, 0, 0, 0, 0, 0, 0x0ff0, 0, 0, 0, ANY, 0x0ff0 },
	{ "vnxor", cfunc_vnxor, 0x00ff, 0x0f0f, 0, 0, 0, 0, 0, 0xf00f, 0, 0, 0, ANY, 0xf00f },
};
// clang-format on

// Every lane of vs holds s and every lane of vt holds t; lane 0 is checked,
// and for cases whose flags name every lane, all eight. Other registers,
// the flags the routine must not touch and the accumulator slices it must
// leave stay as they were.
TEST(RspVector, EdgeCases)
{
	for (const vector_case &c : vector_cases)
	{
		SCOPED_TRACE(c.what);
		// Selectors 0 and 1 both mean the plain register, so each row must give the same answer
		// under either.
		for (int e : { 0, 1 })
		{
			rsp_fixture_state f;
			f.fill(VS, c.s);
			f.fill(VT, c.t);
			// A pattern that stands in for stale contents: a routine that leaves vd unwritten
			// fails the result check instead of passing on a leftover 0.
			f.fill(VD, 0x5a5a);
			f.fill(7, 0x1357);
			f.rsp.flag[0] = c.f0;
			f.rsp.flag[1] = c.f1;
			f.rsp.flag[2] = c.f2;
			// No routine in the table may touch this fourth flag word; it and register 7 are there
			// to catch stray writes.
			f.rsp.flag[3] = 0x4321;
			for (int i = 0; i < 8; i++)
				rsp_set_accum(&f.rsp, i, c.accum);
			// The routine is passed in directly, so the function field of the instruction word can
			// stay 0 for every row; the register numbers and the selector are what matter.
			f.call(c.f, rsp_vop(0, VD, VS, VT, e));
			EXPECT_EQ(rsp_elem(&f.rsp, VD, 0), c.vd);
			EXPECT_EQ(f.rsp.flag[0], c.f0_after);
			EXPECT_EQ(f.rsp.flag[1], c.f1_after);
			EXPECT_EQ(f.rsp.flag[2], c.f2_after);
			EXPECT_EQ(f.rsp.flag[3], 0x4321);
			// For "vmulf 1 x 1" the accumulator is 2 * 1 * 1 + 0x8000 = 0x8002: the rounding shows
			// here although the result, bits 31 to 16, is 0.
			if (c.accum_after != ANY)
			{
				EXPECT_EQ(accum48(f.rsp, 0), c.accum_after) << std::hex << accum48(f.rsp, 0);
			}
			if (c.accl_after >= 0)
			{
				EXPECT_EQ(rsp_accum_l(&f.rsp, 0), c.accl_after);
				// the adds, compares and logic change ACCUM_L only
				EXPECT_EQ(accum48(f.rsp, 0) >> 16, c.accum >> 16);
			}
			EXPECT_EQ(rsp_elem(&f.rsp, VS, 0), c.s);
			EXPECT_EQ(rsp_elem(&f.rsp, VT, 0), c.t);
			EXPECT_EQ(rsp_elem(&f.rsp, 7, 0), 0x1357);
		}
	}
}

// The lane-specific cases of vcl and vlt, whole.
TEST(RspVector, LaneByLaneClips)
{
	// Lane 0 has both FLAG0 bits and its low FLAG1 bit set, so it takes -5, or 0xfffb. The other
	// lanes have no FLAG0 bits, compare 3 >= 5 as unsigned, fail, and keep 3.
	rsp_fixture_state f;
	f.fill(VS, 3);
	f.fill(VT, 5);
	f.rsp.flag[0] = 0x0101;
	f.rsp.flag[1] = 0x0001;
	f.call(cfunc_vcl, rsp_vop(36, VD, VS, VT));
	EXPECT_EQ(rsp_elem(&f.rsp, VD, 0), 0xfffb);
	for (int i = 1; i < 8; i++)
		EXPECT_EQ(rsp_elem(&f.rsp, VD, i), 3) << i;
	EXPECT_EQ(f.rsp.flag[1], 0x0001);

	// vlt under every selector with vs above the selected element: t, FLAG1 0
	for (int e = 0; e < 16; e++)
	{
		rsp_fixture_state g;
		for (int i = 0; i < 8; i++)
		{
			// The smallest vs element is 100 and the largest vt element is 21, so vs is never the
			// lower one, whichever element the selector picks.
			rsp_set_elem(&g.rsp, VS, i, uint16_t(100 + i));
			rsp_set_elem(&g.rsp, VT, i, uint16_t(i * 3));
		}
		g.call(cfunc_vlt, rsp_vop(32, VD, VS, VT, e));
		for (int i = 0; i < 8; i++)
		{
			EXPECT_EQ(rsp_elem(&g.rsp, VD, i), rsp_element_select[e][i] * 3) << e << " " << i;
			EXPECT_EQ(rsp_accum_l(&g.rsp, i), rsp_element_select[e][i] * 3);
		}
		EXPECT_EQ(g.rsp.flag[1], 0);
	}
	// vaddc on low words, then vadd on high words: a 32-bit add
	f.fill(4, 0xffff);
	f.fill(5, 1);
	// Together with the vadd below this adds 0x0001ffff and 0x00020001: the low words give 0 with
	// a carry in every lane, the high words 1 + 2 + 1 = 4, for 0x00040000. The vadd must follow
	// before anything else rewrites FLAG0, and it clears the carry once used.
	f.call(cfunc_vaddc, rsp_vop(20, 6, 4, 5));
	EXPECT_EQ(f.rsp.flag[0], 0x00ff);
	f.fill(4, 1);
	f.fill(5, 2);
	f.call(cfunc_vadd, rsp_vop(16, 8, 4, 5));
	EXPECT_EQ(rsp_elem(&f.rsp, 8, 3), 4);
	EXPECT_EQ(rsp_elem(&f.rsp, 6, 3), 0);
	EXPECT_EQ(f.rsp.flag[0], 0);
}

// Each selector's element choice in the routines that shuffle vt as a whole
// (the logic, the adds, the clips, the multiplies), against the table;
// vxor and vnxor of a register with itself.
TEST(RspVector, SelectorsPickTheTableElements)
{
	// The vt elements run from 0x1100 to 0x8800 and are all different, so a wrong choice can't
	// give the right number. ANDing with 0xffff passes the element through, and subtracting it
	// from 0xffff gives its complement without a borrow.
	for (int e = 0; e < 16; e++)
	{
		rsp_fixture_state f;
		f.fill(VS, 0xffff);
		for (int i = 0; i < 8; i++)
			rsp_set_elem(&f.rsp, VT, i, uint16_t(0x1100 * (i + 1)));
		for (const auto &c : { std::pair<rsp_cfunc, int>{ cfunc_vand, 40 }, { cfunc_vsubc, 21 } })
		{
			f.call(c.first, rsp_vop(c.second, VD, VS, VT, e));
			for (int i = 0; i < 8; i++)
			{
				const uint16_t t = uint16_t(0x1100 * (rsp_element_select[e][i] + 1));
				EXPECT_EQ(rsp_elem(&f.rsp, VD, i), c.first == cfunc_vand ? t : uint16_t(0xffff - t)) << e << " " << i;
			}
		}
		// vadd with s = 0, vch with s = t's own sign: the selected element passes
		f.fill(VS, 0);
		// The vsubc above left its not-equal bits in FLAG0. Clearing the word makes sure that vadd
		// has no carry coming in and returns exactly the selected element.
		f.rsp.flag[0] = 0;
		f.call(cfunc_vadd, rsp_vop(16, VD, VS, VT, e));
		for (int i = 0; i < 8; i++)
			EXPECT_EQ(rsp_elem(&f.rsp, VD, i), 0x1100 * (rsp_element_select[e][i] + 1)) << e;
		// vmudh by 1: the selected element, clamped as a signed value
		f.fill(VS, 1);
		// The product goes into the accumulator 16 bits up, so times 1 the upper part is the
		// element itself. 0x8800 is negative but within the signed range, so the clamp leaves it
		// alone.
		f.call(cfunc_vmudh, rsp_vop(7, VD, VS, VT, e));
		for (int i = 0; i < 8; i++)
			EXPECT_EQ(rsp_elem(&f.rsp, VD, i), 0x1100 * (rsp_element_select[e][i] + 1)) << e;
	}
	rsp_fixture_state g;
	for (int i = 0; i < 8; i++)
		rsp_set_elem(&g.rsp, 6, i, uint16_t(0x1234 * (i + 1)));
	g.call(cfunc_vxor, rsp_vop(44, 6, 6, 6));
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(rsp_elem(&g.rsp, 6, i), 0);
	g.call(cfunc_vnxor, rsp_vop(45, 6, 6, 6));
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(rsp_elem(&g.rsp, 6, i), 0xffff);
}

// Every vector routine with vd = vs, vd = vt and all three equal gives the
// result of three distinct registers, under every selector.
TEST(RspVector, AliasedRegistersGiveTheDistinctResult)
{
	for (int function = 0; function < 64; function++)
	{
		// Function numbers without a routine map to cfunc_unknown_opcode and are skipped; they
		// have no result to compare.
		const rsp_cfunc f = rsp_vector_function(function);
		if (f == cfunc_unknown_opcode)
			continue;
		for (int e = 0; e < 16; e++)
		{
			// VSAW names an accumulator slice with selectors 8 to 10. Its other selectors are
			// reported to the log, and this test runs without a booted core.
			if (function == 29 && (e < 8 || e > 10))
				continue;
			// Both states get the same contents, so any difference after the calls can come only
			// from the register numbers. The flags and the high latches are not zero, to make the
			// routines that read them take part.
			auto prepare = [&](rsp_fixture_state &s) {
				for (int i = 0; i < 8; i++)
				{
					rsp_set_elem(&s.rsp, 10, i, uint16_t(0x8123 + i * 0x1111 + function));
					rsp_set_elem(&s.rsp, 11, i, uint16_t(0x7ff1 - i * 0x2345 + e));
					rsp_set_accum(&s.rsp, i, int64_t(0x0123456789abcdefull * uint64_t(i + 1)));
				}
				s.rsp.flag[0] = 0x5a3c;
				s.rsp.flag[1] = 0x0ff0;
				s.rsp.flag[2] = 0x0033;
				s.rsp.rcp_high = 0x12;
				s.rsp.rsq_high = 0x3;
			};
			// the moves and reciprocals write one element, de = vs AND 7
			const bool one_element = function == 51 || (function >= 48 && function <= 54 && function != 52);
			struct alias
			{
				// Covers vd = vs, vd = vt and all three equal. vs stays 10 in each, so the element
				// written by the single-element routines is the same as in the reference call.
				int vd, vs, vt;
				bool same_source; // vs and vt both hold vs's data
			} aliases[] = { { 10, 10, 11, false }, { 11, 10, 11, false }, { 10, 10, 10, true } };
			for (const alias &a : aliases)
			{
				rsp_fixture_state s;
				prepare(s);
				rsp_fixture_state ref;
				prepare(ref);
				// With vs and vt the same register, the reference must see equal data in both of
				// its sources, so register 10 is copied over register 11 first.
				if (a.same_source)
				{
					for (int i = 0; i < 8; i++)
						rsp_set_elem(&ref.rsp, 11, i, rsp_elem(&ref.rsp, 10, i));
				}
				// The reference writes to register 12, clear of both sources. The aliased call
				// fails to match if a routine stores a lane before a later lane has read it:
				// selector 8 takes element 0 for every lane, so an early write to element 0 of vt
				// would spoil lanes 1 to 7.
				ref.call(f, rsp_vop(function, 12, 10, 11, e));
				s.call(f, rsp_vop(function, a.vd, a.vs, a.vt, e));
				for (int i = 0; i < 8; i++)
				{
					// For the single-element routines de is 10 AND 7 = 2. The other elements of
					// the two destinations hold different old contents and can't be compared.
					if (!one_element || i == 2)
					{
						EXPECT_EQ(rsp_elem(&s.rsp, a.vd, i), rsp_elem(&ref.rsp, 12, i)) << function << " " << e;
					}
					EXPECT_EQ(rsp_accum(&s.rsp, i), rsp_accum(&ref.rsp, i)) << function;
				}
				EXPECT_EQ(std::vector<uint16_t>(s.rsp.flag, s.rsp.flag + 4),
				          std::vector<uint16_t>(ref.rsp.flag, ref.rsp.flag + 4))
					<< function;
			}
		}
	}
}

// The one product that overflows is 0x8000 squared: 2 * 0x40000000 + 0x8000 is 0x80008000, whose
// upper half 0x8000 is clamped to 0x7fff. 0x4000 squared gives 0x20008000 and so 0x2000 with no
// clamp.
TEST(RspVector, MulfSquaresWithAllThreeOneRegister)
{
	rsp_fixture_state f;
	const uint16_t values[8] = { 0x8000, 0x4000, 0x7fff, 0xffff, 1, 0x1234, 0xc000, 0 };
	for (int i = 0; i < 8; i++)
		rsp_set_elem(&f.rsp, 9, i, values[i]);
	f.call(cfunc_vmulf, rsp_vop(0, 9, 9, 9));
	for (int i = 0; i < 8; i++)
	{
		const int64_t s = int16_t(values[i]);
		const uint16_t want = values[i] == 0x8000 ? 0x7fff : uint16_t((2 * s * s + 0x8000) >> 16);
		EXPECT_EQ(rsp_elem(&f.rsp, 9, i), want) << i;
	}
}

/* ----- the arithmetic routines against a plain per-lane model ----- */

// One lane at a time, in plain integer arithmetic, as the instructions are
// defined: s is element i of vs, t the selected element of vt, a the lane's
// 48-bit accumulator; flags are read as they were on entry.
struct lane_model
{
	// in must be a separate object from out and stay as it was on entry. Results go to out, so an
	// aliased vd can't feed a finished lane back into the sources or flags of a later one.
	const rsp_state &in;
	rsp_state &out;
	int function, vd, vs, vt, e;

	uint16_t s(int i) const { return rsp_elem(&in, vs, i); }
	uint16_t t(int i) const { return rsp_elem(&in, vt, rsp_element_select[e][i]); }
	bool bit(int f, int b) const { return (in.flag[f] >> b) & 1; }
	// Replaces bits 15 to 0 and keeps the upper 32. out has to begin as a copy of in, since those
	// kept bits are read from out.
	void set_l(int i, uint16_t v) { rsp_set_accum(&out, i, (rsp_accum(&out, i) & ~int64_t(0xffff)) | v); }

	static uint16_t sat16(int64_t x) { return uint16_t(x < -32768 ? -32768 : x > 32767 ? 32767 : x); }

	// Bit 3 of the function number chooses between starting afresh and adding to the old
	// accumulator, and the low three bits choose the product. The new accumulator is stored first,
	// and the result is then cut or clamped from it.
	uint16_t multiply(int i)
	{
		const int64_t ss = int16_t(s(i)), st = int16_t(t(i)), us = s(i), ut = t(i);
		int64_t p;
		bool add = (function & 8) != 0;
		switch (function & 7)
		{
			case 0: // vmulf, vmacf
			case 1: // vmulu, vmacu
				// The plain forms add 0x8000 so that bits 31 to 16 come out rounded; the
				// accumulating forms add the bare doubled product.
				p = 2 * ss * st + (add ? 0 : 0x8000);
				break;
			case 4: p = (us * ut) >> 16; break; // vmudl, vmadl
			case 5: p = ss * ut; break;         // vmudm, vmadm
			case 6: p = us * st; break;         // vmudn, vmadn
			default: p = (ss * st) * 65536; break;
		}
		const int64_t before = rsp_accum(&in, i);
		// Wraps to 48 bits and then extends the sign from bit 47, as the clamp needs a signed
		// value. 0x7fffffffffff + 2 becomes 0x800000000001, which is negative, so vmacf gives
		// 0x8000 there and not 0x7fff.
		int64_t a = ((add ? before : 0) + p) & 0xffffffffffffll;
		if (a & 0x800000000000ll)
			a -= 0x1000000000000ll;
		rsp_set_accum(&out, i, a);
		const int64_t x = a >> 16;
		const uint16_t m = uint16_t(a >> 16), l = uint16_t(a);
		switch (function)
		{
			case 0: return ss == -32768 && st == -32768 ? 0x7fff : m;
			// No clamp is needed: a signed 16-bit value times an unsigned one stays within 32
			// signed bits, so the upper half is exact.
			case 5: return m;
			case 4:
			case 6: return l;
			case 1:
			// The unsigned clamp: below zero gives 0 and an upper part above 32767 gives 0xffff.
			// An accumulator of 0x000080000000 has the upper part 0x8000 and already gives 0xffff.
			case 9: return a < 0 ? 0 : x > 32767 ? 0xffff : m;
			case 12:
			// The range test looks at the upper part but the value returned is the low word, so
			// out of range gives 0 or 0xffff and in range gives bits 15 to 0 unchanged.
			case 14: return x < -32768 ? 0 : x > 32767 ? 0xffff : l;
			default: return sat16(x);
		}
	}

	// Returns the lane's result; flags go to f0, f1, f2 bit by bit.
	uint16_t lane(int i, uint16_t &f0, uint16_t &f1, uint16_t &f2)
	{
		// The multiplies leave the flags alone and set the whole accumulator themselves, so they
		// skip the low-slice store at the end.
		if (function < 16)
			return multiply(i);
		const int32_t ss = int16_t(s(i)), st = int16_t(t(i));
		const uint32_t us = s(i), ut = t(i);
		// Read from the entry state, so that bits already set or cleared for earlier lanes, or by
		// the clearing in run, have no effect here.
		const bool c = bit(0, i), n = bit(0, 8 + i), le = bit(1, i), ge = bit(1, 8 + i), x = bit(2, i);
		// Clears as well as sets, so a bit kept from entry can't survive a lane that decides it is
		// false.
		auto flag = [&](uint16_t &f, int b, bool v) { f = uint16_t(v ? f | 1 << b : f & ~(1 << b)); };
		uint16_t r;
		switch (function)
		{
			case 16:
			case 17:
			{
				const int32_t v = function == 16 ? ss + st + c : ss - st - int32_t(c);
				// The low slice takes the wrapped sum and vd the clamped one, hence the early
				// return. 0x7fff + 1 leaves 0x8000 in the accumulator and 0x7fff in vd.
				set_l(i, uint16_t(v));
				return sat16(v);
			}
			// Gives t the sign of s: negated for a negative s, 0 for zero, unchanged otherwise.
			// -(-32768) does not fit 16 bits, so it becomes 0x7fff, in the accumulator too.
			case 19: r = ss < 0 ? (st == -32768 ? 0x7fff : uint16_t(-st)) : ss == 0 ? 0 : uint16_t(st); break;
			case 20:
				r = uint16_t(us + ut);
				flag(f0, i, us + ut > 0xffff);
				break;
			case 21:
				r = uint16_t(us - ut);
				// The low bit is the borrow and the high bit means not equal. 1 - 2 sets both, 2 -
				// 1 just the high one, and 5 - 5 neither.
				flag(f0, i, us < ut);
				flag(f0, 8 + i, us != ut);
				break;
			case 32:
			case 33:
			case 34:
			case 35:
			{
				// FLAG0 from a preceding vsubc on the low words settles a tie. On equal operands
				// vlt needs both c and n, which say that the low words were below, and vge holds
				// unless both are set.
				const bool set = function == 32   ? ss < st || (ss == st && c && n)
				                 : function == 33 ? ss == st && !n
				                 : function == 34 ? ss != st || n
				                                  : ss > st || (ss == st && !(c && n));
				flag(f1, i, set);
				r = set ? uint16_t(ss) : uint16_t(st);
				break;
			}
			case 36: // vcl
			{
				// Each FLAG1 bit is worked out again in one case only: the low one when c is set
				// and n clear, the high one when both are clear. Otherwise the entry value is kept
				// and still steers the choice.
				bool nle = le, nge = ge;
				if (c && !n)
					nle = x ? ss + st >= 0 : ss + st == 0;
				// This comparison is unsigned, unlike those of the other clips: 0xffff against 1
				// counts as above, so the result is 1.
				if (!c && !n)
					nge = us >= ut;
				flag(f1, i, nle);
				flag(f1, 8 + i, nge);
				r = c ? (nle ? uint16_t(-st) : uint16_t(ss)) : (nge ? uint16_t(st) : uint16_t(ss));
				break;
			}
			case 37: // vch
			{
				// With different signs t is negated as the bound, so the test is on the sum; with
				// equal signs s is compared with t itself. For 1 and -2 the sum is -1: both FLAG1
				// bits and FLAG2 are set, the high FLAG0 bit stays clear and the result is 2.
				const bool differ = (ss < 0) != (st < 0);
				const int32_t sum = ss + st;
				const bool l = differ ? sum <= 0 : st < 0, g = differ ? st < 0 : ss >= st;
				flag(f0, i, differ);
				flag(f0, 8 + i, differ ? sum != 0 && sum != -1 : ss != st);
				flag(f1, i, l);
				flag(f1, 8 + i, g);
				flag(f2, i, differ && sum == -1);
				r = differ ? (l ? uint16_t(-st) : uint16_t(ss)) : (g ? uint16_t(st) : uint16_t(ss));
				break;
			}
			case 38: // vcr
			{
				const bool differ = (ss < 0) != (st < 0);
				const bool l = differ ? ss + st <= 0 : st < 0, g = differ ? st < 0 : ss >= st;
				flag(f1, i, l);
				flag(f1, 8 + i, g);
				// The bound is the one's complement of t, with no 1 added: 2 against -2 gives 1
				// where vch would give 2.
				r = differ ? (l ? uint16_t(~st) : uint16_t(ss)) : (g ? uint16_t(st) : uint16_t(ss));
				break;
			}
			case 39: r = le ? uint16_t(ss) : uint16_t(st); break;
			case 40: r = uint16_t(us & ut); break;
			case 41: r = uint16_t(~(us & ut)); break;
			case 42: r = uint16_t(us | ut); break;
			case 43: r = uint16_t(~(us | ut)); break;
			case 44: r = uint16_t(us ^ ut); break;
			default: r = uint16_t(~(us ^ ut)); break;
		}
		// Reached by every routine here apart from the multiplies, vadd and vsub: the low slice
		// receives the same value as vd.
		set_l(i, r);
		return r;
	}

	void run()
	{
		// The working copies can be cleared per group without harm, because the lanes take their
		// input bits from in. The fourth flag word is not written at all.
		uint16_t f0 = in.flag[0], f1 = in.flag[1], f2 = in.flag[2];
		// what each group leaves of the flags before its lanes set bits
		if (function == 16 || function == 17 || (function >= 32 && function <= 35))
			f0 = 0;
		if (function == 20 || function == 21 || function == 37)
			f0 = 0;
		if (function >= 32 && function <= 35)
			f1 = 0;
		// vch and vcr decide both FLAG1 bits in every lane, and clearing FLAG2 removes its high
		// byte as well, which no lane writes.
		if (function == 37 || function == 38)
			f1 = f2 = 0;
		// The lanes are gathered here and stored after the loop, so vd is written once every lane
		// is known.
		uint16_t r[8];
		for (int i = 0; i < 8; i++)
			r[i] = lane(i, f0, f1, f2);
		// vcl and vcr use up FLAG0 and FLAG2: both end as 0 whatever the lanes did.
		if (function == 36 || function == 38)
			f0 = f2 = 0;
		out.flag[0] = f0;
		out.flag[1] = f1;
		out.flag[2] = f2;
		for (int i = 0; i < 8; i++)
			rsp_set_elem(&out, vd, i, r[i]);
	}
};

// Random registers salted with the edge values of the clamps and carries,
// random accumulators near the ends of the clamp ranges and random flags,
// under every selector and with aliased registers: every routine must leave
// exactly the model's registers, accumulator and flags.
TEST(RspVector, RoutinesMatchThePerLaneModel)
{
	const int functions[] = { 0,  1,  4,  5,  6,  7,  8,  9,  12, 13, 14, 15, 16, 17, 19, 20,
		                      21, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45 };
	const uint16_t edges[] = { 0, 1, 2, 0x7ffe, 0x7fff, 0x8000, 0x8001, 0xfffe, 0xffff, 0x4000, 0xc000 };
	// equal, opposite and off-by-one pairs: sums of 0 and -1, s = t
	const uint16_t close[] = { 0, 1, 0xffff, 2, 0xfffe, 0x8000, 0x7fff };
	// These become bits 47 to 16 of the accumulator, the part the clamps look at, and sit on
	// either side of their limits: 0x7fff and 0x8000, then 0xffff7fff and 0xffff8000.
	const uint64_t accum_tops[] = { 0,          0x00007fff, 0x00008000, 0xffff7fff,
		                            0xffff8000, 0xffffffff, 0x7fffffff, 0x80000000 };
	// A fixed seed repeats the same cases on every run, so a failure can be reproduced. It must
	// not be 0, since this shift and XOR generator would then return 0 forever.
	uint32_t seed = 0x2468ace1;
	auto next = [&seed] {
		seed ^= seed << 13;
		seed ^= seed >> 17;
		seed ^= seed << 5;
		return seed;
	};
	for (int function : functions)
		for (int round = 0; round < 48; round++)
		{
			rsp_fixture_state f;
			for (int r = 0; r < 32; r++)
				for (int i = 0; i < 8; i++)
				{
					const uint32_t x = next();
					rsp_set_elem(&f.rsp, r, i,
					             round % 4 == 3 ? close[x % 7]
					             : (x & 3) == 0 ? edges[(x >> 2) % 11]
					                            : uint16_t(x >> 16));
				}
			for (int i = 0; i < 8; i++)
			{
				const uint64_t low = (uint64_t(next()) << 32 | next()) & 0xffffffff;
				const uint64_t a = (round & 1) ? (uint64_t(next()) << 32 | low) : (accum_tops[next() % 8] << 32 | low);
				// The shift leaves 48 bits: the 32-bit top lands in bits 47 to 16 and the upper
				// half of low fills the last 16.
				rsp_set_accum(&f.rsp, i, int64_t(a >> 16));
			}
			for (uint16_t &flag : f.rsp.flag)
				flag = uint16_t(next());
			const int e = round % 16;
			int vd = int(next() % 32), vs = int(next() % 32), vt = int(next() % 32);
			if (round % 3 == 1)
				vd = vs;
			else if (round % 3 == 2)
				vs = vt;
			rsp_state expect = f.rsp;
			// The model must run before the routine: it reads f.rsp as the entry state, and the
			// call below overwrites that. expect begins as a copy, so whatever the model doesn't
			// write is expected to stay unchanged.
			lane_model{ f.rsp, expect, function, vd, vs, vt, e }.run();
			f.call(rsp_vector_function(function), rsp_vop(function, vd, vs, vt, e));
			SCOPED_TRACE(::testing::Message()
			             << "function " << function << " e " << e << " vd " << vd << " vs " << vs << " vt " << vt);
			// Looks through the whole register file and not just vd, so a write to any other
			// register fails too.
			for (int r = 0; r < 32; r++)
				for (int i = 0; i < 8; i++)
					ASSERT_EQ(rsp_elem(&f.rsp, r, i), rsp_elem(&expect, r, i)) << "v" << r << " element " << i;
			for (int i = 0; i < 8; i++)
				ASSERT_EQ(rsp_accum(&f.rsp, i), rsp_accum(&expect, i)) << "lane " << i;
			for (int k = 0; k < 4; k++)
				ASSERT_EQ(f.rsp.flag[k], expect.flag[k]) << "flag " << k;
		}
}

/* ----- loads and stores ----- */

TEST(RspMemory, LoadsAndStores)
{
	// Byte a holds 0x80 + a, so a loaded value tells which address it came from. The scaled
	// offsets below count in the size of the access: 2 for lsv, 4 for llv, 8 for ldv, 16 for lqv.
	rsp_fixture_state f;
	for (uint32_t a = 0; a < 0x100; a++)
		f.poke(a, uint8_t(0x80 + a));
	f.rsp.r[1] = 0x40;
	// lqv with off 4, index 0: bytes 0-11; lrv from the same address: bytes 12-15
	f.fill(5, 0);
	f.call(cfunc_lqv, rsp_mem(false, 4, 5, 1, 0, 0) | 0);
	f.rsp.r[2] = 0x44;
	f.fill(5, 0);
	f.call(cfunc_lqv, rsp_mem(false, 4, 5, 2, 0, 0));
	for (int b = 0; b < 12; b++)
		EXPECT_EQ(rsp_byte(&f.rsp, 5, b), 0x80 + 0x44 + b) << b;
	for (int b = 12; b < 16; b++)
		EXPECT_EQ(rsp_byte(&f.rsp, 5, b), 0) << b;
	// lqv from 0x44 stops at the end of its 16-byte line, after 12 bytes. lrv with the same
	// address supplies the rest from the start of the line, 0x40 to 0x43, and must leave bytes 0
	// to 11 alone.
	f.call(cfunc_lrv, rsp_mem(false, 5, 5, 2, 0, 0));
	for (int b = 12; b < 16; b++)
		EXPECT_EQ(rsp_byte(&f.rsp, 5, b), 0x80 + 0x40 + (b - 12)) << b;
	// a negative offset subtracts: offset -1 with lqv is base - 16
	f.rsp.r[3] = 0x50;
	f.call(cfunc_lqv, rsp_mem(false, 4, 6, 3, 0, -1));
	EXPECT_EQ(rsp_byte(&f.rsp, 6, 0), 0x80 + 0x40);
	// lsv with index 3 writes element 1
	f.fill(7, 0);
	// Address 0x10 * 2 = 0x20 holds 0xa0a1. The odd index 3 is rounded down to byte 2, the start
	// of element 1.
	f.call(cfunc_lsv, rsp_mem(false, 1, 7, 0, 3, 0x10));
	EXPECT_EQ(rsp_elem(&f.rsp, 7, 1), 0xa0a1);
	EXPECT_EQ(rsp_elem(&f.rsp, 7, 0), 0);
	// lbv, llv, ldv
	f.call(cfunc_lbv, rsp_mem(false, 0, 7, 0, 15, 5));
	EXPECT_EQ(rsp_byte(&f.rsp, 7, 15), 0x85);
	f.call(cfunc_llv, rsp_mem(false, 2, 7, 0, 8, 1));
	// Words are stored in reverse, so register bytes 0 to 3 are w[3]. Index 8 is the third word,
	// w[3 - 2].
	EXPECT_EQ(f.rsp.v[7].w[3 - 2], 0x84858687u);
	f.call(cfunc_ldv, rsp_mem(false, 3, 7, 0, 0, 1));
	EXPECT_EQ(f.rsp.v[7].w[3], 0x88898a8bu);
	EXPECT_EQ(f.rsp.v[7].w[2], 0x8c8d8e8fu);
	// lpv, luv, lhv
	f.call(cfunc_lpv, rsp_mem(false, 6, 8, 0, 0, 2));
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(rsp_elem(&f.rsp, 8, i), (0x90 + i) << 8);
	f.call(cfunc_luv, rsp_mem(false, 7, 8, 0, 0, 2));
	EXPECT_EQ(rsp_elem(&f.rsp, 8, 1), 0x91 << 7);
	// Takes every second byte, so element 2 comes from 0x10 + 4 and holds 0x94 shifted up 7.
	f.call(cfunc_lhv, rsp_mem(false, 8, 8, 0, 0, 1));
	EXPECT_EQ(rsp_elem(&f.rsp, 8, 2), 0x94 << 7);

	// sqv at off 0 writes 16 bytes; srv at off 0 none
	rsp_fixture_state g;
	for (int b = 0; b < 16; b++)
		rsp_set_byte(&g.rsp, 4, b, uint8_t(0x10 + b));
	g.call(cfunc_sqv, rsp_mem(true, 4, 4, 0, 0, 1));
	for (int b = 0; b < 16; b++)
		EXPECT_EQ(g.mem(0x10 + uint32_t(b)), 0x10 + b);
	g.call(cfunc_srv, rsp_mem(true, 5, 4, 0, 0, 2));
	EXPECT_EQ(g.mem(0x20), 0);
	// sqv with off 4 writes 12 bytes, wrapping the register index
	g.rsp.r[1] = 0x34;
	// The line holds 12 bytes from 0x34. The first eight are register bytes 8 to 15, then the
	// index wraps and bytes 0 to 3 go to 0x3c to 0x3f; 0x40 is past the line and stays 0.
	g.call(cfunc_sqv, rsp_mem(true, 4, 4, 1, 8, 0));
	EXPECT_EQ(g.mem(0x34), 0x18);
	EXPECT_EQ(g.mem(0x3b), 0x1f);
	EXPECT_EQ(g.mem(0x3c), 0x10);
	EXPECT_EQ(g.mem(0x3f), 0x13);
	EXPECT_EQ(g.mem(0x40), 0);
	// spv index 0: the high bytes; index 8: elements shifted right 7
	for (int i = 0; i < 8; i++)
		rsp_set_elem(&g.rsp, 5, i, uint16_t(0x8123 + 0x100 * i));
	// Offsets 8 and 9 count in units of 8 bytes, so the two stores fill 0x40 to 0x47 and 0x48 to
	// 0x4f.
	g.call(cfunc_spv, rsp_mem(true, 6, 5, 0, 0, 8));
	g.call(cfunc_spv, rsp_mem(true, 6, 5, 0, 8, 9));
	for (int i = 0; i < 8; i++)
	{
		EXPECT_EQ(g.mem(0x40 + uint32_t(i)), (0x8123 + 0x100 * i) >> 8);
		EXPECT_EQ(g.mem(0x48 + uint32_t(i)), uint8_t(int16_t(0x8123 + 0x100 * i) >> 7));
	}
	// ssv, sbv, slv, sdv, suv, shv, swv, sfv
	g.call(cfunc_ssv, rsp_mem(true, 1, 5, 0, 2, 0x30));
	EXPECT_EQ(g.mem16(0x60), 0x8223);
	g.call(cfunc_sbv, rsp_mem(true, 0, 5, 0, 1, 0x22));
	EXPECT_EQ(g.mem(0x22), 0x23);
	g.call(cfunc_slv, rsp_mem(true, 2, 5, 0, 4, 0x19));
	EXPECT_EQ(g.mem16(0x64), 0x8323);
	g.call(cfunc_sdv, rsp_mem(true, 3, 5, 0, 8, 0x0d));
	// Offset 0x0d times 8 is 0x68, and index 8 starts at element 4, which holds 0x8123 + 0x400 =
	// 0x8523.
	EXPECT_EQ(g.mem16(0x68), 0x8523);
	g.call(cfunc_suv, rsp_mem(true, 7, 5, 0, 0, 0x0e));
	EXPECT_EQ(g.mem(0x70), uint8_t(int16_t(0x8123) >> 7));
	g.call(cfunc_shv, rsp_mem(true, 8, 5, 0, 0, 0x08));
	// The byte is bits 14 to 7 of the element: for 0x8123 that is 0x102 cut to 8 bits, or 0x02.
	EXPECT_EQ(g.mem(0x80), uint8_t(0x81 * 2 + 0x23 / 128));
	g.call(cfunc_swv, rsp_mem(true, 10, 5, 0, 0, 0x09));
	EXPECT_EQ(g.mem(0x90), 0x81);
	g.call(cfunc_sfv, rsp_mem(true, 9, 5, 0, 0, 0x0a));
	EXPECT_EQ(g.mem(0xa0), uint8_t(int16_t(0x8123) >> 7));
	EXPECT_EQ(g.mem(0xa4), uint8_t(int16_t(0x8223) >> 7));

	// ltv with vt 28 touches only v28-v31; stv writes them back transposed
	rsp_fixture_state h;
	for (uint32_t a = 0; a < 16; a++)
		h.poke(0x100 + a, uint8_t(a + 1));
	h.fill(27, 0x2727);
	// Lane k goes to element k of register 28 + k, a diagonal: register 29 element 1 receives the
	// bytes 3 and 4. The group ends at register 31, so only four lanes are looked at, and register
	// 27 is the witness below it.
	h.call(cfunc_ltv, rsp_mem(false, 11, 28, 0, 0, 0x10));
	EXPECT_EQ(rsp_elem(&h.rsp, 27, 0), 0x2727);
	for (int k = 0; k < 4; k++)
		EXPECT_EQ(rsp_elem(&h.rsp, 28 + k, k & 7), uint16_t((2 * k + 1) << 8 | (2 * k + 2))) << k;
	h.call(cfunc_stv, rsp_mem(true, 11, 28, 0, 0, 0x20));
	for (int k = 0; k < 4; k++)
		EXPECT_EQ(h.mem16(0x200 + 2 * uint32_t(k)), uint16_t((2 * k + 1) << 8 | (2 * k + 2)));
	// addresses wrap at 4 KB
	h.rsp.r[4] = 0xffc;
	h.fill(9, 0xabcd);
	// The eight bytes start four short of the end, so half of them go to 0xffc and the other half
	// to address 0.
	h.call(cfunc_sdv, rsp_mem(true, 3, 9, 4, 0, 0));
	EXPECT_EQ(h.mem(0xffc), 0xab);
	EXPECT_EQ(h.mem(0x000), 0xab);
	EXPECT_EQ(h.mem(0x003), 0xcd);
}

/* ----- moves and the reciprocal unit ----- */

TEST(RspMoves, TransfersAndReciprocals)
{
	rsp_fixture_state f;
	for (int b = 0; b < 16; b++)
		rsp_set_byte(&f.rsp, 4, b, uint8_t(0xf0 + b));
	// MFC2 el 15 combines byte 15 and byte 0
	f.call(cfunc_mfc2, rsp_move(0, 5, 4, 15));
	// Byte 15 is 0xff and byte 0 is 0xf0. Together they make 0xfff0, which is sign-extended to 32
	// bits.
	EXPECT_EQ(f.rsp.r[5], 0xfffffff0u);
	// Register 0 as the destination must still read 0 afterwards, though the moved value is not 0.
	f.call(cfunc_mfc2, rsp_move(0, 0, 4, 15));
	EXPECT_EQ(f.rsp.r[0], 0u);
	// MTC2 el 15 writes byte 15 and byte 0
	f.rsp.r[6] = 0x1234;
	f.call(cfunc_mtc2, rsp_move(4, 6, 4, 15));
	EXPECT_EQ(rsp_byte(&f.rsp, 4, 15), 0x12);
	EXPECT_EQ(rsp_byte(&f.rsp, 4, 0), 0x34);
	// CFC2 of FLAG2 gives its low byte, of FLAG0 sign-extended
	f.rsp.flag[2] = 0x01ff;
	f.call(cfunc_cfc2, rsp_move(2, 7, 2));
	EXPECT_EQ(f.rsp.r[7], 0xffu);
	f.rsp.flag[0] = 0x8001;
	f.call(cfunc_cfc2, rsp_move(2, 7, 0));
	EXPECT_EQ(f.rsp.r[7], 0xffff8001u);
	// CTC2; rd 4-31 name flag rd AND 3
	f.rsp.r[8] = 0x12345678;
	f.call(cfunc_ctc2, rsp_move(6, 8, 1));
	EXPECT_EQ(f.rsp.flag[1], 0x5678);
	f.call(cfunc_ctc2, rsp_move(6, 8, 29));
	EXPECT_EQ(f.rsp.flag[1], 0x5678);
	f.rsp.r[8] = 0x9999;
	f.call(cfunc_ctc2, rsp_move(6, 8, 30));
	EXPECT_EQ(f.rsp.flag[2], 0x9999);
	// 31 AND 3 selects the fourth flag word, which nothing above has written, so 0 replaces the
	// old value of r7.
	f.call(cfunc_cfc2, rsp_move(2, 7, 31));
	EXPECT_EQ(f.rsp.r[7], 0u);
	// vmov e 0, de 2: element 5 of vt into element 2 of vd
	for (int i = 0; i < 8; i++)
		rsp_set_elem(&f.rsp, 9, i, uint16_t(0x100 * i));
	f.call(cfunc_vmov, rsp_vop(51, 10, 2, 9, 0));
	EXPECT_EQ(rsp_elem(&f.rsp, 10, 2), 0x500);

	struct
	{
		rsp_cfunc f;
		uint32_t high;
		uint16_t element;
		// The full 32-bit result, of which the element written is the low half. vrcp sign-extends
		// its input and ignores high, so 0xffff is -1 and gives the complement of the result for
		// 1. The forms ending in l join high and element: 0x8000 with high 0 is +32768, and with
		// 0xffffffff it is -32768.
		uint32_t result;
		uint16_t out;
	} recips[] = {
		{ cfunc_vrcp, 0, 1, 0x7fffc000, 0xc000 },
		{ cfunc_vrcp, 0, 3, 0x2aaaa000, 0xa000 },
		{ cfunc_vrcp, 0, 0xffff, 0x80003fff, 0x3fff },
		{ cfunc_vrcp, 0, 0, 0x7fffffff, 0xffff },
		{ cfunc_vrcpl, 1, 0, 0x7fff, 0x7fff },
		{ cfunc_vrcpl, 0, 0x8000, 0xffff, 0xffff },
		{ cfunc_vrsql, 0, 4, 0x3fffe000, 0xe000 },
		{ cfunc_vrsql, 0, 1, 0x7fffc000, 0xc000 },
		{ cfunc_vrsql, 0xffffffff, 0xffff, 0x80003fff, 0x3fff },
		{ cfunc_vrsql, 0xffffffff, 0x8000, 0xffff8000, 0x8000 },
	};
	for (const auto &r : recips)
	{
		rsp_fixture_state g;
		for (int i = 0; i < 8; i++)
			rsp_set_elem(&g.rsp, 2, i, r.element);
		g.rsp.rcp_high = r.high;
		g.rsp.rsq_high = r.high;
		// All ones in lane 3 make it visible if the routine touches more than the low slice, which
		// takes the source element.
		rsp_set_accum(&g.rsp, 3, -1);
		g.call(r.f, rsp_vop(0, 3, 4, 2, 8));
		// The two units have separate result latches, so the one belonging to the routine under
		// test has to be read.
		const uint32_t result = r.f == cfunc_vrsql ? g.rsp.rsq_result : g.rsp.rcp_result;
		EXPECT_EQ(result, r.result) << r.element;
		EXPECT_EQ(rsp_elem(&g.rsp, 3, 4), r.out);
		EXPECT_EQ(rsp_accum_l(&g.rsp, 3), r.element);
		EXPECT_EQ(rsp_accum_m(&g.rsp, 3), 0xffff); // H and M kept
	}
	// vrsqh latches 0xFFFF (as -1) and outputs the high half
	rsp_fixture_state h;
	h.rsp.rsq_result = 0xabcd1234;
	h.fill(2, 0xffff);
	// The output is the upper half of the result latched earlier, while the input is kept as the
	// upper half for the next low step. The vrcph below does the same with the reciprocal's own
	// latches.
	h.call(cfunc_vrsqh, rsp_vop(54, 3, 1, 2, 0));
	EXPECT_EQ(h.rsp.rsq_high, 0xffffffffu);
	EXPECT_EQ(rsp_elem(&h.rsp, 3, 1), 0xabcd);
	h.rsp.rcp_result = 0x55667788;
	h.call(cfunc_vrcph, rsp_vop(50, 3, 2, 2, 0));
	EXPECT_EQ(h.rsp.rcp_high, 0xffffffffu);
	EXPECT_EQ(rsp_elem(&h.rsp, 3, 2), 0x5566);
	// vsaw: the three slices
	for (int i = 0; i < 8; i++)
		rsp_set_accum(&h.rsp, i, int64_t(0x111122223333ull + uint64_t(i) * 0x000100010001ull));
	for (const auto &s : { std::pair<int, uint16_t>{ 8, 0x1111 }, { 9, 0x2222 }, { 10, 0x3333 } })
	{
		h.call(cfunc_vsaw, rsp_vop(29, 4, 0, 0, s.first));
		// Lane 2 holds 0x1113, 0x2224 and 0x3335 from the top down, each slice being its base plus
		// the lane number; selectors 8, 9 and 10 read them in that order.
		EXPECT_EQ(rsp_elem(&h.rsp, 4, 2), uint16_t(s.second + 2));
	}
}

// The forms the chip leaves undefined give the chip's result and are logged
// once per address; the program goes on.
TEST_F(RspVectorLog, UndefinedFormsGoOn)
{
	rsp_fixture_state f;
	// Messages are kept to one per address, and ppc is that address. It has to be set before each
	// group of calls that expects a message of its own.
	f.rsp.ppc = 0x1040;
	f.fill(4, 0x7777);
	f.call(cfunc_vsaw, rsp_vop(29, 4, 0, 0, 3));
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(rsp_elem(&f.rsp, 4, i), 0);
	f.call(cfunc_vsaw, rsp_vop(29, 4, 0, 0, 3));
	f.rsp.ppc = 0x1044;
	f.fill(5, 0x1234);
	const rsp_state before = f.rsp;
	// These numbers have no routine. They share one ppc, so just the first is reported; the 12 in
	// the message is the major opcode in hex, the top six bits of a word that starts with 4A.
	// Registers and accumulator must be left as they were.
	for (int function : { 2, 3, 10, 11, 18, 22, 30, 46, 52, 55, 63 })
		f.call(rsp_vector_function(function), rsp_vop(function, 5, 5, 5));
	EXPECT_EQ(std::memcmp(&before.v, &f.rsp.v, sizeof(f.rsp.v)), 0);
	EXPECT_EQ(std::memcmp(&before.accum_hm, &f.rsp.accum_hm, sizeof(f.rsp.accum_hm)), 0);
	EXPECT_EQ(std::memcmp(&before.accum_l, &f.rsp.accum_l, sizeof(f.rsp.accum_l)), 0);
	// lfv: every fourth byte of the line, shifted up 7
	for (uint32_t a = 0; a < 16; a++)
		f.poke(0x200 + a, uint8_t(0x10 + a));
	f.rsp.ppc = 0x1048;
	f.call(cfunc_lfv, rsp_mem(false, 9, 6, 0, 0, 0x20));
	EXPECT_EQ(rsp_elem(&f.rsp, 6, 1), 0x14 << 7);
	// lwv with off not 0 reads with the stride from ea
	f.rsp.ppc = 0x104c;
	f.call(cfunc_lwv, rsp_mem(false, 10, 7, 0, 0, 0x20) + 0);
	f.rsp.r[1] = 0x201;
	// Address 0x201 is one byte into the line. Register byte 0 must come from the address itself,
	// 0x11, and not from the start of the line, which holds 0x10.
	f.call(cfunc_lwv, rsp_mem(false, 10, 7, 1, 0, 0));
	EXPECT_EQ(rsp_byte(&f.rsp, 7, 0), 0x11);
	// odd ltv and stv
	f.rsp.ppc = 0x1050;
	f.call(cfunc_ltv, rsp_mem(false, 11, 8, 0, 1, 0x20));
	// The two stv reports need addresses of their own; with a shared ppc the second would be held
	// back.
	f.rsp.ppc = 0x1054;
	f.call(cfunc_stv, rsp_mem(true, 11, 8, 0, 3, 0x30));
	f.rsp.ppc = 0x1058;
	f.rsp.r[2] = 0x401;
	f.call(cfunc_stv, rsp_mem(true, 11, 8, 2, 0, 0));
	const std::string log = log_text();
	for (const char *text :
	     { "RSP: VSAW: el = 3\n", "RSP: unknown opcode 12 (4A", "RSP: LFV\n",
	       "RSP: LWV: 16-byte boundary crossing at 0000104C, recheck this!\n", "RSP: LTV: index = 1\n",
	       "RSP: STV: index = 3 at 00001054\n", "RSP: STV: ea = 00000401 at 00001058\n" })
		EXPECT_NE(log.find(text), std::string::npos) << text;
	// once per address
	EXPECT_EQ(log.find("RSP: VSAW"), log.rfind("RSP: VSAW"));
	EXPECT_EQ(log.find("RSP: unknown opcode"), log.rfind("RSP: unknown opcode"));
	// ldv/sdv index 12-15 and sfv index 10-15 stay in the register
	f.fill(9, 0);
	for (uint32_t a = 0; a < 8; a++)
		f.poke(0x300 + a, uint8_t(0xc0 + a));
	f.rsp.r[5] = 0x300;
	// Bytes 12 to 15 are filled first, in w[0], and the index then wraps to bytes 0 to 3, in w[3].
	// The sdv below reads in the same wrapped order, so memory gets the eight bytes back in
	// sequence.
	f.call(cfunc_ldv, rsp_mem(false, 3, 9, 5, 12, 0));
	EXPECT_EQ(f.rsp.v[9].w[0], 0xc0c1c2c3u);
	EXPECT_EQ(f.rsp.v[9].w[3], 0xc4c5c6c7u);
	f.call(cfunc_sdv, rsp_mem(true, 3, 9, 5, 12, 1));
	EXPECT_EQ(f.mem(0x308), 0xc0);
	EXPECT_EQ(f.mem(0x30c), 0xc4);
	f.call(cfunc_sfv, rsp_mem(true, 9, 9, 0, 14, 0x32));
}

// The generated code names the instruction in ppc only before routines that
// can report: those that never do stay silent under every selector, index
// and address, and every routine that logs is among the reporting ones.
TEST_F(RspVectorLog, OnlyReportingRoutinesLog)
{
	rsp_fixture_state f;
	for (int function = 0; function < 64; function++)
	{
		const rsp_cfunc fn = rsp_vector_function(function);
		// Routines marked as reporting may log, so they are left out; the log must be empty when
		// the loops are done.
		if (rsp_cfunc_reports(fn))
			continue;
		for (int e = 0; e < 16; e++)
		{
			// A separate address for each function number, so that the limit of one message per
			// address can't hide one routine's message behind another's.
			f.rsp.ppc = 0x1000 + 4 * uint32_t(function);
			f.call(fn, rsp_vop(function, 3, 1, 2, e));
		}
	}
	for (int subop = 0; subop < 12; subop++)
		for (const rsp_cfunc fn : { rsp_lwc2_function(subop), rsp_swc2_function(subop) })
		{
			if (rsp_cfunc_reports(fn))
				continue;
			for (uint32_t base = 0; base < 16; base++)
				for (int index = 0; index < 16; index++)
				{
					// The sixteen bases take in every alignment within a line, right below the 4
					// KB wrap, and each is combined with all sixteen indices.
					f.rsp.r[1] = 0xff0 + base;
					f.rsp.ppc = 0x1800 + 4 * uint32_t(index);
					f.call(fn, rsp_mem(fn == rsp_swc2_function(subop), subop, 4, 1, index, 0x7f));
				}
		}
	// The other direction: routines known to log in some form must be marked as reporting, or
	// generated code would not set ppc for them.
	for (const rsp_cfunc fn : { rsp_vector_function(29), rsp_vector_function(55), rsp_lwc2_function(9),
	                            rsp_lwc2_function(10), rsp_lwc2_function(11), rsp_swc2_function(9),
	                            rsp_swc2_function(11), static_cast<rsp_cfunc>(cfunc_unknown_swc2) })
		EXPECT_TRUE(rsp_cfunc_reports(fn));
	// The streamed text is evaluated only when the check fails, so front() is not called on an
	// empty log.
	EXPECT_TRUE(logged().empty()) << logged().front();
}

} // anonymous namespace
