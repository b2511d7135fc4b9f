// test_vtlb.cpp - the virtual TLB.
#include "drctest.h"

#include "emu/cpu/vtlb.h"
#include "emu/fileio.h"
#include "emu/state.h"
#include "lib/util/options.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Pages map to the page 0x40000 higher; addresses from 0xf0000000 fault.
int translate_calls;
int test_translate(running_device *, int space, int, uint32_t *address)
{
	translate_calls++;
	if (space != 0 || *address >= 0xf0000000)
		return 0;
	*address += 0x40000000;
	return 1;
}

// clang-format off
const option_entry state_options[] = {
	{ "state_directory", "", 0, "" },
	{ nullptr }
};
// clang-format on

class Vtlb : public ::testing::Test
{
protected:
	Vtlb()
	{
		opts.set("state_directory", dir.path());
		drc_cpu.translate = test_translate;
		machine.reset(new drc_machine);
		translate_calls = 0;
	}
	~Vtlb() override
	{
		machine.reset();
		drc_cpu.translate = nullptr;
	}
	running_device *cpu() const { return machine->cpu(); }
	running_machine *mach() const { return machine->machine->get(); }

	temp_dir dir{ "drux_vtlb" };
	scoped_options opts{ state_options };
	std::unique_ptr<drc_machine> machine;
};

constexpr uint32_t PAGE = 0x1000;

TEST_F(Vtlb, LayoutAndDynamicFill)
{
	vtlb_state *vtlb = vtlb_alloc(cpu(), 0, 0, 2);
	EXPECT_EQ(vtlb->pageshift, 12);
	EXPECT_EQ(vtlb->addrwidth, 32);
	const vtlb_entry *table = vtlb_table(vtlb);

	// Read, then write of the same page: one entry, one slot.
	ASSERT_EQ(vtlb_fill(vtlb, 0x12345678, 0), 1);
	ASSERT_EQ(vtlb_fill(vtlb, 0x12345abc, 1), 1);
	EXPECT_EQ(table[0x12345], 0x52345000u | VTLB_FLAG_VALID | VTLB_READ_ALLOWED | VTLB_WRITE_ALLOWED);
	EXPECT_EQ(vtlb->live[0], 0x12345u + 1);
	EXPECT_EQ(vtlb->live[1], 0u);
	// A user-mode fetch is bit 1 << 6.
	ASSERT_EQ(vtlb_fill(vtlb, 0x00001000, 6), 1);
	EXPECT_EQ(table[1], 0x40001000u | VTLB_FLAG_VALID | VTLB_USER_FETCH_ALLOWED);
	// The physical address of an access: entry with the flags cleared plus the offset.
	EXPECT_EQ((table[0x12345] & ~(PAGE - 1)) | (0x12345678 & (PAGE - 1)), 0x52345678u);

	// A failed translation leaves the table alone.
	EXPECT_EQ(vtlb_fill(vtlb, 0xf0000000, 0), 0);
	EXPECT_EQ(table[0xf0000], 0u);
	vtlb_free(vtlb);
}

TEST_F(Vtlb, RoundRobinEviction)
{
	vtlb_state *vtlb = vtlb_alloc(cpu(), 0, 0, 2);
	const vtlb_entry *table = vtlb_table(vtlb);
	const uint32_t A = 0x10 * PAGE, Bp = 0x20 * PAGE, C = 0x30 * PAGE;
	vtlb_fill(vtlb, A, 0);
	vtlb_fill(vtlb, Bp, 0);
	vtlb_fill(vtlb, C, 0);
	EXPECT_EQ(table[0x10], 0u);            // evicted by C
	EXPECT_NE(table[0x20], 0u);
	EXPECT_NE(table[0x30], 0u);
	EXPECT_EQ(vtlb->live[0], 0x30u + 1);

	// A flushed address costs only a refill; its slot is cleared again later.
	vtlb_flush_address(vtlb, Bp);
	EXPECT_EQ(table[0x20], 0u);
	vtlb_free(vtlb);
}

TEST_F(Vtlb, NoDynamicSlotsNeverFill)
{
	vtlb_state *vtlb = vtlb_alloc(cpu(), 0, 4, 0);
	EXPECT_EQ(vtlb_fill(vtlb, 0x1000, 0), 0);
	EXPECT_EQ(translate_calls, 0);
	EXPECT_EQ(vtlb_table(vtlb)[1], 0u);
	vtlb_free(vtlb);
}

TEST_F(Vtlb, FixedEntries)
{
	vtlb_state *vtlb = vtlb_alloc(cpu(), 0, 2, 2);
	const vtlb_entry *table = vtlb_table(vtlb);
	vtlb_load_fixed(vtlb, 0, 4, 0x10 * PAGE, 0x00800000 | 0x0f);
	for (uint32_t i = 0; i < 4; i++)
		EXPECT_EQ(table[0x10 + i], (0x00800000 + i * PAGE) | 0x0f | VTLB_FLAG_FIXED);
	EXPECT_EQ(vtlb->live[2], 0x10u + 1);
	EXPECT_EQ(vtlb->fixedpages[0], 4);

	// Reloading the slot first clears the pages of its previous mapping.
	vtlb_load_fixed(vtlb, 0, 1, 0x20 * PAGE, 0x00900000 | 0x0d);
	for (uint32_t i = 0; i < 4; i++)
		EXPECT_EQ(table[0x10 + i], 0u);
	EXPECT_EQ(table[0x20], 0x00900000u | 0x0d | VTLB_FLAG_FIXED);

	// Flushing dynamic entries leaves fixed ones.
	vtlb_load_fixed(vtlb, 1, 1, 0x40 * PAGE, 0x00a00000 | 0x0f);
	vtlb_fill(vtlb, 0x50 * PAGE, 0);
	vtlb_fill(vtlb, 0x51 * PAGE, 2);
	vtlb_flush_dynamic(vtlb);
	EXPECT_EQ(table[0x50], 0u);
	EXPECT_EQ(table[0x51], 0u);
	EXPECT_EQ(vtlb->live[0], 0u);
	EXPECT_EQ(vtlb->live[1], 0u);
	EXPECT_EQ(table[0x20], 0x00900000u | 0x0d | VTLB_FLAG_FIXED);
	EXPECT_EQ(table[0x40], 0x00a00000u | 0x0f | VTLB_FLAG_FIXED);
	// A fill of a fixed page only adds the permission.
	ASSERT_EQ(vtlb_fill(vtlb, 0x20 * PAGE, 1), 1);
	EXPECT_EQ(table[0x20], 0x00900000u | 0x0f | VTLB_FLAG_FIXED);
	EXPECT_EQ(vtlb->live[0], 0u);

	// A fixed load over a page a dynamic slot still claims survives that
	// slot's flush and its recycling.
	for (bool recycle : { false, true })
	{
		vtlb_fill(vtlb, 0x60 * PAGE, 0);
		vtlb_load_fixed(vtlb, 1, 1, 0x60 * PAGE, 0x00b00000 | 0x0f);
		if (recycle)
		{
			vtlb_fill(vtlb, 0x70 * PAGE, 0);
			vtlb_fill(vtlb, 0x71 * PAGE, 0);
			vtlb_fill(vtlb, 0x72 * PAGE, 0);
		}
		else
			vtlb_flush_dynamic(vtlb);
		EXPECT_EQ(table[0x60], 0x00b00000u | 0x0f | VTLB_FLAG_FIXED) << recycle;
		vtlb_flush_dynamic(vtlb);
	}
	vtlb_free(vtlb);
}

TEST_F(Vtlb, SaveStateItemsAndRoundTrip)
{
	vtlb_state *vtlb = vtlb_alloc(cpu(), 0, 2, 3);
	std::vector<std::string> names;
	for (int i = 0; const char *name = state_get_indexed_entry(mach(), i, nullptr, nullptr, nullptr); i++)
		if (std::strstr(name, "vtlb->") != nullptr)
		{
			uint32_t size = 0, count = 0;
			state_get_indexed_entry(mach(), i, nullptr, &size, &count);
			names.push_back(std::string(name) + " " + std::to_string(size) + "x" + std::to_string(count));
		}
	ASSERT_EQ(names.size(), 3u);
	EXPECT_NE(names[0].find("/maincpu/0/vtlb->fixedpages 4x2"), std::string::npos) << names[0];
	EXPECT_NE(names[1].find("/maincpu/0/vtlb->live 4x5"), std::string::npos) << names[1];
	EXPECT_NE(names[2].find("/maincpu/0/vtlb->table 4x1048576"), std::string::npos) << names[2];

	vtlb_load_fixed(vtlb, 1, 2, 0x30 * PAGE, 0x00700000 | 0x0f);
	vtlb_fill(vtlb, 0x80 * PAGE, 0);
	std::vector<vtlb_entry> table(vtlb->table, vtlb->table + (1 << 20));
	std::vector<vtlb_entry> live(vtlb->live, vtlb->live + 5);

	state_set_registration_allowed(mach(), 0);
	file_error err;
	ASSERT_EQ(state_save_file(mach(), "state_directory", "vtlb.sta", &err), STATERR_NONE);

	vtlb_load_fixed(vtlb, 1, 1, 0x90 * PAGE, 0x00100000 | 0x0f);
	vtlb_flush_dynamic(vtlb);
	vtlb_fill(vtlb, 0x99 * PAGE, 0);

	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "vtlb.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(mach(), file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_TRUE(std::equal(table.begin(), table.end(), vtlb->table));
	EXPECT_TRUE(std::equal(live.begin(), live.end(), vtlb->live));
	EXPECT_EQ(vtlb->fixedpages[1], 2);
	// The restored fixed slot is reloaded over its restored pages.
	vtlb_load_fixed(vtlb, 1, 1, 0x90 * PAGE, 0x00100000 | 0x0f);
	EXPECT_EQ(vtlb->table[0x30], 0u);
	EXPECT_EQ(vtlb->table[0x31], 0u);
}

} // namespace
