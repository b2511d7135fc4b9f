// test_snes_cart.cpp - SNES cartridges on the snes record: copier headers,
// the header score and mapping mode, the mapping with its mirrors, chip and
// SRAM detection, the information log, battery RAM and bad images, with
// cartridges of our own (snescart.h).
#include "snescart.h"
#include "systest.h"

#include "drux/drivers/snes.h"
#include "drux/image.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using snescart::layout;

std::string text(const std::vector<uint8_t> &bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

sys_setup cart_setup(const std::vector<uint8_t> &image, const std::string &file = "game.sfc")
{
	sys_setup how;
	how.roms = snescart::roms();
	how.media = { { "cart", file, text(image) } };
	return how;
}

snes_state *state(sys_machine &m)
{
	return snes_get_state(m);
}

// The byte at bank:addr of the CPU address image.
uint8_t at(uint32_t address)
{
	return snes_ram[address];
}

// A header of our own at base: reset vector to a SEI in the same 32 KB
// block, checksum and complement, the map byte, licensee 33 and small
// size fields: the full score of 20 where the map byte suits the base.
void put_header(std::vector<uint8_t> &image, uint32_t base, uint8_t map, uint16_t reset = 0x8000)
{
	if (image.size() < base + 0x40)
		image.resize(base + 0x40);
	uint8_t *h = &image[base];
	std::memcpy(h, "HEADER OF OUR OWN    ", 21);
	h[0x15] = map;
	h[0x16] = 0;
	h[0x17] = 0x0c;
	h[0x18] = 0;
	h[0x19] = 1;
	h[0x1a] = 0x33;
	h[0x1c] = 0x34;
	h[0x1d] = 0x12;
	h[0x1e] = 0xcb;
	h[0x1f] = 0xed;
	h[0x3c] = uint8_t(reset);
	h[0x3d] = uint8_t(reset >> 8);
	image[(reset & 0x7fff) | (base & ~0x7fffu)] = 0x78;
}

asm_program idle_program()
{
	asm_program program;
	program.bytes = sys_assemble(ASM_65816, snescart::program(""), 0x8000);
	program.labels["reset"] = 0x8000;
	return program;
}

/* ----- copier headers and the score ----- */

TEST(SnesCart, CopierHeadersAreSkipped)
{
	struct row
	{
		uint32_t    length;
		uint16_t    first_word;
		bool        swc;
		const char *line;
		uint32_t    skipped;
	};
	// clang-format off
	const row rows[] = {
		{ 0x80200, 0x0040, false, "Found header (size) - Skipped\n",  0x200 },
		{ 0x80200, 0x1234, false, "Found header (extra) - Skipped\n", 0x200 },
		{ 0x80200, 0x1234, true,  "Found header (SWC) - Skipped\n",   0x200 },
		{ 0x80000, 0x1234, false, "No header found.\n",               0 },
	};
	// clang-format on
	snescart::spec s;
	s.size = 0x80000;
	const std::vector<uint8_t> rom = snescart::make_image(s, idle_program());
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.line);
		std::vector<uint8_t> image(r.length - rom.size(), 0);
		if (!image.empty())
		{
			image[0] = uint8_t(r.first_word);
			image[1] = uint8_t(r.first_word >> 8);
		}
		if (r.swc)
		{
			image[8] = 0xaa;
			image[9] = 0xbb;
			image[10] = 0x04;
		}
		image.insert(image.end(), rom.begin(), rom.end());
		sys_machine m("snes", cart_setup(image));
		EXPECT_NE(m.log().find(r.line), std::string::npos) << m.log();
		EXPECT_EQ(state(m)->cart_size, r.length);
		EXPECT_EQ(state(m)->cart[0].map_mode, MODE_LOROM);
		// the header base and the reset vector of the image after the copier header
		EXPECT_EQ(at(0x00ffc0), 'D');
		EXPECT_EQ(at(0x00fffc) | at(0x00fffd) << 8, 0x8000);
	}
}

TEST(SnesCart, AResetVectorBelow8000ScoresNothing)
{
	std::vector<uint8_t> image(0x10000);
	put_header(image, 0x7fc0, 0x20, 0x8000);
	EXPECT_EQ(snescart_header_score(image.data(), 0x7fc0), 20);
	put_header(image, 0x7fc0, 0x20, 0x7fff);
	EXPECT_EQ(snescart_header_score(image.data(), 0x7fc0), 0);
}

// Scores as equal as they come: LoROM wins a tie with HiROM (ExLoROM with
// 32 at 7FD5), and the ExHiROM bonus of 4 wins a three-way tie.
TEST(SnesCart, ScoreTiesPickTheMode)
{
	struct row
	{
		bool        ex, exlo;
		uint8_t     mode;
		const char *line;
	};
	// clang-format off
	const row rows[] = {
		{ false, false, MODE_LOROM,   "\t HiROM/LoROM id: LoROM (LoROM: 20 , HiROM: 20, ExHiROM: 0)\n" },
		{ false, true,  MODE_EXLOROM, "\t HiROM/LoROM id: ExLoROM (LoROM: 20 , HiROM: 20, ExHiROM: 0)\n" },
		{ true,  false, MODE_EXHIROM, "\t HiROM/LoROM id: ExHiROM (LoROM: 20 , HiROM: 20, ExHiROM: 24)\n" },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.line);
		std::vector<uint8_t> image(0x420000);
		put_header(image, 0x7fc0, 0x20);
		put_header(image, 0xffc0, 0x21);
		if (r.exlo)
			image[0x7fd5] = 0x32;
		if (r.ex)
			put_header(image, 0x40ffc0, 0x25);
		else
			image.resize(0x200000);
		sys_machine m("snes", cart_setup(image));
		EXPECT_NE(m.log().find(r.line), std::string::npos) << m.log();
		EXPECT_EQ(state(m)->cart[0].map_mode, r.mode);
	}
}

/* ----- mapping ----- */

// Every block of our images holds its number: the block a bank shows.
uint8_t block_at(uint32_t bank, uint32_t addr)
{
	return at(bank << 16 | addr);
}

TEST(SnesCart, FortyHiromBlocksAreMirroredToSixtyFour)
{
	snescart::spec s;
	s.map = layout::hirom;
	s.size = 40 * 0x10000;
	sys_machine m("snes", cart_setup(snescart::make_image(s, idle_program())));
	ASSERT_EQ(state(m)->cart[0].map_mode, MODE_HIROM);
	for (uint32_t b = 1; b < 64; b++)
	{
		SCOPED_TRACE(b);
		const uint8_t want = uint8_t(b < 40 ? b : 32 + (b - 40) % 8);   // 40-47 and 48-63 repeat 32-39
		EXPECT_EQ(block_at(0xc0 + b, 0x1000), want);
		if (0x40 + b < 0x7e)
		{
			EXPECT_EQ(block_at(0x40 + b, 0x1000), want);
		}
		EXPECT_EQ(block_at(b, 0x9000), want);
		EXPECT_EQ(block_at(0x80 + b, 0x9000), want);
	}
}

// The 64 KB blocks past the first 64 fill banks 40-7D and the upper
// halves of 00-3F; an image of 64 blocks leaves them empty, one cut at the
// cart region (96 blocks) mirrors its 32 second-pass banks to 64.
TEST(SnesCart, ExhiromSecondPassAndItsMirrors)
{
	struct row
	{
		uint32_t size;
		bool     cut;
	};
	for (const row &r : { row{ 0x40ffff, false }, row{ 0x800000, true } })
	{
		SCOPED_TRACE(r.size);
		snescart::spec s;
		s.map = layout::exhirom;
		s.size = r.size;
		std::vector<uint8_t> image = snescart::make_image(s, idle_program());
		image.resize(r.size);
		sys_machine m("snes", cart_setup(image));
		ASSERT_EQ(state(m)->cart[0].map_mode, MODE_EXHIROM);
		EXPECT_EQ(m.log().find("cart region") != std::string::npos, r.cut) << m.log();
		EXPECT_NE(m.log().find(r.cut ? "\tTotal blocks:  96 (6mb)\n" : "\tTotal blocks:  64 (4mb)\n"), std::string::npos);
		for (uint32_t b = 1; b < 64; b++)
		{
			SCOPED_TRACE(b);
			EXPECT_EQ(block_at(0xc0 + b, 0x1000), b);
			EXPECT_EQ(block_at(0x80 + b, 0x9000), b);
			const uint8_t second = r.cut ? uint8_t(64 + b % 32) : 0;
			if (0x40 + b < 0x7e)
			{
				EXPECT_EQ(block_at(0x40 + b, 0x1000), second);
			}
			EXPECT_EQ(block_at(b, 0x9000), second);
		}
	}
}

// Images past the 6 MB cart region are cut there, block count and all.
TEST(SnesCart, ImagesLargerThanTheCartRegionAreCut)
{
	struct row
	{
		layout      map;
		uint8_t     mode;
		const char *blocks;
	};
	// clang-format off
	const row rows[] = {
		{ layout::lorom, MODE_EXLOROM, "\tTotal blocks:  192 (6mb)\n" },
		{ layout::hirom, MODE_HIROM,   "\tTotal blocks:  96 (6mb)\n" },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.blocks);
		snescart::spec s;
		s.map = r.map;
		s.size = 0x700000;
		sys_machine m("snes", cart_setup(snescart::make_image(s, idle_program())));
		EXPECT_EQ(state(m)->cart[0].map_mode, r.mode);
		EXPECT_NE(m.log().find("The image is larger than the 0x600000-byte cart region: only its first 0x600000 "
		                       "bytes are loaded\n"),
		          std::string::npos)
		    << m.log();
		EXPECT_NE(m.log().find(r.blocks), std::string::npos) << m.log();
		// bank EF: block 2F of 64 KB, or 5E of 32 KB
		EXPECT_EQ(block_at(0xef, 0x1000), r.map == layout::hirom ? 0x2f : 0x5e);
	}
}

/* ----- chip and SRAM ----- */

TEST(SnesCart, SramSizeAndBanksFromTheHeader)
{
	struct row
	{
		layout   map;
		uint32_t size;
		uint8_t  code;
		uint32_t sram, window;
		int32_t  half;
	};
	// clang-format off
	const row rows[] = {
		{ layout::lorom, 0x80000,  3,  0x2000,  0x100000, 0 },
		{ layout::lorom, 0x80000,  6,  0x10000, 0x100000, 1 },
		{ layout::lorom, 0x400000, 1,  0x800,   0x100000, 1 },   // over 2 MB
		{ layout::lorom, 0x80000,  0,  0,       0x100000, 0 },
		{ layout::hirom, 0x80000,  3,  0x2000,  0x20000,  0 },
		{ layout::hirom, 0x80000,  12, 0x20000, 0x20000,  0 },   // limited to the window
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << int(r.map) << " size " << r.size << " code " << int(r.code));
		snescart::spec s;
		s.map = r.map;
		s.size = r.size;
		s.sram_code = r.code;
		sys_machine m("snes", cart_setup(snescart::make_image(s, idle_program())));
		const snes_cart_slot &slot = state(m)->cart[0];
		EXPECT_EQ(slot.sram_size, r.sram);
		EXPECT_EQ(slot.sram_window, r.window);
		EXPECT_EQ(slot.lorom_sram_half, r.half);
	}
}

TEST(SnesCart, AnUnknownCartTypeWarnsAndLoads)
{
	snescart::spec s;
	s.type = 0x99;
	sys_machine m("snes", cart_setup(snescart::make_image(s, idle_program())));
	EXPECT_EQ(state(m)->cart_chip, CHIP_UNKNOWN);
	EXPECT_NE(m.log().find("\tType:          Unknown [153]\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("WARNING: This cart type \"Unknown\" is not supported yet!\n"), std::string::npos);
	EXPECT_TRUE(image_is_mounted(machine_find_device(m, "cart")));
}

// The whole log of a cart with every field set: the maker code "00" takes
// the company from the licensee byte, country 20 is unknown.
TEST(SnesCart, TheInformationLog)
{
	snescart::spec s;
	s.size = 0x80000;
	s.map_byte = 0x30;
	s.type = 0x02;
	s.sram_code = 3;
	s.country = 0x20;
	s.licensee = 0xc3;
	s.version = 2;
	s.maker = "00";
	s.game = "ABCD";
	const std::vector<uint8_t> image = snescart::make_image(s, idle_program());
	sys_machine m("snes", cart_setup(image));
	char checksums[128];
	std::snprintf(checksums, sizeof(checksums), "\tInv Checksum:  %X %X\n\tChecksum:      %X %X\n", image[0x7fdd],
	              image[0x7fdc], image[0x7fdf], image[0x7fde]);
	const std::string want = std::string("ROM DETAILS\n"
	                                     "===========\n\n"
	                                     "\tTotal blocks:  16 (0mb)\n"
	                                     "\tROM bank size: LoROM \n"
	                                     "\tCompany:       Square [00]\n"
	                                     "\tROM ID:        ABCD\n\n"
	                                     "HEADER DETAILS\n"
	                                     "==============\n\n"
	                                     "\tName:          DRUX TEST CARTRIDGE  \n"
	                                     "\tSpeed:         FastROM [3]\n"
	                                     "\tBank size:     LoROM [0]\n"
	                                     "\tType:          ROM, RAM, SRAM [2]\n"
	                                     "\tSize:          4 megabits [9]\n"
	                                     "\tSRAM:          64 kilobits [3]\n"
	                                     "\tCountry:       Unknown [32]\n"
	                                     "\tLicense:       Square [C3]\n"
	                                     "\tVersion:       1.2\n") +
	                         checksums +
	                         "\tNMI Address:   80 0h\n"
	                         "\tStart Address: 80 0h\n\n"
	                         "\tMode: 1\n";
	EXPECT_NE(m.log().find(want), std::string::npos) << m.log();
	EXPECT_EQ(m.log().find("WARNING"), std::string::npos);
}

/* ----- battery RAM ----- */

// A program writes two SRAM bytes; the exit saves the whole window, and the
// next start spreads the file back. ExLoROM keeps its SRAM where LoROM does.
TEST(SnesCart, BatteryRamIsSavedAtExitAndReadBack)
{
	struct row
	{
		layout      map;
		uint8_t     exlorom;   // 7FD5 = 32
		const char *first, *second;   // the stores
		uint32_t    image1, image2;   // where they land in the address image
		uint32_t    file2;            // the second byte's offset in the file
		uint32_t    window;
	};
	// clang-format off
	const row rows[] = {
		{ layout::lorom, 0, "sta f:$700001", "sta f:$711fff", 0x700001, 0x711fff, 0x11fff, 0x100000 },
		{ layout::lorom, 1, "sta f:$700001", "sta f:$711fff", 0x700001, 0x711fff, 0x09fff, 0x100000 },
		{ layout::hirom, 0, "sta f:$306001", "sta f:$317fff", 0x306001, 0x317fff, 0x03fff, 0x20000 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.first + std::string(r.exlorom ? " ExLoROM" : ""));
		snescart::spec s;
		s.map = r.map;
		s.size = 0x80000;
		s.sram_code = 3;
		if (r.exlorom)
			s.map_byte = 0x32;
		std::vector<uint8_t> image;
		SNES_CART(s, snescart::program(std::string("\tlda #$a5\n\t") + r.first + "\n\tlda #$5a\n\t" + r.second + "\n"),
		          image);
		std::string file;
		{
			sys_machine m("snes", cart_setup(image));
			ASSERT_EQ(state(m)->cart[0].map_mode, r.exlorom ? MODE_EXLOROM : r.map == layout::lorom ? MODE_LOROM : MODE_HIROM);
			ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS, 1)) << m.log();
			m.exit();
			std::ifstream in(m.path("snes/game.nv"), std::ios::binary);
			file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
		}
		ASSERT_EQ(file.size(), r.window);
		EXPECT_EQ(uint8_t(file[1]), 0xa5);
		EXPECT_EQ(uint8_t(file[r.file2]), 0x5a);
		EXPECT_EQ(uint8_t(file[2]), 0xff);

		sys_setup again = cart_setup(image);
		again.files["snes/game.nv"] = file;
		sys_machine m("snes", again);
		EXPECT_EQ(at(r.image1), 0xa5);
		EXPECT_EQ(at(r.image2), 0x5a);
		EXPECT_EQ(at(r.image1 + 0x800000), 0xa5);   // the mirror banks
	}
}

/* ----- bad images ----- */

TEST(SnesCart, BadImagesAreRefusedOrLoadWithoutReadingPastThem)
{
	snescart::spec s;
	const std::vector<uint8_t> good = snescart::make_image(s, idle_program());
	struct row
	{
		const char *what;
		std::vector<uint8_t> image;
		bool        loads;
		const char *message;   // the load's error or a log line
	};
	std::vector<uint8_t> sufami(0x80000, 0);
	std::memcpy(sufami.data(), "BANDAI SFC-ADX", 14);
	const row rows[] = {
		{ "an empty file", {}, false, "The image holds no ROM data" },
		{ "a copier header only", std::vector<uint8_t>(0x200, 0), false, "The image holds no ROM data" },
		{ "less than a block", std::vector<uint8_t>(0x4000, 0x78), false, "smaller than one ROM block" },
		{ "shorter than the HiROM header base", std::vector<uint8_t>(good.begin(), good.begin() + 0x9000), true,
		  "\t HiROM/LoROM id: LoROM" },
		{ "a Sufami Turbo data pack", sufami, false, "Sufami Turbo data cart" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		testing::internal::CaptureStdout();
		std::string error;
		try
		{
			sys_machine m("snes", cart_setup(r.image));
			EXPECT_TRUE(r.loads);
			EXPECT_NE(m.log().find(r.message), std::string::npos) << m.log();
		}
		catch (const emu_fatalerror &e)
		{
			error = e.text();
		}
		const std::string out = testing::internal::GetCapturedStdout();
		if (!r.loads)
		{
			EXPECT_NE(error.find(r.message), std::string::npos) << error;
		}
		if (r.image == sufami)
		{
			EXPECT_NE(out.find("This is a Sufami Turbo data cart and cannot be loaded for snes/snespal in DRUX.\n"
			                   "Please use snesst driver to load it, instead.\n"),
			          std::string::npos)
			    << out;
		}
	}
}

// A battery file shorter than the window fills the rest with FF; a longer
// one is read no further than the window.
TEST(SnesCart, BatteryFilesOfTheWrongLength)
{
	snescart::spec s;
	s.map = layout::hirom;
	s.sram_code = 3;
	const std::vector<uint8_t> image = snescart::make_image(s, idle_program());
	for (const size_t length : { size_t(0x10), size_t(0x30000) })
	{
		SCOPED_TRACE(length);
		std::string file(length, '\0');
		for (size_t i = 0; i < length; i++)
			file[i] = char(i / 0x2000 + 1);
		sys_setup how = cart_setup(image);
		how.files["snes/game.nv"] = file;
		sys_machine m("snes", how);
		EXPECT_EQ(at(0x306000), 1);
		EXPECT_EQ(at(0x30600f), 1);
		EXPECT_EQ(at(0x306010), length > 0x10 ? 1 : 0xff);
		EXPECT_EQ(at(0x3f7fff), length > 0x10 ? 16 : 0xff);
	}
}

#ifdef DRUX_PROGRAM
// Without "spc700.rom" the ROM loader names the file and nothing starts.
TEST(SnesCart, AMissingBootRomStopsTheStart)
{
	temp_dir dir;
	snescart::spec s;
	ASSERT_TRUE(dir.write("game.sfc", text(snescart::make_image(s, idle_program()))));
	std::map<std::string, std::vector<uint8_t>> roms;
	sys_write_rom_set(dir, "snes", roms);
	std::remove((dir.path() + "/snes/spc700.rom").c_str());
	int status = 0;
	const std::string out = sys_drux(dir.path(), "snes -rompath . -cart game.sfc -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("spc700.rom NOT FOUND"), std::string::npos) << out;
}
#endif

#ifdef SYSRUN_PATH
// Through sysrun on a HiROM cart: the boot program takes a sound program
// of 5 bytes at 0200 and starts it; it answers 5A in port 0.
TEST(SnesCart, TheBootProgramUploadsAndStartsASoundProgram)
{
	const std::string body = R"(
	ldx #spc_program
	stx $00
	ldx #$0200
	stx $02
	ldx #5
	stx $04
	ldx #$0200
	stx $06
	jsr spc_upload
	lda #$5a
answer:
	cmp $2140
	bne answer
)";
	const std::string handlers = "nmi:\nirq:\n\trti\n" + snescart::spc_upload_source() +
	                             "spc_program:\n\t.byte $8f, $5a, $f4, $2f, $fe\n";   // mov $f4,#$5a; bra *
	snescart::spec s;
	s.map = layout::hirom;
	std::vector<uint8_t> image;
	SNES_CART(s, snescart::program(body, handlers), image);
	temp_dir dir;
	ASSERT_TRUE(dir.write("game.sfc", text(image)));
	sys_write_rom_set(dir, "snes", snescart::roms());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "snes -rompath . -cart game.sfc -status 7E1000 -limit 2"));
}
#endif

} // anonymous namespace
