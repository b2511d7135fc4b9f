// Accessor reads per second: a RAM entry and a handler entry of an 8-bit
// space, against the same loop over a plain array; then bank switches per
// second, counting the heap allocations made while switching.
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

// Every malloc of the program is counted (glibc's allocator does the work).
extern "C" void *__libc_malloc(size_t size);
static std::atomic<uint64_t> malloc_calls{ 0 };
extern "C" void *malloc(size_t size)
{
	malloc_calls.fetch_add(1, std::memory_order_relaxed);
	return __libc_malloc(size);
}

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
	state_machine_init(machine);
	state_set_registration_allowed(machine, 1);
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

	// a bank of 16 pages at 0x8000-0x8fff, switched and read
	std::vector<uint8_t> pages(16 * 0x1000);
	for (size_t i = 0; i < pages.size(); i++)
		pages[i] = uint8_t(i >> 12);
	memory_install_bank(space, 0x8000, 0x8fff, 0, 0, "bank", nullptr);
	memory_configure_bank(machine, "bank", 0, 16, pages.data(), 0x1000);
	memory_set_bank(machine, "bank", 0);   // warm-up
	const uint64_t mallocs_before = malloc_calls.load();
	const double switch_rate = per_second(
		[&](offs_t a) {
			memory_set_bank(machine, "bank", int(a & 15));
			return space->accessors.read_byte(space, 0x8000 | (a & 0xfff));
		},
		sink);
	const uint64_t mallocs = malloc_calls.load() - mallocs_before;

	std::printf("bank switch + read:   %8.1f M switches/s (%llu allocations while switching)\n", switch_rate / 1e6,
	            static_cast<unsigned long long>(mallocs));
	std::printf("(checksum %08x)\n", sink);

	memory_exit(machine);
	global_pool_free_object(machine);
	return 0;
}
