// i2cmem.cpp - the 24Cxx serial EEPROM's bus protocol and its NVRAM.
#include "i2cmem.h"

#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"

#include <algorithm>
#include <cstring>

namespace {

// no page: the whole chip is one
int page_bytes(int page, int size)
{
	// The result is at least 1, so the page arithmetic never divides by zero.
	return page > 0 ? page : std::max(size, 1);
}

} // namespace

// The low address bit is dropped because the device byte carries R/W there. The array has at least
// one byte, which keeps a modulo by its size defined.
i2cmem_chip::i2cmem_chip(int address_, int page, int size)
	: data(size_t(size > 0 ? size : 1), 0xff), address(address_ & 0xfe), page_size(page_bytes(page, size)),
	  two_byte_address(size > 2048), page_buffer(size_t(page_bytes(page, size))),
	  page_written(size_t(page_bytes(page, size)))
{
	// one block bit per 256 bytes beyond the first block
	block_mask = 0;
	// 1024 bytes make 4 blocks: the loop runs for 4 and 2, giving mask 0x02 and then 0x06, two
	// block bits. The 0x0e limit stops it at three.
	if (!two_byte_address)
		for (int blocks = (size + 255) / 256; blocks > 1 && block_mask < 0x0e; blocks >>= 1)
			block_mask = uint8_t(block_mask << 1 | 2);
}

void i2cmem_chip::address_pin(int pin, int level)
{
	const uint8_t bit = uint8_t(2 << pin);
	pins = uint8_t(level ? (pins | bit) : (pins & ~bit));
}

void i2cmem_chip::register_state(running_machine *machine, int index)
{
	const uint32_t i = uint32_t(index);
	state_register_entry(machine, "i2cmem", nullptr, i, "data", data.data(), 1, uint32_t(data.size()), __FILE__,
	                     __LINE__);
	state_register_entry(machine, "i2cmem", nullptr, i, "page", page_buffer.data(), 1, uint32_t(page_buffer.size()),
	                     __FILE__, __LINE__);
	state_register_entry(machine, "i2cmem", nullptr, i, "page_written", page_written.data(), 1,
	                     uint32_t(page_written.size()), __FILE__, __LINE__);
#define I2CMEM_ITEM(field) \
	state_register_entry(machine, "i2cmem", nullptr, i, #field, &field, sizeof(field), 1, __FILE__, __LINE__)
	I2CMEM_ITEM(pins);
	I2CMEM_ITEM(wc);
	I2CMEM_ITEM(scl_in);
	I2CMEM_ITEM(sda_in);
	I2CMEM_ITEM(sda_out);
	I2CMEM_ITEM(phase);
	I2CMEM_ITEM(bits);
	I2CMEM_ITEM(shift);
	I2CMEM_ITEM(acking);
	I2CMEM_ITEM(pointer);
	I2CMEM_ITEM(page_base);
#undef I2CMEM_ITEM
	// the address and the page being written index the array; a page starts
	// on its boundary, so that a write's address stays inside the chip
	state_require_index(machine, pointer, int64_t(data.size()), "the i2cmem's address");
	state_require_index(machine, page_base, int64_t(data.size()), "the i2cmem's page");
	state_require_range(machine, bits, 0, 9, "the i2cmem's bit count");
	state_register_check_callback(machine, check_page, this);
}

void i2cmem_chip::check_page(running_machine *machine, void *param)
{
	const i2cmem_chip *chip = static_cast<const i2cmem_chip *>(param);
	// An index check alone would pass a base of 124 in a 128-byte chip with 8-byte pages, and 124
	// + 7 runs past the end.
	if (chip->page_base % uint32_t(chip->page_size) != 0)
		state_refuse(machine, "the i2cmem's page");
}

void i2cmem_chip::start_bit_out()
{
	sda_out = word_first ? (shift & 1) : ((shift >> 7) & 1);
}

void i2cmem_chip::begin_write()
{
	// Rounds down to the page start: address 43 with 16-byte pages gives 43 - 11 = 32. Clearing
	// the marks makes the stop commit only bytes received in this write.
	page_base = pointer - pointer % uint32_t(page_size);
	std::fill(page_written.begin(), page_written.end(), false);
	phase = WRITE;
}

// Runs at the eighth rising clock with the whole byte in shift. It picks the next phase and sets
// acking, which lines later turns into the low SDA pulse; a byte that leaves acking clear gets no
// acknowledge.
void i2cmem_chip::byte_received()
{
	switch (phase)
	{
		case DEVICE:
			if (word_first)
			{
				// Bits arrive lowest first, so the last one, R/W, ends up in bit 7 above the
				// address.
				pointer = uint32_t(shift & 0x7f) % uint32_t(data.size());
				acking = true;
				if (shift & 0x80)
					phase = READ;
				else
					begin_write();
				return;
			}
			// Block bits are masked out of the match because they carry address bits. With address
			// 0xA0 and mask 0x06, byte 0xA5 matches, and 4 << 7 sets the pointer to block 0x200
			// with its low byte kept.
			if ((shift & 0xf0 & ~block_mask) != (address & 0xf0 & ~block_mask) ||
			    (shift & 0x0e & ~block_mask) != ((address | pins) & 0x0e & ~block_mask))
			{
				phase = WAIT_STOP;   // not ours
				return;
			}
			if (!two_byte_address)
				pointer = (pointer & 0xff) | uint32_t(shift & block_mask) << 7;
			acking = true;
			// A read takes no word address of its own: it goes on from pointer, which a write may
			// have set just before a repeated start.
			phase = (shift & 1) ? READ : two_byte_address ? WORD_HIGH : WORD;
			break;
		case WORD_HIGH:
			// the counter wraps at the chip's end: a read may follow at once
			pointer = (uint32_t(shift) << 8) % uint32_t(data.size());
			acking = true;
			phase = WORD;
			break;
		case WORD:
			// On a 4096-byte chip the bytes 0x12 and 0x34 give 0x1200 % 0x1000 = 0x200 and then
			// 0x234.
			pointer = (pointer & ~0xffu) | shift;
			pointer %= uint32_t(data.size());
			acking = true;
			begin_write();
			break;
		case WRITE:
		{
			if (wc)
				break;   // write-protected: no acknowledge
			const uint32_t offset = pointer % uint32_t(page_size);
			page_buffer[offset] = shift;
			page_written[offset] = true;
			// Only the offset advances, so with 8-byte pages the address after 0x0F is 0x08.
			pointer = page_base + (offset + 1) % uint32_t(page_size);
			acking = true;
			break;
		}
		default:
			break;
	}
}

// Edges come from comparing both levels with those of the last call, so repeating the same levels
// does nothing.
void i2cmem_chip::lines(int scl, int sda)
{
	scl = scl ? 1 : 0;
	sda = sda ? 1 : 0;
	const int old_scl = scl_in, old_sda = sda_in;
	scl_in = scl;
	sda_in = sda;

	if (scl && old_scl && sda != old_sda)
	{
		if (!sda)
		{
			// start (or a repeated start)
			phase = DEVICE;
			// pointer survives a start. A write cut off by a repeated start is not committed, as
			// only a stop in the WRITE phase copies the page.
			bits = 0;
			shift = 0;
			acking = false;
			sda_out = 1;
		}
		else
		{
			// stop: a write's page goes to the array
			if (phase == WRITE)
				for (int i = 0; i < page_size; i++)
					if (page_written[size_t(i)] && page_base + uint32_t(i) < data.size())
						data[page_base + uint32_t(i)] = page_buffer[size_t(i)];
			std::fill(page_written.begin(), page_written.end(), false);
			phase = IDLE;
			acking = false;
			sda_out = 1;
		}
		return;
	}
	if (phase == IDLE || phase == WAIT_STOP)
		return;

	if (scl && !old_scl)
	{
		// rising edge: the receiver samples SDA
		if (phase == READ)
		{
			// In a read, bits counts clocks: 8 marks the data byte as sent and 9 the acknowledge
			// clock as seen, which tells the falling edge to load the next byte.
			if (acking)
				bits = 9;   // the clock of our acknowledge of the device byte
			else if (bits == 8)
			{
				// the master's acknowledge: none ends the read
				if (sda)
				{
					// The falling edge does no stepping once the phase is WAIT_STOP, so the
					// address moves past the last byte here.
					pointer = (pointer + 1) % uint32_t(data.size());
					phase = WAIT_STOP;
					sda_out = 1;
				}
				bits = 9;
			}
			else
				bits++;
			return;
		}
		if (bits < 8)
		{
			shift = word_first ? uint8_t(shift >> 1 | sda << 7) : uint8_t(shift << 1 | sda);
			if (++bits == 8)
				byte_received();
		}
		else
			bits = 9;
	}
	else if (!scl && old_scl)
	{
		// falling edge: the transmitter sets up the next bit
		if (phase == READ)
		{
			// The phase is already READ while the device byte is being acknowledged, so that
			// acknowledge is finished here before data[pointer] goes out.
			if (acking)
			{
				if (bits == 8)
					sda_out = 0;
				else
				{
					acking = false;
					bits = 0;
					shift = data[pointer];
					start_bit_out();
				}
			}
			else if (bits == 9)
			{
				pointer = (pointer + 1) % uint32_t(data.size());
				bits = 0;
				shift = data[pointer];
				start_bit_out();
			}
			else if (bits == 8)
				sda_out = 1;   // released for the master's acknowledge
			else if (bits > 0)
			{
				shift = word_first ? uint8_t(shift >> 1) : uint8_t(shift << 1);
				start_bit_out();
			}
			return;
		}
		// SDA goes low when the eighth clock falls and is held through the ninth; the fall after
		// that releases it and clears the counter for the next byte.
		if (bits == 8 && acking)
			sda_out = 0;
		else if (bits == 9)
		{
			sda_out = 1;
			acking = false;
			bits = 0;
			shift = 0;
		}
	}
}

int i2cmem_chip::load(_voxa_file *file)
{
	std::vector<uint8_t> bytes(data.size());
	const uint32_t got = voxa_file_read(file, bytes.data(), uint32_t(bytes.size()));
	if (got != bytes.size())
	{
		logerror("i2cmem: NVRAM file of %u bytes is shorter than the chip's %u, contents kept\n", unsigned(got),
		         unsigned(data.size()));
		return -1;
	}
	data = bytes;
	return 0;
}

void i2cmem_chip::save(_voxa_file *file) const
{
	voxa_file_write(file, data.data(), uint32_t(data.size()));
}

i2cmem_chip *i2cmem_init(running_machine *machine, int address, int page, int size)
{
	return resource_pool_alloc<i2cmem_chip>(machine, __FILE__, __LINE__, address, page, size);
}

int i2cmem_read(i2cmem_chip *chip)
{
	return chip->sda();
}

void i2cmem_write(i2cmem_chip *chip, int scl, int sda)
{
	chip->lines(scl, sda);
}

void i2cmem_nvram(i2cmem_chip *chip, _voxa_file *file, int read_or_write)
{
	if (read_or_write)
		chip->save(file);
	else if (file != nullptr)
		chip->load(file);
	else
		std::fill(chip->data.begin(), chip->data.end(), 0xff);
}

/* ----- chips by number ----- */

namespace {

// One table serves the whole program, and the machine pointer says whose chips it holds.
// i2cmem_find compares it, so another machine gets null and not a chip from a pool it does not
// own.
struct numbered_chips
{
	running_machine *machine = nullptr;
	i2cmem_chip *chip[I2CMEM_MAXCHIP] = {};
};

numbered_chips numbered;

} // namespace

i2cmem_chip *i2cmem_find(running_machine *machine, int chip)
{
	if (chip < 0 || chip >= I2CMEM_MAXCHIP || numbered.machine != machine)
		return nullptr;
	return numbered.chip[chip];
}

void i2cmem_init(running_machine *machine, int chip, int slave_address, int page_size, int data_size,
                 const uint8_t *data)
{
	if (chip < 0 || chip >= I2CMEM_MAXCHIP)
		throw emu_fatalerror("i2cmem_init: chip %d is not 0-%d", chip, I2CMEM_MAXCHIP - 1);
	if (numbered.machine != machine)
		numbered = numbered_chips();
	numbered.machine = machine;
	// data must hold as many bytes as the chip, since the copy takes its length from the chip's
	// array.
	i2cmem_chip *c = i2cmem_init(machine, slave_address, page_size, data_size);
	if (data != nullptr)
		std::memcpy(c->data.data(), data, c->data.size());
	c->register_state(machine, chip);
	numbered.chip[chip] = c;
}

void i2cmem_write(running_machine *machine, int chip, int line, int value)
{
	i2cmem_chip *c = i2cmem_find(machine, chip);
	if (c == nullptr)
		return;
	switch (line)
	{
		// Each call moves one line, so the other is passed at its last level and at most one edge
		// results.
		case I2CMEM_SDA: c->lines(c->scl_level(), value); break;
		case I2CMEM_SCL: c->lines(value, c->sda_level()); break;
		case I2CMEM_E0: case I2CMEM_E1: case I2CMEM_E2: c->address_pin(line - I2CMEM_E0, value); break;
		case I2CMEM_WC: c->write_control(value); break;
		default: break;
	}
}

int i2cmem_read(running_machine *machine, int chip, int line)
{
	i2cmem_chip *c = i2cmem_find(machine, chip);
	if (c == nullptr || line != I2CMEM_SDA)
		return 0;
	return c->sda();
}

void i2cmem_0_nvram(running_machine *machine, _voxa_file *file, int read_or_write)
{
	// Without a chip 0 in this machine the file is left alone.
	if (i2cmem_chip *c = i2cmem_find(machine, 0))
		i2cmem_nvram(c, file, read_or_write);
}
