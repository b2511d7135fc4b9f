#!/usr/bin/env python3
"""Writes src/emu/uifont.h, the built-in user-interface font, from the glyph
pictures below.

Every glyph is 11 rows high: rows 2-8 hold capitals and digits (row 8 sits
on the baseline), rows 4-8 the x-height, rows 9-10 descenders and rows 0-1
the accents of capitals. A picture gives only the rows that carry ink,
"rN" first; '#' is ink, '.' is blank. Each glyph's advance is its picture's
width plus one blank column. Accented letters are put together from a base
letter and a mark. Run from the repository root: python3 tools/uifont.py
"""

HEIGHT = 11

# code: (ink width, {row: pattern})
glyphs = {}


def glyph(code, art, width=None):
    rows = {}
    for part in art.split():
        row, pattern = part.split(':')
        rows[int(row)] = pattern
    if width is None:
        width = len(next(iter(rows.values())))
    for row, pattern in rows.items():
        assert len(pattern) == width, (chr(code), row, pattern)
        assert 0 <= row < HEIGHT
    glyphs[code] = (width, rows)


def rows7(code, *lines, top=2):
    """A glyph of consecutive rows starting at top."""
    glyph(code, ' '.join('%d:%s' % (top + i, line) for i, line in enumerate(lines)))


def blank(code, width):
    glyph(code, '', width)


def mirror(code, source):
    width, rows = glyphs[source]
    glyphs[code] = (width, {r: p[::-1] for r, p in rows.items()})


# ----- ASCII -----

blank(32, 3)
rows7(ord('!'), '#', '#', '#', '#', '#', '.', '#')
rows7(ord('"'), '#.#', '#.#')
rows7(ord('#'), '.#.#.', '.#.#.', '#####', '.#.#.', '#####', '.#.#.', '.#.#.')
rows7(ord('$'), '..#..', '.####', '#.#..', '.###.', '..#.#', '####.', '..#..', top=1)
rows7(ord('%'), '##...', '##..#', '...#.', '..#..', '.#...', '#..##', '...##')
rows7(ord('&'), '.##..', '#..#.', '#.#..', '.#...', '#.#.#', '#..#.', '.##.#')
rows7(ord("'"), '#', '#')
rows7(ord('('), '..#', '.#.', '#..', '#..', '#..', '.#.', '..#')
mirror(ord(')'), ord('('))
rows7(ord('*'), '..#..', '#.#.#', '.###.', '#.#.#', '..#..', top=3)
rows7(ord('+'), '..#..', '..#..', '#####', '..#..', '..#..', top=3)
rows7(ord(','), '.#', '.#', '#.', top=7)
rows7(ord('-'), '####', top=5)
rows7(ord('.'), '#', top=8)
rows7(ord('/'), '....#', '...#.', '...#.', '..#..', '.#...', '.#...', '#....')
rows7(ord('0'), '.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.')
rows7(ord('1'), '..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.')
rows7(ord('2'), '.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####')
rows7(ord('3'), '#####', '...#.', '..#..', '...#.', '....#', '#...#', '.###.')
rows7(ord('4'), '...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.')
rows7(ord('5'), '#####', '#....', '####.', '....#', '....#', '#...#', '.###.')
rows7(ord('6'), '..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.')
rows7(ord('7'), '#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...')
rows7(ord('8'), '.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.')
rows7(ord('9'), '.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..')
rows7(ord(':'), '#', '.', '.', '#', top=5)
rows7(ord(';'), '.#', '..', '..', '.#', '#.', top=5)
rows7(ord('<'), '...#', '..#.', '.#..', '#...', '.#..', '..#.', '...#')
rows7(ord('='), '####', '....', '####', top=4)
mirror(ord('>'), ord('<'))
rows7(ord('?'), '.###.', '#...#', '....#', '...#.', '..#..', '.....', '..#..')
rows7(ord('@'), '.###.', '#...#', '#.###', '#.#.#', '#.###', '#....', '.###.')

rows7(ord('A'), '.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#')
rows7(ord('B'), '####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.')
rows7(ord('C'), '.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.')
rows7(ord('D'), '###..', '#..#.', '#...#', '#...#', '#...#', '#..#.', '###..')
rows7(ord('E'), '#####', '#....', '#....', '####.', '#....', '#....', '#####')
rows7(ord('F'), '#####', '#....', '#....', '####.', '#....', '#....', '#....')
rows7(ord('G'), '.###.', '#...#', '#....', '#.###', '#...#', '#...#', '.####')
rows7(ord('H'), '#...#', '#...#', '#...#', '#####', '#...#', '#...#', '#...#')
rows7(ord('I'), '###', '.#.', '.#.', '.#.', '.#.', '.#.', '###')
rows7(ord('J'), '..###', '...#.', '...#.', '...#.', '...#.', '#..#.', '.##..')
rows7(ord('K'), '#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#')
rows7(ord('L'), '#....', '#....', '#....', '#....', '#....', '#....', '#####')
rows7(ord('M'), '#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#')
rows7(ord('N'), '#...#', '#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#')
rows7(ord('O'), '.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.')
rows7(ord('P'), '####.', '#...#', '#...#', '####.', '#....', '#....', '#....')
rows7(ord('Q'), '.###.', '#...#', '#...#', '#...#', '#.#.#', '#..#.', '.##.#')
rows7(ord('R'), '####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#')
rows7(ord('S'), '.####', '#....', '#....', '.###.', '....#', '....#', '####.')
rows7(ord('T'), '#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..')
rows7(ord('U'), '#...#', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.')
rows7(ord('V'), '#...#', '#...#', '#...#', '#...#', '#...#', '.#.#.', '..#..')
rows7(ord('W'), '#...#', '#...#', '#...#', '#.#.#', '#.#.#', '#.#.#', '.#.#.')
rows7(ord('X'), '#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#')
rows7(ord('Y'), '#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..')
rows7(ord('Z'), '#####', '....#', '...#.', '..#..', '.#...', '#....', '#####')
rows7(ord('['), '###', '#..', '#..', '#..', '#..', '#..', '###')
mirror(ord('\\'), ord('/'))
mirror(ord(']'), ord('['))
rows7(ord('^'), '..#..', '.#.#.', '#...#')
rows7(ord('_'), '#####', top=9)
rows7(ord('`'), '#.', '.#')

rows7(ord('a'), '.##.', '...#', '.###', '#..#', '.###', top=4)
rows7(ord('b'), '#...', '#...', '###.', '#..#', '#..#', '#..#', '###.')
rows7(ord('c'), '.###', '#...', '#...', '#...', '.###', top=4)
rows7(ord('d'), '...#', '...#', '.###', '#..#', '#..#', '#..#', '.###')
rows7(ord('e'), '.##.', '#..#', '####', '#...', '.###', top=4)
rows7(ord('f'), '.##', '#..', '###', '#..', '#..', '#..', '#..')
rows7(ord('g'), '.###', '#..#', '#..#', '#..#', '.###', '...#', '.##.', top=4)
rows7(ord('h'), '#...', '#...', '###.', '#..#', '#..#', '#..#', '#..#')
rows7(ord('i'), '#', '.', '#', '#', '#', '#', '#')
rows7(ord('j'), '..#', '...', '..#', '..#', '..#', '..#', '..#', '..#', '##.')
rows7(ord('k'), '#...', '#...', '#..#', '#.#.', '##..', '#.#.', '#..#')
rows7(ord('l'), '##', '.#', '.#', '.#', '.#', '.#', '.#')
rows7(ord('m'), '##.#.', '#.#.#', '#.#.#', '#.#.#', '#.#.#', top=4)
rows7(ord('n'), '###.', '#..#', '#..#', '#..#', '#..#', top=4)
rows7(ord('o'), '.##.', '#..#', '#..#', '#..#', '.##.', top=4)
rows7(ord('p'), '###.', '#..#', '#..#', '#..#', '###.', '#...', '#...', top=4)
rows7(ord('q'), '.###', '#..#', '#..#', '#..#', '.###', '...#', '...#', top=4)
rows7(ord('r'), '#.##', '##..', '#...', '#...', '#...', top=4)
rows7(ord('s'), '.###', '#...', '.##.', '...#', '###.', top=4)
rows7(ord('t'), '.#.', '###', '.#.', '.#.', '.#.', '..#', top=3)
rows7(ord('u'), '#..#', '#..#', '#..#', '#..#', '.###', top=4)
rows7(ord('v'), '#...#', '#...#', '.#.#.', '.#.#.', '..#..', top=4)
rows7(ord('w'), '#...#', '#...#', '#.#.#', '#.#.#', '.#.#.', top=4)
rows7(ord('x'), '#..#', '#..#', '.##.', '#..#', '#..#', top=4)
rows7(ord('y'), '#..#', '#..#', '#..#', '#..#', '.###', '...#', '.##.', top=4)
rows7(ord('z'), '####', '...#', '.##.', '#...', '####', top=4)
rows7(ord('{'), '..#', '.#.', '.#.', '#..', '.#.', '.#.', '..#')
rows7(ord('|'), '#', '#', '#', '#', '#', '#', '#')
mirror(ord('}'), ord('{'))
rows7(ord('~'), '.#...', '#.#.#', '...#.', top=4)

# ----- Latin-1 -----

blank(160, 3)
rows7(161, '#', '.', '#', '#', '#', '#', '#', top=4)
rows7(162, '..#.', '.###', '#.#.', '#.#.', '#.#.', '.###', '..#.', top=3)
rows7(163, '..##.', '.#..#', '.#...', '###..', '.#...', '.#..#', '#.##.')
rows7(164, '#...#', '.###.', '.#.#.', '.###.', '#...#', top=3)
rows7(165, '#...#', '.#.#.', '..#..', '#####', '..#..', '#####', '..#..')
rows7(166, '#', '#', '#', '.', '#', '#', '#')
rows7(167, '.###', '#...', '.##.', '#..#', '.##.', '...#', '###.')
rows7(168, '#.#')
rows7(169, '.###.', '#...#', '#.###', '##..#', '#.###', '#...#', '.###.')
rows7(170, '.##', '#.#', '.##', '...', '###')
rows7(171, '..#.#', '.#.#.', '#.#..', '.#.#.', '..#.#', top=4)
rows7(172, '####', '...#', top=5)
rows7(173, '###', top=5)
rows7(174, '.###.', '#...#', '###.#', '###.#', '##.##', '#...#', '.###.')
rows7(175, '####', top=1)
rows7(176, '.#.', '#.#', '.#.')
rows7(177, '..#..', '..#..', '#####', '..#..', '..#..', '.....', '#####', top=2)
rows7(178, '##.', '..#', '.#.', '#..', '###')
rows7(179, '###', '..#', '.##', '..#', '###')
rows7(180, '.#', '#.')
rows7(181, '#..#', '#..#', '#..#', '#..#', '##.#', '#...', '#...', top=4)
rows7(182, '.####', '###.#', '###.#', '.##.#', '..#.#', '..#.#', '..#.#')
rows7(183, '#', top=5)
rows7(184, '.#', '#.', top=9)
rows7(185, '.#.', '##.', '.#.', '.#.', '###')
rows7(186, '.#.', '#.#', '.#.', '...', '###')
mirror(187, 171)
rows7(188, '#...#', '#..#.', '#.#..', '.#...', '#..#.', '..##.', '.####', '...#.', top=2)
rows7(189, '#...#', '#..#.', '#.#..', '.#.##', '#...#', '...#.', '..#..', '..###', top=2)
rows7(190, '##..#', '.##..', '##.#.', '..#..', '.#.#.', '#.##.', '.####', '...#.', top=1)
rows7(191, '..#..', '.....', '..#..', '.#...', '#....', '#...#', '.###.', top=4)

# marks over capitals (rows 0-1) and small letters (rows 2-3), centred
marks = {
    'grave': ['#.', '.#'],
    'acute': ['.#', '#.'],
    'circumflex': ['.#.', '#.#'],
    'tilde': ['.#.#', '#.#.'],
    'diaeresis': ['#.#', '...'],
    'cedilla': ['.#', '#.'],
}


def accented(code, base, mark):
    width, rows = glyphs[ord(base)]
    rows = dict(rows)
    pattern = marks[mark]
    mwidth = len(pattern[0])
    width = max(width, mwidth)
    rows = {r: p.ljust(width, '.') for r, p in rows.items()}
    offset = (width - mwidth) // 2
    if mark == 'cedilla':
        top = 9
    elif base.isupper():
        top = 0
    else:
        top = 2
    for i, line in enumerate(pattern):
        old = rows.get(top + i, '.' * width)
        new = old[:offset] + ''.join('#' if a == '#' or b == '#' else '.'
                                     for a, b in zip(old[offset:offset + mwidth], line)) + old[offset + mwidth:]
        rows[top + i] = new
    glyphs[code] = (width, rows)


for code, base, mark in [
        (192, 'A', 'grave'), (193, 'A', 'acute'), (194, 'A', 'circumflex'), (195, 'A', 'tilde'),
        (196, 'A', 'diaeresis'), (199, 'C', 'cedilla'),
        (200, 'E', 'grave'), (201, 'E', 'acute'), (202, 'E', 'circumflex'), (203, 'E', 'diaeresis'),
        (204, 'I', 'grave'), (205, 'I', 'acute'), (206, 'I', 'circumflex'), (207, 'I', 'diaeresis'),
        (209, 'N', 'tilde'),
        (210, 'O', 'grave'), (211, 'O', 'acute'), (212, 'O', 'circumflex'), (213, 'O', 'tilde'),
        (214, 'O', 'diaeresis'),
        (217, 'U', 'grave'), (218, 'U', 'acute'), (219, 'U', 'circumflex'), (220, 'U', 'diaeresis'),
        (221, 'Y', 'acute'),
        (224, 'a', 'grave'), (225, 'a', 'acute'), (226, 'a', 'circumflex'), (227, 'a', 'tilde'),
        (228, 'a', 'diaeresis'), (231, 'c', 'cedilla'),
        (232, 'e', 'grave'), (233, 'e', 'acute'), (234, 'e', 'circumflex'), (235, 'e', 'diaeresis'),
        (241, 'n', 'tilde'),
        (242, 'o', 'grave'), (243, 'o', 'acute'), (244, 'o', 'circumflex'), (245, 'o', 'tilde'),
        (246, 'o', 'diaeresis'),
        (249, 'u', 'grave'), (250, 'u', 'acute'), (251, 'u', 'circumflex'), (252, 'u', 'diaeresis'),
        (253, 'y', 'acute'), (255, 'y', 'diaeresis')]:
    accented(code, base, mark)

rows7(197, '..#..', '.#.#.', '..#..', '.#.#.', '#...#', '#####', '#...#', '#...#', '#...#', top=0)
rows7(198, '.####', '#.#..', '#.#..', '#####', '#.#..', '#.#..', '#.###')
rows7(208, '####.', '.#..#', '.#..#', '###.#', '.#..#', '.#..#', '####.')
rows7(215, '#...#', '.#.#.', '..#..', '.#.#.', '#...#', top=3)
rows7(216, '.###.', '#..##', '#.#.#', '#.#.#', '#.#.#', '##..#', '.###.')
rows7(222, '#....', '####.', '#...#', '#...#', '####.', '#....', '#....')
rows7(223, '.##.', '#..#', '#..#', '#.#.', '#..#', '#..#', '#.#.')
rows7(229, '..#.', '.#.#', '..#.', '.##.', '...#', '.###', '#..#', '.###', top=1)
rows7(230, '##.#.', '..#.#', '.####', '#.#..', '.#.##', top=4)
rows7(236, '#..', '.#.', '...', '.#.', '.#.', '.#.', '.#.', '.#.', top=1)
rows7(237, '..#', '.#.', '...', '.#.', '.#.', '.#.', '.#.', '.#.', top=1)
rows7(238, '.#.', '#.#', '...', '.#.', '.#.', '.#.', '.#.', '.#.', top=1)
rows7(239, '#.#', '...', '...', '.#.', '.#.', '.#.', '.#.', '.#.', top=1)
rows7(240, '#.#.', '.#..', '#.#.', '.###', '#..#', '#..#', '.##.')
rows7(247, '..#..', '.....', '#####', '.....', '..#..', top=3)
rows7(248, '.###', '#.##', '#.##', '##.#', '###.', top=4)
rows7(254, '#...', '#...', '###.', '#..#', '#..#', '#..#', '###.', '#...', '#...')


def main():
    codes = sorted(glyphs)
    assert codes == list(range(32, 127)) + list(range(160, 256)), 'missing or extra glyphs'
    out = []
    out.append('// uifont.h - the built-in user-interface font: 11 rows per glyph, bit 7 the')
    out.append('// leftmost pixel, the advance including one blank column. Written by')
    out.append('// tools/uifont.py from its glyph pictures; edit those, not this file.')
    out.append('#pragma once')
    out.append('')
    out.append('#include <cstdint>')
    out.append('')
    out.append('#define UIFONT_HEIGHT 11')
    out.append('#define UIFONT_YOFFS  (-2)')
    out.append('')
    out.append('struct uifont_glyph')
    out.append('{')
    out.append('\tuint8_t code;')
    out.append('\tuint8_t width;')
    out.append('\tuint8_t rows[UIFONT_HEIGHT];')
    out.append('};')
    out.append('')
    out.append('// clang-format off')
    out.append('static constexpr uifont_glyph uifont_glyphs[] = {')
    for code in codes:
        width, rows = glyphs[code]
        values = []
        for r in range(HEIGHT):
            pattern = rows.get(r, '.' * width)
            value = 0
            for x, c in enumerate(pattern):
                if c == '#':
                    value |= 0x80 >> x
            values.append('0x%02x' % value)
        label = chr(code) if 32 < code < 127 else '%d' % code
        if label == '\\':
            label = 'backslash'
        out.append('\t{ %3d, %d, { %s } },   // %s' % (code, width + 1, ', '.join(values), label))
    out.append('};')
    out.append('// clang-format on')
    with open('src/emu/uifont.h', 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
