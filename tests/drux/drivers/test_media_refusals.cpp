// test_media_refusals.cpp - files that hold no usable image, given to the
// systems' media slots at start-up: each is refused at mount with the
// file's name and the cause, and the start ends with the media error.
#include "mediastart.h"
#include "systest.h"
#include "tempdir.h"
#include "zipwriter.h"

#include "emu/emucore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/wait.h>
#include <random>
#include <string>

namespace {

std::string random_bytes(size_t size, uint32_t seed)
{
	std::mt19937 generator(seed);
	std::string bytes(size, '\0');
	for (char &c : bytes)
		c = char(generator() & 0xff);
	return bytes;
}

struct refusal
{
	std::string text;
	int         exit_code = 0;
};

// The fatal error that ends a start with the medium (zero-filled ROMs), or
// nothing when the machine runs a second.
refusal start_with(const char *system, const char *slot, const char *file, const std::string &bytes)
{
	sys_setup how;
	how.roms = { { "-", {} } };
	how.media.push_back({ slot, file, bytes });
	testing::internal::CaptureStderr();
	refusal result;
	try
	{
		sys_machine m(system, how);
		m.run_seconds(1);
	}
	catch (const emu_fatalerror &err)
	{
		result = { err.text(), err.exit_code() };
	}
	testing::internal::GetCapturedStderr();
	return result;
}

struct refusal_case
{
	const char *system, *slot, *file;
	std::string bytes;
	const char *cause;
};

void expect_refused(const refusal_case &c)
{
	SCOPED_TRACE(testing::Message() << c.system << " " << c.slot << " " << c.file << ", " << c.bytes.size() << " bytes");
	const refusal r = start_with(c.system, c.slot, c.file, c.bytes);
	EXPECT_EQ(r.exit_code, 4) << r.text;
	EXPECT_NE(r.text.find(std::string("load (") + c.file + ") failed: " + c.cause), std::string::npos) << r.text;
}

const char *const EMPTY = "The file is empty";

TEST(MediaRefusals, EmptyCartridgesAndQuickloads)
{
	const refusal_case cases[] = {
		{ "gba", "cart", "e.gba", "", EMPTY },
		{ "vboy", "cart", "e.vb", "", EMPTY },
		{ "n64", "cart", "e.z64", "", EMPTY },
		{ "odyssey2", "cart", "e.bin", "", EMPTY },
		{ "aquarius", "cart", "e.bin", "", EMPTY },
		{ "pc6001", "cart", "e.bin", "", EMPTY },
		{ "pc8401a", "cart1", "e.bin", "", EMPTY },
		{ "supracan", "cart", "e.bin", "", EMPTY },
		{ "vidbrain", "cart", "e.bin", "", EMPTY },
		{ "al8800bt", "quickload", "e.bin", "", EMPTY },
		{ "elf2", "quickload", "e.bin", "", EMPTY },
		{ "nascom1", "snapshot", "e.nas", "", EMPTY },
		{ "bbcb", "cart1", "e.rom", "", EMPTY },
	};
	for (const refusal_case &c : cases)
		expect_refused(c);
}

TEST(MediaRefusals, FilesShorterThanTheSmallestImage)
{
	std::string z64_header(104, '\0');
	z64_header.replace(0, 4, "\x80\x37\x12\x40", 4);
	const refusal_case cases[] = {
		{ "n64", "cart", "h.z64", z64_header, "The file is 104 bytes long; the smallest image is 4096 bytes" },
		{ "odyssey2", "cart", "s.bin", random_bytes(7, 1), "The file is 7 bytes long; the smallest image is 2048 bytes" },
	};
	for (const refusal_case &c : cases)
		expect_refused(c);
}

// The same from the command line, as a user gives them: one line that names
// the file and its cause, and the media error's exit code.
TEST(MediaRefusals, FilesShorterThanTheSmallestImageFromTheCommandLine)
{
	const std::string text = "10 PRINT \"HELLO\"\n20 END\n";
	ASSERT_EQ(text.size(), 24u) << "24 bytes of text";
	const struct
	{
		const char *system, *option, *file;
		std::string bytes;
		const char *cause;
	} cases[] = {
		{ "pce", "-cart", "empty.pce", "", EMPTY },
		{ "pce", "-cart", "s.pce", random_bytes(7, 11), "The file is 7 bytes long; the smallest image is 8192 bytes" },
		{ "genesis", "-cart", "s.bin", random_bytes(7, 12), "The file is 7 bytes long; the smallest image is 512 bytes" },
		{ "32x", "-cart", "s.32x", random_bytes(7, 13), "The file is 7 bytes long; the smallest image is 512 bytes" },
		{ "gba", "-cart", "s.gba", random_bytes(7, 14), "The file is 7 bytes long; the smallest image is 192 bytes" },
		{ "sg1000m3", "-cart", "s.sms", random_bytes(7, 15), "The file is 7 bytes long; the smallest image is 8192 bytes" },
		{ "gamegear", "-cart", "s.gg", random_bytes(7, 16), "The file is 7 bytes long; the smallest image is 8192 bytes" },
		{ "sg1000", "-cart", "s.sg", random_bytes(7, 17), "The file is 7 bytes long; the smallest image is 16 bytes" },
		{ "coleco", "-cart", "s.rom", random_bytes(7, 18), "The file is 7 bytes long; the smallest image is 16 bytes" },
		{ "a500n", "-floppydisk1", "s.adf", random_bytes(7, 19), "Invalid ADF file: shorter than one sector of 512 bytes" },
		{ "a800", "-floppydisk1", "s.atr", random_bytes(7, 21), "Invalid Atari disk image: shorter than one sector of 128 bytes" },
		{ "laser310", "-floppydisk1", "s.dsk", random_bytes(7, 22), "Invalid Laser disk image: shorter than one sector of 128 bytes" },
		{ "spectrum", "-quik", "s.raw", random_bytes(7, 20), "The file is 7 bytes long; the smallest image is 49161 bytes" },
		{ "c64", "-quik", "text.p00", text, "The file is 24 bytes long; the smallest image is 28 bytes" },
		{ "c64", "-quik", "text.t64", text, "The file is 24 bytes long; the smallest image is 96 bytes" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + c.file);
		int code = 0;
		const std::string out = sys_drux_with_medium(c.system, c.option, c.file, c.bytes, &code);
		EXPECT_EQ(code, 4) << out;
		EXPECT_NE(out.find(std::string(" load (") + c.file + ") failed: " + c.cause + "\n"), std::string::npos) << out;
	}
}

// A file one byte shorter than the smallest image of its slot and format is
// refused from the command line with the exit code of a media error; one of
// the smallest length runs (an empty microdrive is a blank cartridge).
TEST(MediaRefusals, FilesJustShorterThanTheSmallestRunAtItsLength)
{
	const struct
	{
		const char *system, *option, *extension;
		uint64_t    smallest;
		bool        blank = false;   // an empty file is a blank medium
	} cases[] = {
		{ "ql", "-cart", "bin", 16 },      { "ql", "-cass1", "mdv", 686, true },   { "c16", "-cart", "bin", 16 },
		{ "plus4", "-cart", "lo", 16 },    { "a800", "-cart2", "rom", 0x2000 }, { "atarist", "-cart", "stc", 16 },
		{ "saturn", "-cart", "bin", 16 },  { "jaguar", "-cart", "j64", 1 },     { "jaguar", "-cart", "rom", 2 },
		{ "jaguar", "-quik", "bin", 2 },   { "psu", "-quik", "exe", 2048 },   { "psu", "-quik", "cpe", 5 },
		{ "psu", "-quik", "psf", 16 },     { "vic20", "-cart", "a0", 16 },    { "nc100", "-cart", "crd", 0x800 },
	};
	for (const auto &c : cases)
	{
		std::vector<uint64_t> lengths = { c.smallest - 1, c.smallest };
		if (c.blank)
			lengths.push_back(0);
		for (uint64_t length : lengths)
		{
			const std::string file = std::string("f.") + c.extension;
			const std::string cause = medium_too_short(length, c.smallest);
			const bool runs = length == c.smallest || (length == 0 && c.blank);
			sys_expect_medium_start(c.system, c.option, file, random_bytes(size_t(length), uint32_t(length) + 30),
			                        runs ? nullptr : cause.c_str(), 2);
		}
	}
}

// A cartridge is no larger than the space the system maps it into.
TEST(MediaRefusals, CartridgesLargerThanTheSlot)
{
	const std::string big = random_bytes(3 << 20, 2);
	const refusal_case cases[] = {
		{ "vc4000", "cart", "b.bin", big, "The file is 3145728 bytes long; the slot holds at most 5632 bytes" },
		{ "coleco", "cart", "b.rom", big, "The file is 3145728 bytes long; the slot holds at most 32768 bytes" },
		{ "adam", "cart", "b.rom", big, "The file is 3145728 bytes long; the slot holds at most 32768 bytes" },
		{ "cgenie", "cart", "b.rom", big, "The file is 3145728 bytes long; the slot holds at most 4096 bytes" },
		{ "px8", "cart1", "b.rom", big, "The file is 3145728 bytes long; the slot holds at most 32768 bytes" },
	};
	for (const refusal_case &c : cases)
		expect_refused(c);
}

// Files of the formats' own kinds that hold nothing of them.
TEST(MediaRefusals, FilesThatAreNotTheFormat)
{
	const std::vector<uint8_t> zip = make_zip({ { "prg.bin", std::vector<uint8_t>(0x4000, 0xea) } });
	const std::string zip_file(zip.begin(), zip.end());
	const refusal_case cases[] = {
		{ "nascom1", "snapshot", "r.nas", random_bytes(7, 3), "No valid line: not a NAS file" },
		{ "nascom1", "snapshot", "r.nas", random_bytes(3000, 4), "No valid line: not a NAS file" },
		{ "primoa32", "cassette", "e.ptp", "", EMPTY },
		{ "primoa32", "cassette", "r.ptp", random_bytes(7, 5), "not a PTP tape" },
		{ "primoa32", "cassette", "r.ptp", random_bytes(20000, 6), "not a PTP tape" },
		{ "c64", "cart1", "r.crt", random_bytes(200 * 1024, 7), "no \"C64 CARTRIDGE\" signature: not a CRT file" },
		{ "pet2001n", "cartridge1", "e.crt", "", "a CRT file is not read on this system" },
		{ "cbm610", "cart1", "b.crt", random_bytes(3 << 20, 8), "a CRT file is not read on this system" },
		{ "lviv", "dump", "r.sav", random_bytes(7, 9), "no \"LVOV/DUMP/2.0/\" mark: not a Lviv snapshot" },
		{ "lviv", "dump", "c.sav", std::string("LVOV/DUMP/2.0/") + random_bytes(1000, 10),
		  "the snapshot is not 82,219 bytes long" },
		{ "aes", "cart", "r.rpk", random_bytes(3000, 11), "Error loading multicart: no pcb found." },
		// a ZIP under the slot's plain extension is read as that format
		{ "nes", "cart", "z.nes", zip_file, "Bad header: neither an iNES nor a UNIF file" },
		// and a ZIP named as a package without a layout is a broken package
		{ "aes", "cart", "z.rpk", zip_file, "Error loading multicart: missing layout" },
	};
	for (const refusal_case &c : cases)
		expect_refused(c);
}

// A tape refused names its cause: an empty file, a file no format of the
// slot identifies, and a file whose header the format refuses.
TEST(MediaRefusals, CassettesNameTheirCause)
{
	const refusal_case cases[] = {
		{ "coco", "cassette", "e.wav", "", EMPTY },
		{ "cpc6128", "cassette", "r.cdt", random_bytes(3000, 12), "no \"ZXTape!\" signature: not a TZX or CDT tape" },
		{ "spectrum", "cassette", "r.tzx", random_bytes(7, 13), "the file is too short for a TZX header" },
		{ "coco", "cassette", "r.wav", random_bytes(64, 14), "not a WAV tape" },
	};
	for (const refusal_case &c : cases)
		expect_refused(c);
}

// A CPC disk image whose track table claims more tracks than the file holds.
std::string cut_dsk(const char *magic, int tracks, int sides, size_t length)
{
	std::string disk(length, '\0');
	disk.replace(0, std::strlen(magic), magic);
	disk[48] = char(tracks);
	disk[49] = char(sides);
	if (magic[0] == 'M')
		disk[51] = 0x13;   // 4,864-byte records
	else
		for (int i = 0; i < tracks * sides; i++)
			disk[size_t(52 + i)] = 0x13;
	return disk;
}

TEST(MediaRefusals, CutDiskImages)
{
	const char *const standard = "MV - CPCEMU Disk-File\r\nDisk-Info\r\n";
	const char *const extended = "EXTENDED CPC DSK File\r\nDisk-Info\r\n";
	const refusal_case cases[] = {
		{ "cpc6128", "flop1", "c.dsk", cut_dsk(standard, 40, 1, 256 + 4864 + 100),
		  "Invalid DSK file: the image is cut short: track 1 of 40 is past the end of the file" },
		{ "cpc6128", "flop1", "x.dsk", cut_dsk(extended, 40, 2, 256 + 3 * 4864),
		  "Invalid DSK file: the image is cut short: track 1 side 1 of 40 is past the end of the file" },
		{ "pcw8256", "flop1", "c.dsk", cut_dsk(standard, 80, 2, 256 + 79 * 4864),
		  "Invalid DSK file: the image is cut short: track 39 side 1 of 80 is past the end of the file" },
		{ "pcw8256", "flop1", "x.dsk", cut_dsk(extended, 40, 1, 300),
		  "Invalid DSK file: the image is cut short: track 0 of 40 is past the end of the file" },
	};
	for (const refusal_case &c : cases)
		expect_refused(c);
}

} // namespace
