// xmlfile.cpp - XML data-node trees.
#include "xmlfile.h"

#include "corefile.h"
#include "workcount.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define XML_READ_CHUNK   4096
#define XML_ESCAPE_SIZE  1024

namespace {

struct xml_parse_info
{
	XML_Parser     parser;
	xml_data_node *rootnode;
	xml_data_node *curnode;
	xml_data_node *lastchild;            // curnode's last child, so appending takes no walk
	uint32_t       flags;
	bool           outofmemory;
	xml_data_node *valuenode;            // node whose value length is cached
	size_t         valuelen;
};

char escape_buffer[XML_ESCAPE_SIZE];

/*-------------------------------------------------
    string helpers
-------------------------------------------------*/

char *copystring(const char *input)
{
	size_t len = strlen(input);
	char *result = static_cast<char *>(malloc(len + 1));
	if (result != nullptr)
		memcpy(result, input, len + 1);
	return result;
}

char *copystring_lower(const char *input)
{
	char *result = copystring(input);
	if (result != nullptr)
		for (char *s = result; *s != 0; s++)
			*s = (char)tolower((unsigned char)*s);
	return result;
}

/*-------------------------------------------------
    node records
-------------------------------------------------*/

void free_attributes(xml_data_node *node)
{
	xml_attribute_node *anode = node->attribute;
	while (anode != nullptr)
	{
		xml_attribute_node *next = anode->next;
		free((void *)anode->name);
		free((void *)anode->value);
		free(anode);
		anode = next;
	}
	node->attribute = nullptr;
}

void free_node_record(xml_data_node *node)
{
	free_attributes(node);
	free((void *)node->name);
	free((void *)node->value);
	free(node);
}

// Frees top and everything below it, leaving its siblings alone. Iterative,
// so that deeply nested input cannot exhaust the stack.
void free_node_recursive(xml_data_node *top)
{
	xml_data_node *node = top;
	for (;;)
	{
		while (node->child != nullptr)
			node = node->child;
		xml_data_node *parent = node->parent;
		xml_data_node *next = node->next;
		bool last = (node == top);
		free_node_record(node);
		if (last)
			return;
		if (next != nullptr)
			node = next;
		else
		{
			node = parent;
			node->child = nullptr;
		}
	}
}

// A new node under parent, linked after last (null: as the first child).
xml_data_node *add_child_after(xml_data_node *parent, xml_data_node *last, const char *name, const char *value)
{
	xml_data_node *node = static_cast<xml_data_node *>(calloc(1, sizeof(*node)));
	if (node == nullptr)
		return nullptr;

	node->parent = parent;
	node->name = copystring_lower(name);
	if (node->name == nullptr)
	{
		free(node);
		return nullptr;
	}
	if (value != nullptr)
	{
		node->value = copystring(value);
		if (node->value == nullptr)
		{
			free((void *)node->name);
			free(node);
			return nullptr;
		}
	}

	work_count(WORK_XML_LINKS);
	if (last != nullptr)
		last->next = node;
	else
		parent->child = node;
	return node;
}

// The last record of a list of children or attributes, or null.
template <typename T>
T *last_in_list(T *first)
{
	if (first == nullptr)
		return nullptr;
	uint64_t steps = 0;
	for ( ; first->next != nullptr; first = first->next)
		steps++;
	work_count(WORK_XML_LINKS, steps);
	return first;
}

xml_data_node *add_child(xml_data_node *parent, const char *name, const char *value)
{
	return add_child_after(parent, last_in_list(parent->child), name, value);
}

// A new attribute of node, linked after last (null: as the first).
xml_attribute_node *add_attribute_after(xml_data_node *node, xml_attribute_node *last, const char *name, const char *value)
{
	xml_attribute_node *anode = static_cast<xml_attribute_node *>(calloc(1, sizeof(*anode)));
	if (anode == nullptr)
		return nullptr;
	anode->name = copystring_lower(name);
	anode->value = copystring(value);
	if (anode->name == nullptr || anode->value == nullptr)
	{
		free((void *)anode->name);
		free((void *)anode->value);
		free(anode);
		return nullptr;
	}

	work_count(WORK_XML_LINKS);
	if (last != nullptr)
		last->next = anode;
	else
		node->attribute = anode;
	return anode;
}

xml_attribute_node *add_attribute(xml_data_node *node, const char *name, const char *value)
{
	return add_attribute_after(node, last_in_list(node->attribute), name, value);
}

/*-------------------------------------------------
    expat handlers
-------------------------------------------------*/

void stop_out_of_memory(xml_parse_info *info)
{
	info->outofmemory = true;
	XML_StopParser(info->parser, XML_FALSE);
}

void XMLCALL xml_element_start(void *data, const XML_Char *name, const XML_Char **attributes)
{
	xml_parse_info *info = static_cast<xml_parse_info *>(data);
	if (info->outofmemory)
		return;

	xml_data_node *newnode = add_child_after(info->curnode, info->lastchild, name, nullptr);
	if (newnode == nullptr)
	{
		stop_out_of_memory(info);
		return;
	}
	newnode->line = (int)XML_GetCurrentLineNumber(info->parser);
	info->lastchild = newnode;

	xml_attribute_node *lastattr = nullptr;
	for (int attr = 0; attributes[attr] != nullptr; attr += 2)
	{
		lastattr = add_attribute_after(newnode, lastattr, attributes[attr], attributes[attr + 1]);
		if (lastattr == nullptr)
		{
			stop_out_of_memory(info);
			return;
		}
	}

	info->curnode = newnode;
	info->lastchild = nullptr;
}

void XMLCALL xml_data(void *data, const XML_Char *s, int len)
{
	xml_parse_info *info = static_cast<xml_parse_info *>(data);
	xml_data_node *node = info->curnode;
	if (info->outofmemory || len <= 0)
		return;

	size_t oldlen = 0;
	if (node->value != nullptr)
		oldlen = (info->valuenode == node) ? info->valuelen : strlen(node->value);

	char *newdata = static_cast<char *>(realloc((void *)node->value, oldlen + (size_t)len + 1));
	if (newdata == nullptr)
	{
		stop_out_of_memory(info);
		return;
	}
	memcpy(newdata + oldlen, s, (size_t)len);
	newdata[oldlen + len] = 0;
	node->value = newdata;
	info->valuenode = node;
	info->valuelen = oldlen + (size_t)len;
}

void XMLCALL xml_element_end(void *data, const XML_Char *name)
{
	(void)name;
	xml_parse_info *info = static_cast<xml_parse_info *>(data);
	xml_data_node *node = info->curnode;
	if (info->outofmemory || node == info->rootnode)
		return;

	if (!(info->flags & XML_PARSE_FLAG_WHITESPACE_SIGNIFICANT) && node->value != nullptr)
	{
		char *value = const_cast<char *>(node->value);
		char *start = value;
		while (*start != 0 && isspace((unsigned char)*start))
			start++;
		char *end = start + strlen(start);
		while (end > start && isspace((unsigned char)end[-1]))
			end--;

		if (end == start)
		{
			free(value);
			node->value = nullptr;
		}
		else
		{
			memmove(value, start, (size_t)(end - start));
			value[end - start] = 0;
		}
	}
	info->valuenode = nullptr;
	info->curnode = node->parent;
	info->lastchild = node;
}

/*-------------------------------------------------
    reader set-up and tear-down
-------------------------------------------------*/

bool expat_setup_parser(xml_parse_info *info, xml_parse_options *opts)
{
	if (opts != nullptr && opts->error != nullptr)
		memset(opts->error, 0, sizeof(*opts->error));

	memset(info, 0, sizeof(*info));
	info->flags = (opts != nullptr) ? opts->flags : 0;

	info->rootnode = xml_file_create();
	if (info->rootnode == nullptr)
		return false;

	static const XML_Memory_Handling_Suite memcallbacks = { malloc, realloc, free };
	info->parser = XML_ParserCreate_MM(nullptr, &memcallbacks, nullptr);
	if (info->parser == nullptr)
	{
		xml_file_free(info->rootnode);
		info->rootnode = nullptr;
		return false;
	}

	XML_SetElementHandler(info->parser, xml_element_start, xml_element_end);
	XML_SetCharacterDataHandler(info->parser, xml_data);
	XML_SetUserData(info->parser, info);
	info->curnode = info->rootnode;

	if (opts != nullptr && opts->init_parser != nullptr)
		opts->init_parser(info->parser);
	return true;
}

// Passes one piece to the parser; on an error fills the caller's record and
// frees everything.
bool expat_parse(xml_parse_info *info, xml_parse_options *opts, const char *data, int length, bool done)
{
	if (XML_Parse(info->parser, data, length, done ? XML_TRUE : XML_FALSE) != XML_STATUS_ERROR)
		return true;

	if (opts != nullptr && opts->error != nullptr)
	{
		XML_Error code = info->outofmemory ? XML_ERROR_NO_MEMORY : XML_GetErrorCode(info->parser);
		opts->error->error_message = XML_ErrorString(code);
		opts->error->error_line = (int)XML_GetCurrentLineNumber(info->parser);
		opts->error->error_column = (int)XML_GetCurrentColumnNumber(info->parser);
	}

	xml_file_free(info->rootnode);
	XML_ParserFree(info->parser);
	return false;
}

xml_data_node *expat_finish(xml_parse_info *info)
{
	XML_ParserFree(info->parser);
	return info->rootnode;
}

/*-------------------------------------------------
    number parsing
-------------------------------------------------*/

// Reads what "%X" or "%d" would: optional blanks and sign, then digits;
// true when at least one digit was read.
bool parse_int(const char *string, int base, int *result)
{
	char *end;
	if (base == 16)
	{
		unsigned long value = strtoul(string, &end, 16);
		if (end == string)
			return false;
		*result = (int)(uint32_t)value;
	}
	else
	{
		long value = strtol(string, &end, 10);
		if (end == string)
			return false;
		*result = (int)value;
	}
	return true;
}

} // anonymous namespace

/*-------------------------------------------------
    trees
-------------------------------------------------*/

xml_data_node *xml_file_create()
{
	return static_cast<xml_data_node *>(calloc(1, sizeof(xml_data_node)));
}

xml_data_node *xml_file_read(corefile *file, xml_parse_options *opts)
{
	xml_parse_info info;
	if (file == nullptr || !expat_setup_parser(&info, opts))
		return nullptr;

	char tempbuf[XML_READ_CHUNK];
	bool done;
	do
	{
		uint32_t bytes = corefile_read(file, tempbuf, sizeof(tempbuf));
		// a read that yields nothing short of the end would never finish
		done = corefile_eof(file) || bytes == 0;
		if (!expat_parse(&info, opts, tempbuf, (int)bytes, done))
			return nullptr;
	} while (!done);

	return expat_finish(&info);
}

xml_data_node *xml_string_read(const char *string, xml_parse_options *opts)
{
	xml_parse_info info;
	if (string == nullptr || !expat_setup_parser(&info, opts))
		return nullptr;

	// one final call, unless the text is too long for the parser's int length
	size_t length = strlen(string);
	do
	{
		int piece = (length > INT_MAX) ? INT_MAX : (int)length;
		length -= (size_t)piece;
		if (!expat_parse(&info, opts, string, piece, length == 0))
			return nullptr;
		string += piece;
	} while (length != 0);

	return expat_finish(&info);
}

void xml_file_write(xml_data_node *node, corefile *file)
{
	if (node == nullptr || node->name != nullptr)
		return;

	corefile_printf(file, "<?xml version=\"1.0\"?>\n");
	corefile_printf(file, "<!-- This file is autogenerated; comments and unknown tags will be stripped -->\n");

	xml_data_node *root = node;
	int indent = 0;
	node = root->child;
	while (node != nullptr)
	{
		corefile_printf(file, "%*s<%s", indent, "", node->name);
		for (xml_attribute_node *anode = node->attribute; anode != nullptr; anode = anode->next)
			corefile_printf(file, " %s=\"%s\"", anode->name, anode->value);

		if (node->value == nullptr && node->child == nullptr)
			corefile_printf(file, " />\n");
		else
		{
			corefile_printf(file, ">\n");
			if (node->value != nullptr)
				corefile_printf(file, "%*s%s\n", indent + 4, "", node->value);
			if (node->child != nullptr)
			{
				node = node->child;
				indent += 4;
				continue;
			}
			corefile_printf(file, "%*s</%s>\n", indent, "", node->name);
		}

		// climb out of finished levels, closing each
		while (node->next == nullptr)
		{
			node = node->parent;
			if (node == root)
				return;
			indent -= 4;
			corefile_printf(file, "%*s</%s>\n", indent, "", node->name);
		}
		node = node->next;
	}
}

void xml_file_free(xml_data_node *node)
{
	if (node == nullptr || node->name != nullptr)
		return;
	free_node_recursive(node);
}

/*-------------------------------------------------
    nodes
-------------------------------------------------*/

xml_data_node *xml_add_child(xml_data_node *node, const char *name, const char *value)
{
	if (node == nullptr || name == nullptr)
		return nullptr;
	return add_child(node, name, value);
}

xml_data_node *xml_get_or_add_child(xml_data_node *node, const char *name, const char *value)
{
	if (node == nullptr || name == nullptr)
		return nullptr;
	xml_data_node *child = xml_find_sibling(node->child, name);
	if (child != nullptr)
		return child;
	return add_child(node, name, value);
}

void xml_delete_node(xml_data_node *node)
{
	if (node == nullptr)
		return;
	if (node->parent != nullptr)
		for (xml_data_node **pnode = &node->parent->child; *pnode != nullptr; pnode = &(*pnode)->next)
			if (*pnode == node)
			{
				*pnode = node->next;
				break;
			}
	node->next = nullptr;
	free_node_recursive(node);
}

int xml_count_children(xml_data_node *node)
{
	int count = 0;
	if (node == nullptr)
		return 0;
	for (xml_data_node *child = node->child; child != nullptr; child = child->next)
		count++;
	return count;
}

xml_data_node *xml_find_sibling(xml_data_node *node, const char *name)
{
	for ( ; node != nullptr; node = node->next)
		if (node->name != nullptr && strcmp(node->name, name) == 0)
			return node;
	return nullptr;
}

xml_data_node *xml_find_matching_sibling(xml_data_node *node, const char *name, const char *attribute, const char *matchval)
{
	for ( ; node != nullptr; node = node->next)
	{
		if (name != nullptr && (node->name == nullptr || strcmp(node->name, name) != 0))
			continue;
		xml_attribute_node *anode = xml_find_attribute(node, attribute);
		if (anode != nullptr && strcmp(anode->value, matchval) == 0)
			return node;
	}
	return nullptr;
}

/*-------------------------------------------------
    attributes
-------------------------------------------------*/

xml_attribute_node *xml_find_attribute(xml_data_node *node, const char *attribute)
{
	if (node == nullptr || attribute == nullptr)
		return nullptr;
	for (xml_attribute_node *anode = node->attribute; anode != nullptr; anode = anode->next)
		if (strcmp(anode->name, attribute) == 0)
			return anode;
	return nullptr;
}

const char *xml_attribute_string(xml_data_node *node, const char *attribute, const char *defvalue)
{
	xml_attribute_node *anode = xml_find_attribute(node, attribute);
	return (anode != nullptr) ? anode->value : defvalue;
}

int xml_attribute_int(xml_data_node *node, const char *attribute, int defvalue)
{
	const char *string = xml_attribute_string(node, attribute, nullptr);
	if (string == nullptr)
		return defvalue;

	int value;
	bool ok;
	if (string[0] == '$')
		ok = parse_int(&string[1], 16, &value);
	else if (string[0] == '0' && string[1] == 'x')
		ok = parse_int(&string[2], 16, &value);
	else if (string[0] == '#')
		ok = parse_int(&string[1], 10, &value);
	else
		ok = parse_int(string, 10, &value);
	return ok ? value : defvalue;
}

int xml_attribute_int_format(xml_data_node *node, const char *attribute)
{
	const char *string = xml_attribute_string(node, attribute, nullptr);
	if (string == nullptr)
		return XML_INT_FORMAT_DECIMAL;
	if (string[0] == '$')
		return XML_INT_FORMAT_HEX_DOLLAR;
	if (string[0] == '0' && string[1] == 'x')
		return XML_INT_FORMAT_HEX_C;
	if (string[0] == '#')
		return XML_INT_FORMAT_DECIMAL_POUND;
	return XML_INT_FORMAT_DECIMAL;
}

float xml_attribute_float(xml_data_node *node, const char *attribute, float defvalue)
{
	const char *string = xml_attribute_string(node, attribute, nullptr);
	if (string == nullptr)
		return defvalue;
	char *end;
	float value = strtof(string, &end);
	return (end != string) ? value : defvalue;
}

xml_attribute_node *xml_set_attribute(xml_data_node *node, const char *name, const char *value)
{
	if (node == nullptr || name == nullptr || value == nullptr)
		return nullptr;

	xml_attribute_node *anode = xml_find_attribute(node, name);
	if (anode == nullptr)
		return add_attribute(node, name, value);

	// copy first, so that running out of memory leaves the old value
	char *newvalue = copystring(value);
	if (newvalue == nullptr)
		return nullptr;
	free((void *)anode->value);
	anode->value = newvalue;
	return anode;
}

xml_attribute_node *xml_set_attribute_int(xml_data_node *node, const char *name, int value)
{
	char buffer[32];
	snprintf(buffer, sizeof(buffer), "%d", value);
	return xml_set_attribute(node, name, buffer);
}

xml_attribute_node *xml_set_attribute_float(xml_data_node *node, const char *name, float value)
{
	// "%f" of a float can reach about 50 characters
	char buffer[64];
	snprintf(buffer, sizeof(buffer), "%f", (double)value);
	return xml_set_attribute(node, name, buffer);
}

/*-------------------------------------------------
    text
-------------------------------------------------*/

const char *xml_escape_string(const char *string)
{
	char *d = escape_buffer;
	char *limit = escape_buffer + sizeof(escape_buffer) - 1;   // room for the terminator

	if (string != nullptr)
		for ( ; *string != 0; string++)
		{
			const char *entity;
			switch (*string)
			{
				case '\"': entity = "&quot;"; break;
				case '&':  entity = "&amp;";  break;
				case '<':  entity = "&lt;";   break;
				case '>':  entity = "&gt;";   break;
				default:   entity = nullptr;  break;
			}

			if (entity != nullptr)
			{
				size_t len = strlen(entity);
				if ((size_t)(limit - d) < len)
					break;
				memcpy(d, entity, len);
				d += len;
			}
			else
			{
				// keep a UTF-8 sequence whole
				size_t len = 1;
				if ((*string & 0xc0) == 0xc0)
					while ((string[len] & 0xc0) == 0x80)
						len++;
				if ((size_t)(limit - d) < len)
					break;
				memcpy(d, string, len);
				d += len;
				string += len - 1;
			}
		}

	*d = 0;
	return escape_buffer;
}
