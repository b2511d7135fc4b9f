// sh2test.h - the SH-2 tests on the kit's CPU fixture: the recompiler as an
// SH-2 or an SH-1 on 64 KB of RAM, and a host device (the core's state
// record, register area and internal map on a CPU that only spends cycles)
// for the on-chip part and the describer. Acknowledges reach the fixture's
// recorder, which answers the vector set_irq_vector gives.
#pragma once

#include "cputest.h"

#include "emu/cpu/sh2/sh2.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SH2TEST_ORG = 0x1000;   // where programs go and start

// The recompiler: SH-2 at 28.6 MHz, SH-1 at 20 MHz, code at SH2TEST_ORG.
extern const cpu_test_core sh2test_core;
extern const cpu_test_core sh1test_core;

// The host device at 25 MHz (40 ns a cycle: whole attoseconds), over 64 KB
// of RAM mirrored at 0x20000000 and 1 KB at 0xC0000000.
constexpr uint32_t SH2HOST_CLOCK = 25000000;
void sh2host_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info);
extern const addrmap_token sh2host_map[];
extern const game_driver sh2host_driver;

class sh2_test : public cpu_test
{
public:
	explicit sh2_test(const cpu_test_core &core = sh2test_core) : cpu_test(core) {}

protected:
	void booted() override { s = sh2_get_state(cpu); }

	// Assembles source at SH2TEST_ORG and starts there, R15 at 0xFFF0, VBR
	// 0; false when it was not assembled (a missing tool skips).
	bool load(const std::string &source);
	uint32_t label(const char *name) const { return m_program.labels.at(name); }
	uint32_t word(uint32_t address) { return memory_read_dword_32be(program, address); }
	// Runs in slices of 1000 cycles until PC rests on the label "done".
	void run_to_done(int slices = 50);
	// The machine, timers included, for n more CPU cycles.
	void run_cycles(uint64_t n);
	uint64_t total() { return cpu_cycles_total(cpu); }
	// The log's lines that contain text.
	std::vector<std::string> log_lines(const std::string &text) const;

	sh2_state *s = nullptr;

private:
	asm_program m_program;
};

// Loads a program or ends the test (failed, or skipped without the tool).
#define SH2_LOAD_OR_SKIP(source)  \
	do                            \
	{                             \
		if (!load(source))        \
			return;               \
	} while (0)
