// wswancart.h - WonderSwan cartridges of the tests' own: V30MZ code
// assembled with nasm (cpu 186) at the start of the last 64 KB bank, where
// the boot jumps (F000:0000), the 16-byte footer, and a status byte at
// 0000:1D00 that sysrun reads.
#pragma once

#include "systest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr uint32_t WSWAN_STATUS = 0x1d00;

// The program's start: segments 0, the stack below 0x1C00, the status
// signature; PASS and FAIL n end it; CHECK value, n fails with n unless AL
// holds value.
const char wswan_prelude[] =
	"cpu 186\nbits 16\norg 0\n"
	"%define STATUS 0x1d00\n"
	"%macro PASS 0\n\tmov byte [STATUS],0\n\tjmp $\n%endmacro\n"
	"%macro FAIL 1\n\tmov byte [STATUS],%1\n\tjmp $\n%endmacro\n"
	"%macro CHECK 2\n\tcmp al,%1\n\tje %%ok\n\tFAIL %2\n%%ok:\n%endmacro\n"
	"%macro SIGN 0\n\tmov word [STATUS+1],0xb0de\n\tmov word [STATUS+3],0x0061\n\tmov byte [STATUS],0x80\n%endmacro\n"
	"start:\n\tcli\n\tcld\n\txor ax,ax\n\tmov ds,ax\n\tmov es,ax\n\tmov ss,ax\n\tmov sp,0x1c00\n";

struct wswan_footer
{
	uint8_t save = 0x00;      // save memory code
	uint8_t flags = 0x00;     // bit 0 vertical
	uint8_t rtc = 0x00;
	uint8_t developer = 0x01, system = 0x00, cart_id = 0x02, rom_size = 0x02;
};

// The image: every byte of bank n holds n, the code at the start of the
// last bank, the footer in its last 16 bytes.
inline std::string wswan_image(const std::vector<uint8_t> &code, unsigned banks = 1, const wswan_footer &f = {})
{
	std::string image(size_t(banks) << 16, '\0');
	for (unsigned b = 0; b < banks; b++)
		std::fill(image.begin() + (ptrdiff_t(b) << 16), image.begin() + (ptrdiff_t(b + 1) << 16), char(b));
	const size_t last = size_t(banks - 1) << 16;
	std::copy(code.begin(), code.end(), image.begin() + ptrdiff_t(last));
	const uint8_t footer[16] = { 0xea, 0x00, 0x00, 0x00, 0xf0, 0x00, f.developer, f.system,
		                         f.cart_id, 0x00, f.rom_size, f.save, f.flags, f.rtc, 0x34, 0x12 };
	std::copy(footer, footer + 16, image.begin() + ptrdiff_t(last + 0xfff0));
	return image;
}

// The code of the prelude and body (nasm); empty after a failure.
inline std::vector<uint8_t> wswan_code(const std::string &body)
{
	return sys_assemble(ASM_X86_16, std::string(wswan_prelude) + body);
}

// A display scene: the program copies ram (up to 64 KB) from ROM bank 0 to
// address 0, signs the status, writes the ports in order and passes.
struct wswan_scene
{
	std::vector<uint8_t> ram = std::vector<uint8_t>(0x4000, 0);
	std::vector<std::pair<uint8_t, uint8_t>> ports;
	wswan_footer footer;

	void word(uint32_t address, uint16_t value)
	{
		ram[address] = uint8_t(value);
		ram[address + 1] = uint8_t(value >> 8);
	}
};

inline std::string wswan_scene_image(const wswan_scene &scene)
{
	const std::string body =
		"\tmov al,0\n\tout 0xc2,al\n\tpush 0x2000\n\tpop ds\n\txor si,si\n\txor di,di\n"
		"\tmov cx," + std::to_string(scene.ram.size() / 2) + "\n\trep movsw\n\txor ax,ax\n\tmov ds,ax\n\tSIGN\n"
		"\tmov si,0x8000\n\tmov cx,[cs:si]\n\tadd si,2\n\tjcxz .done\n"
		".p:\n\tmov dl,[cs:si]\n\txor dh,dh\n\tmov al,[cs:si+1]\n\tout dx,al\n\tadd si,2\n\tloop .p\n"
		".done:\n\tPASS\n";
	std::vector<uint8_t> code = wswan_code(body);
	if (code.empty())
		return "";
	code.resize(0x8000, 0);
	code.push_back(uint8_t(scene.ports.size()));
	code.push_back(uint8_t(scene.ports.size() >> 8));
	for (const auto &p : scene.ports)
	{
		code.push_back(p.first);
		code.push_back(p.second);
	}
	std::string image = wswan_image(code, 2, scene.footer);
	std::copy(scene.ram.begin(), scene.ram.end(), image.begin());
	return image;
}
