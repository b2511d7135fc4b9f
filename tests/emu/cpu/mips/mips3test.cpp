// mips3test.cpp - the MIPS III tests' machine.
#include "mips3test.h"

#include <cstring>

// Supplies a CPU that has the common MIPS III code's state, translation and registers but executes
// no instructions. The two globals choose model and byte order; they are read while the machine
// boots, so they must be set before that. mips3test_get_info hands out the local callbacks and
// passes other queries on to the common code.
uint32_t mips3test_flavor = MIPS3_TYPE_R4600;
bool mips3test_bigendian = true;

namespace {

mips3_state *state_of(running_device *device) { return static_cast<mips3_state *>(cpu_get_context(device)); }

void test_init(running_device *device, cpu_irq_callback irqcallback)
{
	mips3com_init(state_of(device), mips3test_flavor, mips3test_bigendian, device, irqcallback);
}
void test_reset(running_device *device) { mips3com_reset(state_of(device)); }
void test_exit(running_device *device) { mips3com_exit(state_of(device)); }
int32_t test_execute(running_device *device, int32_t cycles)
{
	// Nothing is fetched or run: the whole slice is reported as used, so emulated time advances
	// while registers and memory stay as the test left them.
	state_of(device)->icount = 0;
	return cycles;
}
int test_translate(running_device *device, int space, int intention, uint32_t *address)
{
	return mips3com_translate(state_of(device), space, intention, address);
}
void test_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	mips3com_set_info(state_of(device), state, info);
}

} // namespace

// The model answers the recompiler will give, enough to run the common code.
void mips3test_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries can come without a device or before it has a token; the common code then gets a null
	// state.
	mips3_state *mips = (running != nullptr && running->token != nullptr) ? state_of(running) : nullptr;
	switch (state)
	{
		case CPUINFO_CONTEXT_SIZE:        info->i = sizeof(mips3_state); break;
		case DEVICE_INFO_ENDIANNESS:      info->i = mips3test_bigendian ? ENDIANNESS_BIG : ENDIANNESS_LITTLE; break;
		// Callbacks of different signatures travel as genf, and must be cast back to their own
		// type before a call.
		case CPUINFO_FCT_SET_INFO:        info->f = reinterpret_cast<genf>(test_set_info); break;
		case CPUINFO_FCT_INIT:            info->f = reinterpret_cast<genf>(test_init); break;
		case CPUINFO_FCT_RESET:           info->f = reinterpret_cast<genf>(test_reset); break;
		case CPUINFO_FCT_EXIT:            info->f = reinterpret_cast<genf>(test_exit); break;
		case CPUINFO_FCT_EXECUTE:         info->f = reinterpret_cast<genf>(test_execute); break;
		case CPUINFO_FCT_TRANSLATE:       info->f = reinterpret_cast<genf>(test_translate); break;
		case DEVICE_INFO_NAME:            std::strcpy(info->s, "MIPS3TEST"); break;
		default:                          mips3com_get_info(mips, state, info); break;
	}
}

const cpu_test_core mips3test_core = { mips3test_get_info, MIPS3TEST_CLOCK, 16, 32, 0, nullptr, 0, {}, ASM_MIPS3 };

