// jedparse.cpp - JEDEC fuse maps.
#include "jedparse.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t JED_STX = 0x02;
constexpr uint8_t JED_ETX = 0x03;

inline bool jed_is_blank(uint8_t c)
{
	return c == ' ' || c == '\r' || c == '\n';
}

inline bool jed_is_digit(uint8_t c)
{
	return c >= '0' && c <= '9';
}

// Upper-case hexadecimal only; -1 otherwise.
inline int jed_hex_value(uint8_t c)
{
	if (c >= '0' && c <= '9') return c - '0';
	if (c >= 'A' && c <= 'F') return c - 'A' + 10;
	return -1;
}

// Decimal number at p, stopping at end; saturates instead of wrapping.
uint64_t jed_parse_decimal(const uint8_t *&p, const uint8_t *end)
{
	uint64_t value = 0;
	for (; p < end && jed_is_digit(*p); p++)
		if (value < (uint64_t(1) << 40))
			value = value * 10 + (*p - '0');
	return value;
}

inline void jed_set_fuse(jed_data *data, uint64_t fuse, bool state)
{
	if (fuse >= JED_MAX_FUSES)
		return;
	uint8_t bit = uint8_t(1 << (fuse & 7));
	if (state)
		data->fusemap[fuse >> 3] |= bit;
	else
		data->fusemap[fuse >> 3] &= uint8_t(~bit);
}

inline bool jed_get_fuse(const jed_data *data, uint32_t fuse)
{
	return (data->fusemap[fuse >> 3] >> (fuse & 7)) & 1;
}

uint16_t jed_fuse_checksum(const uint8_t *fusemap, uint32_t numfuses)
{
	uint16_t sum = 0;
	for (uint32_t i = 0; i < (numfuses + 7) / 8; i++)
		sum += fusemap[i];
	return sum;
}

// Appends pieces to a caller's buffer; once one doesn't fit nothing more is
// written, so the buffer holds a clean prefix. Every piece is counted.
struct jed_writer
{
	uint8_t *buffer;
	size_t   capacity;
	size_t   used;
	size_t   total;
	bool     full;
	uint16_t xmit;          // 7-bit sum of the bytes written

	void put(const char *text, size_t len)
	{
		total += len;
		if (full || len > capacity - used)
		{
			full = true;
			return;
		}
		for (size_t i = 0; i < len; i++)
		{
			buffer[used + i] = uint8_t(text[i]);
			xmit += uint8_t(text[i]) & 0x7f;
		}
		used += len;
	}

	void printf(const char *format, unsigned value)
	{
		char text[32];
		int len = snprintf(text, sizeof(text), format, value);
		put(text, size_t(len));
	}
};

} // anonymous namespace

jed_result jedec_text_read(const void *data, size_t length, jed_data *result)
{
	const uint8_t *start = static_cast<const uint8_t *>(data);
	const uint8_t *end = start + length;

	memset(result, 0, sizeof(*result));

	const uint8_t *stx = static_cast<const uint8_t *>(memchr(start, JED_STX, length));
	if (stx == nullptr)
		return JEDERR_INVALID_DATA;
	const uint8_t *etx = static_cast<const uint8_t *>(memchr(stx, JED_ETX, size_t(end - stx)));
	if (etx == nullptr)
		return JEDERR_INVALID_DATA;

	uint16_t xmit = 0;
	for (const uint8_t *p = stx; p < etx; p++)
		xmit += *p & 0x7f;

	if (end - etx > 4)
	{
		uint16_t expected = 0;
		bool valid = true;
		for (int i = 1; i <= 4 && valid; i++)
		{
			int v = jed_hex_value(etx[i]);
			valid = (v >= 0);
			expected = uint16_t((expected << 4) | (v & 15));
		}
		if (valid && expected != 0 && expected != uint16_t(xmit + JED_ETX))
			return JEDERR_BAD_XMIT_SUM;
	}

	// free header up to the first '*'
	const uint8_t *p = static_cast<const uint8_t *>(memchr(stx, '*', size_t(etx - stx)));
	if (p == nullptr)
		return JEDERR_INVALID_DATA;
	p++;

	uint64_t numfuses = 0;
	uint64_t declared = 0;
	bool has_declared = false;
	uint16_t expected_sum = 0;

	while (true)
	{
		while (p < etx && jed_is_blank(*p))
			p++;
		if (p >= etx)
			break;

		const uint8_t *fend = static_cast<const uint8_t *>(memchr(p, '*', size_t(etx - p)));
		if (fend == nullptr)
			return JEDERR_INVALID_DATA;

		switch (*p)
		{
			case 'F':
				if (p + 1 < fend && p[1] == '0')
					memset(result->fusemap, 0x00, sizeof(result->fusemap));
				else
					memset(result->fusemap, 0xff, sizeof(result->fusemap));
				break;

			case 'Q':
				if (p + 1 < fend && p[1] == 'F')
				{
					const uint8_t *q = p + 2;
					declared = jed_parse_decimal(q, fend);
					numfuses = declared;
					has_declared = true;
				}
				break;

			case 'L':
			{
				const uint8_t *q = p + 1;
				while (q < fend && jed_is_blank(*q))
					q++;
				uint64_t fuse = jed_parse_decimal(q, fend);
				for (; q < fend; q++)
				{
					if (*q != '0' && *q != '1')
						continue;
					jed_set_fuse(result, fuse, *q == '1');
					if (fuse >= numfuses)
						numfuses = fuse + 1;
					fuse++;
				}
				break;
			}

			case 'C':
			{
				expected_sum = 0;
				for (const uint8_t *q = p + 1; q < fend && jed_hex_value(*q) >= 0; q++)
					expected_sum = uint16_t((expected_sum << 4) | jed_hex_value(*q));
				break;
			}

			default:
				break;
		}
		p = fend + 1;
	}

	if (has_declared)
		numfuses = declared;
	// the map holds 64K fuses; a larger count cannot be represented
	if (numfuses > JED_MAX_FUSES)
	{
		memset(result, 0, sizeof(*result));
		return JEDERR_INVALID_DATA;
	}
	result->numfuses = uint32_t(numfuses);

	uint32_t bytes = (result->numfuses + 7) / 8;
	if (result->numfuses & 7)
		result->fusemap[bytes - 1] &= uint8_t((1 << (result->numfuses & 7)) - 1);
	memset(result->fusemap + bytes, 0, sizeof(result->fusemap) - bytes);

	if (expected_sum != 0 && expected_sum != jed_fuse_checksum(result->fusemap, result->numfuses))
		return JEDERR_BAD_FUSE_SUM;
	return JEDERR_NONE;
}

size_t jedec_text_write(const jed_data *data, void *buffer, size_t length)
{
	jed_writer w = { static_cast<uint8_t *>(buffer), length, 0, 0, false, 0 };
	uint32_t numfuses = data->numfuses < JED_MAX_FUSES ? data->numfuses : JED_MAX_FUSES;

	static const char header[] = "\x02JEDEC file generated by fusetab*\n";
	w.put(header, sizeof(header) - 1);
	w.printf("QF%u*\n", numfuses);

	uint32_t zeros = 0, ones = 0;
	for (uint32_t i = 0; i < numfuses / 8; i++)
	{
		if (data->fusemap[i] == 0x00) zeros++;
		if (data->fusemap[i] == 0xff) ones++;
	}
	unsigned defstate = (ones > zeros) ? 1 : 0;
	uint8_t defbyte = defstate ? 0xff : 0x00;
	w.printf("F%u*\n", defstate);

	for (uint32_t run = 0; run < numfuses; run += 32)
	{
		const uint8_t *bytes = data->fusemap + run / 8;
		if (bytes[0] == defbyte && bytes[1] == defbyte && bytes[2] == defbyte && bytes[3] == defbyte)
			continue;

		char line[48];
		int len = snprintf(line, sizeof(line), "L%05u ", run);
		for (uint32_t fuse = run; fuse < run + 32 && fuse < numfuses; fuse++)
			line[len++] = jed_get_fuse(data, fuse) ? '1' : '0';
		line[len++] = '*';
		line[len++] = '\n';
		w.put(line, size_t(len));
	}

	w.printf("C%04X*\n", jed_fuse_checksum(data->fusemap, numfuses));

	// the ETX counts in the sum it introduces
	char trailer[8];
	snprintf(trailer, sizeof(trailer), "%c%04X", JED_ETX, unsigned(uint16_t(w.xmit + JED_ETX)));
	w.put(trailer, 5);
	return w.total;
}

jed_result jedec_binary_read(const void *data, size_t length, jed_data *result)
{
	const uint8_t *src = static_cast<const uint8_t *>(data);
	if (length < 4)
		return JEDERR_INVALID_DATA;

	uint32_t numfuses = (uint32_t(src[0]) << 24) | (uint32_t(src[1]) << 16) | (uint32_t(src[2]) << 8) | src[3];
	if (numfuses < 1 || numfuses > JED_MAX_FUSES)
		return JEDERR_INVALID_DATA;
	uint32_t bytes = (numfuses + 7) / 8;
	if (length - 4 < bytes)
		return JEDERR_INVALID_DATA;

	memset(result, 0, sizeof(*result));
	result->numfuses = numfuses;
	memcpy(result->fusemap, src + 4, bytes);
	if (numfuses & 7)
		result->fusemap[bytes - 1] &= uint8_t((1 << (numfuses & 7)) - 1);
	return JEDERR_NONE;
}

size_t jedec_binary_write(const jed_data *data, void *buffer, size_t length)
{
	uint32_t numfuses = data->numfuses < JED_MAX_FUSES ? data->numfuses : JED_MAX_FUSES;
	size_t needed = 4 + (numfuses + 7) / 8;
	if (length >= needed)
	{
		uint8_t *dst = static_cast<uint8_t *>(buffer);
		dst[0] = uint8_t(numfuses >> 24);
		dst[1] = uint8_t(numfuses >> 16);
		dst[2] = uint8_t(numfuses >> 8);
		dst[3] = uint8_t(numfuses);
		memcpy(dst + 4, data->fusemap, needed - 4);
	}
	return needed;
}
