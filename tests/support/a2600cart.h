// a2600cart.h - Atari 2600 cartridges of the tests' own, assembled at test
// time with ca65.
//
// A probe cartridge runs a table of steps from a 1 KB block that sits at
// 0xFC00 (window 0x1C00-0x1FBF) and is copied into every place of the image
// that the window's top 1 KB may show, so the code survives every switch.
// Each step reads or writes an address (a hotspot), calls a routine of the
// image, or reads an address and compares it with a value. Every 1 KB of the image carries its own number
// ("marker") at its offsets 0x3C0 (low byte) and 0x3C1 (high byte), so
// every window can say which part of the image it shows; the rest of each
// 1 KB is filled with a byte of its own. The verdict is a status byte in RIOT RAM: A2600_STATUS holds 0x80
// while running, 0 on success and 1 at the first step that fails, followed
// by DE B0 61 and an empty text (sysrun -status F0); A2600_FAILED_STEP
// holds the number of the failing step.
#pragma once

#include "systest.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint16_t A2600_STATUS      = 0xf0;
constexpr uint16_t A2600_FAILED_STEP = 0xf6;   // two bytes, little-endian
constexpr uint16_t A2600_MARKER      = 0x3c0;  // offset of the marker in each 1 KB

struct a2600_step
{
	enum kind_t : uint8_t { READ = 0, WRITE = 1, CHECK = 2, CALL = 3 } kind;
	uint16_t address;
	uint8_t  value;
};

inline a2600_step a2600_read(uint16_t address) { return { a2600_step::READ, address, 0 }; }
inline a2600_step a2600_write(uint16_t address, uint8_t value) { return { a2600_step::WRITE, address, value }; }
inline a2600_step a2600_check(uint16_t address, uint8_t value) { return { a2600_step::CHECK, address, value }; }
// A subroutine of the image's own, called with JSR.
inline a2600_step a2600_call(uint16_t address) { return { a2600_step::CALL, address, 0 }; }

// The checks that the 1 KB window at address window shows 1 KB number chunk.
inline std::vector<a2600_step> a2600_shows(uint16_t window, int chunk)
{
	return { a2600_check(uint16_t(window + A2600_MARKER), uint8_t(chunk)),
		     a2600_check(uint16_t(window + A2600_MARKER + 1), uint8_t(chunk >> 8)) };
}

inline void a2600_append(std::vector<a2600_step> &steps, const std::vector<a2600_step> &more)
{
	steps.insert(steps.end(), more.begin(), more.end());
}

// The status protocol's start: running, the signature, no text.
inline std::string a2600_status_start()
{
	return "        lda #$80\n        sta $f0\n        lda #$de\n        sta $f1\n        lda #$b0\n"
	       "        sta $f2\n        lda #$61\n        sta $f3\n        lda #0\n        sta $f4\n"
	       "        sta $f6\n        sta $f7\n";
}

// The probe's 1 KB block (0xFC00-0xFFFF): the runner, its table and the
// vectors; the bytes at 0xFFC0-0xFFFB are left to the image (0xFF here).
inline std::vector<uint8_t> a2600_probe_block(const std::vector<a2600_step> &steps)
{
	std::string table;
	for (const a2600_step &s : steps)
	{
		char line[64];
		std::snprintf(line, sizeof(line), "        .byte %d, $%02x, $%02x, $%02x\n", int(s.kind), s.address & 0xff,
		              s.address >> 8, s.value);
		table += line;
	}
	const std::string source = "        .org $fc00\n"
	                           "start:  sei\n        cld\n        ldx #$ef\n        txs\n" +
	                           a2600_status_start() +
	                           "        lda #<table\n        sta $e0\n        lda #>table\n        sta $e1\n"
	                           "loop:   ldy #0\n        lda ($e0),y\n        cmp #$ff\n        beq pass\n"
	                           "        sta $e4\n        iny\n        lda ($e0),y\n        sta $e2\n        iny\n"
	                           "        lda ($e0),y\n        sta $e3\n        iny\n        lda ($e0),y\n"
	                           "        sta $e5\n        ldy #0\n        lda $e4\n        beq doread\n"
	                           "        cmp #1\n        beq dowrite\n        cmp #3\n        beq docall\n        lda ($e2),y\n        cmp $e5\n"
	                           "        bne fail\n        jmp next\n"
	                           "doread: lda ($e2),y\n        jmp next\n"
	                           "docall: jsr callit\n        jmp next\n"
	                           "callit: jmp ($e2)\n"
	                           "dowrite: lda $e5\n        sta ($e2),y\n"
	                           "next:   inc $f6\n        bne :+\n        inc $f7\n"
	                           ":       clc\n        lda $e0\n        adc #4\n        sta $e0\n        bcc loop\n"
	                           "        inc $e1\n        jmp loop\n"
	                           "pass:   lda #0\n        sta $f0\n        jmp pass\n"
	                           "fail:   lda #1\n        sta $f0\n        jmp fail\n"
	                           "table:\n" +
	                           table + "        .byte $ff\n        .res $ffc0 - *, $ff\n"
	                                   "        .res 60, $ff\n"
	                                   "        .word start, start\n";
	std::vector<uint8_t> block = sys_assemble(ASM_6502, source, 0xfc00);
	if (!block.empty() && block.size() != 0x400)
	{
		ADD_FAILURE() << "probe block of " << block.size() << " bytes: too many steps";
		block.clear();
	}
	return block;
}

// An image of size bytes: every 1 KB with its marker, the probe block at
// each of code_offsets (markers kept), and the extra bytes at their offsets
// (signatures for the scheme's detection, graphics data).
struct a2600_patch
{
	uint32_t offset;
	std::vector<uint8_t> bytes;
};

inline std::string a2600_image(uint32_t size, const std::vector<uint32_t> &code_offsets,
                               const std::vector<a2600_step> &steps, const std::vector<a2600_patch> &extra = {})
{
	std::string image(size, '\0');
	for (uint32_t c = 0; c * 1024 < size; c++)
		for (uint32_t i = 0; i < 1024 && c * 1024 + i < size; i++)
			image[c * 1024 + i] = char(0x20 + (c & 0x3f));
	const std::vector<uint8_t> block = a2600_probe_block(steps);
	if (block.empty())
		return std::string();
	for (uint32_t at : code_offsets)
		for (uint32_t i = 0; i < 0x400 && at + i < size; i++)
			if (i < 0x3c0 || i >= 0x3fc)
				image[at + i] = char(block[i]);
	for (uint32_t c = 0; c * 1024 + A2600_MARKER + 1 < size; c++)
	{
		image[c * 1024 + A2600_MARKER] = char(c);
		image[c * 1024 + A2600_MARKER + 1] = char(c >> 8);
	}
	for (const a2600_patch &p : extra)
		for (size_t i = 0; i < p.bytes.size() && p.offset + i < size; i++)
			image[p.offset + i] = char(p.bytes[i]);
	return image;
}

// The top 1 KB of every 4 KB bank (or of every 2 KB game of a 2 KB window).
inline std::vector<uint32_t> a2600_every_bank(uint32_t size, uint32_t bank = 0x1000)
{
	std::vector<uint32_t> offsets;
	for (uint32_t at = bank - 0x400; at < size; at += bank)
		offsets.push_back(at);
	return offsets;
}
