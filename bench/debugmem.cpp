// The debugger's memory commands against plain loops, in one run: "find"
// over a 16 MB space that holds no match, beside a byte-at-a-time search of
// a plain 16 MB array; "save" of 1 MB, beside a byte-at-a-time copy of a
// plain 1 MB array written to a file. Each figure is bytes per second, the
// median of seven alternating rounds, and the ratio to its baseline.
#include "emu/addrmap.h"
#include "emu/debug/debugcmd.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "tempdir.h"
#include "testcpu.h"
#include "testmachine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t FIND_BYTES = 16u << 20;
constexpr uint32_t SAVE_BYTES = 1u << 20;

// The test CPU on a 24-bit program space.
void wide_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_ADDRBUS_WIDTH_0)
		info->i = 24;
	else
		testcpu_get_info(device, running, state, info);
}

ADDRESS_MAP_START(ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0xffffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(bench_config)
	MCONFIG_CPU_ADD("maincpu", wide_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
MCONFIG_END

// Seconds of the median of seven rounds of each loop; the loops take turns.
std::vector<double> median_times(const std::vector<std::function<void()>> &loops)
{
	std::vector<std::vector<double>> times(loops.size());
	for (int round = 0; round < 7; round++)
		for (size_t i = 0; i < loops.size(); i++)
		{
			const auto start = std::chrono::steady_clock::now();
			loops[i]();
			const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
			times[i].push_back(elapsed.count());
		}
	std::vector<double> medians;
	for (std::vector<double> &t : times)
	{
		std::sort(t.begin(), t.end());
		medians.push_back(t[t.size() / 2]);
	}
	return medians;
}

// The search the command makes, over a plain array: the four bytes of a
// little-endian double word at every byte.
__attribute__((noinline)) size_t plain_find(const uint8_t *bytes, size_t length, uint32_t value)
{
	size_t found = 0;
	for (size_t i = 0; i + 4 <= length; i++)
		if (bytes[i] == uint8_t(value) && bytes[i + 1] == uint8_t(value >> 8) && bytes[i + 2] == uint8_t(value >> 16) &&
		    bytes[i + 3] == uint8_t(value >> 24))
			found++;
	return found;
}

__attribute__((noinline)) bool plain_save(const uint8_t *bytes, size_t length, const std::string &path)
{
	std::vector<uint8_t> out(64 * 1024);
	FILE *file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		return false;
	for (size_t i = 0; i < length; i += out.size())
	{
		const size_t count = std::min(out.size(), length - i);
		for (size_t j = 0; j < count; j++)
			out[j] = bytes[i + j];
		std::fwrite(out.data(), 1, count, file);
	}
	return std::fclose(file) == 0;
}

} // namespace

int main()
{
	temp_dir dir("debugmem");
	test_machine tm(bench_config);
	tm.boot();
	running_machine *machine = tm;
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	machine->debug_flags = DEBUG_FLAG_ENABLED;
	debug_cpu_setup(machine);
	debug_commands_register(machine);
	debug_console_init(machine);
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;

	std::vector<uint8_t> plain(FIND_BYTES);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	for (uint32_t i = 0; i < FIND_BYTES; i++)
	{
		plain[i] = uint8_t(i * 13 + (i >> 11));
		debug_poke8(space, i, plain[i], false);
	}

	const std::string find = "find 0,1000000,d.a5a5a5a5";
	const std::string save = "save " + (dir / "mem.bin") + ",0,100000";
	size_t sink = 0;
	const std::vector<double> t = median_times({
		[&] { debug_console_execute(machine, find.c_str(), false); },
		[&] { sink += plain_find(plain.data(), FIND_BYTES, 0xa5a5a5a5); },
		[&] { debug_console_execute(machine, save.c_str(), false); },
		[&] { sink += plain_save(plain.data(), SAVE_BYTES, dir / "plain.bin"); },
	});

	const text_ring *ring = debug_console_text_ring();
	const uint32_t last = text_ring_seqnum_of_index(ring, text_ring_line_count(ring) - 1);
	std::printf("last console line: %s\n", text_ring_line_by_seqnum(ring, last - 1));
	std::printf("find 16 MB:  %8.1f MB/s   plain search %8.1f MB/s   ratio %.2f\n", FIND_BYTES / t[0] / 1e6,
	            FIND_BYTES / t[1] / 1e6, t[0] / t[1]);
	std::printf("save 1 MB:   %8.1f MB/s   plain save   %8.1f MB/s   ratio %.2f\n", SAVE_BYTES / t[2] / 1e6,
	            SAVE_BYTES / t[3] / 1e6, t[2] / t[3]);
	std::printf("(sink %zu)\n", sink);
	return 0;
}
