// Flash chips: the erase commands and the erase timer, run by the scheduler
// on a machine without CPUs.
#include "emu/machine/intelflash.h"

#include "emu/state.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

MCONFIG_START(flash_config)
MCONFIG_END

constexpr game_driver driver_flash = make_test_driver("flashtst", flash_config);

// Bus writes in the order they are sent, each an offset and a data byte.
typedef std::vector<std::pair<uint32_t, uint8_t>> cycles;

// The first five cycles of an AMD erase. They erase nothing alone: the sixth write picks the
// target, 0x30 at an address inside a sector or 0x10 at 0x555 for the whole chip.
const cycles amd_unlock = { { 0x555, 0xaa }, { 0x2aa, 0x55 }, { 0x555, 0x80 }, { 0x555, 0xaa }, { 0x2aa, 0x55 } };

class flash_fixture : public ::testing::Test
{
protected:
	// Some tests call this at the end of a case and gtest calls it again after the body; resetting
	// an empty pointer does nothing, so both are fine. It also ends the machine while array, which
	// chip 0 points into, still exists.
	void TearDown() override { harness.reset(); }

	// Chip 0 of the type over an array of 0x5A bytes.
	void boot(int type, uint32_t size)
	{
		harness = std::make_unique<test_machine>(&driver_flash);
		harness->start();
		// Filled before the init below, which hands the chip a pointer into this vector; resizing
		// it afterwards could leave the chip with a stale pointer.
		array.assign(size, 0x5a);
		intelflash_init(*harness, 0, type, array.data());
		harness->reset();
	}
	void write(const cycles &list)
	{
		for (const auto &cycle : list)
			intelflash_write(0, cycle.first, cycle.second);
	}
	// Runs the scheduler to exactly when: a timer there ends the last slice.
	void run_until(attotime when) { harness->run_until(when); }
	// The bytes of [start, end) that are not value.
	size_t count_other(uint32_t start, uint32_t end, uint8_t value) const
	{
		size_t n = 0;
		for (uint32_t i = start; i < end; i++)
			n += array[i] != value;
		return n;
	}

	std::unique_ptr<test_machine> harness;
	std::vector<uint8_t> array;
};

// One attosecond short of a second, the last moment at which a one second erase must still be
// busy.
const attotime just_before_1s = attotime_make(0, ATTOSECONDS_PER_SECOND - 1);

} // namespace

TEST_F(flash_fixture, BlockEraseIsBusyForOneSecond)
{
	boot(3, 0x100000);
	// Setup and confirm at 0x12345 erase the whole 64 KB block around it, 0x10000 to 0x1ffff. The
	// bytes turn 0xff at once; only the status waits for the timer.
	write({ { 0x12345, 0x20 }, { 0x12345, 0xd0 } });
	EXPECT_EQ(count_other(0x10000, 0x20000, 0xff), 0u);
	EXPECT_EQ(array[0xffff], 0x5a);
	EXPECT_EQ(array[0x20000], 0x5a);

	EXPECT_EQ(intelflash_read(0, 0), 0x00u);   // status: busy
	run_until(just_before_1s);
	EXPECT_EQ(intelflash_read(0, 0), 0x00u);
	run_until(attotime_make(1, 0));
	EXPECT_EQ(intelflash_read(0, 0), 0x80u);   // ready

	// Reads keep returning the status after the erase ends, until 0xff selects the array again.
	intelflash_write(0, 0, 0xff);
	EXPECT_EQ(intelflash_read(0, 0x12345), 0xffu);
	EXPECT_EQ(intelflash_read(0, 0x20000), 0x5au);
}

TEST_F(flash_fixture, AmdErasesReadStatusUntilTheTimerEndsThem)
{
	struct
	{
		const char *what;
		std::pair<uint32_t, uint8_t> last;
		uint32_t start, end;
		int seconds;
	// clang-format off
	} cases[] = {
		{ "sector", { 0x1f1234, 0x30 }, 0x1f0000, 0x200000, 1 },
		{ "chip", { 0x10555, 0x10 }, 0, 0x200000, 17 },   // the low 16 bits address the command
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		boot(2, 0x200000);
		write(amd_unlock);
		write({ c.last });
		EXPECT_EQ(count_other(c.start, c.end, 0xff), 0u);
		// For the chip erase start is 0, so this range is empty and the count is trivially 0.
		EXPECT_EQ(count_other(0, c.start, 0x5a), 0u);

		EXPECT_EQ(intelflash_read(0, c.start), 0x08u);
		// For 17 seconds this is 16 s plus just_before_1s, one attosecond before the end.
		run_until(attotime_add(attotime_make(c.seconds - 1, 0), just_before_1s));
		EXPECT_EQ(intelflash_read(0, c.start), 0x08u);
		run_until(attotime_make(c.seconds, 0));
		EXPECT_EQ(intelflash_read(0, c.start), 0xffu);   // read array again
		// The sector case reads 0x1effff, the untouched byte below the sector. In the chip case 0
		// - 1 wraps to 0xffffffff, and an erased byte is expected there too.
		EXPECT_EQ(intelflash_read(0, c.start - 1), c.start == 0 ? 0xffu : 0x5au);

		intelflash_write(0, 0, 0x70);                  // the status stays as the erase left it
		EXPECT_EQ(intelflash_read(0, 0), 0x08u);
		// The next case needs a new machine whose time starts at 0, since run_until takes absolute
		// times.
		TearDown();
	}
}

TEST_F(flash_fixture, TimerLeavesAModeThatACommandChanged)
{
	// A command sent during the erase changes the read mode, and the timer must not force its own
	// mode over it. In the first case 0xff at 1 s is the erased byte, not a status; in the second,
	// 0xff leaves the setup before 0x70 asks for the status.
	struct
	{
		const char *what;
		cycles meanwhile;
		uint32_t at_1s;     // read at 1 s
		cycles then;
		uint32_t status;    // read after then
	} cases[] = {
		{ "read array", { { 0, 0xff } }, 0xff, { { 0, 0x70 } }, 0x00 },
		{ "erase setup", { { 0, 0x20 } }, 0x00, { { 0, 0xff }, { 0, 0x70 } }, 0x00 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		boot(3, 0x100000);
		write({ { 0, 0x20 }, { 0, 0xd0 } });
		write(c.meanwhile);
		run_until(attotime_make(1, 0));
		EXPECT_EQ(intelflash_read(0, 0), c.at_1s);
		write(c.then);
		EXPECT_EQ(intelflash_read(0, 0), c.status);   // still busy: the timer changed nothing
		TearDown();
	}
}

TEST_F(flash_fixture, BrokenSequencesEraseNothing)
{
	// Each list goes wrong in one step: a 0x00 where the confirm belongs, which the late 0xd0
	// can't repair, 0x2ab for 0x2aa, and 0x556 for 0x555.
	struct
	{
		const char *what;
		cycles list;
	// clang-format off
	} cases[] = {
		{ "no confirm", { { 0x100, 0x20 }, { 0x100, 0x00 }, { 0x100, 0xd0 } } },
		{ "unlock at the wrong address", { { 0x555, 0xaa }, { 0x2ab, 0x55 }, { 0x555, 0x80 }, { 0x555, 0xaa },
		                                    { 0x2aa, 0x55 }, { 0x100, 0x30 } } },
		{ "chip erase away from 0x555", { { 0x555, 0xaa }, { 0x2aa, 0x55 }, { 0x555, 0x80 }, { 0x555, 0xaa },
		                                   { 0x2aa, 0x55 }, { 0x556, 0x10 } } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		boot(2, 0x200000);
		write(c.list);
		EXPECT_EQ(count_other(0, 0x200000, 0x5a), 0u);
		// Reading data rather than a status shows that the chip is back in read array mode.
		EXPECT_EQ(intelflash_read(0, 0x100), 0x5au);
		TearDown();
	}
}

TEST_F(flash_fixture, OwnArrayAndErrors)
{
	boot(3, 0x100000);
	running_machine *machine = *harness;
	// Registration is opened again because chip 1 is set up after boot has already started and
	// reset the machine.
	state_set_registration_allowed(machine, 1);
	// With no array passed, the chip provides its own, 2 MB for type 2 and filled with 0xff.
	intelflash_init(machine, 1, 2, nullptr);
	const uint8_t *own = static_cast<const uint8_t *>(intelflash_getmemptr(1));
	EXPECT_EQ(own[0], 0xff);
	EXPECT_EQ(own[0x1fffff], 0xff);
	EXPECT_EQ(intelflash_getmemptr(0), array.data());

	struct
	{
		const char *what;
		std::function<void()> call;
		const char *text;
	} cases[] = {
		{ "type", [&] { intelflash_init(machine, 2, 1, nullptr); }, "intelflash_init: unknown flash type 1" },
		{ "number", [&] { intelflash_init(machine, 56, 3, nullptr); }, "intelflash_init: invalid flash chip 56" },
		{ "not created", [] { intelflash_read(7, 0); }, "intelflash_read: invalid flash chip 7" },
		{ "negative", [] { intelflash_write(-1, 0, 0); }, "intelflash_write: invalid flash chip -1" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		try
		{
			c.call();
			// Reached only if the call returned normally; the failure is not fatal, so the
			// remaining cases still run.
			ADD_FAILURE() << "no error raised";
		}
		catch (emu_fatalerror &e)
		{
			EXPECT_STREQ(e.text(), c.text);
		}
	}

	// the chips end with their machine
	TearDown();
	// Chip 0 worked before, but now fails like a number that was never created.
	EXPECT_THROW(intelflash_read(0, 0), emu_fatalerror);
}

namespace {

// Read identifier by type, byte program (which only clears bits) and clear
// status.
TEST_F(flash_fixture, IdentifierProgramAndClearStatus)
{
	const struct
	{
		int     type;
		uint32_t size;
		uint8_t maker, device;
	} types[] = { { 2, 0x200000, 0x04, 0xad }, { 3, 0x100000, 0x89, 0xa2 } };
	for (const auto &t : types)
	{
		SCOPED_TRACE(t.type);
		boot(t.type, t.size);
		// The command's address doesn't matter to the answer: offset 0x10000 gives the maker and
		// 0x10001 the device.
		write({ { 0x12340, 0x90 } });
		EXPECT_EQ(intelflash_read(0, 0x10000), t.maker);
		EXPECT_EQ(intelflash_read(0, 0x10001), t.device);
		write({ { 0, 0xff } });
		EXPECT_EQ(intelflash_read(0, 0x10000), 0x5au);
		// program: 5A AND 0F = 0A, then the status reads ready
		write({ { 0x20001, 0x40 }, { 0x20001, 0x0f } });
		EXPECT_EQ(array[0x20001], 0x0a);
		EXPECT_EQ(intelflash_read(0, 0x20001), 0x80u);
		// 0x10 is a second program command. Its own address, 0, is not the target; the data
		// cycle's is, and 5A AND F0 = 50.
		write({ { 0, 0x10 }, { 0x20002, 0xf0 } });
		EXPECT_EQ(array[0x20002], 0x50);
		write({ { 0, 0x50 }, { 0, 0xff } });
		EXPECT_EQ(intelflash_read(0, 0x20001), 0x0au);
	}
}

} // namespace
