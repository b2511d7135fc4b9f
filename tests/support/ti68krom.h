// ti68krom.h - flash and ROM images of the tests' own for the TI-89/TI-92
// family: 68000 code assembled at test time with binutils-m68k-linux-gnu
// at byte TI68K_CODE of the image.
//
// A flash image keeps byte 0x65 (the low half of word 0x32) clear and
// holds the 0xCCCC 0xCCCC marker at word 0x9000, the start address four
// words on; a plain ROM (the TI-92) has byte 0x65 set and the start
// address at byte 4. The code sets the
// stack, points the autovectors of levels 1-6 at handlers that count their
// interrupts (a long each from TI68K_COUNTS, level 1 first), writes
// DE B0 61 after its status byte TI68K_STATUS with the status 0x80, runs
// the body with interrupts open, then sets the status to 0 and loops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t TI68K_STATUS = 0x1000;
constexpr uint32_t TI68K_COUNTS = 0x1100;
constexpr uint32_t TI68K_RESULT = 0x1200;
constexpr uint32_t TI68K_CODE = 0x12100;

struct ti68k_model
{
	const char *system;
	uint32_t base;        // where the image shows in the address space
	const char *file;     // the default BIOS's file
	uint32_t file_size;
	bool flash;
};

inline const std::vector<ti68k_model> &ti68k_models()
{
	static const std::vector<ti68k_model> models = {
		{ "ti89", 0x200000, "ti89v100.rom", 0x200000, true },
		{ "ti92", 0x400000, "ti92v111.rom", 0x100000, false },
		{ "ti92p", 0x400000, "ti92pv100.rom", 0x200000, true },
		{ "v200", 0x200000, "v200v209.rom", 0x400000, true },
		{ "ti89t", 0x800000, "ti89tv300.rom", 0x400000, true },
	};
	return models;
}

inline std::string ti68k_rom_source(const std::string &body)
{
	std::string vectors;
	for (int level = 1; level <= 6; level++)
		vectors += "\tlea level" + std::to_string(level) + ",%a0\n\tmove.l %a0," + std::to_string(0x60 + 4 * level) + "\n";
	std::string handlers;
	for (int level = 1; level <= 6; level++)
		handlers += "level" + std::to_string(level) + ":\n\taddq.l #1," + std::to_string(TI68K_COUNTS + 4 * (level - 1)) +
		            "\n\trte\n";
	return "\t.text\nstart:\n\tmove.l #0x80000,%sp\n" + vectors + R"(
	move.b #0xde,0x1001
	move.b #0xb0,0x1002
	move.b #0x61,0x1003
	move.b #0,0x1004
	move.b #0x80,0x1000
	move.w #0x2000,%sr
)" + body + R"(
	move.b #0,0x1000
pass:
	bra pass
failed:
	move.b #1,0x1000
stay:
	bra stay
)" + handlers;
}

// The image of a model with the code at TI68K_CODE; a flash image without
// the marker when marker is false.
inline std::vector<uint8_t> ti68k_image(const ti68k_model &model, const std::vector<uint8_t> &code, bool marker = true)
{
	std::vector<uint8_t> image(model.file_size, 0xff);
	std::fill(image.begin(), image.begin() + 0x200, 0);
	const uint32_t pc = model.base + TI68K_CODE;
	auto put32 = [&](uint32_t at, uint32_t v) {
		for (int i = 0; i < 4; i++)
			image[at + i] = uint8_t(v >> (24 - 8 * i));
	};
	if (!model.flash)
	{
		image[0x65] = 0x01;
		put32(4, pc);
	}
	else if (marker)
	{
		put32(0x12000, 0xcccccccc);
		put32(0x12008, pc);
	}
	std::copy(code.begin(), code.end(), image.begin() + TI68K_CODE);
	return image;
}
