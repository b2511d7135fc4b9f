// The PCI bus: configuration cycles through the address and data ports in
// each bus form, the slots, functions and offsets a device sees, and the
// all-ones answer of an empty slot; the MPC105 bridge on it.
#include "chipmachine.h"

#include "emu/machine/mpc105.h"
#include "emu/machine/pcibus.h"
#include "emu/mconfig.h"

#include <string>

namespace {

// Drives a PCI bus through its configuration address and data ports and checks what reaches the
// devices behind it. The fixture writes an address built by address(), then moves the data, either
// in 32-bit little-endian units or in one 64-bit big-endian unit that holds both ports. Slot 0
// holds the MPC105 bridge and slot 3 a fake that records its calls in fake_accesses, which SetUp
// empties. The bus keeps the address until it is rewritten, so a data access goes to whatever was
// selected last.
struct pci_access
{
	int      function, offset;
	uint32_t data, mask;
	bool     write;
};
std::vector<pci_access> fake_accesses;

uint32_t fake_read(running_device *, int function, int offset, uint32_t mem_mask)
{
	fake_accesses.push_back({ function, offset, 0, mem_mask, false });
	return 0xA1B2C3D4 & mem_mask;
}
void fake_write(running_device *, int function, int offset, uint32_t data, uint32_t mem_mask)
{
	fake_accesses.push_back({ function, offset, data, mem_mask, true });
}

pci_bus_config make_bus()
{
	// Value initialisation leaves the other slots with null handlers; the tests use 5 and 31 as
	// empty ones.
	pci_bus_config c{};
	c.busnum = 0;
	c.devices[0] = { nullptr, mpc105_pci_read, mpc105_pci_write };
	c.devices[3] = { nullptr, fake_read, fake_write };
	return c;
}
const pci_bus_config bus_config = make_bus();

MCONFIG_START(pci_tokens)
	MCONFIG_PCI_BUS_ADD("pcibus", bus_config)
MCONFIG_END

uint32_t address(int bus, int device, int function, int offset)
{
	// Bit 31 enables the cycle. Slot 3, function 5, offset 0x44 gives 0x80001D44. The fields are
	// not masked, so a function above 7 would spill into the device number.
	return 0x80000000u | uint32_t(bus << 16) | uint32_t(device << 11) | uint32_t(function << 8) | uint32_t(offset);
}

// A 32-bit little-endian value in lanes first..first+3 of a big-endian unit.
uint64_t lanes(uint32_t value, int first)
{
	// Lane 0 is bits 63-56. With first 0, 0x80001800 becomes 0x0018008000000000, low byte first.
	// first must not exceed 4, or a shift count would turn negative.
	uint64_t data = 0;
	for (int i = 0; i < 4; i++)
		data |= uint64_t((value >> (8 * i)) & 0xff) << (56 - 8 * (first + i));
	return data;
}

struct pci_fixture : ::testing::Test
{
	chip_machine m{ pci_tokens, [](running_machine *machine) { mpc105_init(machine, 0); } };
	running_device *bus = m.device("pcibus");

	void SetUp() override
	{
		fake_accesses.clear();
	}
	uint32_t config_read(uint32_t addr)
	{
		pci_32le_w(bus, 0, addr, 0xffffffff);
		return pci_32le_r(bus, 1, 0xffffffff);
	}
	void config_write(uint32_t addr, uint32_t data, uint32_t mask = 0xffffffff)
	{
		pci_32le_w(bus, 0, addr, 0xffffffff);
		pci_32le_w(bus, 1, data, mask);
	}
	// Through the 64-bit big-endian ports: the address in lanes 0-3, the data in 4-7.
	uint32_t config_read64(uint32_t addr)
	{
		pci_64be_w(bus, 0, lanes(addr, 0), 0xffffffff00000000ull);
		const uint64_t v = pci_64be_r(bus, 0, 0x00000000ffffffffull);
		EXPECT_EQ(v >> 32, 0u) << "unaccessed lanes read 0";
		uint32_t value = 0;
		// Undoes lanes(value, 4): lane 4, bits 31-24 of the unit, holds the lowest byte of the
		// register.
		for (int i = 0; i < 4; i++)
			value |= uint32_t((v >> (24 - 8 * i)) & 0xff) << (8 * i);
		return value;
	}
};

TEST_F(pci_fixture, DeviceSeesFunctionOffsetAndMask)
{
	EXPECT_EQ(config_read(address(0, 3, 5, 0x44)), 0xA1B2C3D4u);
	config_write(address(0, 3, 2, 0x10), 0x12345678, 0x0000ff00);
	ASSERT_EQ(fake_accesses.size(), 2u);
	EXPECT_EQ(fake_accesses[0].function, 5);
	EXPECT_EQ(fake_accesses[0].offset, 0x44);
	EXPECT_FALSE(fake_accesses[0].write);
	EXPECT_EQ(fake_accesses[1].function, 2);
	EXPECT_EQ(fake_accesses[1].offset, 0x10);
	EXPECT_EQ(fake_accesses[1].mask, 0x0000ff00u);
	// The data arrives whole beside its mask, so applying the mask is left to the device.
	EXPECT_EQ(fake_accesses[1].data, 0x12345678u);
	// the address register reads back without its two low bits
	pci_32le_w(bus, 0, address(0, 3, 0, 0x47), 0xffffffff);
	EXPECT_EQ(pci_32le_r(bus, 0, 0xffffffff), address(0, 3, 0, 0x44));
}

TEST_F(pci_fixture, AbsentDeviceReadsAllOnesAndTakesNoWrite)
{
	// The last two addresses name the occupied slot 3, so only the bus number or the enable bit
	// keeps the fake from being called.
	static const struct { const char *what; uint32_t addr; } cases[] = {
		{ "empty slot", address(0, 5, 0, 0) },
		{ "slot 31", address(0, 31, 0, 0) },
		{ "other bus", address(1, 3, 0, 0) },
		{ "enable clear", address(0, 3, 0, 0) & 0x7fffffff },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(config_read(c.addr), 0xffffffffu) << c.what;
		EXPECT_EQ(config_read64(c.addr), 0xffffffffu) << c.what;
		config_write(c.addr, 0);
	}
	EXPECT_TRUE(fake_accesses.empty());
}

TEST_F(pci_fixture, SixtyFourBitLanesFollowTheBytePorts)
{
	EXPECT_EQ(config_read64(address(0, 0, 0, 0x00)), 0x00011057u);
	// byte accesses: lane 7 alone is byte 0xCFF, the top byte of the data
	pci_64be_w(bus, 0, lanes(address(0, 0, 0, 0x08), 0), 0xffffffff00000000ull);
	EXPECT_EQ(pci_64be_r(bus, 0, 0x00000000000000ffull), 0x06u);
	EXPECT_EQ(pci_64be_r(bus, 0, 0x00000000ff000000ull), 0u);
	EXPECT_EQ(pci_r(bus, 7), 0x06);
	// the address written a byte at a time, through lane 3 (bits 31-24) last
	pci_64be_w(bus, 0, 0x00ull << 56, 0xffull << 56);
	// The bytes 00, 18, 00, 80 build 0x80001800 from the low end; each write must leave the other
	// lanes as they were.
	pci_64be_w(bus, 0, 0x18ull << 48, 0xffull << 48);
	pci_64be_w(bus, 0, 0x00ull << 40, 0xffull << 40);
	pci_64be_w(bus, 0, 0x80ull << 32, 0xffull << 32);
	EXPECT_EQ(pci_32le_r(bus, 0, 0xffffffff), address(0, 3, 0, 0));
	pci_64be_w(bus, 0, lanes(0x0000beef, 4), 0x00000000ffff0000ull);
	ASSERT_EQ(fake_accesses.size(), 1u);
	// 0xbeef sits in lanes 4 and 5, the two low bytes of the register, so the mask reaches the
	// device as 0x0000ffff.
	EXPECT_EQ(fake_accesses[0].data & fake_accesses[0].mask, 0x0000beefu);
	EXPECT_EQ(fake_accesses[0].mask, 0x0000ffffu);
}

TEST_F(pci_fixture, Mpc105FixedAndStoredRegisters)
{
	static const struct { int offset; uint32_t value; } fixed[] = {
		{ 0x00, 0x00011057 }, { 0x08, 0x06000000 }, { 0xA8, 0xFF000010 }, { 0xAC, 0x000C060C },
		{ 0xF0, 0xFF020000 }, { 0xF4, 0x00000003 }, { 0xFC, 0x00100000 }, { 0x04, 0 }, { 0x7C, 0 }, { 0xA4, 0 },
		{ 0xF8, 0 },
	};
	for (const auto &f : fixed)
	{
		EXPECT_EQ(config_read(address(0, 0, 0, f.offset)), f.value) << std::hex << f.offset;
		EXPECT_EQ(config_read(address(0, 0, 1, f.offset)), 0u) << "function 1 " << std::hex << f.offset;
	}
	// Multiplying by the offset gives each register its own value, so two registers sharing
	// storage would show up.
	for (int offset = 0x80; offset <= 0x9C; offset += 4)
		config_write(address(0, 0, 0, offset), 0x01020304u * uint32_t(offset));
	config_write(address(0, 0, 0, 0xA0), 0xFFFFFF5A);
	config_write(address(0, 0, 1, 0x80), 0xDEADBEEF);   // another function stores nothing
	for (int offset = 0x80; offset <= 0x9C; offset += 4)
		EXPECT_EQ(config_read(address(0, 0, 0, offset)), 0x01020304u * uint32_t(offset)) << std::hex << offset;
	EXPECT_EQ(config_read(address(0, 0, 0, 0xA0)), 0x5Au);
	EXPECT_EQ(config_read(address(0, 0, 0, 0xA8)), 0xFF000010u) << "fixed values take no writes";
}

TEST_F(pci_fixture, Mpc105LogsEachChangeWithItsBanks)
{
	// bank 0 at 0-8 MB, bank 1 at 0x10000000 + 8 MB (extended bits), bank 2 set but not enabled
	config_write(address(0, 0, 0, 0x80), 0x00100800);
	// Byte n of each register belongs to bank n. Bank 1 starts at 0x08 MB plus extended bit 1 <<
	// 28, which is 0x10800000, and its end byte 0x0F is inclusive, giving 0x10FFFFFF.
	config_write(address(0, 0, 0, 0x88), 0x00000100);
	config_write(address(0, 0, 0, 0x90), 0x00170F07);
	config_write(address(0, 0, 0, 0x98), 0x00000100);
	m.tm.clear_log();
	// Enables banks 0 and 1 only, so the log holds a header and two lines, and bank 2 gets none
	// although its range is set.
	config_write(address(0, 0, 0, 0xA0), 0x03);
	const std::vector<std::string> &log = m.tm.log();
	ASSERT_EQ(log.size(), 3u) << m.tm.log_text();
	EXPECT_EQ(log[0], "mpc105_update_memory(machine): Updating memory (bank enable=0x03)\n");
	EXPECT_EQ(log[1].rfind("\tbank #0 [00]: 0x00000000 - 0x007FFFFF [", 0), 0u) << log[1];
	EXPECT_EQ(log[2].rfind("\tbank #1 [01]: 0x10800000 - 0x10FFFFFF [", 0), 0u) << log[2];
	m.tm.clear_log();
	config_write(address(0, 0, 0, 0xA0), 0x03);
	config_write(address(0, 0, 0, 0x80), 0x00100800);
	EXPECT_TRUE(m.tm.log().empty()) << "an unchanged value updates nothing";
	// A changed value in another bank register is enough for an update, with the enable byte still
	// 0x03.
	config_write(address(0, 0, 0, 0x84), 0x00000001);
	ASSERT_FALSE(m.tm.log().empty());
	EXPECT_EQ(m.tm.log()[0], "mpc105_update_memory(machine): Updating memory (bank enable=0x03)\n");
}

TEST_F(pci_fixture, StateRoundTrip)
{
	config_write(address(0, 0, 0, 0x90), 0x11223344);
	pci_32le_w(bus, 0, address(0, 3, 1, 0x20), 0xffffffff);
	m.save();
	config_write(address(0, 0, 0, 0x90), 0);
	// Replaces the latched address, so that the value read after the load can only come from the
	// saved state.
	pci_32le_w(bus, 0, 0, 0xffffffff);
	m.load();
	// Must come before config_read, which overwrites the address register.
	EXPECT_EQ(pci_32le_r(bus, 0, 0xffffffff), address(0, 3, 1, 0x20));
	EXPECT_EQ(config_read(address(0, 0, 0, 0x90)), 0x11223344u);
}

} // anonymous namespace
