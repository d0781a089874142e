// CStyleFile: one garment style open in the studio: the parametric pattern with the
// path of its file and two change counters; its auto-saver, an observer of its
// journal's commits, saves a copy beside its file every fifth committed change and
// lists the copy in Main.ini [AutoSave], so that a crash loses at most four changes.
// CStyleRegistry (g_styleRegistry): every open style, owned, with the number of
// documents that show each.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/ParametricPattern.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CCommandContext;

class CStyleFile : public CParametricPattern {
  DECLARE_DYNAMIC(CStyleFile)

 public:
  // Changes between two auto-saves.
  static constexpr int32_t kAutoSaveEvery = 5;

  CStyleFile();
  ~CStyleFile() override;

  // Reads the pattern file `path` into the style, then re-evaluates the fills of
  // every size through the context's model and evaluator. The pattern is emptied
  // first, even when the file cannot be read. 1 loaded, 0 failed (a damaged file
  // is kept only when the user answers Yes to text 971).
  int Load(CCommandContext& context, const char* path);
  // Writes the whole style to `path` (through a temporary file, so a failed save
  // keeps the old file). On success both counters are 0, the auto-save copy of the
  // previous path is removed and the style takes `path`; on failure nothing
  // changes. A file written without grading rules of pieces no longer in the table
  // (they stay in memory) is a save too, but the counters stay, the auto-save copy
  // stays, and a message names the rules. `variant` is kept for the callers' form;
  // every caller passes 0.
  bool Save(const char* path, int variant = 0);
  // The message of such a save: its lead text, then each rule the file lacks with
  // its piece, the first few named and the rest counted.
  std::string DroppedRulesText();
  // One piece (a size variant) to `path`; counters and path stay. 1, or 0.
  int SaveVariant(const char* path, int32_t pieceId);
  // The style to AutoSavePath(path); on success the change counter restarts and the
  // copy is listed in Main.ini.
  bool AutoSave(const char* path);
  // Adds the path to Main.ini [AutoSave] unless it is listed (in any letter case).
  static void ListAutoSave(const char* path);
  // Deletes the copy of the style's own path and takes it off the list.
  void RemoveAutoSave();
  // Where the auto-save copy of `path` goes: the whole name with ".tem" after it,
  // so that "a.pac" and "a.dxf" keep copies of their own.
  static CString AutoSavePath(const char* path);

  bool IsModified() const { return m_modifications > 0; }
  void SetModified(int flag) { m_modifications = (flag & 0xFF) != 0 ? 1 : 0; }
  bool IsAutoSaveDue() const { return m_changes != 0 && m_changes % kAutoSaveEvery == 0; }
  CString GetPath() const { return m_path; }
  void SetPath(const char* path) { m_path = path != nullptr ? path : ""; }
  int32_t GetChangeCount() const { return m_changes; }
  int32_t GetModificationCount() const { return m_modifications; }

  void Clear();
  // A new empty pattern: one unnamed piece on layer 1, current and master.
  void InitNew();
  // Empties the history and the pattern; piece 1 on layer 1 as the master piece.
  void ClearAll();

 private:
  // Hears every commit of the style's journal: counts the change, and after one that
  // closes a step auto-saves when the change counter is a nonzero multiple of five.
  class CAutoSaver : public CJournalObserver {
   public:
    explicit CAutoSaver(CStyleFile& style) : m_style(style) {}
    void OnJournalCommit(CPatternData& data, bool stepClosed) override;

   private:
    CStyleFile& m_style;
  };

  CString m_path;
  int32_t m_changes = 0;        // since the last save or auto-save
  int32_t m_modifications = 0;  // since the last save
  CAutoSaver m_autoSaver{*this};
};

class CStyleRegistry : public CObject {
  DECLARE_DYNAMIC(CStyleRegistry)

 public:
  CStyleRegistry() = default;
  CStyleRegistry(const CStyleRegistry&) = delete;
  CStyleRegistry& operator=(const CStyleRegistry&) = delete;
  ~CStyleRegistry() override;

  // A new style after InitNew, registered with count 0; the registry owns it.
  CStyleFile* CreateStyle();
  // The new count; 0 when the style is not registered.
  int AddRef(CStyleFile* style);
  // The remaining count; at 0 or below the style is deleted and unregistered. 0
  // and nothing changed for null or a style that is not registered.
  int Release(CStyleFile* style);
  CStyleFile* GetAt(int index) const { return m_styles[static_cast<size_t>(index)].get(); }
  int GetCount() const { return static_cast<int>(m_styles.size()); }
  // The count of a registered style; -1 when it is not registered.
  int GetRefCount(const CStyleFile* style) const;
  void RemoveAll();

 private:
  int IndexOf(const CStyleFile* style) const;

  // Parallel: the count at index i belongs to the style at index i.
  std::vector<std::unique_ptr<CStyleFile>> m_styles;
  std::vector<int> m_counts;
};

extern CStyleRegistry g_styleRegistry;
