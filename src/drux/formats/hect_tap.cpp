// hect_tap.cpp - the Hector tape formats.
#include "drux/formats/hect_tap.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

namespace {

// Checks a Hector tape file whole and renders it as one wave. Each file kind is a hect_kind
// record, and identify and load both read and check the file through hect_read, sharing nothing
// between the two calls. Load then brings the bytes into k7 block form, has hect_k7_wave draw them
// as samples and puts the result on the cassette in one piece. The check has to come before the
// block and wave steps, which trust the lengths in the file.
const cassette_fill_wave_args hect_args = { nullptr, 0, 0, nullptr, HECT_TAP_RATE, 0, 0 };

typedef const char *(*hect_check)(const uint8_t *, size_t);

// The file's bytes when they pass the check; logs why not.
bool hect_read(cassette_image *cassette, const char *name, size_t limit, hect_check check, std::vector<uint8_t> *bytes)
{
	const uint64_t size = cassette_image_size(cassette);
	// The bound is tested before the buffer is sized, so an oversized file is refused without
	// being read into memory.
	if (size > limit)
	{
		logerror("%s tape: %llu bytes, more than a Hector can load\n", name, static_cast<unsigned long long>(size));
		return false;
	}
	bytes->resize(size_t(size));
	if (size != 0)
		cassette_image_read(cassette, bytes->data(), 0, bytes->size());
	const char *why = check(bytes->data(), bytes->size());
	if (*why != 0)
	{
		logerror("%s tape: %s\n", name, why);
		return false;
	}
	return true;
}

// A file kind: its name, size bound, check and its blocks in k7 form.
struct hect_kind
{
	const char *name;
	size_t limit;
	hect_check check;
	std::vector<uint8_t> (*blocks)(const uint8_t *, size_t);
};

std::vector<uint8_t> k7_blocks(const uint8_t *bytes, size_t length) { return std::vector<uint8_t>(bytes, bytes + length); }

const hect_kind k7_kind = { "k7", HECT_K7_MAX_FILE, hect_k7_check, k7_blocks };
// The largest file is 4 header bytes and the 0xC000 bytes of RAM from 4000 to FFFF, 49156 in all.
const hect_kind for_kind = { "for", HECT_FOR_HEADER + 0xC000, hect_for_check, hect_for_blocks };

cassette_error hect_identify(cassette_image *cassette, cassette_options *opts, const hect_kind &kind)
{
	std::vector<uint8_t> bytes;
	if (!hect_read(cassette, kind.name, kind.limit, kind.check, &bytes))
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_legacy_identify(cassette, opts, &hect_args);
}

cassette_error hect_load(cassette_image *cassette, const hect_kind &kind)
{
	std::vector<uint8_t> bytes;
	if (!hect_read(cassette, kind.name, kind.limit, kind.check, &bytes))
		return CASSETTE_ERROR_INVALIDIMAGE;
	const std::vector<uint8_t> blocks = kind.blocks(bytes.data(), bytes.size());
	const std::vector<int16_t> wave = hect_k7_wave(blocks.data(), blocks.size());
	// The duration in seconds is the sample count over the rate: 44100 samples last 1.0.
	return cassette_put_samples(cassette, 0, 0.0, double(wave.size()) / HECT_TAP_RATE, wave.size(), 2, wave.data(),
	                            CASSETTE_WAVEFORM_16BIT);
}

// The format records hold plain functions with no place for a kind, so each kind has its own pair
// of wrappers.
cassette_error k7_identify(cassette_image *cassette, cassette_options *opts) { return hect_identify(cassette, opts, k7_kind); }
cassette_error k7_load(cassette_image *cassette) { return hect_load(cassette, k7_kind); }
cassette_error for_identify(cassette_image *cassette, cassette_options *opts) { return hect_identify(cassette, opts, for_kind); }
cassette_error for_load(cassette_image *cassette) { return hect_load(cassette, for_kind); }

} // namespace

const char *hect_k7_check(const uint8_t *bytes, size_t length)
{
	if (length == 0)
		return "the file holds no block";
	if (length > HECT_K7_MAX_FILE)
		return "more than a Hector can load";
	for (size_t at = 0; at < length;)
	{
		const size_t count = bytes[at] == 0 ? 256 : bytes[at];
		// at is below length here, so the subtraction cannot wrap. A file 03 AA BB fails: 3 bytes
		// are wanted and 2 are left.
		if (count > length - at - 1)
			return "a block runs past the end of the file";
		at += 1 + count;
	}
	return "";
}

// The tests build on each other: the header is read only once 4 bytes are known to exist, and the
// later subtractions need that too. Address 4000 with count C000 ends at exactly 10000 and passes.
const char *hect_for_check(const uint8_t *bytes, size_t length)
{
	if (length < HECT_FOR_HEADER)
		return "shorter than its load address and length";
	const size_t address = size_t(bytes[0]) | size_t(bytes[1]) << 8;
	const size_t count = size_t(bytes[2]) | size_t(bytes[3]) << 8;
	if (count == 0 || address < 0x4000 || address + count > 0x10000)
		return "the header loads outside RAM 4000-FFFF";
	if (length - HECT_FOR_HEADER < count)
		return "the file ends before its length";
	if (length - HECT_FOR_HEADER > count)
		return "the file holds bytes past its length";
	return "";
}

// A count of 300 gives three blocks: 04 with the header, 00 with 256 bytes, and 2C with the last
// 44.
std::vector<uint8_t> hect_for_blocks(const uint8_t *bytes, size_t length)
{
	std::vector<uint8_t> out;
	out.push_back(uint8_t(HECT_FOR_HEADER));
	out.insert(out.end(), bytes, bytes + HECT_FOR_HEADER);
	for (size_t at = HECT_FOR_HEADER; at < length; at += 256)
	{
		const size_t count = length - at < 256 ? length - at : 256;
		// A full block's 256 becomes 0 in a byte, which is how the k7 form writes 256.
		out.push_back(uint8_t(count));
		out.insert(out.end(), bytes + at, bytes + at + count);
	}
	return out;
}

// The bytes must have passed hect_k7_check, since each block's length is followed without a bound.
// A block holding the single byte 01 makes 16896 leader samples, 44 for sync, 198 each for length,
// data and sum, 22 for the closing bit and 4410 at rest: 21966.
std::vector<int16_t> hect_k7_wave(const uint8_t *bytes, size_t length)
{
	std::vector<int16_t> wave;
	auto bit = [&](int one) {
		const int half = one ? HECT_TAP_ONE_HALF : HECT_TAP_ZERO_HALF;
		wave.insert(wave.end(), size_t(half), int16_t(32767));
		wave.insert(wave.end(), size_t(half), int16_t(-32767));
	};
	auto byte = [&](uint8_t b) {
		for (int i = 0; i < 8; i++)
			bit((b >> i) & 1);
	};
	for (size_t at = 0; at < length;)
	{
		const size_t count = bytes[at] == 0 ? 256 : bytes[at];
		for (int i = 0; i < HECT_TAP_LEADER_BITS; i++)
			bit(0);
		bit(1);
		uint8_t sum = 0;
		byte(bytes[at]);
		for (size_t i = 0; i < count; i++)
		{
			byte(bytes[at + 1 + i]);
			// The length byte is left out of the sum, which wraps at 256: FF and 02 give 01.
			sum = uint8_t(sum + bytes[at + 1 + i]);
		}
		byte(sum);
		// the edge that ends the last bit's cycle
		bit(0);
		wave.insert(wave.end(), size_t(HECT_TAP_GAP), int16_t(0));
		at += 1 + count;
	}
	return wave;
}

const cassette_format hector_k7_format = { "k7,cin", k7_identify, k7_load, nullptr };
const cassette_format hector_for_format = { "for", for_identify, for_load, nullptr };

const cassette_format *const hector_cassette_formats[] = { &wavfile_format, &hector_k7_format, &hector_for_format,
	                                                       nullptr };
