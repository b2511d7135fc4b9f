// addrmap.h - address maps: the token format, the parsed map and the macros
// drivers and devices write their maps with.
//
// A token's type is bits 0-7 of its first word. 32-bit values that share the
// type word are split: bits 0-23 in bits 8-31 of the type word, bits 24-31 in
// bits 0-7 of the next word.
//
//   type  token          words  operands
//   1     START          1      8-15 space, 16-23 data bits
//   2     END            1
//   3     INCLUDE        2      token array
//   4     GLOBAL_MASK    2      split 32-bit mask
//   5     UNMAP_VALUE    1      bit 8: unmapped reads give all ones
//   6     RANGE          3      first, last address
//   7     MASK           2      split 32-bit mask
//   8     MIRROR         2      split 32-bit mirror
//   9     READ           1-4    8-15 handler type, 16-23 bits, 24-31 lanes;
//   10    WRITE                 FUNCTION/DEVICE: routine, name; DEVICE/PORT/
//                               BANK: tag
//   11    READWRITE      1-6    read routine, name, write routine, name; tag
//   12    REGION         3      split 32-bit offset, region tag
//   13    SHARE          2      tag
//   14    BASEPTR        2      pointer variable
//   15    BASE_MEMBER    1      8-31 offset in the driver state
//   16    BASE_GENERIC   1      8-31 offset in the generic pointers
//   17    SIZEPTR        2      32-bit size variable
//   18    SIZE_MEMBER    1      8-31 offset in the driver state
//   19    SIZE_GENERIC   1      8-31 offset in the generic pointers
#pragma once

#include "emu/devintrf.h"
#include "emu/tokenize.h"
#include "lib/util/dynstr.h"

#include <cstddef>
#include <cstdint>

struct game_driver;
struct _memory_private;

enum addrmap_token_type
{
	ADDRMAP_TOKEN_INVALID = 0,
	ADDRMAP_TOKEN_START,
	ADDRMAP_TOKEN_END,
	ADDRMAP_TOKEN_INCLUDE,
	ADDRMAP_TOKEN_GLOBAL_MASK,
	ADDRMAP_TOKEN_UNMAP_VALUE,
	ADDRMAP_TOKEN_RANGE,
	ADDRMAP_TOKEN_MASK,
	ADDRMAP_TOKEN_MIRROR,
	ADDRMAP_TOKEN_READ,
	ADDRMAP_TOKEN_WRITE,
	ADDRMAP_TOKEN_READWRITE,
	ADDRMAP_TOKEN_REGION,
	ADDRMAP_TOKEN_SHARE,
	ADDRMAP_TOKEN_BASEPTR,
	ADDRMAP_TOKEN_BASE_MEMBER,
	ADDRMAP_TOKEN_BASE_GENERIC,
	ADDRMAP_TOKEN_SIZEPTR,
	ADDRMAP_TOKEN_SIZE_MEMBER,
	ADDRMAP_TOKEN_SIZE_GENERIC
};

static_assert(ADDRMAP_TOKEN_SIZE_GENERIC == 19, "token numbers");

enum map_handler_type
{
	MAP_HANDLER_NONE = 0,
	MAP_HANDLER_RAM,
	MAP_HANDLER_ROM,
	MAP_HANDLER_NOP,
	MAP_HANDLER_UNMAP,
	MAP_HANDLER_FUNCTION,
	MAP_HANDLER_DEVICE,
	MAP_HANDLER_PORT,
	MAP_HANDLER_BANK
};

/* ----- the parsed map ----- */

struct map_handler_data
{
	uint32_t    type;          // map_handler_type
	uint8_t     bits;          // 0 = the space's data width
	uint8_t     mask;          // lane mask
	genf        handler;
	const char *name;
	const char *tag;           // resolved, in derived_tag
	dynstr      derived_tag;
};

struct _address_map_entry
{
	_address_map_entry();
	~_address_map_entry();

	_address_map_entry *next;
	dynstr              region_string;

	uint32_t            addrstart;
	uint32_t            addrend;
	uint32_t            addrmirror;
	uint32_t            addrmask;

	map_handler_data    read;
	map_handler_data    write;

	const char *        share;
	void **             baseptr;
	uint32_t *          sizeptr;
	uint32_t            baseptroffs_plus1;
	uint32_t            sizeptroffs_plus1;
	uint32_t            genbaseptroffs_plus1;
	uint32_t            gensizeptroffs_plus1;

	const char *        region;
	uint32_t            rgnoffs;

	void *              memory;    // filled at machine start

	uint32_t            bytestart;
	uint32_t            byteend;
	uint32_t            bytemirror;
	uint32_t            bytemask;
};
typedef struct _address_map_entry address_map_entry;

struct _address_map
{
	uint8_t             spacenum;
	uint8_t             databits;
	uint8_t             unmapval;
	uint32_t            globalmask;    // 0 = none
	address_map_entry * entrylist;
};
typedef struct _address_map address_map;

// The map of one space of a configuration: its internal map, the tokens the
// machine configuration attached, then its default map, in that entry order.
// With memory data, share tags are recorded in its share map. Lives in
// global_resource_pool.
address_map *address_map_alloc(const device_config *config, const game_driver *driver, int spacenum,
                               _memory_private *memdata);
void address_map_free(address_map *map);
void address_map_detokenize(_memory_private *memdata, address_map *map, const game_driver *driver,
                            const device_config *config, const addrmap_token *tokens);

/* ----- writing maps ----- */

#define ADDRMAP_SPLIT32(type, value) \
	TOKEN_UINT32(token_split32_first(type, value)), TOKEN_UINT32(token_split32_second(value))
#define ADDRMAP_HANDLER_WORD(tokentype, handlertype, bits, lanes) \
	TOKEN_UINT32(uint32_t(tokentype) | token_field(handlertype, 8, 8) | token_field(bits, 16, 8) | \
	             token_field(lanes, 24, 8))

#define ADDRESS_MAP_START(name, space, bits) \
	const addrmap_token name[] = { \
		TOKEN_UINT32(ADDRMAP_TOKEN_START | token_field(space, 8, 8) | token_field(bits, 16, 8)),
#define ADDRESS_MAP_END                     TOKEN_UINT32(ADDRMAP_TOKEN_END) };
#define AM_INCLUDE(map)                     TOKEN_UINT32(ADDRMAP_TOKEN_INCLUDE), TOKEN_PTR(map),
#define AM_GLOBALMASK(mask)                 ADDRMAP_SPLIT32(ADDRMAP_TOKEN_GLOBAL_MASK, mask),
#define AM_UNMAP_LOW                        TOKEN_UINT32(ADDRMAP_TOKEN_UNMAP_VALUE),
#define AM_UNMAP_HIGH                       TOKEN_UINT32(ADDRMAP_TOKEN_UNMAP_VALUE | token_field(1, 8, 1)),
#define AM_RANGE(start, end)                TOKEN_UINT32(ADDRMAP_TOKEN_RANGE), TOKEN_UINT32(start), TOKEN_UINT32(end),
#define AM_MASK(mask)                       ADDRMAP_SPLIT32(ADDRMAP_TOKEN_MASK, mask),
#define AM_MIRROR(mirror)                   ADDRMAP_SPLIT32(ADDRMAP_TOKEN_MIRROR, mirror),

#define AM_READ_TYPE(type)                  ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_READ, type, 0, 0),
#define AM_WRITE_TYPE(type)                 ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_WRITE, type, 0, 0),
#define AM_READWRITE_TYPE(type)             ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_READWRITE, type, 0, 0),
#define AM_RAM                              AM_READWRITE_TYPE(MAP_HANDLER_RAM)
#define AM_ROM                              AM_READ_TYPE(MAP_HANDLER_ROM)
#define AM_NOP                              AM_READWRITE_TYPE(MAP_HANDLER_NOP)
#define AM_READNOP                          AM_READ_TYPE(MAP_HANDLER_NOP)
#define AM_WRITENOP                         AM_WRITE_TYPE(MAP_HANDLER_NOP)
#define AM_UNMAP                            AM_READWRITE_TYPE(MAP_HANDLER_UNMAP)

// Space handlers; bits 0 = the space's width, lanes select narrower lanes.
#define AM_READ_BITS(func, bits, lanes) \
	ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_READ, MAP_HANDLER_FUNCTION, bits, lanes), TOKEN_ROUTINE(func), TOKEN_STRING(#func),
#define AM_WRITE_BITS(func, bits, lanes) \
	ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_WRITE, MAP_HANDLER_FUNCTION, bits, lanes), TOKEN_ROUTINE(func), TOKEN_STRING(#func),
#define AM_READWRITE_BITS(rfunc, wfunc, bits, lanes) \
	ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_READWRITE, MAP_HANDLER_FUNCTION, bits, lanes), \
	TOKEN_ROUTINE(rfunc), TOKEN_STRING(#rfunc), TOKEN_ROUTINE(wfunc), TOKEN_STRING(#wfunc),
#define AM_READ(func)                       AM_READ_BITS(func, 0, 0)
#define AM_WRITE(func)                      AM_WRITE_BITS(func, 0, 0)
#define AM_READWRITE(rfunc, wfunc)          AM_READWRITE_BITS(rfunc, wfunc, 0, 0)

// Device handlers.
#define AM_DEVREAD_BITS(tag, func, bits, lanes) \
	ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_READ, MAP_HANDLER_DEVICE, bits, lanes), TOKEN_ROUTINE(func), TOKEN_STRING(#func), \
	TOKEN_STRING(tag),
#define AM_DEVWRITE_BITS(tag, func, bits, lanes) \
	ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_WRITE, MAP_HANDLER_DEVICE, bits, lanes), TOKEN_ROUTINE(func), TOKEN_STRING(#func), \
	TOKEN_STRING(tag),
#define AM_DEVREADWRITE_BITS(tag, rfunc, wfunc, bits, lanes) \
	ADDRMAP_HANDLER_WORD(ADDRMAP_TOKEN_READWRITE, MAP_HANDLER_DEVICE, bits, lanes), \
	TOKEN_ROUTINE(rfunc), TOKEN_STRING(#rfunc), TOKEN_ROUTINE(wfunc), TOKEN_STRING(#wfunc), TOKEN_STRING(tag),
#define AM_DEVREAD(tag, func)               AM_DEVREAD_BITS(tag, func, 0, 0)
#define AM_DEVWRITE(tag, func)              AM_DEVWRITE_BITS(tag, func, 0, 0)
#define AM_DEVREADWRITE(tag, rfunc, wfunc)  AM_DEVREADWRITE_BITS(tag, rfunc, wfunc, 0, 0)

// Ports and banks.
#define AM_READ_PORT(tag)                   AM_READ_TYPE(MAP_HANDLER_PORT) TOKEN_STRING(tag),
#define AM_WRITE_PORT(tag)                  AM_WRITE_TYPE(MAP_HANDLER_PORT) TOKEN_STRING(tag),
#define AM_READWRITE_PORT(tag)              AM_READWRITE_TYPE(MAP_HANDLER_PORT) TOKEN_STRING(tag),
#define AM_READ_BANK(tag)                   AM_READ_TYPE(MAP_HANDLER_BANK) TOKEN_STRING(tag),
#define AM_WRITE_BANK(tag)                  AM_WRITE_TYPE(MAP_HANDLER_BANK) TOKEN_STRING(tag),
#define AM_READWRITE_BANK(tag)              AM_READWRITE_TYPE(MAP_HANDLER_BANK) TOKEN_STRING(tag),

// Backing memory.
#define AM_REGION(tag, offs) \
	ADDRMAP_SPLIT32(ADDRMAP_TOKEN_REGION, offs), TOKEN_STRING(tag),
#define AM_SHARE(tag)                       TOKEN_UINT32(ADDRMAP_TOKEN_SHARE), TOKEN_STRING(tag),
#define AM_BASE(ptr)                        TOKEN_UINT32(ADDRMAP_TOKEN_BASEPTR), TOKEN_PTR(ptr),
#define AM_SIZE(ptr)                        TOKEN_UINT32(ADDRMAP_TOKEN_SIZEPTR), TOKEN_PTR(ptr),
#define AM_BASE_MEMBER(type, member) \
	TOKEN_UINT32(ADDRMAP_TOKEN_BASE_MEMBER | token_field(offsetof(type, member), 8, 24)),
#define AM_SIZE_MEMBER(type, member) \
	TOKEN_UINT32(ADDRMAP_TOKEN_SIZE_MEMBER | token_field(offsetof(type, member), 8, 24)),
#define AM_BASE_GENERIC(member) \
	TOKEN_UINT32(ADDRMAP_TOKEN_BASE_GENERIC | token_field(offsetof(generic_pointers, member), 8, 24)),
#define AM_SIZE_GENERIC(member) \
	TOKEN_UINT32(ADDRMAP_TOKEN_SIZE_GENERIC | token_field(offsetof(generic_pointers, member##_size), 8, 24)),
