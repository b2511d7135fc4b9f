/* crc32.c - CRC-32 of a generated buffer, over and over. Built for the guest
   and, for the speed comparison, for the host. */
#include "ppcsys.h"

#define BUFFER_BYTES 16384
#define ROUNDS 256

static u32 table[256];
static unsigned char buffer[BUFFER_BYTES];

u32 crc_run(void)
{
	for (u32 i = 0; i < 256; i++) {
		u32 c = i;
		for (int k = 0; k < 8; k++)
			c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
		table[i] = c;
	}
	u32 seed = 12345;
	for (u32 i = 0; i < BUFFER_BYTES; i++) {
		seed = seed * 1103515245u + 12345u;
		buffer[i] = (unsigned char)(seed >> 16);
	}
	u32 total = 0;
	for (int r = 0; r < ROUNDS; r++) {
		u32 crc = 0xFFFFFFFFu ^ (u32)r;
		for (u32 i = 0; i < BUFFER_BYTES; i++)
			crc = table[(crc ^ buffer[i]) & 0xFF] ^ (crc >> 8);
		total = total * 31u + (crc ^ 0xFFFFFFFFu);
	}
	return total;
}

#ifndef PPCRUN_HOST
int main(void)
{
	put_hex("crc", crc_run());
	return 0;
}
#endif
