// validity.cpp - consistency checks of the built-in system data.
#include "emu/validity.h"

#include "emu/addrmap.h"
#include "emu/corehooks.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/hash.h"
#include "emu/inptport.h"
#include "emu/inputx.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/tagged_list.h"
#include "emu/video.h"
#include "lib/util/dynstr.h"
#include "lib/util/tagmap.h"
#include "lib/util/unicode.h"
#include "osd/osdsync.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Driver flags the checks read.
const uint32_t FLAG_NO_SOUND    = 0x00000200;
// Exempts a system from the missing-sound check, and stops a system that names it as parent from
// counting as a clone.
const uint32_t FLAG_IS_BIOS     = 0x00001000;
const uint32_t FLAG_NO_SOUND_HW = 0x00010000;

// Capacity of the region table. The count restarts for each system, so the limit applies per
// system and not to the whole list.
const int MAX_REGIONS = 256;

// Working data of one run over a driver list. The two maps outlive a single system, since
// duplicates are looked for between systems. The region table and the port list describe only the
// current system and are refilled for the next one.
struct validity_state
{
	const game_driver *const *list;
	// The test for a missing parent runs only when this is above 100, so a short list may name
	// parents it does not contain.
	int                       list_count;
	// Keyed by short name, with the game_driver as the value, so that a duplicate can be reported
	// together with the system that took the name first. The map is borrowed:
	// validity_check_driver_list owns it.
	tagmap *                  names_map;
	tagmap *                  descriptions_map;
	// Regions of the system being checked; the used entries form a prefix.
	std::string               region_tag[MAX_REGIONS];
	// Parallel to region_tag: the same slot holds the tag and its length, and only slots below
	// region_count are meaningful.
	uint32_t                  region_length[MAX_REGIONS];
	int                       region_count;
	// Input ports of the system being checked, for the maps' port handlers.
	tagged_list<input_port_config> portlist;
};

// Releases the call's maps and the system's configuration however the call ends.
struct tagmap_holder
{
	// Owned by the holder. A copy of the holder would destroy the same map a second time, so keep
	// it as a plain local.
	tagmap *map;
	tagmap_holder() : map(tagmap_create()) {}
	~tagmap_holder() { if (map != nullptr) tagmap_destroy(map); }
};

// Scoped to one pass of the system loop, so a configuration is freed before the next one is built.
// It must outlive each check that walks the device list of that system.
struct config_holder
{
	_machine_config *config;
	explicit config_holder(_machine_config *c) : config(c) {}
	~config_holder() { if (config != nullptr) global_pool_free_object(config); }
};

/* ----- the core's inline arithmetic and atomics ----- */

inline int64_t mul_32x32(int32_t a, int32_t b) { return int64_t(a) * int64_t(b); }
inline uint64_t mulu_32x32(uint32_t a, uint32_t b) { return uint64_t(a) * uint64_t(b); }
// The product is shifted as unsigned and then narrowed, so the sign survives in the top word: -1 x
// 1 gives FFFFFFFF FFFFFFFF, whose high half is again -1.
inline int32_t mul_32x32_hi(int32_t a, int32_t b) { return int32_t(uint64_t(mul_32x32(a, b)) >> 32); }
inline uint32_t mulu_32x32_hi(uint32_t a, uint32_t b) { return uint32_t(mulu_32x32(a, b) >> 32); }
// The shift acts on the full 64-bit product before it is narrowed. Narrowing first would lose the
// upper bits that the shift brings down.
inline int32_t mul_32x32_shift(int32_t a, int32_t b, uint8_t shift) { return int32_t(mul_32x32(a, b) >> shift); }
inline uint32_t mulu_32x32_shift(uint32_t a, uint32_t b, uint8_t shift) { return uint32_t(mulu_32x32(a, b) >> shift); }
// The quotient has to fit in 32 bits, because the cast drops anything above. validate_inlines
// scales its dividends down for this reason.
inline int32_t div_64x32(int64_t a, int32_t b) { return int32_t(a / b); }
inline uint32_t divu_64x32(uint64_t a, uint32_t b) { return uint32_t(a / b); }
inline int32_t div_64x32_rem(int64_t a, int32_t b, int32_t *remainder)
{
	*remainder = int32_t(a % b);
	return int32_t(a / b);
}
inline uint32_t divu_64x32_rem(uint64_t a, uint32_t b, uint32_t *remainder)
{
	*remainder = uint32_t(a % b);
	return uint32_t(a / b);
}
inline int32_t mod_64x32(int64_t a, int32_t b) { return int32_t(a % b); }
inline uint32_t modu_64x32(uint64_t a, uint32_t b) { return uint32_t(a % b); }
// Multiplies by a power of two where the unsigned version shifts, since a may be negative. With a
// = -3, b = 4 and shift = 3 this is -24 / 4 = -6.
inline int32_t div_32x32_shift(int32_t a, int32_t b, uint8_t shift) { return int32_t((int64_t(a) * (int64_t(1) << shift)) / b); }
inline uint32_t divu_32x32_shift(uint32_t a, uint32_t b, uint8_t shift) { return uint32_t((uint64_t(a) << shift) / b); }
// Zero is handled apart because __builtin_clz is undefined for it; the answer is then the full
// width, 32.
inline uint8_t count_leading_zeros(uint32_t value) { return value == 0 ? 32 : uint8_t(__builtin_clz(value)); }
// Leading ones of a value are the leading zeros of its complement, so an all-ones value reaches
// the zero case above and gives 32.
inline uint8_t count_leading_ones(uint32_t value) { return count_leading_zeros(~value); }

// Returns what the location held before the call. The swap took place exactly when that equals
// compare.
inline int32_t compare_exchange32(volatile int32_t *ptr, int32_t compare, int32_t exchange)
{
	return __sync_val_compare_and_swap(ptr, compare, exchange);
}
inline int32_t atomic_exchange32(volatile int32_t *ptr, int32_t exchange) { return osd_sync_exchange(ptr, exchange); }
// validate_inlines expects this to return the value after the addition, unlike the two exchange
// operations, which return the value before.
inline int32_t atomic_add32(volatile int32_t *ptr, int32_t delta) { return osd_sync_add(ptr, delta); }
inline int32_t atomic_increment32(volatile int32_t *ptr) { return osd_sync_add(ptr, 1); }
inline int32_t atomic_decrement32(volatile int32_t *ptr) { return osd_sync_add(ptr, -1); }

uint32_t hi32(uint64_t value) { return uint32_t(value >> 32); }
uint32_t lo32(uint64_t value) { return uint32_t(value); }

// The C standard promises only 15 random bits from rand(), so four results are spread 15 bits
// apart to reach the upper half of the word. Zero becomes 1 so that the result can serve as a
// divisor.
uint64_t random64()
{
	const uint64_t r1 = uint64_t(rand()), r2 = uint64_t(rand()), r3 = uint64_t(rand()), r4 = uint64_t(rand());
	const uint64_t value = r1 ^ (r2 << 15) ^ (r3 << 30) ^ (r4 << 45);
	return value != 0 ? value : 1;
}

// Same scheme with two results. The non-zero guarantee matters here, since validate_inlines
// divides by values made from it.
uint32_t random32()
{
	const uint32_t r1 = uint32_t(rand()), r2 = uint32_t(rand());
	const uint32_t value = r1 ^ (r2 << 15);
	return value != 0 ? value : 1;
}

// Compares each inline operation with plain 64-bit arithmetic on random
// operands. Non-zero when one disagreed.
int validate_inlines()
{
	int error = 0;

	// Puts 0xff in the byte at the lowest address and reads the pair back as one number: 0x00ff on
	// a little-endian host, 0xff00 on a big-endian one. The volatile qualifier keeps the store and
	// the load from being optimised away.
	volatile uint16_t order = 0;
	*reinterpret_cast<volatile uint8_t *>(&order) = 0xff;
	if (order == 0xff00)
	{
		channel_printf_error("LSB_FIRST specified, but running on a big-endian machine\n");
		error = 1;
	}

	// a and d are unsigned operands; b, e and f are signed and kept positive
	// so that the quotients below fit in 32 bits.
	const uint64_t a = random64();
	int64_t b = int64_t(random64());
	const int32_t c = int32_t(random32());
	const uint32_t d = random32();
	int32_t e = int32_t(random32());
	int32_t f = int32_t(random32());
	// Negation goes through unsigned arithmetic because negating INT64_MIN directly overflows.
	// That one value comes out unchanged and still negative, which the second test catches and
	// replaces by INT64_MAX.
	if (b < 0)
		b = int64_t(0 - uint64_t(b));
	if (b < 0)
		b = INT64_MAX;
	// INT32_MIN has no positive counterpart in 32 bits, so it is replaced by INT32_MAX instead of
	// being negated.
	if (e < 0)
		e = (e == INT32_MIN) ? INT32_MAX : -e;
	if (f < 0)
		f = (f == INT32_MIN) ? INT32_MAX : -f;

	// multiplications: c x f signed, d x e unsigned
	{
		// Computed once in 64 bits; the high-word and shift tests below take their expected values
		// from the same product.
		const int64_t expected = int64_t(c) * int64_t(f);
		const int64_t result = mul_32x32(c, f);
		if (result != expected)
		{
			channel_printf_error("Error testing mul_32x32 (%08X x %08X) = %08X%08X (expected %08X%08X)\n", uint32_t(c),
			                     uint32_t(f), hi32(result), lo32(result), hi32(expected), lo32(expected));
			error = 1;
		}
		// e is already non-negative here, so the cast to unsigned keeps its value.
		const uint64_t uexpected = uint64_t(d) * uint64_t(uint32_t(e));
		const uint64_t uresult = mulu_32x32(d, uint32_t(e));
		if (uresult != uexpected)
		{
			channel_printf_error("Error testing mulu_32x32 (%08X x %08X) = %08X%08X (expected %08X%08X)\n", d, uint32_t(e),
			                     hi32(uresult), lo32(uresult), hi32(uexpected), lo32(uexpected));
			error = 1;
		}
		const int32_t hi = mul_32x32_hi(c, f);
		if (uint32_t(hi) != hi32(expected))
		{
			channel_printf_error("Error testing mul_32x32_hi (%08X x %08X) = %08X (expected %08X)\n", uint32_t(c),
			                     uint32_t(f), uint32_t(hi), hi32(expected));
			error = 1;
		}
		const uint32_t uhi = mulu_32x32_hi(d, uint32_t(e));
		if (uhi != hi32(uexpected))
		{
			channel_printf_error("Error testing mulu_32x32_hi (%08X x %08X) = %08X (expected %08X)\n", d, uint32_t(e), uhi,
			                     hi32(uexpected));
			error = 1;
		}
		const int32_t shifted = mul_32x32_shift(c, f, 7);
		// Only the low word is compared, because the operation narrows its result in the same way.
		if (uint32_t(shifted) != lo32(uint64_t(expected >> 7)))
		{
			channel_printf_error("Error testing mul_32x32_shift (%08X x %08X) >> 7 = %08X (expected %08X)\n", uint32_t(c),
			                     uint32_t(f), uint32_t(shifted), lo32(uint64_t(expected >> 7)));
			error = 1;
		}
		const uint32_t ushifted = mulu_32x32_shift(d, uint32_t(e), 7);
		if (ushifted != lo32(uexpected >> 7))
		{
			channel_printf_error("Error testing mulu_32x32_shift (%08X x %08X) >> 7 = %08X (expected %08X)\n", d,
			                     uint32_t(e), ushifted, lo32(uexpected >> 7));
			error = 1;
		}
	}

	// divisions: b / e signed, a / d unsigned, halved until the quotient fits
	{
		int64_t dividend = b;
		// Caps the quotient at INT32_MAX. With e = 2 the limit is FFFFFFFE, so a dividend of
		// 100000000 (hex) is halved once to 80000000 and the quotient becomes 40000000. Without
		// this the expected value itself would be truncated.
		while (dividend > int64_t(e) * 0x7fffffff)
			dividend >>= 1;
		const int32_t expected = int32_t(dividend / e);
		const int32_t expected_rem = int32_t(dividend % e);
		const uint32_t dh = hi32(uint64_t(dividend)), dl = lo32(uint64_t(dividend));

		int32_t result = div_64x32(dividend, e);
		if (result != expected)
		{
			channel_printf_error("Error testing div_64x32 (%08X%08X / %08X) = %08X (expected %08X)\n", dh, dl, uint32_t(e),
			                     uint32_t(result), uint32_t(expected));
			error = 1;
		}
		int32_t remainder = 0;
		result = div_64x32_rem(dividend, e, &remainder);
		if (result != expected || remainder != expected_rem)
		{
			channel_printf_error("Error testing div_64x32_rem (%08X%08X / %08X) = %08X,%08X (expected %08X,%08X)\n", dh, dl,
			                     uint32_t(e), uint32_t(result), uint32_t(remainder), uint32_t(expected),
			                     uint32_t(expected_rem));
			error = 1;
		}
		result = mod_64x32(dividend, e);
		if (result != expected_rem)
		{
			channel_printf_error("Error testing mod_64x32 (%08X%08X / %08X) = %08X (expected %08X)\n", dh, dl, uint32_t(e),
			                     uint32_t(result), uint32_t(expected_rem));
			error = 1;
		}

		uint64_t udividend = a;
		// Same scaling with the unsigned limit: once the dividend is at most d x FFFFFFFF, the
		// quotient fits in 32 unsigned bits.
		while (udividend > uint64_t(d) * 0xffffffffu)
			udividend >>= 1;
		const uint32_t uexpected = uint32_t(udividend / d);
		const uint32_t uexpected_rem = uint32_t(udividend % d);
		const uint32_t uh = hi32(udividend), ul = lo32(udividend);

		uint32_t uresult = divu_64x32(udividend, d);
		if (uresult != uexpected)
		{
			channel_printf_error("Error testing divu_64x32 (%08X%08X / %08X) = %08X (expected %08X)\n", uh, ul, d, uresult,
			                     uexpected);
			error = 1;
		}
		uint32_t uremainder = 0;
		uresult = divu_64x32_rem(udividend, d, &uremainder);
		if (uresult != uexpected || uremainder != uexpected_rem)
		{
			channel_printf_error("Error testing divu_64x32_rem (%08X%08X / %08X) = %08X,%08X (expected %08X,%08X)\n", uh, ul,
			                     d, uresult, uremainder, uexpected, uexpected_rem);
			error = 1;
		}
		uresult = modu_64x32(udividend, d);
		if (uresult != uexpected_rem)
		{
			channel_printf_error("Error testing modu_64x32 (%08X%08X / %08X) = %08X (expected %08X)\n", uh, ul, d, uresult,
			                     uexpected_rem);
			error = 1;
		}

		// No scaling is needed here: c x 8 takes at most 35 bits and fits easily in 64. A small f
		// can still give a quotient wider than 32 bits, and then both sides are truncated alike.
		const int32_t sexpected = int32_t((int64_t(c) * 8) / f);
		const int32_t sresult = div_32x32_shift(c, f, 3);
		if (sresult != sexpected)
		{
			channel_printf_error("Error testing div_32x32_shift (%08X << 3) / %08X = %08X (expected %08X)\n", uint32_t(c),
			                     uint32_t(f), uint32_t(sresult), uint32_t(sexpected));
			error = 1;
		}
		const uint32_t usexpected = uint32_t((uint64_t(d) << 3) / uint32_t(f));
		const uint32_t usresult = divu_32x32_shift(d, uint32_t(f), 3);
		if (usresult != usexpected)
		{
			channel_printf_error("Error testing divu_32x32_shift (%08X << 3) / %08X = %08X (expected %08X)\n", d,
			                     uint32_t(f), usresult, usexpected);
			error = 1;
		}
	}

	// bit counts and atomics on one test value
	uint32_t value = d;
	// Makes bit 22 the highest one set, whatever the low half holds, so 31 - 22 = 9 zeros precede
	// it.
	value = (value & 0xffff) | 0x400000;
	if (count_leading_zeros(value) != 9)
	{
		channel_printf_error("Error testing count_leading_zeros\n");
		error = 1;
	}
	// FFBF starts with nine ones followed by a zero, so the random low half cannot change the
	// count.
	value = (value & 0xffff) | 0xffbf0000;
	if (count_leading_ones(value) != 9)
	{
		channel_printf_error("Error testing count_leading_ones\n");
		error = 1;
	}

	// The atomic tests form a chain on this one variable, and each expected value depends on the
	// step before: w, 1000, w, w + 45, w + 46, w + 45. Moving or removing a step breaks the ones
	// after it.
	volatile int32_t v = int32_t(value);
	const int32_t w = v;
	// The comparison value matches the content, so the swap must happen: the call returns w and
	// leaves 1000 behind for the next test.
	if (compare_exchange32(&v, w, 1000) != w)
	{
		channel_printf_error("Error testing compare_exchange32\n");
		error = 1;
	}
	// Returns the 1000 stored above and puts w back as the base for the additions.
	if (atomic_exchange32(&v, w) != 1000)
	{
		channel_printf_error("Error testing atomic_exchange32\n");
		error = 1;
	}
	// The expected sum is formed in unsigned arithmetic, where wrapping is defined, and then
	// converted back.
	if (atomic_add32(&v, 45) != int32_t(uint32_t(w) + 45))
	{
		channel_printf_error("Error testing atomic_add32\n");
		error = 1;
	}
	if (atomic_increment32(&v) != int32_t(uint32_t(w) + 46))
	{
		channel_printf_error("Error testing atomic_increment32\n");
		error = 1;
	}
	if (atomic_decrement32(&v) != int32_t(uint32_t(w) + 45))
	{
		channel_printf_error("Error testing atomic_decrement32\n");
		error = 1;
	}
	return error;
}

/* ----- the system record ----- */

bool field_set(const char *field)
{
	// The text "0" stands for an empty field just as a null pointer does.
	return field != nullptr && std::strcmp(field, "0") != 0;
}

// Checks the fields of the driver record and its relations to other systems. It adds to the two
// shared maps, so each system may go through it only once per run; a second pass would report the
// system as a duplicate of itself.
int validate_driver(validity_state *state, const game_driver *driver, const _machine_config *config)
{
	int error = 0;

	// Adding and testing are one step: the first system to use a name enters it, and a later one
	// gets TMERR_DUPLICATE. The lookup then fetches the earlier system for the message.
	if (tagmap_add(state->names_map, driver->name, const_cast<game_driver *>(driver), 0) == TMERR_DUPLICATE)
	{
		const game_driver *other = static_cast<const game_driver *>(tagmap_find(state->names_map, driver->name));
		channel_printf_error("%s: %s is a duplicate name (%s, %s)\n", driver->source_file, driver->name,
		                     other->source_file, other->name);
		error = 1;
	}
	// A missing description is left out of the map, so two systems without one do not clash.
	if (driver->description != nullptr &&
	    tagmap_add(state->descriptions_map, driver->description, const_cast<game_driver *>(driver), 0) == TMERR_DUPLICATE)
	{
		const game_driver *other =
			static_cast<const game_driver *>(tagmap_find(state->descriptions_map, driver->description));
		channel_printf_error("%s: %s is a duplicate description (%s, %s)\n", driver->source_file, driver->description,
		                     other->source_file, other->description);
		error = 1;
	}

	// is_clone starts from what the record says, not from whether the parent was found, so that a
	// parent name leading nowhere can be reported below.
	bool is_clone = field_set(driver->parent);
	const game_driver *parent = driver_get_parent(driver);
	// A BIOS set as parent only supplies shared ROMs. Such a system counts as a parent itself and
	// gets the shorter name limit below.
	if (parent != nullptr && (parent->flags & FLAG_IS_BIOS) != 0)
		is_clone = false;

	if (state->list_count > 100 && is_clone && parent == nullptr)
	{
		channel_printf_error("%s: %s is a non-existant clone\n", driver->source_file, driver->parent);
		error = 1;
	}
	if (parent == driver)
	{
		channel_printf_error("%s: %s is set as a clone of itself\n", driver->source_file, driver->name);
		error = 1;
	}
	if (parent != nullptr)
	{
		const game_driver *grandparent = driver_get_parent(parent);
		// Only one level of cloning is allowed, but a BIOS on top does not count as a level: BIOS,
		// parent, clone passes, while parent, clone, clone is reported.
		if (grandparent != nullptr && (grandparent->flags & FLAG_IS_BIOS) == 0)
		{
			channel_printf_error("%s: %s is a clone of a clone\n", driver->source_file, driver->name);
			error = 1;
		}
	}

	// A clone may use 16 characters and any other system 8, including one whose parent is a BIOS.
	const size_t limit = is_clone ? 16 : 8;
	if (std::strlen(driver->name) > limit)
	{
		channel_printf_error("%s: %s %s driver name must be %d characters or less\n", driver->source_file, driver->name,
		                     is_clone ? "clone" : "parent", int(limit));
		error = 1;
	}

	// Accepts digits plus '?' and '+' for uncertain years: "198?" and "1990+" pass, "1985a" does
	// not. The first bad character ends the scan, so a year is reported once.
	if (driver->year != nullptr)
		for (const char *s = driver->year; *s != 0; s++)
			if (!std::isdigit(uint8_t(*s)) && *s != '?' && *s != '+')
			{
				channel_printf_error("%s: %s has an invalid year '%s'\n", driver->source_file, driver->name, driver->year);
				error = 1;
				break;
			}

	if (field_set(driver->compatible_with))
	{
		if (driver_find_by_name(driver->compatible_with) == nullptr)
		{
			channel_printf_error("%s: is compatible with %s, which is not in drivers[]\n", driver->name,
			                     driver->compatible_with);
			error = 1;
		}
		// A system is related either by cloning or by compatibility. Here a BIOS parent counts
		// too, since the test is on parent and not on is_clone.
		if (parent != nullptr)
		{
			channel_printf_error("%s: both compatible_with and clone_of are specified\n", driver->name);
			error = 1;
		}
	}

	// The chain is recursive when it comes back here, and also when it runs
	// longer than the list has systems: then it loops further up, and this
	// system inherits the loop.
	const int systems = driver_list_get_count(corehooks_driver_list());
	// If A leads to B, B to C and C back to B, the walk from A never meets A again, and only the
	// step count ends it. A chain without a loop cannot pass through more systems than the list
	// holds.
	int steps = 0;
	for (const game_driver *other = driver_get_parent_or_compatible(driver); other != nullptr;
	     other = driver_get_parent_or_compatible(other))
		if (other == driver || ++steps > systems)
		{
			channel_printf_error("%s: recursive compatibility\n", driver->name);
			error = 1;
			break;
		}

	// A system with no sound chip must say so with either of the two flags. BIOS sets are exempt.
	if ((driver->flags & FLAG_IS_BIOS) == 0)
	{
		bool has_sound = false;
		for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
			if (device->devclass == DEVICE_CLASS_SOUND_CHIP)
				has_sound = true;
		// Tested after the whole device list has been walked, since the sound chip may be the last
		// device.
		if (!has_sound && (driver->flags & (FLAG_NO_SOUND | FLAG_NO_SOUND_HW)) == 0)
		{
			channel_printf_error("%s: %s missing GAME_NO_SOUND flag\n", driver->source_file, driver->name);
			error = 1;
		}
	}
	return error;
}

/* ----- ROM entries ----- */

int validity_check_roms(validity_state *state, const game_driver *driver, const _machine_config *config)
{
	// Walks the ROM table of each source in turn and fills the region table of the state on the
	// way. The graphics and address map checks look regions up there, so this check has to run
	// before them.
	int error = 0;
	// Starts at 1 and not 0, so that the first region of a table does not trigger the warning
	// about an empty predecessor.
	int items_since_region = 1;
	int bios_flags = 0;
	// Stays -1 while there is no recorded region to measure against, which turns the bounds check
	// off for the entries that follow.
	int current = -1;   // region-table entry of the current region
	const char *last_rom_name = "???";
	const char *last_region_name = "???";
	dynstr fulltag;
	dynstr_init(&fulltag);

	for (const rom_source *source = romsrc_first(driver, config); source != nullptr;
	     source = romsrc_next(driver, config, source))
	{
		// each table numbers its own BIOS alternatives (a device's are its own)
		bios_flags = 0;
		const rom_entry *romp = romrgn_first(driver, source);
		for (; romp != nullptr; romp++)
		{
			const uint32_t type = ROMENTRY_GETTYPE(romp);
			if (type == ROMTYPE_END)
			{
				// The last region has no successor to notice that it is empty, so the end marker
				// makes the same test.
				if (items_since_region == 0)
					channel_printf_warning("%s: %s has empty ROM region (warning)\n", driver->source_file, driver->name);
				break;
			}

			if (type == ROMTYPE_REGION)
			{
				const char *tag = ROMREGION_GETTAG(romp);
				if (items_since_region == 0)
					channel_printf_warning("%s: %s has empty ROM region '%s' (warning)\n", driver->source_file,
					                       driver->name, last_region_name);
				// Cleared before the tag is looked at. If this region is rejected, its entries are
				// then not measured against the length of the previous one.
				current = -1;

				if (tag == nullptr)
				{
					channel_printf_error("%s: %s has NULL ROM_REGION tag\n", driver->source_file, driver->name);
					error = 1;
				}
				else
				{
					// A load-by-name region may have at most 8 characters in its tag. A longer one
					// is reported and not entered in the table.
					if (ROMREGION_ISLOADBYNAME(romp) && std::strlen(tag) > 8)
					{
						channel_printf_error("%s: %s has load-by-name region '%s' with name >8 characters\n",
						                     driver->source_file, driver->name, tag);
						error = 1;
					}
					else
					{
						// The table stores the tag that romrgn_tag builds from driver, source and
						// entry, and the duplicate test uses that form. The naming rules further
						// down are applied to the tag as it is written in the ROM table.
						romrgn_tag(&fulltag, driver, source, romp);
						const char *full = dynstr_text(&fulltag);
						int slot;
						for (slot = 0; slot < state->region_count; slot++)
							if (state->region_tag[slot] == full)
								break;
						if (slot < state->region_count)
						{
							channel_printf_error("%s: %s has duplicate ROM_REGION tag '%s'\n", driver->source_file,
							                     driver->name, full);
							error = 1;
						}
						else if (state->region_count < MAX_REGIONS)
						{
							// Taking the slot and raising the count together keeps the used
							// entries a prefix, which the linear searches rely on.
							current = state->region_count++;
							state->region_tag[current] = full;
							state->region_length[current] = ROMREGION_GETLENGTH(romp);
						}
					}
					error |= validity_check_tag(driver, "region", tag);
					last_region_name = tag;
				}
				// A region that is erased or belongs to a disk may properly have no ROM entries,
				// so it starts out as non-empty.
				items_since_region = (ROMREGION_GETFLAGS(romp) & (ROMREGION_ERASE | ROMREGION_DATATYPEDISK)) ? 1 : 0;
				continue;
			}

			if (type == ROMTYPE_LOAD)
			{
				const char *name = ROM_GETNAME(romp);
				items_since_region++;
				// Remembered beyond this entry because later entries that are not loads may still
				// fail the bounds check, and the message then names the last ROM loaded.
				last_rom_name = (name != nullptr) ? name : "";
				for (const char *s = last_rom_name; *s != 0; s++)
					if (std::tolower(uint8_t(*s)) != uint8_t(*s))
					{
						channel_printf_error("%s: %s has upper case ROM name %s\n", driver->source_file, driver->name,
						                     last_rom_name);
						error = 1;
						break;
					}
				const char *hash = ROM_GETHASHDATA(romp);
				// Only the form of the hash text is checked here; no ROM contents are read.
				if (!hash_data_check_syntax(hash))
				{
					channel_printf_error("%s: rom '%s' has an invalid hash string '%s'\n", driver->name, last_rom_name,
					                     hash != nullptr ? hash : "");
					error = 1;
				}
			}
			else if (type == ROMTYPE_SYSTEM_BIOS)
			{
				// Alternatives must be numbered 1, 2, 3 in table order. The counter then follows
				// the number found, so 1, 3, 4 is reported once, at the 3, and not again at the 4.
				const int bios = int(ROM_GETBIOSFLAGS(romp));
				if (bios != bios_flags + 1)
				{
					channel_printf_error("%s: %s has non-sequential bios %s\n", driver->source_file, driver->name,
					                     ROM_GETNAME(romp) != nullptr ? ROM_GETNAME(romp) : "");
					error = 1;
				}
				bios_flags = bios;
			}

			// Applies to each entry type that reaches this point, not just to loads. In a region
			// of 8000 (hex), an entry at 6000 with length 4000 ends at A000 and is reported; one
			// that ends exactly at 8000 passes.
			if (current >= 0)
			{
				items_since_region++;
				if (uint32_t(ROM_GETOFFSET(romp) + ROM_GETLENGTH(romp)) > state->region_length[current])
				{
					channel_printf_error("%s: %s has ROM %s extending past the defined memory region\n",
					                     driver->source_file, driver->name, last_rom_name);
					error = 1;
				}
			}
		}
	}
	// The loops above have no return, so this one release serves each normal way out. An early
	// return added there would have to free the string as well.
	dynstr_destroy(&fulltag);
	return error;
}

/* ----- CPUs ----- */

typedef int (*cpu_validity_check_func)(const game_driver *driver, const void *config);

// Checks that each CPU is complete and that its interrupt settings agree with each other: a
// handler needs a rate, and a rate needs a handler.
int validity_check_cpus(const game_driver *driver, const _machine_config *config)
{
	int error = 0;
	// Found in a pass of its own, because a CPU may come before the screen in the device list.
	bool has_screen = false;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		if (device->devclass == DEVICE_CLASS_SCREEN)
			has_screen = true;

	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		// A device type is identified by its information function, so comparing that pointer
		// selects the CPUs. The cast of inline_config below depends on this test.
		if (device->type != cpu_device_get_info)
			continue;
		const cpu_config *cpuconfig = static_cast<const cpu_config *>(device->inline_config);
		const char *tag = dynstr_text(&device->tag);

		// A CPU without reset or execute cannot run, so its remaining settings are skipped and the
		// loop goes on to the next device.
		if (device_config_get_info_fct(device, CPUINFO_FCT_RESET) == nullptr ||
		    device_config_get_info_fct(device, CPUINFO_FCT_EXECUTE) == nullptr)
		{
			channel_printf_error("%s: %s uses an incomplete CPU\n", driver->source_file, driver->name);
			error = 1;
			continue;
		}

		// The CPU core may supply a check of its own. It is passed the static configuration of
		// this device, and any non-zero result counts as an error.
		const cpu_validity_check_func check =
			reinterpret_cast<cpu_validity_check_func>(device_config_get_info_fct(device, CPUINFO_FCT_VALIDITY_CHECK));
		if (check != nullptr && (*check)(driver, device->static_config) != 0)
			error = 1;

		// There are two ways to set this interrupt. With a screen named, the handler runs once per
		// frame on that screen, so a count above 1 is an error. Without a screen name the count
		// itself says how often it runs and must not be 0.
		if (cpuconfig->frame_interrupt != nullptr)
		{
			if (!has_screen)
			{
				channel_printf_error("%s: %s cpu '%s' has a VBLANK interrupt, but the driver is screenless !\n",
				                     driver->source_file, driver->name, tag);
				error = 1;
			}
			else if (cpuconfig->frame_interrupt_screen != nullptr)
			{
				// MCONFIG_CPU_VBLANK_INT gives its screen a count of 1.
				if (cpuconfig->frame_interrupt_count > 1)
				{
					channel_printf_error("%s: %s cpu '%s' has a new VBLANK interrupt handler with >1 interrupts!\n",
					                     driver->source_file, driver->name, tag);
					error = 1;
				}
				else if (tagmap_find_hash_only(&config->devicelist.map, cpuconfig->frame_interrupt_screen) == nullptr)
				{
					channel_printf_error("%s: %s cpu '%s' VBLANK interrupt with a non-existant screen tag (%s)!\n",
					                     driver->source_file, driver->name, tag, cpuconfig->frame_interrupt_screen);
					error = 1;
				}
			}
			else if (cpuconfig->frame_interrupt_count == 0)
			{
				channel_printf_error("%s: %s cpu '%s' has a VBLANK interrupt handler with 0 interrupts!\n",
				                     driver->source_file, driver->name, tag);
				error = 1;
			}
		}
		else if (cpuconfig->frame_interrupt_count != 0)
		{
			channel_printf_error("%s: %s cpu '%s' has no VBLANK interrupt handler but a non-0 interrupt count is given!\n",
			                     driver->source_file, driver->name, tag);
			error = 1;
		}

		// Handler and period go together: either one without the other is reported.
		if (cpuconfig->periodic_interrupt != nullptr && cpuconfig->periodic_interrupt_period == 0)
		{
			channel_printf_error("%s: %s cpu '%s' has a timer interrupt handler with 0 period!\n", driver->source_file,
			                     driver->name, tag);
			error = 1;
		}
		else if (cpuconfig->periodic_interrupt == nullptr && cpuconfig->periodic_interrupt_period != 0)
		{
			channel_printf_error("%s: %s cpu '%s' has a no timer interrupt handler but has a non-0 period given!\n",
			                     driver->source_file, driver->name, tag);
			error = 1;
		}
	}
	return error;
}

/* ----- display ----- */

int validate_display(const game_driver *driver, const _machine_config *config)
{
	int error = 0;
	// Collected over the screens and tested once after the loop, so a system with several indexed
	// screens gets a single palette message.
	bool palette_needed = false;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		if (device->type != video_screen_get_info)
			continue;
		const screen_config *scrconfig = static_cast<const screen_config *>(device->inline_config);
		const char *tag = dynstr_text(&device->tag);

		if (scrconfig->width <= 0 || scrconfig->height <= 0)
		{
			channel_printf_error("%s: %s screen '%s' has invalid display dimensions\n", driver->source_file, driver->name, tag);
			error = 1;
		}
		// Vector screens are excused from the visible area and bitmap format rules. The tests for
		// dimensions and refresh rate still apply to them.
		if (scrconfig->type != SCREEN_TYPE_VECTOR)
		{
			// The bounds are inclusive, so the largest valid max_x is width - 1: a screen 256 wide
			// may end at 255 but not at 256.
			const rectangle &vis = scrconfig->visarea;
			if (vis.max_x < vis.min_x || vis.max_y < vis.min_y || vis.max_x >= scrconfig->width ||
			    vis.max_y >= scrconfig->height)
			{
				channel_printf_error("%s: %s screen '%s' has an invalid display area\n", driver->source_file, driver->name, tag);
				error = 1;
			}
			if (scrconfig->format != BITMAP_FORMAT_INDEXED16 && scrconfig->format != BITMAP_FORMAT_RGB15 &&
			    scrconfig->format != BITMAP_FORMAT_RGB32)
			{
				channel_printf_error("%s: %s screen '%s' has unsupported format\n", driver->source_file, driver->name, tag);
				error = 1;
			}
			// Pixels of this format are palette indices and need colours to refer to; the two RGB
			// formats carry their colour themselves.
			if (scrconfig->format == BITMAP_FORMAT_INDEXED16)
				palette_needed = true;
		}
		if (scrconfig->refresh == 0)
		{
			channel_printf_error("%s: %s screen '%s' has a zero refresh rate\n", driver->source_file, driver->name, tag);
			error = 1;
		}
	}
	if (palette_needed && config->total_colors == 0)
	{
		channel_printf_error("%s: %s has zero palette entries\n", driver->source_file, driver->name);
		error = 1;
	}
	return error;
}

} // namespace

/* ----- sound routing ----- */

int validity_check_sound(const game_driver *driver, const _machine_config *config)
{
	int error = 0;
	// Compares each speaker with the other devices. Two speakers sharing a tag are both visited,
	// so that clash is printed twice, once from either side.
	for (const device_config *speaker = config->devicelist.head; speaker != nullptr; speaker = speaker->next)
	{
		if (speaker->devclass != DEVICE_CLASS_SPEAKER)
			continue;
		const char *tag = dynstr_text(&speaker->tag);
		for (const device_config *other = config->devicelist.head; other != nullptr; other = other->next)
		{
			// Pointer equality leaves out the speaker itself, which would otherwise match its own
			// tag.
			if (other == speaker || std::strcmp(dynstr_text(&other->tag), tag) != 0)
				continue;
			if (other->devclass == DEVICE_CLASS_SPEAKER)
			{
				channel_printf_error("%s: %s has multiple speakers tagged as '%s'\n", driver->source_file, driver->name, tag);
				error = 1;
			}
			else if (other->devclass == DEVICE_CLASS_SOUND_CHIP)
			{
				channel_printf_error("%s: %s has both a speaker and a sound chip tagged as '%s'\n", driver->source_file,
				                     driver->name, tag);
				error = 1;
			}
		}
	}

	// Every route ends at a speaker output or another sound device.
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		// Devices without an inline configuration have no route list to follow.
		if (device->type != SOUND || device->inline_config == nullptr)
			continue;
		const sound_config *sound = static_cast<const sound_config *>(device->inline_config);
		for (const sound_route *route = sound->routelist; route != nullptr; route = route->next)
		{
			// Searches the whole device list, so a route may lead to a device that is declared
			// later. A sound chip is as good a target as a speaker, which allows one chip to feed
			// another.
			bool found = false;
			for (const device_config *target = config->devicelist.head; target != nullptr && !found; target = target->next)
				found = (target->devclass == DEVICE_CLASS_SPEAKER || target->devclass == DEVICE_CLASS_SOUND_CHIP) &&
				        std::strcmp(dynstr_text(&target->tag), route->target) == 0;
			if (!found)
			{
				channel_printf_error("%s: %s attempting to route sound to non-existant speaker '%s'\n", driver->source_file,
				                     driver->name, route->target);
				error = 1;
			}
		}
	}
	return error;
}

namespace {

/* ----- devices ----- */

bool region_known(const validity_state *state, const char *tag, uint32_t *length)
{
	// Needs the table that validity_check_roms fills for the same system. On a miss, length is
	// left as it was, so callers may read it only after a true result.
	for (int slot = 0; slot < state->region_count; slot++)
		if (state->region_tag[slot] == tag)
		{
			*length = state->region_length[slot];
			return true;
		}
	return false;
}

/* ----- graphics decoding ----- */

int validity_check_gfx(const validity_state *state, const game_driver *driver, const _machine_config *config)
{
	// Checks the graphics decoding list against the region table. A system without such a list
	// passes.
	const gfx_decode_entry *info = config->gfxdecodeinfo;
	if (info == nullptr)
		return 0;
	int error = 0;
	// The list ends at the first entry without a layout or at MAX_GFX_ELEMENTS, whichever comes
	// first.
	for (int gfxnum = 0; gfxnum < MAX_GFX_ELEMENTS && info[gfxnum].layout != nullptr; gfxnum++)
	{
		const gfx_decode_entry &entry = info[gfxnum];
		const gfx_layout *gl = entry.layout;
		// A scale of 0 means unscaled, so it is treated as 1 here and in the size test below.
		const uint32_t xscale = entry.x_scale ? entry.x_scale : 1;
		const uint32_t yscale = entry.y_scale ? entry.y_scale : 1;

		if (entry.region != nullptr)
		{
			// Left without a value on purpose: it is read only in the branch where region_known
			// found the region and set it.
			uint32_t length;
			if (!region_known(state, entry.region, &length))
			{
				channel_printf_error("%s: %s has gfx[%d] referencing non-existent region '%s'\n", driver->source_file,
				                     driver->name, gfxnum, entry.region);
				error = 1;
			}
			else if (!GFX_IS_FRACTION(gl->total))
			{
				// the highest plane's start within a character, and the bytes from the entry's start on
				uint32_t start = 0;
				// Planes may be stored far apart, so the plane that starts last decides how far
				// the data reaches. The loop also stops at MAX_GFX_PLANES to stay within the
				// array, since an excessive plane count is reported only further down.
				for (int plane = 0; plane < gl->planes && plane < MAX_GFX_PLANES; plane++)
					start = std::max(start, gl->planeoffset[plane]);
				// Drops the offset within a character and keeps the start of the block: with an
				// increment of 64 bits, 68 becomes 64.
				start &= 0u - gl->charincrement;
				// Signed on purpose: an entry that starts beyond the end of its region gives a
				// negative number, which then fails the comparison. In unsigned arithmetic it
				// would look like a huge amount of room.
				const int64_t available = int64_t(length) - int64_t(entry.start & (0u - (gl->charincrement >> 3)));
				// The layout counts in bits and the region in bytes. With the last plane at bit
				// 32768 and 512 characters of 64 bits, (32768 + 512 x 64) / 8 = 8192 bytes are
				// needed.
				if (available < (int64_t(start) + int64_t(gl->total) * gl->charincrement) / 8)
				{
					channel_printf_error("%s: %s has gfx[%d] extending past allocated memory of region '%s'\n",
					                     driver->source_file, driver->name, gfxnum, entry.region);
					error = 1;
				}
			}
		}

		// A raw layout is marked in the first plane offset. It has to span the whole region and
		// cannot be scaled; the limits on planes and size apply only to the other layouts.
		if (gl->planeoffset[0] == GFX_RAW_LAYOUT)
		{
			if (gl->total != GFX_REGION_FRACTION(1, 1))
			{
				channel_printf_error("%s: %s has gfx[%d] with unsupported layout total\n", driver->source_file,
				                     driver->name, gfxnum);
				error = 1;
			}
			if (xscale != 1 || yscale != 1)
			{
				channel_printf_error("%s: %s has gfx[%d] with unsupported xscale/yscale\n", driver->source_file,
				                     driver->name, gfxnum);
				error = 1;
			}
		}
		else
		{
			if (gl->planes > MAX_GFX_PLANES)
			{
				channel_printf_error("%s: %s has gfx[%d] with invalid planes\n", driver->source_file, driver->name,
				                     gfxnum);
				error = 1;
			}
			// The size is tested after scaling, so a character that is small in itself can still
			// fail through its scale factor.
			if (xscale * gl->width > MAX_ABS_GFX_SIZE || yscale * gl->height > MAX_ABS_GFX_SIZE)
			{
				channel_printf_error("%s: %s has gfx[%d] with invalid xscale/yscale\n", driver->source_file,
				                     driver->name, gfxnum);
				error = 1;
			}
		}
	}
	return error;
}

// Releases a parsed map however the checks of its entries end.
struct map_holder
{
	// Owned by the holder and freed at the end of the pass over one address space, including when
	// the loop continues early.
	address_map *map;
	explicit map_holder(address_map *m) : map(m) {}
	~map_holder() { if (map != nullptr) address_map_free(map); }
};

// Builds the map of each address space of one device and checks its entries against the device,
// the region table, the device list and the port list. The ROM and input checks of the same system
// must have run first.
int validate_address_maps(const validity_state *state, const game_driver *driver, const _machine_config *config,
                          const device_config *device)
{
	// Indexed by space number; used only to make the messages readable.
	static const char *const space_names[ADDRESS_SPACES] = { "program", "data", "I/O", "unnamed" };
	const char *devtag = dynstr_text(&device->tag);
	int error = 0;

	for (int spacenum = 0; spacenum < ADDRESS_SPACES; spacenum++)
	{
		const char *spacename = space_names[spacenum];
		const int databus_width = device->data_width(spacenum);
		const int shift = device->address_shift(spacenum);
		map_holder holder(address_map_alloc(device, driver, spacenum, nullptr));
		address_map *map = holder.map;
		// A space with no entries has nothing to check, and neither its number nor its width is
		// tested.
		if (map->entrylist == nullptr)
			continue;

		if (map->spacenum != spacenum)
		{
			channel_printf_error("%s: %s device '%s' space %d has address space %d handlers!\n", driver->source_file,
			                     driver->name, devtag, spacenum, int(map->spacenum));
			error = 1;
		}
		if (map->databits != databus_width)
		{
			channel_printf_error("%s: %s device '%s' uses wrong memory handlers for %s space! (width = %d, memory = %08x)\n",
			                     driver->source_file, driver->name, devtag, spacename, databus_width, unsigned(map->databits));
			error = 1;
		}

		for (address_map_entry *entry = map->entrylist; entry != nullptr; entry = entry->next)
		{
			// Map addresses are in the units of the device, while the alignment and region tests
			// need bytes. A shift of 3 turns bit addresses 00-7F (hex) into bytes 0-F; a shift of
			// -1 turns word addresses 10-1F into bytes 20-3F.
			uint32_t bytestart = entry->addrstart;
			uint32_t byteend = entry->addrend;
			if (shift >= 0)
			{
				bytestart >>= shift;
				byteend >>= shift;
			}
			else
			{
				bytestart <<= -shift;
				// The end is inclusive, so after widening, the low bits are filled to reach the
				// last byte of the last unit: 1F becomes 3E and then 3F.
				byteend = (byteend << -shift) | ((1u << -shift) - 1);
			}

			if (byteend < bytestart)
			{
				channel_printf_error("%s: %s wrong %s memory read handler start = %08x > end = %08x\n",
				                     driver->source_file, driver->name, spacename, entry->addrstart, entry->addrend);
				error = 1;
			}
			// A device without this space has no bus width to align to; the
			// width line above already reports it.
			const uint32_t align = uint32_t(databus_width / 8);
			// A range must cover whole bus units. On a 16-bit bus the alignment is 2, so the start
			// has to be even and the end odd: 1000-1FFF passes, 1001-1FFF and 1000-1FFE do not.
			if (align != 0 && ((bytestart & (align - 1)) != 0 || (byteend & (align - 1)) != align - 1))
			{
				channel_printf_error("%s: %s wrong %s memory read handler start = %08x, end = %08x ALIGN = %d\n",
				                     driver->source_file, driver->name, spacename, entry->addrstart, entry->addrend,
				                     int(align));
				error = 1;
			}

			// ROM mapped without a region comes from the region that has the tag of the device, at
			// the same offset as the address. The change is made to the map allocated above, which
			// is freed after this pass. It must come before the region test so that the implied
			// region is tested too.
			if (entry->read.type == MAP_HANDLER_ROM && entry->region == nullptr)
			{
				entry->region = devtag;
				entry->rgnoffs = entry->addrstart;
			}

			// An entry that belongs to a share is not measured against a region.
			if (entry->region != nullptr && entry->share == nullptr)
			{
				// The bytes needed are the size of the range plus the offset: 1000-1FFF (hex) at
				// offset 1000 needs 2000. The sum is formed in 64 bits because a range covering
				// the full 32-bit space has a size of 100000000.
				uint32_t length = 0;
				if (!region_known(state, entry->region, &length))
				{
					channel_printf_error("%s: %s device '%s' %s space memory map entry %X-%X references non-existant region '%s'\n",
					                     driver->source_file, driver->name, devtag, spacename, entry->addrstart,
					                     entry->addrend, entry->region);
					error = 1;
				}
				else if (uint64_t(length) < uint64_t(byteend) + entry->rgnoffs + 1 - bytestart)
				{
					channel_printf_error("%s: %s device '%s' %s space memory map entry %X-%X extends beyond region '%s' size (%X)\n",
					                     driver->source_file, driver->name, devtag, spacename, entry->addrstart,
					                     entry->addrend, entry->region, length);
					error = 1;
				}
			}

			// Read and write handlers follow the same rules, so the loops below treat them alike.
			// A handler without a tag is passed over.
			const map_handler_data *const sides[2] = { &entry->read, &entry->write };
			for (const map_handler_data *side : sides)
				if (side->type == MAP_HANDLER_DEVICE && side->tag != nullptr &&
				    tagmap_find_hash_only(&config->devicelist.map, side->tag) == nullptr)
				{
					channel_printf_error("%s: %s device '%s' %s space memory map entry references nonexistant device '%s'\n",
					                     driver->source_file, driver->name, devtag, spacename, side->tag);
					error = 1;
				}
			// Looks in the port list that validity_check_inputs left in the state for this system.
			for (const map_handler_data *side : sides)
				if (side->type == MAP_HANDLER_PORT && side->tag != nullptr &&
				    tagmap_find_hash_only(&state->portlist.map, side->tag) == nullptr)
				{
					channel_printf_error("%s: %s device '%s' %s space memory map entry references nonexistant port tag '%s'\n",
					                     driver->source_file, driver->name, devtag, spacename, side->tag);
					error = 1;
				}

			// For banks and shares only the spelling of the tag is checked here, not whether
			// anything else uses it.
			for (const map_handler_data *side : sides)
				if (side->type == MAP_HANDLER_BANK && side->tag != nullptr)
					error |= validity_check_tag(driver, "bank", side->tag);
			if (entry->share != nullptr)
				error |= validity_check_tag(driver, "share", entry->share);
		}
	}
	return error;
}

/* ----- input ports ----- */

bool is_default_string(const char *text, int index)
{
	// Compares addresses, not text, on purpose. A name that reads like a standard string but is a
	// separate literal must be told apart from the shared one, and that difference is what the
	// DEF_STR messages report.
	return text == input_port_default_string(index);
}

// Checks one analog field. Which rules apply depends on the type: positional, other absolute
// controls, or relative ones.
int validate_analog_field(const game_driver *driver, const input_field_config *field)
{
	int error = 0;
	// A format passed here must take exactly two strings, the source file and the system name.
	auto fail = [&](const char *format) {
		channel_printf_error(format, driver->source_file, driver->name);
		error = 1;
	};

	uint32_t maximum = field->max;
	if (field->type == IPT_POSITIONAL || field->type == IPT_POSITIONAL_V)
	{
		// The guard is needed because __builtin_ctz is undefined for 0.
		const int shift = field->mask != 0 ? __builtin_ctz(field->mask) : 0;
		if ((field->mask >> shift) + 1 < maximum)
			fail("%s: %s has an analog port with a positional port size bigger then the mask size\n");
		// For positional controls max is a number of positions, and the tests below need the
		// highest port value instead. With mask 70 (hex) the shift is 4 and at most 8 positions
		// fit; 8 positions give (8 - 1) << 4 = 70.
		maximum = (maximum - 1) << shift;
	}
	else if (field->flags & ANALOG_FLAG_WRAPS)
		fail("%s: %s only positional analog ports use PORT_WRAPS\n");

	if (field->sensitivity == 0)
		fail("%s: %s has an analog port with zero sensitivity\n");
	if (field->defvalue & ~field->mask)
		fail("%s: %s has an analog port with a default value out of the bitmask range\n");

	// Relies on the order of the type numbers: absolute controls lie between these two, and any
	// other analog type is treated as relative.
	if (field->type >= IPT_PADDLE && field->type <= IPT_POSITIONAL_V)
	{
		int32_t analog_min = int32_t(field->min);
		const int32_t analog_max = int32_t(maximum);
		int32_t defvalue = int32_t(field->defvalue);
		// A minimum above the maximum stands for a negative one. With min 80 and max 7F (hex) the
		// range becomes -128 to 127, and a default of 80 is negated to -128 as well, so it passes.
		if (analog_min > analog_max)
		{
			analog_min = -analog_min;
			if (defvalue > analog_max)
				defvalue = -defvalue;
		}
		if (defvalue < analog_min || defvalue > analog_max)
			fail("%s: %s has an analog port with a default value out PORT_MINMAX range\n");
		// Uses the values as given in the port, before the sign change above, since these are what
		// must fit in the mask.
		if ((maximum | field->min) & ~field->mask)
			fail("%s: %s has an analog port with a PORT_MINMAX value out of the bitmask range\n");
		if (field->flags & ANALOG_FLAG_RESET)
			fail("%s: %s - absolute analog ports do not use PORT_RESET\n");
	}
	else
	{
		// A relative control has no range of its own, so its limits must be the untouched ones: 0
		// and the full mask.
		if (field->min != 0 || maximum != field->mask)
			fail("%s: %s - relative ports do not use PORT_MINMAX\n");
		if (field->defvalue != 0)
			fail("%s: %s - relative ports do not use a default value other then 0\n");
	}
	return error;
}

int validate_dip_field(const game_driver *driver, const input_field_config *field)
{
	const int COINAGE_FIRST = INPUT_STRING_9C_1C, COINAGE_LAST = INPUT_STRING_1C_9C;
	int error = 0;
	if (field->name == nullptr)
	{
		channel_printf_error("%s: %s has a DIP switch name or setting with no name\n", driver->source_file, driver->name);
		error = 1;
	}

	// Indexed directly by string number, which wastes the entries below COINAGE_FIRST but needs no
	// offset. It records which coinages occur so that the right order can be printed at the end.
	bool coin_mark[COINAGE_LAST + 1] = {};
	bool coin_error = false;
	for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
	{
		if (setting->name == nullptr)
		{
			channel_printf_error("%s: %s has a DIP switch name or setting with no name\n", driver->source_file,
			                     driver->name);
			error = 1;
			// Without a name there is no string number, so the tests that compare names are
			// skipped for this setting.
			continue;
		}
		// The result is 0 when the text matches no standard string. A match by text whose address
		// differs is the case to report.
		const int strindex = input_port_default_string_index(setting->name);
		if (strindex != 0 && !is_default_string(setting->name, strindex))
		{
			channel_printf_error("%s: %s must use DEF_STR( %s )\n", driver->source_file, driver->name, setting->name);
			error = 1;
		}
		if (strindex >= COINAGE_FIRST && strindex <= COINAGE_LAST)
			coin_mark[strindex] = true;

		if (is_default_string(field->name, INPUT_STRING_Demo_Sounds))
		{
			// Only the On setting is compared with the default: if its value is not the default of
			// the switch, Demo Sounds starts in some other state.
			if (strindex == INPUT_STRING_On && field->defvalue != setting->value)
			{
				channel_printf_error("%s: %s Demo Sounds must default to On\n", driver->source_file, driver->name);
				error = 1;
			}
			if (strindex == INPUT_STRING_No || strindex == INPUT_STRING_Yes)
			{
				channel_printf_error("%s: %s has wrong Demo Sounds option %s (must be Off/On)\n", driver->source_file,
				                     driver->name, setting->name);
				error = 1;
			}
		}
		if (is_default_string(field->name, INPUT_STRING_Flip_Screen) &&
		    (strindex == INPUT_STRING_No || strindex == INPUT_STRING_Yes))
		{
			channel_printf_error("%s: %s has wrong Flip Screen option %s (must be Off/On)\n", driver->source_file,
			                     driver->name, setting->name);
			error = 1;
		}

		// The order tests work on neighbouring pairs, so they need a following setting with a name
		// that is itself a standard string.
		const input_setting_config *next = setting->next;
		if (next == nullptr || next->name == nullptr)
			continue;
		const int nextindex = input_port_default_string_index(next->name);
		if (nextindex == 0)
			continue;
		if (!is_default_string(next->name, nextindex))
		{
			channel_printf_error("%s: %s must use DEF_STR( %s )\n", driver->source_file, driver->name, next->name);
			error = 1;
		}
		// Finds the three reversed pairs. In each, the setting that belongs second stands directly
		// before the one that belongs first.
		const char *order = nullptr;
		if (strindex == INPUT_STRING_On && nextindex == INPUT_STRING_Off)
			order = "Off/On";
		else if (nextindex == INPUT_STRING_No && strindex == INPUT_STRING_Yes)
			order = "No/Yes";
		else if (nextindex == INPUT_STRING_Upright && strindex == INPUT_STRING_Cocktail)
			order = "Upright/Cocktail";
		if (order != nullptr)
		{
			channel_printf_error("%s: %s has inverted %s dipswitch order\n", driver->source_file, driver->name, order);
			error = 1;
		}
		else if (strindex >= COINAGE_FIRST && strindex <= COINAGE_LAST && nextindex >= COINAGE_FIRST &&
		         nextindex <= COINAGE_LAST && nextindex <= strindex &&
		         setting->condition.tag == next->condition.tag && setting->condition.mask == next->condition.mask &&
		         setting->condition.value == next->condition.value &&
		         setting->condition.condition == next->condition.condition)
		{
			// Coinage strings are numbered in their sort order, so each must have a higher number
			// than the one before; an equal number, a repeated coinage, is reported too. Settings
			// with different conditions are not compared, as they belong to separate lists.
			channel_printf_error("%s: %s has unsorted coinage %s > %s\n", driver->source_file, driver->name,
			                     setting->name, next->name);
			coin_error = true;
			error = 1;
		}
	}

	// Printed after the loop, because only then are the marks complete. Going through the numbers
	// upward gives the proper order.
	if (coin_error)
	{
		channel_printf_error("%s: %s proper coin sort order should be:\n", driver->source_file, driver->name);
		for (int index = COINAGE_FIRST; index <= COINAGE_LAST; index++)
			if (coin_mark[index])
				channel_printf_error("%s\n", input_port_default_string(index));
	}
	return error;
}

int validity_check_inputs(validity_state *state, const game_driver *driver)
{
	// Done before the early return below. Otherwise a system without ports would keep the list of
	// the previous one, and its maps could match ports it does not have.
	state->portlist.reset();
	if (driver->ipt == nullptr)
		return 0;

	int error = 0;
	char errorbuf[1024];
	// An empty buffer means success, so it has to be cleared before the call: the test below looks
	// only at the first character.
	errorbuf[0] = 0;
	// a port tag given twice is fatal there, and ends the whole check
	input_port_list_init(state->portlist, driver->ipt, errorbuf, sizeof(errorbuf));
	if (errorbuf[0] != 0)
	{
		channel_printf_error("%s: %s has input port errors:\n%s\n", driver->source_file, driver->name, errorbuf);
		error = 1;
	}

	// Compares each port with the ones after it, so a pair is met once. Ports without a tag are
	// left out.
	for (const input_port_config *port = state->portlist.head; port != nullptr; port = port->next)
		for (const input_port_config *later = port->next; later != nullptr; later = later->next)
			if (port->tag != nullptr && later->tag != nullptr && std::strcmp(port->tag, later->tag) == 0)
			{
				channel_printf_error("%s: %s has a duplicate input port tag '%s'\n", driver->source_file, driver->name,
				                     port->tag);
				error = 1;
			}

	// Limits the message about empty names to one per system, while each occurrence still counts
	// as an error.
	bool empty_reported = false;
	// Shared by fields and their settings. A condition without a tag depends on no port and
	// passes; the port named may come anywhere in the list, as the list is already complete.
	auto check_condition = [&](const input_condition &condition) {
		if (condition.tag != nullptr && tagged_list_find(state->portlist, condition.tag) == nullptr)
		{
			channel_printf_error("%s: %s has a condition referencing non-existent input port tag '%s'\n",
			                     driver->source_file, driver->name, condition.tag);
			error = 1;
		}
	};
	for (const input_port_config *port = state->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (input_type_is_analog(field->type))
				error |= validate_analog_field(driver, field);
			if (field->type == IPT_DIPSWITCH)
				error |= validate_dip_field(driver, field);
			if (field->type == IPT_INVALID)
			{
				channel_printf_error("%s: %s has an input port with an invalid type (0); use IPT_OTHER instead\n",
				                     driver->source_file, driver->name);
				error = 1;
			}

			if (field->name != nullptr)
			{
				// The length is tested for 0 first, because the trailing-space test reads the
				// character at length - 1.
				const size_t length = std::strlen(field->name);
				if (length == 0)
				{
					if (!empty_reported)
						channel_printf_error("%s: %s has an input with an empty string\n", driver->source_file,
						                     driver->name);
					empty_reported = true;
					error = 1;
				}
				else if (field->name[length - 1] == ' ')
				{
					channel_printf_error("%s: %s input '%s' has trailing spaces\n", driver->source_file, driver->name,
					                     field->name);
					error = 1;
				}
				if (!utf8_is_valid_string(field->name))
				{
					channel_printf_error("%s: %s input '%s' has invalid characters\n", driver->source_file,
					                     driver->name, field->name);
					error = 1;
				}
				const int strindex = input_port_default_string_index(field->name);
				if (strindex != 0 && !is_default_string(field->name, strindex))
				{
					channel_printf_error("%s: %s must use DEF_STR( %s )\n", driver->source_file, driver->name,
					                     field->name);
					error = 1;
				}
			}

			check_condition(field->condition);
			for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
				check_condition(setting->condition);
		}

	// The further check runs only when the ports themselves are in order.
	if (error)
		return 1;
	return inputx_validity_check() ? 1 : 0;
}

int validity_check_devices(const validity_state *state, const game_driver *driver, const _machine_config *config)
{
	// Runs after the ROM and input checks, since the address maps it goes through refer to both
	// regions and ports.
	int error = 0;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		const char *tag = dynstr_text(&device->tag);
		error |= validity_check_tag(driver, device_config_get_info_string(device, DEVICE_INFO_NAME), tag);

		// Looks only at devices before this one and stops at the first match, so a device is
		// reported at most once. A shared tag gives a warning and leaves the result unchanged.
		for (const device_config *earlier = config->devicelist.head; earlier != device; earlier = earlier->next)
			if (std::strcmp(dynstr_text(&earlier->tag), tag) == 0)
			{
				channel_printf_warning("%s: %s has multiple devices with the tag '%s'\n", driver->source_file,
				                       driver->name, tag);
				break;
			}

		// The check of a device type is optional. It is passed the device itself, and any non-zero
		// result counts as an error.
		const device_validity_check_func check =
			reinterpret_cast<device_validity_check_func>(device_config_get_info_fct(device, DEVICE_INFO_VALIDITY_CHECK));
		if (check != nullptr && (*check)(driver, device) != 0)
			error = 1;

		error |= validate_address_maps(state, driver, config, device);
	}
	return error;
}

} // namespace

// Applies the naming rules shared by devices, regions, banks and shares; kind only fills in the
// message. The tag must not be null, so callers with an optional tag test it first.
int validity_check_tag(const game_driver *driver, const char *kind, const char *tag)
{
	// These are rejected only as a whole tag: "left" fails, while "leftspk" passes.
	static const char *const generic[] = { "main", "audio", "sound", "left", "right" };
	static const char valid[] = "abcdefghijklmnopqrstuvwxyz0123456789_.:";
	int error = 0;

	for (const char *name : generic)
		if (std::strcmp(tag, name) == 0)
		{
			channel_printf_error("%s: %s has invalid generic tag '%s'\n", driver->source_file, driver->name, tag);
			error = 1;
			break;
		}

	// Stops at the first bad character, so a tag gets at most one message of this sort. Upper case
	// and spaces are tested first to give a clearer message than the general one.
	for (const char *s = tag; *s != 0; s++)
	{
		const uint8_t ch = uint8_t(*s);
		if (std::tolower(ch) != ch)
		{
			channel_printf_error("%s: %s has %s with tag '%s' containing upper-case characters\n", driver->source_file,
			                     driver->name, kind, tag);
			error = 1;
			break;
		}
		if (ch == ' ')
		{
			channel_printf_error("%s: %s has %s with tag '%s' containing spaces\n", driver->source_file, driver->name, kind,
			                     tag);
			error = 1;
			break;
		}
		// strchr would also find the terminating zero, but the loop condition ensures that ch is
		// never 0 here.
		if (std::strchr(valid, ch) == nullptr)
		{
			channel_printf_error("%s: %s has %s with tag '%s' containing invalid character '%c'\n", driver->source_file,
			                     driver->name, kind, tag, ch);
			error = 1;
			break;
		}
	}

	// Only the part after the last colon is measured. "maincpu:a" is too short because its last
	// part is "a", while a long path of short parts passes.
	const char *last = std::strrchr(tag, ':');
	last = (last != nullptr) ? last + 1 : tag;
	const size_t length = std::strlen(last);
	if (length == 0)
	{
		channel_printf_error("%s: %s has %s with 0-length tag\n", driver->source_file, driver->name, kind);
		error = 1;
	}
	// Also true for a length of 0, so an empty last part gets both messages. Lengths from 2 to 15
	// are accepted.
	if (length < 2)
	{
		channel_printf_error("%s: %s has %s with tag '%s' < %d characters\n", driver->source_file, driver->name, kind, tag,
		                     2);
		error = 1;
	}
	else if (length > 15)
	{
		channel_printf_error("%s: %s has %s with tag '%s' > %d characters\n", driver->source_file, driver->name, kind, tag,
		                     15);
		error = 1;
	}
	return error;
}

// Checks the systems of a list, or with a driver given only those from the same source file.
// Duplicate names and descriptions are then found just among the systems checked, because only
// those enter the maps. Returns 1 if anything failed and 0 otherwise; warnings do not count.
int validity_check_driver_list(const game_driver *const list[], const game_driver *driver)
{
	tagmap_holder names, descriptions;
	if (names.map == nullptr || descriptions.map == nullptr)
		throw std::bad_alloc();

	// The parentheses zero the plain members, so region_count starts at 0 before the first system
	// is reached.
	validity_state *state = new validity_state();
	// Declared after the two map holders, so it is destroyed before them and the state never
	// outlives the maps it points to.
	struct state_holder
	{
		validity_state *state;
		~state_holder() { delete state; }
	} holder = { state };
	state->list = list;
	state->list_count = driver_list_get_count(list);
	state->names_map = names.map;
	state->descriptions_map = descriptions.map;

	// Tests the host and not a system, so it runs once, even when no system matches the filter.
	int error = validate_inlines();

	for (int index = 0; list[index] != nullptr; index++)
	{
		const game_driver *system = list[index];
		if (driver != nullptr && std::strcmp(system->source_file, driver->source_file) != 0)
			continue;

		// Resets the region table before the ROM check fills it again. Old entries left in the
		// count would show up as duplicate regions and let references to missing ones pass.
		for (int slot = 0; slot < state->region_count; slot++)
			state->region_tag[slot].clear();
		state->region_count = 0;

		config_holder config(machine_config_build(system->machine_config));

		// The order matters: the ROM check fills the region table and the input check the port
		// list, and the graphics and device checks read them. Results are combined with |=, so a
		// failure does not keep the later checks from running and one pass reports as much as
		// possible.
		error |= validate_driver(state, system, config.config);
		error |= validity_check_roms(state, system, config.config);
		error |= validity_check_inputs(state, system);
		error |= validity_check_cpus(system, config.config);
		error |= validate_display(system, config.config);
		error |= validity_check_gfx(state, system, config.config);
		error |= validity_check_sound(system, config.config);
		error |= validity_check_devices(state, system, config.config);
		// An optional hook. Its result is merged like the others, and the return below reduces
		// whatever bits were set to 1.
		if (corehooks.image_validity_check != nullptr)
			error |= corehooks.image_validity_check(system, config.config);
	}
	return error ? 1 : 0;
}

// Runs the checks on the list supplied by the core hooks; a null driver means the whole list.
int validity_check_drivers(const game_driver *driver)
{
	return validity_check_driver_list(corehooks_driver_list(), driver);
}
