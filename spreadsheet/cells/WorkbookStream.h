#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "spreadsheet/cells/Sheet.h"

// What the reader process tells the viewer over a pipe: the share of the file
// read, as often as it changes enough to show, then the parsed sheets in their
// own compact form, so that the viewer copies nothing.
//
// The stream: a magic number, then records, each a number naming its kind:
// progress (the share in millionths), or the sheets (their count, then per
// sheet its name, its column count, what was cut off, its row ends and its
// cells), which end the stream. Every number is 64 bits in the machine's own order, as both
// processes run on one machine.
class WorkbookStreamWriter {
public:
  // Starts the stream on fd. Throws std::runtime_error, as every write here,
  // when the pipe breaks.
  explicit WorkbookStreamWriter(int fd);
  void Progress(double share);
  void Sheets(const std::vector<Sheet>& sheets);

private:
  void Number(uint64_t value);
  void Bytes(const void* data, size_t size);

  int FFd;
};

// Takes the stream in whatever pieces the pipe gives, straight into the
// sheets' buffers: the caller reads into Room() and hands over what it read.
class WorkbookStreamReader {
public:
  WorkbookStreamReader();
  WorkbookStreamReader(const WorkbookStreamReader&) = delete;
  WorkbookStreamReader& operator=(const WorkbookStreamReader&) = delete;

  // Where the next bytes of the stream go; never empty.
  std::span<char> Room() const { return {FAt, FLeft}; }
  // Takes the first size bytes of Room(): false once the stream is not one
  // that the writer wrote (and from then on).
  bool Take(size_t size);
  // The share of the file read, as last reported.
  double Share() const { return FShare; }
  // Whether the sheets have all arrived, so that the stream may end here.
  bool Complete() const { return FStep == TStep::End; }
  std::vector<Sheet> TakeSheets() { return std::move(FSheets); }

private:
  enum class TStep { Magic, Kind, Share, Count, NameSize, Name, Columns, Cut, Rows, RowEnds, PoolSize, Pool, End, Broken };

  void Expect(TStep step, void* at, size_t size);
  void ExpectNumber(TStep step) { Expect(step, &FNumber, sizeof FNumber); }
  // The bytes of the step are all there: checks them and moves on.
  void Next();

  TStep FStep = TStep::Magic;
  char* FAt = nullptr;
  size_t FLeft = 0;
  uint64_t FNumber = 0;
  double FShare = 0;
  std::vector<Sheet> FSheets;
  size_t FSheet = 0;
  // Past the end of the stream: any byte here breaks it.
  char FBeyond = 0;
};
