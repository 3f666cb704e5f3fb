/*
 * Wraps an empty QTableWidget as a grid control: the constructor sets focus, size, title font and
 * colour, and later calls change only the edit triggers, the cells' background colour or the
 * header font. The title font's change handler keeps the header font in step with FTitleFont.
 */
#include "platform/vcl/DBGrid.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/vcl/QtBridge.h"

RTL_CLASS_IMPL(TDBGrid, TWinControl)

TDBGrid::TDBGrid(TComponent* AOwner) : TWinControl(AOwner, new QTableWidget(0, 0))
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 320, 120);
  auto* grid = static_cast<QTableWidget*>(Widget());
  grid->setFocusPolicy(Qt::StrongFocus);
  WatchWidget(grid->viewport());
  // The handler runs only on later changes, so the next line sets the starting header font itself.
  FTitleFont.OnChange = [grid, this](TObject*) { grid->horizontalHeader()->setFont(vcl::ToQFont(FTitleFont)); };
  grid->horizontalHeader()->setFont(vcl::ToQFont(FTitleFont));
  SetColor(clWindow);
}

void TDBGrid::SetReadOnly(bool value)
{
  FReadOnly = value;
  // Read-only turns off every edit trigger; otherwise a double click, the edit key or any typed
  // key starts editing a cell.
  static_cast<QTableWidget*>(Widget())->setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                                                              : QAbstractItemView::DoubleClicked
                                                                    | QAbstractItemView::EditKeyPressed
                                                                    | QAbstractItemView::AnyKeyPressed);
}

int TDBGrid::RowCount() const { return static_cast<QTableWidget*>(Widget())->rowCount(); }

void TDBGrid::ApplyColor()
{
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, vcl::ToQColor(Color()));
  Widget()->setPalette(palette);
  Widget()->update();
}
