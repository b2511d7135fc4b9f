// dasmref.cpp - disassembler tests against a reference disassembler.
#include "dasmref.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <unistd.h>

// Runs outside disassemblers over byte images and checks this program's disassemblers against what
// they print. Cases are laid out at a fixed distance in one image, a tool is run on it through the
// shell, and its listing is parsed into a map from address to length and text. Each case is then
// looked up at its own address, and both texts are put into one spelling before they are compared.
// Failures travel in a caller's error string, which has to be empty at the start because it is
// tested but not cleared along the way.
std::string dasmref_tool(const char *name)
{
	const char *path = getenv("PATH");
	std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
	std::string dir;
	while (std::getline(dirs, dir, ':'))
	{
		std::string candidate = dir + "/" + name;
		// An empty PATH element, which a shell would take as the current directory, is passed
		// over.
		if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	return std::string();
}

// A function of its own because FAIL and GTEST_SKIP return from the function they stand in, which
// must therefore be void. With CI set in the environment a missing tool fails the test; elsewhere
// it skips it.
static void missing_tool(const char *name, const char *package)
{
	if (getenv("CI") != nullptr)
		FAIL() << name << " is missing (Debian package " << package << ")";
	GTEST_SKIP() << name << " is missing: install the Debian package " << package;
}

// The skip or failure ends missing_tool alone, so control comes back here and an empty path is
// returned. The calling test has to check for that and return by itself.
std::string dasmref_require(const char *name, const char *package)
{
	std::string path = dasmref_tool(name);
	if (path.empty())
		missing_tool(name, package);
	return path;
}

// Writes the image to a temporary file, puts the file's name in place of every %s in the command
// and returns what the command prints. A command without %s is run as it stands, which suits tools
// that get their bytes another way. On failure the result is empty and error says why; an error
// already set on entry also empties the result.
std::string dasmref_run(const std::string &command, const std::vector<uint8_t> &image, std::string &error)
{
	char name[] = "/tmp/dasmref-XXXXXX";
	int fd = mkstemp(name);
	if (fd < 0)
	{
		error = "cannot create a temporary file";
		return std::string();
	}
	// A short write counts as a failure, since the tool would otherwise decode a truncated image.
	bool written = write(fd, image.data(), image.size()) == ssize_t(image.size());
	close(fd);
	if (!written)
	{
		unlink(name);
		error = "cannot write the temporary file";
		return std::string();
	}

	std::string line;
	for (size_t i = 0; i < command.size(); i++)
	{
		if (command.compare(i, 2, "%s") == 0)
		{
			line += name;
			i++;
		}
		else
			line += command[i];
	}
	// Error output joins the normal output, so that the message built after a failed run can quote
	// what the tool complained about.
	line += " 2>&1";
	FILE *pipe = popen(line.c_str(), "r");
	std::string output;
	if (pipe != nullptr)
	{
		char chunk[4096];
		size_t count;
		// The pipe is read to its end before pclose waits for the command; a command with much to
		// print could otherwise block on a full pipe.
		while ((count = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
			output.append(chunk, count);
		// A non-zero exit status discards the whole listing, even if part of it was printed; the
		// first 400 characters go into the error.
		if (pclose(pipe) != 0)
			error = "the reference failed: " + output.substr(0, 400);
	}
	else
		error = "cannot run the reference";
	unlink(name);
	return error.empty() ? output : std::string();
}

// Parses GNU objdump's listing of a raw binary. Keys are addresses with origin already added, and
// a long instruction that objdump spreads over several lines ends up as one entry with the summed
// length.
std::map<uint32_t, dasmref_line> dasmref_objdump(const std::string &objdump, const char *machine,
                                                 const std::vector<uint8_t> &image, uint32_t origin,
                                                 std::string &error, const char *options)
{
	std::map<uint32_t, dasmref_line> lines;
	char command[512];
	// The doubled percent sign leaves a plain %s for dasmref_run to fill in. -D is needed because
	// a raw binary has no sections marked as code, and -z because objdump otherwise leaves out
	// runs of zero bytes, whose cases would then have no line.
	snprintf(command, sizeof(command), "'%s' -D -z -b binary -m %s %s --adjust-vma=0x%x '%%s'", objdump.c_str(),
	         machine, options, origin);
	std::string output = dasmref_run(command, image, error);
	if (!error.empty())
		return lines;

	// "   1a:\tdd cb 05 06 \trlc (ix+5)"; longer byte runs go on in lines without text.
	dasmref_line *last = nullptr;
	std::istringstream stream(output);
	std::string text;
	while (std::getline(stream, text))
	{
		size_t colon = text.find(":\t");
		// Headings are dropped here: everything before the colon must be blanks or hex digits. The
		// colon itself is outside that set, so the search stops at it exactly when the part before
		// it is a plain address.
		if (colon == std::string::npos || colon == 0 ||
		    text.find_first_not_of(" 0123456789abcdef") < colon)
			continue;
		// The second tab ends the byte column. A line without one has bytes but no text and
		// continues the instruction before it.
		size_t bytes_end = text.find('\t', colon + 2);
		std::string bytes = text.substr(colon + 2, bytes_end == std::string::npos ? std::string::npos : bytes_end - colon - 2);
		if (bytes.find_first_not_of(" 0123456789abcdef") != std::string::npos)
			continue;
		uint32_t count = 0;
		for (char c : bytes)
			count += c != ' ' ? 1 : 0;
		// Digits are counted rather than groups, so the grouping does not matter: "dd cb 05 06"
		// and "ddcb0506" both have 8 digits and give 4 bytes.
		count /= 2;
		if (bytes_end == std::string::npos && last != nullptr)
			last->length += count;
		else if (bytes_end != std::string::npos)
		{
			// strtoul skips the leading blanks and stops at the colon, so "   1a:" gives 0x1a. The
			// pointer stays valid while more lines are added, because a std::map does not move its
			// elements.
			last = &lines[uint32_t(strtoul(text.c_str(), nullptr, 16))];
			*last = { count, text.substr(bytes_end + 1) };
		}
	}
	if (lines.empty())
		error = "objdump printed no instructions";
	return lines;
}

bool dasmref_starts_with(const std::string &text, const char *prefix)
{
	return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool dasmref_ends_with(const std::string &text, const char *suffix)
{
	size_t length = std::char_traits<char>::length(suffix);
	return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// Brings two disassemblers' spellings together: lower case, hex numbers in decimal, runs of white
// space as one blank and none after a comma or at either end. "LD A, $1F" and "ld a,0x1f" both
// become "ld a,31". Numbers written without a prefix are copied unchanged.
std::string dasmref_canonical(const std::string &text)
{
	std::string lower;
	for (char c : text)
		lower += char(tolower(static_cast<unsigned char>(c)));

	std::string out;
	for (size_t i = 0; i < lower.size();)
	{
		char c = lower[i];
		// A dollar sign counts as a prefix just when a hex digit follows; a lone one is kept as
		// text.
		bool dollar = c == '$' && i + 1 < lower.size() && isxdigit(static_cast<unsigned char>(lower[i + 1]));
		// The 0 must not follow a letter or digit, or the tail of a longer word or number would be
		// read as a prefix.
		bool zerox = c == '0' && i + 2 < lower.size() && lower[i + 1] == 'x' &&
		             isxdigit(static_cast<unsigned char>(lower[i + 2])) &&
		             (i == 0 || !isalnum(static_cast<unsigned char>(lower[i - 1])));
		if (dollar || zerox)
		{
			size_t digits = i + (dollar ? 1 : 2);
			size_t end = digits;
			while (end < lower.size() && isxdigit(static_cast<unsigned char>(lower[end])))
				end++;
			out += std::to_string(strtoul(lower.substr(digits, end - digits).c_str(), nullptr, 16));
			i = end;
		}
		else if (isspace(static_cast<unsigned char>(c)))
		{
			while (i < lower.size() && isspace(static_cast<unsigned char>(lower[i])))
				i++;
			// A blank is written only once something follows it, which drops trailing white space,
			// and not behind a comma, so "a, b" and "a,b" agree.
			if (!out.empty() && out.back() != ',' && i < lower.size())
				out += ' ';
		}
		else
		{
			out += c;
			i++;
		}
	}
	// The two names of the byte directive are made one: "defb 1" becomes "db 1".
	if (out.compare(0, 5, "defb ") == 0)
		out.replace(0, 4, "db");
	return out;
}

// Parses da65's listing, taking address and bytes from the comment column that --comments 4 adds
// and the instruction from the text before it. Labels are turned back into addresses, so that
// operands can be compared as numbers.
std::map<uint32_t, dasmref_line> dasmref_da65(const std::string &da65, const char *cpu,
                                              const std::vector<uint8_t> &image, uint32_t origin,
                                              std::string &error)
{
	std::map<uint32_t, dasmref_line> lines;
	char command[512];
	snprintf(command, sizeof(command), "'%s' --cpu %s --comments 4 --start-addr 0x%x '%%s'", da65.c_str(), cpu, origin);
	std::string output = dasmref_run(command, image, error);
	if (!error.empty())
		return lines;

	// "L2003:  bbr0    $12,L2003              ; 2003 0F 12 FD        ..."
	std::istringstream stream(output);
	std::string text;
	while (std::getline(stream, text))
	{
		size_t semicolon = text.rfind("; ");
		// The semicolon at the start marks a line that is all comment; reading text[0] is fine
		// because the search has just found something in the line.
		if (semicolon == std::string::npos || text[0] == ';')
			continue;
		std::istringstream comment(text.substr(semicolon + 2));
		std::string address, byte;
		comment >> address;
		if (address.empty() || address.find_first_not_of("0123456789ABCDEF") != std::string::npos)
			continue;
		// the bytes end where the column of characters begins, behind two blanks
		std::string rest = text.substr(semicolon + 2 + address.size());
		// The search starts at 1 to pass the blank behind the address. In the sample line the
		// bytes "0F 12 FD" end at the first double blank, which gives a count of 3 and keeps the
		// character column out of it.
		size_t gap = rest.find("  ", 1);
		std::istringstream bytes(rest.substr(0, gap));
		uint32_t count = 0;
		while (bytes >> byte)
			count++;

		std::string code = text.substr(0, semicolon);
		size_t start = code.find_first_not_of(' ');
		// A label in front of the instruction is cut off with its colon, leaving "bbr0
		// $12,L2003" of the sample line.
		if (start != std::string::npos && code[start] == 'L' && code.find(':') != std::string::npos)
			start = code.find_first_not_of(' ', code.find(':') + 1);
		code = start == std::string::npos ? std::string() : code.substr(start);
		while (!code.empty() && code.back() == ' ')
			code.pop_back();
		std::string out;
		for (size_t i = 0; i < code.size(); i++)
		{
			// An L that starts a word and has a hex digit behind it is a generated label. "L2003"
			// becomes "$2003", which dasmref_canonical later turns into 8195, the same as any
			// other spelling of that address.
			bool label = code[i] == 'L' && (i == 0 || !isalnum(static_cast<unsigned char>(code[i - 1]))) &&
			             i + 1 < code.size() && isxdigit(static_cast<unsigned char>(code[i + 1]));
			out += label ? '$' : code[i];
		}
		lines[uint32_t(strtoul(address.c_str(), nullptr, 16))] = { count, out };
	}
	if (lines.empty())
		error = "da65 printed no instructions";
	return lines;
}

// "X1234" and "0ddh" as "$1234" and "$dd".
static std::string post_numbers(const std::string &text)
{
	std::string out;
	for (size_t i = 0; i < text.size();)
	{
		// A number can start only where no letter or digit stands before it, so digits inside a
		// name are not rewritten.
		bool start = i == 0 || !isalnum(static_cast<unsigned char>(text[i - 1]));
		if (start && text[i] == 'X')
		{
			size_t end = i + 1;
			while (end < text.size() && isxdigit(static_cast<unsigned char>(text[end])))
				end++;
			// At least four hex digits and then the end of the word are required, which leaves a
			// bare X or a short name beginning with it alone.
			if (end - i - 1 >= 4 && (end == text.size() || !isalnum(static_cast<unsigned char>(text[end]))))
			{
				out += "$" + text.substr(i + 1, end - i - 1);
				i = end;
				continue;
			}
		}
		if (start && isdigit(static_cast<unsigned char>(text[i])))
		{
			size_t end = i;
			while (end < text.size() && isxdigit(static_cast<unsigned char>(text[end])))
				end++;
			// "26h.0" becomes "$26.0": the h ends the hex run and a dot follows it. A leading zero
			// is kept, so "0ddh" gives "$0dd", which still reads as 221 in dasmref_canonical.
			if (end < text.size() && text[end] == 'h' &&
			    (end + 1 == text.size() || !isalnum(static_cast<unsigned char>(text[end + 1]))))
			{
				out += "$" + text.substr(i, end - i);
				i = end + 1;
				continue;
			}
			// Without the h the whole run is copied at once, so that its later digits are not
			// looked at again as new numbers.
			out += text.substr(i, end - i);
			i = end;
			continue;
		}
		out += text[i++];
	}
	return out;
}

// These tools write their listing to a file named after the input, with the given extension, so
// they are run in a temporary directory of their own and the file is read back. No origin is
// passed; the keys are the addresses the tool prints.
std::map<uint32_t, dasmref_line> dasmref_d52(const std::string &tool, const char *options, const char *extension,
                                             const std::vector<uint8_t> &image, std::string &error)
{
	std::map<uint32_t, dasmref_line> lines;
	char dir[] = "/tmp/dasmref-XXXXXX";
	if (mkdtemp(dir) == nullptr)
	{
		error = "cannot create a temporary directory";
		return lines;
	}
	std::string base = std::string(dir) + "/code";
	FILE *file = fopen((base + ".bin").c_str(), "wb");
	bool written = file != nullptr && fwrite(image.data(), 1, image.size(), file) == image.size();
	// Buffered data may not reach the disk until fclose, so its result decides as well whether the
	// image was written.
	if (file != nullptr && fclose(file) != 0)
		written = false;
	std::string output;
	if (written)
	{
		// The command has no %s, so the image handed to dasmref_run is empty and unused. Both
		// output streams end in /dev/null, because dasmref_run appends its redirection behind this
		// one; an error from here thus reports the failure without the tool's words.
		dasmref_run("cd '" + std::string(dir) + "' && '" + tool + "' " + options + " code.bin >/dev/null", {}, error);
		FILE *result = fopen((base + "." + extension).c_str(), "r");
		if (result != nullptr)
		{
			char chunk[4096];
			size_t count;
			while ((count = fread(chunk, 1, sizeof(chunk), result)) > 0)
				output.append(chunk, count);
			fclose(result);
		}
		else if (error.empty())
			error = "the reference wrote no output";
	}
	else
		error = "cannot write the temporary file";
	unlink((base + ".bin").c_str());
	unlink((base + "." + extension).c_str());
	// The .ctl file may or may not exist, and a failed unlink is ignored. The files have to go
	// first because rmdir removes only an empty directory.
	unlink((base + ".ctl").c_str());
	rmdir(dir);
	if (!error.empty())
		return lines;

	// "\tjbc\t26h.0,X0044\t; 0000   10 30 41   .0A" (d48: "; 0000 - 03 45\t.E")
	std::istringstream stream(output);
	std::string text;
	while (std::getline(stream, text))
	{
		size_t semicolon = text.find(';');
		if (semicolon == std::string::npos || semicolon == 0)
			continue;
		std::istringstream comment(text.substr(semicolon + 1));
		std::string address, byte;
		comment >> address;
		if (address.empty() || address.find_first_not_of("0123456789abcdef") != std::string::npos)
			continue;
		std::string rest = text.substr(semicolon + 1);
		rest = rest.substr(rest.find(address) + address.size());
		// Skipping blanks and dashes together serves both layouts shown above, with and without
		// the dash behind the address.
		size_t first = rest.find_first_not_of(" -");
		size_t gap = first == std::string::npos ? std::string::npos : rest.find_first_of("\t", first);
		size_t blanks = first == std::string::npos ? std::string::npos : rest.find("  ", first);
		// The bytes end at a tab or a double blank, whichever comes first. npos is the largest
		// value, so the minimum picks the one that was found: "10 30 41" counts 3 and "03 45"
		// counts 2.
		gap = std::min(gap, blanks);
		std::istringstream bytes(first == std::string::npos ? std::string() : rest.substr(first, gap - first));
		uint32_t count = 0;
		while (bytes >> byte)
			count++;

		std::string code = text.substr(0, semicolon);
		size_t colon = code.find(':');
		// Only a line that starts in its first column can carry a label; in an indented line a
		// colon belongs to the code and stays.
		if (colon != std::string::npos && code[0] != '\t' && code[0] != ' ')
			code = code.substr(colon + 1);
		for (char &c : code)
			if (c == '\t')
				c = ' ';
		size_t start = code.find_first_not_of(' ');
		code = start == std::string::npos ? std::string() : code.substr(start);
		while (!code.empty() && code.back() == ' ')
			code.pop_back();
		lines[uint32_t(strtoul(address.c_str(), nullptr, 16))] = { count, post_numbers(code) };
	}
	if (lines.empty())
		error = "the reference printed no instructions";
	return lines;
}

// One case against the reference's line at pc: empty when they agree or
// differ for an allowed reason, else the mismatch. run holds the bytes the
// disassembler is given (the case, or its whole slot).
static std::string compare_case(cpu_disassemble_func dasm, size_t maxbytes, uint32_t pc,
                                const std::vector<uint8_t> &bytes, const std::vector<uint8_t> &run,
                                const std::map<uint32_t, dasmref_line> &reference, const dasmref_rules &rules,
                                std::map<std::string, int> *allowed_counts)
{
	dasm_result ours = dasm_run(dasm, pc, run, maxbytes);
	std::string our_text = dasmref_canonical(ours.text);
	// The rule hooks work on canonical text, so they have to expect lower case and decimal
	// numbers.
	if (rules.ours)
		our_text = rules.ours(bytes, our_text);

	auto found = reference.find(pc);
	// There is no line at pc when the reference was still inside an earlier instruction there. The
	// placeholder text and the length 0 then make the case show up as a mismatch unless a rule
	// accepts it.
	std::string ref_text = found == reference.end() ? "(no instruction here)" : dasmref_canonical(found->second.text);
	uint32_t ref_length = found == reference.end() ? 0 : found->second.length;
	if (found != reference.end() && rules.reference)
		ref_text = rules.reference(bytes, ref_text, ref_length);

	bool same = rules.matches ? rules.matches(our_text, ref_text) : our_text == ref_text;
	// A length of 0 for a line that was found means that the length is not to be compared; for a
	// missing line the same 0 does not excuse a difference.
	bool length_same = ours.length() == ref_length || (found != reference.end() && ref_length == 0);
	if (same && length_same)
		return std::string();
	if (rules.allowed)
	{
		// The hook sees canonical texts and both lengths. A null result means the difference is
		// real; any other is the reason, under which the case is counted if the caller wants
		// counts.
		const char *reason = rules.allowed({ bytes, pc, our_text, ours.length(), ref_text, ref_length });
		if (reason != nullptr)
		{
			if (allowed_counts != nullptr)
				(*allowed_counts)[reason]++;
			return std::string();
		}
	}
	// The message gives the bytes up to the longer of the two lengths, both texts as printed, and
	// in brackets the canonical forms that were in fact compared.
	return dasm_hex(run, std::max<size_t>(ours.length(), ref_length)) + ": \"" + ours.text + "\" (" +
	       std::to_string(ours.length()) + ") against \"" +
	       (found == reference.end() ? std::string() : found->second.text) + "\" (" + std::to_string(ref_length) +
	       ") [" + our_text + " | " + ref_text + "]";
}

// Builds the image, runs the reference once over all of it and compares case by case. An empty
// result means agreement only if error is empty too.
std::vector<std::string> dasmref_compare(cpu_disassemble_func dasm, size_t maxbytes, const dasmref_reference &ref,
                                         const std::vector<std::vector<uint8_t>> &cases, const dasmref_rules &rules,
                                         std::string &error)
{
	// Each case starts a slot of ref.slot bytes and the rest of the slot holds ref.fill. Cases are
	// copied whole, so none may be longer than the slot.
	std::vector<uint8_t> image(cases.size() * ref.slot, ref.fill);
	for (size_t i = 0; i < cases.size(); i++)
		std::copy(cases[i].begin(), cases[i].end(), image.begin() + i * ref.slot);

	std::vector<std::string> mismatches;
	std::map<uint32_t, dasmref_line> reference = ref.run(image, ref.origin, error);
	if (!error.empty())
		return mismatches;

	for (size_t i = 0; i < cases.size(); i++)
	{
		// Cases that the rules know to differ are left out before anything is decoded.
		if (rules.differs && rules.differs(cases[i]) != nullptr)
			continue;
		// With origin 0x1000 and a slot of 16, case 3 is looked up at 0x1030.
		uint32_t pc = uint32_t(ref.origin + i * ref.slot);
		// The disassembler gets the filler too, so that an instruction longer than its case reads
		// the same bytes as the reference did.
		std::vector<uint8_t> slot(image.begin() + i * ref.slot, image.begin() + (i + 1) * ref.slot);
		std::string mismatch = compare_case(dasm, maxbytes, pc, cases[i], slot, reference, rules, nullptr);
		if (!mismatch.empty())
			mismatches.push_back(mismatch);
	}
	return mismatches;
}

// Must stay void for ASSERT_EQ, which leaves this function, not the calling test, when the
// reference could not be run.
void dasmref_expect_same(cpu_disassemble_func dasm, size_t maxbytes, const dasmref_reference &reference,
                         const std::vector<std::vector<uint8_t>> &cases, const dasmref_rules &rules)
{
	std::string error;
	std::vector<std::string> mismatches = dasmref_compare(dasm, maxbytes, reference, cases, rules, error);
	ASSERT_EQ(error, "");
	for (const std::string &mismatch : mismatches)
		ADD_FAILURE() << mismatch;
}

std::vector<std::string> dasmref_sweep(cpu_disassemble_func dasm, size_t maxbytes, const std::string &objdump,
                                       const char *machine, const std::vector<std::vector<uint8_t>> &cases,
                                       const dasmref_rules &rules, std::string &error)
{
	// Origin, slot and fill keep the values that dasmref_reference gives them; only the run
	// function is set, and it fails the sweep through message.
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &message) {
		return dasmref_objdump(objdump, machine, image, origin, message);
	};
	return dasmref_compare(dasm, maxbytes, reference, cases, rules, error);
}

std::map<uint32_t, dasmref_line> dasmref_cstool(const std::string &cstool, const char *mode,
                                                const std::vector<uint8_t> &image, uint32_t origin,
                                                std::string &error)
{
	// The bytes go on the command line in hex: a few thousand at a time.
	std::map<uint32_t, dasmref_line> lines;
	// popen hands the whole command to the shell as one argument, whose size Linux limits to 128
	// KB; 16384 bytes make 32768 digits. Each chunk is decoded on its own, so a slot size that
	// divides 16384 keeps every case within one chunk.
	const size_t chunk = 16384;
	for (size_t at = 0; at < image.size() && error.empty(); at += chunk)
	{
		std::string command = "'" + cstool + "' -s " + mode + " ";
		size_t end = std::min(image.size(), at + chunk);
		char digits[4];
		for (size_t i = at; i < end; i++)
		{
			snprintf(digits, sizeof(digits), "%02x", image[i]);
			command += digits;
		}
		char address[16];
		// The chunk's own start address is passed, so the keys run on from one chunk to the next.
		snprintf(address, sizeof(address), " %x", uint32_t(origin + at));
		command += address;
		std::string output = dasmref_run(command, {}, error);
		if (!error.empty())
			break;

		// "1000  1e ff 2f e1  bx\tlr"
		std::istringstream stream(output);
		std::string text;
		while (std::getline(stream, text))
		{
			size_t address_at = text.find_first_not_of(' ');
			if (address_at == std::string::npos || !isxdigit(static_cast<unsigned char>(text[address_at])))
				continue;
			size_t bytes_at = text.find("  ", address_at);
			if (bytes_at == std::string::npos)
				continue;
			bytes_at += 2;
			size_t text_at = text.find("  ", bytes_at);
			if (text_at == std::string::npos)
				continue;
			std::string bytes = text.substr(bytes_at, text_at - bytes_at);
			if (bytes.find_first_not_of(" 0123456789abcdef") != std::string::npos)
				continue;
			// Each byte takes two digits and a blank, except that the last has no blank: "1e ff 2f
			// e1" is 11 characters, and (11 + 1) / 3 gives 4.
			uint32_t length = uint32_t(bytes.size() + 1) / 3;
			lines[uint32_t(strtoul(text.c_str() + address_at, nullptr, 16))] = { length, text.substr(text_at + 2) };
		}
	}
	if (lines.empty() && error.empty())
		error = "cstool printed no instructions";
	return lines;
}

// Returns the first installed objdump in the order of names that can handle the machine, or an
// empty string.
std::string dasmref_objdump_for(const char *machine, std::initializer_list<const char *> names)
{
	for (const char *name : names)
	{
		std::string path = dasmref_tool(name);
		if (path.empty())
			continue;
		std::string error;
		// Being installed is not enough, as an objdump may be built without this machine. Four
		// zero bytes are decoded as a trial, with a fresh error for each name so that one failure
		// does not spoil the next.
		std::map<uint32_t, dasmref_line> lines = dasmref_objdump(path, machine, { 0, 0, 0, 0 }, 0, error);
		if (error.empty())
			return path;
	}
	return std::string();
}

std::map<uint32_t, dasmref_line> dasmref_ndisasm(const std::string &ndisasm, int bits,
                                                 const std::vector<uint8_t> &image, uint32_t origin,
                                                 std::string &error)
{
	std::map<uint32_t, dasmref_line> lines;
	char command[512];
	snprintf(command, sizeof(command), "'%s' -b %d -o 0x%x '%%s'", ndisasm.c_str(), bits, origin);

	// "00001000  B80100            mov ax,0x1"; long byte runs go on in lines
	// "         -0000".
	dasmref_line *last = nullptr;
	// After a failed run the output is empty, so the loop does nothing and the error is kept.
	std::string output = dasmref_run(command, image, error);
	std::istringstream stream(output);
	std::string text;
	while (std::getline(stream, text))
	{
		size_t bytes_at = text.find_first_not_of(' ');
		if (bytes_at == std::string::npos)
			continue;
		// The digits behind the dash extend the instruction before: "-0000" adds 4 / 2 = 2 bytes.
		if (text[bytes_at] == '-' && last != nullptr)
		{
			size_t end = text.find_first_not_of("0123456789ABCDEF", bytes_at + 1);
			last->length += uint32_t((end == std::string::npos ? text.size() : end) - bytes_at - 1) / 2;
			continue;
		}
		// An instruction line has eight address digits, two blanks and then the bytes from column
		// 10. In "B80100" they end at column 16, which gives (16 - 10) / 2 = 3 bytes.
		if (bytes_at != 0 || text.size() < 10 || text.compare(8, 2, "  ") != 0)
			continue;
		size_t bytes_end = text.find(' ', 10);
		if (bytes_end == std::string::npos)
			continue;
		size_t text_at = text.find_first_not_of(' ', bytes_end);
		last = &lines[uint32_t(strtoul(text.substr(0, 8).c_str(), nullptr, 16))];
		*last = { uint32_t(bytes_end - 10) / 2, text_at == std::string::npos ? std::string() : text.substr(text_at) };
	}
	if (lines.empty() && error.empty())
		error = "ndisasm printed no instructions";
	return lines;
}

// Splits at separators outside brackets, with angle brackets counted as such: "a,(b,c),d" gives
// "a", "(b,c)" and "d". An empty text gives no parts, while a separator at the end gives an empty
// last part.
std::vector<std::string> dasmref_split(const std::string &text, char separator)
{
	std::vector<std::string> parts;
	std::string part;
	int depth = 0;
	for (char c : text)
	{
		if (c == '(' || c == '[' || c == '{' || c == '<')
			depth++;
		else if (c == ')' || c == ']' || c == '}' || c == '>')
			depth--;
		if (c == separator && depth == 0)
		{
			parts.push_back(part);
			part.clear();
		}
		else
			part += c;
	}
	if (!part.empty() || !parts.empty())
		parts.push_back(part);
	return parts;
}

std::string dasmref_join(const std::vector<std::string> &parts, const char *separator)
{
	std::string out;
	for (size_t i = 0; i < parts.size(); i++)
		out += (i == 0 ? "" : separator) + parts[i];
	return out;
}

// Keeps one blank, between the first word and the rest, and removes the others: "ld   a, b"
// becomes "ld a,b". Tabs are not treated as blanks.
std::string dasmref_squeeze(const std::string &text)
{
	size_t start = text.find_first_not_of(' ');
	if (start == std::string::npos)
		return std::string();
	size_t blank = text.find(' ', start);
	std::string out = text.substr(start, blank - start);
	if (blank == std::string::npos)
		return out;
	std::string rest;
	for (size_t i = blank + 1; i < text.size(); i++)
		if (text[i] != ' ')
			rest += text[i];
	return rest.empty() ? out : out + " " + rest;
}

std::vector<uint8_t> dasmref_layout(const std::vector<std::vector<uint8_t>> &cases, size_t slot,
                                    const std::vector<uint8_t> &filler)
{
	std::vector<uint8_t> image(cases.size() * slot);
	// The filler starts anew in each slot, so every case is followed by bytes in the same phase:
	// slot 4 with the filler 1, 2, 3 gives 1, 2, 3, 1 in each slot. The filler must not be empty,
	// as its size is a divisor.
	for (size_t i = 0; i < image.size(); i++)
		image[i] = filler[(i % slot) % filler.size()];
	// A case longer than the slot is cut to fit and does not reach into its neighbour.
	for (size_t i = 0; i < cases.size(); i++)
		std::copy(cases[i].begin(), cases[i].begin() + std::min(cases[i].size(), slot), image.begin() + i * slot);
	return image;
}

// Compares against a listing made beforehand, so origin and slot must be those of the image it was
// made from. The disassembler gets the bytes of the case alone, without the filler behind them.
std::vector<std::string> dasmref_compare(cpu_disassemble_func dasm, size_t maxbytes, uint32_t origin, size_t slot,
                                         const std::vector<std::vector<uint8_t>> &cases,
                                         const std::map<uint32_t, dasmref_line> &reference, const dasmref_rules &rules,
                                         std::map<std::string, int> *allowed_counts)
{
	std::vector<std::string> mismatches;
	for (size_t i = 0; i < cases.size(); i++)
	{
		if (rules.differs && rules.differs(cases[i]) != nullptr)
			continue;
		uint32_t pc = uint32_t(origin + i * slot);
		std::string mismatch = compare_case(dasm, maxbytes, pc, cases[i], cases[i], reference, rules, allowed_counts);
		if (!mismatch.empty())
			mismatches.push_back(mismatch);
	}
	return mismatches;
}

void dasmref_report(const std::string &what, const std::vector<std::string> &mismatches)
{
	if (mismatches.empty())
		return;
	// DASMREF_DUMP names a file that receives every difference
	if (const char *dump = getenv("DASMREF_DUMP"))
		if (FILE *file = fopen(dump, "a"))
		{
			fprintf(file, "# %s\n", what.c_str());
			for (const std::string &mismatch : mismatches)
				fprintf(file, "%s\n", mismatch.c_str());
			fclose(file);
		}
	std::string list;
	// The test log gets the first 60 differences at most, while the count in front covers them
	// all; the dump file has the complete list.
	for (size_t i = 0; i < mismatches.size() && i < 60; i++)
		list += "\n  " + mismatches[i];
	ADD_FAILURE() << what << ": " << mismatches.size() << " differences" << list;
}

std::vector<std::vector<uint8_t>> dasmref_random_cases(int count, size_t length, uint32_t seed)
{
	// The standard fixes the output of mt19937 for a given seed, so the same cases come back in
	// every run and with every library. Taking the low byte directly avoids the distributions,
	// whose results may vary between libraries.
	std::mt19937 random(seed);
	std::vector<std::vector<uint8_t>> cases(count, std::vector<uint8_t>(length));
	for (std::vector<uint8_t> &bytes : cases)
		for (uint8_t &byte : bytes)
			byte = uint8_t(random());
	return cases;
}
