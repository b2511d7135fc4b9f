// Tests for the Huffman coder.
#include "lib/util/huffman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

struct context_deleter
{
	void operator()(huffman_context *ctx) const { huffman_free_context(ctx); }
};
using context_ptr = std::unique_ptr<huffman_context, context_deleter>;

context_ptr make_context(int maxbits)
{
	huffman_context *ctx = nullptr;
	EXPECT_EQ(huffman_create_context(&ctx, maxbits), HUFFERR_NONE);
	return context_ptr(ctx);
}

// Packs fields of one width, most significant bit first.
std::vector<uint8_t> pack_fields(const std::vector<uint32_t> &fields, int width)
{
	// Fields {1, 0, 15} of width 4 become the bits 0001 0000 1111 and so the bytes 0x10 0xF0: a
	// partial last byte is padded with zero bits on the right.
	std::vector<uint8_t> out;
	uint32_t accum = 0;
	int bits = 0;
	for (uint32_t field : fields)
		for (int b = width - 1; b >= 0; b--)
		{
			accum = (accum << 1) | ((field >> b) & 1);
			if (++bits == 8)
			{
				out.push_back(uint8_t(accum));
				accum = 0;
				bits = 0;
			}
		}
	if (bits != 0)
		out.push_back(uint8_t(accum << (8 - bits)));
	return out;
}

// The delta-RLE codes emitted for one row, as counted by the tree computation.
std::map<int, uint32_t> deltarle_codes(const std::vector<uint8_t> &row)
{
	context_ptr ctx = make_context(16);
	EXPECT_EQ(huffman_deltarle_compute_tree(ctx.get(), row.data(), uint32_t(row.size()), 1, uint32_t(row.size()), 0), HUFFERR_NONE);
	std::map<int, uint32_t> codes;
	for (int code = 0; code < HUFFMAN_DELTARLE_CODES; code++)
		if (ctx->datahisto[code] != 0)
			codes[code] = ctx->datahisto[code];
	return codes;
}

std::vector<uint8_t> row_of(std::initializer_list<std::pair<uint8_t, int>> runs)
{
	std::vector<uint8_t> row;
	for (auto [value, count] : runs)
		row.insert(row.end(), count, value);
	return row;
}

// A 16-bit Y/C test image: gradients, noise and flat bars.
std::vector<uint8_t> make_video(uint32_t width, uint32_t height, uint32_t seed)
{
	std::mt19937 rng(seed);
	std::vector<uint8_t> data(width * height * 2);
	for (uint32_t y = 0; y < height; y++)
		for (uint32_t x = 0; x < width; x++)
		{
			uint8_t *pix = &data[(y * width + x) * 2];
			// The three bands exercise different codes: small steady deltas, values spread over
			// the whole byte range, and bars 32 pixels wide that turn into runs once the byte
			// positions are coded separately.
			if (y < height / 3)
			{
				pix[0] = uint8_t(x * 255 / width);
				pix[1] = uint8_t(128 + (x & 1 ? 40 : -40) + y);
			}
			else if (y < 2 * height / 3)
			{
				pix[0] = uint8_t(rng());
				pix[1] = uint8_t(rng());
			}
			else
			{
				pix[0] = uint8_t((x / 32) * 30);
				pix[1] = (x & 1) ? 0x80 : uint8_t(x / 32 * 20);
			}
		}
	return data;
}

TEST(Huffman, CreateContextLimits)
{
	// A non-null start value shows that a refused request clears the pointer. 24 bits is the
	// largest limit accepted.
	huffman_context *ctx = reinterpret_cast<huffman_context *>(1);
	EXPECT_EQ(huffman_create_context(&ctx, 25), HUFFERR_TOO_MANY_BITS);
	EXPECT_EQ(ctx, nullptr);
	ASSERT_EQ(huffman_create_context(&ctx, 24), HUFFERR_NONE);
	EXPECT_EQ(ctx->maxbits, 24);
	EXPECT_EQ(ctx->lookupdirty, 1);
	huffman_free_context(ctx);
}

TEST(Huffman, SingleValueGetsOneBitCode)
{
	context_ptr ctx = make_context(16);
	std::vector<uint8_t> data(50, 0x42);
	ASSERT_EQ(huffman_compute_tree(ctx.get(), data.data(), 50, 1, 50, 0), HUFFERR_NONE);
	// A lone symbol still gets a one-bit code; with zero bits the data would leave no trace in the
	// stream. The 50 codes fill 50 bits, rounded up to 7 bytes. A numbits of 0 marks a value
	// without a code.
	EXPECT_EQ(ctx->huffnode[0x42].numbits, 1);
	for (int code = 0; code < HUFFMAN_CODES; code++)
	{
		EXPECT_EQ(ctx->huffnode[code].numbits, code == 0x42 ? 1 : 0) << code;
	}

	uint8_t coded[16];
	uint32_t codedlen = 0;
	ASSERT_EQ(huffman_encode_data(ctx.get(), data.data(), 50, 1, 50, 0, coded, sizeof(coded), &codedlen), HUFFERR_NONE);
	EXPECT_EQ(codedlen, 7u);

	std::vector<uint8_t> out(50, 0);
	uint32_t consumed = 0;
	ASSERT_EQ(huffman_decode_data(ctx.get(), coded, codedlen, out.data(), 50, 1, 50, 0, &consumed), HUFFERR_NONE);
	EXPECT_EQ(consumed, codedlen);
	EXPECT_EQ(out, data);
}

TEST(Huffman, ExportOfEmptyTree)
{
	context_ptr ctx = make_context(16);
	uint8_t tree[32];
	std::memset(tree, 0xee, sizeof(tree));
	uint32_t length = 0;
	ASSERT_EQ(huffman_export_tree(ctx.get(), tree, sizeof(tree), &length), HUFFERR_NONE);
	ASSERT_EQ(length, 15u);

	std::vector<uint32_t> fields;
	// A run of equal lengths is written as 1, the length and the run size minus 3. With 5-bit
	// fields a group covers up to 34 codes: 7 * 34 = 238, and the last group adds 18 to reach 256.
	// Eight groups of 15 bits take 120 bits, or 15 bytes.
	for (int i = 0; i < 7; i++)
		fields.insert(fields.end(), { 1, 0, 31 });
	fields.insert(fields.end(), { 1, 0, 15 });
	EXPECT_EQ(std::vector<uint8_t>(tree, tree + 15), pack_fields(fields, 5));
	EXPECT_EQ(tree[15], 0xee);

	uint32_t consumed = 0;
	EXPECT_EQ(huffman_import_tree(ctx.get(), tree, length, &consumed), HUFFERR_NONE);
	EXPECT_EQ(consumed, 15u);
}

TEST(Huffman, ExportImportRoundTripOfLengths)
{
	// one code of length 1 is written as 1, 1; runs group; a lone 7 stands alone
	for (int maxbits : { 7, 12, 20 })
	{
		context_ptr src = make_context(maxbits);
		std::vector<uint8_t> data;
		// The tree is built from deltas, not from these values: a step to the next value is 1,
		// short repeats are 0, and the 399 repeats of value 3 split into 256 + 128 + 15. That
		// leaves five codes in use, of very uneven frequency, among long stretches of unused ones.
		for (int v = 0; v < 40; v++)
			data.insert(data.end(), (v == 3) ? 400 : 5 + (v & 3), uint8_t(v));
		ASSERT_EQ(huffman_deltarle_compute_tree(src.get(), data.data(), uint32_t(data.size()), 1, uint32_t(data.size()), 0), HUFFERR_NONE);

		uint8_t tree[512];
		uint32_t length = 0;
		ASSERT_EQ(huffman_deltarle_export_tree(src.get(), tree, sizeof(tree), &length), HUFFERR_NONE);
		uint32_t tooshort = 0;
		// Even when the buffer is one byte short, the full size is reported, so a caller can retry
		// with enough room.
		EXPECT_EQ(huffman_deltarle_export_tree(src.get(), tree, length - 1, &tooshort), HUFFERR_OUTPUT_BUFFER_TOO_SMALL);
		EXPECT_EQ(tooshort, length);

		context_ptr dst = make_context(maxbits);
		uint32_t consumed = 0;
		ASSERT_EQ(huffman_deltarle_import_tree(dst.get(), tree, length, &consumed), HUFFERR_NONE);
		EXPECT_EQ(consumed, length);
		for (int code = 0; code < HUFFMAN_DELTARLE_CODES; code++)
		{
			ASSERT_EQ(dst->huffnode[code].numbits, src->huffnode[code].numbits) << maxbits << " " << code;
			ASSERT_LE(src->huffnode[code].numbits, maxbits);
			// Export carries only lengths and import derives the code bits from them, so bits are
			// compared just where a code exists.
			if (src->huffnode[code].numbits != 0)
			{
				ASSERT_EQ(dst->huffnode[code].bits, src->huffnode[code].bits);
			}
		}
	}
}

TEST(Huffman, DeltaRleCodeSelection)
{
	struct rle_case
	{
		const char *name;
		std::vector<uint8_t> row;
		std::map<int, uint32_t> codes;
	};
	// Codes 0 to 255 are byte deltas modulo 256; 256 to 263 stand for 8 to 15 repeats, 264 to 270
	// for 16, 32 and so on to 1024, and 271 for 2048 or for the rest of the row. Fewer than 8
	// repeats stay single zero deltas, even at the end. So a step from 9 to 7 is 254, and 40
	// repeats are 265 and 256, that is 32 + 8.
	const rle_case cases[] =
	{
		// first byte is a delta against 0, the run to the end of the row is 271
		{ "run to end", row_of({ { 9, 100 } }), { { 9, 1 }, { 271, 1 } } },
		{ "40 then other", row_of({ { 9, 41 }, { 12, 1 } }), { { 9, 1 }, { 265, 1 }, { 256, 1 }, { 3, 1 } } },
		{ "short run", row_of({ { 9, 3 }, { 7, 1 } }), { { 9, 1 }, { 0, 2 }, { 254, 1 } } },
		{ "8 to end", row_of({ { 9, 9 } }), { { 9, 1 }, { 271, 1 } } },
		{ "7 to end", row_of({ { 9, 8 } }), { { 9, 1 }, { 0, 7 } } },
		{ "15 then other", row_of({ { 9, 16 }, { 1, 1 } }), { { 9, 1 }, { 263, 1 }, { 248, 1 } } },
		// 3000 = 2048 + 512 + 256 + 128 + 32 + 16 + 8
		{ "long run", row_of({ { 9, 3001 }, { 10, 1 } }),
			{ { 9, 1 }, { 271, 1 }, { 269, 1 }, { 268, 1 }, { 267, 1 }, { 265, 1 }, { 264, 1 }, { 256, 1 }, { 1, 1 } } },
		{ "1024", row_of({ { 9, 1025 }, { 10, 1 } }), { { 9, 1 }, { 270, 1 }, { 1, 1 } } },
	};
	for (const rle_case &c : cases)
		EXPECT_EQ(deltarle_codes(c.row), c.codes) << c.name;
}

TEST(Huffman, DeltaRleRunsAreResetPerRowButPreviousByteCarries)
{
	// the previous byte carries into row 2, so all of row 2 is one run; the
	// run of row 1 does not spill into it
	std::vector<uint8_t> grid = row_of({ { 5, 20 }, { 5, 20 } });
	context_ptr ctx = make_context(16);
	// Row 1 is the delta 5 and a run of 19, row 2 a run of 20, and both runs use code 271 because
	// they reach the row's end. Restarting from a previous byte of 0 would count a second 5.
	ASSERT_EQ(huffman_deltarle_compute_tree(ctx.get(), grid.data(), 20, 2, 20, 0), HUFFERR_NONE);
	EXPECT_EQ(ctx->datahisto[5], 1u);
	EXPECT_EQ(ctx->datahisto[271], 2u);
	EXPECT_EQ(ctx->datahisto[0], 0u);
}

TEST(Huffman, EncodeIntoShortBufferReportsFullLength)
{
	context_ptr ctx = make_context(16);
	std::vector<uint8_t> data = make_video(64, 8, 1);
	ASSERT_EQ(huffman_compute_tree(ctx.get(), data.data(), uint32_t(data.size()), 1, uint32_t(data.size()), 0), HUFFERR_NONE);

	std::vector<uint8_t> full(data.size() * 2);
	uint32_t needed = 0;
	ASSERT_EQ(huffman_encode_data(ctx.get(), data.data(), uint32_t(data.size()), 1, uint32_t(data.size()), 0, full.data(), uint32_t(full.size()), &needed), HUFFERR_NONE);

	std::vector<uint8_t> shortbuf(needed, 0xee);
	uint32_t reported = 0;
	// With half the room, encoding keeps counting but stops storing: the length is exact, the
	// stored half equals the full output, and the byte at the limit is untouched.
	EXPECT_EQ(huffman_encode_data(ctx.get(), data.data(), uint32_t(data.size()), 1, uint32_t(data.size()), 0, shortbuf.data(), needed / 2, &reported), HUFFERR_OUTPUT_BUFFER_TOO_SMALL);
	EXPECT_EQ(reported, needed);
	EXPECT_TRUE(std::equal(shortbuf.begin(), shortbuf.begin() + needed / 2, full.begin()));
	EXPECT_EQ(shortbuf[needed / 2], 0xee);
}

TEST(Huffman, EncodingASymbolWithoutCodeFails)
{
	context_ptr ctx = make_context(16);
	const uint8_t tree_data[] = { 1, 2, 3 };
	const uint8_t other[] = { 1, 4 };
	ASSERT_EQ(huffman_compute_tree(ctx.get(), tree_data, 3, 1, 3, 0), HUFFERR_NONE);
	uint8_t out[8];
	uint32_t len;
	// Value 4 was not in the data the tree was built from. The buffer is ample, so space is not
	// the cause.
	EXPECT_EQ(huffman_encode_data(ctx.get(), other, 2, 1, 2, 0, out, sizeof(out), &len), HUFFERR_INVALID_DATA);
}

TEST(Huffman, LengthLimitingKeepsCodesWithinMaximum)
{
	// Fibonacci frequencies want codes as long as the alphabet
	std::vector<uint8_t> data;
	uint32_t a = 1, b = 1;
	// With counts 1, 1, 2, 3, 5 and so on, merging the two rarest builds a chain that reaches 21
	// levels for 22 values, so the limits 5, 8 and 12 all force shortening.
	for (int v = 0; v < 22; v++)
	{
		data.insert(data.end(), a, uint8_t(v));
		const uint32_t next = a + b;
		a = b;
		b = next;
	}
	for (int maxbits : { 5, 8, 12 })
	{
		context_ptr ctx = make_context(maxbits);
		ASSERT_EQ(huffman_compute_tree(ctx.get(), data.data(), uint32_t(data.size()), 1, uint32_t(data.size()), 0), HUFFERR_NONE);
		int longest = 0;
		for (const huffman_node &node : ctx->huffnode)
			longest = std::max<int>(longest, node.numbits);
		EXPECT_LE(longest, maxbits);

		std::vector<uint8_t> coded(data.size() * 2), out(data.size());
		uint32_t codedlen = 0, consumed = 0;
		ASSERT_EQ(huffman_encode_data(ctx.get(), data.data(), uint32_t(data.size()), 1, uint32_t(data.size()), 0, coded.data(), uint32_t(coded.size()), &codedlen), HUFFERR_NONE);
		ASSERT_EQ(huffman_decode_data(ctx.get(), coded.data(), codedlen, out.data(), uint32_t(out.size()), 1, uint32_t(out.size()), 0, &consumed), HUFFERR_NONE);
		EXPECT_EQ(consumed, codedlen);
		EXPECT_EQ(out, data);
	}

	// 22 codes cannot fit in 4 bits
	context_ptr tiny = make_context(4);
	EXPECT_EQ(huffman_compute_tree(tiny.get(), data.data(), uint32_t(data.size()), 1, uint32_t(data.size()), 0), HUFFERR_INTERNAL_INCONSISTENCY);
}

TEST(Huffman, PlainInterleavedRoundTripWithSwizzle)
{
	// 16-bit samples of two channels stored little-endian, coded high byte first
	std::mt19937 rng(7);
	const uint32_t samples = 700, rows = 2;
	std::vector<uint8_t> data(samples * 2 * rows);
	for (uint32_t i = 0; i < samples * rows; i++)
	{
		const uint16_t value = uint16_t((i % 50) * 300 + (rng() & 0x3f));
		data[i * 2] = uint8_t(value);
		data[i * 2 + 1] = uint8_t(value >> 8);
	}

	context_ptr hi = make_context(16), lo = make_context(16);
	// The swizzle of 1 flips the lowest bit of the byte index, so position 0 reads the high byte
	// at index 1. That is why the high-byte context comes first.
	huffman_context *ctxs[2] = { hi.get(), lo.get() };
	ASSERT_EQ(huffman_compute_tree_interleaved(2, ctxs, data.data(), samples * 2, rows, samples * 2, 1), HUFFERR_NONE);

	std::vector<uint8_t> coded(data.size() + 64), out(data.size(), 0);
	uint32_t codedlen = 0, consumed = 0;
	ASSERT_EQ(huffman_encode_data_interleaved(2, ctxs, data.data(), samples * 2, rows, samples * 2, 1, coded.data(), uint32_t(coded.size()), &codedlen), HUFFERR_NONE);
	ASSERT_EQ(huffman_decode_data_interleaved(2, ctxs, coded.data(), codedlen, out.data(), samples * 2, rows, samples * 2, 1, &consumed), HUFFERR_NONE);
	EXPECT_EQ(consumed, codedlen);
	EXPECT_EQ(out, data);
	EXPECT_LT(codedlen, data.size());
}

TEST(Huffman, DeltaRleVideoPatternRoundTrip)
{
	// widths that are a multiple of 4 take the A, B, A, C decoder; 4k+2 the general one
	for (uint32_t width : { 320u, 322u })
	{
		// Six padding bytes per row make stride and row width differ, so a mix-up of the two
		// breaks the comparison, which covers only the pixel bytes.
		const uint32_t height = 48, stride = width * 2 + 6;
		const std::vector<uint8_t> pixels = make_video(width, height, width);
		std::vector<uint8_t> data(stride * height, 0);
		for (uint32_t y = 0; y < height; y++)
			std::memcpy(&data[y * stride], &pixels[y * width * 2], width * 2);

		context_ptr y = make_context(16), cb = make_context(16), cr = make_context(16);
		// Byte positions cycle through Y, Cb, Y, Cr, and both Y slots name the same context, so
		// one histogram and one tree cover both.
		huffman_context *ctxs[4] = { y.get(), cb.get(), y.get(), cr.get() };
		ASSERT_EQ(huffman_deltarle_compute_tree_interleaved(4, ctxs, data.data(), width * 2, height, stride, 0), HUFFERR_NONE);

		std::vector<uint8_t> coded(data.size()), out(data.size(), 0);
		uint32_t codedlen = 0, consumed = 0;
		ASSERT_EQ(huffman_deltarle_encode_data_interleaved(4, ctxs, data.data(), width * 2, height, stride, 0, coded.data(), uint32_t(coded.size()), &codedlen), HUFFERR_NONE);
		ASSERT_EQ(huffman_deltarle_decode_data_interleaved(4, ctxs, coded.data(), codedlen, out.data(), width * 2, height, stride, 0, &consumed), HUFFERR_NONE);
		EXPECT_EQ(consumed, codedlen) << width;
		for (uint32_t row = 0; row < height; row++)
			ASSERT_EQ(std::memcmp(&out[row * stride], &data[row * stride], width * 2), 0) << width << " row " << row;

		// truncated input runs the reader past its end
		EXPECT_EQ(huffman_deltarle_decode_data_interleaved(4, ctxs, coded.data(), codedlen / 2, out.data(), width * 2, height, stride, 0, &consumed), HUFFERR_INPUT_BUFFER_TOO_SMALL);
	}
}

TEST(Huffman, MalformedTreesAreRejected)
{
	struct tree_case
	{
		const char *name;
		std::vector<uint32_t> lengths;     // lengths of the first codes, the rest 0
		huffman_error expected;
	};
	// A code of n bits uses 1/2^n of the code space, and the shares must add up to 1: 1/2 + 1/4 +
	// 1/4 fits, 1/2 + 1/4 leaves a gap, and six times 1/4 is too much. The exception is a lone
	// 1-bit code, as a single-symbol tree has. Length 9 exceeds the 8-bit maximum.
	const tree_case cases[] =
	{
		{ "complete", { 1, 2, 2 }, HUFFERR_NONE },
		{ "lone 1-bit code", { 1 }, HUFFERR_NONE },
		{ "unpaired", { 1, 2 }, HUFFERR_INTERNAL_INCONSISTENCY },
		{ "oversubscribed", { 2, 2, 2, 2, 2, 2 }, HUFFERR_INTERNAL_INCONSISTENCY },
		{ "three 1-bit codes", { 1, 1, 1 }, HUFFERR_INTERNAL_INCONSISTENCY },
		{ "above maximum", { 9, 9 }, HUFFERR_INTERNAL_INCONSISTENCY },
	};
	for (const tree_case &c : cases)
	{
		context_ptr src = make_context(8);
		// Lengths are set directly in the nodes because computing a tree would not yield invalid
		// ones; export writes them as they stand.
		for (size_t i = 0; i < c.lengths.size(); i++)
			src->huffnode[i].numbits = uint8_t(c.lengths[i]);
		uint8_t tree[256];
		uint32_t length = 0;
		ASSERT_EQ(huffman_export_tree(src.get(), tree, sizeof(tree), &length), HUFFERR_NONE);
		context_ptr dst = make_context(8);
		EXPECT_EQ(huffman_import_tree(dst.get(), tree, length, &length), c.expected) << c.name;
	}

	// a run past the last code, with 4-bit fields: 15 groups of 18 zero lengths
	std::vector<uint32_t> fields;
	// 15 * 18 = 270 lengths for an alphabet of 256, so the last group overruns it.
	for (int i = 0; i < 15; i++)
		fields.insert(fields.end(), { 1, 0, 15 });
	const std::vector<uint8_t> overrun = pack_fields(fields, 4);
	context_ptr ctx = make_context(8);
	uint32_t consumed = 0;
	EXPECT_EQ(huffman_import_tree(ctx.get(), overrun.data(), uint32_t(overrun.size()), &consumed), HUFFERR_INVALID_DATA);

	// a tree cut short
	std::vector<uint8_t> cut = pack_fields({ 1, 0, 15 }, 4);
	// Twelve bits describe 18 codes and then the input ends, with 238 lengths still to come.
	EXPECT_EQ(huffman_import_tree(ctx.get(), cut.data(), uint32_t(cut.size()), &consumed), HUFFERR_INVALID_DATA);
}

TEST(Huffman, CorruptedStreamsStayInBounds)
{
	// a valid video stream (three trees, then data) with random bytes damaged:
	// whatever still imports must decode within its buffers
	const uint32_t width = 64, height = 16;
	// The width counts bytes here: 32 pixels of two bytes give a 64-byte row.
	const std::vector<uint8_t> data = make_video(width / 2, height, 3);
	context_ptr ctxs[3] = { make_context(16), make_context(16), make_context(16) };
	huffman_context *video[4] = { ctxs[0].get(), ctxs[1].get(), ctxs[0].get(), ctxs[2].get() };
	ASSERT_EQ(huffman_deltarle_compute_tree_interleaved(4, video, data.data(), width, height, width, 0), HUFFERR_NONE);

	std::vector<uint8_t> stream(4096);
	uint32_t used = 0, len = 0;
	for (auto &ctx : ctxs)
	{
		// The trees are stored back to back without a length, so the reader has to import them in
		// this order and step by the consumed count.
		ASSERT_EQ(huffman_deltarle_export_tree(ctx.get(), &stream[used], uint32_t(stream.size() - used), &len), HUFFERR_NONE);
		used += len;
	}
	ASSERT_EQ(huffman_deltarle_encode_data_interleaved(4, video, data.data(), width, height, width, 0, &stream[used], uint32_t(stream.size() - used), &len), HUFFERR_NONE);
	stream.resize(used + len);

	std::mt19937 rng(1234);
	// Sized to exactly one image, so there is no slack to hide a write past the end.
	std::vector<uint8_t> out(width * height);
	int decoded = 0;
	for (int iter = 0; iter < 400; iter++)
	{
		// The cut keeps between 1 byte and the whole stream, and the xor value below is never 0,
		// so a single hit always changes its byte.
		std::vector<uint8_t> damaged(stream.begin(), stream.begin() + 1 + rng() % stream.size());
		for (int hits = 1 + rng() % 3; hits > 0; hits--)
			damaged[rng() % damaged.size()] ^= uint8_t(1 + rng() % 255);

		context_ptr dst[3] = { make_context(16), make_context(16), make_context(16) };
		huffman_context *dvideo[4] = { dst[0].get(), dst[1].get(), dst[0].get(), dst[2].get() };
		uint32_t offset = 0;
		bool ok = true;
		for (auto &ctx : dst)
		{
			uint32_t consumed = 0;
			if (huffman_deltarle_import_tree(ctx.get(), &damaged[offset], uint32_t(damaged.size() - offset), &consumed) != HUFFERR_NONE)
			{
				ok = false;
				break;
			}
			offset += consumed;
		}
		if (!ok)
			continue;
		uint32_t consumed;
		const huffman_error err = huffman_deltarle_decode_data_interleaved(4, dvideo, &damaged[offset], uint32_t(damaged.size() - offset), out.data(), width, height, width, 0, &consumed);
		// Damaged codes may decode to wrong pixels, so the output is not compared; the only
		// failure allowed is running out of input.
		EXPECT_TRUE(err == HUFFERR_NONE || err == HUFFERR_INPUT_BUFFER_TOO_SMALL);
		decoded++;
	}
	// Unless some round gets past the imports, the loop would prove nothing about decoding.
	EXPECT_GT(decoded, 0);
}

} // anonymous namespace
