// The ROM, disk and sample audits, over a ROM path that holds one case of
// each result, and their reports through the front end.
#include "testdrivers.h"
#include "testmachine.h"

#include "emu/audit.h"
#include "emu/clifront.h"
#include "emu/emuopts.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/runloop.h"
#include "lib/util/chd.h"
#include "lib/util/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Gives each test its own temporary working directory, filled with one file for each audit result.
// The tests then audit through summary() or run the whole front end through run_cli, and
// complete_auditsys() repairs the set when a test needs it to pass.
class AuditTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char cwd[4096];
		ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
		// Kept so that TearDown can go back, because the working directory belongs to the whole
		// process and outlives the test.
		oldcwd = cwd;
		ASSERT_TRUE(dir.ok());
		// From here on the relative ROM, sample and disk names resolve inside the temporary
		// directory. The disk image is made in auditsys/ here and not under roms/.
		ASSERT_EQ(chdir(dir.path().c_str()), 0);
		opts = core_options_create(nullptr);
		options_set_string(opts, "rompath", "roms", OPTION_PRIORITY_CMDLINE);
		options_set_string(opts, "samplepath", "samples", OPTION_PRIORITY_CMDLINE);

		// Copies by range and not as a C string, so zero bytes in the pattern are kept.
		auto bytes = [](const std::vector<uint8_t> &data) { return std::string(data.begin(), data.end()); };
		// The argument of testrom_pattern selects the contents. badsum.bin gets pattern 19 where
		// the set expects 17, and short.bin has 128 of its 256 bytes. missing.bin, missnd.bin and
		// shared.bin are left out on purpose.
		dir.write("roms/auditsys/good.bin", bytes(testrom_pattern(11)));
		dir.write("roms/auditsys/redump.bin", bytes(testrom_pattern(13)));
		dir.write("roms/auditsys/nodump.bin", bytes(testrom_pattern(99)));
		dir.write("roms/auditsys/badsum.bin", bytes(testrom_pattern(19)));
		dir.write("roms/auditsys/short.bin", bytes(testrom_pattern(23, 128)));
		dir.write("roms/auditbios/game.bin", bytes(testrom_pattern(43)));
		dir.write("samples/auditsys/here.wav", "RIFF");
		dir.write("samples/auditpar/inset.wav", "RIFF");

		// a disk image whose header records the expected SHA-1
		ASSERT_EQ(mkdir("auditsys", 0777), 0);
		ASSERT_EQ(chd_create("auditsys/good.chd", 4096, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
		chd_file *chd;
		ASSERT_EQ(chd_open("auditsys/good.chd", CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
		// Copied by value, because the pointer belongs to the open file and is not to be used
		// after chd_close.
		chd_header header = *chd_get_header(chd);
		chd_close(chd);
		// The audit goes by the checksum in the header and not by one computed from the data, so a
		// made-up value of repeated 0x11 can stand for a matching disk.
		std::memset(header.sha1, 0x11, sizeof(header.sha1));
		ASSERT_EQ(chd_set_header("auditsys/good.chd", &header), CHDERR_NONE);
	}

	// The files that are missing or wrong above, made right.
	void complete_auditsys()
	{
		auto bytes = [](const std::vector<uint8_t> &data) { return std::string(data.begin(), data.end()); };
		dir.write("roms/auditsys/badsum.bin", bytes(testrom_pattern(17)));
		dir.write("roms/auditsys/short.bin", bytes(testrom_pattern(23)));
		dir.write("roms/auditsys/missing.bin", bytes(testrom_pattern(29)));
		dir.write("roms/auditsys/shared.bin", bytes(testrom_pattern(37)));
		dir.write("roms/auditsys/missnd.bin", bytes(testrom_pattern(31)));
		const std::string good = read_file("auditsys/good.chd");
		std::string gone = good;
		chd_file *chd;
		ASSERT_EQ(chd_open("auditsys/good.chd", CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
		chd_header header = *chd_get_header(chd);
		chd_close(chd);
		// gone.chd starts as a byte copy of good.chd, so the header read from good.chd fits it and
		// only the SHA-1 has to change. The file must exist before chd_set_header can rewrite it.
		dir.write("auditsys/gone.chd", good);
		std::memset(header.sha1, 0x22, sizeof(header.sha1));
		ASSERT_EQ(chd_set_header("auditsys/gone.chd", &header), CHDERR_NONE);
	}

	// Runs before the fixture's members are destroyed, so the process has left the temporary
	// directory by the time dir goes away.
	void TearDown() override
	{
		options_free(opts);
		if (chdir(oldcwd.c_str()) != 0)
			std::perror("chdir");
	}

	// The report of audit_summary and its verdict.
	std::string summary(const game_driver *drv, bool samples, int *verdict)
	{
		audit_record *records;
		// Only CRC32 is asked for in the ROM audit, so the FOUND line of a bad checksum shows a
		// CRC and no SHA1, although both are expected.
		const int count = samples ? audit_sample_set(opts, drv, &records) : audit_rom_set(opts, drv, HASHFN_CRC32, &records);
		// Capturing starts after the audit itself, so the text holds only what audit_summary
		// prints.
		channel_capture out(OUTPUT_CHANNEL_INFO);
		*verdict = audit_summary(drv, count, records, 1);
		// With a count of 0 there are no records to free.
		if (count > 0)
			global_pool_free_object(records);
		return out.text();
	}

	temp_dir     dir;
	std::string  oldcwd;
	options_set *opts = nullptr;
};

// Files are reported in the order of the set, with the disk last, and good.bin and good.chd give
// no line. One wrong or missing required file is enough for the verdict INCORRECT, whatever the
// other lines say.
TEST_F(AuditTest, EveryRomAndDiskResult)
{
	int verdict;
	EXPECT_EQ(summary(&driver_auditsys, false, &verdict),
		"auditsys: redump.bin (256 bytes) - NEEDS REDUMP\n"
		"auditsys: nodump.bin (256 bytes) - NO GOOD DUMP KNOWN\n"
		"auditsys: badsum.bin (256 bytes) - INCORRECT CHECKSUM:\n"
		"EXPECTED: CRC(f3cfb869) SHA1(36d6ee93739b8e0ca21075e545e5c61955d8b6f8)\n"
		"   FOUND: CRC(826d8d17)\n"
		"auditsys: short.bin (256 bytes) - INCORRECT LENGTH: 128 bytes\n"
		"auditsys: missing.bin (256 bytes) - NOT FOUND\n"
		"auditsys: missnd.bin (256 bytes) - NOT FOUND - NO GOOD DUMP KNOWN\n"
		"auditsys: missopt.bin (256 bytes) - NOT FOUND BUT OPTIONAL\n"
		"auditsys: optnd.bin (256 bytes) - NOT FOUND BUT OPTIONAL\n"
		"auditsys: shared.bin (256 bytes) - NOT FOUND (shared with parent)\n"
		"auditsys: gone - NOT FOUND\n");
	EXPECT_EQ(verdict, AUDIT_VERDICT_INCORRECT);

	// game.bin is present, so the set counts as found and its missing BIOS file is reported. With
	// nothing of its own found, the result would be NOT_FOUND and an empty report.
	EXPECT_EQ(summary(&driver_auditbios, false, &verdict), "auditbios: bios.bin (256 bytes) - NOT FOUND (BIOS)\n");
	EXPECT_EQ(verdict, AUDIT_VERDICT_INCORRECT);

	// nothing of a set's own found: no records, not found
	EXPECT_EQ(summary(&driver_auditpar, false, &verdict), "");
	EXPECT_EQ(verdict, AUDIT_VERDICT_NOT_FOUND);
	EXPECT_EQ(summary(&driver_nvramsys, false, &verdict), "");
	EXPECT_EQ(verdict, AUDIT_VERDICT_NOT_FOUND);
}

// Walks through the verdicts by changing files between audits: the repaired set is best available,
// removing one file makes it incorrect, and a clone with all its files is correct.
TEST_F(AuditTest, BestAvailableAndGood)
{
	// found files without a good dump and missing optional ones (one of
	// them without a known dump either): best available
	complete_auditsys();
	int best;
	EXPECT_EQ(summary(&driver_auditsys, false, &best),
		"auditsys: redump.bin (256 bytes) - NEEDS REDUMP\n"
		"auditsys: nodump.bin (256 bytes) - NO GOOD DUMP KNOWN\n"
		"auditsys: missnd.bin (256 bytes) - NO GOOD DUMP KNOWN\n"
		"auditsys: missopt.bin (256 bytes) - NOT FOUND BUT OPTIONAL\n"
		"auditsys: optnd.bin (256 bytes) - NOT FOUND BUT OPTIONAL\n");
	// Missing optional files and files without a known dump lower the verdict to best available,
	// but do not make the set incorrect.
	EXPECT_EQ(best, AUDIT_VERDICT_BEST_AVAILABLE);

	// a missing file without a known dump is still a missing file
	ASSERT_EQ(std::remove("roms/auditsys/missnd.bin"), 0);
	// missnd.bin has no known dump, yet it is required, so losing it turns best available into
	// incorrect.
	EXPECT_NE(summary(&driver_auditsys, false, &best).find("auditsys: missnd.bin (256 bytes) - NOT FOUND - NO GOOD DUMP KNOWN\n"),
	          std::string::npos);
	EXPECT_EQ(best, AUDIT_VERDICT_INCORRECT);

	// only missing optional files and files without a good dump: best available
	const std::vector<uint8_t> par1 = testrom_par1();
	dir.write("roms/parentsys/par1.bin", std::string(par1.begin(), par1.end()));
	// The length is right and only the contents are wrong, which leads to the checksum message and
	// not the length one.
	dir.write("roms/parentsys/par3.bin", std::string(1024, 'x'));
	int verdict;
	const std::string report = summary(&driver_parentsys, false, &verdict);
	EXPECT_NE(report.find("parentsys: par3.bin (1024 bytes) - INCORRECT CHECKSUM:\n"), std::string::npos);
	EXPECT_EQ(verdict, AUDIT_VERDICT_INCORRECT);

	const std::vector<uint8_t> clone1 = testrom_clone1();
	dir.write("roms/clonea/clone1.bin", std::string(clone1.begin(), clone1.end()));
	// The clone's folder holds only clone1.bin. par1.bin is found in the parent's folder, and an
	// empty report means that nothing was missing or wrong.
	EXPECT_EQ(summary(&driver_clonea, false, &verdict), "");
	EXPECT_EQ(verdict, AUDIT_VERDICT_CORRECT);
}

// A set whose own files all lack a known dump still needs the one that is
// not optional: none found is a set not found, as for any set; found, the
// set is best available.
ROM_START(nodumponly)
	ROM_REGION(0x100, "maincpu", 0)
	ROM_LOAD("nd1.bin", 0, 0x100, NO_DUMP)
	ROM_LOAD_OPTIONAL("nd2.bin", 0, 0x100, NO_DUMP)
ROM_END

const game_driver driver_nodumponly = { __FILE__, "0", "nodumponly", "No Dump Only", "2004", "Test",
                                        driver_auditpar.machine_config, nullptr, nullptr, rom_nodumponly, nullptr, 0 };

// The optional nd2.bin is missing in both audits; only the arrival of nd1.bin moves the verdict
// from not found to best available.
TEST_F(AuditTest, SetOfFilesWithoutAKnownDumpNeedsThem)
{
	int verdict;
	EXPECT_EQ(summary(&driver_nodumponly, false, &verdict), "");
	EXPECT_EQ(verdict, AUDIT_VERDICT_NOT_FOUND);

	// 256 zero bytes will do, because without a known dump there is no checksum to compare and
	// only the length can be wrong.
	dir.write("roms/nodumponly/nd1.bin", std::string(0x100, '\0'));
	EXPECT_EQ(summary(&driver_nodumponly, false, &verdict),
		"nodumponly: nd1.bin (256 bytes) - NO GOOD DUMP KNOWN\n"
		"nodumponly: nd2.bin (256 bytes) - NOT FOUND BUT OPTIONAL\n");
	EXPECT_EQ(verdict, AUDIT_VERDICT_BEST_AVAILABLE);
}

// inset.wav lies only in auditpar's folder and is still found, so away.wav is the one line
// reported.
TEST_F(AuditTest, Samples)
{
	// names after "*set" are also looked for in that set
	int verdict;
	EXPECT_EQ(summary(&driver_auditsys, true, &verdict),
		"auditsys: away.wav - NOT FOUND\n");
	EXPECT_EQ(verdict, AUDIT_VERDICT_INCORRECT);
	// No folder under samples/ belongs to parentsys, so this is a set not found and not a bad one.
	EXPECT_EQ(summary(&driver_parentsys, true, &verdict), "");
	EXPECT_EQ(verdict, AUDIT_VERDICT_NOT_FOUND);
}

// The exit code and the standard output of one front-end run. Standard error is captured too, but
// dropped.
struct cli_result
{
	int code;
	std::string out;
};

// Runs cli_main in this process as if it had been started from a shell. args is taken by value, so
// argv can point into strings that are writable and live until the call returns.
cli_result run_cli(std::vector<std::string> args)
{
	// The program name goes in before any pointer is taken, because inserting moves the strings
	// and would leave earlier pointers dangling.
	args.insert(args.begin(), "drux");
	std::vector<char *> argv;
	for (std::string &arg : args)
		argv.push_back(&arg[0]);
	::testing::internal::CaptureStdout();
	::testing::internal::CaptureStderr();
	const int code = cli_main(int(argv.size()), argv.data(), nullptr);
	// Flushed while the capture is still on, so that text waiting in the stdio buffer is part of
	// the result.
	std::fflush(stdout);
	cli_result r = { code, ::testing::internal::GetCapturedStdout() };
	::testing::internal::GetCapturedStderr();
	return r;
}

// The front end reads its own options, so each run passes the path again and does not use the
// fixture's opts. Exit code 0 means that all sets found were good or best available, 2 that one
// was bad, and 5 that no driver matched.
TEST_F(AuditTest, FrontEndVerdictsAndSummaries)
{
	const cli_result roms = run_cli({ "-rompath", "roms", "-verifyroms", "audit*" });
	EXPECT_EQ(roms.code, 2);
	EXPECT_NE(roms.out.find("romset auditsys [auditpar] is bad\n"), std::string::npos) << roms.out;
	EXPECT_NE(roms.out.find("romset auditbios [auditroot] is bad\n"), std::string::npos) << roms.out;
	EXPECT_EQ(roms.out.find("romset auditpar"), std::string::npos) << roms.out;   // not found: not listed
	// The summary line is 28 characters long with its newline. The count is 2 because auditpar
	// matches the pattern but was not found.
	EXPECT_EQ(roms.out.substr(roms.out.size() - 28), "2 romsets found, 0 were OK.\n");

	complete_auditsys();
	const cli_result best = run_cli({ "-rompath", "roms", "-verifyroms", "auditsys" });
	EXPECT_EQ(best.code, 0);
	// Best available counts as OK, both in the total and in the exit code.
	EXPECT_NE(best.out.find("romset auditsys [auditpar] is best available\n1 romsets found, 1 were OK.\n"), std::string::npos)
		<< best.out;
	// a missing file without a known dump makes the set bad
	ASSERT_EQ(std::remove("roms/auditsys/missnd.bin"), 0);
	const cli_result nodump = run_cli({ "-rompath", "roms", "-verifyroms", "auditsys" });
	EXPECT_EQ(nodump.code, 2);
	EXPECT_NE(nodump.out.find("auditsys: missnd.bin (256 bytes) - NOT FOUND - NO GOOD DUMP KNOWN\n"), std::string::npos)
		<< nodump.out;
	// Losing the one file turns the same set from OK to bad, so the total falls to 0 while the set
	// still counts as found.
	EXPECT_NE(nodump.out.find("romset auditsys [auditpar] is bad\n1 romsets found, 0 were OK.\n"), std::string::npos)
		<< nodump.out;
	const cli_result unknown = run_cli({ "-rompath", "roms", "-verifyroms", "zz*" });
	EXPECT_EQ(unknown.code, 5);
	// The whole output must be this line: no summary follows when no driver matches.
	EXPECT_EQ(unknown.out, "romset \"zz*\" not supported!\n");

	// an empty file in the clone's folder is the one the loader opens: the
	// parent's good copy behind it does not make the set good
	const std::vector<uint8_t> par1 = testrom_par1(), clone1 = testrom_clone1();
	dir.write("roms/parentsys/par1.bin", std::string(par1.begin(), par1.end()));
	dir.write("roms/clonea/clone1.bin", std::string(clone1.begin(), clone1.end()));
	dir.write("roms/clonea/par1.bin", "");
	const cli_result empty = run_cli({ "-rompath", "roms", "-verifyroms", "clonea" });
	EXPECT_EQ(empty.code, 2);
	// An empty file is reported as NOT FOUND and not as a wrong length. The short name is padded
	// to eight characters before the colon.
	EXPECT_EQ(empty.out,
		"clonea  : par1.bin (1024 bytes) - NOT FOUND (shared with parent)\n"
		"romset clonea [parentsys] is bad\n"
		"1 romsets found, 0 were OK.\n");
	// With the empty file gone, the search reaches the good copy in the parent's folder and the
	// same command reports the clone as good.
	ASSERT_EQ(std::remove("roms/clonea/par1.bin"), 0);
	const cli_result shared = run_cli({ "-rompath", "roms", "-verifyroms", "clonea" });
	EXPECT_EQ(shared.code, 0);
	EXPECT_EQ(shared.out, "romset clonea [parentsys] is good\n1 romsets found, 1 were OK.\n");

	const cli_result samples = run_cli({ "-samplepath", "samples", "-verifysamples", "auditsys" });
	EXPECT_EQ(samples.code, 2);
	EXPECT_EQ(samples.out, "auditsys: away.wav - NOT FOUND\nsampleset auditsys is bad\n1 samplesets found, 0 were OK.\n");

	// Four bytes are enough for a sample, because this audit looks for the file and does not check
	// its contents.
	dir.write("samples/auditsys/away.wav", "RIFF");
	const cli_result fine = run_cli({ "-samplepath", "samples", "-verifysamples", "auditsys" });
	EXPECT_EQ(fine.code, 0);
	EXPECT_EQ(fine.out, "sampleset auditsys is good\n1 samplesets found, 1 were OK.\n");
}

} // namespace
