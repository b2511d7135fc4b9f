// zipwriter.h - ZIP archives built in the tests with zlib, laid out as the
// format's application note gives them: local headers and data, the central
// directory, the end record with its comment.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

struct zip_member
{
	std::string name;
	std::vector<uint8_t> data;
	int method = 8;   // 0 stored, 8 deflated
	int level = 9;
};

inline void zip_add16(std::vector<uint8_t> &b, uint16_t v)
{
	b.push_back(uint8_t(v));
	b.push_back(uint8_t(v >> 8));
}

inline void zip_add32(std::vector<uint8_t> &b, uint32_t v)
{
	zip_add16(b, uint16_t(v));
	zip_add16(b, uint16_t(v >> 16));
}

// Raw deflate data, as a ZIP member holds it; empty when zlib fails.
inline std::vector<uint8_t> zip_deflate_raw(const std::vector<uint8_t> &data, int level)
{
	z_stream z;
	std::memset(&z, 0, sizeof(z));
	if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
		return {};
	std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 16);
	z.next_in = const_cast<Bytef *>(data.data());
	z.avail_in = uInt(data.size());
	z.next_out = out.data();
	z.avail_out = uInt(out.size());
	const int rc = deflate(&z, Z_FINISH);
	out.resize(z.total_out);
	deflateEnd(&z);
	return rc == Z_STREAM_END ? out : std::vector<uint8_t>();
}

// A prefix (another file's bytes) comes first, the offsets counted from it.
inline std::vector<uint8_t> make_zip(const std::vector<zip_member> &members, const std::string &comment = "",
                                     const std::vector<uint8_t> &prefix = {})
{
	std::vector<uint8_t> out(prefix), cd;
	for (const zip_member &m : members)
	{
		const std::vector<uint8_t> packed = (m.method == 8) ? zip_deflate_raw(m.data, m.level) : m.data;
		const uint32_t crc = uint32_t(crc32(0, m.data.data(), uInt(m.data.size())));
		const uint16_t namelen = uint16_t(m.name.size());
		const uint16_t date = ((2020 - 1980) << 9) | (1 << 5) | 1;
		const uint32_t offset = uint32_t(out.size());
		auto common = [&](std::vector<uint8_t> &b) {
			zip_add16(b, 20);                   // version needed
			zip_add16(b, 0);                    // flags
			zip_add16(b, uint16_t(m.method));
			zip_add16(b, 0);                    // time
			zip_add16(b, date);
			zip_add32(b, crc);
			zip_add32(b, uint32_t(packed.size()));
			zip_add32(b, uint32_t(m.data.size()));
			zip_add16(b, namelen);
			zip_add16(b, 0);                    // extra field
		};
		out.insert(out.end(), { 'P', 'K', 3, 4 });
		common(out);
		out.insert(out.end(), m.name.begin(), m.name.end());
		out.insert(out.end(), packed.begin(), packed.end());

		cd.insert(cd.end(), { 'P', 'K', 1, 2 });
		zip_add16(cd, 20);                      // made by
		common(cd);
		zip_add16(cd, 0);                       // comment
		zip_add16(cd, 0);                       // disk
		zip_add16(cd, 0);                       // internal attributes
		zip_add32(cd, 0);                       // external attributes
		zip_add32(cd, offset);
		cd.insert(cd.end(), m.name.begin(), m.name.end());
	}
	const uint32_t cdoffset = uint32_t(out.size());
	out.insert(out.end(), cd.begin(), cd.end());
	out.insert(out.end(), { 'P', 'K', 5, 6, 0, 0, 0, 0 });
	zip_add16(out, uint16_t(members.size()));
	zip_add16(out, uint16_t(members.size()));
	zip_add32(out, uint32_t(cd.size()));
	zip_add32(out, cdoffset);
	zip_add16(out, uint16_t(comment.size()));
	out.insert(out.end(), comment.begin(), comment.end());
	return out;
}

// A deflated member per (name, text) pair.
inline std::vector<uint8_t> make_zip_of_texts(const std::vector<std::pair<std::string, std::string>> &texts)
{
	std::vector<zip_member> members;
	for (const auto &t : texts)
		members.push_back({ t.first, std::vector<uint8_t>(t.second.begin(), t.second.end()) });
	return make_zip(members);
}

// Overwrites the compressed data of the first member with bytes inflate rejects.
inline void zip_corrupt_first_member(std::vector<uint8_t> &zip)
{
	const size_t packed = zip[18] | (zip[19] << 8) | (zip[20] << 16) | (size_t(zip[21]) << 24);
	const size_t start = 30 + (zip[26] | (zip[27] << 8)) + (zip[28] | (zip[29] << 8));
	for (size_t i = start; i < start + packed && i < zip.size(); i++)
		zip[i] = 0xff;
}

// Writes an archive of deflated texts to path, making its directory.
inline bool write_zip_of_texts(const std::string &path, const std::vector<std::pair<std::string, std::string>> &texts)
{
	std::error_code ec;
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
	const std::vector<uint8_t> zip = make_zip_of_texts(texts);
	FILE *f = std::fopen(path.c_str(), "wb");
	if (f == nullptr)
		return false;
	const bool ok = std::fwrite(zip.data(), 1, zip.size(), f) == zip.size();
	return std::fclose(f) == 0 && ok;
}
