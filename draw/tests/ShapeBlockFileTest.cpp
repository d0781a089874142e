// Shape block files: format 3 written and read back, formats 1 and 2 read with their
// own shape forms, bounds, and files that are short, damaged or of another format.
#include <gtest/gtest.h>

#include <string>

#include "base/ByteSpan.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "draw/ShapeBlockFile.h"
#include "draw/tests/PainterKit.h"
#include "pattern/Shape.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

std::string Bytes(const CByteWriter& w) {
  return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

// A point shape record as formats 1 and 2 store it: no presence word; a format 2
// record carries the mark size and the shape's name.
void OldPointRecord(CByteWriter& w, int format, float x, float y, const char* name) {
  w.WriteI32(7);       // id
  w.WriteI16(1);       // a point
  w.WriteI32(0);       // flags
  w.WriteI32(2);       // colour
  w.WriteI16(0);       // solid
  w.WriteI16(3);       // mark kind: no size in the oldest form
  w.WriteI16(1);       // pen width
  if (format == 2) {
    w.WriteF32(0.5f);  // mark size
    w.WriteI16(int16_t(std::strlen(name)));
    w.WriteBytes(name, std::strlen(name));
  }
  w.WriteF32(x);
  w.WriteF32(y);
}

std::vector<float> PointsOf(const CShape& shape) {
  int16_t type = 0;
  float* points = nullptr;
  void* second = nullptr;
  std::vector<float> out;
  if (shape.CopyPoints(&type, &points, &second) == 0 && points != nullptr) {
    const int n = type == kGeomArc ? 5 : type == kGeomLine ? 4 : 2;
    out.assign(points, points + n);
  }
  FreeMem(points);
  FreeMem(second);
  return out;
}

TEST(ShapeBlockFile, SavedFilesReadBackInTheCurrentFormat) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  CShapeFile file;
  file.Add(MakeShape(kGeomLine, {0, 0, 4, 2}));
  auto arc = std::make_unique<CShape>();
  const float arcValues[5] = {10, 10, 2, 0, 90};
  const int16_t one = 1;
  arc->SetGeometry(kGeomArc, arcValues, &one);
  file.Add(std::move(arc));
  const std::string path = folder / "Pbu/two.pbu";
  ASSERT_EQ(file.Save(path.c_str()), 0);
  EXPECT_EQ(file.GetCount(), 2);
  const std::string bytes = folder.Read("Pbu/two.pbu");
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x03\0\0\0\x02\0\0\0", 8));

  CShapeFile back;
  ASSERT_EQ(back.Load(path.c_str()), 0);
  EXPECT_EQ(back.GetFormatVersion(), 3);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(PointsOf(*back.GetAt(0)), PointsOf(*file.GetAt(0)));
  EXPECT_EQ(PointsOf(*back.GetAt(1)), PointsOf(*file.GetAt(1)));
  const CBoundBox box = back.GetBounds();
  EXPECT_FLOAT_EQ(box.xmin, 0);
  EXPECT_FLOAT_EQ(box.ymin, 0);
  EXPECT_FLOAT_EQ(box.xmax, 12);
  EXPECT_FLOAT_EQ(box.ymax, 12);
  // Saved again, the same bytes.
  ASSERT_EQ(back.Save(path.c_str()), 0);
  EXPECT_EQ(folder.Read("Pbu/two.pbu"), bytes);
}

TEST(ShapeBlockFile, OlderFormatsReadWithTheirShapeForms) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  for (int format : {1, 2}) {
    SCOPED_TRACE(format);
    CByteWriter w;
    w.WriteI32(format);
    w.WriteI32(2);
    OldPointRecord(w, format, 1, 2, "P1");
    OldPointRecord(w, format, 3, 4, "P2");
    const std::string name = "Pbu/old" + std::to_string(format) + ".pbu";
    ASSERT_TRUE(folder.Write(name, Bytes(w)));
    CShapeFile file;
    ASSERT_EQ(file.Load((folder / name).c_str()), 0);
    EXPECT_EQ(file.GetFormatVersion(), format);
    ASSERT_EQ(file.GetSize(), 2);
    EXPECT_EQ(PointsOf(*file.GetAt(1)), (std::vector<float>{3, 4}));
    EXPECT_STREQ(file.GetAt(1)->m_name.c_str(), format == 2 ? "P2" : "");
  }
  EXPECT_EQ(CShapeFile::ShapeVersionOf(1), 100);
  EXPECT_EQ(CShapeFile::ShapeVersionOf(2), 220);
  // What saves write, pictures with their third point included.
  EXPECT_EQ(CShapeFile::ShapeVersionOf(3), ShapeVersion::kCurrent);
}

TEST(ShapeBlockFile, ShortDamagedAndForeignFiles) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  CByteWriter two;
  two.WriteI32(1);
  two.WriteI32(2);
  OldPointRecord(two, 1, 1, 2, "");
  OldPointRecord(two, 1, 3, 4, "");
  const std::string whole = Bytes(two);
  struct Row {
    const char* name;
    std::string bytes;
    int16_t result;
    int shapes;  // kept in the list
  };
  const Row rows[] = {
      {"ends inside the second shape", whole.substr(0, whole.size() - 3), 1, 1},
      {"ends inside the header", whole.substr(0, 6), 1, 0},
      {"empty", "", 1, 0},
      {"a format of another program", std::string("\x09\0\0\0\x01\0\0\0", 8) + whole.substr(8), 1, 0},
      {"a count the file cannot hold", std::string("\x01\0\0\0\xff\xff\xff\x7f", 8) + whole.substr(8), 1, 0},
      {"a negative count", std::string("\x01\0\0\0\xff\xff\xff\xff", 8), 1, 0},
      {"no shapes", std::string("\x03\0\0\0\0\0\0\0", 8), 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(folder.Write("Pbu/bad.pbu", row.bytes));
    CShapeFile file;
    file.Add(MakeShape(kGeomPoint, {9, 9}));  // a file that opens replaces what was there
    EXPECT_EQ(file.Load((folder / "Pbu/bad.pbu").c_str()), row.result);
    EXPECT_EQ(file.GetSize(), row.shapes);
  }
  // A file that does not open leaves the list as it was; an empty one has an empty box.
  CShapeFile file;
  file.Add(MakeShape(kGeomPoint, {9, 9}));
  EXPECT_EQ(file.Load((folder / "Pbu/missing.pbu").c_str()), 1);
  EXPECT_EQ(file.GetSize(), 1);
  EXPECT_TRUE(CShapeFile().GetBounds().IsEmpty());
}

}  // namespace
