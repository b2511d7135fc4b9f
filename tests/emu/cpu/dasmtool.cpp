// dasmtool.cpp - disassembler tests against a reference disassembler.
#include "dasmtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>

// Runs a disassembler over lists of byte cases and compares its text and lengths with the listing
// of an outside tool. Cases are laid out in equal slots of one image, the tool disassembles that
// image, and its listing is parsed into a map from address to text and length; case i is then
// looked up at origin + i * slot. Both texts take one canonical form before the caller's rules
// adjust or excuse a difference. Errors travel in a string that must be empty on entry. Fixed
// expectation tables and random checks use the same runner without a tool.
static std::string hex_bytes(const std::vector<uint8_t> &bytes, size_t count)
{
	std::string out;
	// Room for a blank, two hex digits and the terminator.
	char part[4];
	// Stops at the shorter of the two, so a reported length beyond the case's bytes prints only
	// the bytes that exist.
	for (size_t i = 0; i < count && i < bytes.size(); i++)
	{
		snprintf(part, sizeof(part), i == 0 ? "%02x" : " %02x", bytes[i]);
		out += part;
	}
	return out;
}

dasm_result dasm_run(cpu_disassemble_func dasm, uint32_t pc, const std::vector<uint8_t> &bytes, size_t maxbytes)
{
	return dasm_run(dasm, pc, bytes, bytes, maxbytes);
}

dasm_result dasm_run(cpu_disassemble_func dasm, uint32_t pc, const std::vector<uint8_t> &opcodes,
                     const std::vector<uint8_t> &operands, size_t maxbytes)
{
	// The trailing () zeroes both arrays, so a case shorter than maxbytes is followed by zero
	// bytes; a longer one is cut at maxbytes.
	std::unique_ptr<uint8_t[]> oprom(new uint8_t[maxbytes]());
	std::unique_ptr<uint8_t[]> opram(new uint8_t[maxbytes]());
	memcpy(oprom.get(), opcodes.data(), std::min(opcodes.size(), maxbytes));
	memcpy(opram.get(), operands.data(), std::min(operands.size(), maxbytes));
	char buffer[DASM_BUFFER_SIZE];
	// Filled with a nonzero byte so that a missing terminator shows: strnlen then runs to the end
	// and the text has DASM_BUFFER_SIZE characters, which dasm_expect_well_formed rejects.
	memset(buffer, 0x55, sizeof(buffer));
	uint32_t word = dasm(nullptr, buffer, pc, oprom.get(), opram.get(), 0);
	return { word, std::string(buffer, strnlen(buffer, sizeof(buffer))) };
}

// Takes the first PATH directory with an executable of that name and returns an empty string when
// there is none. Empty PATH entries are passed over.
std::string dasmref_tool(const char *name)
{
	const char *path = getenv("PATH");
	std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
	std::string dir;
	while (std::getline(dirs, dir, ':'))
	{
		std::string candidate = dir + "/" + name;
		if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	return std::string();
}

// Runs the command and appends what it prints to output; false with a
// message in error when it cannot run or fails.
static bool read_command(const std::string &command, std::string &output, std::string &error)
{
	FILE *pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
	{
		error = "cannot run " + command;
		return false;
	}
	char chunk[65536];
	size_t count;
	while ((count = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
		output.append(chunk, count);
	// pclose waits for the command and gives its status; anything but 0 is a failure, even if text
	// was printed. The message quotes the start of that text, which holds the tool's complaints
	// when the command ends in 2>&1.
	if (pclose(pipe) != 0)
		error = command.substr(0, 200) + " failed: " + output.substr(0, 400);
	// Tests the caller's string, so an error left from an earlier call makes a good run report
	// false.
	return error.empty();
}

// Writes image to a temporary file, runs the command with the file's name in
// place of "%s" and returns the lines it printed; empty with a message in
// error on failure.
static std::vector<std::string> output_lines(const std::string &command_format, const std::vector<uint8_t> &image,
                                             std::string &error)
{
	std::vector<std::string> lines;
	// mkstemp replaces the six X in place, so this has to be a writable array.
	char name[] = "/tmp/dasmref-XXXXXX";
	int fd = mkstemp(name);
	if (fd < 0)
	{
		error = "cannot create a temporary file";
		return lines;
	}
	// A short write counts as a failure, as the tool would otherwise read a truncated image.
	bool written = write(fd, image.data(), image.size()) == ssize_t(image.size());
	close(fd);
	if (!written)
	{
		unlink(name);
		error = "cannot write the temporary file";
		return lines;
	}

	// The name replaces the two characters of %s, so this is long enough. The command is itself
	// the format string: a caller that builds it with snprintf writes %%s to leave one %s for this
	// step.
	std::vector<char> command(command_format.size() + sizeof(name) + 1);
	snprintf(command.data(), command.size(), command_format.c_str(), name);
	std::string output;
	bool ran = read_command(command.data(), output, error);
	// read_command has waited for the tool, so the file is no longer needed. It goes before the
	// result is looked at, so a failed run leaves nothing behind either.
	unlink(name);
	if (!ran)
		return lines;
	std::istringstream stream(output);
	std::string text;
	while (std::getline(stream, text))
		lines.push_back(text);
	return lines;
}

std::map<uint32_t, dasmref_line> dasmref_objdump(const std::string &objdump, const char *machine,
                                                 const std::vector<uint8_t> &image, uint32_t origin,
                                                 std::string &error, const char *options)
{
	std::map<uint32_t, dasmref_line> lines;
	char command[512];
	// -D with -b binary treats the raw bytes as code, -z keeps runs of zero bytes that objdump
	// would otherwise shorten to dots, and --adjust-vma makes the printed addresses start at
	// origin, so they equal the pc of each case.
	snprintf(command, sizeof(command), "'%s' -D -z -b binary -m %s %s --adjust-vma=0x%x '%%s' 2>&1", objdump.c_str(),
	         machine, options, origin);

	// "   1a:\tdd cb 05 06 \trlc (ix+5)"; longer byte runs go on in lines without text.
	dasmref_line *last = nullptr;
	for (const std::string &text : output_lines(command, image, error))
	{
		size_t colon = text.find(":\t");
		// Keeps lines with only blanks and hex digits before the colon. Headings have other
		// characters there and are dropped.
		if (colon == std::string::npos || colon == 0 ||
		    text.find_first_not_of(" 0123456789abcdef") < colon)
			continue;
		size_t bytes_end = text.find('\t', colon + 2);
		std::string bytes = text.substr(colon + 2, bytes_end == std::string::npos ? std::string::npos : bytes_end - colon - 2);
		if (bytes.find_first_not_of(" 0123456789abcdef") != std::string::npos)
			continue;
		uint32_t count = 0;
		for (char c : bytes)
			count += c != ' ' ? 1 : 0;
		// Two digits make a byte: "dd cb 05 06 " has 8 digits, so the length is 4.
		count /= 2;
		// A line without a second tab continues the instruction before it and only lengthens it.
		// The pointer to that instruction stays valid while others are added, as std::map does not
		// move its elements.
		if (bytes_end == std::string::npos && last != nullptr)
			last->length += count;
		else if (bytes_end != std::string::npos)
		{
			last = &lines[uint32_t(strtoul(text.c_str(), nullptr, 16))];
			*last = { count, text.substr(bytes_end + 1) };
		}
	}
	// An empty listing becomes an error, so that no comparison runs against nothing.
	if (lines.empty() && error.empty())
		error = "objdump printed no instructions";
	return lines;
}

// Returns the first of the names that is installed and accepts the machine, which is tried out by
// disassembling four zero bytes. Each candidate gets a fresh error string, so the failure of one
// does not count against the next.
std::string dasmref_objdump_for(const char *machine, std::initializer_list<const char *> names)
{
	for (const char *name : names)
	{
		std::string path = dasmref_tool(name);
		if (path.empty())
			continue;
		std::string error;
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
	snprintf(command, sizeof(command), "'%s' -b %d -o 0x%x '%%s' 2>&1", ndisasm.c_str(), bits, origin);

	// "00001000  B80100            mov ax,0x1"; long byte runs go on in lines
	// "         -0000".
	dasmref_line *last = nullptr;
	for (const std::string &text : output_lines(command, image, error))
	{
		size_t bytes_at = text.find_first_not_of(' ');
		if (bytes_at == std::string::npos)
			continue;
		if (text[bytes_at] == '-' && last != nullptr)
		{
			size_t end = text.find_first_not_of("0123456789ABCDEF", bytes_at + 1);
			// Counts the digits after the dash and halves them: "-0000" adds 2 bytes.
			last->length += uint32_t((end == std::string::npos ? text.size() : end) - bytes_at - 1) / 2;
			continue;
		}
		// An instruction line has eight address digits, two blanks and then the bytes from column
		// 10.
		if (bytes_at != 0 || text.size() < 10 || text.compare(8, 2, "  ") != 0)
			continue;
		// The bytes run up to the next blank: B80100 fills columns 10 to 15, so bytes_end is 16
		// and the length is (16 - 10) / 2 = 3.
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

std::map<uint32_t, dasmref_line> dasmref_cstool(const std::string &cstool, const char *mode,
                                                const std::vector<uint8_t> &image, uint32_t origin,
                                                std::string &error)
{
	// The bytes go on the command line in hex: a few thousand at a time.
	std::map<uint32_t, dasmref_line> lines;
	// popen hands the whole command to the shell as one argument, which Linux limits to 128 KB;
	// 16384 bytes make 32768 digits. Cuts fall on multiples of 16384, so a slot size that divides
	// it keeps each case within one run.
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
		// Each run is given the address of its own first byte, so the keys go on where the run
		// before ended.
		snprintf(address, sizeof(address), " %x", uint32_t(origin + at));
		command += address;
		command += " 2>&1";
		std::string output;
		if (!read_command(command, output, error))
			break;

		// "1000  1e ff 2f e1  bx\tlr"
		std::istringstream stream(output);
		std::string text;
		while (std::getline(stream, text))
		{
			size_t address_at = text.find_first_not_of(' ');
			if (address_at == std::string::npos || !isxdigit(static_cast<unsigned char>(text[address_at])))
				continue;
			// A pair of blanks ends the address and again the bytes, while the bytes are parted by
			// single blanks, so searching for pairs finds the column edges.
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
			// Three characters a byte, less the last blank: "1e ff 2f e1" has 11, and (11 + 1) / 3
			// = 4.
			uint32_t length = uint32_t(bytes.size() + 1) / 3;
			lines[uint32_t(strtoul(text.c_str() + address_at, nullptr, 16))] = { length, text.substr(text_at + 2) };
		}
	}
	if (lines.empty() && error.empty())
		error = "cstool printed no instructions";
	return lines;
}

// Brings different spellings of one instruction together: lower case, hex numbers in decimal,
// white space as single blanks. "LD  A, $1F" and "ld a,0x1f" both give "ld a,31".
std::string dasmref_canonical(const std::string &text)
{
	std::string lower;
	for (char c : text)
		lower += char(tolower(static_cast<unsigned char>(c)));

	std::string out;
	for (size_t i = 0; i < lower.size();)
	{
		char c = lower[i];
		bool dollar = c == '$' && i + 1 < lower.size() && isxdigit(static_cast<unsigned char>(lower[i + 1]));
		// The character before must not be a letter or digit, so a 0x inside a longer word is not
		// taken for a number.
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
			// Writes no blank at the start, after a comma or at the end; a blank before a comma
			// stays.
			if (!out.empty() && out.back() != ',' && i < lower.size())
				out += ' ';
		}
		else
		{
			out += c;
			i++;
		}
	}
	if (out.compare(0, 5, "defb ") == 0)
		out.replace(0, 4, "db");
	return out;
}

// Splits only outside brackets: "a,(b,c),d" gives three parts. Empty text gives no parts, but a
// trailing separator gives an empty last one, so dasmref_join with the same separator restores the
// text.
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

// Keeps one blank after the first word and drops all others: "ld a, ( hl )" becomes "ld a,(hl)".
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

// With index_pages the four prefix bytes are left out of the first page and get pages of their
// own, 1786 cases in all. Without it 0xcb is the one prefix, which gives 255 + 256 cases.
std::vector<std::vector<uint8_t>> dasmref_zilog_sweep(const uint8_t (&operands)[3], bool index_pages)
{
	std::vector<std::vector<uint8_t>> cases;
	auto prefixed = [](int op) { return op == 0xcb || op == 0xdd || op == 0xed || op == 0xfd; };
	for (int op = 0; op < 256; op++)
		if (!prefixed(op) || (!index_pages && op != 0xcb))
			cases.push_back({ uint8_t(op), operands[0], operands[1], operands[2] });
	for (int op = 0; op < 256; op++)
		cases.push_back({ 0xcb, uint8_t(op) });
	if (!index_pages)
		return cases;
	for (int op = 0; op < 256; op++)
		cases.push_back({ 0xed, uint8_t(op), operands[0], operands[1], operands[2] });
	for (uint8_t prefix : { 0xdd, 0xfd })
	{
		for (int op = 0; op < 256; op++)
			if (op != 0xcb)
				cases.push_back({ prefix, uint8_t(op), operands[0], operands[1], operands[2] });
		// After dd cb or fd cb the displacement comes before the opcode byte.
		for (int op = 0; op < 256; op++)
			cases.push_back({ prefix, 0xcb, operands[0], uint8_t(op) });
	}
	return cases;
}


std::vector<uint8_t> dasmref_layout(const std::vector<std::vector<uint8_t>> &cases, size_t slot,
                                    const std::vector<uint8_t> &filler)
{
	std::vector<uint8_t> image(cases.size() * slot);
	// The filler starts anew in each slot, so a slot's padding does not depend on its place in the
	// image. The filler must not be empty, as its size is a divisor.
	for (size_t i = 0; i < image.size(); i++)
		image[i] = filler[(i % slot) % filler.size()];
	// A case longer than the slot is cut, so it cannot spill into the next one.
	for (size_t i = 0; i < cases.size(); i++)
		std::copy(cases[i].begin(), cases[i].begin() + std::min(cases[i].size(), slot), image.begin() + i * slot);
	return image;
}

std::vector<std::string> dasmref_compare(cpu_disassemble_func dasm, size_t maxbytes, uint32_t origin, size_t slot,
                                         const std::vector<std::vector<uint8_t>> &cases,
                                         const std::map<uint32_t, dasmref_line> &reference, const dasmref_rules &rules,
                                         std::map<std::string, int> *allowed_counts)
{
	std::vector<std::string> mismatches;
	for (size_t i = 0; i < cases.size(); i++)
	{
		const std::vector<uint8_t> &bytes = cases[i];
		// Cases that the rules mark as different are left out before anything runs, and are not
		// counted.
		if (rules.differs && rules.differs(bytes) != nullptr)
			continue;
		uint32_t pc = uint32_t(origin + i * slot);
		dasm_result ours = dasm_run(dasm, pc, bytes, maxbytes);
		std::string our_text = dasmref_canonical(ours.text);
		if (rules.ours)
			our_text = rules.ours(bytes, our_text);

		auto found = reference.find(pc);
		// No entry means that the tool started no instruction at this address. The length 0 then
		// keeps the case from matching an instruction of one byte or more.
		std::string ref_text = found == reference.end() ? "(no instruction here)" : dasmref_canonical(found->second.text);
		uint32_t ref_length = found == reference.end() ? 0 : found->second.length;
		if (found != reference.end() && rules.reference)
			ref_text = rules.reference(bytes, ref_text, ref_length);

		bool same = rules.matches ? rules.matches(our_text, ref_text) : our_text == ref_text;
		// Equal text is not enough, the lengths must agree too. What still differs is dropped when
		// the allowed rule gives a reason, and that reason is the key it is counted under.
		if (same && ours.length() == ref_length)
			continue;
		if (rules.allowed)
		{
			const char *reason = rules.allowed({ bytes, pc, our_text, ours.length(), ref_text, ref_length });
			if (reason != nullptr)
			{
				if (allowed_counts != nullptr)
					(*allowed_counts)[reason]++;
				continue;
			}
		}
		mismatches.push_back(hex_bytes(bytes, std::max<size_t>(ours.length(), ref_length)) + ": \"" + ours.text +
		                     "\" (" + std::to_string(ours.length()) + ") against \"" +
		                     (found == reference.end() ? std::string() : found->second.text) + "\" (" +
		                     std::to_string(ref_length) + ") [" + our_text + " | " + ref_text + "]");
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
			// The file is opened for appending, so several reports gather in it.
			fprintf(file, "# %s\n", what.c_str());
			for (const std::string &mismatch : mismatches)
				fprintf(file, "%s\n", mismatch.c_str());
			fclose(file);
		}
	std::string list;
	// Lists the first 60; the number in the failure message is the full count.
	for (size_t i = 0; i < mismatches.size() && i < 60; i++)
		list += "\n  " + mismatches[i];
	ADD_FAILURE() << what << ": " << mismatches.size() << " differences" << list;
}

std::vector<std::vector<uint8_t>> dasmref_random_cases(int count, size_t length, uint32_t seed)
{
	// The standard fixes this generator's sequence, so one seed gives the same cases on every
	// host.
	std::mt19937 random(seed);
	std::vector<std::vector<uint8_t>> cases(count, std::vector<uint8_t>(length));
	for (std::vector<uint8_t> &bytes : cases)
		for (uint8_t &byte : bytes)
			byte = uint8_t(random());
	return cases;
}

std::vector<std::string> dasmref_sweep(cpu_disassemble_func dasm, size_t maxbytes, const std::string &objdump,
                                       const char *machine, const std::vector<std::vector<uint8_t>> &cases,
                                       const dasmref_rules &rules, std::string &error)
{
	const uint32_t origin = 0x4000;
	const size_t slot = 8;
	// Zero filler matches the zero bytes that dasm_run puts after a short case, so both sides see
	// the same bytes past its end.
	std::vector<uint8_t> image = dasmref_layout(cases, slot, { 0x00 });
	std::map<uint32_t, dasmref_line> reference = dasmref_objdump(objdump, machine, image, origin, error);
	// An empty result also stands for full agreement, so callers have to look at error first.
	if (!error.empty())
		return std::vector<std::string>();
	return dasmref_compare(dasm, maxbytes, origin, slot, cases, reference, rules);
}

std::string dasmref_zilog_ours(const std::vector<uint8_t> &, const std::string &text)
{
	// "rlc b=(ix+5)" and "bit b=0,(ix+5)"
	size_t blank = text.find(' ');
	// Rewrites only a one-character name right before the equals sign. "rlc b=(ix+5)" becomes "rlc
	// (ix+5),b"; bit loses the name and becomes "bit 0,(ix+5)".
	if (blank == std::string::npos || text.size() < blank + 3 || text[blank + 2] != '=')
		return text;
	std::string mnemonic = text.substr(0, blank);
	std::string operands = text.substr(blank + 3);
	if (mnemonic == "bit")
		return mnemonic + " " + operands;
	return mnemonic + " " + operands + "," + text[blank + 1];
}

std::string dasmref_zilog_reference(const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &length)
{
	// Turns a prefix that the tool lists alone as one data byte into a 2-byte item: for dd 00, "db
	// 221" becomes "db 221,0". A case that starts with such a prefix needs at least two bytes.
	if ((bytes[0] == 0xdd || bytes[0] == 0xfd) && length == 1 && text == "db " + std::to_string(bytes[0]))
	{
		length = 2;
		return text + "," + std::to_string(bytes[1]);
	}
	if (text == "rrd" || text == "rld")
		return text + " (hl)";
	if (text == "in f,(c)")
		return "in 0,(c)";
	if (text.compare(0, 4, "sli ") == 0)
		return "sll " + text.substr(4);
	return text;
}

void dasm_expect_cases(cpu_disassemble_func dasm, size_t maxbytes, const std::vector<dasm_case> &cases)
{
	for (const dasm_case &c : cases)
	{
		// Empty operands mean that opcodes and operands are the same bytes.
		dasm_result result = dasm_run(dasm, c.pc, c.bytes, c.operands.empty() ? c.bytes : c.operands, maxbytes);
		char word[16];
		snprintf(word, sizeof(word), "%08x", result.word);
		EXPECT_EQ(result.text, c.text) << hex_bytes(c.bytes, c.bytes.size());
		EXPECT_EQ(result.word, c.word) << hex_bytes(c.bytes, c.bytes.size()) << " gave " << word;
	}
}

void dasm_expect_well_formed(cpu_disassemble_func dasm, size_t maxbytes, int count)
{
	// The seed is fixed, so a failing round comes back in the next run.
	std::mt19937 random(12345);
	std::vector<uint8_t> opcodes(maxbytes), operands(maxbytes);
	for (int i = 0; i < count; i++)
	{
		for (size_t b = 0; b < maxbytes; b++)
		{
			opcodes[b] = uint8_t(random());
			operands[b] = uint8_t(random());
		}
		uint32_t pc = uint32_t(random());
		dasm_result result = dasm_run(dasm, pc, opcodes, operands, maxbytes);
		SCOPED_TRACE(hex_bytes(opcodes, maxbytes) + " / " + hex_bytes(operands, maxbytes));
		ASSERT_LT(result.text.size(), size_t(DASM_BUFFER_SIZE)) << "not terminated";
		ASSERT_FALSE(result.text.empty());
		ASSERT_GE(result.length(), 1u);
		ASSERT_LE(result.length(), maxbytes);
		ASSERT_EQ(result.word & 0x07ff0000u, 0u);
		ASSERT_EQ(result.word & DASM_OVER_EXTRA, 0u);
		ASSERT_NE(result.word & DASM_FLAG_SUPPORTED, 0u);
		// Either of the two bits may be set, or neither, but not both.
		ASSERT_NE(result.word & (DASM_FLAG_STEP_OVER | DASM_FLAG_STEP_OUT), DASM_FLAG_STEP_OVER | DASM_FLAG_STEP_OUT);
	}
}

void dasmref_expect_matches(cpu_disassemble_func dasm, size_t maxbytes, const char *machine, bool index_pages,
                            const dasmref_rules &rules)
{
	const char *tool = "z80-unknown-coff-objdump";
	std::string objdump = dasmref_tool(tool);
	if (objdump.empty())
	{
		// With CI set a missing tool is a failure, elsewhere the test is skipped. Both macros
		// return from the function.
		if (getenv("CI") != nullptr)
			FAIL() << tool << " is missing (Debian package binutils-z80)";
		GTEST_SKIP() << tool << " is missing: install the Debian package binutils-z80";
	}
	// As a signed displacement 0x05 is +5 and 0xfb is -5, so both signs get compared.
	const uint8_t operand_sets[2][3] = { { 0x05, 0x34, 0x12 }, { 0xfb, 0x80, 0xff } };
	for (const auto &operands : operand_sets)
	{
		std::string error;
		std::vector<std::string> mismatches =
		    dasmref_sweep(dasm, maxbytes, objdump, machine, dasmref_zilog_sweep(operands, index_pages), rules, error);
		// Has to come before the loop: on an error the list is empty and would pass for agreement.
		ASSERT_EQ(error, "");
		for (const std::string &mismatch : mismatches)
			ADD_FAILURE() << mismatch;
	}
}
