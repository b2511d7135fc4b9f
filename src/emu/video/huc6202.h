// huc6202.h - the HuC6202 video priority controller (VPC) of the
// SuperGrafx: picks the VDC that the CPU's port space reaches, splits each
// line into four regions by two window positions and mixes the two VDCs'
// lines by per-region enables and priority modes.
//
//   offset  r/w  meaning
//   0       r/w  regions 0 (bits 0-3) and 1 (4-7): bit 0/4 VDC 0 on,
//                1/5 VDC 1 on, 2-3/6-7 priority mode
//   1       r/w  the same for regions 2 and 3
//   2, 3    r/w  window 1: low byte, bits 8-9
//   4, 5    r/w  window 2: low byte, bits 8-9
//   6       w    bit 0: the VDC of the port space (ST0/ST1/ST2)
//   6, 7    r    0
//
// A position x lies in region (x > window 1 or window 1 < 64) + 2 x (the
// same for window 2). Modes: 0 VDC 0 over VDC 1; 1 VDC 1 sprites over
// VDC 0 background; 2 VDC 1 background over VDC 0 sprites; 3 nothing.
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct running_device;

struct vpc_region
{
	uint8_t priority;
	uint8_t vdc0_enable;
	uint8_t vdc1_enable;
};

struct vpc_state
{
	vpc_region region[4];
	uint8_t    region_map[512];
	uint8_t    registers[2];
	uint16_t   window1;
	uint16_t   window2;
	uint8_t    vdc_select;
};

extern vpc_state vpc;

// Regions as after 11h in registers 0 and 1, windows 0, VDC 0 selected;
// the region map is left as it is.
void vpc_reset();
uint8_t vpc_r(address_space *space, offs_t offset);
void vpc_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sgx_vdc_r(address_space *space, offs_t offset);
void sgx_vdc_w(address_space *space, offs_t offset, uint8_t data);

// The SuperGrafx's line callback (262 a frame).
void sgx_line_tick(running_device *cpu);
