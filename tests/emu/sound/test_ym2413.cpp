// The YM2413 status read and update handler, through the core's port write.
#include "emu/sound/ym2413.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> updates;
void note_update(void *param, int interval)
{
	updates.push_back(*static_cast<int *>(param) + interval);
}

TEST(ym2413, ReadAndUpdateHandler)
{
	YM2413 chip = {};
	chip.status = 0xfe;
	EXPECT_EQ(ym2413_read(&chip, 1), 3);
	EXPECT_EQ(ym2413_read(&chip, 0), 2);
	EXPECT_EQ(ym2413_read(&chip, 3), 3);

	updates.clear();
	int tag = 40;
	ym2413_write(&chip, 1, 0x11);   // no handler yet
	ym2413_set_update_handler(&chip, note_update, &tag);
	ym2413_write(&chip, 0, 0x20);   // address writes bring nothing up to date
	EXPECT_EQ(chip.address, 0x20);
	ym2413_write(&chip, 1, 0x13);
	ym2413_write(&chip, 3, 0x14);
	EXPECT_EQ(updates, (std::vector<int>{ 40, 40 }));
}

} // namespace
