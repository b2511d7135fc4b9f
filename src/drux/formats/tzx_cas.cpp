// tzx_cas.cpp - TZX, TAP and CDT tapes.
//
// The cassette core asks a legacy format twice: once for the sample count of
// the whole image, then for the samples. The TZX size pass records where
// each block starts; the fill pass walks those blocks again in the copy of
// the image it is given, which is the same bytes. A sample buffer is never
// written past the room the core gave it.
#include "drux/formats/tzx_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <climits>
#include <cstdio>
#include <vector>

// Turns tape images into square-wave samples by running one pulse generator twice, first with a
// null buffer to count and then with a real one to write. Both TZX passes go through
// tzx_cas_do_work, which translates each block into a tzx_cas_handle_block call; TAP sends its
// blocks there through rom_block. The size pass must come first, because it leaves the block
// offsets and image length in file-level variables that the fill pass relies on. The current level
// is also shared, so a block starts at the level where the one before it ended.
#define TZX_WAV_FREQUENCY 44100
#define WAVE_HIGH         0x5a9e
#define WAVE_LOW          (-0x5a9e)

namespace {

/* ----- levels, lengths and the sample writer ----- */

int16_t wave_level = WAVE_LOW;   // shared by both passes of all three formats
float   t_scale = 1.0f;          // 1.0 for the Spectrum and the CPC alike

void toggle_wave_data() { wave_level = (wave_level == WAVE_LOW) ? WAVE_HIGH : WAVE_LOW; }

// Adding 0.5 before the cut to int rounds to the nearest sample: 2168 cycles give 27.8168 and so
// 27 samples, 855 give 11 and 1710 give 22. Anything below 40 cycles becomes 0 samples.
int cycles_to_samples(int cycles)
{
	return int((double(cycles) * 0.0126 + 0.5) * double(t_scale));
}

// Where the fill pass writes, and where its room ends.
int16_t *fill_end = nullptr;

void write_samples(int16_t **buffer, int count, int16_t level)
{
	// A null buffer means a counting pass. Callers compute their sizes from the pulse lengths, not
	// from what is written here, so both passes return the same count even when the room runs out.
	if (buffer == nullptr)
		return;
	for (int i = 0; i < count && *buffer < fill_end; i++)
		*(*buffer)++ = level;
}

/* ----- a bounded view of the image ----- */

struct tape_bytes
{
	const uint8_t *data;
	uint64_t       length;

	// Reads past the end give 0, so a header field can be fetched before its block is known to be
	// complete. The wider reads below inherit this.
	uint8_t byte(uint64_t offset) const { return offset < length ? data[offset] : 0; }
	uint32_t word(uint64_t offset) const { return byte(offset) | (uint32_t(byte(offset + 1)) << 8); }
	uint32_t three(uint64_t offset) const { return word(offset) | (uint32_t(byte(offset + 2)) << 16); }
	uint32_t dword(uint64_t offset) const { return three(offset) | (uint32_t(byte(offset + 3)) << 24); }
	// count bytes from offset, cut at the end of the image
	int available(uint64_t offset, uint64_t count) const
	{
		if (offset >= length)
			return 0;
		// Comparing with the remaining length, not with offset + count, keeps a huge count from
		// wrapping around.
		const uint64_t n = (length - offset < count) ? length - offset : count;
		return int(n > uint64_t(INT_MAX) ? INT_MAX : n);
	}
	// An offset past the end gives the one-past-the-end pointer. It must not be read, and
	// available returns 0 for the same offset, so the data loop does not run.
	const uint8_t *at(uint64_t offset) const { return offset < length ? data + offset : data + length; }
};

// The blocks of the TZX image the size pass read last: start offsets and
// the image length.
std::vector<uint64_t> tzx_blocks;
uint64_t              tzx_length = 0;
uint64_t              tap_length = 0;

/* ----- the ROM loader's timing ----- */

int rom_block(int16_t **buffer, const tape_bytes &tape, uint64_t offset, uint32_t length, int pause)
{
	const int n = tape.available(offset, length);
	// The first byte selects the pilot: 0 gets the long one of 8064 pulses, other values 3220. An
	// empty block has no first byte of its own, and byte(offset) may then belong to the next
	// block, so n == 0 is tested as well.
	const int pilot_count = (tape.byte(offset) == 0 || n == 0) ? 8064 : 3220;
	return tzx_cas_handle_block(buffer, tape.at(offset), pause, n, 2168, pilot_count, 667, 735, 855, 1710, 8);
}

// The sample count of a size pass, or -1 for more than a cassette holds.
int refuse_long_tape(const char *pass, int64_t size)
{
	if (uint64_t(size) <= CASSETTE_MAX_SAMPLES)
		return int(size);
	logerror("%s: the tape is longer than a cassette holds\n", pass);
	return -1;
}

/* ----- the TZX blocks ----- */

void block_report(const char *name, int id)
{
	logerror("%s (type %02x) encountered.\n", name, id);
	logerror("This block contains info on the .tzx file you are loading.\n");
	logerror("Please include the following info in your bug reports, if the image has issue in D.R.U.X.\n");
}

const char *const archive_ids[] = { "Full title", "Software house/publisher", "Author(s)", "Year of publication",
	                                "Language", "Game/utility type", "Price", "Protection scheme/loader", "Origin" };

const char *const hardware_info[] = { "Tape runs on this machine / this hardware",
	                                  "Tape needs this machine / this hardware",
	                                  "Tape runs on this machine / this hardware, but does not require its special features",
	                                  "Tape does not run on this machine / this hardware" };

// The size of the block at offset (from its ID byte to the next one).
uint64_t block_size(const tape_bytes &t, uint64_t p)
{
	// The constant in each case covers the ID byte and the fixed fields, and the rest is the
	// variable part: a 0x10 block with 19 data bytes takes 5 + 19 = 24. No case returns less than
	// 1, so a walk over the blocks moves forward. The default takes the four bytes after the ID as
	// a length, which lets unknown types be stepped over.
	switch (t.byte(p))
	{
		case 0x10: return 5 + uint64_t(t.word(p + 3));
		case 0x11: return 19 + uint64_t(t.three(p + 16));
		case 0x12: return 5;
		case 0x13: return 2 + 2 * uint64_t(t.byte(p + 1));
		case 0x14: return 11 + uint64_t(t.three(p + 8));
		case 0x15: return 9 + uint64_t(t.three(p + 6));
		case 0x20: case 0x23: case 0x24: return 3;
		case 0x21: case 0x30: return 2 + uint64_t(t.byte(p + 1));
		case 0x22: case 0x25: case 0x27: return 1;
		case 0x26: return 3 + 2 * uint64_t(t.word(p + 1));
		case 0x28: case 0x32: return 3 + uint64_t(t.word(p + 1));
		case 0x31: return 3 + uint64_t(t.byte(p + 2));
		case 0x33: return 2 + 3 * uint64_t(t.byte(p + 1));
		case 0x34: return 9;
		case 0x35: return 15 + uint64_t(t.dword(p + 11));
		case 0x40: return 5 + uint64_t(t.three(p + 2));
		case 0x5a: return 10;
		default:   return 5 + uint64_t(t.dword(p + 1));
	}
}

void log_chars(const tape_bytes &t, uint64_t offset, uint64_t count)
{
	const int n = t.available(offset, count);
	for (int i = 0; i < n; i++)
		logerror("%c", t.data[offset + i]);
}

int64_t tzx_cas_do_work(int16_t **buffer, const tape_bytes &t)
{
	int64_t size = 0;
	// Both passes start low, so the result does not depend on the tape handled before. From here
	// on the level carries over from block to block.
	wave_level = WAVE_LOW;
	for (uint64_t p : tzx_blocks)
	{
		const int id = t.byte(p);
		switch (id)
		{
			case 0x10:
				size += rom_block(buffer, t, p + 5, t.word(p + 3), int(t.word(p + 1)));
				break;
			case 0x11:
			{
				const int n = t.available(p + 19, t.three(p + 16));
				// The block stores its fields in another order than the parameters: the pilot
				// pulse length is at p + 1, but the number of pilot pulses is at p + 11, after the
				// sync and bit lengths.
				size += tzx_cas_handle_block(buffer, t.at(p + 19), int(t.word(p + 14)), n, int(t.word(p + 1)),
				                             int(t.word(p + 11)), int(t.word(p + 3)), int(t.word(p + 5)),
				                             int(t.word(p + 7)), int(t.word(p + 9)), t.byte(p + 13));
				break;
			}
			case 0x12:
				// A tone is a pilot with nothing after it. With a data size of 0 the bytes pointer
				// is not read, so t.at(p) only fills the parameter.
				size += tzx_cas_handle_block(buffer, t.at(p), 0, 0, int(t.word(p + 1)), int(t.word(p + 3)), 0, 0, 0, 0,
				                             0);
				break;
			case 0x13:
				// Each listed pulse is a pilot of one pulse, and the level flips after each. An
				// odd number of pulses therefore leaves the next block starting at the opposite
				// level.
				for (int k = 0; k < t.byte(p + 1); k++)
					size += tzx_cas_handle_block(buffer, t.at(p), 0, 0, int(t.word(p + 2 + 2 * uint64_t(k))), 1, 0, 0,
					                             0, 0, 0);
				break;
			case 0x14:
			{
				const int n = t.available(p + 11, t.three(p + 8));
				// A pilot count of 0 and two zero syncs write nothing and flip nothing, so the
				// data starts at the level the last block left.
				size += tzx_cas_handle_block(buffer, t.at(p + 11), int(t.word(p + 6)), n, 0, 0, 0, 0,
				                             int(t.word(p + 1)), int(t.word(p + 3)), t.byte(p + 5));
				break;
			}
			case 0x20:
			{
				const int pause = int(t.word(p + 1));
				// A stored pause of 0 is played as 5000 ms, which comes to 44 + 220,455 = 220,499
				// samples.
				size += tzx_cas_handle_block(buffer, t.at(p), pause == 0 ? 5000 : pause, 0, 0, 0, 0, 0, 0, 0, 0);
				break;
			}
			case 0x16: case 0x17: case 0x34: case 0x40:
				logerror("Deprecated block type (%02x) encountered.\n", id);
				logerror("Please look for an updated .tzx file.\n");
				break;
			case 0x30:
				block_report("Text Description Block", id);
				log_chars(t, p + 2, t.byte(p + 1));
				logerror("\n");
				break;
			case 0x31:
			{
				block_report("Message Block", id);
				logerror("Expected duration of the message display: %02x\n", t.byte(p + 1));
				logerror("Message: \n");
				const int n = t.available(p + 3, t.byte(p + 2));
				for (int i = 0; i < n; i++)
				{
					logerror("%c", t.data[p + 3 + i]);
					if (t.data[p + 3 + i] == 0x0d)
						logerror("\n");
				}
				logerror("\n");
				break;
			}
			case 0x32:
			{
				block_report("Archive Info Block", id);
				uint64_t q = p + 4;
				// Counts the bytes after the length word, beginning with the one that holds the
				// number of strings. A single string of 5 characters gives 1 + 2 + 5 = 8, which
				// has to equal the declared length. A mismatch is only logged and the tape still
				// loads.
				uint32_t total = 1;
				for (int i = 0; i < t.byte(p + 3); i++)
				{
					const int type = t.byte(q);
					const int length = t.byte(q + 1);
					logerror("%s: \n", type <= 8 ? archive_ids[type] : "Comment(s)");
					log_chars(t, q + 2, uint64_t(length));
					q += 2 + uint64_t(length);
					total += 2 + uint32_t(length);
				}
				logerror("\n");
				if (total != t.word(p + 1))
					logerror("Malformed Archive Info Block (Text length different from the declared one).\n Please verify your tape image.\n");
				break;
			}
			case 0x33:
				block_report("Hardware Type Block", id);
				for (int i = 0; i < t.byte(p + 1); i++)
				{
					const uint64_t e = p + 2 + 3 * uint64_t(i);
					const int info = t.byte(e + 2);
					logerror("Hardware Type %02x - Hardware ID %02x - ", t.byte(e), t.byte(e + 1));
					// The table has four entries, so larger values print an empty text instead of
					// indexing past it.
					logerror("%s \n ", info <= 3 ? hardware_info[info] : "");
				}
				break;
			case 0x35:
			{
				block_report("Custom Info Block", id);
				log_chars(t, p + 1, 10);
				logerror(":\n");
				const uint32_t count = t.dword(p + 11);
				if (count > 0)
					log_chars(t, p + 15, count);
				logerror("\n");
				break;
			}
			case 0x5a:
				logerror("Glue Block (type %02x) encountered.\n", id);
				logerror("Please use a .tzx handling utility to split the merged tape files.\n");
				break;
			// These blocks change neither the level nor the sample count. The size pass has
			// already stepped over them with block_size, so the blocks behind them still play.
			default:
				logerror("Unsupported block type (%02x) encountered.\n", id);
				break;
		}
	}
	return size;
}

int fill_tzx(int16_t *buffer, int length, const uint8_t *bytes)
{
	t_scale = 1.0f;
	int16_t *p = buffer;
	// write_samples stops at this mark, so it has to be set before the first block is written. A
	// negative length leaves no room at all.
	fill_end = buffer + (length > 0 ? length : 0);
	// The length parameter counts samples, not image bytes, so the image length has to come from
	// the size pass. bytes must hold at least that many bytes.
	tzx_cas_do_work(&p, { bytes, tzx_length });
	return int(p - buffer);
}

} // namespace

/* ----- the pulse generator ----- */

int tzx_cas_handle_block(int16_t **buffer, const uint8_t *bytes, int pause, int data_size, int pilot,
                         int pilot_length, int sync1, int sync2, int bit0, int bit1, int bits_in_last_byte)
{
	const int pilot_samples = cycles_to_samples(pilot);
	const int sync1_samples = cycles_to_samples(sync1);
	const int sync2_samples = cycles_to_samples(sync2);
	const int bit0_samples = cycles_to_samples(bit0);
	const int bit1_samples = cycles_to_samples(bit1);
	int64_t size = 0;

	// The flip comes after each pulse, so the level always names the pulse still to be written.
	// Both ROM pilots have an even number of pulses and end at the level they began with.
	for (int i = 0; i < pilot_length; i++)
	{
		write_samples(buffer, pilot_samples, wave_level);
		toggle_wave_data();
	}
	size += int64_t(pilot_samples) * pilot_length;

	// A sync of 0 samples is left out together with its flip, so blocks without syncs keep their
	// polarity. When both are present the two flips cancel out.
	if (sync1_samples > 0)
	{
		write_samples(buffer, sync1_samples, wave_level);
		size += sync1_samples;
		toggle_wave_data();
	}
	if (sync2_samples > 0)
	{
		write_samples(buffer, sync2_samples, wave_level);
		size += sync2_samples;
		toggle_wave_data();
	}

	for (int data_index = 0; data_index < data_size; data_index++)
	{
		const uint8_t byte = bytes[data_index];
		// Only the last byte may be partly used: with 6 bits, masks 0x80 down to 0x04 are played
		// and the low two bits ignored. The loop also stops at 8, whatever count the image
		// declares.
		const int bits = (data_index == data_size - 1) ? bits_in_last_byte : 8;
		for (int bit = 0; bit < bits && bit < 8; bit++)
		{
			const int samples = (byte & (0x80 >> bit)) ? bit1_samples : bit0_samples;
			write_samples(buffer, samples, wave_level);
			toggle_wave_data();
			write_samples(buffer, samples, wave_level);
			toggle_wave_data();
			size += 2 * samples;
		}
	}

	// The first 44 samples hold the level left by the last flip, which gives the final pulse its
	// closing edge; going low at once would lose that edge after a low pulse. The rest is low:
	// 1000 ms give 44 + 44,055 = 44,099 samples. A pause of 0 writes nothing and leaves the level
	// alone.
	if (pause > 0)
	{
		const int rest = int((pause - 1) * 44.1);
		write_samples(buffer, 44, wave_level);
		wave_level = WAVE_LOW;
		write_samples(buffer, rest, wave_level);
		size += 44 + rest;
	}
	// The sum is kept in 64 bits and capped here, so a very long block cannot turn into a negative
	// count.
	return int(size > INT_MAX ? INT_MAX : size);
}

/* ----- TZX and CDT ----- */

int tzx_cas_to_wav_size(const uint8_t *casdata, int caslen)
{
	static const uint8_t signature[8] = { 'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1a };
	// Ten bytes are the signature, the two version bytes and nothing else; the first block starts
	// at offset 10.
	if (caslen < 10)
	{
		logerror("tzx_cas_to_wav_size: cassette image too small\n");
		cassette_refuse("the file is too short for a TZX header");
		return -1;
	}
	for (int i = 0; i < 8; i++)
		if (casdata[i] != signature[i])
		{
			logerror("tzx_cas_to_wav_size: cassette image has incompatible header\n");
			cassette_refuse("no \"ZXTape!\" signature: not a TZX or CDT tape");
			return -1;
		}
	if (casdata[8] > 1)
	{
		logerror("tzx_cas_to_wav_size: unsupported version\n");
		cassette_refuse("a TZX version this reader does not know");
		return -1;
	}

	const tape_bytes tape = { casdata, uint64_t(caslen) };
	tzx_blocks.clear();
	tzx_blocks.reserve(256);
	tzx_length = tape.length;
	for (uint64_t p = 10; p < tape.length; p += block_size(tape, p))
	{
		// This also catches a block whose header is cut: its missing length bytes read as 0, but
		// the fixed part alone exceeds what is left. Passing the check means that p cannot step
		// beyond the end of the image.
		if (block_size(tape, p) > tape.length - p)
		{
			logerror("tzx_cas_to_wav_size: block %d is cut off by the end of the image\n", int(tzx_blocks.size()) + 1);
			return -1;
		}
		if (tzx_blocks.size() == tzx_blocks.capacity())
		{
			// the table doubles, so a long image grows it a few times only;
			// said in the log, never on the standard output
			logerror("realoc\n");
			tzx_blocks.reserve(tzx_blocks.size() * 2);
		}
		tzx_blocks.push_back(p);
	}

	logerror("tzx_cas_to_wav_size: %d blocks found\n", int(tzx_blocks.size()));
	if (tzx_blocks.empty())
	{
		logerror("tzx_cas_to_wav_size: no blocks found!\n");
		return -1;
	}
	const int64_t size = tzx_cas_do_work(nullptr, tape);
	return refuse_long_tape("tzx_cas_to_wav_size", size);
}

int tzx_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	return fill_tzx(buffer, length, bytes);
}

int cdt_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	return fill_tzx(buffer, length, bytes);
}

/* ----- TAP ----- */

int tap_cas_to_wav_size(const uint8_t *casdata, int caslen)
{
	const tape_bytes tape = { casdata, uint64_t(caslen > 0 ? caslen : 0) };
	tap_length = tape.length;
	if (tape.length == 0)
	{
		logerror("tap_cas_to_wav_size: no blocks found!\n");
		return -1;
	}
	int64_t size = 0;
	// Each block is a two-byte length followed by that many bytes, so a length of 19 puts the next
	// block 21 bytes on.
	for (uint64_t p = 0; p < tape.length; p += 2 + uint64_t(tape.word(p)))
	{
		const uint32_t length = tape.word(p);
		// The test for two remaining bytes has to come first, because the subtraction after it
		// would wrap around with fewer.
		if (tape.length - p < 2 || length > tape.length - p - 2)
		{
			logerror("tap_cas_to_wav_size: the block at 0x%X is cut off by the end of the image\n", unsigned(p));
			return -1;
		}
		logerror("tap_cas_to_wav_size: Handling TAP block containing 0x%X bytes", length);
		size += rom_block(nullptr, tape, p + 2, length, 1000);
		logerror(", total size is now: %d\n", int(size > INT_MAX ? INT_MAX : size));
		// The total only grows, so the walk can stop here; refuse_long_tape then rejects it.
		if (uint64_t(size) > CASSETTE_MAX_SAMPLES)
			break;
	}
	return refuse_long_tape("tap_cas_to_wav_size", size);
}

int tap_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	// The image length was left by tap_cas_to_wav_size, which must have run on the same image.
	const tape_bytes tape = { bytes, tap_length };
	int16_t *p = buffer;
	fill_end = buffer + (length > 0 ? length : 0);
	// The level is not reset here. The 1000 ms pause closing each block forces it low, so every
	// block after the first starts low.
	for (uint64_t offset = 0; offset < tape.length && p < fill_end; offset += 2 + uint64_t(tape.word(offset)))
	{
		const uint32_t block = tape.word(offset);
		logerror("tap_cas_fill_wave: Handling TAP block containing 0x%X bytes\n", block);
		rom_block(&p, tape, offset + 2, block, 1000);
	}
	return int(p - buffer);
}

/* ----- the format records ----- */

static const cassette_fill_wave_args tzx_legacy_fill_wave = {
	tzx_cas_fill_wave, -1, 0, tzx_cas_to_wav_size, TZX_WAV_FREQUENCY, 0, 0
};
static const cassette_fill_wave_args tap_legacy_fill_wave = {
	tap_cas_fill_wave, -1, 0, tap_cas_to_wav_size, TZX_WAV_FREQUENCY, 0, 0
};
// CDT shares the TZX size pass, which records the very blocks that cdt_cas_fill_wave walks.
static const cassette_fill_wave_args cdt_legacy_fill_wave = {
	cdt_cas_fill_wave, -1, 0, tzx_cas_to_wav_size, TZX_WAV_FREQUENCY, 0, 0
};

static cassette_error tzx_cassette_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &tzx_legacy_fill_wave);
}
static cassette_error tap_cassette_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &tap_legacy_fill_wave);
}
static cassette_error cdt_cassette_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &cdt_legacy_fill_wave);
}
static cassette_error tzx_cassette_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &tzx_legacy_fill_wave);
}
static cassette_error tap_cassette_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &tap_legacy_fill_wave);
}
static cassette_error cdt_cassette_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &cdt_legacy_fill_wave);
}

const cassette_format tzx_cassette_format = { "tzx", tzx_cassette_identify, tzx_cassette_load, nullptr };
const cassette_format tap_cassette_format = { "tap,blk", tap_cassette_identify, tap_cassette_load, nullptr };
const cassette_format cdt_cassette_format = { "cdt", cdt_cassette_identify, cdt_cassette_load, nullptr };

// The header declares this array without a size, so the closing null is what marks its end.
const cassette_format *const tzx_cassette_formats[] = { &wavfile_format, &tzx_cassette_format, &tap_cassette_format,
	                                                    nullptr };
const cassette_format *const cdt_cassette_formats[] = { &wavfile_format, &cdt_cassette_format, nullptr };
