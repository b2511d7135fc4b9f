// huffman.cpp - canonical, length-limited Huffman coding of byte data.
//
// Decoding is one table lookup per symbol: the table has 1 << maxbits entries,
// each (code << 6) | length, and is rebuilt only after the codes change. The
// bit reader and writer keep a 32-bit accumulator filled from its top bit.
// The video pattern (contexts A, B, A, C) has a decoder of its own that keeps
// the running bytes, runs and bit accumulator in locals.
#include "lib/util/huffman.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Repetitions covered by a delta-RLE run code.
constexpr uint32_t run_length(uint32_t code)
{
	// Code 260 stands for 260 - 248 = 12 repetitions and code 266 for 16 << 2 = 64. Codes below
	// 256 are deltas and must not be passed in.
	return (code < 264) ? code - 248 : 16u << (code - 264);
}
static_assert(run_length(256) == 8 && run_length(263) == 15, "short runs");
static_assert(run_length(264) == 16 && run_length(271) == 2048, "long runs");

// Width of one field of an exported tree.
inline int tree_field_bits(int maxbits)
{
	// A field must hold any length up to maxbits: 3 bits reach 7, 4 reach 15 and 5 reach 31.
	// Export and import both derive the width from maxbits, so a tree has to be read into a
	// context whose maxbits gives the same width.
	return (maxbits < 8) ? 3 : (maxbits <= 15) ? 4 : 5;
}


//-------------------------------------------------
//  bit writer and reader
//-------------------------------------------------

struct bit_writer
{
	uint8_t *dest;
	uint32_t dlength;
	uint32_t offset;        // bytes produced, including those that did not fit
	uint32_t accum;
	// Number of valid bits at the top of accum; the bits below them are zero, which lets
	// writer_put merge a code with a plain OR.
	int bits;
};

inline void writer_init(bit_writer &w, uint8_t *dest, uint32_t dlength)
{
	w.dest = dest;
	w.dlength = dlength;
	w.offset = 0;
	w.accum = 0;
	w.bits = 0;
}

// Adds the low numbits bits of code below those already held, flushing whole bytes only when the
// code would not fit. After a flush at most 7 bits remain, so a code of 24 bits still fits in 32.
// numbits must be at least 1, because with an empty accumulator a width of 0 would shift by 32.
inline void writer_put(bit_writer &w, uint32_t code, int numbits)
{
	if (w.bits + numbits > 32)
		while (w.bits >= 8)
		{
			if (w.offset < w.dlength)
				w.dest[w.offset] = uint8_t(w.accum >> 24);
			w.offset++;
			w.accum <<= 8;
			w.bits -= 8;
		}
	w.accum |= code << (32 - w.bits - numbits);
	w.bits += numbits;
}

// Flushes the rest, with zero bits filling up the last byte. actlength receives the full length
// even when the buffer was too small, so the caller learns the size that was needed.
inline huffman_error writer_finish(bit_writer &w, uint32_t *actlength)
{
	while (w.bits > 0)
	{
		if (w.offset < w.dlength)
			w.dest[w.offset] = uint8_t(w.accum >> 24);
		w.offset++;
		w.accum <<= 8;
		w.bits -= 8;
	}
	if (actlength != nullptr)
		*actlength = w.offset;
	return (w.offset > w.dlength) ? HUFFERR_OUTPUT_BUFFER_TOO_SMALL : HUFFERR_NONE;
}

struct bit_reader
{
	const uint8_t *src;
	uint32_t slength;
	uint32_t offset;        // bytes taken, including zeros past the end
	uint32_t accum;
	int bits;
};

inline void reader_init(bit_reader &r, const uint8_t *src, uint32_t slength)
{
	r.src = src;
	r.slength = slength;
	r.offset = 0;
	r.accum = 0;
	r.bits = 0;
}

// Appends bytes below the held bits until more than 24 are held.
inline void reader_fill(bit_reader &r)
{
	while (r.bits <= 24)
	{
		// Past the end zeros are fed in, so src is not indexed outside its length, and the overrun
		// shows up later as a consumed count above slength.
		const uint32_t byte = (r.offset < r.slength) ? r.src[r.offset] : 0;
		r.offset++;
		r.accum |= byte << (24 - r.bits);
		r.bits += 8;
	}
}

// Takes numbits off the top, for widths of 1 to 25: a fill guarantees at least 25 bits, and a
// width of 0 would shift by 32.
inline uint32_t reader_get(bit_reader &r, int numbits)
{
	if (r.bits < numbits)
		reader_fill(r);
	const uint32_t value = r.accum >> (32 - numbits);
	r.accum <<= numbits;
	r.bits -= numbits;
	return value;
}

inline uint32_t reader_consumed(const bit_reader &r)
{
	// Whole bytes still held were fetched ahead and are given back, while a partly used byte
	// counts as consumed. After one fill and 12 bits read, 4 bytes are taken and 20 bits held, so
	// the result is 4 - 2 = 2.
	return r.offset - uint32_t(r.bits / 8);
}


//-------------------------------------------------
//  tree construction
//-------------------------------------------------

// Builds a Huffman tree over the histogram with each weight scaled by
// totalweight / totaldata; gives the longest code length.
int build_tree(huffman_context *context, uint32_t totaldata, uint64_t totalweight)
{
	huffman_node *list[HUFFMAN_DELTARLE_CODES];
	int listitems = 0;

	std::memset(context->huffnode, 0, sizeof(context->huffnode));
	for (int code = 0; code < HUFFMAN_DELTARLE_CODES; code++)
		if (context->datahisto[code] != 0)
		{
			huffman_node *node = &context->huffnode[code];
			node->count = context->datahisto[code];
			node->weight = uint32_t(uint64_t(node->count) * totalweight / totaldata);
			// Scaling down can round a rare symbol to 0, which the length pass below takes as
			// unused, so the symbol would lose its code.
			if (node->weight == 0)
				node->weight = 1;
			list[listitems++] = node;
		}

	// largest weight first; equal weights in code order
	std::sort(list, list + listitems, [](const huffman_node *a, const huffman_node *b)
	{
		// The tie-break makes the order total, so a histogram gives the same code lengths however
		// std::sort treats equal elements.
		return (a->weight != b->weight) ? (a->weight > b->weight) : (a < b);
	});

	int nextalloc = HUFFMAN_DELTARLE_CODES;
	while (listitems > 1)
	{
		// The two lightest roots stand at the end of the list. With weights 5, 2, 1, 1 the two
		// ones merge to 2, which goes in behind the existing 2; the next merges give 4 and 9, and
		// the code lengths come out as 1, 2, 3, 3.
		huffman_node *node1 = list[--listitems];
		huffman_node *node0 = list[--listitems];
		huffman_node *newnode = &context->huffnode[nextalloc++];
		newnode->weight = node0->weight + node1->weight;
		node0->parent = newnode;
		node1->parent = newnode;

		// before the first node lighter than the new one
		int pos = 0;
		while (pos < listitems && list[pos]->weight >= newnode->weight)
			pos++;
		std::memmove(&list[pos + 1], &list[pos], (listitems - pos) * sizeof(list[0]));
		list[pos] = newnode;
		listitems++;
	}

	int maxbits = 0;
	for (int code = 0; code < HUFFMAN_DELTARLE_CODES; code++)
	{
		huffman_node *node = &context->huffnode[code];
		if (node->weight == 0)
			continue;
		int length = 0;
		for (const huffman_node *cur = node; cur->parent != nullptr; cur = cur->parent)
			length++;
		// A lone symbol is its own root, zero steps away. It still gets 1 bit, since a length of 0
		// means unused.
		if (length == 0)
			length = 1;
		node->numbits = uint8_t(length);
		maxbits = std::max(maxbits, length);
	}
	return maxbits;
}

// Assigns canonical codes to the code lengths of the leaves.
huffman_error assign_canonical_codes(huffman_context *context)
{
	// Counts the codes of each length at first; the loop below then replaces each count with the
	// next code value to hand out for that length.
	uint64_t bithisto[33] = { 0 };

	// Set before a check can fail, so a table built from earlier lengths is not taken as current.
	context->lookupdirty = 1;
	for (int code = 0; code < HUFFMAN_DELTARLE_CODES; code++)
	{
		const int numbits = context->huffnode[code].numbits;
		if (numbits > context->maxbits)
			return HUFFERR_INTERNAL_INCONSISTENCY;
		if (numbits != 0)
			bithisto[numbits]++;
	}

	// from the longest codes up; every level must pair up and fit its code space
	uint64_t curstart = 0;
	for (int length = 32; length > 0; length--)
	{
		// sum counts the codes and subtrees in use at this level. Two of them share a parent, so
		// half of it is where the codes one bit shorter start. Lengths 1, 2, 2 give start 0 at
		// length 2 and start 1 at length 1: codes 00 and 01 for the longer two, 1 for the short
		// one.
		const uint64_t sum = curstart + bithisto[length];
		// Level 1 is exempt from the pairing rule, so a lone symbol with a single 1-bit code is
		// accepted.
		if (length != 1 && (sum & 1) != 0)
			return HUFFERR_INTERNAL_INCONSISTENCY;
		if (sum > (uint64_t(1) << length))
			return HUFFERR_INTERNAL_INCONSISTENCY;
		bithisto[length] = curstart;
		curstart = sum >> 1;
	}

	for (int code = 0; code < HUFFMAN_DELTARLE_CODES; code++)
	{
		huffman_node *node = &context->huffnode[code];
		// Symbols of equal length get consecutive codes in ascending symbol order, which is why an
		// exported tree needs to carry only the lengths.
		if (node->numbits != 0)
			node->bits = uint32_t(bithisto[node->numbits]++);
	}
	return HUFFERR_NONE;
}

// Searches for the largest weight scale whose tree fits the maximum length.
huffman_error compute_optimal_tree(huffman_context *context)
{
	uint64_t total = 0;
	for (uint32_t count : context->datahisto)
		total += count;
	// An empty histogram gives 0 here; build_tree then has no leaf to scale, so nothing is divided
	// by it, and the first pass ends with no codes in use.
	const uint32_t totaldata = uint32_t(std::min<uint64_t>(total, 0xffffffffu));

	uint64_t lowerweight = 0;
	uint64_t upperweight = uint64_t(totaldata) * 2;
	// Bisects the scale: upperweight starts at twice totaldata, so the first try is totaldata
	// itself and leaves the weights as counted. If that tree is too long, smaller scales flatten
	// the weights toward 1, which shortens the longest code.
	for (;;)
	{
		const uint64_t curweight = (lowerweight + upperweight) / 2;
		const int curmaxbits = build_tree(context, totaldata, curweight);
		if (curmaxbits <= context->maxbits)
		{
			// The loop ends only on a tree that fits, since each try overwrites huffnode and the
			// codes are assigned from the last tree built. When the bounds are 1 apart, the
			// midpoint is lowerweight, so the last scale that fitted is built again.
			if (curweight == totaldata || upperweight - curweight <= 1)
				break;
			lowerweight = curweight;
		}
		else
		{
			// all weights 1 and still too long: no code of this length exists
			if (curweight == 0)
				return HUFFERR_INTERNAL_INCONSISTENCY;
			upperweight = curweight;
		}
	}
	return assign_canonical_codes(context);
}

huffman_error build_lookup_table(huffman_context *context)
{
	const uint32_t entries = uint32_t(1) << context->maxbits;
	// The table is kept between rebuilds, as its size depends on maxbits alone, which is set when
	// the context is created.
	if (context->lookup == nullptr)
	{
		context->lookup = static_cast<uint16_t *>(std::malloc(entries * sizeof(uint16_t)));
		if (context->lookup == nullptr)
			return HUFFERR_OUT_OF_MEMORY;
	}
	std::memset(context->lookup, 0, entries * sizeof(uint16_t));
	for (int code = 0; code < HUFFMAN_DELTARLE_CODES; code++)
	{
		const huffman_node *node = &context->huffnode[code];
		if (node->numbits == 0)
			continue;
		const int shift = context->maxbits - node->numbits;
		const uint16_t value = uint16_t((code << 6) | node->numbits);
		// Each index that begins with the code must give the same entry. With maxbits 8, the 3-bit
		// code 101 has shift 5 and fills the entries from 5 << 5 = 160 up to 191.
		uint16_t *dest = &context->lookup[node->bits << shift];
		std::fill(dest, dest + (uint32_t(1) << shift), value);
	}
	context->lookupdirty = 0;
	return HUFFERR_NONE;
}

huffman_error prepare_decode(int numcontexts, huffman_context **contexts)
{
	// A context at several places of the pattern is built once, since the build clears
	// lookupdirty.
	for (int i = 0; i < numcontexts; i++)
		if (contexts[i]->lookupdirty)
		{
			const huffman_error err = build_lookup_table(contexts[i]);
			if (err != HUFFERR_NONE)
				return err;
		}
	return HUFFERR_NONE;
}

// Decodes one symbol with the context's table.
inline uint32_t decode_symbol(bit_reader &r, const huffman_context *context)
{
	if (r.bits < context->maxbits)
		reader_fill(r);
	// Peeks at maxbits bits though the code may be shorter; only its real length is then dropped.
	// The 64-bit cast keeps the shift by 32 defined when maxbits is 0.
	const uint32_t entry = context->lookup[uint32_t(uint64_t(r.accum) >> (32 - context->maxbits))];
	const int numbits = entry & 0x1f;
	r.accum <<= numbits;
	r.bits -= numbits;
	return entry >> 6;
}

inline bool contexts_valid(int numcontexts, huffman_context **contexts)
{
	if (numcontexts < 1 || contexts == nullptr)
		return false;
	for (int i = 0; i < numcontexts; i++)
		if (contexts[i] == nullptr)
			return false;
	return true;
}

// True when contexts[index] appeared at an earlier place.
inline bool seen_before(huffman_context **contexts, int index)
{
	for (int i = 0; i < index; i++)
		if (contexts[i] == contexts[index])
			return true;
	return false;
}

// Builds the tree of each context once, however often it is interleaved.
static huffman_error compute_unique_trees(int numcontexts, huffman_context **contexts)
{
	for (int i = 0; i < numcontexts; i++)
		if (!seen_before(contexts, i))
		{
			const huffman_error err = compute_optimal_tree(contexts[i]);
			if (err != HUFFERR_NONE)
				return err;
		}
	return HUFFERR_NONE;
}


//-------------------------------------------------
//  delta-RLE code selection
//-------------------------------------------------

// The code for the byte at position x (place j of the pattern); sets the
// context's remaining run to the positions the code covers after this one.
inline uint32_t deltarle_code(huffman_context **contexts, int numcontexts, int j, const uint8_t *row, uint32_t x, uint32_t width, uint32_t sxor, uint8_t data)
{
	huffman_context *context = contexts[j];
	context->rleremaining = 0;
	// A changed byte is sent as its difference modulo 256: going from 250 to 4 gives 10. The
	// difference cannot be 0 here, so code 0 is left for an unchanged byte outside a run.
	if (data != context->prevdata)
		return uint8_t(data - context->prevdata);

	// count the equal bytes at this context's positions up to the end of the row
	uint32_t count = 1;
	bool toend = true;
	int k = j;
	for (uint32_t p = x + 1; p < width; p++)
	{
		// k follows the pattern alongside p, so places of other contexts are skipped. In the
		// pattern A, B, A, C a run of A looks at every second byte.
		if (++k == numcontexts)
			k = 0;
		if (contexts[k] != context)
			continue;
		if (row[p ^ sxor] != data)
		{
			toend = false;
			break;
		}
		if (++count > 2047)
			break;
	}

	uint32_t code;
	// Once more than 7 bytes match up to the end of the row, code 271 serves whatever the count,
	// because the leftover run is dropped at the next row. Otherwise the longest run that fits is
	// taken: 100 equal bytes before a different one give code 266 for 64, then 265 for 32, and the
	// last 4 go out as delta 0.
	if ((count > 7 && toend) || count > 2047)
		code = 271;
	else if (count >= 1024)
		code = 270;
	else if (count > 511)
		code = 269;
	else if (count > 255)
		code = 268;
	else if (count > 127)
		code = 267;
	else if (count > 63)
		code = 266;
	else if (count > 31)
		code = 265;
	else if (count > 15)
		code = 264;
	else if (count >= 8)
		code = count + 248;
	else
		return 0;
	context->rleremaining = run_length(code) - 1;
	return code;
}

// Walks the grid as the delta-RLE encoder does, handing each emitted code to
// emit(context, code); stops early when emit returns false.
template <typename Emit>
bool deltarle_walk(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, Emit emit)
{
	// prevdata is reset once per grid and carries over from row to row, whereas runs are cut at
	// each row. The decoders must follow the same rule to stay in step.
	for (int i = 0; i < numcontexts; i++)
		contexts[i]->prevdata = 0;
	for (uint32_t y = 0; y < sheight; y++)
	{
		const uint8_t *row = source + size_t(y) * sstride;
		for (int i = 0; i < numcontexts; i++)
			contexts[i]->rleremaining = 0;
		int j = 0;
		for (uint32_t x = 0; x < swidth; x++)
		{
			huffman_context *context = contexts[j];
			// The run belongs to the context and not to the place, so a context given twice in the
			// pattern uses up one run from both places.
			if (context->rleremaining != 0)
				context->rleremaining--;
			else
			{
				const uint8_t data = row[x ^ sxor];
				const uint32_t code = deltarle_code(contexts, numcontexts, j, row, x, swidth, sxor, data);
				context->prevdata = data;
				if (!emit(context, code))
					return false;
			}
			if (++j == numcontexts)
				j = 0;
		}
	}
	return true;
}


//-------------------------------------------------
//  shared mode-independent operations
//-------------------------------------------------

huffman_error export_tree(huffman_context *context, int numcodes, uint8_t *dest, uint32_t dlength, uint32_t *actlength)
{
	const int fieldbits = tree_field_bits(context->maxbits);
	// A count field stores the group size minus 3, so 4-bit fields reach 15 + 3 = 18 codes.
	const int maxgroup = (1 << fieldbits) - 1 + 3;
	bit_writer w;
	writer_init(w, dest, dlength);

	for (int code = 0; code < numcodes; )
	{
		const int value = context->huffnode[code].numbits;
		int runend = code + 1;
		while (runend < numcodes && context->huffnode[runend].numbits == value)
			runend++;
		int count = runend - code;
		code = runend;

		while (count > 0)
		{
			// Field value 1 is the escape that opens a run, so a real length of 1 is written as 1,
			// 1 and is not grouped; import_tree reads that pair back as a single length.
			if (value == 1)
			{
				writer_put(w, 1, fieldbits);
				writer_put(w, 1, fieldbits);
				count--;
			}
			else if (count < 3)
			{
				writer_put(w, value, fieldbits);
				count--;
			}
			else
			{
				// With 4-bit fields, 20 unused codes become 1, 0, 15 for the first 18 and then 0,
				// 0 for the other two.
				const int group = std::min(count, maxgroup);
				writer_put(w, 1, fieldbits);
				writer_put(w, value, fieldbits);
				writer_put(w, group - 3, fieldbits);
				count -= group;
			}
		}
	}
	return writer_finish(w, actlength);
}

huffman_error import_tree(huffman_context *context, int numcodes, const uint8_t *source, uint32_t slength, uint32_t *actlength)
{
	const int fieldbits = tree_field_bits(context->maxbits);
	bit_reader r;
	reader_init(r, source, slength);

	// Clears the leaves beyond numcodes too: a plain import fills only 256 lengths, but the code
	// assignment looks at all 272.
	for (huffman_node &node : context->huffnode)
		node.numbits = 0;

	bool overrun = false;
	int curcode = 0;
	// Each pass fills at least one code, even when the source has run out and zeros come in, so
	// the loop ends on short input as well.
	while (curcode < numcodes)
	{
		uint32_t value = reader_get(r, fieldbits);
		if (value != 1)
			context->huffnode[curcode++].numbits = uint8_t(value);
		else
		{
			value = reader_get(r, fieldbits);
			if (value == 1)
				context->huffnode[curcode++].numbits = 1;
			else
			{
				int count = int(reader_get(r, fieldbits)) + 3;
				// A run past the last code is cut to stay within the tree and remembered; the
				// error is returned after actlength is set and the lengths are checked.
				if (curcode + count > numcodes)
				{
					overrun = true;
					count = numcodes - curcode;
				}
				while (count-- > 0)
					context->huffnode[curcode++].numbits = uint8_t(value);
			}
		}
	}

	const uint32_t consumed = reader_consumed(r);
	if (actlength != nullptr)
		*actlength = consumed;

	const huffman_error err = assign_canonical_codes(context);
	if (err != HUFFERR_NONE)
		return err;
	if (overrun || consumed > slength)
		return HUFFERR_INVALID_DATA;
	return HUFFERR_NONE;
}

inline huffman_error reader_finish(const bit_reader &r, uint32_t *actlength)
{
	// Unused input is no error; the caller can tell from actlength where the coded data ended.
	const uint32_t consumed = reader_consumed(r);
	if (actlength != nullptr)
		*actlength = consumed;
	return (consumed > r.slength) ? HUFFERR_INPUT_BUFFER_TOO_SMALL : HUFFERR_NONE;
}

// Delta-RLE decoding for the contexts A, B, A, C with one maximum length.
huffman_error deltarle_decode_abac(huffman_context **contexts, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength)
{
	// Place 2 repeats the first context, so the third distinct one comes from contexts[3]. One
	// maxbits and one shift serve all three because the caller has checked that their limits
	// match.
	huffman_context *ca = contexts[0];
	huffman_context *cb = contexts[1];
	huffman_context *cc = contexts[3];
	const uint16_t *lookupa = ca->lookup;
	const uint16_t *lookupb = cb->lookup;
	const uint16_t *lookupc = cc->lookup;
	const int maxbits = ca->maxbits;
	const int shift = 32 - maxbits;

	uint32_t accum = 0;
	int bits = 0;
	uint32_t offset = 0;
	uint8_t preva = 0, prevb = 0, prevc = 0;

	// Gives the next byte of one context. prev and run come in by reference so that both places of
	// the first context advance the same state, while accum, bits and offset are shared by all
	// three, as their codes lie in one bit stream.
	auto decode = [&](const uint16_t *lookup, uint8_t &prev, uint32_t &run) -> uint8_t
	{
		if (run != 0)
		{
			run--;
			return prev;
		}
		if (bits < maxbits)
			while (bits <= 24)
			{
				const uint32_t byte = (offset < slength) ? source[offset] : 0;
				offset++;
				accum |= byte << (24 - bits);
				bits += 8;
			}
		const uint32_t entry = lookup[uint32_t(uint64_t(accum) >> shift)];
		const int numbits = entry & 0x1f;
		accum <<= numbits;
		bits -= numbits;
		const uint32_t code = entry >> 6;
		if (code < 256)
			prev = uint8_t(prev + code);
		else
			run = run_length(code) - 1;
		return prev;
	};

	for (uint32_t y = 0; y < dheight; y++)
	{
		uint8_t *row = dest + size_t(y) * dstride;
		uint32_t runa = 0, runb = 0, runc = 0;
		// Each step writes four bytes, which relies on the caller's check that dwidth is a
		// multiple of 4.
		for (uint32_t x = 0; x < dwidth; x += 4)
		{
			row[(x + 0) ^ dxor] = decode(lookupa, preva, runa);
			row[(x + 1) ^ dxor] = decode(lookupb, prevb, runb);
			row[(x + 2) ^ dxor] = decode(lookupa, preva, runa);
			row[(x + 3) ^ dxor] = decode(lookupc, prevc, runc);
		}
	}
	ca->prevdata = preva;
	cb->prevdata = prevb;
	cc->prevdata = prevc;
	ca->rleremaining = cb->rleremaining = cc->rleremaining = 0;

	// The locals go into a bit_reader so that reader_finish can do the byte accounting; it needs
	// offset and bits but not accum, which stays 0.
	bit_reader r;
	reader_init(r, source, slength);
	r.offset = offset;
	r.bits = bits;
	return reader_finish(r, actlength);
}

} // anonymous namespace


//-------------------------------------------------
//  contexts
//-------------------------------------------------

huffman_error huffman_create_context(huffman_context **context, int maxbits)
{
	*context = nullptr;
	if (maxbits < 0 || maxbits > HUFFMAN_MAX_BITS)
		return HUFFERR_TOO_MANY_BITS;
	auto *ctx = static_cast<huffman_context *>(std::calloc(1, sizeof(huffman_context)));
	if (ctx == nullptr)
		return HUFFERR_OUT_OF_MEMORY;
	ctx->maxbits = uint8_t(maxbits);
	// No table exists yet, so the first decode has to build one; an encoder that never decodes
	// does not pay for it.
	ctx->lookupdirty = 1;
	*context = ctx;
	return HUFFERR_NONE;
}

void huffman_free_context(huffman_context *context)
{
	if (context == nullptr)
		return;
	// lookup is still null when nothing was decoded, which free accepts.
	std::free(context->lookup);
	std::free(context);
}


//-------------------------------------------------
//  plain mode
//-------------------------------------------------

huffman_error huffman_compute_tree(huffman_context *context, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor)
{
	return huffman_compute_tree_interleaved(1, &context, source, swidth, sheight, sstride, sxor);
}

huffman_error huffman_compute_tree_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor)
{
	if (!contexts_valid(numcontexts, contexts))
		return HUFFERR_INVALID_DATA;
	// All 272 counters are cleared, so counts left from delta-RLE use cannot add codes to a plain
	// tree. This is done for all contexts before counting starts, because clearing a repeated
	// context later would lose its counts.
	for (int i = 0; i < numcontexts; i++)
		std::memset(contexts[i]->datahisto, 0, sizeof(contexts[i]->datahisto));

	for (uint32_t y = 0; y < sheight; y++)
	{
		const uint8_t *row = source + size_t(y) * sstride;
		int j = 0;
		for (uint32_t x = 0; x < swidth; x++)
		{
			contexts[j]->datahisto[row[x ^ sxor]]++;
			if (++j == numcontexts)
				j = 0;
		}
	}

	return compute_unique_trees(numcontexts, contexts);
}

huffman_error huffman_export_tree(huffman_context *context, uint8_t *dest, uint32_t dlength, uint32_t *actlength)
{
	// Writes 256 lengths, so the result has to be read by huffman_import_tree and not by the
	// delta-RLE import, which expects 272.
	return export_tree(context, HUFFMAN_CODES, dest, dlength, actlength);
}

huffman_error huffman_import_tree(huffman_context *context, const uint8_t *source, uint32_t slength, uint32_t *actlength)
{
	return import_tree(context, HUFFMAN_CODES, source, slength, actlength);
}

huffman_error huffman_encode_data(huffman_context *context, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, uint8_t *dest, uint32_t dlength, uint32_t *actlength)
{
	return huffman_encode_data_interleaved(1, &context, source, swidth, sheight, sstride, sxor, dest, dlength, actlength);
}

huffman_error huffman_encode_data_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, uint8_t *dest, uint32_t dlength, uint32_t *actlength)
{
	if (!contexts_valid(numcontexts, contexts))
		return HUFFERR_INVALID_DATA;
	bit_writer w;
	writer_init(w, dest, dlength);
	for (uint32_t y = 0; y < sheight; y++)
	{
		const uint8_t *row = source + size_t(y) * sstride;
		int j = 0;
		for (uint32_t x = 0; x < swidth; x++)
		{
			const huffman_node &node = contexts[j]->huffnode[row[x ^ sxor]];
			// The byte has no code when the tree was made from data that lacked it. Going on would
			// write nothing for it and put the decoder out of step.
			if (node.numbits == 0)
				return HUFFERR_INVALID_DATA;
			writer_put(w, node.bits, node.numbits);
			if (++j == numcontexts)
				j = 0;
		}
	}
	return writer_finish(w, actlength);
}

huffman_error huffman_decode_data(huffman_context *context, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength)
{
	return huffman_decode_data_interleaved(1, &context, source, slength, dest, dwidth, dheight, dstride, dxor, actlength);
}

huffman_error huffman_decode_data_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength)
{
	if (!contexts_valid(numcontexts, contexts))
		return HUFFERR_INVALID_DATA;
	huffman_error err = prepare_decode(numcontexts, contexts);
	if (err != HUFFERR_NONE)
		return err;

	bit_reader r;
	reader_init(r, source, slength);
	for (uint32_t y = 0; y < dheight; y++)
	{
		uint8_t *row = dest + size_t(y) * dstride;
		int j = 0;
		for (uint32_t x = 0; x < dwidth; x++)
		{
			// All contexts take their codes from one bit stream in turn, so width, height and
			// pattern must match those used for encoding.
			row[x ^ dxor] = uint8_t(decode_symbol(r, contexts[j]));
			if (++j == numcontexts)
				j = 0;
		}
	}
	return reader_finish(r, actlength);
}


//-------------------------------------------------
//  delta-RLE mode
//-------------------------------------------------

huffman_error huffman_deltarle_compute_tree(huffman_context *context, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor)
{
	return huffman_deltarle_compute_tree_interleaved(1, &context, source, swidth, sheight, sstride, sxor);
}

huffman_error huffman_deltarle_compute_tree_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor)
{
	if (!contexts_valid(numcontexts, contexts))
		return HUFFERR_INVALID_DATA;
	for (int i = 0; i < numcontexts; i++)
		std::memset(contexts[i]->datahisto, 0, sizeof(contexts[i]->datahisto));

	// This is the walk the encoder uses, so for the same grid and pattern the codes counted here
	// are exactly those emitted later, and each of them gets a length.
	deltarle_walk(numcontexts, contexts, source, swidth, sheight, sstride, sxor, [](huffman_context *context, uint32_t code)
	{
		context->datahisto[code]++;
		return true;
	});

	return compute_unique_trees(numcontexts, contexts);
}

huffman_error huffman_deltarle_export_tree(huffman_context *context, uint8_t *dest, uint32_t dlength, uint32_t *actlength)
{
	return export_tree(context, HUFFMAN_DELTARLE_CODES, dest, dlength, actlength);
}

huffman_error huffman_deltarle_import_tree(huffman_context *context, const uint8_t *source, uint32_t slength, uint32_t *actlength)
{
	return import_tree(context, HUFFMAN_DELTARLE_CODES, source, slength, actlength);
}

huffman_error huffman_deltarle_encode_data(huffman_context *context, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, uint8_t *dest, uint32_t dlength, uint32_t *actlength)
{
	return huffman_deltarle_encode_data_interleaved(1, &context, source, swidth, sheight, sstride, sxor, dest, dlength, actlength);
}

huffman_error huffman_deltarle_encode_data_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, uint8_t *dest, uint32_t dlength, uint32_t *actlength)
{
	if (!contexts_valid(numcontexts, contexts))
		return HUFFERR_INVALID_DATA;
	bit_writer w;
	writer_init(w, dest, dlength);
	const bool ok = deltarle_walk(numcontexts, contexts, source, swidth, sheight, sstride, sxor, [&w](huffman_context *context, uint32_t code)
	{
		// A code without a length stops the walk, and the function then returns before
		// writer_finish, leaving actlength untouched.
		const huffman_node &node = context->huffnode[code];
		if (node.numbits == 0)
			return false;
		writer_put(w, node.bits, node.numbits);
		return true;
	});
	if (!ok)
		return HUFFERR_INVALID_DATA;
	return writer_finish(w, actlength);
}

huffman_error huffman_deltarle_decode_data(huffman_context *context, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength)
{
	return huffman_deltarle_decode_data_interleaved(1, &context, source, slength, dest, dwidth, dheight, dstride, dxor, actlength);
}

huffman_error huffman_deltarle_decode_data_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength)
{
	if (!contexts_valid(numcontexts, contexts))
		return HUFFERR_INVALID_DATA;
	huffman_error err = prepare_decode(numcontexts, contexts);
	if (err != HUFFERR_NONE)
		return err;

	// The special decoder keeps the state of three contexts in separate locals, so they must be
	// distinct: if places 1 and 3 held the same context, its previous byte and run would be split
	// in two.
	if (numcontexts == 4 && contexts[0] == contexts[2] && contexts[0] != contexts[1] && contexts[0] != contexts[3] && contexts[1] != contexts[3] &&
		contexts[0]->maxbits == contexts[1]->maxbits && contexts[0]->maxbits == contexts[3]->maxbits && (dwidth % 4) == 0)
		return deltarle_decode_abac(contexts, source, slength, dest, dwidth, dheight, dstride, dxor, actlength);

	for (int i = 0; i < numcontexts; i++)
		contexts[i]->prevdata = 0;

	bit_reader r;
	reader_init(r, source, slength);
	for (uint32_t y = 0; y < dheight; y++)
	{
		uint8_t *row = dest + size_t(y) * dstride;
		// Dropping the run here is what lets code 271 mean the rest of the row. In a row of 20
		// equal bytes it sets 2047, of which 19 are used and 2028 discarded.
		for (int i = 0; i < numcontexts; i++)
			contexts[i]->rleremaining = 0;
		int j = 0;
		for (uint32_t x = 0; x < dwidth; x++)
		{
			huffman_context *context = contexts[j];
			if (context->rleremaining != 0)
				context->rleremaining--;
			else
			{
				const uint32_t code = decode_symbol(r, context);
				// A run code leaves prevdata alone and repeats it, with this position as the first
				// repetition: code 258 covers 10 positions, this one and 9 more.
				if (code < 256)
					context->prevdata = uint8_t(context->prevdata + code);
				else
					context->rleremaining = run_length(code) - 1;
			}
			row[x ^ dxor] = context->prevdata;
			if (++j == numcontexts)
				j = 0;
		}
	}
	return reader_finish(r, actlength);
}
