// The text ring: line ends, the 250-character cut, wrapping at a space,
// carriage returns, dropped lines and their sequence numbers, and rings too
// small for what is printed.
#include "emu/debug/textbuf.h"
#include "seam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The ring's blocks, counted, so a test can see that printing takes none.
std::atomic<uint64_t> ring_blocks{ 0 };
void *counted_block(size_t size)
{
	ring_blocks.fetch_add(1, std::memory_order_relaxed);
	return std::malloc(size);
}

struct ring_holder
{
	text_ring *ring;
	ring_holder(int bytes, int lines) : ring(text_ring_alloc(bytes, lines)) {}
	~ring_holder() { text_ring_free(ring); }
	operator text_ring *() const { return ring; }

	std::vector<std::string> lines() const
	{
		std::vector<std::string> result;
		for (int i = 0; i < text_ring_line_count(ring); i++)
		{
			const char *line = text_ring_line_by_seqnum(ring, text_ring_seqnum_of_index(ring, i));
			result.push_back(line != nullptr ? line : "<null>");
		}
		return result;
	}
};

using lines = std::vector<std::string>;

TEST(textbuf, NewRingHoldsOneEmptyLine)
{
	ring_holder ring(4096, 16);
	ASSERT_NE(nullptr, ring.ring);
	EXPECT_EQ(1, text_ring_line_count(ring));
	EXPECT_EQ(0, text_ring_widest(ring));
	EXPECT_EQ(0u, text_ring_seqnum_of_index(ring, 0));
	EXPECT_STREQ("", text_ring_line_by_seqnum(ring, 0));
	EXPECT_EQ(nullptr, text_ring_line_by_seqnum(ring, 1));
	EXPECT_EQ(nullptr, text_ring_alloc(251, 16));
	EXPECT_EQ(nullptr, text_ring_alloc(4096, 1));
}

TEST(textbuf, LinesOfPrintedTexts)
{
	const std::string a250(250, 'a'), b50(50, 'b');
	// clang-format off
	const struct { const char *name; std::vector<std::string> prints; lines expect; int widest; } cases[] = {
		{ "unfinished", { "abc" }, { "abc" }, 0 },
		{ "line end", { "abc\n" }, { "abc", "" }, 3 },
		{ "two prints, one line", { "ab", "c\nd" }, { "abc", "d" }, 3 },
		{ "empty lines", { "\n\n" }, { "", "", "" }, 0 },
		{ "300 characters", { a250 + b50 }, { a250, b50 }, 250 },
		{ "carriage return", { "abc\rxy" }, { "xy" }, 0 },
		{ "return after a line end", { "abc\ndef\rg\n" }, { "abc", "g", "" }, 3 },
		{ "return in a later print", { "abcdef", "\rxy" }, { "xy" }, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		ring_holder ring(4096, 16);
		for (const std::string &text : c.prints)
			text_ring_print(ring, text.c_str());
		EXPECT_EQ(c.expect, ring.lines());
		EXPECT_EQ(c.widest, text_ring_widest(ring));
	}
}

TEST(textbuf, WrappedPrintBreaksAfterTheLastSpace)
{
	// words of 9 letters and a space: the space before column 80 is at 79
	std::string words;
	for (int i = 0; i < 12; i++)
		words += std::string(9, char('a' + i)) + " ";
	ring_holder ring(4096, 16);
	text_ring_print_wrapped(ring, (words + "\n").c_str(), 80);
	const lines got = ring.lines();
	ASSERT_EQ(3u, got.size());
	EXPECT_EQ(words.substr(0, 79), got[0]);   // the space itself is dropped
	EXPECT_EQ(words.substr(80), got[1]);   // ended by the line feed, not wrapped
	EXPECT_EQ("", got[2]);
	EXPECT_EQ(79, text_ring_widest(ring));

	// a space mid-word: the characters after it start the next line
	ring_holder mid(4096, 16);
	const std::string text = std::string(70, 'x') + " " + std::string(20, 'y');
	text_ring_print_wrapped(mid, text.c_str(), 80);
	EXPECT_EQ((lines{ std::string(70, 'x'), std::string(20, 'y') }), mid.lines());

	// no space at all breaks hard at column 80; a leading space does not count
	ring_holder hard(4096, 16);
	text_ring_print_wrapped(hard, (" " + std::string(99, 'z')).c_str(), 80);
	EXPECT_EQ((lines{ " " + std::string(79, 'z'), std::string(20, 'z') }), hard.lines());
}

TEST(textbuf, DroppedLinesAdvanceTheFirstSequenceNumber)
{
	ring_holder ring(4096, 4);
	for (int i = 0; i < 6; i++)
		text_ring_print(ring, (std::to_string(i) + "\n").c_str());
	// 6 lines and the current one in a ring of 4: three dropped
	EXPECT_EQ(3u, ring.ring->first_seqnum);
	EXPECT_EQ(nullptr, text_ring_line_by_seqnum(ring, 2));
	EXPECT_STREQ("3", text_ring_line_by_seqnum(ring, 3));
	EXPECT_EQ((lines{ "3", "4", "5", "" }), ring.lines());
	EXPECT_EQ(nullptr, text_ring_line_by_seqnum(ring, 7));

	// the character ring: room for the text and a line is made first
	ring_holder small(600, 100);
	for (int i = 0; i < 3; i++)
		text_ring_print(small, (std::string(100, char('a' + i)) + "\n").c_str());
	EXPECT_EQ(0u, small.ring->first_seqnum);
	text_ring_print(small, (std::string(100, 'd') + "\n").c_str());
	EXPECT_EQ(1u, small.ring->first_seqnum);
	EXPECT_EQ((lines{ std::string(100, 'b'), std::string(100, 'c'), std::string(100, 'd'), "" }), small.lines());
}

// Long and mixed output through small rings: every line held reads back as
// printed, nothing is allocated, and lines never start in the ring's tail.
TEST(textbuf, SmallRingsStayConsistent)
{
	scoped_seam<text_ring_alloc_hook, counted_block> seam;   // the ring is made through it
	ring_holder ring(700, 8);
	const uint64_t before = ring_blocks.load();
	for (int i = 0; i < 400; i++)
	{
		const int length = (i * 37) % 230;
		const std::string line = std::string(size_t(length), char('a' + i % 26));
		if (i % 7 == 3)
			text_ring_print_wrapped(ring, (line + " tail words here\n").c_str(), 40);
		else
			text_ring_print(ring, (line + "\n").c_str());
	}
	// one text longer than the whole ring
	text_ring_print(ring, std::string(3010, 'q').c_str());
	EXPECT_EQ(before, ring_blocks.load());

	for (int i = 0; i < text_ring_line_count(ring); i++)
	{
		const char *line = text_ring_line_by_seqnum(ring, text_ring_seqnum_of_index(ring, i));
		ASSERT_NE(nullptr, line);
		const std::string text = line;
		EXPECT_LE(text.size(), 250u);
		EXPECT_EQ(std::string::npos, text.find_first_not_of('q')) << text;
		EXPECT_LT(ring.ring->line_starts[(ring.ring->line_first + i) % ring.ring->line_size] + 251, 700);
	}
	// the last line holds what is left of the 3010 characters
	EXPECT_EQ(std::string(10, 'q'),
	          text_ring_line_by_seqnum(ring, text_ring_seqnum_of_index(ring, text_ring_line_count(ring) - 1)));
}

TEST(textbuf, WrapAtTheEndOfTheCharacterRing)
{
	// texts of 60 with a space at 50, wrapped at 55, until the ring comes
	// round; each shift moves where a broken line meets the ring's end
	const std::string text = std::string(50, 'w') + " " + std::string(9, 'v');
	for (int shift = 0; shift < 60; shift++)
	{
		SCOPED_TRACE(shift);
		ring_holder ring(600, 64);
		text_ring_print(ring, std::string(size_t(shift), 'w').c_str());
		for (int i = 0; i < 30; i++)
			text_ring_print_wrapped(ring, text.c_str(), 55);
		const lines got = ring.lines();
		ASSERT_GE(got.size(), 3u);
		// only the v's and w's printed show, never a stale byte
		for (size_t i = 0; i + 1 < got.size(); i++)
		{
			EXPECT_EQ(std::string::npos, got[i].find_first_not_of("vw")) << got[i];
			EXPECT_LE(got[i].size(), 55u);
		}
		for (int i = 0; i < text_ring_line_count(ring); i++)
			EXPECT_LT(ring.ring->line_starts[(ring.ring->line_first + i) % 64] + 251, 600);
	}
}

} // namespace
