// beboxrom.h - PowerPC boot images of ours for the BeBox and the Pippin,
// assembled at test time with binutils. Each program reports through a
// status block in RAM: the status byte (0x80 running, 0 passed, else the
// number of the check that failed) followed by DE B0 61.
#pragma once

#include "systest.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The status block's address in RAM.
constexpr uint32_t kPpcStatus = 0x2000;

// Writes the status block from r20 (the status byte) and loops.
inline const char *ppc_report_asm = R"(
report:	rlwinm r3, r20, 24, 0, 7
	oris r3, r3, 0x00de
	ori r3, r3, 0xb061
	stw r3, 0x2000(0)
	sync
end:	b end
)";

// A failure branch: r20 = n, then the report.
inline std::string ppc_fail(int n)
{
	return "fail" + std::to_string(n) + ":\tli r20, " + std::to_string(n) + "\n\tb report\n";
}

// The program at the reset vector 0xFFF00100, then the report; the bytes of
// the whole 1 MB at 0xFFF00000 (empty when the assembly fails).
inline std::vector<uint8_t> ppc_boot_megabyte(const std::string &program, int failures)
{
	std::string source = "\t.org 0x100\n" + program + "\tli r20, 0\n\tb report\n";
	for (int n = 1; n <= failures; n++)
		source += ppc_fail(n);
	source += ppc_report_asm;
	std::vector<uint8_t> bytes = sys_assemble(ASM_POWERPC, source, 0);
	if (bytes.empty())
		return bytes;
	bytes.resize(0x100000, 0);
	return bytes;
}

// The Pippin's four ROM files for a 4 MB image at 0xFFC00000: file n gives
// the 16-bit word at 6 - 2n of every 8-byte group, its bytes swapped.
inline std::map<std::string, std::vector<uint8_t>> pippin_rom_files(const std::vector<uint8_t> &image)
{
	static const char *const names[4] = { "341s0251.u1", "341s0252.u2", "341s0253.u3", "341s0254.u4" };
	std::map<std::string, std::vector<uint8_t>> files;
	for (int n = 0; n < 4; n++)
	{
		std::vector<uint8_t> file(0x100000);
		const size_t lane = 6 - 2 * n;
		for (size_t k = 0; k < 0x80000; k++)
		{
			file[2 * k] = image[8 * k + lane + 1];
			file[2 * k + 1] = image[8 * k + lane];
		}
		files[names[n]] = file;
	}
	return files;
}

// The Pippin's ROM set for a boot program (the top megabyte of the image).
inline std::map<std::string, std::vector<uint8_t>> pippin_roms(const std::string &program, int failures)
{
	std::vector<uint8_t> top = ppc_boot_megabyte(program, failures);
	if (top.empty())
		return {};
	std::vector<uint8_t> image(0x400000, 0);
	std::copy(top.begin(), top.end(), image.begin() + 0x300000);
	return pippin_rom_files(image);
}
