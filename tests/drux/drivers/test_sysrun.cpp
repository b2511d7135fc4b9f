// The system runner on real systems of the driver list: a status byte, a
// port, a frame count and a picture, and what it refuses (with gbrun and
// nesrun, its front ends), always with a message and exit code 2, never an
// abort.
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

void write(const std::string &path, const std::vector<uint8_t> &bytes)
{
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// An NROM cartridge whose code at 8000h is the bytes given.
std::vector<uint8_t> nes_cart(const std::vector<uint8_t> &code, uint8_t mapper = 0)
{
	std::vector<uint8_t> image = { 'N', 'E', 'S', 0x1a, 2, 1, uint8_t(mapper << 4), uint8_t(mapper & 0xf0), 0, 0, 0, 0, 0, 0, 0, 0 };
	std::vector<uint8_t> prg(0x8000, 0xea);
	std::copy(code.begin(), code.end(), prg.begin());
	prg[0x7ffc] = 0x00;
	prg[0x7ffd] = 0x80;
	image.insert(image.end(), prg.begin(), prg.end());
	image.resize(image.size() + 0x2000, 0);
	return image;
}

// A 32 KB Game Boy cartridge whose code at 0150h is the bytes given.
std::vector<uint8_t> gb_cart(const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> image(0x8000, 0);
	const uint8_t entry[] = { 0x00, 0xc3, 0x50, 0x01 };   // nop / jp 0150h
	std::memcpy(image.data() + 0x100, entry, sizeof(entry));
	std::copy(code.begin(), code.end(), image.begin() + 0x150);
	uint8_t complement = 0;
	for (int a = 0x134; a < 0x14d; a++)
		complement = uint8_t(complement - image[size_t(a)] - 1);
	image[0x14d] = complement;
	return image;
}

struct run_result
{
	int         code;
	std::string out;
};

run_result run(const std::string &dir, const std::string &command)
{
	int status = -1;
	const std::string out = outside_tool_output("cd '" + dir + "' && " + command + " 2>&1", &status);
	return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, out };
}

// lda #DE / sta 6001 / lda #B0 / sta 6002 / lda #61 / sta 6003 / "OK" at
// 6004, 0 after it / sta 6000 (0: passed) / jmp *
const std::vector<uint8_t> nes_pass = { 0xa9, 0xde, 0x8d, 0x01, 0x60, 0xa9, 0xb0, 0x8d, 0x02, 0x60, 0xa9, 0x61, 0x8d,
	                                    0x03, 0x60, 0xa9, 0x4f, 0x8d, 0x04, 0x60, 0xa9, 0x4b, 0x8d, 0x05, 0x60, 0xa9,
	                                    0x00, 0x8d, 0x06, 0x60, 0x8d, 0x00, 0x60, 0x4c, 0x21, 0x80 };

// ld hl,015Dh / 0153 ld a,(hl+) / or a / jr z,015B / ldh (01),a / jr 0153 /
// 015B jr 015B / 015D "Passed\n"
std::vector<uint8_t> gb_print()
{
	std::vector<uint8_t> code = { 0x21, 0x5d, 0x01, 0x2a, 0xb7, 0x28, 0x04, 0xe0, 0x01, 0x18, 0xf8, 0x18, 0xfe };
	for (const char *c = "Passed\n"; *c != 0; c++)
		code.push_back(uint8_t(*c));
	code.push_back(0);
	return code;
}

TEST(Sysrun, ReadsAStatusByteAPortAndAFrameCount)
{
	temp_dir dir;
	write(dir.path() + "/pass.nes", nes_cart(nes_pass));
	write(dir.path() + "/print.gb", gb_cart(gb_print()));
	write(dir.path() + "/idle.gb", gb_cart({ 0x18, 0xfe }));

	run_result r = run(dir.path(), "'" SYSRUN_PATH "' nes -cart pass.nes -status 6000");
	EXPECT_EQ(r.code, 0) << r.out;
	EXPECT_NE(r.out.find("OK\nsysrun: passed after "), std::string::npos) << r.out;

	r = run(dir.path(), "'" SYSRUN_PATH "' gbpocket -cart print.gb -out ff01");
	EXPECT_EQ(r.code, 0) << r.out;
	EXPECT_EQ(r.out.rfind("Passed\nsysrun: passed after ", 0), 0u) << r.out;

	// no verdict asked for: the frames end the run with no result
	r = run(dir.path(), "'" SYSRUN_PATH "' gbpocket -cart idle.gb -frames 30 -png last.png");
	EXPECT_EQ(r.code, 2) << r.out;
	EXPECT_EQ(r.out.rfind("sysrun: no result after ", 0), 0u) << r.out;
	const unsigned long long cycles = std::strtoull(r.out.c_str() + std::strlen("sysrun: no result after "), nullptr, 10);
	EXPECT_NEAR(double(cycles), 30 * 70224.0, 2 * 70224.0) << r.out;
	std::ifstream png(dir.path() + "/last.png", std::ios::binary);
	char signature[8] = {};
	png.read(signature, 8);
	EXPECT_EQ(std::string(signature + 1, 3), "PNG");

	// the sound of one emulated second, as a WAV file
	r = run(dir.path(), "'" SYSRUN_PATH "' gbpocket -cart idle.gb -limit 1 -wav sound.wav");
	EXPECT_EQ(r.code, 2) << r.out;
	std::ifstream wav(dir.path() + "/sound.wav", std::ios::binary | std::ios::ate);
	const std::streamoff size = wav.tellg();
	EXPECT_NEAR(double(size), 44 + 48000 * 4, 48000 * 4 / 50) << "stereo 16-bit samples of one second";
	wav.seekg(0);
	char riff[4] = {};
	wav.read(riff, 4);
	EXPECT_EQ(std::string(riff, 4), "RIFF");
}

TEST(Sysrun, RefusesWhatItCannotRunWithAMessage)
{
	temp_dir dir;
	write(dir.path() + "/idle.gb", gb_cart({ 0x18, 0xfe }));
	write(dir.path() + "/board.nes", nes_cart(nes_pass, 0xf7));
	struct refusal
	{
		const char *command;
		const char *message;
	};
	const refusal cases[] = {
		{ "'" SYSRUN_PATH "' nosuchsystem", "sysrun: unknown system nosuchsystem" },
		{ "'" SYSRUN_PATH "' gbpocket -cart idle.gb -flop1 x", "sysrun: unknown option -flop1 for gbpocket" },
		{ "'" SYSRUN_PATH "' gbpocket -cart idle.gb -status xyz", "sysrun: bad -status xyz" },
		{ "'" SYSRUN_PATH "' gbpocket -cart idle.gb -out ff01:nowhere", "sysrun: no space nowhere for -out" },
		{ "'" SYSRUN_PATH "' gbpocket -cart", "usage: sysrun SYSTEM" },
		{ "'" SYSRUN_PATH "' nes -cart board.nes", "sysrun: " },
		// the Game Boy's boot ROM is not in the ROM path
		{ "'" GBRUN_PATH "' -system gameboy -rompath . idle.gb", "gbrun: " },
		{ "'" NESRUN_PATH "' board.nes", "nesrun: " },
	};
	for (const refusal &c : cases)
	{
		SCOPED_TRACE(c.command);
		const run_result r = run(dir.path(), c.command);
		EXPECT_EQ(r.code, 2) << r.out;
		EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
		EXPECT_EQ(r.out.find("std::exception"), std::string::npos) << r.out;
		EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
	}
}

} // namespace
