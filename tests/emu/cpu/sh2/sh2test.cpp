// sh2test.cpp - the SH-2 tests' cores, host device and fixture helpers.
#include "sh2test.h"

#include "emu/cpu/cpucore.h"
#include "emu/timer.h"
#include "testmachine.h"

#include <gtest/gtest.h>

// Supplies the recompiler cores, a host device and the fixture's helpers for the SH-2 tests. The
// host executes no instructions: init gives the on-chip part a state record, reset goes to
// sh2_onchip_reset, and execute only reports its cycles as spent. In the fixture, load has to
// succeed before run_to_done, which looks up the program's "done" label, while run_cycles advances
// the whole machine by time and needs no program.
const cpu_test_core sh2test_core = { sh2drc_get_info, 28636360, 16, 32, 0, nullptr, SH2TEST_ORG, {}, ASM_SH2 };
const cpu_test_core sh1test_core = { sh1drc_get_info, 20000000, 16, 32, 0, nullptr, SH2TEST_ORG, {}, ASM_SH2 };

namespace {

struct host_token
{
	sh2_state *state;   // first: sh2_get_state reads it
	int32_t    icount;
};

void host_init(running_device *device, cpu_irq_callback irqcallback)
{
	host_token *t = static_cast<host_token *>(cpu_get_context(device));
	// The record comes zeroed from the machine's pool, so nothing here frees it.
	t->state = resource_pool_alloc_clear<sh2_state>(device->machine, __FILE__, __LINE__);
	sh2_onchip_init(t->state, device, irqcallback);
}

void host_reset(running_device *device) { sh2_onchip_reset(sh2_get_state(device)); }

int32_t host_execute(running_device *device, int32_t cycles)
{
	// No cycles left and the full request returned: a slice of 1000 counts as 1000 spent.
	static_cast<host_token *>(cpu_get_context(device))->icount = 0;
	return cycles;
}

constexpr cpu_core_facts host_facts = { ENDIANNESS_BIG, { { 32, 32, 0 }, {}, {} }, sizeof(host_token), 17, 0, 1, 1,
	                                    2, 2, 1, 4, "SH-2 host", "test", "1", __FILE__, "" };

void stop_callback(running_machine *, void *, int32_t) {}

} // namespace

void sh2host_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(sh2_internal_map); break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:
			// The counter lives in the device's context, so without a running device there is no
			// address to give and info->p is left as it was.
			if (running != nullptr) info->p = &static_cast<host_token *>(cpu_get_context(running))->icount;
			break;
		case CPUINFO_FCT_INIT:    info->f = reinterpret_cast<genf>(host_init); break;
		case CPUINFO_FCT_RESET:   info->f = reinterpret_cast<genf>(host_reset); break;
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(host_execute); break;
		default: cpu_core_default_info(host_facts, state, info); break;
	}
}

// clang-format off
ADDRESS_MAP_START(sh2host_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_MIRROR(0x20000000) AM_RAM
	AM_RANGE(0xc0000000, 0xc00003ff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(sh2host, "sh2host", sh2host_get_info, SH2HOST_CLOCK, sh2host_map)
// clang-format on

bool sh2_test::load(const std::string &source)
{
	if (!load_asm("\t.text\n\t.org 0\n" + source, SH2TEST_ORG, &m_program))
		return false;
	// The stack grows down from here: the first longword pushed lands at 0xFFEC, near the top of
	// the 64 KB of RAM.
	s->r[15] = 0xFFF0;
	s->vbr = 0;
	return true;
}

void sh2_test::run_to_done(int slices)
{
	// PC is compared only between slices, so "done" must be a branch to itself that holds it
	// there. The default of 50 slices allows about 50,000 cycles.
	for (int i = 0; i < slices && s->pc != label("done"); i++)
		execute(1000);
	// A failed ASSERT returns from this helper only; the calling test goes on.
	ASSERT_EQ(s->pc, label("done"));
}

void sh2_test::run_cycles(uint64_t n)
{
	// The timer and run_until share this delay, so both refer to the same end time.
	const attotime delay = cpu_cycles_to_attotime(cpu, n);
	timer_call_once(machine, delay, nullptr, 0, stop_callback, __FILE__, __LINE__, "stop_callback");
	harness().run_until(attotime_add(harness().now(), delay));
}

std::vector<std::string> sh2_test::log_lines(const std::string &text) const
{
	std::vector<std::string> out;
	for (const std::string &line : logged())
		if (line.find(text) != std::string::npos)
			out.push_back(line);
	return out;
}
