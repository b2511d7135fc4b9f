// Machine configurations walked from token arrays.
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A chip with a 32-byte inline configuration block.
void chip_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Queries not listed leave info untouched, so the caller's preset value stands. The 32 bytes
	// are the limit that the past_block case in FatalErrors crosses.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 32; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
	}
}

// A device without inline data.
void plain_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
}

// A slot device bringing its own sub-devices: "slot" (derived at 1/2 of its
// clock) which itself brings "rom", and a removal of its own "spare".
extern const machine_config_token slot_config[];
// Declared ahead because the get_info functions below hand out these arrays before they are
// defined.
extern const machine_config_token cart_config[];

void slot_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_MACHINE_CONFIG)
		info->p = const_cast<machine_config_token *>(slot_config);
}

// Together with slot_get_info this gives two levels: adding a "cart" brings "cart:slot", which in
// turn brings "cart:slot:rom".
void cart_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_MACHINE_CONFIG)
		info->p = const_cast<machine_config_token *>(cart_config);
}

MCONFIG_START(slot_config)
	MCONFIG_DEVICE_ADD("rom", plain_get_info, 0)
MCONFIG_END

MCONFIG_START(cart_config)
	MCONFIG_DEVICE_ADD("spare", plain_get_info, 0)
	MCONFIG_DEVICE_ADD("slot", slot_get_info, DERIVED_CLOCK(1, 2))
	MCONFIG_DEVICE_REMOVE("spare")
MCONFIG_END

// A device reading custom tokens: type 12 takes one operand word and adds it
// to its inline counter; destruction is reported with type 21.
std::vector<uint32_t> custom_calls;

// Called with tokens just past the entry token, so tokens[-1] is the entry itself. The upper 24
// bits of the entry and the low 32 bits of the operand are both added to the counter. Returning
// tokens + 1 skips the operand; the walk goes on from there, so a wrong count would make it read
// data as tokens.
const machine_config_token *custom_config(const device_config *device, uint32_t entrytype, const machine_config_token *tokens)
{
	custom_calls.push_back(entrytype);
	// The destruction call comes with no tokens, so the entry must not be read then.
	if (tokens == nullptr)
		return nullptr;
	EXPECT_EQ(token_type(tokens[-1]), entrytype);
	*static_cast<uint32_t *>(device->inline_config) += token_low32(tokens[0]) + token_get_field(tokens[-1], 8, 24);
	return tokens + 1;
}

void custom_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 4; break;
		// info->f holds a generic function pointer, so the cast must be undone to this exact
		// signature before the call.
		case DEVICE_INFO_CUSTOM_CONFIG:       info->f = reinterpret_cast<genf>(custom_config); break;
	}
}

// Owns the built configuration and frees it at the end of the scope, also when an ASSERT leaves
// the test early. It must not be copied, as both copies would free the same object.
struct config_holder
{
	explicit config_holder(const machine_config_token *tokens) : config(machine_config_build(tokens)) {}
	~config_holder() { global_pool_free_object(config); }
	_machine_config *operator->() const { return config; }
	_machine_config *config;
};

// Follows the list links, so the result shows the order of the devices as well as which ones
// exist.
std::vector<std::string> tags_of(const _machine_config *config)
{
	std::vector<std::string> tags;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		tags.push_back(dynstr_text(&device->tag));
	return tags;
}

const device_config *find(const _machine_config *config, const char *tag)
{
	return tagged_list_find(config->devicelist, tag);
}

// The text of the fatal error that building the array raises.
std::string build_error(const machine_config_token *tokens)
{
	// A build that unexpectedly succeeds is freed and gives "(no error)", which matches no
	// expected text. Exceptions of other types pass through and fail the test.
	try
	{
		global_pool_free_object(machine_config_build(tokens));
	}
	catch (emu_fatalerror &err)
	{
		return err.text();
	}
	return "(no error)";
}

// A device token keeps its type in the low 8 bits of the first word and the low 24 bits of the
// clock above it; the top 8 bits of the clock go into the second word. So 0x12345678 is split into
// 0x345678 beside type 3, and 0x12.
TEST(MachineConfig, SplitClockIgnoresTheUpperBitsOfItsSecondWord)
{
	// clang-format off
	MCONFIG_START(add) MCONFIG_DEVICE_ADD("maincpu", plain_get_info, 0x12345678) MCONFIG_END
	EXPECT_EQ(token_low32(add[0]), 0x34567803u);
	EXPECT_EQ(token_low32(add[1]), 0x12u);

	const machine_config_token garbage[] = {
		TOKEN_UINT32(0x34567803), TOKEN_UINT32(0xabcdef12), TOKEN_ROUTINE(plain_get_info), TOKEN_STRING("maincpu"),
		TOKEN_UINT32(MACHINE_TOKEN_END)
	};
	config_holder config(garbage);
	// Only 0x12, the low byte of 0xabcdef12, takes part in the clock.
	EXPECT_EQ(find(config.config, "maincpu")->clock, 0x12345678u);

	const machine_config_token clock[] = {
		MCONFIG_DEVICE_ADD("maincpu", plain_get_info, 1)
		TOKEN_UINT32(MACHINE_TOKEN_DEVICE_CLOCK | 0x00ffee00), TOKEN_UINT32(0x5555559a),
		TOKEN_UINT32(MACHINE_TOKEN_END)
	};
	config_holder changed(clock);
	// The clock token is split the same way: 0x00ffee from its first word and 0x9a from the low
	// byte of the second.
	EXPECT_EQ(find(changed.config, "maincpu")->clock, 0x9a00ffeeu);
}

// The arguments are size, offset and value. Integers are cut to their size: 0x1234ab with size 1
// stores 0xab. Floating values are a mantissa and a count of binary places: 3 with 1 gives 3 / 2 =
// 1.5, -1 with 2 gives -1 / 4 = -0.25. Tokens with other sizes are passed over without writing,
// but their operands must still be skipped for the following tokens to be read correctly.
TEST(MachineConfig, DataTokensWriteTheInlineBlock)
{
	MCONFIG_START(tokens)
		MCONFIG_DEVICE_ADD("chip", chip_get_info, 1000000)
		MCONFIG_DEVICE_CONFIG_DATA32(1, 0, 0x1234ab)
		MCONFIG_DEVICE_CONFIG_DATA32(2, 2, 0x12345678)
		MCONFIG_DEVICE_CONFIG_DATA32(4, 4, 0xdeadbeef)
		MCONFIG_DEVICE_CONFIG_DATA32(3, 8, 0xffffffff)           // ignored sizes
		MCONFIG_DEVICE_CONFIG_DATA32(0, 8, 0xffffffff)
		MCONFIG_DEVICE_CONFIG_DATA64(8, 8, 0x0123456789abcdefULL)
		MCONFIG_DEVICE_CONFIG_DATA64(2, 16, 0xffffffff00004321ULL)
		MCONFIG_DEVICE_CONFIG_DATA64(5, 18, 0xffffffffffffffffULL)
		MCONFIG_DEVICE_CONFIG_DATAFP(4, 20, 3, 1)
		MCONFIG_DEVICE_CONFIG_DATAFP(8, 24, -1, 2)
		MCONFIG_DEVICE_CONFIG_DATAFP(2, 24, 7, 0)                // ignored size
		MCONFIG_DEVICE_CLOCK(2000000)
	MCONFIG_END
	// clang-format on

	config_holder config(tokens);
	const device_config *chip = find(config.config, "chip");
	ASSERT_NE(chip, nullptr);
	EXPECT_EQ(chip->clock, 2000000u);
	const uint8_t *block = static_cast<const uint8_t *>(chip->inline_config);
	uint8_t b; uint16_t h; uint32_t w, lo, hi; float f; double d;
	std::memcpy(&b, block + 0, 1);   EXPECT_EQ(b, 0xab);
	// The neighbouring byte stays 0, so a one-byte value writes nothing beyond its size.
	EXPECT_EQ(block[1], 0);
	std::memcpy(&h, block + 2, 2);   EXPECT_EQ(h, 0x5678);
	std::memcpy(&w, block + 4, 4);   EXPECT_EQ(w, 0xdeadbeefu);
	// The 64-bit value is checked as two words, the low one first, which is the little-endian
	// layout.
	std::memcpy(&lo, block + 8, 4);  EXPECT_EQ(lo, 0x89abcdefu);
	std::memcpy(&hi, block + 12, 4); EXPECT_EQ(hi, 0x01234567u);
	std::memcpy(&h, block + 16, 2);  EXPECT_EQ(h, 0x4321);
	// The size 5 token aimed at this offset, so a zero here shows it was ignored.
	EXPECT_EQ(block[18], 0);
	std::memcpy(&f, block + 20, 4);  EXPECT_EQ(f, 1.5f);
	std::memcpy(&d, block + 24, 8);  EXPECT_EQ(d, -0.25);
}

// A second is 10^15 femtoseconds and a femtosecond is 1000 attoseconds. 2,500,000,000,000,000 fs
// splits into 2 s and a rest of 500,000,000,000,000 fs, which is 500,000,000,000,000,000 as. The
// other two times are below one second, so only the attoseconds are set.
TEST(MachineConfig, MachineFieldsAndFemtosecondTimes)
{
	// clang-format off
	struct { uint64_t fs; int32_t seconds; int64_t attoseconds; } const times[] = {
		{ 16666666666666ULL, 0, 16666666666666000LL },
		{ 2500000000000000ULL, 2, 500000000000000000LL },
		{ 0x123456789abcULL, 0, 0x123456789abcLL * 1000 },
	};
	// clang-format on
	for (const auto &t : times)
	{
		MCONFIG_START(tokens)
			MCONFIG_QUANTUM_TIME(t.fs)
			MCONFIG_WATCHDOG_TIME_INIT(t.fs)
		MCONFIG_END
		config_holder config(tokens);
		EXPECT_EQ(config->minimum_quantum.seconds, t.seconds);
		EXPECT_EQ(config->minimum_quantum.attoseconds, t.attoseconds);
		EXPECT_EQ(config->watchdog_time.seconds, t.seconds);
		EXPECT_EQ(config->watchdog_time.attoseconds, t.attoseconds);
	}

	static int layout;
	static const char layout_name[] = "layout";
	// These functions exist for their addresses; the test compares the stored pointers and does
	// not call them.
	struct fns
	{
		static void *alloc(running_machine *) { return nullptr; }
		static void machine(running_machine *) {}
		static void nvram(running_machine *, _voxa_file *, int) {}
		static void palette(running_machine *, const uint8_t *) {}
		static uint32_t update(running_device *, bitmap_t *, const rectangle *) { return 0; }
	};
	MCONFIG_START(tokens)
		MCONFIG_DRIVER_DATA(fns::alloc)
		MCONFIG_QUANTUM_PERFECT_CPU("maincpu")
		MCONFIG_WATCHDOG_VBLANK_INIT(8)
		MCONFIG_MACHINE_START(fns::machine)
		MCONFIG_MACHINE_RESET(fns::machine)
		MCONFIG_NVRAM_HANDLER(fns::nvram)
		MCONFIG_MEMCARD_HANDLER(fns::nvram)
		MCONFIG_VIDEO_ATTRIBUTES(0xabcdef)
		MCONFIG_GFXDECODE(&layout)
		MCONFIG_PALETTE_LENGTH(0x10000)
		MCONFIG_DEFAULT_LAYOUT(layout_name)
		MCONFIG_PALETTE_INIT(fns::palette)
		MCONFIG_VIDEO_START(fns::machine)
		MCONFIG_VIDEO_RESET(fns::machine)
		MCONFIG_VIDEO_EOF(fns::machine)
		MCONFIG_VIDEO_UPDATE(fns::update)
		MCONFIG_SOUND_START(fns::machine)
		MCONFIG_SOUND_RESET(fns::machine)
	MCONFIG_END
	config_holder config(tokens);
	EXPECT_EQ(config->driver_data_alloc, &fns::alloc);
	EXPECT_STREQ(config->perfect_cpu_quantum, "maincpu");
	EXPECT_EQ(config->watchdog_vblank_count, 8);
	EXPECT_EQ(config->machine_start, &fns::machine);
	EXPECT_EQ(config->machine_reset, &fns::machine);
	EXPECT_EQ(config->nvram_handler, &fns::nvram);
	EXPECT_EQ(config->memcard_handler, &fns::nvram);
	EXPECT_EQ(config->video_attributes, 0xabcdefu);
	EXPECT_EQ(static_cast<const void *>(config->gfxdecodeinfo), &layout);
	// 0x10000 is the first palette length that does not fit in 16 bits, so a narrower field would
	// show up as 0.
	EXPECT_EQ(config->total_colors, 0x10000u);
	// This compares pointers, not text: the configuration refers to the caller's string, which
	// must therefore outlive it.
	EXPECT_EQ(config->default_layout, layout_name);
	EXPECT_EQ(config->init_palette, &fns::palette);
	EXPECT_EQ(config->video_start, &fns::machine);
	EXPECT_EQ(config->video_reset, &fns::machine);
	EXPECT_EQ(config->video_eof, &fns::machine);
	EXPECT_EQ(config->video_update, &fns::update);
	EXPECT_EQ(config->sound_start, &fns::machine);
	EXPECT_EQ(config->sound_reset, &fns::machine);
	EXPECT_EQ(config->devicelist.head, nullptr);
}

// Tokens after an add or modify act on the current device. An include leaves that device as it
// was, so the clock after it goes to "sub" and not to "speaker". Adding again after a removal
// makes a new device at the end of the list, which is why "audiocpu" finishes last with the third
// clock.
TEST(MachineConfig, AddRemoveModifyAndInclude)
{
	// Only the addresses matter; the equal values would not tell the maps apart.
	static const int map0 = 0, map2 = 0, cfg = 0;
	// clang-format off
	MCONFIG_START(included)
		MCONFIG_DEVICE_ADD("screen", plain_get_info, 60)
		MCONFIG_DEVICE_ADD("speaker", plain_get_info, 0)
		MCONFIG_DEVICE_REMOVE("nothing")                         // unknown: accepted
	MCONFIG_END
	// clang-format on
	// clang-format off
	MCONFIG_START(tokens)
		MCONFIG_DEVICE_ADD("maincpu", plain_get_info, 4000000)
		MCONFIG_DEVICE_ADD("audiocpu", plain_get_info, 2000000)
		MCONFIG_DEVICE_ADD("sub", plain_get_info, 1000000)
		MCONFIG_INCLUDE(included)
		MCONFIG_DEVICE_CLOCK(3000000)                            // still "sub"
		MCONFIG_DEVICE_REMOVE("audiocpu")
		MCONFIG_DEVICE_ADD("audiocpu", plain_get_info, 500000)   // appended at the end
		MCONFIG_DEVICE_MODIFY("maincpu")
		MCONFIG_DEVICE_MAP(0, &map0)
		MCONFIG_DEVICE_MAP(2, &map2)
		MCONFIG_DEVICE_CONFIG(cfg)
		MCONFIG_DEVICE_REMOVE("audiocpu")                        // the last: the tail moves back
		MCONFIG_DEVICE_ADD("dac", plain_get_info, 0)
		MCONFIG_DEVICE_ADD("audiocpu", plain_get_info, 250000)
	MCONFIG_END
	// clang-format on

	config_holder config(tokens);
	EXPECT_EQ(tags_of(config.config), (std::vector<std::string>{ "maincpu", "sub", "screen", "speaker", "dac", "audiocpu" }));
	EXPECT_EQ(find(config.config, "sub")->clock, 3000000u);
	EXPECT_EQ(find(config.config, "screen")->clock, 60u);
	EXPECT_EQ(find(config.config, "audiocpu")->clock, 250000u);
	const device_config *maincpu = find(config.config, "maincpu");
	EXPECT_EQ(static_cast<const void *>(maincpu->address_map[0]), &map0);
	// Maps were given for spaces 0 and 2, so the one between stays null.
	EXPECT_EQ(maincpu->address_map[1], nullptr);
	EXPECT_EQ(static_cast<const void *>(maincpu->address_map[2]), &map2);
	EXPECT_EQ(maincpu->static_config, &cfg);
	EXPECT_EQ(maincpu->owner, nullptr);
}

TEST(MachineConfig, DevicesBringTheirOwnSubDevices)
{
	// clang-format off
	MCONFIG_START(tokens)
		MCONFIG_DEVICE_ADD("cart", cart_get_info, 4000000)
		MCONFIG_DEVICE_ADD("slot", plain_get_info, 1)            // a different device than cart:slot
	MCONFIG_END
	// clang-format on
	config_holder config(tokens);
	// The order shows that sub-devices are added after the top-level tokens have been read: "slot"
	// comes before "cart:slot". Each tag carries its owner's full tag as a prefix, so both slots
	// can exist, and "cart:spare" is gone because the cart's own configuration removed it.
	EXPECT_EQ(tags_of(config.config), (std::vector<std::string>{ "cart", "slot", "cart:slot", "cart:slot:rom" }));
	const device_config *cart = find(config.config, "cart");
	const device_config *slot = find(config.config, "cart:slot");
	EXPECT_EQ(slot->owner, cart);
	// Half of the cart's 4,000,000.
	EXPECT_EQ(slot->clock, 2000000u);
	EXPECT_EQ(find(config.config, "cart:slot:rom")->owner, slot);
}

// A derived clock is marked by 0xff in the top byte, with a 12-bit numerator and a 12-bit
// denominator below: 0xff002003 means 2/3. The product comes first and the division rounds down,
// so 4,000,000 x 2 / 3 gives 2,666,666. In the last case 8,192,000,000 wraps to 3,897,032,704.
TEST(MachineConfig, DerivedClocks)
{
	// clang-format off
	struct { uint32_t owner_clock, derived, expected; } const cases[] = {
		{ 4000000, 0xff002003, 2666666 },
		{ 4000000, DERIVED_CLOCK(1, 1), 4000000 },
		// 0x800 x 4,000,000 wraps at 32 bits before dividing
		{ 4000000, DERIVED_CLOCK(0x800, 1), uint32_t(uint64_t(0x800) * 4000000) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// The constructor resolves the clock by itself, so no configuration or device list is
		// needed here.
		device_config owner(nullptr, plain_get_info, "owner", c.owner_clock);
		device_config child(&owner, plain_get_info, "owner:child", c.derived);
		EXPECT_EQ(child.clock, c.expected) << std::hex << c.derived;
	}
}

TEST(MachineConfig, CustomTokensReachTheDevice)
{
	custom_calls.clear();
	{
		// clang-format off
		MCONFIG_START(tokens)
			MCONFIG_DEVICE_ADD("custom", custom_get_info, 0)
			TOKEN_UINT32(MACHINE_TOKEN_DEVICE_CUSTOM | (5 << 8)), TOKEN_UINT32(100),
			TOKEN_UINT32(MACHINE_TOKEN_DEVICE_CUSTOM + 3), TOKEN_UINT32(20),
			MCONFIG_DEVICE_CLOCK(7)
		MCONFIG_END
		// clang-format on
		config_holder config(tokens);
		const device_config *device = find(config.config, "custom");
		// The first token adds 5 from its upper bits and 100 from its operand, the second, type
		// 15, adds 0 and 20: 105 + 20 = 125.
		EXPECT_EQ(*static_cast<const uint32_t *>(device->inline_config), 125u);
		// The clock token follows the custom ones, so it is read correctly only if both operands
		// were skipped.
		EXPECT_EQ(device->clock, 7u);
		EXPECT_EQ(custom_calls, (std::vector<uint32_t>{ 12, 15 }));
	}
	// The inner block has ended and freed the configuration, so the destruction call with type 21
	// has been added.
	EXPECT_EQ(custom_calls, (std::vector<uint32_t>{ 12, 15, 21 }));
}

// The array includes itself, so it has to be declared before its own definition; only the nesting
// limit ends the walk.
extern const machine_config_token cycle[];
// clang-format off
MCONFIG_START(cycle) MCONFIG_INCLUDE(cycle) MCONFIG_END

TEST(MachineConfig, FatalErrors)
{
	// These three arrays need no end token, as the first word already stops the walk. In 0xffffff
	// just the low 8 bits are the type, hence 255 in the message.
	static const machine_config_token type0[] = { TOKEN_UINT32(0) };
	static const machine_config_token type42[] = { TOKEN_UINT32(42) };
	static const machine_config_token type255[] = { TOKEN_UINT32(0xffffff) };
	MCONFIG_START(dup)
		MCONFIG_DEVICE_ADD("maincpu", plain_get_info, 0)
		MCONFIG_DEVICE_ADD("maincpu", plain_get_info, 0)
	MCONFIG_END
// clang-format on
	// "ab" and "bB" hash alike: 97 * 32 + 98 = 98 * 32 + 66
	static_assert(tagmap_hash("ab") == tagmap_hash("bB"), "colliding tags");
	// Devices are refused when their tag hashes match, even if the texts differ, so two tags that
	// collide cannot be used in one machine. The error names the second device.
	MCONFIG_START(collide)
		MCONFIG_DEVICE_ADD("ab", plain_get_info, 0)
		MCONFIG_DEVICE_ADD("bB", plain_get_info, 0)
	MCONFIG_END
	// clang-format off
	MCONFIG_START(modify) MCONFIG_DEVICE_MODIFY("ghost") MCONFIG_END
	MCONFIG_START(orphan) MCONFIG_DEVICE_CLOCK(5) MCONFIG_END
	MCONFIG_START(after_remove)
		MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
		MCONFIG_DEVICE_REMOVE("chip")
		MCONFIG_DEVICE_CONFIG_DATA32(4, 0, 1)
	MCONFIG_END
	// clang-format on
	MCONFIG_START(past_block)
		MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
		MCONFIG_DEVICE_CONFIG_DATA32(4, 30, 1)
	MCONFIG_END
	static const int map = 0;
	// Space 4 is out of range, while AddRemoveModifyAndInclude maps spaces 0 and 2 without
	// trouble.
	MCONFIG_START(bad_space)
		MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
		MCONFIG_DEVICE_MAP(4, &map)
	MCONFIG_END
	// clang-format off
	MCONFIG_START(no_owner) MCONFIG_DEVICE_ADD("chip", chip_get_info, DERIVED_CLOCK(1, 2)) MCONFIG_END
	MCONFIG_START(no_custom)
		MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
		TOKEN_UINT32(MACHINE_TOKEN_DEVICE_CUSTOM), TOKEN_UINT32(0),
	MCONFIG_END
	// clang-format on

	// clang-format off
	struct { const machine_config_token *tokens; const char *text; } const cases[] = {
		{ type0, "Invalid token 0 in machine config\n" },
		{ type42, "Invalid token 42 in machine config\n" },
		{ type255, "Invalid token 255 in machine config\n" },
		{ dup, "Error adding object named 'maincpu'" },
		{ collide, "Error adding object named 'bB'" },
		{ modify, "Unable to find device: tag=ghost\n" },
		{ orphan, "Machine config token 6 has no current device\n" },
		{ after_remove, "Machine config token 9 has no current device\n" },
		{ past_block, "Device chip: inline configuration data at 30+4 lies outside its 32 bytes\n" },
		{ bad_space, "Machine config maps address space 4\n" },
		{ no_owner, "Device chip derives its clock without an owner\n" },
		{ cycle, "Machine config includes nest more than 64 deep\n" },
		{ no_custom, "Device chip takes no custom config token 12\n" },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(build_error(c.tokens), c.text);
}

// The second device is refused because its tag is taken, and the exception ends the build before
// token 99 is reached. Both the refused device and the one already in the list must be destroyed.
TEST(MachineConfig, AFailedBuildFreesWhatItBuilt)
{
	custom_calls.clear();
	// clang-format off
	MCONFIG_START(tokens)
		MCONFIG_DEVICE_ADD("custom", custom_get_info, 0)
		MCONFIG_DEVICE_ADD("custom", custom_get_info, 0)         // refused and freed
		TOKEN_UINT32(99),
	MCONFIG_END
	// clang-format on
	EXPECT_EQ(build_error(tokens), "Error adding object named 'custom'");
	// One destruction call for each device. No 12 or 15 appears, because the array holds no custom
	// tokens.
	EXPECT_EQ(custom_calls, (std::vector<uint32_t>{ 21, 21 }));
}

} // anonymous namespace
