// Writes the seed corpus of pattern_history_fuzz into the folder given: a pattern with
// a whole history (a size-table step, a step with a record of every type, a custom
// dash snapshot, named formulas, links of both modes, a sleeve relation, an embedded
// shape block file), its single-piece form, a user line-type snapshot, an old link
// section, a history cut short, and a pattern without history.
#include <cstdio>
#include <string>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "formula/ParametricPattern.h"
#include "fuzz/FuzzStartUp.h"
#include "platform/sys/Files.h"
#include "testkit/HistoryBytes.h"

namespace {

std::string Written(CParametricPattern& data, int32_t piece) {
  CFileStream out;
  out.OpenMemory();
  const int16_t r = piece != 0 ? data.WriteVariant(out, piece) : data.Write(out);
  if (r != 0) return {};
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

bool Save(const std::string& folder, const char* name, const std::string& bytes) {
  const std::string path = folder + "/" + name;
  return !bytes.empty() && WriteFileAtomic(path.c_str(), bytes.data(), bytes.size());
}

void Build(CParametricPattern& data) {
  data.GetPieceTable().SetSizeRange(2, 1);
  data.GetPieceTable().AddPiece("Front");
  data.GetPieceTable().SetCurrentPiece(data.GetPieceTable().GetPieceIdAt(1));
  CHistoryStep sizes;
  sizes.m_commandId = kSizeTableCommand;
  sizes.AddSizeEntry("Waist", 64);
  data.GetStepList().AddCommittedCopy(sizes);
  CHistoryStep records;
  const std::string bytes = EveryRecordStepBytes();
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  records.Read(in);
  records.SetEditOffset(2, 3);
  data.GetStepList().AddCommittedCopy(records);
  data.GetStepList().ResetLevels();
  data.GetStepList().AddPendingCopy(records);
  data.GetStepList().Commit();
  DrawingSnapshot& snap = data.GetStepList().Snapshot();
  snap.lineStyle = 99;
  snap.dash[4] = 2, snap.dash[16] = 1, snap.dash[32] = 2;
  data.GetNamedFormulaList().Add("waist", "S1+2");
  data.GetNamedFormulaList().Add("hip", "");
  ParamLinkData link;
  link.countA = 2, link.elementsA[0] = 1, link.elementsA[1] = 2, link.reversedA[1] = 1;
  link.countB = 1, link.elementsB[0] = 3, link.values[0] = 2;
  data.GetLinkList().Add(link);
  link.mode = 1, link.ratio = 1, link.values[0] = 1.05f;
  data.GetLinkList().Add(link);
  CSleeveRelation relation;
  CSleeveRelation::Append(relation.armhole, 1, 0);
  CSleeveRelation::Append(relation.armhole, 2, 1);
  CSleeveRelation::Append(relation.cap, 3, 1);
  relation.capGroup = 1;
  data.GetSleeveRelations().Add(relation);
  data.GetStepList().AddPbuName("motif");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_history_corpus <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (StartFuzzProgramFolder()[0] == '\0') return 1;
  const std::string pbu = std::string(g_folders.Path(CDataFolders::kPbu)) + "/motif.pbu";
  WriteFileAtomic(pbu.c_str(), "PBU\x01\x02", 5);

  CParametricPattern data;
  Build(data);
  const std::string whole = Written(data, 0);
  bool ok = Save(folder, "whole.pac", whole) && Save(folder, "single.pac", Written(data, data.GetPieceTable().GetCurrentPiece()));
  ok = ok && Save(folder, "cut.pac", whole.substr(0, whole.size() - 7));

  // The container alone, then a step list with a user line type and an old link section.
  CFileStream out;
  out.OpenMemory();
  ok = ok && data.CPatternData::Write(out) == 0;
  const auto head = out.Writer()->Bytes();
  const std::string container(head.begin(), head.end());
  ok = ok && Save(folder, "plain.pac", container);
  HistoryBytes old;
  old.Raw(container);
  old.I32(200).I16(0).I16(0).I16(9901).I16(1).I16(6).Text("zigzag").I16(0).I32(0).I32(0).I16(0);
  old.I32(200).I16(1).I16(1).Text("w").I16(3).Text("S+1");
  old.I32(109).I32(1);
  old.I16(0).I16(0).I16(1).I16(0).I32(6).I32(0).I32(0);
  old.I16(0).I16(0).I16(1).I16(0).I32(7).I32(0).I32(0);
  old.I16(0).F32(2.5f);
  ok = ok && Save(folder, "old-links.pac", old.Bytes());
  return ok ? 0 : 1;
}
