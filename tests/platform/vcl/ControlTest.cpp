/*
 * Tests of the control layer against the window system: panel alignment on a form, image list
 * drawing into a bitmap, tiling forms docked into a group box, FindWindowA and closing a docked
 * form, and exact painting of named colours. Each test builds its own form with NewForm and holds
 * it in a unique_ptr, so controls created with that form as owner are freed with it. Results are
 * read from control properties, or from pixels grabbed from the widget that vcl::WidgetOf returns.
 */
#include <memory>

#include <gtest/gtest.h>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/ToolBar.h"
#include "platform/winapi/DockArea.h"
#include "platform/winapi/WindowFunctions.h"

namespace {

TEST(AlignTest, ControlsStackInTheOriginalsOrderAndHiddenOnesTakeNoRoom)
{
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  form->SetClientWidth(400);
  form->SetClientHeight(300);
  // Each panel gets its size before its alignment and parent, so the aligned size is the one the
  // layout computes, not one that is set afterwards.
  auto make = [&](TAlign align, int w, int h) {
    auto* p = new TPanel(form.get());
    p->SetBounds(0, 0, w, h);
    p->SetAlign(align);
    p->SetParent(form.get());
    return p;
  };
  TPanel* client = make(alClient, 10, 10);
  TPanel* top = make(alTop, 10, 28);
  TPanel* hidden = make(alTop, 10, 127);
  // The hidden panel sits just under the top panel, so when it is shown it stacks below it rather
  // than above.
  hidden->SetTop(28);
  TPanel* bottom = make(alBottom, 10, 20);
  TPanel* left = make(alLeft, 40, 10);
  TPanel* right = make(alRight, 115, 10);
  hidden->Hide();
  // With a 400 x 300 client area: top takes 0..28; bottom goes to 300 - 20 = 280; left and right
  // span 28..280, which is 252 high; right starts at 400 - 115 = 285; the client gets 400 - 40 -
  // 115 = 245 by 252 at (40, 28).
  EXPECT_EQ((TRect{top->Left(), top->Top(), top->Width(), top->Height()}), (TRect{0, 0, 400, 28}));
  EXPECT_EQ(bottom->Top(), 280);
  EXPECT_EQ((TRect{left->Left(), left->Top(), left->Width(), left->Height()}), (TRect{0, 28, 40, 252}));
  EXPECT_EQ(right->Left(), 285);
  EXPECT_EQ((TRect{client->Left(), client->Top(), client->Width(), client->Height()}), (TRect{40, 28, 245, 252}));
  // Showing the 127 high panel moves the client down to 28 + 127 = 155 and shrinks it to 280 - 155
  // = 125.
  hidden->Show();
  EXPECT_EQ(hidden->Top(), 28);
  EXPECT_EQ(client->Top(), 155);
  EXPECT_EQ(client->Height(), 125);
}

TEST(ImageTest, GetBitmapDrawsThroughTheMaskOverWhatTheBitmapHolds)
{
  TImageList images(nullptr);
  // An XPM with two pixels on each side and two colours: red on the diagonal, transparent
  // elsewhere.
  const char* const dot[] = {"2 2 2 1", ". c None", "r c #FF0000", "r.", ".r", nullptr};
  images.AddXpm(dot);
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      bitmap.SetPixel(x, y, 0xFF00FF00u);
  // The 4 x 4 green bitmap grows to 16 x 16: red comes through where the image is opaque, green
  // stays under masked pixels and outside the 2 x 2 image, and the added area is filled white.
  images.GetBitmap(0, &bitmap);
  EXPECT_EQ(bitmap.Width(), 16);
  EXPECT_EQ(bitmap.Height(), 16);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(bitmap.Pixel(1, 0), 0xFF00FF00u) << "a masked pixel keeps what was there";
  EXPECT_EQ(bitmap.Pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(bitmap.Pixel(3, 3), 0xFF00FF00u);
  EXPECT_EQ(bitmap.Pixel(10, 10), 0xFFFFFFFFu) << "new room is white";

  TSpeedButton button(nullptr);
  button.SetGlyph(bitmap);
  // The source bitmap is changed after SetGlyph, so the glyph can only keep red if it holds its
  // own pixels.
  bitmap.SetPixel(0, 0, 0xFF0000FFu);
  EXPECT_EQ(button.Glyph()->Pixel(0, 0), 0xFFFF0000u) << "setting the glyph took a copy";
}

class TileTest : public testing::TestWithParam<int> {};

TEST_P(TileTest, DockedWindowsCoverTheHostWithoutOverlap)
{
  std::unique_ptr<TForm> console(NewForm<TForm>(nullptr));
  console->SetBounds(0, 0, 1024, 690);
  auto* host = new TGroupBox(console.get());
  host->SetParent(console.get());
  host->SetAlign(alClient);
  console->Show();
  std::vector<TForm*> docked;
  for (int i = 0; i < GetParam(); ++i) {
    auto* form = NewForm<TForm>(console.get());
    form->SetCaption("Job " + std::to_string(i));
    // The window-function SetParent docks the form into the group box; the TDockArea read below is
    // the widget that holds the docked frames.
    SetParent(form->Handle(), host->Handle());
    form->Show();
    docked.push_back(form);
  }
  // TileWindows returns the number of windows it placed, which should be every docked form.
  EXPECT_EQ(TileWindows(host->Handle(), MDITILE_VERTICAL, nullptr, 0, nullptr), GetParam());
  QWidget* area = winapi::TDockArea::Of(vcl::WidgetOf(host));
  TRect client = host->ClientRect();
  EXPECT_EQ(area->geometry(), QRect(client.Left, client.Top, client.Width(), client.Height()));
  QRegion covered;
  int areaSum = 0;
  for (TForm* form : docked) {
    QRect r = winapi::TDockArea::FrameOf(vcl::WidgetOf(form))->geometry();
    EXPECT_FALSE(covered.intersects(r)) << "overlap";
    covered += r;
    areaSum += r.width() * r.height();
  }
  // No overlap, a union equal to the area, and an area sum equal to the area's size together mean
  // the frames tile the area exactly.
  EXPECT_EQ(covered, QRegion(area->rect()));
  EXPECT_EQ(areaSum, area->width() * area->height());
  if (GetParam() == 2) {
    QRect left = winapi::TDockArea::FrameOf(vcl::WidgetOf(docked[0]))->geometry();
    EXPECT_EQ(left.height(), area->height()) << "two windows are left and right halves";
  }
}

// 26 windows cannot be placed as a simple split, so they exercise the general grid.
INSTANTIATE_TEST_SUITE_P(Counts, TileTest, testing::Values(1, 2, 3, 4, 26));

TEST(WindowTest, FindWindowSeesTopLevelFormsOnlyAndCloseBoxOfADockedFormIsAClose)
{
  std::unique_ptr<TForm> console(NewForm<TForm>(nullptr));
  auto* host = new TGroupBox(console.get());
  host->SetParent(console.get());
  host->SetAlign(alClient);
  console->SetCaption("FormZembrio");
  auto* job = NewForm<TForm>(console.get());
  job->SetCaption("TFormVeskA\r\n");
  // The title is matched without regard to letter case.
  EXPECT_EQ(FindWindowA(nullptr, "formzembrio"), console->Handle());
  // The caption's trailing "\r\n" is ignored when matching.
  EXPECT_EQ(FindWindowA(nullptr, "TFormVeskA"), job->Handle());
  // A null window cannot be docked, and the call returns 0.
  EXPECT_EQ(SetParent(0, host->Handle()), 0u);
  SetParent(job->Handle(), host->Handle());
  EXPECT_EQ(FindWindowA(nullptr, "TFormVeskA"), 0u) << "a docked window is not top-level";
  EXPECT_EQ(FindWindowA(nullptr, "nothing"), 0u);
  bool closed = false;
  job->OnClose = [&](TObject*, TCloseAction& action) {
    closed = true;
    // caFree asks for the form to be released once it has closed.
    action = caFree;
  };
  console->Show();
  job->Show();
  // Closing the dock frame, as its close box would, runs the form's close path and so its OnClose.
  winapi::TDockArea::FrameOf(vcl::WidgetOf(job))->close();
  EXPECT_TRUE(closed);
  // The release is deferred; only after pending messages are processed is the job form gone,
  // leaving the host as the console's one component.
  Application->ProcessMessages();
  EXPECT_EQ(console->ComponentCount(), 1) << "the released job window is gone";
}

// Every named colour paints its exact value, inside the frame of each kind of
// control that the layouts colour: no style may tint it.
TEST(ColorTest, NamedColoursPaintTheirExactValues)
{
  struct TNamed {
    const char* Name;
    TColor Color;
    QRgb Rgb;
  };
  const TNamed named[] = {
      {"clBlack", clBlack, 0x000000},     {"clMaroon", clMaroon, 0x800000},
      {"clGreen", clGreen, 0x008000},     {"clOlive", clOlive, 0x808000},
      {"clNavy", clNavy, 0x000080},       {"clPurple", clPurple, 0x800080},
      {"clTeal", clTeal, 0x008080},       {"clGray", clGray, 0x808080},
      {"clSilver", clSilver, 0xC0C0C0},   {"clRed", clRed, 0xFF0000},
      {"clLime", clLime, 0x00FF00},       {"clYellow", clYellow, 0xFFFF00},
      {"clBlue", clBlue, 0x0000FF},       {"clFuchsia", clFuchsia, 0xFF00FF},
      {"clAqua", clAqua, 0x00FFFF},       {"clWhite", clWhite, 0xFFFFFF},
      {"clSkyBlue", clSkyBlue, 0xA6CAF0}, {"clBackground", clBackground, 0x3A6EA5},
      {"clWindow", clWindow, 0xFFFFFF},   {"clWindowText", clWindowText, 0x000000},
      {"clBtnFace", clBtnFace, 0xF0F0F0}, {"clBtnText", clBtnText, 0x000000}};
  std::unique_ptr<TForm> form(NewForm<TForm>(nullptr));
  form->SetClientWidth(400);
  form->SetClientHeight(300);
  // One of each kind of control that the layouts colour, all given the same bounds so the sample
  // points below lie inside each one.
  TWinControl* controls[] = {new TGroupBox(form.get()), new TPanel(form.get()), new TToolBar(form.get())};
  for (TWinControl* control : controls) {
    control->SetParent(form.get());
    control->SetAlign(alNone);
    control->SetBounds(10, 10, 200, 120);
  }
  for (const TNamed& n : named) {
    SCOPED_TRACE(n.Name);
    const TRgb rgb = ColorToRgb(n.Color);
    // First the colour value itself, then what each control actually paints.
    EXPECT_EQ(qRgb(rgb.Red, rgb.Green, rgb.Blue), 0xFF000000 | n.Rgb);
    for (TWinControl* control : controls) {
      SCOPED_TRACE(control->ClassType().ClassName());
      control->SetColor(n.Color);
      const QImage painted = vcl::WidgetOf(control)->grab().toImage();
      // The sample points are the centre and two points near opposite corners, still inside the
      // frame. Colours are compared by name (#rrggbb), so alpha plays no part.
      for (QPoint at : {QPoint(100, 60), QPoint(10, 40), QPoint(190, 110)})
        EXPECT_EQ(QColor(painted.pixel(at)).name().toStdString(), QColor(n.Rgb).name().toStdString())
            << at.x() << "," << at.y();
    }
    form->SetColor(n.Color);
    // (300, 250) lies outside the controls' 10..210 by 10..130 bounds, so it shows the form's own
    // background.
    EXPECT_EQ(QColor(vcl::WidgetOf(form.get())->grab().toImage().pixel(300, 250)).name().toStdString(),
              QColor(n.Rgb).name().toStdString());
  }
}

}
