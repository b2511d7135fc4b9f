// ROM loading: regions, data layouts, fills and copies, continue / reload /
// ignore, BIOS choice, post-processing, the parent chain and archives,
// length and checksum reports, missing files, definition errors and disks.
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/hash.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "lib/util/chd.h"
#include "lib/util/options.h"
#include "lib/util/unzip.h"
#include "testmachine.h"
#include "zipwriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The list holds nothing but its end token, so the machine has no devices of its own and the tests
// see only what romload_start does with the table.
const machine_config_token rom_config[] = {
	TOKEN_UINT32(MACHINE_TOKEN_END)
};

// clang-format off
const option_entry rom_options[] = {
	{ "rompath", "", 0, "" },
	{ "diff_directory", "diff", 0, "" },
	{ "bios", nullptr, 0, "" },
	{ nullptr, nullptr, 0, nullptr }
};
// clang-format on

std::string hash_of(const std::string &data, unsigned functions = HASHFN_CRC32)
{
	// The result has the form "c:" plus eight hex digits plus "#" for a CRC; the length report
	// test cuts the digits out of it by position.
	hash_data_string h;
	hash_data_compute(h, data.data(), uint32_t(data.size()), functions);
	return h;
}

bool make_zip(const fs::path &path, const std::vector<std::pair<std::string, std::string>> &texts)
{
	return write_zip_of_texts(path.string(), texts);
}

// A table built at run time: hash strings are kept alive by the builder.
struct rom_table
{
	std::vector<rom_entry> entries;
	// Each hash sits behind its own pointer because the entries keep c_str() addresses. A vector
	// of plain strings would move short texts when it grows and leave those addresses dangling.
	std::vector<std::unique_ptr<std::string>> texts;

	rom_table &region(const char *tag, uint32_t length, uint32_t flags = 0)
	{
		// A region entry carries its tag in the name slot and has no hash or offset. The load
		// entries after it belong to this region until the next region entry.
		entries.push_back({ tag, nullptr, 0, length, ROMTYPE_REGION | flags });
		return *this;
	}
	rom_table &load(const char *name, uint32_t offset, uint32_t length, const std::string &hash, uint32_t flags = 0)
	{
		texts.push_back(std::make_unique<std::string>(hash));
		entries.push_back({ name, texts.back()->c_str(), offset, length, ROMTYPE_LOAD | flags });
		return *this;
	}
	// Takes a finished entry for the kinds that have no helper here: continue, ignore, reload,
	// fill, copy and the BIOS entries.
	rom_table &raw(rom_entry entry)
	{
		entries.push_back(entry);
		return *this;
	}
	const rom_entry *end()
	{
		// Must be the last call of a chain. The pointer returned is into the vector, so one more
		// push could reallocate it away, and entries after the end mark would not belong to the
		// table.
		entries.push_back({ nullptr, nullptr, 0, 0, ROMTYPE_END });
		return entries.data();
	}
};

// Each test (and each round of a table) runs in a fresh directory.
struct romload_test : ::testing::Test
{
	std::unique_ptr<temp_dir> scratch;
	fs::path root, oldcwd;
	std::unique_ptr<scoped_options> options;
	options_set *opts = nullptr;
	std::unique_ptr<channel_capture> errors, warnings;
	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;
	game_driver driver{};

	// Also called by hand between the rounds of a table, always after TearDown, so nothing set
	// here may depend on running only once per test.
	void SetUp() override
	{
		scratch = std::make_unique<temp_dir>("drux_romload");
		ASSERT_TRUE(scratch->ok());
		root = scratch->path();
		oldcwd = fs::current_path();
		// Disk images are looked up relative to the working directory, so the process has to stand
		// in the scratch directory while a test runs.
		fs::current_path(root);
		options = std::make_unique<scoped_options>(rom_options);
		opts = *options;
		options_set_string(opts, "rompath", (root / "roms").string().c_str(), 0);
		options_set_string(opts, "diff_directory", (root / "diff").string().c_str(), 0);
		// The captures are in place before a machine exists, so they hold all that its start
		// prints. A new SetUp begins with empty texts.
		errors = std::make_unique<channel_capture>(OUTPUT_CHANNEL_ERROR);
		warnings = std::make_unique<channel_capture>(OUTPUT_CHANNEL_WARNING);
	}
	void TearDown() override
	{
		// Undone in the reverse order of use: the machine goes while its options and output
		// channels are still there, and the captures go before the options.
		tm.reset();
		machine = nullptr;
		warnings.reset();
		errors.reset();
		options.reset();
		// Archives kept in the cache would otherwise outlive the directory they came from and
		// could reach into the next round.
		zip_file_purge_cache();
		// The working directory is inside the scratch directory, so the process steps out before
		// that is given up.
		fs::current_path(oldcwd);
		scratch.reset();
	}
	const std::string &captured_error() const { return errors->text(); }
	const std::string &captured_warning() const { return warnings->text(); }

	// Loads the table as system name (parent as given).
	void start(const rom_entry *table, const char *name = "romsys", const char *parent = "0")
	{
		// The old machine was built on the address of the driver member, so it has to go before
		// the driver is overwritten.
		tm.reset();
		driver = game_driver{ __FILE__, parent, name, "ROM test", "2024", "Test", rom_config, nullptr, nullptr,
		                      table, nullptr, 0 };
		tm = std::make_unique<test_machine>(&driver);
		// Set before romload_start, which may throw. A test that catches the error can then still
		// ask this machine about its regions.
		machine = *tm;
		romload_start(machine);
	}
	// The start ends with the required-files error.
	void expect_missing_files(const rom_entry *table)
	{
		// Checks only the general error that ends the start. The names of the files go to the
		// error channel, and the caller compares those afterwards.
		try
		{
			start(table);
			FAIL() << "no error raised";
		}
		catch (emu_fatalerror &e)
		{
			EXPECT_STREQ(e.text(), "ERROR: required files are missing, the system cannot be run.");
			EXPECT_EQ(e.exit_code(), 2);
		}
	}

	std::string region(const char *tag)
	{
		// The size is passed along so that zero bytes inside the region are kept. A region that
		// does not exist gives an empty string.
		const uint8_t *base = memory_region_base(machine, tag);
		return base != nullptr ? std::string(reinterpret_cast<const char *>(base), memory_region_size(machine, tag))
		                       : std::string();
	}
	// The directory is that of the default system name of start(), so a test that starts another
	// name has to supply its files some other way.
	void rom(const char *name, const std::string &data) { write_file(root / "roms" / "romsys" / name, data); }
};

// A small image written through the compressor, so that it carries its
// checksums (a difference image needs them from its parent).
bool make_chd(const fs::path &path)
{
	// 4096 bytes in hunks of 512 make eight hunks, which is the count the loop below has to write
	// before the compression is finished.
	if (chd_create(path.c_str(), 4096, 512, CHDCOMPRESSION_ZLIB, nullptr) != CHDERR_NONE)
		return false;
	chd_file *chd = nullptr;
	if (chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd) != CHDERR_NONE)
		return false;
	bool ok = chd_compress_begin(chd) == CHDERR_NONE;
	uint8_t hunk[512];
	for (int i = 0; ok && i < 8; i++)
	{
		// Each hunk gets its own byte value, 0x00, 0x11 and so on up to 0x77. Two images made here
		// therefore have the same contents, and the disk test uses one checksum for both.
		std::memset(hunk, i * 17, sizeof(hunk));
		ok = chd_compress_hunk(chd, hunk, nullptr) == CHDERR_NONE;
	}
	// Skipped after an earlier failure, but the file is closed either way, so a failed image
	// leaves no handle open.
	ok = ok && chd_compress_finish(chd, 0) == CHDERR_NONE;
	chd_close(chd);
	return ok;
}

// Eight different bytes, none of them zero or 0xaa, so a misplaced byte shows up against either
// region fill. A zero would also cut the literal short.
const std::string seq = "\x01\x02\x03\x04\x05\x06\x07\x08";

} // namespace

// Eight file bytes go into a 16-byte region. With a skip of 1, byte n lands at 2n, the last at 14.
// Groups of 2 with a skip of 2 start at 0, 4, 8 and 12. Reversing swaps within a group, so a group
// of one stays as it is. A 4-bit load keeps the other half of the target: 0x01 over 0xaa gives
// 0x1a when shifted by 4 and 0xa1 when not.
TEST_F(romload_test, data_layouts)
{
	// clang-format off
	struct { const char *what; uint32_t offset; uint32_t flags; std::string expect; } cases[] = {
		{ "plain", 2, 0, "\xaa\xaa\x01\x02\x03\x04\x05\x06\x07\x08\xaa\xaa\xaa\xaa\xaa\xaa" },
		{ "every other byte", 0, ROM_SKIP(1), "\x01\xaa\x02\xaa\x03\xaa\x04\xaa\x05\xaa\x06\xaa\x07\xaa\x08\xaa" },
		{ "pairs, skip 2", 0, ROM_GROUPSIZE(2) | ROM_SKIP(2),
		  std::string("\x01\x02\xaa\xaa\x03\x04\xaa\xaa\x05\x06\xaa\xaa\x07\x08\xaa\xaa", 16) },
		{ "reversed pairs", 0, ROM_GROUPSIZE(2) | ROM_REVERSE,
		  "\x02\x01\x04\x03\x06\x05\x08\x07\xaa\xaa\xaa\xaa\xaa\xaa\xaa\xaa" },
		{ "reverse with group 1", 0, ROM_REVERSE, "\x01\x02\x03\x04\x05\x06\x07\x08\xaa\xaa\xaa\xaa\xaa\xaa\xaa\xaa" },
		{ "high nibbles", 0, ROM_BITWIDTH(4) | ROM_BITSHIFT(4),
		  "\x1a\x2a\x3a\x4a\x5a\x6a\x7a\x8a\xaa\xaa\xaa\xaa\xaa\xaa\xaa\xaa" },
		{ "low nibbles", 0, ROM_BITWIDTH(4), "\xa1\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xaa\xaa\xaa\xaa\xaa\xaa\xaa\xaa" },
	};
	// clang-format on
	rom("d.bin", seq);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		rom_table t;
		// The 0xaa fill makes the bytes that the load must leave alone visible in the result.
		start(t.region("r", 16, ROMREGION_ERASE | ROMREGION_ERASEVAL(0xaa))
		        .load("d.bin", c.offset, 8, hash_of(seq), c.flags).end());
		EXPECT_EQ(region("r"), c.expect);
		// The same hash fits all the layouts, because it covers the bytes of the file and not
		// their arrangement in the region.
		EXPECT_EQ(captured_warning(), "");
		TearDown();
		machine = nullptr;
		SetUp();
		// SetUp has moved to a new, empty directory, so the file has to be written again for the
		// next round.
		rom("d.bin", seq);
	}
}

// The file position runs through the entries: the load takes bytes 1 to 4, the continue puts 5 and
// 6 at offset 8, and the ignore passes over 7 and 8. The reload starts again at the first byte and
// fills 16 to 19. For a fill the hash slot holds the byte value, and for a copy the source offset.
TEST_F(romload_test, region_clearing_fill_copy_continue_reload_ignore)
{
	rom("c.bin", seq);
	rom_table t;
	t.region("z", 8)
	 .region("f", 4, ROMREGION_ERASEFF)
	 .region("r", 32)
	 .load("c.bin", 0, 4, hash_of(seq))
	 .raw({ nullptr, nullptr, 8, 2, ROMTYPE_CONTINUE | ROM_INHERITFLAGS })
	 .raw({ nullptr, nullptr, 0, 2, ROMTYPE_IGNORE | ROM_INHERITFLAGS })
	 .raw({ nullptr, nullptr, 16, 4, ROMTYPE_RELOAD | ROM_INHERITFLAGS })
	 .raw({ nullptr, reinterpret_cast<const char *>(uintptr_t(0x5a)), 24, 4, ROMTYPE_FILL })
	 .raw({ "r", reinterpret_cast<const char *>(uintptr_t(1)), 28, 4, ROMTYPE_COPY });
	start(t.end());

	// A region without an erase flag starts out as zeros, which is also what the gaps in "r" rely
	// on below.
	EXPECT_EQ(region("z"), std::string(8, '\0'));
	EXPECT_EQ(region("f"), std::string(4, '\xff'));
	const std::string z2(2, '\0'), z4(4, '\0'), z6(6, '\0');
	// The copy reads four bytes from offset 1. The last of them is offset 4, a gap between the
	// load and the continue, hence the closing zero.
	EXPECT_EQ(region("r"), "\x01\x02\x03\x04" + z4 + "\x05\x06" + z6 + "\x01\x02\x03\x04" + z4 +
	                       "\x5a\x5a\x5a\x5a" + "\x02\x03\x04" + std::string(1, '\0'));
	EXPECT_EQ(captured_warning(), "");   // 4 + 2 + 2 bytes: the length matches
	EXPECT_EQ(romload_warning_count(machine), 0);
}

TEST_F(romload_test, inversion_and_big_endian_words)
{
	rom("w.bin", "\x01\x02\x03\x04");
	rom_table t;
	start(t.region("w", 4, ROMREGION_16BIT | ROMREGION_BE | ROMREGION_INVERT)
	        .load("w.bin", 0, 4, hash_of("\x01\x02\x03\x04")).end());
	// Inverting 01 02 03 04 gives fe fd fc fb, and swapping each pair gives fd fe fb fc. The
	// expected bytes are those of a little-endian host.
	EXPECT_EQ(region("w"), "\xfd\xfe\xfb\xfc");
}

// Big-endian regions of each width are swapped word by word into host order;
// a tail shorter than a word stays; little-endian regions stay as loaded.
TEST_F(romload_test, big_endian_words_of_each_width)
{
	// Eleven bytes leave a tail at each width: one byte after five 16-bit words, three after two
	// 32-bit words and three after one 64-bit word.
	const std::string data = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b";
	struct
	{
		uint32_t    flags;
		std::string expect;
	} const cases[] = {
		{ ROMREGION_16BIT | ROMREGION_BE, "\x02\x01\x04\x03\x06\x05\x08\x07\x0a\x09\x0b" },
		{ ROMREGION_32BIT | ROMREGION_BE, "\x04\x03\x02\x01\x08\x07\x06\x05\x09\x0a\x0b" },
		{ ROMREGION_64BIT | ROMREGION_BE, "\x08\x07\x06\x05\x04\x03\x02\x01\x09\x0a\x0b" },
		{ ROMREGION_32BIT | ROMREGION_LE, data },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.flags);
		rom("w.bin", data);
		rom_table t;
		start(t.region("w", 11, c.flags).load("w.bin", 0, 11, hash_of(data)).end());
		EXPECT_EQ(region("w"), c.expect);
		TearDown();
		machine = nullptr;
		SetUp();
	}
}

// Offset 0 of the region belongs to "en" and offset 1 to "de", so the byte that is not zero tells
// which BIOS was taken. A number counts the entries from 0, while ROM_BIOS counts from 1: request
// "0" picks ROM_BIOS(1). An unknown name warns and falls back to the default entry.
TEST_F(romload_test, bios_choice)
{
	// clang-format off
	struct { const char *request; const char *expect; const char *warning; } cases[] = {
		{ "", "\0D", "" },
		{ "default", "\0D", "" },
		{ "0", "E\0", "" },
		{ "de", "\0D", "" },
		{ "en", "E\0", "" },
		{ "xx", "\0D", "xx: invalid bios\nWARNING: the system might not run correctly.\n" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.request);
		rom("en.bin", "E");
		rom("de.bin", "D");
		// Set in each round because SetUp has built a new option set.
		options_set_string(opts, "bios", c.request, 0);
		rom_table t;
		t.raw({ "en", "English", 0, 0, ROMTYPE_SYSTEM_BIOS | ROM_BIOS(1) })
		 .raw({ "de", "German", 0, 0, ROMTYPE_SYSTEM_BIOS | ROM_BIOS(2) })
		 .raw({ "de", nullptr, 0, 0, ROMTYPE_DEFAULT_BIOS })
		 .region("b", 2)
		 .load("en.bin", 0, 1, hash_of("E"), ROM_BIOS(1))
		 .load("de.bin", 1, 1, hash_of("D"), ROM_BIOS(2));
		start(t.end());
		// The expected texts contain a zero byte, so the length is given instead of being taken
		// from the terminator.
		EXPECT_EQ(region("b"), std::string(c.expect, 2));
		EXPECT_EQ(captured_warning(), c.warning);
		TearDown();
		machine = nullptr;
		SetUp();
	}
}

// The archive of "child" holds only own.bin. The other file comes from the parent's archive, where
// no entry is called parent.bin, so only its CRC can lead to it.
TEST_F(romload_test, parent_archive_and_crc_lookup)
{
	// "othersys" is a system of this program's driver list.
	ASSERT_TRUE(make_zip(root / "roms" / "othersys.zip", { { "stored-under-another-name.bin", "PARENT" } }));
	ASSERT_TRUE(make_zip(root / "roms" / "child.zip", { { "own.bin", "CHILD" } }));
	rom_table t;
	t.region("p", 11)
	 .load("parent.bin", 0, 6, hash_of("PARENT"))
	 .load("own.bin", 6, 5, hash_of("CHILD"));
	start(t.end(), "child", "othersys");
	EXPECT_EQ(region("p"), "PARENTCHILD");
	// Finding a file under another name is not reported.
	EXPECT_EQ(captured_warning(), "");
}

TEST_F(romload_test, length_and_checksum_reports)
{
	// The hash given for this file covers all five bytes, so only the length is reported, and four
	// bytes reach the region.
	rom("long.bin", "12345");
	rom("crc.bin", "abcd");
	rom("bad.bin", "abcd");
	rom("short.bin", "abcd");
	rom("nd.bin", "abcd");
	rom_table t;
	t.region("r", 32)
	 .load("long.bin", 0, 4, hash_of("12345"))
	 .load("crc.bin", 4, 4, "c:12345678#")
	 .load("bad.bin", 8, 4, hash_of("abcd") + BAD_DUMP)
	 .load("short.bin", 12, 4, "c:1234#")
	 .load("nd.bin", 16, 4, NO_DUMP);
	start(t.end());

	// Drops the leading "c:" and takes the eight digits. Two files share this text because they
	// have the same contents.
	const std::string actual = hash_of("abcd").substr(2, 8);
	EXPECT_EQ(captured_warning(),
	          "long.bin WRONG LENGTH (expected: 00000004 found: 00000005)\n"
	          "crc.bin WRONG CHECKSUMS:\n"
	          "    EXPECTED: CRC(12345678)\n"
	          "       FOUND: CRC(" + actual + ")\n"
	          "bad.bin ROM NEEDS REDUMP\n"
	          "short.bin WRONG CHECKSUMS:\n"
	          "    EXPECTED: CRC(00000000)\n"
	          "       FOUND: CRC(" + actual + ")\n"
	          "\tInvalid crc checksum treated as 0 (check leading zeros)\n"
	          "nd.bin NO GOOD DUMP KNOWN\n"
	          "WARNING: the system might not run correctly.\n");
	// This is not a count of files: five files give six warnings here.
	EXPECT_EQ(romload_warning_count(machine), 6);
	EXPECT_EQ(region("r").substr(0, 8), "1234abcd");   // still loaded
}

TEST_F(romload_test, missing_files)
{
	{
		// optional files and an alternative the run does not select may be
		// absent: the optional ones said in one line, not as a warning, their
		// space left as the region's fill
		rom("de.bin", "D");
		rom_table t;
		t.raw({ "en", "English", 0, 0, ROMTYPE_SYSTEM_BIOS | ROM_BIOS(1) })
		 .raw({ "de", "German", 0, 0, ROMTYPE_SYSTEM_BIOS | ROM_BIOS(2) })
		 .raw({ "de", nullptr, 0, 0, ROMTYPE_DEFAULT_BIOS })
		 .region("r", 16)
		 .load("opt.bin", 0, 8, hash_of("x"), ROM_OPTIONAL)
		 .load("en.bin", 8, 1, hash_of("E"), ROM_BIOS(1))
		 .load("de.bin", 9, 1, hash_of("D"), ROM_BIOS(2))
		 .region("ff", 4, ROMREGION_ERASEFF)
		 .load("opt2.bin", 0, 4, NO_DUMP, ROM_OPTIONAL);
		start(t.end());
		// The line goes out on the warning channel but is not counted, and the closing line about
		// the system not running correctly is absent. The BIOS file that was not chosen is not
		// mentioned at all.
		EXPECT_EQ(captured_warning(), "OPTIONAL opt.bin, opt2.bin NOT FOUND\n");
		EXPECT_EQ(captured_error(), "");
		EXPECT_EQ(romload_warning_count(machine), 0);
		EXPECT_EQ(region("r").substr(0, 8), std::string(8, '\0'));
		EXPECT_EQ(region("ff"), std::string(4, '\xff'));
		// Offset 9 belongs to the default BIOS file, which shows that the absent files before it
		// did not stop the loading.
		EXPECT_EQ(region("r")[9], 'D');
		EXPECT_TRUE(romload_optional_absent(machine, "opt2.bin"));
		EXPECT_FALSE(romload_optional_absent(machine, "de.bin"));
		// a medium that needs the optional file stops the start then
		try
		{
			romload_require_optional(machine, "opt.bin", "the test cartridge");
			FAIL() << "no error raised";
		}
		catch (emu_fatalerror &e)
		{
			EXPECT_EQ(e.exit_code(), 2);
		}
		// Within a search path the directory named after the system comes first and the archive
		// second, and the list follows that order.
		EXPECT_EQ(captured_error(), "opt.bin NOT FOUND (needed by the test cartridge)\nSearched: " +
		                                (root / "roms").string() + "/romsys/, " + (root / "roms").string() +
		                                "/romsys.zip\n");
		// A file that was loaded satisfies the request, so the call returns instead of throwing.
		EXPECT_TRUE(romload_require_optional(machine, "de.bin", "the test cartridge"));
	}
	TearDown();
	machine = nullptr;
	SetUp();

	// a missing file without a known dump is needed like any other: alone,
	// it stops the start
	{
		rom_table t;
		t.region("r", 8).load("nd.bin", 0, 8, NO_DUMP);
		expect_missing_files(t.end());
		EXPECT_EQ(captured_error(), "nd.bin NOT FOUND (NO GOOD DUMP KNOWN)\nSearched: " + (root / "roms").string() +
		                                "/romsys/, " + (root / "roms").string() + "/romsys.zip\n");
		EXPECT_EQ(captured_warning(), "");
	}
	TearDown();
	machine = nullptr;
	SetUp();

	// with a file of known checksums missing too, both are listed; the
	// places searched follow the list, once
	const std::string roms = (root / "roms").string(), more = (root / "more").string();
	// Two paths, of which "more" is never created. It is still listed among the places searched.
	options_set_string(opts, "rompath", (roms + ";" + more).c_str(), 0);
	rom_table t;
	t.region("r", 16).load("gone.bin", 0, 8, hash_of("x")).load("nd.bin", 8, 8, NO_DUMP);
	expect_missing_files(t.end());
	EXPECT_EQ(captured_error(), "gone.bin NOT FOUND\nnd.bin NOT FOUND (NO GOOD DUMP KNOWN)\nSearched: " + roms +
	                                "/romsys/, " + roms + "/romsys.zip, " + more + "/romsys/, " + more + "/romsys.zip\n");
	// The failed start leaves no region behind. The machine can still be asked, since start()
	// stored it before loading.
	EXPECT_EQ(memory_region_base(machine, "r"), nullptr);
}

// Region "r" has 16 bytes, so four bytes at offset 14 would end at 18. Nine bytes with a skip of 1
// put the last one at offset 16, just past the end, where eight would fit. A length of 3 does not
// divide into pairs.
TEST_F(romload_test, definition_errors)
{
	const char *const prefix = "Error in RomModule definition: ";
	// clang-format off
	struct { const char *what; std::vector<rom_entry> entries; const char *text; } cases[] = {
		{ "reload first", { { nullptr, nullptr, 0, 4, ROMTYPE_RELOAD | ROM_INHERITFLAGS } },
		  "ROM_RELOAD not preceded by ROM_LOAD\n" },
		{ "continue first", { { nullptr, nullptr, 0, 4, ROMTYPE_CONTINUE | ROM_INHERITFLAGS } },
		  "ROM_CONTINUE not preceded by ROM_LOAD\n" },
		{ "ignore first", { { nullptr, nullptr, 0, 4, ROMTYPE_IGNORE | ROM_INHERITFLAGS } },
		  "ROM_IGNORE not preceded by ROM_LOAD\n" },
		{ "fill past the end", { { nullptr, nullptr, 14, 4, ROMTYPE_FILL } }, "FILL out of memory region space\n" },
		{ "empty fill", { { nullptr, nullptr, 0, 0, ROMTYPE_FILL } }, "FILL has an invalid length\n" },
		{ "copy past the end", { { "r", nullptr, 14, 4, ROMTYPE_COPY } },
		  "COPY out of target memory region space\n" },
		{ "empty copy", { { "r", nullptr, 0, 0, ROMTYPE_COPY } }, "COPY has an invalid length\n" },
		{ "copy from a later region", { { "later", nullptr, 0, 4, ROMTYPE_COPY } },
		  "COPY from an invalid region\n" },
		{ "copy past the source", { { "r", reinterpret_cast<const char *>(uintptr_t(14)), 0, 4, ROMTYPE_COPY } },
		  "COPY out of source memory region space\n" },
		{ "load past the end", { { "d.bin", "", 0, 9, ROMTYPE_LOAD | ROM_SKIP(1) } },
		  "d.bin out of memory region space\n" },
		{ "odd length for pairs", { { "d.bin", "", 0, 3, ROMTYPE_LOAD | ROM_GROUPSIZE(2) } },
		  "d.bin length not an even multiple of group size\n" },
		{ "empty load", { { "d.bin", "", 0, 0, ROMTYPE_LOAD } }, "d.bin has an invalid length\n" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		rom("d.bin", seq);
		rom_table t;
		t.region("r", 8 + 8);
		for (const rom_entry &e : c.entries)
			t.raw(e);
		// Declared after the entries under test, so it does not exist yet when the copy from it is
		// processed.
		t.region("later", 4);
		try
		{
			start(t.end());
			// Records the failure without leaving the function, unlike FAIL(), so the remaining
			// cases still run and the fixture is rebuilt.
			ADD_FAILURE() << "no error raised";
		}
		catch (emu_fatalerror &e)
		{
			EXPECT_EQ(std::string(e.text()), std::string(prefix) + c.text);
			// A definition error carries exit code 0, while missing files end with 2.
			EXPECT_EQ(e.exit_code(), 0);
		}
		TearDown();
		machine = nullptr;
		SetUp();
	}
}

TEST_F(romload_test, disk_regions)
{
	// "romsys\hd.chd" relative to the working directory.
	fs::create_directories(root / "romsys");
	ASSERT_TRUE(make_chd(root / "romsys" / "hd.chd"));
	ASSERT_TRUE(make_chd(root / "romsys" / "ro.chd"));
	write_file(root / "romsys" / "bad.chd", "not an image at all");

	// The expected hash is read from the image's own header instead of being written out here. The
	// handle is closed before the machine opens the same file.
	chd_file *probe = nullptr;
	ASSERT_EQ(chd_open((root / "romsys" / "hd.chd").c_str(), CHD_OPEN_READ, nullptr, &probe), CHDERR_NONE);
	hash_data_string sha;
	hash_data_reset(sha);
	hash_data_put_bytes(sha, HASHFN_SHA1, chd_get_header(probe)->sha1);
	chd_close(probe);

	{
		rom_table t;
		t.region("disks", 1, ROMREGION_DATATYPEDISK)
		 .load("hd", 0, 0, sha)
		 .region("rodisk", 1, ROMREGION_DATATYPEDISK)
		 .load("ro", 0, 0, std::string(sha) + BAD_DUMP, DISK_READONLY)
		 .region("optional", 1, ROMREGION_DATATYPEDISK)
		 .load("bad", 0, 0, "s:" + std::string(40, '1') + "#", ROM_OPTIONAL);
		// The exception text is general, so the captured error output is added to the failure to
		// show which disk was the cause.
		try
		{
			start(t.end());
		}
		catch (emu_fatalerror &e)
		{
			FAIL() << e.text() << "\n" << captured_error();
		}
		EXPECT_NE(romload_find_chd(machine, "disks"), nullptr);
		EXPECT_NE(romload_find_chd(machine, "rodisk"), nullptr);
		// The file is there but is not an image. As the entry is optional, the start goes on
		// without a disk for this region and only a warning is given.
		EXPECT_EQ(romload_find_chd(machine, "optional"), nullptr);
		EXPECT_EQ(romload_find_chd(machine, "none"), nullptr);
		// A writable disk gets a difference file named after it in diff_directory. The read-only
		// one needs none.
		EXPECT_TRUE(fs::exists(root / "diff" / "hd.dif"));
		EXPECT_FALSE(fs::exists(root / "diff" / "ro.dif"));
		// Searched in parts, because the reason that follows "CHD ERROR: " is not fixed by this
		// test.
		const std::string text = captured_warning();
		EXPECT_NE(text.find("ro.chd CHD NEEDS REDUMP\n"), std::string::npos) << text;
		EXPECT_NE(text.find("bad.chd CHD ERROR: "), std::string::npos) << text;
		EXPECT_EQ(captured_error(), "");
	}
	TearDown();
	machine = nullptr;
	SetUp();

	// A required disk that is missing ends the start.
	rom_table t;
	// The new scratch directory holds no images, so the name cannot be found. The hash is a local
	// copy and outlives the first machine.
	t.region("disks", 1, ROMREGION_DATATYPEDISK).load("gone", 0, 0, sha);
	try
	{
		start(t.end());
		FAIL() << "no error raised";
	}
	catch (emu_fatalerror &e)
	{
		EXPECT_EQ(e.exit_code(), 2);
	}
	// Unlike a missing ROM file, a missing disk is reported without a list of the places searched.
	EXPECT_EQ(captured_error(), "gone.chd NOT FOUND\n");
}
