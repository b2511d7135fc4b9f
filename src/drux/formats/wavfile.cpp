// wavfile.cpp - the WAV cassette format.
//
// Chunks are walked from offset 12 up to the RIFF size (cut to the file's
// size); a chunk's data is never taken from past that end, whatever its size
// field claims, so the samples loaded are those the file holds.
#include "drux/formats/wavfile.h"

#include "lib/util/byteord.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint32_t WAV_HEADER_SIZE = 44;

// 8-bit data is unsigned around 128: each byte b becomes the signed sample
// b - 128.
cassette_error read_unsigned8(cassette_image *cassette, int channels, double period, size_t count, uint64_t offset)
{
	// a frame longer than the buffer goes one at a time through its own
	uint8_t local[8192];
	const size_t frame = size_t(channels);
	std::unique_ptr<uint8_t[]> wide;
	uint8_t *buffer = local;
	if (frame > sizeof(local))
	{
		wide.reset(new (std::nothrow) uint8_t[frame]);
		if (!wide)
			return CASSETTE_ERROR_OUTOFMEMORY;
		buffer = wide.get();
	}
	const size_t chunk = std::max<size_t>(sizeof(local) / frame, 1);
	for (size_t done = 0; done < count;)
	{
		const size_t n = std::min(count - done, chunk);
		cassette_image_read(cassette, buffer, offset, n * frame);
		for (size_t i = 0; i < n * frame; i++)
			buffer[i] = uint8_t(buffer[i] - 128);
		const double time = period * double(done) / double(count);
		for (int c = 0; c < channels; c++)
		{
			const cassette_error err = cassette_put_samples(cassette, c, time, period * double(n) / double(count), n,
			                                                frame, buffer + c, CASSETTE_WAVEFORM_8BIT);
			if (err != CASSETTE_ERROR_SUCCESS)
				return err;
		}
		done += n;
		offset += n * frame;
	}
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error wavfile_identify(cassette_image *cassette, cassette_options *opts)
{
	return wavfile_process(cassette, opts, 0);
}

cassette_error wavfile_load(cassette_image *cassette)
{
	cassette_options opts;
	std::memset(&opts, 0, sizeof(opts));
	return wavfile_process(cassette, &opts, 1);
}

cassette_error wavfile_save(cassette_image *cassette, const cassette_info *info)
{
	const uint32_t channels = uint32_t(info->channels);
	const uint32_t frequency = uint32_t(info->sample_frequency);
	// a tape whose channels or data a WAV header cannot count is not written
	const uint64_t data_bytes = uint64_t(info->sample_count) * 2 * channels;
	if (info->channels <= 0 || channels > 0xffff || data_bytes > 0xffffffffu - 36)
		return CASSETTE_ERROR_INVALIDIMAGE;
	const uint32_t data_size = uint32_t(data_bytes);
	uint8_t header[WAV_HEADER_SIZE];
	std::memcpy(header + 0, "RIFF", 4);
	put_le32(header + 4, 36 + data_size);
	std::memcpy(header + 8, "WAVE", 4);
	std::memcpy(header + 12, "fmt ", 4);
	put_le32(header + 16, 16);
	put_le16(header + 20, 1);
	put_le16(header + 22, uint16_t(channels));
	put_le32(header + 24, frequency);
	// as a reader checks it, in 32 bits
	put_le32(header + 28, uint32_t(channels * 16 * frequency) / 8);
	put_le16(header + 32, uint16_t(channels * 2));
	put_le16(header + 34, 16);
	std::memcpy(header + 36, "data", 4);
	put_le32(header + 40, data_size);
	cassette_image_write(cassette, header, 0, sizeof(header));

	return cassette_write_samples(cassette, info->channels, 0.0, double(info->sample_count) / frequency,
	                              info->sample_count, WAV_HEADER_SIZE, CASSETTE_WAVEFORM_16BIT);
}

} // anonymous namespace

const cassette_format wavfile_format = { "wav", wavfile_identify, wavfile_load, wavfile_save };

cassette_error wavfile_process(cassette_image *cassette, cassette_options *opts, int load)
{
	uint8_t header[12];
	cassette_image_read(cassette, header, 0, sizeof(header));
	if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
		return CASSETTE_ERROR_INVALIDIMAGE;

	const uint64_t end = std::min<uint64_t>(uint64_t(get_le32(header + 4)) + 8, cassette_image_size(cassette));
	if (end <= 12)
		return CASSETTE_ERROR_SUCCESS;

	bool format_seen = false;
	int waveform_flags = 0;
	for (uint64_t offset = 12; offset + 8 <= end;)
	{
		uint8_t chunk[8];
		cassette_image_read(cassette, chunk, offset, sizeof(chunk));
		const uint64_t data = offset + 8;
		const uint32_t size = get_le32(chunk + 4);
		// what of the chunk the file holds
		const uint64_t held = std::min<uint64_t>(size, end - data);

		if (std::memcmp(chunk, "fmt ", 4) == 0)
		{
			if (format_seen || size < 16 || held < 16)
				return CASSETTE_ERROR_INVALIDIMAGE;
			uint8_t fmt[16];
			cassette_image_read(cassette, fmt, data, sizeof(fmt));
			const uint16_t format_tag = get_le16(fmt + 0);
			const uint16_t channels = get_le16(fmt + 2);
			const uint32_t rate = get_le32(fmt + 4);
			const uint32_t byte_rate = get_le32(fmt + 8);
			const uint16_t bits = get_le16(fmt + 14);
			opts->channels = channels;
			opts->sample_frequency = int32_t(rate);
			opts->bits_per_sample = bits;
			if (format_tag != 1 || uint32_t(uint32_t(channels) * bits * rate / 8) != byte_rate)
				return CASSETTE_ERROR_INVALIDIMAGE;
			// a tape needs a channel and a sample rate
			if (channels == 0 || rate == 0)
				return CASSETTE_ERROR_INVALIDIMAGE;
			switch (bits)
			{
				case 8:  waveform_flags = CASSETTE_WAVEFORM_8BIT; break;
				case 16: waveform_flags = CASSETTE_WAVEFORM_16BIT; break;
				case 32: waveform_flags = CASSETTE_WAVEFORM_32BIT; break;
				default: return CASSETTE_ERROR_INVALIDIMAGE;
			}
			format_seen = true;
		}
		else if (std::memcmp(chunk, "data", 4) == 0)
		{
			if (!format_seen)
				return CASSETTE_ERROR_INVALIDIMAGE;
			const int channels = opts->channels;
			const uint64_t count = held / uint64_t(opts->bits_per_sample / 8) / uint64_t(channels);
			if (load)
			{
				// a store that cannot take the samples fails the load
				const double period = double(count) / uint32_t(opts->sample_frequency);
				const cassette_error err =
				    opts->bits_per_sample == 8
				        ? read_unsigned8(cassette, channels, period, size_t(count), data)
				        : cassette_read_samples(cassette, channels, 0.0, period, size_t(count), data, waveform_flags);
				if (err != CASSETTE_ERROR_SUCCESS)
					return err;
			}
		}

		offset = data + size;
		if (offset > 0xffffffffu)
			break;
	}
	return CASSETTE_ERROR_SUCCESS;
}
