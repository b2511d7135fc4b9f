// test_nes.cpp - the NES family on its real systems: cartridge and disk
// images, controller ports and sprite DMA, the PPU, the boards' banking,
// sound and save states, through cartridges of our own assembled with ca65
// at test time. The programs report through 6000h: DE B0 61 at 6001h, the
// status at 6000h (80h running, 0 done) and their findings from 6010h.
#include "assembler.h"
#include "nestest.h"
#include "zipwriter.h"
#include "disksysrom.h"
#include "systest.h"
#include "outside_tool.h"
#include "romrun.h"
#include "stateentries.h"
#include "statefile.h"
#include "tempdir.h"

#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "drux/machine/nes.h"
#include "drux/machine/nes_mmc.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/crsshair.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/hash.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/inputseq.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "emu/fileio.h"
#include "emu/video/ppu2c0x.h"
#include "lib/util/bitmap.h"
#include "lib/util/corefile.h"
#include "lib/util/png.h"
#include "pngpixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <zlib.h>

namespace {

/* ----- images ----- */

TEST(NesImages, SixteenKilobyteImageLoadsTwiceWithVerticalMirroring)
{
	// The idle body reports status 0 and does nothing more, so the test can look at what the
	// loader set up and still finish with a run that must return 0.
	ASSEMBLE_NES(program(idle_body), code);
	ines_spec spec;
	spec.prg16 = 1;
	const std::vector<uint8_t> image = make_ines(spec, code);
	// The expected size is the sum of the parts: 16 header bytes + 16,384 of program + 8,192 of
	// CHR = 24,592. If this fails, the image builder is wrong and the loader checks below mean
	// nothing.
	ASSERT_EQ(image.size(), 24592u);
	nes_run nes(image);
	ASSERT_TRUE(nes.started()) << nes.error();
	nes_state *state = nes.state();
	EXPECT_EQ(state->mapper, 0);
	// The program is loaded from offset 10000h of the region, after room for the whole CPU address
	// space. The region keeps 8000h bytes behind that offset even when the image holds half as
	// much, hence 18000h.
	EXPECT_EQ(memory_region_size(nes.machine(), "maincpu"), 0x18000u);
	EXPECT_EQ(memory_region_size(nes.machine(), "gfx1"), 0x2000u);
	// With one 16 KB bank the CPU must see it at both 8000h and C000h, otherwise the vectors at
	// FFFAh-FFFFh would be missing. The loader gets this by copying the bank, so both halves must
	// be equal byte for byte.
	EXPECT_EQ(std::memcmp(state->rom + 0x10000, state->rom + 0x14000, 0x4000), 0);
	// The first byte of an 8 KB bank is that bank's number, the signature the banking tests rely
	// on. The bank at 10000h therefore starts with 0 and the one at 12000h with 1.
	EXPECT_EQ(state->rom[0x10000], 0);
	EXPECT_EQ(state->rom[0x12000], 1);
	EXPECT_EQ(state->hard_mirroring, 1);
	EXPECT_EQ(state->battery, 0);
	// vertical: name tables 0 and 2 share a page
	EXPECT_EQ(state->nt_page[0].access, state->nt_page[2].access);
	// Sharing between 0 and 2 alone would also hold for a single-screen layout, so tables 0 and 1
	// must differ as well.
	EXPECT_NE(state->nt_page[0].access, state->nt_page[1].access);
	EXPECT_EQ(nes.run(), 0);
}

TEST(NesImages, TrainerLandsInCartridgeRamAndProgramFollowsIt)
{
	ASSEMBLE_NES(program("\tlda $7000\n\tsta $6010\n"), code);
	ines_spec spec;
	spec.trainer = true;
	nes_run nes(make_ines(spec, code));
	ASSERT_TRUE(nes.started()) << nes.error();
	// Cartridge RAM starts at 6000h and the trainer belongs at 7000h-71FFh, which is offset
	// 1000h-11FFh of wram. The first and the last byte of the 512 are checked.
	EXPECT_EQ(nes.state()->wram[0x1000], 0x5a);
	EXPECT_EQ(nes.state()->wram[0x11ff], 0x5a);
	// the program data starts at offset 528: bank 0 is bank 0
	EXPECT_EQ(nes.state()->rom[0x10000], 0);
	EXPECT_EQ(nes.run(), 0);
	// The same byte as the CPU sees it: the program read 7000h and stored the value at 6010h, so
	// the RAM must also be mapped, not just filled.
	EXPECT_EQ(nes.peek(0x6010), 0x5a);
}

TEST(NesImages, MapperNumberTakesBothNibbles)
{
	// byte 6 = D1h, byte 7 = F0h: mapper 253, which the table lacks
	ASSEMBLE_NES(program(idle_body), code);
	std::vector<uint8_t> image = make_ines(ines_spec(), code);
	// The upper nibble of byte 6 gives the low half of the mapper number and the upper nibble of
	// byte 7 the high half: Dh and Fh make FDh = 253. The 1 left in byte 6 is a flag and must not
	// leak into the number.
	image[6] = 0xd1;
	image[7] = 0xf0;
	nes_run nes(image);
	EXPECT_FALSE(nes.started());
	EXPECT_NE(nes.error().find("Mapper 253 is not yet supported"), std::string::npos) << nes.error();
	// The refusal has to be final. A loader that carried on with a substitute board would run the
	// cartridge with the wrong banking, so no message about a default may appear.
	EXPECT_EQ(nes.error().find("defaulting"), std::string::npos);
}

TEST(NesImages, HashFileTextReplacesTheHeader)
{
	ASSEMBLE_NES(program(idle_body), code);
	ines_spec spec;
	spec.mapper = 4;
	spec.prg16 = 8;
	spec.chr8 = 16;
	std::vector<uint8_t> image = make_ines(spec, code);
	// a header that says otherwise: mapper 0, 2 banks, horizontal
	image[4] = 2;
	image[5] = 1;
	image[6] = 0;
	image[7] = 0;
	char crc[16];
	// The checksum is taken over the data behind the 16 header bytes, so the four header bytes
	// changed above do not affect it and the hash file entry still matches.
	std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, image.data() + 16, unsigned(image.size() - 16))));
	temp_dir hash("neshash");
	// The text holds four numbers in order: mapper 4, mirroring 1, 8 program banks of 16 KB and 16
	// CHR banks of 8 KB. The checks below read them back one by one; each of them differs from
	// what the header now says.
	std::ofstream(hash.path() + "/nes.hsi") << "<hashfile>\n <hash name=\"Test\" crc32=\"" << crc
	                                        << "\"><extrainfo>4 1 8 16</extrainfo></hash>\n</hashfile>\n";
	nes_run nes(image, "nes", "cart", "cart.nes", { { "hashpath", hash.path() } });
	ASSERT_TRUE(nes.started()) << nes.error();
	EXPECT_EQ(nes.state()->mapper, 4);
	EXPECT_EQ(nes.state()->prg_chunks, 8);
	EXPECT_EQ(nes.state()->chr_chunks, 16);
	// Mirroring comes from the text too: the header byte was set to 0, so a 1 here cannot have
	// come from the file.
	EXPECT_EQ(nes.state()->hard_mirroring, 1);
	EXPECT_EQ(nes.state()->board_variant, 0);
	EXPECT_NE(nes.log().find("NES.HSI info: 4 1 8 16"), std::string::npos);
}

TEST(NesImages, UnifWithTheBoardAfterTheNameLoads)
{
	// SIG stores the first byte of each of the four 8 KB windows from 8000h, so an unbanked 32 KB
	// program leaves 0, 1, 2, 3 from 6010h on.
	ASSEMBLE_NES(program("\tSIG $6010\n"), code);
	const std::vector<uint8_t> ines = make_ines(ines_spec(), code);
	std::vector<uint8_t> v = unif_header();
	// This chunk stands before the board's name on purpose: the reader must step over a chunk it
	// does not use by the length given and still find MAPR behind it.
	chunk(v, "NAME", { 'T', 'e', 's', 't', 0 });
	// The name is written in lower case and must match the table's upper-case entry; the state
	// then holds the table's spelling. sizeof counts the terminating zero, so the chunk carries it
	// as well.
	const char board[] = "nes-nrom-256";
	chunk(v, "MAPR", std::vector<uint8_t>(board, board + sizeof(board)));
	// The UNIF chunks are cut out of the iNES image: 8000h bytes of program after the 16-byte
	// header, and the rest as CHR. The signatures are therefore the same in both formats.
	chunk(v, "PRG0", std::vector<uint8_t>(ines.begin() + 16, ines.begin() + 16 + 0x8000));
	chunk(v, "CHR0", std::vector<uint8_t>(ines.begin() + 16 + 0x8000, ines.end()));
	nes_run nes(v, "nes", "cart", "cart.unf");
	ASSERT_TRUE(nes.started()) << nes.error();
	EXPECT_EQ(nes.state()->format, 2);
	EXPECT_EQ(nes.state()->board, "NES-NROM-256");
	EXPECT_NE(nes.log().find("[NAME] chunk found. No support yet."), std::string::npos);
	EXPECT_EQ(nes.run(), 0);
	EXPECT_EQ(nes.results(0x6010, 4), (std::vector<uint8_t>{ 0, 1, 2, 3 }));
}

// Malformed files are refused with a message, never a crash (clean under
// the sanitizers).
TEST(NesImages, MalformedImagesAreRefused)
{
	ASSEMBLE_NES(program(idle_body), code);
	const std::vector<uint8_t> good = make_ines(ines_spec(), code);
	std::vector<uint8_t> no_prg = good;
	// Byte 4 is the count of 16 KB program banks. The data is still in the file, so only the count
	// itself can cause the refusal.
	no_prg[4] = 0;
	std::vector<uint8_t> wrapping = unif_header();
	const char board[] = "NES-NROM-256";
	chunk(wrapping, "MAPR", std::vector<uint8_t>(board, board + sizeof(board)));
	// The length FFFFFFF8h, low byte first, plus the 8 bytes of chunk head adds up to 0 in 32
	// bits. A bounds check done in 32 bits would take this chunk for one that ends where it began,
	// so the check must not wrap.
	wrapping.insert(wrapping.end(), { 'P', 'R', 'G', '0', 0xf8, 0xff, 0xff, 0xff });
	std::vector<uint8_t> short_chunk = unif_header();
	chunk(short_chunk, "MAPR", std::vector<uint8_t>(board, board + sizeof(board)));
	// The length says 8000h bytes and 3 follow: the plain case of a chunk that runs past the end
	// of the file, without any overflow.
	short_chunk.insert(short_chunk.end(), { 'P', 'R', 'G', '0', 0x00, 0x80, 0x00, 0x00, 1, 2, 3 });
	std::vector<uint8_t> too_big = unif_header();
	chunk(too_big, "MAPR", std::vector<uint8_t>(board, board + sizeof(board)));
	// 64 KB for a board that has 32 KB. The chunk itself is complete, so the refusal must come
	// from comparing it with the board's size before anything is copied.
	chunk(too_big, "PRG0", std::vector<uint8_t>(0x10000, 0));
	std::vector<uint8_t> unknown_board = unif_header();
	const char other[] = "NO-SUCH-BOARD";
	chunk(unknown_board, "MAPR", std::vector<uint8_t>(other, other + sizeof(other)));
	std::vector<uint8_t> no_board = unif_header();
	chunk(no_board, "NAME", { 'T', 0 });
	// The size 6010h = 24,592 is that of a proper one-bank image, so the length gives no hint and
	// the header bytes have to decide. The contents come from a formula, which makes each run test
	// the same bytes.
	std::vector<uint8_t> random(0x6010);
	for (size_t i = 0; i < random.size(); i++)
		random[i] = uint8_t((i * 2654435761u) >> 13);

	struct bad_case { const char *what; std::vector<uint8_t> image; const char *name; const char *message; };
	const bad_case cases[] = {
		{ "truncated iNES", std::vector<uint8_t>(good.begin(), good.begin() + 0x5000), "a.nes", "shorter than its header" },
		{ "header only", std::vector<uint8_t>(good.begin(), good.begin() + 10), "b.nes", "header is incomplete" },
		{ "no PRG banks", no_prg, "c.nes", "no PRG banks" },
		{ "neither format", std::vector<uint8_t>(64, 0x11), "d.nes", "Bad header: neither an iNES nor a UNIF file" },
		{ "random bytes", random, "r.nes", "Bad header: neither an iNES nor a UNIF file" },
		{ "three bytes", { 'N', 'E', 'S' }, "s.nes", "Bad header: neither an iNES nor a UNIF file" },
		{ "UNIF header only", unif_header(), "e.unf", "The UNIF file holds its header and no data" },
		{ "UNIF board unknown", unknown_board, "i.unf", "Unsupported UNIF board NO-SUCH-BOARD." },
		{ "UNIF without a board", no_board, "j.unf", "UNIF should have a [MAPR] chunk to work" },
		{ "UNIF length wraps", wrapping, "f.unf", "past the end" },
		{ "UNIF chunk past the end", short_chunk, "g.unf", "past the end" },
		{ "UNIF PRG over the board's size", too_big, "h.unf", "PRG chunks larger than expected by board NES-NROM-256!" },
	};
	// Each case starts a machine of its own that must not come up, and is held to a part of its
	// message. That part tells which check refused it: without it, a file turned down for the
	// wrong reason would pass.
	for (const bad_case &c : cases)
	{
		nes_run nes(c.image, "nes", "cart", c.name);
		EXPECT_FALSE(nes.started()) << c.what;
		EXPECT_NE(nes.error().find(c.message), std::string::npos) << c.what << ": " << nes.error();
	}
}

// A software-list part without a PRG area of 16 KB or more is refused as
// an image the console cannot load: at the start with the media error; in
// a run the image mounted before stays, or the slot stays empty.
TEST(NesImages, SoftwarePartsWithoutAWholePrgBankAreRefused)
{
	// Builds one data area whose ROM entry is a fill instead of a file, so the list needs no ROM
	// files on disk and the area's size is the one thing that varies.
	auto area = [](const char *name, int bytes) {
		const std::string size = std::to_string(bytes);
		return std::string("<dataarea name=\"") + name + "\" size=\"" + size + "\"><rom size=\"" + size +
		       "\" offset=\"0\" loadflag=\"fill\" value=\"0\"/></dataarea>";
	};
	auto item = [](const char *name, const std::string &areas) {
		return std::string("<software name=\"") + name + "\"><description>" + name +
		       "</description><part name=\"cart\" interface=\"nes_cart\">" + areas + "</part></software>";
	};
	// One part has CHR but no program area, the other a program area of 8 KB, half of the 16 KB
	// bank that is the smallest amount the console can map.
	const std::string xml = "<softwarelist name=\"nes\">" + item("noprg", area("chr", 0x2000)) +
	                        item("smallprg", area("prg", 0x2000) + area("chr", 0x2000)) + "</softwarelist>";
	const std::vector<uint8_t> list(xml.begin(), xml.end());
	const struct
	{
		const char *name, *reason;
	} parts[] = {
		{ "noprg", "No PRG entry for this software! Please check if the xml list got corrupted" },
		{ "smallprg", "PRG entry is too small! Please check if the xml list got corrupted" },
	};
	ASSEMBLE_NES(program(idle_body), code);
	const std::vector<uint8_t> good = make_ines(ines_spec(), code);

	for (const auto &part : parts)
	{
		SCOPED_TRACE(part.name);
		// The good image is there, but the cart option names the software part instead. The start
		// must fail on that part and give its reason in the usual "load (name) failed" form.
		nes_run start(good, "nes", "cart", "cart.nes", { { "cart", part.name } }, { { "nes.xml", list } });
		EXPECT_FALSE(start.started());
		EXPECT_NE(start.error().find(std::string("load (") + part.name + ") failed: " + part.reason), std::string::npos)
		    << start.error();
	}

	// the machine goes before the next one starts (the interface is one per process)
	{
		// Now the good image is mounted first and the bad parts are loaded into the running
		// machine, which has to survive both refusals.
		nes_run nes(good, "nes", "cart", "cart.nes", {}, { { "nes.xml", list } });
		ASSERT_TRUE(nes.started()) << nes.error();
		running_device *cart = machine_find_device(nes.machine(), "cart");
		ASSERT_NE(cart, nullptr);
		for (const auto &part : parts)
		{
			SCOPED_TRACE(part.name);
			// A result of 1 is a refused load. The checks after it show that the refusal changed
			// nothing: the slot keeps its file name, has no software entry, and the bank count is
			// still the 2 of the good image.
			EXPECT_EQ(image_load(cart, part.name, 0, 0, nullptr), 1);
			EXPECT_STREQ(image_error(cart), part.reason);
			ASSERT_NE(image_filename(cart), nullptr);
			EXPECT_NE(std::string(image_filename(cart)).find("cart.nes"), std::string::npos);
			EXPECT_EQ(image_software_entry(cart), nullptr);
			EXPECT_EQ(nes.state()->prg_chunks, 2);
		}
		// The program is run after both refusals, so it also shows that the mapped banks still
		// hold the first image.
		EXPECT_EQ(nes.run(), 0);
	}

	// the console without a list of its own looks in the one named as it is
	temp_dir hash("neshash");
	// The file is named after the console, although the list inside calls itself nes. The lookup
	// therefore goes by the file name, and the same two reasons can be expected.
	hash.write("famicom.xml", xml);
	sys_setup how;
	how.options = { { "hashpath", hash.path() } };
	sys_machine famicom("famicom", how);
	running_device *slot = machine_find_device(famicom, "cart");
	ASSERT_NE(slot, nullptr);
	EXPECT_EQ(image_load(slot, "noprg", 0, 0, nullptr), 1);
	EXPECT_STREQ(image_error(slot), parts[0].reason);
	// Nothing was mounted in this slot before, so after the refusal both the name and the software
	// entry stay null. In the case above there was an earlier image to keep.
	EXPECT_EQ(image_filename(slot), nullptr);
	EXPECT_EQ(image_software_entry(slot), nullptr);
	famicom.run_frames(2);
}

TEST(NesImages, PartialHashSkipsTheHeader)
{
	// 16 header bytes and one byte of data, the smallest input that has something to hash.
	std::vector<uint8_t> data(17, 0x11);
	data[16] = 0x42;
	char out[HASH_BUF_SIZE];
	std::strcpy(out, "untouched");
	nes_cart_partial_hash(out, data.data(), 16, HASHFN_CRC32);
	// With the length at 16 nothing follows the header. The function must leave the buffer as it
	// was, not write the hash of an empty range, and the text placed there beforehand shows that.
	EXPECT_STREQ(out, "untouched");
	nes_cart_partial_hash(out, data.data(), 17, HASHFN_CRC32);
	char want[HASH_BUF_SIZE];
	// The expected value is the checksum of the single byte 42h at offset 16. If header bytes were
	// included the two strings would differ.
	hash_data_compute(want, data.data() + 16, 1, HASHFN_CRC32);
	EXPECT_STREQ(out, want);
}

TEST(NesImages, FourScreenMmc3GetsCartridgeNameTableRam)
{
	ASSEMBLE_NES(program(idle_body), code);
	ines_spec spec = board(4, 16, 8);
	// Bit 3 of header byte 6 asks for four separate name tables. The console has memory for two,
	// so the cartridge has to supply all 4 KB.
	spec.flags = 0x08;
	nes_run nes(make_ines(spec, code));
	ASSERT_TRUE(nes.started()) << nes.error();
	nes_state *state = nes.state();
	ASSERT_NE(state->extended_ntram, nullptr);
	for (int page = 0; page < 4; page++)
	{
		EXPECT_EQ(state->nt_page[page].source, NT_SOURCE_CART_RAM);
		// The pages lie one after another in the cartridge's memory, 400h bytes each: page 3
		// starts at C00h. None of them may point into the console's own memory.
		EXPECT_EQ(state->nt_page[page].access, state->extended_ntram + page * 0x400);
	}
	// without a board to supply them, four screens fall back to horizontal
	nt_set_mirroring(nes.machine(), NT_MIRROR_FOUR_SCREEN);
	// In the horizontal layout tables 0 and 1 share the first KB of the console's memory while 2
	// and 3 share the second. Testing pages 1 and 2 is enough to tell it from the vertical layout,
	// where the two would be swapped.
	EXPECT_EQ(state->nt_page[1].access, state->ciram);
	EXPECT_EQ(state->nt_page[2].access, state->ciram + 0x400);
	EXPECT_NE(nes.log().find("Mapper set 4-screen mirroring without supplying external nametable memory!"),
	          std::string::npos);
}

TEST(NesImages, MapperTableLookups)
{
	// The sizes are pinned so that an entry dropped or added by accident shows up here. Whoever
	// extends a table has to change the number with it.
	EXPECT_EQ(nes_mapper_table_size(), 184);
	EXPECT_EQ(nes_unif_table_size(), 331);
	ASSERT_NE(nes_mapper_lookup(0), nullptr);
	EXPECT_STREQ(nes_mapper_lookup(0)->desc, "No Mapper");
	// A number the table lacks gives a null pointer, so callers must test the result before using
	// it. The loader's "not yet supported" message depends on this.
	EXPECT_EQ(nes_mapper_lookup(253), nullptr);
	ASSERT_NE(nes_mapper_lookup(164), nullptr);
	EXPECT_STREQ(nes_mapper_lookup(164)->desc, "Final Fantasy V");
	EXPECT_TRUE(nes_mapper_lookup(164)->built);
	for (int m : { 0, 1, 2, 3, 4, 7, 66, 71, 87 })
		EXPECT_TRUE(nes_mapper_lookup(m)->built) << m;
	// Board names are looked up without regard to case, and the entry returned carries the name in
	// the table's own spelling.
	ASSERT_NE(nes_unif_board_lookup("hvc-nrom-256"), nullptr);
	EXPECT_STREQ(nes_unif_board_lookup("hvc-nrom-256")->name, "HVC-NROM-256");
	EXPECT_EQ(nes_unif_board_lookup("NO-SUCH-BOARD"), nullptr);
	// Compares pointers: a UNIF board does not get a copy of the handlers but the very entry of
	// its mapper, so a change to mapper 1 reaches this board too.
	EXPECT_EQ(nes_unif_handlers(nes_unif_board_lookup("NES-WH")), nes_mapper_lookup(1));
}

/* ----- banking and boards ----- */

// Five serial writes of the low bits of v to an MMC1 register.
std::string mmc1_write(const char *address, int v)
{
	// The register is serial and takes bit 0 of each write, lowest bit first; the fifth write puts
	// the value in place. For v = 5 the writes are 1, 0, 1, 0, 0. Each value is 0 or 1, so bit 7,
	// which would reset the sequence, stays clear.
	std::string out;
	for (int i = 0; i < 5; i++)
		out += "\tlda #" + std::to_string((v >> i) & 1) + "\n\tsta " + address + "\n";
	return out;
}

TEST(NesBoards, EveryWindowShowsTheSelectedBank)
{
	// Expected values are 8 KB program banks for SIG and 1 KB pages for CHRSIG. With 16 banks of
	// 16 KB the last is 30 and 31, and 16 KB bank 5 is 10 and 11. On 512 KB the extra bit adds 16:
	// bank 21 gives 42 and 43. A 32 KB bank n starts at 4n, so AxROM's 7 gives 28. Mapper 188
	// flips bit 3 of the bank: 15 becomes 7, shown as 14 and 15.
	const board_case cases[] = {
		{ "NROM-256", board(0, 2, 1), "\tSIG $6010\n\tCHRSIG $6014\n", { 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7 } },
		{ "MMC1 at reset: bank 0 and the last", board(1, 16, 16), "\tSIG $6010\n", { 0, 1, 30, 31 } },
		{ "MMC1 1, 0, 1, 0, 0 to E000h: prg 5", board(1, 16, 16), mmc1_write("$e000", 5) + "\tSIG $6010\n",
		  { 10, 11, 30, 31 } },
		{ "MMC1 mode 08h, then bit 7 forces mode 0Ch", board(1, 16, 16),
		  mmc1_write("$e000", 5) + mmc1_write("$8000", 0x08) + "\tSIG $6010\n"
		      "\tlda #1\n\tsta $8000\n\tsta $8000\n\tlda #$80\n\tsta $8000\n\tSIG $6014\n",
		  { 0, 1, 10, 11, 10, 11, 30, 31 } },
		{ "MMC1 512 KB: chr0 10h moves to the upper half", board(1, 32, 16),
		  mmc1_write("$e000", 5) + mmc1_write("$a000", 0x10) + "\tSIG $6010\n", { 42, 43, 62, 63 } },
		{ "MMC1 mode 00h with prg 2: 32 KB bank 1", board(1, 16, 16),
		  mmc1_write("$8000", 0x00) + mmc1_write("$e000", 2) + "\tSIG $6010\n", { 4, 5, 6, 7 } },
		{ "MMC1 4 KB CHR banks 3 and 7, then 8 KB bank 1", board(1, 16, 16),
		  mmc1_write("$8000", 0x1c) + mmc1_write("$a000", 3) + mmc1_write("$c000", 7) + "\tCHRSIG $6010\n" +
		      mmc1_write("$8000", 0x0c) + "\tCHRSIG $6018\n",
		  { 12, 13, 14, 15, 28, 29, 30, 31, 8, 9, 10, 11, 12, 13, 14, 15 } },
		{ "MMC3 at reset: 30, 31, 30, 31", board(4, 16, 8), "\tSIG $6010\n", { 30, 31, 30, 31 } },
		{ "MMC3 R6 = 5 then PRG mode 1", board(4, 16, 8),
		  "\tlda #$06\n\tsta $8000\n\tlda #5\n\tsta $8001\n\tlda #$46\n\tsta $8000\n\tSIG $6010\n",
		  { 30, 31, 5, 31 } },
		{ "MMC3 R0 = 13h: pages 12h and 13h", board(4, 16, 8),
		  "\tlda #0\n\tsta $8000\n\tlda #$13\n\tsta $8001\n\tCHRSIG $6010\n", { 0x12, 0x13, 0, 1, 0, 0, 0, 0 } },
		{ "MMC3 A001h = 0 blocks cartridge RAM writes", board(4, 16, 8),
		  "\tlda #$11\n\tsta $6010\n\tlda #0\n\tsta $a001\n\tlda #$22\n\tsta $6010\n\tsta $6011\n"
		  "\tlda #$40\n\tsta $a001\n\tlda #$33\n\tsta $6012\n",
		  { 0x11, 0x00, 0x33 } },
		{ "AxROM 17h: 32 KB bank 7", board(7, 16, 0), "\tlda #$17\n\tsta $8000\n\tSIG $6010\n", { 28, 29, 30, 31 } },
		{ "UxROM 13h with 256 KB: bank 3", board(2, 16, 0), "\tlda #$13\n\tsta $8000\n\tSIG $6010\n", { 6, 7, 30, 31 } },
		{ "CNROM 2: CHR bank 2", board(3, 2, 4), "\tlda #2\n\tsta $8000\n\tCHRSIG $6010\n",
		  { 16, 17, 18, 19, 20, 21, 22, 23 } },
		{ "GxROM 21h: PRG 2, CHR 1", board(66, 8, 4), "\tlda #$21\n\tsta $8000\n\tSIG $6010\n\tCHRSIG $6014\n",
		  { 8, 9, 10, 11, 8, 9, 10, 11, 12, 13, 14, 15 } },
		{ "Camerica C000h = 2; 9000h changes nothing", board(71, 8, 0),
		  "\tlda #2\n\tsta $c000\n\tlda #$10\n\tsta $9000\n\tSIG $6010\n", { 4, 5, 14, 15 } },
		{ "Color Dreams 35h with 32 KB: bank 0, CHR 3", board(11, 2, 4),
		  "\tlda #$35\n\tsta $8000\n\tSIG $6010\n\tCHRSIG $6014\n", { 0, 1, 2, 3, 24, 25, 26, 27, 28, 29, 30, 31 } },
		{ "mapper 188 at reset: bank 0 and the last XOR 8", board(188, 16, 0), "\tSIG $6010\n", { 0, 1, 14, 15 } },
		{ "mapper 188: 0 maps bank 8", board(188, 16, 0), "\tlda #0\n\tsta $8000\n\tSIG $6010\n", { 16, 17, 14, 15 } },
		{ "mapper 104: 0Bh selects block 3", board(104, 64, 0), "\tlda #$0b\n\tsta $8000\n\tSIG $6010\n",
		  { 0x60, 0x61, 0x7e, 0x7f } },
		{ "mapper 244: 8066h PRG 1, 80A6h CHR 1", board(244, 8, 8),
		  "\tsta $8066\n\tsta $80a6\n\tsta $8000\n\tSIG $6010\n\tCHRSIG $6014\n",
		  { 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
		{ "mapper 79: 4100h switches, 4200h does not", board(79, 4, 4),
		  "\tlda #$09\n\tsta $4100\n\tlda #$02\n\tsta $4200\n\tSIG $6010\n\tCHRSIG $6014\n",
		  { 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
	};
	expect_board_cases(std::vector<board_case>(std::begin(cases), std::end(cases)));
}

// Boards with registers at 6000h-7FFFh: the findings go to console RAM.
TEST(NesBoards, BoardsWithRegistersInTheCartridgeRamArea)
{
	// Mapper 87 has its two bank bits exchanged, so 1 selects 8 KB bank 2 (pages 16 to 23) and 2
	// selects bank 1 (pages 8 to 15). These programs write their findings to 0300h, where no board
	// register can catch them.
	const board_case cases[] = {
		{ "mapper 87: 1 maps CHR bank 2, 2 maps bank 1", board(87, 2, 4),
		  "\tlda #1\n\tsta $6000\n\tCHRSIG $0300\n\tlda #2\n\tsta $6000\n\tCHRSIG $0308\n",
		  { 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15 } },
		{ "mapper 140: 6000h = 21h: PRG 2, CHR 1", board(140, 8, 4), "\tlda #$21\n\tsta $6000\n\tSIG $0300\n",
		  { 8, 9, 10, 11 } },
	};
	for (const board_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		// no status protocol: the board decodes 6000h
		std::string source = program(c.body);
		// Turns the protocol writes before the body into no-operations, because on these boards
		// they would switch banks. The search stops at the start of the body, found by its first 8
		// characters, since the body's own writes to 6000h must stay. That limit is looked up
		// again on each pass because every replacement makes the text shorter.
		for (const char *reg : { "\tsta $6000\n", "\tsta $6001\n", "\tsta $6002\n", "\tsta $6003\n" })
			for (size_t at = source.find(reg); at != std::string::npos && at < source.find(c.body.substr(0, 8));
			     at = source.find(reg, at))
				source.replace(at, std::strlen(reg), "\tnop\n");
		ASSEMBLE_NES(source, code);
		nes_run nes(make_ines(c.spec, code));
		ASSERT_TRUE(nes.started()) << nes.error();
		// Without a status byte there is nothing to wait for, so the program gets a fixed number
		// of cycles, far more than its few instructions need.
		nes.run_cycles(50000);
		EXPECT_EQ(nes.results(0x0300, int(c.expect.size())), c.expect);
	}
}

// Uses the state's page pointers to watch bit 4 of the bank register: in 17h the low bits pick the
// program bank and bit 4 the second KB of name table memory, which must then show in all four
// tables.
TEST(NesBoards, AxromSelectsTheSingleScreenPage)
{
	ASSEMBLE_NES(program("\tlda #$17\n\tsta $8000\n"), code);
	nes_run nes(make_ines(board(7, 16, 0), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	nes_state *state = nes.state();
	// Checked before the program has run, so this is the state the reset leaves and not something
	// the cartridge wrote.
	for (int page = 0; page < 4; page++)
		EXPECT_EQ(state->nt_page[page].access, state->ciram) << "single-screen low at reset";
	ASSERT_EQ(nes.run(), 0);
	for (int page = 0; page < 4; page++)
		EXPECT_EQ(state->nt_page[page].access, state->ciram + 0x400) << "single-screen high";
}

TEST(NesBoards, BankingPrimitivesMaskByTheImageSize)
{
	ASSEMBLE_NES(program(idle_body), code);
	nes_run nes(make_ines(board(4, 16, 16), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	running_machine *machine = nes.machine();
	nes_state *state = nes.state();
	// The image has 16 x 8 = 128 pages of 1 KB, so page 200 wraps to 200 - 128 = 72. The
	// primitives do this masking themselves, which lets the boards pass register values on
	// unchecked.
	chr_map_1k(machine, 2, 200, CHR_SOURCE_ROM);
	EXPECT_EQ(state->chr_map[2].origin, 72 * 0x400);
	// Window 3 is E000h-FFFFh. There are 32 banks of 8 KB, so 255 wraps to 31, the last one, whose
	// signature is then read through the CPU's own map.
	prg_map_8k(machine, 3, 255);
	EXPECT_EQ(nes.peek(0xe000), 31);
	// CHR RAM selections stay inside its 16 KB, whatever the ROM size
	chr_map_1k(machine, 0, 200, CHR_SOURCE_RAM);
	// Unmasked, page 200 would start at 32000h, far outside the 16 KB of CHR RAM. The mask has to
	// come from the size of the source chosen and not from the 128 KB of CHR ROM in this image.
	EXPECT_LT(state->chr_map[0].origin, 0x4000);
	// Origin and pointer are kept separately. A save state can store the offset but not the
	// pointer, so the two must agree after each mapping call.
	EXPECT_EQ(state->chr_map[0].access, state->vram + state->chr_map[0].origin);
}

TEST(NesBoards, ChrRamMasksTo16KilobytesWithoutChrRom)
{
	// mapper 13 selects 4 KB CHR RAM pages with the whole byte
	ASSEMBLE_NES(program("\tlda #$ff\n\tsta $8000\n"), code);
	// No CHR ROM at all, so a mask worked out from the ROM size has nothing to go by. FFh as a 4
	// KB page would lie almost 1 MB into a 16 KB memory.
	nes_run nes(make_ines(board(13, 2, 0), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	nes_state *state = nes.state();
	for (int w = 0; w < 8; w++)
	{
		EXPECT_LT(state->chr_map[w].origin, 0x4000) << w;
		EXPECT_EQ(state->chr_map[w].source, CHR_SOURCE_RAM);
	}
}

TEST(NesBoards, Mmc3CounterRaisesTheIrqOnTheFourthCountedLine)
{
	// in VBLANK: background on, latch 3, reload, enable; the IRQ handler
	// counts its calls at 6011h
	const std::string body = "\tVWAIT\n\tlda #$08\n\tsta $2001\n\tlda #3\n\tsta $c000\n\tsta $c001\n\tsta $e001\n\tcli\n";
	// The handler counts the interrupt and then writes E000h, which acknowledges and disables it.
	// The counter keeps reloading, so without that write more interrupts would follow and the
	// count of 1 checked at the end would not hold.
	ASSEMBLE_NES(program(body, "nmi:\n\trti\nirq:\n\tinc $6011\n\tsta $e000\n\trti\n"), code);
	nes_run nes(make_ines(board(4, 16, 8), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	// The machine is stepped 38 cycles at a time until the program reports done. Short steps
	// matter, since a long one could run past VBLANK and into the lines that are to be counted.
	ASSERT_TRUE(nes.run_to_status(38));
	running_device *ppu = nes.state()->ppu;
	ASSERT_GE(ppu2c0x_current_line(ppu), 241);
	int fired = -1;
	// A scanline takes about 114 CPU cycles, so steps of 38 look about three times in each line
	// and catch the handler's count on the line where it changed. 400 steps are 15,200 cycles,
	// over 130 lines, which leaves room for the rest of VBLANK.
	for (int step = 0; step < 400 && fired < 0; step++)
	{
		nes.run_cycles(38);
		if (nes.peek(0x6011) != 0)
			fired = ppu2c0x_current_line(ppu);
	}
	EXPECT_EQ(fired, 3) << "lines 0, 1, 2 and 3 count: 3, 2, 1, 0";
	EXPECT_EQ(nes.peek(0x6011), 1);
}

/* ----- the PPU ----- */

TEST(NesPpu, RegistersReadAsTheProgramSeesThem)
{
	// Each step leaves its finding in the next byte from 6010h. The order matters, because the
	// read buffer is carried from one step to the next: the read of 3F01h returns the palette at
	// once but also refills the buffer, and the first read at 2000h afterwards hands out that 33h.
	const std::string body =
	    // 2002h clears the toggle: the 3Fh below is forgotten
	    "\tVWAIT\n\tlda #$3f\n\tsta $2006\n" + vram_write(0x2000, { 0x11, 0x22 }) +
	    // VBLANK was cleared by the read that saw it set
	    "\tlda $2002\n\tsta $6010\n" +
	    // buffered reads at 2000h: the stale byte first
	    vram_write(0x2000, {}) + "\tlda $2007\n\tlda $2007\n\tsta $6011\n\tlda $2007\n\tsta $6012\n" +
	    // the palette at once, the buffer refilled from 2F01h
	    vram_write(0x2f01, { 0x33 }) + vram_write(0x3f01, { 0x2a }) + vram_write(0x3f01, {}) +
	    "\tlda $2007\n\tsta $6013\n" + vram_write(0x2000, {}) + "\tlda $2007\n\tsta $6014\n" +
	    // 3F10h is the backdrop too
	    vram_write(0x3f10, { 0x16 }) + vram_write(0x3f00, {}) + "\tlda $2007\n\tsta $6015\n" ;
	ASSEMBLE_NES(program(body), code);
	nes_run nes(make_ines(ines_spec(), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	const std::vector<uint8_t> got = nes.results(0x6010, 6);
	EXPECT_EQ(got[0] & 0x80, 0);
	EXPECT_EQ(got[1], 0x11);
	EXPECT_EQ(got[2], 0x22);
	EXPECT_EQ(got[3], 0x2a);
	EXPECT_EQ(got[4], 0x33);
	EXPECT_EQ(got[5], 0x16);
	// The program wrote 16h through 3F10h. Besides reading back at 3F00h it must have reached the
	// chip's own copy of the backdrop colour, the one used for drawing.
	EXPECT_EQ(ppu2c0x_get_chip(nes.state()->ppu)->back_color, 0x16);
}

TEST(NesPpu, DataAddressKeepsFifteenBitsAndDecidesByFourteen)
{
	// the address is 15 bits wide and the space sees its low 14: 7F01h is
	// the palette, 4000h a buffered pattern read, and 7FFFh steps to 0
	ASSEMBLE_NES(program(idle_body), code);
	nes_run nes(make_ines(ines_spec(), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	running_device *ppu = nes.state()->ppu;
	ppu2c0x_chip *chip = ppu2c0x_get_chip(ppu);
	// Register 6 takes the address in two writes, high byte first, and register 7 stores at it.
	// 21h therefore lands in palette entry 3F01h, where the read through 7F01h has to find it.
	ppu2c0x_w(ppu, 6, 0x3f);
	ppu2c0x_w(ppu, 6, 0x01);
	ppu2c0x_w(ppu, 7, 0x21);
	// The address is set straight in the chip, because two writes to register 6 could not leave
	// bit 14 set. 7FFFh plus the step of 1 is 8000h, which 15 bits cut down to 0.
	chip->videomem_addr = 0x7fff;
	chip->buffered_data = 0x99;
	ppu2c0x_r(ppu, 7);
	EXPECT_EQ(chip->videomem_addr, 0x0000);
	// 4000h + 3F01h: the palette path by the low 14 bits
	chip->videomem_addr = 0x7f01;
	EXPECT_EQ(ppu2c0x_r(ppu, 7), 0x21);
	// 4000h: below 3F00h in 14 bits, so buffered
	chip->videomem_addr = 0x4000;
	chip->buffered_data = 0x77;
	// The value handed out must be the 77h planted in the buffer. A test on all 15 bits would see
	// 4000h as above 3F00h and wrongly take the palette path.
	EXPECT_EQ(ppu2c0x_r(ppu, 7), 0x77);
}

TEST(NesPpu, VblankAndNmiTiming)
{
	struct timing_case { const char *system; int lines; };
	for (const timing_case &c : { timing_case{ "nes", 262 }, timing_case{ "nespal", 312 } })
	{
		SCOPED_TRACE(c.system);
		ASSEMBLE_NES(program("\tlda #$80\n\tsta $2000\n"), code);
		nes_run nes(make_ines(ines_spec(), code), c.system);
		ASSERT_TRUE(nes.started()) << nes.error();
		// The hooks are plain function pointers, so their lambdas cannot capture anything and have
		// to record into statics. Those outlive the loop pass, hence the clearing, and the CPU
		// pointer is set anew because each system has its own machine.
		static std::vector<uint64_t> nmi_cycles;
		static std::vector<attotime> nmi_times, flag_times;
		static std::vector<int> flag_lines;
		static running_device *cpu;
		nmi_cycles.clear();
		nmi_times.clear();
		flag_times.clear();
		flag_lines.clear();
		cpu = nes.cpu();
		ppu2c0x_chip *chip = ppu2c0x_get_chip(nes.state()->ppu);
		chip->nmi_hook = [](running_device *device, int *) {
			nmi_cycles.push_back(cpu_cycles_total(cpu));
			nmi_times.push_back(timer_current_time(device->machine));
		};
		chip->scanline_hook = [](running_device *device, int line, int, int) {
			if (ppu2c0x_get_chip(device)->regs[2] & 0x80)
				flag_lines.push_back(line);
			if (line == 240)
				flag_times.push_back(timer_current_time(device->machine));
		};
		// An eighth of a second is 223,721 cycles, more than seven NTSC frames of 29,781 and more
		// than six PAL ones, so the three NMIs asked for are reached on both systems.
		nes.run_cycles(1789772 / 8);
		ASSERT_GE(nmi_cycles.size(), 3u);
		if (c.lines == 262)
		{
			// An NTSC frame is 262 lines of 341 dots at 3 dots per CPU cycle: 29,780.67 cycles.
			// Whole cycle counts therefore alternate between 29,780 and 29,781, which the
			// tolerance of 1 allows.
			for (size_t i = 1; i < nmi_cycles.size(); i++)
				EXPECT_NEAR(double(nmi_cycles[i] - nmi_cycles[i - 1]), 29781.0, 1.0);
		}
		// the flag is seen on lines 241 up to the last but one, every frame
		std::vector<int> one_frame(flag_lines.begin(), flag_lines.begin() + (c.lines - 1 - 241));
		// The first run of recorded lines has to be unbroken: 241 to 260 on the 262-line system,
		// 20 lines, and 241 to 310 on the 312-line one, 70 lines.
		for (size_t i = 0; i < one_frame.size(); i++)
			EXPECT_EQ(one_frame[i], 241 + int(i));
		for (int line : flag_lines)
			EXPECT_TRUE(line >= 241 && line < c.lines - 1) << line;
		// the NMI four CPU cycles after the flag
		const attotime cycle = cpu_cycles_to_attotime(cpu, 1);
		const attotime delta = attotime_subtract(nmi_times[0], flag_times[0]);
		// The time between the two hooks is divided by the length of one CPU cycle of this system,
		// so the same 4 holds for both clock rates.
		EXPECT_NEAR(double(delta.attoseconds) / double(cycle.attoseconds), 4.0, 0.01);
	}
}

// Tile 1 opaque everywhere (CHR RAM), the name table all tile 0 but the
// cells given, palette 0F/30/30/30, sprite 0 at (x, y), rendering on with the
// mask byte; after one whole frame 2002h goes to 6010h.
std::string sprite_frame(const std::vector<int> &cells, int sx, int sy, int mask, int sprites = 1, int table = 0x2000)
{
	// Sixteen FFh bytes from 0010h set both bit planes of tile 1, so each of its dots has colour
	// 3. This needs CHR RAM, which is why the callers pass boards without CHR ROM.
	std::string out = "\tVWAIT\n" + vram_write(0x0010, std::vector<int>(16, 0xff)) + vram_write(0x3f00, { 0x0f, 0x30, 0x30, 0x30 }) +
	                  vram_write(0x3f10, { 0x0f, 0x30, 0x30, 0x30 });
	for (int cell : cells)
		out += vram_write(table + cell, { 1 });
	// The first 'sprites' entries all sit at the same place with tile 1 and attributes 0. The
	// others get Y = F8h = 248, below the picture, so they neither show nor count towards the
	// eight a line may hold.
	for (int i = 0; i < 64; i++)
	{
		const bool on = i < sprites;
		out += "\tlda #" + std::to_string(on ? sy : 0xf8) + "\n\tsta $0200+" + std::to_string(i * 4) + "\n";
		out += "\tlda #1\n\tsta $0201+" + std::to_string(i * 4) + "\n\tlda #0\n\tsta $0202+" + std::to_string(i * 4) +
		       "\n\tlda #" + std::to_string(on ? sx : 0) + "\n\tsta $0203+" + std::to_string(i * 4) + "\n";
	}
	// Page 2 goes to sprite memory in one DMA. Address register 2003h is cleared first, otherwise
	// entry 0 would not end up as sprite 0.
	out += "\tlda #0\n\tsta $2003\n\tlda #2\n\tsta $4014\n";
	// Reading 2002h resets the write toggle, so the two zeros are taken as X and Y scroll in that
	// order. The status is read after two waits: the writes above take long enough that rendering
	// may have started partway into a picture, while the reading at 6011h follows a full one.
	out += "\tbit $2002\n\tlda #0\n\tsta $2005\n\tsta $2005\n\tsta $2000\n\tlda #" + std::to_string(mask) +
	       "\n\tsta $2001\n\tVWAIT\n\tlda $2002\n\tsta $6010\n\tVWAIT\n\tlda $2002\n\tsta $6011\n";
	return out;
}

TEST(NesPpu, SpriteZeroHitAndOverflow)
{
	struct hit_case { const char *what; std::vector<int> cells; int x, y, mask, sprites; uint8_t flags; };
	const hit_case cases[] = {
		{ "opaque over opaque", { 10 * 32 + 10 }, 80, 79, 0x1e, 1, 0x40 },
		{ "over a transparent background", { 10 * 32 + 12 }, 80, 79, 0x1e, 1, 0x00 },
		{ "at X = 248", { 10 * 32 + 31 }, 248, 79, 0x1e, 1, 0x40 },
		{ "at X = 255", { 10 * 32 + 31 }, 255, 79, 0x1e, 1, 0x00 },
		{ "in columns 0-7 with the left background hidden", { 10 * 32 }, 0, 79, 0x1c, 1, 0x00 },
		{ "in columns 0-7 with the left background shown", { 10 * 32 }, 0, 79, 0x1e, 1, 0x40 },
		{ "nine sprites on a line", {}, 80, 79, 0x1e, 9, 0x20 },
		{ "eight sprites on a line", {}, 80, 79, 0x1e, 8, 0x00 },
	};
	for (const hit_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(program(sprite_frame(c.cells, c.x, c.y, c.mask, c.sprites)), code);
		nes_run nes(make_ines(board(0, 2, 0), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		ASSERT_EQ(nes.run(), 0);
		// The second reading is used, and the VBLANK bit and the rest are masked off, since they
		// do not belong to the case.
		EXPECT_EQ(nes.peek(0x6011) & 0x60, c.flags);
	}
}

TEST(NesPpu, CoarseYSwitchesNameTableOnlyAfterRow29)
{
	// horizontal mirroring: 2000h and 2800h are different pages. Scroll Y
	// 232 (row 29) reaches row 0 of 2800h on line 8; scroll Y 248 (row 31)
	// reaches row 0 of 2000h again.
	struct scroll_case { int scroll_y; int table_with_tile; bool opaque; };
	// Every scroll value is tried with the tile in either table. One half of the cases must show
	// it and the other half must not, so a PPU that always or never switches tables fails.
	const scroll_case cases[] = { { 232, 0x2800, true }, { 232, 0x2000, false }, { 248, 0x2000, true }, { 248, 0x2800, false } };
	for (const scroll_case &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.scroll_y) + " " + std::to_string(c.table_with_tile));
		// The tile is put in cell 12 of the chosen table, column 12 of row 0. Mask 0Ah draws the
		// background with its left columns and no sprites, so nothing else can colour the dot
		// tested.
		std::string body = sprite_frame({ 12 }, 0, 0xf8, 0x0a, 0, c.table_with_tile);
		const std::string scroll = "\tsta $2005\n\tsta $2005\n";
		// Splices a Y value between the two scroll writes. The added lda #0 behind them restores
		// A, because the text that follows stores A into 2000h and would otherwise select a name
		// table or turn on the NMI.
		body.replace(body.find(scroll), scroll.size(), "\tsta $2005\n\tlda #" + std::to_string(c.scroll_y) + "\n\tsta $2005\n\tlda #0\n");
		ASSEMBLE_NES(program(body), code);
		ines_spec spec = board(0, 2, 0);
		// Clearing the flags gives horizontal mirroring. With the vertical kind, tables 2000h and
		// 2800h would be the same memory and both rows of a pair would see the tile.
		spec.flags = 0;
		nes_run nes(make_ines(spec, code));
		ASSERT_TRUE(nes.started()) << nes.error();
		ASSERT_EQ(nes.run(), 0);
		const int pen = ppu2c0x_pixel_at(nes.state()->ppu, 12 * 8 + 3, 10);
		EXPECT_EQ(pen, c.opaque ? 0x30 : 0x0f);
		EXPECT_EQ(ppu2c0x_pixel_at(nes.state()->ppu, 12 * 8 + 3, 3), 0x0f);
	}
}

/* ----- ports and DMA ----- */

// A configuration field's setting, in force from the next read.
void set_config(running_machine *machine, const char *tag, uint32_t mask, uint32_t value)
{
	// Fields are found by port tag and mask, so the mask must be that of one whole field; a null
	// result is reported here instead of failing later in the settings call.
	const input_field_config *field = input_field_by_tag_and_mask(machine->portlist, tag, mask);
	ASSERT_NE(field, nullptr) << tag;
	input_field_user_settings settings;
	// The present settings are read first and written back with one member changed, which leaves
	// the field's other settings as they were.
	input_field_get_user_settings(field, &settings);
	settings.value = value;
	input_field_set_user_settings(field, &settings);
	// The port values are worked out once a frame. Updating by hand puts the change in force
	// before the next CPU read, without having to run a frame.
	input_port_frame_update(machine);
}

// Holds the buttons of a pad port: their sequence is "not A", true while
// no key A is pressed.
void hold_buttons(running_machine *machine, const char *tag, uint32_t buttons)
{
	// Walks the eight bits of the pad; for 89h it sets the fields of bits 0, 3 and 7. Buttons not
	// in the mask keep their sequences, so a second call adds to the first and does not release
	// anything.
	for (uint32_t bit = 1; bit < 0x100; bit <<= 1)
	{
		if (!(buttons & bit))
			continue;
		const input_field_config *field = input_field_by_tag_and_mask(machine->portlist, tag, bit);
		ASSERT_NE(field, nullptr);
		input_field_user_settings settings;
		input_field_get_user_settings(field, &settings);
		// The sequence is true without any input event, which holds the button down for the rest
		// of the test across all frames.
		settings.seq[SEQ_TYPE_STANDARD] = input_seq_make({ SEQ_NOT, KEYCODE(ITEM_ID_A) });
		input_field_set_user_settings(field, &settings);
	}
	input_port_frame_update(machine);
}

// The program waits for 6020h to be set, strobes, and reads n times from
// the port into 6030h on.
std::string serial_reads(const char *port, int n)
{
	// The wait on 6020h lets the host choose controllers and hold buttons first; without it the
	// strobe could latch an idle pad. Writing 1 and then 0 to 4016h latches the buttons, and each
	// read after that delivers the next bit. 40 reads fill 6030h-6057h.
	return "wait:\n\tlda $6020\n\tbeq wait\n\tlda #1\n\tsta $4016\n\tlda #0\n\tsta $4016\n\tldx #0\nread:\n\tlda " +
	       std::string(port) + "\n\tsta $6030,x\n\tinx\n\tcpx #" + std::to_string(n) + "\n\tbne read\n";
}

TEST(NesPorts, SerialReadsOfPadsPlayersThreeAndFourAndThePaddle)
{
	struct port_case
	{
		const char *what;
		uint32_t    ctrlsel;
		const char *port;
		// Listed by read number instead of as a full row, so a case names the reads that matter
		// and leaves the others open.
		std::vector<std::pair<int, uint8_t>> reads;   // read number (1 on), value
	};
	// PAD1 holds A, start and right (89h); PAD3 holds B and up (12h)
	const port_case cases[] = {
		{ "pad 1", 0x0011, "$4016",
		  { { 1, 0x41 }, { 2, 0x40 }, { 3, 0x40 }, { 4, 0x41 }, { 5, 0x40 }, { 7, 0x40 }, { 8, 0x41 }, { 9, 0x40 }, { 24, 0x40 } } },
		{ "player 3 after player 1", 0x0111, "$4016",
		  { { 1, 0x41 }, { 8, 0x41 }, { 9, 0x40 }, { 10, 0x41 }, { 13, 0x41 }, { 16, 0x40 }, { 19, 0x40 }, { 20, 0x41 }, { 21, 0x40 } } },
		{ "player 4: the 19th read of 4017h", 0x1011, "$4017", { { 18, 0x40 }, { 19, 0x41 }, { 20, 0x40 } } },
		// the paddle at 7Fh: the byte 2Eh, bit 0 first
		{ "paddle", 0x0041, "$4017",
		  { { 1, 0x40 }, { 2, 0x41 }, { 3, 0x41 }, { 4, 0x41 }, { 5, 0x40 }, { 6, 0x41 }, { 7, 0x40 }, { 8, 0x40 } } },
		// reads past the 32nd shift by nothing (clean under UBSan)
		{ "forty reads", 0x0111, "$4016", { { 20, 0x41 }, { 32, 0x40 }, { 33, 0x40 }, { 40, 0x40 } } },
	};
	// The answer is in bit 0 and the 40h comes along with it. Button bit n arrives at read n + 1,
	// so pad 1's 89h gives 41h at reads 1, 4 and 8. Player 3 follows eight reads later, and 12h,
	// bits 1 and 4, shows at reads 10 and 13. The paddle's 2Eh = 00101110b gives 0, 1, 1, 1, 0, 1,
	// 0, 0.
	for (const port_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(program(serial_reads(c.port, 40)), code);
		nes_run nes(make_ines(ines_spec(), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		// CTRLSEL holds four fields of four bits, one for each controller socket. They are
		// separate fields, so each needs its own call with its own mask; one call with FFFFh would
		// find none.
		set_config(nes.machine(), "CTRLSEL", 0x000f, c.ctrlsel & 0x000f);
		set_config(nes.machine(), "CTRLSEL", 0x00f0, c.ctrlsel & 0x00f0);
		set_config(nes.machine(), "CTRLSEL", 0x0f00, c.ctrlsel & 0x0f00);
		set_config(nes.machine(), "CTRLSEL", 0xf000, c.ctrlsel & 0xf000);
		hold_buttons(nes.machine(), "PAD1", 0x89);
		// Player 3's buttons are held only in the cases that connect a pad there.
		if (c.ctrlsel & 0x0f00)
			hold_buttons(nes.machine(), "PAD3", 0x12);
		// Offset 20h of cartridge RAM is 6020h, the byte the program is waiting on. It is set
		// last, when the controllers are ready.
		nes.state()->wram[0x20] = 1;
		ASSERT_EQ(nes.run(), 0);
		for (const auto &r : c.reads)
			EXPECT_EQ(nes.peek(offs_t(0x6030 + r.first - 1)), r.second) << "read " << r.first;
	}
}

// Player 1's crosshair goes on with the Zapper and off with the pad at the
// strobe that follows the choice, neither earlier nor at a reset; until
// the first strobe it stays where the machine start put it. Each
// check draws a frame with the crosshair forced on and one with it off:
// over a hundred dots apart while it has a screen, none when it has not.
TEST(NesPorts, CrosshairFollowsTheControllerChoiceAtEachStrobe)
{
	ASSEMBLE_NES(program(idle_body), code);
	nes_run nes(make_ines(ines_spec(), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	sys_machine &m = nes.host();
	crosshair_settings other;
	crosshair_get_settings(m, 1, &other);
	// The second player's crosshair is switched off for the whole test, so the dots counted below
	// can come from player 1's alone.
	other.mode = CROSSHAIR_VISIBILITY_OFF;
	crosshair_set_settings(m, 1, &other);
	crosshair_settings settings;
	crosshair_get_settings(m, 0, &settings);
	// The crosshair must be in use by this system at all, otherwise the comparisons would report
	// "not shown" for a reason that has nothing to do with the controller.
	ASSERT_EQ(settings.used, 1);
	// Visibility is judged from the picture and not from the setting. The idle program draws the
	// same frame each time, so dots that differ between the forced-on and forced-off frame are the
	// crosshair's. Note that the call runs two frames and leaves the mode at off.
	const auto shown = [&]() {
		const auto frame_with = [&](uint8_t mode) {
			settings.mode = mode;
			crosshair_set_settings(m, 0, &settings);
			m.run_frames(1);
			return sys_frame(m);
		};
		const sys_picture on = frame_with(CROSSHAIR_VISIBILITY_ON);
		const sys_picture off = frame_with(CROSSHAIR_VISIBILITY_OFF);
		EXPECT_EQ(on.pixels.size(), off.pixels.size());
		size_t changed = 0;
		for (size_t i = 0; i < on.pixels.size() && i < off.pixels.size(); i++)
			changed += on.pixels[i] != off.pixels[i];
		// A handful of changed dots would mean that something else moved in the picture. Such a
		// result is neither yes nor no and fails the test here.
		EXPECT_TRUE(changed > 100 || changed == 0) << changed;
		return changed > 100;
	};
	// Does what a game does to read its controllers, through the CPU's address space, then runs a
	// frame so that the change can reach the screen.
	const auto strobe = [&]() {
		(*nes.space()->accessors.write_byte)(nes.space(), 0x4016, 1);
		(*nes.space()->accessors.write_byte)(nes.space(), 0x4016, 0);
		m.run_frames(1);
	};
	const auto reset = [&]() {
		soft_reset(nes.machine(), nullptr, 0);
		m.run_frames(1);
	};
	EXPECT_TRUE(shown()) << "power-on, before any strobe";
	strobe();
	EXPECT_FALSE(shown()) << "pads after a strobe";
	// Value 2 is the Zapper. The choice alone must not act, and neither must the two frames that
	// follow, since the controller type is looked at when the port is strobed.
	set_config(nes.machine(), "CTRLSEL", 0x000f, 0x0002);
	m.run_frames(2);
	EXPECT_FALSE(shown()) << "Zapper chosen, no strobe yet";
	reset();
	EXPECT_FALSE(shown()) << "Zapper chosen, a reset";
	strobe();
	EXPECT_TRUE(shown()) << "Zapper after a strobe";
	// The same in the other direction: the crosshair must outlive the change of choice and a
	// reset, and go at the strobe.
	set_config(nes.machine(), "CTRLSEL", 0x000f, 0x0001);
	reset();
	EXPECT_TRUE(shown()) << "pad chosen, a reset";
	strobe();
	EXPECT_FALSE(shown()) << "pad after a strobe";
}

// Filled by the write handler below with the CPU's cycle count at each tapped write. Handlers are
// plain functions, so this and the CPU pointer have to be globals; the test sets both before it
// runs.
std::vector<uint64_t> tap_cycles;
running_device *tap_cpu;
// The address and the value do not matter, only the moment of the write does.
void tap_w(address_space *, offs_t, uint8_t) { tap_cycles.push_back(cpu_cycles_total(tap_cpu)); }

TEST(NesPorts, RamAnswersAtEachOfItsFourCopies)
{
	// a write through each copy, read back through the next one
	const std::string body = "\tlda #$11\n\tsta $0123\n\tlda $0923\n\tsta $6010\n"
	                         "\tlda #$22\n\tsta $0923\n\tlda $1123\n\tsta $6011\n"
	                         "\tlda #$33\n\tsta $1123\n\tlda $1923\n\tsta $6012\n"
	                         "\tlda #$44\n\tsta $1fff\n\tlda $07ff\n\tsta $6013\n";
	ASSEMBLE_NES(program(body), code);
	nes_run nes(make_ines(ines_spec(), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	EXPECT_EQ(nes.results(0x6010, 4), (std::vector<uint8_t>{ 0x11, 0x22, 0x33, 0x44 }));
	// The last of the three writes to this cell went through 1123h and stored 33h. It must show at
	// 0123h, as the four copies are one memory.
	EXPECT_EQ(nes.peek(0x0123), 0x33);
	// Console RAM is the start of the program region, and 1FFFh folds to 7FFh by its low 11 bits.
	EXPECT_EQ(nes.state()->rom[0x7ff], 0x44);
}

TEST(NesPorts, SpriteDmaCopiesAPageIn513Cycles)
{
	// Page 2 is filled with index XOR A5h, so each byte tells where it belongs. The program then
	// writes 5000h, 4013h, 5000h, 4014h and 5000h. The two intervals hold the same kind of store,
	// and only the second one starts a DMA, so their difference is the DMA alone.
	const std::string body = "\tldx #0\nfill:\n\ttxa\n\teor #$a5\n\tsta $0200,x\n\tinx\n\tbne fill\n"
	                         "\tlda #0\n\tsta $2003\n\tlda #2\n"
	                         "\tsta $5000\n\tsta $4013\n\tsta $5000\n\tsta $4014\n\tsta $5000\n";
	ASSEMBLE_NES(program(body), code);
	nes_run nes(make_ines(ines_spec(), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	tap_cycles.clear();
	tap_cpu = nes.cpu();
	// 5000h is free on this board. The handler goes in before the program runs, since a write made
	// earlier would be lost and leave fewer than three times.
	memory_install_handler8(nes.space(), 0x5000, 0x5000, 0, 0, nullptr, nullptr, tap_w, "tap_w", 0);
	ASSERT_EQ(nes.run(), 0);
	ASSERT_EQ(tap_cycles.size(), 3u);
	// Subtracting the first interval removes the cost of the two stores, 4 cycles each, and leaves
	// the cycles for which the CPU was held.
	EXPECT_EQ((tap_cycles[2] - tap_cycles[1]) - (tap_cycles[1] - tap_cycles[0]), 513u);
	ppu2c0x_chip *chip = ppu2c0x_get_chip(nes.state()->ppu);
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(chip->spriteram[i], uint8_t(i ^ 0xa5)) << i;
}

TEST(NesPorts, SpriteMemoryWritesDuringTheVisibleLines)
{
	// with rendering off the data is stored; with it on, FFh
	ASSEMBLE_NES(program(idle_body), code);
	nes_run nes(make_ines(ines_spec(), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	running_device *ppu = nes.state()->ppu;
	ppu2c0x_chip *chip = ppu2c0x_get_chip(ppu);
	// The line is set by hand, which lets the test write "during the picture" without timing a
	// program.
	chip->scanline = 100;
	ppu2c0x_w(ppu, 3, 0x10);
	ppu2c0x_w(ppu, 4, 0x42);
	EXPECT_EQ(chip->spriteram[0x10], 0x42);
	// Mask 18h turns on background and sprites. The chip is now rendering on a visible line, and
	// the next write must not store its data.
	ppu2c0x_w(ppu, 1, 0x18);
	ppu2c0x_w(ppu, 4, 0x43);
	// The first write moved the address from 10h to 11h, so the blocked one hits 11h. It still
	// counts: the address goes on to 12h, as the next check shows.
	EXPECT_EQ(chip->spriteram[0x11], 0xff);
	EXPECT_EQ(chip->regs[3], 0x12);
	chip->scanline = 240;
	ppu2c0x_w(ppu, 4, 0x44);
	EXPECT_EQ(chip->spriteram[0x12], 0x44);
}

/* ----- MMC5 ----- */

// A PPU read at 'address' (after the buffered read) into 'to'.
std::string ppu_read(int address, const char *to)
{
	// Reading 2002h first makes sure the high byte is taken as such. 2007h is read twice because
	// below the palette the first read returns the old buffer and starts the real fetch.
	return "\tbit $2002\n\tlda #" + std::to_string(address >> 8) + "\n\tsta $2006\n\tlda #" +
	       std::to_string(address & 0xff) + "\n\tsta $2006\n\tlda $2007\n\tlda $2007\n\tsta " + to + "\n";
}

TEST(NesBoards, Mmc5WindowsRegistersAndNameTables)
{
	// cartridge RAM page 0 holds 11h at 6100h, page 4 holds 44h, page 1 22h
	const std::string pages = "\tlda #$11\n\tsta $6100\n\tlda #4\n\tsta $5113\n\tlda #$44\n\tsta $6100\n"
	                          "\tlda #1\n\tsta $5113\n\tlda #$22\n\tsta $6100\n\tlda #0\n\tsta $5113\n";
	// 12 x 34 = 408 = 198h, read as 98h and 1. In mode 0 the low two bank bits are dropped, so
	// 5117h = 4 is 32 KB bank 1, 8 KB banks 4 to 7. In mode 1 one bit is dropped: 85h gives banks
	// 4 and 5, 83h gives 2 and 3. 5105h = E4h = 11100100b picks source 0, 1, 2, 3 for the four
	// tables. The fill attribute 2 repeats in all four quadrants: 10101010b = AAh.
	const board_case cases[] = {
		{ "at reset: the last 32 KB", board(5, 16, 8), "\tSIG $6010\n", { 28, 29, 30, 31 } },
		{ "multiplier 12 x 34", board(5, 16, 8),
		  "\tlda #12\n\tsta $5205\n\tlda #34\n\tsta $5206\n\tlda $5205\n\tsta $6010\n\tlda $5206\n\tsta $6011\n",
		  { 0x98, 1 } },
		{ "5C10h stored only after 5102h = 2 and 5103h = 1", board(5, 16, 8),
		  "\tlda #$77\n\tsta $5c10\n\tlda $5c10\n\tsta $6010\n\tlda #2\n\tsta $5102\n\tlda #$77\n\tsta $5c10\n"
		  "\tlda $5c10\n\tsta $6011\n\tlda #1\n\tsta $5103\n\tlda #$77\n\tsta $5c10\n\tlda $5c10\n\tsta $6012\n"
		  "\tlda #3\n\tsta $5102\n\tlda #$66\n\tsta $5c10\n\tlda $5c10\n\tsta $6013\n",
		  { 0, 0, 0x77, 0x77 } },
		{ "mode 3: 5114h 85h ROM 5, 01h RAM page 0, 04h and 05h page 4", board(5, 16, 8),
		  pages + "\tlda #$85\n\tsta $5114\n\tlda $8000\n\tsta $6010\n\tlda #$01\n\tsta $5114\n\tlda $8100\n\tsta $6011\n"
		          "\tlda #$04\n\tsta $5114\n\tlda $8100\n\tsta $6012\n\tlda #$05\n\tsta $5114\n\tlda $8100\n\tsta $6013\n"
		          "\tlda #$99\n\tsta $8100\n\tlda $8100\n\tsta $6014\n",
		  { 5, 0x11, 0x44, 0x44, 0x44 } },
		{ "mode 3: 5115h, 5116h and 5117h take 8 KB each", board(5, 16, 8),
		  "\tlda #$83\n\tsta $5115\n\tlda #$89\n\tsta $5116\n\tlda #$8c\n\tsta $5117\n\tSIG $6010\n", { 28, 3, 9, 12 } },
		{ "mode 0 ignores 5114h-5116h; 5117h = 4 maps 32 KB bank 1", board(5, 16, 8),
		  "\tlda #0\n\tsta $5100\n\tlda #$85\n\tsta $5114\n\tsta $5115\n\tsta $5116\n\tSIG $6010\n"
		  "\tlda #4\n\tsta $5117\n\tSIG $6014\n",
		  { 28, 29, 30, 31, 4, 5, 6, 7 } },
		{ "mode 1: 16 KB banks, 5115h RAM takes two pages", board(5, 16, 8),
		  pages + "\tlda #1\n\tsta $5100\n\tlda #$85\n\tsta $5115\n\tlda #$83\n\tsta $5117\n\tSIG $6010\n"
		          "\tlda #$04\n\tsta $5115\n\tlda $8100\n\tsta $6014\n\tlda $a100\n\tsta $6015\n",
		  { 4, 5, 2, 3, 0x44, 0 } },
		{ "mode 2: 5116h 8 KB, 5117h 8 KB", board(5, 16, 8),
		  "\tlda #2\n\tsta $5100\n\tlda #$84\n\tsta $5115\n\tlda #$89\n\tsta $5116\n\tlda #$8b\n\tsta $5117\n"
		  "\tSIG $6010\n",
		  { 4, 5, 9, 11 } },
		{ "PRG 48 KB: banks masked by the size", board(5, 3, 8),
		  "\tlda #$8f\n\tsta $5116\n\tSIG $6010\n", { 0, 1, 5, 5 } },
		{ "PRG 16 KB, CHR 24 KB: banks masked by the size", board(5, 1, 3),
		  "\tlda #$ff\n\tsta $5117\n\tlda #$8f\n\tsta $5114\n\tlda #$ff\n\tsta $5127\n\tSIG $6010\n\tCHRSIG $6014\n",
		  { 1, 1, 0, 1, 16, 17, 18, 19, 20, 21, 22, 23 } },
		{ "5113h = 9 shows page 1", board(5, 16, 8),
		  pages + "\tlda #9\n\tsta $5113\n\tldx $6100\n\tlda #0\n\tsta $5113\n\tstx $6010\n\tlda $6100\n\tsta $6011\n",
		  { 0x22, 0x11 } },
		{ "CHR mode 0: 5127h 8 KB, 512Bh 4 KB bank 2 x data in both halves", board(5, 16, 8),
		  "\tlda #0\n\tsta $5101\n\tlda #2\n\tsta $5127\n\tCHRSIG $6010\n\tlda #1\n\tsta $512b\n\tCHRSIG $6018\n",
		  { 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 8, 9, 10, 11 } },
		{ "CHR mode 1: 5123h and 5127h 4 KB", board(5, 16, 8),
		  "\tlda #1\n\tsta $5101\n\tlda #5\n\tsta $5123\n\tlda #6\n\tsta $5127\n\tlda #9\n\tsta $5121\n\tCHRSIG $6010\n",
		  { 20, 21, 22, 23, 24, 25, 26, 27 } },
		{ "CHR mode 2: 5129h = 3 maps 2 KB bank 3 at 0000h and 1000h", board(5, 16, 8),
		  "\tlda #2\n\tsta $5101\n\tlda #3\n\tsta $5129\n\tCHRSIG $6010\n", { 6, 7, 2, 3, 6, 7, 6, 7 } },
		{ "CHR mode 3: 1 KB windows, 512Bh window 7", board(5, 16, 8),
		  "\tlda #3\n\tsta $5101\n\tlda #9\n\tsta $5123\n\tlda #$21\n\tsta $512b\n\tCHRSIG $6010\n",
		  { 0, 1, 2, 9, 4, 5, 6, 0x21 } },
		{ "CHR RAM board: CHR writes stay in its 16 KB", board(5, 2, 0),
		  "\tlda #3\n\tsta $5101\n\tlda #$ff\n\tsta $5127\n\tCHRSIG $6010\n", { 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ "5105h = E4h: CIRAM 0, CIRAM 1, extended RAM, fill with 5107h = 2", board(5, 16, 8),
		  "\tlda #2\n\tsta $5102\n\tlda #1\n\tsta $5103\n\tlda #$5a\n\tsta $5c05\n"
		  "\tlda #$e4\n\tsta $5105\n\tlda #$31\n\tsta $5106\n\tlda #2\n\tsta $5107\n" +
		      vram_write(0x2005, { 0x0a }) + vram_write(0x2405, { 0x0b }) + vram_write(0x2c05, { 0x0c }) +
		      ppu_read(0x2005, "$6010") + ppu_read(0x2405, "$6011") + ppu_read(0x2805, "$6012") +
		      ppu_read(0x2c05, "$6013") + ppu_read(0x2fc0, "$6014") + "\tlda $5c05\n\tsta $6015\n",
		  { 0x0a, 0x0b, 0x5a, 0x31, 0xaa, 0x5a } },
	};
	std::vector<board_case> all(std::begin(cases), std::end(cases));
	// All eight UNIF names run the same program. The table gives these boards 512 KB, so the last
	// bank is 63 and the reset shows 60 to 63; the image itself has to fill that size for the
	// signatures to be there.
	for (const char *name : { "NES-EKROM", "NES-ELROM", "NES-ETROM", "NES-EWROM", "HVC-EKROM", "HVC-ELROM",
	                          "HVC-ETROM", "HVC-EWROM" })
		// the board table's sizes: 512 KB of PRG
		all.push_back({ "UNIF", board(5, 32, 8),
		                "\tSIG $6010\n\tlda #$85\n\tsta $5114\n\tlda #$8c\n\tsta $5117\n\tlda #3\n\tsta $5101\n"
		                "\tlda #9\n\tsta $5123\n\tSIG $6014\n\tCHRSIG $6018\n",
		                { 60, 61, 62, 63, 5, 61, 62, 12, 0, 1, 2, 9, 4, 5, 6, 7 }, name });
	expect_board_cases(all);
	// The iNES cases have no board name and are passed over. For the others, sharing mapper 5's
	// entry is what makes the iNES cases speak for the UNIF boards too.
	for (const board_case &c : all)
		if (c.unif != nullptr)
		{
			EXPECT_EQ(nes_unif_handlers(nes_unif_board_lookup(c.unif)), nes_mapper_lookup(5)) << c.unif;
		}
}

TEST(NesBoards, Mmc5UnifChunksOfOddSizesLoadInsideTheBoard)
{
	// 12 KB of PRG and 6 KB of CHR on a board of 512 KB and 256 KB: the
	// rest reads 0, every selection stays inside the regions
	ASSEMBLE_NES(program(idle_body), code);
	const std::vector<uint8_t> ines = make_ines(board(5, 1, 1), code);
	std::vector<uint8_t> v = unif_header();
	const char name[] = "NES-ELROM";
	chunk(v, "MAPR", std::vector<uint8_t>(name, name + sizeof(name)));
	// 3000h bytes are one and a half banks of 8 KB, so bank 1 is only half filled from the file
	// while its first byte, the signature, is still there.
	chunk(v, "PRG0", std::vector<uint8_t>(ines.begin() + 16, ines.begin() + 16 + 0x3000));
	// The CHR data of the iNES image starts behind its 16 KB of program, at 4000h after the
	// header. 1800h bytes of it are used, six pages of 1 KB.
	chunk(v, "CHR0", std::vector<uint8_t>(ines.begin() + 16 + 0x4000, ines.begin() + 16 + 0x5800));
	nes_run nes(v, "nes", "cart", "cart.unf");
	ASSERT_TRUE(nes.started()) << nes.error();
	address_space *space = nes.space();
	memory_write_byte_8le(space, 0x5101, 3);
	// Bit 7 selects ROM, the rest is the bank. 80h and 81h are inside the chunk and show 0 and 1.
	// FEh and FFh go beyond 512 KB and are masked to its last banks, where the chunk left nothing,
	// so they read 0.
	for (int bank : { 0x80, 0x81, 0xfe, 0xff })
	{
		memory_write_byte_8le(space, 0x5114, uint8_t(bank));
		memory_write_byte_8le(space, 0x5120, uint8_t(bank));
		EXPECT_EQ(nes.peek(0x8000), bank == 0x80 ? 0 : bank == 0x81 ? 1 : 0) << bank;
	}
	// Page FFh is the last of the board's 256 pages. It is masked by the board's size and not by
	// the 6 KB that came in the file.
	EXPECT_EQ(nes.state()->chr_map[0].origin, 0xff * 0x400) << "inside the board's 256 KB";
	// Nothing is checked after this run: the aim is that CPU and PPU can work with banks of which
	// the file filled only a part.
	nes.run_cycles(100000);
}

TEST(NesBoards, Mmc5CompareRaisesTheIrqAtItsScanline)
{
	const std::string body = "\tVWAIT\n\tlda #$08\n\tsta $2001\n\tlda #100\n\tsta $5203\n\tlda #$80\n\tsta $5204\n\tcli\n";
	// The handler reads the status register twice. The first read must have bit 7 set, and it also
	// acknowledges the interrupt, so the second has it clear: FFh and then 7Fh. Reading it is
	// needed anyway, or the interrupt would be taken again at once after rti.
	ASSEMBLE_NES(program(body, "nmi:\n\trti\nirq:\n\tinc $6011\n\tpha\n\tlda $5204\n\tsta $6012\n\tlda $5204\n"
	                           "\tsta $6013\n\tpla\n\trti\n"),
	             code);
	nes_run nes(make_ines(board(5, 16, 8), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_TRUE(nes.run_to_status(38));
	running_device *ppu = nes.state()->ppu;
	int fired = -1;
	for (int step = 0; step < 4000 && fired < 0; step++)
	{
		nes.run_cycles(8);
		if (nes.peek(0x6011) != 0)
			fired = ppu2c0x_current_line(ppu);
	}
	EXPECT_EQ(fired, 100);
	// The loop ends as soon as the counter changes, which is the handler's first instruction.
	// These cycles let it get through both status reads.
	nes.run_cycles(200);
	EXPECT_EQ(nes.results(0x6011, 3), (std::vector<uint8_t>{ 1, 0xff, 0x7f }));
}

TEST(NesBoards, Mmc5ModesAndRamWindowsSurviveAStateLoad)
{
	// mode 1 with RAM page 4 at 8000h-BFFFh when the state is saved
	ASSEMBLE_NES(program("\tlda #4\n\tsta $5113\n\tlda #$44\n\tsta $6100\n\tlda #0\n\tsta $5113\n"
	                     "\tlda #1\n\tsta $5100\n\tlda #$04\n\tsta $5115\n\tlda #2\n\tsta $5101\n"),
	             code);
	nes_run nes(make_ines(board(5, 16, 8), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	file_error openerr = FILERR_NONE;
	// Saved once the program has finished, so banking and modes are at rest and known.
	ASSERT_EQ(state_save_file(nes.machine(), "state_directory", "m.sta", &openerr), STATERR_NONE);
	address_space *space = nes.space();
	// Both modes and the window register are changed after saving. If the load brought back the
	// registers but not the mapping, or the other way round, one of the checks below would see it.
	memory_write_byte_8le(space, 0x5100, 3);
	memory_write_byte_8le(space, 0x5101, 0);
	memory_write_byte_8le(space, 0x5115, 0x8a);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "m.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(nes.machine(), file), STATERR_NONE);
	voxa_file_close(file);
	// 8100h is offset 100h of RAM page 4, where the program stored 44h through 6100h. Reading it
	// shows that the window was mapped again to RAM, and to the right page.
	EXPECT_EQ(nes.peek(0x8100), 0x44) << "the RAM page is back";
	// in mode 1 5115h maps 16 KB; in mode 3 it would map 8 KB at A000h only
	memory_write_byte_8le(space, 0x5115, 0x84);
	// This write tells which mode is in force: 84h in mode 1 puts 8 KB banks 4 and 5 at
	// 8000h-BFFFh, so 8000h reads 4.
	EXPECT_EQ(nes.peek(0x8000), 4);
	// CHR mode 2: 5129h maps 2 KB
	memory_write_byte_8le(space, 0x5129, 3);
	// In CHR mode 2 the unit is 2 KB, so 3 means pages 6 and 7, and 5129h sets window 4 at 1000h
	// as well as window 0.
	EXPECT_EQ(nes.state()->chr_map[4].origin, 6 * 0x400);
}

// A reset gives each board its initial banking; the board registers that
// banking does not set keep their values.
TEST(NesBoards, AResetKeepsTheBoardRegistersItDoesNotSet)
{
	ASSEMBLE_NES(program(""), code);
	// The number of the 1 KB page shown in a CHR window, worked out from its offset.
	auto page = [](nes_run &nes, int window) { return nes.state()->chr_map[window].origin / 0x400; };
	{
		SCOPED_TRACE("mapper 12: the CHR high bits");
		nes_run nes(make_ines(board(12, 16, 64), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		// Sets the ninth bank bit for the lower half of the pattern tables. After the reset,
		// register 0 is given 2, and the page must be 100h + 2 = 102h. Had the reset cleared the
		// bit, it would be 2.
		memory_write_byte_8le(nes.space(), 0x4100, 0x01);
		soft_reset(nes.machine(), nullptr, 0);
		memory_write_byte_8le(nes.space(), 0x8000, 0);
		memory_write_byte_8le(nes.space(), 0x8001, 2);
		EXPECT_EQ(page(nes, 0), 0x102);
	}
	{
		SCOPED_TRACE("mapper 83: the CHR and scratch registers");
		nes_run nes(make_ines(board(83, 64, 128), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		memory_write_byte_8le(nes.space(), 0x5102, 0x5a);
		// Stores 3 for window 1 before the reset. The write of window 2 afterwards maps the
		// windows again from the stored registers, and window 1 showing page 3 proves that its
		// register was kept.
		memory_write_byte_8le(nes.space(), 0x8311, 3);
		soft_reset(nes.machine(), nullptr, 0);
		EXPECT_EQ(nes.peek(0x5102), 0x5a);
		memory_write_byte_8le(nes.space(), 0x8312, 5);
		EXPECT_EQ(page(nes, 1), 3);
		EXPECT_EQ(page(nes, 2), 5);
	}
	{
		SCOPED_TRACE("MMC5: the IRQ status");
		nes_run nes(make_ines(board(5, 16, 8), code));
		ASSERT_TRUE(nes.started()) << nes.error();
		// Set directly in the state, since the cartridge could only bring this bit about by
		// rendering a picture.
		nes.state()->IRQ_status = 0x40;
		soft_reset(nes.machine(), nullptr, 0);
		EXPECT_EQ(nes.state()->IRQ_status, 0x40);
		// The counterpart: the program mode belongs to the initial banking, so the reset does set
		// it, to 3.
		EXPECT_EQ(nes.state()->mmc5_prg_mode, 3);
	}
}

/* ----- disk images ----- */

TEST(NesDisks, ImagesMountByTheirSizeAndSidesTurn)
{
	// A 16-byte header and two sides of 65,500 bytes: 16 + 131,000 = 131,016. The number of sides
	// is worked out from the file, and a marker at the start of each one shows where the loader
	// put it.
	std::vector<uint8_t> two(131016, 0);
	std::memcpy(two.data(), "FDS\x1a", 4);
	two[16] = 0x11;
	two[16 + 65500] = 0x22;
	{
		nes_run nes(two, "famicom", "floppydisk", "disk.fds");
		ASSERT_TRUE(nes.started()) << nes.error();
		nes_state *state = nes.state();
		EXPECT_EQ(state->mapper, 20);
		EXPECT_EQ(state->fds_sides, 2);
		ASSERT_NE(state->fds_data, nullptr);
		// The header is not kept: byte 0 of the disk data is byte 16 of the file, and side 2
		// follows side 1 without a gap.
		EXPECT_EQ(state->fds_data[0], 0x11);
		EXPECT_EQ(state->fds_data[65500], 0x22);
		EXPECT_EQ(state->fds_current_side, 1);
		// the adapter RAM at 6000h-DFFFh
		memory_write_byte_8le(nes.space(), 0x7123, 0x5a);
		EXPECT_EQ(nes.peek(0x7123), 0x5a);

		std::vector<int> sides;
		for (int press = 0; press < 3; press++)
		{
			// Forgets the last button press, so the next one is taken as new. Without this, only
			// the first press of the loop would turn the disk.
			state->last_frame_flip = 0;
			hold_buttons(nes.machine(), "FLIPDISK", 0x01);
			nes_disk_side_select(nes.machine());
			// Called again while the button is still held, as would happen on the next frame. It
			// must not turn the disk a second time.
			nes_disk_side_select(nes.machine());   // held: no second change
			sides.push_back(state->fds_current_side);
		}
		// Starting on side 1, the button goes to side 2, then to 0, which means ejected, and back
		// to side 1.
		EXPECT_EQ(sides, (std::vector<int>{ 2, 0, 1 }));
	}

	// one system at a time: the core options are the live system's
	std::vector<uint8_t> bare(65516, 0);
	// The length is right for a one-sided disk with a header, but the first bytes are zeros and
	// not the format's mark, so it has to be refused.
	nes_run refused(bare, "famicom", "floppydisk", "bare.fds");
	EXPECT_FALSE(refused.started());
}

// A famicom with our BIOS and a disk whose side 1 holds 'program' (at
// 8000h) and whose side 2 holds DE AD BE EF at 7000h.
class disk_run
{
public:
	// Assembles the BIOS and the program, builds the image and starts the machine. A failure on
	// the way returns with 'nes' still null and the assembler's message in m_error, so users must
	// test the pointer before anything else.
	disk_run(const std::string &program, std::vector<std::vector<disk_file>> sides = {})
	{
		asm_outcome bios = asm_assemble(ASM_6502, disksys_source(), 0xe000);
		m_error = bios.message;
		// The ROM fills E000h-FFFFh, so it must be exactly 2000h bytes; a shorter one would put
		// the vectors in the wrong place.
		if (bios.status != asm_status::ok || bios.program.bytes.size() != 0x2000)
			return;
		asm_outcome code = asm_assemble(ASM_6502, ".org $8000\n" + program, 0x8000);
		m_error = code.message;
		if (code.status != asm_status::ok)
			return;
		// The default pair of sides: the program as side 1's file for 8000h, and four marker bytes
		// as side 2's. A caller that passes sides of its own replaces both, and then its 'program'
		// is assembled but not put on the disk.
		if (sides.empty())
			sides = { { { 0x8000, code.program.bytes } }, { { 0x7000, { 0xde, 0xad, 0xbe, 0xef } } } };
		image = disksys_image(sides);
		nes.reset(new nes_run(image, "famicom", "floppydisk", "disk.fds", {},
		                      { { "famicom/disksys.rom", bios.program.bytes } }));
	}
	std::vector<uint8_t>     image;
	// Null until both sources have assembled. When set, the machine may still have failed to
	// start, which started() tells.
	std::unique_ptr<nes_run> nes;
	std::string              m_error;
};

void flip_disk(nes_run &nes)
{
	// Clears the memory of the last press first, so that each call counts as a fresh push of the
	// button.
	nes.state()->last_frame_flip = 0;
	hold_buttons(nes.machine(), "FLIPDISK", 0x01);
	nes_disk_side_select(nes.machine());
}

// 'n' reads of an adapter port.
std::vector<uint8_t> port_reads(nes_run &nes, offs_t port, int n)
{
	// These reads are real ones with their side effects: they move the head at 4031h, acknowledge
	// at 4030h and count down at 4032h. The order and the number of calls are part of a test.
	std::vector<uint8_t> out;
	for (int i = 0; i < n; i++)
		out.push_back(nes.peek(port));
	return out;
}

// Keeps the CPU in a loop of its own that touches no register, so a test can work the adapter's
// ports from outside.
const char wait_program[] = "w:\n\tjmp w\n";

TEST(NesDisks, BiosBootsSideOneAndLoadsAFileOfSideTwoAfterAFlip)
{
	// Asks the BIOS for side 2 and then copies the four bytes it loaded from 7000h to the result
	// area. Status 0 is written after that, so it cannot be seen before the file has been read.
	disk_run disk("\tlda #2\n\tjsr $e003\n\tldx #0\ncopy:\n\tlda $7000,x\n\tsta $6010,x\n\tinx\n\tcpx #4\n\tbne copy\n"
	              "\tlda #0\n\tsta $6000\ndone:\n\tjmp done\n");
	ASSERT_NE(disk.nes, nullptr) << disk.m_error;
	nes_run &nes = *disk.nes;
	ASSERT_TRUE(nes.started()) << nes.error();
	// A quarter of a second is enough to boot side 1. The program is then held up, as the drive
	// still has side 1 in it.
	nes.run_cycles(1789772 / 4);
	EXPECT_EQ(nes.results(0x6000, 4), (std::vector<uint8_t>{ 0x80, 0xde, 0xb0, 0x61 })) << "booted, waits for side 2";
	// A9h is the opcode of lda with an immediate value, the first byte of the program above.
	EXPECT_EQ(nes.peek(0x8000), 0xa9) << "side 1's program loaded";
	flip_disk(nes);
	EXPECT_EQ(nes.state()->fds_current_side, 2);
	ASSERT_EQ(nes.run(), 0);
	EXPECT_EQ(nes.results(0x6010, 4), (std::vector<uint8_t>{ 0xde, 0xad, 0xbe, 0xef }));
}

TEST(NesDisks, AdapterTimerControlAndDriveStatus)
{
	disk_run disk(wait_program);
	ASSERT_NE(disk.nes, nullptr) << disk.m_error;
	nes_run &nes = *disk.nes;
	ASSERT_TRUE(nes.started()) << nes.error();
	nes_state *state = nes.state();
	address_space *space = nes.space();
	auto poke = [&](offs_t a, uint8_t v) { memory_write_byte_8le(space, a, v); };

	// the timer: 4,660 in steps of 114 fires at the 41st hblank, once
	poke(0x4020, 0x34);
	poke(0x4021, 0x12);
	poke(0x4022, 1);
	// 4020h holds the low byte and 4021h the high byte: 1234h = 4,660. Writing 4022h copies this
	// latch into the counter.
	EXPECT_EQ(state->IRQ_count, 4660);
	int fired = 0;
	for (int line = 1; line <= 60; line++)
	{
		// The hblank function is called directly, which counts lines without drawing any. 40 calls
		// take off 4,560 and leave 100; that is less than a step of 114, so the 41st call fires.
		// The counter stays at 100.
		nes_fds_irq(state->ppu, line, 0, 0);
		if ((state->fds_status0 & 1) && fired == 0)
			fired = line;
	}
	EXPECT_EQ(fired, 41);
	EXPECT_EQ(state->IRQ_count, 100);
	// Reading 4030h returns the pending flag and clears it, so the second read gives 0.
	EXPECT_EQ(port_reads(nes, 0x4030, 2), (std::vector<uint8_t>{ 1, 0 }));
	for (int line = 0; line < 100; line++)
		nes_fds_irq(state->ppu, line, 0, 0);
	EXPECT_EQ(nes.peek(0x4030), 0) << "one-shot";
	// 0 stops it and reloads from the latch
	poke(0x4022, 1);
	// One step brings the counter away from 4,660, so the reload after switching off can be seen
	// as a change.
	nes_fds_irq(state->ppu, 0, 0, 0);
	poke(0x4022, 0);
	EXPECT_EQ(state->IRQ_count, 4660);
	EXPECT_EQ(state->IRQ_enable, 0);

	// the head: bit 6 cleared steps back two (below 0 too), bit 1 rewinds
	struct head_case { int32_t from; uint8_t first, second; int32_t expect; };
	for (const head_case &c : { head_case{ 10, 0x40, 0x00, 8 }, head_case{ 10, 0x40, 0x40, 10 },
	                            head_case{ 10, 0x00, 0x02, 0 }, head_case{ 1, 0x40, 0x00, -1 },
	                            head_case{ 0, 0x40, 0x00, -2 } })
	{
		// Bit 6 is cleared before the head is placed. Left set by the case before, its fall would
		// move the head after the position was given.
		poke(0x4025, 0x00);
		state->fds_head_position = c.from;
		poke(0x4025, c.first);
		poke(0x4025, c.second);
		// Only the change from set to clear steps back, which is why 40h followed by 40h leaves
		// the head at 10. Positions below 0 are kept as they are: 1 becomes -1 and 0 becomes -2.
		EXPECT_EQ(state->fds_head_position, c.expect) << c.from << " " << int(c.first) << " " << int(c.second);
	}
	poke(0x4025, 0x08);
	// Bit 3 of the same register chooses the mirroring. Both settings are tried, so a layout left
	// over from the start cannot pass for the right one.
	EXPECT_EQ(state->nt_page[1].access, state->ciram) << "horizontal";
	EXPECT_EQ(state->nt_page[2].access, state->ciram + 0x400);
	poke(0x4025, 0x00);
	EXPECT_EQ(state->nt_page[1].access, state->ciram + 0x400) << "vertical";
	EXPECT_EQ(state->nt_page[2].access, state->ciram);
	EXPECT_EQ(nes.peek(0x4033), 0x80);

	// after a side change the drive reports no disk for 50 reads
	for (int side : { 2, 0 })
	{
		SCOPED_TRACE(side);
		state->fds_current_side = uint8_t(side);
		// Any side other than the current one makes the drive see a change and start its count
		// again.
		state->fds_last_side = side == 2 ? 1 : 2;
		state->fds_count = 0;
		std::vector<uint8_t> expect(51, 1);
		// The first 50 reads report no disk in both cases. At the 51st the inserted side 2 answers
		// 0, while an ejected disk still reads 1.
		expect[50] = side == 0 ? 1 : 0;
		EXPECT_EQ(port_reads(nes, 0x4032, 51), expect);
		state->fds_head_position = 0;
		// The first byte of side 2 is 01h; with no side in the drive the data port gives 0.
		EXPECT_EQ(nes.peek(0x4031), side == 0 ? 0 : 0x01);
	}
}

TEST(NesDisks, HeadAndSidesStayInsideTheImage)
{
	disk_run disk(wait_program);
	ASSERT_NE(disk.nes, nullptr) << disk.m_error;
	nes_run &nes = *disk.nes;
	ASSERT_TRUE(nes.started()) << nes.error();
	nes_state *state = nes.state();
	state->fds_data[65498] = 0x5a;
	state->fds_data[65499] = 0xa5;
	// This byte already belongs to side 2. Reading side 1 to its end must give 0 here and not 01h,
	// or the head would have run on into the next side.
	state->fds_data[65500] = 0x01;
	state->fds_head_position = 65498;
	EXPECT_EQ(port_reads(nes, 0x4031, 4), (std::vector<uint8_t>{ 0x5a, 0xa5, 0, 0 })) << "past the end of side 1";
	// Four reads move the head by four, 65,498 + 4 = 65,502, though two of them found no data.
	EXPECT_EQ(state->fds_head_position, 65502) << "the head runs on past the end";
	// $4025 bit 6 set and then cleared steps the head back two
	auto step_back = [&] {
		memory_write_byte_8le(nes.space(), 0x4025, 0x40);
		memory_write_byte_8le(nes.space(), 0x4025, 0x00);
	};
	step_back();
	// Stepping back two gives 65,500, one past the last byte of the side, so both reads still
	// return 0.
	EXPECT_EQ(port_reads(nes, 0x4031, 2), (std::vector<uint8_t>{ 0, 0 })) << "two back from 65502 is still past it";
	// before the start the head reads 0 and comes back to byte 0
	state->fds_data[0] = 0x11;
	state->fds_data[1] = 0x22;
	state->fds_head_position = 1;
	step_back();
	// The step back takes the head from 1 to -1. The first read finds nothing there and moves it
	// to 0; the next two return bytes 0 and 1.
	EXPECT_EQ(port_reads(nes, 0x4031, 3), (std::vector<uint8_t>{ 0, 0x11, 0x22 }));
	state->fds_head_position = INT32_MAX;
	EXPECT_EQ(nes.peek(0x4031), 0);
	// A step beyond INT32_MAX would overflow a signed number. Such a position cannot come from
	// reading a disk, but a state file could hold it.
	EXPECT_EQ(state->fds_head_position, INT32_MAX) << "a loaded head at the limit stays there";
	state->fds_head_position = INT32_MIN + 1;
	step_back();
	// The same at the other end: INT32_MIN + 1 less 2 does not fit, so the head stops at the
	// lowest value.
	EXPECT_EQ(state->fds_head_position, INT32_MIN);
	state->fds_data[0] = state->fds_data[1] = 0x01;

	// a side beyond the image's, and the disk unloaded mid-transfer, read
	// as ejected
	state->fds_head_position = 0;
	state->fds_current_side = 3;
	EXPECT_EQ(port_reads(nes, 0x4031, 2), (std::vector<uint8_t>{ 0, 0 }));
	// 60 reads are more than the 50 of the delay after a side change, so these ones come from the
	// missing side and not from the delay.
	EXPECT_EQ(port_reads(nes, 0x4032, 60), std::vector<uint8_t>(60, 1));
	state->fds_current_side = 1;
	EXPECT_EQ(port_reads(nes, 0x4031, 3), (std::vector<uint8_t>{ 0x01, 0x01, 0x01 }));
	image_unload(floppy_get_device(nes.machine(), 0));
	// Unloading leaves the side number at 1. The ports must therefore look at whether there is
	// data at all and cannot go by the number alone.
	EXPECT_EQ(state->fds_current_side, 1);
	EXPECT_EQ(port_reads(nes, 0x4031, 3), (std::vector<uint8_t>{ 0, 0, 0 }));
	EXPECT_EQ(port_reads(nes, 0x4032, 60), std::vector<uint8_t>(60, 1));
	nes.run_cycles(100000);   // the BIOS keeps polling the empty drive
	EXPECT_EQ(nes.peek(0x4032), 1);
}

TEST(NesDisks, TheRamAdapterMemoryIsInTheState)
{
	disk_run disk(wait_program);
	ASSERT_NE(disk.nes, nullptr) << disk.m_error;
	nes_run &nes = *disk.nes;
	ASSERT_TRUE(nes.started()) << nes.error();
	address_space *space = nes.space();
	memory_write_byte_8le(space, 0x6100, 0x5a);
	// DFFFh is the last byte of the adapter's 32 KB, so together with 6100h this covers both ends
	// of the memory that has to be saved.
	memory_write_byte_8le(space, 0xdfff, 0xa5);
	file_error openerr = FILERR_NONE;
	ASSERT_EQ(state_save_file(nes.machine(), "state_directory", "d.sta", &openerr), STATERR_NONE);
	// Both bytes are cleared after saving, so finding the old values again must be the work of the
	// load.
	memory_write_byte_8le(space, 0x6100, 0);
	memory_write_byte_8le(space, 0xdfff, 0);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "d.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(nes.machine(), file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(nes.peek(0x6100), 0x5a);
	EXPECT_EQ(nes.peek(0xdfff), 0xa5);
}

TEST(NesDisks, OneSideDiskAskedForSideTwoReportsNoDisk)
{
	// One side with a three-byte program, 4C 00 80, which is jmp $8000 and keeps the CPU in place.
	// The program passed first goes unused here.
	disk_run disk(wait_program, { { { 0x8000, { 0x4c, 0x00, 0x80 } } } });
	ASSERT_NE(disk.nes, nullptr) << disk.m_error;
	nes_run &nes = *disk.nes;
	ASSERT_TRUE(nes.started()) << nes.error();
	nes_state *state = nes.state();
	ASSERT_EQ(state->fds_sides, 1);
	state->fds_current_side = 2;
	// The side number is within what the drive can hold but beyond this image, so it must read as
	// empty, also after the 50 reads of the change delay.
	EXPECT_EQ(port_reads(nes, 0x4032, 60), std::vector<uint8_t>(60, 1));
	EXPECT_EQ(nes.peek(0x4031), 0);
	// the flip past the last side ejects
	state->fds_current_side = 1;
	flip_disk(nes);
	EXPECT_EQ(state->fds_current_side, 0);
}

/* ----- the picture ----- */

TEST(NesPicture, FinalFrameIsTheCompositePictureOfItsTables)
{
	// Four tiles, one full name table with its attributes, and the 32 colours. The same arrays
	// feed the cartridge and the expected picture below, so the two cannot drift apart.
	std::vector<uint8_t> patterns(64), names(1024), palette(32);
	for (int t = 0; t < 4; t++)
		for (int r = 0; r < 8; r++)
		{
			patterns[t * 16 + r] = uint8_t((t & 1) ? 0xf0 ^ (r * 17) : 0x3c + r);
			patterns[t * 16 + 8 + r] = uint8_t((t & 2) ? 0xaa >> (r & 1) : r * 29);
		}
	for (int i = 0; i < 960; i++)
		names[i] = uint8_t((i + i / 32) & 3);
	for (int i = 960; i < 1024; i++)
		names[i] = uint8_t(i * 37);
	for (int i = 0; i < 32; i++)
		palette[i] = uint8_t((i * 11 + 1) & 0x3f);
	// 3F10h, 3F14h, 3F18h and 3F1Ch are written last and are also 3F00h-3F0Ch
	std::vector<uint8_t> seen(palette);
	for (int i = 0; i < 16; i += 4)
		seen[i] = palette[i + 16];
	// An 8-bit index reaches 256 bytes, so the 1,024 name bytes take four loops. Y is 0 again at
	// the end of each, which the next one relies on, and the PPU address runs on by itself. The
	// jump to 'rest' keeps the CPU from running into the tables.
	const std::string body =
	    "\tVWAIT\n" + vram_copy(0x0000, "patterns", 64) +
	    "\tlda #$20\n\tsta $2006\n\tlda #0\n\tsta $2006\n\tldy #0\nnt:\n\tlda names,y\n\tsta $2007\n\tiny\n\tbne nt\n"
	    "nt1:\n\tlda names+256,y\n\tsta $2007\n\tiny\n\tbne nt1\n"
	    "nt2:\n\tlda names+512,y\n\tsta $2007\n\tiny\n\tbne nt2\n"
	    "nt3:\n\tlda names+768,y\n\tsta $2007\n\tiny\n\tbne nt3\n" +
	    vram_copy(0x3f00, "colours", 32) + show_unscrolled(0x0a) + "\tjmp rest\npatterns:" + byte_lines(patterns) +
	    "names:" + byte_lines(names) + "colours:" + byte_lines(palette) + "rest:\n";
	ASSEMBLE_NES(program(pad_strobe + body), code);
	temp_dir dir("nespic");
	// The picture is taken from a full run of the emulator and its PNG, so video output and colour
	// conversion are tested along with the PPU.
	const std::vector<uint32_t> png = drux_final_frame(dir, make_ines(board(0, 2, 0), code));
	ASSERT_EQ(png.size(), 256u * 240u);
	int wrong = 0;
	for (int y = 0; y < 240; y++)
		for (int x = 0; x < 256; x++)
		{
			const int cell = (y / 8) * 32 + x / 8;
			const int tile = names[cell];
			const int lo = patterns[tile * 16 + (y & 7)], hi = patterns[tile * 16 + 8 + (y & 7)];
			// A dot's low bit comes from the first 8 bytes of the tile and its high bit from the
			// second 8. Bit 7 is the leftmost dot, hence 7 - (x & 7).
			const int value = ((lo >> (7 - (x & 7))) & 1) | (((hi >> (7 - (x & 7))) & 1) << 1);
			const int attr = names[960 + (y / 32) * 8 + x / 32];
			// An attribute byte covers 32 x 32 dots with two bits for each 16 x 16 quarter. At x =
			// 16, y = 16 the shift is 4 + 2 = 6, the top two bits.
			const int p = (attr >> ((((y / 16) & 1) << 2) | (((x / 16) & 1) << 1))) & 3;
			const uint32_t want = ppu2c0x_composite_rgb(value == 0 ? seen[0] : seen[4 * p + value]);
			// The counter goes up for each wrong dot, but a message is written only for the first
			// eight, so a broken picture does not flood the log.
			if (png[size_t(y) * 256 + size_t(x)] != want && wrong++ < 8)
				ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << png[size_t(y) * 256 + size_t(x)]
				              << " not " << want;
		}
	EXPECT_EQ(wrong, 0);
	// the formula's own values: grey 00h, the dark 0Dh, white 30h
	EXPECT_EQ(ppu2c0x_composite_rgb(0x00), 0x808080u);
	EXPECT_EQ(ppu2c0x_composite_rgb(0x0d), 0x000000u);
	EXPECT_EQ(ppu2c0x_composite_rgb(0x30), 0xffffffu);
}

// Does nothing with the fetches it is told about. Its being installed is what makes the PPU take
// the path that fetches tile by tile.
void watch_nothing(running_device *, offs_t) {}

// Every frame of a program that scrolls by one pixel a frame, drawn the
// direct way and, with a board's fetch hook present, the fetched way: on
// CHR RAM, and on an MMC3 whose 2 KB banks put pages 6, 7, 0 and 1 at
// 0000h-0FFFh (the writes to 8000h and 8001h select them; NROM ignores
// them), with tiles from each of the four.
TEST(NesPicture, ScrolledFramesAreTheSameDrawnEitherWay)
{
	struct scroll_case { ines_spec spec; int tiles; };   // tiles: the name bytes' mask
	// A tile mask of 0Fh uses tiles 0 to 15. CFh adds bits 6 and 7: tiles 0-15, 64-79, 128-143 and
	// 192-207. 64 tiles fill 1 KB, so these groups fall into the four 1 KB pages one by one.
	for (const scroll_case &c : { scroll_case{ board(0, 2, 0), 0x0f }, scroll_case{ board(4, 2, 1), 0xcf } })
	{
		const ines_spec &spec = c.spec;
		SCOPED_TRACE(spec.mapper);
		std::vector<uint8_t> patterns(256), palette(32);
		for (int i = 0; i < 256; i++)
			patterns[i] = uint8_t(i * 73 + (i >> 3) * 5);
		for (int i = 0; i < 32; i++)
			palette[i] = uint8_t((i * 5 + 1) & 0x3f);
		// both name tables: tiles 0-15 and attributes from the byte's index
		const std::string body =
		    "\tlda #0\n\tsta $8000\n\tlda #6\n\tsta $8001\n\tlda #1\n\tsta $8000\n\tlda #0\n\tsta $8001\n"
		    "\tVWAIT\n\tlda #0\n\tsta $2006\n\tsta $2006\n\tldx #0\npat:\n\tlda patterns,x\n\tsta $2007\n\tinx\n\tbne pat\n"
		    "\tlda #$20\n\tsta $2006\n\tlda #0\n\tsta $2006\n\tsta $10\n\tsta $11\n\tclc\n\tldy #8\nnt:\n\ttxa\n\tadc $11\n\tsta $11\n\tand #" + std::to_string(c.tiles) + "\n"
		    "\tsta $2007\n\tinx\n\tbne nt\n\tinc $11\n\tdey\n\tbne nt\n"
		    "\tlda #$3f\n\tsta $2006\n\tlda #0\n\tsta $2006\n\tldx #0\npal:\n\tlda colours,x\n\tsta $2007\n\tinx\n\tcpx #32\n\tbne pal\n"
		    "\tVWAIT\n\tlda #$80\n\tsta $2000\n\tlda #$0a\n\tsta $2001\n"
		    "\tjmp rest\npatterns:" + byte_lines(patterns) + "colours:" + byte_lines(palette) + "rest:\n";
		// Each NMI adds one to the counter at 10h and uses it as X scroll and half of it as Y
		// scroll, so both fine scroll values change from frame to frame. 2000h is written last,
		// since the scroll writes and the name table bits share the PPU's address register.
		const std::string nmi = "nmi:\n\tinc $10\n\tbit $2002\n\tlda $10\n\tsta $2005\n\tlsr\n\tsta $2005\n\tlda #$80\n\tsta $2000\n"
		                        "irq:\n\trti\n";
		ASSEMBLE_NES(program(body, nmi), code);
		const std::vector<uint8_t> image = make_ines(spec, code);
		const uint64_t frame = 29781;
		// Each call has a machine of its own that ends with the call, as there may be one at a
		// time. If it did not start, the list stays empty and the size checks below report it.
		auto frames = [&](bool watched) {
			std::vector<std::vector<uint16_t>> out;
			nes_run nes(image);
			if (!nes.started())
				return out;
			if (watched)
				ppu_latch_hook = watch_nothing;
			// Twelve frames let the setup finish and the scrolling begin. Both runs use the same
			// number of cycles, so frame f is the same moment in each.
			nes.run_cycles(frame * 12);
			const ppu2c0x_chip *chip = ppu2c0x_get_chip(nes.state()->ppu);
			for (int f = 0; f < 10; f++)
			{
				nes.run_cycles(frame);
				out.emplace_back(chip->pixels, chip->pixels + 256 * 240);
			}
			// The hook is a global. Left in place it would send the PPU down the other path in the
			// tests that follow.
			ppu_latch_hook = nullptr;
			return out;
		};
		const std::vector<std::vector<uint16_t>> direct = frames(false), fetched = frames(true);
		ASSERT_EQ(direct.size(), 10u);
		ASSERT_EQ(fetched.size(), 10u);
		for (size_t f = 0; f < direct.size(); f++)
			EXPECT_TRUE(direct[f] == fetched[f]) << "frame " << f;
		// the frames scroll and are not blank
		EXPECT_NE(direct[0], direct[1]);
		// Not all dots may have the colour of the first one. Two blank pictures would be equal as
		// well and prove nothing.
		EXPECT_NE(std::count(direct[0].begin(), direct[0].end(), direct[0][0]), 256 * 240);
	}
}

// Sprites of every attribute over a half-transparent background, in the
// hidden left columns, across the right edge and over each other, against
// the priority rules drawn pixel by pixel here.
TEST(NesPicture, SpritesTakeTheirColumnsByIndexAndPriority)
{
	// tile 0 the background, tiles 1-3 lopsided so that a flip shows
	std::vector<uint8_t> patterns(64), palette(32);
	for (int r = 0; r < 8; r++)
	{
		patterns[r] = uint8_t(0x5a ^ (r * 3));
		// The rows of the background tile differ and hold transparent dots beside opaque ones, so
		// a sprite placed behind it shows in some columns only.
		patterns[8 + r] = uint8_t(0x33 << (r & 1));
		for (int t = 1; t < 4; t++)
		{
			patterns[t * 16 + r] = uint8_t((0xe1 >> (r & 3)) * t);
			patterns[t * 16 + 8 + r] = uint8_t(t == 2 ? 0x0f << (r & 3) : 0x81 + r * 9);
		}
	}
	for (int i = 0; i < 32; i++)
		palette[i] = uint8_t((i * 7 + 2) & 0x3f);
	// Y, tile, attributes, X: overlapping pairs in every front/behind order,
	// both flips, the left columns, X 248-255 and palettes 0-3
	struct sprite { int y, tile, attr, x; };
	// In the attributes, 80h flips vertically, 40h flips horizontally, 20h puts the sprite behind
	// the background, and the low two bits pick its palette.
	const sprite shown[] = {
		{ 20, 1, 0x00, 40 },  { 22, 2, 0x21, 44 },  { 40, 3, 0x22, 60 },  { 43, 1, 0x03, 62 },
		{ 60, 2, 0x40, 3 },   { 60, 3, 0x61, 120 }, { 80, 1, 0x80, 248 }, { 82, 2, 0xa2, 250 },
		{ 100, 3, 0xc3, 255 }, { 100, 1, 0xe0, 6 }, { 120, 2, 0x20, 0 },  { 121, 3, 0x41, 2 },
		{ 140, 1, 0x62, 90 }, { 141, 2, 0x83, 93 }, { 160, 3, 0x00, 200 }, { 160, 1, 0x20, 204 },
		{ 180, 2, 0x21, 130 }, { 182, 3, 0x00, 134 }, { 200, 1, 0x43, 241 }, { 200, 2, 0x62, 247 },
	};
	// Filling everything with F8h gives the unused entries a Y of 248, which is below the picture.
	std::vector<uint8_t> oam(256, 0xf8);
	for (size_t i = 0; i < std::size(shown); i++)
	{
		oam[i * 4] = uint8_t(shown[i].y);
		oam[i * 4 + 1] = uint8_t(shown[i].tile);
		oam[i * 4 + 2] = uint8_t(shown[i].attr);
		oam[i * 4 + 3] = uint8_t(shown[i].x);
	}
	const std::string body =
	    "\tVWAIT\n" + vram_copy(0x0000, "patterns", 64) + vram_copy(0x3f00, "colours", 32) + "\tldx #0\nspr:\n\tlda sprites,x\n\tsta $0200,x\n\tinx\n\tbne spr\n\tlda #0\n\tsta $2003\n\tlda #2\n\tsta $4014\n" +
	    show_unscrolled(0x1a) + "\tjmp rest\npatterns:" + byte_lines(patterns) + "colours:" + byte_lines(palette) + "sprites:" + byte_lines(oam) +
	    "rest:\n";
	// The sprite mask used above is 1Ah: background and sprites on, the background shown in the
	// left 8 columns and the sprites not. The expected picture below leaves out the sprites for x
	// < 8 to match.
	ASSEMBLE_NES(program(body), code);
	nes_run nes(make_ines(board(0, 2, 0), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	nes.run_cycles(29781 * 6);
	const ppu2c0x_chip *chip = ppu2c0x_get_chip(nes.state()->ppu);
	// The colour number 0 to 3 of one dot of a tile, from its two bit planes; column 0 is the left
	// one.
	auto value = [&](int tile, int row, int column) {
		const int bit = 7 - column;
		return ((patterns[tile * 16 + row] >> bit) & 1) | (((patterns[tile * 16 + 8 + row] >> bit) & 1) << 1);
	};
	int wrong = 0;
	for (int y = 0; y < 240; y++)
		for (int x = 0; x < 256; x++)
		{
			const int back = value(0, y & 7, x & 7);
			int pen = chip->colortable[back];
			// the lowest-numbered sprite opaque here owns the column
			for (const sprite &s : shown)
			{
				const int row = y - (s.y + 1), column = x - s.x;
				if (row < 0 || row > 7 || column < 0 || column > 7 || x < 8)
					continue;
				const int v = value(s.tile, (s.attr & 0x80) ? 7 - row : row, (s.attr & 0x40) ? 7 - column : column);
				if (v == 0)
					continue;
				// A sprite behind the background shows through its transparent dots only.
				// Otherwise the background's colour, already in pen, stays.
				if (!(s.attr & 0x20) || back == 0)
					pen = chip->colortable[16 + 4 * (s.attr & 3) + v];
				// The search ends at the first opaque sprite even if the background hid it. A
				// later sprite in front must not show there, which is the rule that the front and
				// behind pairs above are for.
				break;
			}
			if (chip->pixels[y * 256 + x] != uint16_t(pen) && wrong++ < 8)
				ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << chip->pixels[y * 256 + x] << " not " << pen;
		}
	EXPECT_EQ(wrong, 0);
}

/* ----- sound ----- */

// Records the cartridge with -wavwrite; the mono samples.
std::vector<int16_t> record_wav(const temp_dir &dir, const std::vector<uint8_t> &image, int seconds)
{
	std::ofstream(dir.path() + "/tone.nes", std::ios::binary)
	    .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
	// A recording left from an earlier call would otherwise be read as the result if this run
	// wrote none.
	std::remove((dir.path() + "/out.wav").c_str());
	const std::string command = "cd '" + dir.path() + "' && '" DRUX_PROGRAM "' nes -cart tone.nes -video none "
	                            "-nothrottle -seconds_to_run " + std::to_string(seconds) +
	                            " -samplerate 48000 -wavwrite out.wav -snapshot_directory snap -nvram_directory nv "
	                            "-cfg_directory cfg >/dev/null 2>&1";
	// An empty result stands for any failure; callers check the sample count before they measure.
	if (std::system(command.c_str()) != 0)
		return {};
	std::ifstream in(dir.path() + "/out.wav", std::ios::binary);
	const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// Looks for the chunk's name instead of trusting a fixed offset. The samples begin 8 bytes on,
	// after the name and the length.
	const size_t data = wav.find("data");
	if (data == std::string::npos)
		return {};
	// Byte 22 of the header is the low byte of the channel count. The step below uses 1 if it
	// should be 0, so that the loop moves forward.
	const int channels = wav.size() > 23 ? uint8_t(wav[22]) : 1;
	std::vector<int16_t> all((wav.size() - data - 8) / 2);
	std::memcpy(all.data(), wav.data() + data + 8, all.size() * 2);
	// the first channel (the mono speaker goes to all)
	std::vector<int16_t> samples;
	for (size_t i = 0; i < all.size(); i += size_t(channels > 0 ? channels : 1))
		samples.push_back(all[i]);
	return samples;
}

// Rising crossings of the mean over the last two seconds at 48 kHz.
int rising_edges(const std::vector<int16_t> &samples)
{
	// Needs at least 96,000 samples: with fewer, the unsigned subtraction would wrap to a huge
	// start index. The callers assert this. Starting two seconds before the end leaves out the
	// silence and the click at the start.
	const size_t from = samples.size() - 2 * 48000;
	double mean = 0;
	for (size_t i = from; i < samples.size(); i++)
		mean += samples[i];
	// The signal may sit on a constant offset, so crossings are counted at its mean and not at
	// zero.
	mean /= double(samples.size() - from);
	int edges = 0;
	for (size_t i = from + 1; i < samples.size(); i++)
		edges += samples[i - 1] <= mean && samples[i] > mean;
	return edges;
}

TEST(NesSound, SquareAndTriangleSoundAtTheirPeriods)
{
	struct tone_case { const char *what; std::string setup; double hz; };
	const double clock = 1789772.0;
	// The squares divide the clock by 16 x (period + 1), the triangle by 32 x (period + 1). Period
	// 253 gives 1,789,772 / 4,064 = 440.4 Hz, and so does the triangle's 126. Period 400 is 190h,
	// split into 90h and the 1 in the next register's low bits, and gives 278.9 Hz. Period 2 is
	// too short for the unit, which stays silent.
	const tone_case cases[] = {
		{ "square, period 253", "\tlda #$01\n\tsta $4015\n\tlda #$bf\n\tsta $4000\n\tlda #$08\n\tsta $4001\n"
		                        "\tlda #253\n\tsta $4002\n\tlda #$08\n\tsta $4003\n", clock / (16.0 * 254) },
		{ "square 2, period 400", "\tlda #$02\n\tsta $4015\n\tlda #$bf\n\tsta $4004\n\tlda #$08\n\tsta $4005\n"
		                          "\tlda #$90\n\tsta $4006\n\tlda #$09\n\tsta $4007\n", clock / (16.0 * 401) },
		{ "triangle, period 126", "\tlda #$04\n\tsta $4015\n\tlda #$ff\n\tsta $4008\n"
		                          "\tlda #126\n\tsta $400a\n\tlda #$08\n\tsta $400b\n", clock / (32.0 * 127) },
		{ "square, period 2: silent", "\tlda #$01\n\tsta $4015\n\tlda #$bf\n\tsta $4000\n\tlda #$08\n\tsta $4001\n"
		                              "\tlda #2\n\tsta $4002\n\tlda #$08\n\tsta $4003\n", 0 },
	};
	for (const tone_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(program(c.setup), code);
		temp_dir dir("nessnd");
		const std::vector<int16_t> samples = record_wav(dir, make_ines(ines_spec(), code), 3);
		ASSERT_GT(samples.size(), 2u * 48000);
		const int edges = rising_edges(samples);
		if (c.hz == 0)
			EXPECT_EQ(edges, 0);
		else
			EXPECT_NEAR(edges / 2.0, c.hz, c.hz * 0.01);
	}
}

TEST(NesSound, StatusAndTheSampleChannelsInterrupt)
{
	const std::string body =
	    "\tlda #$03\n\tsta $4015\n\tlda #$08\n\tsta $4003\n\tsta $4007\n\tlda $4015\n\tsta $6010\n"
	    "\tlda #$8f\n\tsta $4010\n\tlda #0\n\tsta $4012\n\tsta $4013\n\tlda #$13\n\tsta $4015\n"
	    "\tlda $4015\n\tsta $6011\n"
	    // I is set: the sample ends, nothing is taken
	    "\tldy #16\nwait:\n\tldx #0\ninner:\n\tlda $4015\n\tdex\n\tbne inner\n\tdey\n\tbne wait\n"
	    "\tlda $4015\n\tsta $6012\n\tlda $6018\n\tsta $6013\n"
	    "\tcli\n\tnop\n\tnop\n\tlda $6018\n\tsta $6014\n\tsei\n";
	// Counts the interrupt at 6018h, keeps the status it saw, and clears the cause by writing 0 to
	// 4015h. Without that write the interrupt would return endlessly after rti.
	const std::string handlers = "nmi:\n\trti\nirq:\n\tinc $6018\n\tlda $4015\n\tsta $6015\n\tlda #0\n\tsta $4015\n\trti\n";
	ASSEMBLE_NES(program(body, handlers), code);
	nes_run nes(make_ines(ines_spec(), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	const std::vector<uint8_t> got = nes.results(0x6010, 6);
	EXPECT_EQ(got[0] & 0x1f, 0x03) << "length counters of the two squares";
	EXPECT_EQ(got[1] & 0x10, 0x10) << "the sample plays";
	// Bit 4 clear means that no sample bytes are left, bit 7 set that the interrupt is raised.
	// Both have to hold in the same reading.
	EXPECT_EQ(got[2] & 0x90, 0x80) << "ended, its IRQ raised";
	EXPECT_EQ(got[3], 0) << "not taken while I is set";
	EXPECT_EQ(got[4], 1) << "taken once I is clear";
	EXPECT_EQ(got[5] & 0x80, 0x80);
}

TEST(NesSound, Mmc5SoundRegistersReachTheConsoleUnit)
{
	const double clock = 1789772.0;
	// The same tone as the first square above, period 253, but written to 5000h-5003h and 5015h.
	// The pitch heard must be the one the console's own registers would give.
	ASSEMBLE_NES(program("\tlda #$01\n\tsta $5015\n\tlda #$bf\n\tsta $5000\n\tlda #$08\n\tsta $5001\n"
	                     "\tlda #253\n\tsta $5002\n\tlda #$08\n\tsta $5003\n"),
	             code);
	temp_dir dir("nessnd");
	const std::vector<int16_t> samples = record_wav(dir, make_ines(board(5, 16, 8), code), 3);
	ASSERT_GT(samples.size(), 2u * 48000);
	EXPECT_NEAR(rising_edges(samples) / 2.0, clock / (16.0 * 254), clock / (16.0 * 254) * 0.01);
}

/* ----- save states ----- */

// A busy cartridge: every frame the NMI moves the scroll, switches a bank
// and retunes a square; the main loop stirs RAM and sprite memory.
std::string busy_program(int mapper)
{
	std::string bank;
	// The serial register takes bit 0 of each of five writes. Write i shifts the frame counter
	// right i times first, so that its bit i is the one taken.
	if (mapper == 1)
		for (int i = 0; i < 5; i++)
			bank += "\tlda $10\n" + std::string(i ? "\tlsr\n" : "") + std::string(i > 1 ? "\tlsr\n" : "") +
			        std::string(i > 2 ? "\tlsr\n" : "") + std::string(i > 3 ? "\tlsr\n" : "") + "\tsta $e000\n";
	else if (mapper == 4)
		bank = "\tlda #6\n\tsta $8000\n\tlda $10\n\tsta $8001\n\tlda #2\n\tsta $8000\n\tlda $10\n\tsta $8001\n";
	// MMC5: a ROM bank at 8000h, RAM page 0 or 4 at A000h, the CHR bank;
	// fill and extended-RAM name tables, and the compare IRQ writing
	// extended RAM at line 150
	std::string setup, irq = "\trti\n";
	if (mapper == 9)
	{
		// FDh and FEh tiles on the screen flip both latches every line
		bank = "\tlda $10\n\tsta $a000\n\tsta $b000\n\tsta $e000\n\tlsr\n\tsta $c000\n\tsta $d000\n";
		// Tile FDh near the left edge and FEh further on change the latch in the middle of a line,
		// so the state is saved while the CHR banks keep moving.
		setup = vram_write(0x2000, { 0xfd, 1, 2, 0xfe, 3, 0xfd, 0xfe }) + vram_write(0x2140, { 0x05, 0xfe, 0xfd });
	}
	else if (mapper == 21)
	{
		bank = "\tlda $10\n\tsta $8000\n\tsta $b000\n\tsta $c002\n\tlsr\n\tsta $a000\n\tsta $9004\n";
		// The latch is F0h, set as two nibbles, so the counter fires every 256 - 240 = 16 lines.
		// Control 3 keeps it running after each interrupt, which is why the handler can be a bare
		// rti.
		setup = "\tlda #$0\n\tsta $f000\n\tlda #$f\n\tsta $f002\n\tlda #3\n\tsta $f004\n\tcli\n";
	}
	else if (mapper == 85)
	{
		bank = "\tlda $10\n\tsta $8000\n\tsta $a008\n\tsta $c000\n\tlsr\n\tsta $9000\n\tsta $e000\n";
		// Latch E0h fires every 32 lines, with the interrupt re-armed by control 3.
		setup = "\tlda #$e0\n\tsta $e008\n\tlda #3\n\tsta $f000\n\tcli\n";
	}
	else if (mapper == 5)
	{
		// Bit 7 is forced on so that 8000h shows ROM, while A000h gets the counter's bit 2 alone,
		// which is RAM page 0 or 4. ROM and RAM windows thus both change during the round trip.
		bank = "\tlda $10\n\tora #$80\n\tsta $5114\n\tlda $10\n\tand #4\n\tsta $5115\n\tlda $10\n\tsta $5127\n";
		setup = "\tlda #2\n\tsta $5102\n\tlda #1\n\tsta $5103\n\tlda #$e4\n\tsta $5105\n\tlda #$21\n\tsta $5106\n"
		        "\tlda #1\n\tsta $5107\n\tlda #150\n\tsta $5203\n\tlda #$80\n\tsta $5204\n\tcli\n";
		// Reading 5204h acknowledges the interrupt. The count at 13h lets the test see that the
		// handler ran, and the store at 5C00h changes memory that is also shown as a name table.
		irq = "\tpha\n\tlda $5204\n\tinc $13\n\tlda $13\n\tsta $5c00\n\tpla\n\trti\n";
	}
	// Status 0 is written before the endless loop, so a caller waiting for the end gets control
	// while the cartridge stays busy. The loop steps a shift register at 11h and spreads its
	// values over 0300h and 0200h, the page the NMI copies to sprite memory.
	const std::string body =
	    "\tVWAIT\n" + vram_write(0x3f00, { 0x0f, 0x16, 0x27, 0x30 }) +
	    "\tlda #$01\n\tsta $4015\n\tlda #$bf\n\tsta $4000\n\tlda #$08\n\tsta $4003\n" +
	    setup + "\tlda #$80\n\tsta $2000\n\tlda #$1e\n\tsta $2001\n\tlda #0\n\tsta $6000\nspin:\n"
	    "\tlda $11\n\tasl\n\tbcc nox\n\teor #$1d\nnox:\n\tsta $11\n\tldx $12\n\tsta $0300,x\n\tsta $0200,x\n\tinc $12\n"
	    "\tjmp spin\n";
	// A is saved since the NMI can break into the main loop anywhere; X and Y are not touched. The
	// counter at 10h feeds scroll, tone and banks, so no two neighbouring frames have the same
	// state.
	const std::string handlers = "nmi:\n\tpha\n\tinc $10\n\tlda #0\n\tsta $2003\n\tlda #2\n\tsta $4014\n\tbit $2002\n"
	                             "\tlda $10\n\tsta $2005\n\tsta $2005\n\tsta $4002\n" + bank +
	                             "\tpla\n\trti\nirq:\n" + irq;
	return program(body, handlers);
}

// The busy program on a board of 'spec': the round trip, and the NMI ran.
void expect_nes_round_trip(const char *system, const ines_spec &spec)
{
	ASSEMBLE_NES(busy_program(spec.mapper), code);
	nes_run nes(make_ines(spec, code), system);
	ASSERT_TRUE(nes.started()) << nes.error();
	expect_nes_round_trip(nes, std::string(system) == "nes");
	// The NMI's frame counter. If it were 0, the cartridge would have stood still and the
	// comparison would have proved little.
	EXPECT_NE(nes.peek(0x0010), 0) << "the NMI ran";
}

TEST(NesStates, SaveRunLoadRunGivesTheSameMachine)
{
	struct state_case { const char *system; ines_spec spec; };
	// NTSC, PAL and Dendy timing are each covered, with CHR ROM and with CHR RAM, and MMC5 for its
	// modes, extended RAM and compare interrupt.
	const state_case cases[] = { { "nes", board(1, 16, 16) }, { "nespal", board(4, 16, 8) }, { "dendy", board(1, 8, 0) },
		                         { "nes", board(4, 16, 0) }, { "nes", board(5, 16, 8) } };
	for (const state_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " mapper " + std::to_string(c.spec.mapper));
		ASSEMBLE_NES(busy_program(c.spec.mapper), code);
		nes_run nes(make_ines(c.spec, code), c.system);
		ASSERT_TRUE(nes.started()) << nes.error();
		expect_nes_round_trip(nes, std::string(c.system) == "nes");
		EXPECT_NE(nes.peek(0x0010), 0) << "the NMI ran";
		if (c.spec.mapper == 5)
		{
			EXPECT_NE(nes.peek(0x0013), 0) << "the compare IRQ ran";
		}
	}
}

// Every board reads its signature from every window after every switch;
// iNES images of 128 KB PRG and CHR (8 KB banks 0-15, 1 KB pages 0-127),
// UNIF ones at their board's full size.
TEST(NesBoards, Mmc2AndKonamiWindowsFollowTheirRegisters)
{
	const std::string sig = "\tSIG $6010\n", chr = "\tCHRSIG $6010\n";
	// Boards with 128 KB have 16 banks of 8 KB, so MMC2's fixed three are 13, 14 and 15; on the
	// 512 KB UNIF boards they are 61 to 63. VRC4 builds a page from two nibbles: low 5 and high 3
	// make 35h. VRC2a drops the lowest bit: 25h becomes 12h. VRC1's fifth bit adds 16 to a 4 KB
	// bank: 13h starts at page 4Ch, and 11h at 44h.
	const vrc_case cases[] = {
		// MMC2: 8 KB at 8000h, the last three fixed; latches start at FEh
		{ "MMC2 at reset", board(9, 8, 16), nullptr, sig, { 0, 13, 14, 15 }, V },
		{ "MMC2 A000h = 5, F000h = 1", board(9, 8, 16), nullptr, poke("$a000", 5) + poke("$f000", 1) + sig,
		  { 5, 13, 14, 15 }, H },
		{ "MMC2 B000h waits for a fetch of 0FD0h", board(9, 8, 16), nullptr,
		  poke("$b000", 3) + "\tCHRSIG $6010\n" + ppu_touch(0x0fd5) + "\tCHRSIG $6018\n",
		  { 0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 4, 5, 6, 7 } },
		{ "MMC2 C000h is live with latch FEh; 0FE8h triggers as 0FE0h", board(9, 8, 16), nullptr,
		  poke("$c000", 5) + "\tCHRSIG $6010\n" + ppu_touch(0x0fd0) + ppu_touch(0x0fe8) + "\tCHRSIG $6018\n",
		  { 20, 21, 22, 23, 4, 5, 6, 7, 20, 21, 22, 23, 4, 5, 6, 7 } },
		{ "MMC2 1FD0h switches only the 1000h half", board(9, 8, 16), nullptr,
		  poke("$b000", 6) + poke("$d000", 2) + poke("$e000", 7) + ppu_touch(0x1fd0) + chr + ppu_touch(0x1fe0) +
		      "\tCHRSIG $6018\n",
		  { 0, 1, 2, 3, 8, 9, 10, 11, 0, 1, 2, 3, 28, 29, 30, 31 } },
		{ "MMC4 A000h = 3: 16 KB bank 3", board(10, 8, 16), nullptr, poke("$a000", 3) + poke("$f000", 1) + sig,
		  { 6, 7, 14, 15 }, H },
		{ "UNIF PNROM as MMC2", board(0, 32, 32), "NES-PNROM", poke("$a000", 4) + sig, { 4, 61, 62, 63 } },
		{ "UNIF FKROM as MMC4", board(0, 32, 32), "NES-FKROM", poke("$a000", 2) + sig, { 4, 5, 62, 63 } },
		// VRC4a (mapper 21): exact offsets on A1/A2 and A6/A7
		{ "VRC4a 9040h sets the mirroring", board(21, 8, 16), nullptr, poke("$9040", 1), {}, H },
		{ "VRC4a 9041h is ignored", board(21, 8, 16), nullptr, poke("$9041", 1), {}, V },
		{ "VRC4a 9000h codes 2 and 3 single screen", board(21, 8, 16), nullptr, poke("$9000", 3), {}, HIGH },
		{ "VRC4a B000h = 5, B002h = 3: page 35h", board(21, 8, 16), nullptr,
		  poke("$b000", 5) + poke("$b002", 3) + poke("$e0c0", 2) + poke("$e080", 1) + chr,
		  { 0x35, 1, 2, 3, 4, 5, 6, 0x21 } },
		{ "VRC4a PRG 0 = 4, then mode 2", board(21, 8, 16), nullptr,
		  poke("$8000", 4) + poke("$a040", 9) + sig + poke("$9004", 2) + "\tSIG $6014\n",
		  { 4, 9, 14, 15, 14, 9, 4, 15 } },
		{ "UNIF KONAMI-VRC-4 as mapper 21", board(0, 32, 32), "KONAMI-VRC-4", poke("$80c0", 3) + sig, { 3, 1, 62, 63 } },
		// VRC4b (mapper 25): A0 and A1 swapped
		{ "VRC4b 9001h is the mode, 9002h mirroring", board(25, 8, 16), nullptr,
		  poke("$8000", 3) + poke("$9001", 2) + poke("$9002", 1) + sig, { 14, 1, 3, 15 }, H },
		{ "VRC4b C000h low, C002h high, C001h slot 3", board(25, 8, 16), nullptr,
		  poke("$c000", 4) + poke("$c002", 2) + poke("$c001", 9) + poke("$c00c", 1) + chr,
		  { 0, 1, 0x24, 0x19, 4, 5, 6, 7 } },
		// VRC2a (mapper 22): the register shifted right once
		{ "VRC2a 25h maps page 12h", board(22, 8, 16), nullptr,
		  poke("$b000", 5) + poke("$b002", 2) + poke("$8000", 6) + poke("$a000", 7) + sig + "\tCHRSIG $6014\n",
		  { 6, 7, 14, 15, 0x12, 1, 2, 3, 4, 5, 6, 7 } },
		{ "UNIF KONAMI-VRC-2 as mapper 22", board(0, 32, 32), "KONAMI-VRC-2", poke("$d001", 8) + chr,
		  { 0, 1, 2, 3, 4, 4, 6, 7 } },
		// VRC2b (mapper 23): A2/A3 fold onto A0/A1
		{ "VRC2b banks, B004h as B001h, B008h as B002h", board(23, 8, 16), nullptr,
		  poke("$8000", 3) + poke("$a000", 4) + poke("$9000", 1) + poke("$b000", 7) + poke("$b004", 1) +
		      poke("$b008", 2) + sig + "\tCHRSIG $6014\n",
		  { 3, 4, 14, 15, 0x17, 2, 2, 3, 4, 5, 6, 7 }, H },
		// UNL-T-230: A000h is a 16 KB bank, the rest VRC2b
		{ "UNL-T-230 8000h nothing, A000h = 13h banks 6 and 7", board(0, 32, 32), "UNL-T-230",
		  poke("$8000", 5) + sig + poke("$a000", 0x13) + poke("$c000", 9) + "\tSIG $6014\n\tCHRSIG $6018\n",
		  { 0, 1, 62, 63, 6, 7, 62, 63, 0, 1, 9, 3, 4, 5, 6, 7 } },
		// mapper 252: A3 the slot, A2 the nibble; 9000h no mirroring
		{ "mapper 252", board(252, 8, 16), nullptr,
		  poke("$8000", 2) + poke("$a000", 3) + poke("$9000", 1) + poke("$b000", 4) + poke("$b004", 1) +
		      poke("$b008", 3) + sig + "\tCHRSIG $6014\n",
		  { 2, 3, 14, 15, 0x14, 3, 2, 3, 4, 5, 6, 7 }, V },
		// VRC6a/b (mappers 24 and 26)
		{ "VRC6a 8000h 16 KB, C000h 8 KB, D001h slot 1", board(24, 8, 16), nullptr,
		  poke("$8000", 2) + poke("$c003", 7) + poke("$d001", 9) + poke("$e003", 0x30) + poke("$b003", 0x0c) + sig +
		      "\tCHRSIG $6014\n",
		  { 4, 5, 7, 15, 0, 9, 2, 3, 4, 5, 6, 0x30 }, HIGH },
		{ "VRC6a B003h = 04h horizontal", board(24, 8, 16), nullptr, poke("$b003", 0x04), {}, H },
		{ "VRC6b D001h slot 2, E002h slot 5", board(26, 8, 16), nullptr,
		  poke("$d001", 9) + poke("$e002", 0x11) + poke("$b003", 0x08) + chr, { 0, 1, 9, 3, 4, 0x11, 6, 7 }, LOW },
		{ "UNIF KONAMI-VRC-6 as VRC6a", board(0, 32, 32), "KONAMI-VRC-6", poke("$d002", 9) + chr,
		  { 0, 1, 9, 3, 4, 5, 6, 7 } },
		// VRC7 (mapper 85): A3 and A4 alike
		{ "VRC7 8000h, 8010h, 9000h, E000h", board(85, 8, 16), nullptr,
		  poke("$8000", 1) + poke("$8010", 2) + poke("$9000", 3) + poke("$e000", 0xc1) + sig, { 1, 2, 3, 15 }, H },
		{ "VRC7 A008h, A010h and A018h map slot 1", board(85, 8, 16), nullptr,
		  poke("$a000", 0x40) + poke("$a008", 5) + chr + poke("$a010", 6) + "\tCHRSIG $6018\n" + poke("$a018", 7) +
		      poke("$d018", 0x7f) + "\tCHRSIG $6020\n",
		  { 0x40, 5, 2, 3, 4, 5, 6, 7, 0x40, 6, 2, 3, 4, 5, 6, 7, 0x40, 7, 2, 3, 4, 5, 6, 0x7f } },
		{ "UNIF KONAMI-VRC-7 as mapper 85", board(0, 32, 32), "KONAMI-VRC-7", poke("$8008", 6) + sig, { 0, 6, 62, 63 } },
		// VRC1 (mapper 75): 4 KB CHR with a fifth bit from 9000h
		{ "VRC1 9000h = 06h, E000h = 03h, F000h = 01h", board(75, 8, 16), nullptr,
		  poke("$8000", 1) + poke("$a000", 2) + poke("$c000", 3) + poke("$9000", 0x06) + poke("$e000", 3) +
		      poke("$f000", 1) + sig + "\tCHRSIG $6014\n",
		  { 1, 2, 3, 15, 0x4c, 0x4d, 0x4e, 0x4f, 0x44, 0x45, 0x46, 0x47 }, V },
		{ "VRC1 9000h bit 0 horizontal", board(75, 8, 16), nullptr, poke("$9000", 0x01), {}, H },
		{ "UNIF JALECO-JF-20 as VRC1", board(0, 32, 32), "JALECO-JF-20", poke("$f000", 2) + chr,
		  { 0, 1, 2, 3, 8, 9, 10, 11 } },
		// VRC3 (mapper 73): F000h 16 KB at 8000h
		{ "VRC3 F000h = 2", board(73, 8, 1), nullptr, poke("$f000", 2) + sig, { 4, 5, 14, 15 } },
		{ "UNIF KONAMI-VRC-3 as mapper 73", board(0, 32, 32), "KONAMI-VRC-3", poke("$f000", 0x13) + sig,
		  { 38, 39, 62, 63 } },
	};
	for (const vrc_case &c : cases)
		expect_board_case(c);
}

TEST(NesImages, Mmc2AndKonamiBoardsAreBuilt)
{
	for (int m : { 9, 10, 21, 22, 23, 24, 25, 26, 73, 75, 85, 252 })
		EXPECT_TRUE(nes_mapper_lookup(m)->built) << m;
	const std::pair<const char *, int> boards[] = {
		{ "HVC-PEEOROM", 9 },  { "NES-PEEOROM", 9 },  { "HVC-PNROM", 9 },    { "NES-PNROM", 9 },
		{ "HVC-FJROM", 10 },   { "HVC-FKROM", 10 },   { "NES-FJROM", 10 },   { "NES-FKROM", 10 },
		{ "KONAMI-VRC-4", 21 }, { "KONAMI-VRC-2", 22 }, { "KONAMI-VRC-6", 24 }, { "KONAMI-VRC-7", 85 },
		{ "KONAMI-VRC-3", 73 }, { "KONAMI-VRC-1", 75 }, { "JALECO-JF-20", 75 }, { "JALECO-JF-22", 75 },
	};
	for (const auto &b : boards)
		EXPECT_EQ(nes_unif_handlers(nes_unif_board_lookup(b.first)), nes_mapper_lookup(b.second)) << b.first;
	// This board belongs to no mapper number and has handlers of its own. The hblank function has
	// to be there, because the board's line counter is driven from it.
	const nes_mmc *t230 = nes_unif_handlers(nes_unif_board_lookup("UNL-T-230"));
	ASSERT_NE(t230, nullptr);
	EXPECT_TRUE(t230->built);
	EXPECT_NE(t230->mmc_hblank, nullptr);
}

TEST(NesBoards, KonamiRegisterDetails)
{
	// 4-bit writes build vrom_bank; the mode picks the second-to-last bank
	// (one machine at a time: this one ends before the table's)
	{
		// B000h takes the low nibble and B002h the high one: 3 x 16 + 5 = 35h. The third write
		// sets the program mode.
		ASSEMBLE_NES(program(poke("$b000", 5) + poke("$b002", 3) + poke("$9004", 2)), code);
		nes_run vrc4(make_ines(board(21, 8, 16), code));
		ASSERT_TRUE(vrc4.started()) << vrc4.error();
		ASSERT_EQ(vrc4.run(), 0);
		EXPECT_EQ(vrc4.state()->vrom_bank[0], 0x35);
		EXPECT_EQ(vrc4.state()->mmc_cmd1, 2);
		// The register value alone is not enough; the window must have been mapped from it, at 35h
		// x 1 KB.
		EXPECT_EQ(vrc4.state()->chr_map[0].origin, 0x35 * 0x400);
	}

	// the undecoded registers log; VRC7's CHR slots come from CHR RAM
	// on a cartridge without CHR ROM
	const log_case logs[] = {
		{ "VRC2b F003h", board(23, 8, 16), poke("$f003", 0x5a), "konami_vrc2b_w uncaught offset: 7003 value: 5a\n" },
		{ "VRC6 9000h", board(24, 8, 16), poke("$9000", 0x12), "konami_vrc6_w uncaught addr: 9000 value: 12\n" },
		{ "VRC7 9010h", board(85, 8, 0), poke("$9010", 0x34) + poke("$a008", 3),
		  "konami_vrc7_w uncaught addr: 9010 value: 34\n" },
		{ "VRC3 D000h", board(73, 8, 1), poke("$d000", 0x77), "mapper73_w uncaught, offset 5000, data: 77\n" },
	};
	// The message texts are compared as they stand. The boards do not agree on the form: some
	// print the offset from 8000h, so D000h appears as 5000, others the full address.
	for (const log_case &c : logs)
		expect_log_case(c, [&c](nes_run &nes) {
			if (c.spec.mapper == 85)
			{
				// This cartridge has no CHR ROM, so the slot must point into CHR RAM, and page 3
				// must be taken from there.
				EXPECT_EQ(nes.state()->chr_map[1].source, CHR_SOURCE_RAM);
				EXPECT_EQ(nes.state()->chr_map[1].origin, 3 * 0x400);
			}
		});
}

TEST(NesBoards, KonamiCounterFiresEvery256MinusLatchLines)
{
	struct irq_case
	{
		const char *     what;
		ines_spec        spec;
		std::string      setup;
		std::string      handler;   // before the rti
		// Counted from the line on which the setup ended, so the expected numbers do not depend on
		// where in VBLANK that was.
		std::vector<int> fires;     // lines after the setup's line
	};
	// The counter goes up from the latch and fires on overflow: from FCh = 252 that takes 256 -
	// 252 = 4 lines.
	const std::vector<int> every4 = { 4, 8, 12, 16, 20, 24, 28, 32 };
	// Both handlers set the control to 1 and then acknowledge. VRC6b has its two address bits
	// exchanged, so the registers trade places; the case that runs VRC6a's order on a VRC6b gets
	// one interrupt and no more.
	const std::string rearm_a = poke("$f001", 1) + "\tsta $f002\n", rearm_b = poke("$f002", 1) + "\tsta $f001\n";
	const irq_case cases[] = {
		{ "VRC4a latch FCh, control 03h: every 4th line", board(21, 8, 16),
		  poke("$f000", 0x0c) + poke("$f002", 0x0f) + poke("$f004", 0x03), "", every4 },
		{ "VRC4a control 02h: once", board(21, 8, 16), poke("$f000", 0x0c) + poke("$f040", 0x0f) + poke("$f080", 0x02),
		  "", { 4 } },
		{ "VRC4b acknowledge F003h re-arms", board(25, 8, 16),
		  poke("$f000", 0x0c) + poke("$f002", 0x0f) + poke("$f001", 0x02), poke("$f001", 1) + "\tsta $f003\n",
		  every4 },
		{ "VRC2b latch E0h, control 02h", board(23, 8, 16), poke("$f000", 0x00) + poke("$f001", 0x0e) + poke("$f002", 0x02),
		  "", { 32 } },
		{ "mapper 252 F008h control", board(252, 8, 16), poke("$f000", 0x0c) + poke("$f004", 0x0f) + poke("$f008", 0x03),
		  "", every4 },
		{ "VRC6a F002h re-arms", board(24, 8, 16), poke("$f000", 0xfc) + poke("$f001", 0x02), rearm_a,
		  every4 },
		{ "VRC6b F001h re-arms", board(26, 8, 16), poke("$f000", 0xfc) + poke("$f002", 0x02), rearm_b,
		  every4 },
		{ "VRC6b: VRC6a's F002h is its control", board(26, 8, 16), poke("$f000", 0xfc) + poke("$f002", 0x02), rearm_a,
		  { 4 } },
		{ "VRC7 E008h latch, F000h control, F008h acknowledge", board(85, 8, 16),
		  poke("$e008", 0xfc) + poke("$f000", 0x02), poke("$f000", 1) + "\tsta $f010\n", every4 },
		{ "VRC3 count FEh: after 2 lines, latch 0 stops it", board(73, 8, 1),
		  poke("$b000", 0x0e) + poke("$c000", 0x0f) + poke("$a000", 0x01), "", { 2 } },
		{ "VRC3 0 to 8000h stops it after the next IRQ", board(73, 8, 1),
		  poke("$8000", 0xfc) + poke("$b000", 0x0e) + poke("$c000", 0x0f) + poke("$a000", 0x01),
		  "\tlda $6011\n\tcmp #2\n\tbne keep\n\tlda #0\n\tsta $8000\nkeep:\n", { 2, 6, 10 } },
	};
	for (const irq_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(program("\tVWAIT\n" + c.setup + "\tcli\n", "nmi:\n\trti\nirq:\n\tinc $6011\n" + c.handler + "\trti\n"),
		             code);
		nes_run nes(make_ines(c.spec, code));
		ASSERT_TRUE(nes.started()) << nes.error();
		// Steps of 19 cycles, a sixth of a line, so the line the setup ended on is known exactly.
		ASSERT_TRUE(nes.run_to_status(19));
		// 34 lines take in the eighth interrupt of the four-line cases at 32 and stop short of the
		// ninth at 36.
		expect_irq_lines(irq_lines(nes, 34), c.fires);
	}
}

// Rows of tile 10h with tile FDh at column 0 and FEh at column 16: the
// MMC2 shows CHR bank 1 left of the FEh and bank 2 right of it. The
// trigger tiles and their neighbours take an all-black palette, so the
// picture does not depend on which bank draws the trigger tile itself.
TEST(NesPicture, Mmc2LatchTilesSwitchTheBankAcrossEachLine)
{
	std::vector<uint8_t> row(32, 0x10);
	row[0] = 0xfd;
	row[16] = 0xfe;
	// 11h gives palette 1 to the two left quarters of a block. Bytes 0 and 4 are the blocks at
	// columns 0 and 16, so columns 0, 1, 16 and 17 turn black, and the rest keep palette 0.
	const std::vector<uint8_t> attributes = { 0x11, 0, 0, 0, 0x11, 0, 0, 0 };
	const std::string body = "\tVWAIT\n" + vram_write(0x3f00, { 0x0f, 0x16, 0x27, 0x30, 0x0f, 0x0f, 0x0f, 0x0f }) +
	                         "\tlda #$20\n\tsta $2006\n\tlda #0\n\tsta $2006\n\tldy #30\nrows:\n\tldx #0\n"
	                         "cells:\n\tlda row,x\n\tsta $2007\n\tinx\n\tcpx #32\n\tbne cells\n\tdey\n\tbne rows\n"
	                         "\tldy #8\nattrs:\n\tldx #0\nquads:\n\tlda attr,x\n\tsta $2007\n\tinx\n\tcpx #8\n"
	                         "\tbne quads\n\tdey\n\tbne attrs\n" + poke("$b000", 1) + poke("$c000", 2) + show_unscrolled(0x0a) +
	                         "\tVWAIT\n\tVWAIT\n\tjmp rest\nrow:" + byte_lines(row) + "attr:" + byte_lines(attributes) +
	                         "rest:\n";
	ASSEMBLE_NES(program(pad_strobe + body), code);
	temp_dir dir("nesmmc2");
	// Two CHR banks of 8 KB are four of 4 KB, enough for banks 1 and 2 at pages 4 to 7 and 8 to
	// 11.
	const std::vector<uint8_t> image = make_ines(board(9, 2, 2), code);
	std::ofstream(dir.path() + "/t.nes", std::ios::binary)
	    .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
	const std::string command = "'" NESRUN_PATH "' -png '" + dir.path() + "/last.png' '" + dir.path() +
	                            "/t.nes' > /dev/null 2>&1";
	const int status = std::system(command.c_str());
	// The runner must exit by itself with 0. A crash or a failing cartridge would leave no
	// picture, or an old one, to compare.
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	int width = 0;
	const std::vector<uint32_t> png = read_png_pixels(dir.path() + "/last.png", &width);
	ASSERT_EQ(png.size(), 256u * 240u);
	int wrong = 0;
	for (int y = 0; y < 240; y++)
		for (int x = 0; x < 256; x++)
		{
			// bank 1's pages hold 4 (bit 5 of the row lit), bank 2's 8 (bit 4)
			const int col = x / 8;
			// The trigger tiles and the column after each are black by palette, whichever bank
			// they are drawn from.
			const bool hidden = col == 0 || col == 1 || col == 16 || col == 17;
			// CHR bytes hold the number of their page. Page 4 is 00000100b, whose bit 2 is dot 5
			// from the left; page 8 is 00001000b, dot 4. Both bit planes hold the same byte, so
			// the lit dot has colour 3, which is 30h here.
			const int lit = col < 16 ? 5 : 4;
			const uint32_t want = ppu2c0x_composite_rgb(!hidden && (x & 7) == lit ? 0x30 : 0x0f);
			// The top byte of a pixel is masked off, as the expected value has colour bits only.
			if ((png[size_t(y) * 256 + size_t(x)] & 0xffffff) != want && wrong++ < 8)
				ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << png[size_t(y) * 256 + size_t(x)];
		}
	EXPECT_EQ(wrong, 0);
}

TEST(NesStates, Mmc2AndKonamiCartridgesRoundTrip)
{
	// A latch board, one with a line counter and CHR ROM, and one with CHR RAM, so the three kinds
	// of extra state are each saved at least once.
	for (const ines_spec &spec : { board(9, 8, 16), board(21, 8, 16), board(85, 8, 0) })
	{
		SCOPED_TRACE("mapper " + std::to_string(spec.mapper));
		expect_nes_round_trip("nes", spec);
	}
}

// The MMC2's four latch banks are state: a load brings them back, and the
// next latch fetch maps the saved bank.
TEST(NesStates, Mmc2LatchBanksAreSaved)
{
	// Four different values, so that two banks stored in the wrong order would show.
	ASSEMBLE_NES(program(poke("$b000", 3) + poke("$c000", 4) + poke("$d000", 5) + poke("$e000", 6)), code);
	nes_run nes(make_ines(board(9, 8, 16), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	file_error openerr = FILERR_NONE;
	ASSERT_EQ(state_save_file(nes.machine(), "state_directory", "m.sta", &openerr), STATERR_NONE);
	// Overwrites all four banks after saving with a value the program did not use.
	for (offs_t a : { 0xb000u, 0xc000u, 0xd000u, 0xe000u })
		memory_write_byte_8le(nes.space(), a, 0x0f);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "m.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(nes.machine(), file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(std::vector<uint8_t>(nes.state()->mmc2_bank, nes.state()->mmc2_bank + 4),
	          (std::vector<uint8_t>{ 3, 4, 5, 6 }));
	// Each half of the pattern table uses the second register of its pair while its latch is FEh:
	// 4 for 0000h and 6 for 1000h. The windows must follow the loaded banks without a new fetch or
	// register write.
	EXPECT_EQ(nes.state()->chr_map[0].origin, 4 * 0x1000) << "latch FEh shows the saved bank";
	EXPECT_EQ(nes.state()->chr_map[4].origin, 6 * 0x1000);
}

// Images smaller than the banks their reset maps, or short of the bank
// unit, load with the banks masked and read nothing outside the image.
TEST(NesBoards, SmallImagesForTheseBoardsMapInsideThemselves)
{
	const std::string sig = "\tSIG $6010\n\tCHRSIG $6014\n";
	// With 16 KB there are two 8 KB banks, so the bank number counts by its lowest bit: MMC2's
	// last three become 1, 0, 1, and bank 7 becomes 1. Without CHR ROM the pages are blank and
	// read 0.
	const vrc_case cases[] = {
		{ "MMC2 with 16 KB PRG: the last three are 1, 0, 1", board(9, 1, 1), nullptr,
		  poke("$a000", 7) + poke("$b000", 0x1f) + ppu_touch(0x0fd0) + sig, { 1, 1, 0, 1, 4, 5, 6, 7, 4, 5, 6, 7 } },
		{ "MMC4 with 16 KB PRG", board(10, 1, 1), nullptr, poke("$a000", 9) + sig, { 0, 1, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7 } },
		{ "VRC4 without CHR ROM maps the empty CHR region", board(21, 2, 0), nullptr,
		  poke("$b000", 0x0f) + poke("$b002", 0x0f) + poke("$8000", 0xff) + sig, { 3, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ "VRC2a without CHR ROM", board(22, 1, 0), nullptr, poke("$e000", 0x0f) + poke("$e002", 0x0f) + sig,
		  { 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ "VRC6 with 16 KB PRG and 8 KB CHR", board(24, 1, 1), nullptr,
		  poke("$8000", 0xff) + poke("$c000", 0xff) + poke("$d000", 0xff) + sig, { 0, 1, 1, 1, 7, 1, 2, 3, 4, 5, 6, 7 } },
		{ "VRC7 CHR RAM pages stay in its 16 KB", board(85, 1, 0), nullptr, poke("$a008", 0xff) + sig,
		  { 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ "VRC1 with 8 KB CHR", board(75, 1, 1), nullptr, poke("$9000", 0x06) + poke("$e000", 0x0f) + sig,
		  { 0, 1, 0, 1, 4, 5, 6, 7, 0, 1, 2, 3 } },
		{ "VRC3 F000h beyond 16 KB", board(73, 1, 1), nullptr, poke("$f000", 5) + sig, { 0, 1, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7 } },
		{ "mapper 252 without CHR ROM", board(252, 1, 0), nullptr, poke("$b000", 0x0f) + poke("$b004", 0x0f) + sig,
		  { 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
	};
	for (const vrc_case &c : cases)
		expect_board_case(c, [](nes_run &nes) {
			// CHR RAM has 16 KB, and the CHR ROM of these images has one bank of 8 KB. Every
			// window's start must lie below the size of its own source.
			for (const chr_bank &w : nes.state()->chr_map)
				EXPECT_LT(w.origin, w.source == CHR_SOURCE_RAM ? 0x4000 : 0x2000);
		});
	// a UNIF PRG chunk of 24 KB and a CHR chunk of 4 KB for a 512 KB board:
	// the program finds no vectors but every window stays in the image
	std::vector<uint8_t> v = unif_header();
	const char name[] = "UNL-T-230";
	chunk(v, "MAPR", std::vector<uint8_t>(name, name + sizeof(name)));
	// 24 KB is no whole number of 16 KB banks, and the chunk's contents are all alike, so there is
	// no program to run and no vector that leads to one.
	chunk(v, "PRG0", std::vector<uint8_t>(0x6000, 0x40));
	chunk(v, "CHR0", std::vector<uint8_t>(0x1000, 0x11));
	nes_run nes(v, "nes", "cart", "short.unf");
	ASSERT_TRUE(nes.started()) << nes.error();
	nes.run_cycles(1789772 / 10);
	// Selects the highest bank the register can hold in both windows; it then has to be masked by
	// the board's 512 KB.
	for (offs_t a : { 0x8000u, 0xa000u })
		memory_write_byte_8le(nes.space(), a, 0xff);
	nes.run_cycles(1789772 / 10);
	EXPECT_EQ(nes.peek(0x8000), 0x00) << "beyond the chunk: the board's erased space";
}

TEST(NesStates, FamicomWithADiskMidTransfer)
{
	// the timer rearmed by the BIOS's IRQ handler; the main loop streams
	// the side through 4031h, stepping back and rewinding now and then
	disk_run disk("\tlda #$34\n\tsta $4020\n\tlda #$12\n\tsta $4021\n\tlda #1\n\tsta $4022\n\tcli\n"
	              "\tlda #$80\n\tsta $2000\n\tlda #$1e\n\tsta $2001\n\tlda #0\n\tsta $6000\n"
	              "loop:\n\tldx #0\nread:\n\tlda $4031\n\tsta $0300,x\n\teor $10\n\tsta $10\n\tinx\n\tbne read\n"
	              "\tlda #$44\n\tsta $4025\n\tlda #$04\n\tsta $4025\n\tinc $12\n\tlda $12\n\tand #$3f\n\tbne loop\n"
	              "\tlda #$06\n\tsta $4025\n\tlda #$04\n\tsta $4025\n\tjmp loop\n");
	ASSERT_NE(disk.nes, nullptr) << disk.m_error;
	nes_run &nes = *disk.nes;
	ASSERT_TRUE(nes.started()) << nes.error();
	// Gives the rest of side 1 changing contents, so the streaming loop's running value depends on
	// the head's position. i counts from the start of the image file with its 16-byte header, and
	// i - 16 is the place in the disk data. The part before 200h is left alone, since it holds the
	// files the BIOS loads.
	for (size_t i = 16 + 0x200; i < 16 + 65500; i++)
		nes.state()->fds_data[i - 16] = uint8_t(i * 7);
	expect_nes_round_trip(nes, true);
	EXPECT_NE(nes.peek(0x0400), 0) << "the timer IRQ ran";
	EXPECT_NE(nes.peek(0x0401), 0) << "the NMI ran";
	// The main loop steps the head back and rewinds it at times. A position above 0 shows that the
	// state was taken with a transfer under way.
	EXPECT_GT(nes.state()->fds_head_position, 0);
}

/* ----- the records ----- */

TEST(NesProgram, RecordsValidateAndListWellFormedXml)
{
	// The program's own check over its records, run as a separate process; a non-zero exit is a
	// faulty record.
	EXPECT_EQ(std::system("'" DRUX_PROGRAM "' -validate >/dev/null 2>&1"), 0);
	for (const char *system : { "nes", "nespal", "famicom", "famitwin", "m82", "drpcjr", "dendy" })
	{
		SCOPED_TRACE(system);
		const game_driver *driver = driver_find_by_name(system);
		ASSERT_NE(driver, nullptr);
		// The flag has to be set on each of these systems, so it is tested one by one and not just
		// on the first.
		EXPECT_NE(driver->flags & GAME_IMPERFECT_GRAPHICS, 0u);
		REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
		const std::string command =
		    std::string("'" DRUX_PROGRAM "' -listxml ") + system + " | xmllint --noout - >/dev/null 2>&1";
		// In a pipeline the shell returns the status of the last command, so this is xmllint's
		// verdict. If the listing failed and printed nothing, xmllint would reject the empty
		// input.
		EXPECT_EQ(std::system(command.c_str()), 0);
	}
}

// What nesrun prints run with the arguments, and its wait status.
std::string nesrun_output(const temp_dir &dir, const std::string &arguments, int *status)
{
	// Both output streams go to one file, so messages and results can be searched together. The
	// status given back is the raw one of std::system and has to be taken apart with WIFEXITED and
	// WEXITSTATUS.
	const std::string command = "'" NESRUN_PATH "' " + arguments + " > '" + dir.path() + "/out.txt' 2>&1";
	*status = std::system(command.c_str());
	std::ifstream in(dir.path() + "/out.txt");
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(NesProgram, RunnerReportsTheStatusAndText)
{
	// Each byte is stored before it is tested, so the closing zero reaches memory too and ends the
	// text at 6004h. sta leaves the flags of lda alone, which the beq behind it relies on.
	ASSEMBLE_NES(program("\tldx #0\ntext:\n\tlda msg,x\n\tsta $6004,x\n\tbeq out\n\tinx\n\tbne text\nmsg:\n\t.byte \"All fine\",0\nout:\n"),
	             code);
	temp_dir dir("nesrun");
	const std::vector<uint8_t> image = make_ines(ines_spec(), code);
	std::ofstream(dir.path() + "/t.nes", std::ios::binary)
	    .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
	int status = 0;
	const std::string out = nesrun_output(dir, "-png '" + dir.path() + "/last.png' '" + dir.path() + "/t.nes'", &status);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
	EXPECT_NE(out.find("All fine\n"), std::string::npos) << out;
	EXPECT_NE(out.find("nesrun: passed"), std::string::npos) << out;
	// The file must exist and open; its contents are checked by the picture tests.
	EXPECT_TRUE(std::ifstream(dir.path() + "/last.png").good());
}

// An iNES image with a ZIP archive appended opens as both; under its own
// extension it is the iNES image, and runs.
TEST(NesProgram, AnImageThatIsAlsoAZipRunsAsTheImage)
{
	ASSEMBLE_NES(program("\tldx #0\ntext:\n\tlda msg,x\n\tsta $6004,x\n\tbeq out\n\tinx\n\tbne text\nmsg:\n\t.byte \"Zipped fine\",0\nout:\n"),
	             code);
	temp_dir dir("nesrun");
	// The iNES image goes in as the prefix, so the file begins with its header and ends with the
	// archive's directory. A ZIP reader looks from the end and an iNES reader from the start, and
	// both would accept it.
	const std::vector<uint8_t> image =
	    make_zip({ { "source.s", std::vector<uint8_t>(300, ';') } }, "", make_ines(ines_spec(), code));
	std::ofstream(dir.path() + "/t.nes", std::ios::binary)
	    .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
	int status = 0;
	const std::string out = nesrun_output(dir, "'" + dir.path() + "/t.nes'", &status);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
	EXPECT_NE(out.find("Zipped fine\n"), std::string::npos) << out;
	EXPECT_NE(out.find("nesrun: passed"), std::string::npos) << out;
}

TEST(NesProgram, RunnersRunAnMmc5CartridgeAndADisk)
{
	// MMC5 through nesrun: the multiplier and the compare IRQ, checked by
	// the program itself
	const std::string check =
	    "\tlda #12\n\tsta $5205\n\tlda #34\n\tsta $5206\n\tlda $5205\n\tcmp #$98\n\tbne bad\n\tlda $5206\n\tcmp #1\n"
	    "\tbne bad\n\tVWAIT\n\tlda #$08\n\tsta $2001\n\tlda #100\n\tsta $5203\n\tlda #$80\n\tsta $5204\n\tcli\n"
	    "wait:\n\tlda $0400\n\tbeq wait\n\tjmp good\nbad:\n\tlda #1\n\tsta $6000\nstop:\n\tjmp stop\ngood:\n";
	// The interrupt handler raises 0400h, for which the main program waits, and reads 5204h to
	// acknowledge. If the compare interrupt never came, the program would hang with status 80h and
	// the runner could not report a pass.
	ASSEMBLE_NES(program(check, "nmi:\n\trti\nirq:\n\tinc $0400\n\tbit $5204\n\trti\n"), code);
	temp_dir dir("nesrun");
	const std::vector<uint8_t> image = make_ines(board(5, 16, 8), code);
	dir.write("t.nes", std::string(image.begin(), image.end()));
	const int status = std::system(("'" NESRUN_PATH "' '" + dir.path() + "/t.nes' >/dev/null 2>&1").c_str());
	// The program jumps to 'bad' and reports 1 if either half of the product is wrong, so exit
	// code 0 covers both the multiplier and the interrupt.
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

	// the disk system through sysrun: our BIOS boots side 1, whose program
	// waits for the adapter's timer IRQ
	disk_run disk("\tlda #$34\n\tsta $4020\n\tlda #$12\n\tsta $4021\n\tlda #1\n\tsta $4022\n\tcli\n"
	              "w:\n\tlda $0400\n\tbeq w\n\tlda #0\n\tsta $6000\nd:\n\tjmp d\n");
	ASSERT_NE(disk.nes, nullptr) << disk.m_error;
	// Uses the directory disk_run has filled: the BIOS is there as famicom/disksys.rom and the
	// image as disk.fds, under the names the command line gives.
	const temp_dir &run = disk.nes->dir();
	EXPECT_TRUE(sys_sysrun_passes(run.path(), "famicom -rompath . -flop disk.fds -status 6000"));
}

TEST(NesProgram, RunnerPressesResetWhenAsked)
{
	// the first run asks for a reset, the second one passes; a failing
	// result ends with exit code 1
	const std::string body = "\tlda $0700\n\tbne second\n\tlda #1\n\tsta $0700\n\tlda #$81\n\tsta $6000\nhold:\n\tjmp hold\n"
	                         "second:\n";
	struct runner_case { std::string body; int code; };
	// Console RAM keeps its contents over a reset. The first pass finds 0 at 0700h, sets it to 1
	// and reports 81h, the request for a reset; the second pass finds the 1 and ends well. The
	// other case reports 3, and the runner turns any such status into exit code 1.
	for (const runner_case &c : { runner_case{ body, 0 }, runner_case{ "\tlda #3\n\tsta $6000\nstop:\n\tjmp stop\n", 1 } })
	{
		ASSEMBLE_NES(program(c.body), code);
		temp_dir dir("nesrun");
		const std::vector<uint8_t> image = make_ines(ines_spec(), code);
		std::ofstream(dir.path() + "/t.nes", std::ios::binary)
		    .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
		const int status = std::system(("'" NESRUN_PATH "' '" + dir.path() + "/t.nes' >/dev/null 2>&1").c_str());
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code);
	}
}

// The Sachen 8259's register select is three bits: a loaded select past
// them (the field other boards use whole) picks the register of its low
// bits, and the write lands in the board's eight registers.
TEST(NesStateFields, ASachenRegisterSelectPastItsThreeBitsPicksItsLowBits)
{
	ASSEMBLE_NES(program(idle_body), code);
	nes_run nes(make_ines(board(137, 8, 4), code));
	ASSERT_TRUE(nes.started()) << nes.error();
	sys_machine &m = nes.host();
	nes.run_cycles(10000);
	// The board starts with bank 0 at 8000h, so the 4 read at the end is the work of the one
	// register write.
	ASSERT_EQ(nes.peek(0x8000), 0);
	const std::string own = state_saved(m, "own.sta");
	// The state is saved, its register select replaced by FDh, and loaded again. The load must
	// accept the value, as it is legal for other boards using the field. FDh = 11111101b has the
	// low bits 101b = 5.
	ASSERT_EQ(state_loaded(m, state_with_value(m, own, "state->mmc_cmd1", 0xfd)), STATERR_NONE) << state_refusal(m);
	// register 5: the 32 KB program bank
	memory_write_byte_8le(nes.space(), 0x4101, 1);
	// Register 5 with the value 1 maps 32 KB bank 1, whose first 8 KB bank is number 4.
	EXPECT_EQ(nes.peek(0x8000), 4);
}

} // anonymous namespace
