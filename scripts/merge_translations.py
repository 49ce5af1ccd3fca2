# git merge driver for the translation file: the union of both sides' entries, sorted by source text.
# Enable once per clone: git config merge.tsunion.driver "python3 scripts/merge_translations.py %O %A %B"
import re, sys
def pairs(p):
    s = open(p, encoding='utf-8').read()
    if '<name>Nookly</name>' not in s: return {}
    body = s[s.index('<name>Nookly</name>'):]
    out, src = {}, None
    for a, num, tr in re.findall(r'<source>(.*?)</source>|(<translation>\s*<numerusform>.*?</translation>)|<translation>(.*?)</translation>', body, re.S):
        if a: src = a; continue
        if src is None: continue
        out[src] = ('num', num) if num else ('tr', tr); src = None
    return out
O, A, B = (pairs(x) for x in sys.argv[1:4])
res = dict(A)
for k, v in B.items():
    if k not in A or (A[k] == O.get(k) and v != O.get(k)):
        res[k] = v
for k in list(res):
    if k in O and (k not in A or k not in B) and res[k] == O[k]:
        del res[k]  # deleted on one side, unchanged on the other
out = ['<?xml version="1.0" encoding="utf-8"?>', '<!DOCTYPE TS>', '<TS version="2.1" language="en" sourcelanguage="zh_CN">', '<context>', '    <name>Nookly</name>']
for k in sorted(res):
    kind, v = res[k]
    if kind == 'num':
        forms = re.findall(r'<numerusform>(.*?)</numerusform>', v, re.S)
        out += ['    <message numerus="yes">', f'        <source>{k}</source>', '        <translation>'] + [f'            <numerusform>{f}</numerusform>' for f in forms] + ['        </translation>', '    </message>']
    else:
        out += ['    <message>', f'        <source>{k}</source>', f'        <translation>{v}</translation>', '    </message>']
out += ['</context>', '</TS>', '']
open(sys.argv[2], 'w', encoding='utf-8').write('\n'.join(out))
