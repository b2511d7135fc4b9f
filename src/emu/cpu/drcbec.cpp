// drcbec.cpp - the portable back end.
#include "emu/cpu/drcbec.h"

#include "emu/cpu/drcbeut.h"
#include "emu/debug/debugcpu.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct drcbe_state
{
	running_device *     device;
	address_space *      space[ADDRESS_SPACES];
	drcuml_state *       drcuml;
	drc_cache *          cache;
	drcuml_machine_state state;
	drchash_state *      hash;
	drcmap_state *       map;
	drclabel_list *      labels;
};

constexpr uint64_t W_SIZE8 = 0x400, W_FORM = 0x800;
uint64_t shared_zero[1] = { 0 };

/* ----- conditions ----- */

bool condition_holds(uint8_t cond, uint8_t f)
{
	const bool c = f & DRCUML_FLAG_C, v = f & DRCUML_FLAG_V, z = f & DRCUML_FLAG_Z, s = f & DRCUML_FLAG_S,
	           u = f & DRCUML_FLAG_U;
	switch (cond)
	{
		case DRCUML_COND_Z: return z;
		case DRCUML_COND_NZ: return !z;
		case DRCUML_COND_S: return s;
		case DRCUML_COND_NS: return !s;
		case DRCUML_COND_C: return c;
		case DRCUML_COND_NC: return !c;
		case DRCUML_COND_V: return v;
		case DRCUML_COND_NV: return !v;
		case DRCUML_COND_U: return u;
		case DRCUML_COND_NU: return !u;
		case DRCUML_COND_A: return !c && !z;
		case DRCUML_COND_BE: return c || z;
		case DRCUML_COND_G: return !z && s == v;
		case DRCUML_COND_LE: return z || s != v;
		case DRCUML_COND_L: return s != v;
		case DRCUML_COND_GE: return s == v;
		default: return true;
	}
}

// Bit (condition & 15) set where the condition holds for the flags value.
struct condition_table
{
	uint16_t holds[32];
	condition_table()
	{
		for (unsigned f = 0; f < 32; f++)
		{
			holds[f] = 0;
			for (unsigned k = 0; k < 16; k++)
				if (condition_holds(uint8_t(0x80 | k), uint8_t(f)))
					holds[f] |= uint16_t(1u << k);
		}
	}
};
const condition_table conditions;

/* ----- generation ----- */

void label_fixup(void *parameter, drccodeptr labelcodeptr)
{
	*static_cast<uint64_t *>(parameter) = uint64_t(uintptr_t(labelcodeptr));
}

void *be_alloc(drcuml_state *drcuml, drc_cache *cache, running_device *device, uint32_t, int modes, int addrbits,
               int ignorebits)
{
	drcbe_state *be = static_cast<drcbe_state *>(drc_cache_alloc_far(cache, sizeof(drcbe_state)));
	if (be == nullptr)
		return nullptr;
	std::memset(static_cast<void *>(be), 0, sizeof(*be));
	be->device = device;
	for (int s = 0; s < ADDRESS_SPACES; s++)
		be->space[s] = static_cast<address_space *>(device->space[s]);
	be->drcuml = drcuml;
	be->cache = cache;
	be->hash = drchash_alloc(cache, modes, addrbits, ignorebits);
	be->map = drcmap_alloc(cache);
	be->labels = drclabel_list_alloc(cache);
	if (be->hash == nullptr || be->map == nullptr || be->labels == nullptr)
		return nullptr;
	drchash_set_default_codeptr(be->hash, nullptr);
	return be;
}

void be_free(void *) {}

void be_reset(void *state)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	drchash_reset(be->hash);
	drchash_set_default_codeptr(be->hash, nullptr);
}

void be_generate(void *state, drcuml_block *block, const drcuml_instruction *instlist, uint32_t numinst)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	drchash_block_begin(be->hash, block, instlist, numinst);
	drcmap_block_begin(be->map, block);
	drclabel_block_begin(be->labels, block);

	// Room for the largest record per instruction, plus alignment.
	uint8_t **top = drc_cache_begin_codegen(be->cache, size_t(numinst) * DRCBEC_MAX_RECORD_WORDS * 8 + 8);
	if (top == nullptr)
		drcuml_block_abort(block);
	uint64_t *dst = reinterpret_cast<uint64_t *>((uintptr_t(*top) + 7) & ~uintptr_t(7));

	for (uint32_t i = 0; i < numinst; i++)
	{
		const drcuml_instruction &inst = instlist[i];
		drccodeptr here = reinterpret_cast<drccodeptr>(dst);
		switch (inst.opcode)
		{
			case DRCUML_OP_HANDLE:
				drcuml_handle_set_codeptr(reinterpret_cast<drcuml_codehandle *>(uintptr_t(inst.param[0].value)), here);
				continue;
			case DRCUML_OP_HASH:
				drchash_set_codeptr(be->hash, uint32_t(inst.param[0].value), uint32_t(inst.param[1].value), here);
				continue;
			case DRCUML_OP_LABEL:
				drclabel_set_codeptr(be->labels, uint32_t(inst.param[0].value), here);
				continue;
			case DRCUML_OP_MAPVAR:
				drcmap_set_value(be->map, here, uint32_t(inst.param[0].value), uint32_t(inst.param[1].value));
				continue;
			case DRCUML_OP_COMMENT:
			case DRCUML_OP_NOP:
				continue;
			default:
				break;
		}

		const unsigned np = inst.numparams > 4 ? 4 : inst.numparams;
		unsigned nimm = 0;
		for (unsigned p = 0; p < np; p++)
			if ((inst.param[p].type == DRCUML_PTYPE_IMMEDIATE && inst.param[p].value != 0) ||
			    inst.param[p].type == DRCUML_PTYPE_MAPVAR)
				nimm++;
		if (inst.opcode == DRCUML_OP_JMP)
			nimm = 0;

		uint64_t word = inst.opcode & 0x3ff;
		if (inst.size == 8)
			word |= W_SIZE8;
		if (inst.condition != DRCUML_COND_ALWAYS || inst.flags != 0)
			word |= W_FORM;
		word |= uint64_t(inst.condition) << 16;
		word |= uint64_t(np + nimm) << 32;
		dst[0] = word;

		uint64_t *imm = dst + 1 + np;
		for (unsigned p = 0; p < np; p++)
		{
			const drcuml_parameter &param = inst.param[p];
			uint64_t &slot = dst[1 + p];
			if (inst.opcode == DRCUML_OP_JMP && p == 0)
			{
				slot = uint64_t(uintptr_t(drclabel_get_codeptr(be->labels, uint32_t(param.value), label_fixup, &slot)));
				continue;
			}
			switch (param.type)
			{
				case DRCUML_PTYPE_IMMEDIATE:
				case DRCUML_PTYPE_MAPVAR:
				{
					const uint64_t value = param.type == DRCUML_PTYPE_MAPVAR && inst.opcode != DRCUML_OP_RECOVER
					                           ? drcmap_get_last_value(be->map, uint32_t(param.value))
					                           : param.value;
					if (value == 0 && param.type == DRCUML_PTYPE_IMMEDIATE)
						slot = uint64_t(uintptr_t(shared_zero));
					else
					{
						*imm = value;
						slot = uint64_t(uintptr_t(imm));
						imm++;
					}
					break;
				}
				case DRCUML_PTYPE_INT_REGISTER:
				case DRCUML_PTYPE_FLOAT_REGISTER:
				{
					const unsigned index = unsigned(param.value & 0xff);
					if (index >= DRCUML_REG_COUNT)
						throw emu_fatalerror("Unexpected param->type");
					slot = uint64_t(uintptr_t(param.type == DRCUML_PTYPE_INT_REGISTER ? &be->state.r[index]
					                                                                    : &be->state.f[index]));
					break;
				}
				case DRCUML_PTYPE_MEMORY:
					slot = param.value;
					break;
				default:
					throw emu_fatalerror("Unexpected param->type");
			}
		}
		dst = imm;
	}

	*top = reinterpret_cast<uint8_t *>(dst);
	drc_cache_end_codegen(be->cache);
	drchash_block_end(be->hash, block);
	drclabel_block_end(be->labels, block);
	drcmap_block_end(be->map, block);
}

int be_hash_exists(void *state, uint32_t mode, uint32_t pc)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	return drchash_code_exists(be->hash, mode, pc);
}

void be_get_info(void *, drcbe_info *info)
{
	info->direct_iregs = 0;
	info->direct_fregs = 0;
}

/* ----- execution ----- */

inline uint64_t rd64(const uint64_t *p) { uint64_t v; std::memcpy(&v, p, 8); return v; }
inline uint32_t rd32(const uint64_t *p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline void wr64(uint64_t *p, uint64_t v) { std::memcpy(p, &v, 8); }
inline void wr32(uint64_t *p, uint32_t v) { std::memcpy(p, &v, 4); }
inline float rdf(const uint64_t *p) { float v; std::memcpy(&v, p, 4); return v; }
inline double rdd(const uint64_t *p) { double v; std::memcpy(&v, p, 8); return v; }
inline void wrf(uint64_t *p, float v) { std::memcpy(p, &v, 4); }
inline void wrd(uint64_t *p, double v) { std::memcpy(p, &v, 8); }

const int host_rounding[4] = { FE_TOWARDZERO, FE_TONEAREST, FE_UPWARD, FE_DOWNWARD };

// Nearest with ties to even, independent of the host rounding mode.
double round_even(double x)
{
	const double f = std::floor(x);
	const double diff = x - f;
	if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0))
		return f + 1.0;
	return f;
}

// The conversion of ftoint: NaN and values out of range give the most
// negative integer of the size.
int64_t float_to_int(double x, unsigned rounding, uint8_t fmod, bool qword)
{
	if (rounding == DRCUML_FMOD_DEFAULT)
		rounding = fmod & 3;
	double r;
	switch (rounding)
	{
		case DRCUML_FMOD_TRUNC: r = std::trunc(x); break;
		case DRCUML_FMOD_ROUND: r = round_even(x); break;
		case DRCUML_FMOD_CEIL: r = std::ceil(x); break;
		default: r = std::floor(x); break;
	}
	const double limit = qword ? 9223372036854775808.0 : 2147483648.0;
	if (!(r >= -limit && r < limit))
		return qword ? INT64_MIN : INT32_MIN;
	return int64_t(r);
}

template <typename T> struct width;
template <> struct width<uint32_t> { typedef int32_t S; static constexpr unsigned N = 32; };
template <> struct width<uint64_t> { typedef int64_t S; static constexpr unsigned N = 64; };

template <typename T> inline uint8_t sz_flags(T r)
{
	return uint8_t((r == 0 ? DRCUML_FLAG_Z : 0) | ((r >> (width<T>::N - 1)) ? DRCUML_FLAG_S : 0));
}

// The integer opcodes in one width; true when handled.
template <typename T>
bool integer_op(drcbe_state *be, uint32_t opcode, bool form, uint64_t **p, uint8_t &flags)
{
	typedef typename width<T>::S S;
	constexpr unsigned N = width<T>::N;
	auto in = [&](int i) -> T { return N == 32 ? T(rd32(p[i])) : T(rd64(p[i])); };
	auto out = [&](int i, T v) { if (N == 32) wr32(p[i], uint32_t(v)); else wr64(p[i], uint64_t(v)); };
	auto rotl = [](T v, unsigned n) -> T { n &= N - 1; return n == 0 ? v : T((v << n) | (v >> (N - n))); };
	const T top = T(T(1) << (N - 1));

	switch (opcode)
	{
		case DRCUML_OP_CARRY:
		{
			const unsigned bit = unsigned(in(1)) & (N - 1);
			flags = uint8_t((flags & ~DRCUML_FLAG_C) | ((in(0) >> bit) & 1));
			return true;
		}
		case DRCUML_OP_SET:
			out(0, 1);   // only reached when the condition holds; see the caller
			return true;
		case DRCUML_OP_MOV: out(0, in(1)); return true;
		case DRCUML_OP_SEXT:
		{
			const T v = in(1);
			T r;
			switch (rd32(p[2]) & 3)
			{
				case DRCUML_SIZE_BYTE: r = T(S(int8_t(v))); break;
				case DRCUML_SIZE_WORD: r = T(S(int16_t(v))); break;
				case DRCUML_SIZE_DWORD:
					if (N == 32)
						throw emu_fatalerror("Unexpected opcode!");
					r = T(S(int32_t(v)));
					break;
				default: throw emu_fatalerror("Unexpected opcode!");
			}
			out(0, r);
			if (form) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_ROLAND:
		{
			const T r = T(rotl(in(1), unsigned(in(2))) & in(3));
			out(0, r);
			if (form) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_ROLINS:
		{
			const T mask = in(3);
			const T r = T((rotl(in(1), unsigned(in(2))) & mask) | (in(0) & ~mask));
			out(0, r);
			if (form) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_ADD:
		case DRCUML_OP_ADDC:
		case DRCUML_OP_SUB:
		case DRCUML_OP_SUBB:
		case DRCUML_OP_CMP:
		{
			const bool cmp = opcode == DRCUML_OP_CMP;
			const T a = in(cmp ? 0 : 1), b = in(cmp ? 1 : 2);
			const unsigned c = (opcode == DRCUML_OP_ADDC || opcode == DRCUML_OP_SUBB) ? (flags & DRCUML_FLAG_C) : 0;
			const bool add = opcode == DRCUML_OP_ADD || opcode == DRCUML_OP_ADDC;
			const T r = add ? T(a + b + c) : T(a - b - c);
			if (!cmp) out(0, r);
			if (form || cmp)
			{
				bool carry, over;
				if (add)
				{
					carry = (unsigned __int128)a + b + c > (unsigned __int128)T(~T(0));
					const __int128 exact = (__int128)S(a) + S(b) + c;
					over = exact > (__int128)std::numeric_limits<S>::max() || exact < (__int128)std::numeric_limits<S>::min();
				}
				else
				{
					carry = (unsigned __int128)a < (unsigned __int128)b + c;
					const __int128 exact = (__int128)S(a) - S(b) - c;
					over = exact > (__int128)std::numeric_limits<S>::max() || exact < (__int128)std::numeric_limits<S>::min();
				}
				flags = uint8_t(sz_flags(r) | (carry ? DRCUML_FLAG_C : 0) | (over ? DRCUML_FLAG_V : 0));
			}
			return true;
		}
		case DRCUML_OP_MULU:
		case DRCUML_OP_MULS:
		{
			const T a = in(2), b = in(3);
			T lo, hi;
			bool v, s, z;
			if (opcode == DRCUML_OP_MULU)
			{
				const unsigned __int128 prod = (unsigned __int128)a * b;
				lo = T(prod);
				hi = T(prod >> N);
				v = hi != 0;
				z = prod == 0;
				s = (hi & top) != 0;
			}
			else
			{
				const __int128 prod = (__int128)S(a) * S(b);
				lo = T(prod);
				hi = T((unsigned __int128)prod >> N);
				v = prod != (__int128)S(lo);
				z = prod == 0;
				s = prod < 0;
			}
			out(1, hi);
			out(0, lo);
			if (form)
				flags = uint8_t((z ? DRCUML_FLAG_Z : 0) | (s ? DRCUML_FLAG_S : 0) | (v ? DRCUML_FLAG_V : 0));
			return true;
		}
		case DRCUML_OP_DIVU:
		case DRCUML_OP_DIVS:
		{
			const T a = in(2), b = in(3);
			if (b == 0)
			{
				if (form) flags = DRCUML_FLAG_V;
				return true;
			}
			T q, r;
			bool v = false;
			if (opcode == DRCUML_OP_DIVU)
			{
				q = T(a / b);
				r = T(a % b);
			}
			else if (S(a) == std::numeric_limits<S>::min() && S(b) == -1)
			{
				// The quotient does not fit: the dividend, remainder 0, V.
				q = a;
				r = 0;
				v = true;
			}
			else
			{
				q = T(S(a) / S(b));
				r = T(S(a) % S(b));
			}
			out(1, r);
			out(0, q);
			if (form) flags = uint8_t(sz_flags(q) | (v ? DRCUML_FLAG_V : 0));
			return true;
		}
		case DRCUML_OP_AND:
		case DRCUML_OP_OR:
		case DRCUML_OP_XOR:
		case DRCUML_OP_TEST:
		{
			const bool test = opcode == DRCUML_OP_TEST;
			const T a = in(test ? 0 : 1), b = in(test ? 1 : 2);
			const T r = opcode == DRCUML_OP_OR ? T(a | b) : opcode == DRCUML_OP_XOR ? T(a ^ b) : T(a & b);
			if (!test) out(0, r);
			if (form || test) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_LZCNT:
		{
			const T v = in(1);
			const T r = v == 0 ? T(N) : T(N == 32 ? __builtin_clz(uint32_t(v)) : __builtin_clzll(uint64_t(v)));
			out(0, r);
			if (form) flags = r == 0 ? DRCUML_FLAG_Z : 0;
			return true;
		}
		case DRCUML_OP_BSWAP:
		{
			const T v = in(1);
			const T r = N == 32 ? T(__builtin_bswap32(uint32_t(v))) : T(__builtin_bswap64(uint64_t(v)));
			out(0, r);
			if (form) flags = sz_flags(r);
			return true;
		}
		case DRCUML_OP_SHL:
		case DRCUML_OP_SHR:
		case DRCUML_OP_SAR:
		case DRCUML_OP_ROL:
		case DRCUML_OP_ROR:
		case DRCUML_OP_ROLC:
		case DRCUML_OP_RORC:
		{
			const T v = in(1);
			const unsigned n = unsigned(in(2)) & (N - 1);
			const T cin = T(flags & DRCUML_FLAG_C);
			T r = v;
			unsigned c = 0;
			if (n != 0)
			{
				switch (opcode)
				{
					case DRCUML_OP_SHL: r = T(v << n); c = unsigned(v >> (N - n)) & 1; break;
					case DRCUML_OP_SHR: r = T(v >> n); c = unsigned(v >> (n - 1)) & 1; break;
					case DRCUML_OP_SAR: r = T(S(v) >> n); c = unsigned(v >> (n - 1)) & 1; break;
					case DRCUML_OP_ROL: r = rotl(v, n); c = unsigned(r) & 1; break;
					case DRCUML_OP_ROR: r = rotl(v, N - n); c = unsigned(r >> (N - 1)) & 1; break;
					case DRCUML_OP_ROLC:
						r = T(v << n) | T(cin << (n - 1));
						if (n >= 2) r |= T(v >> (N + 1 - n));
						c = unsigned(v >> (N - n)) & 1;
						break;
					default:
						r = T(v >> n) | T(cin << (N - n));
						if (n >= 2) r |= T(v << (N + 1 - n));
						c = unsigned(v >> (n - 1)) & 1;
						break;
				}
			}
			out(0, r);
			if (form) flags = uint8_t(sz_flags(r) | c);
			return true;
		}
		default:
			return false;
	}
}

// The float opcodes in one precision; true when handled.
template <typename F>
bool float_op(drcbe_state *be, uint32_t opcode, uint64_t **p, uint8_t &flags)
{
	constexpr bool dbl = sizeof(F) == 8;
	auto in = [&](int i) -> F { return dbl ? F(rdd(p[i])) : F(rdf(p[i])); };
	auto out = [&](int i, F v) { if (dbl) wrd(p[i], double(v)); else wrf(p[i], float(v)); };
	switch (opcode)
	{
		case DRCUML_OP_FLOAD:
		{
			F v;
			std::memcpy(&v, reinterpret_cast<uint8_t *>(p[1]) + size_t(rd32(p[2])) * sizeof(F), sizeof(F));
			out(0, v);
			return true;
		}
		case DRCUML_OP_FSTORE:
		{
			const F v = in(2);
			std::memcpy(reinterpret_cast<uint8_t *>(p[0]) + size_t(rd32(p[1])) * sizeof(F), &v, sizeof(F));
			return true;
		}
		case DRCUML_OP_FREAD:
		{
			address_space *space = be->space[rd32(p[2]) & 3];
			if (dbl) wr64(p[0], space->accessors.read_qword(space, rd32(p[1])));
			else wr32(p[0], space->accessors.read_dword(space, rd32(p[1])));
			return true;
		}
		case DRCUML_OP_FWRITE:
		{
			address_space *space = be->space[rd32(p[2]) & 3];
			if (dbl) space->accessors.write_qword(space, rd32(p[0]), rd64(p[1]));
			else space->accessors.write_dword(space, rd32(p[0]), rd32(p[1]));
			return true;
		}
		case DRCUML_OP_FMOV:
			if (dbl) wr64(p[0], rd64(p[1])); else wr32(p[0], rd32(p[1]));
			return true;
		case DRCUML_OP_FTOINT:
		{
			const bool qword = (rd32(p[2]) & 3) == DRCUML_SIZE_QWORD;
			const int64_t r = float_to_int(double(in(1)), rd32(p[3]), be->state.fmod, qword);
			if (qword) wr64(p[0], uint64_t(r)); else wr32(p[0], uint32_t(r));
			return true;
		}
		case DRCUML_OP_FFRINT:
			if ((rd32(p[2]) & 3) == DRCUML_SIZE_QWORD) out(0, F(int64_t(rd64(p[1]))));
			else out(0, F(int32_t(rd32(p[1]))));
			return true;
		case DRCUML_OP_FFRFLT:
			if ((rd32(p[2]) & 3) == DRCUML_SIZE_QWORD) out(0, F(rdd(p[1])));
			else out(0, F(rdf(p[1])));
			return true;
		case DRCUML_OP_FRNDS: out(0, F(float(rdd(p[1])))); return true;
		case DRCUML_OP_FADD: out(0, in(1) + in(2)); return true;
		case DRCUML_OP_FSUB: out(0, in(1) - in(2)); return true;
		case DRCUML_OP_FMUL: out(0, in(1) * in(2)); return true;
		case DRCUML_OP_FDIV: out(0, in(1) / in(2)); return true;
		case DRCUML_OP_FNEG: out(0, -in(1)); return true;
		case DRCUML_OP_FABS: out(0, std::fabs(in(1))); return true;
		case DRCUML_OP_FSQRT: out(0, std::sqrt(in(1))); return true;
		case DRCUML_OP_FRECIP: out(0, F(1) / in(1)); return true;
		case DRCUML_OP_FRSQRT: out(0, F(1) / std::sqrt(in(1))); return true;
		case DRCUML_OP_FCMP:
		{
			const F a = in(0), b = in(1);
			if (std::isnan(a) || std::isnan(b))
				flags = DRCUML_FLAG_U;
			else
				flags = uint8_t((a < b ? DRCUML_FLAG_C : 0) | (a == b ? DRCUML_FLAG_Z : 0));
			return true;
		}
		default:
			return false;
	}
}

// Integer memory access through the device's spaces and host pointers.
template <typename T>
bool memory_op(drcbe_state *be, uint32_t opcode, uint64_t **p)
{
	constexpr bool q = sizeof(T) == 8;
	auto out = [&](int i, uint64_t v) { if (q) wr64(p[i], v); else wr32(p[i], uint32_t(v)); };
	auto in = [&](int i) -> uint64_t { return q ? rd64(p[i]) : rd32(p[i]); };
	switch (opcode)
	{
		case DRCUML_OP_LOAD:
		case DRCUML_OP_LOADS:
		case DRCUML_OP_STORE:
		{
			const bool store = opcode == DRCUML_OP_STORE;
			const uint32_t ss = rd32(p[3]);
			const unsigned size = ss & 3, scale = (ss >> 4) & 3;
			if (size == 3 && !q)
				throw emu_fatalerror("Unexpected opcode!");
			uint8_t *base = reinterpret_cast<uint8_t *>(p[store ? 0 : 1]);
			uint8_t *addr = base + (uint64_t(rd32(p[store ? 1 : 2])) << scale);
			if (store)
			{
				const uint64_t v = in(2);
				std::memcpy(addr, &v, size_t(1) << size);
				return true;
			}
			uint64_t v = 0;
			std::memcpy(&v, addr, size_t(1) << size);
			if (opcode == DRCUML_OP_LOADS && size < 3)
			{
				const unsigned shift = 64 - (8u << size);
				v = uint64_t(int64_t(v << shift) >> shift);
			}
			out(0, v);
			return true;
		}
		case DRCUML_OP_READ:
		case DRCUML_OP_READM:
		{
			const bool m = opcode == DRCUML_OP_READM;
			const uint32_t ss = rd32(p[m ? 3 : 2]);
			address_space *space = be->space[(ss >> 4) & 3];
			const uint32_t addr = rd32(p[1]);
			const space_accessors &a = space->accessors;
			uint64_t v;
			switch (ss & 3)
			{
				case 0:
					if (m) throw emu_fatalerror("Unexpected opcode!");
					v = a.read_byte(space, addr);
					break;
				case 1: v = m ? a.read_word_masked(space, addr, uint16_t(in(2))) : a.read_word(space, addr); break;
				case 2: v = m ? a.read_dword_masked(space, addr, uint32_t(in(2))) : a.read_dword(space, addr); break;
				default:
					if (!q) throw emu_fatalerror("Unexpected opcode!");
					v = m ? a.read_qword_masked(space, addr, in(2)) : a.read_qword(space, addr);
					break;
			}
			out(0, v);
			return true;
		}
		case DRCUML_OP_WRITE:
		case DRCUML_OP_WRITEM:
		{
			const bool m = opcode == DRCUML_OP_WRITEM;
			const uint32_t ss = rd32(p[m ? 3 : 2]);
			address_space *space = be->space[(ss >> 4) & 3];
			const uint32_t addr = rd32(p[0]);
			const uint64_t v = in(1);
			const space_accessors &a = space->accessors;
			switch (ss & 3)
			{
				case 0:
					if (m) throw emu_fatalerror("Unexpected opcode!");
					a.write_byte(space, addr, uint8_t(v));
					break;
				case 1:
					if (m) a.write_word_masked(space, addr, uint16_t(v), uint16_t(in(2)));
					else a.write_word(space, addr, uint16_t(v));
					break;
				case 2:
					if (m) a.write_dword_masked(space, addr, uint32_t(v), uint32_t(in(2)));
					else a.write_dword(space, addr, uint32_t(v));
					break;
				default:
					if (!q) throw emu_fatalerror("Unexpected opcode!");
					if (m) a.write_qword_masked(space, addr, v, in(2));
					else a.write_qword(space, addr, v);
					break;
			}
			return true;
		}
		default:
			return false;
	}
}

// Host rounding set to the UML mode while compiled code runs.
struct rounding_scope
{
	explicit rounding_scope(uint8_t fmod) : saved(std::fegetround()) { std::fesetround(host_rounding[fmod & 3]); }
	~rounding_scope() { std::fesetround(saved); }
	int saved;
};

int be_execute(void *state, drcuml_codehandle *entry)
{
	drcbe_state *be = static_cast<drcbe_state *>(state);
	drcuml_machine_state &ms = be->state;
	uint64_t *pc = static_cast<uint64_t *>(drcuml_handle_codeptr(entry));
	uint64_t *callstack[DRCBEC_CALL_DEPTH];
	unsigned depth = 0;
	uint8_t flags = 0;
	rounding_scope rounding(ms.fmod);

	auto push = [&](uint64_t *ret) {
		if (depth >= DRCBEC_CALL_DEPTH)
			throw emu_fatalerror("call stack overflow");
		callstack[depth++] = ret;
	};

	for (;;)
	{
		const uint64_t word = pc[0];
		uint64_t **p = reinterpret_cast<uint64_t **>(pc + 1);
		uint64_t *next = pc + 1 + ((word >> 32) & 0xff);
		const uint8_t cond = uint8_t(word >> 16);
		if (cond != 0 && !(conditions.holds[flags] & (1u << (cond & 15))))
		{
			if ((word & 0x3ff) == DRCUML_OP_SET)
			{
				if (word & W_SIZE8) wr64(p[0], 0); else wr32(p[0], 0);
			}
			pc = next;
			continue;
		}
		const uint32_t opcode = uint32_t(word & 0x3ff);
		const bool form = word & W_FORM;
		switch (opcode)
		{
			case DRCUML_OP_DEBUG:
				if (be->device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
				{
					std::fesetround(rounding.saved);
					debug_cpu_instruction_hook(be->device, rd32(p[0]));
					std::fesetround(host_rounding[ms.fmod & 3]);
				}
				break;
			case DRCUML_OP_EXIT:
				return int(rd32(p[0]));
			case DRCUML_OP_JMP:
				pc = reinterpret_cast<uint64_t *>(pc[1]);
				continue;
			case DRCUML_OP_CALLH:
				push(next);
				pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(p[0])));
				continue;
			case DRCUML_OP_EXH:
				ms.exp = rd32(p[1]);
				push(next);
				pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(p[0])));
				continue;
			case DRCUML_OP_RET:
				if (depth == 0)
					throw emu_fatalerror("call stack underflow");
				pc = callstack[--depth];
				continue;
			case DRCUML_OP_HASHJMP:
			{
				depth = 0;
				const uint32_t mode = rd32(p[0]), target = rd32(p[1]);
				drccodeptr code = uint32_t(mode) < uint32_t(be->hash->modes) ? drchash_get_codeptr(be->hash, mode, target)
				                                                               : nullptr;
				if (code != nullptr)
				{
					pc = reinterpret_cast<uint64_t *>(code);
					continue;
				}
				ms.exp = target;
				push(next);
				pc = static_cast<uint64_t *>(drcuml_handle_codeptr(reinterpret_cast<drcuml_codehandle *>(p[2])));
				continue;
			}
			case DRCUML_OP_CALLC:
			{
				std::fesetround(rounding.saved);
				reinterpret_cast<void (*)(void *)>(p[0])(p[1]);
				std::fesetround(host_rounding[ms.fmod & 3]);
				break;
			}
			case DRCUML_OP_RECOVER:
				wr32(p[0], depth == 0 ? 0
				                      : drcmap_get_value(be->map, reinterpret_cast<drccodeptr>(callstack[0]),
				                                         uint32_t(rd64(p[1]))));
				break;
			case DRCUML_OP_SETFMOD:
				ms.fmod = uint8_t(rd32(p[0]) & 3);
				std::fesetround(host_rounding[ms.fmod]);
				break;
			case DRCUML_OP_GETFMOD: wr32(p[0], ms.fmod); break;
			case DRCUML_OP_GETEXP: wr32(p[0], ms.exp); break;
			case DRCUML_OP_GETFLGS: wr32(p[0], flags & rd32(p[1])); break;
			case DRCUML_OP_SAVE:
			{
				drcuml_machine_state *dst = reinterpret_cast<drcuml_machine_state *>(p[0]);
				*dst = ms;
				dst->flags = flags;
				break;
			}
			case DRCUML_OP_RESTORE:
			{
				const drcuml_machine_state *src = reinterpret_cast<const drcuml_machine_state *>(p[0]);
				ms = *src;
				ms.fmod &= 3;
				flags = src->flags & DRCUML_FLAGS_ALL;
				std::fesetround(host_rounding[ms.fmod]);
				break;
			}
			default:
				if (opcode >= DRCUML_OP_LOAD && opcode <= DRCUML_OP_WRITEM)
				{
					if (word & W_SIZE8 ? memory_op<uint64_t>(be, opcode, p) : memory_op<uint32_t>(be, opcode, p))
						break;
				}
				else if (opcode >= DRCUML_OP_FLOAD)
				{
					if (word & W_SIZE8 ? float_op<double>(be, opcode, p, flags) : float_op<float>(be, opcode, p, flags))
						break;
				}
				else if (word & W_SIZE8 ? integer_op<uint64_t>(be, opcode, form, p, flags)
				                        : integer_op<uint32_t>(be, opcode, form, p, flags))
					break;
				throw emu_fatalerror(opcode <= DRCUML_OP_MAPVAR ? "Unexpected opcode" : "Unexpected opcode!");
		}
		pc = next;
	}
}

} // namespace

const drcbe_interface drcbe_portable_be_interface = {
	be_alloc, be_free, be_reset, be_execute, be_generate, be_hash_exists, be_get_info,
};

drcuml_machine_state *drcbe_portable_machine_state(drcuml_state *drcuml)
{
	return &static_cast<drcbe_state *>(drcuml->bestate)->state;
}
