// Opcode fetches per second through a direct region of an 8-bit space,
// against the same loop over a plain array, then the cost of a refresh when
// the fetch alternates between two areas.
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

void bench_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 16;
	else if (state == DEVICE_INFO_DATABUS_WIDTH_0)
		info->i = 8;
	else if (state == DEVICE_INFO_ADDRBUS_WIDTH_0)
		info->i = 16;
}

MCONFIG_START(bench_config)
	MCONFIG_DEVICE_ADD("maincpu", bench_get_info, 1000)
MCONFIG_END

const game_driver bench_driver = { "bench/memdirect", "0", "bench", "Benchmark", "2024", "Bench",
                                   bench_config, nullptr, nullptr, nullptr, nullptr, 0 };

const uint32_t fetches = 1u << 27;

// Walks a pseudo program: each fetched byte picks the next address. Kept
// out of line so that each loop has the registers to itself.
template<class F>
__attribute__((noinline)) double per_second(F fetch, uint32_t &sink)
{
	const auto start = std::chrono::steady_clock::now();
	uint32_t pc = 0, sum = 0;
	for (uint32_t i = 0; i < fetches; i++)
	{
		const uint8_t op = fetch(pc);
		sum += op;
		pc = (pc + 1 + (op & 3)) & 0x3fff;
	}
	const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
	sink += sum;
	return fetches / elapsed.count();
}

} // namespace

// This program runs no system of the built-in list.
const game_driver *const driver_list[] = { nullptr };

int main()
{
	running_machine *machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &bench_driver);
	global_machine = machine;
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	state_machine_init(machine);
	state_set_registration_allowed(machine, 1);
	memory_init(machine);
	address_space *space = device_get_space(machine->devicelist.head, 0);

	std::vector<uint8_t> program(0x10000);
	for (size_t i = 0; i < program.size(); i++)
		program[i] = uint8_t(i * 13 + (i >> 8));
	memory_install_ram(space, 0x0000, 0x3fff, 0, 0, 1, 1, program.data());
	memory_install_ram(space, 0x8000, 0xbfff, 0, 0, 1, 1, program.data() + 0x8000);

	uint32_t sink = 0;
	const uint8_t *plain = program.data();
	const double array_rate = per_second([&](uint32_t pc) { return plain[pc]; }, sink);
	const double direct_rate = per_second([&](uint32_t pc) { return direct_read_decrypted_byte(space, pc); }, sink);
	const double accessor_rate =
		per_second([&](uint32_t pc) { return space->accessors.read_byte(space, pc); }, sink);
	// every 256th fetch jumps to the other area and back
	const double jump_rate = per_second(
		[&](uint32_t pc) { return direct_read_decrypted_byte(space, (pc & 0xff) == 0 ? pc | 0x8000 : pc); }, sink);

	std::printf("plain array:            %8.1f M fetches/s\n", array_rate / 1e6);
	std::printf("direct region:          %8.1f M fetches/s (%.2fx the array's time)\n", direct_rate / 1e6,
	            array_rate / direct_rate);
	std::printf("accessor read_byte:     %8.1f M fetches/s\n", accessor_rate / 1e6);
	std::printf("direct, jumping areas:  %8.1f M fetches/s\n", jump_rate / 1e6);
	std::printf("(checksum %08x)\n", sink);

	memory_exit(machine);
	global_pool_free_object(machine);
	return 0;
}
