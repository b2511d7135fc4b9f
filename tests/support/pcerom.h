// pcerom.h - HuCards of the tests' own, assembled at test time with ca65
// --cpu huc6280 (the assembler adapter's HuC6280 target).
//
// A card's first 8 KB bank sits at E000 after reset (every MPR is 0). The
// prologue selects high speed, maps the I/O page at 0000 (MPR0 = FF) and
// the RAM at 2000 (MPR1 = F8), masks every interrupt, and writes the status
// block at RAM 2000 (physical 1F0000): 80h, DE B0 61, an empty text. The
// body follows; falling off its end sets the status to 0 (passed), a jump
// to `fail` sets it to 1 (sysrun -status 1f0000). The vectors at FFF6-FFFF
// point at the labels irq2, irq1, timer and nmi when the body has them,
// else at an RTI, and at the reset.
//
// Macros for the body:
//   vreg n, value   VDC register n = 16-bit value (ST0, ST1, ST2)
//   vce_colour i, c colour-table entry i = c
//   check addr, v   fail unless the byte at addr is v
#pragma once

#include "assembler.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t PCE_STATUS = 0x1f0000;   // physical address of the status byte
constexpr uint32_t PCE_RAM = 0x1f0000;      // logical 2000

inline const char *pce_card_macros()
{
	return R"(
.macro vreg n, value
	st0 #n
	st1 #<(value)
	st2 #>(value)
.endmacro
.macro vce_colour i, c
	lda #<(i)
	sta $0402
	lda #>(i)
	sta $0403
	lda #<(c)
	sta $0404
	lda #>(c)
	sta $0405
.endmacro
.macro check addr, v
	lda addr
	cmp #v
	beq :+
	jmp fail
:
.endmacro
)";
}

// The card source: macros, prologue, body, the pass and fail ends.
inline std::string pce_card_source(const std::string &body)
{
	return std::string(pce_card_macros()) + R"(
reset:
	sei
	csh
	cld
	ldx #$ff
	txs
	lda #$ff
	tam #$01
	lda #$f8
	tam #$02
	lda #$07
	sta $1402
	lda #$80
	sta $2000
	lda #$de
	sta $2001
	lda #$b0
	sta $2002
	lda #$61
	sta $2003
	stz $2004
)" + body + R"(
	stz $2000
pass_loop:
	bra pass_loop
fail:
	lda #$01
	sta $2000
fail_loop:
	bra fail_loop
no_interrupt:
	rti
)";
}

// An image of size bytes (FFh past the program) holding the card at
// offset 0; empty when the source does not assemble (the failure is
// reported through the adapter's outcome).
inline asm_outcome pce_card(const std::string &body, std::vector<uint8_t> *image, uint32_t size = 0x2000)
{
	asm_outcome outcome = asm_assemble(ASM_HUC6280, pce_card_source(body), 0xe000);
	image->clear();
	if (outcome.status != asm_status::ok)
		return outcome;
	const std::vector<uint8_t> &bytes = outcome.program.bytes;
	if (bytes.size() > 0x1ff6)
	{
		outcome.status = asm_status::failed;
		outcome.message = "the card's code runs into its vectors";
		return outcome;
	}
	image->assign(size, 0xff);
	std::copy(bytes.begin(), bytes.end(), image->begin());
	auto vector = [&](uint32_t at, const char *label) {
		const auto found = outcome.program.labels.find(label);
		const uint32_t target =
			found != outcome.program.labels.end() ? found->second : outcome.program.labels.at("no_interrupt");
		(*image)[at] = uint8_t(target);
		(*image)[at + 1] = uint8_t(target >> 8);
	};
	vector(0x1ff6, "irq2");
	vector(0x1ff8, "irq1");
	vector(0x1ffa, "timer");
	vector(0x1ffc, "nmi");
	vector(0x1ffe, "reset");
	return outcome;
}

// In a test body: the card's image, skipping or failing as the adapter's
// ASSEMBLE_OR_SKIP does.
#define PCE_CARD_OR_SKIP(body, image, ...)                                 \
	do                                                                     \
	{                                                                      \
		asm_outcome card_outcome_ = pce_card((body), &(image), ##__VA_ARGS__); \
		ASM_REQUIRE_TOOL(card_outcome_);                                   \
		ASSERT_EQ(card_outcome_.status, asm_status::ok) << card_outcome_.message; \
	} while (0)
