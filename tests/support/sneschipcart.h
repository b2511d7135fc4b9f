// sneschipcart.h - a SNES cartridge of ours for a coprocessor test: the
// program frame of snescart.h around a body, with the header's cart-type
// byte (which names the chip) and map byte of the test's choice, booted on
// the snes record.
#pragma once

#include "snescart.h"
#include "systest.h"

#include "drux/drivers/snes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sneschip {

// The image around body (and handlers, by default returning at once); empty
// after an assembler failure, which fails the test.
inline std::vector<uint8_t> image(snescart::layout map, uint8_t type, int map_byte, const std::string &body,
                                  const std::string &handlers = "nmi:\nirq:\n\trti\n")
{
	const asm_outcome out = asm_assemble(ASM_65816, snescart::program(body, handlers), 0x8000);
	if (out.status != asm_status::ok)
	{
		ADD_FAILURE() << out.message;
		return {};
	}
	snescart::spec s;
	s.map = map;
	s.type = type;
	s.map_byte = map_byte;
	s.size = 0x40000;
	return snescart::make_image(s, out.program);
}

inline sys_setup setup(const std::vector<uint8_t> &image, const std::function<void(test_machine &)> &before = {})
{
	sys_setup how;
	how.roms = snescart::roms();
	how.media.push_back({ "cart", "chip.sfc", std::string(image.begin(), image.end()) });
	how.before = before;
	return how;
}

// A body that turns the NMI on and waits in a loop (handlers give "nmi",
// which acknowledges with lda $4210); 7E0010-7E0011 start at 0.
inline const char *nmi_loop_body()
{
	return R"(
	stz $10
	stz $11
	lda #$80
	sta $4200
	cli
wait:
	bra wait
)";
}

// The byte before the PC, the last one the CPU fetched.
inline uint8_t open_bus(sys_machine &m)
{
	const unsigned pc = unsigned(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC));
	return snes_ram[(pc - 1) & 0xffffff];
}

} // namespace sneschip
