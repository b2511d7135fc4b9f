// memdirect.h - direct regions: the opcode-fetch cache of an address space.
//
// Each space caches one byte range of host memory (raw for arguments,
// decrypted for opcodes) that a CPU core reads without any table lookup.
// A fetch outside the range calls memory_set_direct_region, which finds the
// new range from the space's own read table and remembers it in a per-entry
// list (most recently used first), so that jumping between known areas costs
// a short list walk and no table scan. Addresses that reach a handler are
// served by the space's accessors.
//
// A driver may hook the refresh (memory_set_direct_update_handler): the
// hook returns the byte address to use, or ~0 after filling the direct data
// itself. The range's generation changes with every refresh and bank
// switch, so a core may cache pointers derived from it and compare the
// generation before using them. Host memory holds bus words in host byte
// order; the readers return the host value of their width at the byte
// address.
#pragma once

#include "emu/memory.h"

#include <cstdint>
#include <cstring>

// Stores the hook (null for none) and returns the previous one.
direct_update_func memory_set_direct_update_handler(address_space *space, direct_update_func function);

// Refreshes the direct range for *byteaddress (which the hook may change).
// True when the direct data now covers it; false when the address is not
// host memory and the caller must use the accessors.
bool memory_set_direct_region(address_space *space, offs_t *byteaddress);

// Gives the read banks of this space inside addrstart..addrend (space
// units) a decrypted copy starting at base. Fatal when a bank straddles the
// range or none lies inside it.
void memory_set_decrypted_region(address_space *space, offs_t addrstart, offs_t addrend, void *base);

// Host pointer behind a byte address through the space's own read or write
// table, or null when the address reaches a handler.
void *memory_get_read_ptr(address_space *space, offs_t byteaddress);
void *memory_get_write_ptr(address_space *space, offs_t byteaddress);
// The same for an opcode fetch: the bank's decrypted copy where decrypted
// is set and the bank has one. Neither refreshes the direct range nor calls
// its hook, so a look from outside (the debugger) changes nothing.
uint8_t *memory_get_fetch_ptr(address_space *space, offs_t byteaddress, bool decrypted);

/* ----- inline readers used by the CPU cores ----- */

namespace memdirect_detail {

template<class T>
inline T host_value(const uint8_t *base, offs_t byteaddress, offs_t bytemask)
{
	T value;
	std::memcpy(&value, base + (byteaddress & bytemask), sizeof(T));
	return value;
}

template<class T>
inline bool covers(const direct_access_data &direct, offs_t byteaddress)
{
	if constexpr (sizeof(T) == 1)
		return byteaddress >= direct.bytestart && byteaddress <= direct.byteend;
	else
		return byteaddress >= direct.bytestart && byteaddress <= direct.byteend &&
		       direct.byteend - byteaddress >= offs_t(sizeof(T) - 1);
}

template<class T>
inline T accessor_read(address_space *space, offs_t byteaddress)
{
	if constexpr (sizeof(T) == 1)
		return space->accessors.read_byte(space, byteaddress);
	else if constexpr (sizeof(T) == 2)
		return space->accessors.read_word(space, byteaddress);
	else if constexpr (sizeof(T) == 4)
		return space->accessors.read_dword(space, byteaddress);
	else
		return space->accessors.read_qword(space, byteaddress);
}

template<class T, bool Decrypted> __attribute__((noinline, cold)) T read_slow(address_space *space, offs_t byteaddress);

// Two compares, one AND and one load inside the range.
template<class T, bool Decrypted>
inline T read(address_space *space, offs_t byteaddress)
{
	const direct_access_data &direct = space->direct;
	if (__builtin_expect(covers<T>(direct, byteaddress), 1))
		return host_value<T>(Decrypted ? direct.decrypted : direct.raw, byteaddress, direct.bytemask);
	return read_slow<T, Decrypted>(space, byteaddress);
}

// Outside the range: refresh, else the accessor. A value that runs past
// the end of its range is put together from its bytes, so that no read
// leaves the host memory behind the range.
template<class T, bool Decrypted>
__attribute__((noinline, cold)) T read_slow(address_space *space, offs_t byteaddress)
{
	if (memory_set_direct_region(space, &byteaddress))
	{
		const direct_access_data &direct = space->direct;
		if (covers<T>(direct, byteaddress))
			return host_value<T>(Decrypted ? direct.decrypted : direct.raw, byteaddress, direct.bytemask);
		if constexpr (sizeof(T) > 1)
		{
			uint8_t bytes[sizeof(T)];
			for (unsigned i = 0; i < sizeof(T); i++)
				bytes[i] = read<uint8_t, Decrypted>(space, byteaddress + i);
			T value;
			std::memcpy(&value, bytes, sizeof(T));
			return value;
		}
	}
	return accessor_read<T>(space, byteaddress);
}

} // namespace memdirect_detail

inline uint8_t direct_read_raw_byte(address_space *space, offs_t byteaddress)
{
	return memdirect_detail::read<uint8_t, false>(space, byteaddress);
}
inline uint16_t direct_read_raw_word(address_space *space, offs_t byteaddress)
{
	return memdirect_detail::read<uint16_t, false>(space, byteaddress);
}
inline uint32_t direct_read_raw_dword(address_space *space, offs_t byteaddress)
{
	return memdirect_detail::read<uint32_t, false>(space, byteaddress);
}
inline uint64_t direct_read_raw_qword(address_space *space, offs_t byteaddress)
{
	return memdirect_detail::read<uint64_t, false>(space, byteaddress);
}

inline uint8_t direct_read_decrypted_byte(address_space *space, offs_t byteaddress)
{
	return memdirect_detail::read<uint8_t, true>(space, byteaddress);
}
inline uint16_t direct_read_decrypted_word(address_space *space, offs_t byteaddress)
{
	return memdirect_detail::read<uint16_t, true>(space, byteaddress);
}
inline uint32_t direct_read_decrypted_dword(address_space *space, offs_t byteaddress)
{
	return memdirect_detail::read<uint32_t, true>(space, byteaddress);
}
inline uint64_t direct_read_decrypted_qword(address_space *space, offs_t byteaddress)
{
	return memdirect_detail::read<uint64_t, true>(space, byteaddress);
}
