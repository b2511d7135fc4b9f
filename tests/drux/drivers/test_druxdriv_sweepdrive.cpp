// The state sweep's driving step on a small bus: which handler addresses it
// calls and with what; RAM is left alone.
#include "sweepdrive.h"
#include "testmachine.h"

#include "emu/addrmap.h"
#include "emu/cpu/z80/z80.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct bus_call
{
	char     kind;   // 'r' program read, 'w' program write, 'i' I/O read, 'o' I/O write
	offs_t   offset;
	uint32_t data;
	bool operator==(const bus_call &o) const { return kind == o.kind && offset == o.offset && data == o.data; }
};
std::vector<bus_call> calls;

uint8_t probe_r(address_space *, offs_t offset)
{
	calls.push_back({ 'r', offset, 0 });
	return 0;
}
void probe_w(address_space *, offs_t offset, uint8_t data) { calls.push_back({ 'w', offset, data }); }
uint8_t port_r(address_space *, offs_t offset)
{
	calls.push_back({ 'i', offset, 0 });
	return 0;
}
void port_w(address_space *, offs_t offset, uint8_t data) { calls.push_back({ 'o', offset, data }); }

ADDRESS_MAP_START(drive_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x1000, 0x10ff) AM_MIRROR(0x0e00) AM_READWRITE(probe_r, probe_w)
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(drive_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x10, 0x13) AM_WRITE(port_w)
	AM_RANGE(0x20, 0x20) AM_READ(port_r)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(drive, "sweepdrive", z80_get_info, 4000000, drive_map, MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, drive_io))

TEST(SweepDrive, CallsEachHandlerRangeAtItsEndsAndMiddleOnceAndAShortOneWhole)
{
	test_machine machine(&drive_driver);
	machine.boot();
	calls.clear();
	sweep_poke_handlers(machine, "sweepdrive");

	auto seeded = [&](const char *space, offs_t address) {
		return uint8_t(sweep_random_bytes(8, sweep_seed("sweepdrive", space + std::to_string(address)))[0]);
	};
	std::vector<bus_call> expected;
	// the program handler at 0x1000-0x10ff (its mirrors not again): a read,
	// then each write followed by a read
	for (offs_t offset : { 0x00u, 0x7fu, 0xffu })
	{
		expected.push_back({ 'r', offset, 0 });
		for (uint32_t data : { 0x00u, 0xffu, uint32_t(seeded("program", 0x1000 + offset)) })
		{
			expected.push_back({ 'w', offset, data });
			expected.push_back({ 'r', offset, 0 });
		}
	}
	// the ports: a read alone at 0x20, writes alone at every port of 0x10-0x13
	expected.push_back({ 'i', 0, 0 });
	for (offs_t offset : { 0x0u, 0x1u, 0x2u, 0x3u })
		for (uint32_t data : { 0x00u, 0xffu, uint32_t(seeded("I/O", 0x10 + offset)) })
			expected.push_back({ 'o', offset, data });
	ASSERT_EQ(calls.size(), expected.size());
	for (size_t i = 0; i < expected.size(); i++)
		EXPECT_TRUE(calls[i] == expected[i]) << "call " << i << ": " << calls[i].kind << " " << calls[i].offset << " "
		                                     << calls[i].data;
}

} // namespace
