#!/usr/bin/env python3
"""Writes economy_tables.tsv from the economy document's tables.

Run by hand when a table is re-derived:
    make_tables.py DOCUMENT > economy_tables.tsv
One tab-separated row per table row; lists are comma-joined, "-" is empty.
"""
import re
import sys


def section(text, title):
    """The text under the heading that ends with the title, to the next heading."""
    a = re.search(r'\n# [^\n]*: ' + re.escape(title) + r'\n', text).start()
    b = text.find('\n# ', a + 1)
    return text[a:] if b < 0 else text[a:b]


def tables(block):
    """Every markdown table of the block as (header, rows)."""
    found = []
    lines = block.splitlines()
    i = 0
    while i < len(lines):
        if lines[i].startswith('|') and i + 1 < len(lines) and set(lines[i + 1]) <= set('|-: '):
            header = [c.strip() for c in lines[i].strip('|').split('|')]
            rows = []
            i += 2
            while i < len(lines) and lines[i].startswith('|'):
                rows.append([c.strip() for c in lines[i].strip('|').split('|')])
                i += 1
            found.append((header, rows))
        else:
            i += 1
    return found


def unquote(cell):
    m = re.search(r'"([^"]*)"', cell)
    return m.group(1) if m else cell


def number_list(cell):
    cell = cell.strip()
    if cell in ('–', '-', ''):
        return '-'
    return ','.join(str(int(x)) for x in re.split(r'\s*,\s*', cell))


def pair(cell):
    a, b = re.match(r'\((\d+),\s*(\d+)\)', cell).groups()
    return f'{a},{b}'


def needs(cell):
    cell = cell.strip()
    return '-' if cell in ('–', '-') else ','.join(x.strip() for x in cell.split(','))


def main():
    text = open(sys.argv[1], encoding='utf-8').read()
    out = []
    purse = section(text, 'Purses and price tables')
    by_head = {tuple(h): r for h, r in tables(purse)}

    for row in by_head[('Item', 'Name shown')]:
        item = row[0].split('`')[1]
        names = re.findall(r'"([^"]*)"', row[1].split('(')[0])
        out.append(['name', item, ','.join(names)])

    for row in by_head[('#', 'Name', 'Amber', 'Fish', 'Needs', 'Required items', 'Alternatives',
                        'Places', 'Armour', 'Ram')]:
        out.append(['ship', row[0], unquote(row[1]), row[2], row[3], needs(row[4]),
                    number_list(row[5]), number_list(row[6]), row[7], pair(row[8]), pair(row[9])])

    for row in by_head[('Type', 'Name', 'Amber')]:
        out.append(['building', row[0], unquote(row[1]), row[2]])

    for row in by_head[('Item', 'Name', 'Amber', 'Fish')]:
        out.append(['item', row[0], unquote(row[1]), row[2], row[3]])

    m = re.search(r'armour level 1: (\d+), level 2: (\d+); ram level 1: (\d+), level 2: (\d+)', purse)
    out.append(['fitting', 'armour', m.group(1), m.group(2)])
    out.append(['fitting', 'ram', m.group(3), m.group(4)])

    kind_names = ['Weapons', 'Ram', 'Armour', 'Speed', 'Arms', 'Rate', 'Reach', 'Special',
                  'ArmourKind', 'RamKind']
    upgrade_tables = [(h, r) for h, r in tables(purse)
                      if tuple(h) == ('Kind', 'index 0', 'index 1', 'index 2 and above')]
    for label, (_, rows) in zip(['price', 'ticks'], upgrade_tables):
        for row in rows:
            kinds = [int(k) for k in re.findall(r'(\d+) `', row[0])]
            cells = []
            for c in row[1:]:
                if c == 'same':
                    cells.append(cells[0])
                else:
                    a, b = re.match(r'(\d+) / (\d+)', c).groups()
                    cells.append(f'{a},{b}')
            for k in kinds:
                assert kind_names[k] in row[0] or len(kinds) > 1
                out.append([label, str(k)] + cells)

    stock = section(text, 'Settlement stock and arming checks')
    for row in dict((tuple(h), r) for h, r in tables(stock))[('Fort', 'Wanted items', 'Spare items')]:
        out.append(['fort', row[0].split()[0], number_list(row[1]), number_list(row[2])])

    for line in out:
        print('\t'.join(line))


if __name__ == '__main__':
    main()
