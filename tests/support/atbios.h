// atbios.h - the PC/AT records' ROMs of ours: the 8042's program, hand-
// encoded MCS-48 code (UPI-41 form, laid out as d48 -1 lists it), and the
// ROM files of a record with a BIOS stand-in of pcbios.h at F000:E000.
//
// The 8042 program: P2 = 8B at start (CPU running, A20 on, no IR1, the
// keyboard clock and data lines high), then one byte of the host at a time:
//   command AA   self test: 55 to the output buffer
//   command E0   T0 | T1 << 1 (the keyboard clock and data lines) out
//   command DD   A20 off;  DF  A20 on;  FE  the CPU's reset pulsed
//   command D1   the next data byte written to P2
// Data bytes after other commands are dropped.
#pragma once

#include "handcode.h"
#include "pcbios.h"

#include <map>
#include <string>
#include <vector>

inline const std::vector<hand_line> &at_kbdc_code()
{
	static const std::vector<hand_line> code = {
		{ 0x000, { 0x04, 0x09 }, "jmp $009" },
		{ 0x009, { 0x23, 0x8b }, "mov a,#$8B" },
		{ 0x00b, { 0x3a }, "outl p2,a" },
		{ 0x00c, { 0xbf, 0x00 }, "mov r7,#$00" },   // R7: the command awaiting data
		{ 0x00e, { 0xd6, 0x0e }, "jnibf $00E" },    // loop
		{ 0x010, { 0x22 }, "in a,dbb" },
		{ 0x011, { 0x76, 0x1e }, "jf1 $01E" },
		{ 0x013, { 0x2f }, "xch a,r7" },            // a data byte
		{ 0x014, { 0xd3, 0xd1 }, "xrl a,#$D1" },
		{ 0x016, { 0x96, 0x1a }, "jnz $01A" },
		{ 0x018, { 0xff }, "mov a,r7" },
		{ 0x019, { 0x3a }, "outl p2,a" },
		{ 0x01a, { 0xbf, 0x00 }, "mov r7,#$00" },   // done
		{ 0x01c, { 0x04, 0x0e }, "jmp $00E" },
		{ 0x01e, { 0xaf }, "mov r7,a" },            // a command
		{ 0x01f, { 0xd3, 0xaa }, "xrl a,#$AA" },
		{ 0x021, { 0x96, 0x28 }, "jnz $028" },
		{ 0x023, { 0x23, 0x55 }, "mov a,#$55" },
		{ 0x025, { 0x02 }, "out dbb,a" },
		{ 0x026, { 0x04, 0x1a }, "jmp $01A" },
		{ 0x028, { 0xff }, "mov a,r7" },
		{ 0x029, { 0xd3, 0xe0 }, "xrl a,#$E0" },
		{ 0x02b, { 0x96, 0x3a }, "jnz $03A" },
		{ 0x02d, { 0x27 }, "clr a" },
		{ 0x02e, { 0x26, 0x32 }, "jnt0 $032" },
		{ 0x030, { 0x43, 0x01 }, "orl a,#$01" },
		{ 0x032, { 0x46, 0x36 }, "jnt1 $036" },
		{ 0x034, { 0x43, 0x02 }, "orl a,#$02" },
		{ 0x036, { 0x02 }, "out dbb,a" },
		{ 0x037, { 0x04, 0x1a }, "jmp $01A" },
		{ 0x03a, { 0xff }, "mov a,r7" },
		{ 0x03b, { 0xd3, 0xdd }, "xrl a,#$DD" },
		{ 0x03d, { 0x96, 0x43 }, "jnz $043" },
		{ 0x03f, { 0x9a, 0xfd }, "anl p2,#$FD" },
		{ 0x041, { 0x04, 0x1a }, "jmp $01A" },
		{ 0x043, { 0xff }, "mov a,r7" },
		{ 0x044, { 0xd3, 0xdf }, "xrl a,#$DF" },
		{ 0x046, { 0x96, 0x4c }, "jnz $04C" },
		{ 0x048, { 0x8a, 0x02 }, "orl p2,#$02" },
		{ 0x04a, { 0x04, 0x1a }, "jmp $01A" },
		{ 0x04c, { 0xff }, "mov a,r7" },
		{ 0x04d, { 0xd3, 0xfe }, "xrl a,#$FE" },
		{ 0x04f, { 0x96, 0x0e }, "jnz $00E" },      // keeps the command (D1 waits for data)
		{ 0x051, { 0x9a, 0xfe }, "anl p2,#$FE" },
		{ 0x053, { 0x8a, 0x01 }, "orl p2,#$01" },
		{ 0x055, { 0x04, 0x1a }, "jmp $01A" },
	};
	return code;
}

inline std::vector<uint8_t> at_kbdc_firmware()
{
	return hand_image(at_kbdc_code(), 0x800);
}

// The image of size bytes ending at 0xFFFFF with the stand-in's 8 KB at its end.
inline std::vector<uint8_t> at_bios_image(const std::vector<uint8_t> &bios, size_t size = 0x10000)
{
	std::vector<uint8_t> image(size, 0xff);
	for (size_t i = 0; i < bios.size() && i < 0x2000; i++)
		image[size - 0x2000 + i] = bios[i];
	return image;
}

// The even (half 0) or odd (half 1) bytes of an image.
inline std::vector<uint8_t> at_half(const std::vector<uint8_t> &image, int half)
{
	std::vector<uint8_t> out;
	for (size_t i = size_t(half); i < image.size(); i += 2)
		out.push_back(image[i]);
	return out;
}

// The ROM files of an AT record for its default BIOS, with our 8042 program
// and font, and the keyboard's program left to zeros (it idles); the other
// files are left to zeros too.
inline std::map<std::string, std::vector<uint8_t>> at_rom_files(const std::string &system,
                                                                const std::vector<uint8_t> &bios)
{
	std::map<std::string, std::vector<uint8_t>> files = { { "1503033.bin", at_kbdc_firmware() },
		                                                  { "5788005.u33", pc_test_font() },
		                                                  { "14166.bin", std::vector<uint8_t>(0x2000) } };
	// even and odd images (odd empty: one image), and the BIOS's size
	struct set
	{
		const char *even, *odd;
		size_t      size;
	};
	static const std::map<std::string, set> sets = {
		{ "ibm5170", { "6181028.u27", "6181029.u47", 0x10000 } },
		{ "ibm5170a", { "61x9266.u27", "61x9265.u47", 0x10000 } },
		{ "ibm5162", { "78x7460.u34", "78x7461.u35", 0x10000 } },
		{ "i8530286", { "ps2m30.0", "ps2m30.1", 0x20000 } },
		{ "ec1849", { "cpu-card_27c256_015.rom", "cpu-card_27c256_016.rom", 0x10000 } },
		{ "at", { "at110387.0", "at110387.1", 0x10000 } },
		{ "neat", { "at030389.0", "at030389.1", 0x10000 } },
		{ "atvga", { "at110387.0", "at110387.1", 0x10000 } },
		{ "at386", { "at386.bin", "", 0x10000 } },
		{ "at486", { "at486.bin", "", 0x10000 } },
		{ "at586", { "sp586tx.bin", "", 0x20000 } },
		{ "ficvt503", { "109gi13.bin", "", 0x20000 } },
		{ "megapc", { "41651-bios lo.u18", "211253-bios hi.u19", 0x20000 } },
		{ "megapcpl", { "41652.u18", "486slc.u19", 0x20000 } },
	};
	const auto found = sets.find(system);
	if (found == sets.end())
		return files;
	const std::vector<uint8_t> image = at_bios_image(bios, found->second.size);
	if (found->second.odd[0] == 0)
		files[found->second.even] = image;
	else
	{
		files[found->second.even] = at_half(image, 0);
		files[found->second.odd] = at_half(image, 1);
	}
	return files;
}
