// strataflash.cpp - the StrataFlash memory.
#include "strataflash.h"

#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

// Emulates one flash chip as a state machine whose mode decides what reads return and how the next
// write is taken. The public byte and word routines fetch the shared state through chip_state,
// then call read16 or write16. In a read mode a write is a command; setup commands move to a mode
// that treats the following write as data or confirmation. Finished operations end in the status
// mode, so array reads need 0xff written first. Until strataflash_init has run, accesses read 0 or
// do nothing.
enum fm_mode
{
	FM_NORMAL,       // read array
	FM_READID,       // identifier codes
	FM_READQUERY,
	FM_READSTATUS,
	FM_WRITEPART1,   // program setup
	FM_WBPART1,      // write to buffer: count
	FM_WBPART2,      // buffer start
	FM_WBPART3,      // buffer data
	FM_WBPART4,      // confirm
	FM_CLEARPART1,   // erase setup
	FM_SETLOCK,
	FM_CONFPART1,    // after 0xB8
	FM_WRPROTPART1   // protection program
};

constexpr uint32_t BLOCK_BYTES = 0x20000;
constexpr int BLOCKS = STRATAFLASH_SIZE / BLOCK_BYTES;
constexpr int PROT_BYTES = 18;
constexpr int LOCK_BYTES = BLOCKS / 8;
// Matches the largest accepted count: 32 words, or 64 bytes.
constexpr int BUFFER_BYTES = 64;

const uint8_t query[64] = {
	0x89, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	0x51, 0x52, 0x59, 0x01, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x45, 0x55, 0x00, 0x00, 0x00,
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x17, 0x02, 0x00, 0x05, 0x00, 0x01, 0x3F, 0x00, 0x00,
	0x02, 0x50, 0x52, 0x49, 0x31, 0x31, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x50, 0x00, 0x00
};

struct strata_state
{
	std::vector<uint8_t> data;   // STRATAFLASH_SIZE bytes once started
	uint8_t  prot[PROT_BYTES];
	// One bit per block: block 10 is bit 2 of byte 1.
	uint8_t  blocklock[LOCK_BYTES];
	fm_mode  mode;
	uint8_t  status;
	uint8_t  master_lock;
	// While nonzero, overrides the block locks and the master lock; command 0xf1 is refused
	// without it.
	uint8_t  hard_unlock;
	bool     dirty;
	// Block addressed by the 0xe8 command; the count, start and confirm writes must fall in it
	// too.
	uint32_t wbuf_block;
	uint32_t wbuf_start;
	uint32_t wbuf_count;
	// Data writes still to come after the current one.
	uint32_t wbuf_left;
	uint8_t  wbuf[BUFFER_BYTES];
};

strata_state strata;

strata_state *chip_state(int chip)
{
	if (chip != 0)
	{
		logerror("strataflash: invalid chip %d\n", chip);
		return nullptr;
	}
	// An empty vector marks a chip that was not initialised.
	return strata.data.empty() ? nullptr : &strata;
}

bool locked(const strata_state *s, uint32_t block)
{
	return (s->blocklock[block >> 3] & (1 << (block & 7))) != 0 && !s->hard_unlock;
}

// Resets contents and locks only; mode, status and the dirty flag are left to the caller.
void erase(strata_state *s)
{
	s->data.assign(STRATAFLASH_SIZE, 0xff);
	std::memset(s->blocklock, 0, sizeof(s->blocklock));
	std::memset(s->prot, 0xff, sizeof(s->prot));
	// Clearing bit 0 locks the first protection segment, bytes 2-9.
	s->prot[0] = 0xfe;
	s->master_lock = 0;
}

uint16_t read16(strata_state *s, uint32_t offset, bool word)
{
	offset &= STRATAFLASH_SIZE - 1;
	const uint32_t w = offset >> 1;
	switch (s->mode)
	{
		case FM_READID:
			if (offset >= 0x100 && offset < 0x100 + PROT_BYTES)
			{
				const uint32_t p = offset - 0x100;
				if (!word)
					return s->prot[p];
				return uint16_t(s->prot[p & ~1u] | (s->prot[(p & ~1u) + 1] << 8));
			}
			// Identifiers are indexed by word, so both bytes of a word read alike: byte offsets 2
			// and 3 return 0x15.
			return w == 0 ? 0x89 : w == 1 ? 0x15 : w == 3 ? s->master_lock : 0;
		case FM_READQUERY: return w < 64 ? query[w] : 0;
		case FM_READSTATUS: return s->status;
		case FM_WBPART1: return 0x80;
		default:
			if (!word)
				return s->data[offset];
			return uint16_t(s->data[offset & ~1u] | (s->data[(offset & ~1u) + 1] << 8));
	}
}

void command(strata_state *s, uint32_t value)
{
	auto setup = [s](fm_mode mode) {
		s->mode = mode;
		// Drops error bits 0x20, 0x10, 0x08 and 0x02, so 0xb2 becomes 0x80. Command 0x70 skips
		// this and shows earlier errors.
		s->status &= 0xc5;
	};
	switch (value)
	{
		case 0x10: case 0x40: setup(FM_WRITEPART1); break;
		case 0x20: setup(FM_CLEARPART1); break;
		case 0x50: setup(FM_READSTATUS); break;
		case 0x60: setup(FM_SETLOCK); break;
		case 0x70: s->mode = FM_READSTATUS; break;
		case 0x90: s->mode = FM_READID; break;
		case 0x98: s->mode = FM_READQUERY; break;
		// Programs and erases finish within the write that starts them, so suspend and resume have
		// nothing to do.
		case 0xb0: case 0xd0: break;
		case 0xb8: setup(FM_CONFPART1); break;
		case 0xc0: setup(FM_WRPROTPART1); break;
		case 0xe8: s->mode = FM_WBPART1; break;
		case 0xff: s->mode = FM_NORMAL; break;
		default: logerror("Unknown flash mode byte %x\n", value); break;
	}
}

void write16(strata_state *s, uint32_t offset, uint32_t value, bool word)
{
	offset &= STRATAFLASH_SIZE - 1;
	const uint32_t block = offset / BLOCK_BYTES;
	switch (s->mode)
	{
		case FM_NORMAL: case FM_READID: case FM_READQUERY: case FM_READSTATUS:
			// Noted here because command does not receive the offset.
			if (value == 0xe8)
				s->wbuf_block = block;
			command(s, value);
			return;
		case FM_WRITEPART1:
			if (locked(s, block))
				s->status |= 0x12;
			else
			{
				// Programming can only clear bits: 0xf0 programmed with 0x3c becomes 0x30. Getting
				// ones back takes an erase.
				s->data[offset] &= uint8_t(value);
				if (word)
					s->data[offset + 1] &= uint8_t(value >> 8);
				s->dirty = true;
			}
			break;
		case FM_WBPART1:
			s->wbuf_left = value;
			// The guest sends the count less one: 31 means 32 writes, which is 64 bytes in word
			// mode and 32 in byte mode. A refused count becomes 0, yet the data writes are still
			// consumed.
			if (block == s->wbuf_block && value < 32)
				s->wbuf_count = word ? 2 * value + 2 : value + 1;
			else
			{
				s->status |= 0x30;
				s->wbuf_count = 0;
			}
			s->mode = FM_WBPART2;
			return;
		case FM_WBPART2:
			// The buffer may not run past its block: 64 bytes can start no later than 0x1ffc0
			// within it.
			if (block == s->wbuf_block && (offset & (BLOCK_BYTES - 1)) + s->wbuf_count <= BLOCK_BYTES)
				s->wbuf_start = offset;
			else
			{
				s->status |= 0x30;
				s->wbuf_count = 0;
				s->wbuf_start = 0;
			}
			// Bytes the guest skips stay 0xff and leave the array unchanged when ANDed in. The
			// fall-through is needed because this write carries both the start address and the
			// first data.
			std::memset(s->wbuf, 0xff, sizeof(s->wbuf));
			s->mode = FM_WBPART3;
			[[fallthrough]];
		case FM_WBPART3:
			if (offset >= s->wbuf_start && offset < s->wbuf_start + s->wbuf_count)
			{
				const uint32_t i = offset - s->wbuf_start;
				s->wbuf[i] = uint8_t(value);
				if (word && i + 1 < BUFFER_BYTES)
					s->wbuf[i + 1] = uint8_t(value >> 8);
			}
			else
				s->status |= 0x30;
			// With a count value of 1, the first write lowers this to 0 and the second moves on to
			// the confirm step.
			if (s->wbuf_left > 0)
				s->wbuf_left--;
			else
				s->mode = FM_WBPART4;
			return;
		case FM_WBPART4:
		{
			if (block != s->wbuf_block || value != 0xd0)
				s->status |= 0x30;
			const bool is_locked = locked(s, block);
			if (is_locked)
				s->status |= 0x12;
			if (is_locked || (s->status & 0x30))
				return;
			// The array is changed only here, after confirmation; earlier steps touch just the
			// buffer.
			for (uint32_t i = 0; i < s->wbuf_count; i++)
				s->data[s->wbuf_start + i] &= s->wbuf[i];
			s->dirty = true;
			break;
		}
		case FM_CLEARPART1:
			if (value != 0xd0)
				return;
			if (locked(s, block))
				s->status |= 0x22;
			else
			{
				std::memset(&s->data[block * BLOCK_BYTES], 0xff, BLOCK_BYTES);
				s->dirty = true;
			}
			break;
		// The block comes from this second write's offset, not from that of the 0x60 before it.
		case FM_SETLOCK:
			switch (value)
			{
				case 0x01:
					if (s->master_lock && !s->hard_unlock)
						s->status |= 0x12;
					else
					{
						s->blocklock[block >> 3] |= uint8_t(1 << (block & 7));
						s->dirty = true;
					}
					break;
				case 0x03: break;
				case 0xd0:
					if (s->master_lock && !s->hard_unlock)
						s->status |= 0x22;
					else
					{
						s->blocklock[block >> 3] &= uint8_t(~(1 << (block & 7)));
						s->dirty = true;
					}
					break;
				case 0xf1:
					if (s->hard_unlock)
					{
						s->master_lock = 1;
						s->dirty = true;
					}
					else
						s->status |= 0x12;
					break;
				// Setting both error bits together reports a bad command sequence.
				default: s->status |= 0x30; break;
			}
			break;
		case FM_CONFPART1: break;
		case FM_WRPROTPART1:
			if (offset < 0x100 || offset - 0x100 > 17)
				s->status |= 0x10;
			else if (offset >= 0x102 && !(s->prot[0] & (1 << ((offset - 0x102) >> 3))))
				s->status |= 0x12;
			else
			{
				const uint32_t p = offset - 0x100;
				s->prot[p] &= uint8_t(value);
				if (word && p + 1 < PROT_BYTES)
					s->prot[p + 1] &= uint8_t(value >> 8);
				s->dirty = true;
			}
			break;
	}
	// Cases that break land here so the guest reads the result; multi-step cases return early to
	// keep their mode.
	s->mode = FM_READSTATUS;
}

} // anonymous namespace

int strataflash_init(running_machine *, int chip)
{
	if (chip != 0)
	{
		logerror("strataflash: invalid chip %d\n", chip);
		return 1;
	}
	strata_state *s = &strata;
	erase(s);
	std::minstd_rand rng(std::random_device{}());
	// Fills the locked segment directly, since a programming command would be refused there; the
	// values differ between runs.
	for (int i = 2; i < 10; i++)
		s->prot[i] = uint8_t(rng());
	s->mode = FM_NORMAL;
	s->status = 0x80;
	s->hard_unlock = 0;
	s->dirty = false;
	s->wbuf_block = s->wbuf_start = s->wbuf_count = s->wbuf_left = 0;
	return 0;
}

int strataflash_save(int chip, _voxa_file *file)
{
	strata_state *s = chip_state(chip);
	if (s == nullptr || file == nullptr)
		return 1;
	// The leading zero is what strataflash_load checks. Saving leaves the dirty flag as it was.
	const uint8_t head[2] = { 0x00, s->master_lock };
	if (voxa_file_write(file, head, 2) != 2 ||
	    voxa_file_write(file, s->data.data(), STRATAFLASH_SIZE) != STRATAFLASH_SIZE ||
	    voxa_file_write(file, s->prot, PROT_BYTES) != PROT_BYTES ||
	    voxa_file_write(file, s->blocklock, LOCK_BYTES) != LOCK_BYTES)
		return 1;
	return 0;
}

int strataflash_load(int chip, _voxa_file *file)
{
	strata_state *s = chip_state(chip);
	if (s == nullptr || file == nullptr)
		return 1;
	uint8_t head[2];
	const bool ok = voxa_file_read(file, head, 2) == 2 && head[0] == 0x00 &&
	                voxa_file_read(file, s->data.data(), STRATAFLASH_SIZE) == STRATAFLASH_SIZE &&
	                voxa_file_read(file, s->prot, PROT_BYTES) == PROT_BYTES &&
	                voxa_file_read(file, s->blocklock, LOCK_BYTES) == LOCK_BYTES;
	if (!ok)
	{
		// Reads go straight into the live arrays, so a short file may have replaced part of them;
		// erasing avoids a mixture.
		erase(s);
		return 1;
	}
	s->master_lock = head[1] & 1;
	s->dirty = false;
	return 0;
}

uint8_t strataflash_8_r(int chip, uint32_t offset)
{
	strata_state *s = chip_state(chip);
	return s != nullptr ? uint8_t(read16(s, offset, false)) : 0;
}

void strataflash_8_w(int chip, uint32_t offset, uint8_t data)
{
	if (strata_state *s = chip_state(chip))
		write16(s, offset, data, false);
}

uint16_t strataflash_16_r(int chip, uint32_t offset)
{
	strata_state *s = chip_state(chip);
	// Clearing bit 0 makes an odd offset read the word containing it.
	return s != nullptr ? read16(s, offset & ~1u, true) : 0;
}

void strataflash_16_w(int chip, uint32_t offset, uint16_t data)
{
	if (strata_state *s = chip_state(chip))
		write16(s, offset & ~1u, data, true);
}

int strataflash_is_dirty(int chip)
{
	strata_state *s = chip_state(chip);
	return s != nullptr && s->dirty ? 1 : 0;
}

uint8_t strataflash_status(int chip)
{
	strata_state *s = chip_state(chip);
	return s != nullptr ? s->status : 0;
}
