// The media core's registration fills every routine of the core's hooks
// record and leaves the driver list to the program.
#include "drux/druxhooks.h"
#include "emu/corehooks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// The record is pointers only, so a member left out shows as a null slot.
static_assert(sizeof(core_hooks) % sizeof(void *) == 0, "the hooks record holds pointers only");

TEST(DruxHooks, FillsEveryRoutineButTheDriverList)
{
	core_hooks hooks = core_hooks();
	druxhooks_register(&hooks);
	EXPECT_EQ(hooks.driver_list, nullptr);

	const size_t slots = sizeof(hooks) / sizeof(void *);
	const size_t list_slot = offsetof(core_hooks, driver_list) / sizeof(void *);
	for (size_t slot = 0; slot < slots; slot++)
	{
		if (slot == list_slot)
			continue;
		void *member;
		std::memcpy(&member, reinterpret_cast<const char *>(&hooks) + slot * sizeof(void *), sizeof(member));
		EXPECT_NE(member, nullptr) << "slot " << slot;
	}
}

} // namespace
