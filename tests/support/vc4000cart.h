// vc4000cart.h - VC 4000 cartridges of the tests' own, hand-encoded for the
// 2650 with the Arcadia tests' encoder (arcadiacart.h).
//
// A probe masks interrupts, writes DE B0 61 and an empty text after its
// status byte VC4000_STATUS (plain storage of the video interface, block
// 30-3F), sets the status to 0x80, runs its body, sets it to 0 (passed) and
// loops; a failed check jumps to VC4000_FAIL, which sets it to 1
// (sysrun -status 1730).
#pragma once

#include "arcadiacart.h"

constexpr uint16_t VC4000_STATUS = 0x1730;
constexpr uint16_t VC4000_FAIL = 0x0700;

inline arcadia_program vc4000_probe_start()
{
	arcadia_program p;
	p.ppsu(0x20);
	p.poke(VC4000_STATUS + 1, 0xde);
	p.poke(VC4000_STATUS + 2, 0xb0);
	p.poke(VC4000_STATUS + 3, 0x61);
	p.poke(VC4000_STATUS + 4, 0x00);
	p.poke(VC4000_STATUS, 0x80);
	return p;
}

inline arcadia_program vc4000_fail_routine()
{
	arcadia_program p(VC4000_FAIL);
	p.poke(VC4000_STATUS, 0x01);
	p.forever();
	return p;
}

// Fails unless the byte at a (in the 2650's first page) is v.
inline void vc4000_expect(arcadia_program &p, uint16_t a, uint8_t v)
{
	p.loda(0, a);
	p.comi(0, v);
	p.bcfa(0, VC4000_FAIL);
}

inline void vc4000_pass(arcadia_program &p)
{
	p.poke(VC4000_STATUS, 0x00);
	p.forever();
}

// A cartridge of the size with the probe and the fail routine in it.
inline std::vector<uint8_t> vc4000_image(size_t size, const arcadia_program &body, uint8_t fill = 0)
{
	std::vector<uint8_t> image(size, fill);
	arcadia_place(image, body);
	arcadia_place(image, vc4000_fail_routine());
	return image;
}
