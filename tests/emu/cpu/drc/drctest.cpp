// drctest.cpp - fixtures of the recompiler framework tests.
#include "drctest.h"

#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "testcpu.h"

// Supplies a back end that records what it is given instead of compiling it, and a machine whose
// CPU answers from settings the tests can change. A test points the static next at its own
// recorder before a state is allocated; alloc hands that object out as the back-end state, and
// free, reset and generate cast it back to count or store. The CPU's answers are read when they
// are asked for, so drc_cpu has to be set before the code that asks.
drc_cpu_answers drc_cpu;
recording_backend *recording_backend::next = nullptr;
// Filled once at start-up; the native entry is there only when the host supports it.
const std::vector<drc_test_backend> drc_test_backends = [] {
	std::vector<drc_test_backend> list = { { "portable", &drcbe_portable_be_interface, &drcbe_portable_machine_state } };
	if (drcbe_x64_host_supported())
		list.push_back({ "native", &drcbe_x64_be_interface, &drcbe_x64_machine_state });
	return list;
}();

namespace {

void *rec_alloc(drcuml_state *, drc_cache *, running_device *, uint32_t, int, int, int)
{
	recording_backend *be = recording_backend::next;
	// With no recorder set, or on request, allocation fails, so tests can see how a caller takes
	// that.
	if (be == nullptr || be->fail_alloc)
		return nullptr;
	be->allocs++;
	return be;
}
void rec_free(void *state) { recording_backend::of(state)->frees++; }
void rec_reset(void *state) { recording_backend::of(state)->resets++; }
int rec_execute(void *, drcuml_codehandle *) { return 0; }
void rec_generate(void *state, drcuml_block *block, const drcuml_instruction *inst, uint32_t count)
{
	recording_backend *be = recording_backend::of(state);
	// Copies the instructions, so they can be examined after the block is gone.
	be->blocks.emplace_back(inst, inst + count);
	if (be->on_generate)
		be->on_generate(block);
}
int rec_hash_exists(void *, uint32_t, uint32_t) { return 0; }
void rec_get_info(void *, drcbe_info *info) { info->direct_iregs = info->direct_fregs = 0; }

void drccpu_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_PAGE_SHIFT + ADDRESS_SPACE_PROGRAM: info->i = drc_cpu.page_shift; break;
		case CPUINFO_LOGADDR_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = drc_cpu.logaddr_width; break;
		case CPUINFO_FCT_TRANSLATE: info->f = reinterpret_cast<genf>(drc_cpu.translate); break;
		default: testcpu_get_info(device, running, state, info); break;
	}
}

TEST_CPU_SYSTEM(drctest, "drctest", drccpu_get_info, 1000000, nullptr)

} // namespace

const drcbe_interface recording_backend::interface = { rec_alloc,    rec_free,        rec_reset,   rec_execute,
                                                       rec_generate, rec_hash_exists, rec_get_info };

drc_machine::drc_machine() : machine(new test_machine(&drctest_driver))
{
	machine->start_core();
}

drc_machine::~drc_machine() = default;

running_device *drc_machine::cpu() const { return machine->device("maincpu"); }
