"""Prints, as one JSON object, what ezdxf reads of a Gerber-flavoured AAMA file: each
block's name, its entity counts by type and layer and its TEXT values; each INSERT's
block and position; the TEXT values of the model space. Exit 3 when ezdxf is missing,
2 when the file does not read."""
import json
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(3)

try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as e:  # a refusal fails the test with its reason
    print("ERROR", type(e).__name__, e)
    sys.exit(2)

blocks = []
for block in doc.blocks:
    if block.name.startswith("*"):
        continue
    counts = {}
    texts = []
    for e in block:
        key = "%s %s" % (e.dxftype(), e.dxf.layer)
        counts[key] = counts.get(key, 0) + 1
        if e.dxftype() == "TEXT":
            texts.append(e.dxf.text)
    blocks.append({"name": block.name, "counts": counts, "texts": texts})
inserts = []
header = []
for e in doc.modelspace():
    if e.dxftype() == "INSERT":
        inserts.append([e.dxf.name, round(e.dxf.insert.x, 4), round(e.dxf.insert.y, 4)])
    elif e.dxftype() == "TEXT":
        header.append(e.dxf.text)
print(json.dumps({"blocks": blocks, "inserts": inserts, "header": header}))
