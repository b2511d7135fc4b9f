// Accessor reads per second: a RAM entry and a handler entry of an 8-bit
// space, against the same loop over a plain array.
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <chrono>
#include <cstdio>
#include <cstring>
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

const game_driver bench_driver = { "bench/memory", "0", "bench", "Benchmark", "2024", "Bench",
                                   bench_config, nullptr, nullptr, nullptr, nullptr, 0 };

std::vector<uint8_t> backing(0x10000);
uint8_t handler_r(address_space *, offs_t offset) { return backing[offset]; }

template<class F>
double per_second(F read, uint32_t &sink)
{
	const uint32_t count = 1u << 26;
	const auto start = std::chrono::steady_clock::now();
	uint32_t sum = 0;
	for (uint32_t i = 0; i < count; i++)
		sum += read((i * 0x9e37u) & 0x7fff);
	const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
	sink += sum;
	return count / elapsed.count();
}

} // namespace

// This program runs no system of the built-in list.
const game_driver *const driver_list[] = { nullptr };

int main()
{
	running_machine *machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &bench_driver);
	global_machine = machine;
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	memory_init(machine);
	address_space *space = device_get_space(machine->devicelist.head, 0);

	for (size_t i = 0; i < backing.size(); i++)
		backing[i] = uint8_t(i * 7);
	machine->memory_data->bank_ptr[1] = backing.data();
	space_map_range(space, 0, 8, 0, 0x0000, 0x3fff, 0, 0, memory_static_handler(1), space, "ram");
	space_map_range(space, 0, 8, 0, 0x4000, 0x5fff, 0, 0, memory_static_handler(1), space, "ram");
	memory_install_handler8(space, 0x6000, 0x7fff, 0, 0, handler_r, "handler_r", nullptr, nullptr, 0);

	uint32_t sink = 0;
	const uint8_t *plain = backing.data();
	const double array_rate = per_second([&](offs_t a) { return plain[a]; }, sink);
	const double ram_rate = per_second([&](offs_t a) { return space->accessors.read_byte(space, a & 0x5fff); }, sink);
	const double handler_rate =
		per_second([&](offs_t a) { return space->accessors.read_byte(space, 0x6000 | (a & 0x1fff)); }, sink);
	const double inline_rate = per_second([&](offs_t a) { return memory_read_byte_8le(space, a & 0x5fff); }, sink);

	std::printf("plain array:          %8.1f M reads/s\n", array_rate / 1e6);
	std::printf("RAM entry:            %8.1f M reads/s\n", ram_rate / 1e6);
	std::printf("RAM entry (inline):   %8.1f M reads/s\n", inline_rate / 1e6);
	std::printf("handler entry:        %8.1f M reads/s\n", handler_rate / 1e6);
	std::printf("(checksum %08x)\n", sink);

	memory_exit(machine);
	global_pool_free_object(machine);
	return 0;
}
