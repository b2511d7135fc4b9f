/* sort.c - sorts generated arrays with an insertion-finished quicksort and
   prints a checksum of each sorted array. Built for the guest; for the speed
   comparison it can be built for the host with -DPPCRUN_HOST. */
#include "ppcsys.h"

#define COUNT 8192
#define ROUNDS 8

static u32 data[COUNT];

static void quicksort(u32 *a, int lo, int hi)
{
	while (hi - lo > 16) {
		const u32 pivot = a[(lo + hi) / 2];
		int i = lo, j = hi;
		while (i <= j) {
			while (a[i] < pivot) i++;
			while (a[j] > pivot) j--;
			if (i <= j) {
				const u32 t = a[i];
				a[i] = a[j];
				a[j] = t;
				i++;
				j--;
			}
		}
		if (j - lo < hi - i) {
			quicksort(a, lo, j);
			lo = i;
		} else {
			quicksort(a, i, hi);
			hi = j;
		}
	}
	for (int i = lo + 1; i <= hi; i++) {
		const u32 v = a[i];
		int k = i - 1;
		while (k >= lo && a[k] > v) {
			a[k + 1] = a[k];
			k--;
		}
		a[k + 1] = v;
	}
}

u32 sort_run(void)
{
	u32 seed = 2463534242u, total = 0;
	for (int r = 0; r < ROUNDS; r++) {
		for (int i = 0; i < COUNT; i++) {
			seed ^= seed << 13;
			seed ^= seed >> 17;
			seed ^= seed << 5;
			data[i] = seed;
		}
		quicksort(data, 0, COUNT - 1);
		u32 sum = 0;
		for (int i = 0; i < COUNT; i++) {
			if (i > 0 && data[i - 1] > data[i])
				return 0;
			sum = sum * 33u + data[i];
		}
		total ^= sum + (u32)r;
	}
	return total;
}

#ifndef PPCRUN_HOST
int main(void)
{
	put_hex("sort", sort_run());
	return 0;
}
#endif
