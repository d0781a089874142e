# Writes an AAMA piece file in R12 with ezdxf for the import program's end-to-end
# test: two blocks (a front and a back) in the sample size M, each with its name and
# size texts, a closed outline on the boundary layer and grade-rule numbers at its
# corners, and an INSERT of each block in ENTITIES. The ".rul" beside it is the test's.
import sys

import ezdxf

doc = ezdxf.new("R12")
front = doc.blocks.new(name="F")
front.add_text("PIECE: Front", dxfattribs={"layer": "1", "insert": (3, 26), "height": 1.5})
front.add_text("SIZE: M", dxfattribs={"layer": "1", "insert": (3, 24), "height": 1})
front.add_polyline2d([(0, 0), (20, 0), (20, 30), (0, 30)], close=True, dxfattribs={"layer": "1"})
front.add_text("#1", dxfattribs={"layer": "1", "insert": (20, 0), "height": 0.5})
front.add_text("#2", dxfattribs={"layer": "1", "insert": (20, 30), "height": 0.5})
back = doc.blocks.new(name="B")
back.add_text("PIECE: Back", dxfattribs={"layer": "1", "insert": (3, 26), "height": 1.5})
back.add_text("SIZE: M", dxfattribs={"layer": "1", "insert": (3, 24), "height": 1})
back.add_polyline2d([(0, 0), (25, 0), (25, 30), (12, 34), (0, 30)], close=True, dxfattribs={"layer": "1"})
back.add_text("#2", dxfattribs={"layer": "1", "insert": (25, 30), "height": 0.5})
doc.modelspace().add_blockref("F", (0, 0))
doc.modelspace().add_blockref("B", (30, 0))
doc.saveas(sys.argv[1])
