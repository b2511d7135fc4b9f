// cdidisc.h - CD-i discs the tests and the bench write: a raw mode-2 data
// track of XA sectors (subheader file, channel, submode, coding) and an
// optional audio track, through cdimagefile.h.
#pragma once

#include "cdimagefile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Submode bits of the XA subheader.
constexpr uint8_t XA_EOF = 0x80, XA_REALTIME = 0x40, XA_FORM2 = 0x20, XA_DATA = 0x08, XA_AUDIO = 0x04;

struct cdi_xa_sector
{
	uint8_t file = 1, channel = 0, submode = XA_DATA, coding = 0;
	std::vector<uint8_t> data;   // up to 2304 bytes from sector byte 24
};

inline uint8_t cdi_bcd(uint32_t v) { return uint8_t((v / 10) << 4 | (v % 10)); }

// The raw 2352 bytes: sync, header (the MSF of lba + 150, mode 2), the
// subheader twice, then the data; the first two data bytes hold the lba
// when the sector gives no data.
inline void cdi_xa_frame(uint32_t lba, const cdi_xa_sector &s, uint8_t *frame)
{
	std::memset(frame, 0xff, 12);
	frame[0] = frame[11] = 0;
	const uint32_t at = lba + 150;
	frame[12] = cdi_bcd(at / 4500);
	frame[13] = cdi_bcd(at / 75 % 60);
	frame[14] = cdi_bcd(at % 75);
	frame[15] = 2;
	const uint8_t sub[4] = { s.file, s.channel, s.submode, s.coding };
	std::memcpy(frame + 16, sub, 4);
	std::memcpy(frame + 20, sub, 4);
	if (s.data.empty())
	{
		frame[24] = uint8_t(lba >> 8);
		frame[25] = uint8_t(lba);
	}
	else
		std::memcpy(frame + 24, s.data.data(), std::min<size_t>(s.data.size(), 2304));
}

// The disc: the data track's sectors, then audio_frames of CD audio whose
// left and right samples the routine gives (frame index, sample index).
typedef std::function<void(uint32_t frame, int i, int16_t *left, int16_t *right)> cdi_audio_source;

inline std::string cdi_write_disc(const std::string &path, const std::vector<cdi_xa_sector> &sectors,
                                  uint32_t audio_frames = 0, const cdi_audio_source &audio = {},
                                  uint32_t image_frames = 0)
{
	std::vector<cd_track_spec> tracks;
	if (!sectors.empty())
		tracks.push_back({ "MODE2_RAW", uint32_t(sectors.size()), false });
	if (audio_frames != 0)
		tracks.push_back({ "AUDIO", audio_frames, false });
	const uint32_t data = uint32_t(sectors.size());
	return cd_image_file(
		path, tracks,
		[&](uint32_t lba, uint8_t *frame) {
			if (lba < data)
				cdi_xa_frame(lba, sectors[lba], frame);
			else if (audio)
				for (int i = 0; i < 588; i++)
				{
					int16_t l = 0, r = 0;
					audio(lba - data, i, &l, &r);
					// CD audio samples as the image stores them: big-endian
					frame[4 * i] = uint8_t(uint16_t(l) >> 8);
					frame[4 * i + 1] = uint8_t(l);
					frame[4 * i + 2] = uint8_t(uint16_t(r) >> 8);
					frame[4 * i + 3] = uint8_t(r);
				}
		},
		image_frames);
}

// An ADPCM sector of a tone, 4-bit, filter 0, range 0: sample n of the
// stream at the given rate (the coding names it) is round(7 sin(2 pi f n /
// rate)) x 4096. Stereo codings put the tone on the left or right side,
// the other side silent; n starts at first.
inline std::vector<uint8_t> cdi_xa_tone(uint8_t coding, double hz, bool right, uint32_t first = 0)
{
	std::vector<uint8_t> data(2304, 0);
	const bool stereo = (coding & 1) != 0;
	const double rate = (coding & 4) ? 18900.0 : 37800.0;
	auto value = [&](uint32_t n) {
		const int v = int(std::lround(7.0 * std::sin(2.0 * M_PI * hz * n / rate)));
		return uint8_t(v & 15);
	};
	uint32_t n = first;
	for (int g = 0; g < 18; g++)
	{
		uint8_t *group = data.data() + 128 * g;
		if (!stereo)
			for (int u = 0; u < 8; u++)
				for (int i = 0; i < 28; i++)
					group[16 + 4 * i + (u >> 1)] |= uint8_t(value(n++) << ((u & 1) ? 4 : 0));
		else
			for (int p = 0; p < 4; p++)
				for (int i = 0; i < 28; i++)
					group[16 + 4 * i + p] |= uint8_t(value(n++) << (right ? 4 : 0));
	}
	return data;
}

// Every eighth sector real-time audio of a 1 kHz tone (18,900 Hz stereo,
// coding 5: one sector's 2,016 frames last eight sector periods), the tone
// on the side named, the others data sectors of file 1.
inline std::vector<cdi_xa_sector> cdi_tone_stream(size_t n, bool right, uint8_t channel = 0)
{
	std::vector<cdi_xa_sector> s(n);
	for (size_t i = 0; i < n; i += 8)
	{
		s[i].submode = XA_REALTIME | XA_FORM2 | XA_AUDIO;
		s[i].channel = channel;
		s[i].coding = 5;
		s[i].data = cdi_xa_tone(5, 1000.0, right, uint32_t(i / 8) * 2016);
	}
	return s;
}
