// gtia.h - GTIA of the Atari 8-bit computers and the 5200: colour
// registers, players and missiles drawn over ANTIC's line, priorities,
// collisions, triggers and the console keys.
//
//  index  write            read
//  00-03  HPOSP0-3         M0PF-M3PF   missile to playfield collisions
//  04-07  HPOSM0-3         P0PF-P3PF   player to playfield
//  08-0B  SIZEP0-3         M0PL-M3PL   missile to player
//  0C     SIZEM            P0PL        player to player (0C-0F)
//  0D-10  GRAFP0-3         P1PL-P3PL, TRIG0 (10-13)
//  11     GRAFM
//  12-15  COLPM0-3         14 PAL
//  16-19  COLPF0-3
//  1A     COLBK
//  1B-1E  PRIOR VDELAY GRACTL HITCLR
//  1F     CONSOL           CONSOL (console keys)
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;

struct gtia_interface
{
	uint8_t (*console_read)(running_machine *machine);
	void (*console_write)(running_machine *machine, uint8_t data);
};

struct gtia_readregs
{
	uint8_t m0pf, m1pf, m2pf, m3pf, p0pf, p1pf, p2pf, p3pf;
	uint8_t m0pl, m1pl, m2pl, m3pl, p0pl, p1pl, p2pl, p3pl;
	uint8_t but[4];
	uint8_t pal;
	uint8_t gtia15, gtia16, gtia17, gtia18, gtia19, gtia1a, gtia1b, gtia1c, gtia1d, gtia1e;
	uint8_t cons;
};

struct gtia_writeregs
{
	uint8_t hposp0, hposp1, hposp2, hposp3, hposm0, hposm1, hposm2, hposm3;
	uint8_t sizep0, sizep1, sizep2, sizep3, sizem;
	uint8_t grafp0[2], grafp1[2], grafp2[2], grafp3[2], grafm[2];
	uint8_t colpm0, colpm1, colpm2, colpm3, colpf0, colpf1, colpf2, colpf3, colbk;
	uint8_t prior, vdelay, gractl, hitclr, cons;
};

struct gtia_state
{
	gtia_readregs r;
	gtia_writeregs w;
	uint8_t player[4], missile[4];   // the active graphics (derived)
	uint8_t vdelay_p[4], vdelay_m[4];
	uint8_t pmbuf[64 + 256 + 64];
	gtia_interface intf;
};

extern gtia_state gtia;

uint8_t atari_gtia_r(address_space *space, offs_t offset);
void atari_gtia_w(address_space *space, offs_t offset, uint8_t data);
void gtia_init(running_machine *machine, const gtia_interface *intf);
void gtia_reset(running_machine *machine);
// Players, missiles, collisions and priorities over the line (scanlines 8-255).
void gtia_draw_line(int scanline);
// The 64 priority tables (8 rows x 256) into prio.
void gtia_build_priority_tables(uint8_t *prio);
