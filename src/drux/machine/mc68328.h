// mc68328.h - the Motorola MC68328 "DragonBall" integrated peripheral block:
// chip selects, PLL, interrupt controller, ten parallel ports, two timers,
// PWM, SPI master, UART, LCD controller and real-time clock in the 4 KB
// window 0xFFF000-0xFFFFFF of a 68000. Add it with the tag "dragonball":
// its timer callbacks find it by that tag.
//
// Registers (offset from 0xFFF000; 8e/8o an 8-bit register in the even or
// odd byte of its word, 32 two words, upper half first):
//   000 SCR 8e 0x0C (writes ignored)     100-10E GRPBASEA-D, GRPMASKA-D
//   110-14E CSA0-CSD3 32 0x00010006 (halves merged under the mask)
//   200 PLLCR 0x2400   202 PLLFSR 0x0123 (bit 15 flips after each read)
//   207 PCTLR 8o 0x1F  300 IVR 8e   302 ICR
//   304 IMR 32 0x00FFFFFF  308 IWR 32 0x00FFFFFF  30C ISR 32  310 IPR 32
//   400-44B ports A B C D E F G J K M at 400 + 8n: DIR 8e, DATA 8o, PUEN 8e
//       and SEL 8o in the next word (A B C J: no PUEN; D: PUEN only, then
//       PDPOL 41C 8e, PDIRQEN 41D 8o, PDIRQEDGE 41F 8o)
//   500 PWMC 502 PWMP 504 PWMW 506 PWMCNT
//   600-60A TCTL1 TPRER1 TCMP1 (0xFFFF) TCR1 TCN1 TSTAT1; 60C-616 timer 2
//   618 WCTLR 61A WCMPR 0xFFFF 61C WCN   700 SPISR
//   800 SPIMDATA 802 SPIMCONT   900-908 USTCNT UBAUD (0x3F) URX UTX UMISC
//   A00 LSSA 32, A05-A32 the LCD controller (LCKCON A27 bit 7: enable)
//   B00 HMSR 32 (& 0x1F3F003F)  B04 ALARM 32  B0C RTCCTL (& 0xA0)
//   B0E RTCISR (write 1 to clear)  B10 RTCIENR (& 0x1F)  B12 STPWTCH (& 0x3F)
//
// Interrupt sources (ISR/IPR/IMR/IWR bits): 0 SPI master, 1 timer 2,
// 4 RTC, 7 PWM, 8-15 port D pins, 20 pen, 22 timer 1; grouped onto CPU
// levels 7 (bit 23), 6 (19, 21, 22), 5 (20), 4 (0-4, 6-15), 3 (18), 2 (17),
// 1 (16), asserted with the vector IVR | level.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

typedef void (*mc68328_spim_write_func)(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
typedef uint16_t (*mc68328_spim_read_func)(running_device *device, offs_t offset, uint16_t mem_mask);
typedef void (*mc68328_trigger_func)(running_device *device);

// Port callbacks in the order A, B, C, D, E, F, G, J, K, M; null: none (an
// input reads the stored byte). The port D output is never called.
enum { MC68328_PORTS = 10 };

struct mc68328_config
{
	const char *cpu_tag;
	write8_device_func out_port[MC68328_PORTS];
	read8_device_func in_port[MC68328_PORTS];
	write8_device_func out_pwm;               // the new pin level, 0 or 1
	mc68328_spim_write_func out_spim;
	mc68328_spim_read_func in_spim;
	mc68328_trigger_func spim_xch_trigger;    // software started an exchange
};

struct mc68328_regs
{
	uint8_t scr;
	uint16_t grpbase[4], grpmask[4];
	uint32_t cs[16];                          // CSA0-3, CSB0-3, CSC0-3, CSD0-3
	uint16_t pllcr, pllfsr;
	uint8_t pctlr;
	uint8_t ivr;
	uint16_t icr;
	uint32_t imr, iwr, isr, ipr;
	uint8_t dir[MC68328_PORTS], data[MC68328_PORTS], puen[MC68328_PORTS], sel[MC68328_PORTS];
	uint8_t pdpol, pdirqen, pdirqedge;
	uint8_t pddataedge;                       // port D rising-edge latch
	uint16_t pwmc, pwmp, pwmw, pwmcnt;
	uint16_t tctl[2], tprer[2], tcmp[2], tcr[2], tcn[2], tstat[2];
	uint16_t wctlr, wcmpr, wcn;
	uint16_t spisr, spimdata, spimcont;
	uint16_t ustcnt, ubaud, urx, utx, umisc;
	uint32_t lssa;
	uint8_t lvpw;
	uint16_t lxmax, lymax, lcxp, lcyp, lcwch;
	uint8_t lblkc, lpicf, lpolcf, lacdrc, lpxcd, lckcon, llbar, lotcr, lposr, lfrcm;
	uint16_t lgpmr;
	uint32_t hmsr, alarm;
	uint16_t rtcctl, rtcisr, rtcienr, stpwtch;
};

void mc68328_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MC68328 mc68328_get_info

#define MCONFIG_MC68328_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, MC68328, 0) \
	MCONFIG_DEVICE_CONFIG(config)

// The window's handlers, for AM_DEVREADWRITE over 0xFFF000-0xFFFFFF.
uint16_t mc68328_r(running_device *device, offs_t offset, uint16_t mem_mask);
void mc68328_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);

// The pen interrupt: non-zero raises source 20; zero clears its pending bit
// and then the source.
void mc68328_pen_irq_w(running_device *device, int state);
// Port D pin bit (0-7) takes bit `bit` of pins; a rising edge latches.
void mc68328_port_d_input_w(running_device *device, int pins, int bit);
// Raises (active non-zero) or clears interrupt sources.
void mc68328_irq_update(running_device *device, uint32_t sources, int active);

// The register record, for the machine (LSSA, LCKCON) and tests.
const mc68328_regs *mc68328_get_regs(running_device *device);
