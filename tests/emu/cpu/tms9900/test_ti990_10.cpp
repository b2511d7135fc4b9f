// The TI990/10 on the CPU fixture: the mapper (map files, limits and
// biases, 21-bit addresses, LMF/LDS/LDD, the latch), privileged mode, the
// error interrupt register with its CRU handlers and callback, and the
// driver callbacks of IDLE, RSET, LREX, CKON and CKOF.
#include "tms99fixture.h"

#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tms99test;

std::vector<std::string> calls;

void idle_cb(running_device *, int state) { calls.push_back("idle " + std::to_string(state)); }
void rset_cb(running_device *) { calls.push_back("rset"); }
void lrex_cb(running_device *) { calls.push_back("lrex"); }
void ckon_ckof_cb(running_device *, int state) { calls.push_back("ckon_ckof " + std::to_string(state)); }
void error_cb(running_device *, int state) { calls.push_back("error " + std::to_string(state)); }

const ti990_10_config callbacks = { idle_cb, rset_cb, lrex_cb, ckon_ckof_cb, error_cb };
const cpu_test_core core990 = { ti990_10_get_info, 4000000, 21, 16, 15, &callbacks, CODE, {}, ASM_Z80 };

constexpr uint16_t USER = 0x0100, MAP1 = 0x0080;

class ti990_10_test : public fixture
{
protected:
	void start10(const std::vector<uint16_t> &words)
	{
		calls.clear();
		start(core990, words);
	}
	address_space *io() { return device_get_space(cpu, ADDRESS_SPACE_IO); }
	void poke_physical(uint32_t a, uint16_t v) { load(a, { uint8_t(v >> 8), uint8_t(v) }); }
	// Six words at 3000h: limits and biases of segments 0-2, for LMF/LDS/LDD.
	void map_table(const uint16_t (&words)[6]) { load_words(0x3000, std::vector<uint16_t>(words, words + 6)); }
};

TEST_F(ti990_10_test, AddressTranslation)
{
	// MOV @>F800,R1: map file 0 reaches 1FF800h, map file 1 F800h, mapping off
	for (uint16_t st : { uint16_t(0), MAP1 })
	{
		start10({ 0xc060, 0xf800 });
		poke_physical(0x1ff800, 0xaaaa);
		poke_physical(0x00f800, 0xbbbb);
		set_reg(TMS9900_STATUS, st);
		execute(1);
		EXPECT_EQ(r(1), st == 0 ? 0xaaaa : 0xbbbb);
	}
	// LDS from 3000h loads map file 2: segment 0 ends at 001Fh (limit word
	// FFE0h) with bias 8000h x 32 = 100000h; segment 1 ends at FFFFh (limit 0)
	// with bias 0010h x 32 = 200h. MOV *R3,R1 then reads through it.
	struct row
	{
		uint16_t logical;
		uint32_t physical;
	};
	for (const row &c : { row{ 0x0010, 0x100010 }, row{ 0x0100, 0x000300 } })
	{
		start10({ 0x07a0, 0x3000, 0xc053, 0xc053 });
		map_table({ 0xffe0, 0x8000, 0x0000, 0x0010, 0x0000, 0x0000 });
		ti990_10_mapper_cru_w(io(), 3, 1);
		poke_physical(c.physical, 0x1234);
		poke_physical(c.logical, 0x4444);
		set_r(3, c.logical);
		execute(1);
		const ti990_10_map_file &f = state()->map_files[2];
		EXPECT_EQ(f.limit[0], 0x001fu);
		EXPECT_EQ(f.limit[1], 0xffffu);
		EXPECT_EQ(f.bias[0], 0x100000u);
		EXPECT_EQ(f.L[0], 0xffe0);
		EXPECT_EQ(state()->mapper_address_latch, 0x300cu);   // after the sixth word
		EXPECT_EQ(state()->cur_src_map, 2);
		execute(1);
		EXPECT_EQ(r(1), 0x1234) << std::hex << c.logical;
		EXPECT_EQ(state()->cur_src_map, 0);   // one instruction only
		execute(1);
		EXPECT_EQ(r(1), 0x4444) << "map file 0 is the identity";
	}
}

TEST_F(ti990_10_test, LmfAndTheLatchRules)
{
	// LMF R4,1 loads map file 1 from the address in R4
	start10({ 0x0334 });
	map_table({ 0xf000, 0x0001, 0xe000, 0x0002, 0x0000, 0x0003 });
	set_r(4, 0x3000);
	execute(1);
	const ti990_10_map_file &f = state()->map_files[1];
	EXPECT_EQ(f.limit[0], 0x0fffu);
	EXPECT_EQ(f.limit[1], 0x1fffu);
	EXPECT_EQ(f.bias[2], 0x60u);
	// mapper CRU reads in map file cur_map: selection 6 at offset 1 is latch bits 8-15
	state()->mapper_address_latch = 0x12345;
	for (int bit = 0; bit < 3; bit++)
		ti990_10_mapper_cru_w(io(), offs_t(bit), (6 >> bit) & 1);
	EXPECT_EQ(ti990_10_mapper_cru_r(io(), 1), 0x23);
	EXPECT_EQ(ti990_10_mapper_cru_r(io(), 0), 0x45);
	ti990_10_mapper_cru_w(io(), 0, 1);   // 7: bits 16-31
	EXPECT_EQ(ti990_10_mapper_cru_r(io(), 0), 0x01);
	// latch_control of segment 0 (offset 7) freezes the latch at its use
	start10({ 0xc053, 0xc054 });
	ti990_10_mapper_cru_w(io(), 3, 1);
	ti990_10_mapper_cru_w(io(), 7, 1);
	set_r(3, 0x2000);
	set_r(4, 0x2100);
	execute(1);
	EXPECT_EQ(state()->diaglat, 1);
	const uint32_t frozen = state()->mapper_address_latch;
	execute(1);
	EXPECT_EQ(state()->mapper_address_latch, frozen);
	ti990_10_mapper_cru_w(io(), 4, 1);   // reset_maperr: unfreezes
	EXPECT_EQ(state()->diaglat, 0);
}

TEST_F(ti990_10_test, MappingErrorsRaiseTheErrorLineAndInhibitWrites)
{
	// LDD then MOV R1,*R3 with R3 outside every segment of map file 2
	start10({ 0x07e0, 0x3000, 0xc4c1, 0xc4c1 });
	map_table({ 0xffe0, 0, 0xffe0, 0, 0xffe0, 0 });
	ti990_10_mapper_cru_w(io(), 3, 1);
	set_r(1, 0xdead);
	set_r(3, 0x0100);
	poke_physical(0x0100, 0x1111);
	execute(1);
	execute(1);
	EXPECT_NE(state()->error_interrupt_register & 0x0800, 0);
	EXPECT_EQ(calls, std::vector<std::string>({ "error 1" }));
	EXPECT_EQ(peek_word(0x0100), 0x1111);   // the write became a read
	EXPECT_EQ(state()->mapper_address_latch, 0x0100u);
	// the next instruction writes again (map file 0)
	execute(1);
	EXPECT_EQ(peek_word(0x0100), 0xdead);
	// the EIR on the CRU: the mapping error is bit 0 of offset 1
	EXPECT_EQ(ti990_10_eir_cru_r(io(), 0), 0x00);
	EXPECT_EQ(ti990_10_eir_cru_r(io(), 1), 0x01);
	calls.clear();
	ti990_10_eir_cru_w(io(), 0, 0);
	EXPECT_EQ(state()->error_interrupt_register, 0);
	EXPECT_EQ(calls, std::vector<std::string>({ "error 0" }));
}

TEST_F(ti990_10_test, ErrorRegisterReadsAndClearsInOneLayout)
{
	// an illegal opcode and a privilege violation (LIMI in user mode)
	start10({ 0x0000, 0x0300, 0x0005 });
	execute(1);
	set_reg(TMS9900_STATUS, USER);
	execute(1);
	ASSERT_EQ(state()->error_interrupt_register, 0x6000);
	state()->error_interrupt_register |= 0x0800;   // and a mapping error
	const struct { int bit; uint8_t before, after; uint16_t eir; } rows[] = {
		{ 2, 0x0d, 0x09, 0x4800 },   // write k clears what read bit k shows
		{ 1, 0x09, 0x09, 0x4800 },   // a bit that is clear stays clear
		{ 3, 0x09, 0x01, 0x0800 },
		{ 0, 0x01, 0x00, 0x0000 },
	};
	for (const auto &r : rows)
	{
		EXPECT_EQ(ti990_10_eir_cru_r(io(), 1), r.before) << r.bit;
		EXPECT_EQ(ti990_10_eir_cru_r(io(), 0), 0) << r.bit;
		ti990_10_eir_cru_w(io(), offs_t(r.bit), 1);
		EXPECT_EQ(ti990_10_eir_cru_r(io(), 1), r.after) << r.bit;
		EXPECT_EQ(state()->error_interrupt_register, r.eir) << r.bit;
	}
}

TEST_F(ti990_10_test, PrivilegedInstructionsInUserMode)
{
	struct row
	{
		const char *          name;
		std::vector<uint16_t> words;
	};
	const row rows[] = {
		{ "LIMI", { 0x0300, 0x0005 } }, { "IDLE", { 0x0340 } }, { "RSET", { 0x0360 } }, { "CKON", { 0x03a0 } },
		{ "CKOF", { 0x03c0 } }, { "LREX", { 0x03e0 } }, { "LMF", { 0x0320 } }, { "LDS", { 0x0780 } },
		{ "LDD", { 0x07c0 } }, { "SBO at E00h", { 0x1d00 } }, { "TB at E00h", { 0x1f00 } },
		{ "STCR over E00h", { 0x3402 } },
	};
	for (const row &c : rows)
	{
		start10(c.words);
		set_reg(TMS9900_STATUS, USER | 0x0003);
		set_r(12, 0x1c00);
		set_r(2, 0x7777);
		clear_recorder();
		execute(1);
		EXPECT_NE(state()->error_interrupt_register & 0x4000, 0) << c.name;
		EXPECT_EQ(calls, std::vector<std::string>({ "error 1" })) << c.name;
		EXPECT_EQ(st() & 0x000f, 3) << c.name;
		EXPECT_EQ(state()->IDLE, 0) << c.name;
		EXPECT_EQ(r(2), 0x7777) << c.name;
		EXPECT_TRUE(ports().empty()) << c.name;
	}
	// LDCR of 16 bits from DF8h writes the eight bits below E00h, then stops
	start10({ 0x3002 });
	set_reg(TMS9900_STATUS, USER);
	set_r(12, 0x1bf0);
	set_r(2, 0xffff);
	clear_recorder();
	execute(1);
	EXPECT_EQ(ports().size(), 8u);
	EXPECT_NE(state()->error_interrupt_register & 0x4000, 0);
	// in supervisor mode the same CRU bits are reached
	start10({ 0x1d00 });
	set_r(12, 0x1c00);
	clear_recorder();
	execute(1);
	ASSERT_EQ(ports().size(), 1u);
	EXPECT_EQ(ports()[0], (bus_access{ true, 0xe00, 1 }));
}

TEST_F(ti990_10_test, RtwpInUserModeKeepsMaskModeAndMap)
{
	start10({ 0x0380 });
	set_reg(TMS9900_STATUS, USER | MAP1 | 0x0002);
	set_r(13, WS);
	set_r(14, 0x2000);
	set_r(15, 0xf00f);
	execute(1);
	EXPECT_EQ(st(), uint16_t(0xf000 | USER | MAP1 | 0x0002));
	// from supervisor mode RTWP enters user mode and map file 1
	start10({ 0x0380 });
	set_r(13, WS);
	set_r(14, 0x2000);
	set_r(15, USER | MAP1);
	execute(1);
	EXPECT_EQ(st(), uint16_t(USER | MAP1));
	EXPECT_EQ(state()->cur_map, 1);
}

TEST_F(ti990_10_test, IllegalOpcodesAndCallbacks)
{
	for (uint16_t op : { 0x0000, 0x01ff, 0x0c00, 0x0210, 0x03f0 })
	{
		start10({ op });
		execute(1);
		EXPECT_NE(state()->error_interrupt_register & 0x2000, 0) << std::hex << op;
		EXPECT_EQ(calls, std::vector<std::string>({ "error 1" })) << std::hex << op;
	}
	struct row
	{
		uint16_t    op;
		const char *call;
	};
	for (const row &c : { row{ 0x03a0, "ckon_ckof 1" }, row{ 0x03c0, "ckon_ckof 0" }, row{ 0x03e0, "lrex" },
	                      row{ 0x0340, "idle 1" } })
	{
		start10({ c.op });
		clear_recorder();
		execute(1);
		EXPECT_EQ(calls, std::vector<std::string>({ c.call }));
		EXPECT_TRUE(ports().empty());   // no I/O writes on this chip
	}
	// RSET clears the mapper state and the EIR
	start10({ 0x0360 });
	state()->error_interrupt_register = 0x6800;
	ti990_10_mapper_cru_w(io(), 3, 1);
	set_reg(TMS9900_STATUS, 0x000f);
	execute(1);
	EXPECT_EQ(calls, std::vector<std::string>({ "rset" }));
	EXPECT_EQ(state()->error_interrupt_register, 0);
	EXPECT_EQ(state()->mapping_on, 0);
	EXPECT_EQ(st() & 15, 0);
}

TEST_F(ti990_10_test, IdleEndsTheSliceAndAnInterruptLeavesIt)
{
	start10({ 0x0340, 0x1000 });
	poke_word(0x0004, 0xf020);
	poke_word(0x0006, 0xf0a0);
	load_words(0xf0a0, { 0x1000 });
	set_reg(TMS9900_STATUS, 0x000f);
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(state()->IDLE, 1);
	EXPECT_EQ(pc(), CODE + 2);
	set_irq_vector(1);
	assert_irq(0);
	execute(1);
	EXPECT_EQ(state()->IDLE, 0);
	EXPECT_EQ(calls, std::vector<std::string>({ "idle 1", "idle 0" }));
}

TEST_F(ti990_10_test, ContextSwitchesUseTheNewMapFiles)
{
	// in user mode with map file 1 (bias 10000h) LOAD comes; the routine's
	// first instruction reads through map file 0, not the interrupted one's
	start10({ 0x1000 });
	ti990_10_mapper_cru_w(io(), 3, 1);
	ti990_10_map_file &f = state()->map_files[1];
	f.limit[0] = 0xffff;
	f.bias[0] = 0x10000;
	poke_physical(0x1ffffc, 0xf020);
	poke_physical(0x1ffffe, 0xf0a0);
	load_words(0xf0a0, { 0xc053 });   // MOV *R3,R1
	poke_physical(0xf020 + 6, 0x3000);   // the routine's R3
	poke_physical(0x3000, 0x1111);
	poke_physical(0x13000, 0x2222);
	set_reg(TMS9900_STATUS, USER | MAP1);
	EXPECT_EQ(state()->cur_src_map, 1);
	set_line(TMS9900_LOAD_LINE, ASSERT_LINE);
	execute(1);
	EXPECT_EQ(peek_word(0xf020 + 2), 0x1111);
	EXPECT_EQ(peek_word(0xf020 + 30), uint16_t(USER | MAP1));   // the old ST
	EXPECT_EQ(st() & (USER | MAP1), 0);
}

} // namespace
