// vboy.h - the Virtual Boy's driver state: the VIP's memories and
// registers and the hardware control registers.
#pragma once

#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct vboy_regs
{
	uint32_t ccr, ccsr, cdtr, cdrr;
	uint32_t sdhr, sdlr;   // the keypad's high and low bytes
	uint32_t tlr, thr, tcr, wcr, scr;
};

struct vboy_vip
{
	uint16_t INTPND, INTENB, DPSTTS, DPCTRL, BRTA, BRTB, BRTC, REST, FRMCYC, CTA, XPSTTS, XPCTRL, VER;
	uint16_t SPT[4], GPLT[4], JPLT[4], BKCOL;
};

struct vboy_state
{
	DRIVER_STATE_ALLOC(vboy_state)

	uint16_t *font;    // 2,048 characters of 8 row words
	uint16_t *bgmap;   // VIP 20000-3FFFF
	uint32_t *l_frame_0, *l_frame_1, *r_frame_0, *r_frame_1;
	uint16_t *world, *columntab1, *columntab2, *objects;
	vboy_regs regs;
	vboy_vip  vip;
	bitmap_t *screen_bitmap;
	// What was logged once already, reads [0] and writes [1]: VIP register
	// words, control register words, holes of the map (a program polling
	// one would log each access).
	uint64_t  logged_vip[2];
	uint64_t  logged_ports[2];
	uint32_t  logged_holes[2];
};

inline vboy_state *vboy_state_of(running_machine *machine) { return static_cast<vboy_state *>(machine->driver_data); }
