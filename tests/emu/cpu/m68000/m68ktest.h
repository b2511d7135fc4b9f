// m68ktest.h - a one-CPU machine for each 68000-family device type: 1 MB of
// RAM at 0, RAM in the top 32 KB below FFFF00 of the address range, and two
// recording windows (200000-2000FF and FFFF00-FFFFFF) whose every access is
// kept with its byte address, lane mask and value (reads answer 0xA5 in
// every byte). The CPU runs through its execute routine outside the
// scheduler; the reset's pending cycles are dropped so that a step is one
// instruction.
#pragma once

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct m68k_access
{
	bool     write;
	uint32_t address;   // of the lane's bus word
	uint32_t mask;      // lanes of that word
	uint32_t value;
	bool operator==(const m68k_access &o) const
	{
		return write == o.write && address == o.address && mask == o.mask && value == o.value;
	}
};
std::ostream &operator<<(std::ostream &out, const m68k_access &a);

struct m68k_variant_case
{
	const char *       name;      // the device name
	const game_driver *driver;
	cpu_get_info_func  get_info;
	int                column;    // timing column
};

// The twelve device types, in the order of the header.
const std::vector<m68k_variant_case> &m68k_variants();
const m68k_variant_case &m68k_variant(const char *name);

// The vector whose `bra.s *` of m68k_machine::vectors holds the PC.
inline uint32_t vector_of(uint32_t pc) { return (pc - 0x3000) / 16; }

class m68k_machine
{
public:
	explicit m68k_machine(const char *variant);
	~m68k_machine();

	m68k_state *m = nullptr;
	running_device *cpu = nullptr;
	address_space *program = nullptr;

	// Big-endian words at address; PC at address, supervisor mode, A7 8000h.
	void load(uint32_t address, const std::vector<uint16_t> &words);
	void code(const std::vector<uint16_t> &words, uint32_t address = 0x1000);
	void poke8(uint32_t a, uint8_t v) { (*program->accessors.write_byte)(program, a, v); }
	uint8_t peek8(uint32_t a) { return (*program->accessors.read_byte)(program, a); }
	void poke16(uint32_t a, uint16_t v) { poke8(a, uint8_t(v >> 8)); poke8(a + 1, uint8_t(v)); }
	void poke32(uint32_t a, uint32_t v) { poke16(a, uint16_t(v >> 16)); poke16(a + 2, uint16_t(v)); }
	uint16_t peek16(uint32_t a) { return uint16_t((peek8(a) << 8) | peek8(a + 1)); }
	uint32_t peek32(uint32_t a) { return (uint32_t(peek16(a)) << 16) | peek16(a + 2); }

	running_machine *machine() { return cpu->machine; }
	// Each vector n points at 0x3000 + 16n, where a `bra.s *` waits.
	void vectors();
	int32_t execute(int32_t cycles);
	int32_t step() { return execute(1); }
	uint32_t sr() { return m68k_get_sr(m); }
	void set_sr(uint32_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + M68K_SR, value); }
	uint64_t reg(int index) { return uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); }
	void set_line(int line, int state) { cpu_write_register(cpu, CPUINFO_INPUT_STATE + line, uint64_t(state)); }
	// The acknowledge answers this (-1 autovector by default) and counts its calls.
	void answer(int32_t vector) { s_vector = vector; }
	int acks() const { return s_acks; }

	static std::vector<m68k_access> s_accesses;
	static int32_t s_vector;
	static int s_acks;

private:
	std::unique_ptr<test_machine> m_harness;
};

// One instruction at 1000h from D0, D1 and the flags; D0, D1 and the flags after.
struct m68k_run_case
{
	const char *          what;
	std::vector<uint16_t> code;
	uint32_t              d0, d1, ccr;   // before
	uint32_t              want_d0, want_d1, want_ccr;
};
void m68k_run_cases(const char *variant, const std::vector<m68k_run_case> &cases);

// The three longs FMOVE.X writes for a long double of the host (the x87 format).
void m68k_x87_longs(long double v, uint32_t (&l)[3]);

// A state directory for the test's state files, in a temporary directory.
class m68k_state_directory
{
public:
	m68k_state_directory();
	~m68k_state_directory();
	bool ok() const;

private:
	struct impl;
	std::unique_ptr<impl> m_impl;
};

