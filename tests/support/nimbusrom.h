// nimbusrom.h - the RM Nimbus's ROMs of our own: a BIOS stand-in for nasm
// (cpu 186, a flat 64 KB image for F000:0000, the reset jump at F000:FFF0)
// split into the two byte-interleaved ROMs of a BIOS choice, and an 8031
// program for as31 under the IOU ROM's name.
//
// The BIOS: SS = DS = 1000h, SP = FFF0h (all in bank 0), the status block
// at 10000 set running (sysrun -status 10000: 80h with DE B0 61 behind it),
// then the body; falling out of the body sets the status to 0 (passed) and
// halts. A body fails by storing a non-zero status below 80h and jumping to
// "idle". The routines (interrupt handlers, subroutines, data) follow the
// idle loop.
#pragma once

#include "apricotrom.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t kNimbusStatus = 0x10000;

// The BIOS file names of each choice: the odd-byte ROM first.
struct nimbus_bios_files
{
	const char *name, *odd, *even;
};

inline const std::vector<nimbus_bios_files> &nimbus_bioses()
{
	static const std::vector<nimbus_bios_files> files = {
		{ "v131a", "sys1-1.31a-16128-1986-06-18.rom", "sys2-1.31a-16129-1986-06-18.rom" },
		{ "v132f", "sys-1-1.32f-22779-1989-10-20.rom", "sys-2-1.32f-22779-1989-10-20.rom" },
		{ "v140d", "sys-1-1.40d.rom", "sys-2-1.40d.rom" },
	};
	return files;
}

constexpr const char *kNimbusIouRom = "hexec-v1.02u-13488-1985-10-29.rom";

// A whole program from "start" at F000:0000 as the BIOS image's source.
inline std::string nimbus_bare_bios_source(const std::string &program)
{
	return "\tcpu 186\n\tbits 16\n" + program + R"(
	times 0xfff0-($-$$) db 0xff
	jmp 0xf000:start
	times 0x10000-($-$$) db 0xff
)";
}

inline std::string nimbus_bios_source(const std::string &body, const std::string &routines = "")
{
	return nimbus_bare_bios_source(x86_status_running("0x1000") + body + R"(
	mov byte [0], 0
idle:
	hlt
	jmp idle
)" + routines);
}

// Block 5 of the disk at SCSI ID 0 read into 0000:2000 with READ(6) by
// selection, REQ polling at 0x410 and the bytes at 0x418; status and
// message bytes at 0x1FF0.
constexpr const char *kNimbusScsiReadProgram = R"(
start:  cli
        xor ax, ax
        mov ds, ax
        mov es, ax
        mov ss, ax
        mov sp, 0x8000
        mov dx, 0x418
        mov al, 0x01            ; ID 0 on the data lines
        out dx, al
        mov dx, 0x410
        mov al, 0x02            ; SEL
        out dx, al
        xor al, al
        out dx, al
        mov si, command
        mov cx, 6
cmd:    call waitreq
        mov dx, 0x418
        cs lodsb
        out dx, al
        loop cmd
        mov di, 0x2000
data:   call waitreq
        test al, 0x40           ; C/D: the status byte
        jnz status
        mov dx, 0x418
        in al, dx
        stosb
        jmp data
status: mov dx, 0x418
        in al, dx
        mov [0x1ff0], al
        call waitreq
        mov dx, 0x418
        in al, dx
        mov [0x1ff1], al
        mov byte [0x1ff2], 1
idle:   hlt
        jmp idle
waitreq:
        mov dx, 0x410
.poll:  in al, dx
        test al, 0x80
        jz .poll
        ret
command: db 0x08, 0, 0, 5, 1, 0
)";


// The 8031 stand-in: answers every byte the 80186 sends through the link
// with its complement (register 0), forever.
inline std::string nimbus_iou_echo_source()
{
	return R"(
	.org 0
start:	mov sp,#0x40
poll:	mov dptr,#0x0001
	movx a,@dptr
	anl a,#0x02
	jz poll
	mov dptr,#0x0000
	movx a,@dptr
	cpl a
	movx @dptr,a
	sjmp poll
)";
}

// The ROM files of a 64 KB BIOS image under a BIOS choice's names (the odd
// bytes in the first file, the even ones in the second) and the 8031 program.
inline std::map<std::string, std::vector<uint8_t>> nimbus_roms(const std::vector<uint8_t> &bios,
                                                               const std::vector<uint8_t> &iou,
                                                               const char *choice = "v131a")
{
	std::map<std::string, std::vector<uint8_t>> roms;
	for (const nimbus_bios_files &f : nimbus_bioses())
		if (std::string(f.name) == choice)
			roms = apricot_rom_halves(bios, f.even, f.odd);
	roms[kNimbusIouRom] = iou;
	return roms;
}
