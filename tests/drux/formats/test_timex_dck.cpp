// Timex dock cartridges, loaded into a running TS2068 through its "cart"
// slot: the chunks they map, the RAM chunks, the refusals and their texts,
// truncated files, a second load over the first, and the RAM chunks in the
// save states.
#include "specmachine.h"

#include "drux/formats/timex_dck.h"
#include "drux/machine/timex.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace spectest;

namespace {

// A DCK file: the bank ID, the eight flag bytes and a chunk of fill
// (0x10 + chunk number) for each flag with bit 1.
std::vector<uint8_t> dck(uint8_t bank, std::initializer_list<uint8_t> flags)
{
	std::vector<uint8_t> file(9, 0);
	file[0] = bank;
	int chunk = 0;
	for (const uint8_t f : flags)
	{
		file[size_t(1 + chunk)] = f;
		if (f & 0x02)
			file.resize(file.size() + 0x2000, uint8_t(0x10 + chunk));
		chunk++;
	}
	return file;
}

class TimexDock : public ::testing::Test
{
protected:
	spectrum_machine m{ "ts2068", false };

	running_device *cart() const { return machine_find_device(m, "cart"); }
	int load(const std::vector<uint8_t> &file, const char *name = "t.dck")
	{
		write_bytes(m.path(name), file);
		m.clear_log();
		return image_load(cart(), m.path(name).c_str(), 0, 0, nullptr);
	}
	void poke(uint16_t address, uint8_t value) { memory_write_byte_8le(m.program(), address, value); }
	void map_dock(uint8_t chunks)
	{
		m.out(0x00ff, 0x00);
		m.out(0x00f4, chunks);
	}
};

TEST_F(TimexDock, SixteenKiBRomCartridgeAtChunksZeroAndOne)
{
	const std::vector<uint8_t> file = dck(0, { 0x02, 0x02, 0, 0, 0, 0, 0, 0 });
	ASSERT_EQ(file.size(), 16393u);
	ASSERT_EQ(load(file), 0) << m.log();
	EXPECT_NE(m.log().find("Trying to load cart\nDOCK cart\nCart loaded\nChunks 00\n"), std::string::npos) << m.log();
	EXPECT_EQ(timex_cart_type, TIMEX_CART_DOCK);

	map_dock(0xff);
	EXPECT_EQ(m.peek(0x0000), 0x10);
	EXPECT_EQ(m.peek(0x3fff), 0x11);
	for (const uint16_t address : { 0x4000, 0x8000, 0xffff })
		EXPECT_EQ(m.peek(address), 0xff) << std::hex << address;
	poke(0x0000, 0x00);
	EXPECT_EQ(m.peek(0x0000), 0x10) << "ROM chunk written";

	// HOME again: the RAM was never touched
	map_dock(0x00);
	poke(0x8000, 0x33);
	map_dock(0x04);
	EXPECT_EQ(m.peek(0x4000), 0xff);
	map_dock(0x00);
	EXPECT_EQ(m.peek(0x8000), 0x33);
}

TEST_F(TimexDock, RamChunksTakeWrites)
{
	// chunk 2 RAM without data (zero-filled), chunk 3 RAM with data
	ASSERT_EQ(load(dck(0, { 0, 0, 0x01, 0x03, 0, 0, 0, 0 })), 0) << m.log();
	EXPECT_EQ(timex_cart_chunks, 0x0c);
	EXPECT_NE(m.log().find("Chunks 0c\n"), std::string::npos) << m.log();
	map_dock(0x0c);
	EXPECT_EQ(m.peek(0x4000), 0x00);
	EXPECT_EQ(m.peek(0x6000), 0x13);
	poke(0x4001, 0xaa);
	poke(0x7fff, 0xbb);
	EXPECT_EQ(m.peek(0x4001), 0xaa);
	EXPECT_EQ(m.peek(0x7fff), 0xbb);
	EXPECT_EQ(timex_cart_data[0x4001], 0xaa);
	// the HOME RAM under it is another
	map_dock(0x00);
	EXPECT_NE(m.peek(0x4001), 0xaa);
}

TEST_F(TimexDock, RefusedFilesWithTheirText)
{
	std::vector<uint8_t> long_by_one = dck(0, { 0x02, 0x02, 0, 0, 0, 0, 0, 0 });
	long_by_one.push_back(0);
	std::vector<uint8_t> cut = dck(0, { 0x02, 0x02, 0, 0, 0, 0, 0, 0 });
	cut.resize(9 + 0x2000 + 100);
	std::vector<uint8_t> random(40000);
	for (size_t i = 0; i < random.size(); i++)
		random[i] = uint8_t(i * 7919 >> 3);
	const struct
	{
		const char *         what;
		std::vector<uint8_t> file;
		const char *         text, *error;
	} cases[] = {
		{ "another bank", dck(0xff, { 0x02, 0, 0, 0, 0, 0, 0, 0 }), "Cart type not supported\n",
		  "Cart type not supported: bank 255 (only the DOCK bank, 0)" },
		{ "a byte too many", long_by_one, "File corrupted\n",
		  "File corrupted: 16394 bytes where the header's chunks take 16393" },
		{ "random bytes", random, "File corrupted\n", "File corrupted: 40000 bytes where the header's chunks take " },
		{ "too long for any", std::vector<uint8_t>(9 + 9 * 0x2000), "File corrupted\n",
		  "File corrupted: 73737 bytes, more than a DCK holds" },
		// truncated files
		{ "empty", {}, "Bad file size\n", "Bad file size: 0 bytes, shorter than the 9-byte DCK header" },
		{ "half a header", { 0, 2, 2, 0 }, "Bad file size\n", "Bad file size: 4 bytes, shorter than the 9-byte DCK header" },
		{ "header only", { 0, 2, 0, 0, 0, 0, 0, 0, 0 }, "File corrupted\n",
		  "File corrupted: 9 bytes where the header's chunks take 8201" },
		{ "a chunk and a bit", cut, "File corrupted\n", "File corrupted: 8301 bytes where the header's chunks take 16393" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(load(c.file), 1);
		EXPECT_EQ(std::string(image_error(cart())).find(c.error), 0u) << image_error(cart());
		EXPECT_NE(m.log().find(c.text), std::string::npos) << m.log();
		EXPECT_EQ(m.log().find("DOCK cart"), std::string::npos) << m.log();
		EXPECT_EQ(timex_cart_type, TIMEX_CART_NONE);
		map_dock(0x01);
		EXPECT_EQ(m.peek(0x0000), uint8_t(m.program()->unmap)) << "nothing mapped";
	}
}

// A second cartridge loaded over the first replaces it; an unload empties
// the dock.
TEST_F(TimexDock, SecondLoadReplacesTheFirst)
{
	ASSERT_EQ(load(dck(0, { 0x02, 0, 0, 0, 0, 0, 0, 0 }), "a.dck"), 0);
	ASSERT_EQ(timex_cart_load_data(dck(0, { 0, 0x02, 0, 0, 0, 0, 0, 0 }).data(), 9 + 0x2000), 0);
	map_dock(0x03);
	EXPECT_EQ(m.peek(0x0000), 0xff);
	EXPECT_EQ(m.peek(0x2000), 0x11);
	ASSERT_EQ(load(dck(0, { 0x01, 0, 0, 0, 0, 0, 0, 0 }), "b.dck"), 0);
	map_dock(0x01);
	EXPECT_EQ(m.peek(0x0000), 0x00);
	image_unload(cart());
	EXPECT_EQ(timex_cart_data, nullptr);
	EXPECT_EQ(timex_cart_type, TIMEX_CART_NONE);
	EXPECT_EQ(timex_cart_chunks, 0);
}

// A machine started with a cartridge saves its RAM chunks; after the
// cartridge is swapped on the running machine (as the file manager does,
// with the program allocating meanwhile), a save and a load keep the second
// cartridge's chunks and touch no other memory.
TEST(TimexDockState, SecondCartridgesRamChunksComeBackFromAState)
{
	spectrum_machine::setup how;
	const std::vector<uint8_t> first = dck(0, { 0, 0, 0x03, 0, 0, 0, 0, 0 });
	how.media.push_back({ "cartridge", "first.dck", std::string(first.begin(), first.end()) });
	spectrum_machine m("ts2068", how);
	ASSERT_EQ(timex_cart_chunks, 0x04) << m.log();

	running_device *cart = machine_find_device(m, "cart");
	image_unload(cart);
	const std::vector<uint8_t> other(TIMEX_CART_SIZE, 0xee);
	const std::vector<uint8_t> second = dck(0, { 0, 0, 0, 0x01, 0x03, 0, 0, 0 });
	write_bytes(m.path("second.dck"), second);
	ASSERT_EQ(image_load(cart, m.path("second.dck").c_str(), 0, 0, nullptr), 0) << m.log();
	ASSERT_EQ(timex_cart_chunks, 0x18);
	m.out(0x00ff, 0x00);
	m.out(0x00f4, 0x18);
	address_space *program = m.program();
	memory_write_byte_8le(program, 0x6000, 0x5a);
	memory_write_byte_8le(program, 0x9fff, 0xa5);
	ASSERT_TRUE(save_state(m, "dock.sta"));
	memory_write_byte_8le(program, 0x6000, 0x00);
	memory_write_byte_8le(program, 0x9fff, 0x00);
	ASSERT_TRUE(load_state(m, "dock.sta"));
	EXPECT_EQ(m.peek(0x6000), 0x5a);
	EXPECT_EQ(m.peek(0x9fff), 0xa5);
	EXPECT_EQ(m.peek(0x8000), 0x14) << "the stored chunk";
	EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](uint8_t b) { return b == 0xee; }));
}

} // namespace
