"""Reads an exported DXF with ezdxf and prints what the export test compares:
one line per block entity and per insert. Exit 3 when ezdxf is missing, 2 when the
file does not read."""
import sys

try:
    import ezdxf
    from ezdxf import recover
except ImportError:
    sys.exit(3)

try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as e:  # any refusal is a failed export
    print("ERROR", type(e).__name__, e)
    sys.exit(2)

for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    print("BLOCK", block.name)
    for e in block:
        t = e.dxftype()
        extra = ""
        if t == "POLYLINE":
            extra = " %d %d" % (len(e.vertices), 1 if e.is_closed else 0)
        print("E", t, e.dxf.layer + extra)
for e in doc.modelspace():
    if e.dxftype() == "INSERT":
        print("INSERT %s %.4f %.4f" % (e.dxf.name, e.dxf.insert.x, e.dxf.insert.y))
    else:
        print("M", e.dxftype(), e.dxf.layer)
