// assembler.cpp - the outside assemblers behind asm_assemble.
#include "assembler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Turns source text for a chosen target into a flat image and a table of labels by running outside
// command-line tools. asm_assemble looks up the target's row, checks that its family's tools are
// installed, writes the source into a scratch directory and runs the family's commands there. Each
// family has its own case for the layout of the source file, the commands and the symbol file or
// listing that the labels are read from. The image is read back only after the commands have
// succeeded, and the directory goes when the function returns. A new family needs a case in both
// switches, since the first lists the tools that the second runs.
enum asm_family
{
	FAMILY_PASMO,
	FAMILY_CC65,
	FAMILY_BINUTILS,
	FAMILY_NASM,
	FAMILY_SDAS,
	FAMILY_CRASM,
	FAMILY_DASM,
	FAMILY_AS31,
	FAMILY_SDCC,
	FAMILY_GCC,
	FAMILY_AVRA,
	FAMILY_AVR_GCC
};

// What a field means depends on the family. For CRASM and DASM, options is the processor name
// written into the source, not a command option. For SDAS, ld_options is the linker's program
// name. The prologue reaches the tool only for CC65, BINUTILS, NASM and AVRA; the other cases
// write a source file without it.
struct target_info
{
	asm_family  family;
	const char *tool;       // the assembler, or the binutils prefix ("m68k-linux-gnu-")
	const char *package;
	const char *options;    // the assembler's target options
	const char *prologue;   // lines put before the source
	const char *ld_options = "";   // the linker's, or for C the libraries after the source
};

// The enum value is the index, so the rows must stand in the order of asm_target. The
// static_assert checks only their number: two swapped rows still compile. It also takes ASM_SH4_C
// as the last target, so a target added behind that one has to take its place there. The table is
// static, so the returned reference stays valid.
const target_info &info_of(asm_target target)
{
	// clang-format off
	static const target_info table[] = {
		/* ASM_Z80 */     { FAMILY_PASMO, "pasmo", "pasmo", "", "" },
		/* ASM_6502 */    { FAMILY_CC65, "ca65", "cc65", "--cpu 6502", "" },
		/* ASM_65C02 */   { FAMILY_CC65, "ca65", "cc65", "--cpu 65c02", "" },
		/* ASM_65816 */   { FAMILY_CC65, "ca65", "cc65", "--cpu 65816", "" },
		/* ASM_HUC6280 */ { FAMILY_CC65, "ca65", "cc65", "--cpu huc6280", "" },
		/* ASM_4510 */    { FAMILY_CC65, "ca65", "cc65", "--cpu 4510", "" },
		/* ASM_M68000 */  { FAMILY_BINUTILS, "m68k-linux-gnu-", "binutils-m68k-linux-gnu", "-m68000", "" },
		/* ASM_M68020 */  { FAMILY_BINUTILS, "m68k-linux-gnu-", "binutils-m68k-linux-gnu", "-m68020", "" },
		/* ASM_M68040 */  { FAMILY_BINUTILS, "m68k-linux-gnu-", "binutils-m68k-linux-gnu", "-m68040", "" },
		/* ASM_ARM */     { FAMILY_BINUTILS, "arm-none-eabi-", "binutils-arm-none-eabi", "-march=armv5te", "\t.arm\n" },
		/* ASM_THUMB */   { FAMILY_BINUTILS, "arm-none-eabi-", "binutils-arm-none-eabi", "-march=armv4t", "\t.thumb\n" },
		/* ASM_SH2 */     { FAMILY_BINUTILS, "sh4-linux-gnu-", "binutils-sh4-linux-gnu", "-big --isa=sh2", "", "-EB" },
		/* ASM_SH4 */     { FAMILY_BINUTILS, "sh4-linux-gnu-", "binutils-sh4-linux-gnu", "-little", "" },
		/* ASM_MIPS3 */   { FAMILY_BINUTILS, "mips-linux-gnu-", "binutils-mips-linux-gnu", "-mips3 -EB -mno-pdr", "\t.set noreorder\n" },
		/* ASM_POWERPC */ { FAMILY_BINUTILS, "powerpc-linux-gnu-", "binutils-powerpc-linux-gnu", "-mregnames", "" },
		/* ASM_AVR */     { FAMILY_BINUTILS, "avr-", "binutils-avr", "-mmcu=avr6", "", "-mavr6" },
		/* ASM_H8300H */  { FAMILY_BINUTILS, "h8300-hms-", "binutils-h8300-hms", "", "\t.h8300h\n", "-mh8300h" },
		/* ASM_X86_16 */  { FAMILY_NASM, "nasm", "nasm", "", "bits 16\n" },
		/* ASM_X86_32 */  { FAMILY_NASM, "nasm", "nasm", "", "bits 32\n" },
		/* ASM_X86_64 */  { FAMILY_NASM, "nasm", "nasm", "", "bits 64\n" },
		/* ASM_LR35902 */ { FAMILY_SDAS, "sdasgb", "sdcc", "", "", "sdldgb" },
		/* ASM_6800 */    { FAMILY_CRASM, "crasm", "crasm", "6800", "" },
		/* ASM_6801 */    { FAMILY_CRASM, "crasm", "crasm", "6801", "" },
		/* ASM_HD6303 */  { FAMILY_DASM, "dasm", "dasm", "hd6303", "" },
		/* ASM_MCS51 */   { FAMILY_SDAS, "sdas8051", "sdcc", "", "", "sdld" },
		/* ASM_AS31 */    { FAMILY_AS31, "as31", "as31", "", "" },
		/* ASM_SDCC_MCS51 */ { FAMILY_SDCC, "sdcc", "sdcc", "-mmcs51", "" },
		/* ASM_68705 */   { FAMILY_DASM, "dasm", "dasm", "68705", "" },
		/* ASM_ARM_C */   { FAMILY_GCC, "arm-none-eabi-", "gcc-arm-none-eabi", "-mcpu=arm7tdmi -marm", "", "-lgcc" },
		/* ASM_THUMB_C */ { FAMILY_GCC, "arm-none-eabi-", "gcc-arm-none-eabi", "-mcpu=arm7tdmi -mthumb", "", "-lgcc" },
		/* ASM_ARM9_C */  { FAMILY_GCC, "arm-none-eabi-", "gcc-arm-none-eabi", "-mcpu=arm946e-s -marm -Wl,--use-blx", "", "-lgcc" },
		/* ASM_AVRA */    { FAMILY_AVRA, "avra", "avra", "", ".device ATmega168\n" },
		/* ASM_AVR_C */   { FAMILY_AVR_GCC, "avr-gcc", "gcc-avr avr-libc", "-mmcu=atmega168 -Os", "" },
		/* ASM_ARM26 */   { FAMILY_BINUTILS, "arm-none-eabi-", "binutils-arm-none-eabi", "-mcpu=arm3", "\t.arm\n" },
		/* ASM_M68040_C */ { FAMILY_GCC, "m68k-linux-gnu-", "gcc-m68k-linux-gnu", "-m68040 -fno-pic -Wl,--build-id=none", "", "-lgcc" },
		/* ASM_F8 */      { FAMILY_DASM, "dasm", "dasm", "f8", "" },
		/* ASM_MIPS1 */   { FAMILY_BINUTILS, "mipsel-linux-gnu-", "binutils-mipsel-linux-gnu", "-mips1 -EL -mno-pdr", "\t.set noreorder\n" },
		/* ASM_MIPS1_BE */ { FAMILY_BINUTILS, "mips-linux-gnu-", "binutils-mips-linux-gnu", "-mips1 -EB -mno-pdr", "\t.set noreorder\n" },
		/* ASM_M68881_C */ { FAMILY_GCC, "m68k-linux-gnu-", "gcc-m68k-linux-gnu", "-m68020 -m68881 -fexcess-precision=standard -fno-pic -Wl,--build-id=none", "", "-lgcc" },
		/* ASM_X86_C */   { FAMILY_GCC, "", "gcc", "-m32 -march=i486 -fno-pic -no-pie -fno-asynchronous-unwind-tables -Wl,--build-id=none", "" },
		/* ASM_8080 */    { FAMILY_PASMO, "pasmo", "pasmo", "--w8080", "" },
		/* ASM_SH4_C */   { FAMILY_GCC, "sh4-linux-gnu-", "gcc-sh4-linux-gnu", "-m4 -ml -fno-pic -Wl,--build-id=none", "", "-lgcc" },
	};
	// clang-format on
	static_assert(sizeof(table) / sizeof(table[0]) == ASM_SH4_C + 1, "a row a target");
	return table[target];
}

// Asks the shell, which searches the PATH as it will when the command itself is run; an exit
// status of 0 means found.
bool tool_exists(const std::string &tool)
{
	return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A file that can't be opened gives an empty string, so the label readers then find no rows.
std::string read_text(const std::string &path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// The stream buffer iterators take each byte as it is, where formatted input would drop bytes such
// as 0x20 and 0x0a as white space. A file that can't be opened gives an empty vector.
std::vector<uint8_t> read_bytes(const std::string &path)
{
	std::ifstream file(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Lower case and without padding: 336 gives "0x150". The crasm and dasm cases rely on the prefix
// being exactly two characters when they replace it with "$".
std::string hex(uint32_t value)
{
	char text[16];
	std::snprintf(text, sizeof(text), "0x%x", value);
	return text;
}

// The code and absolute symbols of an nm listing ("08000000 T _start").
void read_nm_labels(const std::string &path, asm_program &program)
{
	std::istringstream symbols(read_text(path));
	for (std::string line; std::getline(symbols, line);)
	{
		// An undefined symbol has no value column, so its row holds two words, the third read
		// fails and the row is skipped. Lower-case kinds are local symbols and upper-case ones
		// global; both are taken.
		std::istringstream fields(line);
		std::string value, kind, name;
		if (fields >> value >> kind >> name && (kind == "t" || kind == "T" || kind == "a" || kind == "A"))
			program.labels[name] = uint32_t(std::strtoul(value.c_str(), nullptr, 16));
	}
}

// A scratch directory, removed with everything in it.
struct scratch_dir
{
	// Stays empty when the directory could not be made; the user of the struct must test for that
	// before building file names from it.
	std::string path;
	scratch_dir()
	{
		// mkdtemp writes the final name over the X's, so this has to be a writable array and not a
		// pointer to a literal.
		char name[] = "/tmp/druxasm.XXXXXX";
		if (mkdtemp(name) != nullptr)
			path = name;
	}
	// Runs on every way out of asm_assemble once the directory exists, so whatever is needed from
	// its files must be read before the return.
	~scratch_dir()
	{
		if (!path.empty())
			std::system(("rm -rf '" + path + "'").c_str());
	}
};

// Runs the commands in dir, their output into log; true when all succeed.
bool run(const std::string &dir, const std::vector<std::string> &commands, std::string &log)
{
	// Each command gets a shell of its own and so needs its own cd. The parentheses make the
	// redirection cover a whole command list, such as crasm's with its ";" and "||", while a
	// redirection inside the command still holds for that part. The first failure ends the loop,
	// as later commands need the earlier ones' files.
	for (const std::string &command : commands)
		if (std::system(("cd '" + dir + "' && (" + command + ") >>log.txt 2>&1").c_str()) != 0)
		{
			// The log file is appended to, so this text also has the output of the commands that
			// succeeded before. On success log is left alone.
			log = "`" + command + "` failed:\n" + read_text(dir + "/log.txt");
			return false;
		}
	return true;
}

}

// For the BINUTILS and GCC families this is only the prefix, such as "m68k-linux-gnu-", and for
// ASM_X86_C it is an empty string.
const char *asm_tool_name(asm_target target)
{
	return info_of(target).tool;
}

const char *asm_tool_package(asm_target target)
{
	return info_of(target).package;
}

// org is a byte address for every target, and the labels come back as byte addresses too, even
// where the tool counts in words. The outcome carries either the program or a message that says
// what went wrong.
asm_outcome asm_assemble(asm_target target, const std::string &source, uint32_t org)
{
	const target_info &t = info_of(target);
	asm_outcome out;
	std::vector<std::string> tools;
	switch (t.family)
	{
		case FAMILY_PASMO:    tools = { t.tool }; break;
		case FAMILY_CC65:     tools = { "ca65", "ld65" }; break;
		// The prefix is completed here: "avr-" gives avr-as, avr-ld, avr-objcopy and avr-nm.
		case FAMILY_BINUTILS: tools = { std::string(t.tool) + "as", std::string(t.tool) + "ld", std::string(t.tool) + "objcopy",
			                            std::string(t.tool) + "nm" }; break;
		case FAMILY_NASM:     tools = { t.tool }; break;
		// The linker differs between the two SDAS targets, sdldgb or sdld, and is taken from the
		// ld_options column.
		case FAMILY_SDAS:     tools = { t.tool, t.ld_options, "makebin" }; break;
		case FAMILY_CRASM:    tools = { t.tool, "objcopy" }; break;
		case FAMILY_DASM:     tools = { t.tool }; break;
		case FAMILY_AS31:     tools = { t.tool }; break;
		case FAMILY_SDCC:     tools = { t.tool, "makebin" }; break;
		case FAMILY_GCC:      tools = { std::string(t.tool) + "gcc", std::string(t.tool) + "objcopy",
			                            std::string(t.tool) + "nm" }; break;
		// The host's own objcopy will do here and for crasm: it only turns a hex format into raw
		// bytes and needs no knowledge of the processor.
		case FAMILY_AVRA:     tools = { t.tool, "objcopy" }; break;
		case FAMILY_AVR_GCC:  tools = { t.tool, "avr-objcopy", "avr-nm" }; break;
	}
	// Checked before anything is written, so that a caller can tell a tool that isn't installed
	// from a source that doesn't assemble. The first one missing ends the search.
	for (const std::string &tool : tools)
		if (!tool_exists(tool))
		{
			out.status = asm_status::missing_tool;
			out.message = tool + " is not installed (Debian package " + t.package + ")";
			return out;
		}

	scratch_dir dir;
	if (dir.path.empty())
	{
		// Only the message is set; the status stays as asm_outcome starts out.
		out.message = "no temporary directory";
		return out;
	}
	// CC65 and BINUTILS assemble this file as it stands; the other cases overwrite it or write a
	// file of another name. The stream is a temporary that closes at the end of the statement, so
	// the text is on disk before a command reads it.
	std::ofstream(dir.path + "/prog.s") << t.prologue << source << "\n";

	std::string log;
	bool ok = false;
	switch (t.family)
	{
		case FAMILY_PASMO:
		{
			std::ofstream(dir.path + "/prog.s") << "\torg " << org << "\n" << source << "\n";
			ok = run(dir.path, { std::string("pasmo ") + t.options + " --bin prog.s prog.bin prog.sym" }, log);
			if (ok)
			{
				// strtoul stops at the H, so "01234H" gives 0x1234; the explicit base 16 keeps the
				// leading zero from meaning octal.
				std::istringstream symbols(read_text(dir.path + "/prog.sym"));
				std::string name, equ, value;
				while (symbols >> name >> equ >> value)   // "label EQU 01234H"
					out.program.labels[name] = uint32_t(std::strtoul(value.c_str(), nullptr, 16));
			}
			break;
		}
		case FAMILY_CC65:
		{
			// With -g the object file also carries the local symbols, which lets the linker's
			// label file list them and not just the exported ones.
			ok = run(dir.path,
			         { std::string("ca65 ") + t.options + " -g -o prog.o prog.s",
			           "ld65 -t none -S " + std::to_string(org) + " -Ln prog.lbl -o prog.bin prog.o" },
			         log);
			if (ok)
			{
				std::istringstream symbols(read_text(dir.path + "/prog.lbl"));
				std::string al, value, name;
				while (symbols >> al >> value >> name)   // "al 00C000 .label"
					out.program.labels[name.substr(name[0] == '.' ? 1 : 0)] =
					    uint32_t(std::strtoul(value.c_str(), nullptr, 16));
			}
			break;
		}
		case FAMILY_BINUTILS:
		{
			const std::string p = t.tool;
			// a script of our own: the default ones bring memory regions and start files
			std::ofstream(dir.path + "/prog.ld") << "SECTIONS { . = " << hex(org) << "; .text : { *(.text) } }\n";
			// Only .text is copied into the image, so code or data that the source puts in another
			// section does not appear in it.
			ok = run(dir.path,
			         { p + "as " + t.options + " -o prog.o prog.s",
			           p + "ld " + t.ld_options + " -T prog.ld -o prog.elf prog.o",
			           p + "objcopy -O binary -j .text prog.elf prog.bin", p + "nm prog.elf > prog.nm" },
			         log);
			if (ok)
				read_nm_labels(dir.path + "/prog.nm", out.program);
			break;
		}
		case FAMILY_GCC:
		{
			const std::string p = t.tool;
			// A function or table in section .text.start lands at org itself, whatever its place
			// in the source. Variables that start at zero take up bytes of the image as well.
			std::ofstream(dir.path + "/prog.c") << source << "\n";
			// everything in one output section, the start code first: the image is flat
			std::ofstream(dir.path + "/prog.ld")
			    << "SECTIONS { . = " << hex(org) << "; .text : { *(.text.start) *(.text*) *(.rodata*) *(.data*) "
			    << "*(.bss*) *(COMMON) } /DISCARD/ : { *(.ARM.exidx*) *(.comment) } }\n";
			// The libraries follow prog.c because the linker searches an archive only for symbols
			// still undefined when it reaches it.
			ok = run(dir.path,
			         { p + "gcc " + t.options + " -O2 -nostdlib -ffreestanding -T prog.ld -o prog.elf prog.c " + t.ld_options,
			           p + "objcopy -O binary -j .text prog.elf prog.bin", p + "nm prog.elf > prog.nm" },
			         log);
			if (ok)
				read_nm_labels(dir.path + "/prog.nm", out.program);
			break;
		}
		case FAMILY_AVRA:
		{
			// avra counts program memory in 16-bit words, hence the halved origin: org 0x100
			// becomes .org 0x80. org has to be even, as the division drops the lowest bit. The
			// labels are doubled on the way back, so word 0x0003 becomes byte address 6.
			std::ofstream(dir.path + "/prog.asm") << t.prologue << ".cseg\n.org " << hex(org / 2) << "\n" << source << "\n";
			ok = run(dir.path, { "avra -o prog.hex -m prog.map prog.asm",
			                     "objcopy -I ihex -O binary --gap-fill 0xff prog.hex prog.bin" }, log);
			if (ok)
			{
				// label rows: "name  L  0003  3" (word addresses)
				std::istringstream map(read_text(dir.path + "/prog.map"));
				std::string name, kind, value, decimal;
				// Reads four words at a time, not line by line, so it depends on every row having
				// all four columns.
				while (map >> name >> kind >> value >> decimal)
					if (kind == "L")
						out.program.labels[name] = 2 * uint32_t(std::strtoul(value.c_str(), nullptr, 16));
			}
			break;
		}
		case FAMILY_AVR_GCC:
		{
			// org is not used in this case: the compiler driver links with its own start files and
			// default layout. The initial values of .data follow the code in the image.
			std::ofstream(dir.path + "/prog.c") << source << "\n";
			ok = run(dir.path, { std::string("avr-gcc ") + t.options + " -o prog.elf prog.c",
			                     "avr-objcopy -O binary -j .text -j .data prog.elf prog.bin", "avr-nm prog.elf > prog.nm" },
			         log);
			if (ok)
			{
				// This call takes the code symbols and passes over the variables, whose kinds are
				// b and d; the loop below adds those from the same listing.
				read_nm_labels(dir.path + "/prog.nm", out.program);
				// data symbols at their data-space addresses (the linker shows them at 800000h up)
				std::istringstream symbols(read_text(dir.path + "/prog.nm"));
				for (std::string line; std::getline(symbols, line);)
				{
					std::istringstream fields(line);
					std::string value, kind, name;
					// The mask removes the linker's offset: 0x00800100 becomes data address
					// 0x0100.
					if (fields >> value >> kind >> name && std::string("bBdD").find(kind) != std::string::npos)
						out.program.labels[name] = uint32_t(std::strtoul(value.c_str(), nullptr, 16)) & 0xffff;
				}
			}
			break;
		}
		case FAMILY_NASM:
		{
			// For a flat binary nasm's org only shifts the label values. The file begins with the
			// first byte assembled, so nothing has to be cut off in front.
			std::ofstream(dir.path + "/prog.s") << t.prologue << "org " << hex(org) << "\n[map symbols prog.map]\n"
			                                    << source << "\n";
			ok = run(dir.path, { "nasm -f bin -o prog.bin prog.s" }, log);
			if (ok)
			{
				// "Real  Virtual  Name" rows below the symbol heading
				std::istringstream map(read_text(dir.path + "/prog.map"));
				bool symbols = false;
				for (std::string line; std::getline(map, line);)
				{
					// Rows count only once the symbol heading has been seen, since earlier parts
					// of the map have number columns too. The test on the first column then drops
					// the column titles and rulers. The label takes the virtual address, the one
					// the code is assembled for, not the real one.
					if (line.compare(0, 11, "-- Symbols ") == 0)
						symbols = true;
					std::istringstream fields(line);
					std::string real, virt, name;
					if (symbols && fields >> real >> virt >> name && real.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos)
						out.program.labels[name] = uint32_t(std::strtoul(virt.c_str(), nullptr, 16));
				}
			}
			break;
		}
		case FAMILY_SDAS:
		{
			// one absolute area; -a makes every label global so that the map lists it
			std::ofstream(dir.path + "/prog.s") << "\t.area PROG (ABS)\n\t.org " << hex(org) << "\n" << source << "\n";
			ok = run(dir.path, { std::string(t.tool) + " -a -o prog.rel prog.s", std::string(t.ld_options) + " -n -m -i prog.ihx prog.rel",
			                     "makebin -p prog.ihx prog.bin" }, log);
			if (ok)
			{
				// symbol rows: "  00000150  start  |  00000159  loop"
				std::istringstream map(read_text(dir.path + "/prog.map"));
				for (std::string line; std::getline(map, line);)
				{
					// One map line can hold several symbols, so it is split at the bars first. A
					// piece counts only if it is exactly an eight-digit hex value and a name,
					// which drops headings and prose: "00000150  start" gives start = 0x150.
					std::istringstream pieces(line);
					for (std::string piece; std::getline(pieces, piece, '|');)
					{
						std::istringstream fields(piece);
						std::string value, name, rest;
						if (fields >> value >> name && !(fields >> rest) && value.size() == 8 &&
						    value.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos)
							out.program.labels[name] = uint32_t(std::strtoul(value.c_str(), nullptr, 16));
					}
				}
			}
			break;
		}
		case FAMILY_CRASM:
		{
			// The origin is spelt with a dollar sign, so 0x1000 becomes $1000.
			std::ofstream(dir.path + "/prog.s") << "\tcpu " << t.options << "\n\t* = " << hex(org).replace(0, 2, "$") << "\n" << source << "\n";
			// crasm exits with 0 whatever its listing counts; the S-records become a flat image from org
			ok = run(dir.path, { "crasm -o prog.srec prog.s > prog.lst; grep -Eq '^ERRORS: +0$' prog.lst || "
			                     "{ grep -B1 '>>>' prog.lst; false; }",
			                     "objcopy -I srec -O binary --gap-fill 0xff prog.srec prog.bin" }, log);
			if (ok)
			{
				// symbol rows after the listing: " 1008   Abs LOOP"
				std::istringstream listing(read_text(dir.path + "/prog.lst"));
				for (std::string line; std::getline(listing, line);)
				{
					// Exactly three words with "Abs" in the middle make a symbol row; a fourth
					// word marks some other line of the listing.
					std::istringstream fields(line);
					std::string value, kind, name, rest;
					if (fields >> value >> kind >> name && !(fields >> rest) && kind == "Abs" &&
					    value.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos)
					{
						// crasm folds the case of names and lists them in capitals
						std::transform(name.begin(), name.end(), name.begin(),
						               [](unsigned char c) { return char(std::tolower(c)); });
						// Stored in lower case, so a label written as Loop in the source has to be
						// looked up as loop.
						out.program.labels[name] = uint32_t(std::strtoul(value.c_str(), nullptr, 16));
					}
				}
			}
			break;
		}
		case FAMILY_DASM:
		{
			std::ofstream(dir.path + "/prog.s") << "\tprocessor " << t.options << "\n\torg " << hex(org).replace(0, 2, "$")
			                                    << "\n" << source << "\n";
			// -f3 asks for raw bytes without an origin header, so the image needs no trimming.
			ok = run(dir.path, { "dasm prog.s -f3 -oprog.bin -sprog.sym -lprog.lst" }, log);
			if (ok)
			{
				// "name   value   (flags)" rows between the list's heading and its end
				std::istringstream symbols(read_text(dir.path + "/prog.sym"));
				for (std::string line; std::getline(symbols, line);)
				{
					// The heading and the end line begin with dashes and are dropped; a row whose
					// second word isn't all hex digits is dropped as well.
					std::istringstream fields(line);
					std::string name, value;
					if (line.compare(0, 3, "---") != 0 && fields >> name >> value &&
					    value.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos)
						out.program.labels[name] = uint32_t(std::strtoul(value.c_str(), nullptr, 16));
				}
			}
			break;
		}
		case FAMILY_AS31:
		{
			std::ofstream(dir.path + "/prog.asm") << "\t.org " << hex(org) << "\n" << source << "\n";
			ok = run(dir.path, { "as31 -l -Fbin -Oprog.bin prog.asm" }, log);
			if (ok)
			{
				// listing rows: "0100: 74 41        start:   mov a,#0x41"
				std::istringstream listing(read_text(dir.path + "/prog.lst"));
				for (std::string line; std::getline(listing, line);)
				{
					// A row with code or a label starts with four digits and a colon, five
					// characters in all; other lines are passed over.
					std::istringstream fields(line);
					std::string address, field;
					if (!(fields >> address) || address.size() != 5 || address[4] != ':')
						continue;
					// Steps over the code bytes, which are two hex digits each, and stops at the
					// first other word. In the row above it passes 74 and 41 and stops at
					// "start:", which gives start = 0x100. If the row ends after its bytes, field
					// keeps the last of them, has no colon and adds no label.
					while (fields >> field && field.size() == 2 && std::isxdigit(uint8_t(field[0])) &&
					       std::isxdigit(uint8_t(field[1])))
						;
					if (field.size() > 1 && field.back() == ':')
						out.program.labels[field.substr(0, field.size() - 1)] =
							uint32_t(std::strtoul(address.c_str(), nullptr, 16));
				}
			}
			break;
		}
		case FAMILY_SDCC:
		{
			std::ofstream(dir.path + "/prog.c") << source << "\n";
			// The labels are the names sdcc gives the assembler, with an underscore in front: main
			// is found as _main.
			ok = run(dir.path, { std::string("sdcc ") + t.options + " --code-loc " + hex(org) + " prog.c",
			                     "makebin -p prog.ihx prog.bin" }, log);
			if (ok)
			{
				// code symbols: "C:   00000062  _main     prog"
				std::istringstream map(read_text(dir.path + "/prog.map"));
				for (std::string line; std::getline(map, line);)
				{
					std::istringstream fields(line);
					std::string area, value, name;
					// "C:" marks the code area, so variables in other memory areas get no label.
					if (fields >> area >> value >> name && area == "C:" && value.size() == 8 &&
					    value.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos)
						out.program.labels[name] = uint32_t(std::strtoul(value.c_str(), nullptr, 16));
				}
			}
			break;
		}
	}
	if (!ok)
	{
		out.status = asm_status::failed;
		out.message = log + "\nsource:\n" + source;
		return out;
	}
	out.program.bytes = read_bytes(dir.path + "/prog.bin");
	// Cuts the bytes below org, so that the first byte is the one at org as for the others: with
	// org 0x100, an image of 0x120 bytes keeps its last 0x20. The minimum keeps the erase within
	// the vector when the image is shorter than org, which leaves it empty.
	if (t.family == FAMILY_SDAS || t.family == FAMILY_AS31 || t.family == FAMILY_SDCC)   // these images start at 0
		out.program.bytes.erase(out.program.bytes.begin(),
		                        out.program.bytes.begin() + std::min<size_t>(org, out.program.bytes.size()));
	out.status = asm_status::ok;
	return out;
}
