// tandy2krom.h - a BIOS of the tests' own for the Tandy 2000, assembled
// with nasm (cpu 186) for FC000-FDFFF and cut into the set's even and odd
// halves ("484a00.u48", "474600.u47").
//
// The reset jump at 1FF0 goes to the start: DS = SS = 0, the stack below
// TANDY2K_STATUS, DE B0 61 and an empty text after the status byte, the
// status 0x80, the body, then 0 and a loop; "failed" sets 1 (sysrun
// -status 7f00). Scratch RAM for bodies: 7F10-7FFF. Bytes 1F16-1F17, which
// the machine turns into two NOPs, lie in the padding.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t TANDY2K_STATUS = 0x7f00;

inline std::string tandy2k_bios_source(const std::string &body)
{
	return R"(cpu 186
start:	cli
	xor ax,ax
	mov ds,ax
	mov ss,ax
	mov sp,0x7e00
	mov byte [0x7f01],0xde
	mov byte [0x7f02],0xb0
	mov byte [0x7f03],0x61
	mov byte [0x7f04],0
	mov byte [0x7f00],0x80
)" + body + R"(
	mov byte [0x7f00],0
pass:	jmp pass
failed:	mov byte [0x7f00],1
stay:	jmp stay
	times 0x1f00-($-$$) db 0xff
	times 0x1ff0-($-$$) db 0xff
	jmp 0xfc00:start
	times 0x2000-($-$$) db 0xff
)";
}

inline std::map<std::string, std::vector<uint8_t>> tandy2k_bios_files(const std::vector<uint8_t> &bios)
{
	std::vector<uint8_t> even, odd;
	for (size_t i = 0; i < bios.size(); i++)
		(i & 1 ? odd : even).push_back(bios[i]);
	return { { "484a00.u48", even }, { "474600.u47", odd } };
}
