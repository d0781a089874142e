# Writes a half piece in R12 with ezdxf for the import program's reader: a BLOCK "P"
# with its name and size texts, a closed half outline on the boundary layer, the
# mirror line, a notch point, and an INSERT of the block in ENTITIES.
import sys

import ezdxf

doc = ezdxf.new("R12")
block = doc.blocks.new(name="P")
block.add_text("PIECE: front", dxfattribs={"layer": "1", "insert": (1, 1), "height": 0.5})
block.add_text("SIZE: M", dxfattribs={"layer": "1", "insert": (1, 2)})
block.add_polyline2d([(5, 0), (0, 0), (0, 10), (5, 10)], close=True, dxfattribs={"layer": "1"})
block.add_line((0, 0), (0, 10), dxfattribs={"layer": "6"})
block.add_point((5, 4), dxfattribs={"layer": "4"})
doc.modelspace().add_blockref("P", (30, 40))
doc.saveas(sys.argv[1])
