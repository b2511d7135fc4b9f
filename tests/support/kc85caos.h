// kc85caos.h - our stand-in for the KC 85's CAOS E ROM, for pasmo: an 8 KB
// image for E000-FFFF whose code starts at F000, where the machine's reset
// puts the CPU. The prologue sets the stack in RAM0, interrupt mode 2 with
// the vector table at FF00 (PIO A 00, PIO B 02, CTC channels 08-0E) and the
// status block at STATUS (80h running, DE B0 61 behind it); the test's body
// follows. Interrupt routines the body does not give return at once.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kc85caos {

const uint16_t kStatus = 0x0040;   // in RAM0
const uint16_t kData = 0x0100;     // the bodies' variables

// The ROM image for the body and its interrupt routines (by name: PIO_A,
// PIO_B, CTC0-CTC3), or empty with pasmo's message in *error.
inline std::vector<uint8_t> rom(const std::string &body, const std::map<std::string, std::string> &isr = {},
                                std::string *error = nullptr)
{
	std::string source = R"(
STATUS	equ 0040h
DATA	equ 0100h
	org 0E000h
	ds 1000h
	di
	ld sp, 3F00h
	ld a, 0FFh
	ld i, a
	im 2
	ld hl, running
	ld de, STATUS
	ld bc, 5
	ldir
	ld a, 00h
	out (8Ah), a
	ld a, 02h
	out (8Bh), a
	ld a, 08h
	out (8Ch), a
)";
	source += body;
	for (const char *name : { "PIO_A", "PIO_B", "CTC0", "CTC1", "CTC2", "CTC3" })
	{
		const auto it = isr.find(name);
		source += std::string("ISR_") + name + ":\n" + (it != isr.end() ? it->second : "") + "\n\tei\n\treti\n";
	}
	source += R"(
running:	db 80h, 0DEh, 0B0h, 61h, 0
	ds 0FF00h - $
	dw ISR_PIO_A, ISR_PIO_B, 0, 0, ISR_CTC0, ISR_CTC1, ISR_CTC2, ISR_CTC3
	ds 10000h - $
)";
	const asm_outcome outcome = asm_assemble(ASM_Z80, source, 0xe000);
	if (outcome.status != asm_status::ok || outcome.program.bytes.size() != 0x2000)
	{
		if (error != nullptr)
			*error = outcome.message;
		return {};
	}
	return outcome.program.bytes;
}

// The status block set to passed.
inline const char *const passed = R"(
	xor a
	ld (STATUS), a
)";

// The CAOS E file of each record's default choice, and its CAOS C file.
inline const char *caos_e_file(const std::string &system)
{
	if (system == "kc85_2")
		return "hc900.852";
	if (system == "kc85_3")
		return "caos__e0.853";
	if (system == "kc85_5")
		return "caos__e0.855";
	return "caos__e0.854";
}

} // namespace kc85caos
