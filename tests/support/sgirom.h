// sgirom.h - boot PROMs of ours for the IRIS 3130 and the 4D/PI, each
// built around a program body, under the ROM sets' file names.
//
// IRIS 3130: 68020 code at 0x30000000. The first eight bytes are the reset
// stack pointer and program counter (the machine copies them to RAM). The
// prologue masks interrupts, points the level-6 autovector at the body's
// label `level6`, turns on DUART A's channel B (receiver and transmitter,
// the receive interrupt unmasked) and jumps to `body`.
//
// 4D/PI: big-endian MIPS I code at the reset vector 0xBFC00000, the body
// first.
//
// Indy and Indigo2: big-endian MIPS III code at 0xBFC00000 with the macros
// of ip22prog.h, the body first.
#pragma once

#include "ip22prog.h"
#include "systest.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

const uint32_t kSgiIp2Prom = 0x30000000;
const uint32_t kSgiIp2Duart = 0x32000000;   // DUART A; register n at + n
const uint32_t kSgiIp6Prom = 0xbfc00000;

// The three IP2 PROM files of the 68020 program; empty when it does not
// assemble (the test has failed then).
inline std::map<std::string, std::vector<uint8_t>> sgi_ip2_prom(const std::string &body)
{
	const std::string source = R"(
	.org 0
	.long 0x00fffff0
	.long prologue
	.org 0x100
prologue:
	move.w #0x2700,%sr
	move.l #level6,0x78
	lea 0x32000000,%a0
	move.b #0x0a,10(%a0)    | channel B: receiver and transmitter off
	move.b #0x05,10(%a0)    | then both on
	move.b #0x20,5(%a0)     | RxRDYB interrupts
	bra body
)" + body;
	const std::vector<uint8_t> bytes = sys_assemble(ASM_M68020, source, kSgiIp2Prom);
	if (bytes.empty())
		return {};
	std::vector<uint8_t> image(bytes);
	image.resize(0x18000, 0xff);
	const char *const names[3] = { "sgi-ip2-u91.nolabel.od", "sgi-ip2-u92.nolabel.od", "sgi-ip2-u93.ip2.2-008.od" };
	std::map<std::string, std::vector<uint8_t>> files;
	for (int i = 0; i < 3; i++)
		files[names[i]] = std::vector<uint8_t>(image.begin() + i * 0x8000, image.begin() + (i + 1) * 0x8000);
	return files;
}

// The 4D/PI PROM of the MIPS program.
inline std::map<std::string, std::vector<uint8_t>> sgi_ip6_prom(const std::string &body)
{
	const std::string source = "\t.set noreorder\n\t.text\n" + body;
	std::vector<uint8_t> bytes = sys_assemble(ASM_MIPS1_BE, source, kSgiIp6Prom);
	if (bytes.empty())
		return {};
	return { { "4d202031.bin", bytes } };
}

// The Indigo PROM: big-endian MIPS III code at the reset vector 0xBFC00000,
// the body first.
inline std::map<std::string, std::vector<uint8_t>> sgi_ip20_prom(const std::string &body)
{
	std::vector<uint8_t> bytes = sys_assemble(ASM_MIPS3, "\t.text\n" + body, 0xbfc00000);
	if (bytes.empty())
		return {};
	return { { "ip204415.bin", bytes } };
}

// The PROM of an Indy or Indigo2 record ("<system>.bin") of the MIPS program.
inline std::map<std::string, std::vector<uint8_t>> sgi_ip22_prom(const std::string &system, const std::string &body)
{
	const std::vector<uint8_t> bytes = sys_assemble(ASM_MIPS3, ip22_prom_source(body), kIp22Prom);
	if (bytes.empty())
		return {};
	return { { system + ".bin", bytes } };
}
