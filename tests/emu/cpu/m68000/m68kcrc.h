// m68kcrc.h - a 68000 program that computes the CRC-32 of 64 KB repeats
// times and checks each result against zlib's, for the tests and the
// benchmark. It uses only the instructions of the core's moves, flow,
// arithmetic, compare and logic (no shifts): the table comes in the source,
// and crc >> 8 is put together from the bytes of crc stored in memory. It
// ends with 01h (or FFh on a wrong CRC) in the status byte at FFF00h and a
// `bra.s *` at the label pass.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The 64 KB the program fills and sums: byte i is (3 + 7i) AND FFh.
inline std::vector<uint8_t> m68k_crc_data()
{
	std::vector<uint8_t> data(0x10000);
	for (size_t i = 0; i < data.size(); i++)
		data[i] = uint8_t(3 + 7 * i);
	return data;
}

inline std::string m68k_crc_source(int repeats)
{
	const std::vector<uint8_t> data = m68k_crc_data();
	const uint32_t expected = uint32_t(crc32(0, data.data(), uInt(data.size())));
	char head[512];
	std::snprintf(head, sizeof(head),
	              "\t.set STATUS, 0xfff00\n\t.set BUF, 0x10000\n\t.set TMP, 0x8000\n"
	              "\t.set REPEATS, %d\n\t.set EXPECTED, 0x%08x\n",
	              repeats, expected);
	std::string source = head;
	source += R"(
	.text
	.long 0x80000
	.long start
	.org 0x400
start:	movea.l #BUF,%a0
	move.l #0xffff,%d1
	moveq #3,%d0
fill:	move.b %d0,(%a0)+
	addq.b #7,%d0
	dbf %d1,fill
	movea.l #table,%a1
	movea.l #TMP,%a2
	moveq #0,%d0
	move.l %d0,4(%a2)
	move.w #REPEATS-1,%d5
outer:	moveq #-1,%d0
	movea.l #BUF,%a0
	move.w #0xffff,%d1
crcloop:
	move.b (%a0)+,%d2
	eor.b %d0,%d2
	and.w #0xff,%d2
	add.w %d2,%d2
	add.w %d2,%d2
	move.l (0,%a1,%d2.w),%d3
	move.l %d0,(%a2)
	move.b (%a2),5(%a2)
	move.b 1(%a2),6(%a2)
	move.b 2(%a2),7(%a2)
	move.l 4(%a2),%d0
	eor.l %d3,%d0
	dbf %d1,crcloop
	eori.l #0xffffffff,%d0
	cmp.l #EXPECTED,%d0
	bne.s fail
	dbf %d5,outer
	move.b #1,STATUS
pass:	bra.s pass
fail:	move.b #0xff,STATUS
fail1:	bra.s fail1
	.even
table:
)";
	for (uint32_t n = 0; n < 256; n++)
	{
		uint32_t c = n;
		for (int k = 0; k < 8; k++)
			c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
		char line[32];
		std::snprintf(line, sizeof(line), "\t.long 0x%08x\n", c);
		source += line;
	}
	return source;
}
