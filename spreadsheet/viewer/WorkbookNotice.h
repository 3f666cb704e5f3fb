#pragma once

#include <QString>

#include <cstdint>

#include "spreadsheet/cells/ReaderAgreement.h"

class QFileInfo;

// The notices that the window shows in place of sheets, each naming the
// file by its bare name.

// Why the file cannot be read, as far as the file system tells; empty when
// only reading it can tell.
QString FileNotice(const QFileInfo& file);
// Why a reader that ended with outcome gave no sheets; empty for Read.
QString ReadNotice(ReaderOutcome outcome, const QString& name);

// What the reader may take for a file of this size: room for the libraries'
// own structures around the file's cells, which take a few times the file.
uint64_t ReaderMemory(int64_t fileSize);
