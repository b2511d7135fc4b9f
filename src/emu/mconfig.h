// mconfig.h - machine configurations built from token arrays.
//
// A driver's machine configuration is an array of token words: each token's
// type word holds the type in bits 0-7 and small operands above; pointers,
// routines and further operands take one word each. machine_config_build
// walks the array into a _machine_config: machine-wide settings and the list
// of device configurations. Devices whose type has a configuration of its own
// are walked afterwards with the device as owner, so they add sub-devices
// tagged "owner:tag".
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/tokenize.h"

#include <cstdint>

class running_machine;
struct _voxa_file;
struct bitmap_t;
struct rectangle;
struct gfx_decode_entry;

enum machine_config_token_type
{
	MACHINE_TOKEN_INVALID = 0,
	MACHINE_TOKEN_END,                   // 1
	MACHINE_TOKEN_INCLUDE,               // 2: token array
	MACHINE_TOKEN_DEVICE_ADD,            // 3: clock 0-23 | clock 24-31, type, tag
	MACHINE_TOKEN_DEVICE_REMOVE,         // 4: tag
	MACHINE_TOKEN_DEVICE_MODIFY,         // 5: tag
	MACHINE_TOKEN_DEVICE_CLOCK,          // 6: clock 0-23 | clock 24-31
	MACHINE_TOKEN_DEVICE_MAP,            // 7: space in 8-15 | address map
	MACHINE_TOKEN_DEVICE_CONFIG,         // 8: static configuration
	MACHINE_TOKEN_DEVICE_DATA32,         // 9: size 8-11, offset 12-23 | value
	MACHINE_TOKEN_DEVICE_DATA64,         // 10: size 8-11, offset 12-23 | low | high
	MACHINE_TOKEN_DEVICE_DATAFP,         // 11: size 8-11, bits 12-17, offset 18-29 | value
	MACHINE_TOKEN_DEVICE_CUSTOM,         // 12-21: the device's custom-configuration routine
	MACHINE_TOKEN_DEVICE_CUSTOM_LAST = MACHINE_TOKEN_DEVICE_CUSTOM + 9,
	MACHINE_TOKEN_DRIVER_DATA,           // 22: driver-state allocator
	MACHINE_TOKEN_QUANTUM_TIME,          // 23: femtoseconds low | high
	MACHINE_TOKEN_PERFECT_CPU,           // 24: tag
	MACHINE_TOKEN_WATCHDOG_VBLANK,       // 25: count in 8-31
	MACHINE_TOKEN_WATCHDOG_TIME,         // 26: femtoseconds low | high
	MACHINE_TOKEN_MACHINE_START,         // 27
	MACHINE_TOKEN_MACHINE_RESET,         // 28
	MACHINE_TOKEN_NVRAM_HANDLER,         // 29
	MACHINE_TOKEN_MEMCARD_HANDLER,       // 30
	MACHINE_TOKEN_VIDEO_ATTRIBUTES,      // 31: flags in 8-31
	MACHINE_TOKEN_GFXDECODE,             // 32
	MACHINE_TOKEN_PALETTE_LENGTH,        // 33: count in 8-31
	MACHINE_TOKEN_DEFAULT_LAYOUT,        // 34
	MACHINE_TOKEN_PALETTE_INIT,          // 35
	MACHINE_TOKEN_VIDEO_START,           // 36
	MACHINE_TOKEN_VIDEO_RESET,           // 37
	MACHINE_TOKEN_VIDEO_EOF,             // 38
	MACHINE_TOKEN_VIDEO_UPDATE,          // 39
	MACHINE_TOKEN_SOUND_START,           // 40
	MACHINE_TOKEN_SOUND_RESET            // 41
};

static_assert(MACHINE_TOKEN_DEVICE_CUSTOM_LAST == 21 && MACHINE_TOKEN_DRIVER_DATA == 22 &&
              MACHINE_TOKEN_SOUND_RESET == 41, "token numbers");

/* ----- configuration routines ----- */

typedef void *(*driver_data_alloc_func)(running_machine *machine);
typedef void (*machine_start_func)(running_machine *machine);
typedef void (*machine_reset_func)(running_machine *machine);
typedef void (*nvram_handler_func)(running_machine *machine, _voxa_file *file, int read_or_write);
// action: 0 create, 1 insert, 2 eject
typedef void (*memcard_handler_func)(running_machine *machine, _voxa_file *file, int action);
typedef void (*palette_init_func)(running_machine *machine, const uint8_t *color_prom);
typedef void (*video_start_func)(running_machine *machine);
typedef void (*video_reset_func)(running_machine *machine);
typedef void (*video_eof_func)(running_machine *machine);
typedef uint32_t (*video_update_func)(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
typedef void (*sound_start_func)(running_machine *machine);
typedef void (*sound_reset_func)(running_machine *machine);

/* ----- the configuration ----- */

struct _machine_config
{
	driver_data_alloc_func   driver_data_alloc;
	attotime                 minimum_quantum;
	const char *             perfect_cpu_quantum;   // tag of the CPU for perfect interleave
	int32_t                  watchdog_vblank_count;
	attotime                 watchdog_time;
	machine_start_func       machine_start;
	machine_reset_func       machine_reset;
	nvram_handler_func       nvram_handler;
	memcard_handler_func     memcard_handler;
	uint32_t                 video_attributes;
	const gfx_decode_entry * gfxdecodeinfo;
	uint32_t                 total_colors;          // palette length
	const char *             default_layout;
	palette_init_func        init_palette;
	video_start_func         video_start;
	video_reset_func         video_reset;
	video_eof_func           video_eof;
	video_update_func        video_update;
	sound_start_func         sound_start;
	sound_reset_func         sound_reset;
	tagged_device_list<device_config> devicelist;
};
typedef struct _machine_config machine_config;

// A new configuration registered in global_resource_pool; free it with
// global_pool_free_object. Faulty tokens raise emu_fatalerror.
_machine_config *machine_config_build(const machine_config_token *tokens);

// Walks one token array; owner is the device whose own configuration this
// is (null for the driver's), depth 0 for the driver's array.
void machine_config_parse_tokens(_machine_config *config, const machine_config_token *tokens,
                                 const device_config *owner, int depth);

// owner:tag, or tag alone without an owner.
dynstr *device_config_build_child_tag(const device_config *owner, dynstr *string, const char *tag);

/* ----- writing token arrays ----- */

// A 32-bit value split over a type word and the word after it.
#define MCONFIG_TOKEN_SPLIT32(type, value) \
	TOKEN_UINT32(token_split32_first(type, value)), TOKEN_UINT32(token_split32_second(value))
#define MCONFIG_TOKEN_FSEC64(type, femtoseconds) \
	TOKEN_UINT32(type), TOKEN_UINT32(uint64_t(femtoseconds) & 0xffffffffu), TOKEN_UINT32(uint64_t(femtoseconds) >> 32)
#define MCONFIG_TOKEN_OPERAND24(type, value) \
	TOKEN_UINT32(uint32_t(type) | (uint32_t(value) << 8))

#define MCONFIG_START(name)                   const machine_config_token name[] = {
#define MCONFIG_END                           TOKEN_UINT32(MACHINE_TOKEN_END) };
#define MCONFIG_INCLUDE(tokens)               TOKEN_UINT32(MACHINE_TOKEN_INCLUDE), TOKEN_PTR(tokens),

#define MCONFIG_DEVICE_ADD(tag, type, clock) \
	MCONFIG_TOKEN_SPLIT32(MACHINE_TOKEN_DEVICE_ADD, clock), TOKEN_ROUTINE(type), TOKEN_STRING(tag),
#define MCONFIG_DEVICE_REMOVE(tag)            TOKEN_UINT32(MACHINE_TOKEN_DEVICE_REMOVE), TOKEN_STRING(tag),
#define MCONFIG_DEVICE_MODIFY(tag)            TOKEN_UINT32(MACHINE_TOKEN_DEVICE_MODIFY), TOKEN_STRING(tag),
#define MCONFIG_DEVICE_CLOCK(clock)           MCONFIG_TOKEN_SPLIT32(MACHINE_TOKEN_DEVICE_CLOCK, clock),
#define MCONFIG_DEVICE_MAP(space, map) \
	TOKEN_UINT32(MACHINE_TOKEN_DEVICE_MAP | token_field(space, 8, 8)), TOKEN_PTR(map),
#define MCONFIG_DEVICE_CONFIG(config)         TOKEN_UINT32(MACHINE_TOKEN_DEVICE_CONFIG), TOKEN_PTR(&(config)),

#define MCONFIG_DEVICE_CONFIG_DATA32(size, offset, value) \
	TOKEN_UINT32(MACHINE_TOKEN_DEVICE_DATA32 | token_field(size, 8, 4) | token_field(offset, 12, 12)), \
	TOKEN_UINT32(uint32_t(value)),
#define MCONFIG_DEVICE_CONFIG_DATA64(size, offset, value) \
	TOKEN_UINT32(MACHINE_TOKEN_DEVICE_DATA64 | token_field(size, 8, 4) | token_field(offset, 12, 12)), \
	TOKEN_UINT32(uint64_t(value) & 0xffffffffu), TOKEN_UINT32(uint64_t(value) >> 32),
// value / 2^fracbits
#define MCONFIG_DEVICE_CONFIG_DATAFP(size, offset, value, fracbits) \
	TOKEN_UINT32(MACHINE_TOKEN_DEVICE_DATAFP | token_field(size, 8, 4) | token_field(fracbits, 12, 6) | \
	             token_field(offset, 18, 12)), \
	TOKEN_UINT32(uint32_t(int32_t(value))),

#define MCONFIG_DRIVER_DATA(alloc)            TOKEN_UINT32(MACHINE_TOKEN_DRIVER_DATA), TOKEN_ROUTINE(alloc),
#define MCONFIG_QUANTUM_TIME(femtoseconds)    MCONFIG_TOKEN_FSEC64(MACHINE_TOKEN_QUANTUM_TIME, femtoseconds),
#define MCONFIG_QUANTUM_PERFECT_CPU(tag)      TOKEN_UINT32(MACHINE_TOKEN_PERFECT_CPU), TOKEN_STRING(tag),
#define MCONFIG_WATCHDOG_VBLANK_INIT(count)   MCONFIG_TOKEN_OPERAND24(MACHINE_TOKEN_WATCHDOG_VBLANK, count),
#define MCONFIG_WATCHDOG_TIME_INIT(femtoseconds) MCONFIG_TOKEN_FSEC64(MACHINE_TOKEN_WATCHDOG_TIME, femtoseconds),
#define MCONFIG_MACHINE_START(func)           TOKEN_UINT32(MACHINE_TOKEN_MACHINE_START), TOKEN_ROUTINE(func),
#define MCONFIG_MACHINE_RESET(func)           TOKEN_UINT32(MACHINE_TOKEN_MACHINE_RESET), TOKEN_ROUTINE(func),
#define MCONFIG_NVRAM_HANDLER(func)           TOKEN_UINT32(MACHINE_TOKEN_NVRAM_HANDLER), TOKEN_ROUTINE(func),
#define MCONFIG_MEMCARD_HANDLER(func)         TOKEN_UINT32(MACHINE_TOKEN_MEMCARD_HANDLER), TOKEN_ROUTINE(func),
#define MCONFIG_VIDEO_ATTRIBUTES(flags)       MCONFIG_TOKEN_OPERAND24(MACHINE_TOKEN_VIDEO_ATTRIBUTES, flags),
#define MCONFIG_GFXDECODE(gfx)                TOKEN_UINT32(MACHINE_TOKEN_GFXDECODE), TOKEN_PTR(gfx),
#define MCONFIG_PALETTE_LENGTH(length)        MCONFIG_TOKEN_OPERAND24(MACHINE_TOKEN_PALETTE_LENGTH, length),
#define MCONFIG_DEFAULT_LAYOUT(layout)        TOKEN_UINT32(MACHINE_TOKEN_DEFAULT_LAYOUT), TOKEN_STRING(layout),
#define MCONFIG_PALETTE_INIT(func)            TOKEN_UINT32(MACHINE_TOKEN_PALETTE_INIT), TOKEN_ROUTINE(func),
#define MCONFIG_VIDEO_START(func)             TOKEN_UINT32(MACHINE_TOKEN_VIDEO_START), TOKEN_ROUTINE(func),
#define MCONFIG_VIDEO_RESET(func)             TOKEN_UINT32(MACHINE_TOKEN_VIDEO_RESET), TOKEN_ROUTINE(func),
#define MCONFIG_VIDEO_EOF(func)               TOKEN_UINT32(MACHINE_TOKEN_VIDEO_EOF), TOKEN_ROUTINE(func),
#define MCONFIG_VIDEO_UPDATE(func)            TOKEN_UINT32(MACHINE_TOKEN_VIDEO_UPDATE), TOKEN_ROUTINE(func),
#define MCONFIG_SOUND_START(func)             TOKEN_UINT32(MACHINE_TOKEN_SOUND_START), TOKEN_ROUTINE(func),
#define MCONFIG_SOUND_RESET(func)             TOKEN_UINT32(MACHINE_TOKEN_SOUND_RESET), TOKEN_ROUTINE(func),
