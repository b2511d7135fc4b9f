// spcroms.h - stand-in ROMs of ours for the SPC-1000, PHC-25, P2000T/P2000M
// and VG-5000, assembled with pasmo at test time.
//
// Every program starts at 0000 with interrupts off, sets its stack, writes
// DE B0 61 and an empty text after its status byte, sets the status to
// 0x80, runs the body, sets it to 0 and loops; the label "failed" sets it
// to 1 (sysrun -status). The SPC-1000's head first copies the IPL ROM into
// the RAM beneath it (writes always reach RAM) and switches the IPL out,
// after saving what 8000 read with the IPL in to SPC_HEAD.
#pragma once

#include "systest.h"
#include "tempdir.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace spcroms {

struct layout
{
	uint16_t status, stack;
	const char *prologue;   // run first, before the stack is set
};

constexpr uint16_t SPC_STATUS = 0x9000, SPC_HEAD = 0x9010;
constexpr uint16_t PHC_STATUS = 0xc000;
constexpr uint16_t P2000_STATUS = 0x9000;
constexpr uint16_t VG5K_STATUS = 0x4000;

constexpr layout SPC1000 = { SPC_STATUS, 0x8f00,
	                         "\tld a,(08000h)\n\tld (09010h),a\n"
	                         "\tld hl,0\n\tld de,0\n\tld bc,progend\n\tldir\n"
	                         "\tld bc,0a000h\n\tin a,(c)\n" };
constexpr layout PHC25 = { PHC_STATUS, 0xff00, "" };
constexpr layout P2000 = { P2000_STATUS, 0x9f00, "" };
constexpr layout VG5K = { VG5K_STATUS, 0xff00, "" };

inline std::string hex(unsigned v)
{
	static const char digits[] = "0123456789abcdef";
	std::string s = "0";
	for (int shift = 12; shift >= 0; shift -= 4)
		s += digits[(v >> shift) & 15];
	return s + "h";
}

inline std::string program(const layout &l, const std::string &body)
{
	return "status\tequ " + hex(l.status) + "\n\torg 0\n\tdi\n" + l.prologue + "\tld sp," + hex(l.stack) +
	       "\n"
	       "\tld a,0deh\n\tld (status+1),a\n\tld a,0b0h\n\tld (status+2),a\n"
	       "\tld a,061h\n\tld (status+3),a\n\txor a\n\tld (status+4),a\n"
	       "\tld a,080h\n\tld (status),a\n" +
	       body +
	       "\n\txor a\n\tld (status),a\npass\tjr pass\n"
	       "failed\tld a,1\n\tld (status),a\nstay\tjr stay\nprogend\n";
}

// The MC6847's built-in colours, 0xRRGGBB.
constexpr uint32_t MC6847_COLOURS[16] = {
	0x00ff00, 0xffff00, 0x0000ff, 0xff0000, 0xffffff, 0x00ffff, 0xff00ff, 0xff8000,
	0x000000, 0x00ff00, 0x000000, 0xffffff, 0x004000, 0x00ff00, 0x401000, 0xffc418,
};

// Bytes as "db" lines under a label.
inline std::string data(const std::string &label, const std::vector<uint8_t> &bytes)
{
	std::string s = label;
	for (size_t i = 0; i < bytes.size(); i++)
	{
		s += (i % 16 == 0 ? "\n\tdb " : ",") + hex(bytes[i]);
	}
	return s + "\n";
}

// The image cut into the set's files, each its length from its offset.
inline std::map<std::string, std::vector<uint8_t>> files(std::vector<uint8_t> image,
                                                         const std::vector<std::pair<std::string, uint32_t>> &cuts,
                                                         uint32_t end)
{
	image.resize(end, 0xff);
	std::map<std::string, std::vector<uint8_t>> out;
	for (size_t i = 0; i < cuts.size(); i++)
	{
		const uint32_t from = cuts[i].second, to = i + 1 < cuts.size() ? cuts[i + 1].second : end;
		out[cuts[i].first] = std::vector<uint8_t>(image.begin() + from, image.begin() + to);
	}
	return out;
}

#ifdef DRUX_PROGRAM
// snap/SYSTEM/final.png of the program run for a second on these ROMs.
inline sys_picture final_png(const char *system, const std::map<std::string, std::vector<uint8_t>> &roms)
{
	temp_dir dir;
	sys_write_rom_set(dir, system, roms);
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), std::string(system) + " -rompath . -video none -nothrottle -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	return sys_png_picture(dir.path() + "/snap/" + system + "/final.png");
}

// The first channel of what -wavwrite records at 48 kHz in two seconds of
// the program on these ROMs; none when the program fails.
inline std::vector<int16_t> recorded_sound(const char *system, const std::map<std::string, std::vector<uint8_t>> &roms)
{
	temp_dir dir;
	sys_write_rom_set(dir, system, roms);
	int status = 0;
	const std::string out = sys_drux(dir.path(), std::string(system) + " -rompath . -video none -nothrottle "
	                                 "-seconds_to_run 2 -samplerate 48000 -wavwrite out.wav", &status);
	EXPECT_EQ(status, 0) << out;
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("out.wav"), &rate);
	EXPECT_EQ(rate, 48000u);
	return status == 0 ? samples : std::vector<int16_t>();
}

// The recorded tone's pitch within 1 % of want, from the tenth of a second on.
inline void expect_pitch(const std::vector<int16_t> &samples, double want)
{
	ASSERT_GT(samples.size(), 48000u);
	EXPECT_NEAR(sys_tone_frequency(samples, 48000, 4800), want, want * 0.01);
}
#endif

} // namespace spcroms
