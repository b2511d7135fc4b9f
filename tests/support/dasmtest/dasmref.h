// dasmref.h - disassembler tests against a reference disassembler.
//
// The references are Debian's disassemblers, run at test time on a binary
// the test builds: binutils' objdump (binutils-z80 for the Z80 family,
// binutils-multiarch for the 680x0, x86 and ARM, the h8300 and avr
// binutils), ndisasm (nasm), cstool (capstone-tool), da65 (cc65) and the
// d52 package's disassemblers.
#pragma once

#include "dasmtest.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

struct dasmref_line
{
	uint32_t    length;
	std::string text;
};

// The path of the reference tool, or empty when it is not installed.
std::string dasmref_tool(const char *name);

// The path of a reference tool the test needs; when it is missing the test
// fails where the CI variable is set and is skipped otherwise, and the result
// is empty (the caller returns).
std::string dasmref_require(const char *name, const char *package);

// Writes image to a temporary file, runs command with every "%s" replaced by
// its name and returns what it printed. Empty with a message in error when
// the file cannot be written or the command fails.
std::string dasmref_run(const std::string &command, const std::vector<uint8_t> &image, std::string &error);

// Disassembles image, loaded at origin, with "objdump -D -b binary -m machine"
// and the options, and returns its lines by address. Empty with a message in
// error on failure.
std::map<uint32_t, dasmref_line> dasmref_objdump(const std::string &objdump, const char *machine,
                                                 const std::vector<uint8_t> &image, uint32_t origin,
                                                 std::string &error, const char *options = "");

// The first of the named objdumps on the path that disassembles machine;
// empty when none does (binutils-multiarch's "objdump" does them all).
std::string dasmref_objdump_for(const char *machine, std::initializer_list<const char *> names);

// The same with "ndisasm -b bits".
std::map<uint32_t, dasmref_line> dasmref_ndisasm(const std::string &ndisasm, int bits,
                                                 const std::vector<uint8_t> &image, uint32_t origin,
                                                 std::string &error);

// Skips the test, or fails it where the CI variable is set, when the tool
// (path empty) is missing. Use it in the test's body.
#define DASMREF_REQUIRE(path, tool, package)                                                   \
	do                                                                                         \
	{                                                                                          \
		if ((path).empty())                                                                    \
		{                                                                                      \
			if (getenv("CI") != nullptr)                                                       \
				FAIL() << tool << " is missing (Debian package " << package << ")";            \
			GTEST_SKIP() << tool << " is missing: install the Debian package " << package;     \
		}                                                                                      \
	} while (0)

// Whether text begins or ends with the piece.
bool dasmref_starts_with(const std::string &text, const char *prefix);
bool dasmref_ends_with(const std::string &text, const char *suffix);

// A form both sides can be compared in: lower case, "$hex" and "0xhex" as
// decimal, one blank after the mnemonic, none after commas, "defb" as "db".
std::string dasmref_canonical(const std::string &text);

// Pieces of canonical texts: the parts between separators outside any
// brackets ("()", "[]", "{}", "<>"), the parts joined again, and the text
// with one blank after the mnemonic and none elsewhere.
std::vector<std::string> dasmref_split(const std::string &text, char separator);
std::string dasmref_join(const std::vector<std::string> &parts, const char *separator);
std::string dasmref_squeeze(const std::string &text);

// One instruction as both sides give it, in canonical form.
struct dasmref_pair
{
	const std::vector<uint8_t> &bytes;
	uint32_t                    pc;
	const std::string &         ours;
	uint32_t                    our_length;
	const std::string &         reference;
	uint32_t                    reference_length;
};

// How the two sides are brought to one form beyond dasmref_canonical, and
// the instructions where they differ on purpose (differs gives the reason,
// null where they should agree). A reference rule that sets the length to 0
// leaves the length unchecked (the reference's data bytes). In the slot
// comparison, allowed, where given, names the reason of a difference that
// remains after both forms are built, or null for a fault; matches, where
// given, compares the texts in place of equality (for a reference whose text
// reads more than one way).
struct dasmref_rules
{
	std::function<std::string(const std::vector<uint8_t> &bytes, const std::string &text)>                   ours;
	std::function<std::string(const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &length)> reference;
	std::function<const char *(const std::vector<uint8_t> &bytes)>                                           differs;
	std::function<const char *(const dasmref_pair &pair)>                                                    allowed;
	std::function<bool(const std::string &ours, const std::string &reference)>                               matches;
};

// The cases in slots of slot bytes each, the rest of every slot filled with
// copies of filler (an instruction that both sides read alike).
std::vector<uint8_t> dasmref_layout(const std::vector<std::vector<uint8_t>> &cases, size_t slot,
                                    const std::vector<uint8_t> &filler);

// Compares every case of a layout loaded at origin, disassembled by dasm,
// with the reference's lines, and lists each case whose text or length
// differs for no allowed reason. allowed_counts, where given, counts the
// cases let through by each reason.
std::vector<std::string> dasmref_compare(cpu_disassemble_func dasm, size_t maxbytes, uint32_t origin, size_t slot,
                                         const std::vector<std::vector<uint8_t>> &cases,
                                         const std::map<uint32_t, dasmref_line> &reference, const dasmref_rules &rules,
                                         std::map<std::string, int> *allowed_counts = nullptr);

// Fails the test with the first mismatches and their number.
void dasmref_report(const std::string &what, const std::vector<std::string> &mismatches);

// count cases of length random bytes each, from a seeded generator.
std::vector<std::vector<uint8_t>> dasmref_random_cases(int count, size_t length, uint32_t seed);

// A reference disassembler run on a whole image: its lines by address.
struct dasmref_reference
{
	std::function<std::map<uint32_t, dasmref_line>(const std::vector<uint8_t> &image, uint32_t origin,
	                                               std::string &error)>
	         run;
	size_t   slot = 8;         // bytes each case gets
	uint8_t  fill = 0x00;      // what pads a case to its slot
	uint32_t origin = 0x4000;  // address of the first slot
};

// Each case in a slot of its own, both disassemblers, and a list of each case
// whose text or length differs.
std::vector<std::string> dasmref_compare(cpu_disassemble_func dasm, size_t maxbytes, const dasmref_reference &reference,
                                         const std::vector<std::vector<uint8_t>> &cases, const dasmref_rules &rules,
                                         std::string &error);

// Lines of capstone's cstool in the given mode ("m6809", "arm", ...), in its
// skip-data mode (bytes it cannot read become data and it carries on).
std::map<uint32_t, dasmref_line> dasmref_cstool(const std::string &cstool, const char *mode,
                                                const std::vector<uint8_t> &image, uint32_t origin,
                                                std::string &error);

// Lines of cc65's da65 for the cpu ("6502", "65c02", "huc6280", ...), labels
// turned back into "$" addresses.
std::map<uint32_t, dasmref_line> dasmref_da65(const std::string &da65, const char *cpu,
                                              const std::vector<uint8_t> &image, uint32_t origin,
                                              std::string &error);

// Lines of one of the d52 package's disassemblers (d52, d48, dz80), run with
// options on an image at address 0 and read from its output file (extension
// "d52", "d48", "d85", ...); labels and "h" numbers become "$" hex.
std::map<uint32_t, dasmref_line> dasmref_d52(const std::string &tool, const char *options, const char *extension,
                                             const std::vector<uint8_t> &image, std::string &error);

// Adds every case of dasmref_compare as a test failure.
void dasmref_expect_same(cpu_disassemble_func dasm, size_t maxbytes, const dasmref_reference &reference,
                         const std::vector<std::vector<uint8_t>> &cases, const dasmref_rules &rules);

// Disassembles every case in an 8-byte slot of its own, from origin on, with
// both disassemblers and lists each case whose text or length differs.
std::vector<std::string> dasmref_sweep(cpu_disassemble_func dasm, size_t maxbytes, const std::string &objdump,
                                       const char *machine, const std::vector<std::vector<uint8_t>> &cases,
                                       const dasmref_rules &rules, std::string &error);
