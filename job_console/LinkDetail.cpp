#include "job_console/LinkDetail.h"

#include <array>
#include <string>

#include "common/FormLayout.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Memo.h"

namespace quorvex {

namespace {

constexpr int DetailCount = 18;
constexpr int CollapsedHeight = 24;
constexpr int ExpandedHeight = 120;

struct TRowTops {
  int Label;
  int Memo;
};

// Rows are 25 pixels apart, but for a few that the form's designer placed
// one pixel closer.
constexpr std::array<TRowTops, DetailCount> RowTops{{{4, 3},     {28, 27},   {53, 52},   {78, 77},   {103, 102},
                                                     {128, 127}, {153, 152}, {178, 177}, {203, 202}, {228, 226},
                                                     {253, 251}, {278, 276}, {303, 301}, {328, 326}, {353, 351},
                                                     {378, 376}, {403, 401}, {428, 426}}};

// The value name of detail n: n in two digits, "01" to "18".
std::string ValueName(int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); }

std::string MemoName(int n) { return "Memo" + std::to_string(n); }

}

RTL_CLASS_IMPL(TFormLinkDetail, TForm)

TFormLinkDetail::TFormLinkDetail(TComponent* AOwner) : TForm(AOwner)
{
  SetName("FormLinkDetail");
  SetCaption("FormLinkDetail");
  SetBounds(Left(), Top(), 640, 480);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  SetFont(this, "MS Sans Serif", 11, clWindowText, false);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

  for (int n = 1; n <= DetailCount; ++n) {
    const TRowTops& tops = RowTops[static_cast<std::size_t>(n - 1)];

    auto* label = Place<TLabel>(this, this, "Label" + std::to_string(n), 38, tops.Label, 18, 21);
    label->SetAutoSize(false);
    SetFont(label, "Times New Roman", 19, clWindowText, false);
    label->SetCaption(ValueName(n));

    auto* memo = Place<TMemo>(this, this, MemoName(n), 94, tops.Memo, 500, CollapsedHeight);
    memo->SetTabOrder(n - 1);
    memo->SetColor(clWindow);
    memo->OnEnter = [this](TObject* Sender) { Memo1Enter(Sender); };
    memo->OnExit = [this](TObject* Sender) { Memo1Exit(Sender); };
  }
}

TFormLinkDetail::~TFormLinkDetail() = default;

void TFormLinkDetail::FormShow(TObject*)
{
  // No active control is named, so the focus lands on Memo1, which expands.
  SetFocus();
  FKeyPath = Caption();
  FLoaded = 0;
  FRegistry = std::make_unique<TRegistry>();
  FRegistry->SetRootKey(HKEY_CURRENT_USER);
  // A key that cannot be opened shows in the first write below, which fails.
  FRegistry->OpenKey(FKeyPath, false);
  for (int n = 1; n <= DetailCount; ++n) {
    const std::string name = ValueName(n);
    if (!FRegistry->ValueExists(name))
      FRegistry->WriteString(name, "");
    const std::string text = FRegistry->ReadString(name);
    Find<TMemo>(MemoName(n))->SetText(text);
    FLoaded = n;
  }
}

void TFormLinkDetail::FormClose(TObject*, TCloseAction&)
{
  if (!FRegistry)
    return;
  // The registry object goes also when a write fails: a further close then
  // writes nothing and lets the window close.
  std::unique_ptr<TRegistry> registry = std::move(FRegistry);
  for (int n = 1; n <= FLoaded; ++n)
    registry->WriteString(ValueName(n), Find<TMemo>(MemoName(n))->Text());
}

void TFormLinkDetail::Memo1Enter(TObject* Sender)
{
  auto* memo = static_cast<TMemo*>(Sender);
  memo->SetColor(clAqua);
  memo->SetHeight(ExpandedHeight);
  memo->BringToFront();
}

void TFormLinkDetail::Memo1Exit(TObject* Sender)
{
  auto* memo = static_cast<TMemo*>(Sender);
  memo->SetColor(clWindow);
  memo->SetHeight(CollapsedHeight);
  memo->BringToFront();
}

}
