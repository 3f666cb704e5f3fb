/*
 * Shows a TListBox's TStringList in a Qt list view through a model that holds a copy of the
 * strings. The copy is taken again before each paint and before each read or change of the
 * selection, so edits to the list appear at the next drawing and indexes refer to the current
 * items.
 */
#include "platform/vcl/ListBox.h"

#include <QAbstractListModel>
#include <QListView>

#include "platform/vcl/QtBridge.h"

namespace {
// Shows a TStringList; the view compares it with what it showed last before
// each drawing, as the list has no change notice of its own.
class TItemsModel : public QAbstractListModel {
public:
  explicit TItemsModel(TStringList& items) : FItems(items) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : static_cast<int>(FShown.size()); }
  QVariant data(const QModelIndex& index, int role) const override
  {
    if (role != Qt::DisplayRole || index.row() >= static_cast<int>(FShown.size()))
      return {};
    return vcl::ToQString(FShown[static_cast<std::size_t>(index.row())]);
  }
  void Refresh()
  {
    std::vector<std::string> now;
    for (int i = 0; i < FItems.Count(); ++i)
      now.push_back(FItems.Strings(i));
    // Skipping the reset when nothing changed keeps the view's current item and selection, which a
    // reset would clear.
    if (now == FShown)
      return;
    beginResetModel();
    FShown = std::move(now);
    endResetModel();
  }

private:
  TStringList& FItems;
  std::vector<std::string> FShown;
};

class TItemsView : public QListView {
public:
  TItemsModel* Model = nullptr;

protected:
  void paintEvent(QPaintEvent* event) override
  {
    Model->Refresh();
    QListView::paintEvent(event);
  }
};
}

RTL_CLASS_IMPL(TListBox, TWinControl)

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner, new TItemsView)
{
  FFocusable = true;
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
  auto* view = static_cast<TItemsView*>(Widget());
  // Parented to the view, so the view deletes it.
  view->Model = new TItemsModel(FItems);
  view->Model->setParent(view);
  view->setModel(view->Model);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  WatchWidget(view->viewport());
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const
{
  auto* view = static_cast<TItemsView*>(Widget());
  view->Model->Refresh();
  QModelIndex current = view->currentIndex();
  // A current row that is not selected, as after clearSelection, counts as none.
  return current.isValid() && view->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TListBox::SetItemIndex(int index)
{
  auto* view = static_cast<TItemsView*>(Widget());
  view->Model->Refresh();
  // Refreshing first makes the view's row count match FItems. Then -1 or an index past the end
  // clears the selection.
  if (index < 0 || index >= FItems.Count())
    view->clearSelection();
  else
    view->setCurrentIndex(view->Model->index(index));
}
