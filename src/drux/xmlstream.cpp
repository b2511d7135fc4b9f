// xmlstream.cpp - streaming XML reading for the media catalogues.
#include "xmlstream.h"

#include "emu/fileio.h"
#include "lib/util/pool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

// Creates an expat parser, pushes a file through it block by block, and gives handlers the means
// to collect text and word their errors. Handlers run inside xmlstream_feed, on its stack, and can
// call xmlstream_append as character data arrives in pieces. The caller owns the parser and has to
// free it.
XML_Parser xmlstream_create(void *userdata, XML_StartElementHandler start, XML_EndElementHandler end,
                            XML_CharacterDataHandler data)
{
	XML_Parser parser = XML_ParserCreate(nullptr);
	if (parser == nullptr)
		throw std::bad_alloc();
	XML_SetUserData(parser, userdata);
	XML_SetElementHandler(parser, start, end);
	XML_SetCharacterDataHandler(parser, data);
	return parser;
}

bool xmlstream_feed(voxa_file *file, XML_Parser parser, char *message, size_t size)
{
	message[0] = 0;
	voxa_file_seek(file, 0, SEEK_SET);
	for (bool done = false; !done; )
	{
		char buffer[1024];
		const uint32_t length = voxa_file_read(file, buffer, sizeof(buffer));
		// The last block must be flagged as final so that expat reports an unclosed document. An
		// empty read also ends the loop, even if end of file is not reported.
		done = voxa_file_eof(file) || length == 0;
		if (XML_Parse(parser, buffer, int(length), done) == XML_STATUS_ERROR)
		{
			if (XML_GetErrorCode(parser) != XML_ERROR_ABORTED)
				xmlstream_describe(parser, message, size, "%s\n", XML_ErrorString(XML_GetErrorCode(parser)));
			return false;
		}
	}
	return true;
}

xmlstream_append_result xmlstream_append(object_pool *pool, const char **text, size_t *length, const char *s, int len,
                                         size_t limit)
{
	// The limit leaves out the terminator: with limit 10 and 8 characters held, 2 more fit in an
	// 11-byte block, while 3 are refused.
	if (*length + size_t(len) > limit)
		return XMLSTREAM_TOO_LONG;
	char *grown = static_cast<char *>(pool_realloc(pool, const_cast<char *>(*text), *length + size_t(len) + 1, __FILE__, __LINE__));
	if (grown == nullptr)
		return XMLSTREAM_NO_MEMORY;
	// The old length is the write position, so it is advanced after the copy.
	std::memcpy(grown + *length, s, size_t(len));
	*length += size_t(len);
	grown[*length] = 0;
	*text = grown;
	return XMLSTREAM_APPENDED;
}

void xmlstream_vdescribe(XML_Parser parser, char *buffer, size_t size, const char *format, va_list args)
{
	const int prefix = std::snprintf(buffer, size, "[%lu:%lu]: ", (unsigned long)XML_GetCurrentLineNumber(parser),
	                                 (unsigned long)XML_GetCurrentColumnNumber(parser));
	// snprintf returns the untruncated length. For "[12:5]: " and size 8 that is 8, so the text is
	// skipped; otherwise the remaining size could wrap below zero.
	if (prefix >= 0 && size_t(prefix) < size)
		std::vsnprintf(buffer + prefix, size - size_t(prefix), format, args);
}

void xmlstream_describe(XML_Parser parser, char *buffer, size_t size, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	xmlstream_vdescribe(parser, buffer, size, format, args);
	va_end(args);
}
