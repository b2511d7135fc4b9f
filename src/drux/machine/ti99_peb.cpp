// ti99_peb.cpp - the TI-99 peripheral expansion box.
#include "ti99_peb.h"

#include "emu/cpuexec.h"
#include "emu/machine.h"

namespace {

// Connects CPU accesses to plug-in cards through tables of handler pointers, one table for the
// consoles and the Geneve and one for the SGCPU. A CRU access goes straight to the card its
// address names, while an access to the DSR window goes to the card in active_card, which writes
// to CRU bit 0 change. Both word paths share last_word, so that a partial write can be completed
// to a full word. ti99_peb_reset must run before cards register, because the mode it sets decides
// which bases are accepted and which table they enter. It leaves the tables as they are;
// ti99_peb_init empties them.
constexpr int EXP_CARDS = 32;
constexpr int SGCPU_CARDS = 28;

// Registration replaces the whole slot and fills one pointer, so a slot is an 8-bit card, a 16-bit
// card or empty (both null).
struct card_slot
{
	const ti99_peb_card_handlers *      h8;
	const ti99_peb_16bit_card_handlers *h16;
};

card_slot expansion_cards[EXP_CARDS];
card_slot sgcpu_cards[SGCPU_CARDS];

// Index into sgcpu_cards in SGCPU mode and into expansion_cards otherwise, -1 when no card is
// mapped. Test it for a negative value before using it as an index.
int active_card = -1;
// SGCPU only: bit n is set while card n has its select bit at 1. Several may be set at once,
// though one card is mapped.
uint32_t selected_cards;
// One bit per request source; a line counts as raised while its mask is non-zero.
int inta_lines, intb_lines;
ti99_peb_line_callback inta_callback, intb_callback;
// The word a read last returned or a write last merged. It supplies the bytes that a partial write
// leaves out.
uint16_t last_word;
bool sgcpu_mode;
bool ila_read, ilb_read;

void charge(address_space *space, int cycles)
{
	// The amount is negated to take cycles from the CPU's remaining time; a space without a device
	// is charged nothing.
	if (space->device != nullptr)
		cpu_adjust_remaining_cycles(space->device, -cycles);
}

uint8_t card_cru_read(running_machine *machine, const card_slot &card, int offset)
{
	if (card.h8 != nullptr && card.h8->cru_read != nullptr)
		return card.h8->cru_read(machine, offset);
	if (card.h16 != nullptr && card.h16->cru_read != nullptr)
		return card.h16->cru_read(machine, offset);
	return 0;
}

void card_cru_write(running_machine *machine, const card_slot &card, int offset, int data)
{
	if (card.h8 != nullptr && card.h8->cru_write != nullptr)
		card.h8->cru_write(machine, offset, data);
	else if (card.h16 != nullptr && card.h16->cru_write != nullptr)
		card.h16->cru_write(machine, offset, data);
}

uint8_t card_byte_read(running_machine *machine, int offset)
{
	// Callers have checked that active_card is not negative. This looks in the console table, so
	// the SGCPU paths do not use it.
	const card_slot &card = expansion_cards[active_card];
	if (card.h8 != nullptr && card.h8->mem_read != nullptr)
		return card.h8->mem_read(machine, offset);
	return 0;
}

void card_byte_write(running_machine *machine, int offset, uint8_t data)
{
	const card_slot &card = expansion_cards[active_card];
	if (card.h8 != nullptr && card.h8->mem_write != nullptr)
		card.h8->mem_write(machine, offset, data);
}

// The byte buses of the 99/8 and the Geneve.
uint8_t byte_access_read(address_space *space, int cycles, offs_t offset)
{
	charge(space, cycles);
	return active_card >= 0 ? card_byte_read(space->machine, int(offset)) : 0;
}

void byte_access_write(address_space *space, int cycles, offs_t offset, uint8_t data)
{
	charge(space, cycles);
	if (active_card >= 0)
		card_byte_write(space->machine, int(offset), data);
}

// Word access of an 8-bit card: the low byte first, as the console's
// multiplexer does.
uint16_t word_read(running_machine *machine, const card_slot &card, offs_t offset)
{
	if (card.h8 == nullptr || card.h8->mem_read == nullptr)
		return 0;
	// The order matters to cards that latch a word: the USB-SmartMedia card with byte order 0
	// fetches on the odd byte and answers the even one from its latch. Word offset 0x800 reads
	// byte 0x1001, then 0x1000.
	const uint8_t low = card.h8->mem_read(machine, int(offset * 2 + 1));
	const uint8_t high = card.h8->mem_read(machine, int(offset * 2));
	return uint16_t(high << 8 | low);
}

void word_write(running_machine *machine, const card_slot &card, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// Bytes outside the mask keep their old value: with last_word 0x1234, writing 0xAB00 under
	// mask 0xFF00 gives 0xAB34. The card then receives both bytes, 0x34 first and 0xAB second,
	// even though the CPU changed one.
	last_word = uint16_t((last_word & ~mem_mask) | (data & mem_mask));
	if (card.h8 == nullptr || card.h8->mem_write == nullptr)
		return;
	card.h8->mem_write(machine, int(offset * 2 + 1), uint8_t(last_word));
	card.h8->mem_write(machine, int(offset * 2), uint8_t(last_word >> 8));
}

// The consoles' and the Geneve's bit-0 rule.
void select_write(running_machine *machine, int index, offs_t offset, uint8_t data)
{
	// The card sees the bit 0 write too, and before the mapping changes.
	card_cru_write(machine, expansion_cards[index], int(offset & 0x7f), data);
	if ((offset & 0x7f) == 0)
	{
		// A 1 takes the window from whichever card had it. A 0 counts only from the mapped card,
		// so switching off another card does not unmap the current one.
		if (data & 1)
			active_card = index;
		else if (active_card == index)
			active_card = -1;
	}
}

void set_line_bit(running_machine *machine, int &lines, ti99_peb_line_callback callback, int bit, int state)
{
	if (state)
	{
		// The callback gets 1 for each source that is set, even when the line is already up. It
		// gets 0 only once no source is left: with bits 6 and 7 set, clearing 7 is silent and
		// clearing 6 drops the line.
		lines |= 1 << bit;
		if (callback != nullptr)
			callback(machine, 1);
	}
	else
	{
		lines &= ~(1 << bit);
		if (lines == 0 && callback != nullptr)
			callback(machine, 0);
	}
}

bool base_ok(int cru_base)
{
	if ((cru_base & 0xff) != 0)
		return false;
	// These limits keep the table index in range for the registration routines, which do not check
	// it again: 0-27 for the SGCPU, 0-31 otherwise. Base 0x1300 becomes slot 15 in the first case
	// and slot 3 in the second.
	return sgcpu_mode ? (cru_base >= 0x0400 && cru_base < 0x2000) : (cru_base >= 0x1000 && cru_base < 0x3000);
}

} // anonymous namespace

void ti99_peb_init()
{
	for (card_slot &c : expansion_cards)
		c = card_slot{};
	for (card_slot &c : sgcpu_cards)
		c = card_slot{};
	// A card's device reset may raise a line before this machine's reset
	// names its routines: drop the previous machine's.
	inta_callback = intb_callback = nullptr;
	inta_lines = intb_lines = 0;
}

// Requests raised before this call are forgotten, since both masks are cleared along with the
// mapping.
void ti99_peb_reset(int in_sgcpu_mode, ti99_peb_line_callback inta, ti99_peb_line_callback intb)
{
	active_card = -1;
	selected_cards = 0;
	inta_lines = intb_lines = 0;
	last_word = 0;
	ila_read = ilb_read = false;
	sgcpu_mode = in_sgcpu_mode != 0;
	inta_callback = inta;
	intb_callback = intb;
}

void ti99_peb_set_card_handlers(int cru_base, const ti99_peb_card_handlers *handler)
{
	if (!base_ok(cru_base))
		return;
	// The slot's previous card is replaced without notice, and a null handler empties the slot.
	if (sgcpu_mode)
		sgcpu_cards[(cru_base - 0x0400) >> 8] = card_slot{ handler, nullptr };
	else
		expansion_cards[(cru_base - 0x1000) >> 8] = card_slot{ handler, nullptr };
}

void ti99_peb_set_16bit_card_handlers(int cru_base, const ti99_peb_16bit_card_handlers *handler)
{
	if (!sgcpu_mode || !base_ok(cru_base))
		return;
	sgcpu_cards[(cru_base - 0x0400) >> 8] = card_slot{ nullptr, handler };
}

void ti99_peb_set_ila_bit(running_machine *machine, int bit, int state)
{
	set_line_bit(machine, inta_lines, inta_callback, bit, state);
}

void ti99_peb_set_ilb_bit(running_machine *machine, int bit, int state)
{
	set_line_bit(machine, intb_lines, intb_callback, bit, state);
}

void ti99_peb_set_ila_read(int state) { ila_read = state != 0; }
void ti99_peb_set_ilb_read(int state) { ilb_read = state != 0; }
int ti99_peb_active_card() { return active_card; }

/* ----- TI-99/4(A) ----- */

uint8_t ti99_4x_peb_cru_r(address_space *space, offs_t offset)
{
	// Reads carry eight CRU bits per offset, so a card spans 16 offsets: 0x32 is byte 2 of card 3.
	// The mask limits this map to cards 0-15.
	return card_cru_read(space->machine, expansion_cards[(offset & 0xf0) >> 4], int(offset & 0x0f));
}

void ti99_4x_peb_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	// Writes carry one bit per offset, so a card spans 128 offsets: 0x182 is bit 2 of card 3.
	select_write(space->machine, int((offset >> 7) & 0x0f), offset, data);
}

uint16_t ti99_peb_dsr_r(address_space *space, offs_t offset, uint16_t)
{
	// With no card mapped the bus reads 0, and that 0 is also what a following partial write
	// merges with.
	last_word = active_card >= 0 ? word_read(space->machine, expansion_cards[active_card], offset) : 0;
	return last_word;
}

void ti99_peb_dsr_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (active_card >= 0)
		word_write(space->machine, expansion_cards[active_card], offset, data, mem_mask);
	else
		last_word = uint16_t((last_word & ~mem_mask) | (data & mem_mask));
}

uint16_t ti99_4x_peb_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	charge(space, 4);
	return ti99_peb_dsr_r(space, offset, mem_mask);
}

void ti99_4x_peb_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	charge(space, 4);
	ti99_peb_dsr_w(space, offset, data, mem_mask);
}

/* ----- TI-99/8 ----- */

uint8_t ti99_8_peb_cru_r(address_space *space, offs_t offset)
{
	// One index bit more than on the 99/4A, which reaches all 32 slots.
	return card_cru_read(space->machine, expansion_cards[(offset & 0x1f0) >> 4], int(offset & 0x0f));
}

void ti99_8_peb_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	select_write(space->machine, int((offset >> 7) & 0x1f), offset, data);
}

uint8_t ti99_8_peb_r(address_space *space, offs_t offset)
{
	return byte_access_read(space, 4, offset);
}

void ti99_8_peb_w(address_space *space, offs_t offset, uint8_t data)
{
	byte_access_write(space, 4, offset, data);
}

/* ----- Geneve ----- */

uint8_t geneve_peb_cru_r(address_space *space, offs_t offset)
{
	return ti99_4x_peb_cru_r(space, offset);
}

void geneve_peb_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	ti99_4x_peb_cru_w(space, offset, data);
}

uint8_t geneve_peb_r(address_space *space, offs_t offset)
{
	return byte_access_read(space, 8, offset);
}

void geneve_peb_w(address_space *space, offs_t offset, uint8_t data)
{
	byte_access_write(space, 8, offset, data);
}

/* ----- SGCPU ----- */

uint8_t ti99_4p_peb_cru_r(address_space *space, offs_t offset)
{
	const offs_t index = offset >> 4;
	// The index is not masked here, so offsets beyond the 28 slots have to be turned away before
	// the table is used.
	if (index >= SGCPU_CARDS)
		return 0;
	return card_cru_read(space->machine, sgcpu_cards[index], int(offset & 0x0f));
}

void ti99_4p_peb_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	const int index = int(offset >> 7);
	if (index >= SGCPU_CARDS)
		return;
	card_cru_write(space->machine, sgcpu_cards[index], int(offset & 0x7f), data);
	if ((offset & 0x7f) != 0)
		return;
	if (data & 1)
	{
		active_card = index;
		selected_cards |= 1u << index;
		return;
	}
	// Switching off a card that is not the mapped one just removes it from the set.
	selected_cards &= ~(1u << index);
	if (active_card != index)
		return;
	active_card = -1;
	if (selected_cards != 0)
	{
		logerror("Extension card error, trying to recover\n");
		// The highest selected index takes over: with cards 3, 9 and 12 selected and 12 mapped,
		// switching off 12 maps card 9.
		for (int i = SGCPU_CARDS - 1; i >= 0; i--)
			if (selected_cards & (1u << i))
			{
				active_card = i;
				break;
			}
	}
}

uint16_t ti99_4p_peb_r(address_space *space, offs_t offset, uint16_t)
{
	uint16_t reply = 0;
	if (active_card >= 0)
	{
		const card_slot &card = sgcpu_cards[active_card];
		// A 16-bit card answers in one call for one cycle; an 8-bit card or an empty slot costs
		// four, as two byte accesses would be needed.
		if (card.h16 != nullptr)
		{
			charge(space, 1);
			if (card.h16->mem_read != nullptr)
				reply = card.h16->mem_read(space->machine, int(offset), 0xffff);
		}
		else
		{
			charge(space, 4);
			reply = word_read(space->machine, card, offset);
		}
	}
	else
		charge(space, 4);
	if (ila_read || ilb_read)
	{
		// A sense read replaces the reply with the low eight bits of the line mask, repeated in
		// both bytes: mask 0x80 reads as 0x8080. It is free of conflict when one sense is on and
		// no card is mapped. Otherwise the clash is logged, and INTA wins if both senses are on.
		if (active_card < 0 && ila_read != ilb_read)
			reply = uint16_t(((ila_read ? inta_lines : intb_lines) & 0xff) * 0x0101);
		else
		{
			logerror("<Scrrrrr>: your computer has just burnt (maybe).\n");
			reply = uint16_t(((ila_read ? inta_lines : intb_lines) & 0xff) * 0x0101);
		}
	}
	last_word = reply;
	return reply;
}

void ti99_4p_peb_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (active_card < 0)
	{
		charge(space, 4);
		return;
	}
	const card_slot &card = sgcpu_cards[active_card];
	if (card.h16 != nullptr)
	{
		charge(space, 1);
		// The card gets a complete word with a full mask; bytes the CPU did not write come from
		// last_word.
		last_word = uint16_t((last_word & ~mem_mask) | (data & mem_mask));
		if (card.h16->mem_write != nullptr)
			card.h16->mem_write(space->machine, int(offset), last_word, 0xffff);
		return;
	}
	charge(space, 4);
	word_write(space->machine, card, offset, data, mem_mask);
}
