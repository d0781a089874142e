"""Reads a marker DXF export with ezdxf: the audit's error count, then per block its
entities as "<type> <layer>" counts, then the inserts and the model space texts.
Exit 2 when the file does not read."""
import sys
from collections import Counter

import ezdxf

try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as e:  # any refusal is a failed export
    print("ERROR", type(e).__name__, e)
    sys.exit(2)

print("AUDIT", len(doc.audit().errors))
for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    counts = Counter("%s %s" % (e.dxftype(), e.dxf.layer) for e in block)
    print("BLOCK", block.name, " ".join("%s=%d" % (k, counts[k]) for k in sorted(counts)))
for e in doc.modelspace():
    if e.dxftype() == "INSERT":
        print("INSERT", e.dxf.name)
    elif e.dxftype() == "TEXT":
        print("TEXT", e.dxf.text)
