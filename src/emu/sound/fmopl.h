// fmopl.h - the OPL FM engine: the YM3526, YM3812 and Y8950. Nine
// two-operator channels, a shared LFO, a rhythm mode that turns channels
// 6-8 into five drums over a noise register, two timers with status flags
// and an IRQ, and CSM key-on from timer 1. The Y8950 adds a Delta-T ADPCM
// voice, a keyboard port and a 4-bit I/O port. One signed 16-bit sample
// per chip sample (clock / 72).
//
// The engine knows no streams or timers: its host gives it a timer, an IRQ
// and an update-request routine. Every scratch value of the per-sample loop
// lives in the chip record, so chips may be generated in any order.
#pragma once

#include "emu/attotime.h"

#include <cstdint>

class running_device;
struct ymdeltat_unit;

typedef void (*OPL_TIMERHANDLER)(void *param, int timer, attotime period);
typedef void (*OPL_IRQHANDLER)(void *param, int irq);
typedef void (*OPL_UPDATEHANDLER)(void *param, int min_interval_us);
typedef void (*OPL_PORTHANDLER_W)(void *param, uint8_t data);
typedef uint8_t (*OPL_PORTHANDLER_R)(void *param);

enum : uint8_t
{
	opl_type_wavesel = 0x01,
	opl_type_adpcm = 0x02,
	opl_type_keyboard = 0x04,
	opl_type_io = 0x08,
};

enum { OPL_EG_OFF = 0, OPL_EG_RELEASE, OPL_EG_SUSTAIN, OPL_EG_DECAY, OPL_EG_ATTACK };

struct opl_slot
{
	uint32_t ar, dr, rr;     // rate bases: 0, or 16 + 4n
	uint8_t  KSR;            // 0 with the KSR bit, else 2
	uint8_t  ksl;            // 31 for KSL 0, else 3 - KSL
	uint8_t  ksr;            // kcode >> KSR
	uint8_t  mul;
	uint32_t Cnt, incr;
	uint8_t  FB;             // 0, or feedback + 7
	int32_t *connect;        // where the modulator's output goes
	int32_t  op1_out[2];     // [0] the older
	uint8_t  CON;
	uint8_t  eg_type;        // non-zero: sustained tone
	uint8_t  state;          // OPL_EG_*
	uint32_t TL, TLL;
	int32_t  volume;         // 0 loudest .. 511 silent
	uint32_t sl;
	uint8_t  eg_sh_ar, eg_sel_ar, eg_sh_dr, eg_sel_dr, eg_sh_rr, eg_sel_rr;
	uint32_t key;            // bit 0 key register, 1 rhythm register, 2 CSM
	uint32_t AMmask;
	uint8_t  vib;
	uint16_t wavetable;      // waveform x 1,024
};

struct opl_channel
{
	opl_slot SLOT[2];        // 0 modulator, 1 carrier
	uint32_t block_fnum;     // block << 10 | F-number
	uint32_t fc;
	uint32_t ksl_base;
	uint8_t  kcode;
};

struct opl_chip
{
	opl_channel channels[9];
	uint32_t eg_cnt, eg_timer, eg_timer_add, eg_timer_overflow;
	uint8_t  rhythm;
	uint32_t fnum_steps[1024];
	uint8_t  lfo_am_depth, lfo_pm_depth_range;
	uint32_t lfo_am_cnt, lfo_am_inc, lfo_pm_cnt, lfo_pm_inc;
	uint32_t noise_rng, noise_p, noise_f;
	uint8_t  wavesel;
	uint32_t T[2];
	uint8_t  st[2];
	ymdeltat_unit *deltat;
	uint8_t  portDirection, portLatch;
	OPL_PORTHANDLER_R porthandler_r;
	OPL_PORTHANDLER_W porthandler_w;
	void *   port_param;
	OPL_PORTHANDLER_R keyboardhandler_r;
	OPL_PORTHANDLER_W keyboardhandler_w;
	void *   keyboard_param;
	OPL_TIMERHANDLER timer_handler;
	void *   TimerParam;
	OPL_IRQHANDLER IRQHandler;
	void *   IRQParam;
	OPL_UPDATEHANDLER UpdateHandler;
	void *   UpdateParam;
	uint8_t  type, address, status, statusmask, mode;
	uint32_t clock, rate;
	double   freqbase;
	attotime TimerBase;
	running_device *device;

	// per-sample scratch
	int32_t  output;         // the output accumulator
	int32_t  phase_modulation;
	int32_t  output_deltat[4];
	uint32_t LFO_AM;
	int32_t  LFO_PM;
	// the slots' phase steps at LFO step phase_steps_pm, within one call
	int32_t  phase_steps_pm;
	uint32_t phase_steps[18];
};

opl_chip *ym3526_chip_init(running_device *device, int clock, int rate);
opl_chip *ym3812_chip_init(running_device *device, int clock, int rate);
opl_chip *y8950_chip_init(running_device *device, int clock, int rate);
void opl_chip_shutdown(opl_chip *chip);
void opl_chip_reset(opl_chip *chip);
// Returns the IRQ line.
int opl_chip_write(opl_chip *chip, int a, int v);
uint8_t opl_chip_read(opl_chip *chip, int a);
int opl_chip_timer_over(opl_chip *chip, int c);
// count samples into one 32-bit buffer; the Y8950 adds its Delta-T voice.
void opl_chip_update(opl_chip *chip, int32_t *buffer, int count);
void opl_chip_set_timer_handler(opl_chip *chip, OPL_TIMERHANDLER handler, void *param);
void opl_chip_set_irq_handler(opl_chip *chip, OPL_IRQHANDLER handler, void *param);
void opl_chip_set_update_handler(opl_chip *chip, OPL_UPDATEHANDLER handler, void *param);

// The per-type entry points: all share the engine; the YM3526 and YM3812
// reads set bits 2 and 1.
#define OPL_ENTRY_POINTS(prefix)                                                                                   \
	inline void prefix##_chip_shutdown(opl_chip *chip) { opl_chip_shutdown(chip); }                                \
	inline void prefix##_chip_reset(opl_chip *chip) { opl_chip_reset(chip); }                                      \
	inline int prefix##_chip_write(opl_chip *chip, int a, int v) { return opl_chip_write(chip, a, v); }            \
	inline int prefix##_chip_timer_over(opl_chip *chip, int c) { return opl_chip_timer_over(chip, c); }            \
	inline void prefix##_chip_update(opl_chip *chip, int32_t *buffer, int count) { opl_chip_update(chip, buffer, count); } \
	inline void prefix##_chip_set_timer_handler(opl_chip *chip, OPL_TIMERHANDLER h, void *p) { opl_chip_set_timer_handler(chip, h, p); } \
	inline void prefix##_chip_set_irq_handler(opl_chip *chip, OPL_IRQHANDLER h, void *p) { opl_chip_set_irq_handler(chip, h, p); }       \
	inline void prefix##_chip_set_update_handler(opl_chip *chip, OPL_UPDATEHANDLER h, void *p) { opl_chip_set_update_handler(chip, h, p); }
OPL_ENTRY_POINTS(ym3526)
OPL_ENTRY_POINTS(ym3812)
OPL_ENTRY_POINTS(y8950)
#undef OPL_ENTRY_POINTS

inline uint8_t ym3526_chip_read(opl_chip *chip, int a) { return opl_chip_read(chip, a) | 0x06; }
inline uint8_t ym3812_chip_read(opl_chip *chip, int a) { return opl_chip_read(chip, a) | 0x06; }
inline uint8_t y8950_chip_read(opl_chip *chip, int a) { return opl_chip_read(chip, a); }

void y8950_chip_set_delta_t_memory(opl_chip *chip, uint8_t *memory, uint32_t size);
void y8950_chip_set_port_handler(opl_chip *chip, OPL_PORTHANDLER_W write, OPL_PORTHANDLER_R read, void *param);
void y8950_chip_set_keyboard_handler(opl_chip *chip, OPL_PORTHANDLER_W write, OPL_PORTHANDLER_R read, void *param);

// The run-time tables, for tests.
const int32_t *opl_tl_table();     // 6,144 entries
const uint32_t *opl_sin_table();   // 4 x 1,024 entries
