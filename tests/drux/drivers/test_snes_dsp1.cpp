// test_snes_dsp1.cpp - the DSP-1 cartridge chip driven by cartridges of our
// own through its ports: the transfer protocol and the commands that need
// no data ROM, the routines that read the data ROM (a test-made
// "dsp1data.bin"), the chip-present rule, a short or missing data ROM, and
// the save state in the middle of a command.
#include "drux/drivers/snes.h"
#include "drux/machine/snes_dsp1.h"

#include "snesdsp1.h"
#include "statefile.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sys/wait.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using snesdsp1::script;

// Results of a script run: bytes from 7E:2000 on, words read low byte first.
struct results
{
	std::vector<uint8_t> bytes;
	uint8_t at(size_t i) const { return i < bytes.size() ? bytes[i] : 0xee; }
	uint16_t word(size_t i) const { return uint16_t(at(2 * i) | at(2 * i + 1) << 8); }
	uint8_t rom_8000 = 0, rom_c000 = 0;   // the ROM under the ports
};

// The script's cartridge (type byte as given) on `snes` with the data ROM
// words, run until its status says it is done.
void play(const script &s, const std::vector<uint16_t> &words, results &out, uint8_t type = 0x03, size_t n = 64)
{
	std::vector<uint8_t> image;
	SNES_CART(snesdsp1::cart(type), snesdsp1::script_program(s), image);
	sys_setup how;
	how.roms = snesdsp1::roms(words);
	how.media = { { "cart", "dsp1.sfc", std::string(image.begin(), image.end()) } };
	sys_machine m("snes", how);
	ASSERT_EQ(snes_get_state(m)->cart_chip, type == 0x03 ? CHIP_DSP1 : CHIP_NONE);
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS)) << "the script did not finish";
	out.bytes.assign(snes_ram + snesdsp1::RESULTS, snes_ram + snesdsp1::RESULTS + n);
	out.rom_8000 = snes_ram[0x208000];
	out.rom_c000 = snes_ram[0x20c000];
}

const std::vector<uint16_t> no_rom(1024, 0);

/* ----- the protocol and the commands without data ROM ----- */

TEST(SnesDsp1, PortProtocolAndPlainCommands)
{
	script s;
	s.status(4);                                  // 0-3
	s.command(0x00).status(2);                    // 4-5
	s.words({ 0x4000, 0x4000 }).read(1);          // word 3 (bytes 6-7)
	s.command(0x20).words({ 0x4000, 0x4000 }).read(1);   // word 4
	s.command(0x45).status(2).read_bytes(1);      // bytes 10-12: ignored
	s.command(0x01).words({ 0x4000, 0x1000, 0x2000, 0x3000 }).status(2).read_bytes(1);   // 13-15
	s.read_bytes(1);                              // 16: idle, 0x80 offered as a command
	s.command(0x0f).word(0).read(1);              // word 17/2... bytes 17-18
	s.command(0x2f).word(0).read(1);              // bytes 19-20
	// the status address takes data writes
	s.write_status(0x00).write_status(0x00).write_status(0x40).write_status(0x00).write_status(0x40);
	s.read(1);                                    // bytes 21-22
	results r;
	play(s, no_rom, r);
	const uint8_t expected[] = { 0x00, 0x84, 0x00, 0x84, 0x00, 0x80 };
	for (size_t i = 0; i < sizeof(expected); i++)
		EXPECT_EQ(r.at(i), expected[i]) << "status read " << i;
	EXPECT_EQ(r.word(3), 0x2000) << "0x4000 x 0x4000";
	EXPECT_EQ(r.word(4), 0x2001) << "multiply plus one";
	EXPECT_EQ(r.at(10), 0x00);
	EXPECT_EQ(r.at(11), 0x84) << "command 0x45 is ignored";
	EXPECT_EQ(r.at(12), 0x45) << "the ignored command stays in the data register";
	EXPECT_EQ(r.at(13), 0x00);
	EXPECT_EQ(r.at(14), 0x84) << "attitude waits for a command after four words";
	EXPECT_EQ(r.at(15), 0x80);
	EXPECT_EQ(r.at(17) | r.at(18) << 8, 0x0000) << "memory test";
	EXPECT_EQ(r.at(19) | r.at(20) << 8, 0x0100) << "memory size";
	EXPECT_EQ(r.at(21) | r.at(22) << 8, 0x2000) << "through the status address";
}

// One command of fixed words and its results, with no data ROM involved.
struct plain_case
{
	const char *what;
	uint8_t command;
	std::vector<int> in;
	std::vector<uint16_t> out;
};

TEST(SnesDsp1, CommandsWithoutDataRom)
{
	const plain_case cases[] = {
		{ "inverse of zero", 0x10, { 0, 0x1234 }, { 0x7fff, 0x002f } },
		{ "inverse of 0x4000", 0x10, { 0x4000, 0 }, { 0x7fff, 0x0001 } },
		{ "inverse of -0x4000", 0x30, { -0x4000, 0 }, { 0xc000, 0x0002 } },
		// triangle with radius -0x8000 gives -sin and -cos
		{ "sin and cos of 0x4000", 0x04, { 0x4000, -0x8000 }, { 0x8001, 0x0000 } },
		{ "sin and cos of -0x8000", 0x24, { -0x8000, -0x8000 }, { 0x0000, 0x8000 } },
		{ "sin and cos of 0", 0x04, { 0, -0x8000 }, { 0x0000, 0x8001 } },
		{ "distance of the origin", 0x28, { 0, 0, 0 }, { 0x0000 } },
		{ "radius", 0x08, { 0x4000, 0x4000, 0x4000 }, { 0x0000, 0x6000 } },
		{ "range", 0x18, { 3, 4, 0, 5 }, { 0x0000 } },
		{ "range plus one", 0x38, { 0x4000, 0, 0, 0 }, { 0x2001 } },
		// a quarter turn takes x to -y
		{ "rotate", 0x0c, { 0x4000, 0x1000, 0 }, { 0x0000, 0xf001 } },
		{ "polar about z", 0x1c, { 0x4000, 0, 0, 0x1000, 0, 0 }, { 0x0000, 0xf001, 0x0000 } },
	};
	script s;
	for (const plain_case &c : cases)
	{
		s.command(c.command);
		for (int w : c.in)
			s.word(uint16_t(w));
		s.read(int(c.out.size()));
	}
	results r;
	play(s, no_rom, r);
	size_t w = 0;
	for (const plain_case &c : cases)
		for (size_t i = 0; i < c.out.size(); i++, w++)
			EXPECT_EQ(r.word(w), c.out[i]) << c.what << ", result " << i;
}

// The matrices: attitude A with scale 0x7FFF and no turn is half the unit
// matrix; attitude B with a quarter turn about z swaps x and y. Objective
// and subjective products use its columns and its rows, scalar its first
// column.
TEST(SnesDsp1, AttitudeMatricesAndTheirProducts)
{
	script s;
	s.command(0x01).words({ 0x7fff, 0, 0, 0 });
	s.command(0x09).words({ 0x2000, 0x4000, -0x2000 }).read(3);    // words 0-2
	s.command(0x11).words({ 0x7fff, 0x4000, 0, 0 });
	s.command(0x19).words({ 0x4000, 0, 0 }).read(3);                // 3-5: columns
	s.command(0x13).words({ 0x4000, 0, 0 }).read(3);                // 6-8: rows
	s.command(0x1b).words({ 0x4000, 0x2000, 0 }).read(1);           // 9
	s.command(0x21).words({ 0x7fff, 0, 0, 0 });
	s.command(0x2b).words({ 0x4000, 0x4000, 0x4000 }).read(1);      // 10
	results r;
	play(s, no_rom, r);
	auto near = [&](size_t i, int want) {
		EXPECT_NEAR(int16_t(r.word(i)), want, 4) << "word " << i;
	};
	near(0, 0x1000);
	near(1, 0x2000);
	near(2, -0x1000);
	// the quarter turn: M[0][1] = s, M[1][0] = -s
	near(3, 0);
	near(4, 0x2000);
	near(5, 0);
	near(6, 0);
	near(7, -0x2000);
	near(8, 0);
	near(9, -0x1000);   // M[0][0] 0, M[1][0] -s
	near(10, 0x2000);   // attitude C: M[0][0] s only
}

/* ----- the data ROM ----- */

// With a data ROM close to the chip's, the reciprocals and roots come out
// right; a root node changed shows that distance reads exactly it.
TEST(SnesDsp1, RoutinesOnTheDataRom)
{
	std::vector<uint16_t> words = snesdsp1::model_words();
	script s;
	s.command(0x10).words({ 0x6000, 0 }).read(2);         // 0-1: 1 / 0.75
	s.command(0x10).words({ 0x3000, 0 }).read(2);         // 2-3: 1 / 0.375
	s.command(0x10).words({ -0x6000, 2 }).read(2);        // 4-5: 1 / -3
	s.command(0x28).words({ 3, 4, 0 }).read(1);           // 6
	s.command(0x28).words({ 0x300, 0x400, 0 }).read(1);   // 7
	s.command(0x28).words({ 100, 0, 0 }).read(1);         // 8
	s.command(0x28).words({ 1000, 2000, 2000 }).read(1);  // 9
	results r;
	play(s, words, r);
	auto value = [&](size_t c) { return int16_t(r.word(c)) / 32768.0 * std::pow(2.0, int16_t(r.word(c + 1))); };
	EXPECT_NEAR(value(0), 1 / 0.75, 0.001);
	EXPECT_EQ(r.word(1), 1);
	EXPECT_NEAR(value(2), 1 / 0.375, 0.001);
	EXPECT_NEAR(value(4), -1 / 3.0, 0.001);
	EXPECT_EQ(r.word(6), 5);
	EXPECT_EQ(r.word(7), 0x500);
	EXPECT_EQ(r.word(8), 100);
	EXPECT_NEAR(r.word(9), 3000, 2);

	// 3, 4, 0: R = 25 normalised to 0x6400 at exponent 25, halved: node 25
	words[0xd5 + 25] = 0x7000;
	script one;
	one.command(0x28).words({ 3, 4, 0 }).read(1);
	results changed;
	play(one, words, changed);
	EXPECT_EQ(changed.word(0), 7) << "0x7000 >> 12";
}

// With the projection of a tilted view set up, target takes screen points
// to the ground and project takes them back to where they were: the two
// chains of normalisations, reciprocals and clips agree.
TEST(SnesDsp1, TargetAndProjectAreInverse)
{
	const std::initializer_list<int> view = { 0, 0, 0x40, 0x100, 0x100, 0x0000, 0x1800 };
	std::vector<std::pair<int, int>> screen;
	for (int v : { -0x40, 0, 0x20, 0x40 })
		for (int h : { -0x40, 0, 0x40 })
			screen.push_back({ h, v });
	script s;
	s.command(0x02).words(view).read(4);
	for (const auto &p : screen)
		s.command(0x0e).words({ p.first, p.second }).read(2);
	results ground;
	play(s, snesdsp1::model_words(), ground, 0x03, 4 * 2 + screen.size() * 4);
	EXPECT_NE(int16_t(ground.word(1)), 0) << "the view's vertical offset";

	script back;
	back.command(0x02).words(view).read(4);
	for (size_t i = 0; i < screen.size(); i++)
		back.command(0x06).words({ int16_t(ground.word(4 + 2 * i)), int16_t(ground.word(5 + 2 * i)), 0 }).read(3);
	results r;
	play(back, snesdsp1::model_words(), r, 0x03, 4 * 2 + screen.size() * 6);
	for (size_t i = 0; i < screen.size(); i++)
	{
		SCOPED_TRACE(testing::Message() << "h " << screen[i].first << ", v " << screen[i].second);
		EXPECT_NEAR(int16_t(r.word(4 + 3 * i)), screen[i].first, 2);
		EXPECT_NEAR(int16_t(r.word(5 + 3 * i)), screen[i].second, 2);
		EXPECT_GT(int16_t(r.word(6 + 3 * i)), 0) << "the scale";
	}
	// nearer lines (lower v) spread wider on the ground
	EXPECT_GT(int16_t(ground.word(4 + 2 * 2)) - int16_t(ground.word(4)), int16_t(ground.word(4 + 2 * 11)) - int16_t(ground.word(4 + 2 * 9)));
}

// The memory dump gives the 1,024 words in order (big-endian in the file),
// then the chip waits for a command.
TEST(SnesDsp1, MemoryDumpReturnsTheDataRom)
{
	std::vector<uint16_t> words(1024);
	for (size_t i = 0; i < words.size(); i++)
		words[i] = uint16_t(i * 0x0101 + 0x1234 * (i & 3));
	script s;
	s.command(0x1f).word(0).read(1024).status(2).read_bytes(1);
	results r;
	play(s, words, r, 0x03, 2048 + 3);
	for (size_t i = 0; i < words.size(); i++)
		ASSERT_EQ(r.word(i), words[i]) << "word " << i;
	EXPECT_EQ(r.at(2048), 0x00);
	EXPECT_EQ(r.at(2049), 0x84);
	EXPECT_EQ(r.at(2050), 0x80);
}

// Raster streams groups of four for Vs, Vs + 1, ... until 0x8000 is written
// as the last word of a group; each group is the one a raster command of
// that line alone gives.
TEST(SnesDsp1, RasterStreamsLinesUntil8000)
{
	script s;
	auto parameter = [&]() {
		s.command(0x02).words({ 0x0100, 0x0200, 0x0300, 0x0100, 0x0200, 0x1000, 0x2000 }).read(4);
	};
	parameter();                                                  // 0-3
	s.command(0x0a).word(0x0010).read(4).read(4).read(3).word(0x8000);   // 4-14
	s.status(2).read_bytes(1);                                   // bytes 30-32
	s.read_bytes(1);
	s.command(0x0a).word(0x0011).read(4).read(3).word(0x8000);   // 17-23
	results r;
	play(s, snesdsp1::model_words(), r);
	EXPECT_EQ(r.at(30), 0x00);
	EXPECT_EQ(r.at(31), 0x84) << "the stream ended";
	EXPECT_EQ(r.at(32), 0x80);
	for (size_t i = 0; i < 4; i++)
		EXPECT_EQ(r.word(8 + i), r.word(17 + i)) << "line 0x11, word " << i;
	EXPECT_NE(r.word(4), r.word(8)) << "successive lines differ";
}

// After a freeze command every data access is ignored: no command runs and
// the status shows the chip not ready.
TEST(SnesDsp1, FreezeIgnoresEveryAccess)
{
	for (uint8_t freeze : { 0x1a, 0x2a, 0x3a })
	{
		script s;
		s.command(freeze).command(0x00).words({ 0x4000, 0x4000 }).read(1).status(2);
		results r;
		play(s, no_rom, r);
		EXPECT_NE(r.word(0), 0x2000) << std::hex << int(freeze);
		EXPECT_EQ(r.at(2), 0x00);
		EXPECT_EQ(r.at(3), 0x04) << std::hex << int(freeze);
	}
}

// A reset wakes a frozen chip.
TEST(SnesDsp1, ResetEndsTheFreeze)
{
	std::vector<uint8_t> image;
	SNES_CART(snesdsp1::cart(), snesdsp1::script_program(script().command(0x1a)), image);
	sys_setup how;
	how.roms = snesdsp1::roms(no_rom);
	how.media = { { "cart", "dsp1.sfc", std::string(image.begin(), image.end()) } };
	sys_machine m("snes", how);
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS));
	EXPECT_EQ(dsp1_state.Sr & 0x80, 0);
	m.harness().reset();
	EXPECT_EQ(sys_peek(m, 0x20c000), 0x00);
	EXPECT_EQ(sys_peek(m, 0x20c000), 0x84);
	EXPECT_EQ(sys_peek(m, 0x208000), 0x80);
}

// Gyrate with Ay = Ax = 1, U = 1, F = -16384 and these words reaches clip
// with exponent -57: the word before the table's start is taken as word 0.
TEST(SnesDsp1, ClipBelowWordZeroReadsWordZero)
{
	std::vector<uint16_t> words(1024, 0);
	words[0x2e] = 0x2000;   // normalising sin(1) = 2
	words[0x30] = 0x0001;   // normalising -1, 0 and -1's low part
	words[0xe4] = 0x4000;   // the reciprocal estimate of cos(1)
	int16_t ry[2];
	for (int i = 0; i < 2; i++)
	{
		words[0] = i == 0 ? 0x0000 : 0xc000;
		script s;
		s.command(0x14).words({ 0, 1, 1, 1, -16384, 0 }).read(3);
		results r;
		play(s, words, r);
		ry[i] = int16_t(r.word(2));
	}
	EXPECT_EQ(ry[0], 1) << "Ay + L + (-2 x word 0 >> 15)";
	EXPECT_EQ(ry[1], -2);
}

/* ----- presence, a bad data ROM and the save state ----- */

// The same cartridge without the chip's type byte reads ROM at the data and
// status ports and logs the chip windows of banks 60-6F as unmapped.
TEST(SnesDsp1, PresentOnlyWhenTheCartTypeNamesIt)
{
	script s;
	s.status(2).read_bytes(1);
	results with, without;
	play(s, no_rom, with);
	play(s, no_rom, without, 0x00);
	EXPECT_EQ(with.at(1), 0x84);
	EXPECT_EQ(with.at(2), 0x80);
	EXPECT_EQ(without.at(0), without.rom_c000);
	EXPECT_EQ(without.at(1), without.rom_c000);
	EXPECT_EQ(without.at(2), without.rom_8000);

	std::vector<uint8_t> image;
	SNES_CART(snesdsp1::cart(0x00), snesdsp1::script_program(s), image);
	sys_setup how;
	how.roms = snesdsp1::roms(no_rom);
	how.media = { { "cart", "plain.sfc", std::string(image.begin(), image.end()) } };
	sys_machine m("snes", how);
	m.run_frames(1);
	m.clear_log();
	sys_peek(m, 0x604000);
	EXPECT_NE(m.log().find("snes_r_bank4: Unmapped external chip read: 4000"), std::string::npos) << m.log();
}

// A short "dsp1data.bin" loads with the ROM loader's message; the words it
// lacks read as the region's cleared bytes. A missing one stops the start.
TEST(SnesDsp1, ShortOrMissingDataRom)
{
	script s;
	s.command(0x17).word(0).read(1024);
	std::vector<uint8_t> image;
	SNES_CART(snesdsp1::cart(), snesdsp1::script_program(s), image);

	std::vector<uint8_t> part(100);
	for (size_t i = 0; i < part.size(); i++)
		part[i] = uint8_t(0xa0 + i);
	sys_setup how;
	how.roms = snescart::roms();
	how.files = { { "snes/dsp1data.bin", std::string(part.begin(), part.end()) } };
	how.media = { { "cart", "dsp1.sfc", std::string(image.begin(), image.end()) } };
	{
		sys_machine m("snes", how);
		EXPECT_NE(m.output().find("dsp1data.bin WRONG LENGTH"), std::string::npos) << m.output();
		ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS));
		for (size_t i = 0; i < 1024; i++)
		{
			const uint16_t want = i < 50 ? uint16_t(part[2 * i] << 8 | part[2 * i + 1]) : 0;
			const uint8_t *got = snes_ram + snesdsp1::RESULTS + 2 * i;
			ASSERT_EQ(uint16_t(got[0] | got[1] << 8), want) << "word " << i;
		}
	}

	temp_dir dir;
	sys_write_rom_set(dir, "snes", snescart::roms());
	ASSERT_EQ(std::remove((dir.path() + "/snes/dsp1data.bin").c_str()), 0);
	ASSERT_TRUE(dir.write("c.sfc", std::string(image.begin(), image.end())));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "snes -rompath . -cart c.sfc -nothrottle -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(WEXITSTATUS(status), 2) << out;
	EXPECT_NE(out.find("dsp1data.bin NOT FOUND (needed by the cartridge's DSP-1)\n"
	                   "Searched: ./snes/, ./snes.zip\n"
	                   "ERROR: required files are missing, the system cannot be run."),
	          std::string::npos)
	    << out;
}

// The coprocessors' data ROMs are needed by a cartridge with the chip only:
// a plain cartridge starts without them.
TEST(SnesDsp1, PlainCartridgeStartsWithoutTheDataRoms)
{
	script s;
	s.status(2);
	std::vector<uint8_t> image;
	SNES_CART(snesdsp1::cart(0x00), snesdsp1::script_program(s), image);
	temp_dir dir;
	sys_write_rom_set(dir, "snes", snescart::roms());
	for (const char *name : { "dsp1data.bin", "dsp3data.bin" })
		ASSERT_EQ(std::remove((dir.path() + "/snes/" + name).c_str()), 0);
	ASSERT_TRUE(dir.write("plain.sfc", std::string(image.begin(), image.end())));
	int status = 0;
	const std::string out = sys_drux(
	    dir.path(), "snes -rompath . -cart plain.sfc -nothrottle -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

// Work RAM and the chip's record up to its data ROM.
std::vector<uint8_t> ram_and_chip(sys_machine &m)
{
	std::vector<uint8_t> bytes = sys_program_bytes(m, 0x7e0000, 0x7e3fff);
	const uint8_t *chip = reinterpret_cast<const uint8_t *>(&dsp1_state);
	bytes.insert(bytes.end(), chip, chip + offsetof(dsp1_record, DataRom));
	return bytes;
}

// The busy cartridge with the model data ROM.
sys_setup busy_setup(const std::vector<uint8_t> &image)
{
	sys_setup how;
	how.roms = snesdsp1::roms(snesdsp1::model_words());
	how.media = { { "cart", "busy.sfc", std::string(image.begin(), image.end()) } };
	return how;
}

TEST(SnesDsp1, SaveStateInTheMiddleOfACommand)
{
	std::vector<uint8_t> image;
	SNES_CART(snesdsp1::cart(), snesdsp1::busy_program(), image);
	sys_machine m("snes", busy_setup(image));
	m.run_frames(20);
	const uint16_t frames = uint16_t(snes_ram[0x7e0012] | snes_ram[0x7e0013] << 8);
	EXPECT_GT(frames, 20) << "the chip's loop is slow";
	for (int i = 0; i < 1000 && dsp1_state.FsmMajorState == 0; i++)
		m.run_cycles(40);
	ASSERT_NE(dsp1_state.FsmMajorState, 0) << "never in a command";
	expect_state_round_trip(m, 100, [&]() { return ram_and_chip(m); });
}

// A loaded command under way is one of the table's, with fewer parameters
// taken than it has: the next byte ran the table's missing routine, or
// wrote past the seven-word parameter buffer.
TEST(SnesDsp1, LoadedCommandsOutsideTheTableAreRefused)
{
	std::vector<uint8_t> image;
	SNES_CART(snesdsp1::cart(), snesdsp1::busy_program(), image);
	sys_machine m("snes", busy_setup(image));
	m.run_frames(5);
	const std::string own = state_saved(m, "own.sta");
	ASSERT_FALSE(own.empty());
	// the transfer state, the command and the words it has taken
	const auto chip = [&](int64_t state, int64_t command, int64_t count) {
		const std::string a = state_with_value(m, own, "dsp1_state.FsmMajorState", state);
		return state_with_value(m, state_with_value(m, a, "dsp1_state.Command", command), "dsp1_state.DataCounter", count);
	};
	const char *const command_line = "State not loaded: the DSP-1's command is out of range";
	expect_refused_load(m, chip(1, 0x40, 0), command_line);
	expect_refused_load(m, chip(2, 0x2a, 0), command_line);
	expect_refused_load(m, chip(1, 0x00, 2), "State not loaded: the DSP-1's parameter count is out of range");
	expect_refused_load(m, chip(3, 0x00, 0), "State not loaded: the DSP-1's transfer state is out of range");
	// the multiply's second parameter is still to come; an idle chip keeps any byte offered
	EXPECT_EQ(state_loaded(m, chip(1, 0x00, 1)), STATERR_NONE) << state_refusal(m);
	EXPECT_EQ(state_loaded(m, chip(0, 0x45, 0)), STATERR_NONE) << state_refusal(m);
	m.run_frames(2);
}

} // namespace
