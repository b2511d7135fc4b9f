// MD5 and SHA-1 against the published test vectors, and piecewise feeding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/util/md5.h"
#include "lib/util/sha1.h"

namespace {

// Checks MD5 and SHA-1 digests against known vectors, then against themselves when the same data
// arrives in pieces of different sizes. The two piece helpers run a context through start, feed
// and finish and return the digest as lower-case hex, so the tests compare plain strings. MD5
// hands out its digest in the finish call; SHA-1 needs a separate read after finish.
std::string hex(const uint8_t *bytes, size_t n)
{
	static const char digits[] = "0123456789abcdef";
	std::string s;
	for (size_t i = 0; i < n; i++)
	{
		s += digits[bytes[i] >> 4];
		s += digits[bytes[i] & 15];
	}
	return s;
}

// Feeds the data in pieces of the given sizes, cycling, and returns the digest.
std::string md5_pieces(const std::string &data, const std::vector<size_t> &pieces)
{
	md5_context ctx;
	md5_start(&ctx);
	size_t pos = 0;
	// The last piece is cut to what is left: 10 bytes with sizes 3 and 4 go in as 3, 4, 3. Empty
	// data skips the loop, so finish follows start directly. At least one size must be non-zero,
	// or pos would stop advancing.
	for (size_t i = 0; pos < data.size(); i++)
	{
		size_t n = std::min(pieces[i % pieces.size()], data.size() - pos);
		md5_feed(&ctx, data.data() + pos, n);
		pos += n;
	}
	uint8_t digest[16];
	md5_finish(digest, &ctx);
	return hex(digest, 16);
}

// Splits like md5_pieces, but the SHA-1 feed takes the length before the data.
std::string sha1_pieces(const std::string &data, const std::vector<size_t> &pieces)
{
	sha1_context ctx;
	sha1_start(&ctx);
	size_t pos = 0;
	for (size_t i = 0; pos < data.size(); i++)
	{
		size_t n = std::min(pieces[i % pieces.size()], data.size() - pos);
		sha1_feed(&ctx, n, data.data() + pos);
		pos += n;
	}
	sha1_finish(&ctx);
	uint8_t digest[20];
	sha1_read_digest(&ctx, 20, digest);
	return hex(digest, 20);
}

// The largest size_t, so std::min picks the whole input and one feed call carries it.
const std::vector<size_t> at_once = { ~size_t(0) };

} // namespace

TEST(Md5, Rfc1321Vectors)
{
	static const struct { const char *text, *digest; } cases[] =
	{
		{ "", "d41d8cd98f00b204e9800998ecf8427e" },
		{ "a", "0cc175b9c0f1b6a831c399e269772661" },
		{ "abc", "900150983cd24fb0d6963f7d28e17f72" },
		{ "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
		{ "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
		{ "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
		{ "12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a" },
	};
	for (const auto &c : cases)
		EXPECT_EQ(md5_pieces(c.text, at_once), c.digest) << '"' << c.text << '"';
	// 244 pieces of 4096 bytes and a last one of 576.
	EXPECT_EQ(md5_pieces(std::string(1000000, 'a'), { 4096 }), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Sha1, Fips180Vectors)
{
	static const struct { const char *text, *digest; } cases[] =
	{
		{ "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
		{ "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
		{ "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
	};
	for (const auto &c : cases)
		EXPECT_EQ(sha1_pieces(c.text, at_once), c.digest) << '"' << c.text << '"';
	EXPECT_EQ(sha1_pieces(std::string(1000000, 'a'), { 4096 }), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(Digests, PiecewiseFeedingMatchesOneShot)
{
	// Lengths around the 56-byte padding limit and the 64-byte block.
	std::string data;
	// 131 is odd, so the bytes pass through all 256 values before repeating, and neighbouring
	// 64-byte blocks differ.
	for (int i = 0; i < 1000; i++)
		data += char((i * 131 + 7) & 0xff);
	static const std::vector<size_t> splits[] =
	{
		{ 1 }, { 63 }, { 64 }, { 65 }, { 55, 1 }, { 56, 8 }, { 0, 3, 128, 61 }, { 127, 129 },
	};
	for (size_t len : { 0, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000 })
	{
		std::string part = data.substr(0, len);
		std::string md5 = md5_pieces(part, at_once), sha1 = sha1_pieces(part, at_once);
		for (const auto &split : splits)
		{
			EXPECT_EQ(md5_pieces(part, split), md5) << "length " << len << ", first piece " << split[0];
			EXPECT_EQ(sha1_pieces(part, split), sha1) << "length " << len << ", first piece " << split[0];
		}
	}
}

TEST(Sha1, ReadDigestPrefix)
{
	sha1_context ctx;
	sha1_start(&ctx);
	sha1_feed(&ctx, 3, "abc");
	sha1_finish(&ctx);
	uint8_t digest[20];
	// The filler shows where the copy stops: the sixth byte must still be ee after a five-byte
	// read.
	memset(digest, 0xee, sizeof(digest));
	sha1_read_digest(&ctx, 5, digest);
	EXPECT_EQ(hex(digest, 6), "a9993e3647ee");
}
