// Direct regions: refreshing, the update hook, decrypted copies, host
// pointers, and a small core fetching its program through them.
#include "emu/memdirect.h"

#include "membus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct direct_test : membus::fixture
{
};

int refreshes;
offs_t count_refresh(address_space *, offs_t byteaddress, direct_access_data *)
{
	refreshes++;
	return byteaddress;
}

int io_reads;
uint8_t io_r(address_space *, offs_t offset)
{
	io_reads++;
	return uint8_t(0xc0 + offset);
}
uint8_t other_r(address_space *, offs_t) { return 0x5a; }

int list_length(const direct_range *range)
{
	int length = 0;
	for (; range != nullptr; range = range->next)
		length++;
	return length;
}

// A small core: opcodes through the decrypted view, operands through the
// raw view, data through the accessors.
//   01 n      ADD A,n
//   02 hi lo  JP addr
//   03        HALT
//   04 hi lo  ST [addr],A
struct tiny_core
{
	address_space *space;
	offs_t pc = 0;
	uint8_t a = 0;

	offs_t operand16()
	{
		const offs_t hi = direct_read_raw_byte(space, pc++);
		const offs_t lo = direct_read_raw_byte(space, pc++);
		return (hi << 8) | lo;
	}

	// Runs until HALT or the step limit; returns the steps taken.
	int run(int limit)
	{
		for (int steps = 1; steps <= limit; steps++)
		{
			switch (direct_read_decrypted_byte(space, pc++))
			{
				case 0x01: a = uint8_t(a + direct_read_raw_byte(space, pc++)); break;
				case 0x02: pc = operand16(); break;
				case 0x03: return steps;
				case 0x04: space->accessors.write_byte(space, operand16(), a); break;
				default: ADD_FAILURE() << "bad opcode at " << pc - 1; return steps;
			}
		}
		return limit;
	}
};

void load(address_space *space, offs_t address, std::initializer_list<uint8_t> bytes)
{
	for (uint8_t value : bytes)
		space->accessors.write_byte(space, address++, value);
}

// clang-format off
ADDRESS_MAP_START(two_ram_map, 0, 8)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
	AM_RANGE(0x4000, 0x4fff) AM_RAM
	AM_RANGE(0x8000, 0x80ff) AM_READ(io_r)
ADDRESS_MAP_END
// clang-format on

} // namespace

TEST_F(direct_test, CoreJumpingBetweenAreasRefreshesOncePerJump)
{
	start(two_ram_map);
	address_space *sp = space();
	// 0000: ADD 5; JP 4000   4000: ADD 3; JP 0010   0010: ADD 1; JP 4010
	// 4010: ST [0800],A; HALT
	load(sp, 0x0000, { 0x01, 0x05, 0x02, 0x40, 0x00 });
	load(sp, 0x4000, { 0x01, 0x03, 0x02, 0x00, 0x10 });
	load(sp, 0x0010, { 0x01, 0x01, 0x02, 0x40, 0x10 });
	load(sp, 0x4010, { 0x04, 0x08, 0x00, 0x03 });

	refreshes = 0;
	EXPECT_EQ(memory_set_direct_update_handler(sp, count_refresh), nullptr);
	tiny_core core{ sp };
	EXPECT_EQ(core.run(100), 8);
	EXPECT_EQ(core.a, 9);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0800), 9);
	EXPECT_EQ(refreshes, 4);   // the first fetch, then one per jump

	const uint8_t low = memory_detail::lookup(sp->read.table, 0x0000);
	const uint8_t high = memory_detail::lookup(sp->read.table, 0x4000);
	ASSERT_NE(low, high);
	EXPECT_EQ(sp->direct.entry, high);
	EXPECT_EQ(sp->direct.bytestart, 0x4000u);
	EXPECT_EQ(sp->direct.byteend, 0x4fffu);

	// a loop between the two areas keeps one record per area, the newest
	// at the head
	load(sp, 0x0100, { 0x02, 0x41, 0x00 });
	load(sp, 0x4100, { 0x02, 0x01, 0x00 });
	refreshes = 0;
	core.pc = 0x0100;
	EXPECT_EQ(core.run(200), 200);
	EXPECT_EQ(refreshes, 200);
	ASSERT_EQ(list_length(sp->direct.rangelist[low]), 1);
	ASSERT_EQ(list_length(sp->direct.rangelist[high]), 1);
	EXPECT_EQ(sp->direct.rangelist[low]->bytestart, 0x0000u);
	EXPECT_EQ(sp->direct.rangelist[low]->byteend, 0x0fffu);
	EXPECT_EQ(sp->direct.freerangelist, nullptr);
	EXPECT_EQ(memory_set_direct_update_handler(sp, nullptr), count_refresh);
}

TEST_F(direct_test, HandlerAddressesFallBackToTheAccessors)
{
	start(two_ram_map);
	address_space *sp = space();
	io_reads = 0;
	for (int i = 0; i < 3; i++)
	{
		offs_t address = 0x8004;
		EXPECT_FALSE(memory_set_direct_region(sp, &address));
		EXPECT_GT(sp->direct.bytestart, sp->direct.byteend);   // empty
		EXPECT_EQ(direct_read_raw_byte(sp, 0x8004), 0xc4);
		EXPECT_EQ(direct_read_decrypted_byte(sp, 0x8005), 0xc5);
	}
	EXPECT_EQ(io_reads, 6);
	EXPECT_GT(sp->direct.bytestart, sp->direct.byteend);
	EXPECT_EQ(sp->direct.entry, memory_detail::lookup(sp->read.table, 0x8004));
}

namespace {

offs_t redirect_2000(address_space *, offs_t byteaddress, direct_access_data *)
{
	return (byteaddress & 0xf000) == 0x2000 ? byteaddress - 0x2000 + 0x0400 : byteaddress;
}

uint8_t hook_raw[16], hook_decrypted[16];
offs_t fill_direct(address_space *, offs_t byteaddress, direct_access_data *direct)
{
	if ((byteaddress & 0xfff0) != 0x3000)
		return byteaddress;
	direct->raw = hook_raw;
	direct->decrypted = hook_decrypted;
	direct->bytemask = 0x000f;
	direct->bytestart = 0x3000;
	direct->byteend = 0x300f;
	return ~offs_t(0);
}

} // namespace

TEST_F(direct_test, UpdateHookRedirectsOrFillsTheDirectData)
{
	start(two_ram_map);
	address_space *sp = space();
	load(sp, 0x0405, { 0x77, 0x78 });

	memory_set_direct_update_handler(sp, redirect_2000);
	offs_t address = 0x2005;
	EXPECT_TRUE(memory_set_direct_region(sp, &address));
	EXPECT_EQ(address, 0x0405u);
	EXPECT_EQ(direct_read_raw_byte(sp, 0x2006), 0x78);   // outside the range: hooked again

	for (int i = 0; i < 16; i++)
	{
		hook_raw[i] = uint8_t(0x10 + i);
		hook_decrypted[i] = uint8_t(0x90 + i);
	}
	EXPECT_EQ(memory_set_direct_update_handler(sp, fill_direct), redirect_2000);
	address = 0x3004;
	EXPECT_TRUE(memory_set_direct_region(sp, &address));
	EXPECT_EQ(address, 0x3004u);
	EXPECT_EQ(direct_read_raw_byte(sp, 0x3004), 0x14);
	EXPECT_EQ(direct_read_decrypted_byte(sp, 0x300f), 0x9f);
	EXPECT_EQ(sp->direct.raw, hook_raw);
}

namespace {

// clang-format off
ADDRESS_MAP_START(rom_ram_map, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_ROM
	AM_RANGE(0x0100, 0x01ff) AM_RAM
	AM_RANGE(0x8000, 0x80ff) AM_READ(io_r)
ADDRESS_MAP_END
// clang-format on

} // namespace

TEST_F(direct_test, DecryptedRegionServesOpcodesOnly)
{
	start(rom_ram_map, 8, 16, ENDIANNESS_LITTLE, false);
	region_info *rom = memory_region_alloc(machine, "maincpu", 0x100, 0);
	for (int i = 0; i < 0x100; i++)
		rom->base[i] = uint8_t(i);
	memory_init(machine);
	address_space *sp = space();
	load(sp, 0x0110, { 0xee });

	// the range cached before the copy exists is emptied by it
	EXPECT_EQ(direct_read_decrypted_byte(sp, 0x0010), 0x10);
	std::vector<uint8_t> decrypted(0x100);
	for (int i = 0; i < 0x100; i++)
		decrypted[i] = uint8_t(~i);
	memory_set_decrypted_region(sp, 0x0000, 0x00ff, decrypted.data());
	EXPECT_GT(sp->direct.bytestart, sp->direct.byteend);

	EXPECT_EQ(direct_read_decrypted_byte(sp, 0x0010), 0xef);
	EXPECT_EQ(direct_read_raw_byte(sp, 0x0010), 0x10);
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0010), 0x10);
	EXPECT_EQ(direct_read_decrypted_byte(sp, 0x0110), 0xee);   // RAM has no copy

	struct
	{
		offs_t start, end;
		const char *message;
	// clang-format off
	} const errors[] = {
		{ 0x0000, 0x007f, "memory_set_decrypted_region found straddled region 00000000-0000007F for device 'maincpu'" },
		{ 0x0080, 0x017f, "memory_set_decrypted_region found straddled region 00000080-0000017F for device 'maincpu'" },
		{ 0x8000, 0x80ff, "memory_set_decrypted_region unable to find matching region 00008000-000080FF for device 'maincpu'" },
	};
	// clang-format on
	for (const auto &error : errors)
		membus::expect_fatal([&] { memory_set_decrypted_region(sp, error.start, error.end, decrypted.data()); },
		                     error.message);
}

TEST_F(direct_test, WideReadsStayInsideTheirRange)
{
	// the region is exactly the ROM's size: a dword at its last bytes takes
	// the rest from the RAM behind it
	start(rom_ram_map, 8, 16, ENDIANNESS_LITTLE, false);
	region_info *rom = memory_region_alloc(machine, "maincpu", 0x100, 0);
	for (int i = 0; i < 0x100; i++)
		rom->base[i] = uint8_t(i);
	memory_init(machine);
	address_space *sp = space();
	load(sp, 0x0100, { 0xa0, 0xa1, 0xa2, 0xa3 });

	const uint8_t expect[] = { 0xfe, 0xff, 0xa0, 0xa1 };
	uint32_t value;
	std::memcpy(&value, expect, 4);
	EXPECT_EQ(direct_read_raw_dword(sp, 0x00fe), value);
	EXPECT_EQ(direct_read_decrypted_dword(sp, 0x00fe), value);
	uint16_t word;
	std::memcpy(&word, expect + 1, 2);
	EXPECT_EQ(direct_read_raw_word(sp, 0x00ff), word);

	// inside one range the value is read whole
	std::memcpy(&value, rom->base + 0x10, 4);
	EXPECT_EQ(direct_read_raw_dword(sp, 0x0010), value);
	uint64_t qword;
	std::memcpy(&qword, rom->base + 0x20, 8);
	EXPECT_EQ(direct_read_raw_qword(sp, 0x0020), qword);
}

namespace {

ADDRESS_MAP_START(wide_map, 0, 16)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
ADDRESS_MAP_END

} // namespace

TEST_F(direct_test, RangeKeepsTheBitsAboveTheByteMask)
{
	start(wide_map, 16, 16);
	address_space *sp = space();
	ASSERT_EQ(sp->bytemask, 0xffffu);
	sp->accessors.write_word(sp, 0x0010, 0x1234);
	memory_set_direct_update_handler(sp, count_refresh);
	refreshes = 0;

	EXPECT_EQ(direct_read_raw_word(sp, 0x56780010), 0x1234);
	EXPECT_EQ(sp->direct.bytestart, 0x56780000u);
	EXPECT_EQ(sp->direct.byteend, 0x56780fffu);
	EXPECT_EQ(direct_read_raw_word(sp, 0x56780010), 0x1234);
	EXPECT_EQ(direct_read_raw_byte(sp, 0x56780011), 0x12);
	EXPECT_EQ(refreshes, 1);
	EXPECT_EQ(direct_read_raw_word(sp, 0x00000010), 0x1234);
	EXPECT_EQ(refreshes, 2);
}

TEST_F(direct_test, HostPointersBehindAddresses)
{
	start(rom_ram_map, 8, 16, ENDIANNESS_LITTLE, false);
	memory_region_alloc(machine, "maincpu", 0x100, 0);
	memory_init(machine);
	address_space *sp = space();

	uint8_t *ram = static_cast<uint8_t *>(memory_get_read_ptr(sp, 0x0123));
	ASSERT_NE(ram, nullptr);
	*ram = 0x42;
	EXPECT_EQ(sp->accessors.read_byte(sp, 0x0123), 0x42);
	EXPECT_EQ(memory_get_write_ptr(sp, 0x0123), ram);
	EXPECT_EQ(memory_get_read_ptr(sp, 0x10123), ram);   // masked

	EXPECT_EQ(memory_get_read_ptr(sp, 0x8000), nullptr);    // handler
	EXPECT_EQ(memory_get_read_ptr(sp, 0x9000), nullptr);    // unmapped
	EXPECT_NE(memory_get_read_ptr(sp, 0x0010), nullptr);    // ROM reads
	EXPECT_EQ(memory_get_write_ptr(sp, 0x0010), nullptr);   // ... not writes
}

namespace {

// clang-format off
ADDRESS_MAP_START(bank_map, 0, 8)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
	AM_RANGE(0x2000, 0x2fff) AM_READ_BANK("bank")
	AM_RANGE(0x4000, 0x4fff) AM_RAM
ADDRESS_MAP_END
// clang-format on

} // namespace

TEST_F(direct_test, MappingChangesReachTheNextFetch)
{
	start(bank_map);
	address_space *sp = space();
	// before a bank has memory a fetch there answers the unmapped value
	memory_install_bank(sp, 0x6000, 0x6fff, 0, 0, "late", nullptr);
	EXPECT_EQ(direct_read_decrypted_byte(sp, 0x6005), uint8_t(sp->unmap));
	std::vector<uint8_t> pages(2 * 0x1000);
	pages[0x0005] = 0x11;
	pages[0x1005] = 0x22;
	memory_configure_bank(machine, "bank", 0, 2, pages.data(), 0x1000);
	memory_set_bank(machine, "bank", 0);
	EXPECT_EQ(direct_read_decrypted_byte(sp, 0x2005), 0x11);
	memory_set_bank(machine, "bank", 1);
	EXPECT_EQ(direct_read_decrypted_byte(sp, 0x2005), 0x22);

	// a handler over a cached range frees the record; the next fetch there
	// reaches the handler, reusing the record, and the rest of the RAM is
	// found anew
	load(sp, 0x0010, { 0x33 });
	load(sp, 0x0200, { 0x44 });
	EXPECT_EQ(direct_read_raw_byte(sp, 0x0010), 0x33);
	EXPECT_EQ(direct_read_raw_byte(sp, 0x4000), 0x00);
	memory_install_handler8(sp, 0x0000, 0x00ff, 0, 0, other_r, "other_r", nullptr, nullptr, 0);
	const direct_range *freed = sp->direct.freerangelist;
	ASSERT_NE(freed, nullptr);
	EXPECT_EQ(direct_read_raw_byte(sp, 0x0010), 0x5a);
	EXPECT_EQ(sp->direct.freerangelist, nullptr);
	EXPECT_EQ(sp->direct.rangelist[sp->direct.entry], freed);
	EXPECT_EQ(direct_read_raw_byte(sp, 0x0200), 0x44);
	EXPECT_EQ(sp->direct.bytestart, 0x0100u);
	EXPECT_EQ(sp->direct.byteend, 0x0fffu);
}
