// thom_cas.cpp - Thomson cassette images.
#include "drux/formats/thom_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The whole dump, read once; bytes past its end are the container's filler.
struct dump
{
	std::vector<uint8_t> bytes;
	uint8_t filler;

	explicit dump(cassette_image *cassette)
		: bytes(size_t(cassette_image_size(cassette))), filler(cassette->io.filler)
	{
		// An empty dump skips the read, since the vector then has no storage to hand over.
		if (!bytes.empty())
			cassette_image_read(cassette, bytes.data(), 0, bytes.size());
	}
	long size() const { return long(bytes.size()); }
	// An index outside the dump gives the filler instead of touching the vector, so the loaders
	// can look ahead, as in d[p + 2], without a bounds test of their own.
	uint8_t operator[](long p) const { return p >= 0 && p < size() ? bytes[size_t(p)] : filler; }
	bool at(long p, const char *text) const
	{
		for (size_t i = 0; text[i] != 0; i++)
			if ((*this)[p + long(i)] != uint8_t(text[i]))
				return false;
		return true;
	}
};

bool is_block_type(uint8_t t) { return t == 0x00 || t == 0x01 || t == 0xff; }

// Each pass clears the lowest set bit, so 0xf7 takes seven passes. to7_k7_load takes a byte with
// five or more ones as leader, which still accepts a 0xff with up to three bits lost.
int bits_set(uint8_t b)
{
	int n = 0;
	for (; b != 0; b &= uint8_t(b - 1))
		n++;
	return n;
}

// Scans the 4-byte windows ending at 3..min(63, size - 1); 1 when the first
// pattern is met, 2 for the second, 0 for neither.
int signature(const dump &d, const uint8_t *first, const uint8_t *second)
{
	// A dump shorter than four bytes has no window, so the result is 0.
	for (long i = 3; i <= std::min(63L, d.size() - 1); i++)
	{
		if (d[i - 3] == first[0] && d[i - 2] == first[1] && d[i - 1] == first[2] && d[i] == first[3])
			return 1;
		if (d[i - 3] == second[0] && d[i - 2] == second[1] && d[i - 1] == second[2] && d[i] == second[3])
			return 2;
	}
	return 0;
}

const uint8_t MO_SIGNATURE[4] = { 0x01, 0x3c, 0x5a, 0x00 };
const uint8_t TO_SIGNATURE[4] = { 0xff, 0x01, 0x3c, 0x00 };

// The header line's name, type and mode from the block's data bytes.
void print_file(const char *loader, const dump &d, long data, double seconds)
{
	char name[13];
	for (int i = 0; i < 12; i++)
	{
		// The dot is not stored. Index 8 supplies it and later indices step back by one, so i = 9
		// reads data + 8 and i = 11 reads data + 10, just before the type byte.
		const uint8_t c = i < 8 ? d[data + i] : i == 8 ? '.' : d[data + i - 1];
		name[i] = (c >= 0x20 && c <= 0x7e) ? char(c) : '?';
	}
	name[12] = 0;
	const uint8_t type = d[data + 11], mode = d[data + 12];
	const char *types = type == 0 ? "bas" : type == 1 ? "dat" : type == 2 ? "bin" : "???";
	const char *modes = mode == 0 ? "a" : mode == 0xff ? "b" : "?";
	const int s = int(seconds);
	channel_printf_info("%s: file \"%s\" type=%s,%s at %imn %is\n", loader, name, types, modes, s / 60, s % 60);
}

/* ----- TO: frequency-coded bits ----- */

constexpr double TO_BIT_SECONDS = 0.001114;

// Appends bits at a running time. After a failed write err stays set and later cycles are skipped,
// so the loader can test it once per loop instead of after each call.
struct to_writer
{
	cassette_image *cassette;
	double time = 0;
	int bits = 0;
	cassette_error err = CASSETTE_ERROR_SUCCESS;

	void bit(int one)
	{
		static const int8_t square[2] = { -128, 127 };
		// Both bit values last the same time: 7 / 6300 = 5 / 4500 = 1.11 ms. The two samples share
		// one period, low half first.
		const double period = one ? 1.0 / 6300 : 1.0 / 4500;
		for (int i = one ? 7 : 5; i > 0 && err == CASSETTE_ERROR_SUCCESS; i--)
		{
			err = cassette_put_samples(cassette, 0, time, period, 2, 1, square, CASSETTE_WAVEFORM_8BIT);
			time += period;
		}
		bits++;
	}
	void ones(int n)
	{
		for (; n > 0 && err == CASSETTE_ERROR_SUCCESS; n--)
			bit(1);
	}
	// Eleven bits, about 12.2 ms. The gaps from ones() look like stop bits, so the zero sent first
	// is what marks the beginning of a byte.
	void frame(uint8_t b)
	{
		bit(0);
		for (int i = 0; i < 8; i++)
			bit((b >> i) & 1);
		bit(1);
		bit(1);
	}
};

/* ----- MO: bi-phase mark ----- */

constexpr double MO_HALF_SECONDS = 0.0004165;

// Counts half-bits instead of adding up times, so rounding errors do not accumulate. The level
// carries over from bit to bit, because the data lies in its changes and not in its sign.
struct mo_writer
{
	cassette_image *cassette;
	int halves = 0;
	int32_t level = -(1 << 30);
	cassette_error err = CASSETTE_ERROR_SUCCESS;

	void half()
	{
		if (err == CASSETTE_ERROR_SUCCESS)
			err = cassette_put_sample(cassette, 0, halves * MO_HALF_SECONDS, MO_HALF_SECONDS, level);
		halves++;
	}
	// The level flips at the end of each bit, and a one also flips it in the middle. Starting low,
	// a zero gives low, low and leaves the level high; a one gives low, high and leaves it low.
	void bit(int one)
	{
		half();
		if (one)
			level = -level;
		half();
		level = -level;
	}
	void zeros(int n)
	{
		for (; n > 0 && err == CASSETTE_ERROR_SUCCESS; n--)
			bit(0);
	}
	void byte(uint8_t b)
	{
		for (int i = 7; i >= 0; i--)
			bit((b >> i) & 1);
	}
};

cassette_error to7_k7_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_modulation_identify(cassette, &to7_k7_modulation, opts);
}

void print_wav(const char *loader, cassette_image *cassette, bool with_bits)
{
	cassette_info info;
	cassette_get_info(cassette, &info);
	if (with_bits)
	{
		// A sample rate of 0 gives a length of 0 instead of a division by zero. The bit count is
		// an estimate from the length: 60 seconds print as 53859 bits.
		const double duration = info.sample_frequency ? double(info.sample_count) / info.sample_frequency : 0;
		const int s = int(duration);
		channel_printf_info("%s: loading cassette, length %imn %is, %i Hz, %i bps, %i bits\n", loader, s / 60, s % 60,
		                    info.sample_frequency, info.bits_per_sample, int(duration / TO_BIT_SECONDS));
	}
	else
	{
		const int s = info.sample_frequency ? int(info.sample_count / uint32_t(info.sample_frequency)) : 0;
		channel_printf_info("%s: loading cassette, length %imn %is, %i Hz, %i bps\n", loader, s / 60, s % 60,
		                    info.sample_frequency, info.bits_per_sample);
	}
}

cassette_error thom_wav_save(const char *saver, cassette_image *cassette, const cassette_info *info)
{
	const int s = info->sample_frequency ? int(info->sample_count / uint32_t(info->sample_frequency)) : 0;
	channel_printf_info("%s: saving cassette, length %imn %is, %i Hz, %i bps\n", saver, s / 60, s % 60,
	                    info->sample_frequency, info->bits_per_sample);
	return wavfile_format.save(cassette, info);
}

cassette_error thom_wav_identify(cassette_image *cassette, cassette_options *opts)
{
	return wavfile_format.identify(cassette, opts);
}

cassette_error to7_wav_load(cassette_image *cassette)
{
	// print_wav asks the cassette for its figures, so it has to follow a successful load.
	const cassette_error err = wavfile_format.load(cassette);
	if (err == CASSETTE_ERROR_SUCCESS)
		print_wav("to7_wav_load", cassette, true);
	return err;
}

cassette_error mo5_wav_load(cassette_image *cassette)
{
	const cassette_error err = wavfile_format.load(cassette);
	if (err == CASSETTE_ERROR_SUCCESS)
		print_wav("mo5_wav_load", cassette, false);
	return err;
}

cassette_error to7_wav_save(cassette_image *cassette, const cassette_info *info)
{
	return thom_wav_save("to7_wav_save", cassette, info);
}

cassette_error mo5_wav_save(cassette_image *cassette, const cassette_info *info)
{
	return thom_wav_save("mo5_wav_save", cassette, info);
}

} // anonymous namespace

// The middle figures, 4500 and 6300, are the frequencies to_writer::bit writes for a zero and a
// one, so the two places have to agree.
const cassette_modulation to7_k7_modulation = { CASSETTE_MODULATION_SQUAREWAVE, 4000.0, 4500.0, 5000.0,
	                                            5500.0, 6300.0, 7500.0 };

cassette_error to7_k7_load(cassette_image *cassette)
{
	const dump d(cassette);
	const long size = d.size();
	channel_printf_info("to7_k7_load: open cassette, length: %li bytes\n", size);

	// The result only chooses a log message; a dump with the other signature, or none, is still
	// rendered.
	switch (signature(d, MO_SIGNATURE, TO_SIGNATURE))
	{
		case 1: channel_printf_info("to7_k7_load: WARNING: this looks like a MO cassette, not a TO one.\n"); break;
		case 2: break;
		default: channel_printf_info("to7_k7_load: WARNING: this does not look like a MO or TO cassette.\n"); break;
	}

	to_writer w{ cassette };
	long p = 0;
	// Bytes before the first 0xff are not rendered.
	while (p < size && d[p] != 0xff)
		p++;
	int unknown = 0;
	while (p < size && w.err == CASSETTE_ERROR_SUCCESS)
	{
		// n remembers the length of the leader, so that p can go back to its start when no block
		// follows.
		long n = 0;
		while (p < size && bits_set(d[p]) >= 5)
		{
			p++;
			n++;
		}
		// Only the four header bytes must lie inside the dump; if the body is cut short, its
		// missing bytes are framed as filler.
		if (!(p + 4 <= size && d[p] == 0x01 && d[p + 1] == 0x3c && is_block_type(d[p + 2])))
		{
			p -= n;
			if (p >= size)
				break;
			unknown++;
			bool resume = false;
			while (p < size && !resume && w.err == CASSETTE_ERROR_SUCCESS)
			{
				if (d[p] != 0xff)
				{
					w.frame(d[p++]);
					continue;
				}
				long r = 0;
				while (p < size && d[p] == 0xff)
				{
					p++;
					r++;
				}
				// Five or more 0xff before a header end the raw stretch: p returns to the start of
				// the run, and the outer loop takes leader and block together. From the tenth raw
				// stretch on this test is off, and the rest is rendered raw.
				if (r > 4 && unknown <= 9 && d[p] == 0x01 && p + 4 <= size)
				{
					const uint8_t b1 = d[p + 1], b2 = d[p + 2];
					if (b1 == 0x3c && b2 <= 1)
					{
						p -= r;
						resume = true;
						continue;
					}
					if ((b1 == 0x3d && b2 == 0x00) || (b1 == 0x57 && b2 == 0x49))
						w.ones(500);
				}
				for (long i = 0; i < r; i++)
					w.frame(0xff);
				w.frame(d[p++]);
			}
			continue;
		}
		const uint8_t type = d[p + 2];
		const long length = d[p + 3];
		// Blocks of type 0x01 follow each other without a gap; the other types get 1000 ones,
		// about 1.1 s, on both sides.
		if (type != 0x01)
			w.ones(1000);
		for (long i = 0; i < n; i++)
			w.frame(0xff);
		// Five bytes come on top of length: the four header bytes and one after the data. A length
		// of 14 writes 19 frames and moves p on by 19.
		for (long i = 0; i < length + 5; i++)
			w.frame(d[p + i]);
		if (type == 0x00)
			print_file("to7_k7_load", d, p + 4, (w.bits - n - length - 5) * TO_BIT_SECONDS);
		if (type != 0x01)
			w.ones(1000);
		p += length + 5;
	}
	if (w.err != CASSETTE_ERROR_SUCCESS)
		return w.err;
	if (unknown > 0)
		channel_printf_info("to7_k7_load: WARNING: the k7 has an unknown structure and may not work\n");
	const int s = int(w.bits * TO_BIT_SECONDS);
	channel_printf_info("to7_k7_load: cassette length: %imn %is (%i samples)\n", s / 60, s % 60, w.bits);
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error mo5_k5_identify(cassette_image *, cassette_options *opts)
{
	opts->channels = 1;
	opts->bits_per_sample = 8;
	opts->sample_frequency = 22100;
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error mo5_k5_load(cassette_image *cassette)
{
	const dump d(cassette);
	const long size = d.size();
	channel_printf_info("mo5_k5_load: open cassette, length: %li bytes\n", size);

	switch (signature(d, MO_SIGNATURE, TO_SIGNATURE))
	{
		case 1: break;
		case 2: channel_printf_info("to5_k5_load: WARNING: this looks like a TO cassette, not a MO one.\n"); break;
		default: channel_printf_info("to5_k5_load: WARNING: this does not look like a MO or TO cassette.\n"); break;
	}

	const bool dcmoto = d.at(0, "DCMOTO") || d.at(0, "DCMO5") || d.at(0, "DCMO6");
	// DCMOTO has to be tested before DCMO, which matches it too and would skip 5 bytes instead of
	// 6. A dump that does not start with a tag keeps these letters as data.
	auto skip_dcmo = [&](long p) { return !dcmoto ? p : d.at(p, "DCMOTO") ? p + 6 : d.at(p, "DCMO") ? p + 5 : p; };
	// The length byte is one more than the number of bytes after the header, modulo 256: 0x10
	// means 15 and 0 means 255. The size test leaves out the four header bytes, so up to four
	// bytes at the end may be filler.
	auto block_at = [&](long p) {
		return p + 4 <= size && d[p] == 0x3c && d[p + 1] == 0x5a && is_block_type(d[p + 2]) &&
		       p + ((d[p + 3] - 1) & 0xff) <= size;
	};

	mo_writer w{ cassette };
	long p = 0;
	int unknown = 0;
	while (p < size && w.err == CASSETTE_ERROR_SUCCESS)
	{
		p = skip_dcmo(p);
		long n = 0;
		while (p < size && d[p] == 0x01)
		{
			p++;
			n++;
		}
		if (!block_at(p))
		{
			p -= n;
			// Reached when a tag was the last thing in the dump and skip_dcmo moved p to the end.
			if (p >= size)
				break;
			unknown++;
			w.zeros(1200);
			bool resume = false;
			while (p < size && !resume && w.err == CASSETTE_ERROR_SUCCESS)
			{
				// 0x44 is the D that starts a tag. If no tag follows, p stays where it is and the
				// D is written as data.
				if (dcmoto && d[p] == 0x44)
				{
					p = skip_dcmo(p);
					if (p >= size)
						break;
				}
				if (d[p] != 0x01)
				{
					w.byte(d[p++]);
					continue;
				}
				const long start = p;
				while (p < size && d[p] == 0x01)
					p++;
				const long r = p - start;
				const uint8_t c0 = d[p], c1 = d[p + 1], c2 = d[p + 2];
				// The block's length is not tested here, so a header whose body runs past the end
				// is refused by block_at and comes back to this point. The limit on unknown ends
				// that cycle, and the bytes are then rendered raw.
				if (r >= 7 && unknown <= 9)
				{
					if (c0 == 0x3c && c1 == 0x5a && is_block_type(c2))
					{
						p = start;
						resume = true;
						continue;
					}
					if ((c0 == 0x3c && c1 == 0x5a) || (c0 == 0xc3 && c1 == 0x5a) || (c0 == 0xc3 && c1 == 0x3c) ||
					    (c0 == 0x87 && c1 == 0x4a))
						w.zeros(1200);
				}
				for (long i = 0; i < r; i++)
					w.byte(0x01);
				w.byte(c0);
				p++;
			}
			continue;
		}
		const uint8_t type = d[p + 2];
		const long body = (d[p + 3] - 1) & 0xff;
		// Unlike in the TO loader, type 0x01 gets a gap too: 300 zeros, about a quarter of a
		// second, against a full second for the others.
		w.zeros(type == 0x01 ? 300 : 1200);
		// A leader of 3 bytes grows to 10, while one of 40 stays at 40.
		for (long i = 0; i < std::max(n, 10L); i++)
			w.byte(0x01);
		for (long i = 0; i < 4 + body; i++)
			w.byte(d[p + i]);
		if (type == 0x00)
			print_file("mo5_k5_load", d, p + 4, (w.halves - 4 - body - n) * MO_HALF_SECONDS);
		if (type != 0x01)
			w.zeros(1800);
		p += 4 + body;
	}
	if (w.err != CASSETTE_ERROR_SUCCESS)
		return w.err;
	if (unknown > 0)
		channel_printf_info("mo5_k5_load: WARNING: the k5 has an unknown structure and may not work\n");
	const int s = int(w.halves * MO_HALF_SECONDS);
	channel_printf_info("mo5_k5_load: cassette length: %imn %is (%i half-bits)\n", s / 60, s % 60, w.halves);
	return CASSETTE_ERROR_SUCCESS;
}

const cassette_format to7_wav_format = { "wav", thom_wav_identify, to7_wav_load, to7_wav_save };
const cassette_format to7_k7_format = { "k7", to7_k7_identify, to7_k7_load, nullptr };
const cassette_format mo5_wav_format = { "wav", thom_wav_identify, mo5_wav_load, mo5_wav_save };
const cassette_format mo5_k5_format = { "k5,k7", mo5_k5_identify, mo5_k5_load, nullptr };

const cassette_format *const to7_cassette_formats[] = { &to7_wav_format, &to7_k7_format, nullptr };
const cassette_format *const mo5_cassette_formats[] = { &mo5_wav_format, &mo5_k5_format, nullptr };
