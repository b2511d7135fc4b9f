// cpmfile.h - what the CP/M machines' stand-in ROMs share: a Z80 routine
// that finds HELLO.TXT in the first directory sector of a cpmtools disk and
// reads its first sector, and the diskdefs of our geometries (no skew, so
// block b starts at sector boottrk x sectrk + b x (blocksize / seclen)).
#pragma once

#include <string>

namespace cpmfile {

// "readfile": A = 0 when the first directory entry names HELLO.TXT and the
// first sector of its first block begins "Hello from CP/M"; 1 otherwise.
// The caller supplies "readsec" (D track, E sector from 1, HL the buffer;
// A = 0 when it read) and the constants BOOTTRK, SPT, SPB, DIRBUF and
// FILEBUF.
inline std::string readfile_source()
{
	return R"(
readfile:
	ld d, BOOTTRK
	ld e, 1
	ld hl, DIRBUF
	call readsec
	or a
	jr nz, rfbad
	ld hl, DIRBUF + 1
	ld de, rfname
	ld b, 11
rfname1: ld a, (de)
	cp (hl)
	jr nz, rfbad
	inc hl
	inc de
	djnz rfname1
	ld a, (DIRBUF + 16)	; the first block
	ld e, a
	ld d, 0
	ld hl, BOOTTRK * SPT
	ld b, SPB
rfmul:	add hl, de
	djnz rfmul
	ld d, 0			; track = HL / SPT, sector = HL mod SPT + 1
rfdiv:	ld a, h
	or a
	jr nz, rfsub
	ld a, l
	cp SPT
	jr c, rfsec
rfsub:	ld bc, 65536 - SPT
	add hl, bc
	inc d
	jr rfdiv
rfsec:	ld a, l
	inc a
	ld e, a
	ld hl, FILEBUF
	call readsec
	or a
	jr nz, rfbad
	ld hl, FILEBUF
	ld de, rftext
	ld b, 15
rftext1: ld a, (de)
	cp (hl)
	jr nz, rfbad
	inc hl
	inc de
	djnz rftext1
	xor a
	ret
rfbad:	ld a, 1
	ret
rfname:	db "HELLO   TXT"
rftext:	db "Hello from CP/M"
)";
}

struct geometry
{
	const char *name;
	int seclen, tracks, sectrk, heads, blocksize, maxdir, boottrk;
	size_t size() const { return size_t(seclen) * size_t(tracks) * size_t(sectrk) * size_t(heads); }
	int spb() const { return blocksize / seclen; }
};

// Two-sided disks interleave the sides track by track, as the images do.
inline std::string diskdef(const geometry &g)
{
	return "diskdef " + std::string(g.name) + "\n  seclen " + std::to_string(g.seclen) + "\n  tracks " +
	       std::to_string(g.tracks * g.heads) + "\n  sectrk " + std::to_string(g.sectrk) + "\n  blocksize " +
	       std::to_string(g.blocksize) + "\n  maxdir " + std::to_string(g.maxdir) + "\n  skew 0\n  boottrk " +
	       std::to_string(g.boottrk) + "\n  os 2.2\nend\n";
}

} // namespace cpmfile
