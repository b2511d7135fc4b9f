// lynxcart.h - the Lynx tests' own boot ROM stand-in, cartridges and
// quickloads, assembled at test time with ca65.
//
// The boot ROM (stored as "lynx.bin", "lynxa.bin" and "lynx2.bin") reads
// block 0 of the cartridge through RCART0: its first byte is the number of
// 256-byte pages in a block, its second the number of blocks to load; it
// then copies that many blocks from block 0 on to 0x0200 and jumps to
// 0x0202. IRQs go through the pointer at 0x00FE (an RTI until a program
// sets it).
//
// Programs report through the status protocol at 0x00F0: 0x80 while
// running, then 0 on success; DE B0 61 and an empty text follow it
// (sysrun -status F0).
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// 65SC02 code assembled at org; none (and the assembler's message on
// stderr) when it fails.
inline std::vector<uint8_t> lynx_assemble(const std::string &source, uint32_t org)
{
	const asm_outcome outcome = asm_assemble(ASM_65C02, source, org);
	if (outcome.status != asm_status::ok)
	{
		std::fprintf(stderr, "ca65: %s\n", outcome.message.c_str());
		return {};
	}
	return outcome.program.bytes;
}

constexpr uint16_t LYNX_STATUS = 0xf0;

// The status protocol's start: running, the signature, no text.
inline std::string lynx_status_start()
{
	return "        lda #$80\n        sta $f0\n        lda #$de\n        sta $f1\n        lda #$b0\n"
	       "        sta $f2\n        lda #$61\n        sta $f3\n        lda #0\n        sta $f4\n";
}

inline std::vector<uint8_t> lynx_boot_rom()
{
	const std::string source = R"(
        .org $fe00
        jmp start
irq:    jmp ($00fe)
done:   rti
start:  sei
        cld
        ldx #$ff
        txs
        lda #<done
        sta $fe
        lda #>done
        sta $ff
        lda #0
        sta $fd87
        lda #$02
        sta $fd8a
        lda $fcb2
        sta $e0
        lda $fcb2
        sta $e1
        lda #0
        sta $e2
        sta $e4
        lda #$02
        sta $e5
block:  lda #0
        sta $fd87
        lda $e2
        sta $e3
        ldx #8
shift:  lda #0
        asl $e3
        bcc low
        lda #2
low:    sta $fd8b
        lda #3
        sta $fd87
        dex
        bne shift
        ldx $e0
page:   ldy #0
byte:   lda $fcb2
        sta ($e4),y
        iny
        bne byte
        inc $e5
        dex
        bne page
        inc $e2
        lda $e2
        cmp $e1
        bne block
        jmp $0202
)";
	std::vector<uint8_t> code = lynx_assemble(source, 0xfe00);
	if (code.empty())
		return {};
	code.resize(0x200, 0xff);
	const uint8_t vectors[6] = { 0x03, 0xfe, 0x00, 0xfe, 0x03, 0xfe };
	for (int i = 0; i < 6; i++)
		code[0x1fa + i] = vectors[i];
	return code;
}

// The cartridge data of a program assembled at 0x0202 (its source starts
// with ".org $0202"), in blocks of granularity bytes (a multiple of 256).
inline std::string lynx_cart_data(const std::vector<uint8_t> &program, uint32_t granularity = 1024)
{
	const uint32_t blocks = uint32_t((program.size() + 2 + granularity - 1) / granularity);
	std::string data(blocks * granularity, '\0');
	data[0] = char(granularity / 256);
	data[1] = char(blocks);
	for (size_t i = 0; i < program.size(); i++)
		data[2 + i] = char(program[i]);
	return data;
}

// The 64-byte "LYNX" header of a block size.
inline std::string lynx_lnx_header(uint32_t granularity, const char *name = "DRUX TEST", const char *maker = "DRUX")
{
	std::string h(64, '\0');
	h.replace(0, 4, "LYNX");
	h[4] = char(granularity & 0xff);
	h[5] = char(granularity >> 8);
	h[6] = 1;
	h.replace(10, std::string(name).size(), name);
	h.replace(42, std::string(maker).size(), maker);
	return h;
}

// An "lnx" image of a program (source at .org $0202).
inline std::string lynx_lnx(const std::string &source, uint32_t granularity = 1024)
{
	const std::vector<uint8_t> program = lynx_assemble(source, 0x0202);
	if (program.empty())
		return {};
	return lynx_lnx_header(granularity) + lynx_cart_data(program, granularity);
}

// A "BS93" quickload of bytes at start; the length field as given, or the
// true one.
inline std::string lynx_bs93(uint16_t start, const std::vector<uint8_t> &bytes, int length_field = -1)
{
	const uint32_t length = length_field >= 0 ? uint32_t(length_field) : uint32_t(bytes.size() + 10);
	std::string f = { char(0x80), char(0x08), char(start >> 8), char(start & 0xff), char(length >> 8),
		              char(length & 0xff), 'B', 'S', '9', '3' };
	f.append(bytes.begin(), bytes.end());
	return f;
}
