// Address-map tokens: parsing, combination and the parser's messages.
#include "emu/addrmap.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parser's messages open with this driver's source file and short name, which is where
// "src/drux/drivers/maptest: maptest " in the expected texts comes from.
const game_driver map_driver = { "src/drux/drivers/maptest", "0", "maptest", "Map test", "2024", "Test",
                                 nullptr, nullptr, nullptr, nullptr, nullptr, 0 };

// Token lists that map_get_info hands out as a device's internal and default maps. They start as
// null and are shared by every test here, so a test that sets them has to set them back.
const addrmap_token *internal_tokens;
const addrmap_token *default_tokens;

// Device info callback that answers three queries: the token size, the internal map and the
// default map of space 0. For other states it leaves info as it was. The casts are needed because
// info->p is not a pointer to const.
void map_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 8;
	else if (state == DEVICE_INFO_INTERNAL_MAP_0)
		info->p = const_cast<addrmap_token *>(internal_tokens);
	else if (state == DEVICE_INFO_DEFAULT_MAP_0)
		info->p = const_cast<addrmap_token *>(default_tokens);
}

// Handlers that only lend their address and name to a map. The tests parse maps and never access
// memory through them, so the bodies do not matter.
uint8_t r8(address_space *, offs_t) { return 0; }
void w8(address_space *, offs_t, uint8_t) {}
uint16_t dr16(running_device *, offs_t, uint16_t) { return 0; }
void dw16(running_device *, offs_t, uint16_t, uint16_t) {}

// Parses one token list into a new, zeroed map. On success the caller owns the map and must call
// address_map_free. Without a config there is no device against which tags could be resolved,
// which is enough for maps without tags.
address_map *parse(const addrmap_token *tokens, const device_config *config = nullptr)
{
	address_map *map = resource_pool_alloc_clear<address_map>(&global_resource_pool, __FILE__, __LINE__);
	try
	{
		address_map_detokenize(nullptr, map, &map_driver, config, tokens);
	}
	catch (...)
	{
		// When parsing throws, the caller never gets the pointer, so the half-built map is
		// released here before the error goes on.
		address_map_free(map);
		throw;
	}
	return map;
}

// Gives the text of the fatal error that parsing raises, or an empty string when the map parses.
// An exception of another type is not caught and fails the test.
std::string parse_error(const addrmap_token *tokens)
{
	try
	{
		address_map_free(parse(tokens));
	}
	catch (emu_fatalerror &err)
	{
		return err.text();
	}
	return "";
}

// Raw words of the smallest map: RAM at 0x0000-0x03FF of an 8-bit program
// space, so that the words match what the macros would build.
// clang-format off
const addrmap_token example[] = {
	TOKEN_UINT32(0x00080001), TOKEN_UINT32(0x00000006), TOKEN_UINT32(0x00000000), TOKEN_UINT32(0x000003ff),
	TOKEN_UINT32(0x0000010b), TOKEN_UINT32(0x00000002)
};
// clang-format on

// clang-format off
ADDRESS_MAP_START(everything, 2, 16)
	AM_GLOBALMASK(0xff00ff)
	AM_UNMAP_HIGH
	AM_RANGE(0x8000, 0x8fff) AM_MIRROR(0x8000) AM_MASK(0x7ff)
		AM_READWRITE_BITS(r8, w8, 8, 0x02) AM_SHARE("shared") AM_SIZE(nullptr)
	AM_RANGE(0x10, 0x1f) AM_DEVREADWRITE("pia", dr16, dw16) AM_REGION("user1", 0x12345678)
	AM_RANGE(0x20, 0x21) AM_READ_PORT("IN0") AM_WRITE_BANK("bank1")
		AM_BASE_MEMBER(generic_pointers, videoram) AM_SIZE_GENERIC(spriteram)
ADDRESS_MAP_END
// clang-format on

} // namespace

// Follows the words by hand: the range's two addresses are 0 and 0x3ff, and the single word
// 0x0000010b after them sets both the read and the write side to RAM.
TEST(AddressMap, OneRamRangeFromRawWords)
{
	address_map *map = parse(example);
	EXPECT_EQ(map->spacenum, 0);
	EXPECT_EQ(map->databits, 8);
	ASSERT_NE(map->entrylist, nullptr);
	const address_map_entry *e = map->entrylist;
	EXPECT_EQ(e->addrstart, 0u);
	EXPECT_EQ(e->addrend, 0x3ffu);
	EXPECT_EQ(e->read.type, uint32_t(MAP_HANDLER_RAM));
	EXPECT_EQ(e->write.type, uint32_t(MAP_HANDLER_RAM));
	// The list ends after one entry, so the last word closed the map and did not open another
	// range.
	EXPECT_EQ(e->next, nullptr);
	address_map_free(map);
}

TEST(AddressMap, EveryTokenLandsInItsField)
{
	// The child is tagged "board:cpu" and owned by "board". Tags in the map come out as
	// "board:pia" and not "board:cpu:pia", which shows that the owner's tag is the base.
	device_config owner(nullptr, map_get_info, "board", 0);
	device_config child(&owner, map_get_info, "board:cpu", 0);
	address_map *map = parse(everything, &child);
	EXPECT_EQ(map->spacenum, 2);
	EXPECT_EQ(map->databits, 16);
	EXPECT_EQ(map->unmapval, 1);
	EXPECT_EQ(map->globalmask, 0xff00ffu);

	// The range was 0x8000-0x8fff with mirror 0x8000. Clearing the mirror bit gives 0x0000-0x0fff,
	// and the global mask 0xff00ff cuts the end to 0x00ff.
	const address_map_entry *e = map->entrylist;
	EXPECT_EQ(e->addrstart, 0x0000u);   // mirror bits cleared, then the global mask
	EXPECT_EQ(e->addrend, 0x00ffu);
	// The mirror keeps its declared value: the global mask is not applied to it, as 0x8000 &
	// 0xff00ff would be 0.
	EXPECT_EQ(e->addrmirror, 0x8000u);
	// The entry's own mask is cut by the global mask too: 0x7ff & 0xff00ff = 0xff.
	EXPECT_EQ(e->addrmask, 0x00ffu);
	EXPECT_EQ(e->read.type, uint32_t(MAP_HANDLER_FUNCTION));
	// An 8-bit handler in a 16-bit map keeps its own width, and its unit mask 0x02 is stored as
	// written.
	EXPECT_EQ(e->read.bits, 8);
	EXPECT_EQ(e->read.mask, 0x02);
	// Handlers of all signatures are held as one generic function type, so the expected address
	// needs the same cast before the two can be compared.
	EXPECT_EQ(e->read.handler, reinterpret_cast<genf>(r8));
	EXPECT_STREQ(e->read.name, "r8");
	EXPECT_EQ(e->write.handler, reinterpret_cast<genf>(w8));
	EXPECT_STREQ(e->write.name, "w8");
	EXPECT_STREQ(e->share, "shared");

	// Entries are linked in the order of their AM_RANGE lines.
	e = e->next;
	EXPECT_EQ(e->read.type, uint32_t(MAP_HANDLER_DEVICE));
	EXPECT_STREQ(e->read.tag, "board:pia");   // relative to the owner
	EXPECT_STREQ(e->write.tag, "board:pia");
	EXPECT_STREQ(e->write.name, "dw16");
	EXPECT_STREQ(e->region, "board:user1");
	// All 32 bits of the region offset must survive the trip through the tokens.
	EXPECT_EQ(e->rgnoffs, 0x12345678u);

	e = e->next;
	EXPECT_EQ(e->read.type, uint32_t(MAP_HANDLER_PORT));
	EXPECT_STREQ(e->read.tag, "board:IN0");
	EXPECT_EQ(e->write.type, uint32_t(MAP_HANDLER_BANK));
	EXPECT_STREQ(e->write.tag, "board:bank1");
	// The offset is stored plus one, so a member at offset 0 still gives 1 and stays distinct from
	// the 0 of a zeroed entry.
	EXPECT_EQ(e->baseptroffs_plus1, offsetof(generic_pointers, videoram) + 1);
	// The generic size macro is given spriteram but must land on the spriteram_size member.
	EXPECT_EQ(e->gensizeptroffs_plus1, offsetof(generic_pointers, spriteram_size) + 1);
	EXPECT_EQ(e->next, nullptr);
	address_map_free(map);
}

namespace {

// Small maps that each probe one rule. An include from space 1 into space 2 is refused, one from
// space 0 is not. wide_include therefore gets past the space check and fails on its data width.
// Read and write sides are tracked apart, so a write followed by a read is fine, but AM_RAM after
// a write sets the write side twice. An include also ends the current range, so a handler placed
// after it has no entry to go to.
ADDRESS_MAP_START(space1_map, 1, 8)
	AM_RANGE(0, 1) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(space0_map, 0, 8)
	AM_RANGE(2, 3) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(includes_space1, 2, 8)
	AM_INCLUDE(space1_map)
ADDRESS_MAP_END
// clang-format off
ADDRESS_MAP_START(includes_space0, 2, 8)
	AM_RANGE(0, 0x0fff) AM_RAM
	AM_INCLUDE(space0_map)
	AM_GLOBALMASK(0xff)
ADDRESS_MAP_END
// clang-format on
ADDRESS_MAP_START(wide_include, 2, 16)
	AM_INCLUDE(space0_map)
ADDRESS_MAP_END
ADDRESS_MAP_START(zero_mask_then_mask, 0, 8)
	AM_GLOBALMASK(0)
	AM_GLOBALMASK(0x3f)
ADDRESS_MAP_END
ADDRESS_MAP_START(two_masks, 0, 8)
	AM_GLOBALMASK(0x3f)
	AM_GLOBALMASK(0x7f)
ADDRESS_MAP_END
ADDRESS_MAP_START(two_unmaps, 0, 8)
	AM_UNMAP_HIGH
	AM_UNMAP_LOW
ADDRESS_MAP_END
ADDRESS_MAP_START(two_reads, 0, 8)
	AM_RANGE(0x10, 0x20) AM_READ(r8) AM_READ(r8)
ADDRESS_MAP_END
ADDRESS_MAP_START(write_then_read, 0, 8)
	AM_RANGE(0x10, 0x20) AM_WRITE(w8) AM_READ(r8)
ADDRESS_MAP_END
ADDRESS_MAP_START(write_then_readwrite, 0, 8)
	AM_RANGE(0x10, 0x20) AM_WRITE(w8) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(two_mirrors, 0, 8)
	AM_RANGE(0x10, 0x20) AM_MIRROR(0x100) AM_MIRROR(0x200)
ADDRESS_MAP_END
ADDRESS_MAP_START(two_shares, 0, 8)
	AM_RANGE(0x10, 0x20) AM_SHARE("a") AM_SHARE("b")
ADDRESS_MAP_END
ADDRESS_MAP_START(two_regions, 0, 8)
	AM_RANGE(0x10, 0x20) AM_REGION("a", 0) AM_REGION("b", 0)
ADDRESS_MAP_END
int *some_pointer;
// Both settings name the same pointer: a repeated setting is an error even when its value does not
// change.
ADDRESS_MAP_START(two_bases, 0, 8)
	AM_RANGE(0x10, 0x20) AM_BASE(&some_pointer) AM_BASE(&some_pointer)
ADDRESS_MAP_END
ADDRESS_MAP_START(two_generic_sizes, 0, 8)
	AM_RANGE(0x10, 0x20) AM_SIZE_GENERIC(videoram) AM_SIZE_GENERIC(nvram)
ADDRESS_MAP_END
ADDRESS_MAP_START(setting_without_range, 0, 8)
	AM_MIRROR(0x100)
ADDRESS_MAP_END
ADDRESS_MAP_START(handler_after_include, 0, 8)
	AM_RANGE(0, 1)
	AM_INCLUDE(space0_map)
	AM_READ(r8)
ADDRESS_MAP_END

const addrmap_token no_start[] = { TOKEN_UINT32(ADDRMAP_TOKEN_RANGE), TOKEN_UINT32(0), TOKEN_UINT32(1),
                                   TOKEN_UINT32(ADDRMAP_TOKEN_END) };
// The first word packs the token in its low bits, the space from bit 8 and the data width from bit
// 16. Here 0x04 at bit 8 asks for space 4.
const addrmap_token bad_space[] = { TOKEN_UINT32(0x00080401), TOKEN_UINT32(ADDRMAP_TOKEN_END) };
// The width field is 0x18, so the message reports 24 data bits.
const addrmap_token bad_bits[] = { TOKEN_UINT32(0x00180001), TOKEN_UINT32(ADDRMAP_TOKEN_END) };
// After a valid start word comes 20, which the parser does not know as a token.
const addrmap_token bad_token[] = { TOKEN_UINT32(0x00080001), TOKEN_UINT32(20), TOKEN_UINT32(ADDRMAP_TOKEN_END) };
// A zero word is refused as well, so a zeroed stretch of tokens cannot pass for a map.
const addrmap_token zero_token[] = { TOKEN_UINT32(0x00080001), TOKEN_UINT32(0), TOKEN_UINT32(ADDRMAP_TOKEN_END) };

} // namespace

// Each list must give exactly the text beside it, and an empty text means that it parses. The
// mismatch messages print values in decimal, so masks 0x7f and 0x3f appear as 127 and 63, and they
// say "included" even where the map itself repeats the setting.
TEST(AddressMap, ParserMessages)
{
	const std::string p = "src/drux/drivers/maptest: maptest ";
	struct message_case { const addrmap_token *tokens; std::string text; };
	// clang-format off
	const message_case cases[] = {
		{ no_start, p + "Address map missing ADDRMAP_TOKEN_START!\n" },
		{ bad_space, p + "Invalid address space 4 for memory map!\n" },
		{ bad_bits, p + "Invalid data bits 24 for memory map!\n" },
		{ includes_space1, p + "included a mismatched address map (spacenum 1) for an existing map with spacenum 2!\n" },
		{ wide_include, p + "included a mismatched address map (databits 8) for an existing map with databits 16!\n" },
		{ two_masks, p + "included a mismatched address map (globalmask 127) for an existing map with globalmask 63!\n" },
		{ two_unmaps, p + "included a mismatched address map (unmapval 0) for an existing map with unmapval 1!\n" },
		{ two_reads, p + "AM_RANGE(0x10, 0x20) read handler already set!\n" },
		{ write_then_readwrite, p + "AM_RANGE(0x10, 0x20) write handler already set!\n" },
		{ two_mirrors, p + "AM_RANGE(0x10, 0x20) setting addrmirror already set!\n" },
		{ two_shares, p + "AM_RANGE(0x10, 0x20) setting share already set!\n" },
		{ two_regions, p + "AM_RANGE(0x10, 0x20) setting region already set!\n" },
		{ two_bases, p + "AM_RANGE(0x10, 0x20) setting baseptr already set!\n" },
		{ two_generic_sizes, p + "AM_RANGE(0x10, 0x20) setting gensizeptroffs_plus1 already set!\n" },
		{ bad_token, "Invalid token 20 in address map\n" },
		{ zero_token, "Invalid token 0 in address map\n" },
		{ setting_without_range, p + "address map token 8 before any AM_RANGE!\n" },
		{ handler_after_include, p + "address map token 9 before any AM_RANGE!\n" },
		{ write_then_read, "" },
		{ zero_mask_then_mask, "" },
	};
	// clang-format on
	for (const message_case &c : cases)
		EXPECT_EQ(parse_error(c.tokens), c.text);
}

TEST(AddressMap, IncludesAndGlobalMask)
{
	// a space-0 include is accepted and leaves the map saying space 0; the
	// global mask reaches entries of every array parsed so far
	address_map *map = parse(includes_space0);
	// The outer map was declared for space 2, so the 0 comes from the include.
	EXPECT_EQ(map->spacenum, 0);
	const address_map_entry *e = map->entrylist;
	// The range was parsed before AM_GLOBALMASK and still shrinks: 0x0fff & 0xff = 0xff.
	EXPECT_EQ(e->addrend, 0xffu);
	ASSERT_NE(e->next, nullptr);
	EXPECT_EQ(e->next->addrstart, 2u);
	address_map_free(map);

	// A global mask of 0 counts as not set, so the later 0x3f replaces it without a mismatch.
	map = parse(zero_mask_then_mask);
	EXPECT_EQ(map->globalmask, 0x3fu);
	address_map_free(map);
}

// address_map_alloc joins three sources into one list: the internal map and the default map come
// from the callback, the driver's map from the config.
TEST(AddressMap, InternalDriverAndDefaultMapsCombineInOrder)
{
	internal_tokens = space0_map;
	device_config config(nullptr, map_get_info, "cpu", 0);
	config.address_map[0] = includes_space0;
	default_tokens = example;
	address_map *map = address_map_alloc(&config, &map_driver, 0, nullptr);
	// The first 2 is space0_map as the internal map, then 0 and 2 are the range and the include of
	// includes_space0, and the last 0 is the RAM range of example.
	const uint32_t starts[] = { 2, 0, 2, 0 };   // internal, driver (with its include), default
	const address_map_entry *e = map->entrylist;
	for (uint32_t start : starts)
	{
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->addrstart, start);
		e = e->next;
	}
	EXPECT_EQ(e, nullptr);
	address_map_free(map);
	// map_get_info reads these globals, so they go back to null to keep these maps out of other
	// tests.
	internal_tokens = default_tokens = nullptr;
}
