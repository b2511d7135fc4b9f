// The "pmd" tape signal: its length, its cells and bytes, and the files it
// refuses.
#include "drux/formats/pmd85_cas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The bit of the cell at sample s: 1 for low then high, 0 for high then low.
int cell_at(const std::vector<int16_t> &tape, size_t s)
{
	const bool low_high = tape[s] == -32768 && tape[s + 2] == -32768 && tape[s + 3] == 32767 && tape[s + 5] == 32767;
	const bool high_low = tape[s] == 32767 && tape[s + 2] == 32767 && tape[s + 3] == -32768 && tape[s + 5] == -32768;
	EXPECT_TRUE(low_high || high_low) << "not a cell at " << s;
	return low_high ? 1 : 0;
}

// The byte whose 66 samples start at s, checking its framing.
int byte_at(const std::vector<int16_t> &tape, size_t s)
{
	EXPECT_EQ(cell_at(tape, s), 0) << "start bit at " << s;
	int value = 0;
	for (int i = 1; i <= 8; i++)
		value = value << 1 | cell_at(tape, s + 6 * size_t(i));
	EXPECT_EQ(cell_at(tape, s + 54), 1);
	EXPECT_EQ(cell_at(tape, s + 60), 1);
	return value;
}

std::vector<int16_t> render(const std::vector<uint8_t> &file)
{
	const int count = pmd85_cassette_calculate_size_in_samples(file.data(), int(file.size()));
	if (count < 0)
		return {};
	std::vector<int16_t> tape(static_cast<size_t>(count));
	EXPECT_EQ(pmd85_cassette_fill_wave(tape.data(), count, file.data()), count);
	return tape;
}

TEST(PmdTape, Lengths)
{
	const struct { int length, samples; } cases[] = {
		{ 63, 29358 }, { 64, 29424 }, { 1000, 91200 }, { 62, -1 }, { 1, -1 }, { 0, -1 }, { 0x7fffffff, -1 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(pmd85_cassette_calculate_size_in_samples(nullptr, c.length), c.samples) << c.length;
	// a sample count no file gives (shorter than leader, header and gap)
	std::vector<int16_t> buffer(29000);
	EXPECT_EQ(pmd85_cassette_fill_wave(buffer.data(), 29000, nullptr), -1);
}

// Leader of 1 cells, the 63 header bytes MSB first, the gap, the data.
TEST(PmdTape, Layout)
{
	std::vector<uint8_t> file(66);
	for (size_t i = 0; i < file.size(); i++)
		file[i] = uint8_t(i * 29 + 0x81);
	const std::vector<int16_t> tape = render(file);
	ASSERT_EQ(tape.size(), 66u * 66u + 25200u);
	for (size_t s = 0; s < 21600; s += 6)
		ASSERT_EQ(cell_at(tape, s), 1) << s;
	for (size_t i = 0; i < 63; i++)
		EXPECT_EQ(byte_at(tape, 21600 + 66 * i), file[i]) << i;
	const size_t gap = 21600 + 66 * 63;
	for (size_t s = gap; s < gap + 3600; s += 6)
		ASSERT_EQ(cell_at(tape, s), 1) << s;
	for (size_t i = 63; i < 66; i++)
		EXPECT_EQ(byte_at(tape, gap + 3600 + 66 * (i - 63)), file[i]) << i;

	// exactly the header: leader, header, gap and nothing else
	file.resize(63);
	EXPECT_EQ(render(file).size(), 29358u);
}

} // namespace
