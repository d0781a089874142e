"""Writes plain drawings with ezdxf for the DXF import test.

usage: ezdxf_plain.py <folder>
Writes plain_mm.dxf and plain_inch.dxf (the same drawing; the inch file says so in
a UNITS annotation) as R12 files: two lines, an arc, a circle, a closed polyline, a
text and two INSERTs of a block holding a line and a circle.
"""
import sys

import ezdxf


def drawing(path, annotation):
    doc = ezdxf.new("R12")
    # The extents stay unset ($EXTMIN 1e20, as ezdxf writes a new document): the
    # import must not move insertion points by that marker.
    msp = doc.modelspace()
    if annotation:
        msp.add_text(annotation, dxfattribs={"layer": "1", "height": 2.5})
    msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "1"})
    msp.add_line((0, 0), (0, 50), dxfattribs={"layer": "1", "linetype": "DASHED"})
    msp.add_arc((50, 50), 10, 0, 90, dxfattribs={"layer": "1"})
    msp.add_circle((20, 30), 5, dxfattribs={"layer": "1"})
    msp.add_polyline2d([(0, 0), (40, 0), (40, 20), (0, 20)], close=True, dxfattribs={"layer": "1"})
    msp.add_text("LABEL", dxfattribs={"layer": "1", "height": 3, "insert": (5, 5)})
    tag = doc.blocks.new(name="TAG")
    tag.add_line((0, 0), (10, 0), dxfattribs={"layer": "1"})
    tag.add_circle((0, 0), 2, dxfattribs={"layer": "1"})
    msp.add_blockref("TAG", (100, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("TAG", (0, 80))
    doc.saveas(path)


folder = sys.argv[1]
drawing(folder + "/plain_mm.dxf", None)
drawing(folder + "/plain_inch.dxf", "UNITS: ENGLISH")
