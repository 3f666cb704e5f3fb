#pragma once

#include "platform/vcl/WinControl.h"

class TDataSource;

// A data grid bound to a data source component (platform/ado's TDataSource).
// The system never opens a data set, so the grid is never filled: it shows no
// column and no row. It only holds its data source and never reaches into it,
// so the vcl library needs none of the ADO code; the data source has to
// outlive the grid, as on a form, whose controls go before its other
// components.
class TDBGrid : public TWinControl {
  RTL_CLASS(TDBGrid)

public:
  explicit TDBGrid(TComponent* AOwner);

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* value) { FDataSource = value; }

  // A read-only grid lets no cell be edited.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);

  // The font of the column titles, apart from the grid's own font.
  TFont* TitleFont() { return &FTitleFont; }

  int RowCount() const;

protected:
  void ApplyColor() override;

private:
  TDataSource* FDataSource = nullptr;
  bool FReadOnly = false;
  TFont FTitleFont;
};
