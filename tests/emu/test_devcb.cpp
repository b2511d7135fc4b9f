// Device callbacks: resolving descriptors against a small machine and calling
// through the resolved records.
#include "emu/devcb.h"

#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared log of handler calls. The handlers below append an entry with their short name, their
// target and their decimal arguments, so a test can check the order of calls and what the adapters
// passed on.
std::vector<std::string> calls;

std::string who(running_device *device)
{
	return dynstr_text(&device->tag);
}

// The result 7 is neither 0 nor 1, so a caller can tell a value passed through unchanged from one
// cut to bit 0, which would give 1.
int line_read(running_device *device) { calls.push_back("rl " + who(device)); return 7; }
void line_write(running_device *device, int state) { calls.push_back("wl " + who(device) + " " + std::to_string(state)); }
uint8_t dev_read(running_device *device, uint32_t offset)
{
	calls.push_back("r8 " + who(device) + " " + std::to_string(offset));
	// 0x5b is odd, so a read line built on this handler must give 1 after keeping bit 0.
	return 0x5b;
}
void dev_write(running_device *device, uint32_t offset, uint8_t data)
{
	calls.push_back("w8 " + who(device) + " " + std::to_string(offset) + " " + std::to_string(data));
}

// Stands for an address space; only its address matters here.
int fake_space[2];

// The space pointer is compared by address and never dereferenced. That is why a plain int array
// can stand in for a space, and a wrong pointer shows up in the log as "?" instead of "prog".
uint8_t space_read(const _address_space *space, uint32_t offset)
{
	calls.push_back(std::string("sr ") + (static_cast<const void *>(space) == &fake_space[0] ? "prog" : "?") + " " +
	                std::to_string(offset));
	// Bit 0 is clear here, the opposite of dev_read, so a read line through this routine must give
	// 0 although the byte itself is not zero.
	return 0x02;
}
void space_write(const _address_space *space, uint32_t offset, uint8_t data)
{
	calls.push_back(std::string("sw ") + (static_cast<const void *>(space) == &fake_space[0] ? "prog" : "?") + " " +
	                std::to_string(offset) + " " + std::to_string(data));
}

void chip_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// A token length has to be given even by a device without real state, because building a
		// machine with a zero length is a fatal error.
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Test chip"); break;
	}
}

void cpu_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_CPU; break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Test CPU"); break;
	}
}

// A cartridge with its own CPU and chip; the second cartridge has no CPU.
MCONFIG_START(cart_config)
	MCONFIG_DEVICE_ADD("maincpu", cpu_get_info, 1000)
	MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
MCONFIG_END

MCONFIG_START(bare_cart_config)
	MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
MCONFIG_END

void cart_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:    info->i = 4; break;
		// This nested configuration adds its devices under the cartridge's own tag, which gives
		// "cart:maincpu" and "cart:chip" beside the top-level devices of the same short names.
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(cart_config); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "Cartridge"); break;
	}
}

void bare_cart_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:    info->i = 4; break;
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(bare_cart_config); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "Cartridge"); break;
	}
}

// The tag "maincpu" exists here and again inside "cart", but not inside "bare". The sub-device
// test relies on that to tell a lookup beside the requester from one by full tag.
MCONFIG_START(test_config)
	MCONFIG_DEVICE_ADD("maincpu", cpu_get_info, 1000)
	MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
	MCONFIG_DEVICE_ADD("other", chip_get_info, 0)
	MCONFIG_DEVICE_ADD("cart", cart_get_info, 0)
	MCONFIG_DEVICE_ADD("bare", bare_cart_get_info, 0)
MCONFIG_END

const game_driver test_driver = { __FILE__, "0", "devcbsys", "Test", "2024", "Test", test_config, nullptr, nullptr,
	                              nullptr, nullptr, 0 };

// Builds a fresh machine for each test and keeps raw pointers to the devices that the tests use as
// requesters or expected targets.
class devcb_fixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		tm = std::make_unique<test_machine>(&test_driver);
		machine = *tm;
		chip = machine_find_device(machine, "chip");
		maincpu = machine_find_device(machine, "maincpu");
		cartchip = machine_find_device(machine, "cart:chip");
		// Only space 0 is filled in. The fatal cases for spaces 1 and 2 need those slots left
		// alone, so that the CPU is found but its space is not.
		maincpu->space[0] = &fake_space[0];
		port = resource_pool_alloc<input_port_config>(&global_resource_pool, __FILE__, __LINE__, "IN0");
		tagged_list_append(machine->portlist, "IN0", port);
		// Cleared as the last step, so a test starts with an empty log whatever an earlier test
		// left in it.
		calls.clear();
	}
	// The device pointers held by the fixture belong to this machine and must not be used after
	// the reset. SetUp fetches them again for the next test.
	void TearDown() override { tm.reset(); }

	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;
	running_device *chip = nullptr;
	running_device *maincpu = nullptr;
	running_device *cartchip = nullptr;
	input_port_config *port = nullptr;
};

// Compares raw bytes, so padding and unused union members count too. A record passes only if the
// resolver cleared the whole of it, not just the fields that it normally sets.
template<class T>
bool all_zero(const T &record)
{
	static const T zero = {};
	return std::memcmp(&record, &zero, sizeof(T)) == 0;
}

TEST_F(devcb_fixture, LineShapesThroughAdapters)
{
	// write line to a device's 8-bit handler: offset 0, low byte of the state
	const devcb_write_line wl = DEVCB_DEVICE_HANDLER("other", dev_write);
	devcb_resolved_write_line rwl;
	devcb_resolve_write_line(&rwl, &wl, chip);
	// When the shapes differ, the call goes to an adapter whose target is the resolved record
	// itself, from which it reaches the real handler. Such a record therefore has to stay at the
	// same address after it is resolved.
	EXPECT_EQ(rwl.target, &rwl);
	// 0x1ff is cut to its low byte 0xff, which the log shows as 255.
	devcb_call_write_line(&rwl, 0x1ff);

	// read line from an 8-bit handler: bit 0
	const devcb_read_line rl = DEVCB_HANDLER(dev_read);
	devcb_resolved_read_line rrl;
	devcb_resolve_read_line(&rrl, &rl, chip);
	// The descriptor names no device, so the requesting chip is the target, read at offset 0. 0x5b
	// & 1 gives 1.
	EXPECT_EQ(devcb_call_read_line(&rrl), 1);

	// a line routine is called through its adapter, with the device as the real target
	const devcb_read_line rl2 = DEVCB_DEVICE_LINE("other", line_read);
	devcb_resolve_read_line(&rrl, &rl2, chip);
	EXPECT_EQ(rrl.target, &rrl);
	EXPECT_EQ(rrl.realtarget, machine_find_device(machine, "other"));
	// Unlike the 8-bit handler above, a line routine's result is not masked: 7 comes back as 7.
	EXPECT_EQ(devcb_call_read_line(&rrl), 7);

	// 8-bit write to a line routine: bit 0 of the byte
	const devcb_write8 w8 = DEVCB_LINE(line_write);
	devcb_resolved_write8 rw8;
	devcb_resolve_write8(&rw8, &w8, chip);
	// The line follows bit 0, not whether the byte is non-zero: 0xfe drives it to 0 and 0x01
	// drives it to 1. The offset 3 is dropped, as a line routine takes none.
	devcb_call_write8(&rw8, 3, 0xfe);
	devcb_call_write8(&rw8, 3, 0x01);

	// 8-bit read from a line routine: its result unchanged
	const devcb_read8 r8 = DEVCB_LINE(line_read);
	devcb_resolved_read8 rr8;
	devcb_resolve_read8(&rr8, &r8, chip);
	EXPECT_EQ(devcb_call_read8(&rr8, 9), 7);

	// The entries are in call order, so this also proves that resolving alone calls no handler.
	const std::vector<std::string> expected = { "w8 other 0 255", "r8 chip 0", "rl other", "wl chip 0", "wl chip 1",
		                                        "rl chip" };
	EXPECT_EQ(calls, expected);
}

TEST_F(devcb_fixture, SpaceTargets)
{
	const devcb_read8 r8 = DEVCB_MEMORY_HANDLER("maincpu", 0, space_read);
	devcb_resolved_read8 rr8;
	devcb_resolve_read8(&rr8, &r8, chip);
	// The real target is the pointer stored in maincpu->space[0] during SetUp, not the CPU device.
	EXPECT_EQ(rr8.realtarget, &fake_space[0]);
	// Here the shapes match, so both offset and data pass unchanged. Offset 0x12 is logged as 18.
	EXPECT_EQ(devcb_call_read8(&rr8, 0x12), 0x02);

	const devcb_write_line wl = DEVCB_MEMORY_HANDLER("maincpu", 0, space_write);
	devcb_resolved_write_line rwl;
	devcb_resolve_write_line(&rwl, &wl, chip);
	// 0x180 loses its upper bits and arrives as 0x80, logged as 128, at offset 0.
	devcb_call_write_line(&rwl, 0x180);

	const devcb_read_line rl = DEVCB_MEMORY_HANDLER("maincpu", 0, space_read);
	devcb_resolved_read_line rrl;
	devcb_resolve_read_line(&rrl, &rl, chip);
	EXPECT_EQ(devcb_call_read_line(&rrl), 0);   // 0x02 & 1

	const std::vector<std::string> expected = { "sr prog 18", "sw prog 0 128", "sr prog 0" };
	EXPECT_EQ(calls, expected);
}

TEST_F(devcb_fixture, PortTargets)
{
	const devcb_read8 in = DEVCB_INPUT_PORT("IN0");
	devcb_resolved_read8 rr8;
	devcb_resolve_read8(&rr8, &in, chip);
	// A port read needs no adapter record, so the target is the port itself. The test checks the
	// wiring but does not perform a read.
	EXPECT_EQ(rr8.target, port);
	EXPECT_NE(rr8.read, nullptr);
}

// A chip beside a running test CPU drives the CPU's lines through callbacks.
void started_chip_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// Adds an empty start routine and leaves the other answers to chip_get_info. The unary plus
	// turns the lambda into a plain function pointer, which reinterpret_cast needs as its source.
	if (state == DEVICE_INFO_START)
		info->f = reinterpret_cast<genf>(+[](running_device *) {});
	else
		chip_get_info(device, state, info);
}

MCONFIG_START(cpu_line_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_ADD("chip", started_chip_get_info, 0)
MCONFIG_END

TEST(DevcbCpuLine, DrivesTheCpuInputLines)
{
	// This test builds its own machine instead of using the fixture, because it has to boot and
	// execute CPU code.
	test_machine tm(cpu_line_config);
	tm.boot();
	running_device *cpu = tm.device("maincpu");
	testcpu_state *core = testcpu_get_state(cpu);
	// The main program halts and jumps back to address 0, and both handlers only return, so the
	// interrupt counters change through the line writes alone.
	uint8_t program[256] = { 0x02, 0x06, 0x00 };   // HALT; JP 0
	program[0x80] = 0x07;                          // IRQ: RETI
	program[0xf8] = 0x07;                          // NMI: RETI
	testcpu_load(cpu, program, sizeof(program));

	const devcb_write_line irq = DEVCB_CPU_INPUT_LINE("maincpu", 0);
	const devcb_write_line nmi = DEVCB_CPU_INPUT_LINE("maincpu", NMI_LINE);
	devcb_resolved_write_line rirq, rnmi;
	devcb_resolve_write_line(&rirq, &irq, tm.device("chip"));
	devcb_resolve_write_line(&rnmi, &nmi, tm.device("chip"));
	EXPECT_EQ(rnmi.realtarget, cpu);
	// For a CPU line, the record holds the CPU as real target and the line number beside it. Two
	// records can thus drive different lines of one CPU.
	EXPECT_EQ(rnmi.real.line, NMI_LINE);

	// One millisecond in attoseconds. The times given to run_until are points on the machine's
	// clock, not durations, so they grow from 1 ms to 6 ms through the test.
	const attoseconds_t ms = ATTOSECONDS_PER_SECOND / 1000;
	tm.run_until(attotime_make(0, ms));
	EXPECT_EQ(core->irqs_taken, 0u);

	// Any non-zero state asserts the line; the core keeps taking it while it is up.
	devcb_call_write_line(&rirq, 5);
	tm.run_until(attotime_make(0, 2 * ms));
	EXPECT_EQ(core->irq_state, 1);
	const uint32_t taken = core->irqs_taken;
	EXPECT_GT(taken, 0u);
	devcb_call_write_line(&rirq, 0);
	tm.run_until(attotime_make(0, 3 * ms));
	EXPECT_EQ(core->irq_state, 0);
	// One more interrupt is allowed after the line drops, since one may already be on its way. The
	// next millisecond must then add none.
	EXPECT_LE(core->irqs_taken, taken + 1);
	const uint32_t after = core->irqs_taken;
	tm.run_until(attotime_make(0, 4 * ms));
	EXPECT_EQ(core->irqs_taken, after);

	// The NMI is taken once per rising edge.
	devcb_call_write_line(&rnmi, 1);
	tm.run_until(attotime_make(0, 5 * ms));
	// Low and high again without running in between still counts as a new edge. With the first
	// rise that makes two NMIs, and the line ends up high.
	devcb_call_write_line(&rnmi, 0);
	devcb_call_write_line(&rnmi, 1);
	tm.run_until(attotime_make(0, 6 * ms));
	EXPECT_EQ(core->nmis_taken, 2u);
	EXPECT_EQ(core->nmi_state, 1);
}

// A descriptor that has no usable routine for its shape resolves to an all-zero record instead of
// failing. This is decided before the lookup: "missing" names no device and still causes no error.
// Type 43 is unknown, so it stays unconnected although its routines are filled in.
TEST_F(devcb_fixture, UnconnectedDescriptors)
{
	// clang-format off
	const devcb_read_line rl_cases[] = {
		DEVCB_NULL,
		DEVCB_MEMORY_HANDLER("maincpu", 1, nullptr),   // no space routine
		{ DEVCB_TYPE_DEVICE, "missing", nullptr, nullptr, nullptr },
		{ DEVCB_TYPE_CPU_LINE(0), "maincpu", nullptr, nullptr, nullptr },
		{ 43, "maincpu", line_read, dev_read, space_read },
	};
	// clang-format on
	for (const devcb_read_line &desc : rl_cases)
	{
		devcb_resolved_read_line r;
		// The fill pattern makes sure that the zeros found afterwards were written by the resolver
		// and were not there by chance.
		std::memset(&r, 0xcc, sizeof(r));
		devcb_resolve_read_line(&r, &desc, chip);
		EXPECT_TRUE(all_zero(r)) << desc.type;
		EXPECT_EQ(devcb_call_read_line(&r), 0);
	}

	// A CPU line can be the target of a write line but not of an 8-bit write, so even with a line
	// routine given this stays unconnected.
	const devcb_write8 w8 = { DEVCB_TYPE_CPU_LINE(0), "maincpu", line_write, nullptr, nullptr };
	devcb_resolved_write8 rw8;
	devcb_resolve_write8(&rw8, &w8, chip);
	EXPECT_TRUE(all_zero(rw8));
	devcb_call_write8(&rw8, 0, 1);
	devcb_resolved_read8 rr8;
	const devcb_read8 r8 = DEVCB_NULL;
	devcb_resolve_read8(&rr8, &r8, chip);
	EXPECT_EQ(devcb_call_read8(&rr8, 0), 0);
	// Calling an unconnected record does nothing and reads as 0. The empty log shows that none of
	// the routines named in the descriptors ran.
	EXPECT_TRUE(calls.empty());
}

TEST_F(devcb_fixture, SubDevicesLookUpCpusBesideThemselves)
{
	const devcb_write_line nmi = DEVCB_CPU_INPUT_LINE("maincpu", 32);
	devcb_resolved_write_line rwl;
	devcb_resolve_write_line(&rwl, &nmi, cartchip);
	// The requester is "cart:chip", so "maincpu" is taken as its sibling "cart:maincpu", not as
	// the top-level CPU.
	EXPECT_EQ(rwl.realtarget, machine_find_device(machine, "cart:maincpu"));

	// The 8-bit resolvers look devices up by their full tag.
	const devcb_read8 r8 = DEVCB_DEVICE_HANDLER("maincpu", dev_read);
	devcb_resolved_read8 rr8;
	devcb_resolve_read8(&rr8, &r8, cartchip);
	EXPECT_EQ(rr8.realtarget, maincpu);

	running_device *barechip = machine_find_device(machine, "bare:chip");
	try
	{
		// There is no fallback to the top-level "maincpu" when the sibling is missing, so this
		// call must throw.
		devcb_resolve_write_line(&rwl, &nmi, barechip);
		FAIL() << "no CPU beside bare:chip";
	}
	catch (emu_fatalerror &err)
	{
		EXPECT_STREQ(err.text(), "devcb_resolve_write_line: unable to find CPU 'maincpu' (requested by Test chip 'bare:chip')");
	}
}

// Checks the error text for targets that cannot be found. The routines are filled in for these
// cases; without them the device and space descriptors would count as unconnected and the lookup
// would not be reached.
TEST_F(devcb_fixture, UnknownTargetsAreFatal)
{
	struct fatal_case
	{
		int shape;   // 0 read line, 1 write line, 2 read8, 3 write8
		uint32_t type;
		const char *tag;
		const char *text;
	};
	// clang-format off
	const fatal_case cases[] = {
		{ 0, DEVCB_TYPE_INPUT, "NOPE", "devcb_resolve_read_line: unable to find input port 'NOPE' (requested by Test chip 'chip')" },
		{ 1, DEVCB_TYPE_INPUT, "NOPE", "devcb_resolve_write_line: unable to find input port 'NOPE' (requested by Test chip 'chip')" },
		{ 2, DEVCB_TYPE_INPUT, "NOPE", "devcb_resolve_read8: unable to find input port 'NOPE' (requested by Test chip 'chip')" },
		{ 3, DEVCB_TYPE_INPUT, "NOPE", "devcb_resolve_write8: unable to find input port 'NOPE' (requested by Test chip 'chip')" },
		{ 0, DEVCB_TYPE_MEMORY(0), "nocpu", "devcb_resolve_read_line: unable to find CPU 'nocpu' (requested by Test chip 'chip')" },
		{ 3, DEVCB_TYPE_MEMORY(0), "nocpu", "devcb_resolve_write8: unable to find CPU 'nocpu' (requested by Test chip 'chip')" },
		{ 1, DEVCB_TYPE_MEMORY(2), "maincpu", "devcb_resolve_write_line: unable to find CPU 'maincpu' I/O space (requested by Test chip 'chip')" },
		{ 2, DEVCB_TYPE_MEMORY(1), "maincpu", "devcb_resolve_read8: unable to find CPU 'maincpu' data space (requested by Test chip 'chip')" },
		{ 1, DEVCB_TYPE_CPU_LINE(3), "nocpu", "devcb_resolve_write_line: unable to find CPU 'nocpu' (requested by Test chip 'chip')" },
		{ 0, DEVCB_TYPE_DEVICE, "nodev", "devcb_resolve_read_line: unable to find device 'nodev' (requested by Test chip 'chip')" },
		{ 2, DEVCB_TYPE_DEVICE, "nodev", "devcb_resolve_read8: unable to find device 'nodev' (requested by Test chip 'chip')" },
		{ 3, DEVCB_TYPE_DEVICE, "nodev", "devcb_resolve_write8: unable to find device 'nodev' (requested by Test chip 'chip')" },
	};
	// clang-format on
	for (const fatal_case &c : cases)
	{
		try
		{
			// The four shapes have different descriptor and record types, so each needs its own
			// branch to build and resolve them.
			switch (c.shape)
			{
				case 0:
				{
					const devcb_read_line d = { c.type, c.tag, line_read, dev_read, space_read };
					devcb_resolved_read_line r;
					devcb_resolve_read_line(&r, &d, chip);
					break;
				}
				case 1:
				{
					const devcb_write_line d = { c.type, c.tag, line_write, dev_write, space_write };
					devcb_resolved_write_line r;
					devcb_resolve_write_line(&r, &d, chip);
					break;
				}
				case 2:
				{
					const devcb_read8 d = { c.type, c.tag, line_read, dev_read, space_read };
					devcb_resolved_read8 r;
					devcb_resolve_read8(&r, &d, chip);
					break;
				}
				default:
				{
					const devcb_write8 d = { c.type, c.tag, line_write, dev_write, space_write };
					devcb_resolved_write8 r;
					devcb_resolve_write8(&r, &d, chip);
					break;
				}
			}
			// Reached only if the resolver returned normally. This records the failure and lets
			// the remaining cases run.
			ADD_FAILURE() << "no error for " << c.text;
		}
		catch (emu_fatalerror &err)
		{
			EXPECT_STREQ(err.text(), c.text);
		}
	}
}

} // namespace
