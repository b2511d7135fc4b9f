// smsrom.h - Master System and Game Gear cartridges of the tests and the
// benchmark, from pasmo source.
//
// A cartridge starts at 0000: interrupts off, IM 1, the stack at DFF0, the
// status byte at DF00 set to running (80 with DE B0 61 behind it), then a
// jump to the test's label `main`. The frame/line interrupt at 0038 and the
// NMI at 0066 jump to `irq_handler` and `nmi_handler`, which default to a
// status read and RETI, and RETN. Calls: `pass` writes 0 to the status
// byte, `fail` writes A (1-7F); both then wait for ever.
//
// The image is `pages` x 16 KB (2 by default), with "TMR SEGA" at 7FF0
// unless asked otherwise (then the loader logs a warning).
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace smsrom {

const uint16_t kStatus = 0xdf00;

inline std::string source(const std::string &body)
{
	std::string s = R"(
	org 0
	di
	im 1
	ld sp, 0dff0h
	jp sms_start
	ds 38h - $, 0
	jp irq_handler
	ds 66h - $, 0
	jp nmi_handler
sms_start:
	ld hl, 0df01h
	ld (hl), 0deh
	inc hl
	ld (hl), 0b0h
	inc hl
	ld (hl), 61h
	inc hl
	ld (hl), 0
	ld a, 80h
	ld (0df00h), a
	jp main
pass:
	xor a
fail:
	ld (0df00h), a
sms_done:
	jr sms_done
)";
	s += body;
	if (body.find("irq_handler:") == std::string::npos)
		s += "\nirq_handler:\n\tpush af\n\tin a, (0bfh)\n\tpop af\n\tei\n\treti\n";
	if (body.find("nmi_handler:") == std::string::npos)
		s += "\nnmi_handler:\n\tretn\n";
	return s;
}

// The cartridge image of the body; empty when pasmo fails (message in *error).
inline std::vector<uint8_t> cartridge(const std::string &body, int pages = 2, bool header = true,
                                      std::string *error = nullptr)
{
	const asm_outcome out = asm_assemble(ASM_Z80, source(body), 0);
	if (out.status != asm_status::ok)
	{
		if (error != nullptr)
			*error = out.message;
		return {};
	}
	std::vector<uint8_t> rom = out.program.bytes;
	const size_t size = size_t(pages) * 0x4000;
	if (rom.size() > size || (header && size >= 0x8000 && rom.size() > 0x7ff0))
	{
		if (error != nullptr)
			*error = "the program does not fit the cartridge";
		return {};
	}
	rom.resize(size, 0xff);
	if (header && size >= 0x8000)
	{
		std::memcpy(rom.data() + 0x7ff0, "TMR SEGA", 8);
		for (size_t i = 0x7ff8; i < 0x8000; i++)
			rom[i] = 0;
		rom[0x7fff] = 0x4c;   // export, 32 KB
	}
	return rom;
}

inline std::string as_string(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace smsrom
