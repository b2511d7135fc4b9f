// boardroms.h - stand-in monitors of ours for the boot-only boards and the
// two 6845 terminal boards, assembled at test time under the ROM sets'
// names (pasmo, crasm, nasm).
//
// z80_signature_source (org 0): SP at sp, "OK" and the byte read from I/O
// port 0x10 (0xFF when nothing is there) at ram, ram + 1 and ram + 2.
//
// crtc_board_source (org 0): programs the 6845 at address_port/data_port
// with the sixteen registers given, fills the video RAM (vram, its size a
// multiple of 256) with offset low ^ offset high, stores what I/O ports
// read_ports[0] and [1] read at ram and ram + 1, writes 0x5A into the UART
// scratch register at scratch_port (when not 0) and stores what it reads
// back at ram + 2, and 0x55 at ram + 3 when done.
//
// zrt80_monitor_source: crtc_board_source for the ZRT-80 (6845 at 8/9, 8 KB
// at 0xC000, RAM at 0x4000, DIPSW2 and DIPSW3, the 8250's scratch register
// at 7) with 80 x 12 rows of 16 lines from 0x1FF8.
//
// m6800_signature_source: the ET-3400's monitor at 0xFC00 with its reset
// vector: "OK" and the byte at 0xF000 (unmapped) at 0x10-0x12.
//
// x86_signature_source (org 0, size bytes ending in the reset jump at size
// - 16, for a ROM whose last byte is 0xFFFFF): "OK" at 0000:0400, the word
// at ram_top (the last RAM word) written and read back at 0000:0402.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::string z80_signature_source(unsigned ram, unsigned sp)
{
	return "        org 0\n        ld sp," + std::to_string(sp) + "\n        ld a,'O'\n        ld (" +
	       std::to_string(ram) + "),a\n        ld a,'K'\n        ld (" + std::to_string(ram + 1) +
	       "),a\n        in a,(10h)\n        ld (" + std::to_string(ram + 2) + "),a\nidle:   jr idle\n";
}

inline std::string crtc_board_source(int address_port, int data_port, const std::array<uint8_t, 16> &regs, unsigned vram,
                                     unsigned vram_size, unsigned ram, std::array<int, 2> read_ports, int scratch_port)
{
	std::string s = "        org 0\n        ld sp," + std::to_string(ram + 0x100) + "\n";
	s += "        ld hl,regs\n        ld c,0\nsetreg: ld a,c\n        out (" + std::to_string(address_port) +
	     "),a\n        ld a,(hl)\n        out (" + std::to_string(data_port) +
	     "),a\n        inc hl\n        inc c\n        ld a,c\n        cp 16\n        jr nz,setreg\n";
	s += "        ld hl," + std::to_string(vram) + "\n        ld de," + std::to_string(vram_size / 256) +
	     "\nfill:   ld a,h\n        sub " + std::to_string(vram >> 8) +
	     "\n        xor l\n        ld (hl),a\n        inc hl\n        ld a,l\n        or a\n        jr nz,fill\n"
	     "        dec e\n        jr nz,fill\n";
	s += "        in a,(" + std::to_string(read_ports[0]) + ")\n        ld (" + std::to_string(ram) + "),a\n";
	s += "        in a,(" + std::to_string(read_ports[1]) + ")\n        ld (" + std::to_string(ram + 1) + "),a\n";
	if (scratch_port != 0)
		s += "        ld a,5ah\n        out (" + std::to_string(scratch_port) + "),a\n        in a,(" +
		     std::to_string(scratch_port) + ")\n        ld (" + std::to_string(ram + 2) + "),a\n";
	s += "        ld a,55h\n        ld (" + std::to_string(ram + 3) + "),a\nidle:   jr idle\nregs:   db ";
	for (size_t i = 0; i < regs.size(); i++)
		s += std::to_string(regs[i]) + (i + 1 < regs.size() ? "," : "\n");
	return s;
}

inline std::string zrt80_monitor_source()
{
	return crtc_board_source(8, 9, { 99, 80, 84, 0x0a, 15, 0, 12, 13, 0, 15, 0x20, 0, 0x1f, 0xf8, 0, 0 }, 0xc000, 0x2000,
	                         0x4000, { 0x18, 0x20 }, 7);
}

inline std::string m6800_signature_source()
{
	return R"(
start   lds #$00ff
        ldaa #'O'
        staa $10
        ldaa #'K'
        staa $11
        ldaa $f000
        staa $12
idle    bra idle
        * = $fffe
        dw start
)";
}

inline std::string x86_signature_source(unsigned size, unsigned ram_top)
{
	const unsigned segment = 0x10000 - size / 16;
	return "        cli\n        xor ax,ax\n        mov ds,ax\n        mov word [0x400],0x4b4f\n        mov bx," +
	       std::to_string(ram_top) + " >> 4\n        mov es,bx\n        mov word [es:" + std::to_string(ram_top & 15) +
	       "],0x1234\n        mov ax,[es:" + std::to_string(ram_top & 15) + "]\n        mov [0x402],ax\nidle:   jmp idle\n" +
	       "        times " + std::to_string(size - 16) + " - ($ - $$) db 0xff\n        jmp " + std::to_string(segment) +
	       ":0\n        times " + std::to_string(size) + " - ($ - $$) db 0xff\n";
}

// Every step-th byte of image[from, from + length) from its first (a lane of
// interleaved ROMs).
inline std::vector<uint8_t> rom_lane(const std::vector<uint8_t> &image, size_t first, size_t step, size_t from = 0,
                                     size_t length = SIZE_MAX)
{
	std::vector<uint8_t> out;
	for (size_t i = from + first; i < image.size() && i < from + length; i += step)
		out.push_back(image[i]);
	return out;
}
